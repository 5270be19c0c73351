// The OBD adaptivity page over the installed settings, dictionary and table file:
// captions and lists, what the settings controls show for block values, what each
// edit writes and posts through the refresh, the guards, the refusals, the erase
// type and the layout. A picture of the page lands in
// <build>/test-output/main_pages_obd/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "common/ModGlobFunct.h"
#include "main/pages/obd/GraficiCorrezioniObd.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/pages/obd/FrmObd.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"

namespace {

using Lista = std::vector<RecScrittura>;

class PaginaObd : public ::testing::Test {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    BancoFinestra::Opzioni o;
    o.ConForme = false;
    o.TabelleInstallate = true;
    banco = std::make_unique<BancoFinestra>(o);
    pagina = std::make_unique<FrmObd>(*banco->finestra, banco->finestra->AreaClient());
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    pagina.reset();
    banco.reset();
  }

  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  std::string M(int k) { return ModLingue::VoceDopoMarcatore(banco->c->Lingue.Dizionario, pagina->IndiceVoceMapObd, k); }
  std::string Tu(int k) { return ModLingue::VoceDopoMarcatore(banco->c->Lingue.Dizionario, pagina->IndiceVoceTuning, k); }
  static std::string T(const QString& s) { return TestoQt::AByte(s); }
  void Scegli(QComboBox* c, int i) {
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  void Libera() {
    K().SlotComandoPendente = 0;
    K().ListaScritturaBlocco2 = ListaVuota();
    K().ListaScritturaBlocco3 = ListaVuota();
    K().ListaScritturaBlocco12 = ListaVuota();
    K().ListaScritturaObd = ListaVuota();
  }

  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<FrmObd> pagina;
};

TEST_F(PaginaObd, CaptionsListsAndSplitLabels) {
  ASSERT_GE(pagina->IndiceVoceMapObd, 0);
  ASSERT_GE(pagina->IndiceVoceTuning, 0);
  struct Caso {
    QWidget* w;
    std::string atteso;
  } casi[] = {
      {pagina->LblAbilObd, M(24)},     {pagina->LblTipoObd, M(25)},       {pagina->CmdRunObd, M(21)},
      {pagina->CmdStopObd, M(26)},     {pagina->ChkBankB2, M(29)},        {pagina->LblGestObd, M(37)},
      {pagina->LAB_ADVPAR, M(42)},     {pagina->CmdScanTool, M(51)},      {pagina->LblPeriodAcq, Tu(4)},
      {pagina->LblSOH_RPM_ADAT, Tu(28)}, {pagina->chkEraseKeyOn, Tu(46)}, {pagina->LblRpmL, "2000 (RPM)"},
      {pagina->LblRpmH, "3100 (RPM)"},
  };
  for (const auto& c : casi) {
    QString t;
    if (auto* l = qobject_cast<QLabel*>(c.w)) t = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c.w)) t = b->text();
    if (auto* e = qobject_cast<QLineEdit*>(c.w)) t = e->text();
    EXPECT_FALSE(c.atteso.empty()) << c.w->objectName().toStdString();
    EXPECT_EQ(T(t), c.atteso) << c.w->objectName().toStdString();
  }
  EXPECT_EQ(FrmObd::Tag(*pagina->LblNumEcuObd), M(13));
  EXPECT_EQ(pagina->TestoRifiutoRicerca, M(50));
  ASSERT_EQ(pagina->CmbAbilObd->count(), 4);
  EXPECT_EQ(T(pagina->CmbAbilObd->itemText(3)), M(36));
  ASSERT_EQ(pagina->CmbGestObd->count(), 3);
  // The shipped protocol list: generic first, shown with the dictionary's text.
  ASSERT_EQ(pagina->ElencoProtocolliObd.size(), 7u);
  ASSERT_EQ(pagina->CmbTipoObd->count(), 7);
  EXPECT_EQ(T(pagina->CmbTipoObd->itemText(0)), M(8));
  EXPECT_EQ(pagina->ElencoProtocolliObd[6].Codice, 8);
  // Parameter lists from the table file; the hours list starts with "no limit".
  EXPECT_EQ(pagina->CmbPeriodAcq->count(), 8);
  EXPECT_EQ(T(pagina->CmbOreAdat->itemText(0)), Tu(21));
  EXPECT_EQ(T(pagina->CmbOreAdat->itemText(1)), "1");
  // Without the selective erase the erase type offers three items.
  EXPECT_EQ(pagina->CmbTypeEraseErr->count(), 3);
  EXPECT_EQ(T(pagina->CmbTypeEraseErr->itemText(2)), Tu(43));
}

TEST_F(PaginaObd, SettingsControlsFromTheBlocks) {
  struct Caso {
    int32_t b2e2, b3e50, b12e1, b12e21, b12e25, b12e84, b14e0;
    int abil, tipo, gest;
    bool spia, spiaAbilitata, banco2, banco2Visibile;
  } casi[] = {
      {0x00, 0, 11, 0, 0, 0x00, 0, 0, 0, 0, false, false, false, false},
      {0x0C, 1, 5, 1, 1, 0x81, 2, 1, 3, 2, true, true, true, true},
      {0x0C, 0, 8, 1, 1, 0x01, 1, 3, 6, 1, true, false, true, true},
      {0x08, 1, 9, 1, 0, 0x80, 3, 2, -1, -1, false, true, false, false},  // no second bank offered
      {0x04, 0, 1, 0, 0, 0x00, 0, -1, 1, 0, false, false, false, false},
  };
  for (const auto& c : casi) {
    Libera();
    B(2, 2, c.b2e2);
    B(3, 50, c.b3e50);
    B(12, 1, c.b12e1);
    B(12, 21, c.b12e21);
    B(12, 25, c.b12e25);
    B(12, 84, c.b12e84);
    B(14, 0, c.b14e0);
    pagina->AggiornaSelezioniObd();
    EXPECT_EQ(pagina->CmbAbilObd->currentIndex(), c.abil) << c.b2e2;
    EXPECT_EQ(pagina->CmbTipoObd->currentIndex(), c.tipo) << c.b12e1;
    EXPECT_EQ(pagina->CmbGestObd->currentIndex(), c.gest) << c.b14e0;
    EXPECT_EQ(pagina->ChkSpegnispia->isChecked(), c.spia);
    EXPECT_EQ(pagina->ChkSpegnispia->isEnabled(), c.spiaAbilitata);
    EXPECT_EQ(pagina->ChkBankB2->isChecked(), c.banco2);
    EXPECT_EQ(pagina->ChkBankB2->isVisibleTo(pagina.get()), c.banco2Visibile);
    EXPECT_EQ(pagina->LblPidVal08->isVisibleTo(pagina.get()), c.banco2Visibile);
    EXPECT_FALSE(pagina->SelezioniInCorso);
    // Filling the page marks and posts nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{pagina->CmbAbilObd, pagina->CmbTipoObd, pagina->CmbGestObd,
                                                       pagina->ChkSpegnispia, pagina->ChkBankB2})
      EXPECT_EQ(FrmObd::Tag(*w), "0") << w->objectName().toStdString();
    pagina->AggiornaVisualizzazione();
    EXPECT_EQ(K().SlotComandoPendente, 0);
  }
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
}

TEST_F(PaginaObd, GenericProtocolCheckArmsTheWrite) {
  B(2, 2, 0x10);
  B(5, 6, 8);
  B(12, 1, 5);
  pagina->AggiornaSelezioniObd();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, M(9));
  EXPECT_EQ(K().ListaScritturaBlocco12, (Lista{{11, 1, 0}}));
  // Another redraw while the write waits for the dispatcher asks nothing again.
  pagina->BloccoAggiornato(BLOCCO_STATO);
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(K().ListaScritturaBlocco12, (Lista{{11, 1, 0}}));
  pagina->AggiornaVisualizzazione();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_DATI_OBD);
  EXPECT_EQ(FrmObd::Tag(*pagina->CmbTipoObd), "0");
  banco->messaggi.Svuota();
  B(12, 1, 11);
  pagina->AggiornaSelezioniObd();
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
}

TEST_F(PaginaObd, EditsPostOneCodePerPassWithTheirLists) {
  B(3, 49, 20);
  B(3, 51, 4);
  B(12, 84, 0x81);
  B(12, 25, 0);
  pagina->AggiornaSelezioniObd();
  struct Caso {
    const char* nome;
    std::function<void()> edita;
    int32_t codice;
    std::function<void()> verifica;
  } casi[] = {
      {"lamp", [&] { pagina->ChkSpegnispia->click(); }, CP_SCRIVI_DATI_OBD,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco12, (Lista{{1, 25, 0}})); }},
      {"bank", [&] { pagina->ChkBankB2->click(); }, CP_SCRIVI_DATI_OBD,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco12, (Lista{{8, 21, 0}, {9, 22, 0}})); }},
      {"protocol", [&] { Scegli(pagina->CmbTipoObd, 2); }, CP_SCRIVI_DATI_OBD,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco12, (Lista{{3, 1, 0}})); }},
      {"management", [&] { Scegli(pagina->CmbGestObd, 1); }, CP_SCRIVI_TEMPI_OBD_BLOCCO3,
       [&] {
         EXPECT_EQ(K().ListaScritturaObd, (Lista{{1, 0, 0}}));
         EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{15, 49, 0}}));
       }},
      {"enable", [&] { Scegli(pagina->CmbAbilObd, 3); }, CP_SCRIVI_ABILITAZIONE_OBD,
       [&] {
         EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{4, 51, 0}, {20, 49, 0}, {0, 50, 1}}));
         EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{1, 2, 4}, {0, 2, 0x20}, {1, 2, 8}}));
       }},
      {"stop", [&] { pagina->CmdStopObd->click(); }, CP_SCRIVI_ABILITAZIONE_OBD,
       [&] {
         EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{4, 51, 0}, {20, 49, 0}, {0, 50, 1}}));
         EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{0, 2, 4}, {0, 2, 0x20}, {0, 2, 8}}));
       }},
      {"search", [&] { pagina->CmdRunObd->click(); }, CP_RICERCA_PROTOCOLLO_OBD, [] {}},
  };
  for (const auto& c : casi) {
    Libera();
    c.edita();
    EXPECT_EQ(K().SlotComandoPendente, 0) << c.nome;  // an edit only marks
    // A pending code holds the dispatch back; the mark waits.
    K().SlotComandoPendente = 99;
    pagina->AggiornaVisualizzazione();
    EXPECT_EQ(K().SlotComandoPendente, 99) << c.nome;
    K().SlotComandoPendente = 0;
    pagina->AggiornaVisualizzazione();
    EXPECT_EQ(K().SlotComandoPendente, c.codice) << c.nome;
    c.verifica();
    // The mark is consumed: the next free pass posts nothing.
    K().SlotComandoPendente = 0;
    pagina->AggiornaVisualizzazione();
    EXPECT_EQ(K().SlotComandoPendente, 0) << c.nome;
  }
}

TEST_F(PaginaObd, AStopAndAnEnableEditAreServedEachInTheDispatchersOrder) {
  B(3, 49, 20);
  B(3, 51, 4);
  B(3, 50, 1);
  B(2, 2, 0);
  pagina->AggiornaSelezioniObd();
  Libera();
  Scegli(pagina->CmbAbilObd, 1);  // the installer enables ...
  pagina->CmdStopObd->click();    // ... and presses stop before a free pass
  // First pass: the stop, written as a stop (every bit 0); the enable keeps its mark.
  pagina->AggiornaVisualizzazione();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_ABILITAZIONE_OBD);
  EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{0, 2, 4}, {0, 2, 0x20}, {0, 2, 8}}));
  EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{4, 51, 0}, {20, 49, 0}, {0, 50, 1}}));
  EXPECT_EQ(FrmObd::Tag(*pagina->CmdStopObd), "0");
  EXPECT_EQ(FrmObd::Tag(*pagina->CmbAbilObd), "1");
  // The executor's refresh after the stop shows what the ECU now holds (position 0).
  Libera();
  pagina->AggiornaSelezioniObd();
  EXPECT_EQ(pagina->CmbAbilObd->currentIndex(), 0);
  // Next free pass: the enable the installer chose (position 1).
  pagina->AggiornaVisualizzazione();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_ABILITAZIONE_OBD);
  EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{1, 2, 4}, {0, 2, 0x20}, {1, 2, 8}}));
  EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{4, 51, 0}, {20, 49, 0}, {1, 50, 1}}));
  EXPECT_EQ(FrmObd::Tag(*pagina->CmbAbilObd), "0");
  Libera();
  pagina->AggiornaVisualizzazione();
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

TEST_F(PaginaObd, AdvancedViewToggleAndTheWindowButtons) {
  pagina->resize(Twips::InPixel(12000), Twips::InPixel(7005));
  pagina->show();
  std::vector<bool> prima;
  for (QWidget* w : pagina->ControlliAvanzati()) prima.push_back(w->isVisibleTo(pagina.get()));
  EXPECT_FALSE(pagina->CmdInfoSogliaVac->isVisibleTo(pagina.get()));  // hidden until the thresholds are known
  for (QWidget* w : pagina->ControlliGrafici()) EXPECT_FALSE(w->isVisibleTo(pagina.get())) << T(w->objectName());
  // Basic view: every advanced control hidden, the charts in their place: as tall as
  // the parameters' rows were, no visible control over them, the captions under them.
  pagina->CMDAdvanced->click();
  EXPECT_FALSE(pagina->VistaAvanzata);
  for (QWidget* w : pagina->ControlliAvanzati()) EXPECT_FALSE(w->isVisibleTo(pagina.get())) << T(w->objectName());
  for (QWidget* w : pagina->ControlliGrafici()) EXPECT_TRUE(w->isVisibleTo(pagina.get())) << T(w->objectName());
  const QRect grafici = pagina->Grafici->geometry();
  EXPECT_GE(grafici.height(), pagina->CmbSOH_RPM_ADAT->geometry().bottom() - pagina->CmbPeriodAcq->y());
  EXPECT_GE(grafici.width(), pagina->width() * 9 / 10);
  for (QWidget* w : pagina->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // (The page's outline lies behind everything.)
    if (w == static_cast<QWidget*>(pagina->Grafici) || w == pagina->SHP_Contorno || !w->isVisibleTo(pagina.get()))
      continue;
    EXPECT_FALSE(w->geometry().intersects(grafici)) << T(w->objectName());
  }
  for (QWidget* w : {static_cast<QWidget*>(pagina->LblRpmL), static_cast<QWidget*>(pagina->LblRpmH)})
    EXPECT_GE(w->y(), grafici.bottom()) << T(w->objectName());
  // A refresh that knows the thresholds meanwhile shows their buttons only in the
  // advanced view.
  B(2, 2, 0);
  banco->c->Modello.ByteConfig[11] = 2;
  pagina->AggiornaVisualizzazioni();
  EXPECT_FALSE(pagina->CmdInfoSogliaVac->isVisibleTo(pagina.get()));
  // Pressed again: everything as it was, and the buttons the refresh asked for.
  pagina->CMDAdvanced->click();
  EXPECT_TRUE(pagina->VistaAvanzata);
  size_t i = 0;
  for (QWidget* w : pagina->ControlliAvanzati()) {
    const bool atteso = prima[i++] || w == pagina->CmdInfoSogliaVac || w == pagina->CmdInfoSogliaRpm;
    EXPECT_EQ(w->isVisibleTo(pagina.get()), atteso) << T(w->objectName());
  }
  for (QWidget* w : pagina->ControlliGrafici()) EXPECT_FALSE(w->isVisibleTo(pagina.get())) << T(w->objectName());
  // The small-map window and the scan tool through their hooks.
  int mappetta = 0, tester = 0;
  pagina->ApriMappetta = [&] { ++mappetta; };
  pagina->ApriScanTool = [&] { ++tester; };
  pagina->CmdMappetta->click();
  EXPECT_EQ(mappetta, 1);
  pagina->CmdScanTool->setEnabled(true);
  pagina->CmdScanTool->click();
  EXPECT_EQ(tester, 1);
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_CAMPIONI);  // the refresh's own sample read only
}

TEST_F(PaginaObd, RefusalsAndGuards) {
  // Enable positions 2 and 3 forbidden by block 15 element 5 bit 3.
  B(15, 5, 8);
  B(2, 2, 0);
  pagina->AggiornaSelezioniObd();
  for (int p : {3, 2}) {
    banco->messaggi.Svuota();
    Scegli(pagina->CmbAbilObd, p);
    ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, M(p == 3 ? 52 : 53));
    EXPECT_EQ(pagina->CmbAbilObd->currentIndex(), 0);  // put back from the blocks
    EXPECT_EQ(FrmObd::Tag(*pagina->CmbAbilObd), "0");
  }
  // The lamp switch-off cannot be switched on when the ECU does not offer it.
  B(12, 84, 0);
  B(12, 25, 0);
  pagina->AggiornaSelezioniObd();
  pagina->ChkSpegnispia->setEnabled(true);
  pagina->ChkSpegnispia->click();
  EXPECT_FALSE(pagina->ChkSpegnispia->isChecked());
  EXPECT_EQ(FrmObd::Tag(*pagina->ChkSpegnispia), "0");
  // The protocol search is refused while the MAP adaptivity runs.
  banco->messaggi.Svuota();
  B(2, 2, 0x20);
  pagina->CmdRunObd->click();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, M(50));
  EXPECT_EQ(FrmObd::Tag(*pagina->CmdRunObd), "0");
  // Handlers mark nothing while the page sets its own controls.
  pagina->SelezioniInCorso = true;
  Scegli(pagina->CmbGestObd, 2);
  EXPECT_EQ(FrmObd::Tag(*pagina->CmbGestObd), "0");
  pagina->SelezioniInCorso = false;
  pagina->ImpostazioneInCorso = true;
  Scegli(pagina->CmbPeriodAcq, 2);
  EXPECT_EQ(FrmObd::Tag(*pagina->CmbPeriodAcq), "0");
  pagina->ImpostazioneInCorso = false;
  Scegli(pagina->CmbPeriodAcq, 2);
  EXPECT_EQ(FrmObd::Tag(*pagina->CmbPeriodAcq), "1");
}

TEST_F(PaginaObd, EraseTypeFollowsTheEcu) {
  B(12, 25, 1);
  B(12, 84, 0x80);
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(pagina->CmbTypeEraseErr->currentIndex(), 1);
  EXPECT_TRUE(pagina->CmbTypeEraseErr->isEnabled());
  EXPECT_EQ(FrmObd::Tag(*pagina->CmbTypeEraseErr), "0");  // the page's own setting is no edit
  B(12, 25, 0);
  B(12, 84, 0);
  K().SlotComandoPendente = 0;  // the first pass posted the sample read
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(pagina->CmbTypeEraseErr->currentIndex(), 0);
  EXPECT_FALSE(pagina->CmbTypeEraseErr->isEnabled());
  // A pending code leaves it alone.
  B(12, 25, 1);
  K().SlotComandoPendente = 5;
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(pagina->CmbTypeEraseErr->currentIndex(), 0);
}

TEST_F(PaginaObd, ParameterEditsThroughTheSecondDispatcher) {
  auto& m = banco->c->Modello;
  for (size_t i = 0; i < 16; ++i) m.ByteConfig[i] = static_cast<uint8_t>(100 + i);
  pagina->AggiornaVisualizzazioni();  // the first free pass reads the samples
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_CAMPIONI);
  K().SlotComandoPendente = 0;
  pagina->AggiornaVisualizzazioni();  // not again within the period
  EXPECT_EQ(K().SlotComandoPendente, 0);
  auto indice = [](QComboBox* c, const char* t) { return c->findText(t); };
  struct Caso {
    const char* nome;
    std::function<void()> edita;
    int32_t codice;
    std::function<void()> verifica;
  } casi[] = {
      {"period", [&] { Scegli(pagina->CmbPeriodAcq, indice(pagina->CmbPeriodAcq, "8")); }, CP_SCRIVI_CONFIG_MAPPA,
       [&] {
         EXPECT_EQ(m.ByteConfigModificati[12], 8);
         EXPECT_EQ(m.ByteConfigModificati[11], 111);  // the rest as last read
       }},
      {"vacuum", [&] { Scegli(pagina->CmbSogliaVac, 3); }, CP_SCRIVI_CONFIG_MAPPA,
       [&] { EXPECT_EQ(m.ByteConfigModificati[11], 3); }},
      {"target", [&] { Scegli(pagina->CmbTarget, indice(pagina->CmbTarget, "-5")); }, CP_SCRIVI_CONFIG_MAPPA,
       [&] { EXPECT_EQ(m.ByteConfigModificati[13], 251); }},
      {"max", [&] { Scegli(pagina->CmbMaxValCorr, indice(pagina->CmbMaxValCorr, "25")); }, CP_SCRIVI_BLOCCO3,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{25, 49, 0}})); }},
      {"mindiff", [&] { Scegli(pagina->CmbMiDiff, indice(pagina->CmbMiDiff, "6")); }, CP_SCRIVI_BLOCCO3,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{6, 51, 0}})); }},
      {"delay", [&] { Scegli(pagina->CmbClosedLoopDelay, indice(pagina->CmbClosedLoopDelay, "5")); },
       CP_SCRIVI_TEMPI_OBD, [&] { EXPECT_EQ(K().ListaScritturaObd, (Lista{{5000, 2, 0}})); }},
      {"hours none", [&] { Scegli(pagina->CmbOreAdat, 0); }, CP_SCRIVI_TEMPI_OBD,
       [&] { EXPECT_EQ(K().ListaScritturaObd, (Lista{{65535, 3, 0}, {65535, 4, 0}})); }},
      {"hours", [&] { Scegli(pagina->CmbOreAdat, indice(pagina->CmbOreAdat, "20")); }, CP_SCRIVI_TEMPI_OBD,
       [&] { EXPECT_EQ(K().ListaScritturaObd, (Lista{{20, 3, 0}, {65535, 4, 0}})); }},
      {"rpm", [&] { Scegli(pagina->CmbSOH_RPM_ADAT, 2); }, CP_SCRIVI_CONFIG_MAPPA,
       [&] { EXPECT_EQ(m.ByteConfigModificati[5], 2); }},
      {"static map", [&] { pagina->ChkAdatStat->click(); }, CP_SCRIVI_BLOCCO2, [&] {
         EXPECT_EQ(K().ListaScritturaBlocco2,
                   (Lista{{pagina->ChkAdatStat->isChecked() ? 1 : 0, 2, 8}, {0, 2, 0x20}}));
       }},
      {"wizard", [&] { pagina->CmdWizSIOBDMin->click(); }, CP_SCRIVI_CONFIG_MAPPA, [&] {
         EXPECT_EQ(m.ByteConfigModificati[5], 0);
         EXPECT_EQ(m.ByteConfigModificati[11], 0);
         EXPECT_EQ(m.ByteConfigModificati[12], 112);
       }},
  };
  for (const auto& c : casi) {
    Libera();
    pagina->CmdWizSIOBDMin->setEnabled(true);
    c.edita();
    K().SlotComandoPendente = 0;
    pagina->AggiornaVisualizzazioni();
    EXPECT_EQ(K().SlotComandoPendente, c.codice) << c.nome;
    c.verifica();
    K().SlotComandoPendente = 0;
    pagina->AggiornaVisualizzazioni();
    EXPECT_EQ(K().SlotComandoPendente, 0) << c.nome;
  }
  // The history erase asks first; No marks nothing.
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  pagina->CmdCancIsto->click();
  EXPECT_EQ(FrmObd::Tag(*pagina->CmdCancIsto), "0");
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->CmdCancIsto->click();
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(K().SlotComandoPendente, CP_CANCELLA_STORICO);
}

// Table-file items that the element they feed cannot hold (a closed-loop delay whose
// milliseconds pass 32 bits, a period above a byte, a maximum correction above block
// 3's byte): the edit is dropped, its mark cleared, nothing posted, no list filled.
TEST_F(PaginaObd, ItemsTheElementCannotHoldPostNothing) {
  std::vector<std::string> righe = banco->c->Tabelle.RigheFileTabelle;
  righe.insert(righe.end(), {"[CmbClosedLoopDelay]", "0|5|99999999999", "[CmbPeriodAcq]", "1|300", "[CmbMaxValCorr]",
                             "5|256", "[CmbOreAdat]", "1|70000"});
  pagina->RiempiCmbSwtch(righe);
  pagina->AggiornaVisualizzazioni();  // the first free pass reads the samples
  const ByteConfigurazione config = banco->c->Modello.ByteConfigModificati;
  for (QComboBox* c : {pagina->CmbClosedLoopDelay, pagina->CmbPeriodAcq, pagina->CmbMaxValCorr, pagina->CmbOreAdat}) {
    SCOPED_TRACE(c->objectName().toStdString());
    Libera();
    Scegli(c, c->count() - 1);
    EXPECT_EQ(FrmObd::Tag(*c), "1");
    pagina->AggiornaVisualizzazioni();
    EXPECT_EQ(K().SlotComandoPendente, 0);
    EXPECT_EQ(FrmObd::Tag(*c), "0");
    EXPECT_EQ(K().ListaScritturaBlocco3, ListaVuota());
    EXPECT_EQ(K().ListaScritturaObd, ListaVuota());
    EXPECT_EQ(banco->c->Modello.ByteConfigModificati, config);
  }
}

TEST_F(PaginaObd, ParameterControlsFromTheEcu) {
  auto& m = banco->c->Modello;
  m.ByteConfig[12] = 7;   // first item at least 7: "8"
  m.ByteConfig[11] = 2;
  m.ByteConfig[5] = 0;
  m.ByteConfig[13] = 251;  // -5
  B(3, 49, 12);            // "15"
  B(3, 51, 50);            // none
  B(14, 3, 0xFFFF);
  B(14, 2, 500);           // "5": 5000 >= 500 (first item 0 -> 0 is not)
  B(2, 2, 0x0C);
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(T(pagina->CmbPeriodAcq->currentText()), "8");
  EXPECT_EQ(pagina->CmbSogliaVac->currentIndex(), 2);
  EXPECT_EQ(pagina->CmbSOH_RPM_ADAT->currentIndex(), 0);
  EXPECT_EQ(T(pagina->CmbTarget->currentText()), "-5");
  EXPECT_EQ(T(pagina->CmbMaxValCorr->currentText()), "15");
  EXPECT_EQ(pagina->CmbMiDiff->currentIndex(), -1);
  EXPECT_EQ(pagina->CmbOreAdat->currentIndex(), 0);
  EXPECT_EQ(T(pagina->CmbClosedLoopDelay->currentText()), "5");
  EXPECT_TRUE(pagina->ChkAdatStat->isChecked());
  EXPECT_TRUE(pagina->CmdWizSIOBDMin->isEnabled());  // byte 11 set
  EXPECT_FALSE(pagina->CmdWizNOOBDMin->isEnabled());
  EXPECT_TRUE(pagina->CmdMil->isEnabled());
  EXPECT_EQ(pagina->ColoreMil, FrmObd::COLORE_MIL_SPENTA);
  // Setting them marked nothing.
  for (QWidget* w : std::initializer_list<QWidget*>{pagina->CmbPeriodAcq, pagina->CmbTarget, pagina->ChkAdatStat,
                                                     pagina->CmbOreAdat})
    EXPECT_EQ(FrmObd::Tag(*w), "0") << w->objectName().toStdString();
  // A control the installer moved is put back only when the ECU's value changes.
  pagina->CmbPeriodAcq->setCurrentIndex(0);
  K().SlotComandoPendente = 0;
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(pagina->CmbPeriodAcq->currentIndex(), 0);
  pagina->AzzeraRiferimenti();
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(T(pagina->CmbPeriodAcq->currentText()), "8");
  // After a reset every control is drawn again, also for a value that was once a
  // "redraw" marker: a target of 125 (past the list: no item) and a period of 255.
  pagina->CmbTarget->setCurrentIndex(0);
  pagina->CmbPeriodAcq->setCurrentIndex(0);
  banco->c->Modello.ByteConfig[13] = 125;
  banco->c->Modello.ByteConfig[12] = 255;
  pagina->AzzeraRiferimenti();
  K().SlotComandoPendente = 0;
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(pagina->CmbTarget->currentIndex(), -1);
  EXPECT_EQ(pagina->CmbPeriodAcq->currentIndex(), -1);
  // The MIL button: refused without a running engine.
  banco->messaggi.Svuota();
  pagina->CmdMil->click();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Tu(27));
  B(2, 0, 1);
  B(1, 37, 1);
  pagina->CmdMil->click();
  K().SlotComandoPendente = 0;
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);
  EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{64, 2, 64}}));
}

TEST_F(PaginaObd, SelectiveFaultErase) {
  pagina->CancellazioneSelettivaDisponibile = true;
  pagina->RiempiCmbSwtch();
  ASSERT_EQ(pagina->CmbTypeEraseErr->count(), 2);
  // The third erase kind is offered exactly while the selective erase is not: the
  // resize that finds the ECU without it (no identity here) fills the list again.
  pagina->Form_Resize();
  EXPECT_FALSE(pagina->CancellazioneSelettivaDisponibile);
  ASSERT_EQ(pagina->CmbTypeEraseErr->count(), 3);
  EXPECT_EQ(T(pagina->CmbTypeEraseErr->itemText(2)), Tu(43));
  pagina->CancellazioneSelettivaDisponibile = true;
  pagina->RiempiCmbSwtch();
  ASSERT_EQ(pagina->CmbTypeEraseErr->count(), 2);
  for (QCheckBox* c : {pagina->CHK_AggiungiErrore, pagina->CHK_TogliErrore}) c->setEnabled(true);
  pagina->AggiornaVisualizzazioni();  // the sample read, then the fault information
  K().SlotComandoPendente = 0;
  pagina->AggiornaVisualizzazioni();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_INFO_ERRORI_OBD);
  B(20, 2, 0x0123);
  B(20, 3, 0x5ABC);
  B(20, 7, 0x0420);
  pagina->cmbManagError_Click();
  ASSERT_EQ(pagina->LST_Selettivo->count(), 3);
  EXPECT_EQ(T(pagina->LST_Selettivo->item(2)->text()), "P0420");
  auto servi = [&] {
    K().SlotComandoPendente = 0;
    K().ListaErroriSelettivi = ListaVuota();
    banco->messaggi.Svuota();
    pagina->AggiornaVisualizzazioni();
  };
  auto aggiungi = [&](const char* testo) {
    pagina->TXT_Errore->setText(testo);
    pagina->CHK_AggiungiErrore->click();
    EXPECT_FALSE(pagina->CHK_AggiungiErrore->isEnabled());
    servi();
    EXPECT_TRUE(pagina->CHK_AggiungiErrore->isEnabled());
    EXPECT_FALSE(pagina->CHK_AggiungiErrore->isChecked());
  };
  struct Caso {
    const char* testo;
    int messaggio;  // 0: written
    Lista lista;
  } casi[] = {
      {"X0123", 48, ListaVuota()},
      {"P0000", 48, ListaVuota()},
      {"P0420", 49, ListaVuota()},
      {"  P0301 ", 0, {{0x0301, 4, 0}}},  // the lowest free slot
  };
  for (const auto& c : casi) {
    aggiungi(c.testo);
    if (c.messaggio) {
      ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u) << c.testo;
      EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Tu(c.messaggio));
      EXPECT_EQ(K().SlotComandoPendente, 0);
    } else {
      EXPECT_TRUE(banco->messaggi.Mostrati().empty());
      EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_ERRORI_SELETTIVI);
    }
    EXPECT_EQ(K().ListaErroriSelettivi, c.lista) << c.testo;
  }
  for (int e = 2; e <= 26; ++e) B(20, e, 0x0100 + e);
  aggiungi("P0999");
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Tu(50));
  // Remove: nothing selected, then the code of slot 5.
  pagina->AggiornaElencoErroriSelettiviOBD();
  pagina->CHK_TogliErrore->click();
  servi();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Tu(53));
  pagina->LST_Selettivo->setCurrentRow(3);
  pagina->CHK_TogliErrore->click();
  servi();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_ERRORI_SELETTIVI);
  EXPECT_EQ(K().ListaErroriSelettivi, (Lista{{0, 5, 0}}));
  // Erase type: with the lamp switch-off offered and off, position 1 also switches it on.
  B(12, 84, 0x80);
  B(12, 25, 0);
  Scegli(pagina->CmbTypeEraseErr, 1);
  servi();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_DATI_OBD_ERRORI_SELETTIVI);
  EXPECT_EQ(K().ListaScritturaBlocco12, (Lista{{1, 25, 0}}));
  EXPECT_EQ(K().ListaErroriSelettivi, (Lista{{0, 0, 1}, {8, 0, 8}}));
  B(12, 25, 1);
  K().ListaScritturaBlocco12 = ListaVuota();
  pagina->CmbTypeEraseErr->setCurrentIndex(0);
  Scegli(pagina->CmbTypeEraseErr, 0);
  servi();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_DATI_OBD_ERRORI_SELETTIVI);
  EXPECT_EQ(K().ListaScritturaBlocco12, (Lista{{0, 25, 0}}));
  // Key-off refused by block 3 element 33 bit 0; key-on written.
  B(3, 33, 1);
  pagina->chkEraseKeyOff->click();
  servi();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Tu(38));
  EXPECT_EQ(K().SlotComandoPendente, 0);
  pagina->chkEraseKeyOn->click();
  servi();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_ERRORI_SELETTIVI);
  EXPECT_EQ(K().ListaErroriSelettivi, (Lista{{16, 0, 16}}));
  // The boxes follow block 20 element 0.
  B(20, 0, 0x12);
  pagina->chkEraseKeyOn->setChecked(false);
  K().SlotComandoPendente = 0;
  pagina->AggiornaVisualizzazioni();
  EXPECT_TRUE(pagina->chkEraseKeyOn->isChecked());
  EXPECT_TRUE(pagina->chkEraseKeyOff->isChecked());
  EXPECT_EQ(FrmObd::Tag(*pagina->chkEraseKeyOn), "");
}

TEST_F(PaginaObd, LiveReadOutsAndButtons) {
  auto testo = [&](QLabel* l) { return T(l->text()); };
  // No OBD reading: dashes everywhere, the run button.
  B(2, 2, 0);
  B(12, 0, 1);
  pagina->AggiornaVisualizzazione();
  for (QLabel* l : {pagina->LblPidVal06, pagina->LblPidVal09, pagina->LblPidVal03_B1, pagina->LblMediaObd})
    EXPECT_EQ(testo(l), " - - ") << l->objectName().toStdString();
  EXPECT_EQ(testo(pagina->LblNumEcuObd), M(13) + " - - ");
  EXPECT_TRUE(pagina->CmdRunObd->isVisibleTo(pagina.get()));
  EXPECT_FALSE(pagina->CmdStopObd->isVisibleTo(pagina.get()));
  EXPECT_FALSE(pagina->ShpPuntoMediaObd->isVisibleTo(pagina.get()));
  // Reading but no ECU answered: still dashes, yet the stop button.
  B(2, 2, 4);
  B(12, 0, 0);
  pagina->AggiornaVisualizzazione();
  EXPECT_EQ(testo(pagina->LblPidVal06), " - - ");
  EXPECT_FALSE(pagina->CmdRunObd->isVisibleTo(pagina.get()));
  EXPECT_TRUE(pagina->CmdStopObd->isVisibleTo(pagina.get()));
  // Values.
  B(12, 0, 1);
  B(12, 1, 5);
  B(12, 14, 0x05);
  B(12, 15, 0xDA);
  B(12, 16, 0x10);
  B(12, 17, 0xF1);
  B(12, 18, 0);
  B(12, 26, 0x0A);
  B(12, 27, 0);
  B(12, 19, 1);
  B(12, 30, 136);
  B(12, 20, 1);
  B(12, 34, 120);
  B(12, 21, 0);  // PID 08 not offered
  B(12, 22, 1);
  B(12, 42, 128);
  B(12, 32, 255);
  B(3, 49, 15);
  B(3, 51, 3);
  banco->c->Modello.ByteConfig[13] = 254;  // target -2
  pagina->AggiornaVisualizzazione();
  EXPECT_EQ(testo(pagina->LblNumEcuObd), "NUM ECU: 1\r\nINIT: CAN STD250\r\nADR: 05DA10F1");
  EXPECT_EQ(testo(pagina->LblPidVal03_B1), M(3));
  EXPECT_EQ(T(pagina->LblPidVal03_B1->toolTip()), M(3));
  EXPECT_EQ(testo(pagina->LblPidVal03_B2), M(7));
  EXPECT_EQ(testo(pagina->LblPidVal06), "6,2");
  EXPECT_EQ(testo(pagina->LblPidVal07), "-6,2");
  EXPECT_EQ(testo(pagina->LblPidVal08), " - - ");
  EXPECT_EQ(testo(pagina->LblPidVal09), "0");
  EXPECT_EQ(testo(pagina->LblMediaObd), "-1");
  EXPECT_EQ(testo(pagina->LblObdValMedio4), "13");
  EXPECT_EQ(testo(pagina->LblObdValMedio2), "-2");
  EXPECT_EQ(testo(pagina->LblObdValMedio0), "-17");
  EXPECT_TRUE(pagina->ShpPuntoMediaObd->isVisibleTo(pagina.get()));
  EXPECT_EQ(pagina->PuntoMediaTop(), 1700 + 750 + 50 - 45);  // -1 sits one unit below the centre
  EXPECT_EQ(pagina->BandaAltezza(), 300);
  // PID 03 not offered.
  B(12, 18, -1);
  pagina->AggiornaVisualizzazione();
  EXPECT_EQ(testo(pagina->LblPidVal03_B1), " - - ");
  EXPECT_EQ(T(pagina->LblPidVal03_B1->toolTip()), "");
  // Bit 4 hides the run button while reading is off.
  B(2, 2, 0x10);
  pagina->AggiornaVisualizzazione();
  EXPECT_FALSE(pagina->CmdRunObd->isVisibleTo(pagina.get()));
}

TEST_F(PaginaObd, ProportionalLayoutAndPicture) {
  pagina->resize(Twips::InPixel(FrmObd::LARGHEZZA_PROGETTO), Twips::InPixel(FrmObd::ALTEZZA_PROGETTO));
  pagina->show();
  QApplication::processEvents();
  pagina->Form_Resize();
  const int l0 = pagina->CmdStopObd->x();
  const int w0 = pagina->CmdStopObd->width();
  EXPECT_EQ(pagina->LblAbilObd->font().pointSizeF(), 8.0);  // 8.25 rounded to whole points
  pagina->resize(Twips::InPixel(FrmObd::LARGHEZZA_PROGETTO * 3 / 2), Twips::InPixel(FrmObd::ALTEZZA_PROGETTO));
  QApplication::processEvents();
  pagina->Form_Resize();
  EXPECT_NEAR(pagina->FattoreScala, 1.5, 0.01);
  EXPECT_NEAR(pagina->CmdStopObd->x(), l0 * 1.5, 2);
  EXPECT_NEAR(pagina->CmdStopObd->width(), w0 * 1.5, 2);
  EXPECT_EQ(pagina->LblAbilObd->font().pointSizeF(), 12.0);  // 8.25 x 1.5 = 12.4
  // No selective erase for the bench's ECU: its controls are hidden.
  EXPECT_FALSE(pagina->CmbTypeEraseErr->isVisibleTo(pagina.get()));
  pagina->resize(Twips::InPixel(FrmObd::LARGHEZZA_PROGETTO), Twips::InPixel(FrmObd::ALTEZZA_PROGETTO));
  pagina->Form_Resize();
  B(2, 2, 0x0C);
  B(12, 84, 0x81);
  B(12, 0, 1);
  B(12, 1, 6);
  B(12, 19, 1);
  B(12, 30, 140);
  B(12, 32, 4);
  B(3, 49, 15);
  B(3, 51, 3);
  pagina->PreparaPagina();
  pagina->AggiornaRealTime();
  QApplication::processEvents();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_pages_obd");
  QDir().mkpath(cartella);
  EXPECT_TRUE(pagina->grab().save(cartella + "/FrmObd.png"));
}

}  // namespace
