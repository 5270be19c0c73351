#pragma once
// What the simulated ECU holds after a page action, for the tests that run the
// program's pages through the real bridge: they check the ECU's own memory, not the
// program's copy of it. One helper for every page test: a copy of the simulator's
// memory taken under its lock, read in the program's own types (the gas map, the 16
// configuration bytes, the line-correction table packed in the map, block elements),
// and the wait that lets the program carry a page action out first.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "main/link/ComandiPendenti.h"
#include "main/link/MemorieEcu.h"
#include "tools/ecusim/ModelloEcu.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace MemoriaEcuSimulata {

struct Istantanea {
  SimEcu::ModelloEcu Ecu;  // the simulator's whole memory at that moment

  // The gas map in the program's layout (column, row).
  MatriceMappa Mappa() const;
  // Configuration zone 5.
  ByteConfigurazione Configurazione() const;
  // The line-correction table as the map memory packs it (ModRetta::EstraiTabellaDaMatrice).
  TabellaCorrezioni TabellaRetta() const;
  // Element k of block b as the ECU stores it (raw, before any multiplier).
  std::optional<int64_t> Elemento(int blocco, int k) const { return Ecu.Elemento(blocco, k); }
  // How many times the ECU carried out a command (the bridge's own polls included).
  int Esecuzioni(uint8_t comando) const { return Ecu.Esecuzioni(comando); }
};

// A copy of the simulator's memory now.
Istantanea Leggi(SimEcu::SimulatoreEcu& sim);

// Lets the program carry out what a page action asked for, then copies the memory.
// passo runs one turn of the program's event loop (its timers, the main loop, the
// pages' 100 ms dispatchers). The program counts as done once no command has been
// pending for quieteMs on end (so a page's mark served on its next refresh, and a
// command's follow-up codes, have had their turn) and fatto (when given) holds.
// Nothing when that did not happen within ms; quanto then says what was still
// pending.
std::optional<Istantanea> DopoAzione(SimEcu::SimulatoreEcu& sim, const ComandiPendenti& comandi,
                                     const std::function<void()>& passo, int ms = 15000, int quieteMs = 400,
                                     const std::function<bool(const Istantanea&)>& fatto = {},
                                     std::string* quanto = nullptr);

}  // namespace MemoriaEcuSimulata
