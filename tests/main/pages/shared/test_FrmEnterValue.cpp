// The cell value dialog: the number check against the six limits, the key filter,
// the results of accept, refusal and cancel, and the calling protocol over a main
// window.

#include <gtest/gtest.h>

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QRadioButton>

#include "common/ui/TestoQt.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "tests/main/shell/AmbienteLive.h"

namespace {

// sendEvent delivers the event before it returns, so the event can live on the stack and a test
// can check the result on the next line. Letters are sent with key code 0 and only their text,
// while Backspace has a code and no text.
void Tasto(QWidget* w, QEvent::Type tipo, int tasto, const QString& testo = {}) {
  QKeyEvent e(tipo, tasto, Qt::NoModifier, testo);
  QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(FrmEnterValue, VerificaValore) {
  AmbienteLive a;
  // The limits go in maximum, minimum pairs, one pair for each option: 101 breaks the 100 of
  // option 0, "50,5" the 50 of option 1 and 128 the 127 of option 2. A value equal to its limit
  // passes.
  const SoglieValore s{100, -100, 50, -50, 127, -127};
  auto voce = [&](int n) { return a.lingue.Voce(static_cast<int16_t>(n)); };
  struct Caso {
    const char* testo;
    int opzione;
    std::string messaggio;
  } casi[] = {
      {"", 0, voce(2)},           {"abc", 0, voce(2)},       {"1,2,3", 0, voce(2)},
      {"100", 0, ""},             {"-100", 0, ""},           {"101", 0, voce(3) + " 100"},
      {"-101", 0, voce(4) + " -100"}, {"12,5", 1, ""},        {"50,5", 1, voce(5) + " 50"},
      {"-51", 1, voce(6) + " -50"},   {"128", 2, voce(7) + " 127"}, {"-127", 2, ""},
  };
  // The last argument is the decimal separator: with a comma "12,5" is a number within 50, while
  // "1,2,3" is not a number.
  for (const Caso& c : casi)
    EXPECT_EQ(ModValore::VerificaValore(c.testo, c.opzione, s, voce, ","), c.messaggio) << c.testo;
  // The expected messages above come from the same voce that the check uses, so wrong texts would
  // still match each other; this literal ties one entry to its real wording.
  EXPECT_EQ(voce(3), "Valore massimo:");
}

TEST(FrmEnterValue, AccettaRifiutaEAnnulla) {
  AmbienteLive a;
  FrmEnterValue f(a.lingue);
  EXPECT_EQ(TestoQt::AByte(f.windowTitle()), "Brimora 5.75.00 - 08/05/2015");
  EXPECT_EQ(TestoQt::AByte(f.OptTipoOper[1]->text()), "[%] Percentuale");
  EXPECT_TRUE(f.OptTipoOper[0]->isChecked());
  EXPECT_EQ(f.OperazioneInserita, OPERAZIONE_ASSOLUTA);  // until the first answer
  EXPECT_EQ(f.TxtValue->text(), "0");
  f.SistemaSoglie(100, -100, 50, -50, 127, -127);

  struct Caso {
    int opzione;
    const char* testo;
    int32_t operazione;
    float valore;
    bool chiuso;
    const char* messaggio;
  } casi[] = {
      {0, "100", OPERAZIONE_LINEARE, 100.0f, true, nullptr},
      {0, "101", OPERAZIONE_ANNULLATA, 0.0f, false, "Valore massimo: 100"},
      {0, "-101", OPERAZIONE_ANNULLATA, 0.0f, false, "Valore minimo: -100"},
      {0, "", OPERAZIONE_ANNULLATA, 0.0f, false, "Valore non valido: inserire un numero."},
      {1, "12,5", OPERAZIONE_PERCENTUALE, 12.5f, true, nullptr},
      {2, "-127", OPERAZIONE_ASSOLUTA, -127.0f, true, nullptr},
  };
  // One dialog serves all the rows and its results are not reset between them. The "101" row
  // follows an accepted 100, so finding OPERAZIONE_ANNULLATA and 0 there shows that a refusal
  // overwrites the earlier answer.
  for (const Caso& c : casi) {
    a.messaggi.Svuota();
    f.CloseMe = false;
    f.OptTipoOper[c.opzione]->setChecked(true);
    f.TxtValue->setText(QString::fromLatin1(c.testo));
    f.Accetta();
    EXPECT_EQ(f.OperazioneInserita, c.operazione) << c.testo;
    EXPECT_EQ(f.ValoreInserito, c.valore) << c.testo;
    EXPECT_EQ(f.CloseMe, c.chiuso) << c.testo;
    if (c.messaggio) {
      ASSERT_EQ(a.messaggi.Mostrati().size(), 1u);
      EXPECT_EQ(a.messaggi.Mostrati()[0].Testo, c.messaggio);
      EXPECT_EQ(f.TxtValue->text(), "0");  // back to its tag
    } else {
      EXPECT_TRUE(a.messaggi.Mostrati().empty());
    }
  }

  // Esc (its key-up) and the close box cancel; the dialog is not closed by them.
  f.show();
  f.CloseMe = false;
  Tasto(f.TxtValue, QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_TRUE(f.CloseMe);
  EXPECT_EQ(f.OperazioneInserita, OPERAZIONE_ANNULLATA);
  f.CloseMe = false;
  // Esc has already left OPERAZIONE_ANNULLATA, so another value is put here to show that the close
  // box writes it again.
  f.OperazioneInserita = OPERAZIONE_LINEARE;
  f.close();
  EXPECT_TRUE(f.CloseMe);
  EXPECT_EQ(f.OperazioneInserita, OPERAZIONE_ANNULLATA);
  EXPECT_TRUE(f.isVisible());
}

TEST(FrmEnterValue, FiltroDeiTastiEInvio) {
  AmbienteLive a;
  FrmEnterValue f(a.lingue);
  f.show();
  f.TxtValue->clear();
  for (QString t : {"1", "a", "2", "-", ",", ".", "x", "5", " "})
    Tasto(f.TxtValue, QEvent::KeyPress, t == " " ? Qt::Key_Space : 0, t);
  // The filter drops letters and the space but does not look at position, so a minus or a second
  // separator can end up mid-text. Whether the text is a number is decided only on accept.
  EXPECT_EQ(f.TxtValue->text(), "12-,.5");
  Tasto(f.TxtValue, QEvent::KeyPress, Qt::Key_Backspace);
  EXPECT_EQ(f.TxtValue->text(), "12-,.");
  f.TxtValue->setText("7");
  f.CloseMe = false;
  Tasto(f.TxtValue, QEvent::KeyPress, Qt::Key_Return, "\r");
  EXPECT_TRUE(f.CloseMe);
  EXPECT_EQ(f.OperazioneInserita, OPERAZIONE_LINEARE);
  EXPECT_EQ(f.ValoreInserito, 7.0f);
  // Enter on an option button (its key-up) accepts too.
  f.CloseMe = false;
  Tasto(f.OptTipoOper[2], QEvent::KeyRelease, Qt::Key_Enter);
  EXPECT_TRUE(f.CloseMe);
  EXPECT_EQ(f.OperazioneInserita, OPERAZIONE_LINEARE);  // the checked option is still 0

  const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/pages_map");
  QDir().mkpath(cartella);
  EXPECT_TRUE(f.grab().toImage().save(cartella + "/FrmEnterValue.png"));
}

TEST(FrmEnterValue, ProtocolloDiChiamata) {
  AmbienteLive a;
  QMainWindow principale;
  principale.show();
  int attese = 0;
  bool disabilitata = false;
  FrmEnterValue* visto = nullptr;
  // The "installer": at the first wait types 25 with the percent option and presses Enter.
  auto attendi = [&](double us) {
    ++attese;
    // Counting comes before this return, so the closing wait of another length is counted too but
    // does not touch the dialog.
    if (us != 100000) return;
    // Chiedi returns only after the answer, so the open dialog has to be found among the visible
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<FrmEnterValue*>(w); d && d->isVisible()) visto = d;
    ASSERT_NE(visto, nullptr);
    // Sampled while the dialog is open, because the main window is enabled again by the time
    // Chiedi returns.
    disabilitata = !principale.isEnabled();
    visto->OptTipoOper[1]->setChecked(true);
    visto->TxtValue->setText("25");
    visto->Accetta();
  };
  const SoglieValore soglie{100, -100, 50, -50, 127, -127};
  const RisultatoValore r = FrmEnterValue::Chiedi(&principale, a.lingue, soglie, attendi);
  EXPECT_EQ(r.Operazione, OPERAZIONE_PERCENTUALE);
  EXPECT_EQ(r.Valore, 25.0f);
  EXPECT_TRUE(disabilitata);
  EXPECT_TRUE(principale.isEnabled());
  ASSERT_NE(visto, nullptr);
  EXPECT_FALSE(visto->isVisible());
  EXPECT_EQ(attese, 2);  // one poll, then the 200 ms wait

  // The next opening is the same dialog, with the last text and option; a cancel
  // gives nothing to do.
  FrmEnterValue* secondo = nullptr;
  const RisultatoValore r2 = FrmEnterValue::Chiedi(&principale, a.lingue, soglie, [&](double us) {
    if (us != 100000) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<FrmEnterValue*>(w); d && d->isVisible()) secondo = d;
    ASSERT_NE(secondo, nullptr);
    EXPECT_EQ(secondo->TxtValue->text(), "25");
    EXPECT_TRUE(secondo->OptTipoOper[1]->isChecked());
    secondo->Annulla();
  });
  EXPECT_EQ(secondo, visto);
  EXPECT_EQ(r2.Operazione, OPERAZIONE_ANNULLATA);

  // QPointer turns null when its object is destroyed, which a raw pointer cannot show. No event
  // loop runs before the check, so Scarica must delete the dialog at once.
  QPointer<FrmEnterValue> tenuto(visto);
  FrmEnterValue::Scarica(&principale);
  EXPECT_TRUE(tenuto.isNull());
}
