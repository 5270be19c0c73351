/*
 * Drives the simulated ECU through its command interface and compares outcomes, data and whole
 * reply frames. A test sets up a ModelloEcu, usually with the definitions from the settings file,
 * sends requests through Esegui and then looks at the stored state through the block, element,
 * zone or flash accessors. Those accessors also prepare state that no command sets. Outcome 0
 * means done and 254 refused, and a refused write must leave the data as it was. Programming
 * depends on order: enter the mode, erase, write, then end with a restart.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/TramaEcu.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/ModelloEcu.h"

using namespace SimEcu;
using SupportoSim::Da;
using SupportoSim::Hex;
using SupportoSim::Richiesta;

namespace {

// ASSERT macros can't be used in a function that returns a value, so a failed load is recorded
// with EXPECT and the caller goes on with empty definitions.
Definizioni Impostazioni() {
  std::string errore;
  auto d = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
  EXPECT_TRUE(d) << errore;
  return d ? *d : Definizioni{};
}

// The reply frame the ECU would send, as hex ("" for silence).
std::string Risposta(ModelloEcu& m, uint8_t cmd, std::string_view dati = {}) {
  // Esegui takes the whole request frame, head and checksum included, but gives back outcome and
  // data separately; the reply frame has to be built here.
  RispostaEcu r = m.Esegui(Richiesta(cmd, dati));
  if (r.Silenzio) return "";
  return Hex(TramaEcu::CostruisciRisposta(cmd, r.Esito, r.Dati));
}

// For tests where the refusal code matters: unlike Dati, it accepts any outcome without recording
// a failure.
uint8_t Esito(ModelloEcu& m, uint8_t cmd, std::string_view dati = {}) { return m.Esegui(Richiesta(cmd, dati)).Esito; }

// A non-zero outcome is recorded as a failure but the data still comes back, so the caller's own
// comparison runs too.
std::string Dati(ModelloEcu& m, uint8_t cmd, std::string_view dati = {}) {
  RispostaEcu r = m.Esegui(Richiesta(cmd, dati));
  EXPECT_EQ(r.Esito, 0) << "command " << int(cmd);
  return r.Dati;
}

// Steps of 7 modulo 256 don't repeat within 256 bytes, so shifted or swapped data shows up; the
// seed tells one pattern from another. Schema(3, 9) gives 09 10 17.
std::string Schema(size_t n, int seme) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 7 + static_cast<size_t>(seme)) & 0xFF));
  return s;
}

}  // namespace

TEST(ModelloEcu, IdentitaPerFamiglia) {
  struct {
    FamigliaEcu f;
    const char* identita;
    const char* boot;
  } casi[] = {
      {FamigliaEcu::Hw3, "42012A210001062703201545435520474153494E4A205345513820485733204C50472F434E47202020202058",
       "420104210066"},
      {FamigliaEcu::Hw5, "42012A210003011506201645435520474153494E4A205345513820485735204C50472F434E4720202020206F",
       "420104210167"},
      {FamigliaEcu::P48, "42012A210003011506201645435520474153494E4A205345513820343850204C50472F434E47202020202019",
       "420104210264"},
  };
  for (const auto& c : casi) {
    ModelloEcu m(c.f);
    m.ImpostaDefinizioni(Impostazioni());
    EXPECT_EQ(Risposta(m, 0x21), c.identita);
    // The bridge's identification requests carry 54 or 11 zero bytes.
    EXPECT_EQ(Risposta(m, 0x21, std::string(54, '\0')), c.identita);
    // Trailing zero bytes in the request must not change the answer.
    EXPECT_EQ(Risposta(m, 0x21, std::string(11, '\0')), c.identita);
    EXPECT_EQ(m.DatiBlocco(0), Da(c.identita).substr(5, 38)) << "block 0 is the identity";
    m.ImpostaStato(StatoEcu::BootLoader);
    // The boot loader's reply has no data. Its fifth byte tells the families apart, 0 for Hw3, 1
    // for Hw5 and 2 for P48, and the checksum follows it: 66, 67, 64.
    EXPECT_EQ(Risposta(m, 0x21), c.boot);
  }
}

// Entries are chosen by family number, not by position: the first firmware entry belongs to
// another family and must be passed over.
TEST(ModelloEcu, IdentitaDalFileImpostazioni) {
  Definizioni d = Impostazioni();
  d.Firmware.clear();
  d.EcuFault.clear();
  // Six leading bytes and 32 characters make the 38 bytes of an identity.
  std::string altra = TramaEcu::CostruisciRisposta(0x21, 0, std::string("\x09\x09\x01\x01\x20\x19", 6) + std::string(32, 'Q'));
  d.Firmware.push_back({altra, 0});  // family 0: not this ECU's
  std::string propria = TramaEcu::CostruisciRisposta(0x21, 0, std::string("\x03\x07\x01\x01\x20\x18", 6) + std::string(32, 'H'));
  d.Firmware.push_back({propria, 1});
  // The fifth byte 09 differs from the 01 in this family's usual boot reply, so a match proves the
  // entry came from the definitions.
  d.EcuFault.push_back({Da("42010421096F"), 1});
  ModelloEcu m(FamigliaEcu::Hw5);
  m.ImpostaDefinizioni(d);
  EXPECT_EQ(Risposta(m, 0x21), Hex(propria));
  m.ImpostaStato(StatoEcu::BootLoader);
  EXPECT_EQ(Risposta(m, 0x21), "42010421096F");
  EXPECT_FALSE(m.ImpostaIdentita("short"));
}

// Every block the ECU lets the tool write comes back unchanged at the next read;
// a write of the wrong length is refused and changes nothing.
TEST(ModelloEcu, BlocchiScrittiERiletti) {
  ModelloEcu m;
  Definizioni d = Impostazioni();
  m.ImpostaDefinizioni(d);
  int scrivibili = 0;
  for (const DefinizioneBlocco& b : d.Blocchi) {
    auto scrittura = m.ComandoScrittura(b.Numero);
    if (!scrittura) continue;
    ++scrivibili;
    // Seeding with the block number gives blocks different data, so a write that lands in the
    // wrong block is noticed.
    const std::string dati = Schema(static_cast<size_t>(b.LunghezzaDati), b.Numero);
    EXPECT_EQ(Risposta(m, *scrittura, dati), Hex(TramaEcu::CostruisciRisposta(*scrittura, 0, ""))) << b.Nome;
    // Read back straight after the write, because blocks 12 and 19 share bytes and a later write
    // to one changes the other.
    EXPECT_EQ(Dati(m, *b.ComandoLettura), dati) << b.Nome;
    EXPECT_EQ(Esito(m, *scrittura, dati + "X"), 254) << b.Nome;
    EXPECT_EQ(Esito(m, *scrittura, dati.substr(1)), 254) << b.Nome;
    EXPECT_EQ(m.DatiBlocco(b.Numero), dati) << b.Nome;
  }
  // Without this count the loop would also pass if no block had a write command.
  EXPECT_EQ(scrivibili, 16);
  EXPECT_FALSE(m.ComandoScrittura(0));
  EXPECT_FALSE(m.ComandoScrittura(1));
  EXPECT_FALSE(m.ComandoScrittura(4));
}

TEST(ModelloEcu, ElementiEMemoriaComuneDeiBlocchi12e19) {
  ModelloEcu m;
  m.ImpostaDefinizioni(Impostazioni());
  ASSERT_TRUE(m.ImpostaElemento(2, 0, 3));
  // The setter stores the raw value. In a write command 65535 in this element would restart the
  // hours instead.
  ASSERT_TRUE(m.ImpostaElemento(2, 3, 65535));
  EXPECT_EQ(m.Elemento(2, 0), 3);
  EXPECT_EQ(m.Elemento(2, 3), 65535);
  EXPECT_EQ(static_cast<uint8_t>(m.DatiBlocco(2)[0]), 3);
  EXPECT_FALSE(m.Elemento(2, 99));

  std::string b12 = m.DatiBlocco(12);
  // Bytes 18 to 25 of block 12 are the same memory as elements 0 to 7 of block 19: 0C written at
  // 18 is read as element 0, 13 at 25 as element 7.
  for (int k = 0; k < 8; ++k) b12[static_cast<size_t>(18 + k)] = static_cast<char>(0x0C + k);
  EXPECT_EQ(Esito(m, 0x45, b12), 0);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(m.Elemento(19, k), 0x0C + k);
  std::string b19 = m.DatiBlocco(19);
  // The sharing works in the other direction too.
  b19[0] = 0x42;
  EXPECT_EQ(Esito(m, 0x93, b19), 0);
  EXPECT_EQ(m.Elemento(12, 18), 0x42);
}

TEST(ModelloEcu, ScritturaBlocco2RiavviaOreEPrendeLIntervallo) {
  // Block 2 as a car in service holds it: gas 812 h, petrol 95 h, 140 h since the
  // service of a 500 h interval, minutes 20 and 30. Each write sends the block back
  // with one element changed; the ECU keeps what was written but for the elements
  // its hooks act on.
  constexpr int ORE_GAS = 3, ORE_BENZINA = 4, DAL_SERVICE = 7, INTERVALLO = 9, MINUTI_GAS = 10, MINUTI_BENZINA = 11;
  // The interval's top bit asks for a service restart and is not stored: 1000 | 0x8000 leaves 1000
  // and zeroes the hours since service. For the gas and petrol hours 65535 is the restart request,
  // while 65534 is an ordinary value; in the hours since service 65535 has no special meaning.
  struct Caso {
    const char* nome;
    int elemento;
    int64_t scritto;
    std::vector<std::pair<int, int64_t>> dopo;  // the elements that differ from the data written
  } casi[] = {
      {"new interval", INTERVALLO, 1000 | 0x8000, {{INTERVALLO, 1000}, {DAL_SERVICE, 0}}},
      {"no interval, restarted", INTERVALLO, 0x8000, {{INTERVALLO, 0}, {DAL_SERVICE, 0}}},
      {"same interval restarted", INTERVALLO, 500 | 0x8000, {{INTERVALLO, 500}, {DAL_SERVICE, 0}}},
      {"gas hours restart", ORE_GAS, 65535, {{ORE_GAS, 0}}},
      {"petrol hours restart", ORE_BENZINA, 65535, {{ORE_BENZINA, 0}}},
      {"interval without the bit", INTERVALLO, 700, {}},
      {"gas hours written", ORE_GAS, 65534, {}},
      {"hours since service written", DAL_SERVICE, 65535, {}},
  };
  // The same through the built-in write and through a handler that stores the block
  // itself, as the engine models do.
  for (bool gestore : {false, true}) {
    for (const Caso& c : casi) {
      ModelloEcu m;
      m.ImpostaDefinizioni(Impostazioni());
      for (auto [k, v] : {std::pair{ORE_GAS, 812},
                          {ORE_BENZINA, 95},
                          {DAL_SERVICE, 140},
                          {INTERVALLO, 500},
                          {MINUTI_GAS, 20},
                          {MINUTI_BENZINA, 30}})
        ASSERT_TRUE(m.ImpostaElemento(2, k, v));
      if (gestore)
        m.ImpostaGestore(0x10, [](ModelloEcu& e, std::string_view q) -> std::optional<RispostaEcu> {
          // The request has four head bytes and a checksum around the data: for block 2, 22 bytes
          // with 17 of data. An empty return on a bad length leaves the answer to the built-in
          // write.
          if (!e.ImpostaDatiBlocco(2, q.substr(4, q.size() - 5))) return std::nullopt;
          return RispostaEcu{};
        });
      // The copy serves twice: first it yields the data to send, with the changed element as
      // written, then it becomes the expected block once the hooks' effects are set on it. Taking
      // the data after that second step would send the results instead of the request.
      ModelloEcu atteso = m;
      ASSERT_TRUE(atteso.ImpostaElemento(2, c.elemento, c.scritto));
      const std::string scritti = atteso.DatiBlocco(2);
      for (auto [k, v] : c.dopo) ASSERT_TRUE(atteso.ImpostaElemento(2, k, v));

      EXPECT_EQ(Esito(m, 0x10, scritti), 0) << c.nome;
      // Comparing the whole block also catches changes to elements the case doesn't name, such as
      // the minutes.
      EXPECT_EQ(Hex(m.DatiBlocco(2)), Hex(atteso.DatiBlocco(2))) << c.nome << (gestore ? " (handler)" : "");
    }
  }

  // A write the ECU refuses, or one a handler answers as done while it keeps the old
  // block, changes nothing.
  ModelloEcu m;
  m.ImpostaDefinizioni(Impostazioni());
  ASSERT_TRUE(m.ImpostaElemento(2, ORE_GAS, 812));
  ASSERT_TRUE(m.ImpostaElemento(2, DAL_SERVICE, 140));
  ASSERT_TRUE(m.ImpostaElemento(2, INTERVALLO, 500));
  const std::string prima = m.DatiBlocco(2);
  // Built on a copy so that m keeps the old values; the data asks for both a gas-hours and a
  // service restart.
  ModelloEcu richiesta = m;
  ASSERT_TRUE(richiesta.ImpostaElemento(2, ORE_GAS, 65535));
  ASSERT_TRUE(richiesta.ImpostaElemento(2, INTERVALLO, 1000 | 0x8000));
  EXPECT_EQ(Esito(m, 0x10, richiesta.DatiBlocco(2) + "X"), 254);
  EXPECT_EQ(Hex(m.DatiBlocco(2)), Hex(prima));
  // Answers with outcome 0 but stores nothing, so success alone must not set off the restarts.
  m.ImpostaGestore(0x10, [](ModelloEcu&, std::string_view) -> std::optional<RispostaEcu> { return RispostaEcu{}; });
  EXPECT_EQ(Esito(m, 0x10, richiesta.DatiBlocco(2)), 0);
  EXPECT_EQ(Hex(m.DatiBlocco(2)), Hex(prima));
}

TEST(ModelloEcu, MappaEVettoriPerOffsetELunghezza) {
  ModelloEcu m;
  m.ImpostaDefinizioni(Impostazioni());
  // The five chunks of the map, as the tool reads them: 552 bytes at 128.
  const char* pezzi[] = {"00006E", "6E006E", "DC006E", "4A016E", "B80170"};
  std::string mappa;
  // A request holds a two-byte offset, low byte first, and a count: 4A 01 6E is 110 bytes from
  // 330. Four chunks of 110 and a last one of 112 from 440 make 552.
  for (const char* p : pezzi) mappa += Dati(m, 0x12, Da(p));
  EXPECT_EQ(mappa, std::string(552, static_cast<char>(128)));

  const std::string nuovi = Schema(110, 3);
  EXPECT_EQ(Esito(m, 0x13, Da("4A016E") + nuovi), 0);
  EXPECT_EQ(Dati(m, 0x12, Da("4A016E")), nuovi);
  EXPECT_EQ(m.DatiZona(Zona::MappaGas).substr(330, 110), nuovi);
  EXPECT_EQ(Dati(m, 0x12, Da("DC006E")), std::string(110, static_cast<char>(128))) << "neighbours untouched";

  // The limits are exact: 440 + 113 passes the map's 552 by one, 64 + 65 the rpm vector's 128 and
  // 90 + 91 the time vector's 180.
  struct {
    const char* nome;
    uint8_t cmd;
    std::string dati;
  } rifiutati[] = {
      {"map past its end", 0x12, Da("B80171")},
      {"map write, count differs", 0x13, Da("00000A") + std::string(9, 'x')},
      {"map read with extra bytes", 0x12, Da("0000010000")},
      {"map address missing", 0x12, Da("0000")},
      {"rpm vector past its end", 0x4B, Da("400041")},
      {"time vector past its end", 0x4E, Da("5A005B")},
      {"zone 5 short", 0x32, std::string(15, 'z')},
  };
  for (const auto& c : rifiutati) EXPECT_EQ(Esito(m, c.cmd, c.dati), 254) << c.nome;
  // The refused map write was aimed at offset 0, so these bytes would show a partial write.
  EXPECT_EQ(m.DatiZona(Zona::MappaGas).substr(0, 10), std::string(10, static_cast<char>(128)));

  const std::string rpm = Schema(64, 9);
  EXPECT_EQ(Esito(m, 0x4C, Da("400040") + rpm), 0);
  // The lower half must still be zero after a write to the upper one.
  EXPECT_EQ(Dati(m, 0x4B, Da("000040")), std::string(64, '\0'));
  EXPECT_EQ(Dati(m, 0x4B, Da("400040")), rpm);
  const std::string tinj = Schema(90, 1);
  EXPECT_EQ(Esito(m, 0x4F, Da("5A005A") + tinj), 0);
  EXPECT_EQ(Dati(m, 0x4E, Da("5A005A")), tinj);
  const std::string z5 = Schema(16, 5);
  EXPECT_EQ(Esito(m, 0x32, z5), 0);
  EXPECT_EQ(Dati(m, 0x31), z5);
}

TEST(ModelloEcu, CampioniTabelleEstesEBitDiBlocco) {
  ModelloEcu m;
  const std::string celle = Schema(120, 2);
  EXPECT_EQ(Esito(m, 0x40, celle), 0);
  // The reply puts one byte before the 120 cells, while the write carries the cells alone.
  EXPECT_EQ(Dati(m, 0x20), std::string(1, '\0') + celle);
  EXPECT_EQ(Esito(m, 0x40, celle.substr(1)), 254);
  // Zone offsets count that leading byte, so offset 1 is the first cell.
  ASSERT_TRUE(m.ImpostaDatiZona(Zona::CampioniBenzina, 1, "\x05\x06"));
  ASSERT_TRUE(m.ImpostaDatiZona(Zona::CampioniStorico, 1, "\x07"));
  EXPECT_EQ(Dati(m, 0x1B).substr(1, 2), "\x05\x06");
  EXPECT_EQ(Esito(m, 0x1D), 0);
  EXPECT_EQ(Dati(m, 0x1B), std::string(121, '\0'));
  // Clearing the petrol samples with 0x1D must leave the history alone; that has its own command,
  // 0x3F.
  EXPECT_EQ(Dati(m, 0x1F).substr(1, 1), "\x07");
  EXPECT_EQ(Esito(m, 0x3F), 0);
  EXPECT_EQ(Dati(m, 0x1F), std::string(121, '\0'));
  EXPECT_FALSE(m.ImpostaDatiZona(Zona::CampioniGas, 120, "ab")) << "does not fit";

  // Halves of the 240-byte tables: the reply is 127 bytes long.
  const std::string meta = Schema(120, 4);
  // The first byte selects the half, 0 or 1, and the 120 bytes of that half follow.
  EXPECT_EQ(Esito(m, 0x68, std::string(1, '\x01') + meta), 0);
  RispostaEcu r = m.Esegui(Richiesta(0x67, "\x01"));
  // Five head bytes, the half's number, 120 data bytes and the checksum.
  EXPECT_EQ(TramaEcu::CostruisciRisposta(0x67, r.Esito, r.Dati).size(), 127u);
  EXPECT_EQ(r.Dati, std::string(1, '\x01') + meta);
  // Built with an explicit length because the literal "\0" would turn into an empty view and send
  // no selector.
  EXPECT_EQ(Dati(m, 0x67, std::string(1, '\0')), std::string(121, '\0'));
  EXPECT_EQ(Esito(m, 0x89, std::string(1, '\0') + meta), 0);
  EXPECT_EQ(m.DatiZona(Zona::ExtBenzina).substr(0, 120), meta);
  // Offset 200 is in the second half, so the check after 0x86 shows that the clear covers more
  // than the first one.
  ASSERT_TRUE(m.ImpostaDatiZona(Zona::ExtGas, 200, "gg"));
  EXPECT_EQ(Esito(m, 0x86), 0);
  EXPECT_EQ(m.DatiZona(Zona::ExtGas), std::string(240, '\0'));
  EXPECT_EQ(Esito(m, 0x64, "\x02"), 254);
  EXPECT_EQ(Esito(m, 0x68, std::string(1, '\x01') + meta.substr(1)), 254);

  EXPECT_EQ(Dati(m, 0x85), std::string(30, '\0'));
  const std::string bit = Schema(30, 8);
  EXPECT_EQ(Esito(m, 0x84, bit), 0);
  EXPECT_EQ(Dati(m, 0x85), bit);
}

TEST(ModelloEcu, ErroriSalvataggioDiagnosiEObd) {
  ModelloEcu m;
  m.ImpostaDefinizioni(Impostazioni());
  // Set directly, since block 4 has no write command.
  ASSERT_TRUE(m.ImpostaDatiBlocco(4, Schema(64, 1)));
  EXPECT_EQ(Esito(m, 0x14), 0);
  EXPECT_EQ(m.DatiBlocco(4), std::string(64, '\0'));
  EXPECT_EQ(Esito(m, 0x15), 0);
  EXPECT_EQ(Esito(m, 0x15), 0);
  EXPECT_EQ(m.SalvataggiFlash(), 2);

  EXPECT_EQ(Dati(m, 0x5C, "\x01"), std::string(8, '\0'));
  // Replies are kept by test number, and the outcome passed here reaches the frame unchanged, even
  // when it isn't 0.
  m.ImpostaRispostaDiagnosi(3, 251, std::string("\x01\x00", 2));
  EXPECT_EQ(Risposta(m, 0x5C, "\x03"), Hex(TramaEcu::CostruisciRisposta(0x5C, 251, std::string("\x01\x00", 2))));
  EXPECT_EQ(Esito(m, 0x5C, "\x09"), 254);
  EXPECT_EQ(Esito(m, 0x5C), 254);
  // After test 4 the sequence is found in block 15 from element 78 on: 0, 2, 1. The length is
  // explicit because the first byte is zero.
  m.ImpostaSequenzaIniezione(0, std::string("\x00\x02\x01\x03", 4));
  EXPECT_EQ(Esito(m, 0x5C, "\x04"), 0);
  EXPECT_EQ(m.Elemento(15, 77), 0);
  EXPECT_EQ(m.Elemento(15, 78), 0);
  EXPECT_EQ(m.Elemento(15, 79), 2);
  EXPECT_EQ(m.Elemento(15, 80), 1);

  // No car answers on the OBD line.
  EXPECT_EQ(Dati(m, 0x0B, Da("00040402")), Da("00FFFF"));
  // The reply repeats the request's first byte and adds FF FF.
  EXPECT_EQ(Dati(m, 0x0B, Da("0106")), Da("01FFFF"));
}

TEST(ModelloEcu, ProgrammazioneDellaFlash) {
  ModelloEcu m;
  m.ImpostaDefinizioni(Impostazioni());
  // Padded with nine blanks so that the text is 32 characters and the identity 38 bytes.
  const std::string nuova = std::string("\x01\x07\x01\x02\x20\x21", 6) + std::string("ECU GASINJ SEQ8 HW3 NEW").append(9, ' ');
  // A flash line is a four-byte address, high byte first, and 128 data bytes; here the identity
  // comes first and filler takes the other 90.
  std::string riga = Da("00FFE000") + nuova + std::string(128 - 38, '\x11');

  EXPECT_EQ(Esito(m, 0x08, riga), 254) << "no flash write outside programming mode";
  EXPECT_EQ(Esito(m, 0x07), 254);
  EXPECT_EQ(Esito(m, 0x0A), 254);
  EXPECT_EQ(Esito(m, 0x06), 0);
  EXPECT_EQ(m.Stato(), StatoEcu::Programmazione);
  EXPECT_EQ(Esito(m, 0x0C), 254) << "the application does not run meanwhile";
  EXPECT_EQ(Esito(m, 0x07), 0);
  // Erased flash reads as FF, which proves the erase before anything is written.
  EXPECT_EQ(m.LeggiFlash(0xFFE000, 4), std::string(4, '\xFF'));
  EXPECT_EQ(Esito(m, 0x08, riga.substr(0, 100)), 254);
  EXPECT_EQ(Esito(m, 0x08, riga), 0);
  EXPECT_EQ(m.LeggiFlash(0xFFE000, 38), nuova);
  RispostaEcu fine = m.Esegui(Richiesta(0x0A));
  EXPECT_EQ(fine.Esito, 0);
  // The restart finds an identity at FFE000, so the application runs again and reports what was
  // just written there.
  EXPECT_TRUE(fine.Riavvio);
  EXPECT_EQ(m.Stato(), StatoEcu::Applicazione);
  EXPECT_EQ(Dati(m, 0x21), nuova) << "the new firmware's identity";
}

TEST(ModelloEcu, SenzaApplicazioneRispondeIlBootLoader) {
  ModelloEcu m;
  m.ImpostaDefinizioni(Impostazioni());
  // Stored before the erase, to show that the block outlives it.
  ASSERT_TRUE(m.ImpostaDatiBlocco(5, Schema(16, 6)));
  EXPECT_EQ(Esito(m, 0x06), 0);
  EXPECT_EQ(Esito(m, 0x07), 0);
  // Same sequence as a full update but with no line written, so the restart finds no application
  // and stays in the boot loader.
  EXPECT_TRUE(m.Esegui(Richiesta(0x0A)).Riavvio);
  EXPECT_EQ(m.Stato(), StatoEcu::BootLoader);
  EXPECT_EQ(Risposta(m, 0x21, std::string(54, '\0')), "420104210066");
  EXPECT_EQ(Esito(m, 0x0C), 254);
  // Seventeen bytes is the right length for block 2, so the refusal comes from the state and not
  // from the size.
  EXPECT_EQ(Esito(m, 0x10, std::string(17, '\0')), 254);
  EXPECT_EQ(Dati(m, 0x30), Schema(16, 6)) << "production data still answered";
  EXPECT_EQ(Esito(m, 0x2C, Schema(16, 7)), 0);
  EXPECT_EQ(Esito(m, 0x06), 0) << "and it can be programmed";
}

TEST(ModelloEcu, ComandiSconosciutiGestoriEDurate) {
  ModelloEcu m;
  m.ImpostaDefinizioni(Impostazioni());
  EXPECT_EQ(Esito(m, 0xA5), 254);
  EXPECT_EQ(Esito(m, 0x09), 254) << "no keep-alive in the main family";
  // An empty value replaces the default refusal with silence, as if no ECU understood the command.
  m.ImpostaRispostaSconosciuto(std::nullopt);
  EXPECT_TRUE(m.Esegui(Richiesta(0xA5)).Silenzio);

  ModelloEcu secondaLinea(FamigliaEcu::SecondaLinea);
  EXPECT_EQ(Dati(secondaLinea, 0x09, "ECO"), "");

  m.ImpostaGestore(0x0C, [](ModelloEcu&, std::string_view richiesta) -> std::optional<RispostaEcu> {
    // A request without data is five bytes long, four of head and the checksum. With "x" it is
    // six, so the handler declines and the built-in read returns the 95 bytes of block 1.
    if (richiesta.size() > 5) return std::nullopt;  // falls through to the built-in read
    RispostaEcu r;
    r.Dati = "live";
    return r;
  });
  EXPECT_EQ(Dati(m, 0x0C), "live");
  EXPECT_EQ(Dati(m, 0x0C, "x").size(), 95u);
  m.ImpostaDurata(0x15, 300000);
  EXPECT_EQ(m.Esegui(Richiesta(0x15)).DurataUs, 300000);
  // Runs are counted per command, whether a handler or the built-in code gave the answer.
  EXPECT_EQ(m.Esecuzioni(0x0C), 2);
  EXPECT_EQ(m.Esecuzioni(0x15), 1);
}
