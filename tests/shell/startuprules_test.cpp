// Greeting by the hour, stored flags and numbers, and the size limits of narrow screens.
#include "startuprules.h"

#include <gtest/gtest.h>

using namespace shellrules;

TEST(Greeting, ByTheHourOfTheClockText) {
    const std::pair<const char*, const char*> cases[] = {
        {"04:59:59", "こんばんは！"}, {"05:00:00", "おはようございます！"}, {"10:59:59", "おはようございます！"},
        {"11:00:00", "こんにちは！"},   {"18:59:59", "こんにちは！"},       {"19:00:00", "こんばんは！"},
        {"23:59:59", "こんばんは！"},   {"00:00:00", "こんばんは！"},
    };
    for (const auto& [clock, greeting] : cases) EXPECT_EQ(greetingFor(clock), greeting) << clock;
}

TEST(Flags, TruthWordsNumbersAndTheRest) {
    struct Case {
        const char* raw;
        bool def;
        bool expected;
    };
    const Case cases[] = {
        {"True", false, true},     {"False", true, false},   {"true", false, true},  {"FALSE", true, false},
        {"1", false, true},        {"0", true, false},       {"-5", false, true},    {" 2 ", false, true},
        {"", true, true},          {"", false, false},       {"maybe", true, true},  {"maybe", false, false},
        {"12abc", false, false},   {"TrueTrue", false, false},
        // Only the first 8 bytes arrive: "Falsexyz" is not a truth word, "00000000" of a long zero is 0.
        {"Falsexyz9", true, true}, {"000000001", true, false},
        // Truth words and numbers with blanks around them.
        {"\tTRUE ", false, true}, {" fAlSe\t", true, false}, {"+7", false, true},   {"-0", true, false},
        {"+0", true, false},       {"00", true, false},       {"\t-12 ", false, true},
        // Not decimal integers: a C library reads them as numbers, a flag does not.
        {"nan", false, false},     {"NAN", true, true},       {"inf", false, false}, {"-inf", false, false},
        {"infinity", false, false}, {"1e999", false, false},  {"1e5", false, false}, {"0x1", false, false},
        {"0x0", true, true},       {"1.5", false, false},     {"0.0", true, true},   {".5", false, false},
        {"1,5", false, false},     {"+", true, true},         {"-", false, false},   {"+-1", false, false},
        {"1 2", false, false},     {" ", true, true},         {"\t", false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFlag(c.raw, c.def), c.expected) << c.raw;
}

TEST(StoredNumbers, OutOfRangeAndNonNumbersReadAsDefaults) {
    EXPECT_EQ(gameNumFrom("1"), 1);
    EXPECT_EQ(gameNumFrom("0"), 0);
    EXPECT_EQ(gameNumFrom("abc"), 0);
    EXPECT_EQ(gameNumFrom(""), 0);
    EXPECT_EQ(gameNumFrom("99999999999999999999"), 2147483647);
}

TEST(SettingsFileChoice, RefusedWhenMissingAFolderOrNotShiftJis) {
    struct Case {
        bool exists, folder, fits;
        std::optional<std::string> notice;
    };
    const Case cases[] = {
        {true, false, true, std::nullopt},
        {false, false, true, "ﾌｧｲﾙが存在しません"},
        {true, true, true, "ﾌｧｲﾙが存在しません"},
        // A missing file is said as missing, whatever its name.
        {false, false, false, "ﾌｧｲﾙが存在しません"},
        {true, false, false, "ﾌｧｲﾙ名に使えない文字が含まれています\r/home/é/Mavrin.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsFileRefusal(c.exists, c.folder, c.fits, "/home/é/Mavrin.ini"), c.notice)
            << c.exists << c.folder << c.fits;
    EXPECT_EQ(settingsNotStoredNotice("/p/QelWin32.ini"), "設定を保存できませんでした\r/p/QelWin32.ini");
}
