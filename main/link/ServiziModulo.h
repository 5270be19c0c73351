#pragma once
// Small services that many pages and the pending-command executor share: values
// derived from the block table (mean petrol time, rpm band, map resolution,
// adaptivity states), the read of the fault block, the prepared pressure
// compensation write, the flash address check, the question that suspends a running
// automatic adaptivity before an edit, and opening a document.
//
// Block values are named element k of block b (0-based); bit n has the value 2^n.
// The widget-side services (combo fillers, wizard texts) are in main/shell; the
// always-on-top and progress-bar helpers in common/ui.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/ElementiBlocchi/Stato.h"
#include "main/link/CollegamentoPonte.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"

// States of the adaptivity question (StatoSospensioneAdattivita), shared with the
// adaptivity suspension window, which sets them.
inline constexpr uint8_t SOSPENSIONE_IN_ATTESA = 0;  // the question is open
inline constexpr uint8_t SOSPENSIONE_CHIUSA = 1;     // answered no, restored, or closed
inline constexpr uint8_t SOSPENSIONE_ATTIVA = 2;     // suspended: the window stays as a restore button

// The data these services keep for the whole run. One object, owned by the main tool.
struct DatiServiziModulo {
  // 128, or 64 when bit 1 of block 3 element 50 is set: the map resolution of the
  // map pages' and the auto-calibration's cell conversions.
  int32_t RisoluzioneMappa = 128;
  // The injector type id of each item of the injector-type combos, item by item.
  std::vector<int32_t> ElencoIdTipoIniettore;
  // Index of the first wizard error text (the entry after "[GSK_Err2]"); -1 missing.
  int32_t OffsetTestiErrore = -1;
  // The adaptivity question (SOSPENSIONE_*), and the refusal that holds until the
  // next page change (1 after the installer answered no).
  uint8_t StatoSospensioneAdattivita = SOSPENSIONE_IN_ATTESA;  // as the start-up sets it
  uint8_t SospensioneRifiutata = 0;
  // The bits of block 2 element 2 the suspension cleared and the restore sets again:
  // those of BIT_ADATTIVITA that were on at the question (4, 32 or both).
  int32_t BitAdattivitaSospeso = 32;
  // The question is on screen: an edit that comes in meanwhile (a key's auto-repeat,
  // a click, a timer) is dropped at once instead of asking again.
  bool DomandaSospensioneAperta = false;
};

// The two automatic adaptivity switches of block 2 element 2 (bits 2 and 5).
inline constexpr int32_t BIT_ADATTIVITA = 4 | 32;

// What the installer is told when the suspension or its restore could not be written.
namespace TestiSospensione {
inline constexpr const char* NON_SOSPESA =
    "The automatic adaptivity was not suspended: another command was waiting for the ECU. "
    "Repeat the change to be asked again.";
inline constexpr const char* RESTA_SOSPESA =
    "The automatic adaptivity of the ECU could not be switched on again and stays off. "
    "Switch it on again on the OBD page when the ECU is connected.";
}  // namespace TestiSospensione

// One range of a flash sector table: start and end address, both included. A range
// whose start or end is 0 is not in use.
struct IntervalloFlash {
  int64_t Inizio = 0;
  int64_t Fine = 0;
};

namespace ModMain {

// Mean petrol injection time over the enabled cylinders: for cylinder j = 0 .. (block
// 3 element 1) - 1 (at most the 8 the blocks hold) that is enabled (block 3 element
// 16 - j above 0), block 1 element 15 - j; the mean rounded (halves to even). 0 when
// no cylinder counts.
int32_t CalcolaMediaTempiBenzina(const ModelloEcu& modello);

// The rpm band 0..7 in steps of 512 rpm. When bits 0 and 3 of block 1 element 37 are
// set and block 1 element 32 is 0: the rpm of the map row in block 1 element 50
// (asseRpm[row] x 64) / 512, whole part, - 1; otherwise block 1 element 32 / 512
// (truncated) - 1. Held to 0..7; a row outside the axis gives band 0.
int32_t CalcolaFasciaGiri(const ModelloEcu& modello, std::span<const uint8_t> asseRpm);

// RisoluzioneMappa = 64 when bit 1 of block 3 element 50 is set, else 128.
void LeggiRisoluzioneMappa(const ModelloEcu& modello, DatiServiziModulo& dati);

// Reads block 4 (ECU faults) in direct mode, stores the reply as its last reply and
// decodes it. False when it could not be read (the block then keeps its values).
// The bridge gets its mode back on every path.
bool LeggiBloccoErrori(CollegamentoPonte& ponte, ModelloEcu& modello);

// Prepares the block-9 write (pressure compensation) into tramaScritturaBlocco9 (the
// pending-command slot's TramaScritturaBlocco9): a copy of block 9 with the value in
// its last element, encoded and framed with command 0x3B, one character per byte
// like the other prepared frames. The block table is not changed. False, and the
// frame emptied so that no stale write can go out, when block 9 has no elements or
// cannot be encoded.
bool PreparaCompensazionePressione(const ModelloEcu& modello, int32_t valore, std::string& tramaScritturaBlocco9);

// True when start <= address <= end for a range in use, tested in order.
bool VerificaIndirizzoFlash(int64_t indirizzo, std::span<const IntervalloFlash> intervalli);

// Asked by every map and compensation editor before it applies an edit; true means
// the caller drops the edit. True at once while the question is already open (the
// edit came in while it waits). False at once when the refusal holds, when
// chiediSospensione (the table file's "[FinestraDisabilitaProcessoAdattativo]" = 1)
// is off, when no automatic adaptivity runs (neither bit 2 nor bit 5 of block 2
// element 2) or it is suspended already (bit 0 of block 3 element 50), and when the
// suspension window cannot be shown. Otherwise: on the map editor the map grid is
// repainted empty; BitAdattivitaSospeso := the adaptivity bits that are on; the
// window is shown and the answer awaited (checked every 150,000 us, window messages
// flowing). When the installer suspended, the block-2 write that clears bits 2 and
// 5 of element 2 is filled and posted (CP_SCRIVI_BLOCCO2 with the notice) only once
// the slot is free, waiting up to a second for a code in it to be carried out; so a
// block-2 write of somebody else never carries the suspension's entries. When the
// slot stays busy nothing is filled, the restore window is closed without a restore
// and the installer is told (TestiSospensione::NON_SOSPESA). True in every outcome
// of the question.
bool VerificaSospensioneAdattivita(const ModelloEcu& modello, DatiServiziModulo& dati, RegistroPagine& pagine,
                                   bool chiediSospensione, ComandiPendenti& comandi);

// The block-2 write list that suspends the automatic adaptivity: bits 2 and 5 of
// element 2 cleared ({0, 2, 4} and {0, 2, 32}).
template <class Lista>
void PreparaSospensioneAdattivita(Lista& listaBlocco2) {
  using Voce = typename Lista::value_type;
  listaBlocco2.clear();
  listaBlocco2.push_back(Voce{0, ElementiBlocchi::Stato::FLAG, ElementiBlocchi::Stato::BIT_ADATTIVITA_OBD});
  listaBlocco2.push_back(Voce{0, ElementiBlocchi::Stato::FLAG, ElementiBlocchi::Stato::BIT_ADATTIVITA_MAP});
}

// The one-entry restore list: the suspended bits of block 2 element 2 set again
// ({1, 2, bits}).
ListaScrittura ListaRipristinoAdattivita(int32_t bit);

}  // namespace ModMain

namespace ModGsk {

// True when bit 3 or bit 2 of block 2 element 2 is set, or that element is missing
// (the callers then treat the adaptivity as running).
bool VerificaStatoAdattivoObd(const ModelloEcu& modello);

// True when bit 5 of block 2 element 2 or bit 4 of block 2 element 5 is set, or
// either element is missing.
bool VerificaStatoAdattivoMap(const ModelloEcu& modello);

// Opens a document with the desktop's program for it (the manuals of the settings
// page). True when the opener was started for an existing file; never fails
// otherwise.
bool ApriDocumento(std::string_view percorso);

// Spreads the 20 OBD timing values of a protocol search (or of the adaptive-map
// page) into the write lists: block 3 gets {entry 19, element 49} and {entry 17,
// element 51}; the OBD timing block (14) gets {entry i, element 30 + i} for i = 0..14
// and {entry 15, element 1}; all with mask 0. ByteConfigModificati becomes ByteConfig
// with byte 12 = entry 18 and byte 13 = entry 16. False, nothing changed, when entry
// 16 or 18 does not fit a byte. Lista: a write list (a vector of {value, element,
// mask} records); the executor then posts CP_SCRIVI_CONFIG_OBD.
template <class Lista>
bool PreparaParametriObd(std::span<const int32_t, 20> valori, Lista& listaBlocco3, Lista& listaObd,
                         ModelloEcu& modello) {
  using Voce = typename Lista::value_type;
  auto byte = [](int32_t v) { return v >= 0 && v <= 255; };
  if (!byte(valori[16]) || !byte(valori[18])) return false;
  listaBlocco3.clear();
  listaBlocco3.push_back(Voce{valori[19], 49, 0});
  listaBlocco3.push_back(Voce{valori[17], 51, 0});
  listaObd.clear();
  for (int32_t i = 0; i <= 14; ++i) listaObd.push_back(Voce{valori[static_cast<size_t>(i)], 30 + i, 0});
  listaObd.push_back(Voce{valori[15], 1, 0});
  modello.ByteConfigModificati = modello.ByteConfig;
  modello.ByteConfigModificati[12] = static_cast<uint8_t>(valori[18]);
  modello.ByteConfigModificati[13] = static_cast<uint8_t>(valori[16]);
  return true;
}

}  // namespace ModGsk
