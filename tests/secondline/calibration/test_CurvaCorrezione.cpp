// The calibration's limit check of the correction curve: which limit is met first,
// what is clamped, which entries are clipped, and the injector type's limits.
#include <gtest/gtest.h>

#include "secondline/calibration/ModCurvaCorrezione.h"
#include "secondline/calibration/ModModellazione.h"
#include "secondline/model/ModZU315Correzione.h"
#include "tests/support/CartellaTemporanea.h"

using namespace ModCurvaCorrezione;
using Tabella = TabelleSecondaLinea::TabellaCorrezione_t;

namespace {

RecMatricePuntiMod Linea(float alfa, float offset) {
  RecMatricePuntiMod m;
  ModModellazione::DisponiMatriceModDefault(m);
  m.Alfa = alfa;
  m.Offset = offset;
  return m;
}

// Wide curve limits, so that only the line's own limits are met.
LimitiCurva Larghi() {
  LimitiCurva l;
  l.LimiteSuperiore = 40;
  l.LimiteInferiore = -40;
  return l;
}

}  // namespace

TEST(CurvaCorrezione, PrimoLimiteIncontrato) {
  struct Caso {
    const char* nome;
    float alfa, offset;
    double offsetMinimo;
    uint8_t codice;
    float alfaDopo, offsetDopo;
  };
  const Caso casi[] = {
      {"inside", 1.0f, 1.0f, 0.0, LIMITE_NESSUNO, 1.0f, 1.0f},
      {"second upper bound", 1.0f, 3.2f, 0.0, LIMITE_OFFSET_ALTO, 1.0f, 3.2f},
      {"above the maximum", 1.0f, 6.0f, 0.0, LIMITE_OFFSET_ALTO, 1.0f, 5.0f},
      {"at a non-zero minimum", 1.0f, 0.5f, 0.5, LIMITE_OFFSET_BASSO, 1.0f, 0.5f},
      {"below a non-zero minimum", 1.0f, 0.3f, 0.5, LIMITE_OFFSET_BASSO, 1.0f, 0.5f},
      {"second lower bound", 1.0f, 0.1f, 0.0, LIMITE_OFFSET_BASSO, 1.0f, 0.1f},
      {"zero minimum alone", 1.0f, 0.2f, 0.0, LIMITE_NESSUNO, 1.0f, 0.2f},
      {"Alfa low", 0.7f, 1.0f, 0.0, LIMITE_ALFA_BASSO, 0.75f, 1.0f},
      {"Alfa at its maximum", 1.25f, 1.0f, 0.0, LIMITE_ALFA_ALTO, 1.25f, 1.0f},
      {"Offset hides Alfa", 0.5f, 3.2f, 0.0, LIMITE_OFFSET_ALTO, 0.5f, 3.2f},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    LimitiCurva l = Larghi();
    l.OffsetMinimo = k.offsetMinimo;
    RecMatricePuntiMod m = Linea(k.alfa, k.offset);
    Tabella sorgente{}, risultato{};
    EXPECT_EQ(LimitaCurvaCorrezione(sorgente, risultato, m, l, 0.0), k.codice);
    EXPECT_FLOAT_EQ(m.Alfa, k.alfaDopo);
    EXPECT_FLOAT_EQ(m.Offset, k.offsetDopo);
  }
}

TEST(CurvaCorrezione, DentroLeLineeLaCurvaEQuellaDeiPunti) {
  RecMatricePuntiMod m = Linea(1.1f, 1.0f);
  Tabella sorgente{}, risultato{};
  sorgente.fill(9.0f);
  ASSERT_EQ(LimitaCurvaCorrezione(sorgente, risultato, m, Larghi(), 0.0), LIMITE_NESSUNO);
  Tabella attesa = sorgente;
  RecMatricePuntiMod n = Linea(1.1f, 1.0f);
  ModZU315::AggiornaPuntiMod(n);
  ModZU315::CalcolaCurvaCorrezione(attesa, n);
  EXPECT_EQ(risultato, attesa);
  EXPECT_FLOAT_EQ(risultato[100], 0.1f * 12.8f + 1.0f);
}

TEST(CurvaCorrezione, LineeDiLimiteOltreIlTempoMinimo) {
  // A flat correction of 1 ms against an injector floor of 5 ms gas time: the lower
  // line is 5 - x up to 4 ms of petrol, so the entries above the minimum petrol time
  // of 2 ms are raised to it, those at or below it never.
  LimitiCurva l = Larghi();
  l.LimiteInferiore = 5;
  RecMatricePuntiMod m = Linea(1.0f, 1.0f);
  Tabella sorgente{}, risultato{};
  ASSERT_EQ(LimitaCurvaCorrezione(sorgente, risultato, m, l, 2.0), LIMITE_CURVA_BASSA);
  EXPECT_FLOAT_EQ(risultato[15], 1.0f);  // 1.92 ms
  EXPECT_FLOAT_EQ(risultato[16], 5.0f - 16 * 0.128f);
  EXPECT_FLOAT_EQ(risultato[40], 1.0f);  // 5.12 ms: the line is below the curve

  // The upper line is U itself (not U - x): a ceiling of 0.5 ms clips every entry
  // above the minimum time up to 183; the points' steps beyond are left alone.
  l = Larghi();
  l.LimiteSuperiore = 0.5;
  m = Linea(1.0f, 1.0f);
  ASSERT_EQ(LimitaCurvaCorrezione(sorgente, risultato, m, l, 0.0), LIMITE_CURVA_ALTA);
  Tabella libera = sorgente;
  RecMatricePuntiMod n = Linea(1.0f, 1.0f);
  ModZU315::AggiornaPuntiMod(n);
  ModZU315::CalcolaCurvaCorrezione(libera, n);
  EXPECT_FLOAT_EQ(risultato[0], 1.0f);
  EXPECT_FLOAT_EQ(risultato[1], 0.5f);
  EXPECT_FLOAT_EQ(risultato[183], 0.5f);
  for (size_t i = 184; i < 192; ++i) EXPECT_EQ(risultato[i], libera[i]) << i;

  // A code found first is kept, and the curve is clipped all the same.
  m = Linea(1.0f, 3.2f);
  ASSERT_EQ(LimitaCurvaCorrezione(sorgente, risultato, m, l, 0.0), LIMITE_OFFSET_ALTO);
  EXPECT_FLOAT_EQ(risultato[10], 0.5f);
}

TEST(CurvaCorrezione, LimitiDelTipoDiIniettore) {
  CartellaTemporanea cartella;
  ContestoSecondaLinea c(cartella.Percorso());
  c.Tabelle.TabellaTipiIniettore.resize(2);
  c.Tabelle.TabellaTipiIniettore[0] = {.Id = 3, .LimiteCurvaSuperiore = 9, .LimiteCurvaInferiore = 1};
  c.Tabelle.TabellaTipiIniettore[1] = {.Id = 7, .LimiteCurvaSuperiore = 12.5, .LimiteCurvaInferiore = 2.5};
  c.Dati.Blocco3.TipoIniettore = 7;
  CaricaLimitiIniettore(c);
  EXPECT_DOUBLE_EQ(c.TabelleEcu.ProfiloTaratura.LimiteCurvaSuperiore, 12.5);
  EXPECT_DOUBLE_EQ(c.TabelleEcu.ProfiloTaratura.LimiteCurvaInferiore, 2.5);
  c.Dati.Blocco3.TipoIniettore = 99;  // unknown: the first type
  CaricaLimitiIniettore(c);
  EXPECT_DOUBLE_EQ(c.TabelleEcu.ProfiloTaratura.LimiteCurvaSuperiore, 9);
  EXPECT_DOUBLE_EQ(LimitiDalProfilo(c.TabelleEcu.ProfiloTaratura).LimiteInferiore, 1);
}
