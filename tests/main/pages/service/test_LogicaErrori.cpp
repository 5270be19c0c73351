// The fault page's rules: the dictionary's fault table, the state texts, the flag
// clicks, the column widths, the counters and the writes of the service panel; and
// the archive window's rows.
#include "main/pages/service/LogicaErrori.h"

#include <gtest/gtest.h>

#include "main/pages/service/LogicaArchivio.h"
#include "tests/support/CartellaTemporanea.h"

using namespace LogicaErrori;

namespace {

// Feeds literal inputs to free functions and compares the results, so no window, bridge or ECU
// takes part. Most tests walk a local table of cases in one loop and stream the input into the
// failure message. Where a rule reads an ECU block, Blocco builds one with the asked number of
// elements, because some rules turn on how long the block is. The dictionary test writes real
// files, in a new temporary folder for each case.
RecBloccoEcu Blocco(int elementi) {
  RecBloccoEcu b;
  for (int k = 0; k < elementi; ++k) b.AggiungiVariabile("UB", 6 + k, 1);
  return b;
}

}  // namespace

// An entry is cut at '?' first, then its state part at '|'. The description loses its outer spaces
// while the states keep theirs. Missing states become empty, a fourth is dropped, and so is what
// follows a second '?': a|b?c|d gives a, b and an empty third.
TEST(LogicaErrori, VociDellaTabella) {
  struct Caso {
    const char* voce;
    VoceErrore attesa;
  } casi[] = {
      {"  Sensore MAP  ? ok | corto|aperto ", {"Sensore MAP", {" ok ", " corto", "aperto "}}},
      {"Senza stati", {"Senza stati", {"", "", ""}}},
      {"Quattro?a|b|c|d", {"Quattro", {"a", "b", "c"}}},
      {"Due punti?a|b?c|d", {"Due punti", {"a", "b", ""}}},
      {"   ?x|y|z", {"", {"x", "y", "z"}}},
  };
  for (const Caso& c : casi) {
    const VoceErrore v = DividiVoce(c.voce);
    EXPECT_EQ(v.Descrizione, c.attesa.Descrizione) << c.voce;
    EXPECT_EQ(v.Stati, c.attesa.Stati) << c.voce;
  }
  // The label is the row less one, on two digits: row 101 gives 100 and shows as 00.
  EXPECT_EQ(EtichettaRiga(1), "Err 00");
  EXPECT_EQ(EtichettaRiga(100), "Err 99");
  EXPECT_EQ(EtichettaRiga(101), "Err 00");
  EXPECT_EQ(EtichettaRiga(102), "Err 01");
}

TEST(LogicaErrori, TabellaTraIMarcatori) {
  struct Caso {
    const char* voci;  // the entries of the one language
    std::optional<size_t> righe;
  } casi[] = {
      {"a\r\n[ERROR_ECU_max_255]\r\nUno?x\r\nDue?y\r\n[END_ERROR_ECU]\r\n", 2},
      // The last start marker wins.
      {"[ERROR_ECU_max_255]\r\nUno?x\r\n[ERROR_ECU_max_255]\r\nDue?y\r\n[END_ERROR_ECU]\r\n", 1},
      {"[ERROR_ECU_max_255]\r\n[END_ERROR_ECU]\r\n", 0},  // adjacent
      {"[END_ERROR_ECU]\r\nUno?x\r\n[ERROR_ECU_max_255]\r\n", 0},  // reversed
      {"[ERROR_ECU_max_255]\r\nUno?x\r\n", std::nullopt},  // no end
  };
  for (const Caso& c : casi) {
    CartellaTemporanea t;
    ClsLingue d;
    d.PathDizionario(t.Scrivi("lng/dbm.diz", std::string("###\r\n#Italiano&0&IT\r\n") + c.voci));
    d.PathAttualeLingua(t.Scrivi("lng/dbm.con", "0\r\n"));
    d.LoadDizionario();
    const auto tabella = TabellaErroriEcu(d);
    // Fatal, because the row count below is dereferenced on the strength of this match. No table
    // (no value) is a different result from an empty table (0 rows).
    ASSERT_EQ(tabella.has_value(), c.righe.has_value()) << c.voci;
    if (tabella) {
      EXPECT_EQ(tabella->size(), *c.righe) << c.voci;
    }
  }
}

// Values 0 to 2 pick a text and 3 falls back to the first. For fault 20 the value is a number to
// show instead: 1 to 8 go in front of the second text, and 9 falls back.
TEST(LogicaErrori, TestiDegliStati) {
  const std::array<std::string, 3> s{"ok", " aperto", "corto"};
  struct Caso {
    int32_t fault, valore;
    const char* atteso;
  } casi[] = {
      {3, 0, "ok"}, {3, 1, " aperto"}, {3, 2, "corto"}, {3, 3, "ok"},
      {20, 0, "ok"}, {20, 1, " Inj 1 aperto"}, {20, 8, " Inj 8 aperto"}, {20, 9, "ok"},
  };
  for (const Caso& c : casi) EXPECT_EQ(TestoStato(c.fault, c.valore, s), c.atteso) << c.fault << "/" << c.valore;

  // The second state lies 32 elements on; past fault 31, or past the block, n/a.
  RecBloccoEcu b4 = Blocco(64);
  // Fault 5 reads elements 5 and 37 (5 + 32): 2 picks the third text, 1 the second.
  b4.ImpostaValore(5, 2);
  b4.ImpostaValore(37, 1);
  EXPECT_EQ(TestiStatoFault(5, b4, s), (std::array<std::string, 2>{"corto", " aperto"}));
  EXPECT_EQ(TestiStatoFault(32, b4, s)[0], TESTO_NON_DISPONIBILE);
  EXPECT_EQ(TestiStatoFault(10, Blocco(40), s)[1], TESTO_NON_DISPONIBILE);
}

TEST(LogicaErrori, FlagELarghezze) {
  struct Caso {
    int32_t valore, colonna, atteso;
  } casi[] = {{3, 8, 0}, {0, 7, 3}, {3, 7, 1}, {0, 8, 1}, {1, 7, 3}, {2, 8, 1}};
  // Column 8 flips bit 0 and clears bit 1: 3 becomes 2, then 0. Column 7 flips bit 1 and sets bit
  // 0: 0 becomes 2, then 3.
  for (const Caso& c : casi) EXPECT_EQ(NuovoValoreFlag(c.valore, c.colonna), c.atteso) << c.valore << "/" << c.colonna;
  EXPECT_FALSE(NuovoValoreFlag(3, 1));
  // Flags start at element 15, so fault 84 would need element 99, one past the end of this block.
  EXPECT_EQ(ElementoFlag(0, Blocco(99)), 15);
  EXPECT_FALSE(ElementoFlag(84, Blocco(99)));

  // The unit is the width over 1000, rounded: 10.92 gives 11, and the first column is 95 units,
  // 1045.
  EXPECT_EQ(LarghezzeColonne(10920), (std::array<int32_t, 9>{1045, 2915, 2090, 2090, 0, 0, 0, 990, 990}));
  EXPECT_EQ(LarghezzeColonne(10500)[0], 950);  // u = 10.5 rounds to even
  EXPECT_EQ(DimensioneFontGriglia(8.25 * 2.5), 11);
  EXPECT_EQ(DimensioneFontGriglia(8.25), 8);
}

TEST(LogicaErrori, ContatoriEService) {
  RecBloccoEcu b2 = Blocco(17);
  auto e = [&](int k, int v) { b2.ImpostaValore(k, v); };
  e(3, 12);
  e(10, 5);
  EXPECT_EQ(Contatori(b2).Gas, " 12.05");
  EXPECT_EQ(Contatori(b2).Benzina, " 0.00");
  e(10, 0);
  EXPECT_EQ(Contatori(b2).AlService, " - - ");
  struct Caso {
    int e9, e7, e10;
    const char* atteso;
  } casi[] = {{100, 99, 30, " 0.30"}, {100, 100, 30, " - 0.30"}, {100, 99, 60, " 0.00"}, {500, 0, 0, " 500.00"}};
  // The result is the interval less the hours and minutes run: 100 h less 99 h 30 min is 0.30, and
  // 100 h 30 min run gives minus 0.30. Each case sets all three elements, since the block is
  // shared.
  for (const Caso& c : casi) {
    e(9, c.e9);
    e(7, c.e7);
    e(10, c.e10);
    EXPECT_EQ(Contatori(b2).AlService, c.atteso) << c.e9 << "/" << c.e7 << "/" << c.e10;
  }

  EXPECT_EQ(ScritturaIntervallo(200), (ListaScrittura{{200 + 32768, 9, 0}}));
  EXPECT_EQ(ScritturaIntervallo(0), (ListaScrittura{{32768, 9, 0}}));
  EXPECT_EQ(ScritturaRiavvioService(500), (ListaScrittura{{500 + 32768, 9, 0}}));
  // An interval that already carries bit 15 stays in the word.
  EXPECT_EQ(ScritturaRiavvioService(500 + 32768), (ListaScrittura{{500 + 32768, 9, 0}}));
  EXPECT_EQ(ScritturaRiavvioGas(), (ListaScrittura{{65535, 3, 0}}));
  EXPECT_EQ(ScritturaRiavvioBenzina(), (ListaScrittura{{65535, 4, 0}}));

  // The list: the last key wins, items that are not hours are left out.
  const std::vector<std::string> righe{"[CmbService]", "1|2", "x", "[CmbService]", "500|abc||1000|-5|40000|1,5|2000"};
  // Besides the non-numbers, -5 and 40000 are dropped; 40000 would already occupy bit 15 (32768),
  // which the interval write adds to the hours.
  EXPECT_EQ(VociIntervalli(righe), (std::vector<std::string>{"500", "1000", "2000"}));
  EXPECT_FALSE(VociIntervalli({"[Altro]", "1|2"}));
  const std::vector<std::string> voci{"500", "1000"};
  // Index 0 stands for no interval, so list items start at 1: 1000, the second item, gives 2. A
  // value still carrying bit 15 matches nothing.
  EXPECT_EQ(IndiceIntervallo(0, voci), 0);
  EXPECT_EQ(IndiceIntervallo(1000, voci), 2);
  EXPECT_FALSE(IndiceIntervallo(700, voci));
  EXPECT_FALSE(IndiceIntervallo(500 + 32768, voci));
}

TEST(LogicaArchivio, RigheDellaFinestra) {
  using namespace ModArchivioDatiInstallatore;
  EXPECT_EQ(LogicaArchivio::LeadingChar("7", 2, "0"), "07");
  EXPECT_EQ(LogicaArchivio::LeadingChar("123", 2, "0"), "123");
  EXPECT_EQ(LogicaArchivio::LeadingChar("", 2, "0"), "00");
  EXPECT_EQ(LogicaArchivio::LeadingChar("5", 3, ""), "5");

  ArchivioInstallatore a{};  // before any decode: nothing valid
  LogicaArchivio::TestiFinestra t;
  t.TipoTaratura = "Auto";
  t.TipoParametri = "Par";
  t.TipoVuoto = "Empty";
  t.TipoAltro = "Other";
  EXPECT_EQ(LogicaArchivio::Ordina(a), (LogicaArchivio::OrdineRighe{0, 1, 2, 3, 4, 5, 6, 7}));
  const LogicaArchivio::TestiRiga vuota = LogicaArchivio::Riga(3, a[0], t);
  EXPECT_EQ(vuota.Id, "3");
  EXPECT_EQ(vuota.CodicePc, " --- ");
  EXPECT_EQ(vuota.Data, " --- ");
  EXPECT_EQ(vuota.Tipo, "Empty");

  auto rec = [](int anno, int mese, int giorno, int tipo) {
    RecArchivioInstallatore r = NuovoRecord("PC", Piattaforma::DataOra{anno, mese, giorno, 7, 5}, tipo, true);
    return r;
  };
  // The empty records carry a later date than the filled ones and must still sort last. Filled
  // ones go newest first; 1 and 6, equal in date, keep their index order.
  for (auto& r : a) r = rec(2020, 1, 1, ARCHIVIO_VUOTO);
  a[1] = rec(2015, 5, 8, ARCHIVIO_PARAMETRI);
  a[4] = rec(2016, 1, 1, ARCHIVIO_AUTOTARATURA);
  a[6] = rec(2015, 5, 8, 7);
  EXPECT_EQ(LogicaArchivio::Ordina(a), (LogicaArchivio::OrdineRighe{4, 1, 6, 0, 2, 3, 5, 7}));
  const LogicaArchivio::TestiRiga r = LogicaArchivio::Riga(1, a[1], t);
  EXPECT_EQ(r.CodicePc, "PC      ");
  EXPECT_EQ(r.Data, "2015/05/08");
  EXPECT_EQ(r.Ora, "07:05");
  EXPECT_EQ(r.Tipo, "Par");
  EXPECT_EQ(LogicaArchivio::Riga(0, a[4], t).Tipo, "Auto");
  EXPECT_EQ(LogicaArchivio::Riga(2, a[6], t).Tipo, "Other");
  RecArchivioInstallatore zeri{};  // an all-zero block: valid, a code of NULs
  zeri.Valido = true;
  zeri.Mese = zeri.Giorno = 1;
  EXPECT_EQ(LogicaArchivio::Riga(0, zeri, t).CodicePc, "");
  EXPECT_EQ(LogicaArchivio::Riga(0, zeri, t).Data, "2000/01/01");
}
