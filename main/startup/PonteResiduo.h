#pragma once
// The bridge a crashed or killed main tool may leave behind, and the one-tool-per-
// installation rule that keeps two bridges of one installation off the same port.
//
// Two files in the user's runtime folder, named after the bridge and the program
// folder (so installations and brands never share them):
//   "<bridge>-<key>.lock"  held locked by the running main tool for its whole life;
//                          the system drops the lock when the tool ends in any way.
//   "<bridge>-<key>.pid"   written when the tool has started its bridge, removed when
//                          the bridge has ended: "pid=", "exe=" (the bridge's path)
//                          and "uid=" lines.
// A bridge is ended only when this installation's lock was free (its tool is gone),
// the file names a process that still runs, that process runs the very executable
// the file names, that is this installation's bridge, and it belongs to this user.
// A bridge of another installation, of another user, or of a tool that still runs is
// never touched.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/BloccoFile.h"
#include "common/platform/IdProcesso.h"

namespace ModMain {

enum class EsitoPonteResiduo {
  NessunPonte,        // nothing left behind (or not ours): nothing was ended
  PonteTerminato,     // a bridge left behind was ended
  PonteNonTerminato,  // a bridge left behind did not end within the wait
  AltraIstanza,       // the main tool of this installation runs already
};

// The files of the bridge at percorsoPonte (its native absolute path).
std::string PercorsoBloccoIstanza(std::string_view cartellaRuntime, std::string_view percorsoPonte);
std::string PercorsoRegistroPonte(std::string_view cartellaRuntime, std::string_view percorsoPonte);

// Takes this installation's lock (kept in blocco) and ends the bridge a previous run
// left behind, waiting for it at most attesaUs (the wait keeps window messages
// flowing); without a bridge to end nothing waits. An empty runtime folder, or a lock
// file that cannot be made, lets the tool run unguarded (NessunPonte).
EsitoPonteResiduo ChiudiPonteResiduo(std::string_view cartellaRuntime, std::string_view percorsoPonte,
                                     Piattaforma::BloccoFile& blocco, double attesaUs = 5000000);

// Records the bridge just started (atomically). False when it cannot be written.
bool RegistraPonte(std::string_view cartellaRuntime, std::string_view percorsoPonte, Piattaforma::IdProcesso pid);

// Removes the record (once the bridge has ended).
void CancellaRegistroPonte(std::string_view cartellaRuntime, std::string_view percorsoPonte);

}  // namespace ModMain
