/*
 * Looks up the mixer on each call and hands it the clip with the object's id as the voice, so
 * sources on one object share a voice.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace ilavi {

AudioMixer* AudioSource::output() const { return mixer ? mixer : scene().service<AudioMixer>(); }

void AudioSource::play() {
    AudioMixer* m = output();
    if (!m || !clip || mute) return;
    m->play(clip, std::clamp(volume, 0.0f, 1.0f), gameObject().id());
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
    AudioMixer* m = output();
    if (!m || !c || mute) return;
    // The clamp follows the product: volume 0.5 with a scale of 3 plays at 1.
    m->play(c, std::clamp(volume * volumeScale, 0.0f, 1.0f), 0);
}

void AudioSource::stop() {
    if (AudioMixer* m = output()) m->stop(gameObject().id());
}

}  // namespace ilavi
