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
#include "tests/bridge/CartellePorte.h"
#include "tests/bridge/SupportoEcu.h"
#include "tests/main/shell/BancoFinestra.h"

namespace {

// Axis vectors that ascend by steps, as a calibrated ECU holds them.
std::string VettoreAPassi(int passo, int voci, int ultimo) {
  std::string v(static_cast<size_t>(voci), '\0');
  for (int i = 0; i < voci; ++i) v[static_cast<size_t>(i)] = static_cast<char>(std::min(i / passo, ultimo));
  return v;
}

// Runs the event loop (the window's timers) until the condition holds, at most ms.
bool GiraFinche(const std::function<bool()>& condizione, int ms) {
  const int64_t fine = Piattaforma::MicrosecondiMonotoni() + int64_t{ms} * 1000;
  while (Piattaforma::MicrosecondiMonotoni() < fine) {
    if (condizione()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Piattaforma::Dormi(2000);
  }
  return condizione();
}

struct BancoPonteVero {
  BancoPonteVero()
      : porte(cartella),
        sim(SupportoEcu::Sim(porte.Com, 3)),
        b(BancoFinestra::Opzioni{true, [](std::vector<RecPorta>& e) { e = {{3, TIPO_PORTA_SERIALE}}; },
                                 [this](BancoFinestra& banco) { AvviaPonte(banco); }}) {}

  // The bridge beside the program, started as start-up starts it.
  void AvviaPonte(BancoFinestra& banco) {
    const std::string ponte = banco.c->CartellaProgramma + "/CordBrm";
    std::error_code ec;
    std::filesystem::create_hard_link(std::string(GSK_BIN_DIR) + "/CordBrm", ponte, ec);
    if (ec) std::filesystem::copy_file(std::string(GSK_BIN_DIR) + "/CordBrm", ponte);
    banco.t.Scrivi("gsk/bin/SetCom.ini", SupportoEcu::SetCom(SupportoEcu::Tempi{}, SupportoEcu::VociInstallate()));
    ModPipe::CreaProcessoPipe(banco.c->Pipe, ponte);
    banco.c->Globali.InAvvio = false;
    // The window's own page services, as in the program (they show the live strip).
    banco.c->Pagine.ImpostaServizi(nullptr);
    banco.c->Decodifica.Installa();
  }
  void Imposta(int blocco, int elemento, int64_t valore) {
    sim->Accedi([&](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaElemento(blocco, elemento, valore)); });
  }

  CartellaTemporanea cartella;
  CartellePorte porte;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
  BancoFinestra b;
};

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
