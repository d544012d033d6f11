/*
 * Makes both clips from fixed settings, only the wrong answer's with the Buzz wave.
 */
#include "scene/Sounds.h"

namespace ilavi::sounds {

AudioClipPtr correct() { return AudioClip::tone("correct", {660, 880}, 80, 0.35f); }
AudioClipPtr wrong() { return AudioClip::tone("wrong", {180}, 150, 0.4f, AudioClip::Wave::Buzz); }

}  // namespace ilavi::sounds
