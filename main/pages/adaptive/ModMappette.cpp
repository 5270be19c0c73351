/*
 * Adapts a gas correction map to the deviation between petrol and gas samples, and supports
 * editing it in a grid. AdattaMappa drives the calculation: sampled cells become pivots, borders
 * are completed from the current map, then slopes are limited and gaps interpolated along rows and
 * columns until a pass needs no slope correction. CELLA_VUOTA marks a matrix cell with no value
 * yet. Matrix indices start at 0, while grid cells start at 1 because row 0 and column 0 are
 * headings. CopiaMappaInStringa turns the grid back into bytes, and the remaining functions handle
 * lock flags, selections and manual changes.
 */
#include "main/pages/adaptive/ModMappette.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <functional>
#include <stdexcept>

#include "common/Numeri.h"

namespace ModMappette {

namespace {

// A cell text as a whole number: blanks around it allowed, nothing else.
std::optional<int32_t> Intero(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  int32_t v = 0;
  const auto [fine, err] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Trailing characters and values beyond 32 bits are both refused: "12a" and "3000000000" give no
  // number.
  if (err != std::errc{} || fine != t.data() + t.size()) return std::nullopt;
  return v;
}

int32_t Limita(int32_t v, int32_t minimo, int32_t massimo) { return std::clamp(v, minimo, massimo); }

// One row or one column of the matrix, as a line of cells 0..n-1.
struct Linea {
  // Holds a reference, so a Linea passed by value still writes into the caller's matrix. The at()
  // calls throw on a bad row or column, which Protetto reports as fault 9.
  MatriceAdattativa& m;
  bool riga;
  int32_t indice;
  int n() const { return riga ? COLONNE : RIGHE; }
  int32_t& operator[](int k) const {
    return riga ? m.at(static_cast<size_t>(indice)).at(static_cast<size_t>(k))
                : m.at(static_cast<size_t>(k)).at(static_cast<size_t>(indice));
  }
};

int32_t Riporta(Guasto* guasto, const char* etichetta, int numero, const std::string& descrizione) {
  // The report is optional: with a null guasto the caller still gets -1.
  if (guasto) guasto->Testo = std::string(etichetta) + std::to_string(numero) + ": " + descrizione;
  return -1;
}

// Runs a step; a fault becomes the step's report and -1.
int32_t Protetto(Guasto* guasto, const char* etichetta, const std::function<int32_t()>& passo) {
  // out_of_range derives from std::exception, so its handler has to come first or fault 9 would
  // never be reported.
  try {
    return passo();
  } catch (const std::out_of_range& e) {
    return Riporta(guasto, etichetta, 9, e.what());  // subscript out of range
  } catch (const std::exception& e) {
    return Riporta(guasto, etichetta, 5, e.what());
  } catch (...) {
    return Riporta(guasto, etichetta, 5, "?");
  }
}

// Not an out_of_range, so Protetto reports it as fault 5, and AdattaMappa ends with Guasto rather
// than LimitePassate.
struct LimiteRegolazioni : std::exception {
  const char* what() const noexcept override { return "adjustment limit reached"; }
};

// Flattens a line until no two consecutive filled cells differ by more than deltaMax per step.
// Each round takes the steepest pair and moves both ends towards each other by half the excess.
// With deltaMax 5, a 0 and a 30 two cells apart have slope 15 and excess 30 - 2 * 5 = 20, so they
// become 10 and 20. Returns 1 if any cell moved, else 0.
int32_t RegolaDelta(Linea l, int32_t deltaMax) {
  bool cambiato = false;
  for (int giro = 0;; ++giro) {
    // Easing one pair can steepen the pairs next to it, so the number of rounds is capped.
    if (giro >= REGOLAZIONI_MAX) throw LimiteRegolazioni{};
    // Starts below any real slope: the first pair is always taken, and a line with fewer than two
    // filled cells stops at once for a deltaMax of 0 or more.
    float pendenzaMax = -1.0f;
    int b = -1, d = -1;
    int precedente = -1;
    for (int k = 0; k < l.n(); ++k) {
      // Empty cells are skipped, and the slope is divided by the distance between the filled ones.
      if (l[k] == CELLA_VUOTA) continue;
      if (precedente >= 0) {
        const float pendenza =
            static_cast<float>(std::abs(l[k] - l[precedente])) / static_cast<float>(k - precedente);
        if (pendenza > pendenzaMax) {
          pendenzaMax = pendenza;
          b = precedente;
          d = k;
        }
      }
      precedente = k;
    }
    if (!(pendenzaMax > static_cast<float>(deltaMax))) break;
    const int32_t differenza = l[d] - l[b];
    const int32_t s = differenza > 0 ? 1 : (differenza < 0 ? -1 : 0);
    const int64_t eccesso = int64_t{differenza} - int64_t{s} * (d - b) * deltaMax;
    float e = static_cast<float>(Numeri::ArrotondaDecimali(static_cast<double>(eccesso), 3));
    e = e / 2.0f;
    int32_t E = static_cast<int32_t>(std::trunc(e));
    // An excess of 1 halves to 0 and would repeat the same round without progress, so at least one
    // unit is moved: 0 and 6 side by side with deltaMax 5 become 1 and 5.
    if (E == 0) E = s;
    l[d] -= E;
    l[b] += E;
    cambiato = true;
  }
  return cambiato ? 1 : 0;
}

// Fills each gap between two consecutive filled cells along a straight line, truncating the
// increment towards zero: 10 and 20 three cells apart get 13 and 16 between them. Cells before the
// first or after the last filled one stay empty. The filled values lie behind i, so they are not
// taken as new end points in the same call.
int32_t Interpola(Linea l, bool saltaEstremi) {
  int precedente = -1;
  for (int i = 0; i < l.n(); ++i) {
    if (l[i] == CELLA_VUOTA) continue;
    const int b = precedente;
    precedente = i;
    if (b < 0 || b + 1 >= i) continue;
    // With only the two ends of the line filled, the whole span is left empty for the other
    // direction to fill. Rows ask for this, columns do not.
    if (saltaEstremi && b == 0 && i == l.n() - 1) continue;
    const float x = static_cast<float>(l[i] - l[b]) / static_cast<float>(i - b);
    for (int j = b + 1; j < i; ++j) {
      const float prodotto = x * static_cast<float>(j - b);
      l[j] = l[b] + static_cast<int32_t>(std::trunc(prodotto));
    }
  }
  return 0;
}

}  // namespace

// ---- The grid in memory -----------------------------------------------------------------

GrigliaMemoria::GrigliaMemoria(int righe, int colonne)
    : righe_(righe),
      colonne_(colonne),
      testi_(static_cast<size_t>(righe * colonne)),
      blocchi_(static_cast<size_t>(righe * colonne), false) {}

std::string GrigliaMemoria::Testo(int riga, int colonna) const {
  // Positions outside the grid read as an empty text, and the setters below ignore them, so
  // callers need no range check.
  if (riga < 0 || riga >= righe_ || colonna < 0 || colonna >= colonne_) return {};
  return testi_[static_cast<size_t>(riga * colonne_ + colonna)];
}

void GrigliaMemoria::ImpostaTesto(int riga, int colonna, const std::string& testo) {
  if (riga < 0 || riga >= righe_ || colonna < 0 || colonna >= colonne_) return;
  testi_[static_cast<size_t>(riga * colonne_ + colonna)] = testo;
}

void GrigliaMemoria::ImpostaCella(int riga, int colonna) {
  // Collapses the selection to one cell; a wider selection therefore needs ImpostaFineSelezione
  // afterwards.
  row_ = rowSel_ = riga;
  col_ = colSel_ = colonna;
}

void GrigliaMemoria::ImpostaFineSelezione(int riga, int colonna) {
  rowSel_ = riga;
  colSel_ = colonna;
}

void GrigliaMemoria::ImmagineBlocco(int riga, int colonna, bool bloccata) {
  if (riga < 0 || riga >= righe_ || colonna < 0 || colonna >= colonne_) return;
  blocchi_[static_cast<size_t>(riga * colonne_ + colonna)] = bloccata;
}

bool GrigliaMemoria::Bloccata(int riga, int colonna) const {
  if (riga < 0 || riga >= righe_ || colonna < 0 || colonna >= colonne_) return false;
  return blocchi_[static_cast<size_t>(riga * colonne_ + colonna)];
}

MatriceAdattativa GrigliaMemoria::Valori() const {
  MatriceAdattativa m{};
  // Shifts past the headings; a blank or non-numeric cell becomes CELLA_VUOTA.
  for (int r = 0; r < RIGHE; ++r)
    for (int c = 0; c < COLONNE; ++c) m[r][c] = Intero(Testo(r + 1, c + 1)).value_or(CELLA_VUOTA);
  return m;
}

// ---- Tables -------------------------------------------------------------------------------

std::array<uint8_t, CELLE> Byte240(std::string_view testo) {
  // A short text leaves zeros at the end and a long one is cut. In the petrol and gas tables a
  // zero means no pivot for that cell.
  std::array<uint8_t, CELLE> b{};
  for (size_t i = 0; i < b.size() && i < testo.size(); ++i) b[i] = static_cast<uint8_t>(testo[i]);
  return b;
}

int32_t DeterminaPivot(std::string_view benzina, std::string_view gas, std::string_view risultato,
                       MatriceAdattativa& matrice, int32_t tolleranza, int32_t target, Guasto* guasto) {
  return Protetto(guasto, "*** DeterminaPivot_Err #", [&] {
    const auto p = Byte240(benzina);
    const auto g = Byte240(gas);
    const auto ris = Byte240(risultato);
    for (auto& riga : matrice) riga.fill(CELLA_VUOTA);
    for (int i = 0; i < CELLE; ++i) {
      // Skips cells lacking either sample, which also keeps the division below from having a zero
      // divisor.
      if (p[i] == 0 || g[i] == 0) continue;
      const int32_t R = ConSegno(ris[i]);
      const double deviazione = (static_cast<double>(g[i]) - p[i]) / p[i] * 100.0;
      const int32_t u = static_cast<int32_t>(Numeri::ArrotondaPari(deviazione));
      const int32_t segno = u > 0 ? 1 : (u < 0 ? -1 : 0);
      int32_t& cella = matrice[i / COLONNE][i % COLONNE];
      // Only the part of the deviation beyond the tolerance is added. Petrol 50, gas 60, target 0,
      // tolerance 5 and a current value of 3 give u = 20 and 3 + 20 - 5 = 18. Inside the tolerance
      // the current value itself becomes the pivot, so the cell still anchors the interpolation.
      if (std::abs(u - target) > tolleranza)
        cella = R + u - target - segno * tolleranza;
      else
        cella = R;
    }
    return 0;
  });
}

void PreparaBordiMatrice(MatriceAdattativa& matrice, int32_t primaRiga, int32_t ultimaRiga,
                         std::string_view risultato) {
  const auto ris = Byte240(risultato);
  auto byteRisultato = [&](int r, int c) { return ConSegno(ris[static_cast<size_t>(r * COLONNE + c)]); };
  // The requested range is cut to the matrix, so out-of-range row limits do no harm.
  for (int32_t r = std::max(primaRiga, 0); r <= std::min(ultimaRiga, RIGHE - 1); ++r) {
    auto& riga = matrice[r];
    const bool conPivot = std::any_of(riga.begin(), riga.end(), [](int32_t v) { return v != CELLA_VUOTA; });
    // The first and last rows without pivots are copied whole from the current map, giving the
    // columns end points to interpolate from.
    if ((r == 0 || r == RIGHE - 1) && !conPivot) {
      for (int c = 0; c < COLONNE; ++c) riga[c] = byteRisultato(r, c);
      continue;
    }
    // An inner row without pivots stays empty here and is left to the column interpolation; one
    // with pivots only gets its missing end cells.
    if (!conPivot) continue;
    if (riga[0] == CELLA_VUOTA) riga[0] = byteRisultato(r, 0);
    if (riga[COLONNE - 1] == CELLA_VUOTA) riga[COLONNE - 1] = byteRisultato(r, COLONNE - 1);
  }
}

int32_t RegolaDeltaRiga(MatriceAdattativa& matrice, int32_t riga, int32_t deltaMax, Guasto* guasto) {
  // Gives 1 if the row changed, 0 if it already respected deltaMax, -1 on a fault; AdattaMappa
  // relies on all three. The column version works alike.
  return Protetto(guasto, "*** RegolaDeltaRiga_Err #", [&] { return RegolaDelta(Linea{matrice, true, riga}, deltaMax); });
}

int32_t RegolaDeltaColonna(MatriceAdattativa& matrice, int32_t colonna, int32_t deltaMax, Guasto* guasto) {
  return Protetto(guasto, "*** RegolaDeltaColonna #",
                  [&] { return RegolaDelta(Linea{matrice, false, colonna}, deltaMax); });
}

int32_t InterpolaPivotRiga(MatriceAdattativa& matrice, int32_t riga, Guasto* guasto) {
  return Protetto(guasto, "*** InterpolaPivotRiga #", [&] { return Interpola(Linea{matrice, true, riga}, true); });
}

int32_t InterpolaPivotColonna(MatriceAdattativa& matrice, int32_t colonna, Guasto* guasto) {
  return Protetto(guasto, "*** InterpolaPivotColonna #",
                  [&] { return Interpola(Linea{matrice, false, colonna}, false); });
}

void MostraMatriceInGriglia(const MatriceAdattativa& matrice, GrigliaMappa& griglia, bool vuoteBianche,
                            std::string_view risultato, bool limita) {
  const auto ris = Byte240(risultato);
  for (int r = 0; r < RIGHE; ++r) {
    for (int c = 0; c < COLONNE; ++c) {
      // An empty cell is either blanked or shown with the current map's value, depending on
      // vuoteBianche. Clamping touches only the text; the matrix keeps its full value.
      const int32_t v = matrice[r][c];
      std::string testo;
      if (v != CELLA_VUOTA)
        testo = std::to_string(limita ? Limita(v, VALORE_MIN, VALORE_MAX) : v);
      else if (!vuoteBianche)
        testo = std::to_string(ConSegno(ris[static_cast<size_t>(r * COLONNE + c)]));
      griglia.ImpostaTesto(r + 1, c + 1, testo);
    }
  }
}

RisultatoAdattamento AdattaMappa(GrigliaMappa& griglia, int32_t deltaMax, int32_t tolleranza, int32_t target,
                                 std::string_view benzina, std::string_view gas, std::string_view risultato) {
  RisultatoAdattamento esito;
  MatriceAdattativa m{};
  Guasto guasto;
  auto fallito = [&] {
    esito.Esito = EsitoAdattamento::Guasto;
    esito.Messaggio = guasto.Testo;
    return esito;
  };
  // The pivots must come first because DeterminaPivot empties the whole matrix, which would erase
  // borders already prepared.
  if (DeterminaPivot(benzina, gas, risultato, m, tolleranza, target, &guasto) == -1) return fallito();
  PreparaBordiMatrice(m, 0, RIGHE - 1, risultato);
  bool cambiato = true;
  // Column corrections can make rows too steep again, so both directions repeat. Only slope
  // corrections count as a change; interpolation alone does not ask for another pass.
  while (cambiato) {
    // Leaving here, or through a fault, skips the final display: the grid keeps the last
    // intermediate state, with blanks and unclamped values.
    if (esito.Passate >= PASSATE_MAX) {
      esito.Esito = EsitoAdattamento::LimitePassate;
      return esito;
    }
    ++esito.Passate;
    cambiato = false;
    for (int r = 0; r < RIGHE; ++r) {
      const int32_t e = RegolaDeltaRiga(m, r, deltaMax, &guasto);
      if (e == -1) return fallito();
      if (e == 1) {
        MostraMatriceInGriglia(m, griglia, true, risultato);
        cambiato = true;
      }
    }
    // Rows are interpolated before the columns are examined, so the column slopes include the
    // values just filled in.
    for (int r = 0; r < RIGHE; ++r)
      if (InterpolaPivotRiga(m, r, &guasto) == -1) return fallito();
    MostraMatriceInGriglia(m, griglia, true, risultato);
    for (int c = 0; c < COLONNE; ++c) {
      const int32_t e = RegolaDeltaColonna(m, c, deltaMax, &guasto);
      if (e == -1) return fallito();
      if (e == 1) {
        MostraMatriceInGriglia(m, griglia, true, risultato);
        cambiato = true;
      }
    }
    for (int c = 0; c < COLONNE; ++c)
      if (InterpolaPivotColonna(m, c, &guasto) == -1) return fallito();
    MostraMatriceInGriglia(m, griglia, true, risultato);
  }
  // Only this last display fills the remaining blanks from the current map and clamps to the
  // allowed range, so the grid can then be read by CopiaMappaInStringa.
  MostraMatriceInGriglia(m, griglia, false, risultato, true);
  return esito;
}

CopiaGriglia CopiaMappaInStringa(const GrigliaMappa& griglia) {
  CopiaGriglia copia;
  // Room is needed for the headings too; a smaller grid returns an empty result with no error
  // position set.
  if (griglia.Rows() < RIGHE + 1 || griglia.Cols() < COLONNE + 1) return copia;
  std::string testo;
  testo.reserve(CELLE);
  for (int r = 1; r <= RIGHE; ++r) {
    for (int c = 1; c <= COLONNE; ++c) {
      const std::optional<int32_t> v = Intero(griglia.Testo(r, c));
      // The first unreadable cell stops the copy. Its position is given in grid coordinates and
      // Testo stays unset, so no partial map gets out.
      if (!v) {
        copia.RigaErrata = r;
        copia.ColonnaErrata = c;
        return copia;
      }
      int32_t b = Limita(*v, VALORE_MIN, VALORE_MAX);
      // Negative values are stored as two's complement bytes: a clamped -3 becomes 253.
      if (b < 0) b += 256;
      testo.push_back(static_cast<char>(static_cast<uint8_t>(b)));
    }
  }
  copia.Testo = std::move(testo);
  return copia;
}

int32_t LeggiCorrezioneCorrente(std::string_view risultato, int32_t riga, int32_t colonna) {
  // Computed in 64 bits so that extreme row numbers cannot overflow before the range check; a cell
  // outside the text reads 0.
  const int64_t indice = int64_t{riga} * COLONNE + colonna;
  if (indice < 0 || indice >= static_cast<int64_t>(risultato.size())) return 0;
  return ConSegno(static_cast<uint8_t>(risultato[static_cast<size_t>(indice)]));
}

void ConvertiBitBlocco(std::string& testo, BloccoCelle& blocchi, bool testoAFlag) {
  if (testoAFlag) {
    // The lowest bit is the first cell: 0x05 in byte 1 sets flags 8 and 10 and clears the other
    // six of that byte. Flags beyond a short text keep their previous value.
    const size_t n = std::min<size_t>(testo.size(), BYTE_BLOCCHI);
    for (size_t k = 0; k < n; ++k) {
      const auto b = static_cast<uint8_t>(testo[k]);
      for (int bit = 0; bit < 8; ++bit) blocchi[k * 8 + bit] = (b >> bit) & 1;
    }
    return;
  }
  std::string nuovo(BYTE_BLOCCHI, '\0');
  for (size_t k = 0; k < BYTE_BLOCCHI; ++k) {
    uint8_t b = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (blocchi[k * 8 + bit]) b |= static_cast<uint8_t>(1u << bit);
    nuovo[k] = static_cast<char>(b);
  }
  // Only the leading lock bytes are rebuilt; whatever follows them in the text is carried over
  // unchanged.
  if (testo.size() > BYTE_BLOCCHI) nuovo += testo.substr(BYTE_BLOCCHI);
  testo = std::move(nuovo);
}

void SelezioneGriglia(GrigliaMappa& griglia, Rettangolo& rettangolo, bool leggi) {
  if (leggi) {
    // A selection may be extended upwards or to the left, so the corners are sorted before use.
    rettangolo.Alto = std::min(griglia.Row(), griglia.RowSel());
    rettangolo.Basso = std::max(griglia.Row(), griglia.RowSel());
    rettangolo.Sinistra = std::min(griglia.Col(), griglia.ColSel());
    rettangolo.Destra = std::max(griglia.Col(), griglia.ColSel());
    return;
  }
  // The cell has to be set before the end of the selection, since setting it can collapse the
  // range, as GrigliaMemoria does. With FocusLeggero only the top left cell is restored.
  griglia.ImpostaCella(rettangolo.Alto, rettangolo.Sinistra);
  if (!griglia.FocusLeggero()) griglia.ImpostaFineSelezione(rettangolo.Basso, rettangolo.Destra);
}

void ImpostaBloccoSelezione(GrigliaMappa& griglia, bool blocca, BloccoCelle& blocchi, Rettangolo& salvata) {
  // Also refreshes the caller's saved rectangle, which MostraBlocchiInGriglia can later restore.
  // The -1 in the test below converts grid to matrix indices, so selected headings match no cell.
  SelezioneGriglia(griglia, salvata, true);
  for (int r = 0; r < RIGHE; ++r)
    for (int c = 0; c < COLONNE; ++c)
      if (r >= salvata.Alto - 1 && r <= salvata.Basso - 1 && c >= salvata.Sinistra - 1 && c <= salvata.Destra - 1)
        blocchi[static_cast<size_t>(r * COLONNE + c)] = blocca;
}

void MostraBlocchiInGriglia(const BloccoCelle& blocchi, GrigliaMappa& griglia, const Rettangolo& salvata) {
  griglia.ImpostaRedraw(false);
  // k walks the flags row by row in step with the grid, which matches them only if the grid has
  // COLONNE data columns. Cells past the last flag are shown unlocked.
  size_t k = 0;
  for (int r = 1; r < griglia.Rows(); ++r)
    for (int c = 1; c < griglia.Cols(); ++c, ++k) griglia.ImmagineBlocco(r, c, k < blocchi.size() && blocchi[k]);
  if (salvata.Valido()) {
    // SelezioneGriglia takes a modifiable rectangle, hence the copy of the const one.
    Rettangolo r = salvata;
    SelezioneGriglia(griglia, r, false);
  }
  griglia.ImpostaRedraw(true);
}

void SommaASelezione(GrigliaMappa& griglia, int32_t passo, int32_t minimo, int32_t massimo) {
  Rettangolo s;
  SelezioneGriglia(griglia, s, true);
  // Starting from 1 leaves the headings alone even when they are part of the selection.
  for (int r = std::max(s.Alto, 1); r <= s.Basso && r < griglia.Rows(); ++r)
    for (int c = std::max(s.Sinistra, 1); c <= s.Destra && c < griglia.Cols(); ++c) {
      // Blank or unreadable cells count as 0. The 64-bit sum cannot overflow before the clamp: 120
      // plus 10 with a maximum of 125 gives 125. minimo must not exceed massimo, as std::clamp
      // requires.
      const int64_t v = int64_t{Intero(griglia.Testo(r, c)).value_or(0)} + passo;
      griglia.ImpostaTesto(r, c, std::to_string(std::clamp<int64_t>(v, minimo, massimo)));
    }
}

void ImpostaByteConfig(const std::array<uint8_t, 16>& config, std::array<uint8_t, 16>& modificati, int indice,
                       uint8_t valore) {
  // Starts again from config each time, so at most the one byte at indice differs from it and
  // earlier changes in modificati are dropped. An index outside 0..15 yields a plain copy.
  modificati = config;
  if (indice >= 0 && indice < 16) modificati[static_cast<size_t>(indice)] = valore;
}

}  // namespace ModMappette
