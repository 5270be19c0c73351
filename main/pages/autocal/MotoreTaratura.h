#pragma once
// The automatic calibration engine: one call of EseguiAutoTaratura is one whole run,
// made inside the main loop's tick (the session is in SESSIONE_AUTOTARATURA). It
// rotates and opens the run report, calls the six phases in order and stops at the
// first that does not return ESITO_PROSEGUI; after the last one it reads the map
// back and opens its editor; after a failure or a cancel it writes back what phase 2
// saved, shows the code's message and waits for Cancel; at every end it puts the
// bridge back to polling, the page and the menus to idle and the session to
// SESSIONE_CONNESSA.
//
// Every exchange goes through the transfer context (the bridge, the block codec);
// every wait is the session clock's, which keeps window messages flowing in the
// program and is virtual in tests, so clicks reach the page while a phase waits.
//
// What a run keeps safe:
//  - phase 2 saves blocks 2, 3, 5, 9, 15, 16, the 16 configuration bytes, the gas map
//    and the two axis vectors before it changes anything; the restore (here, and the
//    executor's after a reconnect) writes all of them back, checks every write and
//    names the ones that did not go through; the reconnect marker then stays, so the
//    next connection tries again;
//  - a run that lost the link (a reply not connected, or a pipe time-out) before its
//    final writes leaves the restore to the next connection (the marker); one that
//    lost it only after the final writes and the read-back reports code 4 but keeps
//    the calibration: nothing is reverted at the next connection;
//  - the installer-archive record of a calibration is posted only after a success;
//  - a request to end the program (the session's exit request) cancels the run as
//    Cancel does: the restore runs, the page says the program closes, and the run
//    ends at once (no blinking of the cancel text, no wait for Cancel), so the main
//    loop's next tick closes the program.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/link/ScambiTaratura.h"
#include "main/link/ServiziModulo.h"
#include "main/link/StatoSessioneCondiviso.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/pages/autocal/FasiTaratura.h"
#include "main/pages/autocal/StatoTaratura.h"
#include "main/session/DatiSessione.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/session/InterfacceSessione.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/GlobaliAvvio.h"
#include "main/startup/PercorsiProgramma.h"

namespace Taratura {

struct ContestoTaratura {
  ContestoTrasferimenti& Trasferimenti;  // bridge, block table, memories, pending slot
  StatoSessioneCondiviso& Stato;
  DatiSessione& Dati;
  DatiEsecutore& Esecutore;  // the saved copies, the archive flag
  const GlobaliAvvio& Globali;
  const ClsLingue& Dizionario;
  const TabelleFile& Tabelle;              // the injector types
  const DatiServiziModulo& ServiziModulo;  // the combo's injector ids
  OrologioSessione& Orologio;
  std::string FileParametri;               // lng\BrimTun.Txt / lng\TessTun.Txt
  // The run report Tune\StatoTun.Txt and its four predecessors StatoTun1..4.Txt.
  std::array<std::string, 5> FileRapporto;
  // When given, both come from the program's paths at each use instead.
  const PercorsiProgramma* Percorsi = nullptr;
  // The vehicle's preset configuration file (the pressure recentring of phase 6).
  std::function<std::string()> FileConfigurazioneDefault;
  // The date and time of the report's first line; the system's when empty.
  std::function<std::string()> DataOra;
};

class MotoreTaratura final : public AutoTaratura {
 public:
  MotoreTaratura(ContestoTaratura contesto, PaginaTaratura& pagina, FinestraTaratura& finestra);

  // The whole run (the session's auto-calibration step).
  void EseguiAutoTaratura() override;

  // The phases the driver calls, 1 to 6; phases 3 to 6 are not in this version and
  // end the run with ESITO_INTERROTTA, naming themselves. Tests put their own here.
  std::array<std::function<int32_t()>, NUMERO_FASI> Fasi;

  // Phase 1 (start conditions and the two choices) and phase 2 (the copies and the
  // ECU prepared).
  int32_t AttendiCondizioniTaratura();
  int32_t PreparaEcuTaratura();
  // Phases 3 to 6 and what they share (FasiTaratura.h).
  int32_t CampionaMinimo();
  int32_t CampionaMassimo();
  int32_t TaraIniettori();
  int32_t TaraMinimo();
  int16_t LimitaTempoIniezione(int32_t& correzione) const;
  int32_t RicostruisciTaratura();
  int32_t ScrittureFinali();
  MisureTaratura Misure;

  // Before a run starts: the parameter file read for both fuels and an injector type
  // to choose. Empty when a run may start, else what stops it.
  std::string VerificaAvvio();

  StatoTaratura Stato;
  // The code the last run ended with, and the names of the writes its restore could
  // not make.
  int32_t UltimoEsito = 0;
  std::vector<std::string> NonRipristinati;
  // The report lines of the run in progress (phases 3 to 6 append theirs).
  void AggiungiRapporto(const std::string& riga);
  const std::string& Rapporto() const { return rapporto_; }

  FinestraTaratura& Finestra() { return finestra_; }

  // Entry +k after the page's marker, and absolute entry k, in the current language.
  std::string Voce(int k) const;
  std::string VoceAssoluta(int16_t k) const;

 private:
  int32_t FaseNonDisponibile(int32_t fase);
  void InstallaFasiSuccessive();
  void Progresso(int32_t fase);
  void AggiornaUgelli(int32_t riferimento);
  void RigaDati(int32_t campioni, int32_t campione, int32_t gas);
  bool Esc() const { return Stato.TastoEscTaratura == -1; }
  double Adesso() const { return c_.Orologio.AdessoUs(); }
  int32_t CampionaBenzina(bool massimo);
  int32_t RicostruisciRetta();
  int32_t RicostruisciMappa();
  int32_t PresetMultiAir(int32_t n, int32_t pressione, int32_t giri);
  std::string FileParametri() const;
  // Why the parameter file was refused, in the current language.
  std::string TestoRifiuto(const ModTaratura::EsitoParametri& esito) const;
  std::array<std::string, 5> FileRapporto() const;
  void ApriRapporto();
  void ChiudiRapporto();
  void Intestazione();
  bool LeggiBlocco(int32_t blocco);
  bool Scrivi(int32_t blocco, uint8_t comando);
  bool LinkConnesso() const;
  void NotaFallimento();
  // Every wait of the run; a request to end the program that comes meanwhile cancels
  // the run as Cancel does.
  void Attendi(double us);
  void FineRichiesta();
  void ControlloMotore(int32_t& esito);
  bool MotoreAcceso() const;
  bool GiriSufficienti() const;
  int32_t Valore(int32_t blocco, int32_t elemento) const;
  void LeggiParametri(bool cng);

  ContestoTaratura c_;
  ScambiTaratura ecu_;  // the run's own exchanges: bridge mode, zone 5, fault erase
  PaginaTaratura& pagina_;
  FinestraTaratura& finestra_;
  int16_t marcatore_ = -1;
  bool linkPerso_ = false;        // a reply not connected, or a pipe time-out, in this run
  bool scrittureFinali_ = false;  // the run got past its final writes and the read-back
  bool parametriLetti_ = true;
  bool fineRichiesta_ = false;  // the program was asked to end during this run
  std::string rapporto_;
  bool rapportoAperto_ = false;
  std::string percorsoRapporto_;
};

}  // namespace Taratura
