#pragma once
// The COM ports and FTDI devices a test's bridge sees: the entries of two folders of
// that test (GSK_PORTE_DIR, GSK_FTDI_DIR), empty unless the test links ports there,
// so that no real device is ever opened.

#include <cstdlib>
#include <string>

#include "tests/support/CartellaTemporanea.h"

// The folders of the ports, set in the environment for this test process and every
// bridge it starts.
struct CartellePorte {
  explicit CartellePorte(const CartellaTemporanea& t) : Com(t.Cartella("porte")), Ftdi(t.Cartella("ftdi")) {
    setenv("GSK_PORTE_DIR", Com.c_str(), 1);
    setenv("GSK_FTDI_DIR", Ftdi.c_str(), 1);
  }
  ~CartellePorte() {
    unsetenv("GSK_PORTE_DIR");
    unsetenv("GSK_FTDI_DIR");
  }
  CartellePorte(const CartellePorte&) = delete;
  CartellePorte& operator=(const CartellePorte&) = delete;
  std::string Com;
  std::string Ftdi;
};
