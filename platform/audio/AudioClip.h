// A sound in memory: mono float samples (−1..1) at 44 100 Hz, made by code.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ilavi {

struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    int sampleRate = kSampleRate;
    std::vector<float> samples;

    float duration() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0; }

    enum class Wave { Sine, Buzz };  // Buzz: a soft square (odd harmonics, falling)
    // Tones one after another, msEach milliseconds each, with soft starts and ends so that
    // nothing clicks; the phase runs on from tone to tone.
    static std::shared_ptr<const AudioClip> tone(std::string name, const std::vector<float>& frequencies,
                                                 float msEach, float volume, Wave wave = Wave::Sine);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace ilavi
