// The puzzle window's menu bar.
#include "puzzlemenus.h"

#include "menuchoice.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Fills the puzzle window's menus and ties the items that act to handlers by index. Each
// connection holds its own copy of the handler and ends with owner. checkSizeItem works on the
// size items that build has stored, so build has to run first.
void onClick(QAction* action, QObject* owner, const std::function<void(int)>& handler, int index) {
    QObject::connect(action, &QAction::triggered, owner, [handler, index] { handler(index); });
}

}  // namespace

void PuzzleMenus::build(QMenuBar* bar, QObject* owner, const Handlers& handlers) {
    QMenu* file = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    m_tMenu[0] = file->menuAction();
    m_fMenu[0] = file->addAction(QStringLiteral("開く(&O)"));
    m_fMenu[1] = file->addSeparator();
    QMenu* sound = file->addMenu(QStringLiteral("ｻｳﾝﾄﾞ"));
    m_fMenu[2] = sound->menuAction();
    m_fMenu[3] = file->addSeparator();
    m_fMenu[4] = file->addAction(QStringLiteral("終了(&X)"));
    // Slots 1 and 3 are separators and 2 opens the sound submenu, so only 0 and 4 act on a click.
    for (int i : {0, 4}) onClick(fMenu(i), owner, handlers.fMenu, i);
    const char* soundCaptions[5] = {"移動", "ｽﾀｰﾄ", "ｽﾀｰﾄ_5", "ﾗｽﾄ_5", "完成"};
    for (int i = 0; i < 5; ++i) {
        m_fsMenu[static_cast<std::size_t>(i)] = sound->addAction(QString::fromUtf8(soundCaptions[i]));
        onClick(fsMenu(i), owner, handlers.fsMenu, i);
    }
    // Hidden rather than left out: it keeps slot 0, so the items after it keep their index
    // numbers.
    m_fsMenu[0]->setVisible(false);

    QMenu* options = bar->addMenu(QStringLiteral("環境設定(&O)"));
    m_tMenu[1] = options->menuAction();
    m_oMenu[0] = options->addAction(QStringLiteral("ゲーム１"));
    m_oMenu[1] = options->addSeparator();
    for (int i = 2; i <= 5; ++i) {
        const int side = *slide::sideOfSizeItem(i);
        // arg fills both places of %1: a side of 4 reads "&4 * 4".
        m_oMenu[static_cast<std::size_t>(i)] = options->addAction(QStringLiteral("&%1 * %1").arg(side));
        m_oMenu[static_cast<std::size_t>(i)]->setCheckable(true);
    }
    for (int i : {0, 2, 3, 4, 5}) onClick(oMenu(i), owner, handlers.oMenu, i);

    m_tMenu[2] = bar->addAction(QStringLiteral("ﾎﾞﾘｭｰﾑ(&S)"));
    onClick(tMenu(2), owner, handlers.tMenu, 2);

    // The menu bar keeps its three items and its one row over the narrow window.
    options->addSeparator();
    options->setToolTipsVisible(true);
    m_hint = options->addAction(QStringLiteral("ヒント"));
    m_hint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_hint->setToolTip(QStringLiteral("次に動かすピースを枠で示します (Ctrl+H)。\n"
                                      "スペースキーかマウスの中ボタンを押している間は完成図を表示します。"));
    m_hint->setStatusTip(m_hint->toolTip());
}

void PuzzleMenus::checkSizeItem(int item) {
    // A click on a checkable item toggles its own mark, and no action group links these four, so
    // each is set here; an index outside 2 to 5 clears them all.
    for (int i = 2; i <= 5; ++i) m_oMenu[static_cast<std::size_t>(i)]->setChecked(i == item);
}
