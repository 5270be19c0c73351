#pragma once
// The rules of the service reminder window (FrmServ), without widgets: block 2's
// service fields as the window shows them (the first warranty check in km, the
// maintenance interval in km and hours, the checks recorded, the time until or past
// the next maintenance, the hours on petrol and gas), and the edits its controls make
// in block 2's edit record with the block-2 write countdown.
//
// Two option clicks before the write both reach the ECU: their bit masks combine.
// A stored unit is one byte: an entry beyond 255 units is limited to what fits.

#include <cstdint>
#include <string>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"

struct ImpostazioniServ {
  bool AbilService = false;  // service signalling on (bit 5 of the options byte)
  bool PrimoCheck = false;   // first check done (bit 6)
  std::string PrimoCheckKm, ManuKm, ManuH, NumCheck;
};

struct ContatoriServ {
  std::string PrevKm, PrevH, OverKm, OverH, OreBenz, OreGas;
};

// What Enter on an entry box leaves: the text it shows, and whether the value was
// cut to what one stored byte holds.
struct InvioServ {
  std::string Testo;
  bool Limitato = false;
};

class LogicaFrmServ {
 public:
  static constexpr uint8_t BIT_ABIL_SERVICE = 0x20;
  static constexpr uint8_t BIT_PRIMO_CHECK = 0x40;
  // Lines after "[FrmService]": caption, the ten labels and boxes, the confirmation
  // of a recorded check, the notice of a limited first-check entry.
  static constexpr size_t TESTI = 13;
  static constexpr const char* NESSUNO = "- - -";

  explicit LogicaFrmServ(ContestoSecondaLinea& c) : c_(c) {}
  // The window loads: nothing shown yet, no close asked for.
  void Carica() {
    aggiornato_ = false;
    chiusuraRichiesta_ = false;
  }

  std::vector<std::string> Testi() const;
  ImpostazioniServ Impostazioni() const;
  ContatoriServ Contatori() const;

  // What the 500 ms tick does after the counters: refill the settings (once after
  // every edit, when no service edit is pending), or close (asked for and nothing
  // left to show), or nothing.
  enum class Passo { Niente, Aggiorna, Chiudi };
  Passo Timer();
  void RichiediChiusura() { chiusuraRichiesta_ = true; }

  // A click on an option box (mask BIT_ABIL_SERVICE or BIT_PRIMO_CHECK) that leaves
  // it at `acceso`: when that differs from what the ECU will hold, the bit's inversion
  // is added to the pending ones and the write starts. Nothing while the window fills
  // its controls (InAggiornamento).
  void CliccaOpzione(uint8_t maschera, bool acceso);
  bool InAggiornamento = false;

  // A check recorded (after Yes): the next maintenance one interval after the hours
  // on gas, one more check (1 after 255).
  void RegistraControllo();

  // Enter on the interval box (km, 5000 to 20000) and on the first-check box (km, 500
  // to 50000 and at most 255 units): the value limited and written back, its edit
  // made, the write started. An empty box gets back `tag`, the text it had when it
  // got the focus.
  InvioServ InvioManuKm(const std::string& testo, const std::string& tag);
  InvioServ InvioPrimoCheck(const std::string& testo, const std::string& tag);
  // The interval's hours as its km box is typed in; nothing for an empty box.
  std::string OreManu(const std::string& testoKm) const;
  // Keys the entry boxes take: digits and Backspace (Enter is handled apart).
  static bool TastoAmmesso(int carattere);

 private:
  void AvviaScrittura();
  ContestoSecondaLinea& c_;
  bool aggiornato_ = false;
  bool chiusuraRichiesta_ = false;
};
