// The built main tool against the simulated ECU, as the installer runs it: the program
// and its real bridge from a private installation tree, the simulated ECU on a
// pseudo-terminal as the only COM port. The tool finds the ECU, connects, and then
// polls it while idle; connected and idle, tool and bridge together must stay far
// below one core.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/ComandoEcu.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/platform/Processi.h"
#include "main/Marchi.h"
#include "main/startup/PonteResiduo.h"
#include "tests/support/SupportoEcu.h"
#include "tests/main/AlberoMarchio.h"
#include "tests/main/EsecuzioneProgramma.h"
#include "tests/support/TempoCpu.h"

namespace {

// Axis vectors that ascend by steps, as a calibrated ECU holds them.
std::string VettoreAPassi(int passo, int voci, int ultimo) {
  std::string v(static_cast<size_t>(voci), '\0');
  for (int i = 0; i < voci; ++i) v[static_cast<size_t>(i)] = static_cast<char>(std::min(i / passo, ultimo));
  return v;
}

}  // namespace

TEST(ProgrammaSimulatore, SiConnetteEInAttesaConsumaPoco) {
  const DatiMarchio& m = Marchi::Brimora();
  AlberoMarchio a(m, GSK_ROOT_DIR, "");
  a.ScegliLingua(m, 0);
  const std::string porte = a.t.Cartella("porte");
  auto sim = SupportoEcu::Sim(porte, 1);
  sim->Accedi([](SimEcu::ModelloEcu& ecu) {
    ecu.ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 0, VettoreAPassi(5, 128, 23));
    ecu.ImpostaDatiZona(SimEcu::Zona::VettoreTempoInj, 0, VettoreAPassi(7, 180, 22));
  });

  Esecuzione e(a.bin + "/" + m.NomeProgramma, a, a.t.File("uscita.txt"),
               {"GSK_PORTE_DIR=" + porte, "GSK_FTDI_DIR=" + a.t.Cartella("ftdi")});
  ASSERT_GT(e.Pid(), 0);
  // Connected: the connect reads block 1 once, the idle poll over and over.
  ASSERT_TRUE(AttendiFinche([&] { return SupportoEcu::Ricevute(*sim, CMD_READ_MEM1) > 10; }, 30000)) << e.Uscita();

  const std::string registro = ModMain::PercorsoRegistroPonte(a.runtime, a.ponte);
  const std::string testo = LeggiTutto(registro);
  ASSERT_EQ(testo.rfind("pid=", 0), 0u) << testo;
  const pid_t ponte = static_cast<pid_t>(std::stol(testo.substr(4)));

  // Idle and connected for a few seconds: the CPU time both processes take.
  const double inizio = Piattaforma::MicrosecondiMonotoni() / 1e6;
  const double strumento0 = TempoCpuProcesso(e.Pid()), ponte0 = TempoCpuProcesso(ponte);
  const size_t lettureInizio = SupportoEcu::Ricevute(*sim, CMD_READ_MEM1);
  Piattaforma::Dormi(5000000);
  const double strumento = TempoCpuProcesso(e.Pid()) - strumento0, diPonte = TempoCpuProcesso(ponte) - ponte0;
  const double durata = Piattaforma::MicrosecondiMonotoni() / 1e6 - inizio;
  const double quota = 100.0 * (strumento + diPonte) / durata;
  const size_t lettureFine = SupportoEcu::Ricevute(*sim, CMD_READ_MEM1);
  std::printf(
      "[ figure   ] connected and idle: tool + bridge %.2f%% of one core (tool %.2f%%, bridge %.2f%%; %zu block-1 "
      "reads in %.1f s)\n",
      quota, 100.0 * strumento / durata, 100.0 * diPonte / durata, lettureFine - lettureInizio, durata);
  RecordProperty("IdleCpuPercent", std::to_string(quota));
  EXPECT_LT(quota, 5.0);
  // The poll went on all the while.
  EXPECT_GT(lettureFine, lettureInizio + 10);

  e.Termina();
  EXPECT_EQ(e.Attendi(20000), 0) << e.Uscita();
  EXPECT_TRUE(AttendiFinche([&] { return !Piattaforma::ProcessoEsiste(ponte); }, 3000));
  // No message box but the one notice that this installation carries no firmware
  // image to compare the ECU's with, in the program's language (Italian here, the
  // shipped dictionary's bytes) with the ECU's hardware and the file it would be.
  std::istringstream uscita(e.Uscita());
  int avvisi = 0;
  for (std::string riga; std::getline(uscita, riga);) {
    if (riga.rfind(m.NomeProgramma, 0) == 0) {
      EXPECT_NE(riga.find("Non c'\xE8 alcuna immagine del firmware per questa famiglia di centraline (Hw3)"),
                std::string::npos)
          << riga;
      EXPECT_NE(riga.find("mettere il file dell'immagine GskBrimora_Hw3.frh nella cartella /"), std::string::npos)
          << riga;
      ++avvisi;
    }
  }
  EXPECT_EQ(avvisi, 1) << e.Uscita();
}
