// The windows' grid: headings that never take the current cell, the selection's
// corners after a drag, cell looks as painted, hidden rows and columns, redraw off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "common/ui/Colori.h"
#include "secondline/shell/GrigliaZU740.h"
#include "tests/support/ContaDisegni.h"

namespace {

int argc = 1;
char nome[] = "test_secondline_shell";
char* argv[] = {nome, nullptr};

class Griglia : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    g = std::make_unique<GrigliaZU740>(6, 5, 1, 1);
    g->resize(400, 300);
    for (int c = 0; c < 5; ++c) g->ImpostaLarghezzaColonna(c, 900);
    g->ImpostaAltezzaMinimaRighe(330);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
  }
  QPoint Centro(int r, int c) const { return g->visualRect(g->model()->index(r, c)).center(); }
  std::unique_ptr<GrigliaZU740> g;
};

TEST_F(Griglia, HeadingsNeverTakeTheCurrentCellNorTheSelection) {
  ASSERT_TRUE(g->ImpostaCellaCorrente(1, 1));
  EXPECT_FALSE(g->ImpostaCellaCorrente(0, 2));
  EXPECT_FALSE(g->ImpostaCellaCorrente(3, 0));
  EXPECT_FALSE(g->ImpostaCellaCorrente(6, 1));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Centro(0, 3));
  EXPECT_EQ(g->Riga(), 1);
  EXPECT_EQ(g->Colonna(), 1);
  // The arrows stop at the first data row and column.
  QTest::keyClick(g.get(), Qt::Key_Up);
  QTest::keyClick(g.get(), Qt::Key_Left);
  EXPECT_EQ(g->Riga(), 1);
  EXPECT_EQ(g->Colonna(), 1);

  // A drag from a data cell up over the headings selects data cells only.
  QTest::mousePress(g->viewport(), Qt::LeftButton, {}, Centro(3, 3));
  for (QPoint p : {Centro(1, 1), Centro(0, 0)}) {
    QMouseEvent verso(QEvent::MouseMove, QPointF(p), g->viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &verso);
  }
  QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, Centro(0, 0));
  EXPECT_EQ(g->Riga(), 1);
  EXPECT_EQ(g->Colonna(), 1);
  EXPECT_EQ(g->RigaSel(), 3);
  EXPECT_EQ(g->ColonnaSel(), 3);
  for (const QTableWidgetSelectionRange& z : g->selectedRanges()) {
    EXPECT_GE(z.topRow(), 1);
    EXPECT_GE(z.leftColumn(), 1);
  }
}

TEST_F(Griglia, SelectionCornersFollowTheCurrentCell) {
  ASSERT_TRUE(g->Seleziona(5, 4, 2, 1));
  EXPECT_EQ(g->Riga(), 5);
  EXPECT_EQ(g->Colonna(), 4);
  EXPECT_EQ(g->RigaSel(), 2);
  EXPECT_EQ(g->ColonnaSel(), 1);
  EXPECT_EQ(g->selectedItems().size(), 4 * 4);
  // A new current cell is the whole selection.
  ASSERT_TRUE(g->ImpostaCellaCorrente(2, 3));
  EXPECT_EQ(g->RigaSel(), 2);
  EXPECT_EQ(g->ColonnaSel(), 3);
  EXPECT_EQ(g->selectedItems().size(), 1);
  EXPECT_FALSE(g->Seleziona(2, 2, 0, 2));
}

TEST_F(Griglia, CellsKeepAndPaintWhatTheyAreGiven) {
  // Headings and data cells start on their own system colours, read back as such.
  EXPECT_EQ(g->ColoreSfondo(0, 2), Colori::FACCIA_PULSANTE);
  EXPECT_EQ(g->ColoreSfondo(2, 2), Colori::FINESTRA);
  g->ImpostaColoreSfondo(2, 2, 0x008080FFu);
  g->ImpostaColoreTesto(2, 2, Colori::TESTO_PULSANTE);
  g->ImpostaGrassetto(2, 2, true);
  g->ImpostaTesto(2, 2, "Caf\xE9");
  EXPECT_EQ(g->ColoreSfondo(2, 2), 0x008080FFu);
  EXPECT_EQ(g->ColoreTesto(2, 2), Colori::TESTO_PULSANTE);
  EXPECT_TRUE(g->Grassetto(2, 2));
  EXPECT_FALSE(g->Grassetto(2, 3));
  EXPECT_EQ(g->Testo(2, 2), "Caf\xE9");
  // Out of range: nothing kept, nothing read.
  g->ImpostaTesto(9, 9, "x");
  EXPECT_EQ(g->Testo(9, 9), "");
  EXPECT_EQ(g->ColoreSfondo(-1, 0), 0u);

  // A picture is drawn centred in its cell over the cell's background.
  QPixmap verde(8, 8);
  verde.fill(Qt::green);
  g->ImpostaColoreSfondo(3, 3, 0x0000FFFFu);  // yellow
  g->ImpostaImmagine(3, 3, verde);
  EXPECT_EQ(g->Immagine(3, 3).cacheKey(), verde.cacheKey());
  g->clearSelection();
  g->setCurrentItem(nullptr);
  const QImage quadro = g->viewport()->grab().toImage();
  const QRect cella = g->visualRect(g->model()->index(3, 3));
  EXPECT_EQ(quadro.pixelColor(cella.center()), QColor(Qt::green));
  EXPECT_EQ(quadro.pixelColor(cella.left() + 3, cella.center().y()), QColor(255, 255, 0));
  EXPECT_EQ(quadro.pixelColor(QRect(g->visualRect(g->model()->index(2, 2))).bottomRight() - QPoint(2, 2)),
            QColor(255, 128, 128));
  g->ImpostaImmagine(3, 3, QPixmap());
  EXPECT_TRUE(g->Immagine(3, 3).isNull());
}

TEST_F(Griglia, RowsAndColumnsOfNoSizeAreNotShown) {
  EXPECT_EQ(g->AltezzaRiga(2), 330);
  g->ImpostaAltezzaRiga(2, 0);
  g->ImpostaLarghezzaColonna(2, 0);
  EXPECT_EQ(g->AltezzaRiga(2), 0);
  EXPECT_EQ(g->LarghezzaColonna(2), 0);
  EXPECT_EQ(g->rowViewportPosition(3), g->rowViewportPosition(2));
  // The arrows pass over them.
  ASSERT_TRUE(g->ImpostaCellaCorrente(1, 1));
  QTest::keyClick(g.get(), Qt::Key_Down);
  QTest::keyClick(g.get(), Qt::Key_Right);
  EXPECT_EQ(g->Riga(), 3);
  EXPECT_EQ(g->Colonna(), 3);
  // Given a height again, the row shows again; rows added get the minimum height.
  g->ImpostaAltezzaRiga(2, 450);
  EXPECT_EQ(g->AltezzaRiga(2), 450);
  g->ImpostaRighe(8);
  EXPECT_EQ(g->AltezzaRiga(7), 330);
  EXPECT_EQ(g->ColoreSfondo(7, 1), Colori::FINESTRA);
  EXPECT_FALSE(g->ImpostaCellaCorrente(7, 0));
}

TEST_F(Griglia, RedrawOffPaintsTheChangesOnceWhenTurnedOn) {
  QApplication::processEvents();
  ContaDisegni disegni;
  g->ImpostaRidisegno(false);
  for (int r = 1; r < 6; ++r)
    for (int c = 1; c < 5; ++c) {
      g->ImpostaTesto(r, c, std::to_string(r * c));
      g->ImpostaColoreSfondo(r, c, 0x00C0FFFFu);
      QApplication::processEvents();
    }
  EXPECT_EQ(disegni.Di(g->viewport()), 0);
  g->ImpostaRidisegno(true);
  QApplication::processEvents();
  EXPECT_EQ(disegni.Di(g->viewport()), 1);
  EXPECT_EQ(g->viewport()->grab().toImage().pixelColor(Centro(4, 4) + QPoint(20, 0)), QColor(255, 255, 192));
}

}  // namespace
