// Dialogs that record every question and answer from a script instead of a person.
#pragma once

#include "dialogs.h"

#include <deque>
#include <vector>

class FakeDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        int style = 0;
        QString title;
        Qt::CursorShape pointer = Qt::ArrowCursor;   // the program's pointer while the box was up
    };

    int messageBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> openFile(const FileOpenRequest& req) override;

    // Scripted answers, used in order; when none is left, an OK box answers mb::OK,
    // a Yes/No box mb::No, and the file dialog is cancelled.
    void answerBox(int result) { m_boxAnswers.push_back(result); }
    void answerFile(std::optional<QString> file) { m_fileAnswers.push_back(std::move(file)); }
    void clear();

    std::vector<Message> messages;
    std::vector<FileOpenRequest> fileRequests;

private:
    std::deque<int> m_boxAnswers;
    std::deque<std::optional<QString>> m_fileAnswers;
};
