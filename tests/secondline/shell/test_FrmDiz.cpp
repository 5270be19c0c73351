// The dictionary choice window as the layer's loads show it, answered by a test as a
// person would: a click on a file, the cancel button, the Escape key, the close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "secondline/files/ModDiz.h"
#include "secondline/shell/FrmDiz.h"
#include "secondline/shell/ModDizUi.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

namespace {
int argc = 1;
char nome[] = "test_secondline_shell";
char* argv[] = {nome, nullptr};

// Does what the test asks with the choice window as soon as it is up, once.
class Risposta {
 public:
  explicit Risposta(std::function<void(FrmDiz&)> azione) : azione_(std::move(azione)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<FrmDiz*>(QApplication::activeModalWidget())) {
        ++volte_;
        azione_(*d);
      }
    });
    timer_.start();
  }
  int Volte() const { return volte_; }

 private:
  std::function<void(FrmDiz&)> azione_;
  QTimer timer_;
  int volte_ = 0;
};

void Clic(QListWidget& lista, int riga) {
  QWidget* area = lista.viewport();
  const QPoint p = lista.visualItemRect(lista.item(riga)).center();
  QMouseEvent premuto(QEvent::MouseButtonPress, p, area->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
  QMouseEvent rilasciato(QEvent::MouseButtonRelease, p, area->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
  QApplication::sendEvent(area, &premuto);
  QApplication::sendEvent(area, &rilasciato);
}

void Tasto(QWidget& w, int tasto) {
  QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::NoModifier);
  QApplication::sendEvent(&w, &premuto);
}

struct Albero {
  CartellaTemporanea cartella;
  MessaggiFinti messaggi;
  ContestoSecondaLinea c{cartella.Percorso()};
  SceltaDizionarioFrmDiz scelta;
  Albero() {
    cartella.Scrivi("lng/Italiano.diz", "h\r\nh\r\nZU740 IT\r\n");
    cartella.Scrivi("lng/English.diz", "h\r\nh\r\nZU740 EN\r\n");
    cartella.Scrivi("lng/Default.Xar", "x");
    c.Dizionario.Scelta = &scelta;
  }
  std::string DizCon() const { return LeggiTutto(cartella.File("lng/diz.con")); }
};

}  // namespace

class FrmDizTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

// No choice yet: the list of the dictionaries, nothing selected, no cancel; a click
// on a file writes it and closes; the dictionary is loaded.
TEST_F(FrmDizTest, PrimaSceltaConUnClic) {
  Albero a;
  QStringList visti;
  bool annullaVisibile = true;
  Risposta r([&](FrmDiz& d) {
    for (int i = 0; i < d.FileList->count(); ++i) visti << d.FileList->item(i)->text();
    annullaVisibile = d.CmdEsc->isVisible();
    EXPECT_EQ(d.FileList->selectedItems().size(), 0);
    EXPECT_EQ(d.size(), QSize(306, 290));
    Tasto(d, Qt::Key_Escape);  // no cancel offered: Escape does nothing
    EXPECT_TRUE(d.isVisible());
    Clic(*d.FileList, 1);
  });
  ASSERT_TRUE(ModDiz::CaricaDizionario(a.c, false));
  EXPECT_EQ(r.Volte(), 1);
  EXPECT_EQ(visti, (QStringList{"English.diz", "Italiano.diz"}));
  EXPECT_FALSE(annullaVisibile);
  EXPECT_EQ(a.DizCon(), a.c.CartellaRadice + "\\lng\\Italiano.diz\r\n");
  EXPECT_EQ(ModDiz::TestoDizionario(a.c, 0), "ZU740 IT");
}

// With a choice stored, the forced choice offers the cancel: the button and the
// Escape key close without writing, and the stored dictionary loads.
TEST_F(FrmDizTest, AnnullaTieneLaSceltaMemorizzata) {
  Albero a;
  a.cartella.Scrivi("lng/diz.con", a.c.CartellaRadice + "/lng/English.diz\r\n");
  const std::string prima = a.DizCon();
  for (bool conTasto : {false, true}) {
    Risposta r([&](FrmDiz& d) {
      EXPECT_TRUE(d.CmdEsc->isVisible());
      if (conTasto)
        Tasto(d, Qt::Key_Escape);
      else
        d.CmdEsc->click();
    });
    ModDiz::EsitoScelta esito{};
    ASSERT_TRUE(ModDiz::CaricaDizionario(a.c, true, &esito));
    EXPECT_EQ(esito, ModDiz::EsitoScelta::Chiusa);
    EXPECT_EQ(r.Volte(), 1);
    EXPECT_EQ(a.DizCon(), prima);
    EXPECT_EQ(ModDiz::TestoDizionario(a.c, 0), "ZU740 EN");
  }
}

// At start-up the close box without a choice ends the program, saying so.
TEST_F(FrmDizTest, ChiusaSenzaSceltaAllAvvio) {
  Albero a;
  Risposta r([](FrmDiz& d) { d.close(); });
  EXPECT_FALSE(ModDiz::CaricaDizionarioAvvio(a.c));
  EXPECT_EQ(r.Volte(), 1);
  EXPECT_EQ(a.DizCon(), "");
  ASSERT_EQ(a.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(a.messaggi.Mostrati()[0].Testo, "No dictionary was chosen: the program ends.");
}

TEST_F(FrmDizTest, FontMemorizzatoSuiControlli) {
  QWidget form;
  auto* etichetta = new QLabel("x", &form);
  QFont grande = etichetta->font();
  grande.setPointSize(14);
  etichetta->setFont(grande);
  auto* pulsante = new QPushButton("ok", &form);
  const QString primo = pulsante->font().family();
  ModDiz::ApplicaFontForm(form, 0, "");  // no name: nothing
  EXPECT_EQ(pulsante->font().family(), primo);
  EXPECT_FALSE(pulsante->property("CharsetFont").isValid());
  ModDiz::ApplicaFontForm(form, 0, "Arial");
  for (QWidget* w : {static_cast<QWidget*>(etichetta), static_cast<QWidget*>(pulsante)}) {
    EXPECT_EQ(w->font().family(), "Arial");
    EXPECT_EQ(w->property("CharsetFont").toInt(), 0);
  }
  EXPECT_EQ(etichetta->font().pointSize(), 14);
}
