#include "secondline/link/CodaDatiRicevuti.h"

#include <utility>

bool CodaDatiRicevuti::Accoda(std::string dati, uint64_t scambio) {
  if (dati.empty()) return true;
  for (size_t i = 0; i < CAPACITA; ++i) {
    if (slot_[i].Dati.empty()) {
      slot_[i] = {std::move(dati), scambio};
      return true;
    }
  }
  return false;
}

CodaDatiRicevuti::Voce CodaDatiRicevuti::Estrai() {
  Voce v = std::move(slot_[0]);
  for (size_t i = 0; i < CAPACITA; ++i) slot_[i] = std::move(slot_[i + 1]);
  slot_[CAPACITA] = {};
  return v;
}

size_t CodaDatiRicevuti::Numero() const {
  size_t n = 0;
  while (n < CAPACITA && !slot_[n].Dati.empty()) ++n;
  return n;
}
