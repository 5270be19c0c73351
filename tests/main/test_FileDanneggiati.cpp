// The built main tool (with its real bridge) started with one damaged copy of a file
// it or the bridge reads in place of the shipped one: empty, cut in the middle,
// random bytes, one 16 MiB line, UTF-16, NUL bytes, no keys, LF line ends only, or a
// folder. It never stops or hangs: it runs until the desktop closes it and then ends
// the normal way; the file is named in a message (or the bridge's line) unless the
// damage leaves it readable; and the reading changes no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "common/platform/File.h"
#include "main/Marchi.h"
#include "main/startup/PonteResiduo.h"
#include "tests/main/AlberoMarchio.h"
#include "tests/main/EsecuzioneProgramma.h"

namespace {

enum class Danno { Vuoto, Troncato, Casuale, Riga16MiB, Utf16, Nul, SenzaChiavi, SoloLF, Cartella };

const char* Nome(Danno d) {
  switch (d) {
    case Danno::Vuoto:
      return "Vuoto";
    case Danno::Troncato:
      return "Troncato";
    case Danno::Casuale:
      return "Casuale";
    case Danno::Riga16MiB:
      return "Riga16MiB";
    case Danno::Utf16:
      return "Utf16";
    case Danno::Nul:
      return "Nul";
    case Danno::SenzaChiavi:
      return "SenzaChiavi";
    case Danno::SoloLF:
      return "SoloLF";
    case Danno::Cartella:
      return "Cartella";
  }
  return "";
}

// taglio: the key in whose entry the file is cut (two lines and two bytes after it);
// none cuts it in the middle.
std::string Danneggia(const std::string& originale, Danno d, const char* taglio) {
  std::string s;
  switch (d) {
    case Danno::Vuoto:
      break;
    case Danno::Troncato: {
      size_t dove = originale.size() / 2;
      if (taglio && originale.find(taglio) != std::string::npos) {
        dove = originale.find(taglio);
        for (int k = 0; k < 2; ++k) dove = originale.find('\n', dove) + 1;
        dove += 2;
      }
      s = originale.substr(0, dove);
      break;
    }
    case Danno::Casuale: {
      std::mt19937 g(23);
      for (int k = 0; k < 4096; ++k) s.push_back(static_cast<char>(g() & 0xFF));
      break;
    }
    case Danno::Riga16MiB:
      s.assign(16u << 20, 'A');
      break;
    case Danno::Utf16:
      s = "\xFF\xFE";
      for (char ch : originale) s += std::string{ch, '\0'};
      break;
    case Danno::Nul:
      s.push_back('\0');
      for (char ch : originale) {
        s.push_back(ch);
        if (ch == '\n') s.push_back('\0');
      }
      break;
    case Danno::SenzaChiavi:
      s = originale;
      for (char& ch : s)
        if (ch == '[' || ch == '#') ch = '(';
      break;
    case Danno::SoloLF:
      for (char ch : originale)
        if (ch != '\r') s.push_back(ch);
      break;
    case Danno::Cartella:
      break;
  }
  return s;
}

// One file of the brand-A tree; base: the content to damage ("" takes the shipped one).
struct FileLetto {
  const char* percorso;  // below the installation root
  const char* base;
  // The damages that leave the file readable by its own rules: nothing to say.
  std::vector<Danno> leggibile;
  const char* taglio = nullptr;
  // A file the reading may change: a dictionary cut short holds fewer languages, and
  // the stored choice is held to them.
  const char* cambia = nullptr;
};

const std::string INJ_TEST = "[InjType_042]\r\nBanco prova\r\n11\r\n33\r\n22\r\n66\r\n77\r\n";

const FileLetto FILES[] = {
    {"bin/SetBrm.ini", "", {Danno::SoloLF}},
    {"bin/SetCom.ini", "", {Danno::SoloLF, Danno::Troncato}},
    {"lng/ConfigScBrm.ini", "", {Danno::SoloLF}, "\n[Lambda_"},
    {"lng/InjTest.txt", INJ_TEST.c_str(), {Danno::SoloLF}},
    {"lng/dbm.diz", "", {Danno::SoloLF, Danno::Troncato}, nullptr, "dbm.con"},
    // A folder is not among the *.coe files the tool looks for.
    {"lng/Config04.coe", "", {Danno::SoloLF, Danno::Cartella}},
};

struct Caso {
  const FileLetto* file;
  Danno danno;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.file->percorso << " " << Nome(c.danno); }

std::vector<Caso> Casi() {
  std::vector<Caso> c;
  for (const FileLetto& f : FILES)
    for (Danno d : {Danno::Vuoto, Danno::Troncato, Danno::Casuale, Danno::Riga16MiB, Danno::Utf16, Danno::Nul,
                    Danno::SenzaChiavi, Danno::SoloLF, Danno::Cartella})
      c.push_back({&f, d});
  return c;
}

std::string NomeCaso(const ::testing::TestParamInfo<Caso>& i) {
  std::string n = std::filesystem::path(i.param.file->percorso).filename().string() + "_" + Nome(i.param.danno);
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// Every file below the folder with its content, to see that the run changed none.
std::map<std::string, std::string> Contenuti(const std::string& cartella, const std::set<std::string>& esclusi) {
  std::map<std::string, std::string> m;
  for (const auto& e : std::filesystem::recursive_directory_iterator(cartella)) {
    const std::string nome = e.path().filename().string();
    if (esclusi.count(nome) || nome.rfind("RxTx", 0) == 0 || nome.rfind("Last_RxTx", 0) == 0) continue;
    m[e.path().string()] = e.is_directory() ? std::string("<folder>") : LeggiTutto(e.path().string());
  }
  return m;
}

}  // namespace

class FileDanneggiati : public ::testing::TestWithParam<Caso> {};

INSTANTIATE_TEST_SUITE_P(Brimora, FileDanneggiati, ::testing::ValuesIn(Casi()), NomeCaso);

TEST_P(FileDanneggiati, NessunArrestoUnMessaggioNessunFileCambiato) {
  const DatiMarchio& m = Marchi::Brimora();
  const Caso& caso = GetParam();
  AlberoMarchio a(m, GSK_ROOT_DIR, "");
  a.ScegliLingua(m, 1);
  const std::string percorso = a.radice + "/" + caso.file->percorso;
  const std::string originale = *caso.file->base ? std::string(caso.file->base) : LeggiTutto(percorso);
  ASSERT_FALSE(originale.empty()) << percorso;
  std::filesystem::remove(percorso);
  if (caso.danno == Danno::Cartella) {
    a.t.Cartella(std::string("gsk/") + caso.file->percorso);
    a.t.Scrivi(std::string("gsk/") + caso.file->percorso + "/dentro.txt", originale);
  } else {
    a.t.Scrivi(std::string("gsk/") + caso.file->percorso, Danneggia(originale, caso.danno, caso.file->taglio));
  }
  // What the tool writes of its own at every run is not read input.
  std::set<std::string> propri = {"PortCom.ini", "Handle.ini", "font.con"};
  if (caso.file->cambia && caso.danno == Danno::Troncato) propri.insert(caso.file->cambia);
  const auto prima = Contenuti(a.radice, propri);

  Esecuzione e(a.bin + "/" + m.NomeProgramma, a, a.t.File("uscita.txt"));
  ASSERT_GT(e.Pid(), 0);
  const std::string nome = std::filesystem::path(caso.file->percorso).filename().string();
  const bool leggibile =
      std::find(caso.file->leggibile.begin(), caso.file->leggibile.end(), caso.danno) != caso.file->leggibile.end();
  // The start is over once the file was named (or, when there is nothing to say, a
  // while after the bridge came up).
  const std::string registro = ModMain::PercorsoRegistroPonte(a.runtime, a.ponte);
  ASSERT_TRUE(AttendiFinche([&] { return Piattaforma::FileLeggibile(registro); }, 30000)) << e.Uscita();
  if (!leggibile) {
    EXPECT_TRUE(AttendiFinche([&] { return e.Uscita().find(nome) != std::string::npos; }, 30000))
        << "the damaged " << nome << " is not named:\n"
        << e.Uscita();
  }
  EXPECT_EQ(e.Attendi(2000), -1) << "ended by itself:\n" << e.Uscita();
  e.Termina();
  EXPECT_EQ(e.Attendi(30000), 0) << e.Uscita();
  if (leggibile) {
    EXPECT_EQ(e.Uscita().find(nome), std::string::npos) << e.Uscita();
  }
  EXPECT_EQ(e.Uscita().find("ERROR: AddressSanitizer"), std::string::npos) << e.Uscita();
  EXPECT_EQ(e.Uscita().find("runtime error"), std::string::npos) << e.Uscita();

  const auto dopo = Contenuti(a.radice, propri);
  for (const auto& [p, contenuto] : prima) {
    auto d = dopo.find(p);
    ASSERT_NE(d, dopo.end()) << p << " is gone";
    EXPECT_TRUE(d->second == contenuto) << p << " was changed";
  }
}
