#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "common/ModGlobFunct.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/ModLingue.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

// A dictionary in a temporary lng folder, loaded the way the start-up loads it.
struct Dizionario {
  CartellaTemporanea cartella;
  ClsLingue d;

  std::string Diz() const { return cartella.File("lng/dbm.diz"); }
  std::string Con() const { return cartella.File("lng/dbm.con"); }

  void Carica(std::string_view testo) {
    cartella.Scrivi("lng/dbm.diz", testo);
    d.PathDizionario(Diz());
    d.PathAttualeLingua(Con());
    d.LoadDizionario();
  }
};

constexpr std::string_view DUE_LINGUE =
    "###\r\n#Italiano&0&IT\r\nCiao\r\n\r\nMondo\r\n"
    "###\r\n#English&&EN\r\nHello\r\nWorld\r\n";

}  // namespace

TEST(ClsLingue, OggettoNuovoESenzaFile) {
  ClsLingue d;
  EXPECT_EQ(d.UboundLingue(), 0);
  EXPECT_EQ(d.UboundVoci(), 0);
  EXPECT_EQ(d.VoceDizionario(0, 0), "");
  EXPECT_EQ(d.NomeLingua(0), "");
  EXPECT_EQ(d.IdLingua(), -1);

  // No dictionary file: the table stays; the language file is created holding -1.
  CartellaTemporanea c;
  c.Cartella("lng");
  d.PathDizionario(c.File("lng/dbm.diz"));
  d.PathAttualeLingua(c.File("lng/altro.con"));
  d.LoadDizionario();
  EXPECT_EQ(d.UboundLingue(), 0);
  EXPECT_EQ(d.PathAttualeLingua(), c.File("lng/dbm.con"));
  EXPECT_EQ(LeggiTutto(c.File("lng/dbm.con")), "-1\r\n");
  EXPECT_EQ(d.IdLingua(), -1);
}

TEST(ClsLingue, CaricaDueLingue) {
  Dizionario t;
  t.Carica(DUE_LINGUE);
  ClsLingue& d = t.d;
  EXPECT_EQ(d.UboundLingue(), 1);
  EXPECT_EQ(d.UboundVoci(), 1);
  EXPECT_EQ(d.UboundVociLingua(1), 1);
  EXPECT_EQ(d.UboundVociLingua(2), -1);
  EXPECT_EQ(d.Lingue()[0].Numero, 1);  // "0" is stored as 1
  EXPECT_EQ(d.Lingue()[1].Numero, 1);  // empty too
  EXPECT_EQ(d.Lingue()[1].Indice, 1);
  EXPECT_EQ(d.NomeLingua(0), "Italiano");
  EXPECT_EQ(d.NomeLingua(1), "English");
  EXPECT_EQ(d.Sigla(1), "EN");
  EXPECT_EQ(d.VoceDizionario(0, 1), "Mondo");  // the empty line takes no number
  EXPECT_EQ(d.VoceDizionario(1, 0), "Hello");
  for (auto [l, v] : {std::pair{-1, 0}, {0, -1}, {0, 2}, {2, 0}}) EXPECT_EQ(d.VoceDizionario(l, v), "") << l << "," << v;
  EXPECT_EQ(d.IdLingua(), -1);  // a new language file: nothing chosen yet
}

TEST(ClsLingue, Intestazioni) {
  Dizionario t;
  t.Carica(
      "###\r\n#Solo\r\nuno\r\n"
      "###\r\n#Tanti&7&DE&extra&altro\r\ndue\r\n"
      "###\r\nSenzaCancelletto&2&FR\r\ntre\r\n"
      "###\r\n\r\nquattro\r\n"
      "###\r\n#Numero&abc&ES\r\ncinque\r\n"
      "###\r\n#\r\nsei\r\n"
      "###\r\n");  // a closing "###" opens no language
  ClsLingue& d = t.d;
  ASSERT_EQ(d.UboundLingue(), 5);
  EXPECT_EQ(d.NomeLingua(0), "Solo");
  EXPECT_EQ(d.Sigla(0), "");
  EXPECT_EQ(d.Lingue()[0].Numero, 1);
  EXPECT_EQ(d.Lingue()[1].Numero, 7);
  EXPECT_EQ(d.Sigla(1), "DE");
  EXPECT_EQ(d.NomeLingua(2), "");  // no leading "#"
  EXPECT_EQ(d.Sigla(2), "FR");
  EXPECT_EQ(d.NomeLingua(3), "");  // the empty line after "###" is the header
  EXPECT_EQ(d.VoceDizionario(3, 0), "quattro");
  EXPECT_EQ(d.Lingue()[4].Numero, 1);  // not a number
  EXPECT_EQ(d.NomeLingua(5), "");      // "#" alone
}

TEST(ClsLingue, VoceVuotaEPreambolo) {
  Dizionario t;
  const std::string testo =
      "Comments for whoever edits the file\r\nsecond line\r\n"
      "###\r\n#Italiano&1&IT\r\nzero\r\n_BLANK_\r\ndue\r\n"
      "###\r\n#English&1&EN\r\nzero\r\n_BLANK_\r\ntwo\r\n";
  t.Carica(testo);
  ClsLingue& d = t.d;
  EXPECT_EQ(d.UboundLingue(), 1);
  EXPECT_EQ(d.VoceDizionario(0, 0), "zero");  // the preamble is not an entry
  EXPECT_EQ(d.VoceDizionario(0, 1), "");
  EXPECT_EQ(d.VoceDizionario(0, 2), "due");
  ASSERT_EQ(d.Preambolo().size(), 2u);

  // Saving gives the same file back, and it loads to the same table.
  ASSERT_TRUE(d.SaveDizionario());
  EXPECT_EQ(LeggiTutto(t.Diz()), testo);
  ClsLingue ricaricato;
  ricaricato.PathDizionario(t.Diz());
  ricaricato.PathAttualeLingua(t.Con());
  ricaricato.LoadDizionario();
  ASSERT_EQ(ricaricato.Lingue().size(), d.Lingue().size());
  for (size_t i = 0; i < d.Lingue().size(); ++i) EXPECT_EQ(ricaricato.Lingue()[i].Voci, d.Lingue()[i].Voci);
}

TEST(ClsLingue, SalvataggioCheNonPerdeNulla) {
  Dizionario t;
  t.Carica(DUE_LINGUE);
  const std::string prima = LeggiTutto(t.Diz());
  std::string errore;
  // A text that would break the file's lines is refused and the file stays.
  t.d.VoceDizionario(1, 1, "two\r\nlines");
  EXPECT_FALSE(t.d.SaveDizionario(&errore));
  EXPECT_NE(errore.find("entry 1"), std::string::npos);
  t.d.VoceDizionario(1, 1, "###");
  EXPECT_FALSE(t.d.SaveDizionario());
  EXPECT_EQ(LeggiTutto(t.Diz()), prima);

  // A missing file is not created.
  ClsLingue senza;
  senza.PathDizionario(t.cartella.File("lng/nessuno.diz"));
  EXPECT_FALSE(senza.SaveDizionario());
  EXPECT_FALSE(ModGlobFunct::EsisteFile(t.cartella.File("lng/nessuno.diz")));
}

TEST(ClsLingue, FileLinguaAttuale) {
  struct Caso {
    std::string contenuto;
    int16_t atteso;
  };
  const Caso casi[] = {
      {"parola\r\n1\r\n", 1},  // the first line that reads as a number
      {" \r\n", -1},           // a blank line only
      {"", -1},
      {"7\r\n", 0},    // beyond the languages: 0, written back
      {"-5\r\n", -1},  // not an index: asked again
      {"1", 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.contenuto);
    Dizionario t;
    t.cartella.Scrivi("lng/dbm.con", c.contenuto);
    t.Carica(DUE_LINGUE);
    EXPECT_EQ(t.d.IdLingua(), c.atteso);
    if (c.contenuto == "7\r\n") {
      EXPECT_EQ(LeggiTutto(t.Con()), "0\r\n");
    }
  }
}

TEST(ClsLingue, LinguaTenutaInMemoriaEScrittaSubito) {
  Dizionario t;
  t.Carica(DUE_LINGUE);
  ASSERT_TRUE(t.d.IdLingua(1));
  EXPECT_EQ(LeggiTutto(t.Con()), "1\r\n");
  // Another program changing the file does not move the running dictionary.
  t.cartella.Scrivi("lng/dbm.con", "0\r\n");
  EXPECT_EQ(t.d.IdLingua(), 1);
  EXPECT_EQ(t.d.VoceDizionario(t.d.IdLingua(), 0), "Hello");

  // A restart reads the choice back.
  ASSERT_TRUE(t.d.IdLingua(1));
  ClsLingue dopo;
  dopo.PathDizionario(t.Diz());
  dopo.PathAttualeLingua(t.Con());
  dopo.LoadDizionario();
  EXPECT_EQ(dopo.IdLingua(), 1);
}

TEST(ClsLingue, CartellaNonScrivibile) {
  // The language file cannot be created (here a folder holds its name, which no
  // user, root included, can write over): the dictionary works in language 0.
  Dizionario t;
  t.cartella.Scrivi("lng/dbm.con/blocca", "x");
  t.Carica(DUE_LINGUE);
  EXPECT_EQ(t.d.IdLingua(), 0);
  EXPECT_FALSE(t.d.ErroreFileLingua().empty());
  EXPECT_EQ(t.d.VoceDizionario(t.d.IdLingua(), 0), "Ciao");
  // A change still holds for the run, and says it could not be kept.
  EXPECT_FALSE(t.d.IdLingua(1));
  EXPECT_EQ(t.d.IdLingua(), 1);
  EXPECT_EQ(t.d.VoceDizionario(t.d.IdLingua(), 1), "World");
}

TEST(ClsLingue, CartellaInSolaLettura) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes in read-only folders";
  Dizionario t;
  t.cartella.Scrivi("lng/dbm.con", "1\r\n");
  chmod(t.cartella.File("lng").c_str(), 0555);
  t.Carica(DUE_LINGUE);
  EXPECT_EQ(t.d.IdLingua(), 1);
  EXPECT_EQ(t.d.VoceDizionario(t.d.IdLingua(), 0), "Hello");
  EXPECT_FALSE(t.d.IdLingua(0));
  EXPECT_EQ(t.d.VoceDizionario(t.d.IdLingua(), 0), "Ciao");
}

TEST(ClsLingue, Manutenzione) {
  ClsLingue d;
  d.VoceDizionario(0, 0, "a");
  d.VoceDizionario(0, 3, "d");  // grows the list
  EXPECT_EQ(d.UboundVoci(), 3);
  d.VoceDizionario(0, -1, "x");
  d.VoceDizionario(1, 0, "x");  // no such language
  EXPECT_EQ(d.UboundLingue(), 0);

  d.NuovaLingua("#Italiano");  // record 0 has an empty name: it is reused
  EXPECT_EQ(d.UboundLingue(), 0);
  EXPECT_EQ(d.UboundVoci(), 0);  // cut to its first entry
  EXPECT_EQ(d.VoceDizionario(0, 0), "a");
  d.NuovaLingua("#English");
  d.NuovaLingua("#Deutsch");
  d.NuovaLingua("#English");  // already there
  EXPECT_EQ(d.UboundLingue(), 2);
  EXPECT_EQ(d.NomeLingua(2), "Deutsch");

  for (int16_t l = 0; l <= 2; ++l) {
    d.VoceDizionario(l, 0, "0");
    d.VoceDizionario(l, 1, "1");
  }
  d.NuovaVoce(1);  // the last entry moves down
  EXPECT_EQ(d.VoceDizionario(2, 1), "");
  EXPECT_EQ(d.VoceDizionario(2, 2), "1");
  d.NuovaVoce(6);  // far past the end: the list grows with empty entries
  EXPECT_EQ(d.UboundVociLingua(1), 6);
  d.EliminaVoce(1);
  EXPECT_EQ(d.VoceDizionario(0, 1), "1");
  EXPECT_EQ(d.UboundVociLingua(0), 6);  // the length stays
  d.VoceDizionario(0, 9, "solo qui");
  d.EliminaVoce(8);  // only language 0 has it
  EXPECT_EQ(d.VoceDizionario(0, 8), "solo qui");
  EXPECT_EQ(d.UboundVociLingua(1), 6);

  d.EliminaLingua(0);
  EXPECT_EQ(d.UboundLingue(), 1);
  EXPECT_EQ(d.Lingue()[0].Indice, 0);
  EXPECT_EQ(d.Lingue()[1].Indice, 1);
  EXPECT_EQ(d.NomeLingua(0), "English");
  d.EliminaLingua(5);
  d.EliminaLingua(-1);
  EXPECT_EQ(d.UboundLingue(), 1);
  d.EliminaLingua(0);
  d.EliminaLingua(0);  // the last one: one empty language is left
  EXPECT_EQ(d.UboundLingue(), 0);
  EXPECT_EQ(d.Lingue().size(), 1u);
  EXPECT_EQ(d.UboundVoci(), 0);
}

// A dictionary that cannot be used is not loaded: the reserve one is when it reads,
// else the captions stay empty; either way one English text names the file and what
// is wrong, and the language chosen on disk stays as it was.
TEST(ClsLingue, DizionarioInutilizzabile) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> casi[] = {
      {"", "the file is empty"},
      {"\x8a\x01\xfe\x13 garbage\r\n\x7f"s, "it holds no language"},
      {"\xff\xfe#\0#\0#\0\r\0\n\0#\0I\0t\0\r\0\n\0"s, "it holds NUL bytes"},
      {"<folder>", "it is a folder, not a file"},
      {"<missing>", "the file is missing"},
  };
  for (bool conRiserva : {false, true}) {
    for (const auto& [testo, motivo] : casi) {
      CartellaTemporanea c;
      const std::string diz = c.File("lng/dbm.diz");
      if (testo == "<folder>")
        c.Cartella("lng/dbm.diz");
      else if (testo != "<missing>")
        c.Scrivi("lng/dbm.diz", testo);
      const std::string con = c.Scrivi("lng/dbm.con", "3\r\n");
      ClsLingue d;
      d.PathDizionario(diz);
      d.PathAttualeLingua(con);
      if (conRiserva) d.PathDizionarioRiserva(c.Scrivi("lng/dtz.diz", DUE_LINGUE));
      d.LoadDizionario();
      const std::string& e = d.ErroreDizionario();
      EXPECT_EQ(e.rfind("The dictionary " + diz + " cannot be used: " + motivo, 0), 0u) << e;
      if (conRiserva) {
        EXPECT_NE(e.find(c.File("lng/dtz.diz") + " are shown instead"), std::string::npos) << e;
        EXPECT_EQ(d.VoceDizionario(1, 0), "Hello");
      } else {
        EXPECT_NE(e.find("without texts"), std::string::npos) << e;
        EXPECT_EQ(d.VoceDizionario(0, 0), "");
        // Without a dictionary there is no range to hold the choice to: it stays.
        EXPECT_EQ(LeggiTutto(con), "3\r\n");
      }
    }
  }
  // A reserve that is damaged too is named with its own reason.
  CartellaTemporanea c;
  ClsLingue d;
  d.PathDizionario(c.Scrivi("lng/dbm.diz", ""));
  d.PathAttualeLingua(c.Scrivi("lng/dbm.con", "0\r\n"));
  d.PathDizionarioRiserva(c.Scrivi("lng/dtz.diz", "solo testo\r\n"));
  d.LoadDizionario();
  EXPECT_NE(d.ErroreDizionario().find("Nor can " + c.File("lng/dtz.diz") + ": it holds no language"), std::string::npos)
      << d.ErroreDizionario();
  // A good dictionary leaves no text.
  Dizionario buono;
  buono.Carica(DUE_LINGUE);
  EXPECT_TRUE(buono.d.ErroreDizionario().empty());
}

TEST(ModLingue, RegolaDelMarcatore) {
  Dizionario t;
  t.cartella.Scrivi("lng/dbm.con", "1\r\n");
  t.Carica(
      "###\r\n#Italiano&1&IT\r\nTitolo\r\n[FrmProva]\r\nUno\r\nDue\r\n[START_ICONA]\r\nit.png\r\n"
      "###\r\n#English&1&EN\r\nTitle\r\n[FrmProva]\r\nOne\r\nTwo\r\n[START_ICONA]\r\nen.png\r\nExtra\r\n");
  const ClsLingue& d = t.d;
  int16_t m = ModLingue::TrovaMarcatore(d, "[FrmProva]");
  EXPECT_EQ(m, 1);
  EXPECT_EQ(ModLingue::VoceDopoMarcatore(d, m, 1), "One");
  EXPECT_EQ(ModLingue::VoceDopoMarcatore(d, m, 2), "Two");
  // A missing marker gives empty texts, never the entries of a longer language.
  int16_t assente = ModLingue::TrovaMarcatore(d, "[FrmAltro]");
  EXPECT_EQ(assente, -1);
  EXPECT_EQ(ModLingue::VoceDopoMarcatore(d, assente, d.UboundVoci() + 2), "");

  // Icons: the entry after "[START_ICONA]" of each language, when the file exists.
  std::string icone = t.cartella.Cartella("lng/ico") + "/";
  t.cartella.Scrivi("lng/ico/en.png", "png");
  EXPECT_EQ(ModLingue::LeggiPercorsoIcona(d, 1, icone), icone + "en.png");
  EXPECT_EQ(ModLingue::LeggiPercorsoIcona(d, 0, icone), "");  // it.png is not there
  EXPECT_EQ(ModLingue::LeggiPercorsoIcona(d, 2, icone), "");
}
