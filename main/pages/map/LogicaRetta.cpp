/*
 * Holds the rules for editing a correction line made of pivot points, a slope and an offset, and
 * for switching between that line and the map. EseguiPasso applies one key step and then the
 * limits, while PuntoAmmesso and PuoRipetere answer beforehand whether the step may be made.
 * CalcolaPuntiDaTabellaCorrezioni reads the points out of the correction table, and the two
 * PreparaPassaggio functions fill the memories, the modified configuration bytes and the block 15
 * write list for a switch. The rest derives graph geometry, displayed readings, file names and
 * recent injection times from the same data.
 */
#include "main/pages/map/LogicaRetta.h"

#include <algorithm>
#include <cmath>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/startup/FileConfigurazione.h"

namespace LogicaRetta {

namespace {

// Positions count steps of PASSO_MS: 19 apart up to 133, then a wider gap of 23 to the last point.
constexpr std::array<int32_t, 9> POSIZIONI_DEFAULT{0, 19, 38, 57, 76, 95, 114, 133, 156};
// Upper bound on the passes in ControllaScavalcamentoPunti, so that it ends even if the points do
// not settle.
constexpr int32_t MASSIMO_PASSATE = 101;

float InSingolo(double v) { return static_cast<float>(v); }

// Rounds halves to even and saturates at the int32_t limits; NaN and infinities give 0. The range
// tests come before the cast, which would be undefined outside them.
int32_t Intero(double v) {
  if (!std::isfinite(v)) return 0;
  const double a = Numeri::ArrotondaPari(v);
  if (a > 2147483647.0) return INT32_MAX;
  if (a < -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(a);
}

int32_t OffsetDaBlocco(const ModelloEcu& modello) {
  return std::clamp(modello.Valore(15, ModRetta::ELEMENTO_OFFSET), 0, ModRetta::OFFSET_MASSIMO);
}

}  // namespace

// 465 / 15 = 31 ms, the same top as MassimoYms and MassimoY15 in InizVarMod.
float Soffitto() { return InSingolo(465.0 / 15.0); }

// Gas time at pivot n: petrol time scaled by value / 128, plus 1 ms, plus the offset in
// thousandths. At 10 ms with value 128 and offset 500 it is 11.5. n is not checked.
float TempoGasPivot(const ParametriRetta& r, int n) {
  const double x = static_cast<double>(r.PosizioniPivot[static_cast<size_t>(n)]) * static_cast<double>(PASSO_MS);
  return InSingolo(x * r.ValoriPivot[static_cast<size_t>(n)] / 128.0 + 1.0 + r.OffsetRetta / 1000.0);
}

// The same formula at the end of the time axis, with the slope AlfaRetta in place of a pivot's
// value.
float TempoGasFineRetta(const ParametriRetta& r) {
  return InSingolo(r.AlfaRetta * static_cast<double>(FINE_ASSE_MS) / 128.0 + 1.0 + r.OffsetRetta / 1000.0);
}

// Repairs the pivot positions and the slope inside the table itself, then copies them to r; the
// caller's table is changed. The tenth pivot is left alone.
void CalcolaPuntiDaTabellaCorrezioni(TabellaCorrezioni& t, ParametriRetta& r, const ModelloEcu& modello) {
  constexpr size_t P = ModRetta::VOCE_PIVOT;
  t[P] = 0;
  t[P + 8] = static_cast<float>(ULTIMA_POSIZIONE);
  // The inner positions are first raised to the first one, then lowered to the eighth, then each
  // is lowered to its right neighbour: 30 followed by 20 becomes 20 and 20.
  for (size_t k = P + 1; k <= P + 7; ++k)
    if (t[k] < t[P]) t[k] = t[P];
  for (size_t k = P + 1; k <= P + 6; ++k)
    if (t[k] > t[P + 7]) t[k] = t[P + 7];
  for (size_t k = P + 1; k <= P + 6; ++k)
    if (t[k] > t[k + 1]) t[k] = t[k + 1];
  r.OffsetRetta = OffsetDaBlocco(modello);
  // A reference, so the limited slope also goes back into the table.
  float& alfa = t[ModRetta::VOCE_ALFA];
  if (!(alfa >= ALFA_MINIMO)) alfa = ALFA_MINIMO;  // also a NaN entry
  if (alfa > ALFA_MASSIMO) alfa = ALFA_MASSIMO;
  r.AlfaRetta = Intero(alfa);
  // A pivot's value is the table entry at its own position, so the positions must be settled
  // first. When the position is out of range the earlier value stays.
  for (size_t n = 0; n < 9; ++n) {
    const int32_t pos = Intero(t[P + n]);
    r.PosizioniPivot[n] = pos;
    // A position beyond the table (entry 173 out of range) has no value to read.
    if (pos >= 0 && pos < VOCI_TABELLA_RETTA) r.ValoriPivot[n] = Intero(t[static_cast<size_t>(pos)]);
  }
}

// 128 is the neutral value, since times are scaled by value / 128. OffsetRetta is not touched.
void DisponiMatriceModDefault(ParametriRetta& r) {
  r.AlfaRetta = 128;
  for (size_t n = 0; n < 9; ++n) {
    r.PosizioniPivot[n] = POSIZIONI_DEFAULT[n];
    r.ValoriPivot[n] = 128;
  }
  r.PosizioniPivot[9] = POSIZIONE_FITTIZIA;
  r.ValoriPivot[9] = 128;
}

// Puts every point on the current line by giving it the slope as its value; AlfaRetta must
// therefore be set before the call.
void DisponiPuntiSuLineaMod(ParametriRetta& r, const ModelloEcu& modello) {
  // The ECU's offset, held to the page's range like every other read of it.
  r.OffsetRetta = OffsetDaBlocco(modello);
  for (size_t n = 0; n < 9; ++n) {
    r.PosizioniPivot[n] = POSIZIONI_DEFAULT[n];
    r.ValoriPivot[n] = r.AlfaRetta;
  }
  r.PosizioniPivot[9] = POSIZIONE_FITTIZIA;
  r.ValoriPivot[9] = r.AlfaRetta;
}

// Keeps inner points at least 2 positions from their neighbours, values within their limits and
// gas times under the ceiling. Points 0 and 8 do not move.
void ControllaScavalcamentoPunti(ParametriRetta& r) {
  auto& p = r.PosizioniPivot;
  auto& v = r.ValoriPivot;
  for (int passata = 0; passata < MASSIMO_PASSATE; ++passata) {
    int modifiche = 0;
    for (size_t i = 1; i <= 7; ++i) {
      if (p[i] < p[i - 1] + 2) {
        p[i] = p[i - 1] + 2;
      } else if (p[i] > p[i + 1] - 2) {
        // A move to the left can break the gap on the other side, so it asks for another pass.
        // With 153, 155, 156 at the end, the first pass moves 155 to 154 and the second moves 153
        // to 152.
        p[i] = p[i + 1] - 2;
        ++modifiche;
      }
    }
    for (size_t n = 0; n < 9; ++n) {
      if (v[n] < VALORE_MINIMO) {
        v[n] = VALORE_MINIMO;
        ++modifiche;
      } else if (v[n] > VALORE_MASSIMO) {
        v[n] = VALORE_MASSIMO;
        ++modifiche;
      }
    }
    // Lowers a value one unit at a time until its gas time fits. If even VALORE_MINIMO is too
    // much, the starting value is put back. These changes do not ask for another pass.
    for (int n = 0; n < 9; ++n) {
      if (!OltreSoffitto(TempoGasPivot(r, n))) continue;
      const int32_t attuale = v[static_cast<size_t>(n)];
      for (int32_t prova = attuale; prova >= VALORE_MINIMO; --prova) {
        v[static_cast<size_t>(n)] = prova;
        if (!OltreSoffitto(TempoGasPivot(r, n))) break;
      }
      if (OltreSoffitto(TempoGasPivot(r, n))) v[static_cast<size_t>(n)] = attuale;
    }
    if (modifiche == 0) break;
  }
}

// Takes back a single unit and returns false, which tells EseguiPasso to leave the pivot values as
// they are.
bool LimitaAlfaMod(ParametriRetta& r) {
  if (OltreSoffitto(TempoGasFineRetta(r))) {
    r.AlfaRetta -= 1;
    return false;
  }
  return true;
}

void LimitaOffsetMod(ParametriRetta& r) {
  if (OltreSoffitto(TempoGasFineRetta(r))) r.OffsetRetta -= PASSO_OFFSET;
}

bool TastoPunto(Tasto t) { return t == Tasto::Up || t == Tasto::Down || t == Tasto::Left || t == Tasto::Right; }

// Point 0 is fixed; point 8 may change its value but not its position.
bool PuntoAmmesso(Tasto t, int sel) {
  switch (t) {
    case Tasto::Up:
    case Tasto::Down: return sel >= 1 && sel <= 8;
    case Tasto::Left:
    case Tasto::Right: return sel >= 1 && sel <= 7;
    default: return true;
  }
}

// EseguiPasso does not test the slope and offset ranges before stepping, so this has to be asked
// first for those keys.
bool PuoRipetere(Tasto t, const ParametriRetta& r) {
  switch (t) {
    case Tasto::AlfaUp: return r.AlfaRetta + 1 <= ALFA_MASSIMO;
    case Tasto::AlfaDown: return r.AlfaRetta - 1 >= ALFA_MINIMO;
    case Tasto::OffsetUp: return r.OffsetRetta + PASSO_OFFSET <= ModRetta::OFFSET_MASSIMO;
    case Tasto::OffsetDown: return r.OffsetRetta - PASSO_OFFSET >= 0;
    default: return true;
  }
}

void EseguiPasso(Tasto t, ParametriRetta& r, int sel) {
  auto& p = r.PosizioniPivot;
  auto& v = r.ValoriPivot;
  // Both arrays have entries 0 to 9, so a selection outside them is held to the nearest.
  const size_t s = static_cast<size_t>(std::clamp(sel, 0, 9));
  switch (t) {
    case Tasto::Up: v[s] += 1; break;
    case Tasto::Down: v[s] -= 1; break;
    case Tasto::Left:
      // Left raises the position and Right lowers it. A gap of 2 must remain: with the next point
      // at 21, position 19 stays; with it at 22, 19 becomes 20.
      if (s < 8 && p[s] + 2 < p[s + 1]) p[s] += 1;
      break;
    case Tasto::Right:
      if (s > 0 && p[s - 1] < p[s] - 2) p[s] -= 1;
      break;
    case Tasto::AlfaUp:
      r.AlfaRetta += 1;
      // The values move along with the slope, so each point keeps its distance from the line
      // unless it already sits at its limit.
      if (LimitaAlfaMod(r))
        for (auto& valore : v)
          if (valore + 1 <= VALORE_MASSIMO) valore += 1;
      break;
    case Tasto::AlfaDown:
      r.AlfaRetta -= 1;
      if (LimitaAlfaMod(r))
        for (auto& valore : v)
          if (valore - 1 >= VALORE_MINIMO) valore -= 1;
      break;
    case Tasto::OffsetUp: r.OffsetRetta += PASSO_OFFSET; break;
    case Tasto::OffsetDown: r.OffsetRetta -= PASSO_OFFSET; break;
  }
  // An offset step rechecks only the end of the line; the other keys recheck the points.
  if (t == Tasto::OffsetUp || t == Tasto::OffsetDown)
    LimitaOffsetMod(r);
  else
    ControllaScavalcamentoPunti(r);
}

// Shortens the delay by a factor of 1.2 per call until it is 0.0125 or less: 0.6 gives 0.5. The
// last division can land slightly below that bound.
double ProssimoRitardo(double ritardo) { return ritardo > 1.0 / 80.0 ? ritardo / 1.2 : ritardo; }

// With preset extension ".abc", "AUTO-MAPPA.abc" becomes "AUTO-RETTA.xtz". With marcaB the name is
// returned unchanged.
std::string NomeFileRetta(std::string_view predefinito, std::string_view estensionePreset, bool marcaB) {
  std::string nome(predefinito);
  if (marcaB) return nome;
  std::string estensione(estensionePreset);
  // The leading dot is dropped so that the name's own dot survives the cut below, which goes by
  // length and does not compare the text.
  if (!estensione.empty() && estensione.front() == '.') estensione.erase(0, 1);
  // No preset extension known: the name's own extension stands for it.
  if (estensione.empty()) {
    const size_t punto = nome.find_last_of('.');
    const size_t barra = nome.find_last_of("\\/");
    // A dot before the last slash belongs to a folder and is not taken as the start of an
    // extension.
    if (punto != std::string::npos && (barra == std::string::npos || punto > barra)) estensione = nome.substr(punto + 1);
  }
  if (estensione.size() <= nome.size()) nome = nome.substr(0, nome.size() - estensione.size()) + "xtz";
  const std::string da = "-MAPPA";
  const std::string a = "-RETTA";
  // The search resumes after the inserted text.
  for (size_t i = nome.find(da); i != std::string::npos; i = nome.find(da, i + a.size())) nome.replace(i, da.size(), a);
  return nome;
}

bool FileRettaAmmesso(std::string_view percorso) {
  using namespace FileConfigurazione;
  const std::optional<SezioniLette> f = LeggiSezioni(percorso);
  if (!f) return false;
  const bool doppia = std::find(f->Duplicate.begin(), f->Duplicate.end(), SEZ_BLK_5) != f->Duplicate.end();
  if (doppia || f->SenzaValore == SEZ_BLK_5) return false;
  // A file without the section is accepted; one where it is doubled, has no value or fails its
  // check is refused.
  if (!f->Presente(SEZ_BLK_5)) return true;
  if (!VerificaSezione(SEZ_BLK_5, f->Valore(SEZ_BLK_5), nullptr, false).empty()) return false;
  const std::string dati = DatiSezione(f->Valore(SEZ_BLK_5));
  // The size test guards the index. Bit 0x04 of byte 15 is the one PreparaPassaggioRetta sets and
  // PreparaPassaggioMappa clears.
  return dati.size() == 16 && (static_cast<uint8_t>(dati[15]) & 0x04) != 0;
}

void PreparaPassaggioMappa(MemorieEcu& memorie, ModelloEcu& modello, ListaScrittura& lista15) {
  // Uses the block's present offset, so it comes before the list that writes 0 there.
  ModRetta::CalcolaMappaDaRetta(memorie.AsseTempoInj, memorie.MappaGas, memorie.TabellaRetta,
                                modello.Valore(15, ModRetta::ELEMENTO_OFFSET));
  modello.ByteConfigModificati = modello.ByteConfig;
  // Clears 0x04 and sets 0x08: 0x05 becomes 0x09. ByteConfig itself keeps its old value.
  modello.ByteConfigModificati[15] = static_cast<uint8_t>((modello.ByteConfigModificati[15] & ~0x04) | 0x08);
  // The map now carries the offset.
  lista15 = ListaScrittura{RecScrittura{0, ModRetta::ELEMENTO_OFFSET, 0}};
}

void PreparaPassaggioRetta(MemorieEcu& memorie, ParametriRetta& retta, ModelloEcu& modello, ListaScrittura& lista15,
                           const PassiEditorRetta& passi) {
  // The order matters: neutral pivots first, a table built from them, then the map's line worked
  // into that table, and last the points read back from it. Each hook in passi, when set, replaces
  // its default step.
  if (passi.DisponiDefault)
    passi.DisponiDefault();
  else
    DisponiMatriceModDefault(retta);
  ModRetta::CalcolaTabellaDaRetta(memorie.TabellaRetta, retta, lista15);
  ModRetta::CalcolaRettaDaMappa(memorie.AsseTempoInj, memorie.MappaGas, memorie.TabellaRetta);
  if (passi.DaTabella) {
    passi.DaTabella();
  } else {
    // This also loads OffsetRetta from block 15, so the reset to 0 has to stay below it.
    CalcolaPuntiDaTabellaCorrezioni(memorie.TabellaRetta, retta, modello);
    ControllaScavalcamentoPunti(retta);
  }
  modello.ByteConfigModificati = modello.ByteConfig;
  modello.ByteConfigModificati[15] |= 0x04;
  // The line offset starts at 0: the map already carries any offset. The line's own
  // offset too, since the write rebuilds the block-15 list from the line.
  retta.OffsetRetta = 0;
  lista15 = ListaScrittura{RecScrittura{0, ModRetta::ELEMENTO_OFFSET, 0}};
}

bool CompensazioniAttive(const ModelloEcu& modello) {
  // In each of these blocks the second-last variable is compared with 1: with 10 variables,
  // element 8. Blocks outside the table or with fewer than 2 variables are skipped.
  for (int32_t blocco : {8, 7, 9, 13}) {
    if (blocco >= static_cast<int32_t>(modello.TabellaBlocchi.size())) continue;
    const int32_t n = modello.TabellaBlocchi[static_cast<size_t>(blocco)].NumeroVariabili();
    if (n >= 2 && modello.Valore(blocco, n - 2) == 1) return true;
  }
  return false;
}

GeometriaGraficoRetta InizVarMod(double larghezza, double altezza) {
  GeometriaGraficoRetta g;
  g.MassimoXms = static_cast<float>(Numeri::ArrotondaPari(static_cast<double>(FINE_ASSE_MS)));
  g.MassimoYms = 31;
  g.OrigineX = 330;
  g.MassimoX15 = g.MassimoXms * 15;
  g.MassimoY15 = 465;
  // 64-bit, because Intero may return the int32_t limits and the subtractions below would then
  // overflow.
  const int64_t l = Intero(larghezza);
  const int64_t h = Intero(altezza);
  g.OrigineY = Intero(static_cast<double>(h) - 330 - 30);
  // A height of 6725 gives 6200 / 31 = 200 twips per ms; a width of 8600 gives 8000 / 20 = 400.
  g.TwipPerMsY = static_cast<float>(Numeri::DivisioneIntera(h - 525, 31));
  g.TwipPerMsX = static_cast<float>(Numeri::DivisioneIntera(l - 600, 20));
  g.PassoGrigliaX15 = 30;
  g.PassoGrigliaY15 = 30;
  return g;
}

int LineeGrigliaX(const GeometriaGraficoRetta& g) {
  if (g.PassoGrigliaX15 >= 15)
    return static_cast<int>((g.MassimoX15 - std::fmod(g.MassimoX15, g.PassoGrigliaX15)) / g.PassoGrigliaX15);
  return g.PassoGrigliaX15 > 0 ? static_cast<int>(g.MassimoX15 / g.PassoGrigliaX15) : 0;
}

int LineeGrigliaY(const GeometriaGraficoRetta& g) {
  if (g.PassoGrigliaY15 >= 15)
    return static_cast<int>((g.MassimoY15 - std::fmod(g.MassimoY15, g.PassoGrigliaY15)) / g.PassoGrigliaY15);
  return 1;
}

LettureRetta Letture(const ParametriRetta& r, const ModelloEcu& modello, std::string_view tagMinOn,
                     std::string_view tagTDead, std::string_view separatore) {
  LettureRetta l;
  auto testo = [&](double v, int decimali) {
    return ModGlobFunct::FormattaNumero(Numeri::ArrotondaDecimali(v, decimali), 2, 1, separatore);
  };
  // Rows 0 to 7 show points 1 to 8; point 0 has no row.
  for (size_t riga = 0; riga < 8; ++riga) {
    const size_t n = riga + 1;
    const double x = r.PosizioniPivot[n] * static_cast<double>(PASSO_MS);
    l.XPos[riga] = testo(x, 2);
    // Distance from the line in ms: at 10 ms, value 140 against slope 128 gives 120 / 128, rounded
    // to 0.94. The sign is chosen after rounding, so -0.001 gets a plus.
    const double y = Numeri::ArrotondaDecimali(x * (r.ValoriPivot[n] - r.AlfaRetta) / 128.0, 2);
    l.YPos[riga] = (y >= 0 ? "+" : "") + testo(y, 2);
  }
  const int32_t morto = modello.Valore(15, 0);
  l.Alfa = ModGlobFunct::FormattaNumero(Numeri::ArrotondaDecimali(r.AlfaRetta / 128.0, 3), 2, 1, separatore);
  l.Offset =
      ModGlobFunct::FormattaNumero(Numeri::ArrotondaDecimali((r.OffsetRetta + morto) / 1000.0, 3), 2, 1, separatore);
  l.MinOn = std::string(tagMinOn) + testo(modello.Valore(3, 36) / 1000.0, 2);
  // This text uses "." whatever the separator; a space stands where a minus would be.
  const std::string morti = Numeri::TestoBreve(morto / 1000.0, ".");
  l.MinOnToolTip = std::string(tagTDead) + (morto >= 0 ? " " : "") + morti;
  return l;
}

void AggiornaTempiRecenti(StoricoMarcatore& s, const ModelloEcu& modello) {
  // Runs from the oldest entry down, so each value is moved before it is overwritten; entry 15
  // drops out.
  for (size_t k = 15; k >= 1; --k) {
    s.TempiBenzinaRecenti[k] = s.TempiBenzinaRecenti[k - 1];
    s.TempiGasRecenti[k] = s.TempiGasRecenti[k - 1];
  }
  s.TempiBenzinaRecenti[0] = static_cast<float>(modello.Valore(1, 15) / 1000.0);
  const bool inMoto = (modello.Valore(1, 37) & 1) != 0;
  // The gas time is recorded only with bit 0 of element 37 set and block 2 element 1 equal to 3;
  // otherwise 0 keeps the two histories in step.
  s.TempiGasRecenti[0] = inMoto && modello.Valore(2, 1) == 3 ? static_cast<float>(modello.Valore(1, 7) / 1000.0) : 0.0f;
}

}  // namespace LogicaRetta
