// What a deal reads from the settings INI for the window: sound files, piece names and pictures,
// the palettes and the background.
#pragma once

#include "apppaths.h"
#include "platform.h"
#include "resourcelookup.h"
#include "soundslot.h"
#include "tilegame.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

class TileResources {
public:
    TileResources(const Platform& platform, const AppPaths& paths) : m_p(platform), m_paths(paths) {}

    // Reads the sound files and the piece pictures and names of the settings INI. The pictures
    // are decoded no larger than the cells they are stretched over (device pixels), so a
    // picture file of any size costs no more than a cell's worth of memory. Returns the names.
    std::vector<std::string> load(QSize cellPx);
    // Our own piece pictures, drawn sharp at the cell size, where no file gave one.
    void drawOwnPieces(QSize cellPx);
    // The palette set of the colour option at the moment of reading (a switch reads both).
    tiles::PaletteReader paletteReader(std::function<bool()> vivid) const;
    // The background of a board of this size: the settings' picture, else one of the two
    // start-button faces drawn at that size. Kept as Img_Def(14).
    const QImage& loadBackground(QSize size);

    // Resolved sound files by slot; empty when the event has no sound.
    std::array<QString, tiles::SoundSlotCount> soundFiles;
    // Img_Def(0..13): the piece pictures before and after use; 14 is the background.
    std::array<QImage, 15> imgDef;
    // Which piece pictures came from a file; the others are drawn from our own pictures
    // at the size of the cells of each deal.
    std::array<bool, 14> pictureFromFile{};

private:
    QString read(const QString& section, const QString& key) const;
    // The file system as the game's resource lookup sees it.
    tiles::FileLookup fileLookup() const;

    Platform m_p;
    AppPaths m_paths;
};
