// A bordered label that draws its lines one by one at a compact, even line step.
#pragma once

#include <QLabel>

// Lines are drawn separately so that a name in one line cannot change the face of the
// digits in the next, and at 1.25 times the font size, so the heading and five ranks fit
// the designed height even with a Japanese face whose own line height is tall.
class TableLabel : public QLabel {
    Q_OBJECT

public:
    explicit TableLabel(QWidget* parent = nullptr);

    // The width in pixels the label needs to show line whole in its own font: the frame,
    // the space kept inside it and the ink of the text, slanted overhang included.
    int widthFor(const QString& line) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Room kept between the frame and the text, left and right.
    static constexpr int kPadLeft = 2;
    static constexpr int kPadRight = 1;
};
