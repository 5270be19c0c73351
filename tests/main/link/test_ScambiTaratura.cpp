// The guided calibration's own exchanges: the bytes they put on the wire, which
// replies count, and when a failure counts as a lost link.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/ComandoEcu.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ScambiTaratura.h"
#include "tests/support/PonteFinto.h"

namespace {

struct Banco {
  PonteFinto ponte;
  ModelloEcu modello;
  MemorieEcu memorie;
  ComandiPendenti comandi;
  ImpostazioniProgramma impostazioni;
  RegistroPagine registro;
  ContestoTrasferimenti t{ponte, modello, memorie, comandi, impostazioni, registro};
  ScambiTaratura ecu{t};
};

ByteConfigurazione Sedici(uint8_t primo) {
  ByteConfigurazione b{};
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(primo + i);
  return b;
}

std::string Testo(const ByteConfigurazione& b) { return std::string(b.begin(), b.end()); }

}  // namespace

// The zone-5 read takes only the ECU's own reply with exactly 16 data bytes; after
// anything else the bytes held stay as they were and the failure names the step.
TEST(ScambiTaratura, LetturaZona5) {
  const ByteConfigurazione letti = Sedici(0xA0);
  struct Caso {
    const char* nome;
    PonteFinto::Risposta risposta;
    bool atteso;
  } casi[] = {
      {"good", {0, 1, TramaEcu::CostruisciRisposta(CMD_READ_MEM5, 0, Testo(letti))}, true},
      {"15 bytes", {0, 1, TramaEcu::CostruisciRisposta(CMD_READ_MEM5, 0, Testo(letti).substr(1))}, false},
      {"17 bytes", {0, 1, TramaEcu::CostruisciRisposta(CMD_READ_MEM5, 0, Testo(letti) + "x")}, false},
      {"refused", {0, 1, TramaEcu::CostruisciRisposta(CMD_READ_MEM5, 254, Testo(letti))}, false},
      {"other command", {0, 1, TramaEcu::CostruisciRisposta(CMD_WRIT_MEM5, 0, Testo(letti))}, false},
      {"no frame", {0, 1, ""}, false},
      {"link down", {0, 0, TramaEcu::CostruisciRisposta(CMD_READ_MEM5, 0, Testo(letti))}, false},
  };
  for (const auto& c : casi) {
    Banco b;
    ByteConfigurazione config = Sedici(0x10);
    b.ponte.Accoda(c.risposta);
    EXPECT_EQ(b.ecu.LeggiZona5(config), c.atteso) << c.nome;
    EXPECT_EQ(config, c.atteso ? letti : Sedici(0x10)) << c.nome;
    EXPECT_EQ(b.t.UltimoErrore.rfind("zone 5 read", 0) == 0, !c.atteso) << c.nome << ": " << b.t.UltimoErrore;
    ASSERT_EQ(b.ponte.Richieste().size(), 1u) << c.nome;
    EXPECT_EQ(b.ponte.Richieste()[0].Comando, PIPE_LEGGI_MESSAGGIO);
    EXPECT_EQ(b.ponte.Richieste()[0].Dati, std::string("\x41\x02\x03\x31\x71", 5)) << c.nome;
  }
}

// The zone-5 write carries the 16 bytes as they are; the fault erase is the bare
// command, with no wait or block read behind it. Both count only the ECU's good reply.
TEST(ScambiTaratura, ScritturaZona5ECancellazioneErrori) {
  const ByteConfigurazione config = Sedici(0xF0);  // runs past 0xFF into 0x00..0x05
  struct Caso {
    const char* nome;
    std::function<bool(ScambiTaratura&)> chiama;
    uint8_t comando;
    std::string trama;
    const char* passo;
  } casi[] = {
      {"zone 5 write", [&](ScambiTaratura& e) { return e.ScriviZona5(config); }, CMD_WRIT_MEM5,
       TramaEcu::Richiesta(CMD_WRIT_MEM5, Testo(config)), "zone 5 write"},
      {"fault erase", [](ScambiTaratura& e) { return e.CancellaErrori(); }, CMD_CANC_ERR,
       std::string("\x41\x02\x03\x14\x54", 5), "fault erase"},
  };
  for (const auto& c : casi) {
    for (uint8_t esito : {uint8_t{0}, uint8_t{254}}) {
      Banco b;
      b.ponte.Accoda({0, 1, TramaEcu::CostruisciRisposta(c.comando, esito, "")});
      EXPECT_EQ(c.chiama(b.ecu), esito == 0) << c.nome << " " << int{esito};
      ASSERT_EQ(b.ponte.Richieste().size(), 1u) << c.nome;
      EXPECT_EQ(b.ponte.Richieste()[0].Comando, PIPE_LEGGI_MESSAGGIO);
      EXPECT_EQ(b.ponte.Richieste()[0].Dati, c.trama) << c.nome;
      EXPECT_EQ(b.t.UltimoErrore.rfind(c.passo, 0) == 0, esito != 0) << c.nome << ": " << b.t.UltimoErrore;
    }
  }
}

// Direct mode for the run is checked and a refusal recorded; the switch back to
// polling at the end records nothing, whatever the bridge answers.
TEST(ScambiTaratura, ModiDelPonte) {
  {
    Banco b;
    EXPECT_TRUE(b.ecu.ModoDiretto());
    b.ecu.ModoPolling();
    ASSERT_EQ(b.ponte.Richieste().size(), 2u);
    EXPECT_EQ(b.ponte.Richieste()[0].Comando, PIPE_IMPOSTA_MODO);
    EXPECT_EQ(b.ponte.Richieste()[0].Dati, std::string(1, static_cast<char>(MODO_DIRETTO)));
    EXPECT_EQ(b.ponte.Richieste()[1].Comando, PIPE_IMPOSTA_MODO);
    EXPECT_EQ(b.ponte.Richieste()[1].Dati, std::string(1, static_cast<char>(MODO_POLLING_PERIODICO)));
  }
  {
    Banco b;
    b.ponte.Accoda({ESITO_PIPE_TIMEOUT, 1, ""});
    EXPECT_FALSE(b.ecu.ModoDiretto());
    EXPECT_EQ(b.t.UltimoCodice, ESITO_PIPE_TIMEOUT);
    EXPECT_EQ(b.t.UltimoErrore.rfind("direct mode", 0), 0u) << b.t.UltimoErrore;
  }
  {
    Banco b;
    b.ponte.Accoda({ESITO_PIPE_TIMEOUT, 1, ""});
    b.ecu.ModoPolling();
    EXPECT_EQ(b.t.UltimoCodice, 0);
    EXPECT_TRUE(b.t.UltimoErrore.empty());
  }
}

// A pipe that gave up counts as a lost link even when the last status that arrived
// still says connected; so does a link that is down. Any other failure does not.
TEST(ScambiTaratura, LinkPerso) {
  struct Caso {
    const char* nome;
    int32_t codice;
    uint8_t statoLink;
    bool attivo, perso;
  } casi[] = {
      {"data fault, link up", ESITO_PIPE_DATI, LINK_PONTE_ATTIVO, true, false},
      {"pipe gave up, link up", ESITO_PIPE_TIMEOUT, LINK_PONTE_ATTIVO, true, true},
      {"link down", 0, 0, false, true},
  };
  for (const auto& c : casi) {
    Banco b;
    b.t.UltimoCodice = c.codice;
    b.ponte.StatoPonte().StatoLink = c.statoLink;
    EXPECT_EQ(b.ecu.LinkAttivo(), c.attivo) << c.nome;
    EXPECT_EQ(b.ecu.LinkPerso(), c.perso) << c.nome;
  }
}
