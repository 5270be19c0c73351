#pragma once
// The block codec: reply frames into typed values, values back into the data of a
// block write, and the small constants derived from the system configuration.
//
// The decoder and the encoder never stop part-way: each variable is handled on its
// own. Nothing here waits, so a page refresh never sees a half-decoded record.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Numeri.h"
#include "common/TramaEcu.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"

namespace ModBlck {

// The typed decode alone: sets the stamp to 0 and reads every variable from the reply
// by its type and offset into its value, times its multiplier (a product beyond 32
// bits keeps the raw number). The reply is the whole frame as received, checksum
// included: a variable is read only when all its bytes lie before the checksum (the
// frame's last byte, and no later than its length byte places it). One that does
// not (a shorter reply of an older firmware), or whose definition is unusable, keeps
// its previous value and is listed in the result.
// The reply is not stored: callers store it as the record's last reply first.
EsitoDecodifica DecodificaVariabili(std::string_view risposta, RecBloccoEcu& blocco);

// The decode every block read goes through: the typed decode, then the model's
// block-specific step (modello.PassoSpecifico) for the record's Id. The result tells
// the caller whether the reply covered every variable.
EsitoDecodifica DecodificaBlocco(std::string_view risposta, RecBloccoEcu& blocco, ModelloEcu& modello);

// The data of the block's write command: every variable in list order, back to back
// (offsets play no part), each value divided by its multiplier in floating point:
//   "UB" low 8 bits of the quotient rounded (halves to even): 256 gives 0, -1 gives 255
//   "SB" the quotient rounded down, held to -128..127
//   "UW", "SW" low 16 bits of the quotient rounded (halves to even)
//   "SL" the quotient rounded (halves to even), 4 bytes least significant first
// An empty type (an empty item of the variable list) holds no bytes and adds none.
// Empty data when the block cannot be encoded (see EsitoCodifica): never write then.
std::string CodificaBlocco(const RecBloccoEcu& blocco, EsitoCodifica* esito = nullptr);

// The values element k of the block can be written with, so that every number from a
// file is checked against the element it feeds before it reaches a write list: the
// raw range of its type times its multiplier, within 32 bits (a negative multiplier
// turns the range round). The whole 32-bit range when the block has no usable
// definition of element k: its write then fails for that reason, not for the value.
Numeri::Campo CampoElemento(const RecBloccoEcu& blocco, int32_t elemento);
Numeri::Campo CampoElemento(const ModelloEcu& modello, int32_t blocco, int32_t elemento);

// The reply frame the ECU would send for the record's current values: 0x42, 0x01,
// n + 4, comando, 0x00, the n data bytes of CodificaBlocco, XOR. Empty (no frame)
// when the block cannot be encoded or its data exceed 251 bytes.
std::string CodificaBloccoComeRisposta(const RecBloccoEcu& blocco, uint8_t comando);

// Clears in ByteConfig byte 14 (the injector bank link) the bits of the injectors
// beyond the cylinder count (block 3 element 1, 1..7); 8 or any other count, or a
// byte 14 of 0, leaves it unchanged.
void CalcolaMascheraIniettori(ModelloEcu& modello);

// b x 240,000,000 / (a x 16) in single precision, for a = cylinders (block 3
// element 1) in 1..8 and b = block 3 element 0 in 0..8; 1 for any other input.
// (8, 8) gives 15,000,000; (4, 8) gives 30,000,000.
float CalcolaCostanteGiri(int32_t a, int32_t b);

// 7,500,000 when k = 2 (block 3 element 42), otherwise 15,000,000.
int32_t CalcolaCostanteTimer(int32_t k);

}  // namespace ModBlck
