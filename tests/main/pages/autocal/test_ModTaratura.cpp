// The calibration parameter file and the pressure-compensation recentring.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModBlck.h"
#include "main/pages/autocal/ModTaratura.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/main/pages/autocal/ParametriProva.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/ScritturaCriptata.h"

using ModTaratura::ParametriTaratura;

namespace {

// Guard for the decimal separator that ModGlobFunct holds as a shared setting. The constructor
// notes the value in force before it puts the comma, and the destructor puts the old one back even
// when an ASSERT leaves the test early, so later tests don't inherit the comma. The initialiser of
// prima runs before the constructor's body, which is what makes the saved value the old one.
struct SeparatoreVirgola {
  SeparatoreVirgola() : prima(ModGlobFunct::SeparatoreDecimale()) { ModGlobFunct::ImpostaSeparatoreDecimale(","); }
  ~SeparatoreVirgola() { ModGlobFunct::ImpostaSeparatoreDecimale(prima); }
  std::string prima;
};

}  // namespace

// Each case: the file's lines after a complete file (or in place of it), the fuel, and
// what the parameters hold afterwards (or the refusal naming what was wrong, with
// every parameter as it was).
TEST(ModTaratura, LetturaDelFileParametri) {
  // Has to live until the end of the loop: the cases with "2,5", "900,5" and "0,6" are read while
  // the comma is the separator.
  SeparatoreVirgola virgola;
  CartellaTemporanea cartella;
  struct Caso {
    const char* nome;
    std::vector<std::string> righe;
    bool cng;
    // Called when errore is null, so a case that expects a successful read must give one; calling
    // an empty std::function throws. The refusal cases pass nullptr.
    std::function<void(const ParametriTaratura&)> controlla;
    const char* errore = nullptr;  // a part of the refusal's text; null: read
    bool soloRighe = false;        // the lines alone, without the complete file before them
  };
  const std::vector<Caso> casi = {
      {"LPG value", {"Rpm minimi=900=1100"}, false, [](const ParametriTaratura& p) { EXPECT_EQ(p.RpmMinimi, 900); }},
      {"CNG value", {"Rpm minimi=900=1100"}, true, [](const ParametriTaratura& p) { EXPECT_EQ(p.RpmMinimi, 1100); }},
      {"pieces past the third ignored", {"Rpm Massimo=3000=3200=1"}, true,
       [](const ParametriTaratura& p) { EXPECT_EQ(p.RpmMassimo, 3200); }},
      {"a blank before = is another key", {"TEMP taratura =60", "Rpm minimi=700"}, false,
       [](const ParametriTaratura& p) {
         // 50 is the value put into p before the read. It survives because "TEMP taratura " with
         // its trailing blank does not match the key, and the line is skipped without a refusal.
         EXPECT_EQ(p.TempTaratura, 50);
         EXPECT_EQ(p.RpmMinimi, 700);
       }},
      {"last line wins", {"Rpm minimi=700", "comment", "", "Rpm minimi=800"}, false,
       [](const ParametriTaratura& p) { EXPECT_EQ(p.RpmMinimi, 800); }},
      {"locale and dot decimals", {"Attesa minimo ms=2,5", "Attesa massimo ms=1.25"}, false,
       [](const ParametriTaratura& p) {
         EXPECT_DOUBLE_EQ(p.AttesaMinimoMs, 2.5);
         EXPECT_DOUBLE_EQ(p.AttesaMassimoMs, 1.25);
       }},
      {"integers round halves to even", {"Rpm minimi=900,5", "Rpm Massimo=3001,5"}, false,
       [](const ParametriTaratura& p) {
         // Both inputs lie exactly halfway: 900,5 goes down to the even 900 and 3001,5 goes up to
         // the even 3002. Rounding halves up would give 901 for the first.
         EXPECT_EQ(p.RpmMinimi, 900);
         EXPECT_EQ(p.RpmMassimo, 3002);
       }},
      {"the misspelt keys as they stand",
       {"Max cicli sotto tollorenza non in tolleranza=4", "Tolleranza in correzine minimo %=3"}, false,
       [](const ParametriTaratura& p) {
         EXPECT_EQ(p.MaxCicliSottoTolleranza, 4);
         EXPECT_EQ(p.TolleranzaCorrezioneMinimo, 3);
       }},
      {"keys of no use ignored", {"Massima Correzione us=abc", "Soglia Rilascio %=zz"}, false,
       [](const ParametriTaratura& p) { EXPECT_EQ(p.RpmMinimi, 200); }},
      {"offsets back to 50 and 100 at every read", {"Rpm minimi=650"}, false,
       [](const ParametriTaratura& p) {
         // The test puts 8 and 7 into these two fields before the read, and the file has no line
         // for them here, so 50 and 100 can come only from the read itself.
         EXPECT_EQ(p.MediaPressSohOffset, 50);
         EXPECT_EQ(p.MediaRpmSohOffset, 100);
       }},
      {"no CNG value", {"Attesa minimo ms=2500"}, true, nullptr, "\"Attesa minimo ms\" (CNG value \"\") is not a number"},
      {"not a number", {"Rpm minimi=700", "Rpm Massimo=tremila"}, false, nullptr, "\"Rpm Massimo\""},
      {"no samples", {"Num Campioni minimo=0"}, false, nullptr, "\"Num Campioni minimo\" (LPG value \"0\") is out of its range"},
      {"no high-rpm sampling", {"Rpm Massimo=2500=0"}, true, [](const ParametriTaratura& p) { EXPECT_EQ(p.RpmMassimo, 0); }},
      {"high rpm below its range", {"Rpm Massimo=499"}, false, nullptr, "\"Rpm Massimo\" (LPG value \"499\") is out of its range"},
      {"high rpm near 0 is no 0", {"Rpm Massimo=0,6"}, false, nullptr, "\"Rpm Massimo\" (LPG value \"0,6\") is out of its range"},
      {"a byte above 255", {"Attiva tutti i Cil=256"}, false, nullptr, "out of its range"},
      // A cut or empty file names every key it lacks; only the keys with values of
      // their own (the start's temperature and rpm, the two offsets) may be missing.
      {"empty", {}, false, nullptr, "lacks the parameters \"Attesa minimo ms\", \"Num Campioni minimo\"", true},
      {"cut short", {"Attesa minimo ms=1000", "Num Campioni minimo=5"}, false, nullptr,
       "lacks the parameters \"Freq Campioni minimo ms\", \"Attiva tutti i Cil\"", true},
      {"cut short, the last key named", {"Attesa minimo ms=1000=1000"}, true, nullptr,
       "\"Massima correzione minimo us\", \"Disabilita Centraggio Compensazione\": the file is cut short or empty",
       true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The complete file goes first because the last line for a key wins: the case's own lines then
    // override its values. With soloRighe the text starts empty, which is how the cut and empty
    // files are made.
    std::string testo = c.soloRighe ? std::string() : ParametriProva::Completi();
    for (const std::string& r : c.righe) testo += r + "\r\n";
    const std::string file = cartella.Scrivi("BrimTun.Txt", testo);
    ParametriTaratura p;
    // These values are the witnesses of the checks: 50 and 200 must survive where no line sets
    // them, while 7 and 8 differ from the offsets' defaults, so a reset of the offsets shows.
    p.TempTaratura = 50;
    p.RpmMinimi = 200;
    p.MediaRpmSohOffset = 7;
    p.MediaPressSohOffset = 8;
    // Taken after the four assignments, so that a refusal is compared with the caller's values and
    // not with those of a fresh object.
    const ParametriTaratura prima = p;
    const ModTaratura::EsitoParametri e = ModTaratura::LeggiParametriTaratura(file, c.cng, p);
    if (c.errore) {
      EXPECT_FALSE(e.Letto);
      EXPECT_NE(e.Errore.find(c.errore), std::string::npos) << e.Errore;
      // The whole structure is compared, not just the key at fault. In the case "not a number" the
      // good line "Rpm minimi=700" stands before the bad one, and RpmMinimi must still be 200:
      // values reach the caller's object only once the whole file has been accepted.
      EXPECT_EQ(p, prima) << "a refused file changes nothing";
    } else {
      EXPECT_TRUE(e.Letto) << e.Errore;
      c.controlla(p);
    }
  }
}

// The scrambled form reads as the plain one; a missing file is refused by name, and so
// is every shipped file with all its keys read for both fuels.
TEST(ModTaratura, FileCriptatoMancanteEFornito) {
  CartellaTemporanea cartella;
  std::vector<std::string> righe;
  const std::string completi = ParametriProva::Completi();
  // Cuts the complete text into lines without their "\r\n", the form CodificaFile takes. The text
  // must end in "\r\n": otherwise find gives npos for the last line, f + 2 wraps round to 1 and
  // the loop starts over.
  for (size_t i = 0; i < completi.size();) {
    const size_t f = completi.find("\r\n", i);
    righe.push_back(completi.substr(i, f - i));
    i = f + 2;
  }
  // Added after the complete lines so that they win. The read below asks for CNG, which takes the
  // second value of each line: 1250 and 55, not 950 and 45.
  righe.push_back("Rpm minimi=950=1250");
  righe.push_back("TEMP taratura=45=55");
  const std::string criptato = cartella.Scrivi("TessTun.Txt", ScritturaCriptata::CodificaFile(righe));
  ParametriTaratura p;
  ASSERT_TRUE(ModTaratura::LeggiParametriTaratura(criptato, true, p).Letto);
  EXPECT_EQ(p.RpmMinimi, 1250);
  EXPECT_EQ(p.TempTaratura, 55);

  // p now holds values from a successful read, such as 1250, so a failed read that put back
  // defaults would be noticed as well as one that stored something.
  const ParametriTaratura prima = p;
  const auto mancante = ModTaratura::LeggiParametriTaratura(cartella.File("nessuno.Txt"), false, p);
  EXPECT_FALSE(mancante.Letto);
  EXPECT_NE(mancante.Errore.find("nessuno.Txt"), std::string::npos);
  EXPECT_EQ(p, prima);

  for (const char* nome : {"BrimTun.Txt", "TessTun.Txt"}) {
    const std::string file = std::string(GSK_SOURCE_DIR) + "/data/lng/" + nome;
    std::string testo;
    ASSERT_TRUE(Piattaforma::LeggiFile(file, testo)) << nome;
    // The key is searched with a line end before it and "=" right after it, so it has to start its
    // line and have no blank before the "="; a longer key that merely ends the same way does not
    // count.
    for (const auto& k : ModTaratura::Chiavi())
      EXPECT_NE(testo.find(std::string("\n") + k.Chiave + "="), std::string::npos) << nome << ": " << k.Chiave;
    for (bool cng : {false, true}) {
      ParametriTaratura letti;
      const auto e = ModTaratura::LeggiParametriTaratura(file, cng, letti);
      EXPECT_TRUE(e.Letto) << nome << ": " << e.Errore;
    }
  }
}

namespace {

// Block 9 of the installed layout, with pressures and corrections.
struct Blocco9 {
  // Loads the layout from the settings file into modello, then copies block 9 out of its table.
  // The tests write to the copy b, and pass modello beside it because the functions under test
  // take both.
  Blocco9() {
    ImpostazioniProgramma impostazioni;
    ModBlck::LeggiFileImpostazioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", modello, impostazioni, false);
    b = modello.TabellaBlocchi[BLOCCO_COMP_PRESSIONE];
  }
  // Point k takes two neighbouring elements: pressure at 2k, correction at 2k + 1. Fifteen points
  // fill elements 0 to 29, which leaves 30 and 31 for the enable flag and the index. Both vectors
  // need at least 15 entries, since operator[] does not check.
  void Coppie(std::vector<int32_t> pressioni, std::vector<int32_t> correzioni) {
    for (int k = 0; k < 15; ++k) {
      b.ImpostaValore(2 * k, pressioni[static_cast<size_t>(k)]);
      b.ImpostaValore(2 * k + 1, correzioni[static_cast<size_t>(k)]);
    }
  }
  std::vector<int32_t> Pressioni() const {
    std::vector<int32_t> v;
    for (int k = 0; k < 15; ++k) v.push_back(b.Valore(2 * k));
    return v;
  }
  ModelloEcu modello;
  RecBloccoEcu b;
};

// Fifteen evenly spaced values, one for each point: Scala(800, 100) gives 800, 900 and so on up to
// 2200.
std::vector<int32_t> Scala(int32_t da, int32_t passo) {
  std::vector<int32_t> v;
  for (int k = 0; k < 15; ++k) v.push_back(da + passo * k);
  return v;
}

}  // namespace

// The point halfway to the first zero correction moves onto the measured pressure;
// with no zero correction the gap between points 5 and 6 does; nothing goes below 0;
// the corrections stay; the index and the enable flag are set.
TEST(ModTaratura, RicentraturaCompensazione) {
  // Fifteen pairs plus elements 30 and 31 make 32. A layout of another size stops the test here,
  // before elements are written and read by number.
  ASSERT_EQ(Blocco9().b.NumeroVariabili(), 32);
  std::vector<int32_t> correzioni(15, 0);
  correzioni[0] = 30;
  correzioni[1] = 20;
  correzioni[2] = 10;
  std::vector<int32_t> senzaZero(15, 5);
  // With first zero index i, the point moved onto the measured pressure lies midway between points
  // i - 1 and i. For i = 3 on 800, 900, 1000, 1100 that is 1050; a measured 1200 shifts the table
  // by 1200 - 1050 = +150. Without a zero, i = 6 gives (1300 + 1400) / 2 = 1350, and 1000 shifts
  // it by -350. With i = 0 there is no point before it, so point 0 itself is used: 1000 - 800 =
  // +200.
  struct Caso {
    const char* nome;
    std::vector<int32_t> pressioni, correzioni;
    int32_t misurata;
    std::vector<int32_t> attese;
    // Expected in element 31: the position of the first zero correction, counted from 0, or 6 when
    // there is none. The measured 100 of the third case gives a shift of 100 - 1050 = -950, so 800
    // and 900 would become -150 and -50 and are held at 0, while 1000 becomes 50.
    int32_t indice;
  } casi[] = {
      {"first zero at point 3: +150", Scala(800, 100), correzioni, 1200, Scala(950, 100), 3},
      {"no zero correction: i = 6", Scala(800, 100), senzaZero, 1000, Scala(800 + 1000 - 1300 - 50, 100), 6},
      {"low points held at 0", Scala(800, 100), correzioni, 100, {0, 0, 50, 150, 250, 350, 450, 550, 650, 750, 850, 950, 1050, 1150, 1250}, 3},
      {"first correction already 0: the first point moves onto the pressure", Scala(800, 100),
       std::vector<int32_t>(15, 0), 1000, Scala(1000, 100), 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Blocco9 b;
    b.Coppie(c.pressioni, c.correzioni);
    ASSERT_TRUE(ModTaratura::RicentraCompensazionePressione(c.misurata, b.b, "", b.modello));
    EXPECT_EQ(b.Pressioni(), c.attese);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(b.b.Valore(2 * k + 1), c.correzioni[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(b.b.Valore(31), c.indice);
    EXPECT_EQ(b.b.Valore(30), 1);
  }
}

// The preset's table replaces the ECU's before the shift, so a second run starts from
// the preset again; a file without the section leaves the block alone.
TEST(ModTaratura, RicentraturaDalPreset) {
  CartellaTemporanea cartella;
  Blocco9 preset;
  std::vector<int32_t> correzioni(15, 0);
  correzioni[0] = 30;
  correzioni[1] = 20;
  correzioni[2] = 10;
  preset.Coppie(Scala(800, 100), correzioni);
  // The preset row is the block coded as an ECU reply and written as hexadecimal text, so the
  // reader has to decode it the way it would a reply from the link.
  const std::string riga = ModGlobFunct::ConvertiTestoInEsadecimale(ModBlck::CodificaBloccoComeRisposta(preset.b, 0x38));
  // Another section with a row of its own comes first, so the table must be found by its section
  // name and not by its place in the file.
  const std::string file = cartella.Scrivi("preset.xbm", "[BLK_1]\r\n00\r\n[COM_PRESS]\r\n" + riga + "\r\n");
  const std::string senza = cartella.Scrivi("senza.xbm", "[BLK_1]\r\n00\r\n");

  Blocco9 ecu;
  // Chosen so that using the ECU's own table would show: with no zero the index would be 6, the
  // midpoint (2050 + 2060) / 2 = 2055, and the pressures would start at 2000 + 1200 - 2055 = 1145
  // in steps of 10, instead of at 950 in steps of 100.
  ecu.Coppie(Scala(2000, 10), std::vector<int32_t>(15, 1));  // already shifted, no zero
  ASSERT_TRUE(ModTaratura::RicentraCompensazionePressione(1200, ecu.b, file, ecu.modello));
  EXPECT_EQ(ecu.Pressioni(), Scala(950, 100));
  EXPECT_EQ(ecu.b.Valore(31), 3);

  Blocco9 intatto;
  intatto.Coppie(Scala(700, 50), correzioni);
  const RecBloccoEcu prima = intatto.b;
  EXPECT_FALSE(ModTaratura::LeggiCompensazionePressione(senza, intatto.b, intatto.modello));
  EXPECT_FALSE(ModTaratura::LeggiCompensazionePressione(cartella.File("manca.xbm"), intatto.b, intatto.modello));
  // The section exists here, but its row holds just three bytes, too few for the block. The read
  // must fail without having stored part of them, which the comparison with prima below checks.
  const std::string rotto = cartella.Scrivi("rotto.xbm", "[COM_PRESS]\r\n420125\r\n");
  EXPECT_FALSE(ModTaratura::LeggiCompensazionePressione(rotto, intatto.b, intatto.modello));
  EXPECT_EQ(intatto.b, prima);
}
