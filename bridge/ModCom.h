#pragma once
// The bridge's communication module: the settings file, the trace, the poll log
// reset and the handle file here; the calls that touch the ECU port in three
// headers of their own, which this one includes:
// - PortaEcu.h: open, close, purge and list the port (COM or FTDI, picked at open);
// - ScambioEcu.h: one ECU exchange with its checks and resends;
// - Connessione.h: the identification on a port and the scan of the COM ports.
// Every failed system or driver call is traced as "<call> Error#<result>" with the
// system's error after it, and reported to the caller as false; nothing is shown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/Connessione.h"
#include "bridge/ContestoPonte.h"
#include "bridge/PortaEcu.h"
#include "bridge/ScambioEcu.h"

namespace Ponte::ModCom {

// Reads "SetCom.ini" (plain or scrambled) into the settings and the poll table,
// every field starting from its default. False when the file does not exist or gives
// no lines (all defaults then). Sets AttesaGlobaleCorrente and PortaCom (0).
bool LeggiSetCom(ContestoPonte& c, const std::string& percorso);

// The size past which the trace is set aside and begun anew while the bridge runs:
// "[MaxLog_KB]" of the settings file, in KiB (0 = no limit); LIMITE_TRACCIA_KB when
// the key is missing or not a whole number from 0 up.
uint64_t LeggiLimiteTraccia(const std::string& percorso);
inline constexpr uint64_t LIMITE_TRACCIA_KB = TracciaRxTx::LIMITE_PREDEFINITO_KB;

// One trace event (nothing while the trace is off; written at the end of the
// exchange, see TracciaRxTx::Scarica).
void ScriviLogRxTx(ContestoPonte& c, std::string_view etichetta, std::string_view testo);

// Empties the entry's log and re-arms it with its depth; an index past the table
// does nothing.
void AzzeraLogMessaggio(ContestoPonte& c, size_t indice);

// "Handle.ini" beside the program: " <n> " after a COM open, an empty line after a
// close. The number is remembered here too: a number in the file is closed only when
// this process wrote it and still holds it (a number from an earlier run, or from
// another process, names nothing of ours and is never closed).
void ScriviFileHandle(ContestoPonte& c, int32_t handle);
void AzzeraFileHandle(ContestoPonte& c);
void FileHandleVerificaChiusura(ContestoPonte& c);

}  // namespace Ponte::ModCom
