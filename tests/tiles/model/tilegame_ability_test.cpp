// The special ability in the game object: picking, costs and borrowing, the exchange, the
// cancel, name view and the undo of an exchange.
#include "boardtext.h"
#include "displaytext.h"
#include "sizemode.h"
#include "soundslot.h"
#include "tilegame.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tiles {
namespace {

using test::noticeOf;
using test::pickResult;
using test::PickResult;
using test::soundsOf;

const PaletteReader noSettings = [](int) { return std::string(); };

class AbilityGame : public ::testing::Test {
protected:
    void SetUp() override { start(false, false); }

    void start(bool borrow, bool nameView)
    {
        TileOptions o;
        o.borrow = borrow;
        o.nameView = nameView;
        game.setOptions(o);
        game.setPieceNames({"女王様", "歩", "", "ｶﾞﾝ", "Bishop", "K", "L"});
        game.loadPalette(noSettings);
        game.beginDeal();
        game.deal(random);
        game.proceed();
        // Every square a different colour from its neighbours' pattern: colour by column.
        TileBoard& b = game.boardForTest();
        for (int i = 0; i < b.size(); ++i) {
            b[i].occupied = true;
            b[i].abilityUsed = 0;
            b[i].color = game.palette().color(b.column(i) % 9);
        }
    }

    // Puts a piece of the type at (row, column).
    int place(int row, int column, int type)
    {
        TileBoard& b = game.boardForTest();
        const int cell = b.index(row, column);
        b[cell].pieceType = type;
        return cell;
    }

    // Gives the running game this score the way an undo would put it back.
    void setScore(int32_t score)
    {
        Snapshot s = takeSnapshot(game.board(), game.palette(), score);
        game.historyForTest().push(std::move(s));
        ASSERT_TRUE(game.undo().taken);
        ASSERT_EQ(game.score(), score);
    }

    std::mt19937 random{77};
    TileGame game;
};

TEST_F(AbilityGame, PickFramesTheTargetsAndWaits)
{
    const int rook = place(5, 5, 4);
    const TileOutcome out = game.pick(rook);
    // Cost 2000 with a score of 0 and no borrowing: refused, naming the cost.
    EXPECT_EQ(pickResult(out), PickResult::Refused);
    EXPECT_EQ(noticeOf(out), abilityRefusedNotice(2000));
    EXPECT_EQ(game.playState(), Ready);
    EXPECT_FALSE(game.targetChoice());

    const int pawn = place(5, 5, 3);   // type 3 costs nothing
    const TileOutcome picked = game.pick(pawn);
    ASSERT_EQ(pickResult(picked), PickResult::Picked);
    EXPECT_EQ(soundsOf(picked), std::vector<int>{pickedSound(3)});
    EXPECT_EQ(game.playState(), ChoosingTarget);
    ASSERT_TRUE(game.targetChoice());
    EXPECT_EQ(game.targetChoice()->actingCell, pawn);
    EXPECT_EQ(game.targetChoice()->targets, (std::vector<int>{pawn - 11, pawn - 1, pawn + 1, pawn + 11}));
    // While a target is chosen: no double-click, no deal, no borrow change, no size, no undo.
    EXPECT_FALSE(game.beginRemoval(0).taken);
    EXPECT_FALSE(game.canDeal());
    game.toggleBorrow();
    EXPECT_FALSE(game.options().borrow);
    EXPECT_FALSE(game.chooseSize(Medium));
    EXPECT_FALSE(game.undo().taken);
    // The clock runs on.
    EXPECT_TRUE(game.tick());
}

TEST_F(AbilityGame, OnlyAnOccupiedTargetMakesTheExchange)
{
    const int pawn = place(5, 5, 3);
    TileBoard& b = game.boardForTest();
    b[pawn - 11].occupied = false;         // an empty target
    ASSERT_EQ(pickResult(game.pick(pawn)), PickResult::Picked);
    const TileBoard before = game.board();
    for (int cell : {pawn, pawn - 11, pawn + 12, 0}) {
        EXPECT_FALSE(game.exchange(cell).taken) << cell;
        EXPECT_EQ(game.playState(), ChoosingTarget) << cell;
    }
    EXPECT_EQ(game.board(), before);

    const int target = pawn + 1;
    b[target].pieceType = 6;
    const int32_t acting = b[pawn].color, other = b[target].color;
    ASSERT_NE(acting, other);
    const TileOutcome out = game.exchange(target);
    ASSERT_TRUE(out.taken);
    EXPECT_EQ(soundsOf(out), std::vector<int>{usedSound(6)});   // the type on the target square
    EXPECT_EQ(game.board()[pawn].color, other);
    EXPECT_EQ(game.board()[target].color, acting);
    EXPECT_EQ(game.board()[pawn].abilityUsed, 1);
    EXPECT_EQ(game.board()[target].abilityUsed, 0);
    EXPECT_EQ(game.playState(), Ready);
    EXPECT_FALSE(game.targetChoice());
    EXPECT_EQ(game.history().size(), 1u);
    // A spent piece is passed over without a word.
    EXPECT_EQ(pickResult(game.pick(pawn)), PickResult::Ignored);
    EXPECT_EQ(game.playState(), Ready);
}

struct CostCase {
    const char* name;
    int32_t score;
    int type;
    bool borrow;
    PickResult result;
    int32_t after;          // the score after the exchange, when made
    bool borrowEnabledAfter;
};

class CostTable : public AbilityGame, public ::testing::WithParamInterface<CostCase> {};

TEST_P(CostTable, PaysOrRefuses)
{
    const CostCase& c = GetParam();
    start(c.borrow, false);
    setScore(c.score);
    const int cell = place(5, 5, c.type);
    const TileOutcome out = game.pick(cell);
    ASSERT_EQ(pickResult(out), c.result);
    if (pickResult(out) == PickResult::Refused) {
        EXPECT_EQ(game.score(), c.score);
        return;
    }
    ASSERT_TRUE(game.exchange(game.targetChoice()->targets.front()).taken);
    EXPECT_EQ(game.score(), c.after);
    EXPECT_EQ(game.borrowEnabled(), c.borrowEnabledAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Costs, CostTable,
    ::testing::Values(CostCase{"QueenShortRefused", 3999, 1, false, PickResult::Refused, 0, true},
                      CostCase{"QueenOnCredit", 3999, 1, true, PickResult::Picked, -1, false},
                      CostCase{"QueenExactlyPaid", 4000, 1, true, PickResult::Picked, 0, true},
                      CostCase{"KnightPaid", 200, 6, false, PickResult::Picked, 0, true},
                      CostCase{"FreePieceWithNegativeScore", -50, 2, false, PickResult::Picked, -50, true},
                      CostCase{"FreePieceOnCreditStillBelowZero", -50, 3, true, PickResult::Picked, -50, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AbilityGame, CreditOnceThenRefusedUntilUndone)
{
    start(true, false);
    setScore(3999);
    const int queen = place(5, 5, 1);
    ASSERT_EQ(pickResult(game.pick(queen)), PickResult::Picked);
    const TileOutcome out = game.exchange(game.targetChoice()->targets.front());
    ASSERT_TRUE(!game.borrowEnabled());
    EXPECT_EQ(game.score(), -1);
    // The tick stays but the item is dead: a rook is refused, naming its cost.
    EXPECT_TRUE(game.options().borrow);
    const TileOutcome rook = game.pick(place(0, 0, 4));
    EXPECT_EQ(pickResult(rook), PickResult::Refused);
    EXPECT_EQ(noticeOf(rook), abilityRefusedNotice(2000));
    // Undo gives back the cost, the colours, the ability and the borrow item.
    ASSERT_TRUE(game.undo().taken);
    EXPECT_EQ(game.score(), 3999);
    EXPECT_TRUE(game.borrowEnabled());
    EXPECT_EQ(game.board()[queen].abilityUsed, 0);
    EXPECT_EQ(game.board()[queen].color, game.palette().color(5));
}

TEST_F(AbilityGame, CancelIsFreeAndInNameViewOnlyPicturesTakeIt)
{
    start(false, true);
    const int pawn = place(5, 5, 3);
    const int faraway = place(0, 0, 1);
    game.boardForTest()[game.board().index(0, 1)].abilityUsed = 1;
    ASSERT_EQ(pickResult(game.pick(pawn)), PickResult::Picked);
    // Names in place of the pictures of every other piece: two characters at most.
    EXPECT_EQ(game.nameCaption(faraway), "女王");
    EXPECT_FALSE(game.pictureShown(faraway));
    EXPECT_FALSE(game.nameCaption(pawn));
    EXPECT_FALSE(game.nameCaption(pawn + 1));
    EXPECT_TRUE(game.pictureShown(pawn + 1));
    const std::vector<std::pair<int, std::string>> names = {{place(0, 2, 3), ""}, {place(0, 3, 4), "ｶﾞ"},
                                                            {place(0, 4, 6), "K"}, {place(0, 5, 2), "歩"}};
    for (const auto& [cell, name] : names) EXPECT_EQ(game.nameCaption(cell), name) << cell;
    // A click on a name does not cancel; one on a framed tile does, at no cost.
    EXPECT_FALSE(game.cancelChoice(faraway));
    EXPECT_EQ(game.playState(), ChoosingTarget);
    EXPECT_TRUE(game.cancelChoice(pawn - 11));
    EXPECT_EQ(game.playState(), Ready);
    EXPECT_FALSE(game.nameCaption(faraway));
    EXPECT_TRUE(game.pictureShown(faraway));
    EXPECT_TRUE(game.history().empty());
    EXPECT_EQ(game.board()[pawn].abilityUsed, 0);
}

TEST_F(AbilityGame, GiveUpEndsAPendingChoice)
{
    ASSERT_EQ(pickResult(game.pick(place(5, 5, 2))), PickResult::Picked);
    game.giveUp();
    EXPECT_EQ(game.playState(), Ready);
    EXPECT_FALSE(game.targetChoice());
    EXPECT_TRUE(game.canDeal());
}

} // namespace
} // namespace tiles
