// The puzzle's settings read back with their fallbacks, the files they name, and what the
// numbered menu items stand for.
#include "menuchoice.h"
#include "puzzlegame.h"
#include "puzzleresources.h"
#include "puzzlesettings.h"
#include "puzzletext.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

using slide::PuzzleSettings;
using slide::SettingKey;

// A per-user file holding `stored`: a key it lacks reads as the key's fallback.
PuzzleSettings readFrom(const std::map<std::string, std::string>& stored) {
    // The lambda stands in for the settings file: readSettings asks it for one key at a time, and
    // every fallback or range check seen in the tests below happens on the text it returns.
    return slide::readSettings([&](const SettingKey& key) {
        const auto at = stored.find(key.name);
        // Only an absent key gets the fallback. A key stored with an empty value comes back as
        // empty text, so the case "keys present but empty" reaches the number reading itself and
        // still has to end at 4 and 100.
        return at == stored.end() ? key.fallback : at->second;
    });
}

// The keys are the stored file's own names: another name or fallback would lose what an
// earlier run kept.
TEST(PuzzleSettings, EveryKeyIsAskedOnceWithItsFallback) {
    // The map holds one entry per name, so a key asked twice would simply overwrite itself here.
    // That is why the calls are counted separately.
    std::map<std::string, std::string> asked;
    int reads = 0;
    slide::readSettings([&](const SettingKey& key) {
        ++reads;
        asked[key.name] = key.fallback;
        return key.fallback;
    });
    // The whole map is compared, so a renamed key, an added one or a changed fallback fails here,
    // not just a missing one.
    EXPECT_EQ(asked, (std::map<std::string, std::string>{{"Mod_int", "4"},
                                                         {"VS_Value", "100"},
                                                         {"FName_15", ""},
                                                         {"Snd2_0", ""},
                                                         {"Snd2_1", ""},
                                                         {"Snd2_2", ""},
                                                         {"Snd2_3", ""},
                                                         {"Snd2_4", ""}}));
    // Eight names above and eight calls in total leave no room for a key asked twice.
    EXPECT_EQ(reads, 8);
    // The functions that give a single key must agree with what readSettings asks for, in name and
    // in fallback. The last line also ties CompleteSound to the suffix 4.
    EXPECT_EQ(slide::sideSetting(), (SettingKey{"Mod_int", "4"}));
    EXPECT_EQ(slide::pictureSetting(), (SettingKey{"FName_15", ""}));
    EXPECT_EQ(slide::zoomSetting(), (SettingKey{"VS_Value", "100"}));
    EXPECT_EQ(slide::soundSetting(slide::CompleteSound), (SettingKey{"Snd2_4", ""}));
}

// One stored file and the numbers it must yield. The expected picture and sounds are not listed,
// because the test takes them straight from the stored map.
struct SettingsCase {
    const char* what;
    std::map<std::string, std::string> stored;
    int side;
    int zoom;
};

class StoredSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(StoredSettings, ReadBackWithinTheirRanges) {
    const SettingsCase& c = GetParam();
    const PuzzleSettings s = readFrom(c.stored);
    EXPECT_EQ(s.side, c.side) << c.what;
    EXPECT_EQ(s.zoom, c.zoom) << c.what;
    // The picture and the sounds are taken as they stand: whether they are there is the lookup's.
    const auto text = [&](const std::string& key) {
        // A key missing from the map counts as empty text, which is the fallback of the picture
        // and sound keys, so one comparison covers both stored and absent values.
        const auto at = c.stored.find(key);
        return at == c.stored.end() ? std::string() : at->second;
    };
    EXPECT_EQ(s.picture, text("FName_15")) << c.what;
    // The slot number is both the index into sounds and the suffix of the key: slot 2 has to hold
    // what Snd2_2 stored.
    for (int slot = 0; slot <= 4; ++slot)
        EXPECT_EQ(s.sounds[static_cast<std::size_t>(slot)], text("Snd2_" + std::to_string(slot))) << c.what << slot;
}

// A side outside 4 to 7 is not moved to the nearest end: 8 gives 4, not 7. Numbers are read from
// the front, past leading blanks and up to the first character that does not belong, so " 5x"
// gives 5, while "x90" has no number at its start and gives the fallback 100. The zoom has no
// range check at this stage, so -5 stays -5.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredSettings,
    ::testing::Values(SettingsCase{"an empty file", {}, 4, 100},
                      SettingsCase{"every key",
                                   {{"Mod_int", "6"},
                                    {"VS_Value", "70"},
                                    {"FName_15", "/home/p/写真 1.png"},
                                    {"Snd2_1", "/s/start.wav"},
                                    {"Snd2_2", "four.wav"},
                                    {"Snd2_4", "C:\\done.wav"}},
                                   6,
                                   70},
                      SettingsCase{"the largest side", {{"Mod_int", "7"}}, 7, 100},
                      SettingsCase{"a side too large", {{"Mod_int", "8"}}, 4, 100},
                      SettingsCase{"a side too small", {{"Mod_int", "3"}}, 4, 100},
                      SettingsCase{"a side that is no number", {{"Mod_int", "abc"}, {"VS_Value", "x90"}}, 4, 100},
                      SettingsCase{"numbers with blanks before and text after",
                                   {{"Mod_int", " 5x"}, {"VS_Value", "\t250%"}},
                                   5,
                                   250},
                      SettingsCase{"keys present but empty",
                                   {{"Mod_int", ""}, {"VS_Value", ""}, {"FName_15", ""}},
                                   4,
                                   100},
                      SettingsCase{"a zoom out of any bounds is settled over the picture later",
                                   {{"VS_Value", "-5"}},
                                   4,
                                   -5}));

TEST(PuzzleSettings, AStoredSideReadsBackAsItself) {
    // These are all the sides that are accepted. One step further either way, 3 or 8, would read
    // back as 4 and break the round trip.
    for (int side = 4; side <= 7; ++side) {
        EXPECT_EQ(readFrom({{"Mod_int", slide::storedSide(side)}}).side, side);
        EXPECT_EQ(slide::storedSide(side), std::to_string(side));
    }
}

// ---------------------------------------------------------------- the files they name

// A program in /prog/ whose files on disk are `onDisk` (folders end in "/").
slide::FileLookup filesOf(const std::set<std::string>& onDisk) {
    // Both lambdas capture the set by value. The callers pass temporaries, which may be gone
    // before the lookup is used, so a captured reference would dangle.
    slide::FileLookup files;
    // A folder is also found when asked for without its closing slash: "/pics/folder" matches the
    // entry "/pics/folder/".
    files.exists = [onDisk](const std::string& p) { return onDisk.count(p) != 0 || onDisk.count(p + "/") != 0; };
    // Only an entry with a closing slash is a folder. With "/prog/theme" on disk, the question
    // becomes "/prog/theme/", which is not in the set. The path must not be empty, since back()
    // needs a last character.
    files.isFolder = [onDisk](const std::string& p) {
        return onDisk.count(p.back() == '/' ? p : p + "/") != 0;
    };
    files.programFolder = "/prog/";
    return files;
}

// Full paths, used both as entries on the disk and as the expected answers, so the folder, the
// file name and the slash between them are all checked.
const std::string kFour = "/prog/theme/puzzle_four_home.wav";
const std::string kThree = "/prog/theme/puzzle_three_left.wav";

struct ThemeCase {
    const char* what;
    std::set<std::string> onDisk;
    int slot;
    std::string sound;
};

class ThemeSound : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeSound, OnlyAMilestoneWithItsFileThere) {
    EXPECT_EQ(slide::themeSound(GetParam().slot, filesOf(GetParam().onDisk)), GetParam().sound) << GetParam().what;
}

// An empty expected sound means the slot gets none. The start case puts a puzzle_start.wav on the
// disk, so its empty answer comes from the slot and not from a missing file; the case with only
// the other file shows that one milestone never borrows the other's sound.
INSTANTIATE_TEST_SUITE_P(
    Table, ThemeSound,
    ::testing::Values(
        ThemeCase{"four at home", {"/prog/theme/", kFour, kThree}, slide::FourHomeSound, kFour},
        ThemeCase{"three left", {"/prog/theme/", kFour, kThree}, slide::LastThreeSound, kThree},
        ThemeCase{"the other milestone's file only", {"/prog/theme/", kThree}, slide::FourHomeSound, ""},
        ThemeCase{"a theme folder without the sounds", {"/prog/theme/"}, slide::LastThreeSound, ""},
        ThemeCase{"no theme folder", {}, slide::FourHomeSound, ""},
        ThemeCase{"the start has none of its own",
                  {"/prog/theme/", kFour, kThree, "/prog/theme/puzzle_start.wav"},
                  slide::StartSound,
                  ""},
        ThemeCase{"nor has the completion", {"/prog/theme/", kFour, kThree}, slide::CompleteSound, ""},
        ThemeCase{"nor the move", {"/prog/theme/", kFour, kThree}, slide::MoveSound, ""}));

struct PictureCase {
    const char* what;
    std::string stored;
    std::string opened;
};

class RememberedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(RememberedPicture, OpenedOnlyWhenSomethingIsStillThere) {
    // The same disk serves every case: one file and one folder, so that a path can be found,
    // missing, or found but not a file.
    const slide::FileLookup files = filesOf({"/pics/a.png", "/pics/folder/"});
    EXPECT_EQ(slide::rememberedPicture(GetParam().stored, files), GetParam().opened) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, RememberedPicture,
                         ::testing::Values(PictureCase{"none remembered", "", ""},
                                           PictureCase{"still there", "/pics/a.png", "/pics/a.png"},
                                           PictureCase{"gone", "/pics/b.png", ""},
                                           // The open refuses it without a word, as it refuses a
                                           // file that is no picture.
                                           PictureCase{"a folder now", "/pics/folder", "/pics/folder"}));

struct DialogCase {
    const char* what;
    std::set<std::string> onDisk;
    std::string stored;
    std::string start;
};

class SoundDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(SoundDialog, OpensAtTheSlotsFileOrAmongTheProgramsSounds) {
    EXPECT_EQ(slide::soundDialogStart(GetParam().stored, filesOf(GetParam().onDisk)), GetParam().start)
        << GetParam().what;
}

// A filled slot is returned as stored even when its file is gone; the theme folder counts only for
// an empty slot. The last case has an entry of the right name that exists without being a folder,
// so a mere check for existence would fail it.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundDialog,
    ::testing::Values(DialogCase{"the slot's file", {"/prog/theme/", "/s/a.wav"}, "/s/a.wav", "/s/a.wav"},
                      DialogCase{"the slot's file, gone since", {"/prog/theme/"}, "/s/gone.wav", "/s/gone.wav"},
                      DialogCase{"an empty slot", {"/prog/theme/"}, "", "/prog/theme/"},
                      DialogCase{"an empty slot, no theme folder", {}, "", ""},
                      DialogCase{"a file named theme is no folder", {"/prog/theme"}, "", ""}));

// ---------------------------------------------------------------- menu items

struct ItemCase {
    // The same number is looked up in two menus, once as a size and once as a sound. An empty
    // optional means that menu has no such choice.
    int item;
    std::optional<int> side;
    std::optional<int> slot;
};

class MenuItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(MenuItems, StandForTheirSideAndSlot) {
    const ItemCase& c = GetParam();
    EXPECT_EQ(slide::sideOfSizeItem(c.item), c.side) << c.item;
    EXPECT_EQ(slide::soundSlotOfItem(c.item), c.slot) << c.item;
    // The check mark goes back to the item the side came from.
    if (c.side) {
        // The way back must undo the way there: item 4 gives side 6, and side 6 must give item 4
        // again.
        EXPECT_EQ(slide::sizeItemOfSide(*c.side), c.item);
    }
}

// Sizes sit on items 2 to 5, each standing for the side two higher, so item 3 is side 5. Sounds
// sit on items 1 to 4. The items at -1 and 6 lie just outside both menus.
INSTANTIATE_TEST_SUITE_P(Table, MenuItems,
                         ::testing::Values(ItemCase{-1, std::nullopt, std::nullopt},
                                           ItemCase{0, std::nullopt, std::nullopt},   // the other game; the move
                                           ItemCase{1, std::nullopt, slide::StartSound},
                                           ItemCase{2, 4, slide::FourHomeSound},
                                           ItemCase{3, 5, slide::LastThreeSound},
                                           ItemCase{4, 6, slide::CompleteSound},
                                           ItemCase{5, 7, std::nullopt},
                                           ItemCase{6, std::nullopt, std::nullopt}));

TEST(MenuItems, ASideNoItemHasIsMarkedNowhere) {
    // The sides 3 and 8 lie right beside the valid range. Subtracting two without a range check
    // would turn them into items 1 and 6, which stand for no size, instead of -1.
    for (int side : {0, 3, 8, -4}) EXPECT_EQ(slide::sizeItemOfSide(side), -1) << side;
}

}  // namespace
