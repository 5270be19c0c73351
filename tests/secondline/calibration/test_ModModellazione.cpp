// The modeling line: its steps and limits in single precision, the normalisation of
// the points, and the calibration profile and percentages that reshape it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/CampiSecondaLinea.h"
#include "secondline/calibration/ModModellazione.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "tests/support/CartellaTemporanea.h"

using namespace ModModellazione;

namespace {

RecMatricePuntiMod Predefinito() {
  RecMatricePuntiMod m;
  DisponiMatriceModDefault(m);
  return m;
}

// Holds a button for `passi` steps (each step the repeat would take; a refused one
// ends it): the steps that were taken.
int Tieni(RecMatricePuntiMod& m, PulsanteMod p, int passi, int punto = -1) {
  int presi = 0;
  for (int i = 0; i < passi; ++i) {
    if (!PassoModifica(m, p, punto)) break;
    ++presi;
  }
  return presi;
}

}  // namespace

TEST(ModModellazione, PredefinitoEReset) {
  RecMatricePuntiMod m = Predefinito();
  EXPECT_FLOAT_EQ(m.Alfa, 1);
  EXPECT_FLOAT_EQ(m.Offset, 0);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_FLOAT_EQ(m.XBase[i], BASI_DEFAULT[i]);
    EXPECT_FLOAT_EQ(m.X[i], BASI_DEFAULT[i]);
    EXPECT_FLOAT_EQ(m.Y[i], BASI_DEFAULT[i]);
  }

  // The line reset keeps the line and drops every shift.
  m.Alfa = 1.2f;
  m.Offset = 0.5f;
  m.XShift[3] = 0.256f;
  m.YShift[5] = -0.3f;
  m.XBase[2] = 2.688f;  // a breakpoint from a table read
  DisponiPuntiSuLineaMod(m);
  EXPECT_FLOAT_EQ(m.Alfa, 1.2f);
  EXPECT_FLOAT_EQ(m.Offset, 0.5f);
  EXPECT_FLOAT_EQ(m.XShift[3], 0);
  EXPECT_FLOAT_EQ(m.YShift[5], 0);
  EXPECT_FLOAT_EQ(m.XBase[2], 2.56f);

  DisponiMatriceModDefault(m);
  EXPECT_FLOAT_EQ(m.Alfa, 1);
  EXPECT_FLOAT_EQ(m.Offset, 0);
}

// Each line button held from a starting line until it stops changing anything.
TEST(ModModellazione, PulsantiDellaLineaEILoroLimiti) {
  {
    // 1.55 x 20.096 = 31.15 is above the axis: the step is taken back, the repeat goes on.
    RecMatricePuntiMod m = Predefinito();
    EXPECT_EQ(Tieni(m, PulsanteMod::AlfaUp, 200), 200);
    EXPECT_FLOAT_EQ(m.Alfa, 1.54f);
  }
  {
    RecMatricePuntiMod m = Predefinito();
    int cambiati = 0;
    for (int i = 0; i < 150; ++i) {
      const float prima = m.Offset;
      ASSERT_TRUE(PassoModifica(m, PulsanteMod::OffsetUp, -1));
      if (m.Offset != prima) ++cambiati;
    }
    EXPECT_EQ(cambiati, 104);
    EXPECT_NEAR(m.Offset, 10.816f, 5e-5);
    EXPECT_LE(m.Alfa * FINE_RETTA + m.Offset, 31.0f);
  }
  {
    RecMatricePuntiMod m = Predefinito();
    m.Offset = 0.3f;
    const float attesi[] = {0.196f, 0.092f, 0.0f, 0.0f};
    for (float atteso : attesi) {
      ASSERT_TRUE(PassoModifica(m, PulsanteMod::OffsetDown, -1));
      EXPECT_NEAR(m.Offset, atteso, 1e-6);
    }
    m.Offset = 0.05f;
    PassoModifica(m, PulsanteMod::OffsetDown, -1);
    EXPECT_EQ(m.Offset, 0.0f);
  }
  {
    // Alfa Down ends at 0.00 within single rounding; the step after it is refused.
    RecMatricePuntiMod m = Predefinito();
    EXPECT_EQ(Tieni(m, PulsanteMod::AlfaDown, 500), 100);
    EXPECT_NEAR(m.Alfa, 0.0f, 1e-5);
    EXPECT_FALSE(PassoModifica(m, PulsanteMod::AlfaDown, -1));
  }
  {
    // Above 1.99 Alfa Up is refused (reachable only with a negative Offset).
    RecMatricePuntiMod m = Predefinito();
    m.Alfa = 1.995f;
    m.Offset = -10;
    EXPECT_FALSE(PassoModifica(m, PulsanteMod::AlfaUp, -1));
    EXPECT_FLOAT_EQ(m.Alfa, 1.995f);
    m.Offset = 31;
    EXPECT_FALSE(PassoModifica(m, PulsanteMod::OffsetUp, -1));
  }
}

TEST(ModModellazione, PulsantiDelPuntoESuoiCampi) {
  struct Caso {
    PulsanteMod p;
    int punto;
    bool preso;
  };
  const Caso casi[] = {
      {PulsanteMod::Left, 0, false}, {PulsanteMod::Right, 0, false}, {PulsanteMod::Up, 0, false},
      {PulsanteMod::Down, 0, false}, {PulsanteMod::Left, 7, false},  {PulsanteMod::Right, 7, false},
      {PulsanteMod::Up, 7, true},    {PulsanteMod::Down, 7, true},   {PulsanteMod::Left, 1, true},
      {PulsanteMod::Right, 6, true}, {PulsanteMod::Up, -1, false},   {PulsanteMod::Left, 8, false},
  };
  for (const Caso& k : casi) {
    RecMatricePuntiMod m = Predefinito();
    const RecMatricePuntiMod prima = m;
    EXPECT_EQ(PassoModifica(m, k.p, k.punto), k.preso) << static_cast<int>(k.p) << " " << k.punto;
    if (!k.preso) {
      EXPECT_EQ(m.XShift, prima.XShift);
      EXPECT_EQ(m.YShift, prima.YShift);
    }
  }

  // A point's gas shift moves 0.10 per step (0.104 then two decimals).
  RecMatricePuntiMod m = Predefinito();
  const float su[] = {0.10f, 0.20f, 0.30f, 0.40f, 0.50f};
  for (float atteso : su) {
    PassoModifica(m, PulsanteMod::Up, 4);
    EXPECT_FLOAT_EQ(m.YShift[4], atteso);
  }
  // Left moves toward longer petrol times.
  PassoModifica(m, PulsanteMod::Left, 4);
  EXPECT_FLOAT_EQ(m.XShift[4], 0.128f);
  EXPECT_FLOAT_EQ(m.X[4], 7.168f);
}

TEST(ModModellazione, NormalizzazioneDeiPunti) {
  {
    // Point 3 pushed to within 0.256 ms of point 4: in the same pass it goes back
    // 0.128 and point 4 forward 0.128; the next pass finds them apart.
    RecMatricePuntiMod m = Predefinito();
    m.XShift[3] = 2.708f;  // x 6.74, 0.30 from point 4
    ASSERT_EQ(NormalizzaPuntiMod(m), 1);
    PassoModifica(m, PulsanteMod::Left, 3);  // x 6.868
    EXPECT_NEAR(m.XShift[3], 2.708f, 1e-5);
    EXPECT_NEAR(m.XShift[4], 0.128f, 1e-6);
    EXPECT_GT(m.X[4] - m.X[3], DISTANZA_MINIMA);
  }
  {
    // A point held down to below 0 comes back: Y(1) never stays negative.
    RecMatricePuntiMod m = Predefinito();
    for (int i = 0; i < 40; ++i) PassoModifica(m, PulsanteMod::Down, 1);
    EXPECT_GE(m.Y[1], 0.0f);
    EXPECT_LT(m.Y[1], 0.11f);
  }
  {
    // Points that can never be spaced: the passes stop at 101 and keep what they made.
    RecMatricePuntiMod m = Predefinito();
    for (size_t i = 0; i < 9; ++i) m.XBase[i] = 0.05f * static_cast<float>(i);
    EXPECT_EQ(NormalizzaPuntiMod(m), 101);
  }
  {
    // A point above the axis is brought down 0.10 per pass until it is inside.
    RecMatricePuntiMod m = Predefinito();
    m.YShift[7] = 11.3f;  // y 31.396
    NormalizzaPuntiMod(m);
    EXPECT_LE(m.Y[7], 31.0f);
    EXPECT_GT(m.Y[7], 30.89f);
    EXPECT_FLOAT_EQ(m.YShift[7], 10.9f);
  }
}

// ---- calibration profile and percentages -------------------------------------------

namespace {

struct BancoProfilo {
  CartellaTemporanea cartella;
  ContestoSecondaLinea c{cartella.Percorso()};
  RecMatricePuntiMod& m = c.TabelleEcu.MatricePuntiMod;
  RecProfiloTaratura& p = c.TabelleEcu.ProfiloTaratura;
  BancoProfilo() { DisponiMatriceModDefault(m); }
};

}  // namespace

TEST(ProfiloTaratura, Percentuali) {
  struct Caso {
    float offset, alfa;
    int percOffset, percAlfa;
    double offsetMin, offsetMax, alfaMin, alfaMax;
    float offsetAtteso, alfaAtteso;
  };
  const Caso casi[] = {
      {2.00f, 1.00f, 10, 5, 0, 5, 0.75, 1.25, 2.20f, 1.11f},
      // The Offset cut to its maximum before it enters the Alfa step: 1 + 5.0 x 10 %.
      {5.00f, 1.00f, 10, 10, 0, 5, 0.75, 2, 5.00f, 1.50f},
      // Held to the minima.
      {0.50f, 0.50f, -50, 0, 0.3, 5, 0.75, 1.25, 0.30f, 0.75f},
      {1.00f, 1.20f, 0, 20, 0, 5, 0.75, 1.25, 1.00f, 1.25f},
  };
  for (const Caso& k : casi) {
    BancoProfilo b;
    b.m.Offset = k.offset;
    b.m.Alfa = k.alfa;
    b.p.PercentualeOffset = k.percOffset;
    b.p.PercentualeAlfa = k.percAlfa;
    b.p.OffsetMinimo = k.offsetMin;
    b.p.OffsetMassimo = k.offsetMax;
    b.p.AlfaMinimo = k.alfaMin;
    b.p.AlfaMassimo = k.alfaMax;
    ApplicaPercentualiTaratura(b.c.TabelleEcu);
    EXPECT_FLOAT_EQ(b.m.Offset, k.offsetAtteso) << k.offset << " " << k.percOffset;
    EXPECT_FLOAT_EQ(b.m.Alfa, k.alfaAtteso) << k.alfa << " " << k.percAlfa;
  }
}

TEST(ProfiloTaratura, ProfiloNulloRiportaLaCorrezioneAlMinimo) {
  struct Caso {
    float alfa, valore;
    double tBenMin;
    float offsetAtteso;
  };
  const Caso casi[] = {
      {1.0f, 1.5f, 2.56, 1.5f},
      // Offset = Valore - (Alfa - 1) x k x 0.128, k = 20.
      {1.1f, 1.5f, 2.56, 1.244f},
      {0.9f, 1.0f, 3.2, 1.32f},
      // Never below 0.
      {1.5f, 0.5f, 10.0, 0.0f},
  };
  for (const Caso& k : casi) {
    BancoProfilo b;
    b.m.Alfa = k.alfa;
    b.m.Offset = k.valore;
    ASSERT_TRUE(ApplicaProfiloTaratura(b.c, k.tBenMin, nullptr));
    EXPECT_NEAR(b.m.Offset, k.offsetAtteso, 1e-5) << k.alfa << " " << k.tBenMin;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(b.m.YShift[i], 0.0f);
    EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);
  }
}

TEST(ProfiloTaratura, RigheDelCarburanteConfigurato) {
  BancoProfilo b;
  for (size_t i = 0; i < 8; ++i) {
    b.p.RigheGpl.SpostamentoRiferimento[i] = 500;   // µs at the reference
    b.p.RigheGpl.VariazioneSpostamento[i] = 100;    // thousandths
    b.p.RigheCng.SpostamentoRiferimento[i] = -200;
    b.p.RigheCng.VariazioneSpostamento[i] = 0;
  }
  b.p.RigheGpl.OffsetRiferimento = 2000;
  b.p.RigheCng.OffsetRiferimento = 2000;
  b.m.Offset = 1.0f;
  // A correction 1 ms below the reference lowers each shift by 100/1000 of it.
  ASSERT_TRUE(ApplicaProfiloTaratura(b.c, 0.0, nullptr));
  EXPECT_FLOAT_EQ(b.m.YShift[1], 0.40f);
  EXPECT_FLOAT_EQ(b.m.YShift[7], 0.40f);
  // At step 0 the correction is point 0's shift plus Offset: Offset comes back by it.
  EXPECT_NEAR(b.m.Offset, 0.6f, 1e-5);

  BancoProfilo g;
  g.p = b.p;
  g.c.Dati.Blocco3.OpzioniBlocco3 |= CampiSecondaLinea::Blocco3::BIT_METANO;
  g.m.Offset = 1.0f;
  ASSERT_TRUE(ApplicaProfiloTaratura(g.c, 0.0, nullptr));
  EXPECT_FLOAT_EQ(g.m.YShift[3], -0.20f);
}

TEST(ProfiloTaratura, PassoDelTempoMinimo) {
  struct Caso {
    double t;
    int passo;
  };
  // Halves to the even step; from step 182 on the table holds no correction.
  const Caso casi[] = {{0, 0},      {2.56, 20},   {2.496, 20}, {1.472, 12},        {2.752, 22},
                       {23.2, 181}, {23.3, -1},   {24.6, -1},  {-0.2, -1},         {std::nan(""), -1}};
  for (const Caso& k : casi) EXPECT_EQ(PassoTempoMinimo(DizionarioSecondaLinea{}, k.t, nullptr), k.passo) << k.t;
}

// A minimum petrol time with no correction in the working table: refused with the
// reason, nothing changed. From step 182 on the table holds Offset, Alfa and the
// breakpoints, not corrections.
TEST(ProfiloTaratura, TempoMinimoFuoriTabellaRifiutato) {
  const double rifiutati[] = {24.6, 23.3, -0.2, std::nan("")};
  for (double t : rifiutati) {
    BancoProfilo b;
    b.m.Offset = 1.5f;
    b.m.Alfa = 1.1f;
    b.p.RigheGpl.SpostamentoRiferimento.fill(300);
    const RecMatricePuntiMod prima = b.m;
    const auto tabella = b.c.TabelleEcu.TabellaCorrezione;
    std::string perche;
    EXPECT_FALSE(ApplicaProfiloTaratura(b.c, t, &perche)) << t;
    EXPECT_NE(perche.find("minimum petrol time"), std::string::npos) << perche;
    EXPECT_EQ(b.m.YShift, prima.YShift);
    EXPECT_EQ(b.m.Offset, prima.Offset);
    EXPECT_EQ(b.c.TabelleEcu.TabellaCorrezione, tabella);
    EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 0);
  }
  BancoProfilo b;
  EXPECT_TRUE(ApplicaProfiloTaratura(b.c, 23.2, nullptr));  // step 181, the last
}
