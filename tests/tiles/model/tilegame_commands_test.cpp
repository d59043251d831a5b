// What the game tells the window to do: the start button's commands and its dead time after a
// deal, the give-up question, the replays' deal orders, the titles and notes, the other button.
#include "boardtext.h"
#include "outcomes.h"
#include "displaytext.h"
#include "dailydeal.h"
#include "sizemode.h"
#include "tilegame.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tiles {
namespace {

using test::noticeOf;
using test::pickResult;
using test::PickResult;
using test::soundsOf;

using test::parseBoard;
using test::removableCells;
using test::startedGame;

const PaletteReader noSettings = [](int) { return std::string(); };

TileGame idleGame()
{
    TileGame game;
    game.loadPalette(noSettings);
    return game;
}

void dealAndStart(TileGame& game, uint32_t number)
{
    game.beginDeal();
    game.deal(number);
    game.proceed();
}

// A running game whose board one double-click clears, or leaves stuck (a colour down to one).
TileGame gameWithBoard(const std::vector<std::string>& lastRows)
{
    TileGame game = startedGame(Small, 12345u);
    std::vector<std::string> rows(11 - lastRows.size(), std::string(11, '.'));
    rows.insert(rows.end(), lastRows.begin(), lastRows.end());
    game.boardForTest() = parseBoard(rows, game.palette());
    return game;
}

// The start button and its menu item ask for what the game's phase allows, and the give-up
// question is put exactly when the game can be given up.
enum class StartCommand { None, Deal, AskGiveUp };

StartCommand commandOf(const TileOutcome& out)
{
    if (!out)
        return StartCommand::None;
    EXPECT_EQ(out.effects.size(), 1u);
    return hasEffect(out, Effect::Deal) ? StartCommand::Deal : StartCommand::AskGiveUp;
}

TEST(StartCommands, FollowThePhaseOfTheGame)
{
    using enum StartCommand;
    struct Case {
        const char* phase;
        std::function<TileGame()> make;
        StartCommand left, other, item;
    };
    const Case cases[] = {
        {"never dealt", [] { return idleGame(); }, Deal, None, Deal},
        {"dealing",
         [] {
             TileGame g = idleGame();
             g.beginDeal();
             g.deal(7u);
             return g;
         },
         None, None, None},
        // A left press deals anew without a word; other buttons and the item ask first.
        {"running", [] { return startedGame(Small, 7u); }, Deal, AskGiveUp, AskGiveUp},
        {"a new deal over a running game",
         [] {
             TileGame g = startedGame(Small, 7u);
             g.beginDeal();
             return g;
         },
         None, None, None},
        {"choosing a target",
         [] {
             TileGame g = startedGame(Small, 7u);
             const int pawn = g.board().index(5, 5);
             g.boardForTest()[pawn].pieceType = 3;   // costs nothing
             g.boardForTest()[pawn].abilityUsed = 0;
             EXPECT_EQ(pickResult(g.pick(pawn)), PickResult::Picked);
             return g;
         },
         None, AskGiveUp, AskGiveUp},
        {"removing",
         [] {
             TileGame g = startedGame(Small, 7u);
             EXPECT_TRUE(g.beginRemoval(removableCells(g.board()).front()).taken);
             return g;
         },
         None, None, None},
        {"stuck, the clock stopped",
         [] {
             TileGame g = gameWithBoard({"RRBBR......"});
             EXPECT_TRUE(test::removeAndSettle(g, g.board().index(10, 0)));
             EXPECT_FALSE(g.clockRunning());
             return g;
         },
         Deal, AskGiveUp, AskGiveUp},
        {"cleared",
         [] {
             TileGame g = gameWithBoard({"RR........."});
             EXPECT_TRUE(test::removeAndSettle(g, g.board().index(10, 0)));
             EXPECT_FALSE(g.running());
             return g;
         },
         Deal, None, Deal},
        {"given up",
         [] {
             TileGame g = startedGame(Small, 7u);
             g.giveUp();
             return g;
         },
         Deal, None, Deal},
        {"continued from a saved game",
         [] {
             TileGame g = idleGame();
             EXPECT_TRUE(g.restoreSaved(startedGame(Medium, 7u).savedText()));
             return g;
         },
         Deal, AskGiveUp, AskGiveUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        const TileGame game = c.make();
        EXPECT_EQ(commandOf(game.startFace(true)), c.left);
        EXPECT_EQ(commandOf(game.startFace(false)), c.other);
        EXPECT_EQ(commandOf(game.startItem()), c.item);
        const TileOutcome question = game.askGiveUp();
        ASSERT_EQ(question.taken, c.other == AskGiveUp);
        for (const Effect& ask : effectsOf(question, Effect::Ask)) {
            EXPECT_EQ(ask.text, "Give Up");
            EXPECT_TRUE(ask.noByDefault);
        }
    }
}

TEST(StartCommands, OnlyAYesGivesTheGameUp)
{
    TileGame game = startedGame(Small, 7u);
    EXPECT_FALSE(game.answerGiveUp(false));
    EXPECT_TRUE(game.running());
    EXPECT_TRUE(game.statistics().history(Small).empty());

    // A removal begun meanwhile holds the game: the answer cannot end it.
    ASSERT_TRUE(game.beginRemoval(removableCells(game.board()).front()).taken);
    EXPECT_FALSE(game.answerGiveUp(true));
    EXPECT_TRUE(game.running());
    game.proceed();
    game.proceed();

    EXPECT_TRUE(game.answerGiveUp(true));
    EXPECT_FALSE(game.running());
    EXPECT_FALSE(game.boardShown());
    ASSERT_EQ(game.statistics().history(Small).size(), 1u);
    EXPECT_EQ(game.statistics().history(Small)[0].end, GameEnd::GaveUp);
}

// The start button is dead from the beginning of a deal until 3 s after its board is whole;
// the window runs each wait the game asks for once and reports its end.
TEST(StartButton, IsDeadFromADealUntilThreeSecondsAfterItsBoardIsWhole)
{
    struct Step {
        const char* what;
        std::function<TileOutcome(TileGame&)> act;
        bool live;
        std::optional<int> wait;   // the wait asked for by this step
    };
    const auto beginDeal = [](TileGame& g) {
        EXPECT_TRUE(g.beginDeal());
        return g.deal(99u);
    };
    const auto boardWhole = [](TileGame& g) { return g.proceed(); };
    const auto waitOver = [](TileGame& g) {
        g.startWaitOver();
        return TileOutcome::refused();
    };
    const auto nothing = [](TileGame&) { return TileOutcome::refused(); };
    const std::string kept = startedGame(Small, 5u).savedText();
    const auto continueSaved = [kept](TileGame& g) {
        EXPECT_TRUE(g.restoreSaved(kept));
        return TileOutcome::refused();
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    const Scenario scenarios[] = {
        {"a deal",
         {{"idle", nothing, true, std::nullopt},
          {"deal begun", beginDeal, false, std::nullopt},
          {"board whole", boardWhole, false, 3000},
          {"wait over", waitOver, true, std::nullopt}}},
        {"given up during the wait",
         {{"deal begun", beginDeal, false, std::nullopt},
          {"board whole", boardWhole, false, 3000},
          {"given up", [](TileGame& g) { return g.giveUp(); }, false, std::nullopt},
          {"wait over", waitOver, true, std::nullopt}}},
        {"another deal before the wait ended",
         {{"deal begun", beginDeal, false, std::nullopt},
          {"board whole", boardWhole, false, 3000},
          {"second deal begun", beginDeal, false, std::nullopt},
          {"first wait over during the reveal", waitOver, false, std::nullopt},
          {"second board whole", boardWhole, false, 3000},
          {"second wait over", waitOver, true, std::nullopt}}},
        {"a saved game continued",
         {{"continued at start-up", continueSaved, true, std::nullopt},
          {"deal begun", beginDeal, false, std::nullopt},
          {"board whole", boardWhole, false, 3000},
          {"continued during the wait", continueSaved, false, std::nullopt},
          {"wait over", waitOver, true, std::nullopt}}},
        {"moves after the wait",
         {{"deal begun", beginDeal, false, std::nullopt},
          {"board whole", boardWhole, false, 3000},
          {"wait over", waitOver, true, std::nullopt},
          {"removal begun",
           [](TileGame& g) { return g.beginRemoval(removableCells(g.board()).front()); }, true, std::nullopt},
          {"removal settled",
           [](TileGame& g) {
               EXPECT_TRUE(g.proceed());
               return g.proceed();
           },
           true, std::nullopt},
          {"undone", [](TileGame& g) { return g.undo(); }, true, std::nullopt},
          {"given up", [](TileGame& g) { return g.giveUp(); }, true, std::nullopt}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        TileGame game = idleGame();
        for (const Step& step : s.steps) {
            SCOPED_TRACE(step.what);
            const TileOutcome out = step.act(game);
            EXPECT_EQ(game.startLive(), step.live);
            const std::vector<Effect> waits = effectsOf(out, Effect::Wait);
            ASSERT_LE(waits.size(), 1u);
            EXPECT_EQ(waits.empty() ? std::nullopt : std::optional<int>(waits.front().value), step.wait);
        }
    }
}

// The deal a command orders; nothing when it is refused.
std::optional<DealOrder> orderOf(const TileOutcome& out)
{
    const std::vector<Effect> deals = effectsOf(out, Effect::Deal);
    if (!out || deals.size() != 1)
        return std::nullopt;
    return deals.front().order;
}

// The replays deal what the game orders, at the size it chooses for them.
TEST(DealOrders, TheReplaysChooseTheirSizeAndAreNeverRanked)
{
    TileGame game = startedGame(Medium, 4242u);
    game.setCalendar([] { return CivilDate{2026, 12, 13}; });

    // The board shown, dealt again at its own size whatever size is selected meanwhile.
    ASSERT_TRUE(game.chooseSize(Small));
    EXPECT_EQ(orderOf(game.sameDealAgain()), (DealOrder{4242u, true, std::nullopt}));
    EXPECT_EQ(game.options().sizeMode, Medium);

    // A number at the size it names; one this screen cannot show changes nothing.
    EXPECT_EQ(orderOf(game.replayOrder({77u, Large})), (DealOrder{77u, true, std::nullopt}));
    EXPECT_EQ(game.options().sizeMode, Large);
    game.limitSizes(800);
    ASSERT_EQ(game.options().sizeMode, Small);
    EXPECT_FALSE(game.replayOrder({77u, Large}));
    EXPECT_EQ(game.options().sizeMode, Small);

    // Today's board of the selected size, dated.
    const CivilDate today{2026, 12, 13};
    EXPECT_EQ(orderOf(game.dayDeal()), (DealOrder{dailyDealNumber(today, Small), true, today}));

    // None while a removal is drawn, and no board to deal again once it is given up.
    ASSERT_TRUE(game.beginRemoval(removableCells(game.board()).front()).taken);
    EXPECT_FALSE(game.sameDealAgain());
    EXPECT_FALSE(game.replayOrder({77u, Small}));
    EXPECT_FALSE(game.dayDeal());
    EXPECT_EQ(game.options().sizeMode, Small);
    game.proceed();
    game.proceed();
    game.giveUp();
    EXPECT_FALSE(game.sameDealAgain());
    EXPECT_TRUE(game.dayDeal());
}

// The start button's note names the deal the game holds: dealt, dealt again, the day's, or
// continued from a saved game.
TEST(DealOrders, TheStartButtonsNoteNamesTheDeal)
{
    const CivilDate today{2026, 12, 13};
    const uint32_t daily = dailyDealNumber(today, Large);
    const auto dealt = [](int size, const DealOrder& order) {
        TileGame g = idleGame();
        EXPECT_TRUE(g.chooseSize(size));
        g.beginDeal();
        g.deal(*order.number, order.replay, order.day);
        g.proceed();
        return g;
    };
    TileGame kept = dealt(Medium, {160188849u, true, std::nullopt});
    TileGame continued = idleGame();
    ASSERT_TRUE(continued.restoreSaved(kept.savedText()));
    struct Case {
        const char* what;
        TileGame game;
        std::string tip;
    };
    const Case cases[] = {
        {"dealt", dealt(Small, {3121399798u, false, std::nullopt}), "配置番号 13121399798（11×11）"},
        {"dealt again", std::move(kept), "配置番号 20160188849（15×15・再挑戦）"},
        {"continued", std::move(continued), "配置番号 20160188849（15×15・再挑戦）"},
        {"the day's", dealt(Large, {daily, true, today}), "配置番号 3" + std::string(10 - std::to_string(daily).size(), '0') +
                                                              std::to_string(daily) + "（19×19・今日の配置）"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.game.dealTip(), c.tip) << c.what;
}

TEST(WindowTexts, TitlesNameTheSizeTheGreetingOrTheTileUnderThePointer)
{
    TileGame game = startedGame(Small, 7u);
    game.setPieceNames({"女王", "歩", "", "ｶﾞﾝ", "", "", ""});
    game.boardForTest() = parseBoard({"RB", "..", }, game.palette());
    game.boardForTest()[0].pieceType = 1;
    game.boardForTest()[1].pieceType = 3;
    EXPECT_EQ(game.idleTitle(), "Mavrin V3.0 [小]");
    EXPECT_EQ(game.greetingTitle("こんにちは！"), "Mavrin V3.0 [小] - こんにちは！ -");
    EXPECT_EQ(game.pointerTitle(0), "Mavrin V3.0 - 女王 / 赤色 -");
    EXPECT_EQ(game.pointerTitle(1), "Mavrin V3.0 -  / 青色 -");
    EXPECT_FALSE(game.pointerTitle(-1));
    EXPECT_FALSE(game.pointerTitle(4));
    ASSERT_TRUE(game.chooseSize(Large));
    EXPECT_EQ(game.idleTitle(), "Mavrin V3.0 [大]");
}

// The group under the pointer is noted only while the preview option is on; the symbols show
// only while theirs is.
TEST(WindowTexts, PreviewAndSymbolsFollowTheirOptions)
{
    TileGame game = gameWithBoard({"RB.........", "RBB........"});
    ASSERT_TRUE(game.options().preview);
    ASSERT_FALSE(game.options().symbols);
    const int red = game.board().index(10, 0);
    EXPECT_EQ(game.symbolOf(game.board()[red]), -1);
    game.togglePreview();
    EXPECT_FALSE(game.pointerPreview(red));
    game.togglePreview();
    ASSERT_TRUE(game.toggleSymbols());
    const auto preview = game.pointerPreview(red);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->points, 40 + 1100);
    EXPECT_EQ(preview->note, "2 枚 · 1140 点");
    EXPECT_FALSE(game.pointerPreview(0)) << "an empty cell";
    EXPECT_EQ(game.symbolOf(game.board()[red]), 0);
    EXPECT_EQ(game.symbolOf(game.board()[game.board().index(10, 1)]), 1);
    EXPECT_EQ(game.symbolOf(game.board()[0]), -1) << "an empty cell";
}

// Another button on a tile picks a piece, or while one waits for its target, cancels where
// the cancel is taken.
TEST(OtherButton, PicksOrCancelsTheChoice)
{
    for (const bool nameView : {false, true}) {
        SCOPED_TRACE(nameView ? "name view" : "pictures");
        TileGame game = startedGame(Small, 7u);
        if (nameView)
            game.toggleNameView();
        TileBoard& b = game.boardForTest();
        for (int i = 0; i < b.size(); ++i) {
            b[i].occupied = true;
            b[i].pieceType = 2;
            b[i].abilityUsed = 0;
        }
        const int pawn = b.index(10, 10);
        b[pawn].pieceType = 3;   // costs nothing
        const int far = b.index(0, 0);
        ASSERT_EQ(pickResult(game.otherButton(pawn)), PickResult::Picked);
        ASSERT_FALSE(game.targetChoice()->isTarget(far));
        // In name view a tile that is neither the piece nor a target shows no picture to press.
        EXPECT_EQ(pickResult(game.otherButton(far)), nameView ? PickResult::Ignored : PickResult::Cancelled);
        EXPECT_EQ(game.playState(), nameView ? ChoosingTarget : Ready);
        if (nameView) {
            EXPECT_EQ(pickResult(game.otherButton(pawn)), PickResult::Cancelled);
            EXPECT_EQ(game.playState(), Ready);
        }
        EXPECT_FALSE(game.targetChoice());
    }
}

// The saved file keeps the last settled board while a deal or a removal is drawn.
TEST(KeptText, NothingWhileADealOrARemovalIsDrawn)
{
    TileGame game = startedGame(Small, 7u);
    EXPECT_EQ(game.keptText(), game.savedText());
    EXPECT_FALSE(game.keptText()->empty());
    ASSERT_TRUE(game.beginRemoval(removableCells(game.board()).front()).taken);
    EXPECT_FALSE(game.keptText());
    game.proceed();
    game.proceed();
    EXPECT_EQ(game.keptText(), game.savedText());
    game.beginDeal();
    EXPECT_FALSE(game.keptText());
    game.deal(8u);
    game.proceed();
    EXPECT_TRUE(game.keptText());
    game.giveUp();
    EXPECT_EQ(game.keptText(), std::string()) << "no game: the file goes";
}

} // namespace
} // namespace tiles
