#pragma once
// Inside the bridge only: how a failed port call is written to the trace. Results
// and handles in decimal after labels ending "#"; error codes in upper-case
// hexadecimal without leading zeros after "GetLastError ", "LastDllError ",
// "lpErrors " and "FtStatus ". The system's last error is the errno the platform
// layer kept for the call.

#include <cstdint>
#include <cstdio>
#include <string>

#include "bridge/ContestoPonte.h"
#include "bridge/ModCom.h"

namespace Ponte::TracciaPorta {

inline std::string Esa(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
  return buf;
}

// A Win32 call's failure value: 0 for the calls that return a BOOL.
inline constexpr int32_t FALLITO = 0;

// The two error lines after every failed system call.
inline void ErroreSistema(ContestoPonte& c, int errore) {
  c.UltimoErroreDll = errore;
  ModCom::ScriviLogRxTx(c, "GetLastError ", Esa(static_cast<uint32_t>(errore)));
  ModCom::ScriviLogRxTx(c, "LastDllError ", Esa(static_cast<uint32_t>(errore)));
}

// "<call> Error#<result>", "<call> HandlePorta#<handle>", then the two error lines.
inline void ErroreImpostazione(ContestoPonte& c, const std::string& chiamata, int errore) {
  ModCom::ScriviLogRxTx(c, chiamata + " Error#", std::to_string(FALLITO));
  ModCom::ScriviLogRxTx(c, chiamata + " HandlePorta#", std::to_string(c.HandlePorta));
  ErroreSistema(c, errore);
}

// Applies the bridge's COM settings to an open port: the line read, changed by
// SetCom.ini and written back, then the time-outs. The connect's port and every port
// of the scan are set up the same way. On failure chiamataFallita names the call
// ("GetCommState", "GetCommTimeouts", "SetCommState", "SetCommTimeouts ").
bool ImpostaPortaCom(Piattaforma::PortaSeriale& porta, const ImpostazioniCom& s, std::string& chiamataFallita);

}  // namespace Ponte::TracciaPorta
