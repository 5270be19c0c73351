#pragma once
// One ECU exchange: the request goes out byte by byte with the configured gap, the
// reply is collected as its bytes come until it is complete or its deadline passes,
// checked (XOR, command echo, status byte), and the request is sent again when the
// reply is missing or bad, up to NumResend resends within the overall limit.

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/ContestoPonte.h"

namespace Ponte::ModCom {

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

}  // namespace Ponte::ModCom
