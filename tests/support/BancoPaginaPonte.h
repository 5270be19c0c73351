#pragma once
// A program page through the real bridge: the main window with the program's own page
// factory and page services, connected through the bridge it starts to the simulated
// ECU laid out as the shipped preset configuration, and the ECU's memory as the test
// reads it back after a page action. A page test derives its fixture from it, then in
// its SetUp: AvviaBanco (with what the ECU holds besides the preset), its own page's
// set-up, InstallaServizi, MostraEConnetti, and the page selected.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "main/FabbricaPagine.h"
#include "main/link/BloccoEcu.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/BancoFinestraPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

namespace BancoPonte {

class BancoPaginaPonte : public ::testing::Test {
 protected:
  static std::string CartellaLingue() { return std::string(GSK_SOURCE_DIR) + "/data/lng/"; }

  // The window bench over the bridge, the ECU configured by the shipped preset and
  // then by prepara (under the simulator's lock), and the table file read as start-up
  // reads it before the pages load. attese: the bridge's settings file times.
  void AvviaBanco(const std::function<void(SimEcu::ModelloEcu&)>& prepara = {}, SupportoEcu::Tempi attese = {}) {
    p = std::make_unique<BancoPonteVero>(&fabbrica, attese);
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m,
                                                                         CartellaLingue() + "06 LPG_LVR21-MAPPA.xbm");
      EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
      if (prepara) prepara(m);
    });
    ModMain::LeggiRigheFile(CartellaLingue() + "ConfigScBrm.ini", C().Tabelle.RigheFileTabelle);
  }
  // The program's page services in the window (they take the place of the bench's).
  void InstallaServizi() {
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
  }
  // Shows the window and waits for the first connect to find the ECU.
  bool MostraEConnetti(int larghezza = 1280, int altezza = 900) {
    F().resize(larghezza, altezza);
    F().show();
    return GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000);
  }
  void TearDown() override {
    if (p) C().Pagine.ImpostaServizi(nullptr);
    p.reset();
  }

  MDIFrm& F() { return *p->b.finestra; }
  ContestoPrincipale& C() { return *p->b.c; }
  ComandiPendenti& K() { return F().Sessione().Comandi; }

  // The ECU's memory: an element (raw, -1 when there is none), a block's data bytes,
  // how many times a command was carried out.
  int64_t Ecu(int blocco, int elemento) {
    int64_t v = -1;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { v = m.Elemento(blocco, elemento).value_or(-1); });
    return v;
  }
  std::string DatiEcu(int blocco) {
    std::string d;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { d = m.DatiBlocco(blocco); });
    return d;
  }
  int Esecuzioni(uint8_t comando) {
    int n = 0;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { n = m.Esecuzioni(comando); });
    return n;
  }
  // The data of the last write of the block the ECU carried out, as the program sent
  // it (before the ECU's element hooks act on it); empty when there is none.
  std::string ScrittoEcu(int blocco) {
    std::optional<uint8_t> comando;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { comando = m.ComandoScrittura(blocco); });
    std::string d;
    if (!comando) return d;
    for (const auto& s : p->sim->Scambi())
      if (s.Eseguita && s.Richiesta.size() > 4 && static_cast<uint8_t>(s.Richiesta[3]) == *comando)
        d = s.Richiesta.substr(4, s.Richiesta.size() - 5);
    return d;
  }
  // An element of a block's data laid out as the ECU lays the block (-1 when there is none).
  int64_t ElementoDi(int blocco, const std::string& dati, int elemento) {
    int64_t v = -1;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      const SimEcu::DefinizioneBlocco* b = m.Blocco(blocco);
      if (b && static_cast<size_t>(elemento) < b->Variabili.size())
        v = SimEcu::LeggiElemento(dati, b->Variabili[static_cast<size_t>(elemento)]).value_or(-1);
    });
    return v;
  }
  // The ECU's block changed only in the elements named (the rest as it was before).
  void SoloElementi(int blocco, const std::string& prima, std::vector<int> elementi) {
    SoloElementiIn(blocco, prima, DatiEcu(blocco), std::move(elementi));
  }
  // The block's data `dopo` differ from `prima` only in the elements named.
  void SoloElementiIn(int blocco, const std::string& prima, const std::string& dopo, std::vector<int> elementi) {
    ASSERT_EQ(prima.size(), dopo.size());
    std::vector<bool> libero(dopo.size(), false);
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      for (int e : elementi) {
        const SimEcu::Variabile& v = m.Blocco(blocco)->Variabili.at(static_cast<size_t>(e));
        for (int i = 0; i < ::TipoVariabile::Larghezza(v.Tipo); ++i)
          libero[static_cast<size_t>(v.Offset - 6 + i)] = true;
      }
    });
    for (size_t i = 0; i < dopo.size(); ++i) {
      if (!libero[i]) {
        EXPECT_EQ(prima[i], dopo[i]) << "byte " << i << " of block " << blocco;
      }
    }
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoPonteVero> p;
  std::unique_ptr<ServiziPagineProgramma> servizi;
};

}  // namespace BancoPonte
