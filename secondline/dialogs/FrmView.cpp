/*
 * Runs the signal viewer: a plot image that takes the traces, surrounded by controls for channels,
 * gain, offset, time scale and the part of the file shown. The handlers write the user's choice
 * into the shared state v_, bring the widgets in line with it, then have g_ draw through
 * PctSignalView. Form_Load has to follow construction, because it reads the settings and either
 * starts a recording or, offline, locks the window in stop. While recording, Timer1 drives g_;
 * pressing stop or closing the window then just raises flags in v_, and a later tick asks about
 * saving, reads the file back and closes.
 */
#include "secondline/dialogs/FrmView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <exception>

#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/ModDiz.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/AmbientePaginaZU740.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/ModDizUi.h"

namespace R = RegoleFrmView;

namespace {

constexpr int NERO = 0x000000;
constexpr int BIANCO = 0xFFFFFF;
// The presence boxes' fixed backgrounds (&HBBGGRR).
constexpr std::array<uint32_t, NUMERO_CANALI_VIEW> SFONDI_CHK{0xFFFF00, 0x00FFFF, 0x0080FF, 0x0000FF,
                                                              0x00FF00, 0xFF8080, 0xFFFFFF, 0xFF00FF};
constexpr int TESTO_ATTESA_RISPOSTA = 43;  // dictionary entry shown while the ECU is silent

QColor Colore(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Keeps the fraction, so that callers choose the rounding: floor for traces, nearest for the image
// size, none for painter coordinates.
double Px(double twips) { return twips / Twips::TWIPS_PER_PIXEL; }

// Fractions of a twip are cut off before the conversion to pixels; row heights computed as doubles
// rely on this.
void Posiziona(QWidget& w, double left, double top, double width, double height) {
  Twips::Posiziona(w, static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height));
}

// The tick the shown boxes carry.
QPixmap Spunta(int lato) {
  // The coordinates are fractions of the side, so the tick scales with the box: for a side of 12
  // the pen is 2 wide and the two strokes meet at (5.04, 9).
  QPixmap p(lato, lato);
  p.fill(Qt::white);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0, 128, 0), lato / 6.0));
  g.drawLine(QPointF(lato * 0.2, lato * 0.5), QPointF(lato * 0.42, lato * 0.75));
  g.drawLine(QPointF(lato * 0.42, lato * 0.75), QPointF(lato * 0.82, lato * 0.22));
  return p;
}

// Each replacement shortens the text by one character and the search restarts from the beginning,
// so the loop ends and even "\r\r\n" shrinks to a single "\n".
std::string Schermo(std::string testo) {
  for (size_t p; (p = testo.find("\r\n")) != std::string::npos;) testo.replace(p, 2, "\n");
  return testo;
}

}  // namespace

// ---- the plot ----------------------------------------------------------------------

void EtichettaView::mouseReleaseEvent(QMouseEvent* e) {
  // A press that is dragged off the label before the release has no effect. Rilasciato may be left
  // unset; the button is passed on so that the owner can tell left from right.
  QLabel::mouseReleaseEvent(e);
  if (Rilasciato && rect().contains(e->position().toPoint())) Rilasciato(e->button());
}

// The bar is held by reference and read while painting, so its owner must keep it alive as long as
// this widget can paint.
PctSignalView::PctSignalView(R::BarraCaricamento& barra, QWidget* genitore)
    : QWidget(genitore),
      immagine_(static_cast<int>(std::lround(Px(R::LARGHEZZA_PLOT))),
                static_cast<int>(std::lround(Px(R::ALTEZZA_PLOT))), QImage::Format_RGB32),
      barra_(barra) {
  setObjectName("PctSignal");
  // With tracking on, moves arrive with no button pressed, which is what lets the cursor line
  // follow the pointer.
  setMouseTracking(true);
  // Qt no longer erases the background before a paint, so paintEvent has to cover the strip beside
  // the image itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  immagine_.fill(Qt::black);
  // The grid is a layer over the image, built once: clearing the image keeps it.
  for (const R::Punto& p : R::PuntiGriglia()) {
    griglia_.push_back(QRect(static_cast<int>(Px(p.X)), static_cast<int>(Px(p.Y)), 2, 2));
  }
}

// Erases the traces alone: grid, cursor line and loading bar are painted over the image in
// paintEvent and are not part of it.
void PctSignalView::Pulisci() {
  immagine_.fill(Qt::black);
  update();
}

// Opens a batch of drawing. While the counter is above zero, Linea and PulisciBanda change pixels
// without asking for a repaint; each call needs its FineDisegno.
void PctSignalView::InizioDisegno() { ++inCorso_; }

// Batches may nest: after two starts, the first end leaves the counter at 1 and the second brings
// it to 0 and repaints once. An extra call cannot push the counter below zero.
void PctSignalView::FineDisegno() {
  if (inCorso_ > 0) --inCorso_;
  if (inCorso_ == 0) update();
}

// The traces are horizontal and vertical steps: written straight into the image's
// pixels, clipped to it.
void PctSignalView::Linea(double x1, double y1, double x2, double y2, int32_t colore) {
  // Floor, not a cast: -0.5 becomes column -1 and is clipped, where truncation would draw it in
  // column 0.
  int a = static_cast<int>(std::floor(Px(x1))), b = static_cast<int>(std::floor(Px(y1)));
  int d = static_cast<int>(std::floor(Px(x2))), e = static_cast<int>(std::floor(Px(y2)));
  // The colour is packed with red in the low byte, the reverse of QRgb: 0x0080FF gives red 255,
  // green 128, blue 0.
  const QRgb c = qRgb(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF);
  const int w = immagine_.width(), h = immagine_.height();
  // A row outside the image is dropped whole, while the ends are cut to it. In an image 600 wide,
  // a step from 620 to 590 is swapped to 590..620 and drawn as 590..599; one wholly to the right
  // leaves the loop with nothing to do.
  if (b == e) {
    if (b < 0 || b >= h) return;
    if (a > d) std::swap(a, d);
    a = std::max(a, 0);
    d = std::min(d, w - 1);
    auto* riga = reinterpret_cast<QRgb*>(immagine_.scanLine(b));
    for (int x = a; x <= d; ++x) riga[x] = c;
  } else if (a == d) {
    if (a < 0 || a >= w) return;
    if (b > e) std::swap(b, e);
    b = std::max(b, 0);
    e = std::min(e, h - 1);
    for (int y = b; y <= e; ++y) reinterpret_cast<QRgb*>(immagine_.scanLine(y))[a] = c;
  } else {
    // Slanted lines are left to QPainter, which does its own clipping; width 0 is a pen one pixel
    // wide.
    QPainter p(&immagine_);
    p.setPen(QPen(QColor(c), 0));
    p.drawLine(a, b, d, e);
  }
  if (inCorso_ == 0) update();
}

// Blackens a vertical strip over the full height. The left edge is rounded down and the right one
// up, so partly covered columns go too: from 10.2 to 12.1 pixels, columns 10, 11 and 12 are
// cleared. Edges beyond the image are cut to it.
void PctSignalView::PulisciBanda(double x1, double x2) {
  const int a = std::max(0, static_cast<int>(std::floor(Px(x1))));
  const int b = std::min(immagine_.width(), static_cast<int>(std::ceil(Px(x2))));
  for (int y = 0; y < immagine_.height(); ++y) {
    auto* riga = reinterpret_cast<QRgb*>(immagine_.scanLine(y));
    for (int x = a; x < b; ++x) riga[x] = qRgb(0, 0, 0);
  }
  if (inCorso_ == 0) update();
}

// The position is in twips. The line is not drawn into the image, so moving it needs a repaint but
// no new drawing of the traces.
void PctSignalView::ImpostaXCursore(double x) {
  xCursore_ = x;
  update();
}

// The order is the layering: traces, grid dots, cursor line, then the loading bar on top.
// Ridisegni counts the paints.
void PctSignalView::paintEvent(QPaintEvent*) {
  ++Ridisegni;
  QPainter p(this);
  p.drawImage(0, 0, immagine_);
  p.fillRect(rect().adjusted(immagine_.width(), 0, 0, 0), Qt::black);
  const QColor grigio(224, 224, 224);
  for (const QRect& r : griglia_) p.fillRect(r, grigio);
  // The cursor line from y = -45 to 7155.
  p.setPen(QPen(Qt::white, 0));
  // The half pixel puts the line at the middle of its column: column 10 is drawn at 10.5.
  const double xc = std::floor(Px(xCursore_)) + 0.5;
  p.drawLine(QPointF(xc, Px(-45)), QPointF(xc, Px(7155)));
  // The bar's fields are read afresh at each paint, so showing, hiding or growing it takes a
  // change of the fields and an update().
  if (barra_.Visibile) {
    const QRectF etichetta(Px(2265), Px(3090), Px(R::BarraCaricamento::LARGHEZZA_ETICHETTA), Px(375));
    p.fillRect(etichetta, Qt::white);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(etichetta);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(13.5);
    p.setFont(f);
    p.drawText(etichetta, Qt::AlignCenter, TestoQt::DaByte(barra_.Testo));
    // The band in mask-pen mode: yellow ANDed with what lies under it, so the
    // label's dark text stays readable through it.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    // ANDed with yellow, the white ground (255, 255, 255) turns to (255, 255, 0) while black text
    // stays (0, 0, 0).
    p.fillRect(QRectF(Px(2340), Px(3135), Px(barra_.Larghezza), Px(300)), QColor(255, 255, 0));
  }
}

void PctSignalView::mouseMoveEvent(QMouseEvent* e) {
  // The position goes out in twips, the unit of ImpostaXCursore and of the trace coordinates.
  if (Mosso) Mosso(Twips::DaPixel(static_cast<int>(e->position().x())));
}

// ---- the window ----------------------------------------------------------------------

template <typename F>
void FrmView::Passo(const char* luogo, F&& f) {
  // Turns a std::exception from f into a message that begins with luogo, then returns normally, so
  // the caller goes on with its next step. Whatever f had done before the throw stays done. A
  // return inside f ends that step alone.
  try {
    f();
  } catch (const std::exception& e) {
    Messaggi::Mostra(std::string(luogo) + e.what(), PulsantiMessaggio::Ok, IconaMessaggio::Critico);
  }
}

FrmView::FrmView(AmbientePaginaZU740& ambiente, QWidget* proprietario)
    : QDialog(proprietario), a_(ambiente), c_(ambiente.Contesto()), v_(c_) {
  setObjectName("FrmView");
  setWindowTitle("View");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Has to come before g_ is built, because g_ takes the plot widget created here.
  CreaControlli();
  g_ = std::make_unique<LogicaGraficoFrmView>(c_, v_, *PctSignal);
  g_->TestoAttesaRisposta = ModDiz::TestoDizionario(c_, TESTO_ATTESA_RISPOSTA);
  // Mostra is given the clock's time and answers whether the bar needs repainting; the plot is
  // updated when it says so.
  v_.MostraCaricamento = [this](bool mostra, const std::string& testo) {
    if (barra_.Mostra(mostra, testo, c_.Orologio.Microsecondi())) PctSignal->update();
  };
  v_.VistaEstesa = a_.Stato().MostraControlliNascosti;
  // A count of zero or less becomes 4. These are working copies for the cylinder and coil frame:
  // CmdEscCylCoil_Click changes them and the rpm constant, not Blocco3.
  const int cil = c_.Dati.Blocco3.Cilindri, bob = c_.Dati.Blocco3.Bobine;
  cilindri_ = cil > 0 ? cil : 4;
  bobine_ = bob > 0 ? bob : 4;
}

FrmView::~FrmView() = default;

// Answers from the REC button itself. Code that calls setChecked must call OptRun_Click too,
// because Qt emits clicked for the user's press and not for setChecked, and v_.Registrazione would
// stay behind.
bool FrmView::Registrazione() const { return OptRun[0]->isChecked(); }

// Positions are in twips. Later siblings lie above earlier ones, so the two frames are built last
// in order to open over the plot and the channel labels.
void FrmView::CreaControlli() {
  setFixedSize(Twips::InPixel(11040), Twips::InPixel(8220));
  auto pulsante = [&](const char* nome, const char* testo, const char* suggerimento, double l, double t, double w,
                      double h) {
    auto* b = new QPushButton(QString::fromUtf8(testo), this);
    b->setObjectName(nome);
    b->setToolTip(QString::fromUtf8(suggerimento));
    // Otherwise Enter, pressed anywhere in the dialog, could trigger one of these buttons.
    b->setAutoDefault(false);
    Posiziona(*b, l, t, w, h);
    return b;
  };
  auto etichetta = [&](QWidget* genitore, const std::string& nome, const char* testo, double l, double t, double w,
                       double h) {
    auto* e = new QLabel(QString::fromUtf8(testo), genitore);
    e->setObjectName(QString::fromStdString(nome));
    Posiziona(*e, l, t, w, h);
    return e;
  };
  CmdOpen = pulsante("CmdOpen", "Open", "Open a file", 60, 60, 480, 420);
  CmdSaveLogOsc = pulsante("CmdSaveLogOsc", "Save", "Save the data shown", 570, 60, 480, 420);
  CmdReload = pulsante("CmdReload", "Reload", "Read the file again", 1080, 60, 660, 420);
  CmdReset = pulsante("CmdReset", "Reset", "Reset the vertical scales", 1770, 60, 540, 420);
  for (int i = 0; i < 2; ++i) {
    // Both buttons share one parent, so Qt keeps them exclusive: checking STOP unchecks REC, which
    // closeEvent depends on.
    OptRun[i] = new QRadioButton(i == 0 ? "REC" : "STOP", this);
    OptRun[i]->setObjectName(QString::fromStdString(ControlliZU740::Nome("OptRun", i)));
    Posiziona(*OptRun[i], 2400 + i * 900, 120, 870, 300);
  }
  LblSecDivT = etichetta(this, "LblSecDivT", "Sec/Div", 4320, 150, 780, 270);
  CmdSecDivM = pulsante("CmdSecDivM", "-", "Fewer seconds per division", 5100, 60, 420, 420);
  LblSecDiv = etichetta(this, "LblSecDiv", "", 5550, 120, 1080, 330);
  LblSecDiv->setAlignment(Qt::AlignCenter);
  LblSecDiv->setFrameShape(QFrame::Box);
  CmdSecDivP = pulsante("CmdSecDivP", "+", "More seconds per division", 6660, 60, 420, 420);
  LblOffsetTime = etichetta(this, "LblOffsetTime", "", 7500, 120, 2700, 330);
  LblOffsetTime->setFrameShape(QFrame::Box);
  LblOffsetTime->setAlignment(Qt::AlignCenter);
  {
    QFont f = LblOffsetTime->font();
    f.setBold(true);
    LblOffsetTime->setFont(f);
  }

  // This strip has the plot's top and height, so a zero marker placed at y = offset lines up with
  // its channel's zero on the plot.
  PctOffset = new QWidget(this);
  PctOffset->setObjectName("PctOffset");
  PctOffset->setAutoFillBackground(true);
  PctOffset->setStyleSheet("background-color: black;");
  Posiziona(*PctOffset, 1665, 585, 195, R::ALTEZZA_PLOT);
  PctSignal = new PctSignalView(barra_, this);
  Posiziona(*PctSignal, 1845, 585, R::LARGHEZZA_PLOT, R::ALTEZZA_PLOT);
  PctSignal->Mosso = [this](double x) { PctSignal_MouseMove(x); };

  // Drawn once and kept; ImpostaMostra shows the same picture in each ticked box.
  spunta_ = Spunta(Twips::InPixel(240)).toImage();
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    auto* l = new EtichettaView(this);
    l->setObjectName(QString::fromStdString(ControlliZU740::Nome("LblSignal", ch)));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    l->setFrameShape(QFrame::Box);
    ControlliZU740::ImpostaColoreSfondo(*l, NERO);
    // A left release selects the channel first and then goes on to LblSignal_MouseUp, which acts
    // on the right button alone.
    l->Rilasciato = [this, ch](Qt::MouseButton b) {
      if (b == Qt::LeftButton) LblSignal_Click(ch);
      LblSignal_MouseUp(ch, b);
    };
    LblSignal[ch] = l;
    auto* m = new EtichettaView(this);
    m->setObjectName(QString::fromStdString(ControlliZU740::Nome("PctMostra", ch)));
    m->setFrameShape(QFrame::Box);
    m->setAutoFillBackground(true);
    m->Rilasciato = [this, ch](Qt::MouseButton b) {
      if (b == Qt::LeftButton) PctMostra_Click(ch);
    };
    // A starting place only: ResizeVisiblePicture moves the box into its channel's row.
    Posiziona(*m, 1380, 585, 240, 240);
    PctMostra[ch] = m;
    auto* z = new QLabel(">", PctOffset);
    z->setObjectName(QString::fromStdString(ControlliZU740::Nome("LblZero", ch)));
    QFont f = z->font();
    f.setBold(true);
    f.setPointSizeF(9.75);
    z->setFont(f);
    ControlliZU740::ImpostaColoreTesto(*z, 0x0000FF);
    Posiziona(*z, 0, 0, 195, R::ALTEZZA_ZERO);
    z->hide();
    LblZero[ch] = z;
  }
  CmbChnInj = new QComboBox(this);
  CmbChnInj->setObjectName("CmbChnInj");
  Posiziona(*CmbChnInj, 780, 585, 570, 300);

  SldSample = new QSlider(Qt::Horizontal, this);
  SldSample->setObjectName("SldSample");
  SldSample->setToolTip("Offset");
  Posiziona(*SldSample, 1665, 7800, 9300, 330);
  // The two buttons cover the ends of the slider, which spans 1665 to 10965 (the right one 10455
  // to 10965). When they appear, MostraPulsantiFinestra also gives the slider its new place and
  // width.
  CmdSeekPrev = pulsante("CmdSeekPrev", "<<", "Previous part of the file", 1665, 7800, 510, 330);
  CmdSeekNext = pulsante("CmdSeekNext", ">>", "Next part of the file", 10455, 7800, 510, 330);
  CmdSeekPrev->hide();
  CmdSeekNext->hide();

  CmdUp = pulsante("CmdUp", "Up", "Move the selected trace up", 60, 6960, 420, 390);
  CmdDw = pulsante("CmdDw", "Dw", "Move the selected trace down", 60, 7380, 420, 390);
  CmdZoomIn = pulsante("CmdZoomIn", "+", "More gain", 510, 6960, 420, 390);
  CmdZoomOut = pulsante("CmdZoomOut", "-", "Less gain", 510, 7380, 420, 390);
  LblOffset = etichetta(this, "LblOffset", "", 960, 6990, 660, 330);
  LblZoomChl = etichetta(this, "LblZoomChl", "", 960, 7410, 660, 330);
  LblCN = etichetta(this, "LblCN", "", 60, 7800, 1560, 330);
  for (QLabel* l : {LblOffset, LblZoomChl, LblCN}) {
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
  }

  // The Setting frame (Ctrl+Shift+Alt+S).
  Frame1 = new QGroupBox("Setting", this);
  Frame1->setObjectName("Frame1");
  // Without its own background the widgets beneath would show through the frame.
  Frame1->setAutoFillBackground(true);
  Posiziona(*Frame1, 15, 30, 3600, 3780);
  LblName = etichetta(Frame1, "LblName", "NAME", 1620, 270, 1500, 270);
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    auto* k = new QCheckBox(TABELLA_CANALI_VIEW[ch].Identificatore, Frame1);
    k->setObjectName(QString::fromStdString(ControlliZU740::Nome("ChkSignal", ch)));
    ControlliZU740::ImpostaColoreSfondo(*k, SFONDI_CHK[ch]);
    k->setAutoFillBackground(true);
    Posiziona(*k, 120, 570 + ch * 360, 1440, 300);
    // Connected to clicked, so the setChecked calls in Form_Load and in the handler itself do not
    // run it again.
    connect(k, &QCheckBox::clicked, this, [this, ch] { ChkSignal_Click(ch); });
    ChkSignal[ch] = k;
    auto* t = new QLineEdit(Frame1);
    t->setObjectName(QString::fromStdString(ControlliZU740::Nome("TxtSignal", ch)));
    Posiziona(*t, 1620, 570 + ch * 360, 1860, 300);
    TxtSignal[ch] = t;
  }
  CmdEscSet = pulsante("CmdEscSet", "Esc", "", 2640, 3480, 840, 240);
  CmdEscSet->setParent(Frame1);
  // Placed a second time because setParent moves the button to (0, 0) of its new parent.
  Posiziona(*CmdEscSet, 2640, 3450, 840, 270);
  Frame1->hide();

  // The cylinder and coil frame (right button on the rpm label).
  Frame2 = new QGroupBox(" Cilinder && Coil ", this);
  Frame2->setObjectName("Frame2");
  Frame2->setAutoFillBackground(true);
  Posiziona(*Frame2, 1665, 585, 2520, 1560);
  Label1 = new EtichettaView("CYLINDER", Frame2);
  Label1->setObjectName("Label1");
  Posiziona(*Label1, 120, 330, 1200, 300);
  Label1->Rilasciato = [this](Qt::MouseButton b) {
    if (b == Qt::LeftButton) Label1_Click();
  };
  Label2 = etichetta(Frame2, "Label2", "COIL", 120, 720, 1200, 300);
  CmbCyl = new QComboBox(Frame2);
  CmbCyl->setObjectName("CmbCyl");
  Posiziona(*CmbCyl, 1320, 300, 1080, 330);
  CmbCoil = new QComboBox(Frame2);
  CmbCoil->setObjectName("CmbCoil");
  Posiziona(*CmbCoil, 1320, 690, 1080, 330);
  CmdEscCylCoil = new QPushButton("Esc", Frame2);
  CmdEscCylCoil->setObjectName("CmdEscCylCoil");
  CmdEscCylCoil->setAutoDefault(false);
  Posiziona(*CmdEscCylCoil, 1320, 1110, 1080, 330);
  Frame2->hide();

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // A tick is due practically each time the event loop is free. The timer is not started here but
  // by OptRun_Click.
  Timer1->setInterval(1);

  connect(CmdOpen, &QPushButton::clicked, this, [this] { CmdOpen_Click(); });
  connect(CmdSaveLogOsc, &QPushButton::clicked, this, [this] { CmdSaveLogOsc_Click(); });
  connect(CmdReload, &QPushButton::clicked, this, [this] { CmdReload_Click(); });
  connect(CmdReset, &QPushButton::clicked, this, [this] { CmdReset_Click(); });
  // With toggled instead of clicked, one press would call the handler twice, once for each button
  // of the pair.
  for (QRadioButton* o : OptRun) connect(o, &QRadioButton::clicked, this, [this] { OptRun_Click(); });
  connect(CmdSecDivM, &QPushButton::clicked, this, [this] { CmdSecDiv_Click(false); });
  connect(CmdSecDivP, &QPushButton::clicked, this, [this] { CmdSecDiv_Click(true); });
  connect(CmdSeekPrev, &QPushButton::clicked, this, [this] { CmdSeek_Click(-1); });
  connect(CmdSeekNext, &QPushButton::clicked, this, [this] { CmdSeek_Click(1); });
  connect(CmdUp, &QPushButton::clicked, this, [this] { CmdUp_Click(true); });
  connect(CmdDw, &QPushButton::clicked, this, [this] { CmdUp_Click(false); });
  connect(CmdZoomIn, &QPushButton::clicked, this, [this] { CmdZoom_Click(true); });
  connect(CmdZoomOut, &QPushButton::clicked, this, [this] { CmdZoom_Click(false); });
  // The activated signal comes from the user's choice alone, so filling the list in Form_Load
  // redraws nothing.
  connect(CmbChnInj, &QComboBox::activated, this, [this] { CmbChnInj_Click(); });
  connect(CmdEscSet, &QPushButton::clicked, this, [this] { CmdEscSet_Click(); });
  connect(CmdEscCylCoil, &QPushButton::clicked, this, [this] { CmdEscCylCoil_Click(); });
  // Qt emits valueChanged for changes made by code as well, so whoever sets the slider must raise
  // SliderInAggiornamento first, as MostraSlider does.
  connect(SldSample, &QSlider::valueChanged, this, [this] { SldSample_Scroll(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

// ---- life ------------------------------------------------------------------------------

void FrmView::Form_Load() {
  // Each step runs in its own Passo: one that fails shows its message and the load goes on with
  // the next.
  constexpr const char* ERR = "Form_Load_Err: ";
  v_.Campioni.assign(1, RecCampioneLive{});
  v_.PosizioneFinestra = 1;
  v_.SecondiPerDivisione = 5;
  v_.ChiusuraRichiesta = false;
  // While this is set, PctMostra_Click, CmdEscSet_Click and CmdEscCylCoil_Click return at once, so
  // nothing is saved from a half filled window.
  v_.CaricamentoForm = true;
  Passo(ERR, [&] { ModGlobFunct::CreaCartellaSamples(c_.CartellaRadice); });
  Passo(ERR, [&] {
    std::string e;
    // The failure comes back as text; throwing it hands it to Passo for display, and the load
    // continues without the saved settings.
    if (!v_.LeggiOsciConfig(&e)) throw std::runtime_error(e);
  });
  Passo(ERR, [&] {
    v_.ImpostaCanaliDefault(a_.Stato().CanaliVisualizzatore);
    CmbChnInj->clear();
    for (const std::string& s : v_.ElencoIniettori) CmbChnInj->addItem(QString::fromStdString(s));
    CmbChnInj->setCurrentIndex(0);
    for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
      // A caption the main window does not show (absolute pressure on a simple view)
      // leaves the channel its identifier, so that no row is nameless.
      if (v_.Canali[ch].Nome.empty()) v_.Canali[ch].Nome = TABELLA_CANALI_VIEW[ch].Identificatore;
      ChkSignal[ch]->setChecked(true);
      TxtSignal[ch]->setText(TestoQt::DaByte(v_.Canali[ch].Nome));
      ControlliZU740::ImpostaColoreTesto(*TxtSignal[ch], static_cast<uint32_t>(v_.Canali[ch].Colore));
      ImpostaMostra(ch, v_.Canali[ch].Mostrato());
    }
  });
  Passo(ERR, [&] {
    MostraSecDiv();
    MostraZoomOffset();
    PctSignal->ImpostaXCursore(0);
  });
  Passo(ERR, [&] { ResizeVisiblePicture(); });
  // Needs the name boxes filled above, because it takes the channel names from them.
  Passo(ERR, [&] { AggiornaEtichetteCanali(); });
  Passo(ERR, [&] { RiempiCmbCilindroBobina(); });
  Passo(ERR, [&] {
    ControlliZU740::ImpostaTag(*LblCN, std::to_string(v_.CanaleSelezionato));
    // The channel is already the selected one, so this restores no earlier label; it applies the
    // selected colours and bold for the first time.
    LblSignal_Click(v_.CanaleSelezionato);
    PosizionaZeriCanali();
    MostraZoomOffset();
  });
  Passo(ERR, [&] {
    // Centred on the owner's screen, or on the primary one without an owner, and raised by 450
    // twips. The max keeps the window from starting above or left of the usable area.
    if (const QScreen* s = (parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())) {
      const QRect g = s->availableGeometry();
      move(g.x() + std::max(0, (g.width() - width()) / 2),
           g.y() + std::max(0, (g.height() - height()) / 2 - Twips::InPixel(450)));
    }
  });
  // A fresh trace; the previous one kept as RxTx_Last.TXT.
  Passo(ERR, [&] { c_.Traccia.Ricrea(ModDiz::TestoDizionario(c_, 0)); });
  Passo(ERR, [&] {
    // Offline, both buttons are locked on STOP and the timer is not started. Otherwise a recording
    // begins straight away, by calling the handler that setChecked does not trigger.
    if (c_.Comm.ComState == COM_OFFLINE) {
      OptRun[1]->setChecked(true);
      OptRun[0]->setEnabled(false);
      OptRun[1]->setEnabled(false);
      v_.Registrazione = false;
    } else {
      OptRun[0]->setChecked(true);
      OptRun_Click();
    }
  });
  v_.CaricamentoForm = false;
}

// REC starts at once, while STOP leaves the timer running and merely raises a flag: Timer1_Timer
// sees it and calls FermaRegistrazione.
void FrmView::OptRun_Click() {
  Cursore(true);
  v_.Registrazione = Registrazione();
  if (v_.Registrazione) {
    Passo("", [&] {
      // Cleared before the timer starts, or the first tick would take an old stop request for a
      // new one.
      v_.ArrestoRichiesto = false;
      SldSample->hide();
      CmdReload->setEnabled(false);
      CmdOpen->setEnabled(false);
      CmdSaveLogOsc->setEnabled(false);
      MostraSecDiv();
      v_.SalvaOsciConfig();
      g_->AvviaRegistrazione();
      setWindowTitle(TestoQt::DaByte(v_.Titolo));
      // The trace starts again: the opening line, the rpm constant, then the link's lines.
      const std::string costante = Numeri::TestoBreve(c_.Dati.CostanteGiri, c_.SeparatoreDecimale);
      // A constant with no minus sign gets a blank in the sign's place: "120" is written " 120 ",
      // while "-5" becomes "-5 ".
      c_.Traccia.Riparti(ModDiz::TestoDizionario(c_, 0),
                         "\"[K_gm]\"\r\n" + (costante.front() == '-' ? costante : " " + costante) + " \r\n");
      // Comes last: if a step above throws, Passo reports it and this call does not start the
      // timer.
      Timer1->start();
    });
  } else {
    v_.ArrestoRichiesto = true;
  }
  v_.MostraCaricamento(false, "");
  Cursore(false);
}

void FrmView::Timer1_Timer() {
  const LogicaGraficoFrmView::EsitoTick esito = g_->TickRegistrazione();
  // A tick reported as busy does nothing more; a pending stop or close stays flagged for a later
  // one.
  if (esito == LogicaGraficoFrmView::EsitoTick::Occupato) return;
  // Once stop is chosen the labels wait for the trace read back.
  if (esito == LogicaGraficoFrmView::EsitoTick::Campione && !v_.ArrestoRichiesto)
    AggiornaCursore(PctSignal->XCursore());
  // While the link sends or restarts, this tick may run inside its wait: the save
  // question waits for the next tick rather than hold a frame half sent.
  const uint8_t stato = c_.Comm.ComState;
  if (stato == COM_INVIO || stato == COM_RIAVVIO) return;
  // Stop comes before close, so the save question is answered while the window is still open.
  // FermaRegistrazione stops the timer, but this same call still goes on to the close.
  if (v_.ArrestoRichiesto) FermaRegistrazione();
  if (v_.ChiusuraRichiesta) {
    Timer1->stop();
    // Lets closeEvent accept even if REC reads as checked; otherwise it would turn the close into
    // a stop request again.
    chiusuraConsentita_ = true;
    close();
  }
}

void FrmView::FermaRegistrazione() {
  // Stopped before the question: ArrestoRichiesto stays set until the end of this method, so a
  // tick arriving while the answer is awaited would ask again.
  Timer1->stop();
  v_.Registrazione = false;
  SldSample->show();
  CmdReload->setEnabled(true);
  CmdOpen->setEnabled(true);
  CmdSaveLogOsc->setEnabled(true);
  if (Messaggi::Mostra("DO YOU WANT SAVE LAST DATA?", PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, "View") ==
      RispostaMessaggio::Si) {
    c_.Comm.LoadWDogSend();
    v_.SalvaFileVfl();
    setWindowTitle(TestoQt::DaByte(v_.Titolo));
  }
  // Done after either answer: the window passes from the live sweep to the file named in
  // FileVisualizzato. If that file does not exist, the plot is left as it is.
  if (LogicaFrmView::FileExists(v_.FileVisualizzato)) {
    v_.ApriFileDati(v_.FileVisualizzato, 0);
    v_.CaricaScalaTemporale(false);
    MostraSlider();
    MostraPulsantiFinestra();
    DrawLinee();
    v_.MostraCaricamento(false, "");
  }
  v_.ArrestoRichiesto = false;
}

void FrmView::closeEvent(QCloseEvent* e) {
  // A close during a recording is refused and turned into a stop request plus ChiusuraRichiesta;
  // the timer must therefore keep running until it has dealt with both.
  if (Registrazione() && !chiusuraConsentita_) {
    // The next tick ends the recording (with its save question) and closes.
    OptRun[1]->setChecked(true);
    OptRun_Click();
    v_.ChiusuraRichiesta = true;
    e->ignore();
    return;
  }
  Timer1->stop();
  e->accept();
  // Ends the modal loop. QDialog::closeEvent is deliberately not called, because it goes through
  // reject(), which here calls close() again.
  QDialog::done(QDialog::Accepted);
}

// Esc arrives here. Going through close() makes it obey closeEvent, whereas QDialog::reject would
// hide the window with the recording still running.
void FrmView::reject() { close(); }

void FrmView::keyReleaseEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers tutti = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
  // The match is exact: the three modifiers must still be down when S is released, and a further
  // one, such as Meta, prevents it. The keypad bit is ignored.
  if (e->key() == Qt::Key_S && (e->modifiers() & ~Qt::KeypadModifier) == tutti) {
    Posiziona(*Frame1, 15, 30, 3600, 3780);
    Frame1->show();
    Frame1->raise();
  }
  ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont);
  QDialog::keyReleaseEvent(e);
}

// Qt stacks override cursors, so each call with true needs one with false, or the wait cursor
// stays.
void FrmView::Cursore(bool attesa) {
  if (attesa)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// ---- plot surface: scale labels, zero markers -----------------------------------------

void FrmView::MostraSecDiv() {
  LblSecDiv->setText(TestoQt::DaByte(R::TestoSecDiv(v_.SecondiPerDivisione, c_.SeparatoreDecimale)));
}

void FrmView::MostraZoomOffset() {
  const int ch = v_.CanaleSelezionato;
  LblZoomChl->setText(TestoQt::DaByte(R::TestoZoom(v_.ZoomCanale[ch], c_.SeparatoreDecimale)));
  LblOffset->setText(QString::fromStdString(R::TestoOffset(v_.OffsetCanale[ch])));
}

void FrmView::PosizionaZeriCanali() {
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    // The offset is used directly as the marker's top, in twips within PctOffset. A marker is
    // visible when its channel is both present and ticked.
    Posiziona(*LblZero[ch], 0, v_.OffsetCanale[ch], 195, R::ALTEZZA_ZERO);
    ControlliZU740::ImpostaColoreTesto(*LblZero[ch], static_cast<uint32_t>(v_.Canali[ch].Colore));
    LblZero[ch]->setVisible(v_.Canali[ch].Presente && v_.Canali[ch].Mostrato());
  }
}

void FrmView::CmdSecDiv_Click(bool piu) {
  // The rule receives the buttons' present state and returns their new one, the focus and the
  // seconds. At the end of the scale the buttons are still updated, but without a change nothing
  // is saved or redrawn.
  const R::PassoSecDiv p = R::PremiSecDiv(v_.SecondiPerDivisione, piu, CmdSecDivP->isEnabled(),
                                          CmdSecDivM->isEnabled());
  CmdSecDivP->setEnabled(p.AbilitatoPiu);
  CmdSecDivM->setEnabled(p.AbilitatoMeno);
  if (p.Fuoco > 0) CmdSecDivP->setFocus();
  if (p.Fuoco < 0) CmdSecDivM->setFocus();
  if (!p.Cambiato) return;
  v_.SecondiPerDivisione = p.Secondi;
  MostraSecDiv();
  v_.SalvaOsciConfig();
  v_.CaricaScalaTemporale(false);
  MostraSlider();
  // A recording has its sweep restarted on the new scale, instead of the plot being drawn again
  // from the samples.
  if (!Registrazione())
    DrawLinee();
  else
    g_->RiavviaSweep();
}

// ---- drawing and the cursor ----------------------------------------------------------

void FrmView::DrawLinee() {
  Passo("DrawLinee_Err: ", [&] { g_->DrawLinee(); });
}

void FrmView::AggiornaCursore(double x) {
  std::array<bool, NUMERO_CANALI_VIEW> visibili{};
  // isVisibleTo looks at the label's state within this window, so it is right even before the
  // window is on screen.
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) visibili[ch] = LblSignal[ch]->isVisibleTo(this);
  const LogicaGraficoFrmView::LetturaCursore r = g_->AggiornaCursore(x, visibili);
  PctSignal->ImpostaXCursore(x);
  LblOffsetTime->setText(TestoQt::DaByte(r.TestoTempo));
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) LblSignal[ch]->setText(TestoQt::DaByte(Schermo(r.Etichette[ch])));
}

void FrmView::PctSignal_MouseMove(double x) {
  // Moves are dropped while a file is being read, or while an earlier move is still being handled.
  if (v_.LetturaInCorso || mouseInCorso_) return;
  mouseInCorso_ = true;
  AggiornaCursore(x);
  mouseInCorso_ = false;
}

void FrmView::SldSample_Scroll() {
  // The flag keeps out changes made by code and changes that arrive while this one is still
  // drawing.
  if (v_.SliderInAggiornamento) return;
  v_.SliderInAggiornamento = true;
  v_.Slider.Valore = SldSample->value();
  Cursore(true);
  DrawLinee();
  AggiornaCursore(PctSignal->XCursore());
  v_.SliderInAggiornamento = false;
  Cursore(false);
}

void FrmView::MostraSlider() {
  // Restored to its earlier value rather than to false, so a call made while the flag is already
  // up does not lower the caller's guard.
  const bool prima = v_.SliderInAggiornamento;
  v_.SliderInAggiornamento = true;
  // QSlider holds an int, so a maximum of 3,000,000,000 is shown as 2,147,483,647. The range goes
  // first because setValue is limited to the current one.
  SldSample->setRange(0, static_cast<int>(std::min<int64_t>(v_.Slider.Massimo, INT32_MAX)));
  // A large step of 0 is raised to 1, so that a page click still moves the slider.
  SldSample->setPageStep(static_cast<int>(std::min<int64_t>(std::max<int64_t>(v_.Slider.PassoGrande, 1), INT32_MAX)));
  SldSample->setValue(static_cast<int>(std::min<int64_t>(v_.Slider.Valore, INT32_MAX)));
  v_.SliderInAggiornamento = prima;
}

void FrmView::MostraPulsantiFinestra() {
  const PulsantiFinestraView& p = v_.PulsantiFinestra;
  CmdSeekPrev->setVisible(p.Visibili);
  CmdSeekNext->setVisible(p.Visibili);
  CmdSeekPrev->setEnabled(p.PrecedenteAbilitato);
  CmdSeekNext->setEnabled(p.SuccessivoAbilitato);
  Posiziona(*SldSample, p.SliderLeft, 7800, p.SliderWidth, 330);
}

// Common end of open, reload and seek. MostraSlider triggers no drawing of its own, so the plot is
// drawn once, at the end, with scale and slider already up to date.
void FrmView::DopoLettura(bool azzera) {
  v_.CaricaScalaTemporale(azzera);
  MostraSlider();
  MostraPulsantiFinestra();
  DrawLinee();
}

// ---- file buttons ------------------------------------------------------------------------

void FrmView::CmdOpen_Click() {
  RichiestaDialogoFile r;
  r.Cartella = v_.CartellaSamples();
  r.Filtro = "View Files  (*.vfl)|*.vfl|Text Files  (*.txt)|*.txt";
  const std::string nome = DialoghiFile::Scegli(r);
  v_.MostraCaricamento(true, "LOADING");
  Cursore(true);
  // An empty name means that no file was chosen; the loading bar and the wait cursor are still
  // taken down below.
  if (!nome.empty() && LogicaFrmView::FileExists(nome)) {
    v_.SalvaOsciConfig();
    // A file of no kind is not read: the file shown stays as it was, its place too.
    if (v_.ApriFile(nome) != TipoFileDati::Nessuno) {
      setWindowTitle(TestoQt::DaByte(v_.Titolo));
      DopoLettura(true);
    }
  }
  v_.MostraCaricamento(false, "");
  Cursore(false);
}

void FrmView::CmdSaveLogOsc_Click() {
  c_.Orologio.ElaboraMessaggi(0);
  v_.SalvaFileVfl();
  setWindowTitle(TestoQt::DaByte(v_.Titolo));
}

void FrmView::CmdReload_Click() {
  Cursore(true);
  // Disabled for the length of the read, so a second press cannot start another one.
  CmdReload->setEnabled(false);
  v_.MostraCaricamento(true, "LOADING");
  if (LogicaFrmView::FileExists(v_.FileVisualizzato)) {
    // Direction 0 asks for neither neighbouring part; CmdSeek_Click passes -1 or 1.
    v_.ApriFileDati(v_.FileVisualizzato, 0);
    DopoLettura(true);
  }
  v_.MostraCaricamento(false, "");
  CmdReload->setEnabled(true);
  Cursore(false);
}

void FrmView::CmdSeek_Click(int direzione) {
  if (!LogicaFrmView::FileExists(v_.FileVisualizzato)) return;
  v_.ApriFileDati(v_.FileVisualizzato, direzione);
  DopoLettura(true);
  v_.MostraCaricamento(false, "");
}

// A channel's scale changed: the settings are saved and, unless recording, the plot
// is drawn again.
void FrmView::ScalaCambiata() {
  v_.SalvaOsciConfig();
  // The running sweep is left alone, unlike after a time scale change, which restarts it.
  if (Registrazione()) return;
  v_.CaricaScalaTemporale(false);
  MostraSlider();
  DrawLinee();
}

void FrmView::Label1_Click() {
  // Two methods with one name: the one in v_ switches the state to the opposite of what is shown,
  // then the window's own applies it to the widgets.
  v_.MostraPulsantiFinestra(!CmdSeekPrev->isVisibleTo(this));
  MostraPulsantiFinestra();
}

// ---- vertical scale ----------------------------------------------------------------------

void FrmView::CmdUp_Click(bool su) {
  const int ch = v_.CanaleSelezionato;
  // The offset is also the marker's position, so the markers move with it. A zoom change leaves
  // the zero where it is and needs no such step.
  v_.OffsetCanale[ch] = su ? R::OffsetSu(v_.OffsetCanale[ch]) : R::OffsetGiu(v_.OffsetCanale[ch]);
  PosizionaZeriCanali();
  MostraZoomOffset();
  ScalaCambiata();
}

void FrmView::CmdZoom_Click(bool piu) {
  const int ch = v_.CanaleSelezionato;
  v_.ZoomCanale[ch] = piu ? R::ZoomPiu(v_.ZoomCanale[ch]) : R::ZoomMeno(v_.ZoomCanale[ch]);
  MostraZoomOffset();
  ScalaCambiata();
}

void FrmView::CmdReset_Click() {
  v_.ReimpostaScalaVerticale();
  PosizionaZeriCanali();
  MostraZoomOffset();
  ScalaCambiata();
}

// ---- channels ------------------------------------------------------------------------------

void FrmView::AggiornaEtichetteCanali() {
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    // The name boxes are the source of the channel names, so they must be filled before this runs.
    // The cursor readings in the labels give way to the bare names until the next AggiornaCursore.
    v_.Canali[ch].Nome = TestoQt::AByte(TxtSignal[ch]->text());
    LblSignal[ch]->setText(TestoQt::DaByte(v_.Canali[ch].Nome));
    const auto colore = static_cast<uint32_t>(v_.Canali[ch].Colore);
    // The selected label is skipped: its background is the channel's colour, and text of the same
    // colour would vanish.
    if (ch != v_.CanaleSelezionato) ControlliZU740::ImpostaColoreTesto(*LblSignal[ch], colore);
    ControlliZU740::ImpostaColoreTesto(*LblZero[ch], colore);
  }
}

// Keeps three things in step: the channel's tag, the widget's tag and the picture. It does not
// save the settings; that is left to the callers.
void FrmView::ImpostaMostra(int n, bool mostrato) {
  v_.Canali[n].TagMostra = mostrato ? "1" : "0";
  ControlliZU740::ImpostaTag(*PctMostra[n], v_.Canali[n].TagMostra);
  if (mostrato)
    PctMostra[n]->setPixmap(QPixmap::fromImage(spunta_));
  else
    PctMostra[n]->clear();
}

void FrmView::LblSignal_Click(int n) {
  if (n < 0 || n >= NUMERO_CANALI_VIEW) return;
  const int prima = v_.CanaleSelezionato;
  // Read before the new label is painted, while it still has the unselected background, which is
  // then given to the label losing the selection. When the channel is already selected, that
  // handover is skipped.
  const uint32_t sfondo = ControlliZU740::ColoreSfondo(*LblSignal[n]);
  if (prima != n) {
    ControlliZU740::ImpostaColoreSfondo(*LblSignal[prima], sfondo);
    ControlliZU740::ImpostaColoreTesto(*LblSignal[prima], static_cast<uint32_t>(v_.Canali[prima].Colore));
    QFont f = LblSignal[prima]->font();
    f.setBold(false);
    LblSignal[prima]->setFont(f);
  }
  v_.CanaleSelezionato = n;
  const auto colore = static_cast<uint32_t>(v_.Canali[n].Colore);
  ControlliZU740::ImpostaColoreTesto(*LblSignal[n], NERO);
  ControlliZU740::ImpostaColoreSfondo(*LblSignal[n], colore);
  // The selected label also reads in bold.
  QFont f = LblSignal[n]->font();
  f.setBold(true);
  LblSignal[n]->setFont(f);
  for (QLabel* l : {LblZoomChl, LblOffset, LblCN}) ControlliZU740::ImpostaColoreSfondo(*l, colore);
  ControlliZU740::ImpostaTag(*LblCN, std::to_string(n));
  // Markers with equal offsets overlap; raising this one keeps the selected channel's on top.
  LblZero[n]->raise();
  MostraZoomOffset();
}

void FrmView::SelezionaPrimoVisibile() {
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    // Presence is enough here, ticked or not. With no channel present the selection stays
    // unchanged.
    if (v_.Canali[ch].Presente) {
      LblSignal_Click(ch);
      return;
    }
  }
}

void FrmView::PctMostra_Click(int n) {
  if (v_.CaricamentoForm) return;
  // Turns the tick over: tag "0" becomes shown and "1" hidden. A tag that cannot be read as a
  // number counts as 0.
  ImpostaMostra(n, !v_.Canali[n].Mostrato() && Numeri::LeggiNumero(v_.Canali[n].TagMostra, ",").value_or(0) == 0);
  bool qualcuno = false;
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch)
    qualcuno = qualcuno || (v_.Canali[ch].Presente && v_.Canali[ch].Mostrato());
  if (!qualcuno) {
    Messaggi::Mostra("NO CHECK!", PulsantiMessaggio::Ok, IconaMessaggio::Critico);
    // The last ticked channel cannot be hidden; its tick is put back after the message.
    ImpostaMostra(n, true);
  }
  v_.SalvaOsciConfig();
  // A channel just shown becomes the selected one. Hiding a channel selects the first one still
  // shown, even if the selection was on another.
  if (v_.Canali[n].Presente && v_.Canali[n].Mostrato()) {
    LblSignal_Click(n);
  } else {
    for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
      if (v_.Canali[ch].Presente && v_.Canali[ch].Mostrato()) {
        LblSignal_Click(ch);
        break;
      }
    }
  }
  PosizionaZeriCanali();
  if (!Registrazione()) DrawLinee();
}

void FrmView::CmbChnInj_Click() {
  // An empty list has index -1, which becomes 0.
  v_.IniettoreSelezionato = std::max(0, CmbChnInj->currentIndex());
  if (!Registrazione()) DrawLinee();
}

void FrmView::ChkSignal_Click(int n) {
  bool qualcuno = false;
  for (QCheckBox* k : ChkSignal) qualcuno = qualcuno || k->isChecked();
  if (!qualcuno) {
    Messaggi::Mostra("NO CHECK!", PulsantiMessaggio::Ok, IconaMessaggio::Critico);
    // Whichever box was cleared last, it is the first one that gets ticked again, so at least one
    // channel stays present.
    ChkSignal[0]->setChecked(true);
  }
  (void)n;
  // Presence changes at once, but the rows are laid out again when CmdEscSet_Click closes the
  // frame.
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) v_.Canali[ch].Presente = ChkSignal[ch]->isChecked();
}

void FrmView::CmdEscSet_Click() {
  if (v_.CaricamentoForm) return;
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) v_.Canali[ch].Presente = ChkSignal[ch]->isChecked();
  v_.SalvaOsciConfig();
  Frame1->hide();
  AggiornaEtichetteCanali();
  // May move the selection if the selected channel was switched off, which is why the selection is
  // painted after it and read again from v_.
  ResizeVisiblePicture();
  LblSignal_Click(v_.CanaleSelezionato);
  if (!Registrazione())
    DrawLinee();
  else
    g_->RiavviaSweep();
}

void FrmView::ResizeVisiblePicture() {
  int n = 0;
  for (const CanaleView& k : v_.Canali) n += k.Presente ? 1 : 0;
  // The present channels share the column equally, so the count is needed before the first row is
  // placed.
  const double h = R::AltezzaEtichetta(n);
  double top = R::PRIMA_RIGA;
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    Passo("ResizeVisiblePicture_Err", [&] {
      const bool presente = v_.Canali[ch].Presente;
      LblSignal[ch]->setVisible(presente);
      PctMostra[ch]->setVisible(presente);
      if (ch == 0) CmbChnInj->setVisible(presente);
      // Leaves this channel's step alone; top does not advance, so an absent channel leaves no
      // gap.
      if (!presente) return;
      Posiziona(*LblSignal[ch], 60, top, 1620, h);
      // The box sits 15 twips above the label's bottom edge: with top 600 and height 900 it runs
      // from 1245 to 1485, the label ending at 1500. It lies within the label's width, hence the
      // raise below.
      Posiziona(*PctMostra[ch], 1380, top + h - 240 - 15, 240, 240);
      if (ch == 0) Posiziona(*CmbChnInj, 780, top + h - 240 - 30 - 60, 570, 300);
      PctMostra[ch]->raise();
      if (ch == 0) CmbChnInj->raise();
      top += h + R::SPAZIO_RIGHE;
    });
  }
  if (!v_.Canali[v_.CanaleSelezionato].Presente) SelezionaPrimoVisibile();
  bool qualcuno = false;
  for (const CanaleView& k : v_.Canali) qualcuno = qualcuno || (k.Presente && k.Mostrato());
  // If none of the present channels is ticked, the first present one is ticked, so the plot has
  // something to show.
  if (!qualcuno) {
    for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
      if (v_.Canali[ch].Presente) {
        ImpostaMostra(ch, true);
        break;
      }
    }
  }
  // Comes last, because the markers' visibility depends on the presence and ticks settled above.
  PosizionaZeriCanali();
}

// ---- cylinders and coils -------------------------------------------------------------------

void FrmView::RiempiCmbCilindroBobina() {
  for (QComboBox* k : {CmbCyl, CmbCoil}) {
    k->clear();
    for (int n : R::VOCI_CILINDRI) k->addItem(QString::number(n));
    // Qt selects the first entry added to an empty list; -1 puts the list back to no choice.
    k->setCurrentIndex(-1);
  }
}

void FrmView::LblSignal_MouseUp(int n, Qt::MouseButton pulsante) {
  // Index 5 is the rpm channel; the other labels have no right button action.
  if (n != 5 || pulsante != Qt::RightButton) return;
  // The lists are set from the working counts at each opening, so a choice left over from before
  // does not reappear.
  CmbCyl->setCurrentIndex(R::VocePerNumero(cilindri_));
  CmbCoil->setCurrentIndex(R::VocePerNumero(bobine_));
  const QRect g = LblSignal[5]->geometry();
  Frame2->move(g.right() + 1, g.top());
  Frame2->show();
  Frame2->raise();
}

void FrmView::CmdEscCylCoil_Click() {
  if (v_.CaricamentoForm) return;
  Frame2->hide();
  // A count the lists do not hold (above 8) stays as it was.
  if (CmbCyl->currentIndex() >= 0) cilindri_ = CmbCyl->currentText().toInt();
  if (CmbCoil->currentIndex() >= 0) bobine_ = CmbCoil->currentText().toInt();
  // The rpm constant depends on both counts, coils passed first, so it is worked out after both
  // are settled. The redraw or the new sweep then follows with the new value.
  c_.Dati.CostanteGiri = ModZU315::CalcolaCostanteGiri(bobine_, cilindri_);
  if (!Registrazione())
    DrawLinee();
  else
    g_->RiavviaSweep();
}
