/*
 * Computes the injector rows' values, write lists, geometry and colours from the model and the
 * window size, without keeping any state. Elements run downwards as rows run upwards, hence the
 * subtractions. CalcolaRighe comes first in the layout, since AltezzaFinestra works on its result.
 */
#include "main/pages/injection/LogicaIniettori.h"

#include <algorithm>

#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"

namespace LogicaIniettori {

// The clamp also keeps loops over the count within the eight rows and the eight mask bits.
int32_t NumeroCilindri(const ModelloEcu& modello) {
  return std::clamp(modello.Valore(BLOCCO_CONFIGURAZIONE, 1), int32_t{0}, int32_t{RIGHE});
}

int32_t Correzione(const ModelloEcu& modello, int riga) {
  return modello.Valore(BLOCCO_CONFIGURAZIONE, ELEMENTO_CORREZIONE - riga);
}

// Linked rows take the edited row's new value, not their own offset plus or minus one. With offset
// 4 on row 2, Piu, 4 cylinders, byte 14 not 0 and boxes 0, 2 and 3 ticked, the list writes 5 to
// elements 22, 24 and 21.
ListaScrittura ListaCorrezione(const ModelloEcu& modello, int riga, Modifica modifica, uint8_t caselle) {
  const int32_t attuale = Correzione(modello, riga);
  const int32_t valore = modifica == Modifica::Meno ? attuale - 1 : modifica == Modifica::Piu ? attuale + 1 : 0;
  ListaScrittura lista{RecScrittura{valore, ELEMENTO_CORREZIONE - riga, 0}};
  if (modello.ByteConfig[14] != 0 && (caselle & (1u << riga))) {
    const int32_t n = NumeroCilindri(modello);
    for (int j = 0; j < n; ++j) {
      if (j != riga && (caselle & (1u << j))) lista.push_back(RecScrittura{valore, ELEMENTO_CORREZIONE - j, 0});
    }
  }
  return lista;
}

uint8_t ByteBanco(uint8_t byte14, int riga, bool spuntata) {
  const auto bit = static_cast<uint8_t>(1u << riga);
  return spuntata ? static_cast<uint8_t>(byte14 | bit) : static_cast<uint8_t>(byte14 & ~bit);
}

// Each column starts from the right edge of an earlier one, so the assignments must stay in this
// order. For w = 10000 the gap is 80, Iniettore spans 530 to 1480 and Benzina starts at 1560.
Colonne CalcolaColonne(double w) {
  Colonne c;
  const double g1 = Numeri::ArrotondaPari(w / 1000 * 8);
  c.Iniettore = {g1 + 450, w / 1000 * 95};
  c.Benzina = {c.Iniettore.Destra() + g1, w / 1000 * 145};
  c.Gas = {c.Benzina.Destra() + g1, w / 1000 * 145};
  c.Correzione = {c.Gas.Destra() + g1, w / 1000 * 515};
  // From here widths are shares of the Correzione column, not of the window.
  const double e = c.Correzione.Width;
  const double g2 = Numeri::ArrotondaPari(e / 1000 * 10);
  c.TimeCor = {c.Correzione.Left, e / 1000 * 190};
  c.Barra = {c.TimeCor.Destra() + g2, e / 1000 * 600};
  c.Meno = {c.Barra.Left, e / 1000 * 200};
  c.Piu = {c.Barra.Left + c.Meno.Width + 75, c.Meno.Width - 60};
  c.Predefinito = {c.Piu.Destra() + 75, e / 1000 * 120};
  c.Casella = {c.Predefinito.Destra() + 75, e / 1000 * 60};
  c.Lucchetto = {c.Casella.Destra() + 15, 480};
  return c;
}

// For h = 5000 rows are 500 high and 575 apart, the first at 725.
Righe CalcolaRighe(double h) {
  Righe r;
  r.Altezza = h / 1000 * 100;
  r.TopTitoli = h / 1000 * 30;
  double top = r.TopTitoli + r.Altezza + 75;
  for (int i = 0; i < RIGHE; ++i) {
    r.Top[static_cast<size_t>(i)] = top;
    top += r.Altezza + 75;
  }
  return r;
}

std::optional<double> AltezzaFinestra(const Righe& righe, int righeVisibili) {
  // Guards the index below, which would be -1 with no rows.
  if (righeVisibili <= 0) return std::nullopt;
  const int ultima = std::min(righeVisibili, RIGHE) - 1;
  return righe.Top[static_cast<size_t>(ultima)] + righe.Altezza + 300 + 750;
}

// The difference of tops spans as many row steps as the second bank has rows: three for 6 or 7
// cylinders, four for 8.
std::optional<Bandiera> PosizioneBandiera(int32_t cilindri, const std::array<double, RIGHE>& t) {
  switch (cilindri) {
    case 6: return Bandiera{t[3] - 60, t[5] - t[2] + 60};
    case 7: return Bandiera{t[4] - 60, t[6] - t[3] + 60};
    case 8: return Bandiera{t[4] - 60, t[7] - t[3] + 60};
    default: return std::nullopt;
  }
}

std::array<std::optional<uint32_t>, RIGHE> ColoriIniettori(const ModelloEcu& modello) {
  std::array<std::optional<uint32_t>, RIGHE> colori{};
  if (modello.Valore(BLOCCO_CONFIGURAZIONE, 1) == 5 && modello.Valore(BLOCCO_COLLAUDO, 6) == 6) {
    for (int i = 0; i < 6; ++i) colori[static_cast<size_t>(i)] = std::array<uint32_t, 3>{BLU, ROSSO, VERDE}[i % 3];
  } else {
    for (int i = 0; i < RIGHE; ++i)
      colori[static_cast<size_t>(i)] = std::array<uint32_t, 4>{BLU, ROSSO, VERDE, GIALLO}[i % 4];
  }
  return colori;
}

}  // namespace LogicaIniettori
