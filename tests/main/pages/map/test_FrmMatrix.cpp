// The full map editor page over the program's state as the installed files lay it
// out: what the grid shows for the map and the axes, what each edit changes and
// posts, the guards of a waiting command, the undo swap, the switch to the line and
// the small-map switch, the live cursor and the correction bar, the captions, the
// resize and a picture of the page (<build>/test-output/pages_map/).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTextEdit>
#include <memory>

#include "common/ElementiBlocchi/Servizio.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

namespace {

// Each test gets its own bench and page over a map whose cell values follow a formula, so the
// expected texts can be worked out by hand. The tests act through buttons, key releases and
// AggiornaRealTime, then compare three places: the grid text, the bytes in Memorie and the command
// left in the session's SlotComandoPendente. That slot is the state that ties them together: an
// edit fills it, and while it is occupied the page turns further edits down. Servito plays the
// part that empties it, so it has to run between two edits of the same test.
class Matrice : public ::testing::Test {
 public:
  // The comma separator is set first because the expected texts depend on it ("1,5", "130,5"). The
  // map and the axes are filled before PreparaPagina, so the page opens on known data.
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    banco = std::make_unique<BancoFinestra>(true);
    // Column c and row r hold 100 + c + r, so mixing up the two indexes by an offset shows in the
    // text. The largest value used, 100 + 22 + 23 = 145, still fits a byte.
    for (int c = 0; c < COLONNE_MAPPA; ++c) {
      Memorie().AsseTempoInj[c] = static_cast<uint8_t>(c * 6);
      for (int r = 0; r < RIGHE_MAPPA; ++r) Memorie().MappaGas[c][r] = static_cast<uint8_t>(100 + c + r);
    }
    for (int r = 0; r < RIGHE_MAPPA; ++r) Memorie().AsseRpm[r] = static_cast<uint8_t>(r * 5);
    pagina = new FrmMatrix(*banco->finestra, banco->finestra->AreaClient(), &mappa);
    pagina->Beep = [this](int f, int d) { beep.push_back({f, d}); };
    // The clipboard is replaced by a string of the fixture, so the tests neither read nor
    // overwrite the desktop's own.
    pagina->LeggiAppunti = [this] { return appunti; };
    pagina->ScriviAppunti = [this](const std::string& t) { appunti = t; };
    pagina->resize(Twips::InPixel(15000), Twips::InPixel(8000));
    // On screen (offscreen), so every resize reaches the page at once.
    banco->finestra->show();
    pagina->show();
    pagina->PreparaPagina();
    QApplication::processEvents();
  }
  // The page was built on the bench's window and keeps working with it, so it is deleted while
  // that window still exists.
  void TearDown() override {
    delete pagina;
    banco.reset();
  }

  MemorieEcu& Memorie() { return banco->c->Memorie; }
  ModelloEcu& Modello() { return banco->c->Modello; }
  ComandiPendenti& Comandi() { return banco->finestra->Sessione().Comandi; }
  // A failed ASSERT_TRUE in a helper leaves only the helper. The calling test is marked as failed
  // but goes on with its next line.
  void B(int32_t blocco, int32_t elemento, int32_t valore) {
    ASSERT_TRUE(Modello().ImpostaValore(blocco, elemento, valore)) << blocco << "/" << elemento;
  }
  // The first index is the table's row, which carries the map column: Cella(5, 2) reads what
  // MappaGas[4][1] shows.
  std::string Cella(int r, int c) { return pagina->GrdInj->item(r, c)->text().toStdString(); }
  // The release is delivered straight to the grid, without needing the focus, and sendEvent
  // returns only after it is handled, so the effects can be checked on the next line.
  void Tasto(int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent su(QEvent::KeyRelease, tasto, m);
    QApplication::sendEvent(pagina->GrdInj, &su);
  }
  // The executor's part after a map write: grid reloaded, controls enabled.
  void Servito() {
    // Emptying the slot is what lets the next edit through.
    Comandi().SlotComandoPendente = 0;
    // The reload replaces the edited text with the stored byte, so a cell left at "256" by a step
    // reads "255" afterwards.
    pagina->CaricaMatriceInGriglia(1);
    pagina->AbilitaTasti();
  }
  // This is true only if all four are enabled; a false does not tell which one is off, so the step
  // test checks them one by one.
  bool ControlliAbilitati() {
    return pagina->CmdUp->isEnabled() && pagina->CmdDw->isEnabled() && pagina->CmdUndo->isEnabled() &&
           pagina->GrdInj->isEnabled();
  }

  std::unique_ptr<BancoFinestra> banco;
  ModelloMappaGas mappa;
  FrmMatrix* pagina = nullptr;
  // One pair per call, in call order, so a test can check both that the page beeped and with which
  // two arguments.
  std::vector<std::pair<int, int>> beep;
  std::string appunti;
};

TEST_F(Matrice, AperturaMostraMappaEAssi) {
  EXPECT_EQ(Modello().ByteConfig[2], 10);
  EXPECT_EQ(Modello().ByteConfig[3], 17);
  EXPECT_EQ(mappa.UndoDisponibile, 1);
  EXPECT_EQ(pagina->TipoMat, 1);
  EXPECT_EQ(pagina->ModoSelezione(), 8);
  // Grid (a, b) is map column a - 1, row b - 1.
  EXPECT_EQ(Cella(1, 1), "100");
  EXPECT_EQ(Cella(23, 24), std::to_string(100 + 22 + 23));
  EXPECT_EQ(Cella(5, 2), std::to_string(100 + 4 + 1));
  EXPECT_EQ(Cella(0, 24), "736");   // 115 x 64 / 10
  EXPECT_EQ(Cella(3, 0), "1,5");    // 12 x 0.128 = 1.536
  EXPECT_EQ(Cella(0, 0), "");
  EXPECT_TRUE(ControlliAbilitati());
  // Grid row 0 holds axis values and is expected in the palette's button colour, read at run time,
  // so the check holds under any style.
  EXPECT_EQ(pagina->GrdInj->item(0, 3)->background().color(),
            QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(pagina->GrdInj->item(2, 3)->background().color(), QColor(Qt::white));
}

// The cases pair the two limits of a byte with an ordinary value. At a limit the text and the
// memory part ways: a step up from 255 shows "256" but stores 255, and a step down from 0 shows
// "-1" but stores 0.
TEST_F(Matrice, PassiSullaSelezioneScrivonoLaMappaEPostano11) {
  struct Caso {
    bool su;
    uint8_t cella;
    const char* griglia;
    uint8_t scritta;
  } casi[] = {{true, 255, "256", 255}, {false, 0, "-1", 0}, {true, 128, "129", 129}, {false, 128, "127", 127}};
  for (const Caso& c : casi) {
    Memorie().MappaGas[2][3] = c.cella;  // grid (3, 4)
    Memorie().MappaGas[3][4] = c.cella;  // grid (4, 5)
    pagina->CaricaMatriceInGriglia(1);
    // Copied after the two cells are set and before the click, because the undo copy must equal
    // the map as it stood just before the step.
    const MatriceMappa prima = Memorie().MappaGas;
    // The anchor is the lower right corner, so the page has to order the corners itself to cover
    // rows 3 to 4 and columns 4 to 5.
    pagina->ImpostaSelezione(4, 5, 3, 4);  // bottom-right to top-left
    PulsanteGsk* premuto = c.su ? pagina->CmdUp : pagina->CmdDw;
    premuto->Clicca();
    EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_MAPPA);
    EXPECT_EQ(Cella(3, 4), c.griglia);
    EXPECT_EQ(Cella(4, 5), c.griglia);
    EXPECT_EQ(Memorie().MappaGas[2][3], c.scritta);
    EXPECT_EQ(Memorie().MappaGas[3][4], c.scritta);
    EXPECT_EQ(Memorie().MappaGas[2][5], prima[2][5]);  // outside the rectangle
    EXPECT_EQ(Memorie().MappaGasUndo, prima);
    EXPECT_FALSE(pagina->CmdUp->isEnabled());
    EXPECT_FALSE(pagina->CmdUndo->isEnabled());
    EXPECT_FALSE(pagina->GrdInj->isEnabled());
    // The pressed button keeps Tag "1" for as long as the write is waiting; after Servito it is
    // back to "0".
    EXPECT_EQ(premuto->Tag(), "1");
    Servito();
    EXPECT_TRUE(ControlliAbilitati());
    EXPECT_EQ(premuto->Tag(), "0");
    EXPECT_EQ(Cella(3, 4), std::to_string(c.scritta));
  }
}

// The slot holds another command than the map's, which shows that any step, undo or dialog waits
// for the slot, whoever filled it.
TEST_F(Matrice, UnComandoInAttesaRifiutaPassiUndoEDialogo) {
  bool chiesto = false;
  pagina->ChiediValore = [&](const SoglieValore&) {
    chiesto = true;
    return RisultatoValore{OPERAZIONE_ASSOLUTA, 5};
  };
  Comandi().SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  const MatriceMappa prima = Memorie().MappaGas;
  pagina->ImpostaSelezione(2, 2, 2, 2);
  pagina->CmdUp->Clicca();
  pagina->CmdDw->Clicca();
  pagina->CmdUndo->Clicca();
  Tasto(Qt::Key_Return);
  pagina->CmdChgAxis->Clicca();  // the axis editor is not opened either (it would block)
  EXPECT_FALSE(chiesto);
  EXPECT_EQ(Memorie().MappaGas, prima);
  EXPECT_EQ(Cella(2, 2), std::to_string(prima[1][1]));
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_BLOCCO3);
  // The controls are still enabled here, so the refusals above come from the occupied slot and not
  // from disabled buttons.
  EXPECT_TRUE(ControlliAbilitati());
}

TEST_F(Matrice, DialogoDelValoreConLeSueSoglie) {
  SoglieValore viste;
  // The callback captures this by reference, so assigning a new value later changes the answer to
  // the next dialog.
  RisultatoValore risposta{OPERAZIONE_LINEARE, 2.5f};
  pagina->ChiediValore = [&](const SoglieValore& s) {
    viste = s;
    return risposta;
  };
  Memorie().MappaGas[0][0] = 128;
  pagina->CaricaMatriceInGriglia(1);
  pagina->ImpostaSelezione(1, 1, 1, 1);
  Tasto(Qt::Key_Return);
  EXPECT_EQ(viste.MaxAdd, 100);
  EXPECT_EQ(viste.MinAdd, -100);
  EXPECT_EQ(viste.MaxPerc, 50);
  EXPECT_EQ(viste.MinPerc, -50);
  EXPECT_EQ(viste.MaxAbs, 254);
  EXPECT_EQ(viste.MinAbs, 0);
  EXPECT_EQ(Cella(1, 1), "130,5");
  // The grid keeps the fraction, 128 + 2.5 = 130.5, while the byte is rounded half to even and
  // becomes 130.
  EXPECT_EQ(Memorie().MappaGas[0][0], 130);
  EXPECT_EQ(Memorie().MappaGasUndo[0][0], 128);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_MAPPA);
  EXPECT_TRUE(beep.empty());
  Servito();

  // Cancelled: a beep, nothing changed but the undo copy, which equals the map.
  risposta = RisultatoValore{};
  // The first dialog was opened with Key_Return; this one uses Key_Enter, so both keys are
  // covered.
  Tasto(Qt::Key_Enter);
  EXPECT_EQ(beep, (std::vector<std::pair<int, int>>{{600, 100}}));
  EXPECT_EQ(Memorie().MappaGas[0][0], 130);
  EXPECT_EQ(Memorie().MappaGasUndo, Memorie().MappaGas);
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
}

TEST_F(Matrice, CopiaEIncollaDagliAppunti) {
  pagina->ImpostaSelezione(1, 1, 2, 2);
  Tasto(Qt::Key_C, Qt::ControlModifier);
  // The copy adds the axis values around the selected cells: an empty corner, then 0 and 5 x 64 /
  // 10 = 32; each following row starts with its own value, 6 x 0.128 = 0.768 giving "0,8". Rows
  // are parted by CR LF and the text ends with a tab.
  EXPECT_EQ(appunti, "\t0\t32\r\n0\t100\t101\r\n0,8\t101\t102\t");
  appunti.clear();
  Tasto(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);  // not exactly Ctrl
  EXPECT_EQ(appunti, "");

  appunti = "300\t-5\r\nx\t7,5";
  // Only the top left cell is selected; the pasted 2 x 2 block spreads from it to grid (23, 24).
  pagina->ImpostaSelezione(22, 23, 22, 23);
  Tasto(Qt::Key_V, Qt::ControlModifier);
  // Pasted numbers are held within a byte: 300 becomes 255 and -5 becomes 0.
  EXPECT_EQ(Memorie().MappaGas[21][22], 255);
  EXPECT_EQ(Memorie().MappaGas[21][23], 0);
  EXPECT_EQ(Memorie().MappaGas[22][22], 100 + 22 + 22);  // "x" passed over
  EXPECT_EQ(Memorie().MappaGas[22][23], 8);              // 7.5 -> 8
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_MAPPA);
}

TEST_F(Matrice, UndoScambiaMappaEByteConfigEUnSecondoLoRifa) {
  Modello().ByteConfig = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  Memorie().ByteConfigUndo = Modello().ByteConfig;
  pagina->ImpostaSelezione(1, 1, 1, 1);
  pagina->CmdUp->Clicca();
  Servito();
  const MatriceMappa modificata = Memorie().MappaGas;
  // Set after the edit, because the edit takes its own copy of the configuration and would
  // overwrite it. With byte 0 at 1 on one side and 90 on the other the exchange becomes visible:
  // 90 and 1 after the first undo, 1 and 90 after the second.
  Memorie().ByteConfigUndo[0] = 90;
  pagina->CmdUndo->Clicca();
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_MAPPA);
  EXPECT_EQ(Memorie().MappaGas[0][0], 100);
  EXPECT_EQ(Cella(1, 1), "100");
  EXPECT_EQ(Modello().ByteConfig[0], 90);
  EXPECT_EQ(Memorie().ByteConfigUndo[0], 1);
  EXPECT_EQ(pagina->CmdUndo->Tag(), "1");
  Servito();
  EXPECT_EQ(pagina->CmdUndo->Tag(), "0");
  pagina->CmdUndo->Clicca();
  EXPECT_EQ(Memorie().MappaGas, modificata);
  EXPECT_EQ(Modello().ByteConfig[0], 1);
}

// The configuration is the same on both sides of the exchange here, so no number of undos may
// alter it; only the map cell alternates.
TEST_F(Matrice, IlPrimoUndoNonAzzeraIByteDiConfigurazione) {
  // The ECU's configuration arrives after the page was loaded and opened.
  Modello().ByteConfig = {90, 31, 10, 17, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
  pagina->PreparaPagina();  // the installer opens the editor
  const ByteConfigurazione letta = Modello().ByteConfig;
  // An undo before any edit has nothing to undo: nothing exchanged, nothing posted.
  pagina->CmdUndo->Clicca();
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  EXPECT_EQ(Modello().ByteConfig, letta);
  EXPECT_TRUE(ControlliAbilitati());
  // Edit, undo, redo, undo: bytes 0..3 always what the ECU sent.
  pagina->ImpostaSelezione(1, 1, 1, 1);
  pagina->CmdUp->Clicca();
  EXPECT_EQ(Memorie().ByteConfigUndo, letta);  // taken with the map's copy
  Servito();
  // The cell starts at 101 after the step: pass 0 brings back 100, pass 1 returns to 101 and pass
  // 2 gives 100 again.
  for (int i = 0; i < 3; ++i) {
    pagina->CmdUndo->Clicca();
    EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_MAPPA);
    EXPECT_EQ(Modello().ByteConfig, letta) << i;
    EXPECT_EQ(Memorie().MappaGas[0][0], i % 2 == 0 ? 100 : 101) << i;
    Servito();
  }
}

TEST_F(Matrice, PassaggioAllaRettaPrepara51) {
  for (int c = 0; c < COLONNE_MAPPA; ++c)
    for (int r = 0; r < RIGHE_MAPPA; ++r) Memorie().MappaGas[c][r] = static_cast<uint8_t>(120 + c);
  Modello().ByteConfig[15] = 0x01;
  // The list starts with two entries, one of them for the same element with value 900. The switch
  // must replace the whole list with a single zero, not add to it.
  Comandi().ListaScritturaBlocco15 = {RecScrittura{900, ElementiBlocchi::Servizio::OFFSET_RETTA, 0},
                                      RecScrittura{1, 2, 3}};
  // The two callbacks add 1 and 10, so a missing one shows as 10 or 1 instead of 11.
  int passi = 0;
  pagina->RettaDisponiDefault = [&] { passi += 1; };
  pagina->RettaDaTabella = [&] { passi += 10; };
  pagina->CmdSwictMap->Clicca();
  EXPECT_EQ(passi, 11);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_RETTA_CARBURAZIONE);
  // Bit 0x04 is added to the byte as read, 0x01 giving 0x05. The change goes into the copy to be
  // sent, and ByteConfig keeps its value.
  EXPECT_EQ(Modello().ByteConfigModificati[15], 0x05);
  EXPECT_EQ(Modello().ByteConfig[15], 0x01);
  EXPECT_EQ(Comandi().ListaScritturaBlocco15,
            (ListaScrittura{RecScrittura{0, ElementiBlocchi::Servizio::OFFSET_RETTA, 0}}));
  // The table follows the map's factor per breakpoint (column c at step 6c).
  EXPECT_EQ(Memorie().TabellaRetta[0], 120);
  EXPECT_EQ(Memorie().TabellaRetta[6], 121);
  // Entry 13 lies between the breakpoints 12 and 18 and takes 120 + 2 = 122, the value of the
  // column before it, with no blending towards 123.
  EXPECT_EQ(Memorie().TabellaRetta[13], 122);
}

TEST_F(Matrice, CasellaPiccolaMappaSegueLEcuEPostaLaScelta) {
  Modello().ByteConfig[15] = 0x08;
  pagina->AggiornaRealTime();
  EXPECT_TRUE(pagina->ChkSIM->Value());
  // Following the ECU's bit 0x08 must not count as a click, or each refresh could post a command.
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  Modello().ByteConfig[15] = 0x00;
  pagina->AggiornaRealTime();
  EXPECT_FALSE(pagina->ChkSIM->Value());

  // The user's click waits for a free slot, then posts 58 once.
  Modello().ByteConfig = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80};
  pagina->ChkSIM->Clicca();
  // Tag "1" marks the click as not yet sent; it survives refreshes with an occupied slot and falls
  // back to "0" once the command is posted.
  EXPECT_EQ(pagina->ChkSIM->Tag(), "1");
  Comandi().SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  pagina->AggiornaRealTime();
  EXPECT_EQ(pagina->ChkSIM->Tag(), "1");
  Comandi().SlotComandoPendente = 0;
  pagina->AggiornaRealTime();
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_AGGIORNA_CURSORI_MAPPA);
  // The small-map bit joins the bits already set, 0x80 with 0x08 giving 0x88, and the other bytes
  // are carried over, as byte 0 shows.
  EXPECT_EQ(Modello().ByteConfigModificati[15], 0x88);
  EXPECT_EQ(Modello().ByteConfigModificati[0], 7);
  EXPECT_EQ(pagina->ChkSIM->Tag(), "0");
}

TEST_F(Matrice, CursoreVivoNonToccaLaSelezione) {
  EXPECT_FALSE(pagina->HaCursore(1, 1));
  B(BLOCCO_TEMPO_REALE, 51, 30);
  B(BLOCCO_TEMPO_REALE, 50, 30);
  pagina->ImpostaSelezione(4, 4, 6, 8);
  pagina->AggiornaRealTime();
  // Both values of 30 lie beyond the map, so the cursor stops at its last cell. Within the map
  // each value gains one for the axis line: 5 and 0 below give grid (6, 1).
  EXPECT_TRUE(pagina->HaCursore(23, 24));
  const LogicaMatrice::SelezioneCelle s = pagina->Selezione();
  EXPECT_EQ(s.Riga, 4);
  EXPECT_EQ(s.Colonna, 4);
  EXPECT_EQ(s.RigaSel, 6);
  EXPECT_EQ(s.ColonnaSel, 8);
  B(BLOCCO_TEMPO_REALE, 51, 5);
  B(BLOCCO_TEMPO_REALE, 50, 0);
  pagina->AggiornaRealTime();
  // Moving the cursor must also clear the mark on the cell it leaves.
  EXPECT_FALSE(pagina->HaCursore(23, 24));
  EXPECT_TRUE(pagina->HaCursore(6, 1));
  // The map resolution follows block 3 on every refresh.
  EXPECT_TRUE(banco->c->ServiziModulo.RisoluzioneMappa == 64 || banco->c->ServiziModulo.RisoluzioneMappa == 128);
}

// The bar compares two running averages of the same time, so each state is held for 60 refreshes
// to let its average settle before the height is checked.
TEST_F(Matrice, BarraDiCorrezione) {
  B(BLOCCO_TEMPO_REALE, 37, 0);
  pagina->AggiornaRealTime();
  EXPECT_EQ(pagina->GeometriaShpCorr().Height, 0);
  EXPECT_EQ(pagina->GeometriaShpCorr().Top, pagina->LineaZero());

  B(BLOCCO_TEMPO_REALE, 37, 1);
  B(BLOCCO_STATO, 1, 0);
  B(BLOCCO_TEMPO_REALE, 7, 0);
  B(BLOCCO_TEMPO_REALE, 15, 1000);
  for (int i = 0; i < 60; ++i) pagina->AggiornaRealTime();  // the average without gas settles at 1000
  // With this element at 3 the new times feed the average with gas, and the one without gas stays
  // near 1000.
  B(BLOCCO_STATO, 1, 3);
  B(BLOCCO_TEMPO_REALE, 15, 1100);
  for (int i = 0; i < 60; ++i) pagina->AggiornaRealTime();
  // The averages settle a step or two below the times (halves to even).
  const int32_t senza = pagina->Barra().MediaTempoSenzaGas, con = pagina->Barra().MediaTempoConGas;
  EXPECT_NEAR(senza, 1000, 2);
  EXPECT_NEAR(con, 1100, 2);
  // The deviation is counted in 128ths: 100 / 1000 x 128 = 12.8, rounded to 13.
  const int32_t d = Numeri::InteroPari32(static_cast<double>(con - senza) / senza * 128);
  EXPECT_EQ(d, 13);
  const LogicaMatrice::GeometriaBarra g = pagina->GeometriaShpCorr();
  // A positive deviation keeps the top on the zero line and grows downwards.
  EXPECT_EQ(g.Top, pagina->LineaZero());
  EXPECT_EQ(g.Height, Numeri::InteroPari32(pagina->AltezzaPctCorr() / 40.0 * d));
  EXPECT_GT(g.Height, 0);
  // The widget stands on whole pixels, so its size read back in twips may differ a little from the
  // computed one.
  EXPECT_NEAR(Twips::GeometriaTwips(*pagina->ShpCorr).height(), g.Height, 15);
}

TEST_F(Matrice, EscDallaGrigliaChiedeIlMenuEdIlTastoTabelleLeCompensazioni) {
  std::vector<int32_t> richieste;
  QObject::connect(pagina, &FormPagina::SelezioneSchedaRichiesta, [&](int32_t id) { richieste.push_back(id); });
  Tasto(Qt::Key_Escape);
  EXPECT_EQ(richieste, std::vector<int32_t>{SCHEDA_MENU});

  // The starting -1 differs from both expected values, so a callback that was not called cannot
  // pass.
  int32_t visualizza = -1, parito = -1;
  pagina->ImpostaCompensa = [&](int32_t v, int32_t p) {
    visualizza = v;
    parito = p;
  };
  banco->c->Pagine.SchedaCorrente = SCHEDA_MATRICE;
  pagina->CmdTableComp->Clicca();
  EXPECT_EQ(visualizza, 0);
  // The callback must receive the page that was current at the click, so it has to be told before
  // SchedaCorrente changes to the compensations.
  EXPECT_EQ(parito, SCHEDA_MATRICE);
  EXPECT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_COMPENSAZIONI);
}

TEST_F(Matrice, DidascalieDalDizionario) {
  EXPECT_EQ(pagina->CmdChgAxis->ToolTipText(), "Modifica assi della mappa");
  EXPECT_EQ(pagina->CmdSwictMap->ToolTipText(), "Passa alla correzione a retta");
  // The tooltip is a string of single bytes, with the accented a as 0xE0, while the message text
  // below comes from Qt as UTF-8.
  EXPECT_EQ(pagina->Chk64->ToolTipText(), "Passo di mezza unit\xe0 (-/+ 0,5)");
  EXPECT_EQ(pagina->ChkSIM->ToolTipText(), "Mappa ridotta (piccola)");
  EXPECT_EQ(pagina->TxtMsgMappa->toPlainText().toStdString(), "Mappa non editabile!");
  ASSERT_TRUE(banco->c->Lingue.Dizionario.IdLingua(1));
  pagina->CaricaLingua();
  EXPECT_EQ(pagina->CmdChgAxis->ToolTipText(), "Change the map axes");
  EXPECT_EQ(pagina->ChkSIM->ToolTipText(), "Small (reduced) map");
  EXPECT_EQ(pagina->TxtMsgMappa->toPlainText().toStdString(), "Map not editable!");
}

TEST_F(Matrice, RidimensionamentoEFotografia) {
  struct Caso {
    int larghezza, colonna, font;
  } casi[] = {{FrmMatrix::LEFT_GRIGLIA + 30 + 9360, 360, 8}, {FrmMatrix::LEFT_GRIGLIA + 30 + 14635, 571, 14}};
  // Over grid columns 0 to 24, 25 x 360 = 9000 and 25 x 571 = 14275, so both cases leave 360 twips
  // of the width beside the columns.
  for (const Caso& c : casi) {
    pagina->resize(Twips::InPixel(c.larghezza), Twips::InPixel(8000));
    QApplication::processEvents();
    EXPECT_EQ(pagina->LarghezzaColonnaGriglia(), c.colonna) << c.larghezza;
    EXPECT_EQ(pagina->FontGrigliaAttuale(), c.font);
    EXPECT_EQ(pagina->GrdInj->font().pointSize(), c.font);
  }
  // The bar's frame runs from below the last button of the column (-/+ 0,5) to the
  // unit label, so no button hides its scale texts.
  const QRect pct = Twips::GeometriaTwips(*pagina->PctCorr);
  const QRect ultimo = Twips::GeometriaTwips(*pagina->Chk64);
  EXPECT_NEAR(pct.top(), ultimo.bottom() + 75, 30);
  EXPECT_TRUE(pagina->LblCorr[0]->isHidden());
  EXPECT_FALSE(pagina->LblCorr[2]->isHidden());
  EXPECT_EQ(pagina->LblCorr[3]->text().toStdString(), "+10");

  pagina->resize(Twips::InPixel(15000), Twips::InPixel(8000));
  // The live cursor goes to grid (9, 11), away from the selection set below, so the picture shows
  // both.
  B(BLOCCO_TEMPO_REALE, 51, 8);
  B(BLOCCO_TEMPO_REALE, 50, 10);
  pagina->AggiornaRealTime();
  pagina->ImpostaSelezione(3, 3, 6, 9);
  QApplication::processEvents();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/pages_map");
  QDir().mkpath(cartella);
  // The picture is not compared with a reference; the check fails only if it cannot be saved,
  // which is why the folder is created first.
  EXPECT_TRUE(pagina->grab().save(cartella + "/FrmMatrix.png"));
}

}  // namespace
