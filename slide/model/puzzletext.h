// The sliding puzzle's texts and stored values: the clock, the notices, the dialogs' filters, the
// settings read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace slide {

// Five characters with leading zeros.
std::string timeText(int seconds);
// The clock counts 1 ... 9999 and then starts again at 1.
int nextClockValue(int seconds);

// "Great！( Move: " n " )"; with the game's par known, "Great！( Move: " n " / Par: " par " )".
std::string completionText(int32_t moves, std::optional<int> par = std::nullopt);
// "Index: " k + 1, two line breaks, then whether piece k lies at its home.
std::string indexText(int piece, bool atHome);

// The stored side (Mod_int): 4..7; anything else reads as 4.
int sideFromSetting(const std::string& stored);
// The stored zoom percent (VS_Value): not a number reads as 100.
int zoomFromSetting(const std::string& stored);

// The per-user key of sound slot i: "Snd2_" followed by i.
std::string soundKey(int slot);

// The open dialogs' filters ("desc|patterns|...||"). The picture dialog offers its designed
// entry first, then the formats the loader also knows by content, each pattern in both cases
// as the system's dialogs match them case by case.
std::string pictureFilter();
std::string soundFilter();

// A puzzle kept from the last run: the question whether to continue it, and the word said
// when it was discarded because its picture changed or vanished, or it could not be read.
std::string savedPuzzleOffer();
std::string savedPuzzlePictureChanged();
std::string savedPuzzleDiscarded();
// The kept puzzle's picture is unchanged but could not be decoded now (not for its content).
std::string savedPuzzleKeptForLater();
// An opened picture that takes more work to decode than a picture is given.
std::string pictureTooCostly();
// An opened picture this machine could not decode now (no decoding helper could run).
std::string pictureDecoderUnavailable();

}  // namespace slide
