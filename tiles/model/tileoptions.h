// The options of the colour-tile game: start-up reads them, shut-down stores them, the
// options menu mirrors them.
#pragma once

namespace tiles {

struct TileOptions {
    int sizeMode = 0;     // O_Mode: 0 small, 1 medium, 2 large
    bool nameView = false; // View: piece names while a target is chosen
    bool vivid = false;    // CPU: the Color2 set and the vivid built-in palette
    bool sound = true;     // Snd: the game plays its sounds
    bool borrow = false;   // abilities may be paid on credit; never stored
    bool preview = true;   // the group under the pointer is outlined with its points
    bool symbols = false;  // each colour also carries a symbol in a corner of its squares

    bool operator==(const TileOptions&) const = default;
};

} // namespace tiles
