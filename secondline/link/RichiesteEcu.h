#pragma once
// The request flags by which pages and timers ask for ECU transfers, the write
// countdowns, the on-screen fuel switch and the cylinder switch-over, and the table
// actions that the polling step serves through hooks (ModZU315Richieste.cpp).
//
// Flags are -1 (raised) or 0 (clear). The polling step serves the first raised flag
// in the order of the members below, one per step, and stores the negation of the
// action's result in it: a failed action stays raised and is tried again.

#include <cstdint>
#include <functional>

struct ContestoSecondaLinea;

// The table actions of the polling step and the table write countdowns, filled by the
// modules that own the tables. An empty action fails (its flag stays raised), so a
// request no module serves is never taken for done.
struct GanciTabelle {
  using Azione = std::function<bool(ContestoSecondaLinea&)>;
  Azione LeggiTabellaCorrezione;     // RICH_LEGGI_TABELLA_COR
  Azione LeggiCampioni;              // RICH_LEGGI_CAMPIONI, the kind in CampioniDaLeggere
  // RICH_CANCELLA_CAMPIONI_BENZINA: the clear alone decides the flag; the corrected
  // samples are read again after it, whatever the clear gave.
  Azione CancellaCampioniBenzina;
  Azione LeggiCampioniCorretti;
  Azione CancellaCampioniGas;        // RICH_CANCELLA_CAMPIONI_GAS
  Azione ScriviCampioniCorretti;     // RICH_SCRIVI_CAMPIONI_CORRETTI
  Azione LeggiTabelleCompensazione;  // RICH_LEGGI_COMPENSAZIONI
  // The writes the table countdowns make when they run out: true on success.
  Azione ScriviTabellaCorrezione;    // the correction curve computed and written
  Azione ScriviTabelleCompensazione; // the table in CompensazioniDaScrivere
  Azione ScriviDatiCollaudo;         // the commissioning data written back
  // Going offline with the correction countdown just started: the curve computed into
  // the working table, nothing written.
  std::function<void(ContestoSecondaLinea&)> CalcolaCurvaCorrezione;
};

struct RichiesteEcu {
  static constexpr int16_t SI = -1;
  static constexpr int16_t NO = 0;

  // ---- the flags, in the order the polling step serves them
  int16_t RICH_SCRIVI_BLOCCO3 = NO;      // only while RICH_LEGGI_BLOCCO3 is clear
  int16_t RICH_SCRIVI_BLOCCO2 = NO;      // only while RICH_LEGGI_BLOCCO2 is clear
  int16_t RICH_SCRIVI_BLOCCO7 = NO;      // only while RICH_LEGGI_BLOCCO7 is clear
  int16_t RICH_SALVA_FLASH = NO;         // the ECU saves its configuration in flash
  int16_t RICH_MODO_ECU = NO;            // the ECU toggled between run and slave
  int16_t RICH_LEGGI_TABELLA_COR = NO;
  int16_t RICH_LEGGI_BLOCCO3 = NO;
  int16_t RICH_LEGGI_COLLAUDO = NO;
  int16_t RICH_LEGGI_BLOCCO2 = NO;
  int16_t RICH_LEGGI_MEM1 = NO;
  int16_t RICH_LEGGI_BLOCCO7 = NO;
  int16_t RICH_LEGGI_CAMPIONI = NO;
  int16_t RICH_CANCELLA_CAMPIONI_BENZINA = NO;
  int16_t RICH_CANCELLA_CAMPIONI_GAS = NO;
  int16_t RICH_SCRIVI_CAMPIONI_CORRETTI = NO;
  int16_t RICH_LEGGI_COMPENSAZIONI = NO;

  // The firmware check after connecting accepted the ECU; the step does nothing
  // until then.
  bool EcuVerificata = false;
  // The sample kind RICH_LEGGI_CAMPIONI reads: 0 petrol, 1 gas, 2 history, 3
  // corrected, -1 all four.
  int32_t CampioniDaLeggere = -1;

  // ---- write countdowns
  // Blocks: lowered by 1 at their slots while above 0; below 1 they raise the write
  // and its read-back. Pages set 1.0 (blocks 2, 3) and 2.0 (block 7).
  double RitardoScritturaBlocco2 = 0;
  double RitardoScritturaBlocco3 = 0;
  double RitardoScritturaBlocco7 = 0;
  // Tables: lowered by 1 at each request slot while above 1; below 2 they make the
  // write; a failed write sets 10, a good one 0 unless a page set it again.
  double RitardoScritturaCorrezione = 0;
  double RitardoScritturaCompensazioni = 0;
  double AttesaScritturaCollaudo = 0;
  int32_t CompensazioniDaScrivere = 0;  // 1 gas temp., 2 reducer temp., 3 pressure, 4 lean-out

  // ---- on-screen fuel switch: 0 idle, 1 asked, 2 switching with the ECU put in
  // slave by the tool, 3 switching with the ECU already in slave
  uint8_t RICH_COMMUTA_CARBURANTE = 0;

  // ---- cylinder switch-over
  uint8_t CommutazioneCilindriAttiva = 0;  // 0 idle, 1 one cylinder, 2 all cylinders
  uint8_t CilindroCommutazione = 0;        // the cylinder (one) or the count (all)
  int16_t ModoCommutazioneCilindri = -1;   // 0 to petrol, 3 to gas, 4 to the second gas state, -1 done

  // The 14 ms timer's tick counter (its slots: every 4th, 8th, 18th, 24th, 54th).
  uint64_t TickTimer2 = 0;
  bool Timer2InCorso = false;

  GanciTabelle Ganci;
};
