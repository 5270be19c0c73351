// The second-line family's simulated ECU by its own command table: the modes with the
// keep-alive answered in each, the program flash, the memory zones, the identity, the variable
// indices, the injector errors and the data blocks.
#include <gtest/gtest.h>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/Guasti.h"
#include "tools/ecusim/ModelloEcu.h"

using SimEcu::FamigliaEcu;
using SimEcu::ModelloEcu;
using SimEcu::ModelloSecondaLinea;
using SupportoSim::Da;
using SupportoSim::Richiesta;

namespace {

SimEcu::RispostaEcu Esegui(ModelloEcu& m, uint8_t cmd, std::string_view dati = {}) {
  return m.Esegui(Richiesta(cmd, dati));
}

std::string Zona(uint32_t a, uint8_t n) {
  std::string d;
  for (int s = 24; s >= 0; s -= 8) d.push_back(static_cast<char>(a >> s & 0xFF));
  d.push_back(static_cast<char>(n));
  return d;
}

}  // namespace

TEST(ModelloSecondaLinea, ModiEKeepAlive) {
  ModelloEcu m(FamigliaEcu::SecondaLinea);
  ModelloSecondaLinea& s = m.SecondaLinea();
  const struct {
    uint8_t Comando;
    uint8_t Esito;
    ModelloSecondaLinea::Modo Dopo;
  } passi[] = {
      {CMD_GET_ECO, 0, ModelloSecondaLinea::Run},
      {CMD_ERASE_FLASH, 254, ModelloSecondaLinea::Run},  // not out of programming mode
      {CMD_SET_ECU_SLAVE, 0, ModelloSecondaLinea::Slave},
      {CMD_SET_ECU_PRG, 0, ModelloSecondaLinea::Programmazione},
      {CMD_ERASE_FLASH, 0, ModelloSecondaLinea::Flash},
      {CMD_WRT_FLASH_ZONE, 0, ModelloSecondaLinea::Flash},
      {CMD_WRT_FLASH_END, 0, ModelloSecondaLinea::Run},
      {CMD_SET_ECU_PRG, 0, ModelloSecondaLinea::Programmazione},
      {CMD_SET_ECU_RUN, 0, ModelloSecondaLinea::Run},
  };
  for (const auto& p : passi) {
    EXPECT_EQ(Esegui(m, p.Comando).Esito, p.Esito) << int(p.Comando);
    EXPECT_EQ(s.ModoEcu(), p.Dopo) << int(p.Comando);
    // The mode byte of memory zone 0x13A follows the mode.
    auto r = Esegui(m, CMD_READ_MEM_ZONE, Zona(0x13A, 1));
    EXPECT_EQ(r.Dati, std::string(1, static_cast<char>(p.Dopo)));
    // The keep-alive is answered in every mode: a tool that reopens its port while
    // the ECU programs its flash finds it again.
    const auto eco = Esegui(m, CMD_GET_ECO, "ECO");
    EXPECT_EQ(eco.Esito, 0) << int(p.Comando);
    EXPECT_EQ(eco.Dati, "");
  }
  // Without its flash switched on, the ECU's identity survives a restart as it was.
  EXPECT_EQ(m.Identita(), Da(SimEcu::IdentitaPredefinita(FamigliaEcu::SecondaLinea)).substr(5, 38));
}

TEST(ModelloSecondaLinea, ZoneIdentitaIndiciErrori) {
  ModelloEcu m(FamigliaEcu::SecondaLinea);
  const std::string id = Da(SimEcu::IdentitaPredefinita(FamigliaEcu::SecondaLinea)).substr(5, 38);
  EXPECT_EQ(m.Identita(), id);
  EXPECT_EQ(Esegui(m, CMD_READ_FIRMWARE, std::string(54, '\0')).Dati, id);
  EXPECT_EQ(Esegui(m, CMD_READ_MEM_ZONE, Zona(0xFFE000, 6)).Dati, Da("020514122010"));
  EXPECT_EQ(Esegui(m, CMD_READ_MEM_ZONE, Zona(0xFFE006, 32)).Dati, id.substr(6));
  for (const std::string& fuori : {Zona(0xFFE006, 33), Zona(0x13A, 2), Zona(0x1000, 1), Zona(0xFFE000, 0),
                                   std::string("\x00\xFF", 2)})
    EXPECT_EQ(Esegui(m, CMD_READ_MEM_ZONE, fuori).Esito, 254) << SupportoSim::Hex(fuori);

  EXPECT_EQ(Esegui(m, CMD_GET_ADR_VAR).Dati, Da("000102030405060708090A0B0C0D0E0F"));
  m.SecondaLinea().ImpostaErroreIniettore(3, 0x21);
  m.SecondaLinea().ImpostaErroreIniettore(64, 0x21);  // past the table: ignored
  const auto err = Esegui(m, CMD_READ_ERR);
  ASSERT_EQ(err.Dati.size(), 64u);
  EXPECT_EQ(err.Dati[3], '\x21');
  EXPECT_EQ(Esegui(m, CMD_CANC_ERR).Esito, 0);
  EXPECT_EQ(Esegui(m, CMD_READ_ERR).Dati, std::string(64, '\0'));

  // Another identity shows in every place that names it.
  std::string nuova = id;
  nuova[0] = '\x03';
  ASSERT_TRUE(m.ImpostaIdentita(nuova));
  EXPECT_EQ(Esegui(m, CMD_READ_MEM_ZONE, Zona(0xFFE000, 1)).Dati, "\x03");
  // The main family's commands are not this ECU's.
  for (int cmd : {0x31, 0x1B, 0x5C}) EXPECT_EQ(Esegui(m, static_cast<uint8_t>(cmd)).Esito, 254) << cmd;
}

// The data blocks: lengths, what a write may change, the fuel followed only in slave,
// block 7 only from its threshold on, the live data of the running engine.
TEST(ModelloSecondaLinea, BlocchiDati) {
  namespace B2 = CampiSecondaLinea::Blocco2;
  ModelloEcu m(FamigliaEcu::SecondaLinea);
  ModelloSecondaLinea& s = m.SecondaLinea();
  EXPECT_EQ(Esegui(m, CMD_READ_MEM1).Dati.size(), 91u);
  EXPECT_EQ(Esegui(m, CMD_READ_MEM2).Dati.size(), 14u);
  EXPECT_EQ(Esegui(m, CMD_READ_MEM3).Dati.size(), 74u);
  EXPECT_EQ(Esegui(m, CMD_READ_MEM7).Dati.size(), 96u);
  EXPECT_EQ(Esegui(m, CMD_READ_DCOL_FL).Dati.size(), 16u);
  for (uint8_t cmd : {CMD_WRT_MEM2, CMD_WRT_MEM3, CMD_WRT_MEM7, CMD_WRIT_DCOL})
    EXPECT_EQ(Esegui(m, cmd, std::string(13, '\1')).Esito, 254) << int(cmd);

  // In run the fuel asked for is stored, not followed; the ECU's own bytes stay.
  std::string b2(14, '\0');
  b2[B2::CARBURANTE_RICHIESTO] = 3;
  b2[B2::CARBURANTE_ATTUALE] = 3;
  b2[B2::MODO_ECU] = 1;
  b2[B2::ORE_GAS] = 9;
  ASSERT_EQ(Esegui(m, CMD_WRT_MEM2, b2).Esito, 0);
  EXPECT_EQ(s.Blocco2()[B2::CARBURANTE_RICHIESTO], 3);
  EXPECT_EQ(s.Blocco2()[B2::CARBURANTE_ATTUALE], 0);
  EXPECT_EQ(s.Blocco2()[B2::MODO_ECU], 0);
  EXPECT_EQ(s.Blocco2()[B2::ORE_GAS], 9);
  ASSERT_EQ(Esegui(m, CMD_SET_ECU_SLAVE, std::string(1, '\0')).Esito, 0);
  EXPECT_EQ(s.Blocco2()[B2::MODO_ECU], 1);
  ASSERT_EQ(Esegui(m, CMD_WRT_MEM2, b2).Esito, 0);
  EXPECT_EQ(s.Blocco2()[B2::CARBURANTE_ATTUALE], 3);
  ASSERT_EQ(Esegui(m, CMD_SET_ECU_RUN, std::string(1, '\0')).Esito, 0);
  EXPECT_EQ(s.Blocco2()[B2::MODO_ECU], 0);

  s.ImpostaSogliaBlocco7(206, 2010, 1);
  EXPECT_FALSE(s.HaBlocco7());  // 02.05
  EXPECT_EQ(Esegui(m, CMD_READ_MEM7).Esito, 254);
  ASSERT_TRUE(s.ImpostaIdentita("0206", 1, 2, 2011, "P905"));
  EXPECT_TRUE(s.HaBlocco7());
  EXPECT_EQ(Esegui(m, CMD_WRT_MEM7, std::string(96, '\2')).Esito, 0);
  EXPECT_EQ(s.Blocco7(), std::string(96, '\2'));

  const auto salva = Esegui(m, CMD_SAVE_FLASH, std::string(1, '\0'));
  EXPECT_EQ(salva.DurataUs, s.DurataSalvataggioUs);
  EXPECT_EQ(s.Salvataggi(), 1);

  // The running engine: rpm as the period of 4 coils and 4 cylinders, key on.
  s.AvviaMotore([] { return int64_t{0}; });
  const std::string tr = Esegui(m, CMD_READ_MEM1).Dati;
  const int periodo = static_cast<uint8_t>(tr[CampiSecondaLinea::TempoReale::RPM]) |
                      static_cast<uint8_t>(tr[CampiSecondaLinea::TempoReale::RPM + 1]) << 8;
  EXPECT_EQ(periodo, 7895);  // 15,000,000 / 1900 rpm
  EXPECT_EQ(tr[CampiSecondaLinea::TempoReale::CHIAVE], 1);
}

TEST(ModelloSecondaLinea, RicevitoreBloccatoNelTestoDelleRegole) {
  SimEcu::RegolaGuasto r;
  std::string errore;
  ASSERT_TRUE(SimEcu::AnalizzaRegola("bloccato=3,cmd=0D", r, errore)) << errore;
  EXPECT_EQ(r.Azione.RicevitoreBloccato, 3);
  EXPECT_FALSE(r.Azione.RichiestaEseguita());
  EXPECT_FALSE(SimEcu::AnalizzaRegola("bloccato=0", r, errore));
  // The reply to the request that got it stuck: status 255, no data.
  auto pezzi = SimEcu::CostruisciUscita(0x0D, SimEcu::RispostaEcu{}, &r.Azione, 0);
  ASSERT_EQ(pezzi.size(), 1u);
  EXPECT_EQ(pezzi[0].Byte, Da("4201040DFFB5"));
}

// The program flash as the firmware update meets it: the erase takes the data the
// ECU keeps with its program, blocks go only onto erased bytes inside the zones, a
// refused address stays refused, and the restart takes the identity the new program
// holds.
TEST(ModelloSecondaLinea, ProgrammazioneDellaFlash) {
  namespace COL = CampiSecondaLinea::Collaudo;
  ModelloEcu m(FamigliaEcu::SecondaLinea);
  ModelloSecondaLinea& s = m.SecondaLinea();
  s.AbilitaFlash({{0xFF0000, 0xFF0FFF}, {0xFFE000, 0xFFE0FF}});
  SimEcu::FlashSecondaLinea& f = *s.FlashProgramma();
  EXPECT_EQ(f.Leggi(0xFFE000, 38), s.Identita());
  auto blocco = [](uint32_t a, char riempi) {
    std::string d(1, '\0');
    d += static_cast<char>(a >> 16);
    d += static_cast<char>(a >> 8);
    d += static_cast<char>(a);
    return d + std::string(128, riempi);
  };
  ASSERT_EQ(Esegui(m, CMD_SET_ECU_PRG, std::string(1, '\0')).Esito, 0);
  ASSERT_EQ(Esegui(m, CMD_ERASE_FLASH, std::string(1, '\0')).Esito, 0);
  EXPECT_EQ(f.Cancellazioni, 1);
  EXPECT_EQ(f.Leggi(0xFFE000, 38), std::string(38, '\xFF'));
  EXPECT_EQ(s.Collaudo(), std::string(COL::LUNGHEZZA, '\0'));
  EXPECT_EQ(s.Blocco3(), std::string(CampiSecondaLinea::Blocco3::LUNGHEZZA, '\0'));

  const std::string id = Da("030101022013") + "P905 CUSTA C0001" + std::string(16, ' ');
  std::string conIdentita = blocco(0xFFE000, '\x5A');
  conIdentita.replace(4, id.size(), id);
  f.IndirizzoRifiutato = 0xFF0080;
  const struct {
    std::string Dati;
    uint8_t Esito;
  } scritture[] = {
      {blocco(0xFF0000, '\x0F'), 0},
      {blocco(0xFF0000, '\x0F'), 0},    // the same bytes again: no bit goes back to 1
      {blocco(0xFF0000, '\x1F'), 254},  // a 0 bit would have to become 1
      {blocco(0xFF0F80, '\x01'), 0},    // the last block of the zone
      {blocco(0xFF0FC0, '\x01'), 254},  // runs past the zone's end
      {blocco(0xFF2000, '\x01'), 254},  // between the zones
      {blocco(0xFF0080, '\x01'), 254},  // the refused address
      {blocco(0xFF0080, '\x01'), 254},
      {blocco(0xFF0000, '\x0F').substr(1), 254},  // no leading 0x00: 131 bytes
      {conIdentita, 0},
  };
  for (const auto& k : scritture)
    EXPECT_EQ(Esegui(m, CMD_WRT_FLASH_ZONE, k.Dati).Esito, k.Esito) << SupportoSim::Hex(k.Dati.substr(0, 4));
  EXPECT_EQ(f.Leggi(0xFF0000, 128), std::string(128, '\x0F'));
  EXPECT_EQ(f.Leggi(0xFF0080, 128), std::string(128, '\xFF'));
  EXPECT_EQ(f.IndirizziScritti, (std::vector<uint32_t>{0xFF0000, 0xFF0000, 0xFF0F80, 0xFFE000}));
  EXPECT_EQ(s.ModoEcu(), ModelloSecondaLinea::Flash);

  const auto fine = Esegui(m, CMD_WRT_FLASH_END);
  EXPECT_EQ(fine.Esito, 0);
  EXPECT_TRUE(fine.Riavvio);
  EXPECT_EQ(s.ModoEcu(), ModelloSecondaLinea::Run);
  EXPECT_EQ(Esegui(m, CMD_READ_FIRMWARE).Dati, id);
  EXPECT_EQ(Esegui(m, CMD_READ_MEM_ZONE, Zona(0xFFE000, 6)).Dati, Da("030101022013"));
  // The commissioning data come back through their write.
  ASSERT_EQ(Esegui(m, CMD_WRIT_DCOL, std::string(COL::LUNGHEZZA, '\7')).Esito, 0);
  EXPECT_EQ(Esegui(m, CMD_READ_DCOL_FL).Dati, std::string(COL::LUNGHEZZA, '\7'));
}
