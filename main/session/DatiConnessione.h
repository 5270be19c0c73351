#pragma once
// What a connect finds out about the ECU and what it reads besides the block table:
// the hardware family and the firmware feature flags, the gas map with its axes, the
// tables of the adaptive map, the port list of the search, and the flags the home
// menu and the diagnosis page read. One object, owned with the session data; the
// connect replaces its contents only when it succeeds, and the offline load of a
// configuration file fills the map, axes and tables from the file.
//
// The gas map and its axes are held here in the ECU's memory order until the map
// memories of the link layer take them over.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ElencaPorte.h"

enum FamigliaEcuId : int32_t {
  FAMIGLIA_HW3 = 0,
  FAMIGLIA_HW5 = 1,
  FAMIGLIA_48P = 2,
};

inline constexpr int RIGHE_MAPPA_GAS = 24;    // rpm rows
inline constexpr int COLONNE_MAPPA_GAS = 23;  // injection-time columns
inline constexpr int BYTE_MAPPA_GAS = RIGHE_MAPPA_GAS * COLONNE_MAPPA_GAS;  // 552
inline constexpr int VOCI_RETTA = 176;
inline constexpr int VOCI_VETTORE_RPM_ECU = 128;
inline constexpr int VOCI_VETTORE_TINJ_ECU = 180;
inline constexpr int BYTE_TABELLA_EXT = 240;
inline constexpr int NUMERO_TEST_DIAGNOSI = 14;

// The gas map as the ECU keeps it (cell of row r, column c at 23 x r + c), the line
// correction drawn from the same bytes, and the two axes in both their forms.
struct MappaEAssi {
  std::array<uint8_t, BYTE_MAPPA_GAS> MappaGas{};
  // Entry k = map byte 2k + 256 x byte 2k + 1; a pair whose high byte is 0x80 or
  // more leaves its entry.
  std::array<float, VOCI_RETTA> TabellaRetta{};
  // One breakpoint per row (x 64 rpm) and per column (x 0.128 ms).
  std::array<uint8_t, RIGHE_MAPPA_GAS> AsseRpm{};
  std::array<uint8_t, COLONNE_MAPPA_GAS> AsseTempoInj{};
  // The ECU's form: entry i holds the row (column) that applies from i x 64 rpm
  // (i x 0.128 ms) up.
  std::vector<uint8_t> VettoreRpm = std::vector<uint8_t>(VOCI_VETTORE_RPM_ECU, 0);
  std::vector<uint8_t> VettoreTempoInj = std::vector<uint8_t>(VOCI_VETTORE_TINJ_ECU, 0);

  bool operator==(const MappaEAssi&) const = default;
};

// The tables of the adaptive MAP-sensor map (240 bytes each: 15 MAP rows x 16 rpm
// columns) and the map-lock bits, by their configuration-file sections.
struct TabelleMappaAdattativa {
  std::string CampioniRisultatoExt;   // "[TRisultExt]"
  std::string CampioniGasExt;         // "[TGasExt]"
  std::string CampioniBenzinaExt;     // "[TBenzExt]"
  std::string CampioniIstogrammaExt;  // "[TIstoExt]"
  std::string BitBloccaMappa;         // "[BitBloccaMappa]", any length

  bool operator==(const TabelleMappaAdattativa&) const = default;
};

// The sample texts of the configuration file ("[TBenz]", "[TGas]", "[TRisult]",
// "[TIsto]"): each the whole reply frame that carried them.
struct CampioniConfigurazione {
  std::string CampioniBenzina;
  std::string CampioniGas;
  std::string CampioniRisultato;
  std::string CampioniIstogramma;

  bool operator==(const CampioniConfigurazione&) const = default;
};

struct DatiConnessione {
  // Found at every connect; they keep their values until the next one.
  int32_t FamigliaEcu = FAMIGLIA_HW3;
  int16_t FwNuovoHw3 = -1;
  int16_t FwDatiInstallatore = -1;
  int16_t FwSecondaGenerazione = -1;
  int16_t ErroriSelettiviSupportati = 0;

  // MAP step of one row of the adaptive map: 128 for a turbo engine (block 3
  // element 33 bit 0x40), else 64.
  int32_t PassoRigaMap = 64;
  // 64 when block 3 element 50 has bit 0x02, else 128.
  int32_t RisoluzioneMappa = 128;

  // The ECU's firmware is not the program's image (-1), or it is (0).
  int16_t AggiornamentoDisponibile = 0;

  // Result picture of each test of the diagnosis wizard; a connect sets all to 2.
  std::array<int32_t, NUMERO_TEST_DIAGNOSI> EsitoTestDiagnosi{};

  // The ports the search tries, and the port page's warning flag for this search.
  std::vector<RecPorta> ElencoPorte;
  uint8_t AvvisoPorteMostrato = 0;

  MappaEAssi Mappa;
  TabelleMappaAdattativa Tabelle;
  CampioniConfigurazione Campioni;
};
