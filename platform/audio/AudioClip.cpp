/*
 * Synthesizes tones sample by sample: each sample is the volume times a fade envelope times the
 * waveform at a running phase. The envelope starts anew with every tone, while the phase carries
 * over.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ilavi {

namespace {

// Raised-cosine ramps at both ends of each tone.
float envelope(std::size_t i, std::size_t n, std::size_t attack, std::size_t release) {
    float e = 1;
    if (i < attack) e = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(attack));
    // Needs i < n, or this unsigned subtraction wraps. It is 0 for the last sample, which the
    // release ramp therefore brings to silence.
    std::size_t fromEnd = n - 1 - i;
    if (fromEnd < release)
        e = std::min(e, 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(fromEnd) / static_cast<float>(release)));
    return e;
}

float wave(AudioClip::Wave w, double phase) {
    if (w == AudioClip::Wave::Sine) return static_cast<float>(std::sin(phase));
    // The first odd harmonics of a square, each weaker than a square's, for a buzz that is not harsh.
    return static_cast<float>((std::sin(phase) + std::sin(3 * phase) / 4 + std::sin(5 * phase) / 12) / 1.2);
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::tone(std::string name, const std::vector<float>& frequencies, float msEach,
                                                 float volume, Wave w) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    std::size_t n = msEach > 0 ? static_cast<std::size_t>(msEach / 1000 * kSampleRate) : 0;
    // A 100 ms tone has 4410 samples, 220 of them attack and 1323 release. Short tones cap the
    // ramps at a quarter and a half of their length; the floor of 1 still silences the first and
    // last sample.
    std::size_t attack = std::max<std::size_t>(1, std::min<std::size_t>(n / 4, kSampleRate * 5 / 1000));
    std::size_t release = std::max<std::size_t>(1, std::min<std::size_t>(n / 2, kSampleRate * 30 / 1000));
    volume = std::clamp(volume, 0.0f, 1.0f);
    clip->samples.reserve(n * frequencies.size());
    double phase = 0;
    for (float f : frequencies) {
        double step = 2 * std::numbers::pi * std::max(0.0f, f) / kSampleRate;
        for (std::size_t i = 0; i < n; ++i) {
            clip->samples.push_back(volume * envelope(i, n, attack, release) * wave(w, phase));
            // Wrapping at a full turn keeps the phase small, so a long clip loses no precision.
            phase = std::fmod(phase + step, 2 * std::numbers::pi);
        }
    }
    return clip;
}

}  // namespace ilavi
