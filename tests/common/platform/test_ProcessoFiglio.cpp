#include <gtest/gtest.h>

#include "common/platform/Orologio.h"
#include "common/platform/ProcessoFiglio.h"
#include "common/platform/Processi.h"

using Piattaforma::EsitoAvvio;
using Piattaforma::ProcessoFiglio;

namespace {

// Everything the child writes until `n` bytes came or the time is over.
std::string Raccogli(ProcessoFiglio& p, size_t n, int64_t attesaUs = 2000000) {
  std::string out;
  int64_t fine = Piattaforma::MicrosecondiMonotoni() + attesaUs;
  while (out.size() < n && Piattaforma::MicrosecondiMonotoni() < fine) {
    long k = p.ByteDisponibili();
    if (k > 0) {
      out += p.Leggi(static_cast<size_t>(k));
    } else {
      Piattaforma::Dormi(1000);
    }
  }
  return out;
}

}  // namespace

TEST(ProcessoFiglio, TubiVersoIlFiglioESuaFine) {
  ProcessoFiglio p;
  ASSERT_EQ(p.Avvia("/bin/cat", {"cat"}), EsitoAvvio::Ok);
  EXPECT_GT(p.Pid(), 0);
  EXPECT_EQ(p.ByteDisponibili(), 0);
  EXPECT_TRUE(p.Leggi(10).empty());  // nothing waiting: no block
  std::string dati("a\0b\xff", 4);
  ASSERT_TRUE(p.Scrivi(dati, 1000000));
  EXPECT_EQ(Raccogli(p, 4), dati);
  EXPECT_TRUE(p.InVita());
  p.ChiudiIngresso();
  int codice = -1;
  EXPECT_TRUE(p.Attendi(2000000, &codice));
  EXPECT_EQ(codice, 0);
  EXPECT_FALSE(p.InVita());
}

TEST(ProcessoFiglio, IlSecondoFiglioNonEreditaITubiDelPrimo) {
  ProcessoFiglio primo, secondo;
  ASSERT_EQ(primo.Avvia("/bin/cat", {"cat"}), EsitoAvvio::Ok);
  ASSERT_EQ(secondo.Avvia("/bin/cat", {"cat"}), EsitoAvvio::Ok);
  // Were the first child's input pipe inherited by the second, the first would
  // never see end of file.
  primo.ChiudiIngresso();
  EXPECT_TRUE(primo.Attendi(2000000));
  EXPECT_TRUE(secondo.InVita());
}

TEST(ProcessoFiglio, ScritturaVersoUnFiglioFinitoFallisceSenzaSegnale) {
  ProcessoFiglio p;
  ASSERT_EQ(p.Avvia("/bin/sh", {"sh", "-c", "exit 3"}), EsitoAvvio::Ok);
  int codice = -1;
  ASSERT_TRUE(p.Attendi(2000000, &codice));
  EXPECT_EQ(codice, 3);
  size_t scritti = 99;
  EXPECT_FALSE(p.Scrivi("richiesta", 100000, &scritti));  // EPIPE, the test goes on
  EXPECT_EQ(scritti, 0u);
  EXPECT_EQ(p.Avvia("/nessuna/cartella/programma", {}), EsitoAvvio::ErroreProcesso);
  EXPECT_EQ(p.Pid(), 0);
  EXPECT_FALSE(p.Scrivi("x", 0));
  EXPECT_EQ(p.ByteDisponibili(), -1);
}

TEST(ProcessoFiglio, LaDistruzioneNonLasciaProcessi) {
  Piattaforma::IdProcesso pid = 0;
  {
    ProcessoFiglio p;
    ASSERT_EQ(p.Avvia("/bin/sleep", {"sleep", "30"}), EsitoAvvio::Ok);
    pid = p.Pid();
    EXPECT_TRUE(Piattaforma::ProcessoEsiste(pid));
    EXPECT_EQ(p.Avvia("/bin/cat", {}), EsitoAvvio::GiaAvviato);
  }
  EXPECT_FALSE(Piattaforma::ProcessoEsiste(pid));

  ProcessoFiglio q;
  ASSERT_EQ(q.Avvia("/bin/sleep", {"sleep", "30"}), EsitoAvvio::Ok);
  EXPECT_FALSE(q.Attendi(20000));
  q.Termina();
  EXPECT_FALSE(q.InVita());
  EXPECT_FALSE(Piattaforma::ProcessoEsiste(q.Pid()));
}
