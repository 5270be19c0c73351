#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/platform/Shell.h"
#include "tests/support/CartellaTemporanea.h"

using Piattaforma::EsitoApertura;

namespace {

// An opener that writes the argument it got into a file beside it and ends with the
// given code.
std::string Apritore(const CartellaTemporanea& c, int codice) {
  std::string p = c.Scrivi("apri.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/aperto\"\nexit " +
                                          std::to_string(codice) + "\n");
  ::chmod(p.c_str(), 0755);
  return p;
}

}  // namespace

TEST(Shell, ApreConUnSoloArgomento) {
  CartellaTemporanea c;
  // Blanks, quotes and a semicolon reach the opener as one argument, untouched.
  const std::string documento = c.Scrivi("Manuale d'uso; v2 \"A\".pdf", "%PDF");
  std::string errore;
  EXPECT_EQ(Piattaforma::ApriConProgramma(Apritore(c, 0), documento, &errore), EsitoApertura::Ok) << errore;
  EXPECT_EQ(LeggiTutto(c.File("aperto")), documento);
}

TEST(Shell, Fallimenti) {
  CartellaTemporanea c;
  const std::string documento = c.Scrivi("manuale.pdf", "%PDF");
  std::string errore;
  // No program for the file: the opener says so.
  EXPECT_EQ(Piattaforma::ApriConProgramma(Apritore(c, 3), documento, &errore), EsitoApertura::ErroreApertura);
  EXPECT_FALSE(errore.empty());
  // A missing file starts nothing.
  ::unlink(c.File("aperto").c_str());
  EXPECT_EQ(Piattaforma::ApriConProgramma(Apritore(c, 0), c.File("manca.pdf")), EsitoApertura::FileAssente);
  EXPECT_EQ(LeggiTutto(c.File("aperto")), "");
  EXPECT_EQ(Piattaforma::ApriConProgramma(c.File("nessun-apritore"), documento), EsitoApertura::ErroreAvvio);
}

TEST(Shell, UnApritoreLentoNonBlocca) {
  CartellaTemporanea c;
  const std::string documento = c.Scrivi("manuale.pdf", "%PDF");
  std::string p = c.Scrivi("lento.sh", "#!/bin/sh\nexec 2>/dev/null\nsleep 2\n");
  ::chmod(p.c_str(), 0755);
  EXPECT_EQ(Piattaforma::ApriConProgramma(p, documento), EsitoApertura::Ok);
}
