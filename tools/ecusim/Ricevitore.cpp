/*
 * Builds request frames byte by byte, with the number of bytes held so far as its only state. A
 * byte that doesn't fit drops the partial frame but may itself open a new one.
 */
#include "tools/ecusim/Ricevitore.h"

#include "common/TramaEcu.h"

namespace SimEcu {

void Ricevitore::Scarta() {
  scartati_ += corrente_.Byte.size();
  corrente_ = {};
}

// Unlike Scarta, leaves the dropped count alone.
void Ricevitore::Azzera() { corrente_ = {}; }

bool Ricevitore::Scadenza(int64_t t) {
  if (!InCorso() || limite_ <= 0 || t - corrente_.Tempi.back() <= limite_) return false;
  Scarta();
  return true;
}

std::optional<int64_t> Ricevitore::ProssimaScadenza() const {
  if (!InCorso() || limite_ <= 0) return std::nullopt;
  // Scadenza needs the gap to exceed the limit, hence the extra microsecond.
  return corrente_.Tempi.back() + limite_ + 1;
}

std::optional<TramaRicevuta> Ricevitore::Aggiungi(uint8_t b, int64_t t) {
  // Must precede reading n, since it may empty the frame.
  Scadenza(t);
  const size_t n = corrente_.Byte.size();
  auto accetta = [&] {
    corrente_.Byte.push_back(static_cast<char>(b));
    corrente_.Tempi.push_back(t);
  };
  auto ricomincia = [&] {
    // A dropped beginning may hide the start of the next frame.
    Scarta();
    if (b == TramaEcu::INIZIO_RICHIESTA) {
      accetta();
    } else {
      ++scartati_;
    }
  };
  if (n == 0) {
    if (b == TramaEcu::INIZIO_RICHIESTA)
      accetta();
    else
      ++scartati_;
    return std::nullopt;
  }
  if (n == 1) {
    if (b == TramaEcu::INDIRIZZO_RICHIESTA)
      accetta();
    else
      ricomincia();
    return std::nullopt;
  }
  if (n == 2) {
    if (b >= 3)
      accetta();
    else
      ricomincia();
    return std::nullopt;
  }
  accetta();
  // The length byte counts itself but not the two bytes before it: 3 means 5 in all.
  const size_t totale = static_cast<size_t>(static_cast<uint8_t>(corrente_.Byte[2])) + 2;
  if (corrente_.Byte.size() < totale) return std::nullopt;
  TramaRicevuta fatta = std::move(corrente_);
  corrente_ = {};
  fatta.ChecksumValido = TramaEcu::IntegraTrama(fatta.Byte);
  return fatta;
}

}  // namespace SimEcu
