#pragma once
// What the injection-sequence page shows and writes, without widgets: whether the
// channel-to-output table (block 15 elements 6..13) is advanced, when the engine
// allows an acquisition or a reset, the label texts, and the write lists.
//
// N is the cylinder count, block 3 element 1. Values of a block that was never
// filled read as 0 (ModelloEcu::Valore).

#include <cstdint>
#include <optional>
#include <string>

#include "common/ElementiBlocchi/Servizio.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"

class ClsLingue;

namespace LogicaSequenza {

inline constexpr int32_t CANALI = 8;
inline constexpr int32_t ELEMENTO_TABELLA = ElementiBlocchi::Servizio::TABELLA_USCITE;   // 6 + channel
inline constexpr int32_t ELEMENTO_TIPO = ElementiBlocchi::Servizio::TIPO_INIEZIONE;
inline constexpr int32_t ELEMENTO_ORDINE = ElementiBlocchi::Servizio::ORDINE_ACCENSIONE;  // 78 + k
inline constexpr int32_t GIRI_MINIMI = 200;

// Cylinder count of block 3, held to 0..8 so that a corrupt count never walks past
// the table.
int32_t NumeroCilindri(const ModelloEcu& modello);

// Advanced: one of the first N channels does not drive its own output, and the
// injection type (block 15 element 77) is neither 1 nor 2.
bool SequenzaAnticipata(const ModelloEcu& modello);

// The engine runs as an acquisition or a reset needs: FLAG01_0 bit 0 set, at least
// 200 rpm, block 2 elements 0 and 1 both 0.
bool CondizioneMarcia(const ModelloEcu& modello);

// The first cylinder (0..N-1) whose injector state (block 3 element 16 - c) is 0
// or 4, for which no acquisition can be made; none when all are fit.
std::optional<int32_t> CilindroNonAcquisibile(const ModelloEcu& modello);

// The two label texts (bytes; "\n" between lines).
struct TestiSequenza {
  std::string Sequenza;  // LblSequenza: title, type, then the firing order
  std::string Uscite;    // LblOutGas: channel row, then output row
};
// titolo: "[FrmSeqInj]" + 2; tipo1, tipo2, tipoAltro: + 5, + 6, + 7.
TestiSequenza Testi(const ModelloEcu& modello, const std::string& titolo, const std::string& tipo1,
                    const std::string& tipo2, const std::string& tipoAltro);

// The normal sequence for all eight channels: {c, 6 + c, 0}.
ListaScrittura ListaSequenzaNormale();

// One channel set by hand: {output, 6 + channel, 0}.
ListaScrittura ListaCanale(int32_t canale, int32_t uscita);

// The switching-settings notice's lines, each ending in CR LF (empty: no notice):
// the switching direction on its second choice, a delay between injectors, an
// overlap time. The captions are the switching page's ("[Frm_Config]" + 12, + 11,
// + 10) and the direction list's first item (entry 55), current language.
std::string AvvisoCommutazione(const ModelloEcu& modello, const ClsLingue& dizionario);

}  // namespace LogicaSequenza
