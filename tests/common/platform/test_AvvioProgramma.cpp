// Starting a program that lives on by itself: by absolute path, its arguments as
// given, in a session of its own; a start that cannot happen says why.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/platform/AvvioProgramma.h"
#include "tests/support/AlberoProva.h"
#include "tests/support/CartellaTemporanea.h"

using Piattaforma::AvviaProgramma;
using Piattaforma::EsitoAvvioProgramma;

TEST(AvvioProgramma, ParteInUnaSessioneSuaConGliArgomentiDati) {
  CartellaTemporanea t;
  const std::string segno = t.File("segno.txt");
  // A path with a blank and a quote is one argument, never read by a shell.
  const std::string programma = t.Scrivi("con spazio 'x'/prog",
                                         "#!/bin/sh\na=$1 b=$2 f=$3\n"
                                         "set -- $(cat /proc/$$/stat)\n"  // field 6: the session
                                         "echo \"$a|$b|$6\" > \"$f\"\n");
  ASSERT_EQ(::chmod(programma.c_str(), 0700), 0);
  Piattaforma::IdProcesso pid = 0;
  std::string errore;
  ASSERT_EQ(AvviaProgramma(programma, {"prog", "a b", "$HOME", segno}, &pid, &errore), EsitoAvvioProgramma::Ok)
      << errore;
  ASSERT_GT(pid, 0);
  int stato = -1;
  ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  EXPECT_EQ(LeggiTutto(segno), "a b|$HOME|" + std::to_string(pid) + "\n");
}

TEST(AvvioProgramma, QuelloCheNonPuoPartireNonParte) {
  CartellaTemporanea t;
  const std::string testo = t.Scrivi("testo", "not a program\n");
  const std::string senzaPermesso = t.Scrivi("senza", "#!/bin/sh\nexit 0\n");
  const std::string eseguibileRotto = t.Scrivi("rotto", "#!/no/such/interpreter\n");
  ASSERT_EQ(::chmod(eseguibileRotto.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(testo.c_str(), 0700), 0);
  struct Caso {
    std::string percorso;
    EsitoAvvioProgramma esito;
  };
  for (const Caso& k : {Caso{t.File("manca"), EsitoAvvioProgramma::FileAssente},
                        Caso{"relativo/prog", EsitoAvvioProgramma::FileAssente},
                        Caso{t.Percorso(), EsitoAvvioProgramma::NonEseguibile},
                        Caso{senzaPermesso, EsitoAvvioProgramma::NonEseguibile},
                        Caso{testo, EsitoAvvioProgramma::ErroreAvvio},
                        Caso{eseguibileRotto, EsitoAvvioProgramma::ErroreAvvio}}) {
    Piattaforma::IdProcesso pid = 0;
    std::string errore;
    EXPECT_EQ(AvviaProgramma(k.percorso, {}, &pid, &errore), k.esito) << k.percorso;
    EXPECT_EQ(pid, 0) << k.percorso;
    EXPECT_NE(errore.find(k.percorso), std::string::npos) << errore;
  }
}
