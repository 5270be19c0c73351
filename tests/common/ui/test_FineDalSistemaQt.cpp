// Once the session asks the program to end, no dialog waits for a person: one open at
// that moment and one opened later are both closed with their cancel answer (but for
// one marked as running work that must end first), and a message box is not shown at
// all but answered so that it confirms nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "common/ui/FineDalSistemaQt.h"
#include "common/ui/ServizioMessaggiQt.h"

namespace {
int argc = 1;
char nome[] = "test_common_ui_fine";
char* argv[] = {nome, nullptr};

// Runs the dialog's own wait; a dialog still open after 3 s is accepted, so a fault
// shows as a wrong answer instead of a test that never ends.
int Esegui(QDialog& d) {
  QTimer riserva;
  riserva.setSingleShot(true);
  QObject::connect(&riserva, &QTimer::timeout, &d, [&d] { d.done(QDialog::Accepted); });
  riserva.start(3000);
  return d.exec();
}
}  // namespace

TEST(FineDalSistemaQt, NessunDialogoAttendeDopoLaRichiesta) {
  if (!QApplication::instance()) new QApplication(argc, argv);
  EXPECT_FALSE(FineDalSistemaQt::InCorso());

  // Open when the request comes; one that is marked as running work that must end
  // first stays.
  QDialog marcato;
  marcato.setModal(true);
  marcato.setProperty(FineDalSistemaQt::NON_CHIUDERE, true);
  marcato.show();
  QDialog aperto;
  QTimer::singleShot(50, [] { FineDalSistemaQt::Avvia(); });
  EXPECT_EQ(Esegui(aperto), QDialog::Rejected);
  EXPECT_TRUE(FineDalSistemaQt::InCorso());
  EXPECT_TRUE(marcato.isVisible());
  marcato.done(QDialog::Accepted);

  // Opened afterwards, by the close itself; one marked closes itself once its work is
  // over.
  QDialog dopo;
  EXPECT_EQ(Esegui(dopo), QDialog::Rejected);
  QDialog lavoro;
  lavoro.setProperty(FineDalSistemaQt::NON_CHIUDERE, true);
  QTimer::singleShot(200, &lavoro, [&lavoro] {
    lavoro.setProperty(FineDalSistemaQt::NON_CHIUDERE, false);
    lavoro.done(QDialog::Accepted);
  });
  EXPECT_EQ(Esegui(lavoro), QDialog::Accepted);

  // A box: not shown, its text kept on standard error, answered with its cancel answer.
  ServizioMessaggiQt servizio;
  struct Caso {
    PulsantiMessaggio pulsanti;
    RispostaMessaggio risposta;
  } casi[] = {
      {PulsantiMessaggio::Ok, RispostaMessaggio::Ok},
      {PulsantiMessaggio::SiNo, RispostaMessaggio::No},
      {PulsantiMessaggio::SiNoAnnulla, RispostaMessaggio::Annulla},
      {PulsantiMessaggio::OkAnnulla, RispostaMessaggio::Annulla},
      {PulsantiMessaggio::RiprovaAnnulla, RispostaMessaggio::Annulla},
      {PulsantiMessaggio::InterrompiRiprovaIgnora, RispostaMessaggio::Annulla},
  };
  for (const Caso& c : casi) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(servizio.Mostra("Write the map?", c.pulsanti, IconaMessaggio::Domanda, "Titolo"), c.risposta)
        << static_cast<int>(c.pulsanti);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Titolo: Write the map?\n");
  }
}
