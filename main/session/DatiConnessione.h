#pragma once
// What a connect finds out about the ECU: the hardware family and the firmware
// feature flags, the port list of the search, and the flags the home menu and the
// diagnosis page read. One object, owned with the session data; the connect replaces
// its contents only when it succeeds (the port list and the port page's warning flag
// belong to the search itself).

#include <array>
#include <cstdint>
#include <vector>

#include "common/ElencaPorte.h"

enum FamigliaEcuId : int32_t {
  FAMIGLIA_HW3 = 0,
  FAMIGLIA_HW5 = 1,
  FAMIGLIA_48P = 2,
};

inline constexpr int NUMERO_TEST_DIAGNOSI = 14;

struct DatiConnessione {
  // (The family and the firmware flags a connect finds are start-up's globals.)

  // MAP step of one row of the adaptive map: 128 for a turbo engine (block 3
  // element 33 bit 0x40), else 64.
  int32_t PassoRigaMap = 64;

  // The ECU's firmware is not the program's image (-1), or it is (0).
  int16_t AggiornamentoDisponibile = 0;

  // Result picture of each test of the diagnosis wizard; a connect sets all to 2.
  std::array<int32_t, NUMERO_TEST_DIAGNOSI> EsitoTestDiagnosi{};

  // The ports the search tries, and the port page's warning flag for this search.
  std::vector<RecPorta> ElencoPorte;
  uint8_t AvvisoPorteMostrato = 0;
};
