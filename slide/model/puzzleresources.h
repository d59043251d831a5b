// Where the files the puzzle's settings name are found: the remembered picture, the sounds that
// come with the program for the milestones, and where the sound dialog opens.
#pragma once

#include <functional>
#include <string>

namespace slide {

// The file system as the lookup sees it.
struct FileLookup {
    // Whether anything, a file or a folder, is at path.
    std::function<bool(const std::string& path)> exists;
    std::function<bool(const std::string& path)> isFolder;
    // The program's folder, ending in "/".
    std::string programFolder;
};

// The folder of the sounds that come with the program: "theme/" in the program's folder.
std::string themeFolder(const FileLookup& files);

// The program's own sound for a milestone slot, played while the player's slot is empty:
// puzzle_four_home.wav (four at home) or puzzle_three_left.wav (three left) in the theme
// folder. Empty for any other slot, or when the file is not there.
std::string themeSound(int slot, const FileLookup& files);

// The picture the start opens: the remembered one when something is still there (a file that
// is no picture is refused by the open); empty for none.
std::string rememberedPicture(const std::string& stored, const FileLookup& files);

// Where a slot's sound dialog opens: at the slot's own file; an empty slot among the sounds
// that come with the program, where their folder is; else empty (the dialog's own choice).
std::string soundDialogStart(const std::string& stored, const FileLookup& files);

}  // namespace slide
