// What becomes of a colour-tile game kept from the last run.
#include "keptgame.h"

#include "displaytext.h"

namespace tiles {

KeptGameStep keptGameStep(const KeptGameFacts& facts)
{
    using Check = TileGame::SavedCheck;
    // While a board is being drawn the kept game waits: from here on the file follows the game.
    if (!facts.fileFound || !facts.canDeal)
        return {KeptGameStep::Follow, {}};
    if (facts.check == Check::TooLarge)
        return {KeptGameStep::KeepForLater, savedGameTooLarge()};
    if (facts.check == Check::Damaged)
        return {KeptGameStep::Discard, savedGameDiscarded()};
    if (!facts.yes)
        return {KeptGameStep::Ask, savedGameOffer()};
    if (!*facts.yes)
        return {KeptGameStep::Discard, {}};
    if (!facts.continued)
        return {KeptGameStep::Continue, {}};
    // Never half restored: a game that did not come back whole is gone.
    return *facts.continued ? KeptGameStep{KeptGameStep::Follow, {}} : KeptGameStep{KeptGameStep::Discard, savedGameDiscarded()};
}

} // namespace tiles
