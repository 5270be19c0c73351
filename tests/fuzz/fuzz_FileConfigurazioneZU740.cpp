// The second-line configuration file (.Xar / .tzv). The checked reader either refuses
// the text, the fault's text naming the section and the caller's content left as it
// was, or gives every section at its length (block 7 and the lean-out table may be
// absent) and 192 finite corrections; what it gives, written again, reads back the
// same. The sample loader always gives four tables of 240 bytes.
#include <cmath>
#include <string>

#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/link/DizionarioSecondaLinea.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace F = FileConfigurazioneZU740;

namespace {

bool StessiDati(const F::DatiFileConfigurazione& a, const F::DatiFileConfigurazione& b) {
  return a.Blocco2 == b.Blocco2 && a.Blocco3 == b.Blocco3 && a.Blocco7 == b.Blocco7 &&
         a.CompTempGas == b.CompTempGas && a.CompTempRid == b.CompTempRid && a.CompPress == b.CompPress &&
         a.CompSmag == b.CompSmag && a.Campioni[F::CAMPIONI_CORRETTI] == b.Campioni[F::CAMPIONI_CORRETTI];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);

  for (const auto& c : F::LeggiCampioni(testo)) Fuzz::Verifica(c.size() == F::LUNGHEZZA_CAMPIONI, "240 samples");

  F::ContenutoFileConfigurazione contenuto;
  contenuto.Dati.Blocco2 = "untouched";
  F::GuastoFileConfigurazione errore;
  if (!F::Leggi(testo, contenuto, errore)) {
    // The refusal's text, in the built-in English of a dictionary without the
    // section, names the section at fault.
    const std::string guasto = F::TestoGuasto(DizionarioSecondaLinea{}, errore);
    Fuzz::Verifica(!errore.Sezione.empty() && guasto.find(errore.Sezione) != std::string::npos,
                   "a refusal names the section");
    Fuzz::Verifica(contenuto.Dati.Blocco2 == "untouched", "a refused file changes nothing");
    return 0;
  }
  const F::DatiFileConfigurazione& d = contenuto.Dati;
  Fuzz::Verifica(d.Blocco2.size() == F::LUNGHEZZA_BLOCCO2 && d.Blocco3.size() == F::LUNGHEZZA_BLOCCO3,
                 "blocks 2 and 3 whole");
  Fuzz::Verifica(d.Blocco7.empty() || d.Blocco7.size() == F::LUNGHEZZA_BLOCCO7, "block 7 whole or absent");
  Fuzz::Verifica(d.CompTempGas.size() == F::VOCI_COMPENSAZIONE && d.CompTempRid.size() == F::VOCI_COMPENSAZIONE &&
                     d.CompPress.size() == 2 * F::VOCI_COMPENSAZIONE,
                 "compensation tables whole");
  Fuzz::Verifica(contenuto.HaCompSmag ? d.CompSmag.size() == 2 * F::VOCI_COMPENSAZIONE : d.CompSmag.empty(),
                 "lean-out table whole or absent");
  Fuzz::Verifica(d.Campioni[F::CAMPIONI_CORRETTI].size() == F::LUNGHEZZA_CAMPIONI, "corrected samples whole");
  for (float v : d.Correzione) Fuzz::Verifica(std::isfinite(v), "finite corrections");

  // Written again, as the tool writes one: the lean-out table always there (all zero
  // for a file that had none), then read back.
  F::DatiFileConfigurazione w = d;
  if (!contenuto.HaCompSmag) w.CompSmag.assign(2 * F::VOCI_COMPENSAZIONE, '\0');
  for (const char* separatore : {",", "."}) {
    const std::string scritto = F::Componi(w, "ZU740", "01/01/2027 00:00:00", separatore);
    F::ContenutoFileConfigurazione riletto;
    F::GuastoFileConfigurazione e;
    Fuzz::Verifica(F::Leggi(scritto, riletto, e), "a written file reads back");
    Fuzz::Verifica(riletto.HaCompSmag && StessiDati(w, riletto.Dati), "the sections read back as written");
    for (size_t k = 0; k < F::VOCI_CORREZIONE; ++k) {
      const float a = d.Correzione[k], b = riletto.Dati.Correzione[k];
      Fuzz::Verifica(a == b || std::fabs(a - b) <= 1e-6f * std::fabs(a), "corrections to seven digits");
    }
  }
  return 0;
}
