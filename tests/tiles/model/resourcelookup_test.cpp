// Where the files the settings name are found: as written, in the Media folder, by the search.
#include "resourcelookup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tiles {
namespace {

struct LookupCase {
    const char* what;
    std::string value;
    std::string media;      // the Media folder, empty for none
    std::string sound;      // what soundFile gives
    std::string background; // what backgroundFile gives
};

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheFileWhereItIs)
{
    const LookupCase& c = GetParam();
    const std::set<std::string> onDisk = {"/snd/remove.wav", "/win/Media/chimes.wav", "/prog/fall.wav", "/prog/bg.bmp"};
    FileLookup files;
    files.exists = [&](const std::string& p) { return onDisk.count(p) != 0; };
    // The standard search knows the program's folder only.
    files.search = [&](const std::string& name) {
        const std::string p = "/prog/" + name;
        return onDisk.count(p) != 0 ? p : std::string();
    };
    files.mediaFolder = c.media;
    EXPECT_EQ(soundFile(c.value, files), c.sound) << c.what;
    EXPECT_EQ(backgroundFile(c.value, files), c.background) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lookup,
    ::testing::Values(LookupCase{"as written", "/snd/remove.wav", "", "/snd/remove.wav", "/snd/remove.wav"},
                      LookupCase{"a Windows path: its name found by the search", "C:\\WINDOWS\\fall.wav", "",
                                 "/prog/fall.wav", ""},
                      LookupCase{"a name only", "bg.bmp", "", "/prog/bg.bmp", "/prog/bg.bmp"},
                      LookupCase{"in the Media folder", "C:\\sounds\\chimes.wav", "/win/Media", "/win/Media/chimes.wav", ""},
                      LookupCase{"no Media folder here", "C:\\sounds\\chimes.wav", "", "", ""},
                      LookupCase{"found nowhere", "missing.wav", "/win/Media", "", ""}));

} // namespace
} // namespace tiles
