// The real platform services of the program, owned in one place.
#pragma once

#include "clock.h"
#include "dialogkeeper.h"
#include "inifile.h"
#include "platform.h"
#include "processlauncher.h"
#include "qtdialogs.h"
#include "qtpictures.h"
#include "lazysound.h"
#include "screen.h"
#include "usersettings.h"

#include <random>

class RealPlatform {
public:
    explicit RealPlatform(const QString& progDir);
    const Platform& platform() const { return m_platform; }
    // Message boxes and file dialogs open over this window.
    void setDialogParent(QWidget* w) { m_dialogs.setParent(w); }

private:
    DiskIniFile m_ini;
    IniUserSettings m_user;
    QtScreen m_screen;
    LazySoundPlayer m_sound;
    QtDialogs m_dialogs;
    DialogKeeper m_dialogKeeper;
    QtPictureLoader m_pictures;
    ProcessLauncher m_launcher;
    SystemClock m_clock;
    std::mt19937 m_rng;
    Platform m_platform;
};
