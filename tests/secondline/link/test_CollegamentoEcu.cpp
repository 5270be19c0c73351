// The second-line link in real time against the simulated second-line ECU on
// pseudo-terminals, reached through the test's own port folders (GSK_PORTE_DIR,
// GSK_FTDI_DIR), with the 1 ms tick run by the program's message pump: the open of
// the configured port, the port search, each reply fault with its trace, an aborted
// send, the modes, the memory zones and the ECU's other commands, the byte gaps on
// the wire and what the link costs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/ComandoEcu.h"
#include "common/platform/Orologio.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/LimitiTempo.h"
#include "tests/support/TempoCpu.h"
#include "tools/ecusim/SimulatoreEcu.h"

using namespace BancoSecondaLinea;
using SimEcu::Guasto;

namespace {

// Short waits, so that a fault costs little; the idle time below the 50 ms pass of a
// resynchronisation.
constexpr const char* RAPIDO =
    "[Comport]\r\n3\r\n[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n20000\r\n[NumResend]\r\n10\r\n";

// The program's context over the system's ports and clock, in a root of its own.
struct BancoEcu {
  CartellaTemporanea cartella;
  std::string bin = cartella.Cartella("BIN");
  CartellePorte porte{cartella};
  MessaggiFinti messaggi;
  std::unique_ptr<ContestoSecondaLinea> c;
  std::unique_ptr<TimerCollegamento> timer;
  std::unique_ptr<PompaCollegamento> pompa;

  explicit BancoEcu(const char* setCom) {
    Piattaforma::ImpostaAtteseFini(true);
    if (setCom) cartella.Scrivi("BIN/SetCom.ini", setCom);
    c = std::make_unique<ContestoSecondaLinea>(cartella.Percorso());
    c->Comm.ReadSetCom("\\BIN\\SetCom.ini");
    timer = std::make_unique<TimerCollegamento>(*c);
    pompa = std::make_unique<PompaCollegamento>(*timer);
  }
  ~BancoEcu() {
    c->Comm.ComState = COM_OFFLINE;
    c->Comm.CloseComPort();
    pompa.reset();
    Piattaforma::ImpostaAtteseFini(false);
  }

  std::unique_ptr<SimEcu::SimulatoreEcu> Sim() {
    SimEcu::OpzioniSimulatore o;
    o.Famiglia = SimEcu::FamigliaEcu::SecondaLinea;
    auto s = std::make_unique<SimEcu::SimulatoreEcu>(o);
    std::string e;
    EXPECT_TRUE(s->Avvia(&e)) << e;
    return s;
  }
  std::unique_ptr<SimEcu::SimulatoreEcu> SimCom(int n) {
    auto s = Sim();
    std::string e;
    EXPECT_TRUE(s->CollegaCom(porte.Com, n, &e)) << e;
    return s;
  }

  bool Connesso() const { return c->Comm.ComState == COM_LIBERA && c->Comm.IsOpen() && !c->Comm.WDogPresente; }
  bool Connetti(int64_t massimoUs = 5'000'000) {
    return pompa->EseguiFinche([&] { return Connesso(); }, massimoUs);
  }
  bool Scambia(uint8_t comando, std::string_view dati = {}, ModComm::RispostaScambio* r = nullptr) {
    return ModComm::InviaEAttendiRisposta(*c, Richiesta(comando, dati), r);
  }
  std::string Traccia() const { return LeggiTutto(cartella.File("BIN/RxTx.TXT")); }
  std::vector<std::string> Eventi() const { return BancoSecondaLinea::Eventi(Traccia()); }
};

size_t Ricevute(const SimEcu::SimulatoreEcu& s, uint8_t comando) {
  size_t n = 0;
  for (const auto& x : s.Scambi()) n += x.Richiesta.size() >= 4 && static_cast<uint8_t>(x.Richiesta[3]) == comando;
  return n;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

TEST(CollegamentoEcu, PortaConfigurataEKeepAlive) {
  BancoEcu b("[Comport]\r\n4\r\n");
  auto sim = b.SimCom(4);
  b.c->Comm.WDogPresente = true;
  ASSERT_TRUE(b.Connetti()) << b.Traccia();
  ASSERT_TRUE(sim->AttendiScambi(1, 1'000'000));
  const auto s = sim->Scambi();
  EXPECT_EQ(Hex(s.at(0).Richiesta), "4102060945434F05");
  EXPECT_EQ(Hex(s.at(0).Risposta), "42010409004E");
  EXPECT_EQ(b.c->Comm.ComPortNome(), "COM4");
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/Handle.ini")), " " + std::to_string(b.c->Comm.nPorta) + " \r\n");
  EXPECT_TRUE(InOrdine(b.Eventi(), {"C 7", "CMD_GET_ECO", "T 4102060945434F05", "R 42010409004E"})) << b.Traccia();
}

// No settings file: every FTDI device, COM1 to COM9, then the devices again; the file
// is written after the first good keep-alive, with the search state of that moment.
TEST(CollegamentoEcu, RicercaSenzaFileEPoiIlFile) {
  BancoEcu b(nullptr);
  // Two devices that cannot be opened yet, and no COM port.
  for (const char* ft : {"FT0", "FT1"}) ASSERT_EQ(::symlink("/nessuno", (b.porte.Ftdi + "/" + ft).c_str()), 0);
  std::vector<std::string> tentativi;
  b.timer->DopoTick = [&](uint8_t prima) {
    if (prima != COM_RICERCA) return;
    const ClsComm& m = b.c->Comm;
    tentativi.push_back(m.UsbCom ? "FT" + std::to_string(b.c->IndiceDispositivoUsb) : m.ComPortNome());
  };
  ASSERT_TRUE(b.pompa->EseguiFinche([&] { return tentativi.size() >= 11; }, 20'000'000));
  // The ECU on the first device now.
  auto sim = b.Sim();
  std::string e;
  ASSERT_TRUE(sim->CollegaFtdi(b.porte.Ftdi, 0, "Cavo", "FT01", &e)) << e;
  ASSERT_TRUE(b.Connetti(5'000'000)) << b.Traccia();
  const std::vector<std::string> ordine = {"FT0",  "FT1",  "COM1", "COM2", "COM3", "COM4",
                                           "COM5", "COM6", "COM7", "COM8", "COM9", "FT0"};
  ASSERT_GE(tentativi.size(), ordine.size());
  EXPECT_EQ(std::vector<std::string>(tentativi.begin(), tentativi.begin() + 12), ordine);
  EXPECT_TRUE(b.c->Comm.UsbCom);
  const std::string file = LeggiTutto(b.cartella.File("BIN/SetCom.ini"));
  EXPECT_NE(file.find("[UsbCom]\r\n 1 \r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[SearchCom]\r\n 0 \r\n"), std::string::npos) << file;
  EXPECT_FALSE(b.c->Comm.MemoDatiCom);
}

// Each reply fault: what the link does and what the trace shows.
TEST(CollegamentoEcu, GuastiDellaRispostaNellaTraccia) {
  // CMD_CANC_ERR: a request and a reply without data.
  const std::string t = "T 4102031454", buona = "R 4201041400" "53";
  const struct {
    const char* Nome;
    Guasto G;
    int Volte;
    bool Riuscito;
    size_t Invii;
    std::vector<std::string> Righe;
  } casi[] = {
      {"bad XOR", Guasto::ChecksumErrato(), 1, true, 2, {t, "R 4201041400" "09", t, buona}},
      {"echo", Guasto::EcoErrata(0x0E), 1, true, 2, {t, "R 4201040E0049", t, buona}},
      {"254", Guasto::ConEsito(254), 1, true, 2, {t, "R 42010414FEAD", t, buona}},
      {"255, stuck receiver", Guasto::Bloccato(3), 1, true, 2, {t, "R 42010414FFAC", "T 02", "T 02", "T 02", t, buona}},
      {"silence", Guasto::Silenzioso(), -1, false, 11, {t, t, t, t, t, t, t, t, t, t, t}},
  };
  for (const auto& k : casi) {
    BancoEcu b(RAPIDO);
    auto sim = b.SimCom(3);
    ASSERT_TRUE(b.Connetti()) << k.Nome;
    sim->GuastoComando(CMD_CANC_ERR, k.G, k.Volte);
    EXPECT_EQ(b.Scambia(CMD_CANC_ERR), k.Riuscito) << k.Nome;
    EXPECT_EQ(Ricevute(*sim, CMD_CANC_ERR), k.Invii) << k.Nome;
    EXPECT_TRUE(InOrdine(b.Eventi(), k.Righe)) << k.Nome << "\n" << b.Traccia();
    if (!k.Riuscito) {
      // The restart: closed, opened again, probed with the keep-alive, and answered.
      sim->RimuoviGuasti();
      EXPECT_EQ(Conta(b.Eventi(), t), 11u) << b.Traccia();
      ASSERT_TRUE(b.Connetti()) << b.Traccia();
      EXPECT_TRUE(InOrdine(b.Eventi(), {t, "C 0", "C 7", "T 4102060945434F05", "R 42010409004E"})) << b.Traccia();
      EXPECT_EQ(b.c->Comm.NumWDogSend(), 0);
    }
    EXPECT_TRUE(b.messaggi.Mostrati().empty()) << k.Nome;  // MostraErroriCom is off
  }
  // NumReSend 0: the first bad reply ends the exchange.
  BancoEcu b("[Comport]\r\n3\r\n[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n20000\r\n[NumResend]\r\n0\r\n");
  auto sim = b.SimCom(3);
  ASSERT_TRUE(b.Connetti());
  b.c->MostraErroriCom = true;
  sim->GuastoComando(CMD_CANC_ERR, Guasto::ConEsito(254), 1);
  EXPECT_FALSE(b.Scambia(CMD_CANC_ERR));
  EXPECT_EQ(Ricevute(*sim, CMD_CANC_ERR), 1u);
  b.pompa->Esegui(5000);  // the box comes with the next tick outside the exchange
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "COMUNICATION ERROR: EXE ERR");
}

// Bytes arriving while the link is idle ("the line talks"): the next send stops before
// its first byte, the input is discarded, and the frame goes out again after the
// watchdog.
TEST(CollegamentoEcu, LineaCheParlaInterrompeLInvio) {
  BancoEcu b(RAPIDO);
  auto sim = b.SimCom(3);
  ASSERT_TRUE(b.Connetti());
  Guasto coda;
  coda.Coda = Da("5555");
  coda.Divisione = 6;  // after the whole reply
  coda.PausaUs = 300000;  // long after the link has read the reply
  sim->GuastoComando(CMD_CANC_ERR, coda, 1);
  ASSERT_TRUE(b.Scambia(CMD_CANC_ERR));
  b.pompa->Esegui(700000);  // the tail is in by now
  ASSERT_TRUE(b.Scambia(CMD_CANC_ERR));
  EXPECT_EQ(Ricevute(*sim, CMD_CANC_ERR), 2u) << "the aborted send wrote nothing";
  EXPECT_TRUE(InOrdine(b.Eventi(), {"T 4102031454", "R 4201041400" "53", "D 4102031454", "T 4102031454", "R 4201041400" "53"}))
      << b.Traccia();
}

// The modes the dispatcher records: no keep-alive while programming or writing the
// flash; the mode byte of memory zone 0x13A; the identity zones, the variable indices
// and the injector errors through the link.
TEST(CollegamentoEcu, ModiZoneEComandi) {
  BancoEcu b(RAPIDO);
  auto sim = b.SimCom(3);
  ASSERT_TRUE(b.Connetti());
  b.c->Comm.Attesa_Silenzio = 100;
  auto keepAlive = [&] { return Ricevute(*sim, CMD_GET_ECO); };
  const struct {
    uint8_t Comando;
    uint8_t Modo;
    bool KeepAlive;
  } passi[] = {
      {CMD_SET_ECU_PRG, ECU_PRG, false},
      {CMD_ERASE_FLASH, ECU_FLASH, false},
      {CMD_WRT_FLASH_END, ECU_RUN, true},
      {CMD_SET_ECU_SLAVE, ECU_SLAVE, true},
  };
  for (const auto& p : passi) {
    ASSERT_TRUE(b.Scambia(p.Comando)) << int(p.Comando);
    EXPECT_EQ(b.c->Comm.EcuState, p.Modo);
    const size_t prima = keepAlive();
    b.pompa->Esegui(600000);
    if (p.KeepAlive) {
      EXPECT_GE(keepAlive(), prima + 2) << int(p.Comando);
    } else {
      EXPECT_EQ(keepAlive(), prima) << int(p.Comando);
    }
  }
  // The mode byte read back from the ECU.
  sim->Accedi([](SimEcu::ModelloEcu& m) { m.SecondaLinea().ImpostaModo(SimEcu::ModelloSecondaLinea::Run); });
  ASSERT_TRUE(b.Scambia(CMD_READ_MEM_ZONE, Da("0000013A01")));
  EXPECT_EQ(b.c->Comm.EcuState, ECU_RUN);

  // The identity in two zones, each exchange with its own data.
  ModComm::RispostaScambio r;
  ASSERT_TRUE(b.Scambia(CMD_READ_MEM_ZONE, Da("00FFE00006"), &r));
  EXPECT_EQ(Hex(r.Dati), "020514122010");
  EXPECT_EQ(ModComm::EstraiDatoRicevuto(*b.c), r.Dati);
  ASSERT_TRUE(b.Scambia(CMD_READ_MEM_ZONE, Da("00FFE00620"), &r));
  EXPECT_EQ(r.Dati.substr(0, 16), "P905 CUSTA C0001");
  EXPECT_EQ(ModComm::EstraiDatoRicevuto(*b.c), r.Dati);

  ASSERT_TRUE(b.Scambia(CMD_GET_ADR_VAR));
  EXPECT_TRUE(b.c->Comm.RichiediIndVar);
  EXPECT_EQ(b.c->Comm.IndVar[15], 15);
  sim->Accedi([](SimEcu::ModelloEcu& m) { m.SecondaLinea().ImpostaErroreIniettore(5, 0x12); });
  ASSERT_TRUE(b.Scambia(CMD_READ_ERR));
  EXPECT_EQ(b.c->Comm.ErrInj(5), 0x12);
  ASSERT_TRUE(b.Scambia(CMD_CANC_ERR));
  EXPECT_EQ(b.c->Comm.ErrInj(5), 0);
  ASSERT_TRUE(b.Scambia(CMD_READ_ERR));
  EXPECT_EQ(b.c->Comm.ErrInj(5), 0);
}

// The gap after every byte, as the ECU sees the bytes arrive. A loaded machine may
// stretch a gap, never shorten it; single gaps carry the receiving side's wake-up
// jitter, so the bounds are on the span of the frame and on the median.
TEST(CollegamentoEcu, IntervalliTraIByteMisuratiSulFilo) {
  BancoEcu b("[Comport]\r\n3\r\n[AttesaByteTx_usec]\r\n2000\r\n[Idle_usec]\r\n20000\r\n");
  auto sim = b.SimCom(3);
  ASSERT_TRUE(b.Connetti());
  ASSERT_TRUE(sim->AttendiScambi(1, 1'000'000));
  const std::vector<int64_t> tempi = sim->Scambi().at(0).TempiRichiesta;
  ASSERT_EQ(tempi.size(), 8u);
  std::vector<double> gap;
  for (size_t i = 1; i < tempi.size(); ++i) gap.push_back(static_cast<double>(tempi[i] - tempi[i - 1]));
  EXPECT_GE(Mediana(gap), 1500);
  EXPECT_LT(Mediana(gap), 2000 + 3000 * LimitiTempo::LENTEZZA);
  EXPECT_GE(tempi.back() - tempi.front(), 7 * 2000 - 1500);
  std::printf("byte gaps on the wire (set 2000 us): median %.0f us, span of 7 gaps %lld us\n", Mediana(gap),
              static_cast<long long>(tempi.back() - tempi.front()));
}

// What the link costs: the idle link's 1 ms tick in processor time, and the time of
// one exchange against its floor (the byte gaps, the idle time, the reply on the wire).
TEST(CollegamentoEcu, PrestazioniDelCollegamento) {
  BancoEcu b(RAPIDO);
  auto sim = b.SimCom(3);
  ASSERT_TRUE(b.Connetti());
  b.c->Comm.Attesa_Silenzio = 30000;  // no keep-alive while measured
  const uint64_t tickPrima = b.timer->Eseguiti();
  const double cpu0 = TempoCpuThread();
  const int64_t t0 = Piattaforma::MicrosecondiMonotoni();
  b.pompa->Esegui(3'000'000);
  const double secondi = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - t0) / 1e6;
  const double quota = (TempoCpuThread() - cpu0) / secondi;
  const double tickAlSecondo = static_cast<double>(b.timer->Eseguiti() - tickPrima) / secondi;
  std::printf("idle link: %.2f %% of one core, %.0f ticks a second (aim: under 2 %%)\n", quota * 100, tickAlSecondo);
  // The aim is met on a quiet machine; a loaded one adds its scheduling to every tick's
  // sleep, so the test holds only a bound that a busy tick loop (no sleep) would break.
  EXPECT_LT(quota, 0.05 * LimitiTempo::LENTEZZA);
  EXPECT_GT(tickAlSecondo, 500);

  // CMD_CANC_ERR: 5 bytes out with 500 us gaps, 20 ms idle, a 6-byte reply.
  std::vector<double> durate;
  for (int i = 0; i < 10; ++i) {
    const int64_t inizio = Piattaforma::MicrosecondiMonotoni();
    ASSERT_TRUE(b.Scambia(CMD_CANC_ERR));
    durate.push_back(static_cast<double>(Piattaforma::MicrosecondiMonotoni() - inizio));
  }
  const double pavimento = 5 * 500 + 20000 + 6 * 260;
  const double mediana = Mediana(durate);
  std::printf("exchange: median %.0f us, fastest %.0f us, floor (gaps + idle + wire) %.0f us\n", mediana,
              *std::min_element(durate.begin(), durate.end()), pavimento);
  EXPECT_GE(*std::min_element(durate.begin(), durate.end()), 5 * 500 + 20000);
  EXPECT_LT(mediana, (pavimento + 5000) * LimitiTempo::LENTEZZA);
}
