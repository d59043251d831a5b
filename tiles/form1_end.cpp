// The end of a colour-tile game: a cleared board is ranked and the High Score window opens.
#include "form1.h"

#include "clearedgame.h"
#include "form2.h"
#include "tabletext.h"

void Form1::clearedBoard() {
    play(tiles::SoundCleared);
    const int sizeMode = m_game.options().sizeMode;
    statisticsChanged();
    const ClearedGameRank rank =
        m_game.replayed() ? ClearedGameRank{}
                          : rankClearedGame(*m_p.ini, m_paths.scoreDat, sizeMode, m_game.score(), m_game.seconds(), m_lists);
    // The game is over whatever the table says: Undo and the start item go back to idle
    // before the window opens, so nothing can act on the finished board meanwhile.
    mirrorOptions();
    mirrorPhase();
    setWindowTitle(idleTitle());
    if (m_game.replayed()) {
        // A board dealt again by its number is played in full but never ranked.
        showHighScores(QStringLiteral("再挑戦の記録は登録されません   Score : %1   Time : %2")
                           .arg(m_game.score())
                           .arg(m_game.seconds()));
    } else if (rank.entered()) {
        // The displays keep showing the result while the values start again from zero.
        m_game.resultEntered();
        Form2::showEntry(*m_p.ini, *m_p.dialogs, *m_p.screen, m_paths.scoreDat, m_lists, sizeMode, rank.scoreRank,
                         rank.timeRank, m_game.palette().color(2), this);
    } else {
        showHighScores(QString::fromStdString(scores::noSixCaption(m_game.score(), m_game.seconds())));
    }
}

void Form1::showHighScores(const QString& caption) {
    Form2::clearListsForMenu(m_lists);
    Form2::showView(*m_p.ini, *m_p.screen, m_paths.scoreDat, m_lists, m_game.options().sizeMode, this, caption);
}
