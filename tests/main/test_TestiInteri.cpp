// Every text whole, on every page and floating window, in both languages of both
// brands: the program as it is built (its page factory and services, its dictionary,
// its own font as start-up chooses it), the main window at the pages' design size, each
// page shown by the window's page change and each floating window opened by the button
// that opens it. On screen no control cuts its text, and no button lies under another
// control at its centre (a click there reaches the button).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/Marchi.h"
#include "main/link/ComandiPendenti.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/shell/MDIFrm.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "main/startup/PercorsiProgramma.h"
#include "tests/support/AlberoProva.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/ControlloTesti.h"
#include "tests/support/GestoTastiera.h"

namespace {

// The main window whose page area is the pages' design size, 12000 x 7005 twips.
constexpr int LARGHEZZA_FINESTRA = (12000 + 345) / 15;
constexpr int ALTEZZA_FINESTRA = (7005 + 3225) / 15;

// The program on screen in one brand and one language.
struct Programma {
  Programma(const DatiMarchio& marchio, int16_t lingua) : b(Opzioni(fabbrica, marchio)), servizi(*b.finestra, fabbrica) {
    // The program's waits run the window's event loop, as its start sets them up.
    Pompa::Imposta(&pompa);
    b.c->Pagine.ImpostaServizi(&servizi);
    b.finestra->resize(LARGHEZZA_FINESTRA, ALTEZZA_FINESTRA);
    b.finestra->show();
    auto* barra = dynamic_cast<FRM_GSKLanguage*>(b.finestra->Finestra(IdForm::FRM_GSKLanguage));
    if (barra) barra->BUT_Lang_Click(lingua);
    QApplication::processEvents();
    // Offline, the block table holding the brand's shipped LPG calibration as after
    // opening it; the ECU reads OBD data, so the OBD page offers the scan tool.
    b.c->Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
    const std::string preset = std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA." +
                               marchio.Nomi.EstensionePreset;
    EXPECT_TRUE(b.finestra->Sessione().Offline().Carica(CP_CARICA_CONFIGURAZIONE, preset)) << preset;
    b.c->Modello.ImpostaValore(BLOCCO_STATO, 2, 4);
    // One engine ECU answers over OBD with two banks, in the states of the two longest
    // names: open loop for a fault, closed loop with a sensor fault.
    ModelloEcu& m = b.c->Modello;
    m.ImpostaValore(BLOCCO_OBD_DATA, 0, 1);
    m.ImpostaValore(BLOCCO_OBD_DATA, 84, m.Valore(BLOCCO_OBD_DATA, 84) | 1);
    m.ImpostaValore(BLOCCO_OBD_DATA, 18, 1);
    m.ImpostaValore(BLOCCO_OBD_DATA, 21, 1);
    m.ImpostaValore(BLOCCO_OBD_DATA, 26, 0x08);
    m.ImpostaValore(BLOCCO_OBD_DATA, 27, 0x10);
    b.messaggi.Svuota();
  }
  ~Programma() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != b.finestra.get() && w->isVisible()) w->close();
    b.c->Pagine.ImpostaServizi(nullptr);
    Pompa::Imposta(nullptr);
  }
  static BancoFinestra::Opzioni Opzioni(FabbricaPagine& f, const DatiMarchio& marchio) {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &f;
    o.Marchio = &marchio;
    o.PrimaDellaFinestra = [](BancoFinestra& banco) {
      // The brand's shipped lng folder and the program's paths into it, and its table
      // file, as start-up reads them.
      CopiaAlbero(std::string(GSK_SOURCE_DIR) + "/data/lng", banco.c->CartellaRadice + "/lng");
      banco.c->Percorsi = ModMain::CostruisciPercorsi(banco.c->CartellaRadice, banco.c->Marchio.Nomi);
      ModMain::LeggiRigheFile(banco.c->CartellaRadice + "/lng/" + banco.c->Marchio.Nomi.FileTabelle,
                              banco.c->Tabelle.RigheFileTabelle);
      // The program's font as start-up chooses it: the desktop's, applied to every form.
      ModLingue::CaricaFont(banco.c->Lingue.Font, banco.c->Lingue.Font.PercorsoFontCon);
    };
    return o;
  }
  MDIFrm& f() { return *b.finestra; }

  PompaMessaggiQt pompa;
  FabbricaPagine fabbrica;
  BancoFinestra b;
  ServiziPagineProgramma servizi;
};

QWidget* Cerca(QWidget& radice, const char* nome) {
  if (radice.objectName() == nome) return &radice;
  for (QWidget* w : radice.findChildren<QWidget*>())
    if (w->objectName() == nome && w->isVisible()) return w;
  return nullptr;
}

// The visible top-level window of that name, or the main window's floating one.
QWidget* FinestraAperta(Programma& p, const char* nome) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() == nome) return w;
  return Cerca(p.f(), nome);
}

void Premi(QWidget* pulsante) {
  if (auto* g = qobject_cast<PulsanteGsk*>(pulsante)) {
    g->Clicca();
  } else if (auto* q = qobject_cast<QAbstractButton*>(pulsante)) {
    q->click();
  }
}

// A page or a floating window, and how the installer brings it on screen: the page
// shown first, then (for a window) what opens it. Apri returns the window to look at,
// or nullptr when it was a modal one, looked at while it was open.
struct Vista {
  const char* Nome;
  std::function<QWidget*(Programma&)> Apri;
  // A window that the opening shows while it waits in its own loop (as a modal one
  // does), looked at and closed from inside that loop.
  const char* InAttesa = nullptr;
  // The hidden panel that the view shows in front of the page: the page's buttons and
  // texts under it are out of reach by design while it is shown (its own texts count).
  const char* Davanti = nullptr;
};

// The page, by the window's page change, with its refresh tick. With a floating
// window that the page change shows in front of its page, that window (the page under
// it is looked at on its own).
std::function<QWidget*(Programma&)> Pagina(int32_t id, const char* flottante = nullptr) {
  return [id, flottante](Programma& p) -> QWidget* {
    p.f().SelezioneScheda(id);
    p.f().Timer2_Timer();
    QApplication::processEvents();
    return flottante ? Cerca(p.f(), flottante) : &p.f();
  };
}

// The window that a button of a page opens (nome: the window's object name).
std::function<QWidget*(Programma&)> DalPulsante(int32_t id, const char* pulsante, const char* nome) {
  return [=](Programma& p) -> QWidget* {
    p.f().SelezioneScheda(id);
    p.f().Timer2_Timer();
    QApplication::processEvents();
    QWidget* b = Cerca(p.f(), pulsante);
    EXPECT_NE(b, nullptr) << pulsante;
    if (!b) return nullptr;
    EXPECT_TRUE(b->isEnabled()) << pulsante;
    Premi(b);
    // A page that serves the click on its next refresh tick.
    for (int i = 0; i < 3 && !(nome && FinestraAperta(p, nome)); ++i) {
      p.f().Timer2_Timer();
      QApplication::processEvents();
    }
    return nome ? FinestraAperta(p, nome) : nullptr;
  };
}

// The page with its hidden commands shown, by the gesture as the installer gives it.
std::function<QWidget*(Programma&)> ConNascosti(int32_t id) {
  return [id](Programma& p) -> QWidget* {
    Pagina(id)(p);
    p.b.c->Globali.ParametriNascostiVisibili = 0;
    GestoTastiera::CtrlShiftAlt(p.b.Form(id == SCHEDA_AVANZATE       ? IdForm::FrmMisc
                                         : id == SCHEDA_CARICA_SALVA ? IdForm::FRM_GSKLoadSave
                                                                     : IdForm::FRM_GSKCommutazione));
    QApplication::processEvents();
    EXPECT_EQ(p.b.c->Globali.ParametriNascostiVisibili, 1);
    return &p.f();
  };
}

// The page with the view that a button of it switches to (the advanced settings).
std::function<QWidget*(Programma&)> VistaDelPulsante(int32_t id, const char* pulsante) {
  return [=](Programma& p) -> QWidget* {
    DalPulsante(id, pulsante, nullptr)(p);
    return &p.f();
  };
}

const Vista VISTE[] = {
    {"Menu", Pagina(SCHEDA_MENU)},
    {"Monitor", Pagina(SCHEDA_MONITOR)},
    {"Logger", Pagina(SCHEDA_LOGGER)},
    {"Retta", Pagina(SCHEDA_RETTA)},
    {"IniettoriPopUp", Pagina(SCHEDA_DIAGNOSI_INIETTORI, "FrmInjSetPopUp")},
    {"AutoTaratura", Pagina(SCHEDA_AUTOTARATURA)},
    {"MappaAdattativa", Pagina(SCHEDA_MAPPA_ADATTATIVA)},
    {"Obd", Pagina(SCHEDA_OBD)},
    {"ObdAvanzata", VistaDelPulsante(SCHEDA_OBD, "CMDAdvanced")},
    {"Compensazioni", Pagina(SCHEDA_COMPENSAZIONI, "FrmCompensa")},
    {"CompensazioniAccelerazione", DalPulsante(SCHEDA_CARBURAZIONE, "CmdAccelera", "FrmCompensa")},
    {"Avanzate", Pagina(SCHEDA_AVANZATE)},
    {"Errori", Pagina(SCHEDA_ERRORI)},
    {"Matrice", Pagina(SCHEDA_MATRICE)},
    {"Centralina", Pagina(SCHEDA_CENTRALINA)},
    {"Lambda", Pagina(SCHEDA_LAMBDA)},
    {"Sequenza", Pagina(SCHEDA_SEQUENZA, "FrmSeqInj")},
    {"Commutazione", Pagina(SCHEDA_COMMUTAZIONE)},
    {"CommutazioneRiscaldatore",
     [](Programma& p) -> QWidget* {
       // The ECU's services output drives the heater; its temperature panel opened by
       // its button.
       ModelloEcu& m = p.b.c->Modello;
       m.ImpostaValore(BLOCCO_STATO, 5, (m.Valore(BLOCCO_STATO, 5) | 0x40) & ~0x20);
       m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 33, m.Valore(BLOCCO_CONFIGURAZIONE, 33) & ~8);
       Pagina(SCHEDA_COMMUTAZIONE)(p);
       QWidget* b = Cerca(p.f(), "CmdTempRiscalda");
       EXPECT_NE(b, nullptr);
       if (b) Premi(b);
       QApplication::processEvents();
       EXPECT_NE(Cerca(p.f(), "frmRiscaldatore"), nullptr);
       return &p.f();
     }},
    {"Sensori", Pagina(SCHEDA_SENSORI)},
    {"SensoriLivello", VistaDelPulsante(SCHEDA_SENSORI, "CMD_SENSORI(0)")},
    {"Carburazione", Pagina(SCHEDA_CARBURAZIONE)},
    {"Gestione", Pagina(SCHEDA_GESTIONE)},
    {"GestioneAvanzata", VistaDelPulsante(SCHEDA_GESTIONE, "CMDAdvanced")},
    {"GestioneSpie",
     [](Programma& p) -> QWidget* {
       // Every condition lamp of the page configured (maximum duty, minimum and
       // maximum conditions), so that their captions show.
       p.b.c->Modello.ByteConfig[15] |= 0xF0;
       p.b.c->Modello.ImpostaValore(BLOCCO_SERVIZIO, 5, p.b.c->Modello.Valore(BLOCCO_SERVIZIO, 5) | 1);
       return Pagina(SCHEDA_GESTIONE)(p);
     }},
    {"CaricaSalva", Pagina(SCHEDA_CARICA_SALVA)},
    {"AvanzateNascosti", ConNascosti(SCHEDA_AVANZATE), nullptr, "FrmLotto"},
    {"CaricaSalvaNascosti", ConNascosti(SCHEDA_CARICA_SALVA)},
    {"CommutazioneNascosti", ConNascosti(SCHEDA_COMMUTAZIONE), nullptr, "Frame1"},
    {"Diagnosi", Pagina(SCHEDA_DIAGNOSI)},
    {"TabellaRitardi", DalPulsante(SCHEDA_COMMUTAZIONE, "CmdSwtchRitardo", "TabellaRitardi")},
    {"EditorAssi", DalPulsante(SCHEDA_MATRICE, "CmdChgAxis", nullptr)},
    {"ObdMobile", DalPulsante(SCHEDA_CARBURAZIONE, "CmdOBDMobile", "Frm_OBD_Mobile")},
    {"CalcoloVacuum", DalPulsante(SCHEDA_OBD, "CmdInfoSogliaVac", "FrmCalcoloVacuum")},
    {"Mappetta",
     [](Programma& p) -> QWidget* {
       // With its OBD read-outs filled, as the main window's tick fills them.
       QWidget* w = DalPulsante(SCHEDA_OBD, "CmdMappetta", "FrmMappetta")(p);
       p.servizi.AggiornaObdMappetta();
       return w;
     }},
    {"ScanTool", DalPulsante(SCHEDA_OBD, "CmdScanTool", "FrmTester")},
    {"ArchivioInstallatore",
     [](Programma& p) -> QWidget* {
       // Rows of every kind, newest first: an auto-calibration, a parameter write, a
       // record of another kind, then the empty ones.
       namespace A = ModArchivioDatiInstallatore;
       A::ArchivioInstallatore& a = p.b.c->ArchivioInstallatore;
       a = {};
       const int32_t tipi[] = {A::ARCHIVIO_AUTOTARATURA, A::ARCHIVIO_PARAMETRI, 7};
       for (size_t i = 0; i < std::size(tipi); ++i) {
         A::RecArchivioInstallatore& r = a[i];
         r.CodicePc = "OMO88888";
         r.Anno = 26;
         r.Mese = 12;
         r.Giorno = 28;
         r.Ora = 23;
         r.Minuto = static_cast<int32_t>(50 - i);
         r.Tipo = tipi[i];
         r.Valido = true;
       }
       return DalPulsante(SCHEDA_ERRORI, "cmd_history", "FrmArchivioDatiInstallatore")(p);
     }},
    {"Wizard", DalPulsante(SCHEDA_DIAGNOSI, "cmd_diagexec", "FrmWizard")},
    {"SelezioneAlimentazione", DalPulsante(SCHEDA_COMPENSAZIONI, "CmdRipristinaTutto", nullptr)},
    {"ValoreCella",
     [](Programma& p) -> QWidget* {
       // Enter on a cell of the gas temperature compensation table.
       p.f().SelezioneScheda(SCHEDA_COMPENSAZIONI);
       p.f().Timer2_Timer();
       auto* g = qobject_cast<QTableWidget*>(Cerca(p.f(), "GrdTemp"));
       EXPECT_NE(g, nullptr);
       if (!g) return nullptr;
       g->setFocus();
       g->setCurrentCell(1, 3);
       QKeyEvent giu(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
       QKeyEvent su(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
       QApplication::sendEvent(g, &giu);
       QApplication::sendEvent(g, &su);
       return nullptr;
     },
     "FrmEnterValue"},
    {"DatiLive",
     [](Programma& p) -> QWidget* {
       p.f().SelezioneScheda(SCHEDA_MONITOR);
       p.servizi.MostraDatiLive();
       return FinestraAperta(p, "FrmExpert");
     }},
    {"SospensioneAdattivita",
     [](Programma& p) -> QWidget* {
       p.f().SelezioneScheda(SCHEDA_OBD);
       p.servizi.MostraSospensioneAdattivita();
       return FinestraAperta(p, "FrmAbilAutoAdat");
     }},
    {"Replay",
     [](Programma& p) -> QWidget* {
       p.f().SelezioneScheda(SCHEDA_AVANZATE);
       p.servizi.MostraReplay();
       return FinestraAperta(p, "FrmReplay");
     }},
};

struct Caso {
  const DatiMarchio* Marchio;
  int16_t Lingua;
  const Vista* V;
};

std::vector<Caso> Casi() {
  std::vector<Caso> c;
  for (const DatiMarchio* m : {&Marchi::Brimora(), &Marchi::Tessaro()})
    for (int16_t l : {0, 1})
      for (const Vista& v : VISTE) c.push_back({m, l, &v});
  return c;
}

std::string NomeCaso(const testing::TestParamInfo<Caso>& i) {
  return i.param.Marchio->NomeProgramma + std::string(i.param.Lingua == 0 ? "_Italiano_" : "_English_") + i.param.V->Nome;
}

void PrintTo(const Caso& c, std::ostream* os) { *os << NomeCaso({c, 0}); }

class TestiInteri : public testing::TestWithParam<Caso> {
 protected:
  // Checks what is on screen of the window and saves its picture (dove: the size).
  void Controlla(QWidget& w, const std::string& dove = "design size") {
    QApplication::processEvents();
    std::vector<std::string> tagliati = ControlloTesti::TestiTagliati(w);
    if (const char* davanti = GetParam().V->Davanti) {
      std::erase_if(tagliati, [&](const std::string& r) {
        for (const char* sotto : {" is partly under ", " overlaps "})
          if (const size_t p = r.find(sotto); p != std::string::npos) return r.find(davanti, p) != std::string::npos;
        return false;
      });
    }
    EXPECT_TRUE(tagliati.empty()) << "cut texts at the " << dove << ":" << ControlloTesti::Elenco(tagliati);
    std::vector<std::string> coperti = ControlloTesti::PulsantiCoperti(w);
    if (const char* davanti = GetParam().V->Davanti) {
      const std::string pannello = std::string(" (") + davanti + ")";
      std::erase_if(coperti, [&](const std::string& r) { return r.ends_with(pannello); });
    }
    EXPECT_TRUE(coperti.empty()) << "covered buttons at the " << dove << ":" << ControlloTesti::Elenco(coperti);
    const std::vector<std::string> stretti = ControlloTesti::TestiStretti(w);
    EXPECT_TRUE(stretti.empty()) << "crowded texts at the " << dove << ":" << ControlloTesti::Elenco(stretti);
    std::vector<std::string> intaccati = ControlloTesti::PannelliIntaccati(w);
    // The panel shown in front covers what lies under it, corners included.
    if (const char* davanti = GetParam().V->Davanti)
      std::erase_if(intaccati, [&](const std::string& r) { return r.starts_with(std::string(davanti) + " ("); });
    EXPECT_TRUE(intaccati.empty()) << "notched panels at the " << dove << ":" << ControlloTesti::Elenco(intaccati);
    const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/testi_interi");
    QDir().mkpath(cartella);
    std::string nome = NomeCaso({GetParam(), 0});
    if (dove != "design size") nome += "_grande";
    w.grab().save(cartella + "/" + QString::fromStdString(nome) + ".png");
    controllata = true;
  }
  bool controllata = false;
};

}  // namespace

TEST_P(TestiInteri, NessunTestoTagliatoNessunPulsanteCoperto) {
  const Caso& c = GetParam();
  Programma p(*c.Marchio, c.Lingua);
  // A modal window is looked at while its own loop runs, then closed.
  QTimer attesa;
  attesa.setInterval(20);
  QObject::connect(&attesa, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m && c.V->InAttesa) m = FinestraAperta(p, c.V->InAttesa);
    if (!m || controllata) return;
    attesa.stop();
    Controlla(*m);
    m->close();
  });
  attesa.start();
  QWidget* w = c.V->Apri(p);
  attesa.stop();
  if (controllata) return;
  ASSERT_NE(w, nullptr) << "nothing opened";
  Controlla(*w);
  // A page also at the main window's own first size, where its fonts take a larger step.
  if (w == &p.f()) {
    p.f().resize(1024, 720);
    p.f().Timer2_Timer();
    Controlla(*w, "window's first size (1024 x 720)");
  }
}

INSTANTIATE_TEST_SUITE_P(Viste, TestiInteri, testing::ValuesIn(Casi()), NomeCaso);

namespace {

// A window that draws a white panel with rounded corners on grey, as the pages draw
// theirs, with controls laid on it.
class Pannello final : public QWidget {
 public:
  Pannello() {
    resize(240, 200);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(200, 200, 200));
    setPalette(p);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::white);
    g.drawRoundedRect(QRectF(10.5, 10.5, 200, 160), 30, 30);
  }
};

class Verifiche : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "test_main_pagine";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

}  // namespace

// The checks' own faults: a control whose rectangle reaches past the panel's rounded
// corner while it fills its background as the panel; a caption that touches its box
// or crowds its button's border. Their near neighbours that are whole pass.
TEST_F(Verifiche, UnRiquadroOltreLAngoloDelPannelloLoIntacca) {
  const struct {
    const char* Caso;
    QRect Posto;
    bool Pieno;
    QColor Colore;
    bool Intacca;
  } casi[] = {
      {"white, at the corner", {14, 14, 100, 60}, true, Qt::white, true},
      {"white, clear of the corner", {40, 40, 100, 60}, true, Qt::white, false},
      {"transparent, at the corner", {14, 14, 100, 60}, false, Qt::white, false},
      {"a box of its own colour, at the corner", {14, 14, 100, 60}, true, QColor(200, 220, 255), false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.Caso);
    Pannello finestra;
    auto* riquadro = new QLabel(&finestra);
    riquadro->setGeometry(c.Posto);
    riquadro->setAutoFillBackground(c.Pieno);
    QPalette p = riquadro->palette();
    p.setColor(QPalette::Window, c.Colore);
    riquadro->setPalette(p);
    finestra.show();
    QApplication::processEvents();
    const std::vector<std::string> intaccati = ControlloTesti::PannelliIntaccati(finestra);
    EXPECT_EQ(!intaccati.empty(), c.Intacca) << ControlloTesti::Elenco(intaccati);
  }
}

TEST_F(Verifiche, UnTestoControLaSuaCasellaOIlBordoDelPulsanteEStretto) {
  for (const int distanza : {0, 1, 6}) {
    SCOPED_TRACE(distanza);
    QWidget finestra;
    finestra.resize(300, 60);
    auto* etichetta = new QLabel(QStringLiteral("Correction"), &finestra);
    etichetta->adjustSize();
    etichetta->move(10, 10);
    auto* casella = new QLineEdit(QStringLiteral("+ 0 %"), &finestra);
    casella->setGeometry(etichetta->geometry().right() + 1 + distanza, 8, 80, etichetta->height() + 4);
    finestra.show();
    QApplication::processEvents();
    EXPECT_EQ(ControlloTesti::TestiStretti(finestra).empty(), distanza >= 2)
        << ControlloTesti::Elenco(ControlloTesti::TestiStretti(finestra));
  }
  for (const bool largo : {false, true}) {
    SCOPED_TRACE(largo);
    QWidget finestra;
    finestra.resize(300, 80);
    auto* pulsante = new QPushButton(QStringLiteral("Extended axis"), &finestra);
    const int testo = QFontMetrics(pulsante->font()).horizontalAdvance(pulsante->text());
    // Its text fits the button, but only a wide one keeps the style's margins clear.
    pulsante->setGeometry(10, 10, testo + (largo ? 20 : 4), 40);
    finestra.show();
    QApplication::processEvents();
    EXPECT_EQ(ControlloTesti::TestiStretti(finestra).empty(), largo)
        << ControlloTesti::Elenco(ControlloTesti::TestiStretti(finestra));
    EXPECT_TRUE(ControlloTesti::TestiTagliati(finestra).empty())
        << ControlloTesti::Elenco(ControlloTesti::TestiTagliati(finestra));
  }
}
