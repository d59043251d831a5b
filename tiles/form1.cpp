// The main window: top bar, menus, its part of start-up and shut-down, the displays and the clock.
#include "form1.h"

#include "assetpics.h"
#include "boardview.h"
#include "clock.h"
#include "dialogs.h"
#include "digitbox.h"
#include "tiletopbar.h"
#include "launcher.h"
#include "pacedsteps.h"
#include "screen.h"
#include "startface.h"
#include "tilesmodel.h"
#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

Form1::Form1(const Platform& platform, const AppPaths& paths, QWidget* parent)
    : QMainWindow(parent), m_p(platform), m_place(*platform.screen, *this), m_paths(paths), m_res(platform, paths), m_statsFile(*platform.ini, paths.statsFile), m_saved(paths.tileSave) {
    setObjectName("Form1");
    // A fixed size: a title bar with minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(renderAsset("icon", QSize(64, 64))));
    m_view = new BoardView(this);
    m_steps = new PacedSteps(this);
    setCentralWidget(m_view);
    m_menus.build(menuBar(), this, {[this](int i) { FMenu_Click(i); }, [this](int i) { OMenu_Click(i); },
                                    [this](int i) { Menu_Click(i); }});
    connectExtras();

    m_bar = std::make_unique<TileTopBar>(m_view);
    for (int i = 0; i < 2; ++i) connect(m_bar->face(i), &StartFace::pressed, this, &Form1::Image3_MouseDown);

    m_timer1_0 = new QTimer(this);
    m_timer1_0->setInterval(1000);
    connect(m_timer1_0, &QTimer::timeout, this, [this] { Timer1_Timer(0); });
    m_timer1_1 = new QTimer(this);
    m_timer1_1->setSingleShot(true);
    connect(m_timer1_1, &QTimer::timeout, this, [this] { Timer1_Timer(1); });
    m_timer2 = new QTimer(this);
    m_timer2->setInterval(100);
    m_timer2->setSingleShot(true);
    connect(m_timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);

    // A picture decoded after its deal began: a piece shows it at its next paint, the background
    // is painted behind the board it was asked for.
    m_res.arrived = [this](int k) {
        if (k == 14) m_view->paintBackground(m_res.imgDef[14], m_bgRect);
        else m_view->update();
    };

    connect(m_view, &BoardView::cellDoubleClicked, this, &Form1::Img1_DblClick);
    connect(m_view, &BoardView::cellPressed, this, &Form1::Img1_MouseDown);
    connect(m_view, &BoardView::cellHovered, this, &Form1::Img1_MouseMove);
}

Form1::~Form1() = default;

DigitBox* Form1::scoreBox() const { return m_bar->scoreBox(); }
DigitBox* Form1::timeBox() const { return m_bar->timeBox(); }
StartFace* Form1::startFace(int i) const { return m_bar->face(i); }
const std::array<QPixmap, 11>& Form1::digitPictures() const { return m_bar->digitPictures(); }
const QPixmap& Form1::facePicture(int i) const { return m_bar->facePicture(i); }

QString Form1::idleTitle() const { return QString::fromStdString(m_game.idleTitle()); }

void Form1::Form_Paint() { m_view->update(); }

void Form1::mirrorOptions() { m_menus.mirrorOptions(m_game); }

void Form1::keepGame() {
    // The game of the last run stays on disk until it has been offered (or a new deal replaces it).
    if (!m_keeping) return;
    if (const auto text = m_game.keptText()) m_saved.keep(*text);
}

void Form1::showState() {
    showChoice();
    Score();
    Tim_Pic();
    mirrorPhase();
    mirrorOptions();
}

void Form1::mirrorPhase() {
    keepGame();
    m_menus.mirrorPhase(m_game);
    m_bar->showRunning(m_game.boardShown());
    mirrorStart();
    if (!m_game.clockRunning())
        m_timer1_0->stop();
    else if (!m_timer1_0->isActive())
        m_timer1_0->start();
}

void Form1::mirrorStart() {
    m_bar->setStartEnabled(m_game.startLive());
    if (const auto wait = m_game.takeStartWait()) m_timer1_1->start(*wait);
}

void Form1::Form_Load(const tiles::TileOptions& options, const QString& greeting) {
    const Twips tw(*m_p.screen);
    m_bar->layOut(tw, m_place, devicePixelRatioF());
    m_game.setOptions(options);
    m_game.setStatistics(m_statsFile.load());
    // The games are dated, and the day's deal chosen, by the player's local calendar.
    if (Clock* clock = m_p.clock) {
        m_game.setCalendar([clock] {
            const QDate d = clock->now().date();
            return tiles::CivilDate{d.year(), d.month(), d.day()};
        });
    }
    // The board starts 10 twips below the bar.
    m_boardTop = m_bar->bottom() + 10;
    m_place.setInnerSizeTw(m_bar->width(), m_bar->bottom());

    Giveup();
    setWindowTitle(QString::fromStdString(m_game.greetingTitle(greeting.toStdString())));

    // Centred on the screen; narrow screens cannot show the larger boards.
    move(tw.centredOnScreen(frameGeometry().size()));
    m_game.limitSizes(m_p.screen->widthTw() / tw.tppX());
    mirrorOptions();
}

bool Form1::Giveup() {
    // Refused while a deal or a removal is being drawn: nothing on screen changes either.
    if (!m_game.giveUp()) return false;
    showGivenUp();
    return true;
}

void Form1::showGivenUp() {
    statisticsChanged();
    m_place.setInnerSizeTw(m_bar->width(), m_bar->bottom());
    showState();
    setWindowTitle(idleTitle());
    Form_Paint();
}

void Form1::Score() { m_bar->showScore(QString::fromStdString(tiles::scoreText(m_game.score()))); }

void Form1::Tim_Pic() { m_bar->showTime(QString::fromStdString(tiles::timeText(m_game.seconds()))); }

void Form1::Timer1_Timer(int index) {
    if (index == 0) {
        if (m_game.tick()) Tim_Pic();
        return;
    }
    m_timer1_1->stop();
    m_game.startWaitOver();
    mirrorStart();
}

void Form1::Timer2_Timer() { close(); }

void Form1::Menu_Click(int index) {
    if (index == static_cast<int>(MenuItem::Volume)) {
        m_p.launcher->openVolumeControl(*m_p.dialogs);
    } else if (index == static_cast<int>(MenuItem::Reset)) {
        Giveup();
    }
}

void Form1::FMenu_Click(int index) {
    switch (static_cast<FMenuItem>(index)) {
    case FMenuItem::Start:
        startCommand(m_game.startItem());
        break;
    case FMenuItem::Undo:
        undo();
        break;
    case FMenuItem::HighScore:
        emit highScoresWanted();
        break;
    case FMenuItem::Exit:
        close();
        break;
    }
}

void Form1::OMenu_Click(int index) {
    optionsCommand(index);
    // The check marks mirror the game's options, also where Qt toggled a mark by itself
    // for a click the game refused.
    mirrorOptions();
}

void Form1::optionsCommand(int index) {
    switch (static_cast<OMenuItem>(index)) {
    case OMenuItem::Game2:
        // Not while a deal or a removal is being drawn: the game could not be given up.
        if (!Giveup()) break;
        hide();
        emit switchToPuzzle();
        break;
    case OMenuItem::Small:
    case OMenuItem::Medium:
    case OMenuItem::Large:
        // Refused while a target is picked or a removal runs; otherwise a new deal at once.
        if (m_game.chooseSize(index - static_cast<int>(OMenuItem::Small))) deal();
        break;
    case OMenuItem::Borrow:
        m_game.toggleBorrow();
        break;
    case OMenuItem::NameView:
        m_game.toggleNameView();
        break;
    case OMenuItem::Sound:
        m_game.toggleSound();
        break;
    case OMenuItem::Vivid:
        paletteSwitch();
        break;
    case OMenuItem::Settings:
        emit settingsFileWanted();
        break;
    case OMenuItem::Mode2:
        break;
    }
}

void Form1::Image3_MouseDown(int, Qt::MouseButton button) { startCommand(m_game.startFace(button == Qt::LeftButton)); }

void Form1::startCommand(tiles::StartCommand command) {
    switch (command) {
    case tiles::StartCommand::Deal: deal(); break;
    case tiles::StartCommand::AskGiveUp: askGiveUp(); break;
    case tiles::StartCommand::None: break;
    }
}

void Form1::askGiveUp() {
    const auto question = m_game.giveUpQuestion();
    if (!question) return;
    const int style = mb::YesNo | mb::Question | (question->noByDefault ? mb::DefaultButton2 : mb::DefaultButton1);
    const bool yes = m_p.dialogs->messageBox(QString::fromStdString(question->text), style, "Mavrin") == mb::Yes;
    if (m_game.answerGiveUp(yes)) showGivenUp();
}

void Form1::closeEvent(QCloseEvent* e) {
    // Whatever closes the window, the shut-down runs once and is never cancelled.
    if (!m_quitting) {
        m_quitting = true;
        m_timer1_0->stop();
        keepGame();   // with the clock as it stands
        emit queryUnload();
    }
    e->accept();
}
