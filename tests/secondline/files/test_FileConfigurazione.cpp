// The configuration file's text: the lines it is written with, the tables' encodings
// and limits, the correction entries under either decimal separator, and the checked
// reader that refuses a damaged file naming its section.
#include <gtest/gtest.h>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/link/DizionarioSecondaLinea.h"
#include "tests/secondline/support/DizionariInstallati.h"

namespace F = FileConfigurazioneZU740;

namespace {

std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

std::string Sequenza(size_t n, int da) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((da + static_cast<int>(i)) & 0xFF));
  return s;
}

F::DatiFileConfigurazione Dati() {
  F::DatiFileConfigurazione d;
  d.Blocco2 = Sequenza(F::LUNGHEZZA_BLOCCO2, 1);
  d.Blocco3 = Sequenza(F::LUNGHEZZA_BLOCCO3, 20);
  d.Blocco7 = Sequenza(F::LUNGHEZZA_BLOCCO7, 100);
  d.CompTempGas = Sequenza(32, 0);
  d.CompTempRid = Sequenza(32, 200);
  d.CompPress = Sequenza(64, 50);
  d.CompSmag = Sequenza(64, 150);
  for (size_t k = 0; k < 4; ++k) d.Campioni[k] = Sequenza(F::LUNGHEZZA_CAMPIONI, static_cast<int>(k) * 7);
  d.Campioni[F::CAMPIONI_BENZINA][0] = static_cast<char>(0xB2);  // a sample line that begins "B2"
  d.Campioni[F::CAMPIONI_GAS][0] = static_cast<char>(0xB3);
  for (size_t k = 0; k < F::VOCI_CORREZIONE; ++k) d.Correzione[k] = static_cast<float>(k) * 0.104f - 3.5f;
  d.Correzione[182] = 1.25f;
  d.Correzione[191] = 157;
  return d;
}

std::vector<std::string> Righe(const std::string& testo) {
  std::vector<std::string> r = ModCript::DividiRighe(testo);
  if (!r.empty() && r.back().empty()) r.pop_back();
  return r;
}

std::string Unisci(const std::vector<std::string>& righe) {
  std::string t;
  for (const auto& r : righe) t += r + "\r\n";
  return t;
}

}  // namespace

TEST(FileConfigurazione, RigheDelFileScritto) {
  const std::string testo = F::Componi(Dati(), "ZU740", "14/12/2010 10:20:30", ",");
  const std::vector<std::string> r = Righe(testo);
  ASSERT_EQ(r.size(), F::RIGHE_FILE);
  EXPECT_EQ(testo.substr(testo.size() - 2), "\r\n");
  EXPECT_EQ(r[0], "[INFO]");
  EXPECT_EQ(r[1], "Release  ver 02.02.00 - 14/12/2010  ZU740, file created 14/12/2010 10:20:30");
  const std::vector<std::string> intestazioni = {"[BLK2]", "[BLK3]", "[BLK7]", "[BLKCompTempGas]",
                                                 "[BLKCompTempRid]", "[BLKCompPress]", "[BLKCompSmag]", "[SMPL_BNZ0]",
                                                 "[SMPL_BNZ1]", "[SMPL_GAS0]", "[SMPL_GAS1]", "[COR]"};
  for (size_t k = 0; k < intestazioni.size(); ++k) EXPECT_EQ(r[2 + 2 * k], intestazioni[k]);
  EXPECT_EQ(r[3], "B2" + Hex(Dati().Blocco2));
  EXPECT_EQ(r[5].size(), 2u + 148u);
  EXPECT_EQ(r[7].size(), 192u);
  EXPECT_EQ(r[15].size(), 128u);
  EXPECT_EQ(r[17].substr(0, 4), "B201");
  EXPECT_EQ(r[23].size(), 480u);
  EXPECT_EQ(r[25], "-3,5 ");
  EXPECT_EQ(r[26], "-3,396 ");
  EXPECT_EQ(r[25 + 182], " 1,25 ");
  EXPECT_EQ(r[25 + 191], " 157 ");
  EXPECT_EQ(F::TestoCorrezione(0.0f, "."), " 0 ");
  EXPECT_EQ(F::TestoCorrezione(-0.208f, "."), "-0.208 ");
  EXPECT_EQ(F::TestoCorrezione(12345678.0f, "."), " 1.234568E+07 ");
}

TEST(FileConfigurazione, CodificheETabelleLimitate) {
  F::TabellaCompensazione gas{}, rid{}, press{}, smag{};
  gas[0] = 200;     // axis above 127
  gas[2] = -128;    // the lowest axis: written as 00
  gas[3] = -1;
  rid[1] = -150;    // correction below -100
  rid[5] = 101;
  press[0] = 5000;  // axis above 4000
  press[1] = -1;
  press[2] = -7;    // no negative axis
  smag[0] = 25000;
  smag[1] = 100;
  const std::string g = F::CodificaCompensazioneTemperatura(gas);
  const std::string r = F::CodificaCompensazioneTemperatura(rid);
  const std::string p = F::CodificaCompensazioneParola(press, F::ASSE_MASSIMO_PRESSIONE);
  const std::string s = F::CodificaCompensazioneParola(smag, F::ASSE_MASSIMO_SMAGRIMENTO);
  ASSERT_EQ(g.size(), 32u);
  ASSERT_EQ(p.size(), 64u);
  EXPECT_EQ(Hex(g.substr(0, 4)), "7F0000FF");
  EXPECT_EQ(Hex(r.substr(0, 6)), "009C00000064");
  EXPECT_EQ(Hex(p.substr(0, 6)), "A00FFFFF0000");
  EXPECT_EQ(Hex(s.substr(0, 4)), "204E6400");
  // The tables keep the values as held to their ranges.
  EXPECT_EQ(gas[0], 127);
  EXPECT_EQ(gas[2], -128);
  EXPECT_EQ(rid[1], -100);
  EXPECT_EQ(rid[5], 100);
  EXPECT_EQ(press[0], 4000);
  EXPECT_EQ(press[2], 0);
  EXPECT_EQ(smag[0], 20000);
  // And back from the bytes.
  EXPECT_EQ(F::DecodificaCompensazioneTemperatura(g)[0], 127);
  EXPECT_EQ(F::DecodificaCompensazioneTemperatura(g)[3], -1);
  EXPECT_EQ(F::DecodificaCompensazioneTemperatura(r)[1], -100);
  EXPECT_EQ(F::DecodificaCompensazioneParola(p)[0], 4000);
  EXPECT_EQ(F::DecodificaCompensazioneParola(p)[1], -1);
  EXPECT_EQ(F::DecodificaCompensazioneParola(s)[0], 20000);
}

// A correction written with a comma or a point reads as the same number, whichever
// separator the reading user has.
TEST(FileConfigurazione, CorrezioneConVirgolaOPunto) {
  for (const char* scritto : {",", "."}) {
    for (float v : {-0.208f, 1.25f, 0.104f, 23.424f, 0.0f, 157.0f, 1.5e-5f}) {
      const std::string t = F::TestoCorrezione(v, scritto);
      const std::optional<float> letto = F::LeggiCorrezione(t);
      ASSERT_TRUE(letto) << t;
      EXPECT_FLOAT_EQ(*letto, v) << t;
    }
  }
  for (const char* no : {"", "  ", "1,2,3", "abc", "1.5x", "1e999"}) EXPECT_FALSE(F::LeggiCorrezione(no)) << no;
  EXPECT_FLOAT_EQ(*F::LeggiCorrezione("  +2,5  "), 2.5f);
}

TEST(FileConfigurazione, RiletturaDiUnFileScritto) {
  const F::DatiFileConfigurazione d = Dati();
  const std::string testo = F::Componi(d, "ZU740", "01/02/2003 04:05:06", ",");
  F::ContenutoFileConfigurazione c;
  F::GuastoFileConfigurazione errore;
  ASSERT_TRUE(F::Leggi(testo, c, errore)) << errore.Sezione;
  EXPECT_EQ(c.Dati.Blocco2, d.Blocco2);  // the sample line "B200..." is no block line
  EXPECT_EQ(c.Dati.Blocco3, d.Blocco3);
  EXPECT_EQ(c.Dati.Blocco7, d.Blocco7);
  EXPECT_EQ(c.Dati.CompTempGas, d.CompTempGas);
  EXPECT_EQ(c.Dati.CompTempRid, d.CompTempRid);
  EXPECT_EQ(c.Dati.CompPress, d.CompPress);
  EXPECT_EQ(c.Dati.CompSmag, d.CompSmag);
  EXPECT_TRUE(c.HaCompSmag);
  EXPECT_EQ(c.Dati.Campioni[F::CAMPIONI_CORRETTI], d.Campioni[F::CAMPIONI_CORRETTI]);
  for (size_t k = 0; k < F::VOCI_CORREZIONE; ++k) EXPECT_FLOAT_EQ(c.Dati.Correzione[k], d.Correzione[k]) << k;
  EXPECT_EQ(F::LeggiCampioni(testo), d.Campioni);

  // Lines in any place, blanks and empty lines around them, LF alone.
  std::vector<std::string> r = Righe(testo);
  r.insert(r.begin() + 4, "");
  r[3] = "   " + r[3] + "  ";
  std::string lf;
  for (const auto& x : r) lf += x + "\n";
  ASSERT_TRUE(F::Leggi(lf, c, errore)) << errore.Sezione;
  EXPECT_EQ(c.Dati.Blocco2, d.Blocco2);
}

// What a file may lack, and what makes it damaged: each case names its section, in
// the built-in English and in the Italian dictionary's words.
TEST(FileConfigurazione, FileDanneggiatoRifiutato) {
  const std::vector<std::string> buone = Righe(F::Componi(Dati(), "ZU740", "x", "."));
  auto senza = [&](size_t da, size_t n) {
    std::vector<std::string> r = buone;
    r.erase(r.begin() + static_cast<std::ptrdiff_t>(da), r.begin() + static_cast<std::ptrdiff_t>(da + n));
    return r;
  };
  auto con = [&](size_t riga, std::string testo) {
    std::vector<std::string> r = buone;
    r[riga] = std::move(testo);
    return r;
  };
  DizionarioSecondaLinea italiano;
  italiano.TestiDizionario = DizionariInstallati::Voci("Italiano.diz");
  const struct {
    const char* Caso;
    std::vector<std::string> Righe;
    const char* Sezione;           // nullptr: the file is good
    const char* Errore = nullptr;  // the whole text, where the case checks it
    const char* Italiano = nullptr;
  } casi[] = {
      {"block 2 cut short", con(3, buone[3].substr(0, 20)), "[BLK2]",
       "[BLK2] (line B2) does not hold 28 hexadecimal digits", "[BLK2] (riga B2) non contiene 28 cifre esadecimali"},
      {"no block 3 line", senza(4, 2), "[BLK3]", "[BLK3] (line B3) is missing (it should hold 148 hexadecimal digits)",
       "[BLK3] (riga B3) manca (dovrebbe contenere 148 cifre esadecimali)"},
      {"block 3 not hexadecimal", con(5, "B3" + std::string(147, '0') + "G"), "[BLK3]"},
      {"block 7 with 190 digits", con(7, std::string(190, 'A')), "[BLK7]",
       "[BLK7] does not hold 192 hexadecimal digits or an empty line",
       "[BLK7] non contiene n\xE9 192 cifre esadecimali n\xE9 una riga vuota"},
      {"block 7 with blanks", con(7, " " + buone[7].substr(1)), "[BLK7]"},
      {"no block 7 section", senza(6, 2), "[BLK7]",
       "[BLK7] is missing (it should hold 192 hexadecimal digits or an empty line)",
       "[BLK7] manca (dovrebbe contenere 192 cifre esadecimali o una riga vuota)"},
      {"no reducer table", senza(10, 2), "[BLKCompTempRid]",
       "[BLKCompTempRid] is missing (it should hold 64 hexadecimal digits)",
       "[BLKCompTempRid] manca (dovrebbe contenere 64 cifre esadecimali)"},
      {"pressure table at the end", con(13, "F"), "[BLKCompPress]"},
      {"lean-out table short", con(15, std::string(126, '0')), "[BLKCompSmag]"},
      {"corrected samples short", con(23, std::string(478, '0')), "[SMPL_GAS1]"},
      {"100 correction lines", senza(125, 92), "[COR]", "[COR] should hold 192 numbers, and its entry 100 is missing",
       "[COR] dovrebbe contenere 192 numeri, e la sua voce 100 manca"},
      {"a correction that is no number", con(100, "1.2.3"), "[COR]",
       "[COR] should hold 192 numbers, and its entry 75 is not a number",
       "[COR] dovrebbe contenere 192 numeri, e la sua voce 75 non \xE8 un numero"},
      {"no correction section", senza(24, 193), "[COR]", "[COR] is missing (it should hold 192 numbers)",
       "[COR] manca (dovrebbe contenere 192 numeri)"},
      {"an ECU without block 7", con(7, ""), nullptr},
      {"no lean-out table", senza(14, 2), nullptr},
      {"no corrected samples", senza(22, 2), nullptr},
      {"no sample section at all", senza(16, 8), nullptr},
  };
  for (const auto& k : casi) {
    F::ContenutoFileConfigurazione c;
    c.Dati.Blocco2 = "prima";
    F::GuastoFileConfigurazione guasto;
    const bool letto = F::Leggi(Unisci(k.Righe), c, guasto);
    const std::string errore = F::TestoGuasto(DizionarioSecondaLinea{}, guasto);
    if (!k.Sezione) {
      EXPECT_TRUE(letto) << k.Caso << ": " << errore;
      continue;
    }
    EXPECT_FALSE(letto) << k.Caso;
    EXPECT_EQ(errore.rfind(k.Sezione, 0), 0u) << k.Caso << ": " << errore;
    if (k.Errore) {
      EXPECT_EQ(errore, k.Errore) << k.Caso;
    }
    if (k.Italiano) EXPECT_EQ(F::TestoGuasto(italiano, guasto), k.Italiano) << k.Caso;
    EXPECT_EQ(c.Dati.Blocco2, "prima") << k.Caso;  // nothing of it is taken
  }
  F::ContenutoFileConfigurazione c;
  F::GuastoFileConfigurazione errore;
  ASSERT_TRUE(F::Leggi(Unisci(con(7, "")), c, errore));
  EXPECT_TRUE(c.Dati.Blocco7.empty());
  ASSERT_TRUE(F::Leggi(Unisci(senza(14, 2)), c, errore));
  EXPECT_FALSE(c.HaCompSmag);
  EXPECT_TRUE(c.Dati.CompSmag.empty());
  // Without "[SMPL_GAS1]" the corrected samples are zeros, whatever the others hold.
  ASSERT_TRUE(F::Leggi(Unisci(senza(22, 2)), c, errore));
  EXPECT_EQ(c.Dati.Campioni[F::CAMPIONI_CORRETTI], std::string(F::LUNGHEZZA_CAMPIONI, '\0'));
}

TEST(FileConfigurazione, SezioniDeiCampioni) {
  const std::string corta = "[SMPL_BNZ1]\r\n0102\r\n [SMPL_GAS0]\r\nFFFF\r\n[SMPL_GAS1]\r\nZZ\r\n";
  const std::array<std::string, 4> c = F::LeggiCampioni(corta);
  for (const auto& t : c) ASSERT_EQ(t.size(), F::LUNGHEZZA_CAMPIONI);
  EXPECT_EQ(c[F::CAMPIONI_BENZINA], std::string(240, '\0'));
  EXPECT_EQ(Hex(c[F::CAMPIONI_STORICO].substr(0, 3)), "010200");  // a short line fills the start
  EXPECT_EQ(c[F::CAMPIONI_GAS], std::string(240, '\0'));          // the header with a blank is none
  EXPECT_EQ(c[F::CAMPIONI_CORRETTI], std::string(240, '\0'));     // not hexadecimal
  EXPECT_EQ(F::LeggiCampioni("[SMPL_BNZ0]\r\n" + std::string(500, 'A'))[0], std::string(240, '\xAA'));
}

TEST(FileConfigurazione, TipoDelFile) {
  EXPECT_EQ(F::TipoDaPercorso("/r/LNG/Default.Xar"), F::TipoFile::Xar);
  EXPECT_EQ(F::TipoDaPercorso("C:\\x\\auto.TZV"), F::TipoFile::Tzv);
  EXPECT_EQ(F::TipoDaPercorso("auto.txt"), F::TipoFile::Altro);
  EXPECT_EQ(F::TipoDaPercorso("ar"), F::TipoFile::Altro);
}
