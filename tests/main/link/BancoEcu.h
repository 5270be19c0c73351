#pragma once
// A bench for the transfer tests: the main tool's ECU model laid out by the installed
// settings file, and a bridge stand-in that hands every PIPE_LEGGI_MESSAGGIO frame to
// an in-process simulated ECU laid out by the same file, with its fault rules, and
// passes the ECU's reply on as it came off the line (the weakest bridge: no checks of
// its own). Waits run on a virtual clock, so no test sleeps.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/support/PonteFinto.h"
#include "tools/ecusim/Guasti.h"
#include "tools/ecusim/ModelloEcu.h"

class BancoEcu {
 public:
  static constexpr uint8_t MODO_INIZIALE = MODO_POLLING_CICLICO;

  BancoEcu() : Contesto(Ponte, Modello, Memorie, Comandi, Impostazioni, Registro) {
    const std::string file = std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini";
    std::string errore;
    auto definizioni = SimEcu::CaricaDefinizioni(file, errore);
    EXPECT_TRUE(definizioni) << errore;
    if (definizioni) Ecu.ImpostaDefinizioni(*definizioni);
    EXPECT_TRUE(ModBlck::LeggiFileImpostazioni(file, Modello, Impostazioni, false).FileLetto);

    Ponte.Rispondi = [this](const PonteFinto::Richiesta& q) { return Rispondi(q); };
    Contesto.Attendi = [this](double us) {
      Attese.push_back(us);
      Ora += us;
    };
    Contesto.Traccia = [this](const std::string& riga) { Tracce.push_back(riga); };
    // The bridge starts in a mode of its own, so a restore is told from a default.
    std::string r;
    Ponte.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_INIZIALE)), r);
    inizio_ = Ponte.Richieste().size();
  }

  SimEcu::ModelloEcu Ecu;
  SimEcu::RegoleGuasti Guasti;
  PonteFinto Ponte;
  ModelloEcu Modello;
  MemorieEcu Memorie;
  ComandiPendenti Comandi;
  ImpostazioniProgramma Impostazioni;
  RegistroPagine Registro;
  ContestoTrasferimenti Contesto;

  double Ora = 0;  // virtual µs
  std::vector<double> Attese;
  std::vector<std::string> Tracce;
  // Results the next requests of a pipe command get instead of the bridge's answer.
  std::map<int32_t, std::deque<int32_t>> GuastiPipe;
  // Link status of the bridge's replies.
  uint8_t StatoLink = LINK_PONTE_ATTIVO;

  // A fault for the next `volte` frames of an ECU command (volte < 0: always).
  void Guasto(uint8_t comando, SimEcu::Guasto g, int volte = 1) { Guasti.Aggiungi({comando, volte, std::move(g)}); }
  // A fault for the n-th (from 1) frame of a command: in the ECU's reply, in the pipe
  // exchange (that result instead), or a good frame with fewer data bytes than asked.
  void GuastoAl(uint8_t comando, int n, SimEcu::Guasto g) { guastiAl_[comando][n].Ecu = std::move(g); }
  void GuastoPipeAl(uint8_t comando, int n, int32_t esito) { guastiAl_[comando][n].Pipe = esito; }
  void DatiCortiAl(uint8_t comando, int n) { guastiAl_[comando][n].Corto = true; }

  // The requests of this test (the bench's own first one left out).
  std::vector<PonteFinto::Richiesta> Richieste() const {
    return {Ponte.Richieste().begin() + static_cast<long>(inizio_), Ponte.Richieste().end()};
  }
  // The ECU frames sent, in order.
  std::vector<std::string> Trame() const {
    std::vector<std::string> t;
    for (const auto& q : Richieste())
      if (q.Comando == PIPE_LEGGI_MESSAGGIO) t.push_back(q.Dati);
    return t;
  }
  // Their command bytes.
  std::vector<int> Comandi_() const {
    std::vector<int> c;
    for (const auto& t : Trame()) c.push_back(t.size() > 3 ? static_cast<uint8_t>(t[3]) : -1);
    return c;
  }
  int Conta(uint8_t comando) const {
    int n = 0;
    for (int c : Comandi_()) n += c == comando;
    return n;
  }
  // The mode the bridge was left in, and whether the last pipe request gave it back.
  uint8_t ModoPonte() const { return Ponte.Modo(); }
  bool ModoRipristinato() const {
    auto q = Richieste();
    return !q.empty() && q.back().Comando == PIPE_IMPOSTA_MODO &&
           q.back().Dati == std::string(1, static_cast<char>(MODO_INIZIALE)) && Ponte.Modo() == MODO_INIZIALE;
  }

 private:
  PonteFinto::Risposta Rispondi(const PonteFinto::Richiesta& q) {
    PonteFinto::Risposta r;
    r.StatoLink = StatoLink;
    auto gp = GuastiPipe.find(q.Comando);
    if (gp != GuastiPipe.end() && !gp->second.empty()) {
      r.Esito = gp->second.front();
      gp->second.pop_front();
      if (r.Esito != 0) return r;
    }
    if (q.Comando != PIPE_LEGGI_MESSAGGIO) {
      r.Dati = q.Dati;
      return r;
    }
    if (q.Dati.size() < 5) return r;
    const uint8_t cmd = static_cast<uint8_t>(q.Dati[3]);
    const int n = ++contati_[cmd];
    GuastoBanco gb;
    if (auto a = guastiAl_[cmd].find(n); a != guastiAl_[cmd].end()) gb = a->second;
    if (gb.Pipe != 0) {
      r.Esito = gb.Pipe;
      return r;
    }
    std::optional<SimEcu::Guasto> g = gb.Ecu;
    if (!g) g = Guasti.Prendi(cmd);
    SimEcu::RispostaEcu e;
    if (!g || g->RichiestaEseguita()) e = Ecu.Esegui(q.Dati);
    if (gb.Corto && e.Dati.size() > 1) e.Dati.resize(e.Dati.size() / 2);
    for (const auto& pezzo : SimEcu::CostruisciUscita(cmd, e, g ? &*g : nullptr, Ecu.EsitoBoot())) r.Dati += pezzo.Byte;
    return r;
  }

  struct GuastoBanco {
    std::optional<SimEcu::Guasto> Ecu;
    int32_t Pipe = 0;
    bool Corto = false;
  };
  size_t inizio_ = 0;
  std::map<uint8_t, int> contati_;
  std::map<uint8_t, std::map<int, GuastoBanco>> guastiAl_;
};

// A pattern of n bytes, different for each seed.
inline std::string Schema(size_t n, int seme) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 7 + static_cast<size_t>(seme) * 13 + 1) & 0xFF));
  return s;
}
