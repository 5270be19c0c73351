// Loading configuration files into the ECU, and the small readers.

#include <gtest/gtest.h>

#include <functional>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/SalvaConfigurazione.h"
#include "tests/main/startup/BancoConfigurazione.h"

using namespace FileConfigurazione;

namespace {

// Data are compared as hexadecimal text so that a failed check prints something readable. It is
// also the form in which the configuration files hold their lines.
std::string Esa(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }
std::string Byte(std::string_view h) { return ModGlobFunct::ConvertiEsadecimaleInTesto(h); }

// A bench with a configuration saved from its ECU (filled from seme) and a second,
// different ECU behind the bridge, read in as a connect reads it.
struct BancoCaricamento {
  // The order matters. The first ECU is filled and read before the save, since the file is made
  // through the program's tables. Then the second ECU is put behind the bridge and read, so the
  // tables describe the car being loaded and not the source of the file.
  explicit BancoCaricamento(uint32_t seme = 1, const std::string& nome = "salvata.cbm") {
    RiempiEcu(banco.Ecu.Simulatore(), seme);
    // The OBD bit of block 2, which the load clears and sets again after the flash save.
    banco.Ecu.ImpostaElemento(BLOCCO_STATO, 2, banco.Ecu.Elemento(BLOCCO_STATO, 2) | 0x04);
    EXPECT_TRUE(banco.LeggiTuttoDaEcu());
    file = banco.Cartella.File(nome);
    std::string errore;
    EXPECT_TRUE(ModMain::SalvaConfigurazioneDaEcu(banco.Contesto, banco.Ponte, file, &errore)) << errore;
    // The other seed gives the second ECU different contents. With equal contents, a load that
    // wrote nothing would still look successful.
    RiempiEcu(altra.Simulatore(), seme + 100);
    banco.Collega(altra);
    EXPECT_TRUE(banco.LeggiTuttoDaEcu());
    // Taken last, so that the requests of the two reads and of the save are left out of what the
    // helpers below return.
    richiestePrima = banco.Ponte.Richieste().size();
  }

  // The ECU commands sent since the second ECU was read.
  std::vector<uint8_t> ComandiInviati() const {
    // An ECU command travels inside a PIPE_LEGGI_MESSAGGIO request, with the command byte at index
    // 3 of the frame. Requests of other kinds or with shorter data are passed over. The order of
    // sending and the repeats are kept, because some tests compare the whole sequence.
    std::vector<uint8_t> c;
    const auto& r = banco.Ponte.Richieste();
    for (size_t i = richiestePrima; i < r.size(); ++i)
      if (r[i].Comando == PIPE_LEGGI_MESSAGGIO && r[i].Dati.size() >= 4) c.push_back(static_cast<uint8_t>(r[i].Dati[3]));
    return c;
  }
  // The same range of requests, picked by bridge command instead: this is where changes to the
  // reply window are seen, which carry no ECU command.
  std::vector<PonteFinto::Richiesta> RichiestePipe(int32_t comando) const {
    std::vector<PonteFinto::Richiesta> v;
    const auto& r = banco.Ponte.Richieste();
    for (size_t i = richiestePrima; i < r.size(); ++i)
      if (r[i].Comando == comando) v.push_back(r[i]);
    return v;
  }

  // A copy of the saved file, changed by the edit.
  std::string Variante(const std::string& nome, const std::function<void(std::string&)>& modifica) const {
    // The edit works on a copy in memory, so the saved file stays intact and one bench can make
    // many variants from it.
    std::string testo = LeggiTutto(file);
    modifica(testo);
    return banco.Cartella.Scrivi(nome, testo);
  }

  // After the constructor, banco.Ecu is no longer behind the bridge but still holds the contents
  // the file was saved from. The tests use it as the expected result and altra as the ECU that was
  // written.
  BancoConfigurazione banco;
  BancoEcu altra;
  std::string file;
  size_t richiestePrima = 0;
};

// The position of a section's value line in a file's text.
size_t Valore(const std::string& testo, std::string_view chiave) {
  // The value starts after the key and its line end: a 7-character key such as "[BLK_2]" found at
  // 100 gives 109. A missing key is passed on as npos.
  size_t k = testo.find(std::string(chiave) + "\r\n");
  return k == std::string::npos ? k : k + chiave.size() + 2;
}

// Replaces a section's value line.
void Sostituisci(std::string& testo, std::string_view chiave, const std::string& riga) {
  // The line end stays in place, so an empty riga leaves the key followed by a blank line, which
  // is how the tests make a section missing. The key must be in the text: with npos, replace
  // throws std::out_of_range.
  size_t v = Valore(testo, chiave);
  testo.replace(v, testo.find("\r\n", v) - v, riga);
}

std::string RigaDi(const std::string& testo, std::string_view chiave) {
  size_t v = Valore(testo, chiave);
  return testo.substr(v, testo.find("\r\n", v) - v);
}

// A frame line with its data changed and its length and checksum made to fit.
std::string RifaiTrama(const std::string& riga, const std::function<void(std::string& dati)>& modifica) {
  std::string b = Byte(riga);
  // A reply frame has five bytes before its data and one checksum byte after them, so the data are
  // the size minus 6, starting at index 5. The command is at index 3 and is kept.
  std::string dati = b.substr(5, b.size() - 6);
  modifica(dati);
  // Length and checksum are computed again, so the changed line is still a well-formed frame. What
  // the loader then does with it depends on the data and not on a broken frame.
  return Esa(TramaEcu::CostruisciRisposta(static_cast<uint8_t>(b[3]), 0, dati));
}

}  // namespace

TEST(CaricaConfigurazione, DaUnEcuAUnAltraLeMemorieDiventanoUguali) {
  for (bool firmware : {false, true}) {
    SCOPED_TRACE(firmware);
    BancoCaricamento b(firmware ? 7 : 3);
    // Taken before the load, for the case without firmware: there the installer archive must stay
    // the car's own, whatever the file holds.
    const std::string archivioPrima = b.altra.Dati(BLOCCO_ARCHIVIO_INSTALLATORE);
    std::map<std::string, std::string> attese = MemorieCaricate(b.banco.Ecu.Simulatore(), firmware);
    // Makes sure that the two ECUs differ at the start, without which the comparison after the
    // load would prove nothing.
    ASSERT_NE(MemorieCaricate(b.altra.Simulatore(), firmware), attese);

    std::string errore;
    ASSERT_TRUE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, b.file, firmware,
                                                   ModoCaricamento::Configurazione, &errore))
        << errore;
    std::map<std::string, std::string> caricate = MemorieCaricate(b.altra.Simulatore(), firmware);
    // The loop runs over the expected names, so a zone missing from the loaded side is compared as
    // an empty text and fails.
    for (const auto& [nome, dati] : attese) EXPECT_EQ(Esa(caricate[nome]), Esa(dati)) << nome;
    if (!firmware) {
      EXPECT_EQ(b.altra.Dati(BLOCCO_ARCHIVIO_INSTALLATORE), archivioPrima);
    }

    // Cleared in the ECU, then saved to flash once; the bridge has its mode back.
    SimEcu::ModelloEcu& sim = b.altra.Simulatore();
    EXPECT_EQ(b.altra.Dati(BLOCCO_ERRORI), std::string(b.altra.Dati(BLOCCO_ERRORI).size(), '\0'));
    EXPECT_EQ(sim.DatiZona(SimEcu::Zona::ExtGas), std::string(240, '\0'));
    EXPECT_EQ(sim.DatiZona(SimEcu::Zona::ExtBenzina), std::string(240, '\0'));
    EXPECT_EQ(sim.DatiZona(SimEcu::Zona::ExtStorico), std::string(240, '\0'));
    // Exactly one flash save: none would lose the load at power-off, and more would mean that
    // single sections are saved on their own.
    EXPECT_EQ(sim.SalvataggiFlash(), 1);
    EXPECT_EQ(b.banco.Ponte.Modo(), 0);
    EXPECT_TRUE(b.banco.Messaggi.Mostrati().empty());
    EXPECT_EQ(b.banco.Servizi.Commutazioni, 0);  // on petrol: no fuel switch
    // Block 4 was read back into the table; the long reply window went back to normal.
    EXPECT_EQ(b.banco.Modello.TabellaBlocchi[BLOCCO_ERRORI].UltimaRisposta.substr(5, 4), std::string(4, '\0'));
    auto finestre = b.RichiestePipe(PIPE_IMPOSTA_ATTESA_GLOBALE);
    ASSERT_EQ(finestre.size(), 2u);
    // The window is sent with its low byte first: 5000 is 0x1388 and goes out as 88 13 00 00, and
    // the usual 250 is 0xFA.
    EXPECT_EQ(Esa(finestre[0].Dati), "88130000");  // 250 ms x 20
    EXPECT_EQ(Esa(finestre[1].Dati), "FA000000");
  }
}

TEST(CaricaConfigurazione, UnFileDanneggiatoERifiutatoPrimaDiOgniScrittura) {
  BancoCaricamento b;
  // On gas: a load that went ahead would switch the fuel first.
  b.banco.Modello.ImpostaValore(BLOCCO_STATO, 1, 3);
  const std::string testo = LeggiTutto(b.file);
  // A valid line taken from the file itself. The forged note below repeats it under a second
  // [BLK_3] key, so the refusal cannot come from the line's contents, just from the section
  // appearing where it should not.
  const std::string blk3 = RigaDi(testo, "[BLK_3]");
  // Each edit spoils one thing, and Sezione is the name the error must carry. In a file cut at a
  // line end every remaining line is well formed, so the loss can be noticed solely by the
  // sections that are absent.
  struct Caso {
    std::string Nome;
    std::function<void(std::string&)> Modifica;
    std::string Sezione;  // the section the message names
  } casi[] = {
      {"cut in a line", [](std::string& t) { t.resize(Valore(t, "[MAP_2]") + 31); }, "[MAP_2]"},
      {"cut at a line end", [](std::string& t) { t.resize(t.find("\r\n", Valore(t, "[VET_RPM_0]")) + 2); },
       "[OBD_INFO_ERR]"},
      {"cut after a key", [](std::string& t) { t.resize(Valore(t, "[OBD_ERR]")); }, "[OBD_ERR]"},
      {"bad hexadecimal", [](std::string& t) { t[Valore(t, "[COM_GAS]") + 20] = 'Z'; }, "[COM_GAS]"},
      {"wrong checksum",
       [](std::string& t) {
         // Exchanges one hexadecimal digit for another, so the line still decodes and just the
         // checksum disagrees. Writing a fixed '0' would change nothing where the digit is already
         // '0'.
         char& c = t[Valore(t, "[RIT_COM]") + 14];
         c = c == '0' ? '1' : '0';
       },
       "[RIT_COM]"},
      {"forged note", [&](std::string& t) { t.insert(Valore(t, "[NOTE]"), "[BLK_3]\r\n" + blk3 + "\r\n"); }, "[BLK_3]"},
      {"no block 2", [](std::string& t) { Sostituisci(t, "[BLK_2]", ""); }, "[BLK_2]"},
      {"short block",
       [](std::string& t) { Sostituisci(t, "[OBD_DATA_DAT2]", RifaiTrama(RigaDi(t, "[OBD_DATA_DAT2]"), [](std::string& d) { d.pop_back(); })); },
       "[OBD_DATA_DAT2]"},
      {"another command",
       [](std::string& t) {
         // Built by hand because RifaiTrama keeps the command. Length and checksum are right and
         // the data are unchanged, so the command byte 0x37 alone tells that the frame belongs to
         // another section.
         std::string trama = Byte(RigaDi(t, "[EMULA_LAMBDA]"));
         Sostituisci(t, "[EMULA_LAMBDA]", Esa(TramaEcu::CostruisciRisposta(0x37, 0, trama.substr(5, trama.size() - 6))));
       },
       "[EMULA_LAMBDA]"},
  };
  // Taken once before the loop. Each refused load must leave the ECU exactly like this, so the
  // cases do not affect one another.
  const std::map<std::string, std::string> prima = MemorieCaricate(b.altra.Simulatore(), true);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome);
    // Messages pile up on the bench, so they are emptied here to let the check for exactly one
    // message apply to this case alone.
    b.banco.Messaggi.Svuota();
    const std::string f = b.Variante("danneggiato.cbm", c.Modifica);
    std::string errore;
    EXPECT_FALSE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, f, true,
                                                    ModoCaricamento::Configurazione, &errore));
    EXPECT_NE(errore.find(c.Sezione), std::string::npos) << errore;
    ASSERT_EQ(b.banco.Messaggi.Mostrati().size(), 1u);
    EXPECT_NE(b.banco.Messaggi.Mostrati()[0].Testo.find(c.Sezione), std::string::npos);
    // The whole file is checked before the first request. If the checks ran section by section
    // during the writing, a bad section late in the file would leave the ECU half loaded.
    EXPECT_EQ(b.banco.Ponte.Richieste().size(), b.richiestePrima);  // not even the bridge was asked
    EXPECT_EQ(b.banco.Servizi.Commutazioni, 0);
    EXPECT_EQ(MemorieCaricate(b.altra.Simulatore(), true), prima);
  }
  // A missing file likewise.
  EXPECT_FALSE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, b.banco.Cartella.File("none.cbm"),
                                                  false, ModoCaricamento::Configurazione));
  EXPECT_EQ(b.banco.Ponte.Richieste().size(), b.richiestePrima);
}

TEST(CaricaConfigurazione, IlCarburanteTornaComeEraSuOgniStrada) {
  for (bool guasto : {false, true}) {
    SCOPED_TRACE(guasto);
    BancoCaricamento b;
    b.banco.Modello.ImpostaValore(BLOCCO_STATO, 1, 3);  // on gas
    // The ECU stays silent on the [COM_PRESS] write, which falls in the middle of the load, after
    // the fuel switch and before the flash save.
    if (guasto) b.altra.Guasta(CMD_WRITE_COMP_PRES_GAS, BancoEcu::GuastoPonte::Silenzio);
    std::string errore;
    EXPECT_EQ(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, b.file, false,
                                                 ModoCaricamento::Configurazione, &errore),
              !guasto);
    const std::vector<std::string>& chiamate = b.banco.Servizi.Chiamate;
    ASSERT_GE(chiamate.size(), 2u);
    EXPECT_EQ(chiamate.front(), "CommutaCarburante");
    // The switch back is the last service call on both paths. If it belonged just to the
    // successful one, a failed exchange would leave the car on the other fuel.
    EXPECT_EQ(chiamate.back(), "CommutaCarburante");
    EXPECT_EQ(b.banco.Servizi.Commutazioni, 2);
    EXPECT_EQ(b.banco.Ponte.Modo(), 0);
    // A load that broke off must not be made permanent, so no flash save follows the failed
    // exchange.
    EXPECT_EQ(b.altra.Simulatore().SalvataggiFlash(), guasto ? 0 : 1);
    if (guasto) {
      EXPECT_NE(errore.find("[COM_PRESS]"), std::string::npos) << errore;
      EXPECT_TRUE(b.banco.Messaggi.Mostrati().empty());  // the caller reports an exchange failure
    }
  }
  // A fuel switch that fails stops the load before any write.
  BancoCaricamento b;
  b.banco.Modello.ImpostaValore(BLOCCO_STATO, 1, 3);
  b.banco.Servizi.EsitoCommutazione = false;
  EXPECT_FALSE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, b.file, false,
                                                  ModoCaricamento::Configurazione));
  // One call and no second one: the first switch did not take place, so there is nothing to switch
  // back.
  EXPECT_EQ(b.banco.Servizi.Commutazioni, 1);
  EXPECT_TRUE(b.ComandiInviati().empty());
}

TEST(CaricaConfigurazione, UnaSalvataggioInFlashFallitoRimetteLaFinestraNormale) {
  BancoCaricamento b;
  // The refusal comes while the long reply window is set. Two window requests must still be seen,
  // since otherwise each later exchange without an answer would wait 5 seconds instead of 250 ms.
  b.altra.Guasta(CMD_SAVE_FLASH, BancoEcu::GuastoPonte::Rifiuto);
  EXPECT_FALSE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, b.file, false,
                                                  ModoCaricamento::Calibrazione));
  auto finestre = b.RichiestePipe(PIPE_IMPOSTA_ATTESA_GLOBALE);
  ASSERT_EQ(finestre.size(), 2u);
  EXPECT_EQ(Esa(finestre[1].Dati), "FA000000");
  EXPECT_EQ(b.banco.Ponte.Modo(), 0);
}

TEST(CaricaConfigurazione, CiascunModoScriveLeSueSezioni) {
  struct Caso {
    // The mode decides which sections are written. Attesi lists the complete command sequence, so
    // an extra, missing or displaced command fails the test.
    int32_t Modo;
    std::vector<uint8_t> Attesi;
  } casi[] = {
      // Map chunks and vector halves, the flash save, then OBD enabled again.
      {ModoCaricamento::Calibrazione,
       {0x13, 0x13, 0x13, 0x13, 0x13, 0x4C, 0x4C, 0x4F, 0x4F, CMD_SAVE_FLASH, CMD_READ_MEM2, CMD_WRT_MEM2}},
      // The compensation tables only: MultiAir is missing from this file.
      {ModoCaricamento::Compensazioni, {0x3A, 0x39, 0x3B, 0x5E, CMD_SAVE_FLASH, CMD_READ_MEM2, CMD_WRT_MEM2}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Modo);
    BancoCaricamento b;
    // An empty [COM_MULTIAIR] is accepted here: its command is simply not sent, and the sections
    // around it are written as usual.
    const std::string f = b.Variante("senza_multiair.cbm", [](std::string& t) { Sostituisci(t, "[COM_MULTIAIR]", ""); });
    ASSERT_TRUE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, f, false, c.Modo));
    EXPECT_EQ(b.ComandiInviati(), c.Attesi);
  }
  // Mode 18 in order, with the clears between the writes.
  BancoCaricamento b;
  ASSERT_TRUE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, b.file, true,
                                                 ModoCaricamento::Configurazione));
  const std::vector<uint8_t> attesi = {
      0x10, 0x11, 0x6F, 0x52, 0x68, 0x68, 0x87, 0x84, 0x86, 0x88, 0x32, 0x13, 0x13, 0x13, 0x13, 0x13,
      0x3D, 0x3A, 0x39, 0x3B, 0x5E, 0x77, 0x42, 0x45, 0x63, 0x4C, 0x4C, 0x4F, 0x4F, 0x93, 0x9C, 0x1E,
      0x3F, 0x40, 0x14, 0x1A, 0x15, 0x0D, 0x10};
  // The whole sequence is compared, so a change in the order of the load, even one that ends with
  // the same memory, has to be made here too.
  EXPECT_EQ(b.ComandiInviati(), attesi);
  // The loader's pauses go through the service, where ServiziProva just adds them up. The test can
  // check a quarter of a second in all without waiting for it.
  EXPECT_EQ(b.banco.Servizi.AttesaTotaleUs, 250000);
}

TEST(CaricaConfigurazione, UnPresetSiAdattaAiCanaliDellEcu) {
  for (bool marino : {false, true}) {
    SCOPED_TRACE(marino);
    // The .xbm extension marks the file as a preset. The other tests use .cbm, the extension of a
    // configuration saved from a car, and do not get these adaptations.
    BancoCaricamento b(5, "10 LPG_PROVA.xbm");
    // Set in the program's table, which describes the ECU behind the bridge: the channel count
    // comes from the car and not from the preset.
    b.banco.Modello.ImpostaValore(BLOCCO_COLLAUDO, 6, 4);  // four injector channels
    const std::string f = b.Variante(marino ? "11 LPG_MARINO.xbm" : "12 LPG_STRADA.xbm", [&](std::string& t) {
      Sostituisci(t, "[BLK_2]", RifaiTrama(RigaDi(t, "[BLK_2]"), [&](std::string& d) {
                    // The block was filled at random, so the bit is forced both ways. Leaving it
                    // alone in the second case could test a marine engine twice.
                    d[7] = static_cast<char>(marino ? d[7] | 0x20 : d[7] & ~0x20);  // a marine engine
                  }));
    });
    ASSERT_TRUE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, f, false,
                                                   ModoCaricamento::Configurazione));
    const std::string b3 = b.altra.Dati(BLOCCO_CONFIGURAZIONE), b15 = b.altra.Dati(BLOCCO_SERVIZIO);
    // Both bytes become the ECU's channel count, 4. In the eight bytes from 14 on, the four
    // channels in use get 0 and the four unused ones get 1.
    EXPECT_EQ(Esa(b3.substr(0, 2)), "0404");
    EXPECT_EQ(Esa(b3.substr(14, 8)), "0000000001010101");
    // The eight bytes from 20 on work the other way round: the channels in use get 1 on a marine
    // engine and 3 otherwise, and the unused ones get 0.
    EXPECT_EQ(Esa(b15.substr(20, 8)), marino ? "0101010100000000" : "0303030300000000");
    // Elements 77 to 85 hold the firing order. Bit 0x80 marks it as not acquired on this car,
    // which holds for whatever a preset brings.
    for (int k = 77; k <= 85; ++k) EXPECT_NE(b.altra.Elemento(BLOCCO_SERVIZIO, k) & 0x80, 0) << k;
    EXPECT_EQ(b.altra.Conteggio(CMD_CANC_SMPL_BNZ), 1);  // a preset clears the petrol samples too
  }
}

TEST(CaricaConfigurazione, IlBackupDellAggiornamentoTornaComEra) {
  // The update's backup: the firing order acquired on this car (no "not acquired
  // here" bit), the second probe's PID in block 12, and no scan-tool sections (the
  // old firmware had none). Loaded by hand it is a file loaded into a car; put back by
  // the firmware update it goes back as it was, and what it lacks is not written.
  for (bool aggiornamento : {false, true}) {
    SCOPED_TRACE(aggiornamento ? "the update's restore" : "loaded by hand");
    BancoCaricamento b(9);
    const ModelloEcu& m = b.banco.Modello;
    const std::string f = b.Variante("bin/bm.tmp", [&](std::string& t) {
      // The elements are set through a copy of the block's record, which knows their positions.
      // The file's own line is decoded into it first, so the other elements keep the file's values
      // when the block is encoded again.
      RecBloccoEcu r = m.TabellaBlocchi[BLOCCO_SERVIZIO];
      ModBlck::DecodificaVariabili(Byte(RigaDi(t, "[BLK_6]")), r);
      // Gives the values 1 to 9, all with bit 0x80 clear, so that a bit found set after the load
      // was put there by the load. Element 77 must end as 0x81 when loaded by hand and as 1 after
      // the update.
      for (int32_t k = 77; k <= 85; ++k) r.ImpostaValore(k, k - 76);
      Sostituisci(t, "[BLK_6]", Esa(ModBlck::CodificaBloccoComeRisposta(r, ComandoAtteso(SEZ_BLK_6, &m))));
      Sostituisci(t, "[OBD_DATA]", RifaiTrama(RigaDi(t, "[OBD_DATA]"), [](std::string& d) { d[24] = 4; }));
      if (aggiornamento) {
        Sostituisci(t, "[OBD_DATA_DAT3]", "");
        Sostituisci(t, "[OBD_ERR]", "");
      }
    });
    ASSERT_EQ(f, b.banco.Cartella.File("bin/bm.tmp"));
    std::string errore;
    ASSERT_TRUE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, f, aggiornamento,
                                                   ModoCaricamento::Configurazione, &errore))
        << errore;
    for (int k = 77; k <= 85; ++k)
      EXPECT_EQ(b.altra.Elemento(BLOCCO_SERVIZIO, k), aggiornamento ? k - 76 : (k - 76) | 0x80) << k;
    for (const auto& q : b.RichiestePipe(PIPE_LEGGI_MESSAGGIO))
      if (TramaEcu::Byte(q.Dati, 3) == CMD_WRIT_OBD_DATA) {
        // Here the data start at index 4, right after the command, while a reply frame has one
        // more byte before them. Byte 24 of the block is therefore at index 28.
        EXPECT_EQ(TramaEcu::Byte(q.Dati, 4 + 24), aggiornamento ? 4 : 0);
      }
    const std::vector<uint8_t> inviati = b.ComandiInviati();
    // Without this count the loop above would also pass if block 12 had not been sent at all.
    EXPECT_EQ(std::count(inviati.begin(), inviati.end(), CMD_WRIT_OBD_DATA), 1);
    // 0x93 and 0x9C are the writes of the two scan-tool sections. By hand both are sent, and in
    // the update's restore neither is, because their sections are blank in that file.
    EXPECT_EQ(std::count(inviati.begin(), inviati.end(), 0x93) + std::count(inviati.begin(), inviati.end(), 0x9C),
              aggiornamento ? 0 : 2);
  }
}

TEST(CaricaConfigurazione, UnFileDiFirmwareVecchioVienePortatoAlPasso) {
  BancoCaricamento b;
  // A default LPG file to update from.
  ContenutoConfigurazione d;
  // Builds the section line of one block for the default file: every element is set to 0, then the
  // given ones are filled in. A value that later turns up in the ECU can thus be traced to the
  // element that was set on purpose.
  auto blocco = [&](int32_t n, const std::function<void(RecBloccoEcu&)>& valori) {
    RecBloccoEcu r = b.banco.Modello.TabellaBlocchi[static_cast<size_t>(n)];
    for (int32_t k = 0; k < r.NumeroVariabili(); ++k) r.ImpostaValore(k, 0);
    valori(r);
    return Esa(ModBlck::CodificaBloccoComeRisposta(r, ComandoAtteso(SezioneDelBlocco(n), &b.banco.Modello)));
  };
  d.Valori[SEZ_BLK_6] = blocco(BLOCCO_SERVIZIO, [](RecBloccoEcu& r) {
    r.ImpostaValore(5, 0xFF);
    for (int k = 70; k <= 73; ++k) r.ImpostaValore(k, k);
  });
  d.Valori[SEZ_BLK_3] = blocco(BLOCCO_CONFIGURAZIONE, [](RecBloccoEcu& r) { r.ImpostaValore(50, 0x08); });
  d.Valori[SEZ_COM_MULTIAIR] = blocco(BLOCCO_COMP_MULTIAIR, [](RecBloccoEcu& r) { r.ImpostaValore(0, 1234); });
  // Written at the path where the loader looks for the LPG defaults. The second half of the test
  // runs without this file.
  ASSERT_TRUE(ScriviFile(b.banco.Tabelle.PercorsoDefaultLpg, d));
  b.banco.Modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 33, 0);  // the ECU runs LPG

  // The same identification text as the ECU's, version 01.02 (before the new Hw3).
  const std::string f = b.Variante("vecchio.cbm", [](std::string& t) {
    // The second version byte becomes 02, which makes the file older than the firmware that
    // introduced the new elements and sets off the update of its contents.
    Sostituisci(t, "[FW]", RifaiTrama(RigaDi(t, "[FW]"), [](std::string& dati) { dati[1] = 0x02; }));
    Sostituisci(t, "[BLK_6]", RifaiTrama(RigaDi(t, "[BLK_6]"), [](std::string& dati) {
                  dati[9] = 0x00;   // element 5
                  dati[52] = 40;    // element 47 (low byte first): an old index
                  dati[53] = 0;
                }));
    Sostituisci(t, "[BLK_3]", RifaiTrama(RigaDi(t, "[BLK_3]"), [](std::string& dati) {
                  dati[5] = 3;  // element 4 (low byte): an old injector id
                  dati[6] = 0;
                  // Both bits are forced because the block holds random data. Element 50 must
                  // start clear so that finding it set proves the update, and element 33 must
                  // agree with the ECU's fuel.
                  dati[71] = static_cast<char>(dati[71] & ~0x08);  // element 50
                  dati[46] = static_cast<char>(dati[46] & ~0x20);  // element 33: an LPG file
                }));
  });
  ASSERT_TRUE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, f, false,
                                                 ModoCaricamento::Configurazione));
  // The file has 0 here and the default file 0xFF. The expected 0xC8 shows that the update sets
  // bits 7, 6 and 3 and leaves the others as the file had them, instead of copying the whole
  // element.
  EXPECT_EQ(b.altra.Elemento(BLOCCO_SERVIZIO, 5), 0xC8);
  for (int k = 70; k <= 73; ++k) EXPECT_EQ(b.altra.Elemento(BLOCCO_SERVIZIO, k), k);
  EXPECT_EQ(b.altra.Elemento(BLOCCO_SERVIZIO, 47), 4);        // through [CfgIndexSTART]
  EXPECT_EQ(b.altra.Elemento(BLOCCO_CONFIGURAZIONE, 4), 1);   // through [CorrInjSTART], LPG
  EXPECT_NE(b.altra.Elemento(BLOCCO_CONFIGURAZIONE, 50) & 0x08, 0);
  EXPECT_EQ(b.altra.Elemento(BLOCCO_COMP_MULTIAIR, 0), 1234);

  // Without the default file the update cannot be made: refused, nothing written.
  BancoCaricamento senza;
  // The same old version on a new bench, where no default file was written. The update needs it,
  // so the load is refused before the first ECU command instead of going on with contents half
  // brought up to date.
  const std::string g = senza.Variante("vecchio.cbm", [](std::string& t) {
    Sostituisci(t, "[FW]", RifaiTrama(RigaDi(t, "[FW]"), [](std::string& dati) { dati[1] = 0x02; }));
  });
  EXPECT_FALSE(ModMain::CaricaConfigurazioneInEcu(senza.banco.Contesto, senza.banco.Ponte, g, false,
                                                  ModoCaricamento::Configurazione));
  EXPECT_TRUE(senza.ComandiInviati().empty());
}

TEST(CaricaConfigurazione, IlBloccoObdDiUnFirmwareAnteriore) {
  BancoCaricamento b;
  const std::string f = b.Variante("obd.cbm", [](std::string& t) {
    // Released 12 March 2014; the old 58-byte block 12.
    Sostituisci(t, "[FW]", RifaiTrama(RigaDi(t, "[FW]"), [](std::string& d) {
                  // The date is held as decimal digits in hexadecimal form: 0x12 is day 12, 0x03
                  // is March and 0x14 is the year 14.
                  d[2] = 0x12;
                  d[3] = 0x03;
                  d[5] = 0x14;
                }));
    Sostituisci(t, "[OBD_DATA]", RifaiTrama(RigaDi(t, "[OBD_DATA]"), [](std::string& d) { d.resize(58); }));
  });
  // Read before the load, because the old file cannot supply the bytes past its end and they must
  // come from here.
  const std::string primaEcu = b.altra.Dati(BLOCCO_OBD_DATA);
  ASSERT_TRUE(ModMain::CaricaConfigurazioneInEcu(b.banco.Contesto, b.banco.Ponte, f, false,
                                                 ModoCaricamento::Configurazione));
  const std::string caricato = b.altra.Dati(BLOCCO_OBD_DATA);
  const std::string file = b.banco.Ecu.Dati(BLOCCO_OBD_DATA);
  EXPECT_EQ(Esa(caricato.substr(26, 32)), Esa(file.substr(26, 32)));  // the old layout's bytes
  EXPECT_EQ(caricato[24], 0);
  // Bytes 82 and 83 get fixed values, 5 and 8. They lie past the 58 bytes of the file, and a
  // random fill would hardly hold just this pair.
  EXPECT_EQ(static_cast<uint8_t>(caricato[82]), 5);
  EXPECT_EQ(static_cast<uint8_t>(caricato[83]), 8);
  // From 58, the end of the old layout, up to 81 the ECU keeps its bytes. Filling the short block
  // with zeros would wipe settings that the file knows nothing about.
  EXPECT_EQ(Esa(caricato.substr(58, 24)), Esa(primaEcu.substr(58, 24)));  // the rest: the ECU's own
  // The program's table must follow what was written, or the screens would go on showing the
  // values from before the load.
  EXPECT_EQ(b.banco.Modello.Valore(BLOCCO_OBD_DATA, 82), 5);
}

TEST(CaricaConfigurazione, LettoriDiMappaVettoriEBlocchi) {
  BancoCaricamento b;
  const std::string memoriaFile = b.banco.Ecu.Simulatore().DatiZona(SimEcu::Zona::MappaGas);

  // A missing map section leaves its cells; the others go to their own offsets.
  MatriceMappa mappa;
  // A fill value that marks the cells left alone, so that the part belonging to the missing
  // section can be told apart afterwards.
  for (auto& c : mappa) c.fill(9);
  TabellaCorrezioni retta{};
  const std::string senzaMap2 = b.Variante("senza_map2.cbm", [](std::string& t) { Sostituisci(t, "[MAP_2]", ""); });
  ASSERT_TRUE(ModMain::CaricaMappaDaFile(senzaMap2, mappa, retta, b.banco.Servizi));
  std::string atteso = memoriaFile;
  // Each map section carries 110 bytes, so [MAP_2] covers the offsets 220 to 329. If the sections
  // were merely joined one after another, the later ones would slide into this gap.
  atteso.replace(220, 110, std::string(110, '\x09'));
  EXPECT_EQ(Esa(ModBlck::MappaInMemoria(mappa)), Esa(atteso));
  EXPECT_EQ(retta[0], static_cast<uint8_t>(memoriaFile[0]));
  // A damaged one changes nothing.
  const std::string guasta = b.Variante("map_guasta.cbm", [](std::string& t) { t[Valore(t, "[MAP_1]") + 40] = 'x'; });
  // A copy of the map as loaded above. The damaged file is sound apart from [MAP_1], so an
  // unchanged map shows that all sections are checked before a cell is written.
  const MatriceMappa prima = mappa;
  EXPECT_FALSE(ModMain::CaricaMappaDaFile(guasta, mappa, retta, b.banco.Servizi));
  EXPECT_EQ(mappa, prima);

  // One element of a section.
  int32_t v = -5;
  EXPECT_TRUE(ModMain::CaricaBloccoDaFile(b.banco.Modello, BLOCCO_SERVIZIO, b.file, "[BLK_6]", 47, v));
  EXPECT_EQ(v, b.banco.Ecu.Elemento(BLOCCO_SERVIZIO, 47));
  EXPECT_FALSE(ModMain::CaricaBloccoDaFile(b.banco.Modello, BLOCCO_SERVIZIO, b.file, "[NONE]", 47, v));
  // A missing section does not leave the old -5: the output is set to 0 together with the false
  // result, so a caller has to look at the result to tell this from a stored 0.
  EXPECT_EQ(v, 0);
  const std::string corto = b.Variante("corto.cbm", [](std::string& t) {
    Sostituisci(t, "[BLK_6]", RifaiTrama(RigaDi(t, "[BLK_6]"), [](std::string& d) { d.resize(40); }));
  });
  // With 40 data bytes left, element 47 in bytes 52 and 53 is out of reach, while element 5 in
  // byte 9 can still be read. A short block is thus judged by the element asked for and not
  // refused as a whole.
  EXPECT_FALSE(ModMain::CaricaBloccoDaFile(b.banco.Modello, BLOCCO_SERVIZIO, corto, "[BLK_6]", 47, v));
  EXPECT_TRUE(ModMain::CaricaBloccoDaFile(b.banco.Modello, BLOCCO_SERVIZIO, corto, "[BLK_6]", 5, v));

  // The vectors.
  std::vector<uint8_t> rpm{1}, tempo{2};
  ASSERT_TRUE(ModMain::LeggiVettoriAssiDaFile(rpm, tempo, b.file, nullptr));
  std::string r = b.banco.Ecu.Simulatore().DatiZona(SimEcu::Zona::VettoreRpm);
  EXPECT_EQ(rpm, std::vector<uint8_t>(r.begin(), r.end()));
  EXPECT_EQ(tempo.size(), 180u);
  const std::string senzaVet = b.Variante("senza_vet.cbm", [](std::string& t) { Sostituisci(t, "[VET_TINJ_1]", ""); });
  std::vector<uint8_t> rpm2{1}, tempo2{2};
  // Just one half of the injection time vector is missing, yet the rpm vector keeps its 1 as well:
  // both vectors are replaced together or not at all.
  EXPECT_FALSE(ModMain::LeggiVettoriAssiDaFile(rpm2, tempo2, senzaVet, nullptr));
  EXPECT_EQ(rpm2, std::vector<uint8_t>{1});
  // The messages were not emptied since the bench was built, so the failed map and element reads
  // above and this one have shown one message between them.
  EXPECT_EQ(b.banco.Messaggi.Mostrati().size(), 1u);

  // Written into the other ECU, read back into the memories, the axes rebuilt.
  ASSERT_TRUE(ModMain::ScriviVettoriAssiDaFile(b.banco.Contesto, b.banco.Ponte, b.file));
  EXPECT_EQ(b.altra.Simulatore().DatiZona(SimEcu::Zona::VettoreRpm), r);
  EXPECT_EQ(b.banco.Memorie.VettoreRpm, rpm);
  // The axis is rebuilt from the vector: its entry 1 is the index of the first vector byte that is
  // not 0. A vector starting 0, 0, 0, 1 gives 3. The lambda is called on the spot and works this
  // out apart from the program's own code.
  EXPECT_EQ(b.banco.Memorie.AsseRpm[1], [&] {
    size_t i = 0;
    while (rpm[i] == 0) ++i;
    return static_cast<uint8_t>(i);
  }());
  // A write that fails is a failure even though the read-back succeeds.
  b.altra.Guasta(CMD_WRIT_TINJL, BancoEcu::GuastoPonte::Rifiuto);
  // The read-back still works and returns valid old vectors, so a result based on the read-back
  // alone would hide that the ECU was not written.
  EXPECT_FALSE(ModMain::ScriviVettoriAssiDaFile(b.banco.Contesto, b.banco.Ponte, b.file));
}

TEST(CaricaConfigurazione, CaricamentoNelProgrammaSenzaEcu) {
  BancoCaricamento b;
  // It has its own tables and memories, and no ECU was read into them, so what is found here after
  // the load came from the file.
  BancoConfigurazione fuori;  // a program without an ECU
  ASSERT_TRUE(fuori.CaricaFuoriLinea(b.file));
  const ModelloEcu& m = fuori.Modello;
  // Starts at 1 because block 0 is not kept as a reply frame: it holds the bare identity data and
  // is compared on its own after the loop.
  for (int32_t n = 1; n < NUMERO_BLOCCHI; ++n) {
    SCOPED_TRACE(n);
    const uint8_t comando = ComandoAtteso(SezioneDelBlocco(n), &m);
    // The stored reply must look just as if the ECU had sent it, with header and checksum, since
    // other code reads elements out of this frame by position.
    EXPECT_EQ(Esa(m.TabellaBlocchi[static_cast<size_t>(n)].UltimaRisposta),
              Esa(TramaEcu::CostruisciRisposta(comando, 0, b.banco.Ecu.Dati(n))));
  }
  EXPECT_EQ(m.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta, b.banco.Ecu.Simulatore().Identita());
  EXPECT_EQ(m.Valore(BLOCCO_SERVIZIO, 47), b.banco.Ecu.Elemento(BLOCCO_SERVIZIO, 47));
  EXPECT_EQ(Esa(ModBlck::MappaInMemoria(fuori.Memorie.MappaGas)), Esa(b.banco.Ecu.Simulatore().DatiZona(SimEcu::Zona::MappaGas)));
  const std::string vettore = b.banco.Ecu.Simulatore().DatiZona(SimEcu::Zona::VettoreTempoInj);
  EXPECT_EQ(fuori.Memorie.VettoreTempoInj, std::vector<uint8_t>(vettore.begin(), vettore.end()));
  // The axes are not in the file and have to be derived from the vectors. The last entry tested,
  // 22, must not be 0, which shows that the axis was really filled.
  EXPECT_EQ(fuori.Memorie.AsseTempoInj[0], 0);
  EXPECT_NE(fuori.Memorie.AsseTempoInj[22], 0);
  EXPECT_EQ(fuori.Estese.BitBloccaMappa, b.banco.Ecu.Simulatore().DatiZona(SimEcu::Zona::BitBloccaMappa));
  // The constant depends on two elements of block 3 and has to be computed again after the load,
  // or it would still belong to the previous engine data.
  EXPECT_EQ(m.CostanteGiri, ModBlck::CalcolaCostanteGiri(m.Valore(3, 1), m.Valore(3, 0)));

  // A damaged file changes nothing.
  BancoConfigurazione altro;
  // A copy of the full table, taken before the load. The first half of the file is well formed, so
  // a loader that stored each block as it read it would fail this comparison.
  const std::vector<RecBloccoEcu> prima = altro.Modello.TabellaBlocchi;
  const std::string f = b.Variante("guasto.cbm", [](std::string& t) { t.resize(t.size() / 2); });
  EXPECT_FALSE(altro.CaricaFuoriLinea(f));
  EXPECT_EQ(altro.Modello.TabellaBlocchi, prima);
  EXPECT_EQ(altro.Messaggi.Mostrati().size(), 1u);
}

TEST(CaricaConfigurazione, UnBloccoCortoTieneIlSuoUltimoByte) {
  // An older firmware's shorter block 15 whose data end with element 47: element 47
  // is the file's last data byte and is read; element 48 would fall on the checksum,
  // so it keeps the value it had.
  BancoCaricamento b;
  const RecBloccoEcu& definizione = b.banco.Modello.TabellaBlocchi[BLOCCO_SERVIZIO];
  ASSERT_GT(definizione.NumeroVariabili(), 48);
  const std::string& tipo = definizione.Tipi[47];
  // The position of the element's last byte: a two-byte type ends one past its offset, and a
  // one-byte type ends on it.
  const int32_t fine = definizione.Offset[47] + (tipo == "SL" ? 4 : tipo == "UW" || tipo == "SW" ? 1 : 0);
  // Makes sure that element 48 starts right after element 47. With a gap between them, the first
  // missing byte would not be tested.
  ASSERT_EQ(definizione.Offset[48], fine + 1);
  // Offsets count the frame's bytes from 1 and the first five are header, so a position minus 5 is
  // a number of data bytes. Element 47 fills data bytes 52 and 53 and ends at position 59, which
  // leaves a block of 54 bytes.
  const size_t lunghezza = static_cast<size_t>(fine - 5);
  const std::string f = b.Variante("blk6_corto.cbm", [&](std::string& t) {
    Sostituisci(t, "[BLK_6]", RifaiTrama(RigaDi(t, "[BLK_6]"), [&](std::string& d) { d.resize(lunghezza); }));
  });

  BancoConfigurazione fuori;
  RecBloccoEcu& b15 = fuori.Modello.TabellaBlocchi[BLOCCO_SERVIZIO];
  // A value set beforehand in both elements: 47 must lose it and 48 must keep it, which shows on
  // which side of the boundary each one falls.
  b15.Valori[47] = -7;
  b15.Valori[48] = -7;
  ASSERT_TRUE(fuori.CaricaFuoriLinea(f));
  EXPECT_EQ(b15.Valore(47), b.banco.Ecu.Elemento(BLOCCO_SERVIZIO, 47));
  // If the limit were one byte too far, the checksum would be read as the value of element 48. If
  // it were one byte too short, element 47 would be lost instead.
  EXPECT_EQ(b15.Valore(48), -7);

  int32_t v = -5;
  EXPECT_TRUE(ModMain::CaricaBloccoDaFile(b.banco.Modello, BLOCCO_SERVIZIO, f, "[BLK_6]", 47, v));
  EXPECT_EQ(v, b.banco.Ecu.Elemento(BLOCCO_SERVIZIO, 47));
  // The reader of a single element keeps the same boundary as the full load, but reports the
  // missing element with false, since here it is the one thing asked for.
  EXPECT_FALSE(ModMain::CaricaBloccoDaFile(b.banco.Modello, BLOCCO_SERVIZIO, f, "[BLK_6]", 48, v));
}
