// A sunken box showing a row of digit pictures; only positions whose character changed are redrawn.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <array>
#include <vector>

class DigitBox : public QFrame {
    Q_OBJECT
public:
    DigitBox(int positions, const QColor& background, QWidget* parent = nullptr);

    // The eleven pictures: digits 0..9 and the minus sign at 10.
    void setGlyphs(const std::array<QPixmap, 11>* glyphs) { m_glyphs = glyphs; }
    void setCellSize(QSize px);

    // Draws text (first positions() characters); a position is redrawn only when its
    // character differs from the text drawn before (a missing character counts as different).
    void showText(const QString& text);
    // Every position shows glyph g, whatever was drawn before (start-up).
    void showAll(int glyph);

    int positions() const { return static_cast<int>(m_glyph.size()); }
    int glyphAt(int pos) const { return m_glyph[pos]; }          // -1 before the first drawing
    int pictureChanges(int pos) const { return m_changes[pos]; }  // how often a picture was set
    const QString& shownText() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void setGlyph(int pos, int glyph);
    QRect cellRect(int pos) const;

    const std::array<QPixmap, 11>* m_glyphs = nullptr;
    std::vector<int> m_glyph;
    std::vector<int> m_changes;
    QString m_shown;
    QSize m_cell{24, 32};
};
