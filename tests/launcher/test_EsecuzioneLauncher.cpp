// The launcher run through its own start code in the test process (offscreen), against
// simulated ECUs on pseudo-terminals; a director presses the buttons as a user would:
// the offered tool, the stop box (twice), the window's close button. The tools are
// stand-ins that record the arguments they were started with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <functional>

#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "launcher/FrmSuite.h"
#include "launcher/ProgrammaLauncher.h"
#include "launcher/ProgressBar.h"
#include "tests/launcher/AlberoLauncher.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/VariabileAmbiente.h"

using namespace Corvane;
using Orologio = std::chrono::steady_clock;

namespace {

QApplication& App() {
  static int argc = 1;
  static char nome[] = "Corvane";
  static char* argv[] = {nome, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

FrmSuite* Finestra() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* f = qobject_cast<FrmSuite*>(w)) return f;
  }
  return nullptr;
}

PulsanteGsk* Comando(int i) {
  FrmSuite* f = Finestra();
  return f && static_cast<size_t>(i) < f->CHK_Command.size() ? f->CHK_Command[static_cast<size_t>(i)] : nullptr;
}

std::string Logger() {
  FrmSuite* f = Finestra();
  return f ? f->LAB_Logger->text().toStdString() : std::string();
}

// Steps of a user: each waits for its condition, then acts. After limiteMs the window
// is closed, so that a launcher that never gets there still ends.
class Regia {
 public:
  void Quando(std::function<bool()> condizione, std::function<void()> azione) {
    passi_.push_back({std::move(condizione), std::move(azione)});
  }
  // Looked at on every tick, whatever step the user is at.
  void Osserva(std::function<void()> f) { osservatori_.push_back(std::move(f)); }
  int Eseguiti() const { return static_cast<int>(fatti_); }

  // Runs the launcher from the folder; returns when it has ended.
  void Esegui(const std::string& cartella, int limiteMs = 60000) {
    App();
    QTimer t;
    const auto inizio = Orologio::now();
    QObject::connect(&t, &QTimer::timeout, [&] {
      for (auto& o : osservatori_) o();
      if (fatti_ < passi_.size() && passi_[fatti_].Condizione()) {
        passi_[fatti_].Azione();
        ++fatti_;
      }
      if (Orologio::now() - inizio > std::chrono::milliseconds(limiteMs) && Finestra() && !chiusa_) {
        chiusa_ = true;
        ADD_FAILURE() << "the launcher did not get there in time: step " << fatti_ << ", logger " << Logger();
        Finestra()->close();
      }
    });
    t.start(20);
    char nome[] = "Corvane";
    char* argv[] = {nome, nullptr};
    EseguiProgramma(1, argv, cartella);
    t.stop();
  }

 private:
  struct Passo {
    std::function<bool()> Condizione;
    std::function<void()> Azione;
  };
  std::vector<Passo> passi_;
  std::vector<std::function<void()>> osservatori_;
  size_t fatti_ = 0;
  bool chiusa_ = false;
};

bool Trovato(int i) {
  PulsanteGsk* c = Comando(i);
  return c && c->Enabled() && Logger().find("FOUND") != std::string::npos;
}

struct Prova : ::testing::Test {
  VariabileAmbiente stderrMessaggi{"GSK_MESSAGGI_STDERR", "1"};
  MessaggiFinti messaggi;
  AlberoLauncher a;
};

}  // namespace

TEST_F(Prova, CentralinaSuCom3OffertaEScelta) {
  a.SetCom("SetCom.ini");
  a.Strumento("ToolMain");
  a.t.Scrivi("bin/Caption.txt", "# the caption\r\nMain tool\r\n");
  std::vector<std::string> righe = {"[PROG_BAR]", "1"};
  for (auto& r : AlberoLauncher::Voce("SetCom.ini", "ToolMain", "Caption.txt", "PortCom.ini", "  -x  ")) righe.push_back(r);
  a.Impostazioni(righe);
  auto ecu = SupportoEcu::Sim(a.porte.Com, 3);
  Regia r;
  Orologio::time_point scelta;
  bool vistaRicerca = false;
  r.Osserva([&] { vistaRicerca = vistaRicerca || Logger() == " -- SEARCH COM [Main tool] -- "; });
  r.Quando([] { return Trovato(0) && Finestra()->ProgBar->Position() == 20; }, [&] {
    PulsanteGsk* c = Comando(0);
    EXPECT_EQ(Logger(), "-- FOUND COM [Main tool] --");
    EXPECT_TRUE(c->font().bold());
    EXPECT_EQ(c->BackColor(), 0x7F7F7Fu);
    EXPECT_EQ(c->Caption(), "Main tool");
    scelta = Orologio::now();
    c->Clicca();
  });
  r.Esegui(a.bin);
  const double secondi = std::chrono::duration<double>(Orologio::now() - scelta).count();
  EXPECT_EQ(r.Eseguiti(), 1);
  EXPECT_TRUE(vistaRicerca);
  EXPECT_GT(secondi, 1.9);
  EXPECT_LT(secondi, 4.0);
  EXPECT_EQ(LeggiTutto(a.bin + "/PortCom.ini"), " 3 \r\n");
  ASSERT_TRUE(AttendiFinche([&] { return a.Argomenti("ToolMain").has_value(); }, 3000));
  EXPECT_EQ(*a.Argomenti("ToolMain"), (std::vector<std::string>{"ToolMain", "-x"}));
  EXPECT_TRUE(messaggi.Mostrati().empty());
  EXPECT_EQ(Finestra(), nullptr);
}

TEST_F(Prova, CentralinaSuUsbScriveZero) {
  // First FT0 alone; then only FT1 answers (FT0 silent): the file still gets 0.
  for (bool soloFt1 : {false, true}) {
    std::filesystem::remove(a.bin + "/PortCom.ini");
    std::filesystem::remove(a.bin + "/ToolMain.argomenti");
    a.SetCom("SetCom.ini");
    a.Strumento("ToolMain");
    a.Impostazioni(AlberoLauncher::Voce("SetCom.ini", "ToolMain", "Main", "PortCom.ini"));
    auto ft0 = SupportoEcu::SimFtdi(a.porte.Ftdi, 0, "USB Serial", "A0");
    auto ft1 = SupportoEcu::SimFtdi(a.porte.Ftdi, 1, "USB Serial", "A1");
    if (soloFt1) ft0->ImpostaMuto(true);
    Regia r;
    bool vistaUsb = false;
    r.Osserva([&] { vistaUsb = vistaUsb || Logger() == " -- SEARCH USB [Main] -- "; });
    r.Quando([] { return Trovato(0); }, [] {
      EXPECT_EQ(Logger(), "-- FOUND USB [Main] --");
      Comando(0)->Clicca();
    });
    r.Esegui(a.bin);
    EXPECT_TRUE(vistaUsb);
    EXPECT_EQ(LeggiTutto(a.bin + "/PortCom.ini"), " 0 \r\n") << soloFt1;
    EXPECT_TRUE(AttendiFinche([&] { return a.Argomenti("ToolMain").has_value(); }, 3000));
  }
}

TEST_F(Prova, DueStrumentiTrovatiSoloIlPrimo) {
  a.SetCom("SetMain.ini");
  a.SetCom("SetSecond.ini", "0", true);
  a.Strumento("ToolMain");
  a.Strumento("ToolSecond");
  std::vector<std::string> righe = AlberoLauncher::Voce("SetMain.ini", "ToolMain", "Main", "PortMain.ini");
  for (auto& r : AlberoLauncher::Voce("SetSecond.ini", "ToolSecond", "Second", "PortSecond.ini", "{NULL}", "0")) righe.push_back(r);
  a.Impostazioni(righe);
  auto principale = SupportoEcu::Sim(a.porte.Com, 1);
  auto seconda = SupportoEcu::Sim(a.porte.Com, 2, SupportoEcu::Famiglia(SimEcu::FamigliaEcu::SecondaLinea));
  principale->ImpostaMuto(true);
  Regia r;
  // The main ECU silent: the second tool is found on COM2 (its COM passes of 0 held to 1).
  r.Quando([] { return Trovato(1); }, [&] {
    EXPECT_FALSE(Comando(0)->Enabled());
    EXPECT_EQ(Logger(), "-- FOUND COM [Second] --");
    // A stop, and a new search: the main ECU answers now and is offered first.
    principale->ImpostaMuto(false);
    seconda->AzzeraScambi();
    Finestra()->CHK_StopSearch->Clicca();
  });
  r.Quando([] { return Logger() == " -- STOP -- "; }, [] {
    EXPECT_TRUE(Comando(0)->Enabled());
    EXPECT_TRUE(Comando(1)->Enabled());
    EXPECT_TRUE(Comando(0)->font().bold());
    EXPECT_EQ(Finestra()->ProgBar->Position(), 0);
    Finestra()->CHK_StopSearch->Clicca();
  });
  r.Quando([] { return Trovato(0); }, [&] {
    EXPECT_FALSE(Comando(1)->Enabled());
    EXPECT_FALSE(Comando(1)->font().bold());
    EXPECT_EQ(SupportoEcu::Ricevute(*seconda, 0x21), 0u);  // the second tool was not probed
    Comando(0)->Clicca();
  });
  r.Esegui(a.bin);
  EXPECT_EQ(r.Eseguiti(), 3);
  EXPECT_EQ(LeggiTutto(a.bin + "/PortMain.ini"), " 1 \r\n");
  EXPECT_FALSE(std::filesystem::exists(a.bin + "/PortSecond.ini"));
  EXPECT_TRUE(AttendiFinche([&] { return a.Argomenti("ToolMain").has_value(); }, 3000));
  EXPECT_FALSE(a.Argomenti("ToolSecond").has_value());
}

TEST_F(Prova, NessunaCentralinaFermaESceltaLasciaIlFilePorta) {
  a.SetCom("SetCom.ini");
  a.Strumento("ToolMain");
  a.Strumento("Tools dir/Second tool");
  a.t.Scrivi("bin/PortSecond.ini", " 5 \r\n");
  std::vector<std::string> righe = AlberoLauncher::Voce("SetCom.ini", "ToolMain", "Main", "PortMain.ini");
  for (auto& r : AlberoLauncher::Voce("SetCom.ini", "Tools dir/Second tool", "Second", "PortSecond.ini",
                                      "-a \"two words\" ../x"))
    righe.push_back(r);
  a.Impostazioni(righe);
  Regia r;
  int giri = 0;
  // The cycle repeats without end: both tools searched, more than once.
  r.Quando([&] { return Logger() == " -- SEARCH USB [Second] -- "; }, [&] { ++giri; });
  r.Quando([&] { return Logger() == " -- SEARCH COM [Main] -- "; }, [&] {
    EXPECT_FALSE(Comando(0)->Enabled());
    EXPECT_FALSE(Comando(1)->Enabled());
  });
  r.Quando([&] { return Logger() == " -- SEARCH USB [Second] -- "; }, [] { Finestra()->CHK_StopSearch->Clicca(); });
  r.Quando([] { return Logger() == " -- STOP -- " && Comando(1)->Enabled(); }, [] {
    EXPECT_TRUE(Finestra()->CHK_StopSearch->Enabled());
    Comando(1)->Clicca();
  });
  r.Esegui(a.bin);
  EXPECT_EQ(r.Eseguiti(), 4);
  EXPECT_EQ(LeggiTutto(a.bin + "/PortSecond.ini"), " 5 \r\n");
  ASSERT_TRUE(AttendiFinche([&] { return a.Argomenti("Tools dir/Second tool").has_value(); }, 3000));
  // By its path, the arguments as a vector: the blanks of the path and of the quoted
  // argument kept, nothing interpreted.
  EXPECT_EQ(*a.Argomenti("Tools dir/Second tool"),
            (std::vector<std::string>{"Second tool", "-a", "two words", "../x"}));
}

TEST_F(Prova, ChiusuraDellaFinestraNonAvviaNulla) {
  a.SetCom("SetCom.ini");
  a.Strumento("ToolMain");
  a.Impostazioni(AlberoLauncher::Voce("SetCom.ini", "ToolMain", "Main", "PortCom.ini"));
  auto ecu = SupportoEcu::Sim(a.porte.Com, 3);
  Regia r;
  Orologio::time_point chiusa;
  r.Quando([] { return Trovato(0); }, [&] {
    chiusa = Orologio::now();
    Finestra()->close();
  });
  r.Quando([] { return Finestra() && Finestra()->isHidden(); }, [] {});
  r.Esegui(a.bin);
  EXPECT_EQ(r.Eseguiti(), 2);
  EXPECT_GT(std::chrono::duration<double>(Orologio::now() - chiusa).count(), 1.9);
  EXPECT_FALSE(std::filesystem::exists(a.bin + "/PortCom.ini"));
  usleep(300000);
  EXPECT_FALSE(a.Argomenti("ToolMain").has_value());
}

TEST_F(Prova, SenzaLauncherIniConfigFileError) {
  a.Strumento("ToolMain");
  const auto inizio = Orologio::now();
  Regia r;
  r.Esegui(a.bin);
  const double secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(messaggi.Mostrati()[0].Testo, "CONFIG FILE ERROR");
  EXPECT_EQ(messaggi.Mostrati()[0].Pulsanti, PulsantiMessaggio::Ok);
  EXPECT_GT(secondi, 2.9);  // one second before, two after the box
  EXPECT_FALSE(a.Argomenti("ToolMain").has_value());
}

TEST_F(Prova, ProtocolloCriptatoEProgrammaNonAvviabile) {
  // No "[CRIPT PROTO]": the scrambled protocol finds a scrambled ECU.
  a.SetCom("SetCom.ini", "");
  a.t.Scrivi("bin/NotAProgram", "plain text, not executable");
  a.Impostazioni(AlberoLauncher::Voce("SetCom.ini", "NotAProgram", "Main", "PortCom.ini"));
  auto ecu = SupportoEcu::Sim(a.porte.Com, 4, SupportoEcu::Criptato());
  Regia r;
  r.Quando([] { return Trovato(0); }, [] { Comando(0)->Clicca(); });
  r.Esegui(a.bin);
  EXPECT_EQ(LeggiTutto(a.bin + "/PortCom.ini"), " 4 \r\n");
  // The program cannot be started: a message, and the launcher has ended.
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_NE(messaggi.Mostrati()[0].Testo.find("NotAProgram"), std::string::npos);
  EXPECT_EQ(messaggi.Mostrati()[0].Icona, IconaMessaggio::Critico);
  EXPECT_EQ(Finestra(), nullptr);
}
