#pragma once
// A child process whose standard input and output are pipes to its parent, and the
// same pipes as the child sees them.
//
// Parent side (ProcessoFiglio): the program is started by absolute path with an
// argument vector, never through a shell. The parent's ends of both pipes are
// close-on-exec (no other child inherits them) and non-blocking; SIGPIPE is ignored in
// the parent, so writing to a child that has gone is a failed write, not the end of
// the parent. The object owns the child: destroying it closes the pipes and, when
// the child still runs, kills and reaps it, so no process is left behind.
//
// Child side (CanaleStandard): the calling process's own standard input and output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/IdProcesso.h"

namespace Piattaforma {

enum class EsitoAvvio {
  Ok,
  ErroreTuboIngresso,   // the pipe to the child's standard input could not be made
  ErroreTuboUscita,     // the pipe from the child's standard output could not be made
  ErroreIngressoFiglio, // the child's standard input could not be set to its pipe
  ErroreUscitaFiglio,   // the child's standard output could not be set to its pipe
  ErroreProcesso,       // the program could not be started
  GiaAvviato,           // this object already runs a child
};

class ProcessoFiglio {
 public:
  ProcessoFiglio() = default;
  ~ProcessoFiglio();
  ProcessoFiglio(const ProcessoFiglio&) = delete;
  ProcessoFiglio& operator=(const ProcessoFiglio&) = delete;

  // Starts the program at the absolute path `percorso`; argomenti[0] is the name the
  // child sees as its own (the file name when argomenti is empty). The child's
  // standard error is the parent's. The reason of a failure goes to errore.
  EsitoAvvio Avvia(const std::string& percorso, const std::vector<std::string>& argomenti,
                   std::string* errore = nullptr);

  // Id of the child; 0 when none was started.
  IdProcesso Pid() const { return pid_; }

  // Bytes waiting in the pipe from the child, without reading them; -1 when the
  // pipe cannot be asked (none started, or closed).
  long ByteDisponibili() const;

  // Reads at most n bytes that are waiting, without blocking. Empty when none are.
  std::string Leggi(size_t n);

  // Waits at most attesaUs for bytes from the child; returns as soon as some come.
  // True when some are waiting. A pipe whose other end has closed (the child has
  // ended) with nothing left waits the whole time and answers false, so that a wait
  // for a reply never spins on a child that has gone.
  bool AttendiUscita(int64_t attesaUs);
  // The pipe from the child has reached its end: closed on the child's side, no byte
  // left. (A wait that watches the descriptor would find it readable at once.)
  bool FineUscita() const;
  // The read end of the pipe from the child, for an event loop that watches it;
  // -1 when there is none.
  int DescrittoreUscita() const { return lettura_; }

  // Writes all the bytes into the pipe to the child, waiting at most attesaUs for it
  // to take them. False when not all were written (child gone, pipe full too long,
  // pipe closed); written gives how many were.
  bool Scrivi(std::string_view dati, int64_t attesaUs, size_t* scritti = nullptr);

  // Closes the pipe to the child: the child reads end of file on its standard input.
  void ChiudiIngresso();

  // True while the child runs. A child that has ended is reaped here.
  bool InVita();

  // Waits at most attesaUs for the child to end and reaps it. True when it has
  // ended (its exit status in codice: the exit code, or 128 + the signal).
  bool Attendi(int64_t attesaUs, int* codice = nullptr);

  // Ends the child at once (SIGKILL) and reaps it; closes both pipes.
  void Termina();

 private:
  void ChiudiTubi();
  IdProcesso pid_ = 0;
  bool terminato_ = false;
  int codice_ = 0;
  int scrittura_ = -1;  // parent's end of the child's standard input
  int lettura_ = -1;    // parent's end of the child's standard output
};

// The calling process's standard input and output as pipes to its parent.
class CanaleStandard {
 public:
  CanaleStandard();

  // Bytes waiting on standard input; 0 when none; -1 when it cannot be asked. Sees
  // end of file (the other end closed and nothing left) and remembers it.
  long ByteDisponibili();

  // Reads n bytes that ByteDisponibili reported; fewer when fewer came.
  std::string Leggi(size_t n);

  // Waits at most attesaUs for standard input to have bytes (or end of file);
  // returns sooner when they come. Once end of file was seen it returns at once.
  void AttendiIngresso(int64_t attesaUs);

  // Writes all the bytes to standard output (blocking). False when they could not
  // all be written (the parent has gone).
  bool Scrivi(std::string_view dati);

  // True once standard input has reached end of file.
  bool FineIngresso() const { return fine_; }

  // The parent's id when this object was made, and now.
  IdProcesso GenitoreIniziale() const { return genitore_; }
  static IdProcesso GenitoreAttuale();

  // Stops using both (at the end of the program).
  void Chiudi();

 private:
  std::string anticipo_;  // bytes read while looking for end of file
  bool fine_ = false;
  bool chiuso_ = false;
  IdProcesso genitore_ = 0;
};

}  // namespace Piattaforma
