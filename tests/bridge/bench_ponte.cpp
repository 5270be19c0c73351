// Figures of the whole road to the ECU, run by hand:
//
//   build/tests/bridge/bench_ponte [--breve] [--cpu] [--x]
//   xvfb-run -a build/tests/bridge/bench_ponte --cpu --x     (on an X display)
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
//    --cpu parts 3 to 5 alone).
// 4. The main tool's processor time, connected: the main window with the program's
//    page factory and services, over the real bridge to the simulated ECU loaded with
//    the shipped calibration, idle on the home page, idle on the live monitor page,
//    and recording on the logger page (30 s each; --breve 3 s); the bridge's own
//    processor time beside it, and the gaps between the request bytes as the ECU
//    received them. The simulated ECU's thread runs in this process and is left out
//    of the figure.
// 5. A firmware update from the firmware page with the shipped sector table
//    (128 KiB; --breve 32 KiB): the main tool's and the bridge's processor time while
//    it runs, and the request byte gaps.
//
// The window is drawn off screen unless --x is given: then it goes to the display
// the environment names (run it under xvfb-run without a desktop).
//
// Targets: every median ratio at most 1.05, every 95th percentile at most 1.25; the
// bridge under 1 % of one core while it
// polls and under 0.5 % beside the idle main tool; the main tool under 1 % idle on
// the home page, under 2 % on the monitor page, under 3 % while the logger records
// and under 2 % while a firmware image is written; the request byte gaps within 2 %
// of the configured gap at the median.
// Exit code 0 when every figure is within its target, 1 otherwise.

#include <cmath>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QGuiApplication>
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
#include "common/platform/File.h"
#include "common/PompaMessaggi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/Marchi.h"
#include "main/pages/logger/FrmLogger.h"
#include "main/pages/service/FrmFirmware.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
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
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/FlashSimulata.h"
#include "tools/fwgen/GeneraFirmware.h"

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

// The time a task has run on a processor, µs (the scheduler's own count, to the
// nanosecond); -1 when it cannot be read.
int64_t TempoCpuTask(const std::filesystem::path& task) {
  std::ifstream f(task / "schedstat");
  unsigned long long ns = 0;
  if (!(f >> ns)) return -1;
  return static_cast<int64_t>(ns / 1000);
}

// The processor time of this process without the simulated ECU's thread, µs: the
// scheduler's count of every thread but that one (finer than the clock ticks of
// /proc/<pid>/stat, which a short figure would round away).
int64_t TempoStrumento() {
  int64_t totale = 0;
  for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream nome(t.path() / "comm");
    std::string n;
    if (std::getline(nome, n) && n == SimEcu::NOME_THREAD) continue;
    totale += std::max<int64_t>(0, TempoCpuTask(t.path()));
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

// The gaps between the request bytes as the ECU received them, against the
// configured gap: the median and the 95th percentile ratio (every gap of every
// request the ECU saw since its record was last cleared).
void StampaIntervalli(Esito& e, const SimEcu::SimulatoreEcu& sim, double intervalloUs, const char* cosa) {
  std::vector<double> rapporti;
  double minimo = 1e12;
  for (const SimEcu::Scambio& s : sim.Scambi()) {
    for (size_t i = 1; i < s.TempiRichiesta.size(); ++i) {
      const double gap = static_cast<double>(s.TempiRichiesta[i] - s.TempiRichiesta[i - 1]);
      rapporti.push_back(gap / intervalloUs);
      minimo = std::min(minimo, gap);
    }
  }
  if (rapporti.empty()) return;
  const double mediana = Quantile(rapporti, 0.5);
  std::printf("  request byte gaps (%s): %zu gaps, median %.3f, 95th %.3f of the configured %.0f us"
              " (shortest %.0f us, as the ECU's side saw it)\n",
              cosa, rapporti.size(), mediana, Quantile(rapporti, 0.95), intervalloUs, minimo);
  e.Controlla(mediana <= 1.02 && mediana >= 0.98, std::string("request byte gaps at the median, ") + cosa);
}

// A whole firmware update run from the firmware page, through the real bridge, to a
// simulated ECU with the shipped 128 KiB sector table (--breve: its last two sectors):
// the main tool's and the bridge's processor time while it runs, its time against
// the line's, the request byte gaps.
bool FirmwareScritto(Esito& e, bool breve, double intervallo) {
  FabbricaPagine fabbrica;
  BancoPonte::BancoPonteVero p(&fabbrica, TempiInstallati());
  MDIFrm& f = *p.b.finestra;
  ContestoPrincipale& c = *p.b.c;
  std::vector<GeneraFirmware::Settore> settori = {{0xFE0000, 0xFE7FFF},
                                                  {0xFE8000, 0xFEFFFF},
                                                  {0xFF0000, 0xFF7FFF},
                                                  {0xFF8000, 0xFFDFFF},
                                                  {0xFFE000, 0xFFFFFF}};
  if (breve) settori = {{0xFF8000, 0xFFDFFF}, {0xFFE000, 0xFFFFFF}};
  auto flash = std::make_shared<SimEcu::StatoFlash>();
  for (const auto& s : settori) flash->Settori.push_back({s.Inizio, s.Fine});
  std::string vecchia;
  const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
  p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    SimEcu::CaricaConfigurazione(m, lng + "06 LPG_LVR21-MAPPA.xbm");
    SimEcu::InstallaFlash(m, flash);
    vecchia = m.Identita();
  });
  const std::string id = GeneraFirmware::Identita(0x01, 0x07, 15, 5, 2015, vecchia.substr(6));
  const GeneraFirmware::Opzioni opzioni = GeneraFirmware::ImmaginePiena(settori, id, 0xFFE000, 11);
  c.Percorsi = ModMain::CostruisciPercorsi(c.CartellaRadice, Marchi::Brimora().Nomi);
  c.Percorsi.PercorsoPortCom = ModMain::CostruisciPercorsi(c.CartellaRadice, c.Marchio.Nomi).PercorsoPortCom;
  std::string predefinito;
  Piattaforma::LeggiFile(lng + "06 LPG_LVR21-MAPPA.xbm", predefinito);
  if (!Piattaforma::ScriviFileAtomico(c.Percorsi.PercorsoFlash, GeneraFirmware::TestoSettori(settori), nullptr) ||
      !Piattaforma::ScriviFileAtomico(c.Percorsi.PercorsoFirmwareHw3,
                                      GeneraFirmware::TestoInChiaro(GeneraFirmware::Righe(opzioni)), nullptr) ||
      !Piattaforma::ScriviFileAtomico(c.Percorsi.PercorsoDefaultLpg, predefinito, nullptr)) {
    std::printf("  the firmware files could not be written\n");
    return false;
  }
  c.Tabelle.PercorsoDefaultLpg = c.Percorsi.PercorsoDefaultLpg;
  f.Sessione().Configurazione.PercorsoBackupConfigurazione = c.Percorsi.PercorsoBackupConfigurazione;
  c.Globali.FirmwareAtteso = ModMain::LeggiIdentitaFirmware(0, c.Percorsi, c.Firmware);
  ModMain::LeggiRigheFile(lng + "ConfigScBrm.ini", c.Tabelle.RigheFileTabelle);
  ServiziPagineProgramma servizi(f, fabbrica);
  c.Pagine.ImpostaServizi(&servizi);
  auto* pagina = dynamic_cast<FrmFirmware*>(f.Form(IdForm::FrmFirmware));
  f.resize(1280, 800);
  f.show();
  if (!pagina ||
      !BancoPonte::GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 30000) ||
      !BancoPonte::GiraFinche([&] { return c.Sessione.RichiestaConnessione == 0; }, 5000)) {
    std::printf("  no connect for the firmware update\n");
    return false;
  }
  PercentualeStrumento(1000000);
  f.SelezioneScheda(SCHEDA_CENTRALINA);
  pagina->CmdUpdate->Clicca();
  if (!BancoPonte::GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_AGGIORNAMENTO_FW; }, 5000)) {
    std::printf("  the update was not armed\n");
    return false;
  }
  PercentualeStrumento(500000);
  const pid_t ponte = c.Pipe.Ponte.Pid();
  p.sim->AzzeraScambi();
  const int64_t s0 = TempoStrumento(), cp0 = TempoCpu(ponte), t0 = Ora();
  pagina->CmdOk->Clicca();
  const int64_t t1 = Ora();
  const double strumento = 100.0 * static_cast<double>(TempoStrumento() - s0) / static_cast<double>(t1 - t0);
  const double diPonte = 100.0 * static_cast<double>(TempoCpu(ponte) - cp0) / static_cast<double>(t1 - t0);
  size_t byte = 0;
  for (const auto& s : settori) byte += s.Fine - s.Inizio + 1;
  const bool riuscito = pagina->UltimoEsito == EsitoAggiornamento::Riuscito;
  std::printf("Firmware update of %zu KiB from the firmware page, %.1f s (%s; the line %.1f s, ratio %.2f):"
              " main tool %.2f %% of one core, the bridge %.2f %%\n",
              byte / 1024, static_cast<double>(t1 - t0) / 1e6, riuscito ? "written" : "FAILED",
              CostoLinea(*p.sim, intervallo) / 1e6, static_cast<double>(t1 - t0) / CostoLinea(*p.sim, intervallo),
              strumento, diPonte);
  e.Controlla(riuscito, "the firmware update");
  e.Controlla(strumento < 2.0, "main tool processor time while writing firmware");
  StampaIntervalli(e, *p.sim, intervallo, "firmware write");
  c.Pagine.ImpostaServizi(nullptr);
  return true;
}

void Connetti(PonteVero& p, int com) {
  p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentitaAttese());
  p.Scambia(PIPE_CONNETTI, B({com}));
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bool suSchermo = false;
  for (int i = 1; i < argc; ++i) suSchermo = suSchermo || std::string(argv[i]) == "--x";
  // The environment of the test programs: the window is drawn off screen (--x: on
  // the display the environment names).
  if (!suSchermo) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("GSK_TEST", "1", 1);
  setenv("GSK_SILENZIO", "1", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  bool breve = false, soloCpu = false;
  // --solo=NAME: one processor-time figure alone (bridge, home, monitor, logger,
  // firmware), for a profiler.
  std::string solo;
  for (int i = 1; i < argc; ++i) {
    breve = breve || std::string(argv[i]) == "--breve";
    soloCpu = soloCpu || std::string(argv[i]).rfind("--cpu", 0) == 0 || std::string(argv[i]).rfind("--solo=", 0) == 0;
    if (std::string(argv[i]).rfind("--solo=", 0) == 0) solo = std::string(argv[i]).substr(7);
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
      f.Stampa(esito, 1.05);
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
    f.Stampa(esito, 1.05);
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
    f.Stampa(esito, 1.05);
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
    f.Stampa(esito, 1.05);
    std::printf("    (the line figure includes %.0f ms of prescribed waits)\n", b.orologio.Prescritte / 1000);
  }

  auto scelto = [&](const char* nome) { return solo.empty() || solo == nome; };
  // 3. The bridge's processor time while it polls.
  if (scelto("bridge")) {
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

  // 4. The main tool, connected: idle on the home and monitor pages, recording with
  // the logger; the bridge beside it; the request byte gaps on the wire.
  // The waits keep the window's events flowing, as in the program.
  PompaMessaggiQt pompa;
  Pompa::Imposta(&pompa);
  if (scelto("home") || scelto("monitor") || scelto("logger")) {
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
    c.Percorsi.PercorsoLogger = p.b.t.File("gsk/bin/Logger.tmp");
    c.Percorsi.PercorsoOsciSet = p.b.t.File("gsk/lng/OsciSetBM.ini");
    f.resize(1280, 800);
    f.show();
    if (!BancoPonte::GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 30000)) {
      std::printf("  the main tool did not connect\n");
      return 2;
    }
    std::printf("The main window on the \"%s\" display\n", QGuiApplication::platformName().toUtf8().constData());
    // The connect's own work is over before the figures start.
    PercentualeStrumento(2000000);
    const int64_t durata = breve ? 3000000 : 30000000;
    const pid_t ponte = c.Pipe.Ponte.Pid();
    auto figura = [&](const char* cosa, double massimo, double* quotaPonte) {
      const size_t letture0 = Ricevute(*p.sim, CMD_READ_MEM1);
      const int64_t cp0 = TempoCpu(ponte), t0 = Ora();
      const double quota = PercentualeStrumento(durata);
      const double diPonte = 100.0 * static_cast<double>(TempoCpu(ponte) - cp0) / static_cast<double>(Ora() - t0);
      const size_t letture1 = Ricevute(*p.sim, CMD_READ_MEM1);
      std::printf("Main tool processor time, connected, %s (page %d), %.0f s: %.2f %% of one core"
                  " (%zu block-1 reads; the bridge %.2f %%)\n",
                  cosa, c.Pagine.SchedaCorrente, static_cast<double>(durata) / 1e6, quota, letture1 - letture0, diPonte);
      esito.Controlla(quota < massimo, std::string("main tool processor time, ") + cosa);
      if (quotaPonte) *quotaPonte = diPonte;
    };
    if (scelto("home")) {
      p.sim->AzzeraScambi();
      double ponteInattivo = 0;
      figura("idle on the home page", 1.0, &ponteInattivo);
      esito.Controlla(ponteInattivo < 0.5, "bridge processor time, the main tool idle");
      StampaIntervalli(esito, *p.sim, intervallo, "idle poll");
    }
    if (scelto("monitor")) {
      f.SelezioneScheda(SCHEDA_MONITOR);
      PercentualeStrumento(1000000);
      figura("idle on the monitor page", 2.0, nullptr);
      esito.Controlla(c.Pagine.SchedaCorrente == SCHEDA_MONITOR, "the monitor page open");
    }

    if (scelto("logger")) {
      f.SelezioneScheda(SCHEDA_LOGGER);
      auto* logger = dynamic_cast<FrmLogger*>(f.Form(IdForm::FrmLogger));
      if (!logger) {
        std::printf("  no logger page\n");
        return 2;
      }
      // Four channels on the live sweep: gas pressure, MAP, engine speed, water.
      const int grandezze[] = {33, 48, 32, 42};
      for (size_t i = 0; i < 4 && i < logger->CanaliOscillo.size(); ++i)
        logger->CanaliOscillo[i].IdGrandezza = grandezze[i];
      logger->OptRun[0]->Clicca();
      PercentualeStrumento(1000000);
      figura("recording on the logger page", 3.0, nullptr);
      esito.Controlla(c.Logger.StatoRegistrazione == REGISTRAZIONE_IN_CORSO, "the logger recording");
      logger->OptRun[1]->Clicca();
    }
    c.Pagine.ImpostaServizi(nullptr);
  }

  // 5. A firmware image written through the firmware page (the shipped sector table:
  // 128 KiB; --breve two sectors).
  const bool scritto = !scelto("firmware") || FirmwareScritto(esito, breve, intervallo);
  Pompa::Imposta(nullptr);
  if (!scritto) return 2;

  std::printf(esito.ok ? "All figures within their targets.\n" : "Some figures over their targets.\n");
  return esito.ok ? 0 : 1;
}
