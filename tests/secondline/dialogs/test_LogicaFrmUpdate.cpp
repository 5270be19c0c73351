// The update window's rules on a scripted line and a virtual clock: the opening by the
// ECU's version, Ctrl+Alt+U, the two presses of Esc, the block-write frame and the
// blocks not sent, the erase decision, the programming mode's capped wait; the About
// window's layout.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "secondline/dialogs/LogicaFrmStartUp.h"
#include "secondline/dialogs/LogicaFrmUpdate.h"
#include "tests/secondline/dialogs/FinteFrmUpdate.h"
#include "tests/secondline/link/BancoCollegamento.h"

using namespace BancoSecondaLinea;

namespace {

struct BancoFinestra : BancoCollegamento {
  VistaFinta vista;
  ConfigurazioneFinta configurazione;
  LogicaFrmUpdate f{c, vista, configurazione, VoceFinta};

  BancoFinestra() : BancoCollegamento("") {}
  // A flash of 256 bytes at 0xFF0000: the first 160 from the image, 0xFF after.
  void ImmagineCorta() {
    ClsComm& p = c.Comm;
    p.BFlash[0] = {0xFF0000, 0xFF00FF};
    p.LargFlash = 0xFF;
    p.RedimTableFlash(0xFF, false);
    for (size_t i = 0; i < p.TableFlash.size(); ++i) p.TableFlash[i] = i < 160 ? static_cast<uint8_t>(i) : 0xFF;
  }
};

}  // namespace

TEST(LogicaFrmUpdate, AperturaSecondoLaVersioneDellEcu) {
  const struct {
    const char* Identita;
    bool Avanti;
    const char* Messaggio;
  } casi[] = {
      {"", true, "<34>\r\n<35>\r\n\r\n<36>"},  // no identity read
      {"000114122010", false, "\r\n<29>"},
      {"014214122010", false, "\r\n<29>"},
      {"014314122010", true, "<34>\r\n<35>\r\n\r\n<36>"},
  };
  for (const auto& k : casi) {
    BancoFinestra b;
    b.c.Comm.FirmwareEcu = k.Identita;
    b.c.Comm.FirmwareFle = std::string("020601022011") + "P905 CUSTA C0001\x01";
    b.f.Carica();
    EXPECT_EQ(b.vista.Avanti, k.Avanti) << k.Identita;
    EXPECT_EQ(b.vista.Messaggio, k.Messaggio) << k.Identita;
    EXPECT_EQ(b.f.StatoAggiornamento(), LogicaFrmUpdate::STATO_ATTESA);
    EXPECT_EQ(b.vista.EtichettaEcu, "<32>");
    EXPECT_EQ(b.vista.EtichettaFile, "<33>");
    EXPECT_EQ(b.vista.RilascioFile, "02.06 - 01/02/2011");
    EXPECT_TRUE(b.vista.EscVisibile);
    EXPECT_FALSE(b.vista.PassoVisibile || b.vista.BarraVisibile_);

    // Ctrl+Alt+U gives Next back, but never for an ECU too old to take this image;
    // Next does nothing for it either.
    b.f.Esc();
    EXPECT_FALSE(b.vista.Avanti);
    b.f.TastoSu(85, 2);  // Ctrl alone
    EXPECT_FALSE(b.vista.Avanti);
    b.f.TastoSu(85, 6);
    EXPECT_EQ(b.vista.Avanti, k.Avanti) << k.Identita;
    if (!k.Avanti) {
      b.AvviaTimer();
      ASSERT_TRUE(b.Connetti());
      b.porta.Richieste.clear();
      b.f.Avanti();
      EXPECT_TRUE(b.porta.Richieste.empty());
    }
  }
}

TEST(LogicaFrmUpdate, EscDueVolteChiudeIlProgramma) {
  BancoFinestra b;
  b.c.Richieste.EcuVerificata = true;
  b.f.Carica();
  b.f.Esc();
  EXPECT_EQ(b.vista.Messaggio, "\r\n<31>\r\n\r\n");
  EXPECT_EQ(b.f.StatoAggiornamento(), LogicaFrmUpdate::STATO_USCITA);
  EXPECT_FALSE(b.vista.Avanti);
  EXPECT_EQ(b.vista.Chiusure, 0);
  EXPECT_EQ(b.f.UscitaFinestra(), LogicaFrmUpdate::Uscita::Nessuna);
  b.f.Esc();
  EXPECT_EQ(b.vista.Chiusure, 1);
  EXPECT_EQ(b.f.UscitaFinestra(), LogicaFrmUpdate::Uscita::ChiudiProgramma);
  EXPECT_TRUE(b.c.VerificaFirmware.RichiestaChiusura);
  EXPECT_FALSE(b.c.Richieste.EcuVerificata);
}

// 41 02 87 08 00, the address, 128 image bytes (0xFF past the image), the XOR; a block
// that is all 0xFF is not sent; a refused block is "%KO".
TEST(LogicaFrmUpdate, BloccoDiScrittura) {
  BancoFinestra b;
  b.ImmagineCorta();
  const std::string t = b.f.TramaScrittura(0xFF0080);
  ASSERT_EQ(t.size(), 137u);
  EXPECT_EQ(Hex(t.substr(0, 8)), "4102870800FF0080");
  EXPECT_EQ(static_cast<uint8_t>(t[8]), 128);
  EXPECT_EQ(static_cast<uint8_t>(t[8 + 31]), 159);
  EXPECT_EQ(t.substr(8 + 32, 96), std::string(96, '\xFF'));
  EXPECT_EQ(ModBlck::CalcolaXor(t), 0);
  // Past the table's end (and before its start) the image is erased flash.
  EXPECT_EQ(b.f.TramaScrittura(0xFF00C0).substr(8 + 64, 64), std::string(64, '\xFF'));
  EXPECT_EQ(b.f.TramaScrittura(0xFEFFC0).substr(8, 64), std::string(64, '\xFF'));

  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.porta.Richieste.clear();
  EXPECT_EQ(b.f.WriteMemoryToTab(0xFF0100), "%OK");
  EXPECT_TRUE(b.porta.Richieste.empty());
  EXPECT_EQ(b.f.WriteMemoryToTab(0xFF0080), "%OK");
  ASSERT_EQ(b.porta.Richieste.size(), 1u);
  EXPECT_EQ(b.porta.Richieste[0], t);
  b.porta.Ecu = [](const std::string& r) { return Risposta(static_cast<uint8_t>(r[3]), {}, 254); };
  EXPECT_EQ(b.f.WriteMemoryToTab(0xFF0000), "%KO");
}

// The erase goes out only for an image with a record inside a zone; an image with no
// record at all is told.
TEST(LogicaFrmUpdate, CancellazioneSoloPerUnImmagineNelleZone) {
  BancoFinestra b;
  b.ImmagineCorta();
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.porta.Richieste.clear();
  b.cartella.Scrivi("BIN/EcuInj905.frh", "S0030000FC\r\nS804000000FB\r\n");
  EXPECT_FALSE(b.f.EraseAllFlash());
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "Il Programma non \xE8 stato Caricato Correttamente !");
  EXPECT_EQ(b.messaggi.Mostrati()[0].Titolo, "FrmUpdate");

  b.cartella.Scrivi("BIN/EcuInj905.frh", "S2060010000100E8\r\n");  // 0x100000, outside
  EXPECT_FALSE(b.f.EraseAllFlash());
  EXPECT_TRUE(b.porta.Richieste.empty());

  b.cartella.Scrivi("BIN/EcuInj905.frh", "S2060010000100E8\r\nS205FF001001EA\r\n");
  EXPECT_TRUE(b.f.EraseAllFlash());
  ASSERT_EQ(b.porta.Richieste.size(), 1u);
  EXPECT_EQ(Hex(b.porta.Richieste[0]),
            "4102040700"
            "40");
  EXPECT_EQ(b.c.Comm.EcuState, ECU_FLASH);
  // An ECU already in flash mode that refuses the erase has not erased.
  b.porta.Ecu = [](const std::string& r) { return Risposta(static_cast<uint8_t>(r[3]), {}, 254); };
  EXPECT_FALSE(b.f.EraseAllFlash());
}

// Programming mode: skipped in flash mode; otherwise under the reply wait times the
// factor, never above 30 s, and the normal wait back after it; a refusal is told.
TEST(LogicaFrmUpdate, ModoProgrammazione) {
  BancoFinestra b;
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  ClsComm& p = b.c.Comm;
  ASSERT_EQ(p.AttesaGlobaleDefault_usec, 4e6);
  ASSERT_EQ(p.MolAttesaGlobale, 500);
  double attesaInViaggio = 0;
  b.porta.Ecu = [&](const std::string& r) {
    attesaInViaggio = p.AttesaGlobale_usec;
    return Eco(r);
  };
  b.porta.Richieste.clear();
  EXPECT_TRUE(b.f.EntraModoProgrammazione());
  ASSERT_EQ(b.porta.Richieste.size(), 1u);
  EXPECT_EQ(Hex(b.porta.Richieste[0]),
            "4102040600"
            "41");
  EXPECT_EQ(attesaInViaggio, 30e6);
  EXPECT_EQ(p.AttesaGlobale_usec, 4e6);
  EXPECT_EQ(p.EcuState, ECU_PRG);

  p.EcuState = ECU_FLASH;
  b.porta.Richieste.clear();
  EXPECT_TRUE(b.f.EntraModoProgrammazione());
  EXPECT_TRUE(b.porta.Richieste.empty());

  p.EcuState = ECU_RUN;
  b.porta.Ecu = [](const std::string& r) { return Risposta(static_cast<uint8_t>(r[3]), {}, 254); };
  EXPECT_FALSE(b.f.EntraModoProgrammazione());
  ASSERT_FALSE(b.messaggi.Mostrati().empty());
  EXPECT_EQ(b.messaggi.Mostrati().back().Testo, "COMUNICATION ERROR, SEND MESSAGE");
  EXPECT_EQ(b.messaggi.Mostrati().back().Icona, IconaMessaggio::Critico);
  EXPECT_EQ(p.AttesaGlobale_usec, 4e6);
}

TEST(LogicaFrmStartUp, DisposizioneIntornoAllImmagine) {
  const auto d = LogicaFrmStartUp::Disponi(0, 0);  // no IMG.IMG
  EXPECT_EQ(d.Larghezza, 6750);
  EXPECT_EQ(d.Altezza, 6310);
  EXPECT_EQ(d.Immagine.Width, 6450);
  EXPECT_EQ(d.Sfondo.Left, 60);
  EXPECT_EQ(d.Sfondo.Width, 6750 - 120);
  EXPECT_EQ(d.Sfondo.Height, 6310 - 120);
  EXPECT_EQ(d.Testo.Top, d.Immagine.Top + 2310 + 120);
  EXPECT_EQ(d.Testo.Left, d.Immagine.Left);
  EXPECT_EQ(d.Testo.Width, 6450);
  EXPECT_EQ(d.Aggiorna.Top, d.Testo.Top + d.Testo.Height + 120);
  EXPECT_EQ(d.Aggiorna.Left, d.Immagine.Left + 120);
  EXPECT_EQ(d.Esc.Top, d.Aggiorna.Top);
  EXPECT_EQ(d.Esc.Left + d.Esc.Width, d.Immagine.Left + d.Immagine.Width - 120);
  EXPECT_LE(d.Esc.Top + d.Esc.Height, d.Sfondo.Top + d.Sfondo.Height);

  const auto p = LogicaFrmStartUp::Disponi(3000, 1000);
  EXPECT_EQ(p.Larghezza, 3300);
  EXPECT_EQ(p.Altezza, 5000);
}
