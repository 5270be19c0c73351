// The second-line simulated ECU's tables by its own commands: the correction table by
// first entry and count over 192 words, the four compensation tables (the lean-out
// pair only from its firmware version on), the sample tables in halves with the write
// of the corrected ones and the clears, and the fault that stores an entry changed.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/ModelloEcu.h"

using SimEcu::FamigliaEcu;
using SimEcu::MemoriaTabelleSecondaLinea;
using SimEcu::ModelloEcu;
using SupportoSim::Da;
using SupportoSim::Hex;

namespace {

SimEcu::RispostaEcu Esegui(ModelloEcu& m, uint8_t cmd, std::string_view dati = {}) {
  return m.Esegui(SupportoSim::Richiesta(cmd, dati));
}

std::string B(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace

TEST(TabelleSecondaLinea, CorrezionePerPrimaVoceENumero) {
  ModelloEcu m(FamigliaEcu::SecondaLinea);
  MemoriaTabelleSecondaLinea& t = m.SecondaLinea().Tabelle();
  // At start: the straight line, Alfa 1.000, breakpoints 0 .. 157.
  auto r = Esegui(m, CMD_READ_TBL_COR, B({144, 48}));
  ASSERT_EQ(r.Esito, 0);
  ASSERT_EQ(r.Dati.size(), 96u);
  EXPECT_EQ(Hex(r.Dati.substr(2 * (183 - 144))), "E8030000" "0C001400" "20003700" "56007A00" "9D00");

  std::string parole;
  for (int k = 0; k < 48; ++k) parole += B({k, 0x80});
  ASSERT_EQ(Esegui(m, CMD_WRT_TBL_COR, B({48, 48}) + parole).Esito, 0);
  EXPECT_EQ(t.Correzione(48), static_cast<int16_t>(0x8000));
  EXPECT_EQ(t.Correzione(95), static_cast<int16_t>(0x802F));
  EXPECT_EQ(t.Correzione(47), 0);
  EXPECT_EQ(Esegui(m, CMD_READ_TBL_COR, B({48, 48})).Dati, parole);
  // Any first entry and count inside the 192 words.
  EXPECT_EQ(Hex(Esegui(m, CMD_READ_TBL_COR, B({95, 2})).Dati), "2F800000");

  for (const std::string& male : {B({145, 48}), B({0}), B({0, 48, 1})})
    EXPECT_EQ(Esegui(m, CMD_READ_TBL_COR, male).Esito, 254) << Hex(male);
  EXPECT_EQ(Esegui(m, CMD_WRT_TBL_COR, B({0, 48}) + parole.substr(1)).Esito, 254);
  EXPECT_EQ(Esegui(m, CMD_WRT_TBL_COR, B({160, 48}) + parole).Esito, 254);
  EXPECT_EQ(t.Correzione(160), 0);

  // The fault: one entry stored one count higher by every write that carries it.
  t.ImpostaVoceAlterata(50);
  ASSERT_EQ(Esegui(m, CMD_WRT_TBL_COR, B({48, 48}) + parole).Esito, 0);
  EXPECT_EQ(t.Correzione(50), static_cast<int16_t>(0x8003));
  EXPECT_EQ(t.Correzione(51), static_cast<int16_t>(0x8003));
  t.ImpostaVoceAlterata(std::nullopt);

  // The other fault: the write of one part answered as done, nothing of it stored;
  // the other parts are still taken.
  t.ImpostaParteIgnorata(48);
  const std::string zeri(96, '\0');
  ASSERT_EQ(Esegui(m, CMD_WRT_TBL_COR, B({48, 48}) + zeri).Esito, 0);
  EXPECT_EQ(t.Correzione(48), static_cast<int16_t>(0x8000));
  EXPECT_EQ(t.Correzione(50), static_cast<int16_t>(0x8003));
  ASSERT_EQ(Esegui(m, CMD_WRT_TBL_COR, B({0, 48}) + parole).Esito, 0);
  EXPECT_EQ(t.Correzione(0), static_cast<int16_t>(0x8000));
}

TEST(TabelleSecondaLinea, CompensazioniELaSmagrimentoDallaSuaVersione) {
  ModelloEcu m(FamigliaEcu::SecondaLinea);
  MemoriaTabelleSecondaLinea& t = m.SecondaLinea().Tabelle();
  const struct {
    uint8_t Lettura, Scrittura;
    MemoriaTabelleSecondaLinea::Compensazione Tabella;
    size_t Byte;
  } tabelle[] = {
      {CMD_READ_COMP_RID_TEMP, CMD_WRITE_COMP_RID_TEMP, MemoriaTabelleSecondaLinea::TempRid, 32},
      {CMD_READ_COMP_GAS_TEMP, CMD_WRITE_COMP_GAS_TEMP, MemoriaTabelleSecondaLinea::TempGas, 32},
      {CMD_READ_COMP_PRES_GAS, CMD_WRITE_COMP_PRES_GAS, MemoriaTabelleSecondaLinea::Pressione, 64},
      {CMD_READ_CMP_SMAG, CMD_WRIT_CMP_SMAG, MemoriaTabelleSecondaLinea::Smagrimento, 64},
  };
  for (const auto& k : tabelle) {
    std::string dati(k.Byte, '\0');
    for (size_t i = 0; i < dati.size(); ++i) dati[i] = static_cast<char>(i + k.Lettura);
    EXPECT_EQ(Esegui(m, k.Scrittura, dati).Esito, 0) << int(k.Scrittura);
    EXPECT_EQ(t.DatiCompensazione(k.Tabella), dati);
    EXPECT_EQ(Esegui(m, k.Lettura).Dati, dati);
    EXPECT_EQ(Esegui(m, k.Scrittura, dati.substr(1)).Esito, 254);
    EXPECT_EQ(Esegui(m, k.Lettura, "\x01").Esito, 254);
  }
  // The built-in identity is 02.05: below a lean-out version of 2.06 the pair is refused.
  EXPECT_EQ(m.SecondaLinea().VersioneIdentita(), 205);
  m.SecondaLinea().ImpostaVersioneSmagrimento(206);
  EXPECT_EQ(Esegui(m, CMD_READ_CMP_SMAG).Esito, 254);
  EXPECT_EQ(Esegui(m, CMD_WRIT_CMP_SMAG, std::string(64, '\0')).Esito, 254);
  EXPECT_EQ(Esegui(m, CMD_READ_COMP_PRES_GAS).Esito, 0);
  m.SecondaLinea().ImpostaVersioneSmagrimento(205);
  EXPECT_EQ(Esegui(m, CMD_READ_CMP_SMAG).Esito, 0);
}

TEST(TabelleSecondaLinea, CampioniInDueMetaEPulizie) {
  ModelloEcu m(FamigliaEcu::SecondaLinea);
  MemoriaTabelleSecondaLinea& t = m.SecondaLinea().Tabelle();
  const struct {
    uint8_t Lettura, Pulizia;
    MemoriaTabelleSecondaLinea::Campioni Tabella;
  } tabelle[] = {
      {CMD_READ_CAMP_BEN, CMD_CANC_SMPL_BNZ, MemoriaTabelleSecondaLinea::Benzina},
      {CMD_READ_CAMP_GAS, CMD_CANC_SMPL_GAS, MemoriaTabelleSecondaLinea::Gas},
      {CMD_READ_CAMP_IST, CMD_CANC_ISTO, MemoriaTabelleSecondaLinea::Storico},
      {CMD_READ_CAMP_RIS, 0, MemoriaTabelleSecondaLinea::Corretti},
  };
  for (const auto& k : tabelle) {
    std::string campioni(240, '\0');
    for (size_t i = 0; i < campioni.size(); ++i) campioni[i] = static_cast<char>(i ^ k.Lettura);
    ASSERT_TRUE(t.ImpostaDatiCampioni(k.Tabella, campioni));
    for (int meta : {0, 1}) {
      const auto r = Esegui(m, k.Lettura, B({meta}));
      ASSERT_EQ(r.Esito, 0);
      EXPECT_EQ(r.Dati, B({meta}) + campioni.substr(120 * meta, 120));
      // The whole reply frame is 127 bytes, the half at byte 6.
      EXPECT_EQ(TramaEcu::CostruisciRisposta(k.Lettura, 0, r.Dati).size(), 127u);
    }
    EXPECT_EQ(Esegui(m, k.Lettura, B({2})).Esito, 254);
    EXPECT_EQ(Esegui(m, k.Lettura).Esito, 254);
    if (k.Pulizia == 0) continue;
    EXPECT_EQ(Esegui(m, k.Pulizia).Esito, 0);
    EXPECT_EQ(t.DatiCampioni(k.Tabella), std::string(240, '\0'));
  }
  // The corrected samples written half by half.
  ASSERT_EQ(Esegui(m, CMD_WRIT_CAMP_RIS, B({1}) + std::string(120, '\x07')).Esito, 0);
  const std::string& corretti = t.DatiCampioni(MemoriaTabelleSecondaLinea::Corretti);
  EXPECT_EQ(corretti.substr(120), std::string(120, '\x07'));
  EXPECT_EQ(corretti[0], static_cast<char>(0 ^ CMD_READ_CAMP_RIS));
  EXPECT_EQ(Esegui(m, CMD_WRIT_CAMP_RIS, B({0}) + std::string(119, '\x07')).Esito, 254);
  EXPECT_EQ(Esegui(m, CMD_WRIT_CAMP_RIS, B({2}) + std::string(120, '\x07')).Esito, 254);
}
