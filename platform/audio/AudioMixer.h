// Where sounds go: the backend's mixer (a real audio device) or, in tests, a recording.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ilavi {

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    // Starts a clip at a volume (0..1). A voice plays one clip at a time: a new clip on a voice
    // other than 0 stops what that voice was playing. Clips on voice 0 overlap freely.
    virtual void play(const AudioClipPtr& clip, float volume, std::uint64_t voice) = 0;
    virtual void stop(std::uint64_t voice) = 0;
};

// Keeps a log of what would have been heard.
class RecordingMixer : public AudioMixer {
public:
    struct Entry {
        std::string clip;
        float volume;
        std::uint64_t voice;
    };
    std::vector<Entry> log;
    std::vector<std::uint64_t> stopped;

    void play(const AudioClipPtr& clip, float volume, std::uint64_t voice) override {
        log.push_back({clip ? clip->name : std::string(), volume, voice});
    }
    void stop(std::uint64_t voice) override { stopped.push_back(voice); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : log) out.push_back(e.clip);
        return out;
    }
};

}  // namespace ilavi
