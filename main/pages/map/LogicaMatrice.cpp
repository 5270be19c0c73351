/*
 * Turns map bytes into grid texts and back, applies edits, pastes and undo, and does the
 * arithmetic for headings, live cursor, correction bar and page layout. CaricaMatriceInGriglia
 * fills the texts, edits and pastes then change the texts alone, and CaricaGrigliaInMatrice
 * carries them into the map. The undo works on the map and the configuration bytes, not on the
 * texts, so AggiornaUndo has to run before an edited grid is copied back. The free functions keep
 * nothing between calls; CursoreMappa and BarraCorrezione hold their last readings and averages.
 */
#include "main/pages/map/LogicaMatrice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "common/BloccoCelle.h"
#include "common/Numeri.h"
#include "main/startup/ModLingue.h"

namespace LogicaMatrice {

namespace {

// A single-precision number as the double its shortest text names (0.1f -> 0.1),
// so that a typed 0.1 adds 0.1 and not 0.100000001490116.
double DaSingolo(float v) {
  char testo[32];
  // snprintf and strtod follow the same C locale, so the decimal mark written here is the one read
  // back.
  std::snprintf(testo, sizeof testo, "%.7g", static_cast<double>(v));
  return std::strtod(testo, nullptr);
}

bool CellaDati(int riga, int colonna) {
  return riga >= 1 && riga < RIGHE_GRIGLIA && colonna >= 1 && colonna < COLONNE_GRIGLIA;
}

}  // namespace

void CaricaMatriceInGriglia(TestiGriglia& griglia, const MatriceMappa& mappa, uint8_t fattore) {
  // A double divisor keeps the fraction for the rounding: with factor 2, byte 5 gives 2.5 and the
  // text "2", byte 7 gives 3.5 and the text "4".
  const double f = fattore == 0 ? 1.0 : fattore;
  for (int a = 1; a < RIGHE_GRIGLIA; ++a) {
    for (int b = 1; b < COLONNE_GRIGLIA; ++b) {
      const uint8_t v = mappa[static_cast<size_t>(a - 1)][static_cast<size_t>(b - 1)];
      griglia[static_cast<size_t>(a)][static_cast<size_t>(b)] = std::to_string(Numeri::InteroPari32(v / f));
    }
  }
}

bool CaricaGrigliaInMatrice(const TestiGriglia& griglia, MatriceMappa& mappa, uint8_t fattore,
                            const std::string& separatore) {
  bool tutte = true;
  for (int a = 1; a < RIGHE_GRIGLIA; ++a) {
    for (int b = 1; b < COLONNE_GRIGLIA; ++b) {
      const std::string& testo = griglia[static_cast<size_t>(a)][static_cast<size_t>(b)];
      double v = 0;
      if (!testo.empty()) {
        const std::optional<double> n = Numeri::LeggiNumero(testo, separatore);
        if (!n) {
          tutte = false;
          continue;
        }
        // With factor 2 the text 2.3 gives 4.6 and is stored as 4.
        v = Numeri::ArrotondaGiu(*n * fattore);
      }
      // The clamp comes before the cast because converting a double outside the byte's range is
      // undefined, and edited texts may hold 300 or -5.
      mappa[static_cast<size_t>(a - 1)][static_cast<size_t>(b - 1)] =
          static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    }
  }
  return tutte;
}

bool ModificaValoriGrigliaLibera(TestiGriglia& griglia, const SelezioneCelle& s, int32_t operazione, float valore,
                                 uint8_t fattore, const std::string& separatore) {
  // An unknown operation returns true: false is kept for a cell whose text could not be read.
  if (operazione != OPERAZIONE_LINEARE && operazione != OPERAZIONE_PERCENTUALE &&
      operazione != OPERAZIONE_ASSOLUTA)
    return true;
  // Sorts the two corners and cuts off the headings. Riga 5 with RigaSel 0 gives rows 1 to 5; a
  // selection lying wholly in row 0 gives r1 = 1 and r2 = 0, so the loop does not run.
  const int r1 = std::max(1, std::min(s.Riga, s.RigaSel));
  const int r2 = std::min(RIGHE_GRIGLIA - 1, std::max(s.Riga, s.RigaSel));
  const int c1 = std::max(1, std::min(s.Colonna, s.ColonnaSel));
  const int c2 = std::min(COLONNE_GRIGLIA - 1, std::max(s.Colonna, s.ColonnaSel));
  const double v = DaSingolo(valore);
  const double f = fattore == 0 ? 1.0 : fattore;
  bool tutte = true;
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      std::string& testo = griglia[static_cast<size_t>(r)][static_cast<size_t>(c)];
      // The old text is not read here, so this operation also fills cells that hold no number.
      if (operazione == OPERAZIONE_ASSOLUTA) {
        testo = Numeri::TestoBreve(v, separatore);
        continue;
      }
      const std::optional<double> cella = Numeri::LeggiNumero(testo, separatore);
      if (!cella) {
        tutte = false;
        continue;
      }
      if (operazione == OPERAZIONE_LINEARE) {
        testo = Numeri::TestoBreve(*cella + v, separatore);
      } else {
        const double vecchio = Numeri::ArrotondaPari(*cella);
        // Rounds in byte units, then returns to display units: cell 10, factor 2 and 5 % give 21,
        // shown as 10.5. With factor 1, cell 4 and 10 % give 4.4, rounded to 4, which equals the
        // old value, so the next line makes it 5.
        double nuovo = Numeri::ArrotondaPari(*cella * f * (v / 100.0 + 1.0)) / f;
        if (nuovo == vecchio) nuovo = vecchio + (v >= 0 ? 1.0 : -1.0);
        testo = Numeri::TestoBreve(nuovo, separatore);
      }
    }
  }
  return tutte;
}

// Works in two passes: every field is parsed first, and scrivi is called only after the block has
// passed both checks, so a refusal leaves no half-written block.
RisultatoIncolla IncollaBlocco(std::string_view testo, int riga, int colonna, int ultimaRiga, int ultimaColonna,
                               std::string_view separatore,
                               const std::function<void(int riga, int colonna, std::string testo)>& scrivi) {
  const BloccoCelle blocco = BloccoCelle::DaTesto(testo);
  RisultatoIncolla r;
  r.Righe = blocco.Righe();
  r.Colonne = blocco.Colonne;
  // Each field's byte, or none for a field that writes nothing.
  std::vector<std::vector<std::optional<int>>> valori;
  bool numeri = false;
  for (const std::vector<std::string>& linea : blocco.Celle) {
    std::vector<std::optional<int>>& v = valori.emplace_back();
    for (const std::string& campo : linea) {
      std::optional<double> n;
      if (!campo.empty()) n = Numeri::LeggiNumero(campo, separatore);
      // An entry is added for unusable fields too, which keeps index j equal to the field's
      // column. Infinities and NaN are dropped here because they must not reach the cast to int.
      if (n && std::isfinite(*n)) {
        v.emplace_back(static_cast<int>(std::clamp(Numeri::ArrotondaPari(*n), 0.0, 255.0)));
        numeri = true;
      } else {
        v.emplace_back();
      }
    }
  }
  // Esito still has its initial value Vuoto. This test precedes the fit test, so a block without
  // numbers is reported as Vuoto even where it would not fit.
  if (!numeri) return r;
  // Inclusive ends: three rows placed at row 22 end at 22 + 3 - 1 = 24, past a last row of 23.
  if (riga < 1 || colonna < 1 || riga + r.Righe - 1 > ultimaRiga || colonna + r.Colonne - 1 > ultimaColonna) {
    r.Esito = EsitoIncolla::FuoriGriglia;
    return r;
  }
  for (size_t i = 0; i < valori.size(); ++i)
    for (size_t j = 0; j < valori[i].size(); ++j) {
      if (!valori[i][j]) continue;
      scrivi(riga + static_cast<int>(i), colonna + static_cast<int>(j), std::to_string(*valori[i][j]));
      ++r.Scritte;
    }
  r.Esito = EsitoIncolla::Incollato;
  return r;
}

RisultatoIncolla IncollaDaAppunti(TestiGriglia& griglia, int riga, int colonna, const std::string& testo,
                                  const std::string& separatore) {
  // The limits passed are the last valid array indexes, and the lambda relies on them: it indexes
  // the grid without a check of its own.
  return IncollaBlocco(
      testo, riga, colonna, RIGHE_GRIGLIA - 1, COLONNE_GRIGLIA - 1, separatore,
      [&](int r, int c, std::string t) { griglia[static_cast<size_t>(r)][static_cast<size_t>(c)] = std::move(t); });
}

std::string TestoIncollaRifiutato(const ClsLingue& dizionario, const RisultatoIncolla& risultato) {
  if (risultato.Esito == EsitoIncolla::Incollato) return {};
  const bool fuori = risultato.Esito == EsitoIncolla::FuoriGriglia;
  // A negative marker means the section was not found; the text then stays empty and the English
  // below is used, as it is for an empty entry.
  const int16_t m = ModLingue::TrovaMarcatore(dizionario, MARCATORE_MATRICE);
  std::string testo = m >= 0
                          ? ModLingue::VoceDopoMarcatore(dizionario, m, fuori ? VOCE_INCOLLA_FUORI : VOCE_INCOLLA_VUOTO)
                          : std::string();
  if (testo.empty())
    testo = fuori ? "The copied cells (rows: %1, columns: %2) do not fit in the map from the selected cell: nothing "
                    "was pasted. Select the cell for the block's top left corner, or copy a smaller block."
                  : "The clipboard holds no map values: nothing was pasted.";
  // Replaces the first occurrence of each two-character placeholder; a text without placeholders
  // passes through unchanged.
  for (const auto& [segnaposto, valore] : {std::pair{"%1", risultato.Righe}, std::pair{"%2", risultato.Colonne}}) {
    const size_t p = testo.find(segnaposto);
    if (p != std::string::npos) testo.replace(p, 2, std::to_string(valore));
  }
  return testo;
}

void AggiornaUndo(MemorieEcu& memorie, ModelloMappaGas& mappa, const ByteConfigurazione& byteConfig) {
  mappa.UndoDisponibile = 1;
  memorie.MappaGasUndo = memorie.MappaGas;
  memorie.ByteConfigUndo = byteConfig;
}

bool UndoDaFare(const MemorieEcu& memorie, const ByteConfigurazione& byteConfig) {
  if (memorie.MappaGas != memorie.MappaGasUndo) return true;
  // Only bytes 0 to 3 count, the same ones ReplaceUndo swaps; a difference in a later byte alone
  // is no reason for an undo.
  for (size_t i = 0; i < 4; ++i)
    if (byteConfig[i] != memorie.ByteConfigUndo[i]) return true;
  return false;
}

bool ReplaceUndo(MemorieEcu& memorie, ModelloMappaGas& mappa, ByteConfigurazione& byteConfig) {
  mappa.UndoDisponibile = 1;
  // The flag above is set even when this returns false.
  if (!UndoDaFare(memorie, byteConfig)) return false;
  std::swap(memorie.MappaGas, memorie.MappaGasUndo);
  for (size_t i = 0; i < 4; ++i) std::swap(byteConfig[i], memorie.ByteConfigUndo[i]);
  return true;
}

std::string TestoAsseTempo(uint8_t punto, const std::string& separatore) {
  // Breakpoint 20 gives 2.56 and is shown as 2.6.
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(punto * 128.0 / 1000.0, 1), separatore);
}

// Breakpoint 7 gives 44.8 and the text "45".
std::string TestoAsseRpm(uint8_t punto) { return std::to_string(Numeri::InteroPari32(punto * 64.0 / 10.0)); }

// The sizes cross over: the map's rows run along the grid's columns, so the rpm axis fills row 0
// and the time axis column 0.
void CaricaAssiInMatrice(TestiGriglia& griglia, const std::array<uint8_t, RIGHE_MAPPA>& asseRpm,
                         const std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj, const std::string& separatore) {
  for (int a = 1; a < RIGHE_GRIGLIA; ++a)
    griglia[static_cast<size_t>(a)][0] = TestoAsseTempo(asseTempoInj[static_cast<size_t>(a - 1)], separatore);
  for (int b = 1; b < COLONNE_GRIGLIA; ++b)
    griglia[0][static_cast<size_t>(b)] = TestoAsseRpm(asseRpm[static_cast<size_t>(b - 1)]);
}

int32_t LimitaIndice(int32_t valore, int32_t massimo) {
  if (valore < 1) return 0;
  return std::min(valore, massimo);
}

bool CursoreMappa::Aggiorna(int32_t tabY, int32_t tabX, int32_t& rigaPrecedente, int32_t& colonnaPrecedente) {
  // First exit: the raw reading is unchanged.
  if (tabY == UltimaRiga && tabX == UltimaColonna) return false;
  UltimaRiga = tabY;
  UltimaColonna = tabX;
  const int32_t colonna = LimitaIndice(tabX, RIGHE_MAPPA - 1);  // rpm: 0..23
  const int32_t riga = LimitaIndice(tabY, COLONNE_MAPPA - 1);   // time: 0..22
  // Second exit: the reading changed but the limited cell did not, as when tabX goes from 24 to 30
  // and both give 23. The output arguments are left untouched on either exit.
  if (riga == Riga && colonna == Colonna) return false;
  rigaPrecedente = Riga;
  colonnaPrecedente = Colonna;
  Riga = riga;
  Colonna = colonna;
  return true;
}

// Smooths the petrol time into the average of the fuel in use and compares it with the other
// average, which stays frozen meanwhile. Stopping the engine sets both to -1, meaning no value, so
// a comparison needs samples on both fuels since the last stop.
int32_t BarraCorrezione::Passo(bool motoreAcceso, bool aGas, int32_t tempoBenzina) {
  if (!motoreAcceso) {
    MediaTempoConGas = -1;
    MediaTempoSenzaGas = -1;
    return 0;
  }
  const double con = MediaTempoConGas, senza = MediaTempoSenzaGas;
  if (aGas) {
    // Three quarters old average, one quarter new sample: 4000 and a sample of 4400 give 4100.
    // Against a petrol-side average of 4000 the bar value is 100 / 4000 * 128 = 3.2, rounded to 3.
    MediaTempoConGas = Numeri::InteroPari32(con * 0.75 + tempoBenzina * 0.25);
    if (MediaTempoSenzaGas == -1) return 0;
    if (MediaTempoSenzaGas == 0) return MediaTempoConGas - MediaTempoSenzaGas;
    return Numeri::InteroPari32(static_cast<double>(MediaTempoConGas - MediaTempoSenzaGas) / MediaTempoSenzaGas *
                                128.0);
  }
  MediaTempoSenzaGas = Numeri::InteroPari32(senza * 0.75 + tempoBenzina * 0.25);
  if (MediaTempoConGas == -1) return 0;
  if (MediaTempoConGas == 0) return MediaTempoConGas - MediaTempoSenzaGas;
  // On petrol the divisor is the gas average, but the sign keeps its meaning: gas minus petrol in
  // both branches.
  return Numeri::InteroPari32(static_cast<double>(MediaTempoConGas - MediaTempoSenzaGas) / MediaTempoConGas * 128.0);
}

GeometriaBarra PosizioneBarra(int32_t d, int32_t altezzaPicture, int32_t lineaZero) {
  // One unit of d is a fortieth of the picture's height, matching the scale from -20 to +20.
  const double unita = altezzaPicture / 40.0;
  GeometriaBarra g;
  if (d >= 0) {
    g.Height = Numeri::InteroPari32(unita * d);
    g.Top = lineaZero;
  } else {
    // With a picture of 400 and d = -4 the raw height 40 becomes 3 * 15 = 45 and the top lies 30
    // above the zero line; the bar's lower edge thus ends 15 twips below that line.
    g.Height = Numeri::InteroPari32(unita * -d / 15.0) * 15;
    g.Top = lineaZero - g.Height + 15;
  }
  return g;
}

int32_t LarghezzaColonna(int32_t larghezzaGriglia) {
  // A grid 12860 wide gives 12500 / 25 = 500 per column, for which FontGriglia returns 12.
  return std::max(360, Numeri::InteroPari32((larghezzaGriglia - 360) / 25.0));
}

int32_t AltezzaRiga(int32_t altezzaGriglia) { return Numeri::InteroPari32((altezzaGriglia - 345) / 24.0); }

int32_t FontGriglia(int32_t w) {
  if (w >= 571) return 14;
  if (w >= 451) return 12;
  if (w >= 406) return 10;
  return 8;
}

ScalaCorrezione DisponiScala(int32_t altezzaPicture, int32_t larghezzaPicture, int32_t altezzaEtichetta,
                             int32_t larghezzaEtichetta) {
  ScalaCorrezione s;
  const int32_t q = Numeri::InteroPari32(altezzaPicture / 4.0);
  for (size_t i = 0; i < 5; ++i) {
    s.TopEtichetta[i] = q * static_cast<int32_t>(i) - altezzaEtichetta / 2;
    s.Y[i] = s.TopEtichetta[i] + altezzaEtichetta / 2;
    s.X1[i] = larghezzaEtichetta;
    s.X2[i] = larghezzaPicture;
  }
  const int32_t mezzo = Numeri::InteroPari32((s.Y[2] - s.Y[1]) / 2.0);
  s.Y[0] = s.Y[1] - mezzo;
  s.Y[4] = s.Y[2] + mezzo;
  s.Y[5] = s.Y[1] + mezzo;
  s.Y[6] = s.Y[3] + mezzo;
  s.X1[5] = s.X1[6] = s.X1[1];
  s.X2[5] = s.X2[6] = s.X2[1];
  return s;
}

std::string TestoScala(int indice) {
  const int v = indice * 10 - 20;
  return (v > 0 ? "+" : "") + std::to_string(v);
}

}  // namespace LogicaMatrice
