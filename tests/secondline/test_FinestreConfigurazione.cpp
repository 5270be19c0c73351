// ZU740's configuration dialogs as the program builds them (its own factory, no hook
// bound by the test), opened the way the Configuration page's buttons open them:
// every control used offline, then, with the window's timers running the tool's own
// link on a pseudo-terminal against the simulated second-line ECU, each edit found in
// the ECU's block 3 with only its bytes changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/Twips.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/dialogs/FrmInjSet.h"
#include "secondline/dialogs/FrmLevelSetting.h"
#include "secondline/dialogs/FrmResetParam.h"
#include "secondline/dialogs/FrmSetExpert.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/files/ModDiz.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/DomandaResetParametri.h"
#include "secondline/shell/PaginaConfigurazione.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/secondline/support/TestiFinestreZU740.h"
#include "tests/support/ControlloTesti.h"
#include "tests/support/DialoghiFinti.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;
namespace E = LogicaFrmSetExpert;

namespace {

using BancoZU740::Attendi;
using BancoZU740::Clicca;

// A choice in a combo as the installer makes it.
void Scegli(QComboBox* k, int i) {
  k->setCurrentIndex(i);
  emit k->activated(i);
}
int Indice(QComboBox* k, const char* testo) { return k->findText(QString::fromUtf8(testo)); }

// The bench with the CNG defaults installed and the factory's windows closed at the
// end; the offline and online starts and the reads of the ECU's block 3.
struct Banco : BancoZU740::Banco {
  // In the dictionary chosen by the installer (its file installed and stored).
  explicit Banco(int simPorta, const std::string& dizionario = "English.diz")
      : BancoZU740::Banco(simPorta, OpzioniBanco(dizionario)) {
    Messaggi::ImpostaServizio(&messaggi);
  }
  ~Banco() override {
    Ferma();
    Messaggi::ImpostaServizio(nullptr);
  }
  static BancoZU740::Opzioni OpzioniBanco(const std::string& dizionario) {
    BancoZU740::Opzioni o;
    o.FileLng = {"DefaultCng.Xar", "Italiano.diz"};
    o.ChiudiFinestre = true;
    o.PrimaDelSimulatore = [dizionario](BancoZU740::Banco& b) {
      b.cartella.Scrivi("ZU740/LNG/diz.con", b.radice + "\\lng\\" + dizionario + "\r\n");
    };
    return o;
  }
  // Offline, the main window made by the factory with the dictionary and the table
  // file read, block 3 as given.
  void Offline() {
    ASSERT_TRUE(ModDiz::CaricaDizionarioAvvio(*c));
    ModZU315::CaricaCostantiConfigScale(*c);
    c->Comm.ComState = COM_OFFLINE;
    f = fabbrica->CreaFinestraPrincipale();
    f->show();
    QApplication::processEvents();
    c->Dati.ModificheBlocco3 = ModZU315::ModificheVuoteBlocco3();
  }
  // Online: connected, the firmware accepted, the first blocks read.
  void Online() {
    f = ZU740::Avvia(*c, *fabbrica);
    ASSERT_TRUE(f);
    ASSERT_TRUE(Attendi([&] { return c->Richieste.EcuVerificata && c->Comm.ComState == COM_LIBERA; }, 5000));
    ASSERT_TRUE(Attendi(
        [&] {
          const RichiesteEcu& r = c->Richieste;
          return !r.RICH_LEGGI_BLOCCO2 && !r.RICH_LEGGI_BLOCCO3 && !c->Dati.RicaricaPagineBlocco3;
        },
        5000));
  }
  template <typename F>
  F* Apri(IdFinestra id, const char* nomeFinestra) {
    EXPECT_TRUE(fabbrica->MostraFinestra(id, f->Ambiente()));
    QApplication::processEvents();
    auto* w = f->findChild<F*>(nomeFinestra);
    EXPECT_TRUE(w && w->isVisible()) << nomeFinestra;
    return w;
  }
  std::string Blocco3Sim() {
    std::string b;
    sim->Accedi([&](SimEcu::ModelloEcu& e) { b = e.SecondaLinea().Blocco3(); });
    return b;
  }
  std::string Blocco2Sim() {
    std::string b;
    sim->Accedi([&](SimEcu::ModelloEcu& e) { b = e.SecondaLinea().Blocco2(); });
    return b;
  }
  // Waits until the ECU's block 3 differs from `prima` and the tool has read it back,
  // then gives the positions that changed.
  std::set<size_t> Cambiati(const std::string& prima, int ms = 6000) {
    std::set<size_t> r;
    const bool scritto = Attendi(
        [&] {
          const RichiesteEcu& q = c->Richieste;
          return Blocco3Sim() != prima && q.RitardoScritturaBlocco3 <= 0 && !q.RICH_SCRIVI_BLOCCO3 &&
                 !q.RICH_LEGGI_BLOCCO3 && !ModZU315::ModifichePendenti(c->Dati.ModificheBlocco3);
        },
        ms);
    EXPECT_TRUE(scritto);
    const std::string dopo = Blocco3Sim();
    for (size_t i = 0; i < std::min(prima.size(), dopo.size()); ++i)
      if (prima[i] != dopo[i]) r.insert(i);
    return r;
  }
  uint8_t Byte3(size_t i) { return static_cast<uint8_t>(Blocco3Sim().at(i)); }
  // The Configuration page's "Reset All", which returns once the question is answered.
  int16_t ResetAll() {
    auto* p = dynamic_cast<PaginaConfigurazione*>(f->Pagina(IdPagina::Configurazione));
    EXPECT_TRUE(p);
    if (!p) return DomandaResetParametri::IN_ATTESA;
    f->SelezionaPagina(IdPagina::Configurazione);
    EXPECT_TRUE(Attendi([&] { return p->CmdReserVar->isEnabled(); }, 3000));
    p->CmdReserVar->click();
    return f->Stato().RispostaResetParametri;
  }
};

}  // namespace

// The expert settings (both its levels), the reset question and the injector settings
// in either language: no text cut, no button covered, with the main window at its
// minimum size and at 1280 x 1000; every caption of the expert settings is the
// chosen dictionary's.
TEST(FinestreConfigurazione, TestiInteriNelleDueLingue) {
  for (const std::string& lingua : TestiFinestreZU740::LINGUE) {
    Banco b(0);
    TestiFinestreZU740::ScegliLingua(b, lingua);
    b.Offline();
    b.c->Dati.Blocco3.Cilindri = 8;
    for (const bool estesa : {false, true}) {
      b.f->Stato().MostraControlliNascosti = estesa;
      const struct {
        IdFinestra id;
        const char* nome;
      } finestre[] = {{IdFinestra::FrmSetExpert, "FrmSetExpert"},
                      {IdFinestra::FrmResetParam, "FrmResetParam"},
                      {IdFinestra::FrmInjSet, "FrmInjSet"}};
      for (const auto& k : finestre) {
        auto* w = b.Apri<QWidget>(k.id, k.nome);
        ASSERT_TRUE(w) << lingua << ": " << k.nome;
        const std::string dove = lingua + ", " + k.nome + (estesa ? ", extended view" : "");
        TestiFinestreZU740::ControllaAlleDueMisure(*b.f, *w, dove);
        if (k.id == IdFinestra::FrmSetExpert) {
          const auto fuori = TestiFinestreZU740::TestiFuoriDizionario(*w, *b.c);
          EXPECT_TRUE(fuori.empty()) << dove << ", not in the dictionary:" << ControlloTesti::Elenco(fuori);
        }
        w->close();
        QApplication::processEvents();
      }
    }
  }
}

// The expert settings: the level of the view it opens from, the code box, the combos
// selected from block 3, and each choice in the edit record.
TEST(FinestreConfigurazione, EspertoDallaFabbrica) {
  Banco b(0);
  b.Offline();
  RecBlocco3& r = b.c->Dati.Blocco3;
  r.SogliaMaxPotenza = 4500;
  r.AbilMinPotenza = 1;
  r.SogliaMinPotenzaL = 800;
  r.SogliaMinPotenzaH = 1100;
  r.IsteresiDecelerazione = 1000;
  r.TipoSensoreTemp = 1;
  r.TipoSensorePressione = 0;

  // Normal view: two rows, no code box.
  auto* w = b.Apri<FrmSetExpert>(IdFinestra::FrmSetExpert, "FrmSetExpert");
  ASSERT_TRUE(w);
  auto dentro = [&](QWidget* riga) { return w->FrmExp->rect().contains(riga->geometry()); };
  EXPECT_EQ(w->Livello(), E::Livello::Base);
  EXPECT_TRUE(dentro(w->LblMaxpower));
  EXPECT_FALSE(dentro(w->LblPressSens));
  EXPECT_FALSE(w->TxtPw->isVisible());
  EXPECT_FALSE(w->TxtSogliaMinPower->isVisible());
  EXPECT_EQ(w->LblMinPowerSol->text().toStdString(), "Minimum rpm limit");
  EXPECT_EQ(w->Combo[E::CMB_MAX_POWER]->currentText().toStdString(), "4500");
  EXPECT_EQ(w->Combo[E::CMB_RPM_LOW]->currentText().toStdString(), "800");
  EXPECT_EQ(w->Combo[E::CMB_RPM_LOW]->itemText(0).toStdString(), "Disabled");
  EXPECT_EQ(w->Combo[E::CMB_ISTERESI]->currentText().toStdString(), "1000");
  EXPECT_EQ(w->TxtSogliaMinPower->text().toStdString(), "300");
  const int altezzaBase = w->height();

  // Extended view, opened afresh: all rows, the threshold and the code box, which
  // stays empty.
  w->close();
  QApplication::processEvents();
  b.f->Stato().MostraControlliNascosti = true;
  w = b.Apri<FrmSetExpert>(IdFinestra::FrmSetExpert, "FrmSetExpert");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Livello(), E::Livello::Completo);
  EXPECT_TRUE(dentro(w->LblRpmHyst));
  EXPECT_TRUE(w->TxtPw->isVisible());
  EXPECT_TRUE(w->TxtSogliaMinPower->isVisible());
  EXPECT_TRUE(w->TxtPw->text().isEmpty());
  EXPECT_GT(w->height(), altezzaBase);

  // A wrong code changes nothing; the basic code and Enter go to the basic level.
  w->TxtPw->setFocus();
  QTest::keyClicks(w->TxtPw, "nothing");
  QTest::keyClick(w->TxtPw, Qt::Key_Return);
  EXPECT_EQ(w->Livello(), E::Livello::Completo);
  w->TxtPw->setText(QString::fromStdString(b.c->Tabelle.CodiceEsperto0));
  QTest::keyClick(w->TxtPw, Qt::Key_Return);
  EXPECT_EQ(w->Livello(), E::Livello::Base);
  EXPECT_FALSE(w->TxtPw->isVisible());
  EXPECT_EQ(w->height(), altezzaBase);
  w->close();
  QApplication::processEvents();
  w = b.Apri<FrmSetExpert>(IdFinestra::FrmSetExpert, "FrmSetExpert");
  ASSERT_TRUE(w);

  // Every combo into the edit record, the countdown at 1.
  RecBlocco3& m = b.c->Dati.ModificheBlocco3;
  b.c->Richieste.RitardoScritturaBlocco3 = 0;
  w->TxtSogliaMinPower->setText("2000");
  Scegli(w->Combo[E::CMB_RPM_LOW], Indice(w->Combo[E::CMB_RPM_LOW], "1000"));
  EXPECT_EQ(w->TxtSogliaMinPower->text().toStdString(), "300");
  EXPECT_EQ(m.SogliaMinPotenzaL, 1000);
  EXPECT_EQ(m.SogliaMinPotenzaH, 1300);
  EXPECT_EQ(m.AbilMinPotenza, 1);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaBlocco3, 1);
  Scegli(w->Combo[E::CMB_RPM_LOW], 0);
  EXPECT_EQ(m.AbilMinPotenza, 0);
  EXPECT_EQ(m.SogliaMinPotenzaL, 900);
  EXPECT_EQ(m.SogliaMinPotenzaH, 1200);
  Scegli(w->Combo[E::CMB_MAX_POWER], 0);
  EXPECT_EQ(m.SogliaMaxPotenza, 0);
  Scegli(w->Combo[E::CMB_ISTERESI], Indice(w->Combo[E::CMB_ISTERESI], "2000"));
  EXPECT_EQ(m.IsteresiDecelerazione, 2000);
  Scegli(w->Combo[E::CMB_SENS_TEMP], 2);
  EXPECT_EQ(m.TipoSensoreTemp, 2);
  Scegli(w->Combo[E::CMB_SENS_MAP], 1);
  EXPECT_EQ(m.TipoSensorePressione, 1);
  EXPECT_EQ(r.SogliaMaxPotenza, 4500);  // the record itself waits for the merge
  // Offline the window's timers merge the edits into block 3 at once.
  b.f->AvviaTimer();
  EXPECT_TRUE(Attendi([&] { return r.SogliaMaxPotenza == 0 && r.TipoSensorePressione == 1; }, 2000));
  EXPECT_FALSE(ModZU315::ModifichePendenti(m));
  EXPECT_EQ(r.IsteresiDecelerazione, 2000);
  EXPECT_EQ(r.AbilMinPotenza, 0);
}

// The reset question, asked by the Configuration page's "Reset All": each button's
// answer, the close box and Esc cancel, nothing asked while a configuration waits, the
// default queued by the answer.
TEST(FinestreConfigurazione, ResetDallaFabbrica) {
  Banco b(0);
  b.Offline();
  auto chiedi = [&](const std::function<void(FrmResetParam*)>& risposta) {
    QTimer::singleShot(50, [&] {
      auto* w = b.f->findChild<FrmResetParam*>("FrmResetParam");
      ASSERT_TRUE(w && w->isVisible());
      risposta(w);
    });
    return b.ResetAll();
  };
  TrasferimentiParametri& t = b.f->Ambiente().Trasferimenti();
  const struct {
    const char* Come;
    std::function<void(FrmResetParam*)> Risposta;
    int16_t Attesa;
    const char* File;
  } casi[] = {
      {"LPG", [](FrmResetParam* w) { Clicca(w->CmdTipoALim[0]); }, 0, "\\LNG\\Default.Xar"},
      {"CNG", [](FrmResetParam* w) { Clicca(w->CmdTipoALim[1]); }, 1, "\\LNG\\DefaultCng.Xar"},
      {"Esc button", [](FrmResetParam* w) { Clicca(w->CmdTipoALim[2]); }, 2, ""},
      {"close box", [](FrmResetParam* w) { w->close(); }, 2, ""},
      {"Esc key", [](FrmResetParam* w) { QTest::keyClick(w, Qt::Key_Escape); }, 2, ""},
  };
  for (const auto& k : casi) {
    t.TogliConfigurazioneInAttesa();
    EXPECT_EQ(chiedi(k.Risposta), k.Attesa) << k.Come;
    EXPECT_EQ(b.f->Stato().RispostaResetParametri, k.Attesa) << k.Come;
    EXPECT_EQ(t.FileConfigurazioneInAttesa(), *k.File ? b.radice + k.File : std::string()) << k.Come;
    QApplication::processEvents();
    auto* w = b.f->findChild<FrmResetParam*>("FrmResetParam");
    EXPECT_TRUE(!w || !w->isVisible()) << k.Come;
  }
  auto* w = b.Apri<FrmResetParam>(IdFinestra::FrmResetParam, "FrmResetParam");
  ASSERT_TRUE(w);
  auto* pagina = dynamic_cast<PaginaConfigurazione*>(b.f->Pagina(IdPagina::Configurazione));
  ASSERT_TRUE(pagina);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(w->CmdTipoALim[i]->text(), pagina->OptTypFuel[i]->text());
  EXPECT_EQ(w->CmdTipoALim[0]->text().toStdString(), "LPG");
  EXPECT_EQ(w->Label1->text().toStdString(), "Reset every parameter to its default value?");
  w->close();
  QApplication::processEvents();

  // A configuration waiting to be sent: no window, nothing changed.
  t.AccodaConfigurazione("x.Xar");
  b.f->Stato().RispostaResetParametri = 1;
  EXPECT_EQ(b.ResetAll(), 1);
  EXPECT_EQ(t.FileConfigurazioneInAttesa(), "x.Xar");
  EXPECT_EQ(b.f->Stato().RispostaResetParametri, 1);
  w = b.f->findChild<FrmResetParam*>("FrmResetParam");
  EXPECT_TRUE(!w || !w->isVisible());
}

// The level thresholds: rows by the sensor's flag, the order kept by the scroll bars,
// the conversion, Default, the live volts and the blinking lamp, Esc.
TEST(FinestreConfigurazione, LivelloDallaFabbrica) {
  Banco b(0);
  b.Offline();
  auto& tab = b.c->Tabelle.TabellaSensoriLivello;
  ASSERT_GE(tab.size(), 3u);
  RecBlocco3& r = b.c->Dati.Blocco3;
  RecBlocco3& m = b.c->Dati.ModificheBlocco3;
  r.SoglieLivello = {0, 100, 300, 500, 700, 1023};
  r.TipoSensoreLivello = static_cast<uint8_t>(tab[1].Id);
  ASSERT_EQ(tab[1].Inverso, 0);

  b.f->move(240, 130);
  QApplication::processEvents();
  auto* w = b.Apri<FrmLevelSetting>(IdFinestra::FrmLevelSetting, "FrmLevelSetting");
  ASSERT_TRUE(w);
  // Centred on the main window.
  const QPoint scarto = w->frameGeometry().center() - b.f->frameGeometry().center();
  EXPECT_LE(std::abs(scarto.x()), 2) << w->frameGeometry().x();
  EXPECT_LE(std::abs(scarto.y()), 2) << w->frameGeometry().y();
  w->Timer1->stop();  // ticked by hand below
  EXPECT_EQ(w->windowTitle().toStdString(), "Level sensor - " + tab[1].Nome);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(w->HScrLevel[k]->value(), r.SoglieLivello[k + 1]) << k;
    EXPECT_EQ(w->LblLevel[k]->text().toStdString(), std::to_string(k + 1) + "/4");
    EXPECT_EQ(w->LblMisura[k]->text().toStdString(), tab[1].Descrizione);
  }
  EXPECT_GT(w->LblLevel[0]->y(), w->LblLevel[3]->y());  // 1/4 lowest
  EXPECT_EQ(w->TxtLevel[1]->text().toStdString(), LogicaFrmLevelSetting::Visualizza(*b.c, tab[1], 300));

  // Row 2 dragged below row 1 stops at row 1's value; element 3 receives it.
  b.c->Richieste.RitardoScritturaBlocco3 = 0;
  w->HScrLevel[2]->setValue(50);
  EXPECT_EQ(w->HScrLevel[2]->value(), 300);
  EXPECT_EQ(m.SoglieLivello[3], 300);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaBlocco3, 4);
  w->HScrLevel[3]->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // its arrow
  EXPECT_EQ(m.SoglieLivello[4], 701);

  // Default: every element from the sensor record, the countdown at 1.
  Clicca(w->CmdDefaultLevel);
  EXPECT_EQ(m.SoglieLivello, tab[1].Soglie);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaBlocco3, 1);
  EXPECT_EQ(w->HScrLevel[0]->value(), tab[1].Soglie[1]);

  // Live volts; below the first threshold lamp 0 blinks at every tick.
  b.c->Dati.TempoReale.LetturaLivello1 = 1020;
  b.c->Dati.TempoReale.LetturaLivello2 = 50;
  w->Timer1_Timer();
  EXPECT_EQ(w->LblSensVal->text().toStdString(), "4" + b.c->SeparatoreDecimale + "980");
  const bool primo = w->Acceso(0);
  w->Timer1_Timer();
  EXPECT_NE(w->Acceso(0), primo);
  EXPECT_FALSE(w->Acceso(1));
  EXPECT_EQ(w->Timer1->interval(), 500);

  // An inverse sensor configured meanwhile: the rows show elements 4 down to 1.
  r.TipoSensoreLivello = static_cast<uint8_t>(tab[2].Id);
  ASSERT_NE(tab[2].Inverso, 0);
  w->Timer1_Timer();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(w->HScrLevel[k]->value(), r.SoglieLivello[4 - k]) << k;

  // Esc closes the window.
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(w->Timer1->isActive());

  // The sensor at table index 0 is named in the caption too.
  r.TipoSensoreLivello = static_cast<uint8_t>(tab[0].Id);
  tab[0].Nome = "First";
  w = b.Apri<FrmLevelSetting>(IdFinestra::FrmLevelSetting, "FrmLevelSetting");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle().toStdString(), "Level sensor - First");
  // A threshold past the bar's end puts the bar there and shows its value; a full
  // scale of 0 shows no number.
  r.SoglieLivello[1] = 1500;
  r.TipoSensoreLivello = static_cast<uint8_t>(tab[1].Id);
  w->Timer1_Timer();
  EXPECT_EQ(w->HScrLevel[0]->value(), 1023);
  EXPECT_EQ(w->TxtLevel[0]->text().toStdString(), LogicaFrmLevelSetting::Visualizza(*b.c, tab[1], 1500));
  tab[0].Soglie[5] = 0;
  r.TipoSensoreLivello = static_cast<uint8_t>(tab[0].Id);
  w->Timer1_Timer();
  EXPECT_EQ(w->TxtLevel[0]->text().toStdString(), "- - -");
  w->close();

  // A type the table lacks: the window stays inert, its live values still refresh.
  r.TipoSensoreLivello = 99;
  m = ModZU315::ModificheVuoteBlocco3();
  b.c->Richieste.RitardoScritturaBlocco3 = 0;
  w = b.Apri<FrmLevelSetting>(IdFinestra::FrmLevelSetting, "FrmLevelSetting");
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->GestioneAttiva());
  EXPECT_TRUE(w->TxtLevel[1]->text().isEmpty());
  w->HScrLevel[1]->setValue(500);
  Clicca(w->CmdDefaultLevel);
  EXPECT_FALSE(ModZU315::ModifichePendenti(m));
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaBlocco3, 0);
  b.c->Dati.TempoReale.LetturaLivello1 = 204;
  w->Timer1_Timer();
  EXPECT_EQ(w->LblSensVal->text().toStdString(), "0" + b.c->SeparatoreDecimale + "996");
}

// The injector settings: rows for the cylinder count with their colours, the window's
// height, the offset slider and its X, the modes and the petrol refusal, the
// Every text of the level window whole and every button reachable, in both languages,
// with the main window at its minimum size and at 1280 x 1000, for each level sensor.
TEST(FinestreConfigurazione, LivelloTestiInteriEPulsantiScoperti) {
  for (const char* lingua : {"English.diz", "Italiano.diz"}) {
    Banco b(0, lingua);
    b.Offline();

    ASSERT_EQ(b.f->SstMain->tabText(0).startsWith("Taratura"), std::string(lingua) == "Italiano.diz");
    for (const QSize dimensione : {b.f->minimumSize(), QSize(1280, 1000)}) {
      b.f->resize(dimensione);
      QApplication::processEvents();
      for (const RecSensoreLivello& s : b.c->Tabelle.TabellaSensoriLivello) {
        b.c->Dati.Blocco3.TipoSensoreLivello = static_cast<uint8_t>(s.Id);
        auto* w = b.Apri<FrmLevelSetting>(IdFinestra::FrmLevelSetting, "FrmLevelSetting");
        ASSERT_TRUE(w);
        const std::string dove = std::string(lingua) + " " + std::to_string(b.f->width()) + "x" +
                                 std::to_string(b.f->height()) + " " + s.Nome;
        const auto tagliati = ControlloTesti::TestiTagliati(*w);
        EXPECT_TRUE(tagliati.empty()) << dove << ":" << ControlloTesti::Elenco(tagliati);
        const auto coperti = ControlloTesti::PulsantiCoperti(*w);
        EXPECT_TRUE(coperti.empty()) << dove << ":" << ControlloTesti::Elenco(coperti);
        w->close();
        QApplication::processEvents();
      }
    }
  }
}

// sensitivity, the live times.
TEST(FinestreConfigurazione, IniettoriDallaFabbrica) {
  Banco b(0);
  b.Offline();
  RecBlocco3& r = b.c->Dati.Blocco3;
  RecBlocco3& m = b.c->Dati.ModificheBlocco3;
  r.Cilindri = 4;
  r.OffsetIniettori = {0, 25 * 0.008, 0, -0.08, 0, 0, 0, 0};
  r.StatoIniettori = {3, 0, 4, 3, 0, 0, 0, 0};
  r.BadBit = 10;
  b.c->Dati.Blocco2.CarburanteAttuale = 0;  // on petrol

  auto* w = b.Apri<FrmInjSet>(IdFinestra::FrmInjSet, "FrmInjSet");
  ASSERT_TRUE(w);
  w->Timer1->stop();
  ASSERT_EQ(w->Righe(), 4);
  EXPECT_EQ(w->LblInj[3]->text().toStdString(), "Inj #4");
  EXPECT_EQ(w->ShpBack[2]->styleSheet(), w->ShpBack[0]->styleSheet());
  EXPECT_NE(w->ShpBack[1]->styleSheet(), w->ShpBack[0]->styleSheet());
  EXPECT_EQ(Twips::DaPixel(w->height()), Twips::DaPixel(Twips::InPixel(w->Geometria().AltezzaFrame + 1050)));
  EXPECT_EQ(w->HScrTime[1]->value(), 2);  // 25 counts: 2.5 to even
  EXPECT_EQ(w->TxtInjGas[1]->text().toStdString(), "0" + b.c->SeparatoreDecimale + "2");
  EXPECT_EQ(w->HScrTime[3]->value(), -1);
  EXPECT_EQ(w->CmbSelect[1]->currentIndex(), 2);
  EXPECT_EQ(w->CmbSelect[2]->currentIndex(), 1);
  EXPECT_FALSE(w->CmbSelect[0]->isEnabled());
  EXPECT_EQ(w->SldBadBit->value(), 10);

  // The slider: one step is 0.08 ms, the countdown at 4; X puts it back to 0.
  b.c->Richieste.RitardoScritturaBlocco3 = 0;
  w->HScrTime[1]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_NEAR(m.OffsetIniettori[1], 0.24, 1e-9);
  EXPECT_EQ(w->TxtInjGas[1]->text().toStdString(), "0" + b.c->SeparatoreDecimale + "24");
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaBlocco3, 4);
  Clicca(w->CmdDefaultTime[3]);
  EXPECT_EQ(w->HScrTime[3]->value(), 0);
  EXPECT_EQ(m.OffsetIniettori[3], 0);

  // On petrol the second gas state shows the message and posts nothing.
  b.messaggi.Svuota();
  Scegli(w->CmbSelect[3], 1);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Icona, IconaMessaggio::Critico);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "This mode needs the engine running on gas: switch to gas first.");
  EXPECT_EQ(w->CmbSelect[3]->currentIndex(), 0);
  EXPECT_EQ(b.c->Richieste.CommutazioneCilindriAttiva, 0);
  // Petrol for cylinder 4 is posted; while it runs no second one starts.
  Scegli(w->CmbSelect[3], 2);
  EXPECT_EQ(b.c->Richieste.CommutazioneCilindriAttiva, 1);
  EXPECT_EQ(b.c->Richieste.CilindroCommutazione, 3);
  EXPECT_EQ(b.c->Richieste.ModoCommutazioneCilindri, 0);
  Scegli(w->CmbSelect[1], 0);
  EXPECT_EQ(b.c->Richieste.CilindroCommutazione, 3);
  EXPECT_EQ(w->CmbSelect[1]->currentIndex(), 2);

  // Sensitivity: an edit with the countdown at 1.
  b.c->Richieste.RitardoScritturaBlocco3 = 0;
  w->SldBadBit->setValue(12);
  EXPECT_EQ(m.BadBit, 12);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaBlocco3, 1);
  EXPECT_EQ(w->LblBadBit->text().toStdString(), "12");

  // Live gas times: cylinders on gas with two integer digits, the others 0.00.
  b.c->Dati.TempoReale.TempoGas = {4.56, 4.56, 7.5, 12.345, 0, 0, 0, 0};
  w->Timer1_Timer();
  const std::string s = b.c->SeparatoreDecimale;
  EXPECT_EQ(w->TxtInjFuelGas[0]->text().toStdString(), "04" + s + "56");
  EXPECT_EQ(w->TxtInjFuelGas[1]->text().toStdString(), "0" + s + "00");
  EXPECT_EQ(w->TxtInjFuelGas[2]->text().toStdString(), "07" + s + "50");
  EXPECT_EQ(w->TxtInjFuelGas[3]->text().toStdString(), "12" + s + "34");
}

// Online through the tool's own link against the simulated ECU: each window's edits
// reach the ECU's block 3 with only their bytes changed; a refused write is tried
// again and shown only once the ECU holds it; the cylinder switch-over is stepped by
// the polling; "Reset All" sends the LPG defaults.
TEST(FinestreConfigurazione, ScrittureNellaMemoriaEcu) {
  Banco b(1);
  b.Online();
  if (HasFatalFailure()) return;
  b.c->Tabelle.ListaMaxPotenza.push_back("1050");

  // Expert settings (the extended view: all rows).
  b.f->Stato().MostraControlliNascosti = true;
  b.messaggi.Svuota();
  auto* x = b.Apri<FrmSetExpert>(IdFinestra::FrmSetExpert, "FrmSetExpert");
  ASSERT_TRUE(x);
  ASSERT_FALSE(b.messaggi.Mostrati().empty());  // the 1050 entry is named at load
  EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find("[Max power] 1050"), std::string::npos);
  std::string prima = b.Blocco3Sim();
  x->TxtSogliaMinPower->setText("400");
  Scegli(x->Combo[E::CMB_RPM_LOW], Indice(x->Combo[E::CMB_RPM_LOW], "1000"));
  EXPECT_EQ(b.Cambiati(prima),
            (std::set<size_t>{B3::ABIL_MIN_POTENZA, B3::SOGLIA_MIN_POTENZA_L, B3::SOGLIA_MIN_POTENZA_H}));
  EXPECT_EQ(b.Byte3(B3::SOGLIA_MIN_POTENZA_L), 10);
  EXPECT_EQ(b.Byte3(B3::SOGLIA_MIN_POTENZA_H), 14);
  EXPECT_EQ(b.Byte3(B3::ABIL_MIN_POTENZA), 1);
  const struct {
    E::Combo Combo;
    const char* Voce;
    size_t Byte;
    uint8_t Valore;
  } scelte[] = {
      {E::CMB_MAX_POWER, "1050", B3::SOGLIA_MAX_POTENZA, 10},  // the ECU keeps hundreds
      {E::CMB_ISTERESI, "2000", B3::ISTERESI_DECELERAZIONE, 20},
      {E::CMB_SENS_TEMP, nullptr, B3::TIPO_SENSORE_TEMP, 2},
      {E::CMB_SENS_MAP, nullptr, B3::TIPO_SENSORE_PRESSIONE, 0},
  };
  for (const auto& s : scelte) {
    prima = b.Blocco3Sim();
    QComboBox* k = x->Combo[s.Combo];
    Scegli(k, s.Voce ? Indice(k, s.Voce) : s.Valore);
    EXPECT_EQ(b.Cambiati(prima), std::set<size_t>{s.Byte}) << s.Byte;
    EXPECT_EQ(b.Byte3(s.Byte), s.Valore) << s.Byte;
  }
  prima = b.Blocco3Sim();
  Scegli(x->Combo[E::CMB_RPM_LOW], 0);
  EXPECT_EQ(b.Cambiati(prima),
            (std::set<size_t>{B3::ABIL_MIN_POTENZA, B3::SOGLIA_MIN_POTENZA_L, B3::SOGLIA_MIN_POTENZA_H}));
  EXPECT_EQ(b.Byte3(B3::SOGLIA_MIN_POTENZA_L), 9);
  EXPECT_EQ(b.Byte3(B3::SOGLIA_MIN_POTENZA_H), 12);
  x->close();

  // A refused write: tried again, and the window shows it only once the ECU has it.
  b.sim->GuastoComando(CMD_WRT_MEM3, SimEcu::Guasto::ConEsito(254), 2);
  x = b.Apri<FrmSetExpert>(IdFinestra::FrmSetExpert, "FrmSetExpert");
  ASSERT_TRUE(x);
  prima = b.Blocco3Sim();
  Scegli(x->Combo[E::CMB_MAX_POWER], Indice(x->Combo[E::CMB_MAX_POWER], "5000"));
  EXPECT_EQ(b.Cambiati(prima, 10000), std::set<size_t>{B3::SOGLIA_MAX_POTENZA});
  EXPECT_EQ(b.Byte3(B3::SOGLIA_MAX_POTENZA), 50);
  EXPECT_EQ(b.c->Dati.Blocco3.SogliaMaxPotenza, 5000);
  x->Form_Activate();
  EXPECT_EQ(x->Combo[E::CMB_MAX_POWER]->currentText().toStdString(), "5000");
  x->close();

  // Level thresholds: one row's word, then Default's six.
  auto* l = b.Apri<FrmLevelSetting>(IdFinestra::FrmLevelSetting, "FrmLevelSetting");
  ASSERT_TRUE(l);
  prima = b.Blocco3Sim();
  l->HScrLevel[0]->setValue(l->HScrLevel[0]->value() + 40);
  const int atteso = l->HScrLevel[0]->value();
  EXPECT_EQ(b.Cambiati(prima), std::set<size_t>{B3::SOGLIE_LIVELLO + 2});
  EXPECT_EQ(b.Byte3(B3::SOGLIE_LIVELLO + 2) | (b.Byte3(B3::SOGLIE_LIVELLO + 3) << 8), atteso);
  prima = b.Blocco3Sim();
  Clicca(l->CmdDefaultLevel);
  const RecSensoreLivello* s = LogicaFrmLevelSetting::Sensore(*b.c);
  ASSERT_TRUE(s);
  EXPECT_EQ(b.Cambiati(prima), std::set<size_t>{B3::SOGLIE_LIVELLO + 2});
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(b.Byte3(B3::SOGLIE_LIVELLO + 2 * i) | (b.Byte3(B3::SOGLIE_LIVELLO + 2 * i + 1) << 8), s->Soglie[i]);
  l->close();

  // Injector settings: an offset, the sensitivity, a cylinder switched to petrol and
  // back toward gas on an engine running on gas.
  b.sim->Accedi([](SimEcu::ModelloEcu& e) {
    e.SecondaLinea().Blocco2()[B2::CARBURANTE_ATTUALE] = 3;
    for (size_t c = 0; c < 4; ++c) e.SecondaLinea().Blocco3()[B3::STATO_INIETTORI + 7 - c] = B3::INIETTORE_GAS;
  });
  ASSERT_TRUE(Attendi(
      [&] { return b.c->Dati.Blocco2.CarburanteAttuale == 3 && b.c->Dati.Blocco3.StatoIniettori[1] == 3; }, 8000));
  auto* n = b.Apri<FrmInjSet>(IdFinestra::FrmInjSet, "FrmInjSet");
  ASSERT_TRUE(n);
  ASSERT_EQ(n->Righe(), b.c->Dati.Blocco3.Cilindri);
  prima = b.Blocco3Sim();
  n->HScrTime[1]->setValue(3);
  // Cylinder 2's word: 30 counts.
  const size_t offset2 = B3::OFFSET_INIETTORI + 2 * (7 - 1);
  EXPECT_EQ(b.Cambiati(prima), std::set<size_t>{offset2});
  EXPECT_EQ(b.Byte3(offset2), 30);
  prima = b.Blocco3Sim();
  n->SldBadBit->setValue(n->SldBadBit->value() == 7 ? 8 : 7);
  const uint8_t sensibilita = static_cast<uint8_t>(n->SldBadBit->value());
  EXPECT_EQ(b.Cambiati(prima), std::set<size_t>{B3::BAD_BIT});
  EXPECT_EQ(b.Byte3(B3::BAD_BIT), sensibilita);

  const size_t stato2 = B3::STATO_INIETTORI + 7 - 1;
  prima = b.Blocco3Sim();
  Scegli(n->CmbSelect[1], 2);
  EXPECT_EQ(b.Cambiati(prima), std::set<size_t>{stato2});
  EXPECT_EQ(b.Byte3(stato2), B3::INIETTORE_BENZINA);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.CommutazioneCilindriAttiva == 0; }, 5000));
  // Back toward gas: the polling steps it through 1 to 2, one write each.
  prima = b.Blocco3Sim();
  n->MostraImpostazioni();
  Scegli(n->CmbSelect[1], 0);
  ASSERT_TRUE(Attendi([&] { return b.Byte3(stato2) == B3::INIETTORE_QUASI_GAS; }, 8000));
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.CommutazioneCilindriAttiva == 0; }, 5000));
  EXPECT_EQ(b.Cambiati(prima), std::set<size_t>{stato2});
  n->close();

  // "Reset All", LPG: the defaults loaded and sent.
  b.sim->Accedi([](SimEcu::ModelloEcu& e) { e.SecondaLinea().Blocco3()[B3::SOGLIA_MAX_POTENZA] = 77; });
  QTimer::singleShot(50, [&] {
    auto* w = b.f->findChild<FrmResetParam*>("FrmResetParam");
    ASSERT_TRUE(w);
    Clicca(w->CmdTipoALim[0]);
  });
  EXPECT_EQ(b.ResetAll(), DomandaResetParametri::GPL);
  TrasferimentiParametri& t = b.f->Ambiente().Trasferimenti();
  ASSERT_TRUE(Attendi([&] { return t.FileConfigurazioneInAttesa().empty() && !t.InvioInCorso; }, 15000));
  EXPECT_NE(b.Byte3(B3::SOGLIA_MAX_POTENZA), 77);
  EXPECT_EQ(b.Byte3(B3::SOGLIA_MAX_POTENZA), b.c->Dati.Blocco3.SogliaMaxPotenza / 100);
}

// "Reset All" through the page against the simulated ECU, for either fuel: the fuel's
// default goes in, but the car's hour counters and service fields (next service, first
// check, check count, interval, the two service bits), each unlike the default's, stay
// what the ECU held; the rest of block 2 is the default's.
TEST(FinestreConfigurazione, ResetAllTieneOreEServizio) {
  Banco b(1);
  b.Online();
  if (HasFatalFailure()) return;
  TrasferimentiParametri& t = b.f->Ambiente().Trasferimenti();
  const struct {
    int Scelta;
    const char* File;
    bool Metano;
  } casi[] = {{0, "Default.Xar", false}, {1, "DefaultCng.Xar", true}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.File);
    FileConfigurazioneZU740::ContenutoFileConfigurazione d;
    FileConfigurazioneZU740::GuastoFileConfigurazione errore;
    ASSERT_TRUE(FileConfigurazioneZU740::Leggi(BancoZU740::Leggi(b.radice + "/LNG/" + k.File), d, errore))
        << errore.Sezione;
    const std::string& predefinito = d.Dati.Blocco2;
    const int n = k.Scelta;
    b.sim->Accedi([&](SimEcu::ModelloEcu& e) {
      std::string& b2 = e.SecondaLinea().Blocco2();
      auto parola = [&](size_t pos, int v) {
        b2[pos] = static_cast<char>(v & 0xFF);
        b2[pos + 1] = static_cast<char>(v >> 8);
      };
      parola(B2::ORE_GAS, 120 + n);
      parola(B2::ORE_PROSSIMO_SERVICE, 1500 + n);
      parola(B2::ORE_BENZINA, 300 + n);
      b2[B2::PRIMO_CONTROLLO] = static_cast<char>(30 + n);
      b2[B2::NUMERO_CONTROLLI] = static_cast<char>(2 + n);
      b2[B2::OPZIONI] = static_cast<char>(B2::BIT_SEMPRE_1 | B2::BIT_TURBO | B2::BIT_AVVISO_SERVICE |
                                          (n ? B2::BIT_CONTROLLO_FATTO : 0));
      b2[B2::INTERVALLO_MANUTENZIONE] = static_cast<char>(40 + n);
      b2[B2::BYTE13] = 7;
    });
    const std::string prima = b.Blocco2Sim();
    ASSERT_TRUE(Attendi([&] { return b.c->Dati.Blocco2.OreProssimoService == 1500 + n; }, 3000));

    QTimer::singleShot(50, [&] {
      auto* w = b.f->findChild<FrmResetParam*>("FrmResetParam");
      ASSERT_TRUE(w);
      Clicca(w->CmdTipoALim[k.Scelta]);
    });
    EXPECT_EQ(b.ResetAll(), k.Scelta);
    ASSERT_TRUE(Attendi([&] { return t.FileConfigurazioneInAttesa().empty() && !t.InvioInCorso; }, 15000));
    EXPECT_EQ((b.Byte3(B3::OPZIONI) & B3::BIT_METANO) != 0, k.Metano) << "the default is in";
    // The caption names the default as the system writes its path.
    const std::string nativo = Piattaforma::PercorsoNativo(b.radice + "\\LNG\\" + k.File);
    EXPECT_TRUE(b.f->windowTitle().endsWith(QString::fromStdString(" - [" + nativo + "]")))
        << b.f->windowTitle().toStdString();

    std::string atteso = predefinito;
    for (size_t pos : {B2::CARBURANTE_RICHIESTO, B2::CARBURANTE_ATTUALE, B2::MODO_ECU})  // the car's state
      atteso[pos] = prima[pos];
    for (size_t pos = B2::ORE_GAS; pos <= B2::NUMERO_CONTROLLI; ++pos) atteso[pos] = prima[pos];
    atteso[B2::INTERVALLO_MANUTENZIONE] = prima[B2::INTERVALLO_MANUTENZIONE];
    constexpr uint8_t SERVICE = B2::BIT_AVVISO_SERVICE | B2::BIT_CONTROLLO_FATTO;
    atteso[B2::OPZIONI] = static_cast<char>((predefinito[B2::OPZIONI] & ~SERVICE) | (prima[B2::OPZIONI] & SERVICE) |
                                            B2::BIT_SEMPRE_1);
    EXPECT_EQ(ModGlobFunct::ConvertiTestoInEsadecimale(b.Blocco2Sim()),
              ModGlobFunct::ConvertiTestoInEsadecimale(atteso));
  }
}

// "Reset all", or the load of a saved configuration, cut while it sends (a crash or a
// power cut: the send's mark on disk as that moment leaves it); the mark of a load of
// the default the installer opened by hand; and the marks an earlier release left, a
// path alone (the default's, or Upda.Xar's of an update's restore whose own mark is
// gone): the next start's box leads to a road that keeps the car's hour counters and
// service fields, and following it leaves them as the ECU held them (block 2 read
// back from the ECU): "Reset all" for the default and for the restore, the file loaded
// again for a saved configuration.
TEST(FinestreConfigurazione, InvioTroncatoConsigliaUnaStradaCheTieneLeOre) {
  enum class Invio { ResetAll, Segno, Caricamento };
  const struct {
    const char* Caso;
    Invio Tipo;
    bool ConsigliaReset;    // else the file loaded again
    const char* File = "";  // Segno: the mark's file in the tree, and what it says
    const char* Cosa = "";
  } casi[] = {{"Reset all", Invio::ResetAll, true},
              {"the default opened by hand", Invio::Segno, true, "\\LNG\\Default.Xar", "Caricamento\r\n"},
              {"an earlier release's mark of Reset all", Invio::Segno, true, "\\LNG\\DefaultCng.Xar"},
              {"an earlier release's mark of a restore", Invio::Segno, true, "\\LNG\\Upda.Xar"},
              {"a saved configuration", Invio::Caricamento, false}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Caso);
    Banco b(1);
    DialoghiFinti dialoghi;
    b.Online();
    if (HasFatalFailure()) return;
    // The car's history, each field unlike the default's.
    b.sim->Accedi([&](SimEcu::ModelloEcu& e) {
      std::string& b2 = e.SecondaLinea().Blocco2();
      auto parola = [&](size_t pos, int v) {
        b2[pos] = static_cast<char>(v & 0xFF);
        b2[pos + 1] = static_cast<char>(v >> 8);
      };
      parola(B2::ORE_GAS, 321);
      parola(B2::ORE_PROSSIMO_SERVICE, 1700);
      parola(B2::ORE_BENZINA, 1300);
      b2[B2::PRIMO_CONTROLLO] = 33;
      b2[B2::NUMERO_CONTROLLI] = 3;
      b2[B2::INTERVALLO_MANUTENZIONE] = 41;
      b2[B2::OPZIONI] = static_cast<char>(B2::BIT_SEMPRE_1 | B2::BIT_AVVISO_SERVICE | B2::BIT_CONTROLLO_FATTO);
    });
    ASSERT_TRUE(
        Attendi([&] { return b.c->Dati.Blocco2.OreGas == 321 && b.c->Dati.Blocco2.NumeroControlli == 3; }, 3000));
    const std::string prima = b.Blocco2Sim();
    TrasferimentiParametri* t = &b.f->Ambiente().Trasferimenti();
    auto inviato = [&] { return t->FileConfigurazioneInAttesa().empty() && !t->InvioInCorso; };
    auto resetAll = [&] {
      QTimer::singleShot(50, [&] {
        auto* w = b.f->findChild<FrmResetParam*>("FrmResetParam");
        ASSERT_TRUE(w);
        Clicca(w->CmdTipoALim[DomandaResetParametri::GPL]);
      });
      EXPECT_EQ(b.ResetAll(), DomandaResetParametri::GPL);
      EXPECT_TRUE(Attendi(inviato, 15000));
    };
    auto carica = [&](const std::string& percorso) {
      dialoghi.risposte.push_back(percorso);
      b.f->MnuFileLoadConf->trigger();
      EXPECT_TRUE(Attendi(inviato, 15000));
    };

    // The send, its mark taken as the link's tick first sees it.
    const std::string segnoFile = b.radice + "/BIN/InvioInCorso.ini";
    std::string segno;
    const std::string salvato = b.radice + "\\auto.tzv";
    if (k.Tipo == Invio::Segno) {
      segno = b.radice + k.File + "\r\n" + k.Cosa;
    } else {
      if (k.Tipo == Invio::Caricamento) {
        dialoghi.risposte.push_back(b.radice + "\\auto");
        b.f->MnuFileSaveConf->trigger();
        ASSERT_TRUE(ModGlobFunct::EsisteFile(salvato)) << b.UltimoMessaggio();
      }
      OrologioSecondaLinea& o = b.c->Orologio;
      const auto tick = o.TickLinea;
      o.TickLinea = [&] {
        tick();
        if (segno.empty() && Piattaforma::FileLeggibile(segnoFile)) segno = BancoZU740::Leggi(segnoFile);
      };
      if (k.Tipo == Invio::ResetAll)
        resetAll();
      else
        carica(salvato);
      o.TickLinea = tick;
    }
    ASSERT_FALSE(segno.empty()) << "no mark while the file was sent";
    b.cartella.Scrivi("ZU740/BIN/InvioInCorso.ini", segno);

    // The next start on the same tree and ECU: its box, and its advice followed.
    b.Ferma();
    b.messaggi.Svuota();
    b.c = std::make_unique<ContestoSecondaLinea>(b.radice);
    b.fabbrica = std::make_unique<FabbricaZU740>(*b.c);
    b.Online();
    if (HasFatalFailure()) return;
    t = &b.f->Ambiente().Trasferimenti();
    std::string box;
    for (const auto& m : b.messaggi.Mostrati())
      if (m.Testo.find("did not end") != std::string::npos) box = m.Testo;
    ASSERT_FALSE(box.empty()) << b.UltimoMessaggio();
    EXPECT_FALSE(Piattaforma::FileLeggibile(segnoFile));
    const bool reset = box.find("Reset all on the Configuration page") != std::string::npos;
    EXPECT_EQ(reset, k.ConsigliaReset) << box;
    if (reset) {
      resetAll();
    } else {
      ASSERT_NE(box.find("Load the file again"), std::string::npos) << box;
      carica(segno.substr(0, segno.find('\r')));
    }
    const std::string dopo = b.Blocco2Sim();
    EXPECT_EQ(
        ModGlobFunct::ConvertiTestoInEsadecimale(dopo.substr(B2::ORE_GAS, B2::NUMERO_CONTROLLI + 1 - B2::ORE_GAS)),
        ModGlobFunct::ConvertiTestoInEsadecimale(prima.substr(B2::ORE_GAS, B2::NUMERO_CONTROLLI + 1 - B2::ORE_GAS)))
        << "the hour counters, next service and checks";
    EXPECT_EQ(dopo[B2::INTERVALLO_MANUTENZIONE], prima[B2::INTERVALLO_MANUTENZIONE]);
    constexpr uint8_t SERVICE = B2::BIT_AVVISO_SERVICE | B2::BIT_CONTROLLO_FATTO;
    EXPECT_EQ(dopo[B2::OPZIONI] & SERVICE, prima[B2::OPZIONI] & SERVICE);
  }
}
