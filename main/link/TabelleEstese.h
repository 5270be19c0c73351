#pragma once
// The four 240-byte sample tables of the adaptive MAP-sensor map and the map-lock
// bits: reads in two halves, writes in two halves with a read-back, clears, and the
// transfer of the lock bits. The adaptive map page shows each table as 15 MAP rows
// x 16 rpm columns; the transfers move the bytes unchanged.
//
// ECU commands (frames built with TramaEcu::Richiesta):
//   table      read   write  clear  configuration-file section
//   gas        0x64   -      0x86   "[TGasExt]"
//   petrol     0x65   0x89   0x87   "[TBenzExt]"
//   history    0x66   -      0x88   "[TIstoExt]"
//   result     0x67   0x68   -      "[TRisultExt]"
//   lock bits  0x85   0x84   -      "[BitBloccaMappa]"
// A half is 120 bytes: half 0 = bytes 1..120, half 1 = bytes 121..240. A read sends
// the half index and is answered with exactly 127 bytes: the 5-byte head, one unused
// byte, the 120 bytes, the XOR. A write sends the half index and the 120 bytes. The
// clears carry no data. The lock write carries the whole lock text; the lock read
// carries none and is answered with the lock bytes, however many.
//
// Every exchange must be the ECU's own complete answer (ModTrasferimento::ScambiaEcu):
// a reply without an ECU frame, a refusal or a reply of the wrong length fails the
// transfer, and the text keeps its value. The bridge is given its mode back on
// every path. Nothing here shows a message: the caller decides.

#include <cstdint>
#include <string>

#include "main/link/CollegamentoPonte.h"

inline constexpr int LUNGHEZZA_TABELLA_ESTESA = 240;
inline constexpr int LUNGHEZZA_META_TABELLA = 120;
inline constexpr int LUNGHEZZA_RISPOSTA_TABELLA = 127;
// The lock bits of the 240 table cells: bit b of byte k locks cell 8k + b.
inline constexpr int LUNGHEZZA_BIT_BLOCCA_MAPPA = 30;

// Results (0 = success). The reads and the clears give the pipe result of the exchange
// that failed: the pipe's own code when the exchange with the bridge failed, 3
// (ESITO_PIPE_DATI) when the bridge answered without the ECU's good reply. The
// transfers give 4 for any failed exchange. Where the mode restore decides the
// result, a failed restore gives its pipe result.
inline constexpr int32_t ESITO_TABELLA_OK = 0;
inline constexpr int32_t ESITO_TABELLA_SCAMBIO = 4;     // an exchange of a transfer failed
inline constexpr int32_t ESITO_TABELLA_INCOMPLETA = 5;  // write refused: the text lacks its full length

// The texts, one character per byte, owned by the main tool for the whole run. An
// empty text means never read, or cleared.
struct TabelleEstese {
  std::string CampioniGasExt;
  std::string CampioniBenzinaExt;
  std::string CampioniRisultatoExt;
  std::string CampioniIstogrammaExt;
  std::string BitBloccaMappa;

  bool operator==(const TabelleEstese&) const = default;
};

namespace ModBlck {

// Table reads (gas 0x64, history 0x66), in direct mode: half 0, half 1, mode
// restore. Only when all three succeeded does the text become the 240 bytes read.
// The result: that of the last exchange made (see above).
int32_t LeggiCampioniGasExt(CollegamentoPonte& ponte, std::string& tabella);
int32_t LeggiIstogrammaExt(CollegamentoPonte& ponte, std::string& tabella);

// Table transfers (petrol: read 0x65, write 0x89; result: read 0x67, write 0x68), in
// direct mode. azzera with scrivi: the text becomes 240 zero bytes first (and keeps
// them after a failure); azzera alone has no effect. scrivi: both halves are written,
// then read back like a table read. The text becomes the bytes read back once the
// mode restore succeeded. Results: 0; 4 for a failed exchange; 5, nothing sent, when
// a write is asked of a text that is not exactly 240 bytes (a cleared or never-read
// table); else the restore's pipe result.
int32_t TrasferisciCampioniBenzinaExt(CollegamentoPonte& ponte, std::string& tabella, bool scrivi, bool azzera);
int32_t TrasferisciRisultatoExt(CollegamentoPonte& ponte, std::string& tabella, bool scrivi, bool azzera);

// Clears (gas 0x86, petrol 0x87, history 0x88) without a mode change: the text is
// emptied once the ECU accepted the command. The exchange's result (the text is
// unchanged when it failed).
int32_t CancellaCampioniGasExt(CollegamentoPonte& ponte, std::string& tabella);
int32_t CancellaCampioniBenzinaExt(CollegamentoPonte& ponte, std::string& tabella);
int32_t CancellaIstogrammaExt(CollegamentoPonte& ponte, std::string& tabella);

// The map-lock bits, in direct mode: with scrivi the text is sent with 0x84 first;
// then 0x85 reads them and the text becomes the reply's data bytes. 0; 4 for any
// failed exchange, the direct-mode request included (the text then unchanged); 5,
// nothing sent, when a write is asked of a text shorter than the 30 lock bytes.
int32_t TrasferisciBitBloccaMappa(CollegamentoPonte& ponte, std::string& bit, bool scrivi);

}  // namespace ModBlck
