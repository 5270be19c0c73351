// The sample tables: the decoder of the sample replies, the reads of both halves of
// one table or of all four, the clears with the buffers the dispatcher zeroes, and the
// write of the corrected samples from the map grid with its refusal of a cell that is
// no sample value. On the virtual clock, the simulated ECU's model answering.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "common/ComandoEcu.h"
#include "secondline/model/ModZU315Campioni.h"
#include "tests/secondline/model/BancoTabelle.h"

using namespace BancoSecondaLinea;

namespace {

std::string Campioni(int base) {
  std::string s(240, '\0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(base + static_cast<int>(i));
  return s;
}

// A reply frame of a sample read: the half, then the 120 bytes.
std::string RispostaCampioni(uint8_t comando, int meta, char byte) {
  return Risposta(comando, std::string(1, static_cast<char>(meta)) + std::string(120, byte));
}

}  // namespace

TEST(Campioni, DecodificaDiUnaMeta) {
  BancoCollegamento b;
  std::string& gas = b.c.TabelleEcu.CampioniEcu[CAMPIONI_GAS];
  const std::string prima = Campioni(1);
  const std::string meta1 = prima.substr(0, 120) + std::string(120, '\x55');
  const struct {
    const char* Caso;
    std::string Trama;
    std::string Dopo;
  } casi[] = {
      {"half 1", RispostaCampioni(CMD_READ_CAMP_GAS, 1, '\x55'), meta1},
      {"half 0", RispostaCampioni(CMD_READ_CAMP_GAS, 0, '\x55'), std::string(120, '\x55') + prima.substr(120)},
      {"half 2", RispostaCampioni(CMD_READ_CAMP_GAS, 2, '\x55'), prima},
      {"126 bytes", RispostaCampioni(CMD_READ_CAMP_GAS, 1, '\x55').substr(0, 126), prima},
      {"longer", RispostaCampioni(CMD_READ_CAMP_GAS, 1, '\x55') + "xx", meta1},
      {"another table", RispostaCampioni(CMD_READ_CAMP_BEN, 1, '\x55'), prima},
      {"another command", RispostaCampioni(CMD_ERAS_SERVICE, 1, '\x55'), prima},
  };
  for (const auto& k : casi) {
    gas = prima;
    ModComm::DecodificaCampioni(b.c, k.Trama, CMD_READ_CAMP_GAS);
    EXPECT_EQ(gas, k.Dopo) << k.Caso;
    EXPECT_EQ(gas.size(), 240u) << k.Caso;
  }
}

TEST(Campioni, LetturaDelleDueMetaPerTipo) {
  BancoTabelle b;
  auto& m = b.Memoria();
  using Mem = SimEcu::MemoriaTabelleSecondaLinea;
  m.ImpostaDatiCampioni(Mem::Benzina, Campioni(0));
  m.ImpostaDatiCampioni(Mem::Gas, Campioni(1));
  m.ImpostaDatiCampioni(Mem::Storico, Campioni(2));
  m.ImpostaDatiCampioni(Mem::Corretti, Campioni(3));
  // All four: eight exchanges; the first not answered (nor its resend), the others
  // are; a table read in part is no read.
  int silenzi = 2;
  b.Risposta = [&](const std::string&) -> std::optional<std::string> {
    if (silenzi == 0) return std::nullopt;
    --silenzi;
    return std::string();
  };
  EXPECT_FALSE(ModZU315::LeggiCampioni(b.c, CAMPIONI_TUTTI));
  std::vector<std::string> richieste;
  for (const auto& r : b.Ricevute) richieste.push_back(DatiRichiesta(r.Trama) + "/" + Hex(r.Trama.substr(3, 1)));
  EXPECT_EQ(richieste, (std::vector<std::string>{"00/65", "00/65", "01/65", "00/64", "01/64", "00/66", "01/66",
                                                  "00/67", "01/67"}));
  const auto& c = b.c.TabelleEcu.CampioniEcu;
  EXPECT_EQ(c[CAMPIONI_BENZINA].substr(120), Campioni(0).substr(120));
  EXPECT_EQ(c[CAMPIONI_BENZINA].substr(0, 120), std::string(120, '\0'));
  EXPECT_EQ(c[CAMPIONI_GAS], Campioni(1));
  EXPECT_EQ(c[CAMPIONI_STORICO], Campioni(2));
  EXPECT_EQ(c[CAMPIONI_CORRETTI], Campioni(3));

  b.Azzera();
  b.Risposta = nullptr;
  EXPECT_TRUE(ModZU315::LeggiCampioni(b.c, CAMPIONI_TUTTI));
  EXPECT_EQ(b.c.TabelleEcu.CampioniEcu[CAMPIONI_BENZINA], Campioni(0));

  // One table: its two halves, each of which must come in the reply to its own
  // request.
  const struct {
    const char* Caso;
    std::function<std::optional<std::string>(const std::string&)> Risposta;
    std::vector<int> Comandi;
  } parziali[] = {
      {"second half unanswered",
       [](const std::string& r) -> std::optional<std::string> {
         if (r[4] == 1) return std::string();
         return std::nullopt;
       },
       {0x66, 0x66, 0x66}},
      {"second half answered with the first",
       [](const std::string& r) -> std::optional<std::string> {
         if (r[4] == 1) return RispostaCampioni(CMD_READ_CAMP_IST, 0, '\x11');
         return std::nullopt;
       },
       {0x66, 0x66}},
      {"first half short",
       [](const std::string& r) -> std::optional<std::string> {
         if (r[4] == 0) return Risposta(CMD_READ_CAMP_IST, std::string(100, '\0'));
         return std::nullopt;
       },
       {0x66, 0x66}},
  };
  for (const auto& k : parziali) {
    b.Azzera();
    b.Risposta = k.Risposta;
    EXPECT_FALSE(ModZU315::LeggiCampioni(b.c, CAMPIONI_STORICO)) << k.Caso;
    EXPECT_EQ(b.Comandi(), k.Comandi) << k.Caso;
  }

  b.Azzera();
  EXPECT_FALSE(ModZU315::LeggiCampioni(b.c, 4));
  EXPECT_TRUE(b.Ricevute.empty());
}

TEST(Campioni, PulizieEBufferAzzerati) {
  BancoTabelle b;
  auto& c = b.c.TabelleEcu.CampioniEcu;
  const auto Riempi = [&] {
    for (int k = 0; k < 4; ++k) c[k] = Campioni(k + 1);
  };
  Riempi();
  EXPECT_TRUE(ModZU315::CancellaCampioniBenzina(b.c));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_CANC_SMPL_BNZ, CMD_CANC_ISTO}));
  EXPECT_EQ(c[CAMPIONI_BENZINA], std::string(240, '\0'));
  EXPECT_EQ(c[CAMPIONI_STORICO], std::string(240, '\0'));
  EXPECT_EQ(c[CAMPIONI_GAS], Campioni(2));

  Riempi();
  b.Azzera();
  EXPECT_TRUE(ModZU315::CancellaCampioniGas(b.c));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_CANC_SMPL_GAS, CMD_CANC_ISTO}));
  EXPECT_EQ(c[CAMPIONI_GAS], std::string(240, '\0'));
  EXPECT_EQ(c[CAMPIONI_BENZINA], Campioni(1));

  // A first clear not answered: no history clear, nothing zeroed.
  Riempi();
  b.Azzera();
  b.Risposta = [](const std::string& r) -> std::optional<std::string> {
    if (r[3] == CMD_CANC_SMPL_GAS) return std::string();
    return std::nullopt;
  };
  EXPECT_FALSE(ModZU315::CancellaCampioniGas(b.c));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_CANC_SMPL_GAS, CMD_CANC_SMPL_GAS}));
  EXPECT_EQ(c[CAMPIONI_GAS], Campioni(2));
  EXPECT_EQ(c[CAMPIONI_STORICO], Campioni(3));
  // The history clear not answered: the result is its own.
  b.Azzera();
  b.Risposta = [](const std::string& r) -> std::optional<std::string> {
    if (r[3] == CMD_CANC_ISTO) return std::string();
    return std::nullopt;
  };
  EXPECT_FALSE(ModZU315::CancellaCampioniBenzina(b.c));
  EXPECT_EQ(c[CAMPIONI_BENZINA], std::string(240, '\0'));
}

TEST(Campioni, ScritturaDeiCampioniCorrettiDallaGriglia) {
  BancoTabelle b;
  GrigliaCampioniMemoria g;
  std::string attesi;
  for (int r = 1; r <= 15; ++r) {
    for (int k = 1; k <= 16; ++k) {
      const int v = (r * 16 + k) % 256 - 128;
      g.ImpostaTesto(r, k, std::to_string(v));
      attesi += static_cast<char>(v < 0 ? v + 256 : v);
    }
  }
  g.ImpostaTesto(1, 1, "");
  attesi[0] = '\0';
  g.ImpostaTesto(1, 2, "-5");
  attesi[1] = static_cast<char>(251);
  g.ImpostaTesto(1, 3, " -256");
  attesi[2] = '\0';
  g.ImpostaTesto(15, 16, "255");
  attesi[239] = static_cast<char>(255);
  g.ImpostaTesto(0, 0, "heading");
  // The polling step writes while its request is raised: the buffer stays.
  b.c.Richieste.RICH_SCRIVI_CAMPIONI_CORRETTI = RichiesteEcu::SI;
  b.c.TabelleEcu.CampioniEcu[CAMPIONI_CORRETTI] = Campioni(9);
  std::string rifiuto = "x";
  ASSERT_TRUE(ModZU315::ScriviCampioniCorretti(b.c, g, &rifiuto));
  EXPECT_EQ(rifiuto, "");
  EXPECT_EQ(g.Testo(1, 1), "0");
  ASSERT_EQ(b.Ricevute.size(), 2u);
  EXPECT_EQ(b.Ricevute[0].Trama, Richiesta(CMD_WRIT_CAMP_RIS, std::string(1, '\0') + attesi.substr(0, 120)));
  EXPECT_EQ(b.Ricevute[1].Trama, Richiesta(CMD_WRIT_CAMP_RIS, std::string(1, '\1') + attesi.substr(120)));
  EXPECT_EQ(b.Memoria().DatiCampioni(SimEcu::MemoriaTabelleSecondaLinea::Corretti), attesi);
  EXPECT_EQ(b.c.TabelleEcu.CampioniEcu[CAMPIONI_CORRETTI], Campioni(9));

  // A cell that is no sample value refuses the write, naming the cell.
  for (const char* male : {"abc", "300", "-257", "1.5", "1,0", "+", "12a"}) {
    b.Azzera();
    g.ImpostaTesto(4, 7, male);
    EXPECT_FALSE(ModZU315::ScriviCampioniCorretti(b.c, g, &rifiuto)) << male;
    EXPECT_TRUE(b.Ricevute.empty()) << male;
    EXPECT_NE(rifiuto.find("row 4, column 7"), std::string::npos) << rifiuto;
  }
  g.ImpostaTesto(4, 7, "1");

  // A first half not answered: no second half.
  b.Azzera();
  b.Risposta = [](const std::string&) -> std::optional<std::string> { return std::string(); };
  EXPECT_FALSE(ModZU315::ScriviCampioniCorretti(b.c, g));
  for (const auto& r : b.Ricevute) EXPECT_EQ(r.Trama[4], '\0');
}

TEST(Campioni, AzzeramentoDeiCampioniCorretti) {
  BancoTabelle b;
  b.Memoria().ImpostaDatiCampioni(SimEcu::MemoriaTabelleSecondaLinea::Corretti, Campioni(5));
  b.c.TabelleEcu.CampioniEcu[CAMPIONI_CORRETTI] = Campioni(9);
  ASSERT_TRUE(ModZU315::AzzeraCampioniCorretti(b.c));
  EXPECT_EQ(b.Memoria().DatiCampioni(SimEcu::MemoriaTabelleSecondaLinea::Corretti), std::string(240, '\0'));
  ASSERT_EQ(b.Ricevute.size(), 2u);
  EXPECT_EQ(b.Ricevute[0].Trama, Richiesta(CMD_WRIT_CAMP_RIS, std::string(121, '\0')));
  EXPECT_EQ(b.Ricevute[1].Trama, Richiesta(CMD_WRIT_CAMP_RIS, "\x01" + std::string(120, '\0')));
  // Not the map page's write: the confirmed write zeroes the buffer.
  EXPECT_EQ(b.c.TabelleEcu.CampioniEcu[CAMPIONI_CORRETTI], std::string(240, '\0'));

  b.Azzera();
  b.Risposta = [](const std::string& r) -> std::optional<std::string> {
    if (r[4] == 0) return std::string();
    return std::nullopt;
  };
  EXPECT_FALSE(ModZU315::AzzeraCampioniCorretti(b.c));
  for (const auto& r : b.Ricevute) EXPECT_EQ(r.Trama[4], '\0');
}
