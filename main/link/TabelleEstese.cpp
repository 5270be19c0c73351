#include "main/link/TabelleEstese.h"

#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "main/link/TrasferimentoEcu.h"

namespace ModBlck {

namespace {

using ModTrasferimento::EsitoScambio;
using ModTrasferimento::ModoDiretto;
using ModTrasferimento::ScambiaEcu;

constexpr uint8_t CMD_SCRIVI_CAMP_BEN = 0x89;
constexpr uint8_t CMD_CANC_CAMP_GAS = 0x86;
constexpr uint8_t CMD_CANC_CAMP_BEN = 0x87;
constexpr uint8_t CMD_CANC_CAMP_IST = 0x88;
constexpr uint8_t CMD_SCRIVI_BIT_BLOCCA = 0x84;
constexpr uint8_t CMD_LEGGI_BIT_BLOCCA = 0x85;

// Data bytes of a table-half reply: the unused byte, then the half, which therefore
// starts at the reply's seventh byte (index 6).
constexpr int kDatiRispostaMeta = LUNGHEZZA_RISPOSTA_TABELLA - 6;
constexpr size_t kInizioMeta = 6;

std::string Trama(uint8_t comando, std::string_view dati) { return TramaEcu::Richiesta(comando, dati); }

// One exchange; its result as a pipe result (0 = the ECU's good reply).
int32_t Scambia(CollegamentoPonte& ponte, const std::string& richiesta, std::string& risposta, int datiAttesi = -1) {
  int32_t codicePipe = 0;
  EsitoScambio e = ScambiaEcu(ponte, richiesta, risposta, datiAttesi, -1, &codicePipe);
  return ModTrasferimento::CodiceEsito(e, codicePipe);
}

// Both halves of a table, joined; the result of the first exchange that fails.
int32_t LeggiDueMeta(CollegamentoPonte& ponte, uint8_t comando, std::string& letti) {
  letti.clear();
  for (int meta = 0; meta < 2; ++meta) {
    std::string risposta;
    int32_t r = Scambia(ponte, Trama(comando, std::string(1, static_cast<char>(meta))), risposta, kDatiRispostaMeta);
    if (r != 0) return r;
    letti.append(risposta, kInizioMeta, LUNGHEZZA_META_TABELLA);
  }
  return 0;
}

int32_t LeggiTabella(CollegamentoPonte& ponte, uint8_t comando, std::string& tabella) {
  ModoDiretto modo(ponte);
  if (!modo.Attivo()) return modo.CodiceAttivazione();
  std::string letti;
  if (int32_t r = LeggiDueMeta(ponte, comando, letti); r != 0) return r;
  if (!modo.Ripristina()) return modo.CodiceRipristino();
  tabella = std::move(letti);
  return ESITO_TABELLA_OK;
}

int32_t TrasferisciTabella(CollegamentoPonte& ponte, uint8_t comandoLettura, uint8_t comandoScrittura,
                           std::string& tabella, bool scrivi, bool azzera) {
  if (scrivi && azzera) tabella.assign(LUNGHEZZA_TABELLA_ESTESA, '\0');
  // A cleared or never-read table has nothing to write: sending it would put halves
  // without their bytes into the ECU.
  if (scrivi && tabella.size() != static_cast<size_t>(LUNGHEZZA_TABELLA_ESTESA)) return ESITO_TABELLA_INCOMPLETA;
  ModoDiretto modo(ponte);
  if (!modo.Attivo()) return ESITO_TABELLA_SCAMBIO;
  if (scrivi) {
    for (int meta = 0; meta < 2; ++meta) {
      std::string dati(1, static_cast<char>(meta));
      dati.append(tabella, static_cast<size_t>(meta * LUNGHEZZA_META_TABELLA), LUNGHEZZA_META_TABELLA);
      std::string risposta;
      if (Scambia(ponte, Trama(comandoScrittura, dati), risposta) != 0) return ESITO_TABELLA_SCAMBIO;
    }
  }
  std::string letti;
  if (LeggiDueMeta(ponte, comandoLettura, letti) != 0) return ESITO_TABELLA_SCAMBIO;
  if (!modo.Ripristina()) return modo.CodiceRipristino();
  tabella = std::move(letti);
  return ESITO_TABELLA_OK;
}

int32_t CancellaTabella(CollegamentoPonte& ponte, uint8_t comando, std::string& tabella) {
  std::string risposta;
  if (int32_t r = Scambia(ponte, Trama(comando, {}), risposta); r != 0) return r;
  tabella.clear();
  return ESITO_TABELLA_OK;
}

}  // namespace

int32_t LeggiCampioniGasExt(CollegamentoPonte& ponte, std::string& tabella) {
  return LeggiTabella(ponte, CMD_READ_CAMP_GAS, tabella);
}

int32_t LeggiIstogrammaExt(CollegamentoPonte& ponte, std::string& tabella) {
  return LeggiTabella(ponte, CMD_READ_CAMP_IST, tabella);
}

int32_t TrasferisciCampioniBenzinaExt(CollegamentoPonte& ponte, std::string& tabella, bool scrivi, bool azzera) {
  return TrasferisciTabella(ponte, CMD_READ_CAMP_BEN, CMD_SCRIVI_CAMP_BEN, tabella, scrivi, azzera);
}

int32_t TrasferisciRisultatoExt(CollegamentoPonte& ponte, std::string& tabella, bool scrivi, bool azzera) {
  return TrasferisciTabella(ponte, CMD_READ_CAMP_RIS, CMD_WRIT_CAMP_RIS, tabella, scrivi, azzera);
}

int32_t CancellaCampioniGasExt(CollegamentoPonte& ponte, std::string& tabella) {
  return CancellaTabella(ponte, CMD_CANC_CAMP_GAS, tabella);
}

int32_t CancellaCampioniBenzinaExt(CollegamentoPonte& ponte, std::string& tabella) {
  return CancellaTabella(ponte, CMD_CANC_CAMP_BEN, tabella);
}

int32_t CancellaIstogrammaExt(CollegamentoPonte& ponte, std::string& tabella) {
  return CancellaTabella(ponte, CMD_CANC_CAMP_IST, tabella);
}

int32_t TrasferisciBitBloccaMappa(CollegamentoPonte& ponte, std::string& bit, bool scrivi) {
  std::string scrittura;
  if (scrivi) {
    // Fewer bytes than the 240 cells need would leave the ECU's other lock bits to
    // chance; more than one frame holds cannot be sent.
    if (bit.size() < static_cast<size_t>(LUNGHEZZA_BIT_BLOCCA_MAPPA)) return ESITO_TABELLA_INCOMPLETA;
    scrittura = Trama(CMD_SCRIVI_BIT_BLOCCA, bit);
    if (scrittura.empty()) return ESITO_TABELLA_INCOMPLETA;
  }
  ModoDiretto modo(ponte);
  if (!modo.Attivo()) return ESITO_TABELLA_SCAMBIO;
  std::string risposta;
  if (scrivi && Scambia(ponte, scrittura, risposta) != 0) return ESITO_TABELLA_SCAMBIO;
  if (Scambia(ponte, Trama(CMD_LEGGI_BIT_BLOCCA, {}), risposta) != 0) return ESITO_TABELLA_SCAMBIO;
  bit = risposta.substr(TramaEcu::POS_DATI_RISPOSTA - 1, risposta.size() - TramaEcu::POS_DATI_RISPOSTA);
  return ESITO_TABELLA_OK;
}

}  // namespace ModBlck
