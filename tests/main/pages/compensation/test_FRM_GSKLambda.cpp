// The lambda page as the program builds it (its page factory and page services) in the
// main window's bench, without an ECU: what the fill shows and what each control
// posts, the key stepping on the event loop, the value dialog, the level boxes, the
// layout and the 100 ms refresh.
#include "main/pages/compensation/FRM_GSKLambda.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/ElementiBlocchi/Emulazione.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/PompaMessaggi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/Twips.h"
#include "main/FabbricaPagine.h"
#include "main/link/BloccoEcu.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/shell/MDIFrm.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"

using namespace ElementiBlocchi;

namespace {

constexpr int B11 = BLOCCO_EMULA_LAMBDA;

class Lambda : public ::testing::Test {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    Pompa::Imposta(&pompa);
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    // The probe types as start-up reads them, before the page is loaded.
    o.PrimaDellaFinestra = [](BancoFinestra& b) {
      ModBlck::LeggiTipo_Inj_SensLevel_Lambda(b.c->Tabelle.RigheFileTabelle, b.c->Tabelle, "", "ConfigScBrm.ini");
    };
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(*banco->finestra, fabbrica);
    banco->c->Pagine.ImpostaServizi(servizi.get());
    // rpm 1000..6500 by 500, MAP 200..800 by 200, thresholds by column and row.
    for (int c = 0; c < 12; ++c) B(B11, c, 1000 + 500 * c);
    for (int r = 0; r < 4; ++r) B(B11, 12 + r, 200 + 200 * r);
    for (int c = 0; c < 12; ++c)
      for (int r = 0; r < 4; ++r) B(B11, Emulazione::Soglia(c, r), 20 + c + 10 * r);
    B(B11, 64, 1500);
    B(B11, 65, 40);
    B(B11, 66, 9);
    B(B11, 67, 45);
    B(B11, 68, 10);
    B(B11, 69, 1);
    B(B11, 70, 0x12);
    B(BLOCCO_CONFIGURAZIONE, 38, 2);
    B(BLOCCO_STATO, 2, 0x10);
    B(BLOCCO_OBD_DATA, 1, 11);
    banco->finestra->resize(1280, 860);
    banco->finestra->show();
    banco->finestra->activateWindow();
    QApplication::processEvents();
    pagina = dynamic_cast<FRM_GSKLambda*>(banco->Form(IdForm::FRM_GSKLambda));
    ASSERT_NE(pagina, nullptr);
  }
  void TearDown() override {
    banco->c->Pagine.ImpostaServizi(nullptr);
    servizi.reset();
    banco.reset();
    Pompa::Imposta(nullptr);
  }
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  void Apri() {
    banco->finestra->SelezioneScheda(SCHEDA_LAMBDA);
    ASSERT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_LAMBDA);
    ASSERT_TRUE(pagina->isVisible());
  }
  void Libera() {
    K().SlotComandoPendente = 0;
    K().ListaScritturaLambda = ListaVuota();
    K().ListaScritturaBlocco2 = ListaVuota();
    K().ListaScritturaBlocco3 = ListaVuota();
  }
  static void Tasto(QWidget* w, QEvent::Type tipo, int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(tipo, tasto, m);
    QApplication::sendEvent(w, &e);
  }
  // A press and its release: the release waits in the queue, so the stepping loop that
  // the press starts sees it at its first wait (one step).
  static void Premi(QWidget* w, int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, tasto, m));
    Tasto(w, QEvent::KeyPress, tasto, m);
    QApplication::processEvents();
  }
  // Runs fa when the value dialog is on screen (it is shown modeless and polled).
  void QuandoDialogo(std::function<void(FrmEnterValue&)> fa) {
    auto* t = new QTimer(banco->finestra.get());
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, fa] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<FrmEnterValue*>(w); v && v->isVisible()) {
          t->stop();
          t->deleteLater();
          fa(*v);
          return;
        }
    });
    t->start();
  }
  void Dialogo(int opzione, const char* valore) {
    QuandoDialogo([opzione, valore](FrmEnterValue& d) {
      d.OptTipoOper[static_cast<size_t>(opzione)]->setChecked(true);
      d.TxtValue->setText(valore);
      d.Accetta();
    });
  }
  // A level typed into box i and committed with Enter.
  void Digita(int i, const char* testo) {
    QLineEdit* b = pagina->Livelli[static_cast<size_t>(i)];
    b->setFocus();
    QApplication::processEvents();
    b->setText(QString::fromLatin1(testo));
    b->setCursorPosition(static_cast<int>(b->text().size()));
    Tasto(b, QEvent::KeyPress, Qt::Key_Return);
    Tasto(b, QEvent::KeyRelease, Qt::Key_Return);
  }
  std::string Cella(GrigliaFlex* g, int r, int c) { return g->Testo(r, c); }
  std::vector<std::string> Mostrati() {
    std::vector<std::string> t;
    for (const auto& m : banco->messaggi.Mostrati()) t.push_back(m.Testo);
    return t;
  }

  PompaMessaggiQt pompa;
  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FRM_GSKLambda* pagina = nullptr;
};

ListaScrittura Voce(int32_t valore, int32_t elemento, int32_t maschera = 0) { return {{valore, elemento, maschera}}; }

}  // namespace

TEST_F(Lambda, LIngressoMostraIBlocchiEIlRiempimentoNonScriveNulla) {
  Libera();
  Apri();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(K().ListaScritturaLambda, ListaVuota());
  EXPECT_EQ(K().ListaScritturaBlocco2, ListaVuota());
  EXPECT_EQ(K().ListaScritturaBlocco3, ListaVuota());
  EXPECT_EQ(pagina->CmbSondaSel->currentIndex(), 2);
  EXPECT_EQ(pagina->CmbAbilEmula->currentIndex(), 1);
  EXPECT_EQ(pagina->CmbSonda1->currentIndex(), 1);
  EXPECT_EQ(pagina->CmbSonda2->currentIndex(), 2);
  EXPECT_EQ(pagina->CmbFiltro->currentIndex(), 1);
  EXPECT_GE(pagina->CmbRitardo->currentIndex(), 0);
  EXPECT_EQ(pagina->TxtEmulLevAltoAnte->text(), "0,78");  // 40 x 19.6 = 784 mV
  EXPECT_EQ(pagina->TxtEmulLevBassoAnte->text(), "0,17");
  EXPECT_EQ(Cella(pagina->GrdRpm, 0, 11), "6500");
  EXPECT_EQ(Cella(pagina->GrdBar, 3, 0), "800");
  // Row 1 of column 2 is element 16 + 8 + 1 = 25, count 32: 627.2 mV shown 0,62.
  EXPECT_EQ(Cella(pagina->GrdEmul, 1, 2), "0,62");
  EXPECT_TRUE(pagina->CmbAbilEmula->isVisible());
  EXPECT_FALSE(pagina->LblAdatAttiva->isVisible());
  EXPECT_TRUE(pagina->GrdEmul->isEnabled());
  EXPECT_TRUE(pagina->LblTipoSonda->hasFocus());
  EXPECT_FALSE(pagina->SHP[1].visibile);

  // Probe position 5: offset mode, front levels off; another protocol: the label.
  B(BLOCCO_CONFIGURAZIONE, 38, 5);
  B(BLOCCO_OBD_DATA, 1, 0);
  pagina->AggiornaSelezioni();
  EXPECT_EQ(Cella(pagina->GrdEmul, 1, 2), "-95");
  EXPECT_FALSE(pagina->TxtEmulLevAltoAnte->isEnabled());
  EXPECT_TRUE(pagina->TxtEmulLevAltoPost->isEnabled());
  EXPECT_FALSE(pagina->CmbAbilEmula->isVisible());
  EXPECT_TRUE(pagina->LblAdatAttiva->isVisible());
  // No probe: everything but the probe type and the switch is off.
  B(BLOCCO_CONFIGURAZIONE, 38, 0);
  pagina->AggiornaSelezioni();
  for (QWidget* w : std::initializer_list<QWidget*>{pagina->TxtEmulLevAltoPost, pagina->GrdEmul, pagina->GrdRpm,
                                                    pagina->GrdBar, pagina->CmbSonda1, pagina->CmbFiltro,
                                                    pagina->CmbRitardo})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(K().ListaScritturaLambda, ListaVuota());
}

TEST_F(Lambda, IBlocchiDelRiempimentoRidisegnanoLaPaginaAperta) {
  // Each block the page is filled from redraws it when it is brought up to date; a
  // block it does not show (15) redraws nothing.
  Libera();
  Apri();
  auto mostrato = [&] {
    return std::to_string(pagina->CmbSondaSel->currentIndex()) + "|" +
           std::to_string(pagina->CmbAbilEmula->currentIndex()) + "|" +
           (pagina->CmbAbilEmula->isVisible() ? "emula" : "adattiva") + "|" + Cella(pagina->GrdRpm, 0, 11);
  };
  struct Caso {
    int32_t blocco;
    std::function<void()> cambia;
  };
  const Caso casi[] = {
      {BLOCCO_STATO, [&] { B(BLOCCO_STATO, 2, 0); }},
      {BLOCCO_CONFIGURAZIONE, [&] { B(BLOCCO_CONFIGURAZIONE, 38, 1); }},
      {BLOCCO_EMULA_LAMBDA, [&] { B(B11, 11, 7000); }},
      {BLOCCO_OBD_DATA, [&] { B(BLOCCO_OBD_DATA, 1, 0); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.blocco);
    const std::string prima = mostrato();
    c.cambia();
    banco->c->Pagine.BloccoAggiornato(BLOCCO_SERVIZIO);
    EXPECT_EQ(mostrato(), prima);
    banco->c->Pagine.BloccoAggiornato(c.blocco);
    EXPECT_NE(mostrato(), prima);
  }
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

TEST_F(Lambda, OgniComboPostaLaSuaLista) {
  Apri();
  struct Caso {
    const char* Nome;
    std::function<void()> Scegli;
    int32_t Codice;
    ListaScrittura ComandiPendenti::*Lista;
    ListaScrittura Attesa;
  };
  const Caso casi[] = {
      {"filter 3 keeps probe 2", [&] { pagina->CmbFiltro->setCurrentIndex(3); }, CP_SCRIVI_EMULAZIONE_LAMBDA,
       &ComandiPendenti::ListaScritturaLambda, Voce(0x32, 70)},
      {"probe 2 kind 0 keeps the filter", [&] { pagina->CmbSonda2->setCurrentIndex(0); },
       CP_SCRIVI_EMULAZIONE_LAMBDA, &ComandiPendenti::ListaScritturaLambda, Voce(0x10, 70)},
      {"probe 1 kind 2", [&] { pagina->CmbSonda1->setCurrentIndex(2); }, CP_SCRIVI_EMULAZIONE_LAMBDA,
       &ComandiPendenti::ListaScritturaLambda, Voce(2, 69)},
      {"delay", [&] { pagina->CmbRitardo->setCurrentIndex(pagina->CmbRitardo->count() - 1); },
       CP_SCRIVI_EMULAZIONE_LAMBDA, &ComandiPendenti::ListaScritturaLambda, {}},
      {"emulation off", [&] { pagina->CmbAbilEmula->setCurrentIndex(0); }, CP_SCRIVI_BLOCCO2,
       &ComandiPendenti::ListaScritturaBlocco2, Voce(0, 2, 0x10)},
  };
  for (const Caso& c : casi) {
    pagina->AggiornaSelezioni();
    Libera();
    c.Scegli();
    EXPECT_EQ(K().SlotComandoPendente, c.Codice) << c.Nome;
    if (!c.Attesa.empty()) {
      EXPECT_EQ(K().*c.Lista, c.Attesa) << c.Nome;
    }
  }
  // The delay writes its item's seconds in ms.
  const std::string ultimo = pagina->CmbRitardo->itemText(pagina->CmbRitardo->count() - 1).toStdString();
  pagina->AggiornaSelezioni();
  Libera();
  pagina->CmbRitardo->setCurrentIndex(pagina->CmbRitardo->count() - 1);
  ASSERT_EQ(K().ListaScritturaLambda.size(), 1u);
  EXPECT_EQ(K().ListaScritturaLambda[0].Elemento, 64);
  EXPECT_EQ(K().ListaScritturaLambda[0].Valore,
            static_cast<int32_t>(std::lround(*Numeri::LeggiNumero(ultimo, ",") * 1000)));

  // The probe type: block 3 and the record's defaults (record 4: 1500/900 mV front).
  pagina->AggiornaSelezioni();
  Libera();
  pagina->CmbSondaSel->setCurrentIndex(4);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_SONDA_LAMBDA);
  EXPECT_EQ(K().ListaScritturaBlocco3, Voce(4, 38));
  ASSERT_EQ(K().ListaScritturaLambda.size(), 52u);
  EXPECT_EQ(K().ListaScritturaLambda[0], (RecScrittura{76, 65, 0}));
  EXPECT_EQ(K().ListaScritturaLambda[51], (RecScrittura{60, 63, 0}));

  // While a code waits nothing is replaced; the switch during an adaptivity shows
  // entry 36, also while a code waits, and posts nothing.
  pagina->AggiornaSelezioni();
  Libera();
  K().SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  pagina->CmbSonda1->setCurrentIndex(0);
  pagina->CmbSondaSel->setCurrentIndex(1);
  EXPECT_EQ(K().ListaScritturaLambda, ListaVuota());
  EXPECT_EQ(K().ListaScritturaBlocco3, ListaVuota());
  B(BLOCCO_STATO, 2, 0x14);
  pagina->AggiornaSelezioni();
  banco->messaggi.Mostrati();
  pagina->CmbAbilEmula->setCurrentIndex(0);
  ASSERT_FALSE(Mostrati().empty());
  EXPECT_EQ(Mostrati().back(), banco->c->Lingue.Voce(36));
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(K().ListaScritturaBlocco2, ListaVuota());
}

TEST_F(Lambda, IlTastoPiuSugliAssiPostaLAsseIntero) {
  Apri();
  struct Caso {
    GrigliaFlex* Griglia;
    int Riga, Colonna;
    int Tasto;
    Qt::KeyboardModifiers Mod;
    std::string Atteso;
  };
  const Caso casi[] = {
      {pagina->GrdRpm, 0, 3, Qt::Key_Plus, Qt::NoModifier, "2600"},
      {pagina->GrdRpm, 0, 3, Qt::Key_Plus, Qt::ShiftModifier, "3000"},  // held at the next breakpoint
      {pagina->GrdRpm, 0, 3, Qt::Key_Plus, Qt::ShiftModifier | Qt::ControlModifier, "2600"},
      {pagina->GrdRpm, 0, 11, Qt::Key_Plus, Qt::NoModifier, "6000"},
      {pagina->GrdRpm, 0, 0, Qt::Key_Minus, Qt::ShiftModifier, "0"},
      {pagina->GrdBar, 2, 0, Qt::Key_Minus, Qt::KeypadModifier, "590"},
      {pagina->GrdBar, 3, 0, Qt::Key_Plus, Qt::ShiftModifier, "900"},
  };
  for (const Caso& c : casi) {
    B(B11, 11, c.Colonna == 11 ? 5950 : 6500);
    pagina->AggiornaSelezioni();
    Libera();
    c.Griglia->setFocus();
    c.Griglia->setCurrentCell(c.Riga, c.Colonna);
    Premi(c.Griglia, c.Tasto, c.Mod);
    const std::string nome = c.Griglia->objectName().toStdString() + " " + std::to_string(c.Colonna);
    EXPECT_EQ(Cella(c.Griglia, c.Riga, c.Colonna), c.Atteso) << nome;
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_EMULAZIONE_LAMBDA) << nome;
    const bool giri = c.Griglia == pagina->GrdRpm;
    ASSERT_EQ(K().ListaScritturaLambda.size(), giri ? 12u : 4u) << nome;
    const size_t i = static_cast<size_t>(giri ? c.Colonna : c.Riga);
    EXPECT_EQ(K().ListaScritturaLambda[i], (RecScrittura{std::stoi(c.Atteso), (giri ? 0 : 12) + int32_t(i), 0}));
  }
  // A held key while another code waits: nothing posted; Enter on an axis opens nothing.
  pagina->AggiornaSelezioni();
  Libera();
  K().SlotComandoPendente = CP_SCRIVI_BLOCCO2;
  pagina->GrdRpm->setCurrentCell(0, 3);
  Premi(pagina->GrdRpm, Qt::Key_Plus);
  EXPECT_EQ(Cella(pagina->GrdRpm, 0, 3), "2500");
  EXPECT_EQ(K().ListaScritturaLambda, ListaVuota());
  Libera();
  Premi(pagina->GrdRpm, Qt::Key_Return);
  Premi(pagina->GrdRpm, Qt::Key_5);
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

TEST_F(Lambda, SoglieAiTastiEAlDialogo) {
  Apri();
  struct Caso {
    const char* Nome;
    int32_t Sonda;  // block 3 element 38
    int32_t Conteggio;
    std::function<void()> Azione;
    std::string Atteso;
    int32_t ConteggioScritto;
  };
  GrigliaFlex* g = pagina->GrdEmul;
  auto piu = [&](Qt::KeyboardModifiers m) { return [&, m] { Premi(g, Qt::Key_Plus, m); }; };
  auto meno = [&](Qt::KeyboardModifiers m) { return [&, m] { Premi(g, Qt::Key_Minus, m); }; };
  auto dialogo = [&](int opzione, const char* v) {
    return [&, opzione, v] {
      Dialogo(opzione, v);
      Premi(g, Qt::Key_Return);
    };
  };
  const Caso casi[] = {
      {"0.45 V plus", 2, 23, piu(Qt::NoModifier), "0,47", 24},
      {"0.45 V minus", 2, 23, meno(Qt::NoModifier), "0,43", 22},
      {"0.45 V Shift plus", 2, 23, piu(Qt::ShiftModifier), "0,54", 28},
      {"offset 127 plus", 5, 254, piu(Qt::NoModifier), "128", 255},
      {"offset 128 plus", 5, 255, piu(Qt::NoModifier), "128", 255},
      {"offset -120 Shift minus", 5, 7, meno(Qt::ShiftModifier), "-127", 0},
      {"type 4 minus at 0.8 V", 4, 41, meno(Qt::NoModifier), "0,8", 41},
      {"type 4 absolute 2", 4, 50, dialogo(2, "2"), "1,6", 82},
      {"type 1 absolute -0.5", 1, 20, dialogo(2, "-0,5"), "0", 0},
      {"type 1 absolute 1", 1, 20, dialogo(2, "1"), "1", 51},
      {"type 2 plus at 4.97 V", 2, 254, piu(Qt::NoModifier), "4,99", 255},
      {"percent +10 on 0.45 V", 2, 23, dialogo(1, "10"), "0,49", 25},
      {"add 0.5 on offset 20", 5, 147, dialogo(0, "0,5"), "20", 147},
  };
  for (const Caso& c : casi) {
    B(BLOCCO_CONFIGURAZIONE, 38, c.Sonda);
    B(B11, Emulazione::Soglia(5, 2), c.Conteggio);
    pagina->AggiornaSelezioni();
    Libera();
    g->setFocus();
    g->setCurrentCell(2, 5);
    c.Azione();
    EXPECT_EQ(Cella(g, 2, 5), c.Atteso) << c.Nome;
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_EMULAZIONE_LAMBDA) << c.Nome;
    ASSERT_EQ(K().ListaScritturaLambda.size(), 48u) << c.Nome;
    EXPECT_EQ(K().ListaScritturaLambda[4 * 5 + 2], (RecScrittura{c.ConteggioScritto, 16 + 4 * 5 + 2, 0})) << c.Nome;
    // The cells not edited go back as the block holds them.
    EXPECT_EQ(K().ListaScritturaLambda[0], (RecScrittura{20, 16, 0})) << c.Nome;
  }

  // A 2 x 3 selection steps its six cells; the cell at row 1, column 2 is entry 9.
  B(BLOCCO_CONFIGURAZIONE, 38, 5);
  B(B11, Emulazione::Soglia(5, 2), 20 + 5 + 20);
  pagina->AggiornaSelezioni();
  Libera();
  g->setCurrentCell(0, 0);
  g->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
  Premi(g, Qt::Key_Plus);
  ASSERT_EQ(K().ListaScritturaLambda.size(), 48u);
  for (int c = 0; c < 12; ++c)
    for (int r = 0; r < 4; ++r) {
      const int32_t prima = 20 + c + 10 * r;
      const int32_t atteso = (r <= 1 && c <= 2) ? prima + 1 : prima;
      EXPECT_EQ(K().ListaScritturaLambda[size_t(4 * c + r)].Valore, atteso) << r << "," << c;
    }
  EXPECT_EQ(K().ListaScritturaLambda[9], (RecScrittura{20 + 2 + 10 + 1, 25, 0}));

  // A cancelled dialog changes nothing; Enter while a code waits opens no dialog.
  pagina->AggiornaSelezioni();
  Libera();
  g->setCurrentCell(2, 5);
  QuandoDialogo([](FrmEnterValue& d) { d.Annulla(); });
  Premi(g, Qt::Key_Return);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(K().ListaScritturaLambda, ListaVuota());
  K().SlotComandoPendente = CP_SCRIVI_BLOCCO2;
  bool aperto = false;
  QuandoDialogo([&](FrmEnterValue& d) {
    aperto = true;
    d.Annulla();
  });
  Premi(g, Qt::Key_Return);
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
  EXPECT_FALSE(aperto);
  Libera();
  // Typed digits do nothing.
  Premi(g, Qt::Key_7);
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

// A grid edit on a page whose block 11 was read again with other values since the fill
// (a reconnect) writes nothing: the page shows the new block instead.
TEST_F(Lambda, UnaGrigliaNonScriveDaUnRiempimentoVecchio) {
  Apri();
  Libera();
  B(B11, Emulazione::Soglia(0, 0), 99);
  pagina->GrdEmul->setFocus();
  pagina->GrdEmul->setCurrentCell(0, 1);
  Premi(pagina->GrdEmul, Qt::Key_Plus);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(K().ListaScritturaLambda, ListaVuota());
  EXPECT_EQ(Cella(pagina->GrdEmul, 0, 0), "1,94");  // 99 x 19.6 = 1940.4 mV
}

TEST_F(Lambda, LivelliDigitati) {
  B(BLOCCO_CONFIGURAZIONE, 38, 1);
  Apri();
  struct Caso {
    int32_t Sonda;
    int Box;
    const char* Testo;
    int32_t Parola;
    const char* Mostrato;
  };
  const Caso casi[] = {
      {1, 0, "0.45", 23, "0,45"},           // the worked example
      {1, 0, "2", 51, "1"},
      {4, 0, "2", 82, "1,6"},
      {2, 0, "7", 255, "4,99"},
      {5, 2, "300", 255, "4,99"},           // one byte: 4998 mV at most
      {2, 0, "-1", 0, "0"},
      {2, 0, "99999999999", 255, "4,99"},
      {2, 0, "0,456", 23, "0,45"},
      {2, 0, "0,10", 5, "0,09"},
      {2, 1, "0,05", 3, "0,05"},
      {2, 0, "0,78", 40, "0,78"},           // unchanged: still written
  };
  for (const Caso& c : casi) {
    B(BLOCCO_CONFIGURAZIONE, 38, c.Sonda);
    B(B11, 66, 0);
    B(B11, 68, 0);
    pagina->AggiornaSelezioni();
    Libera();
    Digita(c.Box, c.Testo);
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_EMULAZIONE_LAMBDA) << c.Testo;
    EXPECT_EQ(K().ListaScritturaLambda, Voce(c.Parola, 65 + c.Box)) << c.Testo;
    EXPECT_EQ(pagina->Livelli[size_t(c.Box)]->text().toStdString(), c.Mostrato) << c.Testo;
    // The committed value is what the box keeps when it loses the focus.
    pagina->LblTipoSonda->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pagina->Livelli[size_t(c.Box)]->text().toStdString(), c.Mostrato) << c.Testo;
  }
  // The pair rule: a high level under its low one takes the low one, and stays yellow.
  B(BLOCCO_CONFIGURAZIONE, 38, 2);
  B(B11, 66, 15);  // 0,29
  pagina->AggiornaSelezioni();
  Libera();
  Digita(0, "0,2");
  EXPECT_EQ(K().ListaScritturaLambda, Voce(15, 65));
  EXPECT_EQ(pagina->TxtEmulLevAltoAnte->text(), "0,29");
  EXPECT_EQ(pagina->TxtEmulLevAltoAnte->palette().color(QPalette::Base), QColor(255, 255, 0));

  // Refused texts: entry 2, the saved value back, nothing posted.
  for (const char* t : {"", "abc"}) {
    pagina->AggiornaSelezioni();
    Libera();
    banco->messaggi.Mostrati();
    Digita(0, t);
    ASSERT_FALSE(Mostrati().empty()) << t;
    EXPECT_EQ(Mostrati().back(), banco->c->Lingue.Voce(2));
    EXPECT_EQ(pagina->TxtEmulLevAltoAnte->text(), "0,78") << t;
    EXPECT_EQ(K().SlotComandoPendente, 0);
  }
  // With the caret at the start of an empty box it stays at the start.
  pagina->TxtEmulLevAltoAnte->setText("");
  Tasto(pagina->TxtEmulLevAltoAnte, QEvent::KeyRelease, Qt::Key_Return);
  EXPECT_EQ(pagina->TxtEmulLevAltoAnte->cursorPosition(), 0);
  // A separator fix on every key release.
  pagina->TxtEmulLevBassoPost->setText("1.2");
  Tasto(pagina->TxtEmulLevBassoPost, QEvent::KeyRelease, Qt::Key_2);
  EXPECT_EQ(pagina->TxtEmulLevBassoPost->text(), "1,2");
  // A typed value dropped by the focus loss.
  pagina->AggiornaSelezioni();
  Libera();
  pagina->TxtEmulLevAltoPost->setFocus();
  QApplication::processEvents();
  pagina->TxtEmulLevAltoPost->setText("1,5");
  pagina->LblTipoSonda->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(pagina->TxtEmulLevAltoPost->text(), "0,88");
  EXPECT_EQ(K().SlotComandoPendente, 0);
  // A commit refused because another code waits: the other list stays, the box stays
  // yellow, and the focus loss puts back what the block holds.
  const ListaScrittura altra = Voce(7, 64);
  K().ListaScritturaLambda = altra;
  K().SlotComandoPendente = CP_SCRIVI_EMULAZIONE_LAMBDA;
  Digita(2, "1,5");
  EXPECT_EQ(K().ListaScritturaLambda, altra);
  EXPECT_EQ(pagina->TxtEmulLevAltoPost->palette().color(QPalette::Base), QColor(255, 255, 0));
  pagina->LblTipoSonda->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(pagina->TxtEmulLevAltoPost->text(), "0,88");
}

TEST_F(Lambda, ListeDelFileTabelleEErrore003) {
  Apri();
  pagina->RiempiCmbSwtch({"[Filtro lambda]", "a|b", "[Ritardo attivazione Emulaz s]", "0|1|2|5"});
  ASSERT_EQ(pagina->CmbFiltro->count(), 3);
  EXPECT_EQ(pagina->CmbFiltro->itemText(0).toStdString(), banco->c->Lingue.Voce(19));
  EXPECT_EQ(pagina->CmbFiltro->itemText(2), "b");
  EXPECT_EQ(pagina->CmbSondaSel->count(), static_cast<int>(banco->c->Tabelle.TabellaLambda.size()));
  EXPECT_EQ(pagina->CmbSondaSel->itemText(0).toStdString(), banco->c->Lingue.Voce(19));
  // Delay 1500 ms: the first item of at least that many seconds.
  pagina->AggiornaSelezioni();
  EXPECT_EQ(pagina->CmbRitardo->currentIndex(), 2);
  banco->messaggi.Mostrati();
  pagina->RiempiCmbSwtch({"[Ritardo attivazione Emulaz s]"});
  ASSERT_FALSE(Mostrati().empty());
  EXPECT_NE(Mostrati().back().find("FRM_GSKLambdaError 003"), std::string::npos) << Mostrati().back();
  EXPECT_EQ(pagina->CmbRitardo->count(), 4);
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

TEST_F(Lambda, AggiornamentoUsciteECursore) {
  Apri();
  RecBloccoEcu& f = banco->c->TempoRealeFiltrato;
  if (f.Valori.size() < 40) f.Valori.resize(40);
  f.Valori[38] = 5;
  f.Valori[39] = 4999;
  pagina->AggiornaRealTime();
  EXPECT_EQ(pagina->TxtLambdaOut1->text(), "0,005");
  EXPECT_EQ(pagina->TxtLambdaOut2->text(), "4,999");
  B(BLOCCO_STATO, 2, 0);
  f.Valori[38] = 450;
  pagina->AggiornaRealTime();
  EXPECT_EQ(pagina->TxtLambdaOut1->text(), "0,005");

  const LogicaPaginaLambda::Geometria& g = LogicaPaginaLambda::DimensionaGriglie(
      Twips::GeometriaTwips(*pagina->LblTabSoglie).width(), Twips::GeometriaTwips(*pagina->LblTabSoglie).height(),
      0, 0);
  struct Caso {
    int32_t Rpm, Map;
    int Riga, Colonna;
  };
  const Caso casi[] = {{500, 100, 0, 0}, {9000, 900, 3, 11}, {2700, 400, 1, 3}, {1000, 399, 0, 0}};
  for (const Caso& c : casi) {
    B(BLOCCO_TEMPO_REALE, TempoReale::PERIOD_GM, c.Rpm);
    B(BLOCCO_TEMPO_REALE, TempoReale::PRESS_MAP, c.Map);
    pagina->AggiornaRealTime();
    const QPoint atteso(pagina->GrdEmul->x() + Twips::InPixel(g.ColonnaDati * c.Colonna + 15),
                        pagina->GrdEmul->y() + Twips::InPixel(g.Riga * c.Riga + 15));
    EXPECT_LE((pagina->PctGrdLambda->pos() - atteso).manhattanLength(), 2) << c.Rpm << "/" << c.Map;
  }

  // One refresh stays well under 5 ms.
  QElapsedTimer t;
  t.start();
  constexpr int N = 500;
  for (int k = 0; k < N; ++k) pagina->AggiornaRealTime();
  const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6 / N;
  std::printf("[ benchmark ] lambda page refresh: %.4f ms\n", ms);
  EXPECT_LT(ms, 5.0);
}

TEST_F(Lambda, GeometriaDelleGriglieEdEsc) {
  Apri();
  Twips::Posiziona(*pagina->LblTabSoglie, 0, 0, 9000, 1800);
  pagina->DimensionaGriglie();
  // 11 % of 9000 = 990; 88 % shared by 12 = 660; rows 300.
  EXPECT_EQ(Twips::DaPixel(pagina->GrdBar->columnWidth(0)), 990);
  EXPECT_EQ(Twips::DaPixel(pagina->GrdEmul->columnWidth(11)), 660);
  EXPECT_EQ(Twips::DaPixel(pagina->GrdEmul->rowHeight(3)), 300);
  EXPECT_EQ(Twips::GeometriaTwips(*pagina->GrdEmul).x(), 30 + 990 + 30);
  EXPECT_EQ(Twips::GeometriaTwips(*pagina->GrdRpm).width(), 660 * 12 + 30);

  // A bigger window: the page and its grids grow with it.
  const int prima = pagina->GrdEmul->columnWidth(0);
  banco->finestra->resize(1600, 1000);
  QApplication::processEvents();
  EXPECT_GT(pagina->GrdEmul->columnWidth(0), prima);
  EXPECT_EQ(pagina->TxtEmulLevAltoAnte->height(), pagina->LblEmulLevAlto->height());

  // Esc on a grid or a level box: the home menu.
  for (QWidget* w : std::initializer_list<QWidget*>{pagina->GrdEmul, pagina->TxtEmulLevBassoAnte}) {
    banco->finestra->SelezioneScheda(SCHEDA_LAMBDA);
    w->setFocus();
    Tasto(w, QEvent::KeyPress, Qt::Key_Escape);
    Tasto(w, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_MENU) << w->objectName().toStdString();
  }
}

// A language change from the language bar: the captions and the lists in the new
// language, and the open page selected again, its positions from the blocks.
TEST_F(Lambda, IlCambioDiLinguaRifaDidascalieEListe) {
  Apri();
  const ClsLingue& d = banco->c->Lingue.Dizionario;
  ASSERT_GE(d.UboundLingue(), 1);
  const int16_t altra = d.IdLingua() == 0 ? 1 : 0;
  const int16_t m = ModLingue::TrovaMarcatore(d, "[Frm_ConfLambda]");
  ASSERT_GE(m, 0);
  Libera();
  banco->finestra->BarraLingue()->BUT_Lang_Click(altra);
  ASSERT_EQ(d.IdLingua(), altra);
  auto schermo = [&](const std::string& t) { return ModLingue::TestoSchermo(banco->c->Lingue.Font, t); };
  EXPECT_EQ(pagina->LblTipoSonda->text(), schermo(d.VoceDizionario(altra, int16_t(m + 1))));
  EXPECT_EQ(pagina->LblLambdaOut2->text(), schermo(d.VoceDizionario(altra, int16_t(m + 16))));
  EXPECT_EQ(pagina->GrdTitolo->item(0, 0)->text(), schermo(d.VoceDizionario(altra, int16_t(m + 12))));
  EXPECT_EQ(pagina->CmbAbilEmula->itemText(1), schermo(d.VoceDizionario(altra, 18)));
  EXPECT_EQ(pagina->CmbSonda1->itemText(2), schermo(d.VoceDizionario(altra, 53)));
  EXPECT_EQ(pagina->CmbSondaSel->itemText(0), schermo(d.VoceDizionario(altra, 19)));
  // The page is reselected: the positions are back, and nothing was written.
  EXPECT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_LAMBDA);
  EXPECT_EQ(pagina->CmbSondaSel->currentIndex(), 2);
  EXPECT_EQ(pagina->CmbFiltro->currentIndex(), 1);
  EXPECT_EQ(pagina->CmbAbilEmula->currentIndex(), 1);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(K().ListaScritturaLambda, ListaVuota());
}

// The cell being edited is yellow; leaving it restores the rest colours (the whole
// threshold grid, or the one axis cell).
TEST_F(Lambda, EvidenziaERipristinaLeCelle) {
  Apri();
  auto sfondo = [](GrigliaFlex* g, int r, int c) { return g->ColoreSfondo(r, c); };
  pagina->GrdEmul->setFocus();
  pagina->GrdEmul->setCurrentCell(1, 1);
  pagina->GrdEmul->setCurrentCell(2, 3);
  EXPECT_EQ(sfondo(pagina->GrdEmul, 2, 3), FRM_GSKLambda::COLORE_EVIDENZA);
  EXPECT_EQ(sfondo(pagina->GrdEmul, 1, 1), FRM_GSKLambda::COLORE_CAMPO);
  pagina->GrdRpm->setFocus();
  QApplication::processEvents();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 12; ++c) EXPECT_EQ(sfondo(pagina->GrdEmul, r, c), FRM_GSKLambda::COLORE_CAMPO) << r << c;
  pagina->GrdRpm->setCurrentCell(0, 4);
  pagina->GrdRpm->setCurrentCell(0, 5);
  EXPECT_EQ(sfondo(pagina->GrdRpm, 0, 4), FRM_GSKLambda::COLORE_ASSE);
  EXPECT_EQ(sfondo(pagina->GrdRpm, 0, 5), FRM_GSKLambda::COLORE_EVIDENZA);
  // A fill paints nothing.
  pagina->AggiornaSelezioni();
  EXPECT_EQ(sfondo(pagina->GrdRpm, 0, 5), FRM_GSKLambda::COLORE_EVIDENZA);
  EXPECT_EQ(sfondo(pagina->GrdTitolo, 0, 0), FRM_GSKLambda::COLORE_ASSE);
}

// Before any output the two read-outs show zero volts in the session's number form:
// with a full stop as the decimal separator, 0.000.
TEST(LambdaSeparatore, UsciteInizialiConIlSeparatoreDellaSessione) {
  ModGlobFunct::ImpostaSeparatoreDecimale(".");
  FabbricaPagine fabbrica;
  BancoFinestra::Opzioni o;
  o.Fabbrica = &fabbrica;
  o.TabelleInstallate = true;
  BancoFinestra banco(o);
  auto* pagina = dynamic_cast<FRM_GSKLambda*>(banco.Form(IdForm::FRM_GSKLambda));
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(pagina->TxtLambdaOut1->text(), "0.000");
  EXPECT_EQ(pagina->TxtLambdaOut2->text(), "0.000");
  ModGlobFunct::ImpostaSeparatoreDecimale(",");
}
