#pragma once
// The ids the system gives processes and users, in types of our own so that no
// caller needs the system's headers.

#include <cstdint>

namespace Piattaforma {

using IdProcesso = int64_t;  // 0 for none
using IdUtente = uint32_t;

}  // namespace Piattaforma
