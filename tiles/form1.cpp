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

Form1::~Form1() {
    if (m_hourglass) QApplication::restoreOverrideCursor();
}

DigitBox* Form1::scoreBox() const { return m_bar->scoreBox(); }
DigitBox* Form1::timeBox() const { return m_bar->timeBox(); }
StartFace* Form1::startFace(int i) const { return m_bar->face(i); }
const std::array<QPixmap, 11>& Form1::digitPictures() const { return m_bar->digitPictures(); }
const QPixmap& Form1::facePicture(int i) const { return m_bar->facePicture(i); }

void Form1::Form_Paint() { m_view->update(); }

void Form1::keepGame() {
    // The game of the last run stays on disk until it has been offered (or a new deal replaces it).
    if (!m_keeping) return;
    if (const auto text = m_game.keptText()) m_saved.keep(*text);
}

void Form1::showState() {
    setWindowTitle(QString::fromStdString(m_game.title()));
    m_menus.mirrorOptions(m_game);
    m_menus.mirrorPhase(m_game);
    m_bar->showRunning(m_game.boardShown());
    m_bar->setStartEnabled(m_game.startLive());
    const QString tip = m_game.boardShown() ? QString::fromStdString(m_game.dealTip()) : QString();
    for (int i = 0; i < 2; ++i) m_bar->face(i)->setToolTip(tip);
    Tim_Pic();
    if (!m_game.clockRunning())
        m_timer1_0->stop();
    else if (!m_timer1_0->isActive())
        m_timer1_0->start();
    // Without a board the window is its bar alone.
    if (!m_game.boardShown()) m_place.setInnerSizeTw(m_bar->width(), m_bar->bottom());
    // The hourglass stays up while a deal or a removal is drawn, notices included.
    if (m_game.busy() != m_hourglass) {
        m_hourglass = m_game.busy();
        if (m_hourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
    m_view->setCover(m_bgRect, m_game.dealing());
    // A drawing in progress owns the board and the score until its last step.
    if (m_game.busy()) return;
    Score();
    showBoard(m_game.board());
    showChoice();
}

void Form1::apply(tiles::TileOutcome outcome) {
    if (!outcome) return;
    // A pointer's group outline and note belong to the board before the command.
    clearPreview();
    std::vector<tiles::Effect>& effects = outcome.effects;
    std::size_t i = 0;
    for (; i < effects.size() && !tiles::isDrawnStep(effects[i]); ++i) perform(effects[i]);
    // The state first, hourglass included: the drawn steps (and a notice at their end) play under it.
    showState();
    if (i < effects.size()) {
        // Each drawn step is on screen before the next; what follows a step goes with it.
        auto rest = std::make_shared<std::vector<tiles::Effect>>(effects.begin() + static_cast<std::ptrdiff_t>(i),
                                                                 effects.end());
        std::vector<PacedSteps::Step> steps;
        for (std::size_t k = 0; k < rest->size(); ++k) {
            if (!tiles::isDrawnStep((*rest)[k])) continue;
            std::size_t end = k + 1;
            while (end < rest->size() && !tiles::isDrawnStep((*rest)[end])) ++end;
            steps.push_back([this, rest, k, end] {
                for (std::size_t j = k; j < end; ++j) perform((*rest)[j]);
            });
        }
        m_steps->play(std::move(steps));
    }
    keepGame();
    statisticsChanged();
}

void Form1::perform(const tiles::Effect& e) {
    switch (e.kind) {
    case tiles::Effect::Play: play(e.value); break;
    case tiles::Effect::Notice:
        m_p.dialogs->messageBox(QString::fromStdString(e.text), mb::OKOnly | mb::Exclamation, "Mavrin");
        break;
    case tiles::Effect::Ask: {
        const int style = mb::YesNo | mb::Question | (e.noByDefault ? mb::DefaultButton2 : mb::DefaultButton1);
        const bool yes = m_p.dialogs->messageBox(QString::fromStdString(e.text), style, "Mavrin") == mb::Yes;
        apply(m_game.answerGiveUp(yes));
        break;
    }
    case tiles::Effect::Deal: deal(e.order); break;
    case tiles::Effect::Reveal:
        for (int c = e.value; c < e.last; ++c) showCell(m_game.board(), c);
        break;
    case tiles::Effect::Frame:
        showBoard(e.frame.board);
        m_bar->showScore(QString::fromStdString(tiles::scoreText(e.value)));
        for (int sound : e.frame.sounds) play(sound);
        break;
    case tiles::Effect::Proceed: apply(m_game.proceed()); break;
    case tiles::Effect::Wait: m_timer1_1->start(e.value); break;
    case tiles::Effect::Cleared:
        // The game is over whatever the table says: Undo and the start item go back to idle
        // before the High Score window opens, with the normal pointer, so nothing can act on the
        // finished board meanwhile.
        statisticsChanged();
        showState();
        emit boardCleared(m_game.clearedBoard());
        break;
    }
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
    m_game.greet(greeting.toStdString());

    // Centred on the screen; narrow screens cannot show the larger boards.
    move(tw.centredOnScreen(frameGeometry().size()));
    m_game.limitSizes(m_p.screen->widthTw() / tw.tppX());
    showState();
}

bool Form1::Giveup() {
    // Refused while a deal or a removal is being drawn: nothing on screen changes either.
    tiles::TileOutcome out = m_game.giveUp();
    const bool taken = out.taken;
    apply(std::move(out));
    return taken;
}

void Form1::Score() { m_bar->showScore(QString::fromStdString(tiles::scoreText(m_game.shownScore()))); }

void Form1::Tim_Pic() { m_bar->showTime(QString::fromStdString(tiles::timeText(m_game.shownSeconds()))); }

void Form1::Timer1_Timer(int index) {
    if (index == 0) {
        if (m_game.tick()) Tim_Pic();
        return;
    }
    m_timer1_1->stop();
    m_game.startWaitOver();
    showState();
}

void Form1::Timer2_Timer() { close(); }

void Form1::Menu_Click(int index) {
    if (index == static_cast<int>(MenuItem::Volume)) {
        m_p.launcher->openVolumeControl(*m_p.dialogs);
    } else if (index == static_cast<int>(MenuItem::Reset)) {
        apply(m_game.giveUp());
    }
}

void Form1::FMenu_Click(int index) {
    switch (static_cast<FMenuItem>(index)) {
    case FMenuItem::Start:
        apply(m_game.startItem());
        break;
    case FMenuItem::Undo:
        // Undoing a credit ability enables the borrow item again.
        apply(m_game.undo());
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
    apply(optionsCommand(index));
    // The check marks mirror the game's options, also where Qt toggled a mark by itself
    // for a click the game refused.
    m_menus.mirrorOptions(m_game);
}

tiles::TileOutcome Form1::optionsCommand(int index) {
    switch (static_cast<OMenuItem>(index)) {
    case OMenuItem::Game2:
        // Not while a deal or a removal is being drawn: the game could not be given up.
        if (Giveup()) {
            hide();
            emit switchToPuzzle();
        }
        break;
    case OMenuItem::Small:
    case OMenuItem::Medium:
    case OMenuItem::Large:
        // Refused while a target is picked or a removal runs; otherwise a new deal at once.
        return m_game.chooseSize(index - static_cast<int>(OMenuItem::Small));
    case OMenuItem::Borrow: return m_game.toggleBorrow();
    case OMenuItem::NameView: return m_game.toggleNameView();
    case OMenuItem::Sound: return m_game.toggleSound();
    case OMenuItem::Vivid: return m_game.switchPalette(paletteReader());
    case OMenuItem::Settings:
        emit settingsFileWanted();
        break;
    case OMenuItem::Mode2:
        break;
    }
    return tiles::TileOutcome::refused();
}

void Form1::Image3_MouseDown(int, Qt::MouseButton button) { apply(m_game.startFace(button == Qt::LeftButton)); }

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
