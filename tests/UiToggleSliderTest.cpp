// Toggles alone and in groups, and the slider's clamping, through real presses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/UiTestKit.h"

using namespace ilavi;
using namespace ilavi::uitest;

namespace {

// Three toggles in one group, with each notification written to a shared log so that a test can
// check the order as well as the final states. The listeners capture this, so the object must not
// be moved.
struct Choices {
    UiRig ui;
    // Declared after ui because its initializer creates the group in that scene. The group's
    // object stands outside the canvas; the toggles join it by setGroup, not by being its
    // children.
    ToggleGroup& group = ui.scene.createObject("backgroundChoice").addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;  // "<index>:on" / "<index>:off" in the order notified

    Choices() {
        for (int i = 0; i < 3; ++i) {
            // The toggles start at x 100, 400 and 700 and are 200 wide, so a tap at one's centre
            // cannot touch another.
            GameObject& o = ui.element("toggle" + std::to_string(i), {100.0f + 300 * i, 100, 200, 100});
            o.addComponent<Image>();
            Toggle& t = o.addComponent<Toggle>();
            t.setGroup(&group);
            t.onValueChanged.addListener([this, i](bool on) { log.push_back(std::to_string(i) + (on ? ":on" : ":off")); });
            toggles.push_back(&t);
        }
    }
    void tap(int i) { ui.tap(toggles[static_cast<std::size_t>(i)]->gameObject()); }
    std::vector<bool> states() const {
        std::vector<bool> s;
        for (auto* t : toggles) s.push_back(t->isOn());
        return s;
    }
};

TEST(UiToggle, AGroupKeepsOneOnAndTellsEachChange) {
    Choices c;
    EXPECT_EQ(c.states(), (std::vector<bool>{false, false, false})) << "a group may start with none on";
    c.tap(1);
    EXPECT_EQ(c.states(), (std::vector<bool>{false, true, false}));
    c.tap(2);
    EXPECT_EQ(c.states(), (std::vector<bool>{false, false, true}));
    c.tap(2);
    EXPECT_EQ(c.states(), (std::vector<bool>{false, false, true})) << "the chosen one stays on";
    // The old choice is told it went off before the new one is told it is on. The second tap on
    // toggle 2 changed nothing and so left no entry.
    EXPECT_EQ(c.log, (std::vector<std::string>{"1:on", "1:off", "2:on"}));

    c.log.clear();
    c.toggles[0]->setIsOn(true);  // from code, as the settings panel does
    EXPECT_EQ(c.states(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(c.log, (std::vector<std::string>{"2:off", "0:on"}));
    EXPECT_EQ(c.group.activeToggle(), c.toggles[0]);

    c.log.clear();
    // The silent setter still applies the group's rule, so toggle 0 goes off and says so.
    c.toggles[1]->setIsOnWithoutNotify(true);
    EXPECT_EQ(c.states(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(c.log, (std::vector<std::string>{"0:off"})) << "only the silenced toggle keeps quiet";

    c.group.allowSwitchOff = true;
    // Toggle 1 is the one that is on, so this tap would have no effect without allowSwitchOff.
    c.tap(1);
    EXPECT_EQ(c.states(), (std::vector<bool>{false, false, false}));
}

TEST(UiToggle, AloneItFlipsAndItsGraphicFollows) {
    UiRig ui;
    GameObject& o = ui.element("sound", {100, 100, 200, 100});
    o.addComponent<Image>();
    Toggle& t = o.addComponent<Toggle>();
    GameObject& check = ui.element("check", {0, 0, 50, 50}, &o);
    t.graphic = &check.addComponent<Image>();
    // Starting on makes the first tap the one that has to hide the graphic.
    t.setIsOnWithoutNotify(true);
    ui.tap(o);
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(t.graphic->enabled);
    ui.tap(o);
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(t.graphic->enabled);
}

TEST(UiToggle, GroupAndTogglesMayGoInAnyOrder) {
    Choices c;
    c.tap(0);
    // The toggle destroyed is the chosen one, so the group must forget both the member and the
    // choice. The pointer in toggles[0] must not be used after this.
    c.ui.scene.destroy(c.toggles[0]->gameObject());
    c.ui.step();
    EXPECT_EQ(c.group.toggles().size(), 2u);
    c.tap(1);
    EXPECT_EQ(c.group.activeToggle(), c.toggles[1]);
    // A copy of a toggle that is on joins the group switched off.
    GameObject& copy = c.ui.scene.instantiate(c.toggles[1]->gameObject(), &c.ui.root);
    // A copy that stayed on would give the group two chosen toggles.
    EXPECT_FALSE(copy.getComponent<Toggle>()->isOn());
    EXPECT_EQ(c.group.toggles().size(), 3u);
    // Without their group the toggles go on as plain switches.
    c.ui.scene.destroy(copy);
    // From here c.group refers to a destroyed object, so the checks below ask the toggle instead.
    c.ui.scene.destroy(c.group.gameObject());
    c.ui.step();
    EXPECT_EQ(c.toggles[1]->group(), nullptr);
    // Toggle 1 is still on from before; in its group this tap would have left it on.
    c.tap(1);
    EXPECT_FALSE(c.toggles[1]->isOn());
}

TEST(UiSlider, ValueIsClampedAndTheFillFollows) {
    UiRig ui;
    GameObject& bar = ui.element("bar", {100, 100, 800, 40});
    Slider& s = bar.addComponent<Slider>();
    GameObject& fill = ui.element("fill", {0, 0, 0, 0}, &bar);
    s.fillRect = fill.getComponent<RectTransform>();
    s.fillRect->stretch();
    std::vector<float> told;
    s.onValueChanged.addListener([&](float v) { told.push_back(v); });
    // The cases share one slider and run in order, so each starts from the value before it. The
    // order is chosen so that each one changes the value: 0.25, 0, 1, 0, 1, which is why five
    // notifications are expected.
    const struct {
        float in, shown;
    } cases[] = {{0.25f, 0.25f}, {-0.3f, 0}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1, 1}};
    for (auto [in, shown] : cases) {
        s.setValue(in);
        EXPECT_EQ(s.value(), shown) << in;
        // The fill is measured after a frame; at 0.25 it should be 200 of the bar's 800.
        ui.step();
        EXPECT_NEAR(uiScreenRect(fill).w, 800 * shown, 1e-3) << in;
    }
    EXPECT_EQ(told, (std::vector<float>{0.25f, 0, 1, 0, 1})) << "told only when the value changes";
}

}  // namespace
