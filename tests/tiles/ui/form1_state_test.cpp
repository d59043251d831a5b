// Each command of the colour-tile game, sent while idle, while a game runs, during a deal's
// reveal, during a removal's steps and during a target choice, leaves the window showing what the
// game's state says: one check of the screen against the game for every pair, during the drawing
// and once it is over.
#include "form1fixture.h"

#include "boardview.h"
#include "digitbox.h"
#include "displaytext.h"
#include "startface.h"
#include "tilemenus.h"

#include <QAction>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace {

enum class Phase { Idle, Running, Revealing, Removing, Choosing };

const char* phaseName(Phase p) {
    switch (p) {
    case Phase::Idle: return "idle";
    case Phase::Running: return "running";
    case Phase::Revealing: return "revealing";
    case Phase::Removing: return "removing";
    case Phase::Choosing: return "choosing";
    }
    return "?";
}

struct Command {
    const char* name;
    std::function<void(Form1&)> send;
};

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"reset", [](Form1& f) { f.Menu_Click(static_cast<int>(MenuItem::Reset)); }},
        {"colour set", [](Form1& f) { f.OMenu_Click(static_cast<int>(OMenuItem::Vivid)); }},
        {"symbols", [](Form1& f) { f.extras().symbols->trigger(); }},
        {"preview", [](Form1& f) { f.extras().preview->trigger(); }},
        {"names", [](Form1& f) { f.OMenu_Click(static_cast<int>(OMenuItem::NameView)); }},
        {"sound", [](Form1& f) { f.OMenu_Click(static_cast<int>(OMenuItem::Sound)); }},
        {"borrow", [](Form1& f) { f.OMenu_Click(static_cast<int>(OMenuItem::Borrow)); }},
        {"small", [](Form1& f) { f.OMenu_Click(static_cast<int>(OMenuItem::Small)); }},
        {"medium", [](Form1& f) { f.OMenu_Click(static_cast<int>(OMenuItem::Medium)); }},
        {"undo", [](Form1& f) { f.FMenu_Click(static_cast<int>(FMenuItem::Undo)); }},
        {"redo", [](Form1& f) { f.extras().redo->trigger(); }},
        {"start item", [](Form1& f) { f.FMenu_Click(static_cast<int>(FMenuItem::Start)); }},
        {"face, left", [](Form1& f) { f.Image3_MouseDown(0, Qt::LeftButton); }},
        {"face, right", [](Form1& f) { f.Image3_MouseDown(0, Qt::RightButton); }},
    };
    return all;
}

class StateOnScreen : public Form1Fixture, public ::testing::WithParamInterface<std::tuple<Phase, int>> {
protected:
    // The screen shows the game: menus, bar, start button, and, once nothing is being drawn, the
    // board cell by cell.
    void expectShowsGame(Form1& f, const char* when) {
        const tiles::TileGame& g = f.game();
        SCOPED_TRACE(when);
        EXPECT_EQ(f.fMenu(FMenuItem::Start)->text(), g.running() ? QStringLiteral("GiveUp(&G)") : QStringLiteral("ｽﾀｰﾄ(&S)"));
        EXPECT_EQ(f.fMenu(FMenuItem::Undo)->isEnabled(), g.undoEnabled());
        EXPECT_EQ(f.extras().redo->isEnabled(), g.redoEnabled());
        const tiles::TileOptions& o = g.options();
        for (int s = 0; s <= 2; ++s)
            EXPECT_EQ(f.oMenu(static_cast<int>(OMenuItem::Small) + s)->isChecked(), s == o.sizeMode) << s;
        EXPECT_EQ(f.oMenu(static_cast<int>(OMenuItem::Borrow))->isChecked(), o.borrow);
        EXPECT_EQ(f.oMenu(static_cast<int>(OMenuItem::Borrow))->isEnabled(), g.borrowEnabled());
        EXPECT_EQ(f.oMenu(static_cast<int>(OMenuItem::NameView))->isChecked(), o.nameView);
        EXPECT_EQ(f.oMenu(static_cast<int>(OMenuItem::Vivid))->isChecked(), o.vivid);
        EXPECT_EQ(f.oMenu(static_cast<int>(OMenuItem::Sound))->isChecked(), o.sound);
        EXPECT_EQ(f.extras().preview->isChecked(), o.preview);
        EXPECT_EQ(f.extras().symbols->isChecked(), o.symbols);
        EXPECT_EQ(f.startFace(0)->isEnabled(), g.startLive());
        // While a removal is drawn the score shows the points with its last step.
        if (!g.busy()) EXPECT_EQ(f.scoreBox()->shownText(), QString::fromStdString(tiles::scoreText(g.shownScore())));
        EXPECT_EQ(f.timeBox()->shownText(), QString::fromStdString(tiles::timeText(g.shownSeconds())));
        // Idle, the title is the idle one (with the greeting after it until the first deal).
        if (!g.running() && !g.boardShown())
            EXPECT_TRUE(f.windowTitle().startsWith(QString::fromStdString(g.idleTitle()))) << f.windowTitle().toStdString();
        // A board on screen, drawn or being drawn, is inside the window.
        if (g.boardShown() && !f.board()->cells().empty())
            EXPECT_LE(f.board()->cells().back().rect.bottom(), f.board()->height());
        if (g.busy() || !g.boardShown()) return;
        const tiles::TileBoard& b = g.board();
        ASSERT_EQ(static_cast<int>(f.board()->cells().size()), b.size());
        for (int i = 0; i < b.size(); ++i) {
            const CellView& v = f.board()->cells()[i];
            EXPECT_EQ(v.shown, b[i].occupied) << "cell " << i;
            if (b[i].occupied) EXPECT_EQ(v.symbol, g.symbolOf(b[i])) << "cell " << i;
        }
    }

    // Brings the game to phase, then sends the command there (for a drawing, while it draws).
    void run(Phase phase, const Command& c) {
        Form1& f = start();
        if (phase == Phase::Idle) {
            c.send(f);
            expectShowsGame(f, "after");
            return;
        }
        if (phase == Phase::Revealing) {
            f.steps().setImmediate(false);
            bool sent = false;
            QTimer::singleShot(0, [&] {
                ASSERT_TRUE(f.game().busy());
                c.send(f);
                expectShowsGame(f, "while the deal is drawn");
                sent = true;
            });
            f.Image3_MouseDown(0, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return sent && !f.steps().playing(); }, 20000));
            expectShowsGame(f, "after the deal");
            return;
        }
        dealNow();
        if (phase == Phase::Removing) {
            f.steps().setImmediate(false);
            f.Img1_DblClick(oneColourFirstColumn());
            ASSERT_EQ(f.game().playState(), tiles::Removing);
            c.send(f);
            expectShowsGame(f, "while the removal is drawn");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !f.steps().playing(); }, 20000));
            expectShowsGame(f, "after the removal");
            return;
        }
        if (phase == Phase::Choosing) {
            tiles::TileBoard& b = f.game().boardForTest();
            const int pawn = b.index(5, 5);
            b[pawn].pieceType = 3;
            QTest::mouseClick(f.board(), Qt::RightButton, Qt::NoModifier, f.board()->cells()[pawn].rect.center());
            ASSERT_EQ(f.game().playState(), tiles::ChoosingTarget);
        }
        c.send(f);
        expectShowsGame(f, "after");
    }
};

TEST_P(StateOnScreen, TheWindowShowsTheGamesState) {
    const auto [phase, index] = GetParam();
    run(phase, commands()[static_cast<std::size_t>(index)]);
}

INSTANTIATE_TEST_SUITE_P(
    CommandsByPhase, StateOnScreen,
    ::testing::Combine(::testing::Values(Phase::Idle, Phase::Running, Phase::Revealing, Phase::Removing, Phase::Choosing),
                       ::testing::Range(0, 14)),
    [](const ::testing::TestParamInfo<std::tuple<Phase, int>>& info) {
        std::string name = std::string(phaseName(std::get<0>(info.param))) + "_" +
                           commands()[static_cast<std::size_t>(std::get<1>(info.param))].name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
