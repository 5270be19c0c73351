// The request flags: the polling step and its block transfers, the flash save, the
// ECU mode toggle, the on-screen fuel switch, the cylinder switch-over, and the 14 ms
// cadence with its countdowns.

#include <algorithm>
#include <string>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"

namespace ModZU315 {
namespace {

namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;
namespace B7 = CampiSecondaLinea::Blocco7;
namespace TR = CampiSecondaLinea::TempoReale;
using CampiSecondaLinea::CARBURANTE_BENZINA;
using CampiSecondaLinea::CARBURANTE_GAS;

constexpr int16_t SI = RichiesteEcu::SI;
constexpr int16_t NO = RichiesteEcu::NO;
// The flash save's raised reply wait never exceeds this.
constexpr double MASSIMA_ATTESA_SALVATAGGIO_US = 30e6;
constexpr double ATTESA_COMMUTAZIONE_US = 250000;
constexpr int LETTURE_COMMUTAZIONE = 8;
// After a failed exchange the link restarts (400 ms, then the port opens again), and a
// request meanwhile finds no idle line: giving the ECU back in run is tried for up to
// this long, at most this many times.
constexpr double ATTESA_RITORNO_RUN_US = 3e6;
constexpr int TENTATIVI_RITORNO_RUN = 6;

int16_t Negato(bool riuscito) { return riuscito ? NO : SI; }

bool Scambia(ContestoSecondaLinea& c, uint8_t comando, std::string_view dati = {},
             ModComm::RispostaScambio* r = nullptr) {
  return ModComm::InviaEAttendiRisposta(
      c, ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, dati), r);
}

// A read succeeds only when the reply carried the whole block (the decoder refused a
// shorter one and left the record as it was).
bool LeggiIntero(ContestoSecondaLinea& c, uint8_t comando, size_t lunghezza) {
  ModComm::RispostaScambio r;
  return Scambia(c, comando, {}, &r) && r.Dati.size() >= lunghezza;
}

bool Azione(ContestoSecondaLinea& c, const GanciTabelle::Azione& a) { return a ? a(c) : false; }

bool InviaRun(ContestoSecondaLinea& c) { return Scambia(c, CMD_SET_ECU_RUN, std::string(1, '\0')); }

// The ECU the tool put in slave goes back in run also when the exchange before failed
// and the link is still restarting: tried again until it is sent and answered, the
// link is taken offline, or the time is up.
bool RiportaInRun(ContestoSecondaLinea& c) {
  const double scadenza = c.Orologio.Microsecondi() + ATTESA_RITORNO_RUN_US;
  for (int i = 0; i < TENTATIVI_RITORNO_RUN; ++i) {
    if (InviaRun(c)) return true;
    if (c.Comm.ComState == COM_OFFLINE || c.Orologio.Microsecondi() >= scadenza) break;
  }
  return false;
}

// A block countdown at its slot: lowered by 1 while above 0; once below 1 it raises
// the write and the read-back.
void ContoBlocco(double& ritardo, int16_t& scrivi, int16_t& leggi) {
  if (ritardo <= 0) return;
  ritardo -= 1;
  if (ritardo < 1) {
    scrivi = SI;
    leggi = SI;
  }
}

// A table countdown at the request slot: lowered by 1 while above 1; once below 2 the
// write is made; a failure tries again 10 slots on; a success ends the countdown
// unless a page started it again meanwhile.
void ContoTabella(ContestoSecondaLinea& c, double& ritardo, const GanciTabelle::Azione& scrivi) {
  if (ritardo <= 1) return;
  ritardo -= 1;
  if (ritardo >= 2) return;
  if (!Azione(c, scrivi)) {
    ritardo = 10;
  } else if (ritardo < 2) {
    ritardo = 0;
  }
}

}  // namespace

bool RichiediLetturaBlocco(ContestoSecondaLinea& c, uint8_t tipo) {
  try {
    switch (tipo) {
      case 1: return LeggiIntero(c, CMD_READ_MEM1, TR::LUNGHEZZA);
      case 2: return LeggiIntero(c, CMD_READ_MEM2, B2::LUNGHEZZA);
      case 3: return LeggiIntero(c, CMD_READ_MEM3, B3::LUNGHEZZA);
      case 6:
      case 7: {
        // The commissioning data are written back after a firmware update: only a
        // whole reply is a read.
        ModComm::RispostaScambio r;
        return Scambia(c, CMD_READ_DCOL_FL, {}, &r) && r.Dati.size() == CampiSecondaLinea::Collaudo::LUNGHEZZA;
      }
      case 8:
        if (c.Dati.Blocco7Supportato) return Scambia(c, CMD_READ_MEM7);
        c.Dati.Blocco7.assign(B7::LUNGHEZZA, '\0');
        return true;
      default: return false;
    }
  } catch (...) {
    return false;
  }
}

bool RichiediScritturaBlocco(ContestoSecondaLinea& c, uint8_t tipo) {
  try {
    DatiZU315& d = c.Dati;
    switch (tipo) {
      case 2: {
        const std::string dati = CodificaBlocco2(c, d.Blocco2, d.ModificheBlocco2);
        return dati.size() == B2::LUNGHEZZA && Scambia(c, CMD_WRT_MEM2, dati);
      }
      case 3: {
        const std::string dati = CodificaBlocco3(c, d.Blocco3, d.ModificheBlocco3);
        return dati.size() == B3::LUNGHEZZA && Scambia(c, CMD_WRT_MEM3, dati);
      }
      case 7:
        if (!d.Blocco7Supportato) {
          Messaggi::Mostra("*** VERSIONE ECU NON AGGIORANTA", PulsantiMessaggio::Ok);
          return true;
        }
        // Nothing built to write: no write is asked for.
        if (d.Blocco7DaScrivere.empty()) return true;
        return Scambia(c, CMD_WRT_MEM7, d.Blocco7DaScrivere);
      default: return false;
    }
  } catch (...) {
    return false;
  }
}

void EseguiRichiestaEcu(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  ScartaRichiesteDuranteEsclusiva(c);
  if (c.Comm.ComState != COM_LIBERA || !r.EcuVerificata) return;
  const GanciTabelle& g = r.Ganci;

  // A failed block write leaves its edits pending again: the read-back that follows
  // overwrites the record they were merged into, and the retry merges them anew.
  if (r.RICH_SCRIVI_BLOCCO3 && !r.RICH_LEGGI_BLOCCO3) {
    const RecBlocco3 tenute = c.Dati.ModificheBlocco3;
    const bool scritto = RichiediScritturaBlocco(c, 3);
    if (!scritto) RiprendiModifiche(c.Dati.ModificheBlocco3, tenute);
    r.RICH_SCRIVI_BLOCCO3 = Negato(scritto);
    r.RICH_LEGGI_BLOCCO3 = SI;
  } else if (r.RICH_SCRIVI_BLOCCO2 && !r.RICH_LEGGI_BLOCCO2) {
    const RecBlocco2 tenute = c.Dati.ModificheBlocco2;
    const bool sospensione = c.Dati.SospensioneAdattivitaInCoda;
    const bool scritto = RichiediScritturaBlocco(c, 2);
    if (!scritto) {
      RiprendiModifiche(c.Dati.ModificheBlocco2, tenute);
      c.Dati.SospensioneAdattivitaInCoda = sospensione;
    }
    r.RICH_SCRIVI_BLOCCO2 = Negato(scritto);
    r.RICH_LEGGI_BLOCCO2 = SI;
  } else if (r.RICH_SCRIVI_BLOCCO7 && !r.RICH_LEGGI_BLOCCO7) {
    r.RICH_SCRIVI_BLOCCO7 = Negato(RichiediScritturaBlocco(c, 7));
    r.RICH_LEGGI_BLOCCO7 = SI;
  } else if (r.RICH_SALVA_FLASH) {
    r.RICH_SALVA_FLASH = Negato(InviaSalvaFlash(c));
  } else if (r.RICH_MODO_ECU) {
    r.RICH_MODO_ECU = Negato(InviaModoEcu(c));
  } else if (r.RICH_LEGGI_TABELLA_COR) {
    r.RICH_LEGGI_TABELLA_COR = Negato(Azione(c, g.LeggiTabellaCorrezione));
  } else if (r.RICH_LEGGI_BLOCCO3) {
    r.RICH_LEGGI_BLOCCO3 = Negato(RichiediLetturaBlocco(c, 3));
  } else if (r.RICH_LEGGI_COLLAUDO) {
    r.RICH_LEGGI_COLLAUDO = Negato(RichiediLetturaBlocco(c, 6));
  } else if (r.RICH_LEGGI_BLOCCO2) {
    r.RICH_LEGGI_BLOCCO2 = Negato(RichiediLetturaBlocco(c, 2));
  } else if (r.RICH_LEGGI_MEM1) {
    r.RICH_LEGGI_MEM1 = Negato(RichiediLetturaBlocco(c, 1));
  } else if (r.RICH_LEGGI_BLOCCO7) {
    r.RICH_LEGGI_BLOCCO7 = Negato(RichiediLetturaBlocco(c, 8));
  } else if (r.RICH_LEGGI_CAMPIONI) {
    r.RICH_LEGGI_CAMPIONI = Negato(Azione(c, g.LeggiCampioni));
  } else if (r.RICH_CANCELLA_CAMPIONI_BENZINA) {
    const bool cancellati = Azione(c, g.CancellaCampioniBenzina);
    Azione(c, g.LeggiCampioniCorretti);
    r.RICH_CANCELLA_CAMPIONI_BENZINA = Negato(cancellati);
  } else if (r.RICH_CANCELLA_CAMPIONI_GAS) {
    r.RICH_CANCELLA_CAMPIONI_GAS = Negato(Azione(c, g.CancellaCampioniGas));
  } else if (r.RICH_SCRIVI_CAMPIONI_CORRETTI) {
    r.RICH_SCRIVI_CAMPIONI_CORRETTI = Negato(Azione(c, g.ScriviCampioniCorretti));
  } else if (r.RICH_LEGGI_COMPENSAZIONI) {
    r.RICH_LEGGI_COMPENSAZIONI = Negato(Azione(c, g.LeggiTabelleCompensazione));
  }
}

bool InviaSalvaFlash(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  const double normale = p.AttesaGlobale_usec;
  // Saving the flash takes the ECU a while, never minutes: a wait of settings x factor
  // (4 s x 500 by default) would leave the tool frozen for over half an hour on a
  // silent ECU.
  p.AttesaGlobale_usec = std::max(normale, std::min(normale * p.MolAttesaGlobale, MASSIMA_ATTESA_SALVATAGGIO_US));
  bool ok = false;
  try {
    ok = ModComm::InviaEAttendiRisposta(c, ModGlobFunct::ConvertiEsadecimaleInTesto("410204150052"));
  } catch (...) {
    ok = false;
  }
  p.AttesaGlobale_usec_Default();
  return ok;
}

bool InviaModoEcu(ContestoSecondaLinea& c) {
  switch (c.Dati.Blocco2.ModoEcu) {
    case B2::MODO_RUN: return ModComm::InviaEAttendiRisposta(c, ModGlobFunct::ConvertiEsadecimaleInTesto("410204040043"));
    case B2::MODO_SLAVE: return ModComm::InviaEAttendiRisposta(c, ModGlobFunct::ConvertiEsadecimaleInTesto("410204050042"));
    default: return false;
  }
}

void CommutaCarburante(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  DatiZU315& d = c.Dati;
  // Set once the tool has asked for slave: from then on every way out sends run, so
  // that a failed exchange never leaves the ECU in slave.
  bool slaveDaRiportare = false;
  try {
    do {
      if (!RichiediLetturaBlocco(c, 2) || !RichiediLetturaBlocco(c, 3)) break;
      if (!(d.TempoReale.Rpm > 100)) break;
      const RecBlocco2& b2 = d.Blocco2;
      const bool versoGas =
          (b2.CarburanteRichiesto == CARBURANTE_BENZINA && b2.CarburanteAttuale == CARBURANTE_BENZINA) ||
          (d.Blocco3.StatoIniettori[0] == B3::INIETTORE_VERSO_GAS && b2.CarburanteRichiesto == CARBURANTE_GAS &&
           b2.CarburanteAttuale == CARBURANTE_BENZINA);
      const uint8_t obiettivo = versoGas ? CARBURANTE_GAS : CARBURANTE_BENZINA;
      if (b2.ModoEcu == B2::MODO_RUN) {
        slaveDaRiportare = true;
        if (!InviaModoEcu(c) || !RichiediLetturaBlocco(c, 2)) break;
        r.RICH_COMMUTA_CARBURANTE = 2;
      } else {
        r.RICH_COMMUTA_CARBURANTE = 3;
      }
      d.ModificheBlocco2.CarburanteRichiesto = obiettivo;
      if (!RichiediScritturaBlocco(c, 2)) break;
      if (r.RICH_COMMUTA_CARBURANTE == 2) {
        bool letto = true;
        for (int i = 0; i < LETTURE_COMMUTAZIONE; ++i) {
          c.Orologio.Attendi(ATTESA_COMMUTAZIONE_US);
          if (!RichiediLetturaBlocco(c, 2)) {
            letto = false;
            break;
          }
          if (d.Blocco2.CarburanteAttuale == obiettivo) break;
        }
        if (!letto) break;
        if (InviaRun(c)) slaveDaRiportare = false;
      }
    } while (false);
  } catch (...) {
  }
  if (slaveDaRiportare) {
    try {
      RiportaInRun(c);
    } catch (...) {
    }
  }
  r.RICH_COMMUTA_CARBURANTE = 0;
}

void GestisciCommutazioneCilindri(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  DatiZU315& d = c.Dati;
  const size_t i = r.CilindroCommutazione;
  const uint8_t s = i < CampiSecondaLinea::CILINDRI_MAX ? d.Blocco3.StatoIniettori[i] : NessunaModifica::BYTE;
  uint8_t scarto = 0;
  uint8_t& e = i < CampiSecondaLinea::CILINDRI_MAX ? d.ModificheBlocco3.StatoIniettori[i] : scarto;
  const size_t conta = std::min<size_t>(r.CilindroCommutazione, CampiSecondaLinea::CILINDRI_MAX);
  const bool tutti = r.CommutazioneCilindriAttiva == 2;
  auto fine = [&] {
    r.CommutazioneCilindriAttiva = 0;
    r.ModoCommutazioneCilindri = -1;
  };
  auto programma = [&] { r.RitardoScritturaBlocco3 = 1.0; };

  if (d.Blocco2.CarburanteAttuale == CARBURANTE_GAS) {
    switch (r.ModoCommutazioneCilindri) {
      case 0:
        if (s == B3::INIETTORE_GAS || s == B3::INIETTORE_SECONDO_GAS) {
          e = B3::INIETTORE_BENZINA;
          fine();
          programma();
        }
        break;
      case 3:
        if (!tutti) {
          if (s == B3::INIETTORE_BENZINA) {
            e = B3::INIETTORE_VERSO_GAS;
            programma();
          } else if (s == B3::INIETTORE_VERSO_GAS) {
            e = B3::INIETTORE_QUASI_GAS;
            fine();
            programma();
          } else if (s == B3::INIETTORE_SECONDO_GAS) {
            e = B3::INIETTORE_GAS;
            fine();
            programma();
          } else if (s == B3::INIETTORE_GAS) {
            fine();
          }
        } else {
          bool aZero = false, aUno = false;
          for (size_t j = 0; j < conta; ++j) {
            const uint8_t sj = d.Blocco3.StatoIniettori[j];
            uint8_t& ej = d.ModificheBlocco3.StatoIniettori[j];
            if (sj == B3::INIETTORE_BENZINA) {
              ej = B3::INIETTORE_VERSO_GAS;
              aZero = true;
            } else if (sj == B3::INIETTORE_VERSO_GAS) {
              ej = B3::INIETTORE_QUASI_GAS;
              aUno = true;
            } else if (sj == B3::INIETTORE_SECONDO_GAS) {
              ej = B3::INIETTORE_GAS;
            }
          }
          if (aZero) {
            programma();
          } else if (aUno) {
            fine();
            programma();
          } else {
            fine();
          }
        }
        break;
      case 4:
        if (s == B3::INIETTORE_BENZINA) {
          e = B3::INIETTORE_VERSO_GAS;
          programma();
        } else if (s == B3::INIETTORE_VERSO_GAS) {
          e = B3::INIETTORE_QUASI_GAS;
          programma();
        } else if (s == B3::INIETTORE_GAS) {
          e = B3::INIETTORE_SECONDO_GAS;
          fine();
          programma();
        }
        break;
      default: break;
    }
  } else if (d.Blocco2.CarburanteAttuale == CARBURANTE_BENZINA || d.TempoReale.Chiave == 0) {
    switch (r.ModoCommutazioneCilindri) {
      case 0:
        if (s == B3::INIETTORE_VERSO_GAS) {
          e = B3::INIETTORE_BENZINA;
          programma();
        }
        fine();
        break;
      case 3:
        if (!tutti) {
          if (s == B3::INIETTORE_BENZINA) {
            e = B3::INIETTORE_VERSO_GAS;
            programma();
          }
          fine();
        } else {
          bool aZero = false;
          for (size_t j = 0; j < conta; ++j) {
            if (d.Blocco3.StatoIniettori[j] == B3::INIETTORE_BENZINA) {
              d.ModificheBlocco3.StatoIniettori[j] = B3::INIETTORE_VERSO_GAS;
              aZero = true;
            }
          }
          if (aZero) programma();
          fine();
        }
        break;
      default: break;
    }
  }
  // With no cylinder-count edit pending (its marker differs from any count) every
  // step schedules a block-3 write.
  if (d.ModificheBlocco3.Cilindri != d.Blocco3.Cilindri) programma();
}

// ---- cadence ------------------------------------------------------------------------

void ContaRitardoBlocco2(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  ContoBlocco(r.RitardoScritturaBlocco2, r.RICH_SCRIVI_BLOCCO2, r.RICH_LEGGI_BLOCCO2);
}

void ContaRitardoBlocco3(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  ContoBlocco(r.RitardoScritturaBlocco3, r.RICH_SCRIVI_BLOCCO3, r.RICH_LEGGI_BLOCCO3);
}

void ContaRitardoBlocco7(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  ContoBlocco(r.RitardoScritturaBlocco7, r.RICH_SCRIVI_BLOCCO7, r.RICH_LEGGI_BLOCCO7);
}

void ContaRitardiTabelle(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  const GanciTabelle& g = r.Ganci;
  ContoTabella(c, r.RitardoScritturaCorrezione, g.ScriviTabellaCorrezione);
  ContoTabella(c, r.RitardoScritturaCompensazioni, g.ScriviTabelleCompensazione);
  ContoTabella(c, r.AttesaScritturaCollaudo, g.ScriviDatiCollaudo);
}

void PassoTimerRichieste(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  if (r.Timer2InCorso || !r.EcuVerificata) return;
  r.Timer2InCorso = true;
  try {
    const uint64_t t = ++r.TickTimer2;
    if (t % 4 == 0) {
      EseguiRichiestaEcu(c);
      ContaRitardoBlocco2(c);
      ContaRitardiTabelle(c);
    }
    if (t % 8 == 0) {
      ContaRitardoBlocco3(c);
      r.RICH_LEGGI_MEM1 = SI;
      ContaRitardoBlocco7(c);
    }
    if (t % 18 == 0 && r.RICH_COMMUTA_CARBURANTE != 0) CommutaCarburante(c);
    if (t % 24 == 0) {
      r.RICH_LEGGI_BLOCCO2 = SI;
      if (r.CommutazioneCilindriAttiva != 0) GestisciCommutazioneCilindri(c);
    }
    if (t % 54 == 0) r.RICH_LEGGI_BLOCCO3 = SI;
  } catch (...) {
  }
  r.Timer2InCorso = false;
}

void RialzaLettureRiavvio(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  r.RICH_LEGGI_MEM1 = SI;
  if (!r.RICH_SCRIVI_BLOCCO2) r.RICH_LEGGI_BLOCCO2 = SI;
  if (!r.RICH_SCRIVI_BLOCCO3) r.RICH_LEGGI_BLOCCO3 = SI;
  if (!r.RICH_SCRIVI_BLOCCO7) r.RICH_LEGGI_BLOCCO7 = SI;
  if (r.RitardoScritturaCorrezione < 1) r.RICH_LEGGI_TABELLA_COR = SI;
  if (r.RitardoScritturaCompensazioni <= 0) r.RICH_LEGGI_COMPENSAZIONI = SI;
  if (r.AttesaScritturaCollaudo <= 0) r.RICH_LEGGI_COLLAUDO = SI;
  r.RICH_LEGGI_CAMPIONI = SI;
  r.CampioniDaLeggere = -1;
  // The tables held may be another ECU's: none counts as read until it is read again.
  c.TabelleEcu.LettureCampioni = {};
  c.Dati.RicaricaPagineBlocco3 = true;
  r.EcuVerificata = false;
}

void UnisciModificheOffline(ContestoSecondaLinea& c) {
  RichiesteEcu& r = c.Richieste;
  DatiZU315& d = c.Dati;
  // Nothing is sent offline: every pending edit goes into its record (a configuration
  // saved offline holds it), whatever its countdown had reached.
  if (ModifichePendenti(d.ModificheBlocco2)) CodificaBlocco2(c, d.Blocco2, d.ModificheBlocco2);
  if (ModifichePendenti(d.ModificheBlocco3)) CodificaBlocco3(c, d.Blocco3, d.ModificheBlocco3);
  const bool blocco7 = r.RICH_SCRIVI_BLOCCO7 || r.RitardoScritturaBlocco7 > 0;
  if (blocco7 && d.Blocco7DaScrivere.size() == CampiSecondaLinea::Blocco7::LUNGHEZZA) d.Blocco7 = d.Blocco7DaScrivere;
  if (r.RitardoScritturaCorrezione > 0 && r.Ganci.CalcolaCurvaCorrezione) r.Ganci.CalcolaCurvaCorrezione(c);
}

namespace {

// The pages' writes dropped, countdowns at 0, edit records reset, switch-overs idle.
// For a long run that owns the ECU (`esclusiva`) the correction table's countdown and a
// fuel switch under way stay: the guided calibration uses both.
void AzzeraRichieste(ContestoSecondaLinea& c, bool esclusiva) {
  RichiesteEcu& r = c.Richieste;
  r.RICH_SCRIVI_BLOCCO2 = r.RICH_SCRIVI_BLOCCO3 = r.RICH_SCRIVI_BLOCCO7 = NO;
  r.RICH_SALVA_FLASH = r.RICH_MODO_ECU = NO;
  r.RICH_CANCELLA_CAMPIONI_BENZINA = r.RICH_CANCELLA_CAMPIONI_GAS = NO;
  r.RICH_SCRIVI_CAMPIONI_CORRETTI = NO;
  if (!esclusiva || r.RICH_COMMUTA_CARBURANTE == 1) r.RICH_COMMUTA_CARBURANTE = 0;
  r.RitardoScritturaBlocco2 = r.RitardoScritturaBlocco3 = r.RitardoScritturaBlocco7 = 0;
  if (!esclusiva) r.RitardoScritturaCorrezione = 0;
  r.RitardoScritturaCompensazioni = r.AttesaScritturaCollaudo = 0;
  AzzeraModificheBlocchi(c);
  r.CommutazioneCilindriAttiva = 0;
  r.ModoCommutazioneCilindri = -1;
  r.CilindroCommutazione = 0;
}

}  // namespace

void AzzeraRichiesteOffline(ContestoSecondaLinea& c) { AzzeraRichieste(c, false); }

void FermaRichiesteOffline(ContestoSecondaLinea& c) {
  UnisciModificheOffline(c);
  AzzeraRichiesteOffline(c);
}

void ScartaRichiesteDuranteEsclusiva(ContestoSecondaLinea& c) {
  if (c.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna) AzzeraRichieste(c, true);
}

}  // namespace ModZU315
