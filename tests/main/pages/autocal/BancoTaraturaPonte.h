#pragma once
// A calibration as the program runs it, for whole runs: the main window with the
// program's page factory and services, connected through the real bridge executable
// to the simulated ECU with its scripted engine (and, unless told otherwise, the
// closed loop of phases 3 to 6 around it). The installer is a timer, as clicks come
// during the run's waits: it chooses the injector type with Ok, presses the method's
// button, revs the engine up when the run asks for the raised speed and lets it back
// to idle when asked, presses Ok at the idle confirmation and at the closing
// message, and Cancel when a failed run waits for it.
//
// The parameter file is the test's own (short waits, in the test's folder), not the
// shipped one; so is the installation's lng folder, which holds the ECU's default
// configuration file, the coefficient files and the MultiAir presets. Brand A unless
// told otherwise.
//
//   class MiaProva : public BancoTaraturaPonte::Banco {};
//   TEST_F(MiaProva, Mappa) {
//     ASSERT_NO_FATAL_FAILURE(Avvia({}));
//     const Memorie prima = Istantanea();
//     ASSERT_TRUE(Esegui()) << pagina->Messaggio();
//     EXPECT_EQ(pagina->Motore().UltimoEsito, Taratura::ESITO_PROSEGUI);
//   }

#include <gtest/gtest.h>

#include <QTimer>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/Marchi.h"
#include "main/pages/autocal/FasiTaratura.h"
#include "main/pages/autocal/FrmAutoTuning.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileCoefficienti.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "main/startup/PercorsiProgramma.h"
#include "tests/support/BancoFinestraPonte.h"
#include "tests/support/TempoCpu.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/MotoreScriptato.h"
#include "tools/ecusim/PiantaAnelloChiuso.h"

namespace BancoTaraturaPonte {

using BancoPonte::GiraFinche;

// Short waits and few samples: a whole run with the closed loop takes well under a
// minute. One cylinder at a time in phase 5, petrol kept while phase 6 settles.
inline constexpr const char* PARAMETRI_BREVI =
    "TEMP taratura=50=50\r\nRpm minimi=500=500\r\n"
    "Attesa minimo ms=1000=1000\r\nNum Campioni minimo=3=3\r\nFreq Campioni minimo ms=100=100\r\n"
    "Attiva tutti i Cil=0=0\r\nPassaABenzinaQuandoTariIlMinimo=0=0\r\n"
    "Rpm Massimo=2500=2500\r\nDeltaVisualizzazioneRPMMax=500=500\r\nAttesa massimo ms=1000=1000\r\n"
    "Num Campioni massimo=3=3\r\nFreq Campioni massimo ms=100=100\r\n"
    "Prima attesa ms=500=500\r\nAttesa corr inj ms=500=500\r\nNum Campioni corr inj=3=3\r\n"
    "Freq Campioni corr inj ms=100=100\r\nCicli in tolleranza inj=2=2\r\nMax cicli non in tolleranza inj=30=30\r\n"
    "Tolleranza in correzione inj %=2=2\r\nStep di Correzione inj %=100=100\r\nMassima correzione inj us=400=400\r\n"
    "Rpm ritorno minimo=1200=1200\r\nAttesa ritorno minimo ms=1000=1000\r\nAttesa corr minimo ms=500=500\r\n"
    "Num Campioni corr minimo=3=3\r\nFreq Campioni corr minimo ms=100=100\r\n"
    "Cicli in tolleranza minimo=2=2\r\nMax cicli non in tolleranza minimo=30=30\r\n"
    "Max cicli sotto tollorenza non in tolleranza=5=5\r\nTolleranza in correzine minimo %=3=3\r\n"
    "Step di Correzione minimo %=100=100\r\nMassima correzione minimo us=300=300\r\n"
    "Disabilita Centraggio Compensazione=0=0\r\nMediaPress_Soh_Offset=50=50\r\nMediaRpm_Soh_Offset=100=100\r\n";

// The ECU's memories a calibration writes or a restore brings back.
struct Memorie {
  std::vector<std::string> Blocchi;  // 2 (without element 1, the ECU's own fuel state), 3, 5, 9, 15, 16
  std::string Mappa, Zona5, Rpm, Tinj;
  bool operator==(const Memorie&) const = default;
};
inline constexpr int BLOCCHI_MEMORIE[] = {2, 3, 5, 9, 15, 16};

struct Opzioni {
  // The ECU's configuration (data/lng), also the installation's LPG default file.
  std::string Configurazione = "06 LPG_LVR21-MAPPA.xbm";
  // The parameter file's text (lng/BrimTun.Txt or lng/TessTun.Txt of the installation).
  std::string Parametri = PARAMETRI_BREVI;
  // The closed loop of phases 3 to 6 around the scripted engine.
  bool Pianta = true;
  // The method button the installer presses.
  int32_t Metodo = Taratura::METODO_MAPPA;
  // The injector type's list index the installer chooses.
  int IndiceIniettore = 1;
  // Brand B (TessaroNew: its bridge, settings, dictionary, table and parameter files);
  // the configuration above is then best its ".xtz" preset.
  bool MarcaB = false;
  // Further files of the installation's lng folder: name and text.
  std::vector<std::pair<std::string, std::string>> FileLng;
};

class Banco : public ::testing::Test {
 protected:
  // Builds everything and connects; call it first, through ASSERT_NO_FATAL_FAILURE.
  void Avvia(const Opzioni& o) {
    opzioni = o;
    // As in the program: the run's waits keep the event loop going, so the
    // installer's timer clicks while a phase waits.
    Pompa::Imposta(&pompa);
    const DatiMarchio& marchio = o.MarcaB ? Marchi::Tessaro() : Marchi::Brimora();
    p = std::make_unique<BancoPonte::BancoPonteVero>(&fabbrica, SupportoEcu::Tempi{},
                                                      std::vector<RecPorta>{{3, TIPO_PORTA_SERIALE}}, &marchio);
    const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
    motore = std::make_shared<SimEcu::MotoreScriptato>([] { return Piattaforma::MicrosecondiMonotoni(); });
    if (o.Pianta) pianta = std::make_shared<SimEcu::PiantaAnelloChiuso>(motore);
    bool collegato = false;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, lng + o.Configurazione);
      EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
      collegato = motore->Collega(m) && (!pianta || pianta->Collega(m));
    });
    ASSERT_TRUE(collegato);
    motore->Imposta([](SimEcu::LettureMotore& l) { l.RitardoCommutazioneUs = 800000; });
    motore->ImpostaCarburante(0);

    ContestoPrincipale& c = *p->b.c;
    const std::string porta = c.Percorsi.PercorsoPortCom;
    c.Percorsi = ModMain::CostruisciPercorsi(c.CartellaRadice, p->b.marchio.Nomi);
    c.Percorsi.PercorsoPortCom = porta;
    // The installation's default files, as start-up takes them from the paths.
    c.Tabelle.PercorsoDefaultLpg = c.Percorsi.PercorsoDefaultLpg;
    c.Tabelle.PercorsoDefaultCng = c.Percorsi.PercorsoDefaultCng;
    std::string testo;
    ASSERT_TRUE(Piattaforma::LeggiFile(lng + o.Configurazione, testo));
    p->b.t.Scrivi("gsk/lng/" + o.Configurazione, testo);
    p->b.t.Scrivi("gsk/lng/" + marchio.Nomi.FileParametriTaratura, o.Parametri);
    // The shipped coefficient files, which start-up finds in the lng folder.
    for (const std::string& nome : Piattaforma::FileInCartella(lng)) {
      if (nome.size() < 4 || nome.substr(nome.size() - 4) != ".coe") continue;
      ASSERT_TRUE(Piattaforma::LeggiFile(lng + nome, testo));
      p->b.t.Scrivi("gsk/lng/" + nome, testo);
    }
    ModMain::CercaFileCoefficienti(c.Percorsi.CartellaLng, c.TabellaCoefficienti);
    // The easy method's MultiAir presets.
    for (const char* nome : {"DudodevuCompPressLpg.ini", "DudodevuCompPressCng.ini"}) {
      ASSERT_TRUE(Piattaforma::LeggiFile(lng + nome, testo));
      p->b.t.Scrivi(std::string("gsk/lng/") + nome, testo);
    }
    for (const auto& [nome, contenuto] : o.FileLng) p->b.t.Scrivi("gsk/lng/" + nome, contenuto);
    ModMain::LeggiRigheFile(lng + marchio.Nomi.FileTabelle, c.Tabelle.RigheFileTabelle);
    ModBlck::LeggiTipo_Inj_SensLevel_Lambda(c.Tabelle.RigheFileTabelle, c.Tabelle, c.CartellaRadice, "");

    f = p->b.finestra.get();
    servizi = std::make_unique<ServiziPagineProgramma>(*f, fabbrica);
    c.Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FrmAutoTuning*>(f->Form(IdForm::FrmAutoTuning));
    ASSERT_NE(pagina, nullptr);
    pagina->CaricaLingua();
    pagina->RiempiCmbSwtch();
    // The lists of the table file in the compensation page too (the MultiAir thresholds).
    if (FormPagina* compensa = f->Form(IdForm::FrmCompensa)) compensa->RiempiCmbSwtch();
    f->resize(1280, 800);
    f->show();
    ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
    ASSERT_TRUE(GiraFinche([&] { return f->Sessione().Comandi.SlotComandoPendente == 0; }, 10000));
    f->SelezioneScheda(SCHEDA_AUTOTARATURA);

    installatore.setInterval(50);
    QObject::connect(&installatore, &QTimer::timeout, [this] { Installatore(); });
    installatore.start();
  }

  void TearDown() override {
    installatore.stop();
    if (p) p->b.c->Pagine.ImpostaServizi(nullptr);
    servizi.reset();
    p.reset();
    Pompa::Imposta(nullptr);
  }

  // Entry +k after the page's marker in the current language.
  std::string V(int k) {
    const ClsLingue& d = p->b.c->Lingue.Dizionario;
    return ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, "[Frm_AutoTuning]"), k);
  }
  bool InMessaggio(int k) { return pagina->Messaggio().find(V(k)) != std::string::npos; }

  Memorie Istantanea() {
    Memorie s;
    p->sim->Accedi([&](SimEcu::ModelloEcu& e) {
      for (int b : BLOCCHI_MEMORIE) {
        std::string d = e.DatiBlocco(b);
        if (b == 2) d = d.substr(0, 1) + d.substr(2);
        s.Blocchi.push_back(d);
      }
      s.Mappa = e.DatiZona(SimEcu::Zona::MappaGas);
      s.Zona5 = e.DatiZona(SimEcu::Zona::Zona5);
      s.Rpm = e.DatiZona(SimEcu::Zona::VettoreRpm);
      s.Tinj = e.DatiZona(SimEcu::Zona::VettoreTempoInj);
    });
    return s;
  }
  // An element of the simulated ECU's memory (-1: no such element).
  int64_t E(int blocco, int k) {
    int64_t v = -1;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { v = m.Elemento(blocco, k).value_or(-1); });
    return v;
  }

  // Start pressed, then the run to its end (the page idle again, the session connected).
  bool Esegui(int ms = 90000) {
    p->sim->AzzeraScambi();
    pagina->CmdCalStart->Clicca();
    if (p->b.c->Sessione.RichiestaUscita == 1) return false;
    return GiraFinche(
        [&] {
          return f->Sessione().Dati.RichiestaAutoTaratura == 0 &&
                 p->b.c->Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA && pagina->CmdCalStart->Enabled() &&
                 pagina->Motore().Stato.FaseTaratura > 0;
        },
        ms);
  }

  // The commands of every frame the ECU received since Start, in order.
  std::vector<int> Comandi() {
    std::vector<int> v;
    for (const SimEcu::Scambio& s : p->sim->Scambi())
      v.push_back(s.Richiesta.size() > 3 ? static_cast<uint8_t>(s.Richiesta[3]) : -1);
    return v;
  }
  // The ECU write commands the run sent, in order (the bridge's polls are reads).
  std::vector<int> Scritture() {
    std::vector<int> v;
    for (const SimEcu::Scambio& s : p->sim->Scambi()) {
      if (s.Richiesta.size() < 4) continue;
      const int c = static_cast<uint8_t>(s.Richiesta[3]);
      if (c == CMD_WRT_MEM2 || c == CMD_WRT_MEM3 || c == CMD_WRIT_MEM5 || c == CMD_WRIT_MEM6 ||
          c == CMD_WRITE_COMP_PRES_GAS || c == CMD_DIAG_ATT || c == CMD_WRIT_DCOL || c == CMD_WRITE_COMP_MULTIAIR ||
          c == CMD_WRT_TBL_COR || c == CMD_WRIT_RPML || c == 0x4F)
        v.push_back(c);
    }
    return v;
  }

  // One tick of the installer.
  void Installatore() {
    if (pagina->CmbTipoInj->isEnabled() && pagina->CmdCalOk->Enabled()) {
      pagina->CmbTipoInj->setCurrentIndex(opzioni.IndiceIniettore);
      pagina->CmdCalOk->Clicca();
    } else if (pagina->cmd_mappa->Visible()) {
      if (AllaScelta) nessunMetodo = !AllaScelta();
      AllaScelta = nullptr;
      if (!nessunMetodo) {
        PulsanteGsk* b = opzioni.Metodo == Taratura::METODO_RETTA ? pagina->cmd_retta
                         : opzioni.Metodo == Taratura::METODO_EASY ? pagina->cmd_Easy
                                                                    : pagina->cmd_mappa;
        if (b->Visible()) b->Clicca();
      }
    } else if (pagina->CmdCalCancel->Enabled() &&
               pagina->Messaggio().find(V(17) + " < " + V(38) + " >") != std::string::npos) {
      pagina->CmdCalCancel->Clicca();
    } else if (pagina->CmdCalOk->Enabled() && OkAutomatico &&
               (InMessaggio(Taratura::Voce::CONTROLLA_MAPPA) || InMessaggio(Taratura::Voce::PER_CHIUDERE))) {
      pagina->CmdCalOk->Clicca();
    }
    if (pianta) {
      // The driver: up to the raised speed when asked, back to idle when asked.
      if (InMessaggio(Taratura::Voce::PORTA_A)) pianta->Imposta([](SimEcu::ParametriPianta& q) { q.Alto = true; });
      if (InMessaggio(Taratura::Voce::RITORNO_MINIMO))
        pianta->Imposta([](SimEcu::ParametriPianta& q) { q.Alto = false; });
    }
    if (Ogni) Ogni();
  }

  PompaMessaggiQt pompa;
  FabbricaPagine fabbrica;
  Opzioni opzioni;
  std::unique_ptr<BancoPonte::BancoPonteVero> p;
  std::shared_ptr<SimEcu::MotoreScriptato> motore;
  std::shared_ptr<SimEcu::PiantaAnelloChiuso> pianta;  // none when Opzioni::Pianta is false
  std::unique_ptr<ServiziPagineProgramma> servizi;
  MDIFrm* f = nullptr;
  FrmAutoTuning* pagina = nullptr;
  QTimer installatore;
  // At the method choice (once); false: no method chosen.
  std::function<bool()> AllaScelta;
  bool nessunMetodo = false;
  // The installer's Ok at the idle confirmation and at the closing message.
  bool OkAutomatico = true;
  // Runs at every tick of the installer, after its own answers.
  std::function<void()> Ogni;
};

}  // namespace BancoTaraturaPonte
