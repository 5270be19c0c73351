#pragma once
// CodaDatiRicevuti, the received-data queue: the data of the table and memory-zone
// replies (ModComm::ElaboraRisposta), in arrival order, at most 20 entries, taken one
// at a time by the requesters (ModComm::EstraiDatoRicevuto). Each entry remembers the
// exchange whose reply brought it (ModComm numbers the exchanges), so that the link
// can take out, and trace, what an earlier exchange's requester never took: a
// requester then never receives another request's data.

#include <array>
#include <cstdint>
#include <string>

class CodaDatiRicevuti {
 public:
  static constexpr size_t CAPACITA = 20;

  struct Voce {
    std::string Dati;      // empty: a free slot
    uint64_t Scambio = 0;  // the exchange of the reply; 0 for none
  };

  // The data go into the first free slot; false (nothing stored) when all 20 are taken.
  // Empty data are not stored (an empty text marks a free slot).
  bool Accoda(std::string dati, uint64_t scambio);
  // The oldest entry, the others moving down one place; an empty entry when none.
  Voce Estrai();
  size_t Numero() const;
  const Voce& operator[](size_t i) const { return slot_[i]; }

 private:
  // Slots 0..19 hold entries from slot 0 on; slot 20 is always free.
  std::array<Voce, CAPACITA + 1> slot_{};
};
