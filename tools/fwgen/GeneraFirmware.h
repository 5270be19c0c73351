#pragma once
// Made-up firmware images for tests and for the developer's start: Motorola S-record
// text (an S0 header, S2 data records with their true byte counts and checksums, an
// S8 end record) and the "[AdrFrmwarEcu]" key line, plain or in the scrambled line
// form of the suite's files. Nothing here is, or comes from, a real ECU firmware:
// the bytes are a seeded pseudo-random fill and the identity is invented.
//
// A development tool: the suite never links it and the installation never holds it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GeneraFirmware {

struct Settore {
  uint32_t Inizio = 0;
  uint32_t Fine = 0;  // last address, inclusive
};

// Bytes to lay at an address.
struct Tratto {
  uint32_t Indirizzo = 0;
  std::string Dati;
};

struct Opzioni {
  std::vector<Tratto> Tratti;
  uint32_t IndirizzoIdentita = 0xFFE000;
  bool RigaIndirizzo = true;     // write the "[AdrFrmwarEcu]" key line
  // The key line closes the file, after the records (the second-line family's images,
  // whose reader takes no record after it); else it follows the S0 header.
  bool IndirizzoInFondo = false;
  size_t BytePerRecord = 32;     // data bytes of one S2 record (1..250)
};

// One S2 record: "S2", count, 24-bit address, data, checksum (ones' complement of the
// low byte of the sum of count, address and data bytes).
std::string RecordS2(uint32_t indirizzo, std::string_view dati);

// An invented 38-byte identity: version v1.v2, released on day/month/year (written as
// BCD, as the ECU reports it), then the text padded with blanks to 32 bytes.
std::string Identita(uint8_t v1, uint8_t v2, int giorno, int mese, int anno, std::string_view testo);

// A seeded pseudo-random fill of n bytes; no 128-byte frame of it is all 0xFF (so
// none is skipped on the wire).
std::string Riempimento(size_t n, uint32_t seme);

// Every sector filled whole with the seeded fill, the identity laid over its address.
Opzioni ImmaginePiena(const std::vector<Settore>& settori, std::string_view identita, uint32_t indirizzoIdentita,
                      uint32_t seme);

// The lines of the image: S0, the key line and its address (when asked), the S2
// records of every stretch in order, S8; with IndirizzoInFondo the key line and its
// address come last.
std::vector<std::string> Righe(const Opzioni& o);

// The byte image the lines lay over the range start .. end (inclusive): 0xFF where
// nothing is laid. Bytes outside the range are left out.
std::string ImmagineAttesa(const Opzioni& o, uint32_t inizio, uint32_t fine);

// The sector file of these sectors, one "Hxxxxxxxx Hxxxxxxxx" line each.
std::string TestoSettori(const std::vector<Settore>& settori);

// Lines joined by CR LF (a final CR LF too).
std::string TestoInChiaro(const std::vector<std::string>& righe);
// The scrambled form: the marker-word header, then every line reversed with each
// character as four decimal digits holding twice its code; CR LF line ends.
std::string TestoCriptato(const std::vector<std::string>& righe);

}  // namespace GeneraFirmware
