#pragma once
// The bridge's own helpers: the parent watchdog, the poll-table answers and the
// small pipe-command handlers. (The helpers every program shares are
// ::ModGlobFunct in common/.)

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/ContestoPonte.h"

namespace Ponte::ModGlobFunct {

// -1 when the bridge must quit, else 0. The bridge quits at once when the main tool
// has gone (end of file on the request pipe, or its parent is no longer the process
// that started it). With a parent name set, it also quits at a check (due one
// watchdog period after the last request, then once per period) that finds no
// running process of that name (compared without ".exe" and ignoring case), or no
// process list at all.
int16_t VerificaProcessoPadre(ContestoPonte& c);

// Stores a reply in the first entry whose request frame is `richiesta`: the cache,
// the stamp and one log record. Nothing when no entry matches.
void ScomponiMessaggio(ContestoPonte& c, std::string_view richiesta, std::string_view risposta);

// The log record of a reply: the stamp's bits 8-15, 0-7, 24-31, 16-23, then the reply.
std::string RecordLog(int32_t tempoMs, std::string_view risposta);

// The entry whose cache answers PIPE_LEGGI_MESSAGGIO for this request frame in the
// current mode: mode 0 the first enabled entry with that frame, mode 1 the first
// cache-flagged one, provided it holds a reply; nullptr otherwise (mode 0 then asks
// the ECU, mode 1 answers "data not ready", any other mode always asks the ECU).
const RecMessaggioPolling* VoceInCache(ContestoPonte& c, std::string_view trama);
// The first cache-flagged entry with that frame, whose log PIPE_SCARICA_LOG hands over.
bool VoceConLog(ContestoPonte& c, std::string_view trama, size_t& indice);
// The PIPE_SCARICA_LOG payload of an entry (record size, then the log, cut to
// MASSIMO_SCARICA_LOG); the entry's log is emptied and re-armed.
std::string ScaricaLog(ContestoPonte& c, size_t indice);

// An entry that would be polled (enabled, or cache-flagged) with an empty request
// frame, because its request line was not hexadecimal: both flags are cleared and
// the entry is traced "ERR_MSG " with its index and name. True when it was one.
bool DisabilitaVoceSenzaRichiesta(ContestoPonte& c, size_t indice);

// Handlers of PIPE_LEGGI_MESSAGGIO, PIPE_SCARICA_LOG and PIPE_ABILITA_MESSAGGIO in the
// main loop: each writes one reply for the request in c.DatiRichiesta.
void RispondiLeggiMessaggio(ContestoPonte& c);
void RispondiScaricaLog(ContestoPonte& c);
void AbilitaMessaggioPolling(ContestoPonte& c);

// One 28-byte record per listed FTDI device: serial number in 8, description in 20,
// left-aligned, cut or padded with blanks.
std::string ElencaDispositiviUsb(const ContestoPonte& c);

// PIPE_IMPOSTA_ATTESA_GLOBALE and PIPE_IMPOSTA_ATTESA_BYTE: the value of payload
// bytes 0-1 (low first) set as the ECU reply window in ms, or as the per-byte
// transmit wait in µs; the reply payload is the value as 4 bytes.
std::string ImpostaAttesaGlobale(ContestoPonte& c, std::string_view dati);
std::string ImpostaAttesaByteTx(ContestoPonte& c, std::string_view dati);

// The largest log reply of PIPE_SCARICA_LOG, so that the frame fits 4,096 bytes.
inline constexpr size_t MASSIMO_SCARICA_LOG = 4088;

}  // namespace Ponte::ModGlobFunct
