#pragma once
// What the compact live strip shows, computed from the block table without widgets:
// which of the two right-hand panels is shown, every value text, the trim colours,
// the lambda titles and the state word. The strip (FRM_GSKDashBoard) copies this
// onto its labels, writing only what differs from what a label shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "main/link/BloccoEcu.h"
#include "main/shell/DatiLive.h"

class ModelloEcu;

namespace LogicaStrip {

inline constexpr std::string_view NON_DISPONIBILE = " - - ";

inline constexpr uint32_t COLORE_NERO = 0x000000;    // bank in closed loop
inline constexpr uint32_t COLORE_ROSSO = 0x0000FF;   // bank not in closed loop
inline constexpr uint32_t COLORE_GRIGIO = 0x999999;  // trim not available

// The dictionary entries of the state words, counted from the strip's marker.
enum VoceStato : int {
  STATO_BENZINA = 2,       // running, one of the petrol conditions holds
  STATO_GAS = 3,           // running on gas
  STATO_CONTRIBUTO = 4,    // a petrol condition with the petrol contribution
  STATO_SPECIALE = 18,     // FLAG01_0 bit 3 with the engine turning
  STATO_SPENTO = 19,       // running bit clear
};

// Labels by their index, as the strip names them (LABDXH 0..7, LABDXL 0..7).
inline constexpr int NUMERO_VALORI = 8;

struct Valore {
  std::string Testo;
  uint32_t Colore = COLORE_NERO;
};

struct Vista {
  bool PannelloTrim = true;           // FRM 5 shown (FRM 6 hidden); false: the other way
  bool RigaBassaCorrezioni = true;    // LABSXL 6 and LABDXL 7 shown
  // LABDXH; element 4 is the state label, whose word is Stato below.
  std::array<Valore, NUMERO_VALORI> Alto;
  // LABDXL; element 7 is empty when it must not be written (lower row hidden).
  std::array<std::optional<Valore>, NUMERO_VALORI> Basso;
  // Per probe: true = the plain title, a blank and the OBD suffix; false = the plain
  // title; empty = the title stays as it is (engine stopped).
  std::array<std::optional<bool>, 2> SuffissoObd;
  VoceStato Stato = STATO_SPENTO;
};

struct Ingressi {
  const ModelloEcu& Ecu;
  const RecBloccoEcu& Filtrato;  // the smoothed copy of block 1 (TempoRealeFiltrato)
  const DatiLive& Dati;
  int32_t SchedaCorrente = 0;  // the open page: the pressure shows when stopped on the faults page
  bool MarchioB = false;       // brand B never shows the trims panel
  std::string_view Separatore = ",";
};

// The byte of the gas map at the working point (block 1 elements 50 and 51), the row
// held to 0..23 and the column to 0..22.
uint8_t ByteMappaAlPunto(const ModelloEcu& ecu, const DatiLive& dati);

Vista Calcola(const Ingressi& ingressi);

}  // namespace LogicaStrip
