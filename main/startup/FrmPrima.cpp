/*
 * Shows a frameless splash picture drawn at run time, which either fades out or closes at once on
 * a left click. A 10 ms timer drives it: ticks do nothing until FADEME is true, then each lowers
 * livello_ and the window opacity. CLOSEMELOGO is the end signal, and the tick that finds it set
 * stops the timer and closes the window. Closing also deletes the object, so it must live on the
 * heap and not be used afterwards.
 */
#include "main/startup/FrmPrima.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "common/ui/Twips.h"

namespace {

// Image1 as designed (twips).
constexpr int LARGHEZZA_IMMAGINE = 5745;
constexpr int ALTEZZA_IMMAGINE = 2370;
constexpr int PERIODO_MS = 10;
constexpr int PASSO_LIVELLO = 25;

// The emblem: a disc in the brand's colour with its initial.
QIcon Emblema(const QColor& colore, QChar iniziale) {
  QIcon icona;
  for (int lato : {16, 32, 48, 64}) {
    QPixmap p(lato, lato);
    // A new pixmap has undefined content; without this fill the corners around the disc would show
    // garbage.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(colore);
    g.setPen(Qt::NoPen);
    g.drawEllipse(QRectF(0.5, 0.5, lato - 1.0, lato - 1.0));
    QFont f = g.font();
    f.setBold(true);
    // Integer pixels that scale with the icon: side 16 gives 10, side 64 gives 42.
    f.setPixelSize(lato * 2 / 3);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, lato, lato), Qt::AlignCenter, QString(iniziale));
    icona.addPixmap(p);
  }
  return icona;
}

// The splash picture: the program's name on the brand's colours.
QPixmap Immagine(const QSize& dimensione, const QString& nome, const QColor& colore) {
  QPixmap p(dimensione);
  QPainter g(&p);
  QLinearGradient sfondo(0, 0, 0, dimensione.height());
  sfondo.setColorAt(0, colore.lighter(160));
  sfondo.setColorAt(1, colore);
  g.fillRect(p.rect(), sfondo);
  g.setPen(QPen(colore.darker(150), 2));
  // The inset keeps the 2-pixel pen stroke inside the pixmap.
  g.drawRect(p.rect().adjusted(1, 1, -2, -2));
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(dimensione.height() / 3);
  g.setFont(f);
  g.setPen(Qt::white);
  // Centred in the upper four fifths, which leaves room for the smaller line centred in the lower
  // half.
  g.drawText(p.rect().adjusted(0, 0, 0, -dimensione.height() / 5), Qt::AlignCenter, nome);
  f.setBold(false);
  f.setPixelSize(dimensione.height() / 9);
  g.setFont(f);
  g.drawText(p.rect().adjusted(0, dimensione.height() / 2, 0, 0), Qt::AlignCenter, "LPG / CNG");
  return p;
}

const QColor COLORE_NORMALE(0, 84, 166);
const QColor COLORE_TESSARO(176, 32, 40);

}  // namespace

namespace ModMain {

// Exact, case-sensitive match on the system name; a name not listed here counts as a newer system.
bool SistemaVecchio(const ModGlobFunct::RecVersioneWindows& versione) {
  const std::string& n = versione.Nome;
  return n == "Windows 95" || n == "Windows 3.x" || n == "Windows 98" || n == "Win32s on Windows 3.1";
}

void ImpostaTopmostForm(QWidget& form, bool inPrimoPiano, const ModGlobFunct::RecVersioneWindows& versione) {
  if (SistemaVecchio(versione)) return;
  // Without this return, a call that changes nothing would still hide and show the window again.
  if (form.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == inPrimoPiano) return;
  const bool visibile = form.isVisible();
  form.setWindowFlag(Qt::WindowStaysOnTopHint, inPrimoPiano);
  // Changing a window's flags hides it; one on screen is shown again in place.
  if (visibile) form.show();
}

}  // namespace ModMain

// The emblems and Image1 must exist before Form_Load, which uses them and starts the timer.
FrmPrima::FrmPrima(const DatiMarchio& marchio, const ModGlobFunct::RecVersioneWindows& versione, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), marchio_(marchio), versione_(versione) {
  setObjectName("FrmPrima");
  setAttribute(Qt::WA_DeleteOnClose);
  piciconormale = Emblema(COLORE_NORMALE, 'B');
  picicotessaro = Emblema(COLORE_TESSARO, 'T');
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Timer1.setInterval(PERIODO_MS);
  connect(&Timer1, &QTimer::timeout, this, &FrmPrima::Timer1_Timer);
  Form_Load();
}

// The reference points into this window and is valid only while the window exists.
const QIcon& FrmPrima::IconaMarchio() const {
  return marchio_.Emblema == EmblemaMarchio::Tessaro ? picicotessaro : piciconormale;
}

// Qt's offscreen and minimal platforms have no real desktop to blend a window with.
bool FrmPrima::DesktopTrasparente() {
  const QString p = QGuiApplication::platformName();
  return p != "offscreen" && p != "minimal";
}

void FrmPrima::Form_Load() {
  CLOSEMELOGO = false;
  FADEME = false;
  livello_ = 225;
  const QRect r = Twips::Rettangolo(0, 0, LARGHEZZA_IMMAGINE, ALTEZZA_IMMAGINE);
  Image1->setGeometry(r);
  const bool tessaro = marchio_.Emblema == EmblemaMarchio::Tessaro;
  Image1->setPixmap(Immagine(r.size(), QString::fromStdString(marchio_.NomeProgramma),
                             tessaro ? COLORE_TESSARO : COLORE_NORMALE));
  setFixedSize(r.size());
  setWindowIcon(IconaMarchio());
  if (!ModMain::SistemaVecchio(versione_)) ImpostaFinestraTrasparente();
  if (QScreen* schermo = QGuiApplication::primaryScreen()) {
    QRect area = schermo->geometry();
    // Adding the screen's origin keeps the window on the primary screen when that does not start
    // at 0,0.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  Timer1.start();
}

void FrmPrima::ImpostaFinestraTrasparente() {
  trasparenza_ = DesktopTrasparente();
  if (trasparenza_) setWindowOpacity(1.0);
}

void FrmPrima::mousePressEvent(QMouseEvent* evento) {
  if (evento->button() == Qt::LeftButton && Image1->geometry().contains(evento->position().toPoint())) {
    Image1_Click();
    return;
  }
  QWidget::mousePressEvent(evento);
}

void FrmPrima::Image1_Click() {
  // Stopped first, so that no tick can call Scarica again before the deletion.
  Timer1.stop();
  CLOSEMELOGO = true;
  Scarica();
}

void FrmPrima::Timer1_Timer() {
  if (CLOSEMELOGO) {
    Timer1.stop();
    Scarica();
    return;
  }
  if (!FADEME) return;
  // True only on the first fading tick, since later ones find a lower level or CLOSEMELOGO set;
  // the window gives up its topmost place once.
  if (livello_ == 225) ModMain::ImpostaTopmostForm(*this, false, versione_);
  if (!trasparenza_) {
    // Nothing to fade on this desktop.
    CLOSEMELOGO = true;
    return;
  }
  // From 225, eight ticks lower the level to 25 (opacity about 0.1); the ninth sets CLOSEMELOGO
  // here and the tenth closes. The fade thus takes about 100 ms, and the level never reaches 0.
  if (livello_ <= PASSO_LIVELLO) {
    CLOSEMELOGO = true;
    return;
  }
  livello_ -= PASSO_LIVELLO;
  if (!ModMain::SistemaVecchio(versione_)) setWindowOpacity(livello_ / 255.0);
}

void FrmPrima::Scarica() {
  // Deleted once control is back in the event loop, never inside its own handler.
  close();
}
