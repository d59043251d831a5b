// Finding the program's folders and files: ProgDir, SharedIni, CfgIni, ScoreDat.
#pragma once

#include "apppaths.h"

#include <QString>
#include <QStringList>

// An installed program: its theme lies in share/mavrin/ beside its bin/, and its own folder
// holds no theme (the build's folder, or a copy laid out as it ships, does).
bool isInstalled(const QString& exeDir);

// The folder the program keeps its files in: the executable's folder, or the per-user data
// folder for an installed program (whoever owns the install) and for a folder that cannot be
// written, so nothing the player saves is silently lost.
QString programFolder(const QString& exeDir);

// The per-user data folder, "Qel Tools/Mavrin/" in $XDG_DATA_HOME (~/.local/share), ending in "/".
QString userDataFolder();

// The settings INI named by the Config value: "Mavrin.ini" (this exact case) and any
// other relative path are taken in ProgDir; a full path is used as it stands.
QString resolveCfgIni(const QString& config, const QString& progDir);

// ProgDir, SharedIni and ScoreDat from the program folder (CfgIni is read later).
AppPaths pathsFor(const QString& progDir);

// The files a program folder starts with (the default theme: Mavrin.ini, QelWin32.ini and
// theme/), as an install puts them: share/mavrin/ beside the executable's bin/, ending in "/".
QString installedThemeFolder(const QString& exeDir);

// Copies every file under from into the same place under to, folders included, where
// nothing is yet; what is there already (a player's own file) is never replaced. A copy
// lands whole or not at all. Gives the relative names copied.
QStringList seedProgramFolder(const QString& from, const QString& to);

// The program folder for the executable in exeDir (programFolder). When that is the
// per-user folder (an installed program), it first receives the installed theme files it lacks.
QString prepareProgramFolder(const QString& exeDir);
