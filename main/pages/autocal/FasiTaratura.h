#pragma once
// What phases 3 to 6 of a calibration keep between their steps and hand on to the
// next phase: the petrol references, the gas-time means, the idle pressure, the idle
// factor and the work map of the rebuild, the preset files used; and the dictionary
// entries after "[Frm_AutoTuning]" the phases show.

#include <array>
#include <cstdint>
#include <string>

#include "main/startup/FileCoefficienti.h"

namespace Taratura {

struct MisureTaratura {
  int32_t MediaTempoBenzinaInGas = 0;      // a cycle's running sum, then its mean (us)
  int32_t MediaPressioneGasMinimo = 0;     // the idle cycle's running pressure sum, then its mean
  int32_t CampioniPressioneGasMinimo = 0;
  int32_t FattoreMinimo = 0;               // the idle factor of the rebuild (128 = 1.0)
  bool LimiteRaggiunto = false;            // the injection-time floor ended the idle correction
  // The rebuilt map before it is limited to bytes, index row x 23 + column.
  std::array<int32_t, CELLE_MAPPA> MappaLavoroTaratura{};
  std::string FileRettaTaratura, FileMappaTaratura, FileDudodevuCompPress;
  // The working point of the map rebuild.
  int32_t IndiceGiri = 0, IndiceTempo = 0, PressionePunto = 0, GiriPunto = 0;
};

namespace Voce {
inline constexpr int SECONDI = 8;
inline constexpr int MINIMO_ATTESA = 19;
inline constexpr int MINIMO_CAMPIONA = 20;
inline constexpr int PORTA_A = 22;
inline constexpr int TIENI_A = 23;
inline constexpr int TIENI_A_GIRI = 24;
inline constexpr int GAS_IN_CORSO = 25;
inline constexpr int TARA_INIETTORI = 26;
inline constexpr int TARA_INIETTORE = 27;
inline constexpr int RITORNO_MINIMO = 28;
inline constexpr int LIMITE_INIETTORE = 30;
inline constexpr int LIMITE_TEMPO = 31;
inline constexpr int TARATURA_CONCLUSA = 32;
inline constexpr int SCRITTA = 33;
inline constexpr int SOSPESO_BIT4 = 34;
inline constexpr int SOSPESO_BIT3 = 35;
inline constexpr int SOSPESO_BIT2 = 36;
inline constexpr int PER_CHIUDERE = 37;
inline constexpr int CONTROLLA_MAPPA = 45;
inline constexpr int GIRI_MINUTO = 51;
// Added at the section's end.
inline constexpr int PRESET_RETTA = 58;       // the line preset is missing or its offset is 0
inline constexpr int FATTORE_FUORI = 59;      // the idle factor lies outside the safe band
inline constexpr int ERRORI_CANCELLATI = 60;  // the fault memory was erased (twice)
inline constexpr int MULTIAIR_MANCANTE = 61;  // no MultiAir preset for the factor: step skipped
inline constexpr int PARAMETRO = 62;          // a parameter the phases cannot work with
}  // namespace Voce

}  // namespace Taratura
