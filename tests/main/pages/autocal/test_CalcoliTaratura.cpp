// The arithmetic of the calibration's phases 3 to 6, case tables.

#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "main/pages/autocal/CalcoliTaratura.h"

using namespace Taratura;
using namespace Taratura::Calcoli;

TEST(CalcoliTaratura, MedieETestoUgelli) {
  EXPECT_EQ(Media(1000 + 1001 + 1002, 3), 1001);
  EXPECT_EQ(Media(1000 + 1001, 2), 1000) << "halves go to the even neighbour";
  EXPECT_EQ(Media(1001 + 1002, 2), 1002);
  EXPECT_EQ(Media(5000, 0), 0) << "no samples, no division";

  // With the first field true, the correction is shown in milliseconds with one decimal, halves
  // going to the even digit: 1250 gives 1,2 and 1350 gives 1,4. With it false, the result is
  // (riferimento + correzione) x 128 / riferimento, so 500 on 2000 gives 160; -64 and 320 are held
  // to 0 and 255, and a zero reference gives dashes instead of a division.
  struct Caso {
    bool retta;
    int32_t correzione, riferimento;
    const char* testo;
  } casi[] = {
      {true, 0, 0, "0 (ms)   "},       {true, 1250, 0, "1,2 (ms)   "}, {true, 1350, 0, "1,4 (ms)   "},
      {true, -2500, 0, "-2,5 (ms)   "}, {false, 500, 0, "---"},        {false, 500, 2000, "160"},
      {false, -3000, 2000, "0"},        {false, 3000, 2000, "255"},     {false, 0, 1, "128"},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(TestoUgelli(c.retta, c.correzione, c.riferimento, ","), c.testo) << c.correzione << " / " << c.riferimento;
}

TEST(CalcoliTaratura, IniettoriValoreInizialeTolleranzaECorrezione) {
  // The start value is the larger of 2500 - 2000 = 500 and the third argument, but not below 0;
  // with the flag false it is 0.
  EXPECT_EQ(ValoreIniziale(true, 2500, 300, 2000), 500);
  EXPECT_EQ(ValoreIniziale(true, 2500, 600, 2000), 600);
  EXPECT_EQ(ValoreIniziale(true, 1000, -100, 2000), 0);
  EXPECT_EQ(ValoreIniziale(false, 2500, 300, 2000), 0);

  // A deviation of exactly 5 % (100 on 2000) still passes.
  EXPECT_TRUE(InTolleranza(5, 2100, 2000));
  EXPECT_FALSE(InTolleranza(5, 2200, 2000));
  EXPECT_TRUE(InTolleranza(0, 2000, 2000));

  // The correction is step percent of media - riferimento, halves to even: 50 % of 5 gives 2, of 7
  // gives 4. It is held within plus or minus massimo. With linea true it also goes no lower than
  // -elemento6, so -300 becomes -100 when that element is 100.
  struct Caso {
    int32_t step, media, riferimento, massimo, elemento6;
    bool linea;
    int32_t attesa;
  } casi[] = {
      {50, 2200, 2000, 1000, 0, false, 100},  {50, 2200, 2000, 80, 0, false, 80},
      {50, 1900, 2000, 1000, 0, false, -50},  {50, 1800, 2000, 80, 0, false, -80},
      {50, 2005, 2000, 1000, 0, false, 2},    {50, 2007, 2000, 1000, 0, false, 4},
      {100, 1700, 2000, 1000, 100, true, -100}, {100, 1700, 2000, 1000, 100, false, -300},
      {50, 2000, 1900, 30, 0, false, 30},     {100, 1800, 1900, 1000, 40, true, -40},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(Correzione(c.step, c.media, c.riferimento, c.massimo, c.elemento6, c.linea), c.attesa)
        << c.media << " against " << c.riferimento;
}

TEST(CalcoliTaratura, LimiteDelTempoDiIniezione) {
  // The active cylinder asks for 2000 - 1500 - 100 = 400, taken to the nearest whole step of
  // risoluzione: 384 for both 128 and 64, while 1000 becomes 1024. A correction below the limit is
  // replaced and 0 returned; one already above it, or an empty list, leaves it alone and returns
  // -1.
  struct Caso {
    int32_t correzione, risoluzione;
    std::vector<Cilindro> cilindri;
    int32_t attesa;
    int16_t esito;
  } casi[] = {
      {-50, 128, {{1, 100, 1500}}, 384, 0},
      {450, 128, {{1, 100, 1500}}, 450, -1},
      {-50, 64, {{1, 100, 1500}}, 384, 0},
      // An inactive cylinder below the limit does not count; the second active one does.
      {-50, 128, {{0, 0, 0}, {1, 100, 1500}}, 384, 0},
      {0, 128, {{1, 0, 2500}, {2, 0, 1000}}, 1024, 0},
      {-50, 128, {}, -50, -1},
  };
  for (const Caso& c : casi) {
    // The call rewrites its first argument, so each case works on a copy.
    int32_t v = c.correzione;
    EXPECT_EQ(LimitaTempoIniezione(v, c.cilindri, 2000, c.risoluzione), c.esito);
    EXPECT_EQ(v, c.attesa);
  }
}

TEST(CalcoliTaratura, ScalaDelleTolleranzeAlMinimo) {
  using E = ScalaTolleranza::Esito;
  {
    // 3 %, two cycles each: 3, 3, 2, 2, 1, 1 and done without any correction.
    ScalaTolleranza s{3};
    std::vector<int32_t> tolleranze;
    E e = E::Prosegui;
    // The tolerance is stored before the cycle that may tighten it, so the list shows what each
    // cycle was judged against. The bound of six keeps a ladder that never finishes from looping
    // forever.
    for (int k = 0; k < 6 && e == E::Prosegui; ++k) {
      tolleranze.push_back(s.Tolleranza);
      e = s.Ciclo(true, 2, 5, 5);
    }
    EXPECT_EQ(tolleranze, (std::vector<int32_t>{3, 3, 2, 2, 1, 1}));
    EXPECT_EQ(e, E::Fatto);
  }
  {
    // At 1 % there is no tighter step, so two good cycles end it.
    ScalaTolleranza s{1};
    EXPECT_EQ(s.Ciclo(true, 2, 5, 5), E::Prosegui);
    EXPECT_EQ(s.Ciclo(true, 2, 5, 5), E::Fatto);
  }
  {
    // Before a tightening too many cycles out fail; an in-tolerance cycle between them
    // does not reset the count of those out.
    ScalaTolleranza s{3};
    EXPECT_EQ(s.Ciclo(false, 2, 2, 1), E::Correggi);
    EXPECT_EQ(s.Ciclo(true, 2, 2, 1), E::Prosegui);
    EXPECT_EQ(s.Ciclo(false, 2, 2, 1), E::Correggi);
    // The third cycle out exceeds the limit of 2.
    EXPECT_EQ(s.Ciclo(false, 2, 2, 1), E::Fallito);
  }
  {
    // After a tightening the other limit holds and ends the correction at 2 %.
    ScalaTolleranza s{3};
    // One good cycle is enough here to tighten from 3 to 2. The limit of 0 no longer applies then,
    // or the next cycle out would already fail.
    s.Ciclo(true, 1, 0, 1);
    EXPECT_EQ(s.Tolleranza, 2);
    EXPECT_EQ(s.Ciclo(false, 1, 0, 1), E::Correggi);
    EXPECT_EQ(s.Ciclo(false, 1, 0, 1), E::Fatto);
    EXPECT_EQ(s.Tolleranza, 2);
  }
}

TEST(CalcoliTaratura, RicostruzioneFattoreNomiEPuntoDiLavoro) {
  EXPECT_FALSE(ArricchimentoDovuto(0x25));
  EXPECT_TRUE(ArricchimentoDovuto(0x20));
  EXPECT_TRUE(ArricchimentoDovuto(0x2D));
  // (800 + 100) x 128 / 800 = 144; with the flag set, 110 % of that is 158.4, rounded to 158.
  EXPECT_EQ(FattoreMinimo(100, 800, false, 110), 144);
  EXPECT_EQ(FattoreMinimo(100, 800, true, 110), 158);
  EXPECT_EQ(FattoreMinimo(-900, 800, false, 110), -16) << "limited by the caller's band, not here";

  // A -MAPPA ending is replaced, a name without an ending gains -RETTA, and one that already has
  // it stays unchanged.
  struct Nome {
    const char *preset, *estensione, *retta;
  } nomi[] = {
      {"C:\\Gsk\\lng\\06 LPG_LVR21-MAPPA.xbm", "xbm", "C:\\Gsk\\lng\\06 LPG_LVR21-RETTA.xbm"},
      {"C:\\Gsk\\lng\\02 CNG_NVR21.xbm", "xbm", "C:\\Gsk\\lng\\02 CNG_NVR21-RETTA.xbm"},
      {"/gsk/lng/02 CNG_NVR21.xtz", "xtz", "/gsk/lng/02 CNG_NVR21-RETTA.xtz"},
      {"/gsk/lng/02 CNG_NVR21-RETTA.xbm", "xbm", "/gsk/lng/02 CNG_NVR21-RETTA.xbm"},
      // The folder is not the file name: a "-MAPPA" or ".xbm" in it stays.
      {"/a-MAPPA.xbm/lng/02 CNG.xbm", "xbm", "/a-MAPPA.xbm/lng/02 CNG-RETTA.xbm"},
  };
  for (const Nome& n : nomi) EXPECT_EQ(NomeFileRetta(n.preset, n.estensione), n.retta);
  EXPECT_EQ(NomeFileMappa("/x-RETTA/06 LPG-RETTA.xbm"), "/x-RETTA/06 LPG-MAPPA.xbm");

  // The entry is the time divided by 128, rounded: 2000 gives 15.6, so 16.
  EXPECT_EQ(VoceRettaMinimo(2000), 16);
  EXPECT_EQ(VoceRettaMinimo(19968), 156);
  EXPECT_EQ(VoceRettaMinimo(30000), 156) << "past the packed line's entries";

  // Entries are multiplied by the second argument and the first one strictly above the point wins;
  // 3 x 1000 is not above 3000, so the fallback 7 comes back.
  EXPECT_EQ(Soglia({"1", "2", "3"}, 1000, 1500, 7), 2000);
  EXPECT_EQ(Soglia({"1", "2", "3"}, 1000, 3000, 7), 7);
  EXPECT_EQ(Soglia({"800", "1000"}, 1, 1000, 9), 9);
  EXPECT_EQ(Soglia({"800", "1000", "1200"}, 1, 900, 9), 1000);
  // The page's lists carry the user's decimal separator.
  EXPECT_EQ(Soglia({"0,3", "0,4", "0,5"}, 1000, 400, 7, ","), 500);
  // A decimal point is still read when the separator is a comma.
  EXPECT_EQ(Soglia({"0,3", "0.5"}, 1000, 400, 7, ","), 500);
  EXPECT_EQ(Soglia({"800", "99999999999", "1000"}, 1, 900, 9), 1000);  // no 32-bit value: passed over
  // 800 and 300 lie outside the accepted range 0 to 255 and are passed over, though both exceed
  // 100.
  EXPECT_EQ(Soglia({"800", "300", "200"}, 1, 100, 9, ".", {0, 255}), 200);
}

TEST(CalcoliTaratura, ScrittureFinali) {
  // The first flag drops 0x1E, 0x40 and 0x3F, a false second flag drops 0x86, 0x68 and 0x88; 0x14
  // comes last in all four combinations.
  EXPECT_EQ(OrdinePulizie(false, true), (std::vector<uint8_t>{0x1E, 0x86, 0x40, 0x68, 0x3F, 0x88, 0x14}));
  EXPECT_EQ(OrdinePulizie(false, false), (std::vector<uint8_t>{0x1E, 0x40, 0x3F, 0x14}));
  EXPECT_EQ(OrdinePulizie(true, true), (std::vector<uint8_t>{0x86, 0x68, 0x88, 0x14}));
  EXPECT_EQ(OrdinePulizie(true, false), (std::vector<uint8_t>{0x14}));
  EXPECT_EQ(MarcaProduzione(0x2A), 0x25);
  // Marking a value already marked changes nothing.
  EXPECT_EQ(MarcaProduzione(0x25), 0x25);
  // Bits 0x01 and 0x02 are cleared, while 0x20 survives in the next case, where the flags add 0x10
  // and 0x04.
  EXPECT_EQ(BitStatoFinali(0x03, false, false, false), 0x00);
  EXPECT_EQ(BitStatoFinali(0x20, true, false, true), 0x34);
  EXPECT_EQ(BitStatoFinali(0x0B, false, true, false), 0x08);
}
