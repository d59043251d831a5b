// What becomes of a colour-tile game kept from the last run: whether it is offered, and what
// follows the answer and its continue.
#pragma once

#include "tilegame.h"

#include <optional>
#include <string>

namespace tiles {

// What the window learnt of the kept game so far; later facts are given as they come.
struct KeptGameFacts {
    bool fileFound = false;   // a kept file is there, readable or not
    bool canDeal = true;      // the game takes a new board now
    // The kept game as the game sees it (TileGame::checkSaved); a file that cannot be read is
    // damaged.
    TileGame::SavedCheck check = TileGame::SavedCheck::Damaged;
    std::optional<bool> yes;         // the player's answer to the offer
    std::optional<bool> continued;   // the game on screen is the kept one
};

// What the window does next.
struct KeptGameStep {
    enum Action {
        Follow,         // nothing (more) to do: the file follows the game on screen from now on
        Ask,            // asks the text (Yes / No, warning-free) and comes back with the answer
        Continue,       // takes the kept game as the game on screen and comes back with whether it did
        Discard,        // the file is removed, then follows the game; the text, if any, is said
        KeepForLater,   // the file stays for a later start until a new deal replaces it; the text is said
    };
    Action action = Follow;
    std::string text;
    bool operator==(const KeptGameStep&) const = default;
};

// A damaged game is not offered but discarded with a word; a whole one this screen cannot show
// is kept for a wider one with a word; a whole one is offered, and No discards it in silence.
KeptGameStep keptGameStep(const KeptGameFacts& facts);

} // namespace tiles
