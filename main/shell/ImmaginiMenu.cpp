/*
 * Loads the menu and bar pictures from PNG files and paints a substitute for a missing one.
 * Riferimento, SfondoMenu, SfondoBarra and PulsanteFont first ask DaFile, whose null pixmap is the
 * signal to call the matching Disegna function. For a button, DisegnaRiferimento looks the index
 * up in ASPETTI, paints the disc and lets Simbolo put the white symbol on it. Nothing is cached,
 * so a repeated call reads or paints again, and QPixmap needs the GUI application to exist first.
 */
#include "main/shell/ImmaginiMenu.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

#include "common/platform/File.h"

namespace ImmaginiMenu {

namespace {

// Reference picture -> (button, look): the table of the home menu.
struct Aspetto {
  int pulsante;
  int stato;  // 0 off, 1 on (pointer on it), 2 off with the alert
};
// The position in this table is the picture number and so fixes the file name too: row 8, {3, 2},
// is button 3 with the alert, in menu_08.png. Buttons 3 and 6 alone have an alert row, which is
// why eight buttons give 18 pictures. A row put in the middle would shift the later files.
constexpr Aspetto ASPETTI[NUMERO_RIFERIMENTI] = {
    {0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2},
    {4, 0}, {4, 1}, {5, 0}, {5, 1}, {6, 0}, {6, 1}, {6, 2}, {7, 0}, {7, 1},
};

QPixmap DaFile(std::string_view cartella, std::string_view nome) {
  if (cartella.empty()) return {};
  // Folder and name are joined with nothing between them, so cartella must end in its own
  // separator.
  const std::string percorso = Piattaforma::PercorsoNativo(std::string(cartella) + std::string(nome));
  if (!Piattaforma::FileLeggibile(percorso)) return {};
  QPixmap p;
  if (!p.load(QString::fromStdString(percorso), "PNG")) return {};
  return p;
}

// The symbol of each menu button, drawn in white on the disc (centre c, radius r).
void Simbolo(QPainter& g, int pulsante, QPointF c, double r) {
  QPen penna(Qt::white, r * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  g.setPen(penna);
  g.setBrush(Qt::NoBrush);
  // The symbols scale with r: at 44 the pen is 4.84 pixels wide and s, the symbol's half size, is
  // 24.2.
  const double s = r * 0.55;
  switch (pulsante) {
    case 0:  // parameters: three sliders
      for (int i = -1; i <= 1; ++i) {
        const double x = c.x() + i * s * 0.7;
        g.drawLine(QPointF(x, c.y() - s), QPointF(x, c.y() + s));
        g.setBrush(Qt::white);
        g.drawEllipse(QPointF(x, c.y() + i * s * 0.45), r * 0.1, r * 0.1);
        g.setBrush(Qt::NoBrush);
      }
      break;
    case 1: {  // monitor: a gauge with its needle
      QRectF arco(c.x() - s, c.y() - s * 0.8, 2 * s, 2 * s);
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
      // is the upper half; the needle starts at the arc's centre.
      g.drawArc(arco, 0, 180 * 16);
      g.drawLine(QPointF(c.x(), c.y() + s * 0.2), QPointF(c.x() + s * 0.6, c.y() - s * 0.45));
      break;
    }
    case 2: {  // auto-calibration: a circular arrow
      QRectF arco(c.x() - s, c.y() - s, 2 * s, 2 * s);
      g.drawArc(arco, 60 * 16, 280 * 16);
      // The arc starts at 60 degrees, whose cosine and sine are 0.5 and 0.87, so the arrowhead
      // sits on its open end.
      const QPointF punta(c.x() + s * 0.5, c.y() - s * 0.87);
      g.drawLine(punta, punta + QPointF(-s * 0.45, -s * 0.15));
      g.drawLine(punta, punta + QPointF(-s * 0.1, s * 0.45));
      break;
    }
    case 3:  // faults: a cross
      g.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
      g.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
      break;
    case 4: {  // advanced: a gear
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        g.drawLine(QPointF(c.x() + std::cos(a) * s * 0.6, c.y() + std::sin(a) * s * 0.6),
                   QPointF(c.x() + std::cos(a) * s, c.y() + std::sin(a) * s));
      }
      g.drawEllipse(c, s * 0.6, s * 0.6);
      break;
    }
    case 5: {  // configuration files: a folder
      QPainterPath cartella;
      cartella.moveTo(c.x() - s, c.y() + s * 0.7);
      cartella.lineTo(c.x() - s, c.y() - s * 0.7);
      cartella.lineTo(c.x() - s * 0.3, c.y() - s * 0.7);
      cartella.lineTo(c.x() - s * 0.1, c.y() - s * 0.45);
      cartella.lineTo(c.x() + s, c.y() - s * 0.45);
      cartella.lineTo(c.x() + s, c.y() + s * 0.7);
      cartella.closeSubpath();
      g.drawPath(cartella);
      break;
    }
    case 6: {  // ECU: a chip with its pins
      g.drawRect(QRectF(c.x() - s * 0.6, c.y() - s * 0.6, s * 1.2, s * 1.2));
      for (int i = -1; i <= 1; ++i) {
        const double d = i * s * 0.35;
        g.drawLine(QPointF(c.x() + d, c.y() - s * 0.6), QPointF(c.x() + d, c.y() - s));
        g.drawLine(QPointF(c.x() + d, c.y() + s * 0.6), QPointF(c.x() + d, c.y() + s));
        g.drawLine(QPointF(c.x() - s * 0.6, c.y() + d), QPointF(c.x() - s, c.y() + d));
        g.drawLine(QPointF(c.x() + s * 0.6, c.y() + d), QPointF(c.x() + s, c.y() + d));
      }
      break;
    }
    // Button 7 comes here. The arc runs 300 degrees from 120, leaving a gap of 60 degrees at the
    // top for the stroke.
    default: {  // exit: the power sign
      QRectF arco(c.x() - s * 0.85, c.y() - s * 0.75, 1.7 * s, 1.7 * s);
      g.drawArc(arco, 120 * 16, 300 * 16);
      g.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y()));
      break;
    }
  }
}

}  // namespace

std::string NomeRiferimento(int indice) {
  // The index is not checked here; even the longest int needs 21 bytes with the terminator.
  char nome[32];
  std::snprintf(nome, sizeof nome, "menu_%02d.png", indice);
  return nome;
}

QPixmap DisegnaRiferimento(int indice) {
  if (indice < 0 || indice >= NUMERO_RIFERIMENTI) return {};
  const Aspetto a = ASPETTI[indice];
  // 1920 x 1440 twips
  QPixmap p(128, 96);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QPointF c(64, 48);
  const double r = 44;
  QColor chiaro(0x4f, 0x8f, 0xd0), scuro(0x1c, 0x3f, 0x72);
  // The pointer look is tested first, so the grey exit button turns orange as well (picture 17);
  // the alert look keeps the blue disc.
  if (a.stato == 1) {
    chiaro = QColor(0xff, 0xb0, 0x40);
    scuro = QColor(0xc0, 0x5a, 0x00);
  } else if (a.pulsante == 7) {
    chiaro = QColor(0x90, 0x90, 0x90);
    scuro = QColor(0x40, 0x40, 0x40);
  }
  QRadialGradient sfumatura(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
  sfumatura.setColorAt(0, chiaro);
  sfumatura.setColorAt(1, scuro);
  g.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
  g.setBrush(sfumatura);
  g.drawEllipse(c, r, r);
  Simbolo(g, a.pulsante, c, r);
  if (a.stato == 2) {  // the alert badge: a red disc with "!"
    const QPointF b(c.x() + r * 0.68, c.y() - r * 0.62);
    g.setPen(QPen(Qt::white, 2));
    g.setBrush(QColor(0xe0, 0x10, 0x10));
    g.drawEllipse(b, 15, 15);
    g.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(b + QPointF(0, -8), b + QPointF(0, 3));
    // With the round cap a point becomes a dot as wide as the pen, the lower part of the mark.
    g.drawPoint(b + QPointF(0, 9));
  }
  return p;
}

QPixmap DisegnaSfondoMenu() {
  QPixmap p(800, 467);  // 12000 x 7005 twips
  QPainter g(&p);
  QLinearGradient s(0, 0, 0, p.height());
  s.setColorAt(0, QColor(0xf4, 0xf4, 0xf4));
  s.setColorAt(1, QColor(0xc8, 0xd0, 0xd8));
  // A new QPixmap has undefined contents; the gradient covers all of it, so no fill is needed
  // first.
  g.fillRect(p.rect(), s);
  g.setPen(QPen(QColor(0xb0, 0xb8, 0xc4), 2));
  g.drawLine(400, 150, 400, 440);  // between the two columns
  return p;
}

QPixmap DisegnaSfondoBarra() {
  QPixmap p(873, 50);  // 13095 x 750 twips, the wider of the bars
  QPainter g(&p);
  QLinearGradient s(0, 0, 0, p.height());
  s.setColorAt(0, QColor(0xee, 0xee, 0xee));
  s.setColorAt(1, QColor(0xcc, 0xcc, 0xcc));
  g.fillRect(p.rect(), s);
  return p;
}

QPixmap DisegnaPulsanteFont() {
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QFont f(QStringLiteral("Serif"));
  // A size in pixels keeps the letter in proportion to the 32-pixel picture whatever the screen's
  // resolution.
  f.setPixelSize(26);
  f.setBold(true);
  g.setFont(f);
  g.setPen(QColor(0x20, 0x20, 0x60));
  g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("A"));
  return p;
}

QPixmap Riferimento(int indice, std::string_view cartella) {
  // Checked before the file is looked for, or index 18 could load a stray menu_18.png.
  if (indice < 0 || indice >= NUMERO_RIFERIMENTI) return {};
  QPixmap p = DaFile(cartella, NomeRiferimento(indice));
  return p.isNull() ? DisegnaRiferimento(indice) : p;
}

QPixmap SfondoMenu(std::string_view cartella) {
  QPixmap p = DaFile(cartella, NOME_SFONDO_MENU);
  return p.isNull() ? DisegnaSfondoMenu() : p;
}

QPixmap SfondoBarra(std::string_view cartella) {
  QPixmap p = DaFile(cartella, NOME_SFONDO_BARRA);
  return p.isNull() ? DisegnaSfondoBarra() : p;
}

QPixmap PulsanteFont(std::string_view cartella) {
  QPixmap p = DaFile(cartella, NOME_FONT);
  return p.isNull() ? DisegnaPulsanteFont() : p;
}

}  // namespace ImmaginiMenu
