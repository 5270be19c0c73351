// The tool's style draws the text boxes' panel from a kept picture: what it draws is
// what the style under it draws, for every state, colour and size a box takes, and a
// picture kept for one box is not shown for another that differs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <functional>
#include <memory>

#include "secondline/shell/StileZU740.h"

namespace {

int argc = 1;
char nome[] = "test_secondline_shell";
char* argv[] = {nome, nullptr};

// The largest difference of a colour channel between two pictures of one size.
int DifferenzaMassima(const QImage& a, const QImage& b) {
  int massima = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      massima = std::max(
          {massima, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return massima;
}

QImage Pannello(const QStyle& stile, const QStyleOptionFrame& opzione, QSize area) {
  QImage immagine(area, QImage::Format_ARGB32_Premultiplied);
  immagine.fill(QColor(0xe0, 0xd8, 0xc8));
  QPainter p(&immagine);
  stile.drawPrimitive(QStyle::PE_PanelLineEdit, &opzione, &p);
  return immagine;
}

}  // namespace

TEST(StileZU740, PannelloComeLoStileSottostante) {
  if (!QApplication::instance()) new QApplication(argc, argv);
  const std::unique_ptr<QStyle> sotto(QStyleFactory::create("Fusion"));
  ASSERT_TRUE(sotto);
  StileZU740 stile(QStyleFactory::create("Fusion"));
  QLineEdit casella;
  struct Caso {
    const char* nome;
    std::function<void(QStyleOptionFrame&)> imposta;
  } casi[] = {
      {"a plain box", [](QStyleOptionFrame&) {}},
      {"with the focus", [](QStyleOptionFrame& o) { o.state |= QStyle::State_HasFocus; }},
      {"disabled",
       [](QStyleOptionFrame& o) {
         o.state &= ~QStyle::State_Enabled;
         o.palette.setCurrentColorGroup(QPalette::Disabled);
       }},
      {"read-only", [](QStyleOptionFrame& o) { o.state |= QStyle::State_ReadOnly; }},
      {"a coloured box (a lamp)", [](QStyleOptionFrame& o) { o.palette.setColor(QPalette::Base, Qt::green); }},
      {"another window colour", [](QStyleOptionFrame& o) { o.palette.setColor(QPalette::Window, Qt::darkBlue); }},
      {"no frame", [](QStyleOptionFrame& o) { o.lineWidth = 0; }},
      {"a large box away from the corner", [](QStyleOptionFrame& o) { o.rect = QRect(7, 5, 180, 46); }},
      {"a gradient base, drawn as it comes",
       [](QStyleOptionFrame& o) { o.palette.setBrush(QPalette::Base, QBrush(QLinearGradient(0, 0, 50, 0))); }},
  };
  for (int giro = 0; giro < 2; ++giro) {  // the second round draws from the kept pictures
    for (const Caso& k : casi) {
      SCOPED_TRACE(std::string(k.nome) + (giro ? ", kept" : ", first"));
      QStyleOptionFrame opzione;
      opzione.initFrom(&casella);
      opzione.rect = QRect(2, 3, 120, 24);
      opzione.lineWidth = 1;
      opzione.state |= QStyle::State_Enabled | QStyle::State_Sunken;
      k.imposta(opzione);
      const QSize area(200, 60);
      EXPECT_LE(DifferenzaMassima(Pannello(stile, opzione, area), Pannello(*sotto, opzione, area)), 1);
    }
  }
}
