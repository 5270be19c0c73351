// The compensation page as the program opens it: the main window with the program's
// page factory and services, connected through the real bridge to the simulated ECU.
// Every write the page posts is checked in the ECU's own memory: what changed there
// is exactly what the installer asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <filesystem>
#include <map>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/compensation/FrmCompensa.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/map/FrmRetta.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/pages/switching/FrmSelezAlim.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/PresetConfigurazione.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/AvvisoSenzaImmagine.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

using MemoriaBlocco = std::map<int, int64_t>;

class CompensazioniSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    // The program's waits keep window messages flowing, as in the program.
    Pompa::Imposta(&pompa);
    AvviaBanco([&](SimEcu::ModelloEcu& m) {
      for (int b : {BLOCCO_COMP_GAS, BLOCCO_COMP_RIDUTTORE, BLOCCO_COMP_PRESSIONE, BLOCCO_COMP_SMAGRIMENTO,
                    BLOCCO_COMP_MULTIAIR})
        for (int k = 0; k < 32; ++k) preset[b][k] = m.Elemento(b, k).value_or(-99999);
      // A calibrated gas-temperature table, and a pressure point that the grid shows to 0.01 bar only.
      for (int k = 0; k < 15; ++k) {
        m.ImpostaElemento(BLOCCO_COMP_GAS, 2 * k, -20 + 10 * k);
        m.ImpostaElemento(BLOCCO_COMP_GAS, 2 * k + 1, k - 5);
      }
      m.ImpostaElemento(BLOCCO_COMP_GAS, 30, 1);
      m.ImpostaElemento(BLOCCO_COMP_GAS, 31, 1);
      m.ImpostaElemento(BLOCCO_COMP_PRESSIONE, 2, 1234);
      m.ImpostaElemento(BLOCCO_COMP_PRESSIONE, 31, 77);
    });
    MDIFrm& f = Finestra();
    // As start-up has the table file read before the pages load.
    f.Form(IdForm::FrmCompensa)->RiempiCmbSwtch();
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti(1280, 860));
    pagina = dynamic_cast<FrmCompensa*>(f.Form(IdForm::FrmCompensa));
    ASSERT_NE(pagina, nullptr);
  }
  void TearDown() override {
    BancoPaginaPonte::TearDown();
    Pompa::Imposta(nullptr);
  }

  MDIFrm& Finestra() { return *p->b.finestra; }
  MemoriaBlocco Memoria(int blocco, int elementi = 32) {
    MemoriaBlocco m;
    p->sim->Accedi([&](SimEcu::ModelloEcu& e) {
      for (int k = 0; k < elementi; ++k) m[k] = e.Elemento(blocco, k).value_or(-99999);
    });
    return m;
  }
  // The elements that differ between two readings.
  static MemoriaBlocco Differenze(const MemoriaBlocco& prima, const MemoriaBlocco& dopo) {
    MemoriaBlocco d;
    for (const auto& [k, v] : dopo)
      if (prima.at(k) != v) d[k] = v;
    return d;
  }
  // The posted write carried out: the slot free again and the ECU's block changed.
  bool Scritto(int blocco, const MemoriaBlocco& prima) {
    const int n = static_cast<int>(prima.size());
    return GiraFinche([&] { return K().SlotComandoPendente == 0 && Memoria(blocco, n) != prima; }, 10000);
  }
  // The message boxes shown so far, for a failure's report.
  std::string Messaggi() {
    std::string t;
    for (const auto& m : p->b.messaggi.Mostrati()) t += m.Testo + "\n";
    return t;
  }
  // The full map editor's TABLES button, as the installer opens the page.
  void ApriDallaMatrice() {
    Finestra().SelezioneScheda(SCHEDA_MATRICE);
    auto* matrice = dynamic_cast<FrmMatrix*>(Finestra().Form(IdForm::FrmMatrix));
    ASSERT_NE(matrice, nullptr);
    emit matrice->CmdTableComp->Click();
    ASSERT_EQ(p->b.c->Pagine.SchedaCorrente, SCHEDA_COMPENSAZIONI);
    ASSERT_TRUE(pagina->isVisible());
  }
  void Tasto(QWidget* w, QEvent::Type tipo, int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(tipo, tasto, m);
    QApplication::sendEvent(w, &e);
  }

  PompaMessaggiQt pompa;
  std::map<int, MemoriaBlocco> preset;  // the compensation blocks of the shipped preset
  FrmCompensa* pagina = nullptr;
};

}  // namespace

TEST_F(CompensazioniSimulatore, LaCasellaScriveSoloLAbilitazioneChiesta) {
  ApriDallaMatrice();
  EXPECT_EQ(pagina->Visualizza, VISTA_TUTTE);
  EXPECT_EQ(pagina->Parito, SCHEDA_MATRICE);
  // The page shows what the ECU holds.
  EXPECT_EQ(pagina->GrdTemp->Testo(0, 1), "-20");
  EXPECT_EQ(pagina->GrdTemp->Testo(1, 15), "9");
  EXPECT_EQ(pagina->GrdPres->Testo(0, 2), "1,23");
  ASSERT_TRUE(pagina->ChkGrdTemp->isChecked());

  const MemoriaBlocco gas = Memoria(BLOCCO_COMP_GAS);
  const MemoriaBlocco pressione = Memoria(BLOCCO_COMP_PRESSIONE);
  pagina->ChkGrdTemp->click();
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  ASSERT_TRUE(Scritto(BLOCCO_COMP_GAS, gas));
  EXPECT_EQ(Differenze(gas, Memoria(BLOCCO_COMP_GAS)), (MemoriaBlocco{{30, 0}, {31, 0}}));
  EXPECT_EQ(Memoria(BLOCCO_COMP_PRESSIONE), pressione);
  EXPECT_EQ(p->b.c->Modello.Valore(BLOCCO_COMP_GAS, 30), 0);  // re-read after the write

  // The pressure box: 1234 thousandths stay 1234, element 31 as the ECU holds it.
  pagina->ChkGrdPres->click();
  ASSERT_TRUE(Scritto(BLOCCO_COMP_PRESSIONE, pressione));
  EXPECT_EQ(Differenze(pressione, Memoria(BLOCCO_COMP_PRESSIONE)), (MemoriaBlocco{{30, 1}}));
  for (const auto& m : p->b.messaggi.Mostrati())
    EXPECT_TRUE(AvvisoSenzaImmagine(m.Testo)) << m.Testo;
}

TEST_F(CompensazioniSimulatore, UnPassoDiTastoScriveIlBlocco8ELoRilegge) {
  ApriDallaMatrice();
  const MemoriaBlocco gas = Memoria(BLOCCO_COMP_GAS);
  GrigliaFlex* g = pagina->GrdTemp;
  g->setFocus();
  g->setCurrentCell(1, 3);  // correction of point 3: -3
  // Plus held for a moment, then let go: one step at once, one write on release.
  QTimer::singleShot(60, g, [&] { Tasto(g, QEvent::KeyRelease, Qt::Key_Plus); });
  Tasto(g, QEvent::KeyPress, Qt::Key_Plus);
  EXPECT_EQ(g->Testo(1, 3), "-2");
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  EXPECT_EQ(K().CompensazioneDaScrivere, 1);
  EXPECT_EQ(static_cast<uint8_t>(K().TramaScritturaBlocco8[3]), 0x3A);
  ASSERT_TRUE(Scritto(BLOCCO_COMP_GAS, gas));
  EXPECT_EQ(Differenze(gas, Memoria(BLOCCO_COMP_GAS)), (MemoriaBlocco{{5, -2}}));
  EXPECT_EQ(p->b.c->Modello.Valore(BLOCCO_COMP_GAS, 5), -2);
}

// The shipped calibration's lean-out threshold, 0, is none of the list's entries 1 to 32
// nor within the return-speed bar: both windows show it as the ECU holds it, and a write
// of the table keeps it.
TEST_F(CompensazioniSimulatore, UnaSogliaFuoriElencoSiVedeComeLaTieneLaCentralinaENonSiRiscrive) {
  ASSERT_EQ(Memoria(BLOCCO_COMP_SMAGRIMENTO)[31], 0);
  ApriDallaMatrice();
  EXPECT_EQ(pagina->CmbSmagAcc->currentIndex(), -1);
  EXPECT_EQ(pagina->CmbSmagAcc->placeholderText(), "0");
  const MemoriaBlocco prima = Memoria(BLOCCO_COMP_SMAGRIMENTO);
  pagina->ChkGrdSmag->click();
  ASSERT_TRUE(Scritto(BLOCCO_COMP_SMAGRIMENTO, prima)) << Messaggi();
  EXPECT_EQ(Differenze(prima, Memoria(BLOCCO_COMP_SMAGRIMENTO)), (MemoriaBlocco{{30, prima.at(30) == 0 ? 1 : 0}}));

  // The lean-out view, as the carburation page's button opens it.
  Finestra().SelezioneScheda(SCHEDA_CARBURAZIONE);
  auto* carburazione = dynamic_cast<FRM_GSKCarburazione*>(Finestra().Form(IdForm::FRM_GSKCarburazione));
  ASSERT_NE(carburazione, nullptr);
  emit carburazione->CmdAccelera->Click();
  ASSERT_EQ(p->b.c->Pagine.SchedaCorrente, SCHEDA_COMPENSAZIONI);
  ASSERT_EQ(pagina->Visualizza, VISTA_ACCELERAZIONE);
  EXPECT_EQ(pagina->TXT_Permanenza->text(), "");
  EXPECT_EQ(pagina->TXT_Permanenza->placeholderText(), "0");
  // The bar moved: its value, alone.
  const MemoriaBlocco dopo = Memoria(BLOCCO_COMP_SMAGRIMENTO);
  pagina->HSC_Permanenza->setValue(7);
  ASSERT_TRUE(Scritto(BLOCCO_COMP_SMAGRIMENTO, dopo)) << Messaggi();
  EXPECT_EQ(Differenze(dopo, Memoria(BLOCCO_COMP_SMAGRIMENTO)), (MemoriaBlocco{{31, 7}}));
  EXPECT_EQ(pagina->TXT_Permanenza->text(), "7");
}

TEST_F(CompensazioniSimulatore, SoglieESensibilitaScrivonoIBlocchi15E3) {
  ApriDallaMatrice();
  const MemoriaBlocco servizio = Memoria(BLOCCO_SERVIZIO, 96);
  ASSERT_GT(pagina->CmbRpmSoh->count(), 1);
  ASSERT_EQ(pagina->CmbRpmSoh->itemText(1), "1500");
  pagina->CmbRpmSoh->setCurrentIndex(1);
  emit pagina->CmbRpmSoh->activated(1);
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
  ASSERT_TRUE(Scritto(BLOCCO_SERVIZIO, servizio));
  EXPECT_EQ(Differenze(servizio, Memoria(BLOCCO_SERVIZIO, 96)), (MemoriaBlocco{{86, 1488}}));

  // The slider: the value leaves with the first refresh after the release.
  int64_t prima = -1;
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) { prima = m.Elemento(BLOCCO_CONFIGURAZIONE, 48).value_or(-1); });
  const int valore = prima == 15 ? 16 : 15;
  pagina->SldBadBit->setValue(valore);
  QMouseEvent rilascio(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
  QApplication::sendEvent(pagina->SldBadBit, &rilascio);
  int64_t nellEcu = -1;
  ASSERT_TRUE(GiraFinche(
      [&] {
        p->sim->Accedi([&](SimEcu::ModelloEcu& m) { nellEcu = m.Elemento(BLOCCO_CONFIGURAZIONE, 48).value_or(-1); });
        return K().SlotComandoPendente == 0 && nellEcu == valore;
      },
      10000))
      << nellEcu;
  EXPECT_EQ(p->b.c->Modello.Valore(BLOCCO_CONFIGURAZIONE, 48), valore);
}

TEST_F(CompensazioniSimulatore, RipristinaTuttoCaricaLeCinqueSezioniDelPreset) {
  // The shipped preset in the installation's preset folder, listed as start-up lists it.
  ContestoPrincipale& c = *p->b.c;
  const std::string nome = "06 LPG_LVR21-MAPPA.xbm";
  std::filesystem::create_directories(c.CartellaRadice + "/lng");
  std::filesystem::copy_file(std::string(GSK_SOURCE_DIR) + "/data/lng/" + nome, c.CartellaRadice + "/lng/" + nome,
                             std::filesystem::copy_options::overwrite_existing);
  c.Preset = ModMain::ElencaPreset(c.Modello, c.CartellaRadice + "/lng", ".xbm");
  Finestra().Sessione().Configurazione.EstensionePreset = ".xbm";
  ApriDallaMatrice();
  ASSERT_NE(Memoria(BLOCCO_COMP_PRESSIONE), preset[BLOCCO_COMP_PRESSIONE]);
  // The installer picks the shipped LPG preset in the fuel-supply dialog.
  bool scelto = false;
  QTimer t;
  t.setInterval(20);
  QObject::connect(&t, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<FrmSelezAlim*>(w);
      if (!d || !d->isVisible()) continue;
      t.stop();
      for (int i = 0; i < d->CmbAlim->count(); ++i)
        if (d->CmbAlim->item(i)->text().startsWith("06 LPG_LVR21-MAPPA")) d->CmbAlim->setCurrentRow(i);
      scelto = d->CmbAlim->currentRow() >= 0;
      d->Command1_Click();
    }
  });
  t.start();
  pagina->CmdRipristinaTutto->click();
  ASSERT_TRUE(scelto);
  EXPECT_EQ(K().SlotComandoPendente, CP_CARICA_COMPENSAZIONI);
  // The five sections written, then the ECU read again by a fresh connect.
  ASSERT_TRUE(GiraFinche(
      [&] {
        return K().SlotComandoPendente == 0 && c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA &&
               Memoria(BLOCCO_COMP_PRESSIONE) == preset[BLOCCO_COMP_PRESSIONE];
      },
      30000))
      << Messaggi();

  for (int b : {BLOCCO_COMP_GAS, BLOCCO_COMP_RIDUTTORE, BLOCCO_COMP_PRESSIONE, BLOCCO_COMP_SMAGRIMENTO})
    EXPECT_EQ(Memoria(b), preset[b]) << "block " << b;
  ASSERT_TRUE(GiraFinche([&] { return c.Modello.Valore(BLOCCO_COMP_PRESSIONE, 2) == preset[BLOCCO_COMP_PRESSIONE][2]; },
                         10000));
}

TEST_F(CompensazioniSimulatore, UnaScritturaFallitaLoDiceELasciaIlBloccoComeLoTieneLaCentralina) {
  ApriDallaMatrice();
  const MemoriaBlocco gas = Memoria(BLOCCO_COMP_GAS);
  p->sim->GuastoComando(0x3A, SimEcu::Guasto::ConEsito(254));
  const size_t messaggi = p->b.messaggi.Mostrati().size();
  pagina->ChkGrdTemp->click();
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000));
  p->sim->RimuoviGuasti();
  ASSERT_GT(p->b.messaggi.Mostrati().size(), messaggi);  // the executor's write-failure message
  EXPECT_EQ(Memoria(BLOCCO_COMP_GAS), gas);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(p->b.c->Modello.Valore(BLOCCO_COMP_GAS, k), gas.at(k)) << k;
}

// The enable boxes of the other tables: each writes its own table's enable alone (the
// other compensation blocks stay) and a second click gives the ECU its first value
// back. The lean-out buttons and threshold write the lean-out table alone.
TEST_F(CompensazioniSimulatore, OgniCasellaEPulsanteScriveSoloLaSuaTabella) {
  ApriDallaMatrice();
  const int blocchi[] = {BLOCCO_COMP_RIDUTTORE, BLOCCO_COMP_GAS, BLOCCO_COMP_PRESSIONE, BLOCCO_COMP_SMAGRIMENTO,
                         BLOCCO_COMP_MULTIAIR};
  auto tutte = [&] {
    std::map<int, MemoriaBlocco> t;
    for (int b : blocchi) t[b] = Memoria(b);
    return t;
  };
  auto soloIn = [&](const std::map<int, MemoriaBlocco>& prima, int blocco) {
    for (int b : blocchi) {
      if (b != blocco) {
        EXPECT_EQ(Memoria(b), prima.at(b)) << "block " << b;
      }
    }
  };
  struct Casella {
    QCheckBox* casella;
    int blocco;
  };
  std::vector<Casella> caselle = {{pagina->ChkGrdTempRid, BLOCCO_COMP_RIDUTTORE},
                                  {pagina->ChkGrdSmag, BLOCCO_COMP_SMAGRIMENTO}};
  if (pagina->ChkGrdMultiAir->isEnabled()) caselle.push_back({pagina->ChkGrdMultiAir, BLOCCO_COMP_MULTIAIR});
  for (const Casella& k : caselle) {
    SCOPED_TRACE(k.casella->objectName().toStdString());
    const std::map<int, MemoriaBlocco> prima = tutte();
    k.casella->click();
    ASSERT_TRUE(Scritto(k.blocco, prima.at(k.blocco))) << Messaggi();
    for (const auto& [e, v] : Differenze(prima.at(k.blocco), Memoria(k.blocco))) {
      EXPECT_TRUE(e == 30 || e == 31) << "element " << e << " = " << v;
    }
    soloIn(prima, k.blocco);
    const MemoriaBlocco dopo = Memoria(k.blocco);
    k.casella->click();
    ASSERT_TRUE(Scritto(k.blocco, dopo)) << Messaggi();
    EXPECT_EQ(Memoria(k.blocco)[30], prima.at(k.blocco).at(30));
    soloIn(prima, k.blocco);
  }

  for (QPushButton* b : {pagina->CmdAutoMinMaxSmagTInj, pagina->CmdAutoMinMaxSmagPerc}) {
    SCOPED_TRACE(b->objectName().toStdString());
    const std::map<int, MemoriaBlocco> prima = tutte();
    b->click();
    ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000));
    soloIn(prima, BLOCCO_COMP_SMAGRIMENTO);
  }
  QComboBox* soglia = pagina->CmbSmagAcc;
  ASSERT_GT(soglia->count(), 1);
  const std::map<int, MemoriaBlocco> prima = tutte();
  const int scelta = soglia->currentIndex() == 1 ? 0 : 1;
  soglia->setCurrentIndex(scelta);
  emit soglia->activated(scelta);
  ASSERT_TRUE(Scritto(BLOCCO_COMP_SMAGRIMENTO, prima.at(BLOCCO_COMP_SMAGRIMENTO))) << Messaggi();
  soloIn(prima, BLOCCO_COMP_SMAGRIMENTO);
}
