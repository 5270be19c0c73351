#pragma once
// The frames the main tool and the bridge exchange over the bridge's standard input
// and output, shared by both sides.
//
// Request (main tool -> bridge): 8 header bytes, then the payload.
//   0-1 total length, header included, 16-bit LOW byte first; 2 command; 3-7 zero.
// Reply (bridge -> main tool): 8 header bytes, then the payload.
//   0-1 total length, header included, 16-bit HIGH byte first; 2 command echo (0 when
//   the request frame itself was refused); 3 link status; 4 zero; 5 mode byte;
//   6 port byte; 7 result.
//
// The two length orders are opposite by design of the protocol; both are 16-bit, so
// a frame may be up to 65,535 bytes long on either side. Frames are byte strings (one
// character per byte). Pipes are streams: a reader collects bytes and cuts whole
// frames off the front by their length field (EstraiTrama), so a frame that arrives
// in pieces is put back together and two frames read together are taken apart.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum ComandoPipe : int32_t {
  PIPE_ECO = 0,
  PIPE_ESCI = 1,
  PIPE_CHIUDI_PORTA = 2,
  PIPE_CONNETTI = 3,
  PIPE_IMPOSTA_MODO = 4,
  PIPE_ELENCA_USB = 5,
  PIPE_LEGGI_MESSAGGIO = 6,
  PIPE_SCARICA_LOG = 7,
  PIPE_IMPOSTA_ATTESA_GLOBALE = 8,
  PIPE_IMPOSTA_ATTESA_BYTE = 9,
  PIPE_IMPOSTA_IDENTIFICAZIONE = 10,
  PIPE_ABILITA_MESSAGGIO = 11,
  // 12 is not a command.
  PIPE_CERCA_COM = 13,
  PIPE_PROCESSO_PADRE = 14,
  PIPE_MODO_LINEA_1 = 15,
  PIPE_MODO_LINEA_0 = 16,
  PIPE_LEGGI_MODO_LINEA = 17,
};

enum CodiceEsitoPipe : int32_t {
  ESITO_PIPE_OK = 0,
  ESITO_PIPE_TRAMA = 1,    // frame shorter than 8 bytes or length field wrong
  ESITO_PIPE_COMANDO = 2,  // command not carried out by the bridge
  ESITO_PIPE_DATI = 3,     // payload too short, or no matching poll entry / index
  ESITO_PIPE_TIMEOUT = 4,  // never in a reply: the main tool's own "not sent / no reply"
};

enum StatoLinkPonte : uint8_t {
  LINK_PONTE_ASSENTE = 0,
  LINK_PONTE_ATTIVO = 1,
  LINK_PONTE_RICERCA = 7,  // only while a connect or scan runs; never in a reply
};

enum ModoPonte : uint8_t {
  MODO_POLLING_PERIODICO = 0,
  MODO_POLLING_CICLICO = 1,
  MODO_DIRETTO = 2,
};

// A request as the bridge takes it apart.
struct RecRichiestaPipe {
  uint16_t Lunghezza = 0;
  int32_t Comando = -1;
  std::string Dati;
};

// A reply header and its payload.
struct RecRispostaPipe {
  uint16_t Lunghezza = 0;
  int32_t Comando = 0;
  uint8_t StatoLink = 0;
  uint8_t Riservato = 0;
  uint8_t Modo = 0;
  uint8_t Porta = 0;
  uint8_t Esito = 0;
  std::string Dati;
};

namespace ProtocolloPipe {

inline constexpr size_t LUNGHEZZA_INTESTAZIONE = 8;
inline constexpr size_t LUNGHEZZA_MASSIMA = 65535;
inline constexpr size_t DATI_MASSIMI = LUNGHEZZA_MASSIMA - LUNGHEZZA_INTESTAZIONE;

// True for the codes the bridge carries out: 0-11 and 13-17.
bool ComandoNoto(int32_t comando);

// The request frame; nothing when the command is outside 0..255 or the payload is
// longer than DATI_MASSIMI.
std::optional<std::string> CodificaRichiesta(int32_t comando, std::string_view dati);

// The reply frame. A command outside 0..255 (the -1 of a refused frame) is written as
// 0; a payload longer than DATI_MASSIMI is cut to that length.
std::string CodificaRisposta(int32_t comando, uint8_t statoLink, uint8_t riservato, uint8_t modo, uint8_t porta,
                             uint8_t esito, std::string_view dati);

// The length a frame's header announces: request low byte first, reply high byte
// first. 0 for a text shorter than 2 bytes.
size_t LunghezzaRichiesta(std::string_view trama);
size_t LunghezzaRisposta(std::string_view trama);

// The bridge's check of one request: ESITO_PIPE_TRAMA for fewer than 8 bytes or a
// length field that differs from the bytes given (command -1); ESITO_PIPE_COMANDO
// for an unknown command; ESITO_PIPE_DATI when the payload is shorter than the
// command needs; else ESITO_PIPE_OK with the payload cut as the command takes it
// (one byte for 3 and 4, two for 11, none for 1, 2 and 5, all bytes otherwise).
// comando holds the request's command whenever the frame check passed.
CodiceEsitoPipe ScomponiRichiesta(std::string_view richiesta, int32_t& comando, std::string& dati);

// The main tool's check of one reply: 1 for fewer than 8 bytes or a length field
// that differs from the bytes given (nothing of the header taken); 2 for a command
// echo above 17; 3 when echo 4 lacks its byte or echo 11 its two bytes; else 0. The
// header fields are filled whenever the result is not 1; Dati holds the payload as
// the echo takes it (0 all; 3 the first byte when present; 4 one byte; 11 two bytes;
// 6, 7, 8, 10 and 13-17 all; any other echo none).
int32_t DecodificaRisposta(std::string_view risposta, RecRispostaPipe& esito);

// Cutting frames off a byte stream.
enum class EsitoEstrazione {
  Incompleta,  // not yet a whole frame: read more (the buffer is untouched)
  Trama,       // `trama` holds one frame, cut off the front of the buffer
  Malformata,  // the header is impossible (length below 8): `trama` holds the whole
               // buffer, which is emptied, since no frame boundary can be found in it
};
// risposta selects the reply's length order (high byte first), else the request's.
EsitoEstrazione EstraiTrama(std::string& buffer, bool risposta, std::string& trama);

// Bytes 0-1 of a payload as a 16-bit value, low byte first; a missing byte 1 counts
// 0 (the waits of commands 8 and 9). 0 for an empty payload.
uint32_t ValoreDueByte(std::string_view dati);

// A value as 4 bytes, low byte first.
std::string QuattroByte(uint32_t valore);

}  // namespace ProtocolloPipe
