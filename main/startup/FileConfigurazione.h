#pragma once
// The configuration file: a complete ECU configuration as text (saved .cbm, presets
// and per-fuel defaults .xbm, the backup bm.tmp; brand B .ctz, .xtz, kw.tmp).
//
// 43 sections, always written all and in one fixed order: a key line holding the
// section name in square brackets, then one value line. Every value line but those
// of "[INFO]" and "[NOTE]" is hexadecimal text, two upper-case digits per byte: the
// reply frame that carries the section (0x42 0x01 LEN command status data XOR), or,
// for the four extended tables and "[BitBloccaMappa]", their raw bytes. An empty
// value line means the section has no content. Lines end CR LF; LF alone is read.
//
// "[NOTE]" is the one value of several lines: the notes as typed, one line per note
// line. A note line that begins with '[' or '\' is written with a '\' in front, so
// that no note line can ever read as a section key; the readers take it off again.
//
// The readers find a section by comparing whole lines with its key (case-sensitive)
// and take the next line; lines that are no key they look for are skipped, so other
// sections and other orders are accepted. A key that occurs twice makes the section
// ambiguous (an older file's note line may stand there as a forged key): the readers
// here refuse it rather than guess.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/ModelloEcu.h"

namespace FileConfigurazione {

inline constexpr int NUMERO_SEZIONI = 43;

// The sections in writing order.
enum IndiceSezione : int {
  SEZ_INFO = 0,
  SEZ_NOTE,
  SEZ_FW,
  SEZ_COLL,
  SEZ_BLK_1,
  SEZ_BLK_2,
  SEZ_BLK_3,
  SEZ_BLK_5,
  SEZ_BLK_6,
  SEZ_MAP_0,
  SEZ_MAP_1,
  SEZ_MAP_2,
  SEZ_MAP_3,
  SEZ_MAP_4,
  SEZ_RIT_COM,
  SEZ_COM_GAS,
  SEZ_COM_RID,
  SEZ_COM_PRESS,
  SEZ_COM_SMAG,
  SEZ_EMULA_LAMBDA,
  SEZ_TBENZ,
  SEZ_TGAS,
  SEZ_TRISULT,
  SEZ_TISTO,
  SEZ_TBENZ_EXT,
  SEZ_TGAS_EXT,
  SEZ_TRISULT_EXT,
  SEZ_TISTO_EXT,
  SEZ_BIT_BLOCCA_MAPPA,
  SEZ_OBD_DATA,
  SEZ_OBD_DATA_DAT2,
  SEZ_ERROR_ECU,
  SEZ_FREEZE_FRAME,
  SEZ_VET_RPM_0,
  SEZ_VET_RPM_1,
  SEZ_VET_TINJ_0,
  SEZ_VET_TINJ_1,
  SEZ_BLK_DINST,
  SEZ_COM_MULTIAIR,
  SEZ_OBD_DATA_VAR,
  SEZ_OBD_DATA_DAT3,
  SEZ_OBD_ERR,
  SEZ_OBD_INFO_ERR,
};

enum class GenereSezione {
  Testo,   // "[INFO]": one free text line
  Note,    // "[NOTE]": the notes, any number of lines
  Trama,   // a reply frame as hexadecimal text
  Grezza,  // raw bytes as hexadecimal text, no frame
};

struct DefinizioneSezione {
  std::string_view Chiave;  // "[INFO]" ... "[OBD_INFO_ERR]"
  GenereSezione Genere;
  // The block whose reply the section holds (its command is the block's read
  // command, its data length the block's); -1 for the other sections.
  int32_t Blocco;
  // Reply command of a frame section that is no block; 0 for blocks and raw data.
  uint8_t Comando;
  // Data bytes of a fixed-size frame or raw section; -1: any (blocks: see Blocco).
  int32_t LunghezzaDati;
  // Offset and length of the ECU memory piece (map chunks, vector halves); -1 none.
  int32_t Offset;
};

const DefinizioneSezione& Sezione(int indice);
// The section with this key; -1 for none.
int TrovaSezione(std::string_view chiave);
// The section that holds a block's reply; -1 for block 0 (its identity is "[FW]",
// written in its own form) and numbers outside 1..21.
int SezioneDelBlocco(int32_t blocco);

// ---- Frames ------------------------------------------------------------------------

// A reply frame the ECU would send: 0x42 0x01 len command 0x00 data XOR. With len 0
// the length byte is the data's (size + 4); with a fixed len the data must fit it
// exactly, else the result is empty (a frame whose length byte lies is never made).
std::string TramaRisposta(uint8_t comando, std::string_view dati, uint8_t len = 0);

// The data of a reply frame given as hexadecimal text: its bytes less the five head
// bytes and the checksum; empty for an empty or shorter line.
std::string DatiSezione(std::string_view rigaEsadecimale);

// The reply command a section's frame must carry: the fixed one, or the read command
// of its block (byte 4 of the block's request frame); 0 when it cannot be known.
uint8_t ComandoAtteso(int indice, const ModelloEcu* modello);

// The data length a block's write must carry: the bytes of its variables (what the
// block codec writes); -1 for a block without definitions.
int32_t LunghezzaDatiBlocco(const RecBloccoEcu& blocco);

// Checks a section's value line. An empty line is good (no content). Otherwise a
// hexadecimal line of an even number of digits; for a frame section a whole reply
// frame (head 0x42 0x01, length byte, checksum, the expected command, a status the
// ECU accepts); for fixed-size sections their exact data length; with
// lunghezzaBlocco also the block's data length (from the model's definitions).
// "" when good, otherwise the reason (one short English phrase).
std::string VerificaSezione(int indice, std::string_view riga, const ModelloEcu* modello, bool lunghezzaBlocco);

// The one leniency: a "[BLK_3]" saved by earlier releases kept the received checksum
// after its injector-state bytes (frame bytes 19 to 26, from 0) were set to 1, so
// its XOR no longer matches. Such a line passes VerificaSezione when its only fault
// is the checksum and those bytes hold exactly that pattern (byte 26 = 1, bytes 19
// to 25 each 0 or 1). True when the line is that case.
bool Blk3ConChecksumStorico(std::string_view riga);

// ---- Notes -------------------------------------------------------------------------

// The lines "[NOTE]" is written as: the notes split at CR LF, CR or LF (empty notes
// give one empty line), each line that begins with '[' or '\' with a '\' in front.
std::vector<std::string> RigheNote(std::string_view note);
// The notes back from those lines, joined with CR LF.
std::string NoteDaRighe(const std::vector<std::string>& righe);

// ---- Whole files -------------------------------------------------------------------

// The 43 value lines in section order: hexadecimal sections as their hexadecimal
// text, "[INFO]" its line, "[NOTE]" the notes as typed (CR LF between lines).
struct ContenutoConfigurazione {
  std::array<std::string, NUMERO_SEZIONI> Valori;
};

// The file text: every section's key and value line(s), each ended with CR LF. CR
// and LF inside the "[INFO]" line or a hexadecimal line are dropped, so no value can
// add lines of its own.
std::string ComponiTesto(const ContenutoConfigurazione& contenuto);

// Writes the file atomically (a temporary file in the same folder renamed over the
// old one). False with the reason when it could not be written; the old file is
// then as it was.
bool ScriviFile(std::string_view percorso, const ContenutoConfigurazione& contenuto, std::string* errore = nullptr);

// The lines of a file as stored (a final line end adds no empty line). Nothing when
// the file cannot be read.
std::optional<std::vector<std::string>> LeggiRighe(std::string_view percorso);

// A file read section by section, as the loader and the offline load read it.
struct SezioniLette {
  // The line after each key; nothing when the key does not occur.
  std::array<std::optional<std::string>, NUMERO_SEZIONI> Valori;
  // The notes, read back as they were typed.
  std::string Note;
  // Sections whose key occurs more than once, in section order.
  std::vector<int> Duplicate;
  // A section whose key is the file's last line (no value line after it); -1 none.
  int SenzaValore = -1;

  // The value line, "" when absent.
  const std::string& Valore(int indice) const;
  bool Presente(int indice) const { return !Valore(indice).empty(); }
};

// Reads a file into its sections: value lines are taken as values, never as keys;
// the lines after "[NOTE]" up to the next line that begins with '[' are the notes.
// Nothing when the file cannot be read.
std::optional<SezioniLette> LeggiSezioni(std::string_view percorso);
SezioniLette AnalizzaRighe(const std::vector<std::string>& righe);

// The notes of a file (the lines after "[NOTE]" up to the next line that begins
// with '['); nothing when the file cannot be read or has no "[NOTE]".
std::optional<std::string> LeggiNote(std::string_view percorso);

}  // namespace FileConfigurazione

namespace ModMain {

// The line after the first line equal to the key (whole line, case-sensitive). False
// (and riga empty) when the file does not exist or cannot be read, when the key is
// missing or is the last line, and when the key occurs more than once.
bool LeggiRigaDopoChiave(std::string_view percorso, std::string_view chiave, std::string& riga);

}  // namespace ModMain
