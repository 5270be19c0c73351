// The Configuration page's rules without a window: the option lists from table files
// written for each case, the refresh's selections from the blocks, and the edits a
// choice queues (with what is refused).
#include <gtest/gtest.h>

#include <functional>

#include "common/CampiSecondaLinea.h"
#include "common/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/LogicaConfigurazione.h"
#include "tests/secondline/link/BancoCollegamento.h"

namespace L = LogicaConfigurazione;
using V = std::vector<std::string>;

namespace {

struct Banco {
  CartellaTemporanea cartella;
  MessaggiFinti messaggi;
  OrologioVirtuale orologio;
  PortaFinta porta{orologio};
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  Banco() {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    ModZU315::AzzeraModificheBlocchi(c);
    c.Tabelle.PassoTimer = 10;  // ms a count, as the installation's table file says
  }
  ~Banco() { ModGlobFunct::ImpostaSeparatoreDecimale(","); }
  L::ListeOpzioni Liste(const std::string& file, const std::string& sep = ",") {
    cartella.Scrivi("LNG/ConfigScale.ini", file);
    c.SeparatoreDecimale = sep;
    return L::RiempiCmbSwtch(c, L::TestiOpzioni{});
  }
};

const V RPM_INTERNI = {"0",    "400",  "600",  "800",  "1000", "1200", "1400", "1600",
                       "1800", "2000", "2200", "2400", "2600", "2800", "3000"};

RecTipoIniettore Tipo(int32_t id, const char* nome) {
  RecTipoIniettore t;
  t.Id = id;
  t.Nome = nome;
  return t;
}

}  // namespace

// The section rule: a whole line equal to the key, the next line its value; the
// first occurrence wins; a key on the last line, or in other letter case, is missing.
TEST(LogicaConfigurazione, SezioniDelFile) {
  struct Caso {
    const char* nome;
    std::string file;
    V rpm;
  } casi[] = {
      {"key", "[RPM DI COMM.]\r\n700|900\r\n", {"700", "900"}},
      {"first wins", "[RPM DI COMM.]\r\n700\r\n[RPM DI COMM.]\r\n900\r\n", {"700"}},
      {"value on the last line", "x\r\n[RPM DI COMM.]\r\n1500", {"1500"}},
      {"key on the last line", "x\r\n[RPM DI COMM.]", RPM_INTERNI},
      {"empty value line", "[RPM DI COMM.]\r\n\r\n", {}},
      {"other case", "[rpm di comm.]\r\n700\r\n", RPM_INTERNI},
      {"trailing blank", "[RPM DI COMM.] \r\n700\r\n", RPM_INTERNI},
      // The suite's reader takes a lone LF as a line end too.
      {"LF only", "[RPM DI COMM.]\n700\n[FORZA COMM.]\n30\n", {"700"}},
  };
  for (const Caso& k : casi) {
    Banco b;
    const L::ListeOpzioni l = b.Liste(k.file);
    EXPECT_EQ(l.CmbSwtchRpm, k.rpm) << k.nome;
    EXPECT_TRUE(l.Avvisi.empty()) << k.nome;
  }
  // The other sections of a file that has one: the built-in lists and texts.
  Banco b;
  const L::ListeOpzioni l = b.Liste("[RPM DI COMM.]\r\n700\r\n[FORZA COMM.]\r\n30|60\r\n");
  EXPECT_EQ(l.CmbSwtchForce, (V{"Disabled", "30", "60"}));
  EXPECT_EQ(l.SogliaRitardoTempComm, "40");
  EXPECT_EQ(l.CmbSwtchTemp.size(), 11u);
  EXPECT_EQ(l.CmbSwtchDelayPress.size(), 18u);
}

TEST(LogicaConfigurazione, ListeDalFileEInterne) {
  Banco b;
  b.c.Tabelle.ListaMinOn = {"500", "1500"};
  b.c.Tabelle.ListaBadBit = {"125", "250"};
  b.c.Tabelle.ListaSwtchSovra = {"0", "1", "2"};
  b.c.Tabelle.ListaSequenzaCommutazione = {""};  // the key absent: no item, no warning
  b.c.Tabelle.TabellaTipiIniettore = {Tipo(1, "Fast"), Tipo(2, "   ")};
  b.c.Tabelle.TabellaSondeLambda = {RecSondaLambda{"NULL", 0}};
  const L::ListeOpzioni l = b.Liste(
      "[FORZA COMM.]\r\n30|60\r\n[PRESSIONI DI FINE GAS]\r\n600|700,5|0.5|1000|\r\n[RITARDO DI FINE "
      "GAS]\r\n100|abc||-50\r\n");
  EXPECT_EQ(l.CmbSwtchForce, (V{"Disabled", "30", "60"}));
  // The pressure and delay items in thousandths with a decimal comma; a decimal point,
  // a letter or an empty item reads as 0, and every item stays, with nothing said.
  EXPECT_EQ(l.CmbSwtchBar, (V{"0,6", "0,7005", "0", "1", "0"}));
  EXPECT_EQ(l.CmbSwtchDelayPress, (V{"0,1", "0", "0", "-0,05"}));
  EXPECT_TRUE(l.Avvisi.empty());
  EXPECT_EQ(l.CmbMinOn, (V{"0,5", "1,5"}));
  EXPECT_EQ(l.CmbBadBit, (V{"0,12", "0,25"}));  // 0.125 to two decimals, halves to even
  EXPECT_TRUE(l.CmbSwtchSeq.empty());
  EXPECT_EQ(l.CmbTpyInj, (V{"Fast", "- - -"}));
  EXPECT_EQ(l.CmbSwtchLambda, (V{"Disabled", "0..0,8", "0..5 Direct", "0..5 Inverted", "0,8..1,6"}));
  EXPECT_EQ(l.CmbSwtchCilindri, (V{"1", "2", "3", "4", "5", "6", "8"}));
  // The built-in pressures under a comma and under a point.
  EXPECT_EQ(b.Liste("").CmbSwtchBar.front(), "0,1");
  const L::ListeOpzioni punto = b.Liste("", ".");
  EXPECT_EQ(punto.CmbSwtchBar.back(), "1.2");
  EXPECT_EQ(punto.CmbBadBit, (V{"0.12", "0.25"}));
}

// Without the table file: one warning, then the built-in lists (not empty ones).
TEST(LogicaConfigurazione, FileMancante) {
  Banco b;
  const L::ListeOpzioni l = L::RiempiCmbSwtch(b.c, L::TestiOpzioni{});
  ASSERT_EQ(l.Avvisi.size(), 1u);
  EXPECT_NE(l.Avvisi[0].find("ConfigScale.ini"), std::string::npos);
  EXPECT_EQ(l.CmbSwtchRpm, RPM_INTERNI);
  EXPECT_EQ(l.CmbSwtchTemp.size(), 11u);
  EXPECT_EQ(l.CmbSwtchBar.size(), 12u);
  EXPECT_EQ(l.CmbSwtchForce.size(), 10u);
  EXPECT_EQ(l.RitardoTempComm, "60|65|70|75|80|85|90|95|100|105|110|115|120");
  EXPECT_FALSE(L::RiempiCmbSwtchDelay(l, "20", 10).Voci.empty());
}

// The delay table by the switching temperature against the threshold (numerically),
// and the preselection: the first item not below the ECU's delay, else the last.
TEST(LogicaConfigurazione, TabellaRitardi) {
  L::ListeOpzioni l;
  l.SogliaRitardoTempComm = "40";
  l.RitardoTempComm = "60|65|70";
  l.RitardoTempCommTab2 = "5|10|20";
  const struct {
    std::optional<std::string> temperatura;
    double ritardo;
    V voci;
    int selezione;
  } casi[] = {
      {"35", 10, {"60", "65", "70"}, 0}, {"40", 65, {"60", "65", "70"}, 1},         {"45", 10, {"5", "10", "20"}, 1},
      {"100", 99, {"5", "10", "20"}, 2}, {std::nullopt, 10, {"60", "65", "70"}, 0},
  };
  for (const auto& k : casi) {
    const L::ListaRitardi r = L::RiempiCmbSwtchDelay(l, k.temperatura, k.ritardo);
    EXPECT_EQ(r.Voci, k.voci) << k.temperatura.value_or("-");
    EXPECT_EQ(r.Selezione, k.selezione) << k.temperatura.value_or("-");
  }
  // The built-in tables: 10 s selects 60 at 40 °C or below, 10 above.
  Banco b;
  const L::ListeOpzioni i = b.Liste("");
  EXPECT_EQ(L::RiempiCmbSwtchDelay(i, "40", 10).Voci[0], "60");
  const L::ListaRitardi alto = L::RiempiCmbSwtchDelay(i, "45", 10);
  EXPECT_EQ(alto.Voci[static_cast<size_t>(alto.Selezione)], "10");
}

TEST(LogicaConfigurazione, CilindriPerCapacita) {
  std::string memo(16, '\0');
  const struct {
    int capacita;
    size_t voci;
  } casi[] = {{4, 4}, {6, 6}, {8, 8}, {3, 8}};
  for (const auto& k : casi) {
    memo[15] = static_cast<char>(k.capacita);
    EXPECT_EQ(L::RiempiCmbSwtchCilindri(memo).size(), k.voci) << k.capacita;
  }
  EXPECT_EQ(L::RiempiCmbSwtchCilindri("").back(), "8");
}

// The refresh's selections from the blocks; it queues nothing.
TEST(LogicaConfigurazione, Aggiornamento) {
  Banco b;
  b.c.Tabelle.ListaMinOn = {"500", "1000"};
  b.c.Tabelle.ListaSwtchSovra = {"0", "1", "2", "3"};
  b.c.Tabelle.ListaSequenzaCommutazione = {"", "2", "4"};
  b.c.Tabelle.TabellaTipiIniettore = {Tipo(5, "A"), Tipo(5, "B"), Tipo(6, "C")};
  const L::ListeOpzioni l = b.Liste("");
  RecBlocco3& k = b.c.Dati.Blocco3;
  k.TempCommutazione = 33;
  k.RpmCommutazione = 65535;
  k.OpzioniBlocco3 = 0x20 | 0x02 | 0x01;
  k.Cilindri = 7;  // the list has no 7: 8
  k.TipoIniettore = 5;
  k.MinimoApertura = 16;  // 512 us: the 1 ms item
  k.SequenzaCommutazione = 4;
  k.ForzaCommutazione = b.c.Tabelle.PassoTimer * 65535;
  k.GasVuoto = 1;
  k.BadBit = 9;
  b.c.Dati.Blocco2.OpzioniBlocco2 = 0x08;
  b.c.Dati.Blocco7.assign(96, '\0');
  b.c.Dati.Blocco7[33] = 2;  // bit 0 clear: the whole byte counts
  b.c.Dati.Blocco7[32] = 1;
  const auto s = L::AggiornaPaginaConfigurazione(b.c, l, 1, 4);
  EXPECT_EQ(s.CmbSwtchTemp, 3);  // 35
  EXPECT_EQ(s.CmbSwtchRpm, 0);
  EXPECT_EQ(s.CmbSwtchDrect, 1);
  EXPECT_EQ(s.CmbSwtchCilindri, 6);
  EXPECT_EQ(s.CmbTpyInj, 1);  // the last entry with the id
  EXPECT_EQ(L::IndiceTipoIniettore(b.c, false), 0);
  EXPECT_EQ(s.CmbMinOn, 1);
  EXPECT_EQ(s.CmbSwtchSeq, 1);  // the empty item is no item
  EXPECT_EQ(s.CmbSwtchSovra, 2);
  EXPECT_EQ(s.CmbSwtchForce, 0);
  EXPECT_EQ(s.CmbEmptyGas, 1);
  EXPECT_TRUE(s.PressioneFineGas);
  EXPECT_TRUE(s.Metano);
  EXPECT_TRUE(s.Turbo);
  EXPECT_FALSE(s.SldBadBit);  // outside the slider's range
  EXPECT_EQ(s.CmbBadBit, -1);
  EXPECT_EQ(s.CmbAbilTemp, 1);
  EXPECT_EQ(s.TagTmpGas, "");
  EXPECT_EQ(s.CmbTipoSequenza, 1);
  // A temperature above every item leaves the selection; any other forced time is
  // looked up from item 1 on; an empty block 7 selects nothing and keeps the tag.
  k.TempCommutazione = 99;
  k.ForzaCommutazione = 0;
  b.c.Dati.Blocco7.clear();
  const auto t = L::AggiornaPaginaConfigurazione(b.c, l, 1, 4);
  EXPECT_FALSE(t.CmbSwtchTemp);
  EXPECT_EQ(t.CmbSwtchForce, 1);
  EXPECT_EQ(t.CmbAbilTemp, -1);
  EXPECT_FALSE(t.TagTmpGas);
  EXPECT_FALSE(ModZU315::ModifichePendenti(b.c.Dati.ModificheBlocco3));
  EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco3, 0);
}

// One choice: the field it fills, and the countdown.
TEST(LogicaConfigurazione, ModificheDeiCampi) {
  Banco b;
  b.c.Tabelle.TabellaSondeLambda = {RecSondaLambda{"Off", 0}, RecSondaLambda{"Wide", 3}};
  b.c.Dati.Blocco3.TipoSondaLambda = 0x50 | 0x01;
  b.c.Dati.Blocco3.Bobine = b.c.Dati.Blocco3.Cilindri = 4;
  using C = L::Comando;
  const RecBlocco3& m = b.c.Dati.ModificheBlocco3;
  const struct {
    C comando;
    int indice;
    const char* voce;
    std::function<bool()> atteso;
  } casi[] = {
      {C::CmbSwtchRpm, 1, "1500", [&] { return m.RpmCommutazione == 1500; }},
      {C::CmbSwtchDelay, 0, "60", [&] { return m.RitardoCommutazione == 60000; }},
      {C::CmbSwtchForce, 0, "Disabled", [&] { return m.ForzaCommutazione == b.c.Tabelle.PassoTimer * 65535; }},
      {C::CmbSwtchForce, 2, "1", [&] { return m.ForzaCommutazione == 1000; }},
      {C::CmbSwtchSeq, 0, "4", [&] { return m.SequenzaCommutazione == 4; }},
      {C::CmbSwtchLambda, 1, "Wide", [&] { return m.TipoSondaLambda == 0x53; }},  // byte 61's high nibble kept
      {C::CmbMinOn, 0, "0,5", [&] { return m.MinimoApertura == 16; }},            // 15.625 rounded
      {C::CmbSwtchBar, 0, "0.8", [&] { return m.PressioneFineGas == 800; }},
      {C::CmbSwtchDelayPress, 0, "0,1", [&] { return m.RitardoFineGas == 100; }},
      {C::CmbEmptyGas, 1, "Active", [&] { return m.GasVuoto == 1; }},
      {C::SldBadBit, 3, "3", [&] { return m.BadBit == 3; }},
      {C::CmbSwtchBobine, 0, "6", [&] { return m.Bobine == 6; }},
  };
  for (const auto& k : casi) {
    ModZU315::AzzeraModificheBlocchi(b.c);
    b.c.Richieste.RitardoScritturaBlocco3 = 0;
    const L::Esito e = L::Modifica(b.c, k.comando, k.indice, k.voce);
    EXPECT_TRUE(e.Accodato) << k.voce << " " << e.Motivo;
    EXPECT_TRUE(k.atteso()) << k.voce;
    EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco3, 1) << k.voce;
  }
  // The injector type: truncated minimum opening (0.5 ms gives 15), the items.
  RecTipoIniettore tipo = Tipo(7, "Slow");
  tipo.TempoIniettore = 3.2;
  tipo.TempoPwm2 = 2;
  tipo.TempoPwm1 = 4;
  tipo.MinimoApertura = 0.5f;
  b.c.Tabelle.TabellaTipiIniettore = {tipo};
  ModZU315::AzzeraModificheBlocchi(b.c);
  int selezione = -2;
  ASSERT_TRUE(L::CmbTpyInj(b.c, 0, {"0,4", "0,5"}, &selezione).Accodato);
  EXPECT_EQ(m.MinimoApertura, 15);
  EXPECT_EQ(m.TipoIniettore, 7);
  EXPECT_DOUBLE_EQ(m.TempoIniettore, 3.2);
  EXPECT_DOUBLE_EQ(m.TempoPwm2, 2);
  EXPECT_DOUBLE_EQ(m.TempoPwm1, 4);
  EXPECT_EQ(selezione, 1);
}

// Values that do not fit their field, choices without a table entry and blocks not
// read yet are refused, with the reason, and queue nothing.
TEST(LogicaConfigurazione, Rifiuti) {
  Banco b;
  b.c.Tabelle.TabellaSondeLambda = {RecSondaLambda{"NULL", 0}};
  b.c.Dati.Blocco3.Bobine = b.c.Dati.Blocco3.Cilindri = 4;
  using C = L::Comando;
  const struct {
    C comando;
    int indice;
    const char* voce;
  } casi[] = {
      {C::CmbSwtchRpm, 0, "0"},       {C::CmbSwtchRpm, 0, "100"},  // period beyond the word
      {C::CmbSwtchRpm, 0, "abc"},     {C::CmbMinOn, 0, "9"},       // 281 units of 32 us
      {C::CmbSwtchBar, 0, "70"},      {C::CmbSwtchDelay, 0, "5000"},
      {C::CmbSwtchSovra, 0, "16"},    {C::CmbSwtchLambda, 2, "0..5 Direct"},  // built-in item, no table entry
      {C::CmbAbilTemp, 1, "Enabled"}, {C::CmbTipoSequenza, 1, "x"},           // block 7 not read
      {C::CmbSwtchBobine, 0, "9"},
  };
  for (const auto& k : casi) {
    const L::Esito e = L::Modifica(b.c, k.comando, k.indice, k.voce);
    EXPECT_FALSE(e.Accodato) << k.voce;
    EXPECT_FALSE(e.Motivo.empty()) << k.voce;
  }
  // A sensor without a table entry: the table file named by its path.
  EXPECT_EQ(L::Modifica(b.c, C::CmbSwtchLambda, 2, "0..5 Direct").Motivo,
            "The lambda sensor \"0..5 Direct\" has no entry in the table file (" + b.c.CartellaRadice +
                "/LNG/ConfigScale.ini): nothing is written.");
  // Block 7 held as the start leaves it (zeros) while its first reading is pending.
  b.c.Dati.Blocco7.assign(96, '\0');
  b.c.Comm.ComState = COM_LIBERA;
  b.c.Richieste.RICH_LEGGI_BLOCCO7 = RichiesteEcu::SI;
  EXPECT_FALSE(L::Blocco7Letto(b.c));
  EXPECT_FALSE(L::Modifica(b.c, C::CmbAbilTemp, 1, "Enabled").Accodato);
  b.c.Richieste.RICH_LEGGI_BLOCCO7 = RichiesteEcu::NO;
  EXPECT_TRUE(L::Blocco7Letto(b.c));
  b.c.Dati.Blocco7.clear();
  EXPECT_FALSE(ModZU315::ModifichePendenti(b.c.Dati.ModificheBlocco3));
  EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco3, 0);
  EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco7, 0);
  // The capacity needs the commissioning data.
  std::string motivo;
  EXPECT_FALSE(L::DomandaCapacita(b.c, "6", &motivo));
  EXPECT_FALSE(motivo.empty());
  EXPECT_FALSE(L::CambiaCapacita(b.c, "6").Accodato);
  EXPECT_EQ(b.c.Richieste.AttesaScritturaCollaudo, 0);
  // The slider back at the block's value queues nothing.
  b.c.Dati.Blocco3.BadBit = 2;
  EXPECT_FALSE(L::Modifica(b.c, C::SldBadBit, 2, "2").Accodato);
}

// Two edits of one byte before the write: the second builds on the first.
TEST(LogicaConfigurazione, DueModificheDelloStessoByte) {
  Banco b;
  using C = L::Comando;
  namespace B3 = CampiSecondaLinea::Blocco3;
  b.c.Dati.Blocco3.OpzioniBlocco3 = B3::BIT_BLOCCO_BENZINA;
  L::Modifica(b.c, C::CmbService, 1, "Enabled");
  L::Modifica(b.c, C::OptTypFuel, 1, "Cng");
  L::Modifica(b.c, C::CmbSwtchSovra, 0, "2");
  EXPECT_EQ(b.c.Dati.ModificheBlocco3.OpzioniBlocco3, 0x20 | B3::BIT_BLOCCO_BENZINA | B3::BIT_SERVICE | B3::BIT_METANO);
  // Block 7: the sequence type, then the temperature sensor, in one pending copy.
  b.c.Dati.Blocco7.assign(96, '\0');
  ASSERT_TRUE(L::Modifica(b.c, C::CmbTipoSequenza, 2, "2").Accodato);
  ASSERT_TRUE(L::Modifica(b.c, C::CmbAbilTemp, 1, "Enabled").Accodato);
  EXPECT_EQ(b.c.Dati.Blocco7DaScrivere[32], 2);
  EXPECT_EQ(b.c.Dati.Blocco7DaScrivere[33], 1);
  EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco7, 2);
  // The turbo box: toggling twice leaves no toggle pending.
  L::Modifica(b.c, C::ChkTurbo, 1, "");
  EXPECT_EQ(b.c.Dati.ModificheBlocco2.OpzioniBlocco2, 0x08);
  L::Modifica(b.c, C::ChkTurbo, 0, "");
  EXPECT_EQ(b.c.Dati.ModificheBlocco2.OpzioniBlocco2, 0);
  // The capacity: the question names both, the change goes into the held reply.
  b.c.Comm.MemoDataCollaudo.assign(17, '\0');
  b.c.Comm.MemoDataCollaudo[15] = 4;
  EXPECT_NE(L::DomandaCapacita(b.c, "6", nullptr)->find("from 4 to 6"), std::string::npos);
  ASSERT_TRUE(L::CambiaCapacita(b.c, "6").Accodato);
  EXPECT_EQ(b.c.Comm.MemoDataCollaudo[15], 6);
  EXPECT_EQ(b.c.Richieste.AttesaScritturaCollaudo, 6);
}

TEST(LogicaConfigurazione, CilindriEFileDiReset) {
  Banco b;
  ASSERT_TRUE(L::CmbSwtchCilindri(b.c, "3").Accodato);
  const RecBlocco3& m = b.c.Dati.ModificheBlocco3;
  EXPECT_EQ(m.Cilindri, 3);
  EXPECT_EQ(m.StatoIniettori[2], 255);
  for (size_t i = 3; i < 8; ++i) EXPECT_EQ(m.StatoIniettori[i], 0) << i;
  EXPECT_EQ(b.c.Richieste.CommutazioneCilindriAttiva, 2);
  EXPECT_EQ(b.c.Richieste.CilindroCommutazione, 3);
  EXPECT_EQ(b.c.Richieste.ModoCommutazioneCilindri, 3);
  EXPECT_EQ(L::FileReset("R", 0), "R\\LNG\\Default.Xar");
  EXPECT_EQ(L::FileReset("R", 1), "R\\LNG\\DefaultCng.Xar");
  EXPECT_EQ(L::FileReset("R", 2), "");
  EXPECT_EQ(L::PercorsoSalvataggio("C:\\a.b\\auto"), "C:\\a.b\\auto.tzv");
  EXPECT_EQ(L::PercorsoSalvataggio("auto.tzv"), "auto.tzv");
}
