#pragma once
// The simulated ECU (tools/ecusim) in process behind the scripted bridge, laid out by
// the installed settings file: every PIPE_LEGGI_MESSAGGIO frame the bridge gets is
// carried out by the simulated ECU and its reply passed on as it came off the line
// (the weakest bridge: no checks of its own); the other pipe commands echo. Faults
// come from two sides:
// - the bridge's: per ECU command for a number of requests (Guasta: no ECU frame, a
//   refusal, another command's echo, a failed pipe, a lost link, or a request carried
//   out whose reply never came back), a failed pipe exchange at the n-th frame of a
//   command (GuastoPipeAl), queued results per pipe command (GuastiPipe), the link
//   status of every reply (StatoLink), and the reply window: a request the ECU works
//   on for longer than the window last given (PIPE_IMPOSTA_ATTESA_GLOBALE) is carried
//   out, but its reply comes too late and the bridge passes on no ECU frame;
// - the ECU's: the simulator's own faults, at the n-th frame of a command (GuastoAl)
//   or by its rules (Guasti: per command, for a number of frames), or a good frame
//   with fewer data bytes than asked (DatiCortiAl).
// A bridge-side fault takes a request before the ECU sees it.
//
// BancoTrasferimenti puts the main tool's ECU model and transfer context in front of
// it, with a virtual clock, for the transfer tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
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
  enum class GuastoPonte {
    Nessuno,
    Silenzio,       // the bridge gives up: reply without an ECU frame
    Rifiuto,        // status 254
    EcoErrata,      // the reply echoes another command
    ErrorePipe,     // the pipe exchange itself fails (result 4)
    LinkPerso,      // a reply with link status 0
    RispostaPersa,  // carried out, but the reply never came back
  };

  // Lays the ECU out by the installed settings file.
  BancoEcu();
  BancoEcu(const BancoEcu&) = delete;
  BancoEcu& operator=(const BancoEcu&) = delete;

  // Installs itself as the bridge's answer to every request.
  void Collega(PonteFinto& ponte);

  // The next `volte` requests with this command code fail this way at the bridge
  // (volte < 0: all), after `dopo` requests with it went through; replaces the
  // command's earlier fault.
  void Guasta(uint8_t comando, GuastoPonte guasto, int volte = 1, int dopo = 0);
  // The n-th (from 1) frame of a command: the pipe exchange gives this result.
  void GuastoPipeAl(uint8_t comando, int n, int32_t esito) { guastiAl_[comando][n].Pipe = esito; }
  // The n-th frame of a command: the ECU's reply gets this fault.
  void GuastoAl(uint8_t comando, int n, SimEcu::Guasto g) { guastiAl_[comando][n].Ecu = std::move(g); }
  // The n-th frame of a command: a good reply with half the data bytes.
  void DatiCortiAl(uint8_t comando, int n) { guastiAl_[comando][n].Corto = true; }
  // The simulator's fault rules, for the frames that have no fault of their own.
  SimEcu::RegoleGuasti Guasti;
  // Results the next requests of a pipe command get instead of the bridge's answer.
  std::map<int32_t, std::deque<int32_t>> GuastiPipe;
  // Link status of the bridge's replies.
  uint8_t StatoLink = LINK_PONTE_ATTIVO;

  // Element k of block b in the ECU memory (raw, by its type and offset).
  void ImpostaElemento(int32_t blocco, int32_t elemento, int32_t valore);
  int32_t Elemento(int32_t blocco, int32_t elemento) const;
  // Data bytes of block b (what a read returns after the 5 head bytes).
  std::string Dati(int32_t blocco) const { return sim_.DatiBlocco(blocco); }
  SimEcu::ModelloEcu& Simulatore() { return sim_; }

  // Runs after every block write the ECU took, so a test can play an ECU that
  // changes some bits itself.
  std::function<void(int32_t blocco)> DopoScrittura;

  // The reply window the bridge was last given (ms); none until one is given.
  std::optional<int32_t> FinestraMs() const { return finestraMs_; }
  // How many well-formed frames with this command reached the bridge.
  int Conteggio(uint8_t comando) const;
  bool NessunaRichiesta() const { return conteggi_.empty(); }
  // The data of the last write of block b the ECU took ("" when none).
  std::string UltimaScrittura(int32_t blocco) const;

 private:
  struct RecGuasto {
    GuastoPonte Tipo;
    int Volte;
    int Dopo;
  };
  struct GuastoAlFrame {
    std::optional<SimEcu::Guasto> Ecu;
    int32_t Pipe = 0;
    bool Corto = false;
  };
  PonteFinto::Risposta Rispondi(const PonteFinto::Richiesta& q);
  PonteFinto::Risposta RispondiEcu(const std::string& richiesta, PonteFinto::Risposta r);
  int BloccoScritto(uint8_t comando) const;

  SimEcu::ModelloEcu sim_;
  std::map<uint8_t, RecGuasto> guasti_;
  std::map<uint8_t, std::map<int, GuastoAlFrame>> guastiAl_;
  std::map<int32_t, std::string> ultimeScritture_;
  std::map<uint8_t, int> conteggi_;
  std::optional<int32_t> finestraMs_;
};

// The transfer tests' bench: the main tool's ECU model laid out by the installed
// settings file and its transfer context over the scripted bridge in front of the
// in-process ECU. Waits run on a virtual clock, so no test sleeps.
class BancoTrasferimenti : public BancoEcu {
 public:
  static constexpr uint8_t MODO_INIZIALE = MODO_POLLING_CICLICO;

  BancoTrasferimenti() : Contesto(Ponte, Modello, Memorie, Comandi, Impostazioni, Registro) {
    const std::string file = std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini";
    EXPECT_TRUE(ModBlck::LeggiFileImpostazioni(file, Modello, Impostazioni, false).FileLetto);
    Collega(Ponte);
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

  SimEcu::ModelloEcu& Ecu = Simulatore();  // the in-process ECU's memory and handlers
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
  size_t inizio_ = 0;
};

// A pattern of n bytes, different for each seed.
inline std::string Schema(size_t n, int seme) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 7 + static_cast<size_t>(seme) * 13 + 1) & 0xFF));
  return s;
}
