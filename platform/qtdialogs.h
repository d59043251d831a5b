// Message boxes and the file-open dialog on Qt widgets.
#pragma once

#include "dialogs.h"

#include <QPointer>
#include <QWidget>

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    int messageBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> openFile(const FileOpenRequest& req) override;
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const std::function<QString(const QString&)>& problem) override;

private:
    QPointer<QWidget> m_parent;
};
