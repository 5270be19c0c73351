// The main window's layout overrides file without a window: its items, the target of a
// record among the controls in design order, the two readers with their blocks and
// switches, and the values refused.
#include <gtest/gtest.h>

#include "secondline/files/FileLables.h"

using namespace FileLables;

namespace {

const std::vector<Controllo> REGISTRO = {
    {"CmdView", std::nullopt}, {"LblInj", 0}, {"LblInj", 1}, {"LblParRpm", std::nullopt}, {"TxtStatusBar", 0},
};

std::string Record(const std::string& nome, const std::string& indice, const std::string& coppie, bool fine = true) {
  return "[Name]\r\n" + nome + "\r\n[Index]\r\n" + indice + "\r\n" + coppie + (fine ? "[EndName]\r\n \r\n" : "");
}
std::string Principale(const std::string& record) {
  return "[Sessione pagina Principale]\r\n" + record + "[Fine pagina Principale]\r\n";
}
std::string Barra(const std::string& record) {
  return "[Sessione pagina Barra Stato Macchina]\r\n" + record + "[Fine pagina Barra Stato Macchina]\r\n";
}

}  // namespace

TEST(FileLables, ElementiEBersagli) {
  EXPECT_EQ(Elementi("[Name]\r\n  LblParRpm  \r\n\"a, b\" \r\nx, y\r\n \r\n\"aperta"),
            (std::vector<std::string>{"[Name]", "LblParRpm", "a, b", "x", "y", "", "aperta"}));
  EXPECT_TRUE(Elementi("").empty());

  const struct {
    const char* Nome;
    const char* Indice;
    std::optional<size_t> Bersaglio;
  } casi[] = {
      {"LblInj", "1", 2},
      {"LblInj", "-1", 1},
      {"LblInj", "x", 1},
      {"LblInj", "5", std::nullopt},
      {"CmdView", "7", 0},
      {"CmdView", "", 0},
      {"lblparrpm", "0", std::nullopt},
      {"Nessuno", "0", std::nullopt},
  };
  for (const auto& k : casi) EXPECT_EQ(Bersaglio(REGISTRO, k.Nome, k.Indice), k.Bersaglio) << k.Nome << k.Indice;
}

TEST(FileLables, InterruttoriEPredefiniti) {
  const struct {
    std::optional<std::string> Testo;
    bool Mappa;
    int PerRiga;
    std::optional<bool> Vista;
  } casi[] = {
      {std::nullopt, true, 3, false},
      {"", true, 3, false},
      {"[pagina Map-F7]\r\nFalse\r\n", false, 2, false},
      {"[pagina Map-F7]\r\n0\r\n", false, 2, false},
      {"[pagina Map-F7]\r\ntrue\r\n", true, 3, false},
      {"[pagina Map-F7]\r\nforse\r\n", true, 2, false},  // not a boolean: the tab as it was
      {"[pagina Map-F7]\r\n", true, 3, false},           // no value at the end
      {"[Osci Scope]\r\nTrue\r\n", true, 3, true},
      {"[Osci Scope]\r\nboh\r\n", true, 3, false},       // not a boolean: as the default left it
      {"[pagina map-f7]\r\nFalse\r\n", true, 3, false},  // keys are case-sensitive
  };
  for (const auto& k : casi) {
    const Letto l = LeggiLablesPrincipale(k.Testo, REGISTRO);
    EXPECT_EQ(l.FilePresente, k.Testo.has_value());
    EXPECT_EQ(l.MappaVisibile, k.Mappa) << k.Testo.value_or("<none>");
    EXPECT_EQ(l.SchedePerRiga, k.PerRiga) << k.Testo.value_or("<none>");
    EXPECT_EQ(l.CmdViewVisibile, k.Vista) << k.Testo.value_or("<none>");
    // The status-bar reader has no switches and no defaults.
    EXPECT_FALSE(LeggiLablesBarraStato(k.Testo, REGISTRO).CmdViewVisibile.has_value());
  }
}

TEST(FileLables, RecordEValori) {
  using P = Proprieta;
  auto letti = [](const Letto& l) {
    std::vector<std::tuple<size_t, P, int64_t>> v;
    for (const Impostazione& i : l.Impostazioni) v.emplace_back(i.Controllo, i.Proprieta, i.Valore);
    return v;
  };
  using V = std::vector<std::tuple<size_t, P, int64_t>>;

  // Every property, a blank one left out, colours in their three forms.
  const std::string tutto = Principale(
      Record("LblParRpm", "0",
             "[Visible]\r\nFalse\r\n[Width]\r\n1200\r\n[Height]\r\n \r\n[Top]\r\n300\r\n"
             "[Left]\r\n-45\r\n[Alignment]\r\n2\r\n[BackColor]\r\n&H00FF00&\r\n"
             "[ForeColor]\r\n&H80000012\r\n"));
  EXPECT_EQ(letti(LeggiLablesPrincipale(tutto, REGISTRO)), (V{{3, P::Visible, 0},
                                                              {3, P::Width, 1200},
                                                              {3, P::Top, 300},
                                                              {3, P::Left, -45},
                                                              {3, P::Alignment, 2},
                                                              {3, P::BackColor, 0x00FF00},
                                                              {3, P::ForeColor, 0x80000012}}));
  EXPECT_TRUE(LeggiLablesBarraStato(tutto, REGISTRO).Impostazioni.empty());

  // Values refused one by one; the record goes on, "[Index]" and unknown keys skipped.
  const std::string rifiutati = Principale(Record(
      "LblInj", "-1",
      "[Width]\r\n-1\r\n[Width]\r\n40000\r\n[Height]\r\nabc\r\n[BackColor]\r\n&HFF000000\r\n[ForeColor]\r\nred\r\n"
      "[Alignment]\r\n3\r\n[Visible]\r\n\r\n[Index]\r\n[Top]\r\n10\r\n[BackColor]\r\n255\r\n"));
  EXPECT_EQ(letti(LeggiLablesPrincipale(rifiutati, REGISTRO)), (V{{1, P::Top, 10}, {1, P::BackColor, 255}}));

  // A name no control has: its record skipped up to the next one.
  const std::string ignoto = Principale(Record("Ignoto", "0", "[Width]\r\n100\r\n") +
                                        Record("TxtStatusBar", "0", "[Width]\r\n200\r\n"));
  EXPECT_EQ(letti(LeggiLablesPrincipale(ignoto, REGISTRO)), (V{{4, P::Width, 200}}));

  // No "[EndName]": the record swallows the block's end and the later record's pairs.
  const std::string senzaFine = Principale(Record("LblParRpm", "0", "[Width]\r\n100\r\n", false)) +
                                Principale(Record("CmdView", "0", "[Height]\r\n500\r\n"));
  EXPECT_EQ(letti(LeggiLablesPrincipale(senzaFine, REGISTRO)), (V{{3, P::Width, 100}, {3, P::Height, 500}}));

  // Both blocks on one control: each reader its own; applied main first, the status
  // bar's then wins.
  const std::string entrambi = Barra(Record("TxtStatusBar", "0", "[Width]\r\n200\r\n")) +
                               Principale(Record("TxtStatusBar", "0", "[Width]\r\n100\r\n"));
  EXPECT_EQ(letti(LeggiLablesPrincipale(entrambi, REGISTRO)), (V{{4, P::Width, 100}}));
  EXPECT_EQ(letti(LeggiLablesBarraStato(entrambi, REGISTRO)), (V{{4, P::Width, 200}}));

  // A value missing at the end of the file.
  EXPECT_TRUE(
      LeggiLablesPrincipale("[Sessione pagina Principale]\r\n[Name]\r\nCmdView\r\n[Index]\r\n0\r\n[Width]", REGISTRO)
          .Impostazioni.empty());
}
