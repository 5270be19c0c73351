/*
 * Builds the launcher's window and turns clicks, timer ticks and window events into changes of the
 * shared StatoLauncher. The constructor creates the controls hidden, with one set of tool
 * controls; CreaLeCheckBox adds the others and loads the key animation's frames. A click on a tool
 * starts nothing itself: it stores the command line and the tool's index, then sets FineCiclo, the
 * same flag a close request sets. Two timers read the state to move the progress bar and the key
 * animation.
 */
#include "launcher/FrmSuite.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPainter>
#include <QPolygon>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "launcher/ProgressBar.h"

namespace Corvane {

QPixmap ImmaginePlayIncorporata() {
  QPixmap p(32, 32);
  // A new pixmap's content is undefined until it is filled.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0, 0, 255));
  g.drawPolygon(QPolygon({QPoint(7, 4), QPoint(28, 16), QPoint(7, 28)}));
  return p;
}

QPixmap ImmagineStopIncorporata() {
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.fillRect(QRect(6, 6, 20, 20), QColor(255, 0, 0));
  return p;
}

QPixmap IconaIncorporata() {
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(26, 42, 58));
  g.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  g.setBrush(QColor(255, 192, 0));
  g.drawPolygon(QPolygon({QPoint(18, 4), QPoint(8, 18), QPoint(15, 18), QPoint(12, 28), QPoint(24, 13), QPoint(17, 13)}));
  return p;
}

// The contour lies over other widgets, so mouse events must pass through it to reach them.
Contorno::Contorno(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Contorno::ColoreBordo(uint32_t colore) {
  colore_ = colore;
  update();
}

void Contorno::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QPen penna(Colori::ColoreQt(colore_));
  penna.setWidth(3);
  penna.setJoinStyle(Qt::MiterJoin);
  p.setPen(penna);
  // The pen is 3 pixels wide and centred on the path; the inset of 1.5 keeps the whole stroke
  // inside. In a 100 pixel width the path runs from 1.5 to 98.5 and the stroke from 0 to 100.
  p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

// The form keeps a reference to the state, which must outlive it.
FrmSuite::FrmSuite(StatoLauncher& stato)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      stato_(stato) {
  setObjectName("FrmSuite");
  setWindowIcon(QIcon(IconaIncorporata()));
  // The stacking of the design: background, logo, contour, then everything else.
  IMG_Back = new QLabel(this);
  IMG_Back->setObjectName("IMG_Back");
  IMG_Back->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  IMG_Back->hide();
  IMG_Logo = new QLabel(this);
  IMG_Logo->setObjectName("IMG_Logo");
  IMG_Logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  IMG_Logo->hide();
  SHP_Contorno = new Contorno(this);
  SHP_Contorno->setObjectName("SHP_Contorno");
  SHP_Contorno->hide();

  CreaControlliStrumento(0);

  CHK_StopSearch = new PulsanteGsk(this);
  CHK_StopSearch->setObjectName("CHK_StopSearch");
  CHK_StopSearch->Modo(PulsanteGsk::ModoPulsante::Check);
  CHK_StopSearch->hide();
  connect(CHK_StopSearch, &PulsanteGsk::Click, this, [this] { CHK_StopSearch_Click(); });

  ProgBar = new ProgressBar(this);
  ProgBar->setObjectName("ProgBar");
  ProgBar->ReadProperties(ProgressBar::DisegnoLauncher());
  ProgBar->hide();

  LAB_Logger = new QLabel(this);
  LAB_Logger->setObjectName("LAB_Logger");
  LAB_Logger->setAlignment(Qt::AlignCenter);
  LAB_Logger->setAutoFillBackground(true);
  LAB_Logger->hide();

  PIC_PLAY = ImmaginePlayIncorporata();
  PIC_STOP = ImmagineStopIncorporata();
  // Needs the button and both pictures, so it comes after them.
  AggiornaImmagineStop();

  // Only the intervals are set here; the timers are not started.
  TMR_ProgBar.setInterval(50);
  connect(&TMR_ProgBar, &QTimer::timeout, this, [this] { TMR_ProgBar_Timer(); });
  TMR_KeyAnimate.setInterval(500);
  connect(&TMR_KeyAnimate, &QTimer::timeout, this, [this] { TMR_KeyAnimate_Timer(); });

  // Designed 640 x 480 twips-wise, fixed border; the layout places it.
  resize(640, 480);
}

FrmSuite::~FrmSuite() {
  TMR_ProgBar.stop();
  TMR_KeyAnimate.stop();
}

// Appends the button, icon and key label of one tool. The index must equal the current length of
// the three vectors, because the click handler and the object names use it as the position.
void FrmSuite::CreaControlliStrumento(int i) {
  auto* c = new PulsanteGsk(this);
  c->setObjectName(QString("CHK_Command_%1").arg(i));
  c->Modo(PulsanteGsk::ModoPulsante::Check);
  c->Value(false);
  c->hide();
  connect(c, &PulsanteGsk::Click, this, [this, i] { CHK_Command_Click(i); });
  CHK_Command.push_back(c);

  auto* icona = new QLabel(this);
  icona->setObjectName(QString("PIC_Command_%1").arg(i));
  icona->setFrameStyle(QFrame::Box | QFrame::Plain);
  icona->setLineWidth(1);
  icona->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  icona->hide();
  PIC_Command.push_back(icona);

  auto* chiave = new QLabel(this);
  chiave->setObjectName(QString("PIC_Key_%1").arg(i));
  chiave->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  chiave->setAutoFillBackground(true);
  // In pixels: left 328, top 8, width 61, height 57.
  chiave->setGeometry(QRect(4920 / 15, 120 / 15, 915 / 15, 855 / 15));
  chiave->hide();
  PIC_Key.push_back(chiave);
}

// Can be called again: controls that exist are kept and only missing ones are added, while the
// frames are reloaded from scratch. With index 0 made by the constructor, ultimo = 3 adds 1, 2 and
// 3. fotogrammi must not exceed the entries of FileFotogrammi.
void FrmSuite::CreaLeCheckBox(uint8_t ultimo, uint8_t fotogrammi) {
  for (int i = 1; i <= ultimo; ++i) {
    if (static_cast<size_t>(i) >= CHK_Command.size()) CreaControlliStrumento(i);
  }
  PIC_Key_Ref.clear();
  for (int j = 0; j < fotogrammi; ++j) {
    QPixmap p;
    const std::string& file = stato_.ImpostazioniSuite.FileFotogrammi[static_cast<size_t>(j)];
    // A frame without a file, or one that fails to load, stays as a null pixmap so that later
    // frames keep their index; the animation shows it as an empty label.
    if (file != NESSUN_FILE) p.load(QString::fromStdString(Piattaforma::PercorsoNativo(file)));
    PIC_Key_Ref.push_back(p);
  }
}

void FrmSuite::CHK_Command_Click(int indice) {
  // A button can exist without a tool behind it; its click does nothing.
  if (indice < 0 || static_cast<size_t>(indice) >= stato_.Strumenti.size()) return;
  CHK_Command[static_cast<size_t>(indice)]->Enabled(false);
  const RecStrumentoSuite& t = stato_.Strumenti[static_cast<size_t>(indice)];
  // A port outside 0 to 100, such as a negative one, leaves the tool's port file untouched.
  if (stato_.PortaTrovata >= 0 && stato_.PortaTrovata <= 100) {
    // " n " and CR LF, as the tools read it; a file that cannot be written stays as it was.
    const std::string riga = " " + std::to_string(stato_.PortaTrovata) + " \r\n";
    Piattaforma::ScriviFileAtomico(t.FilePorta, riga);
  }
  // The two parts are joined as they are, with no space put between them.
  stato_.RigaComando = t.Eseguibile + t.Argomenti;
  stato_.StrumentoScelto = indice;
  stato_.FineCiclo = true;
}

// Each click flips the search. Stopping it also disables the button, so the user cannot restart it
// until other code enables the button again; starting it turns the key animation on.
void FrmSuite::CHK_StopSearch_Click() {
  stato_.RicercaAttiva = !stato_.RicercaAttiva;
  if (!stato_.RicercaAttiva) {
    CHK_StopSearch->Enabled(false);
  } else {
    stato_.AnimazioneAttiva = true;
  }
  // Comes last because the picture depends on the enabled state set above.
  AggiornaImmagineStop();
}

void FrmSuite::AggiornaImmagineStop() {
  const bool giu = CHK_StopSearch->Value() || !CHK_StopSearch->Enabled();
  CHK_StopSearch->Picture(giu ? PIC_PLAY : PIC_STOP);
}

// Hides the window and asks the launcher's loop to end. The result is true only for a close by the
// user; closeEvent does not use it.
bool FrmSuite::QueryUnload(int modo) {
  hide();
  stato_.FineCiclo = true;
  return modo == CHIUSURA_UTENTE;
}

void FrmSuite::closeEvent(QCloseEvent* evento) {
  // The window stays until the launcher has ended; the close only asks for the end.
  QueryUnload(CHIUSURA_UTENTE);
  // Without this Qt would go on to close the window itself.
  evento->ignore();
}

void FrmSuite::Mantieni() {
  // The visibility test keeps a hidden window hidden, since showMaximized would bring it back. The
  // isMaximized test ends the chain of calls, as maximizing itself raises the state and resize
  // events that lead here.
  if (stato_.ImpostazioniSuite.SchermoIntero && isVisible() && !isMaximized()) showMaximized();
}

void FrmSuite::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  if (evento->type() == QEvent::WindowStateChange) Mantieni();
}

void FrmSuite::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  Mantieni();
}

// Moves the bar one step per tick and wraps from Max to Min while searching; once a tool is found
// the bar stays full.
void FrmSuite::TMR_ProgBar_Timer() {
  if (ProgBar->isHidden()) return;
  if (stato_.StrumentoTrovato) {
    if (ProgBar->Position() != ProgBar->Max()) ProgBar->Position(ProgBar->Max());
    return;
  }
  if (ProgBar->Position() < ProgBar->Max()) {
    ProgBar->Position(ProgBar->Position() + 1);
  } else {
    ProgBar->Position(ProgBar->Min());
  }
}

// While the animation is on, the frames run in a circle. Once it is off, the index still advances
// one frame per tick up to the resting frame and stays there: with 4 frames and FotogrammaFinale 9
// the rest is frame 3, so index 1 goes to 2, then 3.
void FrmSuite::TMR_KeyAnimate_Timer() {
  const int32_t ultimo = static_cast<int32_t>(PIC_Key_Ref.size()) - 1;
  if (ultimo < 0) return;
  if (stato_.AnimazioneAttiva) {
    ++stato_.IndiceFotogramma;
    if (stato_.IndiceFotogramma > ultimo) stato_.IndiceFotogramma = 0;
  } else {
    // A resting frame past the last one loaded rests on the last one.
    const int32_t finale = std::min<int32_t>(stato_.ImpostazioniSuite.FotogrammaFinale, ultimo);
    if (stato_.IndiceFotogramma < finale) ++stato_.IndiceFotogramma;
  }
  // The index lives in the shared state and may not fit the frames now loaded, for example after a
  // reload with fewer of them.
  if (stato_.IndiceFotogramma < 0 || stato_.IndiceFotogramma > ultimo) return;
  const QPixmap& p = PIC_Key_Ref[static_cast<size_t>(stato_.IndiceFotogramma)];
  for (QLabel* k : PIC_Key) {
    if (p.isNull())
      k->clear();
    else
      k->setPixmap(p);
  }
}

}  // namespace Corvane
