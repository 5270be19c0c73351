/*
 * Answers the commands that read, write or clear the tables, all held as plain words or byte
 * strings. Esegui checks a request's length and range before it changes anything; a refusal is a
 * reply with status 254, while nullopt leaves the command to the caller. The two faults act just
 * in the correction write, after those checks, so tables set directly through the setters are
 * stored as given.
 */
#include "tools/ecusim/MemoriaTabelleSecondaLinea.h"

#include "common/ComandoEcu.h"

namespace SimEcu {
namespace {

constexpr uint8_t ESITO_NON_ESEGUIBILE = 254;
constexpr size_t META = MemoriaTabelleSecondaLinea::BYTE_CAMPIONI / 2;
// Indexed by Compensazione, so the order must follow that enum: TempRid, TempGas, Pressione,
// Smagrimento.
constexpr std::array<size_t, 4> BYTE_COMPENSAZIONE = {32, 32, 64, 64};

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

MemoriaTabelleSecondaLinea::MemoriaTabelleSecondaLinea() {
  // Alfa is kept in thousandths, so 1000 is 1.000; the eight breakpoints follow in entries
  // 184..191, the last of the 192.
  correzione_[183] = 1000;
  const std::array<int16_t, 8> punti = {0, 12, 20, 32, 55, 86, 122, 157};
  for (size_t k = 0; k < punti.size(); ++k) correzione_[184 + k] = punti[k];
  for (size_t t = 0; t < compensazioni_.size(); ++t) compensazioni_[t] = std::string(BYTE_COMPENSAZIONE[t], '\0');
  for (std::string& c : campioni_) c = std::string(BYTE_CAMPIONI, '\0');
}

void MemoriaTabelleSecondaLinea::Cancella() {
  // Assigning a fresh object resets the fault settings too, so both are carried over it.
  const std::optional<size_t> voce = voceAlterata_;
  const std::optional<size_t> parte = parteIgnorata_;
  *this = MemoriaTabelleSecondaLinea();
  voceAlterata_ = voce;
  parteIgnorata_ = parte;
}

bool MemoriaTabelleSecondaLinea::ImpostaDatiCompensazione(Compensazione t, std::string_view dati) {
  if (dati.size() != BYTE_COMPENSAZIONE[t]) return false;
  compensazioni_[t] = std::string(dati);
  return true;
}

bool MemoriaTabelleSecondaLinea::ImpostaDatiCampioni(Campioni t, std::string_view dati) {
  if (dati.size() != BYTE_CAMPIONI) return false;
  campioni_[t] = std::string(dati);
  return true;
}

std::optional<RispostaEcu> MemoriaTabelleSecondaLinea::Esegui(uint8_t cmd, std::string_view dati,
                                                              bool conSmagrimento) {
  const auto Tabella = [&](Compensazione t, bool scrittura) {
    if (t == Smagrimento && !conSmagrimento) return NonEseguibile();
    // A read must carry no data; a write is judged by its length in ImpostaDatiCompensazione, and
    // a wrong one leaves the table as it was.
    if (!scrittura) return dati.empty() ? Ok(compensazioni_[t]) : NonEseguibile();
    return ImpostaDatiCompensazione(t, dati) ? Ok() : NonEseguibile();
  };
  const auto LeggiCampioni = [&](Campioni t) {
    if (dati.size() != 1 || static_cast<uint8_t>(dati[0]) > 1) return NonEseguibile();
    const size_t meta = static_cast<uint8_t>(dati[0]);
    return Ok(std::string(1, dati[0]) + campioni_[t].substr(meta * META, META));
  };
  switch (cmd) {
    case CMD_READ_TBL_COR:
    case CMD_WRT_TBL_COR: {
      if (dati.size() < 2) return NonEseguibile();
      const size_t primo = static_cast<uint8_t>(dati[0]), n = static_cast<uint8_t>(dati[1]);
      // From entry 190 two words fit; three would give 193 and are refused.
      if (primo + n > VOCI_CORREZIONE) return NonEseguibile();
      if (cmd == CMD_READ_TBL_COR) {
        // One reply carries at most 125 words (250 bytes), so the whole table takes two reads,
        // such as 125 from entry 0 and 67 from entry 125.
        if (dati.size() != 2 || 2 * n > 250) return NonEseguibile();
        std::string r;
        for (size_t k = primo; k < primo + n; ++k) {
          const auto w = static_cast<uint16_t>(correzione_[k]);
          r += static_cast<char>(w & 0xFF);
          r += static_cast<char>(w >> 8);
        }
        return Ok(r);
      }
      if (dati.size() != 2 + 2 * n) return NonEseguibile();
      // Tested after the length, so a malformed write is still refused even at the ignored entry.
      if (parteIgnorata_ && *parteIgnorata_ == primo) return Ok();
      for (size_t k = 0; k < n; ++k) {
        auto w = static_cast<uint16_t>(static_cast<uint8_t>(dati[2 + 2 * k]) |
                                       static_cast<uint8_t>(dati[3 + 2 * k]) << 8);
        // With 1000 sent (E8 03) the entry holds 1001; w is 16 bits wide, so 65535 becomes 0.
        if (voceAlterata_ && *voceAlterata_ == primo + k) ++w;
        correzione_[primo + k] = static_cast<int16_t>(w);
      }
      return Ok();
    }
    case CMD_READ_COMP_RID_TEMP: return Tabella(TempRid, false);
    case CMD_READ_COMP_GAS_TEMP: return Tabella(TempGas, false);
    case CMD_READ_COMP_PRES_GAS: return Tabella(Pressione, false);
    case CMD_READ_CMP_SMAG: return Tabella(Smagrimento, false);
    case CMD_WRITE_COMP_RID_TEMP: return Tabella(TempRid, true);
    case CMD_WRITE_COMP_GAS_TEMP: return Tabella(TempGas, true);
    case CMD_WRITE_COMP_PRES_GAS: return Tabella(Pressione, true);
    case CMD_WRIT_CMP_SMAG: return Tabella(Smagrimento, true);
    case CMD_READ_CAMP_GAS: return LeggiCampioni(Gas);
    case CMD_READ_CAMP_BEN: return LeggiCampioni(Benzina);
    case CMD_READ_CAMP_IST: return LeggiCampioni(Storico);
    case CMD_READ_CAMP_RIS: return LeggiCampioni(Corretti);
    case CMD_WRIT_CAMP_RIS: {
      if (dati.size() != 1 + META || static_cast<uint8_t>(dati[0]) > 1) return NonEseguibile();
      // Half 1 replaces bytes 120..239; the length test above keeps the table at 240 bytes, which
      // LeggiCampioni counts on.
      campioni_[Corretti].replace(static_cast<uint8_t>(dati[0]) * META, META, dati.substr(1));
      return Ok();
    }
    case CMD_CANC_SMPL_BNZ: campioni_[Benzina].assign(BYTE_CAMPIONI, '\0'); return Ok();
    case CMD_CANC_SMPL_GAS: campioni_[Gas].assign(BYTE_CAMPIONI, '\0'); return Ok();
    case CMD_CANC_ISTO: campioni_[Storico].assign(BYTE_CAMPIONI, '\0'); return Ok();
    default: return std::nullopt;
  }
}

}  // namespace SimEcu
