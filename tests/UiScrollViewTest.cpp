// The vertical list window: drag, glide, wheel, range, clipping, and scrolling to a row.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/ScrollView.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/UiTestKit.h"

using namespace ilavi;
using namespace ilavi::uitest;

namespace {

// A 600-unit-high window over 20 rows of 100 (the content is 2000 high: 1400 to scroll).
struct List {
    UiRig ui;
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<GameObject*> rows;
    // Parentheses matter here: braces would make a list of two counters, 20 and 0, instead of
    // twenty zeros.
    std::vector<int> clicks = std::vector<int>(20, 0);

    // The click listeners capture this, so a List has to stay where it was built; the tests keep
    // it as a local.
    List() {
        GameObject& v = ui.element("list", {100, 200, 800, 600});
        v.addComponent<Image>();
        view = &v.addComponent<ScrollView>();
        GameObject& c = ui.scene.createObject("content", &v);
        content = &c.addComponent<RectTransform>();
        // Anchored across the top edge with the pivot at its own top, the content takes the
        // window's width and grows downwards. Scrolling down the list therefore raises
        // anchoredPosition.y from 0.
        content->anchorMin = {0, 1}, content->anchorMax = {1, 1}, content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        c.addComponent<VerticalLayoutGroup>();
        view->content = content;
        for (int i = 0; i < 20; ++i) {
            GameObject& r = ui.scene.createObject("row" + std::to_string(i), &c);
            r.addComponent<RectTransform>().sizeDelta = {0, 100};
            r.addComponent<Image>();
            r.addComponent<Button>().onClick.addListener([this, i] { ++clicks[static_cast<std::size_t>(i)]; });
            rows.push_back(&r);
        }
        // One frame passes before a test reads any rectangle.
        ui.step();
    }
    Rect row(int i) { return uiScreenRect(*rows[static_cast<std::size_t>(i)]); }
    // The last move already lands on the end point, so the release adds no distance of its own. A
    // drag of 300 in 6 steps moves 50 per frame; fewer steps make the same drag faster.
    void drag(Vec2 from, Vec2 to, int steps = 6) {
        ui.press(from);
        for (int s = 1; s <= steps; ++s) ui.move(from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)));
        ui.release(to);
    }
};

TEST(UiScrollView, RowsStackUnderTheTopAndTheRangeIsTheOverflow) {
    List l;
    EXPECT_EQ(l.row(0), (Rect{100, 200, 800, 100}));
    // The window's top at 200 plus three rows of 100 gives 500.
    EXPECT_EQ(l.row(3), (Rect{100, 500, 800, 100}));
    EXPECT_FLOAT_EQ(l.view->scrollRange(), 1400);
    // Normalized position runs from 1 at the top of the list to 0 at its end.
    EXPECT_FLOAT_EQ(l.view->normalizedPosition(), 1);
    l.ui.tap(l.rows[2]->getComponent<RectTransform>()->screenCenter());
    EXPECT_EQ(l.clicks[2], 1);
}

TEST(UiScrollView, DragMovesTheContentWithThePointerAndCancelsTheClick) {
    List l;
    // With inertia on, a glide after the release could add to the 300 dragged.
    l.view->inertia = false;
    l.drag({500, 650}, {500, 350});
    EXPECT_FLOAT_EQ(l.view->scrollOffset(), 300);
    EXPECT_FLOAT_EQ(l.row(3).y, 200);
    EXPECT_NEAR(l.view->normalizedPosition(), 1 - 300.0f / 1400, 1e-5);
    // The press lands on row 4, and as the content follows the pointer the release lands on row 4
    // too. It is the movement, not a change of row, that has to cancel the click.
    EXPECT_EQ(std::count(l.clicks.begin(), l.clicks.end(), 1), 0) << "a drag is not a click";

    // A few units of wobble is still a tap.
    l.ui.press({500, 650});
    // With 300 scrolled, y 650 is 750 into the content, which is row 7, and 646 is still on it.
    l.ui.move({504, 646});
    l.ui.release({504, 646});
    EXPECT_EQ(l.clicks[7], 1);
}

TEST(UiScrollView, ContentStaysInRangeAndGlidesAfterAFling) {
    List l;
    l.view->inertia = false;
    l.drag({500, 300}, {500, 750});  // pulling down at the top
    EXPECT_FLOAT_EQ(l.view->scrollOffset(), 0);
    // Each drag covers 570, as one has to fit inside the window; three ask for 1710 and are held
    // at 1400.
    l.drag({500, 780}, {500, 210});
    l.drag({500, 780}, {500, 210});
    l.drag({500, 780}, {500, 210});
    EXPECT_FLOAT_EQ(l.view->scrollOffset(), 1400);
    EXPECT_FLOAT_EQ(l.view->normalizedPosition(), 0);
    EXPECT_EQ(l.row(19).yMax(), 800) << "the last row ends at the window's bottom";

    // Back to the top first: from the end of the list there would be no room left for a glide.
    l.view->setNormalizedPosition(1);
    l.view->inertia = true;
    // Two steps of 100 give the content speed at the release and leave about 1200 to glide
    // through.
    l.drag({500, 700}, {500, 500}, 2);
    float atRelease = l.view->scrollOffset();
    l.ui.step(5);
    EXPECT_GT(l.view->scrollOffset(), atRelease) << "the content glides on";
    l.ui.step(600);
    // The velocity has to reach exactly zero, not just become small.
    EXPECT_EQ(l.view->velocity(), 0);
    EXPECT_LE(l.view->scrollOffset(), 1400);
}

TEST(UiScrollView, WheelScrollsTheListUnderThePointerOnly) {
    List l;
    l.ui.backend.pointerMove({500, 400});
    l.ui.backend.wheel(-0.1f);  // one notch towards the player: further down the list
    l.ui.step();
    // A wheel value of 0.1 is worth 60 units, so the 0.5 that follows asks for 300 back and stops
    // at the top after 60.
    EXPECT_FLOAT_EQ(l.view->scrollOffset(), 60);
    l.ui.backend.wheel(0.5f);
    l.ui.step();
    EXPECT_FLOAT_EQ(l.view->scrollOffset(), 0);
    l.ui.backend.pointerMove({1500, 400});
    // Scrolling down is the telling direction here: at offset 0 an upward turn would leave 0 even
    // if the list received it.
    l.ui.backend.wheel(-0.1f);
    l.ui.step();
    EXPECT_FLOAT_EQ(l.view->scrollOffset(), 0);
}

TEST(UiScrollView, RowsOutsideTheWindowAreClippedAndTakeNoPress) {
    List l;
    l.view->inertia = false;
    l.drag({500, 650}, {500, 350});  // row 0 is now at 100..200 on screen, above the window
    l.ui.tap({500, 150});
    EXPECT_EQ(l.clicks[0], 0);
    l.ui.tap({500, 850});  // row 9 lies below the window's bottom
    EXPECT_EQ(l.clicks[9], 0);

    const DrawList& dl = l.ui.draw();
    auto push = std::find_if(dl.commands.begin(), dl.commands.end(),
                             [](auto& c) { return c.kind == DrawCommand::Kind::PushClip; });
    ASSERT_NE(push, dl.commands.end());
    EXPECT_EQ(push->rect, (Rect{100, 200, 800, 600}));
    // The clip is closed by the last command, so nothing is drawn after the list.
    EXPECT_EQ(dl.commands.back().kind, DrawCommand::Kind::PopClip);
    // Rows outside the window are not drawn at all: rows 3 to 8 fill it exactly.
    std::size_t rowVertices = 0;
    // Counting from the push leaves out whatever was drawn before the rows, such as the window's
    // own image.
    for (auto it = push + 1; it != dl.commands.end(); ++it) rowVertices += it->vertices.size();
    // Six visible rows at six vertices each make 36.
    EXPECT_EQ(rowVertices, 6u * 6);
}

TEST(UiScrollView, SnapPositionIsTheContentLessTheTarget) {
    // The result is vertical: the third case differs by 35 in x and still gives 0. It is also not
    // clamped, as the last case, -200 less -100, stays at -100.
    const struct {
        Vec2 content, target, expected;
    } cases[] = {
        {{0, 500}, {0, 380}, {0, 120}},
        {{0, 0}, {0, -450}, {0, 450}},
        {{30, 10}, {-5, 10}, {0, 0}},
        {{0, -200}, {0, -100}, {0, -100}},
    };
    for (auto& c : cases) EXPECT_EQ(ScrollView::snapPosition(c.content, c.target), c.expected);
}

TEST(UiScrollView, SnapToBringsTheRowToTheTopOfTheWindow) {
    List l;
    l.view->inertia = false;
    // The list starts 200 down, so the snap has to give the right place from a position other than
    // the top.
    l.drag({500, 650}, {500, 450});
    l.view->snapTo(*l.rows[12]->getComponent<RectTransform>());
    // Row 12 begins 12 × 100 into the content, which is inside the range of 1400 and can be
    // reached exactly.
    EXPECT_EQ(l.content->anchoredPosition, (Vec2{0, 1200}));
    EXPECT_FLOAT_EQ(l.row(12).y, 200);
    l.ui.step();
    EXPECT_FLOAT_EQ(l.row(12).y, 200) << "nothing pulls it back afterwards";
}

TEST(UiScrollView, SnapToStopsAtTheEndOfTheContent) {
    List l;
    l.view->snapTo(*l.rows[18]->getComponent<RectTransform>());
    // Row 18 begins at 1800, but the offset can go no further than 1400.
    EXPECT_FLOAT_EQ(l.view->scrollOffset(), 1400);
    EXPECT_FLOAT_EQ(l.row(19).yMax(), 800) << "the last row at the bottom of the window";

    // Rows that all fit do not move at all.
    for (int i = 5; i < 20; ++i) l.rows[static_cast<std::size_t>(i)]->setActive(false);
    // The frame lets the content shrink to five rows, 500 in a window of 600, so that the row at
    // 400 leaves nothing to scroll.
    l.ui.step();
    l.view->snapTo(*l.rows[4]->getComponent<RectTransform>());
    EXPECT_FLOAT_EQ(l.view->scrollOffset(), 0);
    EXPECT_FLOAT_EQ(l.row(0).y, 200);
}

}  // namespace
