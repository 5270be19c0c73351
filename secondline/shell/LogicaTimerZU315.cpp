#include "secondline/shell/LogicaTimerZU315.h"

#include <algorithm>
#include <string_view>

#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/LogicaFrmGenerale.h"
#include "secondline/shell/LogicaFrmZU315.h"

namespace {

constexpr int16_t SI = RichiesteEcu::SI;
constexpr double ATTESA_PRIMA_LETTURA_US = 1000000;

// A counter's step: below 1 it fires; otherwise it is lowered by 1.
bool Scatta(double& contatore) {
  if (contatore < 1) return true;
  contatore -= 1;
  return false;
}

// Every step of a handler runs on its own: a fault skips it, the handler goes on, and
// no exception leaves a timer.
template <typename F>
void Passo(F&& passo) {
  try {
    passo();
  } catch (...) {
  }
}

}  // namespace

void LogicaTimerZU315::ImpostaAvvio() {
  ContatoreRichieste = 3;
  ContatoreAggiornamento = 7;
  ContatoreCommutazione = 17;
  ContatoreStato = 23;
  ContatoreBlocco3 = 53;
  ContatoreIndirizzi = 101;
}

bool LogicaTimerZU315::NessunGestoreInCorso() const {
  return gestoriInCorso_ == 0 && !Timer1Occupato && !Timer2Occupato && !Timer3Occupato &&
         c_.ScambioInViaggio == nullptr && !t_.InvioInCorso;
}

// ---- Timer1 ---------------------------------------------------------------------------

void LogicaTimerZU315::Timer1_Timer() {
  if (Timer1Occupato) return;
  Timer1Occupato = true;
  Gestore g(*this);
  ClsComm& p = c_.Comm;
  Passo([&] {
    if (!s_.RichiestaOffline) return;
    p.ComState = COM_OFFLINE;
    p.ImpostaNumWDogSend(0);
    s_.RichiestaOffline = false;
    s_.ModoOffline = true;
    // An offline start works on the LPG defaults.
    if (c_.DefaultDaCaricare == 1) {
      c_.DefaultDaCaricare = 0;
      t_.AccodaConfigurazione(c_.CartellaRadice + "\\LNG\\Default.Xar");
    }
  });
  if (p.ComState == COM_RIAVVIO || p.ComState == COM_OFFLINE) {
    Passo([&] {
      ModZU315::RialzaLettureRiavvio(c_);
      s_.LetturaInizialeInCorso = true;
    });
    if (p.ComState == COM_OFFLINE) LavoroOffline();
  }
  Passo([&] { ModComm::GestisciStatoComunicazione(c_); });
  // The status bar at a pace the eye can follow: every TICK_STATO_COM ticks, and at
  // once when the link leaves the exchange's own cycle (free, sending, awaiting the
  // reply) or comes back to it, or a reply wait runs out. That cycle turns some ten
  // times a second: shown at each of its changes, the box was set and repainted about
  // thirty times a second, more than the eye can read and a good part of the idle
  // tool's work.
  // The ticks are counted on the clock (a tick that comes later than a millisecond
  // after the one before counts for every millisecond it stands for).
  const double ora = c_.Orologio.Microsecondi();
  if (ultimoTick_ > 0) tickStatoCom_ += std::max(1, static_cast<int>((ora - ultimoTick_) / 1000.0));
  ultimoTick_ = ora;
  auto nelCiclo = [](int stato) { return stato == COM_LIBERA || stato == COM_INVIO || stato == COM_ATTESA; };
  const bool salto = p.ComState != statoComMostrato_ && !(nelCiclo(p.ComState) && nelCiclo(statoComMostrato_));
  if (salto || p.SenzaRisposta != senzaRispostaMostrata_ || tickStatoCom_ >= TICK_STATO_COM) {
    statoComMostrato_ = p.ComState;
    senzaRispostaMostrata_ = p.SenzaRisposta;
    tickStatoCom_ = 0;
    Passo([&] { v_.AggiornaStatoCom(); });
  }
  Timer1Occupato = false;
}

namespace {

// One byte on the line at 38400 baud, 8N1 (ten bits).
constexpr double US_BYTE_LINEA = 10e6 / 38400;

// The bytes a reply being read still lacks at the least: the rest of the length its
// header gives, or the header's own; 0 when that is not known (what came is no reply
// of the ECU's, or more than its length): the next tick then comes a tick later.
double ByteMancantiRisposta(std::string_view letti) {
  if (letti.size() < 3) return static_cast<double>(3 - letti.size());
  if (ModComm::LeggiInizioTrama(letti) != 0x42 || ModComm::LeggiIndirizzoTrama(letti) != 0x01) return 0;
  const size_t intera = static_cast<size_t>(ModComm::LeggiLunghezzaTrama(letti)) + 2;
  return intera > letti.size() ? static_cast<double>(intera - letti.size()) : 0;
}

}  // namespace

int LogicaTimerZU315::ProssimoTickMs() const {
  const ClsComm& p = c_.Comm;
  if (s_.RichiestaOffline || Timer1Occupato) return 1;
  // Nothing is due before the keep-alive's silence deadline while the link is idle, nor
  // before the reply may be read while it waits for one; the status bar's refresh
  // comes in between.
  const double ora = c_.Orologio.Microsecondi();
  double dovuto = 0;
  if (p.ComState == COM_LIBERA)
    dovuto = p.ScadenzaSilenzio - ora;
  else if (p.ComState == COM_ATTESA && ora < p.InizioRicezione)
    dovuto = std::min(p.InizioRicezione, p.ScadenzaWDog) - ora;
  else if (p.ComState == COM_ATTESA)
    dovuto = std::min(p.ScadenzaWDog - ora, ByteMancantiRisposta(p.InBuffer) * US_BYTE_LINEA);
  else
    return 1;
  const int fino = std::min(TICK_STATO_COM - tickStatoCom_, static_cast<int>(dovuto / 1000.0));
  return std::max(1, fino);
}

void LogicaTimerZU315::LavoroOffline() {
  Passo([&] { v_.AggiornaVisibilitaControlli(); });
  Passo([&] { ModZU315::UnisciModificheOffline(c_); });
  Passo([&] {
    if (t_.FileConfigurazioneInAttesa().empty()) return;
    const std::string percorso = t_.FileConfigurazioneInAttesa();
    v_.CaricaCampioniDaFile(percorso);
    v_.FileParametriInvia(percorso);
  });
  Passo([&] {
    ContatoreRichieste = 3;
    ContatoreAggiornamento = 7;
    ContatoreCommutazione = 17;
    ContatoreStato = 23;
    ContatoreBlocco3 = 53;
    ContatoreIndirizzi = 103;
    ModZU315::AzzeraRichiesteOffline(c_);
    s_.AttesaLetturaCampioni = 0;
    t_.TogliConfigurazioneInAttesa();
    t_.InvioInCorso = false;
  });
}

// ---- Timer2 ---------------------------------------------------------------------------

void LogicaTimerZU315::Timer2_Timer() {
  Passo([&] { c_.Orologio.ElaboraMessaggi(0); });
  if (Timer2Occupato) return;
  Timer2Occupato = true;
  {
    Gestore g(*this);
    RichiesteEcu& r = c_.Richieste;
    DatiZU315& d = c_.Dati;
    Passo([&] { v_.ElaboraMsgCom(); });
    if (!r.EcuVerificata) {
      Passo([&] { v_.VerificaVersioneFirmware(); });
    } else {
      // While a long run owns the ECU nothing the pages asked goes out, nor waits for
      // after it.
      Passo([&] {
        if (c_.EcuInEsclusiva == ContestoSecondaLinea::Esclusiva::Nessuna) return;
        ModZU315::ScartaRichiesteDuranteEsclusiva(c_);
        t_.TogliConfigurazioneInAttesa();
        t_.InvioInCorso = false;
      });
      CompletaPrimaLettura();

      if (Scatta(ContatoreRichieste)) {
        Passo([&] { ModZU315::EseguiRichiestaEcu(c_); });
        Passo([&] { v_.Evento(EventoFinestra::Passo4); });
        Passo([&] { ModZU315::ContaRitardoBlocco2(c_); });
        Passo([&] { ModZU315::ContaRitardiTabelle(c_); });
        ContatoreRichieste = 3;
      }

      if (Scatta(ContatoreAggiornamento)) {
        Passo([&] { ModZU315::ContaRitardoBlocco3(c_); });
        if (!r.RICH_SALVA_FLASH) r.RICH_LEGGI_MEM1 = SI;
        Passo([&] {
          if (t_.FileConfigurazioneInAttesa().empty()) return;
          // The program ends: the send is given up (its mark tells the next start).
          if (c_.FineInCorso) {
            t_.TogliConfigurazioneInAttesa();
            t_.InvioInCorso = false;
            return;
          }
          t_.InvioInCorso = true;
          const std::string percorso = t_.FileConfigurazioneInAttesa();
          // A send the end of the program stopped is not tried again.
          if (v_.FileParametriInvia(percorso) || c_.FineInCorso) {
            t_.TogliConfigurazioneInAttesa();
            t_.InvioInCorso = false;
          }
        });
        Passo([&] { ModZU315::ContaRitardoBlocco7(c_); });
        Passo([&] { v_.Evento(EventoFinestra::Passo8); });
        Passo([&] {
          if (v_.PaginaCorrente() == IdPagina::Generale) v_.LampeggiaTastoPlay();
        });
        Passo([&] { v_.LampeggiaCmdDownMap(); });
        ContatoreAggiornamento = 7;
      }

      if (Scatta(ContatoreCommutazione)) {
        Passo([&] {
          if (r.RICH_COMMUTA_CARBURANTE > 0) ModZU315::CommutaCarburante(c_);
        });
        ContatoreCommutazione = 17;
      }

      if (Scatta(ContatoreStato)) {
        if (!r.RICH_SALVA_FLASH) r.RICH_LEGGI_BLOCCO2 = SI;
        Passo([&] {
          if (r.CommutazioneCilindriAttiva > 0) ModZU315::GestisciCommutazioneCilindri(c_);
        });
        Passo([&] {
          if (v_.PaginaCorrente() == IdPagina::Modellazione) v_.SegnalaLimitiAlfaOffset();
        });
        Passo([&] {
          if (v_.PaginaCorrente() == IdPagina::Configurazione) v_.AbilitaComboConfigurazione();
        });
        Passo([&] { v_.Evento(EventoFinestra::Passo24); });
        ContatoreStato = 23;
      }

      if (Scatta(ContatoreBlocco3)) {
        Passo([&] {
          if (d.Blocco3Cambiato) v_.AggiornaObjBlock03();
        });
        Passo([&] { v_.Evento(EventoFinestra::Passo54); });
        if (!r.RICH_SALVA_FLASH) r.RICH_LEGGI_BLOCCO3 = SI;
        Passo([&] { v_.AggiornaVisibilitaControlli(); });
        ContatoreBlocco3 = 53;
      }

      if (Scatta(ContatoreIndirizzi)) {
        Passo([&] {
          if (c_.Comm.RichiediIndVar) return;
          ModComm::InviaEAttendiRisposta(
              c_, ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA,
                                              CMD_GET_ADR_VAR, {}));
        });
        ContatoreIndirizzi = 503;
      }
    }
  }
  Timer2Occupato = false;
  // The unload comes when nothing else runs: a tick that ran inside another handler's
  // wait leaves it to a later one. A calibration's abort is not waited for once the
  // program ends without the line (the abort cannot reach the ECU).
  const bool pronta = c_.FineInCorso || LogicaFrmZU315::ChiusuraPronta(s_, c_.Orologio.Microsecondi());
  if (s_.RichiestaChiusura && NessunGestoreInCorso() && pronta) Passo([&] { v_.Scarica(); });
}

int LogicaTimerZU315::PassiMuti() const {
  const RichiesteEcu& r = c_.Richieste;
  // A step inside another handler's wait, and the steps of a calibration or a switch
  // over (sequences whose pauses let the timers run between their exchanges), come one
  // by one as they always did.
  if (Timer2Occupato || gestoriInCorso_ > 0 || s_.Taratura.Stato != TARA_RIPOSO || r.RICH_COMMUTA_CARBURANTE != 0 ||
      r.CommutazioneCilindriAttiva != 0)
    return 0;
  if (!r.EcuVerificata || c_.Dati.RicaricaPagineBlocco3 || s_.RichiestaChiusura || s_.ModoOffline ||
      s_.RichiestaOffline || c_.Comm.ComState == COM_OFFLINE || !v_.AttesaNascostaFerma())
    return 0;
  double primo = ContatoreRichieste;
  for (const double* contatore : Contatori(*this)) primo = std::min(primo, *contatore);
  return primo < 1 ? 0 : static_cast<int>(primo);
}

void LogicaTimerZU315::ContaPassiMuti(int n) {
  for (double* contatore : Contatori(*this))
    for (int i = 0; i < n; ++i)
      if (Scatta(*contatore)) break;
}

int64_t LogicaTimerZU315::ScadenzaDopoPassiMuti(int64_t scadenza, int64_t attivazione, int64_t fine, int n,
                                                int64_t intervallo) {
  auto prossima = [&](int64_t dovuta, int64_t venuta) {
    const int64_t t = dovuta + intervallo;
    return t < venuta ? venuta + intervallo : t;
  };
  int64_t dovuta = prossima(std::min(scadenza, attivazione), attivazione);
  for (int i = 0; i < n; ++i) {
    const int64_t venuta = std::max(dovuta, fine);
    dovuta = prossima(dovuta, venuta);
    fine = venuta;
  }
  return dovuta;
}

void LogicaTimerZU315::CompletaPrimaLettura() {
  const RichiesteEcu& r = c_.Richieste;
  DatiZU315& d = c_.Dati;
  if (!d.RicaricaPagineBlocco3) return;
  if (r.RICH_LEGGI_BLOCCO3 || r.RICH_LEGGI_BLOCCO2 || r.RICH_LEGGI_TABELLA_COR || r.RICH_LEGGI_COMPENSAZIONI ||
      r.RICH_LEGGI_COLLAUDO || r.RICH_SALVA_FLASH || r.RICH_LEGGI_BLOCCO7)
    return;
  Passo([&] { c_.Orologio.Attendi(ATTESA_PRIMA_LETTURA_US); });
  Passo([&] { v_.AggiornaObjBlock03(); });
  // The ECU's correction table becomes the model's, unless a modeling arrow is held;
  // injector states and the gas-temperature compensation are put right.
  Passo([&] {
    if (v_.RipetizioneModAttiva() || !LogicaFrmGenerale::SincronizzaTabellaCorrezione(c_, true)) return;
    v_.Evento(EventoFinestra::DisegnaRettaMod);
    v_.Evento(EventoFinestra::PlottaMatricePuntiMod);
    v_.Evento(EventoFinestra::AggiornaStatoPuntoMod);
  });
  Passo([&] { LogicaFrmGenerale::VerificaStatiIniettori(c_); });
  Passo([&] { LogicaFrmGenerale::VerificaCompensazioneTempGas(c_); });
  Passo([&] { v_.Evento(EventoFinestra::PrimaLettura); });
  d.RicaricaPagineBlocco3 = false;
  s_.LetturaInizialeInCorso = false;
  c_.DefaultDaCaricare = 0;
}

// ---- Timer3 ---------------------------------------------------------------------------

void LogicaTimerZU315::Timer3_Timer() {
  if (Timer3Occupato) return;
  Timer3Occupato = true;
  {
    Gestore g(*this);
    RecStatoTaratura& t = s_.Taratura;
    Passo([&] {
      if (c_.Richieste.RitardoScritturaCorrezione > 0 || t_.InvioInCorso) return;
      v_.RileggiMem1();
      v_.RileggiMem2();
    });
    Passo([&] {
      const uint8_t stato = t.Stato;
      const RecTempoReale& tr = c_.Dati.TempoReale;
      const bool consentito =
          LogicaFrmZU315::StatoConsentito(stato, tr.Rpm, t.ContatoreAttesa, tr.Chiave, c_.Dati.Blocco2.ModoEcu);
      if (t.Annulla != 0 || consentito) {
        EseguiStatoTaratura(stato);
      } else {
        v_.Evento(EventoFinestra::AttesaTaratura);
      }
    });
    Passo([&] {
      if (s_.MostraControlliNascosti) v_.MostraValoriTaratura();
    });
  }
  Timer3Occupato = false;
}

void LogicaTimerZU315::EseguiStatoTaratura(uint8_t stato) {
  // A state without a handler aborts the calibration at the next tick.
  if (!LogicaFrmZU315::StatoConGestore(stato) || !v_.EseguiStatoTaratura(stato)) s_.Taratura.Stato = TARA_ANNULLA;
}
