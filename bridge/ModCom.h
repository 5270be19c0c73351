#pragma once
// The bridge's communication module: the settings file, the trace, the poll log
// reset, the handle file and every call that touches the ECU port.
//
// The port calls are the one place where the bridge reaches the port layer
// (common/platform): PortaEcu.cpp opens, closes, purges and lists; ScambioEcu.cpp
// carries one ECU exchange with its checks and resends; Connessione.cpp identifies
// the ECU on a port and scans the COM ports. Every failed system or driver call is
// traced as "<call> Error#<result>" with the system's error after it, and reported
// to the caller as false; nothing is shown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/ContestoPonte.h"

namespace Ponte::ModCom {

// Reads "SetCom.ini" (plain or scrambled) into the settings and the poll table,
// every field starting from its default. False when the file does not exist or gives
// no lines (all defaults then). Sets AttesaGlobaleCorrente and PortaCom (0).
bool LeggiSetCom(ContestoPonte& c, const std::string& percorso);

// The size past which the trace is set aside and begun anew while the bridge runs:
// "[MaxLog_KB]" of the settings file, in KiB (0 = no limit); LIMITE_TRACCIA_KB when
// the key is missing or not a whole number from 0 up.
uint64_t LeggiLimiteTraccia(const std::string& percorso);
inline constexpr uint64_t LIMITE_TRACCIA_KB = 32768;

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

// ---- Port ------------------------------------------------------------------------

// Opens the port PortaCom selects (0 = the FTDI device IndiceUsb) with the line
// settings of SetCom.ini, 5 ms read interval and 5 ms/byte + 50 ms write time-outs
// (COM), 50 ms time-outs and no flow control (FTDI). True when every set-up step
// succeeded; on false the port may be left open in part (the caller closes it).
// A COM open writes its handle into "Handle.ini".
bool ApriPorta(ContestoPonte& c);
// Closes the open port, if any (up to five attempts), then lists the FTDI devices
// again. True when a port was open and has been closed.
bool ChiudiPorta(ContestoPonte& c);
// Closes a port handle this process holds; false when it holds no such handle.
bool ChiudiHandleTenuto(ContestoPonte& c, int32_t handle);
// Empties the receive side: COM, the bytes waiting are read and dropped; FTDI, both
// driver buffers are purged.
void CleanInputCom(ContestoPonte& c);
// Aborts a pending read (COM) or purges the transmit buffer (FTDI).
void InterrompiRicezione(ContestoPonte& c);
// Which kind of port the calls go to: the one that is open, else the one PortaCom
// names (a scan may have changed PortaCom while a port stayed open).
bool UsaFtdi(const ContestoPonte& c);

// ---- ECU exchange ------------------------------------------------------------------

// One ECU exchange with its checks and resends (at most NumResend + 1 tries within
// AttesaPipe_usec). polling 1: a poll of the scheduler, which lets cache requests
// be answered while it waits. True with the checked reply; false with an empty
// reply, the link status set to absent and the port closed.
bool InviaRiceviEcu(ContestoPonte& c, std::string_view trama, std::string& risposta, uint8_t polling);
// One send, byte by byte through TabellaTx with the per-byte wait; always true, the
// outcome is in c.Scambio (EsitoInvio, InvioInterrotto, ErroreIO).
bool InviaTrama(ContestoPonte& c, std::string_view trama);
// Appends the bytes waiting at the port (through TabellaRx) to c.Scambio.RispostaEcu;
// always true, a failed call sets ErroreIO.
bool RiceviTrama(ContestoPonte& c);
void ImpostaScadenzaRisposta(ContestoPonte& c);
bool VerificaScadenzaRisposta(const ContestoPonte& c);
// The reply is complete: head 0x42 or 0x44, 0x01, and at least its length byte + 2
// bytes (extra bytes stay and take part in the checks).
bool VerificaFineRisposta(std::string_view risposta);
// The checks of a complete reply against the request sent: XOR, command echo, status
// 254 and 255. The first that fails is traced "COMUNICATION ERROR:<check>".
bool VerificaRisposta(ContestoPonte& c);
// Bytes 1, 2, 3 and 5 of a text; 0 when it is too short.
uint8_t LeggiPrimoByte(std::string_view s);
uint8_t LeggiSecondoByte(std::string_view s);
uint8_t LeggiTerzoByte(std::string_view s);
uint8_t LeggiQuintoByte(std::string_view s);
// Both texts have at least 4 bytes and their bytes 4 are equal.
bool VerificaEcoComando(std::string_view risposta, std::string_view inviata);

// Called while a poll waits for its reply: a PIPE_LEGGI_MESSAGGIO or
// PIPE_SCARICA_LOG that the cache can answer as the main loop would (the entry
// polled in this mode, a reply already stored) is answered at once; any other
// request is kept in RichiestaSospesa for the main loop.
void ControllaRispondiPipe(ContestoPonte& c);

// ---- Identification and scan -----------------------------------------------------

// The identification request: command 0x21 with 11 zero bytes in protocol mode 2,
// else 54.
std::string RichiestaIdentificazione(int32_t modoProtocollo);
// The short reply of an ECU without application firmware: 6 bytes 42 01 04 21, any
// status, and a right checksum.
bool RispostaBootCorta(std::string_view risposta);
// The identification match. `attesa` is one expected identity or several joined
// with "//"; the reply matches when it is the short boot reply, or when its words 2
// and 3 after the first 12 characters equal (and are not empty) those of any one
// expected identity.
bool IdentificazioneCorrisponde(std::string_view risposta, std::string_view attesa);
// The expected identities of a "//"-joined text, each a whole reply frame where one
// can be read (so that a "//" inside a frame does not cut it), else the pieces
// between the separators.
std::vector<std::string> DividiIdentita(std::string_view attesa);
// "PortCom.ini": " <PortaCom> " and CR LF, written atomically. False when it could
// not be written.
bool ScriviPortCom(ContestoPonte& c, const std::string& percorso);
// The COM scan: the first COM number whose reply matches, with its reply; -1 and an
// empty reply when none did. Leaves no port open; never touches the bridge's own port.
int32_t CercaCentralinaSuCom(ContestoPonte& c, const std::string& idAtteso, std::string& risposta);

}  // namespace Ponte::ModCom
