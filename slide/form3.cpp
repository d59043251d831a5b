// The sliding-puzzle window (for now an empty window that takes part in start-up and shut-down).
#include "form3.h"

#include "usersettings.h"

#include <QCloseEvent>

Form3::Form3(const Platform& platform, QWidget* parent) : QMainWindow(parent), m_p(platform) {
    setWindowTitle("Mavrin");
    setObjectName("Form3");
    resize(480, 360);
}

void Form3::closeEvent(QCloseEvent* e) {
    if (isVisible()) {
        SaveUserSetting(*m_p.user, "Qel Tools", "Mavrin", "Game_Num", "1");
        if (m_onClosedWhileVisible) m_onClosedWhileVisible();
    }
    e->accept();
}
