#include "tools/ecusim/ModelloSecondaLinea.h"

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"

namespace SimEcu {
namespace {

constexpr size_t LUNGHEZZA_IDENTITA = 38;
constexpr uint8_t ESITO_NON_ESEGUIBILE = 254;

// "42 01 2A 21 00", the 38 identity bytes, the XOR: version 02.05 of 14/12/2010,
// "P905 CUSTA C0001" and blanks (invented, the same as the launcher's test tools use).
constexpr const char* IDENTITA_PREDEFINITA =
    "42012A2100020514122010503930352043555354412043303030312020202020202020202020202020202007";

RispostaEcu Ok(std::string dati = {}) {
  RispostaEcu r;
  r.Dati = std::move(dati);
  return r;
}

RispostaEcu NonEseguibile() {
  RispostaEcu r;
  r.Esito = ESITO_NON_ESEGUIBILE;
  return r;
}

}  // namespace

ModelloSecondaLinea::ModelloSecondaLinea() {
  const std::string id = ModGlobFunct::ConvertiEsadecimaleInTesto(IDENTITA_PREDEFINITA);
  identita_ = id.substr(TramaEcu::POS_DATI_RISPOSTA - 1, LUNGHEZZA_IDENTITA);
  for (size_t i = 0; i < NUMERO_INDICI; ++i) indici_[i] = static_cast<uint8_t>(i);
}

bool ModelloSecondaLinea::ImpostaIdentita(std::string_view dati) {
  if (dati.size() != LUNGHEZZA_IDENTITA) return false;
  identita_ = std::string(dati);
  return true;
}

int32_t ModelloSecondaLinea::VersioneIdentita() const {
  int32_t v = 0;
  for (size_t i = 0; i < 2 && i < identita_.size(); ++i) {
    const auto b = static_cast<uint8_t>(identita_[i]);
    if ((b >> 4) > 9 || (b & 0x0F) > 9) return 0;
    v = v * 100 + (b >> 4) * 10 + (b & 0x0F);
  }
  return v;
}

std::string ModelloSecondaLinea::IndiciVariabili() const { return std::string(indici_.begin(), indici_.end()); }

std::optional<std::string> ModelloSecondaLinea::LeggiMemoria(uint32_t indirizzo, size_t n) const {
  if (n == 0) return std::nullopt;
  if (indirizzo == INDIRIZZO_MODO && n == 1) return std::string(1, static_cast<char>(modo_));
  if (indirizzo >= INDIRIZZO_IDENTITA && indirizzo - INDIRIZZO_IDENTITA + n <= identita_.size())
    return identita_.substr(indirizzo - INDIRIZZO_IDENTITA, n);
  return std::nullopt;
}

RispostaEcu ModelloSecondaLinea::Esegui(uint8_t cmd, std::string_view dati) {
  const bool programmazione = modo_ == Programmazione || modo_ == Flash;
  switch (cmd) {
    case CMD_GET_ADR_VAR: return Ok(IndiciVariabili());
    case CMD_READ_MEM_ZONE: {
      if (dati.size() != 5) return NonEseguibile();
      uint32_t a = 0;
      for (size_t i = 0; i < 4; ++i) a = a << 8 | static_cast<uint8_t>(dati[i]);
      auto zona = LeggiMemoria(a, static_cast<uint8_t>(dati[4]));
      return zona ? Ok(*zona) : NonEseguibile();
    }
    case CMD_SET_ECU_SLAVE: modo_ = Slave; return Ok();
    case CMD_SET_ECU_RUN: modo_ = Run; return Ok();
    case CMD_SET_ECU_PRG: modo_ = Programmazione; return Ok();
    case CMD_ERASE_FLASH:
    case CMD_WRT_FLASH_ZONE:
      if (!programmazione) return NonEseguibile();
      modo_ = Flash;
      return Ok();
    case CMD_WRT_FLASH_END: modo_ = Run; return Ok();
    case CMD_GET_ECO: return programmazione ? NonEseguibile() : Ok();
    case CMD_CANC_ERR: errori_.fill(0); return Ok();
    case CMD_READ_ERR: return Ok(std::string(errori_.begin(), errori_.end()));
    case CMD_READ_FIRMWARE: return Ok(identita_);
    default:
      if (auto r = tabelle_.Esegui(cmd, dati, VersioneIdentita() >= versioneSmagrimento_)) return *r;
      return NonEseguibile();
  }
}

}  // namespace SimEcu
