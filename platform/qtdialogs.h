// Message boxes and the file-open dialog on Qt widgets.
#pragma once

#include "dialogs.h"

#include <QPixmap>
#include <QPointer>
#include <QTranslator>

#include <memory>
#include <QWidget>

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    int messageBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> openFile(const FileOpenRequest& req) override;
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const std::function<QString(const QString&)>& problem,
                                   const std::function<QString(const QString&)>& note) override;

    // Our message-box icon of a kind ("critical", "question", "warning", "information"), drawn
    // for a side in logical pixels at the given scale; null for an empty or unknown kind.
    static QPixmap iconPicture(const QString& kind, int logicalSide, qreal devicePixelRatio);
    // The icon kind the Windows style bits ask for; empty for none.
    static QString iconKind(int style);

    // The window a box or dialog opens over: the active window, else the parent while it is
    // shown, else the first of the program's shown windows (the puzzle, while the main window
    // is hidden); the parent when nothing is shown.
    QWidget* owner() const;

    // Qt's own texts (the standard buttons, the file dialog) in Japanese like the rest of the
    // program: the translator is installed on the application and kept by the caller; null
    // when Qt's Japanese translations are not installed.
    static std::unique_ptr<QTranslator> installQtJapanese();

private:
    QPointer<QWidget> m_parent;
};
