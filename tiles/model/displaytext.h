// Texts of the score and time displays and the clock's count.
#pragma once

#include "dealnumber.h"

#include <cstdint>
#include <cstddef>
#include <string>

namespace tiles {

// Eight characters with leading zeros (after the minus sign); a score beyond eight
// characters shows 99999999 (-9999999 below).
std::string scoreText(int32_t score);
// Five characters with leading zeros; longer numbers unchanged.
std::string timeText(int seconds);
// The clock counts 1 ... 9999 and then starts again at 1.
int nextClockValue(int seconds);

// The caption of the High Score window after a cleared board that is not ranked.
std::string notRankedCaption(int32_t score, int seconds);

// The notice of a stuck board, lines broken by CR.
std::string stuckNotice(int clearRate);
// The notice of an ability whose cost is above the score.
std::string abilityRefusedNotice(int cost);
// What the hint says: a group of so many tiles, a piece's ability, or no move at all.
std::string hintGroupText(std::size_t tiles);
std::string hintAbilityText(const std::string& pieceName);
std::string hintNoMoveText();
// On a stuck board: only undo can help, or nothing can.
std::string hintUndoText();
std::string hintNoWayOutText();
// During a target choice: the framed square to exchange with, or why there is none.
std::string hintTargetText();
std::string hintNoTargetText();
// The pointer's note on the group a double-click would remove.
std::string previewText(std::size_t tiles, int32_t points);
// The start button's note: the deal number and its size, marked when the board was dealt
// again. The day's deal says so in place of the replay mark.
std::string dealNumberTip(const DealNumber& deal, bool replayed, bool daily = false);
// The dialog that deals a board again by its number: what to type, why a text is refused, a
// size this screen cannot show, and the note under the number (the size it deals, then the
// line on that deal's bests).
std::string replayNumberTitle();
std::string replayNumberLabel();
std::string replayNumberProblem();
std::string replaySizeRefused(int sizeMode);
std::string replayNote(int sizeMode, const std::string& bests);

// The question before a running game is given up (in English, as it always was).
std::string giveUpQuestionText();

// A game kept from the last run: the question whether to continue it, and the word said when
// it could not be read and was discarded.
std::string savedGameOffer();
std::string savedGameDiscarded();
// The kept game is whole but of a size this screen cannot show: kept for a wider screen.
std::string savedGameTooLarge();

} // namespace tiles
