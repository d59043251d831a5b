// The rule of a puzzle kept from the last run.
#include "keptpuzzle.h"

#include "puzzletext.h"

namespace slide {

bool samePicture(const PictureIdentity& kept, const PictureOnDisk& now) {
    if (!now.regularFile || now.bytes != kept.bytes) return false;
    // A file saved before the hash was kept knows its picture by size and time only.
    if (!kept.hash.empty()) return now.hash == kept.hash;
    return now.modified == kept.modified;
}

KeptPuzzleStep keptPuzzleStep(const KeptPuzzleFacts& facts) {
    using Step = KeptPuzzleStep;
    if (!facts.fileFound) return {Step::Follow, {}};
    if (!facts.read) return {Step::Discard, savedPuzzleDiscarded()};
    if (!facts.samePicture) return {Step::Discard, savedPuzzlePictureChanged()};
    if (!facts.answer) return {Step::Ask, savedPuzzleOffer()};
    if (*facts.answer == OfferAnswer::No) return {Step::Discard, {}};
    if (!facts.end) return {Step::Continue, {}};
    if (facts.end->continued) return {Step::Resumed, {}};
    // Not for its content: the same picture may well decode at a later start.
    if (facts.end->picture == PictureDecode::Cost || facts.end->picture == PictureDecode::Machine)
        return {Step::KeepForLater, savedPuzzleKeptForLater()};
    // Never half restored: a game that cannot go on as it was is gone, with one word why.
    return {Step::Discard, savedPuzzleDiscarded()};
}

}  // namespace slide
