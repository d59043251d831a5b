// The bundle of platform services a window is handed: real ones in the program, fakes in tests.
#pragma once

#include <QString>
#include <random>

class IniFile;
class UserSettings;
class Screen;
class SoundPlayer;
class Dialogs;
class PictureLoader;
class Launcher;
class Clock;

struct Platform {
    IniFile* ini = nullptr;
    UserSettings* user = nullptr;
    Screen* screen = nullptr;
    SoundPlayer* sound = nullptr;
    Dialogs* dialogs = nullptr;
    PictureLoader* pictures = nullptr;
    Launcher* launcher = nullptr;
    Clock* clock = nullptr;
    std::mt19937* rng = nullptr;
    QString progDir;   // the program folder, ending in "/"
};
