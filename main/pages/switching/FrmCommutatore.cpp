#include "main/pages/switching/FrmCommutatore.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/Twips.h"

namespace {

constexpr int IMG_LEFT = 98;
constexpr int IMG_TOP = 225;
constexpr int IMG_LARGHEZZA = 1155;
constexpr int IMG_ALTEZZA = 1095;

Disegno::Rettangolo Posto(double l, double t, double w, double h) { return Disegno::Rettangolo{l, t, w, h}; }

}  // namespace

// ---- The switch picture ----------------------------------------------------------------

ImmagineCommutatore::ImmagineCommutatore(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setCursor(Qt::PointingHandCursor);
}

void ImmagineCommutatore::Picture(const QPixmap& immagine) {
  immagine_ = immagine;
  resize(immagine_.size());
  update();
}

void ImmagineCommutatore::Appearance(int aspetto) {
  aspetto_ = aspetto;
  update();
}

void ImmagineCommutatore::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, immagine_);
  if (aspetto_ == 1) {
    // The 3-D look: a sunken edge, dark above and left, light below and right.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
}

void ImmagineCommutatore::mousePressEvent(QMouseEvent* evento) {
  evento->accept();
  emit MouseDown((evento->modifiers() & Qt::ShiftModifier) != 0);
}

void ImmagineCommutatore::mouseReleaseEvent(QMouseEvent* evento) {
  evento->accept();
  emit MouseUp();
}

// ---- The LEDs, in front of the picture ---------------------------------------------------

class FrmCommutatore::StratoLed final : public QWidget {
 public:
  explicit StratoLed(FrmCommutatore& form) : QWidget(&form), form_(form) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Disegno::Forma& led : form_.ShpLevAct) DisegnoQt::DisegnaForma(p, led);
  }

 private:
  FrmCommutatore& form_;
};

// ---- The window --------------------------------------------------------------------------

FrmCommutatore::FrmCommutatore(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FrmCommutatore"), amb_(ambiente) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  Orologio = [] { return ModGlobFunct::LeggiTempoMicrosecondi(); };
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);

  SHP_Contorno = Disegno::NuovaForma(Disegno::TipoForma::Rettangolo, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO, 3,
                                     0, false);
  ShpLevelS = Disegno::NuovaForma(Disegno::TipoForma::RettangoloArrotondato, 98, 180, 1155, 1140, 1,
                                  LogicaCommutatore::NERO, true);
  for (size_t i = 0; i < ShpLevAct.size(); ++i) {
    const LogicaCommutatore::Led& led = LogicaCommutatore::LED[i];
    ShpLevAct[i] = Disegno::NuovaForma(Disegno::TipoForma::Cerchio, led.Left, led.Top, LATO_LED, LATO_LED, 1,
                                       LogicaCommutatore::VERDE, true);
    ShpLevAct[i].coloreBordo = LogicaCommutatore::VERDE;
  }

  ImgLogoS = new ImmagineCommutatore(this);
  ImgLogoS->setObjectName("ImgLogoS");
  ImgLogoS->move(Twips::InPixel(IMG_LEFT), Twips::InPixel(IMG_TOP));
  ImgLogoS->Picture(ImmagineIncorporata());
  connect(ImgLogoS, &ImmagineCommutatore::MouseDown, this, &FrmCommutatore::ImgLogoS_MouseDown);
  connect(ImgLogoS, &ImmagineCommutatore::MouseUp, this, &FrmCommutatore::ImgLogoS_MouseUp);

  strato_ = new StratoLed(*this);
  strato_->setGeometry(rect());
  strato_->raise();

  Form_Load();
  hide();
}

QPixmap FrmCommutatore::ImmagineIncorporata() {
  // A dark round-cornered push button with a fuel-pump mark, drawn at the design size.
  QPixmap immagine(Twips::InPixel(IMG_LARGHEZZA), Twips::InPixel(IMG_ALTEZZA));
  immagine.fill(Qt::transparent);
  QPainter p(&immagine);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(immagine.rect()).adjusted(1, 1, -1, -1);
  QLinearGradient sfumatura(r.topLeft(), r.bottomLeft());
  sfumatura.setColorAt(0, QColor(92, 96, 104));
  sfumatura.setColorAt(1, QColor(36, 38, 44));
  p.setPen(QPen(QColor(20, 20, 20), 1.5));
  p.setBrush(sfumatura);
  p.drawRoundedRect(r, 10, 10);
  // The pump: body, nozzle hose and spout, in light grey.
  p.setPen(QPen(QColor(210, 214, 220), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const double cx = r.center().x() - 6;
  const double cy = r.center().y();
  p.drawRoundedRect(QRectF(cx - 10, cy - 14, 18, 28), 2, 2);
  p.drawLine(QPointF(cx - 6, cy - 8), QPointF(cx + 4, cy - 8));
  QPainterPath tubo;
  tubo.moveTo(cx + 8, cy - 10);
  tubo.lineTo(cx + 16, cy - 4);
  tubo.lineTo(cx + 16, cy + 10);
  tubo.quadTo(cx + 16, cy + 14, cx + 12, cy + 12);
  p.drawPath(tubo);
  return immagine;
}

void FrmCommutatore::Form_Load() {
  SHP_Contorno.coloreBordo = COLORE_CONTORNO;
  Lampeggio.Periodo = 200000;
  Lampeggio.Prossimo = 0;
  Lampeggio.Fase = 0;
  CaricaImgCommutatore(amb_.CartellaRadice + FILE_IMMAGINE);
  DimensionaAlone();
  ImgLogoS->Appearance(0);
  Sincronizza();
}

void FrmCommutatore::DimensionaAlone() {
  const double l = IMG_LEFT;
  const double t = IMG_TOP;
  const double w = Twips::DaPixel(ImgLogoS->width());
  const double h = Twips::DaPixel(ImgLogoS->height());
  ShpLevelS.posto = Posto(l - 60, t - 60, w + 105, h + 105);
  ShpLevelS.coloreRiempimento = LogicaCommutatore::NERO;
  update();
}

void FrmCommutatore::CaricaImgCommutatore(const std::string& percorso) {
  const std::string nativo = Piattaforma::PercorsoNativo(percorso);
  if (nativo.empty() || !Piattaforma::FileLeggibile(nativo)) return;
  QPixmap immagine;
  if (!immagine.load(QString::fromStdString(nativo)) || immagine.isNull()) return;
  ImgLogoS->Picture(immagine);
}

void FrmCommutatore::VisualizzaStatoCommutatore() {
  if (Orologio) Lampeggio.Avanza(Orologio);
  const std::array<uint32_t, LogicaCommutatore::NUMERO_LED> colori =
      LogicaCommutatore::ColoriLed(amb_.Modello, Lampeggio.Fase);
  // Only the LEDs whose colour changed are repainted, each in its own place.
  QRegion cambiati;
  for (size_t i = 0; i < ShpLevAct.size(); ++i) {
    Disegno::Forma& led = ShpLevAct[i];
    if (led.coloreRiempimento == colori[i] && led.coloreBordo == colori[i]) continue;
    led.coloreRiempimento = colori[i];
    led.coloreBordo = colori[i];
    const int margine = led.spessoreBordo + 2;
    cambiati += DisegnoQt::InPixel(led.posto).toAlignedRect().adjusted(-margine, -margine, margine, margine);
  }
  if (!cambiati.isEmpty()) strato_->update(cambiati);
}

void FrmCommutatore::ImgLogoS_MouseDown(bool shift) {
  const LogicaCommutatore::EsitoPressione esito =
      LogicaCommutatore::Premi(amb_.Comandi, amb_.Modello, shift);
  if (esito.Ignorata) return;
  if (esito.AspettoPremuto) {
    ImgLogoS->Appearance(1);
    ShpLevelS.coloreRiempimento = Colori::FACCIA_PULSANTE;
    update();
  }
  if (amb_.Pagine.SchedaCorrente == SCHEDA_CARBURAZIONE) RestituisciFuocoMappetta();
}

void FrmCommutatore::ImgLogoS_MouseUp() {
  ImgLogoS->Appearance(0);
  ShpLevelS.coloreRiempimento = LogicaCommutatore::NERO;
  update();
}

void FrmCommutatore::RestituisciFuocoMappetta() {
  // The keys the installer types keep going to the small map: its grid, or its value
  // box when the grid is hidden. The page is reached by its controls' names, as pages
  // never include each other.
  QWidget* pagina = amb_.Finestra(IdForm::FRM_GSKCarburazione);
  if (!pagina) return;
  pagina->setFocus(Qt::OtherFocusReason);
  QWidget* griglia = pagina->findChild<QWidget*>(QStringLiteral("GrdSmall"));
  if (griglia && !griglia->isHidden()) {
    griglia->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (QWidget* casella = pagina->findChild<QWidget*>(QStringLiteral("txtValEasy")))
    casella->setFocus(Qt::OtherFocusReason);
}

void FrmCommutatore::Sincronizza() {
  // The outline always covers the window; nothing else moves with the size.
  SHP_Contorno.posto = Posto(0, 0, Twips::DaPixel(width()), Twips::DaPixel(height()));
  if (strato_) strato_->setGeometry(rect());
  update();
}

void FrmCommutatore::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The outline follows the window even when a resize reached it while hidden.
  SHP_Contorno.posto = Posto(0, 0, Twips::DaPixel(width()), Twips::DaPixel(height()));
  // The switch body.
  p.fillRect(rect(), QColor(58, 60, 66));
  DisegnoQt::DisegnaForma(p, ShpLevelS);
  DisegnoQt::DisegnaForma(p, SHP_Contorno);
}
