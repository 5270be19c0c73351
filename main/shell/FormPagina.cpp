#include "main/shell/FormPagina.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>

namespace {

// Esc pressed while a list or menu was open closes it, and so does Esc pressed in a
// dialog or a question box: the press goes to that popup or window, and its release
// then reaches the control under it (and so its form) as if Esc had been pressed
// there. One watcher of the program's key presses tells the forms.
class EscSuTendina final : public QObject {
 public:
  // True once for the release of an Esc whose press went to an open popup, or to
  // another window than the form's (one that may be gone by now: it is compared, never
  // used).
  static bool Consuma(const QWidget* finestra) {
    Installa();
    const bool era = chiusa_ || (finestraPremuto_ && finestraPremuto_ != finestra);
    chiusa_ = false;
    finestraPremuto_ = nullptr;
    return era;
  }
  static void Installa() {
    static QPointer<QCoreApplication> installata;
    if (!qApp || installata == qApp) return;
    installata = qApp;
    qApp->installEventFilter(new EscSuTendina(qApp));
  }

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    if (evento->type() == QEvent::KeyPress && oggetto->isWidgetType()) {
      // (a press goes to each widget on its way up to its window: all of them inside
      // the popup while one is open)
      const auto* k = static_cast<QKeyEvent*>(evento);
      if (!k->isAutoRepeat()) {
        const QWidget* finestra = static_cast<QWidget*>(oggetto)->window();
        const bool esc = k->key() == Qt::Key_Escape;
        chiusa_ = esc && finestra->windowType() == Qt::Popup;
        finestraPremuto_ = esc ? finestra : nullptr;
      }
    }
    return false;
  }

 private:
  explicit EscSuTendina(QObject* parent) : QObject(parent) {}
  static inline bool chiusa_ = false;
  static inline const QWidget* finestraPremuto_ = nullptr;
};

}  // namespace

FormPagina::FormPagina(QWidget* parent, const char* nome) : QWidget(parent) {
  setObjectName(nome);
  // A child window of the main window's client area, hidden until a page change or
  // the load shows it.
  hide();
  EscSuTendina::Installa();
}

FormPagina::~FormPagina() = default;

void FormPagina::AnteprimaTasti() {
  anteprima_ = true;
  for (QWidget* w : findChildren<QWidget*>()) {
    w->removeEventFilter(this);
    w->installEventFilter(this);
  }
}

bool FormPagina::eventFilter(QObject* oggetto, QEvent* evento) {
  if (anteprima_ && evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if ((k->modifiers() & tutti) == tutti) {
      const bool accettato = k->isAccepted();
      k->ignore();
      keyPressEvent(k);
      if (k->isAccepted()) return true;
      k->setAccepted(accettato);
    }
  }
  return QWidget::eventFilter(oggetto, evento);
}

void FormPagina::keyReleaseEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    // (the release of the Esc that closed a list, a dialog or a box: only that closes)
    if (!EscChiusoAltro()) TastoEsc();
    evento->accept();
    return;
  }
  QWidget::keyReleaseEvent(evento);
}

bool FormPagina::EscChiusoAltro() const { return EscSuTendina::Consuma(window()); }

void FormPagina::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  Sincronizza();
}

void FormPagina::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  Sincronizza();
}
