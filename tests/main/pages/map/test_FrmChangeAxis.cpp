// The axis editor over the installed dictionary and table file: what it shows of the
// axes, what OK leaves in memory and posts, cancel, the refusals, the captions.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "common/platform/File.h"
#include "common/ui/TestoQt.h"
#include "main/link/ComandiPendenti.h"
#include "main/pages/map/FrmChangeAxis.h"
#include "main/startup/ModLingue.h"
#include "tests/main/shell/AmbienteLive.h"

namespace {

constexpr uint8_t GIRI[RIGHE_MAPPA] = {0,  8,  12, 16, 20, 24, 28, 32, 36,  40,  44,  48,
                                       52, 56, 60, 66, 72, 80, 88, 96, 104, 112, 118, 125};
constexpr uint8_t TEMPI[COLONNE_MAPPA] = {0,  4,  8,  12, 16,  20,  24,  28,  32,  40,  48, 56,
                                          64, 72, 80, 88, 96, 104, 112, 128, 144, 160, 178};

struct Banco {
  AmbienteLive a;
  MemorieEcu memorie;
  ComandiPendenti comandi;

  Banco() {
    for (int i = 0; i < RIGHE_MAPPA; ++i) memorie.AsseRpm[i] = GIRI[i];
    for (int i = 0; i < COLONNE_MAPPA; ++i) memorie.AsseTempoInj[i] = TEMPI[i];
    for (int c = 0; c < COLONNE_MAPPA; ++c)
      for (int r = 0; r < RIGHE_MAPPA; ++r) memorie.MappaGas[c][r] = static_cast<uint8_t>(100 + c + r);
  }
  ContestoAssi Contesto() {
    return ContestoAssi{memorie, comandi, a.lingue, a.tabelle, a.ecu, a.cartella.Percorso(), "Brimora"};
  }
  std::string Dopo() const { return a.cartella.File("dopo.txt"); }
};

std::string Testo(const QString& s) { return TestoQt::AByte(s); }

}  // namespace

TEST(FrmChangeAxis, MostraGliAssiECaptionDalDizionario) {
  Banco b;
  b.memorie.AsseRpm[23] = GIRI_MARCATORE;
  FrmChangeAxis f(b.Contesto());
  EXPECT_EQ(Testo(f.windowTitle()), "Modifica assi della mappa");
  EXPECT_EQ(Testo(f.CmdOk->text()), "OK");
  EXPECT_EQ(Testo(f.CmdDefault->text()), "Assi di default");
  // (on two lines where the button's width cannot hold it on one)
  EXPECT_EQ(Testo(f.CmdReducto[1]->text().replace('\n', ' ')), "Asse tempi ridotto");
  EXPECT_EQ(Testo(f.MSFGAssi->horizontalHeaderItem(1)->text()), "Giri (rpm)");
  EXPECT_TRUE(f.ChkMarcatore->isChecked());
  struct {
    int riga, colonna;
    const char* testo;
  } celle[] = {{1, 0, "0"}, {2, 0, "0,512"}, {17, 0, "12,288"}, {23, 0, "22,784"}, {24, 0, ""},
               {1, 1, "0"}, {2, 1, "512"},   {24, 1, "8064"}};
  for (auto c : celle) {
    EXPECT_EQ(f.Griglia()[c.riga][c.colonna], c.testo) << c.riga << "/" << c.colonna;
    EXPECT_EQ(Testo(f.MSFGAssi->item(c.riga - 1, c.colonna)->text()), c.testo);
  }
  // Key combos: index 1 (512 rpm) selects 500; index 23 (marker, 8064) and time index
  // 22 (22.784 ms) lie past their lists: no entry, the breakpoint shown as it stands.
  EXPECT_EQ(f.CmbRPM[0]->currentIndex(), 0);
  EXPECT_EQ(f.CmbRPM[11]->currentIndex(), -1);
  EXPECT_EQ(Testo(f.CmbRPM[11]->placeholderText()), "8064");
  EXPECT_EQ(f.CmbTINJ[0]->currentIndex(), 0);
  EXPECT_EQ(f.CmbTINJ[11]->currentIndex(), -1);
  EXPECT_EQ(Testo(f.CmbTINJ[11]->placeholderText()), "22,784");
  EXPECT_TRUE(f.CmdReducto[0]->isEnabled());  // the shipped table file has both presets
  EXPECT_TRUE(f.CmdReducto[1]->isEnabled());

  f.show();
  QApplication::processEvents();
  const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/pages_map");
  QDir().mkpath(cartella);
  EXPECT_TRUE(f.grab().toImage().save(cartella + "/FrmChangeAxis.png"));
}

TEST(FrmChangeAxis, OkSenzaModificheInviaGliAssi) {
  Banco b;
  const MatriceMappa prima = b.memorie.MappaGas;
  FrmChangeAxis f(b.Contesto());
  f.CmdOk_Click();
  EXPECT_TRUE(f.Inviato());
  EXPECT_EQ(b.comandi.SlotComandoPendente, CP_SCRIVI_ASSI);
  EXPECT_EQ(b.memorie.MappaGas, prima);
  std::string dopo;
  ASSERT_TRUE(Piattaforma::LeggiFile(b.Dopo(), dopo));
  EXPECT_EQ(dopo.size(), 2421u);
  // The vectors follow the axes: 600 rpm (byte 9) lies in row 1, 22.8 ms past the last column.
  EXPECT_EQ(b.memorie.VettoreRpm[9], 1);
  EXPECT_EQ(b.memorie.VettoreTempoInj[179], 22);
  EXPECT_TRUE(b.a.messaggi.Mostrati().empty());
}

TEST(FrmChangeAxis, DigitazioneEOkRicalcolaLaMappa) {
  Banco b;
  FrmChangeAxis f(b.Contesto());
  f.show();
  // Row 3 (index 2, 768 rpm) becomes 900, rounded to 896 at Enter.
  f.ImpostaCellaCorrente(3, 1);
  f.MSFGAssi_KeyPress(8);
  f.MSFGAssi_KeyPress(8);
  f.MSFGAssi_KeyPress(8);  // "768" -> "76" -> "7" -> "0"
  EXPECT_EQ(f.Griglia()[3][1], "0");
  for (char ch : std::string("900")) f.MSFGAssi_KeyPress(ch);
  EXPECT_EQ(f.Griglia()[3][1], "0900");
  f.MSFGAssi_KeyPress(13);
  EXPECT_EQ(f.Griglia()[3][1], "896");
  EXPECT_EQ(f.RigaCorrente(), 4);
  // Delete empties the cell; leaving it makes it "0".
  f.MSFGAssi_KeyUp(46);
  EXPECT_EQ(f.Griglia()[4][1], "");
  f.ImpostaCellaCorrente(4, 0);
  EXPECT_EQ(f.Griglia()[4][1], "0");
  f.ImpostaCella(4, 1, "1024");
  // The current cell never rests on the spare cell.
  f.ImpostaCellaCorrente(24, 0);
  EXPECT_EQ(f.RigaCorrente(), 23);

  const MatriceMappa prima = b.memorie.MappaGas;
  f.CmdOk_Click();
  ASSERT_TRUE(f.Inviato());
  EXPECT_EQ(b.memorie.AsseRpm[2], 14);
  // Row 2 moved from 12 to 14, between 12 (row 2) and 16 (row 3): halfway.
  EXPECT_EQ(b.memorie.MappaGas[0][2], ModAssiMappa::InterpolaValore(12, 16, 14, prima[0][2], prima[0][3]));
  EXPECT_EQ(b.memorie.MappaGas[5][3], prima[5][3]);
}

TEST(FrmChangeAxis, OrdineErratoTieneApertoIlDialogo) {
  Banco b;
  FrmChangeAxis f(b.Contesto());
  f.ImpostaCella(6, 1, "1280");  // after row 5's 1280
  const AsseGiri prima = b.memorie.AsseRpm;
  f.CmdOk_Click();
  EXPECT_FALSE(f.Inviato());
  EXPECT_EQ(b.comandi.SlotComandoPendente, 0);
  ASSERT_EQ(b.a.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.a.messaggi.Mostrati()[0].Testo, "Valori non in ordine crescente:\r\n\r\nGiri (rpm): 1280/1280\r\n");
  EXPECT_EQ(b.memorie.AsseRpm, prima);
  EXPECT_FALSE(Piattaforma::FileLeggibile(b.Dopo()));
}

TEST(FrmChangeAxis, Marcatore) {
  struct Caso {
    uint8_t ultimo;
    bool spunta;
    uint8_t atteso;
  } casi[] = {{125, true, GIRI_MARCATORE}, {GIRI_MARCATORE, false, 125}, {120, false, 120}};
  for (const Caso& c : casi) {
    Banco b;
    b.memorie.AsseRpm[23] = c.ultimo;
    FrmChangeAxis f(b.Contesto());
    f.ChkMarcatore->setChecked(c.spunta);
    f.CmdOk_Click();
    EXPECT_TRUE(f.Inviato());
    EXPECT_EQ(b.memorie.AsseRpm[23], c.atteso) << int(c.ultimo);
  }
}

TEST(FrmChangeAxis, ComboEAnnulla) {
  Banco b;
  const AsseGiri giri = b.memorie.AsseRpm;
  const AsseTempi tempi = b.memorie.AsseTempoInj;
  FrmChangeAxis f(b.Contesto());
  // CmbRPM(1) edits index 2: 1000 -> 1024 rpm (byte 16); index 3 becomes the midpoint
  // of indexes 2 and 4.
  f.CmbRPM[1]->setCurrentIndex(2);
  f.CmbRPM_Click(1);
  EXPECT_EQ(f.Griglia()[3][1], "1024");
  EXPECT_EQ(b.memorie.AsseRpm[2], 16);
  EXPECT_EQ(b.memorie.AsseRpm[3], 18);
  // A choice not above its left neighbour is refused and every combo is restored.
  f.CmbRPM[3]->setCurrentIndex(0);
  f.CmbRPM_Click(3);
  ASSERT_EQ(b.a.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.a.messaggi.Mostrati()[0].Testo, "Valori non in ordine crescente:");
  EXPECT_EQ(f.CmbRPM[3]->currentIndex(), ModAssi::TrovaValoreRpm(b.memorie.AsseRpm[6], ModAssi::ElencoRpm()));
  f.CmdAnnulla_Click();
  EXPECT_EQ(b.memorie.AsseRpm, giri);
  EXPECT_EQ(b.memorie.AsseTempoInj, tempi);
  EXPECT_EQ(b.comandi.SlotComandoPendente, 0);
}

TEST(FrmChangeAxis, PresetApplicatoEInviato) {
  Banco b;
  FrmChangeAxis f(b.Contesto());
  b.a.messaggi.Rispondi(RispostaMessaggio::Si);
  f.CmdReducto_Click(1);  // 0|1|2|3|4|5|7|9|11|13|17|23
  ASSERT_TRUE(f.Inviato());
  EXPECT_EQ(b.a.messaggi.Mostrati()[0].Testo, "Applicare l'asse dei tempi predefinito e inviarlo alla centralina?");
  EXPECT_EQ(b.memorie.AsseTempoInj[1], 4);    // 0.5 ms
  EXPECT_EQ(b.memorie.AsseTempoInj[22], 94);  // 12 ms
  EXPECT_EQ(b.memorie.AsseTempoInj[21], 82);  // between 9 ms (70) and 12 ms (94)
  EXPECT_EQ(f.CmbTINJ[11]->currentIndex(), 23);

  // Answered no: nothing happens.
  Banco c;
  FrmChangeAxis g(c.Contesto());
  c.a.messaggi.Rispondi(RispostaMessaggio::No);
  g.CmdReducto_Click(0);
  EXPECT_FALSE(g.Inviato());
  EXPECT_EQ(c.memorie.AsseTempoInj[22], 178);
}

TEST(FrmChangeAxis, ComandoInAttesa) {
  Banco b;
  b.comandi.SlotComandoPendente = CP_SCRIVI_MAPPA;
  EXPECT_FALSE(FrmChangeAxis::Apri(b.Contesto(), nullptr));  // not even opened

  Banco c;
  FrmChangeAxis f(c.Contesto());
  c.comandi.SlotComandoPendente = CP_SCRIVI_MAPPA;  // posted while the dialog was open
  const MatriceMappa mappa = c.memorie.MappaGas;
  f.ImpostaCella(3, 1, "832");
  f.CmdOk_Click();
  EXPECT_FALSE(f.Inviato());
  EXPECT_EQ(c.comandi.SlotComandoPendente, CP_SCRIVI_MAPPA);
  EXPECT_EQ(c.memorie.AsseRpm[2], 12);
  EXPECT_EQ(c.memorie.MappaGas, mappa);
  ASSERT_EQ(c.a.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(c.a.messaggi.Mostrati()[0].Testo, "Un comando \xE8 ancora in corso: attendere e premere di nuovo OK.");
}

TEST(FrmChangeAxis, ScalaUniformeChiedeConferma) {
  Banco b;
  FrmChangeAxis f(b.Contesto());
  b.a.messaggi.Rispondi(RispostaMessaggio::Si);
  f.CmdAutoscaleX_Click();
  ASSERT_GE(b.a.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.a.messaggi.Mostrati()[0].Testo,
            "Distribuire in modo uniforme la colonna Giri (rpm) tra il primo e l'ultimo valore?");
  EXPECT_EQ(b.a.messaggi.Mostrati()[0].Titolo, "Brimora");
  EXPECT_EQ(b.a.messaggi.Mostrati().size(), 1u);  // evenly spaced: no order box
  EXPECT_EQ(f.Griglia()[2][1], "320");  // 8000 / 23 = 347.8 -> 320
  EXPECT_EQ(b.memorie.AsseRpm[1], 8);   // the axes wait for OK
}

TEST(FrmChangeAxis, AssiDiDefault) {
  Banco b;
  b.a.tabelle.PercorsoDefaultLpg = std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm";
  b.a.tabelle.PercorsoDefaultCng = b.a.cartella.File("manca.xbm");
  FrmChangeAxis f(b.Contesto());
  b.a.messaggi.Rispondi(RispostaMessaggio::Si);
  f.CmdDefault_Click();
  ASSERT_TRUE(f.Inviato());
  EXPECT_EQ(b.a.messaggi.Mostrati()[0].Titolo, "Brimora");
  EXPECT_EQ(b.a.messaggi.Mostrati().size(), 1u);
  // The LPG default's vectors: row 1 from byte 9, column 1 from byte 11.
  EXPECT_EQ(b.memorie.AsseRpm[1], 9);
  EXPECT_EQ(b.memorie.AsseTempoInj[1], 11);
  EXPECT_EQ(f.Griglia()[2][1], "576");

  // On CNG the CNG file is read; one that is missing changes no axis.
  Banco c;
  c.a.tabelle.PercorsoDefaultCng = c.a.cartella.File("manca.xbm");
  c.a.B(3, 33, 0x20);
  FrmChangeAxis g(c.Contesto());
  c.a.messaggi.Rispondi(RispostaMessaggio::Si);
  g.CmdDefault_Click();
  EXPECT_EQ(c.memorie.AsseRpm[1], 8);
  bool nominato = false;
  for (const auto& m : c.a.messaggi.Mostrati()) nominato |= m.Testo.find("manca.xbm") != std::string::npos;
  EXPECT_TRUE(nominato);
}
