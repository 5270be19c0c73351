// The OBD small-map window with an ECU: the main window with the program's page factory
// and services, connected through the real bridge to the simulated ECU. The window
// shows the correction map the sample reads bring; its save writes a configuration
// file, its open loads that file's correction map into the ECU, a damaged map line
// writes nothing, and its reset clears the learned data in the ECU.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTableWidget>
#include <deque>

#include "common/ComandoEcu.h"
#include "common/DialoghiFile.h"
#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/adaptive/FrmMappetta.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileConfigurazione.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/DialoghiFinti.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

std::string Celle(int seme) {  // the unused first byte, then 120 signed cells
  std::string t(121, '\0');
  for (int i = 1; i < 121; ++i) t[static_cast<size_t>(i)] = static_cast<char>((i * 11 + seme) % 256);
  return t;
}

// The ECU commands of the exchanges the simulator received, in order.
std::vector<uint8_t> Comandi(const SimEcu::SimulatoreEcu& sim) {
  std::vector<uint8_t> v;
  for (const SimEcu::Scambio& s : sim.Scambi())
    if (s.Richiesta.size() >= 4) v.push_back(static_cast<uint8_t>(s.Richiesta[3]));
  return v;
}

}  // namespace

class MappettaSimulatore : public BancoPaginaPonte {};

TEST_F(MappettaSimulatore, SalvaApriEResetArrivanoAllaCentralina) {
  p = std::make_unique<BancoPonteVero>(&fabbrica);
  DialoghiFinti dialoghi;
  const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
    const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, lng + "06 LPG_LVR21-MAPPA.xbm");
    EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniRisultato, 0, Celle(3)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniGas, 0, Celle(5)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniStorico, 0, Celle(7)));
  });
  MDIFrm& f = F();
  ContestoPrincipale& c = C();
  InstallaServizi();
  ASSERT_TRUE(MostraEConnetti(1280, 800));
  ComandiPendenti& k = f.Sessione().Comandi;
  auto libero = [&] { return GiraFinche([&] { return k.SlotComandoPendente == 0; }, 15000); };
  auto zona = [&](SimEcu::Zona z) {
    std::string t;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { t = m.DatiZona(z); });
    return t;
  };

  servizi->MostraMappetta();
  FrmMappetta* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* x = qobject_cast<FrmMappetta*>(t)) w = x;
  ASSERT_NE(w, nullptr);
  // The window's sample read brings the ECU's map; cell (1, 1) is the first cell.
  const auto cella = [&](int r, int b) { return w->GrdMappetta->item(r, b)->text().toStdString(); };
  const auto segnato = [](char ch) { return std::to_string(static_cast<int>(static_cast<int8_t>(ch))); };
  ASSERT_TRUE(GiraFinche([&] { return cella(1, 1) == segnato(Celle(3)[1]) && cella(15, 8) == segnato(Celle(3)[120]); },
                         10000));

  // The copy button: the map as the grid shows it, with its row and band headers, one
  // line a row and tab between cells, for a spreadsheet.
  w->CmdClipMatrix->Clicca();
  {
    std::vector<std::vector<std::string>> righe;
    const std::string testo = QApplication::clipboard()->text().toStdString();
    size_t da = 0;
    for (;;) {
      const size_t a = testo.find("\r\n", da);
      const std::string riga = testo.substr(da, a == std::string::npos ? std::string::npos : a - da);
      std::vector<std::string> campi;
      size_t i = 0;
      for (size_t t; (t = riga.find('\t', i)) != std::string::npos; i = t + 1) campi.push_back(riga.substr(i, t - i));
      campi.push_back(riga.substr(i));
      righe.push_back(campi);
      if (a == std::string::npos) break;
      da = a + 2;
    }
    ASSERT_EQ(righe.size(), 16u);
    for (int r = 0; r <= 15; ++r) {
      SCOPED_TRACE(r);
      ASSERT_GE(righe[static_cast<size_t>(r)].size(), 9u);
      for (int b = r == 0 ? 1 : 0; b <= 8; ++b)
        EXPECT_EQ(righe[static_cast<size_t>(r)][static_cast<size_t>(b)], w->GrdMappetta->item(r, b)->text().toStdString());
    }
    EXPECT_EQ(righe[1][1], segnato(Celle(3)[1]));
    EXPECT_EQ(righe[15][8], segnato(Celle(3)[120]));
  }

  // Save: the file the program writes from the ECU.
  const std::string file = p->b.t.File("salvata.cbm");
  dialoghi.risposte = {file};
  ASSERT_TRUE(libero());
  w->CmdMappaSave->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return Piattaforma::FileLeggibile(file) && k.SlotComandoPendente == 0; }, 20000));
  std::string salvata;
  ASSERT_TRUE(Piattaforma::LeggiFile(file, salvata));
  ASSERT_NE(salvata.find("[TRisult]"), std::string::npos);
  // Read back as the configuration loader reads it, the file holds what the ECU holds:
  // the state and configuration blocks, every other block it carries (some only for
  // some firmware) and the result samples.
  {
    const auto lette = FileConfigurazione::LeggiSezioni(file);
    ASSERT_TRUE(lette.has_value());
    EXPECT_TRUE(lette->Duplicate.empty());
    int blocchi = 0;
    for (int n = 1; n <= 21; ++n) {
      const int i = FileConfigurazione::SezioneDelBlocco(n);
      const std::string nellaEcu = p->sim->DatiBlocco(n);
      if (i < 0 || nellaEcu.empty() || (!lette->Presente(i) && n != BLOCCO_STATO && n != BLOCCO_CONFIGURAZIONE))
        continue;
      ++blocchi;
      EXPECT_EQ(FileConfigurazione::DatiSezione(lette->Valore(i)), nellaEcu) << "block " << n;
    }
    EXPECT_GE(blocchi, 3);
    const int r = FileConfigurazione::TrovaSezione("[TRisult]");
    ASSERT_GE(r, 0);
    EXPECT_EQ(FileConfigurazione::DatiSezione(lette->Valore(r)), zona(SimEcu::Zona::CampioniRisultato));
  }

  // Another map in the ECU; open loads the saved cells back and clears the samples.
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniRisultato, 0, Celle(40)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniGas, 0, Celle(5)));
  });
  dialoghi.risposte = {file};
  ASSERT_TRUE(libero());
  p->sim->AzzeraScambi();
  w->CmdMappaOpen->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::CampioniRisultato).substr(1) == Celle(3).substr(1); }, 20000));
  ASSERT_TRUE(libero());
  EXPECT_EQ(zona(SimEcu::Zona::CampioniGas).substr(1), std::string(120, '\0'));
  // The writes in the order the ECU needs them: the block-2 flags, the gas samples
  // cleared, the table, the history cleared; each once.
  {
    std::vector<uint8_t> scritture;
    for (uint8_t x : Comandi(*p->sim))
      if (x == CMD_WRT_MEM2 || x == CMD_CANC_SMPL_GAS || x == CMD_WRIT_ADAT || x == CMD_CANC_ISTO) scritture.push_back(x);
    EXPECT_EQ(scritture, (std::vector<uint8_t>{CMD_WRT_MEM2, CMD_CANC_SMPL_GAS, CMD_WRIT_ADAT, CMD_CANC_ISTO}));
  }

  // A damaged map line writes nothing and says so.
  const size_t riga = salvata.find("[TRisult]\r\n") + 11;
  std::string danneggiata = salvata;
  danneggiata[riga + 20] = danneggiata[riga + 20] == '0' ? '1' : '0';
  const std::string rotta = p->b.t.Scrivi("rotta.cbm", danneggiata);
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniRisultato, 0, Celle(40))); });
  p->b.messaggi.Svuota();
  dialoghi.risposte = {rotta};
  w->CmdMappaOpen->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return !p->b.messaggi.Mostrati().empty(); }, 15000));
  ASSERT_TRUE(libero());
  EXPECT_EQ(zona(SimEcu::Zona::CampioniRisultato), Celle(40));

  // Reset asks (the test's messages answer yes) and clears in the ECU.
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniGas, 0, Celle(5)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniStorico, 0, Celle(7)));
  });
  p->b.messaggi.Svuota();
  w->CmdMappaReset->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::CampioniStorico).substr(1) == std::string(120, '\0'); }, 20000));
  EXPECT_EQ(zona(SimEcu::Zona::CampioniRisultato).substr(1), std::string(120, '\0'));
  EXPECT_EQ(zona(SimEcu::Zona::CampioniGas).substr(1), std::string(120, '\0'));
  ASSERT_TRUE(GiraFinche([&] { return cella(1, 1) == "0"; }, 10000));

  // Open, the window reads the samples every 2 s; closed, none of its reads reach the
  // ECU any more.
  const auto letture = [&] {
    int n = 0;
    for (uint8_t x : Comandi(*p->sim))
      n += x == CMD_READ_SMPL_BNZ || x == CMD_READ_SMPL_GAS || x == CMD_READ_SMPL_GAS1 || x == CMD_READ_SMPL_BNZ1;
    return n;
  };
  ASSERT_TRUE(libero());
  p->sim->AzzeraScambi();
  GiraFinche([] { return false; }, 5000);
  EXPECT_GE(letture(), 8);
  w->close();
  QApplication::processEvents();
  EXPECT_EQ(f.Sessione().Dati.MappettaAperta, 0);
  ASSERT_TRUE(libero());
  p->sim->AzzeraScambi();
  GiraFinche([] { return false; }, 5000);
  EXPECT_EQ(letture(), 0);
  EXPECT_GT(p->sim->NumeroScambi(), 0u);  // the session kept talking to the ECU
  c.Pagine.ImpostaServizi(nullptr);
}
