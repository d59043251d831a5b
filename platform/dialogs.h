// Message boxes and the file-open dialog, with the values the Windows calls use.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace mb {
// buttons
constexpr int OKOnly = 0;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
// icons
constexpr int Critical = 16;     // stop
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
// default button
constexpr int DefaultButton1 = 0;
constexpr int DefaultButton2 = 256;
// results
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Retry = 4;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace mb

struct FileOpenRequest {
    QString filter;        // "desc|pattern|desc|pattern||"
    QString initialName;
    int flags = 0;         // 4: hide the read-only box
    QString title;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // style = buttons + icon + default button; title "Mavrin" unless given.
    virtual int messageBox(const QString& text, int style, const QString& title) = 0;
    // The chosen file, or nothing when the dialog was cancelled (reported as an error).
    virtual std::optional<QString> openFile(const FileOpenRequest& req) = 0;
    // A line of text, or nothing when cancelled. problem(text) names what is wrong with a
    // text (empty when it is right): the dialog shows that line and stays open until the
    // text is right or the player cancels. note(text), when given, is a line shown under the
    // field for the text as it stands, brought up to date at every change (none when empty).
    virtual std::optional<QString> askText(const QString& title, const QString& label,
                                           const std::function<QString(const QString&)>& problem,
                                           const std::function<QString(const QString&)>& note) = 0;
};

// "desc|pattern|...||" as Qt's "desc (pattern);;..." list.
QString qtFilterFrom(const QString& vbFilter);
