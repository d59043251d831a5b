// The settings INI's sounds, pieces, palettes and background for the colour-tile window.
#include "tileresources.h"

#include "assetpics.h"
#include "files.h"
#include "inifile.h"
#include "pictures.h"
#include "resourcelookup.h"

#include <random>

QString TileResources::read(const QString& section, const QString& key) const {
    return ReadIniText(*m_p.ini, section, key, "", 519, m_paths.cfgIni);
}

tiles::FileLookup TileResources::fileLookup() const {
    tiles::FileLookup files;
    files.exists = [](const std::string& path) { return F_Exists(QString::fromStdString(path)) != 0; };
    files.search = [this](const std::string& name) {
        return searchFile(QString::fromStdString(name), m_paths.progDir).toStdString();
    };
    return files;
}

std::vector<std::string> TileResources::load(QSize cellPx) {
    const tiles::FileLookup files = fileLookup();
    for (int slot = 0; slot < tiles::SoundSlotCount; ++slot)
        soundFiles[slot] = QString::fromStdString(
            tiles::soundFile(read("Sound", QString::fromStdString(tiles::soundKey(slot))).toStdString(), files));

    std::vector<std::string> names(7);
    for (int t = 1; t <= 7; ++t) {
        names[t - 1] = read("Icon", QString("Icon_%1").arg(t)).toStdString();
        for (int j = 1; j <= 2; ++j) {
            const QString v = read("Icon", QString("Icon_%1%2").arg(t).arg(j));
            if (v.isEmpty() || !anyFileMatches(v)) continue;
            if (auto img = m_p.pictures->load(v, cellPx)) {
                const int k = (t - 1) * 2 + j - 1;
                imgDef[k] = *img;
                pictureFromFile[k] = true;
            }
        }
    }
    return names;
}

void TileResources::drawOwnPieces(QSize cellPx) {
    for (int k = 0; k < 14; ++k) {
        if (pictureFromFile[k]) continue;
        imgDef[k] = renderAssetImage(pieceAssetName(k / 2 + 1, k % 2 == 1), cellPx);
    }
}

tiles::PaletteReader TileResources::paletteReader(std::function<bool()> vivid) const {
    return [this, vivid = std::move(vivid)](int i) {
        return read(vivid() ? "Color2" : "Color1", QString("%1C").arg(i + 1)).toStdString();
    };
}

const QImage& TileResources::loadBackground(QSize size) {
    const QString file =
        QString::fromStdString(tiles::backgroundFile(read("Bmp", "Bmp_1").toStdString(), fileLookup()));
    std::optional<QImage> bg;
    if (!file.isEmpty() && F_Exists(file) != 0) bg = m_p.pictures->load(file, size);
    if (!bg) {
        // No usable picture: one of the two start-button faces, drawn at the board's size.
        const int face = std::uniform_int_distribution<int>(0, 1)(*m_p.rng);
        bg = renderAssetImage(face == 0 ? "start_idle" : "start_running", size);
    }
    imgDef[14] = *bg;
    return imgDef[14];
}
