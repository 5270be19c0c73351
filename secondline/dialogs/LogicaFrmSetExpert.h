#pragma once
// The expert settings window's rules without widgets: the two access levels, the five
// combos filled and selected from the block-3 record, and each choice turned into the
// block-3 edit record with the write countdown at 1.
//
// The levels are a hidden menu, not access control: the window opens at the level of
// the main window's view and never puts a code into its box; a code typed there and
// confirmed with Enter switches the level.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"

namespace LogicaFrmSetExpert {

enum class Livello { Base, Completo };

// The level a confirmed code opens: the basic code first, then the full one, compared
// exactly; nothing for any other text.
std::optional<Livello> LivelloDelCodice(const TabelleConfigScale& t, std::string_view codice);

enum Combo : size_t { CMB_RPM_LOW, CMB_MAX_POWER, CMB_SENS_MAP, CMB_SENS_TEMP, CMB_ISTERESI, NUMERO_COMBO };

// One entry of a combo and what choosing it writes.
struct VoceCombo {
  std::string Testo;
  int32_t Valore = 0;
  bool Spento = false;       // the off choice (the first entry of the low-rpm and max-power combos)
  bool Memorizzata = false;  // a stored value no list entry holds, shown as its number
};

struct ContenutoCombo {
  std::vector<VoceCombo> Voci;
  int Selezione = -1;  // -1 none
};

struct ContenutoFrmSetExpert {
  std::array<ContenutoCombo, NUMERO_COMBO> Combo;
  // The threshold box: the stored difference, held to 100 .. 1500.
  std::string Soglia;
};

inline constexpr int32_t SOGLIA_MINIMA = 100;
inline constexpr int32_t SOGLIA_MASSIMA = 1500;
inline constexpr int32_t SOGLIA_PREDEFINITA = 300;
inline constexpr int32_t GIRI_MINIMI_SPENTI = 900;
inline constexpr int32_t SOGLIA_GIRI_SPENTI = 1200;

// The combos from the table file's lists and the block-3 record as last read;
// `testoSpento` is the off choice's text (dictionary entry 27).
ContenutoFrmSetExpert Riempi(const ContestoSecondaLinea& c, const std::string& testoSpento);

// The entries of the scaled lists that the ECU cannot hold (it keeps hundreds: 1050
// would reach it as 10), as "[list] entry" texts; empty when every entry is a
// multiple of 100 within a byte's range.
std::vector<std::string> VociNonValide(const TabelleConfigScale& t);

// A choice of `voce` in a combo into the edit record, the countdown at 1. For the
// low-rpm combo `soglia` is the threshold box: set to 300 when it does not hold a
// whole number from 100 to 1500.
void Scegli(ContestoSecondaLinea& c, Combo combo, const VoceCombo& voce, std::string& soglia);

}  // namespace LogicaFrmSetExpert
