// The main window as the program runs it, over the real bridge executable and the
// simulated ECU on a pseudo-terminal: the first tick's connect finds the ECU, and the
// live monitor and the compact strip then follow what the simulated engine does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <filesystem>

#include "common/platform/Orologio.h"
#include "common/ui/Tachyonizer.h"
#include "main/link/ModPipe.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKDashBoard.h"
#include "main/shell/FRM_GSKMain.h"
#include "main/shell/FRM_GSKPortSearch.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/SupportoEcu.h"
#include "tests/support/BancoFinestraPonte.h"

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
