// The firmware page as the program builds it (its page factory and page services, the
// shipped dictionary), without an ECU: what it says for each pair of releases, what
// each button does, the main loop's arming and end of an update.
#include "main/pages/service/FrmFirmware.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/FabbricaPagine.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"
#include "tools/fwgen/GeneraFirmware.h"

namespace {

std::string Id(uint8_t v1, uint8_t v2, int g, int m, int a) { return GeneraFirmware::Identita(v1, v2, g, m, a, "ECU"); }

class PaginaFirmware : public ::testing::Test {
 public:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FrmFirmware*>(F().Form(IdForm::FrmFirmware));
    ASSERT_NE(pagina, nullptr);
    F().resize(1280, 900);
    F().show();
    C().Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    banco.reset();
  }
  MDIFrm& F() { return *banco->finestra; }
  ContestoPrincipale& C() { return *banco->c; }
  DatiSessione& D() { return F().Sessione().Dati; }
  std::string Voce(int n) { return ModLingue::VoceDopoMarcatore(C().Lingue.Dizionario, pagina->OffsetLingua, n); }
  std::string Messaggio() {
    std::string t = TestoQt::AByte(pagina->LblMsg->text());
    std::string r;
    for (char ch : t) {
      if (ch == '\n') r += "\r\n";
      else r.push_back(ch);
    }
    return r;
  }
  void Apri(const std::string& ecu, const std::string& file) {
    C().Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta = ecu;
    C().Globali.FirmwareAtteso = file;
    F().SelezioneScheda(SCHEDA_MENU);
    F().SelezioneScheda(SCHEDA_CENTRALINA);
  }
  void Motore(int32_t giri, int32_t flag) {
    ASSERT_TRUE(C().Modello.ImpostaValore(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::PERIOD_GM, giri));
    ASSERT_TRUE(C().Modello.ImpostaValore(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::FLAG01_0, flag));
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FrmFirmware* pagina = nullptr;
};

}  // namespace

TEST_F(PaginaFirmware, TestiEPulsantiAlCaricamento) {
  EXPECT_GE(pagina->OffsetLingua, 0);
  EXPECT_EQ(pagina->CmdUpdate->Caption(), "Aggiorna centralina");
  EXPECT_EQ(pagina->CmdOk->Caption(), "Avvia");
  EXPECT_EQ(pagina->CmdCancel->Caption(), "Annulla");
  EXPECT_EQ(pagina->CmdOldSW->Caption(), "Avvia programma precedente");
  EXPECT_EQ(Messaggio(), Voce(14) + " " + Voce(1));
  EXPECT_FALSE(pagina->CmdOldSW->Enabled());
  EXPECT_TRUE(pagina->CmdOldSW->Visible());  // brand A offers the older release
  EXPECT_FALSE(pagina->CmdOk->Enabled());
  EXPECT_FALSE(pagina->CmdCancel->Enabled());
  // Every text of the section exists in the current language.
  for (int n : {1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36})
    EXPECT_FALSE(Voce(n).empty() || Voce(n) == "_BLANK_") << n;
  // The misc page's ECU data reach the page's information box when it opens.
  Apri(Id(1, 4, 15, 5, 2015), Id(1, 4, 15, 5, 2015));
  EXPECT_EQ(pagina->FrmInfo->text().toStdString(), "Dati centralina");
  EXPECT_NE(pagina->LblInfo->text().toStdString().find("Firmware centralina: 01.04 - 15/05/2015"), std::string::npos);
}

TEST_F(PaginaFirmware, IlBloccoIdentitaAggiornatoRidisegnaIDatiCentralina) {
  // Open: the identity (block 0) redraws the ECU data box, another block does not.
  Apri(Id(1, 4, 15, 5, 2015), Id(1, 4, 15, 5, 2015));
  auto info = [&] { return pagina->LblInfo->text().toStdString(); };
  ASSERT_NE(info().find("Firmware centralina: 01.04 - 15/05/2015"), std::string::npos);
  C().Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta = Id(2, 7, 1, 3, 2016);
  for (int32_t blocco : {BLOCCO_STATO, BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO}) {
    C().Pagine.BloccoAggiornato(blocco);
    EXPECT_NE(info().find("Firmware centralina: 01.04 - 15/05/2015"), std::string::npos) << blocco;
  }
  C().Pagine.BloccoAggiornato(BLOCCO_IDENTITA);
  EXPECT_NE(info().find("Firmware centralina: 02.07 - 01/03/2016"), std::string::npos) << info();
}

TEST_F(PaginaFirmware, ConfrontoDelleVersioni) {
  const std::string file = Id(0x01, 0x04, 15, 5, 2015);
  const struct {
    const char* caso;
    std::string ecu;
    bool secondaGenerazione;
    std::function<std::string(PaginaFirmware&)> messaggio;
    bool update, oldSw;
  } casi[] = {
      {"older second generation", Id(0x01, 0x03, 1, 1, 2020), true, [](PaginaFirmware& p) { return "\r\n" + p.Voce(26); }, true, false},
      {"older major", Id(0x00, 0x09, 1, 1, 2020), true, [](PaginaFirmware& p) { return "\r\n" + p.Voce(26); }, true, false},
      {"older first generation", Id(0x01, 0x03, 1, 1, 2014), false,
       [](PaginaFirmware& p) {
         return "\r\n" + p.Voce(29) + "\r\n<< " + p.Voce(30) + " >>\r\n" + p.Voce(31);
       },
       true, true},
      {"boot loader", "", true, [](PaginaFirmware& p) { return "\r\n" + p.Voce(26); }, true, false},
      {"same release, earlier day", Id(0x01, 0x04, 14, 5, 2015), true,
       [](PaginaFirmware& p) { return p.Voce(22) + "\r\n\r\n" + p.Voce(14) + " " + p.Voce(1); }, true, false},
      {"same release, earlier month of a later day", Id(0x01, 0x04, 20, 4, 2015), true,
       [](PaginaFirmware& p) { return p.Voce(22) + "\r\n\r\n" + p.Voce(14) + " " + p.Voce(1); }, true, false},
      {"same release, later year", Id(0x01, 0x04, 1, 1, 2016), true, [](PaginaFirmware& p) { return p.Voce(33); }, true, false},
      {"same release, same date", file, true, [](PaginaFirmware& p) { return "\r\n" + p.Voce(23); }, true, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    C().Globali.FwSecondaGenerazione = c.secondaGenerazione;
    pagina->CmdOldSW->Enabled(false);
    pagina->CmdUpdate->Enabled(false);
    pagina->CmdOk->Enabled(true);
    Apri(std::string(c.caso) == "boot loader" ? C().Globali.IdBootLoader : c.ecu, file);
    EXPECT_EQ(Messaggio(), c.messaggio(*this));
    EXPECT_EQ(pagina->CmdUpdate->Enabled(), c.update);
    EXPECT_FALSE(pagina->CmdOk->Enabled());
    EXPECT_EQ(pagina->CmdOldSW->Enabled(), c.oldSw);
    EXPECT_EQ(pagina->LblRelFle_Val->text().toStdString(), "01.04 - 15/05/2015");
  }

  // An ECU identity too short for its fields reads them as 0: an older release.
  Apri(std::string("\x01\x09", 2), file);  // version 01, the minor part missing
  EXPECT_EQ(pagina->LblRelEcu_Val->text().toStdString(), "00.00 - 00/00/0000");
  EXPECT_EQ(Messaggio(), "\r\n" + Voce(26));

  // A newer ECU release leaves the page as it was; no image, or no ECU identity: "---".
  pagina->LblMsg->setText("prima");
  pagina->CmdUpdate->Enabled(true);
  Apri(Id(0x02, 0x00, 1, 1, 2010), file);
  EXPECT_EQ(Messaggio(), "prima");
  EXPECT_TRUE(pagina->CmdUpdate->Enabled());
  for (const auto& [ecu, f] : {std::pair{Id(1, 3, 1, 1, 2014), std::string(36, '0')}, std::pair{std::string(), file}}) {
    pagina->CmdUpdate->Enabled(true);
    Apri(ecu, f);
    EXPECT_EQ(Messaggio(), "---");
    EXPECT_FALSE(pagina->CmdUpdate->Enabled());
    // No image has no release to show either.
    if (f != file) {
      EXPECT_EQ(pagina->LblRelFle_Val->text().toStdString(), "---");
    }
  }
}

TEST_F(PaginaFirmware, RichiestaArmataSoloConMotoreFermoOInBoot) {
  const std::string file = Id(0x01, 0x04, 15, 5, 2015);
  Apri(Id(0x01, 0x03, 1, 1, 2020), file);
  // The engine turns: the update is not armed, the page says why.
  Motore(2000, 1);
  pagina->CmdUpdate->Clicca();
  EXPECT_EQ(D().RichiestaAggiornamentoFw, 1);
  F().Timer1_Timer();
  EXPECT_EQ(D().RichiestaAggiornamentoFw, 0);
  EXPECT_NE(C().Sessione.StatoSessioneAttuale, SESSIONE_AGGIORNAMENTO_FW);
  EXPECT_EQ(Messaggio(), C().Lingue.Voce(FrmFirmware::VOCE_CONDIZIONI_MANCANTI));
  EXPECT_FALSE(pagina->CmdOk->Enabled());

  // An ECU in boot mode is armed whatever the engine says.
  Apri(C().Globali.IdBootLoader, file);
  pagina->CmdUpdate->Clicca();
  F().Timer1_Timer();
  EXPECT_EQ(C().Sessione.StatoSessioneAttuale, SESSIONE_AGGIORNAMENTO_FW);
  EXPECT_EQ(Messaggio(), Voce(27) + "\r\n\r\n" + Voce(28));
  EXPECT_TRUE(pagina->CmdOk->Enabled());
  EXPECT_TRUE(pagina->CmdCancel->Enabled());
  EXPECT_FALSE(pagina->CmdUpdate->Enabled());
  EXPECT_FALSE(pagina->CmdOldSW->Enabled());

  // Start without a loaded image: refused before anything is sent, the page saying
  // why, and only Cancel leads on.
  banco->messaggi.Svuota();
  pagina->CmdOk->Clicca();
  EXPECT_EQ(pagina->UltimoEsito, EsitoAggiornamento::ImmagineDanneggiata);
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
  EXPECT_FALSE(pagina->UltimoErrore.empty());
  EXPECT_EQ(Messaggio(), "\r\n" + Voce(35) + "\r\n" + pagina->UltimoErrore);
  EXPECT_TRUE(pagina->CmdCancel->Enabled());
  EXPECT_FALSE(pagina->CmdOk->Enabled());
  EXPECT_FALSE(pagina->CmdUpdate->Enabled());
  EXPECT_EQ(C().Sessione.StatoSessioneAttuale, SESSIONE_AGGIORNAMENTO_FW);

  // Cancel ends it: the main loop reconnects and offers the update again.
  pagina->CmdCancel->Clicca();
  EXPECT_EQ(D().RichiestaAggiornamentoFw, 2);
  F().Timer1_Timer();
  EXPECT_NE(C().Sessione.StatoSessioneAttuale, SESSIONE_AGGIORNAMENTO_FW);
  EXPECT_TRUE(pagina->CmdUpdate->Enabled());
  EXPECT_FALSE(pagina->CmdCancel->Enabled());
  EXPECT_FALSE(pagina->CmdOk->Enabled());
}

TEST_F(PaginaFirmware, ProgrammaPrecedenteEdEsc) {
  C().Globali.FwSecondaGenerazione = false;
  Apri(Id(0x01, 0x03, 1, 1, 2014), Id(0x01, 0x04, 15, 5, 2015));
  ASSERT_TRUE(pagina->CmdOldSW->Enabled());
  // Not installed: said so, and the tool stays.
  banco->messaggi.Svuota();
  pagina->CmdOldSW->Clicca();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo.rfind(Voce(36), 0), 0u);
  EXPECT_FALSE(C().Globali.RichiestaVecchioProgramma);
  EXPECT_EQ(C().Sessione.RichiestaUscita, 0);
  // Installed: the tool closes to start it.
  banco->t.Scrivi("gsk/bin/BrimoraOld", "#!/bin/sh\n");
  ASSERT_TRUE(ModGlobFunct::EsisteFile(C().CartellaProgramma + "\\BrimoraOld"));
  pagina->CmdOldSW->Clicca();
  EXPECT_TRUE(C().Globali.RichiestaVecchioProgramma);
  EXPECT_EQ(C().Sessione.RichiestaUscita, 1);
  EXPECT_FALSE(pagina->CmdOldSW->Enabled());
  C().Sessione.RichiestaUscita = 0;
  C().Globali.RichiestaVecchioProgramma = false;

  // Esc on the page opens the home menu.
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(pagina, &esc);
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_MENU);
}
