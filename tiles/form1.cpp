// The main window: top bar, menus, start-up, shut-down, the displays and the clock.
#include "form1.h"

#include "assetpics.h"
#include "boardview.h"
#include "clock.h"
#include "dialogs.h"
#include "digitbox.h"
#include "files.h"
#include "form3.h"
#include "inifile.h"
#include "launcher.h"
#include "screen.h"
#include "sound.h"
#include "startface.h"
#include "startuprules.h"
#include "tilegame.h"
#include "usersettings.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

namespace {
const QString kTitle = QStringLiteral("Mavrin V3.0");
const QString kStart = QStringLiteral("ｽﾀｰﾄ(&S)");
const QString kGiveUp = QStringLiteral("GiveUp(&G)");
const QString kApp = QStringLiteral("Qel Tools");
const QString kSection = QStringLiteral("Mavrin");
constexpr double kBoxBorderPx = 2;   // the sunken border of each digit box, per side
}  // namespace

Form1::Form1(const Platform& platform, const AppPaths& paths, QWidget* parent)
    : QMainWindow(parent), m_p(platform), m_paths(paths), m_game(std::make_unique<TileGame>()) {
    setObjectName("Form1");
    setWindowIcon(QIcon(renderAsset("icon", QSize(64, 64))));
    m_view = new BoardView(this);
    setCentralWidget(m_view);
    buildMenus();

    for (int i = 0; i < 2; ++i) {
        m_picture1[i] = new DigitBox(i == 0 ? 8 : 5, i == 0 ? Qt::white : Qt::black, m_view);
        m_picture1[i]->setObjectName(i == 0 ? "Picture1_0" : "Picture1_1");
        m_image3[i] = new StartFace(i, m_view);
        m_image3[i]->setObjectName(i == 0 ? "Image3_0" : "Image3_1");
        connect(m_image3[i], &StartFace::pressed, this, &Form1::Image3_MouseDown);
    }
    m_image3[1]->hide();

    m_timer1_0 = new QTimer(this);
    m_timer1_0->setInterval(1000);
    connect(m_timer1_0, &QTimer::timeout, this, [this] { Timer1_Timer(0); });
    m_timer2 = new QTimer(this);
    m_timer2->setInterval(100);
    m_timer2->setSingleShot(true);
    connect(m_timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);

    connect(m_view, &BoardView::cellDoubleClicked, this, &Form1::Img1_DblClick);
    connect(m_view, &BoardView::cellHovered, this, &Form1::Img1_MouseMove);
}

Form1::~Form1() { delete m_form3; }

double Form1::tppX() const { return m_p.screen->tppX(); }
double Form1::tppY() const { return m_p.screen->tppY(); }

void Form1::buildMenus() {
    QMenuBar* bar = menuBar();
    m_gameMenu = bar->addMenu(QStringLiteral("操作(&E)"));
    m_menu[0] = m_gameMenu->menuAction();
    const char* fCaptions[5] = {"ｽﾀｰﾄ(&S)", "Undo(&Z)", "High Score(&H)", "-", "終了(&X)"};
    for (int i = 0; i < 5; ++i) {
        if (QString::fromUtf8(fCaptions[i]) == "-") {
            m_fMenu[i] = m_gameMenu->addSeparator();
            continue;
        }
        m_fMenu[i] = m_gameMenu->addAction(QString::fromUtf8(fCaptions[i]));
        connect(m_fMenu[i], &QAction::triggered, this, [this, i] { FMenu_Click(i); });
    }
    m_fMenu[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));

    m_optionsMenu = bar->addMenu(QStringLiteral("環境設定(&O)"));
    m_menu[1] = m_optionsMenu->menuAction();
    const char* oCaptions[14] = {"ゲーム２", "mode &2", "-", "小(&S)", "中(&M)", "大(&L)", "-",
                                 "前借り(&F)", "-", "処理(&C)", "表示色(&V)", "サウンド(&B)", "-",
                                 "環境設定(&O)"};
    for (int i = 0; i < 14; ++i) {
        if (QString::fromUtf8(oCaptions[i]) == "-") {
            m_oMenu[i] = m_optionsMenu->addSeparator();
            continue;
        }
        m_oMenu[i] = m_optionsMenu->addAction(QString::fromUtf8(oCaptions[i]));
        connect(m_oMenu[i], &QAction::triggered, this, [this, i] {
            // The handler owns the check marks: undo the toggle the menu made by itself.
            if (m_oMenu[i]->isCheckable()) m_oMenu[i]->setChecked(!m_oMenu[i]->isChecked());
            OMenu_Click(i);
        });
    }
    for (int i : {3, 4, 5, 7, 9, 10, 11}) m_oMenu[i]->setCheckable(true);
    m_oMenu[1]->setVisible(false);
    m_oMenu[1]->setEnabled(false);
    m_oMenu[13]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));

    m_menu[2] = bar->addAction(QStringLiteral("ﾎﾞﾘｭｰﾑ(&S)"));
    connect(m_menu[2], &QAction::triggered, this, [this] { Menu_Click(2); });
    m_menu[3] = bar->addAction(QStringLiteral("ﾘｾｯﾄ(&R)"));
    connect(m_menu[3], &QAction::triggered, this, [this] { Menu_Click(3); });
}

void Form1::placeTw(QWidget* w, double left, double top, double width, double height) const {
    const int x = static_cast<int>(whole(left / tppX()));
    const int y = static_cast<int>(whole(top / tppY()));
    w->setGeometry(x, y, static_cast<int>(whole((left + width) / tppX())) - x,
                   static_cast<int>(whole((top + height) / tppY())) - y);
}

double Form1::frameWidthTw() const { return (frameGeometry().width() - m_view->width()) * tppX(); }

double Form1::frameHeightTw() const {
    const int menuH = menuBar()->isVisible() || !isVisible() ? menuBar()->heightForWidth(width()) : 0;
    const int deco = frameGeometry().height() - geometry().height();
    return (deco + std::max(menuH, menuBar()->sizeHint().height())) * tppY();
}

void Form1::setInnerSizeTw(double width, double height) {
    const int w = static_cast<int>(whole(width / tppX()));
    const int h = static_cast<int>(whole(height / tppY()));
    int menuH = menuBar()->heightForWidth(w);
    if (menuH <= 0) menuH = menuBar()->sizeHint().height();
    setFixedSize(w, h + menuH);
}

QString Form1::captionTag() const {
    static const char* tags[3] = {" [小]", " [中]", " [大]"};
    return QString::fromUtf8(tags[m_sizeMode >= 0 && m_sizeMode <= 2 ? m_sizeMode : 0]);
}

bool Form1::soundOn() const { return m_oMenu[11]->isChecked(); }

void Form1::Form_Paint() { m_view->update(); }

void Form1::Form_Load() {
    const double tpx = tppX(), tpy = tppY();

    // Greeting by the hour of the clock.
    const QString clockText = m_p.clock->now().time().toString("hh:mm:ss");
    m_greeting = QString::fromStdString(shellrules::greetingFor(clockText.toStdString()));

    // Top bar, first pass: both boxes as high as the start button, 3 pixels down.
    m_pic0Top = 3 * tpy;
    Form_Paint();
    const double digitH = m_barHeight - 2 * kBoxBorderPx * tpy;
    const double digitW = digitH / 4 * 3;
    const QSize digitPx(static_cast<int>(whole(digitW / tpx)), static_cast<int>(whole(digitH / tpy)));
    const qreal dpr = devicePixelRatioF();
    for (int d = 0; d <= 10; ++d) m_imgNo[d] = renderAsset(digitAssetName(d), digitPx, dpr);
    const QSize facePx(static_cast<int>(whole(m_image3Width / tpx)), static_cast<int>(whole(m_barHeight / tpy)));
    m_facePix[0] = renderAsset("start_idle", facePx, dpr);
    m_facePix[1] = renderAsset("start_running", facePx, dpr);
    for (int i = 0; i < 2; ++i) {
        m_picture1[i]->setGlyphs(&m_imgNo);
        m_picture1[i]->setCellSize(digitPx);
        m_image3[i]->setPixmap(m_facePix[i]);
    }

    // Settings INI named by the shared INI.
    const QString config = ReadIniText(*m_p.ini, kSection, "Config", "", 512, m_paths.sharedIni);
    m_paths.cfgIni = resolveCfgIni(config, m_paths.progDir);

    m_sizeMode = shellrules::sizeModeFrom(ReadIniInt(*m_p.ini, kSection, "O_Mode", 0, m_paths.sharedIni));
    m_oMenu[m_sizeMode + 3]->setChecked(true);

    // Score display: eight digits showing 0, then the box fitted round them.
    m_pic0Left = 0;
    m_pic0Width = 2 * kBoxBorderPx * tpx + 8 * digitW + 10;
    m_picture1[0]->showAll(0);
    m_score = 0;

    // Start button between the boxes, time display of five digits after it.
    m_image3Left = m_pic0Left + m_pic0Width;
    m_picture1[1]->showAll(0);
    m_seconds = 0;
    m_pic1Left = m_image3Left + m_image3Width;
    m_pic1Width = 2 * kBoxBorderPx * tpx + 5 * digitW + 10;
    placeTw(m_picture1[0], m_pic0Left, m_pic0Top, m_pic0Width, m_barHeight);
    placeTw(m_image3[0], m_image3Left, m_pic0Top, m_image3Width, m_barHeight);
    placeTw(m_image3[1], m_image3Left, m_pic0Top, m_image3Width, m_barHeight);
    placeTw(m_picture1[1], m_pic1Left, m_pic0Top, m_pic1Width, m_barHeight);

    // The board starts 10 twips below the bar.
    m_boardTop = m_pic0Top + m_barHeight + 10;
    setInnerSizeTw(m_pic1Left + m_pic1Width, m_pic0Top + m_barHeight);

    Giveup();
    setWindowTitle(windowTitle() + " - " + m_greeting + " -");

    // Remembered options into the check marks.
    auto flag = [this](const char* key, const char* def, bool fallback) {
        const IniRead r = m_p.ini->readText(kSection, key, def, 9, m_paths.sharedIni);
        const QByteArray raw = r.buffer.left(r.length);
        return shellrules::parseFlag(raw.toStdString(), fallback);
    };
    m_oMenu[9]->setChecked(flag("View", "False", false));
    m_oMenu[10]->setChecked(flag("CPU", "False", false));
    m_oMenu[11]->setChecked(flag("Snd", "True", true));

    // Centre on the screen.
    const int outerW = frameGeometry().width(), outerH = frameGeometry().height();
    move((m_p.screen->widthPx() - outerW) / 2, (m_p.screen->heightPx() - outerH) / 2);

    // Narrow screens cannot show the larger boards.
    const auto limits = shellrules::limitSizes(m_p.screen->widthTw() / tpx, m_sizeMode);
    m_oMenu[4]->setEnabled(limits.mediumEnabled);
    m_oMenu[5]->setEnabled(limits.largeEnabled);
    if (limits.sizeMode != m_sizeMode) {
        for (int i = 3; i <= 5; ++i) m_oMenu[i]->setChecked(false);
        m_sizeMode = limits.sizeMode;
        m_oMenu[m_sizeMode + 3]->setChecked(true);
    }
    m_playState = 0;
    m_game->palette = tiles::ColorPalette();

    // The first window: the one shown when the program last ended.
    m_form3 = new Form3(m_p);
    m_form3->setOnClosedWhileVisible([this] { m_timer2->start(); });
    const int gameNum = shellrules::gameNumFrom(
        GetUserSetting(*m_p.user, kApp, kSection, "Game_Num", "0").toStdString());
    if (gameNum != 0) {
        hide();
        showForm3Centred();
    } else {
        show();
    }
    QCoreApplication::processEvents();
}

void Form1::showForm3Centred() {
    const auto wa = WorkArea(*m_p.screen);
    const long w = whole(m_form3->frameGeometry().width() * tppX());
    const long h = whole(m_form3->frameGeometry().height() * tppY());
    m_form3->move(static_cast<int>(whole((wa[4] - w) / 2 / tppX())), static_cast<int>(whole((wa[5] - h) / 2 / tppY())));
    m_form3->show();
}

void Form1::Giveup() {
    endTargetChoice();
    m_image3[0]->show();
    m_image3[1]->hide();
    setInnerSizeTw(m_pic1Left + m_pic1Width, m_pic0Top + m_barHeight);
    m_timer1_0->stop();
    m_score = 0;
    Score();
    m_seconds = 0;
    Tim_Pic();
    // The borrow item, not the medium size: narrow screens keep medium disabled.
    m_oMenu[7]->setEnabled(true);
    m_fMenu[0]->setText(kStart);
    m_fMenu[1]->setEnabled(false);
    setWindowTitle(kTitle + captionTag());
    Form_Paint();
}

void Form1::Score() { m_picture1[0]->showText(QString::fromStdString(tiles::scoreText(m_score))); }

void Form1::Tim_Pic() { m_picture1[1]->showText(QString::fromStdString(tiles::timeText(m_seconds))); }

void Form1::Timer1_Timer(int index) {
    if (index == 0) {
        m_seconds = tiles::nextClockValue(m_seconds);
        Tim_Pic();
        return;
    }
    m_image3[0]->setEnabled(true);
    m_image3[1]->setEnabled(true);
    if (m_timer1_1) {
        m_timer1_1->deleteLater();
        m_timer1_1 = nullptr;
    }
}

void Form1::Timer2_Timer() { close(); }

void Form1::Menu_Click(int index) {
    if (index == 2) {
        m_p.launcher->startVolumeControl();
    } else if (index == 3 && !m_busy) {
        Giveup();
    }
}

void Form1::FMenu_Click(int index) {
    // While a deal or a removal yields to the event queue only leaving the program acts.
    if (m_busy && index != 4) return;
    switch (index) {
    case 0:
        if (m_fMenu[0]->text() == kStart) {
            if (m_playState == 0) deal();
        } else if (m_p.dialogs->messageBox("Give Up", mb::YesNo | mb::Question | mb::DefaultButton2,
                                           "Mavrin") == mb::Yes) {
            Giveup();
        }
        break;
    case 1:
        undo();
        break;
    case 2:
        showHighScores("High Score");
        break;
    case 4:
        close();
        break;
    default:
        break;
    }
}

void Form1::OMenu_Click(int index) {
    if (m_busy) {
        // A refused size click must not leave its own mark behind.
        for (int i = 3; i <= 5; ++i) m_oMenu[i]->setChecked(i == m_sizeMode + 3);
        return;
    }
    switch (index) {
    case 0: {
        Giveup();
        hide();
        showForm3Centred();
        break;
    }
    case 3:
    case 4:
    case 5:
        // A size chosen while a target is picked or a removal runs is refused.
        if (m_playState != 0) {
            for (int i = 3; i <= 5; ++i) m_oMenu[i]->setChecked(i == m_sizeMode + 3);
            break;
        }
        for (int i = 3; i <= 5; ++i) m_oMenu[i]->setChecked(i == index);
        m_sizeMode = index - 3;
        deal();
        break;
    case 7:
        if (m_playState == 0) m_oMenu[7]->setChecked(!m_oMenu[7]->isChecked());
        break;
    case 9:
    case 11:
        m_oMenu[index]->setChecked(!m_oMenu[index]->isChecked());
        break;
    case 10:
        paletteSwitch();
        break;
    case 13: {
        const QString config = ReadIniText(*m_p.ini, kSection, "Config", "", 520, m_paths.sharedIni);
        FileOpenRequest req;
        req.filter = QStringLiteral("INIﾌｧｲﾙ|*.ini|すべてのﾌｧｲﾙ|*.*||");
        req.initialName = config;
        req.flags = 4;
        const auto chosen = m_p.dialogs->openFile(req);
        if (!chosen) break;
        if (F_Exists(*chosen) == 0) {
            m_p.dialogs->messageBox(QStringLiteral("ﾌｧｲﾙが存在しません"), mb::OKOnly | mb::Critical, "Mavrin");
            break;
        }
        WriteIniText(*m_p.ini, kSection, "Config", *chosen, m_paths.sharedIni);
        break;
    }
    default:
        break;
    }
}

void Form1::Image3_MouseDown(int, Qt::MouseButton button) {
    if (m_busy) return;
    if (button == Qt::LeftButton) {
        if (m_playState == 0) deal();
        return;
    }
    if (m_fMenu[0]->text() != kStart &&
        m_p.dialogs->messageBox("Give Up", mb::YesNo | mb::Question | mb::DefaultButton2, "Mavrin") == mb::Yes)
        Giveup();
}

void Form1::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    e->accept();
}

void Form1::Form_QueryUnload() {
    if (m_quitting) return;
    m_quitting = true;
    const auto tf = [](bool b) { return QString(b ? "True" : "False"); };
    WriteIniText(*m_p.ini, kSection, "O_Mode", QString::number(m_sizeMode), m_paths.sharedIni);
    WriteIniText(*m_p.ini, kSection, "View", tf(m_oMenu[9]->isChecked()), m_paths.sharedIni);
    WriteIniText(*m_p.ini, kSection, "CPU", tf(m_oMenu[10]->isChecked()), m_paths.sharedIni);
    WriteIniText(*m_p.ini, kSection, "Snd", tf(m_oMenu[11]->isChecked()), m_paths.sharedIni);
    if (isVisible()) {
        SaveUserSetting(*m_p.user, kApp, kSection, "Game_Num", "0");
        if (m_form3) m_form3->close();
    } else if (m_form3) {
        m_form3->hide();
    }
    m_timer1_0->stop();
    QCoreApplication::quit();
}
