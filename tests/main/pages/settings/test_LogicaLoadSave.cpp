// The configuration files page's rules: the archive names in both directions, the
// checks before a save, the notes, the key filter, the maker file, the file list's
// prefix, the dump and the function selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/platform/File.h"
#include "main/pages/settings/LogicaLoadSave.h"

using namespace LogicaLoadSave;

namespace {

namespace fs = std::filesystem;

// Gives one test its own temporary folder and removes it at the end of scope. The process id and
// the test name keep parallel runs apart, but two objects in the same test would share one path,
// and the second would wipe the first's files.
struct Cartella {
  fs::path p;
  Cartella() {
    p = fs::temp_directory_path() / ("gsk_loadsave_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name; a path that does not exist
    // is no error here.
    fs::remove_all(p);
    fs::create_directories(p);
  }
  ~Cartella() { fs::remove_all(p); }
  void Scrivi(const std::string& nome, const std::string& testo) const {
    // Binary mode keeps each CR LF as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(p / nome, std::ios::binary) << testo;
  }
};

TEST(LogicaLoadSave, NomiDelloArchivioInAndataERitorno) {
  // An empty part keeps its underscore, so the parts after a gap hold their positions when the
  // name is split again.
  EXPECT_EQ(ComponiNome("MK", "MD", "4", "", "cbm"), "MK_MD_4_.cbm");
  EXPECT_EQ(ComponiNome("MK", "MD", "", "", "cbm"), "MK_MD__.cbm");
  EXPECT_EQ(DividiNome("MK_MD__.cbm"), (std::array<std::string, 4>{"MK", "MD", "", ""}));
  EXPECT_EQ(DividiNome("MK_MD_4_X1.cbm"), (std::array<std::string, 4>{"MK", "MD", "4", "X1"}));
  // Parts past the fourth are dropped.
  EXPECT_EQ(DividiNome("A_B_C_D_E_F.cbm"), (std::array<std::string, 4>{"A", "B", "C", "D"}));
  EXPECT_EQ(DividiNome("A_B"), (std::array<std::string, 4>{"A", "B", "", ""}));  // 4 characters or fewer: whole
  EXPECT_EQ(DividiNome("MK.cbm"), (std::array<std::string, 4>{"MK", "", "", ""}));
}

TEST(LogicaLoadSave, UnNomeSiSalvaSoloConCaratteriAmmessi) {
  EXPECT_EQ(ControllaParti("MK", "MD", "4", ""), ErroreNome::Nessuno);
  EXPECT_EQ(ControllaParti("", "MD", "4", ""), ErroreNome::CostruttoreMancante);
  EXPECT_EQ(ControllaParti("MK", "", "4", ""), ErroreNome::ModelloMancante);
  // What paste lets past the key filter.
  for (const char* parte : {"A_B", "A.B", "A-B", "A/B", "A\\B", "A\x08", "\xC8"}) {
    SCOPED_TRACE(parte);
    // An underscore inside a part would shift the split: maker MK with model A_B gives
    // MK_A_B__.cbm, which reads back as MK, A, B and an empty part.
    EXPECT_EQ(ControllaParti("MK", parte, "", ""), ErroreNome::CarattereVietato);
    EXPECT_EQ(ControllaParti("MK", "MD", "", parte), ErroreNome::CarattereVietato);
  }
  EXPECT_EQ(ControllaParti("M`K", "md 2", "", ""), ErroreNome::Nessuno);
}

TEST(LogicaLoadSave, FiltroDeiTasti) {
  // Digits, capitals and 96 to 122 are tested at their limits. Code 8 passes as the Backspace key,
  // though ControllaParti refuses the same code inside a part.
  for (int c : {8, 32, 48, 57, 65, 90, 96, 97, 122}) EXPECT_TRUE(CarattereAmmesso(c)) << c;
  for (int c : {0, 27, 45, 46, 47, 64, 91, 92, 95, 123, 200}) EXPECT_FALSE(CarattereAmmesso(c)) << c;
}

TEST(LogicaLoadSave, NoteDiTreRigheERigheVietate) {
  const std::vector<std::string> righe{"[INFO]", "x", "[NOTE]", "uno", "", "tre", "[MAPPA]", "1"};
  // The empty middle line survives, and no CR LF follows the last one.
  EXPECT_EQ(NoteDaRighe(righe), "uno\r\n\r\ntre");
  EXPECT_EQ(NoteDaRighe({"[INFO]", "x"}), "");
  EXPECT_EQ(NoteDaRighe({"[NOTE]"}), "");
  EXPECT_EQ(NoteDaRighe({"[NOTE]", ""}), "");
  EXPECT_TRUE(NoteAmmesse("uno\r\ndue\r\ntre"));
  EXPECT_TRUE(NoteAmmesse(""));
  EXPECT_TRUE(NoteAmmesse("a [b]"));
  // A line starting with a bracket would read back as a section header; a bracket further along,
  // as in "a [b]", does no harm.
  EXPECT_FALSE(NoteAmmesse("uno\r\n[MAPPA]"));
  EXPECT_FALSE(NoteAmmesse("[x"));
  // A bare LF starts a new line too.
  EXPECT_FALSE(NoteAmmesse("uno\n[due"));
}

TEST(LogicaLoadSave, FileDeiCostruttori) {
  Cartella c;
  const std::string percorso = (c.p / "Costruttori.txt").string();
  // Missing: an empty list, and the file stays missing.
  ASSERT_TRUE(LeggiCostruttori(percorso));
  // An empty list and a missing value differ: the first means no makers yet, the second that the
  // folder is not there.
  EXPECT_TRUE(LeggiCostruttori(percorso)->empty());
  EXPECT_FALSE(fs::exists(percorso));
  // A missing folder keeps the lists as they were.
  EXPECT_FALSE(LeggiCostruttori((c.p / "nessuna" / "Costruttori.txt").string()));
  c.Scrivi("Costruttori.txt", "Fiat\r\nalfa romeo\r\n");
  // Names come back in capitals, and the empty text after the final CR LF counts as a third entry.
  EXPECT_EQ(*LeggiCostruttori(percorso), (std::vector<std::string>{"FIAT", "ALFA ROMEO", ""}));
}

TEST(LogicaLoadSave, ElencoConPrefissoSenzaRiguardoAlleMaiuscole) {
  Cartella c;
  for (const char* n : {"FIAT_PUNTO__.cbm", "fiat_uno__.CBM", "FORD_KA__.cbm", "FI.txt", "FIAT_X__.xbm"})
    c.Scrivi(n, "x");
  // The extension ignores case as well, and FI.txt matches the prefix but fails on its extension.
  EXPECT_EQ(ElencaFile(c.p.string(), "fi", "cbm"), (std::vector<std::string>{"FIAT_PUNTO__.cbm", "fiat_uno__.CBM"}));
  EXPECT_EQ(ElencaFile(c.p.string(), "", "cbm").size(), 3u);
  EXPECT_TRUE(ElencaFile(c.p.string(), "Z", "cbm").empty());
}

TEST(LogicaLoadSave, DumpDellaTabellaBlocchi) {
  std::vector<RecBloccoEcu> blocchi(2);
  blocchi[0].Id = 0;
  blocchi[0].Nome = "ID";
  blocchi[0].UltimaRisposta = std::string("\x01\xAB", 2);
  blocchi[0].Valori = {5, -1};
  blocchi[1].Id = 3;
  blocchi[1].Nome = "CONFIG";
  std::array<uint8_t, 16> config{};
  // Only the last byte is nonzero, so a dump that stops early or reverses the order fails.
  config[15] = 200;
  const std::string t = TestoDump(blocchi, config);
  // Block 3 has no reply and no values: its reply line stays, empty, and no value lines follow.
  std::string atteso = " \r\n0 ID\r\n01AB\r\n5\r\n-1\r\n \r\n3 CONFIG\r\n\r\n \r\n# MatSoglie blocco 5\r\n???\r\n";
  for (int k = 0; k < 15; ++k) atteso += "0\r\n";
  atteso += "200\r\n";
  EXPECT_EQ(t, atteso);
}

TEST(LogicaLoadSave, UnaSolaFunzioneSelezionata) {
  StatoFunzioni s;
  EXPECT_FALSE(s.Pannello());
  s = ImpostaSelezione(s, 1);
  // The flags read in reverse: false marks the function selected, true one that is released.
  EXPECT_FALSE(s.Salva);
  EXPECT_TRUE(s.Archivio());
  s = ImpostaSelezione(s, 5);  // Restore releases Save
  EXPECT_TRUE(s.Salva);
  EXPECT_FALSE(s.Ripristina);
  EXPECT_TRUE(s.Reset());
  EXPECT_FALSE(s.Archivio());
  s = ImpostaSelezione(s, 3);
  EXPECT_FALSE(s.Apri);
  EXPECT_TRUE(s.Ripristina);
  s = ImpostaSelezione(s, 2);
  // Value 2 after Open leaves no panel, as in the fresh state.
  EXPECT_FALSE(s.Pannello());
  EXPECT_FALSE(ImpostaSelezione(StatoFunzioni{}, 9).Salva);  // any other value selects Save
}

}  // namespace
