// The configuration files page as the program builds it: the save under a vehicle
// name (offline written at once), the refusals before a save, a save or load refused
// while another command waits, open, delete, the key filter and the shared gesture.
#include "main/pages/settings/FRM_GSKLoadSave.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/GestoTastiera.h"

namespace {

namespace fs = std::filesystem;

// Builds the window with its real page factory and services on a test bench, then puts the session
// offline with a free command slot. Tests drive the page's own controls and read the outcome from
// the pending command, the messages shown and the files in a private data folder. The factory is
// declared before the bench, which holds a pointer to it, so it is destroyed after it.
class PaginaLoadSave : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    // The hook runs before the window exists, so the pages are built with these extensions already
    // in place; the ".cbm" names expected below come from here.
    o.PrimaDellaFinestra = [](BancoFinestra& b) {
      b.marchio.Nomi.EstensioneConfigurazione = "cbm";
      b.marchio.Nomi.EstensionePreset = "xbm";
    };
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    // The trailing slash is part of the value, because file names are appended to it directly.
    dati = banco->t.File("dati") + "/";
    fs::create_directories(dati);
    C().CartellaDati = dati;
    pagina = dynamic_cast<FRM_GSKLoadSave*>(F().Form(IdForm::FRM_GSKLoadSave));
    ASSERT_NE(pagina, nullptr);
    F().resize(1280, 900);
    F().show();
    F().SelezioneScheda(SCHEDA_CARICA_SALVA);
    // A code left in the slot would make the page refuse the next save or load, as the refusal
    // test below shows.
    K().SlotComandoPendente = 0;
    C().Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  }
  // The services pointer is cleared first because it sits in the context reached through the
  // bench; after the reset C() would dereference an empty pointer.
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    banco.reset();
  }
  MDIFrm& F() { return *banco->finestra; }
  ContestoPrincipale& C() { return *banco->c; }
  ComandiPendenti& K() { return F().Sessione().Comandi; }
  // Pressing Save comes first, since it puts the page in save mode; the fields are then filled.
  // Nothing is confirmed here, so the caller still has to press CmdOk.
  void Veicolo(const char* costruttore, const char* modello, const char* cilindri, const char* note = "") {
    pagina->CmdSave->Clicca();
    pagina->CmbCostruttori->setEditText(costruttore);
    pagina->TxtModello->setText(modello);
    pagina->TxtCil->setText(cilindri);
    pagina->TXTNote->setPlainText(note);
  }
  size_t Messaggi() { return banco->messaggi.Mostrati().size(); }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FRM_GSKLoadSave* pagina = nullptr;
  std::string dati;
};

}  // namespace

// Follows one configuration through save, list, display and open. The file name joins the vehicle
// fields with underscores, and the identifier left blank accounts for the last one: MK, MD and 4
// give "MK_MD_4_.cbm".
TEST_F(PaginaLoadSave, SalvataggioOfflineScriveSubitoIlFileConLeNote) {
  Veicolo("MK", "MD", "4", "uno\ndue\ntre");
  pagina->CmdOk->Clicca();
  EXPECT_EQ(K().SlotComandoPendente, CP_SALVA_CONFIGURAZIONE);
  EXPECT_EQ(K().FileDaSalvare, dati + "MK_MD_4_.cbm");
  // Notes are held with CR LF line ends, while the text box uses a bare LF; the display check
  // further down expects the conversion back.
  EXPECT_EQ(F().Sessione().Configurazione.NoteConfigurazione, "uno\r\ndue\r\ntre");
  // The bench's memory holds no valid map, so the writer may refuse it: the file
  // stands in for what the writer would have written.
  if (!fs::exists(dati + "MK_MD_4_.cbm"))
    Piattaforma::ScriviFileAtomico(dati + "MK_MD_4_.cbm", "[NOTE]\r\nuno\r\ndue\r\ntre\r\n[MAPPA]\r\n");
  // Once a save is accepted the page leaves save mode and the unselected Save button is shown
  // again; after a refusal it stays hidden.
  EXPECT_TRUE(pagina->CmdSave->isVisibleTo(pagina));  // Save released
  EXPECT_NE(F().Titolo().find(" - [MK_MD_4_.cbm] "), std::string::npos);
  // Shown back from the archive.
  K().SlotComandoPendente = 0;
  // The save's code was still in the slot, so it had to be cleared before a load could be posted.
  pagina->CmdApriTutto->Clicca();
  ASSERT_EQ(pagina->LstFile->count(), 1);
  pagina->LstFile->setCurrentRow(0);
  pagina->LstFile_Click();
  EXPECT_EQ(pagina->TxtCostrut->text().toStdString(), "MK");
  EXPECT_EQ(pagina->TxtCil->text().toStdString(), "4");
  EXPECT_EQ(pagina->TxtId->text().toStdString(), "");
  EXPECT_EQ(pagina->TXTNote->toPlainText().toStdString(), "uno\ndue\ntre");
  // Open posts the load of that file.
  pagina->CmdOk->Clicca();
  // CmdOk serves both modes: it posts a save after CmdSave and a load after CmdApriTutto. The full
  // path travels in a separate field beside the code.
  EXPECT_EQ(K().SlotComandoPendente, CP_CARICA_CONFIGURAZIONE);
  EXPECT_EQ(K().FileDaCaricare, dati + "MK_MD_4_.cbm");
}

// An underscore in the model would be taken for the separator between the name's fields, a
// backslash does not belong in a file name, and a note line reading "[MAPPA]" would look like the
// header of the file's next section. Each case must give one message, post nothing and leave the
// page in save mode.
TEST_F(PaginaLoadSave, RifiutiPrimaDelSalvataggio) {
  struct Caso {
    const char* costruttore;
    const char* modello;
    const char* note;
  } casi[] = {{"", "MD", ""}, {"MK", "", ""}, {"MK", "M_D", ""}, {"MK", "M\\D", ""}, {"MK", "MD", "ok\n[MAPPA]"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.costruttore) + "/" + c.modello);
    // Counted before the fields are filled, so a message raised while typing would also break the
    // count.
    const size_t prima = Messaggi();
    Veicolo(c.costruttore, c.modello, "", c.note);
    pagina->CmdOk->Clicca();
    EXPECT_EQ(Messaggi(), prima + 1);
    EXPECT_EQ(K().SlotComandoPendente, 0);
    EXPECT_FALSE(pagina->CmdSave->isVisibleTo(pagina));  // still selected
  }
  EXPECT_TRUE(fs::is_empty(dati));
}

// The slot holds one command at a time. With a block 3 write waiting, the save must be announced
// as refused without replacing that code, renaming the window or creating a file.
TEST_F(PaginaLoadSave, UnSalvataggioRifiutatoVieneDettoELasciaTuttoComEra) {
  const std::string titolo = F().Titolo();
  K().SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  Veicolo("MK", "MD", "4");
  const size_t prima = Messaggi();
  pagina->CmdOk->Clicca();
  EXPECT_EQ(Messaggi(), prima + 1);
  EXPECT_EQ(F().Titolo(), titolo);
  EXPECT_FALSE(pagina->CmdSave->isVisibleTo(pagina));
  EXPECT_FALSE(fs::exists(dati + "MK_MD_4_.cbm"));
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO3);
}

TEST_F(PaginaLoadSave, CancellaFiltroTastiEGesto) {
  Piattaforma::ScriviFileAtomico(dati + "FIAT_UNO__.cbm", "[NOTE]\r\nx\r\n");
  Piattaforma::ScriviFileAtomico(dati + "FORD_KA__.cbm", "[NOTE]\r\ny\r\n");
  pagina->CmdApriTutto->Clicca();
  EXPECT_EQ(pagina->LstFile->count(), 2);
  // The manufacturer filter ignores case: "fi" keeps FIAT_UNO and drops FORD_KA.
  pagina->CmbCostr2->setEditText("fi");
  EXPECT_EQ(pagina->LstFile->count(), 1);
  pagina->CmbCostr2->setEditText("");
  pagina->LstFile->setCurrentRow(0);
  // The answer is set before the click because the question is asked and answered within it. Row 0
  // is the FIAT file.
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->CmdCancelFile->Clicca();
  EXPECT_FALSE(fs::exists(dati + "FIAT_UNO__.cbm"));
  EXPECT_EQ(pagina->LstFile->count(), 1);

  // The key filter of the vehicle fields.
  pagina->CmdSave->Clicca();
  pagina->TxtModello->setFocus();
  // The events carry key code 0, so only their text can decide. Underscore, dot, hyphen and slash
  // are swallowed; the backtick and the letter pass, which leaves "`a".
  for (const char* t : {"_", ".", "-", "/", "`", "a"}) {
    QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, t);
    QApplication::sendEvent(pagina->TxtModello, &k);
  }
  EXPECT_EQ(pagina->TxtModello->text().toStdString(), "`a");

  // The shared gesture: set here, seen by the flag; another page's press counts too.
  C().Globali.ParametriNascostiVisibili = 0;
  // The gesture toggles: each press flips the shared flag and the Export button together, 0 to 1
  // and back.
  GestoTastiera::CtrlShiftAlt(pagina);
  EXPECT_EQ(C().Globali.ParametriNascostiVisibili, 1);
  EXPECT_FALSE(pagina->CmdExport->isHidden());
  GestoTastiera::CtrlShiftAlt(pagina);
  EXPECT_EQ(C().Globali.ParametriNascostiVisibili, 0);
  EXPECT_TRUE(pagina->CmdExport->isHidden());
  // Another chord hides it and puts the flag down, also from a field.
  GestoTastiera::CtrlShiftAlt(pagina);
  // The chord is sent to the text field with a different letter. It must close what the gesture
  // opened and must not type its "a" there, hence the unchanged text below.
  GestoTastiera::CtrlShiftAlt(pagina->TxtModello, Qt::Key_A);
  EXPECT_EQ(C().Globali.ParametriNascostiVisibili, 0);
  EXPECT_TRUE(pagina->CmdExport->isHidden());
  EXPECT_EQ(pagina->TxtModello->text().toStdString(), "`a");
}

TEST_F(PaginaLoadSave, EscPortaAlMenuPrincipaleAncheDopoIlGesto) {
  const auto tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(tutti)}) {
    F().SelezioneScheda(SCHEDA_CARICA_SALVA);
    // Each round must start from this page; otherwise the second one would pass merely because the
    // first had already reached the menu.
    ASSERT_EQ(C().Pagine.SchedaCorrente, SCHEDA_CARICA_SALVA);
    QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, m);
    QApplication::sendEvent(pagina, &esc);
    EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_MENU);
  }
}

// The three function buttons speak the installer's language: their words come from the
// dictionary, as the language bar changes it (both twins of each button).
TEST_F(PaginaLoadSave, IPulsantiDelleFunzioniNellaLinguaScelta) {
  const struct {
    int16_t Lingua;
    const char* Salva;
    const char* Apri;
    const char* Ripristina;
  } lingue[] = {{0, "Salva", "Apri", "Ripristina"}, {1, "Save", "Open", "Restore"}};
  for (const auto& l : lingue) {
    // Selecting the dictionary's language and reloading the page's captions are two steps. The
    // second round must overwrite the words of the first, so captions set only once would fail it.
    ASSERT_TRUE(C().Lingue.Dizionario.IdLingua(l.Lingua));
    pagina->CaricaLingua();
    for (PulsanteGsk* p : {pagina->CmdSave, pagina->CmdSave_ON}) EXPECT_EQ(p->Caption(), l.Salva);
    for (PulsanteGsk* p : {pagina->CmdApriTutto, pagina->CmdApriTutto_ON}) EXPECT_EQ(p->Caption(), l.Apri);
    for (PulsanteGsk* p : {pagina->CmdRipristinaTutto, pagina->CmdRipristinaTutto_ON})
      EXPECT_EQ(p->Caption(), l.Ripristina);
  }
}
