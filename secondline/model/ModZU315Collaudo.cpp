/*
 * Takes the coil count from the held commissioning reply, and writes that reply's data back to the
 * ECU. ScriviDatiCollaudo keeps a fixed order (write, save to flash, read again, refresh the
 * window) and gives up at the first step that fails, without undoing the steps already done.
 */
#include "secondline/model/ModZU315Collaudo.h"

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/VistaFrmZU315.h"

namespace ModZU315 {
namespace {

constexpr double ATTESA_SALVA_FLASH_US = 6000000;
constexpr size_t TESTA_RISPOSTA = 5;

std::string Trama(uint8_t comando, std::string_view dati = {}) {
  return ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, dati);
}

// A whole commissioning reply: its command, and all its data bytes.
bool CollaudoCompleto(const std::string& memo) {
  return ModComm::LeggiComandoTrama(memo) == CMD_READ_DCOL_FL &&
         ModComm::EstraiDatiRisposta(memo).size() == CampiSecondaLinea::Collaudo::LUNGHEZZA;
}

}  // namespace

uint8_t CilindriDaCollaudo(const ClsComm& comm) {
  const std::string& memo = comm.MemoDataCollaudo;
  const size_t posizione = TESTA_RISPOSTA + CampiSecondaLinea::Collaudo::BOBINE;
  // An empty or short reply gives 0 here, which the next line turns into 4, as it does a count of
  // 5.
  const uint8_t bobine = memo.size() > posizione ? static_cast<uint8_t>(memo[posizione]) : uint8_t{0};
  return bobine == 8 || bobine == 6 ? bobine : uint8_t{4};
}

int16_t ScriviDatiCollaudo(ContestoSecondaLinea& c, VistaFrmZU315& vista) {
  ClsComm& p = c.Comm;
  // Only data read from this ECU go back to it.
  if (!CollaudoCompleto(p.MemoDataCollaudo)) return 0;
  if (!ModComm::InviaEAttendiRisposta(c, Trama(CMD_WRIT_DCOL, ModComm::EstraiDatiRisposta(p.MemoDataCollaudo))))
    return 0;
  bool salvato = false;
  if (!p.WDogPresente) {
    p.LoadWDogSend();
    // The longer wait is for the flash save alone: both paths below put the default back before
    // anything else is sent.
    p.AttesaGlobale_usec = ATTESA_SALVA_FLASH_US;
    salvato = ModComm::InviaEAttendiRisposta(c, Trama(CMD_SAVE_FLASH));
  }
  if (p.WDogPresente || !salvato) {
    p.AttesaGlobale_usec_Default();
    return 0;
  }
  p.LoadWDogSend();
  p.AttesaGlobale_usec_Default();
  // A 0 from here comes after the ECU has answered both the write and the save.
  if (!ModComm::InviaEAttendiRisposta(c, Trama(CMD_READ_DCOL_FL)) || p.WDogPresente) return 0;
  p.LoadWDogSend();
  vista.AggiornaObjBlock03();
  return -1;
}

}  // namespace ModZU315
