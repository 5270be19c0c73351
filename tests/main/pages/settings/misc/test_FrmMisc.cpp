// The misc settings page as the program builds it (its page factory and services, the
// shipped dictionary), without an ECU: the production-data editor and what it posts,
// the ECU data text, the port options and the port file, the other buttons.
#include "main/pages/settings/misc/FrmMisc.h"

#include "main/pages/settings/misc/FrmExpert.h"
#include "main/pages/replay/FrmReplay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QRadioButton>

#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TraduzioniQt.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModBlck.h"
#include "main/pages/settings/FRM_GSKLoadSave.h"
#include "main/pages/settings/FRM_GSKSensori.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKDashBoard.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/GestoTastiera.h"
#include "tests/support/TestiDialoghiQt.h"

namespace {

void Premi(QWidget* w) {
  const QPointF c = QRectF(w->rect()).center();
  QMouseEvent giu(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &giu);
  QMouseEvent su(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &su);
}

void Tasto(QWidget* w, int tasto, Qt::KeyboardModifiers mod = Qt::NoModifier) {
  QKeyEvent giu(QEvent::KeyPress, tasto, mod);
  QApplication::sendEvent(w, &giu);
  QKeyEvent su(QEvent::KeyRelease, tasto, mod);
  QApplication::sendEvent(w, &su);
}

const Qt::KeyboardModifiers GESTO = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

class PaginaMisc : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FrmMisc*>(F().Form(IdForm::FrmMisc));
    ASSERT_NE(pagina, nullptr);
    F().resize(1280, 900);
    F().show();
    RecBloccoEcu& b5 = C().Modello.TabellaBlocchi[BLOCCO_COLLAUDO];
    ASSERT_GE(b5.NumeroVariabili(), 8);
    b5.Valori[0] = 512;
    b5.Valori[2] = 18;
    b5.Valori[7] = 37;
    b5.UltimaRisposta = ModBlck::CodificaBloccoComeRisposta(b5, 0x30);
    C().Percorsi.PercorsoPortCom = banco->t.File("PortCom.ini");
    F().SelezioneScheda(SCHEDA_AVANZATE);
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    banco.reset();
  }
  MDIFrm& F() { return *banco->finestra; }
  ContestoPrincipale& C() { return *banco->c; }
  ComandiPendenti& K() { return F().Sessione().Comandi; }
  uint32_t Sfondo(int k) { return pagina->Text1[k]->property("Sfondo").toUInt(); }
  // Types the text into box k and confirms it with Enter.
  void Conferma(int k, const char* testo) {
    QFocusEvent dentro(QEvent::FocusIn);
    QApplication::sendEvent(pagina->Text1[k], &dentro);
    pagina->Text1[k]->setText(testo);
    Tasto(pagina->Text1[k], Qt::Key_Return);
  }
  std::string FilePorta() {
    std::string s;
    Piattaforma::LeggiFile(C().Percorsi.PercorsoPortCom, s);
    return s;
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FrmMisc* pagina = nullptr;
};

}  // namespace

// The gesture as the X server sends it (the modifiers' releases included): the editor
// shows and stays, the next gesture hides it, and so does another key with the chord;
// a box with the focus changes nothing.
TEST_F(PaginaMisc, GestoMostraENascondeIDatiDiProduzione) {
  EXPECT_FALSE(pagina->FrmLotto->isVisibleTo(pagina));
  GestoTastiera::CtrlShiftAlt(pagina);
  EXPECT_TRUE(pagina->FrmLotto->isVisibleTo(pagina));
  EXPECT_EQ(C().Globali.ParametriNascostiVisibili, 1);
  GestoTastiera::CtrlShiftAlt(pagina->Text1[3]);
  EXPECT_FALSE(pagina->FrmLotto->isVisibleTo(pagina));
  GestoTastiera::CtrlShiftAlt(pagina->Text1[3]);
  EXPECT_TRUE(pagina->FrmLotto->isVisibleTo(pagina));
  // X alone leaves it as it is; another key with the modifiers hides it, from a box
  // too, and puts the flag down.
  Tasto(pagina, Qt::Key_X);
  EXPECT_TRUE(pagina->FrmLotto->isVisibleTo(pagina));
  GestoTastiera::CtrlShiftAlt(pagina, Qt::Key_A);
  EXPECT_FALSE(pagina->FrmLotto->isVisibleTo(pagina));
  EXPECT_EQ(C().Globali.ParametriNascostiVisibili, 0);
  GestoTastiera::CtrlShiftAlt(pagina);
  GestoTastiera::CtrlShiftAlt(pagina->Text1[3], Qt::Key_5);
  EXPECT_FALSE(pagina->FrmLotto->isVisibleTo(pagina));
  EXPECT_EQ(pagina->Text1[3]->text().toStdString().find('5'), std::string::npos);
  // Another page's gesture put the shared flag down: the first press here shows.
  C().Globali.ParametriNascostiVisibili = 0;
  GestoTastiera::CtrlShiftAlt(pagina);
  EXPECT_EQ(C().Globali.ParametriNascostiVisibili, 1);
  EXPECT_TRUE(pagina->FrmLotto->isVisibleTo(pagina));
  GestoTastiera::CtrlShiftAlt(pagina);
  EXPECT_FALSE(pagina->FrmLotto->isVisibleTo(pagina));
}

TEST_F(PaginaMisc, InvioScriveDopoLaDomanda) {
  EXPECT_EQ(pagina->Text1[2]->text().toStdString(), "18");
  const RecBloccoEcu prima = C().Modello.TabellaBlocchi[BLOCCO_COLLAUDO];

  // Refused at the question: nothing posted.
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  Conferma(2, "12");
  EXPECT_EQ(K().SlotComandoPendente, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, "Scrivere in centralina il nuovo valore dei dati di produzione?");
  banco->messaggi.Svuota();

  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  Conferma(2, "12");
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_COLLAUDO);
  RecBloccoEcu atteso = prima;
  atteso.Valori[2] = 12;
  EXPECT_EQ(K().TramaCollaudo, TramaEcu::Richiesta(0x2C, ModBlck::CodificaBlocco(atteso)));
  EXPECT_EQ(C().Modello.TabellaBlocchi[BLOCCO_COLLAUDO], prima);  // the table waits for the read-back
  EXPECT_EQ(Sfondo(2), 0x80000005u);
}

TEST_F(PaginaMisc, InvioRifiutatoNonScriveENeParla) {
  // A value the element's type cannot hold (Week is one byte).
  Conferma(2, "300");
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_TRUE(K().TramaCollaudo.empty());
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find("nulla"), std::string::npos);
  EXPECT_EQ(Sfondo(2), FrmMisc::COLORE_MODIFICATO);
  banco->messaggi.Svuota();

  // A command waits: the edit is not posted and the installer is told.
  K().SlotComandoPendente = CP_SCRIVI_BLOCCO2;
  K().TramaCollaudo = "vecchia";
  Conferma(2, "12");
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);
  EXPECT_EQ(K().TramaCollaudo, "vecchia");
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, "Un comando \xe8 in corso: nulla \xe8 stato scritto.");
  EXPECT_EQ(pagina->Text1[2]->text().toStdString(), "12");
  banco->messaggi.Svuota();

  // Block 5 never read from the ECU: no frame from values the page did not read.
  K().SlotComandoPendente = 0;
  C().Modello.TabellaBlocchi[BLOCCO_COLLAUDO].UltimaRisposta.clear();
  Conferma(2, "12");
  EXPECT_EQ(K().SlotComandoPendente, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo,
            "I dati di produzione non sono stati letti dalla centralina: nulla \xe8 stato scritto.");
}

TEST_F(PaginaMisc, TastiCheNonLascianoUnNumeroSonoAnnullati) {
  QLineEdit* t = pagina->Text1[0];
  QFocusEvent dentro(QEvent::FocusIn);
  QApplication::sendEvent(t, &dentro);
  QKeyEvent giu(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(t, &giu);
  t->setText("512a");
  QKeyEvent su(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(t, &su);
  EXPECT_EQ(t->text().toStdString(), "512");
  t->setText("51");
  QApplication::sendEvent(t, &su);
  QFocusEvent fuori(QEvent::FocusOut);
  QApplication::sendEvent(t, &fuori);
  EXPECT_EQ(t->text().toStdString(), "512");
  EXPECT_EQ(Sfondo(0), 0x80000005u);
}

TEST_F(PaginaMisc, DatiCentralinaNonToccanoLaTabella) {
  C().Modello.TabellaBlocchi[BLOCCO_STATO].Valori[3] = 65535;
  C().Modello.TabellaBlocchi[BLOCCO_STATO].Valori[4] = 65535;
  C().Pagine.Servizi().PreparaDatiCentralina("", "");
  EXPECT_EQ(C().Modello.TabellaBlocchi[BLOCCO_STATO].Valori[3], 65535);
  EXPECT_EQ(C().Modello.TabellaBlocchi[BLOCCO_STATO].Valori[4], 65535);
  EXPECT_EQ(pagina->TitoloDatiCentralina, "Dati centralina");
  EXPECT_EQ(pagina->TestoDatiCentralina.substr(0, 10), "S/N: 512, ");
  EXPECT_NE(pagina->TestoDatiCentralina.find(" [#]\r\n"), std::string::npos);
  EXPECT_EQ(Sfondo(0), FrmMisc::COLORE_CAMPO);  // filling the boxes marks no change
}

TEST_F(PaginaMisc, IDatiCentralinaSeguonoIBlocchiCheLiDanno) {
  // Open: the identity (block 0), the production data (block 5) and a status write
  // (block 2) make the text and the boxes again; another block leaves them.
  RecBloccoEcu& b5 = C().Modello.TabellaBlocchi[BLOCCO_COLLAUDO];
  ASSERT_EQ(pagina->Text1[0]->text().toStdString(), "512");
  int32_t numero = 600;
  for (auto [blocco, ridisegna] :
       {std::pair{BLOCCO_CONFIGURAZIONE, false}, std::pair{BLOCCO_SERVIZIO, false}, std::pair{BLOCCO_IDENTITA, true},
        std::pair{BLOCCO_COLLAUDO, true}, std::pair{BLOCCO_STATO, true}}) {
    SCOPED_TRACE(blocco);
    const std::string box = pagina->Text1[0]->text().toStdString();
    const std::string testo = pagina->TestoDatiCentralina;
    b5.Valori[0] = ++numero;
    C().Pagine.BloccoAggiornato(blocco);
    if (ridisegna) {
      EXPECT_EQ(pagina->Text1[0]->text().toStdString(), std::to_string(numero));
      EXPECT_EQ(pagina->TestoDatiCentralina.substr(0, 10), "S/N: " + std::to_string(numero) + ", ");
    } else {
      EXPECT_EQ(pagina->Text1[0]->text().toStdString(), box);
      EXPECT_EQ(pagina->TestoDatiCentralina, testo);
    }
  }
}

TEST_F(PaginaMisc, OpzioniPortaEFileDellaPorta) {
  std::vector<RecPorta> lista = {{3, TIPO_PORTA_SERIALE}, {0, TIPO_PORTA_USB}, {12, TIPO_PORTA_BLUETOOTH}};
  uint8_t avviso = 0;
  C().Pagine.Servizi().MostraPorteDisponibili(lista, avviso);
  EXPECT_EQ(pagina->OptCom[2]->text().toStdString(), "Com 12 (BT)");
  EXPECT_TRUE(pagina->OptCom[1]->isVisibleTo(pagina));
  EXPECT_FALSE(pagina->OptCom[3]->isVisibleTo(pagina));
  pagina->SettaPortaDiComunicazione(3);
  EXPECT_TRUE(pagina->OptCom[1]->isChecked());
  EXPECT_FALSE(pagina->OptCom[0]->isChecked());
  pagina->SettaPortaDiComunicazione(-1);
  EXPECT_TRUE(pagina->OptCom[1]->isChecked());

  C().Sessione.RichiestaConnessione = 0;
  Premi(pagina->OptCom[2]);
  EXPECT_EQ(FilePorta(), "12\r\n");
  EXPECT_TRUE(pagina->OptCom[2]->isChecked());
  EXPECT_EQ(C().Sessione.RichiestaConnessione, 1);

  C().Sessione.RichiestaConnessione = 0;
  Premi(pagina->CmdSearchCom);
  EXPECT_EQ(FilePorta(), "\r\n");
  EXPECT_EQ(C().Sessione.RichiestaConnessione, 1);

  // An empty list: the error box once per connect.
  std::vector<RecPorta> vuota;
  C().Pagine.Servizi().MostraPorteDisponibili(vuota, avviso);
  C().Pagine.Servizi().MostraPorteDisponibili(vuota, avviso);
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 1u);
}

TEST_F(PaginaMisc, FileDellaPortaNonScrivibileNonRiconnette) {
  std::vector<RecPorta> lista = {{3, TIPO_PORTA_SERIALE}};
  uint8_t avviso = 0;
  C().Pagine.Servizi().MostraPorteDisponibili(lista, avviso);
  // The port file's path is taken by a folder.
  ASSERT_TRUE(Piattaforma::CreaCartella(C().Percorsi.PercorsoPortCom));
  C().Sessione.RichiestaConnessione = 0;
  Premi(pagina->OptCom[0]);
  EXPECT_EQ(C().Sessione.RichiestaConnessione, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_FALSE(pagina->OptCom[0]->isChecked());
  Premi(pagina->CmdSearchCom);
  EXPECT_EQ(C().Sessione.RichiestaConnessione, 0);
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 2u);
}

TEST_F(PaginaMisc, AltriPulsanti) {
  C().Sessione.RichiestaStop = 0;
  Premi(pagina->CmdRun);
  EXPECT_EQ(C().Sessione.RichiestaStop, 1);

  // The replay's open dialog cancelled: nothing changes, the session stays (the
  // replay itself: tests/main/pages/replay).
  C().Sessione.RichiestaStop = 0;
  Premi(pagina->CmdReplay);
  EXPECT_EQ(C().Sessione.RichiestaStop, 0);
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 0u);
  EXPECT_EQ(servizi->FinestraReplay(), nullptr);

  // No manual chosen: nothing is opened.
  Premi(pagina->BUT_PDF);
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 0u);
}

TEST_F(PaginaMisc, CambioLingua) {
  const int16_t lingue = C().Lingue.Dizionario.UboundLingue() + 1;
  for (int i = 0; i < FrmMisc::NUMERO_LINGUE; ++i) EXPECT_EQ(pagina->OptLng[i]->isVisibleTo(pagina), i < lingue) << i;
  EXPECT_TRUE(pagina->OptLng[0]->isChecked());
  EXPECT_EQ(pagina->LblLingua->text().toStdString(), "Lingua");
  Premi(pagina->OptLng[1]);
  EXPECT_EQ(C().Lingue.Dizionario.IdLingua(), 1);
  EXPECT_EQ(pagina->LblLingua->text().toStdString(), "Language");
  EXPECT_TRUE(pagina->OptLng[1]->isChecked());
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_AVANZATE);
  C().Lingue.Dizionario.IdLingua(0);
}

// Both ways of changing the language (this page's options and the language bar) give
// every page and the live strip its texts in the new language, also after a page
// change, and leave the page shown as it was.
TEST_F(PaginaMisc, IlCambioLinguaRaggiungeLeAltrePagine) {
  ASSERT_GE(C().Lingue.Dizionario.UboundLingue(), 1);
  auto* commutazione = dynamic_cast<FRM_GSKCommutazione*>(F().Form(IdForm::FRM_GSKCommutazione));
  auto* sensori = dynamic_cast<FRM_GSKSensori*>(F().Form(IdForm::FRM_GSKSensori));
  auto* archivio = dynamic_cast<FRM_GSKLoadSave*>(F().Form(IdForm::FRM_GSKLoadSave));
  ASSERT_TRUE(commutazione && sensori && archivio && F().BarraLingue());
  auto voce = [&](const char* sezione, int k) {
    const ClsLingue& d = C().Lingue.Dizionario;
    return ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, sezione), k);
  };
  auto controlla = [&](int lingua) {
    SCOPED_TRACE(lingua);
    EXPECT_EQ(C().Lingue.Dizionario.IdLingua(), lingua);
    EXPECT_EQ(commutazione->lblSwtchRpm->text().toStdString(), voce("[Frm_Config]", 6));
    EXPECT_EQ(sensori->LblTurbo->text().toStdString(), voce("[Frm_Config]", 23));
    EXPECT_EQ(archivio->LblCmdSave->text().toStdString(), voce("[FrmMisc]", 4));
    EXPECT_EQ(pagina->LblLingua->text().toStdString(), voce("[FrmMisc]", 1));
    FRM_GSKDashBoard* striscia = F().Cruscotto();
    ASSERT_NE(striscia, nullptr);
    auto schermo = [&](const std::string& t) { return ModLingue::TestoSchermo(C().Lingue.Font, t).toStdString(); };
    EXPECT_EQ(striscia->LABSXH[4]->text().toStdString(), schermo(voce("[Start_GSK_DASHBOARD]", 1)));
    EXPECT_EQ(striscia->LABSXH[0]->text().toStdString(), schermo(voce("[Start_GSK_DASHBOARD]", 6)));
  };
  const std::string prima = voce("[Frm_Config]", 6);
  Premi(pagina->OptLng[1]);
  EXPECT_NE(voce("[Frm_Config]", 6), prima);
  controlla(1);
  EXPECT_TRUE(pagina->OptLng[1]->isChecked());
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_AVANZATE);
  F().SelezioneScheda(SCHEDA_MONITOR);
  controlla(1);

  F().SelezioneScheda(SCHEDA_SENSORI);
  F().BarraLingue()->BUT_Lang_Click(0);
  controlla(0);
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_SENSORI);
  // This page's options follow when it is shown again.
  F().SelezioneScheda(SCHEDA_AVANZATE);
  EXPECT_TRUE(pagina->OptLng[0]->isChecked());
  EXPECT_FALSE(pagina->OptLng[1]->isChecked());
}

// Qt's own texts (a box's buttons, the Open dialog) follow both ways of changing the
// language, from the next box on.
TEST_F(PaginaMisc, ITestiDiQtSeguonoIlCambioLingua) {
  using namespace TestiDialoghiQt;
  F().BarraLingue()->BUT_Lang_Click(1);  // English
  EXPECT_EQ(PulsantiDomanda(), DomandaInglese());
  F().SelezioneScheda(SCHEDA_AVANZATE);
  Premi(pagina->OptLng[0]);  // Italiano
  EXPECT_EQ(PulsantiDomanda(), DomandaItaliano());
  EXPECT_EQ(TestiApri(), ApriItaliano());
  Premi(pagina->OptLng[1]);
  EXPECT_EQ(PulsantiDomanda(), DomandaInglese());
  EXPECT_EQ(TestiApri(), ApriInglese());
  F().BarraLingue()->BUT_Lang_Click(0);
  EXPECT_EQ(PulsantiDomanda(), DomandaItaliano());
  TraduzioniQt::Imposta("");
}

TEST_F(PaginaMisc, FinestraDatiDalGestoDelMonitor) {
  F().SelezioneScheda(SCHEDA_MONITOR);
  FormPagina* monitor = F().Form(IdForm::FRM_GSKMain);
  ASSERT_NE(monitor, nullptr);
  Tasto(monitor, Qt::Key_X, GESTO);
  FrmExpert* dati = servizi->FinestraDatiLive();
  ASSERT_NE(dati, nullptr);
  EXPECT_TRUE(dati->isVisible());
  EXPECT_EQ(F().Sessione().Dati.FinestraDatiAperta, -1);

  std::vector<int32_t>& v = C().Modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].Valori;
  ASSERT_GE(v.size(), 8u);
  v[7] = 1200;
  v[0] = -3;
  F().Timer2_Timer();
  const std::string testo = dati->Text1->toPlainText().toStdString();
  EXPECT_EQ(testo.substr(0, 17), "RIS_INJ_N0: 1200\n");
  EXPECT_NE(testo.find("RIS_INJ_N7: -3\n"), std::string::npos);

  // STOP freezes the list; released, the next tick resumes.
  dati->Check1->click();
  v[7] = 5;
  F().Timer2_Timer();
  EXPECT_EQ(dati->Text1->toPlainText().toStdString(), testo);
  dati->Check1->click();
  F().Timer2_Timer();
  EXPECT_EQ(dati->Text1->toPlainText().toStdString().substr(0, 14), "RIS_INJ_N0: 5\n");

  // Closing lowers the flag; the gesture opens it again.
  dati->close();
  EXPECT_EQ(F().Sessione().Dati.FinestraDatiAperta, 0);
  Tasto(monitor, Qt::Key_X, GESTO);
  EXPECT_TRUE(servizi->FinestraDatiLive()->isVisible());
  EXPECT_EQ(F().Sessione().Dati.FinestraDatiAperta, -1);
}

TEST_F(PaginaMisc, FinestraDatiConBloccoCorto) {
  C().Modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].Valori.resize(3);
  C().Pagine.Servizi().MostraDatiLive();
  F().Timer2_Timer();
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 0u);
  EXPECT_NE(servizi->FinestraDatiLive()->Text1->toPlainText().toStdString().find("FLAG01_OBD: -"), std::string::npos);
}
