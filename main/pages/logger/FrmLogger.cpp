/*
 * Runs the logger page in two modes, chosen by the shared recording state: a live sweep drawn from
 * the sample ring, and the review of a log file. In review CaricaLog parses the file into SerieLog
 * and SerieObd, PlottaFinestra draws the part that starts at IndiceInizioFinestra, and
 * MostraValoriCursore turns a cursor position back into a record through XCampioni. Both series
 * hold nine numbers a record, the time first in SerieLog and then one value per channel. In a run
 * DrawLineeRunMode adds one step per call and notes the ring slot behind each column. Arrow
 * positions fix the zero lines, so Disponi must place the arrows before anything is drawn.
 */
#include "main/pages/logger/FrmLogger.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/TrameLog.h"
#include "main/pages/logger/AreaTracce.h"
#include "main/startup/ApplicaFont.h"

namespace {

// Colours are written 0x00BBGGRR: 0x80FFFF has blue 0x80 with green and red 0xFF, a light yellow.
constexpr uint32_t SFONDO_PAGINA = 0xDDDDDD;
constexpr uint32_t BORDO_PAGINA = 0x999999;
constexpr uint32_t SFONDO_BARRA = 0xFAD5C7;
constexpr uint32_t SFONDO_ESPORTA = 0x80FFFF;
constexpr uint32_t GRIGIO_SCURO = 0x404040;
constexpr uint32_t BIANCO = 0xFFFFFF;
constexpr uint32_t NERO = 0x000000;
constexpr uint32_t VERDE_CURSORE = 0x00C000;
constexpr int ALTEZZA_FRECCIA = 225;
constexpr int LARGHEZZA_FRECCIA = 225;
// Distance in twips between two dots of a zero line, shared by PlottaFinestra and the live sweep
// so that both draw the same pattern.
constexpr int PASSO_PUNTINI = 225;
// Takes the place of the channel's own scale for quantity 34 in TestoCanale.
constexpr float FATTORE_ELEMENTO_34 = 0.0328125f;

QColor C(uint32_t bgr) { return Colori::ColoreQt(bgr); }

// Works on a copy of the palette, so the other colour roles stay as they were. Without
// autoFillBackground a child widget would not paint its Window colour.
void Colora(QWidget* w, uint32_t testo, uint32_t sfondo) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, C(testo));
  p.setColor(QPalette::Window, C(sfondo));
  w->setAutoFillBackground(true);
  w->setPalette(p);
}

int32_t Arrotonda(double v) { return Numeri::InteroPari32(v); }

// The toolbar's pictures, drawn here.
enum class Figura { Meno, Piu, Su, Giu, Apri, Salva, Avvia, Ferma, Allunga, Comprimi, Ripristina, Spunta };

QPixmap Pittogramma(Figura f, int lato = 24) {
  QPixmap p(lato, lato);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor scuro(40, 40, 80);
  g.setPen(QPen(scuro, 2));
  // With the default side of 24, m is 12 and q is 6. Shapes are built from these and from fixed
  // margins, so a much smaller side would make some of them collapse.
  const double m = lato / 2.0;
  const double q = lato / 4.0;
  switch (f) {
    case Figura::Meno:
    case Figura::Piu:
      // The lens is shared by both zoom pictures: at side 24 its centre is (10, 10) with radius 7,
      // and the handle runs from (17, 17) to (22, 22). The plus adds the upright stroke to the
      // minus.
      g.drawEllipse(QPointF(m - 2, m - 2), q + 1, q + 1);
      g.drawLine(QPointF(m + q - 1, m + q - 1), QPointF(lato - 2, lato - 2));
      g.drawLine(QPointF(m - q + 1, m - 2), QPointF(m + q - 5, m - 2));
      if (f == Figura::Piu) g.drawLine(QPointF(m - 2, m - q + 1), QPointF(m - 2, m + q - 5));
      break;
    case Figura::Su:
    case Figura::Giu: {
      // The sign mirrors the arrow about the middle: at side 24 the tip is at y 3 for up and at y
      // 21 for down, with the shaft on the other side.
      const double s = f == Figura::Su ? 1 : -1;
      QPolygonF freccia({QPointF(m, m - s * (m - 3)), QPointF(3, m), QPointF(lato - 3, m)});
      g.setBrush(scuro);
      g.drawPolygon(freccia);
      g.drawLine(QPointF(m, m), QPointF(m, m + s * (m - 3)));
      break;
    }
    case Figura::Apri:
      g.setBrush(QColor(240, 200, 90));
      g.drawRect(QRectF(3, 7, lato - 6, lato - 11));
      g.drawLine(QPointF(3, 7), QPointF(9, 4));
      break;
    case Figura::Salva:
      g.setBrush(QColor(90, 120, 200));
      g.drawRect(QRectF(3, 3, lato - 6, lato - 6));
      g.setBrush(Qt::white);
      g.drawRect(QRectF(7, 3, lato - 14, q));
      break;
    case Figura::Avvia:
      g.setBrush(QColor(30, 160, 30));
      g.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(lato - 4, m), QPointF(6, lato - 4)}));
      break;
    case Figura::Ferma:
      g.setBrush(QColor(200, 30, 30));
      g.drawRect(QRectF(5, 5, lato - 10, lato - 10));
      break;
    case Figura::Allunga:
    case Figura::Comprimi: {
      const double d = f == Figura::Allunga ? 1 : -1;
      g.drawLine(QPointF(3, m), QPointF(lato - 3, m));
      for (double x : {3.0, lato - 3.0}) {
        // Gives the way each arrowhead points. For the lengthening picture at x = 3 verso is -1,
        // so the barbs end at x = 8 and the head points outward; for the other picture the sign
        // flips and the heads point inward.
        const double verso = (x < m ? -1 : 1) * d;
        g.drawLine(QPointF(x, m), QPointF(x - verso * 5, m - 5));
        g.drawLine(QPointF(x, m), QPointF(x - verso * 5, m + 5));
      }
      break;
    }
    case Figura::Ripristina:
      for (int k = 1; k <= 3; ++k) g.drawLine(QPointF(3, k * lato / 4.0), QPointF(lato - 3, k * lato / 4.0));
      break;
    case Figura::Spunta:
      g.setPen(QPen(QColor(0, 140, 0), 3));
      g.drawLine(QPointF(3, m), QPointF(m - 2, lato - 5));
      g.drawLine(QPointF(m - 2, lato - 5), QPointF(lato - 3, 4));
      break;
  }
  return p;
}

// Parse progress pumps the window's messages without taking user input, so the
// window repaints and ticks run while no handler of this page can start again.
void PompaSenzaInput() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

// Widgets are built first, then the state is set, then the settings are read, and the texts come
// last, because CaricaLingua touches nearly every widget and needs both the channels and the list
// of quantities. The final resize gives the page its design size.
FrmLogger::FrmLogger(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FrmLogger"), amb_(ambiente) {
  Colora(this, NERO, SFONDO_PAGINA);
  QFont grassetto("Comic Sans MS");
  grassetto.setPointSizeF(8.25);
  grassetto.setBold(true);

  Frame1 = new QFrame(this);
  Frame1->setObjectName("Frame1");
  Colora(Frame1, NERO, SFONDO_BARRA);
  Frame1->setGeometry(Twips::Rettangolo(60, 60, 10005, 615));
  // Positions and widths are in twips inside Frame1. A null clic leaves the connection to the
  // caller, as the two run buttons need, since their handler takes an index.
  auto pulsante = [&](const char* nome, int x, int larghezza, void (FrmLogger::*clic)()) {
    auto* b = new PulsanteGsk(Frame1, x, 30, larghezza, 465);
    b->setObjectName(nome);
    b->ButtonShape(PulsanteGsk::FORMA_SMUSSATA);
    b->PictureSize(24);
    if (clic) connect(b, &PulsanteGsk::Click, this, clic);
    return b;
  };
  CmdZoomOut = pulsante("CmdZoomOut", 90, 540, &FrmLogger::CmdZoomOut_Click);
  CmdZoomOut->Picture(Pittogramma(Figura::Meno));
  CmdZoomIn = pulsante("CmdZoomIn", 720, 540, &FrmLogger::CmdZoomIn_Click);
  CmdZoomIn->Picture(Pittogramma(Figura::Piu));
  CmdUp = pulsante("CmdUp", 1350, 540, &FrmLogger::CmdUp_Click);
  CmdUp->Picture(Pittogramma(Figura::Su));
  CmdDw = pulsante("CmdDw", 1980, 540, &FrmLogger::CmdDw_Click);
  CmdDw->Picture(Pittogramma(Figura::Giu));
  CmdOpen = pulsante("CmdOpen", 3240, 540, &FrmLogger::CmdOpen_Click);
  CmdOpen->Picture(Pittogramma(Figura::Apri));
  CmdSaveLogOsc = pulsante("CmdSaveLogOsc", 3870, 540, &FrmLogger::CmdSaveLogOsc_Click);
  CmdSaveLogOsc->Picture(Pittogramma(Figura::Salva));
  CmdSaveLogOsc->Enabled(false);
  for (int i = 0; i < 2; ++i) {
    PulsanteGsk* b = pulsante(i == 0 ? "OptRun0" : "OptRun1", 4500 + 630 * i, 540, nullptr);
    // The two buttons form one option group: index 0 starts a recording, index 1 stops it. The
    // index is captured by value because the loop variable is gone when the click arrives.
    b->Modo(PulsanteGsk::ModoPulsante::Opzione);
    b->GruppoOpzione(1);
    b->Picture(Pittogramma(i == 0 ? Figura::Avvia : Figura::Ferma));
    connect(b, &PulsanteGsk::Click, this, [this, i] { OptRun_Click(i); });
    OptRun[static_cast<size_t>(i)] = b;
  }
  OptRun[1]->Value(true);
  QFont grande("Comic Sans MS");
  grande.setPointSize(12);
  grande.setBold(true);
  CmdPrev = pulsante("CmdPrev", 6030, 540, &FrmLogger::CmdPrev_Click);
  CmdPrev->Caption("<<");
  CmdPrev->setFont(grande);
  CmdZOut = pulsante("CmdZOut", 6660, 540, &FrmLogger::CmdZOut_Click);
  CmdZOut->Picture(Pittogramma(Figura::Allunga));
  CmdReset = pulsante("CmdReset", 7290, 600, &FrmLogger::CmdReset_Click);
  CmdReset->Picture(Pittogramma(Figura::Ripristina));
  CmdZin = pulsante("CmdZin", 8010, 540, &FrmLogger::CmdZin_Click);
  CmdZin->Picture(Pittogramma(Figura::Comprimi));
  CmdNext = pulsante("CmdNext", 8640, 540, &FrmLogger::CmdNext_Click);
  CmdNext->Caption(">>");
  CmdNext->setFont(grande);
  CmdEsporta = pulsante("CmdEsporta", 9270, 540, &FrmLogger::CmdEsporta_Click);
  CmdEsporta->Caption("Ex");
  CmdEsporta->BackColor(SFONDO_ESPORTA);
  CmdEsporta->setFont(grassetto);
  CmdEsporta->Enabled(false);
  CmdEsporta->Visible(false);
  // Nothing to page through or zoom before a log is loaded.
  for (PulsanteGsk* b : {CmdPrev, CmdNext, CmdZOut, CmdZin}) b->Enabled(false);

  for (int i = 0; i < NUMERO_CANALI_OSCILLO; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QString("LblSignal%1").arg(i));
    l->setFrameShape(QFrame::Box);
    l->setFont(grassetto);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setGeometry(Twips::Rettangolo(90, 720 + 630 * i, 2355, 585));
    // A QLabel has no click signal, so presses on the names and on the check boxes reach the page
    // through eventFilter.
    l->installEventFilter(this);
    LblSignal[static_cast<size_t>(i)] = l;
    auto* m = new QLabel(this);
    m->setObjectName(QString("PctMostra%1").arg(i));
    Colora(m, NERO, BIANCO);
    m->setAlignment(Qt::AlignCenter);
    // The box covers the lower right corner of its channel's label. It is created after the label,
    // which puts it on top and lets it receive its own clicks.
    m->setGeometry(Twips::Rettangolo(2160, 990 + 630 * i, 285, 285));
    m->installEventFilter(this);
    PctMostra[static_cast<size_t>(i)] = m;
  }
  LblObdVal = new QLabel(this);
  LblObdVal->setObjectName("LblObdVal");
  LblObdVal->setFont(grassetto);
  LblObdVal->setGeometry(Twips::Rettangolo(90, 5760, 2355, 855));
  LblTime2 = new QLabel(this);
  LblTime2->setObjectName("LblTime2");
  LblTime2->setFont(grassetto);
  LblTime2->setGeometry(Twips::Rettangolo(90, 6660, 2355, 375));

  Pct = new AreaTracce(this);
  Pct->setObjectName("Pct");
  Pct->setGeometry(Twips::Rettangolo(2520, 630, 8145, 5775));
  connect(Pct, &AreaTracce::MovimentoMouse, this, [this](double x) {
    // Positions in the strip left of the traces, where the arrows stand, leave the cursor where it
    // was.
    if (x >= XSinistraTracce) MostraValoriCursore(x);
  });
  connect(Pct, &AreaTracce::Ridimensionata, this, [this] { PctResize(); });

  ScrlTime = new QScrollBar(Qt::Horizontal, Pct);
  ScrlTime->setObjectName("ScrlTime");
  ScrlTime->setTracking(false);  // a thumb drag changes the value once, at its end
  ScrlTime->setSingleStep(1);
  ScrlTime->setPageStep(1);
  ScrlTime->setRange(0, 0);
  ScrlTime->hide();
  ScrlTime->installEventFilter(this);
  connect(ScrlTime, &QScrollBar::sliderMoved, this, [this](int) { ScrlTime_Scroll(); });
  connect(ScrlTime, &QScrollBar::valueChanged, this, [this](int) { ScrlTime_Change(); });

  LblTempoScroll = new QLabel(Pct);
  LblTempoScroll->setObjectName("LblTempoScroll");
  Colora(LblTempoScroll, BIANCO, GRIGIO_SCURO);
  QFont corsivo = grassetto;
  corsivo.setItalic(true);
  LblTempoScroll->setFont(corsivo);
  LblTempoScroll->setFrameShape(QFrame::Box);
  LblTempoScroll->hide();

  QFont freccia("Comic Sans MS");
  freccia.setPointSize(12);
  freccia.setBold(true);
  for (int i = 0; i < NUMERO_CANALI_OSCILLO; ++i) {
    auto* f = new QLabel(">", Pct);
    f->setObjectName(QString("LblFreccia%1").arg(i));
    f->setFont(freccia);
    // Lets the pointer's moves through to the picture below; otherwise the cursor would stop
    // following wherever an arrow lies.
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->setGeometry(Twips::Rettangolo(0, 0, LARGHEZZA_FRECCIA, ALTEZZA_FRECCIA));
    LblFreccia[static_cast<size_t>(i)] = f;
  }
  LneCursor = new QFrame(Pct);
  LneCursor->setObjectName("LneCursor");
  // The line stands right under the pointer, so it must let mouse events through or it would block
  // the moves that drag it along.
  LneCursor->setAttribute(Qt::WA_TransparentForMouseEvents);
  Colora(LneCursor, VERDE_CURSORE, VERDE_CURSORE);

  LblBarra = new QLabel(Pct);
  LblBarra->setObjectName("LblBarra");
  Colora(LblBarra, NERO, BIANCO);
  LblBarra->setFrameShape(QFrame::Box);
  LblBarra->setGeometry(Twips::Rettangolo(0, 0, 4500, 375));
  LblBarra->hide();
  ShpBarra = new QFrame(Pct);
  ShpBarra->setObjectName("ShpBarra");
  Colora(ShpBarra, NERO, 0xC08000);
  ShpBarra->hide();

  LstVar = new QListWidget(this);
  LstVar->setObjectName("LstVar");
  QPalette pl = LstVar->palette();
  pl.setColor(QPalette::Base, C(GRIGIO_SCURO));
  pl.setColor(QPalette::Text, C(BIANCO));
  LstVar->setPalette(pl);
  LstVar->setFont(grassetto);
  LstVar->setGeometry(Twips::Rettangolo(2430, 3240, 2985, 810));
  LstVar->hide();
  connect(LstVar, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { LstVar_Click(); });

  attesaSlot_ = new QTimer(this);
  attesaSlot_->setObjectName("TmrAttesaSlot");
  // Retry period for configuration saves and loads that wait for a free command slot.
  // AggiornaRealTime starts and stops this timer itself.
  attesaSlot_->setInterval(100);
  connect(attesaSlot_, &QTimer::timeout, this, [this] { AggiornaRealTime(); });

  // ---- Load.
  CanaliOscillo = ModOscillo::CanaliDefault();
  // Placeholders that keep the vectors filled before a log exists: one column, and one record of
  // nine zeros. That single record starts at 0 ms, which agrees with InizioFinestraMs.
  XCampioni.assign(1, 0);
  IndiciRunPerX.assign(1, 0);
  SerieLog.assign(9, 0);
  SerieObd.assign(9, 0);
  ZoomTempo = 100;
  XSinistraTracce = 150;
  InizioFinestraMs = 0;
  // Needs the default channels from above, because colouring the labels reads CanaliOscillo.
  SelezionaCanale(0);
  // The defaults are already in place and the saved settings are read over them. Both reads come
  // before CaricaLingua, which looks up each channel's IdGrandezza in the list of quantities.
  ModOscillo::LeggiImpostazioniCanali(amb_.Percorsi.PercorsoOsciSet, CanaliOscillo);
  ModOscillo::LeggiListaVariabili(amb_.Percorsi.PercorsoOsciList, ListaVariabiliOscillo);
  CaricaLingua();

  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
}

FrmLogger::~FrmLogger() = default;

// Returns a reference into the shared logger state, so an assignment to Stato() changes the
// recording state for everyone who uses the same StatoLogger.
uint8_t& FrmLogger::Stato() { return amb_.Logger.StatoRegistrazione; }

// A stopped run that is not saved yet does not count as review: its samples are still read from
// the ring, not from SerieLog.
bool FrmLogger::Revisione() const { return amb_.Logger.StatoRegistrazione == REGISTRAZIONE_NESSUNA; }

std::string FrmLogger::Voce(int k) const {
  return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, IndiceVoceLogger, k);
}

// The built-in text steps in when the dictionary gives an empty entry, so a message box does not
// come up blank.
std::string FrmLogger::Testo(int k, const char* predefinito) const {
  std::string t = Voce(k);
  return t.empty() ? std::string(predefinito) : t;
}

std::string FrmLogger::NomeVariabileInLingua(const RecVariabileOscillo& variabile, int32_t lingua) {
  return ModOscillo::NomeVariabileInLingua(variabile, lingua);
}

// ---- Texts -----------------------------------------------------------------------------

void FrmLogger::CaricaLingua() {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  // Must precede every Voce call below, since Voce counts its entries from this marker.
  IndiceVoceLogger = ModLingue::TrovaMarcatore(d, MARCATORE);
  // The order is the link to the dictionary: the button at place k takes entry k + 1, so
  // CmdZoomOut has entry 1 and CmdNext entry 13. Moving a button in this list changes its tooltip.
  const std::array<PulsanteGsk*, 13> suggerimenti = {CmdZoomOut, CmdZoomIn, CmdUp,   CmdDw,   CmdOpen,
                                                     CmdSaveLogOsc, OptRun[0], OptRun[1], CmdPrev, CmdZOut,
                                                     CmdReset, CmdZin, CmdNext};
  for (size_t k = 0; k < suggerimenti.size(); ++k) suggerimenti[k]->ToolTipText(Voce(static_cast<int>(k) + 1));

  // The quantities and the channels' names in the current language.
  const int32_t lingua = d.IdLingua() == 1 ? 1 : 0;
  // While this is set LstVar_Click returns at once, so refilling the list cannot be taken for a
  // choice.
  guardiaLista_ = true;
  LstVar->clear();
  for (const RecVariabileOscillo& v : ListaVariabiliOscillo)
    LstVar->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, NomeVariabileInLingua(v, lingua)));
  guardiaLista_ = false;
  for (RecCanaleOscillo& c : CanaliOscillo) {
    // Cleared before the search: a channel whose quantity is not in the list is left with no name,
    // no unit and scale 0 instead of those of an earlier quantity.
    c.Scala = 0;
    c.Unita.clear();
    c.Nome.clear();
    for (const RecVariabileOscillo& v : ListaVariabiliOscillo) {
      if (v.Id != c.IdGrandezza) continue;
      c.Scala = v.Scala;
      c.Unita = v.Unita;
      c.Nome = NomeVariabileInLingua(v, lingua);
      // The first entry with the id wins if the list holds it twice.
      break;
    }
  }
  for (int32_t i = 0; i < NUMERO_CANALI_OSCILLO; ++i) {
    AggiornaCanale(i);
    // Every label in its channel's colour; only a later selection highlights one.
    if (static_cast<size_t>(i) < CanaliOscillo.size())
      ColoraEtichetta(i, false);
  }
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
}

void FrmLogger::AggiornaCanale(int32_t i) {
  // Checks both the number of labels and the number of channels, because either index below would
  // otherwise run past its container.
  if (i < 0 || i >= NUMERO_CANALI_OSCILLO || static_cast<size_t>(i) >= CanaliOscillo.size()) return;
  const RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(i)];
  const auto k = static_cast<size_t>(i);
  // Keeps the three colour bytes and drops the top one, which the signed stored value may carry.
  const uint32_t colore = static_cast<uint32_t>(c.Colore) & 0xFFFFFF;
  QPalette pf = LblFreccia[k]->palette();
  pf.setColor(QPalette::WindowText, C(colore));
  LblFreccia[k]->setPalette(pf);
  if (c.Visibile)
    PctMostra[k]->setPixmap(Pittogramma(Figura::Spunta, Twips::InPixel(285) - 2));
  else
    PctMostra[k]->setPixmap(QPixmap());
  LblFreccia[k]->setVisible(c.Visibile);
  LblSignal[k]->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, c.Nome));
}

// ---- Entry and tick ----------------------------------------------------------------------

void FrmLogger::PreparaPagina() {
  const int32_t s = amb_.Sessione.StatoSessioneAttuale;
  // In these two session states no recording can be started, so both run buttons are greyed out.
  const bool senzaEcu = s == SESSIONE_OFFLINE || s == 8;
  OptRun[0]->Enabled(!senzaEcu);
  OptRun[1]->Enabled(!senzaEcu);
  // The stop is carried out here as if the user had pressed it. A recording in progress ends as a
  // stopped run that can still be saved.
  if (senzaEcu && !OptRun[1]->Value()) {
    OptRun[1]->Value(true);
    OptRun_Click(1);
  }
  CmdEsporta->Visible(true);
}

void FrmLogger::AggiornaRealTime() {
  // Handles at most one waiting save and one waiting load. It is called right after a request and
  // then again from the timer until both paths are empty; a path is cleared when its command is
  // accepted, so a refused command is tried again.
  ComandiPendenti& k = amb_.Comandi;
  if (!ConfigurazioneDaSalvare.empty()) {
    if (amb_.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE) {
      // The configuration has to be read from the ECU, which is impossible offline. The request is
      // dropped before the message, so calls made while the box is open do not show it again.
      ConfigurazioneDaSalvare.clear();
      Messaggi::Mostra(Testo(VOCE_CONFIGURAZIONE_NON_SALVATA, TESTO_CONFIGURAZIONE_NON_SALVATA), PulsantiMessaggio::Ok,
                       IconaMessaggio::Avviso);
    } else if (k.SlotComandoPendente == 0) {
      // The path is set before the command is requested, so an accepted command finds it. On
      // refusal it is cleared again and no stale path stays behind in the shared commands.
      k.FileDaSalvare = ConfigurazioneDaSalvare;
      if (k.RichiediComando(CP_SALVA_CONFIGURAZIONE, true))
        ConfigurazioneDaSalvare.clear();
      else
        k.FileDaSalvare.clear();
    }
  }
  if (!ConfigurazioneDaCaricare.empty() && k.SlotComandoPendente == 0) {
    // The log opens once its configuration is in the block table: the main tick
    // applies the load before it shows the log.
    k.FileDaCaricare = ConfigurazioneDaCaricare;
    if (k.RichiediComando(CP_CARICA_CONFIGURAZIONE, false)) {
      ConfigurazioneDaCaricare.clear();
      amb_.Dati.RichiestaApriLogger = 1;
    } else {
      k.FileDaCaricare.clear();
    }
  }
  // The timer runs exactly while something waits; the checks on isActive keep a running interval
  // from being restarted by each call.
  const bool attesa = !ConfigurazioneDaSalvare.empty() || !ConfigurazioneDaCaricare.empty();
  if (attesa && !attesaSlot_->isActive()) attesaSlot_->start();
  if (!attesa && attesaSlot_->isActive()) attesaSlot_->stop();
}

// ---- Run, stop, save, open, export --------------------------------------------------------

void FrmLogger::SegnalaErrore(const std::string& testo, const std::string& motivo) {
  Messaggi::Mostra(testo + (motivo.empty() ? "." : ":\r\n" + motivo), PulsantiMessaggio::Ok, IconaMessaggio::Critico);
}

// A path that does not exist needs no question and gives true. For an existing file only a Yes
// allows the write; No or a closed box keeps it.
bool FrmLogger::ChiediSostituzione(const std::string& percorso) {
  return !ModGlobFunct::EsisteFile(percorso) ||
         Messaggi::Mostra(Testo(VOCE_SOSTITUISCI, TESTO_SOSTITUISCI), PulsantiMessaggio::SiNo,
                          IconaMessaggio::Domanda) == RispostaMessaggio::Si;
}

// Index 0 starts a recording, any other index stops it. Starting goes through the question about
// an unsaved run, the opening of the file and its first two lines, and only then the reset of the
// page; a failure on the way leaves the drawing as it was.
void FrmLogger::OptRun_Click(int indice) {
  StatoLogger& logger = amb_.Logger;
  if (indice == 0) {
    // Pressing run during a run must not restart it, because that would discard what was recorded
    // so far.
    if (Stato() == REGISTRAZIONE_IN_CORSO) return;
    // A stopped run not saved yet is only replaced when the installer says so.
    if (Stato() == REGISTRAZIONE_FERMATA &&
        Messaggi::Mostra(Testo(VOCE_RUN_NON_SALVATO, TESTO_RUN_NON_SALVATO), PulsantiMessaggio::SiNo,
                         IconaMessaggio::Domanda) != RispostaMessaggio::Si) {
      // The click has already moved the option to run, so a refusal has to put it back on stop.
      OptRun[1]->Value(true);
      return;
    }
    // Uses the decoder's clock when one is set, and the system's microsecond count otherwise. The
    // result, in milliseconds, is the start of the run and is also written on the file's first
    // line.
    const double inizio = StatoLogger::MillisecondiOrologio(
        amb_.Decodifica.Orologio ? amb_.Decodifica.Orologio() : ModGlobFunct::LeggiTempoMicrosecondi());
    std::string errore;
    // Kept from before the start attempt, for the error path below.
    const uint8_t prima = Stato();
    bool ok = logger.AvviaRegistrazione(amb_.Percorsi.PercorsoLogger, inizio, &errore);
    if (ok) {
      const QDateTime ora = QDateTime::currentDateTime();
      const std::string adesso = QLocale::system().toString(ora.date(), QLocale::ShortFormat).toStdString() + " " +
                                 ora.time().toString("HH:mm:ss").toStdString();
      // The record written first is built from the last filtered reply already in memory, so the
      // file begins with data before the next reply arrives.
      std::string primo = TrameLog::Record(TrameLog::NOME_BLOCCO1, 0, TrameLog::RICHIESTA_BLOCCO1,
                                           amb_.TempoRealeFiltrato.UltimaRisposta);
      primo.resize(primo.size() - 2);
      // The second line is not tried when the first one fails, and either failure counts as a
      // failed start.
      ok = logger.ScriviRiga("0 TimerApi_uSec " + std::to_string(static_cast<int64_t>(inizio)) + " Now " + adesso) &&
           logger.ScriviRiga(primo);
      if (!ok) errore = "write error";
    }
    if (!ok) {
      // No run without its file: it could never be saved.
      logger.FermaRegistrazione();
      // A stopped run does not come back as one that can be saved: its state becomes none. Any
      // other earlier state is restored.
      logger.StatoRegistrazione = prima == REGISTRAZIONE_FERMATA ? REGISTRAZIONE_NESSUNA : prima;
      OptRun[1]->Value(true);
      SegnalaErrore(Testo(VOCE_NON_AVVIATO, TESTO_NON_AVVIATO), errore);
      return;
    }
    // Nothing of a reviewed log may remain when the sweep begins. One value is less than a whole
    // record, so the PlottaFinestra call below draws the zero lines but no trace.
    SerieLog.assign(1, 0);
    SerieObd.assign(1, 0);
    XCampioni.assign(1, 0);
    IndiciRunPerX.assign(1, 0);
    NumeroColonneRun = 0;
    XCorrenteRun = XPuntiniRun = XSinistraTracce;
    ZoomTempo = 100;
    // Paging, zooming, saving and opening work on a finished log, so they stay off until the run
    // is stopped.
    for (PulsanteGsk* b : {CmdNext, CmdPrev, CmdZin, CmdZOut, CmdSaveLogOsc, CmdOpen}) b->Enabled(false);
    ScrlTime->hide();
    CmdEsporta->Enabled(false);
    PlottaFinestra();
    return;
  }
  // Stop has an effect on a running recording alone; a second press leaves a stopped or reviewed
  // log untouched.
  if (Stato() != REGISTRAZIONE_IN_CORSO) return;
  logger.FermaRegistrazione();
  CmdSaveLogOsc->Enabled(true);
  CmdOpen->Enabled(true);
  CmdEsporta->Enabled(false);
}

void FrmLogger::MostraBarra(bool visibile) {
  LblBarra->setVisible(visibile);
  ShpBarra->setVisible(visibile);
  if (visibile) {
    // Centres the bar in the picture's present size before it is raised over the traces and
    // arrows.
    PctResize();
    LblBarra->raise();
    ShpBarra->raise();
    // Starts at the full inner width: 120 twips are the two margins of 60 that PctResize leaves
    // around it.
    ShpBarra->resize(std::max(0, LblBarra->width() - Twips::InPixel(120)), ShpBarra->height());
  }
}

AvanzamentoFile FrmLogger::Barra() {
  AvanzamentoFile a;
  // The width at full progress, in twips, with the same 120 taken off as in MostraBarra, so a
  // finished bar just fills its frame.
  a.Larghezza = Twips::DaPixel(LblBarra->width()) - 120;
  // The callback holds this page and its widgets, so the returned object must not outlive the
  // page.
  a.ImpostaLarghezza = [this](double w) {
    ShpBarra->resize(std::max(0, Twips::InPixel(Arrotonda(w))), ShpBarra->height());
  };
  a.PompaMessaggi = PompaSenzaInput;
  return a;
}

void FrmLogger::CaricaLog(bool segnala) {
  MostraBarra(true);
  AvanzamentoFile barra = Barra();
  // The file is parsed into local vectors. Messages are pumped during the parse, so a repaint or a
  // tick may run meanwhile; it finds the old series whole instead of half a new one.
  std::vector<int32_t> log, obd;
  DecodificatoreLog decodifica(amb_.Modello, amb_.Decodifica.Parametri);
  ModOscillo::EsitoLog esito;
  const bool letto = ModOscillo::CaricaFileLog(log, obd, FileLogAperto, CanaliOscillo, decodifica, &barra, nullptr, &esito);
  SerieLog = std::move(log);
  SerieObd = std::move(obd);
  // A new maximum can force the bar's value down and raise valueChanged; the guard keeps
  // ScrlTime_Change from paging in the middle of a load.
  guardiaScorrimento_ = true;
  ScrlTime->setMaximum(ModOscillo::MassimoScorrimento(SerieLog));
  guardiaScorrimento_ = false;
  MostraBarra(false);
  // No record: nothing of an earlier log may stay under the cursor.
  if (esito.Record == 0) SvuotaLettura();
  // The remarks below are about the content of a file that was read, so they are left out when the
  // caller did not ask for them or the read failed.
  if (!segnala || !letto) return;
  // Puts the value in place of the first occurrence of a two-character sign such as "%1"; a text
  // without the sign comes back unchanged.
  auto sostituisci = [](std::string t, const char* segno, const std::string& valore) {
    const size_t p = t.find(segno);
    if (p != std::string::npos) t.replace(p, 2, valore);
    return t;
  };
  if (esito.Record == 0)
    Messaggi::Mostra(sostituisci(Testo(VOCE_NESSUN_RECORD, TESTO_NESSUN_RECORD), "%1", FileLogAperto),
                     PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  else if (esito.RigaTaglio > 0)
    Messaggi::Mostra(sostituisci(sostituisci(Testo(VOCE_LOG_TAGLIATO, TESTO_LOG_TAGLIATO), "%1", FileLogAperto), "%2",
                                 std::to_string(esito.RigaTaglio)),
                     PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
}

void FrmLogger::SvuotaLettura() {
  auto testo = [&](const std::string& t) { return ModLingue::TestoSchermo(amb_.Lingue.Font, t); };
  for (int32_t c = 0; c < NUMERO_CANALI_OSCILLO; ++c) {
    const RecCanaleOscillo& canale = CanaliOscillo[static_cast<size_t>(c)];
    QLabel* l = LblSignal[static_cast<size_t>(c)];
    // A visible channel keeps its name without a value, a hidden one shows nothing.
    if (canale.Visibile)
      l->setText(testo(canale.Nome));
    else
      l->clear();
  }
  LblTime2->clear();
  // Entries 15 and 16 head the two groups, with the same dashes that MostraValoriCursore writes
  // when no OBD data is present.
  LblObdVal->setText(testo(Voce(15) + "\r\n -- ; -- ; -- \r\n" + Voce(16) + "\r\n -- ; -- ; -- "));
}

// Puts the window at the first record of the log, so CaricaLog must have run before. The cursor is
// given by the caller: 60 lies left of the traces and reads nothing, while XSinistraTracce reads
// the start of the window.
void FrmLogger::DopoCaricamento(double xCursore) {
  IndiceInizioFinestra = 0;
  IndiceFineFinestra = 0;
  InizioFinestraMs = SerieLog.empty() ? 0 : SerieLog[0];
  guardiaScorrimento_ = true;
  ScrlTime->setValue(0);
  guardiaScorrimento_ = false;
  // Kept equal to the bar's value, because ScrlTime_Change compares the two to tell a drag from a
  // step.
  valoreScorrimento_ = 0;
  CmdSaveLogOsc->Enabled(false);
  PlottaFinestra();
  MostraValoriCursore(xCursore);
}

void FrmLogger::CmdSaveLogOsc_Click() {
  // Only a stopped run is waiting in the logger's file; during a run or in review there is nothing
  // to save.
  if (Stato() != REGISTRAZIONE_FERMATA) return;
  RichiestaDialogoFile r;
  r.Salva = true;
  r.Cartella = amb_.CartellaDati;
  r.Filtro = "View Files|*.vfl";
  const std::string percorso = DialoghiFile::Scegli(r);
  if (percorso.empty() || !ChiediSostituzione(percorso)) return;
  MostraBarra(true);
  AvanzamentoFile barra = Barra();
  std::string errore;
  // The run is already on disk in the logger's own file, so saving is a copy. The copy is then
  // loaded for review, which shows the user what was really saved.
  const bool copiato = ModOscillo::CopiaFileLog(percorso, amb_.Percorsi.PercorsoLogger, &barra, &errore);
  MostraBarra(false);
  if (!copiato) {
    // The run stays stopped and can be saved again.
    SegnalaErrore(Testo(VOCE_NON_SCRITTO, TESTO_NON_SCRITTO) + " (" + percorso + ")", errore);
    return;
  }
  FileLogAperto = percorso;
  CaricaLog(true);
  DopoCaricamento(60);
  for (PulsanteGsk* b : {CmdPrev, CmdZin, CmdZOut}) b->Enabled(true);
  ScrlTime->show();
  if (amb_.Sessione.StatoSessioneAttuale != SESSIONE_OFFLINE) {
    // Read from the ECU and written beside the log on this tick or the first one
    // with a free command slot.
    ConfigurazioneDaSalvare = percorso + "." + amb_.Marchio.Nomi.EstensioneConfigurazione;
    AggiornaRealTime();
  }
  // With the run saved, starting another or opening a log no longer asks about losing it.
  Stato() = REGISTRAZIONE_NESSUNA;
}

void FrmLogger::CmdOpen_Click() {
  if (Stato() == REGISTRAZIONE_FERMATA &&
      Messaggi::Mostra(Testo(VOCE_RUN_NON_SALVATO, TESTO_RUN_NON_SALVATO), PulsantiMessaggio::SiNo,
                       IconaMessaggio::Domanda) != RispostaMessaggio::Si)
    return;
  RichiestaDialogoFile r;
  r.Cartella = amb_.CartellaDati;
  r.Filtro = "View Files|*.vfl|Text Files|*.txt";
  const std::string percorso = DialoghiFile::Scegli(r);
  // Covers both a cancelled dialog and a typed name with no file behind it.
  if (percorso.empty() || !ModGlobFunct::EsisteFile(percorso)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The page is to show recorded data, so a live session is asked to stop before the log is
  // opened.
  if (amb_.Sessione.StatoSessioneAttuale != SESSIONE_OFFLINE) amb_.Sessione.RichiestaStop = 1;
  // Set before the request is made, because ApriFileLogger later reads the path from here.
  FileLogAperto = percorso;
  const std::string compagno = percorso + "." + amb_.Marchio.Nomi.EstensioneConfigurazione;
  if (ModGlobFunct::EsisteFile(compagno)) {
    // Loaded offline on the first tick with a free slot, and the log shown after it.
    ConfigurazioneDaCaricare = compagno;
    AggiornaRealTime();
  } else {
    // With no configuration beside it the log is requested at once, to be read with the
    // configuration in memory, and the user is told so. The wait cursor is taken off before the
    // message opens.
    amb_.Dati.RichiestaApriLogger = 1;
    QApplication::restoreOverrideCursor();
    Messaggi::Mostra(Voce(14), PulsantiMessaggio::Ok, IconaMessaggio::Critico);
    return;
  }
  QApplication::restoreOverrideCursor();
}

// Second half of CmdOpen_Click: loads the file left in FileLogAperto, moves to its beginning and
// switches on paging, zoom and export. CmdNext is not in the list because PlottaFinestra decides
// it from the data that remain.
void FrmLogger::ApriFileLogger() {
  CaricaLog(true);
  DopoCaricamento(XSinistraTracce);
  for (PulsanteGsk* b : {CmdPrev, CmdZin, CmdZOut, CmdEsporta}) b->Enabled(true);
  ScrlTime->show();
  Stato() = REGISTRAZIONE_NESSUNA;
}

void FrmLogger::CmdEsporta_Click() {
  PompaSenzaInput();
  RichiestaDialogoFile r;
  r.Salva = true;
  r.Cartella = amb_.CartellaDati;
  r.Filtro = "Mod Files|*.txt";
  const std::string percorso = DialoghiFile::Scegli(r);
  if (percorso.empty() || !ChiediSostituzione(percorso)) return;
  std::string errore;
  // Exports the series in memory, with the quantities the channels have now, not the text of the
  // log file.
  if (!Piattaforma::ScriviFileAtomico(percorso, ModOscillo::TestoEsportazione(CanaliOscillo, SerieLog, SerieObd),
                                      &errore))
    SegnalaErrore(Testo(VOCE_NON_SCRITTO, TESTO_NON_SCRITTO) + " (" + percorso + ")", errore);
}

// ---- Channel settings ---------------------------------------------------------------------

bool FrmLogger::SalvaImpostazioniCanali() {
  std::string errore;
  if (ModOscillo::SalvaImpostazioniCanali(amb_.Percorsi.PercorsoOsciSet, CanaliOscillo, &errore)) {
    // A later failure is reported again, since a save has worked in between.
    impostazioniSegnalate_ = false;
    return true;
  }
  // Told once until a save works again; the settings stay in force meanwhile.
  if (!impostazioniSegnalate_) {
    impostazioniSegnalate_ = true;
    SegnalaErrore(Testo(VOCE_IMPOSTAZIONI, TESTO_IMPOSTAZIONI), errore);
  }
  return false;
}

void FrmLogger::SelezionaCanale(int32_t canale) {
  if (canale < 0 || canale >= NUMERO_CANALI_OSCILLO) return;
  const int32_t prima = CanaleSelezionato;
  CanaleSelezionato = canale;
  // Cast to size_t, a negative earlier selection becomes a huge number and fails the test. The old
  // label is reset before the new one is lit, so choosing the same channel twice leaves it lit.
  if (static_cast<size_t>(canale) < CanaliOscillo.size() && static_cast<size_t>(prima) < CanaliOscillo.size()) {
    ColoraEtichetta(prima, false);
    ColoraEtichetta(canale, true);
  }
}

// The selected label is black on the channel's colour, the others show that colour on black. The
// index is not checked here, so callers must do it.
void FrmLogger::ColoraEtichetta(int32_t canale, bool selezionato) {
  const uint32_t colore = static_cast<uint32_t>(CanaliOscillo[static_cast<size_t>(canale)].Colore) & 0xFFFFFF;
  if (selezionato)
    Colora(LblSignal[static_cast<size_t>(canale)], NERO, colore);
  else
    Colora(LblSignal[static_cast<size_t>(canale)], colore, NERO);
}

void FrmLogger::CmdZoomIn_Click() {
  // Zoom is in thousandths of a twip per raw unit, as Riga uses it. Quantities with different raw
  // ranges get different steps and limits: 42 and 43 go up by 2000 to 20000, the second group by
  // 100 and the rest by 10, both to 1000.
  RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(CanaleSelezionato)];
  const int32_t g = c.IdGrandezza;
  if (g == 42 || g == 43)
    c.Zoom = std::min(c.Zoom + 2000, 20000);
  else if (g == 34 || g == 35 || g == 36 || g == 38 || g == 39)
    c.Zoom = std::min(c.Zoom + 100, 1000);
  else
    c.Zoom = std::min(c.Zoom + 10, 1000);
  SalvaImpostazioniCanali();
  // Renews the "[x...]" figure in the label, then the traces are redrawn at the new height.
  MostraValoriCursore(XCursore);
  PlottaFinestra();
}

void FrmLogger::CmdZoomOut_Click() {
  RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(CanaleSelezionato)];
  const int32_t g = c.IdGrandezza;
  if (g == 42 || g == 43) {
    c.Zoom = std::max(c.Zoom - 2000, 2000);
  } else if (g == 34 || g == 35 || g == 36 || g == 38 || g == 39) {
    // A result under 50 returns to 100: from 300 the presses give 200, 100 and then 100 again, so
    // the zoom cannot reach 0 and flatten the trace.
    c.Zoom -= 100;
    if (c.Zoom < 50) c.Zoom = 100;
  } else {
    c.Zoom = std::max(c.Zoom - 10, 10);
  }
  SalvaImpostazioniCanali();
  MostraValoriCursore(XCursore);
  PlottaFinestra();
}

void FrmLogger::CmdUp_Click() {
  RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(CanaleSelezionato)];
  // The offset is a percentage of the picture's height from the top, so smaller is higher. Disponi
  // then moves the arrow and redraws the traces from its new place.
  c.OffsetAltezza = std::max(c.OffsetAltezza - 1, 0);
  SalvaImpostazioniCanali();
  Disponi();
  MostraValoriCursore(XCursore);
}

void FrmLogger::CmdDw_Click() {
  RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(CanaleSelezionato)];
  // The limit of 98 keeps the zero line just inside the lower edge.
  c.OffsetAltezza = std::min(c.OffsetAltezza + 1, 98);
  SalvaImpostazioniCanali();
  Disponi();
  MostraValoriCursore(XCursore);
}

void FrmLogger::CmdReset_Click() {
  // The visible channels spread evenly over the trace area (never below it); the
  // hidden ones keep their places.
  int32_t visibili = 0;
  // Visibile counts as 1 or 0, so the sum is the number of visible channels.
  for (int32_t i = 0; i < NUMERO_CANALI_OSCILLO; ++i) visibili += CanaliOscillo[static_cast<size_t>(i)].Visibile;
  int32_t posto = 0;
  for (int32_t i = 0; i < NUMERO_CANALI_OSCILLO; ++i) {
    RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(i)];
    if (!c.Visibile) continue;
    // The division is in whole numbers: three visible channels go to 25, 50 and 75, eight go to
    // 11, 22 and so on to 88. Adding 1 to the count leaves room at the bottom and avoids a
    // division by zero.
    c.OffsetAltezza = std::min(100 / (visibili + 1) * ++posto, 98);
  }
  Disponi();
  SalvaImpostazioniCanali();
  PlottaFinestra();
}

void FrmLogger::CmdZin_Click() {
  // A smaller ZoomTempo squeezes more time into the picture: 100 is one twip per millisecond, 50
  // shows twice the time and 10 ten times. The button goes off at the last step, and CmdZOut comes
  // on because there is now a step back.
  switch (ZoomTempo) {
    case 100: ZoomTempo = 50; break;
    case 50: ZoomTempo = 20; break;
    case 20:
      ZoomTempo = 10;
      CmdZin->Enabled(false);
      break;
    default: ZoomTempo = 100; break;
  }
  CmdZOut->Enabled(true);
  PlottaFinestra();
  MostraValoriCursore(XCursore);
}

void FrmLogger::CmdZOut_Click() {
  // Walks the same steps the other way, from 10 up to 100, where one twip is one millisecond again
  // and the button goes off.
  switch (ZoomTempo) {
    case 10: ZoomTempo = 20; break;
    case 20: ZoomTempo = 50; break;
    case 50:
      ZoomTempo = 100;
      CmdZOut->Enabled(false);
      break;
    default: ZoomTempo = 100; break;
  }
  CmdZin->Enabled(true);
  PlottaFinestra();
  MostraValoriCursore(XCursore);
}

void FrmLogger::CmdNext_Click() {
  // Half of the time the picture spans. With the right limit at 7150 and zoom 100 the step is 3575
  // ms; at zoom 50 it is 7150 ms.
  const double passo = static_cast<double>(XDestraTracce) / ZoomTempo * 50.0;
  // Rounded down to a whole second: from 0 the step of 3575 puts the start at 3000.
  InizioFinestraMs = static_cast<int32_t>(static_cast<int64_t>(Numeri::ArrotondaPari(passo + InizioFinestraMs)) /
                                          1000 * 1000);
  const size_t n = SerieLog.size() / 9;
  size_t r = 0;
  while (r < n && SerieLog[9 * r] <= InizioFinestraMs) ++r;
  // Index of the first record after the new start. Beyond the last record it equals the length of
  // the series, and PlottaFinestra then finds no record and switches CmdNext off.
  IndiceInizioFinestra = static_cast<int32_t>(9 * r);
  PlottaFinestra();
  MostraValoriCursore(XCursore);
  guardiaScorrimento_ = true;
  // One step of the bar stands for ten records, which is 90 numbers. The guard keeps this change
  // from being taken for another paging step.
  ScrlTime->setValue(IndiceInizioFinestra / 90);
  guardiaScorrimento_ = false;
}

void FrmLogger::CmdPrev_Click() {
  const double passo = static_cast<double>(XDestraTracce) / ZoomTempo * 50.0;
  const int32_t primo = SerieLog.empty() ? 0 : SerieLog[0];
  InizioFinestraMs = static_cast<int32_t>(
      Numeri::DivisioneIntera(static_cast<int64_t>(Numeri::ArrotondaPari(InizioFinestraMs - passo)), 1000) * 1000);
  // Paging back stops at the first record's time: from 3000 a step of 3575 would go below a log
  // that begins at 0, so the start becomes 0.
  if (InizioFinestraMs <= primo) InizioFinestraMs = primo;
  const size_t n = SerieLog.size() / 9;
  size_t r = 0;
  while (r < n && SerieLog[9 * r] < InizioFinestraMs) ++r;
  // The search above stops at a record that lies exactly on the start, so after the limit just
  // applied the index is 0 and the first record is shown.
  IndiceInizioFinestra = static_cast<int32_t>(9 * r);
  PlottaFinestra();
  MostraValoriCursore(XCursore);
  guardiaScorrimento_ = true;
  ScrlTime->setValue(IndiceInizioFinestra / 90);
  guardiaScorrimento_ = false;
}

std::string FrmLogger::TestoScorrimento(int64_t ms) {
  // Hours and two-digit minutes: 3780000 ms are 3780 s, which reads 1'03. Seconds are dropped.
  const int64_t s = ms / 1000;
  const int64_t ore = s / 3600;
  const int64_t minuti = (s - ore * 3600) / 60;
  return std::to_string(ore) + "'" + (minuti < 10 ? "0" : "") + std::to_string(minuti);
}

void FrmLogger::ScrlTime_Scroll() {
  // During a drag the slider position moves while the value waits for the release, because
  // tracking is off. The position is remembered here so that ScrlTime_Change can recognise the
  // release.
  valoreScorrimento_ = ScrlTime->sliderPosition();
  // First number of the record in question: position 7 gives index 630, the time of record 70.
  indiceScorrimento_ = valoreScorrimento_ * 90;
  // An empty or shorter series has no time to show, so the label is left alone.
  if (indiceScorrimento_ < 0 || static_cast<size_t>(indiceScorrimento_) >= SerieLog.size()) return;
  LblTempoScroll->setText(QString::fromStdString(TestoScorrimento(SerieLog[static_cast<size_t>(indiceScorrimento_)])));
  LblTempoScroll->adjustSize();
  LblTempoScroll->move(Pct->width() - LblTempoScroll->width(), ScrlTime->geometry().bottom() + 1);
  LblTempoScroll->show();
  LblTempoScroll->raise();
}

void FrmLogger::ScrlTime_Change() {
  if (guardiaScorrimento_) return;
  guardiaScorrimento_ = true;
  LblTempoScroll->hide();
  // A value equal to the remembered one is the end of a drag, and the window jumps to the record
  // found while dragging. A different value comes from a click on the bar's arrows or track and
  // pages by half a window, in the direction of the change.
  const int32_t v = ScrlTime->value();
  if (v == valoreScorrimento_) {
    if (indiceScorrimento_ >= 0 && static_cast<size_t>(indiceScorrimento_) + 1 < SerieLog.size()) {
      InizioFinestraMs = SerieLog[static_cast<size_t>(indiceScorrimento_)];
      IndiceInizioFinestra = indiceScorrimento_;
      PlottaFinestra();
      MostraValoriCursore(XCursore);
    }
  } else {
    // CmdNext_Click and CmdPrev_Click raise and drop the guard themselves, so it is handed over to
    // them and taken back afterwards.
    guardiaScorrimento_ = false;
    if (v > valoreScorrimento_)
      CmdNext_Click();
    else
      CmdPrev_Click();
    guardiaScorrimento_ = true;
    // Paging sets the bar to the place that matches the new window, which can differ from v, so
    // the value is read again for the next comparison.
    valoreScorrimento_ = ScrlTime->value();
  }
  guardiaScorrimento_ = false;
}

void FrmLogger::LblSignal_MouseDown(int canale, bool destro) {
  // Either button selects the channel; the right one also opens the list of quantities beside the
  // label.
  SelezionaCanale(canale);
  if (!destro) return;
  guardiaLista_ = true;
  const QString nome = ModLingue::TestoSchermo(amb_.Lingue.Font, CanaliOscillo[static_cast<size_t>(canale)].Nome);
  // Marks the channel's present quantity by its displayed name. If two entries share a name, the
  // lower one in the list is marked.
  for (int i = LstVar->count() - 1; i >= 0; --i) {
    if (LstVar->item(i)->text() == nome) {
      LstVar->setCurrentRow(i);
      break;
    }
  }
  guardiaLista_ = false;
  LstVar->move(LstVar->x(), LblSignal[static_cast<size_t>(canale)]->y());
  LstVar->show();
  LstVar->raise();
  LstVar->setFocus();
}

void FrmLogger::LstVar_Click() {
  if (guardiaLista_) return;
  const int scelta = LstVar->currentRow();
  // The row is used directly as an index, which holds because CaricaLingua adds one row per
  // quantity in the same order.
  if (scelta < 0 || static_cast<size_t>(scelta) >= ListaVariabiliOscillo.size()) return;
  // Held up to the end, because messages are pumped below and a second choice must not start in
  // the middle of this one.
  guardiaLista_ = true;
  const RecVariabileOscillo& v = ListaVariabiliOscillo[static_cast<size_t>(scelta)];
  RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(CanaleSelezionato)];
  c.IdGrandezza = v.Id;
  c.Scala = v.Scala;
  c.Unita = v.Unita;
  c.Nome = NomeVariabileInLingua(v, amb_.Lingue.Dizionario.IdLingua() == 1 ? 1 : 0);
  LblSignal[static_cast<size_t>(CanaleSelezionato)]->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, c.Nome));
  LstVar->hide();
  PompaSenzaInput();
  SalvaImpostazioniCanali();
  // SerieLog holds the values of the quantities chosen at load time and no others, so a new
  // quantity means reading the file again.
  CaricaLog();
  PlottaFinestra();
  guardiaLista_ = false;
}

void FrmLogger::PctMostra_Click(int canale) {
  RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(canale)];
  c.Visibile = !c.Visibile;
  AggiornaCanale(canale);
  // Comes after AggiornaCanale, which writes the bare name for a visible or hidden channel alike;
  // this adds the zoom or clears the label.
  if (c.Visibile)
    LblSignal[static_cast<size_t>(canale)]->setText(ModLingue::TestoSchermo(
        amb_.Lingue.Font, c.Nome + " [x" + std::to_string(c.Zoom) + "]"));
  else
    LblSignal[static_cast<size_t>(canale)]->clear();
  SalvaImpostazioniCanali();
  PlottaFinestra();
}

bool FrmLogger::eventFilter(QObject* oggetto, QEvent* evento) {
  // True ends the handling of a press here. The box answers the left button alone, so its other
  // buttons go on to the base class.
  if (evento->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(evento);
    for (int i = 0; i < NUMERO_CANALI_OSCILLO; ++i) {
      if (oggetto == LblSignal[static_cast<size_t>(i)]) {
        LblSignal_MouseDown(i, m->button() == Qt::RightButton);
        return true;
      }
      if (oggetto == PctMostra[static_cast<size_t>(i)] && m->button() == Qt::LeftButton) {
        PctMostra_Click(i);
        return true;
      }
    }
  }
  if (oggetto == ScrlTime) {
    if (evento->type() == QEvent::KeyPress) {
      // The key moves the bar first; its label shows where it went.
      QApplication::sendEvent(ScrlTime, evento);
      ScrlTime_Scroll();
      return true;
    }
    if (evento->type() == QEvent::KeyRelease) LblTempoScroll->hide();
  }
  return FormPagina::eventFilter(oggetto, evento);
}

void FrmLogger::keyReleaseEvent(QKeyEvent* evento) {
  // Closes the list without a choice; the channel keeps its quantity.
  if (evento->key() == Qt::Key_Escape && LstVar->isVisible()) LstVar->hide();
  FormPagina::keyReleaseEvent(evento);
}

// ---- Layout ----------------------------------------------------------------------------

void FrmLogger::Sincronizza() {
  // An unchanged size must not reach Disponi, which clears the picture and sends the live sweep
  // back to the left.
  if (width() == larghezzaPrecedente_ && height() == altezzaPrecedente_) return;
  larghezzaPrecedente_ = width();
  altezzaPrecedente_ = height();
  Disponi();
}

void FrmLogger::Disponi() {
  const QRect g = Twips::GeometriaTwips(*Pct);
  // The picture fills the page down to 180 twips from the bottom and 120 from the right. The
  // minimum of 300 keeps a very small window from giving a negative size.
  const int altezza = std::max(300, Twips::DaPixel(height()) - g.top() - 180);
  const int larghezza = std::max(300, Twips::DaPixel(width()) - (g.left() + 120));
  Pct->setGeometry(Twips::Rettangolo(g.left(), g.top(), larghezza, altezza));
  LneCursor->setGeometry(Twips::InPixel(Arrotonda(XCursore)), 0, 1, Pct->height());
  for (int i = 0; i < NUMERO_CANALI_OSCILLO; ++i) {
    const RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(i)];
    // The offset marks the arrow's middle: at a height of 5775 and an offset of 50 the top is
    // 2887.5 - 112.5 = 2775.
    const int top = Arrotonda(static_cast<double>(Pct->Altezza()) / 100.0 * c.OffsetAltezza - ALTEZZA_FRECCIA / 2.0);
    // As wide as the arrow is drawn in its font; it has no background, so the traces
    // that start under it stay in view.
    Twips::Posiziona(*LblFreccia[static_cast<size_t>(i)], 0, top, LARGHEZZA_FRECCIA, ALTEZZA_FRECCIA);
  }
  for (QLabel* l : LblRifTempo) l->move(l->x(), Twips::InPixel(Pct->Altezza() - 300));
  // Follows the placing of the arrows, because the zero lines are taken from them.
  PlottaFinestra();
  // The picture has just been cleared, so a live sweep begins again at the left edge.
  XCorrenteRun = XPuntiniRun = XSinistraTracce;
  ScrlTime->setGeometry(0, 0, std::max(1, Pct->width() - Twips::InPixel(60)), ScrlTime->sizeHint().height());
  LblTempoScroll->move(Pct->width() - LblTempoScroll->width(), ScrlTime->geometry().bottom() + 1);
  update();
}

void FrmLogger::PctResize() {
  LblBarra->move((Pct->width() - LblBarra->width()) / 2, (Pct->height() - LblBarra->height()) / 2);
  const int bordo = Twips::InPixel(60);
  // Keeps the width, which shows the progress, and changes just the place and the height.
  ShpBarra->setGeometry(LblBarra->x() + bordo, LblBarra->y() + bordo, ShpBarra->width(),
                        std::max(1, LblBarra->height() - 2 * bordo));
}

void FrmLogger::paintEvent(QPaintEvent* evento) {
  FormPagina::paintEvent(evento);
  QPainter p(this);
  // The pen is three pixels wide, so the rectangle is drawn one pixel in to keep the border's full
  // width visible.
  p.setPen(QPen(C(BORDO_PAGINA), 3));
  p.drawRect(rect().adjusted(1, 1, -2, -2));
}

// ---- Drawing ---------------------------------------------------------------------------------

double FrmLogger::Y0(int32_t canale) const {
  // Read from the arrow's real geometry, so arrow and trace cannot drift apart. The zero line lies
  // 135 twips below the arrow's top.
  return Twips::GeometriaTwips(*LblFreccia[static_cast<size_t>(canale)]).top() + 135.0;
}

double FrmLogger::Riga(int32_t canale, double valore) const {
  // y grows downward, so a positive value is subtracted to rise: with zoom 500 a raw value of 800
  // lies 400 twips above the zero line.
  return Y0(canale) - CanaliOscillo[static_cast<size_t>(canale)].Zoom / 1000.0 * valore;
}

// Redraws the picture from IndiceInizioFinestra until the right limit or the end of the data, and
// rebuilds XCampioni for the cursor. The toolbar is disabled meanwhile, and the arrows and cursor
// are hidden until the end.
void FrmLogger::PlottaFinestra() {
  const bool revisione = Revisione();
  Pct->Pulisci();
  Frame1->setEnabled(false);
  for (QLabel* f : LblFreccia) f->hide();
  LneCursor->hide();
  if (revisione) CmdNext->Enabled(true);

  auto visibile = [&](int32_t c) { return CanaliOscillo[static_cast<size_t>(c)].Visibile; };
  auto colore = [&](int32_t c) { return static_cast<uint32_t>(CanaliOscillo[static_cast<size_t>(c)].Colore) & 0xFFFFFF; };

  // Dotted zero lines up to the right limit of the last drawing (one column at least).
  const int32_t limite = XDestraTracce;
  double x = XSinistraTracce;
  do {
    for (int32_t c = 0; c < NUMERO_CANALI_OSCILLO; ++c)
      if (visibile(c)) Pct->Punto(x, Y0(c), colore(c));
    x += PASSO_PUNTINI;
  } while (x < limite);

  // Sets XDestraTracce for the present width, which ends the drawing loop below, so it has to come
  // before the traces.
  DisegnaAsseTempi();

  // The first entry is the left edge, followed by the left end of each step drawn.
  // MostraValoriCursore depends on exactly this layout.
  XCampioni.assign(1, XSinistraTracce);
  size_t i = static_cast<size_t>(std::max(0, IndiceInizioFinestra));
  auto xTempo = [&](size_t k) {
    // At zoom 50 a record 2000 ms after the window's start lies at 150 + 0.5 * 2000 = 1150.
    return Arrotonda(XSinistraTracce + ZoomTempo / 100.0 * (static_cast<double>(SerieLog[k]) - InizioFinestraMs));
  };
  double zero[NUMERO_CANALI_OSCILLO];
  // Worked out once, since Y0 asks a widget for its geometry and the loop below needs the line for
  // every record.
  for (int32_t c = 0; c < NUMERO_CANALI_OSCILLO; ++c) zero[c] = Y0(c);
  auto riga = [&](int32_t c, size_t k) {
    const double v = SerieLog[k + 1 + static_cast<size_t>(c)];
    return Arrotonda(zero[c] - CanaliOscillo[static_cast<size_t>(c)].Zoom / 1000.0 * v);
  };
  // A record needs all nine of its numbers; an empty series or an index at the end gives false and
  // no trace is drawn.
  const bool completo = i + 8 < SerieLog.size();
  bool fine = !completo;
  if (completo) {
    // The window can begin before its first record, so that record's value is drawn from the left
    // edge up to its own place.
    int32_t xPrecedente = xTempo(i);
    for (int32_t c = 0; c < NUMERO_CANALI_OSCILLO; ++c)
      if (visibile(c)) Pct->Linea(XSinistraTracce, riga(c, i), xPrecedente, riga(c, i), colore(c));
    const double altezza = Pct->Altezza();
    // With three records (27 numbers) the first pass draws the step to record 1; the second finds
    // 9 + 18 > 26 and stops.
    while (true) {
      // At least two more records after the current one: the last record is not drawn.
      if (i + 18 > SerieLog.size() - 1 || SerieLog.size() < 18) {
        fine = true;
        break;
      }
      XCampioni.push_back(xPrecedente);
      const size_t p = i;
      i += 9;
      const int32_t xNuovo = xTempo(i);
      // A short mark near the bottom for each record shows how densely the samples lie.
      Pct->Linea(xNuovo, altezza - 75, xNuovo, altezza - 50, BIANCO);
      for (int32_t c = 0; c < NUMERO_CANALI_OSCILLO; ++c) {
        if (!visibile(c)) continue;
        const int32_t yp = riga(c, p);
        const int32_t yn = riga(c, i);
        // The stretch between two records carries the newer value, and the upright at its left end
        // joins it to the older one. The cursor read-out follows the same rule.
        Pct->Linea(xPrecedente, yn, xNuovo, yn, colore(c));
        Pct->Linea(xPrecedente, yp, xPrecedente, yn, colore(c));
      }
      xPrecedente = xNuovo;
      // Leaving here keeps fine false: the picture is full and more records follow, so CmdNext
      // stays on.
      if (xNuovo >= XDestraTracce) break;
    }
  }
  if (fine && revisione) CmdNext->Enabled(false);
  IndiceFineFinestra = static_cast<int32_t>(i);
  for (int32_t c = 0; c < NUMERO_CANALI_OSCILLO; ++c) LblFreccia[static_cast<size_t>(c)]->setVisible(visibile(c));
  LneCursor->show();
  LneCursor->raise();
  Frame1->setEnabled(true);
}

void FrmLogger::DisegnaAsseTempi() {
  const bool revisione = Revisione();
  const double altezza = Pct->Altezza();
  const int32_t x0 = XSinistraTracce;
  if (revisione) Pct->Linea(x0, altezza - 450, x0, altezza - 330, BIANCO);
  auto etichetta = [&](size_t k) {
    // Labels are made when first needed and kept for later drawings, so a wider picture adds some
    // and a narrower one hides the surplus further down.
    while (LblRifTempo.size() <= k) {
      auto* l = new QLabel(Pct);
      l->setObjectName(QString("LblRifTempo%1").arg(LblRifTempo.size()));
      Colora(l, BIANCO, NERO);
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      LblRifTempo.push_back(l);
    }
    return LblRifTempo[k];
  };
  const int32_t primo = SerieLog.empty() ? 0 : SerieLog[0];
  QLabel* zero = etichetta(0);
  // The window's start counted from the log's first record, not from the clock time stored in it.
  zero->setText(QString::number(Arrotonda((InizioFinestraMs - static_cast<double>(primo)) / 1000.0)) + "s");
  zero->adjustSize();
  zero->move(std::max(0, Twips::InPixel(x0) - zero->width() / 2), Twips::InPixel(Arrotonda(altezza - 300)));
  zero->setVisible(revisione);
  const int32_t larghezza = Pct->Larghezza();
  size_t k = 1;
  for (int32_t x = x0 + 1000; x <= larghezza; x += 1000, ++k) {
    if (revisione) Pct->Linea(x, altezza - 450, x, altezza - 330, BIANCO);
    QLabel* l = etichetta(k);
    // Marks stand 1000 twips apart, and their time depends on the zoom: the first reads +1s at
    // 100, +2s at 50, +5s at 20 and +10s at 10.
    const double secondi = Numeri::ArrotondaDecimali((x - x0) / (ZoomTempo * 10.0), 3);
    l->setText("+" + QString::fromStdString(Numeri::TestoBreve(secondi, ".")) + "s");
    l->adjustSize();
    // Centred on its mark, kept inside the picture at its right edge.
    l->move(std::min(Twips::InPixel(x) - l->width() / 2, Pct->width() - l->width()),
            Twips::InPixel(Arrotonda(altezza - 300)));
    l->setVisible(revisione);
    // The right limit is the last mark that fits: a width of 8145 gives 7150. It is set outside
    // review as well, because the zero lines use it too.
    XDestraTracce = x;
  }
  // Left over from a wider picture.
  for (size_t j = k; j < LblRifTempo.size(); ++j) LblRifTempo[j]->setVisible(false);
  if (revisione) Pct->Linea(x0, altezza - 330, XDestraTracce, altezza - 330, BIANCO);
}

// ---- Cursor read-out ---------------------------------------------------------------------

std::string FrmLogger::TestoTempo(int64_t t) {
  // 65432 ms are 65 s, which splits into 1 minute, 5 seconds and 432 ms: Time: 1'5"432.
  const int64_t s = t / 1000;
  const int64_t m = s / 60;
  return "Time: " + std::to_string(m) + "'" + std::to_string(s - 60 * m) + "\"" + std::to_string(t - 1000 * s);
}

std::string FrmLogger::TestoCanale(int32_t canale, int32_t valore) const {
  const RecCanaleOscillo& c = CanaliOscillo[static_cast<size_t>(canale)];
  const float f = c.IdGrandezza == 34 ? FATTORE_ELEMENTO_34 : c.Scala;
  // For quantity 34 a raw 1000 becomes 32.8125 and is shown as 32.81. The stored series keep the
  // raw value.
  const double v = Numeri::ArrotondaDecimali(static_cast<double>(valore) * static_cast<double>(f), 2);
  return c.Nome + " [x" + std::to_string(c.Zoom) + "]\r\n" + Numeri::TestoBreve(v, ModGlobFunct::SeparatoreDecimale()) +
         " " + c.Unita;
}

// Moves the cursor line to x and fills the channel, time and OBD labels for that place. In review
// the record comes from the loaded series, otherwise from the sample ring; where nothing is found
// the labels keep their text.
void FrmLogger::MostraValoriCursore(double x) {
  XCursore = x;
  LneCursor->setGeometry(Twips::InPixel(Arrotonda(x)), 0, 1, Pct->height());
  // Left of the traces (the cursor parked after a save) nothing lies under the line.
  if (x < XSinistraTracce) return;
  const bool revisione = Revisione();
  const StatoLogger& logger = amb_.Logger;
  auto testo = [&](const std::string& t) { return ModLingue::TestoSchermo(amb_.Lingue.Font, t); };

  size_t r = 0;
  size_t s = 0;
  const RecBloccoEcu* b1 = nullptr;
  const RecBloccoEcu* b12 = nullptr;
  if (revisione) {
    // Counts the stored positions up to x. With 150, 150, 250, 350 stored and x at 200, k is 2 and
    // the record is the second of the window, whose value is the one drawn there. From the last
    // position on there is no next entry, and nothing is read.
    size_t k = 0;
    while (k < XCampioni.size() && XCampioni[k] <= x) ++k;
    if (k == XCampioni.size() || k == 0) return;
    r = static_cast<size_t>(IndiceInizioFinestra) + 9 * (k - 1);
    if (r >= SerieLog.size()) return;
  } else {
    if (XCampioni.empty() || IndiciRunPerX.empty()) return;
    const size_t ultimo = XCampioni.size() - 1;
    // A live column stores the right end of its step, so the first position beyond x names it.
    // Stopping at ultimo makes the last column answer for everything to its right.
    size_t k = 0;
    while (k < ultimo && XCampioni[k] <= x) ++k;
    if (k >= IndiciRunPerX.size()) return;
    s = static_cast<size_t>(std::max(0, IndiciRunPerX[k]));
    // Both blocks use the same slot number. A pointer stays null when its ring has no such slot,
    // and the parts below that need it are skipped.
    if (s < logger.BufferCampioniLogger.Blocco1.size()) b1 = &logger.BufferCampioniLogger.Blocco1[s];
    if (s < logger.BufferCampioniLogger.Blocco12.size()) b12 = &logger.BufferCampioniLogger.Blocco12[s];
  }

  for (int32_t c = 0; c < NUMERO_CANALI_OSCILLO; ++c) {
    const RecCanaleOscillo& canale = CanaliOscillo[static_cast<size_t>(c)];
    QLabel* l = LblSignal[static_cast<size_t>(c)];
    if (revisione) {
      if (!canale.Visibile) {
        l->clear();
      } else if (r + 1 + static_cast<size_t>(c) < SerieLog.size()) {
        l->setText(testo(TestoCanale(c, SerieLog[r + 1 + static_cast<size_t>(c)])));
      }
    } else if (canale.Visibile && b1 && canale.IdGrandezza >= 0 && canale.IdGrandezza < b1->NumeroVariabili()) {
      l->setText(testo(TestoCanale(c, b1->Valore(canale.IdGrandezza))));
    }
  }

  int64_t t = 0;
  bool tempo = true;
  if (revisione) {
    const double primo = SerieLog.empty() ? 0.0 : SerieLog[0];
    // Reverses xTempo, so the time follows the cursor between two records: at x 1150 and zoom 50
    // it is 1000 * 100 / 50 = 2000 ms after the window's start.
    t = static_cast<int64_t>(
        Numeri::ArrotondaPari((x - XSinistraTracce) * 100.0 / ZoomTempo + (InizioFinestraMs - primo)));
  } else if (b1) {
    t = logger.TempoTrascorso(b1->TempoMs);
  } else {
    // Without a sample there is no time, and the label keeps its last text.
    tempo = false;
  }
  if (tempo) LblTime2->setText(testo(TestoTempo(t)));

  int32_t stato1 = 0, stato2 = 0, trim[4] = {}, presenza = 0;
  if (revisione) {
    // SerieObd runs parallel to SerieLog, so the same r serves both: two states, four trims and
    // then the presence value.
    if (r + 7 < SerieObd.size()) {
      stato1 = SerieObd[r + 1];
      stato2 = SerieObd[r + 2];
      for (size_t k = 0; k < 4; ++k) trim[k] = SerieObd[r + 3 + k];
      presenza = SerieObd[r + 7];
    }
  } else if (b12 && b12->NumeroVariabili() > 42) {
    // The highest element read here is 42, hence the test above for more than 42 variables.
    presenza = b12->Valore(0);
    stato1 = b12->Valore(26);
    stato2 = b12->Valore(27);
    trim[0] = b12->Valore(30);
    trim[1] = b12->Valore(34);
    trim[2] = b12->Valore(38);
    trim[3] = b12->Valore(42);
  }
  // Either of bits 1 and 4 is enough: 0x10 and 0x02 select entry 17, 0x01 selects entry 18.
  auto statoTesto = [&](int32_t stato) { return (stato & 0x12) != 0 ? Voce(17) : Voce(18); };
  std::string obd;
  // A presence of 0, also the value left when no OBD data was found, shows dashes instead of zeros
  // that would look measured.
  if (presenza > 0) {
    obd = Voce(15) + "\r\n" + statoTesto(stato1) + " ; " + std::to_string(trim[0]) + " ; " + std::to_string(trim[1]) +
          "\r\n" + Voce(16) + "\r\n" + statoTesto(stato2) + " ; " + std::to_string(trim[2]) + " ; " +
          std::to_string(trim[3]);
  } else {
    obd = Voce(15) + "\r\n -- ; -- ; -- \r\n" + Voce(16) + "\r\n -- ; -- ; -- ";
  }
  const QString nuovo = testo(obd);
  // This runs at each move of the pointer, and an unchanged text needs no repaint.
  if (LblObdVal->text() != nuovo) LblObdVal->setText(nuovo);
}

// ---- Live sweep -------------------------------------------------------------------------------

void FrmLogger::PlottaPuntiniRunTime() {
  // Adds one dot to every visible channel's zero line and moves on; DrawLineeRunMode calls it when
  // the trace has passed the last dot.
  for (int32_t c = 0; c < NUMERO_CANALI_OSCILLO; ++c) {
    const RecCanaleOscillo& canale = CanaliOscillo[static_cast<size_t>(c)];
    if (canale.Visibile) Pct->Punto(XPuntiniRun, Y0(c), static_cast<uint32_t>(canale.Colore) & 0xFFFFFF);
  }
  XPuntiniRun += PASSO_PUNTINI;
}

void FrmLogger::DrawLineeRunMode() {
  const StatoLogger& logger = amb_.Logger;
  // A step needs two samples from a ring of full size, so an empty or shorter one draws nothing.
  if (!logger.CampioniLoggerPresenti || logger.IndiceCampioneLogger < 0) return;
  const auto& anello = logger.BufferCampioniLogger.Blocco1;
  if (anello.size() < static_cast<size_t>(CAMPIONI_LOGGER)) return;
  const int32_t indice = logger.IndiceCampioneLogger;
  // The index points one slot past the newest sample, and both neighbours wrap round: index 0
  // takes the last slot and the one before it, index 1 takes slot 0 and the last slot.
  const size_t n = static_cast<size_t>(indice == 0 ? CAMPIONI_LOGGER - 1 : indice - 1);
  const size_t p = n == 0 ? static_cast<size_t>(CAMPIONI_LOGGER - 1) : n - 1;

  if (Pct->Larghezza() < XCorrenteRun) {
    // Past the right edge the sweep returns to the left. The lists are cut to the columns of the
    // sweep just ended, so the cursor finds no positions of a longer one before it; one entry
    // stays in each.
    XCorrenteRun = XPuntiniRun = XSinistraTracce;
    const size_t colonne = static_cast<size_t>(NumeroColonneRun);
    if (XCampioni.size() > colonne) XCampioni.resize(std::max<size_t>(colonne, 1));
    if (IndiciRunPerX.size() > colonne) IndiciRunPerX.resize(std::max<size_t>(colonne, 1));
    NumeroColonneRun = 0;
  }
  // Ring times are the clock's milliseconds kept to 32 bits: their difference wraps too.
  const int32_t passo = static_cast<int32_t>(static_cast<uint32_t>(anello[n].TempoMs) -
                                             static_cast<uint32_t>(anello[p].TempoMs));
  // One twip per millisecond, whatever ZoomTempo says: a sample 40 ms later lies 40 twips further
  // right.
  const double xn = static_cast<double>(XCorrenteRun) + passo;
  if (xn > XPuntiniRun) PlottaPuntiniRunTime();
  const double altezza = Pct->Altezza();
  Pct->Linea(xn, altezza - 50, xn, altezza - 75, BIANCO);
  const size_t colonna = static_cast<size_t>(NumeroColonneRun);
  // Columns within the former sweep are overwritten in place; the lists grow when this sweep gets
  // longer.
  if (XCampioni.size() < colonna + 1) {
    XCampioni.resize(colonna + 1, 0);
    IndiciRunPerX.resize(colonna + 1, 0);
  }
  // PlottaFinestra rebuilds XCampioni alone, so the two lengths can differ. The write below needs
  // a slot in both.
  if (IndiciRunPerX.size() < XCampioni.size()) IndiciRunPerX.resize(XCampioni.size(), 0);
  XCampioni[colonna] = Arrotonda(xn);
  // Stores the ring slot, not the values, so the cursor reads whatever sample that slot holds at
  // the time.
  IndiciRunPerX[colonna] = static_cast<int32_t>(n);
  ++NumeroColonneRun;
  for (int32_t c = 0; c < NUMERO_CANALI_OSCILLO; ++c) {
    const RecCanaleOscillo& canale = CanaliOscillo[static_cast<size_t>(c)];
    if (!canale.Visibile) continue;
    const uint32_t col = static_cast<uint32_t>(canale.Colore) & 0xFFFFFF;
    const double yn = Riga(c, anello[n].Valore(canale.IdGrandezza));
    const double yp = Riga(c, anello[p].Valore(canale.IdGrandezza));
    // Same step shape as in PlottaFinestra: the newer value across the interval, then an upright
    // at its left end down or up to the older value.
    Pct->Linea(xn, yn, XCorrenteRun, yn, col);
    Pct->Linea(XCorrenteRun, yn, XCorrenteRun, yp, col);
  }
  // The picture repaints only the places drawn on.
  XCorrenteRun = Arrotonda(xn);
}
