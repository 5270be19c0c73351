/*
 * Turns values of the decoded block table into small results for other code, and runs a few
 * actions that need the bridge, a window or the desktop. The fault read is the one function here
 * that writes to the block table. The adaptivity question is the longest path: it shares
 * DatiServiziModulo with the suspension window, waits until that window changes the state, then
 * uses the pending-command slot to post the block-2 write. Its steps depend on their order,
 * because edits can arrive while it waits.
 */
#include "main/link/ServiziModulo.h"

#include <algorithm>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/Shell.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentoEcu.h"

using namespace ElementiBlocchi;

namespace {

constexpr uint8_t CMD_SCRIVI_COMP_PRESSIONE = 0x3B;
constexpr int64_t kAttesaRispostaUs = 150000;
constexpr int64_t kPassoSlotUs = 50000;
constexpr int kPassiSlot = 20;  // a second for a waiting code to be carried out

bool Bit(int32_t valore, int n) { return (valore & (1 << n)) != 0; }

// Tells a missing element from one that holds 0, so the adaptivity checks below can answer true
// for a block table that lacks it.
bool EsisteElemento(const ModelloEcu& modello, int32_t blocco, int32_t elemento) {
  return blocco >= 0 && static_cast<size_t>(blocco) < modello.TabellaBlocchi.size() && elemento >= 0 &&
         elemento < modello.TabellaBlocchi[static_cast<size_t>(blocco)].NumeroVariabili();
}

}  // namespace

namespace ModMain {

int32_t CalcolaMediaTempiBenzina(const ModelloEcu& modello) {
  // The blocks hold the enables and times of eight cylinders: a larger count would
  // read other values as cylinders.
  const int32_t cilindri = std::min(modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI), 8);
  int64_t somma = 0;
  int32_t conteggio = 0;
  for (int32_t j = 0; j < cilindri; ++j) {
    // Cylinders are stored downwards: j = 0 takes the highest element of both groups and each
    // further cylinder the one below. Enable and time must use the same j, or a disabled
    // cylinder's time enters the mean.
    if (modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::STATO_INIETTORE - j) > 0) {
      ++conteggio;
      somma += modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::TIME_ON_INJ + 7 - j);
    }
  }
  if (conteggio == 0) return 0;
  // Times 4000 and 4001 give 4000.5, which rounds to the even 4000.
  return Numeri::InteroPari32(static_cast<double>(somma) / conteggio);
}

int32_t CalcolaFasciaGiri(const ModelloEcu& modello, std::span<const uint8_t> asseRpm) {
  const int32_t flag = modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0);
  const int32_t giri = modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::PERIOD_GM);
  int64_t fascia;
  if (Bit(flag, 0) && Bit(flag, 3) && giri == 0) {
    const int32_t riga = modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::TAB_X);
    // An axis byte of 40 stands for 40 x 64 = 2560 rpm, and 2560 / 512 - 1 gives band 4. The row
    // is checked first because it is a block value used as an index.
    fascia = riga >= 0 && static_cast<size_t>(riga) < asseRpm.size() ? asseRpm[static_cast<size_t>(riga)] * 64 / 512 - 1
                                                                     : 0;
  } else {
    fascia = giri / 512 - 1;
  }
  // Below 1024 rpm the quotient minus 1 is 0 or negative and lands in band 0; from 4608 rpm on it
  // would be 8 or more and stays in band 7.
  return static_cast<int32_t>(std::clamp<int64_t>(fascia, 0, 7));
}

void LeggiRisoluzioneMappa(const ModelloEcu& modello, DatiServiziModulo& dati) {
  dati.RisoluzioneMappa = Bit(modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG), 1) ? 64 : 128;
}

bool LeggiBloccoErrori(CollegamentoPonte& ponte, ModelloEcu& modello) {
  RecBloccoEcu& blocco = modello.TabellaBlocchi[BLOCCO_ERRORI];
  const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(blocco.Richiesta);
  if (richiesta.empty()) return false;
  ModTrasferimento::ModoDiretto modo(ponte);
  if (!modo.Attivo()) return false;
  std::string risposta;
  if (ModTrasferimento::ScambiaEcu(ponte, richiesta, risposta) != ModTrasferimento::EsitoScambio::Ok) return false;
  blocco.UltimaRisposta = risposta;
  ModBlck::DecodificaBlocco(risposta, blocco, modello);
  return true;
}

bool PreparaCompensazionePressione(const ModelloEcu& modello, int32_t valore, std::string& tramaScritturaBlocco9) {
  tramaScritturaBlocco9.clear();
  RecBloccoEcu copia = modello.TabellaBlocchi[BLOCCO_COMP_PRESSIONE];
  if (copia.NumeroVariabili() == 0) return false;
  copia.ImpostaValore(copia.NumeroVariabili() - 1, valore);
  EsitoCodifica esito;
  const std::string datiBlocco = ModBlck::CodificaBlocco(copia, &esito);
  if (!esito.Codificabile || datiBlocco.empty()) return false;
  const std::string trama = TramaEcu::Richiesta(CMD_SCRIVI_COMP_PRESSIONE, datiBlocco);
  if (trama.empty()) return false;
  tramaScritturaBlocco9 = trama;
  return true;
}

bool VerificaIndirizzoFlash(int64_t indirizzo, std::span<const IntervalloFlash> intervalli) {
  for (const IntervalloFlash& i : intervalli) {
    // Without this skip an unused entry such as {0, 5000} would accept address 100.
    if (i.Inizio == 0 || i.Fine == 0) continue;
    if (i.Inizio <= indirizzo && indirizzo <= i.Fine) return true;
  }
  return false;
}

bool VerificaSospensioneAdattivita(const ModelloEcu& modello, DatiServiziModulo& dati, RegistroPagine& pagine,
                                   bool chiediSospensione, ComandiPendenti& comandi) {
  // An edit that arrives while the question waits (messages keep flowing) is dropped.
  if (dati.DomandaSospensioneAperta) return true;
  if (dati.SospensioneRifiutata == 1 || !chiediSospensione) return false;
  const int32_t stato = modello.Valore(BLOCCO_STATO, Stato::FLAG);
  if ((stato & BIT_ADATTIVITA) == 0) return false;
  if (Bit(modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG), 0)) return false;
  if (pagine.SchedaCorrente == SCHEDA_MATRICE) pagine.Servizi().SbiancaGrigliaMappa();
  // Taken before the write clears the bits, since the restore needs to know which ones were on: a
  // flag value of 37 (32 + 4 + 1) gives 36.
  dati.BitAdattivitaSospeso = stato & BIT_ADATTIVITA;
  // Reset before the window opens, because the window writes its answer into this same field; an
  // old answer left here would end the wait below at once.
  dati.StatoSospensioneAdattivita = SOSPENSIONE_IN_ATTESA;
  if (!pagine.Servizi().MostraSospensioneAdattivita()) {
    // Nobody can be asked: the edit goes on as if no adaptivity ran.
    dati.StatoSospensioneAdattivita = SOSPENSIONE_CHIUSA;
    return false;
  }
  // Raised before the wait, because the messages that flow during it can call this function again;
  // the nested call then returns at the top.
  dati.DomandaSospensioneAperta = true;
  while (dati.StatoSospensioneAdattivita == SOSPENSIONE_IN_ATTESA) ModLingue::AttendiMicrosecondi(kAttesaRispostaUs);
  if (dati.StatoSospensioneAdattivita == SOSPENSIONE_ATTIVA) {
    // The list is ours only with the slot free: a code that waits may be a block-2
    // write whose own list must go out as it was filled.
    for (int i = 0; i < kPassiSlot && comandi.SlotComandoPendente != 0; ++i) ModLingue::AttendiMicrosecondi(kPassoSlotUs);
    bool postata = false;
    // Both are tested again after the wait: the slot may still be taken, and the installer may
    // have closed or restored in the meantime, in which case no write must go out.
    if (comandi.SlotComandoPendente == 0 && dati.StatoSospensioneAdattivita == SOSPENSIONE_ATTIVA) {
      PreparaSospensioneAdattivita(comandi.ListaScritturaBlocco2);
      postata = comandi.RichiediComando(CP_SCRIVI_BLOCCO2, true);
    }
    if (!postata && dati.StatoSospensioneAdattivita == SOSPENSIONE_ATTIVA) {
      pagine.Servizi().ChiudiSospensioneAdattivita();
      dati.StatoSospensioneAdattivita = SOSPENSIONE_CHIUSA;
      Messaggi::Mostra(TestiSospensione::NON_SOSPESA, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    }
  }
  dati.DomandaSospensioneAperta = false;
  return true;
}

ListaScrittura ListaRipristinoAdattivita(int32_t bit) {
  return ListaScrittura{RecScrittura{1, ElementiBlocchi::Stato::FLAG, bit}};
}

}  // namespace ModMain

namespace ModGsk {

bool VerificaStatoAdattivoObd(const ModelloEcu& modello) {
  if (!EsisteElemento(modello, BLOCCO_STATO, Stato::FLAG)) return true;
  const int32_t v = modello.Valore(BLOCCO_STATO, Stato::FLAG);
  return Bit(v, 3) || Bit(v, 2);
}

bool VerificaStatoAdattivoMap(const ModelloEcu& modello) {
  if (!EsisteElemento(modello, BLOCCO_STATO, Stato::FLAG) ||
      !EsisteElemento(modello, BLOCCO_STATO, Stato::FLAG_ADATTIVITA))
    return true;
  return Bit(modello.Valore(BLOCCO_STATO, Stato::FLAG), 5) ||
         Bit(modello.Valore(BLOCCO_STATO, Stato::FLAG_ADATTIVITA), 4);
}

bool ApriDocumento(std::string_view percorso) {
  // An exception from the opener becomes a plain false, so callers need only the one result.
  try {
    return Piattaforma::ApriDocumento(percorso) == Piattaforma::EsitoApertura::Ok;
  } catch (...) {
    return false;
  }
}

}  // namespace ModGsk
