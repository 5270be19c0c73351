/*
 * Reads and writes the compensation tables through one path, driven by a constant Descrizione for
 * each table with its commands, wire format and axis limits. On a read, Risposto makes the
 * exchange and Leggi decodes the data into the table that TabellaDi picks. On a write, Scrivi
 * limits the table in place, encodes it and sends it as one frame. An unanswered exchange ends the
 * run, and tables done before it keep their new state.
 */
#include "secondline/model/ModZU315Compensazioni.h"

#include <algorithm>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "secondline/link/ModComm.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"

namespace ModZU315 {
namespace {

using Tabella = TabelleSecondaLinea::TabellaCompensazione;
constexpr size_t VOCI = TabelleSecondaLinea::VOCI_COMPENSAZIONE;
// The axis entry of the sixteenth and last pair (2 x 15).
constexpr size_t VOCE_ABILITAZIONE_TEMP_GAS = 30;

enum QualeTabella : int32_t { TUTTE = 0, TEMP_GAS = 1, TEMP_RID = 2, PRESSIONE = 3, SMAGRIMENTO = 4 };

struct Descrizione {
  QualeTabella Quale;
  uint8_t Lettura;
  uint8_t Scrittura;
  bool Parole;           // 16-bit words; else signed bytes
  int32_t AsseMinimo, AsseMassimo;
};

constexpr Descrizione TEMP_GAS_D{TEMP_GAS, CMD_READ_COMP_GAS_TEMP, CMD_WRITE_COMP_GAS_TEMP, false, -128, 127};
constexpr Descrizione TEMP_RID_D{TEMP_RID, CMD_READ_COMP_RID_TEMP, CMD_WRITE_COMP_RID_TEMP, false, -128, 127};
constexpr Descrizione PRESSIONE_D{PRESSIONE, CMD_READ_COMP_PRES_GAS, CMD_WRITE_COMP_PRES_GAS, true, 0, 4000};
constexpr Descrizione SMAGRIMENTO_D{SMAGRIMENTO, CMD_READ_CMP_SMAG, CMD_WRIT_CMP_SMAG, true, 0, 20000};
constexpr int32_t CORREZIONE_MINIMA = -100, CORREZIONE_MASSIMA = 100;

Tabella& TabellaDi(TabelleSecondaLinea& t, QualeTabella q) {
  switch (q) {
    case TEMP_GAS: return t.CompTempGas;
    case TEMP_RID: return t.CompTempRid;
    case PRESSIONE: return t.CompPress;
    // SMAGRIMENTO lands here; TUTTE would too, but no Descrizione carries it.
    default: return t.CompSmag;
  }
}

bool Risposto(ContestoSecondaLinea& c, uint8_t comando, std::string_view dati = {}) {
  const std::string trama =
      ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, dati);
  return ModComm::InviaEAttendiRisposta(c, trama) && !c.Comm.WDogPresente;
}

// The signed 16-bit pattern of the value, low byte first.
std::string Parola(int32_t v) {
  std::string hex = ModGlobFunct::ConvertiInteroInEsadecimale(v);
  // Keeps exactly the last four digits: "FA0" (4000) becomes "0000FA0" and is cut after three to
  // "0FA0", while a longer text loses its front.
  hex = ("0000" + hex).substr(hex.size());
  return ModGlobFunct::ConvertiEsadecimaleInTesto(ModGlobFunct::InvertiByteEsadecimali(hex));
}

void Leggi(const std::string& dati, const Descrizione& d, Tabella& tabella) {
  if (d.Parole) {
    const std::string hex = ModGlobFunct::ConvertiTestoInEsadecimale(dati);
    // A word is four hex digits, so 32 words need 128. Testing before the loop keeps a short reply
    // from leaving the table half changed.
    if (hex.size() < 4 * VOCI) return;
    for (size_t i = 0; i < VOCI; ++i) tabella[i] = ConvertiHexInWordSegno(std::string_view(hex).substr(4 * i, 4));
  } else {
    if (dati.size() < VOCI) return;
    for (size_t i = 0; i < VOCI; ++i) tabella[i] = ConvertiByteInSegnato(static_cast<uint8_t>(dati[i]));
  }
}

bool Scrivi(ContestoSecondaLinea& c, const Descrizione& d) {
  Tabella& tabella = TabellaDi(c.TabelleEcu, d.Quale);
  for (size_t n = 0; n < VOCI; n += 2) {
    // The limits change the table itself before sending, so they stay even if the write fails: in
    // the pressure table an axis value of 4500 becomes 4000 and a correction of 120 becomes 100.
    tabella[n] = std::clamp(tabella[n], d.AsseMinimo, d.AsseMassimo);
    tabella[n + 1] = std::clamp(tabella[n + 1], CORREZIONE_MINIMA, CORREZIONE_MASSIMA);
  }
  if (d.Quale == TEMP_GAS) tabella[VOCE_ABILITAZIONE_TEMP_GAS] = 0;
  std::string dati;
  for (int32_t v : tabella) dati += d.Parole ? Parola(v) : std::string(1, static_cast<char>(ConvertiSegnatoInByte(v)));
  return Risposto(c, d.Scrittura, dati);
}

}  // namespace

bool LeggiTabelleCompensazione(ContestoSecondaLinea& c, std::string& datiTempGas, std::string& datiTempRid,
                               std::string& datiPress, std::string& datiSmag) {
  TabelleSecondaLinea& t = c.TabelleEcu;
  const struct {
    const Descrizione& D;
    std::string& Testo;
  } ordine[] = {{TEMP_RID_D, datiTempRid}, {TEMP_GAS_D, datiTempGas}, {PRESSIONE_D, datiPress},
                {SMAGRIMENTO_D, datiSmag}};
  for (const auto& o : ordine) {
    // The lean-out table is last in the list, so leaving the loop skips nothing else.
    if (o.D.Quale == SMAGRIMENTO && !c.Dati.SmagrimentoSupportato) break;
    try {
      if (!Risposto(c, o.D.Lettura)) return false;
      // The data come from the context, not from Risposto, so they must be taken before the next
      // exchange.
      o.Testo = ModComm::EstraiDatoRicevuto(c);
      Leggi(o.Testo, o.D, TabellaDi(t, o.D.Quale));
    } catch (...) {
      // A fault inside one table is passed over.
    }
  }
  return true;
}

bool LeggiTabelleCompensazione(ContestoSecondaLinea& c) {
  std::string a, b, d, e;
  return LeggiTabelleCompensazione(c, a, b, d, e);
}

bool ScriviTabelleCompensazione(ContestoSecondaLinea& c, int32_t quale) {
  try {
    for (const Descrizione* d : {&TEMP_GAS_D, &TEMP_RID_D, &PRESSIONE_D, &SMAGRIMENTO_D}) {
      // A number outside 0 to 4 matches no table: nothing is sent and the result is true, as it is
      // for 4 on an ECU without the lean-out table.
      if (quale != TUTTE && quale != d->Quale) continue;
      // An ECU without the lean-out table would refuse it, and the countdown would
      // try again for ever.
      if (d->Quale == SMAGRIMENTO && !c.Dati.SmagrimentoSupportato) continue;
      if (!Scrivi(c, *d)) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace ModZU315
