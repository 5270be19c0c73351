// What the installer reads on every page: the program's page factory and services,
// connected through the real bridge to the simulated ECU loaded with the shipped LPG
// calibration, in English as the language bar sets it. On every page that the menus
// reach, each button on screen says what it does (a caption or a picture), and no
// text on screen is a design placeholder or a control's own name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "common/ui/PulsanteGsk.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/shell/MDIFrm.h"
#include "tests/support/BancoPaginaPonte.h"

using namespace BancoPonte;

namespace {

class TestiPagineSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco([](SimEcu::ModelloEcu& m) {
      // No adaptivity running: no suspension question covers the pages.
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
    });
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti());
    // English, through the language bar as the installer picks it.
    auto* lingua = dynamic_cast<FRM_GSKLanguage*>(F().Finestra(IdForm::FRM_GSKLanguage));
    ASSERT_NE(lingua, nullptr);
    lingua->BUT_Lang_Click(1);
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
    for (QWidget* w : SulloSchermo()) {
      const std::string d = Difetto(w);
      EXPECT_TRUE(d.empty()) << "page " << id << ": " << w->objectName().toStdString() << " (parent "
                             << (w->parentWidget() ? w->parentWidget()->objectName().toStdString() : "") << "): " << d;
    }
  }
}
