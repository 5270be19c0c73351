// The OBD page's proposal buttons, its fault status panel, the static-map write, the
// idle buttons and the hidden lamp-off gesture, over the installed dictionary.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "common/ModGlobFunct.h"
#include "common/ui/TestoQt.h"
#include "main/link/BloccoEcu.h"
#include "main/pages/obd/FrmObd.h"
#include "main/pages/obd/GraficiCorrezioniObd.h"
#include "main/pages/obd/LogicaObd.h"
#include "main/pages/obd/ProposteObd.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"

namespace {

struct Richiesta {
  int32_t modo;
  std::string messaggio, suggerimento;
};

class ProposteFrmObd : public ::testing::Test {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    BancoFinestra::Opzioni o;
    o.ConForme = false;
    o.TabelleInstallate = true;
    banco = std::make_unique<BancoFinestra>(o);
    pagina = std::make_unique<FrmObd>(*banco->finestra, banco->finestra->AreaClient());
    pagina->CaricaMessaggioCalcoloVacuum = [this](int32_t m, const std::string& a, const std::string& b) {
      richieste.push_back({m, a, b});
    };
    pagina->MostraObdMobile = [this](const std::string& t) { finestre.push_back(t); };
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    pagina.reset();
    banco.reset();
  }
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  StatoObdMobile& Obd() { return banco->finestra->Sessione().Dati.ObdMobile; }
  std::string Tu(int k) { return ModLingue::VoceDopoMarcatore(banco->c->Lingue.Dizionario, pagina->IndiceVoceTuning, k); }
  static std::string T(const QString& s) { return TestoQt::AByte(s); }
  void Campioni(int quanti, int valore) {
    std::string s(127, '\0');
    for (int k = 0; k < quanti; ++k) s[static_cast<size_t>(6 + k)] = static_cast<char>(valore + (k % 2));
    banco->c->Memorie.CampioniBenzina = s;
  }

  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<FrmObd> pagina;
  std::vector<Richiesta> richieste;
  std::vector<std::string> finestre;
};

TEST_F(ProposteFrmObd, ProposalsWithEnoughSamples) {
  ASSERT_FALSE(Tu(22).empty());
  Campioni(11, 3);  // cells 3 and 4: (1 / 2 + 1) gives 2, 3 + (0.5) gives 3
  struct Caso {
    QPushButton* pulsante;
    QLabel* etichetta;
    int32_t valore;
  } casi[] = {{pagina->CmdInfoMinDiff, pagina->LblMinDiff, 2}, {pagina->CmdInfoTarget, pagina->LblTarget, 3}};
  for (const auto& c : casi) {
    richieste.clear();
    c.pulsante->setEnabled(true);
    c.pulsante->click();
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].modo, 0);
    EXPECT_EQ(richieste[0].messaggio, T(c.etichetta->text()) + "\r\n\r\n" + Tu(22) + std::to_string(c.valore));
    EXPECT_EQ(richieste[0].suggerimento, "");
  }
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
  EXPECT_TRUE(finestre.empty());
  EXPECT_EQ(Obd().ModoRaccoltaCampioni, RACCOLTA_NESSUNA);
  EXPECT_EQ(K().SlotComandoPendente, 0);  // advice only
}

TEST_F(ProposteFrmObd, TooFewSamplesOpenTheFloatingWindow) {
  Campioni(10, 3);
  pagina->CmdInfoTarget_Click();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  const std::string testo = banco->messaggi.Mostrati()[0].Testo;
  EXPECT_EQ(testo, ProposteObd::TestoCampioniInsufficienti(Tu(31)));
  EXPECT_NE(testo.find("10"), std::string::npos);
  EXPECT_EQ(testo.find("{0}"), std::string::npos);
  EXPECT_EQ(Obd().ModoRaccoltaCampioni, RACCOLTA_TARGET);
  ASSERT_EQ(finestre.size(), 1u);
  EXPECT_EQ(finestre[0], T(pagina->LblTarget->text()));
  pagina->CmdInfoMinDiff_Click();  // the last one waits
  EXPECT_EQ(Obd().ModoRaccoltaCampioni, RACCOLTA_DIFFERENZA_MINIMA);
  EXPECT_TRUE(richieste.empty());

  // The window open in correction mode: the message only, the mode is not taken over.
  finestre.clear();
  Obd() = StatoObdMobile{};
  Obd().ObdMobileAttivo = true;
  pagina->CmdInfoTarget_Click();
  EXPECT_EQ(Obd().ModoRaccoltaCampioni, RACCOLTA_NESSUNA);
  EXPECT_TRUE(Obd().ObdMobileAttivo);
  EXPECT_TRUE(finestre.empty());
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 3u);
}

TEST_F(ProposteFrmObd, IdleWizardButtonsAndTheirVisibility) {
  pagina->CmdInfoSogliaRpm_Click();
  pagina->CmdInfoSogliaVac_Click();
  ASSERT_EQ(richieste.size(), 2u);
  EXPECT_EQ(richieste[0].modo, 1);
  EXPECT_EQ(richieste[0].messaggio, Tu(24));
  EXPECT_EQ(richieste[0].suggerimento, Tu(29));
  EXPECT_EQ(richieste[1].modo, 0);
  EXPECT_EQ(richieste[1].suggerimento, Tu(25));

  // The refresh shows the wizard buttons once the thresholds are set, and enables
  // the proposals when new samples arrive.
  EXPECT_TRUE(pagina->CmdInfoSogliaVac->isHidden());
  pagina->CmdInfoMinDiff->setEnabled(false);
  Campioni(3, 1);
  K().SlotComandoPendente = 0;
  pagina->AggiornaVisualizzazioni();
  EXPECT_FALSE(pagina->CmdInfoSogliaVac->isHidden());
  EXPECT_FALSE(pagina->CmdInfoSogliaRpm->isHidden());
  EXPECT_TRUE(pagina->CmdInfoMinDiff->isEnabled());
  EXPECT_NE(pagina->CmdInfoMinDiff->styleSheet().indexOf("#c7d5fa", 0, Qt::CaseInsensitive), -1);
}

TEST_F(ProposteFrmObd, StatusPanelFollowsTheBlocks) {
  pagina->CancellazioneSelettivaDisponibile = true;
  B(BLOCCO_STATO, 2, 4);
  B(BLOCCO_STATO, 1, 3);
  B(BLOCCO_OBD_DATA, 0, 1);
  B(BLOCCO_OBD_ERR, 0, 1 | 0x10);
  B(BLOCCO_OBD_INFO_ERR, 0, 1 | 2);
  B(BLOCCO_OBD_INFO_ERR, 1, 1);
  B(BLOCCO_OBD_INFO_ERR, 2, 0x0123);
  pagina->AggiornaStatoErroriObd();
  EXPECT_EQ(pagina->ColoreStatoInfo, ProposteObd::GIALLO);
  EXPECT_EQ(pagina->ColoreSpiaChiave, ProposteObd::GIALLO);
  EXPECT_TRUE(pagina->CMD_StatusOBDInfo->isEnabled());
  const std::string atteso = Tu(36) + ":\r\n" + LogicaObd::DecodificaCodiceDtc(0x01, 0x23) + "\r\n";
  EXPECT_EQ(FrmObd::Tag(*pagina->CMD_StatusOBDInfo), atteso);
  pagina->CMD_StatusOBDInfo_Click();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, atteso);

  // The same values again change nothing; an unsupported erase grays it all.
  const QString foglio = pagina->CMD_StatusOBDInfo->styleSheet();
  pagina->AggiornaStatoErroriObd();
  EXPECT_EQ(pagina->CMD_StatusOBDInfo->styleSheet(), foglio);
  pagina->CancellazioneSelettivaDisponibile = false;
  pagina->AggiornaStatoErroriObd();
  EXPECT_EQ(pagina->ColoreStatoInfo, ProposteObd::GRIGIO);
  EXPECT_EQ(pagina->ColoreSpiaChiave, ProposteObd::GRIGIO);
  EXPECT_FALSE(pagina->CMD_StatusOBDInfo->isEnabled());
  EXPECT_EQ(FrmObd::Tag(*pagina->CMD_StatusOBDInfo), "");
}

TEST_F(ProposteFrmObd, StaticMapWrite) {
  struct Caso {
    Qt::CheckState stato;
    int32_t valore;
  } casi[] = {{Qt::Checked, 1}, {Qt::Unchecked, 0}, {Qt::PartiallyChecked, 0}};
  for (const auto& c : casi) {
    K().SlotComandoPendente = 0;
    pagina->ChkAdatStat->setTristate(true);
    pagina->ChkAdatStat->setCheckState(c.stato);
    pagina->ScriviMappaStatica();
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);
    ASSERT_EQ(K().ListaScritturaBlocco2.size(), 2u);
    EXPECT_EQ(K().ListaScritturaBlocco2[0].Valore, c.valore);
    EXPECT_EQ(K().ListaScritturaBlocco2[0].Maschera, 8);
    EXPECT_EQ(K().ListaScritturaBlocco2[1].Valore, 0);
    EXPECT_EQ(K().ListaScritturaBlocco2[1].Maschera, 0x20);
  }
}

TEST_F(ProposteFrmObd, IdleButtonsAndTheLampOffGesture) {
  int avvii = 0;
  pagina->AvviaWizardEsclusioneMinimo = [&] { ++avvii; };
  pagina->CmdWizNOOBDMin->setEnabled(true);
  pagina->CmdWizNOOBDMin->click();
  EXPECT_EQ(avvii, 1);

  B(BLOCCO_OBD_DATA, 84, 0x80);
  const bool prima = pagina->ChkSpegnispia->isChecked();
  pagina->LBLPIC_OBD_Click();  // the last step alone does nothing
  EXPECT_EQ(pagina->ChkSpegnispia->isChecked(), prima);
  pagina->CmdCancIsto_MouseOnButton();
  pagina->LblNumEcuObdDIDA_Click();
  pagina->LBLPIC_OBD_Click();
  EXPECT_NE(pagina->ChkSpegnispia->isChecked(), prima);
  EXPECT_EQ(FrmObd::Tag(*pagina->ChkSpegnispia), "1");
  EXPECT_FALSE(pagina->GestoEtichetta || pagina->GestoPassaggio || pagina->GestoImmagine);
  // A reset forgets a half-done gesture.
  pagina->LblNumEcuObdDIDA_Click();
  pagina->CmdCancIsto_MouseOnButton();
  pagina->AzzeraRiferimenti();
  pagina->LBLPIC_OBD_Click();
  EXPECT_NE(pagina->ChkSpegnispia->isChecked(), prima);

  // The ECU does not offer the lamp-off (bit 7 clear, the box disabled) and it is
  // off: the whole gesture cannot switch it on; the box shows the ECU's value again.
  B(BLOCCO_OBD_DATA, 84, 0);
  B(BLOCCO_OBD_DATA, 25, 0);
  pagina->AggiornaSelezioniObd();
  ASSERT_FALSE(pagina->ChkSpegnispia->isEnabled());
  ASSERT_FALSE(pagina->ChkSpegnispia->isChecked());
  FrmObd::ImpostaTag(*pagina->ChkSpegnispia, "0");
  K().ListaScritturaBlocco12 = ListaVuota();
  pagina->LblNumEcuObdDIDA_Click();
  pagina->CmdCancIsto_MouseOnButton();
  pagina->LBLPIC_OBD_Click();
  EXPECT_FALSE(pagina->ChkSpegnispia->isChecked());
  EXPECT_EQ(FrmObd::Tag(*pagina->ChkSpegnispia), "0");
  EXPECT_EQ(K().ListaScritturaBlocco12, ListaVuota());
  K().SlotComandoPendente = 0;
  pagina->AggiornaVisualizzazione();
  EXPECT_NE(K().SlotComandoPendente, CP_SCRIVI_DATI_OBD);
}

}  // namespace

namespace {

// The charts draw the rule's bars and labels and mark the working point in the
// chart whose range holds the current band, the frame blinking at every call.
TEST(GraficiCorrezioni, BarsLabelsAndMarks) {
  static int argc = 1;
  static char nome[] = "test";
  static char* argv[] = {nome, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  GraficiCorrezioniObd w(nullptr);
  std::string s(127, '\0');
  s[6 + 4 * 8 + 0] = 5;
  s[6 + 4 * 8 + 1] = static_cast<char>(0xFE);
  s[6 + 4 * 8 + 2] = 3;
  s[6 + 2 * 8 + 5] = static_cast<char>(0x80);
  const std::vector<std::string> vuoto{"10", "20", "30", "40", "50"};
  auto bordo = [&](int g, int r) { return w.Grafici[static_cast<size_t>(g)].ColoreCornice[static_cast<size_t>(r)]; };
  auto disegna = [&](int32_t riga, int32_t banda) {
    w.Disegna(0, s, 0, 3, 10, riga, banda, vuoto, ",");
    w.Disegna(1, s, 3, 5, 10, riga, banda, vuoto, ",");
    w.Disegna(2, s, 5, 8, 10, riga, banda, vuoto, ",");
  };
  disegna(4, 2);
  const auto& basso = w.Grafici[0];
  EXPECT_EQ(basso.Etichette[4]->text(), "+2");
  EXPECT_EQ(w.Grafici[2].Etichette[2]->text(), "-42,7");
  EXPECT_GT(basso.Barre[4]->width(), 0);
  EXPECT_GE(basso.Barre[4]->x(), basso.Barre[15]->x() + basso.Barre[15]->width() / 2 - 1);
  // The negative high-range bar reaches the chart's left edge.
  EXPECT_LE(w.Grafici[2].Barre[2]->x(), w.Grafici[2].Barre[15]->x() + 1);
  EXPECT_EQ(bordo(0, 4), ProposteObd::GIALLO);
  EXPECT_EQ(bordo(1, 4), 0u);
  EXPECT_EQ(w.LBL_CARRICO->text(), "50%");
  EXPECT_EQ(w.IMG_Cursor->y(), basso.Barre[4]->y());
  disegna(4, 2);
  EXPECT_EQ(bordo(0, 4), 0u);  // blinks
  disegna(4, 2);
  EXPECT_EQ(bordo(0, 4), ProposteObd::GIALLO);
  disegna(4, 3);  // the middle chart marks now
  EXPECT_EQ(bordo(0, 4), 0u);
  EXPECT_EQ(bordo(1, 4), ProposteObd::GIALLO);
  EXPECT_TRUE(basso.Etichette[4]->styleSheet().isEmpty());
  disegna(12, 7);
  EXPECT_EQ(bordo(2, 12), ProposteObd::GIALLO);
  EXPECT_EQ(w.LBL_CARRICO->text(), "---");
  EXPECT_EQ(w.IMG_Cursor->y(), basso.Barre[12]->y());
}

}  // namespace

namespace {

TEST_F(ProposteFrmObd, ComboListsFromTheTableFile) {
  pagina->RiempiCmbSwtch({"[CmbOreAdat]", "1|2|5", "[CmbMiDiff]", "1|2", "[CmbMiDiff]", "3|4|6"});
  ASSERT_EQ(pagina->CmbOreAdat->count(), 4);
  EXPECT_EQ(T(pagina->CmbOreAdat->itemText(0)), Tu(21));
  EXPECT_EQ(T(pagina->CmbOreAdat->itemText(3)), "5");
  ASSERT_EQ(pagina->CmbMiDiff->count(), 3);  // the last occurrence wins
  EXPECT_EQ(T(pagina->CmbMiDiff->itemText(0)), "3");
  // A missing section keeps the items the installed table file gave.
  EXPECT_GT(pagina->CmbSogliaVac->count(), 0);
  EXPECT_EQ(pagina->LAB_ADVPAR->focusPolicy(), Qt::NoFocus);
}

}  // namespace
