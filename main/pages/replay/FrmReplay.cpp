#include "main/pages/replay/FrmReplay.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QTimer>

#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"

namespace {

// The buttons' pictures: a play triangle, a stop square, two triangles for fast play.
QPixmap Disegno(int tipo) {
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(20, 60, 20), 1.2));
  g.setBrush(QColor(40, 160, 60));
  switch (tipo) {
    case 0: g.drawPolygon(QPolygon({QPoint(9, 5), QPoint(27, 16), QPoint(9, 27)})); break;
    case 1:
      g.setPen(QPen(QColor(90, 20, 20), 1.2));
      g.setBrush(QColor(200, 40, 40));
      g.drawRect(7, 7, 18, 18);
      break;
    default:
      g.drawPolygon(QPolygon({QPoint(2, 6), QPoint(16, 16), QPoint(2, 26)}));
      g.drawPolygon(QPolygon({QPoint(15, 6), QPoint(29, 16), QPoint(15, 26)}));
      break;
  }
  return p;
}

}  // namespace

FrmReplay::FrmReplay(const AmbientePagina& ambiente, QWidget* proprietario)
    : QWidget(proprietario, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      amb_(ambiente),
      riproduttore_(ambiente.Replay, Uscite()) {
  setObjectName("FrmReplay");
  Orologio = [] { return ModGlobFunct::LeggiTempoMicrosecondi(); };
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(COLORE_SFONDO));
  setPalette(pal);

  auto pulsante = [this](const char* nome, int disegno, int l, int t, int w, int h, void (FrmReplay::*click)()) {
    auto* b = new PulsanteGsk(this, l, t, w, h);
    b->setObjectName(nome);
    b->Picture(Disegno(disegno));
    connect(b, &PulsanteGsk::Click, this, click);
    return b;
  };
  CmdP = pulsante("CmdP", 0, 53, 82, 1275, 600, &FrmReplay::CmdP_Click);
  CmdS = pulsante("CmdS", 1, 1403, 82, 1185, 600, &FrmReplay::CmdS_Click);
  CmdSpeed = pulsante("CmdSpeed", 2, 53, 720, 2535, 600, &FrmReplay::CmdSpeed_Click);

  Slider1 = new QSlider(Qt::Horizontal, this);
  Slider1->setObjectName("Slider1");
  Slider1->setRange(ModReplay::CURSORE_MINIMO, ModReplay::CURSORE_MASSIMO);
  Slider1->setValue(ModReplay::CURSORE_INIZIALE);
  Slider1->setTickInterval(10);
  Slider1->setTickPosition(QSlider::TicksBelow);
  Twips::Posiziona(*Slider1, 180, 1440, 2355, 555);

  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, &FrmReplay::Timer1_Timer);

  setFixedSize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  setWindowIcon(amb_.Principale()->windowIcon());
  Carica();
}

// Deleted with the main window: only the close touches the program's state.
FrmReplay::~FrmReplay() = default;

ModReplay::Riproduttore::Uscite FrmReplay::Uscite() {
  ModReplay::Riproduttore::Uscite u{amb_.Modello, amb_.Memorie, {}, {}};
  u.AggiornaObd = [this] { amb_.Pagine.Servizi().AggiornaLettureObd(); };
  u.AggiornaMappetta = [this] {
    if (amb_.Dati.MappettaAperta == 1) amb_.Pagine.Servizi().AggiornaObdMappetta();
  };
  return u;
}

void FrmReplay::Carica() {
  Timer1->stop();
  CmdSpeed->Enabled(true);
  const std::string titolo = amb_.Titolo();
  const std::string dataOra =
      QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
  std::string errore;
  caricata_ = true;
  MostraTempo();
  if (QWidget* p = amb_.Principale()) move(p->geometry().center() - rect().center());
  if (!riproduttore_.ApriTraccia(amb_.CartellaRadice + "\\bin\\" + ModReplay::NOME_TRACCIA, titolo, dataOra, errore))
    Messaggi::Mostra(errore + "\r\n" + TESTO_SENZA_TRACCIA, PulsantiMessaggio::Ok, IconaMessaggio::Avviso,
                     amb_.Titolo());
}

void FrmReplay::closeEvent(QCloseEvent* evento) {
  // Unload: the clock off, fast play ends with the window, the trace closed.
  Timer1->stop();
  CmdSpeed->Enabled(true);
  riproduttore_.ChiudiTraccia();
  caricata_ = false;
  evento->accept();
}

void FrmReplay::MostraTempo() { setWindowTitle(QString::number(riproduttore_.TempoCorrente())); }

void FrmReplay::CmdP_Click() {
  if (!riproduttore_.Avvia(Orologio())) {
    Ferma();
    Messaggi::Mostra(TESTO_NIENTE_DA_RIPRODURRE, PulsantiMessaggio::Ok, IconaMessaggio::Informazione, amb_.Titolo());
    return;
  }
  Timer1->start();
}

void FrmReplay::CmdSpeed_Click() {
  if (amb_.Replay.NumeroTrame() < 2) {
    CmdP_Click();
    return;
  }
  CmdSpeed->Enabled(false);
  CmdP_Click();
}

void FrmReplay::CmdS_Click() { Ferma(); }

void FrmReplay::Ferma() {
  // The position stays: play goes on with the frame after the last one played. The
  // map editor's grid and the gas map are not touched.
  Timer1->stop();
  CmdSpeed->Enabled(true);
}

void FrmReplay::Timer1_Timer() {
  // Timed play checks the clock once per tick; the event loop that runs the tick lets
  // the window messages through between two ticks. Fast play lets them through
  // between two frames, inside this tick: a tick of this clock that comes meanwhile
  // finds this one still running and returns.
  if (nelTick_) return;
  nelTick_ = true;
  QPointer<FrmReplay> vivo(this);
  for (bool primo = true;; primo = false) {
    if (!primo) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (!vivo) return;
      // Stopped, or the list ended, meanwhile: the position stays where it was.
      if (CmdSpeed->Enabled()) break;
    }
    if (!caricata_) break;
    const ModReplay::EsitoPasso esito = riproduttore_.Passo(Orologio(), Slider1->value());
    if (esito == ModReplay::EsitoPasso::Fine) {
      Ferma();
      MostraTempo();
      const int32_t scartate = riproduttore_.TrameScartate();
      nelTick_ = false;
      if (scartate > 0)
        Messaggi::Mostra(std::to_string(scartate) + TESTO_TRAME_SCARTATE, PulsantiMessaggio::Ok,
                         IconaMessaggio::Avviso, amb_.Titolo());
      return;
    }
    if (esito == ModReplay::EsitoPasso::Giocata) MostraTempo();
    if (CmdSpeed->Enabled()) break;
    // Fast play: the clock off, every pass plays the next frame at once.
    Timer1->stop();
    amb_.Replay.ScadenzaReplay = 0;
  }
  nelTick_ = false;
}
