// The tool's file messages: which text a dictionary gives them, the paths and values
// they show, and the section both installed dictionaries hold for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "secondline/link/DizionarioSecondaLinea.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "tests/secondline/support/DizionariInstallati.h"

using MessaggiFileZU740::IdMessaggioFile;
using MessaggiFileZU740::Testo;

namespace {

// A dictionary of `prima` entries, then the section's marker and `voci`.
DizionarioSecondaLinea Dizionario(std::vector<std::string> voci, size_t prima = 3,
                                  const char* marcatore = " [MsgFile] ") {
  DizionarioSecondaLinea d;
  d.TestiDizionario.assign(prima, "x");
  d.TestiDizionario.emplace_back(marcatore);
  for (std::string& v : voci) d.TestiDizionario.push_back(std::move(v));
  return d;
}

std::set<std::string> Parti(const std::string& t) {
  std::set<std::string> p;
  const std::regex r("%[1-9]");
  for (auto i = std::sregex_iterator(t.begin(), t.end(), r); i != std::sregex_iterator(); ++i) p.insert(i->str());
  return p;
}

}  // namespace

// The entry of the message's position after the marker, its parts put in; the
// built-in English text when the dictionary cannot give one that names every part.
TEST(MessaggiFileZU740, TestoDalDizionarioOInterno) {
  const std::string interno = "The file /f cannot be read (why).";
  const struct {
    const char* Caso;
    DizionarioSecondaLinea D;
    std::string Atteso;
  } casi[] = {
      {"no dictionary", {}, interno},
      {"the entry", Dizionario({"a", "b", "c", "d", "e", "f", "g", "h", "Il file %1 non si legge (%2)."}),
       "Il file /f non si legge (why)."},
      {"parts in another order", Dizionario({"", "", "", "", "", "", "", "", "%2: %1"}), "why: /f"},
      {"no marker", Dizionario({"", "", "", "", "", "", "", "", "Il file %1 (%2)."}, 3, "[MsgFiles]"), interno},
      {"section too short", Dizionario({"a", "b"}), interno},
      {"blank entry", Dizionario({"", "", "", "", "", "", "", "", "   "}), interno},
      {"a part without its place", Dizionario({"", "", "", "", "", "", "", "", "Il file non si legge (%2)."}), interno},
  };
  for (const auto& k : casi) {
    EXPECT_EQ(Testo(k.D, IdMessaggioFile::FileIllegibile, {"/f", "why"}), k.Atteso) << k.Caso;
  }
  // A "%" that names no part stays; a message without parts takes any text.
  const DizionarioSecondaLinea d = Dizionario({"", "", "", "", "", "", "", "", "100% %1 %2 %3"});
  EXPECT_EQ(Testo(d, IdMessaggioFile::FileIllegibile, {"/f", "why"}), "100% /f why %3");
  EXPECT_EQ(Testo(DizionarioSecondaLinea{}, IdMessaggioFile::NienteCaricato), "Nothing was loaded or sent.");
}

// The section ends at the next marker line: a message whose entry lies past it takes
// its built-in text, never that marker or the next section's entries.
TEST(MessaggiFileZU740, SezioneCortaSeguitaDaUnAltra) {
  using Id = IdMessaggioFile;
  // The section's last entry, then another section's marker and an entry that places
  // the parts of the message at its position.
  const size_t k = static_cast<size_t>(Id::NienteCaricato);
  ASSERT_EQ(static_cast<size_t>(Id::ConfigNonScritto), k + 2);
  std::vector<std::string> voci(k - 1, "");
  voci.emplace_back("Niente.");
  voci.emplace_back(" [FrmAltra]\t");
  voci.emplace_back("%1 in un'altra finestra (%2)");
  const DizionarioSecondaLinea d = Dizionario(voci);
  EXPECT_EQ(Testo(d, Id::NienteCaricato), "Niente.");
  EXPECT_EQ(Testo(d, Id::ConfigNonRaccolta), MessaggiFileZU740::TestoPredefinito(Id::ConfigNonRaccolta));
  EXPECT_EQ(Testo(d, Id::ConfigNonScritto, {"/f", "why"}), "The configuration file /f could not be written (why).");
}

// Values keep every byte, the control bytes written out; paths come as the platform
// opens them, however the tool spelt them.
TEST(MessaggiFileZU740, PercorsiEValoriStampabili) {
  EXPECT_EQ(MessaggiFileZU740::Stampabile(std::string("a\0b\x01\x1F\x7F\tc\xE8", 9)),
            "a\\x00b\\x01\\x1F\\x7F\\x09c\xE8");
  EXPECT_EQ(MessaggiFileZU740::Stampabile(""), "");
  EXPECT_EQ(MessaggiFileZU740::Percorso("/radice/ZU740\\LNG\\Default.Xar"), "/radice/ZU740/LNG/Default.Xar");
  EXPECT_EQ(MessaggiFileZU740::Percorso("/radice\\BIN\\Set\x01.ini"), "/radice/BIN/Set\\x01.ini");
}

// A reason the platform layer gives names its path in front ("<path>: <error>"): a
// message that names the file already keeps only the error; a reason about another
// file keeps its path.
TEST(MessaggiFileZU740, MotivoSenzaIlPercorsoDelFile) {
  using MessaggiFileZU740::MotivoLettura;
  using MessaggiFileZU740::MotivoScrittura;
  const std::string f = "/radice/BIN/SetCom.ini";
  const struct {
    const char* Caso;
    std::string Motivo;
    std::string Atteso;
  } casi[] = {
      {"the file's path", f + ": Permission denied", "Permission denied"},
      {"another file", "/radice/BIN/Altro.ini: Permission denied", "/radice/BIN/Altro.ini: Permission denied"},
      {"a longer path", f + ".bak: No space left on device", f + ".bak: No space left on device"},
      {"no path", "the file is locked", "the file is locked"},
  };
  // The file as the tool spells it, the reason as the platform layer writes it.
  for (const auto& k : casi) {
    EXPECT_EQ(MotivoLettura("/radice\\BIN\\SetCom.ini", k.Motivo), k.Atteso) << k.Caso;
    EXPECT_EQ(MotivoScrittura("/radice\\BIN\\SetCom.ini", k.Motivo), k.Atteso) << k.Caso;
  }
  // No reason given: the platform's for a read, a word for a write.
  EXPECT_EQ(MotivoLettura("/radice/BIN/SetCom.ini"), "the file is missing");
  EXPECT_EQ(MotivoScrittura(f, ""), "write error");
}

// Both installed dictionaries hold the section whole: an entry for every message that
// places the parts the built-in text places; the English entries are the built-in
// texts; the port messages name the Device menu by the captions the window shows.
TEST(MessaggiFileZU740, SezioneNeiDizionariInstallati) {
  for (const char* nome : {"English.diz", "Italiano.diz"}) {
    DizionarioSecondaLinea d;
    d.TestiDizionario = DizionariInstallati::Voci(nome);
    const auto m = MarcatoreDizionario(d.TestiDizionario, MessaggiFileZU740::SEZIONE);
    ASSERT_TRUE(m) << nome;
    for (size_t k = 1; k <= MessaggiFileZU740::NUMERO_MESSAGGI; ++k) {
      const auto id = static_cast<IdMessaggioFile>(k);
      ASSERT_LT(*m + k, d.TestiDizionario.size()) << nome;
      const std::string& voce = d.TestiDizionario[*m + k];
      const std::string interno = MessaggiFileZU740::TestoPredefinito(id);
      EXPECT_FALSE(voce.empty()) << nome << " " << k;
      EXPECT_EQ(Parti(voce), Parti(interno)) << nome << " " << k << ": " << voce;
      if (std::string(nome) == "English.diz") EXPECT_EQ(voce, interno) << k;
    }
    // Entries 10 and 11 are the captions of the menu and its item.
    auto senzaAcceleratore = [&](size_t n) {
      std::string t = d.TestiDizionario.at(n);
      t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
      return t;
    };
    const std::string menu = senzaAcceleratore(10) + " > " + senzaAcceleratore(11);
    EXPECT_NE(Testo(d, IdMessaggioFile::PortaFuoriElenco, {"/f", "12"}).find(menu), std::string::npos) << nome;
    EXPECT_NE(Testo(d, IdMessaggioFile::CavoUsbAssente, {"/f"}).find(menu), std::string::npos) << nome;
  }
}
