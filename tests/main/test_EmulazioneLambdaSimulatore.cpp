// The lambda emulation writes (codes 40 and 41) as the program carries them out: the
// main window with the program's page factory and services, connected through the
// real bridge to the simulated ECU. What changes in the ECU's own memory is exactly
// what the write list asked for.
#include <gtest/gtest.h>

#include <map>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "main/FabbricaPagine.h"
#include "main/link/ElementiBlocchi.h"
#include "main/pages/compensation/LogicaLambda.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/main/shell/BancoFinestraPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

using MemoriaBlocco = std::map<int, int64_t>;

class EmulazioneLambdaSimulatore : public ::testing::Test {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    Pompa::Imposta(&pompa);
    p = std::make_unique<BancoPonteVero>(&fabbrica);
    const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, lng + "06 LPG_LVR21-MAPPA.xbm");
      EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
      m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 38, 2);
      m.ImpostaElemento(BLOCCO_STATO, 2, m.Elemento(BLOCCO_STATO, 2).value_or(0) | 0x10);
    });
    MDIFrm& f = Finestra();
    ContestoPrincipale& c = *p->b.c;
    ModMain::LeggiRigheFile(lng + "ConfigScBrm.ini", c.Tabelle.RigheFileTabelle);
    ModBlck::LeggiTipo_Inj_SensLevel_Lambda(c.Tabelle.RigheFileTabelle, c.Tabelle, "", "ConfigScBrm.ini");
    servizi = std::make_unique<ServiziPagineProgramma>(f, fabbrica);
    c.Pagine.ImpostaServizi(servizi.get());
    f.resize(1280, 860);
    f.show();
    ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
  }
  void TearDown() override {
    if (p) p->b.c->Pagine.ImpostaServizi(nullptr);
    p.reset();
    Pompa::Imposta(nullptr);
  }

  MDIFrm& Finestra() { return *p->b.finestra; }
  ComandiPendenti& K() { return Finestra().Sessione().Comandi; }
  MemoriaBlocco Memoria(int blocco, int elementi) {
    MemoriaBlocco m;
    p->sim->Accedi([&](SimEcu::ModelloEcu& e) {
      for (int k = 0; k < elementi; ++k) m[k] = e.Elemento(blocco, k).value_or(-99999);
    });
    return m;
  }
  static MemoriaBlocco Differenze(const MemoriaBlocco& prima, const MemoriaBlocco& dopo) {
    MemoriaBlocco d;
    for (const auto& [k, v] : dopo)
      if (prima.at(k) != v) d[k] = v;
    return d;
  }
  bool Eseguito() { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000); }
  std::string Messaggi() {
    std::string t;
    for (const auto& m : p->b.messaggi.Mostrati()) t += m.Testo + "\n";
    return t;
  }

  PompaMessaggiQt pompa;
  FabbricaPagine fabbrica;
  std::unique_ptr<BancoPonteVero> p;
  std::unique_ptr<ServiziPagineProgramma> servizi;
};

}  // namespace

TEST_F(EmulazioneLambdaSimulatore, Codice40ScriveSoloIlLivelloChiesto) {
  const MemoriaBlocco prima = Memoria(BLOCCO_EMULA_LAMBDA, 71);
  K().ListaScritturaLambda = {RecScrittura{23, ElementiBlocchi::Emulazione::LIVELLO_ALTO_ANTE, 0}};
  ASSERT_TRUE(ModMain::RichiediComando(K(), CP_SCRIVI_EMULAZIONE_LAMBDA, true));
  ASSERT_TRUE(Eseguito());
  EXPECT_EQ(Differenze(prima, Memoria(BLOCCO_EMULA_LAMBDA, 71)),
            (MemoriaBlocco{{ElementiBlocchi::Emulazione::LIVELLO_ALTO_ANTE, 23}}))
      << Messaggi();
  EXPECT_EQ(p->b.c->Modello.Valore(BLOCCO_EMULA_LAMBDA, ElementiBlocchi::Emulazione::LIVELLO_ALTO_ANTE), 23);
  EXPECT_EQ(K().ListaScritturaLambda, ListaVuota());
}

TEST_F(EmulazioneLambdaSimulatore, Codice41SenzaSondaSpegneLEmulazione) {
  const LogicaLambda::ListeSonda liste = LogicaLambda::ListeSondaSel(0, p->b.c->Tabelle);
  K().ListaScritturaBlocco3 = liste.Blocco3;
  K().ListaScritturaLambda = liste.Lambda;
  ASSERT_TRUE(ModMain::RichiediComando(K(), CP_SCRIVI_SONDA_LAMBDA, true));
  ASSERT_TRUE(Eseguito());
  ASSERT_TRUE(GiraFinche([&] { return (Memoria(BLOCCO_STATO, 3)[2] & 0x10) == 0; }, 10000)) << Messaggi();
  EXPECT_EQ(Memoria(BLOCCO_CONFIGURAZIONE, 39)[38], 0);
  // Record 00's levels (all 0) and every threshold at 127.
  const MemoriaBlocco emula = Memoria(BLOCCO_EMULA_LAMBDA, 71);
  for (int k = 65; k <= 68; ++k) EXPECT_EQ(emula.at(k), 0) << k;
  for (int k = 16; k < 64; ++k) EXPECT_EQ(emula.at(k), 127) << k;
  EXPECT_EQ(p->b.c->Modello.Valore(BLOCCO_STATO, 2) & 0x10, 0);
}

// A probe with a record: block 3 element 38 first, then block 11 takes the record's
// levels and the thresholds between the front pair; the emulation stays on.
TEST_F(EmulazioneLambdaSimulatore, Codice41ScriveSondaELivelliDelRecord) {
  const MemoriaBlocco prima = Memoria(BLOCCO_EMULA_LAMBDA, 71);
  const LogicaLambda::ListeSonda liste = LogicaLambda::ListeSondaSel(4, p->b.c->Tabelle);
  K().ListaScritturaBlocco3 = liste.Blocco3;
  K().ListaScritturaLambda = liste.Lambda;
  ASSERT_TRUE(ModMain::RichiediComando(K(), CP_SCRIVI_SONDA_LAMBDA, true));
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0 && Memoria(BLOCCO_CONFIGURAZIONE, 39)[38] == 4; },
                         10000))
      << Messaggi();
  ASSERT_TRUE(GiraFinche([&] { return Memoria(BLOCCO_EMULA_LAMBDA, 71) != prima; }, 10000)) << Messaggi();
  MemoriaBlocco atteso{{65, 45}, {66, 55}, {67, 65}, {68, 76}};
  for (int k = 16; k < 64; ++k) atteso[k] = 50;
  MemoriaBlocco cambiati = Differenze(prima, Memoria(BLOCCO_EMULA_LAMBDA, 71));
  for (const auto& [k, v] : atteso)
    if (prima.at(k) == v) cambiati[k] = v;  // already so in the ECU
  EXPECT_EQ(cambiati, atteso);
  EXPECT_NE(Memoria(BLOCCO_STATO, 3)[2] & 0x10, 0);
}
