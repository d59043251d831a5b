// The game's answers to the window: the start button, the give-up question, replays, titles, notes.
#include "tilegame.h"

#include "dailydeal.h"
#include "displaytext.h"
#include "tilecaption.h"

namespace tiles {

StartCommand TileGame::startFace(bool leftButton) const
{
    if (leftButton)
        return canDeal() ? StartCommand::Deal : StartCommand::None;
    return canGiveUp() ? StartCommand::AskGiveUp : StartCommand::None;
}

StartCommand TileGame::startItem() const
{
    // The item's caption says what it does: "ｽﾀｰﾄ" while no game runs, "GiveUp" during one.
    if (!m_running)
        return canDeal() ? StartCommand::Deal : StartCommand::None;
    return canGiveUp() ? StartCommand::AskGiveUp : StartCommand::None;
}

std::optional<Question> TileGame::giveUpQuestion() const
{
    if (!canGiveUp())
        return std::nullopt;
    // A hurried Enter keeps the game.
    return Question{giveUpQuestionText(), true};
}

bool TileGame::answerGiveUp(bool yes)
{
    return yes && giveUp();
}

void TileGame::startWaitOver()
{
    if (!m_dealing)
        m_startLive = true;
}

std::optional<DealOrder> TileGame::sameDealAgain()
{
    if (!m_boardShown)
        return std::nullopt;
    return replayOrder(dealNumber());
}

std::optional<DealOrder> TileGame::replayOrder(const DealNumber& number)
{
    if (!canDeal() || !chooseSize(number.sizeMode))
        return std::nullopt;
    return DealOrder{number.number, true, std::nullopt};
}

std::optional<DealOrder> TileGame::dayDeal() const
{
    if (!canDeal())
        return std::nullopt;
    const CivilDate day = today();
    return DealOrder{dailyDealNumber(day, m_options.sizeMode), true, day};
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
    return tile.occupied && m_options.symbols ? m_palette.col(tile.color) : -1;
}

PickOutcome TileGame::otherButton(int cell)
{
    if (m_playState != ChoosingTarget)
        return pick(cell);
    PickOutcome out;
    if (cancelChoice(cell))
        out.result = PickOutcome::Cancelled;
    return out;
}

std::optional<std::string> TileGame::keptText() const
{
    if (busy())
        return std::nullopt;
    return savedText();
}

} // namespace tiles
