// The compensation page as the program builds it (its page factory and page services)
// in the main window's bench, without an ECU: what each control posts, the views the
// editors open, the key repeat on the event loop, the value dialog, the working point.
#include "main/pages/compensation/FrmCompensa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/FabbricaPagine.h"
#include "main/link/BloccoEcu.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/map/FrmRetta.h"
#include "main/pages/obd/FrmAbilAutoAdat.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

using namespace Compensazioni;

namespace {

class Compensa : public ::testing::Test {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    Pompa::Imposta(&pompa);
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(*banco->finestra, fabbrica);
    banco->c->Pagine.ImpostaServizi(servizi.get());
    for (int k = 0; k < 15; ++k) {
      B(BLOCCO_COMP_GAS, 2 * k, -20 + 10 * k);
      B(BLOCCO_COMP_GAS, 2 * k + 1, k - 5);
      B(BLOCCO_COMP_PRESSIONE, 2 * k, 250 + 250 * k);
      B(BLOCCO_COMP_PRESSIONE, 2 * k + 1, k);
      B(BLOCCO_COMP_SMAGRIMENTO, 2 * k, 1000 * k);
      B(BLOCCO_COMP_SMAGRIMENTO, 2 * k + 1, 0);
    }
    B(BLOCCO_COMP_GAS, 30, 5);
    B(BLOCCO_COMP_PRESSIONE, 30, 0);
    B(BLOCCO_COMP_SMAGRIMENTO, 30, 1);
    B(BLOCCO_COMP_SMAGRIMENTO, 31, 7);
    banco->finestra->resize(1280, 860);
    banco->finestra->show();
    banco->finestra->activateWindow();
    QApplication::processEvents();
    pagina = dynamic_cast<FrmCompensa*>(banco->Form(IdForm::FrmCompensa));
    ASSERT_NE(pagina, nullptr);
  }
  void TearDown() override {
    banco->c->Pagine.ImpostaServizi(nullptr);
    servizi.reset();
    banco.reset();
    Pompa::Imposta(nullptr);
  }
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  // The page opened from the full map editor's TABLES button.
  void Apri() {
    banco->finestra->SelezioneScheda(SCHEDA_MATRICE);
    emit dynamic_cast<FrmMatrix*>(banco->Form(IdForm::FrmMatrix))->CmdTableComp->Click();
    ASSERT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_COMPENSAZIONI);
  }
  void Tasto(QWidget* w, QEvent::Type tipo, int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(tipo, tasto, m);
    QApplication::sendEvent(w, &e);
  }
  void Libera() { K().SlotComandoPendente = 0; }
  // The word k of a pending frame's data.
  static int32_t Parola(const std::string& t, int k) {
    return static_cast<int16_t>(static_cast<uint8_t>(t[static_cast<size_t>(4 + 2 * k)]) |
                                (static_cast<uint8_t>(t[static_cast<size_t>(5 + 2 * k)]) << 8));
  }
  // Runs fa when the value dialog is on screen (it is shown modeless and polled).
  void QuandoDialogo(std::function<void(FrmEnterValue&)> fa) {
    auto* t = new QTimer(banco->finestra.get());
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, fa] {
      FrmEnterValue* d = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<FrmEnterValue*>(w); v && v->isVisible()) d = v;
      if (!d) return;
      t->stop();
      t->deleteLater();
      fa(*d);
    });
    t->start();
  }

  PompaMessaggiQt pompa;
  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FrmCompensa* pagina = nullptr;
};

}  // namespace

TEST_F(Compensa, GliEditorAprononoLaPaginaNellaLoroVistaEIlPulsanteChiudiTorna) {
  struct Caso {
    IdForm Editor;
    int32_t Scheda;
    const char* Pulsante;
    int32_t Vista;
    int32_t Altezza;
  };
  const Caso casi[] = {
      {IdForm::FrmMatrix, SCHEDA_MATRICE, "CmdTableComp", VISTA_TUTTE, 10230},
      {IdForm::FRM_GSKCarburazione, SCHEDA_CARBURAZIONE, "CmdTableComp", VISTA_TUTTE, 10230},
      {IdForm::FRM_GSKCarburazione, SCHEDA_CARBURAZIONE, "CmdAccelera", VISTA_ACCELERAZIONE, 3030},
      {IdForm::FRM_GSKCarburazione, SCHEDA_CARBURAZIONE, "CmdExtraInj", VISTA_SENSIBILITA, 3030},
      {IdForm::FrmRetta, SCHEDA_RETTA, "CmdTableComp", VISTA_TUTTE, 10230},
      {IdForm::FrmRetta, SCHEDA_RETTA, "CmdAccelera", VISTA_ACCELERAZIONE, 3030},
      {IdForm::FrmRetta, SCHEDA_RETTA, "CmdExtraInj", VISTA_SENSIBILITA, 3030},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.Pulsante) + " of page " + std::to_string(c.Scheda));
    banco->finestra->SelezioneScheda(c.Scheda);
    auto* pulsante = banco->Form(c.Editor)->findChild<PulsanteGsk*>(c.Pulsante);
    ASSERT_NE(pulsante, nullptr);
    emit pulsante->Click();
    ASSERT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_COMPENSAZIONI);
    EXPECT_EQ(pagina->Visualizza, c.Vista);
    EXPECT_EQ(pagina->Parito, c.Scheda);
    EXPECT_EQ(servizi->SchedaOrigineCompensazioni(), c.Scheda);
    EXPECT_TRUE(pagina->isVisible());
    EXPECT_EQ(pagina->AltezzaPagina, c.Altezza);
    // The map editors under the page are disabled while the page is open.
    if (c.Editor != IdForm::FrmRetta) {
      EXPECT_FALSE(banco->finestra->Finestra(c.Editor)->isEnabled());
    }
    const bool tutte = c.Vista == VISTA_TUTTE;
    EXPECT_EQ(pagina->FrmGrdTemp->isVisible(), tutte);
    EXPECT_EQ(pagina->FrmGrdSmag->isVisible(), c.Vista != VISTA_SENSIBILITA);
    EXPECT_EQ(pagina->PctSlider->isVisible(), c.Vista == VISTA_ACCELERAZIONE);
    EXPECT_EQ(pagina->SldBadBit->isVisible(), c.Vista != VISTA_ACCELERAZIONE);
    EXPECT_EQ(pagina->CmdRipristinaTutto->isVisible(), tutte);
    EXPECT_EQ(pagina->FrmGrdPres->isVisible(), tutte);  // no MultiAir bit set
    if (c.Vista != VISTA_TUTTE) {
      QWidget* cornice = c.Vista == VISTA_ACCELERAZIONE ? pagina->FrmGrdSmag : pagina->FrmSenseDeffo;
      EXPECT_EQ(Twips::GeometriaTwips(*cornice).y(), 420);
    }
    if (c.Scheda == SCHEDA_RETTA && c.Vista == VISTA_ACCELERAZIONE) banco->Fotografa("compensazioni_vista_2");
    // The close box goes back to the editor, which is enabled again.
    pagina->PulsanteChiudi->click();
    EXPECT_EQ(banco->c->Pagine.SchedaCorrente, c.Scheda);
    EXPECT_FALSE(pagina->isVisible());
    EXPECT_TRUE(banco->finestra->Finestra(c.Editor)->isEnabled());
  }
  // Esc leads to the home menu, and the next opening loads the page again.
  Apri();
  banco->Fotografa("compensazioni_vista_0");
  pagina->GrdTemp->setFocus();
  Tasto(pagina->GrdTemp, QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_MENU);
  EXPECT_FALSE(pagina->isVisible());
  Apri();
  EXPECT_EQ(pagina->GrdTemp->Testo(0, 1), "-20");
  EXPECT_EQ(K().SlotComandoPendente, 0);  // opening and closing post nothing
}

TEST_F(Compensa, RiempimentoEtichetteEModifichePerTabella) {
  Apri();
  EXPECT_EQ(pagina->GrdTemp->Testo(0, 1), "-20");
  EXPECT_EQ(pagina->GrdPres->Testo(0, 1), "0,25");
  EXPECT_EQ(pagina->GrdSmag->Testo(0, 2), "1");
  EXPECT_TRUE(pagina->ChkGrdTemp->isChecked());  // a flag of 5 is enabled
  EXPECT_FALSE(pagina->ChkGrdPres->isChecked());
  EXPECT_EQ(pagina->CmbSmagAcc->currentText(), "7");
  EXPECT_EQ(pagina->HSC_Permanenza->value(), 7);
  EXPECT_EQ(pagina->TXT_Permanenza->text(), "7");
  pagina->AggiornaRealTime();
  EXPECT_EQ(pagina->ChkGrdTemp->text(), "Abilitata");
  EXPECT_EQ(pagina->ChkGrdPres->text(), "Disabilitata");
  EXPECT_TRUE(pagina->ChkGrdPres->styleSheet().contains("rgb(255,0,0)"));  // red, white text
  EXPECT_TRUE(pagina->ChkGrdTemp->styleSheet().contains("rgb(0,255,0)"));
  EXPECT_EQ(pagina->GrdPres->item(0, 0)->text(), "bar");
  EXPECT_EQ(pagina->LblSens->text(), QString::fromUtf8("Sensibilità adattività"));
  EXPECT_EQ(pagina->lblRpmSoh->text(), "Giri (rpm)");
  // The MultiAir box writes nothing without the new firmware: it is disabled.
  EXPECT_TRUE(pagina->ChkGrdMultiAir->isEnabled());
  banco->c->Globali.FwNuovoHw3 = false;
  pagina->AggiornaTabelledaVettori();
  EXPECT_FALSE(pagina->ChkGrdMultiAir->isEnabled());

  // An enable box posts its table; the block table stays as it is.
  pagina->ChkGrdPres->click();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_PRESSIONE);
  EXPECT_EQ(Parola(K().TramaScritturaBlocco9, 30), 1);
  EXPECT_EQ(banco->c->Modello.Valore(BLOCCO_COMP_PRESSIONE, 30), 0);

  // Refused while another command waits: kept and posted by the first refresh with the slot free.
  pagina->ChkGrdTemp->click();
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_PRESSIONE);
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_PRESSIONE);
  Libera();
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_TEMP_GAS);
  EXPECT_EQ(static_cast<uint8_t>(K().TramaScritturaBlocco8[4 + 30]), 0);
  Libera();
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, 0);  // once only

  // The blocks were read again with other tables (a reconnect): the click refills the
  // page and writes nothing.
  B(BLOCCO_COMP_GAS, 30, 1);
  B(BLOCCO_COMP_GAS, 0, -30);
  pagina->ChkGrdTemp->click();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_TRUE(pagina->ChkGrdTemp->isChecked());
  EXPECT_EQ(pagina->GrdTemp->Testo(0, 1), "-30");

  // The spreading buttons.
  pagina->GrdSmag->ImpostaTesto(1, 15, "10");
  pagina->CmdAutoMinMaxSmagPerc->click();
  EXPECT_EQ(pagina->GrdSmag->Testo(1, 6), "3");
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_SMAGRIMENTO);
  Libera();
  pagina->GrdSmag->ImpostaTesto(0, 15, "8");
  pagina->GrdSmag->ImpostaTesto(0, 1, "1");
  pagina->CmdAutoMinMaxSmagTInj->click();
  EXPECT_EQ(pagina->GrdSmag->Testo(0, 2), "1,5");
  EXPECT_EQ(Parola(K().TramaScritturaBlocco13, 2), 1500);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
}

TEST_F(Compensa, TastoTenutoRipeteSulCicloDegliEventiEScriveAlRilascio) {
  Apri();
  GrigliaFlex* g = pagina->GrdTemp;
  g->setFocus();
  g->setCurrentCell(1, 2);                      // -4
  EXPECT_EQ(g->ColoreSfondo(1, 2), 0x00FFFFu);  // the current cell is highlighted
  int32_t slotAlRilascio = -1;
  QTimer::singleShot(500, g, [&] {
    slotAlRilascio = K().SlotComandoPendente;
    Tasto(g, QEvent::KeyRelease, Qt::Key_Plus);
  });
  QElapsedTimer tempo;
  tempo.start();
  Tasto(g, QEvent::KeyPress, Qt::Key_Plus);
  // The keyboard's own repeat while held does not start another step.
  const int64_t ms = tempo.elapsed();
  const int passi = std::stoi(g->Testo(1, 2)) + 4;
  EXPECT_GE(ms, 500);
  EXPECT_GE(passi, 1);
  EXPECT_LE(passi, 1 + ms / 160) << ms << " ms";
  EXPECT_EQ(slotAlRilascio, 0);  // nothing posted while the key is held
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_TEMP_GAS);
  EXPECT_FALSE(pagina->RegolazioneInCorso);

  // A key-up that lands elsewhere: the grid losing the keyboard ends the step all the same.
  Libera();
  g->setCurrentCell(1, 3);
  QTimer::singleShot(50, g, [&] { pagina->ChkGrdTemp->setFocus(); });
  QTimer::singleShot(3000, g, [&] { pagina->RegolazioneInCorso = false; });  // never a hung test
  Tasto(g, QEvent::KeyPress, Qt::Key_Minus, Qt::ShiftModifier);
  EXPECT_EQ(g->Testo(1, 3), "-13");  // one coarse step of 10
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  EXPECT_EQ(static_cast<int8_t>(K().TramaScritturaBlocco8[4 + 5]), -13);

  // Another key posts nothing.
  Libera();
  g->setFocus();
  Tasto(g, QEvent::KeyPress, Qt::Key_A);
  Tasto(g, QEvent::KeyRelease, Qt::Key_A);
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

TEST_F(Compensa, InvioApreIlDialogoDelValore) {
  Apri();
  GrigliaFlex* g = pagina->GrdPres;
  g->setFocus();
  g->setCurrentCell(1, 8);  // pressure correction 7
  QuandoDialogo([](FrmEnterValue& d) {
    d.OptTipoOper[1]->setChecked(true);
    d.TxtValue->setText("10");
    d.Accetta();
  });
  Tasto(g, QEvent::KeyPress, Qt::Key_Return);
  Tasto(g, QEvent::KeyRelease, Qt::Key_Return);
  // +10 %: the block gets 8, and the cell shows the 8 that is written.
  EXPECT_EQ(g->Testo(1, 8), "8");
  EXPECT_EQ(Parola(K().TramaScritturaBlocco9, 15), 8);
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_PRESSIONE);
  EXPECT_TRUE(banco->finestra->isEnabled());
  // Esc in the dialog: nothing changes, nothing is posted.
  Libera();
  QuandoDialogo([](FrmEnterValue& d) { d.Annulla(); });
  Tasto(g, QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(g->Testo(1, 8), "8");
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

TEST_F(Compensa, PuntoDiLavoroBarraESensibilita) {
  Apri();
  const int intestazione = pagina->LarghezzaColonnaIntestazione;
  const int dati = pagina->LarghezzaColonnaDati;
  EXPECT_EQ(intestazione, 857);
  EXPECT_EQ(dati, 643);
  auto colonna = [&](QLabel* m, GrigliaFlex* g) {
    return (Twips::GeometriaTwips(*m).x() - Twips::GeometriaTwips(*g).x() - intestazione + dati / 2) / dati;
  };
  struct Caso {
    int32_t Smag, Crid, Cgas, Cpre;
    int ColSmag, ColRid, ColGas, ColPre, Barra;
  };
  // 0x35 gives the lean-out index 5; -3 the first point; beyond the table the last point.
  const Caso casi[] = {{0x35, -3, 2, 20, 5, 0, 2, 14, 525 * 6 - 15},
                       {0x0F, 16, 0, 14, 14, 14, 0, 14, 525 * 15 - 15},
                       {0x00, 1, 1, 1, 0, 1, 1, 1, 510}};
  B(BLOCCO_TEMPO_REALE, 37, 1);
  for (const Caso& c : casi) {
    B(BLOCCO_TEMPO_REALE, 44, c.Smag);
    B(BLOCCO_TEMPO_REALE, 45, c.Crid);
    B(BLOCCO_TEMPO_REALE, 46, c.Cgas);
    B(BLOCCO_TEMPO_REALE, 47, c.Cpre);
    pagina->VisualizzaPuntoTabella();
    EXPECT_EQ(colonna(pagina->PctGrdSmag, pagina->GrdSmag), c.ColSmag);
    EXPECT_EQ(colonna(pagina->PctGrdTempRid, pagina->GrdTempRid), c.ColRid);
    EXPECT_EQ(colonna(pagina->PctGrdTemp, pagina->GrdTemp), c.ColGas);
    EXPECT_EQ(colonna(pagina->PctGrdPres, pagina->GrdPres), c.ColPre);
    EXPECT_EQ(pagina->PctGrdMultiAir->x(), pagina->PctGrdPres->x());
    // The bar stays inside its frame.
    EXPECT_NEAR(Twips::GeometriaTwips(*pagina->SHP_Interno).width(), c.Barra, 15);
    EXPECT_LE(Twips::GeometriaTwips(*pagina->SHP_Interno).right(),
              Twips::GeometriaTwips(*pagina->SHP_Contorno).width());
    EXPECT_FALSE(pagina->SHP_Interno->isHidden());
  }
  EXPECT_EQ(pagina->SHP_Interno->property("Colore").toUInt(), 0x60u);  // dark red at index 0, no gas
  B(BLOCCO_TEMPO_REALE, 37, 0);
  pagina->VisualizzaPuntoTabella();
  EXPECT_TRUE(pagina->SHP_Interno->isHidden());

  // One refresh, timed.
  B(BLOCCO_TEMPO_REALE, 37, 1);
  QElapsedTimer t;
  t.start();
  constexpr int N = 200;
  for (int i = 0; i < N; ++i) {
    B(BLOCCO_TEMPO_REALE, 44, i % 16);
    pagina->VisualizzaPuntoTabella();
  }
  const double ms = t.nsecsElapsed() / 1e6 / N;
  std::printf("VisualizzaPuntoTabella: %.3f ms per refresh\n", ms);
  EXPECT_LT(ms, 5.0);

  // The slider: its text follows the value; the write leaves once, after the release.
  pagina->SldBadBit->setValue(15);
  EXPECT_EQ(pagina->LblBadBit_Val->text(), "1,5");
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  QMouseEvent rilascio(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
  QApplication::sendEvent(pagina->SldBadBit, &rilascio);
  K().SlotComandoPendente = 99;
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, 99);  // waits for a free slot
  Libera();
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(K().ListaScritturaBlocco3, (ListaScrittura{RecScrittura{15, 48, 0}}));
  Libera();
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  B(BLOCCO_CONFIGURAZIONE, 48, 40);
  pagina->AggiornaTabelledaVettori();
  EXPECT_EQ(pagina->SldBadBit->value(), 25);
  EXPECT_EQ(pagina->LblBadBit_Val->text(), "2,5");
}

TEST_F(Compensa, BarreDelMonitorESoglie) {
  banco->c->Globali.FamigliaEcu = FAMIGLIA_HW5;
  B(BLOCCO_CONFIGURAZIONE, 50, 0x10);
  B(BLOCCO_SERVIZIO, 86, 1600);
  B(BLOCCO_SERVIZIO, 87, 400);
  B(BLOCCO_COMP_SMAGRIMENTO, 29, 45);
  Apri();
  // The MultiAir table in the pressure table's place, with its thresholds.
  EXPECT_TRUE(pagina->FrmGrdMultiAir->isVisible());
  EXPECT_FALSE(pagina->FrmGrdPres->isVisible());
  EXPECT_TRUE(pagina->CmbRpmSoh->isVisible());
  EXPECT_EQ(pagina->LblGrdMultiAir->text(), "Compensazione MultiAir (soglie)");
  EXPECT_EQ(pagina->CmbRpmSoh->currentText(), "2000");  // the first at least 1600
  EXPECT_EQ(pagina->cmbVacSoh->currentText(), "0,4");
  // 45 in the last correction: the bar stops at 30, the grid keeps 45.
  EXPECT_EQ(pagina->HSC_Correzione->value(), 30);
  EXPECT_EQ(pagina->GrdSmag->Testo(1, 15), "45");
  EXPECT_EQ(pagina->TXT_Correzione->text(), "+ 30 %");

  // The table file's lists: a key given twice keeps its last list; a key on the last
  // line is reported and the other keys are still read.
  {
    const int vuoto = pagina->cmbVacSoh->count();
    pagina->RiempiComboSwitch({"[Rpm Compensazione]", "1|2", "[rpm compensazione]", "9", "[Rpm Compensazione]", "3|4|5",
                               "[Vacuum Compensazione]"});
    EXPECT_EQ(pagina->CmbRpmSoh->count(), 3);
    EXPECT_EQ(pagina->CmbRpmSoh->itemText(0), "3");
    EXPECT_EQ(pagina->cmbVacSoh->count(), vuoto);
    ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, "Error:  RiempiComboSwitch_Err");
    pagina->RiempiCmbSwtch();
  }
  // Entries their element cannot hold write nothing (the MultiAir thresholds are words).
  pagina->RiempiComboSwitch({"[Rpm Compensazione]", "1500|99999999999", "[Vacuum Compensazione]", "300|70000"});
  for (QComboBox* c : {pagina->CmbRpmSoh, pagina->cmbVacSoh}) {
    c->setCurrentIndex(1);
    emit c->activated(1);
    EXPECT_EQ(K().SlotComandoPendente, 0) << c->objectName().toStdString();
  }
  pagina->RiempiCmbSwtch();
  pagina->CmbRpmSoh->setCurrentIndex(1);
  emit pagina->CmbRpmSoh->activated(1);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(K().ListaScritturaBlocco15, (ListaScrittura{RecScrittura{1488, 86, 0}}));
  emit pagina->cmbVacSoh->activated(2);  // refused: a command waits
  EXPECT_EQ(K().ListaScritturaBlocco15, (ListaScrittura{RecScrittura{1488, 86, 0}}));
  Libera();
  pagina->cmbVacSoh->setCurrentIndex(2);
  emit pagina->cmbVacSoh->activated(2);
  EXPECT_EQ(K().ListaScritturaBlocco15, (ListaScrittura{RecScrittura{496, 87, 0}}));
  Libera();

  // The correction bar writes the last point and spreads the corrections.
  pagina->HSC_Correzione->setValue(-10);
  EXPECT_EQ(pagina->GrdSmag->Testo(1, 15), "-10");
  EXPECT_EQ(pagina->GrdSmag->Testo(1, 8), "-5");
  EXPECT_EQ(pagina->TXT_Correzione->text(), "-10 %");
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_SMAGRIMENTO);
  EXPECT_EQ(Parola(K().TramaScritturaBlocco13, 29), -10);
  Libera();
  // The return-speed bar chooses the threshold.
  pagina->HSC_Permanenza->setValue(12);
  EXPECT_EQ(pagina->CmbSmagAcc->currentText(), "12");
  EXPECT_EQ(pagina->TXT_Permanenza->text(), "12");
  EXPECT_EQ(Parola(K().TramaScritturaBlocco13, 31), 12);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
}

TEST_F(Compensa, UnaModificaRifiutataPerLAdattivitaRimetteTutto) {
  Apri();
  // The automatic adaptivity runs: every change asks first, and the installer says no.
  B(BLOCCO_STATO, 2, 0x04);
  banco->c->Tabelle.ChiediSospensioneAdattivita = true;  // the table file's "[FinestraDisabilitaProcessoAdattativo]" 1
  auto* t = new QTimer(banco->finestra.get());
  t->setInterval(20);
  int domande = 0;
  QObject::connect(t, &QTimer::timeout, [&] {
    auto* d = banco->finestra->findChild<FrmAbilAutoAdat*>();
    if (!d || !d->isVisible()) return;
    ++domande;
    d->CmdNo_Click();
  });
  t->start();
  pagina->HSC_Permanenza->setValue(12);
  EXPECT_GE(domande, 1);
  // The combo, the return-speed bar and its text show the stored threshold again.
  EXPECT_EQ(pagina->CmbSmagAcc->currentText(), "7");
  EXPECT_EQ(pagina->HSC_Permanenza->value(), 7);
  EXPECT_EQ(pagina->TXT_Permanenza->text(), "7");
  // The refusal holds until the next page change; opened again, the enable box asks
  // again and is put back, and nothing of the page is posted.
  pagina->PulsanteChiudi->click();
  Apri();
  const int primaDomande = domande;
  pagina->ChkGrdTemp->click();
  EXPECT_GT(domande, primaDomande);
  EXPECT_TRUE(pagina->ChkGrdTemp->isChecked());
  EXPECT_NE(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  t->stop();
}
