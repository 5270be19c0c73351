// The fault page and the archive window as the program builds them, connected through
// the real bridge to the simulated ECU: what the page shows comes from the ECU, and
// every write it posts changes in the ECU's memory exactly what the installer asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <utility>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/service/FrmError.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/AvvisoSenzaImmagine.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;
using namespace ModArchivioDatiInstallatore;
using SupportoEcu::Ricevute;

namespace {

void Premi(QWidget* w) {
  const QPointF c = QRectF(w->rect()).center();
  QMouseEvent giu(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &giu);
  QMouseEvent su(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &su);
}

class ErroriSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco([](SimEcu::ModelloEcu& m) {
      // A blank archive, the key on, no faults.
      m.ImpostaDatiBlocco(BLOCCO_ARCHIVIO_INSTALLATORE, std::string(120, '\xFF'));
    });
    p->Imposta(BLOCCO_TEMPO_REALE, 37, 1);
    InstallaServizi();
    pagina = dynamic_cast<FrmError*>(F().Form(IdForm::FrmError));
    ASSERT_NE(pagina, nullptr);
    pagina->CaricaLingua();
    pagina->RiempiCmbSwtch();
    ASSERT_TRUE(MostraEConnetti());
    ASSERT_TRUE(C().Globali.FwDatiInstallatore);
    C().Globali.CodicePc = "ABC12345";
    F().SelezioneScheda(SCHEDA_ERRORI);
  }
  void TearDown() override {
    if (pagina) pagina->ArchivioScarica();
    BancoPaginaPonte::TearDown();
  }
  // The ECU's block 17 decoded as the program decodes it.
  ArchivioInstallatore ArchivioEcu() {
    RecBloccoEcu b = C().Modello.TabellaBlocchi[BLOCCO_ARCHIVIO_INSTALLATORE];
    const std::string d = DatiEcu(BLOCCO_ARCHIVIO_INSTALLATORE);
    for (int k = 0; k < 120; ++k) b.Valori[static_cast<size_t>(k)] = static_cast<uint8_t>(d[static_cast<size_t>(k)]);
    ArchivioInstallatore a{};
    Decodifica(b, a);
    return a;
  }
  bool Libero() { return K().SlotComandoPendente == 0; }
  // The boxes shown, but the connect's note that no firmware image is shipped.
  std::vector<std::string> Avvisi() {
    std::vector<std::string> v;
    for (const auto& m : p->b.messaggi.Mostrati())
      if (!AvvisoSenzaImmagine(m.Testo)) v.push_back(m.Testo);
    return v;
  }
  // Waits until the slot is free after a posted write, then until the condition holds.
  bool Attendi(const std::function<bool()>& condizione, int ms = 10000) { return GiraFinche(condizione, ms); }
  // The block in the ECU changed only in the element asked (the rest as it was).
  void SoloElemento(int blocco, const std::string& prima, int elemento) { SoloElementi(blocco, prima, {elemento}); }

  FrmError* pagina = nullptr;
};

}  // namespace

TEST_F(ErroriSimulatore, GuastiLettiOgniDueSecondiECancellatiAQuadroAcceso) {
  // A fault the ECU reports shows within the 2 s read.
  p->Imposta(BLOCCO_ERRORI, 2, 1);
  p->Imposta(BLOCCO_ERRORI, 20 + 32, 4);
  ASSERT_TRUE(Attendi([&] { return pagina->Cella(3, 2) == "Corto circuito"; }, 6000)) << pagina->Cella(3, 2);
  EXPECT_EQ(pagina->Cella(21, 3), " Inj 4 guasto");
  p->b.Fotografa("pagina_errori_guasto");

  // Clear with the key on: the ECU empties its faults (0x14), the page shows none.
  const size_t prima = Ricevute(*p->sim, 0x14);
  Premi(pagina->CmdErrInjCanc);
  ASSERT_TRUE(Attendi([&] { return Ricevute(*p->sim, 0x14) == prima + 1 && pagina->Cella(3, 2) == "OK"; }));
  EXPECT_EQ(Ecu(BLOCCO_ERRORI, 2), 0);
  EXPECT_EQ(pagina->Cella(21, 3), "OK");

  // Key off: entry 42 and nothing sent.
  p->Imposta(BLOCCO_TEMPO_REALE, 37, 0);
  ASSERT_TRUE(Attendi([&] { return (C().Modello.Valore(BLOCCO_TEMPO_REALE, 37) & 1) == 0; }));
  Premi(pagina->CmdErrInjCanc);
  ASSERT_TRUE(Attendi([&] { return !Avvisi().empty(); }, 3000));
  EXPECT_EQ(Avvisi(), std::vector<std::string>{C().Lingue.Voce(42)});
  GiraFinche([] { return false; }, 500);
  EXPECT_EQ(Ricevute(*p->sim, 0x14), prima + 1);
}

TEST_F(ErroriSimulatore, FlagEContatoriScrittiNellaCentralina) {
  // A flag edit: column 8 of fault 4 switches bit 0 on in block 15 element 19.
  const std::string b15 = DatiEcu(BLOCCO_SERVIZIO);
  const int64_t flag = Ecu(BLOCCO_SERVIZIO, 19);
  pagina->GrdErr_Click(5, 8);
  const int64_t atteso = (flag ^ 1) & ~2;
  ASSERT_TRUE(Attendi([&] { return Libero() && Ecu(BLOCCO_SERVIZIO, 19) == atteso; })) << Ecu(BLOCCO_SERVIZIO, 19);
  SoloElemento(BLOCCO_SERVIZIO, b15, 19);
  EXPECT_EQ(pagina->ImmagineCella(5, 8), atteso & 1 ? "PctOn" : "PctOff");

  // The restart buttons and the interval reach block 2, and nothing else of it: the
  // ECU is sent the block as it was with the one element asked; then it holds what
  // its hooks leave (a counter restarted to 0, the interval taken with the hours since
  // the service restarted).
  struct Caso {
    const char* nome;
    std::function<void()> azione;
    int elemento;
    int64_t valore;
    std::vector<std::pair<int, int64_t>> ecu;  // the elements the ECU then holds
  };
  namespace S = ElementiBlocchi::Stato;
  const int64_t intervallo = Ecu(BLOCCO_STATO, S::INTERVALLO_SERVICE) & 0x7FFF;
  const Caso casi[] = {
      {"CmdTGas", [&] { Premi(pagina->CmdTGas); }, S::ORE_GAS, 65535, {{S::ORE_GAS, 0}}},
      {"CmdTPetrol", [&] { Premi(pagina->CmdTPetrol); }, S::ORE_BENZINA, 65535, {{S::ORE_BENZINA, 0}}},
      {"CmdToService",
       [&] { Premi(pagina->CmdToService); },
       S::INTERVALLO_SERVICE,
       intervallo | 0x8000,
       {{S::INTERVALLO_SERVICE, intervallo}, {S::ORE_DAL_SERVICE, 0}}},
      {"CmbService",
       [&] {
         pagina->CmbService->setCurrentIndex(2);
         emit pagina->CmbService->activated(2);
       },
       S::INTERVALLO_SERVICE,
       1000 + 32768,
       {{S::INTERVALLO_SERVICE, 1000}, {S::ORE_DAL_SERVICE, 0}}},
  };
  // Hours on the counters, so that a restart shows.
  p->sim->Accedi([](SimEcu::ModelloEcu& m) {
    for (auto [k, v] : {std::pair{S::ORE_GAS, 812}, {S::ORE_BENZINA, 95}, {S::ORE_DAL_SERVICE, 140}})
      m.ImpostaElemento(BLOCCO_STATO, k, v);
  });
  for (const Caso& c : casi) {
    ASSERT_TRUE(Attendi([&] { return Libero(); }));
    const std::string prima = DatiEcu(BLOCCO_STATO);
    const int scritture = Esecuzioni(CMD_WRT_MEM2);
    c.azione();
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2) << c.nome;
    ASSERT_TRUE(Attendi([&] { return Libero() && Esecuzioni(CMD_WRT_MEM2) == scritture + 1; })) << c.nome;
    const std::string scritto = ScrittoEcu(BLOCCO_STATO);
    EXPECT_EQ(ElementoDi(BLOCCO_STATO, scritto, c.elemento), c.valore) << c.nome;
    SoloElementiIn(BLOCCO_STATO, prima, scritto, {c.elemento});
    std::vector<int> cambiati;
    for (auto [k, v] : c.ecu) {
      EXPECT_EQ(Ecu(BLOCCO_STATO, k), v) << c.nome << ": element " << k;
      cambiati.push_back(k);
    }
    SoloElementi(BLOCCO_STATO, prima, cambiati);
  }
  EXPECT_TRUE(Avvisi().empty()) << Avvisi()[0];
}

TEST_F(ErroriSimulatore, ArchivioScrittoCancellatoERifiutatoSeLaScritturaFallisce) {
  // A page change after a write files a record in the ECU's block 17.
  const int scritture = Esecuzioni(CMD_WRT_MEM2);
  Premi(pagina->CmdTGas);
  ASSERT_TRUE(Attendi([&] { return Libero() && Esecuzioni(CMD_WRT_MEM2) == scritture + 1; }));
  EXPECT_EQ(ElementoDi(BLOCCO_STATO, ScrittoEcu(BLOCCO_STATO), ElementiBlocchi::Stato::ORE_GAS), 65535);
  EXPECT_TRUE(C().Globali.ParametriScritti);
  F().SelezioneScheda(SCHEDA_MENU);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_ARCHIVIO_INSTALLATORE);
  ASSERT_TRUE(Attendi([&] { return Libero() && ArchivioEcu()[0].Tipo == ARCHIVIO_PARAMETRI; }));
  ArchivioInstallatore ecu = ArchivioEcu();
  EXPECT_EQ(ecu[0].CodicePc, C().Globali.CodicePc);
  EXPECT_TRUE(ecu[0].Valido);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(ecu[i].Tipo, ARCHIVIO_VUOTO) << i;
  EXPECT_EQ(C().ArchivioInstallatore, ecu);  // decoded back from what the ECU holds

  // A second record of another workstation: the window shows the newest first.
  C().Globali.CodicePc = "ZZZ99999";
  C().Globali.ParametriScritti = true;
  F().SelezioneScheda(SCHEDA_ERRORI);
  ASSERT_TRUE(Attendi([&] { return Libero() && ArchivioEcu()[1].Tipo == ARCHIVIO_PARAMETRI; }));
  Premi(pagina->cmd_history);
  ASSERT_TRUE(Attendi([&] { return pagina->Archivio() && pagina->Archivio()->isVisible(); }, 3000));
  FrmArchivioDatiInstallatore* a = pagina->Archivio();
  EXPECT_FALSE(F().isEnabled());
  const std::string primo = a->lab_pccode[0]->text().toStdString();
  EXPECT_TRUE(primo == "ZZZ99999" || (MinutiRecord(ecu[0]) == MinutiRecord(ArchivioEcu()[1]) && a->OrdineRighe[0] == 0))
      << primo;
  EXPECT_EQ(a->lab_pccode[2]->text().toStdString(), " --- ");
  p->b.Fotografa("finestra_archivio");

  // Erase the row shown first; then all.
  const int32_t mostrato = a->OrdineRighe[0];
  ASSERT_TRUE(Attendi([&] { return Libero(); }));  // an erase click waits for no code
  Premi(a->cmd_erase[0]);
  ASSERT_TRUE(Attendi([&] { return Libero() && ArchivioEcu()[static_cast<size_t>(mostrato)].Tipo == ARCHIVIO_VUOTO; }));
  ASSERT_TRUE(Attendi([&] { return a->lab_pccode[1]->text().toStdString() == " --- "; }, 2000));
  EXPECT_NE(a->lab_pccode[0]->text().toStdString(), " --- ");
  ASSERT_TRUE(Attendi([&] { return Libero(); }));  // an erase click waits for no code
  Premi(a->cmd_erase_all);
  ASSERT_TRUE(Attendi([&] {
    if (!Libero()) return false;
    for (const auto& r : ArchivioEcu())
      if (r.Tipo != ARCHIVIO_VUOTO || !r.Valido || r.CodicePc != "ZZZ99999") return false;
    return true;
  }));
  ASSERT_TRUE(Attendi([&] { return a->lab_pccode[0]->text().toStdString() == " --- "; }, 2000));
  EXPECT_TRUE(Avvisi().empty()) << Avvisi()[0];
  a->close();
  EXPECT_TRUE(F().isEnabled());

  // A block-17 write the ECU refuses: entry 9, and the ECU keeps its archive.
  const std::string archivio = DatiEcu(BLOCCO_ARCHIVIO_INSTALLATORE);
  p->sim->GuastoComando(0x52, SimEcu::Guasto::ConEsito(254));
  C().Globali.ParametriScritti = true;
  F().SelezioneScheda(SCHEDA_MENU);
  ASSERT_TRUE(Attendi([&] { return Libero() && !Avvisi().empty(); }));
  EXPECT_EQ(Avvisi(), std::vector<std::string>{C().Lingue.Voce(9)});
  EXPECT_EQ(DatiEcu(BLOCCO_ARCHIVIO_INSTALLATORE), archivio);
  // The program's archive is what the ECU holds, so the next write files no record the
  // ECU refused; and so for a refused erase.
  EXPECT_EQ(C().ArchivioInstallatore, ArchivioEcu());
  F().SelezioneScheda(SCHEDA_ERRORI);
  Premi(pagina->cmd_history);
  ASSERT_TRUE(Attendi([&] { return pagina->Archivio()->isVisible(); }, 3000));
  ASSERT_TRUE(Attendi([&] { return Libero(); }));  // an erase click waits for no code
  Premi(pagina->Archivio()->cmd_erase_all);
  ASSERT_TRUE(Attendi([&] { return Libero() && Avvisi().size() == 2; }));
  EXPECT_EQ(DatiEcu(BLOCCO_ARCHIVIO_INSTALLATORE), archivio);
  EXPECT_EQ(C().ArchivioInstallatore, ArchivioEcu());
  p->sim->RimuoviGuasti();
}
