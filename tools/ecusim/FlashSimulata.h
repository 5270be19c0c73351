#pragma once
// The simulated ECU's flash as the firmware update meets it: a flash range taken
// from a sector file, writes outside it or onto bytes that are not erased refused
// (status 254: flash bits only go from 1 to 0, so writing the same bytes again is
// allowed), an erase that also wipes the production data (block 5), the other data
// blocks, the gas map and configuration zone 5 (so that the update's restore has to
// bring them back), and the faults a test needs: a settable erase time, identity
// requests left unanswered after the end of programming, a write frame refused, a
// link cut in the middle of the writing (the ECU then restarts in its boot loader).
// Every flash command is logged.
//
// Installed on a model as command handlers (ModelloEcu::ImpostaGestore); the state
// is shared with the caller, who reads it under the simulator's lock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ecusim/ModelloEcu.h"

namespace SimEcu {

struct SettoreFlash {
  uint32_t Inizio = 0;
  uint32_t Fine = 0;  // inclusive
};

// The sector file's rows ("H" + 8 hex digits at the start and at the end of each
// non-empty line). Nothing when the file is missing or a line is malformed.
std::optional<std::vector<SettoreFlash>> LeggiSettoriFlash(const std::string& percorso);

struct StatoFlash {
  // ---- settings (all off by default)
  std::vector<SettoreFlash> Settori;   // empty: every address is flash
  int64_t DurataCancellazioneUs = 0;   // the erase's working time
  bool CancellazioneRifiutata = false;
  int IdentificazioniMute = 0;         // identity requests left unanswered after 0x0A
  int FrameRifiutato = 0;              // the n-th write frame (from 1), and its repeats, get 254
  int TaglioAlFrame = 0;               // from the n-th write frame the line is cut (silence)

  // ---- what happened
  struct Frame {
    uint8_t Comando;
    uint32_t Indirizzo;  // write frames only
    int64_t TempoUs;     // arrival, steady clock
  };
  std::vector<Frame> Registro;  // 0x06, 0x07, 0x08, 0x0A in order of arrival
  int FrameScritti = 0;
  int Cancellazioni = 0;

  // ---- internal
  int muteRimaste = 0;
  bool tagliato = false;
  std::optional<uint32_t> indirizzoRifiutato;
};

// Puts the handlers on the model; stato lives as long as the handlers.
void InstallaFlash(ModelloEcu& modello, std::shared_ptr<StatoFlash> stato);

}  // namespace SimEcu
