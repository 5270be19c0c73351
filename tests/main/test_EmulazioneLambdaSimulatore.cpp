// The lambda emulation writes (codes 40 and 41) as the program carries them out: the
// main window with the program's page factory and services, connected through the
// real bridge to the simulated ECU. What changes in the ECU's own memory is exactly
// what the write list asked for, and a key on the threshold grid steps as long as it
// is held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <map>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Emulazione.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/PompaMessaggi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "main/FabbricaPagine.h"
#include "main/pages/compensation/FRM_GSKLambda.h"
#include "main/pages/compensation/LogicaLambda.h"
#include "main/pages/compensation/LogicaSoglie.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "tests/support/AvvisoSenzaImmagine.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/IngressoSistema.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

using MemoriaBlocco = std::map<int, int64_t>;

class EmulazioneLambdaSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    Pompa::Imposta(&pompa);
    AvviaBanco([&](SimEcu::ModelloEcu& m) {
      m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 38, 2);
      m.ImpostaElemento(BLOCCO_STATO, 2, m.Elemento(BLOCCO_STATO, 2).value_or(0) | 0x10);
      m.ImpostaElemento(BLOCCO_OBD_DATA, 1, 11);
      // An emulation map as a calibrated ECU holds it: ascending axes, thresholds
      // around 0.5 V, levels and kinds.
      for (int c = 0; c < 12; ++c) m.ImpostaElemento(BLOCCO_EMULA_LAMBDA, c, 1000 + 400 * c);
      for (int r = 0; r < 4; ++r) m.ImpostaElemento(BLOCCO_EMULA_LAMBDA, 12 + r, 300 + 150 * r);
      for (int k = 16; k < 64; ++k) m.ImpostaElemento(BLOCCO_EMULA_LAMBDA, k, 20 + k % 9);
      for (int k = 65; k <= 68; ++k) m.ImpostaElemento(BLOCCO_EMULA_LAMBDA, k, k % 2 ? 40 + k - 65 : 10 + k - 65);
      m.ImpostaElemento(BLOCCO_EMULA_LAMBDA, 64, 2000);
      m.ImpostaElemento(BLOCCO_EMULA_LAMBDA, 70, 0x21);
    });
    ContestoPrincipale& c = *p->b.c;
    ModBlck::LeggiTipo_Inj_SensLevel_Lambda(c.Tabelle.RigheFileTabelle, c.Tabelle, "", "ConfigScBrm.ini");
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti(1280, 860));
  }
  void TearDown() override {
    BancoPaginaPonte::TearDown();
    Pompa::Imposta(nullptr);
  }

  MDIFrm& Finestra() { return *p->b.finestra; }
  MemoriaBlocco Memoria(int blocco, int elementi) {
    MemoriaBlocco m;
    p->sim->Accedi([&](SimEcu::ModelloEcu& e) {
      for (int k = 0; k < elementi; ++k) m[k] = e.Elemento(blocco, k).value_or(-99999);
    });
    return m;
  }
  static MemoriaBlocco Differenze(const MemoriaBlocco& prima, const MemoriaBlocco& dopo) {
    MemoriaBlocco d;
    for (const auto& [k, v] : dopo)
      if (prima.at(k) != v) d[k] = v;
    return d;
  }
  bool Eseguito() { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000); }
  std::string Messaggi() {
    std::string t;
    for (const auto& m : p->b.messaggi.Mostrati()) t += m.Testo + "\n";
    return t;
  }

  // The page, opened from the program's own page change.
  FRM_GSKLambda* Apri() {
    auto* pagina = dynamic_cast<FRM_GSKLambda*>(Finestra().Form(IdForm::FRM_GSKLambda));
    // The bench reads the probe types after the window's load; start-up reads them before.
    if (pagina) pagina->RiempiCmbSwtch();
    Finestra().SelezioneScheda(SCHEDA_LAMBDA);
    return pagina;
  }
  static void Tasto(QWidget* w, QEvent::Type tipo, int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(tipo, tasto, m);
    QApplication::sendEvent(w, &e);
  }
  // One press of a key on a grid: its release waits in the queue for the first wait.
  static void Premi(QWidget* w, int tasto) {
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, tasto, Qt::NoModifier));
    Tasto(w, QEvent::KeyPress, tasto);
  }
  static void Digita(QLineEdit* b, const char* testo) {
    b->setFocus();
    QApplication::processEvents();
    b->setText(QString::fromLatin1(testo));
    Tasto(b, QEvent::KeyPress, Qt::Key_Return);
    Tasto(b, QEvent::KeyRelease, Qt::Key_Return);
  }
  // What the page shows for block 11 is what the ECU holds now.
  void PaginaComeLEcu(FRM_GSKLambda& pagina, const std::string& caso) {
    const MemoriaBlocco ecu = Memoria(BLOCCO_EMULA_LAMBDA, 71);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(pagina.Livelli[size_t(i)]->text().toStdString(), LogicaLambda::TestoVolt(int32_t(ecu.at(65 + i)), ","))
          << caso << " level " << i;
    for (int c = 0; c < 12; ++c)
      EXPECT_EQ(pagina.GrdRpm->Testo(0, c), std::to_string(ecu.at(c))) << caso << " rpm " << c;
    for (int c = 0; c < 12; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_EQ(pagina.GrdEmul->Testo(r, c), LogicaLambda::TestoVolt(int32_t(ecu.at(16 + 4 * c + r)), ","))
            << caso << " threshold " << r << "," << c;
  }

  PompaMessaggiQt pompa;
};

}  // namespace

TEST_F(EmulazioneLambdaSimulatore, Codice40ScriveSoloIlLivelloChiesto) {
  const MemoriaBlocco prima = Memoria(BLOCCO_EMULA_LAMBDA, 71);
  K().ListaScritturaLambda = {RecScrittura{23, ElementiBlocchi::Emulazione::LIVELLO_ALTO_ANTE, 0}};
  ASSERT_TRUE(ModMain::RichiediComando(K(), CP_SCRIVI_EMULAZIONE_LAMBDA, true));
  ASSERT_TRUE(Eseguito());
  EXPECT_EQ(Differenze(prima, Memoria(BLOCCO_EMULA_LAMBDA, 71)),
            (MemoriaBlocco{{ElementiBlocchi::Emulazione::LIVELLO_ALTO_ANTE, 23}}))
      << Messaggi();
  EXPECT_EQ(p->b.c->Modello.Valore(BLOCCO_EMULA_LAMBDA, ElementiBlocchi::Emulazione::LIVELLO_ALTO_ANTE), 23);
  EXPECT_EQ(K().ListaScritturaLambda, ListaVuota());
}

TEST_F(EmulazioneLambdaSimulatore, Codice41SenzaSondaSpegneLEmulazione) {
  const LogicaLambda::ListeSonda liste = LogicaLambda::ListeSondaSel(0, p->b.c->Tabelle);
  K().ListaScritturaBlocco3 = liste.Blocco3;
  K().ListaScritturaLambda = liste.Lambda;
  ASSERT_TRUE(ModMain::RichiediComando(K(), CP_SCRIVI_SONDA_LAMBDA, true));
  ASSERT_TRUE(Eseguito());
  ASSERT_TRUE(GiraFinche([&] { return (Memoria(BLOCCO_STATO, 3)[2] & 0x10) == 0; }, 10000)) << Messaggi();
  EXPECT_EQ(Memoria(BLOCCO_CONFIGURAZIONE, 39)[38], 0);
  // Record 00's levels (all 0) and every threshold at 127.
  const MemoriaBlocco emula = Memoria(BLOCCO_EMULA_LAMBDA, 71);
  for (int k = 65; k <= 68; ++k) EXPECT_EQ(emula.at(k), 0) << k;
  for (int k = 16; k < 64; ++k) EXPECT_EQ(emula.at(k), 127) << k;
  EXPECT_EQ(p->b.c->Modello.Valore(BLOCCO_STATO, 2) & 0x10, 0);
}

// A probe with a record: block 3 element 38 first, then block 11 takes the record's
// levels and the thresholds between the front pair; the emulation stays on.
TEST_F(EmulazioneLambdaSimulatore, Codice41ScriveSondaELivelliDelRecord) {
  const MemoriaBlocco prima = Memoria(BLOCCO_EMULA_LAMBDA, 71);
  const LogicaLambda::ListeSonda liste = LogicaLambda::ListeSondaSel(4, p->b.c->Tabelle);
  K().ListaScritturaBlocco3 = liste.Blocco3;
  K().ListaScritturaLambda = liste.Lambda;
  ASSERT_TRUE(ModMain::RichiediComando(K(), CP_SCRIVI_SONDA_LAMBDA, true));
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0 && Memoria(BLOCCO_CONFIGURAZIONE, 39)[38] == 4; },
                         10000))
      << Messaggi();
  ASSERT_TRUE(GiraFinche([&] { return Memoria(BLOCCO_EMULA_LAMBDA, 71) != prima; }, 10000)) << Messaggi();
  // Record 4: 1500/900 mV front and rear; the thresholds halfway between the front pair.
  MemoriaBlocco atteso{{65, 76}, {66, 45}, {67, 76}, {68, 45}};
  for (int k = 16; k < 64; ++k) atteso[k] = 60;
  MemoriaBlocco cambiati = Differenze(prima, Memoria(BLOCCO_EMULA_LAMBDA, 71));
  for (const auto& [k, v] : atteso)
    if (prima.at(k) == v) cambiati[k] = v;  // already so in the ECU
  EXPECT_EQ(cambiati, atteso);
  EXPECT_NE(Memoria(BLOCCO_STATO, 3)[2] & 0x10, 0);
}

// Every write the page posts, carried out through the bridge: the ECU's block 11
// changes exactly where the installer asked, and the page shows it back.
TEST_F(EmulazioneLambdaSimulatore, LaPaginaScriveNellEcuSoloCioCheSiChiede) {
  FRM_GSKLambda* pagina = Apri();
  ASSERT_NE(pagina, nullptr);
  ASSERT_EQ(pagina->CmbSondaSel->currentIndex(), 2);
  struct Caso {
    const char* Nome;
    std::function<MemoriaBlocco(const MemoriaBlocco&)> Fai;  // the edit; what should change
  };
  const Caso casi[] = {
      {"filter", [&](const MemoriaBlocco& m) {
         pagina->CmbFiltro->setCurrentIndex(pagina->CmbFiltro->currentIndex() == 3 ? 2 : 3);
         return MemoriaBlocco{{70, (m.at(70) & 0x0F) | (pagina->CmbFiltro->currentIndex() * 16)}};
       }},
      {"probe 1 kind", [&](const MemoriaBlocco& m) {
         const int k = int((m.at(69) + 1) % 3);
         pagina->CmbSonda1->setCurrentIndex(k);
         return MemoriaBlocco{{69, k}};
       }},
      {"high front level", [&](const MemoriaBlocco& m) {
         const bool gia = m.at(65) == 23;
         Digita(pagina->TxtEmulLevAltoAnte, gia ? "0,5" : "0,45");
         return MemoriaBlocco{{65, gia ? 26 : 23}};
       }},
      {"threshold", [&](const MemoriaBlocco& m) {
         pagina->GrdEmul->setFocus();
         pagina->GrdEmul->setCurrentCell(1, 2);
         const std::optional<double> v = Numeri::LeggiNumero(pagina->GrdEmul->Testo(1, 2), ",");
         const int32_t atteso =
             LogicaSoglie::ConteggioCella(LogicaSoglie::PassoSoglia(v.value_or(0), false, true, false, 2), false);
         Premi(pagina->GrdEmul, Qt::Key_Plus);
         EXPECT_NE(atteso, m.at(25));
         return MemoriaBlocco{{25, atteso}};
       }},
      {"rpm breakpoint", [&](const MemoriaBlocco& m) {
         pagina->GrdRpm->setFocus();
         pagina->GrdRpm->setCurrentCell(0, 0);
         const int64_t atteso = std::max<int64_t>(0, std::min(m.at(0) - 100, m.at(1)));
         Premi(pagina->GrdRpm, Qt::Key_Minus);
         return MemoriaBlocco{{0, atteso}};
       }},
  };
  for (const Caso& c : casi) {
    const MemoriaBlocco prima = Memoria(BLOCCO_EMULA_LAMBDA, 71);
    const MemoriaBlocco atteso = c.Fai(prima);
    ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_EMULAZIONE_LAMBDA) << c.Nome;
    ASSERT_TRUE(Eseguito()) << c.Nome;
    EXPECT_EQ(Differenze(prima, Memoria(BLOCCO_EMULA_LAMBDA, 71)), atteso) << c.Nome << "\n" << Messaggi();
    PaginaComeLEcu(*pagina, c.Nome);
  }

  // The switch: block 2's bit 0x10 alone.
  const int64_t stato = Memoria(BLOCCO_STATO, 3).at(2);
  pagina->CmbAbilEmula->setCurrentIndex(0);
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);
  ASSERT_TRUE(Eseguito());
  EXPECT_EQ(Memoria(BLOCCO_STATO, 3).at(2), stato & ~0x10);
  EXPECT_EQ(pagina->CmbAbilEmula->currentIndex(), 0);
  EXPECT_FALSE(pagina->GrdEmul->isEnabled());
}

// No probe, chosen on the page: block 3 takes 0, the thresholds 127, and the emulation
// goes off; the page then shows it so.
TEST_F(EmulazioneLambdaSimulatore, LaPaginaTogliLaSondaESpegneLEmulazione) {
  FRM_GSKLambda* pagina = Apri();
  ASSERT_NE(pagina, nullptr);
  pagina->CmbSondaSel->setCurrentIndex(0);
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_SONDA_LAMBDA);
  ASSERT_TRUE(Eseguito());
  ASSERT_TRUE(GiraFinche([&] { return (Memoria(BLOCCO_STATO, 3)[2] & 0x10) == 0; }, 10000)) << Messaggi();
  EXPECT_EQ(Memoria(BLOCCO_CONFIGURAZIONE, 39)[38], 0);
  const MemoriaBlocco emula = Memoria(BLOCCO_EMULA_LAMBDA, 71);
  for (int k = 16; k < 64; ++k) EXPECT_EQ(emula.at(k), 127) << k;
  ASSERT_TRUE(GiraFinche([&] { return pagina->CmbAbilEmula->currentIndex() == 0; }, 5000));
  EXPECT_EQ(pagina->CmbSondaSel->currentIndex(), 0);
  EXPECT_EQ(pagina->GrdEmul->Testo(3, 11), "2,48");
  EXPECT_FALSE(pagina->GrdEmul->isEnabled());
  EXPECT_FALSE(pagina->CmbSonda1->isEnabled());
}

// A failure at the ECU's exchanges of a level write: the failure is reported, the
// bridge is back in its mode, and the page shows what the ECU holds.
TEST_F(EmulazioneLambdaSimulatore, UnaScritturaFallitaLasciaLaPaginaComeLEcu) {
  FRM_GSKLambda* pagina = Apri();
  ASSERT_NE(pagina, nullptr);
  struct Caso {
    const char* Nome;
    std::vector<SimEcu::RegolaGuasto> Regole;
    bool Scritto;  // the ECU took the new level
  };
  const SimEcu::Guasto passa;
  const SimEcu::Guasto rifiuta = SimEcu::Guasto::ConEsito(254);
  const Caso casi[] = {
      {"fresh read", {{0x41, -1, rifiuta}}, false},
      {"write", {{0x42, -1, rifiuta}}, false},
      // The bridge tries an exchange three times (two resends).
      {"read-back", {{0x41, 1, passa}, {0x41, 3, rifiuta}}, true},
  };
  int livello = 20;
  for (const Caso& c : casi) {
    const int16_t modo = p->b.c->Pipe.StatoPonte.Modo;
    const MemoriaBlocco prima = Memoria(BLOCCO_EMULA_LAMBDA, 71);
    for (const SimEcu::RegolaGuasto& r : c.Regole) p->sim->AggiungiGuasto(r);
    const size_t messaggi = p->b.messaggi.Mostrati().size();
    ++livello;
    const std::string testo = LogicaLambda::TestoVolt(livello, ",");
    Digita(pagina->TxtEmulLevAltoAnte, testo.c_str());
    ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_EMULAZIONE_LAMBDA) << c.Nome;
    ASSERT_TRUE(Eseguito()) << c.Nome;
    p->sim->RimuoviGuasti();
    // Three refused tries cost the bridge its port: the program connects again, and
    // the connection's reads refresh the open page.
    auto connessa = [&] { return p->b.c->Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; };
    GiraFinche([&] { return !connessa(); }, 3000);
    ASSERT_TRUE(GiraFinche([&] { return connessa() && K().SlotComandoPendente == 0; }, 20000)) << c.Nome;
    EXPECT_GT(p->b.messaggi.Mostrati().size(), messaggi) << c.Nome;  // the executor's failure box
    EXPECT_EQ(p->b.c->Pipe.StatoPonte.Modo, modo) << c.Nome;
    const MemoriaBlocco cambiato = c.Scritto ? MemoriaBlocco{{65, livello}} : MemoriaBlocco{};
    EXPECT_EQ(Differenze(prima, Memoria(BLOCCO_EMULA_LAMBDA, 71)), cambiato) << c.Nome;
    PaginaComeLEcu(*pagina, c.Nome);
  }
}

// While an automatic OBD adaptivity runs, the emulation switch is refused: one box,
// nothing written, and the switch shows again what the ECU holds, in both directions.
TEST_F(EmulazioneLambdaSimulatore, LInterruttoreRifiutatoMostraCioCheLEcuTiene) {
  for (bool acceso : {false, true}) {
    SCOPED_TRACE(acceso ? "emulation on in the ECU" : "emulation off in the ECU");
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      const int64_t e2 = m.Elemento(BLOCCO_STATO, 2).value_or(0) | 0x04;
      m.ImpostaElemento(BLOCCO_STATO, 2, acceso ? e2 | 0x10 : e2 & ~0x10);
    });
    // The idle poll reads block 2 again.
    ASSERT_TRUE(GiraFinche([&] { return (C().Modello.Valore(BLOCCO_STATO, 2) & 0x14) == (acceso ? 0x14 : 0x04); }, 10000));
    FRM_GSKLambda* pagina = Apri();
    ASSERT_NE(pagina, nullptr);
    ASSERT_EQ(pagina->CmbAbilEmula->currentIndex(), acceso ? 1 : 0);
    const MemoriaBlocco prima = Memoria(BLOCCO_STATO, 3);
    const int scritture = Esecuzioni(CMD_WRT_MEM2);
    const size_t messaggi = p->b.messaggi.Mostrati().size();
    pagina->CmbAbilEmula->setCurrentIndex(acceso ? 0 : 1);
    ASSERT_EQ(p->b.messaggi.Mostrati().size(), messaggi + 1);
    EXPECT_EQ(p->b.messaggi.Mostrati().back().Testo, C().Lingue.Voce(36));
    EXPECT_EQ(pagina->CmbAbilEmula->currentIndex(), acceso ? 1 : 0);
    EXPECT_EQ(K().SlotComandoPendente, 0);
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Esecuzioni(CMD_WRT_MEM2), scritture);
    EXPECT_EQ(Memoria(BLOCCO_STATO, 3), prima);
    EXPECT_EQ(p->b.messaggi.Mostrati().size(), messaggi + 1);
    Finestra().SelezioneScheda(SCHEDA_MENU);
  }
}

// A key on the threshold grid and on the rpm axis as the keyboard brings it, through
// the program's held input: a tap steps once, a press shorter than one step's wait
// steps once also when its release comes while an exchange holds the input back past
// the next step's time (as a tick does; here the test's own hold), and a held key
// steps once a wait; the ECU's element read back.
TEST_F(EmulazioneLambdaSimulatore, UnTastoBattutoOPremutoMenoDiUnPassoFaUnSoloPasso) {
  FRM_GSKLambda* pagina = Apri();
  ASSERT_NE(pagina, nullptr);
  ASSERT_EQ(pagina->CmbSondaSel->currentIndex(), 2);
  struct Caso {
    bool soglia;  // else the rpm axis
    int tasto;
    int rilascioMs;    // after the press (0: with it)
    int trattenutaMs;  // the input held back from the first step on, for so long (0: no hold)
    int passi;
  };
  const Caso casi[] = {
      {true, Qt::Key_Plus, 0, 0, 1},      {true, Qt::Key_Plus, 30, 0, 1},    {true, Qt::Key_Plus, 30, 250, 1},
      {true, Qt::Key_Minus, 100, 250, 1}, {true, Qt::Key_Plus, 140, 250, 1}, {true, Qt::Key_Plus, 320, 0, 3},
      {false, Qt::Key_Minus, 0, 0, 1},    {false, Qt::Key_Plus, 200, 0, 1},  {false, Qt::Key_Plus, 200, 350, 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.soglia ? "threshold " : "rpm ") + std::to_string(c.rilascioMs) + " ms, held back " +
                 std::to_string(c.trattenutaMs) + " ms");
    GrigliaFlex* g = c.soglia ? pagina->GrdEmul : pagina->GrdRpm;
    const int riga = c.soglia ? 1 : 0, colonna = c.soglia ? 2 : 5;
    const int elemento = c.soglia ? 16 + 4 * colonna + riga : colonna;
    g->setFocus();
    g->setCurrentCell(riga, colonna);
    QApplication::processEvents();
    const MemoriaBlocco prima = Memoria(BLOCCO_EMULA_LAMBDA, 71);
    const bool su = c.tasto == Qt::Key_Plus;
    int64_t atteso = prima.at(elemento);
    if (c.soglia) {
      std::optional<double> v = Numeri::LeggiNumero(g->Testo(riga, colonna), ",");
      ASSERT_TRUE(v);
      for (int k = 0; k < c.passi; ++k) v = LogicaSoglie::PassoSoglia(*v, false, su, false, 2);
      atteso = LogicaSoglie::ConteggioCella(*v, false);
    } else {
      atteso = std::clamp<int64_t>(atteso + (su ? 100 : -100) * c.passi, prima.at(colonna - 1), prima.at(colonna + 1));
    }
    ASSERT_NE(atteso, prima.at(elemento));

    // From the first step on (the press served, the page waiting for its next step),
    // the input held back for trattenutaMs, the release coming meanwhile.
    const std::string testo = g->Testo(riga, colonna);
    bool trattenuta = false;
    QTimer t;
    t.setInterval(2);
    QObject::connect(&t, &QTimer::timeout, [&] {
      if (trattenuta || g->Testo(riga, colonna) == testo) return;
      trattenuta = true;
      t.stop();
      Pompa::TrattieniIngresso tiene;
      QTimer::singleShot(c.rilascioMs, [&] { IngressoSistema::Rilascia(c.tasto); });
      ModLingue::AttendiMicrosecondi(c.trattenutaMs * 1000.0);
    });
    if (c.trattenutaMs > 0) {
      t.start();
      IngressoSistema::Premi(c.tasto);
    } else {
      IngressoSistema::Tasto(c.tasto, c.rilascioMs);
    }
    ASSERT_TRUE(GiraFinche([&] { return Memoria(BLOCCO_EMULA_LAMBDA, 71).at(elemento) != prima.at(elemento); }, 10000))
        << Messaggi();
    ASSERT_TRUE(Eseguito());
    EXPECT_EQ(trattenuta, c.trattenutaMs > 0);
    // Nothing more comes from the same press.
    GiraFinche([] { return false; }, 500);
    EXPECT_EQ(K().SlotComandoPendente, 0);
    EXPECT_EQ(Differenze(prima, Memoria(BLOCCO_EMULA_LAMBDA, 71)), (MemoriaBlocco{{elemento, atteso}}));
    PaginaComeLEcu(*pagina, "after the key");
  }
  for (const auto& m : p->b.messaggi.Mostrati()) EXPECT_TRUE(AvvisoSenzaImmagine(m.Testo)) << m.Testo;
}
