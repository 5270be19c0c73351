// The adaptivity suspension window over the main window's bench and the installed
// dictionary: its texts, the yes / no / restore / close paths with the state they
// leave and what they post, the blink, the refused restore. A picture of both faces
// lands in <build>/test-output/main_pages_obd/.
#include <gtest/gtest.h>

#include <QDir>
#include <QTextEdit>
#include <memory>

#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/obd/FrmAbilAutoAdat.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"

namespace {

using L = LogicaAbilAutoAdat::Testi;

class FinestraSospensione : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.ConForme = false;
    banco = std::make_unique<BancoFinestra>(o);
    form = std::make_unique<FrmAbilAutoAdat>(*banco->finestra, banco->finestra.get());
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    form.reset();
    banco.reset();
  }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  DatiServiziModulo& D() { return banco->c->ServiziModulo; }
  std::string Voce(int k) {
    const ClsLingue& d = banco->c->Lingue.Dizionario;
    return ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, LogicaAbilAutoAdat::MARCATORE), k);
  }
  // Shows the question and answers yes: the restore face.
  void Sospendi(int32_t bit) {
    D().BitAdattivitaSospeso = bit;
    ASSERT_TRUE(form->Mostra());
    form->CmdSi->Clicca();
    ASSERT_EQ(D().StatoSospensioneAdattivita, SOSPENSIONE_ATTIVA);
  }

  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<FrmAbilAutoAdat> form;
};

TEST_F(FinestraSospensione, TextsComeFromTheDictionarySection) {
  ASSERT_FALSE(Voce(1).empty());
  ASSERT_TRUE(form->Mostra());
  EXPECT_EQ(TestoQt::AByte(form->TxtMsg->toPlainText()), Voce(1) + "\n\n" + Voce(2));
  EXPECT_EQ(form->CmdSi->Caption(), Voce(3));
  EXPECT_EQ(form->CmdNo->Caption(), Voce(4));
  EXPECT_EQ(form->CmdReplace->Caption(), Voce(5));
  EXPECT_EQ(form->size(), QSize(Twips::InPixel(5880), Twips::InPixel(2280)));
  EXPECT_EQ(D().StatoSospensioneAdattivita, SOSPENSIONE_IN_ATTESA);
  EXPECT_EQ(form->ColoreSfondo(), LogicaAbilAutoAdat::COLORE_SFONDO);
  EXPECT_FALSE(form->CmdSi->isHidden());
  EXPECT_TRUE(form->CmdReplace->isHidden());

  // A dictionary without the section: every text empty, no other section's text.
  const L vuoti = LogicaAbilAutoAdat::LeggiTesti(ClsLingue{});
  EXPECT_EQ(vuoti.Messaggio + vuoti.Si + vuoti.No + vuoti.Ripristina, "");
}

TEST_F(FinestraSospensione, YesShrinksToTheRestoreButtonWhichRestoresTheBitOfTheQuestion) {
  for (int32_t bit : {4, 32}) {
    SCOPED_TRACE(bit);
    K().SlotComandoPendente = 0;
    Sospendi(bit);
    // Yes posts nothing itself: the check that asked writes the clearing list.
    EXPECT_EQ(K().SlotComandoPendente, 0);
    EXPECT_EQ(form->size(), QSize(Twips::InPixel(2895), Twips::InPixel(1110)));
    EXPECT_TRUE(form->CmdSi->isHidden());
    EXPECT_TRUE(form->CmdNo->isHidden());
    EXPECT_TRUE(form->TxtMsg->isHidden());
    EXPECT_FALSE(form->CmdReplace->isHidden());
    form->CmdReplace->Clicca();
    EXPECT_EQ(D().StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);
    ASSERT_EQ(K().ListaScritturaBlocco2.size(), 1u);
    EXPECT_EQ(K().ListaScritturaBlocco2[0].Valore, 1);
    EXPECT_EQ(K().ListaScritturaBlocco2[0].Elemento, 2);
    EXPECT_EQ(K().ListaScritturaBlocco2[0].Maschera, bit);
    EXPECT_FALSE(form->isVisible());
  }
}

TEST_F(FinestraSospensione, NoCloseAndCodeUnloadWriteNothingButTheCloseBoxOfTheRestoreWindowRestores) {
  // No: refused until the next page change, nothing posted.
  ASSERT_TRUE(form->Mostra());
  form->CmdNo->Clicca();
  EXPECT_EQ(D().StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
  EXPECT_EQ(D().SospensioneRifiutata, 1);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_FALSE(form->isVisible());
  D().SospensioneRifiutata = 0;

  // The close box on the question: closed, nothing written, no refusal.
  ASSERT_TRUE(form->Mostra());
  form->close();
  EXPECT_EQ(D().StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
  EXPECT_EQ(D().SospensioneRifiutata, 0);
  EXPECT_EQ(K().SlotComandoPendente, 0);

  // Unloaded by code (program exit) while suspended: no restore.
  Sospendi(32);
  form->Scarica();
  EXPECT_EQ(D().StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
  EXPECT_EQ(K().SlotComandoPendente, 0);

  // The close box of the restore window restores like the button.
  Sospendi(4);
  form->close();
  EXPECT_EQ(D().StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);
  ASSERT_EQ(K().ListaScritturaBlocco2.size(), 1u);
  EXPECT_EQ(K().ListaScritturaBlocco2[0].Maschera, 4);
}

TEST_F(FinestraSospensione, ARestoreThatCannotBePostedKeepsTheWindowAndIsRetriedByTheTick) {
  const ListaScrittura altrui{RecScrittura{0, 7, 1}};
  for (bool daChiusura : {false, true}) {
    SCOPED_TRACE(daChiusura);
    K().SlotComandoPendente = 0;
    Sospendi(36);
    K().ListaScritturaBlocco2 = altrui;
    K().SlotComandoPendente = CP_SCRIVI_BLOCCO2;
    if (daChiusura) form->close();
    else form->CmdReplace->Clicca();
    // Still suspended, still on screen; the waiting code's list untouched.
    EXPECT_EQ(D().StatoSospensioneAdattivita, SOSPENSIONE_ATTIVA);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->RipristinoInAttesa());
    EXPECT_EQ(K().ListaScritturaBlocco2, altrui);
    form->Lampeggio();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(K().ListaScritturaBlocco2, altrui);
    // The slot frees: the next tick posts the restore of both bits and closes.
    K().SlotComandoPendente = 0;
    form->Lampeggio();
    EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);
    EXPECT_EQ(K().ListaScritturaBlocco2, (ListaScrittura{RecScrittura{1, 2, 36}}));
    EXPECT_EQ(D().StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
    EXPECT_FALSE(form->isVisible());
  }
}

TEST_F(FinestraSospensione, BlinkAlternatesYellowAndButtonFaceAndPicturesAreSaved) {
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_pages_obd");
  QDir().mkpath(cartella);
  ASSERT_TRUE(form->Mostra());
  EXPECT_TRUE(form->grab().save(cartella + "/FrmAbilAutoAdat_domanda.png"));
  form->CmdSi->Clicca();
  form->Lampeggio();
  EXPECT_EQ(form->ColoreSfondo(), LogicaAbilAutoAdat::COLORE_GIALLO);
  EXPECT_TRUE(form->grab().save(cartella + "/FrmAbilAutoAdat_ripristino.png"));
  form->Lampeggio();
  EXPECT_EQ(form->ColoreSfondo(), LogicaAbilAutoAdat::COLORE_FACCIA_PULSANTE);
  form->Lampeggio();
  EXPECT_EQ(form->ColoreSfondo(), LogicaAbilAutoAdat::COLORE_GIALLO);
  // A fresh question starts again on the form's own colour.
  form->Scarica();
  ASSERT_TRUE(form->Mostra());
  EXPECT_EQ(form->ColoreSfondo(), LogicaAbilAutoAdat::COLORE_SFONDO);
}

}  // namespace
