/*
 * Lets the modeling page ask for adaptivity to be suspended, queues the change and follows it to
 * its result. DisabilitaProcessoAdattativo opens the prompt, Rispondi takes the answer, and
 * VerificaSospensione is then polled until it gives a final result. Ripristina and ChiusuraPrompt
 * undo a yes. State is shared through the prompt record and block 2's edit mask in the context.
 */
#include "secondline/calibration/SospensioneAdattivita.h"

#include "common/CampiSecondaLinea.h"

namespace ModSospensioneAdattivita {
namespace {

namespace B2 = CampiSecondaLinea::Blocco2;
constexpr uint8_t ADATTIVITA = 0x01;

// Bit 0 flipped in block 2's edit mask, combined with what is pending; the block to be
// written at the next request slot.
void Inverti(ContestoSecondaLinea& c) {
  c.Dati.ModificheBlocco2.OpzioniBlocco2 ^= ADATTIVITA;
  c.Richieste.RitardoScritturaBlocco2 = 1;
}

}  // namespace

bool ModificheBloccate(const ContestoSecondaLinea& c) {
  const uint8_t o = c.Dati.Blocco2.OpzioniBlocco2;
  return (o & ADATTIVITA) != 0 && (o & B2::BIT_MAPPA_DINAMICA) != 0;
}

bool DisabilitaProcessoAdattativo(const ContestoSecondaLinea& c, RecSospensioneAdattivita& s,
                                  const std::function<bool()>& apri) {
  if (!ModificheBloccate(c)) return false;
  if (!s.PromptAperto) {
    s.RispostaAbilAutoAdat = RISPOSTA_ADATTIVITA_NESSUNA;
    s.VerificaInCorso = false;
  }
  // Set before apri runs, so code called from it already sees the prompt as open; a failed opening
  // clears it again. A prompt already open keeps its answer.
  s.PromptAperto = true;
  if (apri && apri()) return true;
  s.PromptAperto = false;
  return false;
}

bool Rispondi(ContestoSecondaLinea& c, RecSospensioneAdattivita& s, uint8_t risposta) {
  s.RispostaAbilAutoAdat = risposta;
  if (risposta != RISPOSTA_ADATTIVITA_SI) return false;
  Inverti(c);
  c.Dati.SospensioneAdattivitaInCoda = true;
  s.VerificaInCorso = true;
  return true;
}

bool Ripristina(ContestoSecondaLinea& c, RecSospensioneAdattivita& s) {
  s.VerificaInCorso = false;
  s.RispostaAbilAutoAdat = RISPOSTA_ADATTIVITA_NO;
  c.Dati.SospensioneAdattivitaInCoda = false;
  // With options 0x11 and mask 0x01 still pending, previsto is 0x10: bit 0 is off, so Inverti
  // brings the mask back to 0 and the unsent suspension cancels out.
  const uint8_t previsto = c.Dati.Blocco2.OpzioniBlocco2 ^ c.Dati.ModificheBlocco2.OpzioniBlocco2;
  if ((previsto & ADATTIVITA) != 0) return false;
  Inverti(c);
  return true;
}

void Chiuso(RecSospensioneAdattivita& s) {
  s.RispostaAbilAutoAdat = RISPOSTA_ADATTIVITA_NO;
  s.PromptAperto = false;
  s.VerificaInCorso = false;
}

void ChiusuraPrompt(ContestoSecondaLinea& c, RecSospensioneAdattivita& s) {
  // Must come before Chiuso, which overwrites the yes this test needs.
  if (s.RispostaAbilAutoAdat == RISPOSTA_ADATTIVITA_SI) Ripristina(c, s);
  Chiuso(s);
}

EsitoSospensione VerificaSospensione(const ContestoSecondaLinea& c, RecSospensioneAdattivita& s) {
  if (!s.VerificaInCorso) return EsitoSospensione::Nessuno;
  const RichiesteEcu& r = c.Richieste;
  const bool inAttesa = r.RitardoScritturaBlocco2 > 0 || r.RICH_SCRIVI_BLOCCO2 || r.RICH_LEGGI_BLOCCO2 ||
                        (c.Dati.ModificheBlocco2.OpzioniBlocco2 & ADATTIVITA) != 0;
  if (inAttesa) return EsitoSospensione::InAttesa;
  s.VerificaInCorso = false;
  return (c.Dati.Blocco2.OpzioniBlocco2 & ADATTIVITA) != 0 ? EsitoSospensione::NonSospesa
                                                           : EsitoSospensione::Sospesa;
}

}  // namespace ModSospensioneAdattivita
