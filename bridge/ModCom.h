#pragma once
// The bridge's communication module: the settings file, the trace, the poll log
// reset, the handle file and every call that touches the ECU port.
//
// The port calls (ApriPorta, ChiudiPorta, InviaRiceviEcu, CercaCentralinaSuCom,
// ChiudiHandleTenuto) are the one place where the bridge reaches the port layer;
// they live in their own unit (PortaAssente.cpp while no port layer is linked, where
// every port is absent and they answer as for a closed port).

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/ContestoPonte.h"

namespace Ponte::ModCom {

// Reads "SetCom.ini" (plain or scrambled) into the settings and the poll table,
// every field starting from its default. False when the file does not exist or gives
// no lines (all defaults then). Sets AttesaGlobaleCorrente and PortaCom (0).
bool LeggiSetCom(ContestoPonte& c, const std::string& percorso);

// One trace event (nothing while the trace is off).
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

// ---- Port layer ------------------------------------------------------------------

// Opens the port PortaCom selects (0 = the FTDI device IndiceUsb). True when every
// set-up step succeeded.
bool ApriPorta(ContestoPonte& c);
// Closes the open port, if any, then lists the FTDI devices again. True when a port
// was open and has been closed.
bool ChiudiPorta(ContestoPonte& c);
// One ECU exchange with its checks and resends. False with an empty reply, the link
// status set to absent and the port closed when no good reply came.
bool InviaRiceviEcu(ContestoPonte& c, std::string_view trama, std::string& risposta, uint8_t polling);
// The COM scan: the first COM number whose reply matches, with its reply; -1 and an
// empty reply when none did.
int32_t CercaCentralinaSuCom(ContestoPonte& c, const std::string& idAtteso, std::string& risposta);
// Closes a port handle this process holds; false when it holds no such handle.
bool ChiudiHandleTenuto(ContestoPonte& c, int32_t handle);

}  // namespace Ponte::ModCom
