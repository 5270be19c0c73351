// The Map page without a window: its layout in twips, what each grid cell shows, the
// cell edits and their bounds, the working-point pointers, the indicators and the edits
// of blocks 2 and 3 its controls make.
#include <gtest/gtest.h>

#include <string>

#include "common/CampiSecondaLinea.h"
#include "common/ui/Colori.h"
#include "secondline/calibration/DisposizioneMappa.h"
#include "secondline/calibration/LogicaMappa.h"

namespace L = LogicaMappa;
namespace D = DisposizioneMappa;

TEST(DisposizioneMappa, TitoliECaratteri) {
  const auto righe64 = D::TitoliRighe(D::PassoRigaMappa(false));
  const auto righe128 = D::TitoliRighe(D::PassoRigaMappa(true));
  EXPECT_EQ(righe64.front(), "6");
  EXPECT_EQ(righe64[2], "19");
  EXPECT_EQ(righe64.back(), "96");
  EXPECT_EQ(righe128.front(), "12");
  EXPECT_EQ(righe128[10], "140");
  EXPECT_EQ(righe128.back(), "192");
  const auto colonne = D::TitoliColonne();
  EXPECT_EQ(colonne.front(), "5");
  EXPECT_EQ(colonne[8], "25");
  EXPECT_EQ(colonne[9], "30");
  EXPECT_EQ(colonne[12], "46");
  EXPECT_EQ(colonne.back(), "61");

  const struct {
    double larghezza;
    int dimensione;
  } caratteri[] = {{17001, 11}, {17000, 10}, {15001, 10}, {15000, 8}, {14001, 8},
                   {14000, 7},  {13001, 7},  {13000, 6},  {5000, 6}};
  for (const auto& k : caratteri) EXPECT_EQ(D::DimensioneCarattere(k.larghezza), k.dimensione) << k.larghezza;

  EXPECT_EQ(D::LarghezzaColonna(3277.5), 195);
  EXPECT_EQ(D::AltezzaRiga(5515.85), 344);
}

// A maximised window: the grids side by side with their cells, the markers on their
// rows, the buttons under the grids and the column left of them.
TEST(DisposizioneMappa, PostiDaiControlli) {
  D::Ingressi in;
  in.LarghezzaForm = 19200;
  in.AltezzaForm = 15360;
  in.LarghezzaSst = 19080;
  in.AltezzaSst = 11500;
  in.Turbo = true;
  in.TagSoglia = "2";
  in.TagSogliaH = "9";
  const D::Geometria g = D::DisponiGriglieMappa(in);
  ASSERT_TRUE(g.Disposta);
  EXPECT_EQ(g.PassoRigaMappa, 128);
  EXPECT_EQ(g.DimensioneCarattere, 11);
  const double larghezza = (19080 - (2295 + 120 + 1200)) / 2.0;
  EXPECT_EQ(g.GrdMappetta.width, larghezza);
  EXPECT_EQ(g.LarghezzaColonna, D::LarghezzaColonna(larghezza));
  // margin 230, height 11500 - 1210 = 10290 - 998.4
  EXPECT_EQ(g.AltezzaRiga, D::AltezzaRiga(10290 - 15360 / 1000.0 * 65));
  EXPECT_EQ(g.GrdMappetta.height, g.AltezzaRiga * 16 + 30);
  EXPECT_EQ(g.GrdMapSample.left, 120 + 2295 + 150 + 75);
  EXPECT_EQ(g.GrdMappetta.left, g.GrdMapSample.left + larghezza + 190.8);
  EXPECT_EQ(g.GrdMappetta.top, 750);
  EXPECT_EQ(g.ImgSoglia.top, 750 + 3 * g.AltezzaRiga);
  EXPECT_EQ(g.ImgSogliaH.top, 750 + 10 * g.AltezzaRiga);
  EXPECT_EQ(g.ImgSoglia.left + g.ImgSoglia.width, g.GrdMapSample.left);
  EXPECT_EQ(g.PctPuntaMap.width, g.LarghezzaColonna);
  EXPECT_EQ(g.PctPuntaMap.height, g.AltezzaRiga / 3);
  // The five buttons 60 apart from the map grid's left, the two under the samples grid.
  EXPECT_EQ(g.PulsantiMappa[0].left, g.GrdMappetta.left);
  for (size_t i = 1; i < 5; ++i) EXPECT_DOUBLE_EQ(g.PulsantiMappa[i].left, g.PulsantiMappa[i - 1].left + larghezza / 5);
  EXPECT_EQ(g.CmdCancella.top, g.GrdMappetta.top + g.GrdMappetta.height + 153.6);
  EXPECT_EQ(g.CmdCancellaMappa.left, g.CmdCancella.left + g.CmdCancella.width + 60);
  // The target bar, one step a twentieth of it; the time row centred under it.
  EXPECT_EQ(g.ImgTarget.width, 2295);
  EXPECT_EQ(g.TagImgTarget, "114,75");
  EXPECT_EQ(g.LblTimeBack.top, g.ImgTarget.top + g.ImgTarget.height + 120);
  EXPECT_DOUBLE_EQ(g.CmdTimeDw.left - g.LblTimeBack.left,
                   g.LblTimeBack.left + g.LblTimeBack.width - (g.CmdTimeUp.left + g.CmdTimeUp.width));
  EXPECT_EQ(g.PctRetta.width, g.ImgSogliaH.left - 120);
  EXPECT_EQ(g.FrmSupport.top, g.PctRetta.top);

  // A window too small leaves everything unplaced.
  in.LarghezzaForm = in.AltezzaForm = 299;
  EXPECT_FALSE(D::DisponiGriglieMappa(in).Disposta);
}

TEST(DisposizioneMappa, ScalaTarget) {
  for (const auto& [larghezza, visibili] : {std::pair{3000.0, 11}, std::pair{4500.0, 21}}) {
    const D::Posto barra{100, 2000, larghezza, 285};
    const auto e = D::CreaEtichetteTarget(barra, larghezza / 20, 300, 195);
    int n = 0;
    for (const auto& t : e) n += t.Visibile;
    EXPECT_EQ(n, visibili) << larghezza;
    EXPECT_EQ(e.front().Testo, "-10");
    EXPECT_EQ(e.back().Testo, "10");
    EXPECT_TRUE(e.front().Visibile && e.back().Visibile);
    EXPECT_EQ(e[10].Posto_.left + 150, barra.left + larghezza / 2);
    EXPECT_EQ(e[10].Posto_.top + 195, barra.top);
    EXPECT_EQ(D::LeftTargetVal(barra, larghezza / 20, -10, 150), barra.left - 75);
    EXPECT_EQ(D::LeftTargetVal(barra, larghezza / 20, 10, 150), barra.left + larghezza - 75);
  }
}

TEST(LogicaMappa, CelleDeiTreViste) {
  // Differences with Min_Diff 3.
  const struct {
    uint8_t benzina, gas;
    L::CellaDifferenza attesa;
  } differenze[] = {{47, 50, {"3", L::NERO}},  {47, 51, {"4", L::VERDE}},  {47, 43, {"-4", L::ROSSO_SCURO}},
                    {47, 44, {"-3", L::NERO}}, {0, 40, {"", L::NERO}},     {40, 0, {"#", L::NERO_SENZA_GAS}},
                    {0, 0, {"", L::NERO}},     {1, 255, {"254", L::VERDE}}};
  for (const auto& k : differenze)
    EXPECT_EQ(L::Differenza(k.benzina, k.gas, 3), k.attesa) << int(k.benzina) << " " << int(k.gas);

  EXPECT_EQ(L::TestoCorretto(255), "-1");
  EXPECT_EQ(L::TestoCorretto(128), "-128");
  EXPECT_EQ(L::TestoCorretto(127), "127");
  EXPECT_EQ(L::TestoCampione(0, true), "0");
  EXPECT_EQ(L::TestoCampione(200, false), "");
  EXPECT_EQ(L::SfondoCampione(0, true), Colori::FINESTRA);
  EXPECT_EQ(L::SfondoCampione(9, false), L::GIALLO);
  EXPECT_EQ(L::SfondoCampione(9, true), L::CIANO_CHIARO);
  // A short buffer is padded with zeros.
  const auto b = L::Byte(std::string("\x05\x06", 2));
  EXPECT_EQ(b[1], 6);
  EXPECT_EQ(b[239], 0);
}

TEST(LogicaMappa, ModificheCelleTenuteNeiByte) {
  const struct {
    const char* testo;
    int32_t valore;
    bool sostituisci;
    std::optional<std::string> atteso;
  } casi[] = {{"0", 1, false, "1"},          {"0", -1, false, "-1"},      {"", 1, false, std::nullopt},
              {"", -1, false, std::nullopt}, {"", 0, true, "0"},          {"17", 0, true, "0"},
              {"127", 1, false, "127"},      {"-128", -1, false, "-128"}, {"12x", 1, false, std::nullopt},
              {"-", 1, false, std::nullopt}, {"300", 1, false, "127"}};
  for (const auto& k : casi) EXPECT_EQ(L::ModificaCella(k.testo, k.valore, k.sostituisci), k.atteso) << k.testo;

  // A selection dragged up and left is the same block once in order.
  const L::SelezioneMappa trascinata{9, 7, 3, 2};
  EXPECT_EQ(L::InOrdine(trascinata), (L::SelezioneMappa{3, 2, 9, 7}));
  EXPECT_TRUE(L::Selezionata(trascinata, 3, 7));
  EXPECT_TRUE(L::Selezionata(trascinata, 9, 2));
  EXPECT_FALSE(L::Selezionata(trascinata, 10, 2));
  EXPECT_FALSE(L::Selezionata(trascinata, 5, 8));
}

TEST(LogicaMappa, Puntatori) {
  const struct {
    double rpm;
    int32_t colonna;
  } giri[] = {{0, 0},    {767, 0},  {768, 1},  {2560, 8},  {2815.4, 8}, {2815.6, 9},
              {2816, 8}, {3071, 8}, {3072, 9}, {6144, 15}, {9000, 15},  {-50, 0}};
  for (const auto& k : giri) EXPECT_EQ(L::PuntatoreMappettaRpm(k.rpm), k.colonna) << k.rpm;
  const struct {
    double pressione;
    int32_t passo, riga;
  } pressioni[] = {{100, 64, 0},   {128, 64, 1},    {192, 64, 2}, {1013, 64, 14},
                   {1013, 128, 6}, {5000, 128, 14}, {10, 0, 0}};
  for (const auto& k : pressioni)
    EXPECT_EQ(L::PuntatoreMappettaVcm(k.pressione, k.passo), k.riga) << k.pressione << " " << k.passo;
}

TEST(LogicaMappa, StatoCampioniBenzina) {
  // Rows filled with `piene` rows of three samples.
  auto righe = [](int piene) {
    std::string t(240, '\0');
    for (int r = 0; r < piene; ++r)
      for (int c = 0; c < 3; ++c) t[static_cast<size_t>(r * 16 + c * 5)] = 9;
    return t;
  };
  EXPECT_EQ(L::CampioniBenzinaSufficienti(righe(6), "3", "9", "3"), false);  // 83
  EXPECT_EQ(L::CampioniBenzinaSufficienti(righe(7), "3", "9", "3"), true);   // 100
  EXPECT_EQ(L::CampioniBenzinaSufficienti(righe(7), "0", "14", "3"), false);
  EXPECT_EQ(L::CampioniBenzinaSufficienti(righe(8), "0", "14", "3"), true);
  EXPECT_EQ(L::CampioniBenzinaSufficienti(righe(8), "0", "14", "4"), false);
  EXPECT_EQ(L::CampioniBenzinaSufficienti(std::string(240, '\0'), "3", "9", "3"), false);
  // Both markers on one row, or a Tag that is no number: the shape keeps its colour.
  EXPECT_EQ(L::CampioniBenzinaSufficienti(righe(8), "5", "5", "3"), std::nullopt);
  EXPECT_EQ(L::CampioniBenzinaSufficienti(righe(8), "x", "5", "3"), std::nullopt);
}

TEST(LogicaMappa, TabellaCorrezioneTuttaZero) {
  TabelleSecondaLinea::TabellaCorrezione_t t{};
  const L::DisegnoCorrezione d = L::DisegnaTabellaCorrezione(t, 2355, 1275);
  EXPECT_EQ(d.A, 15);
  EXPECT_EQ(d.K, 41);
  ASSERT_EQ(d.Segni.size(), 157u);
  EXPECT_TRUE(d.Segni[0].Quadrato);
  for (size_t i = 1; i < d.Segni.size(); ++i) ASSERT_FALSE(d.Segni[i].Quadrato) << i;
  // The diagonal gas time = petrol time from the lower left.
  EXPECT_EQ(d.Segni[0].X, 15);
  EXPECT_EQ(d.Segni[0].Y, 1275);
  EXPECT_EQ(d.Segni[100].Y, 1275 - 525);  // 12.8 ms x 41 = 524.8
  EXPECT_LT(d.Segni[156].Y, d.Segni[100].Y);

  // Breakpoints of points 0..5 are marked, those of points 6 and 7 are not.
  for (size_t k = 184; k < 192; ++k) t[k] = static_cast<float>((k - 183) * 15);
  const L::DisegnoCorrezione p = L::DisegnaTabellaCorrezione(t, 2355, 1275);
  for (int i : {15, 30, 45, 60, 75, 90}) EXPECT_TRUE(p.Segni[static_cast<size_t>(i)].Quadrato) << i;
  for (int i : {0, 105, 120}) EXPECT_FALSE(p.Segni[static_cast<size_t>(i)].Quadrato) << i;
}

TEST(LogicaMappa, ModificheDeiControlli) {
  namespace B2 = CampiSecondaLinea::Blocco2;
  // Dynamic map: the toggles that reach the asked state, combined with a pending mask.
  EXPECT_EQ(L::MascheraMappaDinamica(0x11, 0, false), 0x11);
  EXPECT_EQ(L::MascheraMappaDinamica(0x01, 0, true), 0x10);
  EXPECT_EQ(L::MascheraMappaDinamica(0x00, 0, true), 0x11);
  EXPECT_EQ(L::MascheraMappaDinamica(0x11, 0, true), 0x00);
  EXPECT_EQ(L::MascheraMappaDinamica(0x11, 0x01, false), 0x10);  // a pending adaptivity toggle kept
  EXPECT_TRUE(L::MappaDinamicaAccesa(0x11));
  EXPECT_FALSE(L::MappaDinamicaAccesa(B2::BIT_MAPPA_DINAMICA));
  // After the block-2 encoder (bit 0 always set), a mask of 0x11 on 0x11 clears bit 4.
  EXPECT_EQ(((0x11 ^ L::MascheraMappaDinamica(0x11, 0, false)) | B2::BIT_SEMPRE_1) & B2::BIT_MAPPA_DINAMICA, 0);

  EXPECT_EQ(L::OpzioniBloccoBenzina(0x03, true), 0x0B);
  EXPECT_EQ(L::OpzioniBloccoBenzina(0x0B, false), 0x03);

  // Time buttons keep the threshold row in the high nibble.
  EXPECT_EQ(L::ByteTempo("1", -1, 0x51), 0x51);
  EXPECT_EQ(L::ByteTempo("10", 1, 0x3A), 0x3A);
  EXPECT_EQ(L::ByteTempo("4", 1, 0x74), 0x75);
  EXPECT_EQ(L::ByteTempo("", -1, 0x20), 0x21);

  // Target: a click left of the bar -10, beyond its right end +10, else its step.
  EXPECT_EQ(L::PassoTarget(-500, 150, 114.75), 0);
  EXPECT_EQ(L::PassoTarget(9000, 150, 114.75), 20);
  EXPECT_EQ(L::PassoTarget(114.75 * 7 - 75, 150, 114.75), 7);
  EXPECT_EQ(L::PassoTarget(114.75 * 7 - 76, 150, 114.75), 6);
  EXPECT_EQ(L::PassoTarget(100, 150, 0), std::nullopt);

  // Min_Diff and Max_Val boxes.
  for (int k : {8, 13, int{'0'}, int{'9'}}) EXPECT_TRUE(L::TastoCasella(k)) << k;
  for (int k : {27, int{'a'}, int{'-'}, int{' '}, int{'.'}}) EXPECT_FALSE(L::TastoCasella(k)) << k;
  EXPECT_EQ(L::ConfermaCasella("0", "7").Valore, 1);
  EXPECT_EQ(L::ConfermaCasella("75", "7").Valore, 40);
  EXPECT_EQ(L::ConfermaCasella("075", "7").Testo, "40");
  EXPECT_EQ(L::ConfermaCasella("", "7").Testo, "7");
  EXPECT_EQ(L::ConfermaCasella("", "").Valore, 1);

  EXPECT_EQ(L::LampeggioMappaDinamica(0x00C0FFFF), 0x0080FFFFu);
  EXPECT_EQ(L::LampeggioMappaDinamica(0x0080FFFF), 0x0000FFFFu);
  EXPECT_EQ(L::LampeggioMappaDinamica(0x0000FFFF), 0x00C0FFFFu);
  EXPECT_EQ(L::LampeggioMappaDinamica(Colori::FACCIA_PULSANTE), 0x00C0FFFFu);

  DatiZU315 d;
  d.ModificheBlocco2.OpzioniBlocco2 = 0;
  d.ModificheBlocco3.OpzioniBlocco3 = NessunaModifica::BYTE;
  EXPECT_FALSE(L::AdattivitaInSospeso(d));
  d.ModificheBlocco2.OpzioniBlocco2 = 0x01;
  EXPECT_TRUE(L::AdattivitaInSospeso(d));
}

TEST(LogicaMappa, ControlliInterpolazione) {
  for (const auto& [testo, valore] : {std::pair{"abc", 4}, {"0", 1}, {"12", 10}, {"", 4}, {"7", 7}})
    EXPECT_EQ(L::MaxVariazione(testo), valore) << testo;
  RecBlocco3 b3;
  b3.MinDiffCorrezione = 6;
  b3.Target = -2;
  // The high marker below the last row gives the map's last row.
  L::ParametriInterpolazione p = L::Interpolazione("3", "15", "4", "abc", b3);
  EXPECT_EQ(p.PrimaRiga, 3);
  EXPECT_EQ(p.UltimaRiga, 14);
  EXPECT_EQ(p.DifferenzaMinima, 4);
  EXPECT_EQ(p.DifferenzaTarget, -2);
  EXPECT_EQ(p.DeltaMassimo, 4);
  // An emptied Min_Diff box: block 3's value.
  p = L::Interpolazione("0", "9", "", "2", b3);
  EXPECT_EQ(p.UltimaRiga, 9);
  EXPECT_EQ(p.DifferenzaMinima, 6);
  EXPECT_EQ(p.DeltaMassimo, 2);
}

TEST(LogicaMappa, RotazioneLetture) {
  RichiesteEcu r;
  r.CampioniDaLeggere = -1;
  double attesa = 0;
  std::vector<std::pair<int, int32_t>> chieste;  // refresh, kind
  for (int refresh = 0; refresh < 15; ++refresh) {
    if (L::RuotaLetturaCampioni(r, attesa)) chieste.emplace_back(refresh, r.CampioniDaLeggere);
    // The polling step serves the flag; the read asked at refresh 3 fails twice and
    // stays raised until refresh 5.
    if (refresh != 3 && refresh != 4) r.RICH_LEGGI_CAMPIONI = RichiesteEcu::NO;
  }
  const std::vector<std::pair<int, int32_t>> attese{{0, 0}, {3, 1}, {8, 2}, {11, 3}, {14, 0}};
  EXPECT_EQ(chieste, attese);
}
