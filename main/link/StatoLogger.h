#pragma once
// The data logger's recording state: the recorder state, the two sample rings the
// block decoder fills while a recording runs, and the recording file "Logger.tmp".
// One object, owned by the main tool; the logger page starts and stops recordings,
// the block decoder feeds samples (see PassiDecodifica.h).
//
// Recording file (bytes, CR LF line ends): the logger page's header line, then three
// lines per sample in the record form of TrameLog.h:
//   <name line>                          e.g. CMD_READ_MEM1
//   <elapsed> T <request as hex text>    e.g. 1250 T 4102032161
//   <elapsed> R <reply as hex text>      e.g. 1250 R 4201630C00...
// The elapsed time is the sample's time in ms minus the start of the recording, a
// plain whole number with no blank before it.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/BloccoEcu.h"
#include "main/link/TrameLog.h"

// Slots 0 to 5000 of each ring.
inline constexpr int32_t CAMPIONI_LOGGER = 5001;

// Recorder states: no run pending (nothing recorded, saved, or a log opened for
// review), recording, stopped and not saved yet.
inline constexpr uint8_t REGISTRAZIONE_NESSUNA = 0;
inline constexpr uint8_t REGISTRAZIONE_IN_CORSO = 1;
inline constexpr uint8_t REGISTRAZIONE_FERMATA = 2;
inline constexpr uint8_t REGISTRAZIONE_FERMA = REGISTRAZIONE_FERMATA;

// Which sample of a feed the file lines describe (its time and its reply).
enum class RigaCampione { Blocco1, Blocco12 };

class StatoLogger {
 public:
  StatoLogger() = default;
  StatoLogger(const StatoLogger&) = delete;
  StatoLogger& operator=(const StatoLogger&) = delete;

  // 1 while a recording runs (the decoder then feeds samples), 2 when stopped; 0
  // until the first recording.
  uint8_t StatoRegistrazione = 0;

  // Two parallel rings: the block-1 samples and the block-12 samples. Sample copies
  // carry their time in TempoMs: the clock's milliseconds kept to 32 bits (they wrap
  // after about 24.8 days of machine uptime; TempoTrascorso undoes that).
  struct Anelli {
    std::vector<RecBloccoEcu> Blocco1;
    std::vector<RecBloccoEcu> Blocco12;
  } BufferCampioniLogger;

  // The next slot, 0 to 5000.
  int32_t IndiceCampioneLogger = 0;
  // True once more than one sample was taken.
  bool CampioniLoggerPresenti = false;
  // Start of the recording: whole milliseconds of the microsecond clock.
  double InizioRegistrazione = 0;

  // The clock's microseconds as whole milliseconds (halves to even).
  static double MillisecondiOrologio(double microsecondi);

  // Starts a recording at inizioMs: rings sized to 5001 empty records, index 0, no
  // samples, state 1, and the recording file opened for output (emptied). False with
  // the reason when the file cannot be created; the recording then runs without a
  // file (the rings still fill).
  bool AvviaRegistrazione(std::string_view percorsoFile, double inizioMs, std::string* errore = nullptr);

  // Closes the recording file and sets state 2.
  void FermaRegistrazione();

  bool FileAperto() const { return file_ != nullptr; }

  // One line and CR LF into the recording file (the logger's header line). False
  // when no file is open or the write failed.
  bool ScriviRiga(std::string_view riga);

  // The three lines of one sample into the recording file; tempoMs is the sample's
  // time in clock milliseconds, the reply is written as hexadecimal text.
  bool ScriviCampione(std::string_view nome, double tempoMs, std::string_view richiesta,
                      std::string_view risposta);

  // The three lines of one sample, CR LF after each, for an elapsed time in ms.
  static std::string RigheCampione(std::string_view nome, double trascorsoMs, std::string_view richiesta,
                                   std::string_view risposta);

  // Feeds one sample at the clock's microseconds: slot n of both rings gets its
  // sample with the time stamp, the four fuel trims of the block-12 copy (elements
  // 30, 34, 38, 42) become percentages (byte x 100 / 128 - 100, rounded), the three
  // lines go to the file, and the index advances (back to 0 after 5000). Write
  // errors are not reported: the sample stays in the rings.
  void AggiungiCampione(const RecBloccoEcu& campione1, const RecBloccoEcu& campione12, RigaCampione riga,
                        std::string_view nome, std::string_view richiesta, double microsecondi);

  // The elapsed ms of a ring sample since the start of the recording.
  int64_t TempoTrascorso(int32_t tempoMs) const;

 private:
  struct ChiudiFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, ChiudiFile> file_;
};
