// The calibration profile from the table file (values per fuel, defaults for what is
// not there or not readable, the profile rows section by section, plain or scrambled),
// the word picker, the corrections of the three calibration points and the line
// through two calibration points with its limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "secondline/model/ModZU315Taratura.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/support/ScritturaCriptata.h"

namespace {

// "[PARAMETRI DI TARATURA]" with a comment line before each value; value k is
// valori[k - 1], or "0 0" when the list is shorter.
std::vector<std::string> Parametri(const std::vector<std::string>& valori) {
  std::vector<std::string> r = {"[PARAMETRI DI TARATURA]"};
  for (size_t k = 1; k <= 36; ++k) {
    r.push_back("; " + std::to_string(k));
    r.push_back(k <= valori.size() ? valori[k - 1] : "0 0");
  }
  return r;
}

std::vector<std::string> Profilo(const std::string& chiave, const std::string& spostamenti,
                                 const std::string& variazioni, const std::string& riferimento) {
  return {chiave, ";", "0|12|20|32|55|86|122|157", ";", spostamenti, ";", variazioni, ";", riferimento};
}

std::string Unisci(const std::vector<std::vector<std::string>>& parti) {
  std::string s;
  for (const auto& p : parti)
    for (const auto& r : p) s += r + "\r\n";
  return s;
}

// The defaults of the file form: the value each field has unless the file says otherwise.
std::vector<std::string> Predefiniti() {
  return {"50 50",   "40 40",   "8 8",   "30 30", "8 8",   "10 10", "10 10", "2 2",   "6 6",
          "1500 1500", "3000 3000", "30 30", "20 20", "75 75", "4 4",   "10 10", "40 40", "10 10",
          "6 6",     "2 2",     "3 3",   "75 75", "8 8",   "2 2",   "5 5",   "1000 1000", "50 50",
          "8 8",     "10 10",   "6 6",   "3 3",   "125 125", "75 75", "0 0", "0 0",  "0 0"};
}

}  // namespace

TEST(Taratura, EstraiParola) {
  const std::string testo = "10 20  30";
  const char* attese[] = {"10", "20", "", "30", ""};
  for (uint8_t n = 0; n < 5; ++n) EXPECT_EQ(ModZU315::EstraiParola(testo, n), attese[n]) << int(n);
  EXPECT_EQ(ModZU315::EstraiParola("", 0), "");
  EXPECT_EQ(ModZU315::EstraiParola(" 7", 1), "7");
}

TEST(Taratura, ProfiloDalFilePerCarburante) {
  BancoCollegamento b;
  std::vector<std::string> v = Predefiniti();
  v[0] = "55 60";        // 1 TempMinimaRiduttore
  v[1] = "abc 41";       // 2: no number for LPG
  v[2] = "9";            // 3: no CNG value
  v[3] = "40000 31";     // 4: beyond 16 bits for LPG
  v[4] = "8,5 9,5";      // 5: fractions, halves to even
  v[11] = "30 35";       // 12 TolleranzaGiriAlti, percent
  v[20] = "4 5";         // 21 TolleranzaMin
  v[25] = "1200 800";    // 26 DeltaTempoCarico, µs
  v[33] = "10 20";       // 34 OffsetMinimo, hundredths
  v[34] = "-5 7";        // 35 PercentualeAlfa
  const std::string gpl1 = Unisci({Profilo("[Profili di taratura GPL]", "1|2|3|4|5|6|7|8", "8|7|6|5|4|3|2|1", "900")});
  const std::string gpl2 =
      Unisci({Profilo("[Profili di taratura GPL]", "10|20|30|40|50|60|70|80", "0|1|2|3|4|5|6|7", " 1000 ")});
  const std::string cng = Unisci({Profilo("[Profili di taratura CNG]", "-1|-2|-3|-4|-5|-6|-7|-8|99", "1|1|1|1|1|1|1|1",
                                          "1500")});
  const std::string file = "[K_Time_Inj_us]\r\n8\r\n" + gpl1 + Unisci({Parametri(v)}) + cng + gpl2;
  b.cartella.Scrivi("LNG/ConfigScale.ini", file);

  RecProfiloTaratura& p = b.c.TabelleEcu.ProfiloTaratura;
  p.TickAlSecondo = 99;
  p.OffsetMassimoVerifica = 99;
  p.LimiteCurvaInferiore = 3.5;
  ModZU315::CaricaProfiliTaratura(b.c, ModZU315::CARBURANTE_GPL);
  EXPECT_EQ(p.TempMinimaRiduttore, 55);
  EXPECT_EQ(p.TickVerificaMinimo, 40);
  EXPECT_EQ(p.TickCampioniMinimo, 9);
  EXPECT_EQ(p.TickAttesaGiriAlti, 30);
  EXPECT_EQ(p.TickCampioniGiriAlti, 8);
  EXPECT_DOUBLE_EQ(p.TolleranzaGiriAlti, 0.30);
  EXPECT_DOUBLE_EQ(p.TolleranzaMin, 0.04);
  EXPECT_DOUBLE_EQ(p.DeltaTempoCarico, 1.2);
  EXPECT_DOUBLE_EQ(p.OffsetMinimo, 0.10);
  EXPECT_EQ(p.PercentualeAlfa, -5);
  EXPECT_DOUBLE_EQ(p.AlfaMassimo, 1.25);
  EXPECT_DOUBLE_EQ(p.GiriAlti, 3000);
  EXPECT_EQ(p.CicliMinMassimi, 8);
  // The built-in fields again, the curve limits left alone.
  EXPECT_EQ(p.TickAlSecondo, 4.0);
  EXPECT_EQ(p.OffsetMassimoVerifica, 3.0);
  EXPECT_EQ(p.LimiteCurvaInferiore, 3.5);
  // The second LPG section replaces the first; the CNG rows take only its first
  // eight items.
  EXPECT_EQ(p.RigheGpl.SpostamentoRiferimento, (std::array<int32_t, 8>{10, 20, 30, 40, 50, 60, 70, 80}));
  EXPECT_EQ(p.RigheGpl.VariazioneSpostamento, (std::array<int32_t, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(p.RigheGpl.OffsetRiferimento, 1000);
  EXPECT_EQ(p.RigheCng.SpostamentoRiferimento[7], -8);
  EXPECT_EQ(p.RigheCng.OffsetRiferimento, 1500);

  ModZU315::CaricaProfiliTaratura(b.c, ModZU315::CARBURANTE_CNG);
  EXPECT_EQ(p.TempMinimaRiduttore, 60);
  EXPECT_EQ(p.TickVerificaMinimo, 41);
  EXPECT_EQ(p.TickCampioniMinimo, 8);
  EXPECT_EQ(p.TickAttesaGiriAlti, 31);
  EXPECT_EQ(p.TickCampioniGiriAlti, 10);
  EXPECT_DOUBLE_EQ(p.TolleranzaGiriAlti, 0.35);
  EXPECT_DOUBLE_EQ(p.DeltaTempoCarico, 0.8);
  EXPECT_EQ(p.PercentualeAlfa, 7);

  // The same file scrambled gives the same profile.
  b.cartella.Scrivi("LNG/ConfigScale.ini", ScritturaCriptata::CodificaTesto(file));
  p = RecProfiloTaratura{};
  ModZU315::CaricaProfiliTaratura(b.c, ModZU315::CARBURANTE_CNG);
  EXPECT_DOUBLE_EQ(p.TolleranzaGiriAlti, 0.35);
  EXPECT_EQ(p.RigheGpl.OffsetRiferimento, 1000);
}

TEST(Taratura, QuelloCheIlFileNonDaRestaComEra) {
  BancoCollegamento b;
  RecProfiloTaratura& p = b.c.TabelleEcu.ProfiloTaratura;
  p.RigheGpl.OffsetRiferimento = 1234;
  p.RigheCng.SpostamentoRiferimento[0] = 77;
  p.GiriAlti = 1;
  // No file: the defaults, the rows as they were.
  ModZU315::CaricaProfiliTaratura(b.c, ModZU315::CARBURANTE_GPL);
  EXPECT_EQ(p.GiriAlti, 3000);
  EXPECT_EQ(p.RigheGpl.OffsetRiferimento, 1234);

  // Rows that cannot be read whole, a section too near the end, a parameter section
  // that ends after value 3.
  std::vector<std::string> corto = Parametri({"51 51", "41 41", "9 9"});
  corto.resize(7);
  b.cartella.Scrivi("LNG/ConfigScale.ini",
                    Unisci({Profilo("[Profili di taratura GPL]", "1|2|3|4|5|6|7", "1|1|1|1|1|1|1|1", "5"),
                            Profilo("[Profili di taratura CNG]", "1|2|3|4|5|6|7|x", "1|1|1|1|1|1|1|1", "5"),
                            corto, {"[Profili di taratura CNG]", "", "", "", "1|1|1|1|1|1|1|1"}}));
  p.GiriAlti = 1;
  ModZU315::CaricaProfiliTaratura(b.c, ModZU315::CARBURANTE_GPL);
  EXPECT_EQ(p.TempMinimaRiduttore, 51);
  EXPECT_EQ(p.TickCampioniMinimo, 9);
  EXPECT_EQ(p.TickAttesaGiriAlti, 30);
  EXPECT_EQ(p.GiriAlti, 3000);
  EXPECT_EQ(p.RigheGpl.OffsetRiferimento, 1234);
  EXPECT_EQ(p.RigheGpl.SpostamentoRiferimento[0], 0);
  EXPECT_EQ(p.RigheCng.SpostamentoRiferimento[0], 77);
}

TEST(Taratura, CorrezioniDeiTrePunti) {
  RecProfiloTaratura p;
  const struct {
    char Punto;
    double P, Q, R, S, Attesa;
  } casi[] = {
      {'M', 4.0, 3.0, 3000, 3000, 0.728},
      {'M', 12.0, 3.0, 3000, 3000, 3.952},  // capped at 4
      {'M', 2.0, 3.0, 3000, 3000, -0.728},
      {'M', 3.3, 3.0, 3000, 3000, 0},       // inside the band
      {'M', 2.7, 3.0, 3000, 3000, 0},
      {'M', 3.1, 3.0, 2000, 3000, 0.104},   // the speed outside its band
      {'M', 3.0, 3.0, 2000, 3000, 0},
      {'m', 2.0, 2.5, 0, 0, -0.416},
      {'m', 2.45, 2.5, 0, 0, 0},            // inside 2.425 .. 2.575
      {'m', 2.6, 2.5, 0, 0, 0.104},
      {'L', 2.6, 2.5, 0, 0, 0.104},
  };
  for (const auto& k : casi) {
    double c = 0;
    if (k.Punto == 'M') c = ModZU315::CalcolaCorrezioneTaraMax(p, k.P, k.Q, k.R, k.S);
    if (k.Punto == 'm') c = ModZU315::CalcolaCorrezioneTaraMin(p, k.P, k.Q);
    if (k.Punto == 'L') c = ModZU315::CalcolaCorrezioneTaraLoad(p, k.P, k.Q);
    EXPECT_DOUBLE_EQ(c, k.Attesa) << k.Punto << " " << k.P << " " << k.Q << " " << k.R;
  }
  // The load point: its own band, the min point's gain and cap.
  p.TolleranzaLoad = 0.10;
  p.GuadagnoMin = 1.0;
  EXPECT_DOUBLE_EQ(ModZU315::CalcolaCorrezioneTaraLoad(p, 2.6, 2.5), 0);
  EXPECT_DOUBLE_EQ(ModZU315::CalcolaCorrezioneTaraMin(p, 2.6, 2.5), 0.104);
  EXPECT_DOUBLE_EQ(ModZU315::CalcolaCorrezioneTaraLoad(p, 3.0, 2.0), 1.04);
  EXPECT_DOUBLE_EQ(ModZU315::CalcolaCorrezioneTaraLoad(p, 5.0, 2.0), 1.976);
}

TEST(Taratura, RettaTraDuePuntiConISuoiLimiti) {
  const struct {
    double X1, Y1, X2, Y2;
    uint8_t CodicePrima;
    float Alfa, Offset;
    uint8_t Codice, Esito;
  } casi[] = {
      {2, 2.5, 6, 7.3, 0, 1.2f, 0.104f, 0, 0},   // Offset 0.1 in one step
      {2, 2.5, 6, 7.3, 3, 1.2f, 0.104f, 3, 1},   // no limit: the code as it was
      {2, 1.7, 4, 5.7, 0, 2.0f, 0.0f, 1, 1},     // Offset -2.3; only the first limit
      {2, 2.6, 4, 3.0, 0, 0.75f, 2.184f, 3, 1},  // Alfa 0.2
      {1, 1.5, 3, 4.0, 0, 1.25f, 0.208f, 4, 1},  // Alfa exactly 1.25
      {0, 5.0, 1, 6.0, 0, 1.0f, 4.992f, 0, 0},   // Offset exactly 5.0: accepted
      {3, 1.0, 3, 9.0, 0, 1.0f, 0.0f, 0, 0},     // one petrol time: the neutral line
  };
  for (const auto& k : casi) {
    TabelleSecondaLinea t;
    t.CodiceRisultatoTaratura = k.CodicePrima;
    RecMatricePuntiMod m;
    m.X[0] = 9;
    EXPECT_EQ(ModZU315::CalcolaRettaTaratura(t, k.X1, k.Y1, k.X2, k.Y2, m), k.Esito) << k.X1 << " " << k.Y1;
    EXPECT_FLOAT_EQ(m.Alfa, k.Alfa) << k.X1 << " " << k.Y1;
    EXPECT_FLOAT_EQ(m.Offset, k.Offset) << k.X1 << " " << k.Y1;
    EXPECT_EQ(t.CodiceRisultatoTaratura, k.Codice) << k.X1 << " " << k.Y1;
    EXPECT_EQ(m.X[0], 9);  // the points are not recomputed
  }
}

// The shipped table file: the defaults for both fuels, and both fuels' rows.
TEST(Taratura, FileDistribuito) {
  BancoCollegamento b;
  const std::string file = LeggiTutto(std::string(GSK_SOURCE_DIR) + "/data/ZU740/LNG/ConfigScale.ini");
  ASSERT_FALSE(file.empty());
  b.cartella.Scrivi("LNG/ConfigScale.ini", file);
  RecProfiloTaratura& p = b.c.TabelleEcu.ProfiloTaratura;
  for (uint8_t carburante : {ModZU315::CARBURANTE_GPL, ModZU315::CARBURANTE_CNG}) {
    ModZU315::CaricaProfiliTaratura(b.c, carburante);
    RecProfiloTaratura atteso;
    atteso.RigheGpl = p.RigheGpl;
    atteso.RigheCng = p.RigheCng;
    EXPECT_EQ(p, atteso) << int(carburante);
  }
  EXPECT_EQ(p.RigheGpl.OffsetRiferimento, 1040);
  EXPECT_EQ(p.RigheGpl.SpostamentoRiferimento[3], 120);
  EXPECT_EQ(p.RigheCng.OffsetRiferimento, 1248);
  EXPECT_EQ(p.RigheCng.VariazioneSpostamento[3], 40);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
}
