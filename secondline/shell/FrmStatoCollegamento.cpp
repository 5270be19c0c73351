/*
 * Drives the ECU link from two timers that share one context, and shows its state in a label.
 * Form_Load sets the starting data and raises the read requests, and AvviaTimer then starts both
 * timers. The 1 ms tick advances the communication state; the 14 ms tick first gets the ECU
 * accepted, then serves the requests and refreshes the text. Closing the window takes the link
 * offline, closes the port and emits FinestraChiusa.
 */
#include "secondline/shell/FrmStatoCollegamento.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "common/ui/TestoQt.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/FileConfigurazioneZU740.h"
#include "secondline/link/ModComm.h"
#include "secondline/link/ModDiz.h"
#include "secondline/link/ModZU315.h"
#include "secondline/shell/ModDizUi.h"

namespace {

const char* NomeStato(uint8_t stato) {
  switch (stato) {
    case COM_RIAVVIO: return "restarting";
    case COM_LIBERA: return "idle";
    case COM_INVIO: return "sending";
    case COM_ATTESA: return "waiting for a reply";
    case COM_ERRORE: return "error";
    case COM_RICERCA: return "searching";
    case COM_OFFLINE: return "offline";
    default: return "?";
  }
}

}  // namespace

FrmStatoCollegamento::FrmStatoCollegamento(ContestoSecondaLinea& c, QWidget* parent) : QWidget(parent), c_(c) {
  setObjectName("FrmStatoCollegamento");
  resize(520, 120);
  LblStato = new QLabel(this);
  LblStato->setObjectName("LblStato");
  QFont f = LblStato->font();
  f.setPointSize(12);
  LblStato->setFont(f);
  auto* disposizione = new QVBoxLayout(this);
  disposizione->addWidget(LblStato);
  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, &FrmStatoCollegamento::Timer1_Timer);
  Timer2 = new QTimer(this);
  Timer2->setTimerType(Qt::PreciseTimer);
  Timer2->setInterval(14);
  connect(Timer2, &QTimer::timeout, this, &FrmStatoCollegamento::Timer2_Timer);
}

FrmStatoCollegamento::~FrmStatoCollegamento() {
  Timer1->stop();
  // A window deleted without being closed does not pass through closeEvent, so the timers are
  // stopped here as well.
  Timer2->stop();
}

void FrmStatoCollegamento::Form_Load() {
  const std::string titolo = ModDiz::TestoDizionario(c_, 0);
  setWindowTitle(TestoQt::DaByte(titolo + " - " + FileConfigurazioneZU740::RILASCIO));
  c_.Traccia.Ricrea(titolo);
  ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont);
  // Bobine and Cilindri start at 4, ahead of the block 3 read requested below.
  c_.Dati.Blocco3.Bobine = 4;
  c_.Dati.Blocco3.Cilindri = 4;
  ModZU315::AzzeraModificheBlocchi(c_);
  RichiesteEcu& r = c_.Richieste;
  // These requests wait: Timer2_Timer does not call PassoTimerRichieste until AccettaEcu has set
  // EcuVerificata.
  r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_BLOCCO2 = r.RICH_LEGGI_BLOCCO3 = r.RICH_LEGGI_TABELLA_COR = RichiesteEcu::SI;
  r.RICH_LEGGI_COMPENSAZIONI = r.RICH_LEGGI_COLLAUDO = r.RICH_LEGGI_BLOCCO7 = RichiesteEcu::SI;
  LblStato->setText(TestoQt::DaByte(TestoStato(c_)));
}

void FrmStatoCollegamento::ImpostaCaption(const std::string& caption) { setWindowTitle(TestoQt::DaByte(caption)); }
void FrmStatoCollegamento::FermaTimer2() { Timer2->stop(); }
void FrmStatoCollegamento::AvviaTimer2() { Timer2->start(); }

void FrmStatoCollegamento::AvviaTimer() {
  Timer1->start();
  Timer2->start();
}

std::string FrmStatoCollegamento::TestoStato(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  const std::string porta = p.UsbCom ? "USB " + std::to_string(c.IndiceDispositivoUsb) : p.ComPortNome();
  std::string testo = (porta.empty() ? std::string("-") : porta) + ": link " + NomeStato(p.ComState);
  if (p.ComState != COM_OFFLINE && p.ComState != COM_RICERCA && p.ComState != COM_RIAVVIO)
    testo += p.WDogPresente ? ", no ECU answers" : ", the ECU answers";
  // TimeCom counts in days, hence the 86400. A value of 0.0625 gives 5400 seconds, shown as
  // 1:30:00; hours do not wrap, so 1.5 days shows 36:00:00.
  const double secondi = std::floor(p.TimeCom() * 86400);
  char tempo[32];
  std::snprintf(tempo, sizeof tempo, "%d:%02d:%02d", static_cast<int>(secondi / 3600),
                static_cast<int>(std::fmod(secondi / 60, 60)), static_cast<int>(std::fmod(secondi, 60)));
  return testo + "\nTime: " + tempo;
}

void FrmStatoCollegamento::Timer1_Timer() {
  // Should a call below let events run, the timer can fire again inside its own handler; the flag
  // makes that inner tick return at once. Timer2_Timer has its own flag, so one timer's tick does
  // not block the other's.
  if (tick1InCorso_) return;
  tick1InCorso_ = true;
  // The state is read once, so both tests below judge the same value even if the first call
  // changes ComState. Offline gets both calls, a restart just the first, ahead of the state step.
  const uint8_t stato = c_.Comm.ComState;
  if (stato == COM_RIAVVIO || stato == COM_OFFLINE) ModZU315::RialzaLettureRiavvio(c_);
  if (stato == COM_OFFLINE) ModZU315::FermaRichiesteOffline(c_);
  ModComm::GestisciStatoComunicazione(c_);
  tick1InCorso_ = false;
}

void FrmStatoCollegamento::Timer2_Timer() {
  if (tick2InCorso_) return;
  tick2InCorso_ = true;
  // The tick that accepts the ECU serves no request; the first is served at the next tick.
  if (!c_.Richieste.EcuVerificata)
    AccettaEcu();
  else
    ModZU315::PassoTimerRichieste(c_);
  const QString testo = TestoQt::DaByte(TestoStato(c_));
  if (LblStato->text() != testo) LblStato->setText(testo);
  tick2InCorso_ = false;
}

void FrmStatoCollegamento::AccettaEcu() {
  ClsComm& p = c_.Comm;
  if (p.ComState != COM_LIBERA || p.WDogPresente) return;
  // Without the firmware file the identity of the ECU is still read; the file's
  // absence is the firmware check's business.
  ModComm::LeggiFirmwareEcu(c_);
  // The read may bring no firmware or lose the ECU. EcuVerificata then stays false and a later
  // tick tries again.
  if (p.FirmwareEcu.empty() || p.WDogPresente) return;
  ModZU315::VerificaVersioneSmagrimento(c_);
  ModZU315::VerificaVersioneBlocco7(c_);
  // Set after the two version checks, so that no request step from Timer2_Timer runs before them.
  c_.Richieste.EcuVerificata = true;
  // A port search has found this ECU: its port is remembered.
  if (p.FlagRicercaCom != 255) {
    p.FlagRicercaCom = 255;
    p.WriteSetCom("\\BIN\\SetCom.ini");
  }
}

void FrmStatoCollegamento::closeEvent(QCloseEvent* evento) {
  // A repeated close event is just accepted: the shutdown and its signal happen once.
  if (!chiusa_) {
    chiusa_ = true;
    c_.Comm.ComState = COM_OFFLINE;
    Timer1->stop();
    Timer2->stop();
    c_.Comm.CloseComPort();
    // Set again so that the link ends offline whatever state CloseComPort leaves.
    c_.Comm.ComState = COM_OFFLINE;
    emit FinestraChiusa();
  }
  evento->accept();
}
