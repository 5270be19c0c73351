#pragma once
// Pseudo-terminal helpers of the port tests: the master side's reads and waits.

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "common/platform/Orologio.h"

namespace SupportoPty {

// What arrives on fd within attesaUs, stopping early once `quanti` bytes are in.
inline std::string Leggi(int fd, size_t quanti, int64_t attesaUs) {
  std::string out;
  const int64_t fine = Piattaforma::MicrosecondiMonotoni() + attesaUs;
  while (out.size() < quanti) {
    int64_t resto = fine - Piattaforma::MicrosecondiMonotoni();
    if (resto <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(resto / 1000) + 1) <= 0) continue;
    char buf[512];
    ssize_t n = read(fd, buf, sizeof(buf));
    if (n > 0) out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

inline void Scrivi(int fd, const std::string& s) {
  size_t fatto = 0;
  while (fatto < s.size()) {
    ssize_t n = write(fd, s.data() + fatto, s.size() - fatto);
    if (n > 0) fatto += static_cast<size_t>(n);
  }
}

// Polls cond every millisecond until it holds or attesaUs passed.
inline bool Attendi(const std::function<bool()>& cond, int64_t attesaUs = 2000000) {
  const int64_t fine = Piattaforma::MicrosecondiMonotoni() + attesaUs;
  while (!cond()) {
    if (Piattaforma::MicrosecondiMonotoni() > fine) return false;
    Piattaforma::Dormi(1000);
  }
  return true;
}

}  // namespace SupportoPty
