// The main window's top bar: the score display, the start button's two faces and the time
// display, laid out in twips like the rest of the window.
#pragma once

#include <QObject>
#include <QPixmap>
#include <array>

class DigitBox;
class StartFace;
class QWidget;
class Twips;
class WindowPlacement;

class TileTopBar {
public:
    // The displays and faces as children of parent, the running face hidden.
    explicit TileTopBar(QWidget* parent);

    // Draws the digits and faces for the screen and places the boxes: both as high as the
    // start button, 3 pixels down, the score's eight digits, the button, the time's five.
    void layOut(const Twips& tw, const WindowPlacement& place, qreal devicePixelRatio);

    void showScore(const QString& text);
    void showTime(const QString& text);
    // The idle face, or the running face while a board is shown.
    void showRunning(bool running);
    // The start button takes clicks (it stays dead for a while after a deal).
    void setStartEnabled(bool enabled);

    // Geometry in twips.
    double top() const { return m_top; }
    double height() const { return m_height; }
    double width() const { return m_timeLeft + m_timeWidth; }
    double bottom() const { return m_top + m_height; }
    double timeLeft() const { return m_timeLeft; }
    double timeWidth() const { return m_timeWidth; }

    DigitBox* scoreBox() const { return m_boxes[0]; }
    DigitBox* timeBox() const { return m_boxes[1]; }
    StartFace* face(int i) const { return m_faces[static_cast<std::size_t>(i)]; }
    const std::array<QPixmap, 11>& digitPictures() const { return m_digits; }
    const QPixmap& facePicture(int i) const { return m_facePictures[static_cast<std::size_t>(i)]; }

private:
    std::array<DigitBox*, 2> m_boxes{};
    std::array<StartFace*, 2> m_faces{};
    std::array<QPixmap, 11> m_digits;
    std::array<QPixmap, 2> m_facePictures;
    double m_height = 540;
    double m_top = 0;
    double m_scoreWidth = 0;
    double m_faceLeft = 0, m_faceWidth = 540;
    double m_timeLeft = 0, m_timeWidth = 0;
};
