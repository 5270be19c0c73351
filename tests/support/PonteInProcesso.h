#pragma once
// The bridge run inside the test: its pipe is a byte queue the test fills and reads.

#include <string>
#include <string_view>
#include <vector>

#include "bridge/ContestoPonte.h"
#include "bridge/ModMain.h"
#include "common/ProtocolloPipe.h"
#include "common/platform/Orologio.h"
#include "tests/support/CanaleFinto.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/CartellaTemporanea.h"

struct PonteInProcesso {
  // setCom: the content of SetCom.ini (none written when nullptr).
  explicit PonteInProcesso(const char* setCom = "") : porte(cartella), c(canale) {
    if (setCom) cartella.Scrivi("SetCom.ini", setCom);
    Ponte::ModMain::AvviaPonte(c, cartella.Percorso());
  }
  ~PonteInProcesso() { Ponte::ModMain::ChiudiPonte(c); }

  // Writes the bytes and runs main-loop passes until `risposte` replies came (or
  // `passi` passes ran); returns the replies, cut by their length.
  std::vector<std::string> Servi(std::string_view byte, size_t risposte = 1, int passi = 50) {
    canale.ingresso.append(byte);
    std::vector<std::string> out;
    for (int i = 0; i < passi && out.size() < risposte; ++i) {
      if (!Ponte::ModMain::PassoPonte(c)) attivo = false;
      std::string trama;
      while (ProtocolloPipe::EstraiTrama(canale.uscita, true, trama) == ProtocolloPipe::EsitoEstrazione::Trama) {
        out.push_back(trama);
      }
      if (!attivo) break;
    }
    return out;
  }

  // One request, its one reply decoded (Comando -1 when none came).
  RecRispostaPipe Chiedi(int32_t comando, std::string_view dati) {
    auto r = Servi(ProtocolloPipe::CodificaRichiesta(comando, dati).value());
    RecRispostaPipe h;
    h.Comando = -1;
    if (r.size() == 1) Decodifica(r[0], h);
    return h;
  }

  // The header and the whole payload of a reply.
  static void Decodifica(const std::string& trama, RecRispostaPipe& h) {
    ProtocolloPipe::DecodificaRisposta(trama, h);
    h.Dati = trama.substr(ProtocolloPipe::LUNGHEZZA_INTESTAZIONE);
  }

  CartellaTemporanea cartella;
  CartellePorte porte;
  CanaleFinto canale;
  Ponte::ContestoPonte c;
  bool attivo = true;
};

inline std::string Byte(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}
