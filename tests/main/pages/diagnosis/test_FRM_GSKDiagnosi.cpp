// The guided diagnosis page and its wizard as the program builds them (its page
// factory and page services, the shipped dictionary and table file), without an ECU:
// the pictures from the table file and the block table, every button and what it
// posts or opens, the 2 s block-3 read, and the fault check after a test.
#include "main/pages/diagnosis/FRM_GSKDiagnosi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <chrono>
#include <thread>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/FabbricaPagine.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

using namespace LogicaDiagnosi;
using namespace ElementiBlocchi;

namespace {

class PaginaDiagnosi : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FRM_GSKDiagnosi*>(F().Form(IdForm::FRM_GSKDiagnosi));
    ASSERT_NE(pagina, nullptr);
    pagina->CaricaLingua();
    pagina->PredisponiDiagnosi();
    C().Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
    F().resize(1280, 900);
    F().show();
    F().SelezioneScheda(SCHEDA_DIAGNOSI);
    K().SlotComandoPendente = 0;
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    banco.reset();
  }
  MDIFrm& F() { return *banco->finestra; }
  ContestoPrincipale& C() { return *banco->c; }
  ComandiPendenti& K() { return F().Sessione().Comandi; }
  DatiSessione& D() { return F().Sessione().Dati; }
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(C().Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  // The main window's 100 ms tick.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) F().Timer2_Timer();
  }
  FrmWizard* W() { return pagina->Wizard(); }
  std::string Testo(const QLabel* l) { return TestoQt::AByte(l->text()); }
  std::string Voce(const char* marcatore, int k) {
    return ModLingue::VoceDopoMarcatore(C().Lingue.Dizionario, ModLingue::TrovaMarcatore(C().Lingue.Dizionario, marcatore), k);
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FRM_GSKDiagnosi* pagina = nullptr;
};

}  // namespace

TEST_F(PaginaDiagnosi, TestiImmaginiDaTabellaEStatiDalleTabelleBlocchi) {
  EXPECT_EQ(Testo(pagina->lbl_diagtitle[0]), Voce(FRM_GSKDiagnosi::MARCATORE, 18));
  EXPECT_EQ(Testo(pagina->lbl_diagtitle[6]), Voce("[Frm_Config]", 18) + " 1");
  EXPECT_EQ(Testo(pagina->lbl_diagtitle[13]), Voce("[Frm_Config]", 18) + " 8");
  EXPECT_EQ(Testo(pagina->lbl_diagsuggest), "- - -");
  // The shipped table file: its limits and the row pictures.
  EXPECT_EQ(pagina->Limiti().Soglie[0], (CoppiaSoglie{110, 150}));
  EXPECT_EQ(pagina->Limiti().Pressione.size(), 3u);
  EXPECT_EQ(pagina->Riferimento(pagina->PicChiave[0]), RIF_CHIAVE_SPENTA);
  EXPECT_EQ(pagina->Riferimento(pagina->PicCarburante[0]), RIF_CARBURANTE_QUADRO_SPENTO);
  EXPECT_EQ(pagina->Riferimento(pagina->PicCarburante[6]), RIF_GAS);
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());

  // Before any connection every guided row shows outcome 0; after it, 2.
  for (int n = 0; n < 6; ++n) EXPECT_EQ(pagina->Esito(pagina->PicEsito[n]), ESITO_TEST_SUPERATO) << n;
  F().Sessione().Connessione.EsitoTestDiagnosi.fill(ESITO_TEST_NON_ESEGUITO);
  F().SelezioneScheda(SCHEDA_DIAGNOSI);
  for (int n = 0; n < 6; ++n) EXPECT_EQ(pagina->Esito(pagina->PicEsito[n]), ESITO_TEST_NON_ESEGUITO) << n;

  // The live conditions.
  struct Caso {
    int32_t flag, giri, carburante;
    std::array<int, 3> attesi;
  } casi[] = {
      {0, 0, 3, {RIF_CHIAVE_SPENTA, RIF_MOTORE_FERMO, RIF_CARBURANTE_QUADRO_SPENTO}},
      {1, 800, 0, {RIF_CHIAVE_ACCESA, RIF_MOTORE_ACCESO, RIF_BENZINA}},
      {1, 0, 3, {RIF_CHIAVE_ACCESA, RIF_MOTORE_FERMO, RIF_GAS}},
  };
  for (const Caso& c : casi) {
    B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, c.flag);
    B(BLOCCO_TEMPO_REALE, TempoReale::PERIOD_GM, c.giri);
    B(BLOCCO_STATO, Stato::CARBURANTE, c.carburante);
    Tick();
    K().SlotComandoPendente = 0;
    EXPECT_EQ(pagina->Riferimento(pagina->PicChiaveReal), c.attesi[0]);
    EXPECT_EQ(pagina->Riferimento(pagina->PicMotoreReal), c.attesi[1]);
    EXPECT_EQ(pagina->Riferimento(pagina->PicCarburanteReal), c.attesi[2]);
  }
  // Injector states: 0 and 1 petrol, 3 gas, 2 and 4 leave the picture shown.
  const std::pair<int32_t, int> stati[] = {{0, RIF_BENZINA}, {3, RIF_GAS}, {2, RIF_GAS}, {1, RIF_BENZINA}, {4, RIF_BENZINA}};
  for (const auto& [stato, atteso] : stati) {
    B(BLOCCO_CONFIGURAZIONE, Configurazione::STATO_INIETTORE, stato);
    Tick();
    K().SlotComandoPendente = 0;
    EXPECT_EQ(pagina->Riferimento(pagina->PicEsito[6]), atteso) << stato;
  }
  // Scroll value 8 shows rows 8 to 13, row 8 just below the window's top.
  pagina->VScrollamelo->setValue(8);
  const int cima = pagina->lbl_diagtitle[8]->mapTo(pagina->PIC_Contenitore, QPoint(0, 0)).y();
  EXPECT_NEAR(cima, Twips::InPixel(105) * pagina->height() / Twips::InPixel(FRM_GSKDiagnosi::ALTEZZA_PROGETTO), 2);
  banco->Fotografa("diagnosi");
}

TEST_F(PaginaDiagnosi, IniettoriLetturaBlocco3EOffline) {
  // The first refresh posts the block-3 read, then none for 2 s.
  Tick();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_BLOCCO3);
  K().SlotComandoPendente = 0;
  Tick();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  pagina->ProssimaLetturaBlocco3 = 0;  // as 2 s later
  C().Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  Tick();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  C().Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;

  // Four cylinders: rows 6 to 9 on, 10 to 13 off within one tick.
  B(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI, 4);
  K().SlotComandoPendente = CP_LEGGI_ERRORI;
  Tick();
  for (int n = 6; n < 14; ++n) EXPECT_EQ(pagina->cmd_diagexec[n]->isEnabled(), n < 10) << n;
  // Row 6 with injector 1 off asks to switch it on (3), with it on to switch it off (0);
  // the request waits for the slot and is posted with the button enabled again.
  for (int32_t stato : {0, 3}) {
    B(BLOCCO_CONFIGURAZIONE, Configurazione::STATO_INIETTORE, stato);
    K().SlotComandoPendente = CP_LEGGI_ERRORI;
    pagina->cmd_diagexec[6]->Clicca();
    EXPECT_FALSE(pagina->cmd_diagexec[6]->isEnabled());
    EXPECT_EQ(K().ModoScritturaCilindri, 1);
    EXPECT_EQ(K().ParametroCilindri, 0);
    EXPECT_EQ(K().AzioneIniettori, stato == 0 ? 3 : 0);
    Tick();
    EXPECT_EQ(pagina->RigaIniettoreInAttesa, 6);
    K().SlotComandoPendente = 0;
    Tick();
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_CILINDRI);
    EXPECT_TRUE(pagina->cmd_diagexec[6]->isEnabled());
    EXPECT_EQ(pagina->RigaIniettoreInAttesa, -1);
  }
  // A second click before the post replaces the request.
  K().SlotComandoPendente = CP_LEGGI_ERRORI;
  pagina->cmd_diagexec[7]->Clicca();
  pagina->cmd_diagexec[8]->Clicca();
  EXPECT_EQ(pagina->RigaIniettoreInAttesa, 8);
  EXPECT_EQ(K().ParametroCilindri, 2);
  K().SlotComandoPendente = 0;

  // Esc goes back to the home menu.
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(pagina, &esc);
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_MENU);
  // The switch button opens page 3 with the per-injector popup and its block-3 read.
  F().SelezioneScheda(SCHEDA_DIAGNOSI);
  pagina->CmdSwtchRitardo->Clicca();
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_DIAGNOSI_INIETTORI);
  EXPECT_TRUE(pagina->isVisible());
  EXPECT_TRUE(banco->Visibile(IdForm::FrmInjSetPopUp));
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_BLOCCO3);
}

TEST_F(PaginaDiagnosi, OgniTestGuidatoApreIlWizardEUnSecondoERifiutato) {
  // Block 15 as if read from an ECU: tests 4 and 6 save and change it.
  C().Modello.TabellaBlocchi[BLOCCO_SERVIZIO].UltimaRisposta = std::string(10, 'x');
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    K().SlotComandoPendente = 0;
    pagina->cmd_diagexec[static_cast<size_t>(n)]->Clicca();
    ASSERT_TRUE(pagina->WizardAperto());
    EXPECT_TRUE(W()->isVisible());
    EXPECT_EQ(D().WizardAperto, -1);
    EXPECT_EQ(W()->Macchina().Step, 10 * (n + 1));
    const std::string fine = " #" + std::to_string(n + 1) + ": " + Testo(pagina->lbl_diagtitle[static_cast<size_t>(n)]);
    EXPECT_EQ(W()->Macchina().TitleDia.find(Testo(pagina->lbl_diagtitlemain) + fine), 0u);
    EXPECT_EQ(pagina->Esito(pagina->PicEsito[static_cast<size_t>(n)]), ESITO_TEST_IN_CORSO);
    // Another row while it runs: refused, the running test keeps its state.
    const int altra = (n + 1) % 6;
    pagina->cmd_diagexec[static_cast<size_t>(altra)]->Clicca();
    EXPECT_EQ(W()->Macchina().Step, 10 * (n + 1));
    EXPECT_NE(pagina->Esito(pagina->PicEsito[static_cast<size_t>(altra)]), ESITO_TEST_IN_CORSO);
    // The window's own close is refused while the test runs.
    W()->close();
    EXPECT_TRUE(W()->isVisible());
    // Tests 4 and 6 first change block 15, then Exit puts it back.
    Tick();
    if (n == 3 || n == 5) {
      EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
      K().SlotComandoPendente = 0;
      Tick();
    }
    K().SlotComandoPendente = 0;
    ASSERT_TRUE(W()->CMD_Ex->isEnabled());
    W()->CMD_Ex->Clicca();
    Tick();
    EXPECT_EQ(K().SlotComandoPendente, n == 3 || n == 5 ? CP_SCRIVI_BLOCCO15 : 0);
    EXPECT_FALSE(pagina->WizardAperto());
    EXPECT_FALSE(W()->isVisible());
    EXPECT_EQ(D().WizardAperto, 0);
    EXPECT_EQ(pagina->Esito(pagina->PicEsito[static_cast<size_t>(n)]), ESITO_TEST_NON_ESEGUITO);
    EXPECT_FALSE(Testo(pagina->lbl_diagsuggest).empty());
  }
  // Yes and No of the dialog: test 1 refuses Yes with the key on, test 4's No with the
  // engine stopped (the refusal texts shown).
  B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 1);
  K().SlotComandoPendente = 0;
  pagina->cmd_diagexec[0]->Clicca();
  Tick();
  W()->CMD_Si->Clicca();
  Tick(2);
  EXPECT_NE(Testo(W()->TXT_Istruzioni).find(Voce(FRM_GSKDiagnosi::MARCATORE_WIZARD, 8)), std::string::npos);
  EXPECT_EQ(W()->Macchina().Step, 10);
  W()->CMD_Ex->Clicca();
  Tick();
  pagina->cmd_diagexec[3]->Clicca();
  Tick();
  K().SlotComandoPendente = 0;
  Tick();
  ASSERT_TRUE(W()->CMD_No->isEnabled());
  W()->CMD_No->Clicca();
  Tick(2);
  EXPECT_NE(Testo(W()->TXT_Istruzioni).find(Voce(FRM_GSKDiagnosi::MARCATORE_WIZARD, 9 + 5)), std::string::npos);
  W()->CMD_Ex->Clicca();
  Tick();
  K().SlotComandoPendente = 0;
  // Guided tests 3 to 6 need the newer firmware.
  C().Globali.FwNuovoHw3 = false;
  F().SelezioneScheda(SCHEDA_DIAGNOSI);
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(pagina->cmd_diagexec[static_cast<size_t>(n)]->isEnabled(), n < 2) << n;
    EXPECT_EQ(pagina->lbl_diagtitle[static_cast<size_t>(n)]->font().strikeOut(), n >= 2) << n;
  }
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
}

TEST_F(PaginaDiagnosi, DopoUnTestFinitoChiedePrimaDiCancellareIGuasti) {
  for (RispostaMessaggio risposta : {RispostaMessaggio::Si, RispostaMessaggio::No}) {
    C().Globali.WizardConcluso = true;
    B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 0x11);
    // Not while a command waits.
    K().SlotComandoPendente = CP_LEGGI_BLOCCO3;
    Tick();
    EXPECT_TRUE(banco->messaggi.Mostrati().empty());
    K().SlotComandoPendente = 0;
    banco->messaggi.Rispondi(risposta);
    Tick();
    ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Voce(FRM_GSKDiagnosi::MARCATORE, FRM_GSKDiagnosi::VOCE_CANCELLA_ERRORI));
    EXPECT_EQ(K().SlotComandoPendente, risposta == RispostaMessaggio::Si ? CP_CANCELLA_ERRORI : 0);
    EXPECT_FALSE(C().Globali.WizardConcluso);
    banco->messaggi.Svuota();
    K().SlotComandoPendente = 0;
    Tick();
    EXPECT_TRUE(banco->messaggi.Mostrati().empty());
    K().SlotComandoPendente = 0;
  }
  // Without the alert bit the flag is cleared without a word.
  C().Globali.WizardConcluso = true;
  B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 1);
  Tick();
  EXPECT_FALSE(C().Globali.WizardConcluso);
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
}

TEST_F(PaginaDiagnosi, TabellaDanneggiataSegnalataUnaVolta) {
  std::vector<std::string>& righe = C().Tabelle.RigheFileTabelle;
  for (size_t i = 0; i < righe.size(); ++i)
    if (righe[i] == "[Diagnosi soglie]") righe[i + 2] = "dieci|cento";
  pagina->PredisponiDiagnosi();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find("[Diagnosi soglie]"), std::string::npos);
  EXPECT_EQ(pagina->Limiti().Soglie[1], (CoppiaSoglie{-10, 110}));  // as the good file gave it
  pagina->CaricaLingua();
  pagina->PredisponiDiagnosi();
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 1u);
}
