#pragma once
// The reset to defaults question as its opener uses it (the Configuration page's
// "Reset All"): the answer FrmResetParam leaves in StatoFrmZU315::RispostaResetParametri,
// the wait for it and the default configuration the answer queues.

#include <cstdint>
#include <string>

#include "secondline/shell/AmbientePaginaZU740.h"

namespace DomandaResetParametri {

inline constexpr int16_t IN_ATTESA = -1;
inline constexpr int16_t GPL = 0;     // the LPG defaults
inline constexpr int16_t METANO = 1;  // the CNG defaults
inline constexpr int16_t ANNULLATA = 2;
// The wait between two looks at the answer, µs (window messages run meanwhile).
inline constexpr double PASSO_ATTESA = 100000;

// The default configuration of an answer under the tool's root; "" for none.
inline std::string FileDefault(const std::string& radice, int16_t risposta) {
  if (risposta == GPL) return radice + "\\LNG\\Default.Xar";
  if (risposta == METANO) return radice + "\\LNG\\DefaultCng.Xar";
  return {};
}

// "Reset All": nothing while a configuration waits to be sent; otherwise the question
// shown, its answer awaited, the reply watchdog armed again and the chosen default
// queued for the slow step to load and send (the queue emptied for any other answer).
// The answer; IN_ATTESA when nothing was asked.
inline int16_t Chiedi(AmbientePaginaZU740& a) {
  TrasferimentiParametri& t = a.Trasferimenti();
  if (!t.FileConfigurazioneInAttesa.empty()) return IN_ATTESA;
  StatoFrmZU315& s = a.Stato();
  s.RispostaResetParametri = IN_ATTESA;
  if (!a.ApriFinestra(IdFinestra::FrmResetParam)) return IN_ATTESA;
  ContestoSecondaLinea& c = a.Contesto();
  while (s.RispostaResetParametri == IN_ATTESA) {
    if (s.RichiestaChiusura)
      s.RispostaResetParametri = ANNULLATA;
    else
      c.Orologio.Attendi(PASSO_ATTESA);
  }
  c.Comm.LoadWDogSend();
  t.FileConfigurazioneInAttesa = FileDefault(c.CartellaRadice, s.RispostaResetParametri);
  return s.RispostaResetParametri;
}

}  // namespace DomandaResetParametri
