// The demo engine and the scripted engine with its plant on one ECU, bound as ecusim
// binds them: the demo cycle and its adaptive-map sampling read while no one holds the
// engine, the fuel switches on the scripted engine's delay, and the simulated
// installer holds the engine through a calibration (idle, raised speed, idle) and lets
// it go at the calibration's block-9 write.

#include <gtest/gtest.h>

#include <memory>

#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/CampioniBenzinaMotore.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/IniettoriSimulati.h"
#include "tools/ecusim/MotoreCondiviso.h"
#include "tools/ecusim/MotoreSimulato.h"

using namespace SimEcu;
using SupportoSim::Richiesta;

namespace {

constexpr int64_t S = 1000000;

struct Banco {
  explicit Banco(bool conInstallatore) {
    std::string errore;
    auto d = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
    EXPECT_TRUE(d) << errore;
    if (d) m.ImpostaDefinizioni(*d);
    EsitoConfigurazione e =
        CaricaConfigurazione(m, std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm");
    EXPECT_TRUE(e.FileLetto) << e.Riassunto();
    // As ecusim binds them with every engine option on.
    auto orologio = [this] { return ora; };
    EXPECT_TRUE(AvviaMotore(m, orologio, true));
    AvviaCampioniBenzina(m, orologio);
    EXPECT_TRUE(AvviaIniettori(m, orologio));
    const GestoriMotore demo = GestoriDelMotore(m);
    EXPECT_TRUE(motore->Collega(m));
    EXPECT_TRUE(pianta->Collega(m));
    if (conInstallatore) persona = std::make_shared<Installatore>(pianta, orologio, TempiInstallatore{10 * S, 5 * S});
    EXPECT_TRUE(UnisciMotori(m, demo, persona));
    if (persona) EXPECT_TRUE(persona->Collega(m));
  }
  int64_t E1(int k) {
    RispostaEcu r = m.Esegui(m.Blocco(1)->Richiesta);
    EXPECT_EQ(r.Esito, 0);
    return *LeggiElemento(r.Dati, m.Blocco(1)->Variabili[static_cast<size_t>(k)]);
  }
  int64_t E2(int k) {
    RispostaEcu r = m.Esegui(m.Blocco(2)->Richiesta);
    EXPECT_EQ(r.Esito, 0);
    return *LeggiElemento(r.Dati, m.Blocco(2)->Variabili[static_cast<size_t>(k)]);
  }
  int64_t Giri() { return 15000000 / E1(32); }  // the shipped block 3: 4 cylinders
  // The tool's block-2 write: fuel request and gas correction.
  void Scrivi2(int64_t richiesta, int64_t correzione) {
    std::string dati = m.DatiBlocco(2);
    ASSERT_TRUE(ScriviElemento(dati, m.Blocco(2)->Variabili[0], richiesta));
    ASSERT_TRUE(ScriviElemento(dati, m.Blocco(2)->Variabili[6], correzione));
    ASSERT_EQ(m.Esegui(Richiesta(*m.ComandoScrittura(2), dati)).Esito, 0);
  }
  // The fuel switched as the ECU does, one read after its delay.
  void Carburante(int64_t richiesta, int64_t correzione = 0) {
    Scrivi2(richiesta, correzione);
    ora += 2 * S;
    ASSERT_EQ(E2(1), richiesta);
  }
  void Acquisizione() { ASSERT_EQ(m.Esegui(Richiesta(CMD_DIAG_ATT, std::string(1, '\x04'))).Esito, 0); }
  void ScriviBlocco(int n) { ASSERT_EQ(m.Esegui(Richiesta(*m.ComandoScrittura(n), m.DatiBlocco(n))).Esito, 0); }

  ModelloEcu m;
  int64_t ora = 0;
  std::shared_ptr<MotoreScriptato> motore = std::make_shared<MotoreScriptato>([this] { return ora; });
  std::shared_ptr<PiantaAnelloChiuso> pianta = std::make_shared<PiantaAnelloChiuso>(motore);
  std::shared_ptr<Installatore> persona;
};

}  // namespace

// No one holds the engine: block 1 follows the demo cycle (idle at the start, near
// 3000 rpm half-way), the adaptive map samples at the working point, the gas times
// follow the fuel, and the fuel switches only after the scripted engine's delay.
TEST(MotoreCondiviso, IlCicloDimostrativoLeggeEIlCarburanteHaIlSuoRitardo) {
  Banco b(false);
  EXPECT_NEAR(static_cast<double>(b.Giri()), 760, 40);
  EXPECT_GT(b.E1(7), 0) << "on gas at the start";
  // Over one cycle the working point rests in some cells long enough to sample them.
  ASSERT_TRUE(b.m.ImpostaDatiZona(Zona::ExtBenzina, 0, std::string(240, '\0')));
  int campioni = 0;
  for (b.ora = 0; b.ora < 90 * S; b.ora += S / 4) {
    if (b.ora == 45 * S) EXPECT_NEAR(static_cast<double>(b.Giri()), 2980, 60);
    b.E1(52);
  }
  for (char c : b.m.DatiZona(Zona::ExtBenzina)) campioni += c != '\0';
  EXPECT_GT(campioni, 3) << "the adaptive map samples under the demo engine";

  b.Scrivi2(0, 0);
  b.ora += 500000;
  EXPECT_EQ(b.E2(1), 3) << "the ECU has not switched yet";
  EXPECT_GT(b.E1(7), 0);
  b.ora += 600000;
  EXPECT_EQ(b.E2(1), 0);
  EXPECT_EQ(b.E1(7), 0) << "no gas time on petrol";
  EXPECT_GT(b.E1(15), 2000) << "the demo's petrol time";
}

// The injector states and the petrol samples keep their own handlers.
TEST(MotoreCondiviso, IniettoriECampioniBenzinaRestano) {
  Banco b(true);
  std::string dati = b.m.DatiBlocco(3);
  const auto& v = b.m.Blocco(3)->Variabili;
  for (int64_t stato : {1, 2}) {
    ASSERT_TRUE(ScriviElemento(dati, v[16], stato));
    ASSERT_EQ(b.m.Esegui(Richiesta(*b.m.ComandoScrittura(3), dati)).Esito, 0);
  }
  b.ora += 2 * S;
  ASSERT_EQ(b.m.Esegui(b.m.Blocco(3)->Richiesta).Esito, 0);
  EXPECT_EQ(b.m.Elemento(3, 16), 3);

  const std::string prima = b.m.DatiZona(Zona::CampioniBenzina);
  b.m.Esegui(Richiesta(CMD_READ_SMPL_BNZ));
  b.ora += 4 * S;
  b.E1(32);
  b.m.Esegui(Richiesta(CMD_READ_SMPL_BNZ));
  EXPECT_NE(b.m.DatiZona(Zona::CampioniBenzina), prima) << "a petrol sample every 3 s";
}

// A calibration as the installer lives it, stage by stage: the speed, the petrol time
// and who reads block 1.
TEST(MotoreCondiviso, LInstallatoreSegueLaTaratura) {
  Banco b(true);
  const ParametriPianta p = b.pianta->Parametri();
  b.ora = 45 * S;
  b.Acquisizione();
  EXPECT_FALSE(b.persona->Tiene()) << "an acquisition on gas (the sequence page's) is not a calibration";
  EXPECT_GT(b.Giri(), 2500) << "the demo cycle";

  b.Carburante(0);
  b.Acquisizione();
  ASSERT_TRUE(b.persona->Tiene());
  b.ScriviBlocco(9);  // the preparation's own block-9 write comes before any block-1 read
  ASSERT_TRUE(b.persona->Tiene());
  EXPECT_EQ(b.Giri(), p.GiriMinimo);
  EXPECT_EQ(b.E1(15), p.BenzinaMinimo);

  b.ora += 9 * S;
  EXPECT_EQ(b.Giri(), p.GiriMinimo) << "still the idle samples' time";
  b.ora += 2 * S;
  EXPECT_EQ(b.Giri(), p.GiriAlti) << "revs up as the page asks";
  EXPECT_EQ(b.E1(15), p.BenzinaAlta);

  // On gas: each new correction starts the standing time again.
  b.Carburante(3, 100);
  for (int64_t c : {300, 450}) {
    b.ora += 4 * S;
    EXPECT_EQ(b.Giri(), p.GiriAlti);
    b.Scrivi2(3, c);
    b.E1(32);
  }
  b.ora += 4 * S;
  EXPECT_EQ(b.Giri(), p.GiriAlti);
  b.ora += 2 * S;
  EXPECT_EQ(b.Giri(), p.GiriMinimo) << "the correction stood: back to idle";
  EXPECT_EQ(b.persona->FaseAttuale(), Installatore::Fase::Ritorno);
  EXPECT_NEAR(static_cast<double>(b.E1(15)), p.BenzinaMinimo + p.Guadagno * (p.CorrezioneGiusta - 450), p.Rumore);

  b.ora += 60 * S;
  EXPECT_EQ(b.Giri(), p.GiriMinimo) << "held until the calibration ends";
  b.ScriviBlocco(5);  // the final writes mark the ECU calibrated
  EXPECT_FALSE(b.persona->Tiene());
  b.ora = (b.ora / (90 * S) + 1) * 90 * S + 45 * S;
  EXPECT_GT(b.Giri(), 2500) << "the demo cycle again, near its top";
}

// A run cancelled at any stage: the restore's block-9 write lets the engine go, and a
// new run starts over at idle.
TEST(MotoreCondiviso, UnaTaraturaAnnullataLasciaIlMotore) {
  Banco b(true);
  const ParametriPianta p = b.pianta->Parametri();
  b.ora = 45 * S;
  for (int64_t durata : {int64_t{0}, 11 * S, 40 * S}) {
    b.Carburante(0);
    b.Acquisizione();
    EXPECT_EQ(b.Giri(), p.GiriMinimo) << durata;
    b.ora += durata;
    b.Carburante(3, 200);
    b.Giri();
    b.ScriviBlocco(9);
    EXPECT_FALSE(b.persona->Tiene()) << durata;
    EXPECT_FALSE(b.pianta->Parametri().Alto) << durata;
    b.ora = (b.ora / (90 * S) + 1) * 90 * S + 45 * S;  // the top of the next demo cycle
    EXPECT_GT(b.Giri(), 2500) << durata << ": the demo cycle again";
  }
}
