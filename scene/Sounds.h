// The game's sounds, made by code: a right answer's and a wrong one's.
#pragma once

#include "platform/audio/AudioClip.h"

namespace ilavi::sounds {

// Two rising soft tones, 660 Hz then 880 Hz, 80 ms each.
AudioClipPtr correct();
// One low short buzz, 180 Hz for 150 ms.
AudioClipPtr wrong();

}  // namespace ilavi::sounds
