#include "main/shell/MDIFrm.h"

#include <QCloseEvent>

#include "common/ProtocolloPipe.h"
#include "main/link/ModBlck.h"
#include "main/startup/AvvioPrincipale.h"
#include "main/startup/ContestoPrincipale.h"

namespace {

constexpr int PERIODO_TIMER1_MS = 50;
constexpr int PERIODO_TIMER2_MS = 100;
// How long the bridge may take to end after PIPE_ESCI before it is killed.
constexpr int64_t ATTESA_FINE_PONTE_US = 2000000;

// Sets a guard flag for the lifetime of a tick.
struct Occupato {
  uint8_t& f;
  explicit Occupato(uint8_t& flag) : f(flag) { f = 1; }
  ~Occupato() { f = 0; }
};

}  // namespace

namespace ModMain {

void ImpostaValoriSenzaCentralina(ModelloEcu& modello) {
  modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 0, 8);
  modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 1, 8);
  modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 42, 1);
  modello.ImpostaValore(BLOCCO_COLLAUDO, 6, 8);
  modello.CostanteGiri = ModBlck::CalcolaCostanteGiri(8, 8);
}

}  // namespace ModMain

MDIFrm::MDIFrm(ContestoPrincipale& c, QWidget* parent) : QMainWindow(parent), c_(c) {
  setObjectName("MDIFrm");
  Timer1.setInterval(PERIODO_TIMER1_MS);
  Timer2.setInterval(PERIODO_TIMER2_MS);
  connect(&Timer1, &QTimer::timeout, this, &MDIFrm::Timer1_Timer);
  connect(&Timer2, &QTimer::timeout, this, &MDIFrm::Timer2_Timer);
  const std::string titolo = c_.Lingue.Voce(0);
  setWindowTitle(QString::fromStdString(titolo.empty() ? c_.Marchio.NomeProgramma : titolo));
  resize(1024, 720);
}

void MDIFrm::MDIForm_Load() {
  if (c_.Prima) setWindowIcon(c_.Prima->IconaMarchio());
  // The page forms come with the navigation; the home menu is the open page.
  c_.Pagine.SchedaCorrente = SCHEDA_MENU;
  ModMain::ImpostaValoriSenzaCentralina(c_.Modello);
  Timer1.start();
  Timer2.start();
  c_.Sessione.RichiestaConnessione = 1;
  if (c_.Prima) c_.Prima->FADEME = true;
}

void MDIFrm::Timer1_Timer() {
  if (Timer1Occupato) return;
  Occupato guardia(Timer1Occupato);
  // The session's request flags are served here once the session is in place; the
  // exit request (a bridge that cannot be reached, the desktop ending the program)
  // already closes the program.
  if (c_.Sessione.RichiestaUscita == 1) {
    c_.Sessione.StatoSessioneAttuale = SESSIONE_USCITA;
    ChiudiDaProgramma();
  }
}

void MDIFrm::Timer2_Timer() {
  if (Timer2Occupato) return;
  Occupato guardia(Timer2Occupato);
}

void MDIFrm::ChiudiDaProgramma() {
  if (chiusa_) return;
  chiusuraDaProgramma_ = true;
  close();
}

void MDIFrm::closeEvent(QCloseEvent* evento) {
  if (chiusa_) {
    evento->accept();
    return;
  }
  if (!chiusuraDaProgramma_) {
    // The user's close goes through the session's exit request, so it is served
    // between two ticks and never inside a running transfer.
    c_.Sessione.RichiestaUscita = 1;
    evento->ignore();
    return;
  }
  Timer1.stop();
  Timer2.stop();
  MDIForm_QueryUnload();
  chiusa_ = true;
  evento->accept();
  emit FinestraChiusa();
}

void MDIFrm::MDIForm_QueryUnload() {
  if (ModMain::VerificaProcessoPonte(c_)) {
    std::string risposta;
    c_.Collegamento.InviaRiceviPipe(PIPE_ESCI, "", risposta);
  }
  c_.ChiudiPonte(ATTESA_FINE_PONTE_US);
}
