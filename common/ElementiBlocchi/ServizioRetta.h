#pragma once
// Block 15's gas-map line offset, apart from the block's other names: the gas map
// model's header declares a constant from it, and every map page includes that
// header, so a change to the block's other names rebuilds only the units that read
// them. Servizio.h includes it.

#include <cstdint>

namespace ElementiBlocchi::Servizio {

inline constexpr int32_t OFFSET_RETTA = 73;

}  // namespace ElementiBlocchi::Servizio
