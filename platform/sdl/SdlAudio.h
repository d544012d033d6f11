// Sound through an SDL audio device: the clips the game plays are mixed into one mono float
// stream at 44 100 Hz. The device opens with the first sound, off the start path; without a
// device the game is silent but runs on.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace ilavi {

// The mixing itself, apart from any device: sounds playing and their positions.
class MixVoices {
public:
    void play(const AudioClipPtr& clip, float volume, std::uint64_t voice);
    void stop(std::uint64_t voice);
    // Writes the next `frames` samples at `rate` Hz (overwriting out) and moves every sound on;
    // sounds that end are dropped.
    void render(float* out, int frames, int rate);
    std::size_t playing() const { return sounds_.size(); }

    // The most sounds heard at once; a new one beyond it drops the oldest.
    static constexpr std::size_t kMaxSounds = 16;

private:
    struct Sound {
        AudioClipPtr clip;
        float volume;
        std::uint64_t voice;
        double position;  // in the clip's samples
    };
    std::vector<Sound> sounds_;
};

class SdlAudio : public AudioMixer {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const AudioClipPtr& clip, float volume, std::uint64_t voice) override;
    void stop(std::uint64_t voice) override;

private:
    struct Device;
    bool ensureOpen();

    std::unique_ptr<Device> device_;
    bool tried_ = false;
};

}  // namespace ilavi
