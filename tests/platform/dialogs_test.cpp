// The filter conversion and the message box's icon, buttons, default and escape answers.
#include "qtdialogs.h"

#include "tempprogdir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QtMath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the QtDialogs boxes without a person at the keyboard. messageBox, askText and openFile
// return only once their box is closed, so a test first queues a helper and then makes the call.
// The helper's single-shot timer fires while the box is open, finds it as the active modal widget,
// copies what it shows into a record owned by the test, and answers it. The checks run after the
// call has returned, so they read the record and not the box. The filter table and the icon test
// open no box and need no helper.
struct FilterCase {
    QString vb;
    QString qt;
};

class FilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTable, BecomesQtsList) { EXPECT_EQ(qtFilterFrom(GetParam().vb), GetParam().qt); }

// Bars split the text into pairs of name and pattern, semicolons between patterns become blanks,
// and the closing bars add no entry. A name without a pattern gets "*", and an empty filter stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTable,
    ::testing::Values(
        FilterCase{QString::fromUtf8("INIﾌｧｲﾙ|*.ini|すべてのﾌｧｲﾙ|*.*||"),
                   QString::fromUtf8("INIﾌｧｲﾙ (*.ini);;すべてのﾌｧｲﾙ (*.*)")},
        FilterCase{QStringLiteral("Pictures|*.bmp;*.rle;*.wmf|All|*.*"),
                   QStringLiteral("Pictures (*.bmp *.rle *.wmf);;All (*.*)")},
        FilterCase{QStringLiteral("Sound|*.wav"), QStringLiteral("Sound (*.wav)")},
        FilterCase{QStringLiteral("Odd"), QStringLiteral("Odd (*)")},
        FilterCase{QString(), QString()}));

// Answers the next message box that opens: records what it shows, then presses key.
struct BoxSeen {
    QString title, text;
    QString icon;           // our icon's kind, empty for none
    QPixmap iconPixmap;
    // Read while the box is open; times iconSide it gives the pixel width expected of the icon,
    // for example 32 at 1.5 gives 48.
    qreal boxScale = 1.0;
    int iconSide = 0;       // the style's icon size in logical pixels
    QStringList buttons;
    QString defaultButton;
};

// Call this before opening the box, since the opening call blocks. seen is held by reference and
// must outlive the box; key is copied because this function returns before the timer fires. It
// queues itself again for as long as no message box is up, so it has to be paired with a call that
// opens one.
void answerNextBox(int key, BoxSeen& seen) {
    QTimer::singleShot(0, [key, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(key, seen);   // not shown yet: look again on the next turn
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->property("iconKind").toString();
        seen.iconPixmap = box->iconPixmap();
        seen.boxScale = box->devicePixelRatioF();
        seen.iconSide = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
        // The ampersand marks the shortcut letter in a label and is dropped, so that names compare
        // as they are read.
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text().remove(QLatin1Char('&'));
        // The order of buttons differs between platform styles; sorting makes the list comparable,
        // which is why kYesNo has No first.
        seen.buttons.sort();
        if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        // The key press closes the box and lets messageBox return, so everything has to be read
        // before it.
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
}

// style is the sum of mb flags handed to messageBox, key the Qt key pressed in the box, and
// expected the mb answer. An empty icon means that no picture may show.
struct BoxCase {
    const char* what;
    int style;
    int key;
    int expected;
    QString icon;
    QStringList buttons;
    QString defaultButton;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's text in a
// failure instead of the struct's bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }

class MessageBoxTable : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTable, ShowsAndAnswersLikeWindows) {
    const auto& c = GetParam();
    QtDialogs dialogs;
    BoxSeen seen;
    answerNextBox(c.key, seen);
    const int result = dialogs.messageBox(QString::fromUtf8("手詰まりです"), c.style, QStringLiteral("Mavrin"));
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(seen.title, QStringLiteral("Mavrin"));
    EXPECT_EQ(seen.text, QString::fromUtf8("手詰まりです"));
    EXPECT_EQ(seen.icon, c.icon);
    if (c.icon.isEmpty()) {
        EXPECT_TRUE(seen.iconPixmap.isNull());
    } else {
        // Drawn for the box's scale: as many pixels as the logical size times the scale.
        ASSERT_FALSE(seen.iconPixmap.isNull());
        EXPECT_EQ(seen.iconPixmap.devicePixelRatio(), seen.boxScale);
        // Rounded up because a fractional scale need not give whole pixels.
        EXPECT_EQ(seen.iconPixmap.width(), qCeil(seen.iconSide * seen.boxScale));
    }
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.defaultButton, c.defaultButton);
}

const QStringList kOk{QStringLiteral("OK")};
const QStringList kYesNo{QStringLiteral("No"), QStringLiteral("Yes")};

// Styles without mb::OKOnly still expect the OK button, so that is the box shown when no other
// buttons are asked for. Escape answers OK where that is the lone button, and No on a yes/no box
// even though Yes is its default.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxTable,
    ::testing::Values(
        BoxCase{"information OK", mb::OKOnly + mb::Information, Qt::Key_Return, mb::OK, QStringLiteral("information"),
                kOk, QStringLiteral("OK")},
        BoxCase{"critical OK, escape", mb::Critical, Qt::Key_Escape, mb::OK, QStringLiteral("critical"), kOk,
                QStringLiteral("OK")},
        BoxCase{"exclamation", mb::Exclamation, Qt::Key_Return, mb::OK, QStringLiteral("warning"), kOk,
                QStringLiteral("OK")},
        BoxCase{"question, Enter takes Yes", mb::YesNo + mb::Question, Qt::Key_Return, mb::Yes,
                QStringLiteral("question"), kYesNo, QStringLiteral("Yes")},
        BoxCase{"question, default No, Enter takes No", mb::YesNo + mb::Question + mb::DefaultButton2,
                Qt::Key_Return, mb::No, QStringLiteral("question"), kYesNo, QStringLiteral("No")},
        BoxCase{"Escape is No", mb::YesNo + mb::Question, Qt::Key_Escape, mb::No, QStringLiteral("question"), kYesNo,
                QStringLiteral("Yes")},
        BoxCase{"no icon", mb::OKOnly, Qt::Key_Return, mb::OK, QString(), kOk, QStringLiteral("OK")}));

// The icons are drawn from their outlines at each scale, not blown up from a small picture.
TEST(MessageBox, IconsAreSharpAtEveryScale) {
    for (const char* kind : {"critical", "question", "warning", "information"}) {
        SCOPED_TRACE(kind);
        const QPixmap one = QtDialogs::iconPicture(QString::fromLatin1(kind), 32, 1.0);
        const QPixmap two = QtDialogs::iconPicture(QString::fromLatin1(kind), 32, 2.0);
        ASSERT_FALSE(one.isNull());
        ASSERT_FALSE(two.isNull());
        // The side passed in is in logical pixels, so 32 at scale 2 makes a picture 64 pixels wide
        // and high.
        EXPECT_EQ(two.size(), QSize(64, 64));
        EXPECT_EQ(two.devicePixelRatio(), 2.0);
        const QImage a = one.toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage b = two.toImage().convertToFormat(QImage::Format_ARGB32);
        // Transparent corner, opaque middle of the sign.
        EXPECT_EQ(qAlpha(b.pixel(1, 1)), 0);
        EXPECT_EQ(qAlpha(b.pixel(32, 40)), 255);
        // An edge is at most a pixel or two of blend at 64 px: count half-transparent pixels
        // along the middle row; a 32-px picture stretched to 64 would blur each edge over ~4.
        int blended = 0;
        for (int x = 0; x < 64; ++x) {
            const int alpha = qAlpha(b.pixel(x, 32));
            // The margins of 20 leave out pixels that are nearly clear or nearly solid, so that
            // just the real blend of an edge is counted.
            if (alpha > 20 && alpha < 235) ++blended;
        }
        // The limit is for the whole row, so the sign's left and right edges share these four
        // pixels.
        EXPECT_LE(blended, 4);
        const QImage stretched = a.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_NE(stretched, b);
    }
    EXPECT_TRUE(QtDialogs::iconPicture(QStringLiteral("nonesuch"), 32, 1.0).isNull());
    EXPECT_TRUE(QtDialogs::iconPicture(QString(), 32, 1.0).isNull());
}

TEST(MessageBox, EmptyTitleIsMavrin) {
    QtDialogs dialogs;
    BoxSeen seen;
    answerNextBox(Qt::Key_Return, seen);
    dialogs.messageBox(QStringLiteral("x"), mb::OKOnly, QString());
    EXPECT_EQ(seen.title, QStringLiteral("Mavrin"));
}

// Notes where the next message box shows, then presses Return in it.
void noteWhereNextBoxShows(QRect& at) {
    // Waits for the box to be visible as well as active, since its frame may not have reached its
    // final place before that.
    QTimer::singleShot(10, [&at] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            noteWhereNextBoxShows(at);   // not shown yet: look again shortly
            return;
        }
        at = box->frameGeometry();
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// The main window hides while the puzzle shows: a box opens over the shown window, not over the
// hidden parent at the top of the screen.
TEST(MessageBox, OpensOverTheShownWindowWhenItsParentIsHidden) {
    // Never shown. Its centre lies near 150,100 and the puzzle's near 650,500, so a box centred on
    // the wrong window misses by hundreds of pixels.
    QWidget hiddenMain;
    hiddenMain.setGeometry(0, 0, 300, 200);
    QWidget puzzle;
    puzzle.setGeometry(400, 300, 500, 400);
    puzzle.show();
    QtDialogs dialogs(&hiddenMain);
    QRect boxAt;
    noteWhereNextBoxShows(boxAt);
    dialogs.messageBox(QString::fromUtf8("Great！( Move: 49 )"), mb::OKOnly | mb::Information, "Mavrin");
    // A default QRect is invalid, so this fails if the helper never noted a place.
    ASSERT_TRUE(boxAt.isValid());
    // manhattanLength adds the offsets in x and y; the 4 leaves room for the rounding when odd
    // sizes are halved.
    EXPECT_LE((boxAt.center() - puzzle.frameGeometry().center()).manhattanLength(), 4)
        << "box at " << boxAt.x() << "," << boxAt.y();
}

TEST(MessageBox, QtsOwnTextsReadInJapanese) {
    const auto japanese = QtDialogs::installQtJapanese();
    ASSERT_NE(japanese, nullptr) << "Qt's Japanese translations are not installed";
    QtDialogs dialogs;
    BoxSeen seen;
    answerNextBox(Qt::Key_Escape, seen);
    dialogs.messageBox(QStringLiteral("Give Up"), mb::YesNo | mb::Question, "Mavrin");
    ASSERT_EQ(seen.buttons.size(), 2);
    // Either word will do in either place, as the sorted order of the translated labels is not
    // what is checked.
    for (const QString& b : seen.buttons) EXPECT_TRUE(b.contains(QStringLiteral("はい")) || b.contains(QStringLiteral("いいえ"))) << b.toStdString();
    QFileDialog open;
    // Qt's own dialog has child widgets to search; with a native one findChild would have no
    // button box to find.
    open.setOption(QFileDialog::DontUseNativeDialog);
    auto* box = open.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    // Only the absence of the English word is checked, which leaves the exact wording to Qt's
    // translation.
    EXPECT_NE(box->button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Cancel"));
    // Taken out again so that tests run later in this process meet the untranslated labels their
    // tables expect.
    QCoreApplication::removeTranslator(japanese.get());
}

// Without a window manager nothing hands the focus back after a box: the program does.
TEST(MessageBox, FocusGoesBackToTheWindowThatOpenedIt) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    edit->setFocus();
    // The window must really be active before the box opens; otherwise the check below could not
    // tell focus given back from focus never held.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QtDialogs dialogs(&window);
    BoxSeen seen;
    answerNextBox(Qt::Key_Return, seen);
    dialogs.messageBox(QStringLiteral("x"), mb::OKOnly, QString());
    // Activation may arrive some turns of the event loop later, so it is waited for, up to two
    // seconds, before the focus widget is compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

// Each carriage return becomes one line feed, so a pair of them keeps its empty line and is not
// merged into a single break.
TEST(MessageBox, CarriageReturnsBreakLines) {
    QtDialogs dialogs;
    BoxSeen seen;
    answerNextBox(Qt::Key_Return, seen);
    dialogs.messageBox(QString::fromUtf8("手詰まりです\r\rクリア率 ： 50 %"), mb::Exclamation, "Mavrin");
    EXPECT_EQ(seen.text, QString::fromUtf8("手詰まりです\n\nクリア率 ： 50 %"));
}

// Runs act on the next text dialog once it is open.
void onNextTextDialog(std::function<void(QDialog*)> act) {
    // act is copied because this function returns before the timer fires, but whatever act itself
    // holds by reference must live until the dialog closes. The line edit named "text" tells this
    // dialog from other modal ones. act has to close the dialog, or the call that opened it does
    // not return.
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->findChild<QLineEdit*>(QStringLiteral("text"))) {
            onNextTextDialog(act);   // not shown yet: look again on the next turn
            return;
        }
        act(dlg);
    });
}

// What the note line says, or "<hidden>".
QString noteOf(QDialog* dlg) {
    const auto* note = dlg->findChild<QLabel*>(QStringLiteral("note"));
    if (!note) return QStringLiteral("<missing>");
    // isHidden reads the label's own flag, so the answer does not depend on whether the dialog
    // around it is on screen.
    return note->isHidden() ? QStringLiteral("<hidden>") : note->text();
}

// One dialog goes through five noted states: empty, "12", cleared, "x", and "x" after a refused
// OK. It then closes on "7", which is the answer returned.
TEST(TextDialog, TheNoteFollowsTheTextAsItIsTyped) {
    QtDialogs dialogs;
    QStringList notes;
    QString problem;
    onNextTextDialog([&](QDialog* dlg) {
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("text"));
        notes << noteOf(dlg);
        QTest::keyClicks(edit, QStringLiteral("12"));
        notes << noteOf(dlg);
        edit->clear();
        notes << noteOf(dlg);
        QTest::keyClicks(edit, QStringLiteral("x"));
        notes << noteOf(dlg);
        // OK on a text with a problem: the line says why, the note stays.
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        // The refused OK leaves the dialog open, so its problem line can be read here and the same
        // dialog can go on to take "7".
        problem = dlg->findChild<QLabel*>(QStringLiteral("problem"))->text();
        notes << noteOf(dlg);
        edit->setText(QStringLiteral("7"));
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The first function names the problem with a text, empty when it is acceptable; the second
    // gives the note, empty to hide the line. "x" has both, so the test sees that neither line
    // pushes out the other.
    const auto answer = dialogs.askText(
        QStringLiteral("配置番号で再挑戦"), QStringLiteral("番号"),
        [](const QString& t) { return t == QStringLiteral("x") ? QStringLiteral("数ではありません") : QString(); },
        [](const QString& t) { return t.isEmpty() ? QString() : QStringLiteral("note of ") + t; });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, QStringLiteral("7"));
    EXPECT_EQ(problem, QStringLiteral("数ではありません"));
    EXPECT_EQ(notes, (QStringList{QStringLiteral("<hidden>"), QStringLiteral("note of 12"), QStringLiteral("<hidden>"),
                                  QStringLiteral("note of x"), QStringLiteral("note of x")}));
}

// Both functions are left empty here, so typing must work with nothing to ask, and rejecting the
// dialog must give no answer at all.
TEST(TextDialog, WithoutANoteNoLineShows) {
    QtDialogs dialogs;
    QString note;
    onNextTextDialog([&](QDialog* dlg) {
        QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("text")), QStringLiteral("5"));
        note = noteOf(dlg);
        dlg->reject();
    });
    EXPECT_FALSE(dialogs.askText(QStringLiteral("t"), QStringLiteral("l"), {}, {}).has_value());
    EXPECT_EQ(note, QStringLiteral("<hidden>"));
}

// Handles the next file dialog: records its filters and starting file, then picks file
// (or cancels when file is empty).
struct FileDialogSeen {
    QRect geometry, screen;
    QFileDialog::ViewMode view = QFileDialog::List;
    // Both stay 0 when no tree view is found, and the strict comparison of the two then fails
    // instead of passing unnoticed.
    int nameColumn = 0, longNameWidth = 0;
    QStringList filters;
    QStringList startFiles;
    QString title;
};

// Used both as a file in the listed folder and as a text measured in the list's own font, so the
// column is held against a width that fits whatever font the test runs with.
const QString kLongName = QStringLiteral("2026-08-14 Matterhorn from Zermatt at dawn.jpg");

void answerNextFileDialog(const QString& file, FileDialogSeen& seen) {
    QTimer::singleShot(0, [file, &seen] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            answerNextFileDialog(file, seen);
            return;
        }
        // All of this is read before the dialog is accepted or rejected, since either one ends
        // openFile. The starting file in particular must be noted before selectFile replaces it.
        seen.geometry = dlg->frameGeometry();
        seen.screen = dlg->screen()->availableGeometry();
        seen.view = dlg->viewMode();
        // "treeView" is the object name Qt gives the detailed list in its own file dialog.
        if (auto* tree = dlg->findChild<QTreeView*>(QStringLiteral("treeView"))) {
            seen.nameColumn = tree->header()->sectionSize(0);
            seen.longNameWidth = tree->fontMetrics().horizontalAdvance(kLongName);
        }
        seen.filters = dlg->nameFilters();
        seen.startFiles = dlg->selectedFiles();
        seen.title = dlg->windowTitle();
        if (file.isEmpty()) {
            dlg->reject();
        } else {
            dlg->selectFile(file);
            // QFileDialog makes accept protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dlg, "accept");
        }
    });
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder and its own
// QtDialogs.
class FileDialogTest : public ::testing::Test {
protected:
    TempProgDir dir;
    QtDialogs dialogs;
    FileOpenRequest request() const {
        FileOpenRequest req;
        req.filter = QString::fromUtf8("INIﾌｧｲﾙ|*.ini|すべてのﾌｧｲﾙ|*.*||");
        // Names the starting file without creating it; a test that needs it on disk writes it
        // first.
        req.initialName = dir.file(QStringLiteral("Mavrin.ini"));
        req.flags = 4;
        req.title = QStringLiteral("Config");
        return req;
    }
};

// The starting file and the picked one differ, so an openFile that merely handed back its initial
// name would be caught.
TEST_F(FileDialogTest, ChosenFileComesBackWithFiltersAndStartName) {
    dir.write(QStringLiteral("Mavrin.ini"), "[Color1]\r\n");
    const QString other = dir.write(QStringLiteral("other.ini"), "[Color1]\r\n");
    FileDialogSeen seen;
    answerNextFileDialog(other, seen);
    const auto chosen = dialogs.openFile(request());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, other);
    EXPECT_EQ(seen.filters, (QStringList{QString::fromUtf8("INIﾌｧｲﾙ (*.ini)"), QString::fromUtf8("すべてのﾌｧｲﾙ (*.*)")}));
    EXPECT_EQ(seen.startFiles, QStringList{dir.file(QStringLiteral("Mavrin.ini"))});
    EXPECT_EQ(seen.title, QStringLiteral("Config"));
}

TEST_F(FileDialogTest, OpensInTheMiddleOfTheScreenWithRoomForLongNames) {
    dir.write(kLongName, "x");
    FileDialogSeen seen;
    answerNextFileDialog(QString(), seen);
    // The answer is ignored: the empty name makes the helper cancel, and just the recorded look of
    // the dialog counts.
    dialogs.openFile(request());
    EXPECT_EQ(seen.view, QFileDialog::Detail);
    EXPECT_TRUE(seen.screen.contains(seen.geometry)) << seen.geometry.x() << "," << seen.geometry.y();
    // Offsets in x and y together may come to 4 pixels, again for rounding.
    EXPECT_LE((seen.geometry.center() - seen.screen.center()).manhattanLength(), 4);
    EXPECT_GE(seen.geometry.width(), seen.screen.width() / 2);
    EXPECT_GT(seen.nameColumn, seen.longNameWidth);
}

TEST_F(FileDialogTest, CancelGivesNothing) {
    FileDialogSeen seen;
    answerNextFileDialog(QString(), seen);
    EXPECT_FALSE(dialogs.openFile(request()).has_value());
    // Shows that the dialog did open and was then cancelled, and that the empty answer did not
    // come from openFile giving up before it.
    EXPECT_FALSE(seen.filters.isEmpty());
}

}  // namespace
