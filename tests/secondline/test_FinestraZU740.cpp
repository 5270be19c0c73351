// ZU740's main window as the program builds it (its own factory, no hook bound by the
// test) and, with its timers running, through the tool's own link on a pseudo-terminal
// against the simulated second-line ECU: every menu item, key and tab, the port search
// and the device menu, OFFLINE, the ECU silenced mid-poll and back, a close during a
// long exchange, and the apply of a finished calibration read back from the ECU.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/Colori.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/calibration/FrmMappa.h"
#include "secondline/calibration/FrmTaratura.h"
#include "secondline/dialogs/FrmStartUp.h"
#include "secondline/dialogs/FrmUpdate.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/files/ModDiz.h"
#include "secondline/files/TestiFrmZU315.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/TrasferimentiParametri.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/DisposizioneFrmZU315.h"
#include "secondline/shell/FrmDiz.h"
#include "secondline/shell/PaginaConfigurazione.h"
#include "secondline/shell/PaginaGenerale.h"
#include "secondline/shell/SchedeARighe.h"
#include "secondline/shell/UCtrlBar.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/ControlloTesti.h"
#include "tests/support/DialoghiFinti.h"
#include "tests/support/TestiDialoghiQt.h"
#include "tools/ecusim/SimulatoreEcu.h"
#include "tools/fwgen/GeneraFirmware.h"

namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;

namespace {

using BancoZU740::Attendi;
using BancoZU740::DATI;
using BancoZU740::Leggi;
using BancoZU740::Pausa;

std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

// A made-up image of that identity as the tool's firmware file, over the zones of
// the installation's Flash.ini.
void ScriviImmagine(CartellaTemporanea& cartella, uint8_t v1, uint8_t v2, int giorno, int mese, int anno,
                    const char* descrizione) {
  std::vector<GeneraFirmware::Settore> zone;
  for (const std::string& r : ModCript::DividiRighe(Leggi(DATI + "/BIN/Flash.ini")))
    if (r.size() >= 18)
      zone.push_back({static_cast<uint32_t>(std::stoul(r.substr(1, 8), nullptr, 16)),
                      static_cast<uint32_t>(std::stoul(r.substr(r.size() - 8), nullptr, 16))});
  GeneraFirmware::Opzioni o = GeneraFirmware::ImmaginePiena(
      zone, GeneraFirmware::Identita(v1, v2, giorno, mese, anno, descrizione), 0xFFE000, 7);
  o.IndirizzoInFondo = true;
  cartella.Scrivi("ZU740/BIN/EcuInj905.frh", GeneraFirmware::TestoInChiaro(GeneraFirmware::Righe(o)));
}

// The bench with the port of the settings (a silent ECU is found in 0.2 s, not 4 s,
// a reply taken 5 ms after its last byte, not 100 ms) and the firmware image of this
// release, the simulated ECU's own firmware; the simulated ECU on its own port, not
// started when simPorta is 0.
struct BancoFinestra : BancoZU740::Banco {
  explicit BancoFinestra(int simPorta, int portaImpostata = 1)
      : BancoZU740::Banco(simPorta, OpzioniBanco(portaImpostata)) {}
  static BancoZU740::Opzioni OpzioniBanco(int portaImpostata) {
    BancoZU740::Opzioni o;
    o.FileBin = {"Flash.ini"};
    o.SetCom = [portaImpostata](std::string& t) {
      const std::string da = "[Comport]\r\n1\r\n";
      const size_t p = t.find(da);
      ASSERT_NE(p, std::string::npos) << da;
      t.replace(p, da.size(), "[Comport]\r\n" + std::to_string(portaImpostata) + "\r\n");
    };
    o.PrimaDelSimulatore = [](BancoZU740::Banco& b) {
      ScriviImmagine(b.cartella, 2, 5, 14, 12, 2010, "P905 CUSTA C0001");
    };
    return o;
  }
  void Immagine(uint8_t v1, uint8_t v2, int giorno, int mese, int anno, const char* descrizione) {
    ScriviImmagine(cartella, v1, v2, giorno, mese, anno, descrizione);
  }
  // The program's start-up: the window shown with its timers running.
  void Avvia() {
    f = ZU740::Avvia(*c, *fabbrica);
    ASSERT_TRUE(f);
  }
  bool Accettata(int ms = 5000) {
    return Attendi([&] { return c->Richieste.EcuVerificata && c->Comm.ComState == COM_LIBERA; }, ms);
  }
  // The first complete round of reads after the acceptance.
  bool Letto(int ms = 5000) {
    const RichiesteEcu& r = c->Richieste;
    return Accettata(ms) && Attendi([&] { return !r.RICH_LEGGI_BLOCCO2 && !r.RICH_LEGGI_BLOCCO3; }, ms);
  }
  std::string Stato() const { return f->TxtStatusBar[1]->text().toStdString(); }
  std::string Avviso() const { return f->TxtStatusBar[0]->text().toStdString(); }
  std::string Blocco(int n) {
    std::string b;
    sim->Accedi([&](SimEcu::ModelloEcu& m) {
      b = n == 2 ? m.SecondaLinea().Blocco2() : m.SecondaLinea().Blocco3();
    });
    return b;
  }
  size_t Scambi(uint8_t comando) const {
    size_t n = 0;
    for (const auto& s : sim->Scambi())
      if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == comando) ++n;
    return n;
  }
};

// The Italian dictionary chosen for the start, whole or without its "[MsgFile]"
// section.
void ScegliItaliano(BancoFinestra& b, bool conSezione) {
  const std::string italiano = Leggi(DATI + "/LNG/Italiano.diz");
  const size_t sezione = italiano.find("\r\n[MsgFile]\r\n");
  ASSERT_NE(sezione, std::string::npos);
  b.cartella.Scrivi("ZU740/LNG/Italiano.diz", conSezione ? italiano : italiano.substr(0, sezione + 2));
  b.cartella.Scrivi("ZU740/LNG/diz.con", b.radice + "\\lng\\Italiano.diz\r\n");
}

}  // namespace

// Built by the program's factory: every tab and View key shows its page, a placeholder
// saying the page is not built; every other menu item carries its function out or
// says plainly that it is not available.
TEST(FinestraZU740, OgniVoceTastoESchedaDellaFabbrica) {
  BancoFinestra b(0);
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  b.f->activateWindow();
  QApplication::processEvents();

  for (int i = 0; i < NUMERO_PAGINE; ++i) {
    b.f->SstMain->setCurrentIndex(i);
    PaginaZU740* p = b.f->Pagina(static_cast<IdPagina>(i));
    ASSERT_TRUE(p);
    EXPECT_EQ(b.f->SstMain->currentWidget(), p);
    if (!p->Segnaposto()) continue;  // a built page has its own test
    auto* testo = p->findChild<QLabel*>("LblNonDisponibile");
    ASSERT_TRUE(testo) << i;
    EXPECT_TRUE(testo->text().endsWith(" is not available in this version of the program.")) << i;
  }
  const struct {
    Qt::Key tasto;
    IdPagina pagina;
  } tasti[] = {{Qt::Key_F5, IdPagina::Taratura},
               {Qt::Key_F6, IdPagina::Modellazione},
               {Qt::Key_F7, IdPagina::Mappa},
               {Qt::Key_F2, IdPagina::Generale},
               {Qt::Key_F3, IdPagina::Configurazione}};
  for (const auto& t : tasti) {
    b.f->SstMain->setCurrentIndex(t.pagina == IdPagina::Generale ? 0 : 3);
    QTest::keyClick(b.f.get(), t.tasto);
    EXPECT_EQ(b.f->SstMain->currentIndex(), static_cast<int>(t.pagina)) << t.tasto;
  }

  const struct {
    QAction* voce;
    const char* testo;
  } funzioni[] = {{b.f->MnuInfoHelp, "The help"}};
  for (const auto& v : funzioni) {
    const size_t prima = b.messaggi.Mostrati().size();
    v.voce->trigger();
    ASSERT_EQ(b.messaggi.Mostrati().size(), prima + 1) << v.testo;
    EXPECT_EQ(b.messaggi.Mostrati().back().Testo,
              std::string(v.testo) + " is not available in this version of the program.");
  }
  // About opens its window; offline it offers no update.
  b.f->MnuInfoAbout->trigger();
  FrmStartUp* about = b.fabbrica->FinestraInformazioni();
  ASSERT_TRUE(about && about->isVisible());
  EXPECT_FALSE(about->CmdUpdateFrm->isVisible());
  about->Command1->click();
  EXPECT_TRUE(Attendi([&] { return !b.fabbrica->FinestraInformazioni(); }, 1000));
  b.f->activateWindow();
  QApplication::processEvents();
  // F1 is the help's key.
  const size_t prima = b.messaggi.Mostrati().size();
  QTest::keyClick(b.f.get(), Qt::Key_F1);
  ASSERT_EQ(b.messaggi.Mostrati().size(), prima + 1);
  EXPECT_EQ(b.messaggi.Mostrati().back().Testo, "The help is not available in this version of the program.");

  // The device items pick the port (remembered in the settings), OFFLINE and SEARCH
  // COM change the link; Esc asks to close. (The link is idle: no exchange to wait
  // for.)
  b.c->Comm.ComState = COM_LIBERA;
  b.f->MnuDevCom[4]->trigger();
  EXPECT_EQ(b.c->Comm.ComPort(), 4);
  EXPECT_EQ(b.f->PortaDiComSelected(), 4);
  EXPECT_NE(Leggi(b.radice + "/BIN/SetCom.ini").find("[Comport]\r\n4\r\n"), std::string::npos);
  b.f->MnuOffLine->trigger();
  EXPECT_TRUE(b.f->Stato().RichiestaOffline);
  EXPECT_EQ(b.f->PortaDiComSelected(), 10);
  b.f->MnuSearcCom->trigger();
  EXPECT_EQ(b.c->Comm.FlagRicercaCom, 0);
  EXPECT_EQ(b.c->Comm.ComState, COM_RIAVVIO);
  b.f->MnuFileEsc->trigger();
  EXPECT_TRUE(b.f->Stato().RichiestaChiusura);
}

// The captions come from the shipped dictionary; the language item refills them in
// the language picked (a damaged dictionary said and the choice offered again, a
// cancel keeps the language); the font item stores the face and puts it on the window.
TEST(FinestraZU740, TestiLinguaECarattere) {
  BancoFinestra b(0);
  b.cartella.Scrivi("ZU740/LNG/Italiano.diz", Leggi(DATI + "/LNG/Italiano.diz"));
  b.cartella.Scrivi("ZU740/LNG/Rotto.diz", "; damaged\r\n");
  ASSERT_TRUE(ModDiz::CaricaDizionario(*b.c, false));
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  for (const auto& m : b.messaggi.Mostrati()) ADD_FAILURE() << m.Testo;

  // Every caption, tab title and tool tip the pass fills, on the controls the window
  // has, is the dictionary's text and none is empty.
  std::set<std::string> mancanti;
  auto controllaTesti = [&](const char* lingua) {
    DizionarioSecondaLinea copia;
    copia.TestiDizionario = b.c->Dizionario.TestiDizionario;
    const auto esito = TestiFrmZU315::CaricaTestiDizionario(copia, FileConfigurazioneZU740::RILASCIO);
    int visti = 0;
    for (const auto& a : esito.Assegnazioni) {
      using TestiFrmZU315::Bersaglio;
      if (a.Tipo == Bersaglio::Titolo) {
        EXPECT_EQ(TestoQt::AByte(b.f->windowTitle()), a.Testo) << lingua;
        continue;
      }
      if (a.Tipo == Bersaglio::Scheda) {
        EXPECT_EQ(TestoQt::AByte(b.f->SstMain->tabText(a.Indice)), a.Testo) << lingua;
        continue;
      }
      if (a.Tipo != Bersaglio::Caption && a.Tipo != Bersaglio::ToolTip) continue;
      EXPECT_FALSE(a.Testo.empty()) << lingua << " " << a.Nome;
      // A control by another name than the dictionary's would keep its design caption.
      QObject* o = b.f->findChild<QObject*>(QString::fromStdString(ControlliZU740::Nome(a.Nome, a.Indice)));
      if (!o) {
        mancanti.insert(ControlliZU740::Nome(a.Nome, a.Indice));
        continue;
      }
      ++visti;
      std::string mostrato;
      if (auto* v = qobject_cast<QAction*>(o))
        mostrato = TestoQt::AByte(v->text());
      else if (auto* m = qobject_cast<QMenu*>(o))
        mostrato = TestoQt::AByte(m->title());
      else if (a.Tipo == Bersaglio::ToolTip)
        mostrato = TestoQt::AByte(qobject_cast<QWidget*>(o)->toolTip());
      else
        mostrato = ControlliZU740::Caption(*qobject_cast<QWidget*>(o));
      if (a.Tipo == Bersaglio::ToolTip)
        EXPECT_NE(mostrato.find(a.Testo), std::string::npos) << lingua << a.Nome;
      else
        EXPECT_EQ(mostrato, a.Testo) << lingua << " " << a.Nome;
    }
    EXPECT_GT(visti, 25) << lingua;
  };
  controllaTesti("English");
  // The controls the full set shows once an ECU has answered are the window's too.
  for (const char* nome : CONTROLLI_COMPLETI)
    if (!b.f->Controllo(nome) && ControlliZU740::Elementi(*b.f, nome).isEmpty()) mancanti.insert(nome);
  // The Modeling page's column has no multiplier heading and its plot no gas-axis title.
  for (const char* nome : {"LblMul", "TxtGasMod"}) mancanti.erase(nome);
  EXPECT_TRUE(mancanti.empty()) << [&] {
    std::string t;
    for (const std::string& n : mancanti) t += n + " ";
    return t;
  }();
  EXPECT_EQ(b.f->SstMain->tabText(0).toStdString(), "Calibration - F5");
  EXPECT_EQ(b.f->MnuLng->text().toStdString(), "Language");
  EXPECT_EQ(b.c->Dizionario.Testi[IdTesto::TestoDisabilitato], "Disabled");
  EXPECT_EQ(b.c->Dizionario.ElencoErroriEcu.size(), 32u);

  // The choice window as the user answers it: the file named, or Esc.
  std::vector<std::string> scelte;
  int mostrate = 0;
  QTimer risposta;
  risposta.setInterval(10);
  QObject::connect(&risposta, &QTimer::timeout, [&] {
    auto* d = qobject_cast<FrmDiz*>(QApplication::activeModalWidget());
    if (!d) return;
    ++mostrate;
    const std::string nome = scelte.empty() ? std::string() : scelte.front();
    if (!scelte.empty()) scelte.erase(scelte.begin());
    for (int i = 0; i < d->FileList->count(); ++i)
      if (d->FileList->item(i)->text().toStdString() == nome) {
        emit d->FileList->itemClicked(d->FileList->item(i));
        return;
      }
    d->CmdEsc->click();
  });
  risposta.start();

  auto* cmbInj = qobject_cast<QComboBox*>(b.f->Controllo("CmbInj"));
  ASSERT_TRUE(cmbInj);
  // The Configuration page's lists as its refresh selected them from the blocks.
  b.f->SelezionaPagina(IdPagina::Configurazione);
  cmbInj->setCurrentIndex(2);
  PaginaZU740* configurazione = b.f->Pagina(IdPagina::Configurazione);
  ASSERT_FALSE(configurazione->Segnaposto());
  std::map<std::string, std::pair<int, int>> liste;
  bool disabilitato = false;
  for (QComboBox* l : configurazione->findChildren<QComboBox*>()) {
    liste[l->objectName().toStdString()] = {l->currentIndex(), l->count()};
    disabilitato |= l->findText("Disabilitato") >= 0;
  }
  ASSERT_GT(liste.size(), 10u);
  EXPECT_FALSE(disabilitato);
  scelte = {"Rotto.diz", "Italiano.diz"};
  b.f->MnuLng->trigger();
  EXPECT_EQ(mostrate, 2);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "ERROR *.diz !");
  controllaTesti("Italiano");
  EXPECT_EQ(b.f->SstMain->tabText(0).toStdString(), "Taratura - F5");
  EXPECT_EQ(b.f->MnuLng->text().toStdString(), "Lingua");
  EXPECT_EQ(b.c->Dizionario.Testi[IdTesto::TestoDisabilitato], "Disabilitato");
  EXPECT_EQ(b.c->Tabelle.TabellaSondeLambda.at(0).Nome, "Disabilitato");
  EXPECT_EQ(cmbInj->currentIndex(), 2);
  for (QComboBox* l : configurazione->findChildren<QComboBox*>()) {
    EXPECT_EQ(std::make_pair(l->currentIndex(), l->count()), liste[l->objectName().toStdString()])
        << l->objectName().toStdString();
    disabilitato |= l->findText("Disabilitato") >= 0;
  }
  EXPECT_TRUE(disabilitato);
  // The lists' own dictionary texts: switching direction and the empty-gas "on".
  auto voci = [&](const char* nome) {
    std::vector<std::string> v;
    if (auto* l = configurazione->findChild<QComboBox*>(nome))
      for (int i = 0; i < l->count(); ++i) v.push_back(TestoQt::AByte(l->itemText(i)));
    return v;
  };
  EXPECT_EQ(voci("CmbSwtchDrect"), (std::vector<std::string>{"Accelerazione", "Rilascio"}));
  EXPECT_EQ(voci("CmbEmptyGas"), (std::vector<std::string>{"Disabilitato", "Attivo"}));
  // Qt's own texts too, from the next box on.
  EXPECT_EQ(TestiDialoghiQt::PulsantiDomanda(), TestiDialoghiQt::DomandaItaliano());
  EXPECT_EQ(TestiDialoghiQt::TestiApri(), TestiDialoghiQt::ApriItaliano());

  // Esc keeps the language, with nothing said.
  scelte = {};
  b.f->MnuLng->trigger();
  EXPECT_EQ(mostrate, 3);
  EXPECT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.f->MnuLng->text().toStdString(), "Lingua");
  EXPECT_EQ(TestiDialoghiQt::PulsantiDomanda(), TestiDialoghiQt::DomandaItaliano());
  // Back to English.
  scelte = {"English.diz"};
  b.f->MnuLng->trigger();
  EXPECT_EQ(b.f->MnuLng->text().toStdString(), "Language");
  EXPECT_EQ(TestiDialoghiQt::PulsantiDomanda(), TestiDialoghiQt::DomandaInglese());
  EXPECT_EQ(TestiDialoghiQt::TestiApri(), TestiDialoghiQt::ApriInglese());
  risposta.stop();

  // The font dialog: a face picked is stored and put on every control; a cancel
  // changes nothing.
  std::string faccia;
  bool annulla = true;
  QTimer carattere;
  carattere.setInterval(10);
  QObject::connect(&carattere, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    if (annulla) {
      d->reject();
      return;
    }
    d->setCurrentFont(QFont(QString::fromStdString(faccia)));
    faccia = d->currentFont().family().toStdString();
    d->accept();
  });
  carattere.start();
  b.f->Mnufont->trigger();
  EXPECT_FALSE(Piattaforma::FileLeggibile(b.radice + "/LNG/font.con"));
  annulla = false;
  faccia = "DejaVu Serif";
  b.f->Mnufont->trigger();
  carattere.stop();
  ASSERT_FALSE(faccia.empty());
  EXPECT_EQ(Leggi(b.radice + "/LNG/font.con"), faccia + "\r\n0\r\n");
  EXPECT_EQ(b.c->Dizionario.NomeFont, faccia);
  EXPECT_EQ(b.f->Controllo("CmdErrInj")->font().family().toStdString(), faccia);
}

// The layout overrides file of the installation: the Map tab hidden (F7 off, two tabs
// a row), the viewer button shown, a colour from the main block and one that both
// blocks set (the status bar's wins), a size refused; a damaged file or none leaves the
// defaults and says nothing.
TEST(FinestraZU740, FileLables) {
  const std::string record =
      "[Sessione pagina Principale]\r\n[Name]\r\nLblParRpm\r\n[Index]\r\n-1\r\n[ForeColor]\r\n&H0000FF&\r\n"
      "[Width]\r\n99999\r\n[EndName]\r\n \r\n[Name]\r\nTxtStatusBar\r\n[Index]\r\n2\r\n[ForeColor]\r\n255\r\n"
      "[EndName]\r\n[Fine pagina Principale]\r\n"
      "[Sessione pagina Barra Stato Macchina]\r\n[Name]\r\nTxtStatusBar\r\n[Index]\r\n2\r\n[ForeColor]\r\n"
      "&HFF00&\r\n[EndName]\r\n[Name]\r\nTxtStatusBar\r\n[Index]\r\n0\r\n[BackColor]\r\n&HFF00&\r\n[EndName]\r\n"
      "[Fine pagina Barra Stato Macchina]\r\n"
      "[pagina Map-F7]\r\nFalse\r\n[Osci Scope]\r\nTrue\r\n";
  const struct {
    const char* Caso;
    std::optional<std::string> File;
    bool Mappa;
  } casi[] = {{"overrides", record, false},
              {"damaged", std::string("\x00\xff[Name]\r\n\"[pagina Map-F7\r\n", 16), true},
              {"none", std::nullopt, true}};
  for (const auto& k : casi) {
    BancoFinestra b(0);
    if (k.File) b.cartella.Scrivi("ZU740/LNG/Lables.cfg", *k.File);
    ASSERT_TRUE(ModDiz::CaricaDizionario(*b.c, false));
    b.f = b.fabbrica->CreaFinestraPrincipale();
    b.f->show();
    QApplication::processEvents();
    EXPECT_TRUE(b.messaggi.Mostrati().empty()) << k.Caso;
    const int mappa = static_cast<int>(IdPagina::Mappa);
    EXPECT_EQ(b.f->SstMain->isTabVisible(mappa), k.Mappa) << k.Caso;
    EXPECT_EQ(b.f->SchedePerRiga(), k.Mappa ? 3 : 2) << k.Caso;
    EXPECT_EQ(b.f->MnuViewTab[4]->isEnabled(), k.Mappa) << k.Caso;
    QWidget* vista = b.f->Controllo("CmdView");
    ASSERT_TRUE(vista);
    EXPECT_EQ(vista->isVisibleTo(vista->parentWidget()), !k.Mappa) << k.Caso;
    QWidget* giri = b.f->Controllo("LblParRpm");
    ASSERT_TRUE(giri);
    EXPECT_EQ(ControlliZU740::ColoreTesto(*giri) == 0x0000FFu, !k.Mappa) << k.Caso;
    EXPECT_LT(giri->width(), 1000) << k.Caso;
    EXPECT_EQ(ControlliZU740::ColoreTesto(*b.f->TxtStatusBar[2]), k.Mappa ? 0x00FFFFFFu : 0x00FF00u) << k.Caso;
    // The notice box's colour from the file lasts only until the status bar's next
    // refresh with nothing pending: the button face.
    EXPECT_EQ(ControlliZU740::ColoreSfondo(*b.f->TxtStatusBar[0]), k.Mappa ? Colori::FACCIA_PULSANTE : 0x00FF00u)
        << k.Caso;
    b.c->Comm.FlagRicercaCom = 255;
    b.f->AggiornaStatoCom();
    EXPECT_EQ(ControlliZU740::ColoreSfondo(*b.f->TxtStatusBar[0]), Colori::FACCIA_PULSANTE) << k.Caso;
    // The captions still came from the dictionary.
    EXPECT_EQ(b.f->SstMain->tabText(0).toStdString(), "Calibration - F5") << k.Caso;
    // The tabs in rows of three, or of two without the Map: two rows either way; a
    // tab's button shows its title and selects its page.
    SchedeARighe& schede = *b.f->SstMainSchede;
    EXPECT_EQ(schede.PerRiga(), k.Mappa ? 3 : 2) << k.Caso;
    EXPECT_EQ(schede.NumeroRighe(), 2) << k.Caso;
    EXPECT_EQ(schede.Pulsante(mappa) != nullptr, k.Mappa) << k.Caso;
    ASSERT_TRUE(schede.Pulsante(4));
    EXPECT_EQ(schede.Pulsante(4)->text().toStdString(), "Configuration - F3");
    EXPECT_EQ(schede.Pulsante(0)->y() == schede.Pulsante(1)->y(), true) << k.Caso;
    EXPECT_NE(schede.Pulsante(0)->y(), schede.Pulsante(4)->y()) << k.Caso;
    schede.Pulsante(4)->click();
    EXPECT_EQ(b.f->SstMain->currentIndex(), 4) << k.Caso;
    EXPECT_TRUE(schede.Pulsante(4)->isChecked());
    EXPECT_FALSE(schede.Pulsante(3)->isChecked());
  }
}

// The settings name COM1, where nothing answers; SEARCH COM finds the ECU on COM3:
// the status follows the link to "COM OK", the device menu checks COM 3 and the
// settings remember it. OFFLINE then stops the link: "COM STOP", the port closed, no
// device checked, nothing more sent.
TEST(FinestraZU740, RicercaTrovaLaPortaEOffline) {
  BancoFinestra b(3, 1);
  b.Avvia();
  Pausa(300);
  EXPECT_FALSE(b.c->Richieste.EcuVerificata);
  EXPECT_NE(b.Stato().rfind("COM OK", 0), 0u) << b.Stato();

  b.f->MnuSearcCom->trigger();
  EXPECT_EQ(b.f->PortaDiComSelected(), 0);
  bool ricercaVista = false;
  ASSERT_TRUE(Attendi(
      [&] {
        ricercaVista = ricercaVista || !b.Avviso().empty();
        return b.c->Richieste.EcuVerificata && b.c->Comm.ComState == COM_LIBERA;
      },
      15000))
      << Leggi(b.radice + "/BIN/RxTx.TXT");
  EXPECT_TRUE(ricercaVista);
  EXPECT_EQ(b.c->Comm.ComPort(), 3);
  EXPECT_TRUE(Attendi([&] { return b.Stato().rfind("COM OK", 0) == 0; }, 1000)) << b.Stato();
  EXPECT_TRUE(Attendi([&] { return b.f->PortaDiComSelected() == 3; }, 1000));
  EXPECT_TRUE(b.f->MnuDevCom[3]->isChecked());
  EXPECT_NE(Leggi(b.radice + "/BIN/SetCom.ini").find("[Comport]\r\n3\r\n"), std::string::npos);

  b.f->MnuOffLine->trigger();
  ASSERT_TRUE(Attendi([&] { return b.Stato() == "COM STOP"; }, 2000)) << b.Stato();
  EXPECT_EQ(b.c->Comm.ComState, COM_OFFLINE);
  EXPECT_FALSE(b.c->Comm.IsOpen());
  EXPECT_EQ(b.f->PortaDiComSelected(), 10);
  const size_t scambi = b.sim->NumeroScambi();
  Pausa(300);
  EXPECT_EQ(b.sim->NumeroScambi(), scambi);
}

// The ECU falls silent mid-poll: the status turns to the watchdog's, the link
// restarts; an edit made meanwhile stays pending and reaches the ECU's memory once it
// answers again, with only that byte changed.
TEST(FinestraZU740, EcuMutaPoiRispondeLaModificaArriva) {
  BancoFinestra b(1);
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  const std::string prima = b.Blocco(3);

  b.sim->ImpostaMuto(true);
  ASSERT_TRUE(Attendi([&] { return b.Stato() == "COM WDOG" || b.Stato() == "COM CLOSED"; }, 3000)) << b.Stato();
  DatiZU315& d = b.c->Dati;
  d.ModificheBlocco3.Target = -3;
  b.c->Richieste.RitardoScritturaBlocco3 = 1.0;
  Pausa(300);
  EXPECT_EQ(b.Blocco(3), prima);

  b.sim->ImpostaMuto(false);
  ASSERT_TRUE(Attendi([&] { return b.Blocco(3) != prima; }, 8000)) << Leggi(b.radice + "/BIN/RxTx.TXT");
  std::string atteso = prima;
  atteso[B3::TARGET] = static_cast<char>(0xFD);
  EXPECT_EQ(Hex(b.Blocco(3)), Hex(atteso));
  EXPECT_TRUE(Attendi([&] { return b.Stato().rfind("COM OK", 0) == 0; }, 2000)) << b.Stato();
  EXPECT_TRUE(Attendi([&] { return d.Blocco3.Target == -3; }, 2000));
}

// The cable pulled with the shipped reply wait (4 s) and resends (10), an ECU that
// falls silent and a port that goes away: the status bar says at once (within 5 s)
// that the ECU does not answer, though the resends go on for some 40 s, and stops
// saying it once the silent ECU answers again; the trace,
// with a small bound, stays within it while the link fails at every tick, each
// repeated failure written once with its count, the older part kept in RxTx_Last.TXT.
TEST(FinestraZU740, CavoStaccato) {
  struct Caso {
    const char* nome;
    bool portaTolta;
  };
  for (const Caso& k : {Caso{"ECU silent", false}, Caso{"port gone", true}}) {
    SCOPED_TRACE(k.nome);
    BancoZU740::Opzioni o = BancoFinestra::OpzioniBanco(1);
    o.SetCom = [](std::string& t) {
      for (const auto& [da, a] : {std::pair<std::string, std::string>{"[AttesaGlobale_usec]\r\n200000\r\n",
                                                                      "[AttesaGlobale_usec]\r\n4000000\r\n"},
                                  {"[NumResend]\r\n2\r\n", "[NumResend]\r\n10\r\n"},
                                  {"[Idle_usec]\r\n5000\r\n", "[Idle_usec]\r\n100000\r\n"}}) {
        const size_t p = t.find(da);
        ASSERT_NE(p, std::string::npos) << da;
        t.replace(p, da.size(), a);
      }
    };
    BancoZU740::Banco b(1, o);
    b.f = ZU740::Avvia(*b.c, *b.fabbrica);
    ASSERT_TRUE(b.f);
    ASSERT_TRUE(Attendi([&] { return b.c->Richieste.EcuVerificata && !b.f->Stato().LetturaInizialeInCorso; }, 20000));
    auto stato = [&] { return b.f->TxtStatusBar[1]->text().toStdString(); };
    ASSERT_EQ(stato().rfind("COM OK", 0), 0u) << stato();
    // A bound just above what the trace holds now.
    const std::string traccia = b.radice + "/BIN/RxTx.TXT";
    const uint64_t prima = Leggi(traccia).size();
    const uint64_t limite = prima + 1024;
    b.c->Traccia.ImpostaLimite(limite);

    if (k.portaTolta) {
      b.sim->Ferma();
    } else {
      b.sim->ImpostaMuto(true);
    }
    // Watched every 10 ms, from a timer of its own between two exchanges and from the
    // link's own tick inside them (the link's waits run nothing else).
    QElapsedTimer t;
    t.start();
    qint64 detto = -1;
    uint32_t colore = 0;
    uint64_t massimo = 0;
    bool riparla = false;
    qint64 ripreso = -1;
    bool finito = false;
    qint64 ultimoSguardo = -10;
    auto guarda = [&] {
      if (finito || t.elapsed() - ultimoSguardo < 10) return;
      ultimoSguardo = t.elapsed();
      if (detto < 0 && stato() == "NO REPLY") {
        detto = t.elapsed();
        colore = ControlliZU740::ColoreSfondo(*b.f->TxtStatusBar[1]);
      }
      std::string testo;
      Piattaforma::LeggiFile(traccia, testo);
      massimo = std::max<uint64_t>(massimo, testo.size());
      // The silent ECU answers again: the red box goes with the next reply.
      if (!k.portaTolta && t.elapsed() >= 10000 && !riparla) {
        riparla = true;
        b.sim->ImpostaMuto(false);
      }
      if (riparla && ripreso < 0 && stato().rfind("COM OK", 0) == 0) ripreso = t.elapsed();
      if (t.elapsed() < (k.portaTolta ? 10000 : 20000)) return;
      // Enough: the link offline gives up the exchange it waits in.
      finito = true;
      b.f->Timer1->stop();
      b.c->Comm.ComState = COM_OFFLINE;
    };
    const std::function<void()> tickDellaFinestra = b.c->Orologio.TickLinea;
    b.c->Orologio.TickLinea = [&] {
      if (tickDellaFinestra) tickDellaFinestra();
      guarda();
    };
    QTimer guardia;
    guardia.setInterval(10);
    QObject::connect(&guardia, &QTimer::timeout, guarda);
    guardia.start();
    Attendi([&] { return finito; }, 60000);
    guardia.stop();
    b.c->Orologio.TickLinea = tickDellaFinestra;
    EXPECT_GE(detto, 0) << stato();
    EXPECT_LT(detto, 5000);
    EXPECT_EQ(colore, 0x000000FFu);
    if (!k.portaTolta) {
      EXPECT_GT(ripreso, 0) << stato();
    }
    const std::string ultima = Leggi(b.radice + "/BIN/RxTx_Last.TXT");
    const std::string tutta = ultima + Leggi(traccia);
    // One group of lines at most past the bound, and a few KiB in all (not 90 KiB a
    // second).
    EXPECT_LE(massimo, limite + 1024) << tutta;
    EXPECT_LT(tutta.size(), prima + 8192);
    if (k.portaTolta) {
      EXPECT_GT(ultima.size(), prima) << tutta;
      // Every tick's failed receive is counted, not written again.
      EXPECT_NE(tutta.find(" Repeated "), std::string::npos) << tutta;
      size_t gruppi = 0;
      for (size_t p = tutta.find("ClearCommError Recive"); p != std::string::npos;
           p = tutta.find("ClearCommError Recive", p + 1))
        ++gruppi;
      EXPECT_LT(gruppi, 50u) << tutta;
    }
    b.Ferma();
  }
}

// An action the user takes while an exchange waits for its slow reply: posted to the
// window as a click is queued, once the simulated ECU holds a whole request it has not
// answered yet (watched from a thread of the test's own, since nothing of the test runs
// inside the tool's wait for the line). `risposte` is the tool's count of replies then.
struct DuranteLoScambio {
  std::atomic<bool> fatto{false};
  std::atomic<bool> postata{false};
  size_t risposte = 0;
  std::thread guardia;
  DuranteLoScambio(BancoFinestra& b, std::function<void()> azione) {
    guardia = std::thread([&b, this, azione] {
      const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (std::chrono::steady_clock::now() < fine) {
        const std::vector<SimEcu::Scambio> s = b.sim->Scambi();
        if (!s.empty() && !s.back().Concluso) {
          risposte = Risposte(b);
          postata = true;
          QMetaObject::invokeMethod(
              b.f.get(),
              [this, azione] {
                azione();
                fatto = true;
              },
              Qt::QueuedConnection);
          return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
  }
  ~DuranteLoScambio() { guardia.join(); }
  static size_t Risposte(BancoFinestra& b);
};

// The complete replies the tool has read so far.
size_t DuranteLoScambio::Risposte(BancoFinestra& b) {
  const std::string t = Leggi(b.radice + "/BIN/RxTx.TXT");
  size_t n = 0;
  for (size_t p = t.find(" R "); p != std::string::npos; p = t.find(" R ", p + 1)) ++n;
  return n;
}

// A port chosen while an exchange waits for its reply: the reply is read first, then
// the port is closed and the link restarts on the new one.
TEST(FinestraZU740, CambioPortaAttendeLoScambio) {
  BancoFinestra b(1);
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  b.sim->ImpostaRitardoRisposta(150000);
  size_t prima = 0;
  bool apertaPrima = false;
  DuranteLoScambio azione(b, [&] {
    prima = DuranteLoScambio::Risposte(b);
    apertaPrima = b.c->Comm.IsOpen();
    b.f->MnuDevCom[1]->trigger();
  });
  ASSERT_TRUE(Attendi([&] { return azione.fatto.load(); }, 2000));
  EXPECT_TRUE(apertaPrima);
  EXPECT_GE(prima, azione.risposte + 1);  // the awaited reply was read before the choice
  b.sim->ImpostaRitardoRisposta(0);
  EXPECT_TRUE(Attendi([&] { return b.c->Comm.ComState == COM_LIBERA && b.Stato().rfind("COM OK", 0) == 0; }, 5000))
      << b.Stato();
  EXPECT_EQ(b.f->PortaDiComSelected(), 1);
}

// The close box while an exchange waits for its slow reply: the reply is read, then
// the window unloads at a tick in which nothing runs, the port closed.
TEST(FinestraZU740, ChiusuraDuranteUnoScambioLungo) {
  BancoFinestra b(1);
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  b.sim->ImpostaRitardoRisposta(150000);
  bool chiusa = false;
  QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
  size_t alClic = 0;
  DuranteLoScambio azione(b, [&] {
    alClic = DuranteLoScambio::Risposte(b);
    b.f->close();
  });
  ASSERT_TRUE(Attendi([&] { return chiusa; }, 3000));
  EXPECT_GE(alClic, azione.risposte + 1);  // the awaited reply was read before the close
  EXPECT_FALSE(b.c->Comm.IsOpen());
  EXPECT_EQ(b.c->Comm.ComState, COM_OFFLINE);
  EXPECT_FALSE(b.f->isVisible());
}

// Yes on a finished calibration, block 2 all zero in the ECU: the write is 41 02 11
// 10 03, ten 00, 01 00 00, 40, and the ECU's block 2 is then exactly its data.
TEST(FinestraZU740, ApplicazioneDaUnBlocco2AZero) {
  BancoFinestra b(1);
  b.sim->Accedi([](SimEcu::ModelloEcu& m) { m.SecondaLinea().Blocco2().assign(B2::LUNGHEZZA, '\0'); });
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  b.sim->AzzeraScambi();
  b.f->Stato().Taratura.Stato = TARA_FINE;
  ASSERT_TRUE(b.f->CmdCalStart_Click());
  const std::string dati = "03" + std::string(20, '0') + "010000";
  std::string trama;
  for (const auto& s : b.sim->Scambi())
    if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == CMD_WRT_MEM2) trama = s.Richiesta;
  EXPECT_EQ(Hex(trama), "41021110" + dati + "40");
  EXPECT_EQ(Hex(b.Blocco(2)), dati);
  Pausa(300);
  EXPECT_EQ(b.Scambi(CMD_WRT_MEM2), 1u);
  EXPECT_EQ(Hex(b.Blocco(2)), dati);
}

// OFFLINE before any ECU answered: the LPG defaults are loaded into the window (four
// cylinders in their block 3), nothing is shown.
TEST(FinestraZU740, OfflineCaricaIPredefiniti) {
  BancoFinestra b(0);
  b.Avvia();
  ASSERT_EQ(b.c->DefaultDaCaricare, 1);
  b.c->Dati.Blocco3.Cilindri = 8;
  b.f->MnuOffLine->trigger();
  ASSERT_TRUE(Attendi([&] { return b.Stato() == "COM STOP"; }, 2000)) << b.Stato();
  EXPECT_TRUE(Attendi([&] { return b.c->Dati.Blocco3.Cilindri == 4; }, 1000));
  EXPECT_EQ(b.c->DefaultDaCaricare, 0);
  EXPECT_TRUE(b.f->Trasferimenti().FileConfigurazioneInAttesa().empty());
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.messaggi.Mostrati()[0].Testo;

}

// Connected, a configuration file that cannot be read waiting for the next send: it is
// refused once, said once, and dropped; nothing is written to the ECU.
TEST(FinestraZU740, FileMancanteRifiutatoUnaVolta) {
  BancoFinestra b(1);
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  const std::string blocco3 = b.Blocco(3);
  b.f->Trasferimenti().AccodaConfigurazione(b.radice + "\\LNG\\Manca.Xar");
  ASSERT_TRUE(Attendi([&] { return b.f->Trasferimenti().FileConfigurazioneInAttesa().empty(); }, 2000));
  Pausa(300);
  EXPECT_FALSE(b.f->Trasferimenti().InvioInCorso);
  EXPECT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.Scambi(CMD_WRT_MEM3), 0u);
  EXPECT_EQ(b.Blocco(3), blocco3);
}

// The firmware check the 14 ms timer runs before any polling, as the program builds
// the window: an ECU of the image's version is taken and read; another project's ECU
// is never taken (its blocks neither read nor written, the link restarted again and
// again); an older one is taken and offered the update: the update window opens with
// the polling stopped, and two presses of Esc there end the program.
TEST(FinestraZU740, VerificaFirmwarePrimaDelPolling) {
  const struct {
    const char* caso;
    uint8_t v1, v2;
    const char* descrizione;
    bool accettata;
    bool aggiornamento;
  } casi[] = {
      {"same version", 2, 5, "P905 CUSTA C0001", true, false},
      {"another project", 2, 5, "P905 CUSTA C0002", false, false},
      {"older ECU", 2, 6, "P905 CUSTA C0001", true, true},
  };
  for (const auto& k : casi) {
    BancoFinestra b(1);
    b.Immagine(k.v1, k.v2, 1, 2, 2011, k.descrizione);
    // The update window is modal: it is answered from inside its own loop.
    bool aperta = false, pollingFermo = false;
    QTimer sonda;
    sonda.setInterval(10);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
      FrmUpdate* w = b.fabbrica->FinestraAggiornamento();
      if (aperta || !w || !w->isVisible()) return;
      aperta = true;
      pollingFermo = !b.f->Timer2->isActive();
      w->CmdEsc->click();
      w->CmdEsc->click();
    });
    sonda.start();
    b.Avvia();
    if (k.aggiornamento) {
      ASSERT_TRUE(Attendi([&] { return aperta && !b.fabbrica->FinestraAggiornamento(); }, 5000)) << k.caso;
      EXPECT_TRUE(pollingFermo) << k.caso;
      EXPECT_TRUE(Attendi([&] { return b.f->Stato().RichiestaChiusura; }, 1000)) << k.caso;
    } else if (k.accettata) {
      ASSERT_TRUE(b.Letto()) << k.caso;
      Pausa(300);
      EXPECT_FALSE(aperta) << k.caso;
    } else {
      // Long enough for several restarts of the link and checks.
      Pausa(1500);
      EXPECT_FALSE(b.c->Richieste.EcuVerificata) << k.caso;
      EXPECT_TRUE(b.c->Richieste.RICH_LEGGI_BLOCCO2) << k.caso;
      EXPECT_GT(b.c->VerificaFirmware.NumErroriCodice, 1) << k.caso;
      for (uint8_t cmd : {CMD_READ_MEM1, CMD_READ_MEM2, CMD_READ_MEM3, CMD_WRT_MEM1, CMD_WRT_MEM2, CMD_WRT_MEM3,
                          CMD_WRT_MEM_ZONE, CMD_WRT_TBL_COR, CMD_WRIT_DCOL})
        EXPECT_EQ(b.Scambi(cmd), 0u) << k.caso << " command " << int(cmd);
      EXPECT_FALSE(b.f->Stato().RichiestaChiusura) << k.caso;
    }
    EXPECT_TRUE(b.messaggi.Mostrati().empty()) << k.caso << ": " << b.messaggi.Mostrati()[0].Testo;
  }
}

// Without the firmware file the tool says so once, with the dictionary's text, then
// takes the ECU that tells its identity and polls it.
TEST(FinestraZU740, SenzaImmagineDettoUnaVolta) {
  BancoFinestra b(1);
  Piattaforma::CancellaFile(b.radice + "/BIN/EcuInj905.frh");
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  Pausa(300);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  const auto& m = b.messaggi.Mostrati()[0];
  EXPECT_EQ(m.Titolo, " Firmware ");
  EXPECT_EQ(m.Icona, IconaMessaggio::Critico);
  EXPECT_NE(m.Testo.find("EcuInj905.frh \r\n"), std::string::npos) << m.Testo;
  EXPECT_NE(m.Testo.find(b.c->Dizionario.TestiDizionario.at(28)), std::string::npos) << m.Testo;
  EXPECT_FALSE(b.c->Dizionario.TestiDizionario.at(28).empty());
  EXPECT_FALSE(b.f->Stato().RichiestaChiusura);
}

// The program's start-up with one of its files damaged: the box that says so names that
// file by the path the system writes (never the tool's "ZU740\LNG\..." spelling), in
// one sentence, quoting a value printable, and names no other file in its stead.
TEST(FinestraZU740, FileDanneggiatiNominati) {
  using Guasto = std::function<void(BancoFinestra&)>;
  // The file's text with `da` replaced by `a`.
  auto cambia = [](const char* file, std::string da, std::string a) {
    return [=](BancoFinestra& b) {
      std::string t = Leggi(b.radice + "/" + file);
      const size_t p = t.find(da);
      ASSERT_NE(p, std::string::npos) << da;
      b.cartella.Scrivi(std::string("ZU740/") + file, t.replace(p, da.size(), a));
    };
  };
  const struct {
    const char* Nome;
    const char* File;  // the file damaged, under the root
    Guasto Guasta;
    bool Ecu;  // the box comes with the firmware check, once the ECU answers
    std::string Detto;
    const char* NonNomina = "";  // a file the box must not blame
  } casi[] = {
      {"Flash.ini cut inside its last zone", "BIN/Flash.ini",
       [](BancoFinestra& b) {
         const std::string t = Leggi(b.radice + "/BIN/Flash.ini");
         b.cartella.Scrivi("ZU740/BIN/Flash.ini", t.substr(0, t.rfind("H00FF") + 5));
       },
       true, "Line 3 of the flash zones file %1 holds \"H00FFE000 H00FF\", which is not a zone", "EcuInj905.frh"},
      {"Flash.ini cut after two zones", "BIN/Flash.ini",
       [](BancoFinestra& b) {
         const std::string t = Leggi(b.radice + "/BIN/Flash.ini");
         b.cartella.Scrivi("ZU740/BIN/Flash.ini", t.substr(0, t.rfind("H00FFE000")));
       },
       true, "outside the flash zones of %1 (FF0000-FF7FFF, FF8000-FFDFFF)."},
      {"English.diz cut", "LNG/English.diz",
       [](BancoFinestra& b) {
         const std::string t = Leggi(b.radice + "/LNG/English.diz");
         size_t p = 0;
         for (int riga = 0; riga < 2 + 89; ++riga) p = t.find("\r\n", p) + 2;
         b.cartella.Scrivi("ZU740/LNG/English.diz", t.substr(0, p - 2));  // entries 0 to 88
       },
       false, "The dictionary %1 ends before entry 89 "},
      {"ConfigScale.ini missing", "LNG/ConfigScale.ini",
       [](BancoFinestra& b) { Piattaforma::CancellaFile(b.radice + "/LNG/ConfigScale.ini"); }, false,
       "The table file %1 is missing: the built-in values and switching lists are used."},
      {"SetCom.ini value with control bytes", "BIN/SetCom.ini",
       cambia("BIN/SetCom.ini", "[Idle_usec]\r\n5000\r\n", std::string("[Idle_usec]\r\n50\x00\x07\r\n", 19)), false,
       "In the settings file %1, the key [Idle_usec] holds \"50\\x00\\x07\", not a number: the setting keeps its "
       "value."},
      {"SetCom.ini port beyond the menu", "BIN/SetCom.ini",
       cambia("BIN/SetCom.ini", "[Comport]\r\n1\r\n", "[Comport]\r\n12\r\n"), false,
       "In the settings file %1, the key [Comport] holds 12, and this program opens COM1 to COM9 only: it cannot "
       "connect until a port is chosen in Project > Device."},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Nome);
    BancoFinestra b(k.Ecu ? 1 : 0);
    k.Guasta(b);
    const std::string file = b.cartella.File(std::string("ZU740/") + k.File);
    std::string detto = k.Detto;
    detto.replace(detto.find("%1"), 2, file);
    b.Avvia();
    auto box = [&]() -> const MessaggiFinti::Messaggio* {
      for (const auto& m : b.messaggi.Mostrati())
        if (m.Testo.find(detto) != std::string::npos) return &m;
      return nullptr;
    };
    ASSERT_TRUE(Attendi([&] { return box() != nullptr; }, k.Ecu ? 5000 : 500)) << detto << "\n" << b.UltimoMessaggio();
    const std::string testo = box()->Testo;
    EXPECT_EQ(testo.find("\n"), std::string::npos) << testo;
    EXPECT_EQ(testo.find("RiempiCmbSwtch_Err"), std::string::npos) << testo;
    if (*k.NonNomina) EXPECT_EQ(testo.find(k.NonNomina), std::string::npos) << testo;
    for (const auto& m : b.messaggi.Mostrati()) EXPECT_EQ(m.Testo.find("ZU740\\"), std::string::npos) << m.Testo;
  }
}

// In Italian the file messages read the Italian dictionary's entries, the start-up's
// and the window's alike; a dictionary without their section gives the built-in
// English texts, the files named all the same.
TEST(FinestraZU740, MessaggiDeiFileNellaLingua) {
  for (bool conSezione : {true, false}) {
    SCOPED_TRACE(conSezione ? "with the section" : "without it");
    BancoFinestra b(0);
    ScegliItaliano(b, conSezione);
    std::string setCom = Leggi(b.radice + "/BIN/SetCom.ini");
    setCom.replace(setCom.find("[Comport]\r\n1\r\n"), 14, "[Comport]\r\n12\r\n");
    b.cartella.Scrivi("ZU740/BIN/SetCom.ini", setCom);
    Piattaforma::CancellaFile(b.radice + "/LNG/ConfigScale.ini");
    b.Avvia();
    const std::string setComIni = b.cartella.File("ZU740/BIN/SetCom.ini");
    const std::string configScale = b.cartella.File("ZU740/LNG/ConfigScale.ini");
    std::vector<std::string> attesi;
    if (conSezione) {
      attesi = {
          "Nel file delle impostazioni " + setComIni +
              " la chiave [Comport] contiene 12, ma questo programma apre solo le porte da COM1 a COM9: non si "
              "collega finch\xE9 non si sceglie una porta in Progetto > Dispositivo.",
          "Manca il file delle tabelle " + configScale + ": si usano i valori e gli elenchi di commutazione interni."};
    } else {
      attesi = {"In the settings file " + setComIni +
                    ", the key [Comport] holds 12, and this program opens COM1 to COM9 only: it cannot connect until "
                    "a port is chosen in Project > Device.",
                "The table file " + configScale + " is missing: the built-in values and switching lists are used."};
    }
    std::vector<std::string> mostrati;
    for (const auto& m : b.messaggi.Mostrati()) mostrati.push_back(m.Testo);
    EXPECT_EQ(mostrati, attesi);
  }
}

// Offline, built by the program's factory in Italian: each of the tool's own boxes
// (no design text gives them) reads its Italian entry, its parts put in; a dictionary
// without their section gives the built-in English texts.
TEST(FinestraZU740, BoxDellaFinestraNellaLingua) {
  for (bool conSezione : {true, false}) {
    SCOPED_TRACE(conSezione ? "with the section" : "without it");
    BancoFinestra b(0);
    DialoghiFinti dialoghi;
    ScegliItaliano(b, conSezione);
    ASSERT_TRUE(ModDiz::CaricaDizionarioAvvio(*b.c));
    // A configuration file whose block 3 line is cut.
    std::string rotto = Leggi(b.radice + "/LNG/Default.Xar");
    const size_t b3 = rotto.find("\r\nB3") + 2;
    rotto.erase(b3 + 20, rotto.find("\r\n", b3) - b3 - 20);
    b.cartella.Scrivi("ZU740/rotto.tzv", rotto);
    const std::string fileRotto = b.cartella.File("ZU740/rotto.tzv");
    b.c->Comm.ComState = COM_OFFLINE;
    ModZU315::CaricaCostantiConfigScale(*b.c);
    b.c->Tabelle.ListaMaxPotenza.push_back("1050");
    b.f = b.fabbrica->CreaFinestraPrincipale();
    b.f->show();
    QApplication::processEvents();
    ASSERT_TRUE(b.messaggi.Mostrati().empty()) << b.UltimoMessaggio();
    auto* conf = b.Pagina<PaginaConfigurazione>(IdPagina::Configurazione);
    auto* mappa = b.Pagina<FrmMappa>(IdPagina::Mappa);
    ASSERT_TRUE(conf && mappa);
    // A choice the page makes itself, as its refresh does: no edit.
    auto poni = [&](QComboBox* cmb, int i) {
      b.f->Stato().AggiornamentoInCorso = true;
      cmb->setCurrentIndex(i);
      b.f->Stato().AggiornamentoInCorso = false;
    };
    const QString senzaNome = QString::fromUtf8(LogicaConfigurazione::SENZA_NOME);
    int tipo = 0;
    while (tipo < conf->CmbTpyInj->count() && conf->CmbTpyInj->itemText(tipo) == senzaNome) ++tipo;
    ASSERT_LT(tipo, conf->CmbTpyInj->count());

    const struct {
      const char* Nome;
      std::function<void()> Azione;
      std::string Italiano, Inglese;
    } casi[] = {
        {"? - Help", [&] { b.f->MnuInfoHelp->trigger(); },
         "La guida non \xE8 disponibile in questa versione del programma.",
         "The help is not available in this version of the program."},
        {"a damaged configuration file loaded",
         [&] {
           dialoghi.risposte.push_back(fileRotto);
           b.f->MnuFileLoadConf->trigger();
         },
         "Il file di configurazione " + fileRotto +
             " \xE8 danneggiato: sezione [BLK3] (riga B3) non contiene 148 cifre esadecimali.\r\nNon \xE8 stato "
             "caricato n\xE9 inviato niente.",
         "The configuration file " + fileRotto +
             " is damaged: section [BLK3] (line B3) does not hold 148 hexadecimal digits.\r\nNothing was loaded or "
             "sent."},
        {"another injector type, declined",
         [&] {
           poni(conf->CmbTpyInj, -1);
           b.messaggi.Rispondi(RispostaMessaggio::No);
           conf->CmbTpyInj->setCurrentIndex(tipo);
         },
         "Cambiare il tipo di iniettore? I suoi tempi di iniezione e la sua apertura minima vengono scritti nella "
         "centralina.",
         "Change the injector type? Its injector times and minimum opening are written into the ECU."},
        {"Ctrl+Alt on the coils without commissioning data",
         [&] {
           poni(conf->CmbSwtchBobine, 3);
           QTest::keyClick(conf->CmbSwtchBobine, Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier);
         },
         "I dati di collaudo della centralina non sono ancora stati letti.",
         "The ECU's commissioning data have not been read yet."},
        {"Ctrl+Alt on the coils, cancelled",
         [&] {
           b.c->Comm.MemoDataCollaudo.assign(22, '\0');
           b.c->Comm.MemoDataCollaudo[15] = 4;
           poni(conf->CmbSwtchBobine, 3);
           b.messaggi.Rispondi(RispostaMessaggio::Annulla);
           QTest::keyClick(conf->CmbSwtchBobine, Qt::Key_End, Qt::ControlModifier | Qt::AltModifier);
         },
         "Change data? Il numero di cilindri della centralina passa da 4 a 8 (scritto nella centralina e salvato "
         "nella sua flash).",
         "Change data? The ECU's cylinder capacity goes from 4 to 8 (written into the ECU and saved in its flash)."},
        {"gas temperature before block 7 came in",
         [&] {
           b.c->Dati.Blocco7.clear();
           poni(conf->CmbAbilTemp, 0);
           conf->CmbAbilTemp->setCurrentIndex(1);
         },
         "Il blocco 7 non \xE8 ancora stato letto dalla centralina.", "Block 7 has not been read from the ECU yet."},
        {"the expert window over a list entry the ECU cannot keep",
         [&] { ASSERT_TRUE(b.fabbrica->MostraFinestra(IdFinestra::FrmSetExpert, b.f->Ambiente())); },
         "Queste voci di " + b.radice +
             "/LNG/ConfigScale.ini non si possono inviare alla centralina (tiene solo centinaia, fino a "
             "25500):\r\n[Max power] 1050",
         "These entries of " + b.radice +
             "/LNG/ConfigScale.ini cannot be sent to the ECU (it keeps hundreds up to 25500):\r\n[Max power] 1050"},
        {"the Map page's erase offline", [&] { mappa->CmdCancella->click(); },
         "La centralina non \xE8 collegata: questo comando funziona solo con la centralina in linea.",
         "The ECU is not connected: this command works only with the ECU online."},
        {"the Map page's petrol lock before block 3", [&] { mappa->ChkBLoccaBenz->click(); },
         "La mappa della centralina non \xE8 ancora stata letta: attendere che la pagina la mostri, poi riprovare.",
         "The ECU's map has not been read yet: wait until the page shows it, then try again."},
    };
    for (const auto& k : casi) {
      SCOPED_TRACE(k.Nome);
      b.messaggi.Svuota();
      k.Azione();
      QApplication::processEvents();
      ASSERT_EQ(b.messaggi.Mostrati().size(), 1u) << b.UltimoMessaggio();
      EXPECT_EQ(b.UltimoMessaggio(), conSezione ? k.Italiano : k.Inglese);
    }
    b.fabbrica->ChiudiFinestre();
  }
}

// Connected and idle (the polling running, nothing to write): the share of one core
// the program takes, reported.
TEST(FinestraZU740, PrestazioniInAttesaCollegata) {
  BancoFinestra b(1);
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  auto cpu = [](clockid_t orologio) {
    timespec t{};
    clock_gettime(orologio, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
  };
  const double filo0 = cpu(CLOCK_THREAD_CPUTIME_ID), processo0 = cpu(CLOCK_PROCESS_CPUTIME_ID);
  QElapsedTimer t;
  t.start();
  Pausa(3000);
  const double muro = t.elapsed() / 1000.0;
  const double filo = cpu(CLOCK_THREAD_CPUTIME_ID) - filo0, processo = cpu(CLOCK_PROCESS_CPUTIME_ID) - processo0;
  std::printf("connected and idle over %.1f s: the tool %.1f %% of one core, with the simulated ECU %.1f %%\n", muro,
              100.0 * filo / muro, 100.0 * processo / muro);
}

// The General page as the program builds it, its timers still: each window button
// opens its window or says plainly that it is not there; the injector choice marks
// its cylinder; the fuel switch asks for a switch only with the key on and only once;
// the record button saves the trace between two presses, nothing on Cancel.
TEST(FinestraZU740, PulsantiDellaPaginaGenerale) {
  BancoFinestra b(0);
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  auto* p = dynamic_cast<PaginaGenerale*>(b.f->Pagina(IdPagina::Generale));
  ASSERT_TRUE(p);

  // The service, nozzle and error windows open (their own test presses their
  // buttons).
  for (QPushButton* pulsante : {p->CmdService, p->CmdTabNoz, p->CmdErrInj}) {
    const size_t finestre = QApplication::topLevelWidgets().size();
    pulsante->click();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), finestre + 1) << pulsante->objectName().toStdString();
  }
  // The view button shows the viewer modally over the window; closed again here.
  bool visto = false;
  int tentativi = 0;
  // The retries end with the test: none may run in the next one on this one's locals.
  QObject durata;
  std::function<void()> chiudi = [&] {
    QWidget* v = QApplication::activeModalWidget();
    if (v && v->objectName() == "FrmView") {
      visto = true;
      v->close();  // while it records, its next tick closes it
    }
    if ((!v || v->isVisible()) && ++tentativi < 500) QTimer::singleShot(10, &durata, chiudi);
  };
  QTimer::singleShot(0, &durata, chiudi);
  p->CmdView->click();
  EXPECT_TRUE(visto);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // Four cylinders at load: the mean and four injectors; choosing injector 3 marks it.
  ASSERT_EQ(p->CmbInj->count(), 5);
  EXPECT_TRUE(p->InjPetBar[3]->isVisibleTo(p));
  EXPECT_FALSE(p->InjPetBar[4]->isVisibleTo(p));
  p->CmbInj->setCurrentIndex(3);
  EXPECT_EQ(ControlliZU740::ColoreSfondo(*p->LblInj[2]), 0x00FFFFu);
  EXPECT_EQ(ControlliZU740::ColoreSfondo(*p->LblInj[0]), 0xD8E9ECu);
  p->IstanzaInj(2);
  EXPECT_EQ(p->CmbInj->count(), 3);
  EXPECT_EQ(p->CmbInj->currentIndex(), 0);
  EXPECT_EQ(ControlliZU740::ColoreSfondo(*p->LblInj[2]), 0xD8E9ECu);
  EXPECT_FALSE(p->LblInj[2]->isVisibleTo(p));

  // Both fuel switch pictures: a release with the key off only changes the look.
  RichiesteEcu& r = b.c->Richieste;
  for (QLabel* logo : {p->ImgLogo, p->ImgLogoS}) {
    r.RICH_COMMUTA_CARBURANTE = 0;
    b.c->Dati.TempoReale.Chiave = 0;
    QTest::mouseClick(logo, Qt::LeftButton);
    EXPECT_EQ(r.RICH_COMMUTA_CARBURANTE, 0);
    b.c->Dati.TempoReale.Chiave = 1;
    QTest::mouseClick(logo, Qt::RightButton);
    EXPECT_EQ(r.RICH_COMMUTA_CARBURANTE, 1);
    r.RICH_COMMUTA_CARBURANTE = 2;  // a switch under way
    QTest::mouseClick(logo, Qt::LeftButton);
    EXPECT_EQ(r.RICH_COMMUTA_CARBURANTE, 2);
  }

  DialoghiFinti dialoghi;
  const std::string traccia = Piattaforma::PercorsoNativo(b.c->Traccia.Percorso());
  const std::string campioni = b.cartella.File("ZU740/SAMPLES");
  // An installation without its recordings' folder.
  for (const std::string& f : Piattaforma::FileInCartella(campioni)) Piattaforma::CancellaFile(campioni + "/" + f);
  std::filesystem::remove(campioni);
  ASSERT_FALSE(Piattaforma::CartellaEsiste(campioni));
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(traccia, "before the press\r\n"));
  p->CmdPlay->click();
  EXPECT_EQ(ControlliZU740::Tag(*p->CmdPlay), "1");
  EXPECT_FALSE(Piattaforma::FileLeggibile(traccia));  // the recording starts afresh
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(traccia, "recorded traffic\r\n"));
  p->CmdPlay->click();  // Cancel
  EXPECT_EQ(ControlliZU740::Tag(*p->CmdPlay), "0");
  ASSERT_EQ(dialoghi.chieste.size(), 1u);
  EXPECT_TRUE(dialoghi.chieste[0].Salva);
  // Offered in the recordings' folder, made when missing.
  EXPECT_EQ(Piattaforma::PercorsoNativo(dialoghi.chieste[0].Cartella), campioni);
  EXPECT_TRUE(Piattaforma::CartellaEsiste(campioni));
  EXPECT_TRUE(Piattaforma::FileInCartella(campioni).empty());

  p->CmdPlay->click();
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(traccia, "recorded traffic\r\n"));
  dialoghi.risposte.push_back(campioni + "/prova");
  p->CmdPlay->click();
  EXPECT_EQ(Leggi(campioni + "/prova.vfl"), "recorded traffic\r\n");
  // An existing file is overwritten only after a Yes.
  p->CmdPlay->click();
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(traccia, "second\r\n"));
  dialoghi.risposte.push_back(campioni + "/prova.vfl");
  b.messaggi.Rispondi(RispostaMessaggio::No);
  p->CmdPlay->click();
  EXPECT_EQ(Leggi(campioni + "/prova.vfl"), "recorded traffic\r\n");
}

// Built by the program's factory, the General page at the minimum window size and at a
// large one: every control the layout places stands where the layout function says
// (the page offset taken off the frame), the fonts step with the height, and the
// page's boxes stay apart, each inside its panel.
TEST(FinestraZU740, PaginaGeneraleDispostaPerDimensione) {
  namespace D = DisposizioneFrmZU315;
  BancoFinestra b(0);
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->showNormal();
  QApplication::processEvents();
  auto* p = dynamic_cast<PaginaGenerale*>(b.f->Pagina(IdPagina::Generale));
  ASSERT_TRUE(p);
  b.f->SstMain->setCurrentIndex(static_cast<int>(IdPagina::Generale));
  QWidget* principe = b.f->Controllo("FrmPrincipe");
  ASSERT_TRUE(principe);
  const QSize cornice = b.f->frameGeometry().size() - b.f->size();

  struct Dimensione {
    int W, H;
    double Valori, Etichette;
  };
  for (const Dimensione d : {Dimensione{10920, 8580, 20, 12}, Dimensione{17010, 12990, 28, 16}}) {
    SCOPED_TRACE(d.W);
    b.f->resize(Twips::InPixel(d.W) - cornice.width(), Twips::InPixel(d.H) - cornice.height());
    QApplication::processEvents();
    ASSERT_EQ(Twips::DaPixel(b.f->frameGeometry().height()), d.H);

    // The layout once more on the places it set: they stand (to the pixel).
    D::Finestra f;
    f.W = Twips::DaPixel(b.f->frameGeometry().width());
    f.H = Twips::DaPixel(b.f->frameGeometry().height());
    f.SW = Twips::DaPixel(b.f->centralWidget()->width());
    f.SH = Twips::DaPixel(b.f->centralWidget()->height());
    f.Pagina = static_cast<int>(IdPagina::Generale);
    D::Piano piano([&](std::string_view nome, int indice) -> std::optional<D::Rettangolo> {
      const QWidget* w = b.f->Controllo(nome, indice);
      if (!w) return std::nullopt;
      const QRect r = Twips::GeometriaTwips(*w);
      return D::Rettangolo{r.x(), r.y(), r.width(), r.height()};
    });
    D::DisponiPaginaGenerale(piano, f);
    ASSERT_FALSE(piano.Posti().empty());
    for (const D::Posto& posto : piano.Posti()) {
      SCOPED_TRACE(posto.Nome + "(" + std::to_string(posto.Indice) + ")");
      QWidget* w = b.f->Controllo(posto.Nome, posto.Indice);
      ASSERT_TRUE(w);  // the page has every control the layout places
      if (posto.PuntiCarattere) {
        EXPECT_EQ(w->font().pointSizeF(), *posto.PuntiCarattere);
        continue;
      }
      QRect r = w->geometry();
      if (w == principe) {  // from the tab control's top left corner, the tab rows included
        const QPoint angolo = principe->mapTo(b.f->centralWidget(), QPoint(0, 0)) - b.f->SstMainSchede->pos();
        r.moveTopLeft(angolo);
      }
      auto vicino = [](int pixel, std::optional<int> twips) {
        return !twips || std::abs(pixel - Twips::InPixel(*twips)) <= 1;
      };
      EXPECT_TRUE(vicino(r.x(), posto.Left)) << r.x();
      EXPECT_TRUE(vicino(r.y(), posto.Top)) << r.y();
      EXPECT_TRUE(vicino(r.width(), posto.Width)) << r.width();
      EXPECT_TRUE(vicino(r.height(), posto.Height)) << r.height();
    }
    EXPECT_EQ(p->TxtTmpVap[0]->font().pointSizeF(), d.Valori);
    EXPECT_EQ(p->LblParRpm->font().pointSizeF(), d.Etichette);
    EXPECT_EQ(p->LblParGradi[1]->font().pointSizeF(), d.Etichette);

    // The boxes: every control of the frame but the panels; the switch's picture and
    // LEDs lie on its frame, the lambda cursor runs across its scale.
    const QRect sx = p->ShpPrincipeSx->geometry(), dx = p->ShpPrincipeDx->geometry();
    EXPECT_LT(sx.right(), dx.left());
    EXPECT_LE(dx.right(), principe->width());
    EXPECT_LE(sx.bottom(), principe->height());
    std::vector<QWidget*> scatole;
    for (QWidget* w : principe->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QString n = w->objectName();
      if (w == p->ShpPrincipeSx || w == p->ShpPrincipeDx) continue;
      if (w == p->ImgLogo || n.startsWith("ShpLevAct(")) {
        EXPECT_TRUE(p->ShpLevel->geometry().contains(w->geometry())) << n.toStdString();
        continue;
      }
      if (w == p->ShpLambda1) continue;
      EXPECT_TRUE(sx.contains(w->geometry()) || dx.contains(w->geometry())) << n.toStdString();
      scatole.push_back(w);
    }
    for (size_t i = 0; i < scatole.size(); ++i)
      for (size_t j = i + 1; j < scatole.size(); ++j)
        EXPECT_FALSE(scatole[i]->geometry().intersects(scatole[j]->geometry()))
            << scatole[i]->objectName().toStdString() << " " << scatole[j]->objectName().toStdString();
    // The lambda cursor stays on its scale's band.
    EXPECT_LE(p->ShpLambda1->geometry().top(), p->ImgLambda1->geometry().top());
    EXPECT_GE(p->ShpLambda1->geometry().bottom(), p->ImgLambda1->geometry().bottom());
  }
}

// Connected to an ECU whose values stand still, the live page and the strip repaint
// nothing: a value written again as it stands (a box's text, a bar's segments, a
// lamp's colour) does not redraw its control, nor the frames and page under it. The
// 14 ms timer sleeps over the steps that would only count down: it wakes on fewer than
// half of them, and the live data are read at their cadence.
TEST(FinestraZU740, ValoriFermiNonRidisegnati) {
  BancoFinestra b(1);
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  // The first reading complete, then every live step run after it (the slowest, the
  // supply's, comes every 54th tick: 756 ms).
  ASSERT_TRUE(Attendi([&] { return !b.c->Dati.RicaricaPagineBlocco3; }, 5000));
  Attendi([] { return false; }, 1200);
  struct Ridisegni : QObject {
    std::map<std::string, int> Conti;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++Conti[o->objectName().toStdString()];
      return false;
    }
  } ridisegni;
  QWidget* pagina = b.f->Pagina(IdPagina::Generale);
  ASSERT_TRUE(pagina);
  ASSERT_TRUE(pagina->isVisible());
  std::set<std::string> sotto;
  for (QWidget* w : pagina->findChildren<QWidget*>()) sotto.insert(w->objectName().toStdString());
  for (QWidget* w : b.f->FrmParametri->findChildren<QWidget*>()) sotto.insert(w->objectName().toStdString());
  sotto.insert(pagina->objectName().toStdString());
  sotto.insert("FrmParametri");
  const size_t letture = b.Scambi(CMD_READ_MEM1);
  int risvegliTimer2 = 0;
  const QMetaObject::Connection conta = QObject::connect(b.f->Timer2, &QTimer::timeout, [&] { ++risvegliTimer2; });
  qApp->installEventFilter(&ridisegni);
  Attendi([] { return false; }, 2000);
  qApp->removeEventFilter(&ridisegni);
  QObject::disconnect(conta);
  EXPECT_LT(risvegliTimer2, 2000 / FrmZU315::INTERVALLO_TIMER2_MS / 2);
  EXPECT_GT(risvegliTimer2, 0);
  for (const auto& [nome, n] : ridisegni.Conti) {
    if (!nome.empty() && sotto.count(nome)) ADD_FAILURE() << nome << " repainted " << n << " times";
  }
  // The live data were read and written to the page again meanwhile.
  EXPECT_GE(b.Scambi(CMD_READ_MEM1), letture + 10);
}

// With the timers running against the simulated ECU's demo engine, the page follows
// it (rpm, times, supply, the key lamp) and the strip repeats it; a press on the fuel
// switch reaches the ECU: block 2 asks for gas, nothing else in it changed.
TEST(FinestraZU740, PaginaGeneraleSegueIlMotoreECommuta) {
  BancoFinestra b(1);
  const int64_t avvio = Piattaforma::MicrosecondiMonotoni();
  b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    m.SecondaLinea().AvviaMotore([avvio] { return Piattaforma::MicrosecondiMonotoni() - avvio; });
  });
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  auto* p = dynamic_cast<PaginaGenerale*>(b.f->Pagina(IdPagina::Generale));
  ASSERT_TRUE(p);
  const QString sep = QString::fromStdString(b.c->SeparatoreDecimale);
  ASSERT_TRUE(Attendi([&] { return p->TxtSupply->text() == "13" + sep + "8" && p->CkbKey->isChecked(); }, 3000))
      << p->TxtSupply->text().toStdString();
  EXPECT_NE(p->TxtRpm[0]->text(), "0000");
  EXPECT_EQ(p->TxtRpm[1]->text(), p->TxtRpm[0]->text());
  EXPECT_NE(p->TxtInjTimePet[0]->text(), "00" + sep + "00");
  EXPECT_EQ(p->TxtInjTimeGas[1]->text(), "00" + sep + "00");  // on petrol
  EXPECT_GT(p->InjPetBar[0]->Valore(), 0);
  EXPECT_EQ(p->InjGasBar[0]->Valore(), 0);
  // The ECU has a lambda sensor: the lambda group is shown with its scale.
  ASSERT_NE(b.c->Dati.Blocco3.TipoSondaLambda & 15, 0);
  EXPECT_TRUE(Attendi([&] { return p->TxtLambda[0]->isVisibleTo(p); }, 1000));
  EXPECT_TRUE(p->LblParLambda->isVisibleTo(p));
  EXPECT_TRUE(p->ImgLambda1->isVisibleTo(p));

  const std::string prima = b.Blocco(2);
  ASSERT_EQ(static_cast<uint8_t>(prima[B2::CARBURANTE_RICHIESTO]), CampiSecondaLinea::CARBURANTE_BENZINA);
  QTest::mouseClick(p->ImgLogo, Qt::LeftButton);
  EXPECT_EQ(b.c->Richieste.RICH_COMMUTA_CARBURANTE, 1);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.RICH_COMMUTA_CARBURANTE == 0; }, 5000));
  ASSERT_TRUE(Attendi(
      [&] { return static_cast<uint8_t>(b.Blocco(2)[B2::CARBURANTE_RICHIESTO]) == CampiSecondaLinea::CARBURANTE_GAS; },
      3000))
      << Leggi(b.radice + "/BIN/RxTx.TXT");
  std::string atteso = prima;
  atteso[B2::CARBURANTE_RICHIESTO] = static_cast<char>(CampiSecondaLinea::CARBURANTE_GAS);
  std::string dopo = b.Blocco(2);
  // The ECU's own fuel and mode bytes are its own; every other byte is as before.
  for (size_t i : {B2::CARBURANTE_ATTUALE, B2::MODO_ECU}) atteso[i] = dopo[i];
  EXPECT_EQ(Hex(dopo), Hex(atteso));
}

namespace {

namespace D = DisposizioneFrmZU315;

// A control's place the way the layout functions see it (pixels): a page's own control
// from the tab control's top left corner, its tab rows included; the tab control with
// its rows.
QRect PostoComeLoVedeLaDisposizione(FrmZU315& f, const QWidget& w) {
  QRect r = w.geometry();
  if (&w == f.SstMain) return QRect(r.x(), f.SstMainSchede->y(), r.width(), r.height() + f.SstMainSchede->height());
  if (w.parentWidget() && w.parentWidget() == f.SstMain->currentWidget())
    r.moveTopLeft(w.mapTo(f.centralWidget(), QPoint(0, 0)) - f.SstMainSchede->pos());
  return r;
}

// The window's own layout once more on the places it applied, for its selected page:
// every place it sets stands (to a pixel), every font it sets is the control's.
void ControllaPosti(FrmZU315& f) {
  D::Finestra fin;
  fin.W = Twips::DaPixel(f.frameGeometry().width());
  fin.H = Twips::DaPixel(f.frameGeometry().height());
  fin.SW = Twips::DaPixel(f.centralWidget()->width());
  fin.SH = Twips::DaPixel(f.centralWidget()->height());
  fin.Pagina = static_cast<int>(static_cast<IdPagina>(f.SstMain->currentIndex()));
  D::Piano p([&](std::string_view nome, int indice) -> std::optional<D::Rettangolo> {
    const QWidget* w = f.Controllo(nome, indice);
    if (!w) return std::nullopt;
    const QRect r = Twips::Rettangolo(0, 0, 0, 0).united(PostoComeLoVedeLaDisposizione(f, *w));
    return D::Rettangolo{Twips::DaPixel(r.x()), Twips::DaPixel(r.y()), Twips::DaPixel(r.width()),
                         Twips::DaPixel(r.height())};
  });
  int32_t altezza = 0, barra = 0;
  D::DisponiForm(p, fin, altezza, barra);
  bool striscia = false;
  switch (static_cast<IdPagina>(f.SstMain->currentIndex())) {
    case IdPagina::Taratura: {
      const D::Rettangolo sst = p.Di("SstMain");
      D::DisponiPaginaTaratura(p, sst.Width, sst.Height, barra);
      break;
    }
    case IdPagina::Configurazione: D::DisponiPaginaConfigurazione(p, fin, altezza, striscia); break;
    case IdPagina::Generale: D::DisponiPaginaGenerale(p, fin); break;
    default: break;
  }
  ASSERT_FALSE(p.Posti().empty());
  auto vicino = [](int pixel, std::optional<int> twips) {
    return !twips || std::abs(pixel - Twips::InPixel(*twips)) <= 1;
  };
  std::set<std::pair<std::string, int>> visti;
  for (const D::Posto& passo : p.Posti()) {
    if (!visti.insert({passo.Nome, passo.Indice}).second) continue;
    const D::Posto posto = *p.Posto_(passo.Nome, passo.Indice);  // the last place set
    SCOPED_TRACE(ControlliZU740::Nome(posto.Nome, posto.Indice));
    QWidget* w = f.Controllo(posto.Nome, posto.Indice);
    ASSERT_TRUE(w);  // the window has every control the layout places
    // A caption may be smaller, so that its text fits.
    if (posto.PuntiCarattere) {
      if (qobject_cast<QLabel*>(w))
        EXPECT_LE(w->font().pointSizeF(), *posto.PuntiCarattere);
      else
        EXPECT_EQ(w->font().pointSizeF(), *posto.PuntiCarattere);
    }
    const QRect r = PostoComeLoVedeLaDisposizione(f, *w);
    EXPECT_TRUE(vicino(r.x(), posto.Left)) << r.x();
    EXPECT_TRUE(vicino(r.y(), posto.Top)) << r.y();
    EXPECT_TRUE(vicino(r.width(), posto.Width)) << r.width();
    EXPECT_TRUE(vicino(r.height(), posto.Height)) << r.height();
  }
  // The live-values strip laid out to its width.
  const GeometriaFrameParametri g = TrasferimentiParametri::DisponiFrameParametri(
      Twips::DaPixel(f.FrmParametri->width()), fin.W);
  QWidget* giri = f.Controllo("TxtRpm", 1);
  ASSERT_TRUE(giri);
  EXPECT_LE(std::abs(giri->width() - Twips::InPixel(static_cast<int>(std::lround(g.LarghezzaBox)))), 1);
  QWidget* lambda = f.Controllo("TxtLambda", 1);
  ASSERT_TRUE(lambda);
  EXPECT_LE(std::abs(lambda->x() - Twips::InPixel(static_cast<int>(std::lround(g.BoxLeft[6])))), 1);
  EXPECT_EQ(giri->font().pointSizeF(), g.FontBox);
}

// The controls on screen directly in `contenitore` (but those named), each pair apart.
void ControllaSeparati(QWidget& contenitore, const std::set<std::string>& sfondi) {
  std::vector<QWidget*> w;
  for (QWidget* c : contenitore.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (c->isVisible() && !sfondi.count(c->objectName().toStdString())) w.push_back(c);
  for (size_t i = 0; i < w.size(); ++i)
    for (size_t j = i + 1; j < w.size(); ++j)
      EXPECT_FALSE(w[i]->geometry().intersects(w[j]->geometry()))
          << w[i]->objectName().toStdString() << " " << w[j]->objectName().toStdString();
}

}  // namespace

// Built by the program's factory, in either language, at the minimum window size, at
// 1280 x 1000 and at the minimum width with the large fonts: the General, Calibration
// and Configuration pages stand where the window's layout functions put them, their
// controls apart (the Configuration page's in its five titled groups); on those pages
// and the Modeling page no text is cut and no button covered, before an ECU has
// answered and with the controls a full ECU shows.
TEST(FinestraZU740, PagineDispostePerDimensioneInOgniLingua) {
  for (const char* lingua : {"English", "Italiano"}) {
    SCOPED_TRACE(lingua);
    BancoFinestra b(0);
    b.cartella.Scrivi("ZU740/LNG/Italiano.diz", Leggi(DATI + "/LNG/Italiano.diz"));
    b.cartella.Scrivi("ZU740/LNG/diz.con", b.radice + "\\lng\\" + lingua + ".diz\r\n");
    ASSERT_TRUE(ModDiz::CaricaDizionario(*b.c, false));
    b.f = b.fabbrica->CreaFinestraPrincipale();
    b.f->showNormal();
    QApplication::processEvents();
    FrmZU315& f = *b.f;
    const QSize cornice = f.frameGeometry().size() - f.size();
    for (bool completa : {false, true}) {
      SCOPED_TRACE(completa ? "full set" : "before an ECU");
      if (completa) f.Ambiente().Trasferimenti().AggiornaVisibilitaControlli();
      // The minimum, 1280 x 1000, and the large fonts at the minimum width.
      for (const auto [w, h] : {std::pair{10920, 8580}, std::pair{19200, 15000}, std::pair{10920, 12000}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        f.resize(Twips::InPixel(w) - cornice.width(), Twips::InPixel(h) - cornice.height());
        QApplication::processEvents();
        ASSERT_EQ(Twips::DaPixel(f.frameGeometry().width()), w);
        for (IdPagina pagina :
             {IdPagina::Generale, IdPagina::Taratura, IdPagina::Configurazione, IdPagina::Modellazione}) {
          SCOPED_TRACE(static_cast<int>(pagina));
          f.SelezionaPagina(pagina);
          QApplication::processEvents();
          ControllaPosti(f);
          QWidget& p = *f.Pagina(pagina);
          EXPECT_TRUE(ControlloTesti::TestiTagliati(p).empty())
              << ControlloTesti::Elenco(ControlloTesti::TestiTagliati(p));
          EXPECT_TRUE(ControlloTesti::PulsantiCoperti(p).empty())
              << ControlloTesti::Elenco(ControlloTesti::PulsantiCoperti(p));
          if (f.FrmParametri->isVisible())
            EXPECT_TRUE(ControlloTesti::TestiTagliati(*f.FrmParametri).empty())
                << ControlloTesti::Elenco(ControlloTesti::TestiTagliati(*f.FrmParametri));
        }
        // Calibration: the status frame left, Yes at its top right, Esc at its foot; the
        // message and the step bar over the step caption, apart.
        f.SelezionaPagina(IdPagina::Taratura);
        QApplication::processEvents();
        auto* t = dynamic_cast<FrmTaratura*>(f.Pagina(IdPagina::Taratura));
        ASSERT_TRUE(t);
        ControllaSeparati(*t, {});
        EXPECT_LT(t->CmdCalStart->geometry().bottom(), t->CmdCalCancel->geometry().top());
        EXPECT_LT(t->FrmCalStatus->geometry().right(), t->CmdCalStart->geometry().left());
        EXPECT_LE(t->CmdCalCancel->geometry().bottom(), t->height());
        ControllaSeparati(*t->FrmCalStatus, {"LblCalStep", "ShpCalStep(1)"});
        EXPECT_TRUE(t->ShpCalStep[0]->geometry().contains(t->ShpCalStep[1]->geometry()));
        for (QWidget* w : {static_cast<QWidget*>(t->LblCalMsg), static_cast<QWidget*>(t->ShpCalStep[0])})
          EXPECT_TRUE(t->LblCalStep->geometry().contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_EQ(t->LarghezzaPiena(), Twips::DaPixel(t->ShpCalStep[0]->width()) - 30);

        // Configuration: every control in one of the groups, apart from the others; each
        // title on its group's top edge with the dictionary's text.
        f.SelezionaPagina(IdPagina::Configurazione);
        QApplication::processEvents();
        QWidget* cornice = f.Controllo("FrmCongif");
        ASSERT_TRUE(cornice);
        const std::pair<const char*, const char*> gruppi[] = {{"ShpFrmSwitch", "LblFrmSwitch"},
                                                              {"ShpFrmTyp", "LblFrmTyp"},
                                                              {"ShpFrmRPM", "LblFrmRPM"},
                                                              {"ShpFrmSensor", "LblFrmSensor"},
                                                              {"ShpFrmOption", "LblFrmOption"}};
        std::set<std::string> rettangoli;
        std::vector<QRect> aree;
        for (const auto& [forma, titolo] : gruppi) {
          SCOPED_TRACE(titolo);
          QWidget* r = f.Controllo(forma);
          auto* l = qobject_cast<QLabel*>(f.Controllo(titolo));
          ASSERT_TRUE(r && l);
          rettangoli.insert(forma);
          aree.push_back(r->geometry());
          EXPECT_TRUE(r->isVisible() && l->isVisible());
          EXPECT_LE(std::abs(l->geometry().center().y() - r->geometry().top()), l->height());
          EXPECT_GE(l->x(), r->x());
          EXPECT_LE(l->geometry().right(), r->geometry().right());
          EXPECT_LE(r->geometry().bottom(), cornice->height());
          EXPECT_LE(r->geometry().right(), cornice->width());
        }
        EXPECT_EQ(TestoQt::AByte(qobject_cast<QLabel*>(f.Controllo("LblFrmRPM"))->text()),
                  std::string(lingua) == "English" ? "Engine" : "Motore");
        ControllaSeparati(*cornice, rettangoli);
        for (QWidget* w : cornice->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          const std::string n = w->objectName().toStdString();
          if (!w->isVisible() || rettangoli.count(n) || n.rfind("LblFrm", 0) == 0) continue;
          EXPECT_TRUE(std::any_of(aree.begin(), aree.end(), [&](const QRect& a) { return a.contains(w->geometry()); }))
              << n;
        }
      }
    }
  }
}

// A window shrunk below its minimum (by a window system that ignores the size hints)
// comes back to the minimum; the injector bars' segments span the bars at any width, so
// a full 21 ms fills a bar.
TEST(FinestraZU740, MinimoEBarreDegliIniettori) {
  BancoFinestra b(0);
  ASSERT_TRUE(ModDiz::CaricaDizionario(*b.c, false));
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->showNormal();
  QApplication::processEvents();
  FrmZU315& f = *b.f;
  const QSize cornice = f.frameGeometry().size() - f.size();
  f.setMinimumSize(0, 0);
  f.resize(400, 300);
  QApplication::processEvents();
  EXPECT_EQ(Twips::DaPixel(f.frameGeometry().width()), DisposizioneFrmZU315::LARGHEZZA_MINIMA);
  EXPECT_EQ(Twips::DaPixel(f.frameGeometry().height()), DisposizioneFrmZU315::ALTEZZA_MINIMA);

  auto* g = dynamic_cast<PaginaGenerale*>(f.Pagina(IdPagina::Generale));
  ASSERT_TRUE(g);
  f.SelezionaPagina(IdPagina::Generale);
  for (const auto [w, h] : {std::pair{10920, 8580}, std::pair{19200, 15000}, std::pair{10920, 8580}}) {
    SCOPED_TRACE(w);
    f.resize(Twips::InPixel(w) - cornice.width(), Twips::InPixel(h) - cornice.height());
    QApplication::processEvents();
    for (UCtrlBar* barra : {g->InjPetBar[0], g->InjGasBar[3]}) {
      barra->SetValore(21);
      const BarraSegmentata& s = barra->Barra();
      const int pieno = static_cast<int>(s.Segmenti()) * s.LarghezzaSegmento();
      // Whole-pixel segments: the row falls short of the bar by less than a pixel each.
      const int larghezza = Twips::DaPixel(barra->width());
      EXPECT_LE(pieno, larghezza + s.LarghezzaSegmento());
      EXPECT_GT(pieno, larghezza - static_cast<int>(s.Segmenti()) * Twips::DaPixel(1)) << pieno;
      for (size_t k = 0; k < s.Segmenti(); ++k) EXPECT_TRUE(s.Acceso(k)) << k;
      barra->SetValore(0);
    }
  }
}
