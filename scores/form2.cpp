// The High Score window: designed state, load steps, LabelView, RSiz, entry form and its button.
#include "form2.h"

#include "highscorefile.h"
#include "inifile.h"
#include "platform.h"
#include "ranking.h"
#include "scorekeys.h"
#include "screen.h"
#include "tablelabel.h"
#include "tabletext.h"

#include <QColor>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

const QString kFontFamily = QStringLiteral("ＭＳ Ｐゴシック");
const QString kClose = QStringLiteral("Close");
const QString kOk = QStringLiteral("OK");
// The widest line the tables are made for: a five-digit score and a long name.
const QString kSampleLine = QStringLiteral("     00000     WWWWWWW WWWWWWWWWWWWWWWW");

// A stored record is read back with 998 bytes at most; a name of this many characters
// (two bytes each at worst) still fits behind the largest value and ",,".
constexpr int kNameMaxChars = 480;

QFont makeFont(double points, bool bold, bool italic)
{
    QFont f(kFontFamily);
    // Where the Windows face is missing, the Japanese face the program ships with stands in
    // for Latin and kana alike, so a line never mixes two unrelated faces.
    f.setFamilies({kFontFamily, QStringLiteral("Noto Sans CJK JP")});
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QColor fromBgr(std::int32_t bgr)
{
    const auto v = static_cast<std::uint32_t>(bgr);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString shown(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

const Screen& screenOf(const Platform& p)
{
    static QtScreen qtScreen;
    return p.screen ? *p.screen : qtScreen;
}

IniFile& iniOf(const Platform& p)
{
    static DiskIniFile disk;
    return p.ini ? *p.ini : disk;
}

}  // namespace

QPointer<Form2> Form2::s_open;

Form2::Form2(IniFile& ini, const Screen& screen, const QString& scoreDat, scores::HighScoreLists& lists,
             int sizeMode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ini(ini),
      m_screen(screen),
      m_scoreDat(scoreDat),
      m_lists(lists),
      m_sizeMode(sizeMode)
{
    s_open = this;
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("High Score"));
    setFont(makeFont(9, false, false));

    // Designed state.
    m_form = {2850, 2310, 5985, 2715};
    m_label[0] = makeTableLabel(QStringLiteral("Label1_0"));
    m_labelBox[0] = {90, 90, 2895, 2025};

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setFont(makeFont(9, true, false));
    m_text1->setMaxLength(kNameMaxChars);
    m_text1->hide();
    m_text1->installEventFilter(this);
    m_text1Box = {90, 2130, 345, 345};

    m_command1 = new QPushButton(kClose, this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setFont(makeFont(9, true, false));
    m_command1Box = {2430, 2220, 1020, 444};
    connect(m_command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    // Load steps.
    m_labelBox[0].width = textWidthTw(kSampleLine);
    m_label[1] = makeTableLabel(QStringLiteral("Label1_1"));
    m_labelBox[1] = m_labelBox[0];
    m_labelBox[1].left = m_labelBox[0].left + m_labelBox[0].width + 20;
    m_command1Box.height = m_text1Box.height;
    m_form.width = m_labelBox[1].right() + 90;

    const QString first = QString::fromStdString(m_lists.scoreList[0]);
    LabelView(first);
    if (first.isEmpty())
        RSiz();
    applyGeometry();
}

Form2::~Form2() = default;

QLabel* Form2::makeTableLabel(const QString& objectName)
{
    auto* label = new TableLabel(this);
    label->setObjectName(objectName);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    label->setFont(makeFont(11.25, true, true));
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

void Form2::setLabelText(int i, const QString& text)
{
    m_labelText[i] = text;
    m_label[i]->setText(shown(text));
}

QString Form2::labelText(int i) const { return (i >= 0 && i < 3) ? m_labelText[i] : QString(); }

Form2* Form2::current() { return s_open.data(); }

void Form2::LabelView(const QString& SS1)
{
    scores::Table points;
    scores::Table times;
    if (!SS1.isEmpty()) {
        points = m_lists.scoreList;
        times = m_lists.timeList;
    } else {
        const HighScoreFile file(m_ini, m_scoreDat);
        const QString def = QString::fromLatin1(scores::kViewDefault);
        points = file.readTable(true, m_sizeMode, def);
        times = file.readTable(false, m_sizeMode, def);
    }
    setLabelText(0, QString::fromStdString(scores::tableText(true, m_sizeMode + 1, points)));
    setLabelText(1, QString::fromStdString(scores::tableText(false, m_sizeMode + 1, times)));

    if (SS1.isEmpty()) {
        m_command1Box.top = m_labelBox[0].bottom() + 50;
        m_command1Box.left = (m_form.width - m_command1Box.width) / 2;
    }
    applyGeometry();
}

void Form2::RSiz()
{
    m_form.height = static_cast<double>(whole(m_command1Box.bottom() + 90));

    // The frame is only known once the window manager has framed the window.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    const double outerWidth = m_form.width + frame.width() * m_screen.tppX();
    const double outerHeight = m_form.height + frame.height() * m_screen.tppY();
    m_form.left = (m_screen.widthTw() - outerWidth) / 2;
    m_form.top = (m_screen.heightTw() - outerHeight) / 2;
    applyGeometry();
}

void Form2::prepareEntry(const QString& notice, std::int32_t paletteColour2)
{
    m_label[2] = makeTableLabel(QStringLiteral("Label1_2"));
    m_command1->setText(kOk);

    QPalette pal = m_label[2]->palette();
    pal.setColor(QPalette::Window, fromBgr(0xFF0000));
    pal.setColor(QPalette::WindowText, fromBgr(paletteColour2));
    m_label[2]->setPalette(pal);
    m_labelBox[2].top = m_labelBox[0].bottom() + 30;
    m_labelBox[2].left = m_labelBox[0].left;
    m_labelBox[2].width = m_labelBox[0].width + m_labelBox[1].width;
    m_labelBox[2].height = 2 * textHeightTw(QStringLiteral("I"));
    setLabelText(2, notice);

    m_text1Box.top = m_labelBox[2].bottom() + 30;
    m_text1Box.left = m_labelBox[0].left;

    m_command1Box.top = m_text1Box.top;
    m_command1Box.width = 2.5 * textWidthTw(kClose);
    m_command1Box.left = m_labelBox[2].right() - m_command1Box.width;

    m_text1Box.width = m_command1Box.left - m_text1Box.left - 30;

    m_label[2]->show();
    m_text1->show();
    m_text1->setFocus();
    RSiz();
}

void Form2::Command1_Click()
{
    if (m_command1->text() == kClose) {
        close();
        return;
    }
    const QString name = m_text1->text();
    if (name.isEmpty())
        return;

    const auto [scoreRank, timeRank] = scores::parseNotice(m_labelText[2].toStdString());
    scores::appendName(m_lists, scoreRank, timeRank, name.toStdString());
    HighScoreFile(m_ini, m_scoreDat).store(m_sizeMode, m_lists);

    m_text1->hide();
    LabelView(QStringLiteral("1"));
    m_command1Box.left = (m_form.width - m_command1Box.width) / 2;
    m_command1->setText(kClose);
    m_command1->setFocus();
    applyGeometry();
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the name box only moves on to the button; the player presses it on purpose.
    if (watched == m_text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_command1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form2::reject()
{
    // Escape or the window manager's close: the entry form is left only through a name.
    if (m_command1->text() == kClose)
        QDialog::reject();
}

int Form2::px(double twips, bool across) const
{
    return static_cast<int>(whole(twips / (across ? m_screen.tppX() : m_screen.tppY())));
}

void Form2::applyBox(QWidget* w, const Box& b) const
{
    w->setGeometry(px(b.left, true), px(b.top, false), px(b.width, true), px(b.height, false));
}

void Form2::applyGeometry()
{
    for (int i = 0; i < 3; ++i) {
        if (m_label[i])
            applyBox(m_label[i], m_labelBox[i]);
    }
    applyBox(m_text1, m_text1Box);
    applyBox(m_command1, m_command1Box);
    setFixedSize(px(m_form.width, true), px(m_form.height, false));
    move(px(m_form.left, true), px(m_form.top, false));
}

double Form2::textWidthTw(const QString& text) const
{
    return QFontMetricsF(font()).horizontalAdvance(text) * m_screen.tppX();
}

double Form2::textHeightTw(const QString&) const
{
    // A text's height is the font's line height, whatever its characters.
    return QFontMetricsF(font()).height() * m_screen.tppY();
}

Form2* Form2::showView(const Platform& platform, scores::HighScoreLists& lists, int sizeMode, QWidget* parent,
                       const QString& caption)
{
    if (Form2* old = s_open.data()) {
        // An entry form waiting for a name stays; nothing else can be open over it.
        if (old->isModal() && old->isVisible())
            return old;
        delete old;
    }
    auto* form = new Form2(iniOf(platform), screenOf(platform), HighScoreFile::pathIn(platform.progDir), lists,
                           sizeMode, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowTitle(caption);
    form->show();
    return form;
}

void Form2::showEntry(const Platform& platform, scores::HighScoreLists& lists, int sizeMode, const QString& notice,
                      std::int32_t paletteColour2, QWidget* parent)
{
    if (Form2* old = s_open.data()) {
        if (old->isModal() && old->isVisible())
            return;
        delete old;
    }
    auto* form = new Form2(iniOf(platform), screenOf(platform), HighScoreFile::pathIn(platform.progDir), lists,
                           sizeMode, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->prepareEntry(notice, paletteColour2);
    form->exec();
}
