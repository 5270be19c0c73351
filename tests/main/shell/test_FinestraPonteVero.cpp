// The main window as the program runs it, over the real bridge executable and the
// simulated ECU on a pseudo-terminal: the first tick's connect finds the ECU, and the
// live monitor and the compact strip then follow what the simulated engine does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <atomic>
#include <csignal>
#include <filesystem>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/Tachyonizer.h"
#include "main/link/ModPipe.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKDashBoard.h"
#include "main/shell/FRM_GSKMain.h"
#include "main/shell/FRM_GSKPortSearch.h"
#include "tests/support/BancoFinestraPonte.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/SupportoEcu.h"

namespace {

using namespace BancoPonte;

std::string Testo(QLabel* l) { return l ? l->text().toStdString() : std::string(); }

}  // namespace

TEST(FinestraPonteVero, SiConnetteEIlMonitorSegueLaCentralina) {
  BancoPonteVero p;
  MDIFrm& f = *p.b.finestra;
  ContestoPrincipale& c = *p.b.c;
  p.sim->Accedi([](SimEcu::ModelloEcu& m) {
    m.ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 0, VettoreAPassi(5, 128, 23));
    m.ImpostaDatiZona(SimEcu::Zona::VettoreTempoInj, 0, VettoreAPassi(7, 180, 22));
  });
  // Six cylinders, six coils: the speed constant the connect derives.
  p.Imposta(BLOCCO_CONFIGURAZIONE, 0, 6);
  p.Imposta(BLOCCO_CONFIGURAZIONE, 1, 6);
  f.resize(1280, 800);
  f.show();

  // The first ticks connect through the bridge.
  ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000))
      << "state " << int(c.Sessione.StatoSessioneAttuale);
  EXPECT_TRUE(f.RicercaPorte()->isHidden());
  EXPECT_FALSE(f.Cruscotto()->isHidden());

  // The engine runs on gas: the monitor and the strip follow the ECU.
  f.SelezioneScheda(SCHEDA_MONITOR);
  p.Imposta(BLOCCO_TEMPO_REALE, 37, 0x01);
  p.Imposta(BLOCCO_TEMPO_REALE, 32, 4000);
  p.Imposta(BLOCCO_TEMPO_REALE, 33, 1100);
  p.Imposta(BLOCCO_STATO, 1, 3);
  EXPECT_TRUE(GiraFinche([&] { return f.Monitor()->TK_Press->TK_ValCha() == "1,1"; }, 5000))
      << f.Monitor()->TK_Press->TK_ValCha();
  EXPECT_TRUE(GiraFinche([&] { return Testo(f.Cruscotto()->LABDXH[4]) == "GAS"; }, 5000))
      << Testo(f.Cruscotto()->LABDXH[4]);
  EXPECT_NE(f.Monitor()->TK_RPM->TK_ValCha(), "0");

  // And on: the pressure rises, the engine goes back to petrol.
  p.Imposta(BLOCCO_TEMPO_REALE, 33, 1500);
  p.Imposta(BLOCCO_STATO, 1, 0);
  EXPECT_TRUE(GiraFinche([&] { return f.Monitor()->TK_Press->TK_ValCha() == "1,5"; }, 5000))
      << f.Monitor()->TK_Press->TK_ValCha();
  EXPECT_TRUE(GiraFinche([&] { return Testo(f.Cruscotto()->LABDXH[4]) == "BENZINA"; }, 5000))
      << Testo(f.Cruscotto()->LABDXH[4]);
  p.b.Fotografa("finestra_monitor_ponte_vero");
  EXPECT_EQ(f.Sessione().Comandi.SlotComandoPendente, 0);
}

// The bridge dies in the middle of the session: killed while the idle poll waits for
// its reply, and while a block write waits for its ECU's answer (the ECU took the
// frame). The program tells it at once, as a failed exchange with the bridge, and
// stops and closes; it neither goes on showing the last values nor waits out the
// pipe's time-out. The write is reported failed; the ECU keeps what the frame
// carried, the only change the write road made.
TEST(FinestraPonteVero, PonteFinitoSiVedeSubito) {
  struct Caso {
    const char* nome;
    uint8_t comando;  // the ECU frame on which the bridge is killed
    bool scrittura;
  } casi[] = {{"idle poll", CMD_READ_MEM1, false}, {"block write", CMD_WRT_MEM3, true}};
  // The program's own pump: the waits run the event loop.
  PompaMessaggiQt pompa;
  struct Pompata {
    explicit Pompata(PompaMessaggi* p) { Pompa::Imposta(p); }
    ~Pompata() { Pompa::Imposta(nullptr); }
  } pompata(&pompa);
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    BancoPonteVero p;
    MDIFrm& f = *p.b.finestra;
    ContestoPrincipale& c = *p.b.c;
    f.resize(1280, 800);
    f.show();
    ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
    GiraFinche([] { return false; }, 300);
    p.b.messaggi.Svuota();
    const int64_t primaScritto = [&] {
      int64_t v = -1;
      p.sim->Accedi([&](SimEcu::ModelloEcu& m) { v = m.Elemento(BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::SENSIBILITA).value_or(-1); });
      return v;
    }();

    const Piattaforma::IdProcesso ponte = c.Pipe.Ponte.Pid();
    std::atomic<int64_t> ucciso{0};
    p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      m.ImpostaGestore(k.comando, [&, ponte](SimEcu::ModelloEcu&, std::string_view) -> std::optional<SimEcu::RispostaEcu> {
        if (ucciso == 0) {
          ::kill(ponte, SIGKILL);
          ucciso = Piattaforma::MicrosecondiMonotoni();
        }
        return std::nullopt;  // the ECU does what the frame says
      });
    });
    if (k.scrittura) {
      f.Sessione().Comandi.ListaScritturaBlocco3 = {RecScrittura{static_cast<int32_t>(primaScritto + 1), ElementiBlocchi::Configurazione::SENSIBILITA, 0}};
      ASSERT_TRUE(f.Sessione().Comandi.RichiediComando(CP_SCRIVI_BLOCCO3, false));
    }
    ASSERT_TRUE(GiraFinche([&] { return ucciso != 0; }, 5000));
    // Told within a fraction of a second, not after the pipe's time-out.
    EXPECT_TRUE(GiraFinche([&] { return c.Sessione.RichiestaUscita == 1; }, 2000));
    const double secondi = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - ucciso) / 1e6;
    EXPECT_LT(secondi, 2.0);
    GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_USCITA; }, 2000);
    EXPECT_EQ(c.Sessione.StatoSessioneAttuale, SESSIONE_USCITA);
    std::vector<std::string> testi;
    for (const auto& m : p.b.messaggi.Mostrati()) testi.push_back(m.Testo);
    ASSERT_FALSE(testi.empty());
    EXPECT_EQ(testi[0], "Error 008 - Pipe send error ");
    if (k.scrittura) {
      int64_t ora = -1;
      p.sim->Accedi([&](SimEcu::ModelloEcu& m) { ora = m.Elemento(BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::SENSIBILITA).value_or(-1); });
      EXPECT_EQ(ora, primaScritto + 1);
      // The write is reported failed, after the bridge's box.
      EXPECT_EQ(testi.size(), 2u);
    }
  }
}
