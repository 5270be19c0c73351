// The suspension of the ECU's automatic adaptivity as the program runs it: the main
// window with the program's page factory and services, connected through the real
// bridge to the simulated ECU whose block 2 says an adaptivity runs. An edit of the
// compensation page asks; yes clears both adaptivity bits in the ECU, the restore
// window sets back exactly the bits it cleared; a block-2 write that waits when yes
// comes keeps its own entries; a restore that meets a waiting code is written a tick
// later; the exit while suspended writes the restore before the bridge goes; Esc with
// the question open answers no and leaves the page where it is. Each step is checked
// in the ECU's own memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/PompaMessaggi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/compensation/FrmCompensa.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/obd/FrmAbilAutoAdat.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/AvvisoSenzaImmagine.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/IngressoSistema.h"
#include "tests/support/MemoriaEcuSimulata.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

constexpr int32_t STATICA = 8;  // block 2 element 2 bit 3, the static map: no adaptivity bit

class SospensioneSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    Pompa::Imposta(&pompa);
    AvviaBanco([&](SimEcu::ModelloEcu& m) {
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 4 | 32 | STATICA));
      // The question is not switched off by the configuration.
      const int64_t e50 = m.Elemento(BLOCCO_CONFIGURAZIONE, 50).value_or(0);
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 50, e50 & ~int64_t{1}));
    });
    MDIFrm& f = Finestra();
    ContestoPrincipale& c = *p->b.c;
    // The shipped table file asks the question ("[FinestraDisabilitaProcessoAdattativo]" 1).
    ASSERT_EQ(ModMain::RigaDopoChiave(c.Tabelle.RigheFileTabelle, "[FinestraDisabilitaProcessoAdattativo]"), "1");
    c.Tabelle.ChiediSospensioneAdattivita = true;  // as start-up reads that key
    f.Form(IdForm::FrmCompensa)->RiempiCmbSwtch();
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti(1280, 860));
    pagina = dynamic_cast<FrmCompensa*>(f.Form(IdForm::FrmCompensa));
    ASSERT_NE(pagina, nullptr);
    // The compensation page as the installer opens it, from the map editor.
    f.SelezioneScheda(SCHEDA_MATRICE);
    auto* matrice = dynamic_cast<FrmMatrix*>(f.Form(IdForm::FrmMatrix));
    ASSERT_NE(matrice, nullptr);
    emit matrice->CmdTableComp->Click();
    ASSERT_EQ(c.Pagine.SchedaCorrente, SCHEDA_COMPENSAZIONI);
    // The program has read the running adaptivity.
    ASSERT_TRUE(GiraFinche([&] { return (c.Modello.Valore(BLOCCO_STATO, 2) & 36) == 36; }, 10000));
  }
  void TearDown() override {
    BancoPaginaPonte::TearDown();
    Pompa::Imposta(nullptr);
  }

  MDIFrm& Finestra() { return *p->b.finestra; }
  int64_t Elemento2() {
    int64_t v = -1;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { v = m.Elemento(BLOCCO_STATO, 2).value_or(-1); });
    return v;
  }
  // The ECU's block 2 element 2 reaches the value, the slot free and the program's copy
  // read back.
  bool NellEcu(int64_t atteso) {
    return GiraFinche(
        [&] {
          return K().SlotComandoPendente == 0 && Elemento2() == atteso && C().Modello.Valore(BLOCCO_STATO, 2) == atteso;
        },
        15000);
  }
  FrmAbilAutoAdat* Finestrella() { return Finestra().findChild<FrmAbilAutoAdat*>(); }
  // The lean-out block as the ECU holds it (the edit below changes it).
  std::vector<int64_t> Smagrimento() {
    std::vector<int64_t> v;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      for (int k = 0; k < 32; ++k) v.push_back(m.Elemento(BLOCCO_COMP_SMAGRIMENTO, k).value_or(-99999));
    });
    return v;
  }
  // An edit of the page while the question waits for the installer: rispondi runs with
  // the question on screen until it answers (true). The page drops the edit (checked
  // in the ECU by the callers once the slot is free).
  void Modifica(const std::function<bool(FrmAbilAutoAdat&)>& rispondi) {
    int domande = 0;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
      FrmAbilAutoAdat* d = Finestrella();
      if (!d || !d->isVisible() || d->CmdSi->isHidden() || domande > 0) return;
      if (rispondi(*d)) ++domande;
    });
    t.start();
    const int prima = pagina->HSC_Permanenza->value();
    pagina->HSC_Permanenza->setValue(prima == 12 ? 13 : 12);
    t.stop();
    EXPECT_EQ(domande, 1);
  }
  std::string Messaggi() {
    std::string t;
    for (const auto& m : p->b.messaggi.Mostrati())
      if (!AvvisoSenzaImmagine(m.Testo)) t += m.Testo + "\n";
    return t;
  }

  PompaMessaggiQt pompa;
  FrmCompensa* pagina = nullptr;
};

}  // namespace

TEST_F(SospensioneSimulatore, YesClearsBothBitsInTheEcuAndTheRestoreSetsBackExactlyThem) {
  const auto smagrimento = Smagrimento();
  Modifica([](FrmAbilAutoAdat& d) {
    d.CmdSi->Clicca();
    return true;
  });
  ASSERT_TRUE(NellEcu(STATICA)) << Elemento2() << "\n" << Messaggi();
  EXPECT_EQ(Smagrimento(), smagrimento);  // the edit that asked was dropped
  FrmAbilAutoAdat* d = Finestrella();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(C().ServiziModulo.StatoSospensioneAdattivita, SOSPENSIONE_ATTIVA);
  // With the adaptivity off the next edit passes without a question.
  const int32_t prima = pagina->HSC_Permanenza->value();
  pagina->HSC_Permanenza->setValue(prima == 12 ? 13 : 12);
  EXPECT_NE(pagina->HSC_Permanenza->value(), prima);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 15000));

  // The restore meets a code that waits: the window stays, and a tick later the
  // restore goes out with both bits it cleared.
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0 && K().RichiediComando(CP_LEGGI_CAMPIONI, false); },
                         10000));
  d->CmdReplace->Clicca();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(C().ServiziModulo.StatoSospensioneAdattivita, SOSPENSIONE_ATTIVA);
  ASSERT_TRUE(NellEcu(4 | 32 | STATICA)) << Elemento2() << "\n" << Messaggi();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(C().ServiziModulo.StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
  EXPECT_EQ(Messaggi(), "");
}

TEST_F(SospensioneSimulatore, ADroppedThresholdComesBackAsTheEcuHoldsItAndTheNextWriteKeepsIt) {
  // The shipped calibration's lean-out threshold, 0, is none of the list's entries.
  const auto smagrimento = Smagrimento();
  ASSERT_EQ(smagrimento[31], 0);
  Modifica([](FrmAbilAutoAdat& d) {
    d.CmdSi->Clicca();
    return true;
  });
  ASSERT_TRUE(NellEcu(STATICA)) << Elemento2() << "\n" << Messaggi();
  // The dropped choice goes back to what the ECU holds: no entry, 0 shown.
  EXPECT_EQ(pagina->CmbSmagAcc->currentIndex(), -1);
  EXPECT_EQ(pagina->CmbSmagAcc->placeholderText(), "0");
  EXPECT_EQ(pagina->TXT_Permanenza->placeholderText(), "0");
  // The next write of the table, with the adaptivity off, sends the threshold the ECU
  // holds, not an entry near it.
  pagina->ChkGrdSmag->click();
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0 && Smagrimento() != smagrimento; }, 15000))
      << Messaggi();
  const auto dopo = Smagrimento();
  for (size_t k = 0; k < dopo.size(); ++k) {
    if (k != 30) {
      EXPECT_EQ(dopo[k], smagrimento[k]) << "element " << k;
    }
  }
}

TEST_F(SospensioneSimulatore, ABlock2WriteThatWaitsWhenYesComesKeepsItsOwnEntries) {
  // The static map is switched off (its own block-2 list) just as the installer says
  // yes: the ECU gets that write as it was filled, then the suspension.
  const auto smagrimento = Smagrimento();
  Modifica([&](FrmAbilAutoAdat& d) {
    if (K().SlotComandoPendente != 0) return false;  // the next turn, with the slot free
    K().ListaScritturaBlocco2 = ListaScrittura{RecScrittura{0, 2, STATICA}};
    EXPECT_TRUE(K().RichiediComando(CP_SCRIVI_BLOCCO2, true));
    d.CmdSi->Clicca();
    return true;
  });
  ASSERT_TRUE(NellEcu(0)) << Elemento2() << "\n" << Messaggi();
  EXPECT_EQ(Smagrimento(), smagrimento);
  EXPECT_EQ(C().ServiziModulo.StatoSospensioneAdattivita, SOSPENSIONE_ATTIVA);

  // The program closes while suspended: the restore is written before the bridge
  // goes, and only the adaptivity bits come back.
  Finestra().ChiusuraUtente();
  ASSERT_TRUE(GiraFinche([&] { return Finestra().Chiusa(); }, 15000));
  EXPECT_EQ(Elemento2(), 4 | 32);
  EXPECT_EQ(Messaggi(), "");
}

TEST_F(SospensioneSimulatore, NoWritesNothingAndTheExitWithoutSuspensionWritesNothing) {
  const auto smagrimento = Smagrimento();
  Modifica([](FrmAbilAutoAdat& d) {
    d.CmdNo->Clicca();
    return true;
  });
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 15000));
  EXPECT_EQ(Smagrimento(), smagrimento);
  p->sim->AzzeraScambi();
  // The refusal holds on this page: the edit passes.
  const int32_t prima = pagina->HSC_Permanenza->value();
  pagina->HSC_Permanenza->setValue(prima == 12 ? 13 : 12);
  EXPECT_NE(pagina->HSC_Permanenza->value(), prima);
  Finestra().ChiusuraUtente();
  ASSERT_TRUE(GiraFinche([&] { return Finestra().Chiusa(); }, 15000));
  EXPECT_EQ(Elemento2(), 4 | 32 | STATICA);
  for (const SimEcu::Scambio& s : p->sim->Scambi())
    if (s.Richiesta.size() >= 4) {
      EXPECT_NE(static_cast<uint8_t>(s.Richiesta[3]), CMD_WRT_MEM2);
    }
}

TEST_F(SospensioneSimulatore, EscWithTheQuestionOpenAnswersNoAndThePageStays) {
  auto* matrice = dynamic_cast<FrmMatrix*>(Finestra().Form(IdForm::FrmMatrix));
  ASSERT_NE(matrice, nullptr);
  struct Caso {
    int32_t scheda;
    bool focusPrincipale;  // the keyboard on the main window, or on the question
    std::function<void()> modifica;
  };
  // The control the installer used keeps the keyboard.
  auto suMatrice = [&] {
    matrice->CmdUp->setFocus();
    matrice->CmdUp->Clicca();
  };
  auto suCompensazioni = [&] {
    pagina->HSC_Permanenza->setFocus();
    pagina->HSC_Permanenza->setValue(pagina->HSC_Permanenza->value() == 12 ? 13 : 12);
  };
  const Caso casi[] = {
      {SCHEDA_MATRICE, true, suMatrice},
      {SCHEDA_MATRICE, false, suMatrice},
      {SCHEDA_COMPENSAZIONI, true, suCompensazioni},
      {SCHEDA_COMPENSAZIONI, false, suCompensazioni},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.scheda) + (c.focusPrincipale ? " main window" : " question"));
    Finestra().SelezioneScheda(c.scheda);
    ASSERT_EQ(C().Pagine.SchedaCorrente, c.scheda);
    const MatriceMappa mappa = MemoriaEcuSimulata::Leggi(*p->sim).Mappa();
    const auto smagrimento = Smagrimento();
    // Esc as the keyboard brings it, once the question is on screen.
    int esc = 0, dopo = 0;
    bool rimastaAperta = false;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
      FrmAbilAutoAdat* d = Finestrella();
      if (!d || !d->isVisible() || d->CmdNo->isHidden()) return;
      if (esc == 0) {
        ++esc;
        QWidget* w = c.focusPrincipale ? static_cast<QWidget*>(&Finestra()) : d;
        w->activateWindow();
        QApplication::processEvents();
        IngressoSistema::Tasto(Qt::Key_Escape, 60);
      } else if (++dopo == 100) {
        // Still asking 2 s after Esc: answered here, so that the edit ends.
        rimastaAperta = true;
        d->CmdNo->Clicca();
      }
    });
    t.start();
    c.modifica();
    // The release comes after the answer, to the window under the question.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    t.stop();
    ASSERT_EQ(esc, 1);
    EXPECT_FALSE(rimastaAperta);
    FrmAbilAutoAdat* d = Finestrella();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(C().ServiziModulo.StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
    EXPECT_EQ(C().ServiziModulo.SospensioneRifiutata, 1);
    EXPECT_EQ(C().Pagine.SchedaCorrente, c.scheda);
    ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 15000));
    // As No: the edit dropped, the adaptivity left running.
    EXPECT_EQ(Elemento2(), 4 | 32 | STATICA);
    EXPECT_EQ(MemoriaEcuSimulata::Leggi(*p->sim).Mappa(), mappa);
    EXPECT_EQ(Smagrimento(), smagrimento);
  }
  EXPECT_EQ(Messaggi(), "");
}
