#pragma once
// The arithmetic of the calibration's phases 3 to 6, kept apart from the exchanges so
// that each rule can be checked on its own: the sample means, the nozzle indicator's
// text, the injector phase's start value, tolerance test and correction step, the
// injection-time floor, the idle tolerance ladder, the idle factor, the preset file
// names and the final writes' bit changes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Numeri.h"

namespace Taratura {

// The idle factor (map-cell value, 128 = factor 1.0) a calibration may write into a
// running engine: outside 0.5 .. 1.8 the engine would run with no gas or flooded, so
// the run ends instead (a plain wrong measurement, never a real engine).
inline constexpr int32_t FATTORE_MINIMO_MINIMO = 64;
inline constexpr int32_t FATTORE_MINIMO_MASSIMO = 230;

// The last entry of the packed correction line an idle petrol time may index.
inline constexpr int32_t ULTIMA_VOCE_RETTA = 156;

namespace Calcoli {

// The mean of a sum of n samples, halves to even; 0 without samples.
int32_t Media(int64_t somma, int32_t n);

// The nozzle indicator's text: the correction in ms with one decimal for the line
// method, otherwise the map factor of the correction against the reference
// ("---" while the reference is below 1).
std::string TestoUgelli(bool retta, int32_t correzione, int32_t riferimento, const std::string& separatore);

// The factor (correzione / riferimento + 1) x 128, limited to 0..255; riferimento > 0.
int32_t FattoreMappa(int32_t correzione, int32_t riferimento);

// Phase 5's start value of the correction from the injector's line-5 and line-8
// numbers and the high-speed reference: the larger of line 8 and line 5 - reference,
// never below 0.
int32_t ValoreIniziale(bool tipoScelto, int32_t riga5, int32_t riga8, int32_t riferimento);

// tolleranza % of the mean is not below |mean - reference|.
bool InTolleranza(int32_t tolleranza, int32_t media, int32_t riferimento);

// The correction of a cycle: the gain's share of the deviation, halves to even, then
// capped to massimo in size; with a correction line the element may not go below 0.
int32_t Correzione(int32_t step, int32_t media, int32_t riferimento, int32_t massimo, int32_t elemento6,
                   bool lineaCorrezione);

// The cylinders as the injection-time floor sees them.
struct Cilindro {
  int32_t Stato = 0;       // block 3 element 16 - j
  int32_t Correzione = 0;  // block 1 element 31 - j
  int32_t Benzina = 0;     // block 1 element 15 - j
};
// The floor: the first active cylinder whose time with the correction would fall
// below the limit raises the correction to the gap rounded to the map resolution and
// gives 0; -1 when none is below (the correction unchanged).
int16_t LimitaTempoIniezione(int32_t& correzione, const std::vector<Cilindro>& cilindri, int32_t limite,
                             int32_t risoluzione);

// The idle phase's tolerance ladder: each run of "in tolerance" cycles tightens the
// tolerance by one point while it is 2 or more; at 1 or less it ends the correction.
// Out-of-tolerance cycles beyond the limit fail before the first tightening and end
// the correction (at the tolerance reached) after it.
struct ScalaTolleranza {
  int32_t Tolleranza = 0;
  int32_t Precedente = -1;
  int32_t InTolleranza = 0;
  int32_t FuoriTolleranza = 0;
  enum class Esito { Prosegui, Correggi, Fatto, Fallito };
  // One cycle evaluated; Correggi asks for a correction to be written.
  Esito Ciclo(bool inTolleranza, int32_t cicliRichiesti, int32_t maxFuori, int32_t maxFuoriDopo);
};

// The idle factor from the idle correction and the idle petrol time (> 0), enriched
// by arricchimento % when asked; not limited.
int32_t FattoreMinimo(int32_t correzione, int32_t tempoMinimo, bool arricchisci, int32_t arricchimento);

// Enrichment applies unless block 5 element 7's low 4 bits say "calibrated
// automatically" (5).
bool ArricchimentoDovuto(int32_t produzione);

// The line preset's name from the installation's preset: only the file name changes
// (the folder stays, whatever it holds); the brand's extension is kept.
std::string NomeFileRetta(const std::string& percorso, const std::string& estensione);
// The map preset's name: "-RETTA" becomes "-MAPPA" in the file name.
std::string NomeFileMappa(const std::string& percorso);

// The table step k of an idle petrol time, limited to the packed line's last entry.
int32_t VoceRettaMinimo(int32_t tempoMinimo);

// The first list value whose number (read with the given decimal separator, as the
// list shows it) x scala is above the working point's value, else the value kept. A
// value its element cannot hold (campo) is passed over.
int32_t Soglia(const std::vector<std::string>& voci, double scala, int32_t puntoLavoro, int32_t attuale,
               std::string_view separatore = ".", Numeri::Campo campo = {});

// The final writes: the ECU commands that clear samples, adaptive tables, histograms
// and faults, in the order of the brand (B clears only the extended ones) and
// generation.
std::vector<uint8_t> OrdinePulizie(bool marcaB, bool secondaGenerazione);
// Block 5 element 7 marked "calibrated automatically".
int32_t MarcaProduzione(int32_t elemento7);
// Block 2 element 2 at the end: bits 0 and 1 cleared, the bits phase 2 suspended back.
int32_t BitStatoFinali(int32_t stato, bool bit2, bool bit3, bool bit4);

}  // namespace Calcoli
}  // namespace Taratura
