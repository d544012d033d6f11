// What the elimination mode's tests share: starting a game from the menu, reading what the
// playing screen shows, and answering as a player does, by tapping the map.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "map/cityScript.h"
#include "modes/ChronometerScript.h"
#include "modes/EliminationScript.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/Provinces.h"

namespace ilavi::elimtest {

inline EliminationScript& eliminationMode(GameHarness& game) {
    return *game.gm().GAMEMODE_Elimination->getComponent<EliminationScript>();
}

inline ChronometerScript& chronometer(GameHarness& game) { return *eliminationMode(game).chronometer; }

// Mode 1 asks for names, mode 2 for plate codes; started by its menu button.
inline void startElimination(GameHarness& game, int mode) {
    ASSERT_TRUE(game.press("startElimination" + std::to_string(mode)));
    game.step();
}

// The label of a shown object (the find mode's screen has objects of the same names).
inline std::string shownText(GameHarness& game, const std::string& name) {
    GameObject* o = game.find(name);
    Text* t = o ? o->getComponentInChildren<Text>() : nullptr;
    if (!t) ADD_FAILURE() << "no shown label " << name;
    return t ? t->text : std::string();
}

// What the prompt asks for, after "Bul: ".
inline std::string target(GameHarness& game) {
    std::string prompt = shownText(game, "cityText");
    const std::string prefix = "Bul: ";
    if (prompt.rfind(prefix, 0) != 0) {
        ADD_FAILURE() << "no target on screen: " << prompt;
        return {};
    }
    return prompt.substr(prefix.size());
}

// Whether the confirm button takes a press.
inline bool okEnabled(GameHarness& game) { return game.find("okButton")->getComponent<Button>()->interactable; }

inline cityScript& city(GameHarness& game, int cityNo) { return *game.gm().map->child(cityNo)->getComponent<cityScript>(); }

inline Color colorOf(GameHarness& game, int cityNo) {
    return game.gm().map->child(cityNo)->getComponent<SpriteRenderer>()->color;
}

// A province still in play that is not the target.
inline int wrongCityNo(GameHarness& game) {
    int right = cityNoOf(game, target(game));
    for (int step = 40;; ++step) {
        int n = (right + step) % 81;
        if (n != right && city(game, n).isCityClickable) return n;
    }
}

// Two taps: the first selects the province, the second confirms it.
inline void answer(GameHarness& game, int cityNo) {
    game.tapProvince(cityNo);
    game.tapProvince(cityNo);
}

inline void answerRight(GameHarness& game) { answer(game, cityNoOf(game, target(game))); }

// Finds every province but the last, selects the last, sets the clock to `seconds` and confirms
// in frames too short to move it by a hundredth: the chronometer then stops at that time.
inline void finishAt(GameHarness& game, float seconds) {
    for (int left = 81; left > 1; --left) answerRight(game);
    int last = cityNoOf(game, target(game));
    game.tapProvince(last);
    chronometer(game).timerTime = seconds + 0.0025f;
    Vec2 at = game.screenOfProvince(last);
    game.backend().pointerMove(at);
    game.backend().pointerPress(at);
    game.step(1, 0.0001f);
    game.backend().pointerRelease(at);
    game.step(1, 0.0001f);
}

inline void finish(GameHarness& game) {
    while (game.find("cityText")) answerRight(game);
}

}  // namespace ilavi::elimtest
