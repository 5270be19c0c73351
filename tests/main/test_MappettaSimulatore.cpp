// The OBD small-map window with an ECU: the main window with the program's page factory
// and services, connected through the real bridge to the simulated ECU. The window
// shows the correction map the sample reads bring; its save writes a configuration
// file, its open loads that file's correction map into the ECU, a damaged map line
// writes nothing, and its reset clears the learned data in the ECU.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <deque>

#include "common/DialoghiFile.h"
#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/adaptive/FrmMappetta.h"
#include "main/session/SessioneProgramma.h"
#include "tests/main/shell/BancoFinestraPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

class DialoghiFinti final : public ServizioDialoghiFile {
 public:
  DialoghiFinti() { DialoghiFile::ImpostaServizio(this); }
  ~DialoghiFinti() override { DialoghiFile::ImpostaServizio(nullptr); }
  std::string Scegli(const RichiestaDialogoFile&) override {
    if (risposte.empty()) return {};
    std::string n = risposte.front();
    risposte.pop_front();
    return n;
  }
  std::deque<std::string> risposte;
};

std::string Celle(int seme) {  // the unused first byte, then 120 signed cells
  std::string t(121, '\0');
  for (int i = 1; i < 121; ++i) t[static_cast<size_t>(i)] = static_cast<char>((i * 11 + seme) % 256);
  return t;
}

}  // namespace

TEST(MappettaSimulatore, SalvaApriEResetArrivanoAllaCentralina) {
  FabbricaPagine fabbrica;
  BancoPonteVero p(&fabbrica);
  DialoghiFinti dialoghi;
  const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
  p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, lng + "06 LPG_LVR21-MAPPA.xbm");
    EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniRisultato, 0, Celle(3)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniGas, 0, Celle(5)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniStorico, 0, Celle(7)));
  });
  MDIFrm& f = *p.b.finestra;
  ContestoPrincipale& c = *p.b.c;
  ServiziPagineProgramma servizi(f, fabbrica);
  c.Pagine.ImpostaServizi(&servizi);
  f.resize(1280, 800);
  f.show();
  ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
  ComandiPendenti& k = f.Sessione().Comandi;
  auto libero = [&] { return GiraFinche([&] { return k.SlotComandoPendente == 0; }, 15000); };
  auto zona = [&](SimEcu::Zona z) {
    std::string t;
    p.sim->Accedi([&](SimEcu::ModelloEcu& m) { t = m.DatiZona(z); });
    return t;
  };

  servizi.FrmMappetta_Mostra();
  FrmMappetta* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* x = qobject_cast<FrmMappetta*>(t)) w = x;
  ASSERT_NE(w, nullptr);
  // The window's sample read brings the ECU's map; cell (1, 1) is the first cell.
  const auto cella = [&](int r, int b) { return w->GrdMappetta->item(r, b)->text().toStdString(); };
  const auto segnato = [](char ch) { return std::to_string(static_cast<int>(static_cast<int8_t>(ch))); };
  ASSERT_TRUE(GiraFinche([&] { return cella(1, 1) == segnato(Celle(3)[1]) && cella(15, 8) == segnato(Celle(3)[120]); },
                         10000));

  // Save: the file the program writes from the ECU.
  const std::string file = p.b.t.File("salvata.cbm");
  dialoghi.risposte = {file};
  ASSERT_TRUE(libero());
  w->CmdMappaSave->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return Piattaforma::FileLeggibile(file) && k.SlotComandoPendente == 0; }, 20000));
  std::string salvata;
  ASSERT_TRUE(Piattaforma::LeggiFile(file, salvata));
  ASSERT_NE(salvata.find("[TRisult]"), std::string::npos);

  // Another map in the ECU; open loads the saved cells back and clears the samples.
  p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniRisultato, 0, Celle(40)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniGas, 0, Celle(5)));
  });
  dialoghi.risposte = {file};
  ASSERT_TRUE(libero());
  w->CmdMappaOpen->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::CampioniRisultato).substr(1) == Celle(3).substr(1); }, 20000));
  ASSERT_TRUE(libero());
  EXPECT_EQ(zona(SimEcu::Zona::CampioniGas).substr(1), std::string(120, '\0'));

  // A damaged map line writes nothing and says so.
  const size_t riga = salvata.find("[TRisult]\r\n") + 11;
  std::string danneggiata = salvata;
  danneggiata[riga + 20] = danneggiata[riga + 20] == '0' ? '1' : '0';
  const std::string rotta = p.b.t.Scrivi("rotta.cbm", danneggiata);
  p.sim->Accedi([&](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniRisultato, 0, Celle(40))); });
  p.b.messaggi.Svuota();
  dialoghi.risposte = {rotta};
  w->CmdMappaOpen->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return !p.b.messaggi.Mostrati().empty(); }, 15000));
  ASSERT_TRUE(libero());
  EXPECT_EQ(zona(SimEcu::Zona::CampioniRisultato), Celle(40));

  // Reset asks (the test's messages answer yes) and clears in the ECU.
  p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniGas, 0, Celle(5)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniStorico, 0, Celle(7)));
  });
  p.b.messaggi.Svuota();
  w->CmdMappaReset->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::CampioniStorico).substr(1) == std::string(120, '\0'); }, 20000));
  EXPECT_EQ(zona(SimEcu::Zona::CampioniRisultato).substr(1), std::string(120, '\0'));
  EXPECT_EQ(zona(SimEcu::Zona::CampioniGas).substr(1), std::string(120, '\0'));
  ASSERT_TRUE(GiraFinche([&] { return cella(1, 1) == "0"; }, 10000));

  // Closing the window stops its reads.
  w->close();
  QApplication::processEvents();
  EXPECT_EQ(f.Sessione().Dati.MappettaAperta, 0);
  c.Pagine.ImpostaServizi(nullptr);
}
