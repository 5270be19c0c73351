/*
 * Checks the simulated ECU's framing and fault injection in memory: times are plain microsecond
 * arguments, so nothing sleeps or opens a port. On the way in, bytes go singly into a receiver
 * that keeps a partial frame between calls and hands back a frame when its last byte arrives. On
 * the way out, a reply and an optional fault become pieces of bytes with a pause before them.
 * Fault rules sit between the two: they are picked by command and used up by turns, so the order
 * of calls matters in those tests. Expected frames are written as hex with their XOR worked out.
 */
#include <gtest/gtest.h>

#include "common/TramaEcu.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/Guasti.h"
#include "tools/ecusim/Ricevitore.h"

using namespace SimEcu;
using SupportoSim::Da;
using SupportoSim::Hex;

namespace {

// Feeds hex bytes one a millisecond from t0; the frames that came out, as hex with a
// '!' in front of those with a wrong checksum.
std::vector<std::string> Ricevi(Ricevitore& r, std::string_view hex, int64_t t0 = 0, int64_t passo = 1000) {
  std::vector<std::string> trame;
  std::string b = Da(hex);
  for (size_t i = 0; i < b.size(); ++i) {
    // With the defaults, a five-byte frame has its last byte stamped t0 + 4000, which the deadline
    // test relies on.
    if (auto t = r.Aggiungi(static_cast<uint8_t>(b[i]), t0 + static_cast<int64_t>(i) * passo))
      trame.push_back((t->ChecksumValido ? "" : "!") + Hex(t->Byte));
  }
  return trame;
}

std::string Uscita(uint8_t cmd, const RispostaEcu& r, const Guasto* g) {
  std::string s;
  // Joining the pieces loses their pauses, so timing has to be checked on the pieces themselves.
  // Silence gives an empty string.
  for (const auto& p : CostruisciUscita(cmd, r, g, 0)) s += Hex(p.Byte);
  return s;
}

}  // namespace

// The length byte counts itself, the command, the data and the checksum, so a frame is length + 2
// bytes: 41 02 03 21 61 has length 3 and 5 bytes, and 41^02^03^21 = 61. A frame with a bad
// checksum is still delivered, flagged, and adds nothing to the discarded count.
TEST(Ricevitore, TroviLeTrameNelFlusso) {
  struct {
    const char* nome;
    const char* flusso;
    std::vector<std::string> trame;
    uint64_t scartati;
  } casi[] = {
      {"one frame", "4102032161", {"4102032161"}, 0},
      {"garbage first", "00FF424101" "4102032161", {"4102032161"}, 5},
      {"0x41 twice", "41" "4102030C4C", {"4102030C4C"}, 1},
      {"length below 3", "410202" "4102030D4D", {"4102030D4D"}, 3},
      {"wrong checksum", "4102032160" "4102030D4D", {"!4102032160", "4102030D4D"}, 0},
      {"back to back", "4102032161" "4102030C4C", {"4102032161", "4102030C4C"}, 0},
      {"data bytes equal to the heads", "41020641410242" "05", {"4102064141024205"}, 0},
  };
  for (auto& c : casi) {
    Ricevitore r;
    auto trame = Ricevi(r, c.flusso);
    EXPECT_EQ(trame, c.trame) << c.nome;
    EXPECT_EQ(r.ByteScartati(), c.scartati) << c.nome;
    // A leftover partial frame here would swallow the start of whatever came next.
    EXPECT_FALSE(r.InCorso()) << c.nome;
  }
}

TEST(Ricevitore, UnaTramaInterrottaNonInghiottelaSeguente) {
  Ricevitore r(20000);
  // Half a frame, then silence longer than the gap limit, then a whole frame.
  EXPECT_TRUE(Ricevi(r, "41020E2100", 0).empty());
  EXPECT_TRUE(r.InCorso());
  ASSERT_TRUE(r.ProssimaScadenza());
  // The fifth byte came at 4000, and a gap of exactly 20000 is still allowed, so the deadline is
  // one microsecond past it, at 24001.
  EXPECT_EQ(*r.ProssimaScadenza(), 4000 + 20001);
  EXPECT_FALSE(r.Scadenza(20000));
  EXPECT_TRUE(r.Scadenza(30000));
  EXPECT_EQ(r.ByteScartati(), 5u);
  EXPECT_EQ(Ricevi(r, "4102032161", 100000), std::vector<std::string>{"4102032161"});

  // Without the limit the new frame's bytes would be taken as the old one's data.
  Ricevitore lento(0);
  EXPECT_TRUE(Ricevi(lento, "41020E2100", 0).empty());
  // Length 0x0E promises 16 bytes and only 10 have come, so the receiver is still waiting.
  EXPECT_TRUE(Ricevi(lento, "4102032161", 1000000).empty());
  EXPECT_FALSE(lento.ProssimaScadenza());
}

TEST(Guasti, FormaDellaRisposta) {
  RispostaEcu dati;
  dati.Dati = Da("0102");
  const std::string buona = Hex(TramaEcu::CostruisciRisposta(0x0D, 0, Da("0102")));  // 42 01 06 0D 00 01 02 4B
  // The table below varies this frame, so a wrong baseline stops the test. Changing one byte
  // changes the XOR by the same bits: echo 0x0E for 0x0D turns 4B into 48. The bad checksum is 4B
  // ^ 5A = 11.
  ASSERT_EQ(buona, "4201060D0001024B");
  struct {
    const char* nome;
    Guasto g;
    const char* atteso;
  } casi[] = {
      {"none", Guasto{}, "4201060D0001024B"},
      {"silence", Guasto::Silenzioso(), ""},
      {"status 254 drops the data", Guasto::ConEsito(254), "4201040DFEB4"},
      {"status 255", Guasto::ConEsito(255), "4201040DFFB5"},
      {"status 7 keeps the data", Guasto::ConEsito(7), "4201060D0701024C"},
      {"bad XOR", Guasto::ChecksumErrato(), "4201060D00010211"},
      {"wrong echo, XOR fits", Guasto::EcoErrata(0x0E), "4201060E00010248"},
      {"0x44 head, XOR fits", Guasto::TestaAlternativa(), "4401060D0001024D"},
      {"boot short reply", Guasto::BootCorta(), "4201040D004A"},
      {"leading garbage", Guasto::Spazzatura(Da("FF00")), "FF004201060D0001024B"},
      {"truncated", Guasto::Troncata(3), "420106"},
      {"trailing byte", Guasto::ConCoda(Da("00")), "4201060D0001024B00"},
  };
  for (const auto& c : casi) EXPECT_EQ(Uscita(0x0D, dati, &c.g), c.atteso) << c.nome;

  Guasto indirizzo;
  indirizzo.Indirizzo = 0x02;
  EXPECT_EQ(Uscita(0x0D, dati, &indirizzo), "4202060D00010248");

  // The cut falls after 3 of the 8 bytes, and the pause belongs to the second piece.
  Guasto spezzata = Guasto::Spezzata(3, 40000);
  auto pezzi = CostruisciUscita(0x0D, dati, &spezzata, 0);
  ASSERT_EQ(pezzi.size(), 2u);
  EXPECT_EQ(Hex(pezzi[0].Byte), "420106");
  EXPECT_EQ(pezzi[1].PausaPrimaUs, 40000);
  EXPECT_EQ(Hex(pezzi[1].Byte), "0D0001024B");

  RispostaEcu lenta = dati;
  lenta.DurataUs = 300000;
  Guasto ritardo = Guasto::Ritardata(5000);
  // The fault's delay adds to the command's own duration: 300000 + 5000.
  EXPECT_EQ(CostruisciUscita(0x0D, lenta, &ritardo, 0)[0].PausaPrimaUs, 305000);

  RispostaEcu troppi;
  troppi.Dati = std::string(252, 'x');
  // 252 data bytes would need a length of 256, which does not fit in one byte, so status 254 goes
  // out without data.
  EXPECT_EQ(Uscita(0x0D, troppi, nullptr), "4201040DFEB4");

  EXPECT_FALSE(Guasto::Silenzioso().RichiestaEseguita());
  EXPECT_FALSE(Guasto::ConEsito(254).RichiestaEseguita());
  EXPECT_FALSE(Guasto::ConEsito(255).RichiestaEseguita());
  EXPECT_TRUE(Guasto::ConEsito(3).RichiestaEseguita());
  EXPECT_TRUE(Guasto::ChecksumErrato().RichiestaEseguita()) << "the reply was lost, not the request";
  Guasto perso = Guasto::Silenzioso();
  // An explicit choice overrides the default for silence, giving a request carried out whose reply
  // never arrives.
  perso.Esegui = Guasto::Esecuzione::Si;
  EXPECT_TRUE(perso.RichiestaEseguita());
}

TEST(Guasti, QualiRichiesteLiPrendono) {
  RegoleGuasti r;
  // The second field is the number of turns, with -1 for no limit; an empty command matches any
  // request.
  r.Aggiungi({0x0D, 2, Guasto::ConEsito(254)});
  r.Aggiungi({std::nullopt, 1, Guasto::Silenzioso()});
  r.Aggiungi({0x21, -1, Guasto::BootCorta()});

  // Calling this spends a turn of the matching rule. "status" is simply what remains after silence
  // and boot are ruled out.
  auto prende = [&](uint8_t cmd) -> std::string {
    auto g = r.Prendi(cmd);
    if (!g) return "-";
    if (g->Silenzio) return "silence";
    if (g->RispostaBoot) return "boot";
    return "status";
  };
  // 0x0C matches only the any-command rule, so asking for it first spends that rule before 0x0D or
  // 0x21 can meet it.
  EXPECT_EQ(prende(0x0C), "silence") << "the next request, whatever it is";
  EXPECT_EQ(prende(0x0C), "-");
  EXPECT_EQ(prende(0x0D), "status");
  EXPECT_EQ(prende(0x21), "boot");
  EXPECT_EQ(prende(0x0D), "status");
  EXPECT_EQ(prende(0x0D), "-") << "two turns used up";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(prende(0x21), "boot");
  // Used-up rules are removed, leaving only the unlimited one for 0x21.
  EXPECT_EQ(r.Numero(), 1u);
  r.Svuota();
  EXPECT_EQ(prende(0x21), "-");
}

TEST(Guasti, RegoleScritteComeTesto) {
  struct {
    const char* testo;
    bool buono;
  } casi[] = {
      {"silenzio", true},     {"esito=254,cmd=0D,volte=2", true}, {"xor,sempre", true},
      {"eco=22", true},       {"testa=44", true},                 {"divisa=4/20000", true},
      {"spazzatura=FF00", true}, {"boot,cmd=21", true},           {"esegui=no,ritardo=500", true},
      {"", false},            {"esito=300", false},               {"eco=XY", false},
      {"divisa=4", false},    {"spazzatura=F", false},            {"volte=0", false},
      {"silenzio,", false},   {"rumore", false},                  {"silenzio=1", false},
  };
  for (const auto& c : casi) {
    RegolaGuasto r;
    std::string e;
    EXPECT_EQ(AnalizzaRegola(c.testo, r, e), c.buono) << c.testo << " " << e;
  }
  RegolaGuasto r;
  std::string e;
  ASSERT_TRUE(AnalizzaRegola("esito=254,cmd=0D,volte=2,divisa=4/20000", r, e));
  EXPECT_EQ(r.Comando, 0x0D);
  EXPECT_EQ(r.Volte, 2);
  EXPECT_EQ(r.Azione.Esito, 254);
  EXPECT_EQ(r.Azione.Divisione, 4);
  EXPECT_EQ(r.Azione.PausaUs, 20000);
  ASSERT_TRUE(AnalizzaRegola("testa=44,sempre", r, e));
  // The same r still held command 0x0D and two turns from the previous parse, so this also shows
  // that parsing starts from a fresh rule.
  EXPECT_EQ(r.Volte, -1);
  EXPECT_FALSE(r.Comando);
  EXPECT_EQ(r.Azione.Testa, 0x44);
}
