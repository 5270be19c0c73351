// ZU740's Configuration page as the program builds it (its own factory, no hook bound
// by the test): every control and button offline, the load and save commands with
// their dialogs; then, with the window's timers running the tool's own link on a
// pseudo-terminal against the simulated second-line ECU, each kind of write read back
// from the ECU's memory: exactly the asked bytes changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Correzione.h"
#include "secondline/shell/PaginaConfigurazione.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/support/DialoghiFinti.h"
#include "tools/ecusim/Guasti.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace B3 = CampiSecondaLinea::Blocco3;

namespace {

using BancoZU740::Attendi;
using BancoZU740::Leggi;

constexpr const char* NON_DISPONIBILE = " is not available in this version of the program.";

// The bytes at which a and b differ.
std::vector<size_t> Diversi(const std::string& a, const std::string& b) {
  std::vector<size_t> d;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) d.push_back(i);
  return d;
}

// The bench with the CNG defaults installed and the file dialogs answered by the
// test; the page, the ECU's blocks and the reads that follow a connection.
struct Banco : BancoZU740::Banco {
  DialoghiFinti dialoghi;

  explicit Banco(int simPorta) : BancoZU740::Banco(simPorta, OpzioniBanco()) {}
  ~Banco() override { Ferma(); }
  static BancoZU740::Opzioni OpzioniBanco() {
    BancoZU740::Opzioni o;
    o.FileLng = {"DefaultCng.Xar"};
    return o;
  }
  PaginaConfigurazione* Pagina() {
    QTest::keyClick(f.get(), Qt::Key_F3);
    auto* p = dynamic_cast<PaginaConfigurazione*>(f->Pagina(IdPagina::Configurazione));
    EXPECT_EQ(f->SstMain->currentWidget(), p);
    return p;
  }
  // A number's text with the decimal separator of the run.
  std::string Decimale(std::string testo) const {
    for (char& ch : testo)
      if (ch == ',') ch = c->SeparatoreDecimale.empty() ? ',' : c->SeparatoreDecimale[0];
    return testo;
  }
  std::string Memoria(int n) {
    std::string b;
    sim->Accedi([&](SimEcu::ModelloEcu& m) {
      auto& s = m.SecondaLinea();
      b = n == 2 ? s.Blocco2() : n == 3 ? s.Blocco3() : n == 7 ? s.Blocco7() : s.Collaudo();
    });
    return b;
  }
  int Salvataggi() {
    int n = 0;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { n = m.SecondaLinea().Salvataggi(); });
    return n;
  }
  bool Letto() {
    const RichiesteEcu& r = c->Richieste;
    return Attendi([&] { return r.EcuVerificata && c->Comm.ComState == COM_LIBERA; }, 5000) &&
           Attendi(
               [&] {
                 return !r.RICH_LEGGI_BLOCCO2 && !r.RICH_LEGGI_BLOCCO3 && !r.RICH_LEGGI_BLOCCO7 &&
                        !r.RICH_LEGGI_COLLAUDO && !f->Stato().LetturaInizialeInCorso;
               },
               5000);
  }
  // Connected and read, the page shown, the ECU's configuration saved as the installer
  // saves it: the file's path, empty when a step failed.
  std::string ConnessoESalvato() {
    f = ZU740::Avvia(*c, *fabbrica);
    if (!f || !Letto()) return {};
    Pagina();
    const std::string salvato = radice + "\\prima.tzv";
    dialoghi.risposte.push_back(salvato);
    f->MnuFileSaveConf->trigger();
    return ModGlobFunct::EsisteFile(salvato) ? salvato : std::string();
  }
  // Waits until ECU block n differs from `prima`; the bytes that changed.
  std::vector<size_t> Cambiato(int n, const std::string& prima, int ms = 4000) {
    Attendi([&] { return Memoria(n) != prima; }, ms);
    return Diversi(prima, Memoria(n));
  }
};

void Scegli(QComboBox* cmb, const char* testo) {
  const int i = cmb->findText(QString::fromUtf8(testo));
  ASSERT_GE(i, 0) << cmb->objectName().toStdString() << " " << testo;
  cmb->setCurrentIndex(i);
}

}  // namespace

// Offline, built by the program's factory: F3 shows the page filled from the installed
// table file and the loaded blocks; every control queues its edit, every button opens
// its window or says plainly it is not available, and the load and save commands work
// through their dialogs.
TEST(PaginaConfigurazione, OgniControlloDellaFabbrica) {
  Banco b(0);
  b.c->Comm.ComState = COM_OFFLINE;
  // The start-up's part: the decimal comma and the table file's constants and lists.
  ModGlobFunct::ImpostaSeparatoreDecimale(",");
  b.c->SeparatoreDecimale = ",";
  ModZU315::CaricaCostantiConfigScale(*b.c);
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  PaginaConfigurazione* p = b.Pagina();
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->Segnaposto());
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.UltimoMessaggio();
  EXPECT_EQ(p->CmbSwtchRpm->count(), 5);
  EXPECT_EQ(p->CmbSwtchForce->itemText(0), "Disabled");
  EXPECT_EQ(p->CmbMinOn->itemText(0), "1");
  EXPECT_TRUE(p->FrmCongif->isEnabled());
  // The Modeling page's twins show the same lists and selection.
  auto* minOn2 = qobject_cast<QComboBox*>(b.f->Controllo("CmbMinOn_2"));
  ASSERT_TRUE(minOn2);
  EXPECT_EQ(minOn2->count(), p->CmbMinOn->count());
  EXPECT_EQ(minOn2->currentIndex(), p->CmbMinOn->currentIndex());
  auto* badBit = qobject_cast<QComboBox*>(b.f->Controllo("CmbBadBit"));
  ASSERT_TRUE(badBit);
  EXPECT_EQ(badBit->itemText(0), "0,12");
  // The refresh queued nothing.
  EXPECT_FALSE(ModZU315::ModifichePendenti(b.c->Dati.ModificheBlocco3));
  EXPECT_EQ(b.c->Richieste.RitardoScritturaBlocco3, 0);

  const RecBlocco3& m = b.c->Dati.ModificheBlocco3;
  // A choice made while code fills the page is no edit.
  b.f->Stato().AggiornamentoInCorso = true;
  Scegli(p->CmbSwtchRpm, "2100");
  p->ChkTurbo->click();
  b.f->Stato().AggiornamentoInCorso = false;
  EXPECT_FALSE(ModZU315::ModifichePendenti(b.c->Dati.ModificheBlocco3));
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, 0);
  p->ChkTurbo->click();  // back as the block says
  b.c->Dati.ModificheBlocco2.OpzioniBlocco2 = 0;
  Scegli(p->CmbSwtchRpm, "1800");
  EXPECT_DOUBLE_EQ(m.RpmCommutazione, 1800);
  EXPECT_EQ(b.c->Richieste.RitardoScritturaBlocco3, 1);
  Scegli(p->CmbSwtchTemp, "45");  // above the threshold: the second delay table
  EXPECT_DOUBLE_EQ(m.TempCommutazione, 45);
  EXPECT_EQ(p->CmbSwtchDelay->itemText(0), "5");
  EXPECT_DOUBLE_EQ(m.RitardoCommutazione, 1000 * p->CmbSwtchDelay->currentText().toDouble());
  Scegli(p->CmbSwtchDelay, "20");
  EXPECT_DOUBLE_EQ(m.RitardoCommutazione, 20000);
  Scegli(p->CmbSwtchForce, "60");
  EXPECT_DOUBLE_EQ(m.ForzaCommutazione, 60000);
  Scegli(p->CmbMinOn, "1,5");
  EXPECT_EQ(m.MinimoApertura, 47);  // 1500 / 32 = 46.875
  Scegli(p->CmbService, "Enabled");
  p->OptTypFuel[1]->click();
  EXPECT_EQ(m.OpzioniBlocco3 & (B3::BIT_SERVICE | B3::BIT_METANO), B3::BIT_SERVICE | B3::BIT_METANO);
  Scegli(p->CmbEmptyGas, "Active");
  EXPECT_EQ(m.GasVuoto, 1);
  EXPECT_TRUE(p->CmbSwtchBar->isEnabled());
  Scegli(p->CmbSwtchBar, "0,9");
  EXPECT_DOUBLE_EQ(m.PressioneFineGas, 900);
  Scegli(p->CmbSwtchDelayPress, "0,2");
  EXPECT_DOUBLE_EQ(m.RitardoFineGas, 200);
  p->ChkTurbo->click();
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, 0x08);
  p->CmbTpyGLS->setCurrentIndex(p->CmbTpyGLS->count() - 1);
  EXPECT_NE(m.TipoSensoreLivello, 255);
  Scegli(p->CmbSwtchBobine, "6");
  EXPECT_EQ(m.Bobine, 6);
  Scegli(p->CmbSwtchCilindri, "3");
  EXPECT_EQ(m.Cilindri, 3);
  EXPECT_EQ(b.c->Richieste.CommutazioneCilindriAttiva, 2);
  p->CmbSwtchLambda->setCurrentIndex(1);
  EXPECT_GE(m.TipoSondaLambda, 0);
  Scegli(p->CmbSwtchSeq, "3");
  EXPECT_EQ(m.SequenzaCommutazione, 3);
  Scegli(p->CmbSwtchSovra, "2");
  EXPECT_EQ(m.OpzioniBlocco3 & 0xF0, 0x20);
  Scegli(p->CmbSwtchDrect, "Decelerating");
  EXPECT_EQ(m.OpzioniBlocco3 & (B3::BIT_SERVICE | B3::BIT_METANO | B3::BIT_DIREZIONE_COMMUTAZIONE | 0xF0),
            B3::BIT_SERVICE | B3::BIT_METANO | B3::BIT_DIREZIONE_COMMUTAZIONE | 0x20);
  p->SldBadBit->setValue(3);
  EXPECT_EQ(m.BadBit, 3);
  Scegli(p->CmbAbilTemp, "Disabled");
  Scegli(p->CmbTipoSequenza, "Full group");
  EXPECT_EQ(b.c->Dati.Blocco7DaScrivere[33], 0);
  EXPECT_EQ(b.c->Dati.Blocco7DaScrivere[32], 2);
  EXPECT_EQ(b.c->Richieste.RitardoScritturaBlocco7, 2);
  // The injector type asks first: No keeps everything and reselects the ECU's type.
  ASSERT_GE(p->CmbTpyInj->count(), 2);
  const int tipo = p->CmbTpyInj->currentIndex();
  b.messaggi.Rispondi(RispostaMessaggio::No);
  p->CmbTpyInj->setCurrentIndex(tipo == 1 ? 2 : 1);
  EXPECT_EQ(m.TipoIniettore, 255);
  EXPECT_EQ(p->CmbTpyInj->currentIndex(), tipo);
  b.messaggi.Rispondi(RispostaMessaggio::Si);
  p->CmbTpyInj->setCurrentIndex(tipo == 1 ? 2 : 1);
  EXPECT_NE(m.TipoIniettore, 255);
  // Ctrl+Alt on the coils without commissioning data: said, nothing queued.
  b.messaggi.Svuota();
  p->CmbSwtchBobine->setFocus();
  QTest::keyClick(p->CmbSwtchBobine, Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_NE(b.UltimoMessaggio().find("commissioning"), std::string::npos) << b.UltimoMessaggio();
  EXPECT_EQ(b.c->Richieste.AttesaScritturaCollaudo, 0);
  // AltGr (which may come as Ctrl+Alt) is no Ctrl+Alt chord: the coils are edited.
  b.messaggi.Svuota();
  QTest::keyClick(p->CmbSwtchBobine, Qt::Key_End, Qt::ControlModifier | Qt::AltModifier | Qt::GroupSwitchModifier);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.UltimoMessaggio();
  EXPECT_EQ(m.Bobine, 8);
  QKeyEvent altGr(QEvent::KeyPress, Qt::Key_AltGr, Qt::ControlModifier | Qt::AltModifier);
  QApplication::sendEvent(p->CmbSwtchBobine, &altGr);
  QTest::keyClick(p->CmbSwtchBobine, Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier);
  QKeyEvent altGrSu(QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier);
  QApplication::sendEvent(p->CmbSwtchBobine, &altGrSu);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.UltimoMessaggio();
  EXPECT_EQ(m.Bobine, 1);

  // The window buttons: their window, or a box saying it is not available. "Reset
  // All" waits for its question's answer: Esc cancels it.
  auto finestre = [&] {
    int n = 0;
    for (QWidget* t : QApplication::topLevelWidgets()) n += t->isVisible() && t != b.f.get() ? 1 : 0;
    return n;
  };
  for (QPushButton* w : {p->CmdExpert, p->CmdMaxPower, p->CmdTpyGLS, p->CmdTpyInj, p->CmdReserVar}) {
    b.messaggi.Svuota();
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && t != b.f.get()) t->close();
    QApplication::processEvents();
    const int prima = finestre();
    int aperte = -1;
    if (w == p->CmdReserVar)
      QTimer::singleShot(50, [&] {
        aperte = finestre();
        if (auto* domanda = b.f->findChild<QWidget*>("FrmResetParam")) QTest::keyClick(domanda, Qt::Key_Escape);
      });
    w->click();
    QApplication::processEvents();
    const std::string nomePulsante = w->objectName().toStdString();
    if (w == p->CmdReserVar) {
      EXPECT_GT(aperte, prima) << nomePulsante;
      EXPECT_EQ(b.f->Stato().RispostaResetParametri, 2);
    } else if (b.messaggi.Mostrati().empty()) {
      EXPECT_GT(finestre(), prima) << nomePulsante;
    } else {
      EXPECT_NE(b.UltimoMessaggio().find(NON_DISPONIBILE), std::string::npos) << b.UltimoMessaggio();
    }
  }
  EXPECT_TRUE(b.f->Trasferimenti().FileConfigurazioneInAttesa().empty());

  // Save: ".tzv" added, the caption names the file; an existing file is replaced only
  // on Yes.
  const std::string salvato = b.radice + "\\auto.tzv";
  b.dialoghi.risposte.push_back(b.radice + "\\auto");
  b.f->MnuFileSaveConf->trigger();
  ASSERT_TRUE(ModGlobFunct::EsisteFile(salvato)) << b.UltimoMessaggio();
  EXPECT_TRUE(b.f->windowTitle().endsWith(QString::fromStdString(" - [" + Piattaforma::PercorsoNativo(salvato) + "]")));
  b.messaggi.Svuota();
  b.messaggi.Rispondi(RispostaMessaggio::No);
  Piattaforma::ScriviFileAtomico(salvato, "keep");
  b.dialoghi.risposte.push_back(salvato);
  b.f->MnuFileSaveConf->trigger();
  EXPECT_EQ(Leggi(salvato), "keep");
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_NE(b.UltimoMessaggio().find("Replace"), std::string::npos);
  // A file that cannot be written is said, and the caption keeps the last file.
  const QString titolo = b.f->windowTitle();
  b.messaggi.Svuota();
  b.dialoghi.risposte.push_back(b.radice + "\\none\\auto.tzv");
  b.f->MnuFileSaveConf->trigger();
  EXPECT_FALSE(b.messaggi.Mostrati().empty());
  EXPECT_EQ(b.f->windowTitle(), titolo);

  // Load: a missing or damaged file is said and dropped; a good one waits to be sent.
  TrasferimentiParametri& t = b.f->Trasferimenti();
  b.messaggi.Svuota();
  b.dialoghi.risposte.push_back(b.radice + "\\none.tzv");
  b.f->MnuFileLoadConf->trigger();
  EXPECT_NE(b.UltimoMessaggio().find("does not exist"), std::string::npos);
  EXPECT_TRUE(t.FileConfigurazioneInAttesa().empty());
  b.messaggi.Svuota();
  b.dialoghi.risposte.push_back(salvato);  // "keep"
  b.f->MnuFileLoadConf->trigger();
  EXPECT_FALSE(b.messaggi.Mostrati().empty());
  EXPECT_TRUE(t.FileConfigurazioneInAttesa().empty());
  const std::string predefinito = b.radice + "\\LNG\\Default.Xar";
  b.dialoghi.risposte.push_back(predefinito);
  b.f->MnuFileLoadConf->trigger();
  EXPECT_EQ(t.FileConfigurazioneInAttesa(), predefinito);
  // While it waits, another load asks nothing.
  const size_t chieste = b.dialoghi.chieste.size();
  b.f->MnuFileLoadConf->trigger();
  EXPECT_EQ(b.dialoghi.chieste.size(), chieste);
}

// With the timers running the link against the simulated ECU: each kind of write
// reaches the ECU's memory, and changes exactly what was asked.
TEST(PaginaConfigurazione, ScrittureNellaEcu) {
  Banco b(1);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(b.Letto());
  PaginaConfigurazione* p = b.Pagina();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->FrmCongif->isEnabled());
  EXPECT_EQ(p->CmbSwtchRpm->currentText(), "1500");

  // One option: only its bytes of block 3.
  std::string prima = b.Memoria(3);
  Scegli(p->CmbSwtchRpm, "1800");
  auto cambiati = b.Cambiato(3, prima);
  EXPECT_EQ(cambiati, (std::vector<size_t>{B3::RPM_COMMUTAZIONE, B3::RPM_COMMUTAZIONE + 1}));
  EXPECT_EQ(static_cast<uint8_t>(b.Memoria(3)[B3::RPM_COMMUTAZIONE]) |
                static_cast<uint8_t>(b.Memoria(3)[B3::RPM_COMMUTAZIONE + 1]) << 8,
            8333);  // 15,000,000 / 1800

  // Two flag edits within one cycle both reach the ECU, and nothing else.
  ASSERT_TRUE(Attendi(
      [&] { return b.c->Richieste.RitardoScritturaBlocco3 == 0 && !b.c->Richieste.RICH_SCRIVI_BLOCCO3; }, 3000));
  Attendi([&] { return p->CmbSwtchRpm->currentText() == "1800"; }, 3000);
  prima = b.Memoria(3);
  Scegli(p->CmbService, "Enabled");
  Scegli(p->CmbSwtchDrect, "Decelerating");
  cambiati = b.Cambiato(3, prima);
  EXPECT_EQ(cambiati, (std::vector<size_t>{B3::OPZIONI}));
  EXPECT_EQ(static_cast<uint8_t>(b.Memoria(3)[B3::OPZIONI]),
            static_cast<uint8_t>(prima[B3::OPZIONI]) | B3::BIT_SERVICE | B3::BIT_DIREZIONE_COMMUTAZIONE);

  // Block 7: the sequence type (its items the dictionary's), its byte alone.
  EXPECT_EQ(p->CmbTipoSequenza->itemText(0).toStdString(), "Full sequential");
  prima = b.Memoria(7);
  Scegli(p->CmbTipoSequenza, "Semi-sequential");
  EXPECT_EQ(b.Cambiato(7, prima), (std::vector<size_t>{CampiSecondaLinea::Blocco7::TIPO_SEQUENZA}));

  // Block 2: the turbo bit alone.
  prima = b.Memoria(2);
  p->ChkTurbo->click();
  cambiati = b.Cambiato(2, prima);
  EXPECT_EQ(cambiati, (std::vector<size_t>{11}));
  EXPECT_EQ(static_cast<uint8_t>(b.Memoria(2)[11]) ^ static_cast<uint8_t>(prima[11]), 0x08);

  // The commissioning capacity with Ctrl+Alt: asked (naming both), written, the flash
  // saved, the cylinder list then 1 to 6.
  prima = b.Memoria(0);
  const int salvataggi = b.Salvataggi();
  b.messaggi.Svuota();
  b.messaggi.Rispondi(RispostaMessaggio::Ok);
  p->CmbSwtchBobine->setFocus();
  Scegli(p->CmbSwtchBobine, "4");
  QTest::keyClick(p->CmbSwtchBobine, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
  if (p->CmbSwtchBobine->currentText() != "5")  // Alt+Down may open the list instead
    QTest::keyClick(p->CmbSwtchBobine, Qt::Key_End, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_FALSE(b.messaggi.Mostrati().empty());
  EXPECT_NE(b.UltimoMessaggio().find("from 4 to"), std::string::npos) << b.UltimoMessaggio();
  const std::string nuova = p->CmbSwtchBobine->currentText().toStdString();
  cambiati = b.Cambiato(0, prima, 6000);
  EXPECT_EQ(cambiati, (std::vector<size_t>{CampiSecondaLinea::Collaudo::BOBINE}));
  EXPECT_EQ(std::to_string(static_cast<uint8_t>(b.Memoria(0)[CampiSecondaLinea::Collaudo::BOBINE])), nuova);
  EXPECT_GT(b.Salvataggi(), salvataggi);
  // The cylinder list follows the new capacity (4 gave 1 to 4).
  EXPECT_TRUE(Attendi([&] { return p->CmbSwtchCilindri->count() == (nuova == "6" ? 6 : 8); }, 3000))
      << p->CmbSwtchCilindri->count();
  EXPECT_EQ(b.c->Dati.ModificheBlocco3.Bobine, -1);  // the coils themselves untouched
}

// Save from one ECU, load into a second: the second gets the same block 3; a damaged
// file writes nothing.
TEST(PaginaConfigurazione, SalvaECaricaInUnaSecondaEcu) {
  Banco b(1);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(b.Letto());
  b.Pagina();
  const std::string salvato = b.radice + "\\prima.tzv";
  b.dialoghi.risposte.push_back(b.radice + "\\prima");
  b.f->MnuFileSaveConf->trigger();
  ASSERT_TRUE(ModGlobFunct::EsisteFile(salvato)) << b.UltimoMessaggio();
  const std::string originale = b.Memoria(3);

  // The second ECU: another configuration in the same simulator.
  std::string altra = originale;
  altra[B3::SEQUENZA_COMMUTAZIONE] = 4;
  altra[B3::GAS_VUOTO] = 1;
  b.sim->Accedi([&](SimEcu::ModelloEcu& m) { m.SecondaLinea().Blocco3() = altra; });

  // A damaged copy: said, nothing written.
  std::string guasto = Leggi(salvato);
  guasto.replace(guasto.find("B3") + 2, 4, "ZZZZ");
  const std::string rotto = b.radice + "\\rotto.tzv";
  Piattaforma::ScriviFileAtomico(rotto, guasto);
  b.messaggi.Svuota();
  b.dialoghi.risposte.push_back(rotto);
  b.f->MnuFileLoadConf->trigger();
  EXPECT_FALSE(b.messaggi.Mostrati().empty());
  EXPECT_TRUE(b.f->Trasferimenti().FileConfigurazioneInAttesa().empty());
  Attendi([] { return false; }, 300);
  EXPECT_EQ(b.Memoria(3), altra);

  b.dialoghi.risposte.push_back(salvato);
  b.f->MnuFileLoadConf->trigger();
  ASSERT_TRUE(Attendi([&] { return b.Memoria(3) == originale; }, 15000)) << b.UltimoMessaggio();
  EXPECT_TRUE(Attendi([&] { return b.f->Trasferimenti().FileConfigurazioneInAttesa().empty(); }, 5000));
  EXPECT_TRUE(b.f->windowTitle().endsWith(QString::fromStdString(" - [" + Piattaforma::PercorsoNativo(salvato) + "]")));

  // What "Reset All" queues for the CNG answer is sent as well: the CNG default's fuel.
  b.f->Trasferimenti().AccodaConfigurazione(LogicaConfigurazione::FileReset(b.radice, 1), true);
  EXPECT_TRUE(Attendi([&] { return (static_cast<uint8_t>(b.Memoria(3)[B3::OPZIONI]) & B3::BIT_METANO) != 0; }, 15000));
  EXPECT_TRUE(Attendi([&] { return b.f->Trasferimenti().FileConfigurazioneInAttesa().empty(); }, 5000));
}

// A load through the window whose correction table the ECU answers but does not keep:
// said once, naming the entries, no flash save, and the file not sent again.
TEST(PaginaConfigurazione, CaricamentoCheLEcuNonTiene) {
  Banco b(1);
  const std::string salvato = b.ConnessoESalvato();
  ASSERT_FALSE(salvato.empty()) << b.UltimoMessaggio();
  // The ECU's table changes after the save, and it keeps its third part whatever it is sent.
  b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    auto& t = m.SecondaLinea().Tabelle();
    for (size_t k = 96; k < 144; ++k) t.ImpostaCorrezione(k, static_cast<int16_t>(t.Correzione(k) + 7));
    t.ImpostaParteIgnorata(96);
  });
  const int salvataggi = b.Salvataggi();
  b.messaggi.Svuota();

  b.dialoghi.risposte.push_back(salvato);
  b.f->MnuFileLoadConf->trigger();
  ASSERT_TRUE(Attendi([&] { return !b.messaggi.Mostrati().empty(); }, 15000));
  EXPECT_NE(b.UltimoMessaggio().find("entries 96 to 143"), std::string::npos) << b.UltimoMessaggio();
  EXPECT_TRUE(Attendi([&] { return b.f->Trasferimenti().FileConfigurazioneInAttesa().empty(); }, 5000));
  Attendi([] { return false; }, 1500);  // the polling goes on: the file is not sent again
  EXPECT_EQ(b.messaggi.Mostrati().size(), 1u) << b.UltimoMessaggio();
  EXPECT_EQ(b.Salvataggi(), salvataggi);
  // The send has ended, with its message: the next start has nothing to tell of it.
  EXPECT_FALSE(ModGlobFunct::EsisteFile(b.f->Trasferimenti().PercorsoSegnoInvio()));
}

// A file without corrected samples ("[SMPL_GAS1]", as the other sample sections, may be
// left out) loads through the page: the ECU's corrected samples become zeros and the
// load ends with its flash save, nothing said.
TEST(PaginaConfigurazione, FileSenzaCampioniCorretti) {
  Banco b(1);
  const std::string salvato = b.ConnessoESalvato();
  ASSERT_FALSE(salvato.empty()) << b.UltimoMessaggio();
  std::string testo = Leggi(salvato);
  const size_t sezione = testo.find("[SMPL_GAS1]\r\n");
  ASSERT_NE(sezione, std::string::npos);
  testo.erase(sezione, testo.find("\r\n", sezione + 13) + 2 - sezione);
  ASSERT_EQ(testo.find("[SMPL_GAS1]"), std::string::npos);
  const std::string senza = b.radice + "\\senza.tzv";
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(senza, testo));
  std::string campioni(240, '\0');
  for (size_t i = 0; i < campioni.size(); ++i) campioni[i] = static_cast<char>(i + 1);
  const auto corretti = [&] {
    std::string t;
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      t = m.SecondaLinea().Tabelle().DatiCampioni(SimEcu::MemoriaTabelleSecondaLinea::Corretti);
    });
    return t;
  };
  b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    m.SecondaLinea().Tabelle().ImpostaDatiCampioni(SimEcu::MemoriaTabelleSecondaLinea::Corretti, campioni);
  });
  ASSERT_EQ(corretti(), campioni);
  const int salvataggi = b.Salvataggi();
  b.messaggi.Svuota();

  b.dialoghi.risposte.push_back(senza);
  b.f->MnuFileLoadConf->trigger();
  TrasferimentiParametri& t = b.f->Trasferimenti();
  EXPECT_EQ(t.FileConfigurazioneInAttesa(), senza) << b.UltimoMessaggio();
  ASSERT_TRUE(Attendi([&] { return t.FileConfigurazioneInAttesa().empty() && !t.InvioInCorso; }, 15000));
  EXPECT_EQ(corretti(), std::string(240, '\0'));
  EXPECT_EQ(b.Salvataggi(), salvataggi + 1);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.UltimoMessaggio();
}

// A configuration saved the moment the ECU is accepted, while the start-up's reads are
// still coming in, holds what the ECU holds: its blocks, compensation tables and
// correction table are those a save holds once every read is done, not the window's
// start-up values (a correction table of zeros). A table that cannot be read leaves no
// file, and the save says so.
TEST(PaginaConfigurazione, SalvataggioSubitoDopoIlCollegamento) {
  Banco b(1);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.EcuVerificata; }, 5000));
  ASSERT_TRUE(b.f->Stato().LetturaInizialeInCorso);
  const std::string presto = b.radice + "\\presto.tzv";
  b.dialoghi.risposte.push_back(presto);
  b.f->MnuFileSaveConf->trigger();
  ASSERT_TRUE(ModGlobFunct::EsisteFile(presto)) << b.UltimoMessaggio();

  ASSERT_TRUE(b.Letto());
  const std::string dopo = b.radice + "\\dopo.tzv";
  b.dialoghi.risposte.push_back(dopo);
  b.f->MnuFileSaveConf->trigger();
  ASSERT_TRUE(ModGlobFunct::EsisteFile(dopo)) << b.UltimoMessaggio();
  // Every section from block 2 on but the samples (read afresh by every save).
  auto sezioni = [](const std::string& testo) {
    std::string t = testo.substr(testo.find("[BLK2]"));
    t.erase(t.find("[SMPL_BNZ0]"), t.find("[COR]") - t.find("[SMPL_BNZ0]"));
    return t;
  };
  const std::string atteso = sezioni(Leggi(dopo));
  EXPECT_EQ(sezioni(Leggi(presto)), atteso);
  // The ECU's table is no table of zeros.
  const std::string cor = atteso.substr(atteso.find("[COR]"));
  EXPECT_NE(cor.find_first_of("123456789"), std::string::npos) << cor;

  // The ECU stops answering the table's read and the Modeling page asks for one: a
  // save meanwhile writes nothing and says so.
  b.sim->GuastoComando(CMD_READ_TBL_COR, SimEcu::Guasto::Silenzioso());
  QTest::keyClick(b.f.get(), Qt::Key_F6);
  ASSERT_TRUE(b.c->Richieste.RICH_LEGGI_TABELLA_COR);
  b.messaggi.Svuota();
  const std::string muto = b.radice + "\\muto.tzv";
  b.dialoghi.risposte.push_back(muto);
  b.f->MnuFileSaveConf->trigger();
  EXPECT_FALSE(ModGlobFunct::EsisteFile(muto));
  EXPECT_NE(b.UltimoMessaggio().find("nothing was written"), std::string::npos) << b.UltimoMessaggio();
}

// A configuration sent through the window writes the ECU's correction table and reads
// it back once, then saves the flash: neither the first reading that follows the send
// nor the polling reads the table again (the frames from the send to 3 s after it).
// The connection before it read the table once as well.
TEST(PaginaConfigurazione, InvioRileggeLaCorrezioneUnaVolta) {
  Banco b(1);
  const std::string salvato = b.ConnessoESalvato();
  ASSERT_FALSE(salvato.empty()) << b.UltimoMessaggio();
  Attendi([] { return false; }, 2500);  // the reads after the connection are over
  auto letture = [&] {
    int n = 0;
    for (const SimEcu::Scambio& s : b.sim->Scambi())
      if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == CMD_READ_TBL_COR) ++n;
    return n;
  };
  EXPECT_EQ(letture(), ModZU315::PARTI_CORREZIONE);  // the connection read it once too
  b.sim->AzzeraScambi();

  b.dialoghi.risposte.push_back(salvato);
  b.f->MnuFileLoadConf->trigger();
  TrasferimentiParametri& t = b.f->Trasferimenti();
  ASSERT_TRUE(Attendi([&] { return t.FileConfigurazioneInAttesa().empty() && !t.InvioInCorso; }, 15000));
  ASSERT_TRUE(Attendi([&] { return !b.c->Dati.RicaricaPagineBlocco3; }, 5000));
  Attendi([] { return false; }, 3000);
  int scritte = 0, lette = 0, salvataggi = 0, letteDopoIlSalvataggio = 0;
  for (const SimEcu::Scambio& s : b.sim->Scambi()) {
    if (s.Richiesta.size() < 4) continue;
    switch (static_cast<uint8_t>(s.Richiesta[3])) {
      case CMD_WRT_TBL_COR: ++scritte; break;
      case CMD_READ_TBL_COR:
        ++lette;
        if (salvataggi > 0) ++letteDopoIlSalvataggio;
        break;
      case CMD_SAVE_FLASH: ++salvataggi; break;
      default: break;
    }
  }
  EXPECT_EQ(scritte, ModZU315::PARTI_CORREZIONE);
  EXPECT_EQ(lette, ModZU315::PARTI_CORREZIONE);
  EXPECT_EQ(salvataggi, 1);
  EXPECT_EQ(letteDopoIlSalvataggio, 0);
}

// Every block-3 choice of the page through the link: the ECU's block changes, and only
// within the bytes of the asked field (a new coil or cylinder count also gives the
// switch-over rpm as the period of the new layout).
TEST(PaginaConfigurazione, OgniSceltaDelBlocco3NellaEcu) {
  Banco b(1);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(b.Letto());
  PaginaConfigurazione* p = b.Pagina();
  ASSERT_TRUE(p);
  using Campo = std::vector<std::pair<size_t, size_t>>;  // byte ranges, both ends included
  const Campo rpm = {{B3::RPM_COMMUTAZIONE, B3::RPM_COMMUTAZIONE + 1}};
  auto piu = [](Campo a, const Campo& b2) {
    a.insert(a.end(), b2.begin(), b2.end());
    return a;
  };
  const struct {
    const char* nome;
    std::function<void()> scegli;
    Campo campo;
  } casi[] = {
      {"temperature",
       [&] { Scegli(p->CmbSwtchTemp, "30"); },
       {{B3::TEMP_COMMUTAZIONE, B3::TEMP_COMMUTAZIONE + 1}, {B3::RITARDO_COMMUTAZIONE, B3::RITARDO_COMMUTAZIONE + 1}}},
      {"delay", [&] { Scegli(p->CmbSwtchDelay, "60"); }, {{B3::RITARDO_COMMUTAZIONE, B3::RITARDO_COMMUTAZIONE + 1}}},
      {"forced", [&] { Scegli(p->CmbSwtchForce, "120"); }, {{B3::FORZA_COMMUTAZIONE, B3::FORZA_COMMUTAZIONE + 1}}},
      {"minimum opening", [&] { Scegli(p->CmbMinOn, "2"); }, {{B3::MINIMO_APERTURA, B3::MINIMO_APERTURA}}},
      {"empty gas", [&] { Scegli(p->CmbEmptyGas, "Active"); }, {{B3::GAS_VUOTO, B3::GAS_VUOTO}}},
      {"end-of-gas pressure",
       [&] { Scegli(p->CmbSwtchBar, b.Decimale("0,9").c_str()); },
       {{B3::PRESSIONE_FINE_GAS, B3::PRESSIONE_FINE_GAS + 1}}},
      {"end-of-gas delay",
       [&] { Scegli(p->CmbSwtchDelayPress, b.Decimale("0,2").c_str()); },
       {{B3::RITARDO_FINE_GAS, B3::RITARDO_FINE_GAS + 1}}},
      {"lambda", [&] { Scegli(p->CmbSwtchLambda, "Titania 0-5 V"); }, {{B3::TIPO_SONDA_LAMBDA, B3::TIPO_SONDA_LAMBDA}}},
      {"injector",
       [&] {
         b.messaggi.Rispondi(RispostaMessaggio::Si);
         Scegli(p->CmbTpyInj, "Injector B");
       },
       {{B3::TIPO_INIETTORE, B3::TIPO_INIETTORE},
        {B3::TEMPO_INIETTORE, B3::TEMPO_PWM1},
        {B3::TEMPO_PWM2, B3::TEMPO_PWM2},
        {B3::MINIMO_APERTURA, B3::MINIMO_APERTURA}}},
      {"level sensor",
       [&] { Scegli(p->CmbTpyGLS, "Hall 0-5 V"); },
       {{B3::TIPO_SENSORE_LIVELLO, B3::TIPO_SENSORE_LIVELLO}, {B3::SOGLIE_LIVELLO, B3::SOGLIE_LIVELLO + 11}}},
      {"sequence delay",
       [&] { Scegli(p->CmbSwtchSeq, "3"); },
       {{B3::SEQUENZA_COMMUTAZIONE, B3::SEQUENZA_COMMUTAZIONE}}},
      {"overlap", [&] { Scegli(p->CmbSwtchSovra, "2"); }, {{B3::OPZIONI, B3::OPZIONI}}},
      {"fuel", [&] { p->OptTypFuel[1]->click(); }, {{B3::OPZIONI, B3::OPZIONI}}},
      {"sensitivity", [&] { p->SldBadBit->setValue(2); }, {{B3::BAD_BIT, B3::BAD_BIT}}},
      {"coils", [&] { Scegli(p->CmbSwtchBobine, "6"); }, piu({{B3::BOBINE, B3::BOBINE}}, rpm)},
      {"cylinders", [&] { Scegli(p->CmbSwtchCilindri, "3"); },
       piu({{B3::CILINDRI, B3::CILINDRI}, {B3::STATO_INIETTORI, B3::STATO_INIETTORI + 7}}, rpm)},
  };
  const RichiesteEcu& r = b.c->Richieste;
  auto quieto = [&] {
    return Attendi(
        [&] {
          return r.RitardoScritturaBlocco3 == 0 && !r.RICH_SCRIVI_BLOCCO3 && !r.RICH_LEGGI_BLOCCO3 &&
                 r.CommutazioneCilindriAttiva == 0 && !b.c->Dati.Blocco3Cambiato;
        },
        3000);
  };
  for (const auto& k : casi) {
    ASSERT_TRUE(quieto()) << k.nome;
    const std::string prima = b.Memoria(3);
    k.scegli();
    const std::vector<size_t> cambiati = b.Cambiato(3, prima);
    EXPECT_FALSE(cambiati.empty()) << k.nome << ": " << b.UltimoMessaggio();
    for (size_t i : cambiati) {
      bool dentro = false;
      for (const auto& [da, a] : k.campo) dentro = dentro || (i >= da && i <= a);
      EXPECT_TRUE(dentro) << k.nome << ": byte " << i;
    }
  }
}
