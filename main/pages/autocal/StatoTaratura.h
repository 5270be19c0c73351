#pragma once
// What a calibration run shares among its driver, its phases and its page: the phase
// result codes, the methods, the run state, and the two interfaces through which the
// engine reaches the page and the main window (the program's forms, or a test's
// fakes).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "main/link/MemorieEcu.h"
#include "main/link/TabelleEstese.h"
#include "main/startup/FileCoefficienti.h"

#include "main/pages/autocal/ModTaratura.h"

namespace Taratura {

// Phase result codes.
inline constexpr int32_t ESITO_PROSEGUI = 0;       // phase done (after phase 6: calibrated)
inline constexpr int32_t ESITO_ANNULLATA = 1;      // the installer pressed Cancel
inline constexpr int32_t ESITO_MOTORE_FERMO = 2;   // speed zero or below "Rpm minimi"
inline constexpr int32_t ESITO_MOTORE_SPENTO = 3;  // engine flag clear
inline constexpr int32_t ESITO_COMUNICAZIONE = 4;  // an exchange failed or the link is lost
inline constexpr int32_t ESITO_NON_STABILE = 5;    // the correction did not settle
inline constexpr int32_t ESITO_CARBURANTE = 6;     // wrong fuel state for the phase
// The run cannot go on for a reason that StatoTaratura::Motivo names (a parameter
// file that became unreadable, a phase this version does not have).
inline constexpr int32_t ESITO_INTERROTTA = 7;
inline constexpr int32_t ESITO_PRESSIONE = 8;      // gas pressure outside the pressure table (phase 5)

inline constexpr int32_t METODO_RETTA = 0;
inline constexpr int32_t METODO_MAPPA = 1;
inline constexpr int32_t METODO_EASY = 2;
inline constexpr int32_t METODO_NON_SCELTO = 255;

inline constexpr int32_t NUMERO_FASI = 6;

// Dictionary entries after the "[Frm_AutoTuning]" marker the driver, phases 1 and 2
// and the page use.
namespace Voce {
inline constexpr int MOTORE_NON_AVVIATO = 3;
inline constexpr int PREMI_AVVIO = 4;
inline constexpr int MOTORE_FREDDO = 6;
inline constexpr int ANNULLATA = 7;
inline constexpr int SCEGLI_INIETTORE = 9;
inline constexpr int COMUNICAZIONE = 12;
inline constexpr int NON_STABILE = 13;
inline constexpr int MOTORE_FERMO = 15;
inline constexpr int CARBURANTE = 16;
inline constexpr int PREMI = 17;
inline constexpr int INTESTAZIONE = 18;
inline constexpr int TASTO_ANNULLA = 38;
inline constexpr int TASTO_OK = 39;
inline constexpr int TASTO_AVVIO = 40;
inline constexpr int TITOLO_STATO = 41;
inline constexpr int TEMPO_BENZINA = 42;
inline constexpr int TEMPO_GAS = 43;
inline constexpr int UGELLI = 44;
inline constexpr int PRESSIONE = 46;
inline constexpr int SEQUENZA_ANTICIPATA = 47;
inline constexpr int UGELLI_SINISTRA = 49;
inline constexpr int UGELLI_DESTRA = 50;
inline constexpr int SCEGLI_METODO = 52;
// Added at the section's end: gas requested while the engine still runs on petrol
// (absolute entry 16 is the switching page's text about the rpm source).
inline constexpr int ATTESA_GAS = 53;
// "The calibration cannot go on:" before StatoTaratura::Motivo.
inline constexpr int INTERROTTA = 54;
// "Phase" and "is not available in this version of the program" around a number.
inline constexpr int FASE = 55;
inline constexpr int FASE_NON_DISPONIBILE = 56;
// A start refused, before the reason.
inline constexpr int AVVIO_RIFIUTATO = 57;
// Why the parameter file or the table file stops a run: %1.. the file, the key, its
// fuel and text, the keys missing.
inline constexpr int PARAMETRI_MANCANTI = 63;
inline constexpr int PARAMETRI_ILLEGGIBILI = 64;
inline constexpr int PARAMETRO_NON_NUMERO = 65;
inline constexpr int PARAMETRO_FUORI_INTERVALLO = 66;
inline constexpr int PARAMETRI_INCOMPLETI = 67;
inline constexpr int NESSUN_TIPO_INIETTORE = 68;
// What the installer asks of another window while a run owns the ECU.
inline constexpr int NON_DISPONIBILE = 69;
// The program was asked to end during the run: the run is cancelled, then it closes.
inline constexpr int USCITA_RICHIESTA = 70;
}  // namespace Voce
// Absolute entry: "Progress".
inline constexpr int16_t VOCE_AVANZAMENTO = 44;

// The run state, alive for the whole program run.
struct StatoTaratura {
  int32_t FaseTaratura = 0;
  int16_t TastoEscTaratura = 0;   // -1 once Cancel was pressed
  int16_t TastoOkTaratura = 0;    // -1 once Ok was pressed
  int32_t MetodoTaratura = METODO_NON_SCELTO;
  int32_t CngTaratura = -1;       // 0 LPG, 32 CNG, -1 not known yet
  int32_t IndiceIniettoreTaratura = -1;  // index in the table file's injector types
  int32_t ContoMotoreAcceso = 10;        // engine-running watchdog
  int32_t OffsetIndicatoreUgelli = 0;
  int32_t RisoluzioneMappa = 128;        // the map value of factor 1.0
  int32_t Bit2StatoSospeso = 0, Bit3StatoSospeso = 0, Bit4StatoSospeso = 0;
  int32_t MediaTempoBenzinaMinimo = 0, MediaTempoBenzinaMassimo = 0;
  int32_t FattoreArricchimentoMinimo = 110;
  ModTaratura::ParametriTaratura Parametri;
  // Why the run ended with ESITO_INTERROTTA.
  std::string Motivo;
};

// The page as the engine drives it.
class PaginaTaratura {
 public:
  virtual ~PaginaTaratura() = default;
  // The run message (LblCalMsg), its visibility.
  virtual void Messaggio(const std::string& testo) = 0;
  virtual std::string Messaggio() const = 0;
  virtual void MessaggioVisibile(bool visibile) = 0;
  virtual bool MessaggioVisibile() const = 0;
  // The progress text (LblCalStep) and bar (PRG_Avanzamento, 0..6).
  virtual void Avanzamento(const std::string& testo, int32_t valore) = 0;
  // The running lamp: hidden with spenta, else it blinks (LampeggioInTaratura).
  virtual void LampeggioInTaratura(bool spenta) = 0;
  // The injector-type choice: Ok enabled and the combo enabled.
  virtual void ApriSceltaIniettore() = 0;
  // The list index of the injector-type combo (-1 none).
  virtual int32_t IndiceTipoIniettore() const = 0;
  // The method choice: Ok disabled, the combo and its title hidden, the line and map
  // buttons shown, the easy one as told.
  virtual void ApriSceltaMetodo(bool easy) = 0;
  // Phase 1's end: the choice controls put back.
  virtual void ChiudiScelte() = 0;
  // The frame around the choice blinks: one change of its border per call.
  virtual void LampeggioCornice() = 0;
  // The sampling bars' frame (FrmStatoTara).
  virtual void CampionamentoVisibile(bool visibile) = 0;
  // The run's end: Start enabled, Cancel and Ok disabled, the combo disabled, the
  // nozzle indicator hidden.
  virtual void FineTaratura() = 0;
  // Phases 3 to 6: the sampling bars (a value and whether it is a fresh sample), the
  // nozzle indicator (its text and its value), the Ok and Cancel buttons.
  virtual void VisualizzaTempiCampionamentoBenzina(int32_t tempoUs, bool attivo) {}
  virtual void VisualizzaTempiCampionamentoGas(int32_t tempoUs, bool attivo) {}
  virtual void Ugelli(const std::string& testo, int32_t valore) {}
  virtual void AbilitaOk(bool abilitato) {}
  virtual void AbilitaAnnulla(bool abilitato) {}
};

// The main window as the engine needs it.
class FinestraTaratura {
 public:
  virtual ~FinestraTaratura() = default;
  virtual std::string Titolo() const { return {}; }
  // The parameter sub-menu bar, the main top bar and the on-screen fuel switch.
  virtual void AbilitaMenu(bool abilitati) {}
  // After a successful run: the map read back into the editors (the line's table when
  // the ECU uses a correction line), then the editor the configuration bytes choose.
  virtual void CaricaEditori(bool retta) {}
  virtual void ApriEditoreMappa() {}
  // What the rebuild of phase 6 takes from the program: a preset's map into the map
  // and its line table (false when the file cannot be read), a preset's axis vectors
  // written to the ECU, the MultiAir line of a preset file for a factor, the
  // coefficient records, the map smoothing of the map editor, the line editor
  // refreshed from the table, and the lists of the MultiAir thresholds (vacuum, rpm).
  virtual bool CaricaMappaDaFile(const std::string& file, MatriceMappa& mappa, TabellaCorrezioni& tabella) {
    return false;
  }
  virtual bool ScriviVettoriAssiDaFile(const std::string& file) { return false; }
  virtual std::string LeggiMultiAirDaFile(int32_t n, const std::string& file) { return {}; }
  virtual std::vector<RecCoefficienti> Coefficienti() const { return {}; }
  virtual bool ApplicaCoefficienti(std::span<int32_t, CELLE_MAPPA> mappa, const RecCoefficienti& record) {
    return ModMain::ApplicaCoefficientiMappa(mappa, record);
  }
  virtual void SpianaMappa(std::span<int32_t, CELLE_MAPPA> mappa) {}
  virtual void AggiornaEditoreRetta() {}
  virtual std::vector<std::string> VociSogliaVuoto() const { return {}; }
  virtual std::vector<std::string> VociSogliaGiri() const { return {}; }
  // The final writes: the brand (B clears only the extended tables) and the
  // program's extended tables, which the clears empty.
  virtual bool MarcaB() const { return false; }
  virtual TabelleEstese* Estese() { return nullptr; }
};

}  // namespace Taratura
