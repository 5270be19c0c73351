#pragma once
// What a person sees of Qt's own texts in the programs' on-screen services: the
// buttons of a question box (ServizioMessaggiQt) and the title and buttons of the
// Open dialog (DialoghiFileQt), read while they are up and then answered No and
// Cancel. Texts without their "&" mnemonics. Needs the application object.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "common/ui/DialoghiFileQt.h"
#include "common/ui/ServizioMessaggiQt.h"

namespace TestiDialoghiQt {

namespace dettaglio {

inline QString Senza(QString t) { return t.remove(QLatin1Char('&')); }

// Runs avvia() and calls leggi() with the modal dialog it opens, as soon as it is up;
// leggi() closes it. A dialog leggi() does not close, or one of another kind, is
// rejected after 3 s so that a fault fails the test instead of hanging it.
inline void Leggi(const std::function<void()>& avvia, const std::function<bool(QWidget*)>& leggi) {
  int attese = 0;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && leggi(w)) return;
    if (++attese > 300)
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  });
  timer.start();
  avvia();
}

}  // namespace dettaglio

// The Yes and No buttons of a question box, in that order (empty when the box did
// not come up).
inline QStringList PulsantiDomanda() {
  QStringList testi;
  ServizioMessaggiQt servizio;
  dettaglio::Leggi([&] { servizio.Mostra("?", PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, "Titolo"); },
                   [&](QWidget* w) {
                     auto* box = qobject_cast<QMessageBox*>(w);
                     if (!box || !box->button(QMessageBox::Yes) || !box->button(QMessageBox::No)) return false;
                     testi = {dettaglio::Senza(box->button(QMessageBox::Yes)->text()),
                              dettaglio::Senza(box->button(QMessageBox::No)->text())};
                     box->button(QMessageBox::No)->click();
                     return true;
                   });
  return testi;
}

// The Open dialog's title, its accept button and its cancel button, in that order
// (empty when the dialog did not come up).
inline QStringList TestiApri() {
  QStringList testi;
  DialoghiFileQt servizio;
  RichiestaDialogoFile r;
  r.Filtro = "Configuration|*.cbm";
  dettaglio::Leggi([&] { servizio.Scegli(r); },
                   [&](QWidget* w) {
                     auto* d = qobject_cast<QFileDialog*>(w);
                     auto* pulsanti = d ? d->findChild<QDialogButtonBox*>() : nullptr;
                     if (!pulsanti) return false;
                     QString si, annulla;
                     for (QAbstractButton* b : pulsanti->buttons()) {
                       const QDialogButtonBox::ButtonRole ruolo = pulsanti->buttonRole(b);
                       if (ruolo == QDialogButtonBox::AcceptRole) si = dettaglio::Senza(b->text());
                       if (ruolo == QDialogButtonBox::RejectRole) annulla = dettaglio::Senza(b->text());
                     }
                     testi = {d->windowTitle(), si, annulla};
                     d->reject();
                     return true;
                   });
  return testi;
}

// What the two read in Italian and in English.
inline QStringList DomandaItaliano() { return {QString::fromUtf8("S\xC3\xAC"), "No"}; }
inline QStringList DomandaInglese() { return {"Yes", "No"}; }
inline QStringList ApriItaliano() { return {"Apri", "Apri", "Annulla"}; }
inline QStringList ApriInglese() { return {"Open", "Open", "Cancel"}; }

}  // namespace TestiDialoghiQt
