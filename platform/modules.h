// The program's loadable modules: parts with heavy libraries behind them (sound playing, metafile
// drawing, the statistics chart), loaded the first time they are needed instead of at start-up.
#pragma once

#include <QString>
#include <QStringList>

namespace modules {

// Where a module is looked for, in order: the program's folder, and ../lib/mavrin beside it (an
// installed program). Nothing else: the build lays the modules out beside its programs.
QStringList searchFolders();

// The module's entry point (a C function), loading the module on the first call; null when the
// module or the symbol cannot be found. Thread-safe; a module once loaded stays loaded.
void* resolve(const QString& module, const char* symbol);

}  // namespace modules
