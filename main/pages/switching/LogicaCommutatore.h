#pragma once
// What the on-screen fuel switch shows and asks, without its widgets: the colour of
// each of its seven LEDs from the switch-LED word of block 1, the blink phase that
// the refresh tick steps, and what a press on the switch posts.

#include <array>
#include <cstdint>
#include <functional>

#include "common/ElementiBlocchi/TempoReale.h"

struct ComandiPendenti;
class ModelloEcu;

namespace LogicaCommutatore {

inline constexpr int NUMERO_LED = 7;
inline constexpr int32_t ELEMENTO_STATO_LED_SW = ElementiBlocchi::TempoReale::STATO_LED_SW;
inline constexpr int32_t ELEMENTO_FLAG01_0 = ElementiBlocchi::TempoReale::FLAG01_0;

// Colours as &HBBGGRR.
inline constexpr uint32_t NERO = 0x000000;
inline constexpr uint32_t VERDE = 0x00FF00;
inline constexpr uint32_t ROSSO = 0x0000FF;
inline constexpr uint32_t ARANCIO = 0x0080FF;  // RGB(255, 128, 0)

struct Led {
  uint32_t MascheraL;  // lower bit of the LED's code
  uint32_t MascheraU;  // upper bit
  uint32_t Colore;
  bool SoloConFlag;    // lit only while bit 0 of FLAG01_0 is set
  int Left, Top;       // design place, twips
};

// LEDs 0..4 along the lower row from right to left, 5 upper right, 6 upper left.
inline constexpr std::array<Led, NUMERO_LED> LED = {{
    {0x100, 0x200, VERDE, false, 1043, 1185},
    {0x40, 0x80, VERDE, false, 848, 1185},
    {0x10, 0x20, VERDE, false, 638, 1185},
    {0x04, 0x08, VERDE, false, 443, 1185},
    {0x01, 0x02, ROSSO, false, 233, 1185},
    {0x1000, 0x2000, ROSSO, true, 1043, 315},
    {0x400, 0x800, ARANCIO, true, 233, 315},
}};

// The colour of every LED for the block table and the blink phase (0..3): off black,
// both bits steady, only U slow blink (lit in phases 2 and 3), only L fast blink (lit
// in phases 1 and 3). Black for every LED when block 1 holds no element 49, and for
// LEDs 5 and 6 when bit 0 of element 37 is clear or the element is missing.
std::array<uint32_t, NUMERO_LED> ColoriLed(const ModelloEcu& modello, uint8_t fase);

// Bit 0 of block 1 element 37; false when the element is missing.
bool CommutazioneConsentita(const ModelloEcu& modello);

// The blink phase: at most one step per call, once the clock has passed the deadline.
struct Lampeggio {
  double Periodo = 200000;  // µs
  double Prossimo = 0;      // µs on the clock
  uint8_t Fase = 0;         // 0..3

  // Reads the clock; when the reading is past Prossimo, Prossimo := a fresh reading
  // + Periodo and the phase steps (3 wraps to 0). True when it stepped.
  bool Avanza(const std::function<double()>& orologio);
};

// What a press on the switch did.
struct EsitoPressione {
  bool Ignorata = false;        // a command was pending: nothing at all
  bool AspettoPremuto = false;  // the switch shows the pressed look until release
  int32_t Postato = 0;          // the code posted, 0 none
};

// A press: ignored while a command is pending; with Shift, block 15 element 5 gets bit
// value 16 set (CP_SCRIVI_BLOCCO15) and the switch takes no pressed look; without it,
// the pressed look, and a fuel change (CP_COMMUTA_CARBURANTE) only while switching is
// allowed (bit 0 of FLAG01_0). Both post with the UPDATE notice.
EsitoPressione Premi(ComandiPendenti& comandi, const ModelloEcu& modello, bool shift);

}  // namespace LogicaCommutatore
