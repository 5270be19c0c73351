// The main window laid out on screen (offscreen): the children at their places in
// twips as the window's width goes through the font steps, the open page placed with
// them, the floating windows centred, and nothing moved below the minimum size. A
// picture of the window at each step lands in the build tree's test output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>

#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/shell/FRM_GSKConnected.h"
#include "main/shell/LayoutPrincipale.h"
#include "tests/support/BancoFinestra.h"

namespace {

using F = IdForm;
using LayoutPrincipale::Posto;

QRect Pixel(const Posto& p) { return Twips::Rettangolo(p.Left, p.Top, p.Width, p.Height); }

// Resizes the window to an outer size (pixels, its frame included) and lets the
// resize reach it.
void Ridimensiona(MDIFrm& f, int w, int h) {
  const QSize cornice = f.frameGeometry().size() - f.size();
  f.resize(w - cornice.width(), h - cornice.height());
  QApplication::processEvents();
}

}  // namespace

TEST(MDIFrmLayout, PassiDiLarghezzaPostiECaratteri) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  f.show();
  f.SelezioneScheda(SCHEDA_COMMUTAZIONE);
  // The fuel switch and the live strip, as a connect shows them.
  f.Finestra(F::FrmCommutatore)->show();
  f.Finestra(F::FRM_GSKDashBoard)->show();
  struct Caso {
    int w, h;       // outer size, pixels
    int32_t punti;  // DimensioneFont
  };
  // 15 twips a pixel: 1051 px = 15765 twips (9), 1052 = 15780 (10), 1175 = 17625 (10),
  // 1176 = 17640 (11), 1266 = 18990 (11), 1267 = 19005 (12).
  for (const Caso& k : {Caso{780, 400, 9}, Caso{1051, 700, 9}, Caso{1052, 700, 10}, Caso{1175, 760, 10},
                        Caso{1176, 760, 11}, Caso{1266, 800, 11}, Caso{1267, 800, 12}, Caso{1600, 1000, 12}}) {
    SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
    Ridimensiona(f, k.w, k.h);
    const int32_t w = Twips::DaPixel(f.frameGeometry().width());
    const int32_t h = Twips::DaPixel(f.frameGeometry().height());
    ASSERT_EQ(w, k.w * 15);
    ASSERT_EQ(h, k.h * 15);
    const LayoutPrincipale::Disposizione d = LayoutPrincipale::Calcola(w, h);
    EXPECT_EQ(f.DimensioneFont, k.punti);
    EXPECT_EQ(f.Connessione()->geometry(), Pixel(d.Connessione));
    for (F barra : {F::MenuParametri, F::FRM_GSKMenuTop2, F::FRM_GSKLanguage})
      EXPECT_EQ(f.Finestra(barra)->geometry(), Pixel(d.Barre)) << NomeForm(barra);
    for (F pagina : {F::FRM_GSKMain, F::FRM_GSKMap, F::FRM_GSKLambda, F::FrmMisc, F::FrmMatrix, F::FrmFirmware})
      EXPECT_EQ(f.Finestra(pagina)->geometry(), Pixel(d.Pagina)) << NomeForm(pagina);
    // The open page, placed with them.
    EXPECT_EQ(f.Finestra(F::FRM_GSKCommutazione)->geometry(), Pixel(d.Pagina));
    EXPECT_EQ(f.Finestra(F::FrmCommutatore)->geometry(), Pixel(d.Commutatore));
    EXPECT_EQ(f.Finestra(F::FRM_GSKDashBoard)->geometry(), Pixel(d.Cruscotto));
    EXPECT_EQ(f.Finestra(F::FRM_GSKPortSearch)->geometry(), Pixel(d.RicercaPorta));
    EXPECT_EQ(f.Finestra(F::FrmUpdate)->geometry(), Pixel(d.Avviso));
    // Everything inside the window.
    for (F s : {F::FrmCommutatore, F::FRM_GSKDashBoard, F::FRM_GSKPortSearch})
      EXPECT_LE(f.Finestra(s)->geometry().bottom(), f.AreaClient()->height()) << NomeForm(s);
    b.Fotografa("MDIFrm_" + std::to_string(k.w) + "x" + std::to_string(k.h));
  }

  // Below the minimum nothing moves and the font step stays.
  const QRect prima = f.Finestra(F::FRM_GSKMain)->geometry();
  Ridimensiona(f, 779, 700);
  EXPECT_EQ(f.Finestra(F::FRM_GSKMain)->geometry(), prima);
  EXPECT_EQ(f.DimensioneFont, 12);
  Ridimensiona(f, 1000, 399);
  EXPECT_EQ(f.Finestra(F::FRM_GSKMain)->geometry(), prima);
  // The live monitor at a common screen size, for a look.
  Ridimensiona(f, 1280, 800);
  f.SelezioneScheda(SCHEDA_MONITOR);
  b.Fotografa("MDIFrm_monitor");
}

TEST(MDIFrmLayout, LaPaginaApertaEIFinestriniSiSpostanoConLaFinestra) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  f.show();
  Ridimensiona(f, 1280, 800);
  const Posto area = LayoutPrincipale::Calcola(1280 * 15, 800 * 15).Pagina;
  // Each page not placed by the layout itself goes to the page area when it opens.
  for (auto [id, form] : {std::pair{SCHEDA_DIAGNOSI, F::FRM_GSKDiagnosi}, std::pair{SCHEDA_COMPENSAZIONI, F::FRM_GSKCarburazione},
                          std::pair{SCHEDA_RETTA, F::FrmRetta}, std::pair{SCHEDA_SEQUENZA, F::FRM_GSKGestione},
                          std::pair{SCHEDA_SENSORI, F::FRM_GSKSensori}, std::pair{SCHEDA_CARICA_SALVA, F::FRM_GSKLoadSave},
                          std::pair{SCHEDA_OBD, F::FrmObd}, std::pair{SCHEDA_MENU, F::FRM_GSKMenu},
                          std::pair{SCHEDA_ERRORI, F::FrmError}, std::pair{SCHEDA_LOGGER, F::FrmLogger},
                          std::pair{SCHEDA_AUTOTARATURA, F::FrmAutoTuning}}) {
    f.SelezioneScheda(id);
    EXPECT_EQ(f.Finestra(form)->geometry(), Pixel(area)) << NomeForm(form);
  }
  // The per-injector window is centred over the window, 450 twips above the middle,
  // and follows it.
  QWidget* popup = f.Finestra(F::FrmInjSetPopUp);
  popup->resize(400, 300);
  f.SelezioneScheda(SCHEDA_DIAGNOSI_INIETTORI);
  auto centrato = [&] {
    const QWidget* a = f.AreaClient();
    return QPoint((a->width() - 400) / 2, (a->height() - 300) / 2 - 30);
  };
  EXPECT_EQ(popup->pos(), centrato());
  Ridimensiona(f, 1500, 900);
  EXPECT_EQ(popup->pos(), centrato());
  b.Fotografa("MDIFrm_diagnosi_iniettori");
}

TEST(MDIFrmLayout, IconaDiConnessione) {
  BancoFinestra b;
  FRM_GSKConnected& icona = *b.finestra->Connessione();
  EXPECT_EQ(Twips::GeometriaTwips(*icona.IMG), QRect(180, 135, 480, 480));
  EXPECT_EQ(Twips::GeometriaTwips(*icona.BUT_HOME), QRect(780, 120, 585, 555));
  EXPECT_EQ(icona.BackColor, 0xDDDDDDu);
  EXPECT_EQ(icona.SHP_Contorno.coloreBordo, 0x999999u);
  EXPECT_EQ(icona.SHP_Contorno.spessoreBordo, 3);
  EXPECT_EQ(icona.BUT_HOME->font().family(), "Comic Sans MS");
  EXPECT_DOUBLE_EQ(icona.BUT_HOME->font().pointSizeF(), 9.75);
  // Seven distinct pictures of the picture's size.
  for (size_t i = 0; i < icona.IMG_BUFFER.size(); ++i) {
    EXPECT_EQ(icona.IMG_BUFFER[i].size(), QSize(32, 32)) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(icona.IMG_BUFFER[i].toImage(), icona.IMG_BUFFER[j].toImage()) << i << j;
  }
  for (int32_t i = 0; i < 7; ++i) {
    icona.MostraImmagine(i);
    EXPECT_EQ(icona.IMG->pixmap().toImage(), icona.IMG_BUFFER[static_cast<size_t>(i)].toImage());
  }
  // The seven pictures and the HOME picture side by side, four times their size.
  QImage tavola(8 * 136, 136, QImage::Format_ARGB32);
  tavola.fill(QColor(0xDD, 0xDD, 0xDD));
  QPainter p(&tavola);
  for (int i = 0; i < 8; ++i) {
    const QPixmap immagine = i < 7 ? icona.IMG_BUFFER[static_cast<size_t>(i)] : FRM_GSKConnected::DisegnaCasa(128);
    p.drawPixmap(i * 136 + 4, 4, immagine.scaled(128, 128));
  }
  p.end();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_shell");
  QDir().mkpath(cartella);
  EXPECT_TRUE(tavola.save(cartella + "/FRM_GSKConnected_immagini.png"));
}
