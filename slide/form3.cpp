// The sliding-puzzle window: tool row, menus, mouse input, and the pictures of the game object.
#include "form3.h"

#include "assetpics.h"
#include "dialogs.h"
#include "digitbox.h"
#include "files.h"
#include "hintsearch.h"
#include "launcher.h"
#include "menuchoice.h"
#include "parsearch.h"
#include "piecepictures.h"
#include "picturefile.h"
#include "pictures.h"
#include "puzzleresources.h"
#include "puzzletext.h"
#include "puzzleview.h"
#include "screen.h"
#include "sound.h"
#include "startface.h"
#include "twips.h"
#include "usersettings.h"

#include <algorithm>
#include <utility>
#include <QFileInfo>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

static_assert(slide::sndflag::Async == snd::ASYNC && slide::sndflag::NoStop == snd::NOSTOP &&
              slide::sndflag::Alias == snd::ALIAS && slide::sndflag::Sync == snd::SYNC);

namespace {
const QString kApp = QStringLiteral("Qel Tools");
const QString kSection = QStringLiteral("Mavrin");
constexpr int kDigitBorderPx = 2;   // the sunken border of the time display, per side
constexpr double kDigitW = 324, kDigitH = 384;   // a digit picture's own shape

QString fromStd(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The file system as the puzzle's lookup sees it.
slide::FileLookup puzzleFiles(const QString& progDir) {
    slide::FileLookup files;
    files.exists = [](const std::string& path) { return F_Exists(fromStd(path)) != 0; };
    files.isFolder = [](const std::string& path) { return QFileInfo(fromStd(path)).isDir(); };
    files.programFolder = progDir.toStdString();
    return files;
}

slide::Button buttonOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return slide::Button::Left;
    return button == Qt::MiddleButton ? slide::Button::Middle : slide::Button::Other;
}

bool cutOffBmp(const QString& path) {
    qint64 size = 0;
    const std::optional<QByteArray> head = readRegularFile(path, 5, &size);
    return head && slide::cutOffBmp(std::string_view(head->constData(), static_cast<std::size_t>(head->size())), size);
}

// The client area: draws the etched line under the menu bar.
class EtchedArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 1, width() - 1, 1);
    }
};
}  // namespace

Form3::Form3(const Platform& platform, QString savedGame, QWidget* parent)
    : QMainWindow(parent), m_p(platform), m_place(*platform.screen, *this), m_saved(std::move(savedGame)) {
    setObjectName("Form3");
    setWindowTitle("Mavrin");
    // A fixed dialog frame: close only, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The window's own font, used for the blank's count; menus and dialogs keep the system's.
    m_numFont = QFont(QStringLiteral("Times New Roman"), 18, QFont::Bold, true);
    m_client = new EtchedArea(this);
    setCentralWidget(m_client);
    m_menus.build(menuBar(), this, {[this](int i) { FMenu_Click(i); }, [this](int i) { FSMenu_Click(i); },
                                    [this](int i) { OMenu_Click(i); }, [this](int i) { TMenu_Click(i); }});

    m_label1 = new QLabel(QString::number(m_game.zoomPercent()), m_client);
    m_label1->setObjectName("Label1");
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label1->setAutoFillBackground(true);
    QPalette white = m_label1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_label1->setPalette(white);
    QFont labelFont(QStringLiteral("Times New Roman"));
    labelFont.setPointSizeF(20.25);
    labelFont.setBold(true);
    labelFont.setItalic(false);
    m_label1->setFont(labelFont);

    m_vscroll1 = new QScrollBar(Qt::Vertical, m_client);
    m_vscroll1->setObjectName("VScroll1");
    m_vscroll1->setRange(slide::kZoomBarMin, slide::kZoomBarMax);
    m_vscroll1->setSingleStep(10);
    m_vscroll1->setPageStep(10);
    m_vscroll1->setValue(m_game.zoomBar());
    connect(m_vscroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    m_image3 = new StartFace(0, m_client);
    m_image3->setObjectName("Image3");
    m_image3->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_image3->setLineWidth(1);
    connect(m_image3, &StartFace::released, this, [this](int, Qt::MouseButton b) { Image3_MouseUp(b); });

    m_picture1 = new DigitBox(5, Qt::black, m_client);
    m_picture1->setObjectName("Picture1");

    m_picture4 = new PuzzleView(m_client);
    m_picture4->setObjectName("Picture4");
    m_picture4->hide();
    connect(m_picture4, &PuzzleView::piecePressed, this, &Form3::Image4_MouseDown);
    connect(m_picture4, &PuzzleView::pieceReleased, this, &Form3::Image4_MouseUp);

    m_timer1 = new QTimer(this);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &Form3::Timer1_Timer);
    m_timer2 = new QTimer(this);
    m_timer2->setInterval(100);
    m_timer2->setSingleShot(true);
    connect(m_timer2, &QTimer::timeout, this, &Form3::Timer2_Timer);
    connectExtras();
}

Form3::~Form3() {
    cancelPictureLoad();
    cancelHashes();
}

// ---------------------------------------------------------------- geometry

slide::ZoomBounds Form3::zoomBounds() const {
    const auto wa = WorkArea(*m_p.screen);
    // The zoom sets the window's width, and a narrower window may wrap the menu bar to more rows:
    // the board leaves room for the menu bar as high as it gets on the narrowest window.
    const int narrowestPx = Twips(*m_p.screen).xPx(whole(m_pic1Left + m_pic1Width));
    return m_game.zoomBounds(wa[4], wa[5], std::max(m_place.frameHeightTw(width()), m_place.frameHeightTw(narrowestPx)));
}

void Form3::windowFit() {
    const slide::InnerSize inner = m_game.windowFit();
    m_place.setInnerSizeTw(inner.width, inner.height);
    if (pictureLoaded()) m_place.keepOnScreen();
}

// ---------------------------------------------------------------- load

void Form3::Form_Load() {
    if (m_loaded) return;
    m_loaded = true;
    const Twips tw(*m_p.screen);
    const qreal dpr = devicePixelRatioF();

    // Tool row 3 pixels down; every control as high as the face button.
    m_rowTop = whole(tw.tppY() * 3);
    const QSize facePx = tw.sizePx(m_image3Width, m_rowHeight) - QSize(2, 2);
    m_facePix[0] = renderAsset("start_idle", facePx, dpr);
    m_facePix[1] = renderAsset("start_running", facePx, dpr);
    m_image3->setPixmap(m_facePix[static_cast<std::size_t>(m_faceShown)]);

    // Time display: five digits as high as the box's inside, each keeping its shape.
    const double innerH = m_rowHeight - tw.yTw(2 * kDigitBorderPx);
    const QSize digitPx = tw.sizePx(kDigitW * innerH / kDigitH, innerH);
    for (int d = 0; d <= 10; ++d) m_imgNo[static_cast<std::size_t>(d)] = renderAsset(digitAssetName(d), digitPx, dpr);
    m_picture1->setGlyphs(&m_imgNo);
    m_picture1->setCellSize(digitPx);
    m_pic1Width = tw.xTw(5 * digitPx.width() + 2 * kDigitBorderPx);

    // Left to right, each control where the one before ends.
    const double vsLeft = m_label1Width;
    const double faceLeft = vsLeft + m_vscrollWidth;
    m_pic1Left = faceLeft + m_image3Width;
    m_place.place(m_label1, 0, m_rowTop, m_label1Width, m_rowHeight);
    m_place.place(m_vscroll1, vsLeft, m_rowTop, m_vscrollWidth, m_rowHeight);
    m_place.place(m_image3, faceLeft, m_rowTop, m_image3Width, m_rowHeight);
    m_place.place(m_picture1, m_pic1Left, m_rowTop, m_pic1Width, m_rowHeight);
    // The board below the tool row, at least as wide as the row.
    m_game.setFrame({m_rowTop + m_rowHeight, m_pic1Left + m_pic1Width, tw.xTw(2 * PuzzleView::kBorderPx),
                     tw.yTw(2 * PuzzleView::kBorderPx)});

    const slide::PuzzleSettings stored =
        slide::readSettings([this](const slide::SettingKey& key) { return setting(key); });
    const slide::FileLookup files = puzzleFiles(m_p.progDir);
    // Board side and pieces.
    m_game.setSide(stored.side);

    // The milestones sound out of the box: the program's own sounds stand in for empty slots.
    for (int i = 0; i <= 4; ++i) {
        m_game.setSound(i, stored.sounds[static_cast<std::size_t>(i)]);
        m_game.setThemeSound(i, slide::themeSound(i, files));
    }

    showState();

    // The stored zoom is held at once, so that a close before the picture is in (or after it
    // failed to come) keeps it; it is settled over the picture when that comes.
    const int zoom = stored.zoom;
    m_game.awaitZoom(zoom);
    // Until the remembered picture is in, or when it is gone or cannot be read: the tool row only.
    windowFit();
    const std::string remembered = slide::rememberedPicture(stored.picture, files);
    m_startPicture = !remembered.empty();
    if (!remembered.empty())
        F_Open(fromStd(remembered), true, [this, zoom](bool shown, PictureLoader::Failure) {
            if (shown && m_game.restoreZoom(zoom, zoomBounds())) showState();
        });
    setWindowIcon(QIcon(renderAsset("icon", QSize(64, 64))));
}

void Form3::mirrorSize() { m_menus.checkSizeItem(slide::sizeItemOfSide(m_game.side())); }

void Form3::setFace(int i) {
    if (i == m_faceShown) return;
    m_faceShown = i;
    m_image3->setPixmap(m_facePix[static_cast<std::size_t>(i)]);
}

// ---------------------------------------------------------------- pictures and zoom

QImage Form3::overWindowColour(const QImage& picture) const {
    // A picture's transparency shows the window's own background colour, as an image viewer
    // shows it over its window, half-transparent pixels blended half and half.
    if (!picture.hasAlphaChannel()) return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(palette().color(QPalette::Window));
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

void Form3::F_Open(const QString& file, bool remember, Opened then) {
    cancelPictureLoad();
    // A folder or an unreadable file stops the open here: picture, zoom and game stay, and so
    // does the picture remembered for the next start (the one shown, not the one that failed).
    if ((F_Exists(file) & 0x10) != 0 || cutOffBmp(file)) {
        if (then) then(false, PictureLoader::Failure::Content);
        return;
    }
    const auto wa = WorkArea(*m_p.screen);
    const Twips tw(*m_p.screen);
    // Decoded no larger than the work area, where the board never goes; the zoom is reckoned
    // from the picture's own size.
    // At the screen's device pixels, so a scaled screen shows the photo's own detail.
    const qreal dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    const QSize workPx = tw.sizePx(wa[4], wa[5]);
    const QSize box(qRound(workPx.width() * dpr), qRound(workPx.height() * dpr));
    m_pictureLoading = true;
    setCursor(Qt::BusyCursor);
    m_pictureTicket = m_p.pictures->request(
        file, box, true,
        [this, file, remember, then = std::move(then)](std::optional<PictureLoader::Fitted> loaded, PictureLoader::Failure failure) {
            m_pictureTicket = 0;
            m_pictureLoading = false;
            unsetCursor();
            const bool shown = loaded && !loaded->image.isNull() && !loaded->ownSize.isEmpty();
            const PictureLoader::Failure why = shown ? PictureLoader::Failure::None : failure;
            const bool atStart = std::exchange(m_startPicture, false);
            if (shown) showOpened(file, remember, loaded->image, loaded->ownSize);
            if (then) then(shown, why);
            if (shown && atStart) emit startPictureShown();
        });
}

void Form3::cancelPictureLoad() {
    if (!m_pictureLoading) return;
    m_p.pictures->cancel(m_pictureTicket);
    // A continue given up before its picture came: the window goes back to its own side, and
    // the kept game stays on disk as it was.
    if (std::exchange(m_continueTicket, 0) == m_pictureTicket && m_game.side() != m_sideBeforeContinue)
        apply(m_game.setSide(m_sideBeforeContinue));
    m_pictureTicket = 0;
    m_pictureLoading = false;
    unsetCursor();
}

void Form3::showOpened(const QString& file, bool remember, const QImage& image, QSize ownSize) {
    if (remember) save(slide::pictureSetting(), file);
    const auto wa = WorkArea(*m_p.screen);
    const Twips tw(*m_p.screen);
    const QFileInfo info(file);
    m_pictureId = {file.toStdString(), info.size(), info.lastModified().toMSecsSinceEpoch(), {}};
    hashShownPicture();
    m_image5 = overWindowColour(image);
    ++m_pictureSerial;
    apply(m_game.openPicture(file.toStdString(), static_cast<long>(whole(tw.xTw(ownSize.width()))),
                             static_cast<long>(whole(tw.yTw(ownSize.height()))), wa[4], wa[5], zoomBounds()));
}

void Form3::hashShownPicture() {
    if (m_hashTicket) m_p.pictures->cancel(std::exchange(m_hashTicket, 0));
    const auto sameFile = [](const slide::PictureIdentity& a, const slide::PictureIdentity& b) {
        return a.file == b.file && a.bytes == b.bytes && a.modified == b.modified;
    };
    // The file the kept game's offer has just hashed, unchanged since: its hash is known.
    if (!m_hashed.hash.empty() && sameFile(m_hashed, m_pictureId)) {
        m_pictureId.hash = m_hashed.hash;
        return;
    }
    m_hashTicket = m_p.pictures->requestHash(
        QString::fromStdString(m_pictureId.file), [this, id = m_pictureId, sameFile](std::string hash) {
            m_hashTicket = 0;
            if (hash.empty()) return;
            m_hashed = id;
            m_hashed.hash = hash;
            // Only for the picture it was asked for: another picture shown since has its own.
            if (!sameFile(m_pictureId, id) || !m_pictureId.hash.empty()) return;
            m_pictureId.hash = std::move(hash);
            keepGame();
        });
}

void Form3::cancelHashes() {
    if (m_hashTicket) m_p.pictures->cancel(std::exchange(m_hashTicket, 0));
    if (m_offerTicket) m_p.pictures->cancel(std::exchange(m_offerTicket, 0));
}

void Form3::VScroll1_Change() { apply(m_game.moveZoomBar(m_vscroll1->value(), zoomBounds())); }

// ---------------------------------------------------------------- the game on screen

void Form3::apply(const slide::PuzzleOutcome& out) {
    if (!out) return;
    const bool sameGame = m_shown.game == m_game.gameNumber() && m_shown.running == m_game.running();
    const bool sameBoard = sameGame && m_shown.board == m_game.board().pieces();
    for (const slide::Effect& e : out.effects) playEffect(e);
    showState();
    keepGame();
    // The hint sought for another board is of no use; the par is sought once per game.
    if (!sameBoard) m_hintSearch->cancel();
    if (!sameGame) seekPar();
}

void Form3::playEffect(const slide::Effect& e) {
    switch (e.kind) {
    case slide::Effect::Moved: showBoard(); break;
    case slide::Effect::Play: m_p.sound->play(fromStd(e.sound.name), e.sound.flags); break;
    case slide::Effect::ShowWhole:
        // The zoom change at the bar's value, run in full: the board placed, the window fitted.
        m_game.rezoom(zoomBounds());
        m_shown.boardW = -1;
        showState();
        break;
    case slide::Effect::Notice:
        // The notice waits for the player: meanwhile the screen shows the game as it is.
        showState();
        notice(e.text);
        break;
    case slide::Effect::Clear: apply(m_game.gameClear()); break;
    }
}

void Form3::showState() {
    const bool newGame = m_shown.game != m_game.gameNumber();
    if (m_shown.seconds != m_game.seconds()) {
        m_picture1->showText(fromStd(slide::timeText(m_game.seconds())));
        m_shown.seconds = m_game.seconds();
    }
    setFace(m_game.playingFace() ? 1 : 0);
    if (m_game.running()) {
        // A new game's first second is a whole one.
        if (newGame || !m_timer1->isActive()) m_timer1->start();
    } else {
        // The final time stays in view until the game is cleared; the drag ends with the game.
        m_timer1->stop();
        m_timer2->stop();
    }
    mirrorSize();
    const QString percent = QString::number(m_game.zoomPercent());
    if (m_label1->text() != percent) m_label1->setText(percent);
    if (m_vscroll1->value() != m_game.zoomBar()) {
        const QSignalBlocker quiet(m_vscroll1);
        m_vscroll1->setValue(m_game.zoomBar());
    }
    showBoard();
    m_shown.game = m_game.gameNumber();
    m_shown.running = m_game.running();
    m_shown.board = m_game.board().pieces();
}

void Form3::showBoard() {
    if (!pictureLoaded()) return;
    const slide::BoardRect board = m_game.boardRect();
    const bool resized =
        m_shown.picture != m_pictureSerial || m_shown.boardW != board.width || m_shown.boardH != board.height;
    if (resized) {
        const Twips tw(*m_p.screen);
        const QSize innerPx = tw.sizePx(board.width, board.height);
        m_picture4->setGeometry(QRect(QPoint(tw.xPx(board.left), tw.yPx(board.top)),
                                      innerPx + QSize(2 * PuzzleView::kBorderPx, 2 * PuzzleView::kBorderPx)));
        windowFit();
        m_boardPic = boardPicture(m_image5, innerPx, devicePixelRatioF());
        m_shown.picture = m_pictureSerial;
        m_shown.boardW = board.width;
        m_shown.boardH = board.height;
    }
    if (m_picture4->isHidden()) m_picture4->show();
    const bool peek = m_game.running() && m_game.peeking();
    bool cut = false;
    if (!m_game.running()) {
        if (resized || m_shown.pieces) {
            m_picture4->showWhole(m_boardPic);
            m_shown.pieces = false;
            m_shown.peek = false;
        }
    } else if (resized || !m_shown.pieces || m_shown.cutGame != m_game.gameNumber() ||
               m_shown.cutSide != m_game.side()) {
        // A new game, or a board of another size: the pieces are cut anew.
        m_picture4->setUpdatesEnabled(false);
        PicMove_E();
        m_picture4->setUpdatesEnabled(true);
        cut = true;
    } else {
        if (m_shown.arrangement != m_game.board().pieces()) {
            m_picture4->setArrangement(m_game.board().pieces());
            m_shown.arrangement = m_game.board().pieces();
        }
        if (m_shown.moves != m_game.board().moveCount()) DrawNum();
    }
    // A peek over pieces cut anew shows the whole picture at their new size.
    if (peek != m_shown.peek || (peek && (cut || resized))) {
        m_picture4->setPeek(peek ? m_boardPic : QImage());
        m_shown.peek = peek;
    }
    m_picture4->setMarked(m_game.hintPiece());
}

void Form3::PicMove_E() {
    const Twips tw(*m_p.screen);
    const int n = m_game.side();
    const slide::CutPlan plan = m_game.cutPlan();
    m_piecePx = tw.sizePx(plan.pieceW, plan.pieceH);
    const double scaleX = double(m_boardPic.width()) / double(m_game.pictureW());
    const double scaleY = double(m_boardPic.height()) / double(m_game.pictureH());
    std::vector<QImage> pictures = cutPieces(m_boardPic, plan, n, scaleX, scaleY, m_piecePx, devicePixelRatioF());
    pictures.push_back(blankFace(m_piecePx, m_game.board().moveCount(), m_numFont, palette()));
    std::vector<QPoint> corners;
    corners.reserve(plan.cells.size());
    for (const slide::PieceCut& c : plan.cells) corners.emplace_back(tw.xPx(c.left), tw.yPx(c.top));
    m_picture4->showPieces(std::move(pictures), std::move(corners), m_game.board().pieces());
    m_shown.pieces = true;
    m_shown.cutGame = m_game.gameNumber();
    m_shown.cutSide = n;
    m_shown.arrangement = m_game.board().pieces();
    m_shown.moves = m_game.board().moveCount();
}

void Form3::DrawNum() {
    m_picture4->setPicture(m_game.board().lastIndex(),
                           blankFace(m_piecePx, m_game.board().moveCount(), m_numFont, palette()));
    m_shown.moves = m_game.board().moveCount();
}

void Form3::Timer1_Timer() {
    if (m_game.tick()) showState();
}

void Form3::notice(const std::string& text) {
    if (!text.empty()) m_p.dialogs->messageBox(fromStd(text), mb::OKOnly | mb::Information, "Mavrin");
}

// ---------------------------------------------------------------- mouse

void Form3::Image3_MouseUp(Qt::MouseButton button) {
    const unsigned game = m_game.gameNumber();
    const slide::PuzzleOutcome out = m_game.releaseFace(buttonOf(button), *m_p.rng);
    if (m_game.gameNumber() != game) {
        // A new game cancels the open under way and replaces any kept game, even one left for a
        // later start (and one whose offer waits for its picture's hash).
        cancelPictureLoad();
        if (m_offerTicket) m_p.pictures->cancel(std::exchange(m_offerTicket, 0));
        m_keeping = true;
    }
    apply(out);
}

void Form3::Image4_MouseDown(int k, Qt::MouseButton button) {
    if (m_game.dragStarts(k)) m_timer2->start();
    if (button == Qt::MiddleButton) peek(true);
}

void Form3::Image4_MouseUp(int k, Qt::MouseButton button) {
    m_timer2->stop();
    apply(m_game.releasePiece(k, buttonOf(button)));
}

void Form3::Timer2_Timer() {
    m_timer2->stop();
    if (!m_game.running()) return;   // the drag ends with the game
    if (m_picture4->leftHeld()) {
        const Twips tw(*m_p.screen);
        const QPoint px = m_picture4->pointer();
        const int piece = m_game.dragTarget(whole(px.x() * tw.tppX()), whole(px.y() * tw.tppY()));
        if (piece >= 0) apply(m_game.requestMove(piece));
    }
    if (m_game.running()) m_timer2->start();
}

// ---------------------------------------------------------------- menus

void Form3::FMenu_Click(int index) {
    if (index == static_cast<int>(P3FMenu::Open)) {
        if (const std::optional<QString> chosen = askFile(slide::pictureFilter(), pictureFile()))
            // A picture that is no picture is passed over in silence; one that could not be
            // decoded for its cost or for this machine says so.
            F_Open(*chosen, true, [this](bool, PictureLoader::Failure why) {
                if (why == PictureLoader::Failure::Cost) notice(slide::pictureTooCostly());
                if (why == PictureLoader::Failure::Machine) notice(slide::pictureDecoderUnavailable());
            });
    } else if (index == static_cast<int>(P3FMenu::Exit)) {
        m_timer1->stop();
        close();
    }
}

void Form3::FSMenu_Click(int index) {
    const std::optional<int> slot = slide::soundSlotOfItem(index);
    if (!slot) return;
    const slide::SettingKey key = slide::soundSetting(*slot);
    const std::string initial = slide::soundDialogStart(setting(key), puzzleFiles(m_p.progDir));
    const std::optional<QString> chosen = askFile(slide::soundFilter(), fromStd(initial));
    if (!chosen) return;
    save(key, *chosen);
    m_game.setSound(*slot, chosen->toStdString());
}

void Form3::OMenu_Click(int index) {
    if (index == static_cast<int>(P3OMenu::Game1)) {
        // A kept game not yet offered stays for the next visit, and so does one whose continue
        // waits for its picture: no game goes on in the hidden window.
        if (m_offerTicket) m_p.pictures->cancel(std::exchange(m_offerTicket, 0));
        if (continueWaiting()) cancelPictureLoad();
        apply(m_game.gameClear());
        hide();
        emit switchToGame1();
        return;
    }
    const std::optional<int> side = slide::sideOfSizeItem(index);
    if (!side) return;
    cancelPictureLoad();
    apply(m_game.setSide(*side));
    save(slide::sideSetting(), fromStd(slide::storedSide(*side)));
}

void Form3::TMenu_Click(int index) {
    if (index == static_cast<int>(P3TMenu::Volume)) m_p.launcher->openVolumeControl(*m_p.dialogs);
}

std::optional<QString> Form3::askFile(const std::string& filter, const QString& initialName) {
    FileOpenRequest req;
    req.flags = 4;   // no read-only box
    req.filter = fromStd(filter);
    req.initialName = initialName;
    return m_p.dialogs->openFile(req);
}

std::string Form3::setting(const slide::SettingKey& key) const {
    return GetUserSetting(*m_p.user, kApp, kSection, fromStd(key.name), fromStd(key.fallback)).toStdString();
}

void Form3::save(const slide::SettingKey& key, const QString& value) {
    SaveUserSetting(*m_p.user, kApp, kSection, fromStd(key.name), value);
}

std::vector<std::pair<QString, QString>> Form3::closingSettings() const {
    return {{fromStd(slide::zoomSetting().name), fromStd(m_game.storedZoom())}};
}

void Form3::closeStored() {
    m_storedByShell = true;
    close();
}

void Form3::closeEvent(QCloseEvent* e) {
    cancelPictureLoad();
    cancelHashes();
    m_timer1->stop();
    m_timer2->stop();
    m_parSearch->cancel();
    keepGame();   // with the clock as it stands
    // The shell stores this window's keys with all the others in one replace of the shared file.
    if (!m_storedByShell) emit closedByPlayer();
    e->accept();
}
