/*
 * Translates block 1 of the ECU model into LED colours, and a press on the switch into a pending
 * command. The caller steps the phase with Lampeggio::Avanza and passes it to ColoriLed. ColoriLed
 * and Premi both ask CommutazioneConsentita, so the two upper LEDs go dark under the same
 * condition that stops a fuel change.
 */
#include "main/pages/switching/LogicaCommutatore.h"

#include "common/ElementiBlocchi/Servizio.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"

using namespace ElementiBlocchi;

namespace LogicaCommutatore {

namespace {

const RecBloccoEcu* TempoReale(const ModelloEcu& modello) {
  if (modello.TabellaBlocchi.size() <= static_cast<size_t>(BLOCCO_TEMPO_REALE)) return nullptr;
  return &modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
}

// Accepts the null that TempoReale returns for a short table, so callers need no check of their
// own.
bool HaElemento(const RecBloccoEcu* b, int32_t elemento) { return b && b->NumeroVariabili() > elemento; }

}  // namespace

bool CommutazioneConsentita(const ModelloEcu& modello) {
  const RecBloccoEcu* b = TempoReale(modello);
  return HaElemento(b, ELEMENTO_FLAG01_0) && (b->Valore(ELEMENTO_FLAG01_0) & 1) != 0;
}

std::array<uint32_t, NUMERO_LED> ColoriLed(const ModelloEcu& modello, uint8_t fase) {
  std::array<uint32_t, NUMERO_LED> colori{};
  colori.fill(NERO);
  const RecBloccoEcu* b = TempoReale(modello);
  if (!HaElemento(b, ELEMENTO_STATO_LED_SW)) return colori;
  // With 0x300 LED 0 has both bits and is steady green; with 0x200 it has only U and is lit in
  // phases 2 and 3.
  const uint32_t parola = static_cast<uint32_t>(b->Valore(ELEMENTO_STATO_LED_SW));
  const bool consenso = CommutazioneConsentita(modello);
  for (int i = 0; i < NUMERO_LED; ++i) {
    const Led& led = LED[static_cast<size_t>(i)];
    const bool l = (parola & led.MascheraL) != 0;
    const bool u = (parola & led.MascheraU) != 0;
    bool acceso;
    if ((!l && !u) || (led.SoloConFlag && !consenso))
      acceso = false;
    else if (l && u)
      acceso = true;
    else if (u)
      acceso = (fase & 2) != 0;
    else
      acceso = (fase & 1) != 0;
    colori[static_cast<size_t>(i)] = acceso ? led.Colore : NERO;
  }
  return colori;
}

bool Lampeggio::Avanza(const std::function<double()>& orologio) {
  // Prossimo starts at 0, so the first positive reading steps at once. Missed periods are not made
  // up: after a pause of five periods the phase still moves by one.
  if (!(orologio() > Prossimo)) return false;
  Prossimo = orologio() + Periodo;
  ++Fase;
  if (Fase > 3) Fase = 0;
  return true;
}

EsitoPressione Premi(ComandiPendenti& comandi, const ModelloEcu& modello, bool shift) {
  EsitoPressione esito;
  // Tested before anything is written, so the block 15 list of a command still waiting is not
  // replaced.
  if (comandi.SlotComandoPendente != 0) {
    esito.Ignorata = true;
    return esito;
  }
  if (shift) {
    comandi.ListaScritturaBlocco15 = ListaScrittura{RecScrittura{Servizio::BIT_COMMUTATORE, Servizio::OPZIONI,
                                                                   Servizio::BIT_COMMUTATORE}};
    if (comandi.RichiediComando(CP_SCRIVI_BLOCCO15, true)) esito.Postato = CP_SCRIVI_BLOCCO15;
    return esito;
  }
  esito.AspettoPremuto = true;
  // Postato stays 0 when switching is not allowed or the request is refused, although the pressed
  // look is already set.
  if (CommutazioneConsentita(modello) && comandi.RichiediComando(CP_COMMUTA_CARBURANTE, true))
    esito.Postato = CP_COMMUTA_CARBURANTE;
  return esito;
}

}  // namespace LogicaCommutatore
