// The identification match, the expected identities it splits, and the reply
// completeness test: pure functions, no port.

#include <gtest/gtest.h>

#include "bridge/ModCom.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"

namespace {

using Ponte::ModCom::DividiIdentita;
using Ponte::ModCom::IdentificazioneCorrisponde;
using Ponte::ModCom::VerificaFineRisposta;

std::string Da(std::string_view hex) { return ModGlobFunct::ConvertiEsadecimaleInTesto(hex); }

// An identification reply: 6 version bytes, then the text padded to 32.
std::string Identita(std::string testo, std::string_view versione = "010627032015") {
  // A text longer than 32 characters would be cut here, not only padded. The data is 6 + 32 = 38
  // bytes; with 5 bytes before it and the checksum after it the frame has 44, and the text starts
  // at offset 11.
  testo.resize(32, ' ');
  return TramaEcu::CostruisciRisposta(0x21, 0, Da(versione) + testo);
}

}  // namespace

// Words 2 and 3 decide for a text reply: hw5 passes against hw3 though its version bytes and
// fourth word differ, since both carry GASINJ and SEQ8. The accepted boot replies need no words,
// but their checksum must hold: 42^01^04^21^00 = 66, so 68 fails.
TEST(Identificazione, ParoleDueETreDiUnaQualsiasiIdentitaAttesa) {
  const std::string hw3 = Identita("ECU GASINJ SEQ8 HW3 LPG/CNG");
  const std::string hw5 = Identita("ECU GASINJ SEQ8 HW5 LPG/CNG", "030115062016");
  const std::string altra = Identita("ECU ALTRA DITTA HW3 LPG/CNG");
  struct {
    const char* nome;
    // Where a side is cut to 12 bytes, it keeps 5 head bytes, 6 version bytes and one letter, so
    // it has no second word and the match fails whichever side is cut.
    std::string risposta, attesa;
    bool accettata;
  } casi[] = {
      {"same identity", hw3, hw3, true},
      {"other family, same words 2 and 3", hw5, hw3, true},
      {"first word differs", Identita("XYZ GASINJ SEQ8 HW3"), hw3, true},
      {"word 2 differs", altra, hw3, false},
      {"match with the second of the list", hw3, altra + "//" + hw5, true},
      {"match with none of the list", altra, hw3 + "//" + hw5, false},
      {"expected text too short for words", hw3, std::string(hw3.substr(0, 12)), false},
      {"reply too short for words", hw3.substr(0, 12), hw3, false},
      {"empty words (two blanks)", Identita("ECU  GASINJ"), Identita("ECU  GASINJ"), false},
      {"no expected identity", hw3, "", false},
      {"boot reply, whatever is expected", Da("420104210066"), "", true},
      {"boot reply of another boot loader", Da("420104210167"), hw3, true},
      {"boot reply with a wrong checksum", Da("420104210068"), hw3, false},
      {"boot-like reply with a 0x44 head", Da("440104210060"), hw3, false},
      {"boot-like reply of 7 bytes", Da("42010421000066"), hw3, false},
  };
  for (const auto& k : casi) EXPECT_EQ(IdentificazioneCorrisponde(k.risposta, k.attesa), k.accettata) << k.nome;
}

TEST(Identificazione, ElencoDiIdentitaAttese) {
  const std::string a = Identita("ECU GASINJ SEQ8 HW3");
  // A frame whose checksum byte is '/': "//" right after it must not cut it short.
  std::string b = Identita("ECU GASINJ SEQ8 HW5");
  // The checksum is the XOR of the bytes before it, so flipping these bits in the last data byte
  // flips the same bits in the checksum and turns it into '/'. The byte changed is padding, which
  // leaves the words intact.
  b[b.size() - 2] = static_cast<char>(b[b.size() - 2] ^ b.back() ^ '/');
  b.back() = '/';
  ASSERT_TRUE(TramaEcu::IntegraTrama(b));
  const std::string c = Identita("ECU GASINJ SEQ8 48P LPG/CNG");
  // The joined text holds "///" after b. A cut at the first "//" would take the checksum from b
  // and leave a stray '/' in front of c.
  EXPECT_EQ(DividiIdentita(a + "//" + b + "//" + c), (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(DividiIdentita(a), (std::vector<std::string>{a}));
  // Texts that are no frames are cut at each separator.
  EXPECT_EQ(DividiIdentita("uno//due//"), (std::vector<std::string>{"uno", "due", ""}));
  // An empty list still yields one element, an empty text, not an empty vector.
  EXPECT_EQ(DividiIdentita(""), (std::vector<std::string>{""}));
  EXPECT_TRUE(IdentificazioneCorrisponde(Identita("ECU GASINJ SEQ8 HW5"), std::string("uno//") + b));
}

TEST(Identificazione, RispostaCompleta) {
  // 0x85 is 133, the 135 bytes of the frame less 2. Read as a signed char it would be -123, so
  // this frame shows that the length is taken as unsigned.
  std::string lunga = TramaEcu::CostruisciRisposta(0x0C, 0, std::string(129, '\0'));  // length byte 0x85
  ASSERT_EQ(lunga.size(), 135u);
  struct {
    const char* nome;
    std::string r;
    bool completa;
  } casi[] = {
      {"empty", "", false},
      {"head only", Da("4201"), false},
      {"three bytes of six", Da("440106"), false},
      {"status reply", Da("420104210066"), true},
      {"0x44 head", Da("440104210060"), true},
      {"wrong address byte", Da("420204210066"), false},
      {"garbage first", Da("00420104210066"), false},
      {"extra bytes stay", Da("42010421006655"), true},
      {"134 of 135", lunga.substr(0, 134), false},
      {"135 of 135", lunga, true},
  };
  for (const auto& k : casi) EXPECT_EQ(VerificaFineRisposta(k.r), k.completa) << k.nome;
  // The two frames share their fourth byte, 0x21, and differ in the first three. The three-byte
  // frames of the next check stop short of it and are no echo.
  EXPECT_TRUE(Ponte::ModCom::VerificaEcoComando(Da("42010421"), Da("41020321")));
  EXPECT_FALSE(Ponte::ModCom::VerificaEcoComando(Da("420104"), Da("410203")));
  EXPECT_EQ(Ponte::ModCom::LeggiQuintoByte(Da("42010421")), 0);
  // The length byte 0x0E is 14, the 16 bytes of the frame less 2, and 41^02^0E^21 = 6C; the zeros
  // do not change the XOR.
  EXPECT_EQ(Ponte::ModCom::RichiestaIdentificazione(2), Da("41020E21") + std::string(11, '\0') + Da("6C"));
  EXPECT_EQ(Ponte::ModCom::RichiestaIdentificazione(0), Da("41023921") + std::string(54, '\0') + Da("5B"));
}
