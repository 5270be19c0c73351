#pragma once
// A small ECU for the session's tests: one byte memory per block, laid out by the
// block table's variable list (type and offset only, never the block codec), that
// answers the block reads and stores the block writes verbatim. Faults are injected
// per ECU command for a number of requests.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main/link/ModelloEcu.h"
#include "tests/support/PonteFinto.h"

class EcuFinta {
 public:
  enum class Guasto {
    Nessuno,
    Silenzio,       // the bridge gives up: reply without an ECU frame
    Rifiuto,        // status 254
    EcoErrata,      // the reply echoes another command
    ErrorePipe,     // the pipe exchange itself fails (result 4)
    LinkPerso,      // a reply with link status 0
    RispostaPersa,  // carried out, but the reply never came back
  };

  // The memories take their sizes and read codes from the block table.
  explicit EcuFinta(const ModelloEcu& modello);

  // Answers one PIPE_LEGGI_MESSAGGIO frame the way the bridge would pass it on.
  PonteFinto::Risposta Rispondi(const std::string& richiesta);

  // Installs itself as the bridge's answer to every ECU frame (other commands echo).
  void Collega(PonteFinto& ponte);

  // The next `volte` requests with this command code fail this way (volte < 0: all),
  // after `dopo` requests with it went through.
  void Guasta(uint8_t comando, Guasto guasto, int volte = 1, int dopo = 0);

  // Element k of block b in the ECU memory, by its type and offset.
  void ImpostaElemento(int32_t blocco, int32_t elemento, int32_t valore);
  int32_t Elemento(int32_t blocco, int32_t elemento) const;

  // Data bytes of block b (what a read returns after the 5 head bytes).
  std::string& Dati(int32_t blocco) { return memoria_[blocco]; }

  // Runs after every accepted block write, so a test can play an ECU that changes
  // some bits itself.
  std::function<void(int32_t blocco)> DopoScrittura;

  // The ECU commands received, in order.
  const std::vector<uint8_t>& Comandi() const { return comandi_; }
  int Conteggio(uint8_t comando) const;
  // The data of the last write of block b ("" when none).
  std::string UltimaScrittura(int32_t blocco) const;

 private:
  const ModelloEcu& modello_;
  std::map<int32_t, std::string> memoria_;
  std::map<uint8_t, int32_t> letture_;    // read command -> block
  std::map<uint8_t, int32_t> scritture_;  // write command -> block
  struct RecGuasto {
    Guasto Tipo;
    int Volte;
    int Dopo;
  };
  std::map<uint8_t, RecGuasto> guasti_;
  std::map<int32_t, std::string> ultimeScritture_;
  std::vector<uint8_t> comandi_;
};
