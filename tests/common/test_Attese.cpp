#include <gtest/gtest.h>

#include <sys/resource.h>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/Orologio.h"

namespace {

// CPU time this process has used, in microseconds.
double TempoCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

class PompaContata final : public PompaMessaggi {
 public:
  int Chiamate = 0;
  int64_t Massimo = 0;
  void ElaboraMessaggi(int64_t us) override {
    ++Chiamate;
    Massimo = std::max(Massimo, us);
    Piattaforma::Dormi(us);
  }
};

}  // namespace

TEST(Attese, FetteDelPonte) {
  struct Caso {
    double t;
    int fette;
  } casi[] = {{0, 0}, {2000, 0}, {2001, 1}, {2500, 1}, {3000, 1}, {3500, 2}, {4000, 2}, {5000, 2}, {10000, 5}};
  for (const auto& c : casi) EXPECT_EQ(ModGlobFunct::NumeroFetteAttesa(c.t), c.fette) << c.t;
}

TEST(Attese, DuranoQuantoChiestoSenzaOccupareIlProcessore) {
  using Attesa = void (*)(double);
  Attesa attese[] = {ModGlobFunct::AttendiMicrosecondi, ModLingue::AttendiMicrosecondi,
                     [](double us) { ModGlobFunct::AttendiSecondi(us / 1e6); }};
  for (Attesa a : attese) {
    for (double t : {500.0, 2001.0, 30000.0}) {
      double cpu0 = TempoCpu();
      double t0 = ModGlobFunct::LeggiTempoMicrosecondi();
      a(t);
      double trascorso = ModGlobFunct::LeggiTempoMicrosecondi() - t0;
      double cpu = TempoCpu() - cpu0;
      EXPECT_GE(trascorso, t);
      EXPECT_LT(trascorso, t + 15000);
      if (t >= 30000) {
        EXPECT_LT(cpu, t * 0.3) << "the wait spins";
      }
    }
  }
}

TEST(Attese, TengonoVivaLaPompaDeiMessaggi) {
  PompaContata pompa;
  Pompa::Imposta(&pompa);
  ModLingue::AttendiMicrosecondi(20000);
  EXPECT_GT(pompa.Chiamate, 0);
  EXPECT_LE(pompa.Massimo, 20000);
  pompa.Chiamate = 0;
  ModLingue::AttendiMicrosecondi(0);
  EXPECT_EQ(pompa.Chiamate, 1);
  pompa.Chiamate = 0;
  ModGlobFunct::AttendiMicrosecondi(5000);
  EXPECT_GT(pompa.Chiamate, 0);
  Pompa::Imposta(nullptr);
}

TEST(Orologio, Monotono) {
  double a = ModGlobFunct::LeggiTempoMicrosecondi();
  Piattaforma::Dormi(1000);
  double b = ModGlobFunct::LeggiTempoMicrosecondi();
  EXPECT_GE(b - a, 1000);
  EXPECT_GT(a, 0);
}
