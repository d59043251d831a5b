// Keeps the program's dialogs with the window they belong to: a dialog is never minimised on its
// own or left minimised with its window out of reach.
#pragma once

#include <QObject>

class DialogKeeper : public QObject {
    Q_OBJECT
public:
    // Watches every dialog of the application from now on, for as long as the keeper lives.
    explicit DialogKeeper(QObject* parent = nullptr);
    ~DialogKeeper() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
