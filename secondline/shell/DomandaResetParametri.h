#pragma once
// The reset to defaults question's answer, as FrmResetParam leaves it in
// StatoFrmZU315::RispostaResetParametri for the Configuration page's "Reset All",
// which waits for it and queues the default configuration it names.

#include <cstdint>

namespace DomandaResetParametri {

inline constexpr int16_t IN_ATTESA = -1;
inline constexpr int16_t GPL = 0;     // the LPG defaults
inline constexpr int16_t METANO = 1;  // the CNG defaults
inline constexpr int16_t ANNULLATA = 2;

}  // namespace DomandaResetParametri
