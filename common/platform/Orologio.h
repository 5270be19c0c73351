#pragma once
// Monotonic time and sleeping.

#include <cstdint>

namespace Piattaforma {

// Microseconds of a monotonic clock since an arbitrary origin; never goes back,
// unaffected by changes of the wall-clock time. Resolution: 1 us or better.
int64_t MicrosecondiMonotoni();

// Gives the processor away for about us microseconds (at least 0). May overrun
// by the scheduler's granularity; never returns early.
void Dormi(int64_t us);

}  // namespace Piattaforma
