#pragma once
// What the per-injector offsets popup shows and writes, without widgets: the offset
// write list with the bank links, the bank byte, the row layout by the window's
// width, the second-bank flag's place and the injector-number colours.
//
// Row i (0..7) is injector i + 1: offset in block 3 element 24 - i, injector state
// in element 16 - i, petrol time in block 1 element 15 - i, gas time in element 7 - i,
// bank link in bit i of ByteConfig byte 14.

#include <array>
#include <cstdint>
#include <optional>

#include "common/ElementiBlocchi/Configurazione.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"

namespace LogicaIniettori {

inline constexpr int RIGHE = 8;
inline constexpr int32_t ELEMENTO_CORREZIONE = ElementiBlocchi::Configurazione::CORREZIONE_INIETTORE;  // 24 - row
inline constexpr int32_t ELEMENTO_STATO = ElementiBlocchi::Configurazione::STATO_INIETTORE;  // 16 - row
inline constexpr int32_t CORREZIONE_MIN = -30;      // the scroll bar's range
inline constexpr int32_t CORREZIONE_MAX = 30;

// Cylinder count of block 3 (element 1), held to 0..8.
int32_t NumeroCilindri(const ModelloEcu& modello);

// The offset of row i as the block table holds it.
int32_t Correzione(const ModelloEcu& modello, int riga);

enum class Modifica { Meno, Piu, Predefinito };

// The block-3 list of an offset edit on row `riga`: {value, 24 - riga, 0} with
// value = offset - 1, offset + 1 or 0 (no bound). When byte 14 is not 0 and the
// row's box is ticked, every other ticked row below the cylinder count takes the
// same value, in ascending order. caselle: bit j = ChkBank(j) ticked.
ListaScrittura ListaCorrezione(const ModelloEcu& modello, int riga, Modifica modifica, uint8_t caselle);

// Byte 14 with bit `riga` set when spuntata, cleared otherwise.
uint8_t ByteBanco(uint8_t byte14, int riga, bool spuntata);

// The columns of the rows for a window W twips wide (places in twips, unrounded).
struct Colonna {
  double Left = 0;
  double Width = 0;
  double Destra() const { return Left + Width; }
};
struct Colonne {
  Colonna Iniettore, Benzina, Gas, Correzione;  // the four headings
  Colonna TimeCor, Barra, Meno, Piu, Predefinito, Casella, Lucchetto;
};
Colonne CalcolaColonne(double larghezza);

// Rows: the headings' top and height, then row i's top, for a window H twips high.
struct Righe {
  double TopTitoli = 0;
  double Altezza = 0;  // headings and rows alike
  std::array<double, RIGHE> Top{};
};
Righe CalcolaRighe(double altezza);

// The window's height after the layout: bottom of the last visible row + 1050; none
// (the height stays) when no row is visible.
std::optional<double> AltezzaFinestra(const Righe& righe, int righeVisibili);

// Where ImgFlag stands beside the second bank (6, 7 or 8 cylinders), from the tops of
// the LblInj rows; none for any other count (the flag is hidden).
struct Bandiera {
  double Top = 0;
  double Height = 0;
};
std::optional<Bandiera> PosizioneBandiera(int32_t cilindri, const std::array<double, RIGHE>& top);

// The background of each injector number (RGB as the toolkit's &HBBGGRR values):
// with 5 cylinders and block 5 element 6 = 6, rows 0..5 take blue, red, green three
// by three and rows 6 and 7 keep what they had (nullopt); otherwise the four colours
// blue, red, green, yellow twice.
std::array<std::optional<uint32_t>, RIGHE> ColoriIniettori(const ModelloEcu& modello);

inline constexpr uint32_t BLU = 0xFF0000;
inline constexpr uint32_t ROSSO = 0x0000FF;
inline constexpr uint32_t VERDE = 0x00FF00;
inline constexpr uint32_t GIALLO = 0x00FFFF;

}  // namespace LogicaIniettori
