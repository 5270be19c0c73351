// The injection-sequence page in the main window: what it shows for block 15, what
// its buttons and channel combos post, its refusals and guards, its captions, and
// how it opens and closes in front of the petrol page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "common/ElementiBlocchi/Servizio.h"
#include "common/ui/Twips.h"
#include "main/pages/injection/LogicaSequenza.h"
#include "tests/main/pages/injection/BancoIniezione.h"

namespace {

constexpr const char* M = "[FrmSeqInj]";

std::string Testo(const QLabel* l) { return l->text().toStdString(); }

// n cylinders, the given table in block 15 elements 6.., the firing order in 78..,
// the type in 77, and an engine that runs as an acquisition needs.
void Prepara(BancoIniezione& b, int n, std::vector<int> tabella, std::vector<int> ordine, int tipo) {
  b.B(BLOCCO_CONFIGURAZIONE, 1, n);
  for (int c = 0; c < 8; ++c) {
    b.B(BLOCCO_SERVIZIO, 6 + c, c < static_cast<int>(tabella.size()) ? tabella[static_cast<size_t>(c)] : c);
    b.B(BLOCCO_CONFIGURAZIONE, 16 - c, 3);  // every injector enabled
  }
  for (size_t k = 0; k < ordine.size(); ++k) b.B(BLOCCO_SERVIZIO, 78 + static_cast<int>(k), ordine[k]);
  b.B(BLOCCO_SERVIZIO, 77, tipo);
  b.B(BLOCCO_TEMPO_REALE, 37, 0x01);
  b.B(BLOCCO_TEMPO_REALE, 32, 850);
  b.B(BLOCCO_STATO, 0, 0);
  b.B(BLOCCO_STATO, 1, 0);
}

void Tasto(QWidget& w, int tasto) {
  QKeyEvent e(QEvent::KeyRelease, tasto, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(FrmSeqInj, MostraTabellaOrdineETipo) {
  BancoIniezione b;
  struct Caso {
    const char* nome;
    int n;
    std::vector<int> tabella;
    std::vector<int> ordine;
    int tipo;
    bool anticipato;
    int voceTipo;
    const char* ordineTesto;
    const char* uscite;
  };
  const Caso casi[] = {
      {"acquisita 0 2 3 1", 4, {2, 0, 3, 1}, {0, 2, 3, 1}, 0, true, 7, "-1-3-4-2-", " CH: -1-2-3-4-\nOUT: -3-1-4-2-"},
      {"normale", 4, {0, 1, 2, 3}, {0, 1, 2, 3}, 0, false, 7, "-1-2-3-4-", " CH: -1-2-3-4-\nOUT: -1-2-3-4-"},
      {"tipo 1: mai anticipata", 4, {1, 0, 2, 3}, {0, 1, 2, 3}, 1, false, 5, "-1-2-3-4-", " CH: -1-2-3-4-\nOUT: -2-1-3-4-"},
      {"tipo 2", 4, {1, 2, 3, 0}, {0, 1, 2, 3}, 2, false, 6, "-1-2-3-4-", " CH: -1-2-3-4-\nOUT: -2-3-4-1-"},
      {"tipo 9 come 0", 2, {1, 0}, {0, 1}, 9, true, 7, "-1-2-", " CH: -1-2-\nOUT: -2-1-"},
      // Only the first N channels count: a changed channel beyond them is not advanced.
      {"oltre N", 3, {0, 1, 2, 7, 4}, {0, 1, 2}, 0, false, 7, "-1-2-3-", " CH: -1-2-3-\nOUT: -1-2-3-"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    Prepara(b, k.n, k.tabella, k.ordine, k.tipo);
    FrmSeqInj& p = b.Sequenza();
    p.AggiornaSelezioni(true);
    EXPECT_EQ(p.chkanticipato->isChecked(), k.anticipato);
    EXPECT_EQ(p.SonoAnticipato(), k.anticipato);
    EXPECT_EQ(Testo(p.LblSequenza), b.Voce(M, 2) + " " + b.Voce(M, k.voceTipo) + "\n" + k.ordineTesto);
    EXPECT_EQ(Testo(p.LblOutGas), k.uscite);
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(p.CmbNInj[c]->isHidden(), c >= k.n) << c;
      EXPECT_EQ(p.LblNOut[c]->isHidden(), c >= k.n) << c;
      EXPECT_EQ(p.CmbNInj[c]->count(), k.n) << c;
    }
    for (int c = 0; c < k.n; ++c) {
      const int v = k.tabella[static_cast<size_t>(c)];
      if (v < k.n)
        EXPECT_EQ(p.CmbNInj[c]->currentText().toStdString(), std::to_string(v + 1)) << c;
      else
        EXPECT_EQ(p.CmbNInj[c]->currentText().toStdString(), " - - ") << c;
    }
  }
  // Nothing a refresh does posts a command.
  EXPECT_EQ(b.Comandi().SlotComandoPendente, 0);
}

TEST(FrmSeqInj, UnCanaleFuoriTabellaMostraTrattini) {
  BancoIniezione b;
  Prepara(b, 4, {0, 9, 2, 3}, {0, 1, 2, 3}, 0);
  FrmSeqInj& p = b.Sequenza();
  p.AggiornaSelezioni(true);
  EXPECT_EQ(p.CmbNInj[1]->currentText().toStdString(), " - - ");
  EXPECT_EQ(p.CmbNInj[1]->currentIndex(), -1);
  EXPECT_TRUE(p.SonoAnticipato());
}

TEST(FrmSeqInj, AcquisizioneRifiutiAvvisoEInvio) {
  BancoIniezione b;
  FrmSeqInj& p = b.Sequenza();
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    int voceRifiuto;  // 0: posted
  };
  const Caso casi[] = {
      {"pronta", [] {}, 0},
      {"iniettore in stato 4", [&] { b.B(BLOCCO_CONFIGURAZIONE, 16 - 2, 4); }, 12},
      {"iniettore disattivato", [&] { b.B(BLOCCO_CONFIGURAZIONE, 16 - 3, 0); }, 12},
      // The injector is refused before the engine is looked at.
      {"iniettore e motore fermo", [&] { b.B(BLOCCO_CONFIGURAZIONE, 16, 0); b.B(BLOCCO_TEMPO_REALE, 32, 0); }, 12},
      {"199 giri", [&] { b.B(BLOCCO_TEMPO_REALE, 32, 199); }, 4},
      {"200 giri", [&] { b.B(BLOCCO_TEMPO_REALE, 32, 200); }, 0},
      {"FLAG01_0 spento", [&] { b.B(BLOCCO_TEMPO_REALE, 37, 0x02); }, 4},
      {"stato 0 non nullo", [&] { b.B(BLOCCO_STATO, 0, 1); }, 4},
      {"stato 1 non nullo", [&] { b.B(BLOCCO_STATO, 1, 2); }, 4},
      // A cylinder beyond the count is not looked at.
      {"iniettore oltre N", [&] { b.B(BLOCCO_CONFIGURAZIONE, 16 - 5, 0); }, 0},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    Prepara(b, 4, {0, 1, 2, 3}, {0, 1, 2, 3}, 0);
    k.prepara();
    b.messaggi.Svuota();
    b.Comandi().SlotComandoPendente = 0;
    p.CmdAcquire->click();
    if (k.voceRifiuto) {
      ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
      EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, b.Voce(M, k.voceRifiuto));
      EXPECT_EQ(b.Comandi().SlotComandoPendente, 0);
    } else {
      EXPECT_TRUE(b.messaggi.Mostrati().empty());
      EXPECT_EQ(b.Comandi().SlotComandoPendente, CP_ACQUISISCI_SEQUENZA);
    }
  }
  // A pending command: nothing at all, not even a refusal.
  Prepara(b, 4, {0, 1, 2, 3}, {0, 1, 2, 3}, 0);
  b.B(BLOCCO_TEMPO_REALE, 32, 0);
  b.messaggi.Svuota();
  b.Comandi().SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  p.CmdAcquire_Click();
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  EXPECT_EQ(b.Comandi().SlotComandoPendente, CP_SCRIVI_BLOCCO3);
}

TEST(FrmSeqInj, AvvisoDelleImpostazioniDiCommutazione) {
  BancoIniezione b;
  FrmSeqInj& p = b.Sequenza();
  Prepara(b, 4, {0, 1, 2, 3}, {0, 1, 2, 3}, 0);
  b.B(BLOCCO_CONFIGURAZIONE, 33, 0x02 | 0x40);
  b.B(BLOCCO_CONFIGURAZIONE, 41, 50);
  b.B(BLOCCO_CONFIGURAZIONE, 5, 0);
  const ClsLingue& d = b.c->Lingue.Dizionario;
  const std::string atteso = b.Voce("[Frm_Config]", 12) + ": " + d.VoceDizionario(d.IdLingua(), 55) + "\r\n" +
                             b.Voce("[Frm_Config]", 11) + ": 0\r\n";
  EXPECT_EQ(LogicaSequenza::AvvisoCommutazione(b.Modello(), d), atteso);
  b.messaggi.Svuota();
  p.CmdAcquire_Click();
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, b.Voce(M, 16) + "\r\n\r\n" + atteso);
  // The notice only informs: the settings stay, the acquisition is posted.
  EXPECT_EQ(b.Modello().Valore(BLOCCO_CONFIGURAZIONE, 41), 50);
  EXPECT_EQ(b.Comandi().SlotComandoPendente, CP_ACQUISISCI_SEQUENZA);
  // The overlap alone gives its own line.
  b.B(BLOCCO_CONFIGURAZIONE, 33, 0);
  b.B(BLOCCO_CONFIGURAZIONE, 41, 0);
  b.B(BLOCCO_CONFIGURAZIONE, 5, 3);
  EXPECT_EQ(LogicaSequenza::AvvisoCommutazione(b.Modello(), d), b.Voce("[Frm_Config]", 10) + ": 0\r\n");
}

TEST(FrmSeqInj, RipristinoScriveGliOttoCanali) {
  BancoIniezione b;
  FrmSeqInj& p = b.Sequenza();
  Prepara(b, 6, {1, 2, 3, 4, 5, 0}, {0, 1, 2, 3, 4, 5}, 0);
  p.AggiornaSelezioni(true);
  EXPECT_TRUE(p.CmbNInj[6]->isHidden());
  EXPECT_TRUE(p.LblNOut[7]->isHidden());
  p.CmdResetSeq->click();
  ASSERT_EQ(b.Comandi().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
  ListaScrittura atteso;
  for (int c = 0; c < 8; ++c) atteso.push_back(RecScrittura{c, ElementiBlocchi::Servizio::TABELLA_USCITE + c, 0});
  EXPECT_EQ(b.Comandi().ListaScritturaBlocco15, atteso);

  // Refused with the running condition's message; a pending command: nothing.
  b.Comandi().SlotComandoPendente = 0;
  b.Comandi().ListaScritturaBlocco15 = ListaVuota();
  b.B(BLOCCO_TEMPO_REALE, 32, 199);
  b.messaggi.Svuota();
  p.CmdResetSeq_Click();
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, b.Voce(M, 4));
  EXPECT_EQ(b.Comandi().SlotComandoPendente, 0);
  EXPECT_EQ(b.Comandi().ListaScritturaBlocco15, ListaVuota());
  b.B(BLOCCO_TEMPO_REALE, 32, 200);
  b.Comandi().SlotComandoPendente = CP_SCRIVI_BLOCCO2;
  p.CmdResetSeq_Click();
  EXPECT_EQ(b.Comandi().ListaScritturaBlocco15, ListaVuota());
}

TEST(FrmSeqInj, UnCanaleAMano) {
  BancoIniezione b;
  FrmSeqInj& p = b.Sequenza();
  // The engine is not asked for a single channel.
  Prepara(b, 4, {2, 0, 3, 1}, {0, 2, 3, 1}, 0);
  b.B(BLOCCO_TEMPO_REALE, 32, 0);
  p.AggiornaSelezioni(true);
  // "3" on channel 2 while channel 1 shows "3": warned, written all the same.
  b.messaggi.Svuota();
  p.CmbNInj[1]->setCurrentIndex(2);
  p.CmbNInj_Click(1);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, b.Voce(M, 18) + "\r\n\r\n" + b.Voce(M, 19));
  EXPECT_EQ(b.Comandi().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(b.Comandi().ListaScritturaBlocco15,
            (ListaScrittura{RecScrittura{2, ElementiBlocchi::Servizio::TABELLA_USCITE + 1, 0}}));

  // No repeat: no warning. A pending command or a refresh: nothing written.
  b.Comandi().SlotComandoPendente = 0;
  p.AggiornaSelezioni(true);
  b.messaggi.Svuota();
  p.CmbNInj[3]->setCurrentIndex(1);  // "2" on channel 4 (was "2"): still one each
  p.CmbNInj_Click(3);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  EXPECT_EQ(b.Comandi().ListaScritturaBlocco15,
            (ListaScrittura{RecScrittura{1, ElementiBlocchi::Servizio::TABELLA_USCITE + 3, 0}}));
  b.Comandi().ListaScritturaBlocco15 = ListaVuota();
  p.CmbNInj_Click(0);  // the slot still holds code 54
  EXPECT_EQ(b.Comandi().ListaScritturaBlocco15, ListaVuota());
  b.Comandi().SlotComandoPendente = 0;
  p.InAggiornamento = true;
  p.CmbNInj_Click(0);
  p.InAggiornamento = false;
  EXPECT_EQ(b.Comandi().SlotComandoPendente, 0);
  // The user's pick through the combo itself.
  p.CmbNInj[0]->setCurrentIndex(0);
  emit p.CmbNInj[0]->activated(0);
  EXPECT_EQ(b.Comandi().ListaScritturaBlocco15,
            (ListaScrittura{RecScrittura{0, ElementiBlocchi::Servizio::TABELLA_USCITE, 0}}));
}

TEST(FrmSeqInj, LaCasellaSoloRidisegna) {
  BancoIniezione b;
  FrmSeqInj& p = b.Sequenza();
  Prepara(b, 4, {0, 1, 2, 3}, {0, 1, 2, 3}, 0);
  p.AggiornaSelezioni(true);
  p.chkanticipato->click();  // the user ticks it
  EXPECT_FALSE(p.chkanticipato->isChecked());
  EXPECT_EQ(b.Comandi().SlotComandoPendente, 0);
}

TEST(FrmSeqInj, DidascalieDalDizionario) {
  for (int lingua : {0, 1}) {
    SCOPED_TRACE(lingua);
    BancoIniezione b(lingua);
    FrmSeqInj& p = b.Sequenza();
    EXPECT_GT(p.SeqOffsetLingua, 0);
    EXPECT_FALSE(b.Voce(M, 3).empty());
    EXPECT_EQ(p.CmdAcquire->text().toStdString(), b.Voce(M, 3));
    EXPECT_EQ(p.CmdResetSeq->text().toStdString(), b.Voce(M, 8));
    EXPECT_EQ(p.chkanticipato->text().toStdString(), b.Voce(M, 9));
    EXPECT_EQ(Testo(p.LblOutGasTitolo), b.Voce(M, 1));
    // The column title is sized to its text in the program's font, which the captions
    // put on every control last: none of it is cut off.
    b.c->Lingue.Font.Nome = "DejaVu Sans";
    b.c->Lingue.Font.Charset = 0;
    p.CaricaLingua();
    EXPECT_GE(p.LblOutGasTitolo->width(), p.LblOutGasTitolo->sizeHint().width());
    EXPECT_EQ(p.STR_IMPOSSIBILE, b.Voce(M, 17));
    EXPECT_EQ(p.Caption().toStdString(), b.c->Lingue.Dizionario.VoceDizionario(0, 0) + " 5.75.00 - 08/05/2015");
  }
  // The English texts differ from the Italian ones.
  BancoIniezione it(0), en(1);
  EXPECT_NE(it.Sequenza().CmdAcquire->text(), en.Sequenza().CmdAcquire->text());
}

TEST(FrmSeqInj, ApreChiudeEDisabilitaLePagine) {
  BancoIniezione b;
  Prepara(b, 4, {2, 0, 3, 1}, {0, 2, 3, 1}, 0);
  MDIFrm& f = *b.finestra;
  FrmSeqInj& p = b.Sequenza();
  f.SelezioneScheda(SCHEDA_SEQUENZA);
  QApplication::processEvents();
  EXPECT_FALSE(p.isHidden());
  EXPECT_FALSE(f.Finestra(IdForm::FRM_GSKGestione)->isHidden());
  EXPECT_FALSE(b.PagineAbilitate());
  EXPECT_TRUE(p.isEnabled());
  // The page change refreshed it; the window shows the channel column.
  EXPECT_EQ(p.CmbNInj[0]->currentText().toStdString(), "3");
  EXPECT_EQ(p.LarghezzaArea(), Twips::DaPixel(Twips::InPixel(3960 + 2175 + 180)));
  b.Fotografa(f, "FrmSeqInj.png");

  // The close box: back to the petrol page, everything enabled.
  p.PulsanteChiudi->click();
  EXPECT_EQ(b.c->Pagine.SchedaCorrente, SCHEDA_GESTIONE);
  EXPECT_TRUE(p.isHidden());
  EXPECT_TRUE(b.PagineAbilitate());

  // Esc: the home menu, everything enabled.
  f.SelezioneScheda(SCHEDA_SEQUENZA);
  EXPECT_FALSE(b.PagineAbilitate());
  Tasto(p, Qt::Key_Escape);
  EXPECT_EQ(b.c->Pagine.SchedaCorrente, SCHEDA_MENU);
  EXPECT_TRUE(p.isHidden());
  EXPECT_TRUE(b.PagineAbilitate());

  // Any other page change (the session may ask for one) enables them too.
  f.SelezioneScheda(SCHEDA_SEQUENZA);
  EXPECT_FALSE(b.PagineAbilitate());
  f.SelezioneScheda(SCHEDA_COMMUTAZIONE);
  EXPECT_TRUE(p.isHidden());
  EXPECT_TRUE(b.PagineAbilitate());

  // The program's unload enables the pages and does not change page.
  f.SelezioneScheda(SCHEDA_SEQUENZA);
  p.Form_Unload();
  EXPECT_TRUE(b.PagineAbilitate());
  EXPECT_EQ(b.c->Pagine.SchedaCorrente, SCHEDA_SEQUENZA);
}

TEST(FrmSeqInj, IlBlocco15AggiornatoRidisegnaLaFinestraSulloSchermo) {
  BancoIniezione b;
  Prepara(b, 4, {2, 0, 3, 1}, {0, 2, 3, 1}, 0);
  MDIFrm& f = *b.finestra;
  FrmSeqInj& p = b.Sequenza();
  f.SelezioneScheda(SCHEDA_SEQUENZA);
  ASSERT_EQ(p.CmbNInj[0]->currentText().toStdString(), "3");
  // On screen: block 15 redraws the table, another block does not.
  b.B(BLOCCO_SERVIZIO, 6, 1);
  b.c->Pagine.BloccoAggiornato(BLOCCO_CONFIGURAZIONE);
  EXPECT_EQ(p.CmbNInj[0]->currentText().toStdString(), "3");
  b.c->Pagine.BloccoAggiornato(BLOCCO_SERVIZIO);
  EXPECT_EQ(p.CmbNInj[0]->currentText().toStdString(), "2");
  EXPECT_EQ(b.Comandi().SlotComandoPendente, 0);

  // Closed, it hears nothing; the page change that shows it again draws the table.
  f.SelezioneScheda(SCHEDA_GESTIONE);
  b.B(BLOCCO_SERVIZIO, 6, 3);
  b.c->Pagine.BloccoAggiornato(BLOCCO_SERVIZIO);
  EXPECT_EQ(p.CmbNInj[0]->currentText().toStdString(), "2");
  f.SelezioneScheda(SCHEDA_SEQUENZA);
  EXPECT_EQ(p.CmbNInj[0]->currentText().toStdString(), "4");
}
