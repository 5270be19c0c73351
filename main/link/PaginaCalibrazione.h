#pragma once
// The page ids and the role every page form plays for the main window. The role is
// a plain interface so the link and the session can call it without knowing the
// widgets; the page forms (QWidgets) implement it.

#include <cstdint>

enum IdScheda : int32_t {
  SCHEDA_MONITOR = 0,
  SCHEDA_LOGGER = 1,
  SCHEDA_RETTA = 2,
  SCHEDA_DIAGNOSI_INIETTORI = 3,
  SCHEDA_AUTOTARATURA = 5,
  SCHEDA_MAPPA_ADATTATIVA = 6,
  SCHEDA_OBD = 7,
  SCHEDA_COMPENSAZIONI = 8,
  SCHEDA_AVANZATE = 10,
  SCHEDA_ERRORI = 11,
  SCHEDA_MATRICE = 12,
  SCHEDA_CENTRALINA = 13,
  SCHEDA_LAMBDA = 14,
  SCHEDA_SEQUENZA = 15,
  SCHEDA_MENU = 16,
  SCHEDA_COMMUTAZIONE = 17,
  SCHEDA_SENSORI = 18,
  SCHEDA_CARBURAZIONE = 19,
  SCHEDA_GESTIONE = 20,
  SCHEDA_CARICA_SALVA = 21,
  SCHEDA_DIAGNOSI = 22,
};

inline constexpr int32_t NUMERO_SCHEDE = 23;  // ids 0..22; 4 and 9 name no page

class PaginaCalibrazione {
 public:
  virtual ~PaginaCalibrazione() = default;
  virtual void CaricaLingua() {}        // captions from the dictionary
  virtual void RiempiCmbSwtch() {}      // combo lists from the table file
  virtual void AggiornaSelezioni() {}   // controls from the block table
  virtual void PreparaPagina() {}       // on entry
  virtual void AggiornaRealTime() {}    // 100 ms redraw
  // Block n of the block table was brought up to date from the ECU (a write the ECU
  // took and that was read back, or a command that read the block): the page redraws
  // what it shows of that block, and nothing for a block it does not show. Only the
  // open page and the floating windows on screen hear it; a page shows the blocks
  // afresh at its entry.
  virtual void BloccoAggiornato(int32_t /*blocco*/) {}
};
