#pragma once
// The misc settings page's rules without widgets: the port options, the log replay
// reader, the manual filter, the ECU data text, the production-data values and the
// live variables list.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ElencaPorte.h"
#include "main/link/BloccoEcu.h"

namespace LogicaMisc {

// ---- Ports ---------------------------------------------------------------------

inline constexpr int NUMERO_OPZIONI_PORTA = 8;

struct OpzionePorta {
  std::string Didascalia;
  std::string Tag = "-1";
  bool Visibile = false;
};

struct EsitoPorte {
  std::array<OpzionePorta, NUMERO_OPZIONI_PORTA> Opzioni;
  // The list was empty or began with a negative number: the port-list error box is due
  // (once per connect).
  bool ElencoNonValido = false;
};

// Sorts the list in place by port number (equal numbers keep their order), then
// builds the eight options: "Usb" (hidden with port type 2), "Com nn" with at least two
// digits and the whole number above 99, " (BT)" for a Bluetooth port; options beyond
// the list hidden with Tag "-1". A first number below 0 becomes 0.
EsitoPorte ElencaPorte(std::vector<RecPorta>& lista, int32_t tipoPort);

// Which options a port number selects: empty (leave the selection) for p below 0,
// otherwise true for each option whose Tag reads as p.
std::optional<std::array<bool, NUMERO_OPZIONI_PORTA>> SelezionePorta(
    const std::array<std::string, NUMERO_OPZIONI_PORTA>& tags, int32_t p);

// The one line of the port file for an option's Tag ("" for a search).
std::string RigaFilePorta(std::string_view tag);

// ---- Log replay ------------------------------------------------------------------

struct Replay {
  std::vector<std::string> Trame;  // reply frames as hexadecimal text
  std::vector<int32_t> Tempi;      // their times in ms
};

// Reads the reply lines ("<time> R <frame>") of a log. Every reply line must carry a
// decimal time and a hexadecimal frame or none (an empty frame is an entry); a bad
// line or a log without reply lines gives an empty result and the reason in errore.
std::optional<Replay> LeggiReplay(std::string_view contenuto, std::string& errore);

// ---- Manuals ---------------------------------------------------------------------

// The word a manual name must hold when only the current language's manuals are
// listed: the first four characters of the language name.
std::string ParolaLingua(std::string_view nomeLingua);
// The word a listed manual name must not hold in this brand's build.
std::string ParolaEsclusa(bool marchioB);
// Case-sensitive; an empty word is no condition.
bool ManualeElencato(std::string_view nome, std::string_view parola, std::string_view esclusa);

// ---- ECU data text and production data ---------------------------------------------

inline constexpr int NUMERO_DATI_COLLAUDO = 8;

// The six lines of the ECU data text, each ending in CR LF. voci holds the entries
// "[ABOUT]" + 0 .. + 12 of the current language (missing ones empty); collaudo is
// block 5 (a missing element reads "-"). Without a firmware image (identitaFile is
// IdentitaFirmwareAssente()) its line reads "---".
std::string TestoDatiCentralina(const std::vector<std::string>& voci, const RecBloccoEcu& collaudo,
                                std::string_view identita, std::string_view identitaFile);

// Block 5 element k as the box shows it ("" when the block has no element k).
std::string TestoDatoCollaudo(const RecBloccoEcu& collaudo, int32_t k);

// A production-data value typed into box k: a number in the user's form, rounded
// halves to even, that element k's type can hold (the raw value is value / multiplier).
// Empty with the reason when it is not.
std::optional<int32_t> ValoreCollaudo(const RecBloccoEcu& collaudo, int32_t k, std::string_view testo,
                                      std::string_view separatore, std::string& errore);

// ---- Live variables window -------------------------------------------------------

inline constexpr int NUMERO_VARIABILI_LIVE = 54;

// The 54 lines of block 1's values, joined with CR LF (none after the last); a value
// the block does not hold reads "-".
std::string TestoVariabiliLive(const std::vector<int32_t>& valori);

}  // namespace LogicaMisc
