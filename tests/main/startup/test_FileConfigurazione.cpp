// The configuration file format: section table, notes that cannot forge a key, the
// section lookup and the checks of a section's value line.

#include <gtest/gtest.h>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/startup/FileConfigurazione.h"
#include "tests/main/startup/BancoConfigurazione.h"
#include "tests/support/CartellaTemporanea.h"

using namespace FileConfigurazione;

namespace {

std::string Esa(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

std::string Frame(uint8_t comando, std::string_view dati) { return Esa(TramaEcu::CostruisciRisposta(comando, 0, dati)); }

}  // namespace

TEST(FileConfigurazione, SezioniNellOrdineFissoConLeLoroChiavi) {
  const char* attese[NUMERO_SEZIONI] = {
      "[INFO]", "[NOTE]", "[FW]", "[COLL]", "[BLK_1]", "[BLK_2]", "[BLK_3]", "[BLK_5]", "[BLK_6]", "[MAP_0]", "[MAP_1]",
      "[MAP_2]", "[MAP_3]", "[MAP_4]", "[RIT_COM]", "[COM_GAS]", "[COM_RID]", "[COM_PRESS]", "[COM_SMAG]",
      "[EMULA_LAMBDA]", "[TBenz]", "[TGas]", "[TRisult]", "[TIsto]", "[TBenzExt]", "[TGasExt]", "[TRisultExt]",
      "[TIstoExt]", "[BitBloccaMappa]", "[OBD_DATA]", "[OBD_DATA_DAT2]", "[ERROR_ECU]", "[FREEZE_FRAME]",
      "[VET_RPM_0]", "[VET_RPM_1]", "[VET_TINJ_0]", "[VET_TINJ_1]", "[BLK_DINST]", "[COM_MULTIAIR]",
      "[OBD_DATA_VAR]", "[OBD_DATA_DAT3]", "[OBD_ERR]", "[OBD_INFO_ERR]"};
  ContenutoConfigurazione c;
  std::vector<std::string> righe = ModCript::DividiRighe(ComponiTesto(c));
  ASSERT_EQ(righe.size(), 2u * NUMERO_SEZIONI + 1);  // key, value, ..., then the final line end
  for (int i = 0; i < NUMERO_SEZIONI; ++i) {
    EXPECT_EQ(Sezione(i).Chiave, attese[i]);
    EXPECT_EQ(righe[2 * static_cast<size_t>(i)], attese[i]);
    EXPECT_EQ(TrovaSezione(attese[i]), i);
  }
  // Section names are memory zones, not block numbers.
  EXPECT_EQ(SezioneDelBlocco(BLOCCO_SERVIZIO), SEZ_BLK_6);
  EXPECT_EQ(SezioneDelBlocco(BLOCCO_COLLAUDO), SEZ_COLL);
  EXPECT_EQ(SezioneDelBlocco(BLOCCO_IDENTITA), -1);
  EXPECT_EQ(Sezione(SEZ_MAP_4).LunghezzaDati, 112);
  EXPECT_EQ(Sezione(SEZ_MAP_3).Offset, 330);
}

TEST(FileConfigurazione, LeNoteNonPossonoFingereUnaChiave) {
  // A note line "[BLK_3]" followed by hexadecimal text used to read as a section.
  const std::string falso = Frame(0x0E, std::string(75, '\x07'));
  const std::vector<std::string> casi = {
      "",
      "one line",
      "first\r\nsecond\r\n",
      "[BLK_3]\r\n" + falso,
      "\\[BLK_3]\r\n\\\\ and a backslash",
      "lone\nLF\rand CR",
      "[NOTE]\r\n[FW]\r\n",
  };
  CartellaTemporanea cartella;
  for (const std::string& note : casi) {
    SCOPED_TRACE(note);
    ContenutoConfigurazione c;
    c.Valori[SEZ_NOTE] = note;
    c.Valori[SEZ_BLK_3] = Frame(0x0E, std::string(75, '\x01'));
    c.Valori[SEZ_FW] = "AA";
    const std::string percorso = cartella.File("note.cbm");
    ASSERT_TRUE(ScriviFile(percorso, c));

    std::optional<SezioniLette> s = LeggiSezioni(percorso);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Duplicate.empty());
    EXPECT_EQ(s->Valore(SEZ_BLK_3), c.Valori[SEZ_BLK_3]);
    EXPECT_EQ(s->Valore(SEZ_FW), "AA");
    std::string riga;
    EXPECT_TRUE(ModMain::LeggiRigaDopoChiave(percorso, "[BLK_3]", riga));
    EXPECT_EQ(riga, c.Valori[SEZ_BLK_3]);
    // What was typed comes back, with its line breaks as CR LF.
    std::string attesa;
    for (size_t i = 0; i < note.size(); ++i) {
      if (note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n') continue;
      attesa += (note[i] == '\r' || note[i] == '\n') ? std::string("\r\n") : std::string(1, note[i]);
    }
    EXPECT_EQ(LeggiNote(percorso).value_or("?"), attesa);
    EXPECT_EQ(s->Note, attesa);
  }
}

TEST(FileConfigurazione, LeggiRigaDopoChiave) {
  CartellaTemporanea cartella;
  const std::string f = cartella.Scrivi("a.cbm", "[INFO]\r\nx\r\n[FW]\r\n4201\r\n[BLK_1]\r\n");
  std::string riga = "old";
  EXPECT_TRUE(ModMain::LeggiRigaDopoChiave(f, "[FW]", riga));
  EXPECT_EQ(riga, "4201");
  EXPECT_FALSE(ModMain::LeggiRigaDopoChiave(f, "[BLK_1]", riga));  // the key is the last line
  EXPECT_EQ(riga, "");
  EXPECT_FALSE(ModMain::LeggiRigaDopoChiave(f, "[fw]", riga));     // case counts
  EXPECT_FALSE(ModMain::LeggiRigaDopoChiave(cartella.File("none.cbm"), "[FW]", riga));
  // LF alone is read too; a key twice is ambiguous.
  const std::string g = cartella.Scrivi("b.cbm", "[FW]\n11\n[NOTE]\n[FW]\n22\n");
  EXPECT_FALSE(ModMain::LeggiRigaDopoChiave(g, "[FW]", riga));
  EXPECT_TRUE(ModMain::LeggiRigaDopoChiave(g, "[NOTE]", riga));
  EXPECT_EQ(riga, "[FW]");
}

TEST(FileConfigurazione, VerificaSezione) {
  BancoConfigurazione banco;
  const ModelloEcu* m = &banco.Modello;
  const std::string blk2 = Frame(0x0D, std::string(17, '\x02'));
  std::string xorErrato = blk2;
  xorErrato.back() = xorErrato.back() == '0' ? '1' : '0';
  std::string lenErrato = blk2;
  lenErrato[5] = '6';  // length byte 0x16 for a 0x15 frame
  struct Caso {
    int Sezione;
    std::string Riga;
    bool Lunghezza;
    std::string Motivo;  // "" = good
  } casi[] = {
      {SEZ_BLK_2, "", true, ""},
      {SEZ_BLK_2, blk2, true, ""},
      {SEZ_BLK_2, blk2.substr(0, blk2.size() - 1), true, "odd number"},
      {SEZ_BLK_2, blk2.substr(0, blk2.size() - 2), false, "length byte"},
      {SEZ_BLK_2, "42010G", true, "not hexadecimal"},
      {SEZ_BLK_2, xorErrato, true, "checksum"},
      {SEZ_BLK_2, lenErrato, true, "length byte"},
      {SEZ_BLK_2, Frame(0x0E, std::string(17, '\x02')), true, "command 0x0E instead of 0x0D"},
      {SEZ_BLK_2, Frame(0x0D, std::string(16, '\x02')), true, "16 data bytes instead of 17"},
      {SEZ_BLK_2, Frame(0x0D, std::string(16, '\x02')), false, ""},
      {SEZ_BLK_2, Esa(TramaEcu::CostruisciRisposta(0x0D, 254, "")), false, "failed"},
      {SEZ_BLK_2, "41020D" + Esa(std::string(1, 0x41 ^ 0x02 ^ 0x0D)), false, "not an ECU reply"},
      {SEZ_MAP_4, Frame(0x12, std::string(112, '\x80')), false, ""},
      {SEZ_MAP_4, Frame(0x12, std::string(110, '\x80')), false, "110 data bytes instead of 112"},
      {SEZ_FW, Frame(0x21, std::string(38, 'A')), false, ""},
      {SEZ_TRISULT_EXT, Esa(std::string(240, '\x05')), false, ""},
      {SEZ_TRISULT_EXT, Esa(std::string(239, '\x05')), false, "239 bytes instead of 240"},
      {SEZ_NOTE, "[whatever", false, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(Sezione(c.Sezione).Chiave) + " " + c.Riga.substr(0, 20));
    std::string motivo = VerificaSezione(c.Sezione, c.Riga, m, c.Lunghezza);
    if (c.Motivo.empty())
      EXPECT_EQ(motivo, "");
    else
      EXPECT_NE(motivo.find(c.Motivo), std::string::npos) << motivo;
  }
}

TEST(FileConfigurazione, Blk3DiVecchieVersioniConChecksumRicevuto) {
  BancoConfigurazione banco;
  std::string dati(75, '\0');
  dati[14] = 1;
  dati[16] = 3;
  dati[21] = 2;
  std::string trama = TramaEcu::CostruisciRisposta(0x0E, 0, dati);
  // What earlier releases saved: bytes 19..26 set, the checksum as received.
  std::string storico = trama;
  storico[26] = 1;
  storico[21] = 1;
  EXPECT_TRUE(Blk3ConChecksumStorico(Esa(storico)));
  EXPECT_EQ(VerificaSezione(SEZ_BLK_3, Esa(storico), &banco.Modello, true), "");
  // The same damage elsewhere in the frame is a damaged file.
  std::string guasto = trama;
  guasto[40] = static_cast<char>(guasto[40] ^ 0x10);
  EXPECT_NE(VerificaSezione(SEZ_BLK_3, Esa(guasto), &banco.Modello, true), "");
  // And the leniency is for "[BLK_3]" only.
  std::string blk6 = TramaEcu::CostruisciRisposta(0x6E, 0, std::string(99, '\0'));
  blk6[26] = 1;
  EXPECT_NE(VerificaSezione(SEZ_BLK_6, Esa(blk6), &banco.Modello, true), "");
}
