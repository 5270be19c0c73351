// The program's page factory and page services in the main window: the pages built
// into the program take their places, and the services reach them. Per page group,
// every button that leads out of its page is pressed in the program as it is built
// (its own factory and services, no hook bound by the test): each opens what it should
// or says that its function is not available; none does nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/ObdTempi.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Tachyonizer.h"
#include "main/FabbricaPagine.h"
#include "main/pages/adaptive/FRM_GSKMap.h"
#include "main/pages/adaptive/LogicaMappaAdattativa.h"
#include "main/pages/compensation/FRM_GSKLambda.h"
#include "main/pages/compensation/FrmCompensa.h"
#include "main/pages/diagnosis/FRM_GSKDiagnosi.h"
#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/pages/injection/FrmInjSetPopUp.h"
#include "main/pages/injection/FrmSeqInj.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/map/FrmRetta.h"
#include "main/pages/map/LogicaRetta.h"
#include "main/pages/obd/FrmCalcoloVacuum.h"
#include "main/pages/obd/FrmObd.h"
#include "main/pages/obd/Frm_OBD_Mobile.h"
#include "main/pages/obd/GraficiCorrezioniObd.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/pages/switching/FrmCommutatore.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKMain.h"
#include "main/startup/FileConfigurazione.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/ContaDisegni.h"
#include "tests/support/ControlloTesti.h"
#include "tests/support/LimitiTempo.h"

TEST(FabbricaPagine, LePagineDelProgrammaNellaFinestraEIServiziLeRaggiungono) {
  FabbricaPagine fabbrica;
  BancoFinestra::Opzioni o;
  o.Fabbrica = &fabbrica;
  o.TabelleInstallate = true;
  BancoFinestra b(o);
  MDIFrm& f = *b.finestra;
  EXPECT_NE(dynamic_cast<FRM_GSKCommutazione*>(f.Form(IdForm::FRM_GSKCommutazione)), nullptr);
  EXPECT_NE(dynamic_cast<FrmCommutatore*>(f.Form(IdForm::FrmCommutatore)), nullptr);
  EXPECT_NE(dynamic_cast<FRM_GSKGestione*>(f.Form(IdForm::FRM_GSKGestione)), nullptr);
  auto* sequenza = dynamic_cast<FrmSeqInj*>(f.Form(IdForm::FrmSeqInj));
  ASSERT_NE(sequenza, nullptr);
  EXPECT_NE(dynamic_cast<FrmInjSetPopUp*>(f.Form(IdForm::FrmInjSetPopUp)), nullptr);
  EXPECT_NE(dynamic_cast<FrmMatrix*>(f.Form(IdForm::FrmMatrix)), nullptr);
  EXPECT_NE(dynamic_cast<FRM_GSKCarburazione*>(f.Form(IdForm::FRM_GSKCarburazione)), nullptr);
  EXPECT_NE(dynamic_cast<FrmRetta*>(f.Form(IdForm::FrmRetta)), nullptr);
  EXPECT_NE(dynamic_cast<FrmObd*>(f.Form(IdForm::FrmObd)), nullptr);
  EXPECT_NE(dynamic_cast<FrmCompensa*>(f.Form(IdForm::FrmCompensa)), nullptr);
  EXPECT_NE(dynamic_cast<FRM_GSKLambda*>(f.Form(IdForm::FRM_GSKLambda)), nullptr);

  // The program's services over the window's own.
  ServiziPagineProgramma servizi(f, fabbrica);
  b.c->Pagine.ImpostaServizi(&servizi);
  sequenza->CaricaLingua();
  EXPECT_EQ(servizi.TestoSequenzaImpossibile(), sequenza->STR_IMPOSSIBILE);
  EXPECT_FALSE(servizi.TestoSequenzaImpossibile().empty());
  // The line correction: the table read back from the map it was packed into.
  MemorieEcu& m = b.c->Memorie;
  m.TabellaRetta.fill(0.0f);
  m.TabellaRetta[10] = 37.0f;
  ModRetta::CompattaTabellaInMatrice(m.MappaGas, m.TabellaRetta);
  m.TabellaRetta[10] = 0.0f;
  ModRetta::EstraiTabellaDaMatrice(m.MappaGas, m.TabellaRetta);
  EXPECT_EQ(m.TabellaRetta[10], 37.0f);
  // Each page shown through the window's page change.
  for (int32_t scheda : {SCHEDA_COMMUTAZIONE, SCHEDA_GESTIONE, SCHEDA_MATRICE, SCHEDA_CARBURAZIONE, SCHEDA_RETTA,
                         SCHEDA_OBD}) {
    f.SelezioneScheda(scheda);
    EXPECT_EQ(b.c->Pagine.SchedaCorrente, scheda);
  }
  b.Fotografa("programma_pagine");
  b.c->Pagine.ImpostaServizi(nullptr);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.messaggi.Mostrati()[0].Testo;
}

namespace {

// The main window with the program's page factory and page services, on screen.
struct Programma {
  Programma() : b(Opzioni(fabbrica)), servizi(*b.finestra, fabbrica) {
    b.c->Pagine.ImpostaServizi(&servizi);
    b.finestra->resize(1280, 800);
    b.finestra->show();
    b.messaggi.Svuota();
  }
  ~Programma() { b.c->Pagine.ImpostaServizi(nullptr); }
  static BancoFinestra::Opzioni Opzioni(FabbricaPagine& f) {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &f;
    o.TabelleInstallate = true;
    return o;
  }
  MDIFrm& f() { return *b.finestra; }
  ContestoPrincipale& c() { return *b.c; }
  ComandiPendenti& K() { return f().Sessione().Comandi; }
  DatiSessione& D() { return f().Sessione().Dati; }
  template <typename F>
  F* Pagina(IdForm id) {
    return dynamic_cast<F*>(f().Form(id));
  }
  // The one message shown since the last call (empty when none or more than one).
  std::string Messaggio() {
    const auto& m = b.messaggi.Mostrati();
    const std::string t = m.size() == 1 ? m[0].Testo : std::string();
    b.messaggi.Svuota();
    return t;
  }
  bool NonDisponibile(const std::string& testo, const char* funzione) {
    return testo.find(funzione) == 0 && testo.find(ServiziNonDisponibili::TESTO_NON_DISPONIBILE) != std::string::npos;
  }

  FabbricaPagine fabbrica;
  BancoFinestra b;
  ServiziPagineProgramma servizi;
};

}  // namespace

TEST(FabbricaPagine, PagineMappaIPulsantiNelProgramma) {
  Programma p;
  auto* piccola = p.Pagina<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione);
  auto* retta = p.Pagina<FrmRetta>(IdForm::FrmRetta);
  ASSERT_NE(piccola, nullptr);
  ASSERT_NE(retta, nullptr);
  p.f().SelezioneScheda(SCHEDA_CARBURAZIONE);

  // The small map's OBD button: the floating OBD window, at the installer's request.
  piccola->CmdOBDMobile->Clicca();
  Frm_OBD_Mobile* obd = p.fabbrica.Obd.ObdMobile();
  ASSERT_NE(obd, nullptr);
  EXPECT_TRUE(obd->isVisible());
  EXPECT_TRUE(p.D().ObdMobile.ObdMobileAttivo);  // the correction mode
  EXPECT_TRUE(p.servizi.CorrezioneObdVisibile());
  p.f().Timer2_Timer();  // the tick refreshes it: its first sample read
  EXPECT_EQ(p.K().SlotComandoPendente, CP_LEGGI_CAMPIONI);
  p.K().SlotComandoPendente = 0;
  // Pressed again while open: the same window, nothing else.
  piccola->CmdOBDMobile->Clicca();
  EXPECT_EQ(p.fabbrica.Obd.ObdMobile(), obd);
  // Closed by the installer: nobody waits on it, and the button opens it again.
  obd->close();
  EXPECT_FALSE(p.servizi.CorrezioneObdVisibile());
  EXPECT_FALSE(p.D().ObdMobile.ObdMobileAttivo);
  piccola->CmdOBDMobile->Clicca();
  EXPECT_TRUE(obd->isVisible());
  p.servizi.ChiudiCorrezioneObd();
  EXPECT_FALSE(obd->isVisible());
  EXPECT_FALSE(p.D().ObdMobile.ObdMobileAttivo);

  // The line switch runs the program's line editor's steps: the editor's points are
  // the ones taken from the map on screen.
  MemorieEcu& m = p.c().Memorie;
  for (int t = 0; t < COLONNE_MAPPA; ++t) {
    m.AsseTempoInj[t] = static_cast<uint8_t>(t * 7);
    for (int r = 0; r < RIGHE_MAPPA; ++r) m.MappaGas[t][r] = static_cast<uint8_t>(110 + t);
  }
  // The model's part of the steps, on copies.
  MemorieEcu copia = m;
  ParametriRetta attesa = p.c().Memorie.ModelloMappa.Retta;
  ListaScrittura lista;
  LogicaRetta::PreparaPassaggioRetta(copia, attesa, p.c().Modello, lista, {});
  p.c().Memorie.ModelloMappa.Retta.PosizioniPivot = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0};  // left over from before
  piccola->CmdSwitch2Retta_Click();  // answered Yes
  EXPECT_EQ(p.K().SlotComandoPendente, CP_SCRIVI_RETTA_CARBURAZIONE);
  EXPECT_EQ(p.c().Memorie.ModelloMappa.Retta.PosizioniPivot, attesa.PosizioniPivot);
  EXPECT_EQ(p.c().Memorie.ModelloMappa.Retta.ValoriPivot, attesa.ValoriPivot);
  EXPECT_FALSE(retta->LblPntMod[4]->isHidden());  // plotted where the new points lie
}

namespace {

std::vector<std::string> Celle(const QTableWidget& g) {
  std::vector<std::string> v;
  for (int r = 0; r < g.rowCount(); ++r)
    for (int c = 0; c < g.columnCount(); ++c) v.push_back(g.item(r, c) ? g.item(r, c)->text().toStdString() : "");
  return v;
}

}  // namespace

// A new map, new axes and a new correction table in memory, told: the map editors
// show them whether they are open or not, as their own entry would; the line editor,
// which reads the table at no entry, takes its points and gives its panel back. The
// keys a map edit took away come back on both editors when asked.
TEST(FabbricaPagine, LePagineDellaMappaSeguonoMappaAssiETabellaRetta) {
  Programma p;
  auto* matrice = p.Pagina<FrmMatrix>(IdForm::FrmMatrix);
  auto* piccola = p.Pagina<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione);
  auto* retta = p.Pagina<FrmRetta>(IdForm::FrmRetta);
  ASSERT_NE(matrice, nullptr);
  ASSERT_NE(piccola, nullptr);
  ASSERT_NE(retta, nullptr);
  ServiziPagine& s = p.c().Pagine.Servizi();
  MemorieEcu& m = p.c().Memorie;
  p.f().SelezioneScheda(SCHEDA_CARBURAZIONE);
  retta->FRM_RetCtrl->setEnabled(false);  // a line write posted and not carried out yet

  for (int t = 0; t < COLONNE_MAPPA; ++t) {
    m.AsseTempoInj[static_cast<size_t>(t)] = static_cast<uint8_t>(5 + 8 * t);
    for (int r = 0; r < RIGHE_MAPPA; ++r) m.MappaGas[t][r] = static_cast<uint8_t>(100 + (3 * t + r) % 60);
  }
  for (int r = 0; r < RIGHE_MAPPA; ++r) m.AsseRpm[static_cast<size_t>(r)] = static_cast<uint8_t>(10 + 9 * r);
  ParametriRetta linea = m.ModelloMappa.Retta;
  for (int k = 0; k < ModRetta::NUMERO_PIVOT; ++k) {
    linea.PosizioniPivot[static_cast<size_t>(k)] = 3 + k * 17;
    linea.ValoriPivot[static_cast<size_t>(k)] = 131 + k;
  }
  ListaScrittura lista15;
  ASSERT_TRUE(ModRetta::CalcolaTabellaDaRetta(m.TabellaRetta, linea, lista15));
  ASSERT_NE(m.ModelloMappa.Retta.PosizioniPivot[3], linea.PosizioniPivot[3]);

  const std::vector<std::string> grande = Celle(*matrice->GrdInj), piccolaPrima = Celle(*piccola->GrdSmall);
  const std::string easy = piccola->txtValEasy->text().toStdString();
  const std::string punto = retta->TxtXPos[2]->text().toStdString();

  s.MappaGasCambiata();
  s.AssiMappaCambiati();
  s.TabellaRettaCambiata();
  const std::vector<std::string> grandeDopo = Celle(*matrice->GrdInj), piccolaDopo = Celle(*piccola->GrdSmall);
  EXPECT_NE(grandeDopo, grande);
  EXPECT_NE(piccolaDopo, piccolaPrima);
  EXPECT_EQ(grandeDopo[static_cast<size_t>(3 * matrice->GrdInj->columnCount() + 5)], std::to_string(m.MappaGas[2][4]));
  EXPECT_EQ(piccola->txtValEasy->text().toStdString(), std::to_string(m.MappaGas[0][0]));
  EXPECT_NE(piccola->txtValEasy->text().toStdString(), easy);
  for (int k = 1; k < ModRetta::NUMERO_PIVOT - 1; ++k) {
    EXPECT_EQ(m.ModelloMappa.Retta.PosizioniPivot[static_cast<size_t>(k)], linea.PosizioniPivot[static_cast<size_t>(k)])
        << k;
    EXPECT_EQ(m.ModelloMappa.Retta.ValoriPivot[static_cast<size_t>(k)], linea.ValoriPivot[static_cast<size_t>(k)]) << k;
  }
  EXPECT_NE(retta->TxtXPos[2]->text().toStdString(), punto);
  EXPECT_TRUE(retta->FRM_RetCtrl->isEnabled());
  // Each editor shows, once open, what it showed after the notices.
  p.f().SelezioneScheda(SCHEDA_MATRICE);
  EXPECT_EQ(Celle(*matrice->GrdInj), grandeDopo);
  p.f().SelezioneScheda(SCHEDA_CARBURAZIONE);
  EXPECT_EQ(Celle(*piccola->GrdSmall), piccolaDopo);

  // An edit on each editor takes its keys away until asked to give them back.
  for (bool grandeEditore : {true, false}) {
    SCOPED_TRACE(grandeEditore ? "full map" : "small map");
    p.f().SelezioneScheda(grandeEditore ? SCHEDA_MATRICE : SCHEDA_CARBURAZIONE);
    p.K().SlotComandoPendente = 0;
    if (grandeEditore) {
      matrice->ImpostaSelezione(2, 2, 2, 2);
      matrice->CmdUp_Click();
    } else {
      piccola->CmdUp_Click();
    }
    ASSERT_EQ(p.K().SlotComandoPendente, CP_SCRIVI_MAPPA);
    QWidget* tasto = grandeEditore ? static_cast<QWidget*>(matrice->CmdUp) : piccola->CmdUp;
    QWidget* griglia = grandeEditore ? static_cast<QWidget*>(matrice->GrdInj) : piccola->GrdSmall;
    EXPECT_FALSE(tasto->isEnabled());
    EXPECT_FALSE(griglia->isEnabled());
    s.RiabilitaTastiMappa();
    EXPECT_TRUE(tasto->isEnabled());
    EXPECT_TRUE(griglia->isEnabled());
  }
  p.K().SlotComandoPendente = 0;
}

TEST(FabbricaPagine, PaginaObdIPulsantiNelProgramma) {
  Programma p;
  auto* obd = p.Pagina<FrmObd>(IdForm::FrmObd);
  ASSERT_NE(obd, nullptr);
  ModelloEcu& e = p.c().Modello;
  ASSERT_TRUE(e.ImpostaValore(BLOCCO_STATO, 2, 4));  // OBD reading active: the scan tool enabled
  p.f().SelezioneScheda(SCHEDA_OBD);
  obd->AggiornaVisualizzazione();
  p.K().SlotComandoPendente = 0;

  // The threshold guides: the program's threshold dialog, with its suggestion.
  obd->CmdInfoSogliaVac->click();
  FrmCalcoloVacuum* dialogo = p.fabbrica.Obd.CalcoloVacuum();
  ASSERT_NE(dialogo, nullptr);
  EXPECT_TRUE(dialogo->isVisible());
  EXPECT_EQ(dialogo->PassoCalcolo, 0);
  EXPECT_TRUE(dialogo->LblVaccumSuggerito->isVisibleTo(dialogo));
  dialogo->hide();
  obd->CmdInfoSogliaRpm->click();
  EXPECT_EQ(p.fabbrica.Obd.CalcoloVacuum(), dialogo);
  EXPECT_TRUE(dialogo->isVisible());
  EXPECT_EQ(dialogo->PassoCalcolo, 1);
  dialogo->hide();

  // The idle thresholds: the diagnosis page's wizard in its idle mode, stepped by the
  // window's tick; a second press while it is open opens nothing new.
  obd->CmdWizNOOBDMin->setEnabled(true);
  obd->CmdWizNOOBDMin->click();
  auto* diagnosi = p.Pagina<FRM_GSKDiagnosi>(IdForm::FRM_GSKDiagnosi);
  ASSERT_NE(diagnosi, nullptr);
  ASSERT_TRUE(diagnosi->WizardAperto());
  EXPECT_TRUE(diagnosi->Wizard()->isVisible());
  EXPECT_EQ(diagnosi->Wizard()->Macchina().Step, LogicaWizard::STATO_SOGLIE_MINIMO);
  EXPECT_EQ(p.D().WizardAperto, -1);
  obd->CmdWizNOOBDMin->click();
  EXPECT_EQ(diagnosi->Wizard()->Macchina().Step, LogicaWizard::STATO_SOGLIE_MINIMO);
  EXPECT_TRUE(p.Messaggio().empty());
  p.f().Timer2_Timer();
  EXPECT_TRUE(diagnosi->Wizard()->CMD_Ex->isEnabled());
  diagnosi->Wizard()->CMD_Ex->Clicca();
  p.f().Timer2_Timer();
  EXPECT_FALSE(diagnosi->WizardAperto());
  EXPECT_FALSE(diagnosi->Wizard()->isVisible());
  EXPECT_EQ(p.D().WizardAperto, 0);
  p.K().SlotComandoPendente = 0;
  // The small-map window, shown over the main window.
  obd->CmdMappetta->click();
  QWidget* mappetta = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FrmMappetta" && w->isVisible()) mappetta = w;
  ASSERT_NE(mappetta, nullptr);
  mappetta->close();
  ASSERT_TRUE(obd->CmdScanTool->isEnabled());
  obd->CmdScanTool->click();
  QWidget* tester = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FrmTester" && w->isVisible()) tester = w;
  ASSERT_NE(tester, nullptr);
  EXPECT_EQ(p.D().TesterAperto, -1);
  tester->close();
  EXPECT_EQ(p.D().TesterAperto, 0);
  p.b.messaggi.Svuota();  // this bench installs no scan tool description files

  // The view toggle.
  obd->CMDAdvanced->click();
  EXPECT_FALSE(obd->CmbTarget->isVisible());
  obd->CMDAdvanced->click();
  EXPECT_TRUE(obd->CmbTarget->isVisible());

  // A proposal with too few samples: the message, then the floating window collects
  // samples under the proposal's label ...
  p.c().Memorie.CampioniBenzina.clear();
  obd->CmdInfoMinDiff->click();
  EXPECT_FALSE(p.Messaggio().empty());
  Frm_OBD_Mobile* mobile = p.fabbrica.Obd.ObdMobile();
  ASSERT_NE(mobile, nullptr);
  EXPECT_TRUE(mobile->isVisible());
  EXPECT_FALSE(p.D().ObdMobile.ObdMobileAttivo);
  EXPECT_EQ(p.D().ObdMobile.ModoRaccoltaCampioni, RACCOLTA_DIFFERENZA_MINIMA);
  EXPECT_EQ(mobile->LBL_Corrections->text(), obd->LblMinDiff->text());
  // ... the small map's button is refused meanwhile ...
  p.fabbrica.Obd.ApriManuale(p.f());
  EXPECT_FALSE(p.D().ObdMobile.ObdMobileAttivo);
  // ... and once enough samples are learnt the tick closes it and runs the proposal
  // again, which shows its value in the program's dialog.
  std::string campioni(127, '\0');
  for (int k = 0; k < 20; ++k) campioni[static_cast<size_t>(6 + k)] = static_cast<char>(k % 5 + 1);
  p.c().Memorie.CampioniBenzina = campioni;
  p.K().SlotComandoPendente = 0;
  p.f().Timer2_Timer();
  EXPECT_FALSE(mobile->isVisible());
  EXPECT_EQ(p.D().ObdMobile.ModoRaccoltaCampioni, RACCOLTA_NESSUNA);
  EXPECT_TRUE(dialogo->isVisible());
  EXPECT_FALSE(dialogo->LblVaccumSuggerito->isVisibleTo(dialogo));  // a result, no suggestion
  EXPECT_NE(dialogo->LblMessaggio->text().toStdString().find(obd->LblMinDiff->text().toStdString()), std::string::npos);
  // Esc closes it and writes nothing.
  p.K().SlotComandoPendente = 0;
  dialogo->CmdEsc->click();
  EXPECT_FALSE(dialogo->isVisible());
  EXPECT_EQ(p.K().SlotComandoPendente, 0);
}

// The OBD page's refresh with the floating window open in correction mode (both draw
// the three charts of a learnt table) stays far below the 100 ms tick: under 5 ms.
TEST(FabbricaPagine, AggiornamentoPaginaObdConFinestraMobileAperta) {
  Programma p;
  std::string risultato(127, '\0');
  for (int i = 6; i < 126; ++i) risultato[static_cast<size_t>(i)] = static_cast<char>((i * 37) % 41 - 20);
  p.c().Memorie.CampioniRisultato = risultato;
  ASSERT_TRUE(p.c().Modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 49, 15));
  p.f().resize(1280, 800);
  p.f().show();
  p.f().SelezioneScheda(SCHEDA_CARBURAZIONE);
  p.Pagina<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione)->CmdOBDMobile->Clicca();
  p.f().SelezioneScheda(SCHEDA_OBD);
  Frm_OBD_Mobile* w = p.fabbrica.Obd.ObdMobile();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  auto misura = [&](bool ridisegno) {
    constexpr int GIRI = 100;
    const auto inizio = std::chrono::steady_clock::now();
    for (int i = 0; i < GIRI; ++i) {
      p.K().SlotComandoPendente = 0;  // every refresh may post its reads
      p.f().Timer2_Timer();
      if (ridisegno) QApplication::processEvents();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count() / GIRI;
  };
  misura(true);  // the first layout and paint
  const double aggiornamento = misura(false);
  const double conRidisegno = misura(true);
  EXPECT_EQ(w->Grafici->Grafici[0].Etichette[0]->text().isEmpty(), false);
  RecordProperty("AggiornamentoMs", std::to_string(aggiornamento));
  RecordProperty("ConRidisegnoMs", std::to_string(conRidisegno));
  std::printf("OBD page refresh with the floating window open: %.3f ms (%.3f ms with the repaint)\n", aggiornamento,
              conRidisegno);
  EXPECT_LT(aggiornamento, 5.0 * LimitiTempo::LENTEZZA);
}

TEST(FabbricaPagine, PaginaGestioneIPulsantiNelProgramma) {
  Programma p;
  auto* gestione = p.Pagina<FRM_GSKGestione>(IdForm::FRM_GSKGestione);
  ASSERT_NE(gestione, nullptr);
  // The ECU's default calibration (the LPG default of this installation) holds 25.
  std::string config(16, '\0');
  config[1] = 25;
  p.c().Tabelle.PercorsoDefaultLpg = p.b.t.Scrivi(
      "gsk/lng/default.xbm",
      "[BLK_5]\r\n" +
          ModGlobFunct::ConvertiTestoInEsadecimale(FileConfigurazione::TramaRisposta(CMD_READ_MEM5, config)) + "\r\n");
  p.c().Modello.ByteConfig[1] = 30;
  p.f().SelezioneScheda(SCHEDA_GESTIONE);
  const int attesi[3] = {31, 29, 25};
  for (int k = 0; k < 3; ++k) {
    gestione->CmdTDeadB[static_cast<size_t>(k)]->Clicca();
    EXPECT_EQ(p.K().SlotComandoPendente, CP_SCRIVI_CONFIG_MAPPA) << k;
    EXPECT_EQ(p.c().Modello.ByteConfigModificati[1], attesi[k]) << k;
    p.K().SlotComandoPendente = 0;
  }
}

namespace {

// What a page's boxes show, as one text: what a redraw may change.
std::string ControlliMostrati(const QWidget& w) {
  std::string s;
  for (const QComboBox* c : w.findChildren<QComboBox*>())
    s += std::to_string(c->currentIndex()) + c->currentText().toStdString() + "|";
  for (const QCheckBox* c : w.findChildren<QCheckBox*>()) s += c->isChecked() ? "x" : "o";
  for (const QLineEdit* c : w.findChildren<QLineEdit*>()) s += c->text().toStdString() + "|";
  return s;
}

struct CasoRidisegno {
  int32_t scheda;
  IdForm form;
  bool ridisegna;
};

// Each page open in turn, every value of the block changed behind its back: a block-2
// notice leaves what it shows alone, the block's own notice redraws it (or, where the
// case says so, not).
void ControllaRidisegno(Programma& p, int32_t blocco, std::initializer_list<CasoRidisegno> casi) {
  for (const CasoRidisegno& k : casi) {
    SCOPED_TRACE(k.scheda);
    p.f().SelezioneScheda(k.scheda);
    const QWidget& pagina = *p.f().Form(k.form);
    ModelloEcu& m = p.c().Modello;
    const RecBloccoEcu prima = m.TabellaBlocchi[static_cast<size_t>(blocco)];
    const std::string mostrati = ControlliMostrati(pagina);
    for (int32_t e = 0; e < prima.NumeroVariabili(); ++e)
      (void)m.ImpostaValore(blocco, e, prima.Valore(e) == 1 ? 2 : 1);
    p.c().Pagine.BloccoAggiornato(BLOCCO_STATO);
    EXPECT_EQ(ControlliMostrati(pagina), mostrati);
    p.c().Pagine.BloccoAggiornato(blocco);
    EXPECT_EQ(ControlliMostrati(pagina) != mostrati, k.ridisegna);
    m.TabellaBlocchi[static_cast<size_t>(blocco)] = prima;
  }
}

}  // namespace

// Connected and idle with nothing changing, the page tick repaints nothing: neither
// the home page nor the live monitor, nor the strip, the fuel switch or the link
// mark. A value that moves repaints what shows it, and only that.
// Block 3 written and read back redraws the open page that shows it: its controls
// follow the table as it now stands. Another block's notice redraws nothing, nor does
// block 3 on the form open as the sequence page.
TEST(FabbricaPagine, IlBlocco3AggiornatoRidisegnaLaPaginaApertaCheLoMostra) {
  Programma p;
  for (IdForm id : {IdForm::FRM_GSKCommutazione, IdForm::FRM_GSKGestione, IdForm::FrmObd, IdForm::FRM_GSKSensori}) {
    p.f().Form(id)->CaricaLingua();
    p.f().Form(id)->RiempiCmbSwtch();
  }
  // OBD reading and adaptivity on: the OBD page's enable choice then follows block 3.
  ASSERT_TRUE(p.c().Modello.ImpostaValore(BLOCCO_STATO, 2, 0x0C));
  ControllaRidisegno(p, BLOCCO_CONFIGURAZIONE,
                     {{SCHEDA_COMMUTAZIONE, IdForm::FRM_GSKCommutazione, true},
                      {SCHEDA_SENSORI, IdForm::FRM_GSKSensori, true},
                      {SCHEDA_GESTIONE, IdForm::FRM_GSKGestione, true},
                      {SCHEDA_SEQUENZA, IdForm::FRM_GSKGestione, false},
                      {SCHEDA_OBD, IdForm::FrmObd, true}});
}

// The OBD page and the adaptive map page, open, redraw on the notice of a block they
// show and on no other's; the configuration bytes reach the map page through the
// program's services. A page that is not open hears nothing and shows the blocks as
// they stand when it is entered.
TEST(FabbricaPagine, LePagineObdEMappaAdattativaRidisegnanoSuiBlocchiCheMostrano) {
  Programma p;
  for (IdForm id : {IdForm::FrmObd, IdForm::FRM_GSKMap}) {
    p.f().Form(id)->CaricaLingua();
    p.f().Form(id)->RiempiCmbSwtch();
  }
  ModelloEcu& m = p.c().Modello;
  RegistroPagine& r = p.c().Pagine;
  auto* obd = p.Pagina<FrmObd>(IdForm::FrmObd);
  auto* mappa = p.Pagina<FRM_GSKMap>(IdForm::FRM_GSKMap);
  ASSERT_NE(obd, nullptr);
  ASSERT_NE(mappa, nullptr);
  using ElementiBlocchi::ObdTempi::GESTIONE;

  // The OBD page: its management combo follows block 14, its selective list block 20.
  ASSERT_TRUE(m.ImpostaValore(BLOCCO_OBD_TEMPI, GESTIONE, 0));
  p.f().SelezioneScheda(SCHEDA_OBD);
  ASSERT_EQ(obd->CmbGestObd->currentIndex(), 0);
  ASSERT_TRUE(m.ImpostaValore(BLOCCO_OBD_TEMPI, GESTIONE, 2));
  ASSERT_TRUE(m.ImpostaValore(BLOCCO_OBD_ERR, LogicaObd::PRIMO_SLOT_DTC, 0x0133));
  for (int32_t altro : {BLOCCO_ERRORI, BLOCCO_SERVIZIO, BLOCCO_OBD_DAT3}) r.BloccoAggiornato(altro);
  EXPECT_EQ(obd->CmbGestObd->currentIndex(), 0);
  EXPECT_EQ(obd->LST_Selettivo->count(), 0);
  r.BloccoAggiornato(BLOCCO_OBD_TEMPI);
  EXPECT_EQ(obd->CmbGestObd->currentIndex(), 2);
  EXPECT_EQ(obd->LST_Selettivo->count(), 0);
  r.BloccoAggiornato(BLOCCO_OBD_ERR);
  EXPECT_EQ(obd->LST_Selettivo->count(), 1);

  // Left: a change told meanwhile reaches the page at its entry.
  p.f().SelezioneScheda(SCHEDA_MENU);
  ASSERT_TRUE(m.ImpostaValore(BLOCCO_OBD_TEMPI, GESTIONE, 1));
  ASSERT_TRUE(m.ImpostaValore(BLOCCO_OBD_ERR, LogicaObd::PRIMO_SLOT_DTC + 1, 0x0171));
  r.BloccoAggiornato(BLOCCO_OBD_TEMPI);
  r.BloccoAggiornato(BLOCCO_OBD_ERR);
  EXPECT_EQ(obd->CmbGestObd->currentIndex(), 2);
  EXPECT_EQ(obd->LST_Selettivo->count(), 1);
  p.f().SelezioneScheda(SCHEDA_OBD);
  EXPECT_EQ(obd->CmbGestObd->currentIndex(), 1);
  EXPECT_EQ(obd->LST_Selettivo->count(), 2);

  // The adaptive map page: its MAP adaptivity box follows block 2, its target the
  // configuration bytes.
  namespace L = LogicaMappaAdattativa;
  p.f().SelezioneScheda(SCHEDA_MAPPA_ADATTATIVA);
  const bool spuntata = mappa->chkmaptmode->isChecked();
  const QString obiettivo = mappa->lblmaptarget->text();
  const int32_t flag = m.Valore(BLOCCO_STATO, L::ADATTIVITA_MAP.Elemento);
  ASSERT_TRUE(m.ImpostaValore(BLOCCO_STATO, L::ADATTIVITA_MAP.Elemento, flag ^ L::ADATTIVITA_MAP.Maschera));
  m.ByteConfig[L::BYTE_TARGET] = static_cast<uint8_t>(m.ByteConfig[L::BYTE_TARGET] + 7);
  for (int32_t altro : {BLOCCO_ERRORI, BLOCCO_OBD_DATA, BLOCCO_OBD_ERR}) r.BloccoAggiornato(altro);
  EXPECT_EQ(mappa->chkmaptmode->isChecked(), spuntata);
  EXPECT_EQ(mappa->lblmaptarget->text(), obiettivo);
  r.BloccoAggiornato(BLOCCO_STATO);
  EXPECT_NE(mappa->chkmaptmode->isChecked(), spuntata);
  r.Servizi().ByteConfigurazioneCambiati();
  EXPECT_EQ(mappa->lblmaptarget->text(), QString::number(ModMappette::ConSegno(m.ByteConfig[L::BYTE_TARGET])));
  EXPECT_NE(mappa->lblmaptarget->text(), obiettivo);
  EXPECT_TRUE(p.b.messaggi.Mostrati().empty()) << p.b.messaggi.Mostrati()[0].Testo;
}

// Block 15 brought up to date: the switching and petrol management pages show the
// table as it now stands (the sensors page has its own test); block 2 redraws none of what block 15 gives, nor
// does block 15 on the petrol form open as the sequence page.
TEST(FabbricaPagine, IlBlocco15AggiornatoRidisegnaLaPaginaApertaCheLoMostra) {
  Programma p;
  for (IdForm id : {IdForm::FRM_GSKCommutazione, IdForm::FRM_GSKGestione}) {
    p.f().Form(id)->CaricaLingua();
    p.f().Form(id)->RiempiCmbSwtch();
  }
  // The newer firmware: the switching page's block-15 options are offered.
  p.c().Globali.FwNuovoHw3 = true;
  ControllaRidisegno(p, BLOCCO_SERVIZIO,
                     {{SCHEDA_COMMUTAZIONE, IdForm::FRM_GSKCommutazione, true},
                      {SCHEDA_GESTIONE, IdForm::FRM_GSKGestione, true},
                      {SCHEDA_SEQUENZA, IdForm::FRM_GSKGestione, false}});
}

// The injector bank links are no block: their write tells the page services, which
// redraw the offsets popup's bank boxes from configuration byte 14, on screen or not.
TEST(FabbricaPagine, IBanchiIniettoriCambiatiRidisegnanoIlPopup) {
  Programma p;
  FrmInjSetPopUp* popup = p.Pagina<FrmInjSetPopUp>(IdForm::FrmInjSetPopUp);
  ASSERT_NE(popup, nullptr);
  ModelloEcu& m = p.c().Modello;
  ASSERT_TRUE(m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 1, 4));
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 16 - i, 3));
  for (bool aperto : {true, false}) {
    SCOPED_TRACE(aperto);
    p.f().SelezioneScheda(aperto ? SCHEDA_DIAGNOSI_INIETTORI : SCHEDA_MENU);
    p.K().SlotComandoPendente = 0;
    m.ByteConfig[14] = 0x01;
    p.c().Pagine.Servizi().BanchiIniettoriCambiati();
    EXPECT_TRUE(popup->ChkBank[0]->isChecked());
    m.ByteConfig[14] = 0x02;
    p.c().Pagine.Servizi().BanchiIniettoriCambiati();
    EXPECT_FALSE(popup->ChkBank[0]->isChecked());
    EXPECT_TRUE(popup->ChkBank[1]->isChecked());
    EXPECT_EQ(p.K().SlotComandoPendente, 0);  // a redraw never posts
  }
}

TEST(FabbricaPagine, UnTickSenzaNovitaNonRidisegnaNulla) {
  Programma p;
  ContestoPrincipale& c = p.c();
  // As the connect leaves the window: the strip and the fuel switch in the search
  // strip's place.
  c.Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
  p.f().Finestra(IdForm::FRM_GSKPortSearch)->hide();
  c.Pagine.Servizi().MostraStrisciaLive();
  p.f().MostraCommutatore(true);
  ASSERT_TRUE(c.Modello.ImpostaValore(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::PERIOD_GM, 2500));
  ASSERT_TRUE(c.Modello.ImpostaValore(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::PRESS_1, 1100));
  // The page ticks alone, each followed by the repaints it asked for (no bridge runs
  // here, so the window's own timers are stopped: the main timer's poll would fail).
  p.f().Timer1.stop();
  p.f().Timer2.stop();
  auto ticks = [&](int n) {
    for (int i = 0; i < n; ++i) {
      p.K().SlotComandoPendente = 0;
      p.f().Timer2_Timer();
      QApplication::processEvents();
    }
  };
  struct Vista {
    const char* nome;
    const QWidget* w;
  };
  auto ridisegnati = [&](const ContaDisegni& d, const std::vector<Vista>& viste) {
    std::string r;
    for (const Vista& v : viste)
      if (d.Albero(v.w) > 0) r += std::string(v.nome) + " x" + std::to_string(d.Albero(v.w)) + " ";
    return r;
  };
  const std::vector<Vista> sempre = {{"strip", p.f().Finestra(IdForm::FRM_GSKDashBoard)},
                                     {"fuel switch", p.f().Finestra(IdForm::FrmCommutatore)},
                                     {"link mark", p.f().Finestra(IdForm::FRM_GSKConnected)}};
  for (int32_t scheda : {SCHEDA_MENU, SCHEDA_MONITOR}) {
    SCOPED_TRACE(scheda);
    p.f().SelezioneScheda(scheda);
    ticks(8);  // shown, painted once, the link mark on its connected picture
    for (const Vista& v : sempre) ASSERT_TRUE(v.w->isVisible()) << v.nome;
    ContaDisegni disegni;
    ticks(12);
    std::vector<Vista> viste = sempre;
    viste.push_back({"page", scheda == SCHEDA_MENU ? p.f().Finestra(IdForm::FRM_GSKMenu)
                                                    : p.f().Finestra(IdForm::FRM_GSKMain)});
    EXPECT_EQ(ridisegnati(disegni, viste), "") << disegni.Elenco();
  }
  // The engine speeds up: its dial repaints; the pressure dial, with nothing new, not.
  ContaDisegni disegni;
  ASSERT_TRUE(c.Modello.ImpostaValore(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::PERIOD_GM, 3100));
  ticks(1);
  EXPECT_GT(disegni.Di(p.f().Monitor()->TK_RPM), 0);
  EXPECT_EQ(disegni.Di(p.f().Monitor()->TK_Press), 0);
  EXPECT_EQ(disegni.Di(p.f().Monitor()->TK_TRID), 0);
}

// AXIS on the full map editor, pressed as the installer presses it: a mouse press and
// release at its centre, delivered by the window to whatever control lies there: it
// opens the axis editor. The correction bar under the column of buttons hides none of
// them, nor do they hide the bar's scale texts.
TEST(FabbricaPagine, AxisSulLEditorDellaMappaSiPremeColMouse) {
  Programma p;
  auto* matrice = p.Pagina<FrmMatrix>(IdForm::FrmMatrix);
  ASSERT_NE(matrice, nullptr);
  // The main window at the size that gives the pages their design size.
  p.f().resize((12000 + 345) / 15, (7005 + 3225) / 15);
  p.f().SelezioneScheda(SCHEDA_MATRICE);
  QApplication::processEvents();
  ASSERT_TRUE(matrice->CmdChgAxis->isVisible());
  EXPECT_TRUE(ControlloTesti::PulsantiCoperti(*matrice).empty())
      << ControlloTesti::Elenco(ControlloTesti::PulsantiCoperti(*matrice));
  for (QLabel* l : matrice->findChildren<QLabel*>(QRegularExpression("^LblCorr"))) {
    if (!l->isVisible()) continue;
    const QPoint centro = l->mapTo(matrice->window(), l->rect().center());
    EXPECT_EQ(matrice->window()->childAt(centro), l) << "'" << l->text().toStdString() << "' is covered";
  }
  std::string aperta;
  QTimer attesa;
  attesa.setInterval(20);
  QObject::connect(&attesa, &QTimer::timeout, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      aperta = m->metaObject()->className();
      m->close();
    }
  });
  attesa.start();
  ControlloTesti::ClicAlCentro(*matrice->CmdChgAxis);
  for (int i = 0; i < 50 && aperta.empty(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(aperta, "FrmChangeAxis");
}
