// The data model's blocks without a line: field converters, the live data and blocks
// 2 and 3 decoded from hand-built replies, the encoders with their merge of the edit
// records, the rpm constant and the version checks.
#include <gtest/gtest.h>

#include <cmath>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "secondline/model/ModZU315.h"
#include "tests/secondline/link/BancoCollegamento.h"

using namespace BancoSecondaLinea;
namespace TR = CampiSecondaLinea::TempoReale;
namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;
using CampiSecondaLinea::Cilindro;

namespace {

// Writes v as two bytes, low byte first, the order of the words in the replies. A negative v goes
// in as two's complement: -13 becomes F3 FF. The string must already reach pos + 1, as nothing is
// appended.
void Parola(std::string& b, size_t pos, int v) {
  b[pos] = static_cast<char>(v & 0xFF);
  b[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Member order matters: the port takes the clock, and the context takes the folder, clock and
// port, so these must be built before it. d is only a shorthand for the data inside c.
struct Modello {
  OrologioVirtuale orologio;
  PortaFinta porta{orologio};
  CartellaTemporanea cartella;
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  DatiZU315& d = c.Dati;
};

}  // namespace

TEST(Blocchi, ConvertitoriEsadecimali) {
  // The byte converters read the first two digits, the word converters the first two pairs with
  // the low byte first: "3412" is 0x34 as a byte and 0x1234 as a word. A lone digit counts as the
  // high one, so "A" is 0xA0 = 160. The signed word of "80" stays 128, because only bit 15 carries
  // its sign. Empty text and non-hex digits give 0.
  const struct {
    const char* Testo;
    int Byte, ByteSegno, Word, WordSegno;
  } casi[] = {
      {"", 0, 0, 0, 0},         {"7F", 127, 127, 127, 127},  {"80", 128, -128, 128, 128},
      {"A", 160, -96, 160, 160}, {"ZZ", 0, 0, 0, 0},          {"3412", 0x34, 0x34, 0x1234, 0x1234},
      {"FFFF", 255, -1, 65535, -1},
  };
  for (const auto& k : casi) {
    EXPECT_EQ(ModZU315::ConvertiHexInByte(k.Testo), k.Byte) << k.Testo;
    EXPECT_EQ(ModZU315::ConvertiHexInByteSegno(k.Testo), k.ByteSegno) << k.Testo;
    EXPECT_EQ(ModZU315::ConvertiHexInWord(k.Testo), k.Word) << k.Testo;
    EXPECT_EQ(ModZU315::ConvertiHexInWordSegno(k.Testo), k.WordSegno) << k.Testo;
  }
  EXPECT_EQ(ModZU315::ConvertiValoreInEsadecimale(314), "0000013A");
  // Halves round to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
  EXPECT_EQ(ModZU315::ConvertiValoreInEsadecimale(2.5), "00000002");
  EXPECT_EQ(ModZU315::ConvertiValoreInEsadecimale(3.5), "00000004");
  // One past the largest signed 32-bit value gives a single "0" rather than eight digits, so an
  // encoder that cuts out fixed digits must cope with the short text.
  EXPECT_EQ(ModZU315::ConvertiValoreInEsadecimale(2147483648.0), "0");
  EXPECT_EQ(ModZU315::ConvertiSegnatoInByte(-1), 255);
  EXPECT_EQ(ModZU315::ConvertiSegnatoInByte(127), 127);
  // -128 is outside the accepted range here and becomes 0, though the opposite converter does
  // return -128 for byte 128.
  EXPECT_EQ(ModZU315::ConvertiSegnatoInByte(-128), 0);
  EXPECT_EQ(ModZU315::ConvertiSegnatoInByte(128), 0);
  EXPECT_EQ(ModZU315::ConvertiByteInSegnato(255), -1);
  EXPECT_EQ(ModZU315::ConvertiByteInSegnato(128), -128);
  EXPECT_EQ(ModZU315::ConvertiByteInSegnato(127), 127);
}

TEST(Blocchi, CostanteGiri) {
  Modello m;
  // The constant is 15000000 * coils / cylinders: 1 coil and 8 cylinders give 1875000, 3 and 6
  // give 7500000. Nine coils or zero cylinders fall back to 1, which also avoids dividing by zero.
  const struct {
    int Bobine, Cilindri;
    double Costante;
  } casi[] = {{4, 4, 15000000}, {1, 8, 1875000}, {9, 4, 1}, {4, 0, 1}, {3, 6, 7500000}};
  for (const auto& k : casi) {
    m.d.Blocco3.Bobine = static_cast<int16_t>(k.Bobine);
    m.d.Blocco3.Cilindri = static_cast<int16_t>(k.Cilindri);
    EXPECT_EQ(ModZU315::CalcolaCostanteGiri(m.c), k.Costante) << k.Bobine << "/" << k.Cilindri;
  }
}

// Every field of the live data from its own place in a hand-built 91-byte reply.
TEST(Blocchi, TempoRealeDaUnaRispostaCostruita) {
  Modello m;
  // The rpm field holds a period, and rpm is this constant divided by it: 15000000 / 1000 = 15000.
  m.d.CostanteGiri = 15000000;
  std::string dati(TR::LUNGHEZZA, '\0');
  // A different value for each cylinder and group, so that a wrong index or offset shows up. The
  // last group runs from -1 to -8 to prove that its words are read as signed.
  for (size_t e = 0; e < 8; ++e) {
    Parola(dati, Cilindro(TR::TEMPO_BENZINA, e, 2), 100 + static_cast<int>(e));
    Parola(dati, Cilindro(TR::TEMPO_GAS, e, 2), 200 + static_cast<int>(e));
    Parola(dati, Cilindro(TR::TEMPO_INIEZIONE3, e, 2), 300 + static_cast<int>(e));
    Parola(dati, Cilindro(TR::TEMPO_INIEZIONE4, e, 2), -static_cast<int>(e) - 1);
  }
  Parola(dati, TR::RPM, 1000);
  Parola(dati, TR::PRESSIONE_GAS, 1150);
  Parola(dati, TR::PRESSIONE2, 600);
  Parola(dati, TR::TENSIONE_SONDA, 512);
  dati[TR::CHIAVE] = 1;
  dati[TR::ELETTROVALVOLA] = 1;
  dati[TR::BYTE74] = 0x74;
  dati[TR::LETTURA_LIVELLO1] = 10;
  dati[TR::LETTURA_LIVELLO2] = 20;
  Parola(dati, TR::TEMP_RIDUTTORE, -5);
  Parola(dati, TR::TEMP_GAS, 30);
  Parola(dati, TR::TENSIONE_ALIMENTAZIONE, 420);
  Parola(dati, TR::PAROLA_STATO, 0x0330);
  Parola(dati, TR::PRESSIONE_MAPPA, 700);
  Parola(dati, TR::RISERVATO87, 0xFFFF);
  dati[TR::ERRORI_PRESENTI] = 2;
  dati[TR::BYTE90] = 0x90;
  ASSERT_TRUE(ModZU315::DecodificaMem1(m.c, Risposta(CMD_READ_MEM1, dati)));
  const RecTempoReale& t = m.d.TempoReale;
  for (size_t e = 0; e < 8; ++e) {
    EXPECT_DOUBLE_EQ(t.TempoBenzina[e], (100 + e) * 0.008) << e;
    EXPECT_DOUBLE_EQ(t.TempoGas[e], (200 + e) * 0.008) << e;
    EXPECT_DOUBLE_EQ(t.TempoIniezione3[e], (300 + e) * 0.008) << e;
    EXPECT_DOUBLE_EQ(t.TempoIniezione4[e], -(1.0 + e) * 0.008) << e;
  }
  EXPECT_DOUBLE_EQ(t.Rpm, 15000);
  EXPECT_DOUBLE_EQ(t.PressioneGas, 1150);
  EXPECT_DOUBLE_EQ(t.Pressione2, 600);
  // 512 steps of 5/1024 make 2.5.
  EXPECT_FLOAT_EQ(t.TensioneSonda, 2.5f);
  EXPECT_EQ(t.Chiave, 1);
  EXPECT_EQ(t.Elettrovalvola, 1);
  EXPECT_EQ(t.Byte74, 0x74);
  // The level bytes are scaled by four: 10 reads as 40 and 20 as 80.
  EXPECT_EQ(t.LetturaLivello1, 40);
  EXPECT_EQ(t.LetturaLivello2, 80);
  EXPECT_DOUBLE_EQ(t.TempRiduttore, -5);
  EXPECT_DOUBLE_EQ(t.TempGas, 30);
  EXPECT_DOUBLE_EQ(t.TensioneAlimentazione, 420 * 0.0328125);
  EXPECT_EQ(t.ParolaStato, 0x0330);
  EXPECT_DOUBLE_EQ(t.PressioneMappa, 700);
  // The word was sent as FFFF and still decodes to 0, not to 65535 or -1.
  EXPECT_EQ(t.Riservato87, 0);
  EXPECT_EQ(t.ErroriPresenti, 2);
  EXPECT_EQ(t.Byte90, 0x90);
  // The sample is stamped from the virtual clock, converted from microseconds to milliseconds.
  EXPECT_DOUBLE_EQ(t.TempoCampione, m.orologio.Microsecondi() / 1000);

  // A period of zero must give 0 rpm instead of a division by zero.
  Parola(dati, TR::RPM, 0);
  ASSERT_TRUE(ModZU315::DecodificaMem1(m.c, Risposta(CMD_READ_MEM1, dati)));
  EXPECT_EQ(m.d.TempoReale.Rpm, 0);
}

// A reply that lacks bytes of its block is refused whole: read as zeros, a short
// block 3 would become an almost empty block with 4 coils and cylinders, and the next
// write would send it.
TEST(Blocchi, RisposteCorteRifiutate) {
  Modello m;
  // Filled with 5 so that coils and cylinders are plausible; zeros would make the decoder
  // substitute values and schedule a write, which the last check of this test rules out.
  std::string b3(B3::LUNGHEZZA, '\x05');
  ASSERT_TRUE(ModZU315::DecodificaBlocco3(m.c, Risposta(CMD_READ_MEM3, b3)));
  const RecBlocco3 prima = m.d.Blocco3;
  std::string b2(B2::LUNGHEZZA, '\x03');
  ASSERT_TRUE(ModZU315::DecodificaBlocco2(m.c, Risposta(CMD_READ_MEM2, b2)));
  // A marker value: a short reply decoded in part, or padded with zeros, would overwrite it.
  m.d.TempoReale.Chiave = 7;

  EXPECT_FALSE(ModZU315::DecodificaBlocco3(m.c, Risposta(CMD_READ_MEM3, b3.substr(0, 73))));
  // Block 2 is 14 bytes long, so this reply lacks just one.
  EXPECT_FALSE(ModZU315::DecodificaBlocco2(m.c, Risposta(CMD_READ_MEM2, std::string(13, '\0'))));
  EXPECT_FALSE(ModZU315::DecodificaMem1(m.c, Risposta(CMD_READ_MEM1, std::string(20, '\x01'))));
  // Two bytes are not even a complete frame, and the decoder must refuse them without reading past
  // the end.
  EXPECT_FALSE(ModZU315::DecodificaBlocco3(m.c, "\x42\x01"));
  EXPECT_FALSE(ModZU315::ConfrontaBlocco3(m.d.Blocco3, prima));
  EXPECT_EQ(m.d.Blocco3.Risposta, prima.Risposta);
  EXPECT_EQ(m.d.Blocco2.CarburanteRichiesto, 3);
  EXPECT_EQ(m.d.Blocco2.OreGas, 0x0303);
  EXPECT_EQ(m.d.TempoReale.Chiave, 7);
  EXPECT_EQ(m.c.Richieste.RitardoScritturaBlocco3, 0);
}

TEST(Blocchi, Blocco3Decodificato) {
  Modello m;
  // A deliberately wrong constant: the decoder has to recompute it from the coils and cylinders of
  // this block before it converts the rpm. With 15000000 the period 7 gives 2142857; with the old
  // 1 it would give 0.
  m.d.CostanteGiri = 1;
  std::string b(B3::LUNGHEZZA, '\0');
  b[B3::BOBINE] = 0;  // no coils: the ECU cannot mean it
  b[B3::CILINDRI] = 4;
  Parola(b, B3::TEMP_COMMUTAZIONE, 40);
  Parola(b, B3::RPM_COMMUTAZIONE, 7);
  b[B3::TARGET] = static_cast<char>(0xF6);  // -10
  b[Cilindro(B3::STATO_INIETTORI, 0, 1)] = 3;
  Parola(b, Cilindro(B3::OFFSET_INIETTORI, 7, 2), -13);
  Parola(b, B3::SOGLIE_LIVELLO + 2 * 5, 40000);  // does not fit the record: kept
  b[B3::ISTERESI_DECELERAZIONE] = 15;
  b[B3::ABIL_MIN_POTENZA] = 2;
  b[B3::SOGLIA_MIN_POTENZA_H] = 12;
  // The value the record holds beforehand. The 40000 in the reply exceeds a signed 16-bit field,
  // so this 1023 has to survive the decoding.
  m.d.Blocco3.SoglieLivello[5] = 1023;
  ASSERT_TRUE(ModZU315::DecodificaBlocco3(m.c, Risposta(CMD_READ_MEM3, b)));
  const RecBlocco3& r = m.d.Blocco3;
  EXPECT_EQ(r.Bobine, 4);
  // The substituted coil count is also queued as an edit and a delayed write is armed, so that the
  // ECU receives it. The cylinder count was valid, hence its edit stays at -1, nothing pending.
  EXPECT_EQ(m.d.ModificheBlocco3.Bobine, 4);
  EXPECT_EQ(m.c.Richieste.RitardoScritturaBlocco3, 1.0);
  EXPECT_EQ(r.Cilindri, 4);
  EXPECT_EQ(m.d.ModificheBlocco3.Cilindri, -1);
  EXPECT_EQ(m.d.CostanteGiri, 15000000);
  EXPECT_EQ(r.RpmCommutazione, 2142857);
  EXPECT_EQ(r.TempCommutazione, 40);
  EXPECT_EQ(r.Target, -10);
  EXPECT_EQ(r.StatoIniettori[0], 3);
  EXPECT_DOUBLE_EQ(r.OffsetIniettori[7], -13 * 0.008);
  EXPECT_EQ(r.SoglieLivello[5], 1023);
  // Sent in hundreds: 15 becomes 1500, and the power threshold 12 becomes 1200.
  EXPECT_EQ(r.IsteresiDecelerazione, 1500);
  // The flag byte was 2, which reads as off.
  EXPECT_EQ(r.AbilMinPotenza, 0);
  EXPECT_EQ(r.SogliaMinPotenzaH, 1200);
  EXPECT_TRUE(m.d.Blocco3Cambiato);

  // The same reply again is no change, even though its zero coils are replaced by 4 once more.
  ASSERT_TRUE(ModZU315::DecodificaBlocco3(m.c, Risposta(CMD_READ_MEM3, b)));
  EXPECT_FALSE(m.d.Blocco3Cambiato);
  b[B3::BAD_BIT] = 1;
  ASSERT_TRUE(ModZU315::DecodificaBlocco3(m.c, Risposta(CMD_READ_MEM3, b)));
  EXPECT_TRUE(m.d.Blocco3Cambiato);
  // 65535 stands for no switch-over rpm and decodes to 0; taken as a period it would give about
  // 229 rpm.
  Parola(b, B3::RPM_COMMUTAZIONE, 65535);
  ASSERT_TRUE(ModZU315::DecodificaBlocco3(m.c, Risposta(CMD_READ_MEM3, b)));
  EXPECT_EQ(m.d.Blocco3.RpmCommutazione, 0);
}

TEST(Blocchi, CodificaBlocco2) {
  Modello m;
  std::string b(B2::LUNGHEZZA, '\0');
  Parola(b, B2::ORE_GAS, 0x1234);
  b[B2::MODO_ECU] = 1;
  b[B2::CARBURANTE_ATTUALE] = 3;
  b[B2::BYTE13] = 1;
  ASSERT_TRUE(ModZU315::DecodificaBlocco2(m.c, Risposta(CMD_READ_MEM2, b)));
  // The options edit is a mask of bits to flip, not a new value. The block was read as 00, so the
  // flip gives 08 and the write's own bit 0 makes it 09.
  m.d.ModificheBlocco2.OpzioniBlocco2 = B2::BIT_TURBO;
  m.d.ModificheBlocco2.CarburanteRichiesto = 3;
  m.d.ModificheBlocco2.CarburanteAttuale = 0;  // never merged
  m.d.ModificheBlocco2.OreBenzina = 300;
  std::string dati = ModZU315::CodificaBlocco2(m.c, m.d.Blocco2, m.d.ModificheBlocco2);
  EXPECT_EQ(Hex(dati), "03030134120000" "2C01" "00" "00" "09" "00" "01");
  // Encoding consumes the edits: each field returns to its own "nothing pending" value, 0 for the
  // mask and the hours, 255 for the fuel. A mask left in place would flip the bit back at the next
  // write.
  EXPECT_EQ(m.d.ModificheBlocco2.OpzioniBlocco2, 0);
  EXPECT_EQ(m.d.ModificheBlocco2.CarburanteRichiesto, 255);
  EXPECT_EQ(m.d.ModificheBlocco2.OreBenzina, 0);
  // The merged value is kept in the record too, bit 0 included.
  EXPECT_EQ(m.d.Blocco2.OpzioniBlocco2, 0x09);
  // Bit 7 is cleared and bit 0 set by every write; an edit of 0 changes no word.
  m.d.Blocco2.OpzioniBlocco2 = 0x80;
  dati = ModZU315::CodificaBlocco2(m.c, m.d.Blocco2, m.d.ModificheBlocco2);
  EXPECT_EQ(Hex(dati).substr(2 * B2::OPZIONI, 2), "01");
  EXPECT_EQ(Hex(dati).substr(2 * B2::ORE_GAS, 4), "3412");
  // The installer's suspension of adaptivity goes out with bit 0 clear, in that write
  // only; any other flip of bit 0, and every later write, set it.
  const struct {
    uint8_t letto, maschera;
    bool sospensione;
    const char* scritto;
  } adattivita[] = {{0x11, 0x01, true, "10"},  {0x11, 0x11, true, "00"},  {0x11, 0x10, true, "01"},
                    {0x11, 0x01, false, "11"}, {0x11, 0x11, false, "01"}, {0x10, 0x01, true, "11"}};
  // 11 ^ 01 = 10 goes out as it is when the suspension is queued, but as 11 when it is not. With
  // mask 10 the flip does not touch bit 0, and from 10 with mask 01 it raises the bit, so in both
  // cases the queued suspension has nothing to clear.
  for (const auto& k : adattivita) {
    m.d.Blocco2.OpzioniBlocco2 = k.letto;
    m.d.ModificheBlocco2.OpzioniBlocco2 = k.maschera;
    m.d.SospensioneAdattivitaInCoda = k.sospensione;
    dati = ModZU315::CodificaBlocco2(m.c, m.d.Blocco2, m.d.ModificheBlocco2);
    EXPECT_EQ(Hex(dati).substr(2 * B2::OPZIONI, 2), k.scritto) << int(k.letto) << " ^ " << int(k.maschera);
    // One encode uses up the suspension whether or not it had an effect.
    EXPECT_FALSE(m.d.SospensioneAdattivitaInCoda);
    dati = ModZU315::CodificaBlocco2(m.c, m.d.Blocco2, m.d.ModificheBlocco2);
    // The low hex digit of the options byte: 1 means that bit 0 is set again in the following
    // write.
    EXPECT_EQ(Hex(dati)[2 * B2::OPZIONI + 1], '1') << int(k.letto) << " ^ " << int(k.maschera);
  }
  // Values that do not fit still go out at their width.
  m.d.Blocco2.CarburanteRichiesto = 255;
  // 70000 is 0x11170; only the low word 0x1170 goes out, low byte first as 7011.
  m.d.Blocco2.OreGas = 70000;
  dati = ModZU315::CodificaBlocco2(m.c, m.d.Blocco2, m.d.ModificheBlocco2);
  ASSERT_EQ(dati.size(), B2::LUNGHEZZA);
  EXPECT_EQ(Hex(dati).substr(0, 2), "FF");
  EXPECT_EQ(Hex(dati).substr(2 * B2::ORE_GAS, 4), "7011");
}

TEST(Blocchi, CodificaBlocco3) {
  Modello m;
  std::string b(B3::LUNGHEZZA, '\0');
  b[B3::BOBINE] = 4;
  b[B3::CILINDRI] = 4;
  Parola(b, B3::RPM_COMMUTAZIONE, 10000);  // 1500 rpm
  Parola(b, B3::TEMPO_INIETTORE, 80);
  ASSERT_TRUE(ModZU315::DecodificaBlocco3(m.c, Risposta(CMD_READ_MEM3, b)));
  // Unchanged, the block goes out as it came.
  EXPECT_EQ(Hex(ModZU315::CodificaBlocco3(m.c, m.d.Blocco3, m.d.ModificheBlocco3)), Hex(b));

  // A new cylinder count: the rpm stays, its period follows the new constant.
  m.d.ModificheBlocco3.Cilindri = 6;
  std::string dati = ModZU315::CodificaBlocco3(m.c, m.d.Blocco3, m.d.ModificheBlocco3);
  // 15000000 * 4 / 6. The 1500 rpm then needs the period 10000000 / 1500 = 6667, or 0x1A0B; the
  // old period of 10000 would now mean 1000 rpm.
  EXPECT_EQ(m.d.CostanteGiri, 10000000);
  EXPECT_EQ(Hex(dati).substr(2 * B3::RPM_COMMUTAZIONE, 4), "0B1A");  // 6666.67 -> 6667
  EXPECT_EQ(m.d.Blocco3.RpmCommutazione, 1500);
  EXPECT_TRUE(m.d.RicaricaPagineBlocco3);
  EXPECT_EQ(m.d.ModificheBlocco3.Cilindri, -1);
  EXPECT_EQ(m.d.ModificheBlocco3.RpmCommutazione, -1.0);

  // No switch-over rpm goes out as FFFF; an offset of one cylinder in its slot.
  m.d.ModificheBlocco3.RpmCommutazione = 0;
  m.d.ModificheBlocco3.OffsetIniettori[7] = -0.104;
  m.d.ModificheBlocco3.StatoIniettori[0] = 3;
  m.d.ModificheBlocco3.Target = -2;
  dati = ModZU315::CodificaBlocco3(m.c, m.d.Blocco3, m.d.ModificheBlocco3);
  EXPECT_EQ(Hex(dati).substr(2 * B3::RPM_COMMUTAZIONE, 4), "FFFF");
  // -0.104 / 0.008 = -13, or FFF3, in the two bytes of the eighth cylinder.
  EXPECT_EQ(Hex(dati).substr(2 * Cilindro(B3::OFFSET_INIETTORI, 7, 2), 4), "F3FF");
  EXPECT_EQ(Hex(dati).substr(2 * Cilindro(B3::STATO_INIETTORI, 0, 1), 2), "03");
  EXPECT_EQ(Hex(dati).substr(2 * B3::TARGET, 2), "FE");
}

// Fields reach the ECU at their width and as whole counts: a time of 0.64 ms is 80
// steps even when the division gives 79.99999, a positive offset of a few steps keeps
// its four digits, a value too large for its converter does not shorten the block.
TEST(Blocchi, CodificaAllaLarghezzaEConteggiInteri) {
  Modello m;
  ASSERT_TRUE(ModZU315::DecodificaBlocco3(m.c, Risposta(CMD_READ_MEM3, std::string(B3::LUNGHEZZA, '\0'))));
  // Truncation would send 79 steps; rounding gives 80, or 0x50, sent as 5000.
  m.d.ModificheBlocco3.TempoIniettore = 79.99999 * 0.008;
  m.d.ModificheBlocco3.OffsetIniettori[0] = 5 * 0.008;
  // Too large for the hex converter, which then returns the single digit "0". The field must still
  // fill its four digits, or the fields behind it would shift.
  m.d.ModificheBlocco3.TempCommutazione = 3e9;
  m.d.ModificheBlocco3.TempoPwm1 = 2.6;
  const std::string dati = ModZU315::CodificaBlocco3(m.c, m.d.Blocco3, m.d.ModificheBlocco3);
  ASSERT_EQ(dati.size(), B3::LUNGHEZZA);
  const std::string h = Hex(dati);
  EXPECT_EQ(h.substr(2 * B3::TEMPO_INIETTORE, 4), "5000");
  EXPECT_EQ(h.substr(2 * Cilindro(B3::OFFSET_INIETTORI, 0, 2), 4), "0500");
  EXPECT_EQ(h.substr(2 * B3::TEMP_COMMUTAZIONE, 4), "0000");
  // 2.6 rounds to 3 rather than being cut to 2.
  EXPECT_EQ(h.substr(2 * B3::TEMPO_PWM1, 2), "03");
  EXPECT_EQ(h.substr(2 * B3::BAD_BIT, 2), "00");
}

TEST(Blocchi, AzzeraModificheEVersioni) {
  Modello m;
  m.d.ModificheBlocco3.SoglieLivello[3] = 5;
  m.d.ModificheBlocco2.OreGas = 9;
  ModZU315::AzzeraModificheBlocchi(m.c);
  // The "nothing pending" values differ by field, because each must lie outside what an edit can
  // hold. Offsets may be negative, so -1 would not do for them and 99999999 is used.
  EXPECT_EQ(m.d.ModificheBlocco3.SoglieLivello[3], -1);
  EXPECT_EQ(m.d.ModificheBlocco3.OffsetIniettori[7], 99999999.0);
  EXPECT_EQ(m.d.ModificheBlocco3.TempoPwm2, 255.0);
  EXPECT_EQ(m.d.ModificheBlocco2.OreGas, 0);
  EXPECT_EQ(m.d.ModificheBlocco2.ModoEcu, 255);
  // Nothing pending: an encode changes no field.
  ASSERT_TRUE(ModZU315::DecodificaBlocco3(m.c, Risposta(CMD_READ_MEM3, std::string(B3::LUNGHEZZA, '\x02'))));
  // The block is filled with 2, giving valid coils and cylinders, so the decoding leaves no
  // correction pending that the encode would merge.
  const RecBlocco3 prima = m.d.Blocco3;
  ModZU315::CodificaBlocco3(m.c, m.d.Blocco3, m.d.ModificheBlocco3);
  EXPECT_FALSE(ModZU315::ConfrontaBlocco3(m.d.Blocco3, prima));

  // The identity starts with a four-digit version, then day, month and year; the thresholds are
  // version, year and month. Each part is compared by itself: 0605 of 3 March 2011 passes 500 and
  // 2010 but fails on month 3 against 6, although the date is later than June 2010. An empty
  // identity counts as zeros and meets zero thresholds, while one made of F does not reach version
  // 1.
  const struct {
    const char* Identita;
    std::array<int32_t, 3> Soglia;
    bool Blocco7;
  } casi[] = {
      {"060503032011ABC", {500, 2010, 6}, false},  // March is below the month threshold
      {"060507072011ABC", {500, 2010, 6}, true},
      {"040507072011ABC", {500, 2010, 6}, false},
      {"", {0, 0, 0}, true},
      {"FFFFFFFFFFFF", {1, 0, 0}, false},
  };
  for (const auto& k : casi) {
    m.c.Comm.FirmwareEcu = k.Identita;
    m.c.Tabelle.VersioneBlocco7 = k.Soglia;
    ModZU315::VerificaVersioneBlocco7(m.c);
    EXPECT_EQ(m.d.Blocco7Supportato, k.Blocco7) << k.Identita;
  }
  m.c.Comm.FirmwareEcu = "020514122010";
  // The identity's version is 0205: it fails against 206 and passes against 205, so the threshold
  // itself is included.
  m.c.Tabelle.VersioneSmagrimento = 206;
  ModZU315::VerificaVersioneSmagrimento(m.c);
  EXPECT_FALSE(m.d.SmagrimentoSupportato);
  m.c.Tabelle.VersioneSmagrimento = 205;
  ModZU315::VerificaVersioneSmagrimento(m.c);
  EXPECT_TRUE(m.d.SmagrimentoSupportato);

  // With no block 7 read yet there is no byte to look at, and the index is -1, no selection.
  EXPECT_EQ(ModZU315::IndiceComboTipoSequenza(m.c), -1);
  m.d.Blocco7.assign(96, '\0');
  EXPECT_EQ(ModZU315::IndiceComboTipoSequenza(m.c), 0);
  // Byte 32 of block 7 selects the entry: 0 and 2 are returned as they are, while 5 is outside the
  // list and gives -1.
  m.d.Blocco7[32] = 5;
  EXPECT_EQ(ModZU315::IndiceComboTipoSequenza(m.c), -1);
  m.d.Blocco7[32] = 2;
  EXPECT_EQ(ModZU315::IndiceComboTipoSequenza(m.c), 2);
}
