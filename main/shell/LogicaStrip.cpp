/*
 * Builds a complete picture of the live strip from the ECU's block table, the smoothed copy of
 * block 1 and the live map data. Calcola is the entry point: it picks the right-hand panel, then
 * fills the values along one of two paths, depending on the running bit of block 1. The helpers
 * above it format one kind of value each and choose between ECU and OBD sources. Nothing is kept
 * between calls, so each result depends on its inputs alone.
 */
#include "main/shell/LogicaStrip.h"

#include <algorithm>

#include "common/ElementiBlocchi/Emulazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/PaginaCalibrazione.h"
#include "main/shell/LogicaMonitor.h"

using namespace ElementiBlocchi;

namespace LogicaStrip {

namespace {

// These shorthands read the block table as received. Values shown smoothed, the pressures and the
// probe voltages, go through in.Filtrato instead.
int32_t B1(const ModelloEcu& ecu, int32_t e) { return ecu.Valore(BLOCCO_TEMPO_REALE, e); }
int32_t B2(const ModelloEcu& ecu, int32_t e) { return ecu.Valore(BLOCCO_STATO, e); }
int32_t B11(const ModelloEcu& ecu, int32_t e) { return ecu.Valore(BLOCCO_EMULA_LAMBDA, e); }
int32_t B12(const ModelloEcu& ecu, int32_t e) { return ecu.Valore(BLOCCO_OBD_DATA, e); }

Valore Testo(std::string t, uint32_t colore = COLORE_NERO) { return Valore{std::move(t), colore}; }
Valore Assente(uint32_t colore = COLORE_NERO) { return Valore{std::string(NON_DISPONIBILE), colore}; }

std::string Intero(int32_t v) { return std::to_string(v); }

// Both conditions are needed: with the OBD bit set but a count of 0 ECUs, probes and trims are
// treated as having no OBD source.
bool ObdAttivo(const ModelloEcu& ecu) {
  return (B2(ecu, Stato::FLAG) & Stato::BIT_ADATTIVITA_OBD) != 0 && B12(ecu, ObdData::CENTRALINE_OBD) > 0;
}

// One probe: the value text and whether its title carries the OBD suffix.
Valore Lambda(int sonda, const Ingressi& in, std::optional<bool>& suffisso) {
  const ModelloEcu& ecu = in.Ecu;
  const bool seconda = sonda != 0;
  // The first probe tests its whole word, the second only the low four bits: 0x30 in FILTRO_SONDA2
  // counts as not read by the ECU and falls through to OBD.
  const bool lettaDallaEcu = seconda ? (B11(ecu, Emulazione::FILTRO_SONDA2) & 0x0F) != 0
                                     : B11(ecu, Emulazione::SONDA1) != 0;
  // Set before any return, so a probe with no source still gets its plain title back.
  suffisso = false;
  if (lettaDallaEcu) {
    const int32_t mv = in.Filtrato.Valore(seconda ? LogicaMonitor::LAMBDA_VAL_2 : LogicaMonitor::LAMBDA_VAL_1);
    return Testo(ModGlobFunct::FormattaMillesimi(mv, 3, in.Separatore));
  }
  if (ObdAttivo(ecu) && B12(ecu, seconda ? ObdData::PID_SONDA_2 : ObdData::PID_SONDA_1) > 0) {
    suffisso = true;
    // The raw byte becomes volts first: 90 x 0.005 gives 0.45.
    return Testo(Numeri::TestoBreve(
        LogicaMonitor::VoltOssigeno(B12(ecu, seconda ? ObdData::SONDA_2 : ObdData::SONDA_1)), in.Separatore));
  }
  return Assente();
}

// The upper row takes bank 1 and the lower row bank 2, with the short trim in element 5 and the
// long one in element 6.
void Trims(const Ingressi& in, Vista& v) {
  const ModelloEcu& ecu = in.Ecu;
  if (!ObdAttivo(ecu)) {
    v.Alto[5] = v.Alto[6] = Assente(COLORE_GRIGIO);
    v.Basso[5] = v.Basso[6] = Assente(COLORE_GRIGIO);
    return;
  }
  // Black needs the bank's closed-loop bits and an available fuel-status PID. Without that PID
  // both banks turn red, whatever their status bytes hold.
  auto coloreBanca = [&](int32_t elementoStato) {
    return (B12(ecu, elementoStato) & ObdData::MASCHERA_ANELLO_CHIUSO) != 0 &&
                   B12(ecu, ObdData::PID_STATO_CARBURANTE) > 0
               ? COLORE_NERO
               : COLORE_ROSSO;
  };
  const uint32_t banca1 = coloreBanca(ObdData::STATO_CARBURANTE_1);
  const uint32_t banca2 = coloreBanca(ObdData::STATO_CARBURANTE_2);
  auto trim = [&](int32_t disponibilita, int32_t elemento, uint32_t colore) {
    // Availability is checked per trim and overrides the bank colour, so one bank can show a grey
    // and a red value together.
    if (B12(ecu, disponibilita) < 1) return Assente(COLORE_GRIGIO);
    return Testo(LogicaMonitor::TestoTrim(B12(ecu, elemento), in.Separatore), colore);
  };
  v.Alto[5] = trim(ObdData::PID_TRIM_BREVE_1, ObdData::TRIM_BREVE_1, banca1);
  v.Alto[6] = trim(ObdData::PID_TRIM_LUNGO_1, ObdData::TRIM_LUNGO_1, banca1);
  v.Basso[5] = trim(ObdData::PID_TRIM_BREVE_2, ObdData::TRIM_BREVE_2, banca2);
  v.Basso[6] = trim(ObdData::PID_TRIM_LUNGO_2, ObdData::TRIM_LUNGO_2, banca2);
}

VoceStato Stato(const ModelloEcu& ecu, bool inMoto) {
  if (!inMoto) return STATO_SPENTO;
  const int32_t flag = B1(ecu, TempoReale::FLAG01_0);
  const int32_t smag = B1(ecu, TempoReale::TAB_SMAG);
  // One of these conditions is enough to leave the gas word.
  const bool benzina = (flag & TempoReale::BIT_BASSI_GIRI) != 0 || B2(ecu, Stato::CARBURANTE) == 0 ||
                       (flag & TempoReale::BIT_MASSIMA_POTENZA) != 0 || (smag & TempoReale::BIT_SMAG_BENZINA) != 0 ||
                       (smag & TempoReale::BIT_LIMITE_MAXDUTY) != 0;
  VoceStato s = STATO_GAS;
  // The contribution bit counts only under a petrol condition; alone it leaves STATO_GAS.
  if (benzina) s = (smag & TempoReale::BIT_CONTRIBUTO_BENZINA) != 0 ? STATO_CONTRIBUTO : STATO_BENZINA;
  // Tested last because it overrides the gas, petrol and contribution words alike.
  if ((flag & TempoReale::BIT_GIRI_DA_RIGA) != 0 && B1(ecu, TempoReale::PERIOD_GM) != 0) s = STATO_SPECIALE;
  return s;
}

}  // namespace

uint8_t ByteMappaAlPunto(const ModelloEcu& ecu, const DatiLive& dati) {
  // The ECU reports a row of 0..23 and a column of 0..22; anything else is held to
  // the map's edge rather than read from outside it.
  const int32_t riga = std::clamp(B1(ecu, TempoReale::TAB_X), 0, RIGHE_MAPPA_GAS - 1);
  // A reported row of 30 reads row 23 and a column of -1 reads column 0, so the caller gets a byte
  // even for a point off the map.
  const int32_t colonna = std::clamp(B1(ecu, TempoReale::TAB_Y), 0, COLONNE_MAPPA_GAS - 1);
  return dati.ByteMappa(riga, colonna);
}

Vista Calcola(const Ingressi& in) {
  const ModelloEcu& ecu = in.Ecu;
  Vista v;

  // With both the adaptive-map and the OBD bits set, the trims panel wins, except for brand B.
  const bool correzioni = in.MarchioB || ((B2(ecu, Stato::FLAG_ADATTIVITA) & Stato::BIT_MAPPA_ADATTATIVA) != 0 &&
                                          (B2(ecu, Stato::FLAG) & Stato::BIT_ADATTIVITA_OBD) == 0);
  v.PannelloTrim = !correzioni;
  v.RigaBassaCorrezioni = (ecu.ByteConfig[15] & 0x04) == 0;

  const bool inMoto = (B1(ecu, TempoReale::FLAG01_0) & TempoReale::BIT_CHIAVE) != 0;
  if (inMoto) {
    v.Basso[4] = Testo(Intero(B1(ecu, TempoReale::PERIOD_GM)));
    v.Alto[0] = Testo(ModGlobFunct::FormattaMillesimi(B1(ecu, TempoReale::TIME_ON_INJ + 7), 2, in.Separatore));
    // The second injection time is shown only in fuel state 3; other states show the placeholder.
    v.Basso[0] = B2(ecu, Stato::CARBURANTE) == 3
                     ? Testo(ModGlobFunct::FormattaMillesimi(B1(ecu, TempoReale::RIS_INJ + 7), 2, in.Separatore))
                     : Assente();
    v.Alto[1] = Testo(Intero(B1(ecu, TempoReale::TEMP)));
    v.Basso[1] = Testo(Intero(B1(ecu, TempoReale::TEMP_1)));
    v.Alto[2] = Testo(ModGlobFunct::FormattaMillesimi(in.Filtrato.Valore(TempoReale::PRESS_1), 2, in.Separatore));
    v.Basso[2] = Testo(ModGlobFunct::FormattaMillesimi(in.Filtrato.Valore(TempoReale::PRESS_MAP), 2, in.Separatore));
    // Lambda also fills the title flag. The stopped path never calls it, which leaves both flags
    // empty.
    v.Alto[3] = Lambda(0, in, v.SuffissoObd[0]);
    v.Basso[3] = Lambda(1, in, v.SuffissoObd[1]);
    // Filled even when the trims panel is hidden.
    Trims(in, v);
    // Depends on the adaptive-map bit alone, not on which panel was chosen above.
    v.Alto[7] = (B2(ecu, Stato::FLAG_ADATTIVITA) & Stato::BIT_MAPPA_ADATTATIVA) != 0
                    ? Testo(Intero(in.Dati.CorrezioneCorrente()))
                    : Assente();
    if (v.RigaBassaCorrezioni) v.Basso[7] = Testo(Intero(ByteMappaAlPunto(ecu, in.Dati)));
  } else {
    v.Basso[4] = v.Alto[0] = Assente();
    v.Basso[0] = Assente();
    v.Alto[1] = Testo(Intero(B1(ecu, TempoReale::TEMP)));
    v.Basso[1] = Testo(Intero(B1(ecu, TempoReale::TEMP_1)));
    // Temperatures stay live with the engine stopped, but the pressure appears only while the
    // faults page is open.
    v.Alto[2] = in.SchedaCorrente == SCHEDA_ERRORI
                    ? Testo(ModGlobFunct::FormattaMillesimi(in.Filtrato.Valore(TempoReale::PRESS_1), 2, in.Separatore))
                    : Assente();
    v.Basso[2] = Assente();
    v.Alto[3] = Assente();
    v.Basso[3] = Assente();
    v.Alto[5] = v.Alto[6] = Assente(COLORE_GRIGIO);
    v.Basso[5] = v.Basso[6] = Assente(COLORE_GRIGIO);
    v.Alto[7] = Assente();
    v.Basso[7] = Assente();
  }
  v.Stato = Stato(ecu, inMoto);
  return v;
}

}  // namespace LogicaStrip
