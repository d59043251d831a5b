// The puzzle window started by the shell on fakes, with pictures written to the program folder.
#include "form3fixture.h"

#include "files.h"
#include "puzzleview.h"
#include "shuffle.h"

#include <QtTest/QTest>

// Drives the puzzle window from a test: presets go in before the shell starts, a picture path goes
// through the scripted file dialog, and clicks land on piece centres. HeldLoader parks requests in
// m_held until the test delivers, fails, releases or cancels them. Answering or cancelling empties
// the entry's callback but leaves the entry in place, because a held ticket is kFirstTicket plus
// its index.
Form3Fixture::Form3Fixture() { platform.dialogs = &probe; }

Form3& Form3Fixture::startPuzzle() {
    user.preset("Qel Tools", "Mavrin", "Game_Num", "1");
    start();
    return form3();
}

// Cell 1 gives (37, 131, 143). As 37 is odd, red alone already differs for every p from 0 to 255.
QRgb Form3Fixture::blockColour(int p) { return qRgb((p * 37) % 256, (p * 91 + 40) % 256, (p * 53 + 90) % 256); }

QImage Form3Fixture::blocks(int w, int h, int side) {
    QImage img(w, h, QImage::Format_RGB32);
    // Integer division picks the cell: with w = 300 and side = 3, x = 99 falls in column 0 and x =
    // 100 in column 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, blockColour((y * side / h) * side + x * side / w));
    return img;
}

QString Form3Fixture::writeBmp(const QString& name, const QImage& image) {
    const QString path = dir.file(name);
    image.save(path, "BMP");
    return path;
}

void Form3Fixture::openThroughDialog(const QString& path) {
    probe.answerFile(path);
    form3().FMenu_Click(0);
    waitForPictures();
}

std::vector<int> Form3Fixture::startAndTrace() {
    // Copied before the release draws from rng, so that the replay sees the same numbers.
    const std::mt19937 before = rng;
    form3().Image3_MouseUp(Qt::LeftButton);
    std::mt19937 replay = before;
    slide::PuzzleBoard b(form3().game().side());
    std::vector<int> walk{b.blankPos()};
    // This pass finds how many draws the shuffle took; the stepwise pass below needs that count.
    const int draws = slide::shuffle(b, replay);
    (void)draws;
    // The same draws once more, one at a time, to see the walk.
    replay = before;
    slide::PuzzleBoard again(form3().game().side());
    // A draw that applyDraw turns down adds no position, so the walk may be shorter than draws +
    // 1.
    for (int i = 0; i < draws; ++i)
        if (slide::applyDraw(again, slide::drawOf(replay, again.side()))) walk.push_back(again.blankPos());
    // The walk describes the window's game only if the replay ended on the same board.
    EXPECT_EQ(again.pieces(), form3().game().board().pieces());
    return walk;
}

QPoint Form3Fixture::middleOf(int k) const {
    PuzzleView* v = shell->form3().board();
    return v->pieceRect(k).center() + v->contentsRect().topLeft();
}

void Form3Fixture::clickPiece(int k, Qt::MouseButton button) {
    QTest::mouseClick(form3().board(), button, Qt::NoModifier, middleOf(k));
}

PictureLoader::Ticket HeldLoader::hold(Held held) {
    m_held.push_back(std::move(held));
    return kFirstTicket + m_held.size() - 1;
}

PictureLoader::Ticket HeldLoader::request(const QString& path, QSize box, bool keepAspect, Arrived done) {
    if (!holdPictures) return QtPictureLoader::request(path, box, keepAspect, std::move(done));
    return hold({path, box, std::move(done), nullptr});
}

PictureLoader::Ticket HeldLoader::requestHash(const QString& path, Hashed done) {
    if (!holdHashes) return QtPictureLoader::requestHash(path, std::move(done));
    return hold({path, QSize(), nullptr, std::move(done)});
}

void HeldLoader::cancel(Ticket ticket) {
    if (ticket >= kFirstTicket && ticket - kFirstTicket < m_held.size()) {
        m_held[ticket - kFirstTicket].picture = nullptr;
        m_held[ticket - kFirstTicket].hash = nullptr;
    }
    QtPictureLoader::cancel(ticket);
}

int HeldLoader::deliverAll() {
    int delivered = 0;
    // Goes by index and rereads the size, since a callback may request again and make m_held
    // reallocate; such a new entry is reached in the same pass.
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        if (!m_held[i].picture) continue;
        const std::optional<Fitted> picture = loadFitted(m_held[i].path, m_held[i].box);
        // A picture that fails to decode counts too, as its callback still runs.
        ++delivered;
        // The exchange empties the entry before the callback runs, so no request is answered
        // twice.
        std::exchange(m_held[i].picture, nullptr)(picture, picture ? Failure::None : QtPictureLoader::lastFailure());
    }
    return delivered;
}

void HeldLoader::failAll(Failure why) {
    for (std::size_t i = 0; i < m_held.size(); ++i)
        if (m_held[i].picture) std::exchange(m_held[i].picture, nullptr)(std::nullopt, why);
}

int HeldLoader::release(const QString& path) {
    int wanted = 0;
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        if (m_held[i].path != path || !m_held[i].hash) continue;
        ++wanted;
        // The file is hashed now, not at the request, so changes made in between show in the
        // result.
        std::exchange(m_held[i].hash, nullptr)(fileContentHash(path, kMaxFileBytes));
    }
    return wanted;
}
