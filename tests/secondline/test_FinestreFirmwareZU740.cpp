// ZU740's firmware windows as the program builds them (its own factory, no hook bound
// by the test), its timers running the tool's own link on a pseudo-terminal against
// the simulated second-line ECU with a program flash and a made-up image: the About
// window with its layout, Esc and "Update firmware" handing over to the update window;
// the update run from that window's buttons, the ECU's memory read back after it; an
// update interrupted by the ECU, told and offered again; an update left half done,
// told at the next start and offered again with what the ECU held before it; the
// two-press Esc and the Ctrl+Alt+U chord, never for an ECU too old to update; the
// pace of the block writes with the installed link timing; the window's texts in
// both languages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/TestoQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/dialogs/FrmStartUp.h"
#include "secondline/dialogs/FrmUpdate.h"
#include "secondline/files/ModDiz.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/SegnoAggiornamentoFw.h"
#include "tests/secondline/support/BancoFinestreFirmware.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/secondline/support/TestiFinestreZU740.h"
#include "tools/ecusim/MemoriaTabelleSecondaLinea.h"
#include "tools/ecusim/ModelloEcu.h"
#include "tools/ecusim/SimulatoreEcu.h"
#include "tools/fwgen/GeneraFirmware.h"

using SimEcu::Guasto;

namespace {

using namespace FinestreFirmware;
using BancoZU740::Attendi;
using BancoZU740::DATI;
using BancoZU740::Leggi;
using MessaggiFileZU740::IdMessaggioFile;

// The update reads each sample table once (two halves, two frames each table): the
// configuration it keeps is written from what it has just read.
void CampioniLettiUnaVolta(const BancoFinestreFirmware& b) {
  for (const uint8_t comando : {CMD_READ_CAMP_BEN, CMD_READ_CAMP_GAS, CMD_READ_CAMP_IST, CMD_READ_CAMP_RIS})
    EXPECT_EQ(b.Scambi(comando), 2u) << "frames of sample read 0x" << std::hex << static_cast<int>(comando);
}

}  // namespace

// The ECU runs the image's version, the image is built later: About (its menu item)
// shows the text and offers "Update firmware", blinking; the button hands over to the
// update window, whose Next twice rewrites the flash with the image while the ECU
// keeps its commissioning data, configuration, tables and hour counters; Esc then
// closes it and the ECU is read again.
TEST(FinestreFirmwareZU740, InformazioniPoiAggiornamentoDellaStessaVersione) {
  BancoFinestreFirmware b;
  const std::string id = b.ScriviImmagine(2, 5, 1, 2, 2011);
  b.Semina();
  ASSERT_TRUE(b.AvviatoELetto());
  const MemoriaCompleta prima = b.Tutto();

  b.f->MnuInfoAbout->trigger();
  FrmStartUp* about = b.fabbrica->FinestraInformazioni();
  ASSERT_TRUE(about);
  ASSERT_TRUE(about->isVisible());
  EXPECT_TRUE(about->isEnabled());
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  const std::string testo = Testo(about->LblVersioneVal);
  EXPECT_NE(testo.find("Firmware ver 02.05"), std::string::npos) << testo;
  EXPECT_NE(testo.find("ECU: "), std::string::npos) << testo;
  // No picture installed: the window is laid out around the design's empty area.
  EXPECT_EQ(about->Disposizione().Larghezza, 6750);
  EXPECT_EQ(about->Disposizione().Altezza, 6310);
  EXPECT_TRUE(about->Command1->isVisible());
  ASSERT_TRUE(about->CmdUpdateFrm->isVisible());
  EXPECT_TRUE(Attendi([&] { return !about->CmdUpdateFrm->styleSheet().isEmpty(); }, 1500)) << "no blink";

  bool finito = false;
  QPointer<FrmStartUp> guardia(about);
  Premi(about->CmdUpdateFrm);
  EXPECT_TRUE(!guardia || !guardia->isVisible());
  const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    EXPECT_EQ(Testo(w.LblRelEcu_Val), "02.05 - 14/12/2010");
    EXPECT_EQ(Testo(w.LblRelFle_Val), "02.05 - 01/02/2011");
    EXPECT_EQ(Testo(w.LblRelEcu), b.Voce(32));
    EXPECT_EQ(Testo(w.LblMsg), b.Voce(34) + "\n" + b.Voce(35) + "\n\n" + b.Voce(36));
    b.sim->AzzeraScambi();
    Premi(w.CmdUpdate);
    EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO) << Testo(w.LblMsg);
    Premi(w.CmdUpdate);
    EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
    EXPECT_EQ(Testo(w.LblMsg), b.Voce(40) + "\n\n" + b.Voce(41));
    EXPECT_FALSE(w.CmdUpdate->isVisible());
    EXPECT_FALSE(w.LblBackBar->isVisible() || w.ShpBarUpDate->isVisible());
    // No polling while the window is open, the configuration's send included.
    EXPECT_FALSE(b.f->Timer2->isActive());
    CampioniLettiUnaVolta(b);
    finito = true;
    Premi(w.CmdEsc);
  });
  ASSERT_TRUE(chiusa);
  ASSERT_TRUE(finito);

  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";
  EXPECT_EQ(b.Identita(), id);
  // Everything as before, the hour counters included (the erase cleared it all).
  Confronta(prima, b.Tutto(), SampleAppresi());
  EXPECT_TRUE(Piattaforma::FileLeggibile(b.radice + "/LNG/Upda.Xar"));
  EXPECT_EQ(b.Scambi(CMD_ERASE_FLASH), 1u);
  // Read again as after a connection, and polled.
  ASSERT_TRUE(b.Letto());
  EXPECT_TRUE(b.f->Timer2->isActive());
  EXPECT_FALSE(b.f->Stato().RichiestaChiusura);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.messaggi.Mostrati()[0].Testo;

  // Offline, or with the ECU as new as the image, nothing is offered; Esc closes.
  b.f->MnuInfoAbout->trigger();
  about = b.fabbrica->FinestraInformazioni();
  ASSERT_TRUE(about && about->isVisible());
  EXPECT_FALSE(about->CmdUpdateFrm->isVisible());
  Premi(about->Command1);
  EXPECT_TRUE(Attendi([&] { return !b.fabbrica->FinestraInformazioni(); }, 1000));
}

// An older ECU is offered the update at once. The ECU refuses the end of the writing:
// the window tells why and offers Next again; Next then finishes the update, the
// ECU's configuration kept in a dated copy before the fuel's default replaces it.
TEST(FinestreFirmwareZU740, AggiornamentoInterrottoPoiRipreso) {
  BancoFinestreFirmware b;
  const std::string id = b.ScriviImmagine(2, 6, 1, 2, 2011);
  b.sim->GuastoComando(CMD_WRT_FLASH_END, Guasto::ConEsito(254), -1);
  b.Avvia();
  std::string collaudo;
  const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    collaudo = b.Memoria().Collaudo;
    Premi(w.CmdUpdate);
    Premi(w.CmdUpdate);
    const LogicaFrmUpdate& l = w.Logica();
    EXPECT_EQ(l.StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO);
    EXPECT_NE(l.Errore().find("did not confirm the end of the writing"), std::string::npos) << l.Errore();
    const std::string msg = Testo(w.LblMsg);
    EXPECT_EQ(msg.rfind(b.Voce(43), 0), 0u) << msg;
    EXPECT_NE(msg.find("did not confirm the end of the writing"), std::string::npos) << msg;
    EXPECT_TRUE(w.CmdUpdate->isVisible() && w.CmdUpdate->isEnabled() && w.CmdEsc->isVisible());
    EXPECT_FALSE(w.LblBackBar->isVisible() || w.ShpBarUpDate->isVisible());

    b.sim->RimuoviGuasti();
    Premi(w.CmdUpdate);
    EXPECT_EQ(l.StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << l.Errore();
    EXPECT_FALSE(l.CopiaConfigurazione().empty());
    EXPECT_NE(Testo(w.LblMsg).find(Piattaforma::PercorsoNativo(l.CopiaConfigurazione())), std::string::npos);
    EXPECT_TRUE(Piattaforma::FileLeggibile(Piattaforma::PercorsoNativo(l.CopiaConfigurazione())));
    Premi(w.CmdEsc);
  });
  ASSERT_TRUE(chiusa);
  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";
  EXPECT_EQ(b.Identita(), id);
  EXPECT_EQ(b.Memoria().Collaudo, collaudo);
  ASSERT_TRUE(b.Letto());
  EXPECT_FALSE(b.f->Stato().RichiestaChiusura);
}

// The configuration's restore after the flash fails (the ECU refuses block 3): the
// window tells it, and with that the send has ended: its mark is gone, so the next
// start does not tell it again. Next then restores it.
TEST(FinestreFirmwareZU740, RipristinoFallitoDettoDallaFinestra) {
  BancoFinestreFirmware b;
  b.ScriviImmagine(2, 6, 1, 2, 2011);
  b.Avvia();
  const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    const std::string segno = Piattaforma::PercorsoNativo(b.f->Trasferimenti().PercorsoSegnoInvio());
    b.sim->GuastoComando(CMD_WRT_MEM3, Guasto::ConEsito(254), -1);
    Premi(w.CmdUpdate);
    Premi(w.CmdUpdate);
    const LogicaFrmUpdate& l = w.Logica();
    EXPECT_EQ(l.StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO);
    EXPECT_EQ(l.Errore().rfind("Configuration: ", 0), 0u) << l.Errore();
    EXPECT_NE(Testo(w.LblMsg).find(l.Errore()), std::string::npos);
    EXPECT_FALSE(Piattaforma::FileLeggibile(segno));

    b.sim->RimuoviGuasti();
    Premi(w.CmdUpdate);
    EXPECT_EQ(l.StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << l.Errore();
    EXPECT_FALSE(Piattaforma::FileLeggibile(segno));
    Premi(w.CmdEsc);
  });
  ASSERT_TRUE(chiusa);
}

// The program cut while the update sends the configuration back, the marks on disk as
// that moment leaves them: the next start tells the update that did not end in one
// box. The configuration send it covers is not told apart (its advice, to load the
// file again, would restart the hours the update keeps for the ECU), and its mark
// goes; the update's stays.
TEST(FinestreFirmwareZU740, RipristinoTroncatoDettoInUnSoloBox) {
  BancoFinestreFirmware b;
  b.ScriviImmagine(2, 5, 1, 2, 2011);
  ASSERT_TRUE(b.AvviatoELetto());
  const std::string invio = b.radice + "/BIN/InvioInCorso.ini";
  const std::string aggiornamento = b.radice + "/BIN/AggiornamentoInCorso.ini";
  // The marks while the configuration goes back, watched from the link's tick.
  std::string segnoInvio, segnoAggiornamento;
  OrologioSecondaLinea& o = b.c->Orologio;
  const auto tickFinestra = o.TickLinea;
  o.TickLinea = [&] {
    tickFinestra();
    if (!segnoInvio.empty() || !Piattaforma::FileLeggibile(invio)) return;
    segnoInvio = Leggi(invio);
    segnoAggiornamento = Leggi(aggiornamento);
  };
  b.AggiornaDaInformazioni();
  ASSERT_TRUE(b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    Premi(w.CmdUpdate);
    Premi(w.CmdUpdate);
    EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
    Premi(w.CmdEsc);
  }));
  o.TickLinea = tickFinestra;
  ASSERT_FALSE(segnoInvio.empty()) << "no send mark during the restore";
  ASSERT_FALSE(segnoAggiornamento.empty()) << "no update mark during the restore";
  b.cartella.Scrivi("ZU740/BIN/InvioInCorso.ini", segnoInvio);
  b.cartella.Scrivi("ZU740/BIN/AggiornamentoInCorso.ini", segnoAggiornamento);

  b.ProssimoAvvio();
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u) << b.messaggi.Mostrati().front().Testo;
  const std::string box = b.messaggi.Mostrati()[0].Testo;
  EXPECT_EQ(box.rfind(MessaggiFileZU740::Testo(*b.c, IdMessaggioFile::AggInterrotto), 0), 0u) << box;
  EXPECT_FALSE(Piattaforma::FileLeggibile(invio));
  EXPECT_TRUE(Piattaforma::FileLeggibile(aggiornamento));
}

// A dictionary without the tool's own messages (the Italian one without its
// "[MsgFile]" section): the next start's box after an update that did not end, the
// notice of a request to end and the line before the configuration's copy read the
// built-in English, not blanks.
TEST(FinestreFirmwareZU740, AvvisiDellAggiornamentoSenzaLeVociInInglese) {
  BancoFinestreFirmware b;
  const std::string italiano = Leggi(DATI + "/LNG/Italiano.diz");
  const size_t sezione = italiano.find("\r\n[MsgFile]\r\n");
  ASSERT_NE(sezione, std::string::npos);
  b.cartella.Scrivi("ZU740/LNG/Italiano.diz", italiano.substr(0, sezione + 2));
  TestiFinestreZU740::ScegliLingua(b, "Italiano.diz");
  b.ScriviImmagine(2, 6, 1, 2, 2011);
  // The mark of this ECU's update, cut after its configuration was kept in a copy.
  const std::string copia = b.radice + "\\LNG\\Upda_20110201_101500.Xar";
  b.cartella.Scrivi("ZU740/LNG/Upda_20110201_101500.Xar", Leggi(DATI + "/LNG/Default.Xar"));
  SegnoAggiornamentoFw::Contenuto segno;
  segno.Immagine = "02.06 - 01/02/2011";
  segno.Configurazione = b.radice + "\\LNG\\DefaultCng.Xar";
  segno.Copia = copia;
  segno.Collaudo = TramaEcu::CostruisciRisposta(CMD_READ_DCOL_FL, 0, b.Memoria().Collaudo);
  ASSERT_TRUE(SegnoAggiornamentoFw::Scrivi(*b.c, segno));
  using MessaggiFileZU740::TestoPredefinito;

  b.Avvia();
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  std::string predefinito = TestoPredefinito(IdMessaggioFile::AggInterrottoPredefinito);
  predefinito.replace(predefinito.find("%1"), 2, Piattaforma::PercorsoNativo(segno.Configurazione));
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, std::string(TestoPredefinito(IdMessaggioFile::AggInterrotto)) + "\r\n\r\n" +
                                                predefinito + "\r\n" + Piattaforma::PercorsoNativo(copia));
  ASSERT_TRUE(b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    EXPECT_EQ(w.Logica().TestoFine(), TestoPredefinito(IdMessaggioFile::AggFineDopoAggiornamento));
    Premi(w.CmdUpdate);
    Premi(w.CmdUpdate);
    EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
    const std::string msg = Testo(w.LblMsg);
    const std::string riga = std::string(TestoPredefinito(IdMessaggioFile::AggCopiaConfigurazione)) + " " +
                             Piattaforma::PercorsoNativo(copia);
    EXPECT_EQ(msg.substr(msg.size() - std::min(msg.size(), riga.size())), riga) << msg;
    Premi(w.CmdEsc);
  }));
}

// The ECU refuses a block of the image and the installer leaves the update (No): the
// ECU is left half programmed, its configuration and commissioning data erased, and
// the mark of the update stays. The next start says so, naming the configuration
// kept, and offers the update again although the ECU still reports the image's
// version; the update then gives the ECU back what it held before the first try (not
// what it holds now), Upda.Xar is not written over with the erased ECU's blocks, and
// the mark goes.
TEST(FinestreFirmwareZU740, AggiornamentoTroncatoDettoAlProssimoAvvio) {
  BancoFinestreFirmware b;
  const std::string id = b.ScriviImmagine(2, 5, 1, 2, 2011);
  b.Semina();
  ASSERT_TRUE(b.AvviatoELetto());
  const MemoriaCompleta prima = b.Tutto();
  const std::string segno = b.radice + "/BIN/AggiornamentoInCorso.ini";
  const std::string upda = b.radice + "/LNG/Upda.Xar";

  b.Ecu([](SimEcu::ModelloSecondaLinea& s) { s.FlashProgramma()->IndirizzoRifiutato = 0xFF0100; });
  b.messaggi.Rispondi(RispostaMessaggio::No);
  b.AggiornaDaInformazioni();
  ASSERT_TRUE(b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    Premi(w.CmdUpdate);
    Premi(w.CmdUpdate);
  }));
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find("YES TO CONTINUE"), std::string::npos);
  ASSERT_TRUE(Piattaforma::FileLeggibile(segno)) << "no mark after a cut update";
  EXPECT_FALSE(b.FlashEcu() == b.ImmagineAttesa());
  EXPECT_EQ(b.Memoria().Collaudo, std::string(CampiSecondaLinea::Collaudo::LUNGHEZZA, '\0')) << "not erased";
  const std::string updaPrima = Leggi(upda);
  ASSERT_FALSE(updaPrima.empty());

  b.Ecu([](SimEcu::ModelloSecondaLinea& s) { s.FlashProgramma()->IndirizzoRifiutato.reset(); });
  b.ProssimoAvvio();
  ASSERT_FALSE(b.messaggi.Mostrati().empty());
  const std::string avviso = b.messaggi.Mostrati()[0].Testo;
  EXPECT_EQ(avviso.rfind(MessaggiFileZU740::Testo(*b.c, IdMessaggioFile::AggInterrotto), 0), 0u) << avviso;
  EXPECT_NE(avviso.find(Piattaforma::PercorsoNativo(b.radice + "\\LNG\\Upda.Xar")), std::string::npos) << avviso;
  bool finito = false;
  ASSERT_TRUE(b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    Premi(w.CmdUpdate);
    Premi(w.CmdUpdate);
    EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
    finito = true;
    Premi(w.CmdEsc);
  })) << "the update was not offered again";
  ASSERT_TRUE(finito);
  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";
  EXPECT_EQ(b.Identita(), id);
  Confronta(prima, b.Tutto(), SampleAppresi());
  EXPECT_EQ(Leggi(upda), updaPrima);
  EXPECT_FALSE(Piattaforma::FileLeggibile(segno));
  EXPECT_EQ(b.messaggi.Mostrati().size(), 1u) << b.messaggi.Mostrati().back().Testo;
  ASSERT_TRUE(b.Letto());
}

// The same cut with an image of another version: the next start's box says what the
// update offered again sends back, the fuel's default (named), and that the ECU's own
// configuration is kept in the dated copy (named), as the update window's end text
// says it, never that the ECU gets its own configuration back. The update then ends,
// the car's hour counters and service fields kept, and the mark goes.
TEST(FinestreFirmwareZU740, AggiornamentoDiAltraVersioneTroncatoDettoAlProssimoAvvio) {
  namespace B2 = CampiSecondaLinea::Blocco2;
  BancoFinestreFirmware b;
  const std::string id = b.ScriviImmagine(2, 6, 1, 2, 2011);
  b.Semina();
  const std::string prima = b.Memoria().Blocco2;
  const std::string segno = b.radice + "/BIN/AggiornamentoInCorso.ini";
  b.Ecu([](SimEcu::ModelloSecondaLinea& s) { s.FlashProgramma()->IndirizzoRifiutato = 0xFF0100; });
  b.messaggi.Rispondi(RispostaMessaggio::No);
  b.Avvia();
  std::string copia;
  ASSERT_TRUE(b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    Premi(w.CmdUpdate);
    Premi(w.CmdUpdate);
    copia = w.Logica().CopiaConfigurazione();
  }));
  ASSERT_FALSE(copia.empty()) << "no dated copy for another version";
  const std::optional<SegnoAggiornamentoFw::Contenuto> s = SegnoAggiornamentoFw::Leggi(*b.c);
  ASSERT_TRUE(s) << "no mark after a cut update";
  const std::string predefinito = s->Configurazione;
  EXPECT_EQ(Piattaforma::PercorsoNativo(predefinito), Piattaforma::PercorsoNativo(b.radice + "\\LNG\\Default.Xar"));

  b.Ecu([](SimEcu::ModelloSecondaLinea& m) { m.FlashProgramma()->IndirizzoRifiutato.reset(); });
  b.ProssimoAvvio();
  ASSERT_FALSE(b.messaggi.Mostrati().empty());
  const std::string avviso = b.messaggi.Mostrati()[0].Testo;
  EXPECT_EQ(avviso.rfind(MessaggiFileZU740::Testo(*b.c, IdMessaggioFile::AggInterrotto), 0), 0u) << avviso;
  const size_t posPredefinito = avviso.find(Piattaforma::PercorsoNativo(predefinito));
  const size_t posCopia = avviso.find(Piattaforma::PercorsoNativo(copia));
  EXPECT_NE(posPredefinito, std::string::npos) << "the default is not named\n" << avviso;
  EXPECT_NE(posCopia, std::string::npos) << "the dated copy is not named\n" << avviso;
  EXPECT_EQ(avviso.find("gets back the configuration it had"), std::string::npos) << avviso;
  ASSERT_TRUE(b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    Premi(w.CmdUpdate);
    Premi(w.CmdUpdate);
    EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
    EXPECT_NE(Testo(w.LblMsg).find(Piattaforma::PercorsoNativo(copia)), std::string::npos) << Testo(w.LblMsg);
    Premi(w.CmdEsc);
  })) << "the update was not offered again";
  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";
  EXPECT_EQ(b.Identita(), id);
  EXPECT_FALSE(Piattaforma::FileLeggibile(segno));
  const std::string dopo = b.Memoria().Blocco2;
  EXPECT_EQ(Hex(dopo.substr(B2::ORE_GAS, B2::NUMERO_CONTROLLI + 1 - B2::ORE_GAS)),
            Hex(prima.substr(B2::ORE_GAS, B2::NUMERO_CONTROLLI + 1 - B2::ORE_GAS)))
      << "the hour counters, next service and checks";
}

// A mark left by an update cut on another car's ECU of the same project, and this ECU
// connected: told at the start, the update offered, and then nothing of the mark (its
// configuration, commissioning data and hours) goes into this ECU, which keeps its
// own; the mark goes, a box saying so. Another ECU is one whose commissioning data
// differ from the mark's, or one whose commissioning data are erased (its own update
// cut elsewhere) but whose project is not the mark's. A mark that holds this ECU's
// commissioning data is this ECU's, and the update resumes from it.
TEST(FinestreFirmwareZU740, SegnoRipresoSoloSullaSuaEcu) {
  namespace B2 = CampiSecondaLinea::Blocco2;
  const std::string altroCollaudo = "\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\x06\x01\x02\x03\x04\x05";
  const struct {
    const char* Caso;
    bool CollaudoCancellato;  // this ECU's commissioning data
    bool CollaudoDiQuesta;    // the mark holds this ECU's commissioning data
    const char* EcuDelSegno;  // the identity the mark names ("" for a mark without one)
    bool Ripreso;
  } casi[] = {
      {"other commissioning data, a mark naming no identity", false, false, "", false},
      {"erased commissioning data, the mark of another project's ECU", true, false, "020514122010P905 CUSTA C0009",
       false},
      {"this ECU's commissioning data", false, true, "020514122010P905 CUSTA C0001", true},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Caso);
    BancoFinestreFirmware b;
    const std::string id = b.ScriviImmagine(2, 5, 1, 2, 2011);
    b.Semina();
    if (k.CollaudoCancellato)
      b.Ecu([](SimEcu::ModelloSecondaLinea& s) { s.Collaudo().assign(CampiSecondaLinea::Collaudo::LUNGHEZZA, '\0'); });
    SegnoAggiornamentoFw::Contenuto segno;
    segno.Immagine = "02.05 - 01/02/2011";
    segno.Configurazione = b.radice + "\\LNG\\DefaultCng.Xar";
    segno.Collaudo = TramaEcu::CostruisciRisposta(CMD_READ_DCOL_FL, 0,
                                                  k.CollaudoDiQuesta ? b.Memoria().Collaudo : altroCollaudo);
    segno.Ecu = k.EcuDelSegno;
    segno.Servizio.OreBenzina = 4000;
    segno.Servizio.OreGas = 3000;
    segno.Servizio.OreProssimoService = 3500;
    segno.Servizio.IntervalloManutenzione = 9;
    ASSERT_TRUE(SegnoAggiornamentoFw::Scrivi(*b.c, segno));
    ASSERT_TRUE(SegnoAggiornamentoFw::Leggi(*b.c)->Integro);

    b.Avvia();
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
    bool finito = false;
    ASSERT_TRUE(b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
      const MemoriaCompleta prima = b.Tutto();
      Premi(w.CmdUpdate);
      Premi(w.CmdUpdate);
      ASSERT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
      EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";
      if (k.Ripreso) {
        EXPECT_EQ(Hex(b.Memoria().Blocco2.substr(B2::ORE_GAS, 2)), Hex(Parola(3000))) << "the mark's hours";
      } else {
        Confronta(prima, b.Tutto(), SampleAppresi());
      }
      finito = true;
      Premi(w.CmdEsc);
    }));
    ASSERT_TRUE(finito);
    EXPECT_EQ(b.Identita(), id);
    EXPECT_FALSE(Piattaforma::FileLeggibile(b.radice + "/BIN/AggiornamentoInCorso.ini"));
    // Resumed, the update reads no configuration of the ECU to keep.
    EXPECT_EQ(Piattaforma::FileLeggibile(b.radice + "/LNG/Upda.Xar"), !k.Ripreso);
    std::vector<std::string> box;
    for (const auto& m : b.messaggi.Mostrati()) box.push_back(m.Testo);
    box.erase(box.begin());
    if (k.Ripreso) {
      EXPECT_TRUE(box.empty()) << box[0];
    } else {
      EXPECT_EQ(box, std::vector<std::string>{
                         MessaggiFileZU740::Testo(*b.c, MessaggiFileZU740::IdMessaggioFile::AggSegnoAltraEcu)});
    }
  }
}

// With the installed timing (SetCom.ini as shipped: a 500 us gap after each byte, reply
// bytes read 100 ms after the send, a 4 s watchdog) and the ECU replying at the line's
// rate, each 137-byte block write goes out once, and the next never sooner than the
// frame's gaps and the wait before reading. The link's ticks while a block awaits its
// reply: the first one from the instant the reply may be read takes it (it is whole
// in the queue by then), and none before that instant puts the next tick more than a
// tick beyond it: the link reads the reply within a tick of its instant, as far as its
// own schedule goes (how late a loaded machine wakes it is not looked at). The time
// taken against the gaps and the wait is printed.
TEST(FinestreFirmwareZU740, ScrittureDeiBlocchiAlPassoDeiTempiInstallati) {
  // The program's fine sleeps, as it sets them at its start.
  Piattaforma::ImpostaAtteseFini(true);
  struct Ripristina {
    ~Ripristina() { Piattaforma::ImpostaAtteseFini(false); }
  } ripristina;
  BancoFinestreFirmware b(true);
  const std::string id = GeneraFirmware::Identita(2, 6, 1, 2, 2011, "P905 CUSTA C0001");
  b.immagine = {};
  b.immagine.Tratti = {{0xFF0000, GeneraFirmware::Riempimento(24 * 128, 3)},
                       {0xFFE000, id + GeneraFirmware::Riempimento(128 - id.size(), 9)}};
  b.immagine.IndirizzoInFondo = true;
  b.cartella.Scrivi("ZU740/BIN/EcuInj905.frh", GeneraFirmware::TestoInChiaro(GeneraFirmware::Righe(b.immagine)));
  b.Avvia();

  // The window's link tick and its schedule, watched while a block write awaits its reply.
  struct TickBlocco {
    double Inizio = 0, Lettura = 0;  // when the tick began; when the reply may be read
    bool Concluso = false;           // the tick took the reply
    int ProssimoMs = 0;              // the next tick asked for, from this one
  };
  std::vector<TickBlocco> tick;
  bool ultimoDiBlocco = false;
  OrologioSecondaLinea& o = b.c->Orologio;
  const auto tickFinestra = o.TickLinea;
  const auto prossimoFinestra = o.ProssimoTickLineaMs;
  ASSERT_TRUE(tickFinestra && prossimoFinestra);
  o.TickLinea = [&] {
    const ClsComm& p = b.c->Comm;
    ultimoDiBlocco = p.ComState == COM_ATTESA && p.OutBuffer.size() == 137 &&
                     static_cast<uint8_t>(p.OutBuffer[3]) == CMD_WRT_FLASH_ZONE;
    TickBlocco k{o.Microsecondi(), p.InizioRicezione};
    tickFinestra();
    k.Concluso = p.ComState != COM_ATTESA;
    if (ultimoDiBlocco) tick.push_back(k);
  };
  o.ProssimoTickLineaMs = [&] {
    const int ms = prossimoFinestra();
    if (ultimoDiBlocco) tick.back().ProssimoMs = ms;
    ultimoDiBlocco = false;
    return ms;
  };
  const bool chiusa = b.NellaFinestraAggiornamento(
      [&](FrmUpdate& w) {
        b.sim->AzzeraScambi();
        Premi(w.CmdUpdate);
        Premi(w.CmdUpdate);
        EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
        Premi(w.CmdEsc);
      },
      60000);
  o.TickLinea = tickFinestra;
  o.ProssimoTickLineaMs = prossimoFinestra;
  ASSERT_TRUE(chiusa);
  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";

  int letture = 0;
  for (const TickBlocco& k : tick) {
    letture += k.Concluso;
    if (k.Inizio >= k.Lettura) {
      EXPECT_TRUE(k.Concluso) << "a tick " << k.Inizio - k.Lettura << " us after the reply could be read left it";
    } else if (!k.Concluso) {
      EXPECT_LE(k.Inizio + 1000.0 * k.ProssimoMs - k.Lettura, 1000.0)
          << "us after the reply could be read, the next tick asked for by a tick " << k.Lettura - k.Inizio
          << " us before it";
    }
  }
  EXPECT_EQ(letture, 25);

  const ClsComm& p = b.c->Comm;
  ASSERT_EQ(p.AttesaByteTx_usec, 500);
  ASSERT_EQ(p.Idle_usec, 100000);
  std::vector<SimEcu::Scambio> blocchi;
  for (const auto& s : b.sim->Scambi())
    if (s.Richiesta.size() == 137 && static_cast<uint8_t>(s.Richiesta[3]) == CMD_WRT_FLASH_ZONE) blocchi.push_back(s);
  ASSERT_EQ(blocchi.size(), 25u) << "each block written once";
  auto indirizzo = [](const SimEcu::Scambio& s) {
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(s.Richiesta[i])); };
    return b(5) << 16 | b(6) << 8 | b(7);
  };
  std::vector<double> rapporti;
  double misurato = 0, atteso = 0;
  for (size_t i = 0; i + 1 < blocchi.size(); ++i) {
    if (blocchi[i].TempiRichiesta.empty() || blocchi[i + 1].TempiRichiesta.empty()) continue;
    // Blocks side by side only: the erased ones between two stretches are not sent.
    if (indirizzo(blocchi[i + 1]) != indirizzo(blocchi[i]) + 128) continue;
    const double ciclo = static_cast<double>(blocchi[i + 1].TempiRichiesta.front() - blocchi[i].TempiRichiesta.front());
    const double configurato = 137 * p.AttesaByteTx_usec + p.Idle_usec;
    // The ECU stamps each byte as it wakes for it: a millisecond of slack.
    EXPECT_GE(ciclo, configurato - 1000) << "block at " << std::hex << indirizzo(blocchi[i]);
    rapporti.push_back(ciclo / configurato);
    misurato += ciclo;
    atteso += configurato;
  }
  ASSERT_GE(rapporti.size(), 20u);
  std::sort(rapporti.begin(), rapporti.end());
  std::printf("block writes: %zu cycles, median %.4f mean %.4f max %.4f of the gaps and the wait before reading\n",
              rapporti.size(), rapporti[rapporti.size() / 2], misurato / atteso, rapporti.back());
}

// A newer image: the window opens before the main window has read anything. The
// configuration the ECU had is read and kept in the dated copy before the erase; the
// fuel's default then goes in with the car's hour counters and service fields. The
// copy, loaded into a second ECU, gives it the first one's blocks and tables.
TEST(FinestreFirmwareZU740, AltraVersioneTieneOreECopiaFedele) {
  namespace B2 = CampiSecondaLinea::Blocco2;
  MemoriaCompleta prima;
  std::string nome, testoCopia;
  {
    BancoFinestreFirmware b;
    b.ScriviImmagine(2, 6, 1, 2, 2011);
    b.Semina();
    b.Avvia();
    const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
      EXPECT_EQ(b.Scambi(CMD_READ_MEM3), 0u) << "read before the window opened";
      prima = b.Tutto();
      b.sim->AzzeraScambi();
      Premi(w.CmdUpdate);
      Premi(w.CmdUpdate);
      const LogicaFrmUpdate& l = w.Logica();
      EXPECT_EQ(l.StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << l.Errore();
      CampioniLettiUnaVolta(b);
      const std::string copia = Piattaforma::PercorsoNativo(l.CopiaConfigurazione());
      nome = copia.substr(copia.find_last_of('/') + 1);
      testoCopia = Leggi(copia);
      Premi(w.CmdEsc);
    });
    ASSERT_TRUE(chiusa);
    ASSERT_FALSE(testoCopia.empty());
    // The default's block 2, with the car's hours and service fields.
    const std::string blocco2 = b.Tutto()[1].second;
    const std::string& prima2 = prima[1].second;
    EXPECT_EQ(Hex(blocco2.substr(B2::ORE_GAS, 8)), Hex(prima2.substr(B2::ORE_GAS, 8)));  // hours, next service
    EXPECT_EQ(Hex(blocco2.substr(B2::PRIMO_CONTROLLO, 2)), Hex(prima2.substr(B2::PRIMO_CONTROLLO, 2)));
    EXPECT_EQ(blocco2[B2::INTERVALLO_MANUTENZIONE], prima2[B2::INTERVALLO_MANUTENZIONE]);
    constexpr uint8_t SERVICE = B2::BIT_AVVISO_SERVICE | B2::BIT_CONTROLLO_FATTO;
    EXPECT_EQ(blocco2[B2::OPZIONI] & SERVICE, prima2[B2::OPZIONI] & SERVICE);
    EXPECT_EQ(b.Tutto()[0].second, prima[0].second) << "commissioning data";
    ASSERT_TRUE(b.Letto());
  }

  // A second ECU, new, its tool connected and read; the copy loaded as the installer
  // loads a file.
  BancoFinestreFirmware b;
  ASSERT_TRUE(b.AvviatoELetto());
  const std::string commissioning = b.Tutto()[0].second;
  b.cartella.Scrivi("ZU740/LNG/" + nome, testoCopia);
  TrasferimentiParametri& t = b.f->Ambiente().Trasferimenti();
  t.AccodaConfigurazione(b.radice + "\\LNG\\" + nome);
  ASSERT_TRUE(Attendi([&] { return t.FileConfigurazioneInAttesa().empty() && !t.InvioInCorso; }, 15000));
  std::vector<Consentita> consentite = SampleAppresi();
  consentite.push_back({"commissioning data", 0, 0, "the ECU's own, no configuration file holds them"});
  consentite.push_back({"block 2", B2::ORE_GAS, 2, "a \".xar\" loaded by the installer restarts the hours (0xFFFF)"});
  consentite.push_back(
      {"block 2", B2::ORE_BENZINA, 2, "a \".xar\" loaded by the installer restarts the hours (0xFFFF)"});
  Confronta(prima, b.Tutto(), consentite);
  EXPECT_EQ(b.Tutto()[0].second, commissioning);
}

// Esc before the update asks once more (Next hidden; Ctrl+Alt+U brings it back, but
// not for an ECU too old to update), and the second Esc (the key this time) ends the
// program with the ECU untouched.
TEST(FinestreFirmwareZU740, EscDueVolteEIlTastoDiServizio) {
  const struct {
    const char* versione;
    bool aggiornabile;
  } casi[] = {{"0204", true}, {"0140", false}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.versione);
    BancoFinestreFirmware b;
    b.ScriviImmagine(2, 6, 1, 2, 2011);
    bool identita = false;
    b.Ecu([&](SimEcu::ModelloSecondaLinea& s) {
      identita = s.ImpostaIdentita(k.versione, 14, 12, 2010, "P905 CUSTA C0001");
    });
    ASSERT_TRUE(identita);
    b.Avvia();
    const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
      EXPECT_EQ(w.CmdUpdate->isVisible(), k.aggiornabile) << Testo(w.LblRelEcu_Val);
      if (!k.aggiornabile) EXPECT_EQ(Testo(w.LblMsg), "\n" + b.Voce(29));
      Premi(w.CmdEsc);
      EXPECT_EQ(Testo(w.LblMsg), "\n" + b.Voce(31) + "\n\n");
      EXPECT_FALSE(w.CmdUpdate->isVisible());
      QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
      EXPECT_EQ(w.CmdUpdate->isVisible(), k.aggiornabile);
      // The Esc key is the Esc button's.
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    ASSERT_TRUE(chiusa);
    EXPECT_TRUE(Attendi([&] { return b.f->Stato().RichiestaChiusura; }, 1000));
    EXPECT_EQ(b.Scambi(CMD_SET_ECU_PRG), 0u);
    EXPECT_EQ(b.Scambi(CMD_ERASE_FLASH), 0u);
  }
}

// The update window in either language, as the installer meets it: its caption and
// buttons from the dictionary; offering the update, confirming it, updating (the
// step's name over its bar, and the notice a request to end puts on it), ended; then
// About with its offer of a later build and the window it hands over to, asking
// whether to leave. No text cut, no button covered, with the main window at its
// minimum size and at 1280 x 1000.
TEST(FinestreFirmwareZU740, TestiInteriNelleDueLingue) {
  for (const std::string& lingua : TestiFinestreZU740::LINGUE) {
    SCOPED_TRACE(lingua);
    BancoFinestreFirmware b;
    TestiFinestreZU740::ScegliLingua(b, lingua);
    b.ScriviImmagine(2, 6, 1, 2, 2011);
    b.Avvia();
    auto riga = [&](size_t n) { return SezioneDizionario::Riga(*b.c, "[Frm_UpDate]", n).value_or("?"); };
    // While the update writes the flash, from the link's tick (nothing else runs then).
    std::vector<std::string> scrivendo, avviso;
    FrmUpdate* aperta = nullptr;
    OrologioSecondaLinea& o = b.c->Orologio;
    const auto tickFinestra = o.TickLinea;
    o.TickLinea = [&] {
      tickFinestra();
      if (!aperta || !scrivendo.empty() || !aperta->LblBackBar->isVisible() ||
          !aperta->LblBackBar->text().startsWith("Write Memory"))
        return;
      scrivendo = TestiFinestreZU740::Difetti(*aperta);
      scrivendo.push_back("checked");
      const QString prima = aperta->LblMsg->text();
      aperta->LblMsg->setText(TestoQt::DaByte(aperta->Logica().TestoFine()));
      avviso = TestiFinestreZU740::Difetti(*aperta);
      aperta->LblMsg->setText(prima);
    };
    const bool aggiornata = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
      EXPECT_EQ(TestoQt::AByte(w.windowTitle()), riga(25));
      EXPECT_EQ(TestoQt::AByte(w.CmdUpdate->text()), riga(26));
      EXPECT_EQ(TestoQt::AByte(w.CmdEsc->text()), riga(27));
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, w, lingua + ", update offered");
      Premi(w.CmdUpdate);
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, w, lingua + ", update confirmed");
      aperta = &w;
      Premi(w.CmdUpdate);
      aperta = nullptr;
      EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, w, lingua + ", update ended");
      Premi(w.CmdEsc);
    });
    o.TickLinea = tickFinestra;
    ASSERT_TRUE(aggiornata);
    ASSERT_FALSE(scrivendo.empty()) << "the writing was not seen";
    scrivendo.pop_back();
    EXPECT_TRUE(scrivendo.empty()) << "updating:" << ControlloTesti::Elenco(scrivendo);
    EXPECT_TRUE(avviso.empty()) << "the notice of a request to end:" << ControlloTesti::Elenco(avviso);
    ASSERT_TRUE(b.Letto());

    b.ScriviImmagine(2, 6, 1, 2, 2012);
    b.f->MnuInfoAbout->trigger();
    FrmStartUp* about = b.fabbrica->FinestraInformazioni();
    ASSERT_TRUE(about && about->isVisible());
    ASSERT_TRUE(about->CmdUpdateFrm->isVisible());
    TestiFinestreZU740::ControllaAlleDueMisure(*b.f, *about, lingua + ", About");
    Premi(about->CmdUpdateFrm);
    const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
      Premi(w.CmdEsc);
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, w, lingua + ", leave the update?");
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_TRUE(chiusa);
  }
}

// The About window lays itself out around the installed picture, whatever its size;
// with the link offline it offers no update, and Esc closes it.
TEST(FinestreFirmwareZU740, InformazioniAttornoAllImmagine) {
  BancoFinestreFirmware b;
  QImage immagine(200, 80, QImage::Format_RGB32);
  immagine.fill(Qt::darkBlue);
  ASSERT_TRUE(immagine.save(QString::fromStdString(b.radice + "/LNG/IMG.IMG"), "PNG"));
  b.ScriviImmagine(2, 5, 1, 2, 2011);
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  b.f->MnuInfoAbout->trigger();
  FrmStartUp* about = b.fabbrica->FinestraInformazioni();
  ASSERT_TRUE(about && about->isVisible());
  EXPECT_EQ(about->Disposizione().Larghezza, 200 * 15 + 300);
  EXPECT_EQ(about->Disposizione().Altezza, 80 * 15 + 4000);
  EXPECT_EQ(about->size(), QSize(220, 347));
  EXPECT_EQ(about->Image1->size(), QSize(200, 80));
  EXPECT_FALSE(about->CmdUpdateFrm->isVisible());
  Premi(about->Command1);
  EXPECT_TRUE(Attendi([&] { return !b.fabbrica->FinestraInformazioni(); }, 1000));
}
