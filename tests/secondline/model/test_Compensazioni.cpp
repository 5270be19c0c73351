// The compensation tables: each read in its order with its decoding, the short reply
// and the unanswered one, the lean-out table only where the ECU has it, the writes
// with the limits each table keeps and the bytes on the wire, and the countdown of
// the write. On the virtual clock, the simulated ECU's model answering.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "secondline/model/ModZU315Compensazioni.h"
#include "tests/secondline/model/BancoTabelle.h"

using namespace BancoSecondaLinea;
using Mem = SimEcu::MemoriaTabelleSecondaLinea;

namespace {

std::string Byte(int base, size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(base - static_cast<int>(i));
  return s;
}

// The data bytes of a request frame.
std::string DatiRichiestaByte(const std::string& trama) { return trama.substr(4, trama.size() - 5); }

}  // namespace

TEST(Compensazioni, LetturaNelSuoOrdine) {
  BancoTabelle b;
  TabelleSecondaLinea& t = b.c.TabelleEcu;
  b.c.Dati.SmagrimentoSupportato = true;
  auto& m = b.Memoria();
  m.ImpostaDatiCompensazione(Mem::TempRid, Byte(3, 32));
  m.ImpostaDatiCompensazione(Mem::TempGas, Byte(-2, 32));
  m.ImpostaDatiCompensazione(Mem::Pressione, Da("A00FFDFF") + std::string(60, '\x01'));
  m.ImpostaDatiCompensazione(Mem::Smagrimento, Da("204E9CFF") + std::string(60, '\0'));
  std::string gas, rid, press, smag;
  ASSERT_TRUE(ModZU315::LeggiTabelleCompensazione(b.c, gas, rid, press, smag));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{0x36, 0x37, 0x38, 0x5D}));
  EXPECT_EQ(Hex(b.Ricevute[0].Trama), "4102033676");
  EXPECT_EQ(t.CompTempRid[0], 3);
  EXPECT_EQ(t.CompTempRid[5], -2);
  EXPECT_EQ(t.CompTempGas[0], -2);
  EXPECT_EQ(t.CompTempGas[31], -33);
  EXPECT_EQ(t.CompPress[0], 4000);
  EXPECT_EQ(t.CompPress[1], -3);
  EXPECT_EQ(t.CompPress[2], 257);
  EXPECT_EQ(t.CompSmag[0], 20000);
  EXPECT_EQ(t.CompSmag[1], -100);
  EXPECT_EQ(rid, Byte(3, 32));
  EXPECT_EQ(smag, m.DatiCompensazione(Mem::Smagrimento));

  // A short reply leaves its table and the reading goes on; without the lean-out
  // table three exchanges, and CompSmag stays.
  b.Azzera();
  b.c.Dati.SmagrimentoSupportato = false;
  t.CompTempRid.fill(9);
  t.CompSmag.fill(9);
  b.Risposta = [](const std::string& r) -> std::optional<std::string> {
    if (r[3] == CMD_READ_COMP_RID_TEMP) return Risposta(CMD_READ_COMP_RID_TEMP, std::string(31, '\x01'));
    return std::nullopt;
  };
  EXPECT_TRUE(ModZU315::LeggiTabelleCompensazione(b.c));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{0x36, 0x37, 0x38}));
  EXPECT_EQ(t.CompTempRid[0], 9);
  EXPECT_EQ(t.CompSmag[0], 9);
  EXPECT_EQ(t.CompTempGas[0], -2);

  // One not answered stops the reading.
  b.Azzera();
  b.Risposta = [](const std::string& r) -> std::optional<std::string> {
    if (r[3] == CMD_READ_COMP_GAS_TEMP) return std::string();
    return std::nullopt;
  };
  EXPECT_FALSE(ModZU315::LeggiTabelleCompensazione(b.c));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{0x36, 0x37, 0x37}));
}

TEST(Compensazioni, ScritturaConILimitiDiOgniTabella) {
  BancoTabelle b;
  TabelleSecondaLinea& t = b.c.TabelleEcu;
  b.c.Dati.SmagrimentoSupportato = true;
  t.CompTempGas[2] = 200;
  t.CompTempGas[3] = -150;
  t.CompTempGas[4] = -128;
  t.CompTempGas[5] = -1;
  t.CompTempGas[30] = 1;
  t.CompTempGas[31] = 5;
  t.CompTempRid[0] = -129;
  t.CompTempRid[1] = 101;
  t.CompPress[0] = 5000;
  t.CompPress[1] = -3;
  t.CompPress[2] = -1;
  t.CompSmag[0] = 25000;
  t.CompSmag[1] = 150;
  ASSERT_TRUE(ModZU315::ScriviTabelleCompensazione(b.c, 1));
  ASSERT_EQ(b.Comandi(), (std::vector<int>{CMD_WRITE_COMP_GAS_TEMP}));
  const std::string gas = DatiRichiestaByte(b.Ricevute[0].Trama);
  EXPECT_EQ(Hex(gas.substr(2, 4)), "7F9C00FF");
  EXPECT_EQ(Hex(gas.substr(30)), "0005");
  EXPECT_EQ(gas.size(), 32u);
  // The limits stay in the table.
  EXPECT_EQ(t.CompTempGas[2], 127);
  EXPECT_EQ(t.CompTempGas[3], -100);
  EXPECT_EQ(t.CompTempGas[4], -128);
  EXPECT_EQ(t.CompTempGas[30], 0);
  EXPECT_EQ(b.Memoria().DatiCompensazione(Mem::TempGas), gas);
  EXPECT_EQ(t.CompPress[0], 5000);  // not written yet

  // All four, in their order.
  b.Azzera();
  ASSERT_TRUE(ModZU315::ScriviTabelleCompensazione(b.c, 0));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{0x3A, 0x39, 0x3B, 0x5E}));
  // -129 held to -128, which goes out as 0.
  EXPECT_EQ(Hex(DatiRichiestaByte(b.Ricevute[1].Trama).substr(0, 2)), "0064");
  EXPECT_EQ(t.CompTempRid[0], -128);
  const std::string press = b.Memoria().DatiCompensazione(Mem::Pressione);
  EXPECT_EQ(Hex(press.substr(0, 6)), "A00FFDFF0000");
  EXPECT_EQ(press.size(), 64u);
  EXPECT_EQ(Hex(b.Memoria().DatiCompensazione(Mem::Smagrimento).substr(0, 4)), "204E6400");
  EXPECT_EQ(t.CompSmag[0], 20000);

  // An ECU without the lean-out table never gets it.
  b.c.Dati.SmagrimentoSupportato = false;
  b.Azzera();
  ASSERT_TRUE(ModZU315::ScriviTabelleCompensazione(b.c, 0));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{0x3A, 0x39, 0x3B}));
  b.Azzera();
  EXPECT_TRUE(ModZU315::ScriviTabelleCompensazione(b.c, 4));
  EXPECT_TRUE(b.Ricevute.empty());

  // A write not answered stops the others.
  b.Azzera();
  b.Risposta = [](const std::string& r) -> std::optional<std::string> {
    if (r[3] == CMD_WRITE_COMP_RID_TEMP) return std::string();
    return std::nullopt;
  };
  EXPECT_FALSE(ModZU315::ScriviTabelleCompensazione(b.c, 0));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{0x3A, 0x39, 0x39}));
}

// Set to 6, the countdown writes at the fifth request slot of the 14 ms timer, with
// the table the dialog named; a failed write is tried again nine slots later; a
// success leaves 0.
TEST(Compensazioni, RitardoDellaScrittura) {
  BancoTabelle b;
  RichiesteEcu& r = b.c.Richieste;
  const auto Slot = [&] {
    std::vector<int> v;
    for (int c : b.SlotRichieste())
      if (c >= CMD_WRITE_COMP_RID_TEMP && c <= CMD_WRITE_COMP_PRES_GAS) v.push_back(c);
    return v;
  };
  r.RitardoScritturaCompensazioni = 6;
  r.CompensazioniDaScrivere = 3;
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Slot().empty()) << i;
  EXPECT_EQ(Slot(), (std::vector<int>{CMD_WRITE_COMP_PRES_GAS}));
  EXPECT_EQ(r.RitardoScritturaCompensazioni, 0);
  EXPECT_TRUE(Slot().empty());

  b.Risposta = [](const std::string& q) -> std::optional<std::string> {
    if (q[3] == CMD_WRITE_COMP_PRES_GAS) return std::string();
    return std::nullopt;
  };
  r.RitardoScritturaCompensazioni = 2;
  EXPECT_FALSE(Slot().empty());
  EXPECT_EQ(r.RitardoScritturaCompensazioni, 10);
  b.Risposta = nullptr;
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(Slot().empty()) << i;
  EXPECT_EQ(Slot(), (std::vector<int>{CMD_WRITE_COMP_PRES_GAS}));
  EXPECT_EQ(r.RitardoScritturaCompensazioni, 0);
}
