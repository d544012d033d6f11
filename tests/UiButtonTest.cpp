// Buttons through the event system: what counts as a click, who gets a press, how they look.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/UiTestKit.h"

using namespace ilavi;
using namespace ilavi::uitest;

namespace {

// Drives scripted pointer input through small scenes and checks which handlers ran, which object
// ended up selected and what vertices were drawn. Each test builds its own UiRig, so counters and
// selection start afresh. Input goes in through the backend or the rig's helpers, and results are
// read back from listener counters, button state or the draw list. The points below fit the
// rectangles used throughout: A spans x 100 to 300 and y 100 to 200, B spans x 400 to 600 at the
// same height, and the third point lies outside both.
constexpr Vec2 onA{150, 150}, onB{450, 150}, nowhere{1500, 900};

struct PointerPath {
    const char* name;
    std::vector<Vec2> path;  // press at the first point, moves, release at the last
    int clicksA, clicksB;
};

TEST(UiButton, ClickIsPressAndReleaseOnTheSameButton) {
    const PointerPath cases[] = {
        {"press and release on A", {onA, onA}, 1, 0},
        {"press on A, release on B", {onA, onB}, 0, 0},
        {"press on B, release on A", {onB, onA}, 0, 0},
        {"press on A, release on nothing", {onA, nowhere}, 0, 0},
        {"press on nothing, release on A", {nowhere, onA}, 0, 0},
        {"out to B and back to A", {onA, onB, onA}, 1, 0},
    };
    for (const auto& c : cases) {
        UiRig ui;
        int a = 0, b = 0;
        ui.button("A", {100, 100, 200, 100}, nullptr, &a);
        ui.button("B", {400, 100, 200, 100}, nullptr, &b);
        ui.press(c.path.front());
        // Only the points between the first and the last become moves. A two-point path gives
        // none, while A, B, A gives a single move at index 1, so the pointer leaves A and returns
        // before the release.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) ui.move(c.path[i]);
        ui.release(c.path.back());
        EXPECT_EQ(a, c.clicksA) << c.name;
        EXPECT_EQ(b, c.clicksB) << c.name;
    }
}

TEST(UiButton, PressAndReleaseInOneFrameStillClick) {
    UiRig ui;
    int clicks = 0;
    ui.button("A", {100, 100, 200, 100}, nullptr, &clicks);
    // Both events are queued before the one step, so the event system meets a press and its
    // release in the same frame.
    ui.backend.pointerPress(onA);
    ui.backend.pointerRelease(onA);
    ui.step();
    EXPECT_EQ(clicks, 1);
}

TEST(UiButton, DownAndUpHandlersFollowThePressWhereverItEnds) {
    UiRig ui;
    std::vector<std::string> log;
    Button& a = ui.button("A", {100, 100, 200, 100});
    a.onDown.addListener([&] { log.push_back("down"); });
    a.onUp.addListener([&] { log.push_back("up"); });
    a.onClick.addListener([&] { log.push_back("click"); });
    ui.press(onA);
    EXPECT_TRUE(a.isPressed());
    ui.move(nowhere);
    EXPECT_FALSE(a.isPressed()) << "the pressed look goes while the pointer is off the button";
    ui.release(nowhere);
    // The release came off the button, so up is logged without a click. Comparing the whole vector
    // also checks that down ran first and that neither handler ran twice.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST(UiButton, ButtonsThatMayNotBePressedTakeNothingAndShieldWhatIsBelow) {
    enum Block { OwnFlag, GroupAbove, ComponentDisabled, ParentHidden };
    for (Block block : {OwnFlag, GroupAbove, ComponentDisabled, ParentHidden}) {
        UiRig ui;
        int below = 0, top = 0;
        ui.button("below", {100, 100, 200, 100}, nullptr, &below);
        GameObject& panel = ui.element("panel", {0, 0, 800, 400});
        Button& b = ui.button("top", {100, 100, 200, 100}, &panel, &top);
        // The counter also rises on down, so the zero expected below rules out the press handler
        // as well as the click handler.
        b.onDown.addListener([&] { ++top; });
        if (block == OwnFlag) b.interactable = false;
        if (block == GroupAbove) panel.addComponent<CanvasGroup>().interactable = false;
        // The comma keeps both calls under the one if: a frame runs with the button still enabled,
        // and only then is the component switched off.
        if (block == ComponentDisabled) ui.step(), b.setEnabled(false);
        if (block == ParentHidden) panel.setActive(false);
        ui.tap(onA);
        EXPECT_EQ(top, 0) << block;
        // A hidden panel is gone; a disabled button's image still covers the one below.
        EXPECT_EQ(below, block == ParentHidden ? 1 : 0) << block;
    }
}

TEST(UiButton, TopmostElementTakesThePress) {
    {
        UiRig ui;  // the later sibling is drawn over the earlier one
        int first = 0, second = 0;
        ui.button("first", {100, 100, 200, 100}, nullptr, &first);
        ui.button("second", {150, 120, 200, 100}, nullptr, &second);
        // The point lies in the overlap of x 150 to 300 and y 120 to 200, so position alone cannot
        // decide between the two buttons.
        ui.tap({200, 150});
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
        // Clears the earlier hit, so that after the reordering the counters show who got the
        // second tap alone.
        second = 0;
        ui.scene.find("second")->setSiblingIndex(0);
        ui.tap({200, 150});
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
    }
    {
        UiRig ui;  // a caption inside a button passes the press to its button
        int clicks = 0;
        Button& b = ui.button("b", {100, 100, 200, 100}, nullptr, &clicks);
        GameObject& caption = ui.element("caption", {0, 0, 200, 100}, &b.gameObject());
        caption.addComponent<Text>().text = "Oyna";
        // Makes the caption a target in its own right, so the press lands on the child and has to
        // find its way up to the button.
        caption.getComponent<Text>()->raycastTarget = true;
        ui.tap(onA);
        EXPECT_EQ(clicks, 1);
    }
    {
        UiRig ui;  // a panel over a button hides it, unless it lets the pointer through
        int clicks = 0;
        ui.button("b", {100, 100, 200, 100}, nullptr, &clicks);
        GameObject& cover = ui.element("cover", {0, 0, 800, 400});
        Image& img = cover.addComponent<Image>();
        ui.tap(onA);
        EXPECT_EQ(clicks, 0);
        // The counter is not reset in this block: the blocked tap leaves 0, and each way of
        // letting the pointer through adds one, giving 1 and then 2.
        img.raycastTarget = false;
        ui.tap(onA);
        EXPECT_EQ(clicks, 1);
        img.raycastTarget = true;
        // The image is a target again, so here the group alone has to let the press pass.
        cover.addComponent<CanvasGroup>().blocksRaycasts = false;
        ui.tap(onA);
        EXPECT_EQ(clicks, 2);
    }
    {
        UiRig ui;  // a canvas made later is painted, and pressed, on top
        int under = 0, over = 0;
        ui.button("under", {100, 100, 200, 100}, nullptr, &under);
        GameObject& second = ui.scene.createObject("Overlay");
        second.addComponent<Canvas>();
        GameObject& o = ui.scene.createObject("over", &second);
        // Positions grow upwards from the anchor, so -100 from the top-left corner puts this
        // button on the same rectangle as the one beneath.
        o.addComponent<RectTransform>().place({0, 1}, {100, -100}, {200, 100});
        o.addComponent<Image>();
        o.addComponent<Button>().onClick.addListener([&] { ++over; });
        ui.tap(onA);
        EXPECT_EQ(under, 0);
        EXPECT_EQ(over, 1);
    }
}

TEST(UiButton, HandlersMayHideTheButtonOrTurnItOff) {
    UiRig ui;
    int clicks = 0;
    Button& b = ui.button("A", {100, 100, 200, 100}, nullptr, &clicks);
    b.onDown.addListener([&] { b.interactable = false; });
    ui.tap(onA);
    EXPECT_EQ(clicks, 0) << "turned off between press and release";
    b.interactable = true;
    // Left in place, the down handler would switch the button off again and the click expected
    // below could not happen.
    b.onDown.removeAllListeners();
    b.onClick.addListener([&] { b.gameObject().setActive(false); });
    ui.tap(onA);
    // The first tap's click hid the object, so this one finds no button and the count stays at 1.
    ui.tap(onA);
    EXPECT_EQ(clicks, 1);
}

// Finds the smallest rectangle around the vertices by widening an inside-out box. With no vertices
// the box stays inside out and the width comes back negative, about -2e9, which matches no
// expected rectangle.
Rect bounds(const std::vector<Vertex>& v) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& p : v) {
        x0 = std::min(x0, p.position.x), y0 = std::min(y0, p.position.y);
        x1 = std::max(x1, p.position.x), y1 = std::max(y1, p.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(UiButton, PressedIsDarkerAndSmallerDisabledIsFaint) {
    UiRig ui;
    Button& b = ui.button("A", {100, 100, 200, 100});
    const Color base = b.gameObject().getComponent<Image>()->color;
    auto look = [&] {
        const DrawList& dl = ui.draw();
        EXPECT_EQ(dl.commands.size(), 1u);
        // Returned by value, so an earlier look can still be compared after the next draw.
        return dl.commands.at(0).vertices;
    };
    auto rest = look();
    EXPECT_EQ(bounds(rest), (Rect{100, 100, 200, 100}));
    EXPECT_EQ(rest[0].color, base);

    // Goes to the backend without a step, so the draw inside look() has to take in the press
    // itself.
    ui.backend.pointerPress(onA);
    auto pressed = look();
    Rect r = bounds(pressed);
    // Shrunk about its centre, the 200 by 100 button becomes 194 by 97 and runs from x 103 to 297,
    // which leaves the centre at x 200.
    EXPECT_NEAR(r.w, 200 * 0.97f, 1e-3);
    EXPECT_NEAR(r.h, 100 * 0.97f, 1e-3);
    EXPECT_NEAR(r.center().x, 200, 1e-3);
    EXPECT_NEAR(pressed[0].color.r, base.r * 0.92f, 1e-5);
    EXPECT_EQ(pressed[0].color.a, base.a);
    ui.release(onA);

    b.interactable = false;
    auto off = look();
    EXPECT_EQ(bounds(off), (Rect{100, 100, 200, 100}));
    EXPECT_NEAR(off[0].color.a, 0.4f, 1e-6);
}

TEST(UiButton, PressSelectsAndPressingElsewhereClearsTheSelection) {
    UiRig ui;
    Button& a = ui.button("A", {100, 100, 200, 100});
    Button& b = ui.button("B", {400, 100, 200, 100});
    ui.tap(onA);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), &a.gameObject());
    EXPECT_TRUE(a.isSelected());
    ui.tap(onB);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), &b.gameObject());
    ui.tap(nowhere);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), nullptr);

    // Set from code, the selection is drawn marked: a band along the inside of the button.
    ui.events().setSelectedGameObject(&a.gameObject());
    const DrawList& dl = ui.draw();
    ASSERT_EQ(dl.commands.size(), 1u);
    const auto& v = dl.commands[0].vertices;
    bool marked = std::any_of(v.begin(), v.end(), [&](const Vertex& x) { return x.color == a.selectedMarkColor; });
    EXPECT_TRUE(marked);

    // Destroying the selected object must leave a null selection after the next step, not a
    // pointer to an object that is gone.
    ui.scene.destroy(a.gameObject());
    ui.step();
    EXPECT_EQ(ui.events().currentSelectedGameObject(), nullptr);
}

}  // namespace
