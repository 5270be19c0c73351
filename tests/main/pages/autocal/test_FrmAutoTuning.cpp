// The auto-calibration page as the program builds it (its factory and page services,
// no hook bound here), over the shipped dictionary, table file and parameter file:
// every button, the start's refusals and its block-15 request, the dials, the
// sampling bars, the entry, the resize and Esc. A picture lands in the test output.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <memory>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/SlideIndicatore.h"
#include "common/ui/Tachyonizer.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/FabbricaPagine.h"
#include "main/Marchi.h"
#include "main/pages/autocal/FrmAutoTuning.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/BarraProgresso.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "main/startup/PercorsiProgramma.h"
#include "tests/support/BancoFinestra.h"

using namespace Taratura;

namespace {

class PaginaAutoTaratura : public ::testing::Test {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(".");
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    o.PrimaDellaFinestra = [](BancoFinestra& b) {
      b.marchio.Nomi.FileParametriTaratura = "BrimTun.Txt";
      b.c->Percorsi = ModMain::CostruisciPercorsi(b.c->CartellaRadice, b.marchio.Nomi);
      std::string testo;
      Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/BrimTun.Txt", testo);
      b.t.Scrivi("gsk/lng/BrimTun.Txt", testo);
      ModBlck::LeggiTipo_Inj_SensLevel_Lambda(b.c->Tabelle.RigheFileTabelle, b.c->Tabelle, b.c->CartellaRadice, "");
    };
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(*banco->finestra, fabbrica);
    banco->c->Pagine.ImpostaServizi(servizi.get());
    p = dynamic_cast<FrmAutoTuning*>(banco->Form(IdForm::FrmAutoTuning));
    ASSERT_NE(p, nullptr);
    banco->c->Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
    // Four cylinders fired in their natural order.
    B(BLOCCO_CONFIGURAZIONE, 1, 4);
    for (int c = 0; c < 4; ++c) B(BLOCCO_SERVIZIO, 6 + c, c);
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    banco->c->Pagine.ImpostaServizi(nullptr);
    servizi.reset();
    banco.reset();
  }
  std::string V(int k) {
    const ClsLingue& d = banco->c->Lingue.Dizionario;
    return ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, "[Frm_AutoTuning]"), k);
  }
  static std::string T(const QString& s) { return TestoQt::AByte(s); }
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  void Apri() { banco->finestra->SelezioneScheda(SCHEDA_AUTOTARATURA); }
  DatiSessione& Dati() { return banco->finestra->Sessione().Dati; }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FrmAutoTuning* p = nullptr;
};

}  // namespace

// The entry: the idle prompt with the start caption, Start the only live button, the
// combo on the ECU's injector type but closed, the nozzle indicator hidden; the
// captions are the section's.
TEST_F(PaginaAutoTaratura, IngressoEDidascalie) {
  ASSERT_GE(p->CmbTipoInj->count(), 2);
  const int32_t id = banco->c->ServiziModulo.ElencoIdTipoIniettore[1];
  B(BLOCCO_CONFIGURAZIONE, 4, id);
  Apri();
  EXPECT_TRUE(banco->Visibile(IdForm::FrmAutoTuning));
  EXPECT_EQ(p->CmbTipoInj->currentIndex(), 1);
  EXPECT_FALSE(p->CmbTipoInj->isEnabled());
  EXPECT_EQ(T(p->LblCalMsg->text()), V(4) + " <" + V(40) + ">");
  EXPECT_EQ(p->CmdCalStart->Caption(), V(40));
  EXPECT_EQ(p->CmdCalOk->Caption(), V(39));
  EXPECT_EQ(p->CmdCalCancel->Caption(), V(38));
  EXPECT_TRUE(p->CmdCalStart->Enabled());
  EXPECT_EQ(p->CmdCalStart->BackColor(), FrmAutoTuning::COLORE_ATTIVO);
  EXPECT_FALSE(p->CmdCalOk->Enabled());
  EXPECT_FALSE(p->CmdCalCancel->Enabled());
  EXPECT_EQ(p->CmdCalCancel->BackColor(), FrmAutoTuning::COLORE_SPENTO);
  EXPECT_TRUE(p->SLD_Ugelli->isHidden());
  EXPECT_TRUE(p->FrmStatoTara->isHidden());
  EXPECT_EQ(p->PRG_Avanzamento->Valore(), 0);
  for (PulsanteGsk* b : {p->cmd_retta, p->cmd_mappa, p->cmd_Easy}) EXPECT_FALSE(b->Visible());
  banco->Fotografa("autocal_pagina.png");
}

// Start: refused offline (silently), with an advanced injection sequence and without
// a usable parameter file (saying so); otherwise the run request, the buttons and the
// menus of a run; a second Start while the run is requested or running does nothing.
TEST_F(PaginaAutoTaratura, AvvioRifiutiERichiesta) {
  Apri();
  banco->c->Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  p->CmdCalStart->Clicca();
  EXPECT_EQ(Dati().RichiestaAutoTaratura, 0);
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
  banco->c->Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;

  // Fired 1, 0, 2, 3.
  for (int c = 0; c < 4; ++c) B(BLOCCO_SERVIZIO, 6 + c, c == 0 ? 1 : c == 1 ? 0 : c);
  p->CmdCalStart->Clicca();
  EXPECT_EQ(Dati().RichiestaAutoTaratura, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, V(47));
  for (int c = 0; c < 4; ++c) B(BLOCCO_SERVIZIO, 6 + c, c);
  banco->messaggi.Svuota();

  const std::string parametri = banco->c->Percorsi.PercorsoParametriTaratura;
  ASSERT_TRUE(Piattaforma::RinominaFile(parametri, parametri + ".via"));
  p->CmdCalStart->Clicca();
  EXPECT_EQ(Dati().RichiestaAutoTaratura, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find(V(57)), std::string::npos);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find("BrimTun.Txt"), std::string::npos);
  ASSERT_TRUE(Piattaforma::RinominaFile(parametri + ".via", parametri));
  banco->messaggi.Svuota();

  // A file cut short, and an empty one: refused, naming the keys they lack.
  std::string intero;
  ASSERT_TRUE(Piattaforma::LeggiFile(parametri, intero));
  const size_t taglio = intero.find("Rpm ritorno minimo=");
  ASSERT_NE(taglio, std::string::npos);
  for (const std::string& testo : {intero.substr(0, taglio), std::string()}) {
    banco->t.Scrivi("gsk/lng/BrimTun.Txt", testo);
    p->CmdCalStart->Clicca();
    EXPECT_EQ(Dati().RichiestaAutoTaratura, 0);
    ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
    const std::string& rifiuto = banco->messaggi.Mostrati()[0].Testo;
    EXPECT_NE(rifiuto.find("\"Rpm ritorno minimo\", \"Attesa ritorno minimo ms\""), std::string::npos) << rifiuto;
    EXPECT_EQ(rifiuto.find("\"Attesa minimo ms\"") != std::string::npos, testo.empty()) << rifiuto;
    banco->messaggi.Svuota();
  }
  banco->t.Scrivi("gsk/lng/BrimTun.Txt", intero);

  p->Motore().Stato.TastoEscTaratura = -1;
  p->Motore().Stato.FaseTaratura = 4;
  p->CmdCalStart->Clicca();
  EXPECT_EQ(Dati().RichiestaAutoTaratura, 1);
  EXPECT_EQ(p->Motore().Stato.TastoEscTaratura, 0);
  EXPECT_EQ(p->Motore().Stato.FaseTaratura, 0);
  EXPECT_EQ(p->Motore().Stato.Parametri.RpmMinimi, 200);
  EXPECT_EQ(p->Motore().Stato.Parametri.TempTaratura, 50);
  EXPECT_FALSE(p->CmdCalStart->Enabled());
  EXPECT_TRUE(p->CmdCalCancel->Enabled());
  EXPECT_FALSE(p->SLD_Ugelli->isHidden());
  EXPECT_EQ(p->SLD_Ugelli->SL_STRVal(), "---");
  for (IdForm id : {IdForm::MenuParametri, IdForm::FRM_GSKMenuTop2, IdForm::FrmCommutatore}) {
    if (QWidget* w = banco->finestra->Finestra(id)) {
      EXPECT_FALSE(w->isEnabled());
    }
  }
  EXPECT_EQ(K().SlotComandoPendente, 0) << "on petrol: no block-15 request";
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());

  // A run under way: leaving with Esc and coming back does not let a start through.
  p->Motore().Stato.FaseTaratura = 3;
  banco->c->Sessione.StatoSessioneAttuale = SESSIONE_AUTOTARATURA;
  Dati().RichiestaAutoTaratura = 0;
  banco->finestra->SelezioneScheda(SCHEDA_MENU);
  Apri();
  p->CmdCalStart_Click();
  EXPECT_EQ(Dati().RichiestaAutoTaratura, 0);
  EXPECT_EQ(p->Motore().Stato.FaseTaratura, 3);
}

// A parameter file refused at the start is told whole in the program's language, from
// each brand's dictionary, the file's path as the system writes it.
TEST(AutoTaraturaRifiuto, TestoInteroNellaLinguaConIlPercorsoDelSistema) {
  const struct {
    const DatiMarchio& Marchio;
    int16_t Lingua;
    const char* Inizio;  // the start's refusal, then the reason
    const char* Motivo;
  } casi[] = {
      {Marchi::Brimora(), 0, "La taratura automatica non pu\xF2 partire: ", "Nel file dei parametri di taratura "},
      {Marchi::Brimora(), 1, "The automatic calibration cannot start: ", "The calibration parameter file "},
      {Marchi::Tessaro(), 0, "La taratura automatica non pu\xF2 partire: ", "Nel file dei parametri di taratura "},
      {Marchi::Tessaro(), 1, "The automatic calibration cannot start: ", "The calibration parameter file "},
  };
  for (const auto& c : casi) {
    const std::string file = c.Marchio.Nomi.FileParametriTaratura;
    SCOPED_TRACE(file + " language " + std::to_string(c.Lingua));
    FabbricaPagine fabbrica;
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    o.Marchio = &c.Marchio;
    o.PrimaDellaFinestra = [&](BancoFinestra& b) {
      b.c->Percorsi = ModMain::CostruisciPercorsi(b.c->CartellaRadice, b.marchio.Nomi);
      b.t.Scrivi("gsk/lng/" + file, "Attesa minimo ms=1000=1000\r\n");  // cut short
      ModBlck::LeggiTipo_Inj_SensLevel_Lambda(b.c->Tabelle.RigheFileTabelle, b.c->Tabelle, b.c->CartellaRadice, "");
    };
    BancoFinestra b(o);
    ServiziPagineProgramma servizi(*b.finestra, fabbrica);
    b.c->Pagine.ImpostaServizi(&servizi);
    auto* p = dynamic_cast<FrmAutoTuning*>(b.Form(IdForm::FrmAutoTuning));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(b.c->Lingue.Dizionario.IdLingua(c.Lingua));
    b.c->Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
    // Four cylinders fired in their natural order.
    ASSERT_TRUE(b.c->Modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 1, 4));
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(b.c->Modello.ImpostaValore(BLOCCO_SERVIZIO, 6 + k, k));
    b.finestra->SelezioneScheda(SCHEDA_AUTOTARATURA);
    b.messaggi.Svuota();
    p->CmdCalStart->Clicca();
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
    const std::string& testo = b.messaggi.Mostrati()[0].Testo;
    const std::string percorso = Piattaforma::PercorsoNativo(b.c->CartellaRadice + "\\lng\\" + file);
    EXPECT_EQ(testo.rfind(std::string(c.Inizio) + c.Motivo + percorso + " ", 0), 0u) << testo;
    EXPECT_EQ(testo.find('\\'), std::string::npos) << testo;
    EXPECT_NE(testo.find("\"Num Campioni minimo\""), std::string::npos) << testo;
    // Nothing of the other language in it.
    EXPECT_EQ(testo.find(c.Lingua == 0 ? "calibration" : "taratura"), std::string::npos) << testo;
    b.c->Pagine.ImpostaServizi(nullptr);
  }
}

// Gas requested while the ECU still runs on petrol: Start first posts the fuel
// switch's block-15 request.
TEST_F(PaginaAutoTaratura, AvvioConGasRichiestoPostaIlBlocco15) {
  Apri();
  B(BLOCCO_STATO, 0, 3);
  B(BLOCCO_STATO, 1, 0);
  p->CmdCalStart->Clicca();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(K().ListaScritturaBlocco15, (ListaScrittura{RecScrittura{16, 5, 16}}));
  EXPECT_EQ(Dati().RichiestaAutoTaratura, 1);
}

// The answer buttons only set the run's flags; Esc opens the home menu and leaves a
// run alone.
TEST_F(PaginaAutoTaratura, TastiRisposteEMetodiEdEsc) {
  Apri();
  StatoTaratura& s = p->Motore().Stato;
  p->ApriSceltaIniettore();
  p->CmdCalOk->Clicca();
  EXPECT_EQ(s.TastoOkTaratura, -1);
  p->ApriSceltaMetodo(true);
  EXPECT_FALSE(p->CmdCalOk->Enabled());
  EXPECT_TRUE(p->CmbTipoInj->isHidden());
  struct {
    PulsanteGsk* tasto;
    int32_t metodo;
  } metodi[] = {{p->cmd_retta, METODO_RETTA}, {p->cmd_mappa, METODO_MAPPA}, {p->cmd_Easy, METODO_EASY}};
  for (auto& m : metodi) {
    EXPECT_TRUE(m.tasto->Visible());
    s.MetodoTaratura = METODO_NON_SCELTO;
    m.tasto->Clicca();
    EXPECT_EQ(s.MetodoTaratura, m.metodo);
  }
  p->ApriSceltaMetodo(false);
  EXPECT_FALSE(p->cmd_Easy->Visible());
  p->ChiudiScelte();
  for (PulsanteGsk* b : {p->cmd_retta, p->cmd_mappa, p->cmd_Easy}) EXPECT_FALSE(b->Visible());
  EXPECT_FALSE(p->CmbTipoInj->isHidden());

  p->CmdCalCancel->Enabled(true);
  p->CmdCalCancel->Clicca();
  EXPECT_EQ(s.TastoEscTaratura, -1);

  s.TastoEscTaratura = 0;
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(p, &esc);
  QApplication::processEvents();
  EXPECT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_MENU);
  EXPECT_EQ(s.TastoEscTaratura, 0);
}

// The dials from block 1, the sampling bars and their texts, the lamp, the resize.
// The status frame's buttons stand inside it, apart from one another, and the three
// method buttons inside the frame that lights up around them, at the design size and
// scaled.
TEST_F(PaginaAutoTaratura, PulsantiDentroLeLoroCornici) {
  Apri();
  p->ApriSceltaMetodo(true);
  for (const QSize dimensione :
       {QSize(Twips::InPixel(FrmAutoTuning::LARGHEZZA_PROGETTO), Twips::InPixel(FrmAutoTuning::ALTEZZA_PROGETTO)),
        QSize(1100, 640)}) {
    SCOPED_TRACE(dimensione.width());
    p->resize(dimensione);
    p->Form_Resize();
    const QRect cornice = p->FrmCalStatus->rect().adjusted(1, 1, -1, -1);  // inside its border
    const std::vector<PulsanteGsk*> stato{p->CmdCalOk, p->CmdCalStart, p->CmdCalCancel};
    for (size_t i = 0; i < stato.size(); ++i) {
      EXPECT_TRUE(cornice.contains(stato[i]->geometry())) << stato[i]->objectName().toStdString();
      for (size_t j = i + 1; j < stato.size(); ++j)
        EXPECT_FALSE(stato[i]->geometry().intersects(stato[j]->geometry()))
            << stato[i]->objectName().toStdString() << " / " << stato[j]->objectName().toStdString();
    }
    for (PulsanteGsk* m : {p->cmd_retta, p->cmd_mappa, p->cmd_Easy}) {
      EXPECT_FALSE(m->isHidden());
      EXPECT_TRUE(p->Shape1->geometry().contains(m->geometry())) << m->objectName().toStdString();
    }
  }
}

TEST_F(PaginaAutoTaratura, QuadrantiBarreELayout) {
  Apri();
  B(BLOCCO_TEMPO_REALE, 32, 2540);
  B(BLOCCO_TEMPO_REALE, 33, 1234);
  B(BLOCCO_TEMPO_REALE, 42, 71);
  p->VisualizzaDatiTune();
  EXPECT_NEAR(p->TK_RPM->TK_ValOre(), 25.4, 1e-5);
  EXPECT_EQ(p->TK_RPM->TK_ValCha(), "2540");
  EXPECT_DOUBLE_EQ(p->TK_Press->TK_ValOre(), 12);
  EXPECT_EQ(p->TK_Press->TK_ValCha(), "1.23");
  EXPECT_EQ(p->TK_TRID->TK_ValCha(), "71");

  p->VisualizzaTempiCampionamentoBenzina(4250, true);
  p->VisualizzaTempiCampionamentoGas(5100, true);
  EXPECT_EQ(p->ShpTaraTbenz->Valore(), 42);
  EXPECT_EQ(p->ShpTaraTgas->Valore(), 51);
  p->VisualizzaTempiCampionamentoBenzina(12500, false);
  p->VisualizzaTempiCampionamentoGas(12500, false);
  EXPECT_EQ(p->ShpTaraTbenz->Valore(), 100) << "held to the bar's top";
  EXPECT_EQ(T(p->LblTaraTbenz->text()), V(42) + " 12.500");
  EXPECT_EQ(p->ColoreBarraBenzina, 0xC0u);
  EXPECT_EQ(p->ShpTaraTgas->Valore(), 51) << "out of range: the gas bar keeps its value";
  EXPECT_EQ(T(p->LblTaraTGas->text()), V(43) + " 12.500");

  p->LampeggioInTaratura(false);
  EXPECT_FALSE(p->ShpLampa->isHidden());
  p->LampeggioInTaratura(true);
  EXPECT_TRUE(p->ShpLampa->isHidden());

  p->resize(Twips::InPixel(FrmAutoTuning::LARGHEZZA_PROGETTO), Twips::InPixel(FrmAutoTuning::ALTEZZA_PROGETTO));
  p->Form_Resize();
  const int prima = p->LblCalMsg->font().pointSize();
  p->resize(Twips::InPixel(FrmAutoTuning::LARGHEZZA_PROGETTO * 11 / 10),
            Twips::InPixel(FrmAutoTuning::ALTEZZA_PROGETTO * 11 / 10));
  p->Form_Resize();
  EXPECT_GT(p->LblCalMsg->font().pointSize(), prima);
  EXPECT_GT(p->TK_RPM->width(), Twips::InPixel(4095));
}
