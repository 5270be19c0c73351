// The run-time files shipped in data/lng: they must read cleanly with the readers
// that use them, and the dictionary must keep its layout rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "main/startup/ClsLingue.h"
#include "main/startup/FileCoefficienti.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

namespace {

const std::string LNG = std::string(GSK_SOURCE_DIR) + "/data/lng/";

// The entries that windows read by their number.
constexpr int FISSE[] = {0,  2,  9,  16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                         34, 36, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
                         56, 57, 61, 63, 64, 66, 67, 68, 69, 70, 71, 72, 73, 360};
constexpr int PRIMA_SEZIONE = 400;

}  // namespace

class Dizionari : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(Dizionari, SiCaricaESegueLaRegola) {
  auto [file, marchio] = GetParam();
  CartellaTemporanea c;
  ClsLingue d;
  d.PathDizionario(LNG + file);
  d.PathAttualeLingua(c.File("prova.con"));  // the shipped folder is never written
  c.Scrivi("prova.con", "1\r\n");
  d.LoadDizionario();

  ASSERT_EQ(d.UboundLingue(), 1);
  EXPECT_EQ(d.NomeLingua(0), "Italiano");
  EXPECT_EQ(d.NomeLingua(1), "English");
  EXPECT_EQ(d.Sigla(0), "IT");
  EXPECT_EQ(d.Sigla(1), "EN");
  EXPECT_EQ(d.UboundVociLingua(1), d.UboundVoci());  // rows aligned
  EXPECT_EQ(d.VoceDizionario(0, 0), marchio);
  EXPECT_EQ(d.VoceDizionario(1, 0), marchio);
  for (int voce : FISSE) {
    EXPECT_FALSE(d.VoceDizionario(0, static_cast<int16_t>(voce)).empty()) << voce;
    EXPECT_FALSE(d.VoceDizionario(1, static_cast<int16_t>(voce)).empty()) << voce;
  }

  // Every marker lies past the fixed entries, once, at the same row in both languages.
  std::set<std::string> marcatori;
  for (int v = 0; v <= d.UboundVoci(); ++v) {
    std::string t = d.VoceDizionario(0, static_cast<int16_t>(v));
    if (t.size() < 3 || t.front() != '[' || t.back() != ']') continue;
    EXPECT_GE(v, PRIMA_SEZIONE) << t;
    EXPECT_TRUE(marcatori.insert(t).second) << t << " twice";
    EXPECT_EQ(d.VoceDizionario(1, static_cast<int16_t>(v)), t);
  }
  for (const char* m : {"[START_ICONA]", "[GSK_Err2]"}) EXPECT_TRUE(marcatori.count(m)) << m;
  int16_t errori = ModLingue::TrovaMarcatore(d, "[GSK_Err2]");
  EXPECT_FALSE(ModLingue::VoceDopoMarcatore(d, errori, 12).empty());
  EXPECT_EQ(ModLingue::LeggiPercorsoIcona(d, 0, LNG + "ico/"), LNG + "ico/it.png");
  EXPECT_EQ(ModLingue::LeggiPercorsoIcona(d, 1, LNG + "ico/"), LNG + "ico/en.png");
}

// The calibration's closing notes come after it switched the suspended functions on
// again: they say so, and ask the installer for nothing.
TEST_P(Dizionari, LaTaraturaDiceDiAverRiattivatoLeFunzioni) {
  auto [file, marchio] = GetParam();
  CartellaTemporanea c;
  ClsLingue d;
  d.PathDizionario(LNG + file);
  d.PathAttualeLingua(c.File("prova.con"));
  c.Scrivi("prova.con", "1\r\n");
  d.LoadDizionario();
  const int16_t m = ModLingue::TrovaMarcatore(d, "[Frm_AutoTuning]");
  ASSERT_GE(m, 0);
  const struct {
    int16_t lingua;
    const char* fatto;
    const char* richiesta;
  } lingue[] = {{0, "stata riattivata.", "se serve"}, {1, "has been switched on again.", "if needed"}};
  for (const auto& l : lingue)
    for (int n : {34, 35, 36}) {
      const std::string t = d.VoceDizionario(l.lingua, static_cast<int16_t>(m + n));
      EXPECT_NE(t.find(l.fatto), std::string::npos) << marchio << " " << l.lingua << " +" << n << ": " << t;
      EXPECT_EQ(t.find(l.richiesta), std::string::npos) << marchio << " " << l.lingua << " +" << n << ": " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Marchi, Dizionari,
                         ::testing::Values(std::pair{"dbm.diz", "Brimora"}, std::pair{"dtz.diz", "TessaroNew"}),
                         [](const auto& caso) { return std::string(caso.param.second); });

class FileDelleTabelle : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(FileDelleTabelle, SiLeggeSenzaErrori) {
  auto [file, estensione] = GetParam();
  MessaggiFinti messaggi;
  TabelleFile t;
  ModMain::LeggiRigheFile(LNG + file, t.RigheFileTabelle);
  ModMain::LeggiVersioniEDeffo(t.RigheFileTabelle, t);
  auto problemi = ModBlck::LeggiTipo_Inj_SensLevel_Lambda(t.RigheFileTabelle, t, "/opt/gsk", LNG + file);
  ModMain::LeggiFattoriK(t.RigheFileTabelle, t);
  EXPECT_TRUE(problemi.empty()) << (problemi.empty() ? "" : problemi[0]);
  EXPECT_TRUE(messaggi.Mostrati().empty());

  EXPECT_EQ(t.VersioneNuovoHw3, 0x103);
  EXPECT_EQ(t.VersioneSecondaGenerazione[1], 0x300);
  EXPECT_EQ(t.K_Lambda, 6);
  EXPECT_EQ(t.TabellaTipiInj.size(), 5u);
  EXPECT_FALSE(t.TabellaTipiInj[0].Nome.empty());
  EXPECT_EQ(t.TabellaSensLevelHw3.size(), 3u);
  EXPECT_EQ(t.TabellaSensLevelHw5.size(), 3u);
  EXPECT_EQ(t.TabellaLambda[0].Id, 0);
  // Each probe's default levels (high front, low front, high rear, low rear) keep a
  // high level at least its low one, or choosing the probe would write inverted
  // emulation levels that the level boxes' pair rule then fights.
  for (const auto& sonda : t.TabellaLambda) {
    EXPECT_GE(sonda.Livello[0], sonda.Livello[1]) << sonda.Nome;
    EXPECT_GE(sonda.Livello[2], sonda.Livello[3]) << sonda.Nome;
  }
  EXPECT_EQ(t.TabellaSensTemp.size(), 3u);
  for (const RecTipoInj& r : t.TabellaTipiInj) EXPECT_EQ(r.Dato6 % 8, 0) << r.Nome;  // opening times in steps of 8
  EXPECT_EQ(t.PercorsoDefaultLpg, std::string("/opt/gsk\\lng\\06 LPG_LVR21-MAPPA.") + estensione);
  EXPECT_TRUE(t.ChiediSospensioneAdattivita);
  EXPECT_EQ(ModMain::LeggiCorrezioneIniettore(t.RigheFileTabelle, 5, -1), 12);
  EXPECT_EQ(ModMain::LeggiIndiceConfigurazione(t.RigheFileTabelle, 40), 4);
  auto nomi = ModMain::RigaDopoChiave(t.RigheFileTabelle, "[Tipo sensore pressione]");
  ASSERT_TRUE(nomi);
  ModBlck::CaricaTabellaDaListe(*nomi, t.RigheFileTabelle[static_cast<size_t>(
                                           std::find(t.RigheFileTabelle.begin(), t.RigheFileTabelle.end(), *nomi) -
                                           t.RigheFileTabelle.begin() + 1)],
                                t);
  EXPECT_EQ(t.TabellaSensPressione.size(), 3u);
  EXPECT_EQ(t.TabellaSensPressione[2].Valore, 2);
}

INSTANTIATE_TEST_SUITE_P(Marchi, FileDelleTabelle,
                         ::testing::Values(std::pair{"ConfigScBrm.ini", "xbm"}, std::pair{"ConfigTzr.ini", "xtz"}),
                         [](const auto& caso) { return std::string(caso.param.second); });

TEST(FileCoefficientiInstallati, SiLeggeESiApplica) {
  std::vector<RecCoefficienti> tabella;
  ASSERT_TRUE(ModMain::CercaFileCoefficienti(LNG, tabella));
  const RecCoefficienti* r = ModMain::TrovaCoefficienti(tabella, 4);
  ASSERT_NE(r, nullptr);
  std::array<int32_t, CELLE_MAPPA> mappa;
  mappa.fill(128);
  ASSERT_TRUE(ModMain::ApplicaCoefficientiMappa(mappa, *r));
  EXPECT_EQ(mappa[0], 128);                                        // low rpm, low load: unchanged
  EXPECT_GT(mappa[23 * COLONNE_MAPPA + 22], 128);                  // high rpm, high load: richer
  EXPECT_LE(mappa[23 * COLONNE_MAPPA + 22], 128 * 115 / 100);      // and only slightly
}
