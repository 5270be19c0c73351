#pragma once
// The main window as the program runs it over the real bridge executable and the
// simulated ECU on a pseudo-terminal (COM3 of the bench's own port folder): the first
// tick's connect finds the ECU through the bridge.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/platform/Orologio.h"
#include "main/link/ModPipe.h"
#include "main/startup/PercorsiProgramma.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/SupportoEcu.h"
#include "tests/support/BancoFinestra.h"

namespace BancoPonte {

// Axis vectors that ascend by steps, as a calibrated ECU holds them.
inline std::string VettoreAPassi(int passo, int voci, int ultimo) {
  std::string v(static_cast<size_t>(voci), '\0');
  for (int i = 0; i < voci; ++i) v[static_cast<size_t>(i)] = static_cast<char>(std::min(i / passo, ultimo));
  return v;
}

// Runs the event loop (the window's timers) until the condition holds, at most ms.
inline bool GiraFinche(const std::function<bool()>& condizione, int ms) {
  const int64_t fine = Piattaforma::MicrosecondiMonotoni() + int64_t{ms} * 1000;
  while (Piattaforma::MicrosecondiMonotoni() < fine) {
    if (condizione()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Piattaforma::Dormi(2000);
  }
  return condizione();
}

struct BancoPonteVero {
  // fabbrica: the page forms (none: the bench's recording ones); attese: the bridge's
  // settings file times (a longer reply window keeps a busy machine from failing a
  // write that the test then looks for in the ECU); elenco: the ports each connect
  // lists (the simulated ECU is on COM3); marchio: the brand (none: brand A's names),
  // whose bridge starts.
  explicit BancoPonteVero(FabbricaForm* fabbrica = nullptr, SupportoEcu::Tempi attese = {},
                          std::vector<RecPorta> elenco = {{3, TIPO_PORTA_SERIALE}},
                          const DatiMarchio* marchio = nullptr)
      : tempi(attese),
        porte(cartella),
        sim(SupportoEcu::Sim(porte.Com, 3)),
        b(BancoFinestra::Opzioni{true, [elenco](std::vector<RecPorta>& e) { e = elenco; },
                                 [this](BancoFinestra& banco) { AvviaPonte(banco); }, fabbrica, false, marchio}) {}

  // The bridge beside the program, started as start-up starts it.
  void AvviaPonte(BancoFinestra& banco) {
    std::string nome = banco.marchio.Nomi.EseguibilePonte;
    if (nome.size() > 4 && nome.substr(nome.size() - 4) == ".exe") nome.resize(nome.size() - 4);
    const std::string ponte = banco.c->CartellaProgramma + "/" + nome;
    std::error_code ec;
    std::filesystem::create_hard_link(std::string(GSK_BIN_DIR) + "/" + nome, ponte, ec);
    if (ec) std::filesystem::copy_file(std::string(GSK_BIN_DIR) + "/" + nome, ponte);
    banco.t.Scrivi("gsk/bin/SetCom.ini", SupportoEcu::SetCom(tempi, SupportoEcu::VociInstallate()));
    // The port file the bridge writes beside itself, read and written by the program.
    banco.c->Percorsi.PercorsoPortCom =
        ModMain::CostruisciPercorsi(banco.c->CartellaRadice, banco.c->Marchio.Nomi).PercorsoPortCom;
    ModPipe::CreaProcessoPipe(banco.c->Pipe, ponte);
    banco.c->Globali.InAvvio = false;
    // The window's own page services, as in the program (they show the live strip).
    banco.c->Pagine.ImpostaServizi(nullptr);
    banco.c->Decodifica.Installa();
  }
  void Imposta(int blocco, int elemento, int64_t valore) {
    sim->Accedi([&](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaElemento(blocco, elemento, valore)); });
  }

  SupportoEcu::Tempi tempi;
  CartellaTemporanea cartella;
  CartellePorte porte;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
  BancoFinestra b;
};


}  // namespace BancoPonte
