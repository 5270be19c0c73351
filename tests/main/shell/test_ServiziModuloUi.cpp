#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "main/shell/ServiziModuloUi.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

int argc = 1;
char nome[] = "test_main_shell_servizi";
char* argv[] = {nome, nullptr};

// A two-language dictionary: entries 20 and 21 name the fuels, the wizard's error
// texts follow the marker "[GSK_Err2]" at entry 30.
std::string Lingua(const std::string& intestazione, const std::string& sigla) {
  std::string t = "###\r\n" + intestazione + "\r\n";
  for (int i = 0; i < 20; ++i) t += "_BLANK_\r\n";
  t += sigla + "GPL\r\n" + sigla + "CNG\r\n";
  for (int i = 22; i < 30; ++i) t += "_BLANK_\r\n";
  t += "[GSK_Err2]\r\n";
  for (int i = 0; i < 12; ++i) t += sigla + "e" + std::to_string(i) + "\r\n";
  return t;
}

class ServiziModuloUi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void Carica(std::string_view testo, int16_t lingua) {
    cartella.Scrivi("lng/dbm.diz", testo);
    cartella.Scrivi("lng/dbm.con", std::to_string(lingua) + "\r\n");
    diz.PathDizionario(cartella.File("lng/dbm.diz"));
    diz.PathAttualeLingua(cartella.File("lng/dbm.con"));
    diz.LoadDizionario();
  }
  CartellaTemporanea cartella;
  ClsLingue diz;
  DatiServiziModulo dati;
};

}  // namespace

TEST_F(ServiziModuloUi, RiempiComboDaTabella) {
  std::vector<RecSensLevel> t(4);
  t[0].Nome = "Sensore A";
  t[1].Nome = "Sensore \xC8";
  t[3].Nome = "dopo un vuoto";
  QComboBox c;
  c.addItem("vecchio");
  ModMain::RiempiComboDaTabella(c, t);
  ASSERT_EQ(c.count(), 2);  // list index = table index: nothing after an empty name
  EXPECT_EQ(c.itemText(1), QString::fromUtf8("Sensore \xC3\x88"));
}

TEST_F(ServiziModuloUi, RiempiCmbTipoIniettore) {
  Carica(Lingua("#Italiano&1&IT", "") + Lingua("#English&1&EN", "en "), 1);
  TabelleFile tabelle;
  tabelle.TabellaTipiInj.assign(4, RecTipoInj{});
  const std::pair<const char*, int32_t> righe[] = {{"Rail", 0}, {"Keihin", 1}, {"Matrix", 2}, {"Altro", 3}};
  for (size_t i = 0; i < 4; ++i) {
    tabelle.TabellaTipiInj[i].Nome = righe[i].first;
    tabelle.TabellaTipiInj[i].Carburante = righe[i].second;
    tabelle.TabellaTipiInj[i].Id = static_cast<int32_t>(10 + i);
  }
  QComboBox commutazione, autoTaratura;
  commutazione.addItem("vecchio");
  dati.ElencoIdTipoIniettore = {99};
  ModMain::RiempiCmbTipoIniettore(tabelle, diz, dati, &commutazione, &autoTaratura);
  const QStringList attesi{"Rail", "Keihin - en GPL", "Matrix - en CNG", "Altro"};
  for (QComboBox* c : {&commutazione, &autoTaratura}) {
    ASSERT_EQ(c->count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c->itemText(i), attesi[i]);
  }
  EXPECT_EQ(dati.ElencoIdTipoIniettore, (std::vector<int32_t>{10, 11, 12, 13}));
  ModMain::RiempiCmbTipoIniettore(tabelle, diz, dati, nullptr, nullptr);  // no page built yet
  EXPECT_EQ(dati.ElencoIdTipoIniettore.size(), 4u);
}

TEST_F(ServiziModuloUi, TestiErroreDellaProceduraGuidata) {
  Carica(Lingua("#Italiano&1&IT", "") + Lingua("#English&1&EN", "en "), 1);
  struct Caso {
    uint8_t codice;
    int32_t a, b, c;
    std::string atteso;
  } casi[] = {
      {255, 0, 0, 0, "en e0"},
      {254, 0, 0, 0, "en e1"},
      {253, 0, 0, 0, "en e2\r\nen e3"},
      {253, -1, 0, 0, "en e2\r\nen e4"},
      {252, -1, 0, 0, "en e5\r\nen e6"},
      {252, 0, 1, 0, "en e5\r\nen e7"},
      {251, 0, 0, 0, "en e8"},
      {250, 0, 0, 0, "en e9\r\nen e10"},
      {250, 0, 0, 5, "en e9\r\nen e11"},
      {0, 0, 0, 0, ""},
      {249, 0, 0, 0, ""},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(ModGsk::LeggiTestoErrore(diz, dati, c.codice, c.a, c.b, c.c), c.atteso) << int(c.codice);
  EXPECT_EQ(dati.OffsetTestiErrore, 31);
}

TEST_F(ServiziModuloUi, TestiErroreSenzaMarcatore) {
  Carica("###\r\n#Italiano&1&IT\r\nuno\r\ndue\r\n", 0);
  dati.OffsetTestiErrore = 5;
  EXPECT_EQ(ModGsk::LeggiTestoErrore(diz, dati, 255, 0, 0, 0), "");
  EXPECT_EQ(dati.OffsetTestiErrore, -1);
}

TEST_F(ServiziModuloUi, CoefficientiConRisoluzioneMappa) {
  ModelloEcu modello;
  for (int k = 0; k < 51; ++k) modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].AggiungiVariabile("UB", 6 + k, 1);
  modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 50, 2);
  RecCoefficienti r;
  r.div_fact = 4;
  r.m_mappa.fill(6);
  r.q_mappa.fill(2);
  std::array<int32_t, CELLE_MAPPA> mappa;
  mappa.fill(3);
  ASSERT_TRUE(ModMain::ApplicaCoefficientiMappa(modello, dati, mappa, r));
  EXPECT_EQ(dati.RisoluzioneMappa, 64);
  EXPECT_EQ(mappa[0], 5);  // 3 x 6 / 4 + 2 / 4 = 5
  // The resolution is read even when the record cannot be applied.
  modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 50, 0);
  EXPECT_FALSE(ModMain::ApplicaCoefficientiMappa(modello, dati, mappa, RecCoefficienti{}));
  EXPECT_EQ(dati.RisoluzioneMappa, 128);
  EXPECT_EQ(mappa[0], 5);
}
