// The built main tool against the simulated ECU, asked by the desktop to end (SIGTERM)
// at different moments, with its message boxes on the (offscreen) screen where they
// wait for a person: while connecting, in the middle of the connect's reads, connected
// with the firmware notice open, and together with its bridge, as Ctrl+C in a terminal
// ends the whole process group. In every case it ends within a bound time, with exit
// code 0, and leaves no bridge and no bridge record behind.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

#include "common/ComandoEcu.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/platform/Processi.h"
#include "main/Marchi.h"
#include "main/startup/PonteResiduo.h"
#include "tests/support/SupportoEcu.h"
#include "tests/main/AlberoMarchio.h"
#include "tests/main/EsecuzioneProgramma.h"

namespace {

enum class Momento { Connessione, Letture, AvvisoAperto, ConIlPonte };

struct Caso {
  const char* nome;
  Momento momento;
};

void PrintTo(const Caso& c, std::ostream* o) { *o << c.nome; }

std::string NomeCaso(const ::testing::TestParamInfo<Caso>& i) { return i.param.nome; }

class FineDalSistema : public ::testing::TestWithParam<Caso> {};

INSTANTIATE_TEST_SUITE_P(Momenti, FineDalSistema,
                         ::testing::Values(Caso{"MentreSiConnette", Momento::Connessione},
                                           Caso{"DuranteLeLetture", Momento::Letture},
                                           Caso{"ConLAvvisoFirmwareAperto", Momento::AvvisoAperto},
                                           Caso{"InsiemeAlPonte", Momento::ConIlPonte}),
                         NomeCaso);

}  // namespace

TEST_P(FineDalSistema, FiniscePrestoEPulito) {
  const Caso& caso = GetParam();
  const DatiMarchio& m = Marchi::Brimora();
  AlberoMarchio a(m, GSK_ROOT_DIR, "");
  a.ScegliLingua(m, 0);
  const std::string porte = a.t.Cartella("porte");
  auto sim = SupportoEcu::Sim(porte, 1);

  Esecuzione e(a.bin + "/" + m.NomeProgramma, a, a.t.File("uscita.txt"),
               {"GSK_PORTE_DIR=" + porte, "GSK_FTDI_DIR=" + a.t.Cartella("ftdi"), "GSK_MESSAGGI_STDERR="});
  ASSERT_GT(e.Pid(), 0);
  const std::string registro = ModMain::PercorsoRegistroPonte(a.runtime, a.ponte);
  ASSERT_TRUE(AttendiFinche([&] { return LeggiTutto(registro).rfind("pid=", 0) == 0; }, 20000)) << e.Uscita();
  const pid_t ponte = static_cast<pid_t>(std::stol(LeggiTutto(registro).substr(4)));

  switch (caso.momento) {
    case Momento::Connessione:
      // The search has reached the ECU: its first request has come in.
      ASSERT_TRUE(AttendiFinche([&] { return !sim->Scambi().empty(); }, 30000)) << e.Uscita();
      break;
    case Momento::Letture:
    case Momento::ConIlPonte:
      // In the middle of the connect's reads, one exchange after another.
      ASSERT_TRUE(AttendiFinche([&] { return SupportoEcu::Ricevute(*sim, CMD_READ_MEM1) >= 1; }, 30000))
          << e.Uscita();
      break;
    case Momento::AvvisoAperto: {
      // Connected: this installation has no firmware image, so the notice that says so
      // opens after the first tick of the poll and waits for a person there, the poll
      // going on behind it (block 1 read over and over).
      ASSERT_TRUE(AttendiFinche([&] { return SupportoEcu::Ricevute(*sim, CMD_READ_MEM1) > 5; }, 30000))
          << e.Uscita();
      const size_t letture = SupportoEcu::Ricevute(*sim, CMD_READ_MEM1);
      ASSERT_TRUE(AttendiFinche([&] { return SupportoEcu::Ricevute(*sim, CMD_READ_MEM1) > letture + 3; }, 10000))
          << e.Uscita();
      break;
    }
  }
  if (caso.momento == Momento::ConIlPonte) ::kill(ponte, SIGTERM);
  e.Termina();
  EXPECT_EQ(e.Attendi(15000), 0) << e.Uscita();
  EXPECT_TRUE(AttendiFinche([&] { return !Piattaforma::ProcessoEsiste(ponte); }, 3000));
  // The bridge's record went with it.
  EXPECT_FALSE(Piattaforma::FileLeggibile(registro));
}
