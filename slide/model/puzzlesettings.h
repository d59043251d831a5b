// The puzzle's per-user settings: each key with the text it reads as when the file has none,
// and what the stored texts come to once read back.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace slide {

// A per-user key and the text it reads as when the file has none.
struct SettingKey {
    std::string name;
    std::string fallback;
    bool operator==(const SettingKey&) const = default;
};

// Mod_int: the board's side.
SettingKey sideSetting();
// FName_15: the picture shown last, opened again at the next start.
SettingKey pictureSetting();
// VS_Value: the zoom percent shown when the window closed.
SettingKey zoomSetting();
// Snd2_<slot>: the player's sound of a slot, empty for none.
SettingKey soundSetting(int slot);

// The text stored for a side.
std::string storedSide(int side);

// The settings the window starts from, each read back within its range.
struct PuzzleSettings {
    int side = 4;                        // 4..7
    int zoom = 100;                      // the remembered percent, settled over the picture later
    std::string picture;                 // as stored; whether it is still there is the lookup's
    std::array<std::string, 5> sounds;   // by SoundSlot
    bool operator==(const PuzzleSettings&) const = default;
};

// The stored text of a key, or the key's fallback where the file has none.
using SettingReader = std::function<std::string(const SettingKey& key)>;
PuzzleSettings readSettings(const SettingReader& read);

}  // namespace slide
