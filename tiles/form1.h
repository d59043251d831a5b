// The main window: top bar, menus, start-up and shut-down, and the colour-tile game.
#pragma once

#include "apppaths.h"
#include "platform.h"

#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <memory>

class QAction;
class QMenu;
class QTimer;
class BoardView;
class DigitBox;
class StartFace;
class Form3;
struct TileGame;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1(const Platform& platform, const AppPaths& paths, QWidget* parent = nullptr);
    ~Form1() override;

    // Start-up: the top bar, the stored options, the first window shown.
    void Form_Load();

    // Returns the window to idle: zeroed displays, "ｽﾀｰﾄ(&S)", the window shrunk to its bar.
    void Giveup();
    void Score();
    void Tim_Pic();
    void Timer1_Timer(int index);
    void Timer2_Timer();
    void Menu_Click(int index);
    void FMenu_Click(int index);
    void OMenu_Click(int index);
    void Image3_MouseDown(int index, Qt::MouseButton button);
    void Img1_DblClick(int index);
    void Img1_MouseMove(int index);

    // What tests and the other windows look at.
    int sizeMode() const { return m_sizeMode; }
    short playState() const { return m_playState; }
    int score() const { return m_score; }
    int elapsedSeconds() const { return m_seconds; }
    QAction* fMenu(int i) const { return m_fMenu[i]; }
    QAction* oMenu(int i) const { return m_oMenu[i]; }
    QAction* menu(int i) const { return m_menu[i]; }
    DigitBox* scoreBox() const { return m_picture1[0]; }
    DigitBox* timeBox() const { return m_picture1[1]; }
    StartFace* startFace(int i) const { return m_image3[i]; }
    BoardView* board() const { return m_view; }
    Form3* form3() const { return m_form3; }
    QTimer* timer1(int i) const { return i == 0 ? m_timer1_0 : m_timer1_1; }
    QTimer* timer2() const { return m_timer2; }
    const std::array<QPixmap, 11>& digitPictures() const { return m_imgNo; }
    const QPixmap& facePicture(int i) const { return m_facePix[i]; }
    const AppPaths& paths() const { return m_paths; }
    TileGame& game() { return *m_game; }
    bool busy() const { return m_busy; }

    // Twips of the screen.
    double tppX() const;
    double tppY() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void Form_QueryUnload();
    void Form_Paint();
    // The puzzle window, centred in the work area and shown.
    void showForm3Centred();
    void placeTw(QWidget* w, double left, double top, double width, double height) const;
    void setInnerSizeTw(double width, double height);
    double frameWidthTw() const;
    double frameHeightTw() const;
    QString captionTag() const;
    bool soundOn() const;
    void play(int soundIndex);

    // The colour-tile game.
    void deal();
    void loadResources();
    void C_Select();
    void paletteSwitch();
    void showCell(int i);
    void showBoard();
    void undo();
    void endTargetChoice();
    void afterRemoval(bool cleared);
    void stuckTest();
    void clearedBoard();
    void showHighScores(const QString& caption);

    Platform m_p;
    AppPaths m_paths;
    int m_sizeMode = 0;
    short m_playState = 0;
    int m_score = 0;
    int m_seconds = 0;
    bool m_busy = false;    // a deal or a removal is yielding to the event queue
    bool m_quitting = false;

    // Top bar geometry in twips.
    double m_barHeight = 540;
    double m_pic0Left = 0, m_pic0Top = 0, m_pic0Width = 0;
    double m_pic1Left = 0, m_pic1Width = 0;
    double m_image3Left = 0, m_image3Width = 540;
    double m_boardTop = 0;

    std::array<QAction*, 4> m_menu{};
    std::array<QAction*, 5> m_fMenu{};
    std::array<QAction*, 14> m_oMenu{};
    QMenu* m_gameMenu = nullptr;
    QMenu* m_optionsMenu = nullptr;

    BoardView* m_view = nullptr;
    std::array<DigitBox*, 2> m_picture1{};
    std::array<StartFace*, 2> m_image3{};
    std::array<QPixmap, 11> m_imgNo;
    std::array<QPixmap, 2> m_facePix;
    QTimer* m_timer1_0 = nullptr;
    QTimer* m_timer1_1 = nullptr;
    QTimer* m_timer2 = nullptr;
    Form3* m_form3 = nullptr;
    QString m_greeting;

    std::unique_ptr<TileGame> m_game;
};
