// The lookup of a window's controls by name: a control found once is found again at
// once, and the lookup still follows the window as it changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <memory>

#include "secondline/shell/ControlliZU740.h"

namespace {

int argc = 1;
char nome[] = "test_secondline_shell";
char* argv[] = {nome, nullptr};

QLabel* Etichetta(QWidget* genitore, const char* nome) {
  auto* l = new QLabel(genitore);
  l->setObjectName(nome);
  return l;
}

}  // namespace

TEST(ControlliZU740, TrovaSegueLaFinestra) {
  if (!QApplication::instance()) new QApplication(argc, argv);
  QWidget finestra;
  finestra.setObjectName("Finestra");
  QWidget* pannello = new QWidget(&finestra);
  QWidget* altrove = new QWidget;
  std::unique_ptr<QWidget> tieni(altrove);
  QLabel* a = Etichetta(pannello, "LblA(2)");
  using ControlliZU740::Trova;

  EXPECT_EQ(Trova(finestra, "Finestra"), &finestra);
  EXPECT_EQ(Trova(finestra, "LblA", 2), a);
  EXPECT_EQ(Trova(finestra, "LblA", 2), a);  // again, as remembered
  EXPECT_EQ(Trova(*pannello, "LblA", 2), a);
  EXPECT_EQ(Trova(finestra, "LblA", 1), nullptr);

  // Renamed: not found under its old name; another control takes the name.
  a->setObjectName("LblB");
  EXPECT_EQ(Trova(finestra, "LblA", 2), nullptr);
  QLabel* nuova = Etichetta(&finestra, "LblA(2)");
  EXPECT_EQ(Trova(finestra, "LblA", 2), nuova);
  EXPECT_EQ(Trova(finestra, "LblB"), a);

  // Moved out of the window, then deleted: not found under it any more.
  a->setParent(altrove);
  EXPECT_EQ(Trova(finestra, "LblB"), nullptr);
  EXPECT_EQ(Trova(*altrove, "LblB"), a);
  delete nuova;
  EXPECT_EQ(Trova(finestra, "LblA", 2), nullptr);
  QLabel* terza = Etichetta(pannello, "LblA(2)");
  EXPECT_EQ(Trova(finestra, "LblA", 2), terza);
}
