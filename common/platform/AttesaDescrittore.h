#pragma once
// Waiting for a descriptor (the read end of a pipe, a terminal) to have something to
// read, asleep in the system's wait, to the microsecond.

#include <cstdint>

namespace Piattaforma {

// Waits at most attesaUs for the descriptor to be readable (bytes waiting, or its
// other end closed); returns as soon as it is. True when it is readable. A descriptor
// that cannot be waited on (closed, -1) waits the whole time and answers false.
bool AttendiLeggibile(int descrittore, int64_t attesaUs);

}  // namespace Piattaforma
