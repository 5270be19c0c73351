/*
 * Lets five calls pass unanswered and on the sixth turns the session state into a picture number,
 * stepping the frame while searching.
 */
#include "main/shell/IconaConnessione.h"

#include "main/link/StatoSessioneCondiviso.h"

std::optional<int32_t> IconaConnessione::Tick(int32_t statoSessione) {
  if (contatore_ < TICK_PER_CAMBIO - 1) {
    ++contatore_;
    return std::nullopt;
  }
  contatore_ = 0;
  if (statoSessione == SESSIONE_RICERCA) {
    // The increment below can leave 5 behind, so the wrap comes before the use.
    if (fotogramma_ > FOTOGRAMMI_RICERCA - 1) fotogramma_ = 0;
    return fotogramma_++;
  }
  if (statoSessione == SESSIONE_OFFLINE) return IMMAGINE_OFFLINE;
  return IMMAGINE_CONNESSA;
}
