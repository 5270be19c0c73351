// The small carburation map page over the main window's test bench: the grid from
// the map, the gain and easy buttons (map rebuilt, code posted, guards), undo, the
// switches, the clipboard paste, the line switch and the map reset. A picture of the
// page lands in <build>/test-output/main_pages_map/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <memory>

#include "common/ElementiBlocchi/Servizio.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/map/LogicaRetta.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

// Drives the page through its buttons, key handler and refresh calls, then checks the map in ECU
// memory, the text on the grid and the command left in the session. The bench owns the window, the
// ECU memory and the recorded message boxes; the page works on that memory and on the fixture's
// map model. A posted command stays in SlotComandoPendente because the tests run no link, so they
// set the slot back to 0 themselves to play the part of a finished write. Where a question box is
// expected, its answer is given with Rispondi before the click.
class Carburazione : public ::testing::Test {
 protected:
  void SetUp() override {
    // The separator is global state, so it is set here rather than inherited from whichever test
    // ran before.
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    BancoFinestra::Opzioni o;
    o.ConForme = false;
    banco = std::make_unique<BancoFinestra>(o);
    // The map is filled before the page loads it, since the load also takes the undo copy. The
    // largest value is 100 + 44 + 46 = 190, which leaves room in a byte for the steps the tests
    // add.
    for (int t = 0; t < COLONNE_MAPPA; ++t)
      for (int r = 0; r < RIGHE_MAPPA; ++r) M()[t][r] = static_cast<uint8_t>(100 + 2 * t + 2 * r);
    pagina = std::make_unique<FRM_GSKCarburazione>(*banco->finestra, banco->finestra->AreaClient());
    pagina->ImpostaModelloMappa(mappa);
    pagina->CambiaTipoGriglia(SCHEDA_CARBURAZIONE);
    // Boxes recorded while the page was being built are dropped, so a test can count its own from
    // zero.
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    // The page goes before the bench: it sits inside the bench's window, and a parent widget
    // destroyed first would delete it while the unique_ptr still points to it.
    pagina.reset();
    banco.reset();
  }
  MatriceMappa& M() { return banco->c->Memorie.MappaGas; }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  // Takes grid coordinates, headings included: row and column 0 are headings, 1 to 12 are data.
  // Outside 0 to 12 item() returns null and the call would crash.
  std::string Cella(int r, int k) { return TestoQt::AByte(pagina->GrdSmall->item(r, k)->text()); }

  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<FRM_GSKCarburazione> pagina;
  // The page changes this very object, as the line tests show through mappa.Retta. It is declared
  // last and so would be destroyed first, which is one more reason for TearDown to reset the page
  // explicitly.
  ModelloMappaGas mappa;
};

// Grid row r shows first map index 2 * (r - 1) and column k shows second index 2 * (k - 1). Cell
// (12, 12) is therefore M()[22][22], 188.
TEST_F(Carburazione, GridShowsEveryOtherBreakpoint) {
  EXPECT_EQ(Cella(1, 1), "100");
  EXPECT_EQ(Cella(3, 2), std::to_string(100 + 2 * 4 + 2 * 2));  // t 4, r 2
  EXPECT_EQ(Cella(12, 12), std::to_string(100 + 44 + 44));
  EXPECT_EQ(TestoQt::AByte(pagina->txtValEasy->text()), "100");
  EXPECT_EQ(banco->c->Memorie.MappaGasUndo, M());  // the undo copy taken at load
}

// Checks how the typed gain becomes a step: 25 is held to 10 on the plain button, 0 stays 0, and
// -2 becomes 1 on the easy button. The plain buttons change the selection, the easy ones the whole
// grid.
TEST_F(Carburazione, GainButtonsRebuildTheMapAndPost) {
  struct Caso {
    std::string gain;
    bool piu, facile;
    int passo;
  };
  for (const Caso& c : {Caso{"3", true, false, 3}, Caso{"25", false, false, -10}, Caso{"0", true, false, 0},
                        Caso{"2", true, true, 2}, Caso{"-2", false, true, -1}}) {
    // gtest makes one fixture object for the whole test, so the loop rebuilds it by hand. The
    // final automatic TearDown then finds the last case's objects.
    TearDown();  // a fresh bench and page for each case
    SetUp();
    const MatriceMappa prima = M();
    // The corners are given in reverse, bottom right first; cell (2, 2), which is M()[2][2], must
    // still be part of the selection.
    pagina->Seleziona({2, 2, 1, 1});
    pagina->txtGain->setText(QString::fromStdString(c.gain));
    (c.facile ? (c.piu ? pagina->CmdUpEasy : pagina->CmdDwEasy) : (c.piu ? pagina->CmdUp : pagina->CmdDw))
        ->Click();
    // The command is posted for a step of 0 as well, although no grid point changes.
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_MAPPA) << c.gain;
    EXPECT_EQ(banco->c->Memorie.MappaGasUndo, prima);
    EXPECT_FALSE(pagina->CmdUp->isEnabled());
    EXPECT_FALSE(pagina->GrdSmall->isEnabled());
    // The mark goes on the plain button of the same direction even when the easy one was clicked.
    EXPECT_EQ((c.piu ? pagina->CmdUp : pagina->CmdDw)->Tag(), "1");
    // The edited grid point and, for the easy buttons, the far corner.
    EXPECT_EQ(M()[2][2], prima[2][2] + c.passo) << c.gain;
    EXPECT_EQ(M()[22][22], prima[22][22] + (c.facile ? c.passo : 0)) << c.gain;
    // Index 23 has no grid cell of its own. It starts at 190 against 188 at index 22, so equality
    // shows that the rebuild copied the last grid value outwards.
    EXPECT_EQ(M()[22][23], M()[22][22]);
    pagina->AbilitaTasti();
    EXPECT_TRUE(pagina->CmdUp->isEnabled());
    EXPECT_EQ((c.piu ? pagina->CmdUp : pagina->CmdDw)->Tag(), "0");
  }
}

// Two separate refusals: a command already in the slot, which must survive untouched, and the
// suspension hook answering true with the slot free. Neither may open a box.
TEST_F(Carburazione, GuardsRefuseSilently) {
  const MatriceMappa prima = M();
  K().SlotComandoPendente = CP_SCRIVI_CONFIG_MAPPA;
  pagina->CmdUp->Click();
  pagina->CmdUndo->Click();
  pagina->CmdSwitch2Retta->Click();
  EXPECT_EQ(M(), prima);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_CONFIG_MAPPA);
  K().SlotComandoPendente = 0;
  pagina->VerificaSospensioneAdattivita = [] { return true; };
  pagina->CmdDw->Click();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
}

// Undo swaps the map with its undo copy instead of just restoring it, so a second undo brings the
// edit back. Each swap posts a map write, hence the slot cleared in between.
TEST_F(Carburazione, UndoExchangesAndRefillsTheGrid) {
  pagina->Seleziona({1, 1, 1, 1});
  pagina->CmdUp->Click();
  const MatriceMappa modificata = M();
  // The edit left its own write in the slot, and undo is refused while a command is pending.
  K().SlotComandoPendente = 0;
  pagina->CmdUndo->Click();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_MAPPA);
  EXPECT_EQ(Cella(1, 1), "100");
  K().SlotComandoPendente = 0;
  pagina->CmdUndo->Click();
  EXPECT_EQ(M(), modificata);
}

// A click on the box only sets a mark; the next refresh that finds the slot free turns the mark
// into a configuration write.
TEST_F(Carburazione, SmoothingSwitchFollowsAndWritesByte15) {
  banco->c->Modello.ByteConfig[15] = 0x08;
  pagina->AggiornaCursMappaSmall();
  EXPECT_FALSE(pagina->ChkSpiana->isChecked());
  pagina->ChkSpiana->click();  // the user checks it
  EXPECT_EQ(pagina->TagChkSpiana, "1");
  K().SlotComandoPendente = CP_SCRIVI_MAPPA;
  pagina->AggiornaCursMappaSmall();  // busy: the mark stays
  EXPECT_EQ(pagina->TagChkSpiana, "1");
  K().SlotComandoPendente = 0;
  pagina->AggiornaCursMappaSmall();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_CONFIG_MAPPA);
  // Only bit 0 is added: 0x08 becomes 0x09, so the other switches kept in this byte are preserved.
  EXPECT_EQ(banco->c->Modello.ByteConfigModificati[15], 0x09);
  EXPECT_EQ(pagina->TagChkSpiana, "0");
  // Set from the ECU: the box follows without taking it for an edit.
  banco->c->Modello.ByteConfig[15] = 0x08;
  pagina->AggiornaCursMappaSmall();
  EXPECT_FALSE(pagina->ChkSpiana->isChecked());
  EXPECT_EQ(pagina->TagChkSpiana, "0");
}

// Each pasted line fills a grid row and each tab moves one column. Numbers outside a byte are held
// to its limits: -5 gives 0 and 300 gives 255.
TEST_F(Carburazione, PasteFromTheCurrentCell) {
  pagina->GrdSmall->setCurrentCell(1, 1);
  QApplication::clipboard()->setText(QStringLiteral("130\t140\r\n150\r\nx\t-5\t300"));
  pagina->GrdSmall_KeyUp(86, Qt::ControlModifier);
  EXPECT_EQ(M()[0][0], 130);
  EXPECT_EQ(M()[0][2], 140);
  EXPECT_EQ(M()[2][0], 150);
  EXPECT_EQ(M()[4][2], 0);
  EXPECT_EQ(M()[4][4], 255);
  // Index 1 lies between two grid points and is interpolated again after the paste: halfway
  // between 130 and 140.
  EXPECT_EQ(M()[0][1], 135);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_MAPPA);
}

// The copied text includes headings, yet pasting it back on the page must write the value alone,
// at the selected cell.
TEST_F(Carburazione, ACopiedCellPastedOnAnotherChangesThatGridCellOnly) {
  pagina->Seleziona({2, 3, 2, 3});
  pagina->GrdSmall_KeyUp(67, Qt::ControlModifier);
  const std::string copiato = TestoQt::AByte(QApplication::clipboard()->text());
  EXPECT_EQ(copiato.substr(0, 1), "\t");  // with its headings, for other programs
  const std::string valore = Cella(2, 3);
  // A row-by-row snapshot of the 13 x 13 grid, headings included, so cell (r, k) is found at 13 *
  // r + k.
  std::vector<std::string> prima;
  for (int r = 0; r < 13; ++r)
    for (int k = 0; k < 13; ++k) prima.push_back(Cella(r, k));
  pagina->Seleziona({6, 8, 6, 8});
  pagina->GrdSmall_KeyUp(86, Qt::ControlModifier);
  for (int r = 0; r < 13; ++r)
    for (int k = 0; k < 13; ++k)
      EXPECT_EQ(Cella(r, k), r == 6 && k == 8 ? valore : prima[static_cast<size_t>(13 * r + k)]) << r << "," << k;
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_MAPPA);
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());

  // A block that does not fit from the selected cell: nothing changes, a box says why.
  K().SlotComandoPendente = 0;
  const MatriceMappa mappaPrima = M();
  // From the last cell a block two columns wide would need column 13, which does not exist.
  pagina->Seleziona({12, 12, 12, 12});
  QApplication::clipboard()->setText(QStringLiteral("1\t2"));
  pagina->GrdSmall_KeyUp(86, Qt::ControlModifier);
  EXPECT_EQ(M(), mappaPrima);
  EXPECT_EQ(Cella(12, 12), prima[13 * 12 + 12]);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find("(righe: 1, colonne: 2)"), std::string::npos);
}

// The switch to the line is tried first in the refused state, then with a yes. The reset then
// looks for the map file that belongs to the line default.
TEST_F(Carburazione, SwitchToLineAndMapReset) {
  // Refused with a message while block 1 element 37 bit 0 is set.
  if (banco->c->Modello.ImpostaValore(1, 37, 1)) {
    pagina->CmdSwitch2Retta_Click();
    EXPECT_EQ(banco->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(K().SlotComandoPendente, 0);
    banco->c->Modello.ImpostaValore(1, 37, 0);
  }
  banco->messaggi.Svuota();
  banco->c->Modello.ByteConfig[15] = 0x08;
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->CmdSwitch2Retta_Click();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_RETTA_CARBURAZIONE);
  // The line is chosen with bit 2: 0x08 becomes 0x0C, and the bit already set stays.
  EXPECT_EQ(banco->c->Modello.ByteConfigModificati[15], 0x0C);
  ASSERT_EQ(K().ListaScritturaBlocco15.size(), 1u);
  EXPECT_EQ(K().ListaScritturaBlocco15[0], (RecScrittura{0, ElementiBlocchi::Servizio::OFFSET_RETTA, 0}));

  K().SlotComandoPendente = 0;
  CartellaTemporanea cartella;
  const std::string mappaFile = cartella.Percorso() + "/06 LPG-MAPPA.xbm";
  // The file has to exist, because the reset posts nothing when the file it settles on is missing.
  // Its content is not read here.
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(mappaFile, "x"));
  // The default in use is the line file; the reset must swap "-RETTA" for "-MAPPA" in its name and
  // load that one.
  pagina->FileConfigurazioneDefault = [&] { return cartella.Percorso() + "/06 LPG-RETTA.xbm"; };
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  pagina->CmdResetMap->Click();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->CmdResetMap->Click();
  EXPECT_EQ(K().SlotComandoPendente, CP_CARICA_CALIBRAZIONE);
  EXPECT_EQ(K().FileDaCaricare, mappaFile);
}

// The expected line is worked out on copies with the same library steps, then compared with what
// the click leaves in the model and in memory.
TEST_F(Carburazione, SwitchToLineTakesTheLineFromTheMapOnScreen) {
  // A map with one factor per injection-time column, and a line record left over
  // from before (the full editor's steps would replace it; the small page skipped them).
  MemorieEcu& m = banco->c->Memorie;
  for (int t = 0; t < COLONNE_MAPPA; ++t) {
    m.AsseTempoInj[t] = static_cast<uint8_t>(t * 7);
    for (int r = 0; r < RIGHE_MAPPA; ++r) M()[t][r] = static_cast<uint8_t>(110 + t);
  }
  mappa.Retta.PosizioniPivot = {0, 10, 20, 30, 40, 50, 60, 70, 80, 0};
  // Leftover values unlike the map's factors, 110 to 132, so a line that was not recalculated
  // cannot pass for the right one.
  mappa.Retta.ValoriPivot.fill(200);
  mappa.Retta.AlfaRetta = 90;
  // What the full editor's steps give from the same map.
  ParametriRetta attesa;
  attesa.OffsetRetta = mappa.Retta.OffsetRetta;
  // A copy, so that working out the expected result leaves the table in memory for the click to
  // update.
  TabellaCorrezioni tabella = m.TabellaRetta;
  ListaScrittura lista;
  LogicaRetta::DisponiMatriceModDefault(attesa);
  // The order matters: the table is first filled from the default line, then corrected from the
  // map, and only then are the points read back from it.
  ModRetta::CalcolaTabellaDaRetta(tabella, attesa, lista);
  ModRetta::CalcolaRettaDaMappa(m.AsseTempoInj, M(), tabella);
  LogicaRetta::CalcolaPuntiDaTabellaCorrezioni(tabella, attesa, banco->c->Modello);
  LogicaRetta::ControllaScavalcamentoPunti(attesa);

  int passi = 0;
  pagina->RettaDisponiDefault = [&] {
    // The hooks add 1 and 10, so a total of 11 stands for one call of each.
    passi += 1;
    LogicaRetta::DisponiMatriceModDefault(mappa.Retta);
  };
  pagina->RettaDaTabella = [&] {
    passi += 10;
    LogicaRetta::CalcolaPuntiDaTabellaCorrezioni(m.TabellaRetta, mappa.Retta, banco->c->Modello);
    LogicaRetta::ControllaScavalcamentoPunti(mappa.Retta);
  };
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->CmdSwitch2Retta_Click();
  EXPECT_EQ(passi, 11);  // the line editor's steps, in the full editor's order
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_RETTA_CARBURAZIONE);
  EXPECT_EQ(mappa.Retta.PosizioniPivot, attesa.PosizioniPivot);
  EXPECT_EQ(mappa.Retta.ValoriPivot, attesa.ValoriPivot);
  EXPECT_EQ(mappa.Retta.AlfaRetta, attesa.AlfaRetta);
  EXPECT_EQ(m.TabellaRetta, tabella);

  // Without the line editor the model part of its steps runs alone: the same line.
  K().SlotComandoPendente = 0;
  // The line is spoiled again; otherwise the result of the first click would satisfy the
  // comparison below.
  mappa.Retta.PosizioniPivot = {0, 10, 20, 30, 40, 50, 60, 70, 80, 0};
  mappa.Retta.ValoriPivot.fill(200);
  pagina->RettaDisponiDefault = nullptr;
  pagina->RettaDaTabella = nullptr;
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->CmdSwitch2Retta_Click();
  EXPECT_EQ(mappa.Retta.PosizioniPivot, attesa.PosizioniPivot);
  EXPECT_EQ(mappa.Retta.ValoriPivot, attesa.ValoriPivot);
}

TEST_F(Carburazione, TheOutOfWindowWarningBeepsAt800HzFor40Ms) {
  std::vector<std::pair<int, int>> beep;
  // The hook takes the place of the sound and records frequency and duration.
  pagina->Beep = [&](int f, int d) { beep.push_back({f, d}); };
  ModelloEcu& e = banco->c->Modello;
  ASSERT_TRUE(e.ImpostaValore(1, 37, 1));  // engine running
  ASSERT_TRUE(e.ImpostaValore(2, 1, 3));   // on gas
  ASSERT_TRUE(e.ImpostaValore(1, 48, 100));
  ASSERT_TRUE(e.ImpostaValore(1, 32, 100));
  ASSERT_TRUE(e.ImpostaValore(1, 15, 100));
  pagina->CHK_Audio->setChecked(true);
  // The reference taken on petrol lies far from the working point now.
  pagina->Lettura = {100, 100, 100, 100, 5000, 5000, false};
  pagina->VisualizzaPuntoMatrice(0, 0);
  EXPECT_EQ(pagina->BeepSuonati, 1);
  EXPECT_EQ(beep, (std::vector<std::pair<int, int>>{{800, 40}}));
}

TEST_F(Carburazione, BrandBMapResetLoadsTheBrandAMapFileBesideItsDefault) {
  CartellaTemporanea cartella;
  const std::string mappaFile = cartella.Percorso() + "/06 LPG.xbm";
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(mappaFile, "x"));
  // Only the .xbm file was created, so this default itself does not exist on disk.
  pagina->FileConfigurazioneDefault = [&] { return cartella.Percorso() + "/06 LPG.xtz"; };
  // Brand A: a default without "-RETTA" is loaded as it is (here: not there).
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->CmdResetMap->Click();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  // Brand B: its preset extension traded for the brand-A one.
  banco->marchio.Emblema = EmblemaMarchio::Tessaro;
  // The extension is given without its dot. "06 LPG.xtz" thus becomes "06 LPG.xbm" in the same
  // folder.
  banco->marchio.Nomi.EstensionePreset = "xtz";
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->CmdResetMap->Click();
  EXPECT_EQ(K().SlotComandoPendente, CP_CARICA_CALIBRAZIONE);
  EXPECT_EQ(K().FileDaCaricare, mappaFile);
}

TEST_F(Carburazione, CaptionsFromTheDictionary) {
  const auto& d = banco->c->Lingue.Dizionario;
  const int16_t m = ModLingue::TrovaMarcatore(d, "[Frm_Matrix]");
  auto voce = [&](int k) { return ModLingue::VoceDopoMarcatore(d, m, k); };
  // Without this check, a marker that was not found could let empty captions match empty entries.
  ASSERT_FALSE(voce(6).empty());
  struct Caso {
    PulsanteGsk* p;
    int k;
  };
  for (const Caso& c : {Caso{pagina->CmdChgAxis, 6}, Caso{pagina->CmdExtraInj, 10}, Caso{pagina->CmdAccelera, 11},
                        Caso{pagina->CmdSwitch2Retta, 15}, Caso{pagina->CmdAbilModifica, 16}})
    EXPECT_EQ(c.p->Caption(), voce(c.k)) << c.k;
  EXPECT_EQ(pagina->CmdSwitch2Retta->Tag(), voce(14));
  EXPECT_EQ(TestoQt::AByte(pagina->Lblrpm->text()), voce(12));
  EXPECT_EQ(TestoQt::AByte(pagina->Lblms->text()), voce(13));
  EXPECT_EQ(TestoQt::AByte(pagina->LblAbilModificaTitolo->text()), voce(17) + "\r\n" + voce(18));
  const int16_t mtop = ModLingue::TrovaMarcatore(d, "[Start_GSK_FRM_MTOP]");
  // This caption comes from another section of the dictionary, so it needs its own marker.
  EXPECT_EQ(pagina->CmdOBDMobile->Caption(), ModLingue::VoceDopoMarcatore(d, mtop, 6));
  // The smoothing box in the chosen language.
  ClsLingue& lingue = banco->c->Lingue.Dizionario;
  for (const auto& [lingua, testo] : {std::pair<int16_t, const char*>{0, "Spiana"}, {1, "Smooth"}}) {
    ASSERT_TRUE(lingue.IdLingua(lingua));
    // Changing the dictionary's language does not touch the page; the captions are read again only
    // by this call.
    pagina->CaricaLingua();
    EXPECT_EQ(pagina->ChkSpiana->text().toStdString(), testo) << lingua;
  }
}

// The page is shown at its design size first, then doubled, and the factor, the geometry in twips
// and the column widths must follow.
TEST_F(Carburazione, ResizeScalesControlsAndGrid) {
  // On its own, so that the page gets its resize events without a window on screen.
  pagina->setParent(nullptr);
  pagina->resize(Twips::InPixel(FRM_GSKCarburazione::LARGHEZZA_PROGETTO),
                 Twips::InPixel(FRM_GSKCarburazione::ALTEZZA_PROGETTO));
  pagina->show();
  QApplication::processEvents();
  pagina->resize(Twips::InPixel(2 * FRM_GSKCarburazione::LARGHEZZA_PROGETTO),
                 Twips::InPixel(2 * FRM_GSKCarburazione::ALTEZZA_PROGETTO));
  QApplication::processEvents();
  EXPECT_FLOAT_EQ(pagina->FattoreScala, 2.0f);
  const QRect g = Twips::GeometriaTwips(*pagina->GrdSmall);
  EXPECT_EQ(g, QRect(4560, 840, 18270, 12060));
  EXPECT_EQ(Twips::GeometriaTwips(*pagina->CmdUp), QRect(480, 240, 1380, 1380));
  // The 13 columns share the grid's width less 180 twips: 18090 / 13 = 1391.5, rounded to 1392 and
  // then turned into pixels.
  const int w = Twips::InPixel(static_cast<int>(Numeri::ArrotondaPari((18270 - 180) / 13.0)));
  EXPECT_EQ(pagina->GrdSmall->columnWidth(0), w);
  EXPECT_EQ(pagina->GrdSmall->columnWidth(12), w);
}

// The selection reads first row, first column, last row, last column. Headings keep their own
// colour, even above a selected column.
TEST_F(Carburazione, SelectionMarksFollowTheSelection) {
  auto colore = [&](int r, int k) { return pagina->GrdSmall->item(r, k)->background().color().rgba(); };
  pagina->Seleziona({2, 3, 4, 5});
  pagina->GestisciSelezioneGriglia();
  EXPECT_EQ(colore(2, 3), FRM_GSKCarburazione::COLORE_SELEZIONATA);
  EXPECT_EQ(colore(4, 5), FRM_GSKCarburazione::COLORE_SELEZIONATA);
  EXPECT_EQ(colore(1, 3), FRM_GSKCarburazione::COLORE_NON_SELEZIONATA);
  EXPECT_EQ(colore(0, 3), FRM_GSKCarburazione::COLORE_RIFERIMENTO);
  EXPECT_EQ(colore(5, 0), FRM_GSKCarburazione::COLORE_RIFERIMENTO);
  // The easy buttons' selection of the whole data area repaints every cell.
  pagina->CmdUpEasy->Click();
  EXPECT_EQ(colore(1, 1), FRM_GSKCarburazione::COLORE_SELEZIONATA);
  EXPECT_EQ(colore(12, 12), FRM_GSKCarburazione::COLORE_SELEZIONATA);
}

TEST_F(Carburazione, LiveRefreshMarkerColoursAndReadOut) {
  // ASSERT_TRUE inside a lambda leaves only the lambda: a refused value marks the test as failed,
  // but the lines after the call still run.
  auto B = [&](int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; };
  // Engine stopped: "---", both bars at rest.
  B(1, 37, 0);
  pagina->VisualizzaPuntoMatrice(3, 23);
  EXPECT_EQ(TestoQt::AByte(pagina->LAB_PLUSMINUS->text()), "---");
  EXPECT_EQ(pagina->PROG_BEN->value(), 128);
  EXPECT_EQ(pagina->PROG_GAS->value(), 128);
  // Rpm index 23 reads as 22.
  EXPECT_EQ(pagina->TxtMat->Caption(), std::to_string(M()[3][22]));
  const QPoint a23 = pagina->TxtMat->pos();
  pagina->VisualizzaPuntoMatrice(3, 22);
  EXPECT_EQ(pagina->TxtMat->pos(), a23);

  // The reached area: TAB_X 5, TAB_Y 9 -> columns 1..3 within rows 1..5 black, the rest red.
  B(1, 50, 5);
  B(1, 51, 9);
  pagina->AggiornaXY();
  // AggiornaXY only raises the flag; the text colours are checked after the next
  // VisualizzaPuntoMatrice. The limits count map breakpoints: up to 5 there are 0, 2 and 4, three
  // columns; up to 9 there are five rows.
  EXPECT_TRUE(pagina->RicoloraCelle);
  pagina->VisualizzaPuntoMatrice(9, 5);
  auto font = [&](int r, int k) { return pagina->GrdSmall->item(r, k)->foreground().color().rgb(); };
  EXPECT_EQ(font(5, 3), 0xFF000000u);
  EXPECT_EQ(font(6, 3), 0xFFFF0000u);
  EXPECT_EQ(font(5, 4), 0xFFFF0000u);
  // The maxima never decrease.
  B(1, 50, 1);
  pagina->AggiornaXY();
  EXPECT_EQ(pagina->TabXMassimo, 5);

  // On petrol, steady: "+0" on the petrol bar.
  B(1, 37, 1);
  B(1, 15, 1000);
  for (int i = 0; i < 3; ++i) pagina->VisualizzaPuntoMatrice(0, 0);
  // The reference equals the current reading, so the difference is 0, shown with a plus sign and
  // the bar at its middle, 128.
  pagina->Lettura.TempoBenzinaRiferimento = 1000;
  pagina->VisualizzaPuntoMatrice(0, 0);
  EXPECT_EQ(TestoQt::AByte(pagina->LAB_PLUSMINUS->text()), "+0");
  EXPECT_EQ(pagina->PROG_BEN->value(), 128);
}

TEST_F(Carburazione, Picture) {
  pagina->resize(Twips::InPixel(FRM_GSKCarburazione::LARGHEZZA_PROGETTO),
                 Twips::InPixel(FRM_GSKCarburazione::ALTEZZA_PROGETTO));
  pagina->show();
  QApplication::processEvents();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_pages_map");
  // save() does not create folders and would return false without this one.
  QDir().mkpath(cartella);
  EXPECT_TRUE(pagina->grab().save(cartella + "/FRM_GSKCarburazione.png"));
}

}  // namespace
