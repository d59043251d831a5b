// What the main window offers beyond its designed menus: redo, replays by deal number, the
// day's deal, the group preview, keyboard play and colour symbols.
#include "form1.h"

#include "boardview.h"
#include "dialogs.h"
#include "hint.h"
#include "startface.h"
#include "statsform.h"

#include "tilesmodel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

// Wires the added menu items and the board's key and pointer signals to handlers that ask the game
// for an outcome and hand it to apply, which ignores a refused one and otherwise plays its effects
// and refreshes the window. Keyboard play goes through the cursor and ends in the same handlers as
// the mouse. The hint draws straight on the view, and clearPreview takes its outline and note away
// when the pointer leaves or an accepted command is applied. The menus and the view must exist
// before this runs, as the constructor ensures.
void Form1::connectExtras() {
    const Extras& x = m_menus.extras();
    connect(x.redo, &QAction::triggered, this, &Form1::redo);
    connect(x.replay, &QAction::triggered, this, &Form1::replaySame);
    connect(x.replayNumber, &QAction::triggered, this, &Form1::replayByNumber);
    connect(x.daily, &QAction::triggered, this, &Form1::dealOfTheDay);
    connect(x.hint, &QAction::triggered, this, &Form1::showHint);
    connect(x.statistics, &QAction::triggered, this, [this] {
        // The window may reset the figures (and store them): the game follows them from there.
        tiles::Statistics stats = m_game.statistics();
        StatsForm::showModal(stats, m_statsFile, *m_p.dialogs, this, m_game.today(), m_game.options().sizeMode);
        // Reached once the modal window has closed; until then the game keeps its own figures, as
        // the window works on a copy.
        m_game.setStatistics(stats);
    });
    connect(x.preview, &QAction::triggered, this, [this] { apply(m_game.togglePreview()); });
    connect(x.symbols, &QAction::triggered, this, [this] {
        apply(m_game.toggleSymbols());
        // The check mark mirrors the game's option, also where Qt toggled it for a refused click.
        m_menus.mirrorOptions(m_game);
    });
    connect(m_view, &BoardView::keyPressed, this, &Form1::keyPlay);
    connect(m_view, &BoardView::pointerLeft, this, &Form1::clearPreview);
}

void Form1::redo() { apply(m_game.redo()); }

void Form1::replaySame() { apply(m_game.sameDealAgain()); }

// Asks nothing when no deal is possible now. The typed text is evaluated again after the dialog
// closes, and only an entry that yields a deal is played; a cancelled dialog changes nothing.
void Form1::replayByNumber() {
    if (!m_game.canDeal()) return;
    const auto problem = [this](const QString& t) {
        return QString::fromStdString(m_game.replayEntry(t.toStdString()).problem);
    };
    // The size the number typed so far deals and the bests kept for it there.
    const auto note = [this](const QString& t) {
        return QString::fromStdString(m_game.replayEntry(t.toStdString()).note);
    };
    const auto text = m_p.dialogs->askText(QString::fromStdString(tiles::replayNumberTitle()),
                                           QString::fromStdString(tiles::replayNumberLabel()), problem, note);
    if (!text) return;
    if (const tiles::ReplayEntry entry = m_game.replayEntry(text->toStdString()); entry.deal)
        apply(m_game.replayOrder(*entry.deal));
}

void Form1::dealOfTheDay() { apply(m_game.dayDeal()); }

void Form1::statisticsChanged() {
    // The game's change mark is queried first, so that call is made even when the file is not
    // usable and nothing gets saved.
    if (m_game.takeStatisticsChanged() && m_statsFile.usable()) m_statsFile.save(m_game.statistics());
}

void Form1::showHint() {
    const tiles::TileGame::HintView hint = m_game.hintView();
    if (!hint.asked) return;
    m_view->setOutline(hint.outline);
    // The keyboard cursor follows the hint, so Space or the menu key can take it.
    if (hint.cursor >= 0) {
        m_cursor.showAt(hint.cursor);
        showCursor();
    }
    // A hint without a cell (negative cursor) puts its note at the view's top left corner;
    // otherwise the index must lie within the view's cells.
    const QPoint where = hint.cursor >= 0 ? m_view->cells()[hint.cursor].rect.bottomRight() : QPoint(0, 0);
    QToolTip::showText(m_view->mapToGlobal(where), QString::fromStdString(hint.text), m_view);
}

void Form1::clearPreview() {
    m_view->setOutline({});
    QToolTip::hideText();
}

void Form1::showCursor() {
    std::vector<CellView>& views = m_view->cells();
    const int shown = m_cursor.shownCell();
    for (int i = 0; i < static_cast<int>(views.size()); ++i) {
        // Only cells whose mark changes are repainted: a move from cell 12 to 13 updates just
        // those two. A shown cell of -1 matches no index, so the old mark is cleared.
        if (views[i].cursor != (i == shown)) {
            views[i].cursor = i == shown;
            m_view->updateCell(i);
        }
    }
}

// Other keys return before k is read, so it is always set below the switch.
void Form1::keyPlay(int key, Qt::KeyboardModifiers modifiers) {
    tiles::BoardKey k;
    switch (key) {
    case Qt::Key_Left: k = tiles::BoardKey::Left; break;
    case Qt::Key_Right: k = tiles::BoardKey::Right; break;
    case Qt::Key_Up: k = tiles::BoardKey::Up; break;
    case Qt::Key_Down: k = tiles::BoardKey::Down; break;
    case Qt::Key_Escape: k = tiles::BoardKey::Cancel; break;
    case Qt::Key_Menu: k = tiles::BoardKey::Pick; break;
    case Qt::Key_Space:
        k = (modifiers & Qt::ShiftModifier) ? tiles::BoardKey::Pick : tiles::BoardKey::Act;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: k = tiles::BoardKey::Act; break;
    default: return;
    }
    const tiles::CursorCommand command = m_cursor.key(m_game, k);
    // Drawn before the command is carried out, so a key that yields no command still shows where
    // the cursor now stands.
    showCursor();
    switch (command.kind) {
    case tiles::CursorCommand::None: return;
    case tiles::CursorCommand::CancelChoice: apply(m_game.cancelChoice(command.cell)); return;
    case tiles::CursorCommand::PressOther: Img1_MouseDown(command.cell, Qt::RightButton); return;
    case tiles::CursorCommand::PressLeft: Img1_MouseDown(command.cell, Qt::LeftButton); return;
    case tiles::CursorCommand::Remove: Img1_DblClick(command.cell); return;
    }
}
