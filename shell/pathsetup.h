// Finding the program's folders and files: ProgDir, SharedIni, CfgIni, ScoreDat.
#pragma once

#include "apppaths.h"

#include <QString>

// The folder the program keeps its files in: the executable's folder, or the per-user
// data folder when that one cannot be written (a system-wide install), so nothing
// the player saves is silently lost.
QString programFolder(const QString& exeDir);

// The per-user data folder, "Qel Tools/Mavrin/" in $XDG_DATA_HOME (~/.local/share), ending in "/".
QString userDataFolder();

// The settings INI named by the Config value: "Mavrin.ini" (this exact case) and any
// other relative path are taken in ProgDir; a full path is used as it stands.
QString resolveCfgIni(const QString& config, const QString& progDir);

// ProgDir, SharedIni and ScoreDat from the program folder (CfgIni is read later).
AppPaths pathsFor(const QString& progDir);
