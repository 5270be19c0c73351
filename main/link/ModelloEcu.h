#pragma once
// The main tool's ECU model: the block table and the data that go with it. One
// instance is created at start and passed by reference to whoever needs it.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "main/link/BloccoEcu.h"

// The block-specific decode step (real-time conversions, map resolution, production
// data, logger feed) that runs after the typed decode of every block, chosen by the
// record's Id. It receives the record just decoded (a record of TabellaBlocchi or a
// copy such as a logger sample) and what the typed decode found. It must not throw.
using PassoDecodifica = std::function<void(RecBloccoEcu& blocco, const EsitoDecodifica& esito)>;

class ModelloEcu {
 public:
  // Starts with NUMERO_BLOCCHI empty records (Id = place, no variables), so every
  // BLOCCO_* index is valid before and after the settings file is read.
  ModelloEcu();

  // The hook captures references to this object: a copy would point at the original.
  ModelloEcu(const ModelloEcu&) = delete;
  ModelloEcu& operator=(const ModelloEcu&) = delete;

  // One record per "[MSG]" entry in file order, never fewer than NUMERO_BLOCCHI; a
  // record's place is its block number (NumeroBlocco).
  std::vector<RecBloccoEcu> TabellaBlocchi;

  // The speed constant of the current configuration (ModBlck::CalcolaCostanteGiri of
  // block 3 elements 1 and 0); 15,000,000 (8 cylinders, 8 coils) until recomputed.
  float CostanteGiri = 15000000.0f;

  // The 16 configuration bytes of ECU memory zone 5 as last read, and the pages'
  // edited copy. Byte 14 is the injector bank link.
  std::array<uint8_t, 16> ByteConfig{};
  std::array<uint8_t, 16> ByteConfigModificati{};

  // Run by ModBlck::DecodificaBlocco after the typed decode; empty = no step.
  PassoDecodifica PassoSpecifico;

  // Element k of block b; 0 when either does not exist.
  int32_t Valore(int32_t blocco, int32_t elemento) const;
  // Sets element k of block b; false (nothing changed) when either does not exist.
  bool ImpostaValore(int32_t blocco, int32_t elemento, int32_t valore);

  // Pads the table with empty records up to NUMERO_BLOCCHI (Id = place).
  void CompletaTabella();
};
