/*
 * Builds the correction map in the caller's matrix and shows it in the grid as it takes shape.
 * InterpolaMappa drives the rest: pivots first, then the band's borders, which depend on which
 * rows received a pivot, then rounds of limiting and filling, rows before columns. One limiter and
 * one filler serve both directions through Linea, a view of a row or column. The helpers throw
 * Errore, and ConBox turns that into a message box and -1, which ends the command.
 */
#include "secondline/model/ModInterpola.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/ModZU315.h"

namespace ModInterpola {
namespace {

constexpr size_t BYTE_CAMPIONI = static_cast<size_t>(RIGHE) * COLONNE;
// The passes one call of a slope limiter may make; far more than any map needs.
constexpr int MASSIMI_PASSI_LIMITATORE = 10000;

// A run-time fault of a routine, by the numbers the tool's boxes show, and its
// description.
struct Errore {
  int Numero;
  MessaggiFileZU740::IdMessaggioFile Descrizione;
};
constexpr Errore OVERFLOW_{6, MessaggiFileZU740::IdMessaggioFile::ErroreOverflow};
constexpr Errore INDICE{9, MessaggiFileZU740::IdMessaggioFile::ErroreIndice};

// Sums and differences are made in 64 bits and brought back through here, so a result that does
// not fit is thrown as an error instead of wrapping.
int32_t Long(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) throw OVERFLOW_;
  return static_cast<int32_t>(v);
}

void ControllaIndice(int32_t i, int32_t n) {
  if (i < 0 || i >= n) throw INDICE;
}

// The buffer as exactly 240 bytes.
std::vector<uint8_t> Campioni(std::string_view testo) {
  std::vector<uint8_t> b;
  ModGlobFunct::CopiaTestoInVettoreByte(testo, b);
  b.resize(BYTE_CAMPIONI, 0);
  return b;
}

int32_t Segnato(uint8_t b) { return ModZU315::ConvertiByteInSegnato(b); }

// Runs a routine's body and lets no exception of that body out. The body works on the caller's
// matrix by reference, so changes made before a failure remain. Anything other than Errore is
// shown with number 0 and no description.
template <typename F>
int32_t ConBox(const DizionarioSecondaLinea& dizionario, const char* etichetta, F&& corpo) {
  try {
    return corpo();
  } catch (const Errore& e) {
    Messaggi::Mostra(
        std::string(etichetta) + std::to_string(e.Numero) + ": " + MessaggiFileZU740::Testo(dizionario, e.Descrizione),
        PulsantiMessaggio::Ok, IconaMessaggio::Critico);
  } catch (...) {
    Messaggi::Mostra(std::string(etichetta) + "0: ", PulsantiMessaggio::Ok, IconaMessaggio::Critico);
  }
  return -1;
}

// A line of the matrix: a row or a column, by the index along it.
struct Linea {
  MatriceMappa& M;
  bool Colonna;
  int32_t Indice;
  int32_t Lunghezza() const { return Colonna ? RIGHE : COLONNE; }
  int32_t& operator[](int32_t k) const { return Colonna ? M[k][Indice] : M[Indice][k]; }
};

// Each pass finds the steepest pair of consecutive filled cells and moves both ends by half the
// excess. With q = 5 and neighbours 0 and 20 the excess is 15, so they become 7 and 13; the slope
// is now 6, and a step of 1 gives 8 and 12, which is within the limit.
int32_t RegolaDelta(Linea l, int32_t q) {
  bool cambiato = false;
  // The whole line is scanned again on each pass, since moving a cell can steepen its other side.
  // The cap ends a line that cannot settle: with q = 0, neighbours 0 and 1 would swap values
  // forever.
  for (int passo = 0; passo < MASSIMI_PASSI_LIMITATORE; ++passo) {
    int32_t b = -1, d = -1, precedente = -1;
    float massima = 0;
    for (int32_t k = 0; k < l.Lunghezza(); ++k) {
      if (l[k] == CELLA_VUOTA) continue;
      if (precedente >= 0) {
        // The slope is per cell, so a difference of 20 across a gap of four cells counts as 5.
        const float pendenza = static_cast<float>(std::llabs(Long(static_cast<int64_t>(l[k]) - l[precedente]))) /
                               static_cast<float>(k - precedente);
        // The strict comparison keeps the leftmost of equally steep pairs.
        if (b < 0 || pendenza > massima) {
          massima = pendenza;
          b = precedente;
          d = k;
        }
      }
      precedente = k;
    }
    if (b < 0 || !(massima > static_cast<float>(q))) break;
    const int64_t differenza = Long(static_cast<int64_t>(l[d]) - l[b]);
    const int64_t s = differenza > 0 ? 1 : (differenza < 0 ? -1 : 0);
    const double eccesso = static_cast<double>(differenza - s * (d - b) * static_cast<int64_t>(q));
    auto e = static_cast<int64_t>(Numeri::Tronca(Numeri::ArrotondaDecimali(eccesso, 3) / 2));
    // Half of an excess of 1 truncates to 0; without this minimum step the pass would change
    // nothing and repeat until the cap.
    if (e == 0) e = s;
    l[d] = Long(l[d] - e);
    l[b] = Long(l[b] + e);
    cambiato = true;
  }
  return cambiato ? 1 : 0;
}

// Fills only between filled cells; those before the first or after the last one stay empty. From
// 10 at index 2 to 3 at index 5 the step is -2.333, so index 3 gets 8 and index 4 gets 6.
int32_t InterpolaPivot(Linea l, bool saltaEstremi) {
  int32_t b = -1;
  for (int32_t i = 0; i < l.Lunghezza(); ++i) {
    if (l[i] == CELLA_VUOTA) continue;
    // True when the two end cells are the only filled ones met so far; with saltaEstremi set, such
    // a row is left for the column pass to fill.
    const bool estremi = saltaEstremi && b == 0 && i == l.Lunghezza() - 1;
    if (b >= 0 && i > b + 1 && !estremi) {
      const float x = static_cast<float>(Long(static_cast<int64_t>(l[i]) - l[b])) / static_cast<float>(i - b);
      for (int32_t j = b + 1; j < i; ++j) {
        const float passo = x * static_cast<float>(j - b);
        if (!std::isfinite(passo)) throw OVERFLOW_;
        l[j] = Long(static_cast<int64_t>(l[b]) + static_cast<int64_t>(Numeri::Tronca(passo)));
      }
    }
    b = i;
  }
  return 0;
}

}  // namespace

int32_t DeterminaPivot(const DizionarioSecondaLinea& dizionario, std::string_view benzina, std::string_view gas,
                       std::string_view corretti, MatriceMappa& m, int32_t primaRiga, int32_t ultimaRiga,
                       int32_t differenzaMinima, int32_t differenzaTarget) {
  return ConBox(dizionario, "*** DeterminaPivot_Err #", [&] {
    const auto b = Campioni(benzina), g = Campioni(gas), c = Campioni(corretti);
    // Cells left from an earlier command would otherwise count as pivots.
    for (auto& riga : m) riga.fill(CELLA_VUOTA);
    for (int32_t r = 0; r < RIGHE; ++r) {
      for (int32_t k = 0; k < COLONNE; ++k) {
        const size_t j = static_cast<size_t>(r * COLONNE + k);
        if (b[j] == 0 || g[j] == 0 || r < primaRiga || r > ultimaRiga) continue;
        const int64_t d = static_cast<int64_t>(g[j]) - b[j];
        const int64_t e = Long(d - differenzaTarget);
        const int64_t segno = d > 0 ? 1 : (d < 0 ? -1 : 0);
        // With target 0 and a minimum difference of 5, petrol 100, gas 112 and corrected sample 3
        // give d = e = 12 and a pivot of 3 + 12 - 5 = 10. A difference of exactly 5 leaves the
        // corrected sample as it is.
        if (std::llabs(e) > differenzaMinima) {
          m[r][k] = Long(Segnato(c[j]) + e - segno * differenzaMinima);
        } else {
          m[r][k] = Segnato(c[j]);
        }
      }
    }
    return 0;
  });
}

void PreparaBordiMatrice(MatriceMappa& m, int32_t primaRiga, int32_t ultimaRiga, std::string_view corretti) {
  const auto c = Campioni(corretti);
  for (int32_t r = std::max(primaRiga, 0); r <= std::min(ultimaRiga, RIGHE - 1); ++r) {
    // Taken before anything is written to the row, so samples copied in below are not mistaken for
    // pivots. Inner rows without a pivot stay empty here and are filled down the columns.
    const bool pieno = std::any_of(m[r].begin(), m[r].end(), [](int32_t v) { return v != CELLA_VUOTA; });
    const size_t base = static_cast<size_t>(r * COLONNE);
    if ((r == primaRiga || r == ultimaRiga) && !pieno) {
      for (int32_t k = 0; k < COLONNE; ++k) m[r][k] = Segnato(c[base + k]);
    }
    if (pieno) {
      // The filler does not go beyond the outermost filled cells, so both ends need a value for
      // the row to be filled across its full width.
      if (m[r][0] == CELLA_VUOTA) m[r][0] = Segnato(c[base]);
      if (m[r][COLONNE - 1] == CELLA_VUOTA) m[r][COLONNE - 1] = Segnato(c[base + COLONNE - 1]);
    }
  }
}

int32_t RegolaDeltaRiga(const DizionarioSecondaLinea& dizionario, MatriceMappa& m, int32_t riga, int32_t deltaMassimo) {
  return ConBox(dizionario, "*** RegolaDeltaRiga_Err #", [&] {
    ControllaIndice(riga, RIGHE);
    return RegolaDelta({m, false, riga}, deltaMassimo);
  });
}

int32_t RegolaDeltaColonna(const DizionarioSecondaLinea& dizionario, MatriceMappa& m, int32_t colonna,
                           int32_t deltaMassimo) {
  return ConBox(dizionario, "*** RegolaDeltaColonna #", [&] {
    ControllaIndice(colonna, COLONNE);
    return RegolaDelta({m, true, colonna}, deltaMassimo);
  });
}

int32_t InterpolaPivotRiga(const DizionarioSecondaLinea& dizionario, MatriceMappa& m, int32_t riga) {
  return ConBox(dizionario, "*** InterpolaPivotRiga #", [&] {
    ControllaIndice(riga, RIGHE);
    return InterpolaPivot({m, false, riga}, true);
  });
}

int32_t InterpolaPivotColonna(const DizionarioSecondaLinea& dizionario, MatriceMappa& m, int32_t colonna) {
  return ConBox(dizionario, "*** InterpolaPivotColonna #", [&] {
    ControllaIndice(colonna, COLONNE);
    // Columns pass false: even when only the top and bottom cells are filled, the line between
    // them is drawn.
    return InterpolaPivot({m, true, colonna}, false);
  });
}

void MostraMatriceInGriglia(const MatriceMappa& m, GrigliaCampioni& griglia, bool vuoteInBianco,
                            std::string_view corretti) {
  const auto c = Campioni(corretti);
  for (int32_t r = 0; r < RIGHE; ++r) {
    for (int32_t k = 0; k < COLONNE; ++k) {
      std::string testo;
      if (m[r][k] != CELLA_VUOTA) {
        testo = std::to_string(m[r][k]);
      } else if (!vuoteInBianco) {
        testo = std::to_string(Segnato(c[static_cast<size_t>(r * COLONNE + k)]));
      }
      griglia.ImpostaTesto(r + 1, k + 1, testo);
    }
  }
}

int32_t InterpolaMappa(const DizionarioSecondaLinea& dizionario, std::string_view benzina, std::string_view gas,
                       std::string_view corretti, MatriceMappa& m, GrigliaCampioni& griglia, int32_t primaRiga,
                       int32_t ultimaRiga, int32_t differenzaMinima, int32_t differenzaTarget, int32_t deltaMassimo) {
  // The grid only ever shows values the corrected samples can hold.
  const auto Limitata = [](MatriceMappa x) {
    for (auto& riga : x) {
      for (int32_t& v : riga) {
        if (v != CELLA_VUOTA) v = std::clamp(v, VALORE_MINIMO, VALORE_MASSIMO);
      }
    }
    return x;
  };
  const auto Mostra = [&](bool vuoteInBianco) { MostraMatriceInGriglia(Limitata(m), griglia, vuoteInBianco, corretti); };
  // A routine that failed ends the command: the matrix keeps what was done, the grid
  // what it showed last.
  const auto Fine = [&](int32_t esito) {
    if (esito < 0) return esito;
    m = Limitata(m);
    Mostra(false);
    return esito;
  };

  if (DeterminaPivot(dizionario, benzina, gas, corretti, m, primaRiga, ultimaRiga, differenzaMinima, differenzaTarget) <
      0)
    return Fine(-1);
  PreparaBordiMatrice(m, primaRiga, ultimaRiga, corretti);
  // Cells filled in one round take part in the limiting of the next. Only changes made by the
  // limiters ask for another round; filling alone does not.
  for (int giro = 0; giro < MASSIME_RIPETIZIONI; ++giro) {
    bool cambiato = false;
    for (int32_t r = 0; r < RIGHE; ++r) {
      const int32_t esito = RegolaDeltaRiga(dizionario, m, r, deltaMassimo);
      if (esito < 0) return Fine(-1);
      if (esito == 1) {
        cambiato = true;
        Mostra(true);
      }
    }
    // All rows are filled before any column is limited, so the columns work on the completed rows.
    for (int32_t r = 0; r < RIGHE; ++r) {
      if (InterpolaPivotRiga(dizionario, m, r) < 0) return Fine(-1);
    }
    Mostra(true);
    for (int32_t k = 0; k < COLONNE; ++k) {
      const int32_t esito = RegolaDeltaColonna(dizionario, m, k, deltaMassimo);
      if (esito < 0) return Fine(-1);
      if (esito == 1) {
        cambiato = true;
        Mostra(true);
      }
    }
    for (int32_t k = 0; k < COLONNE; ++k) {
      if (InterpolaPivotColonna(dizionario, m, k) < 0) return Fine(-1);
    }
    Mostra(true);
    if (!cambiato) break;
  }
  return Fine(0);
}

}  // namespace ModInterpola
