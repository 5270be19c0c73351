// The gas map, its configuration bytes and the axis vectors against the simulated ECU.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ComandoEcu.h"
#include "tests/support/BancoEcu.h"
#include "tests/support/MessaggiFinti.h"

using SimEcu::Guasto;
using SimEcu::Zona;

namespace {

// The ways an exchange in the middle of a transfer goes wrong.
struct Fallimento {
  const char* nome;
  // Breaks the n-th exchange of comando, counting from 1: (0x12, 3) hits the read of the third map
  // chunk. It must be called before the transfer under test starts.
  std::function<void(BancoTrasferimenti&, uint8_t comando, int n)> applica;
  // Loops skip entries with this set when the command is a write; the other entries leave it false
  // and apply to reads and writes alike.
  bool soloLetture = false;  // a write's reply carries no data to cut short
};

// Six entries break the exchange at the ECU's reply, while the last makes the pipe itself answer
// with code 4. The loops multiply this list by their own places of failure, so an entry added here
// runs in each of those tests.
std::vector<Fallimento> Fallimenti() {
  return {
      {"silence", [](BancoTrasferimenti& b, uint8_t c, int n) { b.GuastoAl(c, n, Guasto::Silenzioso()); }},
      {"status 254", [](BancoTrasferimenti& b, uint8_t c, int n) { b.GuastoAl(c, n, Guasto::ConEsito(254)); }},
      {"bad checksum", [](BancoTrasferimenti& b, uint8_t c, int n) { b.GuastoAl(c, n, Guasto::ChecksumErrato()); }},
      {"cut frame", [](BancoTrasferimenti& b, uint8_t c, int n) { b.GuastoAl(c, n, Guasto::Troncata(5)); }},
      {"other echo", [](BancoTrasferimenti& b, uint8_t c, int n) { b.GuastoAl(c, n, Guasto::EcoErrata(0x0C)); }},
      {"short data", [](BancoTrasferimenti& b, uint8_t c, int n) { b.DatiCortiAl(c, n); }, true},
      {"pipe failure", [](BancoTrasferimenti& b, uint8_t c, int n) { b.GuastoPipeAl(c, n, 4); }},
  };
}

// Decodes a memory image through the code under test, so it is only as right as MemoriaInMappa.
// DisposizioneInMemoria pins the layout with hand-computed byte positions, which is what lets the
// other tests rely on this helper.
MatriceMappa MappaDa(const std::string& memoria) {
  MatriceMappa m{};
  ModBlck::MemoriaInMappa(memoria, m);
  return m;
}

// Copies up to the shorter of the two lengths: missing bytes stay 0 and surplus ones are dropped.
// The cast keeps values from 0x80 up correct where char is signed.
ByteConfigurazione ConfigDa(const std::string& s) {
  ByteConfigurazione c{};
  for (size_t i = 0; i < c.size() && i < s.size(); ++i) c[i] = static_cast<uint8_t>(s[i]);
  return c;
}

// Every chunk of the ECU's map memory is one of the two maps' chunk, never a shifted
// or mixed one.
void OgniPezzoInteroDaUnaDelleDue(const std::string& ecu, const std::string& a, const std::string& b) {
  // The chunks are 110 bytes at 0, 110, 220 and 330, then 112 at 440, 552 in all. They do not line
  // up with the 23-byte rows, so the comparison has to go by chunk and not by row.
  for (const auto& p : ModBlck::PEZZI_MAPPA) {
    std::string pezzo = ecu.substr(static_cast<size_t>(p.Offset), static_cast<size_t>(p.Lunghezza));
    // Either map is accepted for each chunk on its own, because a transfer that breaks off may
    // leave early chunks new and later ones old. Bytes shifted by a missing chunk would match
    // neither.
    EXPECT_TRUE(pezzo == a.substr(static_cast<size_t>(p.Offset), static_cast<size_t>(p.Lunghezza)) ||
                pezzo == b.substr(static_cast<size_t>(p.Offset), static_cast<size_t>(p.Lunghezza)))
        << "chunk at " << p.Offset;
  }
}

}  // namespace

TEST(MappaGas, DisposizioneInMemoria) {
  // The first index is the column (0 to 22), the second the row (0 to 23), and memory holds row
  // after row: byte = 23 * row + column. So m[4][5] is byte 119 and m[22][23] is byte 551.
  // Distinct values show up any swap of the two indices.
  MatriceMappa m{};
  m[0][0] = 1;
  m[22][0] = 2;
  m[0][1] = 3;
  m[4][5] = 4;  // column 4, row 5
  m[22][23] = 5;
  std::string mem = ModBlck::MappaInMemoria(m);
  ASSERT_EQ(mem.size(), 552u);
  EXPECT_EQ(mem[0], 1);
  EXPECT_EQ(mem[22], 2);
  EXPECT_EQ(mem[23], 3);
  EXPECT_EQ(mem[23 * 5 + 4], 4);
  EXPECT_EQ(mem[551], 5);
  EXPECT_TRUE(MappaDa(mem) == m);
}

TEST(MappaGas, LetturaRiempieMappaConfigurazioneERetta) {
  BancoTrasferimenti b;
  // The correction line is read out of the same 552 bytes as the map, as 16-bit entries with the
  // low byte first. The first four bytes are set by hand to give one entry that is taken and one
  // that is not.
  std::string memoria = Schema(552, 1);
  memoria[0] = '\x34';
  memoria[1] = '\x12';  // entry 0 = 0x1234
  memoria[2] = '\x01';
  memoria[3] = '\x80';  // entry 1: high byte 0x80, left as it was
  ASSERT_TRUE(b.Ecu.ImpostaDatiZona(Zona::MappaGas, 0, memoria));
  ASSERT_TRUE(b.Ecu.ImpostaDatiZona(Zona::Zona5, 0, Schema(16, 2)));

  MatriceMappa mappa{};
  ByteConfigurazione config{};
  TabellaCorrezioni retta{};
  // A marker: entry 1 has high byte 0x80, so the read must leave 77 here while it fills entry 0
  // with 4660.
  retta[1] = 77.0f;
  EXPECT_EQ(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), 0);
  EXPECT_EQ(b.Comandi_(), (std::vector<int>{0x12, 0x12, 0x12, 0x12, 0x12, 0x31}));
  // Fourth chunk: offset 0x014A = 330 with the low byte first, then length 0x6E = 110. The
  // explicit size 3 makes the string independent of any zero byte inside it.
  EXPECT_EQ(b.Trame()[3], TramaEcu::Richiesta(0x12, std::string("\x4A\x01\x6E", 3)));
  // The last chunk is the longer one: offset 0x01B8 = 440 and length 0x70 = 112, which ends
  // exactly at 552.
  EXPECT_EQ(b.Trame()[4], TramaEcu::Richiesta(0x12, std::string("\xB8\x01\x70", 3)));
  EXPECT_EQ(ModBlck::MappaInMemoria(mappa), memoria);
  EXPECT_EQ(config, ConfigDa(Schema(16, 2)));
  EXPECT_EQ(retta[0], 4660.0f);
  EXPECT_EQ(retta[1], 77.0f);
  // Entry 175 lies in bytes 350 and 351, inside the fourth chunk, so it also shows that the line
  // is built from the joined chunks. The value is compared only when the pattern gives a high byte
  // below 0x80, since an entry of 0x80 is not taken over.
  const auto basso = static_cast<uint8_t>(memoria[350]), alto = static_cast<uint8_t>(memoria[351]);
  if (alto < 0x80) {
    EXPECT_EQ(retta[175], static_cast<float>(basso + 256 * alto));
  }
  EXPECT_TRUE(b.ModoRipristinato());
}

TEST(MappaGas, LetturaFallitaNonRiempieNulla) {
  // A failure at the third chunk, at the configuration bytes, or at the mode switches.
  struct Dove {
    uint8_t comando;
    int n;
  } dove[] = {{0x12, 3}, {0x12, 1}, {0x12, 5}, {0x31, 1}};
  // Seven faults at four places, each on a new bench so that no armed fault or changed mode
  // reaches the next run.
  for (const auto& f : Fallimenti()) {
    for (const auto& d : dove) {
      BancoTrasferimenti b;
      b.Ecu.ImpostaDatiZona(Zona::MappaGas, 0, Schema(552, 3));
      f.applica(b, d.comando, d.n);
      MatriceMappa mappa{};
      // Non-zero markers in the map, the configuration and the line tell "left alone" from
      // "cleared". With a fault at the third chunk two good chunks have already arrived, and even
      // those must not show in the outputs.
      mappa[7][7] = 99;
      const MatriceMappa prima = mappa;
      ByteConfigurazione config{};
      config[3] = 5;
      TabellaCorrezioni retta{};
      retta[10] = 1.5f;
      EXPECT_NE(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), 0) << f.nome << " at " << d.n;
      EXPECT_TRUE(mappa == prima) << f.nome;
      EXPECT_EQ(config[3], 5) << f.nome;
      EXPECT_EQ(retta[10], 1.5f) << f.nome;
      // Entry 0 comes from the first chunk, so a line filled chunk by chunk would already have set
      // it when a later chunk fails.
      EXPECT_EQ(retta[0], 0.0f) << f.nome;
      EXPECT_TRUE(b.ModoRipristinato()) << f.nome;
      EXPECT_FALSE(b.Contesto.UltimoErrore.empty());
    }
  }
  // The bridge gives up on the ECU: a reply without any frame.
  BancoTrasferimenti b;
  b.GuastoAl(0x12, 2, Guasto::Silenzioso());
  MatriceMappa mappa{};
  ByteConfigurazione config{};
  TabellaCorrezioni retta{};
  EXPECT_EQ(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), ESITO_PIPE_DATI);
  // Two requests in all: the second chunk is not asked for again here, and chunks three to five
  // are never requested.
  EXPECT_EQ(b.Conta(0x12), 2) << "the transfer stops at the first failure";
  // A link that is not connected.
  BancoTrasferimenti s;
  s.StatoLink = LINK_PONTE_ASSENTE;
  EXPECT_NE(ModBlck::LeggiMappaDaEcu(s.Contesto, mappa, config, retta), 0);
  EXPECT_EQ(s.Conta(0x12), 1);
}

TEST(MappaGas, CambiDiModoRifiutati) {
  MatriceMappa mappa{};
  ByteConfigurazione config{};
  TabellaCorrezioni retta{};
  {
    BancoTrasferimenti b;
    // The listed codes answer successive mode requests in order. Here the switch before the
    // transfer gets 4, which must come back unchanged as the result, with no chunk requested.
    b.GuastiPipe[PIPE_IMPOSTA_MODO] = {4};
    EXPECT_EQ(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), 4);
    EXPECT_EQ(b.Conta(0x12), 0);
    EXPECT_TRUE(b.ModoRipristinato()) << "the restore is sent even so";
  }
  {
    // The restore refused: the read counts as failed and fills nothing; the restore is
    // tried once more.
    BancoTrasferimenti b;
    b.Ecu.ImpostaDatiZona(Zona::MappaGas, 0, Schema(552, 4));
    // The first switch succeeds, the restore gets 3, and the repeated restore finds no code left
    // and goes through. The data had arrived by then, yet the outputs must stay empty, so they may
    // be filled only after the restore has succeeded.
    b.GuastiPipe[PIPE_IMPOSTA_MODO] = {0, 3};
    EXPECT_EQ(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), 3);
    EXPECT_TRUE(mappa == MatriceMappa{});
    EXPECT_TRUE(b.ModoRipristinato());
  }
}

// Each case changes a copy of the reference and lists the exact commands expected. The order is
// fixed: changed chunks, configuration, then the read-back of just what was written. The cell in
// column 10, row 5 is byte 23 * 5 + 10 = 125, so only the chunk at 110 goes out; bytes 0 and 551
// pick the chunks at 0 and 440.
TEST(MappaGas, ScritturaDeiSoliPezziCambiati) {
  const std::string vecchia = Schema(552, 5);
  struct Caso {
    const char* nome;
    std::function<void(MatriceMappa&, ByteConfigurazione&)> cambia;
    bool completa;
    std::vector<int> comandi;
    std::vector<int> offsetScritti;
  } casi[] = {
      {"nothing changed", [](MatriceMappa&, ByteConfigurazione&) {}, false, {}, {}},
      {"one cell in row 5", [](MatriceMappa& m, ByteConfigurazione&) { m[10][5] ^= 0xFF; }, false, {0x13, 0x12}, {110}},
      {"cells in rows 0 and 23",
       [](MatriceMappa& m, ByteConfigurazione&) {
         m[0][0] ^= 1;
         m[22][23] ^= 1;
       },
       false,
       {0x13, 0x13, 0x12, 0x12},
       {0, 440}},
      {"configuration byte 15", [](MatriceMappa&, ByteConfigurazione& c) { c[15] ^= 1; }, false, {0x32, 0x31}, {}},
      {"full write",
       [](MatriceMappa&, ByteConfigurazione&) {},
       true,
       {0x13, 0x13, 0x13, 0x13, 0x13, 0x32, 0x12, 0x12, 0x12, 0x12, 0x12, 0x31},
       {0, 110, 220, 330, 440}},
  };
  for (const auto& c : casi) {
    BancoTrasferimenti b;
    b.Ecu.ImpostaDatiZona(Zona::MappaGas, 0, vecchia);
    b.Ecu.ImpostaDatiZona(Zona::Zona5, 0, Schema(16, 6));
    const MatriceMappa riferimento = MappaDa(vecchia);
    const ByteConfigurazione configRif = ConfigDa(Schema(16, 6));
    MatriceMappa mappa = riferimento;
    ByteConfigurazione config = configRif;
    c.cambia(mappa, config);
    // Encoded before the call, so that the later checks compare with the intended image whatever
    // the call does to mappa.
    const std::string nuova = ModBlck::MappaInMemoria(mappa);

    EXPECT_TRUE(ModBlck::ScriviMappaInEcu(b.Contesto, mappa, riferimento, config, configRif, c.completa)) << c.nome;
    EXPECT_EQ(b.Comandi_(), c.comandi) << c.nome;
    std::vector<int> scritti;
    // In a request, byte 3 is the command and bytes 4 and 5 are the offset, low byte first: 0xB8
    // and 0x01 give 184 + 256 = 440. Without the casts a signed char would turn 0xB8 negative.
    for (const auto& t : b.Trame())
      if (static_cast<uint8_t>(t[3]) == 0x13) scritti.push_back(static_cast<uint8_t>(t[4]) | static_cast<uint8_t>(t[5]) << 8);
    EXPECT_EQ(scritti, c.offsetScritti) << c.nome;
    for (const auto& t : b.Trame()) {
      if (static_cast<uint8_t>(t[3]) == 0x32) {
        // 4 leading bytes, 16 of data and 1 closing byte. A single changed byte therefore still
        // sends the whole configuration.
        EXPECT_EQ(t.size(), 21u) << "all 16 bytes go out";
      }
    }
    EXPECT_EQ(b.Ecu.DatiZona(Zona::MappaGas), nuova) << c.nome;
    EXPECT_EQ(ModBlck::MappaInMemoria(mappa), nuova) << c.nome;
    EXPECT_EQ(ConfigDa(b.Ecu.DatiZona(Zona::Zona5)), config) << c.nome;
    EXPECT_TRUE(b.ModoRipristinato()) << c.nome;
  }
}

TEST(MappaGas, ScritturaFallitaAMetaNonLasciaMappeSpostate) {
  const std::string vecchia = Schema(552, 7);
  const std::string nuova = Schema(552, 8);
  struct Dove {
    const char* nome;
    uint8_t comando;
    int n;
  } dove[] = {{"third chunk write", 0x13, 3},
              {"configuration write", 0x32, 1},
              {"second chunk read back", 0x12, 2},
              {"configuration read back", 0x31, 1}};
  for (const auto& f : Fallimenti()) {
    for (const auto& d : dove) {
      // Leaves 26 of the 28 combinations, as short data has no meaning for the two write commands.
      if (f.soloLetture && (d.comando == 0x13 || d.comando == 0x32)) continue;
      BancoTrasferimenti b;
      b.Ecu.ImpostaDatiZona(Zona::MappaGas, 0, vecchia);
      f.applica(b, d.comando, d.n);
      MatriceMappa mappa = MappaDa(nuova);
      const MatriceMappa passata = mappa;
      ByteConfigurazione config = ConfigDa(Schema(16, 9));
      const ByteConfigurazione configPassata = config;
      // The full flag sends all five chunks and the configuration whatever the references hold, so
      // each place of failure is really reached. A failed read-back also has to give false,
      // although the ECU may by then hold the new bytes.
      EXPECT_FALSE(ModBlck::ScriviMappaInEcu(b.Contesto, mappa, MappaDa(vecchia), config, ByteConfigurazione{}, true))
          << f.nome << ", " << d.nome;
      EXPECT_TRUE(mappa == passata) << f.nome << ", " << d.nome;
      EXPECT_EQ(config, configPassata) << f.nome << ", " << d.nome;
      OgniPezzoInteroDaUnaDelleDue(b.Ecu.DatiZona(Zona::MappaGas), vecchia, nuova);
      EXPECT_TRUE(b.ModoRipristinato()) << f.nome << ", " << d.nome;
    }
  }
}

TEST(MappaGas, ScritturaDopoUnaLetturaFallitaNonScriveDatiSpostati) {
  // The fault this guards against: a read whose second chunk came back empty used to
  // join the others one chunk early, and a following write sent them to the wrong cells.
  BancoTrasferimenti b;
  const std::string memoria = Schema(552, 10);
  b.Ecu.ImpostaDatiZona(Zona::MappaGas, 0, memoria);
  b.GuastoAl(0x12, 2, Guasto::Silenzioso());
  MatriceMappa mappa{}, undo{};
  ByteConfigurazione config{}, configUndo{};
  TabellaCorrezioni retta{};
  EXPECT_NE(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), 0);
  // Map and undo copy are both still zero, so no chunk differs and the call succeeds without
  // writing. The last argument must stay false: a full write would send the zeros over the ECU's
  // map.
  EXPECT_TRUE(ModBlck::ScriviMappaInEcu(b.Contesto, mappa, undo, config, configUndo, false));
  EXPECT_EQ(b.Ecu.DatiZona(Zona::MappaGas), memoria) << "nothing to write: the map was never filled";
  // The fault was armed for the second 0x12 only, so this read gets every chunk and shows that the
  // failed one left nothing behind.
  EXPECT_EQ(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), 0);
  EXPECT_EQ(ModBlck::MappaInMemoria(mappa), memoria);
}

TEST(AssiMappa, LetturaEScritturaDeiVettori) {
  BancoTrasferimenti b;
  ASSERT_TRUE(b.Ecu.ImpostaDatiZona(Zona::VettoreRpm, 0, Schema(128, 11)));
  ASSERT_TRUE(b.Ecu.ImpostaDatiZona(Zona::VettoreTempoInj, 0, Schema(180, 12)));
  // One vector of the wrong length and one empty: a read must set the sizes itself, to 128 and
  // 180.
  std::vector<uint8_t> rpm(3, 1), tempo;
  EXPECT_EQ(ModBlck::TrasferisciVettoriAssi(b.Contesto, rpm, tempo, false), 0);
  EXPECT_EQ(b.Comandi_(), (std::vector<int>{0x4B, 0x4B, 0x4E, 0x4E}));
  EXPECT_EQ(std::string(rpm.begin(), rpm.end()), Schema(128, 11));
  EXPECT_EQ(std::string(tempo.begin(), tempo.end()), Schema(180, 12));
  EXPECT_TRUE(b.ModoRipristinato());

  BancoTrasferimenti s;
  std::string r = Schema(128, 13), t = Schema(180, 14);
  rpm.assign(r.begin(), r.end());
  tempo.assign(t.begin(), t.end());
  EXPECT_EQ(ModBlck::TrasferisciVettoriAssi(s.Contesto, rpm, tempo, true), 0);
  // Each vector travels in two halves. Both are written completely before anything is read back,
  // rpm ahead of injection time.
  EXPECT_EQ(s.Comandi_(), (std::vector<int>{0x4C, 0x4C, 0x4F, 0x4F, 0x4B, 0x4B, 0x4E, 0x4E}));
  // Second half of the rpm vector: offset 64 in two bytes, then length 64. The size 3 is needed
  // because the zero byte in the middle would otherwise end the string after one character.
  EXPECT_EQ(s.Trame()[1].substr(4, 3), std::string("\x40\x00\x40", 3));
  // The time vector splits at 90: offset 0x5A, length 0x5A, together 180 entries.
  EXPECT_EQ(s.Trame()[3].substr(4, 3), std::string("\x5A\x00\x5A", 3));
  EXPECT_EQ(s.Ecu.DatiZona(Zona::VettoreRpm), r);
  EXPECT_EQ(s.Ecu.DatiZona(Zona::VettoreTempoInj), t);
  EXPECT_TRUE(s.ModoRipristinato());
}

TEST(AssiMappa, TrasferimentoFallitoLasciaIVettori) {
  const uint8_t comandi[] = {0x4C, 0x4F, 0x4B, 0x4E};
  for (const auto& f : Fallimenti()) {
    for (uint8_t comando : comandi) {
      if (f.soloLetture && (comando == 0x4C || comando == 0x4F)) continue;
      BancoTrasferimenti b;
      // The fault hits the second half, after the first has gone through, so a vector updated half
      // by half would be caught by the comparisons below.
      f.applica(b, comando, 2);
      std::string r = Schema(128, 15), t = Schema(180, 16);
      std::vector<uint8_t> rpm(r.begin(), r.end()), tempo(t.begin(), t.end());
      // Whatever the kind of fault, callers get the same code 4.
      EXPECT_EQ(ModBlck::TrasferisciVettoriAssi(b.Contesto, rpm, tempo, true), 4) << f.nome << " " << int(comando);
      EXPECT_EQ(std::string(rpm.begin(), rpm.end()), r);
      EXPECT_EQ(std::string(tempo.begin(), tempo.end()), t);
      EXPECT_TRUE(b.ModoRipristinato()) << f.nome;
    }
  }
  {
    BancoTrasferimenti b;
    b.GuastiPipe[PIPE_IMPOSTA_MODO] = {4};
    std::vector<uint8_t> rpm(128), tempo(180);
    EXPECT_EQ(ModBlck::TrasferisciVettoriAssi(b.Contesto, rpm, tempo, true), 4);
    EXPECT_TRUE(b.Trame().empty());
    EXPECT_TRUE(b.ModoRipristinato());
  }
  {
    // Vectors of the wrong length never go out.
    BancoTrasferimenti b;
    // One wrong length is enough to stop both vectors: tempo has its proper 180 entries here. The
    // check comes before the first request, so there is no mode to put back.
    std::vector<uint8_t> rpm(100), tempo(180);
    EXPECT_EQ(ModBlck::TrasferisciVettoriAssi(b.Contesto, rpm, tempo, true), 4);
    EXPECT_TRUE(b.Richieste().empty());
  }
}

namespace {

// Expands breakpoints to a vector in which each entry holds its row number; the last row runs to
// the end. With {0, 2, 5}, entries 0 and 1 are 0, entries 2 to 4 are 1 and the rest are 2. The
// breakpoints must ascend and not exceed voci, as the writes are not range-checked.
std::vector<uint8_t> VettoreDaAsse(const std::vector<int>& asse, size_t voci) {
  std::vector<uint8_t> v(voci);
  for (size_t r = 0; r < asse.size(); ++r) {
    size_t fine = r + 1 < asse.size() ? static_cast<size_t>(asse[r + 1]) : voci;
    for (size_t i = static_cast<size_t>(asse[r]); i < fine; ++i) v[i] = static_cast<uint8_t>(r);
  }
  return v;
}

// n breakpoints: 0 first, then primo and steps of passo. Passi(4, 7, 23) gives 0, 4, 11 and so on
// up to 4 + 21 * 7 = 151, which stays below the 180 entries.
std::vector<int> Passi(int primo, int passo, int n) {
  std::vector<int> a;
  for (int i = 0; i < n; ++i) a.push_back(i == 0 ? 0 : primo + (i - 1) * passo);
  return a;
}

}  // namespace

TEST(AssiMappa, VettoriInAssi) {
  // rpm: 0, 0, 1, 1, 1, 2, ... -> breakpoints 0, 2, 5, ...
  std::vector<int> asseRpm{0, 2};
  // Rows 2 to 23 start at 5, 10 and so on up to 110, so the last row covers entries 110 to 127.
  for (int r = 2; r < 24; ++r) asseRpm.push_back(5 + (r - 2) * 5);
  std::vector<int> asseTempo = Passi(4, 7, 23);
  std::vector<uint8_t> rpm = VettoreDaAsse(asseRpm, 128), tempo = VettoreDaAsse(asseTempo, 180);
  rpm[127] = 200;  // the last entry is not examined

  std::array<uint8_t, 24> ar{};
  std::array<uint8_t, 23> at{};
  EXPECT_EQ(ModBlck::ConvertiAssi(rpm, tempo, ar, at, true), 0);
  EXPECT_EQ(std::vector<int>(ar.begin(), ar.end()), asseRpm);
  EXPECT_EQ(std::vector<int>(at.begin(), at.end()), asseTempo);

  struct Caso {
    const char* nome;
    std::function<void(std::vector<uint8_t>&, std::vector<uint8_t>&)> guasta;
    // The code ConvertiAssi returns, 0 being success: 66 for a bad rpm vector and 67 for a bad
    // time vector. VerificaOrdineAssi hands the same number to the text lookup.
    int32_t voce;
  } casi[] = {
      {"starts with 1", [](auto& r, auto&) { r[0] = 1; }, 66},
      {"jumps from row 1 to 3", [](auto& r, auto&) { r[2] = 3; }, 66},
      {"goes back", [](auto& r, auto&) { r[10] = 0; }, 66},
      {"opens only 20 rows",
       [](auto& r, auto&) {
         // Six entries per row, capped at 19: rows 0 to 19 open in perfect order, so only the
         // count of rows is wrong.
         for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(std::min<size_t>(i / 6, 19));
       },
       66},
      {"opens a 25th row", [](auto& r, auto&) { r[126] = 24; }, 66},
      {"time vector jumps", [](auto&, auto& t) { t[50] = static_cast<uint8_t>(t[50] + 2); }, 67},
      {"time vector opens 22 columns",
       [](auto&, auto& t) {
         // Capping at 21 merges the last two columns. The vector still ascends without a gap but
         // reaches 22 columns instead of 23.
         for (auto& v : t) v = std::min<uint8_t>(v, 21);
       },
       67},
  };
  for (const auto& c : casi) {
    auto r = rpm, t = tempo;
    c.guasta(r, t);
    std::array<uint8_t, 24> a1{};
    // Row 3 really starts at entry 10, so an axis stored while scanning would replace 42. The case
    // with a 25th row fails only at entry 126, long after row 3 was found.
    a1[3] = 42;
    std::array<uint8_t, 23> a2{};
    EXPECT_EQ(ModBlck::ConvertiAssi(r, t, a1, a2, true), c.voce) << c.nome;
    EXPECT_EQ(a1[3], 42) << c.nome << ": the axes stay";
  }
}

TEST(AssiMappa, AssiInVettori) {
  std::vector<int> asseRpm{0, 2};
  for (int r = 2; r < 24; ++r) asseRpm.push_back(5 + (r - 2) * 5);
  std::array<uint8_t, 24> ar{};
  std::copy(asseRpm.begin(), asseRpm.end(), ar.begin());
  std::array<uint8_t, 23> at{};
  std::vector<int> asseTempo = Passi(4, 7, 23);
  std::copy(asseTempo.begin(), asseTempo.end(), at.begin());

  // Passed in empty, because this direction has to size the vectors itself.
  std::vector<uint8_t> rpm, tempo;
  EXPECT_EQ(ModBlck::ConvertiAssi(rpm, tempo, ar, at, false), 0);
  ASSERT_EQ(rpm.size(), 128u);
  ASSERT_EQ(tempo.size(), 180u);
  EXPECT_EQ((std::vector<int>{rpm[0], rpm[1], rpm[2], rpm[3], rpm[4], rpm[5]}), (std::vector<int>{0, 0, 1, 1, 1, 2}));
  for (size_t i = static_cast<size_t>(asseRpm[23]); i < 128; ++i) EXPECT_EQ(rpm[i], 23);
  EXPECT_EQ(tempo[179], 22);
  // And back.
  std::array<uint8_t, 24> ar2{};
  std::array<uint8_t, 23> at2{};
  EXPECT_EQ(ModBlck::ConvertiAssi(rpm, tempo, ar2, at2, true), 0);
  // Strictly ascending breakpoints that start at 0 give every row at least one entry, which is why
  // the way back restores them exactly.
  EXPECT_EQ(ar2, ar);
  EXPECT_EQ(at2, at);

  struct Caso {
    const char* nome;
    std::function<void(std::array<uint8_t, 24>&, std::array<uint8_t, 23>&)> guasta;
    // In this direction the codes are 68 for the rpm axis and 69 for the time axis. Breakpoints
    // are indices into the vectors, so 128 and 180 are the first values out of range, and two
    // equal ones would leave a row without entries.
    int32_t voce;
  } casi[] = {
      {"two equal breakpoints", [](auto& r, auto&) { r[5] = r[4]; }, 68},
      {"first breakpoint not 0", [](auto& r, auto&) { r[0] = 1; }, 68},
      {"breakpoint 128", [](auto& r, auto&) { r[23] = 128; }, 68},
      {"descending", [](auto& r, auto&) { r[7] = 3; }, 68},
      {"time breakpoint 180", [](auto&, auto& t) { t[22] = 180; }, 69},
      {"time axis not ascending", [](auto&, auto& t) { t[2] = t[1]; }, 69},
  };
  for (const auto& c : casi) {
    auto r = ar;
    auto t = at;
    c.guasta(r, t);
    // Right size and filled with 9, so that even a partly converted vector would show after a
    // refusal.
    std::vector<uint8_t> v1(128, 9), v2(180, 9);
    EXPECT_EQ(ModBlck::ConvertiAssi(v1, v2, r, t, false), c.voce) << c.nome;
    EXPECT_EQ(v1, std::vector<uint8_t>(128, 9)) << c.nome << ": the vectors stay";
  }
}

TEST(AssiMappa, VerificaOrdineAssiMostraLErrore) {
  MessaggiFinti messaggi;
  // All zeros starts correctly but opens a single row, so the rpm check fails first and the time
  // vector, just as bad, adds no second box.
  std::vector<uint8_t> rpm(128, 0), tempo(180, 0);
  std::array<uint8_t, 24> ar{};
  std::array<uint8_t, 23> at{};
  auto voce = [](int32_t v) { return "voce " + std::to_string(v); };
  EXPECT_FALSE(ModBlck::VerificaOrdineAssi(rpm, tempo, ar, at, true, voce, "Brimora"));
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(messaggi.Mostrati()[0].Testo, "voce 66");
  EXPECT_EQ(messaggi.Mostrati()[0].Icona, IconaMessaggio::Critico);
  EXPECT_EQ(messaggi.Mostrati()[0].Titolo, "Brimora");

  // Valid axes, 0 to 115 in steps of 5 and 0 to 154 in steps of 7, converted the other way. The
  // count of boxes staying at 1 shows that success displays nothing.
  for (int r = 0; r < 24; ++r) ar[static_cast<size_t>(r)] = static_cast<uint8_t>(r * 5);
  for (int c = 0; c < 23; ++c) at[static_cast<size_t>(c)] = static_cast<uint8_t>(c * 7);
  EXPECT_TRUE(ModBlck::VerificaOrdineAssi(rpm, tempo, ar, at, false, voce, "Brimora"));
  EXPECT_EQ(messaggi.Mostrati().size(), 1u);
}
