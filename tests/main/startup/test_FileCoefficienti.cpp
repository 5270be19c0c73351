#include <gtest/gtest.h>

#include <algorithm>

#include "main/startup/FileCoefficienti.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

// A coefficient file: map line c item r holds slope (or offset) base + r x 100 + c,
// so every cell tells where it came from.
struct Coe {
  int id = 4;
  int div = 100;
  bool note = true;
  bool idDoppio = false;
  int itemsRiga = 24;

  std::string Testo() const {
    std::string s = "[note]\r\nprova\r\n";
    if (!note) s.clear();
    s += "[id]\r\n" + std::to_string(id) + "\r\n";
    if (idDoppio) s += "[id]\r\n" + std::to_string(id + 1) + "\r\n";
    s += "[div_fact]\r\n" + std::to_string(div) + "\r\n[x_max_retta]\r\n90\r\n[x_min_retta]\r\n10\r\n";
    for (auto [chiave, base] : {std::pair{"[m_mappa]", 100000}, {"[q_mappa]", 0}}) {
      s += std::string(chiave) + "\r\n";
      for (int c = 0; c < 23; ++c) {
        for (int r = 0; r < itemsRiga; ++r) s += (r ? "," : "") + std::to_string(base + r * 100 + c);
        s += ",999\r\n";  // extra items are ignored
      }
    }
    s += "[m_retta]\r\n1,2,3,4,5,6,7,8,9,10\r\n[q_retta]\r\n-1,-2,-3,-4,-5,-6,-7,-8,-9\r\n";
    return s;
  }
};

}  // namespace

TEST(FileCoefficienti, LetturaCompleta) {
  CartellaTemporanea c;
  RecCoefficienti r;
  ASSERT_TRUE(ModMain::LeggiFileCoefficienti(c.Scrivi("a.coe", Coe{}.Testo()), r));
  EXPECT_EQ(r.note, "prova");
  EXPECT_EQ(r.id, 4);
  EXPECT_EQ(r.div_fact, 100);
  EXPECT_EQ(r.x_max_retta, 90);
  EXPECT_EQ(r.x_min_retta, 10);
  // The second line's fourth item: row 3, column 1, index 3 x 23 + 1 = 70.
  EXPECT_EQ(r.m_mappa[70], 100000 + 3 * 100 + 1);
  EXPECT_EQ(r.q_mappa[23 * 23 + 22], 2322);
  EXPECT_EQ(r.m_retta[8], 9);
  EXPECT_EQ(r.q_retta[0], -1);

  // "[id]" twice in place of "[note]": nine keys, accepted, the second wins.
  Coe doppio;
  doppio.note = false;
  doppio.idDoppio = true;
  ASSERT_TRUE(ModMain::LeggiFileCoefficienti(c.Scrivi("b.coe", doppio.Testo()), r));
  EXPECT_EQ(r.id, 5);
}

TEST(FileCoefficienti, FileRifiutati) {
  CartellaTemporanea c;
  const RecCoefficienti prima = [] {
    RecCoefficienti p;
    p.id = 77;
    return p;
  }();
  Coe senzaNote;
  senzaNote.note = false;
  Coe rigaCorta;
  rigaCorta.itemsRiga = 22;  // with the extra item: 23 in all
  std::string base = Coe{}.Testo();
  std::string maiuscola = base;
  maiuscola.replace(maiuscola.find("[id]"), 4, "[ID]");
  std::string parola = base;
  parola.replace(parola.find("[div_fact]\r\n100"), 15, "[div_fact]\r\ncento");
  std::string troncato = base.substr(0, base.find("[q_mappa]") + 40);
  const std::pair<const char*, std::string> casi[] = {{"senza note", senzaNote.Testo()},
                                                      {"riga di 23", rigaCorta.Testo()},
                                                      {"chiave maiuscola", maiuscola},
                                                      {"non numero", parola},
                                                      {"troncato", troncato},
                                                      {"vuoto", ""}};
  for (const auto& [nome, testo] : casi) {
    RecCoefficienti r = prima;
    EXPECT_FALSE(ModMain::LeggiFileCoefficienti(c.Scrivi("x.coe", testo), r)) << nome;
    EXPECT_EQ(r, prima) << nome;
  }
  RecCoefficienti r = prima;
  EXPECT_FALSE(ModMain::LeggiFileCoefficienti(c.File("manca.coe"), r));
}

TEST(FileCoefficienti, CercaNellaCartella) {
  CartellaTemporanea c;
  Coe uno, due, rotto;
  uno.id = 1;
  due.id = 2;
  rotto.itemsRiga = 3;
  c.Scrivi("lng/a.coe", uno.Testo());
  c.Scrivi("lng/b.COE", due.Testo());
  c.Scrivi("lng/c.coe.bak", uno.Testo());
  c.Scrivi("lng/d.coe/dentro.coe", uno.Testo());  // a folder named d.coe
  c.Scrivi("lng/e.coe", rotto.Testo());
  c.Scrivi("lng/.nascosto.coe", uno.Testo());
  std::vector<RecCoefficienti> tabella;
  EXPECT_TRUE(ModMain::CercaFileCoefficienti(c.File("lng/"), tabella));
  ASSERT_EQ(tabella.size(), 2u);
  EXPECT_EQ(tabella[0].id, 1);
  EXPECT_EQ(tabella[1].id, 2);
  EXPECT_EQ(ModMain::TrovaCoefficienti(tabella, 2), &tabella[1]);
  EXPECT_EQ(ModMain::TrovaCoefficienti(tabella, 3), nullptr);

  // No file: one empty record, which no configuration (not even 0) selects.
  EXPECT_FALSE(ModMain::CercaFileCoefficienti(c.Cartella("vuota") + "/", tabella));
  ASSERT_EQ(tabella.size(), 1u);
  EXPECT_EQ(tabella[0], RecCoefficienti{});
  EXPECT_EQ(ModMain::TrovaCoefficienti(tabella, 0), nullptr);
}

TEST(FileCoefficienti, ApplicaAllaMappa) {
  RecCoefficienti r;
  r.div_fact = 4;
  r.m_mappa.fill(4);
  r.q_mappa.fill(0);
  std::array<int32_t, CELLE_MAPPA> mappa;
  mappa.fill(128);
  // Halves to even: 128 x 5 / 4 + 2 / 4 = 160.5 -> 160; 129 x 5 / 4 + 2 / 4 = 161.75 -> 162.
  r.m_mappa[0] = 5;
  r.q_mappa[0] = 2;
  mappa[1] = 129;
  r.m_mappa[1] = 5;
  r.q_mappa[1] = 2;
  // Held to 0..255.
  r.m_mappa[2] = 40;
  r.q_mappa[3] = -1000;
  EXPECT_TRUE(ModMain::ApplicaCoefficientiMappa(mappa, r));
  EXPECT_EQ(mappa[0], 160);
  EXPECT_EQ(mappa[1], 162);
  EXPECT_EQ(mappa[2], 255);
  EXPECT_EQ(mappa[3], 0);
  EXPECT_EQ(mappa[4], 128);

  // A divisor of 0, as in the empty record: nothing is applied.
  std::array<int32_t, CELLE_MAPPA> intatta;
  intatta.fill(99);
  EXPECT_FALSE(ModMain::ApplicaCoefficientiMappa(intatta, RecCoefficienti{}));
  EXPECT_TRUE(std::all_of(intatta.begin(), intatta.end(), [](int32_t v) { return v == 99; }));
}
