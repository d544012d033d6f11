// The animator on the frame clock: playing states, bool-driven open and close, end events,
// rebind, and controllers given at run time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Clips.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/UiTestKit.h"

using namespace ilavi;
using namespace ilavi::uitest;

namespace {

// Runs animators in a small UI rig and checks poses, state names and end events after known
// stretches of time. Panel holds an object with a group and an animator and records the name of
// each ended state in order; the tests on labels and provinces build their own objects. Time is
// moved by step(), in frames, and by backend.run(), in seconds, so what is expected follows from
// the clip lengths.
constexpr float kFrame = 1.0f / 60;

TEST(AnimClip, KeyframesInterpolateWithTheirEase) {
    // A key's ease shapes the stretch that leads to it. At 0.75 the way from 10 to 0 is half done,
    // InQuad makes that a quarter, and the value is 10 - 2.5 = 7.5. Times outside the keys, such
    // as -1 and 2, hold the nearest end value.
    std::vector<Keyframe<float>> keys{{0, 0}, {0.5f, 10}, {1, 0, Ease::InQuad}};
    const struct {
        float t, value;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 5}, {0.5f, 10}, {0.75f, 7.5f}, {1, 0}, {2, 0}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(sampleTrack(keys, c.t), c.value) << c.t;
    EXPECT_FLOAT_EQ(applyEase(Ease::OutBack, 1), 1);
    EXPECT_GT(applyEase(Ease::OutBack, 0.7f), 1) << "the pop overshoots";
}

struct Panel {
    // Declared first because the members below are built from it, and so destroyed last, after the
    // references into its scene.
    UiRig ui;
    GameObject& object = ui.element("panel", {100, 100, 400, 300});
    CanvasGroup& group = object.addComponent<CanvasGroup>();
    Animator& animator = object.addComponent<Animator>();
    std::vector<std::string> ended;

    Panel() {
        // The listener keeps this pointer, so a Panel has to stay at its address for as long as
        // the animator can report.
        animator.onStateEnd.addListener([this](const std::string& s) { ended.push_back(s); });
    }
    Vec3 scale() const { return object.transform().localScale(); }
};

TEST(AnimAnimator, PlayRunsAClipOnTheFrameClockAndReportsItsEnd) {
    Panel p;
    p.animator.setController(clips::single("buttonAnimation", clips::pop(0.12f, 0.5f)));
    p.ui.step();
    EXPECT_EQ(p.animator.currentState(), "buttonAnimation");
    // 0.2 seconds is well past the 0.12 second pop, so it has ended once and rests at full scale.
    p.ui.backend.run(0.2f);
    EXPECT_EQ(p.scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(p.ended, (std::vector<std::string>{"buttonAnimation"}));
    EXPECT_FALSE(p.animator.isPlaying());

    p.animator.play("buttonAnimation");
    EXPECT_FLOAT_EQ(p.scale().x, 0.5f) << "the first pose shows at once";
    p.ui.step();
    EXPECT_FLOAT_EQ(p.scale().x, 0.5f) << "time runs from the next frame";
    p.ui.step(3);
    // Three frames are 0.05 seconds, which puts the 0.12 second clip at about 0.417.
    EXPECT_NEAR(p.animator.normalizedTime(), 3 * kFrame / 0.12f, 1e-4);
    EXPECT_GT(p.scale().x, 0.5f);
    // An unknown name is ignored and the running clip goes on. With ten more frames it has had 13,
    // about 0.217 seconds, enough for its second end.
    p.animator.play("noSuchState");
    EXPECT_EQ(p.animator.currentState(), "buttonAnimation");
    p.ui.step(10);
    EXPECT_EQ(p.ended.size(), 2u);
}

TEST(AnimAnimator, OpenAndCloseFollowABool) {
    Panel p;
    // openClose starts in "closed"; its third state, index 2, is the closing one that the end
    // event below is hung on.
    auto controller = std::make_shared<AnimatorController>(clips::openClose(clips::panelOpen(0.25f), clips::panelClose(0.2f)));
    // The list panel hides itself when it has closed.
    controller->states[2].onEnd.push_back([](Animator& a) {
        a.rebind();
        a.gameObject().setActive(false);
    });
    p.animator.setController(controller);
    p.ui.step();
    EXPECT_EQ(p.animator.currentState(), "closed");
    EXPECT_FLOAT_EQ(p.group.alpha, 0);

    p.animator.setBool("open", !p.animator.getBool("open"));
    p.ui.step();
    EXPECT_EQ(p.animator.currentState(), "open");
    p.ui.backend.run(0.3f);
    EXPECT_FLOAT_EQ(p.group.alpha, 1);
    EXPECT_EQ(p.scale(), (Vec3{1, 1, 1}));

    p.animator.setBool("open", false);
    p.ui.backend.run(0.1f);
    EXPECT_EQ(p.animator.currentState(), "close");
    EXPECT_LT(p.group.alpha, 1);
    // Together with the 0.1 seconds before, this passes the 0.2 second close, so the end event has
    // hidden the panel.
    p.ui.backend.run(0.2f);
    EXPECT_FALSE(p.object.activeSelf());
    // 1 is the group's alpha before a clip wrote to it, not the 0 of the closed pose.
    EXPECT_FLOAT_EQ(p.group.alpha, 1) << "rebind put the panel back at rest";
    EXPECT_FALSE(p.animator.getBool("open"));

    // Shown again and told to open: it opens from the start.
    p.object.setActive(true);
    p.animator.setBool("open", true);
    p.ui.step();
    EXPECT_EQ(p.animator.currentState(), "open");
    // The step only enters the open state, whose first pose is fully transparent.
    EXPECT_FLOAT_EQ(p.group.alpha, 0);
}

TEST(AnimAnimator, RebindPutsEverythingBackAndRestartsFromTheEntryState) {
    Panel p;
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("idle", {});
    controller->addState("shake", clips::shake(20, 0.3f));
    controller->addState("rise", clips::riseAndFade(80, 0.8f));
    controller->addBool("flag", false);
    // A scale other than 1 shows that rebind returns to the object's own rest values, not to fixed
    // defaults.
    p.object.transform().setLocalScale({2, 2, 1});
    p.animator.setController(controller);
    auto* rt = p.object.getComponent<RectTransform>();
    const Vec2 rest = rt->anchoredPosition;

    p.animator.setBool("flag", true);
    p.animator.play("rise");
    // Drops the ends recorded so far, so the last check sees only what follows.
    p.ended.clear();
    // Half of the 0.8 second rise: the label is moved and faded, but the state has not ended.
    p.ui.backend.run(0.4f);
    EXPECT_GT(rt->anchoredPosition.y, rest.y);
    EXPECT_LT(p.group.alpha, 1);
    p.animator.rebind();
    EXPECT_EQ(rt->anchoredPosition, rest);
    EXPECT_FLOAT_EQ(p.group.alpha, 1);
    EXPECT_EQ(p.scale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(p.animator.currentState(), "idle");
    EXPECT_FALSE(p.animator.getBool("flag"));

    // A state that does not animate a value holds it at rest: after the shake, the idle state
    // it goes on to leaves the label where it began.
    controller->states[1].next = "idle";
    p.animator.play("shake");
    // The shake lasts 0.3 seconds, so this stops inside it and the next run goes past its end.
    p.ui.backend.run(0.1f);
    EXPECT_NE(rt->anchoredPosition, rest);
    p.ui.backend.run(0.3f);
    EXPECT_EQ(p.animator.currentState(), "idle");
    EXPECT_EQ(rt->anchoredPosition, rest);
    // "rise" is missing because rebind cut it off halfway. "idle" has an empty clip, so it reports
    // its end without needing time.
    EXPECT_EQ(p.ended, (std::vector<std::string>{"shake", "idle"}));
}

TEST(AnimAnimator, LabelsWithoutAGroupFadeThroughTheirColour) {
    UiRig ui;
    GameObject& label = ui.element("timePenaltyText", {0, 0, 200, 80});
    // No CanvasGroup is added here, so the fade has to go into the text colour's alpha.
    Text& text = label.addComponent<Text>();
    text.color = colors::red;
    Animator& a = label.addComponent<Animator>(clips::single("timePenaltyAnim", clips::riseAndFade(80, 0.8f)));
    ui.step();
    ui.backend.run(1);
    EXPECT_FLOAT_EQ(text.color.a, 0);
    // Only alpha may have changed: set back to 1, the colour must be the old red.
    EXPECT_EQ(text.color.withAlpha(1), colors::red);
    a.rebind();
    EXPECT_EQ(text.color, colors::red);
}

TEST(AnimAnimator, AControllerGivenAtRunTimeToACopyOfAProvince) {
    UiRig ui;
    GameObject& province = ui.scene.createObject("Konya");
    province.addComponent<SpriteRenderer>().color = colors::green;
    province.transform().setLocalPosition({3, 1, 0});
    ui.step();
    GameObject& copy = ui.scene.instantiate(province, nullptr);
    Animator& a = copy.addComponent<Animator>();
    int ends = 0;
    auto trueAnim = std::make_shared<AnimatorController>();
    trueAnim->addState("found", clips::pulse(1.2f, 0.4f)).onEnd.push_back([&](Animator& an) {
        ++ends;
        // The event destroys the object whose animator is calling it, which the animator has to
        // survive.
        an.scene().destroy(an.gameObject());
    });
    a.setController(trueAnim);
    ui.backend.run(0.2f);
    // Halfway through the 0.4 second pulse the copy is near its peak of 1.2, while the province
    // keeps its own scale.
    EXPECT_GT(copy.transform().localScale().x, 1.1f);
    EXPECT_EQ(province.transform().localScale(), (Vec3{1, 1, 1}));
    ui.backend.run(0.3f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ui.scene.find("Konya"), &province) << "the copy went at the end of its pulse";

    // An end event may hand the animator a new controller, dropping the one it runs in.
    Animator& swapper = province.addComponent<Animator>();
    auto first = std::make_shared<AnimatorController>();
    int swaps = 0;
    first->addState("once", clips::pop(0.12f)).onEnd.push_back([counter = &swaps](Animator& an) {
        an.setController(clips::single("after", clips::pulse(1.15f, 0.4f)));
        ++*counter;  // the event's own captures are still there
    });
    // Moved, not copied, so that the test holds no reference of its own. setController() in the
    // event then lets go of the controller whose event is still running; a copy kept here would
    // hide that case.
    swapper.setController(std::move(first));
    ui.backend.run(0.2f);
    EXPECT_EQ(swapper.currentState(), "after");
    EXPECT_EQ(swaps, 1);
}

TEST(AnimAnimator, HidingReturnsToTheEntryStateAndLoopsReportEveryTurn) {
    Panel p;
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip spin = clips::pulse(1.15f, 0.4f);
    spin.loop = true;
    controller->addState("idle", {});
    controller->addState("loop", spin);
    p.animator.setController(controller);
    p.animator.play("loop");
    p.ui.backend.run(1.25f);
    // 1.25 / 0.4 is 3.125, so three turns have ended and the fourth is under way.
    EXPECT_EQ(std::count(p.ended.begin(), p.ended.end(), "loop"), 3);
    p.object.setActive(false);
    p.object.setActive(true);
    // No frame has run since the object was shown again, so the return to the entry state is
    // immediate.
    EXPECT_EQ(p.animator.currentState(), "idle");
}

}  // namespace
