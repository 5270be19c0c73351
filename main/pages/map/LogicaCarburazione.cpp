/*
 * Turns the small grid's texts into a full map and back, edits those texts, keeps the undo copy
 * and compares live readings. CaricaMatriceInGriglia takes out the cells at the even indexes, the
 * edits change only the texts, and CaricaGrigliaInMatrice parses them, fills the cells between and
 * clamps the result. AggiornaLettura stands apart: it carries filtered values and references from
 * call to call in the caller's StatoLettura, and can compare on gas only after a call on petrol
 * has set the reference.
 */
#include "main/pages/map/LogicaCarburazione.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "common/Numeri.h"

namespace LogicaCarburazione {

namespace {

// Lies outside the 16-bit range that CaricaGrigliaInMatrice accepts, so no entered value can be
// taken for an empty cell.
constexpr int32_t VUOTO = 65535;  // no value yet in the work table

// Halves to even of a single-precision value.
int32_t ArrotondaSingolo(float v) { return Numeri::InteroPari32(static_cast<double>(v)); }

// The half difference is rounded, not the mean, so the result can differ from that of the last
// pass: 101 and 104 give 1.5, rounded to 2, so 103, while the mean 102.5 would round to 102.
int32_t Riempi(int32_t sinistra, int32_t destra, int32_t distanza, bool spiana) {
  if (spiana) return sinistra;
  const float meta = static_cast<float>(destra - sinistra) / 2.0f;
  return sinistra + ArrotondaSingolo(meta * static_cast<float>(distanza));
}

std::string TestoNumero(double v, std::string_view separatore) {
  return Numeri::TestoBreve(Numeri::Singolo(v), separatore);
}

}  // namespace

bool CaricaGrigliaInMatrice(const GrigliaCarburazione& griglia, MatriceMappa& mappa, uint8_t fattore, bool spiana,
                            std::string_view separatore) {
  MappaLong w;
  for (auto& colonna : w) colonna.fill(VUOTO);

  for (int a = 1; a <= PUNTI_GRIGLIA; ++a) {
    for (int b = 1; b <= PUNTI_GRIGLIA; ++b) {
      const std::string& testo = griglia[a][b];
      int32_t v = 128;
      if (!testo.empty()) {
        const std::optional<double> numero = Numeri::LeggiNumero(testo, separatore);
        if (!numero) return false;
        // Single precision absorbs binary noise before the floor: 0.29 x 100 is a hair below 29 in
        // double precision and would otherwise drop to 28.
        const double scalato = std::floor(Numeri::Singolo(*numero * fattore));
        if (!std::isfinite(scalato) || scalato < std::numeric_limits<int16_t>::min() ||
            scalato > std::numeric_limits<int16_t>::max())
          return false;
        v = static_cast<int32_t>(scalato);
      }
      w[2 * a - 2][2 * b - 2] = v;
    }
  }

  // Along injection time on the even rpm rows; index 21 is left to the last pass.
  for (int r = 0; r <= 22; r += 2) {
    int32_t d = 0;
    for (int t = 0; t <= 20; ++t) {
      if (w[t][r] == VUOTO) {
        ++d;
        // The even indexes are already filled, so every gap here is one cell wide and d is 1: the
        // neighbours are t - 1 and t + 1.
        w[t][r] = Riempi(w[t - d][r], w[t - d + 2][r], d, spiana);
      } else {
        d = 0;
      }
    }
  }
  // Along rpm on the even injection-time columns.
  for (int t = 0; t <= 22; t += 2) {
    int32_t d = 0;
    for (int r = 0; r <= 21; ++r) {
      if (w[t][r] == VUOTO) {
        ++d;
        w[t][r] = Riempi(w[t][r - d], w[t][r - d + 2], d, spiana);
      } else {
        d = 0;
      }
    }
  }
  // The cells odd in both indexes and index 21 of the even rows.
  for (int r = 0; r <= 22; ++r) {
    for (int t = 0; t <= 22; ++t) {
      if (w[t][r] != VUOTO) continue;
      // Both neighbours along t must be filled by now: for odd r they come from the pass along
      // rpm, for even r they are entered cells. Running this pass earlier would average VUOTO into
      // the map.
      if (spiana) {
        w[t][r] = w[t - 1][r];
      } else {
        const float somma = static_cast<float>(w[t - 1][r]) + static_cast<float>(w[t + 1][r]);
        w[t][r] = ArrotondaSingolo(somma / 2.0f);
      }
    }
  }
  for (int t = 0; t <= 22; ++t) w[t][23] = w[t][22];

  // Clamping waits until the end so that midpoints use the entered values: between 200 and 300 the
  // cell is 250, not the 228 that clamping 300 to 255 first would give.
  for (int t = 0; t < COLONNE_MAPPA; ++t)
    for (int r = 0; r < RIGHE_MAPPA; ++r) mappa[t][r] = static_cast<uint8_t>(std::clamp(w[t][r], 0, 255));
  return true;
}

void CaricaMatriceInGriglia(GrigliaCarburazione& griglia, const MatriceMappa& mappa, uint8_t fattore,
                            std::string_view separatore) {
  const double f = fattore == 0 ? 1.0 : static_cast<double>(fattore);
  for (int a = 1; a <= PUNTI_GRIGLIA; ++a)
    for (int b = 1; b <= PUNTI_GRIGLIA; ++b)
      griglia[a][b] = TestoNumero(mappa[2 * a - 2][2 * b - 2] / f, separatore);
}

void ModificaValoriGrigliaLibera(GrigliaCarburazione& griglia, const SelezioneCarburazione& selezione,
                                 int32_t operazione, float valore, uint8_t fattore, std::string_view separatore) {
  if (operazione != 1 && operazione != 2 && operazione != 3) return;
  const int r0 = std::clamp(std::min(selezione.Row, selezione.RowSel), 0, RIGHE_GRIGLIA - 1);
  const int r1 = std::clamp(std::max(selezione.Row, selezione.RowSel), 0, RIGHE_GRIGLIA - 1);
  const int c0 = std::clamp(std::min(selezione.Col, selezione.ColSel), 0, COLONNE_GRIGLIA - 1);
  const int c1 = std::clamp(std::max(selezione.Col, selezione.ColSel), 0, COLONNE_GRIGLIA - 1);
  const double f = fattore == 0 ? 1.0 : static_cast<double>(fattore);
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      std::string& cella = griglia[r][c];
      if (operazione == 3) {
        cella = TestoNumero(valore, separatore);
        continue;
      }
      const std::optional<double> numero = Numeri::LeggiNumero(cella, separatore);
      if (!numero) continue;  // a fault on this cell: go on with the next
      if (operazione == 1) {
        cella = TestoNumero(Numeri::Singolo(*numero + valore), separatore);
      } else {
        const double vecchio = Numeri::ArrotondaPari(*numero);
        double nuovo = Numeri::ArrotondaPari(*numero * f * (valore / 100.0 + 1.0)) / f;
        // With factor 1, 10 raised by 3 percent rounds back to 10 and is pushed to 11; 0 percent
        // also counts as upward.
        if (nuovo == vecchio) nuovo = vecchio + (valore >= 0 ? 1.0 : -1.0);
        cella = TestoNumero(nuovo, separatore);
      }
    }
  }
}

std::string LimitaGuadagno(std::string_view testo, std::string_view separatore) {
  const std::optional<double> numero = Numeri::LeggiNumero(testo, separatore);
  if (!numero || !std::isfinite(*numero)) return "1";
  double g = Numeri::Tronca(*numero);
  // The test comes after truncation, so -0.5 gives 0 while -3 gives 1.
  if (g < 0) g = 1;
  if (g > GUADAGNO_MASSIMO) g = GUADAGNO_MASSIMO;
  return std::to_string(static_cast<int32_t>(g));
}

float PassoGuadagno(std::string_view testoGuadagno, bool piu, std::string_view separatore) {
  const std::string testo = LimitaGuadagno(testoGuadagno, separatore);
  const float g = static_cast<float>(std::stoi(testo));
  return piu ? g : -g;
}

// Up to column 21 the two passes leave blocks of 2 x 2 equal cells: mappa[5][7] ends as
// mappa[4][6], by way of mappa[4][7].
void SpianaInterpolazionedellaMappa(MappaLong& mappa) {
  for (int t = 0; t <= 22; ++t)
    for (int r = 0; r <= 22; r += 2) mappa[t][r + 1] = mappa[t][r];
  for (int r = 0; r <= 23; ++r)
    for (int t = 0; t <= 20; t += 2) mappa[t + 1][r] = mappa[t][r];
}

// Must run before the map is changed; called afterwards, it would save the changed map and lose
// the old one.
void AggiornaUndo(MemorieEcu& memorie, uint8_t& undoDisponibile, const ByteConfigurazione& byteConfig) {
  undoDisponibile = 1;
  memorie.MappaGasUndo = memorie.MappaGas;
  memorie.ByteConfigUndo = byteConfig;
}

void ScambiaUndo(MemorieEcu& memorie, uint8_t& undoDisponibile) {
  undoDisponibile = 1;
  // Only the maps change places; ByteConfigUndo keeps what AggiornaUndo stored.
  std::swap(memorie.MappaGas, memorie.MappaGasUndo);
}

std::string FileResetMappa(std::string_view fileDefault, bool marcaB, std::string_view estensionePresetB) {
  std::string f(fileDefault);
  constexpr std::string_view RETTA = "-RETTA";
  constexpr std::string_view MAPPA = "-MAPPA";
  if (f.find(RETTA) != std::string::npos) {
    for (size_t p = f.find(RETTA); p != std::string::npos; p = f.find(RETTA, p + MAPPA.size()))
      f.replace(p, RETTA.size(), MAPPA);
  } else if (marcaB) {
    // The cut is held to the name's length so that the subtraction below cannot wrap around. With
    // a three-character extension, "std.abc" becomes "std.xbm".
    const size_t togli = std::min(f.size(), estensionePresetB.size());
    f.resize(f.size() - togli);
    f += "xbm";
  }
  return f;
}

LogicaMatrice::RisultatoIncolla IncollaTesto(GrigliaCarburazione& griglia, int riga, int colonna,
                                             std::string_view testo, std::string_view separatore) {
  return LogicaMatrice::IncollaBlocco(
      testo, riga, colonna, RIGHE_GRIGLIA - 1, COLONNE_GRIGLIA - 1, separatore,
      [&](int r, int c, std::string t) { griglia[static_cast<size_t>(r)][static_cast<size_t>(c)] = std::move(t); });
}

void CaricaAssiInGriglia(GrigliaCarburazione& griglia, const std::array<uint8_t, RIGHE_MAPPA>& asseRpm,
                         const std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj, std::string_view separatore) {
  // Byte 12 on the rpm axis is 768 rpm, 3.07 steps of 250, and shows as 750; byte 4 on the time
  // axis is 0.512 ms and shows as 0.5.
  for (int i = 0; i < PUNTI_GRIGLIA; ++i) {
    const double rpm = Numeri::ArrotondaPari(asseRpm[PUNTATORI_RPM[i]] * 64.0 / 250.0) * 250.0;
    griglia[0][i + 1] = std::to_string(static_cast<int32_t>(rpm));
    const double ms = Numeri::ArrotondaPari(asseTempoInj[PUNTATORI_TINJ[i]] * 128.0 / 1000.0 / 0.5) * 0.5;
    griglia[i + 1][0] = Numeri::TestoBreve(ms, separatore);
  }
}

LimitiRaggiunti CalcolaLimitiRaggiunti(int32_t tMassimo, int32_t rMassimo) {
  LimitiRaggiunti l;
  for (int i = 0; i < PUNTI_GRIGLIA; ++i)
    if (PUNTATORI_RPM[i] > rMassimo) {
      // i counts from 0 and columns from 1, so the index of the first point beyond the limit is
      // also the number of the last column inside. For rMassimo 9 the first larger point is 10 at
      // i = 5, and column 5 is the one headed by point 8.
      l.Colonna = i;
      break;
    }
  for (int i = 0; i < PUNTI_GRIGLIA - 1; ++i)
    if (PUNTATORI_TINJ[i] > tMassimo) {
      l.Riga = i;
      break;
    }
  return l;
}

Tolleranze PescaTolleranze(const std::vector<std::string>& righe) {
  Tolleranze t;
  for (size_t i = 0; i < righe.size(); ++i) {
    if (righe[i] != "[Tolleranze]") continue;
    if (i + 2 < righe.size()) {
      const auto p = Numeri::LeggiNumero(righe[i + 1], ".");
      const auto g = Numeri::LeggiNumero(righe[i + 2], ".");
      // Only whole numbers within 32 bits; anything else keeps the defaults.
      auto intero = [](const std::optional<double>& v) {
        return v && std::isfinite(*v) && *v == std::floor(*v) && std::fabs(*v) < 2147483647.0;
      };
      if (intero(p) && intero(g)) {
        t.Pressione = static_cast<int32_t>(*p);
        t.Giri = static_cast<int32_t>(*g);
      }
    }
    break;
  }
  return t;
}

// A sample moves the result by a quarter of the gap: 100 and 200 give 125. From the unset -1, a
// first sample of 400 gives only 99, so several calls pass before the value settles.
int32_t Filtra(int32_t vecchio, int32_t campione) {
  return Numeri::InteroPari32(vecchio * 0.75 + campione * 0.25);
}

RisultatoLettura AggiornaLettura(StatoLettura& s, const IngressiLettura& in, const Tolleranze& tol) {
  RisultatoLettura esito;
  bool benzina = false, gas = false;
  int32_t d = 0;
  if (!in.MotoreAcceso) {
    esito.Testo = "---";
    // PressioneRiferimento and GiriRiferimento are kept, but without a petrol time reference the
    // gas branch shows nothing until petrol has run again.
    s.PressioneFiltrata = s.GiriFiltrati = s.TempoBenzinaRiferimento = s.TempoBenzinaAttuale = -1;
  } else {
    s.PressioneFiltrata = Filtra(s.PressioneFiltrata, in.PressMap);
    s.GiriFiltrati = Filtra(s.GiriFiltrati, in.PeriodoGiri);
    if (in.AGas) {
      s.TempoBenzinaAttuale = Filtra(s.TempoBenzinaAttuale, in.TempoBenzina);
      // The reference stays as petrol left it. With reference 4000 and current time 4400, d
      // becomes 400 / 4000 x 128 = 12.8, rounded to 13, so the bar value is 141 and the text
      // "+13".
      if (s.TempoBenzinaRiferimento != -1) {
        d = s.TempoBenzinaAttuale - s.TempoBenzinaRiferimento;
        gas = true;
        // A reference of 0 cannot scale the difference: no correction is shown.
        d = s.TempoBenzinaRiferimento == 0 ? 0 : Numeri::InteroPari32(static_cast<double>(d) / s.TempoBenzinaRiferimento * 128.0);
      }
    } else {
      s.TempoBenzinaAttuale = in.TempoBenzina;
      s.TempoBenzinaRiferimento = Filtra(s.TempoBenzinaRiferimento, in.TempoBenzina);
      // The reference has to be filtered first, because the current time is then built from three
      // quarters of it and one quarter of the raw sample, which damps the deviation shown.
      s.TempoBenzinaAttuale = Numeri::InteroPari32(s.TempoBenzinaRiferimento * 0.75 + s.TempoBenzinaAttuale * 0.25);
      d = s.TempoBenzinaAttuale - s.TempoBenzinaRiferimento;
      benzina = true;
      s.PressioneRiferimento = s.PressioneFiltrata;
      s.GiriRiferimento = s.GiriFiltrati;
      d = s.TempoBenzinaAttuale == 0 ? 0 : Numeri::InteroPari32(static_cast<double>(d) / s.TempoBenzinaAttuale * 128.0);
    }
  }
  if (gas && !in.AvvisoDisabilitato && s.PressioneFiltrata != -1 && s.GiriFiltrati != -1 &&
      s.PressioneRiferimento != -1 && s.GiriRiferimento != -1) {
    const bool dentro = s.PressioneRiferimento - tol.Pressione <= s.PressioneFiltrata &&
                        s.PressioneFiltrata <= s.PressioneRiferimento + tol.Pressione &&
                        s.GiriRiferimento - tol.Giri <= s.GiriFiltrati && s.GiriFiltrati <= s.GiriRiferimento + tol.Giri;
    if (!dentro) {
      // While the values stay outside the window with sound on, calls alternate between a beep and
      // clearing the flag, so every second call beeps.
      if (in.AudioAttivo && !s.BeepPrecedente) {
        esito.Beep = true;
        s.BeepPrecedente = true;
      } else {
        s.BeepPrecedente = false;
      }
    }
  }
  int32_t v = std::clamp(d + 128, 0, 256);
  auto testo = [&] { return v - 128 >= 0 ? "+" + std::to_string(v - 128) : std::to_string(v - 128); };
  if (benzina) {
    esito.ValoreBenzina = v;
    esito.Testo = testo();
  }
  if (gas) {
    esito.ValoreGas = v;
    esito.Testo = testo();
  }
  return esito;
}

}  // namespace LogicaCarburazione
