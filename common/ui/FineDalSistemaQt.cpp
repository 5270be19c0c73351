#include "common/ui/FineDalSistemaQt.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace FineDalSistemaQt {
namespace {

bool g_inCorso = false;

// done() and not close(): a dialog that refuses its close box must still let go.
void Rifiuta(QDialog* d) {
  if (d->isVisible() && d->isModal() && !d->property(NON_CHIUDERE).toBool()) d->done(QDialog::Rejected);
}

// Every dialog that shows after the request is closed once its own wait has begun.
class Filtro final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      if (auto* d = qobject_cast<QDialog*>(o)) {
        QPointer<QDialog> p(d);
        QTimer::singleShot(0, d, [p] {
          if (p) Rifiuta(p.data());
        });
      }
    }
    return false;
  }
};

}  // namespace

void Avvia() {
  if (g_inCorso) return;
  g_inCorso = true;
  if (!QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(new Filtro(QCoreApplication::instance()));
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* d = qobject_cast<QDialog*>(w)) Rifiuta(d);
  }
}

bool InCorso() { return g_inCorso; }

RispostaMessaggio RispostaDiAnnullo(PulsantiMessaggio pulsanti) {
  switch (pulsanti) {
    case PulsantiMessaggio::SiNo: return RispostaMessaggio::No;
    case PulsantiMessaggio::Ok: return RispostaMessaggio::Ok;
    default: return RispostaMessaggio::Annulla;
  }
}

}  // namespace FineDalSistemaQt
