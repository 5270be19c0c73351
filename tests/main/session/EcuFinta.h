#pragma once
// The simulated ECU (tools/ecusim, in process) behind the scripted bridge, for the
// session's tests: every PIPE_LEGGI_MESSAGGIO frame is carried out by the simulated
// ECU and its reply passed on as the bridge would. Faults are injected at the
// bridge's side, per ECU command, for a number of requests: the reply the bridge
// passes on (none, refused, another command's, a lost link, a failed pipe), or a
// request carried out whose reply never came back.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/PonteFinto.h"
#include "tools/ecusim/ModelloEcu.h"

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

  // Lays the ECU out by the installed settings file.
  EcuFinta();

  // Installs itself as the bridge's answer to every ECU frame (other commands echo).
  void Collega(PonteFinto& ponte);

  // The next `volte` requests with this command code fail this way (volte < 0: all),
  // after `dopo` requests with it went through.
  void Guasta(uint8_t comando, Guasto guasto, int volte = 1, int dopo = 0);

  // Element k of block b in the ECU memory (raw, by its type and offset).
  void ImpostaElemento(int32_t blocco, int32_t elemento, int32_t valore);
  int32_t Elemento(int32_t blocco, int32_t elemento) const;
  // Data bytes of block b (what a read returns after the 5 head bytes).
  std::string Dati(int32_t blocco) const { return sim_.DatiBlocco(blocco); }

  // Runs after every block write the ECU took, so a test can play an ECU that
  // changes some bits itself.
  std::function<void(int32_t blocco)> DopoScrittura;

  // The reply window the bridge was last given (PIPE_IMPOSTA_ATTESA_GLOBALE, ms);
  // none until one is given. A request the ECU works on for longer than the window
  // (SimEcu::RispostaEcu::DurataUs) is carried out, but its reply comes too late:
  // the bridge passes on no ECU frame.
  std::optional<int32_t> FinestraMs() const { return finestraMs_; }

  // How many requests with this command reached the ECU.
  int Conteggio(uint8_t comando) const;
  bool NessunaRichiesta() const { return comandi_.empty(); }
  // The data of the last write of block b the ECU took ("" when none).
  std::string UltimaScrittura(int32_t blocco) const;

  SimEcu::ModelloEcu& Simulatore() { return sim_; }

 private:
  struct RecGuasto {
    Guasto Tipo;
    int Volte;
    int Dopo;
  };
  PonteFinto::Risposta Rispondi(const std::string& richiesta);
  int BloccoScritto(uint8_t comando) const;

  SimEcu::ModelloEcu sim_;
  std::map<uint8_t, RecGuasto> guasti_;
  std::map<int32_t, std::string> ultimeScritture_;
  std::vector<uint8_t> comandi_;
  std::optional<int32_t> finestraMs_;
};
