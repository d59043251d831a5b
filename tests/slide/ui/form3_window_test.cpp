// The puzzle window around a game: menus, sizes, sounds, bad files, closing and the switch.
#include "form3fixture.h"
#include "picturechild.h"
#include "puzzletext.h"

#include <QFile>
#include <sys/stat.h>

#include "digitbox.h"
#include "puzzleview.h"
#include "startface.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

namespace {

TEST_F(Form3Fixture, MenuCaptionsAreTheProgramsOwn) {
    Form3& w = startPuzzle();
    const QStringList t = {"ﾌｧｲﾙ(&F)", "環境設定(&O)", "ﾎﾞﾘｭｰﾑ(&S)"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.tMenu(i)->text(), t[i]) << i;
    const QStringList f = {"開く(&O)", "", "ｻｳﾝﾄﾞ", "", "終了(&X)"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.fMenu(i)->text(), f[i]) << i;
    EXPECT_TRUE(w.fMenu(1)->isSeparator());
    EXPECT_TRUE(w.fMenu(3)->isSeparator());
    const QStringList s = {"移動", "ｽﾀｰﾄ", "ｽﾀｰﾄ_5", "ﾗｽﾄ_5", "完成"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.fsMenu(i)->text(), s[i]) << i;
    EXPECT_FALSE(w.fsMenu(0)->isVisible());
    const QStringList o = {"ゲーム１", "", "&4 * 4", "&5 * 5", "&6 * 6", "&7 * 7"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w.oMenu(i)->text(), o[i]) << i;
    EXPECT_EQ(w.windowTitle(), "Mavrin");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(Form3Fixture, WithoutAPictureOnlyTheToolRowShows) {
    // Nothing remembered, a file that is gone, a file that is no picture, a folder.
    const QString notPicture = dir.write("notes.bmp", "just some text");
    QDir(dir.path()).mkpath("folder.bmp");
    for (const QString& remembered : {QString(), dir.file("gone.bmp"), notPicture, dir.file("folder.bmp")}) {
        user.preset("Qel Tools", "Mavrin", "FName_15", remembered);
        user.preset("Qel Tools", "Mavrin", "VS_Value", "70");
        Form3& w = startPuzzle();
        EXPECT_FALSE(w.pictureLoaded()) << remembered.toStdString();
        EXPECT_FALSE(w.board()->isVisible());
        EXPECT_EQ(w.label1()->text(), "100");
        EXPECT_EQ(w.timeBox()->shownText(), "00000");
        EXPECT_EQ(w.centralWidget()->height(), w.timeBox()->geometry().bottom() + 1);
        EXPECT_EQ(w.centralWidget()->width(), w.timeBox()->geometry().right() + 1);
        EXPECT_EQ(w.timeBox()->y(), 3);
        // The bar only changes the percent shown.
        w.vScroll1()->setValue(w.vScroll1()->value() + 30);
        EXPECT_EQ(w.label1()->text(), QString::number(30000 - w.vScroll1()->value()));
        EXPECT_FALSE(w.board()->isVisible());
        EXPECT_TRUE(probe.messages.empty());
        shell.reset();
    }
}

class HeldPictureFixture : public Form3Fixture {
protected:
    HeldPictureFixture() { platform.pictures = &held; }
    ~HeldPictureFixture() override { shell.reset(); }
    HeldLoader held;
};

TEST_F(HeldPictureFixture, ACloseBeforeTheRememberedPictureComesKeepsTheStoredZoom) {
    const QString picture = writeBmp("photo.bmp", blocks(400, 320, 4));
    using F = PictureLoader::Failure;
    for (const F failure : {F::None, F::Cost, F::Machine}) {
        user.preset("Qel Tools", "Mavrin", "FName_15", picture);
        user.preset("Qel Tools", "Mavrin", "VS_Value", "70");
        Form3& w = startPuzzle();
        ASSERT_FALSE(w.pictureLoaded());
        if (failure != F::None) held.failAll(failure);
        // The shut-down that follows the puzzle's close stores every key in one go, the options too.
        user.preset("Qel Tools", "Mavrin", "Preview", "not yet");
        w.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return user.get("Qel Tools", "Mavrin", "Preview") != "not yet"; }));
        EXPECT_EQ(user.get("Qel Tools", "Mavrin", "VS_Value"), "70") << int(failure);
        shell.reset();
    }
}

TEST_F(Form3Fixture, ToolRowControlsStandSideBySide) {
    Form3& w = startPuzzle();
    QWidget* controls[] = {w.label1(), w.vScroll1(), w.image3(), w.timeBox()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(controls[i]->y(), 3) << i;
        EXPECT_EQ(controls[i]->height(), w.image3()->height()) << i;
        if (i > 0) {
            EXPECT_EQ(controls[i]->x(), controls[i - 1]->geometry().right() + 1) << i;
        }
    }
    EXPECT_EQ(w.label1()->x(), 0);
    // Exactly five digits in the time display.
    EXPECT_EQ(w.timeBox()->positions(), 5);
    EXPECT_EQ(w.timeBox()->shownText(), "00000");
}

TEST_F(Form3Fixture, TheSizeChangeStoresModIntAndEndsTheGame) {
    Form3& w = startPuzzle();
    EXPECT_TRUE(w.oMenu(2)->isChecked());
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    w.Image3_MouseUp(Qt::LeftButton);
    ASSERT_TRUE(w.game().running());
    w.oMenu(4)->trigger();   // 6 * 6
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Mod_int"), "6");
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(w.oMenu(i)->isChecked(), i == 4) << i;
    EXPECT_FALSE(w.game().running());
    EXPECT_EQ(w.game().board().lastIndex(), 35);
    EXPECT_FALSE(w.board()->piecesShown());
    EXPECT_EQ(w.timeBox()->shownText(), "00000");
    EXPECT_TRUE(probe.messages.empty());
    // The same size again runs all the same and keeps the mark.
    w.oMenu(4)->trigger();
    EXPECT_TRUE(w.oMenu(4)->isChecked());
    w.Image3_MouseUp(Qt::LeftButton);
    EXPECT_EQ(w.board()->pieceCount(), 36);
    // The next start reads it back.
    shell.reset();
    Form3& again = startPuzzle();
    EXPECT_EQ(again.game().side(), 6);
    EXPECT_TRUE(again.oMenu(4)->isChecked());
}

TEST_F(Form3Fixture, AStoredSideOutsideTheMenuReadsAsFour) {
    for (const char* stored : {"9", "3", "abc", ""}) {
        user.preset("Qel Tools", "Mavrin", "Mod_int", stored);
        Form3& w = startPuzzle();
        EXPECT_EQ(w.game().side(), 4) << stored;
        EXPECT_TRUE(w.oMenu(2)->isChecked());
        shell.reset();
    }
}

TEST_F(Form3Fixture, SoundSlotsAreChosenAndKept) {
    Form3& w = startPuzzle();
    user.preset("Qel Tools", "Mavrin", "Snd2_1", "old.wav");
    // Cancelled: the slot keeps its file.
    w.FSMenu_Click(1);
    ASSERT_EQ(probe.fileRequests.size(), 1u);
    EXPECT_EQ(probe.fileRequests[0].filter, QStringLiteral("ｻｳﾝﾄﾞﾌｧｲﾙ|*.wav||"));
    EXPECT_EQ(probe.fileRequests[0].flags, 4);
    EXPECT_EQ(probe.fileRequests[0].initialName, "old.wav");
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Snd2_1"), "old.wav");
    // A missing or non-WAV file is stored as chosen; playing it later fails quietly.
    const QString missing = dir.file("missing.wav");
    probe.answerFile(missing);
    w.FSMenu_Click(1);
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Snd2_1"), missing);
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    sound.clear();
    w.Image3_MouseUp(Qt::LeftButton);
    EXPECT_EQ(sound.calls, (std::vector<FakeSoundPlayer::Call>{{missing, snd::ASYNC}}));
    EXPECT_TRUE(probe.messages.empty());
    // The slots are read at load.
    shell.reset();
    Form3& again = startPuzzle();
    EXPECT_EQ(again.game().sound(1), missing.toStdString());
}

TEST_F(Form3Fixture, AnEmptySoundSlotsDialogOpensAmongTheProgramsSounds) {
    Form3& w = startPuzzle();
    w.FSMenu_Click(2);  // no theme folder: nothing to point at
    dir.write(QStringLiteral("theme/start.wav"), "RIFF");
    w.FSMenu_Click(2);
    user.preset("Qel Tools", "Mavrin", "Snd2_2", "mine.wav");
    w.FSMenu_Click(2);
    ASSERT_EQ(probe.fileRequests.size(), 3u);
    EXPECT_EQ(probe.fileRequests[0].initialName, QString());
    EXPECT_EQ(probe.fileRequests[1].initialName, dir.path() + QStringLiteral("theme/"));
    EXPECT_EQ(probe.fileRequests[2].initialName, QStringLiteral("mine.wav"));
}

TEST_F(Form3Fixture, ABadPictureLeavesPictureZoomAndGameAsTheyWere) {
    Form3& w = startPuzzle();
    const QString good = writeBmp("photo.bmp", blocks(400, 320, 4));
    openThroughDialog(good);
    w.vScroll1()->setValue(w.vScroll1()->value() - 20);
    w.Image3_MouseUp(Qt::LeftButton);
    const auto pieces = w.game().board().pieces();

    QByteArray truncated;
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        truncated = f.read(200);
    }
    // A BMP header that claims 20000 × 20000 pixels.
    QByteArray huge("BM");
    auto le32 = [](quint32 v) { return QByteArray::fromRawData(reinterpret_cast<const char*>(&v), 4); };
    huge += le32(54 + 3) + le32(0) + le32(54) + le32(40) + le32(20000) + le32(20000);
    huge += QByteArray("\x01\x00\x18\x00", 4) + le32(0) + le32(0) + le32(2835) + le32(2835) + le32(0) + le32(0);
    huge += QByteArray(3, '\0');
    QDir(dir.path()).mkpath("folder.bmp");
    const QStringList bad = {
        dir.write("empty.bmp", QByteArray()),
        dir.write("cut.bmp", truncated),
        dir.write("text.bmp", "this is not a picture"),
        dir.write("huge.bmp", huge),
        dir.write("plain.wmf", QByteArray("\x01\x00\x09\x00\x00\x03", 6) + QByteArray(40, '\x01')),
        dir.file("folder.bmp"),
        dir.file("gone.bmp"),
    };
    for (const QString& path : bad) {
        openThroughDialog(path);
        EXPECT_TRUE(w.game().running()) << path.toStdString();
        EXPECT_EQ(w.game().board().pieces(), pieces) << path.toStdString();
        EXPECT_EQ(w.pictureSizeTw(), QSize(6000, 4800)) << path.toStdString();
        EXPECT_EQ(w.label1()->text(), "120") << path.toStdString();
        EXPECT_TRUE(w.board()->piecesShown()) << path.toStdString();
        // The picture remembered for the next start is still the one shown.
        EXPECT_EQ(user.get("Qel Tools", "Mavrin", "FName_15"), good);
        EXPECT_EQ(w.pictureFile(), good);
    }
    // A cancelled dialog changes nothing either.
    w.FMenu_Click(0);
    EXPECT_TRUE(w.game().running());
    EXPECT_TRUE(probe.messages.empty());
}

TEST_F(Form3Fixture, ClosingStoresGameNumAndTheZoomAndEndsTheProgram) {
    Form3& w = startPuzzle();
    const QString path = writeBmp("photo.bmp", blocks(400, 320, 4));
    openThroughDialog(path);
    w.vScroll1()->setValue(w.vScroll1()->value() + 10);   // 90 %
    ASSERT_EQ(w.label1()->text(), "90");
    w.fMenu(4)->trigger();   // 終了(&X)
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(form->timer2()->isActive());
    QTest::qWait(250);
    EXPECT_FALSE(form->isVisible());
    // The shut-down stores the puzzle's keys with the others.
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Game_Num"), "1");
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "VS_Value"), "90");
    // The next start opens the puzzle with the picture at the remembered zoom.
    shell.reset();
    Form3& again = startPuzzle();
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(again.pictureLoaded());
    EXPECT_EQ(again.label1()->text(), "90");
    EXPECT_EQ(again.boardInnerTw(), QSize(5400, 4320));
}

// A chosen file that cannot be read as a picture changes nothing: neither the picture shown
// nor the one remembered for the next start. A FIFO (which would wait for a writer without
// end if opened as a file) and a device are refused at once.
TEST_F(Form3Fixture, AFileThatIsNoPictureIsNeitherShownNorRemembered) {
    Form3& w = startPuzzle();
    const QString good = writeBmp("photo.bmp", blocks(400, 320, 4));
    openThroughDialog(good);
    ASSERT_TRUE(w.pictureLoaded());
    const QSize board = w.boardInnerTw();
    const QString fifo = dir.file("pipe.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString junk = dir.write("junk.bmp", "BM not a picture at all");
    for (const QString& bad : {fifo, junk, QStringLiteral("/dev/zero"), dir.file("missing.bmp")}) {
        SCOPED_TRACE(bad.toStdString());
        openThroughDialog(bad);
        EXPECT_TRUE(w.pictureLoaded());
        EXPECT_EQ(w.boardInnerTw(), board);
        EXPECT_EQ(w.pictureFile(), good);
        EXPECT_EQ(user.get("Qel Tools", "Mavrin", "FName_15"), good);
    }
    // The next start shows the picture that was shown.
    shell.reset();
    Form3& again = startPuzzle();
    EXPECT_TRUE(again.pictureLoaded());
    EXPECT_EQ(again.pictureFile(), good);
}

TEST_F(Form3Fixture, AWindowThatGrowsPastTheWorkAreaMovesBackOntoIt) {
    Form3& w = startPuzzle();
    const QRect work = screen.workAreaPx();
    // Near the bottom-right corner, a picture as large as the work area allows.
    w.move(work.right() - w.frameGeometry().width() - 10, work.bottom() - w.frameGeometry().height() - 10);
    const QPoint before = w.pos();
    openThroughDialog(writeBmp("wide.bmp", blocks(900, 640, 4)));
    const QRect frame = w.frameGeometry();
    EXPECT_TRUE(work.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_LT(w.pos().x(), before.x());
    EXPECT_LT(w.pos().y(), before.y());
    // A small picture after it fits where the window is: the window stays put.
    const QPoint placed = w.pos();
    openThroughDialog(writeBmp("small.bmp", blocks(200, 160, 4)));
    EXPECT_EQ(w.pos(), placed);
}

TEST_F(Form3Fixture, ARememberedZoomOutsideTheBoundsComesBackWithinThem) {
    writeBmp("photo.bmp", blocks(400, 320, 4));
    user.preset("Qel Tools", "Mavrin", "FName_15", dir.file("photo.bmp"));
    for (const char* stored : {"99999", "-40", "abc", "5"}) {
        user.preset("Qel Tools", "Mavrin", "VS_Value", stored);
        Form3& w = startPuzzle();
        const slide::ZoomBounds b = w.zoomBounds();
        EXPECT_LE(w.boardInnerTw().width(), b.maxW) << stored;
        EXPECT_LE(w.boardInnerTw().height(), b.maxH) << stored;
        EXPECT_GE(w.boardInnerTw().height(), b.minSide) << stored;
        if (QByteArray(stored) == "abc") {
            EXPECT_EQ(w.label1()->text(), "100");
        }
        shell.reset();
    }
}

}  // namespace

namespace {

// A picture's transparency shows the window's colour: a clear pixel is that colour whatever
// colour it hides, and a half-clear one is half and half.
TEST_F(Form3Fixture, TransparencyShowsTheWindowsColour) {
    QImage picture(400, 320, QImage::Format_ARGB32);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 400; ++x)
            picture.setPixel(x, y, x < 200 ? qRgba(255, 0, 255, 0) : qRgba(255, 0, 0, 128));
    const QString path = dir.file("shadow.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    Form3& w = startPuzzle();
    openThroughDialog(path);
    const QImage& shown = w.shownPicture();
    ASSERT_EQ(shown.size(), QSize(400, 320));
    const QColor window = w.palette().color(QPalette::Window);
    EXPECT_EQ(QColor(shown.pixel(50, 160)), window);
    const QColor half = shown.pixel(300, 160);
    EXPECT_NEAR(half.red(), (255 + window.red()) / 2, 3);
    EXPECT_NEAR(half.green(), window.green() / 2, 3);
    EXPECT_NEAR(half.blue(), window.blue() / 2, 3);
}

// An SVG that takes its decoder far longer than it is given: each layer blends a gradient over
// the whole picture.
QByteArray costlySvg() {
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">"
                     "<linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" "
                     "stop-color=\"#f00\"/><stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>";
    for (int i = 0; i < 100000; ++i)
        svg += "<rect x=\"" + QByteArray::number(i % 7) + "\" width=\"2000\" height=\"2000\" fill=\"url(#g)\" fill-opacity=\"0.5\"/>";
    return svg + "</svg>";
}

// While a picture is decoded the window goes on: the loop runs, the cursor says it is busy, the
// game on screen stays; another open takes over, and only the picture asked for last is shown.
TEST_F(Form3Fixture, AnOpenDoesNotHoldTheWindowAndTheLastOpenWins) {
    Form3& w = startPuzzle();
    const QString first = writeBmp("first.bmp", blocks(400, 320, 4));
    openThroughDialog(first);
    w.Image3_MouseUp(Qt::LeftButton);
    ASSERT_TRUE(w.game().running());
    const QString costly = dir.write("costly.svg", costlySvg());
    const QString good = writeBmp("good.bmp", blocks(320, 320, 4));

    probe.answerFile(costly);
    w.FMenu_Click(0);
    EXPECT_TRUE(w.pictureLoading());
    EXPECT_EQ(w.cursor().shape(), Qt::BusyCursor);
    bool ticked = false;
    QTimer::singleShot(20, [&ticked] { ticked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ticked, 5000);
    EXPECT_TRUE(w.pictureLoading());
    EXPECT_TRUE(w.game().running());
    EXPECT_EQ(w.pictureFile(), first);

    openThroughDialog(good);
    EXPECT_FALSE(w.pictureLoading());
    EXPECT_NE(w.cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(w.pictureFile(), good);
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "FName_15"), good);
    EXPECT_FALSE(w.game().running());
    // The costly picture is never shown, however long it is waited for.
    QTest::qWait(300);
    EXPECT_EQ(w.pictureFile(), good);
}

// A close while a picture is decoded ends the wait: nothing of the open is remembered.
TEST_F(Form3Fixture, AClosedWindowForgetsThePictureItWaitedFor) {
    Form3& w = startPuzzle();
    const QString good = writeBmp("good.bmp", blocks(320, 320, 4));
    openThroughDialog(good);
    probe.answerFile(dir.write("costly.svg", costlySvg()));
    w.FMenu_Click(0);
    ASSERT_TRUE(w.pictureLoading());
    w.close();
    EXPECT_FALSE(w.pictureLoading());
    QTest::qWait(300);
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "FName_15"), good);
    EXPECT_EQ(w.pictureFile(), good);
}

// An open that fails for its cost, or because no helper can run now, says so; a file that is no
// picture is passed over in silence.
TEST_F(Form3Fixture, AnOpenThatFailsForItsCostOrForTheMachineSaysSo) {
    Form3& w = startPuzzle();
    const QString good = writeBmp("good.bmp", blocks(320, 320, 4));
    openThroughDialog(good);
    const QString costly = dir.write("costly.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                                                   "height=\"8\"><!-- probe:xcpu --></svg>");
    const QString other = writeBmp("other.bmp", blocks(200, 200, 4));
    const QString junk = dir.write("junk.bmp", "BM not a picture at all");
    auto said = [this] {
        QStringList texts;
        for (const auto& m : probe.messages) texts << m.text;
        probe.messages.clear();
        return texts;
    };
    said();

    picturechild::useHelperForTests(QStringLiteral(MAVRIN_DECODE_PROBE));
    openThroughDialog(costly);
    EXPECT_EQ(said(), QStringList{QString::fromStdString(slide::pictureTooCostly())});
    picturechild::useHelperForTests(dir.file("no-such-helper"));
    openThroughDialog(other);
    EXPECT_EQ(said(), QStringList{QString::fromStdString(slide::pictureDecoderUnavailable())});
    picturechild::useHelperForTests({});
    openThroughDialog(junk);
    EXPECT_EQ(said(), QStringList());
    EXPECT_EQ(w.pictureFile(), good);
    // The machine's failure was not held against the file.
    openThroughDialog(other);
    EXPECT_EQ(w.pictureFile(), other);
}

}  // namespace
