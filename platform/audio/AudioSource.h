// Plays clips from an object. play() plays `clip` on this source (replacing what it played);
// playOneShot() lays a clip over whatever plays. The mixer is the one the scene builder gave
// this source, else the scene's AudioMixer service; without either nothing is heard.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace ilavi {

class AudioMixer;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool mute = false;
    AudioMixer* mixer = nullptr;

    void play();
    void play(AudioClipPtr c) {
        clip = std::move(c);
        play();
    }
    void playOneShot(const AudioClipPtr& c, float volumeScale = 1);
    void stop();

    AudioMixer* output() const;
};

}  // namespace ilavi
