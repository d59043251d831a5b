// The puzzle window's menus: the designed items by their index numbers, the hint after them,
// and the size marks that mirror the game.
#pragma once

#include <QObject>
#include <array>
#include <functional>

class QAction;
class QMenuBar;

// Menu items by the index numbers the handlers use.
enum class P3FMenu : int { Open = 0, Sound = 2, Exit = 4 };
enum class P3OMenu : int { Game1 = 0, Size4 = 2, Size5 = 3, Size6 = 4, Size7 = 5 };
enum class P3TMenu : int { File = 0, Options = 1, Volume = 2 };

class PuzzleMenus {
public:
    // Where a click on a designed item goes, by its index.
    struct Handlers {
        std::function<void(int)> fMenu, fsMenu, oMenu, tMenu;
    };

    // Fills the bar; the hint item comes after every designed item of the settings menu, so
    // their places and index numbers stay as they are, and is left for the window to connect.
    void build(QMenuBar* bar, QObject* owner, const Handlers& handlers);
    // The check mark on the size item of this index, off every other.
    void checkSizeItem(int item);

    QAction* fMenu(int i) const { return m_fMenu[static_cast<std::size_t>(i)]; }
    QAction* fsMenu(int i) const { return m_fsMenu[static_cast<std::size_t>(i)]; }
    QAction* oMenu(int i) const { return m_oMenu[static_cast<std::size_t>(i)]; }
    QAction* tMenu(int i) const { return m_tMenu[static_cast<std::size_t>(i)]; }
    QAction* hint() const { return m_hint; }

private:
    std::array<QAction*, 3> m_tMenu{};
    std::array<QAction*, 5> m_fMenu{};
    std::array<QAction*, 5> m_fsMenu{};
    std::array<QAction*, 6> m_oMenu{};
    QAction* m_hint = nullptr;
};
