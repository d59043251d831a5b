// Placing a window's parts in twips and fitting the window round them: one set for every window.
#pragma once

class QMainWindow;
class QWidget;
class Screen;

class WindowPlacement {
public:
    WindowPlacement(const Screen& screen, QMainWindow& window) : m_screen(screen), m_window(window) {}

    // A child of the window at a rectangle given in twips.
    void place(QWidget* w, double left, double top, double width, double height) const;
    // The window's inside below its menu bar made width × height twips (the menu bar as high
    // as it gets at that width, wrapped to more rows on a narrow window). Where the compositor
    // places windows (Wayland), a shown window that grows is shown anew once the command that
    // grew it is over, so the compositor places it whole.
    void setInnerSizeTw(double width, double height) const;
    // What the window manager's frame and the menu bar take of the window's height, in twips,
    // with the window widthPx wide. Before the window is first shown the system has not framed
    // it yet: a title bar and borders of the style's size are assumed.
    double frameHeightTw(int widthPx) const;
    double frameHeightTw() const;
    // What the frame takes of the window's width, in twips.
    double frameWidthTw() const;
    // The window keeps its left and top as it grows, unless that would leave part of it beyond
    // the work area: then it moves up and left by just as much (never past the work area's left
    // or top). The frame is counted.
    void keepOnScreen() const;

private:
    int menuHeight(int widthPx) const;

    const Screen& m_screen;
    QMainWindow& m_window;
};
