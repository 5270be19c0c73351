#pragma once
// Whole reads and writes on the standard input and output, for the small stand-ins
// of the bridge that the tests start as child processes (they link nothing else).

#include <cstddef>
#include <string>
#include <unistd.h>

namespace CanaliStandard {

// Reads exactly n bytes from the standard input into out; false when the input ends
// or fails first.
inline bool LeggiEsatti(std::string& out, size_t n) {
  out.resize(n);
  size_t letti = 0;
  while (letti < n) {
    ssize_t r = read(0, out.data() + letti, n - letti);
    if (r <= 0) return false;
    letti += static_cast<size_t>(r);
  }
  return true;
}

// Writes all of s to the standard output, stopping at the first failure.
inline void ScriviTutto(const std::string& s) {
  size_t fatti = 0;
  while (fatti < s.size()) {
    ssize_t r = write(1, s.data() + fatti, s.size() - fatti);
    if (r <= 0) return;
    fatti += static_cast<size_t>(r);
  }
}

}  // namespace CanaliStandard
