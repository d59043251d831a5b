// A look into what a game's command did, for the tests: whether it asks for an effect of a kind,
// and its effects of that kind, in order.
#pragma once

#include "outcome.h"

#include <vector>

template <class Effect>
bool hasEffect(const Outcome<Effect>& out, typename Effect::Kind kind) {
    for (const Effect& e : out.effects)
        if (e.kind == kind) return true;
    return false;
}

template <class Effect>
std::vector<Effect> effectsOf(const Outcome<Effect>& out, typename Effect::Kind kind) {
    std::vector<Effect> found;
    for (const Effect& e : out.effects)
        if (e.kind == kind) found.push_back(e);
    return found;
}
