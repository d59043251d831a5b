// The main window's inner area: the etched lines on top, the board background and the cells.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <vector>

// How one cell is shown: its square, the piece picture over it, a caption, a frame.
struct CellView {
    QRect rect;
    bool shown = false;          // the square (and normally the picture) is visible
    QColor color;                // the square's colour
    const QImage* picture = nullptr;
    bool pictureShown = false;
    QString caption;
    QColor captionColor = Qt::black;
    QColor frameColor;           // invalid: no frame
    int symbol = -1;             // the colour's symbol (palette index), -1 for none
    bool cursor = false;         // the keyboard cursor stands here
};

class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);

    std::vector<CellView>& cells() { return m_cells; }
    const std::vector<CellView>& cells() const { return m_cells; }
    void setCellFont(const QFont& f) { m_cellFont = f; }
    // One outline round the cells (a group), drawn along its outer edges; empty for none.
    void setOutline(std::vector<int> cells);
    const std::vector<int>& outline() const { return m_outline; }

    // The picture painted behind every control over rect, until clearBackground().
    void paintBackground(const QImage& img, const QRect& rect);
    void clearBackground();
    bool hasBackground() const { return !m_background.isNull(); }

    // The cover that hides the board while it is revealed.
    void setCover(const QRect& r, bool shown);
    bool coverShown() const { return m_coverShown; }

    void updateCell(int i);
    int cellAt(const QPoint& pos) const;   // the shown cell under pos, or -1

signals:
    void cellDoubleClicked(int index);
    void cellPressed(int index, Qt::MouseButton button);
    void cellHovered(int index);
    void pointerLeft();
    // Arrows, Space, Enter, Escape and the context-menu key, for keyboard play.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<CellView> m_cells;
    QImage m_background;
    QRect m_bgRect;
    QRect m_coverRect;
    bool m_coverShown = false;
    QFont m_cellFont;
    std::vector<int> m_outline;
};
