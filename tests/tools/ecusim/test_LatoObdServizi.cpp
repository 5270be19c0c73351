// The simulated car's OBD services behind command 0x0B and the blocks the gas ECU
// keeps of them.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/DefinizioniBlocchi.h"
#include "tools/ecusim/LatoObd.h"

using namespace SimEcu;
using SupportoSim::Da;
using SupportoSim::Hex;
using SupportoSim::Richiesta;

namespace {

const std::string A = Da("000007E8");  // AutoTipica's engine ECU

struct Banco {
  explicit Banco(uint8_t protocollo = 6) : lato(LatoObd::AutoTipica(protocollo)) {
    std::string errore;
    auto d = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
    EXPECT_TRUE(d) << errore;
    m.ImpostaDefinizioni(*d);
    lato.Servizi = ServiziAuto::Tipici();
    lato.Servizi.AggiornaBlocchi = true;
    lato.Collega(m);
  }
  std::string Obd(const std::string& dati) { return Hex(m.Esegui(Richiesta(CMD_EOBD, dati)).Dati); }
  ModelloEcu m;
  LatoObd lato;
};

}  // namespace

TEST(LatoObdServizi, RisposteDeiServizi) {
  struct Caso {
    const char* nome;
    std::string dati;
    std::string risposta;
  };
  const std::vector<Caso> casi = {
      {"freeze frame code", Da("020200") + A, "420200" "03010000"},
      {"freeze frame rpm", Da("020C00") + A, "420C00" "0C800000"},
      {"freeze frame PID it lacks", Da("021100") + A, "7F0212"},
      {"stored codes", Da("03") + A, "430301"},
      {"pending codes", Da("07") + A, "470171"},
      {"another address", Da("03") + Da("00000000"), "03FFFF"},
      {"info types", Da("0900") + A, "4900FC000000"},  // CAN: no count byte before the bitmap
      {"VIN", Da("0902") + A, "490201" + Hex("ZFA19900000123456")},
      {"CVN", Da("0906") + A, "4906010A1B00FF"},
      {"type 7", Da("0907") + A, "7F0912"},
  };
  Banco b;
  for (const Caso& k : casi) EXPECT_EQ(b.Obd(k.dati), k.risposta) << k.nome;
}

TEST(LatoObdServizi, VinSullaLineaK) {
  Banco b(3);
  b.lato.Servizi.Vin = "1FTEW1E8XXKA12345";
  const std::string r = Da(b.Obd(Da("0902") + A));
  ASSERT_EQ(r.size(), 35u);  // five messages of 7 bytes
  std::string vin;
  for (int k = 0; k < 5; ++k)
    for (int j = 0; j < 4; ++j)
      if (char c = r[static_cast<size_t>(3 + 7 * k + j)]) vin += c;
  EXPECT_EQ(vin, "1FTEW1E8XXKA12345");
}

TEST(LatoObdServizi, CancellazioneECodiciEsito) {
  struct Caso {
    ServiziAuto::Cancellazione esito;
    std::string risposta;
    bool cancellati;
  };
  for (const Caso& k : {Caso{ServiziAuto::Cancellazione::Riuscita, "44", true},
                        Caso{ServiziAuto::Cancellazione::Negativa, "7F0422", false},
                        Caso{ServiziAuto::Cancellazione::NessunaRisposta, "04FFFF", false}}) {
    Banco b;
    b.lato.Servizi.EsitoCancellazione = k.esito;
    EXPECT_EQ(b.Obd(Da("04") + A), k.risposta);
    EXPECT_EQ(b.Obd(Da("03") + A), k.cancellati ? "43" : "430301");
    EXPECT_EQ(b.Obd(Da("020200") + A), k.cancellati ? "42020000000000" : "42020003010000");
  }
}

TEST(LatoObdServizi, BlocchiDellaCentralina) {
  Banco b;
  // Block 19's bitmap from the car's ranges at its read.
  const RispostaEcu r19 = b.m.Esegui(Da("41020392D2"));
  EXPECT_EQ(Hex(r19.Dati.substr(20, 12)), "BE1BA811" "8004A001" "40800000");
  // Block 18: the live values of the PIDs in block 19's slots, only with OBD on.
  b.m.ImpostaElemento(19, 0, 0x0C);
  b.m.ImpostaElemento(19, 9, 0x05);
  EXPECT_EQ(Hex(b.m.Esegui(Da("41020394D4")).Dati.substr(3, 4)), "00000000");
  b.m.ImpostaElemento(2, 2, 0x04);
  const std::string d18 = b.m.Esegui(Da("41020394D4")).Dati;
  EXPECT_EQ(Hex(d18.substr(3, 4)), "0C800000");
  EXPECT_EQ(Hex(d18.substr(3 + 36, 4)), "78000000");
  // Block 12: A..D of the PIDs in its first five slots (PID 03 in slot 0, 06 in slot 1,
  // one the car has no value for in slot 2) into the slots' data, only with OBD on; the
  // oxygen sensor's slot 5 is left as it is.
  const auto lettura12 = b.m.Blocco(12)->ComandoLettura;
  ASSERT_TRUE(lettura12);
  const auto Dati12 = [&] { return Hex(b.m.Esegui(Richiesta(*lettura12, "")).Dati.substr(26, 12)); };
  b.m.ImpostaElemento(12, 18, 0x03);
  b.m.ImpostaElemento(12, 19, 0x06);
  b.m.ImpostaElemento(12, 20, 0x0A);
  b.m.ImpostaElemento(12, 34, 0x55);
  b.m.ImpostaElemento(2, 2, 0x00);
  EXPECT_EQ(Dati12(), "00000000" + std::string("00000000") + "55000000");
  b.m.ImpostaElemento(12, 23, 0x04);
  b.m.ImpostaElemento(2, 2, 0x04);
  EXPECT_EQ(Dati12(), "02000000" + std::string("80000000") + "55000000");
  EXPECT_EQ(b.m.Elemento(12, 46), 0);
  // The clear-MIL request written into block 2 clears the car's codes.
  std::string d2 = b.m.DatiBlocco(2);
  const auto scrittura = b.m.ComandoScrittura(2);
  ASSERT_TRUE(scrittura);
  b.m.ImpostaElemento(2, 2, 0x44);
  const std::string conBit = b.m.DatiBlocco(2);
  b.m.ImpostaDatiBlocco(2, d2);
  EXPECT_EQ(b.m.Esegui(Richiesta(*scrittura, conBit)).Esito, 0);
  EXPECT_EQ(b.m.Elemento(2, 2).value_or(0), 0x44);
  EXPECT_EQ(b.lato.Servizi.Cancellazioni, 1);
  EXPECT_EQ(b.Obd(Da("03") + A), "43");
}

// The ECU as after a search for the car holds what the search's last writes leave:
// the OBD on with its adaptivity option (block 2 element 2 bits 2 and 3, the other
// bits kept) and, only with Valvetronic (block 15 element 5 bit 3), the OBD flag of
// block 3 element 50 (its other bits kept).
TEST(LatoObdServizi, AutoTrovataComeDopoLaRicerca) {
  struct Caso {
    const char* nome;
    int64_t stato, opzioni15, flag3;
    int64_t statoDopo, flag3Dopo;
  };
  const std::vector<Caso> casi = {
      {"blank ECU", 0x00, 0x00, 0x00, 0x0C, 0x00},
      {"lambda emulation and map flag kept", 0x10, 0x00, 0x02, 0x1C, 0x02},
      {"Valvetronic", 0x00, 0x08, 0x02, 0x0C, 0x03},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    Banco b;
    ASSERT_TRUE(b.m.ImpostaElemento(2, 2, k.stato));
    ASSERT_TRUE(b.m.ImpostaElemento(15, 5, k.opzioni15));
    ASSERT_TRUE(b.m.ImpostaElemento(3, 50, k.flag3));
    ImpostaAutoTrovata(b.m, b.lato);
    EXPECT_EQ(b.m.Elemento(2, 2), k.statoDopo);
    EXPECT_EQ(b.m.Elemento(3, 50), k.flag3Dopo);
    EXPECT_EQ(b.m.Elemento(12, 1), 6);  // the car's protocol
  }
}

TEST(LatoObdServizi, Opzioni) {
  ServiziAuto s;
  std::string e;
  EXPECT_TRUE(OpzioneAuto("--codici", "P0301,u0100", s, e));
  EXPECT_EQ(e, "");
  EXPECT_EQ(s.Memorizzati, (std::vector<uint16_t>{0x0301, 0xC100}));
  EXPECT_TRUE(s.AggiornaBlocchi);
  EXPECT_TRUE(OpzioneAuto("--codici", "", s, e));
  EXPECT_TRUE(s.Memorizzati.empty());
  EXPECT_TRUE(OpzioneAuto("--freeze", "2=03010000,0x0C=0C800000", s, e));
  EXPECT_EQ(s.FreezeFrame.size(), 2u);
  EXPECT_EQ(s.FreezeFrame[12][1], 0x80);
  for (auto [nome, valore] : std::vector<std::pair<std::string, std::string>>{
           {"--freeze", "2=0301"}, {"--freeze", "x=03010000"}, {"--codici", "P0301,X123"},
           {"--vin", "123456789012345678"}}) {
    EXPECT_TRUE(OpzioneAuto(nome, valore, s, e));
    EXPECT_FALSE(e.empty()) << nome << " " << valore;
  }
  EXPECT_FALSE(OpzioneAuto("--obd", "6", s, e));
}

TEST(LatoObdServizi, IGestoriGiaPostiRestanoDopo) {
  ModelloEcu m;
  std::string errore;
  auto d = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
  ASSERT_TRUE(d) << errore;
  m.ImpostaDefinizioni(*d);
  const auto scrittura = m.ComandoScrittura(2);
  ASSERT_TRUE(scrittura);
  int motore = 0;
  m.ImpostaGestore(*scrittura, [&](ModelloEcu&, std::string_view) -> std::optional<RispostaEcu> {
    ++motore;  // the engine's own handler of the block-2 write
    return std::nullopt;
  });
  LatoObd lato = LatoObd::AutoTipica(6);
  lato.Servizi = ServiziAuto::Tipici();
  lato.Servizi.AggiornaBlocchi = true;
  lato.Collega(m);
  m.ImpostaElemento(2, 2, 0x40);
  const std::string conBit = m.DatiBlocco(2);
  m.ImpostaElemento(2, 2, 0);
  EXPECT_EQ(m.Esegui(Richiesta(*scrittura, conBit)).Esito, 0);
  EXPECT_EQ(motore, 1);
  EXPECT_EQ(lato.Servizi.Cancellazioni, 1);
}
