#include "bridge/ModGlobFunct.h"

#include <algorithm>
#include <exception>

#include "bridge/ModCom.h"
#include "bridge/ModMain.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"

namespace Ponte::ModGlobFunct {
namespace {

void Rispondi(ContestoPonte& c, int32_t esito, std::string_view dati) {
  ModMain::ScriviRispostaPipe(c, c.ComandoRichiesta, c.StatoLink, 0, c.Modo, c.PortaCom,
                              static_cast<uint8_t>(esito), dati);
}

// A process name as the watchdog compares it: upper case, without ".EXE".
std::string NomeConfronto(std::string_view nome) {
  std::string u(nome);
  for (char& ch : u) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  if (u.size() > 4 && u.ends_with(".EXE")) u.resize(u.size() - 4);
  return u;
}

std::string Allinea(std::string_view s, size_t larghezza) {
  std::string r(s.substr(0, larghezza));
  r.resize(larghezza, ' ');
  return r;
}

// The first entry that the predicate accepts and whose request frame is `trama`.
template <typename Filtro>
RecMessaggioPolling* TrovaVoce(ContestoPonte& c, std::string_view trama, Filtro filtro, size_t* indice = nullptr) {
  for (size_t i = 0; i < c.TabellaPolling.size(); ++i) {
    RecMessaggioPolling& e = c.TabellaPolling[i];
    if (!e.Comando.empty() && filtro(e) && e.Comando == trama) {
      if (indice) *indice = i;
      return &e;
    }
  }
  return nullptr;
}

}  // namespace

int16_t VerificaProcessoPadre(ContestoPonte& c) {
  if (c.Canale.FineIngresso() || c.Canale.GenitoreCambiato()) return -1;
  if (c.NomeProcessoPadre.empty()) return 0;
  double ora = ::ModGlobFunct::LeggiTempoMicrosecondi();
  if (ora < c.ProssimoControlloPadre) return 0;
  c.ProssimoControlloPadre = ora + c.Impostazioni.AutoSpegnimento_usec;
  std::vector<std::string> nomi = ::ModGlobFunct::ElencaProcessi();
  if (nomi.empty()) return -1;
  const std::string atteso = NomeConfronto(c.NomeProcessoPadre);
  for (const std::string& n : nomi) {
    if (!n.empty() && NomeConfronto(n) == atteso) return 0;
  }
  return -1;
}

std::string RecordLog(int32_t tempoMs, std::string_view risposta) {
  uint32_t t = static_cast<uint32_t>(tempoMs);
  std::string r(4, '\0');
  r[0] = static_cast<char>((t >> 8) & 0xFF);
  r[1] = static_cast<char>(t & 0xFF);
  r[2] = static_cast<char>((t >> 24) & 0xFF);
  r[3] = static_cast<char>((t >> 16) & 0xFF);
  r.append(risposta);
  return r;
}

void ScomponiMessaggio(ContestoPonte& c, std::string_view richiesta, std::string_view risposta) {
  RecMessaggioPolling* e = TrovaVoce(c, richiesta, [](const RecMessaggioPolling&) { return true; });
  if (!e) return;
  // Each step on its own: a fault in one is reported and the next still runs.
  auto passo = [](auto&& f) {
    try {
      f();
    } catch (const std::exception& ex) {
      Messaggi::Mostra(std::string("ScomponiMessaggio_Err") + ex.what());
    } catch (...) {
      Messaggi::Mostra("ScomponiMessaggio_Err");
    }
  };
  passo([&] {
    e->UltimaRisposta = risposta;
    e->RispostaAttuale = true;
  });
  passo([&] {
    e->TempoRispostaMs =
        Numeri::InteroPari32((::ModGlobFunct::LeggiTempoMicrosecondi() - c.OraAvvioPonte) / 1000.0);
  });
  std::string record;
  passo([&] {
    record = RecordLog(e->TempoRispostaMs, risposta);
    e->Log += record;
  });
  passo([&] {
    if (e->RecordResidui > 0) {
      --e->RecordResidui;
    } else {
      // The log is full: the oldest bytes go, as many as the new record brought.
      e->Log.erase(0, std::min(record.size(), e->Log.size()));
    }
  });
}

const RecMessaggioPolling* VoceInCache(ContestoPonte& c, std::string_view trama) {
  const RecMessaggioPolling* e = nullptr;
  if (c.Modo == MODO_POLLING_PERIODICO) {
    e = TrovaVoce(c, trama, [](const RecMessaggioPolling& v) { return v.Abilitato != 0; });
  } else if (c.Modo == MODO_POLLING_CICLICO) {
    e = TrovaVoce(c, trama, [](const RecMessaggioPolling& v) { return v.SoloCache != 0; });
  }
  return e && e->RispostaAttuale && !e->UltimaRisposta.empty() ? e : nullptr;
}

bool VoceConLog(ContestoPonte& c, std::string_view trama, size_t& indice) {
  return TrovaVoce(c, trama, [](const RecMessaggioPolling& v) { return v.SoloCache != 0; }, &indice) != nullptr;
}

std::string ScaricaLog(ContestoPonte& c, size_t indice) {
  const RecMessaggioPolling& e = c.TabellaPolling.at(indice);
  std::string dati = ProtocolloPipe::QuattroByte(static_cast<uint32_t>(e.UltimaRisposta.size() + 4)) + e.Log;
  if (dati.size() > MASSIMO_SCARICA_LOG) dati.resize(MASSIMO_SCARICA_LOG);
  ModCom::AzzeraLogMessaggio(c, indice);
  return dati;
}

bool DisabilitaVoceSenzaRichiesta(ContestoPonte& c, size_t indice) {
  if (indice >= c.TabellaPolling.size()) return false;
  RecMessaggioPolling& e = c.TabellaPolling[indice];
  if (!e.Comando.empty() || (e.Abilitato == 0 && e.SoloCache == 0)) return false;
  // Sent as it stands, an empty frame would never be answered and the link would be
  // dropped for it.
  e.Abilitato = 0;
  e.SoloCache = 0;
  ModCom::ScriviLogRxTx(c, "ERR_MSG ", " # " + std::to_string(indice) + " " + e.Nome);
  return true;
}

void RispondiLeggiMessaggio(ContestoPonte& c) {
  const std::string& trama = c.DatiRichiesta;
  switch (c.Modo) {
    case MODO_POLLING_PERIODICO:
    case MODO_POLLING_CICLICO:
      if (const RecMessaggioPolling* e = VoceInCache(c, trama)) {
        Rispondi(c, ESITO_PIPE_OK, e->UltimaRisposta);
        return;
      }
      if (c.Modo == MODO_POLLING_CICLICO) {
        Rispondi(c, ESITO_PIPE_DATI, trama);
        return;
      }
      [[fallthrough]];
    case MODO_DIRETTO: {
      // A fresh exchange; its reply is not stored in the table.
      std::string risposta;
      ModCom::InviaRiceviEcu(c, trama, risposta, 0);
      Rispondi(c, ESITO_PIPE_OK, risposta);
      return;
    }
    default:
      // A mode byte the main tool never sets: answered at once instead of leaving
      // the main tool to run into its time-out.
      Rispondi(c, ESITO_PIPE_DATI, trama);
      return;
  }
}

void RispondiScaricaLog(ContestoPonte& c) {
  size_t indice = 0;
  if (!VoceConLog(c, c.DatiRichiesta, indice)) {
    Rispondi(c, ESITO_PIPE_DATI, c.DatiRichiesta);
    return;
  }
  Rispondi(c, ESITO_PIPE_OK, ScaricaLog(c, indice));
}

void AbilitaMessaggioPolling(ContestoPonte& c) {
  const std::string& dati = c.DatiRichiesta;
  size_t indice = static_cast<uint8_t>(dati[0]);
  if (indice >= c.TabellaPolling.size()) {
    Rispondi(c, ESITO_PIPE_DATI, dati);
    return;
  }
  c.TabellaPolling[indice].Abilitato = dati[1] != 0 ? -1 : 0;
  Rispondi(c, ESITO_PIPE_OK, dati);
}

std::string ElencaDispositiviUsb(const ContestoPonte& c) {
  std::string elenco;
  size_t n = std::max(c.SerialiUsb.size(), c.DescrizioniUsb.size());
  for (size_t i = 0; i < n; ++i) {
    elenco += Allinea(i < c.SerialiUsb.size() ? c.SerialiUsb[i] : std::string(), 8);
    elenco += Allinea(i < c.DescrizioniUsb.size() ? c.DescrizioniUsb[i] : std::string(), 20);
  }
  return elenco;
}

std::string ImpostaAttesaGlobale(ContestoPonte& c, std::string_view dati) {
  uint32_t v = ProtocolloPipe::ValoreDueByte(dati);
  c.AttesaGlobaleCorrente = v * 1000.0;
  return ProtocolloPipe::QuattroByte(v);
}

std::string ImpostaAttesaByteTx(ContestoPonte& c, std::string_view dati) {
  uint32_t v = ProtocolloPipe::ValoreDueByte(dati);
  c.Impostazioni.AttesaByteTx_usec = v;
  return ProtocolloPipe::QuattroByte(v);
}

}  // namespace Ponte::ModGlobFunct
