// The adaptive map page as the program builds it (its factory and page services, no
// hook bound here), over the shipped settings, dictionary and table file: what the
// page shows for block values, what each button and setting posts through the cycle,
// the order of the requests and of the table reads, edit mode with its refusals, the
// write of the grid, the lamps, the bar and the layout. A picture of the page lands in
// <build>/test-output/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <chrono>
#include <memory>

#include "common/ModGlobFunct.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/FabbricaPagine.h"
#include "main/pages/adaptive/FRM_GSKMap.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"

namespace {

using Lista = std::vector<RecScrittura>;

class PaginaMappaAdattativa : public ::testing::Test {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(".");
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(*banco->finestra, fabbrica);
    banco->c->Pagine.ImpostaServizi(servizi.get());
    p = dynamic_cast<FRM_GSKMap*>(banco->Form(IdForm::FRM_GSKMap));
    ASSERT_NE(p, nullptr);
    p->CaricaLingua();
    p->RiempiCmbSwtch();
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    banco->c->Pagine.ImpostaServizi(nullptr);
    servizi.reset();
    banco.reset();
  }

  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  TabelleEstese& E() { return banco->c->Estese; }
  std::string V(int k) { return ModLingue::VoceDopoMarcatore(banco->c->Lingue.Dizionario,
                                                             ModLingue::TrovaMarcatore(banco->c->Lingue.Dizionario,
                                                                                       "[FrmMapAdat]"),
                                                             k); }
  static std::string T(const QString& s) { return TestoQt::AByte(s); }
  void Apri() { banco->finestra->SelezioneScheda(SCHEDA_MAPPA_ADATTATIVA); }
  void Libera() {
    K().SlotComandoPendente = 0;
    K().ListaScritturaBlocco2 = ListaVuota();
    K().ListaScritturaBlocco3 = ListaVuota();
    K().ListaScritturaObd = ListaVuota();
  }
  // One cycle with a free slot and no table read due.
  int32_t Ciclo() {
    Libera();
    p->ProssimaLetturaExt = 1e300;
    p->GestioneMAP();
    return K().SlotComandoPendente;
  }
  void Scegli(QComboBox* c, int i) {
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  std::string Tabella(uint8_t b) { return std::string(240, static_cast<char>(b)); }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FRM_GSKMap* p = nullptr;
};

TEST_F(PaginaMappaAdattativa, OpeningShowsTheSettingsAndRaisesNoRequest) {
  B(BLOCCO_STATO, 2, 0x20);
  B(BLOCCO_STATO, 5, 0x14);
  B(BLOCCO_CONFIGURAZIONE, 49, 20);
  B(BLOCCO_CONFIGURAZIONE, 51, 3);
  B(BLOCCO_OBD_TEMPI, 2, 10000);
  B(BLOCCO_OBD_TEMPI, 3, 65535);
  B(BLOCCO_OBD_TEMPI, 33, 7);
  banco->c->Modello.ByteConfig[12] = 2;
  banco->c->Modello.ByteConfig[13] = 0xF6;
  Apri();
  EXPECT_FALSE(p->isHidden());
  EXPECT_EQ(T(p->lbltitlemap->text()), V(1));
  EXPECT_EQ(p->cmbadaptivemode->currentIndex(), 3);
  EXPECT_TRUE(p->cmdattivaadattativita->Value());
  EXPECT_TRUE(p->chkabiladatmap->isChecked());
  EXPECT_TRUE(p->chkmapmon->isChecked());
  EXPECT_TRUE(p->chkmaptmode->isChecked());
  EXPECT_EQ(T(p->cmbmapvalmax->currentText()), "20");
  EXPECT_EQ(T(p->cmbmaptolleranza->currentText()), "3");
  EXPECT_EQ(T(p->cmbmapopenloopdelay->currentText()), "10");
  EXPECT_EQ(p->cmbmaporeadat->currentIndex(), 0);
  EXPECT_EQ(T(p->cmbmaporeadat->itemText(0)), p->PrimaVoceOreAdat);
  EXPECT_FALSE(p->PrimaVoceOreAdat.empty());
  EXPECT_EQ(T(p->lblmaptarget->text()), "-10");
  EXPECT_EQ(T(p->txtjumper[3]->text()), "7");
  EXPECT_EQ(p->TempoStabilitaMax, 5);
  EXPECT_EQ(p->TargetMin, -10);
  // Headings: the lower band edges.
  EXPECT_EQ(p->Griglia->Testo(0, 1), "0");
  EXPECT_EQ(p->Griglia->Testo(0, 16), "6144");
  EXPECT_EQ(p->Griglia->Testo(15, 0), "960");
  // The target -10 puts its pointer left of the gradient's middle.
  const QRect g = Twips::GeometriaTwips(*p->imggradientetarget);
  const QRect q = Twips::GeometriaTwips(*p->imgpuntatoretarget);
  EXPECT_LT(q.left() + q.width() / 2, g.left() + g.width() / 2);
  // A map ECU shows the small map, a line ECU the small line.
  EXPECT_TRUE(p->PicMappa->isVisibleTo(p));
  EXPECT_FALSE(p->pctretta->isVisibleTo(p));
  banco->c->Modello.ByteConfig[15] |= 0x04;
  p->VisualizzaExperz(false);
  EXPECT_FALSE(p->PicMappa->isVisibleTo(p));
  EXPECT_TRUE(p->pctretta->isVisibleTo(p));
  banco->c->Modello.ByteConfig[15] &= static_cast<uint8_t>(~0x04);
  p->VisualizzaExperz(false);
  // Normal view with the target group.
  EXPECT_FALSE(p->frmexperz->isVisibleTo(p));
  EXPECT_TRUE(p->lblmaptarget->isVisibleTo(p));
  EXPECT_TRUE(p->CMD_Experz->isVisibleTo(p));
  // The settings filled from the ECU left every request flag down.
  for (QWidget* w : std::initializer_list<QWidget*>{p->cmbadaptivemode, p->cmbmapvalmax, p->cmbmaptolleranza,
                                                     p->cmbmaporeadat, p->chkabiladatmap, p->chkmapmon,
                                                     p->chkmaptmode, p->cmdattivaadattativita})
    EXPECT_EQ(FRM_GSKMap::Tag(*w), "0") << w->objectName().toStdString();
  // The first read the page posts is the result table, then petrol, gas, history.
  std::vector<int32_t> letture;
  for (int i = 0; i < 5; ++i) {
    Libera();
    p->ProssimaLetturaExt = 0;
    p->GestioneMAP();
    letture.push_back(K().SlotComandoPendente);
  }
  EXPECT_EQ(letture, (std::vector<int32_t>{66, 64, 65, 67, 66}));
  // A read is not posted again before its 0.5 s.
  Libera();
  p->GestioneMAP();
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

TEST_F(PaginaMappaAdattativa, EachControlPostsItsWrite) {
  B(BLOCCO_STATO, 2, 0);
  B(BLOCCO_STATO, 5, 0);
  Apri();
  auto& m = banco->c->Modello;
  struct Caso {
    std::string nome;
    std::function<void()> premi;
    int32_t codice;
    std::function<void()> verifica;
  };
  p->TempoStabilitaMax = 5;
  const Caso casi[] = {
      {"mode entry 2", [&] { Scegli(p->cmbadaptivemode, 2); }, 27,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{1, 2, 0x20}, {1, 5, 0x04}, {0, 5, 0x10}})); }},
      {"petrol lock", [&] { p->cmdbloccapetrolio->Clicca(); }, 27,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{1, 5, 0x08}})); }},
      {"petrol free", [&] { p->cmdliberapetrolio->Clicca(); }, 27,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{0, 5, 0x08}})); }},
      {"stability down at the maximum",
       [&] {
         m.ByteConfig[12] = 5;
         p->cmdtempostabilitadown->Clicca();
       },
       28, [&] { EXPECT_EQ(m.ByteConfigModificati[12], 5); }},
      {"stability up", [&] { p->cmdtempostabilitaup->Clicca(); }, 28, [&] { EXPECT_EQ(m.ByteConfigModificati[12], 4); }},
      {"target down from -3",
       [&] {
         m.ByteConfig[13] = static_cast<uint8_t>(-3);
         p->cmtargetdown->Clicca();
       },
       28, [&] { EXPECT_EQ(m.ByteConfigModificati[13], 252); }},
      {"target up", [&] { p->cmtargetup->Clicca(); }, 28, [&] { EXPECT_EQ(m.ByteConfigModificati[13], 254); }},
      {"zero result", [&] { p->cmdazzeraresult->Clicca(); }, 73, [] {}},
      {"clear petrol", [&] { p->cmdresetcampbenz->Clicca(); }, 68, [] {}},
      {"clear gas", [&] { p->cmdresetcampgas->Clicca(); }, 69, [] {}},
      {"clear history", [&] { p->cmdresetistogram->click(); }, 70, [] {}},
      {"map enabled box", [&] { p->chkabiladatmap->click(); }, 27,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{1, 5, 0x04}})); }},
      {"monitor box", [&] { p->chkmapmon->click(); }, 27,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{1, 5, 0x10}})); }},
      {"T mode box", [&] { p->chkmaptmode->click(); }, 27,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{1, 2, 0x20}})); }},
      {"maximum value", [&] { Scegli(p->cmbmapvalmax, 1); }, 7,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{10, 49, 0}})); }},
      {"open-loop delay", [&] { Scegli(p->cmbmapopenloopdelay, 2); }, 49,
       [&] { EXPECT_EQ(K().ListaScritturaObd, (Lista{{10000, 2, 0}})); }},
      {"hours first entry", [&] { Scegli(p->cmbmaporeadat, 0); }, 49,
       [&] { EXPECT_EQ(K().ListaScritturaObd, (Lista{{65535, 3, 0}, {65535, 4, 0}})); }},
      {"hours", [&] { Scegli(p->cmbmaporeadat, 2); }, 49,
       [&] { EXPECT_EQ(K().ListaScritturaObd, (Lista{{2, 3, 0}, {65535, 4, 0}})); }},
      {"temperature", [&] { Scegli(p->cmbmaptemperatura, 1); }, 15,
       [&] {
         EXPECT_EQ(K().CompensazioneDaScrivere, 3);
         EXPECT_FALSE(K().TramaScritturaBlocco9.empty());
       }},
      {"tolerance", [&] { Scegli(p->cmbmaptolleranza, 3); }, 7,
       [&] { EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{4, 51, 0}})); }},
      {"agent timing", [&] { Scegli(p->cmbagentecorrettivotiming, 6); }, 49,
       [&] { EXPECT_EQ(K().ListaScritturaObd, (Lista{{6, 1, 0}})); }},
      {"jump limits",
       [&] {
         for (int i = 0; i < 15; ++i) p->txtjumper[static_cast<size_t>(i)]->setText(QString::number(i + 2));
         p->cmddownloadscala->click();
       },
       49,
       [&] {
         ASSERT_EQ(K().ListaScritturaObd.size(), 15u);
         EXPECT_EQ(K().ListaScritturaObd[14], (RecScrittura{16, 44, 0}));
       }},
      {"adaptivity on",
       [&] { p->cmdattivaadattativita->Clicca(); }, 1,
       [&] {
         EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{1, 2, 0x20}, {4, 5, 0x04}, {0, 5, 0x10}}));
         EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{50, 49, 0}, {8, 51, 0}}));
         ASSERT_EQ(K().ListaScritturaObd.size(), 16u);
         EXPECT_EQ(m.ByteConfigModificati[12], 3);
       }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    c.premi();
    EXPECT_EQ(Ciclo(), c.codice);
    c.verifica();
    EXPECT_EQ(Ciclo(), 0);  // the request was taken once
  }
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
}

// Table-file entries that their element cannot hold (block 3's maximum value is a
// byte, the open-loop delay's milliseconds a word, the hours a word): the request is
// taken and nothing is written.
TEST_F(PaginaMappaAdattativa, EntriesTheirElementCannotHoldWriteNothing) {
  std::vector<std::string> righe = banco->c->Tabelle.RigheFileTabelle;
  righe.insert(righe.end(), {"[CmbMaxValCorr]", "5|256", "[CmbMiDiff]", "1|-1", "[CmbClosedLoopDelay]",
                             "0|65.536", "[CmbOreAdat]", "1|99999999999"});
  p->RiempiCmbSwtch(righe);
  Apri();
  for (QComboBox* c : {p->cmbmapvalmax, p->cmbmaptolleranza, p->cmbmapopenloopdelay, p->cmbmaporeadat}) {
    SCOPED_TRACE(c->objectName().toStdString());
    Scegli(c, c->count() - 1);
    EXPECT_EQ(Ciclo(), 0);
    EXPECT_EQ(FRM_GSKMap::Tag(*c), "0");
    EXPECT_EQ(K().ListaScritturaBlocco3, ListaVuota());
    EXPECT_EQ(K().ListaScritturaObd, ListaVuota());
  }
}

TEST_F(PaginaMappaAdattativa, RequestsWaitForTheSlotAndGoInOrder) {
  Apri();
  p->cmdmapup->Enabled(true);
  p->cmdmapup->Clicca();
  p->cmdazzeraresult->Clicca();
  K().SlotComandoPendente = 33;
  p->ProssimaLetturaExt = 0;
  p->GestioneMAP();
  EXPECT_EQ(K().SlotComandoPendente, 33);  // nothing taken, nothing polled
  EXPECT_EQ(FRM_GSKMap::Tag(*p->cmdazzeraresult), "1");
  EXPECT_EQ(Ciclo(), 73);  // the zeroing (7) comes before the nudge (14)
  EXPECT_EQ(FRM_GSKMap::Tag(*p->cmdmapup), "1");
  EXPECT_EQ(Ciclo(), 0);
  EXPECT_EQ(FRM_GSKMap::Tag(*p->cmdmapup), "0");
  EXPECT_TRUE(p->MappaModificata);

  // A choice still waiting survives the refresh another write makes (and the status
  // refresh of every cycle) and is sent as chosen.
  B(BLOCCO_OBD_TEMPI, 1, 0);
  B(BLOCCO_STATO, 5, 0);
  Scegli(p->cmbagentecorrettivotiming, 6);
  p->chkmapmon->click();
  K().SlotComandoPendente = 7;
  p->GestioneMAP();
  p->AggiornaSelezioniUnaTantum();
  EXPECT_EQ(p->cmbagentecorrettivotiming->currentIndex(), 6);
  EXPECT_TRUE(p->chkmapmon->isChecked());
  EXPECT_EQ(Ciclo(), CP_SCRIVI_BLOCCO2);
  EXPECT_EQ(K().ListaScritturaBlocco2, (Lista{{1, 5, 0x10}}));
  EXPECT_EQ(Ciclo(), CP_SCRIVI_TEMPI_OBD);
  EXPECT_EQ(K().ListaScritturaObd, (Lista{{6, 1, 0}}));
}

TEST_F(PaginaMappaAdattativa, EditModeNudgeSmoothAndWrite) {
  B(BLOCCO_STATO, 2, 0);
  B(BLOCCO_STATO, 5, 0);
  std::string r = Tabella(0);
  r[0] = static_cast<char>(200);  // -56
  E().CampioniRisultatoExt = r;
  Apri();
  Ciclo();
  EXPECT_EQ(p->Griglia->Testo(1, 1), "-56");
  EXPECT_TRUE(p->cmdabilmodificazione->Enabled());
  // Edit mode on: the grid takes the selection, the edit buttons come alive.
  p->cmdabilmodificazione->Clicca();
  EXPECT_TRUE(p->GrdMapAdat->isEnabled());
  EXPECT_TRUE(p->cmdscrivivalori->Enabled());
  EXPECT_FALSE(p->cmbvisselect->isEnabled());
  EXPECT_FALSE(p->cmdazzeraresult->Enabled());
  p->Griglia->ImpostaCella(1, 1);
  p->Griglia->ImpostaFineSelezione(1, 2);
  p->cmdmapup->Clicca();
  Ciclo();
  EXPECT_EQ(p->Griglia->Testo(1, 1), "-55");
  EXPECT_EQ(p->Griglia->Testo(1, 2), "1");
  // A new table read does not overwrite the edited grid.
  E().CampioniRisultatoExt = Tabella(5);
  Ciclo();
  EXPECT_EQ(p->Griglia->Testo(1, 1), "-55");
  // A cell without a number refuses the write and names the cell.
  p->Griglia->ImpostaTesto(3, 4, "x");
  p->cmdscrivivalori->Clicca();
  EXPECT_EQ(Ciclo(), 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find("MAP 192 / rpm 1280"), std::string::npos)
      << banco->messaggi.Mostrati()[0].Testo;
  EXPECT_TRUE(p->cmdabilmodificazione->Value());
  // A value past the byte goes as 127; the write leaves edit mode.
  p->Griglia->ImpostaTesto(3, 4, "300");
  p->cmdscrivivalori->Clicca();
  EXPECT_EQ(Ciclo(), CP_SCRIVI_VALORI_RISULTATO_EXT);
  ASSERT_EQ(E().CampioniRisultatoExt.size(), 240u);
  EXPECT_EQ(static_cast<uint8_t>(E().CampioniRisultatoExt[0]), 201);  // -55
  EXPECT_EQ(static_cast<uint8_t>(E().CampioniRisultatoExt[2 * 16 + 3]), 127);
  EXPECT_FALSE(p->cmdabilmodificazione->Value());
  EXPECT_FALSE(p->GrdMapAdat->isEnabled());
  EXPECT_FALSE(p->MappaModificata);
}

TEST_F(PaginaMappaAdattativa, SmoothingReloadAndLeavingWithChanges) {
  B(BLOCCO_STATO, 2, 0);
  B(BLOCCO_STATO, 5, 0);
  B(BLOCCO_CONFIGURAZIONE, 51, 0);
  std::string r = Tabella(0);
  for (int c = 0; c < 16; ++c) r[static_cast<size_t>(14 * 16 + c)] = 28;  // row 14 at 28, row 0 at 0
  E().CampioniRisultatoExt = r;
  E().CampioniBenzinaExt = Tabella(0);
  E().CampioniGasExt = Tabella(0);
  Apri();
  Ciclo();
  p->cmdabilmodificazione->Clicca();
  p->cmdadattaviasw->Clicca();
  Ciclo();
  EXPECT_EQ(p->Griglia->Testo(8, 1), "14");  // the blend of rows 0 and 14 (step 2 per row)
  EXPECT_TRUE(p->MappaModificata);
  // Leaving with unsaved changes asks; No keeps edit mode and the grid.
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  p->cmdabilmodificazione->Clicca();
  EXPECT_TRUE(p->cmdabilmodificazione->Value());
  EXPECT_EQ(p->Griglia->Testo(8, 1), "14");
  // Reload drops the changes.
  p->cmdreload->Clicca();
  Ciclo();
  EXPECT_EQ(p->Griglia->Testo(8, 1), "0");
  EXPECT_FALSE(p->MappaModificata);
  p->cmdabilmodificazione->Clicca();
  EXPECT_FALSE(p->cmdabilmodificazione->Value());
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 1u);  // only the one question
}

TEST_F(PaginaMappaAdattativa, RefusalsAndLocks) {
  // Edit mode with MAP adaptivity running: entry 48, edit mode stays off.
  B(BLOCCO_STATO, 2, 0x20);
  B(BLOCCO_STATO, 5, 0x04);
  Apri();
  p->cmdabilmodificazione->Clicca();
  EXPECT_FALSE(p->cmdabilmodificazione->Value());
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, V(48));
  // Adaptivity asked while OBD adaptivity runs: entry 50, button released, no request.
  B(BLOCCO_STATO, 2, 0x04);
  B(BLOCCO_STATO, 5, 0);
  p->AggiornaSelezioniUnaTantum();
  p->cmdattivaadattativita->Clicca();
  EXPECT_FALSE(p->cmdattivaadattativita->Value());
  EXPECT_EQ(FRM_GSKMap::Tag(*p->cmdattivaadattativita), "0");
  EXPECT_EQ(banco->messaggi.Mostrati().back().Testo, V(50));
  // Block 15 element 5 bit 0x08: entry 51, critical.
  B(BLOCCO_STATO, 2, 0);
  B(BLOCCO_SERVIZIO, 5, 0x08);
  p->cmdattivaadattativita->Clicca();
  EXPECT_FALSE(p->cmdattivaadattativita->Value());
  EXPECT_EQ(banco->messaggi.Mostrati().back().Testo, V(51));
  EXPECT_EQ(banco->messaggi.Mostrati().back().Icona, IconaMessaggio::Critico);
  EXPECT_EQ(Ciclo(), 0);

  // Locks: without the ECU's lock bits read, nothing is written.
  B(BLOCCO_SERVIZIO, 5, 0);
  E().CampioniRisultatoExt = Tabella(1);
  Ciclo();
  p->cmdabilmodificazione->Clicca();
  ASSERT_TRUE(p->cmdabilmodificazione->Value());
  p->Griglia->ImpostaCella(2, 2);
  p->Griglia->ImpostaFineSelezione(2, 3);
  p->GrdMapAdat_MouseDown(2, 500, 300);
  EXPECT_TRUE(p->frmmenumobile->isVisibleTo(p));
  p->cmdbloccarisult->Clicca();
  EXPECT_FALSE(p->frmmenumobile->isVisibleTo(p));
  EXPECT_EQ(Ciclo(), 0);
  EXPECT_EQ(banco->messaggi.Mostrati().back().Testo, V(54));
  // With them read: the two cells locked, the 31st byte on kept.
  E().BitBloccaMappa = std::string(30, '\0') + "XY";
  p->cmdbloccarisult->Clicca();
  EXPECT_EQ(Ciclo(), CP_SCRIVI_BIT_BLOCCA_MAPPA);
  ASSERT_EQ(E().BitBloccaMappa.size(), 32u);
  EXPECT_EQ(static_cast<uint8_t>(E().BitBloccaMappa[2]), 0x06);  // cells 17 and 18
  EXPECT_EQ(E().BitBloccaMappa.substr(30), "XY");
  p->cmdliberarisult->Clicca();
  EXPECT_EQ(Ciclo(), CP_SCRIVI_BIT_BLOCCA_MAPPA);
  EXPECT_EQ(E().BitBloccaMappa[2], '\0');
  p->GrdMapAdat_MouseDown(1, 10, 10);
  EXPECT_FALSE(p->frmmenumobile->isVisibleTo(p));
  p->cmdescirisult->Clicca();
  EXPECT_EQ(Ciclo(), 0);

  // A jump limit that is no number (or no byte) refuses the whole write, naming its row.
  for (const char* sbagliato : {"x", "300"}) {
    p->txtjumper[2]->setText(sbagliato);
    p->cmddownloadscala->click();
    EXPECT_EQ(Ciclo(), 0) << sbagliato;
    EXPECT_NE(banco->messaggi.Mostrati().back().Testo.find("MAP 192"), std::string::npos)
        << banco->messaggi.Mostrati().back().Testo;
  }

  // Table-file lists without a number keep the page's ranges; numbers beyond the
  // byte are held to it.
  p->RiempiCmbSwtch({"[CmbTarget]", "a|b", "[CmbPeriodAcqMAP]", "-"});
  EXPECT_EQ(p->TargetMin, -10);
  EXPECT_EQ(p->TargetMax, 10);
  EXPECT_EQ(p->TempoStabilitaMax, 5);
  p->RiempiCmbSwtch({"[CmbTarget]", "-500|400", "[CmbPeriodAcqMAP]", "2|900"});
  EXPECT_EQ(p->TargetMin, -128);
  EXPECT_EQ(p->TargetMax, 127);
  EXPECT_EQ(p->TempoStabilitaMin, 2);
  EXPECT_EQ(p->TempoStabilitaMax, 255);
}

TEST_F(PaginaMappaAdattativa, LampsBarViewsColoursAndLayout) {
  Apri();
  struct Caso {
    int32_t flag;
    uint32_t lampada0, stabilita;
  } casi[] = {{0x01, 0xFFFFFF, 0xFFFF}, {0x07, 0xFFFFFF, 0xFF00}, {0x06, 0, 0xFF}};
  for (const auto& c : casi) {
    B(BLOCCO_TEMPO_REALE, 52, c.flag);
    Ciclo();
    EXPECT_EQ(p->ColoreFlag[0], c.lampada0) << c.flag;
    EXPECT_EQ(p->ColoreStabilita, c.stabilita) << c.flag;
  }
  // Bar: 3 covered rows, 38 samples; the same count in other rows still redraws.
  std::string s(240, '\0');
  for (int i = 0; i < 16 * 2 + 4; ++i) s[static_cast<size_t>(i)] = 1;   // rows 0, 1, and 4 in row 2
  s[100] = s[140] = 1;                                                 // 38
  E().CampioniBenzinaExt = s;
  Ciclo();
  EXPECT_EQ(T(p->lblriempimento->text()), "42.9 % (38/240)");
  EXPECT_EQ(p->ColoreBarra, 0xFFFFu);
  std::string altro(240, '\0');
  for (int i = 0; i < 38; ++i) altro[static_cast<size_t>(i * 6)] = 1;  // 38 samples spread thin
  E().CampioniBenzinaExt = altro;
  Ciclo();
  EXPECT_NE(T(p->lblriempimento->text()), "42.9 % (38/240)");

  // Views: the petrol samples unsigned, edit mode not offered; the colouring by
  // samples (the button's design state).
  s[5] = static_cast<char>(200);
  E().CampioniBenzinaExt = s;
  E().CampioniGasExt = std::string(240, '\0');
  Scegli(p->cmbvisselect, 0);
  Ciclo();
  EXPECT_EQ(p->Griglia->Testo(1, 6), "200");
  EXPECT_FALSE(p->cmdabilmodificazione->Enabled());
  EXPECT_EQ(p->Griglia->ColoreCella(1, 1), 0xFFFFu);    // petrol only: yellow
  EXPECT_EQ(p->Griglia->ColoreCella(15, 16), 0xFFFFFFu);  // none: white
  // Gradient colouring by the button.
  p->cmdcambiacolorazione->Clicca();
  Ciclo();
  EXPECT_EQ(p->Griglia->ColoreCella(1, 6), static_cast<uint32_t>(180 + 180 * 256 + 255 * 65536));

  // Expert view and back.
  p->CMD_Experz->Clicca();
  EXPECT_TRUE(p->frmexperz->isVisibleTo(p));
  EXPECT_TRUE(p->txtjumper[0]->isVisibleTo(p));
  p->txtjumper[3]->setText("9");
  emit p->txtjumper[3]->textEdited("9");
  EXPECT_NE(p->txtjumper[3]->styleSheet().indexOf("#ffff00"), -1);
  EXPECT_EQ(p->txtjumper[2]->styleSheet().indexOf("#ffff00"), -1);
  p->CMD_Close->Clicca();
  EXPECT_FALSE(p->frmexperz->isVisibleTo(p));

  // The sound switch and its tooltip follow the button.
  p->CHK_Audio->Clicca();
  Ciclo();
  EXPECT_EQ(p->CHK_Audio->ToolTipText(), V(27));

  // Layout: 15000 x 8756 twips gives columns of 476 and rows of 417 (to the pixel).
  p->resize(Twips::InPixel(15000), Twips::InPixel(8756));
  p->Form_Resize();
  EXPECT_NEAR(Twips::DaPixel(p->GrdMapAdat->columnWidth(3)), 476, 15);
  EXPECT_NEAR(Twips::DaPixel(p->GrdMapAdat->rowHeight(3)), 417, 15);
  EXPECT_EQ(p->shpflagmon[0]->width(), p->shpflagmon[0]->height());
  banco->Fotografa("pagina_mappa_adattativa");
}

}  // namespace

namespace {

TEST_F(PaginaMappaAdattativa, SoundsLanguageEscAndRefreshTime) {
  B(BLOCCO_STATO, 1, 0);             // on petrol
  B(BLOCCO_STATO, 5, 0);
  B(BLOCCO_TEMPO_REALE, 37, 0x01);   // running
  B(BLOCCO_TEMPO_REALE, 52, 0x07);   // sampling
  B(BLOCCO_TEMPO_REALE, 48, 448);    // MAP row 6
  B(BLOCCO_TEMPO_REALE, 32, 1500);   // rpm column 3: cell 99
  E().CampioniBenzinaExt = Tabella(0);
  Apri();
  p->CHK_Audio->Clicca();
  auto passo = [&] {
    p->ProssimoSuono = 0;
    Ciclo();
  };
  passo();
  passo();
  EXPECT_EQ(p->SuoniRichiesti, (std::vector<std::string>{"sampling_run.wav", "sampling_run.wav"}));
  std::string campioni = Tabella(0);
  campioni[99] = 12;
  E().CampioniBenzinaExt = campioni;
  passo();
  passo();
  EXPECT_EQ(p->SuoniRichiesti.size(), 3u);
  EXPECT_EQ(p->SuoniRichiesti.back(), "sample_ok.wav");
  // Petrol samples locked while on petrol: no sampling sound.
  campioni[99] = 0;
  E().CampioniBenzinaExt = campioni;
  B(BLOCCO_STATO, 5, 0x08);
  passo();
  passo();
  EXPECT_EQ(p->SuoniRichiesti.size(), 3u);

  // The live strip shows the result map's correction at the working point.
  std::string r = Tabella(0);
  r[99] = static_cast<char>(250);
  E().CampioniRisultatoExt = r;
  EXPECT_EQ(banco->finestra->Live.CorrezioneCorrente(), -6);

  // A refresh with unchanged tables is quick (the grid is not rewritten).
  E().CampioniRisultatoExt = Tabella(3);
  Ciclo();
  const auto inizio = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) Ciclo();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count() / 20;
  EXPECT_LT(ms, 5.0);

  // Language change: the view combo keeps its entry and shows the new texts; the
  // headings stay two points under the grid's font.
  Scegli(p->cmbvisselect, 3);
  ASSERT_TRUE(banco->c->Lingue.Dizionario.IdLingua(1));
  p->CaricaLingua();
  EXPECT_EQ(p->cmbvisselect->currentIndex(), 3);
  EXPECT_EQ(T(p->cmbvisselect->itemText(3)), V(5));
  EXPECT_EQ(V(5), "Histogram");
  p->ResizeAss();
  EXPECT_NEAR(p->GrdMapAdat->item(0, 3)->font().pointSizeF(), p->GrdMapAdat->font().pointSizeF() - 2, 0.01);

  // Esc released on the page opens the home page.
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(p, &esc);
  EXPECT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_MENU);
}

}  // namespace
