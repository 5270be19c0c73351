#pragma once
// Suspending the ECU's automatic adaptivity for a manual change of the modeling line
// (ModSospensioneAdattivita), the rules the Modeling page and the prompt window
// FrmAbilAutoAdat share.
//
// While block 2 has both adaptivity (bit 0 of its options) and the dynamic map (bit 4)
// on, the ECU would undo a manual edit: the page refuses it and asks whether to
// suspend adaptivity. A yes queues the suspension, a flip of bit 0, as block 2's edit
// (for that byte the edit record holds a mask of bits to invert) with block 2's write
// countdown at 1; the prompt then stays on screen as a blinking button that switches
// adaptivity back on the same way.
//
// A flip is combined with any mask still pending by exclusive or, so a queued toggle
// is never lost, and the restore flips bit 0 only when adaptivity is off as the ECU
// will have it (block 2 as last read with the pending mask applied): adaptivity on
// with other option bits set stays on.
//
// The block-2 encoder sets bit 0 in every write but the one that carries the
// suspension, which it sends with the bit clear. Once block 2 has been written and
// read back after the suspension was queued, VerificaSospensione tells whether the
// ECU has adaptivity off (an ECU may still refuse it).

#include <cstdint>
#include <functional>

#include "secondline/link/ContestoSecondaLinea.h"

// The prompt's answer, program-wide (RispostaAbilAutoAdat): 0 while unanswered, 1 when
// the prompt was closed without a yes (or restored after it), 2 after a yes.
inline constexpr uint8_t RISPOSTA_ADATTIVITA_NESSUNA = 0;
inline constexpr uint8_t RISPOSTA_ADATTIVITA_NO = 1;
inline constexpr uint8_t RISPOSTA_ADATTIVITA_SI = 2;

struct RecSospensioneAdattivita {
  uint8_t RispostaAbilAutoAdat = RISPOSTA_ADATTIVITA_NESSUNA;
  // The prompt is on screen (asking, or as the restore button).
  bool PromptAperto = false;
  // The suspension was queued and block 2 has not been read back since its write.
  bool VerificaInCorso = false;
};

namespace ModSospensioneAdattivita {

// Adaptivity and the dynamic map both on in block 2 as last read: modeling edits are
// refused.
bool ModificheBloccate(const ContestoSecondaLinea& c);

// The installer's yes stands: the prompt is on screen as its restore button.
inline bool SospensioneInPiedi(const RecSospensioneAdattivita& s) {
  return s.PromptAperto && s.RispostaAbilAutoAdat == RISPOSTA_ADATTIVITA_SI;
}

// The page's refused edit: when adaptivity and the dynamic map are both on, the prompt
// is shown (apri; brought to the front when already open) and its answer will come
// through Rispondi. False when the prompt is not needed or could not be shown.
bool DisabilitaProcessoAdattativo(const ContestoSecondaLinea& c, RecSospensioneAdattivita& s,
                                  const std::function<bool()>& apri);

// The prompt's answer. A yes queues the suspension (bit 0 flipped, block 2's write
// countdown at 1) and starts its check; true when it was queued.
bool Rispondi(ContestoSecondaLinea& c, RecSospensioneAdattivita& s, uint8_t risposta);

// The restore: bit 0 flipped back when adaptivity will be off, with block 2's write
// countdown at 1; true when the flip was queued. The check of the suspension ends.
bool Ripristina(ContestoSecondaLinea& c, RecSospensioneAdattivita& s);

// The prompt has closed: answer 1, its check over.
void Chiuso(RecSospensioneAdattivita& s);

// The prompt's window closing by any way (No, its close box, the restore button, the
// check's failure): after a yes still standing the restore is queued as the restore
// button does; before any answer nothing. Then as Chiuso.
void ChiusuraPrompt(ContestoSecondaLinea& c, RecSospensioneAdattivita& s);

enum class EsitoSospensione : uint8_t {
  Nessuno,      // no suspension being checked
  InAttesa,     // block 2 not yet written and read back
  Sospesa,      // the ECU has adaptivity off
  NonSospesa,   // block 2 read back after the write still has adaptivity on
};
// Whether the queued suspension reached the ECU: once its write countdown is over, no
// block-2 write or read is pending and the mask has gone out, block 2 as read back
// tells. A final answer ends the check.
EsitoSospensione VerificaSospensione(const ContestoSecondaLinea& c, RecSospensioneAdattivita& s);

}  // namespace ModSospensioneAdattivita
