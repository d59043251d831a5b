// The High Score window: designed state, load steps, LabelView, RSiz, entry form and its button.
#include "form2.h"

#include "dialogs.h"
#include "highscorefile.h"
#include "inifile.h"
#include "ranking.h"
#include "scorekeys.h"
#include "screen.h"
#include "tablelabel.h"
#include "tabletext.h"

#include <QCloseEvent>
#include <algorithm>

#include <QColor>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QValidator>

namespace {

const QString kFontFamily = QStringLiteral("ＭＳ Ｐゴシック");
const QString kClose = QStringLiteral("Close");
const QString kOk = QStringLiteral("OK");
// The widest line the tables are made for: a five-digit score and a long name.
const QString kSampleLine = QStringLiteral("     00000     WWWWWWW WWWWWWWWWWWWWWWW");

// A record is shown with 998 bytes at most; a name of this many characters (two bytes each
// at worst) still fits behind the largest value and ",,".
constexpr int kNameMaxChars = 480;

// The name with every character the high-score file's code page cannot hold left out, so
// the name stored is the name shown.
QString holdableName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        const bool pair = name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        const qsizetype len = pair ? 2 : 1;
        const QString ch = name.mid(i, len);
        if (toCp932Exact(ch))
            out += ch;
        i += len;
    }
    return out;
}

// The name box takes only what the file can hold: any other character is refused as it is
// typed or pasted, and the box keeps what it had.
class HoldableNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return toCp932Exact(input) ? Acceptable : Invalid;
    }
};

const QString kStoreFailed = QStringLiteral("ハイスコアを保存できませんでした。");

QFont makeFont(double points, bool bold, bool italic)
{
    QFont f(kFontFamily);
    // Where the Windows face is missing, a Japanese face the program ships with stands in for
    // Latin and kana alike, so a line never mixes two unrelated faces: IPA P Gothic first, as it
    // has the Windows face's metrics.
    f.setFamilies({kFontFamily, QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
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

}  // namespace


Form2::Form2(IniFile& ini, const Screen& screen, const QString& scoreDat, scores::HighScoreLists& lists,
             int sizeMode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ini(ini),
      m_twips(screen),
      m_screen(screen),
      m_scoreDat(scoreDat),
      m_lists(lists),
      m_sizeMode(sizeMode)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("High Score"));
    setFont(makeFont(9, false, false));

    // Designed state.
    m_form = {2850, 2310, 5985, 2715};
    m_label[0] = makeTableLabel(QStringLiteral("Label1_0"));
    m_labelBox[0] = {90, 90, 2895, 2025};
    fitTablesToWorkArea();

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setFont(makeFont(9, true, false));
    m_text1->setMaxLength(kNameMaxChars);
    m_text1->setValidator(new HoldableNameValidator(m_text1));
    m_text1->hide();
    m_text1->installEventFilter(this);
    m_text1Box = {90, 2130, 345, 345};

    m_command1 = new QPushButton(kClose, this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setFont(makeFont(9, true, false));
    m_command1Box = {2430, 2220, 1020, 444};
    connect(m_command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    // Load steps. The tables are measured in the face they are drawn in, so the widest
    // line they are made for shows whole.
    m_labelBox[0].width = m_twips.xTw(m_label[0]->widthFor(kSampleLine));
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

void Form2::fitTablesToWorkArea()
{
    // Both tables side by side with the margins around them, and room for a window frame.
    constexpr int kFramePx = 16;
    const int roomPx = m_screen.workAreaPx().width() - kFramePx;
    for (;;) {
        const double tableTw = m_twips.xTw(m_label[0]->widthFor(kSampleLine));
        const double formTw = m_labelBox[0].left + 2 * tableTw + 20 + 90;
        if (m_twips.xPx(formTw) <= roomPx || m_tablePoints - kTablePointStep < kSmallestTablePoints)
            return;
        m_tablePoints -= kTablePointStep;
        m_label[0]->setFont(makeFont(m_tablePoints, true, true));
    }
}

TableLabel* Form2::makeTableLabel(const QString& objectName)
{
    auto* label = new TableLabel(this);
    label->setObjectName(objectName);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    label->setFont(makeFont(m_tablePoints, true, true));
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


void Form2::LabelView(const QString& SS1)
{
    scores::Table points;
    scores::Table times;
    if (!SS1.isEmpty()) {
        points = m_lists.scoreList;
        times = m_lists.timeList;
    } else {
        const HighScoreFile file(m_ini, m_scoreDat);
        points = file.readTable(true, m_sizeMode, scores::kViewDefault);
        times = file.readTable(false, m_sizeMode, scores::kViewDefault);
    }
    showTables(points, times);

    if (SS1.isEmpty()) {
        m_command1Box.top = m_labelBox[0].bottom() + 50;
        m_command1Box.left = (m_form.width - m_command1Box.width) / 2;
    }
    applyGeometry();
}

void Form2::showTables(const scores::Table& points, const scores::Table& times)
{
    setLabelText(0, QString::fromStdString(scores::tableText(true, m_sizeMode + 1, shownTable(points))));
    setLabelText(1, QString::fromStdString(scores::tableText(false, m_sizeMode + 1, shownTable(times))));
}

void Form2::RSiz()
{
    m_form.height = static_cast<double>(whole(m_command1Box.bottom() + 90));

    // The frame is only known once the window manager has framed the window. The sum stays
    // in twips (the inner width need not be whole pixels), so only the result is rounded.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    const double outerWidth = m_form.width + m_twips.xTw(frame.width());
    const double outerHeight = m_form.height + m_twips.yTw(frame.height());
    // A window wider or taller than the screen keeps its title bar and left edge on it.
    m_form.left = std::max(0.0, (m_screen.widthTw() - outerWidth) / 2);
    m_form.top = std::max(0.0, (m_screen.heightTw() - outerHeight) / 2);
    applyGeometry();
}

void Form2::prepareEntry(int scoreRank, int timeRank, std::int32_t paletteColour2, Dialogs& dialogs)
{
    m_mode = Mode::Entry;
    m_dialogs = &dialogs;
    m_scoreRank = scoreRank;
    m_timeRank = timeRank;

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
    setLabelText(2, QString::fromStdString(scores::rankNotice(scoreRank, timeRank)));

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
    if (m_mode == Mode::View) {
        // close() is refused (no control box), so the button ends the dialog itself.
        accept();
        return;
    }
    // The box refuses what the file cannot hold as it is typed; a text set around it is
    // cleared of such characters here.
    const QString name = holdableName(m_text1->text());
    if (name.isEmpty())
        return;

    scores::HighScoreLists entered = m_lists;
    scores::appendName(entered, m_scoreRank, m_timeRank, toCp932Exact(name).value_or(toCp932(name)).toStdString());
    if (storeEntered(entered)) {
        m_lists = entered;
        LabelView(QStringLiteral("1"));
    } else {
        // The player gave up on storing: show what the file holds, not a name it never got,
        // and forget the ranked lists so that nothing takes them for stored tables later.
        m_lists.clear();
        const HighScoreFile file(m_ini, m_scoreDat);
        showTables(file.readTable(true, m_sizeMode, scores::kViewDefault),
                   file.readTable(false, m_sizeMode, scores::kViewDefault));
    }

    m_mode = Mode::View;
    m_text1->hide();
    m_command1Box.left = (m_form.width - m_command1Box.width) / 2;
    m_command1->setText(kClose);
    m_command1->setFocus();
    applyGeometry();
}

bool Form2::storeEntered(const scores::HighScoreLists& entered)
{
    const HighScoreFile file(m_ini, m_scoreDat);
    while (!file.store(m_sizeMode, entered)) {
        // Retry: the player may have made the file writable or freed the disk meanwhile.
        const int answer = m_dialogs ? m_dialogs->messageBox(kStoreFailed + QLatin1Char('\r') + m_scoreDat,
                                                             mb::RetryCancel | mb::Critical | mb::DefaultButton1,
                                                             QStringLiteral("Mavrin"))
                                     : mb::Cancel;
        if (answer != mb::Retry)
            return false;
    }
    return true;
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

void Form2::closeEvent(QCloseEvent* event)
{
    // The window asks for no control box, but some window managers draw a close button on every
    // window: it does what the window's own button does. "Close" closes the window; "OK" stores
    // the name typed and leaves the tables shown with "Close", or does nothing while the name is
    // empty, so the entry form is never left without a name.
    if (m_mode == Mode::View) {
        accept();   // as "Close"
        event->accept();
        return;
    }
    event->ignore();
    Command1_Click();
}

void Form2::reject()
{
    // Escape leaves neither form; see closeEvent.
}

void Form2::applyBox(QWidget* w, const Box& b) const
{
    w->setGeometry(m_twips.boxPx(b.left, b.top, b.width, b.height));
}

void Form2::applyGeometry()
{
    for (int i = 0; i < 3; ++i) {
        if (m_label[i])
            applyBox(m_label[i], m_labelBox[i]);
    }
    applyBox(m_text1, m_text1Box);
    applyBox(m_command1, m_command1Box);
    setFixedSize(m_twips.sizePx(m_form.width, m_form.height));
    move(m_twips.xPx(m_form.left), m_twips.yPx(m_form.top));
}

double Form2::textWidthTw(const QString& text) const
{
    return m_twips.xTw(QFontMetricsF(font()).horizontalAdvance(text));
}

double Form2::textHeightTw(const QString&) const
{
    // A text's height is the font's line height, whatever its characters.
    return m_twips.yTw(QFontMetricsF(font()).height());
}

bool HighScoreWindow::closeOpen()
{
    if (Form2* old = m_open.data()) {
        if (old->isModal() && old->isVisible())
            return false;
        delete old;
    }
    return true;
}

Form2* HighScoreWindow::showView(IniFile& ini, const Screen& screen, const QString& scoreDat,
                                 scores::HighScoreLists& lists, int sizeMode, QWidget* parent, const QString& caption)
{
    if (!closeOpen())
        return m_open.data();
    auto* form = new Form2(ini, screen, scoreDat, lists, sizeMode, parent);
    m_open = form;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowTitle(caption);
    form->show();
    return form;
}

void HighScoreWindow::showEntry(IniFile& ini, Dialogs& dialogs, const Screen& screen, const QString& scoreDat,
                                scores::HighScoreLists& lists, int sizeMode, int scoreRank, int timeRank,
                                std::int32_t paletteColour2, QWidget* parent)
{
    if (!closeOpen())
        return;
    auto* form = new Form2(ini, screen, scoreDat, lists, sizeMode, parent);
    m_open = form;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->prepareEntry(scoreRank, timeRank, paletteColour2, dialogs);
    form->exec();
}
