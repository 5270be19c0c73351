/*
 * Keeps a recording in two places: paired rings in memory and a text file flushed after each
 * write. AvviaRegistrazione comes before the first sample, as it empties the rings and sets the
 * start that elapsed times are measured from. Each AggiungiCampione call then fills the same slot
 * of both rings, passes one of the two samples to the file and moves the index on. The rings hold
 * wrapped 32-bit times, which TempoTrascorso turns back into elapsed ones; the file lines use the
 * full clock value.
 */
#include "main/link/StatoLogger.h"

#include <cerrno>
#include <cstring>

#include "common/ElementiBlocchi/ObdData.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"

using namespace ElementiBlocchi;

namespace {

// The fuel trims of the OBD data block, in OBD-II scaling (128 = 0 %).
constexpr int32_t kCorrezioniCarburante[] = {ObdData::TRIM_BREVE_1, ObdData::TRIM_LUNGO_1, ObdData::TRIM_BREVE_2,
                                             ObdData::TRIM_LUNGO_2};

// Milliseconds kept to 32 bits, wrapping as an unsigned counter would.
int32_t A32Bit(double ms) {
  // The step through int64_t keeps the low 32 bits, where a direct cast of a large double to
  // int32_t would be undefined: 2147483648 ms becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(ms)));
}

}  // namespace

double StatoLogger::MillisecondiOrologio(double microsecondi) { return Numeri::ArrotondaPari(microsecondi / 1000.0); }

bool StatoLogger::AvviaRegistrazione(std::string_view percorsoFile, double inizioMs, std::string* errore) {
  // Closes a file left from an earlier recording before the new one is opened, possibly at the
  // same path.
  file_.reset();
  BufferCampioniLogger.Blocco1.assign(CAMPIONI_LOGGER, RecBloccoEcu{});
  BufferCampioniLogger.Blocco12.assign(CAMPIONI_LOGGER, RecBloccoEcu{});
  IndiceCampioneLogger = 0;
  CampioniLoggerPresenti = false;
  InizioRegistrazione = inizioMs;
  StatoRegistrazione = REGISTRAZIONE_IN_CORSO;
  std::string nativo = Piattaforma::PercorsoNativo(percorsoFile);
  file_.reset(std::fopen(nativo.c_str(), "wb"));
  if (!file_) {
    if (errore) *errore = nativo + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void StatoLogger::FermaRegistrazione() {
  file_.reset();
  StatoRegistrazione = REGISTRAZIONE_FERMA;
}

bool StatoLogger::ScriviRiga(std::string_view riga) {
  if (!file_) return false;
  std::string r(riga);
  r += "\r\n";
  bool ok = std::fwrite(r.data(), 1, r.size(), file_.get()) == r.size();
  // Flushed at once: the recording survives a crash of the program.
  return std::fflush(file_.get()) == 0 && ok;
}

std::string StatoLogger::RigheCampione(std::string_view nome, double trascorsoMs, std::string_view richiesta,
                                       std::string_view risposta) {
  return TrameLog::Record(nome, static_cast<int64_t>(Numeri::ArrotondaPari(trascorsoMs)), richiesta, risposta);
}

bool StatoLogger::ScriviCampione(std::string_view nome, double tempoMs, std::string_view richiesta,
                                 std::string_view risposta) {
  if (!file_) return false;
  std::string r = RigheCampione(nome, tempoMs - InizioRegistrazione, richiesta, risposta);
  bool ok = std::fwrite(r.data(), 1, r.size(), file_.get()) == r.size();
  // The flush stands first in the test, so it runs even after a short write.
  return std::fflush(file_.get()) == 0 && ok;
}

void StatoLogger::AggiungiCampione(const RecBloccoEcu& campione1, const RecBloccoEcu& campione12, RigaCampione riga,
                                   std::string_view nome, std::string_view richiesta, double microsecondi) {
  auto& anello1 = BufferCampioniLogger.Blocco1;
  auto& anello12 = BufferCampioniLogger.Blocco12;
  // Rings that were not sized by the start of a recording are sized here, so a
  // sample is never written past their end.
  if (anello1.size() < static_cast<size_t>(CAMPIONI_LOGGER)) anello1.resize(CAMPIONI_LOGGER);
  if (anello12.size() < static_cast<size_t>(CAMPIONI_LOGGER)) anello12.resize(CAMPIONI_LOGGER);
  if (IndiceCampioneLogger < 0 || IndiceCampioneLogger >= CAMPIONI_LOGGER) IndiceCampioneLogger = 0;
  const size_t n = static_cast<size_t>(IndiceCampioneLogger);

  const double ms = MillisecondiOrologio(microsecondi);
  RecBloccoEcu& s1 = anello1[n];
  s1 = campione1;
  s1.TempoMs = A32Bit(ms);
  RecBloccoEcu& s12 = anello12[n];
  s12 = campione12;
  s12.TempoMs = s1.TempoMs;
  for (int32_t k : kCorrezioniCarburante) {
    if (k >= campione12.NumeroVariabili()) continue;
    // Read from the raw sample, not the ring copy: 128 gives 0, 192 gives 50, and 255 gives about
    // 99.2, stored as 99.
    const double percento = static_cast<double>(campione12.Valore(k)) * 100.0 / 128.0 - 100.0;
    s12.ImpostaValore(k, Numeri::InteroPari32(percento));
  }

  const RecBloccoEcu& descritto = riga == RigaCampione::Blocco1 ? campione1 : campione12;
  ScriviCampione(nome, ms, richiesta, descritto.UltimaRisposta);

  ++IndiceCampioneLogger;
  // Tested before the index wraps. The first sample leaves the index at 1; the second makes it 2
  // and raises the flag, which then stays up when the index returns to 0.
  if (!CampioniLoggerPresenti && IndiceCampioneLogger > 1) CampioniLoggerPresenti = true;
  if (IndiceCampioneLogger > CAMPIONI_LOGGER - 1) IndiceCampioneLogger = 0;
}

int64_t StatoLogger::TempoTrascorso(int32_t tempoMs) const {
  // Unsigned subtraction cancels a wrap between start and sample: start 2147483000 and stored time
  // -2147483296 give 1000 ms. This holds for recordings of up to about 24.8 days.
  const uint32_t differenza = static_cast<uint32_t>(tempoMs) - static_cast<uint32_t>(A32Bit(InizioRegistrazione));
  return static_cast<int32_t>(differenza);
}
