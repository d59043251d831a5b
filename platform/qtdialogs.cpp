// Message boxes with the Windows style bits, and the file-open dialog.
#include "qtdialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace {

// Gives the keyboard focus back to the window a box or dialog opened over, once it closes:
// without a window manager nothing else does, and the keys would go nowhere.
class FocusReturn {
public:
    // Made before the box is shown, since showing it moves the focus: the widget that has it now
    // is the one to return to. A null window leaves the destructor with nothing to do.
    explicit FocusReturn(QWidget* over)
        : m_window(over ? over->window() : nullptr), m_focus(QApplication::focusWidget()) {}
    // Each caller declares its FocusReturn ahead of the box, so C++ destroys the box first and
    // this runs once it is gone. A window hidden in the meantime is left alone.
    ~FocusReturn() {
        if (!m_window || !m_window->isVisible()) return;
        m_window->activateWindow();
        // The widget may have been deleted or moved to another window while the box was open; then
        // the window alone is activated.
        if (m_focus && m_focus->window() == m_window) m_focus->setFocus(Qt::OtherFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    // QPointers, because the box runs an event loop in which either widget can be deleted; they
    // turn null instead of dangling.
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

}  // namespace

std::unique_ptr<QTranslator> QtDialogs::installQtJapanese() {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    // Installing does not hand over ownership, and a destroyed QTranslator removes itself from the
    // application: the caller must hold the result for as long as the texts are wanted.
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

QPixmap QtDialogs::iconPicture(const QString& kind, int logicalSide, qreal devicePixelRatio) {
    if (kind.isEmpty() || logicalSide <= 0) return {};
    // Written as a negation so that NaN, which compares false with everything, also becomes 1.0.
    if (!(devicePixelRatio > 0)) devicePixelRatio = 1.0;
    // Rounded up to whole device pixels: a side of 32 at a scale of 1.25 gives 40, at 1.33 gives
    // 43 (from 42.56).
    const int side = qCeil(logicalSide * devicePixelRatio);
    QImageReader reader(QStringLiteral(":/icons/") + kind + QStringLiteral(".svg"), "svg");
    // Set before read, so the SVG is drawn at this size rather than drawn at its own and scaled
    // afterwards.
    reader.setScaledSize(QSize(side, side));
    QImage image = reader.read();
    if (image.isNull()) return {};
    QPixmap pix = QPixmap::fromImage(std::move(image));
    // Without the ratio, a picture of 40 pixels made for a side of 32 would be laid out as 40
    // logical pixels.
    pix.setDevicePixelRatio(devicePixelRatio);
    return pix;
}

QString QtDialogs::iconKind(int style) {
    // In the Windows layout the icon is a number in bits 4 to 6, not a set of flags: 0x30 is the
    // warning, though it contains the bits of 0x10 and 0x20. Hence the whole field is masked and
    // compared.
    switch (style & 0x70) {
    case mb::Critical: return QStringLiteral("critical");
    case mb::Question: return QStringLiteral("question");
    case mb::Exclamation: return QStringLiteral("warning");
    case mb::Information: return QStringLiteral("information");
    default: return {};
    }
}

QWidget* QtDialogs::owner() const {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) return active;
    if (m_parent && m_parent->isVisible()) return m_parent;
    // Only plain windows count here; popups, tooltips and dialogs have another window type.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window) return w;
    return m_parent;
}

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
    // CR LF goes first: were lone CRs replaced before it, each CR LF would become two line breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QWidget* over = owner();
    const FocusReturn focusBack(over);
    QMessageBox box(icon, title.isEmpty() ? QStringLiteral("Mavrin") : title, shown, QMessageBox::NoButton, over);
    // Left to guess, Qt could take a text containing tags for rich text and swallow them.
    box.setTextFormat(Qt::PlainText);
    // Our own icons, drawn for the screen's scale, so they are sharp at any size; the box keeps
    // its icon kind in a property (setting a picture clears the standard one).
    const QString kind = iconKind(style);
    const QPixmap pix = iconPicture(kind, box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box),
                                    box.devicePixelRatioF());
    // With no drawn icon, the standard one given to the constructor stays.
    if (!pix.isNull()) box.setIconPixmap(pix);
    box.setProperty("iconKind", kind);
    // The low three bits choose the buttons, 0x300 the default one. With the Windows values, 0x124
    // is Yes and No (4), the question icon (0x20) and the second button as default (0x100).
    const int buttons = style & 7;
    const bool secondIsDefault = (style & 0x300) == mb::DefaultButton2;
    if (buttons == mb::YesNo) {
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        box.setDefaultButton(secondIsDefault ? no : yes);
        // Esc and closing the window count as this button, so dismissing the box never means Yes.
        box.setEscapeButton(no);
    } else if (buttons == mb::RetryCancel) {
        QPushButton* retry = box.addButton(QMessageBox::Retry);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(secondIsDefault ? cancel : retry);
        box.setEscapeButton(cancel);
    } else {
        // Any other button set ends here with a lone OK, and mb::OK is returned however the box is
        // closed.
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
    QWidget* over = owner();
    const FocusReturn focusBack(over);
    QFileDialog dialog(over, req.title, req.initialName, qtFilterFrom(req.filter));
    dialog.setObjectName(QStringLiteral("openFile"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Long names are shown whole: the list with details, its name column taking the room left.
    dialog.setViewMode(QFileDialog::Detail);
    // Looked up by the object name inside Qt's own dialog; where no such view exists, the columns
    // are simply left as they are.
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Otherwise the last column would also take a share of the spare width meant for the
        // names.
        tree->header()->setStretchLastSection(false);
        tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < tree->header()->count(); ++c)
            tree->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    // In the middle of the screen, large enough for the names, never larger than the screen.
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        // For an available area of 1366 by 768 this gives 960 by 614: the width meets its cap, the
        // height is eight tenths of the area.
        const QSize size(std::min(avail.width() * 9 / 10, 960), std::min(avail.height() * 8 / 10, 620));
        dialog.resize(size);
        dialog.move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

std::optional<QString> QtDialogs::askText(const QString& title, const QString& label,
                                          const std::function<QString(const QString&)>& problem,
                                          const std::function<QString(const QString&)>& note) {
    QWidget* over = owner();
    const FocusReturn focusBack(over);
    QDialog dialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(label, &dialog));
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("text"));
    layout->addWidget(edit);
    auto* noted = new QLabel(&dialog);
    noted->setObjectName(QStringLiteral("note"));
    layout->addWidget(noted);
    // Captures locals by reference, which holds because the dialog, and the connection with it,
    // ends before this function returns. A missing note function gives an empty line, which is
    // hidden.
    const auto showNote = [&](const QString& text) {
        const QString line = note ? note(text) : QString();
        noted->setText(line);
        noted->setVisible(!line.isEmpty());
    };
    // textChanged comes only with a change, so the note for the still empty text is shown by hand.
    showNote(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, showNote);
    auto* wrong = new QLabel(&dialog);
    wrong->setObjectName(QStringLiteral("problem"));
    QPalette red = wrong->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    wrong->setPalette(red);
    wrong->hide();
    layout->addWidget(wrong);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK closes the dialog only for a text without a problem; otherwise the line says why.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // Without a problem function every text is accepted, the empty one included.
        const QString why = problem ? problem(edit->text()) : QString();
        if (why.isEmpty()) {
            dialog.accept();
            return;
        }
        wrong->setText(why);
        wrong->show();
        // The refused text is selected, so typing replaces it.
        edit->selectAll();
        edit->setFocus();
    });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return edit->text();
}
