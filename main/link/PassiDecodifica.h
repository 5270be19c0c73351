#pragma once
// The block-specific steps that follow the typed decode of every block read, chosen
// by the record's id:
//   block 1  (real time)      raw readings into engineering values, the smoothed
//                             display copy TempoRealeFiltrato, and a logger sample
//                             while a recording runs;
//   block 3  (configuration)  the map resolution;
//   block 5  (production)     element 6 held to 4, 6 or 8;
//   block 12 (OBD data)       a logger sample while a recording runs.
// Every block read goes through ModBlck::DecodificaBlocco, so these run wherever
// block 1, 3, 5 or 12 is decoded: idle poll, executor, connection, file and offline
// loads, the logger's replay. Nothing here waits.
//
// Block 1, in order:
//   1. elements 15..8 (petrol times, us) of at least 1: + SommaTempoInj_usec, rounded;
//   2. elements 35, 36 (10-bit) x 5000 / 1024 and 38, 39 (8-bit) x 5000 / 255: mV,
//      rounded; a product beyond 32 bits leaves the element as it is;
//   3. element 32 (a period) becomes rpm: 0 when bit 0 of element 37 is clear; else
//      15,000,000 / (period x block 3 element 42) when bit 0 of block 3 element 33 is
//      set, or CostanteGiri (rounded) / period; truncated. A zero divisor or a
//      product beyond 32 bits leaves the period;
//   4. S = K/10 x new + (1 - K/10) x previous display value, rounded, for elements
//      35, 36, 38, 39 (K = K_Lambda) and 33, 48 (K = K_Pressure); the display copy
//      becomes the block with those S values (K = 10: the block itself);
//   5. while recording: a sample of the display copy and of block 12.
// Elements the typed decode could not read (a short reply) already hold converted
// values from an earlier decode and are not converted again.
// Rounded means halves to even throughout.

#include <cstdint>
#include <functional>

#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/ServiziModulo.h"
#include "main/link/StatoLogger.h"

// The table-file values the block-1 step uses.
struct ParametriTempoReale {
  float SommaTempoInj_usec = 0.0f;  // "[SommaTempoInj_usec]"
  int32_t K_Lambda = 10;            // "[K_Lambda]", 1 (strong smoothing) to 10 (none)
  int32_t K_Pressure = 10;          // "[K_Pressure]"
};

class PassiDecodifica {
 public:
  // Keeps references to all five; they must outlive this object. tempoRealeFiltrato
  // is the display copy of block 1 (TempoRealeFiltrato), which the start-up makes a
  // copy of block 1 once the table file's factors are read, and which every block-1
  // decode refreshes.
  PassiDecodifica(ModelloEcu& modello, RecBloccoEcu& tempoRealeFiltrato, DatiServiziModulo& servizi,
                  StatoLogger& logger, RegistroPagine& pagine);
  // Takes the steps out of the model again.
  ~PassiDecodifica();
  PassiDecodifica(const PassiDecodifica&) = delete;
  PassiDecodifica& operator=(const PassiDecodifica&) = delete;

  // Puts the steps into the model's decoder hook.
  void Installa();

  ParametriTempoReale Parametri;

  // Microseconds for the logger's time stamps; the shared clock unless replaced.
  std::function<double()> Orologio;

  // The step for one decoded record (what the hook runs).
  void Esegui(RecBloccoEcu& blocco, const EsitoDecodifica& esito);

 private:
  void PassoTempoReale(RecBloccoEcu& blocco, const EsitoDecodifica& esito);
  void PassoDatiObd(RecBloccoEcu& blocco);
  void Campiona(const RecBloccoEcu& campione1, const RecBloccoEcu& campione12, RigaCampione riga,
                std::string_view nome, std::string_view richiesta);

  ModelloEcu& modello_;
  RecBloccoEcu& filtrato_;
  DatiServiziModulo& servizi_;
  StatoLogger& logger_;
  RegistroPagine& pagine_;
  bool installato_ = false;
};
