// The configuration dialogs' rules without a window: the expert settings' levels,
// combos and choices, the level thresholds' rows, order, conversions and lamps, the
// injector settings' layout, slider steps, modes and live times.
#include <gtest/gtest.h>

#include "common/CampiSecondaLinea.h"
#include "secondline/dialogs/LogicaFrmInjSet.h"
#include "secondline/dialogs/LogicaFrmLevelSetting.h"
#include "secondline/dialogs/LogicaFrmSetExpert.h"
#include "secondline/model/ModZU315.h"
#include "tests/secondline/link/BancoCollegamento.h"

namespace {

namespace E = LogicaFrmSetExpert;
namespace L = LogicaFrmLevelSetting;
namespace I = LogicaFrmInjSet;
namespace B3 = CampiSecondaLinea::Blocco3;

// Each test builds its own bench, so edits, requests and tables never carry over from one test to
// the next. The codes and lists set here are the numbers the expert settings tests count on: a
// change to an entry or its position moves their expected selections.
struct Banco : BancoCollegamento {
  Banco() : BancoCollegamento("") {
    // The edit record starts with its "no change" marks. A test can then tell a field the dialog
    // wrote from one it left alone by comparing it with the NessunaModifica values.
    c.Dati.ModificheBlocco3 = ModZU315::ModificheVuoteBlocco3();
    TabelleConfigScale& t = c.Tabelle;
    t.CodiceEsperto0 = "base-1";
    t.CodiceEsperto1 = "full-2";
    t.ListaMinPotenzaL = {"600", "800", "1000"};
    t.ListaMaxPotenza = {"3500", "4500"};
    t.ListaIsteresiDecelerazione = {"500", "1000"};
    t.ListaSensPress = {"P0", "P1", "P2", "P3"};
    t.ListaSensTemp = {"T0", "T1"};
  }
};

// Steps of the block-3 countdown until the write is raised (0: none within 20).
int PassiFinoAllaScrittura(ContestoSecondaLinea& c) {
  // Each pass is one step of the countdown, so the result is the delay in steps: 4 after a slider
  // movement, 1 after a choice. The limit of 20 ends the loop when no write is pending.
  for (int i = 1; i <= 20; ++i) {
    ModZU315::ContaRitardoBlocco3(c);
    if (c.Richieste.RICH_SCRIVI_BLOCCO3 == RichiesteEcu::SI) {
      // The request is taken back here, otherwise the next call would see the old one and answer 1
      // whatever delay had been set.
      c.Richieste.RICH_SCRIVI_BLOCCO3 = RichiesteEcu::NO;
      return i;
    }
  }
  return 0;
}

// The entry is a reference into the content passed in, which must outlive it. An index of -1 turns
// into a huge size_t, so at() throws instead of reading outside the list.
const E::VoceCombo& Voce(const E::ContenutoFrmSetExpert& r, E::Combo k, int i) {
  return r.Combo[k].Voci.at(static_cast<size_t>(i));
}

}  // namespace

// The match is exact: a different case, a trailing space or only the first part of a code gives no
// level.
TEST(LogicaFrmSetExpert, LivelliDeiCodici) {
  TabelleConfigScale t;
  t.CodiceEsperto0 = "base-1";
  t.CodiceEsperto1 = "full-2";
  EXPECT_EQ(E::LivelloDelCodice(t, "base-1"), E::Livello::Base);
  EXPECT_EQ(E::LivelloDelCodice(t, "full-2"), E::Livello::Completo);
  for (const char* altro : {"", "FULL-2", "full-2 ", "base"}) EXPECT_FALSE(E::LivelloDelCodice(t, altro)) << altro;
  // Without a basic code an empty box matches it first.
  t.CodiceEsperto0.clear();
  EXPECT_EQ(E::LivelloDelCodice(t, ""), E::Livello::Base);
}

// The combos selected from block 3: the off choices, list values, the clamped
// threshold, and a stored value no entry holds shown as its number.
TEST(LogicaFrmSetExpert, SelezioniDalBlocco3) {
  // r refers to the record inside the bench, so each change below is seen by the next call of
  // Riempi, which builds the content anew from block 3.
  Banco b;
  RecBlocco3& r = b.c.Dati.Blocco3;
  r.SogliaMaxPotenza = 0;
  // With the enable at 0 the off entry is selected, even though the stored 800 is in the list.
  r.AbilMinPotenza = 0;
  r.SogliaMinPotenzaL = 800;
  r.SogliaMinPotenzaH = 850;
  r.IsteresiDecelerazione = 1000;
  r.TipoSensoreTemp = 1;
  r.TipoSensorePressione = 3;
  auto v = E::Riempi(b.c, "Off");
  EXPECT_EQ(v.Combo[E::CMB_MAX_POWER].Selezione, 0);
  EXPECT_EQ(Voce(v, E::CMB_MAX_POWER, 0).Testo, "Off");
  EXPECT_EQ(v.Combo[E::CMB_RPM_LOW].Selezione, 0);
  // The off entry comes before the three list values, so list value i sits at entry i + 1. The
  // hysteresis and sensor combos have no such entry and use the list index itself.
  EXPECT_EQ(v.Combo[E::CMB_RPM_LOW].Voci.size(), 4u);
  // The box shows the high threshold less the low one, 850 - 800 = 50, held within 100..1500.
  // Further down, 2800 - 800 = 2000 is held to 1500.
  EXPECT_EQ(v.Soglia, "100");  // 50 held to 100
  EXPECT_EQ(v.Combo[E::CMB_ISTERESI].Selezione, 1);
  EXPECT_EQ(v.Combo[E::CMB_SENS_TEMP].Selezione, 1);
  EXPECT_EQ(v.Combo[E::CMB_SENS_MAP].Selezione, 3);

  r.SogliaMaxPotenza = 4500;
  r.AbilMinPotenza = 1;
  r.SogliaMinPotenzaH = 2800;
  v = E::Riempi(b.c, "Off");
  EXPECT_EQ(v.Combo[E::CMB_MAX_POWER].Selezione, 2);
  EXPECT_EQ(v.Combo[E::CMB_RPM_LOW].Selezione, 2);
  EXPECT_EQ(v.Soglia, "1500");

  // Values in no list: shown as their numbers, not as no selection.
  r.SogliaMaxPotenza = 3700;
  r.SogliaMinPotenzaL = 700;
  r.IsteresiDecelerazione = 1200;
  r.TipoSensoreTemp = 9;
  v = E::Riempi(b.c, "Off");
  for (auto [k, testo] : {std::pair{E::CMB_MAX_POWER, "3700"}, std::pair{E::CMB_RPM_LOW, "700"},
                          std::pair{E::CMB_ISTERESI, "1200"}, std::pair{E::CMB_SENS_TEMP, "9"}}) {
    const auto& combo = v.Combo[k];
    // Must stop the test here: with no selection, the entry lookup below would throw.
    ASSERT_GE(combo.Selezione, 0) << testo;
    EXPECT_EQ(Voce(v, k, combo.Selezione).Testo, testo);
    // The added entry carries a mark that sets it apart from the values of the list.
    EXPECT_TRUE(Voce(v, k, combo.Selezione).Memorizzata);
  }
}

TEST(LogicaFrmSetExpert, SceltaNelRecordDiModifica) {
  Banco b;
  RecBlocco3& m = b.c.Dati.ModificheBlocco3;
  const auto v = E::Riempi(b.c, "Off");
  // Scegli takes the box text by reference and puts the corrected text back into it, so it has to
  // be a variable and is set again for each case.
  std::string soglia = "250";
  E::Scegli(b.c, E::CMB_RPM_LOW, Voce(v, E::CMB_RPM_LOW, 0), soglia);
  EXPECT_EQ(m.AbilMinPotenza, 0);
  // Switching off still writes both thresholds, 900 and 1200, and does not use the 250 in the box.
  EXPECT_EQ(m.SogliaMinPotenzaL, 900);
  EXPECT_EQ(m.SogliaMinPotenzaH, 1200);
  EXPECT_DOUBLE_EQ(b.c.Richieste.RitardoScritturaBlocco3, 1);
  EXPECT_EQ(b.c.Dati.Blocco3.SogliaMinPotenzaL, 0);  // the record changes only by merge or read-back

  const struct {
    const char* Soglia;
    const char* Diventa;
  } soglie[] = {{"250", "250"},  {"100", "100"}, {"1500", "1500"}, {"99", "300"},
                {"1501", "300"}, {"abc", "300"}, {"", "300"},      {"250,5", "300"}};
  // Whole numbers from 100 to 1500, ends included, are kept; other text becomes 300. The high
  // threshold is the low one plus the result: "250" gives 800 + 250 = 1050, "99" gives 800 + 300 =
  // 1100.
  for (const auto& s : soglie) {
    soglia = s.Soglia;
    E::Scegli(b.c, E::CMB_RPM_LOW, Voce(v, E::CMB_RPM_LOW, 2), soglia);
    EXPECT_EQ(soglia, s.Diventa) << s.Soglia;
    EXPECT_EQ(m.AbilMinPotenza, 1);
    EXPECT_EQ(m.SogliaMinPotenzaL, 800);
    EXPECT_EQ(m.SogliaMinPotenzaH, 800 + std::stoi(s.Diventa)) << s.Soglia;
  }

  E::Scegli(b.c, E::CMB_MAX_POWER, Voce(v, E::CMB_MAX_POWER, 0), soglia);
  // Off is written as a real 0, which differs from leaving the field at its "no change" mark.
  EXPECT_EQ(m.SogliaMaxPotenza, 0);
  E::Scegli(b.c, E::CMB_MAX_POWER, Voce(v, E::CMB_MAX_POWER, 1), soglia);
  EXPECT_EQ(m.SogliaMaxPotenza, 3500);
  E::Scegli(b.c, E::CMB_ISTERESI, Voce(v, E::CMB_ISTERESI, 1), soglia);
  EXPECT_EQ(m.IsteresiDecelerazione, 1000);
  E::Scegli(b.c, E::CMB_SENS_TEMP, Voce(v, E::CMB_SENS_TEMP, 1), soglia);
  EXPECT_EQ(m.TipoSensoreTemp, 1);
  E::Scegli(b.c, E::CMB_SENS_MAP, Voce(v, E::CMB_SENS_MAP, 2), soglia);
  EXPECT_EQ(m.TipoSensorePressione, 2);
  // A pressure entry past the third changes nothing, the countdown is still set.
  m.TipoSensorePressione = NessunaModifica::BYTE;
  // Cleared first, since the earlier choices had already set it to 1 and the last check would
  // prove nothing.
  b.c.Richieste.RitardoScritturaBlocco3 = 0;
  E::Scegli(b.c, E::CMB_SENS_MAP, Voce(v, E::CMB_SENS_MAP, 3), soglia);
  EXPECT_EQ(m.TipoSensorePressione, NessunaModifica::BYTE);
  EXPECT_DOUBLE_EQ(b.c.Richieste.RitardoScritturaBlocco3, 1);
}

// The ECU keeps these settings in hundreds: entries that are not reach it cut.
TEST(LogicaFrmSetExpert, VociCheLaEcuNonTiene) {
  Banco b;
  EXPECT_TRUE(E::VociNonValide(b.c.Tabelle).empty());
  b.c.Tabelle.ListaMaxPotenza = {"3500", "1050", "x"};
  b.c.Tabelle.ListaIsteresiDecelerazione = {"25600"};
  const auto r = E::VociNonValide(b.c.Tabelle);
  // 3500 passes, 1050 is not a whole number of hundreds and "x" is not a number. 25600 is a whole
  // number of hundreds but makes 256 of them, one more than a byte holds. The result follows the
  // order of the lists and of their entries.
  EXPECT_EQ(r, (std::vector<std::string>{"[Max power] 1050", "[Max power] x", "[isteresi decelerazione] 25600"}));
}

TEST(LogicaFrmLevelSetting, RigheOrdineEConversioni) {
  for (int k = 0; k < L::RIGHE; ++k) {
    // The four rows stand for elements 1 to 4 of the six thresholds; elements 0 and 5 have no row.
    // On an inverse sensor the order is turned round, so row 0 is element 4.
    EXPECT_EQ(L::ElementoRiga(false, k), k + 1);
    EXPECT_EQ(L::ElementoRiga(true, k), 4 - k);
  }
  // A moved row is held between its two neighbours, so the thresholds keep their order. Values
  // rise down the rows on a normal sensor and fall on an inverse one, which swaps the neighbour
  // giving the upper limit.
  const struct {
    bool Inverso;
    std::array<int, 4> Righe;
    int Riga, Valore, Atteso;
  } casi[] = {
      {false, {200, 400, 600, 800}, 2, 300, 400},  // below row 1: stops at row 1
      {false, {200, 400, 600, 800}, 2, 900, 800},  // above row 3
      {false, {200, 400, 600, 800}, 2, 500, 500},   {false, {200, 400, 600, 800}, 0, 0, 0},
      {false, {200, 400, 600, 800}, 3, 1023, 1023}, {true, {800, 600, 400, 200}, 1, 900, 800},  // above row 0
      {true, {800, 600, 400, 200}, 1, 300, 400},                                                // below row 2
      {true, {800, 600, 400, 200}, 3, 0, 0},
  };
  for (const auto& k : casi)
    EXPECT_EQ(L::Ordina(k.Righe, k.Riga, k.Valore, k.Inverso), k.Atteso) << k.Riga << " " << k.Valore;

  Banco b;
  RecSensoreLivello s;
  s.Scala = 100;
  s.Soglie = {0, 204, 409, 618, 823, 1000};
  // The display is a straight line up to the last threshold: 500 / 1000 x 100 = 50,00 and 333
  // gives 33,30. The uneven thresholds between do not bend it. With the last one at 0 there is
  // nothing to divide by, and dashes are shown.
  EXPECT_EQ(L::Visualizza(b.c, s, 500), "50,00");
  EXPECT_EQ(L::Visualizza(b.c, s, 333), "33,30");
  s.Soglie[5] = 0;
  EXPECT_EQ(L::Visualizza(b.c, s, 500), "- - -");
  EXPECT_EQ(L::PosizioneCursore(1100), 1023);
  EXPECT_EQ(L::PosizioneCursore(-5), 0);
  // A raw 255 is 1020 counts: 4.980 V, cut, with the user's separator.
  EXPECT_EQ(L::Volt(b.c, 1020), "4,980");
  b.c.SeparatoreDecimale = ".";
  EXPECT_EQ(L::Volt(b.c, 1020), "4.980");
}

TEST(LogicaFrmLevelSetting, ModificheDefaultELampade) {
  Banco b;
  auto& tab = b.c.Tabelle.TabellaSensoriLivello;
  // The record is found by its Id and not by its position: types 5 and 7 sit at positions 1 and 2,
  // and 9 is in none.
  tab.resize(3);
  tab[1].Id = 5;
  tab[1].Soglie = {10, 200, 400, 600, 800, 1023};
  tab[2].Id = 7;
  tab[2].Inverso = 1;
  tab[2].Soglie = {10, 210, 410, 610, 810, 1023};
  RecBlocco3& r = b.c.Dati.Blocco3;
  RecBlocco3& m = b.c.Dati.ModificheBlocco3;
  r.SoglieLivello = {0, 100, 300, 500, 700, 1023};

  r.TipoSensoreLivello = 7;  // inverse: row 0 is element 4
  L::ScriviRiga(b.c, true, 0, 650);
  EXPECT_EQ(m.SoglieLivello[4], 650);
  EXPECT_EQ(PassiFinoAllaScrittura(b.c), 4);
  // A further movement meanwhile starts the four steps again.
  L::ScriviRiga(b.c, true, 0, 640);
  // Two of the four steps are used up before the next movement. Without a restart the write would
  // come after two more steps instead of four.
  ModZU315::ContaRitardoBlocco3(b.c);
  ModZU315::ContaRitardoBlocco3(b.c);
  L::ScriviRiga(b.c, true, 0, 630);
  EXPECT_EQ(PassiFinoAllaScrittura(b.c), 4);
  // Default (no table file to read again here): all six of the record, countdown 1.
  ASSERT_TRUE(L::ApplicaDefault(b.c));
  // The default also replaces elements 0 and 5, which the rows cannot reach.
  EXPECT_EQ(m.SoglieLivello, tab[2].Soglie);
  EXPECT_EQ(PassiFinoAllaScrittura(b.c), 1);
  // A type the table lacks: nothing.
  m = ModZU315::ModificheVuoteBlocco3();
  b.c.Richieste.RitardoScritturaBlocco3 = 0;
  r.TipoSensoreLivello = 9;
  EXPECT_FALSE(L::ApplicaDefault(b.c));
  EXPECT_EQ(m.SoglieLivello, ModZU315::ModificheVuoteBlocco3().SoglieLivello);
  EXPECT_DOUBLE_EQ(b.c.Richieste.RitardoScritturaBlocco3, 0);

  // Lamps against the thresholds as last read (not the edits); lamp 0 blinks below
  // the first one.
  const struct {
    uint8_t Tipo;
    int Lettura;
    // The lamps with the blink flag true and false: a lamp that differs between the two blinks.
    // Against 100, 300, 500 and 700, a reading of 400 lights two lamps on type 5, having passed
    // 100 and 300, and two on type 7, being below 700 and 500.
    std::array<bool, 4> Fase1, Fase2;
  } casi[] = {
      {5, 50, {true, false, false, false}, {false, false, false, false}},
      {5, 400, {true, true, false, false}, {true, true, false, false}},
      {5, 900, {true, true, true, true}, {true, true, true, true}},
      {7, 900, {true, false, false, false}, {false, false, false, false}},
      {7, 400, {true, true, false, false}, {true, true, false, false}},
      {7, 50, {true, true, true, true}, {true, true, true, true}},
      {9, 400, {true, true, false, false}, {true, true, false, false}},  // unknown: the normal rule
  };
  // Edits far from the read thresholds: if the lamps used them, a reading of 400 would no longer
  // light two.
  m.SoglieLivello = {0, 1023, 1023, 1023, 1023, 1023};
  for (const auto& k : casi) {
    r.TipoSensoreLivello = k.Tipo;
    b.c.Dati.TempoReale.LetturaLivello2 = k.Lettura;
    EXPECT_EQ(L::Lampade(b.c, true), k.Fase1) << int(k.Tipo) << " " << k.Lettura;
    EXPECT_EQ(L::Lampade(b.c, false), k.Fase2) << int(k.Tipo) << " " << k.Lettura;
  }
}

TEST(LogicaFrmInjSet, RigheECursori) {
  EXPECT_EQ(I::ColoreRiga(2), I::ColoreRiga(0));
  EXPECT_EQ(I::ColoreRiga(1), 0x00FFFFu);
  EXPECT_EQ(I::ColoreRiga(7), 0xC0C0FFu);
  I::GeometriaRighe g;
  ASSERT_TRUE(I::Disponi(4, 600, 315, 315, g));
  // Each row takes its height of 315 plus 330, a pitch of 645, which also places the titles: row 3
  // starts at 600 + 1935 = 2535.
  EXPECT_EQ(g.AltezzaFrame, (315 + 330) * 4 + 1275);
  EXPECT_EQ(g.AltezzaFinestra, g.AltezzaFrame + 1050);
  EXPECT_EQ(g.AltezzaSfondo, g.AltezzaFrame + 300);
  EXPECT_EQ(g.TopBadBit1, g.TopBadBit0 + 105);
  EXPECT_EQ(g.TopTitolo(3, 315), 600 + 3 * 645);
  for (int n : {0, 9, -1}) EXPECT_FALSE(I::Disponi(n, 600, 315, 315, g)) << n;

  Banco b;  // 0.008 ms per count: one step is 0.08 ms
  EXPECT_DOUBLE_EQ(I::PassoCursore(b.c), 0.08);
  const struct {
    // The position is the offset divided by the step, with halves going to the even number: 0.2 /
    // 0.08 = 2.5 gives 2, while 0.28 / 0.08 = 3.5 gives 4. It is then held to -50..50, so 5.0 ms
    // stops at 50.
    double Offset;
    int Cursore;
  } cursori[] = {{0.2, 2}, {0.28, 4}, {-0.2, -2}, {4.0, 50}, {5.0, 50}, {-7.5, -50}, {0, 0}};
  for (const auto& k : cursori) EXPECT_EQ(I::PosizioneCursore(b.c, k.Offset), k.Cursore) << k.Offset;
  EXPECT_EQ(I::TestoOffset(b.c, 25 * 0.008), "0,2");
  // Three steps down are -3 x 0.08 = -0.24 ms. Only the moved injector's edit is written; its
  // neighbour keeps the "no change" mark.
  EXPECT_EQ(I::MuoviCursore(b.c, 2, -3), "-0,24");
  EXPECT_NEAR(b.c.Dati.ModificheBlocco3.OffsetIniettori[2], -0.24, 1e-12);
  EXPECT_EQ(b.c.Dati.ModificheBlocco3.OffsetIniettori[1], NessunaModifica::OFFSET);
  EXPECT_EQ(PassiFinoAllaScrittura(b.c), 4);
}

TEST(LogicaFrmInjSet, ModiSensibilitaETempi) {
  for (auto [stato, indice] : {std::pair{0, 2}, {1, 0}, {2, 0}, {3, 0}, {4, 1}})
    EXPECT_EQ(I::IndiceModo(static_cast<uint8_t>(stato)), indice) << stato;

  // Richiesto is the mode posted for the chosen index: 3 for index 0, 4 for index 1, 0 for index
  // 2, and -1 when nothing is posted. Index 1 depends on both the current fuel and the injector's
  // state, index 2 does nothing on an injector already on petrol.
  const struct {
    uint8_t Carburante, Stato;
    int Indice;
    I::EsitoModo Esito;
    int16_t Richiesto;
  } casi[] = {
      {3, B3::INIETTORE_GAS, 0, I::EsitoModo::Postata, 3},  // index 0 always posts
      {3, B3::INIETTORE_BENZINA, 0, I::EsitoModo::Postata, 3},
      {3, B3::INIETTORE_GAS, 1, I::EsitoModo::Postata, 4},
      {0, B3::INIETTORE_GAS, 1, I::EsitoModo::RichiedeGas, -1},  // on petrol: the message only
      {3, B3::INIETTORE_SECONDO_GAS, 1, I::EsitoModo::Nessuna, -1},
      {3, B3::INIETTORE_BENZINA, 2, I::EsitoModo::Nessuna, -1},
      {0, B3::INIETTORE_GAS, 2, I::EsitoModo::Postata, 0},
  };
  for (const auto& k : casi) {
    // A new bench for each case, since a switch posted by the one before would still be running
    // and block this one.
    Banco b;
    b.c.Dati.Blocco2.CarburanteAttuale = k.Carburante;
    b.c.Dati.Blocco3.StatoIniettori[3] = k.Stato;
    EXPECT_EQ(I::ScegliModo(b.c, 3, k.Indice), k.Esito) << int(k.Stato) << " " << k.Indice;
    const RichiesteEcu& r = b.c.Richieste;
    EXPECT_EQ(r.ModoCommutazioneCilindri, k.Richiesto);
    EXPECT_EQ(r.CommutazioneCilindriAttiva, k.Richiesto >= 0 ? 1 : 0);
    if (k.Richiesto >= 0) {
      EXPECT_EQ(r.CilindroCommutazione, 3);
    }
    // A second one cannot start while this one runs.
    if (k.Esito == I::EsitoModo::Postata) {
      EXPECT_EQ(I::ScegliModo(b.c, 2, 2), I::EsitoModo::InCorso);
      EXPECT_EQ(r.CilindroCommutazione, 3);
    }
  }

  Banco b;
  RecBlocco3& m = b.c.Dati.ModificheBlocco3;
  b.c.Dati.Blocco3.BadBit = 10;
  // Choosing the value the ECU already holds writes no edit and starts no countdown. The
  // comparison is with the record as read, not with a pending edit.
  I::ScegliSensibilita(b.c, 10);
  EXPECT_EQ(m.BadBit, NessunaModifica::BYTE);
  EXPECT_DOUBLE_EQ(b.c.Richieste.RitardoScritturaBlocco3, 0);
  I::ScegliSensibilita(b.c, 12);
  I::ScegliSensibilita(b.c, 10);  // back to the ECU's value: the first edit stays
  EXPECT_EQ(m.BadBit, 12);
  EXPECT_EQ(PassiFinoAllaScrittura(b.c), 1);

  b.c.Dati.TempoReale.TempoGas[0] = 4.56;
  // Both injectors have the same time, so the different texts below come from their states alone:
  // the time is shown on gas, zero while still changing over.
  b.c.Dati.TempoReale.TempoGas[1] = 4.56;
  b.c.Dati.Blocco3.StatoIniettori[0] = B3::INIETTORE_GAS;
  b.c.Dati.Blocco3.StatoIniettori[1] = B3::INIETTORE_VERSO_GAS;
  EXPECT_EQ(I::TempoGas(b.c, 0), "04,56");
  EXPECT_EQ(I::TempoGas(b.c, 1), "0,00");
  b.c.SeparatoreDecimale = ".";
  EXPECT_EQ(I::TempoGas(b.c, 1), "0.00");
}
