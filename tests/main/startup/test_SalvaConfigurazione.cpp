// The two writers of the configuration file.

#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/TabellaRetta.h"
#include "main/link/VersioneRichiesta.h"
#include "main/startup/SalvaConfigurazione.h"
#include "tests/main/startup/BancoConfigurazione.h"

using namespace FileConfigurazione;

namespace {

std::string Esa(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }
std::string Byte(std::string_view h) { return ModGlobFunct::ConvertiEsadecimaleInTesto(h); }

std::vector<std::string> Chiavi(const std::string& percorso) {
  std::vector<std::string> k;
  for (const std::string& r : LeggiRighe(percorso).value_or(std::vector<std::string>{}))
    if (TrovaSezione(r) >= 0) k.push_back(r);
  return k;
}

// Fails the bridge's mode restore (any mode other than direct).
void GuastaRipristinoModo(PonteFinto& ponte) {
  auto originale = ponte.Rispondi;
  ponte.Rispondi = [originale](const PonteFinto::Richiesta& q) {
    if (q.Comando == PIPE_IMPOSTA_MODO && !q.Dati.empty() && q.Dati[0] != MODO_DIRETTO) {
      PonteFinto::Risposta r;
      r.Esito = 4;
      return r;
    }
    return originale(q);
  };
}

}  // namespace

TEST(SalvaConfigurazione, DaMemoriaEDallEcuDannoLoStessoFile) {
  BancoConfigurazione banco;
  RiempiEcu(banco.Ecu.Simulatore(), 11);
  ASSERT_TRUE(banco.LeggiTuttoDaEcu());
  banco.Contesto.NoteConfigurazione = "line one\r\n[BLK_2]\r\nline three";
  const std::string daMemoria = banco.Cartella.File("memoria.cbm"), daEcu = banco.Cartella.File("ecu.cbm");
  ASSERT_TRUE(ModMain::SalvaConfigurazioneDaMemoria(banco.Contesto, daMemoria));
  std::string errore;
  ASSERT_TRUE(ModMain::SalvaConfigurazioneDaEcu(banco.Contesto, banco.Ponte, daEcu, &errore)) << errore;
  EXPECT_EQ(banco.Ponte.Modo(), 0);  // the bridge has its mode back

  std::vector<std::string> chiavi = Chiavi(daEcu);
  ASSERT_EQ(chiavi.size(), static_cast<size_t>(NUMERO_SEZIONI));
  for (int i = 0; i < NUMERO_SEZIONI; ++i) EXPECT_EQ(chiavi[static_cast<size_t>(i)], Sezione(i).Chiave);
  EXPECT_EQ(Chiavi(daMemoria), chiavi);

  std::optional<SezioniLette> m = LeggiSezioni(daMemoria), e = LeggiSezioni(daEcu);
  ASSERT_TRUE(m && e);
  for (int i = SEZ_FW; i < NUMERO_SEZIONI; ++i) {
    SCOPED_TRACE(Sezione(i).Chiave);
    EXPECT_FALSE(e->Valore(i).empty());
    EXPECT_EQ(m->Valore(i), e->Valore(i));
    EXPECT_EQ(VerificaSezione(i, e->Valore(i), &banco.Modello, true), "");
  }
  EXPECT_EQ(e->Note, banco.Contesto.NoteConfigurazione);
  EXPECT_EQ(e->Valore(SEZ_INFO).find(" 5.75.00 - 08/05/2015 , file created "), 0u);
  // Fixed length bytes of the synthesized frames.
  EXPECT_EQ(e->Valore(SEZ_MAP_4).substr(0, 10), "4201741200");
  EXPECT_EQ(e->Valore(SEZ_MAP_0).substr(0, 10), "4201721200");
  EXPECT_EQ(e->Valore(SEZ_FW).substr(0, 10), "42012A2100");
  EXPECT_EQ(e->Valore(SEZ_VET_TINJ_1).substr(0, 10), "42015E4E00");
  EXPECT_EQ(e->Valore(SEZ_TRISULT_EXT), Esa(banco.Ecu.Simulatore().DatiZona(SimEcu::Zona::ExtRisultato)));
}

TEST(SalvaConfigurazione, DaMemoriaSenzaDatiNonScriveTrameBugiarde) {
  BancoConfigurazione banco;  // nothing read: no identity, no block replies
  banco.Registro.SchedaCorrente = SCHEDA_MATRICE;
  banco.Memorie.VettoreRpm.resize(100);  // a vector cut short, and axes out of order
  const std::string f = banco.Cartella.File("vuoto.cbm");
  ASSERT_TRUE(ModMain::SalvaConfigurazioneDaMemoria(banco.Contesto, f));
  std::optional<SezioniLette> s = LeggiSezioni(f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Valore(SEZ_FW), "");
  EXPECT_EQ(s->Valore(SEZ_BLK_3), "");
  EXPECT_EQ(s->Valore(SEZ_VET_RPM_0), "");
  EXPECT_EQ(s->Valore(SEZ_VET_RPM_1), "");
  EXPECT_EQ(s->Valore(SEZ_VET_TINJ_1).substr(0, 10), "42015E4E00");
  EXPECT_EQ(banco.Messaggi.Mostrati().size(), 1u);  // the axes could not be turned into vectors
  // The open map editor's grid went into the map first.
  EXPECT_EQ(banco.Pagine.GriglieCaricate, 1);
  EXPECT_EQ(s->Valore(SEZ_MAP_0).substr(10, 4), "4D00");
  EXPECT_EQ(s->Valore(SEZ_BLK_5), Esa(TramaEcu::CostruisciRisposta(0x31, 0, std::string(16, '\0'))));
  for (int i = SEZ_FW; i < NUMERO_SEZIONI; ++i) EXPECT_EQ(VerificaSezione(i, s->Valore(i), &banco.Modello, true), "");
}

TEST(SalvaConfigurazione, DallEcuPortaGliIniettoriAlloStatoInizialeEChecksumGiusto) {
  BancoConfigurazione banco;
  ASSERT_TRUE(banco.LeggiTuttoDaEcu());
  const std::string prima = banco.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].UltimaRisposta;
  for (auto [k, v] : {std::pair{16, 3}, {15, 4}, {14, 0}, {13, 2}, {9, 1}}) banco.Ecu.ImpostaElemento(3, k, v);
  const std::string f = banco.Cartella.File("iniettori.cbm");
  ASSERT_TRUE(ModMain::SalvaConfigurazioneDaEcu(banco.Contesto, banco.Ponte, f));
  std::optional<SezioniLette> s = LeggiSezioni(f);
  ASSERT_TRUE(s);
  std::string b3 = Byte(s->Valore(SEZ_BLK_3));
  ASSERT_EQ(b3.size(), 81u);
  // Frame bytes 19..26 are elements 9..16: non-zero states become 1, cylinder 1 is 1.
  EXPECT_EQ(Esa(b3.substr(19, 8)), "0100000001000101");
  EXPECT_TRUE(TramaEcu::IntegraTrama(b3));
  EXPECT_EQ(banco.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].UltimaRisposta, prima);  // the table is left alone
}

TEST(SalvaConfigurazione, DallEcuUnoScambioFallitoNonScriveNulla) {
  const struct {
    uint8_t Comando;
    int Dopo;
  } casi[] = {{CMD_READ_FIRMWARE, 0}, {CMD_READ_TBL_COR, 2}, {CMD_READ_SMPL_GAS, 0}, {CMD_READ_MEM6, 0}, {0x94, 0}};
  for (const auto& caso : casi) {
    SCOPED_TRACE(static_cast<int>(caso.Comando));
    BancoConfigurazione banco;
    ASSERT_TRUE(banco.LeggiTuttoDaEcu());
    const std::vector<RecBloccoEcu> tabella = banco.Modello.TabellaBlocchi;
    const std::string f = banco.Cartella.Scrivi("vecchio.cbm", "old content\r\n");
    banco.Ecu.Guasta(caso.Comando, BancoEcu::GuastoPonte::Silenzio, 1, caso.Dopo);
    std::string errore;
    EXPECT_FALSE(ModMain::SalvaConfigurazioneDaEcu(banco.Contesto, banco.Ponte, f, &errore));
    EXPECT_NE(errore, "");
    EXPECT_EQ(LeggiTutto(f), "old content\r\n");
    EXPECT_EQ(banco.Ponte.Modo(), 0);
    EXPECT_EQ(banco.Modello.TabellaBlocchi, tabella);
  }
  // A bridge that does not take its mode back: no file either.
  BancoConfigurazione banco;
  GuastaRipristinoModo(banco.Ponte);
  const std::string f = banco.Cartella.File("nuovo.cbm");
  EXPECT_FALSE(ModMain::SalvaConfigurazioneDaEcu(banco.Contesto, banco.Ponte, f));
  EXPECT_FALSE(ModGlobFunct::EsisteFile(f));
}

TEST(SalvaConfigurazione, DallEcuSezioniPreseDalDefaultSecondoIlFirmware) {
  BancoConfigurazione banco;
  ASSERT_TRUE(banco.LeggiTuttoDaEcu());
  // A default LPG file with its own blocks 16 to 21.
  ContenutoConfigurazione d;
  auto trama = [&](int32_t blocco, char riempi) {
    std::string dati(static_cast<size_t>(LunghezzaDatiBlocco(banco.Modello.TabellaBlocchi[static_cast<size_t>(blocco)])), riempi);
    return Esa(TramaEcu::CostruisciRisposta(ComandoAtteso(SezioneDelBlocco(blocco), &banco.Modello), 0, dati));
  };
  for (int32_t b : {BLOCCO_COMP_MULTIAIR, BLOCCO_ARCHIVIO_INSTALLATORE, BLOCCO_OBD_DATA_VAR, BLOCCO_OBD_DAT3,
                    BLOCCO_OBD_ERR, BLOCCO_OBD_INFO_ERR})
    d.Valori[static_cast<size_t>(SezioneDelBlocco(b))] = trama(b, static_cast<char>(b));
  ASSERT_TRUE(ScriviFile(banco.Tabelle.PercorsoDefaultLpg, d));

  banco.Servizi.Versioni = {{"[TESTER]", false}, {"[CANC_ERR_SEL]", false}};
  banco.Contesto.Firmware.FwDatiInstallatore = false;  // and FwNuovoHw3 on, element 50 bit 0x10 clear
  const std::string f = banco.Cartella.File("default.cbm");
  ASSERT_TRUE(ModMain::SalvaConfigurazioneDaEcu(banco.Contesto, banco.Ponte, f));
  std::optional<SezioniLette> s = LeggiSezioni(f);
  ASSERT_TRUE(s);
  for (int32_t b : {BLOCCO_COMP_MULTIAIR, BLOCCO_ARCHIVIO_INSTALLATORE, BLOCCO_OBD_DATA_VAR, BLOCCO_OBD_DAT3,
                    BLOCCO_OBD_ERR, BLOCCO_OBD_INFO_ERR}) {
    SCOPED_TRACE(b);
    EXPECT_EQ(s->Valore(SezioneDelBlocco(b)), d.Valori[static_cast<size_t>(SezioneDelBlocco(b))]);
  }
  // Blocks 18 to 21 now hold the default's values in the table too.
  EXPECT_EQ(banco.Modello.Valore(BLOCCO_OBD_DAT3, 0), BLOCCO_OBD_DAT3);
  EXPECT_EQ(banco.Modello.Valore(BLOCCO_OBD_INFO_ERR, 0), BLOCCO_OBD_INFO_ERR);
  // Nothing of that was asked of the ECU.
  for (uint8_t c : {uint8_t{0x51}, uint8_t{0x92}, uint8_t{0x94}, uint8_t{0x9B}, uint8_t{0x9D}})
    EXPECT_EQ(banco.Ecu.Conteggio(c), 1) << static_cast<int>(c);  // the connect's read only

  // Without the new Hw3 firmware the MultiAir section is empty and block 16 unread.
  banco.Contesto.Firmware.FwNuovoHw3 = false;
  ASSERT_TRUE(ModMain::SalvaConfigurazioneDaEcu(banco.Contesto, banco.Ponte, f));
  EXPECT_EQ(LeggiSezioni(f)->Valore(SEZ_COM_MULTIAIR), "");
  EXPECT_EQ(banco.Ecu.Conteggio(CMD_READ_COMP_MULTIAIR), 2);
}

TEST(ServiziConfigurazioneEcu, VersioneRichiestaELaTabellaDallaMappa) {
  BancoConfigurazione banco;  // "[TESTER]": release 01.05 of 12/03/2015, product word GASINJ
  auto identita = [](std::string versioneEData, const std::string& testo) {
    std::string d = Byte(versioneEData) + testo;
    d.resize(38, ' ');
    return d;
  };
  const std::string testo = "ECU GASINJ SEQ8 HW3 LPG/CNG";
  struct Caso {
    std::string Identita;
    bool Atteso;
  } casi[] = {
      {identita("010627032015", testo), true},
      {identita("010512032015", testo), true},   // the same release
      {identita("010511032015", testo), false},  // a day earlier
      {identita("010512022016", testo), true},   // a later year wins over the month
      {identita("010431122099", testo), false},  // an older minor version, whatever the date
      {identita("020001012000", testo), true},
      {identita("010627032015", "ECU OTHER SEQ8 HW3"), false},  // no reference for that product
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(Esa(c.Identita.substr(0, 6)) + c.Identita.substr(6, 12));
    EXPECT_EQ(banco.Reali.VerificaVersioneRichiesta(c.Identita, "[TESTER]"), c.Atteso);
    EXPECT_EQ(banco.Reali.VerificaVersioneRichiesta(c.Identita, "[CANC_ERR_SEL]"), c.Atteso);
  }
  EXPECT_FALSE(banco.Reali.VerificaVersioneRichiesta(casi[0].Identita, "[OTHER]"));
  EXPECT_FALSE(ModTester::VerificaVersioneRichiesta(casi[0].Identita, {}));

  MatriceMappa mappa{};
  mappa[0][0] = 0x34;  // memory bytes 0, 1
  mappa[1][0] = 0x12;
  mappa[21][13] = 0x10;  // memory byte 13 x 23 + 21 = 320, and 321
  mappa[22][13] = 0x02;
  TabellaCorrezioni t{};
  ModRetta::EstraiTabellaDaMatrice(mappa, t);
  EXPECT_EQ(t[0], 0x34);  // the corrections take the low byte alone
  EXPECT_EQ(t[160], 0x10 + 256 * 0x02);
}
