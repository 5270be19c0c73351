// The 100 ms page refresh: what each open page gets, the strips and floating windows
// refreshed on every tick, the map cursors under the compensation window, the OBD
// correction window closing itself, what waits for a hold on the installer's input to
// end, and the guard: nothing once the exit is asked, no tick inside another, free
// again after a fault.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/PompaMessaggi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKConnected.h"
#include "tests/support/BancoFinestra.h"

namespace {

// What one tick asked, without the page change that opened the page.
Registro Tick(BancoFinestra& b) {
  b.Nuove();
  b.finestra->Timer2_Timer();
  return b.Nuove();
}

// The strip and the fuel switch on every tick (the strip is the window's own and
// records nothing).
const Registro SEMPRE = {"FrmCommutatore.AggiornaRealTime", "SegnaPuntoLavoroRaggiunto"};

Registro Con(Registro a, const Registro& altre) {
  a.insert(a.end(), altre.begin(), altre.end());
  return a;
}

}  // namespace

TEST(MDIFrmTimer2, OgniPaginaApertaHaISuoiMembri) {
  BancoFinestra b;
  struct Caso {
    int32_t id;
    int32_t parito;  // FrmCompensa.Parito
    Registro pagina;
  };
  const std::vector<Caso> casi = {
      {0, 0, {}},  // the live monitor: the window's own
      {1, 0, {}},
      {2, 0, {"FrmRetta.AggiornaRealTime"}},
      {3, 0, {"FRM_GSKDiagnosi.AggiornaRealTime", "FrmInjSetPopUp.AggiornaRealTime"}},
      {5, 0, {"FrmAutoTuning.AggiornaRealTime"}},
      {6, 0, {"FRM_GSKMap.AggiornaRealTime"}},
      {7, 0, {"FrmObd.AggiornaRealTime"}},
      {8, 0, {"FrmCompensa.AggiornaRealTime"}},
      {8, 12, {"FrmCompensa.AggiornaRealTime", "FrmMatrix.AggiornaRealTime"}},
      {8, 19, {"FrmCompensa.AggiornaRealTime", "FRM_GSKCarburazione.AggiornaRealTime"}},
      {8, 2, {"FrmCompensa.AggiornaRealTime", "FrmRetta.AggiornaRealTime"}},
      {10, 0, {}},
      {11, 0, {"FrmError.AggiornaRealTime"}},
      {12, 0, {"FrmMatrix.AggiornaRealTime"}},
      {13, 0, {}},
      {14, 0, {"FRM_GSKLambda.AggiornaRealTime"}},
      {15, 0, {}},
      {16, 0, {}},  // the home menu: the window's own
      {17, 0, {"FRM_GSKCommutazione.AggiornaRealTime"}},
      {18, 0, {"FRM_GSKSensori.AggiornaRealTime"}},
      {19, 0, {"FRM_GSKCarburazione.AggiornaRealTime"}},
      {20, 0, {"FRM_GSKGestione.AggiornaRealTime"}},
      {21, 0, {}},
      {22, 0, {"FRM_GSKDiagnosi.AggiornaRealTime"}},
      {4, 0, {}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE("page " + std::to_string(k.id) + " from " + std::to_string(k.parito));
    b.finestra->SelezioneScheda(k.id);
    b.servizi.Parito = k.parito;
    EXPECT_EQ(Tick(b), Con(SEMPRE, k.pagina));
  }
}

TEST(MDIFrmTimer2, FinestreApertePrimaEDopoLaPagina) {
  BancoFinestra b;
  DatiSessione& d = b.finestra->Sessione().Dati;
  b.finestra->SelezioneScheda(SCHEDA_LOGGER);  // no page member of its own
  d.FinestraDatiAperta = -1;
  d.MappettaAperta = 1;
  d.WizardAperto = -1;
  d.TesterAperto = -1;
  b.c->ServiziModulo.StatoSospensioneAdattivita = SOSPENSIONE_ATTIVA;
  EXPECT_EQ(Tick(b), (Registro{"AggiornaDatiLive", "FrmCommutatore.AggiornaRealTime", "SegnaPuntoLavoroRaggiunto",
                               "AggiornaMappettaLive", "PassoWizard", "LampeggiaSospensioneAdattivita",
                               "AggiornaScanTool", "PostaRichiestaScanTool"}));
}

TEST(MDIFrmTimer2, LaFinestraObdSiChiudeERilanciaIlSuoPulsante) {
  BancoFinestra b;
  StatoObdMobile& d = b.finestra->Sessione().Dati.ObdMobile;
  b.finestra->SelezioneScheda(SCHEDA_LOGGER);
  b.servizi.ObdMobileVisibile = true;
  // Opened by the target button, refreshed while it learns.
  d.ModoRaccoltaCampioni = RACCOLTA_TARGET;
  EXPECT_EQ(Tick(b), Con({"AggiornaCorrezioneObd"}, SEMPRE));
  // Enough cells learnt: closed, and the button that opened it runs again, with the
  // collection over.
  d.CampioniSufficienti = true;
  EXPECT_EQ(Tick(b), Con({"AggiornaCorrezioneObd", "ChiudiCorrezioneObd", "RipetiPropostaObiettivo"}, SEMPRE));
  EXPECT_EQ(d.ModoRaccoltaCampioni, RACCOLTA_NESSUNA);
  EXPECT_FALSE(d.CampioniSufficienti);
  // The minimum-difference button's window.
  d.ModoRaccoltaCampioni = RACCOLTA_DIFFERENZA_MINIMA;
  d.CampioniSufficienti = true;
  EXPECT_EQ(Tick(b), Con({"AggiornaCorrezioneObd", "ChiudiCorrezioneObd", "RipetiPropostaDifferenzaMinima"}, SEMPRE));
  // Opened from the small map: refreshed; no mode: left alone.
  d.ObdMobileAttivo = true;
  EXPECT_EQ(Tick(b), Con({"AggiornaCorrezioneObd"}, SEMPRE));
  d.ObdMobileAttivo = false;
  EXPECT_EQ(Tick(b), SEMPRE);
  // Not on screen: nothing, whatever the modes say.
  b.servizi.ObdMobileVisibile = false;
  d.ModoRaccoltaCampioni = RACCOLTA_TARGET;
  EXPECT_EQ(Tick(b), SEMPRE);
}

// Inside a wait that holds the installer's input back (an exchange, the main loop's
// tick) a tick draws; what may open a window or post a command (the OBD window's
// proposal, the wizard, the page's members, the scan tool's requests) runs once the
// hold is over, in its order, once for the ticks of one hold.
TEST(MDIFrmTimer2, DentroUnaTrattenutaDisegnaEPoiAgisce) {
  BancoFinestra b;
  PompaMessaggiQt pompa;
  Pompa::Imposta(&pompa);
  MDIFrm& f = *b.finestra;
  f.Timer1.stop();
  DatiSessione& d = f.Sessione().Dati;
  f.SelezioneScheda(SCHEDA_ERRORI);
  d.WizardAperto = -1;
  d.TesterAperto = -1;
  b.servizi.ObdMobileVisibile = true;
  d.ObdMobile.ModoRaccoltaCampioni = RACCOLTA_TARGET;
  d.ObdMobile.CampioniSufficienti = true;
  b.Nuove();
  const Registro disegno = {"AggiornaCorrezioneObd", "FrmCommutatore.AggiornaRealTime", "SegnaPuntoLavoroRaggiunto",
                            "AggiornaScanTool"};
  {
    Pompa::TrattieniIngresso trattenuta;
    f.Timer2_Timer();
    f.Timer2_Timer();
    QApplication::processEvents();
    EXPECT_EQ(b.Nuove(), Con(disegno, disegno));
  }
  QApplication::processEvents();
  EXPECT_EQ(b.Nuove(), (Registro{"ChiudiCorrezioneObd", "RipetiPropostaObiettivo", "PassoWizard",
                                 "FrmError.AggiornaRealTime", "PostaRichiestaScanTool"}));
  EXPECT_EQ(f.Timer2Occupato(), 0);
  Pompa::Imposta(nullptr);
}

TEST(MDIFrmTimer2, GuardiaUscitaEGuasti) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  // Inside a running tick a tick returns at once.
  f.Timer2Occupato() = 1;
  EXPECT_EQ(Tick(b), Registro{});
  f.Timer2Occupato() = 0;
  // A fault in a page member: reported once, the guard free again.
  f.SelezioneScheda(SCHEDA_ERRORI);
  static_cast<FormRegistrata*>(b.Form(IdForm::FrmError))->Guasto = true;
  Tick(b);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "Timer2_Timer_Err: pagina guasta");
  EXPECT_EQ(f.Timer2Occupato(), 0);
  EXPECT_EQ(Tick(b), Con(SEMPRE, {"FrmError.AggiornaRealTime"}));
  // Once the exit is asked, no tick redraws anything and the guard stays set.
  b.c->Sessione.RichiestaUscita = 1;
  EXPECT_EQ(Tick(b), Registro{});
  EXPECT_EQ(f.Timer2Occupato(), 1);
  EXPECT_EQ(Tick(b), Registro{});
}

TEST(MDIFrmTimer2, LIconaSegueLoStatoDellaSessione) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  FRM_GSKConnected& icona = *f.Connessione();
  ContestoPrincipale& c = *b.c;
  auto ticks = [&](int n) {
    for (int i = 0; i < n; ++i) f.Timer2_Timer();
  };
  EXPECT_EQ(icona.ImmagineMostrata(), 5);  // offline from the load
  c.Sessione.StatoSessioneAttuale = SESSIONE_RICERCA;
  ticks(5);
  EXPECT_EQ(icona.ImmagineMostrata(), 5);
  ticks(1);
  EXPECT_EQ(icona.ImmagineMostrata(), 0);
  ticks(6);
  EXPECT_EQ(icona.ImmagineMostrata(), 1);
  c.Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
  ticks(6);
  EXPECT_EQ(icona.ImmagineMostrata(), 6);
  c.Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  ticks(6);
  EXPECT_EQ(icona.ImmagineMostrata(), 5);
}
