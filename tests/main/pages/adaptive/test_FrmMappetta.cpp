// The OBD small-map window as the program opens it (its page services, no hook bound
// here), over the shipped dictionary: the load, the cells and headings, the operating
// point, the OBD values, the strips, the layout, the sample read, each button through
// the request server with the program's message and file dialog services answered by
// the test, and the close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <chrono>
#include <cstdio>
#include <deque>

#include "common/DialoghiFile.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/FabbricaPagine.h"
#include "main/Marchi.h"
#include "main/pages/adaptive/FrmMappetta.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/DialoghiFinti.h"

namespace {

// Opens the OBD small-map window through the page services over a test bench, then feeds it block
// values, sample texts and prepared answers, and checks what it shows and posts. Data reaches the
// window through the services' refresh calls, while a button press raises a request that the tests
// serve by calling Timer1_Timer by hand. Results are read from the cells, the labels and the
// shared command slot, which the tests set to 0 between steps so that a leftover command is not
// taken for a new one. A test that closes the window must replace or null the shared window
// pointer before teardown uses it.
class FinestraMappetta : public ::testing::Test {
 protected:
  void SetUp() override {
    // The comma is what makes the correction label read "12,5" further down; with a point that
    // check would fail.
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    o.Marchio = &Marchi::Brimora();
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(*banco->finestra, fabbrica);
    banco->c->Pagine.ImpostaServizi(servizi.get());
    // Set before the window opens, because the first test expects the small map to carry the main
    // window's title.
    banco->finestra->setWindowTitle("Brimora test");
    banco->c->Pagine.Servizi().MostraMappetta();
    w = Finestra();
    ASSERT_NE(w, nullptr);
    // Drops whatever was shown while opening, so tests can count messages from zero.
    banco->messaggi.Svuota();
  }
  // Order matters: the window closes while its services still exist, the pending events let it go,
  // the page manager drops its raw pointer before the services are destroyed, and the bench goes
  // last because the services refer to its main window.
  void TearDown() override {
    if (w) w->close();
    QApplication::processEvents();
    banco->c->Pagine.ImpostaServizi(nullptr);
    servizi.reset();
    banco.reset();
  }
  // A closed window can stay among the top-level widgets until events are processed, so hidden
  // ones are skipped. Returns null when none is showing.
  FrmMappetta* Finestra() {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<FrmMappetta*>(t); f && !f->isHidden()) return f;
    return nullptr;
  }
  // The ASSERT inside leaves this helper and not the calling test; the failure is still recorded,
  // with block and element.
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  // Row 0 and column 0 are the headings, data starts at (1, 1). The item must exist, as its
  // pointer is not checked.
  std::string Cella(int r, int c) { return w->GrdMappetta->item(r, c)->text().toStdString(); }
  std::string Testo(QLabel* l) { return TestoQt::AByte(l->text()); }
  // Looks the text up at call time, so it follows the dictionary's current language; k counts
  // entries after the window's marker.
  std::string Voce(int k) {
    const ClsLingue& d = banco->c->Lingue.Dizionario;
    return ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, "[Frm_MapObd]"), k);
  }
  bool Gialla(int r, int c) { return w->GrdMappetta->item(r, c)->background().color() == QColor(255, 255, 0); }

  // Declared before the bench and the services, which refer to it, so it outlives both.
  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  DialoghiFinti dialoghi;
  FrmMappetta* w = nullptr;
};

}  // namespace

TEST_F(FinestraMappetta, CaricaTestiTitoloEPasso) {
  EXPECT_EQ(banco->finestra->Sessione().Dati.MappettaAperta, 1);
  EXPECT_EQ(w->windowTitle(), QString("Brimora test"));
  EXPECT_EQ(w->parentWidget(), banco->finestra.get());
  EXPECT_FALSE(Voce(17).empty());
  EXPECT_EQ(Testo(w->LblShortTerm), Voce(17));
  EXPECT_EQ(Testo(w->LblLongTerm), Voce(18));
  EXPECT_EQ(Testo(w->LblStatusB1), Voce(30));
  EXPECT_EQ(Testo(w->LblStatusB2), Voce(31));
  EXPECT_EQ(Cella(0, 0), "0");
  // Columns step by 512, so the eighth is 8 * 512 = 4096; rows step by 64 here, so the last is 15
  // * 64 = 960.
  EXPECT_EQ(Cella(0, 8), "4096");
  // The jump limit follows the space in a row heading, so the comparison stops there.
  EXPECT_EQ(Cella(15, 0).substr(0, 4), "960 ");

  // Opening again shows the same window; closing it stops every call.
  banco->c->Pagine.Servizi().MostraMappetta();
  EXPECT_EQ(Finestra(), w);
  // These two values leave room for the strips, so the first one is showing before the close.
  banco->c->Modello.ByteConfig[2] = 10;
  banco->c->Modello.ByteConfig[3] = 17;
  servizi->RegioniCaricoCambiate();
  ASSERT_FALSE(w->ShpRegione[0]->isHidden());
  w->close();
  // Closed and not gone yet: its strips are not laid out again.
  banco->c->Modello.ByteConfig[2] = 0;
  // A first value of 0 would hide the strip on an open window, so a strip still showing proves the
  // closed window was passed over. The pointer is usable here only because events have not been
  // processed yet.
  servizi->RegioniCaricoCambiate();
  EXPECT_FALSE(w->ShpRegione[0]->isHidden());
  QApplication::processEvents();
  // The window is gone after the events, and teardown must not touch it if a later assertion ends
  // the test.
  w = nullptr;
  EXPECT_EQ(banco->finestra->Sessione().Dati.MappettaAperta, 0);
  // Row step 128 from block 3 at the next load.
  B(BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::OPZIONI, 0x40);
  // Element 44 is the jump limit of row 15 (29 + row), hence the heading "1920 9" with 15 * 128 =
  // 1920.
  B(BLOCCO_OBD_TEMPI, 44, 9);
  banco->c->Pagine.Servizi().MostraMappetta();
  w = Finestra();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cella(1, 0).substr(0, 4), "128 ");
  EXPECT_EQ(Cella(15, 0), "1920 9");
}

TEST_F(FinestraMappetta, CelleCampioniEPuntoDiLavoro) {
  // Cell (r, c) reads byte 6 + (r - 1) * 8 + (c - 1) as a signed number: byte 6 is cell (1, 1),
  // and byte 125 = 6 + 112 + 7 is the last cell, (15, 8). So 0x80 shows as -128 and 0xFF as -1.
  std::string m(128, '\0');
  m[6] = '\x80';
  m[7] = '\x7F';
  m[8] = '\xFF';
  m[125] = '\x03';
  banco->c->Memorie.CampioniRisultato = m;
  // 256 / 64 gives grid row 4 and 1536 / 512 gives grid column 3, since the heading row and column
  // shift the zero-based row 3 and band 2 by one.
  B(BLOCCO_TEMPO_REALE, 48, 64 * 4);   // MAP row 3
  B(BLOCCO_TEMPO_REALE, 32, 512 * 3);  // band 2
  K().SlotComandoPendente = 0;
  servizi->AggiornaMappettaLive();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_CAMPIONI);
  EXPECT_EQ(Cella(1, 1), "-128");
  EXPECT_EQ(Cella(1, 2), "127");
  EXPECT_EQ(Cella(1, 3), "-1");
  EXPECT_EQ(Cella(15, 8), "3");
  EXPECT_TRUE(Gialla(4, 3));
  // Within 2 s no further read is posted, even with the slot free.
  K().SlotComandoPendente = 0;
  B(BLOCCO_TEMPO_REALE, 48, 64 * 5);
  // Seven bytes keep just byte 6, the one behind cell (1, 1); the cells after it have no data.
  banco->c->Memorie.CampioniRisultato = m.substr(0, 7);
  servizi->AggiornaMappettaLive();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_FALSE(Gialla(4, 3));
  EXPECT_TRUE(Gialla(5, 3));
  EXPECT_EQ(Cella(1, 1), "-128");
  EXPECT_EQ(Cella(1, 2), "0");  // the short text shows zeros
  EXPECT_EQ(Cella(15, 8), "0");
  // Counts over the whole data area, so a mark left behind at the old point would show as a second
  // yellow cell.
  int gialle = 0;
  for (int r = 1; r <= 15; ++r)
    for (int c = 1; c <= 8; ++c) gialle += Gialla(r, c);
  EXPECT_EQ(gialle, 1);

  // A refresh with the map unchanged stays far below the 100 ms tick.
  const auto inizio = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) servizi->AggiornaMappettaLive();
  const double medio =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inizio).count() / 100.0;
  RecordProperty("refresh_us", std::to_string(medio));
  std::printf("small-map refresh, map unchanged: %.1f us\n", medio);
  EXPECT_LT(medio, 2000.0);

  // The clipboard holds the data area with its headings, ending with a TAB.
  w->CmdClipMatrix->Clicca();
  const std::string t = QApplication::clipboard()->text().toStdString();
  // The corner cell's "0" is left out: the text opens with the TAB before the first rpm heading,
  // and 1 + 3 + 1 + 4 characters make the nine compared.
  EXPECT_EQ(t.substr(0, 9), "\t512\t1024");
  EXPECT_EQ(t.back(), '\t');
  EXPECT_NE(t.find("\r\n64 "), std::string::npos);
}

TEST_F(FinestraMappetta, StatiCorrezioniEStrisce) {
  B(BLOCCO_OBD_DATA, 0, 1);
  B(BLOCCO_OBD_DATA, 18, 1);
  B(BLOCCO_OBD_DATA, 19, 1);
  B(BLOCCO_OBD_DATA, 20, 1);
  B(BLOCCO_OBD_DATA, 26, 0x0A);
  B(BLOCCO_OBD_DATA, 27, 0);
  // A correction is (value - 128) * 100 / 128: 144 gives 16 * 100 / 128 = 12.5, and 0 gives -100.
  B(BLOCCO_OBD_DATA, 30, 144);
  B(BLOCCO_OBD_DATA, 34, 0);
  B(BLOCCO_STATO, ElementiBlocchi::Stato::FLAG, ElementiBlocchi::Stato::BIT_ADATTIVITA_OBD);
  servizi->AggiornaObdMappetta();
  EXPECT_EQ(Testo(w->LblPidVal03_B1), Voce(3));
  EXPECT_EQ(TestoQt::AByte(w->LblPidVal03_B1->toolTip()), Voce(3));
  EXPECT_EQ(Testo(w->LblPidVal03_B2), Voce(7));
  EXPECT_EQ(Testo(w->LblPidVal06), "12,5");
  EXPECT_EQ(Testo(w->LblPidVal07), "-100");
  // Dashes do not depend on element 0 alone: this label shows them while the other four carry
  // values.
  EXPECT_EQ(Testo(w->LblPidVal08), " - - ");
  B(BLOCCO_OBD_DATA, 0, 0);
  servizi->AggiornaObdMappetta();
  for (QLabel* l : {w->LblPidVal03_B1, w->LblPidVal03_B2, w->LblPidVal06, w->LblPidVal07})
    EXPECT_EQ(Testo(l), " - - ");

  banco->c->Modello.ByteConfig[2] = 10;
  banco->c->Modello.ByteConfig[3] = 17;
  servizi->RegioniCaricoCambiate();
  const int riga = w->GrdMappetta->rowHeight(1);
  // The three strips share out the 15 data rows as 6, 5 and 4. The tolerances absorb pixel
  // rounding.
  EXPECT_NEAR(w->ShpRegione[0]->height(), 6 * riga - 2, 2);
  EXPECT_NEAR(w->ShpRegione[1]->height(), 5 * riga - 2, 2);
  EXPECT_NEAR(w->ShpRegione[2]->height(), 4 * riga, 3);
  EXPECT_EQ(w->ShpRegione[0]->x(), w->GrdMappetta->x() + w->GrdMappetta->width());
  banco->c->Modello.ByteConfig[2] = 0;
  servizi->RegioniCaricoCambiate();  // no room: hidden, no fault
  EXPECT_TRUE(w->ShpRegione[0]->isHidden());

  // Widths are in twips, 15 to a pixel. 19001 / 15 truncates to 1266 px, which is 18990 twips; the
  // extra pixel gives 19005 and so reaches the larger font.
  w->resize(19001 / 15 + 1, w->height());
  EXPECT_EQ(w->DimensioneCarattere(), 12);
  w->resize(5850 / 15, w->height());
  EXPECT_EQ(w->DimensioneCarattere(), 9);
  QApplication::processEvents();
  w->grab().save(QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/finestra_mappetta.png"));
}

TEST_F(FinestraMappetta, TastiPassanoDalServerDiRichieste) {
  K().SlotComandoPendente = 0;
  // Reset asks first: no keeps the ECU's data.
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  w->CmdMappaReset->Clicca();
  // The click just raises the flag. The question and the command come from the timer call, which
  // lowers the flag even when the answer is no.
  EXPECT_EQ(w->CmdMappaReset->Tag(), "1");
  w->Timer1_Timer();
  EXPECT_EQ(w->CmdMappaReset->Tag(), "0");
  EXPECT_EQ(K().SlotComandoPendente, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1U);
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  w->CmdMappaReset->Clicca();
  w->Timer1_Timer();
  EXPECT_EQ(K().SlotComandoPendente, CP_CANCELLA_STORICO);
  K().SlotComandoPendente = 0;

  // Open: the dialog starts in the data folder with the brand's filter.
  const std::string file = banco->t.Scrivi("cfg/a.cbm", "[TRisult]\r\n\r\n");
  dialoghi.risposte = {file};
  w->CmdMappaOpen->Clicca();
  w->Timer1_Timer();
  ASSERT_EQ(dialoghi.chieste.size(), 1U);
  EXPECT_FALSE(dialoghi.chieste[0].Salva);
  const std::string e = banco->c->Marchio.Nomi.EstensioneConfigurazione;
  EXPECT_EQ(dialoghi.chieste[0].Filtro, "Map Files (*.tun;*." + e + ")|*.tun;*." + e);
  EXPECT_EQ(dialoghi.chieste[0].Cartella, banco->c->CartellaDati);
  EXPECT_EQ(K().SlotComandoPendente, CP_CARICA_MAPPE_VCM);
  EXPECT_EQ(K().FileDaCaricare, file);
  K().SlotComandoPendente = 0;

  // Save over an existing file asks; offline it writes at once from memory.
  banco->c->Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  banco->messaggi.Svuota();
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  dialoghi.risposte = {file};
  w->CmdMappaSave->Clicca();
  w->Timer1_Timer();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  std::string dentro;
  ASSERT_TRUE(Piattaforma::LeggiFile(file, dentro));
  // Unchanged content proves that the refusal came before anything was written.
  EXPECT_EQ(dentro, "[TRisult]\r\n\r\n");
  const std::string nuovo = banco->t.File("cfg/nuovo");
  dialoghi.risposte = {nuovo};
  w->CmdMappaSave->Clicca();
  w->Timer1_Timer();
  // The command is posted as well, although offline the file is already on disk after the same
  // timer call.
  EXPECT_EQ(K().SlotComandoPendente, CP_SALVA_CONFIGURAZIONE);
  // Typed without an extension: saved as a configuration file of the brand.
  EXPECT_TRUE(Piattaforma::FileLeggibile(nuovo + "." + e));
  EXPECT_FALSE(Piattaforma::FileLeggibile(nuovo));
  EXPECT_EQ(K().FileDaSalvare, nuovo + "." + e);
  EXPECT_NE(TestoQt::AByte(banco->finestra->windowTitle()).find(" - [" + banco->c->Lingue.Voce(47) + "] "),
            std::string::npos);
  K().SlotComandoPendente = 0;

  // Cancelled dialog: nothing posted, the slot free again.
  w->CmdMappaOpen->Clicca();
  w->Timer1_Timer();
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

// The erase and the replace questions in the installer's language, from the shipped
// dictionary, the replace naming the file.
TEST_F(FinestraMappetta, DomandeNellaLinguaDellInstallatore) {
  const std::string file = banco->t.Scrivi("cfg/a.cbm", "[TRisult]\r\n\r\n");
  // Expected texts are single-byte strings in which 0xE0 is the accented a; a UTF-8 literal would
  // not match.
  const struct {
    int16_t Lingua;
    const char* Cancella;
    std::string Sostituisci;
  } casi[] = {
      {0,
       "I campioni del gas, la tabella dell'adattivit\xE0 OBD e lo storico nella centralina saranno cancellati. "
       "Continuare?",
       file + " esiste gi\xE0. Sostituirlo?"},
      {1, "The gas samples, the OBD adaptivity table and the history in the ECU will be erased. Continue?",
       file + " already exists. Replace it?"},
  };
  banco->c->Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  ClsLingue& d = banco->c->Lingue.Dizionario;
  // Kept so that the language can be put back after the loop has switched it.
  const int16_t lingua = d.IdLingua();
  for (const auto& c : casi) {
    SCOPED_TRACE(c.Lingua);
    ASSERT_TRUE(d.IdLingua(c.Lingua));
    K().SlotComandoPendente = 0;
    banco->messaggi.Svuota();
    banco->messaggi.Rispondi(RispostaMessaggio::No);
    w->CmdMappaReset->Clicca();
    w->Timer1_Timer();
    // One refusal is queued per question, so message 0 is the erase and message 1 the replace.
    banco->messaggi.Rispondi(RispostaMessaggio::No);
    dialoghi.risposte = {file};
    w->CmdMappaSave->Clicca();
    w->Timer1_Timer();
    ASSERT_EQ(banco->messaggi.Mostrati().size(), 2U);
    EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, c.Cancella);
    EXPECT_EQ(banco->messaggi.Mostrati()[1].Testo, c.Sostituisci);
    EXPECT_EQ(K().SlotComandoPendente, 0);
  }
  d.IdLingua(lingua);
}

TEST_F(FinestraMappetta, IntestazioniEDidascalieEntranoNelleCelle) {
  // The longest headings: row step 128 and three-digit jump limits.
  B(BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::OPZIONI, 0x40);
  // Elements 30 to 44 hold the limits of rows 1 to 15.
  for (int r = 1; r <= 15; ++r) B(BLOCCO_OBD_TEMPI, 29 + r, 255);
  // Row step and limits enter the headings when the window loads, so it is closed and opened
  // again.
  w->close();
  QApplication::processEvents();
  banco->c->Pagine.Servizi().MostraMappetta();
  w = Finestra();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Cella(15, 0), "1920 255");
  // A cell's text needs the cell's margins on either side.
  const int margine = 2 * (w->GrdMappetta->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
  ClsLingue& d = banco->c->Lingue.Dizionario;
  const int16_t lingua = d.IdLingua();
  // The designed size and the font steps' edges.
  for (int larghezza : {FrmMappetta::LARGHEZZA_PROGETTO, 15766, 17626, 19001}) {
    // The height scales with the width; multiplying before dividing keeps the proportion in whole
    // numbers.
    w->resize(larghezza / 15, FrmMappetta::ALTEZZA_PROGETTO * larghezza / FrmMappetta::LARGHEZZA_PROGETTO / 15);
    for (int16_t l = 0; l <= d.UboundLingue(); ++l) {
      ASSERT_TRUE(d.IdLingua(l));
      // Switching the dictionary alone leaves the old texts in the window.
      w->CaricaLingua();
      for (int r = 0; r <= 15; ++r)
        for (int c = 0; c <= 8; ++c) {
          if (r != 0 && c != 0) continue;
          const QTableWidgetItem* v = w->GrdMappetta->item(r, c);
          // An item with no font of its own returns the default font, not the grid's, so the
          // grid's font is taken in that case.
          const QFont f = v->data(Qt::FontRole).isValid() ? v->font() : w->GrdMappetta->font();
          EXPECT_LE(QFontMetrics(f).horizontalAdvance(v->text()) + margine, w->GrdMappetta->columnWidth(c))
              << larghezza << " " << v->text().toStdString();
        }
      for (QLabel* e : {w->LblShortTerm, w->LblLongTerm, w->LblStatusB1, w->LblStatusB2}) {
        const QRect spazio = e->contentsRect();
        // The practically unlimited height lets the wrapped text take all the lines it needs; a
        // word too long to wrap shows up as excess width.
        const QRect testo = QFontMetrics(e->font()).boundingRect(
            QRect(0, 0, spazio.width(), 100000), static_cast<int>(e->alignment()) | Qt::TextWordWrap, e->text());
        // The measurement wraps in any case, so a label without word wrap passes only if its text
        // needs a single line.
        EXPECT_TRUE(e->wordWrap() || testo.height() <= QFontMetrics(e->font()).height() + 1) << e->objectName().toStdString();
        EXPECT_LE(testo.width(), spazio.width()) << larghezza << " " << e->text().toStdString();
        EXPECT_LE(testo.height(), spazio.height()) << larghezza << " " << e->text().toStdString();
      }
    }
  }
  d.IdLingua(lingua);
  w->CaricaLingua();
  w->resize(FrmMappetta::LARGHEZZA_PROGETTO / 15, FrmMappetta::ALTEZZA_PROGETTO / 15);
  QApplication::processEvents();
  w->grab().save(QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/finestra_mappetta_intestazioni.png"));
}

TEST(DizionariMappetta, OgniLinguaHaITestiDellaFinestra) {
  for (const char* nome : {"dbm.diz", "dtz.diz"}) {
    std::string testo;
    ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/" + nome, testo));
    // The window's entries after each language's copy of the marker are not empty.
    std::vector<std::string> righe;
    size_t i = 0;
    // The "<=" also yields the empty line after a closing line break. Without one, j is the text's
    // size and i moves past it: "a\r\nb" gives "a" and "b", then i = 6 ends the loop.
    while (i <= testo.size()) {
      size_t j = testo.find("\r\n", i);
      if (j == std::string::npos) j = testo.size();
      righe.push_back(testo.substr(i, j - i));
      i = j + 2;
    }
    int marcatori = 0;
    for (size_t r = 0; r < righe.size(); ++r) {
      if (righe[r] != "[Frm_MapObd]") continue;
      ++marcatori;
      for (int k : {2, 3, 4, 5, 6, 7, 17, 18, 30, 31}) {
        // Stops before indexing past the end when a marker stands too near the end of the file.
        ASSERT_LT(r + k, righe.size());
        EXPECT_FALSE(righe[r + k].empty() || righe[r + k] == "_BLANK_") << nome << " marker line " << r << " +" << k;
      }
    }
    EXPECT_GE(marcatori, 2) << nome;
  }
}
