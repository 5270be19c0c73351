#pragma once
// Playing a short sound file without waiting for it.
//
// The file is handed to the desktop's sound player (aplay, paplay or pw-play, the
// first found in PATH), started with an argument vector and its output going
// nowhere. The call returns at once; a new sound ends the one still playing. With no
// player, no sound device or no file the call is silent and says so in its result:
// a sound is never worth an error message.

#include <string>
#include <string_view>

namespace Piattaforma {

enum class EsitoSuono {
  Avviato,      // the player was started on the file
  FileAssente,  // no such file: nothing started
  NessunLettore,  // no sound player on this machine: silent
};

// Plays the file (a path in the suite's form, see File.h); the sound before it, if
// still playing, is stopped first.
EsitoSuono SuonaFile(std::string_view percorso);

// Stops the sound still playing, if any.
void FermaSuono();

}  // namespace Piattaforma
