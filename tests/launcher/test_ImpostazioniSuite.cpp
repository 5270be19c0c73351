// The launcher's settings file and the first useful line of a caption file: keys by
// whole line in any letter case, the conversions, tool entries and where a bad value
// ends the reading; plain and scrambled files read alike.
#include <gtest/gtest.h>

#include "launcher/ModSuite.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/ScritturaCriptata.h"

using namespace Corvane;

namespace {

std::string Unisci(const std::vector<std::string>& righe) {
  std::string t;
  for (const auto& r : righe) t += r + "\r\n";
  return t;
}

// A folder with a settings file and a program for the tool entries.
struct Cartella {
  CartellaTemporanea t;
  Cartella() {
    t.Scrivi("SetCom.ini", "[CRIPT PROTO]\r\n0\r\n");
    t.Scrivi("Tool", "#!/bin/sh\n");
  }
  bool Leggi(const std::vector<std::string>& righe, RecImpostazioniSuite& s, std::vector<RecStrumentoSuite>& st,
             bool criptato = false) {
    const std::string p = t.Scrivi("Launcher.ini", criptato ? ScritturaCriptata::CodificaFile(righe) : Unisci(righe));
    return ModSuite::LeggiLauncherIni(p, t.Percorso(), s, st);
  }
};

std::vector<std::string> Voce(const std::string& titolo = "Main", const std::string& tentativi = "2",
                              const std::string& argomenti = "{NULL}", const std::string& programma = "Tool") {
  return {"[CMD_DATA_X]", "SetCom.ini", programma, titolo, tentativi, "{NULL}", "0", argomenti, "1", "PortCom.ini"};
}

std::vector<std::string> Con(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(LeggiLauncherIni, UnaSolaVoceDaIDefaultEIlPercorsoDeiFile) {
  for (bool criptato : {false, true}) {
    Cartella c;
    RecImpostazioniSuite s;
    s.Nome = "old";
    std::vector<RecStrumentoSuite> st;
    ASSERT_TRUE(c.Leggi(Voce("Main", "3", "  -x  "), s, st, criptato));
    const RecImpostazioniSuite d;
    EXPECT_EQ(s.Nome, "Suite");
    EXPECT_EQ(s.Larghezza, 9600);
    EXPECT_EQ(s.Altezza, 7200);
    EXPECT_EQ(s.Bordo, 225);
    EXPECT_EQ(s.ColoreComandoTrovato, 0x7F7F7F);
    EXPECT_TRUE(s.LoggerVisibile);
    EXPECT_TRUE(s.ContornoLogo);
    EXPECT_EQ(s.FileSfondo, "{NULL}");
    EXPECT_EQ(s.FileIcona, c.t.Percorso() + "\\Fenlor.ico");  // not tested for existence
    ASSERT_EQ(st.size(), 1u);
    const RecStrumentoSuite& t = st[0];
    EXPECT_EQ(t.FileSetCom, c.t.Percorso() + "\\SetCom.ini");
    EXPECT_EQ(t.Eseguibile, c.t.Percorso() + "\\Tool");
    EXPECT_EQ(t.FilePorta, c.t.Percorso() + "\\PortCom.ini");
    EXPECT_EQ(t.Titolo, "Main");
    EXPECT_EQ(t.TentativiCom, 3);
    EXPECT_EQ(t.FileIcona, "{NULL}");
    EXPECT_EQ(t.Argomenti, " -x");
    EXPECT_TRUE(t.ChiaveAnimata);
  }
}

TEST(LeggiLauncherIni, ConversioniDeiValori) {
  struct Caso {
    std::vector<std::string> Righe;
    std::function<void(const RecImpostazioniSuite&)> Verifica;
  };
  const std::vector<Caso> casi = {
      {{"[WIN_X]", "800"}, [](auto& s) { EXPECT_EQ(s.Larghezza, 12000); }},
      {{"[win_y]", "-10"}, [](auto& s) { EXPECT_EQ(s.Altezza, -150); }},
      {{"[WIN_FULL]", "1"}, [](auto& s) { EXPECT_TRUE(s.SchermoIntero); }},
      {{"[WIN_FULL]", "2"}, [](auto& s) { EXPECT_FALSE(s.SchermoIntero); }},
      {{"[LOG_VIS]", "0"}, [](auto& s) { EXPECT_FALSE(s.LoggerVisibile); }},
      {{"[LOG_VIS]", "2"}, [](auto& s) { EXPECT_TRUE(s.LoggerVisibile); }},
      {{"[BACK_COLOR]", "&HFF0000"}, [](auto& s) { EXPECT_EQ(s.ColoreSfondo, 0xFF0000); }},  // blue
      {{"[CMD_COLOR]", "&hffffffff"}, [](auto& s) { EXPECT_EQ(s.ColoreComandi, -1); }},
      {{"[BORDER]", "6"}, [](auto& s) { EXPECT_EQ(s.Bordo, 90); }},
      {{"[NAME]", "A", "[NAME]", "B"}, [](auto& s) { EXPECT_EQ(s.Nome, "B"); }},  // the last one counts
      {{" [NAME]", "X"}, [](auto& s) { EXPECT_EQ(s.Nome, "Suite"); }},          // a blank: no key
      {{"[FONT_SIZE]", "255", "[PIC_POS]", "7"},
       [](auto& s) {
         EXPECT_EQ(s.DimensioneFont, 255);
         EXPECT_EQ(s.PosizioneLogo, 7);
       }},
  };
  for (const Caso& k : casi) {
    Cartella c;
    RecImpostazioniSuite s;
    std::vector<RecStrumentoSuite> st;
    EXPECT_TRUE(c.Leggi(Con(k.Righe, Voce()), s, st)) << k.Righe[0];
    SCOPED_TRACE(k.Righe[0] + " " + k.Righe[1]);
    k.Verifica(s);
  }
}

TEST(LeggiLauncherIni, UnValoreCheNonSiConverteChiudeLaLettura) {
  // What came before stays; the key and everything after it are lost.
  for (const std::vector<std::string>& guasto :
       std::vector<std::vector<std::string>>{{"[WIN_FULL]", "yes"}, {"[FONT_SIZE]", "256"},
                                             {"[WIN_X]", "200000000"}, {"[LOG_VIS]", "no"}}) {
    Cartella c;
    RecImpostazioniSuite s;
    std::vector<RecStrumentoSuite> st;
    EXPECT_TRUE(c.Leggi(Con(Con(Con({"[NAME]", "Before"}, Voce("One")), guasto), Con({"[VER]", "V9"}, Voce("Two"))),
                        s, st))
        << guasto[0];
    EXPECT_EQ(s.Nome, "Before");
    EXPECT_EQ(s.Versione, "V.0.0");
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].Titolo, "One");
  }
  // Only window keys and a bad value before any tool: no tool, False.
  Cartella c;
  RecImpostazioniSuite s;
  std::vector<RecStrumentoSuite> st;
  EXPECT_FALSE(c.Leggi(Con({"[WIN_FULL]", "word"}, Voce()), s, st));
  // A file that ends inside an entry does not add it (the final line end gives one
  // more, empty, line: two value lines are missing here).
  auto corta = Voce("Cut");
  corta.resize(corta.size() - 2);
  EXPECT_TRUE(c.Leggi(Con(Voce("Whole"), corta), s, st));
  ASSERT_EQ(st.size(), 1u);
  EXPECT_EQ(st[0].Titolo, "Whole");
}

TEST(LeggiLauncherIni, VociDegliStrumenti) {
  Cartella c;
  RecImpostazioniSuite s;
  std::vector<RecStrumentoSuite> st;
  // A missing program drops its entry; the next one takes its index. An arguments
  // line of blanks gives one blank; a caption line "[VER]" is that key.
  auto voci = Con(Con(Voce("Gone", "1", "{NULL}", "Missing"), Voce("[VER]", "3", "   ")), Voce("Third", "1", "{NULL}"));
  ASSERT_TRUE(c.Leggi(voci, s, st));
  ASSERT_EQ(st.size(), 2u);
  EXPECT_EQ(st[0].Titolo, "[VER]");
  EXPECT_EQ(s.Versione, "3");
  EXPECT_EQ(st[0].TentativiCom, 3);
  EXPECT_EQ(st[0].Argomenti, " ");
  EXPECT_EQ(st[1].Titolo, "Third");
  EXPECT_EQ(st[1].Argomenti, "");
  // Every entry fails: False, however many window keys.
  EXPECT_FALSE(c.Leggi(Con({"[NAME]", "N", "[WIN_X]", "100"}, Voce("x", "1", "{NULL}", "Missing")), s, st));
  // No file: False and the records untouched.
  s.Nome = "kept";
  EXPECT_FALSE(ModSuite::LeggiLauncherIni(c.t.File("none.ini"), c.t.Percorso(), s, st));
  EXPECT_EQ(s.Nome, "kept");
}

TEST(LeggiLauncherIni, FotogrammiDellaChiave) {
  Cartella c;
  c.t.Scrivi("k0.png", "x");
  RecImpostazioniSuite s;
  std::vector<RecStrumentoSuite> st;
  ASSERT_TRUE(c.Leggi(Con({"[KEY_FRAMES]", "2", "250", "40", "1", "k0.png", "k1.png"}, Voce()), s, st));
  EXPECT_EQ(s.NumeroFotogrammi, 2);
  EXPECT_EQ(s.TempoFotogramma, 250);
  EXPECT_EQ(s.DimensioneChiave, 600);
  EXPECT_EQ(s.FotogrammaFinale, 1);
  EXPECT_EQ(s.FileFotogrammi[0], c.t.Percorso() + "\\k0.png");
  EXPECT_EQ(s.FileFotogrammi[1], "{NULL}");
  // Above 51 frames: 51 kept and the reading ends after the 51st file.
  std::vector<std::string> molti = {"[KEY_FRAMES]", "60", "100", "10", "0"};
  for (int f = 0; f < 60; ++f) molti.push_back("k0.png");
  ASSERT_TRUE(c.Leggi(Con(Voce("Before"), Con(molti, Voce("After"))), s, st));
  EXPECT_EQ(s.NumeroFotogrammi, 51);
  EXPECT_EQ(st.size(), 1u);
}

TEST(LeggiLauncherIni, FileCriptatoConIntestazioneSbagliata) {
  Cartella c;
  MessaggiFinti m;
  RecImpostazioniSuite s;
  std::vector<RecStrumentoSuite> st;
  const std::string p = c.t.Scrivi("Launcher.ini", ScritturaCriptata::CodificaFile(Voce(), true, "NOTMARKER"));
  // A scrambled-looking file with a wrong marker is read as plain text: no key in it.
  EXPECT_FALSE(ModSuite::LeggiLauncherIni(p, c.t.Percorso(), s, st));
  EXPECT_TRUE(m.Mostrati().empty());
}

TEST(LeggiPrimaRigaUtile, PrimaRigaCheNonIniziaConCancelletto) {
  CartellaTemporanea t;
  struct Caso {
    std::string Testo;
    std::string Atteso;
  };
  for (const Caso& k : std::vector<Caso>{{"# a\r\n\r\nCaption\r\n", ""},
                                         {"# a\r\nCaption\r\nOther\r\n", "Caption"},
                                         {"# only\r\n# comments", ""},
                                         {"", ""}}) {
    EXPECT_EQ(ModMain::LeggiPrimaRigaUtile(t.Scrivi("c.txt", k.Testo)), k.Atteso) << k.Testo;
  }
  EXPECT_EQ(ModMain::LeggiPrimaRigaUtile(t.Scrivi("s.txt", ScritturaCriptata::CodificaFile({"#x", "Scrambled"}))),
            "Scrambled");
  EXPECT_EQ(ModMain::LeggiPrimaRigaUtile(t.File("missing.txt")), "");
}

TEST(LeggiLauncherIni, IlFileInstallatoOffreLoStrumentoPrincipale) {
  // The shipped settings beside a built main tool: the main tool with its caption file;
  // the second-line tool is left out until its program is installed.
  Cartella c;
  const std::string bin = GSK_SOURCE_DIR "/data/bin";
  RecImpostazioniSuite s;
  std::vector<RecStrumentoSuite> st;
  CartellaTemporanea albero;
  const std::string cartella = albero.Cartella("bin");
  for (const char* f : {"Launcher.ini", "SetCom.ini", "TitoloBrimora.txt"}) albero.Scrivi(std::string("bin/") + f, LeggiTutto(bin + "/" + f));
  albero.Scrivi("bin/Brimora", "");
  ASSERT_TRUE(ModSuite::LeggiLauncherIni(cartella + "/Launcher.ini", cartella, s, st));
  ASSERT_EQ(st.size(), 1u);
  EXPECT_EQ(st[0].Titolo, "TitoloBrimora.txt");
  EXPECT_EQ(ModMain::LeggiPrimaRigaUtile(cartella + "/" + st[0].Titolo), "BRIMORA - main calibration tool");
  EXPECT_EQ(s.PosizioneBarra, 1);
  albero.Scrivi("ZU740/BIN/SetCom.ini", LeggiTutto(GSK_SOURCE_DIR "/data/ZU740/BIN/SetCom.ini"));
  albero.Scrivi("ZU740/BIN/ZU740", "");
  ASSERT_TRUE(ModSuite::LeggiLauncherIni(cartella + "/Launcher.ini", cartella, s, st));
  ASSERT_EQ(st.size(), 2u);
  EXPECT_EQ(st[1].FilePorta, cartella + "\\..\\ZU740\\BIN\\PortaLauncher.ini");
}
