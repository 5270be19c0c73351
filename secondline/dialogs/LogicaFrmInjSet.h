#pragma once
// The injector settings window's rules without widgets: the rows made for the
// cylinder count with their colours and places, the offset slider in steps of 10 ECU
// counts, the operating mode combo and the cylinder switch-over it posts, the
// sensitivity and the live gas times.

#include <cstdint>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"

namespace LogicaFrmInjSet {

inline constexpr int RIGHE_MASSIME = 8;
inline constexpr int CURSORE_MINIMO = -50;
inline constexpr int CURSORE_MASSIMO = 50;
inline constexpr int SENSIBILITA_MINIMA = 1;
inline constexpr int SENSIBILITA_MASSIMA = 32;

// The row title's colour of row i (0-based), 0x00BBGGRR.
uint32_t ColoreRiga(int i);

// The layout for n rows (1..8; any other n gives nothing), twips.
struct GeometriaRighe {
  int Righe = 0;
  int TopTitolo0 = 0;  // the first title's top, as designed
  int AltezzaFrame = 0;
  int AltezzaSfondo = 0;  // the disabled button behind the frame
  int AltezzaFinestra = 0;
  int TopBadBit0 = 0;  // the sensitivity box
  int TopBadBit1 = 0;  // its caption
  int TopSlider = 0;
  // The title's top of row i; the row's other controls stand 30 twips above it.
  int TopTitolo(int i, int altezzaTitolo) const { return TopTitolo0 + i * (altezzaTitolo + 330); }
};
bool Disponi(int n, int topTitolo0, int altezzaTitolo, int altezzaBadBit, GeometriaRighe& g);

// ms per slider step: 10 ECU counts.
double PassoCursore(const ContestoSecondaLinea& c);
// The slider for an offset: offset / step, halves to even, held to the slider's range.
int PosizioneCursore(const ContestoSecondaLinea& c, double offset);
// The offset box: the number in general format with the user's separator.
std::string TestoOffset(const ContestoSecondaLinea& c, double offset);
// The slider moved to v on row i: the cylinder's offset into the edit record, the
// countdown at 4; the text the box then shows (rounded to 0.001 ms).
std::string MuoviCursore(ContestoSecondaLinea& c, int i, int v);

// The combo's entries: 0 gas (state 3), 1 the second gas state (4), 2 petrol (0).
int IndiceModo(uint8_t stato);
int StatoModo(int indice);

enum class EsitoModo {
  Postata,      // the switch-over was posted
  Nessuna,      // the cylinder is in that state already
  RichiedeGas,  // the second gas state needs the engine on gas: the message, no request
  InCorso,      // a switch-over runs: no second one
};
// The mode of list index `indice` chosen for row i.
EsitoModo ScegliModo(ContestoSecondaLinea& c, int i, int indice);

// The sensitivity slider at v: an edit (countdown 1) only when it differs from the
// value as last read.
void ScegliSensibilita(ContestoSecondaLinea& c, int v);

// The live gas time of row i: 2 decimals, at least 2 integer digits, for a cylinder on
// gas (state 3 or 4); "0.00" otherwise; both with the user's separator.
std::string TempoGas(const ContestoSecondaLinea& c, int i);

}  // namespace LogicaFrmInjSet
