#pragma once
// The rules of the sensors page without its widgets: what each control writes (one
// write list of one block), which list entry a block value selects, the turbo
// refusal and the map row step, the table-file lists of the page; and the level
// sensor section: the orientation of the threshold rows, the volt texts, the band
// lamps and the reserve marker, the default, minimum and maximum buttons and the
// neighbour clamp of a moved bar.
//
// List entries are the combos' item texts (Windows-1252 bytes), read as numbers with
// the user's decimal separator. An entry's number reaches a write list only when the
// element it feeds can hold it (Numeri::InteroNelCampo): otherwise nothing is written.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Numeri.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"
#include "main/startup/FileTabelle.h"

namespace LogicaSensori {

using Voci = std::vector<std::string>;

// The values the element of each list can take, from the block table's types; the
// whole 32-bit range where the table does not define the element.
struct CampiSensori {
  Numeri::Campo PressioneFineGas, TempoFineGas, SensorePressione, TemperaturaMinima, DeltaTemperaturaMinima,
      Rallentamento;
};
CampiSensori CampiDalModello(const ModelloEcu& modello);

// ---- Write lists -------------------------------------------------------------------

// Turbo and end-of-gas enable: list index 0 clears the bit of block 3 element 33, any
// other sets it; no other bit of the element changes.
ListaScrittura Turbo(int indice);
ListaScrittura FineGas(int indice);
// The manifold-pressure step of one row of the adaptive map: 128 turbo, 64 aspirated.
int32_t PassoRigaMap(int indiceTurbo);
// While bit 0x10 of block 3 element 50 is set the turbo choice is refused.
bool TurboRifiutato(int32_t elemento50);

// End-of-gas pressure (entry in bar, written in millibar) and time (entry in
// seconds, written in milliseconds): the entry x 1000 rounded. Empty when the entry
// is no number or the result lies outside the element's campo.
std::optional<ListaScrittura> PressioneFineGas(std::string_view voce, std::string_view sep, Numeri::Campo campo);
std::optional<ListaScrittura> TempoFineGas(std::string_view voce, std::string_view sep, Numeri::Campo campo);

// Gas temperature sensor: the code of the table entry at the list position (the
// list holds every entry in table order). Empty outside the table.
std::optional<ListaScrittura> SensoreTemperatura(const std::vector<RecSensTemp>& tabella, int indice);
// Pressure sensor: the value of the entry at the list position; empty outside the
// table or the element's campo.
std::optional<ListaScrittura> SensorePressione(const std::vector<RecSensPressione>& tabella, int indice,
                                               Numeri::Campo campo);

// Slowing time (block 12 element 82): the entry n (rounded) stores n / 5 truncated,
// less one when above 0; shown as stored x 5 + 5.
int32_t RallentamentoMemorizzato(int32_t n);
std::optional<ListaScrittura> TempoRallentamento(std::string_view voce, std::string_view sep, Numeri::Campo campo);

// Minimum gas temperature (block 15): index 0 (off) writes temperature 0 and clears
// the enable bit; any other entry its number truncated and sets the bit.
std::optional<ListaScrittura> TemperaturaMinima(int indice, std::string_view voce, std::string_view sep,
                                                Numeri::Campo campo);
std::optional<ListaScrittura> DeltaTemperaturaMinima(std::string_view voce, std::string_view sep, Numeri::Campo campo);

// ---- Refresh: block value -> list index (-1 none) ------------------------------------

// The first entry whose number x scala (rounded) is at least the value.
int PrimaAlmeno(const Voci& voci, int32_t valore, int scala, std::string_view sep);
// The first entry from `da` whose number equals the value.
int PrimaUguale(const Voci& voci, int32_t valore, std::string_view sep, int da = 0);
// The temperature sensor shown for a code: the position of the last entry that holds
// the code. The list position written for it is the same position, so the code shown
// is always the code written.
int IndiceSensoreTemperatura(const std::vector<RecSensTemp>& tabella, int32_t codice);
int IndiceSensorePressione(const std::vector<RecSensPressione>& tabella, int32_t valore);
int IndiceTemperaturaMinima(const Voci& voci, int32_t elemento3, int32_t elemento5, std::string_view sep);
int IndiceRallentamento(const Voci& voci, int32_t elemento82, std::string_view sep);

// ---- Table-file lists ----------------------------------------------------------------

struct ListeSensori {
  std::optional<std::string> Pressioni;       // "[Pressione di fine gas bar]", millibar
  std::optional<std::string> Tempi;           // "[Tempo di fine gas ms]", ms
  std::optional<std::string> NomiPressione;   // "[Tipo sensore pressione]"
  std::optional<std::string> ValoriPressione;
  std::optional<std::string> TemperatureMinime;  // "[CmbMinTempGas]"
  std::optional<std::string> DeltaMinime;        // "[CmbDeltaMinTempGas]"
  std::optional<std::string> Rallentamenti;      // "[CmbSlowingTime]"
  // One text per damaged list (key on the last line, an item that is no number or
  // that its element cannot hold), naming the item. A damaged list is left out, so
  // its combo keeps no entry that could write it.
  std::vector<std::string> Problemi;
};
// The lists as the page shows them (the end-of-gas lists divided by 1000, items read
// with the user's decimal separator), each item checked as its write would take it.
ListeSensori LeggiListe(const std::vector<std::string>& righe, const CampiSensori& campi = {});

// ---- Level sensor --------------------------------------------------------------------

inline constexpr int RIGHE_LIVELLO = 4;
inline constexpr int32_t MAX_CONTEGGI = 1023;
inline constexpr int32_t BIT_DISCENDENTE = 0x20;

// The block 3 element row r (0 top .. 3 bottom, the reserve) shows: 31 - r for a
// rising sensor, 28 + r for a falling one.
int32_t ElementoRiga(int riga, bool discendente);

// Volt texts of a count of 5/1024 V: the threshold with 2 decimals and " (v)", the
// live reading with 3 decimals (halves to even, shortest form, the separator).
std::string TestoSoglia(int32_t conteggi, std::string_view sep);
std::string TestoLive(int32_t conteggi, std::string_view sep);

// The four thresholds, elements 28..31 of block 3.
using Soglie = std::array<int32_t, 4>;
// The six level words, elements 27..32.
using Livelli = std::array<int32_t, 6>;

// Row r is lit once the live reading has passed its threshold.
std::array<bool, 4> Lampade(const Soglie& soglie, int32_t lettura, bool discendente);
// The reserve marker shows while the reading is at or beyond the reserve threshold.
bool RiservaVisibile(const Soglie& soglie, int32_t lettura, bool discendente);

// The maximum and minimum buttons: the six words written (unchanged when the
// reading is not beyond the kept end).
Livelli Massimo(const Livelli& livelli, int32_t lettura);
Livelli Minimo(const Livelli& livelli, int32_t lettura);

// The value row r is written with when its bar was moved to `valore`: held between
// the stored thresholds of the neighbouring rows.
int32_t TrattieniRiga(int riga, int32_t valore, const Soglie& soglie, bool discendente);

// A type chosen (8 records: id, options, six words) and the defaults (six words).
ListaScrittura TipoLivello(const RecSensLevel& tipo);
ListaScrittura DefaultLivello(const RecSensLevel& tipo);
ListaScrittura ScritturaLivelli(const Livelli& livelli);

}  // namespace LogicaSensori
