// Where the files the puzzle's settings name are found.
#include "puzzleresources.h"

#include "puzzlegame.h"

namespace slide {

// Resolves paths through the caller's FileLookup, with an empty string meaning there is nothing to
// use; the folder is joined without adding a separator, so programFolder must already end in one.
std::string themeFolder(const FileLookup& files) { return files.programFolder + "theme/"; }

std::string themeSound(int slot, const FileLookup& files) {
    const char* name = slot == FourHomeSound    ? "puzzle_four_home.wav"
                       : slot == LastThreeSound ? "puzzle_three_left.wav"
                                                : nullptr;
    if (name == nullptr) return {};
    const std::string file = themeFolder(files) + name;
    return files.exists(file) ? file : std::string();
}

std::string rememberedPicture(const std::string& stored, const FileLookup& files) {
    return !stored.empty() && files.exists(stored) ? stored : std::string();
}

std::string soundDialogStart(const std::string& stored, const FileLookup& files) {
    // A stored path is returned unchecked, even when its file is gone; only the theme folder is
    // tested.
    if (!stored.empty()) return stored;
    const std::string folder = themeFolder(files);
    return files.isFolder(folder) ? folder : std::string();
}

}  // namespace slide
