// The second-line dictionary: its choice file and window, its entries, the font file
// and the ECU error table taken from the entries.
#include <gtest/gtest.h>

#include <unistd.h>
#include <functional>

#include "common/platform/File.h"
#include "secondline/files/ModDiz.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/ModZU315ErroriEcu.h"
#include "tests/secondline/link/BancoCollegamento.h"

namespace {

// The choice window as a test plays it: records how it was shown and picks the file
// the test names (none: closed without a pick).
class SceltaFinta final : public SceltaDizionario {
 public:
  struct Mostrata {
    std::string Cartella;
    bool Annulla;
  };
  std::vector<Mostrata> Volte;
  std::function<std::string()> Scegli = [] { return std::string(); };

  bool Mostra(ContestoSecondaLinea& c, const std::string& cartella, bool annullaVisibile) override {
    Volte.push_back({cartella, annullaVisibile});
    const std::string nome = Scegli();
    if (nome.empty()) return false;
    return ModDiz::ScriviPercorsoDizionario(c, cartella + "\\" + nome);
  }
};

struct BancoDizionario : BancoCollegamento {
  SceltaFinta scelta;
  std::string lng = cartella.Cartella("lng");
  BancoDizionario() { c.Dizionario.Scelta = &scelta; }
  std::string Diz(const std::string& nome, const std::string& testo) const { return cartella.Scrivi("lng/" + nome, testo); }
  void Scegli(const std::string& nome) const { cartella.Scrivi("lng/diz.con", lng + "/" + nome + "\r\n"); }
  // The start-up's load when the stored choice cannot be used: the installer, asked,
  // picks English.diz. One box is expected, told before the window opens: its text.
  std::string CaricaConUnAvviso() {
    size_t detteAllaFinestra = 0;
    scelta.Scegli = [&] {
      detteAllaFinestra = messaggi.Mostrati().size();
      return std::string("English.diz");
    };
    EXPECT_TRUE(ModDiz::CaricaDizionarioAvvio(c));
    EXPECT_EQ(ModDiz::TestoDizionario(c, 0), "EN");
    EXPECT_EQ(detteAllaFinestra, 1u);
    if (messaggi.Mostrati().size() != 1) {
      ADD_FAILURE() << messaggi.Mostrati().size() << " boxes";
      return {};
    }
    return messaggi.Mostrati()[0].Testo;
  }
};

}  // namespace

TEST(Dizionario, SceltaMemorizzataEFileLetti) {
  BancoDizionario b;
  const struct {
    const char* Testo;
    bool Letto;
    std::vector<std::string> Voci;
  } casi[] = {
      {"h1\r\nh2\r\nTitolo", true, {"Titolo"}},
      {"h1\r\nh2", false, {}},
      {"h1\r\nh2\r\nA\r\nB\r\n", true, {"A", "B", ""}},  // a final CR LF: an empty last entry
      {"h1\nh2\nA\n", false, {}},                        // LF alone does not end a line
      {"", false, {}},
  };
  for (const auto& k : casi) {
    b.Diz("Lingua.diz", k.Testo);
    b.Scegli("Lingua.diz");
    b.c.Dizionario.TestiDizionario = {"prima"};
    EXPECT_EQ(ModDiz::CaricaDizionario(b.c, false), k.Letto) << k.Testo;
    EXPECT_EQ(b.c.Dizionario.TestiDizionario, k.Letto ? k.Voci : std::vector<std::string>{"prima"}) << k.Testo;
  }
  EXPECT_TRUE(b.scelta.Volte.empty());  // a valid choice needs no window
  EXPECT_EQ(ModDiz::TestoDizionario(b.c, 99), "");
}

TEST(Dizionario, FinestraDiSceltaSenzaAnnullaSenzaUnaScelta) {
  BancoDizionario b;
  b.Diz("English.diz", "h\r\nh\r\nZU740 EN\r\n");
  b.Diz("Italiano.DIZ", "h\r\nh\r\nZU740 IT\r\n");
  b.Diz("note.txt", "x");
  EXPECT_EQ(ModDiz::ElencaDizionari(b.c), (std::vector<std::string>{"English.diz", "Italiano.DIZ"}));

  // diz.con names a file that is gone: no choice, the window without its cancel.
  b.Scegli("Vecchio.diz");
  EXPECT_EQ(ModDiz::LeggiPercorsoDizionario(b.c), "");
  b.scelta.Scegli = [] { return std::string("Italiano.DIZ"); };
  ModDiz::EsitoScelta esito{};
  ASSERT_TRUE(ModDiz::CaricaDizionario(b.c, false, &esito));
  EXPECT_EQ(esito, ModDiz::EsitoScelta::Scelto);
  ASSERT_EQ(b.scelta.Volte.size(), 1u);
  EXPECT_FALSE(b.scelta.Volte[0].Annulla);
  EXPECT_EQ(b.scelta.Volte[0].Cartella, b.c.CartellaRadice + "\\lng");
  EXPECT_EQ(ModDiz::TestoDizionario(b.c, 0), "ZU740 IT");
  EXPECT_EQ(LeggiTutto(b.lng + "/diz.con"), b.c.CartellaRadice + "\\lng\\Italiano.DIZ\r\n");

  // The language menu's forced choice offers the cancel, which keeps the choice.
  b.scelta.Scegli = [] { return std::string(); };
  ASSERT_TRUE(ModDiz::CaricaDizionario(b.c, true, &esito));
  EXPECT_EQ(esito, ModDiz::EsitoScelta::Chiusa);
  EXPECT_TRUE(b.scelta.Volte[1].Annulla);
  EXPECT_EQ(ModDiz::TestoDizionario(b.c, 0), "ZU740 IT");

  // A folder whose path holds a comma still reads back whole.
  CartellaTemporanea altra;
  const std::string strana = altra.Cartella("a,b");
  altra.Scrivi("a,b/X.diz", "h\r\nh\r\nX\r\n");
  ASSERT_TRUE(ModDiz::ScriviPercorsoDizionario(b.c, strana + "/X.diz"));
  EXPECT_EQ(ModDiz::LeggiPercorsoDizionario(b.c), strana + "/X.diz");
}

// At start-up a load comes or the program ends, saying why: never the window for ever.
TEST(Dizionario, AvvioSceltaOFine) {
  {
    BancoDizionario b;  // no dictionary at all
    EXPECT_FALSE(ModDiz::CaricaDizionarioAvvio(b.c));
    EXPECT_TRUE(b.scelta.Volte.empty());
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
    EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find("No dictionary (*.diz file)"), std::string::npos);
  }
  {
    BancoDizionario b;  // the window closed without a pick
    b.Diz("English.diz", "h\r\nh\r\nEN\r\n");
    EXPECT_FALSE(ModDiz::CaricaDizionarioAvvio(b.c));
    EXPECT_EQ(b.scelta.Volte.size(), 1u);
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "No dictionary was chosen: the program ends.");
  }
  {
    BancoDizionario b;  // a file that is no dictionary picked first, then a good one
    b.Diz("Rotto.diz", "h\r\n");
    b.Diz("English.diz", "h\r\nh\r\nEN\r\n");
    std::vector<std::string> scelte = {"Rotto.diz", "English.diz"};
    b.scelta.Scegli = [&] {
      std::string s = scelte.front();
      scelte.erase(scelte.begin());
      return s;
    };
    EXPECT_TRUE(ModDiz::CaricaDizionarioAvvio(b.c));
    ASSERT_EQ(b.scelta.Volte.size(), 2u);
    EXPECT_FALSE(b.scelta.Volte[0].Annulla);
    EXPECT_TRUE(b.scelta.Volte[1].Annulla);  // the broken file is a choice that exists
    EXPECT_EQ(ModDiz::TestoDizionario(b.c, 0), "EN");
    // The broken pick is named before the window comes again.
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "The dictionary " + b.lng +
                                                  "/Rotto.diz holds only 1 of the three lines it needs: choose "
                                                  "another one.");
  }
}

// A stored choice that fails is said, the file named, before the choice window shows.
TEST(Dizionario, SceltaMemorizzataCheFallisceDetta) {
  const struct {
    const char* Caso;
    const char* Testo;  // the stored file's text; nullptr: the file is gone
    const char* Detto;  // what the box says after the file's path
    bool Illeggibile = false;  // a file that opens and fails its read
  } casi[] = {
      {"two lines", "h1\r\nh2", " holds only 2 of the three lines it needs: choose another one."},
      {"empty", "", " holds only 0 of the three lines it needs: choose another one."},
      // The system's reason without the path again: the box names it once.
      {"cannot be read", nullptr, " cannot be read (Input/output error): choose another one.", true},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Caso);
    BancoDizionario b;
    b.Diz("English.diz", "h\r\nh\r\nEN\r\n");
    if (k.Testo) b.Diz("Vecchio.diz", k.Testo);
    // The process's own memory opens as a file, and its read at the start fails.
    if (k.Illeggibile) ASSERT_EQ(symlink("/proc/self/mem", (b.lng + "/Vecchio.diz").c_str()), 0);
    b.Scegli("Vecchio.diz");
    EXPECT_EQ(b.CaricaConUnAvviso(), "The dictionary " + b.lng + "/Vecchio.diz" + k.Detto);
  }
}

// A stored choice that names no file: gone since, cut (a choice file written in part),
// or garbage. The box names the choice file and quotes what it holds, printable.
TEST(Dizionario, SceltaMemorizzataSenzaFileDetta) {
  std::string spazzatura;
  for (int i = 0; i < 4096; ++i) {
    const char ch = static_cast<char>((i * 37 + 11) % 256);
    spazzatura += std::string_view("\r\n,\" \t").find(ch) == std::string_view::npos ? ch : '\x01';
  }
  // Another tree's paths: whatever they name is not there.
  const std::string altro = "/nessuna/ZU740\\lng\\English.diz";
  const struct {
    const char* Caso;
    std::string DizCon;  // what the choice file holds
    std::string Valore;  // the path it names
  } casi[] = {
      {"gone", altro + "\r\n", altro},
      {"cut", altro.substr(0, altro.size() - 6), altro.substr(0, altro.size() - 6)},
      {"garbage", spazzatura, spazzatura},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Caso);
    BancoDizionario b;
    b.Diz("English.diz", "h\r\nh\r\nEN\r\n");
    b.Diz("diz.con", k.DizCon);
    EXPECT_EQ(b.CaricaConUnAvviso(), "The dictionary choice file " + b.lng + "/diz.con names \"" +
                                         MessaggiFileZU740::Stampabile(k.Valore) +
                                         "\", which is missing: choose another one.");
  }
}

TEST(Dizionario, FileDelFont) {
  BancoDizionario b;
  b.Diz("English.diz", "h\r\nh\r\nEN\r\n");
  b.Scegli("English.diz");
  const struct {
    const char* FontCon;
    const char* Nome;
    uint8_t Charset;
  } casi[] = {
      {"Arial\r\n 238 \r\n", "Arial", 238},
      {"Tahoma\r\n300\r\n", "Tahoma", 7},       // 300 is no character set: the old one stays
      {" Verdana , x\r\nabc\r\n", "Verdana", 7},  // a comma ends the field
      {"", "Prima", 7},
      {"Courier", "Courier", 7},
  };
  for (const auto& k : casi) {
    b.c.Dizionario.NomeFont = "Prima";
    b.c.Dizionario.CharsetFont = 7;
    b.Diz("font.con", k.FontCon);
    ASSERT_TRUE(ModDiz::CaricaDizionario(b.c, false)) << k.FontCon;  // a font file never fails the load
    EXPECT_EQ(b.c.Dizionario.NomeFont, k.Nome) << k.FontCon;
    EXPECT_EQ(b.c.Dizionario.CharsetFont, k.Charset) << k.FontCon;
  }

  EXPECT_FALSE(ModDiz::SalvaFont(b.c, "", 0));
  EXPECT_EQ(LeggiTutto(b.lng + "/font.con"), "Courier");
  EXPECT_TRUE(ModDiz::SalvaFont(b.c, "DejaVu Sans", 204));
  EXPECT_EQ(LeggiTutto(b.lng + "/font.con"), "DejaVu Sans\r\n204\r\n");
  ModDiz::CaricaFont(b.c);
  EXPECT_EQ(b.c.Dizionario.NomeFont, "DejaVu Sans");
  EXPECT_EQ(b.c.Dizionario.CharsetFont, 204);
  // A name read from a quoted field keeps its blanks and commas when saved again.
  for (const char* n : {"\tTab", "Sans ", "Sans, Bold", " x "}) {
    EXPECT_TRUE(ModDiz::SalvaFont(b.c, n, 1));
    b.c.Dizionario.NomeFont.clear();
    ModDiz::CaricaFont(b.c);
    EXPECT_EQ(b.c.Dizionario.NomeFont, n);
  }

  // A face name from the font dialog: up to its first zero byte.
  const uint8_t nome[32] = {'A', 'r', 'i', 'a', 'l', 0, 'x'};
  EXPECT_EQ(ModDiz::ConvertiStringaTerminata(nome), "Arial");
}

TEST(Dizionario, TabellaErroriEcu) {
  BancoDizionario b;
  std::vector<std::string>& t = b.c.Dizionario.TestiDizionario;
  t.assign(77, "");
  t.push_back("Injector 1?OK|Open|Short");
  t.push_back("  Pressure sensor  ");
  t.push_back("?x|y");
  t.push_back("Level? a | b ?z|w");
  t.push_back(ModZU315::FINE_ERRORI_ECU);
  t.push_back("after");
  ModZU315::CaricaElencoErroriEcu(b.c);
  ASSERT_EQ(b.c.Dizionario.ElencoErroriEcu.size(), 4u);

  EXPECT_EQ(ModZU315::LeggiNomeErroreEcu(b.c, 0), "Injector 1");
  const char* dettagli[] = {"OK", "Open", "Short", ""};
  for (uint8_t k = 0; k < 4; ++k) EXPECT_EQ(ModZU315::LeggiDettagliErroreEcu(b.c, 0, k), dettagli[k]) << int(k);
  EXPECT_EQ(ModZU315::LeggiNomeErroreEcu(b.c, 1), "Pressure sensor");
  EXPECT_EQ(ModZU315::LeggiDettagliErroreEcu(b.c, 1, 0), "");
  EXPECT_EQ(ModZU315::LeggiNomeErroreEcu(b.c, 2), "");  // an unused number
  EXPECT_EQ(ModZU315::LeggiDettagliErroreEcu(b.c, 3, 0), " a ");  // details as they stand, up to the next "?"
  EXPECT_EQ(ModZU315::LeggiDettagliErroreEcu(b.c, 3, 1), " b ");
  EXPECT_EQ(ModZU315::LeggiDettagliErroreEcu(b.c, 3, 2), "");
  EXPECT_EQ(ModZU315::LeggiNomeErroreEcu(b.c, 4), "");
  EXPECT_EQ(ModZU315::LeggiDettagliErroreEcu(b.c, 255, 255), "");

  // The marker is looked for among 256 entries: beyond them, or missing, no table.
  t.assign(77 + 256, "E?a");
  t.push_back(ModZU315::FINE_ERRORI_ECU);
  ModZU315::CaricaElencoErroriEcu(b.c);
  EXPECT_TRUE(b.c.Dizionario.ElencoErroriEcu.empty());
  t[77 + 255] = ModZU315::FINE_ERRORI_ECU;
  ModZU315::CaricaElencoErroriEcu(b.c);
  EXPECT_EQ(b.c.Dizionario.ElencoErroriEcu.size(), 255u);
}

// A window's section ends at the next marker line: the entries past it are missing
// (the window keeps its own texts), never the next section's marker or its entries.
TEST(Dizionario, SezioneCortaSeguitaDaUnAltra) {
  BancoDizionario b;
  b.c.Dizionario.TestiDizionario = {"x", "[FrmCorta]", "c1", "", "  [FrmAltra] ", "a1", "[ a2 ]", "a3"};
  EXPECT_EQ(SezioneDizionario::Testi(b.c, "[FrmCorta]", 4), (std::vector<std::string>{"c1", "", "", ""}));
  EXPECT_EQ(SezioneDizionario::Riga(b.c, "[FrmCorta]", 2), "");  // an empty line is the section's
  EXPECT_FALSE(SezioneDizionario::Riga(b.c, "[FrmCorta]", 3));
  EXPECT_FALSE(SezioneDizionario::Riga(b.c, "[FrmCorta]", 4));
  EXPECT_EQ(SezioneDizionario::Testi(b.c, "[FrmAltra]", 3), (std::vector<std::string>{"a1", "", ""}));
  // The last section runs to the dictionary's end.
  EXPECT_EQ(SezioneDizionario::Testi(b.c, "[ a2 ]", 2), (std::vector<std::string>{"a3", ""}));
}

// The dictionaries the installation ships: each loads, with its title, the text of
// entry 27 and the ECU error table (32 errors, the unused ones hidden with "#").
TEST(Dizionario, DizionariInstallati) {
  for (const char* nome : {"English.diz", "Italiano.diz"}) {
    BancoDizionario b;
    std::string testo;
    ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/ZU740/LNG/" + nome, testo));
    b.Diz(nome, testo);
    b.Scegli(nome);
    ASSERT_TRUE(ModDiz::CaricaDizionario(b.c, false)) << nome;
    EXPECT_EQ(ModDiz::TestoDizionario(b.c, 0), "ZU740") << nome;
    EXPECT_FALSE(ModDiz::TestoDizionario(b.c, 27).empty()) << nome;
    ModZU315::CaricaElencoErroriEcu(b.c);
    ASSERT_EQ(b.c.Dizionario.ElencoErroriEcu.size(), 32u) << nome;
    for (size_t n = 0; n < 32; ++n) EXPECT_FALSE(ModZU315::LeggiNomeErroreEcu(b.c, n).empty()) << nome << n;
    EXPECT_EQ(ModZU315::LeggiDettagliErroreEcu(b.c, 0, 0), "OK") << nome;
    EXPECT_EQ(ModZU315::LeggiNomeErroreEcu(b.c, 31), "#") << nome;
    // The captions after the marker are there, blank until the windows fill them.
    EXPECT_GE(b.c.Dizionario.TestiDizionario.size(), 77u + 32u + 1u + 95u) << nome;
  }
}
