#pragma once
// What steers the guided calibration and the arithmetic it calls (ModZU315): the
// calibration profile from the table file "\LNG\ConfigScale.ini", the corrections of
// the max, min and load points, and the line through two calibration points with its
// limits.
//
// The table file's sections (lines plain or in the scrambled form):
//   [PARAMETRI DI TARATURA]     value k (1..36) on the 2k-th line below the key:
//                               the LPG value, a blank, the CNG value, whole numbers
//                               before their scaling (30 for 0.30); the lines between
//                               are not read
//   [Profili di taratura GPL]   and "[Profili di taratura CNG]": 2 lines below the key
//                               eight "|"-separated numbers (not used), 4 below the
//                               eight SpostamentoRiferimento, 6 below the eight
//                               VariazioneSpostamento, 8 below OffsetRiferimento

#include <cstdint>
#include <string>
#include <string_view>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/TabelleSecondaLinea.h"
#include "secondline/model/EstraiParola.h"

namespace ModZU315 {

inline constexpr uint8_t CARBURANTE_GPL = 0;
inline constexpr uint8_t CARBURANTE_CNG = 1;

// Every general and built-in field of the profile to its default, then the fuel's
// values of the table file (0 LPG, 1 CNG); both fuels' profile rows from their
// sections, a later section replacing an earlier one of the same fuel. What cannot be
// read (no file, no section, a missing line or word, a value that is no whole number
// in the 16-bit range) keeps its default; a fuel's rows stay as they were unless its
// section gives all three of them whole.
void CaricaProfiliTaratura(ContestoSecondaLinea& c, uint8_t carburante);

// The correction of a point (ms, in steps of 0.104): 0 while the measured time p lies
// within the band of the reference q (and, for the max point, the measured speed r
// within the same band of the reference speed s); otherwise |p - q| x gain, capped,
// negative when p lies below the band.
double CalcolaCorrezioneTaraMax(const RecProfiloTaratura& profilo, double p, double q, double r, double s);
double CalcolaCorrezioneTaraMin(const RecProfiloTaratura& profilo, double p, double q, double r = 0, double s = 0);
double CalcolaCorrezioneTaraLoad(const RecProfiloTaratura& profilo, double p, double q);

// The line through (x1, y1) and (x2, y2) (Alfa 1 and Offset 0 when x1 = x2) with the
// first limit of the profile it breaks applied, its code in CodiceRisultatoTaratura
// (unchanged when none); Alfa stored in steps of 0.01, Offset in steps of 0.104. The
// points themselves are not recomputed. 1 when CodiceRisultatoTaratura is not 0
// afterwards, else 0.
uint8_t CalcolaRettaTaratura(TabelleSecondaLinea& t, double x1, double y1, double x2, double y2,
                             RecMatricePuntiMod& punti);

}  // namespace ModZU315
