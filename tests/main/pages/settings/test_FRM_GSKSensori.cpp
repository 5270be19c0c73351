// The sensors page as the program builds it (its page factory and page services, the
// shipped dictionary and table file), without an ECU: what a refresh shows, what
// every control posts, the refusals, the section buttons and the level section.
#include "main/pages/settings/FRM_GSKSensori.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/FabbricaPagine.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

using namespace ElementiBlocchi;

namespace {

// Gives every test the sensors page over a model filled with known values, so the expected texts
// and write lists can be worked out from SetUp. Tests act on the controls and read the posted code
// and its list from the pending commands. No ECU answers: a posted list stays where it is and the
// model does not change by itself.
class PaginaSensori : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    // The sensor tables are read before the window is built, so they are there when the page fills
    // its lists.
    o.PrimaDellaFinestra = [](BancoFinestra& b) {
      ModBlck::LeggiTipo_Inj_SensLevel_Lambda(b.c->Tabelle.RigheFileTabelle, b.c->Tabelle, "", "ConfigScBrm.ini");
    };
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FRM_GSKSensori*>(F().Form(IdForm::FRM_GSKSensori));
    ASSERT_NE(pagina, nullptr);
    pagina->RiempiCmbSwtch();
    // A rising Hall sensor (id 3) with thresholds 200..800.
    B(3, Configurazione::TIPO_SENSORE_LIVELLO, 3);
    B(3, Configurazione::OPZIONI_SENSORE_LIVELLO, 0);
    // Six ascending levels, stored from LIVELLO_0 on, which is element 27 in the write lists
    // below. The outer two, 51 and 1000, have no bar of their own; the four between them are the
    // movable thresholds.
    const int32_t livelli[6] = {51, 200, 400, 600, 800, 1000};
    for (int j = 0; j < 6; ++j) B(3, Configurazione::LIVELLO_0 + j, livelli[j]);
    // Pressure and time are stored in thousandths of what the page shows: 1000 appears as "1" and
    // 3000 as "3".
    B(3, Configurazione::PRESSIONE_FINE_GAS, 1000);
    B(3, Configurazione::TEMPO_FINE_GAS, 3000);
    B(3, Configurazione::TIPO_SENSORE_TEMPERATURA, 2);
    B(3, Configurazione::TIPO_SENSORE_PRESSIONE, 1);
    B(12, ObdData::TEMPO_RALLENTAMENTO, 3);
    B(15, Servizio::TEMPERATURA_MINIMA_GAS, 10);
    B(15, Servizio::DELTA_TEMPERATURA_MINIMA, 4);
    B(15, Servizio::OPZIONI, Servizio::BIT_TEMPERATURA_MINIMA);
    F().resize(1280, 900);
    F().show();
    F().SelezioneScheda(SCHEDA_SENSORI);
    // Starts with a free slot whatever showing the page did, since a waiting code blocks every
    // control.
    K().SlotComandoPendente = 0;
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    banco.reset();
  }
  MDIFrm& F() { return *banco->finestra; }
  ContestoPrincipale& C() { return *banco->c; }
  ComandiPendenti& K() { return F().Sessione().Comandi; }
  // A failed ASSERT returns only from this helper: the test is marked as failed but its next lines
  // still run.
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(C().Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  std::string Testo(QLabel* l) { return l->text().toStdString(); }
  // Chooses an entry as the user does; returns the code posted (0 none).
  int32_t Scegli(QComboBox* c, int indice) {
    // Freed first, for two reasons: a waiting code would block the choice, and the value returned
    // must come from this choice alone.
    K().SlotComandoPendente = 0;
    // Qt reports an index change only when the index differs from the current one, so callers must
    // pick an entry that is not already selected.
    c->setCurrentIndex(indice);
    return K().SlotComandoPendente;
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FRM_GSKSensori* pagina = nullptr;
};

}  // namespace

// A refresh moves the same controls the user moves, yet must not be taken for a choice. The slot
// and the block 3 list are therefore checked before the texts shown.
TEST_F(PaginaSensori, UnAggiornamentoMostraIlBloccoENonPostaNulla) {
  K().ListaScritturaBlocco3 = ListaVuota();
  pagina->AggiornaSelezioni();
  pagina->CaricaSoglieLivello();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(K().ListaScritturaBlocco3, ListaVuota());
  EXPECT_EQ(pagina->CmbTipoLev[0]->currentText().toStdString(), "Hall 0-5 V");
  EXPECT_EQ(pagina->CmbSwtchBar->currentText().toStdString(), "1");
  EXPECT_EQ(pagina->CmbSwtchDelayPress->currentText().toStdString(), "3");
  EXPECT_EQ(pagina->CmbTipoSensTemp->currentText().toStdString(), "NTC 10 kOhm");
  EXPECT_EQ(pagina->CmbTipoSensMap->currentText().toStdString(), "PS-04 4 bar");
  EXPECT_EQ(pagina->CMB_SlowingTime->currentText().toStdString(), "20");
  EXPECT_EQ(pagina->CmbMinTempGas->currentText().toStdString(), "10");
  EXPECT_EQ(pagina->CmbDeltaMinTempGas->currentText().toStdString(), "4");
  EXPECT_EQ(pagina->CmbTurbo->currentIndex(), 0);
  // The bars run from the top level down: bar 0 is level 4 (800) and bar 3 is level 1 (200).
  EXPECT_EQ(pagina->HScrLevel[0]->value(), 800);
  EXPECT_EQ(pagina->HScrLevel[3]->value(), 200);
  // Readings are 1024 counts for 5 V: 200 * 5 / 1024 = 0.977, shown with two decimals and a comma.
  EXPECT_EQ(Testo(pagina->LblLevelVal[3]), "0,98 (v)");
}

TEST_F(PaginaSensori, IBlocchi12E15RidisegnanoLeScelteIl3AncheLeSoglie) {
  // The slowing time follows block 12, the minimum gas temperature block 15; block 2
  // redraws nothing, and only block 3 moves the level thresholds.
  auto scelte = [&] {
    return pagina->CMB_SlowingTime->currentText().toStdString() + "|" +
           pagina->CmbMinTempGas->currentText().toStdString() + "|" +
           pagina->CmbDeltaMinTempGas->currentText().toStdString();
  };
  ASSERT_EQ(scelte(), "20|10|4");
  ASSERT_EQ(pagina->HScrLevel[3]->value(), 200);
  B(3, Configurazione::LIVELLO_0 + 1, 300);
  std::string mostrate = scelte();
  // Changing the model redraws nothing by itself. Announcing block 2 first proves that the later
  // redraw is due to block 12 and not to just any block.
  B(12, ObdData::TEMPO_RALLENTAMENTO, 1);
  C().Pagine.BloccoAggiornato(BLOCCO_STATO);
  EXPECT_EQ(scelte(), mostrate);
  C().Pagine.BloccoAggiornato(BLOCCO_OBD_DATA);
  EXPECT_NE(scelte(), mostrate);
  mostrate = scelte();
  B(15, Servizio::DELTA_TEMPERATURA_MINIMA, 2);
  C().Pagine.BloccoAggiornato(BLOCCO_STATO);
  EXPECT_EQ(scelte(), mostrate);
  C().Pagine.BloccoAggiornato(BLOCCO_SERVIZIO);
  EXPECT_NE(scelte(), mostrate);
  // Level 1 has been 300 in the model since the start of the test, but the bar keeps 200 through
  // the updates of blocks 12 and 15.
  EXPECT_EQ(pagina->HScrLevel[3]->value(), 200);
  C().Pagine.BloccoAggiornato(BLOCCO_CONFIGURAZIONE);
  EXPECT_EQ(pagina->HScrLevel[3]->value(), 300);
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

// Each entry holds a value, an element and a bit mask; mask 0 writes the whole element. Turbo and
// end of gas share element 33 and differ only in the bit, 0x40 and 0x80, so neither write disturbs
// the other.
TEST_F(PaginaSensori, OgniSceltaPostaLaSuaLista) {
  EXPECT_EQ(Scegli(pagina->CmbTurbo, 1), CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(K().ListaScritturaBlocco3, (ListaScrittura{{1, 33, 0x40}}));
  // Choosing turbo also changes the map's row step in the session at once, outside the posted
  // list.
  EXPECT_EQ(F().Sessione().Connessione.PassoRigaMap, 128);
  EXPECT_EQ(Scegli(pagina->CmbFineGas, 1), CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(K().ListaScritturaBlocco3, (ListaScrittura{{1, 33, 0x80}}));
  EXPECT_EQ(Scegli(pagina->CmbSwtchBar, 6), CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(K().ListaScritturaBlocco3, (ListaScrittura{{1200, 39, 0}}));
  EXPECT_EQ(Scegli(pagina->CmbSwtchDelayPress, 0), CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(K().ListaScritturaBlocco3, (ListaScrittura{{1000, 40, 0}}));
  EXPECT_EQ(Scegli(pagina->CmbTipoSensTemp, 0), CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(K().ListaScritturaBlocco3, (ListaScrittura{{0, 46, 0}}));
  EXPECT_EQ(Scegli(pagina->CmbTipoSensMap, 2), CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(K().ListaScritturaBlocco3, (ListaScrittura{{2, 47, 0}}));
  EXPECT_EQ(Scegli(pagina->CMB_SlowingTime, 0), CP_SCRIVI_DATI_OBD);
  EXPECT_EQ(K().ListaScritturaBlocco12, (ListaScrittura{{0, 82, 0}}));
  EXPECT_EQ(Scegli(pagina->CmbMinTempGas, 0), CP_SCRIVI_BLOCCO15);
  // The first entry switches the minimum temperature off: the list stores 0 in element 3 and also
  // clears bit 0x02 of element 5, which SetUp had raised.
  EXPECT_EQ(K().ListaScritturaBlocco15, (ListaScrittura{{0, 3, 0}, {0, 5, 0x02}}));
  EXPECT_EQ(Scegli(pagina->CmbDeltaMinTempGas, 0), CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(K().ListaScritturaBlocco15, (ListaScrittura{{2, 4, 0}}));
  EXPECT_EQ(Scegli(pagina->CmbTipoLev[0], 0), CP_SCRIVI_BLOCCO3);
  // A new sensor type goes out as a single list of eight entries, led by the type itself: the
  // first choice stores id 1 in element 25.
  EXPECT_EQ(K().ListaScritturaBlocco3.size(), 8u);
  EXPECT_EQ(K().ListaScritturaBlocco3[0], (RecScrittura{1, 25, 0}));
}

// A control moved while another command waits must leave both the code and the lists alone. The
// combo keeps showing the refused choice until the next refresh, whereas the bar returns to its
// stored 400 immediately.
TEST_F(PaginaSensori, UnaSceltaMentreUnCodiceAttendeNonPostaEDToltaDalProssimoAggiornamento) {
  K().SlotComandoPendente = CP_SCRIVI_BLOCCO15;
  K().ListaScritturaBlocco3 = ListaVuota();
  pagina->CmbTipoSensTemp->setCurrentIndex(0);
  pagina->HScrLevel[2]->setValue(300);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(K().ListaScritturaBlocco3, ListaVuota());
  // The refused bar is back on the stored value at once.
  EXPECT_EQ(pagina->HScrLevel[2]->value(), 400);
  pagina->AggiornaSelezioni();
  EXPECT_EQ(pagina->CmbTipoSensTemp->currentText().toStdString(), "NTC 10 kOhm");
}

TEST_F(PaginaSensori, TurboRifiutatoEBarraTrattenuta) {
  B(3, Configurazione::FLAG, Configurazione::BIT_MULTIAIR_2);
  // Set to 64 so that it differs from the 128 an accepted turbo choice sets; a refusal that came
  // too late would be seen here.
  F().Sessione().Connessione.PassoRigaMap = 64;
  banco->messaggi.Svuota();
  EXPECT_EQ(Scegli(pagina->CmbTurbo, 1), 0);
  EXPECT_EQ(pagina->CmbTurbo->currentIndex(), 0);
  EXPECT_EQ(F().Sessione().Connessione.PassoRigaMap, 64);
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 1u);

  // Row 2 (element 29) moved above row 1 (element 30, 600): written as 600.
  K().SlotComandoPendente = 0;
  pagina->HScrLevel[2]->setValue(700);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(K().ListaScritturaBlocco3, (ListaScrittura{{600, 29, 0}}));
  EXPECT_EQ(pagina->HScrLevel[2]->value(), 600);
}

// The level buttons compute the thresholds from the live reading or from defaults and post all six
// levels in one list, the outer 51 and 1000 unchanged.
TEST_F(PaginaSensori, PulsantiDelLivelloESezioni) {
  B(1, TempoReale::VAL_LEVEL, 1006);
  K().SlotComandoPendente = 0;
  pagina->CmdMassimo->Clicca();
  // The lowest threshold stays at 200 and the others follow in equal steps of 202: 402, 604 and
  // 806.
  EXPECT_EQ(K().ListaScritturaBlocco3,
            (ListaScrittura{{51, 27, 0}, {200, 28, 0}, {402, 29, 0}, {604, 30, 0}, {806, 31, 0}, {1000, 32, 0}}));
  B(1, TempoReale::VAL_LEVEL, 100);
  K().SlotComandoPendente = 0;
  pagina->CmdMinimo->Clicca();
  // Here the top threshold stays and the reading is the bottom: (800 - 100) / 4 = 175, giving 275,
  // 450, 625 and 800. It starts from 800, not from the 806 just posted, because posting does not
  // alter the model.
  EXPECT_EQ(K().ListaScritturaBlocco3,
            (ListaScrittura{{51, 27, 0}, {275, 28, 0}, {450, 29, 0}, {625, 30, 0}, {800, 31, 0}, {1000, 32, 0}}));
  K().SlotComandoPendente = 0;
  pagina->CmdLevDef[0]->Clicca();
  // These defaults do not depend on the reading. They match 1.25, 2.25, 3.25 and 4.25 V at 1024
  // counts for 5 V, each rounded on its own: 460.8 to 461, 870.4 to 870.
  EXPECT_EQ(K().ListaScritturaBlocco3,
            (ListaScrittura{{51, 27, 0}, {256, 28, 0}, {461, 29, 0}, {666, 30, 0}, {870, 31, 0}, {1000, 32, 0}}));

  // Live reading: lamps and reserve marker.
  B(1, TempoReale::VAL_LEVEL, 500);
  B(1, TempoReale::FLAG01_0, 0);
  pagina->CaricaLivelliAttuale();
  // 500 * 5 / 1024 = 2.4414, shown with three decimals.
  EXPECT_EQ(Testo(pagina->LblSensValNoFiltrato), "2,441");
  EXPECT_EQ(Testo(pagina->LblSensValFiltrato), "- - -");
  EXPECT_TRUE(pagina->ShpRiserva->isHidden());

  // Sections: a button opens its frame, again closes it.
  pagina->CMD_SENSORI[1]->Clicca();
  EXPECT_FALSE(pagina->FrmTemp->isHidden());
  EXPECT_TRUE(pagina->FrmLevel->isHidden());
  // One section is open at a time, so opening this one must close the temperature frame. Pressing
  // it again leaves none open and hides the title too.
  pagina->CMD_SENSORI[2]->Clicca();
  EXPECT_FALSE(pagina->FrmPress->isHidden());
  EXPECT_TRUE(pagina->FrmTemp->isHidden());
  pagina->CMD_SENSORI[2]->Clicca();
  EXPECT_TRUE(pagina->FrmPress->isHidden());
  EXPECT_TRUE(pagina->lblTitolo->isHidden());
}

TEST_F(PaginaSensori, EscLayoutEDizionarioSenzaSezioni) {
  // Esc leads to the home menu.
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(pagina, &esc);
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_MENU);

  // Double size: places double, fonts follow the width, combos keep their height.
  // On its own, so that the page gets its resize events without a window on screen.
  pagina->setParent(nullptr);
  pagina->resize(Twips::InPixel(FRM_GSKSensori::LARGHEZZA_PROGETTO), Twips::InPixel(FRM_GSKSensori::ALTEZZA_PROGETTO));
  pagina->show();
  // The pending events are handled before measuring; otherwise the baseline could be taken from a
  // layout not yet adapted to the design size.
  QApplication::processEvents();
  const QRect etichetta = pagina->LblTurbo->geometry();
  const int altezzaCombo = pagina->CmbTurbo->height();
  const double punti = pagina->LblTurbo->font().pointSizeF();
  pagina->resize(pagina->width() * 2, pagina->height() * 2);
  QApplication::processEvents();
  // One pixel of tolerance, because places are rounded to whole pixels at both sizes.
  EXPECT_NEAR(pagina->LblTurbo->x(), etichetta.x() * 2, 1);
  EXPECT_NEAR(pagina->LblTurbo->y(), etichetta.y() * 2, 1);
  EXPECT_NEAR(pagina->LblTurbo->width(), etichetta.width() * 2, 1);
  EXPECT_EQ(pagina->CmbTurbo->height(), altezzaCombo);
  // The scaled font is rounded to whole points: 8.25 doubled is 16.5 and becomes 17.
  EXPECT_DOUBLE_EQ(pagina->LblTurbo->font().pointSizeF(), std::round(punti * 2));

  // A dictionary without the page's sections leaves the captions empty.
  EXPECT_FALSE(pagina->LblTurbo->text().isEmpty());
  ClsLingue& d = C().Lingue.Dizionario;
  // The replacement dictionary has a language header but none of the page's sections. It must be
  // loaded before CaricaLingua, which then has to empty captions that were filled until now.
  d.PathDizionario(banco->t.Scrivi("vuoto.diz", "###\r\n#Italiano&1&IT\r\nBrimora\r\n"));
  d.LoadDizionario();
  pagina->CaricaLingua();
  for (QLabel* l : {pagina->LblTurbo, pagina->Lbl_SlowingTime, pagina->LblValFisLevel})
    EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString();
  EXPECT_EQ(pagina->LblTipoLev->text(), QString());
  // Without a parent the page belongs to nobody; giving it back to the window lets Qt delete it
  // together with the bench.
  pagina->setParent(&F());
}
