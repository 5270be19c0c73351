// ZU740's Calibration page as the program builds it (its own factory, no hook bound by
// the test): Yes and Esc through the abort question, and a calibration started with
// the key off that the window's own tick aborts ten ticks later, back to idle; a
// running calibration owns the ECU: the other pages, the File menu (a save too),
// About's update, the viewer and the port choice write nothing and leave the run alone,
// and its abort leaves the ECU as it was; a firmware check that wants the update during
// the run opens the update window only once the run has given the ECU back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/TestoQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/calibration/FrmMappa.h"
#include "secondline/calibration/FrmModellazione.h"
#include "secondline/calibration/FrmTaratura.h"
#include "secondline/dialogs/FrmStartUp.h"
#include "secondline/dialogs/FrmUpdate.h"
#include "secondline/dialogs/FrmView.h"
#include "secondline/files/ModDiz.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/shell/PaginaConfigurazione.h"
#include "secondline/shell/PaginaGenerale.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/support/DialoghiFinti.h"
#include "tools/ecusim/SimulatoreEcu.h"
#include "tools/fwgen/GeneraFirmware.h"

namespace {

using BancoZU740::Attendi;
using BancoZU740::Clicca;

// The installed tree with English chosen, a short reply wait and idle gap; offline,
// or (simPorta above 0) connected to the simulated ECU on its own port, its engine
// standing with the key off.
struct Banco : BancoZU740::Banco {
  explicit Banco(int simPorta = 0, BancoZU740::Opzioni o = {}) : BancoZU740::Banco(simPorta, std::move(o)) {
    if (simPorta > 0) {
      f = ZU740::Avvia(*c, *fabbrica);
      return;
    }
    c->Comm.ComState = COM_OFFLINE;
    EXPECT_TRUE(ModDiz::CaricaDizionarioAvvio(*c));  // the stored choice, English
    f = fabbrica->CreaFinestraPrincipale();
    f->show();
    QApplication::processEvents();
  }
  bool Collegato() {
    return Attendi([&] { return c->Richieste.EcuVerificata && c->Comm.ComState == COM_LIBERA; }, 5000) &&
           Attendi([&] { return !c->Richieste.RICH_LEGGI_BLOCCO2 && !c->Richieste.RICH_LEGGI_BLOCCO3; }, 5000);
  }
  FrmTaratura* Pagina() {
    QTest::keyClick(f.get(), Qt::Key_F5);
    auto* p = dynamic_cast<FrmTaratura*>(f->Pagina(IdPagina::Taratura));
    EXPECT_EQ(f->SstMain->currentWidget(), p);
    return p;
  }
  RecStatoTaratura& T() { return f->Stato().Taratura; }
  std::string Testo(size_t voce) const { return c->Dizionario.TestiDizionario.at(voce); }
};

// The lines a word-wrapped label shows its text in, as it lays them out in its font
// and width.
std::vector<std::string> RigheMostrate(const QLabel& l) {
  std::vector<std::string> righe;
  const int larghezza = l.contentsRect().width() - 2 * l.margin() - 2 * std::max(0, l.indent());
  for (QString paragrafo : l.text().split('\n')) {
    paragrafo.remove('\r');
    QTextLayout layout(paragrafo, l.font());
    QTextOption o;
    o.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(o);
    layout.beginLayout();
    for (QTextLine r = layout.createLine(); r.isValid(); r = layout.createLine()) {
      r.setLineWidth(larghezza);
      righe.push_back(TestoQt::AByte(paragrafo.mid(r.textStart(), r.textLength()).trimmed()));
    }
    layout.endLayout();
  }
  return righe;
}

// The choices of an entry: its parts between runs of blanks.
std::vector<std::string> Scelte(const std::string& voce) {
  std::vector<std::string> v;
  size_t i = 0;
  while (i < voce.size()) {
    const size_t fine = std::min(voce.find("  ", i), voce.size());
    if (fine > i) v.push_back(voce.substr(i, fine - i));
    i = std::min(voce.find_first_not_of(' ', fine), voce.size());
  }
  return v;
}

}  // namespace

// The end screen and the abort question as the page shows them, in either language,
// the window at its size on start: each choice of Yes and of Esc stands whole on a line
// of the page's text as its word wrap lays it out.
TEST(PaginaTaratura, ScelteInteriNelleDueLingue) {
  for (const char* lingua : {"English.diz", "Italiano.diz"}) {
    SCOPED_TRACE(lingua);
    BancoZU740::Opzioni o;
    o.FileLng = {"Italiano.diz"};
    o.PrimaDelSimulatore = [lingua](BancoZU740::Banco& b) {
      b.cartella.Scrivi("ZU740/LNG/diz.con", b.radice + "\\lng\\" + lingua + "\r\n");
    };
    BancoZU740::Banco b(0, o);
    b.c->Comm.ComState = COM_OFFLINE;
    ASSERT_TRUE(ModDiz::CaricaDizionarioAvvio(*b.c));
    b.f = b.fabbrica->CreaFinestraPrincipale();
    b.f->show();
    QApplication::processEvents();
    QTest::keyClick(b.f.get(), Qt::Key_F5);
    auto* p = dynamic_cast<FrmTaratura*>(b.f->Pagina(IdPagina::Taratura));
    ASSERT_TRUE(p);
    // An engine at idle with the key on, the ECU in calibration mode: the states run.
    b.c->Dati.TempoReale.Rpm = 800;
    b.c->Dati.TempoReale.Chiave = 1;
    b.c->Dati.Blocco2.ModoEcu = 1;
    RecStatoTaratura& t = b.f->Stato().Taratura;
    const auto& testi = b.c->Dizionario.TestiDizionario;
    for (const auto& [stato, voce] : {std::pair{TARA_FINE, size_t{65}}, std::pair{TARA_CHIEDI_ANNULLA, size_t{60}}}) {
      t.Stato = stato;
      t.Annulla = 0;
      const std::vector<std::string> scelte = Scelte(testi.at(voce));
      ASSERT_EQ(scelte.size(), 2u) << testi.at(voce);
      p->LblCalMsg->setText("...");
      b.f->Timer3->start();
      const bool mostrato = Attendi(
          [&] { return TestoQt::AByte(p->LblCalMsg->text()).find(scelte[0].substr(0, 5)) != std::string::npos; },
          10000);  // each tick first reads the ECU again, three tries each read offline
      b.f->Timer3->stop();
      ASSERT_TRUE(mostrato) << int(stato) << ": " << TestoQt::AByte(p->LblCalMsg->text());
      QApplication::processEvents();
      const std::vector<std::string> righe = RigheMostrate(*p->LblCalMsg);
      std::string tutte;
      for (const std::string& r : righe) tutte += "[" + r + "] ";
      for (const std::string& scelta : scelte) {
        const bool intera = std::any_of(righe.begin(), righe.end(),
                                        [&](const std::string& r) { return r.find(scelta) != std::string::npos; });
        EXPECT_TRUE(intera) << "'" << scelta << "' parted: " << tutte;
      }
    }
    b.Ferma();
  }
}

TEST(PaginaTaratura, SiEdEscDellaFabbrica) {
  Banco b;
  FrmTaratura* p = b.Pagina();
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->Segnaposto());
  EXPECT_TRUE(p->CmdCalStart->isEnabled());
  EXPECT_FALSE(p->CmdCalCancel->isEnabled());
  EXPECT_EQ(TestoQt::AByte(p->LblCalMsg->text()), b.Testo(49));  // how to start
  RecStatoTaratura& t = b.T();

  Clicca(p->CmdCalStart);  // Yes on an idle page starts a calibration
  EXPECT_EQ(t.Stato, TARA_INIZIO);
  EXPECT_TRUE(b.f->Timer3->isActive());
  b.f->Timer3->stop();  // the steps below are the buttons' alone
  p->CmdCalCancel->setEnabled(true);
  t.Stato = TARA_ATTESA_MINIMO;

  Clicca(p->CmdCalCancel);  // Esc asks
  EXPECT_EQ(t.Stato, TARA_CHIEDI_ANNULLA);
  EXPECT_EQ(t.StatoSalvato, TARA_ATTESA_MINIMO);
  Clicca(p->CmdCalStart);  // Yes goes on where it stood
  EXPECT_EQ(t.Stato, TARA_ATTESA_MINIMO);
  Clicca(p->CmdCalCancel);
  Clicca(p->CmdCalCancel);  // Esc twice: the abort
  EXPECT_EQ(t.Stato, TARA_ANNULLA);
  EXPECT_EQ(t.Annulla, 1);

  t.Stato = TARA_FINE;  // Esc, Esc on the end screen take the result back too
  t.Annulla = 0;
  Clicca(p->CmdCalCancel);
  Clicca(p->CmdCalCancel);
  EXPECT_EQ(t.Stato, TARA_ANNULLA);
  t.Stato = TARA_RISULTATO;  // Yes on the limit result: the end screen
  Clicca(p->CmdCalStart);
  EXPECT_EQ(t.Stato, TARA_FINE);
}

TEST(PaginaTaratura, ChiaveSpentaAnnullaDopoDieciPassi) {
  Banco b(1);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(b.Collegato());
  FrmTaratura* p = b.Pagina();
  ASSERT_TRUE(p);
  RecStatoTaratura& t = b.T();
  b.f->Timer3->setInterval(5);  // the window's own tick, faster
  Clicca(p->CmdCalStart);
  ASSERT_TRUE(b.f->Timer3->isActive());
  // The simulated engine stands with the key off: entry 66, and the abort ten ticks on.
  ASSERT_TRUE(Attendi([&] { return t.ContatoreAttesa > 0; }, 10000));
  EXPECT_EQ(TestoQt::AByte(p->LblCalMsg->text()), b.Testo(66));
  EXPECT_NE(b.Testo(66), "");
  const bool fermo = Attendi([&] { return !b.f->Timer3->isActive(); }, 15000);
  ASSERT_TRUE(fermo) << int(t.Stato) << " " << t.ContatoreAttesa << " " << int(t.Annulla);
  EXPECT_EQ(t.Stato, TARA_RIPOSO);
  EXPECT_EQ(TestoQt::AByte(p->LblCalMsg->text()), b.Testo(49));
  EXPECT_EQ(b.c->Dati.Blocco2.ModoEcu, 0);
  EXPECT_TRUE(p->CmdCalStart->isEnabled());
  EXPECT_FALSE(p->CmdCalCancel->isEnabled());
}

// Closing the window mid-calibration runs the abort first: the simulated ECU is back in
// run mode with its block 2 as before the start, then the window unloads. (About 7 s:
// the start and the abort wait as long as they do on a car.)
TEST(PaginaTaratura, ChiusuraDuranteLaTaraturaAnnullaPrima) {
  Banco b(1);
  ASSERT_TRUE(b.f);
  b.sim->Accedi([](SimEcu::ModelloEcu& e) {
    e.SecondaLinea().ImpostaMotoreTaratura(SimEcu::ModelloSecondaLinea::MotoreTaratura{});
    e.SecondaLinea().Blocco2()[CampiSecondaLinea::Blocco2::OPZIONI] = 0x11;
  });
  ASSERT_TRUE(b.Collegato());
  std::string prima;
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) { prima = e.SecondaLinea().Blocco2(); });
  FrmTaratura* p = b.Pagina();
  ASSERT_TRUE(p);
  RecStatoTaratura& t = b.T();
  b.f->Timer3->setInterval(20);
  Clicca(p->CmdCalStart);
  ASSERT_TRUE(Attendi([&] { return t.Stato == TARA_PREPARAZIONE; }, 8000));
  SimEcu::ModelloSecondaLinea::Modo modo{};
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) { modo = e.SecondaLinea().ModoEcu(); });
  EXPECT_EQ(modo, SimEcu::ModelloSecondaLinea::Slave);

  bool chiusa = false;
  QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
  b.f->close();  // (the close's own message pump may already run the abort)
  ASSERT_TRUE(Attendi([&] { return chiusa; }, 15000));
  EXPECT_EQ(t.Stato, TARA_RIPOSO);
  std::string dopo;
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) {
    modo = e.SecondaLinea().ModoEcu();
    dopo = e.SecondaLinea().Blocco2();
  });
  EXPECT_EQ(modo, SimEcu::ModelloSecondaLinea::Run);
  EXPECT_EQ(static_cast<uint8_t>(dopo[CampiSecondaLinea::Blocco2::OPZIONI]), 0x11);
  EXPECT_EQ(dopo[CampiSecondaLinea::Blocco2::CARBURANTE_RICHIESTO],
            prima[CampiSecondaLinea::Blocco2::CARBURANTE_RICHIESTO]);
}

namespace {

// The requests that change the ECU (its memory, its mode or its fuel).
bool Scrittura(uint8_t comando) {
  static constexpr uint8_t SCRITTURE[] = {CMD_SET_ECU_SLAVE,
                                          CMD_SET_ECU_RUN,
                                          CMD_WRT_MEM2,
                                          CMD_WRT_MEM3,
                                          CMD_WRT_MEM7,
                                          CMD_WRT_TBL_COR,
                                          CMD_CANC_ERR,
                                          CMD_SAVE_FLASH,
                                          CMD_CANC_SMPL_BNZ,
                                          CMD_CANC_SMPL_GAS,
                                          CMD_CANC_ISTO,
                                          CMD_WRITE_COMP_RID_TEMP,
                                          CMD_WRITE_COMP_GAS_TEMP,
                                          CMD_WRITE_COMP_PRES_GAS,
                                          CMD_WRIT_CMP_SMAG,
                                          CMD_WRIT_CAMP_RIS,
                                          CMD_WRIT_DCOL};
  return std::find(std::begin(SCRITTURE), std::end(SCRITTURE), comando) != std::end(SCRITTURE);
}

// What the simulated ECU holds that a configuration holds: blocks 2 (less the fuel it
// runs on and its mode, the engine's state), 3 and 7, the correction table and the
// compensation tables.
std::string MemoriaEcu(SimEcu::SimulatoreEcu& sim) {
  std::string m;
  sim.Accedi([&](SimEcu::ModelloEcu& e) {
    auto& s = e.SecondaLinea();
    std::string b2 = s.Blocco2();
    b2[CampiSecondaLinea::Blocco2::CARBURANTE_ATTUALE] = b2[CampiSecondaLinea::Blocco2::MODO_ECU] = 0;
    m = b2 + "|" + s.Blocco3() + "|" + s.Blocco7() + "|";
    for (size_t k = 0; k < 192; ++k) m += std::to_string(s.Tabelle().Correzione(k)) + " ";
    using M = SimEcu::MemoriaTabelleSecondaLinea;
    for (M::Compensazione t : {M::TempRid, M::TempGas, M::Pressione, M::Smagrimento})
      m += "|" + s.Tabelle().DatiCompensazione(t);
  });
  return m;
}

// The firmware image in BIN, the ECU's own build with the given minor version (the
// ECU runs 02.05).
void ScriviImmagine(BancoZU740::Banco& b, uint8_t versione) {
  GeneraFirmware::Opzioni o;
  o.Tratti = {{0xFF0000, GeneraFirmware::Riempimento(1000, 3)},
              {0xFFE000, GeneraFirmware::Identita(2, versione, 1, 2, 2011, "P905 CUSTA C0001")}};
  o.IndirizzoInFondo = true;
  b.cartella.Scrivi("ZU740/BIN/EcuInj905.frh", GeneraFirmware::TestoInChiaro(GeneraFirmware::Righe(o)));
}

// Connected to an engine whose reducer is too cold (a calibration started waits in its
// preparation), the start-up's reads over.
::testing::AssertionResult CollegaAMotoreFreddo(Banco& b) {
  SimEcu::ModelloSecondaLinea::MotoreTaratura motore;
  motore.TempRiduttore = 30;
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) { e.SecondaLinea().ImpostaMotoreTaratura(motore); });
  if (!b.Collegato()) return ::testing::AssertionFailure() << "not connected";
  if (!Attendi([&] { return !b.f->Stato().LetturaInizialeInCorso; }, 8000))
    return ::testing::AssertionFailure() << "the start-up's reads did not end";
  return ::testing::AssertionSuccess();
}

// Start pressed, the run held in its preparation (the reducer too cold, the tick
// stopped): from then on every frame the ECU gets comes from another road than the run.
::testing::AssertionResult AvviaEFermaInPreparazione(Banco& b) {
  FrmTaratura* p = b.Pagina();
  if (!p) return ::testing::AssertionFailure() << "no calibration page";
  RecStatoTaratura& t = b.T();
  b.f->Timer3->setInterval(20);
  Clicca(p->CmdCalStart);
  if (!Attendi([&] { return t.Stato == TARA_PREPARAZIONE; }, 10000))
    return ::testing::AssertionFailure() << "the run is in state " << int(t.Stato);
  b.f->Timer3->stop();
  Attendi([] { return false; }, 300);
  b.sim->AzzeraScambi();
  return ::testing::AssertionSuccess();
}

}  // namespace

// A running calibration owns the ECU. The installer then tries every other road to it:
// a Configuration option, Alfa up on the Modeling page, the Map page's dynamic
// adaptivity box, the General page's fuel picture (and the strip's), File - Load
// configuration (the menu, and the function itself), and from a table the roads that
// would take the run's ECU or its line: About's "Update firmware", File - Save
// configuration (the ECU holds the run's passing state), Project - Device, and the
// General page's VIEW, whose recording leaves the run's polling on. The pages, menu
// items and buttons are shut, no other window opens, the link stays as the run has it,
// the simulated ECU receives no write at all meanwhile and nothing waits to be sent.
// Esc, Esc then aborts: the ECU holds what it held before the start, and everything is
// open again.
TEST(PaginaTaratura, DuranteLaTaraturaNessunaAltraScrittura) {
  // An image of the ECU's own version built later: About offers the update.
  BancoZU740::Opzioni o;
  o.FileBin = {"Flash.ini"};
  o.PrimaDelSimulatore = [](BancoZU740::Banco& b) { ScriviImmagine(b, 5); };
  Banco b(1, o);
  ASSERT_TRUE(b.f);
  DialoghiFinti dialoghi;
  ASSERT_TRUE(CollegaAMotoreFreddo(b));
  const std::string prima = MemoriaEcu(*b.sim);
  const std::string file = b.radice + "\\LNG\\Default.Xar";

  FrmTaratura* p = b.Pagina();
  ASSERT_TRUE(p);
  RecStatoTaratura& t = b.T();
  ASSERT_TRUE(AvviaEFermaInPreparazione(b));

  QTest::keyClick(b.f.get(), Qt::Key_F3);
  auto* conf = dynamic_cast<PaginaConfigurazione*>(b.f->Pagina(IdPagina::Configurazione));
  ASSERT_TRUE(conf);
  EXPECT_FALSE(conf->isEnabled());
  conf->CmbSwtchRpm->setFocus();
  QTest::keyClick(conf->CmbSwtchRpm, Qt::Key_Down);

  QTest::keyClick(b.f.get(), Qt::Key_F6);
  auto* mod = dynamic_cast<FrmModellazione*>(b.f->Pagina(IdPagina::Modellazione));
  ASSERT_TRUE(mod);
  EXPECT_FALSE(mod->isEnabled());
  const float alfa = b.c->TabelleEcu.MatricePuntiMod.Alfa;
  Clicca(mod->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::AlfaUp)]);
  EXPECT_EQ(b.c->TabelleEcu.MatricePuntiMod.Alfa, alfa);

  QTest::keyClick(b.f.get(), Qt::Key_F7);
  auto* mappa = dynamic_cast<FrmMappa*>(b.f->Pagina(IdPagina::Mappa));
  ASSERT_TRUE(mappa);
  EXPECT_FALSE(mappa->isEnabled());
  Clicca(mappa->OptAdattaDina);

  QTest::keyClick(b.f.get(), Qt::Key_F2);
  auto* gen = dynamic_cast<PaginaGenerale*>(b.f->Pagina(IdPagina::Generale));
  ASSERT_TRUE(gen);
  EXPECT_FALSE(gen->ImgLogo->isEnabled());
  EXPECT_FALSE(gen->CmdService->isEnabled());
  Clicca(gen->ImgLogo);
  gen->ImgLogo_MouseUp(true);  // the strip's picture, under the Calibration page too

  EXPECT_FALSE(b.f->MnuFileLoadConf->isEnabled());
  const size_t chiestiPrima = dialoghi.chieste.size();
  dialoghi.risposte.push_back(file);
  b.f->MnuFileLoadConf->trigger();
  dialoghi.risposte.push_back(file);
  b.f->EseguiFunzione(IdFunzione::CaricaConfigurazione);
  EXPECT_EQ(dialoghi.chieste.size(), chiestiPrima);  // no file chosen only to be dropped
  EXPECT_TRUE(b.f->Trasferimenti().FileConfigurazioneInAttesa().empty());
  dialoghi.risposte.clear();

  // A window shown modally by one of the roads below (but the viewer) is noted and
  // closed at once.
  std::string modali;
  QTimer sonda;
  sonda.setInterval(20);
  QObject::connect(&sonda, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d && !dynamic_cast<FrmView*>(d)) {
      modali += d->objectName().toStdString() + " ";
      d->QDialog::done(QDialog::Rejected);
    }
  });
  sonda.start();
  const int16_t porta = b.c->Comm.ComPortMemorizzato();
  auto lineaDellaTaratura = [&] {
    EXPECT_TRUE(b.c->Richieste.EcuVerificata);
    EXPECT_FALSE(b.c->VerificaFirmware.AggiornamentoFwRichiesto);
    EXPECT_TRUE(b.f->Timer2->isActive());
    EXPECT_EQ(b.c->Comm.ComPortMemorizzato(), porta);
    EXPECT_NE(b.c->Comm.ComState, COM_OFFLINE);
    EXPECT_FALSE(b.f->Stato().RichiestaOffline);
    EXPECT_EQ(modali, "");
  };
  struct Strada {
    const char* nome;
    std::function<void()> prova;
  };
  const Strada strade[] = {
      {"About - Update firmware",
       [&] {
         b.f->MnuInfoAbout->trigger();
         QPointer<FrmStartUp> about = b.fabbrica->FinestraInformazioni();
         ASSERT_TRUE(about && about->CmdUpdateFrm->isVisible());
         EXPECT_FALSE(about->CmdUpdateFrm->isEnabled());
         Clicca(about->CmdUpdateFrm);
         Attendi([] { return false; }, 300);
         // Esc still closes it.
         ASSERT_TRUE(about && about->isVisible());
         Clicca(about->Command1);
         EXPECT_TRUE(Attendi([&] { return !about || !about->isVisible(); }, 1000));
       }},
      {"General - VIEW",
       [&] {
         // The viewer records, and stops; meanwhile the polling goes on (the run writes
         // its table and takes its petrol times through it).
         QTest::keyClick(b.f.get(), Qt::Key_F2);
         ASSERT_TRUE(gen->CmdView->isVisible() && gen->CmdView->isEnabled());
         bool registrato = false, polling = false;
         b.messaggi.Rispondi(RispostaMessaggio::No);  // not saved
         QTimer::singleShot(0, [&] {
           auto* v = dynamic_cast<FrmView*>(QApplication::activeModalWidget());
           if (!v) return;
           registrato = Attendi([&] { return v->Logica().IndiceCampione >= 3; }, 5000);
           polling = b.f->Timer2->isActive();
           Clicca(v->OptRun[1]);
           Attendi([&] { return !v->Timer1->isActive(); }, 3000);
           v->done(0);
         });
         Clicca(gen->CmdView);
         EXPECT_TRUE(registrato);
         EXPECT_TRUE(polling);
       }},
      {"File - Save configuration",
       [&] {
         // What the ECU holds now is the run's passing state, not the car's configuration.
         EXPECT_FALSE(b.f->MnuFileSaveConf->isEnabled());
         const std::string salvato = b.radice + "\\Durante.tzv";
         const size_t chieste = dialoghi.chieste.size();
         dialoghi.risposte = {salvato, salvato};
         b.f->MnuFileSaveConf->trigger();
         b.f->EseguiFunzione(IdFunzione::SalvaConfigurazione);
         EXPECT_EQ(dialoghi.chieste.size(), chieste);
         EXPECT_FALSE(Piattaforma::FileLeggibile(b.radice + "/Durante.tzv"));
         dialoghi.risposte.clear();
       }},
      {"Project - Device",
       [&] {
         EXPECT_FALSE(b.f->MnuDevice->isEnabled());
         b.f->MnuDevCom[static_cast<size_t>(porta + 1)]->trigger();
         b.f->MnuSearcCom->trigger();
         b.f->MnuOffLine->trigger();
         Attendi([] { return false; }, 300);
       }},
  };
  for (const Strada& s : strade) {
    SCOPED_TRACE(s.nome);
    s.prova();
    lineaDellaTaratura();
    modali.clear();
  }
  sonda.stop();

  Attendi([] { return false; }, 2000);  // longer than every write countdown
  size_t scritture = 0;
  std::string comandi;
  for (const SimEcu::Scambio& s : b.sim->Scambi()) {
    if (s.Richiesta.size() < 4 || !Scrittura(static_cast<uint8_t>(s.Richiesta[3]))) continue;
    ++scritture;
    comandi += ModComandi::NomeComando(static_cast<uint8_t>(s.Richiesta[3])) + " ";
  }
  EXPECT_EQ(scritture, 0u) << comandi;
  EXPECT_TRUE(b.f->Trasferimenti().FileConfigurazioneInAttesa().empty());

  // Esc, Esc: the abort gives the ECU back as it was, and the pages are the installer's again.
  QTest::keyClick(b.f.get(), Qt::Key_F5);
  b.f->Timer3->start();
  Clicca(p->CmdCalCancel);
  Clicca(p->CmdCalCancel);
  ASSERT_TRUE(Attendi([&] { return t.Stato == TARA_RIPOSO && !b.f->Timer3->isActive(); }, 20000)) << int(t.Stato);
  Attendi([] { return false; }, 1500);
  EXPECT_EQ(MemoriaEcu(*b.sim), prima);
  EXPECT_TRUE(conf->isEnabled());
  EXPECT_TRUE(mod->isEnabled());
  EXPECT_TRUE(gen->ImgLogo->isEnabled());
  EXPECT_TRUE(b.f->MnuFileLoadConf->isEnabled());
  EXPECT_TRUE(b.f->MnuFileSaveConf->isEnabled());
  EXPECT_TRUE(b.f->MnuDevice->isEnabled());
  EXPECT_TRUE(b.f->MnuDevCom[static_cast<size_t>(porta + 1)]->isEnabled());
  b.f->MnuInfoAbout->trigger();
  FrmStartUp* about = b.fabbrica->FinestraInformazioni();
  ASSERT_TRUE(about && about->CmdUpdateFrm->isVisible());
  EXPECT_TRUE(about->CmdUpdateFrm->isEnabled());
  Clicca(about->Command1);
}

// The line drops during a calibration and the link checks the ECU again on its return:
// the check wants the update (asked for, or an ECU older than the image). While the run
// owns the ECU no update window opens and nothing is written (the update would program
// the ECU and send it a configuration that the run's end then writes its copies over);
// once the abort gives the ECU back the factory's update window opens, once. A run that
// the program's close ends leaves it unopened, and the window unloads.
TEST(PaginaTaratura, AggiornamentoChiestoDuranteLaTaraturaAttendeLaFine) {
  const struct {
    const char* caso;
    uint8_t versioneImmagine;  // the image's minor version; the ECU runs 02.05
    bool chiusura;             // the run ended by the program's close, not by Esc, Esc
  } casi[] = {
      {"update asked", 5, false},
      {"ECU older than the image", 6, false},
      {"update asked, the program closes", 5, true},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.caso);
    BancoZU740::Opzioni o;
    o.FileBin = {"Flash.ini"};
    o.PrimaDelSimulatore = [](BancoZU740::Banco& b) { ScriviImmagine(b, 5); };
    Banco b(1, o);
    ASSERT_TRUE(b.f);
    ASSERT_TRUE(CollegaAMotoreFreddo(b));
    const std::string prima = MemoriaEcu(*b.sim);

    // Every showing of the update window is counted, and the window closed at once.
    int aperture = 0;
    bool aperta = false;
    QTimer sonda;
    sonda.setInterval(10);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
      FrmUpdate* w = b.fabbrica->FinestraAggiornamento();
      if (!w || !w->isVisible()) {
        aperta = false;
        return;
      }
      if (!aperta) ++aperture;
      aperta = true;
      w->QDialog::done(QDialog::Rejected);
    });
    sonda.start();

    FrmTaratura* p = b.Pagina();
    ASSERT_TRUE(p);
    RecStatoTaratura& t = b.T();
    ASSERT_TRUE(AvviaEFermaInPreparazione(b));

    if (k.versioneImmagine != 5)
      ScriviImmagine(b, k.versioneImmagine);
    else
      b.c->VerificaFirmware.AggiornamentoFwRichiesto = true;
    b.c->Richieste.EcuVerificata = false;  // the line is back: the link checks the ECU again
    ASSERT_TRUE(
        Attendi([&] { return b.c->Richieste.EcuVerificata && !b.c->VerificaFirmware.AggiornamentoFwRichiesto; }, 5000));
    Attendi([] { return false; }, 1000);
    EXPECT_EQ(aperture, 0);
    EXPECT_EQ(t.Stato, TARA_PREPARAZIONE);
    EXPECT_EQ(b.c->EcuInEsclusiva, ContestoSecondaLinea::Esclusiva::Taratura);
    std::string scritture;
    for (const SimEcu::Scambio& s : b.sim->Scambi()) {
      if (s.Richiesta.size() < 4) continue;
      const auto comando = static_cast<uint8_t>(s.Richiesta[3]);
      if (Scrittura(comando) || comando == CMD_SET_ECU_PRG || comando == CMD_ERASE_FLASH ||
          comando == CMD_WRT_FLASH_ZONE)
        scritture += ModComandi::NomeComando(comando) + " ";
    }
    EXPECT_EQ(scritture, "");

    if (k.chiusura) {
      bool chiusa = false;
      QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
      b.f->Timer3->start();
      b.f->close();  // the abort first, then the unload
      ASSERT_TRUE(Attendi([&] { return chiusa; }, 15000));
      Attendi([] { return false; }, 500);
      EXPECT_EQ(t.Stato, TARA_RIPOSO);
      EXPECT_EQ(aperture, 0);
      EXPECT_EQ(MemoriaEcu(*b.sim), prima);
      continue;
    }

    // Esc, Esc: the abort puts the ECU back as it was, then the update window opens.
    QTest::keyClick(b.f.get(), Qt::Key_F5);
    b.f->Timer3->start();
    Clicca(p->CmdCalCancel);
    Clicca(p->CmdCalCancel);
    ASSERT_TRUE(Attendi([&] { return t.Stato == TARA_RIPOSO && !b.f->Timer3->isActive(); }, 20000)) << int(t.Stato);
    EXPECT_EQ(MemoriaEcu(*b.sim), prima);
    EXPECT_TRUE(Attendi([&] { return aperture > 0 && !aperta; }, 5000));
    Attendi([] { return false; }, 1500);
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(b.c->EcuInEsclusiva, ContestoSecondaLinea::Esclusiva::Nessuna);
    b.Ferma();
  }
}

// A configuration loaded from File waits for its send, or is on its way to the ECU (the
// send's waits serve the page's buttons): Yes on the idle page starts no calibration
// and its message says why.
// The send ends, nothing stays waiting or marked as sending, and the window unloads on
// its close.
TEST(PaginaTaratura, NessunAvvioDuranteUnInvioDiConfigurazione) {
  for (const bool duranteInvio : {false, true}) {
    SCOPED_TRACE(duranteInvio ? "send under way" : "send queued");
    Banco b(1);
    ASSERT_TRUE(b.f);
    DialoghiFinti dialoghi;
    ASSERT_TRUE(CollegaAMotoreFreddo(b));
    FrmTaratura* p = b.Pagina();
    ASSERT_TRUE(p);
    RecStatoTaratura& t = b.T();
    TrasferimentiParametri& tr = b.f->Trasferimenti();

    // Yes pressed from inside the send's own waits on the line.
    bool premuto = false, sonda = false;
    std::string detto;  // the page's message right after the press
    OrologioSecondaLinea& o = b.c->Orologio;
    const auto tick = o.TickLinea;
    o.TickLinea = [&] {
      tick();
      if (!sonda || premuto || !tr.InvioInCorso) return;
      premuto = true;
      Clicca(p->CmdCalStart);
      detto = p->LblCalMsg->text().toStdString();
    };
    dialoghi.risposte.push_back(b.radice + "\\LNG\\Default.Xar");
    b.f->MnuFileLoadConf->trigger();
    ASSERT_FALSE(tr.FileConfigurazioneInAttesa().empty());
    if (duranteInvio) {
      sonda = true;
    } else {
      premuto = true;
      Clicca(p->CmdCalStart);
      detto = p->LblCalMsg->text().toStdString();
    }
    ASSERT_TRUE(Attendi([&] { return premuto && tr.FileConfigurazioneInAttesa().empty() && !tr.InvioInCorso; }, 20000))
        << premuto << " " << tr.FileConfigurazioneInAttesa() << " " << tr.InvioInCorso;
    sonda = false;
    Attendi([] { return false; }, 500);
    EXPECT_EQ(t.Stato, TARA_RIPOSO);
    EXPECT_FALSE(b.f->Timer3->isActive());
    EXPECT_EQ(b.c->EcuInEsclusiva, ContestoSecondaLinea::Esclusiva::Nessuna);
    EXPECT_TRUE(p->CmdCalStart->isEnabled());
    EXPECT_TRUE(b.f->MnuFileLoadConf->isEnabled());
    // The press was answered on the page, in words.
    EXPECT_EQ(detto, MessaggiFileZU740::Testo(*b.c, MessaggiFileZU740::IdMessaggioFile::TaraturaDuranteInvio));

    bool chiusa = false;
    QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
    b.f->close();
    EXPECT_TRUE(Attendi([&] { return chiusa; }, 10000));
  }
}
