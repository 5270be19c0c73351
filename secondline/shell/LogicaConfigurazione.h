#pragma once
// The Configuration page's rules without a window: its option lists (from the table
// file's switching sections, the type tables, the start-up lists and the built-in
// lists), the selections its refresh makes from blocks 2, 3 and 7, and the edits a
// choice queues. The page (PaginaConfigurazione) only shows what these give.
//
// An edit fills fields of the block's edit record and starts the block's write
// countdown; nothing here sends a frame. Every edit builds on what is already pending
// for that byte, so two edits before the write both reach the ECU. A value that does
// not fit its field, a choice without a table entry, or a block not read yet is
// refused with the reason, and then nothing is queued.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"

namespace LogicaConfigurazione {

// An injector type without a name; choosing it does nothing.
inline constexpr const char* SENZA_NOME = "- - -";

// The texts of the lists that come from the dictionary (or the page's own).
struct TestiOpzioni {
  std::string Disabilitato = "Disabled";
  std::string Abilitato = "Enabled";
  std::string GasVuotoAttivo = "Active";
  std::string Direzione0 = "Accelerating";
  std::string Direzione1 = "Decelerating";
};

// Every option list of the page, items as the combos show them.
struct ListeOpzioni {
  std::vector<std::string> CmbSwtchRpm, CmbSwtchTemp, CmbSwtchBar, CmbSwtchDelayPress, CmbEmptyGas, CmbSwtchCilindri,
      CmbSwtchBobine, CmbSwtchForce, CmbSwtchLambda, CmbTpyInj, CmbTpyGLS, CmbSwtchDrect, CmbSwtchSeq, CmbSwtchSovra,
      CmbMinOn, CmbService, CmbAbilTemp, CmbBadBit;
  // The switching delay's threshold (°C) and its two tables ("|" lists, s).
  std::string SogliaRitardoTempComm, RitardoTempComm, RitardoTempCommTab2;
  // What could not be read, one sentence each naming the table file (the page shows
  // them in one warning).
  std::vector<std::string> Avvisi;
};

// The value line of a section: the line after the first line equal to the key
// (letter case and blanks count); nothing when the key is missing or on the last line.
std::optional<std::string> Sezione(const std::vector<std::string>& righe, std::string_view chiave);
// The items of a value line, as written ("" gives none; empty items stay).
std::vector<std::string> Voci(std::string_view riga);
// The number an item reads as, with "," or "." as the decimal point; nothing when
// it is no number.
std::optional<double> Valore(std::string_view voce);

// Every list from the table file's lines (nothing: the file is missing, which is said
// once, and the built-in lists serve), the table file's type tables and start-up
// lists, and the texts; numbers written with that decimal separator. The warnings
// name the table file by `percorso`, in the dictionary's language.
ListeOpzioni RiempiCmbSwtch(const std::optional<std::vector<std::string>>& righe, const TabelleConfigScale& t,
                            const TestiOpzioni& testi, std::string_view separatore, std::string_view percorso,
                            const DizionarioSecondaLinea& dizionario);
// The same from the installation's "\LNG\ConfigScale.ini".
ListeOpzioni RiempiCmbSwtch(const ContestoSecondaLinea& c, const TestiOpzioni& testi);

// The switching-delay list for the selected switching temperature (nothing when none)
// and the item preselected for the ECU's delay (s): the first not below it, else the
// last; -1 for an empty list. Items that are no number are left out.
struct ListaRitardi {
  std::vector<std::string> Voci;
  int Selezione = -1;
};
ListaRitardi RiempiCmbSwtchDelay(const ListeOpzioni& l, const std::optional<std::string>& temperatura,
                                 double ritardoSecondi);

// The cylinder list for the ECU's cylinder capacity (byte 15 of the commissioning
// reply): 4 gives 1-4, 6 gives 1-6, anything else (or no reply) 1-8.
std::vector<std::string> RiempiCmbSwtchCilindri(const std::string& memoDataCollaudo);

// The lowest index from `da` whose item reads as a number not below v; -1 when none.
int PrimaNonInferiore(const std::vector<std::string>& voci, double v, int da = 0);

// What the refresh sets: a selection (-1 none) or nothing for "left as it was".
struct SelezioniPagina {
  std::optional<int> CmbSwtchTemp, CmbSwtchRpm, CmbSwtchDrect, CmbSwtchCilindri, CmbSwtchBobine, CmbTpyInj, CmbBadBit,
      CmbTpyGLS, CmbSwtchLambda, CmbSwtchBar, CmbSwtchDelayPress, CmbSwtchForce, CmbEmptyGas, CmbSwtchSeq,
      CmbSwtchSovra, CmbMinOn, CmbService, CmbAbilTemp, CmbTipoSequenza;
  std::optional<int> SldBadBit;   // the slider's value when the sensitivity lies in its range
  bool PressioneFineGas = false;  // the end-of-gas lists enabled
  bool Metano = false;            // "Cng" chosen, else "Lpg"
  bool Turbo = false;
  std::optional<std::string> TagTmpGas;  // the gas temperature box's tag
};
SelezioniPagina AggiornaPaginaConfigurazione(const ContestoSecondaLinea& c, const ListeOpzioni& l, int minimoSld,
                                             int massimoSld);

// ---- edits

// The controls whose choice queues an edit.
enum class Comando : uint8_t {
  CmbSwtchRpm,
  CmbSwtchDelay,
  CmbSwtchForce,
  CmbSwtchSeq,
  CmbSwtchSovra,
  CmbSwtchDrect,
  CmbService,
  OptTypFuel,
  CmbSwtchLambda,
  CmbMinOn,
  CmbSwtchBar,
  CmbSwtchDelayPress,
  CmbEmptyGas,
  SldBadBit,
  ChkTurbo,
  CmbSwtchBobine,
  CmbTpyGLS,
  CmbAbilTemp,
  CmbTipoSequenza,
};

struct Esito {
  bool Accodato = false;  // an edit is pending
  std::string Motivo;     // why nothing was queued (empty: nothing to say)
};

// The choice of item `indice` reading `voce` (the slider's value as its index; the
// check box's state and the fuel option as 0/1).
Esito Modifica(ContestoSecondaLinea& c, Comando comando, int indice, std::string_view voce);

// A new switching temperature, and the delay then preselected for it (nothing when
// the delay list is empty).
Esito CmbSwtchTemp(ContestoSecondaLinea& c, std::string_view temperatura, const std::optional<std::string>& ritardo);

// The injector type of entry `indice`: id, injector times and minimum opening; the
// minimum-opening item to show then, -1 when none.
Esito CmbTpyInj(ContestoSecondaLinea& c, int indice, const std::vector<std::string>& vociMinOn, int* selezioneMinOn);

// The cylinder count n: the cylinders beyond it off and every cylinder switched over
// to it (the switch-over starts the write).
Esito CmbSwtchCilindri(ContestoSecondaLinea& c, std::string_view voce);

// The ECU's cylinder capacity in its commissioning data (written back, flash saved).
// The question to ask first, naming old and new capacity; nothing when it cannot be
// changed (with the reason in *motivo).
std::optional<std::string> DomandaCapacita(const ContestoSecondaLinea& c, std::string_view voce, std::string* motivo);
Esito CambiaCapacita(ContestoSecondaLinea& c, std::string_view voce);

// Block 7 as the ECU holds it is known (read, or loaded offline): its controls may
// edit it. Not while a reading after a (re)connection or a write is still to come.
bool Blocco7Letto(const ContestoSecondaLinea& c);

// The index of the injector type whose id is the ECU's: the last match (refresh) or
// the first (after a declined change); -1 when none.
int IndiceTipoIniettore(const ContestoSecondaLinea& c, bool ultimo);

// The default file the reset answer asks for: 0 LPG, 1 CNG; "" for any other.
std::string FileReset(const std::string& cartellaRadice, int risposta);

// The save's path: ".tzv" added to a name without an extension.
std::string PercorsoSalvataggio(const std::string& scelto);

}  // namespace LogicaConfigurazione
