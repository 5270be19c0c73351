// The lambda page's rules without widgets: voltage texts, what each selection writes
// and what a refresh shows for the block values.
#include <gtest/gtest.h>

#include "common/ElementiBlocchi/Emulazione.h"
#include "main/link/ModelloEcu.h"
#include "main/pages/compensation/LogicaLambda.h"

using namespace LogicaLambda;

namespace {

TabelleFile Tabelle() {
  TabelleFile t;
  t.TabellaLambda.clear();
  for (int32_t i = 0; i < 7; ++i) {
    RecLambda r;
    r.Nome = "Probe " + std::to_string(i);
    r.Id = i;
    r.Livello = {800, 200, 700, 100};
    t.TabellaLambda.push_back(r);
  }
  return t;
}

void Prepara(ModelloEcu& m) {
  m.CompletaTabella();
  m.TabellaBlocchi[2].Valori.assign(10, 0);
  m.TabellaBlocchi[3].Valori.assign(40, 0);
  m.TabellaBlocchi[11].Valori.assign(71, 0);
  m.TabellaBlocchi[12].Valori.assign(10, 0);
}

const std::vector<std::string> kRitardi{"0", "1", "2", "5"};

}  // namespace

TEST(LogicaLambda, Conversioni) {
  EXPECT_EQ(TestoVolt(255, ","), "4,99");  // 4998 mV cut to 10 mV
  EXPECT_EQ(TestoVolt(127, "."), "2.48");
  EXPECT_EQ(TestoVolt(40, ","), "0,78");
  EXPECT_EQ(TestoVolt(0, ","), "0");
  EXPECT_EQ(ConteggioDaDefault(800), 40);
  EXPECT_EQ(ConteggioDaDefault(200), 9);
  // A default stays one byte: 0 mV (the "no probe" record) is count 0, not -1.
  EXPECT_EQ(ConteggioDaDefault(0), 0);
  EXPECT_EQ(ConteggioDaDefault(10), 0);
  EXPECT_EQ(ConteggioDaDefault(5000), 254);
  EXPECT_EQ(ConteggioDaDefault(60000), 255);
  EXPECT_EQ(ConteggioDaVoltLivello(0.8), 41);
  EXPECT_EQ(ConteggioDaVoltSoglia(2.48), 127);
}

TEST(LogicaLambda, ListeDelleSelezioni) {
  EXPECT_EQ(ListaFiltro(0x12, 3), (ListaScrittura{{0x32, 70, 0}}));
  EXPECT_EQ(ListaSonda2(0x12, 1), (ListaScrittura{{0x11, 70, 0}}));
  EXPECT_EQ(ListaSonda1(2), (ListaScrittura{{2, 69, 0}}));
  EXPECT_EQ(ListaRitardo(1.5, {0, 65535}), (ListaScrittura{{1500, 64, 0}}));
  EXPECT_EQ(ListaRitardo(65.536, {0, 65535}), std::nullopt);  // no word holds it
  EXPECT_EQ(ListaRitardo(99999999999.0, {}), std::nullopt);
  EXPECT_EQ(ListaAbilEmula(0), (ListaScrittura{{0, 2, 0x10}}));
  EXPECT_EQ(ListaAbilEmula(1), (ListaScrittura{{1, 2, 0x10}}));
}

TEST(LogicaLambda, SelezioneTipoSonda) {
  const TabelleFile t = Tabelle();
  struct Caso {
    int32_t posizione;
    int32_t soglia;
  } casi[] = {{0, 127}, {5, 127}, {2, 24}};  // round((40 - 9) / 2 + 9) = round(24.5) = 24
  for (const Caso& c : casi) {
    const ListeSonda l = ListeSondaSel(c.posizione, t);
    EXPECT_EQ(l.Blocco3, (ListaScrittura{{c.posizione, 38, 0}}));
    ASSERT_EQ(l.Lambda.size(), 52u);
    EXPECT_EQ(l.Lambda[0], (RecScrittura{40, ElementiBlocchi::Emulazione::LIVELLO_ALTO_ANTE, 0}));
    EXPECT_EQ(l.Lambda[1], (RecScrittura{9, ElementiBlocchi::Emulazione::LIVELLO_BASSO_ANTE, 0}));
    EXPECT_EQ(l.Lambda[2], (RecScrittura{35, ElementiBlocchi::Emulazione::LIVELLO_ALTO_POST, 0}));
    EXPECT_EQ(l.Lambda[3], (RecScrittura{4, ElementiBlocchi::Emulazione::LIVELLO_BASSO_POST, 0}));
    for (size_t i = 4; i < 52; ++i) {
      EXPECT_EQ(l.Lambda[i].Elemento, static_cast<int32_t>(12 + i));
      EXPECT_EQ(l.Lambda[i].Valore, c.soglia) << c.posizione;
    }
  }
  // A position no record carries: the probe type alone, nothing read outside the table.
  const ListeSonda ignota = ListeSondaSel(9, t);
  EXPECT_EQ(ignota.Blocco3, (ListaScrittura{{9, 38, 0}}));
  EXPECT_EQ(ignota.Lambda, ListaVuota());
}

TEST(LogicaLambda, StatoDaiBlocchi) {
  const TabelleFile t = Tabelle();
  ModelloEcu m;
  Prepara(m);
  m.TabellaBlocchi[2].Valori[2] = 0x10;
  m.TabellaBlocchi[3].Valori[38] = 5;
  m.TabellaBlocchi[12].Valori[1] = 11;
  auto& e = m.TabellaBlocchi[11].Valori;
  e[64] = 1500;
  e[65] = 40;
  e[69] = 2;
  e[70] = 0x25;
  for (int32_t c = 0; c < 12; ++c) e[static_cast<size_t>(c)] = 1000 + 500 * c;
  for (int32_t i = 16; i < 64; ++i) e[static_cast<size_t>(i)] = 127;
  e[ElementiBlocchi::Emulazione::Soglia(11, 3)] = 130;

  StatoLambda s = CalcolaStato(m, t, kRitardi, 3, ",");
  EXPECT_EQ(s.SondaSel, 5);
  EXPECT_FALSE(s.LivelliAnteAbilitati);
  EXPECT_TRUE(s.LivelliPostAbilitati);
  EXPECT_EQ(s.AbilEmula, 1);
  EXPECT_EQ(s.Sonda1, 2);
  EXPECT_EQ(s.Sonda2, -1);  // kind 5 is not an item
  EXPECT_EQ(s.Filtro, 2);
  EXPECT_EQ(s.Ritardo, 2);
  EXPECT_EQ(s.Livelli[0], "0,78");
  EXPECT_EQ(s.Giri[11], "6500");
  EXPECT_TRUE(s.ModoOffset);
  EXPECT_EQ(s.Soglie[0][0], "0");
  EXPECT_EQ(s.Soglie[3][11], "3");
  EXPECT_TRUE(s.MostraAbilEmula);
  EXPECT_TRUE(s.SondeAbilitate);
  EXPECT_TRUE(s.RitardoAbilitato);

  // Delay 2000 still selects 2 s, 6000 nothing; two filter items cannot show filter 2.
  e[64] = 2000;
  EXPECT_EQ(CalcolaStato(m, t, kRitardi, 3, ",").Ritardo, 2);
  e[64] = 6000;
  s = CalcolaStato(m, t, kRitardi, 2, ",");
  EXPECT_EQ(s.Ritardo, -1);
  EXPECT_EQ(s.Filtro, -1);

  // No probe: everything but the type and the switch disabled, voltage mode.
  m.TabellaBlocchi[3].Valori[38] = 0;
  m.TabellaBlocchi[12].Valori[1] = 0;
  s = CalcolaStato(m, t, kRitardi, 3, ",");
  EXPECT_EQ(s.SondaSel, 0);
  EXPECT_FALSE(s.LivelliAnteAbilitati || s.LivelliPostAbilitati || s.SondeAbilitate || s.RitardoAbilitato);
  EXPECT_FALSE(s.ModoOffset);
  EXPECT_EQ(s.Soglie[0][0], "2,48");
  EXPECT_FALSE(s.MostraAbilEmula);

  // An id no record carries, emulation off.
  m.TabellaBlocchi[3].Valori[38] = 42;
  m.TabellaBlocchi[2].Valori[2] = 0;
  s = CalcolaStato(m, t, kRitardi, 3, ",");
  EXPECT_EQ(s.SondaSel, -1);
  EXPECT_TRUE(s.SondeAbilitate);
  EXPECT_FALSE(s.LivelliAnteAbilitati || s.LivelliPostAbilitati || s.RitardoAbilitato);
  EXPECT_EQ(s.AbilEmula, 0);
}
