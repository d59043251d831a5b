// The puzzle's board: the whole picture while no game runs, the piece pictures during a game;
// presses and releases are reported by the piece picture they began on.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <cstdint>
#include <vector>

class PuzzleView : public QFrame {
    Q_OBJECT
public:
    explicit PuzzleView(QWidget* parent = nullptr);

    // The border round the inner area, per side.
    static constexpr int kBorderPx = 2;

    // Whole-picture painting: the board shows picture over its inner area, no pieces.
    void showWhole(const QImage& picture);
    // The piece pictures by piece number (the last one is the blank's face), the corner of
    // each position on the inner area, and which piece lies where. Shows them.
    void showPieces(std::vector<QImage> pictures, std::vector<QPoint> corners, const std::vector<int16_t>& pieceAt);
    // A move or a new face: the pieces stay, their places or one picture change.
    void setArrangement(const std::vector<int16_t>& pieceAt);
    void setPicture(int piece, const QImage& picture);

    // The peek: during a game the board shows picture (the whole picture at the board's size)
    // over the pieces; a null picture ends it.
    void setPeek(const QImage& picture);
    bool peekShown() const { return m_piecesShown && !m_peek.isNull(); }
    // The piece the hint marks with an outline, -1 for none.
    void setMarked(int piece);
    int marked() const { return m_marked; }
    // The outline's width in pixels.
    static constexpr int kMarkPx = 3;

    bool piecesShown() const { return m_piecesShown; }
    int pieceCount() const { return static_cast<int>(m_pictures.size()); }
    // Where piece k lies, on the inner area; empty while the pieces are hidden.
    QRect pieceRect(int k) const;
    const QImage& piecePicture(int k) const { return m_pictures[static_cast<std::size_t>(k)]; }
    // The top piece under a point of the inner area; -1 for none.
    int pieceAtPoint(QPoint inner) const;

    // The pointer as the board last saw it (inner area pixels), and whether the left button
    // was held then: the state the blank's drag reads.
    QPoint pointer() const { return m_pointer; }
    bool leftHeld() const { return m_leftHeld; }

signals:
    void piecePressed(int piece, Qt::MouseButton button);
    void pieceReleased(int piece, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QPoint innerPoint(QPoint widgetPoint) const;
    void updatePiece(int k);

    QImage m_whole;
    QImage m_peek;
    int m_marked = -1;
    std::vector<QImage> m_pictures;
    std::vector<QPoint> m_corners;
    std::vector<int> m_placeOf;   // by piece: its position
    bool m_piecesShown = false;
    int m_pressed = -1;
    QPoint m_pointer;
    bool m_leftHeld = false;
};
