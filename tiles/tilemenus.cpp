// The main window's menu bar and its mirror of the colour-tile game.
#include "tilemenus.h"

#include "sizemode.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// Adds the items of a designed menu by their captions ("-" a separator), each click going to
// the handler with its index. The connections belong to owner: a menu cuts its own when an
// item is moved.
template <std::size_t N>
void addItems(QMenu* menu, const char* const (&captions)[N], std::array<QAction*, N>& items,
              const std::function<void(int)>& handler, QObject* owner) {
    // The index i doubles as the number given to the handler and the slot in items, so separators
    // must take a slot too. In the game menu the exit caption follows the separator at 3 and so
    // gets 4, which is FMenuItem::Exit.
    for (std::size_t i = 0; i < N; ++i) {
        const QString caption = QString::fromUtf8(captions[i]);
        if (caption == "-") {
            items[i] = menu->addSeparator();
            continue;
        }
        items[i] = menu->addAction(caption);
        // The lambda holds its own copy of handler, so the reference passed in need not outlive
        // this call. The handler must not be empty, since calling an empty std::function throws.
        QObject::connect(items[i], &QAction::triggered, owner, [handler, i] { handler(static_cast<int>(i)); });
    }
}

}  // namespace

// Run this once, before the mirror methods: until then every stored action pointer is null, and a
// second run would add another set of menus to the bar.
void TileMenus::build(QMenuBar* bar, QObject* owner, const Handlers& handlers) {
    QMenu* game = bar->addMenu(QStringLiteral("操作(&E)"));
    m_menu[0] = game->menuAction();
    static const char* const fCaptions[5] = {"ｽﾀｰﾄ(&S)", "Undo(&Z)", "High Score(&H)", "-", "終了(&X)"};
    addItems(game, fCaptions, m_fMenu, handlers.fMenu, owner);
    fMenu(FMenuItem::Undo)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));

    QMenu* options = bar->addMenu(QStringLiteral("環境設定(&O)"));
    m_menu[1] = options->menuAction();
    static const char* const oCaptions[14] = {"ゲーム２", "mode &2", "-", "小(&S)", "中(&M)", "大(&L)", "-",
                                              "前借り(&F)", "-", "処理(&C)", "表示色(&V)", "サウンド(&B)", "-",
                                              "環境設定(&O)"};
    addItems(options, oCaptions, m_oMenu, handlers.oMenu, owner);
    // A tick shows only on a checkable action, so this has to be done before mirrorOptions sets
    // any.
    for (OMenuItem i : {OMenuItem::Small, OMenuItem::Medium, OMenuItem::Large, OMenuItem::Borrow,
                        OMenuItem::NameView, OMenuItem::Vivid, OMenuItem::Sound})
        oMenu(i)->setCheckable(true);
    // The three sizes are one choice and look like it; the handler still decides what is ticked.
    auto* sizes = new QActionGroup(owner);
    sizes->setExclusive(true);
    for (OMenuItem i : {OMenuItem::Small, OMenuItem::Medium, OMenuItem::Large}) sizes->addAction(oMenu(i));
    // The hidden item stays in m_oMenu, so index 1 remains taken and the items after it keep their
    // numbers.
    oMenu(OMenuItem::Mode2)->setVisible(false);
    oMenu(OMenuItem::Mode2)->setEnabled(false);
    oMenu(OMenuItem::Settings)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));

    m_menu[2] = bar->addAction(QStringLiteral("ﾎﾞﾘｭｰﾑ(&S)"));
    m_menu[3] = bar->addAction(QStringLiteral("ﾘｾｯﾄ(&R)"));
    // Entries 2 and 3 have no drop-down, so a click on them is itself the command. Entries 0 and 1
    // just open their menus and are not connected.
    for (int i : {2, 3})
        QObject::connect(m_menu[i], &QAction::triggered, owner, [handler = handlers.menu, i] { handler(i); });

    // Redo right after Undo; the replays, the day's deal, hint and statistics after High Score;
    // the exit last.
    m_extra.redo = new QAction(QStringLiteral("やり直し(&Y)"), owner);
    m_extra.redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    game->insertAction(fMenu(FMenuItem::HighScore), m_extra.redo);
    // The separator and the exit item are only detached here and appended again below, which puts
    // them after the new items. removeAction does not delete them, so m_fMenu stays valid and the
    // exit item still reports index 4.
    for (int i : {3, 4}) game->removeAction(m_fMenu[i]);
    game->addSeparator();
    m_extra.replay = game->addAction(QStringLiteral("同じ配置で再挑戦"));
    m_extra.replayNumber = game->addAction(QStringLiteral("配置番号で再挑戦..."));
    m_extra.daily = game->addAction(QStringLiteral("今日の配置(&D)"));
    m_extra.hint = game->addAction(QStringLiteral("ヒント(&T)"));
    m_extra.hint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_extra.statistics = game->addAction(QStringLiteral("統計(&I)..."));
    for (int i : {3, 4}) game->addAction(m_fMenu[i]);

    options->addSeparator();
    m_extra.preview = options->addAction(QStringLiteral("グループ表示(&P)"));
    m_extra.preview->setCheckable(true);
    m_extra.symbols = options->addAction(QStringLiteral("記号表示(&K)"));
    m_extra.symbols->setCheckable(true);
}

// setChecked emits toggled but not triggered, so copying the options into the menu does not call
// the click handlers.
void TileMenus::mirrorOptions(const tiles::TileGame& game) {
    const tiles::TileOptions& o = game.options();
    // The sizes sit side by side from index 3, so sizeMode 1 ticks item 4, Medium. A value outside
    // 0 to 2 leaves all three without a tick.
    for (int s = 0; s <= 2; ++s) oMenu(static_cast<int>(OMenuItem::Small) + s)->setChecked(s == o.sizeMode);
    oMenu(OMenuItem::Medium)->setEnabled(game.sizeEnabled(tiles::Medium));
    oMenu(OMenuItem::Large)->setEnabled(game.sizeEnabled(tiles::Large));
    oMenu(OMenuItem::Borrow)->setChecked(o.borrow);
    oMenu(OMenuItem::Borrow)->setEnabled(game.borrowEnabled());
    oMenu(OMenuItem::NameView)->setChecked(o.nameView);
    oMenu(OMenuItem::Vivid)->setChecked(o.vivid);
    oMenu(OMenuItem::Sound)->setChecked(o.sound);
    m_extra.preview->setChecked(o.preview);
    m_extra.symbols->setChecked(o.symbols);
}

// Only the caption of the start item changes. A click reports index 0 in both phases, so the
// handler has to ask the game which one applies.
void TileMenus::mirrorPhase(const tiles::TileGame& game) {
    fMenu(FMenuItem::Start)->setText(game.running() ? QStringLiteral("GiveUp(&G)") : QStringLiteral("ｽﾀｰﾄ(&S)"));
    fMenu(FMenuItem::Undo)->setEnabled(game.undoEnabled());
    m_extra.redo->setEnabled(game.redoEnabled());
}
