#pragma once
// Block 5 (production data) as the shipped settings files define it, 16 data bytes,
// with the ECU's last reply for it: the record the commissioning tests start from.

#include "common/NumeroBlocco.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModBlck.h"

inline RecBloccoEcu BloccoCollaudo() {
  RecBloccoEcu b;
  b.Id = BLOCCO_COLLAUDO;
  const char* tipi[10] = {"UW", "UW", "UB", "UB", "UW", "UW", "UB", "UB", "UW", "UW"};
  int32_t offset = 6;
  for (const char* t : tipi) {
    b.AggiungiVariabile(t, offset, 1);
    offset += TipoVariabile::Larghezza(t);
  }
  b.Valori = {512, 5, 18, 9, 20, 25, 8, 37, 6, 4};
  b.UltimaRisposta = ModBlck::CodificaBloccoComeRisposta(b, 0x30);
  return b;
}
