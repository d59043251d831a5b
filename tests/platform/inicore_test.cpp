// The byte rules of INI lookup and update, tables of file texts and expected results.
#include "inicore.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

// A string literal with its NULs, for binary file texts.
template <std::size_t N>
std::string raw(const char (&s)[N]) {
    // N includes the NUL that the compiler puts after the literal, hence N - 1. Building the
    // string from a plain pointer would stop at the first NUL inside the text.
    return std::string(s, N - 1);
}

// An expected nullopt means the key was not found, while an empty string means it was found with
// nothing after the equals sign. The two must not be mixed up, since only the first lets a caller
// fall back to a default.
struct LookupCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

// googletest finds this by argument type, so it has to stay in the namespace of the struct. It
// makes a failure show the description instead of raw bytes from the file text.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.what; }

class IniLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FindsTheValue) {
    const auto& c = GetParam();
    EXPECT_EQ(inicore::lookup(c.file, c.section, c.key), c.expected);
}

// The parsed copy kept for a file must answer exactly as a scan of the text does.
TEST_P(IniLookup, IndexFindsTheSameValue) {
    const auto& c = GetParam();
    const inicore::Index index(c.file);
    // The text is handed over again on every find, and it has to be the same text the index was
    // built from.
    const auto found = index.find(c.file, c.section, c.key);
    // The view that find returns is copied into a string so that both sides have the same type and
    // a missing key stays nullopt.
    EXPECT_EQ(found ? std::optional<std::string>(std::string(*found)) : std::nullopt, c.expected);
}

const std::string kSjisSection = "\x83\x58\x83\x5E";   // "スタ": trail bytes 0x58 'X' and 0x5E '^'

// Blanks are trimmed first, then at most one matching pair of quotes comes off: k=""x"" gives "x"
// with its own quotes left. A search ends with the first section of the wanted name, so a key that
// stands only in a second [S] is not found. A semicolon starts a comment only as the first
// non-blank character of a line. Case folding applies to ASCII letters but has to step over
// double-byte characters whole. The generated test names use the index because googletest allows
// no blanks in them.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniLookup,
    ::testing::Values(
        LookupCase{"plain", "[Mavrin]\r\nO_Mode=2\r\n", "Mavrin", "O_Mode", "2"},
        LookupCase{"section case", "[MAVRIN]\r\nO_Mode=2\r\n", "mavrin", "O_Mode", "2"},
        LookupCase{"key case", "[Mavrin]\r\no_mode=2\r\n", "Mavrin", "O_MODE", "2"},
        LookupCase{"blanks around names and value", " [ Mavrin\t] \r\n\t O_Mode \t=  \t2 \t\r\n", "Mavrin",
                   "O_Mode", "2"},
        LookupCase{"inner blanks kept", "[S]\r\nk=a  b\r\n", "S", "k", "a  b"},
        LookupCase{"double quotes", "[S]\r\nk=\" a b \"\r\n", "S", "k", " a b "},
        LookupCase{"single quotes", "[S]\r\nk='x'\r\n", "S", "k", "x"},
        LookupCase{"only one pair of quotes", "[S]\r\nk=\"\"x\"\"\r\n", "S", "k", "\"x\""},
        LookupCase{"quotes that do not match stay", "[S]\r\nk=\"x'\r\n", "S", "k", "\"x'"},
        LookupCase{"a lone quote stays", "[S]\r\nk=\"\r\n", "S", "k", "\""},
        LookupCase{"empty value", "[S]\r\nk=\r\n", "S", "k", ""},
        LookupCase{"comment line", "[S]\r\n;k=1\r\n  ; k=2\r\nk=3\r\n", "S", "k", "3"},
        LookupCase{"no comment after a value", "[S]\r\nk=1 ; note\r\n", "S", "k", "1 ; note"},
        LookupCase{"equals sign inside the value", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        LookupCase{"first key wins", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "1"},
        LookupCase{"first section wins", "[S]\r\nj=1\r\n[S]\r\nk=2\r\n", "S", "k", std::nullopt},
        LookupCase{"key in a later section", "[T]\r\nk=1\r\n[S]\r\nk=2\r\n", "S", "k", "2"},
        LookupCase{"lines before the first section ignored", "k=0\r\n[S]\r\nk=1\r\n", "T", "k", std::nullopt},
        LookupCase{"key without equals ignored", "[S]\r\nk\r\nk=5\r\n", "S", "k", "5"},
        LookupCase{"LF endings", "[S]\nk=1\nj=2\n", "S", "j", "2"},
        LookupCase{"CR endings", "[S]\rk=1\rj=2\r", "S", "j", "2"},
        LookupCase{"no line break at the end", "[S]\r\nk=7", "S", "k", "7"},
        LookupCase{"missing section", "[S]\r\nk=1\r\n", "T", "k", std::nullopt},
        LookupCase{"missing key", "[S]\r\nk=1\r\n", "S", "j", std::nullopt},
        LookupCase{"empty file", "", "S", "k", std::nullopt},
        LookupCase{"binary bytes", raw("\0\xff\x01[S\0\r\n\0=\0"), "S", "k", std::nullopt},
        LookupCase{"NUL inside a value", raw("[S]\r\nk=a\0b\r\n"), "S", "k", std::string("a\0b", 3)},
        LookupCase{"double-byte section name", "[" + kSjisSection + "]\r\nk=1\r\n", kSjisSection, "k", "1"},
        // 'X' and '^' folded as letters would make "\x83\x78" equal to "\x83\x58".
        LookupCase{"trail bytes are not case-folded", "[\x83\x78\x83\x5E]\r\nk=1\r\n", kSjisSection, "k",
                   std::nullopt},
        // "\x8C\x5D" holds the byte of "]" as its trail byte.
        LookupCase{"closing bracket as a trail byte", "[\x8C\x5D]\r\nk=1\r\n", "\x8C\x5D", "k", "1"},
        LookupCase{"value in CP932 kept as bytes", "[S]\r\nk=\xBD\xC0\xB0\xC4\r\n", "S", "k",
                   "\xBD\xC0\xB0\xC4"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The expected text is compared byte by byte, so each row also fixes line endings, blanks and the
// order of lines, not just the new value.
struct UpdateCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    std::string value;
    std::string expected;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.what; }

class IniUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(IniUpdate, WritesOnlyWhatItMust) {
    const auto& c = GetParam();
    const std::string out = inicore::update(c.file, c.section, c.key, c.value);
    EXPECT_EQ(out, c.expected);
    // This holds only for values that lookup would neither trim nor unquote, as all values in the
    // table are. Others have to go through storedForm before they are written.
    EXPECT_EQ(inicore::lookup(out, c.section, c.key), c.value);
}

// A replaced line is rewritten whole in the caller's spelling, without the old blanks, but keeps
// its line ending: "  O_MODE = 0 " and LF become "O_Mode=2" and LF. A new line gets CRLF whatever
// the rest of the file uses. It goes after the last key of its section, ahead of blank lines, and
// a final line without a break is closed first: "[A]", "x=1" becomes "[A]", "x=1", "w=9". With two
// equal sections the key goes into the first, even if the second already has it, because lookup
// stops at the first.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniUpdate,
    ::testing::Values(
        UpdateCase{"new file", "", "Mavrin", "O_Mode", "1", "[Mavrin]\r\nO_Mode=1\r\n"},
        UpdateCase{"existing key replaced, other lines kept",
                   "; top\n[Mavrin]\n  O_MODE = 0 \nView=True\n", "Mavrin", "O_Mode", "2",
                   "; top\n[Mavrin]\nO_Mode=2\nView=True\n"},
        UpdateCase{"missing key after the last key of its section",
                   "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n", "a", "w", "9",
                   "[A]\r\nx=1\r\ny=2\r\nw=9\r\n\r\n[B]\r\nz=3\r\n"},
        UpdateCase{"missing key in an empty section", "[A]\n[B]\nz=3\n", "A", "w", "9",
                   "[A]\nw=9\r\n[B]\nz=3\n"},
        UpdateCase{"missing key at the end of a file without a final break", "[A]\r\nx=1", "A", "w", "9",
                   "[A]\r\nx=1\r\nw=9\r\n"},
        UpdateCase{"missing section at the end", "[A]\r\nx=1\r\n", "B", "k", "v",
                   "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        UpdateCase{"missing section after a file without a final break", "[A]\nx=1", "B", "k", "v",
                   "[A]\nx=1\r\n[B]\r\nk=v\r\n"},
        UpdateCase{"first of two equal sections", "[A]\r\nx=1\r\n[A]\r\nk=old\r\n", "A", "k", "new",
                   "[A]\r\nx=1\r\nk=new\r\n[A]\r\nk=old\r\n"},
        UpdateCase{"lines before the first section stay", "k=0\r\n", "S", "k", "1", "k=0\r\n[S]\r\nk=1\r\n"},
        UpdateCase{"replaced line keeps its CR ending", "[S]\rk=1\rj=2\r", "S", "k", "5", "[S]\rk=5\rj=2\r"},
        UpdateCase{"binary bytes kept", raw("\x01\x00\xff\r\n[S]\r\n"), "S", "k", "1",
                   raw("\x01\x00\xff\r\n[S]\r\nk=1\r\n")},
        UpdateCase{"empty value", "[S]\r\nk=1\r\n", "S", "k", "", "[S]\r\nk=\r\n"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The order of the writes matters: it decides where new keys and sections are placed and which of
// two values for the same key remains.
struct ManyCase {
    const char* what;
    std::string file;
    std::vector<inicore::Assignment> writes;
    std::string expected;
};

void PrintTo(const ManyCase& c, std::ostream* os) { *os << c.what; }

class IniUpdateMany : public ::testing::TestWithParam<ManyCase> {};

TEST_P(IniUpdateMany, WritesEveryKeyInOnePass) {
    const auto& c = GetParam();
    EXPECT_EQ(inicore::updateMany(c.file, c.writes), c.expected);
}

// One pass must come out as the keys written one after the other would.
TEST_P(IniUpdateMany, MatchesOneUpdatePerKey) {
    const auto& c = GetParam();
    std::string oneByOne = c.file;
    // Each update works on the result of the one before, so a later write sees the keys and
    // sections that earlier ones added.
    for (const auto& w : c.writes) oneByOne = inicore::update(oneByOne, w.section, w.key, w.value);
    EXPECT_EQ(inicore::updateMany(c.file, c.writes), oneByOne);
}

// The text mixes CRLF and LF and has a blank line between its sections and a comment at the end,
// so a row shows at once if a write moves or changes something it should leave alone.
const std::string kTwoSections = "; scores\r\n[Score1]\r\nNo1=10\r\nNo2=5\r\n\r\n[Time1]\nNo1=30\n; end\n";

// Existing keys are replaced where they stand, and new ones collect after the last key of their
// section in the order given. In the row that writes C, A, B and c, the A key goes into the
// existing section, C and c share one new section under the first spelling, and B follows it. For
// a key given twice the later value and spelling win, but it keeps a single line: k and then K
// leave "K=2". In the last row the NUL after the final CR is a line of its own, so it gets a CRLF
// before [T] is added.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniUpdateMany,
    ::testing::Values(
        ManyCase{"nothing to write", kTwoSections, {}, kTwoSections},
        ManyCase{"keys of two sections replaced in place", kTwoSections,
                 {{"Time1", "No1", "20"}, {"Score1", "No2", "7"}, {"Score1", "No1", "11"}},
                 "; scores\r\n[Score1]\r\nNo1=11\r\nNo2=7\r\n\r\n[Time1]\nNo1=20\n; end\n"},
        ManyCase{"new keys after the last key, in the order given", kTwoSections,
                 {{"score1", "No4", "1"}, {"Time1", "No2", "2"}, {"Score1", "No3", "3"}},
                 "; scores\r\n[Score1]\r\nNo1=10\r\nNo2=5\r\nNo4=1\r\nNo3=3\r\n\r\n[Time1]\nNo1=30\nNo2=2\r\n; end\n"},
        ManyCase{"new sections at the end, in the order given", "[A]\r\nx=1",
                 {{"C", "k", "1"}, {"A", "y", "2"}, {"B", "k", "3"}, {"c", "j", "4"}},
                 "[A]\r\nx=1\r\ny=2\r\n[C]\r\nk=1\r\nj=4\r\n[B]\r\nk=3\r\n"},
        ManyCase{"a key given twice takes the later value and spelling", "[A]\r\nk=0\r\n",
                 {{"A", "k", "1"}, {"A", "K", "2"}, {"A", "new", "3"}, {"a", "NEW", "4"}},
                 "[A]\r\nK=2\r\nNEW=4\r\n"},
        ManyCase{"only the first of two equal keys and sections", "[A]\nk=1\nk=2\n[A]\nk=3\nj=4\n",
                 {{"A", "k", "9"}, {"A", "j", "8"}}, "[A]\nk=9\nk=2\nj=8\r\n[A]\nk=3\nj=4\n"},
        ManyCase{"empty section header last, without a line break", "[B]\r\nz=1\r\n[A]",
                 {{"A", "k", "1"}, {"B", "z", "2"}}, "[B]\r\nz=2\r\n[A]\r\nk=1\r\n"},
        ManyCase{"comments and blank lines after the last key stay after the new keys",
                 "[A]\r\nk=1\r\n\r\n; note\r\n[B]\r\n", {{"A", "j", "2"}, {"B", "m", "3"}},
                 "[A]\r\nk=1\r\nj=2\r\n\r\n; note\r\n[B]\r\nm=3\r\n"},
        ManyCase{"double-byte names of keys", "[\x83\x58]\r\n\x83\x58=1\r\n",
                 {{"\x83\x58", "\x83\x78", "2"}, {"\x83\x58", "\x83\x58", "3"}},
                 "[\x83\x58]\r\n\x83\x58=3\r\n\x83\x78=2\r\n"},
        ManyCase{"binary bytes and CR endings kept", raw("\0\xff\r[S]\rk=1\r\0"),
                 {{"S", "k", "2"}, {"T", "k", "3"}}, raw("\0\xff\r[S]\rk=2\r\0\r\n[T]\r\nk=3\r\n")}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(IniLargeText, LinesAreWalkedToTheEnd) {
    // Over a million empty lines (CRLF, LF and CR mixed) before the section.
    std::string file;
    // Each round adds three line breaks: CRLF, LF and a lone CR. The next round begins with CR, so
    // the lone one does not merge with it, and the total is 1050000 empty lines. Code that used a
    // stack frame per line would be likely to run out of stack here.
    for (int i = 0; i < 350000; ++i) file += "\r\n\n\r";
    // The last line has no break, so the update below must also close it before it can add another
    // key.
    file += "[Mavrin]\r\nO_Mode=2";
    EXPECT_EQ(inicore::lookup(file, "Mavrin", "O_Mode"), "2");
    const inicore::Index index(file);
    // The index is asked in lower case for names stored in mixed case, so it has to fold them as
    // the plain lookup does.
    EXPECT_EQ(index.find(file, "mavrin", "o_mode"), std::optional<std::string_view>("2"));
    const std::string out = inicore::updateMany(file, {{"Mavrin", "O_Mode", "1"}, {"Mavrin", "View", "True"}});
    // The expected text is the old one without its last character, the "2", followed by the new
    // value, the missing CRLF and the added key. Every empty line before the section must survive
    // unchanged.
    EXPECT_EQ(out, file.substr(0, file.size() - 1) + "1\r\nView=True\r\n");
}

// Line breaks in a value are dropped, not replaced by blanks: "a", CRLF, "[T]", LF, "b" is stored
// as "a[T]b". Kept as they are, they would put [T] on a line of its own, where it would be read as
// a section header. Such a value therefore does not read back as it was given.
TEST(IniUpdateLineBreaks, ValueWithLineBreaksStaysOneLine) {
    const std::string out = inicore::update("[S]\r\n", "S", "k", "a\r\n[T]\nb");
    EXPECT_EQ(out, "[S]\r\nk=a[T]b\r\n");
    EXPECT_EQ(inicore::lookup(out, "T", "k"), std::nullopt);
}

// The text starts empty, so section and key are created together, and the value of 100000
// characters must come back without being cut to some buffer size.
TEST(IniUpdateHugeValue, LongValueRoundTrips) {
    const std::string value(100000, 'x');
    const std::string out = inicore::update("", "S", "k", value);
    EXPECT_EQ(inicore::lookup(out, "S", "k"), value);
}

// The limit counts bytes, not characters, so a double-byte character uses up two of it.
struct CutCase {
    std::string value;
    std::size_t max;
    std::string expected;
};

class Cp932Cut : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cp932Cut, NeverSplitsACharacter) {
    EXPECT_EQ(inicore::cutCp932(GetParam().value, GetParam().max), GetParam().expected);
}

// The cut must walk from the start, since a byte such as 0x40 can be a letter-range single byte or
// the second half of a character. For 82 A0 82 A2 and a limit of 3, the first pair fits, the
// second would end at byte 4, so two bytes remain. A result can thus be one byte shorter than the
// limit. The last row is shorter than its limit and still loses a byte, because a lead byte
// without its partner is no whole character.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cp932Cut,
    ::testing::Values(CutCase{"abcdef", 3, "abc"}, CutCase{"abc", 8, "abc"}, CutCase{"abc", 0, ""},
                      // "あい" = 82 A0 82 A2: a cut at 3 keeps only "あ"
                      CutCase{"\x82\xA0\x82\xA2", 3, "\x82\xA0"}, CutCase{"\x82\xA0\x82\xA2", 4, "\x82\xA0\x82\xA2"},
                      CutCase{"a\x82\xA0", 2, "a"},
                      // half-width katakana "ｽﾀｰﾄ" are single bytes
                      CutCase{"\xBD\xC0\xB0\xC4", 3, "\xBD\xC0\xB0"},
                      // lead bytes of the upper range (E0-FC)
                      CutCase{"\xE0\x40\xFC\x4B", 3, "\xE0\x40"},
                      // a lead byte with nothing after it at the end is not invented a partner
                      CutCase{"ab\x82", 8, "ab"}));

// The default is returned only when no number can be read, not when one is out of range.
struct IntCase {
    std::string value;
    int def;
    int expected;
};

class LeadingInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(LeadingInt, ReadsTheNumberAtTheStart) {
    EXPECT_EQ(inicore::leadingInt(GetParam().value, GetParam().def), GetParam().expected);
}

// Reading stops at the first character that is not a digit, so "12abc" gives 12. Blanks may come
// before the sign but not after it: "- 5" has no digit next to the sign and gives the default.
// Numbers beyond the range of int stick at its ends: 2147483648 is one too many and gives INT_MAX.
// Rows that hold a number use a default different from the expected result, so a fallback cannot
// pass for a successful read.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingInt,
                         ::testing::Values(IntCase{"12", 7, 12}, IntCase{"-5", 7, -5}, IntCase{"+8", 7, 8},
                                           IntCase{"12abc", 7, 12}, IntCase{"  \t3", 7, 3}, IntCase{"abc", 7, 7},
                                           IntCase{"", 7, 7}, IntCase{"-", 7, 7}, IntCase{"- 5", 7, 7},
                                           IntCase{"2147483647", 0, INT_MAX}, IntCase{"2147483648", 0, INT_MAX},
                                           IntCase{"99999999999999999999999", 0, INT_MAX},
                                           IntCase{"-2147483648", 0, INT_MIN},
                                           IntCase{"-99999999999999999999999", 0, INT_MIN},
                                           IntCase{"007", 0, 7}));

// Values a reader would trim or unquote are stored quoted, so every value reads back as it
// was; the case the fuzzer found first (quotes round a blank-edged control character) leads.
TEST(StoredForm, EveryValueReadsBackAsItWas) {
    // The list covers what lookup would change or could misread: blanks at the edges, matching
    // quotes, lone or unclosed quotes, equals signs, and a semicolon at the start. For a value
    // that is already quoted, an outer pair is enough, because lookup takes off one pair and
    // leaves the value's own.
    const std::string values[] = {
        "        '   \x02          '    ", "/home/a/settings.ini ", " lead", "\tboth\t", "\"quoted\"",
        "'single'", "\"", "'", "\"open", "plain", "", "a = b", "=", ";not a comment",
    };
    for (const std::string& v : values) {
        // storedForm has to run before update, which writes the value as it gets it apart from
        // line breaks. The key already exists here, so each value goes through the replacing of a
        // line and not the adding of one.
        const std::string text = inicore::update("[S]\r\nk=old\r\n", "S", "k", inicore::storedForm(v));
        EXPECT_EQ(inicore::lookup(text, "S", "k"), v) << v;
    }
    EXPECT_EQ(inicore::storedForm("plain"), "plain");   // what needs nothing gets nothing
}

}  // namespace
