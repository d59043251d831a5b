// Dialogs that record every question and answer from a script instead of a person.
#pragma once

#include "dialogs.h"

#include <deque>
#include <functional>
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
    // Scripted texts are typed in order; each is checked as the real dialog checks it, the
    // problem lines and the notes shown for each text are kept, and the first text without a
    // problem is the answer (cancel when the script runs out).
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const std::function<QString(const QString&)>& problem,
                                   const std::function<QString(const QString&)>& note) override;

    // Scripted answers, used in order; when none is left, an OK box answers mb::OK,
    // a Yes/No box mb::No, and the file dialog is cancelled.
    void answerBox(int result) { m_boxAnswers.push_back(result); }
    void answerFile(std::optional<QString> file) { m_fileAnswers.push_back(std::move(file)); }
    void answerText(QString text) { m_textAnswers.push_back(std::move(text)); }
    void clear();

    // Runs while each box is up, before it is answered (the program closed under a question).
    std::function<void(const Message&)> whileShown;

    std::vector<Message> messages;
    std::vector<FileOpenRequest> fileRequests;
    std::vector<QString> textTitles;
    std::vector<QString> textProblems;
    std::vector<QString> textNotes;   // one for each text typed, empty where there is none

private:
    std::deque<int> m_boxAnswers;
    std::deque<std::optional<QString>> m_fileAnswers;
    std::deque<QString> m_textAnswers;
};
