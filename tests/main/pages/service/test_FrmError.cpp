// The fault page as the program builds it (its page factory and page services, the
// shipped dictionary and table file), without an ECU: the grid from the fault table,
// the states and flags from the block table, every button and what it posts, the
// archive window it opens, and the cost of a refresh that finds nothing new.
#include "main/pages/service/FrmError.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <chrono>

#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/FabbricaPagine.h"
#include "main/pages/service/FrmArchivioDatiInstallatore.h"
#include "main/pages/service/LogicaErrori.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

using namespace ModArchivioDatiInstallatore;

namespace {

void Premi(QWidget* w) {
  const QPointF c = QRectF(w->rect()).center();
  QMouseEvent giu(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &giu);
  QMouseEvent su(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &su);
}

class PaginaErrori : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FrmError*>(F().Form(IdForm::FrmError));
    ASSERT_NE(pagina, nullptr);
    pagina->RiempiCmbSwtch();
    F().resize(1280, 900);
    F().show();
    F().SelezioneScheda(SCHEDA_ERRORI);
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    banco.reset();
  }
  MDIFrm& F() { return *banco->finestra; }
  ContestoPrincipale& C() { return *banco->c; }
  ComandiPendenti& K() { return F().Sessione().Comandi; }
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(C().Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  // A new block-4 reply: the page redraws only when the reply text changes.
  void NuovaRisposta4(char segno) { C().Modello.TabellaBlocchi[BLOCCO_ERRORI].UltimaRisposta = std::string(70, segno); }
  std::string Cella(int r, int c) { return pagina->Cella(r, c); }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FrmError* pagina = nullptr;
};

}  // namespace

TEST_F(PaginaErrori, GrigliaStatiEFlag) {
  QTableWidget* g = pagina->GrdErr;
  ASSERT_EQ(g->rowCount(), 32);
  EXPECT_EQ(Cella(1, 0), "Err 00");
  EXPECT_EQ(Cella(32, 0), "Err 31");
  EXPECT_EQ(Cella(1, 1), "Sensore pressione gas");
  EXPECT_EQ(g->horizontalHeaderItem(0)->text().toStdString(), "#");
  EXPECT_EQ(g->horizontalHeaderItem(2)->text().toStdString(), "Stato attuale");
  EXPECT_EQ(pagina->CmdErrInjCanc->Caption(), "Cancella errori");
  for (int col : {4, 5, 6}) EXPECT_TRUE(g->isColumnHidden(col));
  // However wide the page grows the grid's font stays at most 11; the columns follow
  // the grid's width.
  pagina->resize(3 * pagina->width(), pagina->height());
  EXPECT_EQ(g->font().pointSize(), 11);
  const auto larghezze = LogicaErrori::LarghezzeColonne(Twips::DaPixel(g->width()));
  EXPECT_EQ(g->columnWidth(1), Twips::InPixel(larghezze[1]));
  EXPECT_GT(larghezze[1], 3 * 2600);

  // Block 4 never read: no states yet. A reply draws them; the same reply again does
  // not, even when the values changed.
  B(BLOCCO_ERRORI, 2, 1);
  B(BLOCCO_ERRORI, 2 + 32, 2);
  B(BLOCCO_ERRORI, 20, 3);
  B(BLOCCO_ERRORI, 20 + 32, 9);
  pagina->VisualizzaErrori();
  EXPECT_EQ(Cella(3, 2), "");
  NuovaRisposta4('a');
  pagina->VisualizzaErrori();
  EXPECT_EQ(Cella(3, 2), "Corto circuito");
  EXPECT_EQ(Cella(3, 3), "Circuito aperto");
  EXPECT_EQ(Cella(21, 2), " Inj 3 guasto");
  EXPECT_EQ(Cella(21, 3), "OK");
  B(BLOCCO_ERRORI, 2, 0);
  pagina->VisualizzaErrori();
  EXPECT_EQ(Cella(3, 2), "Corto circuito");
  pagina->ClearErrori();
  EXPECT_EQ(Cella(3, 2), "OK");
  EXPECT_EQ(Cella(21, 2), "OK");

  // Flags from block 15 (element 15 + fault).
  B(BLOCCO_SERVIZIO, 15 + 4, 3);
  B(BLOCCO_SERVIZIO, 15 + 5, 1);
  pagina->AggiornaAbilitazioni();
  EXPECT_EQ(pagina->ImmagineCella(5, 8), "PctOn");
  EXPECT_EQ(pagina->ImmagineCella(5, 7), "PctBackOn");
  EXPECT_EQ(pagina->ImmagineCella(6, 7), "PctBackOff");
  EXPECT_EQ(pagina->ImmagineCella(1, 8), "PctOff");
}

TEST_F(PaginaErrori, IlBlocco4LettoRidisegnaLaPaginaAperta) {
  // Open: the read of block 4 redraws the list, another block does not.
  B(BLOCCO_ERRORI, 2, 1);
  NuovaRisposta4('b');
  C().Pagine.BloccoAggiornato(BLOCCO_SERVIZIO);
  EXPECT_EQ(Cella(3, 2), "");
  C().Pagine.BloccoAggiornato(BLOCCO_ERRORI);
  EXPECT_EQ(Cella(3, 2), "Corto circuito");

  // Closed, the page hears nothing; its redraw tick shows the block once it is open.
  F().SelezioneScheda(SCHEDA_MENU);
  B(BLOCCO_ERRORI, 2, 0);
  NuovaRisposta4('c');
  C().Pagine.BloccoAggiornato(BLOCCO_ERRORI);
  EXPECT_EQ(Cella(3, 2), "Corto circuito");
  F().SelezioneScheda(SCHEDA_ERRORI);
  pagina->AggiornaRealTime();
  EXPECT_EQ(Cella(3, 2), "OK");
}

TEST_F(PaginaErrori, IBlocchi2E15RidisegnanoPannelloEFlag) {
  // Block 2: the counters and the interval; block 15: the flags, then the counters;
  // another block: neither.
  auto mostrato = [&] {
    return pagina->TxtTGas->text().toStdString() + "|" + pagina->CmbService->currentText().toStdString() + "|" +
           pagina->ImmagineCella(5, 8) + pagina->ImmagineCella(5, 7);
  };
  B(BLOCCO_STATO, 3, 12);
  B(BLOCCO_STATO, 10, 5);
  B(BLOCCO_STATO, 9, 1000);
  B(BLOCCO_SERVIZIO, 15 + 4, 3);
  const std::string prima = mostrato();
  C().Pagine.BloccoAggiornato(BLOCCO_CONFIGURAZIONE);
  C().Pagine.BloccoAggiornato(BLOCCO_ERRORI);
  EXPECT_EQ(mostrato(), prima);
  C().Pagine.BloccoAggiornato(BLOCCO_STATO);
  EXPECT_EQ(mostrato(), " 12.05|1000|PctOffPctBackOff");
  B(BLOCCO_STATO, 9, 500);
  C().Pagine.BloccoAggiornato(BLOCCO_SERVIZIO);
  EXPECT_EQ(mostrato(), " 12.05|500|PctOnPctBackOn");
  EXPECT_EQ(K().SlotComandoPendente, 0);  // a redraw never posts
}

TEST_F(PaginaErrori, LetturaPeriodicaCancellazioneEFlag) {
  // The refresh posts the fault read, then not again within 2 s.
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_ERRORI);
  K().SlotComandoPendente = 0;
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, 0);

  // Clear: waits while the slot is busy; key off shows entry 42 and posts nothing.
  Premi(pagina->CmdErrInjCanc);
  K().SlotComandoPendente = CP_LEGGI_ERRORI;
  pagina->RichiediAggiornamentoErrori();
  EXPECT_EQ(pagina->CmdErrInjCanc->Tag(), "1");
  K().SlotComandoPendente = 0;
  B(BLOCCO_TEMPO_REALE, 37, 0);
  pagina->RichiediAggiornamentoErrori();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, C().Lingue.Voce(42));
  Premi(pagina->CmdErrInjCanc);
  B(BLOCCO_TEMPO_REALE, 37, 1);
  pagina->RichiediAggiornamentoErrori();
  EXPECT_EQ(K().SlotComandoPendente, CP_CANCELLA_ERRORI);
  K().SlotComandoPendente = 0;

  // Flag edits. Block 15 not read yet: the installer is told, nothing is built.
  B(BLOCCO_SERVIZIO, 15 + 4, 3);
  pagina->GrdErr_Click(5, 8);
  pagina->RichiediAggiornamentoErrori();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 2u);
  EXPECT_NE(banco->messaggi.Mostrati()[1].Testo.find("non sono ancora stati letti"), std::string::npos);
  // Read: column 8 of a byte 3 sends 0; a click elsewhere before the tick cancels;
  // column 7 of a byte 0 sends 3.
  C().Modello.TabellaBlocchi[BLOCCO_SERVIZIO].UltimaRisposta = "letto";
  pagina->GrdErr_Click(5, 8);
  pagina->RichiediAggiornamentoErrori();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(K().ListaScritturaBlocco15, (ListaScrittura{{0, 19, 0}}));
  K().SlotComandoPendente = 0;
  pagina->GrdErr_Click(5, 7);
  pagina->GrdErr_Click(5, 1);
  pagina->RichiediAggiornamentoErrori();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  pagina->GrdErr_Click(2, 7);
  pagina->RichiediAggiornamentoErrori();
  EXPECT_EQ(K().ListaScritturaBlocco15, (ListaScrittura{{3, 16, 0}}));
}

TEST_F(PaginaErrori, PannelloContatoriEPulsanti) {
  // Block 2 not read yet: the service restart, built from its interval, is refused.
  Premi(pagina->CmdToService);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 1u);
  C().Modello.TabellaBlocchi[BLOCCO_STATO].UltimaRisposta = "letto";
  B(BLOCCO_STATO, 3, 12);
  B(BLOCCO_STATO, 10, 5);
  B(BLOCCO_STATO, 9, 1000);
  B(BLOCCO_STATO, 7, 900);
  pagina->AggiornaVisualizzazioni(true);
  EXPECT_EQ(pagina->TxtTGas->text().toStdString(), " 12.05");
  EXPECT_EQ(pagina->TxtTPetrol->text().toStdString(), " 0.00");
  EXPECT_EQ(pagina->TxtToService->text().toStdString(), " 99.55");
  EXPECT_EQ(pagina->CmbService->currentText().toStdString(), "1000");
  EXPECT_EQ(pagina->CmbService->itemText(0).toStdString(), C().Lingue.Voce(19));
  EXPECT_EQ(K().SlotComandoPendente, 0);  // a redraw never posts

  struct Caso {
    const char* nome;
    std::function<void()> azione;
    ListaScrittura attesa;
  } casi[] = {
      {"CmdTGas", [&] { Premi(pagina->CmdTGas); }, {{65535, 3, 0}}},
      {"CmdTPetrol", [&] { Premi(pagina->CmdTPetrol); }, {{65535, 4, 0}}},
      {"CmdToService", [&] { Premi(pagina->CmdToService); }, {{1000 + 32768, 9, 0}}},
      {"CmbService 0", [&] { pagina->CmbService->setCurrentIndex(0); emit pagina->CmbService->activated(0); },
       {{32768, 9, 0}}},
      {"CmbService 500", [&] { pagina->CmbService->setCurrentIndex(1); emit pagina->CmbService->activated(1); },
       {{500 + 32768, 9, 0}}},
  };
  for (const Caso& c : casi) {
    K().SlotComandoPendente = 0;
    K().ListaScritturaBlocco2 = ListaVuota();
    c.azione();
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2) << c.nome;
    EXPECT_EQ(K().ListaScritturaBlocco2, c.attesa) << c.nome;
    // With the slot busy the click is dropped.
    K().ListaScritturaBlocco2 = ListaVuota();
    c.azione();
    EXPECT_TRUE(ListaSenzaModifiche(K().ListaScritturaBlocco2)) << c.nome;
  }
  // Offline the written interval stands in the table with bit 15: a restart sends it
  // again as it is.
  K().SlotComandoPendente = 0;
  B(BLOCCO_STATO, 9, 500 + 32768);
  Premi(pagina->CmdToService);
  EXPECT_EQ(K().ListaScritturaBlocco2, (ListaScrittura{{500 + 32768, 9, 0}}));
}

TEST_F(PaginaErrori, FinestraArchivio) {
  RecBloccoEcu& b17 = C().Modello.TabellaBlocchi[BLOCCO_ARCHIVIO_INSTALLATORE];
  ASSERT_EQ(b17.NumeroVariabili(), 120);
  for (int32_t& v : b17.Valori) v = 0xFF;
  servizi->ConvertiArchivioInstallatore(true);
  C().ArchivioInstallatore[5] = NuovoRecord("PCX12345", {2015, 5, 8, 9, 7}, ARCHIVIO_PARAMETRI, true);
  C().Globali.FwDatiInstallatore = true;
  F().SelezioneScheda(SCHEDA_ERRORI);
  EXPECT_TRUE(pagina->cmd_history->Visible());

  Premi(pagina->cmd_history);
  EXPECT_EQ(pagina->Archivio(), nullptr);  // opened by the next refresh
  pagina->RichiediAggiornamentoErrori();
  FrmArchivioDatiInstallatore* a = pagina->Archivio();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(F().isEnabled());
  EXPECT_TRUE(a->isEnabled());
  EXPECT_TRUE(a->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(a->windowTitle().toStdString(), "Archivio dati installatore");
  EXPECT_EQ(a->lab_pccode[0]->text().toStdString(), "PCX12345");
  EXPECT_EQ(a->lab_data[0]->text().toStdString(), "2015/05/08");
  EXPECT_EQ(a->lab_time[0]->text().toStdString(), "09:07");
  for (int r = 1; r < 8; ++r) {
    EXPECT_EQ(a->lab_id[r]->text().toStdString(), std::to_string(r));
    EXPECT_EQ(a->lab_data[r]->text().toStdString(), " --- ");
  }
  // The page keeps polling while the window is open.
  K().SlotComandoPendente = 0;
  pagina->ProssimaLetturaErrori = 0;
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_ERRORI);

  // Erase the row shown first (record 5), refused while a code waits; erase all.
  Premi(a->cmd_erase[0]);
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_ERRORI);
  K().SlotComandoPendente = 0;
  Premi(a->cmd_erase[0]);
  EXPECT_EQ(K().SlotComandoPendente, CP_CANCELLA_ARCHIVIO_INSTALLATORE);
  EXPECT_EQ(F().Sessione().Esecuzione.RecordArchivioDaCancellare, 5);
  K().SlotComandoPendente = 0;
  Premi(a->cmd_erase_all);
  EXPECT_EQ(F().Sessione().Esecuzione.RecordArchivioDaCancellare, -1);
  // Without installer data in the firmware the window posts nothing.
  K().SlotComandoPendente = 0;
  C().Globali.FwDatiInstallatore = false;
  Premi(a->cmd_erase_all);
  EXPECT_EQ(K().SlotComandoPendente, 0);

  a->close();
  EXPECT_TRUE(F().isEnabled());
  F().SelezioneScheda(SCHEDA_ERRORI);
  EXPECT_FALSE(pagina->cmd_history->Visible());
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());

  // Esc goes back to the home menu.
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(pagina, &esc);
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_MENU);
}

TEST_F(PaginaErrori, AggiornamentoSenzaNovitaCostaPoco) {
  NuovaRisposta4('b');
  pagina->AggiornaRealTime();
  K().SlotComandoPendente = CP_LEGGI_ERRORI;  // the read is not posted again meanwhile
  const auto inizio = std::chrono::steady_clock::now();
  constexpr int GIRI = 200;
  for (int i = 0; i < GIRI; ++i) pagina->AggiornaRealTime();
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inizio);
  EXPECT_LT(us.count() / GIRI, 1000) << us.count() / GIRI << " us per refresh";
}
