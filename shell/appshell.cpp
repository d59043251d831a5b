// Start-up, shut-down and the switch between the two games.
#include "appshell.h"

#include "clearedgame.h"
#include "displaytext.h"
#include "tabletext.h"
#include "clock.h"
#include "dialogs.h"
#include "form1.h"
#include "form3.h"
#include "files.h"
#include "inicore.h"
#include "inifile.h"
#include "pathsetup.h"
#include "screen.h"
#include "startuprules.h"
#include "twips.h"
#include "usersettings.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
const QString kApp = QStringLiteral("Qel Tools");
const QString kSection = QStringLiteral("Mavrin");
constexpr int kWarmUpAfterMillis = 250;
}  // namespace

AppShell::AppShell(const Platform& platform, const AppPaths& paths) : m_p(platform), m_paths(paths) {}

AppShell::~AppShell() {
    // The puzzle window goes first: its closing handler must not reach a main window half gone.
    m_form3.reset();
    m_form1.reset();
}

tiles::TileOptions AppShell::readOptions() const {
    tiles::TileOptions o;
    o.sizeMode = ReadIniInt(*m_p.ini, kSection, "O_Mode", 0, m_paths.sharedIni);
    auto flag = [this](const char* key, const char* def, bool fallback) {
        const IniRead r = m_p.ini->readText(kSection, key, def, 9, m_paths.sharedIni);
        return shellrules::parseFlag(r.buffer.left(r.length).toStdString(), fallback);
    };
    o.nameView = flag("View", "False", false);
    o.vivid = flag("CPU", "False", false);
    o.sound = flag("Snd", "True", true);
    // The additions of this program are kept per user, beside the game shown last.
    auto userFlag = [this](const char* key, bool fallback) {
        return shellrules::parseFlag(GetUserSetting(*m_p.user, kApp, kSection, key, "").toStdString(), fallback);
    };
    o.preview = userFlag("Preview", true);
    o.symbols = userFlag("Symbols", false);
    return o;
}

void AppShell::start() {
    // The settings INI named by the shared INI.
    const QString config = ReadIniText(*m_p.ini, kSection, "Config", "", 512, m_paths.sharedIni);
    m_paths.cfgIni = resolveCfgIni(config, m_paths.progDir);

    // Greeting by the hour of the clock.
    const QString clockText = m_p.clock->now().time().toString("hh:mm:ss");
    const QString greeting = QString::fromStdString(shellrules::greetingFor(clockText.toStdString()));

    m_form1 = std::make_unique<Form1>(m_p, m_paths);
    m_form1->Form_Load(readOptions(), greeting);
    connect(m_form1.get(), &Form1::switchToPuzzle, this, &AppShell::switchToPuzzle);
    connect(m_form1.get(), &Form1::queryUnload, this, &AppShell::shutDown);
    connect(m_form1.get(), &Form1::boardCleared, this, &AppShell::boardCleared);
    connect(m_form1.get(), &Form1::highScoresWanted, this, &AppShell::showHighScores);
    connect(m_form1.get(), &Form1::settingsFileWanted, this, &AppShell::chooseSettingsFile);

    // The first window: the one shown when the program last ended.
    m_form3 = std::make_unique<Form3>(m_p, m_paths.puzzleSave);
    connect(m_form3.get(), &Form3::closedByPlayer, this, &AppShell::puzzleClosed);
    connect(m_form3.get(), &Form3::switchToGame1, this, &AppShell::switchToTiles);
    // The puzzle shown at the start is centred again once its picture has come and it has grown.
    connect(m_form3.get(), &Form3::startPictureShown, this, [this] {
        if (m_puzzleShown) centreForm3();
    });
    m_form3->Form_Load();
    const int gameNum =
        shellrules::gameNumFrom(GetUserSetting(*m_p.user, kApp, kSection, "Game_Num", "0").toStdString());
    if (gameNum != 0) {
        m_form1->hide();
        showForm3Centred();
        m_form3->offerSavedGame();
    } else {
        m_form1->show();
        m_form1->offerSavedGame();
    }
    // The picture decoder is made ready once the first window is up and painted, so that the
    // first deal's pictures do not wait for it and the start does not share the processor with it.
    QTimer::singleShot(kWarmUpAfterMillis, this, [this] { m_p.pictures->warmUp(); });
    QCoreApplication::instance()->installEventFilter(this);
}

void AppShell::puzzleClosed() {
    // Closing the shown puzzle ends the program through the main window's closing; a hidden one
    // closed stores its own keys (the game shown stays the tile game).
    if (m_puzzleShown)
        m_form1->timer2()->start();
    else
        m_p.user->saveMany(kApp, kSection, m_form3->closingSettings());
}

void AppShell::showForm3Centred() {
    m_puzzleShown = true;
    centreForm3();
    m_form3->show();
}

void AppShell::centreForm3() {
    m_form3->move(Twips(*m_p.screen).centredInWorkArea(m_form3->frameGeometry().size()));
}

void AppShell::switchToPuzzle() {
    m_puzzleShown = true;
    rememberShownGame();
    showForm3Centred();
    m_form3->offerSavedGame();
}

void AppShell::switchToTiles() {
    m_puzzleShown = false;
    rememberShownGame();
    m_form1->show();
    m_form1->offerSavedGame();
}

std::pair<QString, QString> AppShell::shownGame() const {
    return {QStringLiteral("Game_Num"), m_puzzleShown ? QStringLiteral("1") : QStringLiteral("0")};
}

void AppShell::rememberShownGame() {
    // Stored as the switch happens, not only at the end: a program that is killed then still
    // starts next time with the game that was on screen, and offers its kept game.
    const auto [key, value] = shownGame();
    SaveUserSetting(*m_p.user, kApp, kSection, key, value);
}

void AppShell::boardCleared(const tiles::ClearedBoard& result) {
    const auto view = [&](const std::string& caption) {
        HighScoreWindow::clearListsForMenu(m_lists);
        m_highScores.showView(*m_p.ini, *m_p.screen, m_paths.scoreDat, m_lists, result.sizeMode, m_form1.get(),
                              QString::fromStdString(caption));
    };
    if (!result.ranked) return view(tiles::notRankedCaption(result.score, result.seconds));
    const ClearedGameRank rank =
        rankClearedGame(*m_p.ini, m_paths.scoreDat, result.sizeMode, result.score, result.seconds, m_lists);
    if (!rank.entered()) return view(scores::noSixCaption(result.score, result.seconds));
    // The displays keep showing the result while the values start again from zero.
    m_form1->game().resultEntered();
    m_highScores.showEntry(*m_p.ini, *m_p.dialogs, *m_p.screen, m_paths.scoreDat, m_lists, result.sizeMode,
                           rank.scoreRank, rank.timeRank, m_form1->game().palette().color(2), m_form1.get());
}

void AppShell::showHighScores() {
    HighScoreWindow::clearListsForMenu(m_lists);
    m_highScores.showView(*m_p.ini, *m_p.screen, m_paths.scoreDat, m_lists, m_form1->game().options().sizeMode,
                          m_form1.get());
}

void AppShell::endSession() {
    if (m_sessionEnding) return;
    m_sessionEnding = true;
    // Inside a question or a dialog its answer must not run on: a "no" that was never given
    // would throw away a kept game. The stores are made from here and the program ends here.
    const bool inDialog = QApplication::activeModalWidget() != nullptr;
    if (m_form1 && !m_shutDown) {
        if (m_puzzleShown && m_form3) m_form3->close();   // keeps the puzzle and its keys
        m_form1->close();                                  // the shut-down: options, keys, game
    }
    if (inDialog || !m_form1) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

void AppShell::saveSession() {
    if (m_shutDown || !m_form1) return;
    m_form1->keepGameNow();
    m_form3->keepGameNow();
    // Nobody may be there to close a box while the session is saved: a lost setting is said on
    // the program's error output.
    if (const std::optional<QString> lost = storeSettings())
        std::fprintf(stderr, "%s\n", shellrules::settingsNotStoredNotice(lost->toStdString()).c_str());
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    // The program's own end quits too, once everything is stored: that quit goes through.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !m_shutDown && m_form1) {
        endSession();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

std::optional<QString> AppShell::storeSettings() {
    const tiles::TileOptions& o = m_form1->game().options();
    // The four options go in one replace of the file: all or none.
    const auto tf = [](bool b) { return QByteArray(b ? "True" : "False"); };
    const bool stored = m_p.ini->writeRaw(m_paths.sharedIni, {{kSection, "O_Mode", QByteArray::number(o.sizeMode)},
                                                              {kSection, "View", tf(o.nameView)},
                                                              {kSection, "CPU", tf(o.vivid)},
                                                              {kSection, "Snd", tf(o.sound)}});
    const auto word = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    std::vector<std::pair<QString, QString>> values{{QStringLiteral("Preview"), word(o.preview)},
                                                    {QStringLiteral("Symbols"), word(o.symbols)}};
    // The game shown last and the puzzle's keys go in the same replace of the shared file.
    values.push_back(shownGame());
    for (auto& v : m_form3->closingSettings()) values.push_back(std::move(v));
    const bool gameStored = m_p.user->saveMany(kApp, kSection, values);
    if (stored && gameStored) return std::nullopt;
    return stored ? QStringLiteral("Qel Tools.ini") : m_paths.sharedIni;
}

void AppShell::shutDown() {
    m_shutDown = true;
    const std::optional<QString> lost = storeSettings();
    if (!m_puzzleShown)
        m_form3->closeStored();
    else
        m_form3->hide();   // the puzzle window was shown last and has just closed
    // A lost setting is said once; the program ends all the same.
    if (lost && m_sessionEnding)
        std::fprintf(stderr, "%s\n", shellrules::settingsNotStoredNotice(lost->toStdString()).c_str());
    else if (lost)
        m_p.dialogs->messageBox(QString::fromStdString(shellrules::settingsNotStoredNotice(lost->toStdString())),
                                mb::OKOnly | mb::Critical, "Mavrin");
    QCoreApplication::quit();
}

void AppShell::chooseSettingsFile() {
    FileOpenRequest req;
    req.filter = QStringLiteral("INIﾌｧｲﾙ|*.ini|すべてのﾌｧｲﾙ|*.*||");
    req.initialName = ReadIniText(*m_p.ini, kSection, "Config", "", 520, m_paths.sharedIni);
    req.flags = 4;
    const auto chosen = m_p.dialogs->openFile(req);
    if (!chosen) return;
    const short attributes = F_Exists(*chosen);
    const std::optional<QByteArray> bytes = toCp932Exact(*chosen);
    const auto refusal = shellrules::settingsFileRefusal(attributes != 0, (attributes & 0x10) != 0, bytes.has_value(),
                                                         chosen->toStdString());
    const std::string stored = refusal ? std::string() : inicore::storedForm(bytes->toStdString());
    if (!refusal && m_p.ini->writeRaw(m_paths.sharedIni, {IniWrite{kSection, "Config", QByteArray::fromStdString(stored)}}))
        return;
    const std::string notice =
        refusal ? *refusal : shellrules::settingsNotStoredNotice(m_paths.sharedIni.toStdString());
    m_p.dialogs->messageBox(QString::fromStdString(notice), mb::OKOnly | mb::Critical, "Mavrin");
}
