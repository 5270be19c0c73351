#include "common/platform/AttesaDescrittore.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>

#include "common/platform/Orologio.h"

namespace Piattaforma {

bool AttendiLeggibile(int descrittore, int64_t attesaUs) {
  if (attesaUs < 0) attesaUs = 0;
  if (descrittore < 0) {
    Dormi(attesaUs);
    return false;
  }
  const int64_t fine = MicrosecondiMonotoni() + attesaUs;
  for (;;) {
    const int64_t resto = std::max<int64_t>(0, fine - MicrosecondiMonotoni());
    timespec ts{static_cast<time_t>(resto / 1000000), static_cast<long>(resto % 1000000) * 1000};
    pollfd p{descrittore, POLLIN, 0};
    const int r = ::ppoll(&p, 1, &ts, nullptr);
    if (r > 0) {
      if (p.revents & POLLNVAL) {
        Dormi(fine - MicrosecondiMonotoni());
        return false;
      }
      return true;
    }
    if (r == 0) return false;
    if (errno != EINTR) {
      Dormi(fine - MicrosecondiMonotoni());
      return false;
    }
  }
}

}  // namespace Piattaforma
