// The High Score window: view form, entry form, name entry, the file it writes and a store
// that fails.
#include "clearedgame.h"
#include "fakedialogs.h"
#include "fixedscreen.h"
#include "form2.h"
#include "highscorefile.h"
#include "inifile.h"
#include "qtdialogs.h"
#include "record.h"
#include "scorefiles.h"
#include "tablelabel.h"
#include "tabletext.h"
#include "tempprogdir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <functional>

namespace {

using scores::Table;

const std::string V = "2000,,Velmo";

// A title bar and nothing else: no system menu, no minimise, maximise, close or help box,
// asked of the window system too (the platform window, once shown).
void expectNoControlBox(const Form2& f)
{
    const Qt::WindowFlags boxes = Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                  Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
    ASSERT_NE(f.windowHandle(), nullptr);
    for (const Qt::WindowFlags flags : {f.windowFlags(), f.windowHandle()->flags()}) {
        EXPECT_EQ(flags & boxes, Qt::WindowFlags());
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    }
    EXPECT_EQ(f.windowType(), Qt::Dialog);
}

// The rightmost pixel column with dark ink inside the label's frame, -1 for none.
int rightmostInk(QLabel& label)
{
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);
    const QRect inside = label.contentsRect();
    for (int x = inside.right(); x >= inside.left(); --x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 160)
                return x;
        }
    }
    return -1;
}

// Every line of a table shows whole: the label is at least as wide as each line's advance
// in the label's own font plus its frame, and the ink ends where it ends in a copy of the
// label with room to spare (a slanted last letter is not cut off either).
void expectLinesShowWhole(QLabel& table)
{
    const QFontMetricsF metrics(table.font());
    for (const QString& line : table.text().split(QLatin1Char('\n'))) {
        EXPECT_GE(table.width(), std::ceil(metrics.horizontalAdvance(line)) + 2 * table.frameWidth())
            << table.objectName().toStdString() << ": " << line.toStdString();
    }

    TableLabel ample;
    ample.setFrameStyle(table.frameStyle());
    ample.setLineWidth(table.lineWidth());
    ample.setFont(table.font());
    ample.setPalette(table.palette());
    ample.setAutoFillBackground(true);
    ample.setText(table.text());
    ample.resize(table.width() + 200, table.height());
    const int ink = rightmostInk(table);
    ASSERT_GT(ink, 0) << table.objectName().toStdString();
    EXPECT_EQ(ink, rightmostInk(ample)) << table.objectName().toStdString() << ": the widest line is cut off";
}

// Scripted dialogs that can also act while a box is up, as a player who mends the file would.
class PlayerDialogs : public FakeDialogs {
public:
    int messageBox(const QString& text, int style, const QString& title) override
    {
        if (whileUp)
            whileUp();
        return FakeDialogs::messageBox(text, style, title);
    }
    std::function<void()> whileUp;
};

// Types text key by key as a keyboard would, characters beyond ASCII included (QTest's
// keyClicks takes ASCII only); each key carries one character, a surrogate pair whole.
void typeText(QWidget* w, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, len), Qt::NoModifier);
        i += len;
    }
}

class Form2Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { delete highScores.current(); }

    QString datPath() const { return dir.file(QStringLiteral("Mavrin.dat")); }
    // The stored records as text, and as the bytes the file holds.
    Table read(bool points, int sizeMode)
    {
        Table text;
        const Table bytes = readBytes(points, sizeMode);
        for (int i = 0; i < 5; ++i)
            text[i] = fromCp932(QByteArray::fromStdString(bytes[i])).toStdString();
        return text;
    }
    Table readBytes(bool points, int sizeMode)
    {
        return HighScoreFile(ini, datPath()).readTable(points, sizeMode, "Null");
    }
    // The table text the window shows for records as the file holds them.
    static QString shownText(bool points, int sizeMode, const Table& records)
    {
        return QString::fromStdString(scores::tableText(points, sizeMode + 1, shownTable(records)));
    }

    // Runs the entry form; act works on the open modal window, which is closed afterwards
    // in any case so a failing test cannot hang in exec().
    void runEntry(const ClearedGameRank& rank, const std::function<void(Form2&)>& act, int sizeMode = 0)
    {
        runEntryWith(dialogs, rank, act, sizeMode);
    }
    void runEntryWith(Dialogs& asking, const ClearedGameRank& rank, const std::function<void(Form2&)>& act,
                      int sizeMode = 0)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<Form2*>(QApplication::activeModalWidget());
            if (form) {
                ran = true;
                act(*form);
                if (form->isVisible())
                    form->done(0);
            }
        });
        highScores.showEntry(ini, asking, screen, datPath(), lists, sizeMode, rank.scoreRank, rank.timeRank, 0x00FFFF,
                         nullptr);
        ASSERT_TRUE(ran) << "the entry form was not modal";
        EXPECT_EQ(highScores.current(), nullptr) << "a closed window must not linger";
    }

    Form2* showView(int sizeMode, const QString& caption = QStringLiteral("High Score"))
    {
        return highScores.showView(ini, screen, datPath(), lists, sizeMode, nullptr, caption);
    }

    static QLabel* label(Form2& f, int i) { return f.findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i)); }
    static QLineEdit* text1(Form2& f) { return f.findChild<QLineEdit*>(QStringLiteral("Text1")); }
    static QPushButton* command1(Form2& f) { return f.findChild<QPushButton*>(QStringLiteral("Command1")); }

    TempProgDir dir;
    DiskIniFile ini;
    PlayerDialogs dialogs;
    FixedScreen screen{1024, 768, 15.0};
    HighScoreWindow highScores;
    scores::HighScoreLists lists;
};

TEST_F(Form2Test, EntryStoresTheNameAndTurnsIntoAViewOfTheLists)
{
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 2500, 300, lists);
    ASSERT_TRUE(r.entered());

    runEntry(r, [&](Form2& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("High Score"));
        EXPECT_TRUE(f.isModal());
        EXPECT_EQ(f.mode(), Form2::Mode::Entry);
        EXPECT_TRUE(label(f, 2)->isVisible());
        EXPECT_EQ(f.labelText(2), QStringLiteral("     Score No.1     Time No.1"));
        EXPECT_EQ(label(f, 2)->palette().color(QPalette::Window), QColor(0, 0, 255));
        EXPECT_EQ(label(f, 2)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        EXPECT_EQ(command1(f)->text(), QStringLiteral("OK"));
        EXPECT_TRUE(text1(f)->isVisible());
        // The lists are shown before a name is given.
        EXPECT_TRUE(f.labelText(0).contains(QStringLiteral("\r     02500     \r     02000     Velmo\r")));

        QTest::keyClicks(text1(f), QStringLiteral("Ann"));
        command1(f)->click();

        EXPECT_EQ(command1(f)->text(), QStringLiteral("Close"));
        EXPECT_EQ(f.mode(), Form2::Mode::View);
        EXPECT_FALSE(text1(f)->isVisible());
        EXPECT_TRUE(label(f, 2)->isVisible());
        EXPECT_EQ(f.labelText(2), QStringLiteral("     Score No.1     Time No.1"));
        EXPECT_EQ(f.labelText(0), QStringLiteral("  Score  < Lebel 1 >\r     02500     Ann\r     02000     Velmo\r"
                                                 "     02000     Velmo\r     02000     Velmo\r     02000     Velmo\r"));
        EXPECT_TRUE(f.labelText(1).startsWith(QStringLiteral("  Time  < Lebel 1 >\r     0300     Ann\r")));
        EXPECT_EQ(label(f, 0)->text(), QString(f.labelText(0)).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        // The button moves to the middle, keeping its height on the window.
        const QRect b = command1(f)->geometry();
        EXPECT_NEAR(b.center().x(), f.width() / 2, 1);

        command1(f)->click();   // "Close"
        EXPECT_FALSE(f.isVisible());
    });

    EXPECT_EQ(read(true, 0), (Table{"2500,,Ann", "2000,,Velmo", "2000,,Velmo", "2000,,Velmo", "2000,,Velmo"}));
    EXPECT_EQ(read(false, 0), (Table{"300,,Ann", "2000,,Velmo", "2000,,Velmo", "2000,,Velmo", "2000,,Velmo"}));
    EXPECT_EQ(lists.scoreList[0], "2500,,Ann");
    EXPECT_TRUE(dialogs.messages.empty());   // a store that works asks nothing
}

TEST_F(Form2Test, EnterOnlyMovesToTheButtonAndAnEmptyNameIsRefused)
{
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 2500, 300, lists);
    runEntry(r, [&](Form2& f) {
        QTest::keyClick(text1(f), Qt::Key_Return);
        EXPECT_EQ(f.focusWidget(), command1(f));
        command1(f)->click();   // "OK" with no name
        EXPECT_EQ(command1(f)->text(), QStringLiteral("OK"));
        EXPECT_TRUE(f.isVisible());

        // Even with a name, Enter in the box does not press the button.
        text1(f)->setFocus();
        QTest::keyClicks(text1(f), QStringLiteral("Bo"));
        QTest::keyClick(text1(f), Qt::Key_Enter);
        EXPECT_EQ(command1(f)->text(), QStringLiteral("OK"));
        EXPECT_FALSE(QFile::exists(datPath()));

        // Escape and closing do not leave the entry form without a name.
        expectNoControlBox(f);
        QTest::keyClick(&f, Qt::Key_Escape);
        text1(f)->clear();
        f.close();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.mode(), Form2::Mode::Entry);
        text1(f)->setText(QStringLiteral("Bo"));

        // Enter on the focused button presses it.
        QTest::keyClick(command1(f), Qt::Key_Return);
        EXPECT_EQ(command1(f)->text(), QStringLiteral("Close"));
    });
    EXPECT_EQ(read(true, 0)[0], "2500,,Bo");
}

TEST_F(Form2Test, NameGoesOnlyToTheTablesItEntered)
{
    dir.write(QStringLiteral("Mavrin.dat"),
              "[Score2]\r\nNo1=9000,,A\r\nNo2=8000,,B\r\nNo3=7000,,C\r\nNo4=6000,,D\r\nNo5=5000,,E\r\n"
              "[Time2]\r\nNo1=100,,A\r\nNo2=200,,B\r\nNo3=300,,C\r\nNo4=400,,D\r\nNo5=500,,E\r\n"
              "[Score1]\r\nNo1=1,,Small\r\n");
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 1, 7500, 900, lists);
    ASSERT_EQ(r.scoreRank, 3);
    ASSERT_EQ(r.timeRank, 0);
    runEntry(r, [&](Form2& f) {
        EXPECT_EQ(f.labelText(2), QStringLiteral("     Score No.3"));
        EXPECT_TRUE(f.labelText(0).startsWith(QStringLiteral("  Score  < Lebel 2 >")));
        text1(f)->setText(QStringLiteral("山田 ﾀﾛｳ"));
        command1(f)->click();
        EXPECT_TRUE(f.labelText(0).contains(QStringLiteral("     07500     山田 ﾀﾛｳ\r")));
        command1(f)->click();
    }, 1);
    EXPECT_EQ(read(true, 1), (Table{"9000,,A", "8000,,B", "7500,,山田 ﾀﾛｳ", "7000,,C", "6000,,D"}));
    EXPECT_EQ(read(false, 1), (Table{"100,,A", "200,,B", "300,,C", "400,,D", "500,,E"}));
    EXPECT_EQ(read(true, 0)[0], "1,,Small");
}

TEST_F(Form2Test, EntryLayoutFollowsTheTables)
{
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 2500, 300, lists);
    runEntry(r, [&](Form2& f) {
        const QRect l0 = label(f, 0)->geometry();
        const QRect l1 = label(f, 1)->geometry();
        const QRect l2 = label(f, 2)->geometry();
        const QRect t = text1(f)->geometry();
        const QRect b = command1(f)->geometry();
        EXPECT_EQ(l0.topLeft(), QPoint(6, 6));
        EXPECT_EQ(l0.height(), 135);
        EXPECT_EQ(l1.size(), l0.size());
        EXPECT_NEAR(l1.left() - (l0.left() + l0.width()), 1, 1);
        EXPECT_NEAR(l2.top(), 6 + 135 + 2, 1);
        EXPECT_NEAR(l2.width(), l0.width() + l1.width(), 1);
        EXPECT_NEAR(t.top(), l2.top() + l2.height() + 2, 1);
        EXPECT_EQ(b.top(), t.top());
        EXPECT_EQ(b.height(), t.height());
        EXPECT_NEAR(b.left() + b.width(), l2.left() + l2.width(), 1);
        EXPECT_NEAR(b.left() - (t.left() + t.width()), 2, 1);
        EXPECT_NEAR(f.height(), b.top() + b.height() + 6, 1);
        EXPECT_NEAR(f.width(), l1.left() + l1.width() + 6, 1);
        // Centred on the 1024 x 768 screen.
        EXPECT_NEAR(f.x(), (1024 - f.width()) / 2, 1);
        EXPECT_NEAR(f.y(), (768 - f.height()) / 2, 1);
        text1(f)->setText(QStringLiteral("x"));
        command1(f)->click();
        command1(f)->click();
    });
}

TEST_F(Form2Test, ViewOfAMissingFileShowsNullLines)
{
    Form2* f = showView(2);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    const QString nulls = QStringLiteral("\r     Null     ").repeated(5) + QStringLiteral("\r");
    EXPECT_EQ(f->labelText(0), QStringLiteral("  Score  < Lebel 3 >") + nulls);
    EXPECT_EQ(f->labelText(1), QStringLiteral("  Time  < Lebel 3 >") + nulls);
    EXPECT_EQ(label(*f, 2), nullptr);
    EXPECT_FALSE(text1(*f)->isVisible());
    EXPECT_EQ(command1(*f)->text(), QStringLiteral("Close"));
    EXPECT_FALSE(QFile::exists(datPath()));
    const QFont tableFont = label(*f, 1)->font();
    EXPECT_EQ(tableFont.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_DOUBLE_EQ(tableFont.pointSizeF(), 11.25);
    EXPECT_TRUE(tableFont.bold() && tableFont.italic());
    EXPECT_TRUE(command1(*f)->font().bold());
    EXPECT_FALSE(command1(*f)->font().italic());
    expectNoControlBox(*f);

    // Command1 sits 50 twips under the tables, in the middle; the window ends 90 twips below it.
    const QRect b = command1(*f)->geometry();
    EXPECT_EQ(b.top(), 144);   // (90 + 2025 + 50) / 15 = 144.3
    EXPECT_EQ(b.height(), 23);
    EXPECT_NEAR(b.center().x(), f->width() / 2, 1);
    EXPECT_EQ(f->height(), 173);   // 2600 twips

    QPointer<Form2> guard(f);
    command1(*f)->click();
    EXPECT_FALSE(f->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(Form2Test, ViewReadsTheFileWithTheCallersCaption)
{
    HighScoreFile(ini, datPath())
        .store(0, {{"52000,,Kay", "800,,Lu", "2000,,", "abc,,Odd", "3000,,Mo"},
                   {"95,,Kay", "12345,,Lu", "300,,", "400,,N", "500,,O"}});
    Form2* f = showView(0, QStringLiteral("Score No.6 : 520   Time No.6 : 3450"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Score No.6 : 520   Time No.6 : 3450"));
    EXPECT_EQ(f->labelText(0), QStringLiteral("  Score  < Lebel 1 >\r     52000     Kay\r     00800     Lu\r"
                                              "     02000     \r     abc     Odd\r     03000     Mo\r"));
    EXPECT_EQ(f->labelText(1), QStringLiteral("  Time  < Lebel 1 >\r     0095     Kay\r     12345     Lu\r"
                                              "     0300     \r     0400     N\r     0500     O\r"));
}

TEST_F(Form2Test, ListsWithAnEntryAreShownInsteadOfTheFile)
{
    lists.scoreList = {"2600,,Mem", "2000,,Velmo", "2000,,Velmo", "2000,,Velmo", "2000,,Velmo"};
    lists.timeList = {"200,,Mem", "2000,,Velmo", "2000,,Velmo", "2000,,Velmo", "2000,,Velmo"};
    Form2* f = showView(0);
    EXPECT_TRUE(f->labelText(0).contains(QStringLiteral("02600     Mem")));
    // The designed button place and window height stay.
    EXPECT_EQ(command1(*f)->geometry().topLeft(), QPoint(162, 148));
    EXPECT_EQ(f->height(), 181);

    QPointer<Form2> old(f);
    HighScoreWindow::clearListsForMenu(lists);
    Form2* again = showView(0);
    EXPECT_TRUE(old.isNull());   // a fresh window, the old one is gone
    EXPECT_EQ(highScores.current(), again);
    EXPECT_TRUE(again->labelText(0).contains(QStringLiteral("     Null     ")));
}

TEST_F(Form2Test, OnlyCloseLeavesTheViewForm)
{
    Form2* f = showView(0);
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->mode(), Form2::Mode::View);
    expectNoControlBox(*f);

    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(highScores.current(), f);

    // A caption set later (the "Score No.6" view) brings no boxes back.
    f->setWindowTitle(QStringLiteral("Score No.6 : 520   Time No.6 : 3450"));
    expectNoControlBox(*f);

    QPointer<Form2> guard(f);
    command1(*f)->click();
    EXPECT_FALSE(f->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// Some window managers draw a close button whatever the window asks for: it does what the
// window's own button does, in both forms.
TEST_F(Form2Test, TheWindowManagersCloseDoesWhatTheButtonDoes)
{
    Form2* view = showView(0);
    QPointer<Form2> guard(view);
    view->close();
    EXPECT_FALSE(view->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());

    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 2500, 300, lists);
    runEntry(r, [&](Form2& f) {
        f.close();   // no name yet: as "OK", nothing happens
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.mode(), Form2::Mode::Entry);
        EXPECT_FALSE(QFile::exists(datPath()));

        text1(f)->setText(QStringLiteral("Di"));
        f.close();   // as "OK": stored, the tables stay with "Close"
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.mode(), Form2::Mode::View);
        EXPECT_EQ(command1(f)->text(), QStringLiteral("Close"));

        f.close();   // as "Close"
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(read(true, 0)[0], "2500,,Di");
}

TEST_F(Form2Test, TheButtonFollowsTheFormNotItsCaption)
{
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 2500, 300, lists);
    runEntry(r, [&](Form2& f) {
        // A caption reading "Close" does not let the entry form go without a name.
        command1(f)->setText(QStringLiteral("Close"));
        command1(f)->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.mode(), Form2::Mode::Entry);

        text1(f)->setText(QStringLiteral("Cy"));
        command1(f)->click();
        EXPECT_EQ(f.mode(), Form2::Mode::View);

        // Once stored, a caption reading "OK" does not store the name a second time.
        command1(f)->setText(QStringLiteral("OK"));
        command1(f)->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(read(true, 0)[0], "2500,,Cy");
    EXPECT_EQ(read(false, 0)[0], "300,,Cy");
}

TEST_F(Form2Test, TheLongestNameShowsWholeInBothForms)
{
    // The widest line the tables are made for: a five-digit score and a 24-character name.
    const std::string name = "WWWWWWW WWWWWWWWWWWWWWWW";
    HighScoreFile(ini, datPath()).store(0, {{"99999,," + name, V, V, V, V}, {"9999,," + name, V, V, V, V}});

    Form2* view = showView(0);
    ASSERT_TRUE(view->labelText(0).contains(QString::fromStdString("     99999     " + name + "\r")));
    expectLinesShowWhole(*label(*view, 0));
    expectLinesShowWhole(*label(*view, 1));

    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 2500, 300, lists);
    ASSERT_TRUE(r.entered());
    runEntry(r, [&](Form2& f) {
        ASSERT_TRUE(f.labelText(1).contains(QString::fromStdString("     9999     " + name + "\r")));
        expectLinesShowWhole(*label(f, 0));
        expectLinesShowWhole(*label(f, 1));
        // The window holds both tables.
        EXPECT_GE(f.width(), label(f, 1)->geometry().right() + 1);
    });
}

// The ranks given to the entry form name the tables in the notice and take the name.
struct EntryRankCase {
    const char* name;
    long long score;
    long long seconds;
    const char* notice;
    Table points;
    Table times;
};

void PrintTo(const EntryRankCase& c, std::ostream* os) { *os << c.name; }

class EntryRankTest : public Form2Test, public ::testing::WithParamInterface<EntryRankCase> {};

const Table kStoredPoints = {"9000,,A", "8000,,B", "7000,,C", "6000,,D", "5000,,E"};
const Table kStoredTimes = {"100,,A", "200,,B", "300,,C", "400,,D", "500,,E"};

INSTANTIATE_TEST_SUITE_P(
    Ranks, EntryRankTest,
    ::testing::Values(
        EntryRankCase{"TimeOnly", 100, 250, "     Time No.3", kStoredPoints,
                      {"100,,A", "200,,B", "250,,Zed", "300,,C", "400,,D"}},
        EntryRankCase{"BothLast", 5500, 450, "     Score No.5     Time No.5",
                      {"9000,,A", "8000,,B", "7000,,C", "6000,,D", "5500,,Zed"},
                      {"100,,A", "200,,B", "300,,C", "400,,D", "450,,Zed"}},
        EntryRankCase{"ScoreFirstTimeSecond", 9500, 150, "     Score No.1     Time No.2",
                      {"9500,,Zed", "9000,,A", "8000,,B", "7000,,C", "6000,,D"},
                      {"100,,A", "150,,Zed", "200,,B", "300,,C", "400,,D"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(EntryRankTest, NoticeAndNameFollowTheRanks)
{
    const EntryRankCase& c = GetParam();
    HighScoreFile(ini, datPath()).store(1, {kStoredPoints, kStoredTimes});
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 1, c.score, c.seconds, lists);
    runEntry(r, [&](Form2& f) {
        EXPECT_EQ(f.labelText(2), QString::fromLatin1(c.notice));
        text1(f)->setText(QStringLiteral("Zed"));
        command1(f)->click();
        EXPECT_EQ(f.labelText(2), QString::fromLatin1(c.notice));
        command1(f)->click();
    }, 1);
    EXPECT_EQ(read(true, 1), c.points);
    EXPECT_EQ(read(false, 1), c.times);
}

// A file that cannot be written: the player is told, with the file named, and may retry.
const QByteArray kStoredTables = "[Score1]\r\nNo1=9000,,A\r\nNo2=8000,,B\r\nNo3=1000,,C\r\n"
                                 "[Time1]\r\nNo1=100,,A\r\nNo2=200,,B\r\nNo3=3000,,C\r\n";

void expectStoreFailedBox(const FakeDialogs::Message& m, const QString& path)
{
    EXPECT_EQ(m.text, QStringLiteral("ハイスコアを保存できませんでした。\r") + path);
    EXPECT_EQ(m.style, mb::RetryCancel | mb::Critical);
    EXPECT_EQ(m.title, QStringLiteral("Mavrin"));
}

TEST_F(Form2Test, RetryStoresOnceTheFileCanBeWritten)
{
    scorefiles::kReadOnly.make(datPath(), kStoredTables);
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 5000, 150, lists);
    ASSERT_EQ(r.scoreRank, 3);
    ASSERT_EQ(r.timeRank, 2);
    // Retry twice: the first time the file is still read-only, then the player mends it.
    dialogs.answerBox(mb::Retry);
    dialogs.answerBox(mb::Retry);
    dialogs.whileUp = [&] {
        if (dialogs.messages.size() == 1)
            QFile::setPermissions(datPath(), QFile::ReadOwner | QFile::WriteOwner);
    };
    runEntry(r, [&](Form2& f) {
        QTest::keyClicks(text1(f), QStringLiteral("Ann"));
        command1(f)->click();
        EXPECT_EQ(f.mode(), Form2::Mode::View);
        EXPECT_EQ(command1(f)->text(), QStringLiteral("Close"));
        EXPECT_TRUE(f.labelText(0).contains(QStringLiteral("     05000     Ann\r")));
        EXPECT_TRUE(f.labelText(1).contains(QStringLiteral("     0150     Ann\r")));
        command1(f)->click();
    });
    ASSERT_EQ(dialogs.messages.size(), 2u);
    expectStoreFailedBox(dialogs.messages[0], datPath());
    expectStoreFailedBox(dialogs.messages[1], datPath());
    EXPECT_EQ(read(true, 0), (Table{"9000,,A", "8000,,B", "5000,,Ann", "1000,,C", "2000,,Velmo"}));
    EXPECT_EQ(read(false, 0), (Table{"100,,A", "150,,Ann", "200,,B", "3000,,C", "2000,,Velmo"}));
    EXPECT_EQ(lists.scoreList[2], "5000,,Ann");
}

// Cancel leaves the file as it was and shows what it holds, not the name it never got; the
// window is then a view the player can close.
class StoreCancelTest : public Form2Test, public ::testing::WithParamInterface<scorefiles::Unwritable> {};

INSTANTIATE_TEST_SUITE_P(Files, StoreCancelTest,
                         ::testing::Values(scorefiles::kReadOnly, scorefiles::kFolder, scorefiles::kOversized),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(StoreCancelTest, ShowsTheStoredTables)
{
    GetParam().make(datPath(), kStoredTables);
    const QByteArray before = dir.read(QStringLiteral("Mavrin.dat"));
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 9500, 50, lists);
    ASSERT_EQ(r.scoreRank, 1);
    dialogs.answerBox(mb::Cancel);
    runEntry(r, [&](Form2& f) {
        QTest::keyClicks(text1(f), QStringLiteral("Ann"));
        command1(f)->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        expectStoreFailedBox(dialogs.messages[0], datPath());

        EXPECT_EQ(f.labelText(0), shownText(true, 0, readBytes(true, 0)));
        EXPECT_EQ(f.labelText(1), shownText(false, 0, readBytes(false, 0)));
        EXPECT_FALSE(f.labelText(0).contains(QStringLiteral("Ann")));
        EXPECT_FALSE(f.labelText(0).contains(QStringLiteral("09500")));
        EXPECT_FALSE(f.labelText(1).contains(QStringLiteral("0050")));
        // As after a save: the notice stays, the name box goes, the button closes.
        EXPECT_EQ(f.mode(), Form2::Mode::View);
        EXPECT_EQ(f.labelText(2), QStringLiteral("     Score No.1     Time No.1"));
        EXPECT_FALSE(text1(f)->isVisible());
        EXPECT_EQ(command1(f)->text(), QStringLiteral("Close"));
        EXPECT_NEAR(command1(f)->geometry().center().x(), f.width() / 2, 1);
        command1(f)->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(dir.read(QStringLiteral("Mavrin.dat")), before);
    // Nothing later takes the unsaved entry for a stored one.
    EXPECT_TRUE(lists.empty());
}

TEST_F(Form2Test, TheRealBoxOffersRetryAndCancel)
{
    scorefiles::kReadOnly.make(datPath(), kStoredTables);
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 9500, 50, lists);
    QtDialogs real;
    QStringList buttons;
    QString defaultButton, text, title;
    QString icon;
    runEntryWith(real, r, [&](Form2& f) {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove(QLatin1Char('&'));
            buttons.sort();
            if (box->defaultButton())
                defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
            text = box->text();
            title = box->windowTitle();
            icon = box->property("iconKind").toString();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QTest::keyClicks(text1(f), QStringLiteral("Ann"));
        command1(f)->click();
        EXPECT_EQ(f.mode(), Form2::Mode::View);
        EXPECT_FALSE(f.labelText(0).contains(QStringLiteral("Ann")));
    });
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Retry")}));
    EXPECT_EQ(defaultButton, QStringLiteral("Retry"));
    EXPECT_EQ(text, QStringLiteral("ハイスコアを保存できませんでした。\n") + datPath());
    EXPECT_EQ(title, QStringLiteral("Mavrin"));
    EXPECT_EQ(icon, QStringLiteral("critical"));
    EXPECT_EQ(dir.read(QStringLiteral("Mavrin.dat")), kStoredTables);
}

// The name box takes only what the file can hold, and the name stored is the name shown.
struct NameCase {
    const char* name;
    QString input;
    bool typed;         // typed key by key, else set as a whole around the box's check
    QString inBox;      // what the box holds then
    QString stored;     // the name in the file and in the tables
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameEntryTest : public Form2Test, public ::testing::WithParamInterface<NameCase> {};

INSTANTIATE_TEST_SUITE_P(
    Names, NameEntryTest,
    ::testing::Values(
        NameCase{"AccentRefused", QStringLiteral("José"), true, QStringLiteral("Jos"), QStringLiteral("Jos")},
        NameCase{"HangulAndEmojiRefused", QStringLiteral("A한B😀C"), true, QStringLiteral("ABC"),
                 QStringLiteral("ABC")},
        NameCase{"JapaneseAndSignsKept", QStringLiteral("山田ﾀﾛｳ～\\~"), true, QStringLiteral("山田ﾀﾛｳ～\\~"),
                 QStringLiteral("山田ﾀﾛｳ～\\~")},
        NameCase{"SetTextIsFilteredOnOk", QStringLiteral("Zoë¥"), false, QStringLiteral("Zoë¥"),
                 QStringLiteral("Zo")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(NameEntryTest, StoresWhatIsShown)
{
    const NameCase& c = GetParam();
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 2500, 300, lists);
    runEntry(r, [&](Form2& f) {
        if (c.typed)
            typeText(text1(f), c.input);
        else
            text1(f)->setText(c.input);
        EXPECT_EQ(text1(f)->text(), c.inBox);
        command1(f)->click();
        EXPECT_TRUE(f.labelText(0).contains(QStringLiteral("     02500     ") + c.stored + QLatin1Char('\r')))
            << f.labelText(0).toStdString();
        EXPECT_TRUE(f.labelText(1).contains(QStringLiteral("     0300     ") + c.stored + QLatin1Char('\r')));
        command1(f)->click();
    });
    const std::string record = "2500,," + toCp932(c.stored).toStdString();
    EXPECT_EQ(readBytes(true, 0)[0], record);
    EXPECT_EQ(read(true, 0)[0], "2500,," + c.stored.toStdString());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Through the window too, records that only move down keep their bytes, and every record is
// shown decoded as a read of the stored text gives it.
TEST_F(Form2Test, MovedRecordsKeepTheirBytesAndShowDecoded)
{
    using namespace scorefiles;
    const std::string yamada = "3000,," + cp("山田ﾀﾛｳ");
    writeFile(datPath(), QByteArray::fromStdString("[Score1]\r\nNo1=" + yamada + "\r\nNo2=" + kLoneLead +
                                                   "\r\nNo3=" + kNoCharBytes + "\r\nNo4=" + kUnassigned +
                                                   "\r\nNo5=" + kLong + "\r\n"));
    const ClearedGameRank r = rankClearedGame(ini, datPath(), 0, 2500, 300, lists);
    ASSERT_EQ(r.scoreRank, 2);
    runEntry(r, [&](Form2& f) {
        // Before the name: the ranked lists, decoded for the eye only.
        EXPECT_TRUE(f.labelText(0).contains(QStringLiteral("\r     03000     山田ﾀﾛｳ\r     02500     \r"
                                                           "     00500     Ab\r")));
        typeText(text1(f), QStringLiteral("Bé"));
        command1(f)->click();
        command1(f)->click();
    });
    const Table stored = readBytes(true, 0);
    EXPECT_EQ(stored, (Table{yamada, "2500,,B", kLoneLead, kNoCharBytes, kUnassigned}));

    // The window shows each stored record as the capacity-limited text read gives it.
    Form2* view = showView(0);
    for (int rank = 1; rank <= 5; ++rank) {
        const std::string record =
            ReadIniText(ini, QStringLiteral("Score1"), QStringLiteral("No%1").arg(rank), QString(), 999, datPath())
                .toStdString();
        const std::string line = "     " + scores::namePart(record) + "\r";
        EXPECT_TRUE(view->labelText(0).contains(QString::fromStdString(line))) << "rank " << rank;
    }
    EXPECT_EQ(view->labelText(0), shownText(true, 0, stored));
}

}  // namespace

TEST_F(Form2Test, OnAnEightHundredPixelScreenTheTablesShrinkUntilTheWindowFits)
{
    const std::string name = "WWWWWWW WWWWWWWWWWWWWWWW";
    HighScoreFile(ini, datPath()).store(0, {{"99999,," + name, V, V, V, V}, {"9999,," + name, V, V, V, V}});
    Form2* wide = showView(0);
    ASSERT_NE(wide, nullptr);
    const double roomy = label(*wide, 0)->font().pointSizeF();
    delete wide;

    screen = FixedScreen(800, 600, 15.0);
    Form2* f = showView(0);
    ASSERT_NE(f, nullptr);
    EXPECT_LE(f->frameGeometry().width(), 800);
    EXPECT_GE(f->x(), 0);
    const double small = label(*f, 0)->font().pointSizeF();
    EXPECT_LT(small, roomy);
    EXPECT_GE(small, 8.25);
    // Still the widest lines whole, in both tables.
    expectLinesShowWhole(*label(*f, 0));
    expectLinesShowWhole(*label(*f, 1));
    EXPECT_EQ(label(*f, 1)->font().pointSizeF(), small);
    delete f;
}

TEST_F(Form2Test, AWindowWiderThanATinyScreenKeepsItsLeftEdgeOnIt)
{
    // Too narrow even for the smallest readable face: the window keeps its left edge on screen.
    screen = FixedScreen(480, 360, 15.0);
    Form2* f = showView(0);
    ASSERT_NE(f, nullptr);
    ASSERT_GT(f->width(), 480);
    EXPECT_EQ(label(*f, 0)->font().pointSizeF(), 8.25);
    EXPECT_EQ(f->x(), 0);
    EXPECT_GE(f->y(), 0);
    delete f;
}
