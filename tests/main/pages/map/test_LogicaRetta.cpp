// The line editor's rules without widgets: pivots read back from the table, the
// normalisation under the ceiling, the press-and-hold steps and their repeat delays,
// the switch to the small map, the line file name, the plot geometry, the read-outs
// and the live marker's trail.
#include <gtest/gtest.h>

#include "common/ElementiBlocchi/Servizio.h"
#include "main/pages/map/LogicaRetta.h"
#include "tests/main/shell/EcuDiProva.h"
#include "tests/support/CartellaTemporanea.h"

using namespace LogicaRetta;

namespace {

ParametriRetta Predefinita() {
  ParametriRetta r;
  DisponiMatriceModDefault(r);
  return r;
}

}  // namespace

TEST(LogicaRetta, PivotDallaTabellaTenutiInOrdineEInRange) {
  ModelloEcu ecu;
  CaricaBlocchi(ecu);
  ASSERT_TRUE(ecu.ImpostaValore(15, 73, 6000));
  TabellaCorrezioni t{};
  for (int e = 0; e <= 156; ++e) t[e] = static_cast<float>(100 + e % 50);
  t[165] = 0;  // slope below range
  const float pos[9] = {12, 20, 40, 60, 90, 80, 120, 140, 150};
  for (int k = 0; k < 9; ++k) t[166 + k] = pos[k];
  ParametriRetta r;
  CalcolaPuntiDaTabellaCorrezioni(t, r, ecu);
  EXPECT_EQ(r.AlfaRetta, 5);
  EXPECT_EQ(t[165], 5.0f);
  EXPECT_EQ(r.OffsetRetta, 5120);
  const int32_t attese[9] = {0, 20, 40, 60, 80, 80, 120, 140, 156};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(r.PosizioniPivot[k], attese[k]) << k;
    EXPECT_EQ(r.ValoriPivot[k], static_cast<int32_t>(t[attese[k]])) << k;
  }
  // Above range, a negative offset, middle pivots below the first and above the 8th.
  t[165] = 400;
  ASSERT_TRUE(ecu.ImpostaValore(15, 73, -10));
  t[167] = -5;
  t[170] = 200;
  t[173] = 130;
  CalcolaPuntiDaTabellaCorrezioni(t, r, ecu);
  EXPECT_EQ(r.AlfaRetta, 250);
  EXPECT_EQ(r.OffsetRetta, 0);
  EXPECT_EQ(r.PosizioniPivot[1], 0);
  EXPECT_EQ(r.PosizioniPivot[4], 80);  // lowered to 80 by the forward pass
  EXPECT_EQ(r.PosizioniPivot[7], 130);
}

TEST(LogicaRetta, NormalizzazioneDistanzeValoriESoffitto) {
  ParametriRetta r = Predefinita();
  r.PosizioniPivot[3] = 39;  // one step above pivot 2: pivot 2 gives way
  r.PosizioniPivot[6] = 200; // beyond the next: pulled to 131
  r.ValoriPivot[2] = 300;
  r.ValoriPivot[4] = 1;
  r.ValoriPivot[8] = 250;    // 19.968 x 250 / 128 + 1 = 40 ms: over 31 ms
  ControllaScavalcamentoPunti(r);
  EXPECT_EQ(r.PosizioniPivot[2], 37);
  EXPECT_EQ(r.PosizioniPivot[3], 39);
  EXPECT_EQ(r.PosizioniPivot[6], 131);
  EXPECT_EQ(r.ValoriPivot[2], 250);
  EXPECT_EQ(r.ValoriPivot[4], 5);
  // The largest value that keeps 19.968 x v / 128 + 1 within 31 ms.
  EXPECT_EQ(r.ValoriPivot[8], 192);
  EXPECT_FALSE(OltreSoffitto(TempoGasPivot(r, 8)));
  r.ValoriPivot[8] += 1;
  EXPECT_TRUE(OltreSoffitto(TempoGasPivot(r, 8)));
}

TEST(LogicaRetta, PassiDeiTastiAiLimiti) {
  struct Caso {
    const char* nome;
    Tasto tasto;
    int sel;
    int passi;
    int pivot;
    int32_t posizione;  // expected position of `pivot` afterwards (-1: not checked)
  };
  const Caso casi[] = {
      {"left stops 2 before pivot 8", Tasto::Left, 7, 40, 7, 154},
      {"right stops 2 after pivot 0", Tasto::Right, 1, 40, 1, 2},
      {"left of 1 moves it later", Tasto::Left, 1, 3, 1, 22},
  };
  for (const Caso& c : casi) {
    ParametriRetta r = Predefinita();
    for (int i = 0; i < c.passi; ++i) EseguiPasso(c.tasto, r, c.sel);
    EXPECT_EQ(r.PosizioniPivot[c.pivot], c.posizione) << c.nome;
    EXPECT_EQ(r.PosizioniPivot[0], 0) << c.nome;
    EXPECT_EQ(r.PosizioniPivot[8], 156) << c.nome;
  }
  // Which points each button acts on.
  EXPECT_FALSE(PuntoAmmesso(Tasto::Up, 0));
  EXPECT_TRUE(PuntoAmmesso(Tasto::Up, 8));
  EXPECT_FALSE(PuntoAmmesso(Tasto::Left, 8));
  EXPECT_FALSE(PuntoAmmesso(Tasto::Right, -1));

  // Up at 250 stays; Up under the ceiling drops back to the largest that fits.
  ParametriRetta r = Predefinita();
  r.ValoriPivot[2] = 250;
  EseguiPasso(Tasto::Up, r, 2);
  EXPECT_EQ(r.ValoriPivot[2], 250);
  r.ValoriPivot[8] = 192;
  EseguiPasso(Tasto::Up, r, 8);
  EXPECT_EQ(r.ValoriPivot[8], 192);

  // The slope moves every value with it; refused over the ceiling, nothing moves.
  r = Predefinita();
  EseguiPasso(Tasto::AlfaUp, r, -1);
  EXPECT_EQ(r.AlfaRetta, 129);
  EXPECT_EQ(r.ValoriPivot[0], 129);
  EXPECT_EQ(r.ValoriPivot[8], 129);
  r.AlfaRetta = 193;
  r.ValoriPivot = {};
  r.ValoriPivot.fill(100);
  EseguiPasso(Tasto::AlfaUp, r, -1);
  EXPECT_EQ(r.AlfaRetta, 193);
  EXPECT_EQ(r.ValoriPivot[3], 100);
  EXPECT_TRUE(PuoRipetere(Tasto::AlfaUp, r));
  r.AlfaRetta = 250;
  EXPECT_FALSE(PuoRipetere(Tasto::AlfaUp, r));
  r.AlfaRetta = 5;
  EXPECT_FALSE(PuoRipetere(Tasto::AlfaDown, r));

  // The offset: refused over the ceiling (back to its value), range ends stop it.
  r = Predefinita();
  r.AlfaRetta = 192;  // 19.968 x 192 / 128 + 1 = 30.952 ms
  r.OffsetRetta = 32;
  EseguiPasso(Tasto::OffsetUp, r, -1);  // 31.016 ms: back to 32
  EXPECT_EQ(r.OffsetRetta, 32);
  r.AlfaRetta = 128;
  EseguiPasso(Tasto::OffsetUp, r, -1);
  EXPECT_EQ(r.OffsetRetta, 64);
  r.OffsetRetta = 0;
  EXPECT_FALSE(PuoRipetere(Tasto::OffsetDown, r));
  r.OffsetRetta = 5100;
  EXPECT_FALSE(PuoRipetere(Tasto::OffsetUp, r));
}

TEST(LogicaRetta, RitardiDiRipetizione) {
  const double attesi[] = {0.2,    0.1667, 0.1389, 0.1157, 0.0965, 0.0804, 0.0670, 0.0558, 0.0465,
                           0.0388, 0.0323, 0.0269, 0.0224, 0.0187, 0.0156, 0.0130, 0.01082, 0.01082};
  double r = RITARDO_INIZIALE;
  for (double a : attesi) {
    EXPECT_NEAR(r, a, 0.00006);
    r = ProssimoRitardo(r);
  }
}

TEST(LogicaRetta, NomeDelFileDellaRetta) {
  EXPECT_EQ(NomeFileRetta("C:\\gsk\\lng\\06 LPG_LVR21-MAPPA.xbm", ".xbm", false),
            "C:\\gsk\\lng\\06 LPG_LVR21-RETTA.xtz");
  EXPECT_EQ(NomeFileRetta("C:\\gsk\\lng\\02 CNG_NVR21.xbm", ".xbm", false), "C:\\gsk\\lng\\02 CNG_NVR21.xtz");
  EXPECT_EQ(NomeFileRetta("C:\\gsk\\lng\\06 LPG_LVR21-MAPPA.xtz", ".xtz", true),
            "C:\\gsk\\lng\\06 LPG_LVR21-MAPPA.xtz");
  EXPECT_EQ(NomeFileRetta("/gsk/lng/06 LPG_LVR21-MAPPA.xbm", "", false), "/gsk/lng/06 LPG_LVR21-RETTA.xtz");
}

// Only a file whose configuration bytes say a line (or that has none) is loaded as a
// line: the shipped map default is not, nor is a file whose bytes cannot be trusted.
TEST(LogicaRetta, FileDiRettaAmmessi) {
  CartellaTemporanea c;
  const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
  const std::string linea = "[BLK_5]\r\n42011431000000000000000000000000000000000462\r\n";
  const std::string mappa = "[BLK_5]\r\n42011431000000000000000000000000000000000066\r\n";
  struct Caso {
    const char* nome;
    std::string percorso;
    bool ammesso;
  } casi[] = {
      {"shipped line", lng + "06 LPG_LVR21-RETTA.xtz", true},
      {"shipped map default", lng + "02 CNG_NVR21.xtz", false},
      {"no configuration bytes", c.Scrivi("a.xtz", "[NOTE]\r\nnessuna\r\n"), true},
      {"line bytes", c.Scrivi("b.xtz", linea), true},
      {"map bytes", c.Scrivi("c.xtz", mappa), false},
      {"XOR wrong", c.Scrivi("d.xtz", "[BLK_5]\r\n42011431000000000000000000000000000000000463\r\n"), false},
      {"twice", c.Scrivi("e.xtz", linea + linea), false},
      {"key without value", c.Scrivi("f.xtz", "[NOTE]\r\nx\r\n[BLK_5]"), false},
      {"no file", c.File("g.xtz"), false},
  };
  for (const Caso& k : casi) EXPECT_EQ(FileRettaAmmesso(k.percorso), k.ammesso) << k.nome;
}

TEST(LogicaRetta, PassaggioAllaMappaPiccola) {
  ModelloEcu ecu;
  CaricaBlocchi(ecu);
  MemorieEcu m;
  for (int c = 0; c < COLONNE_MAPPA; ++c) m.AsseTempoInj[c] = static_cast<uint8_t>(4 + 6 * c);
  m.TabellaRetta.fill(128);
  ASSERT_TRUE(ecu.ImpostaValore(15, 73, 512));
  ecu.ByteConfig[15] = 0x04 | 0x01;
  ecu.ByteConfig[3] = 77;
  ListaScrittura l = ListaVuota();
  PreparaPassaggioMappa(m, ecu, l);
  EXPECT_EQ(ecu.ByteConfigModificati[15], 0x08 | 0x01);
  EXPECT_EQ(ecu.ByteConfigModificati[3], 77);
  EXPECT_EQ(ecu.ByteConfig[15], 0x05);  // the read copy stays
  EXPECT_EQ(l, (ListaScrittura{RecScrittura{0, ElementiBlocchi::Servizio::OFFSET_RETTA, 0}}));
  // 1.024 ms breakpoint (8 steps) with 0.512 ms offset: factor 192.
  for (int c = 0; c < COLONNE_MAPPA; ++c) {
    if (m.AsseTempoInj[c] == 10) {
      EXPECT_EQ(m.MappaGas[c][5], 128 * (1280 + 512) / 1280);
    }
  }
  EXPECT_EQ(m.MappaGas[0][0], 255);  // 0.512 ms breakpoint doubled and more: held to 255
}

TEST(LogicaRetta, GeometriaDelGrafico) {
  const GeometriaGraficoRetta g = InizVarMod(8055, 6795);
  EXPECT_EQ(g.OrigineY, 6435);
  EXPECT_EQ(g.TwipPerMsX, 372.0f);
  EXPECT_EQ(g.TwipPerMsY, 202.0f);
  EXPECT_EQ(g.MassimoXms, 20.0f);
  EXPECT_EQ(LineeGrigliaX(g), 10);
  EXPECT_EQ(LineeGrigliaY(g), 15);
}

TEST(LogicaRetta, LettureDeiPuntiESegnoDelloScarto) {
  ModelloEcu ecu;
  CaricaBlocchi(ecu);
  ASSERT_TRUE(ecu.ImpostaValore(15, 0, 1200));
  ASSERT_TRUE(ecu.ImpostaValore(3, 36, 1500));
  ParametriRetta r = Predefinita();
  r.OffsetRetta = 320;
  r.ValoriPivot[2] = 100;  // below the slope: negative deviation
  r.ValoriPivot[3] = 160;
  const LettureRetta l = Letture(r, ecu, "Min=", "Dead", ",");
  EXPECT_EQ(l.XPos[0], "2,43");  // 19 x 0.128 = 2.432
  EXPECT_EQ(l.YPos[0], "+0,00");
  EXPECT_EQ(l.XPos[1], "4,86");
  EXPECT_EQ(l.YPos[1], "-1,06");  // 4.864 x -28 / 128 = -1.064
  EXPECT_EQ(l.YPos[2], "+1,82");  // 7.296 x 32 / 128 = 1.824
  EXPECT_EQ(l.Alfa, "1,00");
  EXPECT_EQ(l.Offset, "1,52");
  EXPECT_EQ(l.MinOn, "Min=1,50");
  EXPECT_EQ(l.MinOnToolTip, "Dead 1.2");
}

TEST(LogicaRetta, ScieDelMarcatoreSoloAGas) {
  ModelloEcu ecu;
  CaricaBlocchi(ecu);
  StoricoMarcatore s;
  ASSERT_TRUE(ecu.ImpostaValore(1, 15, 4000));
  ASSERT_TRUE(ecu.ImpostaValore(1, 7, 5000));
  struct Caso {
    int32_t flag, alimentazione;
    float gas;
  } casi[] = {{0, 3, 0.0f}, {1, 1, 0.0f}, {1, 3, 5.0f}};
  for (const Caso& c : casi) {
    ASSERT_TRUE(ecu.ImpostaValore(1, 37, c.flag));
    ASSERT_TRUE(ecu.ImpostaValore(2, 1, c.alimentazione));
    AggiornaTempiRecenti(s, ecu);
    EXPECT_EQ(s.TempiBenzinaRecenti[0], 4.0f);
    EXPECT_EQ(s.TempiGasRecenti[0], c.gas);
  }
  EXPECT_EQ(s.TempiGasRecenti[1], 0.0f);
  EXPECT_EQ(s.TempiBenzinaRecenti[2], 4.0f);
}
