#include "secondline/model/ModZU315Tabelle.h"

#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315Campioni.h"
#include "secondline/model/ModZU315Compensazioni.h"
#include "secondline/model/ModZU315Correzione.h"

namespace ModZU315 {
namespace {

// The corrected samples from the map page's grid. A request that cannot be served
// (no grid, or a cell the write refuses) is dropped: trying it again at every step
// would send nothing and keep the compensation read below it waiting for ever.
bool ScriviCampioniCorrettiDallaGriglia(ContestoSecondaLinea& c) {
  TabelleSecondaLinea& t = c.TabelleEcu;
  t.RifiutoCampioniCorretti.clear();
  if (!t.GrigliaMappetta) {
    t.RifiutoCampioniCorretti = "ScriviCampioniCorretti: no map grid to write";
    ModComm::ScriviLogRxTx(c, t.RifiutoCampioniCorretti, "");
    return true;
  }
  std::string rifiuto;
  const bool scritti = ScriviCampioniCorretti(c, *t.GrigliaMappetta, &rifiuto);
  if (!rifiuto.empty()) {
    t.RifiutoCampioniCorretti = rifiuto;
    return true;
  }
  return scritti;
}

}  // namespace

void CollegaGanciTabelle(ContestoSecondaLinea& c) {
  CollegaGanciCampioni(c);
  GanciTabelle& g = c.Richieste.Ganci;
  g.LeggiTabellaCorrezione = [](ContestoSecondaLinea& k) { return LeggiTabellaCorrezione(k); };
  g.LeggiCampioni = [](ContestoSecondaLinea& k) { return LeggiCampioni(k, k.Richieste.CampioniDaLeggere); };
  g.CancellaCampioniBenzina = [](ContestoSecondaLinea& k) { return CancellaCampioniBenzina(k); };
  g.LeggiCampioniCorretti = [](ContestoSecondaLinea& k) { return LeggiCampioni(k, CAMPIONI_CORRETTI); };
  g.CancellaCampioniGas = [](ContestoSecondaLinea& k) { return CancellaCampioniGas(k); };
  g.ScriviCampioniCorretti = ScriviCampioniCorrettiDallaGriglia;
  g.LeggiTabelleCompensazione = [](ContestoSecondaLinea& k) { return LeggiTabelleCompensazione(k); };
  g.ScriviTabellaCorrezione = [](ContestoSecondaLinea& k) {
    TabelleSecondaLinea& t = k.TabelleEcu;
    CalcolaCurvaCorrezione(t.TabellaCorrezione, t.MatricePuntiMod);
    return ScriviEVerificaTabellaCorrezione(k);
  };
  g.ScriviTabelleCompensazione = [](ContestoSecondaLinea& k) {
    return ScriviTabelleCompensazione(k, k.Richieste.CompensazioniDaScrivere);
  };
  g.CalcolaCurvaCorrezione = [](ContestoSecondaLinea& k) {
    CalcolaCurvaCorrezione(k.TabelleEcu.TabellaCorrezione, k.TabelleEcu.MatricePuntiMod);
  };
}

}  // namespace ModZU315
