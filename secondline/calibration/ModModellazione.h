#pragma once
// The modeling line of the Modeling page (ModModellazione): the gas time of a petrol
// time x is Alfa x + Offset, plus the shift of each of the eight points, held in the
// layer's MatricePuntiMod (TabelleSecondaLinea.h). Here: its defaults and the two
// resets, the limits that keep the line's end under the top of the gas-time axis,
// the normalisation that keeps the points ordered and inside the axis, the eight edit
// steps of the page's arrow buttons, and the calibration profile and percentages that
// reshape it. No widgets: the page redraws after each of these.
//
// Every value is a single; each intermediate result that is stored or compared is
// rounded to a single first. Roundings to decimals take halves to the even neighbour.
//
// Fixed figures:
//   gas-time axis       465 fifteenths of a ms (31 ms), the limit of every test
//   end of the line     x = 20.096 ms (the last 0.128 ms step of the table, 157)
//   steps               Alfa 0.01, Offset 0.104 ms, x shift 0.128 ms, y shift 0.104
//                       ms then two decimals (0.10 per step)
//   spacing             neighbouring points at least 0.256 ms apart

#include <array>
#include <cstdint>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/TabelleSecondaLinea.h"

namespace ModModellazione {

inline constexpr int LIMITE_TEMPO_GAS_MOD = 465;     // fifteenths of a ms
inline constexpr int LIMITE_TEMPO_BENZINA_MOD = 300; // fifteenths of a ms
inline constexpr float FINE_RETTA = 20.096f;
inline constexpr float PASSO_ALFA = 0.01f;
inline constexpr float PASSO_OFFSET = 0.104f;
inline constexpr float PASSO_X = 0.128f;
inline constexpr float PASSO_Y = 0.104f;
inline constexpr float DISTANZA_MINIMA = 0.256f;
inline constexpr int PUNTI = 8;
// Passes of a normalisation at most (its counter starts at 100 and runs to -1).
inline constexpr int PASSAGGI_MASSIMI = 101;

// The default petrol times of the points 0..7 and of element 8.
inline constexpr std::array<float, 9> BASI_DEFAULT = {0.0f,    1.536f,  2.56f,   4.032f, 7.04f,
                                                      11.008f, 15.616f, 20.096f, 23.424f};

// The top of the gas-time axis as the tests compare it, 465 / 15 as a single: 31.
float LimiteTempoGas();

// Alfa 1, Offset 0, the default bases, every shift 0, X = XBase, Y = X (elements 0..8).
void DisponiMatriceModDefault(RecMatricePuntiMod& m);
// The same without touching Alfa and Offset: the points go back onto the line at the
// next point update (Y is set equal to X meanwhile).
void DisponiPuntiSuLineaMod(RecMatricePuntiMod& m);

// When Alfa x 20.096 + Offset is above 31, Alfa goes down 0.01, once.
void LimitaAlfaMod(RecMatricePuntiMod& m);
// When Alfa x 20.096 + Offset is above 31, Offset goes down 0.104, once.
void LimitaOffsetMod(RecMatricePuntiMod& m);

// Passes until one moves nothing, at most 101: the points recomputed, points 1..6
// pushed 0.128 ms away from a neighbour nearer than 0.256 ms (both moves in the same
// pass for a point squeezed from both sides, each tested on the pass's own X), and
// every point's shift moved 0.10 ms toward the axis when its Y lies below 0 or above
// 31. A model that does not settle keeps what the last pass made of it. Returns the
// passes run.
int NormalizzaPuntiMod(RecMatricePuntiMod& m);

// The page's eight arrow buttons.
enum class PulsanteMod : uint8_t { AlfaUp, AlfaDown, OffsetUp, OffsetDown, Left, Right, Up, Down };

// True for the "Line" buttons (Alfa, Offset), false for the "Point" ones.
bool PulsanteLinea(PulsanteMod p);

// Whether a point button acts on the point: Left and Right 1..6, Up and Down 1..7;
// always true for the line buttons.
bool PuntoNelCampo(PulsanteMod p, int punto);

// One step of a held button on the point `punto` (the selected one; ignored by the
// line buttons): the step, its limit operation and the normalisation. False, with the
// model untouched, when the step is not taken: Alfa Up above 1.99, Alfa Down below
// 0.01, Offset Up at 31 or more, a point button on a point outside its range. A false
// ends the button's repeat.
bool PassoModifica(RecMatricePuntiMod& m, PulsanteMod p, int punto);

// ---- calibration profile and percentages ----------------------------------------

// Offset + Offset x PercentualeOffset %, two decimals, held to OffsetMinimo..
// OffsetMassimo; then Alfa + (the new Offset) x PercentualeAlfa %, two decimals, held to
// AlfaMinimo..AlfaMassimo. The points are not recomputed.
void ApplicaPercentualiTaratura(TabelleSecondaLinea& t);

// The correction-table step of the calibration's minimum petrol time, when the
// working table holds a correction there (steps 0..181); -1 otherwise, with the reason
// in `perche` in the dictionary's language.
int PassoTempoMinimo(const DizionarioSecondaLinea& d, double tempoBenzinaMinimo, std::string* perche);

// Gives the eight points the shape of the fuel's profile rows (CNG when bit 0 of
// block 3's options is set, else LPG) for the correction Offset as it stands, rebuilds
// the working table, then moves Offset so that the correction at the minimum petrol
// time is that correction again (never below 0), normalises and starts the table's
// write countdown (2). False, changing nothing, when the minimum petrol time has no
// correction entry (PassoTempoMinimo), the reason in `perche`.
bool ApplicaProfiloTaratura(ContestoSecondaLinea& c, double tempoBenzinaMinimo, std::string* perche);

}  // namespace ModModellazione
