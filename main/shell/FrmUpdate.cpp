/*
 * Shows and hides a blinking notice from a polling timer. The constructor builds the label and the
 * stopped timer and puts a callback to Avvia into comandi_; a call of it arms stato_ and starts
 * the timer. Timer1_Timer then feeds the clock and the slot's occupancy to stato_ and copies its
 * answers to the widgets, until stato_ lets the timer stop.
 */
#include "main/shell/FrmUpdate.h"

#include <QFont>
#include <QPalette>

#include "common/ModGlobFunct.h"
#include "common/ui/Colori.h"
#include "common/ui/Twips.h"

namespace {
constexpr uint32_t SFONDO_FINESTRA = 0x00AA8577u;
constexpr uint32_t SFONDO_ETICHETTA = 0x00FAF5E7u;
}  // namespace

FrmUpdate::FrmUpdate(QWidget* mainWindow, ComandiPendenti& comandi)
    : QWidget(mainWindow), Orologio([] { return ModGlobFunct::LeggiTempoMicrosecondi(); }), comandi_(comandi) {
  setObjectName("FrmUpdate");
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  QPalette p = palette();
  p.setColor(QPalette::Window, Colori::ColoreQt(SFONDO_FINESTRA));
  setPalette(p);
  setAutoFillBackground(true);

  Label1 = new QLabel(QStringLiteral("UPDATE"), this);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label1->setLineWidth(1);
  QPalette pl = Label1->palette();
  pl.setColor(QPalette::Window, Colori::ColoreQt(SFONDO_ETICHETTA));
  Label1->setPalette(pl);
  Label1->setAutoFillBackground(true);
  QFont f(QStringLiteral("Comic Sans MS"));
  f.setPointSize(12);
  f.setBold(true);
  Label1->setFont(f);
  Label1->hide();

  Timer1 = new QTimer(this);
  Timer1->setInterval(AvvisoAggiornamento::PERIODO_MS);
  connect(Timer1, &QTimer::timeout, this, &FrmUpdate::Timer1_Timer);

  Twips::Posiziona(*this, 0, 0, 3570, 705);
  Form_Resize();
  hide();
  comandi_.AvviaAvvisoAggiornamento = [this] { Avvia(); };
}

// The callback holds this, so it must go before the object does; comandi_ therefore has to outlive
// the notice.
FrmUpdate::~FrmUpdate() { comandi_.AvviaAvvisoAggiornamento = nullptr; }

void FrmUpdate::Avvia() {
  stato_.Avvia(Orologio());
  // Starting a running QTimer restarts its interval, so frequent posts would keep putting the tick
  // off.
  if (!Timer1->isActive()) Timer1->start();
}

void FrmUpdate::Timer1_Timer() {
  stato_.Tick(Orologio(), comandi_.SlotComandoPendente != 0);
  if (stato_.Visibile()) {
    show();
    Label1->show();
    raise();
    ApplicaEtichetta();
  } else {
    Label1->hide();
    hide();
  }
  if (!stato_.TimerAttivo()) Timer1->stop();
}

// Without the fill the window's own colour shows through the label, which makes the blink.
void FrmUpdate::ApplicaEtichetta() { Label1->setAutoFillBackground(stato_.EtichettaOpaca()); }

void FrmUpdate::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

void FrmUpdate::Form_Resize() {
  // Layout faults never stop the notice.
  try {
    Label1->setGeometry(0, 0, width(), height());
    if (ApplicaFontForm) ApplicaFontForm(*this);
  } catch (...) {
  }
}
