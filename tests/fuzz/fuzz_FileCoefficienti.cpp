// The coefficient files (*.coe): any bytes are refused or read whole, and a record
// read is applied to a map of any cells without leaving 0..255.
#include <array>

#include "main/startup/FileCoefficienti.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string percorso = Fuzz::Scrivi("Config04.coe", Fuzz::Testo(dati, n));
  RecCoefficienti r, prima;
  r.note = prima.note = "untouched";
  if (!ModMain::LeggiFileCoefficienti(percorso, r)) {
    Fuzz::Verifica(r == prima, "a refused file changes nothing");
    return 0;
  }
  std::array<int32_t, CELLE_MAPPA> mappa{};
  for (size_t k = 0; k < mappa.size(); ++k) mappa[k] = n ? dati[k % n] : 0;
  if (ModMain::ApplicaCoefficientiMappa(mappa, r)) {
    for (int32_t cella : mappa) Fuzz::Verifica(cella >= 0 && cella <= 255, "cells within 0..255");
  }
  std::vector<RecCoefficienti> tabella;
  ModMain::CercaFileCoefficienti(Fuzz::Cartella(), tabella);
  Fuzz::Verifica(!tabella.empty(), "the table holds a record");
  return 0;
}
