/*
 * Runs a calibration engine entirely in one process and on virtual time. The Banco constructor
 * reads the settings, loads the ECU's configuration, fills the dictionary and the injector tables,
 * and ends in Ricrea, which builds the engine on references to the Banco's own members. A test
 * then queues the installer's actions with Scelte or CancelDopo. They fire inside
 * OrologioBanco::AttendiUs, the same clock the scripted engine reads, so nothing advances unless
 * the run waits. Results are read from what the page and window recorded, and from two Istantanea
 * values compared with each other.
 */
#pragma once
// The calibration engine without windows: the installed block layout, the simulated
// ECU (in process, with the scripted engine) behind the scripted bridge, a page and
// a main window that record what they are asked, a virtual clock whose waits let a
// test act as the installer (a click at a given time), and a dictionary whose entry
// +k after "[Frm_AutoTuning]" reads "T<k>".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/ModelloEcu.h"
#include "main/link/PassiDecodifica.h"
#include "main/link/RegistroPagine.h"
#include "main/link/StatoLogger.h"
#include "main/pages/autocal/MotoreTaratura.h"
#include "main/session/DatiSessione.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/main/pages/autocal/ParametriProva.h"
#include "tests/support/BancoEcu.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/PonteFinto.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/MotoreScriptato.h"

namespace BancoTaratura {

// Entries MARCATORE + 1 to MARCATORE + 62 are filled by Banco, so this range must stay clear of
// the entries set by fixed index.
inline constexpr int16_t MARCATORE = 500;

class PaginaFinta final : public Taratura::PaginaTaratura {
 public:
  std::vector<std::string> Messaggi;  // every message shown, in order
  std::string Testo, Progresso;
  // Stays -1 until the first Avanzamento, so a bar never touched differs from one set to 0.
  int32_t Barra = -1;
  bool Visibile = true, Lampada = false, SceltaIniettore = false, SceltaMetodo = false, Easy = false,
       Campionamento = false, Finita = false;
  int32_t Indice = -1;  // the combo's list index
  int Cornice = 0, Chiusure = 0;
  // Both are optional and run before the opening call returns. A handler that must answer later
  // has to queue its action on the clock, as Scelte does.
  std::function<void()> AllaSceltaIniettore, AllaSceltaMetodo;

  void Messaggio(const std::string& t) override {
    Testo = t;
    // Only consecutive repeats are dropped: A, A, B, A is kept as A, B, A. A run that refreshes
    // the same text in a loop therefore leaves one entry.
    if (Messaggi.empty() || Messaggi.back() != t) Messaggi.push_back(t);
  }
  std::string Messaggio() const override { return Testo; }
  void MessaggioVisibile(bool v) override { Visibile = v; }
  bool MessaggioVisibile() const override { return Visibile; }
  void Avanzamento(const std::string& t, int32_t v) override {
    Progresso = t;
    Barra = v;
  }
  // The argument means "off", so Lampada is true while the lamp is lit.
  void LampeggioInTaratura(bool spenta) override { Lampada = !spenta; }
  void ApriSceltaIniettore() override {
    SceltaIniettore = true;
    if (AllaSceltaIniettore) AllaSceltaIniettore();
  }
  int32_t IndiceTipoIniettore() const override { return Indice; }
  void ApriSceltaMetodo(bool easy) override {
    SceltaMetodo = true;
    Easy = easy;
    if (AllaSceltaMetodo) AllaSceltaMetodo();
  }
  // Counts each call, even with no choice open, and leaves Easy as the last ApriSceltaMetodo set
  // it.
  void ChiudiScelte() override {
    ++Chiusure;
    SceltaIniettore = SceltaMetodo = false;
  }
  void LampeggioCornice() override { ++Cornice; }
  void CampionamentoVisibile(bool v) override { Campionamento = v; }
  void FineTaratura() override { Finita = true; }
};

class FinestraFinta final : public Taratura::FinestraTaratura {
 public:
  // Menu and editor calls share one list, so a test can check their order relative to each other.
  std::vector<std::string> Registro;
  std::string Titolo() const override { return "Brimora"; }
  void AbilitaMenu(bool a) override { Registro.push_back(a ? "menu on" : "menu off"); }
  void CaricaEditori(bool retta) override { Registro.push_back(retta ? "editors line" : "editors map"); }
  void ApriEditoreMappa() override { Registro.push_back("editor"); }
};

// Virtual time; each wait first runs the installer's actions that are due.
class OrologioBanco final : public OrologioSessione {
 public:
  double Adesso = 0;
  struct Azione {
    double Quando;
    std::function<void()> Fai;
  };
  // Kept in the order of queueing, not of time: two actions that fall due in the same wait run in
  // the order they were added.
  std::vector<Azione> Azioni;
  double AdessoUs() override { return Adesso; }
  // The clock jumps by the whole wait before any action runs. An action due at 300000 during a
  // wait from 0 to 1000000 therefore sees Adesso at 1000000.
  void AttendiUs(double us) override {
    Adesso += us;
    for (size_t i = 0; i < Azioni.size();) {
      if (Azioni[i].Quando <= Adesso) {
        // The function is moved out and its entry erased before the call, because it may call Dopo
        // and reallocate the vector. The index stays put, since the erase has shifted the next
        // action into this place.
        auto f = std::move(Azioni[i].Fai);
        Azioni.erase(Azioni.begin() + static_cast<std::ptrdiff_t>(i));
        f();
      } else {
        ++i;
      }
    }
    // One hour of virtual time; a loop that keeps waiting ends in an exception instead of hanging
    // the test.
    if (Adesso > 3600e6) throw std::runtime_error("the run waits for ever");
  }
  void Dopo(double us, std::function<void()> f) { Azioni.push_back({Adesso + us, std::move(f)}); }
};

// Lambdas and contexts hold this and references to members, so a Banco must stay at one address
// for its whole life.
struct Banco {
  explicit Banco(const std::string& parametri = "Rpm minimi=500=550\r\nTEMP taratura=60=55\r\n"
                                                "Num Campioni minimo=20=20\r\n") {
    ModBlck::LeggiFileImpostazioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", modello, impostazioni,
                                   false);
    ecu = std::make_unique<BancoEcu>();
    ecu->Collega(ponte);
    const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(
        ecu->Simulatore(), std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm");
    if (!e.Rifiutate.empty()) throw std::runtime_error(e.Riassunto());
    // The engine reads the virtual clock, so the 1500000 us changeover delay set below passes only
    // through the run's waits.
    motore = std::make_shared<SimEcu::MotoreScriptato>([this] { return static_cast<int64_t>(orologio.Adesso); });
    motore->Imposta([](SimEcu::LettureMotore& l) { l.RitardoCommutazioneUs = 1500000; });
    if (!motore->Collega(ecu->Simulatore())) throw std::runtime_error("no engine");
    motore->ImpostaCarburante(0);

    dizionario.VoceDizionario(0, 0, "Brimora");
    dizionario.VoceDizionario(0, Taratura::VOCE_AVANZAMENTO, "Progress");
    dizionario.VoceDizionario(0, MARCATORE, "[Frm_AutoTuning]");
    for (int k = 1; k <= 62; ++k) dizionario.VoceDizionario(0, static_cast<int16_t>(MARCATORE + k), "T" + std::to_string(k));
    dizionario.IdLingua(0);

    RecTipoInj tipo;
    tipo.Nome = "Injector A";
    tipo.Id = 7;
    tipo.Dato1 = 11;
    tipo.Dato2 = 12;
    tipo.Dato3 = 13;
    tipo.Dato6 = 16;
    tipo.Dato7 = 17;
    // List index 0 is id 3 and index 1 is id 7, the same order as ElencoIdTipoIniettore below; the
    // two must be changed together. The Dato values set above are all different, so a mixed-up
    // field shows.
    tabelle.TabellaTipiInj = {RecTipoInj{}, tipo};
    tabelle.TabellaTipiInj[0].Id = 3;
    tabelle.TabellaTipiInj[0].Nome = "Injector B";
    servizi.ElencoIdTipoIniettore = {3, 7};

    // The block-1 decode of the program: the period becomes rpm with the ECU's constant.
    modello.CostanteGiri =
        ModBlck::CalcolaCostanteGiri(ecu->Elemento(BLOCCO_CONFIGURAZIONE, 1), ecu->Elemento(BLOCCO_CONFIGURAZIONE, 0));
    filtrato = modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
    decodifica.Installa();
    // Every key the run needs, then the test's own values.
    fileParametri = cartella.Scrivi("lng/BrimTun.Txt", ParametriProva::Completi() + parametri);
    // Waits inside transfers also go through the virtual clock, so an installer's action can fall
    // due in the middle of one.
    trasferimenti.Attendi = [this](double us) { orologio.AttendiUs(us); };
    stato.StatoSessioneAttuale = SESSIONE_AUTOTARATURA;
    // The session was connected when the run began: its last reply said so.
    std::string r;
    ponte.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, '\0'), r);
    Ricrea();
  }

  // Replaces the engine and its Stato, while the ECU's memory, session data, page and clock carry
  // on. Call it again to start a fresh engine on what an earlier run left behind.
  void Ricrea() {
    Taratura::ContestoTaratura c{trasferimenti, stato, dati, esecutore, globali, dizionario, tabelle, servizi,
                                 orologio, fileParametri, {}, nullptr, {}, [] { return std::string("19/12/2026 10:00:00"); }};
    // Gives StatoTun.Txt for index 0, then StatoTun1.Txt to StatoTun4.Txt.
    for (size_t k = 0; k < 5; ++k)
      c.FileRapporto[k] = cartella.File("Tune/StatoTun" + (k == 0 ? std::string() : std::to_string(k)) + ".Txt");
    m = std::make_unique<Taratura::MotoreTaratura>(std::move(c), pagina, finestra);
    // These two differ from the values in the default parameter text (500=550 and 60=55), so a
    // test can tell whether the file's values replaced them.
    m->Stato.Parametri.RpmMinimi = 200;
    m->Stato.Parametri.TempTaratura = 50;
  }

  // The installer's answers: the injector type at list index 1 and a method, chosen a
  // little after the page asks.
  void Scelte(int32_t metodo = Taratura::METODO_MAPPA, int32_t indice = 1) {
    pagina.AllaSceltaIniettore = [this, indice] {
      // The index is set before the Ok flag, in one action, so the engine finds the choice in
      // place when it sees Ok. m is looked up when the action fires, so the answer reaches the
      // engine current at that moment, even after Ricrea.
      orologio.Dopo(300000, [this, indice] {
        pagina.Indice = indice;
        m->Stato.TastoOkTaratura = -1;
      });
    };
    pagina.AllaSceltaMetodo = [this, metodo] { orologio.Dopo(300000, [this, metodo] { m->Stato.MetodoTaratura = metodo; }); };
  }
  // The delay counts from this call, not from the start of the run.
  void CancelDopo(double us) {
    orologio.Dopo(us, [this] { m->Stato.TastoEscTaratura = -1; });
  }
  int32_t E(int b, int k) const { return ecu->Elemento(b, k); }
  // The ECU's memories a restore must bring back.
  struct Memorie {
    std::vector<std::string> Blocchi;
    std::string Mappa, Zona5, Rpm, Tinj;
    bool operator==(const Memorie&) const = default;
  };
  Memorie Istantanea() {
    Memorie s;
    SimEcu::ModelloEcu& e = ecu->Simulatore();
    for (int b : {2, 3, 5, 9, 15, 16}) {
      std::string d = e.DatiBlocco(b);
      // Drops the byte at index 1, so "abcd" becomes "acd". The block must hold at least two
      // bytes, or substr(2) throws.
      if (b == 2) d = d.substr(0, 1) + d.substr(2);  // element 1 is the ECU's own fuel state
      s.Blocchi.push_back(d);
    }
    s.Mappa = e.DatiZona(SimEcu::Zona::MappaGas);
    s.Zona5 = e.DatiZona(SimEcu::Zona::Zona5);
    s.Rpm = e.DatiZona(SimEcu::Zona::VettoreRpm);
    s.Tinj = e.DatiZona(SimEcu::Zona::VettoreTempoInj);
    return s;
  }

  CartellaTemporanea cartella;
  MessaggiFinti messaggi;
  ModelloEcu modello;
  MemorieEcu memorie;
  ComandiPendenti comandi;
  ImpostazioniProgramma impostazioni;
  RegistroPagine registro;
  DatiServiziModulo servizi;
  PonteFinto ponte;
  std::unique_ptr<BancoEcu> ecu;
  std::shared_ptr<SimEcu::MotoreScriptato> motore;
  RecBloccoEcu filtrato;
  StatoLogger logger;
  // Takes references to members declared above it, so those must stay declared first; the same
  // holds for trasferimenti.
  PassiDecodifica decodifica{modello, filtrato, servizi, logger, registro};
  ContestoTrasferimenti trasferimenti{ponte, modello, memorie, comandi, impostazioni, registro};
  StatoSessioneCondiviso stato;
  DatiSessione dati;
  DatiEsecutore esecutore;
  GlobaliAvvio globali;
  ClsLingue dizionario;
  TabelleFile tabelle;
  OrologioBanco orologio;
  std::string fileParametri;
  PaginaFinta pagina;
  FinestraFinta finestra;
  // Declared last so that it is destroyed first, while the page, clock and contexts it refers to
  // still exist.
  std::unique_ptr<Taratura::MotoreTaratura> m;
};

}  // namespace BancoTaratura
