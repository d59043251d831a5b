// Where the files the settings name are found: sounds and the background picture.
#pragma once

#include <functional>
#include <string>

namespace tiles {

// The file system as the lookup sees it.
struct FileLookup {
    std::function<bool(const std::string& path)> exists;
    // The standard search for a name given without a path: the full path found, or empty.
    std::function<std::string(const std::string& name)> search;
    // The Windows folder's "Media" folder; empty where there is none.
    std::string mediaFolder;
};

// The file a sound setting names: the value itself when it exists; else its file name (after
// the last "\" or "/") in the Media folder; else that name as the standard search finds it.
// Empty when found nowhere.
std::string soundFile(const std::string& value, const FileLookup& files);

// The background picture a setting names: the value itself when it exists, else as the
// standard search finds it; empty when found nowhere.
std::string backgroundFile(const std::string& value, const FileLookup& files);

} // namespace tiles
