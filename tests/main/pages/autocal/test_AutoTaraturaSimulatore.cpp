// The automatic calibration as the program runs it: the main window with the
// program's page factory and services, connected through the real bridge to the
// simulated ECU with its scripted engine. The installer's answers come from a timer,
// as clicks do during the run's waits. Phase 2 writes in its order and the restore
// after the run's end leaves the ECU's memories as they were; a write of phase 2
// that fails (the bridge then reports the link lost) ends the run with code 4 and the
// restore made after the reconnection leaves them as they were too; phase 1 brings a
// cold CNG engine on gas to petrol and waits for it to warm.
#include <gtest/gtest.h>

#include <QComboBox>
#include <algorithm>
#include <QTimer>
#include <memory>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/FabbricaPagine.h"
#include "main/pages/autocal/FrmAutoTuning.h"
#include "main/pages/compensation/FrmCompensa.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "main/startup/PercorsiProgramma.h"
#include "tests/main/pages/autocal/BancoTaraturaPonte.h"
#include "tests/support/BancoFinestraPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/MotoreScriptato.h"

using namespace BancoPonte;
using namespace Taratura;

namespace {

// Phases 1 and 2 with the shipped parameter file (the pressure compensation switched
// off for the run: phase 2 writes block 9 too) and no closed loop.
class AutoTaraturaSimulatore : public BancoTaraturaPonte::Banco {
 protected:
  void SetUp() override {
    std::string testo;
    Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/BrimTun.Txt", testo);
    BancoTaraturaPonte::Opzioni o;
    o.Parametri = testo + "Disabilita Centraggio Compensazione=1=1\r\n";
    o.Pianta = false;
    ASSERT_NO_FATAL_FAILURE(Avvia(o));
  }
};

using BancoTaraturaPonte::Memorie;

}  // namespace

// A warm engine on petrol: phase 1 reaches the choices without a fuel switch, phase
// 2 writes in its order, the phase after it is not in this version: the run ends
// there and the restore puts everything back, the memories as before.
TEST_F(AutoTaraturaSimulatore, FasiUnoEDueEPoiIlRipristino) {
  const Memorie prima = Istantanea();
  // The run stops after phase 2 (the later phases have their own tests).
  pagina->Motore().Fasi[2] = [this] {
    pagina->Motore().Stato.Motivo = V(56);
    return ESITO_INTERROTTA;
  };
  ASSERT_TRUE(Esegui()) << pagina->Messaggio();
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_INTERROTTA);
  EXPECT_NE(pagina->Motore().Stato.Motivo.find(V(56)), std::string::npos);
  EXPECT_TRUE(pagina->Motore().NonRipristinati.empty());
  const std::vector<int> attese = {
      // phase 2
      CMD_WRT_MEM3, CMD_WRIT_MEM5, CMD_WRIT_MEM6, CMD_DIAG_ATT, CMD_WRT_MEM2, CMD_WRITE_COMP_PRES_GAS,
      // the restore: to petrol, the saved blocks, the map with zone 5, the vectors
      CMD_WRT_MEM2, CMD_WRT_MEM3, CMD_WRT_MEM2, CMD_WRITE_COMP_PRES_GAS, CMD_WRIT_MEM6, CMD_WRIT_DCOL,
      CMD_WRITE_COMP_MULTIAIR, CMD_WRT_TBL_COR, CMD_WRT_TBL_COR, CMD_WRT_TBL_COR, CMD_WRT_TBL_COR, CMD_WRT_TBL_COR,
      CMD_WRIT_MEM5, CMD_WRIT_RPML, CMD_WRIT_RPML, 0x4F, 0x4F};
  EXPECT_EQ(Scritture(), attese);
  EXPECT_TRUE(Istantanea() == prima);
  EXPECT_EQ(pagina->Motore().Stato.IndiceIniettoreTaratura >= 0, true);
  EXPECT_EQ(f->Sessione().Dati.MarcatoreAutoTaratura, 0.0);
  EXPECT_EQ(f->Sessione().Comandi.SlotComandoPendente, 0) << "no archive record";
  EXPECT_EQ(TestoQt::AByte(pagina->LblCalMsg->text()), V(4) + " <" + V(40) + ">");
  EXPECT_TRUE(GiraFinche([&] { return p->b.c->Pipe.StatoPonte.Modo == MODO_POLLING_PERIODICO; }, 3000));
  std::string rapporto;
  EXPECT_TRUE(Piattaforma::LeggiFile(p->b.c->Percorsi.PercorsoStatoTaratura, rapporto));
  EXPECT_NE(rapporto.find("\r\nTEMP - 75TEMP 1 - 30\r\n"), std::string::npos) << rapporto;
}

// A write of phase 2 that the ECU refuses: code 4, and once reconnected the ECU as
// before the run.
TEST_F(AutoTaraturaSimulatore, GuastoAOgniScritturaDellaFase2) {
  for (uint8_t comando : {CMD_WRT_MEM3, CMD_WRIT_MEM5, CMD_WRIT_MEM6, CMD_WRT_MEM2, CMD_WRITE_COMP_PRES_GAS}) {
    SCOPED_TRACE(static_cast<int>(comando));
    const Memorie prima = Istantanea();
    // Armed at the method choice, so the fault meets phase 2's own write: the ECU
    // refuses it at the first try and at the bridge's two resends. The bridge then
    // reports the link lost: the restore is left to the next connection, which the
    // run asks for.
    AllaScelta = [this, comando] {
      p->sim->GuastoComando(comando, SimEcu::Guasto::ConEsito(254), 3);
      return true;
    };
    ASSERT_TRUE(Esegui()) << pagina->Messaggio();
    EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_COMUNICAZIONE);
    EXPECT_TRUE(GiraFinche(
        [&] {
          return Istantanea() == prima && f->Sessione().Dati.MarcatoreAutoTaratura == 0.0 &&
                 p->b.c->Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA &&
                 f->Sessione().Comandi.SlotComandoPendente == 0;
        },
        30000));
    p->sim->RimuoviGuasti();
  }
}

// A cold CNG engine running on gas: the fuel switch brings it to petrol, the run
// waits for the temperature of the CNG values, then asks for the choices.
TEST_F(AutoTaraturaSimulatore, MetanoFreddoAGas) {
  p->sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaElemento(3, 33, m.Elemento(3, 33).value_or(0) | 0x20); });
  motore->Imposta([](SimEcu::LettureMotore& l) { l.TempMotore = 40; });
  motore->ImpostaCarburante(3);
  // Re-read of block 3 by the idle poll before the start.
  f->Sessione().Comandi.RichiediComando(CP_LEGGI_BLOCCO3, false);
  ASSERT_TRUE(GiraFinche([&] { return (p->b.c->Modello.Valore(3, 33) & 0x20) != 0; }, 10000));
  bool freddoVisto = false;
  Ogni = [&] {
    if (pagina->Messaggio() == V(6) + " (< 55)") {
      freddoVisto = true;
      motore->Imposta([](SimEcu::LettureMotore& l) { l.TempMotore = 70; });
    }
  };
  AllaScelta = [this] {
    pagina->CmdCalCancel->Clicca();
    return false;
  };
  ASSERT_TRUE(Esegui()) << pagina->Messaggio();
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_ANNULLATA);
  EXPECT_TRUE(freddoVisto);
  EXPECT_EQ(pagina->Motore().Stato.CngTaratura, 32);
  EXPECT_EQ(pagina->Motore().Stato.Parametri.RpmMinimi, 550);
  int64_t inUso = -1;
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) { inUso = m.Elemento(2, 1).value_or(-1); });
  EXPECT_EQ(inUso, 0) << "switched to petrol";
  bool commutato = false;
  for (const SimEcu::Scambio& s : p->sim->Scambi())
    if (s.Richiesta.size() > 3 && static_cast<uint8_t>(s.Richiesta[3]) == CMD_WRT_MEM2) commutato = true;
  EXPECT_TRUE(commutato);
}

// The easy method's MultiAir thresholds come from the program's own lists, those the
// compensation page fills from the table file (here never opened): block 15 elements
// 86 and 87 in the ECU take the first list value above the working point, the vacuum
// one read with the user's decimal comma; without the lists in the table file both
// keep their values. Phases 3 to 5 stand in with an idle mean, phase 6 is the rebuild
// itself, the ECU's block 15 read from the simulator right after it.
TEST_F(AutoTaraturaSimulatore, SoglieMultiAirDaiElenchiDelProgramma) {
  struct SeparatoreVirgola {
    SeparatoreVirgola() : prima(ModGlobFunct::SeparatoreDecimale()) { ModGlobFunct::ImpostaSeparatoreDecimale(","); }
    ~SeparatoreVirgola() { ModGlobFunct::ImpostaSeparatoreDecimale(prima); }
    std::string prima;
  } virgola;
  ContestoPrincipale& c = *p->b.c;
  // The lists the compensation page shows are the ones the rebuild reads.
  auto* compensa = dynamic_cast<FrmCompensa*>(f->Form(IdForm::FrmCompensa));
  ASSERT_NE(compensa, nullptr);
  compensa->RiempiCmbSwtch();
  auto voci = [](const QComboBox& cmb) {
    std::vector<std::string> v;
    for (int i = 0; i < cmb.count(); ++i) v.push_back(TestoQt::AByte(cmb.itemText(i)));
    return v;
  };
  EXPECT_EQ(voci(*compensa->cmbVacSoh), (std::vector<std::string>{"0,3", "0,4", "0,5", "0,6", "0,7", "0,8"}));
  EXPECT_EQ(voci(*compensa->CmbRpmSoh), (std::vector<std::string>{"1000", "1500", "2000", "2500", "3000", "3500", "4000"}));
  EXPECT_EQ(pagina->Motore().Finestra().VociSogliaVuoto(), voci(*compensa->cmbVacSoh));
  EXPECT_EQ(pagina->Motore().Finestra().VociSogliaGiri(), voci(*compensa->CmbRpmSoh));

  const std::vector<int32_t> vuoto = {300, 400, 500, 600, 700, 800}, giri = {1000, 1500, 2000, 2500, 3000, 3500, 4000};
  auto primoSopra = [](const std::vector<int32_t>& lista, int32_t punto, int32_t altrimenti) {
    for (int32_t v : lista)
      if (v > punto) return v;
    return altrimenti;
  };
  for (const bool conElenchi : {true, false}) {
    SCOPED_TRACE(conElenchi);
    if (!conElenchi) {
      std::vector<std::string>& righe = c.Tabelle.RigheFileTabelle;
      for (const char* chiave : {"[Vacuum Compensazione]", "[Rpm Compensazione]"})
        righe.erase(std::remove(righe.begin(), righe.end(), chiave), righe.end());
    }
    p->sim->Accedi([](SimEcu::ModelloEcu& m) {
      m.ImpostaElemento(15, 86, 4321);
      m.ImpostaElemento(15, 87, 123);
    });
    opzioni.Metodo = METODO_EASY;
    bool offerto = false;
    AllaScelta = [&] {
      offerto = pagina->cmd_Easy->Visible();
      return true;
    };
    MotoreTaratura& m = pagina->Motore();
    for (int32_t n = 3; n <= 5; ++n)
      m.Fasi[static_cast<size_t>(n - 1)] = [&m] {
        m.Stato.MediaTempoBenzinaMinimo = 2400;
        m.Stato.MediaTempoBenzinaMassimo = 2400;
        return ESITO_PROSEGUI;
      };
    int32_t ricostruzione = -1, e86 = -1, e87 = -1, b3 = -1;
    m.Fasi[5] = [&] {
      // A settled idle correction of +300 us: factor (2400 + 300) x 128 / 2400 = 144.
      f->Contesto().Modello.TabellaBlocchi[BLOCCO_STATO].ImpostaValore(6, 300);
      ricostruzione = m.RicostruisciTaratura();
      p->sim->Accedi([&](SimEcu::ModelloEcu& e) {
        e86 = static_cast<int32_t>(e.Elemento(15, 86).value_or(-1));
        e87 = static_cast<int32_t>(e.Elemento(15, 87).value_or(-1));
        b3 = static_cast<int32_t>(e.Elemento(3, 50).value_or(-1));
      });
      m.Stato.Motivo = V(56);
      return ESITO_INTERROTTA;
    };
    ASSERT_TRUE(Esegui()) << pagina->Messaggio();
    ASSERT_TRUE(offerto) << "the easy method is offered for this ECU";
    ASSERT_EQ(m.Stato.MetodoTaratura, METODO_EASY);
    ASSERT_EQ(ricostruzione, ESITO_PROSEGUI) << m.Stato.Motivo;
    const int32_t pressione = m.Misure.PressionePunto, velocita = m.Misure.GiriPunto;
    EXPECT_EQ(e87, conElenchi ? primoSopra(vuoto, pressione, 123) : 123) << "working point " << pressione;
    EXPECT_EQ(e86, conElenchi ? primoSopra(giri, velocita, 4321) : 4321) << "working point " << velocita;
    if (conElenchi) {
      EXPECT_TRUE(e86 != 4321 || e87 != 123) << "the working point lies above both lists";
    }
    EXPECT_NE(b3 & 16, 0);
  }
}

// While phase 1 waits for the installer's injector choice (two block reads every
// 100 ms), the main tool's thread and the bridge each take under 5% of a core.
TEST_F(AutoTaraturaSimulatore, PocaCpuMentreUnaFaseAttende) {
  installatore.stop();
  // Everything below runs inside the run's own waits, from a timer, as clicks do.
  const Piattaforma::IdProcesso ponte = p->b.c->Pipe.Ponte.Pid();
  double strumento = -1, diPonte = -1, inizio = -1, ponte0 = 0;
  int64_t t0 = 0;
  QTimer misura;
  misura.setInterval(50);
  QObject::connect(&misura, &QTimer::timeout, [&] {
    if (strumento >= 0 || !pagina->CmdCalOk->Enabled()) return;
    if (inizio < 0) {
      inizio = TempoCpuThread();
      ponte0 = TempoCpuProcesso(ponte);
      t0 = Piattaforma::MicrosecondiMonotoni();
      return;
    }
    const double secondi = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - t0) / 1e6;
    if (secondi < 5) return;
    strumento = (TempoCpuThread() - inizio) / secondi;
    diPonte = (TempoCpuProcesso(ponte) - ponte0) / secondi;
    pagina->CmdCalCancel->Clicca();
  });
  misura.start();
  ASSERT_TRUE(Esegui()) << pagina->Messaggio();
  ASSERT_GE(strumento, 0);
  RecordProperty("WaitCpuPercentTool", std::to_string(strumento * 100));
  RecordProperty("WaitCpuPercentBridge", std::to_string(diPonte * 100));
  EXPECT_LT(strumento, 0.05);
  EXPECT_LT(diPonte, 0.05);
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_ANNULLATA);
}
