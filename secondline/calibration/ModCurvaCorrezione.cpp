/*
 * Brings the line's Alfa and Offset inside the limits, rebuilds the correction curve from the
 * clamped points and clips it entry by entry, returning a code for the first limit met. The limits
 * are read from the calibration profile, whose two curve limits CaricaLimitiIniettore fills from
 * the injector type, so it has to run before LimitiDalProfilo for them to count. The caller's
 * points are changed in place, while the curve goes into the result table.
 */
#include "secondline/calibration/ModCurvaCorrezione.h"

#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Correzione.h"

namespace ModCurvaCorrezione {

namespace {
float S(double v) { return static_cast<float>(v); }
}  // namespace

LimitiCurva LimitiDalProfilo(const RecProfiloTaratura& p) {
  LimitiCurva l;
  l.AlfaMassimo = p.AlfaMassimo;
  l.AlfaMinimo = p.AlfaMinimo;
  l.OffsetMassimo = p.OffsetMassimo;
  l.OffsetMinimo = p.OffsetMinimo;
  l.LimiteSuperiore = p.LimiteCurvaSuperiore;
  l.LimiteInferiore = p.LimiteCurvaInferiore;
  l.OffsetMassimoVerifica = p.OffsetMassimoVerifica;
  l.OffsetMinimoVerifica = p.OffsetMinimoVerifica;
  return l;
}

uint8_t LimitaCurvaCorrezione(const TabelleSecondaLinea::TabellaCorrezione_t& sorgente,
                              TabelleSecondaLinea::TabellaCorrezione_t& risultato, RecMatricePuntiMod& punti,
                              const LimitiCurva& l, double tempoBenzinaMinimo) {
  uint8_t codice = LIMITE_NESSUNO;
  const float offMin = S(l.OffsetMinimo), offMax = S(l.OffsetMassimo);
  const float alfaMin = S(l.AlfaMinimo), alfaMax = S(l.AlfaMassimo);
  // The second bound only reports: with OffsetMinimo 0 and OffsetMinimoVerifica 0.1, an Offset of
  // 0.05 gives the code and stays 0.05. Alfa is tested only when neither Offset branch was taken.
  if (S(l.OffsetMinimoVerifica) >= punti.Offset || (offMin != 0 && offMin >= punti.Offset)) {
    codice = LIMITE_OFFSET_BASSO;
    if (offMin >= punti.Offset) punti.Offset = offMin;
  } else if (offMax <= punti.Offset || S(l.OffsetMassimoVerifica) <= punti.Offset) {
    codice = LIMITE_OFFSET_ALTO;
    if (offMax <= punti.Offset) punti.Offset = offMax;
  } else if (alfaMin >= punti.Alfa) {
    punti.Alfa = alfaMin;
    codice = LIMITE_ALFA_BASSO;
  } else if (alfaMax <= punti.Alfa) {
    punti.Alfa = alfaMax;
    codice = LIMITE_ALFA_ALTO;
  }

  risultato = sorgente;
  ModZU315::AggiornaPuntiMod(punti);
  ModZU315::CalcolaCurvaCorrezione(risultato, punti);

  const float superiore = S(l.LimiteSuperiore), inferiore = S(l.LimiteInferiore);
  const size_t ultima = risultato.size() - 8;
  for (size_t i = 0; i < ultima; ++i) {
    const float x = static_cast<float>(i) * ModZU315::PASSO_ASSE_BENZINA;
    // A NaN minimum time makes this comparison false, so no entry is clipped.
    if (!(x > tempoBenzinaMinimo)) continue;
    float basso = x * (alfaMin - 1) + offMin;
    // At x = 1.28 with AlfaMinimo 0.75 and OffsetMinimo 0 the line gives -0.32; a LimiteInferiore
    // of 2 raises it to 0.72.
    if (inferiore - x > basso) basso = inferiore - x;
    float alto = x * alfaMax + offMax;
    if (superiore < alto) alto = superiore;
    float& v = risultato[i];
    if (v < basso) {
      v = basso;
      // Only the first clipped entry sets the code; later ones are still clipped.
      if (codice == LIMITE_NESSUNO) codice = LIMITE_CURVA_BASSA;
    } else if (v > alto) {
      v = alto;
      if (codice == LIMITE_NESSUNO) codice = LIMITE_CURVA_ALTA;
    }
  }
  return codice;
}

void CaricaLimitiIniettore(ContestoSecondaLinea& c) {
  const auto& tipi = c.Tabelle.TabellaTipiIniettore;
  // An empty list has no element for the index below to reach.
  if (tipi.empty()) return;
  const int32_t i = ModZU315::TrovaIndiceTipoIniettore(c, c.Dati.Blocco3.TipoIniettore);
  const RecTipoIniettore& t = tipi[static_cast<size_t>(i)];
  RecProfiloTaratura& p = c.TabelleEcu.ProfiloTaratura;
  p.LimiteCurvaSuperiore = t.LimiteCurvaSuperiore;
  p.LimiteCurvaInferiore = t.LimiteCurvaInferiore;
}

}  // namespace ModCurvaCorrezione
