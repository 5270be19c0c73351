#include "bridge/ModMain.h"

#include <algorithm>
#include <exception>

#include "bridge/ModCom.h"
#include "bridge/ModGlobFunct.h"
#include "bridge/ServizioMessaggiPonte.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/Orologio.h"
#include "common/platform/ProcessoFiglio.h"
#include "common/platform/Processi.h"

namespace Ponte::ModMain {
namespace {

// The bridge's own standard input and output.
class CanaleStandardPonte final : public CanalePipe {
 public:
  long ByteDisponibili() override { return canale_.ByteDisponibili(); }
  std::string Leggi(size_t n) override { return canale_.Leggi(n); }
  bool Scrivi(std::string_view dati) override { return canale_.Scrivi(dati); }
  void AttendiRichiesta(int64_t attesaUs) override { canale_.AttendiIngresso(attesaUs); }
  bool FineIngresso() const override { return canale_.FineIngresso(); }
  bool GenitoreCambiato() const override {
    return Piattaforma::CanaleStandard::GenitoreAttuale() != canale_.GenitoreIniziale();
  }
  void Chiudi() override { canale_.Chiudi(); }

 private:
  Piattaforma::CanaleStandard canale_;
};

void Rispondi(ContestoPonte& c, int32_t esito, std::string_view dati) {
  ScriviRispostaPipe(c, c.ComandoRichiesta, c.StatoLink, 0, c.Modo, c.PortaCom, static_cast<uint8_t>(esito), dati);
}

void Connetti(ContestoPonte& c) {
  int32_t porta = static_cast<uint8_t>(c.DatiRichiesta[0]);
  c.StatoLink = LINK_PONTE_RICERCA;
  c.PortaCom = static_cast<uint8_t>(porta);
  int32_t esito = 0;
  if (c.Impostazioni.ModoProtocollo == 2) {
    ModCript::ImpostaTabelleProtocollo(false);
    esito = ConnettiCentralina(c, porta);
    if (esito == 0) {
      ModCript::ImpostaTabelleProtocollo(true);
      esito = ConnettiCentralina(c, porta);
    }
  } else {
    ModCript::ImpostaTabelleProtocollo(c.Impostazioni.ModoProtocollo == 1);
    esito = ConnettiCentralina(c, porta);
  }
  c.StatoLink = esito != 0 ? LINK_PONTE_ATTIVO : LINK_PONTE_ASSENTE;
  Rispondi(c, ESITO_PIPE_OK, std::string(1, static_cast<char>(porta)) + " " + c.RispostaIdentificazione);
}

void CercaCom(ContestoPonte& c) {
  c.StatoLink = LINK_PONTE_RICERCA;
  std::string risposta;
  int32_t trovata = -1;
  if (c.Impostazioni.ModoProtocollo == 2) {
    ModCript::ImpostaTabelleProtocollo(false);
    trovata = ModCom::CercaCentralinaSuCom(c, c.IdentificazioneAttesa, risposta);
    if (trovata <= 0) {
      ModCript::ImpostaTabelleProtocollo(true);
      trovata = ModCom::CercaCentralinaSuCom(c, c.IdentificazioneAttesa, risposta);
    }
  } else {
    ModCript::ImpostaTabelleProtocollo(c.Impostazioni.ModoProtocollo == 1);
    trovata = ModCom::CercaCentralinaSuCom(c, c.IdentificazioneAttesa, risposta);
  }
  c.StatoLink = LINK_PONTE_ASSENTE;
  c.PortaCom = trovata > 0 && trovata <= 255 ? static_cast<uint8_t>(trovata) : 0;
  Rispondi(c, ESITO_PIPE_OK, std::string(1, static_cast<char>(c.PortaCom)) + " " + risposta);
}

void Esegui(ContestoPonte& c, int32_t comando) {
  switch (comando) {
    case PIPE_ECO: Rispondi(c, ESITO_PIPE_OK, c.DatiRichiesta); return;
    case PIPE_ESCI:
      c.UscitaPonte = -1;
      Rispondi(c, ESITO_PIPE_OK, "");
      return;
    case PIPE_CHIUDI_PORTA:
      c.StatoLink = LINK_PONTE_ASSENTE;
      ModCom::ChiudiPorta(c);
      Rispondi(c, ESITO_PIPE_OK, "");
      return;
    case PIPE_CONNETTI: Connetti(c); return;
    case PIPE_IMPOSTA_MODO:
      c.Modo = static_cast<uint8_t>(c.DatiRichiesta[0]);
      // The main tool changes the mode around every write it makes: a reply cached
      // before it may no longer be what the ECU holds, so no cached message answers
      // again until a fresh reply is stored (the ECU is asked meanwhile, as for a
      // message never polled).
      for (RecMessaggioPolling& voce : c.TabellaPolling) voce.RispostaAttuale = false;
      Rispondi(c, ESITO_PIPE_OK, c.DatiRichiesta);
      return;
    case PIPE_ELENCA_USB: Rispondi(c, ESITO_PIPE_OK, ModGlobFunct::ElencaDispositiviUsb(c)); return;
    case PIPE_LEGGI_MESSAGGIO: ModGlobFunct::RispondiLeggiMessaggio(c); return;
    case PIPE_SCARICA_LOG: ModGlobFunct::RispondiScaricaLog(c); return;
    case PIPE_IMPOSTA_ATTESA_GLOBALE:
      Rispondi(c, ESITO_PIPE_OK, ModGlobFunct::ImpostaAttesaGlobale(c, c.DatiRichiesta));
      return;
    case PIPE_IMPOSTA_ATTESA_BYTE:
      Rispondi(c, ESITO_PIPE_OK, ModGlobFunct::ImpostaAttesaByteTx(c, c.DatiRichiesta));
      return;
    case PIPE_IMPOSTA_IDENTIFICAZIONE:
      c.IdentificazioneAttesa = c.DatiRichiesta;
      Rispondi(c, ESITO_PIPE_OK, c.DatiRichiesta);
      return;
    case PIPE_ABILITA_MESSAGGIO: ModGlobFunct::AbilitaMessaggioPolling(c); return;
    case PIPE_CERCA_COM: CercaCom(c); return;
    case PIPE_PROCESSO_PADRE:
      c.NomeProcessoPadre = c.DatiRichiesta;
      Rispondi(c, ESITO_PIPE_OK, c.DatiRichiesta);
      return;
    // Line mode 1 marks a Bluetooth serial link for the port side; the bridge keeps
    // the mode and reports it as byte 0 of each of the three replies.
    case PIPE_MODO_LINEA_1:
      c.ModoLinea = 1;
      Rispondi(c, ESITO_PIPE_OK, std::string(1, static_cast<char>(c.ModoLinea)));
      return;
    case PIPE_MODO_LINEA_0:
      c.ModoLinea = 0;
      Rispondi(c, ESITO_PIPE_OK, std::string(1, static_cast<char>(c.ModoLinea)));
      return;
    case PIPE_LEGGI_MODO_LINEA: Rispondi(c, ESITO_PIPE_OK, std::string(1, static_cast<char>(c.ModoLinea))); return;
    default: Rispondi(c, ESITO_PIPE_COMANDO, ""); return;
  }
}

std::string CartellaDi(const std::string& percorso) {
  auto pos = percorso.find_last_of('/');
  if (pos == std::string::npos) return ".";
  return pos == 0 ? std::string("/") : percorso.substr(0, pos);
}

std::string NomeDi(const std::string& percorso) {
  auto pos = percorso.find_last_of('/');
  return pos == std::string::npos ? percorso : percorso.substr(pos + 1);
}

}  // namespace

void AvviaPonte(ContestoPonte& c, const std::string& cartella) {
  c.SerialiUsb.assign(1, std::string());
  c.DescrizioniUsb.assign(1, std::string());
  c.NumeroDispositiviUsb = 0;
  c.Impostazioni.ModoProtocollo = 0;
  c.Cartella = cartella;
  ModCom::LeggiSetCom(c, cartella + "\\SetCom.ini");
  const uint64_t limiteTraccia = ModCom::LeggiLimiteTraccia(cartella + "\\SetCom.ini");
  if (!c.Traccia.Apri(cartella, c.Impostazioni.LogAttivo != 0, c.Impostazioni.AppendLog != 0, limiteTraccia)) {
    // The bridge runs on without its trace; say why once.
    Messaggi::Mostra("RxTx.TXT cannot be created in " + cartella);
  }
  c.OraAvvioPonte = c.Traccia.Attiva() ? c.Traccia.OraAvvio() : ::ModGlobFunct::LeggiTempoMicrosecondi();
  for (size_t i = 0; i < c.TabellaPolling.size(); ++i) ModGlobFunct::DisabilitaVoceSenzaRichiesta(c, i);
  // What the start traced is on disk before the first request.
  c.Traccia.Scarica();
}

void LeggiPipe(ContestoPonte& c) {
  c.Richiesta.clear();
  if (!c.RichiestaSospesa.empty()) {
    c.Richiesta.swap(c.RichiestaSospesa);
    c.RichiestaSospesa.clear();
    return;
  }
  c.Richiesta = PrendiRichiestaDallaPipe(c);
}

std::string PrendiRichiestaDallaPipe(ContestoPonte& c) {
  std::string richiesta;
  long n = c.Canale.ByteDisponibili();
  double ora = ::ModGlobFunct::LeggiTempoMicrosecondi();
  if (n > 0) {
    if (c.BufferIngresso.empty()) c.InizioTramaParziale = ora;
    c.BufferIngresso += c.Canale.Leggi(static_cast<size_t>(n));
  }
  if (c.BufferIngresso.empty()) return richiesta;
  auto esito = ProtocolloPipe::EstraiTrama(c.BufferIngresso, false, richiesta);
  if (esito == ProtocolloPipe::EsitoEstrazione::Incompleta) {
    // A request the main tool will never complete is answered as malformed.
    if (ora - c.InizioTramaParziale > ATTESA_TRAMA_INCOMPLETA_US || c.Canale.FineIngresso()) {
      richiesta.swap(c.BufferIngresso);
      c.BufferIngresso.clear();
    }
    return richiesta;
  }
  if (!c.BufferIngresso.empty()) c.InizioTramaParziale = ora;
  return richiesta;
}

int32_t ScomponiRichiestaPipe(std::string_view richiesta, int32_t& comando, std::string& dati) {
  return ProtocolloPipe::ScomponiRichiesta(richiesta, comando, dati);
}

bool ScriviRispostaPipe(ContestoPonte& c, int32_t comando, uint8_t statoLink, uint8_t riservato, uint8_t modo,
                        uint8_t porta, uint8_t esito, std::string_view dati) {
  ++c.RisposteScritte;
  // What the request left in the trace is on disk before the main tool hears of it.
  c.Traccia.Scarica();
  return c.Canale.Scrivi(ProtocolloPipe::CodificaRisposta(comando, statoLink, riservato, modo, porta, esito, dati));
}

void EseguiIstruzione(ContestoPonte& c, int32_t comando) {
  const uint64_t prima = c.RisposteScritte;
  try {
    Esegui(c, comando);
  } catch (const std::exception& e) {
    Messaggi::Mostra(std::string("EseguiIstruzione_Err: ") + e.what());
  } catch (...) {
    Messaggi::Mostra("EseguiIstruzione_Err: ");
  }
  // Every request gets its reply; one whose handler failed is reported as not
  // carried out.
  if (c.RisposteScritte == prima) Rispondi(c, ESITO_PIPE_COMANDO, "");
}

void EseguiPollingCiclico(ContestoPonte& c) {
  if (c.StatoLink != LINK_PONTE_ATTIVO || c.TabellaPolling.empty()) return;
  size_t scelta = 0;
  if (c.Modo == MODO_POLLING_PERIODICO) {
    bool trovata = false;
    double ora = 0;
    for (size_t i = 0; i < c.TabellaPolling.size(); ++i) {
      const RecMessaggioPolling& e = c.TabellaPolling[i];
      if (e.Abilitato == 0) continue;
      ora = ::ModGlobFunct::LeggiTempoMicrosecondi();
      if (!(ora > e.ScadenzaUsec)) continue;
      if (!trovata || e.ScadenzaUsec < c.TabellaPolling[scelta].ScadenzaUsec) scelta = i;
      trovata = true;
    }
    if (!trovata) return;
    if (ModGlobFunct::DisabilitaVoceSenzaRichiesta(c, scelta)) return;
    RecMessaggioPolling& e = c.TabellaPolling[scelta];
    e.ScadenzaUsec = ::ModGlobFunct::LeggiTempoMicrosecondi() + e.PeriodoMs * 1000.0;
  } else if (c.Modo == MODO_POLLING_CICLICO) {
    if (c.TurnoPolling >= c.TabellaPolling.size()) c.TurnoPolling = 0;
    scelta = c.TurnoPolling;
    c.TurnoPolling = (c.TurnoPolling + 1) % c.TabellaPolling.size();
    if (c.TabellaPolling[scelta].SoloCache == 0 || ModGlobFunct::DisabilitaVoceSenzaRichiesta(c, scelta)) return;
  } else {
    return;
  }
  const std::string trama = c.TabellaPolling[scelta].Comando;
  std::string risposta;
  if (ModCom::InviaRiceviEcu(c, trama, risposta, 1)) ModGlobFunct::ScomponiMessaggio(c, trama, risposta);
}

namespace {

// How long an idle pass may wait: a request ends the wait at once, so only the
// bridge's own next event bounds it: a poll falling due, the watchdog's check, the
// give-up time of a request that came in part; one millisecond in mode 1 with an
// entry to poll (one entry per pass) and at least one millisecond always; at most
// ATTESA_MASSIMA_US, so that a parent gone without closing the pipe is noticed soon.
double AttesaPasso(const ContestoPonte& c) {
  constexpr double ATTESA_MINIMA_US = 1000;
  constexpr double ATTESA_MASSIMA_US = 50000;
  const double ora = ::ModGlobFunct::LeggiTempoMicrosecondi();
  double attesa = ATTESA_MASSIMA_US;
  if (!c.BufferIngresso.empty()) attesa = std::min(attesa, c.InizioTramaParziale + ATTESA_TRAMA_INCOMPLETA_US - ora);
  if (!c.NomeProcessoPadre.empty()) attesa = std::min(attesa, c.ProssimoControlloPadre - ora);
  if (c.StatoLink == LINK_PONTE_ATTIVO) {
    if (c.Modo == MODO_POLLING_CICLICO) {
      for (const RecMessaggioPolling& e : c.TabellaPolling) {
        if (e.SoloCache != 0) attesa = ATTESA_MINIMA_US;
      }
    }
    if (c.Modo == MODO_POLLING_PERIODICO) {
      for (const RecMessaggioPolling& e : c.TabellaPolling) {
        if (e.Abilitato != 0) attesa = std::min(attesa, e.ScadenzaUsec - ora);
      }
    }
  }
  return std::max(attesa, ATTESA_MINIMA_US);
}

}  // namespace

bool PassoPonte(ContestoPonte& c) {
  c.Canale.AttendiRichiesta(static_cast<int64_t>(AttesaPasso(c)));
  LeggiPipe(c);
  if (c.Richiesta.empty()) {
    c.UscitaPonte = ModGlobFunct::VerificaProcessoPadre(c);
    EseguiPollingCiclico(c);
  } else {
    c.ProssimoControlloPadre = ::ModGlobFunct::LeggiTempoMicrosecondi() + c.Impostazioni.AutoSpegnimento_usec;
    int32_t comando = -1;
    int32_t esito = ScomponiRichiestaPipe(c.Richiesta, comando, c.DatiRichiesta);
    c.ComandoRichiesta = comando;
    if (esito != ESITO_PIPE_OK) {
      c.DatiRichiesta.clear();
      Rispondi(c, esito, "");
    } else {
      EseguiIstruzione(c, comando);
    }
    c.Richiesta.clear();
  }
  c.Traccia.Scarica();
  return c.UscitaPonte != -1;
}

void ChiudiPonte(ContestoPonte& c) {
  ModCom::ChiudiPorta(c);
  c.Canale.Chiudi();
  c.Traccia.Chiudi();
}

int EseguiPonte() {
  CanaleStandardPonte canale;
  ContestoPonte c(canale);
  // The line's waits are timed by sleeps (the system timer at 1 ms and finer).
  Piattaforma::ImpostaAtteseFini(true);
  ServizioMessaggiPonte servizio(c.Traccia);
  Messaggi::ImpostaServizio(&servizio);
  std::string eseguibile = Piattaforma::PercorsoEseguibileCorrente();
  if (!eseguibile.empty()) Messaggi::ImpostaTitoloProgramma(NomeDi(eseguibile));
  int codice = 0;
  try {
    AvviaPonte(c, eseguibile.empty() ? std::string(".") : CartellaDi(eseguibile));
    while (PassoPonte(c)) {
    }
  } catch (const std::exception& e) {
    Messaggi::Mostra(std::string("EseguiPonte_Err: ") + e.what());
    codice = 1;
  }
  ChiudiPonte(c);
  Piattaforma::ImpostaAtteseFini(false);
  Messaggi::ImpostaServizio(nullptr);
  return codice;
}

}  // namespace Ponte::ModMain
