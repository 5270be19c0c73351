// Figures of the bridge against the simulated ECU, run by hand:
//
//   build/tests/bridge/bench_ponte [--dettaglio]
//
// 1. One block read in direct mode, pipe to pipe (request written to the bridge's
//    standard input until its reply is whole on its standard output), against what
//    the line itself costs: the per-byte gaps, the idle wait after a non-poll frame,
//    the bytes' wire time of request and reply (10 bits a byte), plus 2 ms.
// 2. The bridge's processor time while its port is open and idle, and while it polls.
// The trace is on, as the installed SetCom.ini has it.
//
// With --dettaglio every exchange is broken down by the ECU's transcript: from the
// write to the first request byte at the ECU, the request's bytes, the ECU's own
// time, the reply's bytes, and from the last reply byte to the whole reply on the
// pipe. (On a loaded machine the bridge's sleeps overrun, which the send time shows.)
//
// Exit code 0 when every figure is within its bound, 1 otherwise.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "common/platform/Orologio.h"
#include "common/platform/ProcessoFiglio.h"
#include "tests/bridge/CartellePorte.h"
#include "tests/support/CartellaTemporanea.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace {

int64_t Ora() { return Piattaforma::MicrosecondiMonotoni(); }

std::string Da(std::string_view hex) { return ModGlobFunct::ConvertiEsadecimaleInTesto(hex); }

struct Ponte {
  Piattaforma::ProcessoFiglio figlio;
  std::string buffer;

  // One request, its reply; the time from the write to the whole reply in µs.
  int64_t Scambia(int32_t comando, std::string_view dati, std::string& risposta) {
    const std::string richiesta = ProtocolloPipe::CodificaRichiesta(comando, dati).value();
    const int64_t inizio = Ora();
    if (!figlio.Scrivi(richiesta, 1000000)) return -1;
    const int64_t limite = inizio + 20000000;
    while (Ora() < limite) {
      long n = figlio.ByteDisponibili();
      if (n > 0) buffer += figlio.Leggi(static_cast<size_t>(n));
      if (ProtocolloPipe::EstraiTrama(buffer, true, risposta) == ProtocolloPipe::EsitoEstrazione::Trama)
        return Ora() - inizio;
      Piattaforma::Dormi(20);
    }
    return -1;
  }
};

// The time a process has run on a processor, in µs (the scheduler's own count, to
// the nanosecond; the clock-tick counts of /proc/<pid>/stat are too coarse here).
int64_t TempoCpu(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long ns = 0;
  if (!(f >> ns)) return -1;
  return static_cast<int64_t>(ns / 1000);
}

double PercentualeCpu(pid_t pid, int64_t durataUs) {
  const int64_t c0 = TempoCpu(pid), t0 = Ora();
  Piattaforma::Dormi(durataUs);
  const int64_t c1 = TempoCpu(pid), t1 = Ora();
  return 100.0 * static_cast<double>(c1 - c0) / static_cast<double>(t1 - t0);
}

std::string Voce(int id, const char* richiesta, bool abilitata, int periodoMs) {
  return "[MSG]\r\n" + std::to_string(id) + "\r\nVOCE\r\n" + richiesta + "\r\n" + (abilitata ? "1" : "0") + "\r\n" +
         std::to_string(periodoMs) + "\r\n0\r\nUB,6,1\r\n0\r\n";
}

struct Esito {
  bool ok = true;
  void Controlla(bool condizione, const char* cosa) {
    if (!condizione) {
      std::printf("  OVER THE BOUND: %s\n", cosa);
      ok = false;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool dettaglio = argc > 1 && std::string(argv[1]) == "--dettaglio";
  Esito esito;
  CartellaTemporanea cartella;
  CartellePorte porte(cartella);

  const int byteTx = 500, idle = 1000, globale = 250000;
  std::string setCom = "[AttesaByteTx_usec]\r\n" + std::to_string(byteTx) + "\r\n[Idle_usec]\r\n" +
                       std::to_string(idle) + "\r\n[AttesaGlobale_usec]\r\n" + std::to_string(globale) +
                       "\r\n[LOG]\r\n1\r\n[CRIPT PROTO]\r\n0\r\n";
  // Entry 0: block 1 every 50 ms (disabled until the polling figure); entries 1 and
  // 2: blocks 12 and 18 every 300 ms, as the installed file polls them.
  setCom += Voce(0, "4102030C4C", false, 50) + Voce(1, "4102034404", false, 300) + Voce(2, "41020394D4", false, 300);
  cartella.Scrivi("SetCom.ini", setCom);
  const std::string eseguibile = cartella.File("CordBrm");
  std::filesystem::copy_file(std::string(GSK_BIN_DIR) + "/CordBrm", eseguibile);

  SimEcu::OpzioniSimulatore o;
  o.FileImpostazioni = std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini";
  SimEcu::SimulatoreEcu sim(o);
  std::string errore;
  if (!sim.Avvia(&errore) || !sim.CollegaCom(porte.Com, 3, &errore)) {
    std::printf("simulator: %s\n", errore.c_str());
    return 2;
  }
  // The expected identity: the first "[FIRMWARE]" entry of the installed settings.
  std::string id;
  const std::vector<std::string> righe = ModCript::LeggiFileImpostazioni(o.FileImpostazioni).value_or(
      std::vector<std::string>{});
  for (size_t i = 0; i + 1 < righe.size() && id.empty(); ++i) {
    if (righe[i] == "[FIRMWARE]") id = Da(righe[i + 1]);
  }

  Ponte p;
  if (p.figlio.Avvia(eseguibile, {}, &errore) != Piattaforma::EsitoAvvio::Ok) {
    std::printf("bridge: %s\n", errore.c_str());
    return 2;
  }
  std::string r;
  p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, id, r);
  p.Scambia(PIPE_CONNETTI, std::string(1, '\3'), r);
  if (r.size() < 8 || r[3] != LINK_PONTE_ATTIVO) {
    std::printf("no connect (%zu reply bytes)\n", r.size());
    return 2;
  }
  p.Scambia(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_DIRETTO)), r);

  // 1. Block reads.
  const double usByte = 10e6 / 38400;
  std::printf("Block exchange, direct mode, pipe to pipe (gap %d us, idle %d us, 38400 baud)\n", byteTx, idle);
  for (int blocco : {2, 3, 1}) {
    const std::string trama = ModBlck::CostruisciTramaEcu(0x41, 0x02, static_cast<uint8_t>(0x0B + blocco), "");
    const size_t lunghezzaRisposta = sim.DatiBlocco(blocco).size() + 6;
    const double limite = static_cast<double>(trama.size()) * byteTx + idle +
                          static_cast<double>(trama.size() + lunghezzaRisposta) * usByte + 2000;
    std::vector<int64_t> tempi;
    for (int i = 0; i < 40; ++i) {
      sim.AzzeraScambi();
      const int64_t inizio = Ora();
      int64_t t = p.Scambia(PIPE_LEGGI_MESSAGGIO, trama, r);
      if (dettaglio && sim.AttendiScambi(1, 100000)) {
        const SimEcu::Scambio s = sim.Scambi().at(0);
        auto ms = [](int64_t us) { return static_cast<double>(us) / 1000; };
        std::printf("    %6.2f ms: to the ECU %5.2f, request %5.2f, ECU %5.2f, reply %5.2f, to the pipe %5.2f\n",
                    ms(t), ms(s.TempiRichiesta.front() - inizio),
                    ms(s.TempiRichiesta.back() - s.TempiRichiesta.front()),
                    ms(s.TempiRisposta.front() - s.TempiRichiesta.back()),
                    ms(s.TempiRisposta.back() - s.TempiRisposta.front()), ms(inizio + t - s.TempiRisposta.back()));
      }
      if (t < 0 || r.size() != 8 + lunghezzaRisposta) {
        std::printf("  block %d: exchange failed\n", blocco);
        return 2;
      }
      tempi.push_back(t);
    }
    std::sort(tempi.begin(), tempi.end());
    std::printf("  block %d (%zu + %zu bytes): median %.2f ms, 95th %.2f ms, max %.2f ms; bound %.2f ms\n", blocco,
                trama.size(), lunghezzaRisposta, static_cast<double>(tempi[tempi.size() / 2]) / 1000,
                static_cast<double>(tempi[tempi.size() * 95 / 100]) / 1000, static_cast<double>(tempi.back()) / 1000,
                limite / 1000);
    esito.Controlla(static_cast<double>(tempi[tempi.size() * 95 / 100]) <= limite, "block exchange time");
  }

  // 2. Processor time.
  const pid_t pid = p.figlio.Pid();
  double inattivo = PercentualeCpu(pid, 3000000);
  std::printf("Processor time, port open, idle: %.2f %% of one core\n", inattivo);
  esito.Controlla(inattivo < 2.0, "idle processor time");

  p.Scambia(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_POLLING_PERIODICO)), r);
  p.Scambia(PIPE_ABILITA_MESSAGGIO, std::string("\1\1", 2), r);
  p.Scambia(PIPE_ABILITA_MESSAGGIO, std::string("\2\1", 2), r);
  sim.AzzeraScambi();
  double polling = PercentualeCpu(pid, 3000000);
  std::printf("Processor time, polling blocks 12 and 18 every 300 ms: %.2f %% (%zu polls)\n", polling,
              sim.NumeroScambi());
  esito.Controlla(polling < 2.0, "processor time while polling");

  p.Scambia(PIPE_ABILITA_MESSAGGIO, std::string("\0\1", 2), r);
  sim.AzzeraScambi();
  double intenso = PercentualeCpu(pid, 3000000);
  std::printf("Processor time, also polling block 1 every 50 ms: %.2f %% (%zu polls)\n", intenso,
              sim.NumeroScambi());
  esito.Controlla(intenso < 2.0, "processor time while polling block 1");

  p.Scambia(PIPE_ESCI, "", r);
  p.figlio.Attendi(2000000);
  std::printf(esito.ok ? "All figures within their bounds.\n" : "Some figures over their bounds.\n");
  return esito.ok ? 0 : 1;
}
