// Sounds made by code, and sources that hand them to the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "scene/Sounds.h"

using namespace ilavi;

namespace {

// Frequency from the upward zero crossings of a stretch of samples.
float frequency(const AudioClip& c, std::size_t from, std::size_t to) {
    // A number of crossings spans one period fewer, so the rate is the periods between the first
    // and last crossing over the samples between them. With 11 crossings spread over 668 samples,
    // 10 * 44100 / 668 gives about 660 Hz.
    int crossings = 0;
    std::size_t first = 0, last = 0;
    // The loop looks back one sample, so it starts after from; to is exclusive and must not exceed
    // the clip's size.
    for (std::size_t i = from + 1; i < to; ++i)
        if (c.samples[i - 1] < 0 && c.samples[i] >= 0) {
            if (!crossings++) first = i;
            last = i;
        }
    // Fewer than two crossings hold no full period, and the distance to divide by would be zero.
    return crossings > 1 ? static_cast<float>(crossings - 1) * AudioClip::kSampleRate / static_cast<float>(last - first) : 0;
}

// An empty clip gives 0, the same as a silent one.
float peak(const AudioClip& c) {
    float m = 0;
    for (float s : c.samples) m = std::max(m, std::abs(s));
    return m;
}

TEST(AudioClip, TheCorrectAndWrongSoundsAreShortSoftAndDistinct) {
    auto correct = sounds::correct();
    ASSERT_EQ(correct->samples.size(), 2u * 3528);  // two tones of 80 ms at 44 100 Hz
    // Each window stays inside one tone, clear of the boundary at sample 3528, so crossings of the
    // other tone cannot shift the result.
    EXPECT_NEAR(frequency(*correct, 300, 3200), 660, 10);
    EXPECT_NEAR(frequency(*correct, 3528 + 300, 7000), 880, 10);

    auto wrong = sounds::wrong();
    ASSERT_EQ(wrong->samples.size(), 6615u);  // 150 ms
    EXPECT_NEAR(frequency(*wrong, 0, wrong->samples.size()), 180, 10);
    EXPECT_NEAR(wrong->duration(), 0.15f, 1e-4);

    for (const auto& clip : {correct, wrong}) {
        EXPECT_LE(peak(*clip), 0.5f) << clip->name << " plays quietly";
        EXPECT_GT(peak(*clip), 0.2f) << clip->name;
        // A clip that began or ended far from zero would be heard as a click.
        EXPECT_LT(std::abs(clip->samples.front()), 1e-3f) << clip->name << " starts softly";
        EXPECT_LT(std::abs(clip->samples.back()), 1e-2f) << clip->name << " ends softly";
    }
}

TEST(AudioClip, ToneBuilderCopesWithOddRequests) {
    EXPECT_TRUE(AudioClip::tone("none", {}, 80, 0.5f)->samples.empty());
    EXPECT_TRUE(AudioClip::tone("zero", {440}, 0, 0.5f)->samples.empty());
    // A volume of 7 must still give samples within full scale.
    auto loud = AudioClip::tone("loud", {440}, 10, 7);
    EXPECT_LE(peak(*loud), 1.0f);
    auto silent = AudioClip::tone("dc", {-5}, 10, 1);
    EXPECT_EQ(peak(*silent), 0);
}

TEST(AudioSource, PlaysThroughItsMixerOrTheScenes) {
    Scene scene;
    GameObject& o = scene.createObject("GameManager");
    AudioSource& source = o.addComponent<AudioSource>();
    RecordingMixer own, sceneWide;
    source.clip = sounds::correct();
    source.play();  // no mixer anywhere: nothing, and no fault

    scene.setService<AudioMixer>(&sceneWide);
    // The clip passed here becomes the source's own: the later play() without arguments sounds
    // "wrong", not the "correct" set at first. The one-shot in between leaves it alone.
    source.play(sounds::wrong());
    source.playOneShot(sounds::correct(), 0.5f);
    source.mute = true;
    source.play();
    source.mute = false;
    source.mixer = &own;
    source.play();
    source.stop();

    // Two entries only: the muted play() never reached the mixer, and the last one went to the
    // source's own mixer, which comes before the scene's.
    EXPECT_EQ(sceneWide.names(), (std::vector<std::string>{"wrong", "correct"}));
    EXPECT_EQ(sceneWide.log[0].voice, o.id()) << "a source's own sound replaces its last one";
    EXPECT_EQ(sceneWide.log[1].voice, 0u) << "one-shots overlap";
    EXPECT_FLOAT_EQ(sceneWide.log[1].volume, 0.5f);
    EXPECT_EQ(own.names(), (std::vector<std::string>{"wrong"}));
    EXPECT_EQ(own.stopped, (std::vector<std::uint64_t>{o.id()}));
}

}  // namespace
