#include "main/session/RipristinoTaratura.h"

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"

using namespace ElementiBlocchi;

namespace RipristinoTaratura {

namespace {

RecBloccoEcu& Tabella(ContestoTrasferimenti& c, int32_t n) {
  c.Modello.CompletaTabella();
  return c.Modello.TabellaBlocchi[static_cast<size_t>(n)];
}

// A block written back byte for byte as the ECU last answered it (blocks 5 and 16:
// their decode adjusts some values, which an encode would then write).
bool ScriviGrezzo(ContestoTrasferimenti& c, const RecBloccoEcu& copia, uint8_t comando, std::string_view passo) {
  const std::string& r = copia.UltimaRisposta;
  if (r.size() < 7) {
    c.Fallimento(std::string(passo) + ": no saved reply", ESITO_PIPE_DATI);
    return false;
  }
  std::string risposta;
  return c.Scambia(TramaEcu::Richiesta(comando, r.substr(5, r.size() - 6)), risposta, -1, passo);
}

}  // namespace

bool CopieComplete(const CopieTaratura& t) {
  return !t.CopiaTaraturaBlocco2.Richiesta.empty() && !t.CopiaTaraturaBlocco3.Richiesta.empty() &&
         !t.CopiaTaraturaBlocco9.Richiesta.empty() && !t.CopiaTaraturaBlocco15.Richiesta.empty() &&
         !t.CopiaTaraturaZona5.empty();
}

std::vector<std::string> Ripristina(ContestoTrasferimenti& c, CopieTaratura& t,
                                    const std::function<void(double)>& attendi) {
  std::vector<std::string> mancati;
  if (!CopieComplete(t)) return mancati;
  // A step that fails because the link is gone takes every later step with it.
  auto perso = [&] {
    return c.UltimoCodice == ESITO_PIPE_TIMEOUT || c.Ponte.StatoPonte().StatoLink != LINK_PONTE_ATTIVO;
  };
  bool interrotto = false;
  auto passo = [&](const char* nome, const std::function<bool()>& f) {
    if (interrotto) {
      mancati.emplace_back(nome);
      return;
    }
    c.UltimoCodice = 0;
    if (f()) return;
    mancati.emplace_back(nome);
    if (perso()) interrotto = true;
  };

  // On petrol first, so that nothing is written under a running gas injection.
  RecBloccoEcu& b2 = Tabella(c, BLOCCO_STATO);
  passo("block 2 (to petrol)", [&] {
    if (!c.LeggiBlocco(BLOCCO_STATO, b2)) return false;
    if (b2.Valore(Stato::CARBURANTE) == 3) b2.ImpostaValore(Stato::RICHIESTA_CARBURANTE, 0);
    if (!c.ScriviBlocco(b2, CMD_WRT_MEM2, "block 2 write")) return false;
    if (attendi) attendi(20000);
    return c.LeggiBlocco(BLOCCO_STATO, b2);
  });

  passo("block 3", [&] { return c.ScriviBlocco(t.CopiaTaraturaBlocco3, CMD_WRT_MEM3, "saved block 3 write"); });
  passo("block 2", [&] { return c.ScriviBlocco(t.CopiaTaraturaBlocco2, CMD_WRT_MEM2, "saved block 2 write"); });
  passo("block 9",
        [&] { return c.ScriviBlocco(t.CopiaTaraturaBlocco9, CMD_WRITE_COMP_PRES_GAS, "saved block 9 write"); });
  passo("block 15", [&] { return c.ScriviBlocco(t.CopiaTaraturaBlocco15, CMD_WRIT_MEM6, "saved block 15 write"); });
  if (!t.CopiaTaraturaBlocco5.Richiesta.empty())
    passo("block 5", [&] { return ScriviGrezzo(c, t.CopiaTaraturaBlocco5, CMD_WRIT_DCOL, "saved block 5 write"); });
  if (!t.CopiaTaraturaBlocco16.Richiesta.empty())
    passo("block 16",
          [&] { return ScriviGrezzo(c, t.CopiaTaraturaBlocco16, CMD_WRITE_COMP_MULTIAIR, "saved block 16 write"); });

  ByteConfigurazione zona{};
  const bool zonaIntera = t.CopiaTaraturaZona5.size() == zona.size();
  for (size_t i = 0; zonaIntera && i < zona.size(); ++i) zona[i] = static_cast<uint8_t>(t.CopiaTaraturaZona5[i]);
  if (t.MappaSalvata) {
    // The map and the bytes that say which kind of map it is, in one transfer.
    passo("gas map and zone 5", [&] {
      if (!zonaIntera) {
        c.Fallimento("saved zone 5: not 16 bytes", ESITO_PIPE_DATI);
        return false;
      }
      MatriceMappa mappa = t.CopiaTaraturaMappa;
      ByteConfigurazione config = zona;
      if (!ModBlck::ScriviMappaInEcu(c, mappa, t.CopiaTaraturaMappa, config, zona, true)) return false;
      c.Memorie.MappaGas = mappa;
      return true;
    });
  } else {
    passo("zone 5", [&] {
      if (!zonaIntera) {
        c.Fallimento("saved zone 5: not 16 bytes", ESITO_PIPE_DATI);
        return false;
      }
      std::string risposta;
      return c.Scambia(TramaEcu::Richiesta(CMD_WRIT_MEM5, t.CopiaTaraturaZona5), risposta, -1, "saved zone 5 write");
    });
  }
  if (t.VettoriSalvati)
    passo("axis vectors", [&] {
      std::vector<uint8_t> rpm = t.CopiaTaraturaVettoreRpm, tinj = t.CopiaTaraturaVettoreTempoInj;
      if (ModBlck::TrasferisciVettoriAssi(c, rpm, tinj, true) != 0) return false;
      c.Memorie.VettoreRpm = rpm;
      c.Memorie.VettoreTempoInj = tinj;
      return true;
    });

  // What the ECU now holds, into the block table.
  for (int32_t n : {BLOCCO_STATO, BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO})
    passo(n == BLOCCO_STATO ? "block 2 read" : n == BLOCCO_CONFIGURAZIONE ? "block 3 read" : "block 15 read",
          [&] { return c.LeggiBlocco(n, Tabella(c, n)); });
  passo("zone 5 read", [&] {
    std::string risposta;
    if (!c.Scambia(TramaEcu::Richiesta(CMD_READ_MEM5), risposta, 16, "zone 5 read")) return false;
    for (size_t i = 0; i < 16; ++i) c.Modello.ByteConfig[i] = static_cast<uint8_t>(risposta[5 + i]);
    return true;
  });
  passo("block 9 read", [&] { return c.LeggiBlocco(BLOCCO_COMP_PRESSIONE, Tabella(c, BLOCCO_COMP_PRESSIONE)); });
  c.Modello.CostanteGiri = ModBlck::CalcolaCostanteGiri(
      c.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI),
      c.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_BOBINE));
  return mancati;
}

}  // namespace RipristinoTaratura
