#pragma once
// The ECU frame, shared by every program.
//
// Request (tool to ECU):  0x41 0x02 len cmd data... xor        len = n + 3
// Reply   (ECU to tool):  0x42 0x01 len cmd status data... xor len = n + 4
// len counts the bytes from itself through the checksum, so a frame is len + 2
// bytes long; the checksum is the XOR of every byte before it, so the XOR of a whole
// well-formed frame is 0. Positions are counted from 1, as the block layouts count
// them. Data bytes travel as they are: no escaping, no byte stuffing.

#include <cstdint>
#include <string>
#include <string_view>

namespace TramaEcu {

// Positions (from 1) and fixed values.
inline constexpr int POS_INIZIO = 1;
inline constexpr int POS_INDIRIZZO = 2;
inline constexpr int POS_LUNGHEZZA = 3;
inline constexpr int POS_COMANDO = 4;
inline constexpr int POS_ESITO = 5;           // reply only
inline constexpr int POS_DATI_RICHIESTA = 5;
inline constexpr int POS_DATI_RISPOSTA = 6;

inline constexpr uint8_t INIZIO_RICHIESTA = 0x41;
inline constexpr uint8_t INDIRIZZO_RICHIESTA = 0x02;
inline constexpr uint8_t INIZIO_RISPOSTA = 0x42;
inline constexpr uint8_t INIZIO_RISPOSTA_ALTERNATIVO = 0x44;  // also accepted by the bridge
inline constexpr uint8_t INDIRIZZO_RISPOSTA = 0x01;

inline constexpr int MAX_DATI_RICHIESTA = 252;
inline constexpr int MAX_DATI_RISPOSTA = 251;

// The byte at 1-based position pos of a frame; 0 past its end.
inline uint8_t Byte(std::string_view trama, int pos) {
  return pos >= 1 && static_cast<size_t>(pos) <= trama.size() ? static_cast<uint8_t>(trama[pos - 1]) : 0;
}

// The request frame of an ECU command: 0x41, 0x02, length, command, data, XOR. Every
// request the tools send is built here. Empty when the data is longer than 252 bytes.
std::string Richiesta(uint8_t comando, std::string_view dati = {});

// A reply frame with the given status and data, its length and checksum filled in
// (the ECU's side; the tools build replies for files and tests). Empty when the data
// is longer than 251 bytes.
std::string CostruisciRisposta(uint8_t comando, uint8_t esito, std::string_view dati,
                               uint8_t inizio = INIZIO_RISPOSTA);

// True when the frame is as long as its length byte says and its XOR is 0.
bool IntegraTrama(std::string_view trama);

}  // namespace TramaEcu

namespace ModBlck {

// The XOR of all the bytes; 0 for none.
uint8_t CalcolaXor(std::string_view byte);

// start, address, data length + 3, command, data, XOR of all before it. Empty when
// the data is longer than 252 bytes. The general form under TramaEcu::Richiesta,
// which is what a request is built with.
std::string CostruisciTramaEcu(uint8_t inizio, uint8_t indirizzo, uint8_t comando, std::string_view dati);

}  // namespace ModBlck
