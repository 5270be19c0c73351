/*
 * Asks the user for a number and one of three ways to apply it, and makes the caller wait for the
 * answer. Chiedi shows the dialog, disables the main window and waits in short steps until CloseMe
 * is set. Accetta and Annulla store the outcome in OperazioneInserita and ValoreInserito before
 * setting CloseMe; Chiedi alone then hides the dialog and returns them. With a main window the
 * dialog is kept and reused by later calls, until Scarica or the end of that window.
 */
#include "main/pages/shared/FrmEnterValue.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <QRadioButton>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/Twips.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace {

constexpr uint32_t SFONDO = 0x00FAD5C7;

// Keeps the dialog of one main window: the dialog cannot be the main window's child
// (disabling the main window would disable it too), so this child of the main window
// owns it and ends it with the main window.
class CustodeValore : public QObject {
 public:
  // The class has no Q_OBJECT of its own, so findChild matches it by this object name alone. The
  // name must stay equal to the one used in Chiedi and Scarica, and no other direct child of the
  // main window may bear it.
  explicit CustodeValore(QObject* principale) : QObject(principale) { setObjectName("CustodeFrmEnterValue"); }
  // The QPointer becomes null if the dialog was destroyed earlier, and deleting null does nothing.
  ~CustodeValore() override { delete Dialogo.data(); }
  QPointer<FrmEnterValue> Dialogo;
};

QFont FontDialogo() {
  QFont f(QStringLiteral("Comic Sans MS"));
  f.setPointSizeF(9.75);
  f.setBold(true);
  return f;
}

}  // namespace

FrmEnterValue::FrmEnterValue(const ContestoLingue& lingue, QWidget* proprietario)
    : QDialog(proprietario), lingue_(lingue) {
  setObjectName("FrmEnterValue");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(Twips::InPixel(3990), Twips::InPixel(2625));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Colori::ColoreQt(SFONDO));
  setPalette(p);

  TxtValue = new QLineEdit(this);
  TxtValue->setFont(FontDialogo());
  Twips::Posiziona(*TxtValue, 120, 300, 3705, 360);
  // The filter sees the keys before the field does, which lets eventFilter drop characters and
  // take Enter and Esc for itself.
  TxtValue->installEventFilter(this);
  const char* iniziali[] = {"** [+/-] Lineare (max 100)", "**[%] Percentuale (max 50)",
                            "**[=] Assoluta (da -127 a +127)"};
  for (int i = 0; i < 3; ++i) {
    OptTipoOper[i] = new QRadioButton(QString::fromLatin1(iniziali[i]), this);
    OptTipoOper[i]->setFont(FontDialogo());
    Twips::Posiziona(*OptTipoOper[i], 120, 1020 + 540 * i, 3735, 375);
    OptTipoOper[i]->installEventFilter(this);
  }

  // Load.
  if (proprietario) setWindowIcon(proprietario->window()->windowIcon());
  setWindowTitle(ModLingue::TestoSchermo(lingue_.Font, lingue_.Dizionario.VoceDizionario(0, 0) + VERSIONE));
  CaricaLingua();
  ValoreInserito = 0.0f;
  // The text that VerificaValore puts back in the field after a refused entry.
  tag_ = "0";
  TxtValue->setText(QString::fromStdString(tag_));
  OperazioneInserita = OPERAZIONE_ASSOLUTA;
  OptTipoOper[0]->setChecked(true);
}

void FrmEnterValue::SistemaSoglie(int32_t maxAdd, int32_t minAdd, int32_t maxPerc, int32_t minPerc, int32_t maxAbs,
                                  int32_t minAbs) {
  MaxAdd = maxAdd;
  MinAdd = minAdd;
  MaxPerc = maxPerc;
  MinPerc = minPerc;
  MaxAbs = maxAbs;
  MinAbs = minAbs;
}

void FrmEnterValue::CaricaLingua() {
  const int16_t base = ModLingue::TrovaMarcatore(lingue_.Dizionario, "[Frm_EnterValue]");
  // Without the marker in the dictionary the initial captions stay. The three texts are the
  // entries 1 to 3 after the marker.
  if (base >= 0)
    for (int i = 0; i < 3; ++i)
      OptTipoOper[i]->setText(
          ModLingue::TestoSchermo(lingue_.Font, ModLingue::VoceDopoMarcatore(lingue_.Dizionario, base, i + 1)));
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
}

int FrmEnterValue::OpzioneScelta() const {
  for (int i = 0; i < 3; ++i)
    if (OptTipoOper[i]->isChecked()) return i;
  return 0;
}

bool FrmEnterValue::VerificaValore() {
  const SoglieValore s{MaxAdd, MinAdd, MaxPerc, MinPerc, MaxAbs, MinAbs};
  const std::string testo = ModLingue::TestoDaSchermo(lingue_.Font, TxtValue->text());
  const std::string messaggio = ModValore::VerificaValore(
      testo, OpzioneScelta(), s, [this](int n) { return lingue_.Voce(static_cast<int16_t>(n)); },
      ModGlobFunct::SeparatoreDecimale());
  // An empty message means the value is accepted. Otherwise the message is shown and the field is
  // reset, so the user starts again from the fallback text.
  if (messaggio.empty()) return true;
  Messaggi::Mostra(messaggio, PulsantiMessaggio::Ok);
  TxtValue->setText(QString::fromStdString(tag_));
  return false;
}

// A refused value leaves CloseMe false, so the dialog stays open for another try. The outcome is
// set to cancelled meanwhile, so no earlier accepted value remains in it.
void FrmEnterValue::Accetta() {
  if (!VerificaValore()) {
    OperazioneInserita = OPERAZIONE_ANNULLATA;
    ValoreInserito = 0.0f;
    return;
  }
  // The options count from 0 and the operation codes from 1: the third option, index 2, gives 3.
  OperazioneInserita = OpzioneScelta() + 1;
  const std::string testo = ModLingue::TestoDaSchermo(lingue_.Font, TxtValue->text());
  ValoreInserito = static_cast<float>(Numeri::LeggiNumero(testo, ModGlobFunct::SeparatoreDecimale()).value_or(0.0));
  CloseMe = true;
}

void FrmEnterValue::Annulla() {
  OperazioneInserita = OPERAZIONE_ANNULLATA;
  ValoreInserito = 0.0f;
  CloseMe = true;
}

bool FrmEnterValue::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == TxtValue && evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      Accetta();
      return true;
    }
    const QString t = k->text();
    // Keys without a character (arrows, Delete, Home) pass; characters only when allowed.
    if (k->key() == Qt::Key_Backspace || t.isEmpty() || t[0].unicode() < 32) return false;
    // Swallows a key that yields several characters or one that is not allowed. Control characters
    // have passed above, so text pasted with Ctrl+V is not filtered here; VerificaValore checks
    // the complete text on acceptance.
    if (t.size() != 1 || !ModValore::CarattereAmmesso(t[0].unicode())) return true;
    return false;
  }
  // On the option buttons Enter accepts when the key is released, whereas in the text field it
  // accepts when pressed.
  for (QRadioButton* o : OptTipoOper)
    if (oggetto == o && evento->type() == QEvent::KeyRelease) {
      const int tasto = static_cast<QKeyEvent*>(evento)->key();
      if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
        Accetta();
        return true;
      }
    }
  if (evento->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
    Annulla();
    return true;
  }
  return QDialog::eventFilter(oggetto, evento);
}

void FrmEnterValue::keyReleaseEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    Annulla();
    return;
  }
  QDialog::keyReleaseEvent(evento);
}

// QDialog would answer Esc by rejecting, which hides the dialog without setting CloseMe; Chiedi
// would then go on waiting with the main window disabled.
void FrmEnterValue::keyPressEvent(QKeyEvent* evento) {
  // Esc cancels on its key-up; the dialog stays for the caller to hide.
  if (evento->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(evento);
}

void FrmEnterValue::closeEvent(QCloseEvent* evento) {
  // The close box cancels; the dialog stays for the caller to hide. It ends with the
  // main window that keeps it.
  Annulla();
  evento->ignore();
}

void FrmEnterValue::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // A reused dialog still holds the last text, so it is selected and the first key typed replaces
  // it.
  TxtValue->selectAll();
  TxtValue->setFocus();
}

RisultatoValore FrmEnterValue::Chiedi(QWidget* principale, const ContestoLingue& lingue, const SoglieValore& soglie,
                                      const std::function<void(double)>& attendi) {
  // Waits through the caller's function when one is given. That function must let events run, or
  // set CloseMe some other way, or the loop below does not end.
  auto aspetta = [&](double us) {
    if (attendi)
      attendi(us);
    else
      ModLingue::AttendiMicrosecondi(us);
  };
  CustodeValore* custode =
      principale ? principale->findChild<CustodeValore*>("CustodeFrmEnterValue", Qt::FindDirectChildrenOnly) : nullptr;
  if (principale && !custode) custode = new CustodeValore(principale);
  QPointer<FrmEnterValue> dialogo = custode ? custode->Dialogo : nullptr;
  // Without a main window there is no keeper, so this pointer owns the dialog and deletes it on
  // return, after the result has been read.
  std::unique_ptr<FrmEnterValue> senzaPrincipale;
  // A kept dialog comes back with its last text, chosen option and captions; lingue serves only to
  // build a new one. Thresholds and position are renewed at each call.
  if (!dialogo) {
    auto* d = new FrmEnterValue(lingue, nullptr);
    if (principale) {
      d->setWindowIcon(principale->window()->windowIcon());
      custode->Dialogo = d;
    } else {
      senzaPrincipale.reset(d);
    }
    dialogo = d;
  }
  if (principale) {
    // Centred on its owner.
    const QRect r = principale->window()->frameGeometry();
    dialogo->move(r.center() - QPoint(dialogo->width() / 2, dialogo->height() / 2));
  }
  // CloseMe is still true from the previous use of a kept dialog; without this reset the wait
  // would end at once and return the old answer.
  dialogo->CloseMe = false;
  dialogo->SistemaSoglie(soglie);
  if (principale) principale->setEnabled(false);
  dialogo->show();
  dialogo->raise();
  dialogo->activateWindow();
  while (dialogo && !dialogo->CloseMe) aspetta(100000);
  // Enabled before the dialog is hidden, because a disabled window cannot take the activation
  // back.
  if (principale) principale->setEnabled(true);
  aspetta(200000);
  // The dialog can be destroyed while events run during either wait. The QPointer is then null and
  // an empty result is returned.
  if (!dialogo) return {};
  dialogo->hide();
  return {dialogo->OperazioneInserita, dialogo->ValoreInserito};
}

void FrmEnterValue::Scarica(QWidget* principale) {
  if (!principale) return;
  // Deleting the keeper also deletes its dialog, and the next Chiedi builds both again. When no
  // keeper exists, this deletes null and does nothing.
  delete principale->findChild<CustodeValore*>("CustodeFrmEnterValue", Qt::FindDirectChildrenOnly);
}
