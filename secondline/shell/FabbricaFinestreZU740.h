#pragma once
// What the main window asks of the program's factory: its pages, the tool's windows,
// the menu functions other parts carry out, and the guided calibration's states. The
// classes live in libraries above the shell's, so the window cannot name them: the
// program's factory (secondline/FabbricaZU740) creates them and binds their hooks,
// and for whatever it does not give, the window shows a placeholder that says so.

#include <cstdint>

#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/shell/AmbientePaginaZU740.h"
#include "secondline/shell/PaginaZU740.h"

// The guided calibration's states, run by the main window's 250 ms timer.
class GestoreTaratura {
 public:
  virtual ~GestoreTaratura() = default;
  // Runs the handler of the state, which sets the next state itself; false when the
  // state has none (the calibration then aborts).
  virtual bool EseguiStato(uint8_t stato) = 0;
  // The calibration starts (Yes on an idle page): the profile and parameters of the
  // fuel (0 LPG, 1 CNG) are loaded, the load-point wait among them.
  virtual void CaricaProfili(uint8_t carburante) = 0;
  // Yes on the end screen: the finished calibration kept. False when the ECU did not
  // take it (the end screen stays, Yes stays disabled until its next tick).
  virtual bool Applica() = 0;
};

class FabbricaFinestreZU740 {
 public:
  virtual ~FabbricaFinestreZU740() = default;

  // The page of SstMain with that index, a child of genitore, its hooks bound to the
  // handle; nullptr when this program has not built it. Asked once per page, in index
  // order, at the window's creation.
  virtual PaginaZU740* CreaPagina(IdPagina id, AmbientePaginaZU740& ambiente, QWidget* genitore) = 0;
  // Shows the window (made at its first showing); false when this program has none.
  virtual bool MostraFinestra(IdFinestra id, AmbientePaginaZU740& ambiente) = 0;
  // Carries out a menu function; false when this program has none.
  virtual bool EseguiFunzione(IdFunzione id, AmbientePaginaZU740& ambiente) = 0;
  // The guided calibration's states; nullptr when this program has none.
  virtual GestoreTaratura* Taratura(AmbientePaginaZU740& ambiente) = 0;
  // The main window unloads: the windows made so far are closed.
  virtual void ChiudiFinestre() = 0;
  // A long run took the ECU (or gave it back): the windows that edit it are shut (or
  // opened again), and one shown meanwhile is shown shut.
  virtual void ImpostaEsclusiva(bool impegnata) { (void)impegnata; }
  // The session asked the program to end: a window that must finish its work first
  // (the firmware update programming the ECU) says so at once and closes after it.
  // Called inside a wait for the line too, the moment the request is seen.
  virtual void AnnunciaFine() {}
};

// The names the placeholders and the not-available box give: a page's in English, a
// window's or a function's as the dictionary's entry (MessaggiFileZU740::Testo).
namespace NomiZU740 {
const char* NomePagina(IdPagina id);
MessaggiFileZU740::IdMessaggioFile NomeFinestra(IdFinestra id);
MessaggiFileZU740::IdMessaggioFile NomeFunzione(IdFunzione id);
// "<name> is not available in this version of the program".
inline constexpr const char* NON_DISPONIBILE = " is not available in this version of the program";
}  // namespace NomiZU740
