// The main window's three timers without a window, tick by tick, on a virtual clock
// and a scripted line whose ECU is the simulator's second-line model: the cadence of
// the 14 ms timer after the ECU is accepted, the table countdown's retry, the reads
// held back by a pending flash save, the first reading, the offline work with its
// merges, the 250 ms timer's run condition and dispatch, and the unload that waits
// for the handler in progress.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/LogicaTimerZU315.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/secondline/shell/OrologioFinestra.h"
#include "tests/secondline/support/VistaFinta.h"
#include "tools/ecusim/ModelloEcu.h"

using namespace BancoSecondaLinea;

namespace {

// The window as the layer sees it, for the transfers the timers use.
using VistaFrmFinta = ::VistaFinta;

// The window as the timers see it: what they asked for, in order.
class VistaFinta final : public VistaTimerZU315 {
 public:
  explicit VistaFinta(ContestoSecondaLinea& c) : c_(c) {}
  std::vector<std::string> Chiamate;
  std::vector<uint8_t> StatiEseguiti;
  std::vector<std::string> FileInviati;
  bool EsitoInvio = false;
  // The check accepts an idle link with an answering ECU at once.
  bool Accetta = true;
  IdPagina Pagina = IdPagina::Generale;
  std::function<void()> AlRileggi;
  std::function<bool(uint8_t)> Stato = [](uint8_t) { return true; };
  int Scaricata = 0;

  void ElaboraMsgCom() override {}
  bool AttesaNascostaFerma() const override { return AttesaFerma; }
  bool AttesaFerma = true;
  void VerificaVersioneFirmware() override {
    if (Accetta && c_.Comm.ComState == COM_LIBERA && !c_.Comm.WDogPresente) c_.Richieste.EcuVerificata = true;
  }
  void AggiornaStatoCom() override { StatiMostrati.push_back(c_.Comm.ComState); }
  std::vector<int> StatiMostrati;  // the link's state at each status-bar refresh
  void Evento(EventoFinestra e) override {
    if (e == EventoFinestra::PrimaLettura) Chiamate.push_back("PrimaLettura");
  }
  IdPagina PaginaCorrente() const override { return Pagina; }
  bool RipetizioneModAttiva() const override { return false; }
  void AggiornaObjBlock03() override {
    Chiamate.push_back("AggiornaObjBlock03");
    c_.Dati.Blocco3Cambiato = false;
  }
  void AggiornaVisibilitaControlli() override {}
  bool FileParametriInvia(const std::string& percorso) override {
    FileInviati.push_back(percorso);
    return EsitoInvio;
  }
  void CaricaCampioniDaFile(const std::string& percorso) override { Chiamate.push_back("Campioni " + percorso); }
  void LampeggiaTastoPlay() override {}
  void LampeggiaCmdDownMap() override {}
  void AbilitaComboConfigurazione() override {}
  void SegnalaLimitiAlfaOffset() override {}
  bool EseguiStatoTaratura(uint8_t stato) override {
    StatiEseguiti.push_back(stato);
    return Stato(stato);
  }
  void MostraValoriTaratura() override {}
  void RileggiMem1() override {
    if (AlRileggi) AlRileggi();
  }
  void RileggiMem2() override {}
  void Scarica() override { ++Scaricata; }

 private:
  ContestoSecondaLinea& c_;
};


struct BancoTimer {
  CartellaTemporanea cartella;
  std::string bin = cartella.Cartella("BIN");
  MessaggiFinti messaggi;
  OrologioFinestra orologio;
  PortaFinta porta{orologio};
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  SimEcu::ModelloEcu ecu{SimEcu::FamigliaEcu::SecondaLinea};
  StatoFrmZU315 stato;
  VistaFinta vista{c};
  VistaFrmFinta vistaFrm;
  TrasferimentiParametri trasferimenti{c, vistaFrm};
  LogicaTimerZU315 timer{c, stato, vista, trasferimenti};
  RichiesteEcu& r = c.Richieste;
  DatiZU315& d = c.Dati;

  BancoTimer() {
    cartella.Scrivi("BIN/SetCom.ini", "[AttesaGlobale_usec]\r\n100000\r\n[Idle_usec]\r\n2000\r\n[NumResend]\r\n1\r\n");
    c.Comm.ReadSetCom("\\BIN\\SetCom.ini");
    porta.Ecu = [this](const std::string& richiesta) {
      const SimEcu::RispostaEcu e = ecu.Esegui(richiesta);
      porta.RitardoRispostaUs = static_cast<double>(e.DurataUs);
      if (e.Silenzio) return std::string();
      return Risposta(static_cast<uint8_t>(richiesta[3]), e.Esito == 0 ? e.Dati : std::string(), e.Esito);
    };
    timer.ImpostaAvvio();
    orologio.Tick1 = [this] { timer.Timer1_Timer(); };
  }
  bool Connetti();
  // One tick of the 14 ms timer, then 14 ms of the link.
  void Tick2() {
    timer.Timer2_Timer();
    orologio.Attendi(14000);
  }
  // The commands sent since the last call, keep-alives left out.
  std::vector<int> Comandi() {
    std::vector<int> v;
    for (const auto& q : porta.Richieste)
      if (static_cast<uint8_t>(q[3]) != CMD_GET_ECO) v.push_back(static_cast<uint8_t>(q[3]));
    porta.Richieste.clear();
    return v;
  }
  void NessunaLettura() {
    r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_BLOCCO2 = r.RICH_LEGGI_BLOCCO3 = r.RICH_LEGGI_TABELLA_COR = RichiesteEcu::NO;
    r.RICH_LEGGI_COMPENSAZIONI = r.RICH_LEGGI_COLLAUDO = r.RICH_LEGGI_BLOCCO7 = RichiesteEcu::NO;
    r.RICH_LEGGI_CAMPIONI = RichiesteEcu::NO;
  }
};


bool BancoTimer::Connetti() {
  return EseguiFinche(orologio, [&] { return c.Comm.ComState == COM_LIBERA && !c.Comm.WDogPresente; }, 5e6);
}

}  // namespace

// The ECU is accepted by the first tick that finds the link idle with an answering
// ECU; counted from the load, the first request goes out on the 4th tick after it.
TEST(LogicaTimerZU315, PrimaRichiestaAlQuartoTickDopoLAccettazione) {
  BancoTimer b;
  ASSERT_TRUE(b.Connetti());
  b.r.RICH_LEGGI_MEM1 = b.r.RICH_LEGGI_BLOCCO2 = RichiesteEcu::SI;
  b.Comandi();
  b.Tick2();  // the check accepts
  ASSERT_TRUE(b.r.EcuVerificata);
  std::vector<size_t> conRichieste;
  for (size_t t = 1; t <= 8; ++t) {
    b.Tick2();
    if (!b.Comandi().empty()) conRichieste.push_back(t);
  }
  EXPECT_EQ(conRichieste, (std::vector<size_t>{4, 8}));
}

// A correction-table write that fails sets its countdown to 10: it is tried again 9
// four-tick steps, 36 ticks, later.
TEST(LogicaTimerZU315, ScritturaTabellaFallitaRiprovata36TickDopo) {
  BancoTimer b;
  b.r.EcuVerificata = true;
  b.c.Comm.ComState = COM_INVIO;  // no request goes out: the countdowns alone
  std::vector<int> chiamate;
  int tick = 0;
  b.r.Ganci.ScriviTabellaCorrezione = [&](ContestoSecondaLinea&) {
    chiamate.push_back(tick);
    return chiamate.size() > 1;
  };
  b.r.RitardoScritturaCorrezione = 2;
  for (tick = 1; tick <= 60; ++tick) b.timer.Timer2_Timer();
  EXPECT_EQ(chiamate, (std::vector<int>{4, 40}));
  EXPECT_EQ(b.r.RitardoScritturaCorrezione, 0);
}

// While a flash save is pending the cadences raise no read: not the live data (every
// 8th tick), block 2 (24th) nor block 3 (54th). Once it is gone they do again.
TEST(LogicaTimerZU315, SalvataggioFlashInAttesaNessunaRilettura) {
  BancoTimer b;
  b.r.EcuVerificata = true;
  b.c.Comm.ComState = COM_INVIO;
  b.d.RicaricaPagineBlocco3 = false;
  b.NessunaLettura();
  b.r.RICH_SALVA_FLASH = RichiesteEcu::SI;
  for (int t = 1; t <= 60; ++t) b.timer.Timer2_Timer();
  EXPECT_FALSE(b.r.RICH_LEGGI_MEM1 || b.r.RICH_LEGGI_BLOCCO2 || b.r.RICH_LEGGI_BLOCCO3);
  b.r.RICH_SALVA_FLASH = RichiesteEcu::NO;
  for (int t = 61; t <= 120; ++t) b.timer.Timer2_Timer();
  EXPECT_TRUE(b.r.RICH_LEGGI_MEM1 && b.r.RICH_LEGGI_BLOCCO2 && b.r.RICH_LEGGI_BLOCCO3);
}

// The first reading completes once every block read is done, once: a second wait of
// the link, the block-3 pages and the first-reading checks, the wait window's flag and
// the defaults' flag cleared. A read still pending holds it back.
TEST(LogicaTimerZU315, PrimaLetturaCompletataUnaVolta) {
  BancoTimer b;
  b.r.EcuVerificata = true;
  b.c.Comm.ComState = COM_INVIO;
  b.c.DefaultDaCaricare = 1;
  b.d.RicaricaPagineBlocco3 = true;
  b.NessunaLettura();
  b.r.RICH_LEGGI_TABELLA_COR = RichiesteEcu::SI;
  b.timer.Timer2_Timer();
  EXPECT_TRUE(b.vista.Chiamate.empty());
  b.r.RICH_LEGGI_TABELLA_COR = RichiesteEcu::NO;
  const double prima = b.orologio.Microsecondi();
  b.timer.Timer2_Timer();
  b.timer.Timer2_Timer();
  EXPECT_EQ(b.vista.Chiamate, (std::vector<std::string>{"AggiornaObjBlock03", "PrimaLettura"}));
  EXPECT_GE(b.orologio.Microsecondi() - prima, 1e6);
  EXPECT_FALSE(b.d.RicaricaPagineBlocco3);
  EXPECT_FALSE(b.stato.LetturaInizialeInCorso);
  EXPECT_EQ(b.c.DefaultDaCaricare, 0);
}

// A configuration file waiting is sent at the 8-tick steps until the send succeeds;
// meanwhile a send is in progress for the status bar.
TEST(LogicaTimerZU315, FileInAttesaRiprovatoOgniOttoTick) {
  BancoTimer b;
  b.r.EcuVerificata = true;
  b.c.Comm.ComState = COM_INVIO;
  b.trasferimenti.AccodaConfigurazione("conf.tzv");
  for (int t = 1; t <= 16; ++t) b.timer.Timer2_Timer();
  EXPECT_EQ(b.vista.FileInviati.size(), 2u);
  EXPECT_TRUE(b.trasferimenti.InvioInCorso);
  b.vista.EsitoInvio = true;
  for (int t = 17; t <= 32; ++t) b.timer.Timer2_Timer();
  EXPECT_EQ(b.vista.FileInviati.size(), 3u);
  EXPECT_TRUE(b.trasferimenti.FileConfigurazioneInAttesa().empty());
  EXPECT_FALSE(b.trasferimenti.InvioInCorso);

  // A failed send waits to go again when the program is asked to end: it is given up,
  // not tried again, and no longer holds the close back.
  b.vista.EsitoInvio = false;
  b.trasferimenti.AccodaConfigurazione("conf.tzv");
  for (int t = 33; t <= 40; ++t) b.timer.Timer2_Timer();
  ASSERT_EQ(b.vista.FileInviati.size(), 4u);
  ASSERT_TRUE(b.trasferimenti.InvioInCorso);
  b.c.FineInCorso = true;
  for (int t = 41; t <= 56; ++t) b.timer.Timer2_Timer();
  EXPECT_EQ(b.vista.FileInviati.size(), 4u);
  EXPECT_TRUE(b.trasferimenti.FileConfigurazioneInAttesa().empty());
  EXPECT_FALSE(b.trasferimenti.InvioInCorso);
}

// The variable address table is asked for after 102 ticks, then every 504, until the
// ECU has sent it.
TEST(LogicaTimerZU315, IndirizziVariabiliAl102esimoTick) {
  BancoTimer b;
  ASSERT_TRUE(b.Connetti());
  b.r.EcuVerificata = true;
  b.d.RicaricaPagineBlocco3 = false;
  std::vector<int> tick;
  for (int t = 1; t <= 110; ++t) {
    b.NessunaLettura();
    b.timer.Timer2_Timer();
    for (int cmd : b.Comandi())
      if (cmd == CMD_GET_ADR_VAR) tick.push_back(t);
    b.orologio.Attendi(14000);
  }
  EXPECT_EQ(tick, std::vector<int>{102});
  EXPECT_TRUE(b.c.Comm.RichiediIndVar);
}

// Offline: the next 1 ms tick takes the link offline; an offline start queues the
// LPG defaults, loaded into memory there and then; every pending edit is merged into
// its record, whatever its countdown (4 here, as the injector windows set), block 7's
// change too, and the correction curve is built while its write is pending; then no
// write stays pending and the cadences start again.
TEST(LogicaTimerZU315, OfflineUnisceOgniModificaInAttesa) {
  BancoTimer b;
  ASSERT_TRUE(b.Connetti());
  b.c.DefaultDaCaricare = 1;
  b.d.ModificheBlocco3.Target = 4;
  b.r.RitardoScritturaBlocco3 = 4;
  b.d.ModificheBlocco2.OpzioniBlocco2 = 0x10;
  b.r.RitardoScritturaBlocco2 = 0.5;
  b.d.Blocco7.assign(96, '\0');
  b.d.Blocco7DaScrivere = std::string(96, '\0');
  b.d.Blocco7DaScrivere[32] = 2;
  b.r.RitardoScritturaBlocco7 = 1;
  int curva = 0;
  b.r.Ganci.CalcolaCurvaCorrezione = [&](ContestoSecondaLinea&) { ++curva; };
  b.r.RitardoScritturaCorrezione = 1;
  b.r.RICH_SALVA_FLASH = b.r.RICH_MODO_ECU = RichiesteEcu::SI;
  b.timer.ContatoreIndirizzi = 5;
  b.stato.RichiestaOffline = true;

  b.orologio.Attendi(1000);
  EXPECT_EQ(b.c.Comm.ComState, COM_OFFLINE);
  EXPECT_TRUE(b.stato.ModoOffline);
  EXPECT_FALSE(b.c.Comm.IsOpen());
  const std::string predefinito = b.c.CartellaRadice + "\\LNG\\Default.Xar";
  EXPECT_EQ(b.vista.FileInviati, std::vector<std::string>{predefinito});
  EXPECT_EQ(b.vista.Chiamate, std::vector<std::string>{"Campioni " + predefinito});
  EXPECT_TRUE(b.trasferimenti.FileConfigurazioneInAttesa().empty());
  EXPECT_EQ(b.d.Blocco3.Target, 4);
  EXPECT_EQ(b.d.Blocco2.OpzioniBlocco2 & 0x10, 0x10);
  EXPECT_EQ(b.d.Blocco7[32], 2);
  EXPECT_EQ(curva, 1);
  EXPECT_FALSE(ModZU315::ModifichePendenti(b.d.ModificheBlocco3));
  EXPECT_EQ(b.r.RitardoScritturaBlocco3 + b.r.RitardoScritturaBlocco2 + b.r.RitardoScritturaBlocco7 +
                b.r.RitardoScritturaCorrezione,
            0);
  EXPECT_FALSE(b.r.RICH_SALVA_FLASH || b.r.RICH_MODO_ECU);
  EXPECT_EQ(b.timer.ContatoreIndirizzi, 103);
  EXPECT_FALSE(b.r.EcuVerificata);
  EXPECT_TRUE(b.stato.LetturaInizialeInCorso);

  // An edit made offline lands in its record at the next tick.
  b.d.ModificheBlocco3.Target = -3;
  b.r.RitardoScritturaBlocco3 = 1;
  b.orologio.Attendi(1000);
  EXPECT_EQ(b.d.Blocco3.Target, -3);
  EXPECT_TRUE(b.porta.Richieste.empty() || b.Comandi().empty());
}

// The 250 ms timer: the live data and block 2 first (not while a correction write is
// counting down); the state's handler only when the engine and the ECU allow it (or
// the abort is confirmed); a state without a handler becomes the abort.
TEST(LogicaTimerZU315, Timer3CondizioneEDispatch) {
  struct Caso {
    uint8_t stato;
    double rpm;
    uint8_t chiave;
    uint8_t modo;
    uint8_t annulla;
    bool eseguito;
    uint8_t dopo;
  };
  const Caso casi[] = {
      {TARA_RIPOSO, 0, 0, 0, 0, true, TARA_RIPOSO},       {TARA_ANNULLA, 0, 0, 0, 0, true, TARA_ANNULLA},
      {TARA_INIZIO, 9, 1, 1, 0, false, TARA_INIZIO},      {TARA_CICLO_MAX, 2500, 0, 1, 0, false, TARA_CICLO_MAX},
      {TARA_CICLO_MAX, 2500, 1, 1, 0, true, TARA_CICLO_MAX}, {TARA_CICLO_MAX, 2500, 1, 0, 0, false, TARA_CICLO_MAX},
      {TARA_INIZIO, 2500, 1, 0, 0, true, TARA_INIZIO},    {TARA_CICLO_MIN, 0, 0, 0, 1, true, TARA_CICLO_MIN},
      {4, 2500, 1, 1, 0, false, TARA_ANNULLA},            {5, 2500, 1, 1, 0, false, TARA_ANNULLA},
      {25, 2500, 1, 1, 0, false, TARA_ANNULLA},
  };
  for (const Caso& k : casi) {
    BancoTimer b;
    int rilette = 0;
    b.vista.AlRileggi = [&] { ++rilette; };
    b.stato.Taratura.Stato = k.stato;
    b.stato.Taratura.Annulla = k.annulla;
    b.d.TempoReale.Rpm = k.rpm;
    b.d.TempoReale.Chiave = k.chiave;
    b.d.Blocco2.ModoEcu = k.modo;
    b.timer.Timer3_Timer();
    const std::string caso = "state " + std::to_string(k.stato) + " rpm " + std::to_string(k.rpm);
    EXPECT_EQ(!b.vista.StatiEseguiti.empty(), k.eseguito) << caso;
    EXPECT_EQ(b.stato.Taratura.Stato, k.dopo) << caso;
    EXPECT_EQ(rilette, 1) << caso;
  }
  // A handler that has nothing for its state aborts too; a correction write counting
  // down holds the rereads back.
  BancoTimer b;
  int rilette = 0;
  b.vista.AlRileggi = [&] { ++rilette; };
  b.vista.Stato = [](uint8_t) { return false; };
  b.r.RitardoScritturaCorrezione = 2;
  b.stato.Taratura.Stato = TARA_RIPOSO;
  b.timer.Timer3_Timer();
  EXPECT_EQ(b.stato.Taratura.Stato, TARA_ANNULLA);
  EXPECT_EQ(rilette, 0);
}

// The program is to close while the 250 ms timer's exchange waits for its reply: no
// 14 ms tick runs inside that wait for the line (nor could one unload the window), the
// exchange ends with its reply, and the next tick after it unloads.
TEST(LogicaTimerZU315, ChiusuraDopoLoScambioInCorso) {
  BancoTimer b;
  ASSERT_TRUE(b.Connetti());
  b.r.EcuVerificata = true;
  b.d.RicaricaPagineBlocco3 = false;
  b.NessunaLettura();
  int tick2 = 0;
  b.orologio.Tick2 = [&] {
    ++tick2;
    b.timer.Timer2_Timer();
  };
  bool riuscito = false;
  int scaricataDurante = -1;
  b.vista.AlRileggi = [&] {
    b.stato.RichiestaChiusura = true;
    b.ecu.ImpostaGestore(CMD_READ_MEM1, [](SimEcu::ModelloEcu&, std::string_view) {
      SimEcu::RispostaEcu e;
      e.Esito = 0;
      e.Dati = std::string(CampiSecondaLinea::TempoReale::LUNGHEZZA, '\0');
      e.DurataUs = 60000;
      return std::optional<SimEcu::RispostaEcu>(e);
    });
    riuscito = ModComm::InviaEAttendiRisposta(
        b.c, ModBlck::CostruisciTramaEcu(0x41, 0x02, CMD_READ_MEM1, {}));
    scaricataDurante = b.vista.Scaricata;
  };
  b.timer.Timer3_Timer();
  EXPECT_TRUE(riuscito);
  EXPECT_EQ(tick2, 0);
  EXPECT_EQ(scaricataDurante, 0);
  EXPECT_EQ(b.vista.Scaricata, 0);
  b.orologio.Attendi(1000);
  EXPECT_GE(tick2, 1);
  EXPECT_GE(b.vista.Scaricata, 1);
}

// The status bar refreshes every 250th tick, not every millisecond nor at each turn of
// the exchange's own cycle (free, sending, awaiting the reply: some thirty changes a
// second); a state outside that cycle, or a reply wait that ran out, is shown by the
// tick that made it.
TEST(LogicaTimerZU315, BarraDiStatoAlPassoDellOcchio) {
  BancoTimer b;
  ASSERT_TRUE(b.Connetti());
  b.vista.StatiMostrati.clear();
  b.c.Comm.ComState = COM_LIBERA;
  b.orologio.Attendi(1000000);  // a second, the link idle
  EXPECT_GE(b.vista.StatiMostrati.size(), 3u);
  EXPECT_LE(b.vista.StatiMostrati.size(), 5u);

  // Exchanges for a second: the cycle turns at every one of them, the bar does not.
  b.vista.StatiMostrati.clear();
  int cambi = 0;
  b.orologio.Tick1 = [&] {
    const uint8_t prima = b.c.Comm.ComState;
    b.timer.Timer1_Timer();
    if (b.c.Comm.ComState != prima) ++cambi;
  };
  b.r.EcuVerificata = true;
  for (int i = 0; i < 71; ++i) {
    b.r.RICH_LEGGI_MEM1 = RichiesteEcu::SI;
    b.Tick2();
  }
  EXPECT_GE(cambi, 12);
  EXPECT_LE(b.vista.StatiMostrati.size(), 6u);

  // Out of the cycle and back: each shown by the tick that made it.
  struct Caso {
    const char* nome;
    std::function<void()> cambia;
  } casi[] = {
      {"link restarting", [&] { b.c.Comm.ComState = COM_RIAVVIO; }},
      {"reply wait ran out", [&] { b.c.Comm.SenzaRisposta = true; }},
      {"a good reply again", [&] { b.c.Comm.SenzaRisposta = false; }},
  };
  b.orologio.Tick1 = nullptr;
  b.c.Comm.ComState = COM_LIBERA;
  b.timer.Timer1_Timer();
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const size_t mostrati = b.vista.StatiMostrati.size();
    k.cambia();
    const uint8_t stato = b.c.Comm.ComState;
    b.timer.Timer1_Timer();
    ASSERT_EQ(b.vista.StatiMostrati.size(), mostrati + 1);
    // What the tick showed is the state it found (a restart may move on within it).
    EXPECT_TRUE(b.vista.StatiMostrati.back() == stato || stato == COM_RIAVVIO);
    b.c.Comm.ComState = COM_LIBERA;
    b.timer.Timer1_Timer();
  }
}

// While a reply is read the next tick comes when the bytes it still lacks could have
// come on the line (about 0.26 ms a byte), never past its watchdog; a reply whose
// length is not known yet, or that is no reply of the ECU's, is looked at every tick.
TEST(LogicaTimerZU315, LetturaRispostaDormeFinoAiByteMancanti) {
  const std::string testa{'\x42', '\x01', '\x14'};  // a reply of 22 bytes in all
  struct Caso {
    const char* nome;
    std::string letti;
    double watchdogUs;
    int attesoMs;
  } casi[] = {
      {"nothing yet", "", 1e6, 1},
      {"header only: 19 bytes to come", testa, 1e6, 4},
      {"half of it: 10 bytes to come", testa + std::string(9, '\0'), 1e6, 2},
      {"the watchdog sooner", testa, 2500, 2},
      {"one byte to come", testa + std::string(18, '\0'), 1e6, 1},
      {"not the ECU's start", std::string{'\x41', '\x01', '\x14'}, 1e6, 1},
      {"longer than its length", testa + std::string(30, '\0'), 1e6, 1},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    BancoTimer b;
    const double ora = b.orologio.Microsecondi();
    b.c.Comm.ComState = COM_ATTESA;
    b.c.Comm.InizioRicezione = ora - 1000;
    b.c.Comm.ScadenzaWDog = ora + k.watchdogUs;
    b.c.Comm.InBuffer = k.letti;
    EXPECT_EQ(b.timer.ProssimoTickMs(), k.attesoMs);
  }
}

// The 14 ms timer asleep over the steps that would only count down asks the ECU for the
// same things at the same steps as one that runs every step, keep-alives aside: the
// live data, block 2 and 3, the variable addresses; and it wakes on fewer than half of
// the steps.
TEST(LogicaTimerZU315, PassiMutiStesseRichiesteAgliStessiPassi) {
  constexpr int PASSI = 1200;
  auto corsa = [&](bool dorme, int& sveglie) {
    BancoTimer b;
    EXPECT_TRUE(b.Connetti());
    b.r.EcuVerificata = true;
    b.d.RicaricaPagineBlocco3 = false;
    b.Comandi();
    std::vector<std::pair<int, int>> inviati;
    sveglie = 0;
    int muti = 0;
    for (int passo = 1; passo <= PASSI; passo += muti + 1) {
      b.timer.ContaPassiMuti(muti);
      b.timer.Timer2_Timer();
      ++sveglie;
      for (int cmd : b.Comandi()) inviati.emplace_back(passo, cmd);
      muti = dorme ? b.timer.PassiMuti() : 0;
      b.orologio.Attendi(14000.0 * (muti + 1));
    }
    return inviati;
  };
  int ogniPasso = 0;
  int addormentato = 0;
  const auto attesi = corsa(false, ogniPasso);
  const auto visti = corsa(true, addormentato);
  EXPECT_EQ(visti, attesi);
  std::set<int> comandi;
  for (const auto& [passo, cmd] : attesi) comandi.insert(cmd);
  EXPECT_EQ(comandi, (std::set<int>{CMD_GET_ADR_VAR, CMD_READ_MEM1, CMD_READ_MEM2, CMD_READ_MEM3}));
  EXPECT_EQ(ogniPasso, PASSI);
  EXPECT_LT(addormentato, PASSI / 2);
}

// No step is slept over while something may need the next one: the firmware check, the
// block-3 pages waiting for the first read, the wait window, the way offline, the close,
// a step in progress, a calibration or a switch-over whose pauses let the timers run,
// another handler's wait; otherwise the steps before the first counter fires.
TEST(LogicaTimerZU315, PassiMutiSoloQuandoNienteAttende) {
  struct Caso {
    const char* nome;
    std::function<void(BancoTimer&)> imposta;
    int attesi;
  } casi[] = {
      {"nothing waits: up to the 4-step counter", [](BancoTimer&) {}, 3},
      {"a counter due sooner", [](BancoTimer& b) { b.timer.ContatoreBlocco3 = 1.5; }, 1},
      {"a counter firing now", [](BancoTimer& b) { b.timer.ContatoreStato = 0.5; }, 0},
      {"the ECU not accepted yet", [](BancoTimer& b) { b.r.EcuVerificata = false; }, 0},
      {"the first read's pages", [](BancoTimer& b) { b.d.RicaricaPagineBlocco3 = true; }, 0},
      {"the wait window to change", [](BancoTimer& b) { b.vista.AttesaFerma = false; }, 0},
      {"offline asked for", [](BancoTimer& b) { b.stato.RichiestaOffline = true; }, 0},
      {"offline", [](BancoTimer& b) { b.stato.ModoOffline = true; }, 0},
      {"the link offline", [](BancoTimer& b) { b.c.Comm.ComState = COM_OFFLINE; }, 0},
      {"the close asked for", [](BancoTimer& b) { b.stato.RichiestaChiusura = true; }, 0},
      {"a step running", [](BancoTimer& b) { b.timer.Timer2Occupato = true; }, 0},
      {"a calibration running", [](BancoTimer& b) { b.stato.Taratura.Stato = TARA_RITORNO_MINIMO; }, 0},
      {"a fuel switch pending", [](BancoTimer& b) { b.r.RICH_COMMUTA_CARBURANTE = 1; }, 0},
      {"a cylinder switch-over", [](BancoTimer& b) { b.r.CommutazioneCilindriAttiva = 1; }, 0},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    BancoTimer b;
    b.r.EcuVerificata = true;
    b.d.RicaricaPagineBlocco3 = false;
    k.imposta(b);
    EXPECT_EQ(b.timer.PassiMuti(), k.attesi);
    // Inside another handler's wait (a click's, a calibration tick's) every step comes.
    LogicaTimerZU315::Gestore gestore(b.timer);
    EXPECT_EQ(b.timer.PassiMuti(), 0);
  }
}

// When the step after those slept over is due, as the timer fires its steps: on time, a
// step that ran long (an exchange: the first step after it comes at once, the next ones
// an interval apart), a step that came more than an interval late, a timer started anew
// before its plan.
TEST(LogicaTimerZU315, ScadenzaDopoPassiMutiComeIlTimer) {
  struct Caso {
    const char* nome;
    int64_t scadenza, attivazione, fine;
    int muti;
    int64_t attesa;
  } casi[] = {
      {"on time, none slept over", 100, 100, 101, 0, 114},
      {"on time, three slept over", 100, 100, 101, 3, 156},
      {"late by less than an interval", 100, 105, 106, 3, 156},
      {"an exchange of 103 ms, none slept over", 100, 100, 203, 0, 114},
      {"an exchange of 103 ms, three slept over", 100, 100, 203, 3, 245},
      {"come more than an interval late", 100, 130, 131, 2, 172},
      {"started anew before its plan", 200, 150, 151, 1, 178},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    EXPECT_EQ(LogicaTimerZU315::ScadenzaDopoPassiMuti(k.scadenza, k.attivazione, k.fine, k.muti, 14), k.attesa);
  }
}
