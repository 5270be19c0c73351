// ecusim: the simulated ECU as a program. It serves one pseudo-terminal per port
// named on the command line, links each where the suite's programs look for their
// ports (GSK_PORTE_DIR/COMn, GSK_FTDI_DIR/FTn), prints one line per port and then
// "PRONTO", and answers control commands on standard input until "esci", the end of
// standard input (unless --resta) or SIGINT/SIGTERM. The links go when it ends.
// With --configurazione every ECU starts with the memory a configuration file gives
// (refused sections on standard error, by key), with --motore with a running engine.

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/NumeroBlocco.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/platform/Processi.h"
#include "tools/ecusim/CampioniBenzinaMotore.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/FlashSimulata.h"
#include "tools/ecusim/IniettoriSimulati.h"
#include "tools/ecusim/LatoObd.h"
#include "tools/ecusim/MotoreCondiviso.h"
#include "tools/ecusim/MotoreScriptato.h"
#include "tools/ecusim/MotoreSimulato.h"
#include "tools/ecusim/PiantaAnelloChiuso.h"
#include "tools/ecusim/SimulatoreEcu.h"

using namespace SimEcu;

namespace {

// One text serves both the command line and the control commands, so a change to main's option
// chain or to Controllo::Esegui needs its line here too. It goes to standard output for --help
// (status 0) and to standard error after a bad option or when no port is named (status 2).
const char* const USO =
    "usage: ecusim [options] PORT...\n"
    "  PORT      COMn (a link in the --porte folder), FTn (a link in the --ftdi folder)\n"
    "            or pty (only printed), optionally followed by :FAMILY\n"
    "  FAMILY    hw3 | hw5 | 48p | secondline\n"
    "options:\n"
    "  --impostazioni FILE  settings file with the [MSG] block definitions\n"
    "                       (default: SetBrm.ini beside this program, when there)\n"
    "  --porte DIR          folder of the COMn links (default: $GSK_PORTE_DIR)\n"
    "  --ftdi DIR           folder of the FTn links (default: $GSK_FTDI_DIR)\n"
    "  --descrizione TEXT   description of the FTn devices\n"
    "  --seriale TEXT       serial number of the FTn devices (n appended)\n"
    "  --famiglia FAMILY    family of the ports that name none (default hw3)\n"
    "  --criptato           scrambled protocol\n"
    "  --boot               start in the boot loader (no application firmware)\n"
    "  --senza-cadenza      replies at once, not at the line's byte rate\n"
    "  --baud N             the ECU's line rate (default 38400)\n"
    "  --ritardo US         time between a request and its reply\n"
    "  --guasto RULE        a fault rule for every port (see the control command)\n"
    "  --obd N              a car on the OBD line that answers on protocol N (1-8)\n"
    "  --auto               with --obd: the car's freeze frame, trouble codes and vehicle\n"
    "                       information, and the blocks the gas ECU keeps of them; the\n"
    "                       ECU starts as after a search that found the car\n"
    "  --freeze LIST | --codici LIST | --pendenti LIST | --vin TEXT   (with --obd)\n"
    "                       the car's freeze frame (2=03010000,12=0C800000), stored and\n"
    "                       pending codes (P0301,P0420) and VIN\n"
    "  --configurazione FILE  the ECU's memory from a configuration file of the\n"
    "                       main tool (.cbm, .xbm, .ctz, .xtz); sections that do\n"
    "                       not check out are reported and keep their defaults\n"
    "  --motore             a running engine on gas: block 1 follows it over time\n"
    "                       (secondline: the live data follow a running engine)\n"
    "  --campionamento      with --motore: the adaptive map samples at its working point\n"
    "  --campioni-benzina   with --motore: a petrol sample at the working point every 3 s\n"
    "  --iniettori          an injector written 1 then 2 in block 3 reports 3 shortly after\n"
    "  --motore-scriptato ITEMS  an engine whose readings are set (items as the motore\n"
    "                       command; \"-\" for its defaults: warm, idling, on petrol)\n"
    "  --pianta             with --motore-scriptato: the closed loop of the calibration\n"
    "                       (on gas the petrol time follows the gas correction's error)\n"
    "  --installatore       with --pianta: a person at the car who does what the\n"
    "                       calibration asks (idle, then revs up, then back to idle);\n"
    "                       with --motore too, the demo engine reads until the\n"
    "                       calibration's preparation and again after its end\n"
    "  --resta              keep running at the end of standard input\n"
    "  --flash FILE         the flash range of that sector file: writes outside it or onto\n"
    "                       bytes not erased refused; the erase also wipes the data blocks\n"
    "                       (secondline: the ECU's program flash over those zones, its\n"
    "                       identity taken from it at each end of programming)\n"
    "  --flash-guasto RULE  with --flash: cancellazione=US (erase time) | rifiuta-cancellazione |\n"
    "                       mute=N (identity requests unanswered after programming) |\n"
    "                       rifiuta-frame=N | taglio-frame=N (comma-separated)\n"
    "control commands on standard input (PORT as printed, * for all where it fits):\n"
    "  porte | guasto PORT RULE | nessun-guasto PORT | muto PORT si|no\n"
    "  blocco PORT N | scrivi-blocco PORT N HEX | elemento PORT B K | scrivi-elemento PORT B K V\n"
    "  identita PORT HEX | stato PORT app|boot | scambi PORT | ultimo PORT | esci\n"
    "  motore PORT ITEMS    the scripted engine: comma-separated giri= acceso= temp=\n"
    "                       tempgas= gas= map= batteria= benzina= ritardo= (us)\n"
    "                       carburante= (at once) richiesta= (switched after ritardo) eK=\n"
    "  carica PORT FILE     a configuration file, as --configurazione (FILE may hold\n"
    "                       blanks; with --motore the engine stays on gas)\n"
    "  RULE: comma-separated items: silenzio esito=N xor eco=HH testa=HH indirizzo=HH boot\n"
    "        spazzatura=HEX coda=HEX tronca=N divisa=N/US ritardo=US esegui=si|no\n"
    "        cmd=HH volte=N sempre\n";

// Pipe that carries a signal to main's loop: the handler writes to end 1 and poll watches end 0.
// It is global because a signal handler can be handed no data of ours, and it stays -1 until main
// opens it.
int g_segnale[2] = {-1, -1};

// Does no more than a write, which is allowed inside a signal handler; stopping threads and
// removing links is left to the main thread. The byte's value is never read, it only makes the
// pipe readable.
void AlSegnale(int) {
  char c = 1;
  ssize_t w = write(g_segnale[1], &c, 1);
  (void)w;
}

// One served port. Nome is the name control commands must use, which for a "pty" argument is the
// generated PTY0, PTY1 and so on. Scriptato is null unless --motore-scriptato was given, and with
// --pianta it is shared with the closed loop.
struct Porta {
  std::string Nome;
  std::unique_ptr<SimulatoreEcu> Sim;
  std::shared_ptr<MotoreScriptato> Scriptato;
};

// Matches exactly, case included, and leaves f untouched when the name is unknown, so a port keeps
// its default family until a valid one is read.
bool Famiglia(const std::string& s, FamigliaEcu& f) {
  if (s == "hw3") f = FamigliaEcu::Hw3;
  else if (s == "hw5") f = FamigliaEcu::Hw5;
  else if (s == "48p") f = FamigliaEcu::P48;
  else if (s == "secondline") f = FamigliaEcu::SecondaLinea;
  else return false;
  return true;
}

// Accepts the text only if strtol consumes it whole: "12" passes, "12x" does not. The empty string
// is refused first, because strtol would stop at its terminator and it would pass as 0. Signs are
// accepted, so callers check the range themselves, and v may be changed even when the result is
// false.
bool Intero(const std::string& s, long& v) {
  if (s.empty()) return false;
  char* fine = nullptr;
  v = std::strtol(s.c_str(), &fine, 10);
  return *fine == '\0';
}

std::string Hex(const std::string& b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

// Trims blanks and tabs at the ends and keeps those inside: in "  a b " the first kept position is
// 2 and the last is 4, so 3 characters remain, "a b". A text of blanks only gives an empty string.
std::string Rifila(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Every refused section on the log, with its key, so a damaged file shows.
void RiportaConfigurazione(const EsitoConfigurazione& e, const std::string& file) {
  // With an unread file there is a single error to report, so the section list is not looked at.
  if (!e.FileLetto) {
    std::fprintf(stderr, "ecusim: %s\n", e.Errore.c_str());
    return;
  }
  for (const SezioneRifiutata& s : e.Rifiutate)
    std::fprintf(stderr, "ecusim: %s: section %s refused (%s); it keeps its default\n", file.c_str(),
                 s.Chiave.c_str(), s.Motivo.c_str());
}

// Carries out the control commands, on the main thread. A line that is not blank gets one reply
// starting with OK or ERR, so a driving process can send a command and wait for its answer. It
// keeps a reference to main's list of ports, which must outlive it.
class Controllo {
 public:
  Controllo(std::vector<Porta>& porte, bool motore) : porte_(porte), motore_(motore) {}

  // One command line; false when it asks to end.
  bool Esegui(const std::string& riga) {
    std::istringstream in(riga);
    std::string cmd;
    // A blank line gets no reply at all and does not end the program.
    if (!(in >> cmd)) return true;
    // Arguments are split at white space, so a rule or a list of engine items must be written
    // without blanks.
    std::vector<std::string> a;
    for (std::string x; in >> x;) a.push_back(x);
    if (cmd == "esci") {
      Ok("");
      return false;
    }
    // Handled ahead of the common port lookup because it needs the raw line and not the split
    // words.
    if (cmd == "carica") {
      // The file name is the rest of the line: the shipped defaults have blanks in it.
      std::string porta, file;
      // Reads the line a second time, past the command and the port, so that getline returns what
      // follows with its blanks. For carica COM3 "My car.cbm" that is the quoted name with one
      // blank before it, which the next steps trim and unquote.
      std::istringstream resto(riga);
      resto >> cmd >> porta;
      std::getline(resto, file);
      file = Rifila(file);
      // The length test keeps a lone quote from counting as both the opening and the closing one,
      // which would make size() - 2 wrap around.
      if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
      if (porta.empty() || file.empty()) return Errore("carica PORT FILE");
      std::vector<SimulatoreEcu*> sims;
      for (auto& p : porte_)
        if (porta == "*" || porta == p.Nome) sims.push_back(p.Sim.get());
      if (sims.empty()) return Errore("unknown port " + porta);
      std::string riassunto;
      bool letto = true;
      // With * the file is loaded into one ECU after another. The reply is OK only if it could be
      // read for all of them, and its text is the summary of the last; refused sections are
      // reported for each port.
      for (auto* x : sims) {
        EsitoConfigurazione e;
        // Loading and the return to gas share one lock, so the simulator's thread cannot see the
        // memory between the two.
        x->Accedi([&](ModelloEcu& m) {
          e = CaricaConfigurazione(m, file);
          // The file's block 2 says petrol; the running engine stays on gas.
          if (motore_) {
            namespace Stato = ElementiBlocchi::Stato;
            m.ImpostaElemento(BLOCCO_STATO, Stato::RICHIESTA_CARBURANTE, Stato::GAS);
            m.ImpostaElemento(BLOCCO_STATO, Stato::CARBURANTE, Stato::GAS);
          }
        });
        RiportaConfigurazione(e, file);
        letto = letto && e.FileLetto;
        riassunto = e.Riassunto();
      }
      return letto ? Ok(riassunto) : Errore(riassunto);
    }
    // Takes no port, so it has to come before the check that asks for one.
    if (cmd == "porte") {
      std::string nomi;
      for (auto& p : porte_) nomi += (nomi.empty() ? "" : " ") + p.Nome;
      return Ok(nomi);
    }
    // From here on the first argument is the port, and the argument counts tested below include
    // it.
    if (a.empty()) return Errore("missing port");
    std::vector<SimulatoreEcu*> sims;
    for (auto& p : porte_)
      if (a[0] == "*" || a[0] == p.Nome) sims.push_back(p.Sim.get());
    if (sims.empty()) return Errore("unknown port " + a[0]);
    // The list is not empty here, so the first entry exists. Only the commands after the
    // single-port check use it.
    SimulatoreEcu& s = *sims.front();
    const bool una = sims.size() == 1;
    if (cmd == "guasto" && a.size() == 2) {
      RegolaGuasto r;
      std::string e;
      // The rule is parsed once before any port is touched, so a bad one changes nothing even with
      // *.
      if (!AnalizzaRegola(a[1], r, e)) return Errore(e);
      for (auto* x : sims) x->AggiungiGuasto(r);
      return Ok("");
    }
    if (cmd == "nessun-guasto" && a.size() == 1) {
      for (auto* x : sims) x->RimuoviGuasti();
      return Ok("");
    }
    if (cmd == "muto" && a.size() == 2 && (a[1] == "si" || a[1] == "no")) {
      for (auto* x : sims) x->ImpostaMuto(a[1] == "si");
      return Ok("");
    }
    // The commands above can act on several ports; those below answer with, or change, the state
    // of one. The count decides and not the spelling, so * is accepted here when only one port is
    // served.
    if (!una) return Errore("name one port");
    long b = 0, k = 0, v = 0;
    if (cmd == "blocco" && a.size() == 2 && Intero(a[1], b)) {
      bool c = false;
      std::string d;
      // Existence and contents are read under the same lock. Existence is asked separately so that
      // a block without data can be told from a missing block.
      s.Accedi([&](ModelloEcu& m) {
        c = m.Blocco(static_cast<int>(b)) != nullptr;
        d = m.DatiBlocco(static_cast<int>(b));
      });
      return c ? Ok(Hex(d)) : Errore("no block " + a[1]);
    }
    if (cmd == "scrivi-blocco" && a.size() == 3 && Intero(a[1], b)) {
      std::string d = ModGlobFunct::ConvertiEsadecimaleInTesto(a[2]);
      return s.ImpostaDatiBlocco(static_cast<int>(b), d) ? Ok("") : Errore("wrong block or length");
    }
    if (cmd == "elemento" && a.size() == 3 && Intero(a[1], b) && Intero(a[2], k)) {
      // The optional separates an element that holds 0, answered "OK 0", from one that does not
      // exist, answered with an error.
      std::optional<int64_t> e;
      s.Accedi([&](ModelloEcu& m) { e = m.Elemento(static_cast<int>(b), static_cast<int>(k)); });
      return e ? Ok(std::to_string(*e)) : Errore("no such element");
    }
    if (cmd == "scrivi-elemento" && a.size() == 4 && Intero(a[1], b) && Intero(a[2], k) && Intero(a[3], v)) {
      bool c = false;
      s.Accedi([&](ModelloEcu& m) { c = m.ImpostaElemento(static_cast<int>(b), static_cast<int>(k), v); });
      return c ? Ok("") : Errore("no such element");
    }
    if (cmd == "identita" && a.size() == 2) {
      std::string d = ModGlobFunct::ConvertiEsadecimaleInTesto(a[1]);
      bool c = false;
      s.Accedi([&](ModelloEcu& m) { c = m.ImpostaIdentita(d); });
      return c ? Ok("") : Errore("an identity is 38 bytes");
    }
    if (cmd == "stato" && a.size() == 2 && (a[1] == "app" || a[1] == "boot")) {
      s.Accedi([&](ModelloEcu& m) { m.ImpostaStato(a[1] == "app" ? StatoEcu::Applicazione : StatoEcu::BootLoader); });
      return Ok("");
    }
    if (cmd == "motore" && a.size() == 2) {
      // Looks the port up by its simulator and not by name, since the name given may have been *.
      // The search cannot fail: s was taken from this same list.
      auto& p = *std::find_if(porte_.begin(), porte_.end(), [&](const Porta& x) { return x.Sim.get() == &s; });
      if (!p.Scriptato) return Errore("no scripted engine on " + p.Nome);
      std::string e;
      if (!ApplicaComandoMotore(*p.Scriptato, a[1], e)) return Errore(e);
      // The engine is brought up to date on the model before the OK goes out, under the lock that
      // keeps the simulator's thread away from the memory.
      s.Accedi([&](ModelloEcu& m) { p.Scriptato->Aggiorna(m); });
      return Ok("");
    }
    if (cmd == "scambi" && a.size() == 1) return Ok(std::to_string(s.NumeroScambi()));
    if (cmd == "ultimo" && a.size() == 1) {
      // Scambi returns the transcript by value, so its last entry can be read here while the
      // simulator's thread goes on adding to its own list.
      auto sc = s.Scambi();
      if (sc.empty()) return Errore("no exchange yet");
      return Ok(Hex(sc.back().Richiesta) + " " + Hex(sc.back().Risposta));
    }
    // Also reached by a known command with the wrong number of arguments or with a number that
    // does not parse, since those are part of each condition above.
    return Errore("bad command: " + riga);
  }

 private:
  // Prints a bare "OK" when there is nothing to tell, otherwise "OK 3" and the like. The flush
  // matters when standard output is a pipe: the reply would stay in the buffer while the other
  // process waits for it.
  bool Ok(const std::string& t) {
    std::printf("OK%s%s\n", t.empty() ? "" : " ", t.c_str());
    std::fflush(stdout);
    return true;
  }
  // Returns true like Ok, because Esegui's result says whether to go on and not whether the
  // command succeeded; a refused command must not end the program.
  bool Errore(const std::string& t) {
    std::printf("ERR %s\n", t.c_str());
    std::fflush(stdout);
    return true;
  }
  std::vector<Porta>& porte_;
  // Whether --motore was given; carica then puts the fuel back to gas after loading a file.
  bool motore_;
};

}  // namespace

// Fills in the sectors and leaves the other fields alone, so --flash and --flash-guasto can come
// in either order without losing each other's settings.
static bool OpzioneFlash(const std::string& file, std::optional<StatoFlash>& flash) {
  auto settori = LeggiSettoriFlash(file);
  if (!settori) {
    std::fprintf(stderr, "ecusim: the sector file %s cannot be read\n", file.c_str());
    return false;
  }
  if (!flash) flash.emplace();
  flash->Settori = *settori;
  return true;
}

// Parses the comma-separated flash faults into the shared state, creating it if --flash has not
// come yet. It stops at the first bad item, and main then ends with status 2.
static bool GuastoFlash(const std::string& regola, std::optional<StatoFlash>& flash) {
  if (!flash) flash.emplace();
  size_t da = 0;
  // The <= lets an empty item through to be refused. "mute=2" has length 6: its item ends at 6, da
  // becomes 7 and the loop ends. "mute=2," has length 7, so da = 7 gives one more round with an
  // empty item, which is reported as bad.
  while (da <= regola.size()) {
    size_t a = regola.find(',', da);
    if (a == std::string::npos) a = regola.size();
    const std::string voce = regola.substr(da, a - da);
    const size_t uguale = voce.find('=');
    // Without an equals sign the position is npos and substr takes the whole item as the name.
    const std::string nome = voce.substr(0, uguale);
    long n = 0;
    // False for a missing, malformed or negative value, so "mute" and "mute=-1" both fall through
    // to the error. rifiuta-cancellazione is the opposite case and is refused if it has a value.
    const bool numero = uguale != std::string::npos && Intero(voce.substr(uguale + 1), n) && n >= 0;
    if (nome == "rifiuta-cancellazione" && uguale == std::string::npos) flash->CancellazioneRifiutata = true;
    else if (nome == "cancellazione" && numero) flash->DurataCancellazioneUs = n;
    else if (nome == "mute" && numero) flash->IdentificazioniMute = static_cast<int>(n);
    else if (nome == "rifiuta-frame" && numero) flash->FrameRifiutato = static_cast<int>(n);
    else if (nome == "taglio-frame" && numero) flash->TaglioAlFrame = static_cast<int>(n);
    else {
      std::fprintf(stderr, "ecusim: bad flash fault %s\n", voce.c_str());
      return false;
    }
    da = a + 1;
  }
  return true;
}

// Reads all the options first, then builds the ports one at a time, prints PRONTO and serves
// commands until told to end. Status 2 means a bad command line, 1 a pipe or a port that could not
// be set up, 0 a normal end or --help.
int main(int argc, char** argv) {
  OpzioniSimulatore base;
  // The environment gives the default and --porte replaces it. The test for null is needed because
  // a std::string cannot be built from a null pointer.
  std::string cartellaPorte = std::getenv("GSK_PORTE_DIR") ? std::getenv("GSK_PORTE_DIR") : "";
  std::string cartellaFtdi = std::getenv("GSK_FTDI_DIR") ? std::getenv("GSK_FTDI_DIR") : "";
  std::string descrizione, seriale;
  bool boot = false, resta = false;
  std::vector<RegolaGuasto> guasti;
  std::vector<std::string> nomi;
  bool impostazioniDate = false;
  long protocolloObd = 0;
  std::string configurazione;
  bool motore = false;
  bool iniettori = false;
  bool campionamento = false;
  std::optional<StatoFlash> flash;
  bool campioniBenzina = false;
  ServiziAuto servizi;
  std::string errore;
  std::optional<std::string> scriptato;
  bool pianta = false;
  bool installatore = false;

  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it. Because of that step it
    // must stand after the name comparison in each condition. At the end of the arguments it
    // returns false, and the option then falls through to the "bad option" branch.
    auto valore = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    long n = 0;
    if (a == "-h" || a == "--help") {
      std::fputs(USO, stdout);
      return 0;
    } else if (a == "--impostazioni" && valore(v)) {
      base.FileImpostazioni = v;
      impostazioniDate = true;
    } else if (a == "--porte" && valore(v)) {
      cartellaPorte = v;
    } else if (a == "--ftdi" && valore(v)) {
      cartellaFtdi = v;
    } else if (a == "--descrizione" && valore(v)) {
      descrizione = v;
    } else if (a == "--seriale" && valore(v)) {
      seriale = v;
    } else if (a == "--famiglia" && valore(v) && Famiglia(v, base.Famiglia)) {
    } else if (a == "--criptato") {
      base.Criptato = true;
    } else if (a == "--boot") {
      boot = true;
    } else if (a == "--senza-cadenza") {
      base.Cadenza = false;
    } else if (a == "--baud" && valore(v) && Intero(v, n) && n > 0) {
      base.BaudEcu = static_cast<int32_t>(n);
    } else if (a == "--ritardo" && valore(v) && Intero(v, n) && n >= 0) {
      base.RitardoRispostaUs = n;
    } else if (a == "--guasto" && valore(v)) {
      RegolaGuasto r;
      std::string e;
      if (!AnalizzaRegola(v, r, e)) {
        std::fprintf(stderr, "ecusim: %s\n", e.c_str());
        return 2;
      }
      // Rules are only collected here, as no simulator exists yet; each port gets all of them once
      // it is set up.
      guasti.push_back(r);
    } else if (a == "--obd" && valore(v) && Intero(v, protocolloObd) && protocolloObd >= 1 && protocolloObd <= 8) {
    } else if (a == "--configurazione" && valore(v)) {
      configurazione = v;
    } else if (a == "--motore") {
      motore = true;
    } else if (a == "--iniettori") {
      iniettori = true;
    } else if (a == "--campionamento") {
      campionamento = true;
    } else if (a == "--campioni-benzina") {
      campioniBenzina = true;
    } else if ((a == "--auto" || (OpzioneAutoConValore(a) && valore(v))) && OpzioneAuto(a, v, servizi, errore)) {
      // A bad value is reported through errore, separately from the function's result, so it has
      // to be checked even though the option was recognised.
      if (!errore.empty()) {
        std::fprintf(stderr, "ecusim: %s\n", errore.c_str());
        return 2;
      }
    } else if (a == "--pianta") {
      pianta = true;
    } else if (a == "--installatore") {
      installatore = true;
    } else if (a == "--motore-scriptato" && valore(v)) {
      // A dash becomes an empty list of items. The optional is set all the same, and that is what
      // asks for the engine, so an empty text still gives one with its defaults.
      scriptato = v == "-" ? "" : v;
    } else if (a == "--resta") {
      resta = true;
    } else if (a == "--flash" && valore(v)) {
      if (!OpzioneFlash(v, flash)) return 2;
    } else if (a == "--flash-guasto" && valore(v)) {
      if (!GuastoFlash(v, flash)) return 2;
    } else if (!a.empty() && a[0] != '-') {
      // Whatever does not start with a dash counts as a port; its form is checked later, when the
      // ports are built.
      nomi.push_back(a);
    } else {
      std::fprintf(stderr, "ecusim: bad option %s\n%s", a.c_str(), USO);
      return 2;
    }
  }
  if (nomi.empty()) {
    std::fputs(USO, stderr);
    return 2;
  }
  // The file beside the program is looked for only if --impostazioni was not given. Its absence is
  // a warning and not an error, since the ECU can run without data blocks.
  if (!impostazioniDate) {
    std::string accanto = ModGlobFunct::EstraiCartellaPadre(Piattaforma::PercorsoEseguibileCorrente()) + "/SetBrm.ini";
    if (Piattaforma::FileLeggibile(accanto)) base.FileImpostazioni = accanto;
    else std::fprintf(stderr, "ecusim: no settings file: the ECU has no data blocks\n");
  }

  // Must come before the handlers are installed: a signal arriving earlier would write to
  // descriptor -1 and be lost.
  if (pipe(g_segnale) != 0) return 1;
  struct sigaction sa {};
  sa.sa_handler = AlSegnale;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // If the reader of standard output goes away, a write then fails instead of killing the process,
  // which would leave the links behind.
  signal(SIGPIPE, SIG_IGN);

  // Locals are destroyed in reverse order, so this list and the next two must stay declared before
  // porte. That holds for the early returns below as well.
  std::vector<std::unique_ptr<LatoObd>> lati;  // outlive the simulators that call them
  std::vector<std::shared_ptr<PiantaAnelloChiuso>> piante;  // the closed loops the block-1 reads call
  std::vector<std::shared_ptr<Installatore>> installatori;
  std::vector<Porta> porte;
  int numeroPty = 0;
  for (const std::string& voce : nomi) {
    // A fresh copy for each port, so a family named after one port does not carry over to the
    // next.
    OpzioniSimulatore o = base;
    std::string nome = voce;
    // "COM3:hw5" splits at position 4 into the name COM3 and the family hw5; without a colon the
    // family from --famiglia stays.
    if (auto due = voce.find(':'); due != std::string::npos) {
      nome = voce.substr(0, due);
      if (!Famiglia(voce.substr(due + 1), o.Famiglia)) {
        std::fprintf(stderr, "ecusim: unknown family in %s\n", voce.c_str());
        return 2;
      }
    }
    long numero = -1;
    // COM numbers start at 1 and FT numbers at 0, so COM0 is refused and FT0 accepted. The number
    // parsed here also names the link made below.
    const bool com = nome.rfind("COM", 0) == 0 && Intero(nome.substr(3), numero) && numero > 0;
    const bool ft = nome.rfind("FT", 0) == 0 && Intero(nome.substr(2), numero) && numero >= 0;
    // A bare pseudo-terminal gets a name of its own, PTY0 for the first, so that control commands
    // can address it. Both flags are false for it, so no link is made.
    if (nome == "pty") nome = "PTY" + std::to_string(numeroPty++);
    else if (!com && !ft) {
      std::fprintf(stderr, "ecusim: bad port %s\n", voce.c_str());
      return 2;
    }
    if ((com && cartellaPorte.empty()) || (ft && cartellaFtdi.empty())) {
      std::fprintf(stderr, "ecusim: %s needs %s\n", nome.c_str(), com ? "--porte" : "--ftdi");
      return 2;
    }
    auto sim = std::make_unique<SimulatoreEcu>(o);
    std::string e;
    // The order counts: a link points at the slave side, whose path is there only once Avvia has
    // opened the terminal. A serial such as AB becomes AB2 on FT2, while an empty one stays empty.
    if (!sim->Avvia(&e) ||
        (com && !sim->CollegaCom(cartellaPorte, static_cast<int>(numero), &e)) ||
        (ft && !sim->CollegaFtdi(cartellaFtdi, static_cast<int>(numero), descrizione,
                                 seriale.empty() ? "" : seriale + std::to_string(numero), &e))) {
      std::fprintf(stderr, "ecusim: %s: %s\n", nome.c_str(), e.c_str());
      return 1;
    }
    // The ECU has been answering since Avvia, so the setup from here on goes through Accedi. The
    // file is loaded before the engines start, so it cannot overwrite what they put in memory.
    if (!configurazione.empty()) {
      EsitoConfigurazione ec;
      sim->Accedi([&](ModelloEcu& m) { ec = CaricaConfigurazione(m, configurazione); });
      RiportaConfigurazione(ec, configurazione);
    }
    GestoriMotore demo;  // the demo engine's handlers, for the scripted engine to share the ECU with
    if (motore) {
      // Zero point of the engine's clock: the functions below return the microseconds elapsed
      // since now. They capture it by value, so they stay valid after this block ends.
      const int64_t avvio = Piattaforma::MicrosecondiMonotoni();
      bool ok = false;
      sim->Accedi([&](ModelloEcu& m) {
        if (m.Famiglia() == FamigliaEcu::SecondaLinea) {
          // The second-line family's own engine: its live data follow it.
          m.SecondaLinea().AvviaMotore([avvio] { return Piattaforma::MicrosecondiMonotoni() - avvio; });
          ok = true;
          return;
        }
        ok = AvviaMotore(m, [avvio] { return Piattaforma::MicrosecondiMonotoni() - avvio; }, campionamento);
        if (ok && campioniBenzina) AvviaCampioniBenzina(m, [avvio] { return Piattaforma::MicrosecondiMonotoni() - avvio; });
        // Taken after the demo engine has started and before the scripted one connects, so that
        // UnisciMotori can later join the two on the same ECU.
        demo = GestoriDelMotore(m);
      });
      // Only a warning: the port is still served, without a running engine.
      if (!ok) std::fprintf(stderr, "ecusim: %s: no engine: the settings file lacks block 1 or 2\n", nome.c_str());
    }
    if (iniettori) {
      const int64_t avvio = Piattaforma::MicrosecondiMonotoni();
      sim->Accedi([&](ModelloEcu& m) { AvviaIniettori(m, [avvio] { return Piattaforma::MicrosecondiMonotoni() - avvio; }); });
    }
    std::shared_ptr<MotoreScriptato> motoreScriptato;
    if (scriptato) {
      motoreScriptato = std::make_shared<MotoreScriptato>([] { return Piattaforma::MicrosecondiMonotoni(); });
      std::string e2;
      bool ok = ApplicaComandoMotore(*motoreScriptato, *scriptato, e2);
      if (!ok) {
        std::fprintf(stderr, "ecusim: --motore-scriptato: %s\n", e2.c_str());
        return 2;
      }
      // From here ok links the steps: scripted engine, closed loop, union with the demo engine,
      // person. Each later step runs only if the earlier ones succeeded, and a single message
      // below covers a failure of any.
      sim->Accedi([&](ModelloEcu& m) { ok = motoreScriptato->Collega(m); });
      std::shared_ptr<PiantaAnelloChiuso> anello;
      if (ok && pianta) {
        anello = std::make_shared<PiantaAnelloChiuso>(motoreScriptato);
        sim->Accedi([&](ModelloEcu& m) { ok = anello->Collega(m); });
        piante.push_back(anello);
      }
      std::shared_ptr<Installatore> persona;
      // The person acts on the closed loop, so --installatore has an effect only where --pianta
      // has built one.
      if (ok && anello && installatore)
        persona = std::make_shared<Installatore>(anello, [] { return Piattaforma::MicrosecondiMonotoni(); });
      if (ok && motore) sim->Accedi([&](ModelloEcu& m) { ok = UnisciMotori(m, demo, persona); });
      if (ok && persona) {
        sim->Accedi([&](ModelloEcu& m) { ok = persona->Collega(m); });
        installatori.push_back(persona);
      }
      if (!ok) std::fprintf(stderr, "ecusim: %s: no engine: the settings file lacks block 1 or 2\n", nome.c_str());
    }
    for (const auto& g : guasti) sim->AggiungiGuasto(g);
    if (boot) sim->Accedi([](ModelloEcu& m) { m.ImpostaStato(StatoEcu::BootLoader); });
    if (flash)
      sim->Accedi([&](ModelloEcu& m) {
        if (m.Famiglia() == FamigliaEcu::SecondaLinea) {
          // The second-line ECU's own program flash over the sector file's zones.
          std::vector<ZonaFlashSecondaLinea> zone;
          // Only the bounds of each sector are passed on to this family.
          for (const SettoreFlash& z : flash->Settori) zone.push_back({z.Inizio, z.Fine});
          m.SecondaLinea().AbilitaFlash(zone);
          return;
        }
        // Each ECU gets its own copy of the flash state, so programming one port does not change
        // what another does.
        InstallaFlash(m, std::make_shared<StatoFlash>(*flash));
      });
    if (protocolloObd != 0) {
      auto lato = std::make_unique<LatoObd>(LatoObd::AutoTipica(static_cast<uint8_t>(protocolloObd)));
      // The services are filled in before the car is connected to the model, and marking it as
      // found comes last, once it is connected.
      lato->Servizi = servizi;
      if (servizi.AggiornaBlocchi) SupportaFreezeFrame(*lato);
      sim->Accedi([&](ModelloEcu& m) {
        lato->Collega(m);
        if (servizi.Trovata) ImpostaAutoTrovata(m, *lato);
      });
      // Moving the unique_ptr leaves the object at the same address, so a reference to it taken
      // while connecting remains valid.
      lati.push_back(std::move(lato));
    }
    std::printf("%s %s\n", nome.c_str(), sim->PercorsoPorta().c_str());
    porte.push_back({nome, std::move(sim), std::move(motoreScriptato)});
  }
  std::printf("PRONTO\n");
  // The flush delivers the port lines and PRONTO at once even through a pipe. By now all the ports
  // are fully set up, so a program that waits for PRONTO does not meet a half-prepared ECU.
  std::fflush(stdout);

  Controllo controllo(porte, motore);
  // Kept across reads, because a command may arrive in pieces: "muto CO" in one read and "M3 si"
  // with its newline in the next.
  std::string riga;
  bool ingressoAperto = true;
  for (;;) {
    // poll ignores a negative descriptor. With --resta this is what silences a finished standard
    // input, which would otherwise be reported ready on every round and keep the loop spinning.
    pollfd p[2] = {{g_segnale[0], POLLIN, 0}, {ingressoAperto ? 0 : -1, POLLIN, 0}};
    // A signal can interrupt the wait; the next round then finds the handler's byte in the pipe
    // and ends the loop.
    if (poll(p, 2, -1) < 0) continue;
    // Looked at before standard input, so a request to stop wins over commands still waiting
    // there.
    if (p[0].revents & POLLIN) break;
    if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[1024];
      // Reads the descriptor directly: a buffered stream could hold complete lines that poll knows
      // nothing about, and they would wait until more input came.
      ssize_t n = read(0, buf, sizeof(buf));
      if (n <= 0) {
        if (!resta) break;
        ingressoAperto = false;
        continue;
      }
      bool fine = false;
      // One read may bring several commands; they run in order, and whatever follows "esci" is
      // dropped.
      for (ssize_t i = 0; i < n && !fine; ++i) {
        if (buf[i] == '\n') {
          // Lets lines ended by a carriage return and newline work like plain ones.
          if (!riga.empty() && riga.back() == '\r') riga.pop_back();
          fine = !controllo.Esegui(riga);
          riga.clear();
        } else {
          riga.push_back(buf[i]);
        }
      }
      if (fine) break;
    }
  }
  // Stops all the simulators' threads and removes their links while the engines and cars they call
  // are still alive.
  for (auto& p : porte) p.Sim->Ferma();
  return 0;
}
