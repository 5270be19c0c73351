// The petrol samples the running engine lets the simulated ECU learn: one every
// interval at the working point (or the next empty cell after it), read through the
// ECU's own command, and cleared by its clear command.

#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/CampioniBenzinaMotore.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/MotoreSimulato.h"

using namespace SimEcu;

namespace {

constexpr int64_t S = 1000000;

int Piene(const std::string& tabella) {
  int n = 0;
  for (size_t i = 1; i < tabella.size(); ++i) n += tabella[i] != '\0';
  return n;
}

}  // namespace

TEST(CampioniBenzinaMotore, UnCampioneOgniIntervalloAlPuntoDiLavoroLettoEdAzzeratoDallaCentralina) {
  ModelloEcu m;
  std::string errore;
  auto d = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
  ASSERT_TRUE(d) << errore;
  m.ImpostaDefinizioni(*d);
  ASSERT_TRUE(CaricaConfigurazione(m, std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm").FileLetto);
  ASSERT_TRUE(m.ImpostaDatiZona(Zona::CampioniBenzina, 0, std::string(121, '\0')));
  int64_t ora = 0;
  ASSERT_TRUE(AvviaMotore(m, [&] { return ora; }));
  // A fixed working point: MAP 448 mbar (row 6), 1500 rpm with the shipped 4-cylinder
  // constant (band 1), petrol time 5 ms.
  ASSERT_TRUE(m.ImpostaElemento(1, 48, 448));
  ASSERT_TRUE(m.ImpostaElemento(1, 32, 10000));
  ASSERT_TRUE(m.ImpostaElemento(1, 15, 5000));
  StatoCampioniBenzina stato;
  EXPECT_EQ(CampionaBenzina(m, 0, stato, 3 * S), -1);       // the first one after an interval
  EXPECT_EQ(CampionaBenzina(m, 2 * S, stato, 3 * S), -1);
  EXPECT_EQ(CampionaBenzina(m, 3 * S, stato, 3 * S), 49);   // row 6 x 8 + band 1
  EXPECT_EQ(CampionaBenzina(m, 4 * S, stato, 3 * S), -1);
  EXPECT_EQ(CampionaBenzina(m, 6 * S, stato, 3 * S), 50);   // its own cell is full: the next
  const std::string t = m.DatiZona(Zona::CampioniBenzina);
  EXPECT_EQ(t[50], 50);  // 5 ms in 0.1 ms
  EXPECT_EQ(Piene(t), 2);

  // Installed on the ECU's read: eleven reads 3 s apart fill eleven cells; the read's
  // reply carries them; the clear empties the table.
  ModelloEcu& e = m;
  ASSERT_TRUE(e.ImpostaDatiZona(Zona::CampioniBenzina, 0, std::string(121, '\0')));
  AvviaCampioniBenzina(e, [&] { return ora; }, 3 * S);
  const auto leggi = [&] { return e.Esegui(SupportoSim::Richiesta(CMD_READ_SMPL_BNZ)); };
  for (int i = 0; i <= 11; ++i) {
    ora = 10 * S + i * 3 * S;
    leggi();
  }
  EXPECT_EQ(Piene(e.DatiZona(Zona::CampioniBenzina)), 11);
  const RispostaEcu r = leggi();
  EXPECT_EQ(r.Esito, 0);
  EXPECT_EQ(Piene(r.Dati), 11);
  e.Esegui(SupportoSim::Richiesta(CMD_CANC_SMPL_BNZ));
  EXPECT_EQ(Piene(e.DatiZona(Zona::CampioniBenzina)), 0);
}
