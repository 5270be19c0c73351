// The port object's firmware identity properties and flash image table.

#include <algorithm>

#include "secondline/link/ClsComm.h"

namespace {

bool Decimale(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ClsComm::VersStr(const std::string& id) {
  if (id.size() < 5) return "00.00";
  return id.substr(0, 2) + "." + id.substr(2, 2);
}

std::string ClsComm::DataStr(const std::string& id) {
  if (id.size() < 12) return "00000000";
  return id.substr(4, 2) + "/" + id.substr(6, 2) + "/" + id.substr(8, 4);
}

int16_t ClsComm::Numero(const std::string& id, size_t da, size_t n, size_t minimo) {
  if (id.size() < minimo) return 0;
  int16_t v = 0;
  for (size_t i = da; i < da + n; ++i) {
    // An identity with digits A..F (erased flash, a foreign identity) has no number.
    if (!Decimale(id[i])) return 0;
    v = static_cast<int16_t>(v * 10 + (id[i] - '0'));
  }
  return v;
}

std::string ClsComm::Parola(const std::string& id, size_t k) {
  if (id.size() <= 12) return {};
  const std::string desc = id.substr(12);
  size_t inizio = 0;
  for (size_t w = 0;; ++w) {
    const size_t fine = desc.find(' ', inizio);
    if (w == k) return desc.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
    if (fine == std::string::npos) return {};
    inizio = fine + 1;
  }
}

void ClsComm::RedimTableFlash(int32_t NewVal, bool WPreserve) {
  if (NewVal < 0) return;
  const size_t n = static_cast<size_t>(NewVal) + 1;
  if (!WPreserve) TableFlash.assign(n, 0);
  else TableFlash.resize(n, 0);
}
