// The whole game starts headless: the controllers claim their instances, the map is built and
// hidden, and the camera shows the whole country.
#include <gtest/gtest.h>

#include "map/PanZoom.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

TEST(GameStart, BuildsTheSceneWithItsControllersAndAHiddenMapOfEightyOneProvinces) {
    GameHarness game;
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_NE(UIManager::instance, nullptr);
    ASSERT_NE(game.gm().map, nullptr);
    EXPECT_EQ(game.gm().map->childCount(), 81);
    EXPECT_FALSE(game.gm().map->activeSelf());
    EXPECT_EQ(game.gm().map->child(33)->name(), "İstanbul");
    EXPECT_EQ(game.gm().firstColor, game.gm().map->child(0)->getComponent<SpriteRenderer>()->color);
    game.restart();
    EXPECT_EQ(GameManager::instance->map->childCount(), 81) << "a new run claims the instance again";
}
