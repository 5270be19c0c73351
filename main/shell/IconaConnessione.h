#pragma once
// Which picture the connection icon shows: called on every page tick, it changes the
// picture on every sixth call. While connecting it cycles the five searching frames,
// offline it shows the offline picture, in every other state the connected one. The
// frame index is kept between searches, so a new search goes on where the last one
// stopped.

#include <cstdint>
#include <optional>

class IconaConnessione {
 public:
  static constexpr int32_t FOTOGRAMMI_RICERCA = 5;  // pictures 0..4
  static constexpr int32_t IMMAGINE_OFFLINE = 5;
  static constexpr int32_t IMMAGINE_CONNESSA = 6;
  static constexpr int32_t TICK_PER_CAMBIO = 6;

  // One call per page tick with the session state; the picture to show now, or none
  // when the picture stays as it is.
  std::optional<int32_t> Tick(int32_t statoSessione);

  int32_t Contatore() const { return contatore_; }
  int32_t Fotogramma() const { return fotogramma_; }

 private:
  int32_t contatore_ = 0;   // calls since the last change, 0..5
  uint8_t fotogramma_ = 0;  // next searching frame, 0..5
};
