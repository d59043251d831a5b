// What becomes of a kept colour-tile game: offered, kept for a wider screen, or discarded.
#include "displaytext.h"
#include "keptgame.h"

#include <gtest/gtest.h>

namespace tiles {
namespace {

using Check = TileGame::SavedCheck;

// One set of facts and the whole step expected for it: the action together with the text to show,
// which is empty when the player is told nothing.
struct KeptCase {
    const char* name;
    KeptGameFacts facts;
    KeptGameStep step;
};

// An empty yes stands for a question not yet answered, an empty continued for a continuation with
// no outcome yet. The defaults thus describe the moment a kept game is first looked at.
KeptGameFacts facts(bool found, Check check, std::optional<bool> yes = {}, std::optional<bool> continued = {},
                    bool canDeal = true)
{
    // canDeal comes last in the parameters but second in the struct, so the order here must follow
    // KeptGameFacts.
    return {found, canDeal, check, yes, continued};
}

class KeptGame : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptGame, NextStep)
{
    EXPECT_EQ(keptGameStep(GetParam().facts), GetParam().step);
}

// The rows for a whole game follow its course: Ask, then Discard or Continue, then Follow or
// Discard by the outcome.
INSTANTIATE_TEST_SUITE_P(
    Steps, KeptGame,
    ::testing::Values(
        KeptCase{"NothingKept", facts(false, Check::Damaged), {KeptGameStep::Follow, ""}},
        KeptCase{"WhileABoardIsDrawn", facts(true, Check::Continues, {}, {}, false), {KeptGameStep::Follow, ""}},
        KeptCase{"DamagedIsNeverOffered", facts(true, Check::Damaged), {KeptGameStep::Discard, savedGameDiscarded()}},
        KeptCase{"TooLargeWaitsForAWiderScreen", facts(true, Check::TooLarge),
                 {KeptGameStep::KeepForLater, savedGameTooLarge()}},
        KeptCase{"WholeIsOffered", facts(true, Check::Continues), {KeptGameStep::Ask, savedGameOffer()}},
        KeptCase{"NoDiscardsInSilence", facts(true, Check::Continues, false), {KeptGameStep::Discard, ""}},
        KeptCase{"YesContinues", facts(true, Check::Continues, true), {KeptGameStep::Continue, ""}},
        KeptCase{"BackWholeIsFollowed", facts(true, Check::Continues, true, true), {KeptGameStep::Follow, ""}},
        KeptCase{"NotBackIsDiscardedWithAWord", facts(true, Check::Continues, true, false),
                 {KeptGameStep::Discard, savedGameDiscarded()}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tiles
