/*
 * Mixes clips into one mono stream that SDL pulls from its own audio thread. The game's calls only
 * add or remove entries in the list of sounds, while the callback reads that list and moves each
 * sound on, so both sides take turns through the device lock. The device is opened by the first
 * clip played, and a failed opening is remembered.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace ilavi {

// A nonzero voice holds one sound at a time, so a new one cuts off the old; sounds with voice 0
// may overlap.
void MixVoices::play(const AudioClipPtr& clip, float volume, std::uint64_t voice) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
    if (voice != 0) stop(voice);
    // New sounds go to the back, so the front one is the oldest.
    if (sounds_.size() >= kMaxSounds) sounds_.erase(sounds_.begin());
    sounds_.push_back({clip, std::clamp(volume, 0.0f, 1.0f), voice, 0.0});
}

void MixVoices::stop(std::uint64_t voice) {
    std::erase_if(sounds_, [voice](const Sound& s) { return s.voice == voice; });
}

void MixVoices::render(float* out, int frames, int rate) {
    std::fill(out, out + std::max(0, frames), 0.0f);
    if (rate <= 0) return;
    for (Sound& s : sounds_) {
        const auto& samples = s.clip->samples;
        // Clip samples per output sample: a 22050 Hz clip at 44100 Hz gives 0.5, so each sample is
        // used twice. The position keeps its fraction between calls, so the pitch holds across
        // buffers.
        const double step = static_cast<double>(s.clip->sampleRate) / rate;
        for (int i = 0; i < frames; ++i) {
            const auto at = static_cast<std::size_t>(s.position);
            if (at >= samples.size()) break;
            out[i] += samples[at] * s.volume;
            s.position += step;
        }
    }
    // Clamped only after all are summed: two sounds at 0.8 make 1.6, cut to 1.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::erase_if(sounds_, [](const Sound& s) { return s.position >= static_cast<double>(s.clip->samples.size()); });
}

struct SdlAudio::Device {
    SDL_AudioDeviceID id = 0;
    int rate = AudioClip::kSampleRate;
    MixVoices voices;  // guarded by SDL's device lock: the callback runs on SDL's audio thread

    static void callback(void* self, Uint8* stream, int bytes) {
        auto* d = static_cast<Device*>(self);
        // With one channel a frame is one float, so 2048 bytes are 512 frames.
        d->voices.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)), d->rate);
    }

    // Closing comes first, as it ends the callback before `voices` is destroyed. The subsystem is
    // released even when no device opened, which balances the start in ensureOpen.
    ~Device() {
        if (id) SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

SdlAudio::SdlAudio() = default;
SdlAudio::~SdlAudio() = default;

bool SdlAudio::ensureOpen() {
    if (device_) return true;
    if (tried_) return false;
    // Set before anything can fail, so a machine without sound gets one message and no new attempt
    // at each clip.
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "ilavi: no sound: %s\n", SDL_GetError());
        return false;
    }
    auto device = std::make_unique<Device>();
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: a tap's sound follows the tap
    want.callback = &Device::callback;
    // The callback keeps this address; moving the unique_ptr into device_ later does not move the
    // Device itself.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts the mono float stream to whatever the device wants.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device->id) {
        std::fprintf(stderr, "ilavi: no sound: %s\n", SDL_GetError());
        return false;
    }
    device->rate = have.freq;
    // SDL opens devices paused, so the callback first runs here, after the rate is set.
    SDL_PauseAudioDevice(device->id, 0);
    device_ = std::move(device);
    return true;
}

void SdlAudio::play(const AudioClipPtr& clip, float volume, std::uint64_t voice) {
    if (!clip || !ensureOpen()) return;
    SDL_LockAudioDevice(device_->id);
    device_->voices.play(clip, volume, voice);
    SDL_UnlockAudioDevice(device_->id);
}

void SdlAudio::stop(std::uint64_t voice) {
    // Without a device nothing is playing, and a stop is no reason to open one.
    if (!device_) return;
    SDL_LockAudioDevice(device_->id);
    device_->voices.stop(voice);
    SDL_UnlockAudioDevice(device_->id);
}

}  // namespace ilavi
