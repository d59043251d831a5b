// The sliding-puzzle window: tool row, menus and the view of the puzzle game object.
#pragma once

#include "keptpuzzle.h"
#include "pictures.h"
#include "platform.h"
#include "puzzlegame.h"
#include "puzzlesettings.h"
#include "puzzlemenus.h"
#include "savedgamefile.h"
#include "windowplacement.h"

#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QTimer;
class DigitBox;
class HintSearch;
class ParSearch;
class PuzzleView;
class StartFace;

class Form3 : public QMainWindow {
    Q_OBJECT
public:
    // The game in progress kept on disk now, with the clock as it stands (the session's save).
    void keepGameNow() { keepGame(); }
    // savedGame: the file that keeps a game in progress between runs (none: nothing is kept).
    explicit Form3(const Platform& platform, QString savedGame = {}, QWidget* parent = nullptr);

    // A game kept from the last run: asks whether to continue it over its picture; Yes shows
    // it as it was left, No discards it; one whose picture changed or vanished, or that cannot
    // be read, is discarded with a word.
    void offerSavedGame();
    ~Form3() override;

    // The window load: tool row, side, sounds, clock, and the remembered picture and zoom.
    // Runs once; the window is not shown.
    void Form_Load();

    // What the window stores when it closes: VS_Value. Which game was on screen is the shell's.
    std::vector<std::pair<QString, QString>> closingSettings() const;
    // Closes without storing: the shut-down has stored closingSettings with its own keys.
    void closeStored();

    // The game's steps, as the menus, the face button and the pieces run them.
    // remember: the picture becomes the one the next start opens (FName_15) as soon as it is
    // shown; a kept game being continued remembers it only once the whole game is back.
    // The picture is decoded while the window goes on (a busy cursor over it meanwhile); then,
    // when given, is called once it is shown or has failed, and why. Another open, a new game, a
    // size change or a close cancels the open.
    using Opened = std::function<void(bool shown, PictureLoader::Failure why)>;
    void F_Open(const QString& file, bool remember = true, Opened then = {});
    void VScroll1_Change();
    void Timer1_Timer();
    void Timer2_Timer();
    void Image3_MouseUp(Qt::MouseButton button);
    void Image4_MouseDown(int k, Qt::MouseButton button);
    void Image4_MouseUp(int k, Qt::MouseButton button);
    void FMenu_Click(int index);
    void FSMenu_Click(int index);
    void OMenu_Click(int index);
    void TMenu_Click(int index);

    // What tests and the shell look at.
    const slide::PuzzleGame& game() const { return m_game; }
    bool pictureLoaded() const { return m_game.pictureLoaded(); }
    // Whether a picture is being decoded for an open.
    bool pictureLoading() const { return m_pictureLoading; }
    // Whether the hash of the picture shown is still being worked out, or the kept game's offer
    // waits for the hash of its picture.
    bool pictureHashing() const { return m_hashTicket != 0; }
    bool offerWaiting() const { return m_offerTicket != 0; }
    // A kept game being continued is waiting for its picture.
    bool continueWaiting() const { return m_continueTicket != 0; }
    QSize pictureSizeTw() const { return QSize(int(m_game.pictureW()), int(m_game.pictureH())); }
    // The picture as decoded: never larger than the work area, whatever its own size.
    QSize decodedPictureSize() const { return m_image5.size(); }
    const QImage& shownPicture() const { return m_image5; }
    QString pictureFile() const { return QString::fromStdString(m_game.pictureFile()); }
    QSize boardInnerTw() const { return QSize(int(m_game.boardRect().width), int(m_game.boardRect().height)); }
    QLabel* label1() const { return m_label1; }
    QScrollBar* vScroll1() const { return m_vscroll1; }
    StartFace* image3() const { return m_image3; }
    DigitBox* timeBox() const { return m_picture1; }
    PuzzleView* board() const { return m_picture4; }
    QAction* fMenu(int i) const { return m_menus.fMenu(i); }
    QAction* fsMenu(int i) const { return m_menus.fsMenu(i); }
    QAction* oMenu(int i) const { return m_menus.oMenu(i); }
    QAction* tMenu(int i) const { return m_menus.tMenu(i); }
    QTimer* timer1() const { return m_timer1; }
    QTimer* timer2() const { return m_timer2; }
    const QPixmap& facePicture(int i) const { return m_facePix[static_cast<std::size_t>(i)]; }
    // The face the button shows now: 0 ready, 1 playing.
    int faceShown() const { return m_faceShown; }
    // The bounds the zoom change works with now.
    slide::ZoomBounds zoomBounds() const;

    // Beyond the designed menus: "ヒント" (Ctrl+H) marks the piece to move next; holding the
    // middle button on the board or the space bar shows the whole picture.
    QAction* hintAction() const { return m_menus.hint(); }
    HintSearch* hintSearch() const { return m_hintSearch; }
    // The running game's par is sought in the background from its start on.
    ParSearch* parSearch() const { return m_parSearch; }
    void showHint();
    void peek(bool on);

signals:
    // "ゲーム１": the game is cleared and this window hidden; the main window is to be shown.
    void switchToGame1();
    // The player closed the window (not the shut-down): the shell decides what follows.
    void closedByPlayer();
    // The picture the window starts with (the remembered one, or the kept game's) is shown: the
    // window has grown to it after it was first placed.
    void startPictureShown();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // What a command did: nothing at all when the game refused it; otherwise its effects in
    // order, then the game's state, then the game kept on disk and the searches brought in
    // line with the game now running.
    void apply(const slide::PuzzleOutcome& out);
    void playEffect(const slide::Effect& e);
    // The whole state of the game on screen: clock and its timers, face, size mark, zoom and
    // board. Only what differs from what is shown is drawn again.
    void showState();
    // The board: the whole picture while no game runs, the pieces in their places during one,
    // the peek over them and the hint's mark.
    void showBoard();
    // Cuts the picture at the board's size into the pieces and shows them as they lie.
    void PicMove_E();
    // The blank's face with the move count.
    void DrawNum();
    void mirrorSize();
    void setFace(int i);
    void windowFit();
    void notice(const std::string& text);
    // The open dialog without the read-only box; nothing when cancelled.
    std::optional<QString> askFile(const std::string& filter, const QString& initialName);
    std::string setting(const slide::SettingKey& key) const;
    void save(const slide::SettingKey& key, const QString& value);
    // The hint item wired to its search.
    void connectExtras();
    void hintFound(int position);
    // After a start or an end: seeks the par the game wants, else drops the search under way.
    void seekPar();

    Platform m_p;
    WindowPlacement m_place;
    slide::PuzzleGame m_game;
    bool m_loaded = false;
    bool m_storedByShell = false;

    // Image5: the loaded picture, decoded no larger than the work area.
    // The picture as it is shown: any transparency filled with the window's colour.
    QImage overWindowColour(const QImage& picture) const;
    QImage m_image5;
    // The picture at the board's size, and the size of a piece picture at the last cut.
    QImage m_boardPic;
    QSize m_piecePx;
    // Counts the pictures opened: a new one is cut anew even at the board's old size.
    quint64 m_pictureSerial = 0;

    // What the screen shows of the game, so that a command redraws only what it changed: a
    // move draws two pieces and the count, not the whole board.
    struct Shown {
        // The game as last shown: a start, an end or a move since then is news to the searches.
        unsigned game = 0;
        bool running = false;
        std::vector<int16_t> board;
        int seconds = -1;
        // The board as drawn: for which picture and at which size, the pieces of which game
        // (the whole picture when none), where they lie, the count and the peek.
        quint64 picture = 0;
        long boardW = -1, boardH = -1;
        bool pieces = false;
        unsigned cutGame = 0;
        int cutSide = 0;
        std::vector<int16_t> arrangement;
        int32_t moves = -1;
        bool peek = false;
    };
    Shown m_shown;

    // Tool row geometry in twips.
    double m_rowTop = 0, m_rowHeight = 525;
    double m_label1Width = 1125, m_vscrollWidth = 495, m_image3Width = 525;
    double m_pic1Left = 0, m_pic1Width = 1620;

    QWidget* m_client = nullptr;
    QLabel* m_label1 = nullptr;
    QScrollBar* m_vscroll1 = nullptr;
    StartFace* m_image3 = nullptr;
    DigitBox* m_picture1 = nullptr;
    PuzzleView* m_picture4 = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    PuzzleMenus m_menus;
    SavedGameFile m_saved;
    bool m_keeping = false;   // the file follows the game once the saved one was offered
    slide::PictureIdentity m_pictureId;   // the picture file as it was when opened
    // The picture's content is hashed off the window's thread: the hash of the picture shown
    // comes after it (the kept game is written again with it), and the kept game's offer waits
    // for the hash of its picture. The last file hashed, as it was then, is not hashed again.
    quint64 m_hashTicket = 0;
    quint64 m_offerTicket = 0;
    slide::PictureIdentity m_hashed;
    void hashShownPicture();
    void cancelHashes();
    quint64 m_pictureTicket = 0;   // the open waiting for its picture
    // A kept game being continued, waiting for its picture: that open's ticket, and the side the
    // window had before (the kept game's side is taken while it waits, stored only once it is back).
    quint64 m_continueTicket = 0;
    int m_sideBeforeContinue = 0;
    bool m_pictureLoading = false;
    bool m_startPicture = false;   // the open under way is the picture the window starts with
    void keepGame();
    // Does what the kept game's rule says next, asking and continuing as it is told.
    void followKeptPuzzle(slide::KeptPuzzleFacts facts, const std::optional<slide::SavedPuzzle>& saved);
    // Continues the kept game once its picture is back; then says whether it did.
    void continueSaved(const slide::SavedPuzzle& saved, Opened then);
    void cancelPictureLoad();
    void showOpened(const QString& file, bool remember, const QImage& image, QSize ownSize);
    std::array<QPixmap, 11> m_imgNo;
    std::array<QPixmap, 2> m_facePix;
    int m_faceShown = 0;
    QFont m_numFont;
    HintSearch* m_hintSearch = nullptr;
    ParSearch* m_parSearch = nullptr;
};
