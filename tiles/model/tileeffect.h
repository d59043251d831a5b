// What the colour-tile game asks its window to do after a command: sounds, notices, a question,
// a deal, the drawn steps of a deal or a removal, the start button's wait, a cleared board.
#pragma once

#include "dailydeal.h"
#include "outcome.h"
#include "removal.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tiles {

// What a deal command deals: the number (none: one drawn from the window's random source),
// whether the board is dealt again (played in full, never ranked), and the day of a day's deal.
struct DealOrder {
    std::optional<uint32_t> number;
    bool replay = false;
    std::optional<CivilDate> day;

    bool operator==(const DealOrder&) const = default;
};

struct Effect {
    enum Kind {
        Play,     // the sound of slot `value`
        Notice,   // `text` in a message box with the warning icon, waited for
        Ask,      // the give-up question `text` (No by default when `noByDefault`); the answer
                  // goes to answerGiveUp
        Deal,     // a deal of `order`: the window sizes the board for it and calls deal
        Reveal,   // a drawn step: the dealt board's cells from `value` up to `last` appear
        Frame,    // a drawn step: `frame.board` is shown with the score `value`, then its sounds play
        Proceed,  // the steps so far are on screen: the window says so (proceed) and plays the answer
        Wait,     // the start button's wait of `value` ms, reported with startWaitOver
        Cleared,  // the board is cleared: its result goes to the tables
    };
    Kind kind = Play;
    int value = 0;
    int last = 0;
    std::string text;
    bool noByDefault = false;
    DealOrder order;
    RemovalFrame frame;

    static Effect of(Kind kind, int value = 0)
    {
        Effect e;
        e.kind = kind;
        e.value = value;
        return e;
    }
    static Effect play(int slot) { return of(Play, slot); }
    static Effect notice(std::string text)
    {
        Effect e = of(Notice);
        e.text = std::move(text);
        return e;
    }
    static Effect proceed() { return of(Proceed); }
};

using TileOutcome = Outcome<Effect>;

// Whether an effect is a drawn step, shown on its own turn of the event loop.
inline bool isDrawnStep(const Effect& e) { return e.kind == Effect::Reveal || e.kind == Effect::Frame; }

} // namespace tiles
