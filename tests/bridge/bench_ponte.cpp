// Figures of the whole road to the ECU, run by hand:
//
//   build/tests/bridge/bench_ponte [--breve] [--cpu]
//
// The main tool's own pipe client and transfers, the real bridge executable and the
// simulated ECU on a pseudo-terminal, at the installed settings (data/bin/SetCom.ini
// as shipped: 38400 baud, 500 µs after every byte, the trace on). For every figure the
// time is set against what the line itself costs, from the ECU's transcript: for each
// frame the ECU received, the per-byte gaps of the request, the wire time (10 bits a
// byte) of request and reply, and the simulator's reply delay; for the connect also
// the waits the connect prescribes (the settle wait and the blinking bar).
//
// 1. Single reads in direct mode: blocks 1, 2, 3 and one map chunk.
// 2. Whole transfers: every table read for a saved calibration, a complete map
//    write, and the connect with its block load.
// 3. The bridge's processor time while it polls blocks 12 and 18 every 300 ms and
//    block 1 every 50 ms (30 s; --breve 3 s, and fewer repetitions everywhere;
//    --cpu parts 3 and 4 alone).
// 4. The main tool's processor time, connected and idle: the main window with the
//    program's page factory and services, over the real bridge to the simulated ECU
//    loaded with the shipped calibration, first on the home page, then on the live
//    monitor page (30 s each; --breve 3 s). The simulated ECU's thread runs in this
//    process and is left out of the figure.
//
// Targets: every median ratio at most 1.10, every 95th percentile at most 1.25, the
// full read and the connect at most 1.15; the bridge under 1 % of one core; the main
// tool under 1.5 % on the home page and under 3 % on the monitor page.
// Exit code 0 when every figure is within its target, 1 otherwise.

#include <cmath>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "common/platform/Orologio.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModBlck.h"
#include "main/link/PaginaCalibrazione.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/session/ConnessioneEcu.h"
#include "main/session/InterfacceSessione.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/support/BancoFinestraPonte.h"
#include "tests/support/BancoPonteVero.h"
#include "tests/support/PonteVero.h"
#include "tests/support/SupportoEcu.h"
#include "tests/main/startup/BancoConfigurazione.h"
#include "tests/support/PonteRegistrato.h"
#include "tests/support/TempoCpu.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace SupportoEcu;

namespace {

int64_t Ora() { return Piattaforma::MicrosecondiMonotoni(); }

// The installed settings of the bridge, as shipped.
std::string SetComInstallato() { return LeggiTutto(FileInstallato("SetCom.ini")); }

// The installed values as the test helpers write a settings file (with the installed
// poll entries), for the benches that build their own.
Tempi TempiInstallati() {
  Tempi t;
  t.ByteTx = 500;
  t.Globale = 250000;
  t.Idle = 30000;
  t.Resend = 9;
  t.Pipe = 15000000;
  return t;
}

// What the line costs for the frames the ECU saw, µs.
double CostoLinea(const SimEcu::SimulatoreEcu& sim, double intervalloUs) {
  const double usByte = 10e6 / 38400;
  double totale = 0;
  for (const SimEcu::Scambio& s : sim.Scambi()) {
    totale += static_cast<double>(s.Richiesta.size()) * intervalloUs +
              static_cast<double>(s.Richiesta.size() + s.Risposta.size()) * usByte +
              static_cast<double>(sim.Opzioni().RitardoRispostaUs);
  }
  return totale;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

struct Esito {
  bool ok = true;
  void Controlla(bool condizione, const std::string& cosa) {
    if (!condizione) {
      std::printf("  OVER THE TARGET: %s\n", cosa.c_str());
      ok = false;
    }
  }
};

// One figure: the time of each run and the line's cost of that run.
struct Figura {
  explicit Figura(std::string nome) : Nome(std::move(nome)) {}
  std::string Nome;
  std::vector<double> Tempi, Rapporti;
  size_t Scambi = 0;
  double Costo = 0;

  void Aggiungi(double tempoUs, double costoUs, size_t scambi) {
    Tempi.push_back(tempoUs);
    Rapporti.push_back(tempoUs / costoUs);
    Scambi = scambi;
    Costo = costoUs;
  }
  void Stampa(Esito& e, double massimoMediana) const {
    const double mediana = Quantile(Rapporti, 0.5), p95 = Quantile(Rapporti, 0.95);
    std::printf("  %-26s %3zu exch.  median %8.2f ms  95th %8.2f ms  line %8.2f ms  ratio %.3f / %.3f\n",
                Nome.c_str(), Scambi, Quantile(Tempi, 0.5) / 1000, Quantile(Tempi, 0.95) / 1000, Costo / 1000,
                mediana, p95);
    e.Controlla(mediana <= massimoMediana, Nome + ": median ratio");
    e.Controlla(p95 <= 1.25, Nome + ": 95th percentile ratio");
  }
};

// The time a process has run on a processor, µs (the scheduler's own count).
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

// User plus system time of a task (/proc/<...>/stat), µs; -1 when it cannot be read.
int64_t TempoUtenteSistema(const std::string& stat) {
  const double s = TempoCpuStat(stat);
  return s < 0 ? -1 : static_cast<int64_t>(std::llround(s * 1e6));
}

// The processor time of this process without the simulated ECU's thread, µs.
int64_t TempoStrumento() {
  int64_t totale = TempoUtenteSistema("/proc/self/stat");
  for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream nome(t.path() / "comm");
    std::string n;
    if (std::getline(nome, n) && n == SimEcu::NOME_THREAD) totale -= TempoUtenteSistema(t.path() / "stat");
  }
  return totale;
}

// The main tool's share of one core while its event loop runs for durataUs, %.
double PercentualeStrumento(int64_t durataUs) {
  const int64_t c0 = TempoStrumento(), t0 = Ora();
  QEventLoop ciclo;
  QTimer::singleShot(static_cast<int>(durataUs / 1000), &ciclo, &QEventLoop::quit);
  ciclo.exec();
  return 100.0 * static_cast<double>(TempoStrumento() - c0) / static_cast<double>(Ora() - t0);
}

// The program's clock, with the waits the connect prescribes added up.
class OrologioContato final : public OrologioSessione {
 public:
  double AdessoUs() override { return vero_.AdessoUs(); }
  void AttendiUs(double us) override {
    Prescritte += us;
    vero_.AttendiUs(us);
  }
  double Prescritte = 0;

 private:
  OrologioProgramma vero_;
};

// The connect as the main window runs it, through the real bridge on COM3.
struct BancoConnessione {
  BancoConnessione()
      : ponte(SetComInstallato()), sim(Sim(ponte.porte.Com, 3, Famiglia(SimEcu::FamigliaEcu::Hw3))) {
    ModBlck::LeggiFileImpostazioni(FileInstallato("SetBrm.ini"), modello, impostazioni, false);
    tabelle.PercorsoDefaultLpg = std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm";
    tabelle.PercorsoDefaultCng = std::string(GSK_SOURCE_DIR) + "/data/lng/02 CNG_NVR21.xbm";
    std::string rpm, tinj;
    for (int i = 0; i < 128; ++i) rpm += static_cast<char>(std::min(i / 5, 23));
    for (int i = 0; i < 180; ++i) tinj += static_cast<char>(std::min(i / 7, 22));
    sim->Accedi([&](SimEcu::ModelloEcu& m) {
      m.ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 0, rpm);
      m.ImpostaDatiZona(SimEcu::Zona::VettoreTempoInj, 0, tinj);
    });
    ContestoConnessione c{ponte.sessione, dati,     globali,      datiConnessione, modello,
                          memorie,        estese,   comandi,      impostazioni,    tabelle,
                          pipe,           pagine,   dizionario,   ponte.cartella.File("PortCom.ini")};
    CollaboratoriConnessione k;
    k.Orologio = &orologio;
    k.ElencaPorte = [](std::vector<RecPorta>& elenco) { elenco = {{3, TIPO_PORTA_SERIALE}}; };
    k.LeggiIdentitaFirmware = [](int32_t f) { return "immagine " + std::to_string(f); };
    connessione = std::make_unique<ConnessioneEcu>(c, k);
  }
  bool Connetti() {
    ponte.sessione.StatoSessioneAttuale = SESSIONE_RICERCA;
    connessione->ConnettiCentralina();
    return ponte.sessione.StatoSessioneAttuale == SESSIONE_CONNESSA;
  }

  PonteVero ponte;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
  int32_t attesa = 15000000;
  CollegamentoPipe pipe{ponte.d, attesa};
  DatiSessione dati;
  GlobaliAvvio globali;
  DatiConnessione datiConnessione;
  ModelloEcu modello;
  MemorieEcu memorie;
  TabelleEstese estese;
  ComandiPendenti comandi;
  ImpostazioniProgramma impostazioni;
  TabelleFile tabelle;
  RegistroPagine pagine;
  ClsLingue dizionario;
  OrologioContato orologio;
  std::unique_ptr<ConnessioneEcu> connessione;
};

void Connetti(PonteVero& p, int com) {
  p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentitaAttese());
  p.Scambia(PIPE_CONNETTI, B({com}));
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The environment of the test programs: the window is drawn off screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("GSK_TEST", "1", 1);
  setenv("GSK_SILENZIO", "1", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  bool breve = false, soloCpu = false;
  for (int i = 1; i < argc; ++i) {
    breve = breve || std::string(argv[i]) == "--breve";
    soloCpu = soloCpu || std::string(argv[i]) == "--cpu";
  }
  const int ripetizioniSingole = breve ? 10 : 40, ripetizioniIntere = breve ? 2 : 6;
  const double intervallo = 500;
  Esito esito;

  // 1. Single reads.
  if (!soloCpu) {
    std::printf("Single reads, direct mode, through the pipe client (installed settings)\n");
    PonteVero p(SetComInstallato());
    auto sim = Sim(p.porte.Com, 3);
    Connetti(p, 3);
    if (p.d.StatoPonte.StatoLink != LINK_PONTE_ATTIVO) {
      std::printf("no connect\n");
      return 2;
    }
    p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO}));
    struct Lettura {
      const char* nome;
      std::string trama;
    } letture[] = {{"block 1", Richiesta(0x0C)},
                   {"block 2", Richiesta(0x0D)},
                   {"block 3", Richiesta(0x0E)},
                   {"map chunk (110 bytes)", Richiesta(CMD_READ_TBL_COR, B({0, 0, 110}))}};
    for (const Lettura& l : letture) {
      Figura f(l.nome);
      for (int i = 0; i < ripetizioniSingole; ++i) {
        sim->AzzeraScambi();
        const int64_t inizio = Ora();
        const int32_t r = p.Scambia(PIPE_LEGGI_MESSAGGIO, l.trama);
        const int64_t fine = Ora();
        if (r != 0 || !sim->AttendiScambi(1, 1000000)) {
          std::printf("  %s: exchange failed\n", l.nome);
          return 2;
        }
        f.Aggiungi(static_cast<double>(fine - inizio), CostoLinea(*sim, intervallo), sim->NumeroScambi());
      }
      f.Stampa(esito, 1.10);
    }
    p.Scambia(PIPE_ESCI, "");
  }

  // 2. Whole transfers.
  if (!soloCpu) std::printf("Whole transfers through the program's own transfers\n");
  if (!soloCpu) {
    Figura f("full calibration read");
    BancoConfigurazione banco;
    PonteVero p(SetCom(TempiInstallati(), VociInstallate()));
    auto sim = Sim(p.porte.Com, 1);
    sim->Accedi([](SimEcu::ModelloEcu& e) { RiempiEcu(e, 21); });
    int32_t attesa = 15000000;
    CollegamentoPipe pipe(p.d, attesa);
    ContestoTrasferimenti trasferimenti(pipe, banco.Modello, banco.Memorie, banco.Comandi, banco.Impostazioni,
                                        banco.Registro);
    ServiziConfigurazioneEcu servizi(trasferimenti, banco.Impostazioni);
    ContestoConfigurazione c(banco.Modello, banco.Memorie, banco.Estese, servizi, banco.Tabelle, banco.Impostazioni);
    c.CartellaRadice = banco.Contesto.CartellaRadice;
    c.PercorsoBackupConfigurazione = banco.Contesto.PercorsoBackupConfigurazione;
    Connetti(p, 1);
    for (int i = 0; i < ripetizioniIntere; ++i) {
      sim->AzzeraScambi();
      const int64_t inizio = Ora();
      const bool ok = LeggiTuttoDaEcu(c, pipe);
      const int64_t fine = Ora();
      if (!ok) {
        std::printf("  full read failed\n");
        return 2;
      }
      f.Aggiungi(static_cast<double>(fine - inizio), CostoLinea(*sim, intervallo), sim->NumeroScambi());
    }
    f.Stampa(esito, 1.15);
  }
  if (!soloCpu) {
    Figura f("complete map write");
    BancoVero b(false, TempiInstallati());
    for (int i = 0; i < ripetizioniIntere; ++i) {
      // Every cell differs from what the ECU holds: every chunk is written and read back.
      const char vecchio = static_cast<char>(100 + i % 2), nuovo = static_cast<char>(101 - i % 2);
      b.ImpostaZona(SimEcu::Zona::MappaGas, std::string(BYTE_MAPPA, vecchio));
      for (auto& colonna : b.memorie.MappaGas) colonna.fill(static_cast<uint8_t>(vecchio));
      b.memorie.MappaGasUndo = b.memorie.MappaGas;
      for (auto& colonna : b.memorie.MappaGas) colonna.fill(static_cast<uint8_t>(nuovo));
      b.sim->AzzeraScambi();
      const int64_t inizio = Ora();
      const int32_t seguito = b.Esegui(CP_SCRIVI_MAPPA);
      const int64_t fine = Ora();
      if (seguito != 0 || b.Zona(SimEcu::Zona::MappaGas) != std::string(BYTE_MAPPA, nuovo)) {
        std::printf("  map write failed: %s\n", b.trasferimenti.UltimoErrore.c_str());
        return 2;
      }
      f.Aggiungi(static_cast<double>(fine - inizio), CostoLinea(*b.sim, intervallo), b.sim->NumeroScambi());
    }
    f.Stampa(esito, 1.10);
  }
  if (!soloCpu) {
    Figura f("connect with block load");
    BancoConnessione b;
    for (int i = 0; i < std::max(2, ripetizioniIntere / 2); ++i) {
      b.sim->AzzeraScambi();
      b.orologio.Prescritte = 0;
      const int64_t inizio = Ora();
      const bool ok = b.Connetti();
      const int64_t fine = Ora();
      if (!ok) {
        std::printf("  connect failed\n");
        return 2;
      }
      f.Aggiungi(static_cast<double>(fine - inizio), CostoLinea(*b.sim, intervallo) + b.orologio.Prescritte,
                 b.sim->NumeroScambi());
    }
    f.Stampa(esito, 1.15);
    std::printf("    (the line figure includes %.0f ms of prescribed waits)\n", b.orologio.Prescritte / 1000);
  }

  // 3. The bridge's processor time while it polls.
  {
    PonteVero p(SetComInstallato());
    auto sim = Sim(p.porte.Com, 3);
    Connetti(p, 3);
    p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_POLLING_PERIODICO}));
    p.Scambia(PIPE_ABILITA_MESSAGGIO, B({12, 1}));
    p.Scambia(PIPE_ABILITA_MESSAGGIO, B({18, 1}));
    // Block 1 every 50 ms, as the idle poll asks for it: a fresh read each time,
    // since its poll entry is off.
    const int64_t durata = breve ? 3000000 : 30000000;
    const pid_t pid = p.d.Ponte.Pid();
    sim->AzzeraScambi();
    const int64_t c0 = TempoCpu(pid), t0 = Ora();
    int letture = 0;
    for (int64_t prossima = t0; Ora() < t0 + durata; prossima += 50000) {
      Piattaforma::Dormi(prossima - Ora());
      if (p.Scambia(PIPE_LEGGI_MESSAGGIO, Richiesta(0x0C)) == 0) ++letture;
    }
    const double cpu = 100.0 * static_cast<double>(TempoCpu(pid) - c0) / static_cast<double>(Ora() - t0);
    std::printf("Bridge processor time, polling blocks 12 and 18 every 300 ms, block 1 read every 50 ms, %.0f s:"
                " %.2f %% of one core (%d block-1 reads, %zu ECU frames)\n",
                static_cast<double>(durata) / 1e6, cpu, letture, sim->NumeroScambi());
    esito.Controlla(cpu < 1.0, "bridge processor time while polling");
    const double inattivo = PercentualeCpu(pid, breve ? 1000000 : 5000000);
    std::printf("Bridge processor time, polling blocks 12 and 18 only: %.2f %%\n", inattivo);
    p.Scambia(PIPE_ESCI, "");
  }

  // 4. The main tool, connected and idle.
  {
    FabbricaPagine fabbrica;
    BancoPonte::BancoPonteVero p(&fabbrica, TempiInstallati());
    const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
    p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      SimEcu::CaricaConfigurazione(m, lng + "06 LPG_LVR21-MAPPA.xbm");
      m.ImpostaElemento(BLOCCO_STATO, 2, 0);
    });
    MDIFrm& f = *p.b.finestra;
    ContestoPrincipale& c = *p.b.c;
    ModMain::LeggiRigheFile(lng + "ConfigScBrm.ini", c.Tabelle.RigheFileTabelle);
    ServiziPagineProgramma servizi(f, fabbrica);
    c.Pagine.ImpostaServizi(&servizi);
    f.resize(1280, 800);
    f.show();
    if (!BancoPonte::GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 30000)) {
      std::printf("  the main tool did not connect\n");
      return 2;
    }
    // The connect's own work is over before the figure starts.
    PercentualeStrumento(2000000);
    const int64_t durata = breve ? 3000000 : 30000000;
    const size_t letture0 = Ricevute(*p.sim, CMD_READ_MEM1);
    const double home = PercentualeStrumento(durata);
    const size_t letture1 = Ricevute(*p.sim, CMD_READ_MEM1);
    std::printf("Main tool processor time, connected and idle on the home page (page %d), %.0f s: %.2f %% of one core"
                " (%zu block-1 reads)\n",
                c.Pagine.SchedaCorrente, static_cast<double>(durata) / 1e6, home, letture1 - letture0);
    esito.Controlla(home < 1.5, "main tool processor time on the home page");
    f.SelezioneScheda(SCHEDA_MONITOR);
    PercentualeStrumento(1000000);
    const size_t letture2 = Ricevute(*p.sim, CMD_READ_MEM1);
    const double monitor = PercentualeStrumento(durata);
    const size_t letture3 = Ricevute(*p.sim, CMD_READ_MEM1);
    std::printf("Main tool processor time, connected and idle on the monitor page (page %d), %.0f s: %.2f %% of one"
                " core (%zu block-1 reads)\n",
                c.Pagine.SchedaCorrente, static_cast<double>(durata) / 1e6, monitor, letture3 - letture2);
    esito.Controlla(c.Pagine.SchedaCorrente == SCHEDA_MONITOR, "the monitor page open");
    esito.Controlla(monitor < 3.0, "main tool processor time on the monitor page");
    c.Pagine.ImpostaServizi(nullptr);
  }

  std::printf(esito.ok ? "All figures within their targets.\n" : "Some figures over their targets.\n");
  return esito.ok ? 0 : 1;
}
