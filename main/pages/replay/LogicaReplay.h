#pragma once
// The log replay without widgets: when each frame is due, where a frame goes by its
// head, the trace file "LogReplay.txt", and the player that hands the frames one by
// one to the block decoder.
//
// A frame is played into the live block table as the ECU's last reply of its block and
// decoded there, so every page shows the recorded drive at its next refresh. A frame
// with a known head is first checked as the ECU's reply is checked (head, length byte
// against its size, XOR of all bytes 0); one that fails is skipped and counted, never
// decoded. Frames with an unknown head only move the clock on.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "main/link/DatiReplay.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"

namespace ModReplay {

inline constexpr int32_t CURSORE_MINIMO = 1;
inline constexpr int32_t CURSORE_MASSIMO = 199;
inline constexpr int32_t CURSORE_INIZIALE = 100;
inline constexpr const char* NOME_TRACCIA = "LogReplay.txt";
inline constexpr const char* COLONNE_TRACCIA = "#Tempo #Pid03 #Pid06 #Pid07 #Pid08 #Pid09 #Pid11 #Pid14 #Pid15";

// Where a frame goes, by its first eight hexadecimal characters (exact, upper case).
enum class Destinazione {
  Nessuna,          // any other head: the frame only moves the clock on
  TempoReale,       // "4201630C" block 1
  Stato,            // "42010E0D" block 2
  Configurazione,   // "42014F0E" block 3, then the speed constant
  CampioniBenzina,  // "42017D1B" the petrol samples' reply
  CampioniGas,      // "42017D1C"
  CampioniRisultato,// "42017D20"
  CampioniIstogramma,// "42017D1F"
  ObdConTraccia,    // "42013E44" block 12, the OBD displays and one trace line
  Obd,              // "42015C44" block 12 only
};
Destinazione DestinazioneTrama(std::string_view esadecimale);

// The first wait, always in real time: now + (t1 - t0) ms, in us.
double PrimaScadenza(double adessoUs, int32_t t0, int32_t t1);
// A later wait stretched by the slider: now + cursore x 10 x (t1 - t0) us; a negative
// difference makes the frame due at once.
double Scadenza(double adessoUs, int32_t cursore, int32_t t0, int32_t t1);

// The frame as bytes when it is a whole ECU reply: head 0x42 0x01, as long as its
// length byte says, XOR of all its bytes 0. Empty otherwise (not hexadecimal, cut
// short, damaged).
std::string TramaVerificata(std::string_view esadecimale);

// The trace's two header lines (CR LF after each).
std::string IntestazioneTraccia(std::string_view titolo, std::string_view dataOra);
// One trace line (CR LF at its end): "#" + time, then " #" + block 12 elements 26 to 33.
std::string RigaTraccia(int32_t tempo, const ModelloEcu& modello);

// What one check of the clock did.
enum class EsitoPasso {
  NonScaduta,  // the next frame is not due yet
  Giocata,     // the next frame was played (or skipped as damaged)
  Fine,        // the end of the list: stopped and rewound
};

class Riproduttore {
 public:
  struct Uscite {
    ModelloEcu& Modello;
    MemorieEcu& Memorie;
    // The OBD page's live texts and, when open, the small-map window's, after an OBD
    // frame with a trace line.
    std::function<void()> AggiornaObd;
    std::function<void()> AggiornaMappetta;
  };

  Riproduttore(DatiReplay& dati, Uscite uscite);
  ~Riproduttore();
  Riproduttore(const Riproduttore&) = delete;
  Riproduttore& operator=(const Riproduttore&) = delete;

  // Creates the trace file anew with its header; false with the reason when it cannot
  // be created (the replay then plays without a trace).
  bool ApriTraccia(const std::string& percorso, std::string_view titolo, std::string_view dataOra,
                   std::string& errore);
  void ChiudiTraccia();
  bool TracciaAperta() const { return traccia_ != nullptr; }

  // Play from the current position: the first wait in real time. False, nothing
  // changed, when the log holds fewer than two frames (nothing to play).
  bool Avvia(double adessoUs);
  // One check of the clock: when the next frame is due, plays it and sets the due
  // time of the one after it (cursore: the stretch slider, 1 to 199); at the last
  // frame stops and rewinds.
  EsitoPasso Passo(double adessoUs, int32_t cursore);
  // Plays frame n now.
  void Gioca(int32_t n);

  // Frames with a known head that were skipped as damaged since the last Avvia from
  // the start of the list.
  int32_t TrameScartate() const { return scartate_; }
  // The time of the frame last played (the window's caption).
  int32_t TempoCorrente() const;

 private:
  void NelBlocco(int32_t blocco, const std::string& trama);
  struct ChiudiFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  DatiReplay& d_;
  Uscite u_;
  std::unique_ptr<std::FILE, ChiudiFile> traccia_;
  int32_t scartate_ = 0;
};

}  // namespace ModReplay
