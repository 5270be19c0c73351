#pragma once
// ModComm, the second-line tool's link module: the link state machine that the main
// window's 1 ms timer runs, the exchange every request goes through, the reply checks
// with their resends and the checksum resynchronisation, the reply dispatcher with
// its received-data queue, the frame readers, the handle file and the trace.
//
// The link (ModComm.cpp):
//   COM_RICERCA  open the configured port, or the next port of a search (every FTDI
//                device, then COM1..COM9, then the devices again), and send the
//                keep-alive 41 02 06 09 45 43 4F 05, whose reply shows an ECU answers
//   COM_LIBERA   idle; after Attesa_Silenzio ms without a reply the keep-alive goes
//                out (only in ECU_RUN and ECU_SLAVE)
//   COM_INVIO    a frame is being written: the tick does nothing
//   COM_ATTESA   the reply is collected and checked (XOR, command echo, status); a
//                bad one, or none before the watchdog, is resent up to NumReSend
//                times (status 255: the ECU's receiver resynchronised first)
//   COM_ERRORE   the resends are used up: the port restarts (COM_RIAVVIO, 400 ms,
//                then COM_RICERCA); "COMUNICATION ERROR: ..." boxes only while
//                MostraErroriCom
//   COM_OFFLINE  the port stays closed
// Every state change is traced ("C <n>"), every frame sent ("T "), aborted ("D "),
// failed ("H ") and every complete reply ("R ").
//
// An exchange (InviaEAttendiRisposta) is numbered and tracked on its own: it
// succeeds only when its own reply passed every check and was dispatched, and it
// hands that reply back; whatever the link does meanwhile (a keep-alive, a restart,
// offline, a watchdog during a search) can make it fail, never succeed with nothing
// received. After a reply that came only once its frame had gone out again for
// silence, the next frame of the same command waits until that copy's reply wait is
// over, and what the ECU sent meanwhile (its answer to the other copy) is thrown away,
// so that it is never taken for that frame's reply. A resend for a spoiled reply (bad
// checksum, wrong echo, status 254 or 255) leaves no reply to come and no wait.
//
// Every wait of the link is a wait for the line (OrologioSecondaLinea::AttendiLinea):
// only the link's own tick runs in it. A click, a timer or a window that needs the
// line while an exchange runs is served once the exchange is over; the link's error
// boxes are shown by the first tick outside every such wait.
//
// The reply dispatcher (ModCommRisposte.cpp) stores what an accepted reply carries:
// the ECU mode, the commissioning data, the injector error bytes, the variable
// indices, the firmware identity zones and the table data (queued), and hands the
// live data, the blocks, the samples and the identity to the hooks of the data model
// (GanciRisposta).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"

namespace ModComm {

// ---- frames
// 41 02 06 09 45 43 4F 05: CMD_GET_ECO with "ECO".
std::string TramaKeepAlive();
// Byte 1, 2, 3 of a frame; 0 when it is too short.
uint8_t LeggiInizioTrama(std::string_view trama);
uint8_t LeggiIndirizzoTrama(std::string_view trama);
uint8_t LeggiLunghezzaTrama(std::string_view trama);
// The command (byte 4) and the status (byte 5) when the frame has at least 5 bytes,
// else 0.
uint8_t LeggiComandoTrama(std::string_view trama);
uint8_t LeggiEsitoTrama(std::string_view trama);
// The reply's data: its 6th byte up to, not including, the last; empty below 6 bytes.
std::string EstraiDatiRisposta(std::string_view risposta);
// False when either is shorter than 4 bytes; else true when the commands are equal,
// or when the reply's status is 255 (a checksum error echoes any command).
bool VerificaEcoComando(std::string_view risposta, std::string_view richiesta);

// ---- the link
// One tick of the link (the main window's 1 ms timer, guarded so that a tick never
// runs inside another).
void GestisciStatoComunicazione(ContestoSecondaLinea& c);

// What a successful exchange hands back.
struct RispostaScambio {
  std::string Risposta;  // the whole reply frame
  std::string Dati;      // its data (EstraiDatiRisposta)
};

// Sends the frame (built with ModBlck::CostruisciTramaEcu, 0x41 0x02) and waits for
// the line, the link's tick running, until the link has finished this exchange. True only
// when this frame's reply passed every check with status 0 and the dispatcher has
// stored what it carries; the reply comes back in `risposta` then. False when the
// link did not become idle within 500 ms (nothing sent), or the exchange failed (the
// resends used up, the watchdog during a search, a restart, offline), and at once
// while the program ends (ContestoSecondaLinea::FineInCorso). Never throws.
bool InviaEAttendiRisposta(ContestoSecondaLinea& c, std::string_view trama, RispostaScambio* risposta = nullptr);

// Checks the complete reply in InBuffer against the request in OutBuffer: status 0
// dispatched (COM_LIBERA); anything else resent, or COM_ERRORE when no resend is left.
void VerificaRisposta(ContestoSecondaLinea& c);

// Empties both queues and buffers and, while NumReSend allows, resends the frame
// (true); false with the count back at 0 once the resends are used up.
bool RinviaMessaggio(ContestoSecondaLinea& c, std::string trama);

// ---- reply dispatch (ModCommRisposte.cpp)
// Stores what the accepted reply in InBuffer carries, by its command, and empties
// InBuffer and OutBuffer; a command without an entry changes nothing.
void ElaboraRisposta(ContestoSecondaLinea& c);
// CMD_READ_MEM_ZONE: the mode byte 0x13A (0 ECU_RUN, 1 ECU_SLAVE); the identity
// zones 0xFFE000 and 0xFFE006 queued; any other address nothing.
void DecodificaZonaMemoria(ContestoSecondaLinea& c);
// CMD_READ_ERR: data byte i becomes ErrInj(i), up to entry 63.
void DecodificaErroriIniettori(ContestoSecondaLinea& c);
// Queues data for the exchange whose frame is on the line; a full queue drops them
// (traced "CodaDatiRicevuti Drop ").
void AccodaDatoRicevuto(ContestoSecondaLinea& c, std::string dati);
// The oldest entry, or "" when the queue is empty.
std::string EstraiDatoRicevuto(ContestoSecondaLinea& c);

// ---- firmware identity and flash image (ModCommFirmware.cpp)
// The ECU's identity (CMD_READ_FIRMWARE, tried twice, else the two memory zones
// 0xFFE000 and 0xFFE006, each read whole by an exchange that succeeded, or nothing;
// empty while offline) into FirmwareEcu, then "\BIN\Flash.ini"
// and the firmware file c.PercorsoFirmware into the zones and the image, and the
// file's identity into FirmwareFle. False when either file could not be read, or the
// image holds no S2 record or no identity (outside the zones, erased, or without a
// version and date in decimal digits), the reason in motivo: one sentence of the
// loaded language naming the file at fault by its full path (a bad line by its
// number; a record or identity outside the zones names Flash.ini and its zones
// too); FirmwareEcu may be set by then.
bool LeggiFirmwareEcu(ContestoSecondaLinea& c, std::string* motivo = nullptr);
// The CMD_READ_FIRMWARE reply: 6 bytes as 12 hexadecimal digits, then the rest as
// text; empty data empty it; fewer than 6 bytes leave it as it was.
void DecodificaFirmwareEcu(ContestoSecondaLinea& c, std::string_view risposta);
// "\BIN\Flash.ini": one zone per non-empty line, "H<8 digits> H<8 digits>", at most
// 14, each above the one before; LargFlash from them. False for a missing file, no
// zones, a 15th zone, a field that is not an address, zones out of order, or an image
// beyond the 24-bit address space (rows read before the fault stay); ZoneFlash the
// zones read.
bool CaricaFlashIni(ContestoSecondaLinea& c, std::string* motivo = nullptr);
// The S2 records of the image file (plain or scrambled) into TableFlash: every record
// must have its byte count and checksum right and lie inside the table. False at the
// first fault (the bytes before it stay), naming the line, and for a file without any
// S2 record.
bool CaricaTabellaFlash(ContestoSecondaLinea& c, std::string_view percorso, std::string* motivo = nullptr);
// The six-digit addresses of the file's S2 records in file order; one empty text when
// there are none or the file cannot be read.
std::vector<std::string> ElencaIndirizziFirmware(ContestoSecondaLinea& c, std::string_view percorso);
// The closing "[AdrFrmwarEcu]" line: the line after it into AdrFrmwarEcu, the list cut
// before it. Without the key nothing changes (true); false when the key has no
// address after it (8 hexadecimal digits) or is the first line.
bool EstraiAdrFrmwarEcu(ContestoSecondaLinea& c, std::vector<std::string>& righe);

// ---- handle file, CartellaRadice + "\BIN\Handle.ini"
// The COM handle just opened, " <n> "; a file that cannot be written is traced.
void ScriviFileHandle(ContestoSecondaLinea& c, int32_t handle);
// One empty line when the file exists.
void AzzeraFileHandle(ContestoSecondaLinea& c);
// After a failed COM open: closes the port handle the file names when this process
// wrote it and still holds it (never a number of an earlier run or of another
// process), then empties the file. A file that cannot be read shows a box.
void FileHandleVerificaChiusura(ContestoSecondaLinea& c);

// ---- trace
void ScriviLogRxTx(ContestoSecondaLinea& c, std::string_view etichetta, std::string_view testo);

}  // namespace ModComm
