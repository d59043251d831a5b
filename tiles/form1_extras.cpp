// What the main window offers beyond its designed menus: redo, replays by deal number, the
// group preview, keyboard play and colour symbols.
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

void Form1::buildExtraMenus() {
    m_gameMenu->addSeparator();
    m_extra.redo = m_gameMenu->addAction(QStringLiteral("やり直し(&Y)"));
    m_extra.redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(m_extra.redo, &QAction::triggered, this, &Form1::redo);
    m_extra.replay = m_gameMenu->addAction(QStringLiteral("同じ配置で再挑戦"));
    connect(m_extra.replay, &QAction::triggered, this, &Form1::replaySame);
    m_extra.replayNumber = m_gameMenu->addAction(QStringLiteral("配置番号で再挑戦..."));
    connect(m_extra.replayNumber, &QAction::triggered, this, &Form1::replayByNumber);
    m_extra.hint = m_gameMenu->addAction(QStringLiteral("ヒント(&T)"));
    m_extra.hint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(m_extra.hint, &QAction::triggered, this, &Form1::showHint);
    m_extra.statistics = m_gameMenu->addAction(QStringLiteral("統計(&I)..."));
    connect(m_extra.statistics, &QAction::triggered, this,
            [this] { StatsForm::showModal(m_stats, m_statsFile, *m_p.dialogs, this); });

    m_optionsMenu->addSeparator();
    m_extra.preview = m_optionsMenu->addAction(QStringLiteral("グループ表示(&P)"));
    m_extra.preview->setCheckable(true);
    connect(m_extra.preview, &QAction::triggered, this, [this] {
        m_game.togglePreview();
        clearPreview();
        mirrorOptions();
    });
    m_extra.symbols = m_optionsMenu->addAction(QStringLiteral("記号表示(&K)"));
    m_extra.symbols->setCheckable(true);
    connect(m_extra.symbols, &QAction::triggered, this, [this] {
        m_game.toggleSymbols();
        showBoard(m_game.board());
        mirrorOptions();
    });

    connect(m_view, &BoardView::keyPressed, this, &Form1::keyPlay);
    connect(m_view, &BoardView::pointerLeft, this, &Form1::clearPreview);
}

void Form1::redo() {
    if (m_busy) return;
    const tiles::RedoOutcome out = m_game.redo();
    if (!out.redone) return;
    clearPreview();
    showBoard(m_game.board());
    Score();
    mirrorPhase();
    mirrorOptions();
}

void Form1::replaySame() {
    if (m_busy || !m_game.canDeal() || !m_game.boardShown()) return;
    deal(m_game.dealNumber(), true);
}

void Form1::replayByNumber() {
    if (m_busy || !m_game.canDeal()) return;
    const auto text = m_p.dialogs->askText(QStringLiteral("配置番号で再挑戦"),
                                           QStringLiteral("配置番号 (0 ～ 4294967295)："), [](const QString& t) {
                                               return tiles::parseDealNumber(t.toStdString())
                                                          ? QString()
                                                          : QStringLiteral("0 から 4294967295 までの数を入れてください");
                                           });
    if (!text) return;
    if (const auto number = tiles::parseDealNumber(text->toStdString()); number && m_game.canDeal())
        deal(*number, true);
}

void Form1::statisticsChanged() {
    if (m_statsFile.usable()) m_statsFile.save(m_stats);
}

void Form1::showHint() {
    if (m_busy || !m_game.running() || m_game.playState() != tiles::Ready) return;
    const tiles::Hint hint = tiles::findHint(m_game.board(), m_game.palette(), m_game.score(),
                                             m_game.borrowEnabled() && m_game.options().borrow);
    QString text;
    int at = -1;
    switch (hint.kind) {
    case tiles::Hint::Remove:
        m_view->setOutline(hint.group);
        text = QStringLiteral("ヒント： %1 枚").arg(hint.group.size());
        at = hint.cell;
        break;
    case tiles::Hint::Ability: {
        m_view->setOutline({hint.cell, hint.target});
        const int type = m_game.board()[hint.cell].pieceType;
        const std::string& name = m_game.pieceNames()[static_cast<std::size_t>(type - 1)];
        text = QStringLiteral("ヒント： 特殊能力 %1").arg(QString::fromStdString(name));
        at = hint.cell;
        break;
    }
    case tiles::Hint::None:
        m_view->setOutline({});
        text = QStringLiteral("ヒント： 手がありません");
        break;
    }
    // The keyboard cursor follows the hint, so Space or the menu key can take it.
    if (at >= 0) {
        m_cursor = at;
        m_cursorShown = true;
        showCursor();
    }
    const QPoint where = at >= 0 ? m_view->cells()[at].rect.bottomRight() : QPoint(0, 0);
    QToolTip::showText(m_view->mapToGlobal(where), text, m_view);
}

void Form1::clearPreview() {
    m_view->setOutline({});
    QToolTip::hideText();
}

void Form1::showCursor() {
    std::vector<CellView>& views = m_view->cells();
    for (int i = 0; i < static_cast<int>(views.size()); ++i) {
        const bool here = m_cursorShown && i == m_cursor;
        if (views[i].cursor != here) {
            views[i].cursor = here;
            m_view->updateCell(i);
        }
    }
}

void Form1::keyPlay(int key, Qt::KeyboardModifiers modifiers) {
    if (m_busy || m_game.board().size() == 0 || !m_game.boardShown()) return;
    const bool choosing = m_game.playState() == tiles::ChoosingTarget;
    if (!m_game.board().contains(m_cursor)) m_cursor = m_game.cursorStep(-1, 0, 0);
    const bool firstKey = !m_cursorShown;
    m_cursorShown = true;
    int dRow = 0, dCol = 0;
    switch (key) {
    case Qt::Key_Left: dCol = -1; break;
    case Qt::Key_Right: dCol = 1; break;
    case Qt::Key_Up: dRow = -1; break;
    case Qt::Key_Down: dRow = 1; break;
    case Qt::Key_Escape:
        if (choosing && m_game.cancelChoice(m_game.targetChoice()->actingCell)) showChoice();
        showCursor();
        return;
    case Qt::Key_Menu:
        showCursor();
        Img1_MouseDown(m_cursor, Qt::RightButton);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        showCursor();
        if (firstKey) return;   // the first key only shows where the cursor is
        if (key == Qt::Key_Space && (modifiers & Qt::ShiftModifier)) {
            Img1_MouseDown(m_cursor, Qt::RightButton);
        } else if (choosing) {
            Img1_MouseDown(m_cursor, Qt::LeftButton);
        } else {
            Img1_DblClick(m_cursor);
        }
        showCursor();
        return;
    default:
        return;
    }
    if (!firstKey) m_cursor = m_game.cursorStep(m_cursor, dRow, dCol);
    showCursor();
}
