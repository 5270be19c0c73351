#pragma once
// The traffic trace "RxTx.TXT": one line per frame sent, reply received, failed check,
// port opening and failed port call, stamped with the milliseconds since the start.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class TracciaRxTx {
 public:
  // The size past which a running trace is set aside and begun anew, unless its
  // program's settings give another (KiB): a trace of a link that fails at every tick
  // stays within it however long the program runs.
  static constexpr uint64_t LIMITE_PREDEFINITO_KB = 32768;

  TracciaRxTx() = default;
  ~TracciaRxTx();
  TracciaRxTx(const TracciaRxTx&) = delete;
  TracciaRxTx& operator=(const TracciaRxTx&) = delete;

  // Copies an existing "RxTx.TXT" of the folder aside: to "RxTx_YYYYMMDD_HHMMSS.TXT"
  // with appendLog, else to "Last_RxTx.TXT", replacing a file of that name. Failures
  // are ignored.
  static void RuotaFileRxTx(const std::string& cartella, bool appendLog);

  // Trace on: rotation, then "RxTx.TXT" created anew with its first line; the start
  // time is taken right after it. Trace off: nothing is created or touched. False
  // when the file could not be created (the bridge then runs without a trace).
  // limiteByte > 0: once the file has grown past that size it is set aside while
  // the program runs as at a start (the copy "Last_RxTx.TXT", or a dated one with
  // appendLog) and begun anew; the stamps go on counting from the same start.
  bool Apri(const std::string& cartella, bool logAttivo, bool appendLog, uint64_t limiteByte = 0);

  // One event: a command-name line first when the text is a request frame in hex
  // (it starts "41"), then "<ms> <label><text>". Nothing when the trace is off. The
  // lines are kept until Scarica.
  void ScriviLogRxTx(std::string_view etichetta, std::string_view testo);

  // Writes the lines kept since the last call to the file with one write and hands
  // them to the system, so that they survive the program; then rotates the file when
  // it has passed its limit. Called at the end of every exchange and before every
  // reply to the main tool.
  void Scarica();

  void Chiudi();
  bool Attiva() const { return file_ != nullptr; }

  // The start time (µs of the monotonic clock) the stamps count from.
  double OraAvvio() const { return oraAvvio_; }

  // The line of an event at `ms` elapsed milliseconds, without line end; the
  // command-name line (or "") in nomeComando.
  static std::string RigaEvento(double ms, std::string_view etichetta, std::string_view testo,
                                std::string& nomeComando);

 private:
  bool Crea();
  void Accoda(std::string_view riga);
  std::FILE* file_ = nullptr;
  double oraAvvio_ = 0;
  std::string cartella_;
  bool appendLog_ = false;
  uint64_t limite_ = 0;
  uint64_t scritti_ = 0;  // bytes in the file so far
  std::string inAttesa_;  // lines not yet written
};
