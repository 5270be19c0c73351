/*
 * Draws the connection icon's pictures once, keeps them in IMG_BUFFER and shows the one
 * MostraImmagine selects. Clicks on the picture and on the home button leave the form as signals,
 * so the form itself changes no page. The artwork functions work in fractions of the side they are
 * given, which lets the same drawing serve other sizes.
 */
#include "main/shell/FRM_GSKConnected.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/PaginaCalibrazione.h"

namespace {

constexpr int LATO_IMMAGINE = 480;  // twips, IMG and the buffers
constexpr double PI = 3.14159265358979323846;

// Colours here are written blue, green, red: 0x1AA0F0 is red F0, green A0, blue 1A.
QColor Bgr(uint32_t colore) { return Colori::ColoreQt(colore); }

void DisegnaRicerca(QPainter& p, int fotogramma, double lato) {
  const double centro = lato / 2;
  const double raggio = lato * 0.34;
  const double punto = lato * 0.085;
  for (int i = 0; i < 5; ++i) {
    // The lit dot runs clockwise from the top, one place a frame.
    const double angolo = -PI / 2 + i * 2 * PI / 5;
    // Qt's y axis points down, so a growing angle turns clockwise: dot 1 is at -90 + 72 = -18
    // degrees, the upper right.
    const QPointF c(centro + raggio * std::cos(angolo), centro + raggio * std::sin(angolo));
    const bool acceso = i == fotogramma;
    p.setPen(Qt::NoPen);
    p.setBrush(acceso ? Bgr(0x1AA0F0) : Bgr(0xA0A0A0));  // amber lit, grey unlit
    // The lit dot is also 1.35 times larger, so the turning does not rest on colour alone.
    p.drawEllipse(c, acceso ? punto * 1.35 : punto, acceso ? punto * 1.35 : punto);
  }
  // The ECU in the middle.
  p.setBrush(Bgr(0x606060));
  p.drawRoundedRect(QRectF(centro - lato * 0.11, centro - lato * 0.11, lato * 0.22, lato * 0.22), 1.5, 1.5);
}

void DisegnaSpina(QPainter& p, double lato, const QColor& colore) {
  // A two-pin connector seen from the side.
  p.setPen(Qt::NoPen);
  p.setBrush(colore);
  p.drawRoundedRect(QRectF(lato * 0.30, lato * 0.38, lato * 0.30, lato * 0.28), 2, 2);
  p.drawRect(QRectF(lato * 0.60, lato * 0.42, lato * 0.14, lato * 0.05));
  p.drawRect(QRectF(lato * 0.60, lato * 0.57, lato * 0.14, lato * 0.05));
  p.drawRect(QRectF(lato * 0.16, lato * 0.49, lato * 0.14, lato * 0.06));
}

void DisegnaOffline(QPainter& p, double lato) {
  DisegnaSpina(p, lato, Bgr(0x808080));
  QPen pen(Bgr(0x2020D0), lato * 0.09, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Ring and bar come after the connector so that they cross over it.
  p.drawEllipse(QRectF(lato * 0.12, lato * 0.12, lato * 0.76, lato * 0.76));
  p.drawLine(QPointF(lato * 0.25, lato * 0.75), QPointF(lato * 0.75, lato * 0.25));
}

void DisegnaConnessa(QPainter& p, double lato) {
  p.setPen(QPen(Bgr(0x1E7A1E), lato * 0.04));
  p.setBrush(Bgr(0x2DB82D));
  p.drawEllipse(QRectF(lato * 0.08, lato * 0.08, lato * 0.84, lato * 0.84));
  // Round caps and joins keep the thick tick from showing sharp corners where its two strokes
  // meet.
  QPen spunta(Qt::white, lato * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(spunta);
  p.setBrush(Qt::NoBrush);
  QPainterPath percorso;
  percorso.moveTo(lato * 0.29, lato * 0.52);
  percorso.lineTo(lato * 0.44, lato * 0.67);
  percorso.lineTo(lato * 0.72, lato * 0.36);
  p.drawPath(percorso);
}

}  // namespace

void ImmagineCliccabile::mouseReleaseEvent(QMouseEvent* evento) {
  // The position test drops a press that is dragged off the picture before the button is released.
  if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) emit Click();
  QLabel::mouseReleaseEvent(evento);
}

FRM_GSKConnected::FRM_GSKConnected(QWidget* parent) : QWidget(parent) {
  setObjectName("FRM_GSKConnected");
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  const int lato = Twips::InPixel(LATO_IMMAGINE);
  // The buffers are filled before any MostraImmagine call can read them, and a change of picture
  // then costs no drawing.
  for (int i = 0; i < NUMERO_IMMAGINI; ++i) IMG_BUFFER[static_cast<size_t>(i)] = DisegnaImmagine(i, lato);

  IMG = new ImmagineCliccabile(this);
  IMG->setObjectName("IMG");
  Twips::Posiziona(*IMG, 180, 135, LATO_IMMAGINE, LATO_IMMAGINE);
  IMG->setAlignment(Qt::AlignCenter);
  connect(IMG, &ImmagineCliccabile::Click, this, &FRM_GSKConnected::IMG_Click);

  BUT_HOME = new PulsanteGsk(this, 780, 120, 585, 555);
  BUT_HOME->setObjectName("BUT_HOME");
  BUT_HOME->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, false));
  // The house is 8 pixels smaller than the 555 twips given to the button, which leaves room for
  // the button's edge.
  BUT_HOME->Picture(DisegnaCasa(Twips::InPixel(555) - 8));
  BUT_HOME->ButtonShape(PulsanteGsk::FORMA_ARROTONDATA);
  connect(BUT_HOME, &PulsanteGsk::Click, this, &FRM_GSKConnected::BUT_HOME_Click);

  SHP_Contorno.tipo = Disegno::TipoForma::Rettangolo;
  SHP_Contorno.spessoreBordo = 3;
  SHP_Contorno.opaca = false;
  // Form_Load sets the colours that paintEvent and the outline use, so it must run before the
  // first paint.
  Form_Load();
  // The form starts hidden and whoever owns it has to show it.
  hide();
}

void FRM_GSKConnected::Form_Load() {
  BackColor = COLORE_SFONDO;
  SHP_Contorno.coloreBordo = COLORE_CONTORNO;
}

// An index outside 0..6 is ignored and the current picture stays. As immagine_ starts at -1, the
// first valid index is set in every case, 0 included.
void FRM_GSKConnected::MostraImmagine(int32_t indice) {
  if (indice < 0 || indice >= NUMERO_IMMAGINI) return;
  // The picture already shown is not set again: the mark is not repainted for it.
  if (indice == immagine_) return;
  immagine_ = indice;
  IMG->setPixmap(IMG_BUFFER[static_cast<size_t>(indice)]);
}

void FRM_GSKConnected::BUT_HOME_Click() { emit SelezioneSchedaRichiesta(SCHEDA_MENU); }

void FRM_GSKConnected::IMG_Click() { emit PulsanteMenuRichiesto(4); }

// Shapes are placed in twips while the widget's size is in pixels, so both sides are converted
// before they are stored.
void FRM_GSKConnected::resizeEvent(QResizeEvent* evento) {
  // The outline covers the whole form, whatever size the main window gives it.
  SHP_Contorno.posto = {0, 0, static_cast<double>(Twips::DaPixel(width())), static_cast<double>(Twips::DaPixel(height()))};
  QWidget::resizeEvent(evento);
}

void FRM_GSKConnected::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Background picture: the form colour with a soft light from the top.
  QLinearGradient sfondo(0, 0, 0, height());
  // The factors are percentages: 108 is 8 percent brighter at the top, 104 slightly darker at the
  // bottom.
  sfondo.setColorAt(0, Bgr(BackColor).lighter(108));
  sfondo.setColorAt(1, Bgr(BackColor).darker(104));
  p.fillRect(rect(), sfondo);
  // The outline is drawn last because the gradient fills the whole form and would cover it.
  DisegnoQt::DisegnaForma(p, SHP_Contorno);
}

QPixmap FRM_GSKConnected::DisegnaImmagine(int32_t indice, int lato) {
  QPixmap immagine(lato, lato);
  // A new pixmap has undefined content, so it is cleared to transparent and the form's background
  // shows around the drawing.
  immagine.fill(Qt::transparent);
  QPainter p(&immagine);
  p.setRenderHint(QPainter::Antialiasing);
  const double l = lato;
  // An index outside 0..5, a negative one included, falls through to the connected picture; a
  // caller must keep to the range itself.
  if (indice >= 0 && indice < 5) DisegnaRicerca(p, indice, l);
  else if (indice == 5) DisegnaOffline(p, l);
  else DisegnaConnessa(p, l);
  return immagine;
}

QPixmap FRM_GSKConnected::DisegnaCasa(int lato) {
  QPixmap immagine(lato, lato);
  immagine.fill(Qt::transparent);
  QPainter p(&immagine);
  p.setRenderHint(QPainter::Antialiasing);
  const double l = lato;
  QPainterPath tetto;
  tetto.moveTo(l * 0.08, l * 0.50);
  tetto.lineTo(l * 0.50, l * 0.10);
  tetto.lineTo(l * 0.92, l * 0.50);
  p.setPen(QPen(Bgr(0x7A3C14), l * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tetto);
  p.setPen(Qt::NoPen);
  p.setBrush(Bgr(0xA05A28));
  // The walls start at 0.48, a little above the eaves at 0.50, so no gap opens under the roof.
  p.drawRect(QRectF(l * 0.22, l * 0.48, l * 0.56, l * 0.42));
  p.setBrush(Bgr(0xF0F0F0));
  // The door ends at 0.62 + 0.28 = 0.90, the same floor line as the walls at 0.48 + 0.42.
  p.drawRect(QRectF(l * 0.42, l * 0.62, l * 0.16, l * 0.28));
  return immagine;
}
