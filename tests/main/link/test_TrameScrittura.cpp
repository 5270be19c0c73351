// The write frames posted for the pages' edits: which command each block is written
// with, what goes into the production-data frame, and when no frame is built.
#include "main/link/TrameScrittura.h"

#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "tests/support/BloccoCollaudo.h"

namespace {

// A block of n words.
RecBloccoEcu BloccoParole(int n) {
  RecBloccoEcu b;
  for (int k = 0; k < n; ++k) b.AggiungiVariabile("SW", 6 + 2 * k, 1);
  for (int k = 0; k < n; ++k) b.ImpostaValore(k, 100 * k - 700);
  return b;
}

}  // namespace

TEST(TrameScrittura, CollaudoDelBlocco5) {
  const RecBloccoEcu b = BloccoCollaudo();
  const std::string trama = TrameScrittura::Collaudo(b, 2, 12);
  RecBloccoEcu atteso = b;
  atteso.Valori[2] = 12;
  EXPECT_EQ(trama, TramaEcu::Richiesta(0x2C, ModBlck::CodificaBlocco(atteso)));
  ASSERT_EQ(trama.size(), 16u + 5u);
  EXPECT_EQ(static_cast<uint8_t>(trama[3]), 0x2C);
  EXPECT_EQ(static_cast<uint8_t>(trama[4 + 4]), 12);  // elements 0 and 1 take two bytes each
  EXPECT_EQ(b.Valori[2], 18);                         // the block itself is not changed
  EXPECT_TRUE(TrameScrittura::Collaudo(b, 12, 1).empty());

  // The other elements go back as the ECU sent them, not as the read's own step left
  // them in the table (an unreported cylinder count reads 8).
  RecBloccoEcu letto = b;
  letto.Valori[6] = 0;
  letto.UltimaRisposta = ModBlck::CodificaBloccoComeRisposta(letto, 0x30);
  letto.Valori[6] = 8;
  const std::string t2 = TrameScrittura::Collaudo(letto, 2, 12);
  ASSERT_EQ(t2.size(), 21u);
  EXPECT_EQ(static_cast<uint8_t>(t2[4 + 10]), 0);
  // No reply that covers the block: no frame.
  letto.UltimaRisposta.resize(10);
  EXPECT_TRUE(TrameScrittura::Collaudo(letto, 2, 12).empty());
}

// Each block goes out with its own write command and its values encoded whole; a
// block without a write command here, or a record that cannot be encoded, gives no
// frame at all.
TEST(TrameScrittura, ComandoDiOgniBlocco) {
  const RecBloccoEcu b = BloccoParole(32);
  const std::string dati = ModBlck::CodificaBlocco(b);
  ASSERT_EQ(dati.size(), 64u);
  struct Caso {
    int32_t blocco;
    uint8_t comando;  // 0: no frame
  } casi[] = {
      {BLOCCO_COMP_RIDUTTORE, 0x39},
      {BLOCCO_COMP_GAS, 0x3A},
      {BLOCCO_COMP_PRESSIONE, 0x3B},
      {BLOCCO_COMP_SMAGRIMENTO, 0x5E},
      {BLOCCO_COMP_MULTIAIR, 0x77},
      {BLOCCO_RITARDO_COMMUTAZIONE, 0},
      {BLOCCO_STATO, 0},
      {-1, 0},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(TrameScrittura::ComandoCompensazione(c.blocco), c.comando) << c.blocco;
    EXPECT_EQ(TrameScrittura::Compensazione(c.blocco, b), c.comando ? TramaEcu::Richiesta(c.comando, dati) : "")
        << c.blocco;
  }
  EXPECT_EQ(TrameScrittura::RitardiCommutazione(b), TramaEcu::Richiesta(CMD_WRIT_RIT_COMM, dati));
  EXPECT_EQ(static_cast<uint8_t>(TrameScrittura::RitardiCommutazione(b)[3]), 0x3D);

  RecBloccoEcu guasto = b;
  guasto.Tipi[5] = "XX";  // its width unknown: the elements after it cannot be placed
  EXPECT_TRUE(TrameScrittura::RitardiCommutazione(guasto).empty());
  EXPECT_TRUE(TrameScrittura::Compensazione(BLOCCO_COMP_GAS, guasto).empty());
  EXPECT_TRUE(TrameScrittura::RitardiCommutazione(RecBloccoEcu{}).empty());
}
