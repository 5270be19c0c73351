#pragma once
// The General page's live values without a window: what each refresh of the 14 ms
// timer writes into the page's boxes (index 0) and the "PARAMETRI" strip's (index 1),
// worked out from the layer's decoded live data and blocks. The page only copies the
// results into its controls. The smoothed copies, means and histories these passes
// keep live in StatoLiveGenerale, which the page owns.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/StatoFrmZU315.h"

struct StatoLiveGenerale {
  std::array<double, 9> TempoBenzinaFiltrato{};  // entries 0..7: injectors 1..8, ms
  std::array<double, 9> TempoGasFiltrato{};
  double TempoBenzinaMedio = 0;
  double TempoGasMedio = 0;
  double TempoGasPrimoIniettore = 0;  // injector 1's smoothed gas time while on gas
  double GiriFiltrati = 0;
  // The last 17 passes, entry 0 newest.
  std::array<double, 17> StoricoTempoBenzinaMedio{};
  std::array<double, 17> StoricoTempoBenzina1{};
  std::array<double, 17> StoricoTempoGas1{};
  // The switch LEDs' blink: step (µs), the clock time of the next step, the phase.
  double IntervalloLampeggio = 200000;
  double ProssimoLampeggio = 0;
  uint8_t FaseLampeggio = 0;
};

namespace LogicaFrmGenerale {

inline constexpr const char* C_OFF = "C.OFF";
inline constexpr const char* NESSUN_VALORE = "- - -";

// Cylinder i (0..7) runs on gas: its injector state is 3 or 4 and gas is selected.
bool IniettoreAGas(const DatiZU315& d, int i);

struct TempiIniezione {
  std::array<double, 8> BarraBenzina{};  // the bars' Valore, ms
  std::array<double, 8> BarraGas{};
  // The page's boxes; empty when the injector choice has no selection (the boxes keep
  // their texts).
  std::optional<std::string> Benzina0, Gas0;
  std::string Benzina1, Gas1;  // the strip: injector 1
};
// One pass of the injection times; sceltaInj = CmbInj's list index (0 the mean,
// k injector k, -1 none).
TempiIniezione AggiornaTempiIniezione(StatoLiveGenerale& s, const DatiZU315& d, int sceltaInj,
                                      const std::string& sep);

// The rpm box's text after one pass.
std::string AggiornaGiri(StatoLiveGenerale& s, const RecTempoReale& t, const std::string& sep);

struct Temperature {
  std::string Vaporizzatore, Gas;
};
// tagGas: the Tag of the gas temperature box ("- - -" while its sensor is disabled).
Temperature TestiTemperature(const RecTempoReale& t, const std::string& tagGas, const std::string& sep);
std::string TestoPressione(const DatiZU315& d, const std::string& sep);
std::string TestoAlimentazione(const RecTempoReale& t, const std::string& sep);

// The lambda group: hidden (t = 0), or shown with its text and, when the type is in
// the table with a usable range, the cursor's Left.
struct Lambda {
  bool Visibile = false;
  std::string Testo;
  std::optional<int32_t> SinistraCursore;
};
Lambda AggiornaLambda(const ContestoSecondaLinea& c, int32_t sinistraScala, int32_t larghezzaScala,
                      int32_t larghezzaCursore, const std::string& sep);
// The cursor's Left over a scale image for landa in [minimo, massimo] (mV), twips;
// none when the range is empty.
std::optional<int32_t> MoveLaLambda(int32_t landa, int32_t sinistraScala, int32_t larghezzaScala,
                                    int32_t larghezzaCursore, int32_t minimo, int32_t massimo);

enum class ColoreLed : uint8_t { Nero, Verde };
struct LedCommutatore {
  std::array<ColoreLed, 4> Led{};
  bool CalCommOpaco = false;      // ShpCalComm shows its green
  bool DidascaliaGasOpaca = false;  // LblCalInjTg opaque (engine on gas), else LblCalInjTp
};
LedCommutatore AggiornaLedCommutatore(StatoLiveGenerale& s, const DatiZU315& d, double adessoMicrosecondi);

// An indicator for a state byte: 0 off, 1 on, anything else keeps what it shows.
std::optional<bool> StatoSpia(uint8_t stato);
// "Time: h:mm:ss" for a span of days.
std::string TestoOrologio(double giorni);
// Any compensation table's enable entry (the entry before the last) is not 0.
bool CompensazioneAttiva(const TabelleSecondaLinea& t);
bool MappaDinamicaAttiva(const DatiZU315& d);

// The calibration status line while the guided calibration waits: which prompt
// (17 key off, 18 ECU in slave mode, 30 otherwise), and the hold's countdown, which
// aborts the calibration on its tenth call.
int AttesaTaratura(RecStatoTaratura& t, const DatiZU315& d);
// The dictionary text of calibration prompt 17, 18 or 30; empty when the dictionary
// has none.
// Dictionary entry k after the end marker of the ECU error list; empty without one.
std::string VoceDopoErroriEcu(const ContestoSecondaLinea& c, size_t k);
std::string TestoAttesaTaratura(const ContestoSecondaLinea& c, int messaggio);

// ---- the checks of a complete first reading (after a connection, a configuration
// sent, a new cylinder count)

// The modeling page's table takes the correction table read from the ECU; when an
// entry differed, or when forced, it is normalised into the model's points: true,
// the model is to be drawn again.
bool SincronizzaTabellaCorrezione(ContestoSecondaLinea& c, bool forzato);
// Cylinders above the count with an injector state not 0 are set to 0, cylinder 1 in
// state 0 to 1, and the block-3 write starts; each change is noted in the link trace.
// True when a write was started.
bool VerificaStatiIniettori(ContestoSecondaLinea& c);
// An enabled gas-temperature compensation (its enable entry 1) is switched off: its
// table is written with the entry cleared, five request slots on; noted in the link
// trace. True when the write was armed.
bool VerificaCompensazioneTempGas(ContestoSecondaLinea& c);

}  // namespace LogicaFrmGenerale
