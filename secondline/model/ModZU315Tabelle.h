#pragma once
// The ECU's tables on the polling step: which table operation serves each table
// request flag, and what the table write countdowns write when they run out. The
// context binds them when it is made, so every table flag has its action.
//
//   RICH_LEGGI_TABELLA_COR          the correction table read (four parts)
//   RICH_LEGGI_CAMPIONI             the samples of CampioniDaLeggere (-1 all four)
//   RICH_CANCELLA_CAMPIONI_BENZINA  petrol samples and history cleared, then the
//                                   corrected samples read (the clear decides)
//   RICH_CANCELLA_CAMPIONI_GAS      gas samples and history cleared
//   RICH_SCRIVI_CAMPIONI_CORRETTI   the map page's grid written; without a grid, or
//                                   when a cell refuses the write, the request is
//                                   dropped (the reason in RifiutoCampioniCorretti)
//   RICH_LEGGI_COMPENSAZIONI        the compensation tables read
//   RitardoScritturaCorrezione      the curve computed from the modeling points,
//                                   then written and verified
//   RitardoScritturaCompensazioni   the table of CompensazioniDaScrivere (0 all)
// Taken offline while the correction countdown has just started, the curve is
// computed into the working table and nothing is written.

#include "secondline/link/ContestoSecondaLinea.h"

namespace ModZU315 {

// The table actions of the polling step and the tables' rows of the reply dispatcher.
void CollegaGanciTabelle(ContestoSecondaLinea& c);

}  // namespace ModZU315
