/*
 * Checks how the simulated ECU's block definitions are read from text, and how single elements are
 * then read from and written to a block's bytes. Definitions come from a file, plain or encrypted,
 * through CaricaDefinizioni, or from lines in memory through AnalizzaDefinizioni; input they
 * refuse gives an empty result and a message. Element offsets are frame positions: a reply has a
 * five-byte head, so the first data byte is at 6, and the expected lengths and values below build
 * on that base.
 */
#include <gtest/gtest.h>

#include "common/platform/File.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/ScritturaCriptata.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/DefinizioniBlocchi.h"

using namespace SimEcu;
using SupportoSim::Da;

// The table samples 17 of the 22 blocks. It indexes the vector with the block number, so it also
// holds the rule that a block sits at the index equal to its Numero.
TEST(DefinizioniBlocchi, IlFileDelleImpostazioniDelloStrumento) {
  std::string errore;
  auto d = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
  ASSERT_TRUE(d) << errore;
  // Must stop the test on a mismatch: the loop indexes up to 21 and would run past a shorter
  // vector.
  ASSERT_EQ(d->Blocchi.size(), 22u);
  struct {
    int blocco;
    uint8_t lettura;
    int lunghezza;
  } casi[] = {
      {0, 0x21, 38}, {1, 0x0C, 95},  {2, 0x0D, 17},  {3, 0x0E, 75},  {4, 0x1A, 64},  {5, 0x30, 16},
      {6, 0x3C, 32}, {9, 0x38, 64},  {11, 0x41, 88}, {12, 0x44, 88}, {14, 0x62, 48}, {15, 0x6E, 99},
      {17, 0x51, 120}, {18, 0x94, 67}, {19, 0x92, 62}, {20, 0x9B, 52}, {21, 0x9D, 30},
  };
  for (const auto& c : casi) {
    const DefinizioneBlocco& b = d->Blocchi[static_cast<size_t>(c.blocco)];
    EXPECT_EQ(b.Numero, c.blocco);
    ASSERT_TRUE(b.ComandoLettura) << c.blocco;
    EXPECT_EQ(*b.ComandoLettura, c.lettura) << c.blocco;
    EXPECT_EQ(b.LunghezzaDati, c.lunghezza) << c.blocco;
  }
  EXPECT_EQ(d->Blocchi[1].Nome, "BLOCCO_TEMPO_REALE");
  EXPECT_EQ(d->Blocchi[1].Variabili.size(), 54u);
}

// The loader gets a path and no hint about the format, so it has to recognise the encrypted text
// by itself.
TEST(DefinizioniBlocchi, FileCriptatoComeInChiaro) {
  std::string chiaro;
  ASSERT_TRUE(Piattaforma::LeggiFile(SupportoSim::FileImpostazioni(), chiaro));
  CartellaTemporanea tmp;
  std::string file = tmp.Scrivi("SetBrm.ini", ScritturaCriptata::CodificaTesto(chiaro));
  std::string errore;
  auto a = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
  auto b = CaricaDefinizioni(file, errore);
  ASSERT_TRUE(a && b) << errore;
  ASSERT_EQ(a->Blocchi.size(), b->Blocchi.size());
  for (size_t i = 0; i < a->Blocchi.size(); ++i) {
    EXPECT_EQ(a->Blocchi[i].Richiesta, b->Blocchi[i].Richiesta);
    EXPECT_EQ(a->Blocchi[i].LunghezzaDati, b->Blocchi[i].LunghezzaDati);
  }
}

TEST(DefinizioniBlocchi, RigheLetteComeLeggeLoStrumento) {
  std::vector<std::string> righe = {
      " [MSG]",  // a blank before the key: no key
      "[msg]",   "7", "PRIMO", "4102030C4C", "0", "0", "0", "UB, 6 ,1; UW,7,1 ;SL,8,1;",
      "[Msg]",   "1", "SECONDO", "zz", "0", "0", "0", "SB,6,1",
      "[FIRMWARE]", "420104210066", "2",
      "[VersioneEcuFault]", " 420104210167 ", "1",
  };
  std::string errore;
  // Keys match in either case but must start in the first column. Numero counts the blocks in
  // order of appearance while Id is the number in the file, so the first block is 0 with Id 7.
  auto d = AnalizzaDefinizioni(righe, errore);
  ASSERT_TRUE(d) << errore;
  ASSERT_EQ(d->Blocchi.size(), 2u);
  const auto& a = d->Blocchi[0];
  EXPECT_EQ(a.Numero, 0);
  EXPECT_EQ(a.Id, 7);
  // The fourth byte of the request 41 02 03 0C 4C; the closing 4C is the XOR of the four bytes
  // before it.
  EXPECT_EQ(a.ComandoLettura, 0x0C);
  ASSERT_EQ(a.Variabili.size(), 4u) << "the trailing ';' gives an empty variable";
  EXPECT_EQ(a.Variabili[1].Offset, 7);
  EXPECT_EQ(a.Variabili[3].Genere, TipoVariabile::Sconosciuto);
  // An SL starts one position after its offset, unlike the other types. Its last byte is at 12 and
  // data starts at 6, hence 7 bytes.
  EXPECT_EQ(a.LunghezzaDati, 7) << "SL at 8 spans positions 9..12";
  EXPECT_FALSE(d->Blocchi[1].ComandoLettura) << "a request that is no frame reads nothing";
  ASSERT_EQ(d->Firmware.size(), 1u);
  EXPECT_EQ(d->Firmware[0].Famiglia, 2);
  ASSERT_EQ(d->EcuFault.size(), 1u);
  EXPECT_EQ(SupportoSim::Hex(d->EcuFault[0].Identita), "420104210167");
}

// A UB at 300 would need 295 data bytes, and a UW at 3 falls in the five head bytes.
TEST(DefinizioniBlocchi, DefinizioniCheNonDescrivonoUnaEcu) {
  auto msg = [](const char* richiesta, const char* variabili) {
    return std::vector<std::string>{"[MSG]", "0", "X", richiesta, "0", "0", "0", variabili};
  };
  struct {
    const char* nome;
    std::vector<std::string> righe;
  } casi[] = {
      {"data longer than a reply", msg("4102030C4C", "UB,300,1")},
      {"variable in the frame head", msg("4102030C4C", "UW,3,1")},
      {"two blocks, one read command", [&] {
         auto r = msg("4102030C4C", "UB,6,1");
         auto s = msg("4102030C4C", "UB,6,1");
         r.insert(r.end(), s.begin(), s.end());
         return r;
       }()},
  };
  for (const auto& c : casi) {
    // Fresh for each case, so a message left by an earlier one can't satisfy the check below.
    std::string errore;
    EXPECT_FALSE(AnalizzaDefinizioni(c.righe, errore)) << c.nome;
    EXPECT_FALSE(errore.empty()) << c.nome;
  }
  std::string errore;
  EXPECT_FALSE(CaricaDefinizioni("/nonexistent/SetBrm.ini", errore));
  EXPECT_NE(errore.find("/nonexistent/SetBrm.ini"), std::string::npos);
}

TEST(DefinizioniBlocchi, ElementiPerTipoEOffset) {
  // Data bytes from frame position 6 on.
  std::string dati = Da("FE3412" "78563412" "00");
  struct {
    const char* tipo;
    int offset;
    int64_t atteso;
  } casi[] = {
      {"UB", 6, 0xFE}, {"SB", 6, -2}, {"UW", 7, 0x1234}, {"SW", 6, 0x34FE},
      // Two high-byte-first words, less significant word first: 7856 3412 -> 0x34127856.
      {"SL", 8, 0x34127856},
  };
  for (const auto& c : casi) {
    Variabile v;
    v.Tipo = c.tipo;
    // Set by hand because these variables don't pass through the parser, which would derive it
    // from the type's name.
    v.Genere = c.tipo[0] == 'U' ? (c.tipo[1] == 'B' ? TipoVariabile::UB : TipoVariabile::UW)
                                : (c.tipo[1] == 'B' ? TipoVariabile::SB
                                                    : (c.tipo[1] == 'W' ? TipoVariabile::SW : TipoVariabile::SL));
    v.Offset = c.offset;
    auto letto = LeggiElemento(dati, v);
    ASSERT_TRUE(letto) << c.tipo;
    EXPECT_EQ(*letto, c.atteso) << c.tipo;
    // Writing into a zeroed buffer of the same size shows that the write alone produces the value
    // read back.
    std::string copia(dati.size(), '\0');
    ASSERT_TRUE(ScriviElemento(copia, v, c.atteso));
    EXPECT_EQ(LeggiElemento(copia, v), c.atteso) << c.tipo;
  }
  // The eight data bytes fill positions 6 to 13, so 14 is the first one outside.
  Variabile lontano{"UW", TipoVariabile::UW, 14, 1};
  EXPECT_FALSE(LeggiElemento(dati, lontano)) << "past the data";
  std::string corto = dati;
  EXPECT_FALSE(ScriviElemento(corto, lontano, 1));
  EXPECT_EQ(corto, dati);
}
