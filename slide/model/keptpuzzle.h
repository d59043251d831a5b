// What becomes of a puzzle kept from the last run: whether its picture is still the one it was
// played on, whether it is offered, and what follows the answer and the end of its continue.
#pragma once

#include "puzzlegame.h"

#include <cstdint>
#include <optional>
#include <string>

namespace slide {

// The kept game's picture file as it is found now.
struct PictureOnDisk {
    bool regularFile = false;
    std::int64_t bytes = 0;
    std::int64_t modified = 0;   // milliseconds since the epoch
    std::string hash;            // the content's hash as PictureIdentity keeps it; empty when unread
};

// The picture file is still the one the game was played on: the same content where the game
// kept its hash, else the same size and time.
bool samePicture(const PictureIdentity& kept, const PictureOnDisk& now);

// How the picture of a continue came out, as the open tells it.
enum class PictureDecode {
    Shown,     // decoded and shown
    Content,   // refused for what the file holds (no picture, cut off, a folder)
    Cost,      // it would take more work to decode than a picture is given
    Machine,   // this machine could not decode it now (no decoding helper could run)
};

// How a continue ended.
struct ContinueEnd {
    bool continued = false;   // the picture is in and the game goes on as it was left
    PictureDecode picture = PictureDecode::Shown;
};

enum class OfferAnswer { Yes, No };

// What the window learnt of the kept game so far; later facts are given as they come.
struct KeptPuzzleFacts {
    bool fileFound = false;    // a kept file is there, readable or not
    bool read = false;         // its text reads back as a game in progress
    bool samePicture = false;  // see samePicture()
    std::optional<OfferAnswer> answer;
    std::optional<ContinueEnd> end;
};

// What the window does next.
struct KeptPuzzleStep {
    enum Action {
        Follow,         // nothing is kept: the file follows the game on screen from now on
        Ask,            // asks the text (Yes / No) and comes back with the answer
        Discard,        // the file is removed, then follows the game; the text, if any, is said
        Continue,       // opens the picture at the kept game's side and continues it; meanwhile
                        // the file is left alone, so a close keeps it and a new game replaces it
        KeepForLater,   // the file stays for a later start; the text is said
        Resumed,        // the game is back: the file follows it from now on, written at once
    };
    Action action = Follow;
    std::string text;
    bool operator==(const KeptPuzzleStep&) const = default;
};

// A game that cannot go on is not offered; a game whose picture could not be decoded now, not
// for its content, stays for a later start; any other that does not come back whole is gone.
KeptPuzzleStep keptPuzzleStep(const KeptPuzzleFacts& facts);

}  // namespace slide
