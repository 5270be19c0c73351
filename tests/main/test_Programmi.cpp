// The built programs, each started from a private copy of the installation tree with a
// home and a runtime folder of its own, as a newcomer would start them: they reach
// their main window, close the normal way when the desktop asks them to, and leave no
// bridge behind; a second start of the same installation is refused.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/platform/File.h"
#include "common/platform/Processi.h"
#include "main/Marchi.h"
#include "main/startup/PonteResiduo.h"
#include "tests/main/AlberoMarchio.h"
#include "tests/main/EsecuzioneProgramma.h"

namespace {

pid_t PidPonte(const AlberoMarchio& a) {
  std::vector<std::string> r = RigheFile(a.registro);
  return r.empty() || r[0].rfind("AVVIO ", 0) != 0 ? 0 : static_cast<pid_t>(std::stol(r[0].substr(6)));
}

bool Contiene(const std::vector<std::string>& righe, const std::string& r) {
  return std::find(righe.begin(), righe.end(), r) != righe.end();
}

std::string Esadecimale(const std::string& s) {
  std::string h;
  char b[3];
  for (unsigned char ch : s) {
    std::snprintf(b, sizeof b, "%02X", ch);
    h += b;
  }
  return h;
}

std::string NomeMarchio(const ::testing::TestParamInfo<std::string>& i) { return i.param; }

}  // namespace

class Programmi : public ::testing::TestWithParam<std::string> {
 protected:
  static const DatiMarchio& Marchio() { return GetParam() == "Brimora" ? Marchi::Brimora() : Marchi::Tessaro(); }
};

INSTANTIATE_TEST_SUITE_P(Marchi, Programmi, ::testing::Values("Brimora", "TessaroNew"), NomeMarchio);

TEST_P(Programmi, AvvioFinoAllaFinestraPrincipaleEChiusuraOrdinata) {
  const DatiMarchio& m = Marchio();
  AlberoMarchio a(m, GSK_ROOT_DIR, GSK_PONTE_REGISTRATORE);
  a.ScegliLingua(m, 1);
  Esecuzione e(a.bin + "/" + m.NomeProgramma, a, a.t.File("uscita.txt"));
  ASSERT_GT(e.Pid(), 0);
  ASSERT_TRUE(AttendiFinche([&] { return Contiene(RigheFile(a.registro), "PIPE_ELENCA_USB 00"); }, 20000))
      << e.Uscita();
  const pid_t ponte = PidPonte(a);
  EXPECT_TRUE(Piattaforma::ProcessoEsiste(ponte));
  e.Termina();
  EXPECT_EQ(e.Attendi(20000), 0) << e.Uscita();
  // The program found itself among the processes and gave the bridge its name; only
  // the main window sends PIPE_ESCI, at its close.
  const std::vector<std::string> righe = RigheFile(a.registro);
  ASSERT_GE(righe.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + 4),
            (std::vector<std::string>{"AVVIO " + std::to_string(ponte),
                                      "PIPE_PROCESSO_PADRE " + Esadecimale(m.NomeProgramma + ".exe"),
                                      "PIPE_CHIUDI_PORTA 00", "PIPE_ELENCA_USB 00"}));
  EXPECT_EQ(std::vector<std::string>(righe.end() - 2, righe.end()), (std::vector<std::string>{"PIPE_ESCI ", "FINE"}));
  // Between them only what the connect asks, when its first tick came before the close
  // (no port is there: it gets no further than its search).
  for (auto r = righe.begin() + 4; r != righe.end() - 2; ++r) {
    EXPECT_TRUE(r->rfind("PIPE_CHIUDI_PORTA", 0) == 0 || r->rfind("PIPE_MODO_LINEA", 0) == 0 ||
                r->rfind("PIPE_IMPOSTA_IDENTIFICAZIONE", 0) == 0)
        << *r;
  }
  EXPECT_TRUE(AttendiFinche([&] { return !Piattaforma::ProcessoEsiste(ponte); }, 3000));
  EXPECT_FALSE(Piattaforma::FileLeggibile(ModMain::PercorsoRegistroPonte(a.runtime, a.ponte)));
  EXPECT_EQ(e.Uscita().find(m.NomeProgramma + ":"), std::string::npos) << e.Uscita();  // no message box
}

TEST_P(Programmi, ConIlPonteVeroNessunPonteResta) {
  const DatiMarchio& m = Marchio();
  AlberoMarchio a(m, GSK_ROOT_DIR, "");
  a.ScegliLingua(m, 0);
  Esecuzione e(a.bin + "/" + m.NomeProgramma, a, a.t.File("uscita.txt"));
  const std::string registro = ModMain::PercorsoRegistroPonte(a.runtime, a.ponte);
  ASSERT_TRUE(AttendiFinche([&] { return Piattaforma::FileLeggibile(registro); }, 20000)) << e.Uscita();
  std::string testo = LeggiTutto(registro);
  ASSERT_EQ(testo.rfind("pid=", 0), 0u) << testo;
  const pid_t ponte = static_cast<pid_t>(std::stol(testo.substr(4)));
  EXPECT_NE(testo.find("exe=" + a.ponte + "\n"), std::string::npos) << testo;
  EXPECT_TRUE(Piattaforma::ProcessoEsiste(ponte));
  // Let the start finish (the bridge writes its trace beside itself).
  ASSERT_TRUE(AttendiFinche([&] { return Piattaforma::FileLeggibile(a.bin + "/RxTx.TXT"); }, 20000));
  e.Termina();
  EXPECT_EQ(e.Attendi(20000), 0) << e.Uscita();
  EXPECT_TRUE(AttendiFinche([&] { return !Piattaforma::ProcessoEsiste(ponte); }, 3000));
  EXPECT_FALSE(Piattaforma::FileLeggibile(registro));
}

TEST_P(Programmi, UnSecondoAvvioVieneRifiutatoSenzaToccareIlPrimo) {
  const DatiMarchio& m = Marchio();
  AlberoMarchio a(m, GSK_ROOT_DIR, GSK_PONTE_REGISTRATORE);
  a.ScegliLingua(m, 1);
  Esecuzione primo(a.bin + "/" + m.NomeProgramma, a, a.t.File("uscita1.txt"));
  ASSERT_TRUE(AttendiFinche([&] { return Contiene(RigheFile(a.registro), "PIPE_ELENCA_USB 00"); }, 20000))
      << primo.Uscita();
  Esecuzione secondo(a.bin + "/" + m.NomeProgramma, a, a.t.File("uscita2.txt"));
  EXPECT_EQ(secondo.Attendi(20000), 1);
  EXPECT_NE(secondo.Uscita().find("is already running"), std::string::npos) << secondo.Uscita();
  // One bridge only, still serving the first tool.
  std::vector<std::string> righe = RigheFile(a.registro);
  EXPECT_EQ(std::count_if(righe.begin(), righe.end(), [](const std::string& r) { return r.rfind("AVVIO", 0) == 0; }),
            1);
  EXPECT_TRUE(Piattaforma::ProcessoEsiste(PidPonte(a)));
  primo.Termina();
  EXPECT_EQ(primo.Attendi(20000), 0) << primo.Uscita();
}
