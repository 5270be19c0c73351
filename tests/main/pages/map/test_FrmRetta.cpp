// The line-correction editor over the main window's bench (installed block layouts
// and dictionary): captions, read-outs from the table, the press-and-hold edits and
// their delayed write, the guards, the switch to the small map, the live marker, the
// resize and a picture of the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/ElementiBlocchi/Servizio.h"
#include "common/platform/File.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/pages/map/FrmRetta.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

using LogicaRetta::Tasto;

namespace {

struct Retta : ::testing::Test {
  Retta() : banco(false), f(*banco.finestra, banco.finestra->AreaClient(), &mappa) {
    banco.finestra->Timer1.stop();
    banco.finestra->Timer2.stop();
    Comandi().SlotComandoPendente = 0;
    f.Timer1->stop();
    f.Orologio = [this] { return ora; };
    banco.finestra->show();
    f.show();
    QApplication::processEvents();
  }
  ComandiPendenti& Comandi() { return banco.finestra->Sessione().Comandi; }
  ModelloEcu& Modello() { return banco.c->Modello; }
  TabellaCorrezioni& Tabella() { return banco.c->Memorie.TabellaRetta; }
  std::string Testo(QLabel* e) { return e->text().toStdString(); }
  uint32_t Colore(QWidget* w) { return Colori::ColoreBgr(w->palette().color(QPalette::Window)); }
  // A press, held for `attesaMs` of repeats, and the release.
  void Tieni(Tasto t, int attesaMs) {
    f.Tasto_MouseDown(t);
    QElapsedTimer orologio;
    orologio.start();
    while (orologio.elapsed() < attesaMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
    f.Tasto_MouseUp(t);
  }
  // The 200 ms tick at `us` on the page's clock.
  void Tick(double us) {
    ora = us;
    f.Timer1_Timer();
  }

  BancoFinestra banco;
  ModelloMappaGas mappa;
  double ora = 1000000;
  FrmRetta f;
};

}  // namespace

TEST_F(Retta, DidascalieDalDizionario) {
  EXPECT_EQ(f.TxtGasMod->text().toStdString(), "Gas [ms]");
  EXPECT_EQ(f.TxtPetrolMod->text().toStdString(), "Benz. [ms]");
  EXPECT_EQ(Testo(f.LblAlfa), "Pendenza");
  EXPECT_EQ(Testo(f.LblOffset), "Offset [ms]");
  EXPECT_EQ(Testo(f.lbl_Pivot), "Sposta punto");
  EXPECT_EQ(f.CmdLeft->ToolTipText(), "Sposta punto");
  EXPECT_EQ(f.CmdSwitch2Mappa->Caption(), "Passa a mappa");
  EXPECT_EQ(f.CmdTableComp->Caption(), "Compensazioni");
  EXPECT_EQ(f.TagCmdReset, "Ripristinare la retta dal file di calibrazione predefinito?");
  EXPECT_EQ(f.CmdExtraInj->Caption(), "Filtro extrainiettate");  // the matrix page's entry 10
}

TEST_F(Retta, LettureDallaTabellaDellaCentralina) {
  for (int e = 0; e <= 156; ++e) Tabella()[e] = 128;
  Tabella()[165] = 128;
  const float pos[9] = {0, 10, 30, 50, 70, 90, 110, 130, 156};
  for (int k = 0; k < 9; ++k) Tabella()[166 + k] = pos[k];
  Tabella()[30] = 160;
  ASSERT_TRUE(Modello().ImpostaValore(15, 73, 256));
  ASSERT_TRUE(Modello().ImpostaValore(15, 0, 1000));
  f.FRM_RetCtrl->setEnabled(false);  // a posted write
  f.CalcolaPuntiDaTabellaCorrezioni();
  f.Ridisponi_TabMod();
  EXPECT_TRUE(f.FRM_RetCtrl->isEnabled());
  EXPECT_EQ(mappa.Retta.OffsetRetta, 256);
  EXPECT_EQ(mappa.Retta.ValoriPivot[2], 160);
  EXPECT_EQ(Testo(f.TxtXPos[0]), "1,28");
  EXPECT_EQ(Testo(f.TxtYPos[0]), "+0,00");
  EXPECT_EQ(Testo(f.TxtXPos[1]), "3,84");
  EXPECT_EQ(Testo(f.TxtYPos[1]), "+0,96");  // 3.84 x 32 / 128
  EXPECT_EQ(Testo(f.TxtALfaPos), "1,00");
  EXPECT_EQ(Testo(f.TxtOffsetPos), "1,25");  // 256 us offset + 1 ms dead time
  // (the test main's locale writes a decimal comma)
  // Marker 0 turns orange once a compensation table is enabled.
  EXPECT_EQ(f.ColoreMarcatore, LogicaRetta::COLORE_MARCATORE);
  const int32_t n = Modello().TabellaBlocchi[8].NumeroVariabili();
  ASSERT_GE(n, 2);
  ASSERT_TRUE(Modello().ImpostaValore(8, n - 2, 1));
  f.AggiornaStatoPuntoMod();
  EXPECT_EQ(f.ColoreMarcatore, LogicaRetta::COLORE_MARCATORE_COMP);
}

TEST_F(Retta, SelezioneEAbilitazioneDeiTastiPunto) {
  f.Timer1_Timer();
  EXPECT_EQ(f.GetSelPunto(), -1);
  EXPECT_FALSE(f.CmdUp->isEnabled());
  f.LblPntMod_Click(0);  // point 0 cannot be selected
  EXPECT_EQ(f.GetSelPunto(), -1);
  f.TxtPos_Click(2);
  EXPECT_EQ(f.GetSelPunto(), 3);
  EXPECT_EQ(Colore(f.TxtYPos[2]), LogicaRetta::COLORE_SELEZIONE);
  f.Timer1_Timer();
  EXPECT_TRUE(f.CmdUp->isEnabled());
  f.TxtALfaPos_Click();
  EXPECT_EQ(f.GetSelPunto(), 0);
  EXPECT_EQ(Colore(f.TxtYPos[2]), LogicaRetta::COLORE_SFONDO);
  EXPECT_EQ(Colore(f.TxtALfaPos), LogicaRetta::COLORE_SELEZIONE);
  // Pressing a point button then moves nothing, yet a write follows the release.
  const ParametriRetta prima = mappa.Retta;
  f.Tasto_MouseDown(Tasto::Up);
  f.Tasto_MouseUp(Tasto::Up);
  EXPECT_EQ(mappa.Retta.ValoriPivot, prima.ValoriPivot);
  Tick(ora + 300000);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_RETTA);
}

TEST_F(Retta, TenutaEScritturaRitardata) {
  f.LblPntMod_Click(4);
  f.Tasto_MouseDown(Tasto::Up);
  EXPECT_EQ(mappa.Retta.ValoriPivot[4], 129);  // the first step at the press
  EXPECT_TRUE(f.TastoPremuto);
  Tick(ora + 10000000);
  EXPECT_EQ(Comandi().SlotComandoPendente, 0) << "no write while held";
  f.Tasto_MouseUp(Tasto::Up);
  EXPECT_EQ(f.GetSelPunto(), 4) << "the point buttons keep the selection";
  Tick(ora + 200000);
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  // A second press before the deadline cancels it; its release sets a new one.
  f.Tasto_MouseDown(Tasto::Down);
  f.Tasto_MouseUp(Tasto::Down);
  const double rilascio = ora;
  EXPECT_EQ(mappa.Retta.ValoriPivot[4], 128);
  Tick(rilascio + 240000);
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  Tick(rilascio + 260000);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_RETTA);
  EXPECT_FALSE(f.FRM_RetCtrl->isEnabled());
  EXPECT_EQ(f.ScadenzaScrittura, 0);
}

TEST_F(Retta, ScadenzaConSlotOccupatoAttendeLoSlotLibero) {
  f.Tasto_MouseDown(Tasto::OffsetUp);
  f.Tasto_MouseUp(Tasto::OffsetUp);
  EXPECT_EQ(mappa.Retta.OffsetRetta, 32);
  EXPECT_EQ(Colore(f.TxtOffsetPos), LogicaRetta::COLORE_SFONDO) << "slope and offset buttons deselect";
  Comandi().SlotComandoPendente = CP_SCRIVI_MAPPA;
  Tick(ora + 300000);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_MAPPA);
  EXPECT_TRUE(f.FRM_RetCtrl->isEnabled());
  Comandi().SlotComandoPendente = 0;
  Tick(ora + 200000);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_RETTA);
}

TEST_F(Retta, RipetizioneAcceleraEFineCorsa) {
  f.LblPntMod_Click(2);
  Tieni(Tasto::Up, 450);  // steps at 0, 200 and about 367 ms
  EXPECT_GE(mappa.Retta.ValoriPivot[2], 131);
  EXPECT_LE(mappa.Retta.ValoriPivot[2], 133);
  EXPECT_FALSE(f.TastoPremuto);
  // The offset at 0 cannot go down: no step, the hold ends at once.
  f.Tasto_MouseDown(Tasto::OffsetDown);
  EXPECT_FALSE(f.TastoPremuto);
  EXPECT_EQ(mappa.Retta.OffsetRetta, 0);
  f.Tasto_MouseUp(Tasto::OffsetDown);
  EXPECT_GT(f.ScadenzaScrittura, 0);
}

TEST_F(Retta, PassaggioAllaMappaPiccola) {
  struct Caso {
    const char* nome;
    int32_t slot;
    int32_t flag;
    RispostaMessaggio risposta;
    int32_t attesoSlot;
    size_t messaggi;
  };
  const Caso casi[] = {
      {"command pending", CP_SCRIVI_MAPPA, 0, RispostaMessaggio::Si, CP_SCRIVI_MAPPA, 0},
      {"engine running", 0, 1, RispostaMessaggio::Si, 0, 1},
      {"answered No", 0, 0, RispostaMessaggio::No, 0, 1},
      {"answered Yes", 0, 0, RispostaMessaggio::Si, CP_RILEGGI_MAPPA, 1},
  };
  for (const Caso& c : casi) {
    banco.messaggi.Svuota();
    Comandi().SlotComandoPendente = c.slot;
    Comandi().ListaScritturaBlocco15 = ListaVuota();
    Modello().ByteConfig[15] = 0x04;
    Modello().ByteConfigModificati = {};
    ASSERT_TRUE(Modello().ImpostaValore(1, 37, c.flag));
    if (c.slot == 0 && c.flag == 0) banco.messaggi.Rispondi(c.risposta);  // only the question takes it
    f.CmdSwitch2Mappa_Click();
    EXPECT_EQ(Comandi().SlotComandoPendente, c.attesoSlot) << c.nome;
    EXPECT_EQ(banco.messaggi.Mostrati().size(), c.messaggi) << c.nome;
    const bool inviato = c.attesoSlot == CP_RILEGGI_MAPPA;
    EXPECT_EQ(Modello().ByteConfigModificati[15], inviato ? 0x08 : 0x00) << c.nome;
    EXPECT_EQ(Comandi().ListaScritturaBlocco15,
              inviato ? (ListaScrittura{RecScrittura{0, ElementiBlocchi::Servizio::OFFSET_RETTA, 0}}) : ListaVuota())
        << c.nome;
    if (c.flag) {
      EXPECT_EQ(banco.messaggi.Mostrati()[0].Testo, banco.c->Lingue.Voce(17)) << c.nome;
    }
  }
}

TEST_F(Retta, RipristinoSullaRettaEDaFileMancante) {
  mappa.Retta.AlfaRetta = 140;
  mappa.Retta.ValoriPivot.fill(90);
  ASSERT_TRUE(Modello().ImpostaValore(15, 73, 640));
  banco.messaggi.Rispondi(RispostaMessaggio::No);
  f.CmdResetLine_Click();
  EXPECT_EQ(mappa.Retta.ValoriPivot[3], 90);
  banco.messaggi.Rispondi(RispostaMessaggio::Si);
  f.CmdResetLine_Click();
  EXPECT_EQ(mappa.Retta.ValoriPivot[3], 140);
  EXPECT_EQ(mappa.Retta.PosizioniPivot[7], 133);
  EXPECT_EQ(mappa.Retta.OffsetRetta, 640);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_RETTA);
  // No line file beside the default calibration: silent after the question.
  Comandi().SlotComandoPendente = 0;
  banco.messaggi.Svuota();
  banco.messaggi.Rispondi(RispostaMessaggio::Si);
  f.CmdReset_Click();
  EXPECT_EQ(banco.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  EXPECT_EQ(mappa.Retta.ValoriPivot[3], 140);
}

TEST_F(Retta, MarcatoreVivoEBarraDiRiferimento) {
  ASSERT_TRUE(Modello().ImpostaValore(1, 15, 25000));  // beyond the 20 ms range
  ASSERT_TRUE(Modello().ImpostaValore(1, 7, 8000));
  ASSERT_TRUE(Modello().ImpostaValore(1, 37, 0));
  f.VisualizzaPuntoInjTimeMod();
  EXPECT_FALSE(f.BarraVisibile);
  EXPECT_EQ(f.Storico.TempiGasRecenti[0], 0.0f);
  ASSERT_TRUE(Modello().ImpostaValore(1, 37, 1));
  ASSERT_TRUE(Modello().ImpostaValore(2, 1, 0));
  ASSERT_TRUE(Modello().ImpostaValore(2, 0, 0));
  f.VisualizzaPuntoInjTimeMod();
  EXPECT_TRUE(f.BarraVisibile);
  // Capped at the right border: the bar stands on the marker's centre there.
  // The bar's tag is the whole half of the 195-twip marker (97): half a twip short.
  EXPECT_DOUBLE_EQ(f.BarraLeft, f.Geometria.X(20.0) - 0.5);
  ASSERT_TRUE(Modello().ImpostaValore(2, 1, 3));
  f.VisualizzaPuntoInjTimeMod();
  EXPECT_EQ(f.Storico.TempiGasRecenti[0], 8.0f);
  EXPECT_EQ(f.Storico.TempiGasRecenti[1], 0.0f);
}

TEST_F(Retta, RidimensionamentoProporzionaleEFoto) {
  const QRect panello = Twips::GeometriaTwips(*f.FRM_RetCtrl);
  f.resize(f.width() / 2, f.height() / 2);
  QApplication::processEvents();
  const QRect dopo = Twips::GeometriaTwips(*f.FRM_RetCtrl);
  EXPECT_NEAR(dopo.width(), panello.width() / 2, 30);
  EXPECT_NEAR(dopo.x(), panello.x() / 2, 30);
  const QRect grafico = Twips::GeometriaTwips(*f.FrmMod);
  EXPECT_EQ(f.Geometria.TwipPerMsX, static_cast<float>((grafico.width() - 600) / 20));
  f.resize(Twips::InPixel(FrmRetta::LARGHEZZA_PROGETTO), Twips::InPixel(FrmRetta::ALTEZZA_PROGETTO));
  QApplication::processEvents();
  // Ctrl+X shows the table's dots.
  QKeyEvent ctrlX(QEvent::KeyRelease, Qt::Key_X, Qt::ControlModifier);
  QApplication::sendEvent(&f, &ctrlX);
  EXPECT_TRUE(f.PuntiTabellaVisibili);
  for (int e = 0; e <= 156; ++e) Tabella()[e] = static_cast<float>(110 + e / 4);
  f.LblPntMod_Click(3);
  f.AggiornaStatoPuntoMod();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_pages_map");
  QDir().mkpath(cartella);
  EXPECT_TRUE(f.grab().save(cartella + "/FrmRetta.png"));
}

TEST_F(Retta, RipristinoDalFileDellaRettaAccantoAlPredefinito) {
  // The line file beside the LPG default: its map (here: no map section, so the map
  // as it is) gives the table back, and the pivots follow it.
  TabellaCorrezioni t{};
  for (int e = 0; e <= 156; ++e) t[e] = 120;
  t[165] = 120;
  const float pos[9] = {0, 10, 30, 50, 70, 90, 110, 130, 156};
  for (int k = 0; k < 9; ++k) t[166 + k] = pos[k];
  ModRetta::CompattaTabellaInMatrice(banco.c->Memorie.MappaGas, t);
  banco.c->Tabelle.PercorsoDefaultLpg = banco.c->CartellaRadice + "\\lng\\06 LPG_LVR21-MAPPA.xbm";
  banco.t.Scrivi("gsk/lng/06 LPG_LVR21-RETTA.xtz", "[NOTE]\r\nnessuna\r\n");
  banco.messaggi.Rispondi(RispostaMessaggio::Si);
  f.CmdReset_Click();
  EXPECT_EQ(mappa.Retta.PosizioniPivot[1], 10);
  EXPECT_EQ(mappa.Retta.AlfaRetta, 120);
  EXPECT_EQ(mappa.Retta.ValoriPivot[4], 120);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_RETTA);

  // A map configuration under that name (the CNG default's own name gives it) holds
  // no line: nothing is loaded or written. The shipped line file gives its line.
  std::string testo;
  for (const auto& [spedito, carica] : {std::pair{"02 CNG_NVR21.xtz", false}, {"06 LPG_LVR21-RETTA.xtz", true}}) {
    SCOPED_TRACE(spedito);
    ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/" + spedito, testo));
    banco.t.Scrivi("gsk/lng/06 LPG_LVR21-RETTA.xtz", testo);
    Comandi().SlotComandoPendente = 0;
    const TabellaCorrezioni prima = banco.c->Memorie.TabellaRetta;
    banco.messaggi.Rispondi(RispostaMessaggio::Si);
    f.CmdReset_Click();
    EXPECT_EQ(Comandi().SlotComandoPendente, carica ? CP_SCRIVI_RETTA : 0);
    if (carica) {
      EXPECT_EQ(mappa.Retta.PosizioniPivot[1], 19);
      EXPECT_EQ(mappa.Retta.ValoriPivot[2], 134);
      EXPECT_EQ(mappa.Retta.AlfaRetta, 128);
    } else {
      EXPECT_EQ(banco.c->Memorie.TabellaRetta, prima);
      EXPECT_EQ(mappa.Retta.PosizioniPivot[1], 10);
    }
  }
}
