#pragma once
// One row of the nozzle table "\LNG\TabNoz.txt", as the context keeps it; the file's
// reader is ModZU315TabNoz (secondline/model/).

#include <cstdint>
#include <string>

struct RecTabNoz {
  std::string NomeInj;
  uint8_t NumCilindri = 0;
  int32_t PotenzaMin = 0;  // kW
  int32_t PotenzaMax = 0;  // kW
  int32_t TipoSeq = 0;     // 1 half, 2 full, 0 other
  int32_t Nozzle = 0;      // LPG, hundredths of a millimetre
  int32_t NozzleCng = 0;   // CNG, hundredths of a millimetre
};
