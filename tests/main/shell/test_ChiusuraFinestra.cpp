// The main window's close: refused during a firmware update, deferred to the main loop
// when the user asks, and carried out by the loop: the bridge this tool started is
// told to quit and is gone afterwards, every form is unloaded in its order, and the
// older release is started from the program folder when asked, a failed start
// reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>
#include <chrono>
#include <sys/stat.h>

#include "common/platform/File.h"
#include "common/platform/Processi.h"
#include "main/link/ModPipe.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKMenu.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/AlberoProva.h"

namespace {

// The window's close box: a close the user makes.
void ChiudiDallUtente(MDIFrm& f) {
  QCloseEvent e;
  e.setAccepted(true);
  QApplication::sendEvent(&f, &e);
}

// Runs the main loop's tick once the exit is requested, until the window has closed.
bool ChiusaDalCicloPrincipale(MDIFrm& f) {
  f.Timer1_Timer();
  return AttendiFinche([&] {
    QApplication::processEvents();
    return f.Chiusa();
  }, 5000);
}

// The unloads and window closes recorded since the last look.
Registro Scaricate(BancoFinestra& b) {
  Registro r;
  for (const std::string& v : b.Nuove())
    if (v.ends_with("Unload") || v.starts_with("Chiudi")) r.push_back(v);
  return r;
}

}  // namespace

TEST(MDIFrmChiusura, LaChiusuraDellUtentePassaDalCicloPrincipale) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  f.show();
  ChiudiDallUtente(f);
  EXPECT_FALSE(f.Chiusa());
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(b.c->Sessione.RichiestaUscita, 1);
  EXPECT_FALSE(f.Timer2.isActive());
  EXPECT_TRUE(f.Timer1.isActive());
  // The home menu's Exit does the same.
  BancoFinestra b2;
  b2.finestra->Menu()->BUT_Round_Click(7);
  EXPECT_EQ(b2.c->Sessione.RichiestaUscita, 1);
  EXPECT_FALSE(b2.finestra->Timer2.isActive());
  EXPECT_FALSE(b2.finestra->Chiusa());
  int16_t cancel = 0;
  b2.finestra->MDIForm_QueryUnload(cancel, MDIFrm::UNLOAD_UTENTE);
  EXPECT_EQ(cancel, 1);
  // The next tick closes the window.
  bool segnalata = false;
  QObject::connect(&f, &MDIFrm::FinestraChiusa, [&] { segnalata = true; });
  EXPECT_TRUE(ChiusaDalCicloPrincipale(f));
  EXPECT_TRUE(segnalata);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(b.c->Sessione.StatoSessioneAttuale, SESSIONE_USCITA);
}

TEST(MDIFrmChiusura, DuranteLAggiornamentoFirmwareNessunaChiusura) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  f.show();
  b.c->Sessione.StatoSessioneAttuale = SESSIONE_AGGIORNAMENTO_FW;
  ChiudiDallUtente(f);
  EXPECT_EQ(b.c->Sessione.RichiestaUscita, 0);
  EXPECT_TRUE(f.Timer2.isActive());
  f.ChiudiDaProgramma();
  EXPECT_FALSE(f.Chiusa());
  EXPECT_TRUE(f.isVisible());
  int16_t cancel = 0;
  f.MDIForm_QueryUnload(cancel, MDIFrm::UNLOAD_CODICE);
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(Scaricate(b), Registro{});
  // Once the update is over the close goes through.
  b.c->Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
  f.ChiudiDaProgramma();
  EXPECT_TRUE(f.Chiusa());
}

TEST(MDIFrmChiusura, IlPonteEsceNessunProcessoRestaLeFormNellOrdine) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  ContestoPrincipale& c = *b.c;
  // A recording bridge started by this tool, beside the program.
  const std::string ponte = c.CartellaProgramma + "/CordBrm";
  SostituisciEseguibile(GSK_PONTE_REGISTRATORE, ponte);
  c.PercorsoPonte = ponte;
  ModPipe::CreaProcessoPipe(c.Pipe, ponte);
  const Piattaforma::IdProcesso pid = c.Pipe.Ponte.Pid();
  ASSERT_GT(pid, 0);
  const std::string registro = c.CartellaProgramma + "/RegistroPipe.txt";
  ASSERT_TRUE(AttendiFinche([&] { return !RigheFile(registro).empty(); }, 5000));
  b.Nuove();

  c.Sessione.RichiestaUscita = 1;
  ASSERT_TRUE(ChiusaDalCicloPrincipale(f));
  // Asked to quit through its pipe, and gone.
  std::vector<std::string> righe = RigheFile(registro);
  ASSERT_GE(righe.size(), 2u);
  EXPECT_EQ(righe[righe.size() - 2], "PIPE_ESCI ");
  EXPECT_EQ(righe.back(), "FINE");
  EXPECT_FALSE(Piattaforma::ProcessoEsiste(pid));
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  // Every form unloaded, in the window's order, the pages' own windows among them
  // (the window's own forms record nothing); the wizard first, while the bridge still
  // answers the write that puts its test's changes back.
  EXPECT_EQ(Scaricate(b), (Registro{"ChiudiWizard",
                                    "FRM_GSKMap.Form_Unload",
                                    "FRM_GSKCommutazione.Form_Unload",
                                    "FRM_GSKCarburazione.Form_Unload",
                                    "FRM_GSKDiagnosi.Form_Unload",
                                    "FRM_GSKSensori.Form_Unload",
                                    "FRM_GSKGestione.Form_Unload",
                                    "FRM_GSKLoadSave.Form_Unload",
                                    "FrmCommutatore.Form_Unload",
                                    "FrmMisc.Form_Unload",
                                    "FrmLogger.Form_Unload",
                                    "FrmInjSetPopUp.Form_Unload",
                                    "FrmSeqInj.Form_Unload",
                                    "FrmRetta.Form_Unload",
                                    "FrmError.Form_Unload",
                                    "FrmFirmware.Form_Unload",
                                    "FrmCompensa.Form_Unload",
                                    "FrmAutoTuning.Form_Unload",
                                    "ChiudiReplay",
                                    "ChiudiDatiLive",
                                    "FRM_GSKLambda.Form_Unload",
                                    "FrmObd.Form_Unload",
                                    "ChiudiImmissioneValore",
                                    "FrmMatrix.Form_Unload",
                                    "ChiudiCorrezioneObd",
                                    "ChiudiArchivioInstallatore"}));
  // Nothing points at the forms any more, and a late call finds none.
  for (int32_t id = 0; id < NUMERO_SCHEDE; ++id) EXPECT_FALSE(c.Pagine.Registrata(id)) << id;
  f.SelezioneScheda(SCHEDA_MONITOR);
  f.MDIForm_Resize();
  f.Timer2_Timer();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.AreaClient()->findChildren<FormPagina*>().size(), 0);
}

// A bridge that is alive but no longer answers: the close waits one pipe period for
// the quit, says so once, and the bridge is ended all the same.
TEST(MDIFrmChiusura, PonteBloccatoTrattieneLaChiusuraUnPeriodo) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  ContestoPrincipale& c = *b.c;
  const std::string ponte = c.CartellaProgramma + "/CordBrm";
  SostituisciEseguibile(GSK_PONTE_FINTO, ponte);
  c.PercorsoPonte = ponte;
  ASSERT_EQ(c.Pipe.Ponte.Avvia(ponte, {"CordBrm", "muto"}), Piattaforma::EsitoAvvio::Ok);
  const Piattaforma::IdProcesso pid = c.Pipe.Ponte.Pid();
  ASSERT_GT(pid, 0);
  c.Impostazioni.AttesaPipe_usec = 2000000;

  c.Sessione.RichiestaUscita = 1;
  const auto inizio = std::chrono::steady_clock::now();
  ASSERT_TRUE(ChiusaDalCicloPrincipale(f));
  const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  EXPECT_GE(secondi, 1.9) << "the quit is waited for";
  EXPECT_LT(secondi, 5.0) << "one period, not three";
  std::vector<std::string> testi;
  for (const auto& m : b.messaggi.Mostrati()) testi.push_back(m.Testo);
  EXPECT_EQ(testi, std::vector<std::string>{"Error 007 - Time Out"});
  EXPECT_FALSE(Piattaforma::ProcessoEsiste(pid));
}

TEST(MDIFrmChiusura, SenzaPonteNessunMessaggioDiUscita) {
  BancoFinestra b;
  ASSERT_EQ(b.c->Pipe.Ponte.Pid(), 0);
  b.c->Sessione.RichiestaUscita = 1;
  EXPECT_TRUE(ChiusaDalCicloPrincipale(*b.finestra));
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
}

TEST(MDIFrmChiusura, LaVecchiaVersioneParteDallaCartellaDelProgramma) {
  BancoFinestra b;
  ContestoPrincipale& c = *b.c;
  // The older release: a program that notes where it was started from and its
  // arguments (none).
  const std::string segno = b.t.File("avviata.txt");
  const std::string vecchio =
      b.t.Scrivi("gsk/bin/BrimoraOld", "#!/bin/sh\necho \"$0 $#\" > '" + segno + "'\n");
  ASSERT_EQ(::chmod(vecchio.c_str(), 0700), 0);
  c.Globali.RichiestaVecchioProgramma = true;
  c.Sessione.RichiestaUscita = 1;
  ASSERT_TRUE(ChiusaDalCicloPrincipale(*b.finestra));
  ASSERT_TRUE(AttendiFinche([&] { return !LeggiTutto(segno).empty(); }, 5000));
  EXPECT_EQ(LeggiTutto(segno), vecchio + " 0\n");
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
}

TEST(MDIFrmChiusura, UnaVecchiaVersioneCheNonParteVieneDetta) {
  BancoFinestra b;
  ContestoPrincipale& c = *b.c;
  c.Globali.RichiestaVecchioProgramma = true;
  c.Sessione.RichiestaUscita = 1;
  // None there: the close still goes through, and says what could not start.
  ASSERT_TRUE(ChiusaDalCicloPrincipale(*b.finestra));
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  const std::string& testo = b.messaggi.Mostrati()[0].Testo;
  EXPECT_NE(testo.find("could not be started"), std::string::npos) << testo;
  EXPECT_NE(testo.find(c.CartellaProgramma + "/BrimoraOld"), std::string::npos) << testo;
  // A file that is no program is no better.
  std::string errore;
  b.t.Scrivi("gsk/bin/BrimoraOld", "not a program\n");
  EXPECT_FALSE(ModMain::AvviaVecchioProgramma(c.CartellaProgramma, errore));
  EXPECT_NE(errore.find("BrimoraOld"), std::string::npos) << errore;
}
