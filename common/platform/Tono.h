#pragma once
// A short tone of a chosen pitch on the machine's sound output: the map pages' fixed
// beeps (600 Hz for 100 ms, 800 Hz for 40 ms). The desktop's own beep has no pitch;
// where the system can play sound the tone is generated, otherwise the caller falls
// back on the system beep. GSK_SILENZIO set (not empty) plays nothing, as when the
// system has no sound.

#include <cstdint>
#include <vector>

namespace Piattaforma {

inline constexpr int CAMPIONAMENTO_TONO = 22050;  // Hz, mono, 16-bit

// The samples of the tone: a sine of `frequenza` Hz lasting `durataMs`, with a short
// rise and fall (2 ms) so that it starts and stops without a click. Empty for a
// frequency or duration of 0 or less.
std::vector<int16_t> CampioniTono(int frequenza, int durataMs, int campionamento = CAMPIONAMENTO_TONO);

// Starts the tone and returns at once (it plays on a thread of its own). False when
// no tone can be played (no sound library, no output device, GSK_SILENZIO): nothing
// sounds then.
bool SuonaTono(int frequenza, int durataMs);

}  // namespace Piattaforma
