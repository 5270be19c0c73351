#pragma once
// The scan tool window's rules, free of widgets: its views, the two gates (request
// buttons and live values), the request step that turns one flag per tick into a
// pending code, the hidden target and priority fields of block 19, the live value
// text of a monitored PID, and the HTML report.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/Shell.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"
#include "main/session/RichiesteTester.h"

namespace LogicaTester {

enum VistaTester : int32_t {
  VISTA_SELEZIONE = 1,
  VISTA_VALORI = 2,
  VISTA_FREEZE_FRAME = 3,
  VISTA_ERRORI = 4,
  VISTA_VIN = 5,
  VISTA_ERRORI_PENDENTI = 6,
};

// The window's dictionary entries, counted from the first entry after the marker.
inline constexpr const char* MARCATORE = "[FrmTestOBD]";
inline constexpr int32_t VOCE_SEL = 0;
inline constexpr int32_t VOCE_PID = 1;
inline constexpr int32_t VOCE_FREEZE = 2;
inline constexpr int32_t VOCE_ERRORI = 3;
inline constexpr int32_t VOCE_VIN = 4;
inline constexpr int32_t VOCE_CANCELLA = 5;
inline constexpr int32_t VOCE_NESSUNO_SLOT = 6;
inline constexpr int32_t VOCE_TITOLO_PID = 7;
inline constexpr int32_t VOCE_TITOLO_DESCRIZIONE = 8;
inline constexpr int32_t VOCE_PID_FISSO = 25;
inline constexpr int32_t VOCE_PENDENTI = 26;
inline constexpr int32_t VOCE_ERRORE_PRIORITA = 27;
inline constexpr int32_t VOCE_SENZA_ECU = 28;
inline constexpr int32_t VOCE_CAMPO_ERRATO = 29;
// The messages of a report that cannot be opened (see MessaggioApertura).
inline constexpr int32_t VOCE_FILE_NON_TROVATO = 30;
inline constexpr int32_t VOCE_NESSUNA_ASSOCIAZIONE = 31;
inline constexpr int32_t VOCE_ERRORE_SCONOSCIUTO = 32;

inline constexpr const char* ERRORE_TARGET = "TxtTarget.Text: Error!, 8 number";

// Block 19: the eight target values and the six priority values, in field order.
inline constexpr int32_t ELEMENTI_TARGET[8] = {52, 53, 54, 55, 56, 57, 58, 59};
inline constexpr int32_t ELEMENTI_PRIORITA[6] = {16, 17, 18, 19, 60, 61};

// The request buttons' gate: OBD present (block 2 element 2 bit 2), a protocol other
// than "GENERIC" (block 12 element 1 not 11), an OBD ECU that answers (block 12
// element 0 above 0), the engine running (block 1 element 37 bit 0).
bool CancelloTasti(const ModelloEcu& m);
// The live values' gate: the same with block 14 element 1 for the protocol and
// block 19 element 0 (a monitored PID) for the answering ECU.
bool CancelloValori(const ModelloEcu& m);
// Block 2 element 0 non-zero: the ECU clears the MIL itself, the car's services are off.
bool ClearMilDellaCentralina(const ModelloEcu& m);

// The request flags (the controls' Tag texts; empty = none).
struct Richieste {
  std::string GrdPid, TxtTarget, CmdFreeze, CmdError, CmdHide, CmdClearMil, CmdVin;
  bool Nessuna() const {
    return GrdPid.empty() && TxtTarget.empty() && CmdFreeze.empty() && CmdError.empty() && CmdHide.empty() &&
           CmdClearMil.empty() && CmdVin.empty();
  }
};

// What one request step did.
struct Passo {
  int32_t Codice = 0;         // the code posted, 0 none
  bool Disabilita = false;    // the window waits for the executor
  bool RifiutatoOffline = false;  // a car service asked with no ECU: the flag is dropped
};

// The first flag in order (PID choice, hidden fields, FREEZE, ERRORS, HIDE, ERASE
// through the ECU, ERASE through the car, VIN) is posted; its flag is emptied once
// posted. A car service (codes 90..95) needs the ECU: offline its flag is dropped and
// nothing is posted. The ECU's own clear-MIL request fills block 2's write list.
Passo PassoRichieste(Richieste& r, ComandiPendenti& comandi, bool offline);

// The hidden fields from block 19: the numbers joined by single blanks.
std::string TestoTarget(const RecBloccoEcu& blocco19);
std::string TestoPriorita(const RecBloccoEcu& blocco19);

// Reads both fields into the 14-entry write list. The first 8 (target) and 6
// (priority) tokens at single blanks must each be a decimal whole number that the
// element's type holds; later tokens are ignored. On any refusal the list is left as
// it was and the reason returned: ERRORE_TARGET for fewer than 8 target numbers,
// VOCE_ERRORE_PRIORITA's text for fewer than 6 priority numbers, VOCE_CAMPO_ERRATO's
// followed by the token for a token that is no such number.
struct ErroreCampi {
  int32_t Voce = -1;     // dictionary entry, -1: the fixed text
  std::string Testo;     // the fixed text, or the token added after the entry
};
std::optional<ErroreCampi> LeggiCampiNascosti(std::string_view target, std::string_view priorita,
                                              const RecBloccoEcu& blocco19, ListaScrittura& lista);

// The four-character value text of the PID monitored in slot s (block 18 elements
// 5 + 4s, 6 + 4s, 3 + 4s, 4 + 4s: bytes C, D, A, B); "" for a slot outside 0..15.
std::string ValoreSlot(const RecBloccoEcu& blocco18, int32_t slot);

// ---- The scan report --------------------------------------------------------------
inline constexpr const char* MARCA_TITOLO = "<!--tab_C0-->";
inline constexpr const char* MARCA_INTESTAZIONE = "<!--tab_C1-->";
inline constexpr const char* MARCA_RIGHE = "<!--tab_C2-->";

// "&", "<" and ">" as character references.
std::string EscapeHtml(std::string_view testo);
// The template with its three markers replaced: the heading (caption of the view's
// button, "----" for no view, then the date text), the header row from grid row 0
// and one row per visible grid row, with the view's columns.
std::string CostruisciReport(std::string_view modello, int32_t vista, std::string_view didascalia,
                             std::string_view dataOra, const ModTester::GrigliaRisultati& griglia);

inline constexpr const char* FILE_MODELLO_REPORT = "\\LNG\\scan.html";
inline constexpr const char* FILE_REPORT = "\\LNG\\ScanOut.html";
using ApriReport = std::function<Piattaforma::EsitoApertura(std::string_view percorso)>;
// The scan tool's dictionary entry after its marker, in the current language.
using VoceTester = std::function<std::string(int32_t voce)>;
// The message for a failed opening, from the dictionary (VOCE_FILE_NON_TROVATO,
// VOCE_NESSUNA_ASSOCIAZIONE, VOCE_ERRORE_SCONOSCIUTO) or, where it has none, "File not
// found", "No association for file extension" or "Unknown error".
std::string MessaggioApertura(Piattaforma::EsitoApertura esito, const VoceTester& voce = {});
// Writes the report (the old one removed first, the new one written whole) and opens
// it. "" when it was opened; otherwise the message to show. A template that cannot
// be read, or a report that cannot be written, is told and nothing is opened.
std::string CreaReportScansione(std::string_view cartellaRadice, int32_t vista, std::string_view didascalia,
                                std::string_view dataOra, const ModTester::GrigliaRisultati& griglia,
                                const ApriReport& apri, const VoceTester& voce = {});

}  // namespace LogicaTester
