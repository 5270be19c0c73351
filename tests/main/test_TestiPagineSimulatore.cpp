// What the installer reads on every page: the program's page factory and services,
// connected through the real bridge to the simulated ECU loaded with the shipped LPG
// calibration, in English as the language bar sets it. On every page that the menus
// reach, each button on screen says what it does (a caption or a picture), and no
// text on screen is a design placeholder or a control's own name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include "common/ElementiBlocchi/Compensazione.h"
#include "common/ui/PulsanteGsk.h"
#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/shell/MDIFrm.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/ControlloTesti.h"

using namespace BancoPonte;

namespace {

class TestiPagineSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco([](SimEcu::ModelloEcu& m) {
      // OBD read but no adaptivity running: the scan tool can open, and no suspension
      // question covers the pages.
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 4));
    });
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti());
    // English, through the language bar as the installer picks it.
    auto* lingua = dynamic_cast<FRM_GSKLanguage*>(F().Finestra(IdForm::FRM_GSKLanguage));
    ASSERT_NE(lingua, nullptr);
    lingua->BUT_Lang_Click(1);
  }

  // Checks every widget on screen; what tells where the fault was seen.
  static void ControllaSchermo(const std::string& dove) {
    for (QWidget* w : SulloSchermo()) {
      const std::string d = Difetto(w);
      EXPECT_TRUE(d.empty()) << dove << ": " << w->objectName().toStdString() << " (parent "
                             << (w->parentWidget() ? w->parentWidget()->objectName().toStdString() : "") << "): " << d;
    }
  }

  // Every widget on screen, top-level windows included.
  static std::vector<QWidget*> SulloSchermo() {
    std::vector<QWidget*> w;
    for (QWidget* alto : QApplication::topLevelWidgets()) {
      if (!alto->isVisible()) continue;
      w.push_back(alto);
      for (QWidget* figlio : alto->findChildren<QWidget*>())
        if (figlio->isVisible()) w.push_back(figlio);
    }
    return w;
  }

  // What is wrong with one widget on screen ("" when nothing): a button that shows
  // neither a caption nor a picture, a text that is a placeholder ("*...").
  static std::string Difetto(QWidget* w) {
    const auto segnaposto = [](const QString& t) { return t.trimmed().startsWith('*'); };
    if (auto* b = qobject_cast<PulsanteGsk*>(w)) {
      // A check or option button shows its state; its text is the label beside it.
      const bool pulsante = b->Modo() == PulsanteGsk::ModoPulsante::Normale;
      if (pulsante && b->Caption().empty() && b->Picture().isNull() && b->isEnabled()) return "blank button";
      if (!b->Caption().empty() && b->Caption()[0] == '*') return "placeholder caption " + b->Caption();
      return {};
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      if (b->text().isEmpty() && b->icon().isNull()) return "blank button";
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && segnaposto(b->text()))
      return "placeholder caption " + b->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w); l && segnaposto(l->text()))
      return "placeholder text " + l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w); e && segnaposto(e->text()))
      return "placeholder text " + e->text().toStdString();
    return {};
  }
};

}  // namespace

TEST_F(TestiPagineSimulatore, OgniPulsanteDiOgniPaginaDiceCosaFa) {
  for (int32_t id = 0; id < NUMERO_SCHEDE; ++id) {
    if (id == SCHEDA_AUTOTARATURA || !C().Pagine.Registrata(id)) continue;
    F().SelezioneScheda(id);
    GiraFinche([] { return false; }, 400);
    ControllaSchermo("page " + std::to_string(id));
  }
}

// The live values as the ECU sends them fit their read-outs too, in both languages.
TEST_F(TestiPagineSimulatore, OgniTestoDiOgniPaginaInteroConIValoriDellaCentralina) {
  auto* lingua = dynamic_cast<FRM_GSKLanguage*>(F().Finestra(IdForm::FRM_GSKLanguage));
  ASSERT_NE(lingua, nullptr);
  for (int16_t l : {0, 1}) {
    F().SelezioneScheda(SCHEDA_MENU);
    lingua->BUT_Lang_Click(l);
    for (int32_t id = 0; id < NUMERO_SCHEDE; ++id) {
      if (id == SCHEDA_AUTOTARATURA || id == SCHEDA_MENU || !C().Pagine.Registrata(id)) continue;
      F().SelezioneScheda(id);
      GiraFinche([] { return false; }, 250);
      std::vector<std::string> tagliati = ControlloTesti::TestiTagliati(F());
      // The logger's zero-line markers sit on their lines, half out of the picture for
      // a line at its top edge (where every channel starts without a set-up file).
      std::erase_if(tagliati, [](const std::string& r) { return r.starts_with("LblFreccia"); });
      EXPECT_TRUE(tagliati.empty()) << "language " << l << ", page " << id << ":" << ControlloTesti::Elenco(tagliati);
    }
  }
}

// A list whose entries lack the value the shipped calibration puts in the ECU shows
// that value as the ECU holds it, instead of nothing.
TEST_F(TestiPagineSimulatore, UnValoreFuoriElencoSiVedeComeLoTieneLaCentralina) {
  const ModelloEcu& m = C().Modello;
  const auto& b9 = m.TabellaBlocchi[BLOCCO_COMP_PRESSIONE].Valori;
  ASSERT_FALSE(b9.empty());
  const struct {
    int32_t Pagina;
    const char* Elenco;
    std::string Valore;
  } casi[] = {
      {SCHEDA_OBD, "CmbTempAdat", std::to_string(b9.back())},                    // adaptation temperature
      {SCHEDA_GESTIONE, "cmbGiriMinimo", std::to_string(m.ByteConfig[6] * 50)},  // idle speed
      {SCHEDA_GESTIONE, "cmbGiriA", std::to_string(m.ByteConfig[7] * 50)},       // up to
      // the compensation tables window's lean-out threshold (the list holds 1 to 32)
      {SCHEDA_COMPENSAZIONI, "CmbSmagAcc",
       std::to_string(m.Valore(BLOCCO_COMP_SMAGRIMENTO, ElementiBlocchi::Compensazione::CHIUSURA))},
  };
  // The petrol page fills its lists from the table file at its load, which the
  // program reads before it and this bench after: filled again here as at start-up.
  auto* benzina = dynamic_cast<FRM_GSKGestione*>(F().Form(IdForm::FRM_GSKGestione));
  ASSERT_NE(benzina, nullptr);
  benzina->RiempiCmbSwtch();
  for (const auto& c : casi) {
    SCOPED_TRACE(c.Elenco);
    F().SelezioneScheda(c.Pagina);
    GiraFinche([] { return false; }, 300);
    QComboBox* elenco = nullptr;
    for (QWidget* w : SulloSchermo())
      if (w->objectName() == c.Elenco) elenco = qobject_cast<QComboBox*>(w);
    ASSERT_NE(elenco, nullptr);
    ASSERT_GT(elenco->count(), 0);
    // The shipped calibration's value is none of the list's entries.
    ASSERT_EQ(elenco->currentIndex(), -1) << elenco->currentText().toStdString();
    EXPECT_EQ(elenco->placeholderText().toStdString(), c.Valore);
  }
}

TEST_F(TestiPagineSimulatore, OgniFinestraApertaDaUnaPaginaDiceCosaFa) {
  // The windows and panels a page's button opens: the page, the button.
  const struct {
    int32_t Pagina;
    const char* Pulsante;
  } aperture[] = {
      {SCHEDA_COMMUTAZIONE, "CmdSwtchRitardo"},  // the delay-by-temperature table
      {SCHEDA_GESTIONE, "CmdSeqInj"},            // the injector sequence
      {SCHEDA_MATRICE, "CmdChgAxis"},            // the axis editor
      {SCHEDA_CARBURAZIONE, "CmdTableComp"},     // the compensation tables
      {SCHEDA_CARBURAZIONE, "CmdOBDMobile"},     // the floating OBD window
      {SCHEDA_OBD, "CmdMappetta"},               // the OBD small map
      {SCHEDA_OBD, "CmdScanTool"},               // the scan tool
      {SCHEDA_ERRORI, "cmd_history"},            // the installer archive
  };
  for (const auto& a : aperture) {
    const std::string dove = "page " + std::to_string(a.Pagina) + ", " + a.Pulsante;
    F().SelezioneScheda(a.Pagina);
    GiraFinche([] { return false; }, 300);
    QWidget* pulsante = nullptr;
    for (QWidget* w : SulloSchermo())
      if (w->objectName() == a.Pulsante) pulsante = w;
    ASSERT_NE(pulsante, nullptr) << dove;
    ASSERT_TRUE(pulsante->isEnabled()) << dove;
    // A modal window is looked at, then closed, while its own loop runs.
    const size_t prima = SulloSchermo().size();
    bool visto = false;
    QTimer::singleShot(700, [&] {
      if (QWidget* modale = QApplication::activeModalWidget()) {
        EXPECT_GT(SulloSchermo().size(), prima) << dove << ": nothing opened";
        ControllaSchermo(dove);
        visto = true;
        modale->close();
      }
    });
    if (auto* b = qobject_cast<PulsanteGsk*>(pulsante)) {
      b->Clicca();
    } else if (auto* q = qobject_cast<QAbstractButton*>(pulsante)) {
      q->click();
    }
    GiraFinche([&] { return visto; }, 700);
    GiraFinche([&] { return visto || SulloSchermo().size() > prima; }, 3000);
    if (!visto) {
      EXPECT_GT(SulloSchermo().size(), prima) << dove << ": nothing opened";
      ControllaSchermo(dove);
    }
    // The window closes again, as the installer closes it.
    for (QWidget* alto : QApplication::topLevelWidgets())
      if (alto->isVisible() && alto != &F()) alto->close();
    GiraFinche([] { return false; }, 200);
  }
}
