/*
 * Shows a message box and turns the pressed button into the program's own answer type. Mostra maps
 * the requested icon and button set to Qt's values, converts the byte texts to QString, runs the
 * box modally and maps Qt's result back. While the system is shutting down no box opens: the text
 * goes to standard error and the cancel answer for that button set is returned at once. The same
 * cancel answer covers a result that matches none of the listed buttons.
 */
#include "common/ui/ServizioMessaggiQt.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "common/ui/FineDalSistemaQt.h"
#include "common/ui/TestoQt.h"

RispostaMessaggio ServizioMessaggiQt::Mostra(const std::string& testo, PulsantiMessaggio pulsanti,
                                             IconaMessaggio icona, const std::string& titolo) {
  if (FineDalSistemaQt::InCorso()) {
    // Nobody is left to answer: the text is kept on standard error.
    const std::string& t = titolo.empty() ? Messaggi::TitoloProgramma() : titolo;
    std::fprintf(stderr, "%s: %s\n", t.c_str(), testo.c_str());
    return FineDalSistemaQt::RispostaDiAnnullo(pulsanti);
  }
  QMessageBox::Icon ic = QMessageBox::NoIcon;
  switch (icona) {
    case IconaMessaggio::Critico: ic = QMessageBox::Critical; break;
    case IconaMessaggio::Domanda: ic = QMessageBox::Question; break;
    case IconaMessaggio::Avviso: ic = QMessageBox::Warning; break;
    case IconaMessaggio::Informazione: ic = QMessageBox::Information; break;
    case IconaMessaggio::Nessuna: break;
  }
  QMessageBox::StandardButtons b = QMessageBox::Ok;
  switch (pulsanti) {
    case PulsantiMessaggio::Ok: b = QMessageBox::Ok; break;
    case PulsantiMessaggio::OkAnnulla: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case PulsantiMessaggio::InterrompiRiprovaIgnora:
      b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
      break;
    case PulsantiMessaggio::SiNoAnnulla: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case PulsantiMessaggio::SiNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case PulsantiMessaggio::RiprovaAnnulla: b = QMessageBox::Retry | QMessageBox::Cancel; break;
  }
  const std::string& t = titolo.empty() ? Messaggi::TitoloProgramma() : titolo;
  // The box's texts: CR and CR LF line ends are shown as line breaks.
  QString corpo = TestoQt::DaByte(testo);
  // The pair is replaced first: if single CRs went first, one CR LF would become two line breaks.
  corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(ic, TestoQt::DaByte(t), corpo, b, genitore_);
  // Qt keeps override cursors on a stack: the arrow covers a busy cursor already set while the box
  // is open, and the restore after exec brings that one back.
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  // exec runs a nested event loop, so timers and other events are still handled before the answer
  // comes.
  int r = box.exec();
  QGuiApplication::restoreOverrideCursor();
  switch (r) {
    case QMessageBox::Ok: return RispostaMessaggio::Ok;
    case QMessageBox::Cancel: return RispostaMessaggio::Annulla;
    case QMessageBox::Abort: return RispostaMessaggio::Interrompi;
    case QMessageBox::Retry: return RispostaMessaggio::Riprova;
    case QMessageBox::Ignore: return RispostaMessaggio::Ignora;
    case QMessageBox::Yes: return RispostaMessaggio::Si;
    case QMessageBox::No: return RispostaMessaggio::No;
    default: break;
  }
  // Closed with Esc or the close box: the box's cancel answer.
  return FineDalSistemaQt::RispostaDiAnnullo(pulsanti);
}
