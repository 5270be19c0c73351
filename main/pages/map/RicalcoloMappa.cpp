/*
 * Carries the gas map from its old breakpoints to new ones and dumps the result as text.
 * RicalcolaMappa runs the same pass twice, columns first and then rows, giving it lambdas that
 * read the current map and write a separate one. Each pass first moves the lines whose breakpoint
 * survived, then computes the others with InterpolaValore, so interpolation reads old lines that
 * no copy has overwritten.
 */
#include "main/pages/map/RicalcoloMappa.h"

#include <algorithm>
#include <cstdio>

#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"

namespace ModAssiMappa {

uint8_t InterpolaValore(uint8_t x0, uint8_t x1, uint8_t x, uint8_t y0, uint8_t y1) {
  if (x0 == x1) return y0;
  const double s = Numeri::Singolo((static_cast<double>(y1) - y0) / (static_cast<double>(x1) - x0));
  // Signed, because x lies below x0 when the line is extended under the first breakpoint.
  const int32_t dx = static_cast<int32_t>(x) - static_cast<int32_t>(x0);
  // From (10, 100) and (20, 109), x = 15 gives slope 0.9 and v = 104.5, which rounds to the even
  // 104.
  const double v = Numeri::Singolo(y0 + dx * s);
  return static_cast<uint8_t>(std::clamp(Numeri::ArrotondaPari(v), 0.0, 255.0));
}

namespace {

// One pass along one axis. N breakpoints; Cella(m, i, k) is the cell of line i
// (column or row of the pass) and position k across it; L the cells across.
template <size_t N, class Leggi, class Scrivi>
int32_t Passo(const std::array<uint8_t, N>& vecchio, std::array<uint8_t, N> daCollocare, int32_t across,
              Leggi leggi, Scrivi scrivi) {
  // Exact matches: a kept breakpoint moves its line unchanged. A 0 of the work copy
  // means "placed", except for old index 0, whose breakpoint is 0 itself.
  for (size_t i = 0; i < N; ++i) {
    for (size_t j = 0; j < N; ++j) {
      if (daCollocare[j] == vecchio[i] && (daCollocare[j] != 0 || i == 0)) {
        for (int32_t k = 0; k < across; ++k) scrivi(j, k, leggi(i, k));
        daCollocare[j] = 0;
        // One old line fills one new position: with 20 twice on the new axis and once on the old,
        // the second 20 stays unplaced.
        break;
      }
    }
  }
  for (size_t i = 0; i < N; ++i) {
    const uint8_t x = daCollocare[i];
    if (x == 0) continue;
    size_t a = 0;
    bool trovato = true;
    if (x < vecchio[0]) {
      a = 0;
    } else if (x > vecchio[N - 1]) {
      // Above the old axis the last two breakpoints give the slope, as the first two do below it.
      a = N - 2;
    } else {
      // Both comparisons below are strict, so a breakpoint equal to an old one finds no interval.
      trovato = false;
      for (size_t j = 0; j + 1 < N; ++j)
        if (vecchio[j] < x && x < vecchio[j + 1]) {
          a = j;
          trovato = true;
          break;
        }
    }
    if (!trovato) continue;
    for (int32_t k = 0; k < across; ++k)
      scrivi(i, k, InterpolaValore(vecchio[a], vecchio[a + 1], x, leggi(a, k), leggi(a + 1, k)));
    daCollocare[i] = 0;
  }
  int32_t nonCollocati = 0;
  for (uint8_t v : daCollocare)
    if (v != 0) {
      ++nonCollocati;
      Messaggi::Mostra(TESTO_ERRORE_COLLOCAMENTO, PulsantiMessaggio::Ok);
    }
  return nonCollocati;
}

}  // namespace

EsitoRicalcolo RicalcolaMappa(const AsseTempi& tempiPrecedenti, const AsseGiri& giriPrecedenti,
                              const AsseTempi& tempiNuovi, const AsseGiri& giriNuovi, MatriceMappa& mappa) {
  // mappa[column][row]
  MatriceMappa nuova{};
  EsitoRicalcolo esito;
  esito.ColonneNonCollocate = Passo(
      tempiPrecedenti, tempiNuovi, RIGHE_MAPPA, [&](size_t c, int32_t r) { return mappa[c][r]; },
      [&](size_t c, int32_t r, uint8_t v) { nuova[c][r] = v; });
  // The row pass must read the moved columns; nuova isn't cleared, so an unplaced row keeps them.
  mappa = nuova;
  esito.RigheNonCollocate = Passo(
      giriPrecedenti, giriNuovi, COLONNE_MAPPA, [&](size_t r, int32_t c) { return mappa[c][r]; },
      [&](size_t r, int32_t c, uint8_t v) { nuova[c][r] = v; });
  mappa = nuova;
  return esito;
}

std::string TestoFileDebug(const AsseTempi& tempi, const AsseGiri& giri, const MatriceMappa& mappa) {
  auto campo = [](uint8_t v) {
    char b[8];
    // Pads 7 to two spaces and the digit; a byte never needs more than three characters.
    std::snprintf(b, sizeof b, "%3u", static_cast<unsigned>(v));
    return std::string(b);
  };
  std::string testo;
  for (uint8_t r : giri) testo += "\t" + campo(r);
  testo += "\r\n";
  for (int32_t t = 0; t < COLONNE_MAPPA; ++t) {
    testo += campo(tempi[t]);
    for (int32_t r = 0; r < RIGHE_MAPPA; ++r) testo += "\t" + campo(mappa[t][r]);
    testo += "\r\n";
  }
  return testo;
}

bool CreaFileDebug(const AsseTempi& tempi, const AsseGiri& giri, const MatriceMappa& mappa, std::string_view percorso) {
  return Piattaforma::ScriviFileAtomico(percorso, TestoFileDebug(tempi, giri, mappa));
}

}  // namespace ModAssiMappa
