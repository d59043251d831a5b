// The scripted dialogs.
#include "fakedialogs.h"

#include <QCursor>
#include <QGuiApplication>

// Answers each dialog from a queue the test filled beforehand and records what was asked. A
// message box is recorded first, then whileShown runs, and then the answer is taken, so the hook
// can still inspect the box or queue its answer.
int FakeDialogs::messageBox(const QString& text, int style, const QString& title) {
    const QCursor* pointer = QGuiApplication::overrideCursor();
    messages.push_back({text, style, title, pointer ? pointer->shape() : Qt::ArrowCursor});
    if (whileShown) {
        // A copy, because a hook that brings up another box grows messages and would invalidate a
        // reference into it.
        const Message shown = messages.back();
        whileShown(shown);
    }
    if (!m_boxAnswers.empty()) {
        const int r = m_boxAnswers.front();
        m_boxAnswers.pop_front();
        return r;
    }
    return (style & 7) == mb::YesNo ? mb::No : mb::OK;
}

std::optional<QString> FakeDialogs::openFile(const FileOpenRequest& req) {
    fileRequests.push_back(req);
    if (m_fileAnswers.empty()) return std::nullopt;
    // A queued nullopt is a scripted cancel; it is popped like a file, so the next call gets the
    // next answer.
    const bool chosen = m_fileAnswers.front().has_value();
    const QString file = chosen ? *m_fileAnswers.front() : QString();
    m_fileAnswers.pop_front();
    if (!chosen) return std::nullopt;
    return file;
}

std::optional<QString> FakeDialogs::askText(const QString& title, const QString&,
                                            const std::function<QString(const QString&)>& problem,
                                            const std::function<QString(const QString&)>& note) {
    textTitles.push_back(title);
    while (!m_textAnswers.empty()) {
        const QString text = m_textAnswers.front();
        // Popped before the check, so a refused text is used up and the loop moves on to the next
        // one.
        m_textAnswers.pop_front();
        textNotes.push_back(note ? note(text) : QString());
        const QString why = problem ? problem(text) : QString();
        if (why.isEmpty()) return text;
        textProblems.push_back(why);
    }
    return std::nullopt;
}

void FakeDialogs::clear() {
    messages.clear();
    fileRequests.clear();
    m_boxAnswers.clear();
    m_fileAnswers.clear();
    m_textAnswers.clear();
    textTitles.clear();
    textProblems.clear();
    textNotes.clear();
    // The hook goes as well and must be set again after a clear.
    whileShown = nullptr;
}
