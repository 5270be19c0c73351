// The simulated ECU with a shipped calibration and the running engine, read by the
// main tool's own decoder and live-page logic: what a demonstration shows. The
// simulator itself never uses the tool's code; this test is where the two meet.

#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModBlck.h"
#include "main/link/PassiDecodifica.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/shell/DatiLive.h"
#include "main/shell/LogicaMonitor.h"
#include "main/shell/LogicaStrip.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/MotoreSimulato.h"

namespace {

constexpr int64_t S = 1000000;

class NelloStrumento : public ::testing::Test {
 protected:
  NelloStrumento() : passi(strumento, filtrato, servizi, logger, pagine) {}

  void SetUp() override {
    ImpostazioniProgramma imp;
    auto esito = ModBlck::LeggiFileImpostazioni(SupportoSim::FileImpostazioni(), strumento, imp, false);
    ASSERT_TRUE(esito.Corretto());
    passi.Installa();
    filtrato = strumento.TabellaBlocchi[BLOCCO_TEMPO_REALE];
    std::string errore;
    auto d = SimEcu::CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
    ASSERT_TRUE(d) << errore;
    sim.ImpostaDefinizioni(*d);
  }

  // One block read as the tool makes it: the request of its definition, the reply
  // decoded with every step.
  void Leggi(int32_t blocco) {
    RecBloccoEcu& rec = strumento.TabellaBlocchi[static_cast<size_t>(blocco)];
    const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(rec.Richiesta);
    const SimEcu::RispostaEcu r = sim.Esegui(richiesta);
    ASSERT_EQ(r.Esito, 0) << blocco;
    const std::string risposta = TramaEcu::CostruisciRisposta(TramaEcu::Byte(richiesta, 4), r.Esito, r.Dati);
    rec.UltimaRisposta = risposta;
    ASSERT_TRUE(ModBlck::DecodificaBlocco(risposta, rec, strumento).Completa()) << blocco;
  }

  std::vector<uint8_t> Vettore(uint8_t comando, size_t n) {
    std::vector<uint8_t> v;
    for (size_t offset = 0; offset < n; offset += n / 2) {
      const std::string dati{static_cast<char>(offset), '\0', static_cast<char>(n / 2)};
      const SimEcu::RispostaEcu r = sim.Esegui(SupportoSim::Richiesta(comando, dati));
      v.insert(v.end(), r.Dati.begin(), r.Dati.end());
    }
    return v;
  }

  ModelloEcu strumento;
  RecBloccoEcu filtrato;
  DatiServiziModulo servizi;
  StatoLogger logger;
  RegistroPagine pagine;
  PassiDecodifica passi;
  SimEcu::ModelloEcu sim;
  int64_t ora = 0;
};

}  // namespace

// The connect's check of the axes: the ECU's memory as it starts (all zeros) fails
// it; with the shipped calibration loaded it passes.
TEST_F(NelloStrumento, AssiDellaCalibrazioneValidi) {
  std::array<uint8_t, RIGHE_MAPPA> asseRpm{};
  std::array<uint8_t, COLONNE_MAPPA> asseTinj{};
  auto rpm = Vettore(0x4B, 128), tinj = Vettore(0x4E, 180);
  EXPECT_NE(ModBlck::ConvertiAssi(rpm, tinj, asseRpm, asseTinj, true), 0);
  for (const char* nome : {"06 LPG_LVR21-MAPPA.xbm", "02 CNG_NVR21.xtz", "10 LPG_TURBO.xbm"}) {
    auto e = SimEcu::CaricaConfigurazione(sim, std::string(GSK_SOURCE_DIR) + "/data/lng/" + nome);
    ASSERT_TRUE(e.FileLetto && e.Rifiutate.empty()) << e.Riassunto();
    rpm = Vettore(0x4B, 128);
    tinj = Vettore(0x4E, 180);
    ASSERT_EQ(rpm.size(), 128u);
    ASSERT_EQ(tinj.size(), 180u);
    EXPECT_EQ(ModBlck::ConvertiAssi(rpm, tinj, asseRpm, asseTinj, true), 0) << nome;
    EXPECT_EQ(asseRpm[0], 0);
  }
}

// A demonstration's first minutes, polled as the idle poll does: the decoded rpm,
// lambda voltages, bars, dials and the strip's state word are those of an engine
// running on gas.
TEST_F(NelloStrumento, MonitorEStripDiUnMotoreAGas) {
  auto e = SimEcu::CaricaConfigurazione(sim, std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm");
  ASSERT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
  ASSERT_TRUE(SimEcu::AvviaMotore(sim, [this] { return ora; }));
  Leggi(BLOCCO_CONFIGURAZIONE);
  strumento.CostanteGiri = ModBlck::CalcolaCostanteGiri(strumento.Valore(BLOCCO_CONFIGURAZIONE, 1),
                                                        strumento.Valore(BLOCCO_CONFIGURAZIONE, 0));
  Leggi(BLOCCO_STATO);
  DatiLive dati;
  int64_t minimo = 99999, massimo = 0;
  for (ora = 0; ora <= 300 * S; ora += S / 2) {
    SCOPED_TRACE(ora);
    Leggi(BLOCCO_TEMPO_REALE);
    const int32_t giri = strumento.Valore(BLOCCO_TEMPO_REALE, LogicaMonitor::PERIOD_GM);
    minimo = std::min<int64_t>(minimo, giri);
    massimo = std::max<int64_t>(massimo, giri);
    EXPECT_GE(giri, 740);
    EXPECT_LE(giri, 3010);
    for (int32_t k : {35, 36, 38, 39}) {
      EXPECT_GE(strumento.Valore(BLOCCO_TEMPO_REALE, k), 100) << k << " mV";
      EXPECT_LE(strumento.Valore(BLOCCO_TEMPO_REALE, k), 900) << k << " mV";
    }
    const LogicaMonitor::Barre barre = LogicaMonitor::CalcolaBarre(strumento);
    for (size_t c = 0; c < 8; ++c) {
      if (c < 4) {
        ASSERT_TRUE(barre.Gas[c] && barre.Benzina[c]) << c;
        EXPECT_GT(*barre.Gas[c], *barre.Benzina[c]) << c;
        EXPECT_GT(*barre.Benzina[c], 0) << c;
      } else {
        EXPECT_FALSE(barre.Gas[c]) << c << ": four cylinders";
      }
    }
    const LogicaMonitor::Quadranti q = LogicaMonitor::CalcolaQuadranti(strumento, ",");
    EXPECT_EQ(q.Rpm.Testo, std::to_string(giri));
    EXPECT_GE(q.Temperatura.Ago, 45);
    EXPECT_LE(q.Temperatura.Ago, 80);
    EXPECT_GE(q.Pressione.Ago, 11) << "tenths of a bar";
    EXPECT_LE(q.Pressione.Ago, 13);
    const LogicaStrip::Vista v = LogicaStrip::Calcola({strumento, filtrato, dati});
    EXPECT_EQ(v.Stato, LogicaStrip::STATO_GAS);
  }
  EXPECT_LE(minimo, 800);
  EXPECT_GE(massimo, 2900);
}
