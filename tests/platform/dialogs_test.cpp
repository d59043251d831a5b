// The filter conversion and the message box's icon, buttons, default and escape answers.
#include "qtdialogs.h"

#include "tempprogdir.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct FilterCase {
    QString vb;
    QString qt;
};

class FilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTable, BecomesQtsList) { EXPECT_EQ(qtFilterFrom(GetParam().vb), GetParam().qt); }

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
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

void answerNextBox(int key, BoxSeen& seen) {
    QTimer::singleShot(0, [key, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(key, seen);   // not shown yet: look again on the next turn
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text().remove(QLatin1Char('&'));
        seen.buttons.sort();
        if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
}

struct BoxCase {
    const char* what;
    int style;
    int key;
    int expected;
    QMessageBox::Icon icon;
    QStringList buttons;
    QString defaultButton;
};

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
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.defaultButton, c.defaultButton);
}

const QStringList kOk{QStringLiteral("OK")};
const QStringList kYesNo{QStringLiteral("No"), QStringLiteral("Yes")};

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxTable,
    ::testing::Values(
        BoxCase{"information OK", mb::OKOnly + mb::Information, Qt::Key_Return, mb::OK, QMessageBox::Information,
                kOk, QStringLiteral("OK")},
        BoxCase{"critical OK, escape", mb::Critical, Qt::Key_Escape, mb::OK, QMessageBox::Critical, kOk,
                QStringLiteral("OK")},
        BoxCase{"exclamation", mb::Exclamation, Qt::Key_Return, mb::OK, QMessageBox::Warning, kOk,
                QStringLiteral("OK")},
        BoxCase{"question, Enter takes Yes", mb::YesNo + mb::Question, Qt::Key_Return, mb::Yes,
                QMessageBox::Question, kYesNo, QStringLiteral("Yes")},
        BoxCase{"question, default No, Enter takes No", mb::YesNo + mb::Question + mb::DefaultButton2,
                Qt::Key_Return, mb::No, QMessageBox::Question, kYesNo, QStringLiteral("No")},
        BoxCase{"Escape is No", mb::YesNo + mb::Question, Qt::Key_Escape, mb::No, QMessageBox::Question, kYesNo,
                QStringLiteral("Yes")},
        BoxCase{"no icon", mb::OKOnly, Qt::Key_Return, mb::OK, QMessageBox::NoIcon, kOk, QStringLiteral("OK")}));

TEST(MessageBox, EmptyTitleIsMavrin) {
    QtDialogs dialogs;
    BoxSeen seen;
    answerNextBox(Qt::Key_Return, seen);
    dialogs.messageBox(QStringLiteral("x"), mb::OKOnly, QString());
    EXPECT_EQ(seen.title, QStringLiteral("Mavrin"));
}

TEST(MessageBox, CarriageReturnsBreakLines) {
    QtDialogs dialogs;
    BoxSeen seen;
    answerNextBox(Qt::Key_Return, seen);
    dialogs.messageBox(QString::fromUtf8("手詰まりです\r\rクリア率 ： 50 %"), mb::Exclamation, "Mavrin");
    EXPECT_EQ(seen.text, QString::fromUtf8("手詰まりです\n\nクリア率 ： 50 %"));
}

// Handles the next file dialog: records its filters and starting file, then picks file
// (or cancels when file is empty).
struct FileDialogSeen {
    QStringList filters;
    QStringList startFiles;
    QString title;
};

void answerNextFileDialog(const QString& file, FileDialogSeen& seen) {
    QTimer::singleShot(0, [file, &seen] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            answerNextFileDialog(file, seen);
            return;
        }
        seen.filters = dlg->nameFilters();
        seen.startFiles = dlg->selectedFiles();
        seen.title = dlg->windowTitle();
        if (file.isEmpty()) {
            dlg->reject();
        } else {
            dlg->selectFile(file);
            QMetaObject::invokeMethod(dlg, "accept");
        }
    });
}

class FileDialogTest : public ::testing::Test {
protected:
    TempProgDir dir;
    QtDialogs dialogs;
    FileOpenRequest request() const {
        FileOpenRequest req;
        req.filter = QString::fromUtf8("INIﾌｧｲﾙ|*.ini|すべてのﾌｧｲﾙ|*.*||");
        req.initialName = dir.file(QStringLiteral("Mavrin.ini"));
        req.flags = 4;
        req.title = QStringLiteral("Config");
        return req;
    }
};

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

TEST_F(FileDialogTest, CancelGivesNothing) {
    FileDialogSeen seen;
    answerNextFileDialog(QString(), seen);
    EXPECT_FALSE(dialogs.openFile(request()).has_value());
    EXPECT_FALSE(seen.filters.isEmpty());
}

}  // namespace
