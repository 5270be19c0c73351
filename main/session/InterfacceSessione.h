#pragma once
// What the session loop calls outside itself, each behind a small interface so the
// parts that are built elsewhere (the executor of pending commands, the connect, the
// auto-calibration, the offline configuration load, the main window) plug in, and
// tests put fakes in their place. Every base class is also its own null object:
// its bodies do nothing, except where a do-nothing body would stall the loop (the
// null executor frees the slot, the null auto-calibration ends at once).

#include <cstdint>
#include <string>

#include "main/link/StatoSessioneCondiviso.h"
#include "main/session/ComandiPendenti.h"

// Microseconds and waits. The program's clock is the monotonic clock with waits that
// keep window messages flowing; tests drive a virtual one.
class OrologioSessione {
 public:
  virtual ~OrologioSessione() = default;
  virtual double AdessoUs() = 0;
  virtual void AttendiUs(double us) = 0;
};

// ModGlobFunct::LeggiTempoMicrosecondi and ModLingue::AttendiMicrosecondi.
class OrologioProgramma final : public OrologioSessione {
 public:
  double AdessoUs() override;
  void AttendiUs(double us) override;
};

// The main window as the session loop sees it.
class FinestraSessione {
 public:
  virtual ~FinestraSessione() = default;
  virtual void ImpostaTitolo(const std::string& titolo) {}
  virtual void AbilitaTastiNautici() {}
  virtual void SelezioneScheda(int32_t scheda) {}
  // Unloads the main window (after the loop's tick: never from inside it). The loop
  // asks again on every tick while the exit request stands; once is enough.
  virtual void Scarica() {}
  // 11 hourglass, 0 the default pointer.
  virtual void ImpostaPuntatore(int32_t puntatore) {}
  virtual void AbilitaTimer2(bool attivo) {}
};

// The connect with port search and identification, and the firmware check after it.
class ConnessioneCentralina {
 public:
  virtual ~ConnessioneCentralina() = default;
  // Returns with StatoSessioneAttuale = SESSIONE_CONNESSA on success, or with the
  // search given up (a stop or exit request was raised).
  virtual void ConnettiCentralina() {}
  virtual void VerificaVersioneFirmware(const std::string& firmwareAtteso, const std::string& identita) {}
};

// The executor of the pending command and the restore after an interrupted
// auto-calibration.
class EsecutoreComandi {
 public:
  virtual ~EsecutoreComandi() = default;
  // Carries out the code in the slot and frees the slot (or puts a follow-on code).
  virtual void EseguiComandoPendente() = 0;
  virtual void RipristinaBlocchiDopoTaratura() {}
};

// Until the executor is built: every code is consumed without effect.
class EsecutoreNullo final : public EsecutoreComandi {
 public:
  explicit EsecutoreNullo(ComandiPendenti& comandi) : comandi_(comandi) {}
  void EseguiComandoPendente() override { comandi_.SlotComandoPendente = 0; }

 private:
  ComandiPendenti& comandi_;
};

// One step of the automatic calibration per call; the step sets SESSIONE_CONNESSA
// when the calibration ends.
class AutoTaratura {
 public:
  virtual ~AutoTaratura() = default;
  virtual void EseguiAutoTaratura() = 0;
};

// Until the calibration engine is built: a calibration ends at its first step.
class AutoTaraturaNulla final : public AutoTaratura {
 public:
  explicit AutoTaraturaNulla(StatoSessioneCondiviso& stato) : stato_(stato) {}
  void EseguiAutoTaratura() override { stato_.StatoSessioneAttuale = SESSIONE_CONNESSA; }

 private:
  StatoSessioneCondiviso& stato_;
};

// The offline load of a configuration file into the block table (codes 17, 18, 53).
class CaricamentoOffline {
 public:
  virtual ~CaricamentoOffline() = default;
  // True when the file was loaded.
  virtual bool CaricaConfigurazioneOffline(int32_t codice, const std::string& percorso) { return false; }
};
