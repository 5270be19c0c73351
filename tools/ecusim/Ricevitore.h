#pragma once
// The ECU's receiver: bytes in, request frames out. It hunts for 0x41, then needs
// 0x02 and a length byte of at least 3, and collects that many bytes; everything
// else is dropped (and counted). A frame whose bytes stop coming for longer than the
// gap limit is dropped too, so that a send the tool broke off cannot swallow the
// start of its next frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SimEcu {

struct TramaRicevuta {
  std::string Byte;               // the whole frame, plain
  std::vector<int64_t> Tempi;     // arrival of each byte (µs)
  bool ChecksumValido = false;
};

class Ricevitore {
 public:
  // limiteIntervalloUs <= 0: no gap limit.
  explicit Ricevitore(int64_t limiteIntervalloUs = 100000) : limite_(limiteIntervalloUs) {}
  void ImpostaLimiteIntervallo(int64_t us) { limite_ = us; }

  // One plain byte that arrived at t; the frame it completed, if any.
  std::optional<TramaRicevuta> Aggiungi(uint8_t b, int64_t t);
  // Drops a frame whose bytes stopped coming; true when one was dropped.
  bool Scadenza(int64_t t);
  // When Scadenza has something to do, if ever.
  std::optional<int64_t> ProssimaScadenza() const;
  bool InCorso() const { return !corrente_.Byte.empty(); }
  void Azzera();

  uint64_t ByteScartati() const { return scartati_; }

 private:
  void Scarta();
  int64_t limite_;
  TramaRicevuta corrente_;
  uint64_t scartati_ = 0;
};

}  // namespace SimEcu
