// What a game's command did, in one shape for both games: whether the game took it, and the
// effects the window plays, in order, before it shows the game's state again.
#pragma once

#include <utility>
#include <vector>

template <class Effect>
struct Outcome {
    // False: the game refused the command; nothing changed, so the window changes nothing.
    bool taken = false;
    std::vector<Effect> effects;

    explicit operator bool() const { return taken; }
    static Outcome refused() { return {}; }
    static Outcome done(std::vector<Effect> effects = {}) { return {true, std::move(effects)}; }
};
