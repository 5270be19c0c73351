// The home menu, the two top bars and the language bar, wired together as the main
// window wires them, behind a page change that records what it was asked to open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/shell/FRM_GSKMenu.h"
#include "main/shell/FRM_GSKMenuTop.h"
#include "main/shell/ImmaginiMenu.h"
#include "main/shell/NavigazioneMenu.h"
#include "main/startup/ModLingue.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

namespace {
// QApplication keeps references to argc and argv for its whole life, so both live at namespace
// scope instead of inside SetUpTestSuite.
int argc = 1;
char nome[] = "test_main_shell_menu";
char* argv[] = {nome, nullptr};

// Reads a file from the source tree, so the tests check the shipped dictionary and icons
// themselves and a wrong or missing caption there fails here.
std::string LeggiSorgente(const std::string& relativo) {
  std::string testo;
  Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/" + relativo, testo);
  return testo;
}

// What the menus asked of the main window, in order ("S16", "chiudi", "dash", ...).
std::vector<std::string>* registro = nullptr;

// A page that records its reloads.
class PaginaFinta : public PaginaCalibrazione {
 public:
  // Both overrides write through the global registro, so a fake page may be reloaded only while a
  // Banco is alive. The id in each entry lets a test compare the exact order of reloads, for
  // example "L17" then "R17".
  explicit PaginaFinta(int id) : id_(id) {}
  void CaricaLingua() override { registro->push_back("L" + std::to_string(id_)); }
  void RiempiCmbSwtch() override { registro->push_back("R" + std::to_string(id_)); }

 private:
  int id_;
};

// The menus as the main window holds them, with a page change that shows the right
// bar and recaptions the sub-menu bar, as the real one does.
struct Banco : NavigazioneMenu {
  // Members are destroyed in reverse order of declaration, so the folder, dictionary, model and
  // page registry stay valid until the forms that were handed them are gone. Keep them above the
  // forms.
  CartellaTemporanea cartella;
  ContestoLingue lingue;
  ModelloEcu modello;
  RegistroPagine pagine;
  int16_t aggiornamento = 0;  // -1: a firmware update is offered
  std::vector<std::string> chiamate;
  std::vector<std::unique_ptr<PaginaFinta>> finte;
  std::string cartellaImmagini = std::string(GSK_SOURCE_DIR) + "/data/bin/img/";

  // Must stay above the four forms: a Qt parent deletes its children, so if it were destroyed
  // first the unique_ptrs would delete the same forms a second time.
  QWidget principale;
  std::unique_ptr<FRM_GSKMenuTop> parametri;
  std::unique_ptr<FRM_GSKMenuTop2> top2;
  std::unique_ptr<FRM_GSKMenu> menu;
  std::unique_ptr<FRM_GSKLanguage> barraLingue;

  explicit Banco(bool brimora = true, std::string dizionario = LeggiSorgente("data/lng/dbm.diz")) {
    // The most recently built Banco receives the reloads of the fake pages. It is set before any
    // form exists, so nothing called during construction can meet a null log.
    registro = &chiamate;
    lingue.Dizionario.PathDizionario(cartella.Scrivi("lng/dbm.diz", dizionario));
    // The file holds the index of the current language, so every Banco starts in language 0. Both
    // paths have to be set before LoadDizionario runs.
    lingue.Dizionario.PathAttualeLingua(cartella.Scrivi("lng/dbm.con", "0\r\n"));
    lingue.Dizionario.LoadDizionario();
    lingue.CartellaIcone = cartella.Cartella("lng/ico") + "/";
    lingue.Font.PercorsoFontCon = cartella.File("lng/font.con");
    for (const char* ico : {"it.png", "en.png"})
      cartella.Scrivi(std::string("lng/ico/") + ico, LeggiSorgente(std::string("data/lng/ico/") + ico));
    // The tests write element 37 of this block, so the element must be defined first; 40 variables
    // give indexes 0 to 39.
    auto& b1 = modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
    for (int k = 0; k < 40; ++k) b1.AggiungiVariabile("B", k + 1, 1);

    principale.resize(900, 600);
    // The order of construction is forced by the arguments: top2 takes the sub-menu bar, the home
    // menu takes both bars, and the language bar takes all three so that it can recaption them.
    parametri = CreaMenuParametri(brimora, &principale, *this, lingue, modello, cartellaImmagini);
    top2 = std::make_unique<FRM_GSKMenuTop2>(&principale, *this, lingue, *parametri, cartellaImmagini);
    menu = std::make_unique<FRM_GSKMenu>(&principale, *this, lingue, modello, aggiornamento, *top2, *parametri,
                                         cartellaImmagini);
    barraLingue = std::make_unique<FRM_GSKLanguage>(
        &principale, *this, lingue, pagine, FRM_GSKLanguage::Menu{menu.get(), top2.get(), parametri.get()},
        cartellaImmagini);
    // Just under the home menu, which is 467 pixels high. The bar's 50 pixels end at 520, inside
    // the 600 of the window.
    barraLingue->move(0, 470);
    // created hidden, as the main window creates them; the page change shows them
    for (QWidget* f : {static_cast<QWidget*>(parametri.get()), static_cast<QWidget*>(top2.get()),
                       static_cast<QWidget*>(menu.get()), static_cast<QWidget*>(barraLingue.get())})
      f->hide();
    // isVisible() is true only when all ancestors are shown as well, so the visibility checks need
    // the window itself on screen.
    principale.show();
    // Drops anything logged while the forms were being built, so tests start with an empty record.
    chiamate.clear();
  }
  // Otherwise registro would keep pointing at a vector destroyed along with this object.
  ~Banco() override { registro = nullptr; }

  void RegistraPagineFinte() {
    // The registry is given raw pointers and finte owns the pages. Numbers 4, 9 and the menu get
    // no page, so no reload can be logged for them.
    for (int id = 0; id < NUMERO_SCHEDE; ++id) {
      if (id == 4 || id == 9 || id == SCHEDA_MENU) continue;
      finte.push_back(std::make_unique<PaginaFinta>(id));
      pagine.Registra(id, finte.back().get());
    }
  }

  // Logs the request first, then updates the state the menus depend on: SchedaCorrente is what a
  // language switch reopens at its end. The main bar top2 is not touched here, so a test that
  // needs it visible has to show it itself.
  void SelezioneScheda(int32_t scheda) override {
    chiamate.push_back("S" + std::to_string(scheda));
    pagine.SchedaCorrente = scheda;
    const bool sottoMenu = scheda == 2 || scheda == 3 || scheda == 6 || scheda == 7 || scheda == 8 ||
                           scheda == 12 || scheda == 14 || scheda == 15 || scheda == 17 || scheda == 18 ||
                           scheda == 19 || scheda == 20 || scheda == 22;
    menu->setVisible(scheda == SCHEDA_MENU);
    barraLingue->setVisible(scheda == SCHEDA_MENU);
    parametri->setVisible(sottoMenu);
    if (sottoMenu) parametri->VisualizzaIlGiusto();
    // Runs even when the bar is hidden. That is how the sub-menu bar already carries the new
    // captions when a language switch ends on the home page.
    parametri->ImpostaDidascalie();
  }
  void ChiusuraUtente() override { chiamate.push_back("chiudi"); }
  void FRM_GSKDashBoard_CaricaLingua() override { chiamate.push_back("dash"); }
  void Frm_OBD_Mobile_CaricaLingua() override { chiamate.push_back("obdmobile"); }
  void FrmMisc_OtpSelLng_Click() override { chiamate.push_back("manuali"); }

  // back() on an empty vector is undefined, so an empty string stands for "nothing was asked".
  std::string Ultima() const { return chiamate.empty() ? std::string() : chiamate.back(); }
};

std::vector<bool> Selezione(const BarraMenuGsk& barra) {
  std::vector<bool> v;
  for (PulsanteGsk* b : barra.BUT_Menu) v.push_back(b->Value());
  return v;
}

// An index outside 0 to 7 gives eight false values; the tests pass -1 to mean that no button is
// selected.
std::vector<bool> SoloSelezionato(int indice) {
  std::vector<bool> v(8, false);
  if (indice >= 0 && indice < 8) v[static_cast<size_t>(indice)] = true;
  return v;
}

// Each caption is followed by a bar, the last one too, so eight empty captions read "||||||||" and
// a missing button would change the string.
std::string Didascalie(const BarraMenuGsk& barra) {
  std::string s;
  for (PulsanteGsk* b : barra.BUT_Menu) s += b->Caption() + "|";
  return s;
}

std::string Titoli(const FRM_GSKMenu& menu) {
  std::string s;
  for (QLabel* l : menu.LAB_Title) s += l->text().toStdString() + "|";
  return s;
}

// Compares pixels, because two pixmaps loaded or drawn separately are different objects even when
// they look the same. Two null pixmaps also count as equal, so the tests check for null
// separately.
bool StessaImmagine(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }

}  // namespace

class MenuGskTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one application object per process and needs it before the first widget, so it is
    // created once, ahead of any Banco, and then reused.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(MenuGskTest, OgniPulsanteApreLaSuaPagina) {
  Banco b;
  struct Caso {
    const char* dove;
    int indice;
    uint8_t byte15;
    std::string pagina;
    int selTop2;   // selected main-bar button afterwards (-2: not checked)
    int selParam;  // selected sub-menu button afterwards (-2: not checked)
  };
  // Button 2 of the sub-menu bar is tried with several values of byte 15. With 0x04 set it opens
  // page 2, whether or not 0x08 is set too; with 0x08 alone it opens 19, and with neither 12.
  const Caso casi[] = {
      {"home", 0, 0, "S17", -2, 0},  {"home", 1, 0, "S0", 1, -2},   {"home", 2, 0, "S5", 2, -2},
      {"home", 3, 0, "S11", 3, -2},  {"home", 4, 0, "S10", 4, -2},  {"home", 5, 0, "S21", 5, -2},
      {"home", 6, 0, "S13", 6, -2},  {"home", 7, 0, "chiudi", -2, -2},
      {"top2", 0, 0, "S17", 0, 0},   {"top2", 1, 0, "S0", 1, -2},   {"top2", 2, 0, "S5", 2, -2},
      {"top2", 3, 0, "S11", 3, -2},  {"top2", 4, 0, "S10", 4, -2},  {"top2", 5, 0, "S21", 5, -2},
      {"top2", 6, 0, "S13", 6, -2},  {"top2", 7, 0, "S1", 7, -2},
      {"par", 0, 0, "S17", -2, 0},   {"par", 1, 0, "S18", -2, 1},   {"par", 2, 0x0C, "S2", -2, 2},
      {"par", 2, 0x04, "S2", -2, 2}, {"par", 2, 0x08, "S19", -2, 2}, {"par", 2, 0x00, "S12", -2, 2},
      {"par", 3, 0, "S20", -2, 3},   {"par", 4, 0, "S14", -2, 4},   {"par", 5, 0, "S7", -2, 5},
      {"par", 6, 0, "S22", -2, 6},   {"par", 7, 0, "S6", -2, 7},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.dove) + " " + std::to_string(c.indice) + " byte15 " + std::to_string(c.byte15));
    // Set before the click because the page is chosen at that moment. All cases share one Banco,
    // so selections carry over from case to case, which is why the checks compare all eight
    // buttons and not just the one clicked.
    b.modello.ByteConfig[15] = c.byte15;
    b.chiamate.clear();
    const std::string dove = c.dove;
    PulsanteGsk* p = dove == "home"   ? b.menu->BUT_Round[static_cast<size_t>(c.indice)]
                     : dove == "top2" ? b.top2->BUT_Menu[static_cast<size_t>(c.indice)]
                                      : b.parametri->BUT_Menu[static_cast<size_t>(c.indice)];
    p->Clicca();
    // Has to be an ASSERT: the next line reads element 0, which does not exist if the click opened
    // nothing.
    ASSERT_EQ(b.chiamate.size(), 1u) << "one page change per click";
    EXPECT_EQ(b.chiamate[0], c.pagina);
    if (c.selTop2 != -2) {
      EXPECT_EQ(Selezione(*b.top2), SoloSelezionato(c.selTop2));
    }
    if (c.selParam != -2) {
      EXPECT_EQ(Selezione(*b.parametri), SoloSelezionato(c.selParam));
    }
  }

  // A click on the selected button keeps it selected and reopens its page.
  b.chiamate.clear();
  b.top2->BUT_Menu[3]->Clicca();
  b.top2->BUT_Menu[3]->Clicca();
  EXPECT_EQ(b.chiamate, (std::vector<std::string>{"S11", "S11"}));
  EXPECT_TRUE(b.top2->BUT_Menu[3]->Value());
  b.parametri->BUT_Menu[4]->Clicca();
  b.parametri->BUT_Menu[4]->Clicca();
  EXPECT_EQ(Selezione(*b.parametri), SoloSelezionato(4));

  // An index outside the bar selects nothing and opens nothing.
  b.chiamate.clear();
  // Calls the handler directly, since no button exists for these indexes. Buttons 3 and 4 were
  // selected just before, so the checks below also prove that the old selection is cleared.
  b.top2->BUT_Menu_Click(8);
  b.parametri->BUT_Menu_Click(-1);
  EXPECT_TRUE(b.chiamate.empty());
  EXPECT_EQ(Selezione(*b.top2), SoloSelezionato(-1));
  EXPECT_EQ(Selezione(*b.parametri), SoloSelezionato(-1));

  // A disabled bar takes no clicks.
  b.top2->setEnabled(false);
  // Qt disables child widgets together with their parent, so it is the button itself that must
  // refuse the click.
  b.top2->BUT_Menu[1]->Clicca();
  EXPECT_TRUE(b.chiamate.empty());
}

TEST_F(MenuGskTest, DisposizioniDeiDueMarchi) {
  for (bool brimora : {true, false}) {
    SCOPED_TRACE(brimora ? "brand A" : "brand B");
    Banco b(brimora);
    EXPECT_EQ(b.parametri->LayoutBrimora(), brimora);
    EXPECT_EQ(b.parametri->objectName(), brimora ? "FRM_GSKMenuTopEx" : "FRM_GSKMenuTop");
    EXPECT_EQ(Selezione(*b.parametri), SoloSelezionato(0)) << "button 0 selected as designed";
    b.parametri->BUT_Menu[1]->Clicca();  // opens a sub-menu page: the bar is shown
    ASSERT_TRUE(b.parametri->isVisible());
    EXPECT_EQ(b.parametri->BUT_Menu[5]->isVisible(), brimora) << "the OBD adaptivity button";
    EXPECT_TRUE(b.parametri->BUT_Menu[7]->isVisible());
    // Brand B places buttons 5 and 7 on the same spot and hides 5, while brand A shows both. If
    // both were visible in brand B, one would cover the other.
    const QRect g5 = Twips::GeometriaTwips(*b.parametri->BUT_Menu[5]);
    const QRect g7 = Twips::GeometriaTwips(*b.parametri->BUT_Menu[7]);
    if (brimora) {
      EXPECT_NE(g5, g7) << "side by side";
      EXPECT_EQ(b.parametri->BUT_Menu[0]->geometry(), Twips::Rettangolo(203, 75, 1455, 615));
    } else {
      EXPECT_EQ(g5, g7) << "one place";
      EXPECT_EQ(b.parametri->BUT_Menu[0]->geometry(), Twips::Rettangolo(180, 75, 1635, 615));
    }
  }
  Banco b;
  EXPECT_EQ(b.top2->size(), QSize(800, 50));
  EXPECT_EQ(b.menu->size(), QSize(800, 467));
  EXPECT_EQ(b.barraLingue->size(), QSize(873, 50));
  // Left edges in twips. The step is 1487 except for the last, which is 1488 (8990 to 10478), so
  // they are listed rather than computed.
  const int lefts[8] = {68, 1555, 3042, 4529, 6016, 7503, 8990, 10478};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(b.top2->BUT_Menu[static_cast<size_t>(i)]->geometry(), Twips::Rettangolo(lefts[i], 68, 1455, 615));
    EXPECT_EQ(b.top2->BUT_Menu[static_cast<size_t>(i)]->ButtonShape(), PulsanteGsk::FORMA_ARROTONDATA);
    EXPECT_TRUE(b.menu->BUT_Round[static_cast<size_t>(i)]->Visible());
    // alignment() also carries the vertical flags, so only the horizontal part is compared. Titles
    // 4 to 7 are right-aligned and 0 to 3 left-aligned.
    EXPECT_EQ(b.menu->LAB_Title[static_cast<size_t>(i)]->alignment() & Qt::AlignHorizontal_Mask,
              i >= 4 ? Qt::AlignRight : Qt::AlignLeft);
  }
}

TEST_F(MenuGskTest, IlPulsanteSceltoLampeggia) {
  Banco b;
  b.top2->BUT_Menu_Click(2);
  b.top2->BUT_Menu[5]->ForeColor(0xFFu);  // a stray colour on an unselected button
  const uint32_t attesi[] = {0xFFu, 0x70B0FFu, 0u, 0xFFu};
  // Calls the timer handler by hand, so the test waits for no real ticks. The colours repeat every
  // three ticks, hence the fourth expected value equals the first, and each tick must also put the
  // stray colour of button 5 back to 0.
  for (uint32_t colore : attesi) {
    b.top2->TMR_Timer();
    EXPECT_EQ(b.top2->ColoreLampeggio(), colore);
    EXPECT_EQ(b.top2->BUT_Menu[2]->ForeColor(), colore);
    EXPECT_EQ(b.top2->BUT_Menu[5]->ForeColor(), 0u);
  }
  EXPECT_EQ(b.top2->TMR.interval(), 100);
  EXPECT_TRUE(b.top2->TMR.isActive());
  EXPECT_TRUE(b.parametri->TMR.isActive());
}

TEST_F(MenuGskTest, EscRiportaAlMenuPrincipale) {
  Banco b;
  QWidget* forme[] = {b.menu.get(), b.top2.get(), b.parametri.get(), b.barraLingue.get()};
  for (QWidget* f : forme) {
    SCOPED_TRACE(f->objectName().toStdString());
    // Each form is tried twice, once with the key sent to the form and once to its first button,
    // because the key goes to whichever widget has the focus. Exactly one "S16" is expected, so
    // handling it in both places would fail.
    for (QWidget* bersaglio : {f, static_cast<QWidget*>(f->findChild<PulsanteGsk*>())}) {
      b.chiamate.clear();
      QKeyEvent su(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(bersaglio, &su);
      EXPECT_EQ(b.chiamate, std::vector<std::string>{"S16"});
      b.chiamate.clear();
      QKeyEvent altro(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
      QApplication::sendEvent(bersaglio, &altro);
      EXPECT_TRUE(b.chiamate.empty());
    }
  }
}

TEST_F(MenuGskTest, ImmaginiDiAllarmeSeguonoLoStato) {
  Banco b;
  PulsanteGsk* diagnosi = b.menu->BUT_Round[3];
  PulsanteGsk* ecu = b.menu->BUT_Round[6];
  const auto& ref = b.menu->IMG_REF;
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(StessaImmagine(b.menu->BUT_Round[static_cast<size_t>(i)]->Picture(),
                               ref[static_cast<size_t>(FRM_GSKMenu::IndiceRiferimento(static_cast<int16_t>(i), false, false))]));

  // Bit 0x10 raises the diagnosis alert. Bit 0x01 is set both here and in the later normal case,
  // so 0x10 alone makes the difference.
  b.modello.ImpostaValore(BLOCCO_TEMPO_REALE, 37, 0x10 | 0x01);
  b.menu->AggiornaRealTime();
  EXPECT_EQ(diagnosi->Tag(), "1");
  EXPECT_TRUE(StessaImmagine(diagnosi->Picture(), ref[8]));
  // pointing at it shows the hover picture, leaving it brings the alert back
  b.menu->BUT_Round_MouseOnButton(3, true);
  // For this button reference 6 is the normal look, 7 the hover look and 8 the alert. Hovering
  // replaces only the picture; the alert must survive it, or leaving the button would wrongly show
  // 6.
  EXPECT_TRUE(StessaImmagine(diagnosi->Picture(), ref[7]));
  b.menu->BUT_Round_MouseOnButton(3, false);
  EXPECT_TRUE(StessaImmagine(diagnosi->Picture(), ref[8]));
  b.modello.ImpostaValore(BLOCCO_TEMPO_REALE, 37, 0x01);
  b.menu->AggiornaIcone();
  EXPECT_EQ(diagnosi->Tag(), "0");
  EXPECT_TRUE(StessaImmagine(diagnosi->Picture(), ref[6]));

  // The value changes after the menu was built and must still be noticed, so the menu has to read
  // this variable afresh and not a copy taken at construction.
  b.aggiornamento = -1;
  b.menu->AggiornaIcone();
  EXPECT_EQ(ecu->Tag(), "1");
  EXPECT_TRUE(StessaImmagine(ecu->Picture(), ref[15]));
  b.aggiornamento = 0;
  b.menu->AggiornaIcone();
  EXPECT_EQ(ecu->Tag(), "0");
  EXPECT_TRUE(StessaImmagine(ecu->Picture(), ref[13]));

  // every reference picture is there and the alert looks differ from the normal ones
  for (const QPixmap& p : ref) EXPECT_FALSE(p.isNull());
  // If the two looks were the same image, the alert checks above would pass without proving
  // anything.
  EXPECT_FALSE(StessaImmagine(ref[6], ref[8]));
  EXPECT_FALSE(StessaImmagine(ref[13], ref[15]));
}

TEST_F(MenuGskTest, ImmaginiDisegnateQuandoIFileMancano) {
  CartellaTemporanea vuota;
  const std::string cartella = vuota.Percorso() + "/";
  // A file that exists but holds no image must lead to the drawn picture, just like a file that is
  // absent.
  vuota.Scrivi("menu_03.png", "not a picture");
  for (int i = 0; i < ImmaginiMenu::NUMERO_RIFERIMENTI; ++i)
    EXPECT_TRUE(StessaImmagine(ImmaginiMenu::Riferimento(i, cartella), ImmaginiMenu::DisegnaRiferimento(i))) << i;
  EXPECT_TRUE(ImmaginiMenu::Riferimento(18, cartella).isNull());
  EXPECT_FALSE(ImmaginiMenu::SfondoMenu(cartella).isNull());
  // the shipped files are read from the program's picture folder
  const std::string dati = std::string(GSK_SOURCE_DIR) + "/data/bin/img/";
  // Needed because the drawn fallback would otherwise hide a picture missing from the shipped
  // folder.
  for (int i = 0; i < ImmaginiMenu::NUMERO_RIFERIMENTI; ++i)
    EXPECT_TRUE(Piattaforma::FileLeggibile(dati + ImmaginiMenu::NomeRiferimento(i))) << i;
}

TEST_F(MenuGskTest, DidascalieDalDizionario) {
  Banco b;
  EXPECT_EQ(Titoli(*b.menu), "Parametri|Monitoraggio|Autotaratura|Diagnosi|Avanzate|Configurazioni|Centralina|Uscita|");
  EXPECT_EQ(Didascalie(*b.top2), "Parametri|Monitoraggio|Autotaratura|Diagnosi|Avanzate|Configurazioni|Centralina|"
                                 "Registratore|");
  b.SelezioneScheda(SCHEDA_COMMUTAZIONE);
  // The captions start at the entry right after the marker, hence the + 1.
  EXPECT_EQ(b.parametri->PosLingua, ModLingue::TrovaMarcatore(b.lingue.Dizionario, "[Start_GSK_FRM_MTOP]") + 1);
  EXPECT_EQ(Didascalie(*b.parametri),
            "Commutazione|Sensori|Carburazione|Benzina|Sonda lambda|Adattivo OBD|Diagnosi|Mappa MAP|");

  // Without the sections: every title and caption is empty.
  Banco senza(true, "###\r\n#Italiano&1&IT\r\nBrimora\r\nuno\r\ndue\r\n###\r\n#English&1&EN\r\nBrimora\r\none\r\ntwo\r\n"
                    "three\r\nfour\r\n");
  EXPECT_EQ(Titoli(*senza.menu), "||||||||");
  EXPECT_EQ(Didascalie(*senza.top2), "||||||||");
  // The Italian section holds three entries (Brimora, uno, due), so a marker that is not found
  // leaves the position at 3, one past the last entry.
  EXPECT_EQ(senza.parametri->PosLingua, 3) << "the number of entries";
  // English has five entries, so position 3 does exist here. The captions must still come out
  // empty instead of showing "three" and "four".
  senza.lingue.Dizionario.IdLingua(1);  // a language with entries past that point
  senza.SelezioneScheda(SCHEDA_SENSORI);
  EXPECT_EQ(Didascalie(*senza.parametri), "||||||||");
}

TEST_F(MenuGskTest, BarraLingueUnPulsantePerLingua) {
  // Three languages: one with its icon, one whose icon file is missing, one whose
  // entry tries to leave the icon folder.
  const std::string diz =
      "###\r\n#Italiano&1&IT\r\nBrimora\r\n[START_ICONA]\r\nit.png\r\n"
      "###\r\n#English&1&EN\r\nBrimora\r\n[START_ICONA]\r\nnone.png\r\n"
      "###\r\n#Deutsch&1&DE\r\nBrimora\r\n[START_ICONA]\r\n../ico/it.png\r\n";
  Banco b(true, diz);
  const auto& bl = b.barraLingue->BUT_Lang;
  for (int i = 0; i < FRM_GSKLanguage::NUMERO_PULSANTI; ++i) EXPECT_EQ(bl[static_cast<size_t>(i)]->Visible(), i < 3) << i;
  EXPECT_FALSE(bl[0]->Picture().isNull());
  // A button shows either its icon or the language name, never both in these cases; the tooltip
  // carries the name either way.
  EXPECT_EQ(bl[0]->Caption(), "");
  EXPECT_TRUE(bl[1]->Picture().isNull());
  EXPECT_EQ(bl[1]->Caption(), "English");
  EXPECT_TRUE(bl[2]->Picture().isNull()) << "no icon from outside the icon folder";
  EXPECT_EQ(bl[2]->Caption(), "Deutsch");
  EXPECT_EQ(bl[0]->ToolTipText(), "Italiano");
  EXPECT_EQ(bl[2]->ToolTipText(), "Deutsch");
  EXPECT_TRUE(bl[0]->Value());
  EXPECT_FALSE(bl[1]->Value());
  EXPECT_EQ(bl[3]->geometry(), Twips::Rettangolo(120 + 1020 * 3, 120, 930, 555));
  EXPECT_EQ(b.barraLingue->BUT_Font->geometry(), Twips::Rettangolo(12360, 45, 690, 645));

  // Only a plain file name is accepted. Parent folders, either kind of slash, absolute paths and
  // drive prefixes all give an empty path, and so does "sub/it.png", although it would stay inside
  // the icon folder.
  for (const char* nome : {"..", "a\\it.png", "/etc/it.png", "C:it.png", "sub/it.png"}) {
    ClsLingue d;
    d.VoceDizionario(0, 1, "[START_ICONA]");
    d.VoceDizionario(0, 2, nome);
    EXPECT_EQ(ModMenu::PercorsoIconaLingua(d, 0, b.lingue.CartellaIcone), "") << nome;
  }

  // Thirteen languages: twelve buttons, the thirteenth stops nothing.
  std::string tredici;
  for (int i = 0; i < 13; ++i) tredici += "###\r\n#Lingua" + std::to_string(i) + "&1&L" + std::to_string(i) + "\r\nx\r\n";
  Banco molte(true, tredici);
  for (PulsanteGsk* p : molte.barraLingue->BUT_Lang) EXPECT_TRUE(p->Visible());
  EXPECT_EQ(molte.barraLingue->BUT_Lang[11]->Caption(), "Lingua11");
}

TEST_F(MenuGskTest, CambioLinguaRicaricaTuttoERiapreLaPagina) {
  Banco b;
  b.RegistraPagineFinte();
  b.SelezioneScheda(SCHEDA_MENU);
  // The Italian texts are kept to prove later that every caption changed, and that switching back
  // restores them.
  const std::string titoliIt = Titoli(*b.menu), top2It = Didascalie(*b.top2), parIt = Didascalie(*b.parametri);
  b.chiamate.clear();

  b.barraLingue->BUT_Lang[1]->Clicca();
  EXPECT_EQ(b.lingue.Dizionario.IdLingua(), 1);
  EXPECT_EQ(LeggiTutto(b.lingue.Dizionario.PathAttualeLingua()).substr(0, 1), "1") << "kept for the next run";
  // The full reload order, 28 entries. The page that was open is reopened next to last, here the
  // menu as "S16", and the manuals come last.
  const std::vector<std::string> catena = {
      "L11", "R11", "L0",  "L17", "R17", "dash", "L14", "R14", "L13", "L3",        "L5",  "L18", "R18", "L20",
      "L1",  "L7",  "R7",  "L12", "L15", "L19",  "L21", "L2",  "L10", "L22", "obdmobile", "L6", "S16", "manuali"};
  EXPECT_EQ(b.chiamate, catena);

  // every caption of the three menus is the English one now
  EXPECT_EQ(Titoli(*b.menu), "Parameters|Monitor|Auto tuning|Faults|Advanced|Configurations|ECU|Exit|");
  EXPECT_EQ(Didascalie(*b.top2), "Parameters|Monitor|Auto tuning|Faults|Advanced|Configurations|ECU|Logger|");
  EXPECT_EQ(Didascalie(*b.parametri), "Switching|Sensors|Carburation|Petrol|Lambda|OBD adaptivity|Diagnosis|MAP map|")
      << "the hidden sub-menu bar already carries the new captions";
  // Cuts at each closing bar and drops any text after the last one. The three strings can be
  // joined before splitting because every caption ends in a bar.
  auto spezza = [](const std::string& s) {
    std::vector<std::string> v;
    size_t a = 0;
    for (size_t z; (z = s.find('|', a)) != std::string::npos; a = z + 1) v.push_back(s.substr(a, z - a));
    return v;
  };
  const auto prima = spezza(titoliIt + top2It + parIt), dopo = spezza(Titoli(*b.menu) + Didascalie(*b.top2) +
                                                                      Didascalie(*b.parametri));
  ASSERT_EQ(prima.size(), dopo.size());
  // Compares caption by caption, so a single entry left identical in both languages of the shipped
  // dictionary is reported by its index.
  for (size_t i = 0; i < prima.size(); ++i) EXPECT_NE(prima[i], dopo[i]) << "caption " << i << " " << prima[i];
  EXPECT_TRUE(b.barraLingue->BUT_Lang[1]->Value());
  EXPECT_FALSE(b.barraLingue->BUT_Lang[0]->Value());
  EXPECT_TRUE(b.menu->isVisible() || !b.principale.isVisible());

  // The current language's button runs the whole switch again, from any page.
  b.SelezioneScheda(SCHEDA_LAMBDA);
  // Cleared after the page change, so that its own "S14" does not appear in front of the chain.
  b.chiamate.clear();
  b.barraLingue->BUT_Lang[1]->Clicca();
  EXPECT_EQ(b.chiamate, [&] {
    auto c = catena;
    // Only the reopened page differs from the first switch: entry 26 of 28 becomes the lambda
    // page.
    c[c.size() - 2] = "S14";
    return c;
  }());

  // Back to Italian.
  b.barraLingue->BUT_Lang[0]->Clicca();
  EXPECT_EQ(Titoli(*b.menu), titoliIt);
  EXPECT_EQ(Didascalie(*b.parametri), parIt);
}

TEST_F(MenuGskTest, SceltaDelFont) {
  MessaggiFinti messaggi;
  Banco b;
  b.RegistraPagineFinte();
  int aperture = 0;
  // Stands in for the font dialog: returning true means confirmed, with the name and character set
  // filled in; false means cancelled.
  b.barraLingue->ScegliFont = [&](std::string& nome, uint8_t& charset) {
    ++aperture;
    nome = "DejaVu Sans";
    charset = 0;
    return true;
  };
  b.barraLingue->BUT_Font->Clicca();
  EXPECT_EQ(aperture, 1);
  EXPECT_EQ(LeggiTutto(b.lingue.Font.PercorsoFontCon), "DejaVu Sans\r\n0\r\n");
  EXPECT_EQ(b.lingue.Font.Nome, "DejaVu Sans");
  EXPECT_EQ(b.menu->LAB_Title[0]->font().family(), "DejaVu Sans");
  EXPECT_EQ(b.top2->BUT_Menu[3]->font().family(), "DejaVu Sans");
  EXPECT_EQ(b.parametri->BUT_Menu[3]->font().family(), "DejaVu Sans");
  EXPECT_EQ(b.barraLingue->BUT_Lang[0]->font().family(), "DejaVu Sans");
  EXPECT_EQ(b.menu->LAB_Title[0]->font().pointSizeF(), 18.0) << "only the face changes";
  // The manuals are the last step of the reload chain, so finding them at the end shows that the
  // chain ran through.
  EXPECT_EQ(b.Ultima(), "manuali") << "all texts reloaded";
  EXPECT_EQ(b.lingue.Dizionario.IdLingua(), 0);

  // Cancelled: font.con untouched, the texts still reloaded.
  b.barraLingue->ScegliFont = [](std::string&, uint8_t&) { return false; };
  b.chiamate.clear();
  b.barraLingue->BUT_Font->Clicca();
  EXPECT_EQ(LeggiTutto(b.lingue.Font.PercorsoFontCon), "DejaVu Sans\r\n0\r\n");
  // The same 28 steps as a language switch: cancelling skips the file and the font but not the
  // reload.
  EXPECT_EQ(b.chiamate.size(), 28u);
  EXPECT_TRUE(messaggi.Mostrati().empty());

  // font.con cannot be written: said so, the held font kept, texts reloaded.
  b.lingue.Font.PercorsoFontCon = b.cartella.File("manca/font.con");
  b.barraLingue->ScegliFont = [](std::string& nome, uint8_t&) {
    nome = "Liberation Serif";
    return true;
  };
  b.chiamate.clear();
  b.barraLingue->BUT_Font->Clicca();
  // The new name is adopted only if font.con could be written. Here the write fails, so
  // "Liberation Serif" is discarded and exactly one message is shown.
  EXPECT_EQ(b.lingue.Font.Nome, "DejaVu Sans");
  EXPECT_FALSE(b.barraLingue->ErroreFont().empty());
  EXPECT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.Ultima(), "manuali");
}

TEST_F(MenuGskTest, RidimensionamentoScalaIControlli) {
  Banco b;
  // Qt holds back the resize event of a hidden widget until it is shown, so the forms must be
  // visible before they are resized.
  b.SelezioneScheda(SCHEDA_MENU);
  b.top2->show();
  b.menu->resize(1600, 934);
  // Widths are remembered in twips, 15 to a pixel: 1600 x 15 = 24000. In the same way 400 pixels
  // give the 6000 checked at the end.
  EXPECT_EQ(b.menu->LarghezzaRicordata(), 24000);
  EXPECT_FLOAT_EQ(b.menu->ScalaFont(), 2.0f);
  EXPECT_EQ(b.menu->BUT_Round[4]->geometry(), QRect(1284, 344, 168, 120));
  EXPECT_EQ(b.menu->LAB_Title[0]->font().pointSizeF(), 36.0);
  b.top2->resize(400, 25);
  // The design position is 1555 twips, or 103.67 pixels; halved it is 51.8, which rounds to 52.
  EXPECT_EQ(b.top2->BUT_Menu[1]->geometry().x(), 52);
  EXPECT_EQ(b.top2->BUT_Menu[1]->font().pointSizeF(), 5.0);  // 9.75 x 0.5, whole points
  // the language bar scales places only
  const double punti = b.barraLingue->BUT_Lang[0]->font().pointSizeF();
  b.barraLingue->resize(1746, 100);
  // The bar is doubled from 873 x 50. Button 1 starts at 120 + 1020 = 1140 twips, or 76 pixels,
  // giving 152; its size of 62 x 37 pixels becomes 124 x 74.
  EXPECT_EQ(b.barraLingue->BUT_Lang[1]->geometry(), QRect(152, 16, 124, 74));
  EXPECT_EQ(b.barraLingue->BUT_Lang[0]->font().pointSizeF(), punti);
  // an empty size lays out nothing and keeps the remembered one
  b.top2->resize(0, 0);
  // The width from the last real layout, 400 pixels, must be kept: a remembered width of 0 would
  // leave no base for the next scale factor.
  EXPECT_EQ(b.top2->LarghezzaRicordata(), 6000);
}

TEST_F(MenuGskTest, ImmagineDelMenuNelleDueLingue) {
  Banco b;
  const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/main_shell");
  QDir().mkpath(cartella);
  // Makes the form a window of its own, so it can be drawn apart from the main window. The
  // unique_ptr still owns it.
  b.menu->setParent(nullptr);
  b.barraLingue->setParent(nullptr);
  for (int lingua : {0, 1}) {
    b.barraLingue->BUT_Lang[static_cast<size_t>(lingua)]->Clicca();
    // The English picture is taken with both alerts on, the Italian one with both off, so the two
    // files also show both looks of the icons.
    b.modello.ImpostaValore(BLOCCO_TEMPO_REALE, 37, lingua == 1 ? 0x10 : 0);
    b.aggiornamento = lingua == 1 ? -1 : 0;
    b.menu->AggiornaIcone();
    // 517 is the menu's 467 plus the 50 of the language bar. That bar is 873 wide, so its right
    // end is cut off at 800.
    QPixmap quadro(800, 517);
    // A new pixmap has undefined content, so it is filled before the two forms are drawn onto it.
    quadro.fill(Qt::white);
    b.menu->render(&quadro, QPoint(0, 0));
    b.barraLingue->render(&quadro, QPoint(0, 467));
    const QString file = cartella + (lingua == 0 ? "/FRM_GSKMenu_it.png" : "/FRM_GSKMenu_en.png");
    ASSERT_TRUE(quadro.save(file, "PNG"));
  }
  EXPECT_EQ(b.menu->LAB_Title[7]->text(), "Exit");
}
