/*
 * Asks whether to suspend adaptivity and, after a yes, shrinks to a single blinking restore
 * button. The record s_ is shared with ModSospensioneAdattivita: Apri marks the prompt open, Si
 * passes on the answer, each timer tick checks that the suspension holds, and Chiudi or closeEvent
 * reports the end. SospensioneCambiata is emitted after each of these changes except the opening.
 */
#include "secondline/calibration/FrmAbilAutoAdat.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "common/ServizioMessaggi.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/link/MessaggiFileZU740.h"

namespace {

// Lines 1-5 after the section's heading: the question's two lines, yes, no, restore.
std::array<std::string, 5> TestiSezione(const ContestoSecondaLinea& c) {
  // These texts stand in one by one for dictionary lines that are missing or empty, so a partly
  // translated section still gives a usable prompt.
  std::array<std::string, 5> t = {"The ECU's automatic adaptivity would undo this change of the model.",
                                  "Suspend adaptivity while you edit?", "Yes", "No", "Restore adaptivity"};
  const auto& righe = c.Dizionario.TestiDizionario;
  if (const auto m = SezioneDizionario::Marcatore(righe, "[Frm_AbilAutoAdat]"))
    for (size_t k = 0; k < t.size(); ++k)
      if (const std::string* v = VoceSezione(righe, *m, k + 1); v && !v->empty()) t[k] = *v;
  return t;
}

}  // namespace

FrmAbilAutoAdat::FrmAbilAutoAdat(ContestoSecondaLinea& c, RecSospensioneAdattivita& s, QWidget* principale)
    : QWidget(principale, Qt::Tool | Qt::WindowStaysOnTopHint), c_(c), s_(s), principale_(principale) {
  setObjectName("FrmAbilAutoAdat");
  LblDomanda = new QLabel(this);
  LblDomanda->setObjectName("LblDomanda");
  LblDomanda->setWordWrap(true);
  LblDomanda->setTextFormat(Qt::PlainText);
  CmdSi = new QPushButton(this);
  CmdSi->setObjectName("CmdSi");
  CmdNo = new QPushButton(this);
  CmdNo->setObjectName("CmdNo");
  CmdRipristina = new QPushButton(this);
  CmdRipristina->setObjectName("CmdRipristina");
  CmdRipristina->hide();
  auto* righe = new QVBoxLayout(this);
  righe->addWidget(LblDomanda);
  auto* pulsanti = new QHBoxLayout;
  pulsanti->addWidget(CmdSi);
  pulsanti->addWidget(CmdNo);
  righe->addLayout(pulsanti);
  righe->addWidget(CmdRipristina);
  TmrLampeggio = new QTimer(this);
  TmrLampeggio->setObjectName("TmrLampeggio");
  // One interval paces both the blinking and the check of the suspension in Passo.
  TmrLampeggio->setInterval(500);
  connect(TmrLampeggio, &QTimer::timeout, this, [this] { Passo(); });
  connect(CmdSi, &QPushButton::clicked, this, [this] { Si(); });
  connect(CmdNo, &QPushButton::clicked, this, [this] { Chiudi(); });
  connect(CmdRipristina, &QPushButton::clicked, this, [this] { Chiudi(); });
  CaricaTesti();
}

void FrmAbilAutoAdat::CaricaTesti() {
  const auto t = TestiSezione(c_);
  LblDomanda->setText(TestoQt::DaByte(t[0] + "\n" + t[1]));
  CmdSi->setText(TestoQt::DaByte(t[2]));
  CmdNo->setText(TestoQt::DaByte(t[3]));
  CmdRipristina->setText(TestoQt::DaByte(t[4]));
}

void FrmAbilAutoAdat::Apri() {
  // A prompt already on screen is only brought to the front. Resetting it would replace the
  // restore button with the question while a suspension is running.
  if (!isVisible()) {
    ridotto_ = false;
    LblDomanda->show();
    CmdSi->show();
    CmdNo->show();
    CmdRipristina->hide();
    CmdRipristina->setStyleSheet({});
    // Si fixes the size, which sets both limits; unless they are lifted, the resize below would be
    // held to the reduced size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(Twips::InPixel(4800), Twips::InPixel(1800));
    // The main window's caption and icon, as they are now; centred on it.
    if (principale_) {
      setWindowTitle(principale_->windowTitle());
      setWindowIcon(principale_->windowIcon());
      const QPoint centro = principale_->frameGeometry().center();
      move(centro.x() - width() / 2, centro.y() - height() / 2);
    }
  }
  s_.PromptAperto = true;
  show();
  raise();
  activateWindow();
}

void FrmAbilAutoAdat::Si() {
  // When the answer cannot be carried out, the prompt ends the same way as after a no.
  if (!ModSospensioneAdattivita::Rispondi(c_, s_, RISPOSTA_ADATTIVITA_SI)) {
    Chiudi();
    return;
  }
  // The restore button beside the main window, blinking.
  ridotto_ = true;
  LblDomanda->hide();
  CmdSi->hide();
  CmdNo->hide();
  CmdRipristina->show();
  setFixedSize(Twips::InPixel(LARGHEZZA_RIDOTTA), Twips::InPixel(ALTEZZA_RIDOTTA));
  if (principale_) {
    const QRect f = principale_->frameGeometry();
    move(f.left() + Twips::InPixel(300), f.top() + Twips::InPixel(600));
  }
  // Started only after a yes: while the question is shown there is no suspension to check.
  TmrLampeggio->start();
  emit SospensioneCambiata();
}

void FrmAbilAutoAdat::Passo() {
  acceso_ = !acceso_;
  CmdRipristina->setStyleSheet(acceso_ ? "background: yellow;" : "");
  // Only this outcome ends the prompt; with any other the button goes on blinking and the next
  // tick checks again.
  if (ModSospensioneAdattivita::VerificaSospensione(c_, s_) == ModSospensioneAdattivita::EsitoSospensione::NonSospesa) {
    // The ECU kept adaptivity on: there is nothing to restore.
    TmrLampeggio->stop();
    // The timer is already stopped here, because events can be handled while the box is open and a
    // further tick would enter Passo again.
    Messaggi::Mostra(MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::AdattivitaNonSospesa),
                     PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    // Takes the record alone, where Chiudi hands ChiusuraPrompt the context as well.
    ModSospensioneAdattivita::Chiuso(s_);
    chiusuraInCorso_ = true;
    hide();
    chiusuraInCorso_ = false;
    emit SospensioneCambiata();
  }
}

// Serves both the no and the restore button; ChiusuraPrompt gets the same call in either case and
// has only the record to tell them apart.
void FrmAbilAutoAdat::Chiudi() {
  TmrLampeggio->stop();
  ModSospensioneAdattivita::ChiusuraPrompt(c_, s_);
  // While the flag is up, closeEvent leaves the record alone, so one ending is not reported twice.
  chiusuraInCorso_ = true;
  hide();
  chiusuraInCorso_ = false;
  emit SospensioneCambiata();
}

void FrmAbilAutoAdat::closeEvent(QCloseEvent* e) {
  // Covers a close that does not come through the buttons, such as the title bar's. It ends the
  // prompt as Chiudi does, but only if the record still has it open.
  if (!chiusuraInCorso_ && s_.PromptAperto) {
    TmrLampeggio->stop();
    ModSospensioneAdattivita::ChiusuraPrompt(c_, s_);
    emit SospensioneCambiata();
  }
  QWidget::closeEvent(e);
}
