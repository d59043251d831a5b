// Palettes: built-in sets, loading from the settings, col, the switch and the tile caption.
#include "boardtext.h"
#include "colorpalette.h"
#include "tilecaption.h"
#include "tileboard.h"

#include <gtest/gtest.h>

#include <optional>

namespace tiles {
namespace {

using test::parseBoard;

// Nine "name;number" entries in palette order, red in the lowest byte: 255 is red and 16711680, or
// 0xFF0000, is blue. The numbers equal those of the vivid set, so only the names show whether a
// palette came from here or from the built-in one.
const std::vector<std::string> completeValues = {
    "Rot;255", "Blau;16711680", "Weiss;16777215", "Grau;12632256", "Orange;33023",
    "Gelb;65535", "Gruen;65280", "Hellblau;16776960", "Lila;16711935",
};

// Loads through the same callback the program would supply. The callback indexes values directly,
// so the vector needs an entry for each index C_Select asks for.
ColorPalette load(const std::vector<std::string>& values, bool vivid)
{
    ColorPalette palette;
    C_Select(palette, vivid, [&](int i) { return values[static_cast<size_t>(i)]; });
    return palette;
}

TEST(BuiltInPalettes, NamesAndValues)
{
    const ColorPalette vivid = ColorPalette::vivid();
    const ColorPalette pale = ColorPalette::pale();
    const char* names[] = {"赤色", "青色", "白色", "灰色", "橙色", "黄色", "黄緑色", "水色", "紫色"};
    // Index by index, these lists must stay in step with the names above, because tiles are
    // recoloured from one set to the other by position.
    const int32_t vividValues[] = {255, 0xFF0000, 0xFFFFFF, 12632256, 33023, 0x00FFFF, 65280, 0xFFFF00, 0xFF00FF};
    const int32_t paleValues[] = {8421631, 0xFF8080, 0xFFFFFF, 12632256, 8438015, 0x80FFFF, 8454016, 0xFFFF80, 0xFF80FF};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(vivid.name(i), names[i]);
        EXPECT_EQ(pale.name(i), names[i]);
        EXPECT_EQ(vivid.color(i), vividValues[i]) << i;
        EXPECT_EQ(pale.color(i), paleValues[i]) << i;
    }
    EXPECT_EQ(ColorPalette::builtIn(true), vivid);
    EXPECT_EQ(ColorPalette::builtIn(false), pale);
}

// An unloaded palette answers -1, which no 24-bit colour can equal, so it matches no tile. Empty
// strings do not parse, yet the load still counts because the built-in set steps in.
TEST(ColorPalette, NotLoadedUntilFirstLoad)
{
    ColorPalette palette;
    EXPECT_FALSE(palette.loaded());
    EXPECT_EQ(palette.color(0), -1);
    C_Select(palette, false, [](int) { return std::string(); });
    EXPECT_TRUE(palette.loaded());
}

// col answers 0 both for entry 0 and for a colour it doesn't know; find is the call that tells the
// two apart.
TEST(ColorPalette, ColGivesLowestIndexOrZero)
{
    const ColorPalette pale = ColorPalette::pale();
    EXPECT_EQ(pale.col(0xFFFFFF), 2);
    EXPECT_EQ(pale.col(0xFF80FF), 8);
    EXPECT_EQ(pale.col(0x123456), 0);
    EXPECT_FALSE(pale.find(0x123456).has_value());
    // White and grey are the same in both built-in sets.
    std::vector<std::string> values = completeValues;
    // Entry 6 now repeats the 255 of entry 0. The text still parses, so the doubled palette is
    // kept and not replaced by the built-in one.
    values[6] = "Doppelt;255";
    EXPECT_EQ(load(values, false).col(255), 0);
}

struct EntryCase {
    const char* name;
    std::string value;
    // Empty when the text must be rejected, which differs from a valid entry whose colour is 0.
    std::optional<PaletteEntry> expected;
};

class PaletteEntryTable : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PaletteEntryTable, Parses)
{
    EXPECT_EQ(parsePaletteEntry(GetParam().value), GetParam().expected);
}

// The name ends at the first semicolon, and the rest is read as a number up to the first character
// that doesn't fit: "255abc" gives 255, while "b;255" starts with no digit and gives 0. Spaces are
// dropped even between digits, so "1 2 8" is 128. Halves go to the even neighbour: 12.5 becomes 12
// and 13.5 becomes 14. Unreadable numbers become 0, but numbers outside 0 to 16777215 (0xFFFFFF)
// reject the entry.
INSTANTIATE_TEST_SUITE_P(
    Values, PaletteEntryTable,
    ::testing::Values(EntryCase{"Plain", "name;32768", PaletteEntry{"name", 32768}},
                      EntryCase{"NameKeepsSpaces", " dark green ;32768", PaletteEntry{" dark green ", 32768}},
                      EntryCase{"LeadingSpacesSkipped", "x; 255", PaletteEntry{"x", 255}},
                      EntryCase{"SpacesInsideSkipped", "x;1 2 8", PaletteEntry{"x", 128}},
                      EntryCase{"TrailingTextIgnored", "x;255abc", PaletteEntry{"x", 255}},
                      EntryCase{"NotANumberIsZero", "x;abc", PaletteEntry{"x", 0}},
                      EntryCase{"NothingAfterSemicolonIsZero", "x;", PaletteEntry{"x", 0}},
                      EntryCase{"SecondSemicolonIsText", "a;b;255", PaletteEntry{"a", 0}},
                      EntryCase{"FractionRoundsUp", "x;12.6", PaletteEntry{"x", 13}},
                      EntryCase{"HalfRoundsToEvenDown", "x;12.5", PaletteEntry{"x", 12}},
                      EntryCase{"HalfRoundsToEvenUp", "x;13.5", PaletteEntry{"x", 14}},
                      EntryCase{"Exponent", "x;1e3", PaletteEntry{"x", 1000}},
                      EntryCase{"LargestColour", "x;16777215", PaletteEntry{"x", 16777215}},
                      EntryCase{"EmptyName", ";0", PaletteEntry{"", 0}},
                      EntryCase{"Negative", "x;-5", std::nullopt},
                      EntryCase{"Beyond24Bits", "x;16777216", std::nullopt},
                      EntryCase{"Beyond32Bits", "x;99999999999", std::nullopt},
                      EntryCase{"Huge", "x;1e400", std::nullopt},
                      EntryCase{"NoSemicolon", "red 255", std::nullopt},
                      EntryCase{"Empty", "", std::nullopt}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(C_Select, CompletePaletteFromTheSettings)
{
    const ColorPalette palette = load(completeValues, true);
    EXPECT_EQ(palette.entry(0), (PaletteEntry{"Rot", 255}));
    EXPECT_EQ(palette.entry(8), (PaletteEntry{"Lila", 16711935}));
}

struct IncompleteCase {
    const char* name;
    // Counted from 0, so the fifth entry is 4.
    int badEntry;
    std::string badValue;
};

class IncompletePalette : public ::testing::TestWithParam<IncompleteCase> {};

// One bad entry discards the eight good ones too, so a palette never mixes settings with built-in
// colours once loading is done. The vivid flag only decides which built-in set takes over.
TEST_P(IncompletePalette, BuiltInReplacesAllNine)
{
    std::vector<std::string> values = completeValues;
    values[static_cast<size_t>(GetParam().badEntry)] = GetParam().badValue;
    EXPECT_EQ(load(values, true), ColorPalette::vivid());
    EXPECT_EQ(load(values, false), ColorPalette::pale());
}

INSTANTIATE_TEST_SUITE_P(Entries, IncompletePalette,
                         ::testing::Values(IncompleteCase{"FifthWithoutSemicolon", 4, "Orange 33023"},
                                           IncompleteCase{"FirstEmpty", 0, ""},
                                           IncompleteCase{"LastNegative", 8, "Lila;-5"},
                                           IncompleteCase{"Beyond32Bits", 3, "Grau;99999999999"},
                                           IncompleteCase{"Beyond24Bits", 2, "Weiss;16777216"}),
                         [](const ::testing::TestParamInfo<IncompleteCase>& info) {
                             return std::string(info.param.name);
                         });

// Entry 2 has no semicolon, which settles the outcome, so entries 3 to 8 are not asked for.
TEST(C_Select, StopsReadingAtTheFirstIncompleteEntry)
{
    std::vector<int> asked;
    ColorPalette palette;
    C_Select(palette, false, [&](int i) {
        asked.push_back(i);
        return i == 2 ? std::string("kaputt") : completeValues[static_cast<size_t>(i)];
    });
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
}

TEST(C_Select, EntriesReadSoFarAreInPlaceWhileLoading)
{
    // Window events run between entries; they must see the new entries already read and
    // the old ones still in place.
    ColorPalette palette = ColorPalette::pale();
    // The callback looks into the very palette being loaded. This holds only while C_Select stores
    // each entry before asking for the next; collecting all nine first and assigning them at the
    // end would fail here.
    C_Select(palette, true, [&](int i) {
        // At index 0 nothing has been read yet, so there is no earlier entry to compare.
        if (i > 0) {
            EXPECT_EQ(palette.entry(i - 1), *parsePaletteEntry(completeValues[static_cast<size_t>(i - 1)]));
            EXPECT_EQ(palette.entry(i), ColorPalette::pale().entry(i));
        }
        return completeValues[static_cast<size_t>(i)];
    });
}

TEST(RemapColours, SwitchMapsIndexByIndexAndKeepsForeignColours)
{
    const ColorPalette pale = ColorPalette::pale();
    const ColorPalette vivid = ColorPalette::vivid();
    TileBoard board = parseBoard({"RB", "PW"}, pale);
    board.cell(1).occupied = false; // hidden cells are recoloured too
    // This colour is in neither set. Since col would answer 0 for it, a remap relying on col alone
    // would turn the tile into the new entry 0.
    board.cell(2).color = 0x123456;
    remapColours(board, pale, vivid);
    EXPECT_EQ(board.cell(0).color, vivid.color(0));
    EXPECT_EQ(board.cell(1).color, vivid.color(1));
    EXPECT_EQ(board.cell(2).color, 0x123456);
    EXPECT_EQ(board.cell(3).color, vivid.color(2));
}

// Entries 1 and 5 of the old palette are both blue. Mapping through entry 1 keeps the tile at
// 0xFF0000; mapping through entry 5 would make it 0x00FFFF, which is yellow.
TEST(RemapColours, DoubledOldColourMapsToLowerIndex)
{
    std::vector<std::string> values = completeValues;
    values[5] = "AuchBlau;16711680"; // entry 5 repeats entry 1
    const ColorPalette oldPalette = load(values, false);
    const ColorPalette vivid = ColorPalette::vivid();
    TileBoard board(1);
    board.cell(0).color = 16711680;
    remapColours(board, oldPalette, vivid);
    EXPECT_EQ(board.cell(0).color, vivid.color(1));
    EXPECT_EQ(oldPalette.col(16711680), 1);
}

TEST(SwitchPalette, WithoutSettingsTurnsPaleIntoVividAndBack)
{
    const auto noSettings = [](int) { return std::string(); };
    // Its colours are all still -1 and would match no tile, so the set for the current flag has to
    // be loaded before the first switch can recolour the board.
    ColorPalette palette; // nothing loaded yet
    TileBoard board = parseBoard({"RBW", "GOY", "LCP"}, ColorPalette::pale());
    bool vivid = false;
    switchPalette(board, palette, vivid, noSettings);
    EXPECT_TRUE(vivid);
    EXPECT_EQ(palette, ColorPalette::vivid());
    EXPECT_EQ(board, parseBoard({"RBW", "GOY", "LCP"}, ColorPalette::vivid()));
    switchPalette(board, palette, vivid, noSettings);
    EXPECT_FALSE(vivid);
    EXPECT_EQ(board, parseBoard({"RBW", "GOY", "LCP"}, ColorPalette::pale()));
}

// The flag still flips and the palette for its new value is loaded, while the board without cells
// stays as it is.
TEST(SwitchPalette, BeforeTheFirstDealOnlyLoads)
{
    ColorPalette palette;
    TileBoard board;
    bool vivid = true;
    switchPalette(board, palette, vivid, [](int) { return std::string(); });
    EXPECT_FALSE(vivid);
    EXPECT_EQ(palette, ColorPalette::pale());
    EXPECT_EQ(board.size(), 0);
}

TEST(C_col, NamesPieceAndColour)
{
    const std::vector<std::string> pieceNames = {"王", "歩", "金", "飛車", "角行", "桂", "香"};
    const ColorPalette pale = ColorPalette::pale();
    TileBoard board(2);
    // Piece types count from 1 and the names from 0, so type 4 is pieceNames[3]. Colour entry 6
    // gives the second half of the caption.
    board.cell(0) = TileCell{pale.color(6), 4, true, 0};
    board.cell(1) = TileCell{0x123456, 1, true, 0};
    EXPECT_EQ(C_col(board, 0, pale, pieceNames), "飛車 / 黄緑色 -");
    EXPECT_EQ(C_col(board, 1, pale, pieceNames), "王 / 赤色 -") << "an unknown colour names entry 0";
    std::vector<std::string> unnamed = pieceNames;
    // An empty piece name leaves the separator in place, hence the two spaces before the slash in
    // the expected caption.
    unnamed[3].clear();
    EXPECT_EQ("Mavrin V3.0 - " + C_col(board, 0, pale, unnamed), "Mavrin V3.0 -  / 黄緑色 -");
}

// Lengths are in characters, not bytes: the first string has 2 characters in 6 bytes. Cutting must
// not split a character, and a text shorter than the limit comes back whole.
TEST(Utf8Text, CountsAndCutsCharacters)
{
    EXPECT_EQ(characterCount("飛車"), 2);
    EXPECT_EQ(characterCount("Knight"), 6);
    EXPECT_EQ(characterCount(""), 0);
    EXPECT_EQ(leadingCharacters("ﾅｲﾄ", 2), "ﾅｲ");
    EXPECT_EQ(leadingCharacters("王", 2), "王");
    EXPECT_EQ(leadingCharacters("Queen", 2), "Qu");
}

} // namespace
} // namespace tiles
