// The firmware update as the program runs it, through the real bridge against the
// simulated ECU with its flash: the page from the program's factory, its buttons
// pressed, and afterwards the ECU's own flash and memory read back from the simulator.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Errori.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/FabbricaPagine.h"
#include "main/Marchi.h"
#include "main/pages/service/FrmFirmware.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileConfigurazione.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/ContaDisegni.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/FlashSimulata.h"
#include "tools/ecusim/LatoObd.h"
#include "tools/fwgen/GeneraFirmware.h"

using namespace BancoPonte;

namespace {

// A small flash (two 4 KiB sectors, the identity at the start of the second) keeps
// each update to a few seconds on the wire.
const std::vector<GeneraFirmware::Settore> kSettori = {{0xFFD000, 0xFFDFFF}, {0xFFE000, 0xFFEFFF}};

class AggiornamentoSimulatore : public BancoPaginaPonte {
 protected:
  // boot: the ECU starts without a program. guasto: the flash faults of the test.
  // configura: what the ECU holds before the update, in place of the test patterns.
  void Avvia(bool boot, const std::function<void(SimEcu::StatoFlash&)>& guasto = {},
             const std::function<void(std::vector<std::string>&)>& immagine = {},
             const std::function<void(SimEcu::ModelloEcu&)>& configura = {}) {
    p = std::make_unique<BancoPonteVero>(&fabbrica);
    flash = std::make_shared<SimEcu::StatoFlash>();
    for (const auto& s : settori) flash->Settori.push_back({s.Inizio, s.Fine});
    if (guasto) guasto(*flash);

    // The ECU's data before the update; its identity names the same product the image does.
    std::string vecchia;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      SimEcu::InstallaFlash(m, flash);
      if (configura) {
        configura(m);
      } else {
        for (int b : {BLOCCO_STATO, BLOCCO_COLLAUDO, BLOCCO_SERVIZIO}) {
          std::string d = m.DatiBlocco(b);
          for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<char>((7 * b + 5 * i) & 0x3F);
          EXPECT_TRUE(m.ImpostaDatiBlocco(b, d));
        }
        EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, ElementiBlocchi::Stato::FLAG, 0x04));  // the OBD bit set
      }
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
    c.Percorsi = ModMain::CostruisciPercorsi(c.CartellaRadice, Marchi::Brimora().Nomi);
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

  // Every block as a read request gets it from the ECU now (data bytes; "" when the
  // ECU does not answer it).
  std::vector<std::string> Blocchi() {
    std::vector<std::string> r;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      for (int b = 0; b < m.NumeroBlocchi(); ++b) {
        const SimEcu::DefinizioneBlocco* d = m.Blocco(b);
        SimEcu::RispostaEcu e;
        if (d && !d->Richiesta.empty()) e = m.Esegui(d->Richiesta);
        r.push_back(d && !d->Richiesta.empty() && !e.Silenzio && e.Esito == 0 ? e.Dati : std::string());
      }
    });
    return r;
  }

  // A car as an installer leaves it: the shipped LPG calibration, a car found on the
  // OBD line, and what was set on this car (injectors on gas, the acquired firing
  // order, its own MultiAir table, the second probe, an archive record, a selective
  // fault, hour counters and a service interval), and a fault the ECU stored.
  void AutoInstallata(SimEcu::ModelloEcu& m) {
    const SimEcu::EsitoConfigurazione e =
        SimEcu::CaricaConfigurazione(m, std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm");
    EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
    lato = std::make_unique<SimEcu::LatoObd>(SimEcu::LatoObd::AutoTipica(6));
    lato->Servizi = SimEcu::ServiziAuto::Tipici();
    lato->Servizi.AggiornaBlocchi = true;
    SimEcu::SupportaFreezeFrame(*lato);
    lato->Collega(m);
    SimEcu::ImpostaAutoTrovata(m, *lato);
    auto poni = [&](int b, int k, int64_t v) { EXPECT_TRUE(m.ImpostaElemento(b, k, v)) << b << "/" << k; };
    for (int k = 0; k < 4; ++k) poni(BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::STATO_INIETTORE - k, 3);
    poni(BLOCCO_CONFIGURAZIONE, 50, *m.Elemento(BLOCCO_CONFIGURAZIONE, 50) & ~0x10);
    poni(BLOCCO_SERVIZIO, 77, 1);
    const int ordine[8] = {1, 3, 4, 2, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) poni(BLOCCO_SERVIZIO, 78 + k, ordine[k]);
    for (int k = 0; k < 32; ++k) poni(BLOCCO_COMP_MULTIAIR, k, k % 2 ? 3 * k - 40 : 200 + 50 * k);
    poni(BLOCCO_OBD_DATA, 24, 4);
    poni(BLOCCO_OBD_DAT3, 6, 4);
    std::string archivio = m.DatiBlocco(BLOCCO_ARCHIVIO_INSTALLATORE);
    uint8_t x = 0;
    for (int i = 0; i < 14; ++i) x ^= static_cast<uint8_t>(archivio[static_cast<size_t>(i)] = static_cast<char>(0x21 + i));
    archivio[14] = static_cast<char>(x);
    EXPECT_TRUE(m.ImpostaDatiBlocco(BLOCCO_ARCHIVIO_INSTALLATORE, archivio));
    poni(BLOCCO_OBD_ERR, 0, 0x09);
    poni(BLOCCO_OBD_ERR, 2, 0x0301);
    poni(BLOCCO_STATO, ElementiBlocchi::Stato::ORE_GAS, 812);
    poni(BLOCCO_STATO, ElementiBlocchi::Stato::ORE_BENZINA, 95);
    poni(BLOCCO_STATO, ElementiBlocchi::Stato::ORE_DAL_SERVICE, 140);
    poni(BLOCCO_STATO, ElementiBlocchi::Stato::INTERVALLO_SERVICE, 500);
    poni(BLOCCO_ERRORI, ElementiBlocchi::Errori::STATO_MEMORIZZATO + 3, 2);
  }

  struct Differenza {
    int Blocco, Elemento;
    int64_t Prima, Dopo;
  };
  // The elements of blocks 2 to 20 that differ between two reads of every block.
  std::vector<Differenza> Differenze(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<Differenza> d;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      for (int n = 2; n <= 20 && n < m.NumeroBlocchi(); ++n) {
        const SimEcu::DefinizioneBlocco* def = m.Blocco(n);
        if (!def) continue;
        for (size_t k = 0; k < def->Variabili.size(); ++k) {
          auto x = SimEcu::LeggiElemento(a[static_cast<size_t>(n)], def->Variabili[k]);
          auto y = SimEcu::LeggiElemento(b[static_cast<size_t>(n)], def->Variabili[k]);
          if (x != y) d.push_back({n, static_cast<int>(k), x.value_or(-1), y.value_or(-1)});
        }
      }
    });
    return d;
  }
  // What may differ after an update, and why.
  struct Ammessa {
    int Blocco, Da, A;
    const char* Perche;
  };
  // Every difference must be one of the allowed; those met are printed with their reason.
  void SoloAmmesse(const std::vector<Differenza>& trovate, const std::vector<Ammessa>& ammesse) {
    std::vector<bool> usata(ammesse.size(), false);
    for (const Differenza& d : trovate) {
      bool ok = false;
      for (size_t i = 0; i < ammesse.size() && !ok; ++i)
        if (ammesse[i].Blocco == d.Blocco && d.Elemento >= ammesse[i].Da && d.Elemento <= ammesse[i].A) ok = usata[i] = true;
      EXPECT_TRUE(ok) << "block " << d.Blocco << " element " << d.Elemento << ": " << d.Prima << " before, " << d.Dopo
                      << " after";
    }
    for (size_t i = 0; i < ammesse.size(); ++i)
      if (usata[i])
        std::printf("allowed: block %d elements %d-%d: %s\n", ammesse[i].Blocco, ammesse[i].Da, ammesse[i].A,
                    ammesse[i].Perche);
  }

  std::unique_ptr<SimEcu::LatoObd> lato;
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
  // The configuration as it was, the OBD bit included (every block: the test below).
  EXPECT_EQ(dopo.DatiBlocco(BLOCCO_SERVIZIO), prima.DatiBlocco(BLOCCO_SERVIZIO));
  EXPECT_EQ(dopo.DatiBlocco(BLOCCO_STATO), prima.DatiBlocco(BLOCCO_STATO));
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

TEST_F(AggiornamentoSimulatore, DopoLAggiornamentoOgniBloccoComePrima) {
  Avvia(false, {}, {}, [this](SimEcu::ModelloEcu& m) { AutoInstallata(m); });
  const std::vector<std::string> letti = Blocchi();
  ASSERT_EQ(Aggiorna(), EsitoAggiornamento::Riuscito) << pagina->UltimoErrore;
  ASSERT_TRUE(GiraFinche(
      [&] {
        return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA &&
               C().Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta == id;
      },
      30000));
  SoloAmmesse(Differenze(letti, Blocchi()),
              {{BLOCCO_ERRORI, 0, 63,
                "the fault memory: the erase loses it, no command writes it back, and the configuration "
                "restore clears it (0x14) as every full load does"}});
}

TEST_F(AggiornamentoSimulatore, DiUnaCentralinaInBootDaiDefault) {
  // The ECU lost its program: of its memory only the production data answer.
  Avvia(true, {}, {}, [this](SimEcu::ModelloEcu& m) { AutoInstallata(m); });
  EXPECT_EQ(Messaggio(), "\r\n" + Voce(26));
  const std::vector<std::string> letti = Blocchi();
  // The boot loader gives its production data (block 5), so no question is asked.
  ASSERT_EQ(Aggiorna(), EsitoAggiornamento::Riuscito) << pagina->UltimoErrore;
  const SimEcu::ModelloEcu dopo = Memoria();
  EXPECT_EQ(Flash(), Immagine());
  EXPECT_EQ(dopo.Identita(), id);
  EXPECT_TRUE(p->b.messaggi.Mostrati().empty());
  ASSERT_TRUE(GiraFinche(
      [&] {
        return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA &&
               C().Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta == id;
      },
      30000));

  // What the ECU should hold: its own production data, the LPG defaults file as a
  // configuration loaded into a car, the fault memory cleared; the blocks that hold
  // the ECU's live reading of the engine and the car are no configuration.
  std::vector<std::string> attesi = Blocchi();
  const auto file = FileConfigurazione::LeggiSezioni(C().Percorsi.PercorsoDefaultLpg);
  ASSERT_TRUE(file);
  for (int b = 2; b <= 20; ++b) {
    if (b == BLOCCO_COLLAUDO) {
      attesi[static_cast<size_t>(b)] = letti[static_cast<size_t>(b)];
    } else if (b == BLOCCO_ERRORI) {
      attesi[static_cast<size_t>(b)].assign(attesi[static_cast<size_t>(b)].size(), '\0');
    } else if (b != BLOCCO_FREEZE_FRAME && b != BLOCCO_OBD_DATA_VAR) {
      attesi[static_cast<size_t>(b)] =
          FileConfigurazione::DatiSezione(file->Valore(FileConfigurazione::SezioneDelBlocco(b)));
    }
  }
  ASSERT_FALSE(attesi[BLOCCO_COLLAUDO].empty());
  SoloAmmesse(Differenze(attesi, Blocchi()),
              {{BLOCCO_OBD_DAT3, 20, 51,
                "the supported-PID bitmap: the ECU fills it from the car it reads, over the file's"}});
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

TEST_F(AggiornamentoSimulatore, ScritturaDelBlocco2NonEseguita) {
  // The ECU answers a block-2 write as done but keeps what it had: before the backup
  // (OBD off) the update stops with outcome A, the ECU untouched; in the restore after
  // programming (the write asking for a new service interval) with outcome C.
  namespace S = ElementiBlocchi::Stato;
  for (bool dopo : {false, true}) {
    SCOPED_TRACE(dopo ? "restore" : "before the backup");
    Avvia(false);
    const int offset = Memoria().Blocco(BLOCCO_STATO)->Variabili[S::INTERVALLO_SERVICE].Offset;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      SimEcu::ModelloEcu::Gestore prossimo = m.GestoreDi(CMD_WRT_MEM2);
      m.ImpostaGestore(CMD_WRT_MEM2, [dopo, offset, prossimo](SimEcu::ModelloEcu& e, std::string_view q)
                                         -> std::optional<SimEcu::RispostaEcu> {
        // The element's high byte: reply byte offset + 1 (1-based), the reply's data
        // from byte 6, the request's from 0-based index 4.
        const bool nuovoIntervallo = (static_cast<uint8_t>(q[static_cast<size_t>(offset + 1 - 6 + 4)]) & 0x80) != 0;
        if (!dopo || nuovoIntervallo) return SimEcu::RispostaEcu{};
        return prossimo ? prossimo(e, q) : std::nullopt;
      });
    });
    EXPECT_EQ(Aggiorna(), dopo ? EsitoAggiornamento::C : EsitoAggiornamento::A);
    EXPECT_NE(pagina->UltimoErrore.find("the ECU did not take element"), std::string::npos) << pagina->UltimoErrore;
    EXPECT_EQ(Comandi(CMD_SET_ECU_PRG), dopo ? 1 : 0);
    if (!dopo) {
      EXPECT_EQ(Memoria().DatiBlocco(BLOCCO_STATO), prima.DatiBlocco(BLOCCO_STATO));
    }
    SoloAnnulla(dopo ? 19 : 15);
    TearDown();
  }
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
  EXPECT_EQ(Aggiorna(), EsitoAggiornamento::ImmagineDanneggiata);
  // The page says that the file is damaged, why, and that nothing reached the ECU.
  EXPECT_EQ(Messaggio(), "\r\n" + Voce(35) + "\r\n" + pagina->UltimoErrore);
  EXPECT_EQ(pagina->UltimoErrore.rfind("line 21: ", 0), 0u) << pagina->UltimoErrore;
  EXPECT_TRUE(p->b.messaggi.Mostrati().empty());
  EXPECT_TRUE(flash->Registro.empty());
  EXPECT_EQ(Memoria().DatiBlocco(BLOCCO_COLLAUDO), prima.DatiBlocco(BLOCCO_COLLAUDO));
  EXPECT_TRUE(pagina->CmdCancel->Enabled());
  EXPECT_FALSE(pagina->CmdOk->Enabled());
  pagina->CmdCancel->Clicca();
  // The reconnection reads the image again: damaged, with its line and reason, once.
  ASSERT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 30000));
  const int16_t m = ModLingue::TrovaMarcatore(C().Lingue.Dizionario, "[ConnessioneEcu]");
  const std::string testo = ModLingue::VoceDopoMarcatore(C().Lingue.Dizionario, m, 2);
  ASSERT_NE(testo.find("%2"), std::string::npos);
  const std::string inizio = testo.substr(0, testo.find("(%1)"));
  std::vector<std::string> avvisi;
  ASSERT_TRUE(GiraFinche(
      [&] {
        avvisi.clear();
        for (const auto& x : p->b.messaggi.Mostrati())
          if (x.Testo.rfind(inizio, 0) == 0) avvisi.push_back(x.Testo);
        return !avvisi.empty();
      },
      5000));
  ASSERT_EQ(avvisi.size(), 1u);
  const std::string& avviso = avvisi[0];
  EXPECT_NE(avviso.find("line 21: "), std::string::npos) << avviso;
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
