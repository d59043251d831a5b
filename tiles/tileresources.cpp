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

// The search function captures this, so the returned lookup must not be used after this object is
// gone.
tiles::FileLookup TileResources::fileLookup() const {
    tiles::FileLookup files;
    files.exists = [](const std::string& path) { return F_Exists(QString::fromStdString(path)) != 0; };
    files.search = [this](const std::string& name) {
        return searchFile(QString::fromStdString(name), m_paths.progDir).toStdString();
    };
    return files;
}

// The callbacks of pending requests capture this, so they are cancelled before the members go
// away.
TileResources::~TileResources() { cancelWaiting(); }

// This covers all 15 slots, the background at 14 included. Call load before loadBackground in a
// deal, or the background just requested is dropped again.
void TileResources::cancelWaiting() {
    for (std::size_t k = 0; k < m_awaited.size(); ++k)
        if (m_awaited[k]) m_p.pictures->cancel(m_tickets[k]);
    m_awaited.fill(false);
    m_tickets.fill(0);
}

bool TileResources::waiting() const {
    for (bool w : m_awaited)
        if (w) return true;
    return false;
}

std::vector<std::string> TileResources::load(QSize cellPx) {
    // A new deal: the pictures asked for at the last one's size are of no more use.
    cancelWaiting();
    const tiles::FileLookup files = fileLookup();
    for (int slot = 0; slot < tiles::SoundSlotCount; ++slot)
        soundFiles[slot] = QString::fromStdString(
            tiles::soundFile(read("Sound", QString::fromStdString(tiles::soundKey(slot))).toStdString(), files));

    std::vector<std::string> names(7);
    for (int t = 1; t <= 7; ++t) {
        names[t - 1] = read("Icon", QString("Icon_%1").arg(t)).toStdString();
        for (int j = 1; j <= 2; ++j) {
            const QString v = read("Icon", QString("Icon_%1%2").arg(t).arg(j));
            // Each piece has two neighbouring slots, even for before use and odd for after. Piece
            // 3 with j = 2 reads Icon_32 and gets k = 5.
            const int k = (t - 1) * 2 + j - 1;
            // The old image stays in imgDef[k], but the cleared flag makes drawOwnPieces replace
            // it. That call therefore belongs after load.
            pictureFromFile[k] = false;
            if (v.isEmpty() || !anyFileMatches(v)) continue;
            if (auto kept = m_p.pictures->kept(v, cellPx, false)) {
                imgDef[k] = kept->image;
                pictureFromFile[k] = true;
                continue;
            }
            // The flag is set before the request, so a callback that ran during the call would
            // still have the last word on it.
            m_awaited[k] = true;
            m_tickets[k] = m_p.pictures->request(v, cellPx, false, [this, k](std::optional<PictureLoader::Fitted> f, PictureLoader::Failure) {
                m_awaited[k] = false;
                if (!f) return;   // our own piece stays, as for a missing file
                imgDef[k] = f->image;
                pictureFromFile[k] = true;
                if (arrived) arrived(k);
            });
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

// vivid is called at each read, so one reader can serve both palette sets. Index 0 reads key 1C.
// The reader captures this and must not outlive the object.
tiles::PaletteReader TileResources::paletteReader(std::function<bool()> vivid) const {
    return [this, vivid = std::move(vivid)](int i) {
        return read(vivid() ? "Color2" : "Color1", QString("%1C").arg(i + 1)).toStdString();
    };
}

const QImage& TileResources::loadBackground(QSize size) {
    // Only one background request may be pending, otherwise a late picture of the earlier size
    // could overwrite the new one.
    if (m_awaited[14]) m_p.pictures->cancel(m_tickets[14]);
    m_awaited[14] = false;
    const QString file =
        QString::fromStdString(tiles::backgroundFile(read("Bmp", "Bmp_1").toStdString(), fileLookup()));
    if (file.isEmpty() || F_Exists(file) == 0) return faceBackground(size);
    if (auto kept = m_p.pictures->kept(file, size, false)) {
        imgDef[14] = kept->image;
        return imgDef[14];
    }
    imgDef[14] = QImage();
    m_awaited[14] = true;
    m_tickets[14] = m_p.pictures->request(file, size, false, [this, size](std::optional<PictureLoader::Fitted> f, PictureLoader::Failure) {
        m_awaited[14] = false;
        if (f) imgDef[14] = f->image;
        else faceBackground(size);
        if (arrived) arrived(14);
    });
    // The reference is to the slot itself, so its content changes when the callback fills it.
    return imgDef[14];
}

const QImage& TileResources::faceBackground(QSize size) {
    // No usable picture: one of the two start-button faces, drawn at the board's size.
    const int face = std::uniform_int_distribution<int>(0, 1)(*m_p.rng);
    imgDef[14] = renderAssetImage(face == 0 ? "start_idle" : "start_running", size);
    return imgDef[14];
}
