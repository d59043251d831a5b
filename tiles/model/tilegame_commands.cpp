// The game's answers to the window: the start button, the give-up question, replays, titles, notes.
#include "tilegame.h"

#include "dailydeal.h"
#include "displaytext.h"
#include "tilecaption.h"

namespace tiles {

namespace {

// The commands that deal only check the state and hand back a Deal effect, so the board stays as
// it is until the window acts on that effect. Giving up takes two calls: an Ask effect first, then
// answerGiveUp with the player's reply. Titles and notes are built on request from the options,
// palette and board.
TileOutcome dealNow() { return TileOutcome::done({Effect::of(Effect::Deal)}); }

} // namespace

TileOutcome TileGame::startFace(bool leftButton) const
{
    if (leftButton)
        return canDeal() ? dealNow() : TileOutcome::refused();
    return askGiveUp();
}

TileOutcome TileGame::startItem() const
{
    // The item's caption says what it does: "ｽﾀｰﾄ" while no game runs, "GiveUp" during one.
    if (!m_running)
        return canDeal() ? dealNow() : TileOutcome::refused();
    return askGiveUp();
}

TileOutcome TileGame::askGiveUp() const
{
    if (!canGiveUp())
        return TileOutcome::refused();
    // A hurried Enter keeps the game.
    Effect ask = Effect::of(Effect::Ask);
    ask.text = giveUpQuestionText();
    ask.noByDefault = true;
    return TileOutcome::done({ask});
}

TileOutcome TileGame::answerGiveUp(bool yes)
{
    return yes ? giveUp() : TileOutcome::refused();
}

void TileGame::startWaitOver()
{
    // A wait left over from the previous deal may end while a new one is being shown; the button
    // then stays held for the new deal's own wait.
    if (!m_dealing)
        m_startLive = true;
}

namespace {

TileOutcome dealOf(const DealOrder& order)
{
    Effect deal = Effect::of(Effect::Deal);
    deal.order = order;
    return TileOutcome::done({deal});
}

} // namespace

TileOutcome TileGame::sameDealAgain()
{
    if (!m_boardShown)
        return TileOutcome::refused();
    // dealNumber() carries the size the board was dealt at, not the one selected now.
    return replayOrder(dealNumber());
}

TileOutcome TileGame::replayOrder(const DealNumber& number)
{
    // canDeal() comes first because selectSize changes the selection: a command refused for the
    // play state leaves the size alone.
    if (!canDeal() || !selectSize(number.sizeMode))
        return TileOutcome::refused();
    return dealOf(DealOrder{number.number, true, std::nullopt});
}

TileOutcome TileGame::dayDeal() const
{
    if (!canDeal())
        return TileOutcome::refused();
    // The date is read once, so the deal's number and its day agree even across midnight.
    const CivilDate day = today();
    return dealOf(DealOrder{dailyDealNumber(day, m_options.sizeMode), true, day});
}

std::string TileGame::dealTip() const
{
    return dealNumberTip(dealNumber(), m_replayed, m_day.has_value());
}

std::optional<GroupPreview> TileGame::pointerPreview(int cell) const
{
    if (!m_options.preview)
        return std::nullopt;
    return previewAt(cell);
}

std::string TileGame::idleTitle() const
{
    return idleCaption(m_options.sizeMode);
}

std::string TileGame::greetingTitle(const std::string& greeting) const
{
    // The greeting "Hi" gives the idle title followed by " - Hi -".
    return idleTitle() + " - " + greeting + " -";
}

std::optional<std::string> TileGame::pointerTitle(int cell) const
{
    if (!m_board.contains(cell))
        return std::nullopt;
    return pointerCaption(m_board, cell, m_palette, m_pieceNames);
}

int TileGame::symbolOf(const TileCell& tile) const
{
    // An empty cell gives -1 even with symbols on.
    return tile.occupied && m_options.symbols ? m_palette.col(tile.color) : -1;
}

TileOutcome TileGame::otherButton(int cell)
{
    return m_playState == ChoosingTarget ? cancelChoice(cell) : pick(cell);
}

TileOutcome TileGame::pointAt(int cell)
{
    auto title = pointerTitle(cell);
    // Off the board the last title stays.
    if (!title)
        return TileOutcome::refused();
    m_title = std::move(*title);
    return TileOutcome::done();
}

std::optional<std::string> TileGame::keptText() const
{
    // Nothing means keep the file as it is; an empty string from savedText means there is no game
    // to keep.
    if (busy())
        return std::nullopt;
    return savedText();
}

} // namespace tiles
