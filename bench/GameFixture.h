// The real game for benchmarks: built in a throw-away data folder on the headless backend at
// a screen size (1280×720 unless asked), each frame drawn into memory by the software renderer
// with the world layer kept between frames, as the window does.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench/ShippedMap.h"
#include "map/PanZoom.h"
#include "platform/audio/AudioMixer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/render/Camera.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/LayerCache.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/system/FakeSystem.h"
#include "scene/GameScene.h"

namespace ilavi::bench {

constexpr int kW = 1280, kH = 720;
constexpr float kDt = 1.0f / 60.0f;

struct ScreenSize {
    int w, h;
};

class Game {
public:
    // drawFirst = false leaves the first frame to the caller (to time it alone).
    explicit Game(ScreenSize size = {kW, kH}, bool drawFirst = true) : renderer_(size.w, size.h, fonts_) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ilavi-frames-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        scene_->setService<AudioMixer>(&mixer_);
        scene_->setTextMetrics(fonts_.get());
        GameConfig config;
        config.dataDir = dir_.string() + "/";
        config.assets = &kAssets;
        config.map = &shippedMap();
        config.seed = 7;
        config.system = &system_;
        backend_ = std::make_unique<HeadlessBackend>(*scene_, size.w, size.h);
        buildGameScene(*scene_, config);
        renderer_.setLayerCache(true);
        if (drawFirst) frame();
    }
    ~Game() {
        backend_.reset();
        scene_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame; its update + draw time in milliseconds.
    double frame() {
        const auto t0 = std::chrono::steady_clock::now();
        if (resize_) {
            // What the window does when told of a new size: the picture made again at that size
            // (a new painter and world layer with it), the scene told.
            renderer_.resize(resize_->w, resize_->h);
            backend_->setScreenSize(resize_->w, resize_->h);
            resize_.reset();
        }
        backend_->step(kDt);
        backend_->engine().draw(list_);
        renderer_.render(list_);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    // The screen takes this size at the start of the next frame, as the window's does when the
    // event arrives, so the frame's time includes following it.
    void resize(ScreenSize size) { resize_ = size; }

    HeadlessBackend& backend() { return *backend_; }
    Scene& scene() { return *scene_; }
    bool ok() const { return renderer_.ok(); }
    const LayerCache::Counts& cache() const { return renderer_.painter()->layerCache()->counts(); }
    Camera& camera() { return *scene_->mainCamera(); }
    PanZoom& panZoom() { return *camera().gameObject().getComponent<PanZoom>(); }

    // The camera at its closest zoom over central Anatolia.
    void closest() {
        camera().orthographicSize = panZoom().zoomMin;
        const Vec3 p = camera().transform().position();
        camera().transform().setPosition({-1.5f, -0.5f, p.z});
        panZoom().clampToLimits();
    }
    void zoomTo(float size) {
        camera().orthographicSize = size;
        panZoom().clampToLimits();
    }

private:
    std::filesystem::path dir_;
    FakeSystem system_;
    RecordingMixer mixer_;
    std::shared_ptr<const FontLibrary> fonts_ = std::make_shared<const FontLibrary>();
    std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
    std::unique_ptr<HeadlessBackend> backend_;
    SoftwareRenderer renderer_;
    DrawList list_;
    std::optional<ScreenSize> resize_;
};

}  // namespace ilavi::bench
