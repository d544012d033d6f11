// Mixing the game's sounds: voices replace or overlap, volumes scale and the sum stays in range,
// clips end and leave, and a clip at another rate plays at its own speed.
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ilavi {
namespace {

// Starts clips on a mixer and pulls the mixed samples out by calling render directly, so each
// output sample can be compared with a sum worked out by hand. Playback moves on with every
// render, and a clip that has run out is gone from the count afterwards.
AudioClipPtr clip(std::vector<float> samples, int rate = AudioClip::kSampleRate) {
    auto c = std::make_shared<AudioClip>();
    c->samples = std::move(samples);
    c->sampleRate = rate;
    return c;
}

std::vector<float> render(MixVoices& m, int frames, int rate = AudioClip::kSampleRate) {
    // 99 lies far outside the range of sound, so a sample the mixer failed to write would stand
    // out.
    std::vector<float> out(static_cast<std::size_t>(frames), 99.0f);
    m.render(out.data(), frames, rate);
    return out;
}

TEST(SdlAudioMix, VoicesVolumesAndEnds) {
    // Eight equal samples, so the level doesn't depend on the position in the clip.
    auto steady = [](float v) { return clip(std::vector<float>(8, v)); };

    MixVoices same;
    same.play(steady(0.5f), 1, 7);
    same.play(steady(0.25f), 1, 7);
    EXPECT_EQ(same.playing(), 1u) << "a new clip on a voice replaces the old";
    EXPECT_FLOAT_EQ(render(same, 1)[0], 0.25f);

    MixVoices shots;
    shots.play(steady(0.25f), 1, 0);
    // Voice 0 doesn't replace: 0.25 × 1 + 0.25 × 0.5 = 0.375.
    shots.play(steady(0.25f), 0.5f, 0);
    EXPECT_FLOAT_EQ(render(shots, 1)[0], 0.375f) << "one-shots overlap, each at its volume";

    MixVoices loud;
    loud.play(steady(0.8f), 1, 0);
    loud.play(steady(-0.9f), 1, 1);
    loud.play(steady(-0.9f), 1, 2);
    EXPECT_FLOAT_EQ(render(loud, 1)[0], -1.0f) << "the sum is clamped";

    MixVoices ending;
    ending.play(steady(0.5f), 2.0f, 3);  // volume above 1 counts as 1
    // Twelve frames from eight samples: index 7 is the clip's last, and 8 to 11 must be silent.
    const auto out = render(ending, 12);
    EXPECT_FLOAT_EQ(out[7], 0.5f);
    EXPECT_FLOAT_EQ(out[8], 0.0f) << "silence after the clip, not old buffer contents";
    EXPECT_EQ(ending.playing(), 0u);

    MixVoices stopped;
    stopped.play(steady(0.5f), 1, 3);
    stopped.play(steady(0.5f), 1, 4);
    stopped.stop(3);
    EXPECT_EQ(stopped.playing(), 1u);

    MixVoices crowd;
    // Plays one sound more than the limit; the count must stay at the limit.
    for (std::size_t i = 0; i <= MixVoices::kMaxSounds; ++i) crowd.play(steady(0.01f), 1, 0);
    EXPECT_EQ(crowd.playing(), MixVoices::kMaxSounds);

    MixVoices nothing;
    // A null clip and one without samples are both ignored and take up no voice.
    nothing.play(nullptr, 1, 0);
    nothing.play(clip({}), 1, 0);
    EXPECT_EQ(nothing.playing(), 0u);
}

TEST(SdlAudioMix, AClipAtHalfTheRatePlaysEachSampleTwice) {
    MixVoices m;
    // Each output frame advances half a sample, so three samples fill six frames and the seventh
    // is silent. Samples are repeated, not blended.
    m.play(clip({0.1f, 0.2f, 0.3f}, AudioClip::kSampleRate / 2), 1, 0);
    const auto out = render(m, 7);
    const std::vector<float> expected{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;

    MixVoices split;  // a sound carries on across device buffers
    split.play(clip({0.1f, 0.2f, 0.3f, 0.4f}), 1, 0);
    EXPECT_FLOAT_EQ(render(split, 2)[1], 0.2f);
    EXPECT_FLOAT_EQ(render(split, 2)[0], 0.3f);
}

}  // namespace
}  // namespace ilavi
