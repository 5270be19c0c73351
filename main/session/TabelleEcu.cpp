/*
 * Reads the ECU's map, axis, table and lock memories over the bridge and turns the axis vectors
 * into breakpoints. Each read opens a ModoDiretto, sends its requests through ScambiaEcu, gathers
 * the data in local buffers, calls Ripristina and fills the caller's outputs last. An early return
 * therefore leaves the outputs as they were, and so does a failed Ripristina. The conversions at
 * the end need no bridge and work on bytes already read.
 */
#include "main/session/TabelleEcu.h"

#include "common/TramaEcu.h"
#include "main/link/TrasferimentoEcu.h"

namespace ModTabelleEcu {
namespace {

using ModTrasferimento::EsitoScambio;

// The data of a reply frame (after the five head bytes, without the check byte).
std::string DatiRisposta(const std::string& risposta) {
  // A frame of six bytes or fewer gives an empty string, which also keeps size() - 6 from wrapping
  // round. A 22-byte reply gives its 16 bytes at index 5 to 20.
  return risposta.size() > 6 ? risposta.substr(5, risposta.size() - 6) : std::string();
}

std::string Richiesta(uint8_t comando, std::string_view dati) {
  return ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, dati);
}

// One chunk of a memory read with (offset low, offset high, length): its data bytes.
bool LeggiPezzo(CollegamentoPonte& ponte, uint8_t comando, int offset, int lunghezza, std::string& dati) {
  // The offset goes low byte first: 330 is 0x014A and is sent as 0x4A, 0x01. The length has a
  // single byte, so a chunk cannot exceed 255.
  const std::string parametri{static_cast<char>(offset & 0xFF), static_cast<char>((offset >> 8) & 0xFF),
                              static_cast<char>(lunghezza)};
  std::string risposta;
  // The length asked for is also the data count the reply is checked against, so the callers can
  // join chunks without measuring them.
  if (ModTrasferimento::ScambiaEcu(ponte, Richiesta(comando, parametri), risposta, lunghezza) != EsitoScambio::Ok)
    return false;
  dati = DatiRisposta(risposta);
  return true;
}

// Walks one vector into breakpoints; false at the first entry that neither stays on
// the current row nor opens the next one, or that would open one row too many.
template <size_t N>
bool VettoreInAsse(const std::vector<uint8_t>& vettore, std::array<uint8_t, N>& asse) {
  std::array<uint8_t, N> nuovo{};
  int corrente = -1;
  // The bound i + 1 < size() leaves out the last entry and does not underflow on an empty vector,
  // which succeeds with an axis of zeros.
  for (size_t i = 0; i + 1 < vettore.size(); ++i) {
    const int voce = vettore[i];
    if (voce == corrente) continue;
    // As corrente starts at -1, the first entry must be 0. A row opening past position 255 is
    // refused because a breakpoint is stored in one byte.
    if (voce != corrente + 1 || voce >= static_cast<int>(N) || i > 255) return false;
    corrente = voce;
    // A breakpoint is the position where its row begins: 0, 0, 0, 1, 1, 2, 2 gives 0, 3, 5 for
    // rows 0 to 2.
    nuovo[static_cast<size_t>(voce)] = static_cast<uint8_t>(i);
  }
  asse = nuovo;
  return true;
}

}  // namespace

int32_t LeggiMappaDaEcu(CollegamentoPonte& ponte, std::array<uint8_t, BYTE_MAPPA_GAS>& memoria,
                        std::array<uint8_t, 16>& configurazione) {
  // Offset and length of each chunk, joined without gaps; the last one is longer so that 440 + 112
  // reaches 552.
  static constexpr int PEZZI[5][2] = {{0, 110}, {110, 110}, {220, 110}, {330, 110}, {440, 112}};
  ModTrasferimento::ModoDiretto diretto(ponte);
  if (!diretto.Attivo()) return LETTURA_FALLITA;
  std::string mappa;
  for (const auto& pezzo : PEZZI) {
    std::string dati;
    if (!LeggiPezzo(ponte, CMD_LEGGI_MAPPA, pezzo[0], pezzo[1], dati)) return LETTURA_FALLITA;
    mappa += dati;
  }
  std::string risposta;
  if (ModTrasferimento::ScambiaEcu(ponte, Richiesta(CMD_LEGGI_ZONA5, ""), risposta, 16) != EsitoScambio::Ok)
    return LETTURA_FALLITA;
  if (!diretto.Ripristina()) return LETTURA_FALLITA;
  const std::string zona = DatiRisposta(risposta);
  // These loops index without a bounds test, relying on the counts checked in the exchanges above.
  for (size_t i = 0; i < memoria.size(); ++i) memoria[i] = static_cast<uint8_t>(mappa[i]);
  for (size_t i = 0; i < configurazione.size(); ++i) configurazione[i] = static_cast<uint8_t>(zona[i]);
  return LETTURA_OK;
}

int32_t LeggiVettoriAssi(CollegamentoPonte& ponte, std::vector<uint8_t>& vettoreRpm,
                         std::vector<uint8_t>& vettoreTempoInj) {
  ModTrasferimento::ModoDiretto diretto(ponte);
  if (!diretto.Attivo()) return LETTURA_FALLITA;
  std::string rpm, tinj, dati;
  for (int meta = 0; meta < 2; ++meta) {
    if (!LeggiPezzo(ponte, CMD_LEGGI_VETTORE_RPM, meta * 64, 64, dati)) return LETTURA_FALLITA;
    rpm += dati;
  }
  for (int meta = 0; meta < 2; ++meta) {
    if (!LeggiPezzo(ponte, CMD_LEGGI_VETTORE_TINJ, meta * 90, 90, dati)) return LETTURA_FALLITA;
    tinj += dati;
  }
  if (!diretto.Ripristina()) return LETTURA_FALLITA;
  vettoreRpm.assign(rpm.begin(), rpm.end());
  vettoreTempoInj.assign(tinj.begin(), tinj.end());
  return LETTURA_OK;
}

int32_t LeggiTabellaExt(CollegamentoPonte& ponte, uint8_t comando, std::string& tabella) {
  ModTrasferimento::ModoDiretto diretto(ponte);
  if (!diretto.Attivo()) return LETTURA_FALLITA;
  std::string letta;
  for (int meta = 0; meta < 2; ++meta) {
    std::string risposta;
    // The count of 121 is the unused byte plus 120 of data; it also guarantees that substr(1)
    // below has a byte to skip.
    if (ModTrasferimento::ScambiaEcu(ponte, Richiesta(comando, std::string(1, static_cast<char>(meta))), risposta,
                                     121) != EsitoScambio::Ok)
      return LETTURA_FALLITA;
    letta += DatiRisposta(risposta).substr(1);  // the byte before the half is not used
  }
  if (!diretto.Ripristina()) return LETTURA_FALLITA;
  tabella = letta;
  return LETTURA_OK;
}

int32_t LeggiBitBloccaMappa(CollegamentoPonte& ponte, std::string& bit) {
  ModTrasferimento::ModoDiretto diretto(ponte);
  if (!diretto.Attivo()) return LETTURA_FALLITA;
  std::string risposta;
  // Unlike the other reads, this one passes no data count.
  if (ModTrasferimento::ScambiaEcu(ponte, Richiesta(CMD_LEGGI_BIT_BLOCCA_MAPPA, ""), risposta) != EsitoScambio::Ok)
    return LETTURA_FALLITA;
  if (!diretto.Ripristina()) return LETTURA_FALLITA;
  bit = DatiRisposta(risposta);
  return LETTURA_OK;
}

void EstraiTabellaRetta(const std::array<uint8_t, BYTE_MAPPA_GAS>& memoria, std::array<float, VOCI_RETTA>& retta) {
  for (size_t k = 0; k < retta.size(); ++k) {
    const uint8_t basso = memoria[2 * k];
    const uint8_t alto = memoria[2 * k + 1];
    // The pair is skipped, not zeroed, so the caller's earlier value stays. Bytes 0x2C, 0x01 give
    // 44 + 256 = 300.
    if (alto >= 0x80) continue;
    retta[k] = static_cast<float>(basso + 256 * alto);
  }
}

int32_t ConvertiVettoriInAssi(const std::vector<uint8_t>& vettoreRpm, const std::vector<uint8_t>& vettoreTempoInj,
                              std::array<uint8_t, RIGHE_MAPPA_GAS>& asseRpm,
                              std::array<uint8_t, COLONNE_MAPPA_GAS>& asseTempoInj) {
  // Both axes are built in locals so that a good rpm vector is not stored when the time vector is
  // refused.
  std::array<uint8_t, RIGHE_MAPPA_GAS> rpm{};
  std::array<uint8_t, COLONNE_MAPPA_GAS> tinj{};
  if (!VettoreInAsse(vettoreRpm, rpm)) return 66;
  if (!VettoreInAsse(vettoreTempoInj, tinj)) return 67;
  asseRpm = rpm;
  asseTempoInj = tinj;
  return 0;
}

}  // namespace ModTabelleEcu
