#pragma once
// The traffic trace "RxTx.TXT": one line per frame sent, reply received, failed check,
// port opening and failed port call, stamped with the milliseconds since the start.

#include <cstdio>
#include <string>
#include <string_view>

class TracciaRxTx {
 public:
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
  bool Apri(const std::string& cartella, bool logAttivo, bool appendLog);

  // One event: a command-name line first when the text is a request frame in hex
  // (it starts "41"), then "<ms> <label><text>". Nothing when the trace is off.
  void ScriviLogRxTx(std::string_view etichetta, std::string_view testo);

  void Chiudi();
  bool Attiva() const { return file_ != nullptr; }

  // The start time (µs of the monotonic clock) the stamps count from.
  double OraAvvio() const { return oraAvvio_; }

  // The line of an event at `ms` elapsed milliseconds, without line end; the
  // command-name line (or "") in nomeComando.
  static std::string RigaEvento(double ms, std::string_view etichetta, std::string_view testo,
                                std::string& nomeComando);

 private:
  void ScriviRiga(const std::string& riga);
  std::FILE* file_ = nullptr;
  double oraAvvio_ = 0;
};
