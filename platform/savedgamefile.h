// The file that keeps a game in progress between runs, in the per-user data folder.
#pragma once

#include <QString>

#include <string>

class SavedGameFile {
public:
    // No path: nothing is ever kept (a test's window, say).
    explicit SavedGameFile(QString path = {}) : m_path(std::move(path)) {}

    // Replaces the file with text in one atomic step, so a crash or a kill leaves the old game
    // or the new one, never a mix; an empty text removes the file. A text the file holds
    // already is not written again. False when the write failed.
    bool keep(const std::string& text);
    void remove();

    // What the file holds: nothing, a text, or damage (not a regular file, unreadable, larger
    // than any saved game). Read without blocking and never more than the limit.
    struct Contents {
        enum State { None, Text, Damaged };
        State state = None;
        std::string text;
    };
    Contents read() const;

    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
    const QString& path() const { return m_path; }

private:
    QString m_path;
    std::string m_kept;   // what the file holds as far as this run wrote it
    bool m_known = false;
};
