#pragma once
// The second-line tool's factory: the only place that creates its windows and binds
// their hooks to the layer, so the program and its tests build them alike.

#include <memory>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/FrmDiz.h"
#include "secondline/shell/FrmStatoCollegamento.h"

class FabbricaZU740 {
 public:
  explicit FabbricaZU740(ContestoSecondaLinea& c) : c_(c) {}

  // The dictionary choice window the layer shows (FrmDiz).
  SceltaDizionario& Scelta() { return scelta_; }

  // The main window, loaded, its timers not yet running, bound to the layer's hooks it
  // serves; it must outlive the polling (the program closes it last).
  std::unique_ptr<FrmStatoCollegamento> CreaFinestraPrincipale();

 private:
  ContestoSecondaLinea& c_;
  SceltaDizionarioFrmDiz scelta_;
};

namespace ZU740 {

// The start-up with the program's factory: the dictionary chosen in FrmDiz when
// needed, then the main window shown with its timers running. The window; nothing
// when the start-up ended the program (no dictionary).
std::unique_ptr<FrmStatoCollegamento> Avvia(ContestoSecondaLinea& c, FabbricaZU740& fabbrica);

}  // namespace ZU740
