// The firmware check run as the 14 ms timer runs it, through the tool's link against
// the simulated second-line ECU on a pseudo-terminal: without an image, a foreign
// project, an older ECU, the older releases started by their path once the port is
// closed, and a missing older release.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/LogicaFirmwareSecondaLinea.h"
#include "tests/secondline/support/BancoFirmware.h"

using namespace LogicaFirmwareSecondaLinea;

namespace {

struct FinestraFinta final : FinestraVerificaFirmware {
  int Aperture = 0;
  void MostraAggiornamento() override { ++Aperture; }
};

TestiVerificaFirmware Testi() {
  TestiVerificaFirmware t;
  t.MsgFileFirmwareMancante = "<mancante>";
  t.MsgFirmwareEcuPiuRecente = "<recente>";
  t.MsgFirmwareNotaFinale = "<nota>";
  t.MsgAvvioVersione118 = "<118>";
  t.RigheDomanda121 = {"<r1>", "<r2>", "<r3>", "<r4>"};
  return t;
}

struct BancoVerifica : BancoFirmware {
  FinestraFinta finestra;
  // Runs the check every 14 ms until it has decided (the ECU accepted, the program
  // closing, the window opened, the link restarted or offline) or the time is up.
  bool Verifica(int64_t massimoUs = 5'000'000) {
    const int aperture = finestra.Aperture;
    return pompa->EseguiFinche(
        [&] {
          pompa->Esegui(14000);
          const uint8_t prima = c->Comm.ComState;
          VerificaVersioneFirmware(*c, Testi(), finestra);
          return c->Richieste.EcuVerificata || c->VerificaFirmware.RichiestaChiusura || finestra.Aperture != aperture ||
                 c->VerificaFirmware.AggiornamentoFwRichiesto ||
                 (prima == COM_LIBERA && c->Comm.ComState != COM_LIBERA);
        },
        massimoUs);
  }
  // The older release's program: a script that leaves a mark of its start.
  std::string Versione(const char* cartellaVersione) {
    const std::string segno = cartella.File(std::string(cartellaVersione) + ".avviata");
    const std::string programma = cartella.Scrivi(std::string(cartellaVersione) + "/BIN/ZU740",
                                                  "#!/bin/sh\necho \"$0\" > '" + segno + "'\n");
    chmod(programma.c_str(), 0755);
    return segno;
  }
  bool Avviata(const std::string& segno) {
    return pompa->EseguiFinche([&] { return !LeggiTutto(segno).empty(); }, 3'000'000);
  }
};

}  // namespace

// Nothing to compare with: the missing image is told once, before any ECU answered,
// and then the ECU that tells its identity is taken, with no update offered.
TEST(VerificaFirmwareEcu, SenzaImmagineUnAvvisoPoiLEcuAccettata) {
  BancoVerifica b;
  VerificaVersioneFirmware(*b.c, Testi(), b.finestra);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, b.cartella.File("BIN/EcuInj905.frh") + " \r\n<mancante>");
  EXPECT_EQ(b.messaggi.Mostrati()[0].Icona, IconaMessaggio::Critico);
  EXPECT_FALSE(b.c->Richieste.EcuVerificata);

  ASSERT_TRUE(b.Verifica());
  EXPECT_TRUE(b.c->Richieste.EcuVerificata);
  EXPECT_FALSE(b.c->VerificaFirmware.RichiestaChiusura);
  EXPECT_EQ(b.finestra.Aperture, 0);
  EXPECT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.c->Comm.FirmwareEcuVersNum(), 205);
}

// A damaged image is told once with its reason, and treated as no image.
// A damaged image, an empty one and one whose identity is erased flash are no image:
// the box names the file and why, once, and the ECU is taken as without an image (not
// blamed for a version it does not have, the tool not closed).
TEST(VerificaFirmwareEcu, ImmagineDanneggiataDettaUnaVolta) {
  const struct {
    const char* Nome;
    const char* File;  // the file damaged, and named by the box
    std::function<std::string(const std::string&)> Guasta;
    const char* Motivo;
  } casi[] = {
      {"checksum", "BIN/EcuInj905.frh",
       [](std::string t) {
         t.replace(t.find("S2") + 12, 2, t.substr(t.find("S2") + 12, 2) == "00" ? "11" : "00");
         return t;
       },
       "has a bad checksum"},
      {"vuota", "BIN/EcuInj905.frh", [](const std::string&) { return std::string(); }, "holds no S2 record"},
      {"identita cancellata", "BIN/EcuInj905.frh",
       [](const std::string&) {
         return GeneraFirmware::TestoInChiaro(
             {"S0030000FC", GeneraFirmware::RecordS2(0xFF0000, std::string(64, '\x5A')), "S804000000FB"});
       },
       "The firmware identity at 00FFE000 in the image"},
      // Flash.ini cut inside its last zone: its own line is named, not the image.
      {"Flash.ini tagliato", "BIN/Flash.ini", [](const std::string& t) { return t.substr(0, t.rfind("H00FF") + 5); },
       "of the flash zones file"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Nome);
    BancoVerifica b;
    b.ScriviImmagine("02.06", 1, 2, 2011);
    b.cartella.Scrivi(k.File, k.Guasta(LeggiTutto(b.cartella.File(k.File))));
    ASSERT_TRUE(b.Verifica());
    EXPECT_TRUE(b.c->Richieste.EcuVerificata);
    EXPECT_FALSE(b.c->VerificaFirmware.RichiestaChiusura);
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
    const std::string& box = b.messaggi.Mostrati()[0].Testo;
    EXPECT_NE(box.find(k.Motivo), std::string::npos) << box;
    EXPECT_NE(box.find(b.cartella.File(k.File)), std::string::npos) << box;
    if (std::string(k.File) != "BIN/EcuInj905.frh") EXPECT_EQ(box.find("EcuInj905.frh"), std::string::npos) << box;
    EXPECT_EQ(box.find("FF.FF"), std::string::npos) << box;
    EXPECT_EQ(b.finestra.Aperture, 0);
    // Checked again (the About box, a reconnection): not told twice.
    b.c->Richieste.EcuVerificata = false;
    ASSERT_TRUE(b.Verifica());
    EXPECT_EQ(b.messaggi.Mostrati().size(), 1u);
  }
}

// Another project's ECU: the link restarts and a running search moves to the next
// port; nothing is shown the first time.
TEST(VerificaFirmwareEcu, CodiceEstraneoRiavviaECercaOltre) {
  BancoVerifica b;
  b.ScriviImmagine("02.05", 14, 12, 2010, "P905 CUSTA C0002");
  b.c->Comm.FlagRicercaCom = 3;  // the search is at COM3, where the ECU is
  ASSERT_TRUE(b.Verifica());
  EXPECT_FALSE(b.c->Richieste.EcuVerificata);
  EXPECT_EQ(b.c->Comm.ComState, COM_RIAVVIO);
  EXPECT_EQ(b.c->Comm.FlagRicercaCom, 4);
  EXPECT_EQ(b.c->VerificaFirmware.NumErroriCodice, 1);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.messaggi.Mostrati()[0].Testo;
}

// An ECU older than the image, no threshold below it: accepted, then the update
// window; the search that found it is over and its port kept in the settings.
TEST(VerificaFirmwareEcu, EcuVecchiaApreLAggiornamentoEMemorizzaLaPorta) {
  BancoVerifica b;
  b.ScriviImmagine("02.06", 1, 2, 2011);
  b.c->Comm.FlagRicercaCom = 3;
  ASSERT_TRUE(b.Verifica());
  EXPECT_EQ(b.finestra.Aperture, 1);
  EXPECT_TRUE(b.c->Richieste.EcuVerificata);
  EXPECT_EQ(b.c->Comm.FlagRicercaCom, 255);
  const std::string setCom = LeggiTutto(b.cartella.File("BIN/SetCom.ini"));
  EXPECT_NE(setCom.find("[SearchCom]\r\n 255 "), std::string::npos) << setCom;
  EXPECT_NE(setCom.find("[Comport]\r\n3"), std::string::npos) << setCom;
}

// The older releases: started by their path once the port is closed, then the tool
// closes; Yes to the question asks for the update instead; a release that is not
// there is told, and the tool stays, offline.
TEST(VerificaFirmwareEcu, VersioniPrecedenti) {
  const struct {
    const char* Caso;
    const char* Versione;
    bool Presente;
    RispostaMessaggio Risposta;
    const char* Avviata;  // the release that starts, nullptr none
    bool Chiusura;
  } casi[] = {
      {"below both thresholds", "0110", true, RispostaMessaggio::Ok, "TS_1.18.01", true},
      {"between them, No", "0119", true, RispostaMessaggio::No, "TS_1.21.00", true},
      {"between them, Yes", "0119", true, RispostaMessaggio::Si, nullptr, false},
      {"below both, the release missing", "0110", false, RispostaMessaggio::Ok, nullptr, false},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Caso);
    BancoVerifica b;
    b.ScriviImmagine("02.05", 14, 12, 2010);
    b.IdentitaEcu(k.Versione, 1, 1, 2008);
    b.c->Tabelle.VersioneVecchio118 = 118;
    b.c->Tabelle.VersioneVecchio121 = 121;
    b.c->Comm.FlagRicercaCom = 3;
    const std::string v118 = k.Presente ? b.Versione("TS_1.18.01") : "";
    const std::string v121 = k.Presente ? b.Versione("TS_1.21.00") : "";
    b.messaggi.Rispondi(k.Risposta);
    ASSERT_TRUE(b.Verifica());
    EXPECT_EQ(b.c->VerificaFirmware.RichiestaChiusura, k.Chiusura);
    EXPECT_FALSE(b.c->Richieste.EcuVerificata);
    EXPECT_EQ(b.finestra.Aperture, 0);
    if (k.Avviata) {
      // The port was given up before the start.
      EXPECT_EQ(b.c->Comm.ComState, COM_OFFLINE);
      EXPECT_FALSE(b.c->Comm.IsOpen());
      const std::string segno = std::string(k.Avviata) == "TS_1.18.01" ? v118 : v121;
      ASSERT_TRUE(b.Avviata(segno));
      EXPECT_NE(LeggiTutto(segno).find(std::string(k.Avviata) + "/BIN/ZU740"), std::string::npos);
      EXPECT_TRUE(LeggiTutto(std::string(k.Avviata) == "TS_1.18.01" ? v121 : v118).empty());
      EXPECT_EQ(b.c->Comm.FlagRicercaCom, 255);
    } else if (k.Risposta == RispostaMessaggio::Si) {
      // The update opens at the next check; the search is left as it was.
      EXPECT_TRUE(b.c->VerificaFirmware.AggiornamentoFwRichiesto);
      EXPECT_EQ(b.c->Comm.FlagRicercaCom, 3);
      EXPECT_TRUE(LeggiTutto(v118).empty() && LeggiTutto(v121).empty());
      ASSERT_TRUE(b.Verifica());
      EXPECT_EQ(b.finestra.Aperture, 1);
      EXPECT_FALSE(b.c->VerificaFirmware.AggiornamentoFwRichiesto);
    } else {
      EXPECT_EQ(b.c->Comm.ComState, COM_OFFLINE);
      ASSERT_EQ(b.messaggi.Mostrati().size(), 2u);
      const std::string& avviso = b.messaggi.Mostrati()[1].Testo;
      EXPECT_NE(avviso.find("TS_1.18.01/BIN/ZU740"), std::string::npos) << avviso;
      EXPECT_NE(avviso.find("stays offline"), std::string::npos) << avviso;
      // Offline, the check waits: nothing more is decided or shown.
      b.pompa->Esegui(100000);
      VerificaVersioneFirmware(*b.c, Testi(), b.finestra);
      EXPECT_EQ(b.messaggi.Mostrati().size(), 2u);
      EXPECT_FALSE(b.c->VerificaFirmware.RichiestaChiusura);
    }
  }
}

// The About box reads both identities again: online the ECU's, offline none (00.00,
// 00000000), and the update is offered only online.
TEST(VerificaFirmwareEcu, InformazioniInLineaEFuori) {
  BancoVerifica b;
  b.ScriviImmagine("02.05", 1, 2, 2011);
  ASSERT_TRUE(b.Connetti());
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(*b.c, ModBlck::CostruisciTramaEcu(0x41, 0x02, CMD_READ_DCOL_FL, "")));
  bool immagine = false;
  IngressoInformazioni in = LeggiInformazioni(*b.c, immagine);
  EXPECT_TRUE(immagine);
  EXPECT_EQ(in.Ecu.VersStr, "02.05");
  EXPECT_EQ(in.File.DataStr, "01/02/2011");
  EXPECT_EQ(in.MemoDataCollaudo.size(), 22u);
  EXPECT_TRUE(MostraAggiornamentoInformazioni(in.Ecu, in.File, immagine, false));
  EXPECT_NE(TestoInformazioni(in).find("Firmware ver 02.05 - 14/12/2010\r\n"), std::string::npos);

  b.c->Comm.ComState = COM_OFFLINE;
  in = LeggiInformazioni(*b.c, immagine);
  EXPECT_EQ(in.Ecu.VersStr, "00.00");
  EXPECT_EQ(in.Ecu.DataStr, "00000000");
  EXPECT_FALSE(MostraAggiornamentoInformazioni(in.Ecu, in.File, immagine, true));
}
