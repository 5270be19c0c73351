// The auto-calibration's parameter file (plain or scrambled) and a preset's pressure
// compensation line, the same bytes as each: a read either takes every key's value
// within the range the calibration works with (0 where 0 switches a step off) or
// refuses, names why and leaves the parameters exactly as they were; the compensation
// is taken whole or not at all.
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModBlck.h"
#include "main/pages/autocal/ModTaratura.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace {

const ModelloEcu& ModelloSpedito() {
  static ModelloEcu m;
  static const bool letto = [] {
    ImpostazioniProgramma i;
    ModBlck::LeggiFileImpostazioni(GSK_SOURCE_DIR "/data/bin/SetBrm.ini", m, i, false);
    return true;
  }();
  (void)letto;
  return m;
}

bool NelCampo(double v, const ModTaratura::ParametroTaratura& c) {
  return (v >= c.Minimo && v <= c.Massimo) || (c.ZeroAmmesso && v == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string percorso = Fuzz::Scrivi("BrimTun.Txt", Fuzz::Testo(dati, n));
  for (bool cng : {false, true}) {
    ModTaratura::ParametriTaratura p;
    p.RpmMinimi = 777;  // a value of an earlier read
    const ModTaratura::ParametriTaratura prima = p;
    const ModTaratura::EsitoParametri e = ModTaratura::LeggiParametriTaratura(percorso, cng, p);
    if (!e.Letto) {
      Fuzz::Verifica(!e.Errore.empty(), "a refusal says why");
      Fuzz::Verifica(p == prima, "a refused file changes nothing");
      continue;
    }
    for (const ModTaratura::ParametroTaratura& c : ModTaratura::Chiavi()) {
      const double v = c.Tipo == ModTaratura::TipoParametro::Reale ? p.*(c.Reale) : p.*(c.Intero);
      const double vecchio = c.Tipo == ModTaratura::TipoParametro::Reale ? prima.*(c.Reale) : prima.*(c.Intero);
      Fuzz::Verifica(v == vecchio || NelCampo(v, c), "every value read lies in its range");
    }
  }

  ModelloEcu modello;
  modello.TabellaBlocchi = ModelloSpedito().TabellaBlocchi;
  RecBloccoEcu b9 = modello.TabellaBlocchi[BLOCCO_COMP_PRESSIONE];
  const RecBloccoEcu prima = b9;
  if (!ModTaratura::LeggiCompensazionePressione(percorso, b9, modello))
    Fuzz::Verifica(b9 == prima, "a compensation not taken changes nothing");
  else
    Fuzz::Verifica(ModBlck::DecodificaVariabili(b9.UltimaRisposta, b9).Completa(), "a compensation covers the block");
  (void)ModTaratura::RicentraCompensazionePressione(n > 0 ? dati[0] * 40 : 500, b9, percorso, modello);
  return 0;
}
