#pragma once
// The installer data archive: the small log of who changed the calibration and when,
// which the ECU keeps in block 17 (eight records of 15 bytes), and this workstation's
// code that the records carry. Widget-free; nothing here talks to the ECU: adding and
// erasing change the decoded archive and fill block 17's write list, which the
// executor writes and decodes back.
//
// The workstation code is drawn once from the microsecond clock into "sdk_id.ini" in
// the Documents folder and read back from that file at every later start.
//
// Record layout (bytes of record r at elements 15 r .. 15 r + 14 of block 17):
//   0..7  PC code, one character a byte, blank-padded on the right
//   8     year - 2000     9 month     10 day     11 hour     12 minute
//   13    type (TipoRecordArchivio)
//   14    XOR of bytes 0..13 (over the raw bytes, before any clamp)
//
// An image is only ever built whole: when block 17 is not 120 one-byte elements, or a
// field does not fit its byte, adding, erasing and encoding change nothing and say so,
// so that no half-built image can reach the ECU.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/platform/Orologio.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ComandiPendenti.h"

namespace ModArchivioDatiInstallatore {

inline constexpr int32_t NUMERO_RECORD = 8;
inline constexpr int32_t BYTE_RECORD = 15;
inline constexpr int32_t ELEMENTI_ARCHIVIO = NUMERO_RECORD * BYTE_RECORD;  // 120
inline constexpr int32_t LUNGHEZZA_CODICE_PC = 8;

enum TipoRecordArchivio : int32_t {
  ARCHIVIO_PARAMETRI = 0,     // parameters were written to the ECU
  ARCHIVIO_AUTOTARATURA = 1,  // an automatic calibration ran (one such record at most)
  ARCHIVIO_VUOTO = 255,       // erased, or its check byte did not match
};

// One decoded record. Before any decode every field is zero and the record is not
// valid.
struct RecArchivioInstallatore {
  std::string CodicePc = std::string(LUNGHEZZA_CODICE_PC, '\0');
  int32_t Anno = 0;  // year - 2000
  int32_t Mese = 0;
  int32_t Giorno = 0;
  int32_t Ora = 0;
  int32_t Minuto = 0;
  int32_t Tipo = 0;
  bool Valido = false;

  bool operator==(const RecArchivioInstallatore&) const = default;
};

using ArchivioInstallatore = std::array<RecArchivioInstallatore, NUMERO_RECORD>;

// ---- Workstation code ------------------------------------------------------------

// The 8-character code: three characters of codes 64 to 79 and five decimal digits
// for a file this program wrote. documenti: the Documents folder; without one, or
// when the file cannot be written, the code is drawn for this run only.
std::string CalcolaCodicePc(const std::optional<std::string>& documenti);

// The code of a file's bytes (positions past its end read as blanks).
std::string CodiceDaTesto(const std::string& testo);

// 201 bytes drawn from the clock, as a new file holds them.
std::string GeneraTestoCodice();

// ---- Record rules ------------------------------------------------------------------

// Below lower: lower; else above upper: upper; else the value.
int32_t LimitaValore(int32_t valore, int32_t minimo, int32_t massimo);

// ((Anno x 13 + Mese) x 32 + Giorno) x 1440 + Ora x 60 + Minuto: grows with the
// calendar but counts no minutes (13 months, 32 days), so two records an hour apart
// across a month end differ by more than 60.
int32_t MinutiRecord(const RecArchivioInstallatore& r);

// The record of that type with the greatest stamp (the lowest index on equal
// stamps); none when no record has that type.
std::optional<int32_t> IndiceRecordPiuRecente(const ArchivioInstallatore& a, int32_t tipo);

// A new record continues the newest of its type: not an auto-calibration, same PC
// code, that record valid and not empty, and stamped at most 60 later (or after the
// new one, when the clock went back).
bool StessaSessione(const ArchivioInstallatore& a, const RecArchivioInstallatore& nuovo);

// The slot a new entry of that type takes when it continues none: the first
// auto-calibration record for type 1, else the first empty one, else the oldest.
int32_t IndiceNuovoRecord(const ArchivioInstallatore& a, int32_t tipo);

// A record of this workstation at that date and time (a year before 2000 counts as
// 2000); valid unless it is an erase mark.
RecArchivioInstallatore NuovoRecord(const std::string& codicePc, const Piattaforma::DataOra& quando, int32_t tipo,
                                    bool valido);

// ---- Block 17 ------------------------------------------------------------------------

// Whether block 17 is laid out as the archive needs it: at least 120 elements, the
// first 120 one byte each ("UB", multiplier 1) at consecutive positions.
bool StrutturaValida(const RecBloccoEcu& blocco17);

// Block 17's values into the eight records (clamped dates, type 255 when the check
// byte fails). A block without the archive's layout gives eight empty records.
void Decodifica(const RecBloccoEcu& blocco17, ArchivioInstallatore& a);

// The eight records as block 17's write list (120 entries, element k = byte k, whole
// element). False, list untouched, when the block lacks the layout or a field does
// not fit its byte.
bool Codifica(const ArchivioInstallatore& a, const RecBloccoEcu& blocco17, ListaScrittura& lista);

// What adding and erasing work on: the archive, block 17 as last read, its write
// list and this workstation's code.
struct ContestoArchivio {
  ArchivioInstallatore& Archivio;
  const RecBloccoEcu& Blocco17;
  ListaScrittura& Lista;
  const std::string& CodicePcLocale;
};

// Adds or refreshes a record of the type stamped now and encodes the archive. False,
// nothing changed, when the image cannot be built whole.
bool AggiungiRecordArchivio(const ContestoArchivio& c, int32_t tipo, const Piattaforma::DataOra& adesso);

// Marks record indice (0..7; any other index: all eight) erased by this workstation
// now, and encodes. False, nothing changed, when the image cannot be built whole.
bool CancellaRecordArchivio(const ContestoArchivio& c, int32_t indice, const Piattaforma::DataOra& adesso);

// decodifica: block 17 into the archive (always done); else the archive into the
// write list (false when it cannot be built whole).
bool ConvertiArchivio(const ContestoArchivio& c, bool decodifica);

}  // namespace ModArchivioDatiInstallatore
