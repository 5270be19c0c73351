// The compensation tables window's and the time comparison window's rules without a
// window: the lists' selection, the key steps and their ranges, the tables shown and
// read back, the one pending write, the spreading buttons, the live markers, the
// sliders' settle, the dictionary texts, and the comparison's filter, switch-over,
// held sample and period entry.
#include <gtest/gtest.h>

#include "secondline/dialogs/LogicaCompensazioni.h"
#include "secondline/dialogs/LogicaFrmSampleTara.h"

namespace L = LogicaCompensazioni;
using L::Griglia;

namespace {

const std::string SEP = ",";

std::vector<double> Numeri(const L::VistaCompensazioni& v, Griglia g, int riga) {
  std::vector<double> n;
  for (int c = 1; c < L::COLONNE; ++c) {
    std::string t = v.Cella(g, riga, c);
    for (char& ch : t)
      if (ch == ',') ch = '.';
    n.push_back(std::stod(t));
  }
  return n;
}

}  // namespace

TEST(LogicaCompensazioni, ListeSelezionanoDalValoreMemorizzato) {
  const struct {
    int32_t valore;
    int tempAttiva;  // the entry of "20".."80"
  } temperature[] = {{22, 1}, {20, 0}, {10, 1}, {19, 1}, {-40, 1}, {21, 1}, {25, 1}, {80, 12}, {81, -1}, {90, -1}};
  for (const auto& t : temperature) EXPECT_EQ(L::IndiceTempAttiva(t.valore), t.tempAttiva) << t.valore;
  const struct {
    int32_t valore;
    int indice;
  } velocita[] = {{1, 0}, {7, 6}, {32, 31}, {0, -1}, {33, -1}, {-5, -1}};
  for (const auto& v : velocita) EXPECT_EQ(L::IndiceSmagAcc(v.valore), v.indice) << v.valore;
  EXPECT_EQ(L::VociTempAttiva().front(), "20");
  EXPECT_EQ(L::VociTempAttiva().back(), "80");
  EXPECT_EQ(L::VociSmagAcc().size(), 32u);
}

TEST(LogicaCompensazioni, PassiDeiTastiNeiLoroLimiti) {
  EXPECT_EQ(L::DirezioneTasto(120), 1);
  EXPECT_EQ(L::DirezioneTasto(187), 1);
  EXPECT_EQ(L::DirezioneTasto(107), 1);
  EXPECT_EQ(L::DirezioneTasto(119), -1);
  EXPECT_EQ(L::DirezioneTasto(189), -1);
  EXPECT_EQ(L::DirezioneTasto(109), -1);
  EXPECT_EQ(L::DirezioneTasto(38), 0);  // an arrow key only moves the cell

  const struct {
    L::Regola regola;
    int32_t da;
    int direzione;
    int shift;
    int32_t a;
  } passi[] = {
      {L::Regola::Correzione, 5, 1, 0, 6},          {L::Regola::Correzione, 5, 1, 1, 15},
      {L::Regola::Correzione, 5, 1, 3, 6},  // Shift with Ctrl: the small step
      {L::Regola::Correzione, 5, 1, 5, 6},  // Shift with Alt
      {L::Regola::Correzione, 95, 1, 1, 100},       {L::Regola::Correzione, 100, 1, 0, 100},
      {L::Regola::Correzione, -95, -1, 1, -100},    {L::Regola::AsseTemperatura, -125, -1, 1, -127},
      {L::Regola::AsseTemperatura, 127, 1, 0, 127}, {L::Regola::AssePressione, 3950, 1, 1, 4000},
      {L::Regola::AssePressione, 5, -1, 0, 0},      {L::Regola::AssePressione, 100, 1, 0, 110},
      {L::Regola::AsseTempi, 1000, 1, 0, 1100},     {L::Regola::AsseTempi, 1000, 1, 1, 1500},
      {L::Regola::AsseTempi, 19800, 1, 1, 20000},   {L::Regola::AsseTempi, 300, -1, 1, 0},
  };
  for (const auto& p : passi)
    EXPECT_EQ(L::Passo(p.regola, p.da, p.direzione, p.shift), p.a)
        << static_cast<int>(p.regola) << " from " << p.da << " shift " << p.shift;

  // The lean-out axis edits in µs and shows ms with one decimal.
  EXPECT_EQ(L::ValoreInizialeTasto(L::Regola::AsseTempi, "1,25", SEP), 1250);
  EXPECT_EQ(L::TestoTasto(L::Regola::AsseTempi, 1350, SEP), "1,4");
  EXPECT_EQ(L::TestoTasto(L::Regola::AsseTempi, 20000, SEP), "20");
  EXPECT_EQ(L::ValoreInizialeTasto(L::Regola::Correzione, "abc", SEP), 0);
  EXPECT_EQ(L::RegolaCella(Griglia::Pres, 0), L::Regola::AssePressione);
  EXPECT_EQ(L::RegolaCella(Griglia::Smag, 0), L::Regola::AsseTempi);
  EXPECT_EQ(L::RegolaCella(Griglia::TempRid, 0), L::Regola::AsseTemperatura);
  EXPECT_EQ(L::RegolaCella(Griglia::Smag, 1), L::Regola::Correzione);
}

// The tables shown and read back give the same tables; the lean-out axis goes through
// milliseconds; the entries the view does not own keep their values.
TEST(LogicaCompensazioni, TabelleVistaETabelle) {
  TabelleSecondaLinea t;
  for (int k = 0; k < 15; ++k) {
    t.CompTempGas[static_cast<size_t>(2 * k)] = -40 + 10 * k;
    t.CompTempRid[static_cast<size_t>(2 * k)] = 10 * k;
    t.CompPress[static_cast<size_t>(2 * k)] = 200 * k;
    t.CompSmag[static_cast<size_t>(2 * k)] = 125 * k + 3;  // not whole hundredths of a ms
    for (auto* tab : {&t.CompTempGas, &t.CompTempRid, &t.CompPress, &t.CompSmag})
      (*tab)[static_cast<size_t>(2 * k + 1)] = k - 7;
  }
  t.CompTempRid[30] = 1;
  t.CompPress[30] = 1;
  t.CompPress[31] = 22;
  t.CompSmag[31] = 7;
  L::VistaCompensazioni v = L::VistaIniziale();
  EXPECT_EQ(v.Cella(Griglia::Pres, 0, 0), "mBar");
  EXPECT_EQ(v.Cella(Griglia::Smag, 1, 0), "%");
  L::DaTabelle(t, v, SEP);
  EXPECT_EQ(v.Cella(Griglia::Smag, 0, 2), "1,02");  // 128 x 8 µs = 1.024 ms
  EXPECT_EQ(v.Cella(Griglia::Temp, 0, 1), "-40");
  EXPECT_EQ(v.Cella(Griglia::Pres, 1, 15), "7");
  EXPECT_FALSE(v.Abilitata(Griglia::Temp));
  EXPECT_TRUE(v.Abilitata(Griglia::TempRid));
  EXPECT_EQ(v.TempAttiva, 1);  // 22 shows "25"
  EXPECT_EQ(v.SmagAcc, 6);
  EXPECT_EQ(v.Permanenza, 7);
  EXPECT_EQ(v.Correzione, 7);

  TabelleSecondaLinea indietro = t;
  L::InTabelle(v, indietro, SEP);
  EXPECT_EQ(indietro.CompTempGas, t.CompTempGas);
  EXPECT_EQ(indietro.CompPress, t.CompPress);  // 22 stays 22: only the list's click sets it
  EXPECT_EQ(indietro.CompTempRid[31], 1);      // the copy of the enable flag
  for (int k = 0; k < 15; ++k)                 // the axis within the two decimals shown
    EXPECT_NEAR(indietro.CompSmag[static_cast<size_t>(2 * k)], t.CompSmag[static_cast<size_t>(2 * k)], 1) << k;

  // A return speed outside 1..32: no selection, the slider stays, the value is kept.
  t.CompSmag[31] = 40;
  t.CompSmag[29] = -80;
  L::DaTabelle(t, v, SEP);
  EXPECT_EQ(v.SmagAcc, -1);
  EXPECT_EQ(v.Permanenza, 7);
  EXPECT_EQ(v.TxtPermanenza, "40");
  EXPECT_EQ(v.Correzione, -30);  // the slider at its end, its box the value itself
  EXPECT_EQ(v.TxtCorrezione, "-80");
  L::InTabelle(v, indietro, SEP);
  EXPECT_EQ(indietro.CompSmag[31], 7);
}

// The tool has one pending compensation write: an edit of another table before it ran
// writes every table, so the first edit is not lost.
TEST(LogicaCompensazioni, UnaScritturaInAttesaNonPerdeTabelle) {
  RichiesteEcu r;
  L::ProgrammaScrittura(r, Griglia::Pres);
  EXPECT_EQ(r.CompensazioniDaScrivere, 3);
  EXPECT_DOUBLE_EQ(r.RitardoScritturaCompensazioni, 6);
  r.RitardoScritturaCompensazioni = 4;
  L::ProgrammaScrittura(r, Griglia::Pres);  // the same table again: it stays alone
  EXPECT_EQ(r.CompensazioniDaScrivere, 3);
  EXPECT_DOUBLE_EQ(r.RitardoScritturaCompensazioni, 6);
  L::ProgrammaScrittura(r, Griglia::Smag);
  EXPECT_EQ(r.CompensazioniDaScrivere, 0);
  L::ProgrammaScrittura(r, Griglia::Temp);
  EXPECT_EQ(r.CompensazioniDaScrivere, 0);
  r.RitardoScritturaCompensazioni = 0;  // written
  L::ProgrammaScrittura(r, Griglia::Smag);
  EXPECT_EQ(r.CompensazioniDaScrivere, 4);
}

TEST(LogicaCompensazioni, SpargimentiDellaRigaSmagrimento) {
  L::VistaCompensazioni v = L::VistaIniziale();
  v.Cella(Griglia::Smag, 1, 1) = "0";
  v.Cella(Griglia::Smag, 1, 15) = "-12";
  L::SpargiCorrezioni(v, SEP);
  const std::vector<double> attese = {0, 0, -1, -2, -3, -4, -5, -6, -6, -7, -8, -9, -10, -11, -12};
  EXPECT_EQ(Numeri(v, Griglia::Smag, 1), attese);

  v.Cella(Griglia::Smag, 0, 1) = "1";
  v.Cella(Griglia::Smag, 0, 15) = "8";
  L::SpargiAsse(v, SEP);
  const std::vector<double> asse = Numeri(v, Griglia::Smag, 0);
  for (int c = 0; c < 15; ++c) EXPECT_DOUBLE_EQ(asse[static_cast<size_t>(c)], 1.0 + 0.5 * c) << c;
}

TEST(LogicaCompensazioni, MarcatoriSulPuntoDiLavoro) {
  L::VistaCompensazioni v = L::VistaIniziale();
  for (int c = 1; c < L::COLONNE; ++c) v.Cella(Griglia::Temp, 0, c) = std::to_string(10 * c);
  const struct {
    double valore;
    int colonna;
  } casi[] = {{-5, 1}, {10, 1}, {10.5, 2}, {40, 4}, {150, 15}, {151, 15}, {900, 15}};
  for (const auto& k : casi) EXPECT_EQ(L::ColonnaMarcatore(v, Griglia::Temp, k.valore, SEP), k.colonna) << k.valore;
  // Breakpoints not rising: the first that reaches the value.
  v.Cella(Griglia::Temp, 0, 3) = "200";
  EXPECT_EQ(L::ColonnaMarcatore(v, Griglia::Temp, 100, SEP), 3);

  EXPECT_EQ(L::SinistraMarcatore(120, 1), 120 + 855);
  EXPECT_EQ(L::SinistraMarcatore(120, 4), 120 + 3 * 585 + 855);
  EXPECT_EQ(L::ColonnaSmagrimento(0), 1);
  EXPECT_EQ(L::ColonnaSmagrimento(0x37), 8);
  EXPECT_EQ(L::ColonnaSmagrimento(14), 15);
  EXPECT_EQ(L::ColonnaSmagrimento(15), 15);  // held to the grid's last column
  EXPECT_EQ(L::LarghezzaMonitor(7095, 1), 473);
  EXPECT_EQ(L::LarghezzaMonitor(7095, 0), 0);
  EXPECT_EQ(L::LarghezzaMonitor(7095, 15), 7095);
}

TEST(LogicaCompensazioni, AssestamentoDegliSlider) {
  L::AssestamentoSlider a;
  L::SliderMosso(a, true);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(L::TickAssestamento(a).Correzione);
  L::SliderMosso(a, true);  // moved again: the wait starts over
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(L::TickAssestamento(a).Correzione) << i;
  EXPECT_TRUE(L::TickAssestamento(a).Correzione);
  EXPECT_FALSE(L::TickAssestamento(a).Correzione);  // idle

  // Both sliders moved within the wait: both apply.
  L::SliderMosso(a, true);
  L::SliderMosso(a, false);
  L::Applica fare;
  for (int i = 0; i < 5; ++i) fare = L::TickAssestamento(a);
  EXPECT_TRUE(fare.Correzione);
  EXPECT_TRUE(fare.Permanenza);
}

TEST(LogicaCompensazioni, TestiDalDizionario) {
  const L::TestiCompensazioni progetto;
  EXPECT_EQ(L::CaricaTestiDizionario({"title", "x"}).Voci, progetto.Voci);
  std::vector<std::string> dizionario = {"title", "  [FrmCompensaTbl] "};
  for (int i = 1; i <= 9; ++i) dizionario.push_back("text " + std::to_string(i));
  EXPECT_EQ(L::CaricaTestiDizionario(dizionario).Voci, progetto.Voci);  // one entry short
  dizionario.push_back("text 10");
  const auto t = L::CaricaTestiDizionario(dizionario);
  EXPECT_EQ(t.Voci[0], "text 1");
  EXPECT_EQ(t.Voci[9], "text 10");
}

TEST(LogicaFrmSampleTara, FiltroCambioCarburanteEDifferenza) {
  StatoSampleTara s;
  LiveSampleTara live{0, 4.0, 1000};
  LogicaFrmSampleTara::Carica(s, live);
  // Filter 0: the filtered time never moves; 10: it is the petrol time.
  LogicaFrmSampleTara::Aggiorna(s, live, 0, SEP);
  EXPECT_DOUBLE_EQ(s.TempoFiltrato, 0);
  LogicaFrmSampleTara::Aggiorna(s, live, 10, SEP);
  EXPECT_DOUBLE_EQ(s.TempoFiltrato, 4.0);
  EXPECT_EQ(s.Testi[1], "4,00");
  EXPECT_EQ(s.Testi[3], "00,00");  // nothing on gas yet
  // The held sample is taken once the period has passed.
  live.Tempo = 1600;
  LogicaFrmSampleTara::Aggiorna(s, live, 10, SEP);
  EXPECT_EQ(s.Testi[0], "4,00");
  // The switch to gas shows the held sample in the gas box, then the live time.
  live.TempoGas0 = 5.0;
  live.TempoBenzinaMedio0 = 4.6;
  live.Tempo = 1700;
  LogicaFrmSampleTara::Aggiorna(s, live, 10, SEP);
  EXPECT_EQ(s.Testi[2], "4,00");
  EXPECT_EQ(s.Testi[1], "4,00");
  LogicaFrmSampleTara::Aggiorna(s, live, 10, SEP);
  EXPECT_EQ(s.Testi[2], "4,60");
  EXPECT_EQ(s.Testi[3], "0,60");
  live.TempoBenzinaMedio0 = 3.5;
  LogicaFrmSampleTara::Aggiorna(s, live, 10, SEP);
  EXPECT_EQ(s.Testi[3], "-0,50");
  // RESET: the next refresh on gas counts as a switch-over again.
  LogicaFrmSampleTara::Reimposta(s, live);
  EXPECT_EQ(s.UltimoCarburante, 0);
  LogicaFrmSampleTara::Aggiorna(s, live, 10, SEP);
  EXPECT_EQ(s.Testi[2], s.Testi[0]);
}

TEST(LogicaFrmSampleTara, PeriodoDelCampione) {
  StatoSampleTara s;
  const struct {
    const char* testo;
    const char* mostrato;
  } casi[] = {{"250", "250"}, {"6000", "250"}, {"-1", "250"},   {"abc", "250"},
              {"0", "0"},     {"12,5", "12"},  {"5000", "5000"}};
  for (const auto& k : casi) EXPECT_EQ(LogicaFrmSampleTara::ConfermaRitardo(s, k.testo, SEP), k.mostrato) << k.testo;
  // A period of 0 takes a sample at every new live reply.
  s.RitardoCampione = 0;
  LiveSampleTara live{0, 2.0, 100};
  LogicaFrmSampleTara::Carica(s, live);
  s.RitardoCampione = 0;
  LogicaFrmSampleTara::Aggiorna(s, live, 10, SEP);
  EXPECT_EQ(s.Testi[0], "00,00");  // no new reply yet
  live.Tempo = 101;
  LogicaFrmSampleTara::Aggiorna(s, live, 10, SEP);
  EXPECT_EQ(s.Testi[0], "2,00");
}
