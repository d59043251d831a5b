// The puzzle window started by the shell on fakes, with pictures written to the program folder.
#pragma once

#include "form1fixture.h"
#include "form3.h"
#include "puzzleboard.h"

#include <QImage>
#include <functional>

// The dialogs of the fixture, with a look at the window while a message is up.
class ProbeDialogs : public FakeDialogs {
public:
    int messageBox(const QString& text, int style, const QString& title) override {
        if (onMessage) onMessage();
        return FakeDialogs::messageBox(text, style, title);
    }
    std::function<void()> onMessage;
};

// The real loader, but what it is asked for comes only when the test lets it, so that a test decides
// when (and in which order) each answer arrives: a picture (delivered as the real loader decodes
// it, or failed for the reason given), a content hash (the file's real hash), or both. What was
// cancelled never comes. Either may be let through as the real loader answers it.
class HeldLoader : public QtPictureLoader {
public:
    bool holdPictures = true;
    bool holdHashes = true;

    Ticket request(const QString& path, QSize box, bool keepAspect, Arrived done) override;
    Ticket requestHash(const QString& path, Hashed done) override;
    void cancel(Ticket ticket) override;
    // Every picture still wanted, decoded and handed over; how many were.
    int deliverAll();
    void failAll(Failure why);
    // Lets every hash asked for path come; how many were still wanted.
    int release(const QString& path);

private:
    // Tickets of their own, apart from the loader's.
    static constexpr Ticket kFirstTicket = Ticket(1) << 40;
    struct Held {
        QString path;
        QSize box;
        Arrived picture;
        Hashed hash;
    };
    Ticket hold(Held held);
    std::vector<Held> m_held;
};

class Form3Fixture : public Form1Fixture {
protected:
    Form3Fixture();

    // Starts the program with the puzzle shown (Game_Num "1").
    Form3& startPuzzle();
    // A picture of w × h pixels in blocks of `side` × `side` colours, one colour per cell.
    static QImage blocks(int w, int h, int side);
    // The block colour of cell p (what piece p shows in its middle).
    static QRgb blockColour(int p);
    // Writes image as BMP under name; returns the path.
    QString writeBmp(const QString& name, const QImage& image);
    // Opens path through the open dialog.
    void openThroughDialog(const QString& path);
    // Starts a game with the face button's left release, replaying the shuffle to learn the
    // blank's walk (positions it passed, in order).
    std::vector<int> startAndTrace();
    // Presses and releases a button over the middle of piece k's picture.
    void clickPiece(int k, Qt::MouseButton button = Qt::LeftButton);
    // The view point in the middle of piece k.
    QPoint middleOf(int k) const;

    ProbeDialogs probe;
};
