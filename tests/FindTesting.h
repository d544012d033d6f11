// What the find mode's tests share: starting a find game in the real scene, reaching its
// behaviour and clocks, and answering the way a player does, by tapping the map.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "map/cityScript.h"
#include "modes/ChronometerScript.h"
#include "modes/PracticeScript.h"
#include "modes/SelectionScript.h"
#include "modes/TimerScript.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Slider.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/Provinces.h"

namespace ilavi::findtest {

inline SelectionScript& findMode(GameHarness& game) {
    return *game.gm().GAMEMODE_Selection->getComponent<SelectionScript>();
}

inline PracticeScript& practice(GameHarness& game) {
    return *game.gm().GAMEMODE_Practice->getComponent<PracticeScript>();
}

// The game of find rounds now running: a scored variant or practice.
inline FindRound& runningFind(GameHarness& game) {
    auto* round = dynamic_cast<FindRound*>(game.gm().script);
    EXPECT_NE(round, nullptr) << "no find game runs";
    return round ? *round : findMode(game);
}

// Starts find mode 1..6 with its button on the menu, and lets the first frame of the round run.
inline SelectionScript& startFind(GameHarness& game, int mode) {
    EXPECT_TRUE(game.press("startFind" + std::to_string(mode)));
    game.step();
    return findMode(game);
}

// Some province other than the target.
inline int wrongCityNo(GameHarness& game) {
    return (cityNoOf(game, runningFind(game).currentCity) + 40) % 81;
}

inline Color colorOf(GameHarness& game, int cityNo) {
    return game.gm().map->child(cityNo)->getComponent<SpriteRenderer>()->color;
}

// Taps the target twice: the first tap selects it, the second confirms it.
inline void answerRight(GameHarness& game) {
    int target = cityNoOf(game, runningFind(game).currentCity);
    game.tapProvince(target);
    game.tapProvince(target);
}

inline void answerWrong(GameHarness& game, int cityNo) {
    game.tapProvince(cityNo);
    game.tapProvince(cityNo);
}

// Answers every round of the running game up to its last, each right but the first with
// `slip` (given up then); `beforeRound` runs before each round's answer.
inline void playRounds(GameHarness& game, bool slip, const std::function<void(int round)>& beforeRound = {}) {
    FindRound& find = runningFind(game);
    for (int round = 1; round <= find.maxRound; ++round) {
        if (beforeRound) beforeRound(round);
        if (slip && round == 1) {
            EXPECT_TRUE(game.press("showButton"));
        } else {
            answerRight(game);
        }
        if (round < find.maxRound) {
            EXPECT_TRUE(game.press("nextButton"));
        }
    }
}

// A press and release in frames too short to move the chronometer by a hundredth.
inline void tapGently(GameHarness& game, Vec2 at) {
    game.backend().pointerMove(at);
    game.backend().pointerPress(at);
    game.step(1, 0.0001f);
    game.backend().pointerRelease(at);
    game.step(1, 0.0001f);
}

inline float barValue(SelectionScript& find) { return find.timerBar->gameObject().getComponent<Slider>()->value(); }
inline float shadowValue(SelectionScript& find) { return find.timerBar->wrongSlider->value(); }

}  // namespace ilavi::findtest
