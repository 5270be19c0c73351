// The reply dispatcher of the second-line link, row by row, with its two decoders,
// the hooks of the data model and the received-data queue.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "tests/secondline/link/BancoCollegamento.h"

using namespace BancoSecondaLinea;

namespace {

// The reply to the request, in the buffers, then dispatched.
void Elabora(ContestoSecondaLinea& c, const std::string& richiesta, const std::string& risposta) {
  c.Comm.OutBuffer = richiesta;
  c.Comm.InBuffer = risposta;
  ModComm::ElaboraRisposta(c);
}

void Elabora(ContestoSecondaLinea& c, uint8_t comando, std::string_view dati = {}) {
  Elabora(c, Richiesta(comando), Risposta(comando, dati));
}

std::string Zona(uint32_t indirizzo, uint8_t n) {
  return Richiesta(CMD_READ_MEM_ZONE, B({static_cast<int>(indirizzo >> 24), static_cast<int>(indirizzo >> 16 & 0xFF),
                                         static_cast<int>(indirizzo >> 8 & 0xFF), static_cast<int>(indirizzo & 0xFF), n}));
}

bool Vuoti(const ClsComm& m) { return m.InBuffer.empty() && m.OutBuffer.empty(); }

}  // namespace

TEST(ElaboraRisposta, ModoEcu) {
  BancoCollegamento b;
  const struct {
    uint8_t Comando;
    uint8_t Modo;
  } casi[] = {
      {CMD_SET_ECU_SLAVE, ECU_SLAVE}, {CMD_SET_ECU_PRG, ECU_PRG},     {CMD_ERASE_FLASH, ECU_FLASH},
      {CMD_SET_ECU_RUN, ECU_RUN},     {CMD_WRT_FLASH_ZONE, ECU_FLASH}, {CMD_WRT_FLASH_END, ECU_RUN},
  };
  for (const auto& k : casi) {
    Elabora(b.c, k.Comando);
    EXPECT_EQ(b.c.Comm.EcuState, k.Modo) << int(k.Comando);
    EXPECT_TRUE(Vuoti(b.c.Comm)) << int(k.Comando);
  }
  // The mode byte of memory zone 0x13A: 0 and 1 only.
  const struct {
    std::string Dati;
    uint8_t Prima, Dopo;
  } zone[] = {{"\x01", ECU_RUN, ECU_SLAVE}, {std::string(1, '\0'), ECU_SLAVE, ECU_RUN}, {"\x02", ECU_SLAVE, ECU_SLAVE},
              {"", ECU_PRG, ECU_PRG}};
  for (const auto& z : zone) {
    b.c.Comm.EcuState = z.Prima;
    Elabora(b.c, Zona(0x13A, 1), Risposta(CMD_READ_MEM_ZONE, z.Dati));
    EXPECT_EQ(b.c.Comm.EcuState, z.Dopo) << Hex(z.Dati);
    EXPECT_TRUE(Vuoti(b.c.Comm));
  }
  EXPECT_EQ(b.c.Coda.Numero(), 0u);
}

TEST(ElaboraRisposta, KeepAliveScriveLeImpostazioniMancanti) {
  BancoCollegamento b(nullptr);
  b.c.Comm.WDogPresente = true;
  b.c.Comm.ImpostaComPort(6);
  b.c.Comm.FlagRicercaCom = 6;
  Elabora(b.c, ModComm::TramaKeepAlive(), Risposta(CMD_GET_ECO));
  EXPECT_FALSE(b.c.Comm.WDogPresente);
  EXPECT_FALSE(b.c.Comm.MemoDatiCom);
  const std::string file = LeggiTutto(b.cartella.File("BIN/SetCom.ini"));
  EXPECT_NE(file.find("[Comport]\r\n6\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[SearchCom]\r\n 6 \r\n"), std::string::npos) << file;
  // Once only.
  b.cartella.Scrivi("BIN/SetCom.ini", "x");
  Elabora(b.c, ModComm::TramaKeepAlive(), Risposta(CMD_GET_ECO));
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/SetCom.ini")), "x");
}

TEST(ElaboraRisposta, ZoneDellIdentitaInCoda) {
  BancoCollegamento b;
  Elabora(b.c, Zona(0xFFE000, 6), Risposta(CMD_READ_MEM_ZONE, Da("020514122010")));
  Elabora(b.c, Zona(0xFFE000, 6), Risposta(CMD_READ_MEM_ZONE, ""));  // no data: nothing
  Elabora(b.c, Zona(0xFFE006, 4), Risposta(CMD_READ_MEM_ZONE, "P905"));
  Elabora(b.c, Zona(0x001000, 2), Risposta(CMD_READ_MEM_ZONE, "zz"));  // another address: nothing
  Elabora(b.c, Richiesta(CMD_READ_MEM_ZONE, "\x00"), Risposta(CMD_READ_MEM_ZONE, "\x01"));  // a short request
  EXPECT_EQ(b.c.Comm.EcuState, ECU_RUN);
  ASSERT_EQ(b.c.Coda.Numero(), 2u);
  EXPECT_EQ(ModComm::EstraiDatoRicevuto(b.c), Da("020514122010"));
  EXPECT_EQ(ModComm::EstraiDatoRicevuto(b.c), "P905");
  EXPECT_EQ(ModComm::EstraiDatoRicevuto(b.c), "");
}

TEST(ElaboraRisposta, DatiDelPortoEDegliIniettori) {
  BancoCollegamento b;
  ClsComm& m = b.c.Comm;
  // 70 error bytes: entries 0 to 63, the rest ignored; fewer bytes keep the entries past them.
  std::string errori;
  for (int i = 0; i < 70; ++i) errori.push_back(static_cast<char>(i + 1));
  Elabora(b.c, CMD_READ_ERR, errori);
  EXPECT_EQ(m.ErrInj(0), 1);
  EXPECT_EQ(m.ErrInj(63), 64);
  Elabora(b.c, CMD_READ_ERR, "\x09\x09");
  EXPECT_EQ(m.ErrInj(1), 9);
  EXPECT_EQ(m.ErrInj(2), 3);
  Elabora(b.c, CMD_CANC_ERR);
  EXPECT_EQ(m.ErrInj(0), 0);
  EXPECT_EQ(m.ErrInj(63), 0);

  Elabora(b.c, CMD_GET_ADR_VAR, "\x04\x05");
  EXPECT_TRUE(m.RichiediIndVar);
  EXPECT_EQ(m.IndVar[1], 5);
  EXPECT_EQ(m.IndVar[2], -1);

  const std::string collaudo = Risposta(CMD_READ_DCOL_FL, "commissioning 16");
  Elabora(b.c, Richiesta(CMD_READ_DCOL_FL), collaudo);
  EXPECT_EQ(m.MemoDataCollaudo, collaudo);
  // Not the whole commissioning data: the whole ones stay.
  Elabora(b.c, Richiesta(CMD_READ_DCOL_FL), Risposta(CMD_READ_DCOL_FL, "commissioning"));
  EXPECT_EQ(m.MemoDataCollaudo, collaudo);
  EXPECT_TRUE(Vuoti(m));
}

TEST(ElaboraRisposta, TabelleInCodaEGanciDelModello) {
  BancoCollegamento b;
  for (uint8_t cmd : {CMD_READ_TBL_COR, CMD_READ_TBL_ADT, CMD_READ_COMP_RID_TEMP, CMD_READ_COMP_GAS_TEMP,
                      CMD_READ_COMP_PRES_GAS, CMD_READ_CMP_SMAG}) {
    Elabora(b.c, cmd, std::string(1, static_cast<char>(cmd)));
    EXPECT_TRUE(Vuoti(b.c.Comm));
  }
  for (uint8_t cmd : {CMD_READ_TBL_COR, CMD_READ_TBL_ADT, CMD_READ_COMP_RID_TEMP, CMD_READ_COMP_GAS_TEMP,
                      CMD_READ_COMP_PRES_GAS, CMD_READ_CMP_SMAG})
    EXPECT_EQ(ModComm::EstraiDatoRicevuto(b.c), std::string(1, static_cast<char>(cmd)));

  // Each hook gets its rows' replies whole, with the request still there; then both
  // buffers are empty.
  std::vector<std::pair<std::string, std::string>> chiamate;
  auto gancio = [&](const char* nome) {
    return [&chiamate, nome](ContestoSecondaLinea& c, std::string_view r) {
      EXPECT_FALSE(c.Comm.OutBuffer.empty());
      chiamate.emplace_back(nome, std::string(r));
    };
  };
  GanciRisposta& g = b.c.Ganci;
  g.DecodificaMem1 = gancio("mem1");
  g.DecodificaBlocco2 = gancio("b2");
  g.DecodificaBlocco3 = gancio("b3");
  g.ScrittoBlocco2 = gancio("w2");
  g.CancellatiCampioniBenzina = gancio("cb");
  g.CancellatiCampioniGas = gancio("cg");
  g.DecodificaFirmwareEcu = gancio("fw");
  g.CancellatoStorico = gancio("ci");
  g.DecodificaCampioni = gancio("camp");
  g.ScrittiCampioniCorretti = gancio("wc");
  g.LettoBlocco7 = gancio("b7");
  g.ScrittoBlocco7 = gancio("w7");
  const struct {
    uint8_t Comando;
    const char* Gancio;
  } righe[] = {
      {CMD_READ_MEM1, "mem1"},      {CMD_READ_MEM2, "b2"},   {CMD_READ_MEM3, "b3"},      {CMD_WRT_MEM2, "w2"},
      {CMD_CANC_SMPL_BNZ, "cb"},    {CMD_CANC_SMPL_GAS, "cg"}, {CMD_READ_FIRMWARE, "fw"}, {CMD_CANC_ISTO, "ci"},
      {CMD_READ_CAMP_GAS, "camp"},  {CMD_READ_CAMP_BEN, "camp"}, {0x66, "camp"},          {CMD_READ_CAMP_RIS, "camp"},
      {CMD_WRIT_CAMP_RIS, "wc"},    {CMD_READ_MEM7, "b7"},   {CMD_WRT_MEM7, "w7"},
  };
  for (const auto& r : righe) {
    chiamate.clear();
    Elabora(b.c, r.Comando, "dati");
    ASSERT_EQ(chiamate.size(), 1u) << int(r.Comando);
    EXPECT_EQ(chiamate[0].first, r.Gancio);
    EXPECT_EQ(chiamate[0].second, Risposta(r.Comando, "dati"));
    EXPECT_TRUE(Vuoti(b.c.Comm)) << int(r.Comando);
  }
  // The rows whose only action is the clear, and the hooked rows without a hook.
  b.c.Ganci = {};
  for (uint8_t cmd : {CMD_WRT_MEM_ZONE, CMD_EOBD, CMD_WRT_MEM1, CMD_WRT_MEM3, CMD_WRT_TBL_COR, CMD_SAVE_FLASH,
                      CMD_WRT_TBL_ADT, CMD_READ_MEM4, CMD_WRT_MEM4, CMD_WRIT_DCOL, CMD_WRITE_COMP_RID_TEMP,
                      CMD_WRITE_COMP_GAS_TEMP, CMD_WRITE_COMP_PRES_GAS, CMD_READ_EMUS, CMD_WRIT_EMUS, CMD_READ_EMUS_FL,
                      CMD_WRIT_CMP_SMAG, CMD_READ_MEM1, CMD_READ_MEM7}) {
    Elabora(b.c, cmd, "x");
    EXPECT_TRUE(Vuoti(b.c.Comm)) << int(cmd);
  }
  EXPECT_EQ(b.c.Coda.Numero(), 0u);
}

TEST(ElaboraRisposta, ComandoSenzaVoceNonToccaNulla) {
  BancoCollegamento b;
  for (uint8_t cmd : {uint8_t{0x1B}, uint8_t{0x21 + 1}, uint8_t{0x72}}) {
    Elabora(b.c, cmd, "x");
    EXPECT_EQ(b.c.Comm.InBuffer, Risposta(cmd, "x"));
    EXPECT_EQ(b.c.Comm.OutBuffer, Richiesta(cmd));
  }
}

TEST(CodaDatiRicevuti, VentiVociPoiScarto) {
  BancoCollegamento b;
  for (int i = 1; i <= 21; ++i) Elabora(b.c, CMD_READ_TBL_COR, std::string(1, static_cast<char>(i)));
  EXPECT_EQ(b.c.Coda.Numero(), 20u);
  EXPECT_EQ(Conta(b.Eventi(), "CodaDatiRicevuti Drop 15"), 1u) << b.Traccia();  // the 21st, not unseen
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(ModComm::EstraiDatoRicevuto(b.c), std::string(1, static_cast<char>(i)));
  EXPECT_EQ(ModComm::EstraiDatoRicevuto(b.c), "");
  // Room again after taking.
  Elabora(b.c, CMD_READ_TBL_COR, "\x30");
  EXPECT_EQ(ModComm::EstraiDatoRicevuto(b.c), "\x30");
}
