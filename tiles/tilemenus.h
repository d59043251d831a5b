// The main window's menus: the designed items by their index numbers, the items added after
// them, and the check marks and states that mirror the colour-tile game.
#pragma once

#include "tilegame.h"

#include <QObject>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// The items of the game menu FMenu, the options menu OMenu and the menu bar Menu, by the
// index numbers the settings and the program's handlers use.
enum class FMenuItem : int { Start = 0, Undo = 1, HighScore = 2, Exit = 4 };
enum class OMenuItem : int {
    Game2 = 0, Mode2 = 1, Small = 3, Medium = 4, Large = 5, Borrow = 7, NameView = 9, Vivid = 10,
    Sound = 11, Settings = 13,
};
enum class MenuItem : int { Game = 0, Options = 1, Volume = 2, Reset = 3 };

class TileMenus {
public:
    // Items after the designed ones: redo, the replays, the day's deal, hint, statistics;
    // preview, symbols.
    struct Extras {
        QAction* redo = nullptr;
        QAction* replay = nullptr;
        QAction* replayNumber = nullptr;
        QAction* daily = nullptr;
        QAction* hint = nullptr;
        QAction* statistics = nullptr;
        QAction* preview = nullptr;
        QAction* symbols = nullptr;
    };
    // Where a click on a designed item goes, by its index.
    struct Handlers {
        std::function<void(int)> fMenu, oMenu, menu;
    };

    // Fills the bar. The game menu shows redo right after undo and the exit last; the three
    // sizes are one exclusive group. The added items are left for the window to connect.
    void build(QMenuBar* bar, QObject* owner, const Handlers& handlers);

    // The check marks and enabled states of the game's options.
    void mirrorOptions(const tiles::TileGame& game);
    // The start item's caption, undo and redo, as the game's phase allows.
    void mirrorPhase(const tiles::TileGame& game);

    QAction* fMenu(int i) const { return m_fMenu[static_cast<std::size_t>(i)]; }
    QAction* fMenu(FMenuItem i) const { return fMenu(static_cast<int>(i)); }
    QAction* oMenu(int i) const { return m_oMenu[static_cast<std::size_t>(i)]; }
    QAction* oMenu(OMenuItem i) const { return oMenu(static_cast<int>(i)); }
    QAction* menu(int i) const { return m_menu[static_cast<std::size_t>(i)]; }
    const Extras& extras() const { return m_extra; }

private:
    std::array<QAction*, 4> m_menu{};
    std::array<QAction*, 5> m_fMenu{};
    std::array<QAction*, 14> m_oMenu{};
    Extras m_extra;
};
