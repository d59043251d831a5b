// Where the files the settings name are found.
#include "resourcelookup.h"

namespace tiles {

std::string soundFile(const std::string& value, const FileLookup& files)
{
    if (files.exists(value))
        return value;
    // Both separators count, so "a\b/c.wav" becomes "c.wav"; a value without one is used whole.
    const std::size_t cut = value.find_last_of("\\/");
    const std::string name = cut == std::string::npos ? value : value.substr(cut + 1);
    if (!files.mediaFolder.empty()) {
        std::string inMedia = files.mediaFolder;
        if (inMedia.back() != '/')
            inMedia += '/';
        inMedia += name;
        if (files.exists(inMedia))
            return inMedia;
    }
    return files.search(name);
}

std::string backgroundFile(const std::string& value, const FileLookup& files)
{
    // Unlike soundFile, this hands the search the value whole, with any folder part, and does not
    // look in the Media folder.
    return files.exists(value) ? value : files.search(value);
}

} // namespace tiles
