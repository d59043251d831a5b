// Any bytes as the shared per-user settings file: reading never fails, and a save touches
// nothing but its own line (or leaves a file it cannot parse exactly as it was).
#include "usersettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds arbitrary bytes to IniUserSettings as its settings file, saves one key, and compares the
// file before and after. The initializer runs first and points XDG_CONFIG_HOME at a temporary
// folder, which this pointer keeps alive between inputs. Each input truncates and rewrites the
// same file, so no content carries over from the last one. Reads are tried with any key, saves
// with plain keys alone.
std::unique_ptr<QTemporaryDir> g_home;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ends a line at CR, LF or CRLF and drops the ending, so a changed line ending alone does not
// count as a difference. "a\r\n\nb\n" gives "a", "" and "b", with no empty line after the last
// ending.
std::vector<QByteArray> linesOf(const QByteArray& text) {
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype i = start;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
        lines.push_back(text.mid(start, i - start));
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", g_home->path().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString key = QString::fromUtf8(in.ConsumeRandomLengthString(10));
    const QString value = QString::fromUtf8(in.ConsumeRandomLengthString(30));
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    const QString path = IniUserSettings::fileFor("Qel Tools");
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const QByteArray before = readAll(path);

    IniUserSettings store;
    (void)store.get("Qel Tools", "Mavrin", key, "def");
    (void)store.get("Qel Tools", "Other", "Path", "def");
    const bool plainKey = !key.isEmpty() && std::all_of(key.begin(), key.end(), [](QChar c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plainKey) return 0;
    const QString otherBefore = store.get("Qel Tools", "Other", "Path", "<none>");
    const bool stored = store.save("Qel Tools", "Mavrin", key, value);
    const QByteArray after = readAll(path);
    if (!stored) {
        if (after != before) std::abort();   // a refused save leaves every byte
        return 0;
    }
    // A second store has to get the value from the file, not from anything the first one may still
    // hold.
    IniUserSettings fresh;
    if (fresh.get("Qel Tools", "Mavrin", key, "<none>") != value) std::abort();
    if (fresh.get("Qel Tools", "Other", "Path", "<none>") != otherBefore) std::abort();
    // One place changed: at most one line replaced, a few added.
    const auto a = linesOf(before), b = linesOf(after);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    // The tail counts only lines the head left over. For [x] becoming [x, x] the head is 1 and the
    // tail 0, leaving 0 old lines and 1 new. Without that bound a line would count twice and the
    // unsigned subtraction below would wrap.
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    if (a.size() - head - tail > 1 || b.size() - head - tail > 3) std::abort();
    return 0;
}
