#pragma once
// The auto-calibration's tunable numbers, read from the installation's parameter
// file (lng\BrimTun.Txt or lng\TessTun.Txt), and the recentring of the gas-pressure
// compensation (block 9) on the pressure measured during a run.
//
// Parameter file: lines "key=LPG value=CNG value" (CR LF), plain or in the scrambled
// line form. A line is cut at every "="; the first piece is the key, compared
// exactly (case and blanks count, no trimming: the shipped misspellings are the
// keys), the second the LPG value, the third the CNG value, further pieces ignored.
// Lines whose first piece is no key are passed over; a key on several lines takes
// the last. Numbers are read with "." or the user's decimal separator; integers are
// rounded halves to even.
//
// A file the calibration cannot trust never starts a run: a missing file, a value
// that is no number, a value outside the range the calibration can work with
// (ParametroTaratura::Minimo / Massimo), or a file that lacks keys (cut short, or
// empty) is refused, naming the file or the keys, and the parameters are then left
// exactly as they were. Only the four keys with a value of their own may be missing:
// "TEMP taratura" and "Rpm minimi" (the start button sets them before every run) and
// the two offsets (set at every read).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"

namespace ModTaratura {

struct ParametriTaratura {
  int32_t TempTaratura = 0;                  // "TEMP taratura": minimum engine temperature
  int32_t RpmMinimi = 0;                     // "Rpm minimi"
  double AttesaMinimoMs = 0;                 // "Attesa minimo ms"
  int32_t NumCampioniMinimo = 0;             // "Num Campioni minimo"
  double FreqCampioniMinimoMs = 0;           // "Freq Campioni minimo ms"
  int32_t AttivaTuttiCil = 0;                // "Attiva tutti i Cil" (byte)
  int32_t PassaABenzinaMinimo = 0;           // "PassaABenzinaQuandoTariIlMinimo" (byte)
  int32_t RpmMassimo = 0;                    // "Rpm Massimo"
  int32_t DeltaVisualizzazioneRpmMax = 0;    // "DeltaVisualizzazioneRPMMax"
  double AttesaMassimoMs = 0;                // "Attesa massimo ms"
  int32_t NumCampioniMassimo = 0;            // "Num Campioni massimo"
  double FreqCampioniMassimoMs = 0;          // "Freq Campioni massimo ms"
  double PrimaAttesaMs = 0;                  // "Prima attesa ms"
  double AttesaCorrInjMs = 0;                // "Attesa corr inj ms"
  int32_t NumCampioniCorrInj = 0;            // "Num Campioni corr inj"
  double FreqCampioniCorrInjMs = 0;          // "Freq Campioni corr inj ms"
  int32_t CicliInTolleranzaInj = 0;          // "Cicli in tolleranza inj"
  int32_t MaxCicliNonInTolleranzaInj = 0;    // "Max cicli non in tolleranza inj"
  int32_t TolleranzaCorrezioneInj = 0;       // "Tolleranza in correzione inj %"
  int32_t StepCorrezioneInj = 0;             // "Step di Correzione inj %"
  int32_t MassimaCorrezioneInjUs = 0;        // "Massima correzione inj us"
  int32_t RpmRitornoMinimo = 0;              // "Rpm ritorno minimo"
  double AttesaRitornoMinimoMs = 0;          // "Attesa ritorno minimo ms"
  double AttesaCorrMinimoMs = 0;             // "Attesa corr minimo ms"
  int32_t NumCampioniCorrMinimo = 0;         // "Num Campioni corr minimo"
  double FreqCampioniCorrMinimoMs = 0;       // "Freq Campioni corr minimo ms"
  int32_t CicliInTolleranzaMinimo = 0;       // "Cicli in tolleranza minimo"
  int32_t MaxCicliNonInTolleranzaMinimo = 0; // "Max cicli non in tolleranza minimo"
  int32_t MaxCicliSottoTolleranza = 0;       // "Max cicli sotto tollorenza non in tolleranza"
  int32_t TolleranzaCorrezioneMinimo = 0;    // "Tolleranza in correzine minimo %"
  int32_t StepCorrezioneMinimo = 0;          // "Step di Correzione minimo %"
  int32_t MassimaCorrezioneMinimoUs = 0;     // "Massima correzione minimo us"
  int32_t DisabilitaCentraggioCompensazione = 0;  // "Disabilita Centraggio Compensazione": 1 = off, then recentred
  int32_t MediaPressSohOffset = 50;          // "MediaPress_Soh_Offset" (50 at every read)
  int32_t MediaRpmSohOffset = 100;           // "MediaRpm_Soh_Offset" (100 at every read)

  bool operator==(const ParametriTaratura&) const = default;
};

enum class TipoParametro { Intero, Reale, Byte };

// One key of the file: where its value goes and the range a run accepts.
struct ParametroTaratura {
  const char* Chiave;
  TipoParametro Tipo;
  int32_t ParametriTaratura::*Intero;  // Intero and Byte
  double ParametriTaratura::*Reale;    // Reale
  double Minimo, Massimo;
  bool ZeroAmmesso = false;  // 0 switches the step off, outside the range
  bool PuoMancare = false;   // has a value of its own when the file lacks the key
};

// The 35 keys, in the file's usual order.
std::span<const ParametroTaratura> Chiavi();

struct EsitoParametri {
  // Why the file was refused.
  enum class Rifiuto { Nessuno, FileMancante, FileIlleggibile, NonNumero, FuoriIntervallo, ChiaviMancanti };
  bool Letto = false;
  std::string Errore;  // what was refused, in English: the file, or the key and its text
  // The same for the installer's own words: the case, the file as the system writes
  // its path, the key with its fuel and text, or the keys the file lacks ("\"A\", \"B\"").
  Rifiuto Caso = Rifiuto::Nessuno;
  std::string File;
  std::string Chiave;
  bool Cng = false;
  std::string Testo;
  std::string Mancanti;
};

// Reads the file into p, the CNG values (third pieces) when cng. First sets the two
// offsets to 50 and 100. On a refusal p keeps what it held before the call, the two
// offsets included.
EsitoParametri LeggiParametriTaratura(const std::string& percorso, bool cng, ParametriTaratura& p);

// The "[COM_PRESS]" section of a configuration file (the line after the key: the
// hexadecimal block-9 reply frame) into the record: its last reply and its values.
// False, the record unchanged, when the file is missing, has no such section, or
// its line is no frame that covers the block's values.
bool LeggiCompensazionePressione(const std::string& percorso, RecBloccoEcu& blocco, ModelloEcu& modello);

// Moves the pressure points of block 9 so that the point halfway between the last
// point with a correction and the first without one lies on the measured pressure
// (see the developer notes in ModTaratura.cpp). The preset's table is taken first
// (filePreset, when it can be read), so repeated runs never shift an already shifted
// table. Sets the last element to the index found and the enable flag (the one
// before it) to 1. False, nothing changed, when the block does not have the 32
// values of a compensation table.
bool RicentraCompensazionePressione(int32_t pressione, RecBloccoEcu& blocco9, const std::string& filePreset,
                                    ModelloEcu& modello);

}  // namespace ModTaratura
