#pragma once
// Block 5, the production data written at the factory (serial, lot, week, ...).

#include <cstdint>

namespace ElementiBlocchi::Collaudo {

inline constexpr int32_t NUM_CILINDER = 6;  // the injector channels offered: 4, 6 or 8 after the decode

}  // namespace ElementiBlocchi::Collaudo
