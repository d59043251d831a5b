// One face of the start button: a picture that reports mouse presses and releases with their button.
#pragma once

#include <QLabel>

class StartFace : public QLabel {
    Q_OBJECT
public:
    StartFace(int index, QWidget* parent = nullptr) : QLabel(parent), m_index(index) {
        setScaledContents(true);
    }
    int index() const { return m_index; }

signals:
    void pressed(int index, Qt::MouseButton button);
    void released(int index, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_index;
};
