#pragma once
// The correction curve against the calibration's limits (ModCurvaCorrezione): the
// check at the end of a guided calibration that brings Alfa and Offset of the
// modeling line back inside the profile and clips a scratch curve between a lower and
// an upper limit line, and the injector type's two gas-time limits those lines use.
// The dots that draw the table on the modeling plot are the plot's own
// (ModelloGraficoMod::DisponiPuntiTabellaCorrezione).
//
// Every comparison is made in single precision: each limit is turned into a single
// before it is compared.

#include <cstdint>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/TabelleSecondaLinea.h"

namespace ModCurvaCorrezione {

// What LimitaCurvaCorrezione met first.
enum CodiceLimite : uint8_t {
  LIMITE_NESSUNO = 0,
  LIMITE_OFFSET_BASSO = 1,  // Offset at or below its lower bounds
  LIMITE_OFFSET_ALTO = 2,   // Offset at or above its upper bounds
  LIMITE_ALFA_BASSO = 3,    // Alfa at or below its minimum (set to it)
  LIMITE_ALFA_ALTO = 4,     // Alfa at or above its maximum (set to it)
  LIMITE_CURVA_BASSA = 5,   // the curve fell below the lower line (raised to it)
  LIMITE_CURVA_ALTA = 6,    // the curve rose above the upper line (lowered to it)
};

struct LimitiCurva {
  double AlfaMassimo = 1.25, AlfaMinimo = 0.75;
  double OffsetMassimo = 5.0, OffsetMinimo = 0.0;
  double LimiteSuperiore = 0, LimiteInferiore = 0;  // the injector type's, ms
  double OffsetMassimoVerifica = 3.0;               // the second upper bound
  double OffsetMinimoVerifica = 0.1;                // the second lower bound
};

// The limits of the profile as it stands, the injector type's among them.
LimitiCurva LimitiDalProfilo(const RecProfiloTaratura& p);

// Tests, in this order, and keeps the first hit: 1 when the Offset is at or below the
// second lower bound, or at or below a lower limit that is not 0 (raised to that limit
// when at or below it); 2 when it is at or above its upper limit or the second upper
// bound (lowered to the limit when at or above it); 3 or 4 when Alfa is at or beyond
// its minimum or maximum (set to it). Then the result table takes the source and is
// rebuilt from the points (recomputed with the clamped line), and every entry up to
// the 184th whose petrol time lies above tempoBenzinaMinimo is clipped between
//   lower(i) = x (AlfaMinimo - 1) + OffsetMinimo, at least LimiteInferiore - x
//   upper(i) = x AlfaMassimo + OffsetMassimo,     at most LimiteSuperiore
// with x = 0.128 i: 5 or 6 when one was clipped and nothing was hit before. Entries
// are clipped whatever code was found.
uint8_t LimitaCurvaCorrezione(const TabelleSecondaLinea::TabellaCorrezione_t& sorgente,
                              TabelleSecondaLinea::TabellaCorrezione_t& risultato, RecMatricePuntiMod& punti,
                              const LimitiCurva& limiti, double tempoBenzinaMinimo);

// The injector type of block 3 looked up in the table file's types (the first type
// when it has none of that id): its upper and lower curve limits into the profile.
// Nothing changes while the table file gave no types.
void CaricaLimitiIniettore(ContestoSecondaLinea& c);

}  // namespace ModCurvaCorrezione
