// The running engine behind the simulated ECU: block 1 read at a given time, in the
// ECU's raw units, stays inside what a running engine on gas reads and moves as time
// goes by; block 2 says gas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/TramaEcu.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/MotoreSimulato.h"

using namespace SimEcu;
using SupportoSim::Richiesta;

namespace {

constexpr int64_t S = 1000000;  // one second in microseconds

Definizioni Impostazioni() {
  std::string errore;
  auto d = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
  EXPECT_TRUE(d) << errore;
  return d ? *d : Definizioni{};
}

struct Banco {
  Banco() {
    m.ImpostaDefinizioni(Impostazioni());
    EsitoConfigurazione e =
        CaricaConfigurazione(m, std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm");
    EXPECT_TRUE(e.Rifiutate.empty() && e.FileLetto) << e.Riassunto();
    EXPECT_TRUE(AvviaMotore(m, [this] { return ora; }));
  }
  // Block 1 as the tool reads it at time t: through the read command.
  std::string Leggi(int64_t t) {
    ora = t;
    RispostaEcu r = m.Esegui(m.Blocco(1)->Richiesta);
    EXPECT_EQ(r.Esito, 0);
    return r.Dati;
  }
  int64_t E(int k) const { return *LeggiElemento(dati, m.Blocco(1)->Variabili[static_cast<size_t>(k)]); }
  int64_t Giri() const { return 15000000 / E(32); }  // the shipped block 3: 4 cylinders, 4 strokes' constant
  double Mv10(int k) const { return E(k) * 5000.0 / 1024.0; }
  double Mv8(int k) const { return E(k) * 5000.0 / 255.0; }

  ModelloEcu m;
  int64_t ora = 0;
  std::string dati;
};

}  // namespace

// Over ten minutes, every 250 ms: each reading inside its range, the state bits of an
// engine running on gas with no strategy or fault active.
TEST(MotoreSimulato, LettureNeiLoroCampi) {
  Banco b;
  ASSERT_EQ(b.m.Elemento(3, 1), 4);
  EXPECT_EQ(b.m.Elemento(2, 0), 3);
  EXPECT_EQ(b.m.Elemento(2, 1), 3) << "on gas";
  for (int64_t t = 0; t <= 600 * S; t += S / 4) {
    SCOPED_TRACE(t);
    b.dati = b.Leggi(t);
    ASSERT_EQ(b.dati.size(), 95u);
    EXPECT_GE(b.Giri(), 740);
    EXPECT_LE(b.Giri(), 3010);
    for (int k : {35, 36}) {
      EXPECT_GE(b.Mv10(k), 100.0) << k;
      EXPECT_LE(b.Mv10(k), 900.0) << k;
    }
    for (int k : {38, 39}) {
      EXPECT_GE(b.Mv8(k), 100.0) << k;
      EXPECT_LE(b.Mv8(k), 900.0) << k;
    }
    for (int c = 0; c < 8; ++c) {
      const bool presente = c < 4;
      const int64_t benzina = b.E(15 - c), gas = b.E(7 - c), corretto = b.E(31 - c);
      if (presente) {
        EXPECT_GE(benzina, 2000) << c;
        EXPECT_LE(benzina, 9000) << c;
        EXPECT_GT(gas, benzina) << c << ": gas injectors open longer";
        EXPECT_LE(gas, 12000) << c;
        EXPECT_EQ(corretto, gas) << c << ": map factor 1.0 everywhere";
      } else {
        EXPECT_EQ(benzina, 0) << c;
        EXPECT_EQ(gas, 0) << c;
      }
    }
    EXPECT_GE(b.E(33), 1100);  // gas pressure, mbar
    EXPECT_LE(b.E(33), 1250);
    EXPECT_GE(b.E(48), 300);  // manifold pressure, mbar
    EXPECT_LE(b.E(48), 900);
    EXPECT_GE(b.E(42), 45);  // reducer water, C
    EXPECT_LE(b.E(42), 80);
    EXPECT_GE(b.E(43), 22);  // gas, C
    EXPECT_LE(b.E(43), 30);
    const double volt = b.E(34) * 5.0 / 1024.0 * 6.72;
    EXPECT_NEAR(volt, 13.9, 0.1);
    EXPECT_EQ(b.E(37), 0x01) << "running; no strategy, diagnosis or heating bit";
    EXPECT_EQ(b.E(44) & 0x70, 0) << "no petrol condition";
    EXPECT_LE(b.E(50), 23);
    EXPECT_LE(b.E(51), 22);
    for (int k : {45, 46, 47}) EXPECT_LE(b.E(k), 14) << k;
    EXPECT_EQ(b.E(49) & 0x0C00, 0x0C00) << "the mode LED on gas";
    EXPECT_EQ(b.E(52) & 0x07, 0) << "not sampling";
  }
  EXPECT_EQ(b.m.Elemento(2, 1), 3);
  EXPECT_EQ(b.m.DatiBlocco(4), std::string(b.m.DatiBlocco(4).size(), '\0')) << "no faults";
}

// The engine moves: the rpm cycle reaches both ends, the probes swing several times a
// few seconds, the working point walks over the map; consecutive polls (50 ms apart)
// differ only a little; the same time gives the same bytes.
TEST(MotoreSimulato, CambiaNelTempoConContinuita) {
  Banco b;
  int64_t minGiri = 99999, maxGiri = 0;
  int64_t rigaMin = 99, rigaMax = -1, colonnaMin = 99, colonnaMax = -1;
  int incrociLambda = 0;
  double lambdaPrima = -1;
  int64_t giriPrima = -1, mapPrima = -1;
  for (int64_t t = 0; t <= 120 * S; t += S / 20) {
    b.dati = b.Leggi(t);
    const int64_t giri = b.Giri();
    minGiri = std::min(minGiri, giri);
    maxGiri = std::max(maxGiri, giri);
    rigaMin = std::min(rigaMin, b.E(50));
    rigaMax = std::max(rigaMax, b.E(50));
    colonnaMin = std::min(colonnaMin, b.E(51));
    colonnaMax = std::max(colonnaMax, b.E(51));
    const double lambda = b.Mv10(35);
    if (t <= 10 * S && lambdaPrima >= 0 && (lambdaPrima < 450) != (lambda < 450)) ++incrociLambda;
    if (giriPrima >= 0) {
      EXPECT_LE(std::abs(giri - giriPrima), 60) << t;
      EXPECT_LE(std::abs(b.E(48) - mapPrima), 20) << t;
    }
    lambdaPrima = lambda;
    giriPrima = giri;
    mapPrima = b.E(48);
  }
  EXPECT_LE(minGiri, 780);
  EXPECT_GE(maxGiri, 2900);
  EXPECT_GE(incrociLambda, 10);
  EXPECT_GE(rigaMax - rigaMin, 8) << "rows follow the rpm through the axis vector (750..3000 rpm: rows 1..10)";
  EXPECT_GE(colonnaMax - colonnaMin, 8) << "columns follow the petrol time";

  Banco altro;
  EXPECT_EQ(b.Leggi(77 * S + 123), altro.Leggi(77 * S + 123));
  EXPECT_EQ(b.Leggi(3 * S), b.Leggi(3 * S));
  EXPECT_NE(b.Leggi(3 * S), b.Leggi(3 * S + S / 10));
}

// The working point is the axis vectors' row and column, and the gas time takes the
// map's factor there; a fuel change the tool writes is what block 2 then reports,
// and on petrol no gas time is read.
TEST(MotoreSimulato, MappaECambioCarburante) {
  Banco b;
  ASSERT_TRUE(b.m.ImpostaDatiZona(Zona::VettoreRpm, 0, std::string(128, '\x05')));
  ASSERT_TRUE(b.m.ImpostaDatiZona(Zona::VettoreTempoInj, 0, std::string(180, '\x09')));
  std::string mappa(552, static_cast<char>(128));
  mappa[5 * 23 + 9] = static_cast<char>(160);  // factor 1.25 at row 5, column 9
  ASSERT_TRUE(b.m.ImpostaDatiZona(Zona::MappaGas, 0, mappa));
  b.dati = b.Leggi(20 * S);
  EXPECT_EQ(b.E(50), 5);
  EXPECT_EQ(b.E(51), 9);
  EXPECT_NEAR(static_cast<double>(b.E(7)), b.E(23) * 1.25, 1.0);
  EXPECT_NEAR(static_cast<double>(b.E(31)), b.E(23) * 1.25, 1.0);

  const uint8_t scrivi = *b.m.ComandoScrittura(2);
  std::string stato = b.m.DatiBlocco(2);
  stato[0] = 0;  // to petrol
  EXPECT_EQ(b.m.Esegui(Richiesta(scrivi, stato)).Esito, 0);
  EXPECT_EQ(b.m.Elemento(2, 1), 0);
  b.dati = b.Leggi(21 * S);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(b.E(7 - c), 0) << c;
    EXPECT_GT(b.E(15 - c), 0) << c;
  }
  EXPECT_EQ(b.E(37) & 0x01, 1) << "still running";
  EXPECT_EQ(b.E(49) & 0x0C00, 0);
  stato[0] = 3;
  EXPECT_EQ(b.m.Esegui(Richiesta(scrivi, stato)).Esito, 0);
  EXPECT_EQ(b.m.Elemento(2, 1), 3);
  EXPECT_EQ(b.m.Esegui(Richiesta(scrivi, stato.substr(1))).Esito, 254) << "a short write is refused as ever";
  EXPECT_EQ(b.m.Elemento(2, 1), 3);
}

// The rpm comes back through the constant of the ECU's own block 3: another cylinder
// count or the timer form with element 42.
TEST(MotoreSimulato, PeriodoSecondoIlBlocco3) {
  Banco b;
  b.dati = b.Leggi(45 * S);  // the top of the cycle
  const int64_t periodo4 = b.E(32);
  const int64_t giri = 15000000 / periodo4;
  ASSERT_TRUE(b.m.ImpostaElemento(3, 1, 6));  // 6 cylinders: constant 4 x 240e6 / (6 x 16)
  b.dati = b.Leggi(45 * S);
  EXPECT_NEAR(10000000.0 / static_cast<double>(b.E(32)), static_cast<double>(giri), 2.0);
  ASSERT_TRUE(b.m.ImpostaElemento(3, 33, b.m.Elemento(3, 33).value() | 1));
  ASSERT_TRUE(b.m.ImpostaElemento(3, 42, 3));
  b.dati = b.Leggi(45 * S);
  EXPECT_NEAR(15000000.0 / (static_cast<double>(b.E(32)) * 3.0), static_cast<double>(giri), 2.0);
}

// Without block definitions there is no engine, and nothing changes.
TEST(MotoreSimulato, SenzaDefinizioniNessunMotore) {
  ModelloEcu m;
  EXPECT_FALSE(AvviaMotore(m, [] { return int64_t{0}; }));
  EXPECT_EQ(m.Esegui(Richiesta(0x0C)).Esito, 254);
  ModelloEcu fermo;
  fermo.ImpostaDefinizioni(Impostazioni());
  EXPECT_EQ(fermo.Esegui(Richiesta(0x0C)).Dati, std::string(95, '\0')) << "without the engine block 1 stays 0";
  EXPECT_EQ(fermo.Elemento(2, 1), 0);
}

// The sampling option: the flag bits come on one by one while the point stays in its
// cell, the cell gets its two samples after 3 s (never overwriting one it has), and a
// move to another cell starts again.
TEST(MotoreSimulato, CampionamentoAlPuntoDiLavoro) {
  Banco b;
  StatoCampionamento stato;
  auto punto = [&](int64_t map, int64_t periodo, int64_t benzina) {
    ASSERT_TRUE(b.m.ImpostaElemento(1, 48, map));
    ASSERT_TRUE(b.m.ImpostaElemento(1, 32, periodo));
    ASSERT_TRUE(b.m.ImpostaElemento(1, 15, benzina));
  };
  const std::string vuota(240, '\0');
  ASSERT_TRUE(b.m.ImpostaDatiZona(Zona::ExtBenzina, 0, vuota));
  ASSERT_TRUE(b.m.ImpostaDatiZona(Zona::ExtGas, 0, vuota));
  punto(448, 10000, 5000);  // MAP row 6; 1500 rpm: column 3 (cell 99)
  struct Passo {
    int64_t t;
    int64_t flag;
  } passi[] = {{0, 0x01}, {S + S / 2, 0x03}, {2 * S + S / 2, 0x07}, {3 * S + S / 2, 0x0F}, {5 * S, 0x07}};
  for (const auto& p : passi) {
    CampionaMappa(b.m, p.t, stato);
    EXPECT_EQ(b.m.Elemento(1, 52), p.flag) << p.t;
  }
  const std::string benzina = b.m.DatiZona(Zona::ExtBenzina);
  const std::string gas = b.m.DatiZona(Zona::ExtGas);
  EXPECT_EQ(static_cast<uint8_t>(benzina[99]), 50);
  EXPECT_NE(gas[99], '\0');
  EXPECT_EQ(benzina.substr(0, 99) + benzina.substr(100), std::string(239, '\0'));  // only its own cell
  // Another cell: bit 0 alone again.
  punto(448, 5000, 5000);  // 3000 rpm: column 8
  CampionaMappa(b.m, 5 * S + S / 2, stato);
  EXPECT_EQ(b.m.Elemento(1, 52), 0x01);
  // Back to the first cell: its samples stay as they were.
  punto(448, 10000, 9000);
  CampionaMappa(b.m, 6 * S, stato);
  CampionaMappa(b.m, 9 * S + S / 2, stato);
  EXPECT_EQ(static_cast<uint8_t>(b.m.DatiZona(Zona::ExtBenzina)[99]), 50);
}
