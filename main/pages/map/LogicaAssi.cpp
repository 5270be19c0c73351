/*
 * Converts the breakpoints of two axes between bytes, grid texts and list positions, and checks
 * and spaces the texts. A byte counts steps: 64 rpm each for COLONNA_GIRI, 0.128 ms each for
 * COLONNA_TEMPI. InizializzaDati writes the bytes out as texts and LeggiAssiDaGriglia reads them
 * back; in between, the texts are the working copy that AdattaScala and TastoCella change. The
 * functions keep no state of their own, so the caller's grid and axes carry everything from one
 * call to the next.
 */
#include "main/pages/map/LogicaAssi.h"

#include <algorithm>
#include <cmath>

#include "common/Numeri.h"

namespace ModAssi {

namespace {

double Arrotonda(double v) { return Numeri::ArrotondaPari(v); }

std::string Riga(int riga, int colonna, const GrigliaAssi& g) { return g[riga][colonna]; }

}  // namespace

std::vector<std::string> ElencoRpm() {
  std::vector<std::string> elenco;
  for (int giri = 500; giri <= 7500; giri += 250) elenco.push_back(std::to_string(giri));
  return elenco;
}

std::vector<std::string> ElencoTinj(std::string_view separatore) {
  std::vector<std::string> elenco;
  for (int mezzi = 1; mezzi <= 45; ++mezzi) elenco.push_back(Numeri::TestoBreve(mezzi * 0.5, separatore));
  return elenco;
}

double Valore(std::string_view testo, std::string_view separatore) {
  return Numeri::LeggiNumero(testo, separatore).value_or(0.0);
}

std::string TestoTempo(double ms, std::string_view separatore) {
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(ms, 3), separatore);
}

std::string TestoGiri(double rpm) { return Numeri::TestoBreve(Arrotonda(rpm), "."); }

std::string TestoColonna(double valore, int colonna, std::string_view separatore) {
  return colonna == COLONNA_TEMPI ? TestoTempo(valore, separatore) : TestoGiri(valore);
}

float ControllaNumero(double valore, int colonna) {
  const bool tempo = colonna == COLONNA_TEMPI;
  const double m = tempo ? 1000.0 : 1.0;
  const double passo = tempo ? 128.0 : 64.0;
  const double massimo = tempo ? 22784.0 : 8000.0;
  const double v = Numeri::Singolo(valore);
  double n = Arrotonda(v * m);
  n = Arrotonda(n / passo) * passo;
  // Both limits are whole steps (178 x 128 and 125 x 64), so clamping after the rounding still
  // leaves a valid breakpoint: 25 ms gives 195 steps, 24960, and is held to 22784.
  n = std::clamp(n, 0.0, massimo);
  return static_cast<float>(n / m);
}

float ControllaValore(std::string& testo, int colonna, std::string_view separatore) {
  if (testo.empty()) testo = "0";
  return ControllaNumero(Valore(testo, separatore), colonna);
}

namespace {

// Relies on elenco rising, since the first entry more than one step above a ends the search. An
// entry exactly one step above is passed over at first, then returned as i - 1 when the next entry
// is reached. With rpm entries 500, 750 and 1000 rounded to 512, 768 and 1024, byte 9 (576) gives
// position 0, byte 11 (704) gives position 1 and byte 6 (384) gives -1.
template <class Voce>
int Trova(int64_t a, int64_t passo, const std::vector<std::string>& elenco, Voce voce) {
  for (size_t i = 0; i < elenco.size(); ++i) {
    const int64_t e = voce(elenco[i]);
    if (e == a) return static_cast<int>(i);
    if (e > a + passo) return static_cast<int>(i) - 1;
  }
  return -1;
}

}  // namespace

int TrovaValoreRpm(uint8_t giri, const std::vector<std::string>& elenco) {
  return Trova(int64_t{giri} * 64, 64, elenco, [](const std::string& v) {
    // Entries are put on the 64 rpm step before comparing, as TestoSceltaRpm does, so a chosen
    // entry is found again by exact match.
    return static_cast<int64_t>(64 * Arrotonda(Valore(v, ".") / 64.0));
  });
}

int TrovaValoreTnj(uint8_t tempo, const std::vector<std::string>& elenco, std::string_view separatore) {
  return Trova(int64_t{tempo} * 128, 128, elenco, [&](const std::string& v) {
    return static_cast<int64_t>(128 * Arrotonda(Valore(v, separatore) * 1000.0 / 128.0));
  });
}

int TrovaValore(double valore, const std::vector<std::string>& elenco, std::string_view separatore) {
  for (size_t i = 0; i < elenco.size(); ++i) {
    const std::optional<double> v = Numeri::LeggiNumero(elenco[i], separatore);
    if (v && *v == valore) return static_cast<int>(i);
  }
  return -1;
}

bool InizializzaDati(const AsseGiri& giri, const AsseTempi& tempi, GrigliaAssi& griglia, std::string_view separatore) {
  for (int i = 0; i < COLONNE_MAPPA; ++i) griglia[i + 1][COLONNA_TEMPI] = TestoTempo(tempi[i] * 128.0 / 1000.0, separatore);
  griglia[RIGHE_GRIGLIA_ASSI - 1][COLONNA_TEMPI].clear();  // the spare cell
  for (int i = 0; i < RIGHE_MAPPA; ++i) griglia[i + 1][COLONNA_GIRI] = TestoGiri(giri[i] * 64.0);
  return giri[RIGHE_MAPPA - 1] == GIRI_MARCATORE;
}

void LeggiAssiDaGriglia(const GrigliaAssi& griglia, AsseGiri& giri, AsseTempi& tempi, std::string_view separatore) {
  giri[0] = 0;
  tempi[0] = 0;
  for (int i = 1; i < RIGHE_MAPPA; ++i)
    giri[i] = Numeri::BytePari(Valore(griglia[i + 1][COLONNA_GIRI], separatore) / 64.0);
  for (int i = 1; i < COLONNE_MAPPA; ++i)
    tempi[i] = Numeri::BytePari(Valore(griglia[i + 1][COLONNA_TEMPI], separatore) * 1000.0 / 128.0);
}

// The key breakpoints are taken from the axes, but the final read takes every index above 0 from
// the grid, so the key rows of griglia must already agree with giri and tempi on entry.
void SpianaAssi(GrigliaAssi& griglia, AsseGiri& giri, AsseTempi& tempi, std::string_view separatore) {
  // Halves go to the even number: between bytes 10 and 15 the half distance 2.5 becomes 2, giving
  // 12.
  auto meta = [](int lo, int hi) { return lo + static_cast<int>(Arrotonda((hi - lo) / 2.0)); };
  griglia[1][COLONNA_GIRI] = "0";
  for (int k = 1; k <= 9; ++k) {
    const int lo = giri[PuntatoriRpm[k]], hi = giri[PuntatoriRpm[k + 1]];
    // Row 2k + 2 holds index 2k + 1, midway between the key indexes 2k and 2k + 2; k starts at 1
    // because key indexes 1 and 2 are adjacent.
    griglia[2 * k + 2][COLONNA_GIRI] = TestoGiri(meta(lo, hi) * 64.0);
  }
  const int lo = giri[20], hi = giri[23];
  // Bytes 94 and 117 are 23 apart, so s is 8 and the two rows get 102 and 110, written as 6528 and
  // 7040.
  const int s = static_cast<int>(Arrotonda((hi - lo) / 3.0));
  griglia[22][COLONNA_GIRI] = TestoGiri((lo + s) * 64.0);
  griglia[23][COLONNA_GIRI] = TestoGiri((lo + 2 * s) * 64.0);
  griglia[1][COLONNA_TEMPI] = "0";
  for (int k = 1; k <= 10; ++k) {
    const int l = tempi[PuntatoriTinj[k]], h = tempi[PuntatoriTinj[k + 1]];
    griglia[2 * k + 2][COLONNA_TEMPI] = TestoTempo(meta(l, h) * 128.0 / 1000.0, separatore);
  }
  LeggiAssiDaGriglia(griglia, giri, tempi, separatore);
}

std::string ControllaPassiAssi(const GrigliaAssi& griglia, std::string_view separatore) {
  std::string righe;
  auto v = [&](int r, int c) { return Valore(griglia[r][c], separatore); };
  auto riga = [&](int r, int c) {
    righe += griglia[0][c] + ": " + Riga(r - 1, c, griglia) + "/" + Riga(r, c, griglia) + "\r\n";
  };
  for (int r = 2; r <= 24; ++r)
    if (v(r, COLONNA_GIRI) - v(r - 1, COLONNA_GIRI) < 64) riga(r, COLONNA_GIRI);
  // Rounding to whole thousandths keeps a true one-step rise from failing because its decimal
  // texts have no exact binary form.
  for (int r = 2; r <= 23; ++r)
    if (Arrotonda((v(r, COLONNA_TEMPI) - v(r - 1, COLONNA_TEMPI)) * 1000.0) < 128) riga(r, COLONNA_TEMPI);
  return righe;
}

void AdattaScala(GrigliaAssi& griglia, int ultimaRiga, int colonna, std::string_view separatore) {
  if (ultimaRiga < 3 || ultimaRiga >= RIGHE_GRIGLIA_ASSI) return;
  const double primo = Valore(griglia[1][colonna], separatore);
  const double ultimo = Valore(griglia[ultimaRiga][colonna], separatore);
  // Each row is computed from primo, not from the rounded row above, so rounding errors do not add
  // up: from 0 in row 1 to 4000 in row 5, row 2 is 1000 and is written as 1024.
  const double d = (ultimo - primo) / (ultimaRiga - 1);
  for (int i = 2; i <= ultimaRiga - 1; ++i)
    griglia[i][colonna] = TestoColonna(ControllaNumero(primo + (i - 1) * d, colonna), colonna, separatore);
}

bool SceltaAccettata(const std::array<int, NUMERO_COMBO_ASSI>& posizioni, int k) {
  if (k < 0 || k >= NUMERO_COMBO_ASSI || posizioni[k] < 0) return false;
  if (k > 0 && !(posizioni[k - 1] < posizioni[k])) return false;
  // A blank on the left (-1) lets any selection pass, while a blank on the right refuses them all,
  // since no position is below -1.
  if (k < NUMERO_COMBO_ASSI - 1 && !(posizioni[k] < posizioni[k + 1])) return false;
  return true;
}

std::string TestoSceltaRpm(std::string_view voce, std::string_view separatore) {
  return TestoGiri(64.0 * Arrotonda(Valore(voce, separatore) / 64.0));
}

std::string TestoSceltaTinj(std::string_view voce, std::string_view separatore) {
  const double b = Arrotonda(Valore(voce, separatore) * 1000.0 / 128.0);
  return TestoTempo(b * 128.0 / 1000.0, separatore);
}

std::optional<std::vector<int>> LeggiListaPreset(const std::vector<std::string>& righe, std::string_view chiave) {
  std::optional<std::vector<int>> lista;
  for (size_t i = 0; i + 1 < righe.size(); ++i) {
    if (righe[i] != chiave) continue;
    std::vector<int> valori;
    bool valida = true;
    std::string_view resto = righe[i + 1];
    while (true) {
      const size_t barra = resto.find('|');
      const std::string_view parte = resto.substr(0, barra);
      const std::optional<double> v = Numeri::LeggiNumero(parte, ".");
      if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e6) {
        valida = false;
        break;
      }
      valori.push_back(static_cast<int>(*v));
      if (barra == std::string_view::npos) break;
      resto = resto.substr(barra + 1);
    }
    // Assigned on every match, so a later bad list also discards an earlier good one.
    lista = valida ? std::optional<std::vector<int>>(valori) : std::nullopt;
  }
  return lista;
}

bool PresetValido(const std::vector<int>& lista, size_t voci) {
  // Positions past the first 12 are ignored, and their order is not checked here.
  if (lista.size() < NUMERO_COMBO_ASSI) return false;
  for (size_t k = 0; k < NUMERO_COMBO_ASSI; ++k)
    if (lista[k] < 0 || static_cast<size_t>(lista[k]) >= voci) return false;
  return true;
}

bool TastoCella(std::string& testo, int carattere, int colonna, std::string_view separatore) {
  if (carattere >= '0' && carattere <= '9') {
    testo += static_cast<char>(carattere);
    return true;
  }
  if (carattere == ',' || carattere == '.') {
    if (colonna != COLONNA_TEMPI || testo.find(separatore) != std::string::npos) return false;
    testo += separatore;
    return true;
  }
  if (carattere == 8) {
    // The cell is never left empty: "12" becomes "1" and "7" becomes "0".
    if (testo.size() < 2)
      testo = "0";
    else
      testo.pop_back();
    return true;
  }
  return false;
}

}  // namespace ModAssi
