#pragma once
// A short tone of a chosen pitch: the map pages' fixed beeps (600 Hz for 100 ms,
// 800 Hz for 40 ms). The desktop's own beep has no pitch, so the tone is generated as
// a small sound file (kept in the system's temporary folder, one per pitch and
// length) and played through the platform's sound player (Suono.h); where none can
// play it the caller falls back on the system beep. GSK_SILENZIO set (not empty)
// plays nothing, as on a machine without sound.

#include <cstdint>
#include <string>
#include <vector>

namespace Piattaforma {

inline constexpr int CAMPIONAMENTO_TONO = 22050;  // Hz, mono, 16-bit

// The samples of the tone: a sine of `frequenza` Hz lasting `durataMs`, with a short
// rise and fall (2 ms) so that it starts and stops without a click. Empty for a
// frequency or duration of 0 or less.
std::vector<int16_t> CampioniTono(int frequenza, int durataMs, int campionamento = CAMPIONAMENTO_TONO);

// The samples as a WAV file's bytes (RIFF, PCM, mono, 16-bit little-endian).
std::string WavTono(const std::vector<int16_t>& campioni, int campionamento = CAMPIONAMENTO_TONO);

// Starts the tone and returns at once. False when no tone can be played (no sound
// player, no temporary folder, GSK_SILENZIO): nothing sounds then.
bool SuonaTono(int frequenza, int durataMs);

}  // namespace Piattaforma
