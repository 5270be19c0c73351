#pragma once
// The main window's texts from the dictionary, without a window: which dictionary
// position goes to which caption, tab title, tool tip, list item or kept text, the
// ECU error table, and the pass that turns a loaded dictionary into the list of
// assignments the window applies in order.
//
// The positions: a fixed block 0..75; the ECU error entries from 77 up to the entry
// that reads exactly "[END_ERROR_ECU]" (E); the block E+1..E+95 after it; and three
// sections found by their marker entries ("[FrmInj]", "[Frm_AbilAutoAdat]",
// "[Frm_UpDate]", blanks around them not counted), of which the main window borrows a
// few entries.

#include <cstddef>
#include <string>
#include <vector>

#include "secondline/link/DizionarioSecondaLinea.h"
#include "secondline/link/TestiConservati.h"

namespace TestiFrmZU315 {

// Where a row's position lies.
enum class Zona : int {
  Fissa,         // the position itself
  DopoErrori,    // E + the offset
  SezioneInj,    // the "[FrmInj]" marker + the offset
  SezioneAdat,   // the "[Frm_AbilAutoAdat]" marker + the offset
  SezioneUpDate  // the "[Frm_UpDate]" marker + the offset
};

// What a row's text goes to.
enum class Bersaglio : int {
  Titolo,    // the window's caption: the text + " - " + the release
  Caption,   // a control's (or a menu's, a frame's) caption
  Scheda,    // tab `Indice`'s title: the text + Aggiunta
  ToolTip,   // a control's tool tip
  Testo,     // a kept text
  Accoda,    // a kept text gets Aggiunta + the text appended
  Elemento,  // an item appended to the list `Nome`
  Svuota,    // the list `Nome` emptied (takes no text)
  Vuota,     // the control's caption emptied (takes no text)
};

inline constexpr int NESSUN_INDICE = -1;

struct Riga {
  TestiFrmZU315::Zona Zona;
  int Scarto;
  Bersaglio Tipo;
  const char* Nome;      // the control (Caption, ToolTip, Elemento, Svuota, Vuota)
  int Indice;            // the array element, or the tab; NESSUN_INDICE
  const char* Aggiunta;  // appended to a caption or tab title; the separator of Accoda
  IdTesto Testo;         // Testo, Accoda, Titolo
};

// Every row in the order the pass applies them.
const std::vector<Riga>& Righe();

inline constexpr const char* FINE_ERRORI = "[END_ERROR_ECU]";
inline constexpr const char* SEZIONE_INJ = "[FrmInj]";
inline constexpr const char* SEZIONE_ADAT = "[Frm_AbilAutoAdat]";
inline constexpr const char* SEZIONE_UPDATE = "[Frm_UpDate]";

// One thing the window does.
struct Assegnazione {
  Bersaglio Tipo;
  std::string Nome;
  int Indice = NESSUN_INDICE;
  std::string Testo;
};

struct EsitoTesti {
  std::vector<Assegnazione> Assegnazioni;
  // The pass ended at a position the dictionary does not have (a short file, or a
  // section whose marker is missing); the rest kept what it had.
  bool Interrotto = false;
  size_t PosizioneMancante = 0;
  // No "[END_ERROR_ECU]" among the 256 entries after 76: the block after it kept its
  // captions.
  bool FineErroriMancante = false;
  // The kept texts the pass did not reach and that hold nothing yet: they show their
  // built-in text.
  std::vector<IdTesto> Predefiniti;
  bool Riuscito() const { return !Interrotto && !FineErroriMancante; }
};

// The pass over d.TestiDizionario: the kept texts (d.Testi) and the ECU error table
// (d.ElencoErroriEcu) filled, the assignments for the window returned in order.
EsitoTesti CaricaTestiDizionario(DizionarioSecondaLinea& d, const std::string& rilascio);

// The text the user is told when the pass over d did not succeed ("" when it did):
// it names the dictionary's file.
std::string TestoAvviso(const DizionarioSecondaLinea& d, const EsitoTesti& e);

}  // namespace TestiFrmZU315
