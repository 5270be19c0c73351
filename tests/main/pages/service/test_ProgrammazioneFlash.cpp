// The firmware update on a scripted bridge whose ECU frames reach the simulated ECU's
// memory in process (with its flash range, erase and faults): what reaches the flash,
// what is restored, and which outcome each failure gives.
#include <gtest/gtest.h>

#include <functional>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/pages/service/ProgrammazioneFlash.h"
#include "main/startup/FileImpostazioni.h"
#include "main/startup/NomiMarchio.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/PonteFinto.h"
#include "tools/ecusim/FlashSimulata.h"
#include "tools/ecusim/ModelloEcu.h"
#include "tools/fwgen/GeneraFirmware.h"

namespace {

// Runs the whole update in process and judges it by what ends up in the simulated flash, in the
// ECU's blocks and in the log of calls. Prepara sets up the simulator, writes the sector list and
// the image, and wires the scripted bridge so that each ECU frame is executed by the simulator and
// its reply framed back. Esegui then runs the update on that bench with a recording page. Tests
// inject a fault between the two, through a command handler, a switch on the flash or a flag of
// the bench. Waits asked of the context are added up instead of slept.
const std::string kImpostazioni = std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini";
// 128 KiB of flash in two sectors with a gap between them.
const std::vector<GeneraFirmware::Settore> kSettori = {{0xFE0000, 0xFEFFFF}, {0xFF0000, 0xFFFFFF}};

// The bench writes the first .frh name and bm.tmp again as literals under bin/, so a name changed
// here has to change there too.
const DatiMarchio& Marchio() {
  static const DatiMarchio m{"Brimora",
                             {"SetBrm.ini", "CordBrm.exe", "dbm.diz", "dbm.con", "ConfigScBrm.ini", "GskBrimora_Hw3.frh",
                              "GskBrimora_Hw5.frh", "GskBrimora_48P.frh", "OsciSetBM.ini", "BrimTun.Txt", "xbm", "bm.tmp",
                              "cbm", "101", "102", "106"},
                             EmblemaMarchio::Normale};
  return m;
}

// The page as the update sees it: its texts and bar, and the installer's answers.
struct PaginaFinta : PaginaProgrammazione {
  std::vector<std::string> Passi;
  bool Visibile = false;
  int32_t Larghezza = 0;
  // The bar is hidden by the end of a run, so the widest value seen is what shows that it
  // advanced.
  int32_t LarghezzaMassima = 0;
  bool Iniziata = false;
  std::vector<std::string> Avvisi;
  std::vector<std::string> Domande;
  // Refuses by default, so a test that expects the update to go on after a question must set it.
  bool Risposta = false;
  void TestoPasso(const std::string& t) override { Passi.push_back(t); }
  void Barra(bool v, int32_t l) override {
    Visibile = v;
    Larghezza = l;
    LarghezzaMassima = std::max(LarghezzaMassima, l);
  }
  bool BarraVisibile() const override { return Visibile; }
  int32_t LarghezzaBarra() const override { return Larghezza; }
  // Fixed full width for the bar; the success test expects the bar to pass 8000 of these 8490.
  int32_t LarghezzaTestoPasso() const override { return 8490; }
  void Inizio() override { Iniziata = true; }
  void Avviso(const std::string& t) override { Avvisi.push_back(t); }
  bool Conferma(const std::string& t) override {
    Domande.push_back(t);
    return Risposta;
  }
};

// Kept apart from the gtest fixture so that the fault table can build a new bench for each case.
// Call Prepara once before Esegui. The bridge and context callbacks capture this, so a prepared
// bench must not be copied or moved.
struct BancoAggiornamento {
  void Prepara() {
    std::string motivo;
    auto definizioni = SimEcu::CaricaDefinizioni(kImpostazioni, motivo);
    ASSERT_TRUE(definizioni) << motivo;
    sim.ImpostaDefinizioni(*definizioni);
    // The program's model reads the same settings file as the simulator above, so both sides agree
    // on the layout of the blocks.
    ASSERT_TRUE(ModBlck::LeggiFileImpostazioni(kImpostazioni, modello, impostazioni, false).Corretto());
    // Shared with the handlers installed in the simulator: a switch a test sets here later takes
    // effect there, and their log and counters are read back here.
    flash = std::make_shared<SimEcu::StatoFlash>();
    for (const auto& s : kSettori) flash->Settori.push_back({s.Inizio, s.Fine});
    SimEcu::InstallaFlash(sim, flash);

    // The ECU's own data before the update.
    for (int b : {BLOCCO_STATO, BLOCCO_CONFIGURAZIONE, BLOCCO_COLLAUDO}) {
      std::string d = sim.DatiBlocco(b);
      // The pattern depends on block and position, so swapped or shifted data shows up: block 2
      // starts 0x12, 0x15, 0x18. A step of 3 repeats only after 256 bytes.
      for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<char>(0x10 + b + 3 * i);
      ASSERT_TRUE(sim.ImpostaDatiBlocco(b, d));
    }
    // Bit 0x04 is there to be seen cleared before the backup, bit 0x01 to be seen left alone. The
    // snapshots below must come after this line, or the final comparison would miss the flags.
    ASSERT_TRUE(sim.ImpostaElemento(BLOCCO_STATO, ElementiBlocchi::Stato::FLAG, 0x04 | 0x01));
    prima2 = sim.DatiBlocco(BLOCCO_STATO);
    prima5 = sim.DatiBlocco(BLOCCO_COLLAUDO);
    ASSERT_TRUE(sim.ImpostaIdentita(GeneraFirmware::Identita(0x01, 0x03, 1, 1, 2014, "ECU OLD")));
    // The program's own copy of the identity has to match the simulator's state; the boot test
    // replaces both.
    modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta = sim.Identita();
    globali.FwSecondaGenerazione = true;

    // The paths come first, then the sector list and the image on disk, because the identity read
    // at the end of this group takes the image from those paths and fills firmware.
    percorsi = ModMain::CostruisciPercorsi(t.Percorso(), Marchio().Nomi);
    t.Scrivi("bin/Flash.ini", GeneraFirmware::TestoSettori(kSettori));
    opzioni = GeneraFirmware::ImmaginePiena(kSettori, id, 0xFFE000, 3);
    ScriviImmagine(GeneraFirmware::Righe(opzioni));
    ASSERT_EQ(ModMain::LeggiIdentitaFirmware(0, percorsi, firmware), id) << firmware.Errore;

    // Three kinds of answer: the line mode as one byte, a plain echo for other bridge commands,
    // and for an ECU message the simulator's reply, framed with the command byte taken from the
    // request.
    ponte.Rispondi = [this](const PonteFinto::Richiesta& q) -> PonteFinto::Risposta {
      if (q.Comando == PIPE_LEGGI_MODO_LINEA) return {0, 1, std::string(1, static_cast<char>(modoLinea))};
      if (q.Comando != PIPE_LEGGI_MESSAGGIO) return {0, 1, q.Dati};
      SimEcu::RispostaEcu r = sim.Esegui(q.Dati);
      attesaEcuUs += r.DurataUs;
      if (r.Silenzio) return {0, 0, ""};  // the bridge: no reply, link down
      return {0, 1, TramaEcu::CostruisciRisposta(TramaEcu::Byte(q.Dati, 4), r.Esito, r.Dati)};
    };
  }

  // Overwrites the file that the context reads again during the update, while firmware keeps what
  // Prepara loaded. A test can therefore change the image after it was loaded.
  void ScriviImmagine(const std::vector<std::string>& righe) {
    t.Scrivi("bin/GskBrimora_Hw3.frh", GeneraFirmware::TestoInChiaro(righe));
  }

  ContestoProgrammazione Contesto() {
    return ContestoProgrammazione{
        ponte,
        modello,
        firmware,
        globali,
        impostazioni,
        comandi,
        registro,
        [this](int64_t us) { atteso += us; },
        [this](std::string& e) { return ModMain::LeggiTestoFirmware(0, percorsi, e); },
        [this](const std::string& p, const std::string& blocco2) {
          // Logged before the switch is consulted, so a save that fails still appears among the
          // calls.
          chiamate.push_back("salva " + p);
          if (!salvaOk) return false;
          // What the backup holds of block 2: the reply it was given.
          t.Scrivi("bin/bm.tmp", "[BLK_2]\r\n" + ModGlobFunct::ConvertiTestoInEsadecimale(blocco2) + "\r\n");
          return true;
        },
        [this](const std::string& p) {
          // The slot is recorded as it stands during the load: the tests expect 18 here and 0 once
          // the update has ended.
          chiamate.push_back("carica " + p + " slot " + std::to_string(comandi.SlotComandoPendente));
          // The configuration's production and status blocks go back as the load would.
          return caricaOk;
        },
        percorsi.PercorsoBackupConfigurazione,
        predefinito,
        [](int n) { return "V" + std::to_string(n); }};
  }

  // Each call builds a new programmer, so a test may run the update twice on one bench. The
  // bridge's requests, the page's records and the list of calls keep growing across runs.
  EsitoAggiornamento Esegui() {
    ProgrammazioneFlash p(Contesto(), pagina);
    const EsitoAggiornamento e = p.Esegui();
    errore = p.Errore();
    frame = p.FrameInviati();
    return e;
  }

  int Comandi(uint8_t c) const {
    int n = 0;
    for (const auto& f : flash->Registro) n += f.Comando == c;
    return n;
  }
  // The two sectors of 0x10000 bytes follow each other, so one read of 0x20000 from 0xFE0000
  // covers both.
  std::string Flash() const { return sim.LeggiFlash(0xFE0000, 0x20000); }
  std::string Attesa() const {
    return GeneraFirmware::ImmagineAttesa(opzioni, 0xFE0000, 0xFFFFFF);
  }

  CartellaTemporanea t;
  PercorsiProgramma percorsi;
  SimEcu::ModelloEcu sim;
  std::shared_ptr<SimEcu::StatoFlash> flash;
  ModelloEcu modello;
  ImpostazioniProgramma impostazioni;
  GlobaliAvvio globali;
  ComandiPendenti comandi;
  RegistroPagine registro;
  DatiFirmware firmware;
  PonteFinto ponte;
  PaginaFinta pagina;
  GeneraFirmware::Opzioni opzioni;
  std::string id = GeneraFirmware::Identita(0x01, 0x04, 15, 5, 2015, "ECU NEW");
  std::string prima2, prima5;
  // A path that does not exist; the boot test, which needs the default configuration, points it at
  // a file it writes.
  std::string predefinito = "/nowhere/06 LPG_LVR21-MAPPA.xbm";
  std::vector<std::string> chiamate;
  bool salvaOk = true, caricaOk = true;
  // What the bridge reports as the line mode before the update, and so the mode that must be set
  // again at the end.
  uint8_t modoLinea = 0;
  int64_t atteso = 0, attesaEcuUs = 0;
  std::string errore;
  int frame = 0;
};

class Aggiornamento : public ::testing::Test, public BancoAggiornamento {
 protected:
  // A fatal failure inside Prepara, reached through SetUp, keeps the test body from running on a
  // half-built bench.
  void SetUp() override { Prepara(); }
};

TEST_F(Aggiornamento, DalBackupLaFlashEIlProgrammaNuovo) {
  modoLinea = 1;
  std::vector<std::string> scritture2;
  // Records the data of each block 2 write without the four bytes ahead of it and the closing
  // byte. Returning nullopt leaves the command to the simulator, so the write still takes effect.
  sim.ImpostaGestore(CMD_WRT_MEM2, [&](SimEcu::ModelloEcu&, std::string_view q) -> std::optional<SimEcu::RispostaEcu> {
    scritture2.emplace_back(q.substr(4, q.size() - 5));
    return std::nullopt;
  });
  ASSERT_EQ(Esegui(), EsitoAggiornamento::Riuscito) << errore;
  EXPECT_EQ(Flash(), Attesa());
  EXPECT_EQ(sim.Identita(), id);
  EXPECT_EQ(sim.Stato(), SimEcu::StatoEcu::Applicazione);
  EXPECT_EQ(modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta, id);
  // Production data back as they were.
  EXPECT_EQ(sim.DatiBlocco(BLOCCO_COLLAUDO), prima5);
  // Block 2: the OBD bit cleared before the backup; after the update the backup's
  // block (the ECU's as it was) with a new service interval, then as it stands.
  ASSERT_EQ(scritture2.size(), 3u);
  // A copy serves as decoder: the recorded data is loaded into it to read single elements, and the
  // ECU under test stays untouched.
  SimEcu::ModelloEcu copia = sim;
  auto elemento = [&](const std::string& dati, int k) {
    copia.ImpostaDatiBlocco(BLOCCO_STATO, dati);
    return *copia.Elemento(BLOCCO_STATO, k);
  };
  namespace S = ElementiBlocchi::Stato;
  // The flags were 0x05; without bit 0x04 they are 0x01.
  EXPECT_EQ(elemento(scritture2[0], S::FLAG), 0x01);
  // Bit 15 on the interval marks a new service interval, so this write differs from the next one
  // in that bit. The last write then puts back the block as it was before the update, OBD bit
  // included.
  EXPECT_EQ(elemento(scritture2[1], S::INTERVALLO_SERVICE), elemento(scritture2[2], S::INTERVALLO_SERVICE) | 0x8000);
  EXPECT_EQ(scritture2[2], prima2);
  EXPECT_EQ(sim.DatiBlocco(BLOCCO_STATO), prima2);
  EXPECT_EQ(chiamate, (std::vector<std::string>{"salva " + percorsi.PercorsoBackupConfigurazione,
                                                "carica " + percorsi.PercorsoBackupConfigurazione + " slot 18"}));
  EXPECT_EQ(comandi.SlotComandoPendente, 0);
  // One erase, every frame written once (no frame is all 0xFF in this image: 1024).
  EXPECT_EQ(flash->Cancellazioni, 1);
  // 1024 frames of 128 bytes are 0x20000 bytes, both sectors in full.
  EXPECT_EQ(frame, 1024);
  EXPECT_EQ(flash->FrameScritti, 1024);
  // The line mode asked first, mode 1 for the update, mode 1 back at the end; the
  // long wait around the erase and the end of programming.
  const auto& q = ponte.Richieste();
  ASSERT_GE(q.size(), 3u);
  EXPECT_EQ(q[0].Comando, PIPE_LEGGI_MODO_LINEA);
  EXPECT_EQ(q[1].Comando, PIPE_MODO_LINEA_1);
  EXPECT_EQ(q.back().Comando, PIPE_MODO_LINEA_1);
  std::vector<std::string> attese;
  for (const auto& r : q)
    if (r.Comando == PIPE_IMPOSTA_ATTESA_GLOBALE) attese.push_back(ModGlobFunct::ConvertiTestoInEsadecimale(r.Dati));
  // The wait travels as four bytes, lowest first: 88 13 00 00 is 0x1388, 5000. It is raised and
  // lowered twice, and a raise left without its return would show as an odd list.
  EXPECT_EQ(attese, (std::vector<std::string>{"88130000", "FA000000", "88130000", "FA000000"}));  // 5000 ms, 250 ms
  EXPECT_TRUE(pagina.Iniziata);
  EXPECT_FALSE(pagina.Visibile);
  EXPECT_EQ(pagina.Passi.back(), "");
  EXPECT_GT(pagina.LarghezzaMassima, 8000);
}

TEST_F(Aggiornamento, DiUnaCentralinaInBootDaiDefaultConferma) {
  // No program, so no production data to read: the installer is asked first.
  sim.ImpostaStato(SimEcu::StatoEcu::BootLoader);
  // Silence on 0x30 stands for production data that cannot be read, as in the fault table below.
  sim.ImpostaGestore(0x30, [](SimEcu::ModelloEcu&, std::string_view) -> std::optional<SimEcu::RispostaEcu> {
    SimEcu::RispostaEcu r;
    r.Silenzio = true;
    return r;
  });
  modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta = globali.IdBootLoader;
  predefinito = t.Percorso() + "/lng/default.xbm";
  t.Scrivi("lng/default.xbm", "[BLK_2]\r\n00\r\n");

  pagina.Risposta = false;
  // A refusal ends the run with the one question asked and before the ECU is sent into programming
  // mode, so the second run starts from the same state.
  EXPECT_EQ(Esegui(), EsitoAggiornamento::A);
  EXPECT_EQ(pagina.Domande, std::vector<std::string>{"V34"});
  EXPECT_EQ(Comandi(CMD_SET_ECU_PRG), 0);

  pagina.Risposta = true;
  ASSERT_EQ(Esegui(), EsitoAggiornamento::Riuscito) << errore;
  EXPECT_EQ(Flash(), Attesa());
  EXPECT_EQ(sim.Identita(), id);
  const std::string d = ProgrammazioneFlash::CollaudoPredefinito();
  EXPECT_TRUE(TramaEcu::IntegraTrama(d));
  // CollaudoPredefinito returns a whole frame; the block holds what lies between its first five
  // bytes and its last one.
  EXPECT_EQ(sim.DatiBlocco(BLOCCO_COLLAUDO), d.substr(5, d.size() - 6));
  // The list spans both runs: the refused one called nothing, and the accepted one loaded the
  // default without saving a backup first.
  EXPECT_EQ(chiamate, std::vector<std::string>{"carica " + predefinito + " slot 18"});
}

TEST_F(Aggiornamento, EsitiDeiGuasti) {
  // Builds a fault that leaves one command unanswered. The command is captured by value because
  // the returned function runs after this call has ended.
  auto muto = [](uint8_t comando) {
    return [comando](BancoAggiornamento& a) {
      a.sim.ImpostaGestore(comando, [](SimEcu::ModelloEcu&, std::string_view) -> std::optional<SimEcu::RispostaEcu> {
        SimEcu::RispostaEcu r;
        r.Silenzio = true;
        return r;
      });
    };
  };
  // Like muto, but the ECU does answer, with outcome 254, so a refusal is tested apart from a lost
  // reply.
  auto rifiuta = [](uint8_t comando) {
    return [comando](BancoAggiornamento& a) {
      a.sim.ImpostaGestore(comando, [](SimEcu::ModelloEcu&, std::string_view) -> std::optional<SimEcu::RispostaEcu> {
        SimEcu::RispostaEcu r;
        r.Esito = 254;
        return r;
      });
    };
  };
  const struct {
    const char* caso;
    std::function<void(BancoAggiornamento&)> guasto;
    EsitoAggiornamento esito;
    bool cancellata;   // the erase went out
    bool ripristino;   // the configuration restore was tried
  } casi[] = {
      {"production data unread", muto(0x30), EsitoAggiornamento::A, false, false},
      {"backup not saved", [](BancoAggiornamento& a) { a.salvaOk = false; }, EsitoAggiornamento::A, false, false},
      {"programming mode refused", rifiuta(CMD_SET_ECU_PRG), EsitoAggiornamento::A, false, false},
      {"erase refused", [](BancoAggiornamento& a) { a.flash->CancellazioneRifiutata = true; }, EsitoAggiornamento::B, true, false},
      {"frame 300 refused", [](BancoAggiornamento& a) { a.flash->FrameRifiutato = 300; }, EsitoAggiornamento::B, true, false},
      {"end of programming refused", rifiuta(CMD_WRT_FLASH_END), EsitoAggiornamento::A, true, false},
      {"no identity after programming", [](BancoAggiornamento& a) { a.flash->IdentificazioniMute = 1000; },
       EsitoAggiornamento::C, true, true},
      {"production data refused", rifiuta(CMD_WRIT_DCOL), EsitoAggiornamento::C, true, true},
      {"configuration not written back", [](BancoAggiornamento& a) { a.caricaOk = false; }, EsitoAggiornamento::C, true, true},
      {"only the boot loader's short reply", [](BancoAggiornamento& a) {
         // The ECU answers here, but with no data, and that must not pass for the identity of a
         // running program.
         a.sim.ImpostaGestore(CMD_READ_FIRMWARE, [](SimEcu::ModelloEcu&, std::string_view) -> std::optional<SimEcu::RispostaEcu> {
           return SimEcu::RispostaEcu{};
         });
       }, EsitoAggiornamento::C, true, true},
      {"identity after three silent tries", [](BancoAggiornamento& a) { a.flash->IdentificazioniMute = 3; },
       EsitoAggiornamento::Riuscito, true, true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    // A new bench for each case, since handlers, flash switches and the list of calls would
    // otherwise carry over to the next one.
    BancoAggiornamento a;
    a.Prepara();
    c.guasto(a);
    EXPECT_EQ(a.Esegui(), c.esito) << a.errore;
    EXPECT_EQ(a.Comandi(CMD_ERASE_FLASH) > 0, c.cancellata);
    // Looks for a call that starts with "carica", whichever file it loads and whether or not the
    // load succeeds.
    EXPECT_EQ(std::any_of(a.chiamate.begin(), a.chiamate.end(), [](const std::string& s) { return s.rfind("carica", 0) == 0; }),
              c.ripristino);
    if (c.esito != EsitoAggiornamento::Riuscito) {
      EXPECT_FALSE(a.errore.empty());
    }
    // Every path closes: bar hidden, step text emptied, line mode set back.
    EXPECT_FALSE(a.pagina.Visibile);
    EXPECT_EQ(a.pagina.Passi.back(), "");
    // The bench reports line mode 0 here, so mode 0 must be the last request, even after a
    // failure.
    EXPECT_EQ(a.ponte.Richieste().back().Comando, PIPE_MODO_LINEA_0);
    EXPECT_EQ(a.comandi.SlotComandoPendente, 0);
  }
}

TEST_F(Aggiornamento, RifiutoDelFrameFermaLaScrittura) {
  flash->FrameRifiutato = 10;
  EXPECT_EQ(Esegui(), EsitoAggiornamento::B);
  // The refused frame counts as sent but not as written: 10 sent, 9 in the flash.
  EXPECT_EQ(frame, 10);  // nothing after the refused frame
  EXPECT_EQ(flash->FrameScritti, 9);
  EXPECT_EQ(Comandi(CMD_WRT_FLASH_END), 0);
}

TEST_F(Aggiornamento, SenzaIdentitaVentunoTentativi) {
  // Far more silent replies than the update makes tries, so its own limit is what ends the wait.
  flash->IdentificazioniMute = 1000;
  EXPECT_EQ(Esegui(), EsitoAggiornamento::C);
  int letture = 0;
  for (const auto& q : ponte.Richieste())
    letture += q.Comando == PIPE_LEGGI_MESSAGGIO && TramaEcu::Byte(q.Dati, 4) == CMD_READ_FIRMWARE;
  EXPECT_EQ(letture, 21);
  // Each try waits 100 ms before and 100 ms after.
  EXPECT_GE(atteso, 21 * 200000);
}

TEST_F(Aggiornamento, ImmagineDanneggiataRifiutataPrimaDiTutto) {
  auto righe = GeneraFirmware::Righe(opzioni);
  // A record whose checksum lies: the image was loaded before the file changed.
  std::string& r = righe[10];
  r.back() = r.back() == '0' ? '1' : '0';
  ScriviImmagine(righe);
  EXPECT_EQ(Esegui(), EsitoAggiornamento::ImmagineDanneggiata);
  EXPECT_EQ(errore.rfind("line 11: ", 0), 0u) << errore;
  EXPECT_NE(errore.find("checksum"), std::string::npos) << errore;
  EXPECT_TRUE(pagina.Avvisi.empty());
  EXPECT_FALSE(pagina.Iniziata);
  EXPECT_TRUE(ponte.Richieste().empty());  // not a byte to the ECU, nor to the bridge
  EXPECT_TRUE(flash->Registro.empty());

  // An image whose records all lie outside the sectors: no erase, outcome B.
  GeneraFirmware::Opzioni fuori;
  // 0x100000 lies far below the first sector at 0xFE0000. The records themselves are correct, so
  // the file is not rejected as damaged, yet nothing in it can be written.
  fuori.Tratti = {{0x100000, std::string(64, 'x')}};
  ScriviImmagine(GeneraFirmware::Righe(fuori));
  EXPECT_EQ(Esegui(), EsitoAggiornamento::B);
  EXPECT_EQ(Comandi(CMD_ERASE_FLASH), 0);
}

TEST(TramaScrittura, ByteDopoByte) {
  DatiFirmware f;
  f.SettoriFlash[0] = {true, 0x00F000, 0x00F0FF};
  f.NumeroSettori = 1;
  // The last offset and not the byte count: the image below holds 0x100 bytes.
  f.DimensioneFlash = 0xFF;
  // Each image byte equals its own offset, so a byte in the frame tells where it was taken from.
  for (int i = 0; i <= 0xFF; ++i) f.ImmagineFirmware.push_back(static_cast<char>(i));
  // An address of fewer than six digits still goes out as three bytes.
  const std::string t = ProgrammazioneFlash::TramaScrittura(f, 0x00F080);
  // Five header bytes, three of address, 128 of data and one checksum.
  ASSERT_EQ(t.size(), 137u);
  EXPECT_EQ(ModGlobFunct::ConvertiTestoInEsadecimale(t.substr(0, 8)), "4102870800" "00F080");
  // 0xF080 is offset 0x80 in the sector, so the data runs from 0x80 to 0xFF and ends exactly with
  // the image.
  for (int i = 0; i < 128; ++i) EXPECT_EQ(static_cast<uint8_t>(t[8 + static_cast<size_t>(i)]), 0x80 + i);
  uint8_t x = 0;
  // The closing byte is the XOR of the 136 bytes before it, header and address included.
  for (size_t i = 0; i < 136; ++i) x ^= static_cast<uint8_t>(t[i]);
  EXPECT_EQ(static_cast<uint8_t>(t[136]), x);
  // A frame running past the image's end is filled with erased bytes.
  const std::string coda = ProgrammazioneFlash::TramaScrittura(f, 0x00F0C0);
  // From offset 0xC0 there are 64 image bytes left. Data byte 63 is the last of them, 0xFF by the
  // pattern, and byte 64 is the first one filled in.
  EXPECT_EQ(static_cast<uint8_t>(coda[8 + 63]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(coda[8 + 64]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(coda[8]), 0xC0);
}

}  // namespace
