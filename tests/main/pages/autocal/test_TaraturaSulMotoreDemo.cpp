// A whole calibration as ./dev start runs it: the program's page factory and services,
// the real bridge, the simulated ECU with the demo engine, the scripted engine in the
// calibration's closed loop and the simulated installer who idles, revs up and lets
// the engine back to idle as the page asks, and the shipped parameter file. The test
// only clicks what the page offers (the injector type, the map method, Ok); the run
// ends on the map editor with the ECU's map flat at the idle factor, the ECU marked
// calibrated and the demo engine reading again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/PaginaCalibrazione.h"
#include "main/pages/autocal/FrmAutoTuning.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/PercorsiProgramma.h"
#include "tests/support/BancoFinestraPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/IniettoriSimulati.h"
#include "tools/ecusim/MotoreCondiviso.h"
#include "tools/ecusim/MotoreSimulato.h"
#include "tests/support/LimitiTempo.h"
#include "tests/support/TempoCpu.h"

using namespace BancoPonte;
using namespace Taratura;

TEST(TaraturaSulMotoreDemo, DallAvvioAllaMappaNuova) {
  PompaMessaggiQt pompa;
  Pompa::Imposta(&pompa);
  FabbricaPagine fabbrica;
  auto p = std::make_unique<BancoPonteVero>(&fabbrica, SupportoEcu::Tempi{}, std::vector<RecPorta>{{3, TIPO_PORTA_SERIALE}});
  const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
  const int64_t avvio = Piattaforma::MicrosecondiMonotoni();
  auto orologio = [avvio] { return Piattaforma::MicrosecondiMonotoni() - avvio; };
  auto motore = std::make_shared<SimEcu::MotoreScriptato>(orologio);
  auto pianta = std::make_shared<SimEcu::PiantaAnelloChiuso>(motore);
  auto persona = std::make_shared<SimEcu::Installatore>(pianta, orologio);
  // Bound as ecusim binds them for ./dev start.
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
    const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, lng + "06 LPG_LVR21-MAPPA.xbm");
    EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
    EXPECT_TRUE(SimEcu::AvviaMotore(m, orologio, true));
    const SimEcu::GestoriMotore demo = SimEcu::GestoriDelMotore(m);
    EXPECT_TRUE(SimEcu::AvviaIniettori(m, orologio));
    EXPECT_TRUE(motore->Collega(m));
    EXPECT_TRUE(pianta->Collega(m));
    EXPECT_TRUE(SimEcu::UnisciMotori(m, demo, persona));
    EXPECT_TRUE(persona->Collega(m));
  });

  ContestoPrincipale& c = *p->b.c;
  p->b.marchio.Nomi.FileParametriTaratura = "BrimTun.Txt";
  const std::string porta = c.Percorsi.PercorsoPortCom;
  c.Percorsi = ModMain::CostruisciPercorsi(c.CartellaRadice, p->b.marchio.Nomi);
  c.Percorsi.PercorsoPortCom = porta;
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(lng + "BrimTun.Txt", testo));
  p->b.t.Scrivi("gsk/lng/BrimTun.Txt", testo);  // the shipped parameters as they are
  ModMain::LeggiRigheFile(lng + "ConfigScBrm.ini", c.Tabelle.RigheFileTabelle);
  ModBlck::LeggiTipo_Inj_SensLevel_Lambda(c.Tabelle.RigheFileTabelle, c.Tabelle, c.CartellaRadice, "");

  MDIFrm* f = p->b.finestra.get();
  ServiziPagineProgramma servizi(*f, fabbrica);
  c.Pagine.ImpostaServizi(&servizi);
  auto* pagina = dynamic_cast<FrmAutoTuning*>(f->Form(IdForm::FrmAutoTuning));
  ASSERT_NE(pagina, nullptr);
  pagina->CaricaLingua();
  pagina->RiempiCmbSwtch();
  f->resize(1280, 800);
  f->show();
  ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
  ASSERT_TRUE(GiraFinche([&] { return f->Sessione().Comandi.SlotComandoPendente == 0; }, 10000));
  f->SelezioneScheda(SCHEDA_AUTOTARATURA);

  // The person at the keyboard: an injector type with Ok, the map method, then Ok
  // whenever the page offers it (the settled idle, the closing message).
  QTimer tastiera;
  tastiera.setInterval(100);
  QObject::connect(&tastiera, &QTimer::timeout, [&] {
    if (pagina->CmbTipoInj->isEnabled() && pagina->CmdCalOk->Enabled()) {
      pagina->CmbTipoInj->setCurrentIndex(1);
      pagina->CmdCalOk->Clicca();
    } else if (pagina->cmd_mappa->Visible()) {
      pagina->cmd_mappa->Clicca();
    } else if (pagina->CmdCalOk->Enabled()) {
      pagina->CmdCalOk->Clicca();
    }
  });
  tastiera.start();

  const pid_t ponte = c.Pipe.Ponte.Pid();
  const double cpu0 = TempoCpuThread(), ponte0 = TempoCpuProcesso(ponte);
  const int64_t t0 = Piattaforma::MicrosecondiMonotoni();
  pagina->CmdCalStart->Clicca();
  const bool finita = GiraFinche(
      [&] {
        return f->Sessione().Dati.RichiestaAutoTaratura == 0 && c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA &&
               pagina->CmdCalStart->Enabled() && pagina->Motore().Stato.FaseTaratura > 0;
      },
      240000);
  const double secondi = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - t0) / 1e6;
  const double cpu = (TempoCpuThread() - cpu0) / secondi, cpuPonte = (TempoCpuProcesso(ponte) - ponte0) / secondi;
  tastiera.stop();
  ASSERT_TRUE(finita) << pagina->Messaggio();
  RecordProperty("RunSeconds", std::to_string(secondi));
  RecordProperty("RunCpuPercentTool", std::to_string(cpu * 100));
  RecordProperty("RunCpuPercentBridge", std::to_string(cpuPonte * 100));
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_PROSEGUI) << pagina->Motore().Stato.Motivo;
  EXPECT_LT(secondi, 180) << "a run with the shipped waits";
  EXPECT_LT(cpu, 0.05 * LimitiTempo::LENTEZZA);
  EXPECT_LT(cpuPonte, 0.05 * LimitiTempo::LENTEZZA);

  // The ECU: its map flat at the idle factor of the plant's right correction (600 us
  // on the 2400 us idle petrol time: 160), enriched by 10 % on this first calibration,
  // and marked calibrated.
  std::string mappa;
  int64_t marchio = -1;
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
    mappa = m.DatiZona(SimEcu::Zona::MappaGas);
    marchio = m.Elemento(5, 7).value_or(-1);
  });
  ASSERT_FALSE(mappa.empty());
  EXPECT_EQ(mappa, std::string(mappa.size(), mappa[0])) << "one factor everywhere";
  EXPECT_NEAR(static_cast<uint8_t>(mappa[0]), 176, 3);
  EXPECT_EQ(marchio & 15, 5);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_CARBURAZIONE) << "the map editor with the new map";
  EXPECT_FALSE(persona->Tiene()) << "the demo engine reads again";

  c.Pagine.ImpostaServizi(nullptr);
  p.reset();
  Pompa::Imposta(nullptr);
}
