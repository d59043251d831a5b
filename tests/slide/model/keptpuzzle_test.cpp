// A puzzle kept from the last run: its picture known again, the offer, and what follows the
// answer and each end of the continue.
#include "keptpuzzle.h"
#include "puzzlegame.h"
#include "puzzletext.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using slide::ContinueEnd;
using slide::KeptPuzzleFacts;
using slide::KeptPuzzleStep;
using slide::OfferAnswer;
using slide::PictureDecode;
using slide::PictureOnDisk;

// Checks what becomes of a game kept from an earlier run. One table compares the picture's
// recorded identity with the file on disk through samePicture, and a second feeds collected facts
// to keptPuzzleStep, which answers with an action and a text for the window. The fact builders
// stand on one another: an end implies an accepted offer, and an accepted offer implies a readable
// file over the same picture. The last test goes through PuzzleGame itself, from saved text to a
// continued board.
const std::string kHash(64, 'a');
const std::string kOtherHash(64, 'b');

// `now` lists, in order, whether a regular file is there, then its size, time and content hash.
struct SameCase {
    const char* what;
    std::string keptHash;
    PictureOnDisk now;
    bool same;
};

class SamePicture : public ::testing::TestWithParam<SameCase> {};

TEST_P(SamePicture, ByContentWhereKeptElseBySizeAndTime) {
    const SameCase& c = GetParam();
    // Size 1000 and time 5000 are fixed here, so a row is read against them: 1001 is another size
    // and 9000 a new time.
    const slide::PictureIdentity kept{"/p/photo.bmp", 1000, 5000, c.keptHash};
    EXPECT_EQ(slide::samePicture(kept, c.now), c.same) << c.what;
}

// With a hash kept, the time does not decide: 9000 against 5000 is still the same picture, while
// an equal size and time with another hash is not. In the rows kept before the hash, size and time
// must both agree and the present hash is not consulted, so even kOtherHash passes there.
INSTANTIATE_TEST_SUITE_P(
    Table, SamePicture,
    ::testing::Values(SameCase{"untouched", kHash, {true, 1000, 5000, kHash}, true},
                      SameCase{"only touched: a new time, the same bytes", kHash, {true, 1000, 9000, kHash}, true},
                      SameCase{"rewritten to the same size and time", kHash, {true, 1000, 5000, kOtherHash}, false},
                      SameCase{"too large to read now", kHash, {true, 1000, 5000, ""}, false},
                      SameCase{"another size", kHash, {true, 1001, 5000, kHash}, false},
                      SameCase{"gone, or a folder or a pipe now", kHash, {false, 1000, 5000, kHash}, false},
                      SameCase{"kept before the hash: same size and time", "", {true, 1000, 5000, kOtherHash}, true},
                      SameCase{"kept before the hash: another time", "", {true, 1000, 5001, ""}, false},
                      SameCase{"kept before the hash: another size", "", {true, 999, 5000, ""}, false},
                      SameCase{"kept before the hash: no regular file", "", {false, 1000, 5000, ""}, false}));

// The facts of a kept game whose file reads back over the same picture.
KeptPuzzleFacts offered() {
    // The answer and the end stay at their defaults, which is what makes the expected step Ask
    // instead of Continue or Resumed.
    KeptPuzzleFacts f;
    f.fileFound = true;
    f.read = true;
    f.samePicture = true;
    return f;
}

KeptPuzzleFacts answered(OfferAnswer answer) {
    KeptPuzzleFacts f = offered();
    f.answer = answer;
    return f;
}

// Starts from a Yes, because a continue can only end after the offer was accepted.
KeptPuzzleFacts ended(bool continued, PictureDecode picture) {
    KeptPuzzleFacts f = answered(OfferAnswer::Yes);
    f.end = ContinueEnd{continued, picture};
    return f;
}

KeptPuzzleFacts found(bool read, bool samePicture) {
    KeptPuzzleFacts f;
    f.fileFound = true;
    f.read = read;
    f.samePicture = samePicture;
    return f;
}

struct StepCase {
    const char* what;
    KeptPuzzleFacts facts;
    KeptPuzzleStep step;
};

class KeptStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(KeptStep, TellsTheWindowWhatToDo) {
    EXPECT_EQ(slide::keptPuzzleStep(GetParam().facts), GetParam().step) << GetParam().what;
}

// Where the continue did not succeed, the cause decides whether the kept game survives: Shown and
// Content discard it, while Cost and Machine keep it for a later run. Where it did succeed, the
// decode result no longer matters, so Machine still gives Resumed.
INSTANTIATE_TEST_SUITE_P(
    Table, KeptStep,
    ::testing::Values(
        StepCase{"nothing kept", KeptPuzzleFacts{}, {KeptPuzzleStep::Follow, ""}},
        StepCase{"damaged, or of another format", found(false, false),
                 {KeptPuzzleStep::Discard, slide::savedPuzzleDiscarded()}},
        StepCase{"its picture changed or vanished", found(true, false),
                 {KeptPuzzleStep::Discard, slide::savedPuzzlePictureChanged()}},
        StepCase{"over the same picture: offered", offered(), {KeptPuzzleStep::Ask, slide::savedPuzzleOffer()}},
        StepCase{"declined: gone without a word", answered(OfferAnswer::No), {KeptPuzzleStep::Discard, ""}},
        StepCase{"accepted: continued", answered(OfferAnswer::Yes), {KeptPuzzleStep::Continue, ""}},
        StepCase{"back as it was", ended(true, PictureDecode::Shown), {KeptPuzzleStep::Resumed, ""}},
        // The picture was open already, from the start's own open: this decode's failure does
        // not keep the game from going on over it.
        StepCase{"back over the picture open before", ended(true, PictureDecode::Machine),
                 {KeptPuzzleStep::Resumed, ""}},
        StepCase{"the picture is in but the game cannot go on over it", ended(false, PictureDecode::Shown),
                 {KeptPuzzleStep::Discard, slide::savedPuzzleDiscarded()}},
        StepCase{"the picture refused for its content", ended(false, PictureDecode::Content),
                 {KeptPuzzleStep::Discard, slide::savedPuzzleDiscarded()}},
        StepCase{"the picture too costly now", ended(false, PictureDecode::Cost),
                 {KeptPuzzleStep::KeepForLater, slide::savedPuzzleKeptForLater()}},
        StepCase{"no decoder could run", ended(false, PictureDecode::Machine),
                 {KeptPuzzleStep::KeepForLater, slide::savedPuzzleKeptForLater()}}));

// A game the window could not check is never offered, whatever else it was told.
TEST(KeptStep, NoQuestionForAGameThatCannotGoOn) {
    KeptPuzzleFacts unread = found(false, true);
    // The Yes is set on purpose. If the answer were looked at before the read and picture checks,
    // this would come out as Continue.
    unread.answer = OfferAnswer::Yes;
    EXPECT_EQ(slide::keptPuzzleStep(unread).action, KeptPuzzleStep::Discard);
    KeptPuzzleFacts changed = found(true, false);
    changed.answer = OfferAnswer::Yes;
    EXPECT_EQ(slide::keptPuzzleStep(changed).text, slide::savedPuzzlePictureChanged());
    KeptPuzzleFacts none;
    // Both later facts claim success while fileFound stays unset, so the absence of a file has to
    // be decided first.
    none.read = none.samePicture = true;
    EXPECT_EQ(slide::keptPuzzleStep(none).action, KeptPuzzleStep::Follow);
}

// The game goes on only over the picture it was played on, and not over another open since.
TEST(KeptPuzzle, GoesOnOnlyOverItsOwnPicture) {
    slide::PuzzleGame game(5);
    game.openPicture("/p/photo.bmp", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
    std::mt19937 rng(11);
    game.startGame(rng);
    const auto saved = slide::PuzzleGame::readSaved(game.savedText({"/p/photo.bmp", 1000, 5000, kHash}));
    ASSERT_TRUE(saved.has_value());

    slide::PuzzleGame other(5);
    other.openPicture("/p/other.bmp", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
    // Side and picture dimensions equal those of the saved game, so only the path can be the
    // reason for refusing.
    EXPECT_FALSE(other.continueSaved(*saved));
    EXPECT_FALSE(other.running());
    EXPECT_EQ(other.board().moveCount(), 0);

    // The same object is used again: the refusal must leave nothing behind that stops a later
    // continue over the right picture.
    other.openPicture("/p/photo.bmp", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
    EXPECT_TRUE(other.continueSaved(*saved));
    EXPECT_EQ(other.board().pieces(), saved->board.pieces());
}

}  // namespace
