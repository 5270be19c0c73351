#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/link/IdentitaEcu.h"
#include "main/link/ModBlck.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/ScritturaCriptata.h"

namespace {

const std::string kSetBrm = std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini";
const std::string kSetTzr = std::string(GSK_SOURCE_DIR) + "/data/bin/SetTzr.ini";

// Lines joined with CR LF, a final CR LF.
std::string File(std::initializer_list<std::string_view> righe) {
  std::string t;
  for (std::string_view r : righe) (t += r) += "\r\n";
  return t;
}

// The lines every well-formed test file carries besides its own.
std::string Base() {
  return File({"[AttesaPipe_usec]", "1000000", "[AttesaGlobale_usec]", "200000", "[MolAttesaGlobale]", "10",
               "[FIRMWARE]",
               "42012A210001062703201545435520474153494E4A205345513820485733204C50472F434E47202020202058", "0"});
}

// One "[MSG]" entry with the bridge's 8 value lines.
std::string Msg(int id, std::string_view richiesta, std::string_view variabili, std::string_view interrogato = "0") {
  return File({"[MSG]", std::to_string(id), "B" + std::to_string(id), richiesta, interrogato, "0", "0", variabili,
               "0"});
}

// Entries 0..n-1 with one UB each, request 0x0C.
std::string Blocchi(int n) {
  std::string t;
  for (int k = 0; k < n; ++k) t += Msg(k, "4102030C4C", "UB,6,1");
  return t;
}

struct Letto {
  ModBlck::EsitoImpostazioni esito;
  std::vector<RecBloccoEcu> tabella;
  ImpostazioniProgramma impostazioni;
  std::vector<MessaggiFinti::Messaggio> messaggi;
};

Letto Leggi(const std::string& percorso) {
  MessaggiFinti finti;
  ModelloEcu m;
  Letto l;
  l.esito = ModBlck::LeggiFileImpostazioni(percorso, m, l.impostazioni);
  l.tabella = m.TabellaBlocchi;
  l.messaggi = finti.Mostrati();
  return l;
}

Letto LeggiTesto(const std::string& testo) {
  CartellaTemporanea t;
  return Leggi(t.Scrivi("SetBrm.ini", testo));
}

bool Contiene(const std::vector<std::string>& problemi, std::string_view parte) {
  for (const std::string& p : problemi)
    if (p.find(parte) != std::string::npos) return true;
  return false;
}

}  // namespace

// The shipped settings: 22 blocks laid out as the ECU sends them.
TEST(FileImpostazioni, FileDistribuito) {
  struct Atteso {
    int variabili, byteDati, comando;
  };
  const Atteso attesi[NUMERO_BLOCCHI] = {
      {38, 38, 0x21}, {54, 95, 0x0C}, {12, 17, 0x0D},  {54, 75, 0x0E}, {64, 64, 0x1A}, {10, 16, 0x30},
      {16, 32, 0x3C}, {32, 32, 0x36}, {32, 32, 0x37},  {32, 64, 0x38}, {32, 32, 0x3E}, {71, 88, 0x41},
      {88, 88, 0x44}, {32, 64, 0x5D}, {45, 48, 0x62},  {88, 99, 0x6E}, {32, 64, 0x76}, {120, 120, 0x51},
      {67, 67, 0x94}, {62, 62, 0x92}, {27, 52, 0x9B}, {16, 30, 0x9D},
  };
  Letto l = Leggi(kSetBrm);
  EXPECT_TRUE(l.esito.Corretto()) << ModBlck::TestoProblemiImpostazioni(kSetBrm, l.esito.Problemi);
  EXPECT_TRUE(l.messaggi.empty());
  ASSERT_EQ(l.tabella.size(), static_cast<size_t>(NUMERO_BLOCCHI));

  ModelloEcu m;
  for (int n = 0; n < NUMERO_BLOCCHI; ++n) {
    RecBloccoEcu b = l.tabella[static_cast<size_t>(n)];
    const Atteso& a = attesi[n];
    EXPECT_EQ(b.Id, n);
    EXPECT_EQ(b.Nome, NomeBlocco(n));
    EXPECT_FALSE(b.Interrogato);
    EXPECT_EQ(b.NumeroVariabili(), a.variabili) << b.Nome;
    EXPECT_EQ(ModGlobFunct::ConvertiEsadecimaleInTesto(b.Richiesta),
              TramaEcu::Richiesta(static_cast<uint8_t>(a.comando)))
        << b.Nome;

    // Offsets back to back from the first data byte: the encoder (which ignores
    // offsets) writes exactly the bytes the decoder read, so a reply decoded and
    // regenerated comes back byte for byte.
    std::string dati;
    for (int k = 0; k < a.byteDati; ++k) dati.push_back(static_cast<char>((k * 37 + n * 11 + 5) & 0xFF));
    const std::string risposta = TramaEcu::CostruisciRisposta(static_cast<uint8_t>(a.comando), 0, dati);
    EsitoDecodifica e = ModBlck::DecodificaBlocco(risposta, b, m);
    EXPECT_TRUE(e.Completa()) << b.Nome;
    EXPECT_EQ(ModBlck::CodificaBloccoComeRisposta(b, static_cast<uint8_t>(a.comando)), risposta) << b.Nome;
    // One data byte less and the last variable is reported missing.
    const std::string corta =
        TramaEcu::CostruisciRisposta(static_cast<uint8_t>(a.comando), 0, dati.substr(0, dati.size() - 1));
    EXPECT_TRUE(ModBlck::DecodificaVariabili(corta, b).RispostaCorta) << b.Nome;
  }
  // The one stated multiplier: block 3 element 37, the change-over time in ms x 25.
  EXPECT_EQ(l.tabella[BLOCCO_CONFIGURAZIONE].Moltiplicatori[37], 25);

  const ImpostazioniProgramma& imp = l.impostazioni;
  EXPECT_EQ(imp.AttesaPipe_usec, 20000000);
  EXPECT_EQ(imp.AttesaGlobale_usec, 250000);
  EXPECT_EQ(imp.MolAttesaGlobale, 20);
  EXPECT_EQ(imp.TipoPort, 0);
  EXPECT_EQ(imp.FamiglieFirmware, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(imp.FamiglieEcuFault, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(imp.ElencoEcuFault[0], ModGlobFunct::ConvertiEsadecimaleInTesto("420104210066"));
  ASSERT_EQ(imp.ElencoTester.size(), 1u);
  ASSERT_EQ(imp.ElencoCancErrSel.size(), 1u);

  // The identities tell the families apart by words 3 and 4 of the line, and every
  // family shares the product word of the feature entries.
  const char* famiglie[] = {"HW3", "HW5", "48P"};
  const std::string prodotto = ModMain::LeggiTerzaParolaIdentita(imp.ElencoTester[0].substr(5, 38), false);
  EXPECT_EQ(prodotto, "GASINJ");
  for (size_t f = 0; f < 3; ++f) {
    const std::string& id = imp.ElencoFirmware[f];
    ASSERT_EQ(id.size(), 44u);
    EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita(id, true), "SEQ8");
    EXPECT_EQ(ModMain::LeggiQuartaParolaIdentita(id, true), famiglie[f]);
    EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita(id.substr(5, 38), false), prodotto);
    // Every family's firmware is at least as recent as the old OBD layout's limit.
    EXPECT_NE(ModMain::ConfrontaDateFirmware("42012A2100010627032015", ModGlobFunct::ConvertiTestoInEsadecimale(id)),
              0);
  }

  // Brand B's file defines the same ECU.
  Letto tzr = Leggi(kSetTzr);
  EXPECT_TRUE(tzr.esito.Corretto());
  EXPECT_EQ(tzr.tabella, l.tabella);
  EXPECT_EQ(tzr.impostazioni, l.impostazioni);
}

TEST(FileImpostazioni, FormaCriptataLeggeUguale) {
  CartellaTemporanea t;
  const std::string criptato = t.Scrivi("SetBrm.ini", ScritturaCriptata::CodificaTesto(LeggiTutto(kSetBrm)));
  ASSERT_NE(LeggiTutto(criptato).substr(0, 5), "; Set");
  Letto chiaro = Leggi(kSetBrm);
  Letto cifrato = Leggi(criptato);
  EXPECT_TRUE(cifrato.esito.Corretto());
  EXPECT_EQ(cifrato.tabella, chiaro.tabella);
  EXPECT_EQ(cifrato.impostazioni, chiaro.impostazioni);
}

TEST(FileImpostazioni, ChiaviValoriECampi) {
  const std::string fw5 = "42012A210003011506201645435520474153494E4A205345513820485735204C50472F434E4720202020206F";
  Letto l = LeggiTesto(
      Base() + File({"[msg]", "0", "Primo", "4102030C4C", " 1 ", "", "", " UB , 2 ,1;UW,3, 10 ; SL,5,1", "0"}) +
      File({"[Msg]", "1", "Secondo", "4102030D4D", "01", "0", "0", "UB,6,1;", "0"}) +
      File({" [MSG]", "9", "x", "4102030E4E", "0", "0", "0", "UB,6,1", "0"}) + Blocchi(0) +
      File({"[VersioneEcuFault]", "  420104210167 ", "1", "[FIRMWARE]", " " + fw5 + " ", "1"}) +
      File({"[AttesaPipe_usec]", "3000000", "[CANC_ERR_SEL]", fw5, "[tester]", fw5}));
  ASSERT_EQ(l.esito.VociMsg, 2);
  const RecBloccoEcu& a = l.tabella[0];
  EXPECT_EQ(a.Nome, "Primo");
  EXPECT_TRUE(a.Interrogato);
  EXPECT_EQ(a.Tipi, (std::vector<std::string>{"UB", "UW", "SL"}));
  EXPECT_EQ(a.Offset, (std::vector<int32_t>{2, 3, 5}));
  EXPECT_EQ(a.Moltiplicatori, (std::vector<int32_t>{1, 10, 1}));
  EXPECT_EQ(a.Valori, (std::vector<int32_t>{0, 0, 0}));
  const RecBloccoEcu& b = l.tabella[1];
  EXPECT_FALSE(b.Interrogato);  // "01" is not "1"
  // A trailing ";" gives one more, empty, variable; it is reported, and harmless.
  EXPECT_EQ(b.Tipi, (std::vector<std::string>{"UB", ""}));
  EXPECT_EQ(b.Offset, (std::vector<int32_t>{6, 0}));
  EXPECT_EQ(b.Moltiplicatori, (std::vector<int32_t>{1, 0}));
  EXPECT_TRUE(Contiene(l.esito.Problemi, "[MSG] entry 1 (line 19), variable 1 \"\": empty item"));
  // " [MSG]" is no key: its lines are skipped; the missing blocks get empty records.
  ASSERT_EQ(l.tabella.size(), static_cast<size_t>(NUMERO_BLOCCHI));
  EXPECT_EQ(l.tabella[2].Id, 2);
  EXPECT_EQ(l.tabella[2].NumeroVariabili(), 0);
  EXPECT_TRUE(Contiene(l.esito.Problemi, "only 2 [MSG] entries"));

  // The last occurrence of a single-value key wins; identities trimmed.
  EXPECT_EQ(l.impostazioni.AttesaPipe_usec, 3000000);
  EXPECT_EQ(l.impostazioni.ElencoEcuFault, std::vector<std::string>{ModGlobFunct::ConvertiEsadecimaleInTesto("420104210167")});
  EXPECT_EQ(l.impostazioni.FamiglieEcuFault, std::vector<int32_t>{1});
  EXPECT_EQ(l.impostazioni.ElencoFirmware.size(), 2u);
  EXPECT_EQ(l.impostazioni.ElencoFirmware[1], ModGlobFunct::ConvertiEsadecimaleInTesto(fw5));
  EXPECT_EQ(l.impostazioni.FamiglieFirmware, (std::vector<int32_t>{0, 1}));
  // The feature keys are matched exactly: "[tester]" is not one.
  EXPECT_EQ(l.impostazioni.ElencoCancErrSel.size(), 1u);
  EXPECT_TRUE(l.impostazioni.ElencoTester.empty());
  // Everything wrong is in one box naming the file.
  ASSERT_EQ(l.messaggi.size(), 1u);
  EXPECT_NE(l.messaggi[0].Testo.find("SetBrm.ini"), std::string::npos);
  EXPECT_EQ(l.messaggi[0].Icona, IconaMessaggio::Avviso);
}

TEST(FileImpostazioni, TipoPort) {
  struct Caso {
    std::string coda;
    int32_t atteso;
  };
  const Caso casi[] = {
      {File({"[TipoPort]", " 1 "}), 1}, {File({"[TipoPort]", "0"}), 0}, {File({"[TipoPort]", "01"}), 2},
      {File({"[TipoPort]", "x"}), 2},   {File({"[TipoPort]", "2"}), 2}, {"[TipoPort]", 0},
  };
  for (const Caso& c : casi) {
    Letto l = LeggiTesto(Base() + Blocchi(NUMERO_BLOCCHI) + c.coda);
    EXPECT_EQ(l.impostazioni.TipoPort, c.atteso) << c.coda;
    EXPECT_TRUE(l.esito.Corretto()) << c.coda;
  }
}

TEST(FileImpostazioni, VociErrateSegnalateUnaVolta) {
  // Entry 3 carries every kind of bad variable, entry 5 a bad id and request, entry 7
  // the wrong id (a duplicated entry).
  std::string testo = Base();
  for (int k = 0; k < NUMERO_BLOCCHI; ++k) {
    if (k == 3)
      testo += Msg(3, "4102030E4E", "UB,6,1;UX,7,1;UB,0,1;UB,8,0;UB,9;UB,a,1;UW,10,1");
    else if (k == 5)
      testo += File({"[MSG]", "cinque", "B5", "41020330ZZ", "0", "0", "0", "UB,6,1", "0"});
    else if (k == 7)
      testo += Msg(6, "4102033C7C", "UB,6,1");
    else if (k == 9)
      testo += Msg(9, "4102033879", "UB,6,1");  // checksum wrong
    else
      testo += Msg(k, "4102030C4C", "UB,6,1");
  }
  Letto l = LeggiTesto(testo);
  EXPECT_TRUE(l.esito.FileLetto);
  const std::vector<std::string> attesi = {
      "[MSG] entry 3 (line 37), variable 1 \"UX,7,1\": the type is none of UB, SB, UW, SW, SL",
      "[MSG] entry 3 (line 37), variable 2 \"UB,0,1\": the offset must be a whole number of at least 1",
      "[MSG] entry 3 (line 37), variable 3 \"UB,8,0\": the multiplier must be a whole number other than 0",
      "[MSG] entry 3 (line 37), variable 4 \"UB,9\": needs type, offset and multiplier",
      "[MSG] entry 3 (line 37), variable 5 \"UB,a,1\": the offset must be a whole number of at least 1",
      "[MSG] entry 5 (line 55): the id \"cinque\" is not a whole number",
      "[MSG] entry 5 (line 55): the request \"41020330ZZ\" is not an ECU request frame in hexadecimal",
      "[MSG] entry 7 (line 73): id 6 stands at place 7 (entries must follow their ids 0, 1, 2, ...)",
      "[MSG] entry 9 (line 91): the request \"4102033879\" is not an ECU request frame in hexadecimal",
  };
  EXPECT_EQ(l.esito.Problemi, attesi);
  ASSERT_EQ(l.messaggi.size(), 1u);
  for (const std::string& p : attesi) EXPECT_NE(l.messaggi[0].Testo.find(p), std::string::npos) << p;

  // Every entry keeps its place and every variable its element number.
  ASSERT_EQ(l.tabella.size(), static_cast<size_t>(NUMERO_BLOCCHI));
  const RecBloccoEcu& b3 = l.tabella[3];
  ASSERT_EQ(b3.NumeroVariabili(), 7);
  EXPECT_EQ(l.tabella[5].Id, 0);
  EXPECT_EQ(l.tabella[8].Id, 8);

  // At decode the bad variables are left alone (not multiplied again and again) and
  // the good ones read; a block with an unknown type is never encoded for a write.
  ModelloEcu m;
  RecBloccoEcu b = b3;
  b.Valori = {0, 11, 12, 13, 14, 15, 0};
  const std::string r = TramaEcu::CostruisciRisposta(0x0E, 0, std::string("\x01\x02\x03\x04\x05\x06", 6));
  for (int volta = 0; volta < 2; ++volta) ModBlck::DecodificaBlocco(r, b, m);
  EXPECT_EQ(b.Valori, (std::vector<int32_t>{1, 11, 12, 13, 14, 15, 0x0605}));
  EXPECT_EQ(ModBlck::CodificaBlocco(b), "");
}

TEST(FileImpostazioni, VociTroncate) {
  // An entry cut short by the next key keeps its place with what it has; the next
  // entry is read in full.
  std::string testo = Base() + Blocchi(3) + File({"[MSG]", "3", "B3", "4102030E4E"}) + Msg(4, "4102031A5A", "UW,6,1");
  for (int k = 5; k < NUMERO_BLOCCHI; ++k) testo += Msg(k, "4102030C4C", "UB,6,1");
  // At the very end: a firmware entry without its family, and a last entry cut short.
  testo += File({"[FIRMWARE]", "42012A210001062703201545435520474153494E4A205345513820485733204C50472F434E47202020202058",
                 "[MSG]", "22", "B22"});
  Letto l = LeggiTesto(testo);
  EXPECT_EQ(l.esito.VociMsg, 23);
  EXPECT_EQ(l.tabella[3].Richiesta, "4102030E4E");
  EXPECT_EQ(l.tabella[3].NumeroVariabili(), 0);
  EXPECT_EQ(l.tabella[4].Tipi, std::vector<std::string>{"UW"});
  EXPECT_EQ(l.tabella[22].Nome, "B22");
  EXPECT_TRUE(Contiene(l.esito.Problemi, "[MSG] entry 3 (line 37): cut short after 3 of its 7 value lines"));
  EXPECT_TRUE(Contiene(l.esito.Problemi, "[FIRMWARE] entry 1 (line"));
  EXPECT_TRUE(Contiene(l.esito.Problemi, "[MSG] entry 22 (line"));
  EXPECT_EQ(l.impostazioni.ElencoFirmware.size(), 1u);
  EXPECT_EQ(l.messaggi.size(), 1u);
}

TEST(FileImpostazioni, IdentitaErrateNonDiventanoVuote) {
  const std::string fw0 = "42012A210001062703201545435520474153494E4A205345513820485733204C50472F434E47202020202058";
  const std::string fw5 = "42012A210003011506201645435520474153494E4A205345513820485735204C50472F434E4720202020206F";
  const std::string guasto = fw5.substr(0, fw5.size() - 2) + "00";  // wrong checksum
  Letto l = LeggiTesto(File({"[AttesaPipe_usec]", "1", "[AttesaGlobale_usec]", "1", "[MolAttesaGlobale]", "1"}) +
                       Blocchi(NUMERO_BLOCCHI) +
                       File({"[FIRMWARE]", "4201ZZ", "1", "[FIRMWARE]", guasto, "1", "[FIRMWARE]", fw5, "x",
                             "[FIRMWARE]", fw5, "3", "[FIRMWARE]", fw0, "0", "[FIRMWARE]", fw5, "1",
                             "[VersioneEcuFault]", "42010421", "1"}));
  EXPECT_EQ(l.esito.Problemi.size(), 5u);
  EXPECT_TRUE(Contiene(l.esito.Problemi, "[FIRMWARE] entry 0 (line 205): \"4201ZZ\" is not an ECU identity reply"));
  EXPECT_TRUE(Contiene(l.esito.Problemi, "[FIRMWARE] entry 2 (line 211): the family \"x\" is not 0, 1 or 2"));
  EXPECT_TRUE(Contiene(l.esito.Problemi, "[FIRMWARE] entry 3 (line 214): the family \"3\""));
  EXPECT_TRUE(Contiene(l.esito.Problemi, "[VersioneEcuFault] entry 0"));
  // The good entries only, with their own families; the fault list keeps its empty element.
  EXPECT_EQ(l.impostazioni.ElencoFirmware,
            (std::vector<std::string>{ModGlobFunct::ConvertiEsadecimaleInTesto(fw0),
                                      ModGlobFunct::ConvertiEsadecimaleInTesto(fw5)}));
  EXPECT_EQ(l.impostazioni.FamiglieFirmware, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(l.impostazioni.ElencoEcuFault, std::vector<std::string>{""});

  // No usable entry at all: one empty identity, and the user is told.
  Letto nessuna = LeggiTesto(File({"[AttesaPipe_usec]", "1", "[AttesaGlobale_usec]", "1", "[MolAttesaGlobale]", "1"}) +
                             Blocchi(NUMERO_BLOCCHI) + File({"[FIRMWARE]", "", "0"}));
  EXPECT_EQ(nessuna.impostazioni.ElencoFirmware, std::vector<std::string>{""});
  EXPECT_TRUE(Contiene(nessuna.esito.Problemi, "no usable [FIRMWARE] entry"));
}

TEST(FileImpostazioni, FileOChiaviMancanti) {
  // No file: the defaults, the full empty table, and a message that names the file.
  CartellaTemporanea t;
  const std::string mancante = t.File("bin/SetBrm.ini");
  Letto l = Leggi(mancante);
  EXPECT_FALSE(l.esito.FileLetto);
  EXPECT_EQ(l.impostazioni, ImpostazioniProgramma{});
  EXPECT_EQ(l.impostazioni.AttesaPipe_usec, ATTESA_PIPE_PREDEFINITA_USEC);
  EXPECT_GT(l.impostazioni.AttesaGlobale_usec, 0);
  ASSERT_EQ(l.tabella.size(), static_cast<size_t>(NUMERO_BLOCCHI));
  ASSERT_EQ(l.messaggi.size(), 1u);
  EXPECT_NE(l.messaggi[0].Testo.find(mancante), std::string::npos);
  EXPECT_NE(l.messaggi[0].Testo.find("missing"), std::string::npos);
  // A folder in its place is said to be one.
  Letto cartella = Leggi(t.Cartella("bin/SetBrm.ini"));
  ASSERT_EQ(cartella.messaggi.size(), 1u);
  EXPECT_NE(cartella.messaggi[0].Testo.find("it is a folder, not a file"), std::string::npos)
      << cartella.messaggi[0].Testo;

  // Timing keys missing or unusable: each named, its default kept.
  Letto chiavi = LeggiTesto(Blocchi(NUMERO_BLOCCHI) +
                            File({"[FIRMWARE]",
                                  "42012A210001062703201545435520474153494E4A205345513820485733204C50472F434E47202020202058",
                                  "0", "[AttesaGlobale_usec]", "0", "[MolAttesaGlobale]", "tanto"}));
  EXPECT_EQ(chiavi.esito.Problemi,
            (std::vector<std::string>{
                "[AttesaGlobale_usec] (line 202): \"0\" is not a whole number of at least 1; 250000 is used",
                "[MolAttesaGlobale] (line 204): \"tanto\" is not a whole number of at least 1; 20 is used",
                "[AttesaPipe_usec] is missing; 20000000 us is used",
            }));
  EXPECT_EQ(chiavi.impostazioni.AttesaPipe_usec, ATTESA_PIPE_PREDEFINITA_USEC);
  EXPECT_EQ(chiavi.impostazioni.AttesaGlobale_usec, ATTESA_GLOBALE_PREDEFINITA_USEC);
  EXPECT_EQ(chiavi.messaggi.size(), 1u);

  // A second read replaces everything the first one filled.
  MessaggiFinti finti;
  ModelloEcu m;
  ImpostazioniProgramma imp;
  ModBlck::LeggiFileImpostazioni(kSetBrm, m, imp);
  ModBlck::LeggiFileImpostazioni(mancante, m, imp, false);
  EXPECT_EQ(m.TabellaBlocchi[BLOCCO_STATO].NumeroVariabili(), 0);
  EXPECT_EQ(imp, ImpostazioniProgramma{});
  EXPECT_TRUE(finti.Mostrati().empty());
}

TEST(FileImpostazioni, TestoDelMessaggioLimitato) {
  std::vector<std::string> molti;
  for (int k = 0; k < 30; ++k) molti.push_back("p" + std::to_string(k));
  const std::string testo = ModBlck::TestoProblemiImpostazioni("C:\\bin\\SetBrm.ini", molti);
  // The path as the system writes it.
  EXPECT_EQ(testo.substr(0, 31), "Settings file C:/bin/SetBrm.ini");
  EXPECT_NE(testo.find("\r\n- p24"), std::string::npos);
  EXPECT_EQ(testo.find("\r\n- p25"), std::string::npos);
  EXPECT_NE(testo.find("... and 5 more"), std::string::npos);
}
