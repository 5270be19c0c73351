#pragma once
// What the logger page takes from files, without widgets: the eight oscilloscope
// channels and their set-up file, the list of quantities a channel can show, the
// parser of a recorded log into two aligned series, the copy of the recording file
// under a chosen name, and the export table of a parsed log.
//
// Channel set-up file ("OsciSetBM.ini" / "OsciSetTS.ini" in the lng folder), CR LF,
// one item a line:
//   [Desc]                 then the six field names and an empty line
//   [Var]                  per channel: Id, IdGrandezza, Visibile (-1 / 0), Colore,
//   <six values>           OffsetAltezza, Zoom; then an empty line
// Numbers are written with a blank before a non-negative one and a blank after every
// one, and read ignoring blanks. LF-only files read the same.
//
// Variable list ("OsciList.ini" in the lng folder, shipped, never written): a line
// that is exactly "[Var]" starts a quantity of four lines: the names by language
// separated by commas, the block-1 element, the divisor ('.' or ','), the unit.
//
// Parsed series: records of nine 32-bit values, record k at 9k..9k+8, one record per
// accepted reply; both start as a single element 0, which holds no record.
//   SerieLog: time in ms, then the channels' block-1 values (element IdGrandezza)
//   SerieObd: time, block-12 elements 26, 27, 30 %, 34 %, 38 %, 42 %, 0, and 0
// A block-1 reply repeats the last OBD values, an OBD reply the last channel values.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/PassiDecodifica.h"
#include "main/link/RegistroPagine.h"
#include "main/link/ServiziModulo.h"
#include "main/link/StatoLogger.h"

inline constexpr int32_t NUMERO_CANALI_OSCILLO = 8;
// The quantities the eight channels show until the set-up file says otherwise.
inline constexpr int32_t GRANDEZZE_CANALI_DEFAULT[NUMERO_CANALI_OSCILLO] = {15, 7, 33, 48, 35, 42, 43, 32};

struct RecCanaleOscillo {
  int32_t Id = 0;
  int32_t IdGrandezza = 0;     // block-1 element shown
  bool Visibile = false;
  int32_t Colore = 0;          // 0x00BBGGRR
  int32_t OffsetAltezza = 0;   // zero line, per cent of the trace area's height
  int32_t Zoom = 0;            // twips per 1000 units of the value
  float Scala = 0.0f;          // shown value = raw x Scala
  std::string Unita;
  std::string Nome;
};

struct RecVariabileOscillo {
  std::string Nomi;  // one name per language, separated by commas
  int32_t Id = 0;    // block-1 element
  float Scala = 0.0f;
  std::string Unita;
};

// Progress of a long file step: the full width of the bar, the setter of its width,
// and the window-message pump the parser calls now and then. Any member may be empty.
struct AvanzamentoFile {
  double Larghezza = 0;
  std::function<void(double)> ImpostaLarghezza;
  std::function<void()> PompaMessaggi;
};

// Decodes logged replies into private copies of blocks 1 and 12, through the same
// block decoder and block-1 conversions as the live poll, taken with the block table,
// speed constant and conversion factors as they stood when it was made. The live
// table, the display copy and a recording in progress are never touched.
class DecodificatoreLog {
 public:
  DecodificatoreLog(const ModelloEcu& modello, const ParametriTempoReale& parametri);
  DecodificatoreLog(const DecodificatoreLog&) = delete;
  DecodificatoreLog& operator=(const DecodificatoreLog&) = delete;

  // The reply (bytes) decoded into the private copy of block blocco; that copy.
  const RecBloccoEcu& Decodifica(std::string_view trama, int32_t blocco);

 private:
  ModelloEcu modello_;
  RecBloccoEcu filtrato_;
  DatiServiziModulo servizi_;
  StatoLogger logger_;
  RegistroPagine pagine_;
  PassiDecodifica passi_;
};

namespace ModOscillo {

// Eight channels with the page's defaults: Id = number, the default quantities,
// visible, gain 100, zero line at 0, colour 0.
std::vector<RecCanaleOscillo> CanaliDefault();

// Rebuilds the channels from the set-up file, by position. A channel the file does not
// hold (fewer than eight groups) keeps what it had. False, channels untouched, when
// the file does not exist or cannot be read.
bool LeggiImpostazioniCanali(std::string_view percorso, std::vector<RecCanaleOscillo>& canali);

// The set-up file's text for the channels.
std::string TestoImpostazioniCanali(const std::vector<RecCanaleOscillo>& canali);
// Rewrites the set-up file whole (temporary file and rename). False with the reason.
bool SalvaImpostazioniCanali(std::string_view percorso, const std::vector<RecCanaleOscillo>& canali,
                             std::string* errore = nullptr);

// Rebuilds the list from the file. A quantity whose element is not a whole number or
// whose divisor is not a number, is 0, or gives no single-precision scale (1e300,
// 1e-300) is left out. False, list untouched, when the
// file does not exist or cannot be read.
bool LeggiListaVariabili(std::string_view percorso, std::vector<RecVariabileOscillo>& variabili);

// Part `lingua` of the names split at ','; "" when there is no such part.
std::string NomeVariabileInLingua(const RecVariabileOscillo& variabile, int32_t lingua);

// What a parse found: the records taken, and where the file stops holding records
// (the 1-based line of the first line after the last record taken that is not
// empty: a record cut short or damaged with nothing readable after it; 0 when the
// file ends with a whole record, or holds none).
struct EsitoLog {
  int32_t Record = 0;
  int32_t RigaTaglio = 0;
};

// Parses a log text into the two series (replaced). Skipped: a name line within the
// last two lines, a reply line with an empty field, a reply that fails the frame check
// (head, hexadecimal, length byte, XOR). A time that is not a number gives 0.
EsitoLog AnalizzaLog(std::string_view testo, const std::vector<RecCanaleOscillo>& canali,
                     DecodificatoreLog& decodifica, std::vector<int32_t>& serieLog, std::vector<int32_t>& serieObd,
                     AvanzamentoFile* avanzamento = nullptr);

// Reads the file and parses it. A file that cannot be read gives both series without
// records and false with the reason.
bool CaricaFileLog(std::vector<int32_t>& serieLog, std::vector<int32_t>& serieObd, std::string_view percorso,
                   const std::vector<RecCanaleOscillo>& canali, DecodificatoreLog& decodifica,
                   AvanzamentoFile* avanzamento = nullptr, std::string* errore = nullptr, EsitoLog* esito = nullptr);

// Copies the recording file into the destination line by line, CR LF after each line
// (temporary file and rename: a failed copy leaves no partial destination). False with
// the reason.
bool CopiaFileLog(std::string_view destinazione, std::string_view origine, AvanzamentoFile* avanzamento = nullptr,
                  std::string* errore = nullptr);

// The export table: the header of 14 titles (ending with a blank), then one line per
// record of the series, fields joined by " # ", CR LF after every line. Ends at the
// first record that either series does not hold whole.
std::string TestoEsportazione(const std::vector<RecCanaleOscillo>& canali, const std::vector<int32_t>& serieLog,
                              const std::vector<int32_t>& serieObd);

// The scroll bar's maximum for a parsed log: the upper bound of SerieLog / 90, rounded.
int32_t MassimoScorrimento(const std::vector<int32_t>& serieLog);

}  // namespace ModOscillo
