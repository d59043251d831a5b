// The end of a colour-tile game: a cleared board is ranked and the High Score window opens.
#include "form1.h"

#include "clearedgame.h"
#include "form2.h"
#include "tabletext.h"
#include "tilegame.h"

#include <QTimer>

void Form1::clearedBoard() {
    TileGame& g = *m_game;
    play(tiles::SoundCleared);
    const ClearedGameRank rank = rankClearedGame(*m_p.ini, m_paths.scoreDat, m_sizeMode, m_score, m_seconds, g.lists);
    m_oMenu[7]->setEnabled(true);
    m_timer1_0->stop();
    g.clockStoppedByStuck = false;
    // The game is over whatever the table says: Undo and the start item go back to idle
    // before the window opens, so nothing can act on the finished board meanwhile.
    m_fMenu[0]->setText(QStringLiteral("ｽﾀｰﾄ(&S)"));
    m_fMenu[1]->setEnabled(false);
    g.history.reset();
    setWindowTitle("Mavrin V3.0" + captionTag());
    if (rank.entered()) {
        // The displays keep showing the result while the values start again from zero.
        m_score = 0;
        m_seconds = 0;
        Form2::showEntry(m_p, g.lists, m_sizeMode, rank.notice, g.palette.color(2), this);
    } else {
        showHighScores(QString::fromStdString(scores::noSixCaption(m_score, m_seconds)));
    }
}

void Form1::showHighScores(const QString& caption) {
    Form2::clearListsForMenu(m_game->lists);
    Form2::showView(m_p, m_game->lists, m_sizeMode, this, caption);
}
