// The pages' keys as the installer gives them in the program's window (its own page
// factory and services, no hook bound by the test): the hidden commands' gesture
// reaches the misc, configuration and switching pages whatever has the focus, a
// bar's button included right after the page change it made; Ctrl+Shift+Alt with
// another key hides the commands; Esc on an open list closes the list only, on a page
// and in a floating window alike; Esc that closes a box or dialog over a page or
// its menu bar closes only that.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModelloEcu.h"
#include "main/pages/settings/FRM_GSKLoadSave.h"
#include "main/pages/settings/misc/FrmMisc.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKMenuTop.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/GestoTastiera.h"

namespace {

class TastiPagine : public ::testing::Test {
 protected:
  void SetUp() override {
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    b = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    b->c->Pagine.ImpostaServizi(servizi.get());
    F().resize(1280, 900);
    F().show();
    F().activateWindow();
    QApplication::processEvents();
  }
  void TearDown() override {
    b->c->Pagine.ImpostaServizi(nullptr);
    servizi.reset();
    b.reset();
  }
  MDIFrm& F() { return *b->finestra; }

  static void Premi(QWidget* w, int tasto) {
    GestoTastiera::Invia(w, QEvent::KeyPress, tasto, Qt::NoModifier);
    GestoTastiera::Invia(w, QEvent::KeyRelease, tasto, Qt::NoModifier);
  }
  // Esc on the list opened: the press goes to the open list, which closes, the release
  // to the control under it.
  static void EscSullElencoAperto(QComboBox* elenco) {
    elenco->setFocus(Qt::MouseFocusReason);
    elenco->showPopup();
    QApplication::processEvents();
    QWidget* tendina = QApplication::activePopupWidget();
    ASSERT_NE(tendina, nullptr);
    GestoTastiera::Invia(elenco->view(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_FALSE(tendina->isVisible());
    GestoTastiera::Invia(elenco, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::processEvents();
  }

  FabbricaPagine fabbrica;
  BancoFinestra::Opzioni o;
  std::unique_ptr<BancoFinestra> b;
  std::unique_ptr<ServiziPagineProgramma> servizi;
};

}  // namespace

TEST_F(TastiPagine, IlGestoRaggiungeLaPaginaDaQualunqueFuoco) {
  auto* misc = dynamic_cast<FrmMisc*>(F().Form(IdForm::FrmMisc));
  auto* archivio = dynamic_cast<FRM_GSKLoadSave*>(F().Form(IdForm::FRM_GSKLoadSave));
  auto* commutazione = dynamic_cast<FRM_GSKCommutazione*>(F().Form(IdForm::FRM_GSKCommutazione));
  ASSERT_TRUE(misc && archivio && commutazione);
  // The page, the bar button that opens it (after another page of that bar), what the
  // gesture shows, and a control of the page that takes typed keys.
  const struct {
    const char* Nome;
    int32_t Scheda;
    int32_t SchedaPrima;
    PulsanteGsk* Pulsante;
    QWidget* Comandi;
    QWidget* Controllo;
  } casi[] = {
      {"misc", SCHEDA_AVANZATE, SCHEDA_ERRORI, F().BarraPrincipale()->BUT_Menu[4], misc->FrmLotto, misc->LST_PDF},
      {"configurations", SCHEDA_CARICA_SALVA, SCHEDA_ERRORI, F().BarraPrincipale()->BUT_Menu[5], archivio->CmdExport,
       archivio->LstFile},
      {"switching", SCHEDA_COMMUTAZIONE, SCHEDA_SENSORI, F().MenuParametri()->BUT_Menu[0], commutazione->Frame1,
       commutazione->cmbRiscaInj},
  };
  int32_t& visibili = b->c->Globali.ParametriNascostiVisibili;
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Nome);
    visibili = 0;
    F().SelezioneScheda(k.SchedaPrima);
    // The installer's click on the bar: the button keeps the focus.
    k.Pulsante->setFocus(Qt::MouseFocusReason);
    k.Pulsante->Clicca();
    QApplication::processEvents();
    ASSERT_EQ(b->c->Pagine.SchedaCorrente, k.Scheda);
    ASSERT_TRUE(k.Comandi->isHidden());
    GestoTastiera::CtrlShiftAlt(k.Pulsante);
    EXPECT_FALSE(k.Comandi->isHidden());
    EXPECT_EQ(visibili, 1);
    // Another key with the chord hides them; so does the gesture again.
    GestoTastiera::CtrlShiftAlt(k.Pulsante, Qt::Key_A);
    EXPECT_TRUE(k.Comandi->isHidden());
    EXPECT_EQ(visibili, 0);
    // From a control of the page that takes typed keys.
    GestoTastiera::CtrlShiftAlt(k.Controllo);
    EXPECT_FALSE(k.Comandi->isHidden());
    GestoTastiera::CtrlShiftAlt(k.Controllo);
    EXPECT_TRUE(k.Comandi->isHidden());
    GestoTastiera::CtrlShiftAlt(k.Controllo);
    GestoTastiera::CtrlShiftAlt(k.Controllo, Qt::Key_1);
    EXPECT_TRUE(k.Comandi->isHidden());
    // The chord's keys left the page where it was.
    EXPECT_EQ(b->c->Pagine.SchedaCorrente, k.Scheda);
  }
}

TEST_F(TastiPagine, EscSullElencoApertoChiudeSoloLElenco) {
  auto* pagina = dynamic_cast<FRM_GSKCommutazione*>(F().Form(IdForm::FRM_GSKCommutazione));
  ASSERT_NE(pagina, nullptr);
  F().SelezioneScheda(SCHEDA_COMMUTAZIONE);
  QApplication::processEvents();
  QComboBox* elenco = pagina->cmbRiscaInj;
  ASSERT_TRUE(elenco->isVisible());
  elenco->setEnabled(true);  // the list as a newer ECU offers it
  EscSullElencoAperto(elenco);
  EXPECT_EQ(b->c->Pagine.SchedaCorrente, SCHEDA_COMMUTAZIONE);
  // With the list closed Esc leaves the page, as on every page.
  Premi(elenco, Qt::Key_Escape);
  EXPECT_EQ(b->c->Pagine.SchedaCorrente, SCHEDA_MENU);
}

TEST_F(TastiPagine, EscSullElencoApertoDiUnaFinestraFlottanteChiudeSoloLElenco) {
  // Four cylinders: the sequence window shows its first output's list.
  b->c->Modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 1, 4);
  const struct {
    const char* Nome;
    int32_t Scheda;
    IdForm Finestra;
    const char* Elenco;
  } casi[] = {
      {"compensation tables", SCHEDA_COMPENSAZIONI, IdForm::FrmCompensa, "CmbSmagAcc"},
      {"injection sequence", SCHEDA_SEQUENZA, IdForm::FrmSeqInj, "CmbNInj_0"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Nome);
    F().SelezioneScheda(k.Scheda);
    QApplication::processEvents();
    QWidget* finestra = F().Finestra(k.Finestra);
    ASSERT_NE(finestra, nullptr);
    ASSERT_TRUE(finestra->isVisible());
    auto* elenco = finestra->findChild<QComboBox*>(k.Elenco);
    ASSERT_NE(elenco, nullptr);
    ASSERT_TRUE(elenco->isVisible());
    EscSullElencoAperto(elenco);
    EXPECT_EQ(b->c->Pagine.SchedaCorrente, k.Scheda);
    EXPECT_TRUE(finestra->isVisible());
    // With the list closed Esc leaves the window for the home menu (given to the list's
    // frame: the sequence window's lists take typed text, and keep their keys).
    Premi(elenco->parentWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(b->c->Pagine.SchedaCorrente, SCHEDA_MENU);
    EXPECT_FALSE(finestra->isVisible());
  }
}

TEST_F(TastiPagine, EscCheChiudeUnaFinestraSopraLaPaginaNonLasciaLaPagina) {
  auto* pagina = dynamic_cast<FRM_GSKCommutazione*>(F().Form(IdForm::FRM_GSKCommutazione));
  ASSERT_NE(pagina, nullptr);
  F().SelezioneScheda(SCHEDA_COMMUTAZIONE);
  QApplication::processEvents();
  // A question box and a dialog: Esc's press closes it, and its release then reaches
  // the control that has the focus again under it, on the page or on its menu bar.
  const std::function<QDialog*()> finestre[] = {
      [&] { return new QMessageBox(QMessageBox::Question, "?", "?", QMessageBox::Yes | QMessageBox::No, &F()); },
      [&] { return new QDialog(&F()); }};
  for (QWidget* controllo :
       {static_cast<QWidget*>(pagina->cmbRiscaInj), static_cast<QWidget*>(F().MenuParametri()->BUT_Menu[0])}) {
    SCOPED_TRACE(controllo->objectName().toStdString());
    for (const auto& crea : finestre) {
      controllo->setFocus(Qt::MouseFocusReason);
      std::unique_ptr<QDialog> d(crea());
      d->show();
      QApplication::processEvents();
      GestoTastiera::Invia(d.get(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::processEvents();
      ASSERT_FALSE(d->isVisible());
      d.reset();
      GestoTastiera::Invia(controllo, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
      QApplication::processEvents();
      EXPECT_EQ(b->c->Pagine.SchedaCorrente, SCHEDA_COMMUTAZIONE);
    }
  }
  // Esc on the page itself still leaves it.
  Premi(pagina->cmbRiscaInj, Qt::Key_Escape);
  EXPECT_EQ(b->c->Pagine.SchedaCorrente, SCHEDA_MENU);
}
