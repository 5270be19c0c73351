// The firmware update as the program runs it, through the real bridge against the
// simulated ECU with its flash: the page from the program's factory, its buttons
// pressed, and afterwards the ECU's own flash and memory read back from the simulator.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/link/ElementiBlocchi.h"
#include "main/FabbricaPagine.h"
#include "main/pages/service/FrmFirmware.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileConfigurazione.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/ContaDisegni.h"
#include "tools/ecusim/FlashSimulata.h"
#include "tools/fwgen/GeneraFirmware.h"

using namespace BancoPonte;

namespace {

// A small flash (two 4 KiB sectors, the identity at the start of the second) keeps
// each update to a few seconds on the wire.
const std::vector<GeneraFirmware::Settore> kSettori = {{0xFFD000, 0xFFDFFF}, {0xFFE000, 0xFFEFFF}};

class AggiornamentoSimulatore : public BancoPaginaPonte {
 protected:
  // boot: the ECU starts without a program. guasto: the flash faults of the test.
  void Avvia(bool boot, const std::function<void(SimEcu::StatoFlash&)>& guasto = {},
             const std::function<void(std::vector<std::string>&)>& immagine = {}) {
    p = std::make_unique<BancoPonteVero>(&fabbrica);
    flash = std::make_shared<SimEcu::StatoFlash>();
    for (const auto& s : settori) flash->Settori.push_back({s.Inizio, s.Fine});
    if (guasto) guasto(*flash);

    // The ECU's data before the update; its identity names the same product the image does.
    std::string vecchia;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      SimEcu::InstallaFlash(m, flash);
      for (int b : {BLOCCO_STATO, BLOCCO_COLLAUDO, BLOCCO_SERVIZIO}) {
        std::string d = m.DatiBlocco(b);
        for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<char>((7 * b + 5 * i) & 0x3F);
        EXPECT_TRUE(m.ImpostaDatiBlocco(b, d));
      }
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, ElementiBlocchi::Stato::FLAG, 0x04));  // the OBD bit set
      vecchia = m.Identita();
      if (boot) m.ImpostaStato(SimEcu::StatoEcu::BootLoader);
    });
    prima = Memoria();
    id = GeneraFirmware::Identita(0x01, 0x07, 15, 5, 2015, vecchia.substr(6));
    opzioni = GeneraFirmware::ImmaginePiena(settori, id, 0xFFE000, 11);
    auto righe = GeneraFirmware::Righe(opzioni);
    if (immagine) immagine(righe);

    // The installation's files: sector table, image, the LPG defaults.
    ContestoPrincipale& c = C();
    c.Percorsi = ModMain::CostruisciPercorsi(c.CartellaRadice, Nomi());
    c.Percorsi.PercorsoPortCom = ModMain::CostruisciPercorsi(c.CartellaRadice, c.Marchio.Nomi).PercorsoPortCom;
    Scrivi(c.Percorsi.PercorsoFlash, GeneraFirmware::TestoSettori(settori));
    Scrivi(c.Percorsi.PercorsoFirmwareHw3, GeneraFirmware::TestoInChiaro(righe));
    std::string predefinito;
    ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm", predefinito));
    Scrivi(c.Percorsi.PercorsoDefaultLpg, predefinito);
    c.Tabelle.PercorsoDefaultLpg = c.Percorsi.PercorsoDefaultLpg;
    F().Sessione().Configurazione.PercorsoBackupConfigurazione = c.Percorsi.PercorsoBackupConfigurazione;
    // As start-up does before the first connect.
    c.Globali.FirmwareAtteso = ModMain::LeggiIdentitaFirmware(0, c.Percorsi, c.Firmware);

    InstallaServizi();
    pagina = dynamic_cast<FrmFirmware*>(F().Form(IdForm::FrmFirmware));
    ASSERT_NE(pagina, nullptr);
    F().resize(1280, 900);
    F().show();
    // Connected (or, in boot mode, identified as a boot loader), then on page 13.
    ASSERT_TRUE(GiraFinche(
        [&] {
          return boot ? c.Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta == c.Globali.IdBootLoader
                      : c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA;
        },
        30000));
    ASSERT_TRUE(GiraFinche([&] { return c.Sessione.RichiestaConnessione == 0; }, 5000));
    F().SelezioneScheda(SCHEDA_CENTRALINA);
    p->b.messaggi.Svuota();
  }
  static NomiFileMarchio Nomi() {
    NomiFileMarchio n;
    n.FirmwareHw3 = "GskBrimora_Hw3.frh";
    n.FirmwareHw5 = "GskBrimora_Hw5.frh";
    n.Firmware48P = "GskBrimora_48P.frh";
    n.FileBackupConfigurazione = "bm.tmp";
    n.EstensionePreset = "xbm";
    n.FileImpostazioni = "SetBrm.ini";
    n.EseguibilePonte = "CordBrm.exe";
    return n;
  }
  void Scrivi(const std::string& percorso, const std::string& testo) {
    ASSERT_TRUE(Piattaforma::ScriviFileAtomico(percorso, testo, nullptr)) << percorso;
  }
  SimEcu::ModelloEcu Memoria() {
    std::optional<SimEcu::ModelloEcu> m;
    p->sim->Accedi([&](SimEcu::ModelloEcu& e) { m = e; });
    return *m;
  }
  std::string Flash() { return Memoria().LeggiFlash(0xFFD000, 0x2000); }
  std::string Immagine() { return GeneraFirmware::ImmagineAttesa(opzioni, 0xFFD000, 0xFFEFFF); }
  std::string Messaggio() {
    std::string r;
    for (char ch : TestoQt::AByte(pagina->LblMsg->text())) {
      if (ch == '\n') r += "\r\n";
      else r.push_back(ch);
    }
    return r;
  }
  std::string Voce(int n) { return ModLingue::VoceDopoMarcatore(C().Lingue.Dizionario, pagina->OffsetLingua, n); }
  int Comandi(uint8_t c) {
    int n = 0;
    p->sim->Accedi([&](SimEcu::ModelloEcu&) {
      for (const auto& f : flash->Registro) n += f.Comando == c;
    });
    return n;
  }
  // Update asked and armed, then started: the outcome. The repaints of the page and
  // of its buttons while it ran, and how long it ran, are kept.
  EsitoAggiornamento Aggiorna() {
    pagina->CmdUpdate->Clicca();
    EXPECT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_AGGIORNAMENTO_FW; }, 5000));
    EXPECT_TRUE(pagina->CmdOk->Enabled());
    QApplication::processEvents();
    // The waits run the event loop, as in the program.
    PompaMessaggiQt pompa;
    Pompa::Imposta(&pompa);
    ContaDisegni disegni;
    const int64_t inizio = Piattaforma::MicrosecondiMonotoni();
    pagina->CmdOk->Clicca();
    Pompa::Imposta(nullptr);
    secondiAggiornamento = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - inizio) / 1e6;
    disegniPagina = disegni.Di(pagina);
    quotaPagina = disegni.QuotaMassima(pagina);
    disegniPulsanti = 0;
    for (const PulsanteGsk* b : {pagina->CmdUpdate, pagina->CmdOk, pagina->CmdCancel, pagina->CmdOldSW})
      disegniPulsanti = std::max(disegniPulsanti, disegni.Di(b));
    elencoDisegni = disegni.Elenco();
    return pagina->UltimoEsito;
  }
  // After a failure only Cancel leads on; it reconnects.
  void SoloAnnulla(int voce) {
    EXPECT_EQ(Messaggio(), "\r\n" + Voce(voce) + "\r\n" + Voce(voce + 1));
    EXPECT_TRUE(pagina->CmdCancel->Enabled());
    EXPECT_FALSE(pagina->CmdOk->Enabled());
    EXPECT_FALSE(pagina->CmdUpdate->Enabled());
    EXPECT_EQ(C().Sessione.StatoSessioneAttuale, SESSIONE_AGGIORNAMENTO_FW);
    QApplication::processEvents();
    EXPECT_EQ(C().Sessione.StatoSessioneAttuale, SESSIONE_AGGIORNAMENTO_FW);  // nothing else moves it
    pagina->CmdCancel->Clicca();
    EXPECT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale != SESSIONE_AGGIORNAMENTO_FW; }, 5000));
  }

  double secondiAggiornamento = 0;
  int disegniPagina = 0, disegniPulsanti = 0;
  double quotaPagina = 0;
  std::string elencoDisegni;  // what was repainted, for a failure's message
  std::vector<GeneraFirmware::Settore> settori = kSettori;
  std::shared_ptr<SimEcu::StatoFlash> flash;
  FrmFirmware* pagina = nullptr;
  SimEcu::ModelloEcu prima;
  std::string id;
  GeneraFirmware::Opzioni opzioni;
};

}  // namespace

TEST_F(AggiornamentoSimulatore, DalBackupFlashIdentitaEConfigurazione) {
  Avvia(false, [](SimEcu::StatoFlash& f) { f.DurataCancellazioneUs = 1500000; });  // longer than the normal wait
  EXPECT_EQ(Messaggio(), "\r\n" + Voce(26));  // the ECU's release is older
  ASSERT_EQ(Aggiorna(), EsitoAggiornamento::Riuscito) << pagina->UltimoErrore;
  EXPECT_EQ(Messaggio(), "\r\n" + Voce(21));
  const SimEcu::ModelloEcu dopo = Memoria();
  EXPECT_EQ(Flash(), Immagine());
  EXPECT_EQ(dopo.Identita(), id);
  EXPECT_EQ(dopo.Stato(), SimEcu::StatoEcu::Applicazione);
  // The erase wiped them; the update brought them back.
  EXPECT_EQ(dopo.DatiBlocco(BLOCCO_COLLAUDO), prima.DatiBlocco(BLOCCO_COLLAUDO));
  EXPECT_EQ(dopo.DatiZona(SimEcu::Zona::MappaGas), prima.DatiZona(SimEcu::Zona::MappaGas));
  // Block 15 as a backup is loaded: the firing-order data marked "not acquired here".
  SimEcu::ModelloEcu servizio = prima;
  for (int k = 77; k <= 85; ++k) servizio.ImpostaElemento(BLOCCO_SERVIZIO, k, *prima.Elemento(BLOCCO_SERVIZIO, k) | 0x80);
  EXPECT_EQ(dopo.DatiBlocco(BLOCCO_SERVIZIO), servizio.DatiBlocco(BLOCCO_SERVIZIO));
  // Block 2 as the backup holds it: the ECU's own, with the OBD bit cleared before.
  SimEcu::ModelloEcu atteso = prima;
  atteso.ImpostaElemento(BLOCCO_STATO, ElementiBlocchi::Stato::FLAG, 0);
  EXPECT_EQ(dopo.DatiBlocco(BLOCCO_STATO), atteso.DatiBlocco(BLOCCO_STATO));
  EXPECT_EQ(flash->Cancellazioni, 1);
  EXPECT_EQ(flash->FrameScritti, 64);
  // While it ran, the page repainted its progress bar and its step texts alone, a few
  // times a second (the bar blinks ten times at the end of the write); each button at
  // most when it was disabled and enabled.
  EXPECT_LT(quotaPagina, 0.5) << elencoDisegni;
  EXPECT_LE(disegniPagina, 4 * secondiAggiornamento + 25) << elencoDisegni;
  EXPECT_LE(disegniPulsanti, 2) << elencoDisegni;

  // The main loop reconnects: the ECU now carries the image's identity.
  ASSERT_TRUE(GiraFinche(
      [&] {
        return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA &&
               C().Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta == id;
      },
      30000));
  F().SelezioneScheda(SCHEDA_MENU);
  F().SelezioneScheda(SCHEDA_CENTRALINA);
  EXPECT_EQ(Messaggio(), "\r\n" + Voce(23));
}

TEST_F(AggiornamentoSimulatore, DiUnaCentralinaInBootDaiDefault) {
  Avvia(true);
  EXPECT_EQ(Messaggio(), "\r\n" + Voce(26));
  // The boot loader gives its production data (block 5), so no question is asked.
  ASSERT_EQ(Aggiorna(), EsitoAggiornamento::Riuscito) << pagina->UltimoErrore;
  const SimEcu::ModelloEcu dopo = Memoria();
  EXPECT_EQ(Flash(), Immagine());
  EXPECT_EQ(dopo.Identita(), id);
  EXPECT_EQ(dopo.DatiBlocco(BLOCCO_COLLAUDO), prima.DatiBlocco(BLOCCO_COLLAUDO));
  // The configuration comes from the LPG defaults file.
  std::string riga;
  ASSERT_TRUE(ModMain::LeggiRigaDopoChiave(C().Percorsi.PercorsoDefaultLpg, "[BLK_6]", riga));
  const std::string d = ModGlobFunct::ConvertiEsadecimaleInTesto(riga);
  EXPECT_EQ(dopo.DatiBlocco(BLOCCO_SERVIZIO), d.substr(5, d.size() - 6));
  EXPECT_TRUE(p->b.messaggi.Mostrati().empty());
  EXPECT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 30000));
}

TEST_F(AggiornamentoSimulatore, EsitoAProduzioneIllegibile) {
  Avvia(false);
  p->sim->Accedi([](SimEcu::ModelloEcu& m) {
    m.ImpostaGestore(0x30, [](SimEcu::ModelloEcu&, std::string_view) -> std::optional<SimEcu::RispostaEcu> {
      SimEcu::RispostaEcu r;
      r.Esito = 254;
      return r;
    });
  });
  EXPECT_EQ(Aggiorna(), EsitoAggiornamento::A);
  EXPECT_EQ(Comandi(CMD_SET_ECU_PRG), 0);
  EXPECT_EQ(Memoria().Identita(), prima.Identita());
  SoloAnnulla(15);
}

TEST_F(AggiornamentoSimulatore, EsitoBCancellazioneOFrameRifiutati) {
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame ? "frame 20 refused" : "erase refused");
    Avvia(false, [frame](SimEcu::StatoFlash& f) {
      if (frame) f.FrameRifiutato = 20;
      else f.CancellazioneRifiutata = true;
    });
    EXPECT_EQ(Aggiorna(), EsitoAggiornamento::B);
    EXPECT_EQ(flash->FrameScritti, frame ? 19 : 0);
    EXPECT_EQ(Comandi(CMD_WRT_FLASH_END), 0);
    SoloAnnulla(17);
    TearDown();
  }
}

TEST_F(AggiornamentoSimulatore, LineaTagliataDuranteLaScrittura) {
  // The line drops at the 30th frame and the ECU restarts in its boot loader: outcome
  // B, and the reconnection after Cancel finds the boot loader and offers the update.
  Avvia(false, [](SimEcu::StatoFlash& f) { f.TaglioAlFrame = 30; });
  EXPECT_EQ(Aggiorna(), EsitoAggiornamento::B);
  EXPECT_EQ(flash->FrameScritti, 29);
  EXPECT_EQ(Memoria().Stato(), SimEcu::StatoEcu::BootLoader);
  SoloAnnulla(17);
  ASSERT_TRUE(GiraFinche(
      [&] { return C().Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta == C().Globali.IdBootLoader; }, 30000));
  ASSERT_TRUE(GiraFinche([&] { return C().Pagine.SchedaCorrente == SCHEDA_CENTRALINA && pagina->CmdUpdate->Enabled(); }, 10000));
  EXPECT_EQ(Messaggio(), "\r\n" + Voce(26));
}

TEST_F(AggiornamentoSimulatore, EsitoCSenzaIdentitaORifiutoProduzione) {
  for (bool identita : {true, false}) {
    SCOPED_TRACE(identita ? "no identity" : "production data refused");
    Avvia(false, [identita](SimEcu::StatoFlash& f) {
      if (identita) f.IdentificazioniMute = 100000;
    });
    if (!identita)
      p->sim->Accedi([](SimEcu::ModelloEcu& m) {
        m.ImpostaGestore(CMD_WRIT_DCOL, [](SimEcu::ModelloEcu&, std::string_view) -> std::optional<SimEcu::RispostaEcu> {
          SimEcu::RispostaEcu r;
          r.Esito = 254;
          return r;
        });
      });
    EXPECT_EQ(Aggiorna(), EsitoAggiornamento::C);
    // The flash was written all the same.
    EXPECT_EQ(Flash(), Immagine());
    SoloAnnulla(19);
    TearDown();
  }
}

TEST_F(AggiornamentoSimulatore, ImmagineDanneggiataRifiutataPrimaDellaCancellazione) {
  // The image on disk changed after it was loaded: one record's byte count lies.
  Avvia(false);
  auto righe = GeneraFirmware::Righe(opzioni);
  righe[20][3] = righe[20][3] == '4' ? '5' : '4';
  Scrivi(C().Percorsi.PercorsoFirmwareHw3, GeneraFirmware::TestoInChiaro(righe));
  EXPECT_EQ(Aggiorna(), EsitoAggiornamento::B);
  ASSERT_EQ(p->b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(p->b.messaggi.Mostrati()[0].Testo.rfind(Voce(35), 0), 0u);
  EXPECT_TRUE(flash->Registro.empty());
  EXPECT_EQ(Memoria().DatiBlocco(BLOCCO_COLLAUDO), prima.DatiBlocco(BLOCCO_COLLAUDO));
  SoloAnnulla(17);
}

// The shipped Hw3 sector table's 128 KiB, no frame all 0xFF: the writing takes no more
// than the frames' time on the wire, the bridge's configured gaps between the bytes
// sent, and 2 ms a frame.
TEST_F(AggiornamentoSimulatore, TempoDiScrittura128KiB) {
  auto righe = ModCript::LeggiFileInChiaro(std::string(GSK_SOURCE_DIR) + "/data/bin/Flash.ini");
  ASSERT_TRUE(righe);
  settori.clear();
  for (const std::string& r : *righe)
    if (r.size() >= 18)
      settori.push_back({static_cast<uint32_t>(std::stoul(r.substr(1, 8), nullptr, 16)),
                         static_cast<uint32_t>(std::stoul(r.substr(r.size() - 8), nullptr, 16))});
  Avvia(false);
  ASSERT_EQ(Aggiorna(), EsitoAggiornamento::Riuscito) << pagina->UltimoErrore;
  EXPECT_EQ(flash->FrameScritti, 1024);
  EXPECT_EQ(Memoria().LeggiFlash(0xFE0000, 0x20000), GeneraFirmware::ImmagineAttesa(opzioni, 0xFE0000, 0xFFFFFF));
  int64_t primo = -1, ultimo = -1;
  for (const auto& f : flash->Registro)
    if (f.Comando == CMD_WRT_FLASH_ZONE) {
      if (primo < 0) primo = f.TempoUs;
      ultimo = f.TempoUs;
    }
  // 1023 frame periods between the first frame's arrival and the last's.
  const SupportoEcu::Tempi t = p->tempi;
  const double bitPerByte = 10.0, baud = 38400.0;
  const double filo = (137 + 6) * bitPerByte / baud * 1e6;  // request and reply on the wire
  const double pause = 137.0 * t.ByteTx;                    // the bridge's gap after each byte sent
  const double limite = 1023 * (filo + pause + 2000.0);
  const double misurato = static_cast<double>(ultimo - primo);
  std::printf("128 KiB: %.1f s for 1023 frame periods (%.2f ms a frame; limit %.2f ms: wire %.2f, gaps %.2f, 2)\n",
              misurato / 1e6, misurato / 1023 / 1000, limite / 1023 / 1000, filo / 1000, pause / 1000);
  EXPECT_LE(misurato, limite);
}
