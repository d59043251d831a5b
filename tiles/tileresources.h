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
    ~TileResources();
    TileResources(const TileResources&) = delete;
    TileResources& operator=(const TileResources&) = delete;

    // Reads the sound files and the piece pictures and names of the settings INI. The pictures
    // are decoded no larger than the cells they are stretched over (device pixels), so a
    // picture file of any size costs no more than a cell's worth of memory. Returns the names.
    // A picture already decoded at that size is taken at once; any other is decoded while the
    // deal goes on, our own piece standing in until it comes (see arrived).
    std::vector<std::string> load(QSize cellPx);
    // Our own piece pictures, drawn sharp at the cell size, where no file gave one.
    void drawOwnPieces(QSize cellPx);
    // The palette set of the colour option at the moment of reading (a switch reads both).
    tiles::PaletteReader paletteReader(std::function<bool()> vivid) const;
    // The background of a board of this size: the settings' picture, else one of the two
    // start-button faces drawn at that size. Kept as Img_Def(14). A picture that is not decoded
    // yet leaves Img_Def(14) empty until it comes (see arrived); one that fails then gets a face.
    const QImage& loadBackground(QSize size);

    // Called when a picture asked for by the last load or loadBackground comes in later (its
    // Img_Def index, 14 for the background); a picture that failed is not announced, but a
    // background that failed is, with its face.
    std::function<void(int)> arrived;
    // Whether pictures of the last deal are still being decoded.
    bool waiting() const;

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

    // Forgets the pictures still awaited for an earlier deal.
    void cancelWaiting();
    const QImage& faceBackground(QSize size);

    Platform m_p;
    AppPaths m_paths;
    std::array<quint64, 15> m_tickets{};
    std::array<bool, 15> m_awaited{};
};
