// Provinces by what a prompt names them: the find and elimination tests both ask for them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameHarness.h"

namespace ilavi {

// The map's child index of a target ("Konya" or "42").
inline int cityNoOf(GameHarness& game, const std::string& target) {
    const auto& ps = game.asset().provinces;
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (ps[i].name == target || ps[i].plate == target) return static_cast<int>(i);
    ADD_FAILURE() << "no province " << target;
    return 0;
}

}  // namespace ilavi
