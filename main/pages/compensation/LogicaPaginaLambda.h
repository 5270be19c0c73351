#pragma once
// The lambda page's frame without widgets: the combo lists from the table file, the
// caption entries, the grid geometry and the working-point cell of the cursor.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace LogicaPaginaLambda {

inline constexpr const char* MARCATORE = "[Frm_ConfLambda]";
// Caption entries after the marker (entry 13 is not used by the page).
enum : int32_t {
  VOCE_TIPO_SONDA = 1, VOCE_ABIL_EMULA = 2, VOCE_SONDA1 = 3, VOCE_SONDA2 = 4, VOCE_RITARDO = 5,
  VOCE_ANTE = 6, VOCE_POST = 7, VOCE_LIVELLO_ALTO = 8, VOCE_LIVELLO_BASSO = 9, VOCE_TAB_SOGLIE = 10,
  VOCE_ADAT_ATTIVA = 11, VOCE_TITOLO_GRIGLIA = 12, VOCE_FILTRO = 14, VOCE_LAMBDA_OUT1 = 15, VOCE_LAMBDA_OUT2 = 16,
};
// Absolute entries of the current language the combos use.
inline constexpr int32_t VOCE_NO = 19, VOCE_SI = 18, VOCE_TIPO_SONDA_1 = 51;
// The emulation switch refused while an automatic adaptivity runs.
inline constexpr int32_t VOCE_ADATTIVITA_IN_CORSO = 36;

// The two table-file lists: "|"-separated texts, as RiempiComboDaElenco takes them. Empty
// optional: the key is missing (the combo keeps what it holds). Errore: a key that was the
// file's last line (its value line missing); the lists found before it stand.
struct ElenchiTabelle {
  std::optional<std::string> Ritardi;
  std::optional<std::string> Filtri;  // already begins with the "no" entry
  bool Errore = false;
};
ElenchiTabelle LeggiElenchi(const std::vector<std::string>& righe, const std::string& voceNo);

// The cell under the working point: the column before the first rpm breakpoint above the
// engine speed (the last when none is), at least 0; the same for the rows and the MAP
// pressure. Cells that are not numbers never count as above.
struct Cella {
  int32_t Riga = 0;
  int32_t Colonna = 0;
};
Cella CellaCursore(const std::array<std::optional<double>, 12>& giri, const std::array<std::optional<double>, 4>& map,
                   double rpm, double pressione);

// The grids laid out from LblTabSoglie (twips). Sizes include the grids' 30-twip border.
struct Geometria {
  int32_t ColonnaAsse = 0, ColonnaDati = 0, Riga = 0;
  int32_t BarLeft = 0, BarTop = 0, BarWidth = 0, BarHeight = 0;
  int32_t RpmLeft = 0, RpmTop = 0, RpmWidth = 0, RpmHeight = 0;
  int32_t EmulLeft = 0, EmulTop = 0, EmulWidth = 0, EmulHeight = 0;
  int32_t TitoloLeft = 0, TitoloTop = 0, TitoloWidth = 0, TitoloHeight = 0;
};
Geometria DimensionaGriglie(int32_t W, int32_t H, int32_t L, int32_t T, int32_t colonne = 12);

}  // namespace LogicaPaginaLambda
