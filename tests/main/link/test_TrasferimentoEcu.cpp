#include <gtest/gtest.h>

#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/TrasferimentoEcu.h"
#include "tests/support/PonteFinto.h"

using ModTrasferimento::EsitoScambio;

namespace {
const std::string kRichiesta = TramaEcu::Richiesta(0x0E);
}

TEST(TrasferimentoEcu, VerificaRisposta) {
  std::string buona = TramaEcu::CostruisciRisposta(0x0E, 0, "\x01\x02\x03");
  std::string xorErrato = buona;
  xorErrato.back() ^= 1;
  std::string corta = buona.substr(0, buona.size() - 1);
  struct Caso {
    std::string risposta;
    int dati;
    EsitoScambio atteso;
  } casi[] = {
      {buona, 3, EsitoScambio::Ok},
      {buona, -1, EsitoScambio::Ok},
      {TramaEcu::CostruisciRisposta(0x0E, 0, "\x01\x02\x03", 0x44), 3, EsitoScambio::Ok},
      {TramaEcu::CostruisciRisposta(0x0E, 7, "\x01\x02\x03"), 3, EsitoScambio::Ok},  // any other status: executed
      {"", 3, EsitoScambio::SenzaRisposta},
      {xorErrato, 3, EsitoScambio::TramaErrata},
      {corta, 3, EsitoScambio::TramaErrata},
      {TramaEcu::CostruisciRisposta(0x0E, 0, "\x01\x02\x03", 0x43), 3, EsitoScambio::TramaErrata},
      {TramaEcu::CostruisciRisposta(0x0D, 0, "\x01\x02\x03"), 3, EsitoScambio::EcoErrata},
      {TramaEcu::CostruisciRisposta(0x0E, 254, "\x01\x02\x03"), 3, EsitoScambio::EsitoErrato},
      {TramaEcu::CostruisciRisposta(0x0E, 255, ""), -1, EsitoScambio::EsitoErrato},
      {buona, 4, EsitoScambio::LunghezzaErrata},
  };
  for (const auto& c : casi)
    EXPECT_EQ(ModTrasferimento::VerificaRispostaEcu(kRichiesta, c.risposta, c.dati), c.atteso)
        << ModTrasferimento::TestoEsito(c.atteso);
}

TEST(TrasferimentoEcu, ScambioEModoRipristinato) {
  PonteFinto ponte;
  std::string risposta;
  // A reply without an ECU frame is a failed exchange, never a success with no data.
  ponte.Accoda({});  // PIPE_IMPOSTA_MODO
  {
    ModTrasferimento::ModoDiretto modo(ponte);
    EXPECT_TRUE(modo.Attivo());
    EXPECT_EQ(ponte.Modo(), MODO_DIRETTO);
    ponte.Accoda({0, 1, ""});
    EXPECT_EQ(ModTrasferimento::ScambiaEcu(ponte, kRichiesta, risposta, 3), EsitoScambio::SenzaRisposta);
    ponte.Accoda({0, 0, TramaEcu::CostruisciRisposta(0x0E, 0, "abc")});
    EXPECT_EQ(ModTrasferimento::ScambiaEcu(ponte, kRichiesta, risposta, 3), EsitoScambio::LinkAssente);
    ponte.Accoda({4, 1, ""});
    EXPECT_EQ(ModTrasferimento::ScambiaEcu(ponte, kRichiesta, risposta, 3), EsitoScambio::ErrorePipe);
    ponte.Accoda({0, 1, TramaEcu::CostruisciRisposta(0x0E, 0, "abc")});
    EXPECT_EQ(ModTrasferimento::ScambiaEcu(ponte, kRichiesta, risposta, 3), EsitoScambio::Ok);
    EXPECT_EQ(risposta.substr(5, 3), "abc");
  }
  // The mode the bridge had before the transfer is sent back.
  ASSERT_FALSE(ponte.Richieste().empty());
  EXPECT_EQ(ponte.Richieste().back().Comando, PIPE_IMPOSTA_MODO);
  EXPECT_EQ(ponte.Richieste().back().Dati, std::string(1, '\0'));
  EXPECT_EQ(ponte.Modo(), 0);
}
