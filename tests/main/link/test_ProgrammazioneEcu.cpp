// The firmware update's ECU exchanges: which replies count as done, and which image
// lines reach the wire.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ProgrammazioneEcu.h"
#include "tests/support/PonteFinto.h"

namespace {

struct Banco {
  PonteFinto ponte;
  ModelloEcu modello;
  ComandiPendenti comandi;
  ImpostazioniProgramma impostazioni;
  RegistroPagine registro;
  ProgrammazioneEcu ecu{ponte, modello, comandi, impostazioni, registro};
};

}  // namespace

// Only the ECU's own reply to the same command with a plain "executed" status lets the
// update go on: any other status, an echo of another command, a missing frame or a
// link that dropped is a refusal.
TEST(ProgrammazioneEcu, SoloEsitoZeroConta) {
  struct Caso {
    const char* nome;
    PonteFinto::Risposta risposta;
    bool atteso;
  } casi[] = {
      {"executed", {0, 1, TramaEcu::CostruisciRisposta(CMD_SET_ECU_PRG, 0, "")}, true},
      {"other status", {0, 1, TramaEcu::CostruisciRisposta(CMD_SET_ECU_PRG, 7, "")}, false},
      {"refused", {0, 1, TramaEcu::CostruisciRisposta(CMD_SET_ECU_PRG, 254, "")}, false},
      {"other command", {0, 1, TramaEcu::CostruisciRisposta(CMD_WRT_FLASH_END, 0, "")}, false},
      {"no frame", {0, 1, ""}, false},
      {"link down", {0, 0, TramaEcu::CostruisciRisposta(CMD_SET_ECU_PRG, 0, "")}, false},
      {"pipe failed", {-1, 1, TramaEcu::CostruisciRisposta(CMD_SET_ECU_PRG, 0, "")}, false},
  };
  for (const auto& c : casi) {
    Banco b;
    b.ponte.Accoda(c.risposta);
    EXPECT_EQ(b.ecu.EntraProgrammazione(), c.atteso) << c.nome;
    EXPECT_EQ(b.ecu.Risposta().empty(), !c.atteso) << c.nome;
    ASSERT_EQ(b.ponte.Richieste().size(), 1u) << c.nome;
    EXPECT_EQ(b.ponte.Richieste()[0].Comando, PIPE_LEGGI_MESSAGGIO);
    EXPECT_EQ(b.ponte.Richieste()[0].Dati, TramaEcu::Richiesta(CMD_SET_ECU_PRG)) << c.nome;
  }
}

// A line of the image that is all 0xFF (erased flash) is skipped without a frame; any
// other goes out as its write frame, and a refusal is "%KO".
TEST(ProgrammazioneEcu, RigheImmagine) {
  std::string immagine(3 * ProgrammazioneEcu::RIGA, static_cast<char>(0xFF));
  immagine[ProgrammazioneEcu::RIGA + 5] = 0x12;
  const uint32_t inizio = 0xFE0000;
  Banco b;
  EXPECT_EQ(b.ecu.WriteMemoryToTab(immagine, inizio, inizio), "%OK");
  EXPECT_TRUE(b.ponte.Richieste().empty());
  EXPECT_EQ(b.ecu.FrameInviati(), 0);

  b.ponte.Accoda({0, 1, TramaEcu::CostruisciRisposta(CMD_WRT_FLASH_ZONE, 0, "")});
  EXPECT_EQ(b.ecu.WriteMemoryToTab(immagine, inizio, inizio + ProgrammazioneEcu::RIGA), "%OK");
  ASSERT_EQ(b.ponte.Richieste().size(), 1u);
  EXPECT_EQ(b.ponte.Richieste()[0].Dati,
            ProgrammazioneEcu::TramaScrittura(immagine, inizio, inizio + ProgrammazioneEcu::RIGA));

  b.ponte.Accoda({0, 1, TramaEcu::CostruisciRisposta(CMD_WRT_FLASH_ZONE, 254, "")});
  EXPECT_EQ(b.ecu.WriteMemoryToTab(immagine, inizio, inizio + ProgrammazioneEcu::RIGA), "%KO");
  EXPECT_EQ(b.ecu.FrameInviati(), 2);
}

// The update's direct mode: one mode request with MODO_DIRETTO, taken when the pipe
// exchange succeeds whatever the link status, and the mode not given back.
TEST(ProgrammazioneEcu, ModoDirettoPerLAggiornamento) {
  struct Caso {
    const char* nome;
    PonteFinto::Risposta risposta;
    bool atteso;
  } casi[] = {
      {"taken", {0, 1, ""}, true},
      {"taken, link down", {0, 0, ""}, true},
      {"pipe failed", {-1, 1, ""}, false},
  };
  for (const auto& c : casi) {
    PonteFinto ponte;
    ponte.Accoda(c.risposta);
    EXPECT_EQ(ProgrammazioneEcu::ImpostaModoDiretto(ponte, 500000), c.atteso) << c.nome;
    ASSERT_EQ(ponte.Richieste().size(), 1u) << c.nome;
    EXPECT_EQ(ponte.Richieste()[0].Comando, PIPE_IMPOSTA_MODO) << c.nome;
    EXPECT_EQ(ponte.Richieste()[0].Dati, std::string(1, static_cast<char>(MODO_DIRETTO))) << c.nome;
  }
}
