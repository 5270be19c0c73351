/*
 * Shows the step machine on screen and passes user input to it. Form_Load resets the machine and
 * opens the dialog; from then on each TMR_Wizard_Proc call steps the machine and then copies its
 * view into the widgets through Mostra. The flag aperto_ ties the paths together: ticks, exit and
 * window close all test it, and it falls before Chiuso is emitted.
 */
#include "main/pages/diagnosis/FrmWizard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"

// Builds the widgets once at fixed twip positions; texts and enabled states come later from
// Mostra. The three buttons are 2715 wide, so the last ends at 5760 + 2715 = 8475, the same right
// edge as the bar (120 + 8355).
FrmWizard::FrmWizard(LogicaWizard::Ambiente ambiente, QWidget* principale)
    : QDialog(principale, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      macchina_(std::make_unique<LogicaWizard::Macchina>(std::move(ambiente))),
      principale_(principale) {
  setObjectName("FrmWizard");
  setModal(false);
  QFont grassetto("Comic Sans MS");
  grassetto.setPointSizeF(14.25);
  grassetto.setBold(true);
  TXT_Istruzioni = new QLabel(this);
  TXT_Istruzioni->setObjectName("TXT_Istruzioni");
  TXT_Istruzioni->setAlignment(Qt::AlignCenter);
  TXT_Istruzioni->setWordWrap(true);
  QFont testo = grassetto;
  testo.setPointSizeF(11);
  TXT_Istruzioni->setFont(testo);
  TXT_Istruzioni->setGeometry(Twips::Rettangolo(240, 300, 8115, 2415));
  auto pulsante = [&](const char* nome, int left, void (FrmWizard::*clic)()) {
    auto* b = new PulsanteGsk(this);
    b->setObjectName(nome);
    b->ButtonShape(PulsanteGsk::FORMA_ARROTONDATA);
    b->setFont(grassetto);
    b->setGeometry(Twips::Rettangolo(left, 3000, 2715, 615));
    connect(b, &PulsanteGsk::Click, this, clic);
    return b;
  };
  CMD_Ex = pulsante("CMD_Ex", 120, &FrmWizard::CMD_Ex_Click);
  CMD_No = pulsante("CMD_No", 2940, &FrmWizard::CMD_No_Click);
  CMD_Si = pulsante("CMD_Si", 5760, &FrmWizard::CMD_Si_Click);
  Prog_Bar = new QProgressBar(this);
  Prog_Bar->setObjectName("Prog_Bar");
  Prog_Bar->setRange(0, 100);
  Prog_Bar->setTextVisible(false);
  Prog_Bar->setGeometry(Twips::Rettangolo(120, 3720, 8355, 495));
  setFixedSize(Twips::InPixel(8610), Twips::InPixel(4725) - Twips::InPixel(375));
}

FrmWizard::~FrmWizard() = default;

// Carica must run before Mostra, which reads the view that Carica has just rebuilt. The same
// dialog can be opened again, since every run starts from here.
void FrmWizard::Form_Load(int32_t step, const std::string& titolo) {
  macchina_->Carica(step, titolo);
  if (principale_) {
    setWindowIcon(principale_->windowIcon());
    setWindowTitle(principale_->windowTitle());
  }
  if (ApplicaFont) ApplicaFont(*this);
  aperto_ = true;
  Prog_Bar->setValue(0);
  Mostra();
  // Centred on the screen.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->availableGeometry();
    // The size is fixed in the constructor, so width() and height() are already final before
    // show().
    move(r.center().x() - width() / 2, r.center().y() - height() / 2);
  }
  show();
  raise();
  activateWindow();
}

// Runs on every tick, so label, bar and buttons are touched only when their value differs.
void FrmWizard::Mostra() {
  const LogicaWizard::Vista& v = macchina_->Mostra();
  auto abilita = [](PulsanteGsk* b, bool stato) {
    if (b->isEnabled() != stato) b->Enabled(stato);
  };
  abilita(CMD_Si, v.Si);
  abilita(CMD_No, v.No);
  abilita(CMD_Ex, v.Esci);
  auto schermo = [this](const std::string& t) { return TestoSchermo ? TestoSchermo(t) : TestoQt::DaByte(t); };
  const QString etichetta = schermo(v.Etichetta);
  if (TXT_Istruzioni->text() != etichetta) TXT_Istruzioni->setText(etichetta);
  if (Prog_Bar->value() != v.Barra) Prog_Bar->setValue(std::clamp(v.Barra, 0, 100));
  CMD_Si->Caption(v.DidascaliaSi);
  CMD_No->Caption(v.DidascaliaNo);
  CMD_Ex->Caption(v.DidascaliaEsci);
  // An empty title keeps the main window's title set in Form_Load.
  if (!v.Titolo.empty()) setWindowTitle(schermo(v.Titolo));
}

void FrmWizard::TMR_Wizard_Proc() {
  if (!aperto_) return;
  macchina_->Tick();
  Mostra();
  if (macchina_->Chiuso()) {
    // Cleared before the signal, so a slot that asks Aperto() already gets false.
    aperto_ = false;
    hide();
    emit Chiuso();
  }
}

// Emits Chiuso itself, because no further tick will run to notice that the machine has closed.
void FrmWizard::ChiudiPerUscita() {
  if (!aperto_) return;
  macchina_->ChiudiPerUscita();
  aperto_ = false;
  hide();
  emit Chiuso();
}

void FrmWizard::CMD_Si_Click() { macchina_->Si(); }
void FrmWizard::CMD_No_Click() { macchina_->No(); }
void FrmWizard::CMD_Ex_Click() { macchina_->Esci(); }

void FrmWizard::closeEvent(QCloseEvent* evento) {
  // The order matters: ChiusuraConsentita beeps when it refuses, and a dialog already closed must
  // not ask it.
  if (!aperto_ || macchina_->ChiusuraConsentita()) {
    evento->accept();
    return;
  }
  evento->ignore();
}

// QDialog answers Escape with reject(), which hides the window without passing through closeEvent
// and would leave aperto_ true.
void FrmWizard::keyPressEvent(QKeyEvent* evento) {
  // Esc would close a dialog behind the machine's back.
  if (evento->key() == Qt::Key_Escape) {
    evento->ignore();
    return;
  }
  QDialog::keyPressEvent(evento);
}
