// One face of the start button: a picture that reports mouse presses and releases with their button.
#include "startface.h"

#include <QMouseEvent>

void StartFace::mousePressEvent(QMouseEvent* e) {
    // A disabled face is dead: the start button ignores presses for 3 s after a deal.
    if (isEnabled()) emit pressed(m_index, e->button());
    e->accept();
}

void StartFace::mouseReleaseEvent(QMouseEvent* e) {
    if (isEnabled()) emit released(m_index, e->button());
    e->accept();
}
