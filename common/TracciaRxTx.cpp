/*
 * Keeps a timed text log of the traffic in RxTx.TXT. Apri saves the previous log under another
 * name and starts a new file; ScriviLogRxTx only queues lines in memory, and Scarica writes them
 * out and starts a new file when the size limit is passed. Lines therefore reach the disk only
 * when Scarica or Chiudi runs.
 */
#include "common/TracciaRxTx.h"

#include <ctime>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"

namespace {

std::string DataOraLocale(const char* formato) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, formato, &tm);
  return buf;
}

// Gives -1 at the first character that is not a hex digit; an empty text gives 0.
int Esadecimale2(std::string_view s) {
  int v = 0;
  for (char c : s) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

}  // namespace

TracciaRxTx::~TracciaRxTx() { Chiudi(); }

void TracciaRxTx::RuotaFileRxTx(const std::string& cartella, bool appendLog) {
  std::string origine = cartella + "\\RxTx.TXT";
  if (!ModGlobFunct::EsisteFile(origine)) return;
  std::string dest = appendLog ? cartella + "\\RxTx_" + DataOraLocale("%Y%m%d_%H%M%S") + ".TXT"
                               : cartella + "\\Last_RxTx.TXT";
  // The original stays in place after the copy; Crea then empties it by opening with "wb", so this
  // must run first.
  Piattaforma::CopiaFile(origine, dest, true);
}

bool TracciaRxTx::Apri(const std::string& cartella, bool logAttivo, bool appendLog, uint64_t limiteByte) {
  Chiudi();
  if (!logAttivo) return true;
  cartella_ = cartella;
  appendLog_ = appendLog;
  limite_ = limiteByte;
  RuotaFileRxTx(cartella, appendLog);
  if (!Crea()) return false;
  // Set here and not in Crea, so the times of the lines run on when Scarica changes file.
  oraAvvio_ = ModGlobFunct::LeggiTempoMicrosecondi();
  return true;
}

bool TracciaRxTx::Crea() {
  std::string p = Piattaforma::PercorsoNativo(cartella_ + "\\RxTx.TXT");
  file_ = std::fopen(p.c_str(), "wb");
  if (!file_) return false;
  scritti_ = 0;
  double ora = ModGlobFunct::LeggiTempoMicrosecondi();
  Accoda("0 TimerApi_uSec " + std::to_string(Numeri::ScalaArrotondaPari(ora / 1000.0, 0)) + " Now " +
         DataOraLocale("%d/%m/%Y %H:%M:%S"));
  Scarica();
  return true;
}

std::string TracciaRxTx::RigaEvento(double ms, std::string_view etichetta, std::string_view testo,
                                    std::string& nomeComando) {
  nomeComando.clear();
  // The text is hex digits without separators: in "41000005" the first pair is 41 and characters
  // 6-7 give code 5. An unreadable pair there takes the name of code 0.
  if (testo.size() >= 2 && Esadecimale2(testo.substr(0, 2)) == 0x41 && testo.size() >= 8) {
    int codice = Esadecimale2(testo.substr(6, 2));
    nomeComando = codice < 0 ? ModComandi::NomeComando(0) : ModComandi::NomeComando(static_cast<uint8_t>(codice));
  }
  return std::to_string(Numeri::ScalaArrotondaPari(ms, 0)) + " " + std::string(etichetta) + std::string(testo);
}

void TracciaRxTx::ScriviLogRxTx(std::string_view etichetta, std::string_view testo) {
  if (!file_) return;
  std::string nome;
  double ms = (ModGlobFunct::LeggiTempoMicrosecondi() - oraAvvio_) / 1000.0;
  std::string riga = RigaEvento(ms, etichetta, testo, nome);
  // The command name goes on a line of its own, above the line it belongs to.
  if (!nome.empty()) Accoda(nome);
  Accoda(riga);
}

void TracciaRxTx::Accoda(std::string_view riga) {
  inAttesa_ += riga;
  inAttesa_ += "\r\n";
}

void TracciaRxTx::Scarica() {
  if (!file_) {
    inAttesa_.clear();
    return;
  }
  if (!inAttesa_.empty()) {
    // A line that cannot be written is lost; the program goes on.
    scritti_ += std::fwrite(inAttesa_.data(), 1, inAttesa_.size(), file_);
    inAttesa_.clear();
    std::fflush(file_);
  }
  // Checked after the write, so a file can pass the limit by the last batch. A limit of 0 means
  // none.
  if (limite_ > 0 && scritti_ > limite_) {
    std::fclose(file_);
    file_ = nullptr;
    RuotaFileRxTx(cartella_, appendLog_);
    Crea();
  }
}

void TracciaRxTx::Chiudi() {
  // Must come before the close: it writes the queued lines, and may itself replace file_ with a
  // new file.
  Scarica();
  if (file_) std::fclose(file_);
  file_ = nullptr;
}
