// The sensors page's rules where a wrong number reaches the ECU or the screen: what
// each control writes, which entry a block value selects, the temperature sensor's
// code whatever the table's order, the level section's arithmetic and texts.
#include <gtest/gtest.h>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "main/pages/settings/LogicaSensori.h"

using namespace LogicaSensori;
using namespace ElementiBlocchi;

namespace {

const std::string SEP = ",";
const Numeri::Campo TUTTO{};

TEST(LogicaSensori, OgniControlloScriveSoloIlSuoElementoEIlSuoBit) {
  EXPECT_EQ(Turbo(1), (ListaScrittura{{1, Configurazione::OPZIONI, 0x40}}));
  EXPECT_EQ(Turbo(0), (ListaScrittura{{0, Configurazione::OPZIONI, 0x40}}));
  EXPECT_EQ(FineGas(1), (ListaScrittura{{1, Configurazione::OPZIONI, 0x80}}));
  EXPECT_EQ(FineGas(0), (ListaScrittura{{0, Configurazione::OPZIONI, 0x80}}));
  EXPECT_EQ(PassoRigaMap(1), 128);
  EXPECT_EQ(PassoRigaMap(0), 64);
  EXPECT_TRUE(TurboRifiutato(0x10));
  EXPECT_TRUE(TurboRifiutato(0x1F));
  EXPECT_FALSE(TurboRifiutato(0xEF));

  EXPECT_EQ(PressioneFineGas("1,2", SEP, TUTTO), (ListaScrittura{{1200, 39, 0}}));
  EXPECT_EQ(TempoFineGas("2,5", SEP, TUTTO), (ListaScrittura{{2500, 40, 0}}));
  EXPECT_FALSE(PressioneFineGas("abc", SEP, TUTTO));
  EXPECT_EQ(DeltaTemperaturaMinima("7,9", SEP, TUTTO), (ListaScrittura{{7, 4, 0}}));

  // Minimum temperature: off clears the enable bit with temperature 0; a temperature
  // sets it; temperature first, one block-15 list.
  EXPECT_EQ(TemperaturaMinima(0, "OFF", SEP, TUTTO), (ListaScrittura{{0, 3, 0}, {0, 5, 0x02}}));
  EXPECT_EQ(TemperaturaMinima(2, "15", SEP, TUTTO), (ListaScrittura{{15, 3, 0}, {1, 5, 0x02}}));
}

// An entry whose number its element cannot hold gives no write at all: never a value
// cut to the element's bytes, saturated, or left to an undefined conversion.
TEST(LogicaSensori, UnaVoceFuoriDalCampoNonScriveNulla) {
  const Numeri::Campo sw{-32768, 32767}, ub{0, 255}, uw{0, 65535};
  EXPECT_FALSE(TemperaturaMinima(5, "99999999999", SEP, sw));
  EXPECT_FALSE(TemperaturaMinima(5, "99999999999", SEP, TUTTO));
  EXPECT_FALSE(TemperaturaMinima(5, "-40000", SEP, sw));
  EXPECT_EQ(TemperaturaMinima(5, "-32768,9", SEP, sw), (ListaScrittura{{-32768, 3, 0}, {1, 5, 0x02}}));
  EXPECT_EQ(TemperaturaMinima(0, "99999999999", SEP, sw), (ListaScrittura{{0, 3, 0}, {0, 5, 0x02}}));  // off
  EXPECT_FALSE(DeltaTemperaturaMinima("256", SEP, ub));
  EXPECT_FALSE(DeltaTemperaturaMinima("-1", SEP, ub));
  EXPECT_EQ(DeltaTemperaturaMinima("255,9", SEP, ub), (ListaScrittura{{255, 4, 0}}));
  EXPECT_FALSE(PressioneFineGas("65,536", SEP, uw));
  EXPECT_EQ(PressioneFineGas("65,535", SEP, uw), (ListaScrittura{{65535, 39, 0}}));
  EXPECT_FALSE(TempoFineGas("1e300", SEP, TUTTO));
  EXPECT_FALSE(TempoRallentamento("1285", SEP, ub));  // stores 256
  EXPECT_EQ(TempoRallentamento("1284", SEP, ub), (ListaScrittura{{255, ObdData::TEMPO_RALLENTAMENTO, 0}}));
  EXPECT_FALSE(TempoRallentamento("99999999999", SEP, TUTTO));
  EXPECT_FALSE(SensorePressione({{"a", 300}}, 0, ub));
}

TEST(LogicaSensori, TempoDiRallentamentoMemorizzatoEMostrato) {
  struct Caso {
    const char* voce;
    int32_t memorizzato;
  } casi[] = {{"5", 0}, {"9", 0}, {"10", 1}, {"15", 2}, {"20", 3}, {"0", 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.voce);
    EXPECT_EQ(TempoRallentamento(c.voce, SEP, TUTTO),
              (ListaScrittura{{c.memorizzato, ObdData::TEMPO_RALLENTAMENTO, 0}}));
  }
  const Voci voci{"5", "10", "15", "20"};
  EXPECT_EQ(IndiceRallentamento(voci, 0, SEP), 0);
  EXPECT_EQ(IndiceRallentamento(voci, 3, SEP), 3);
  EXPECT_EQ(IndiceRallentamento(voci, 9, SEP), -1);
}

TEST(LogicaSensori, SelezioniDaiValoriDelBlocco) {
  const Voci bar{"0,8", "1", "1,2"};
  EXPECT_EQ(PrimaAlmeno(bar, 1000, 1000, SEP), 1);  // equal
  EXPECT_EQ(PrimaAlmeno(bar, 1100, 1000, SEP), 2);  // between: the higher
  EXPECT_EQ(PrimaAlmeno(bar, 1300, 1000, SEP), -1); // above the last
  EXPECT_EQ(PrimaAlmeno(bar, 0, 1000, SEP), 0);

  const Voci temperature{"OFF", "10", "15", "20"};
  EXPECT_EQ(IndiceTemperaturaMinima(temperature, 15, 0x00, SEP), 0);  // disabled: off whatever element 3
  EXPECT_EQ(IndiceTemperaturaMinima(temperature, 15, 0x02, SEP), 2);
  EXPECT_EQ(IndiceTemperaturaMinima(temperature, 17, 0x02, SEP), -1);
  EXPECT_EQ(PrimaUguale({"2", "4", "6"}, 4, SEP), 1);

  const std::vector<RecSensPressione> pressione{{"a", 0}, {"b", 1}, {"c", 1}};
  EXPECT_EQ(IndiceSensorePressione(pressione, 1), 2);
  EXPECT_EQ(IndiceSensorePressione(pressione, 5), -1);
  EXPECT_EQ(SensorePressione(pressione, 1, TUTTO), (ListaScrittura{{1, 47, 0}}));
  EXPECT_FALSE(SensorePressione(pressione, 3, TUTTO));
  EXPECT_FALSE(SensorePressione(pressione, -1, TUTTO));
}

// The sensor shown and the code written go by one key: a table numbered from 01,
// out of order or with gaps never shows one sensor and writes another's code.
TEST(LogicaSensori, IlSensoreDiTemperaturaMostratoEQuelloScritto) {
  const std::vector<std::vector<RecSensTemp>> tabelle{
      {{"NTC 4,7", 0, 0}, {"NTC 2,2", 1, 1}, {"NTC 10", 2, 2}},
      {{"NTC 4,7", 1, 0}, {"NTC 2,2", 2, 1}, {"NTC 10", 3, 2}},
      {{"NTC 10", 7, 20}, {"NTC 4,7", 3, 5}, {"NTC 2,2", 0, 9}},
  };
  for (const auto& t : tabelle) {
    for (const RecSensTemp& s : t) {
      const int indice = IndiceSensoreTemperatura(t, s.Valore);
      ASSERT_GE(indice, 0);
      EXPECT_EQ(t[static_cast<size_t>(indice)].Nome, s.Nome);
      EXPECT_EQ(SensoreTemperatura(t, indice), (ListaScrittura{{s.Valore, 46, 0}}));
    }
  }
  // Two entries with one code: the later is shown.
  const std::vector<RecSensTemp> doppi{{"A", 0, 4}, {"B", 1, 4}};
  EXPECT_EQ(IndiceSensoreTemperatura(doppi, 4), 1);
  EXPECT_EQ(IndiceSensoreTemperatura(doppi, 3), -1);
  EXPECT_FALSE(SensoreTemperatura(doppi, 2));
}

TEST(LogicaSensori, ListeDelFileTabelleDanneggiateSonoSegnalateELeAltreRestano) {
  const std::vector<std::string> righe{
      "[Pressione di fine gas bar]", "800|1000|x", "[Tempo di fine gas ms]", "1000|2000",
      "[Tipo sensore pressione]", "A|B", "0|1", "[CmbMinTempGas]", "10|15", "[CmbSlowingTime]"};
  const ListeSensori l = LeggiListe(righe);
  EXPECT_FALSE(l.Pressioni);
  EXPECT_EQ(l.Tempi, "1000|2000");
  EXPECT_EQ(l.NomiPressione, "A|B");
  EXPECT_EQ(l.ValoriPressione, "0|1");
  EXPECT_EQ(l.TemperatureMinime, "10|15");
  EXPECT_FALSE(l.DeltaMinime);
  EXPECT_FALSE(l.Rallentamenti);
  ASSERT_EQ(l.Problemi.size(), 2u);  // the pressure list and the slowing time key on the last line
  EXPECT_NE(l.Problemi[0].find("\"x\""), std::string::npos) << l.Problemi[0];
}

// Each list is checked against the element it feeds, item by item as the page shows
// and writes it: the first item that does not fit is named and the list left out.
TEST(LogicaSensori, ListeConVociCheLElementoNonContiene) {
  CampiSensori campi;
  campi.PressioneFineGas = campi.TempoFineGas = {0, 65535};
  campi.SensorePressione = campi.DeltaTemperaturaMinima = campi.Rallentamento = {0, 255};
  campi.TemperaturaMinima = {-32768, 32767};
  struct Caso {
    const char* chiave;
    const char* elenco;
    const char* voce;  // the item named, nullptr when the list is good
  } casi[] = {
      {"[CmbMinTempGas]", "2|4|6|8|99999999999", "99999999999"},
      {"[CmbMinTempGas]", "-10|-5|0|5|32767", nullptr},
      {"[CmbMinTempGas]", "-32769|0", "-32769"},
      {"[CmbDeltaMinTempGas]", "2|4|300", "300"},
      {"[CmbDeltaMinTempGas]", "2|4|6|8|10", nullptr},
      {"[Pressione di fine gas bar]", "500|1000|70000", "70000"},
      {"[Tempo di fine gas ms]", "1000|1e30", "1e30"},
      {"[Tempo di fine gas ms]", "1000|65535", nullptr},
      {"[CmbSlowingTime]", "5|10|1285", "1285"},
      {"[CmbSlowingTime]", "5|10|abc", "abc"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.chiave) + " " + c.elenco);
    const ListeSensori l = LeggiListe({c.chiave, c.elenco}, campi);
    const std::optional<std::string>* lista = std::string(c.chiave) == "[CmbMinTempGas]"       ? &l.TemperatureMinime
                                              : std::string(c.chiave) == "[CmbDeltaMinTempGas]" ? &l.DeltaMinime
                                              : std::string(c.chiave) == "[CmbSlowingTime]"     ? &l.Rallentamenti
                                              : std::string(c.chiave) == "[Tempo di fine gas ms]" ? &l.Tempi
                                                                                                 : &l.Pressioni;
    if (!c.voce) {
      EXPECT_TRUE(l.Problemi.empty());
      EXPECT_EQ(*lista, c.elenco);
      continue;
    }
    EXPECT_FALSE(*lista);
    ASSERT_EQ(l.Problemi.size(), 1u);
    EXPECT_NE(l.Problemi[0].find(std::string("\"") + c.voce + "\""), std::string::npos) << l.Problemi[0];
    EXPECT_EQ(l.Problemi[0].rfind(c.chiave, 0), 0u) << l.Problemi[0];
  }
  // A pressure sensor value its element cannot hold is named; the names stay.
  const ListeSensori l = LeggiListe({"[Tipo sensore pressione]", "A|B", "1|256"}, campi);
  ASSERT_EQ(l.Problemi.size(), 1u);
  EXPECT_NE(l.Problemi[0].find("\"256\""), std::string::npos) << l.Problemi[0];
}

// ---- Level section -------------------------------------------------------------------

TEST(LogicaSensori, TestiInVolt) {
  struct Caso {
    int32_t conteggi;
    const char* soglia;
    const char* live;
  } casi[] = {{200, "0,98 (v)", "0,977"}, {512, "2,5 (v)", "2,5"},  {128, "0,62 (v)", "0,625"},
              {1023, "5 (v)", "4,995"},   {666, "3,25 (v)", "3,252"}, {64, "0,31 (v)", "0,312"},
              {1200, "5,86 (v)", "5,859"}, {0, "0 (v)", "0"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.conteggi);
    EXPECT_EQ(TestoSoglia(c.conteggi, SEP), c.soglia);
    EXPECT_EQ(TestoLive(c.conteggi, SEP), c.live);
  }
  EXPECT_EQ(TestoSoglia(200, "."), "0.98 (v)");
}

TEST(LogicaSensori, RigheLampadeERiservaNelleDueOrientazioni) {
  const Soglie s{200, 400, 600, 800};  // elements 28..31
  // Rising: row 0 shows element 31, row 3 element 28.
  EXPECT_EQ(ElementoRiga(0, false), 31);
  EXPECT_EQ(ElementoRiga(3, false), 28);
  EXPECT_EQ(ElementoRiga(0, true), 28);
  EXPECT_EQ(ElementoRiga(3, true), 31);

  EXPECT_EQ(Lampade(s, 500, false), (std::array<bool, 4>{false, false, true, true}));
  EXPECT_FALSE(RiservaVisibile(s, 500, false));
  EXPECT_EQ(Lampade(s, 200, false), (std::array<bool, 4>{false, false, false, false}));
  EXPECT_TRUE(RiservaVisibile(s, 200, false));  // at the threshold counts as reserve

  EXPECT_EQ(Lampade(s, 500, true), (std::array<bool, 4>{false, false, true, true}));
  EXPECT_FALSE(RiservaVisibile(s, 500, true));
  EXPECT_EQ(Lampade(s, 800, true), (std::array<bool, 4>{false, false, false, false}));
  EXPECT_TRUE(RiservaVisibile(s, 800, true));
  EXPECT_FALSE(RiservaVisibile(s, 799, true));
}

TEST(LogicaSensori, MassimoEMinimoDallaLettura) {
  const Livelli l{40, 200, 300, 500, 900, 1000};
  struct Caso {
    int32_t lettura;
    Livelli atteso;
  } massimo[] = {{1000, {40, 200, 400, 600, 800, 1000}},
                 {1002, {40, 200, 400, 600, 800, 1000}},  // step 200.5 -> 200
                 {1006, {40, 200, 402, 604, 806, 1000}},  // step 201.5 -> 202
                 {200, l},
                 {100, l}};
  for (const Caso& c : massimo) {
    SCOPED_TRACE(c.lettura);
    EXPECT_EQ(Massimo(l, c.lettura), c.atteso);
  }
  EXPECT_EQ(Minimo(l, 100), (Livelli{40, 300, 500, 700, 900, 1000}));
  EXPECT_EQ(Minimo(l, 900), l);
  EXPECT_EQ(ScritturaLivelli(l).size(), 6u);
  EXPECT_EQ(ScritturaLivelli(l).front(), (RecScrittura{40, 27, 0}));
  EXPECT_EQ(ScritturaLivelli(l).back(), (RecScrittura{1000, 32, 0}));
}

TEST(LogicaSensori, UnaBarraSpostataRestaTraLeSoglieVicineMemorizzate) {
  const Soglie s{200, 400, 600, 800};
  // Rising, row 2 is element 29, between row 1 (element 30) and row 3 (element 28).
  EXPECT_EQ(TrattieniRiga(2, 700, s, false), 600);
  EXPECT_EQ(TrattieniRiga(2, 100, s, false), 200);
  EXPECT_EQ(TrattieniRiga(2, 450, s, false), 450);
  EXPECT_EQ(TrattieniRiga(0, 1023, s, false), 1023);  // the top row has no upper neighbour
  EXPECT_EQ(TrattieniRiga(3, 0, s, false), 0);
  // Falling, row 1 is element 29, between row 0 (element 28) and row 2 (element 30).
  EXPECT_EQ(TrattieniRiga(1, 700, s, true), 600);
  EXPECT_EQ(TrattieniRiga(1, 100, s, true), 200);
}

TEST(LogicaSensori, TipoEDefaultDelSensoreDiLivello) {
  RecSensLevel t;
  t.Id = 3;
  t.Opzioni = 0x20;
  t.Soglia = {51, 256, 461, 666, 870, 1000};
  const ListaScrittura tipo = TipoLivello(t);
  ASSERT_EQ(tipo.size(), 8u);
  EXPECT_EQ(tipo[0], (RecScrittura{3, 25, 0}));
  EXPECT_EQ(tipo[1], (RecScrittura{0x20, 26, 0}));
  for (size_t j = 0; j < 6; ++j) EXPECT_EQ(tipo[2 + j], (RecScrittura{t.Soglia[j], 27 + int32_t(j), 0}));
  const ListaScrittura def = DefaultLivello(t);
  EXPECT_EQ(def, ListaScrittura(tipo.begin() + 2, tipo.end()));
}

}  // namespace

namespace {

// The shipped table files give the page what it needs: every list readable, the
// temperature sensors numbered by their place, the thresholds in ascending order.
TEST(LogicaSensori, FileTabelleInstallati) {
  for (const char* nome : {"/data/lng/ConfigScBrm.ini", "/data/lng/ConfigTzr.ini"}) {
    SCOPED_TRACE(nome);
    std::vector<std::string> righe;
    ModMain::LeggiRigheFile(std::string(GSK_SOURCE_DIR) + nome, righe);
    const ListeSensori l = LeggiListe(righe);
    EXPECT_TRUE(l.Problemi.empty());
    EXPECT_TRUE(l.Pressioni && l.Tempi && l.NomiPressione && l.TemperatureMinime && l.DeltaMinime && l.Rallentamenti);
    TabelleFile t;
    ModBlck::LeggiTipo_Inj_SensLevel_Lambda(righe, t, "", nome);
    ASSERT_FALSE(t.TabellaSensTemp.empty());
    for (size_t i = 0; i < t.TabellaSensTemp.size(); ++i) EXPECT_EQ(t.TabellaSensTemp[i].Id, static_cast<int32_t>(i));
    for (const auto* tabella : {&t.TabellaSensLevelHw3, &t.TabellaSensLevelHw5}) {
      for (const RecSensLevel& s : *tabella) {
        SCOPED_TRACE(s.Nome);
        for (size_t j = 1; j < 4; ++j) EXPECT_LE(s.Soglia[j], s.Soglia[j + 1]);
      }
    }
  }
}

}  // namespace
