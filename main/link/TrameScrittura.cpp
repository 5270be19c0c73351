#include "main/link/TrameScrittura.h"

#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"

namespace TrameScrittura {

namespace {

// The record encoded and framed with the command; empty when it cannot be encoded.
std::string Scrittura(uint8_t comando, const RecBloccoEcu& copia) {
  EsitoCodifica esito;
  const std::string dati = ModBlck::CodificaBlocco(copia, &esito);
  if (!esito.Codificabile || dati.empty()) return {};
  return TramaEcu::Richiesta(comando, dati);
}

}  // namespace

std::string Collaudo(const RecBloccoEcu& collaudo, int32_t k, int32_t valore) {
  // The other elements go back as the ECU sent them: the table's values passed the
  // read's own step (a cylinder count the ECU does not report reads 8), and writing
  // those would change production data the installer never touched.
  RecBloccoEcu copia = collaudo;
  if (!ModBlck::DecodificaVariabili(copia.UltimaRisposta, copia).Completa()) return {};
  if (!copia.ImpostaValore(k, valore)) return {};
  // An element whose value cannot be converted would go out with the ECU's old bytes:
  // production data are written whole or not at all.
  EsitoCodifica esito;
  const std::string dati = ModBlck::CodificaBlocco(copia, &esito);
  if (!esito.Codificabile || !esito.NonConvertiti.empty() || dati.empty()) return {};
  return TramaEcu::Richiesta(CMD_WRIT_DCOL, dati);
}

std::string RitardiCommutazione(const RecBloccoEcu& copia) { return Scrittura(CMD_WRIT_RIT_COMM, copia); }

uint8_t ComandoCompensazione(int32_t blocco) {
  switch (blocco) {
    case BLOCCO_COMP_RIDUTTORE: return CMD_WRITE_COMP_RID_TEMP;
    case BLOCCO_COMP_GAS: return CMD_WRITE_COMP_GAS_TEMP;
    case BLOCCO_COMP_PRESSIONE: return CMD_WRITE_COMP_PRES_GAS;
    case BLOCCO_COMP_SMAGRIMENTO: return CMD_WRIT_CMP_SMAG;
    case BLOCCO_COMP_MULTIAIR: return CMD_WRITE_COMP_MULTIAIR;
    default: return 0;
  }
}

std::string Compensazione(int32_t blocco, const RecBloccoEcu& copia) {
  const uint8_t comando = ComandoCompensazione(blocco);
  return comando != 0 ? Scrittura(comando, copia) : std::string();
}

}  // namespace TrameScrittura
