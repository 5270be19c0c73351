// The viewer's channels: the settings file read and written (exactly, under either
// decimal separator, with the keys of earlier versions and foreign identifiers), the
// state without a file, the shipped file, the start-up names and the plotted values.
#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "tests/secondline/dialogs/TracceFrmView.h"

namespace {

// The tool's decimal separator for a case, put back after it. The shared default is
// set to the other one: the viewer must write with the tool's.
struct Separatore {
  ContestoSecondaLinea& c;
  std::string prima = c.SeparatoreDecimale;
  std::string primaComune = ModGlobFunct::SeparatoreDecimale();
  Separatore(ContestoSecondaLinea& contesto, const char* s) : c(contesto) {
    c.SeparatoreDecimale = s;
    ModGlobFunct::ImpostaSeparatoreDecimale(std::string(s) == "," ? "." : ",");
  }
  ~Separatore() {
    c.SeparatoreDecimale = prima;
    ModGlobFunct::ImpostaSeparatoreDecimale(primaComune);
  }
};

void ValoriReset(const LogicaFrmView& v) {
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    EXPECT_EQ(v.ZoomCanale[ch], TABELLA_CANALI_VIEW[ch].ZoomReset) << ch;
    EXPECT_EQ(v.OffsetCanale[ch], TABELLA_CANALI_VIEW[ch].OffsetReset) << ch;
    EXPECT_EQ(v.Canali[ch].Colore, TABELLA_CANALI_VIEW[ch].Colore) << ch;
    EXPECT_TRUE(v.Canali[ch].Mostrato()) << ch;
  }
}

}  // namespace

// A missing file is no error: every channel keeps its reset gain and offset, so the
// traces are drawn at their places, not flat.
TEST(CanaliFrmView, SenzaFileIValoriDiReset) {
  BancoFrmView b;
  std::string errore;
  EXPECT_TRUE(b.v.LeggiOsciConfig(&errore)) << errore;
  EXPECT_TRUE(b.Messaggi().empty());
  ValoriReset(b.v);
}

TEST(CanaliFrmView, RiletturaEsattaSottoEntrambiISeparatori) {
  for (const char* scritto : {",", "."}) {
    for (const char* letto : {",", "."}) {
      BancoFrmView b;
      {
        Separatore s(b.c, scritto);
        const double zoom[] = {0.125, 2048, 0.5, 1, 512, 0.25, 3, 8};
        const double offset[] = {1138.125, -105, 0, 6870.5, 4575, 73.125, 6330, 6630};
        for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
          b.v.ZoomCanale[ch] = zoom[ch];
          b.v.OffsetCanale[ch] = offset[ch];
          b.v.Canali[ch].Colore = 0x10203 * (ch + 1);
          b.v.Canali[ch].TagMostra = ch % 2 ? "0" : "1";
        }
        b.v.Canali[5].Colore = -2147483640;  // a system colour
        ASSERT_TRUE(b.v.SalvaOsciConfig());
      }
      const std::string file = LeggiTutto(b.cartella.File("LNG/OsciConfig.ini"));
      EXPECT_NE(file.find(std::string(" 1138") + scritto + "125 \r\n"), std::string::npos) << file;
      EXPECT_NE(file.find("\r\n-105 \r\n"), std::string::npos) << file;

      Separatore s(b.c, letto);
      LogicaFrmView altra(b.c);
      std::string errore;
      ASSERT_TRUE(altra.LeggiOsciConfig(&errore)) << errore;
      for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
        EXPECT_EQ(altra.ZoomCanale[ch], b.v.ZoomCanale[ch]) << ch;
        EXPECT_EQ(altra.OffsetCanale[ch], b.v.OffsetCanale[ch]) << ch;
        EXPECT_EQ(altra.Canali[ch].Colore, b.v.Canali[ch].Colore) << ch;
        EXPECT_EQ(altra.Canali[ch].TagMostra, b.v.Canali[ch].TagMostra) << ch;
        EXPECT_EQ(altra.Canali[ch].Mostrato(), ch % 2 == 0) << ch;
      }
    }
  }
}

// The keys of earlier versions take their value line with them; a channel key in
// another case is no key, so its four lines are passed over as well; what the file
// does not name keeps its values.
TEST(CanaliFrmView, ChiaviVecchieEIdentificatoriDiversi) {
  BancoFrmView b;
  b.Scrivi("LNG/OsciConfig.ini",
           "\r\n[LastPath]\r\nC:\\SAMPLES\\\r\n"
           "[SecDiv]\r\n[Rpm]\r\n0\r\n 1 \r\n 99 \r\n 99 \r\n"
           "[t inj gas]\r\n0\r\n 1 \r\n 2 \r\n 3 \r\n"
           "[ChannelSel]\r\n 4 \r\n"
           "[Lambda]\r\n0\r\n 255 \r\n 4000,5 \r\n 256 \r\n");
  ASSERT_TRUE(b.v.LeggiOsciConfig());
  EXPECT_EQ(b.v.SecondiPerDivisione, 5);
  EXPECT_EQ(b.v.OffsetCanale[5], 5745);
  EXPECT_EQ(b.v.ZoomCanale[5], 0.25);
  EXPECT_TRUE(b.v.Canali[5].Mostrato());
  EXPECT_EQ(b.v.OffsetCanale[0], 1065);
  EXPECT_EQ(b.v.ZoomCanale[0], 64);
  EXPECT_TRUE(b.v.Canali[0].Mostrato());
  EXPECT_EQ(b.v.CanaleSelezionato, 0);
  EXPECT_FALSE(b.v.Canali[4].Mostrato());
  EXPECT_EQ(b.v.Canali[4].Colore, 255);
  EXPECT_EQ(b.v.OffsetCanale[4], 4000.5);
  EXPECT_EQ(b.v.ZoomCanale[4], 256);
}

// A value that is not a number is named, with the file; it keeps its value, the rest
// is read. The same file with LF line ends reads alike.
TEST(CanaliFrmView, ValoreNonNumerico) {
  for (const char* fine : {"\r\n", "\n"}) {
    BancoFrmView b;
    std::string testo;
    for (const char* r : {"[Press]", "0", " 255 ", " due ", " 4 ", "[Rpm]", "1", " 7 ", " 100 ", " 1 "})
      testo += std::string(r) + fine;
    b.Scrivi("LNG/OsciConfig.ini", testo);
    std::string errore;
    EXPECT_FALSE(b.v.LeggiOsciConfig(&errore));
    EXPECT_EQ(errore, "Line 4 of the channel settings file " + b.cartella.Percorso() +
                          "/LNG/OsciConfig.ini is not a number: that value keeps what it had.");
    EXPECT_EQ(b.v.OffsetCanale[3], 3405);
    EXPECT_EQ(b.v.ZoomCanale[3], 4);
    EXPECT_EQ(b.v.Canali[3].Colore, 255);
    EXPECT_EQ(b.v.OffsetCanale[5], 100);
  }
  // A folder where the file should be cannot be read.
  BancoFrmView b;
  b.cartella.Cartella("LNG/OsciConfig.ini");
  std::string errore;
  EXPECT_FALSE(b.v.LeggiOsciConfig(&errore));
  EXPECT_EQ(errore.rfind("The file " + b.cartella.Percorso() + "/LNG/OsciConfig.ini cannot be read (", 0), 0u)
      << errore;
  ValoriReset(b.v);
}

// The shipped file holds the reset values, as the viewer writes them itself.
TEST(CanaliFrmView, FileDellInstallazione) {
  const std::string spedito = LeggiTutto(std::string(GSK_SOURCE_DIR) + "/data/ZU740/LNG/OsciConfig.ini");
  BancoFrmView b;
  Separatore s(b.c, ",");
  ASSERT_TRUE(b.v.SalvaOsciConfig());
  EXPECT_EQ(LeggiTutto(b.cartella.File("LNG/OsciConfig.ini")), spedito);

  b.v.ZoomCanale.fill(0);
  b.v.OffsetCanale.fill(0);
  b.Scrivi("LNG/OsciConfig.ini", spedito);
  ASSERT_TRUE(b.v.LeggiOsciConfig());
  ValoriReset(b.v);
}

TEST(CanaliFrmView, AvvioEValoriDeiCanali) {
  BancoFrmView b;
  b.v.Canali[3].Presente = false;
  b.v.IniettoreSelezionato = 5;
  const std::array<std::string, NUMERO_CANALI_VIEW> nomi = {
      "Gas Time (ms)", " Petrol Time (ms)", "Abs. pres. (bar):", "Pressure (bar)", "Lambda 1 (V)", "R.P.M.", "T gas",
      "T vap"};
  b.v.ImpostaCanaliDefault(nomi);
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    EXPECT_TRUE(b.v.Canali[ch].Presente);
    EXPECT_EQ(b.v.Canali[ch].Nome, nomi[ch]);
  }
  EXPECT_EQ(b.v.ElencoIniettori, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(b.v.IniettoreSelezionato, 0);

  RecCampioneLive s;
  for (int i = 0; i < 8; ++i) {
    s.TempoGas[i] = 10 + i;
    s.TempoBenzina[i] = 20 + i;
  }
  s.PressioneMappa = 3;
  s.PressioneGas = 4;
  s.TensioneSonda = 0.5f;
  s.Rpm = 6;
  s.TempGas = 7;
  s.TempRiduttore = 8;
  b.v.IniettoreSelezionato = 2;
  const double attesi[] = {12, 22, 3, 4, 0.5, 6, 7, 8};
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) EXPECT_EQ(b.v.ValoreCanale(s, ch), attesi[ch]) << ch;

  b.v.ZoomCanale.fill(1);
  b.v.OffsetCanale.fill(1);
  b.v.ReimpostaScalaVerticale();
  ValoriReset(b.v);
}
