// The scripted engine: block 1 reads what was set, in the ECU's raw units as the
// main tool decodes them; the fuel in use follows a request only after the switching
// delay and only while the engine runs; the tool's block-2 write asks, the ECU
// switches.

#include <gtest/gtest.h>

#include <memory>

#include "common/TramaEcu.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/MotoreScriptato.h"

using namespace SimEcu;
using SupportoSim::Richiesta;

namespace {

constexpr int64_t MS = 1000;

struct Banco {
  Banco() {
    std::string errore;
    auto d = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
    EXPECT_TRUE(d) << errore;
    if (d) m.ImpostaDefinizioni(*d);
    EXPECT_TRUE(m.ImpostaElemento(3, 0, 4));
    EXPECT_TRUE(m.ImpostaElemento(3, 1, 4));  // 4 cylinders: constant 15,000,000
    EXPECT_TRUE(motore->Collega(m));
  }
  // Block 1 element k as read through the ECU's read command at time t.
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
  // The tool's block-2 write with both fuel elements at the request.
  void Scrivi2(int64_t richiesta) {
    std::string dati = m.DatiBlocco(2);
    for (size_t k : {0u, 1u}) ASSERT_TRUE(ScriviElemento(dati, m.Blocco(2)->Variabili[k], richiesta));
    ASSERT_EQ(m.Esegui(Richiesta(*m.ComandoScrittura(2), dati)).Esito, 0);
  }

  ModelloEcu m;
  int64_t ora = 0;
  std::shared_ptr<MotoreScriptato> motore = std::make_shared<MotoreScriptato>([this] { return ora; });
};

}  // namespace

// What is set is what block 1 reads, in raw units.
TEST(MotoreScriptato, LettureImpostate) {
  Banco b;
  b.motore->Imposta([](LettureMotore& l) {
    l.Giri = 1500;
    l.TempMotore = 42;
    l.TempGas = 18;
    l.PressioneGas = 1080;
    l.PressioneMap = 460;
    l.Batteria = 12.0;
    l.TempoBenzinaUs = 4200;
    l.Extra[52] = 0x05;
  });
  EXPECT_EQ(b.E1(32), 10000) << "15,000,000 / 1500 rpm";
  EXPECT_EQ(b.E1(37) & 1, 1);
  EXPECT_EQ(b.E1(42), 42);
  EXPECT_EQ(b.E1(43), 18);
  EXPECT_EQ(b.E1(33), 1080);
  EXPECT_EQ(b.E1(48), 460);
  EXPECT_NEAR(b.E1(34) * 5.0 / 1024.0 * 6.72, 12.0, 0.02);
  EXPECT_EQ(b.E1(52), 0x05);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(b.E1(15 - c), c < 4 ? 4200 : 0) << c;
    EXPECT_EQ(b.E1(7 - c), 0) << c << ": no gas time on petrol";
  }
  b.motore->Imposta([](LettureMotore& l) {
    l.Giri = 0;
    l.Acceso = false;
  });
  EXPECT_EQ(b.E1(32), 0);
  EXPECT_EQ(b.E1(37) & 1, 0);
}

// A request (from the car's switch or the tool's write) stands the delay before the
// fuel in use follows; a stopped engine does not switch; the write never sets the
// fuel in use itself.
TEST(MotoreScriptato, CommutazioneConRitardo) {
  Banco b;
  b.motore->Imposta([](LettureMotore& l) { l.RitardoCommutazioneUs = 500 * MS; });
  EXPECT_EQ(b.E2(0), 0);
  EXPECT_EQ(b.E2(1), 0);

  b.motore->ChiediCarburante(3);
  b.ora = 10 * MS;
  EXPECT_EQ(b.E2(0), 3) << "requested";
  EXPECT_EQ(b.E2(1), 0) << "still on petrol";
  b.ora = 509 * MS;
  EXPECT_EQ(b.E2(1), 0);
  b.ora = 510 * MS;
  EXPECT_EQ(b.E2(1), 3) << "switched once the request stood 500 ms";
  EXPECT_GT(b.E1(7), b.E1(15)) << "gas time on gas";

  b.Scrivi2(0);  // the tool asks for petrol, and writes element 1 = 0 along with it
  EXPECT_EQ(b.m.Elemento(2, 1), 3) << "the write does not switch by itself";
  b.ora = 1010 * MS;
  EXPECT_EQ(b.E2(1), 0);

  b.motore->Imposta([](LettureMotore& l) { l.Acceso = false; });
  b.Scrivi2(3);
  b.ora = 5000 * MS;
  EXPECT_EQ(b.E2(1), 0) << "a stopped engine stays on petrol";
  b.motore->Imposta([](LettureMotore& l) { l.Acceso = true; });
  EXPECT_EQ(b.E2(1), 3);

  b.motore->ImpostaCarburante(0);
  EXPECT_EQ(b.E2(0), 0);
  EXPECT_EQ(b.E2(1), 0) << "set at once";
  EXPECT_EQ(b.m.Esegui(Richiesta(*b.m.ComandoScrittura(2), "\x03")).Esito, 254) << "a short write is refused";
}

// The control line's form: every item, and a bad one refused with nothing applied.
TEST(MotoreScriptato, ComandoDiControllo) {
  Banco b;
  std::string e;
  ASSERT_TRUE(ApplicaComandoMotore(*b.motore, "giri=3000,temp=20,tempgas=10,gas=900,map=700,batteria=11.5,benzina=6000,ritardo=0,carburante=3,e53=2", e)) << e;
  const LettureMotore l = b.motore->Letture();
  EXPECT_EQ(l.Giri, 3000);
  EXPECT_EQ(l.TempMotore, 20);
  EXPECT_EQ(l.TempGas, 10);
  EXPECT_EQ(l.PressioneGas, 900);
  EXPECT_EQ(l.PressioneMap, 700);
  EXPECT_DOUBLE_EQ(l.Batteria, 11.5);
  EXPECT_EQ(l.TempoBenzinaUs, 6000);
  EXPECT_EQ(l.RitardoCommutazioneUs, 0);
  EXPECT_EQ(b.E2(1), 3);
  EXPECT_EQ(b.E1(53), 2);
  for (const char* cattivo : {"giri=", "giri=12x", "velocita=3", "giri", "e999=1", "ex=1"}) {
    EXPECT_FALSE(ApplicaComandoMotore(*b.motore, std::string("temp=99,") + cattivo, e)) << cattivo;
    EXPECT_EQ(b.motore->Letture().TempMotore, 20) << cattivo << ": nothing applied";
  }
}
