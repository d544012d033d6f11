#include "scene/GameScene.h"

#include <memory>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace ilavi {

void buildGameScene(Scene& scene, const GameConfig&) {
    GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.transform().setLocalPosition({0, 0, -10});
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = Color::rgb(0x2C5F8A);
    scene.setMainCamera(&camera);

    auto square = std::make_shared<Mesh>();
    square->triangles = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    square->outlines = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    square->computeBounds();
    GameObject& land = scene.createObject("land");
    auto& sprite = land.addComponent<SpriteRenderer>();
    sprite.sprite.mesh = square;
    sprite.color = Color::rgb(0xF2E6C9);
    sprite.outlineColor = Color::rgb(0x5A4A3A);
    sprite.outlineWidth = 1.5f;
}

}  // namespace ilavi
