/*
 * Edits the modeling line one button step at a time and keeps it plottable. PassoModifica checks
 * the button and point, changes Alfa, Offset or a shift, takes back a line step that lifts the end
 * too high, and then normalises. The normalisation alternates between recomputing X and Y from the
 * record and nudging the shifts, so X and Y are results and the shifts are what an edit changes.
 */
#include "secondline/calibration/ModModellazione.h"

#include "common/Numeri.h"
#include "secondline/model/ModZU315Correzione.h"

namespace ModModellazione {
namespace {

// A stored or compared intermediate result: rounded to a single.
float S(double v) { return static_cast<float>(v); }

// The y shift moved by one step, then two decimals.
float SpostaY(float delta, float passo) {
  // Rounding at each step stops the odd 0.004 from building up: 0.10 + 0.104 = 0.204 is stored as
  // 0.20.
  return S(Numeri::ArrotondaDecimali(S(static_cast<double>(delta) + passo), 2));
}

// Alfa x 20.096 + Offset above the top of the axis.
bool OltreIlLimite(const RecMatricePuntiMod& m) {
  // Alfa 1.5 with Offset 1 ends at 30.144 + 1 = 31.144, which is above 31.
  return S(static_cast<double>(m.Alfa) * FINE_RETTA + m.Offset) > LimiteTempoGas();
}

void Basi(RecMatricePuntiMod& m) {
  for (size_t i = 0; i < m.XBase.size(); ++i) {
    m.XBase[i] = BASI_DEFAULT[i];
    m.XShift[i] = 0;
    m.X[i] = m.XBase[i];
    m.YShift[i] = 0;
  }
}

}  // namespace

float LimiteTempoGas() { return S(LIMITE_TEMPO_GAS_MOD / 15.0); }

void DisponiMatriceModDefault(RecMatricePuntiMod& m) {
  m.Alfa = 1;
  m.Offset = 0;
  Basi(m);
  for (size_t i = 0; i < m.Y.size(); ++i) m.Y[i] = S(static_cast<double>(m.X[i]) + m.Offset);
}

void DisponiPuntiSuLineaMod(RecMatricePuntiMod& m) {
  Basi(m);
  for (size_t i = 0; i < m.Y.size(); ++i) m.Y[i] = m.X[i];
}

void LimitaAlfaMod(RecMatricePuntiMod& m) {
  if (OltreIlLimite(m)) m.Alfa = S(static_cast<double>(m.Alfa) - PASSO_ALFA);
}

void LimitaOffsetMod(RecMatricePuntiMod& m) {
  if (OltreIlLimite(m)) m.Offset = S(static_cast<double>(m.Offset) - PASSO_OFFSET);
}

int NormalizzaPuntiMod(RecMatricePuntiMod& m) {
  const float limite = LimiteTempoGas();
  // The counter drops to 99 in the first pass and to -1 in the 101st, which ends the loop.
  int contatore = PASSAGGI_MASSIMI - 1;
  int passaggi = 0;
  bool pulito = false;
  do {
    ModZU315::AggiornaPuntiMod(m);
    // Every test of the pass reads the points as this update left them.
    const std::array<float, 9> x = m.X;
    const std::array<float, 9> y = m.Y;
    pulito = true;
    --contatore;
    ++passaggi;
    // The comparison includes equality, so a gap equal to the minimum also counts as too small.
    // Points 0 and 7 are only neighbours here; their x shifts are not touched.
    for (size_t i = 1; i <= 6; ++i) {
      if (S(static_cast<double>(x[i - 1]) + DISTANZA_MINIMA) >= x[i]) {
        m.XShift[i] = S(static_cast<double>(m.XShift[i]) + PASSO_X);
        pulito = false;
      }
    }
    for (size_t i = 1; i <= 6; ++i) {
      if (S(static_cast<double>(x[i + 1]) - DISTANZA_MINIMA) <= x[i]) {
        m.XShift[i] = S(static_cast<double>(m.XShift[i]) - PASSO_X);
        pulito = false;
      }
    }
    // Unlike the x tests, this covers point 0 and point 7 as well.
    for (size_t i = 0; i < PUNTI; ++i) {
      if (y[i] < 0) {
        m.YShift[i] = SpostaY(m.YShift[i], PASSO_Y);
        pulito = false;
      }
      if (y[i] > limite) {
        m.YShift[i] = SpostaY(m.YShift[i], -PASSO_Y);
        pulito = false;
      }
    }
  } while (!pulito && contatore >= 0);
  // After a clean pass X and Y agree with the shifts, because that pass updated them and then
  // moved nothing.
  return passaggi;
}

bool PulsanteLinea(PulsanteMod p) {
  return p == PulsanteMod::AlfaUp || p == PulsanteMod::AlfaDown || p == PulsanteMod::OffsetUp ||
         p == PulsanteMod::OffsetDown;
}

bool PuntoNelCampo(PulsanteMod p, int punto) {
  switch (p) {
    case PulsanteMod::Left:
    case PulsanteMod::Right: return punto >= 1 && punto <= 6;
    case PulsanteMod::Up:
    case PulsanteMod::Down: return punto >= 1 && punto <= 7;
    default: return true;
  }
}

bool PassoModifica(RecMatricePuntiMod& m, PulsanteMod p, int punto) {
  // This has to come before the point is used as an index; for line buttons any value passes, as
  // they do not use it.
  if (!PuntoNelCampo(p, punto)) return false;
  const size_t n = static_cast<size_t>(punto);
  switch (p) {
    case PulsanteMod::AlfaUp:
      if (!(m.Alfa <= 1.99f)) return false;
      m.Alfa = S(static_cast<double>(m.Alfa) + PASSO_ALFA);
      // The limit undoes the step just made: with Offset 10, Alfa 1.05 ends at 31.1, so it returns
      // to 1.04 and the call still reports true.
      LimitaAlfaMod(m);
      break;
    case PulsanteMod::AlfaDown:
      if (!(m.Alfa >= 0.01f)) return false;
      m.Alfa = S(static_cast<double>(m.Alfa) - PASSO_ALFA);
      LimitaAlfaMod(m);
      break;
    case PulsanteMod::OffsetUp:
      if (!(m.Offset < LimiteTempoGas())) return false;
      m.Offset = S(static_cast<double>(m.Offset) + PASSO_OFFSET);
      LimitaOffsetMod(m);
      break;
    case PulsanteMod::OffsetDown:
      // An Offset of one step or less goes straight to 0, so it cannot turn negative here.
      m.Offset = m.Offset > PASSO_OFFSET ? S(static_cast<double>(m.Offset) - PASSO_OFFSET) : 0.0f;
      break;
    case PulsanteMod::Left: m.XShift[n] = S(static_cast<double>(m.XShift[n]) + PASSO_X); break;
    case PulsanteMod::Right: m.XShift[n] = S(static_cast<double>(m.XShift[n]) - PASSO_X); break;
    case PulsanteMod::Up: m.YShift[n] = SpostaY(m.YShift[n], PASSO_Y); break;
    case PulsanteMod::Down: m.YShift[n] = SpostaY(m.YShift[n], -PASSO_Y); break;
  }
  NormalizzaPuntiMod(m);
  return true;
}

}  // namespace ModModellazione
