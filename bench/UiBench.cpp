// Laying out and painting a full canvas of about 200 widgets: rounded panels, buttons with
// captions, rich-text facts and a scrolled list, at 1280×720.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace ilavi;

namespace {

// Builds one fixed widget tree in a headless scene and times three operations on it: layout,
// painting into a draw list, and finding the widget under a point. Each benchmark constructs its
// own Screen before its timed loop, so creating objects and running the first frame stay out of
// the measurement. The constructor leaves the tree stepped once and its list scrolled.
struct Screen {
    Scene scene;
    // Holds a reference to scene, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    HeadlessBackend backend{scene, 1280, 720};
    Canvas* canvas = nullptr;
    int widgets = 0;

    // Counts every object it places; label() does the same, while the canvas root bypasses both.
    // The total is 8 * (1 + 1 + 8 * 2 + 1) + 2 + 40 * 2 = 234.
    GameObject& element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject& o = scene.createObject(name, parent);
        o.addComponent<RectTransform>().place(anchor, pos, size);
        ++widgets;
        return o;
    }
    void label(GameObject& parent, const std::string& text, float size) {
        GameObject& t = scene.createObject("label", &parent);
        t.addComponent<RectTransform>().stretch(8);
        Text& l = t.addComponent<Text>();
        l.text = text;
        l.fontSize = size;
        ++widgets;
    }

    Screen() {
        GameObject& root = scene.createObject("Canvas");
        canvas = &root.addComponent<Canvas>();
        for (int p = 0; p < 8; ++p) {
            // A step of 235 for a width of 220 leaves gaps of 15; the last panel starts at 20 +
            // 235 * 7 = 1665.
            GameObject& panel = element("panel", &root, {0, 1}, {20.0f + 235 * p, -20}, {220, 700});
            Image& bg = panel.addComponent<Image>();
            bg.color = Color::rgb(0x101418, 0.8f);
            bg.cornerRadius = 24;
            bg.outlineColor = Color::rgb(0xFFFFFF, 0.12f);
            bg.outlineWidth = 2;
            label(panel, "Liderlik Tablosu", 34);
            for (int b = 0; b < 8; ++b) {
                GameObject& button = element("button", &panel, {0.5f, 1}, {0, -100.0f - 70 * b}, {200, 60});
                Image& img = button.addComponent<Image>();
                img.color = Color::rgb(0xE0892F);
                img.cornerRadius = 20;
                button.addComponent<Button>();
                label(button, "Bul: Şehir Adı (Kolay) " + std::to_string(b), 28);
            }
            GameObject& info = element("info", &panel, {0.5f, 0}, {0, 20}, {200, 120});
            info.addComponent<RichText>().text =
                "<align=center><size=+5><color=#FF8C00><u><b>Kahramanmaraş</b></u></color></size></align>\n"
                "<color=#FF8C00><b>Bölge:</b></color> Akdeniz Bölgesi";
        }
        GameObject& list = element("list", &root, {1, 0}, {-20, 20}, {600, 300});
        list.addComponent<Image>().color = Color::rgb(0x2B3A48);
        ScrollView& view = list.addComponent<ScrollView>();
        GameObject& content = element("content", &list, {0.5f, 1}, {}, {600, 0});
        // Replaces the single-point anchor set by element() with one spanning the list's full
        // width along its top edge.
        content.getComponent<RectTransform>()->anchorMin = {0, 1};
        content.getComponent<RectTransform>()->anchorMax = {1, 1};
        content.addComponent<VerticalLayoutGroup>();
        view.content = content.getComponent<RectTransform>();
        for (int r = 0; r < 40; ++r) {
            GameObject& row = element("row", &content, {0, 1}, {}, {0, 60});
            row.addComponent<Image>().color = Color::rgb(0x101418);
            label(row, std::to_string(r + 1) + "- oyuncu  81/81  01:23:45", 28);
        }
        // One frame runs before the scroll, once the whole tree and view.content are in place.
        // Forty rows of 60 make 2400 units against a list height of 300, so 500 lands partway
        // down.
        backend.step();
        view.scrollBy(500);
    }
};

void BM_UiLayout(benchmark::State& state) {
    Screen s;
    // Nothing changes between iterations, so this times repeated layout of an already built tree.
    for (auto _ : state) s.canvas->updateLayout();
    state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_UiLayout);

void BM_UiPaint(benchmark::State& state) {
    Screen s;
    DrawList out;
    for (auto _ : state) {
        // Without this, commands would pile up across iterations; the counter below therefore
        // reports a single paint's commands.
        out.clear();
        s.canvas->paint(out);
        benchmark::DoNotOptimize(out.commands.data());
    }
    state.counters["widgets"] = s.widgets;
    state.counters["commands"] = static_cast<double>(out.commands.size());
}
BENCHMARK(BM_UiPaint);

void BM_UiPressHitTest(benchmark::State& state) {
    Screen s;
    EventSystem& events = *EventSystem::of(s.scene);
    // The point is the same each time, so the result covers one lookup path, not an average over
    // the screen.
    for (auto _ : state) benchmark::DoNotOptimize(events.widgetAt({500, 300}));
}
BENCHMARK(BM_UiPressHitTest);

}  // namespace
