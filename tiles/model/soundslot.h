// The game's 19 sound slots and the settings key each is read from.
#pragma once

#include <string>

namespace tiles {

// Slots 0..6: a piece of type 1..7 picked for its ability; 7..13: that ability carried
// out; then the removal, a column's fall, a close-up step, a cleared and a stuck board.
enum SoundSlot : int {
    SoundPicked = 0,
    SoundUsed = 7,
    SoundRemove = 14,
    SoundFall = 15,
    SoundCloseUp = 16,
    SoundCleared = 17,
    SoundStuck = 18,
    SoundSlotCount = 19,
};

inline int pickedSound(int pieceType) { return SoundPicked + pieceType - 1; }
inline int usedSound(int pieceType) { return SoundUsed + pieceType - 1; }

// The key of section "Sound": "Snd_11".."Snd_17", "Snd_21".."Snd_27", "Snd_3".."Snd_7".
inline std::string soundKey(int slot)
{
    if (slot < SoundUsed)
        return "Snd_1" + std::to_string(slot - SoundPicked + 1);
    if (slot < SoundRemove)
        return "Snd_2" + std::to_string(slot - SoundUsed + 1);
    return "Snd_" + std::to_string(slot - SoundRemove + 3);
}

} // namespace tiles
