#pragma once
// Block 5, the production data.

#include <cstdint>

namespace ElementiBlocchi::Collaudo {

inline constexpr int32_t CANALI_INIETTORI = 6;  // the injector channels: the cylinder counts offered (4, 6 or 8)

}  // namespace ElementiBlocchi::Collaudo
