/*
 * Replays a recorded log into the live block table, working from clock times that the caller
 * passes in. Avvia sets the first due time and Passo compares the clock with it; once the time has
 * passed, Passo moves the shared position in DatiReplay on by one, sets the next due time and lets
 * Gioca play the frame. Gioca picks the destination by the frame's head, verifies the bytes, and
 * then either decodes them into a block or stores them among the sample replies. The trace file is
 * optional, and playing goes on without it.
 */
#include "main/pages/replay/LogicaReplay.h"

#include <algorithm>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrameLog.h"

namespace ModReplay {

namespace {
constexpr const char* CRLF = "\r\n";
}

// The comparison is exact, so a head in lower case or a frame shorter than eight characters gives
// Nessuna.
Destinazione DestinazioneTrama(std::string_view h) {
  const std::string_view testa = h.substr(0, 8);
  if (testa.size() < 8) return Destinazione::Nessuna;
  if (testa == "4201630C") return Destinazione::TempoReale;
  if (testa == "42010E0D") return Destinazione::Stato;
  if (testa == "42014F0E") return Destinazione::Configurazione;
  if (testa == "42017D1B") return Destinazione::CampioniBenzina;
  if (testa == "42017D1C") return Destinazione::CampioniGas;
  if (testa == "42017D20") return Destinazione::CampioniRisultato;
  if (testa == "42017D1F") return Destinazione::CampioniIstogramma;
  if (testa == "42013E44") return Destinazione::ObdConTraccia;
  if (testa == "42015C44") return Destinazione::Obd;
  return Destinazione::Nessuna;
}

// Both times are widened to double before the subtraction, so distant int32_t values cannot
// overflow. At 5000 us, frames at 1000 and 1250 ms give 5000 + 250 x 1000 = 255000 us.
double PrimaScadenza(double adessoUs, int32_t t0, int32_t t1) {
  return adessoUs + (static_cast<double>(t1) - static_cast<double>(t0)) * 1000.0;
}

// The factor 10 makes cursor 100 the recorded pace, because 100 x 10 us is 1 ms. For a gap of 250
// ms, cursor 50 waits 125000 us and cursor 199 waits 497500 us.
double Scadenza(double adessoUs, int32_t cursore, int32_t t0, int32_t t1) {
  const double passo = static_cast<double>(cursore) * 10.0 * (static_cast<double>(t1) - static_cast<double>(t0));
  return adessoUs + std::max(passo, 0.0);
}

std::string TramaVerificata(std::string_view esadecimale) {
  // The head of a reply to the tool (0x42 0x01), then the recorder's own check.
  if (esadecimale.substr(0, 4) != "4201") return {};
  std::string t;
  if (TrameLog::ControllaTrama(esadecimale, esadecimale.substr(0, 4), &t) != TrameLog::EsitoTrama::Valida) return {};
  return t;
}

std::string IntestazioneTraccia(std::string_view titolo, std::string_view dataOra) {
  std::string s(titolo);
  s += " - ";
  s += dataOra;
  s += CRLF;
  s += COLONNE_TRACCIA;
  s += CRLF;
  return s;
}

std::string RigaTraccia(int32_t tempo, const ModelloEcu& modello) {
  std::string s = "#" + std::to_string(tempo);
  // The values must follow the order of the names in COLONNE_TRACCIA, since a line carries no
  // names of its own.
  for (int32_t k = 0; k < ElementiBlocchi::ObdData::NUMERO_PID_VIVI; ++k)
    s += " #" + std::to_string(modello.Valore(BLOCCO_OBD_DATA, ElementiBlocchi::ObdData::PID_VIVI + k));
  s += CRLF;
  return s;
}

// ---- The player ----------------------------------------------------------------------

Riproduttore::Riproduttore(DatiReplay& dati, Uscite uscite) : d_(dati), u_(std::move(uscite)) {}

Riproduttore::~Riproduttore() = default;

bool Riproduttore::ApriTraccia(const std::string& percorso, std::string_view titolo, std::string_view dataOra,
                               std::string& errore) {
  // Mode "wb" empties an earlier trace, and binary mode keeps CR LF as written on every platform.
  traccia_.reset(std::fopen(Piattaforma::PercorsoNativo(percorso).c_str(), "wb"));
  if (!traccia_) {
    errore = Piattaforma::PercorsoNativo(percorso) + ": the replay trace cannot be created";
    return false;
  }
  const std::string testa = IntestazioneTraccia(titolo, dataOra);
  // The flush brings out a write error that buffering would otherwise hide until later. On failure
  // the handle is dropped, so TracciaAperta answers false and Gioca writes no lines.
  if (std::fwrite(testa.data(), 1, testa.size(), traccia_.get()) != testa.size() || std::fflush(traccia_.get()) != 0) {
    errore = Piattaforma::PercorsoNativo(percorso) + ": the replay trace cannot be written";
    traccia_.reset();
    return false;
  }
  return true;
}

void Riproduttore::ChiudiTraccia() { traccia_.reset(); }

bool Riproduttore::Avvia(double adessoUs) {
  const int32_t n = d_.NumeroTrame();
  if (n < 2) return false;
  // A position the loaded log does not hold (a shorter log loaded meanwhile) starts over.
  if (d_.IndiceReplay < 0 || d_.IndiceReplay > n - 2) d_.IndiceReplay = 0;
  // Resuming from the middle keeps the count of skipped frames; a start from the first position
  // clears it.
  if (d_.IndiceReplay == 0) scartate_ = 0;
  const size_t i = static_cast<size_t>(d_.IndiceReplay);
  d_.ScadenzaReplay = PrimaScadenza(adessoUs, d_.TempiReplay[i], d_.TempiReplay[i + 1]);
  return true;
}

EsitoPasso Riproduttore::Passo(double adessoUs, int32_t cursore) {
  if (!(adessoUs > d_.ScadenzaReplay)) return EsitoPasso::NonScaduta;
  // The bound keeps TempiReplay[i + 1] inside the list after the increment. With five frames,
  // position 2 still moves on to 3 and reads times 3 and 4; at position 3 the replay ends and
  // rewinds to 0.
  if (d_.IndiceReplay >= d_.NumeroTrame() - 2 || d_.IndiceReplay < 0) {
    d_.IndiceReplay = 0;
    return EsitoPasso::Fine;
  }
  // Position and due time are both set before Gioca runs, so the display callbacks it makes
  // already find TempoCorrente at this frame.
  const int32_t n = ++d_.IndiceReplay;
  const size_t i = static_cast<size_t>(n);
  d_.ScadenzaReplay =
      Scadenza(adessoUs, std::clamp(cursore, CURSORE_MINIMO, CURSORE_MASSIMO), d_.TempiReplay[i], d_.TempiReplay[i + 1]);
  Gioca(n);
  return EsitoPasso::Giocata;
}

int32_t Riproduttore::TempoCorrente() const {
  const int32_t n = d_.IndiceReplay;
  return n >= 0 && n < d_.NumeroTrame() ? d_.TempiReplay[static_cast<size_t>(n)] : 0;
}

void Riproduttore::NelBlocco(int32_t blocco, const std::string& trama) {
  RecBloccoEcu& b = u_.Modello.TabellaBlocchi[static_cast<size_t>(blocco)];
  b.UltimaRisposta = trama;
  ModBlck::DecodificaBlocco(trama, b, u_.Modello);
}

void Riproduttore::Gioca(int32_t n) {
  if (n < 0 || n >= d_.NumeroTrame()) return;
  const std::string& h = d_.TrameReplay[static_cast<size_t>(n)];
  const Destinazione dove = DestinazioneTrama(h);
  // Unknown heads leave before the check, so they are never counted as damaged.
  if (dove == Destinazione::Nessuna) return;
  const std::string trama = TramaVerificata(h);
  if (trama.empty()) {
    ++scartate_;
    return;
  }
  switch (dove) {
    case Destinazione::TempoReale: NelBlocco(BLOCCO_TEMPO_REALE, trama); break;
    case Destinazione::Stato: NelBlocco(BLOCCO_STATO, trama); break;
    case Destinazione::Configurazione:
      NelBlocco(BLOCCO_CONFIGURAZIONE, trama);
      // Later block-1 frames turn the engine period into speed for this configuration.
      u_.Modello.CostanteGiri =
          ModBlck::CalcolaCostanteGiri(u_.Modello.Valore(BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::NUMERO_CILINDRI),
                                       u_.Modello.Valore(BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::NUMERO_BOBINE));
      break;
    case Destinazione::CampioniBenzina: u_.Memorie.CampioniBenzina = trama; break;
    case Destinazione::CampioniGas: u_.Memorie.CampioniGas = trama; break;
    case Destinazione::CampioniRisultato: u_.Memorie.CampioniRisultato = trama; break;
    case Destinazione::CampioniIstogramma: u_.Memorie.CampioniIstogramma = trama; break;
    case Destinazione::ObdConTraccia:
      NelBlocco(BLOCCO_OBD_DATA, trama);
      if (u_.AggiornaObd) u_.AggiornaObd();
      if (u_.AggiornaMappetta) u_.AggiornaMappetta();
      if (traccia_) {
        // A trace write that fails loses that line only; the replay goes on.
        const std::string riga = RigaTraccia(d_.TempiReplay[static_cast<size_t>(n)], u_.Modello);
        std::fwrite(riga.data(), 1, riga.size(), traccia_.get());
        std::fflush(traccia_.get());
      }
      break;
    case Destinazione::Obd: NelBlocco(BLOCCO_OBD_DATA, trama); break;
    case Destinazione::Nessuna: break;
  }
}

}  // namespace ModReplay
