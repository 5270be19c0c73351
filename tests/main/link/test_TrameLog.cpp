/*
 * Tests the text form in which exchanged frames are logged: writing a record, splitting its lines,
 * reading its time and judging a frame given as hex. Small helpers build reply frames with a
 * correct XOR and turn them into hex, so the heads and lengths under test follow from the number
 * of data bytes. Three tests run tables of cases and put the case in the failure message. The last
 * one joins the steps: a written record is cut at its reply line, and the frame recovered from it
 * must equal the bytes that went in.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ModGlobFunct.h"
#include "main/link/TrameLog.h"

namespace {

using TrameLog::EsitoTrama;

// A reply frame: head 42 01, length byte, command echo, status 0, n data bytes, XOR.
std::string Risposta(uint8_t comando, size_t n, uint8_t riempimento = 0x11) {
  // The length byte counts itself, the command, the status, the data and the XOR, hence n + 4: 95
  // data bytes give 99, which is 63 in hex. It is one byte wide, so n must not exceed 251.
  std::string t = {'\x42', '\x01', static_cast<char>(n + 4), static_cast<char>(comando), '\x00'};
  t.append(n, static_cast<char>(riempimento));
  // The XOR is taken before it is appended, so the XOR over the finished frame comes to 0.
  t.push_back(static_cast<char>(TrameLog::CalcolaXorTrama(t)));
  return t;
}

std::string Hex(std::string_view byte) { return ModGlobFunct::ConvertiTestoInEsadecimale(byte); }

std::string Minuscolo(std::string s) {
  // std::tolower is undefined for negative values other than EOF, so a char is widened through
  // unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(TrameLog, XorDiUnaTrama) {
  EXPECT_EQ(TrameLog::CalcolaXorTrama(""), 0);
  // 42 ^ 01 ^ 04 ^ 21 ^ 00 gives 66. The explicit length keeps the closing 00 byte, at which a
  // plain literal would end.
  EXPECT_EQ(TrameLog::CalcolaXorTrama(std::string("\x42\x01\x04\x21\x00", 5)), 0x66);
  EXPECT_EQ(TrameLog::CalcolaXorTrama(std::string("\x42\x01\x04\x21\x00\x66", 6)), 0);
  // Bytes above 0x7F take part as bytes, not as signed characters.
  EXPECT_EQ(TrameLog::CalcolaXorTrama("\xFF\x80"), 0x7F);
}

TEST(TrameLog, ControlloDelleTrame) {
  const std::string blocco1 = Hex(Risposta(0x0C, 95));
  const std::string obd = Hex(Risposta(0x44, 88));
  ASSERT_EQ(blocco1.substr(0, 10), TrameLog::TESTA_BLOCCO1);
  ASSERT_EQ(obd.substr(0, 10), TrameLog::TESTA_OBD);
  std::string rovinata = blocco1;
  // Digit 40 is the high half of byte 20, a data byte: 11 becomes 21, so head and length still fit
  // and just the XOR is wrong.
  rovinata[40] = rovinata[40] == '1' ? '2' : '1';

  struct Caso {
    const char* nome;
    std::string hex;
    std::string_view testa;
    EsitoTrama atteso;
  };
  const Caso casi[] = {
      {"block 1", blocco1, TrameLog::TESTA_BLOCCO1, EsitoTrama::Valida},
      {"OBD", obd, TrameLog::TESTA_OBD, EsitoTrama::Valida},
      {"documented short reply, any head", "420104210066", "", EsitoTrama::Valida},
      {"OBD reply where block 1 is expected", obd, TrameLog::TESTA_BLOCCO1, EsitoTrama::TestaDiversa},
      {"lower-case hex", Minuscolo(blocco1), TrameLog::TESTA_BLOCCO1, EsitoTrama::TestaDiversa},
      {"empty", "", TrameLog::TESTA_BLOCCO1, EsitoTrama::Vuota},
      {"odd length", blocco1 + "0", TrameLog::TESTA_BLOCCO1, EsitoTrama::NonEsadecimale},
      {"not a digit", blocco1.substr(0, 20) + "G0" + blocco1.substr(22), TrameLog::TESTA_BLOCCO1,
       EsitoTrama::NonEsadecimale},
      {"a byte changed", rovinata, TrameLog::TESTA_BLOCCO1, EsitoTrama::XorErrato},
      {"cut short", blocco1.substr(0, blocco1.size() - 2), TrameLog::TESTA_BLOCCO1, EsitoTrama::LunghezzaDiversa},
      {"a 00 byte after the XOR", blocco1 + "00", TrameLog::TESTA_BLOCCO1, EsitoTrama::LunghezzaDiversa},
      {"no length byte", "4201", "", EsitoTrama::LunghezzaDiversa},
  };
  for (const Caso& c : casi) {
    std::string byte = "untouched";
    // The frame cut short has a wrong XOR too, yet must report its length, so length is judged
    // before XOR. With 00 appended the XOR is still 0 and the length alone gives it away.
    EXPECT_EQ(TrameLog::ControllaTrama(c.hex, c.testa, &byte), c.atteso) << c.nome;
    if (c.atteso == EsitoTrama::Valida)
      EXPECT_EQ(Hex(byte), c.hex) << c.nome;
    else
      EXPECT_EQ(byte, "untouched") << c.nome;
  }
}

TEST(TrameLog, RigheDiRecord) {
  struct Caso {
    const char* riga;
    bool completa;
    const char* tempo;
    const char* marcatore;
    const char* dati;
  };
  const Caso casi[] = {
      {"1250 R 4201630C00", true, "1250", "R", "4201630C00"},
      {" 1250 R 4201630C00", true, "1250", "R", "4201630C00"},  // written with a leading blank
      {"\t 7 T 4102032161", true, "7", "T", "4102032161"},
      {"3 R 42 01", true, "3", "R", "42 01"},                    // the rest keeps its blanks
      {"0 R ", false, "0", "R", ""},                             // empty reply of a first record
      {"0 R", false, "0", "R", ""},
      {"1250  R 42", false, "1250", "", "R 42"},                 // two blanks: no marker
      {"CMD_READ_MEM1", false, "CMD_READ_MEM1", "", ""},
      {"", false, "", "", ""},
  };
  for (const Caso& c : casi) {
    TrameLog::CampiRiga campi;
    // An incomplete line still yields the fields found in it: "0 R" returns false with time 0 and
    // marker R.
    EXPECT_EQ(TrameLog::LeggiRigaRecord(c.riga, campi), c.completa) << '"' << c.riga << '"';
    EXPECT_EQ(campi.Tempo, c.tempo) << c.riga;
    EXPECT_EQ(campi.Marcatore, c.marcatore) << c.riga;
    EXPECT_EQ(campi.Dati, c.dati) << c.riga;
  }
}

TEST(TrameLog, TempoDelRecord) {
  struct Caso {
    const char* testo;
    int64_t atteso;
    bool ok;
  };
  const Caso casi[] = {{"1250", 1250, true}, {"0", 0, true},   {"-5", -5, true},  {"", 0, false},
                       {"12a", 0, false},    {"1.5", 0, false}, {"abc", 0, false}, {"99999999999", 99999999999, true}};
  for (const Caso& c : casi) {
    // Starting from the opposite value shows that the flag is written in both outcomes.
    bool ok = !c.ok;
    EXPECT_EQ(TrameLog::TempoRecord(c.testo, &ok), c.atteso) << c.testo;
    EXPECT_EQ(ok, c.ok) << c.testo;
  }
}

TEST(TrameLog, RecordScrittoERiletto) {
  // The first record of a run started before any block-1 reply: the reply line ends
  // with the blank after "R", and no blank stands before the times.
  EXPECT_EQ(TrameLog::Record(TrameLog::NOME_BLOCCO1, 0, TrameLog::RICHIESTA_BLOCCO1, ""),
            "CMD_READ_MEM1\r\n0 T 4102032161\r\n0 R \r\n");

  const std::string risposta = Risposta(0x44, 88, 0xA5);
  const std::string record = TrameLog::Record(TrameLog::NOME_OBD, 1250, TrameLog::RICHIESTA_OBD, risposta);
  EXPECT_EQ(record, "CMD_READ_OBD_DATA\r\n1250 T 4102034404\r\n1250 R " + Hex(risposta) + "\r\n");

  const size_t inizio = record.rfind("1250 R");
  TrameLog::CampiRiga campi;
  // The 2 taken off the length is the closing CR LF, which would otherwise end up in the hex data.
  ASSERT_TRUE(TrameLog::LeggiRigaRecord(std::string_view(record).substr(inizio, record.size() - inizio - 2), campi));
  EXPECT_EQ(TrameLog::TempoRecord(campi.Tempo), 1250);
  std::string byte;
  EXPECT_EQ(TrameLog::ControllaTrama(campi.Dati, TrameLog::TESTA_OBD, &byte), EsitoTrama::Valida);
  EXPECT_EQ(byte, risposta);
}

}  // namespace
