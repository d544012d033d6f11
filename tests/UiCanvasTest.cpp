// The canvas: its scale on screens of every landscape shape, layout by anchors, the order and
// alpha of painting.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "tests/UiTestKit.h"

using namespace ilavi;
using namespace ilavi::uitest;

namespace {

// Builds canvases at several screen sizes and compares the computed rectangles, transforms and
// draw commands with values worked out by hand. The layout tests create elements under the rig's
// root, set their anchors or scale, and read the result back in screen pixels through
// uiScreenRect. Expected pixels are reference units multiplied by the canvas scale, which is the
// smaller of width / 1920 and height / 1080. The later tests look at what layout and painting
// leave behind: pivots written to transforms, vertex colours in paint order, and a single event
// system in the scene.
TEST(UiCanvas, TheReferenceCanvasFitsEveryLandscapeScreen) {
    const struct {
        int w, h;
        float scale;
        Vec2 size;
    } cases[] = {
        {1920, 1080, 1, {1920, 1080}},     {1280, 720, 2.0f / 3, {1920, 1080}}, {3840, 2160, 2, {1920, 1080}},
        {1024, 768, 1024.0f / 1920, {1920, 1440}},  // 4:3, limited by its width
        {2560, 1080, 1, {2560, 1080}},              // 21:9, limited by its height
    };
    for (auto& c : cases) {
        UiRig ui(c.w, c.h);
        EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), c.scale) << c.w << "x" << c.h;
        // The canvas size is the screen divided by the scale, so the side that did not limit the
        // scale gains room: 768 / (1024 / 1920) gives 1440 units of height.
        EXPECT_NEAR(ui.canvas.size().x, c.size.x, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(ui.canvas.size().y, c.size.y, 1e-2) << c.w << "x" << c.h;
        // A button in the top-right corner of the reference layout stays whole and in its corner.
        GameObject& b = ui.scene.createObject("corner", &ui.root);
        b.addComponent<RectTransform>().place({1, 1}, {-24, -24}, {96, 96});
        Rect r = uiScreenRect(b);
        // The margin scales with the canvas. At 1024x768 the 24 units become 12.8 pixels, so the
        // right edge lies at 1011.2 and the button is 51.2 wide.
        EXPECT_NEAR(r.xMax(), c.w - 24 * c.scale, 1e-2);
        EXPECT_NEAR(r.y, 24 * c.scale, 1e-2);
        EXPECT_NEAR(r.w, 96 * c.scale, 1e-2);
    }
}

TEST(UiCanvas, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    const float k = 2.0f / 3;  // 1280×720
    auto set = [](Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        // Captures by copy, because the returned setup runs after the parameters of the outer
        // lambda are gone.
        return [=](RectTransform& rt) {
            rt.anchorMin = aMin, rt.anchorMax = aMax, rt.pivot = pivot, rt.anchoredPosition = pos, rt.sizeDelta = size;
        };
    };
    // Anchors and positions count upwards, while screen rectangles count down from the top. The
    // bottom band starts 30 units up and is 150 high, so its top edge is 1080 - 180 = 900. With
    // its pivot in the lower left corner, the 200 high box rises from the middle at 540, so its
    // top is 540 - 200 = 340.
    const struct {
        const char* name;
        std::function<void(RectTransform&)> setup;
        Rect screen;
    } cases[] = {
        {"top right", set({1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100}), {1680 * k, 40 * k, 200 * k, 100 * k}},
        {"centre", set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}), {760 * k, 440 * k, 400 * k, 200 * k}},
        {"pivot at its corner", set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}),
         {960 * k, 340 * k, 400 * k, 200 * k}},
        {"bottom band", set({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 150}), {0, 900 * k, 1920 * k, 150 * k}},
        {"stretched, inset", [](RectTransform& rt) { rt.stretch(20); }, {20 * k, 20 * k, 1880 * k, 1040 * k}},
        {"left half", set({0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), {0, 0, 960 * k, 1080 * k}},
    };
    for (auto& c : cases) {
        UiRig ui(1280, 720);
        GameObject& o = ui.scene.createObject("o", &ui.root);
        c.setup(o.addComponent<RectTransform>());
        Rect r = uiScreenRect(o);
        EXPECT_NEAR(r.x, c.screen.x, 1e-3) << c.name;
        EXPECT_NEAR(r.y, c.screen.y, 1e-3) << c.name;
        EXPECT_NEAR(r.w, c.screen.w, 1e-3) << c.name;
        EXPECT_NEAR(r.h, c.screen.h, 1e-3) << c.name;
    }
}

TEST(UiCanvas, ScaleGrowsAnElementAndItsChildrenAboutThePivot) {
    UiRig ui;
    GameObject& panel = ui.element("panel", {560, 240, 800, 600});
    panel.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    // With the pivot now in the middle, the position has to name the centre: 560 + 400 = 960
    // across and 240 + 300 = 540 down. The unscaled panel therefore stays where it was placed.
    panel.getComponent<RectTransform>()->anchoredPosition = {960, -540};
    GameObject& inner = ui.scene.createObject("inner", &panel);
    inner.addComponent<RectTransform>().stretch(100);
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(uiScreenRect(panel), (Rect{760, 390, 400, 300}));
    // The inset of 100 shrinks with the panel to 50, so the child starts at 760 + 50 and 390 + 50,
    // and its 600 by 400 becomes 300 by 200.
    EXPECT_EQ(uiScreenRect(inner), (Rect{810, 440, 300, 200}));
}

TEST(UiCanvas, LayoutPassWritesEachPivotIntoItsTransform) {
    UiRig ui(1280, 720);
    GameObject& list = ui.element("list", {100, 100, 600, 800});
    GameObject& row = ui.element("row", {0, 300, 600, 100}, &list);
    // Runs the layout pass directly, since no frame has been stepped and the transforms are read
    // next.
    Canvas::forceUpdateCanvases(ui.scene);
    auto* rt = row.getComponent<RectTransform>();
    EXPECT_NEAR(row.transform().position().x, rt->canvasPosition().x, 1e-3);
    EXPECT_NEAR(row.transform().position().y, rt->canvasPosition().y, 1e-3);
    // In the list's own coordinates the row lies 300 units below the list's top-left pivot.
    Vec2 local = list.transform().toLocal(row.transform().position().xy());
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, -300, 1e-3);
}

TEST(UiCanvas, PaintsInHierarchyOrderWithTheAlphaOfItsGroups) {
    UiRig ui;
    GameObject& panel = ui.element("panel", {0, 0, 400, 400});
    panel.addComponent<Image>().color = colors::red;
    ui.element("child", {10, 10, 100, 100}, &panel).addComponent<Image>().color = colors::green;
    ui.element("hidden", {10, 10, 100, 100}, &panel).addComponent<Image>();
    ui.scene.find("hidden")->setActive(false);
    // Here the component is off while its object stays active; the element above is the reverse.
    // If either were painted, a further colour would show up in the order.
    ui.element("off", {10, 10, 100, 100}, &panel).addComponent<Image>().enabled = false;
    ui.element("after", {500, 0, 100, 100}).addComponent<Image>().color = Color::rgb(0x0000FF);
    // The group sits on the panel, so it halves the panel and its child but not the sibling that
    // follows them.
    panel.addComponent<CanvasGroup>().alpha = 0.5f;
    const DrawList& dl = ui.draw();
    ASSERT_EQ(dl.commands.size(), 1u);
    std::vector<Color> order;
    // A rectangle is two triangles of six vertices, so a stride of 6 takes one colour from each.
    for (std::size_t i = 0; i < dl.commands[0].vertices.size(); i += 6) order.push_back(dl.commands[0].vertices[i].color);
    EXPECT_EQ(order, (std::vector<Color>{colors::red.withAlpha(0.5f), colors::green.withAlpha(0.5f), Color::rgb(0x0000FF)}));
}

TEST(UiCanvas, TheSceneGetsOneEventSystemFoundByName) {
    UiRig ui;
    ui.scene.createObject("Second").addComponent<Canvas>();
    ui.step();
    int systems = 0;
    ui.scene.forEachActiveObject([&](GameObject& o) { systems += o.getComponent<EventSystem>() != nullptr; });
    EXPECT_EQ(systems, 1);
    ASSERT_NE(ui.scene.find("EventSystem"), nullptr);
    EXPECT_EQ(EventSystem::of(ui.scene), ui.scene.find("EventSystem")->getComponent<EventSystem>());
}

}  // namespace
