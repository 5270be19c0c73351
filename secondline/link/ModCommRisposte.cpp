// The reply dispatcher: what an accepted reply (status 0) carries, stored by its
// command where the tool expects it, and the received-data queue.

#include <string>
#include <string_view>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "secondline/link/ModComm.h"

namespace ModComm {
namespace {

// The second-line ECU's commands whose replies the dispatcher knows (common/ComandoEcu.h
// names the same codes otherwise).
constexpr uint8_t CMD_READ_CAMP_ISTO = 0x66;
constexpr uint8_t CMD_GEN = 0x69;
static_assert(CMD_READ_CAMP_ISTO == CMD_READ_CAMP_IST && CMD_GEN == CMD_ERAS_SERVICE);

// Addresses of CMD_READ_MEM_ZONE that the dispatcher knows.
constexpr const char* ZONA_MODO_ECU = "0000013A";
constexpr const char* ZONA_IDENTITA = "00FFE000";
constexpr const char* ZONA_DESCRIZIONE = "00FFE006";

void Svuota(ClsComm& p) {
  p.InBuffer.clear();
  p.OutBuffer.clear();
}

void Chiama(ContestoSecondaLinea& c, const GanciRisposta::Gestore& g, std::string_view risposta) {
  if (g) g(c, risposta);
}

}  // namespace

void ElaboraRisposta(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  // The hooks may change the buffers: they get a copy of the reply.
  const std::string risposta = p.InBuffer;
  const GanciRisposta& g = c.Ganci;
  switch (LeggiComandoTrama(risposta)) {
    case CMD_GET_ADR_VAR:
      p.AggiornaIndVar(risposta);
      p.RichiediIndVar = true;
      break;
    case CMD_WRT_MEM_ZONE:
      break;
    case CMD_READ_MEM_ZONE:
      DecodificaZonaMemoria(c);
      break;
    case CMD_SET_ECU_SLAVE:
      Svuota(p);
      p.EcuState = ECU_SLAVE;
      return;
    case CMD_SET_ECU_RUN:
    case CMD_WRT_FLASH_END:
      Svuota(p);
      p.EcuState = ECU_RUN;
      return;
    case CMD_SET_ECU_PRG:
      Svuota(p);
      p.EcuState = ECU_PRG;
      return;
    case CMD_ERASE_FLASH:
    case CMD_WRT_FLASH_ZONE:
      Svuota(p);
      p.EcuState = ECU_FLASH;
      return;
    case CMD_GET_ECO:
      Svuota(p);
      p.WDogPresente = false;
      // The settings file was missing at start: it now names the port that answered.
      if (p.MemoDatiCom) {
        p.MemoDatiCom = false;
        p.WriteSetCom("\\BIN\\SetCom.ini");
      }
      return;
    case CMD_EOBD:
    case CMD_WRT_MEM1:
    case CMD_WRT_MEM3:
    case CMD_WRT_TBL_COR:
    case CMD_SAVE_FLASH:
    case CMD_WRT_TBL_ADT:
    case CMD_READ_MEM4:
    case CMD_WRT_MEM4:
    case CMD_WRIT_DCOL:
    case CMD_WRITE_COMP_RID_TEMP:
    case CMD_WRITE_COMP_GAS_TEMP:
    case CMD_WRITE_COMP_PRES_GAS:
    case CMD_READ_EMUS:
    case CMD_WRIT_EMUS:
    case CMD_READ_EMUS_FL:
    case CMD_WRIT_CMP_SMAG:
      break;
    case CMD_READ_MEM1: Chiama(c, g.DecodificaMem1, risposta); break;
    case CMD_READ_MEM2: Chiama(c, g.DecodificaBlocco2, risposta); break;
    case CMD_READ_MEM3: Chiama(c, g.DecodificaBlocco3, risposta); break;
    case CMD_WRT_MEM2: Chiama(c, g.ScrittoBlocco2, risposta); break;
    case CMD_READ_TBL_COR:
    case CMD_READ_TBL_ADT:
    case CMD_READ_COMP_RID_TEMP:
    case CMD_READ_COMP_GAS_TEMP:
    case CMD_READ_COMP_PRES_GAS:
    case CMD_READ_CMP_SMAG:
      AccodaDatoRicevuto(c, EstraiDatiRisposta(risposta));
      break;
    case CMD_CANC_ERR:
      p.ErrInjClr();
      break;
    case CMD_READ_ERR:
      DecodificaErroriIniettori(c);
      break;
    case CMD_CANC_SMPL_BNZ: Chiama(c, g.CancellatiCampioniBenzina, risposta); break;
    case CMD_CANC_SMPL_GAS: Chiama(c, g.CancellatiCampioniGas, risposta); break;
    case CMD_READ_FIRMWARE: Chiama(c, g.DecodificaFirmwareEcu, risposta); break;
    case CMD_READ_DCOL_FL:
      // Kept to be written back: a reply without the whole commissioning data leaves
      // the last whole one.
      if (EstraiDatiRisposta(risposta).size() == CampiSecondaLinea::Collaudo::LUNGHEZZA) p.MemoDataCollaudo = risposta;
      break;
    case CMD_CANC_ISTO: Chiama(c, g.CancellatoStorico, risposta); break;
    case CMD_READ_CAMP_GAS:
    case CMD_READ_CAMP_BEN:
    case CMD_READ_CAMP_ISTO:
    case CMD_READ_CAMP_RIS:
      Chiama(c, g.DecodificaCampioni, risposta);
      break;
    case CMD_WRIT_CAMP_RIS: Chiama(c, g.ScrittiCampioniCorretti, risposta); break;
    case CMD_READ_MEM7: Chiama(c, g.LettoBlocco7, risposta); break;
    case CMD_WRT_MEM7: Chiama(c, g.ScrittoBlocco7, risposta); break;
    default:
      // A reply the dispatcher does not know stays in InBuffer until the link
      // overwrites it.
      return;
  }
  Svuota(p);
}

void DecodificaZonaMemoria(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  // The request's data: the address, most significant byte first, then the count.
  if (p.OutBuffer.size() < 8) return;
  const std::string indirizzo = ModGlobFunct::ConvertiTestoInEsadecimale(std::string_view(p.OutBuffer).substr(4, 4));
  const std::string dati = EstraiDatiRisposta(p.InBuffer);
  if (indirizzo == ZONA_MODO_ECU) {
    if (dati.empty()) return;
    const auto modo = static_cast<uint8_t>(dati[0]);
    if (modo == ECU_RUN || modo == ECU_SLAVE) p.EcuState = modo;
  } else if (indirizzo == ZONA_IDENTITA || indirizzo == ZONA_DESCRIZIONE) {
    if (!dati.empty()) AccodaDatoRicevuto(c, dati);
  }
}

void DecodificaErroriIniettori(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  const std::string dati = EstraiDatiRisposta(p.InBuffer);
  for (size_t i = 0; i < dati.size() && i <= ClsComm::ErrInjUBound(); ++i)
    p.ImpostaErrInj(static_cast<uint8_t>(i), static_cast<uint8_t>(dati[i]));
}

void AccodaDatoRicevuto(ContestoSecondaLinea& c, std::string dati) {
  const uint64_t scambio = c.ScambioInViaggio ? c.ScambioInViaggio->Numero : 0;
  const std::string hex = ModGlobFunct::ConvertiTestoInEsadecimale(dati);
  if (!c.Coda.Accoda(std::move(dati), scambio)) ScriviLogRxTx(c, "CodaDatiRicevuti Drop ", hex);
}

std::string EstraiDatoRicevuto(ContestoSecondaLinea& c) { return c.Coda.Estrai().Dati; }

}  // namespace ModComm
