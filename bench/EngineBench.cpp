// Engine figures: the hit test over a map's worth of provinces and a frame of a busy scene.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/HitShape.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace ilavi;

namespace {

// A wobbly ring of n points around (cx, cy): concave, like a province border.
std::vector<Vec2> wobbly(float cx, float cy, float r, int n) {
    std::vector<Vec2> ring;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        float rr = r * (0.75f + 0.25f * std::sin(7 * a));
        ring.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return ring;
}

class Spinner : public Behaviour {
public:
    void update() override { value += scene().time().deltaTime(); }
    float value = 0;
};

}  // namespace

static void BM_HitTest81Provinces(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 81; ++i) {
        auto& o = scene.createObject("p");
        auto& h = o.addComponent<HitShape>();
        h.shape.rings = {wobbly(static_cast<float>(i % 9) * 2.2f, static_cast<float>(i / 9) * 2.2f, 1.0f, 120)};
        h.shape.computeBounds();
    }
    float t = 0;
    for (auto _ : state) {
        t += 0.37f;
        Vec2 p{std::fmod(t, 20.0f), std::fmod(t * 0.61f, 20.0f)};
        benchmark::DoNotOptimize(Physics::shapeAt(scene, p));
    }
}
BENCHMARK(BM_HitTest81Provinces);

static void BM_Tick500Objects(benchmark::State& state) {
    Scene scene;
    auto& cam = scene.createObject("cam");
    scene.setMainCamera(&cam.addComponent<Camera>());
    // Fifty panels of ten: a root and nine children each.
    GameObject* panel = nullptr;
    for (int i = 0; i < 500; ++i) {
        auto& o = scene.createObject("o", i % 10 ? panel : nullptr);
        if (i % 10 == 0) panel = &o;
        o.addComponent<Spinner>();
    }
    HeadlessBackend backend(scene);
    for (auto _ : state) backend.step(1.0f / 60.0f);
}
BENCHMARK(BM_Tick500Objects);
