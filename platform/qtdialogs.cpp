// Message boxes with the Windows style bits, and the file-open dialog.
#include "qtdialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

int QtDialogs::messageBox(const QString& text, int style, const QString& title) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (style & 0x70) {
    case mb::Critical: icon = QMessageBox::Critical; break;
    case mb::Question: icon = QMessageBox::Question; break;
    case mb::Exclamation: icon = QMessageBox::Warning; break;
    case mb::Information: icon = QMessageBox::Information; break;
    default: break;
    }
    // Texts break their lines with CR as Windows boxes do; Qt's label breaks at LF.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon, title.isEmpty() ? QStringLiteral("Mavrin") : title, shown, QMessageBox::NoButton,
                    m_parent);
    box.setTextFormat(Qt::PlainText);
    const int buttons = style & 7;
    const bool secondIsDefault = (style & 0x300) == mb::DefaultButton2;
    if (buttons == mb::YesNo) {
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        box.setDefaultButton(secondIsDefault ? no : yes);
        box.setEscapeButton(no);
    } else if (buttons == mb::RetryCancel) {
        QPushButton* retry = box.addButton(QMessageBox::Retry);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(secondIsDefault ? cancel : retry);
        box.setEscapeButton(cancel);
    } else {
        QPushButton* ok = box.addButton(QMessageBox::Ok);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    if (buttons == mb::YesNo) return clicked == QMessageBox::Yes ? mb::Yes : mb::No;
    if (buttons == mb::RetryCancel) return clicked == QMessageBox::Retry ? mb::Retry : mb::Cancel;
    return mb::OK;
}

std::optional<QString> QtDialogs::openFile(const FileOpenRequest& req) {
    const QString chosen =
        QFileDialog::getOpenFileName(m_parent, req.title, req.initialName, qtFilterFrom(req.filter));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}
