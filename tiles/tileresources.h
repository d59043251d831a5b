// What a deal reads from the settings INI for the window: sound files and pictures.
#pragma once

#include "soundslot.h"

#include <QImage>
#include <QString>
#include <array>

struct TileResources {
    // Resolved sound files by slot; empty when the event has no sound.
    std::array<QString, tiles::SoundSlotCount> soundFiles;
    // Img_Def(0..13): the piece pictures before and after use; 14 is the background.
    std::array<QImage, 15> imgDef;
    // Which piece pictures came from a file; the others are drawn from our own pictures
    // at the size of the cells of each deal.
    std::array<bool, 14> pictureFromFile{};
};
