// The simulated ECU on pseudo-terminals, talked to through the suite's own port layer
// as the programs will talk to it, with the line's real timing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "common/ModCript.h"
#include "common/TramaEcu.h"
#include "common/platform/DispositiviFtdi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/platform/PortaSeriale.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/SimulatoreEcu.h"

extern char** environ;

using namespace SimEcu;
using namespace Piattaforma;
using SupportoSim::Da;
using SupportoSim::Hex;
using SupportoSim::Richiesta;

namespace {

int64_t Ora() { return MicrosecondiMonotoni(); }

const std::string ID_HW3 = "42012A210001062703201545435520474153494E4A205345513820485733204C50472F434E47202020202058";
const std::string ID_HW5 = "42012A210003011506201645435520474153494E4A205345513820485735204C50472F434E4720202020206F";

// What a client of the line saw of one reply.
struct Ricevuto {
  std::string Byte;
  std::vector<int64_t> Arrivi;  // per byte, as read
};

// Reads what arrives on an open port within attesaUs, stopping once `attesi` bytes
// are in (0: until the time is over), stamping every byte as it is read.
Ricevuto Raccogli(PortaSeriale& p, size_t attesi, int64_t attesaUs) {
  Ricevuto r;
  const int64_t fine = Ora() + attesaUs;
  while (attesi == 0 || r.Byte.size() < attesi) {
    int64_t resto = fine - Ora();
    if (resto <= 0) break;
    pollfd pf{p.Descrittore(), POLLIN, 0};
    timespec t{static_cast<time_t>(resto / 1000000), static_cast<long>((resto % 1000000) * 1000)};
    if (ppoll(&pf, 1, &t, nullptr) <= 0) continue;
    char buf[512];
    size_t n = 0;
    if (p.LeggiEntro(buf, sizeof(buf), n, 0) != EsitoSeriale::Ok) break;
    int64_t ora = Ora();
    r.Byte.append(buf, n);
    r.Arrivi.insert(r.Arrivi.end(), n, ora);
  }
  return r;
}

// Sends a frame the bridge's way: one byte, then a gap. Returns when the last one
// went out.
int64_t Invia(PortaSeriale& p, const std::string& trama, int64_t gapUs) {
  int64_t ultimo = 0;
  for (char c : trama) {
    size_t s = 0;
    EXPECT_EQ(p.Scrivi(&c, 1, s), EsitoSeriale::Ok);
    ultimo = Ora();
    Dormi(gapUs);
  }
  return ultimo;
}

class SimSuPty : public ::testing::Test {
 protected:
  void SetUp() override {
    cartella_ = tmp_.Cartella("porte");
    setenv("GSK_PORTE_DIR", cartella_.c_str(), 1);
    Avvia({});
  }
  void TearDown() override { unsetenv("GSK_PORTE_DIR"); }

  void Avvia(OpzioniSimulatore o) {
    porta_.Chiudi();
    if (sim_) sim_->Ferma();
    o.FileImpostazioni = SupportoSim::FileImpostazioni();
    sim_ = std::make_unique<SimulatoreEcu>(o);
    std::string e;
    ASSERT_TRUE(sim_->Avvia(&e)) << e;
    ASSERT_TRUE(sim_->CollegaCom(cartella_, 3, &e)) << e;
    ApriPorta(porta_, 3);
  }

  static void ApriPorta(PortaSeriale& p, int com, int32_t baud = 38400) {
    ASSERT_EQ(p.Apri(com), EsitoSeriale::Ok);
    ImpostazioniSeriale imp;
    imp.Baud = baud;
    ASSERT_EQ(p.Imposta(imp), EsitoSeriale::Ok);
  }

  // One exchange: the request sent byte by byte, the reply collected.
  std::string Scambia(const std::string& richiesta, size_t attesi, int64_t attesaUs = 500000, int64_t gapUs = 500) {
    Invia(porta_, richiesta, gapUs);
    return Hex(Raccogli(porta_, attesi, attesaUs).Byte);
  }

  std::string Buona(uint8_t cmd, std::string_view dati) { return Hex(TramaEcu::CostruisciRisposta(cmd, 0, dati)); }

  CartellaTemporanea tmp_;
  std::string cartella_;
  std::unique_ptr<SimulatoreEcu> sim_;
  PortaSeriale porta_;
};

}  // namespace

TEST_F(SimSuPty, IdentitaEBlocchiSulFilo) {
  EXPECT_EQ(Scambia(Richiesta(0x21, std::string(54, '\0')), 44), ID_HW3);
  EXPECT_EQ(Scambia(Richiesta(0x21), 44), ID_HW3);

  std::string blocco3;
  for (int i = 0; i < 75; ++i) blocco3.push_back(static_cast<char>(i + 1));
  EXPECT_EQ(Scambia(Richiesta(0x11, blocco3), 6), Buona(0x11, ""));
  EXPECT_EQ(Scambia(Richiesta(0x0E), 81), Buona(0x0E, blocco3));
  EXPECT_EQ(sim_->DatiBlocco(3), blocco3);

  std::string blocco2(17, '\0');
  blocco2[0] = 3;
  ASSERT_TRUE(sim_->ImpostaDatiBlocco(2, blocco2));
  EXPECT_EQ(Scambia(Richiesta(0x0D), 23), Buona(0x0D, blocco2));

  ASSERT_TRUE(sim_->AttendiScambi(5, 1000000));
  auto scambi = sim_->Scambi();
  ASSERT_EQ(scambi.size(), 5u);
  EXPECT_EQ(Hex(scambi[2].Richiesta), Hex(Richiesta(0x11, blocco3)));
  EXPECT_EQ(Hex(scambi[3].Risposta), Buona(0x0E, blocco3));
  EXPECT_TRUE(scambi[3].Concluso);
  EXPECT_TRUE(scambi[3].Eseguita);
  EXPECT_EQ(scambi[3].TempiRisposta.size(), 81u);
  EXPECT_EQ(sim_->ByteScartati(), 0u);
}

TEST_F(SimSuPty, OgniGuastoSulFilo) {
  const std::string richiesta = Richiesta(0x0D);
  const std::string dati(17, '\0');
  const std::string buona = Buona(0x0D, dati);  // 23 bytes
  struct {
    const char* nome;
    Guasto g;
    size_t attesi;
    std::string atteso;
  } casi[] = {
      {"silence", Guasto::Silenzioso(), 0, ""},
      {"bad XOR", Guasto::ChecksumErrato(), 23, buona.substr(0, 44) + Hex(std::string(1, static_cast<char>(Da(buona).back() ^ 0x5A)))},
      {"wrong echo", Guasto::EcoErrata(0x0E), 23, Hex(TramaEcu::CostruisciRisposta(0x0E, 0, dati))},
      {"status 254", Guasto::ConEsito(254), 6, "4201040DFEB4"},
      {"status 255", Guasto::ConEsito(255), 6, "4201040DFFB5"},
      {"0x44 head", Guasto::TestaAlternativa(), 23, "44" + Hex(Da(buona).substr(1, 21)) +
                                                        Hex(std::string(1, static_cast<char>(Da(buona).back() ^ 0x42 ^ 0x44)))},
      {"leading garbage", Guasto::Spazzatura(Da("00FF55")), 26, "00FF55" + buona},
      {"short boot reply", Guasto::BootCorta(), 6, "4201040D004A"},
      {"truncated", Guasto::Troncata(3), 0, "420115"},
  };
  for (auto& c : casi) {
    sim_->GuastoProssime(c.g);
    EXPECT_EQ(Scambia(richiesta, c.attesi, c.attesi == 0 ? 150000 : 500000), c.atteso) << c.nome;
    // The rule held for one request: the next gets the good reply.
    EXPECT_EQ(Scambia(richiesta, 23), buona) << c.nome;
  }
}

TEST_F(SimSuPty, RispostaSpezzataConPausaMisurata) {
  sim_->GuastoProssime(Guasto::Spezzata(10, 50000));
  Invia(porta_, Richiesta(0x21), 500);
  Ricevuto r = Raccogli(porta_, 44, 1000000);
  ASSERT_EQ(Hex(r.Byte), ID_HW3);
  // Measured on the client's side: the first ten bytes, then nothing for the pause.
  const int64_t pausa = r.Arrivi[10] - r.Arrivi[9];
  EXPECT_GE(pausa, 35000);
  EXPECT_LT(pausa, 500000);
  ASSERT_TRUE(sim_->AttendiScambi(1, 1000000));
  auto s = sim_->Scambi();
  EXPECT_GE(s[0].TempiRisposta[10] - s[0].TempiRisposta[9], 35000) << "and on the ECU's side";
}

TEST_F(SimSuPty, PerComandoSempreEdEsecuzione) {
  const std::string buona0C = Buona(0x0C, std::string(95, '\0'));
  const std::string buona0D = Buona(0x0D, std::string(17, '\0'));
  sim_->GuastoComando(0x0D, Guasto::Silenzioso(), 2);
  EXPECT_EQ(Scambia(Richiesta(0x0C), 101), buona0C);
  EXPECT_EQ(Scambia(Richiesta(0x0D), 0, 120000), "");
  EXPECT_EQ(Scambia(Richiesta(0x0C), 101), buona0C);
  EXPECT_EQ(Scambia(Richiesta(0x0D), 0, 120000), "");
  EXPECT_EQ(Scambia(Richiesta(0x0D), 23), buona0D);

  sim_->GuastoSempre(Guasto::ConEsito(254));
  std::string nuovi(17, '\x07');
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Scambia(Richiesta(0x10, nuovi), 6), "42010410FEA9");
  EXPECT_EQ(sim_->DatiBlocco(2), std::string(17, '\0')) << "a request refused with 254 is not carried out";
  sim_->RimuoviGuasti();

  // A reply lost on the way back: the ECU did carry the write out.
  sim_->GuastoProssime(Guasto::ChecksumErrato());
  Scambia(Richiesta(0x10, nuovi), 6);
  EXPECT_EQ(sim_->DatiBlocco(2), nuovi);
  EXPECT_EQ(Scambia(Richiesta(0x10, std::string(17, '\0')), 6), Buona(0x10, ""));

  sim_->ImpostaMuto(true);
  EXPECT_EQ(Scambia(Richiesta(0x21), 0, 120000), "");
  sim_->ImpostaMuto(false);
  EXPECT_EQ(Scambia(Richiesta(0x21), 44), ID_HW3);
}

TEST_F(SimSuPty, RichiestaConChecksumErrato) {
  std::string sbagliata = Richiesta(0x10, std::string(17, '\x05'));
  sbagliata.back() = static_cast<char>(sbagliata.back() ^ 1);
  EXPECT_EQ(Scambia(sbagliata, 6), "42010410FFA8");
  EXPECT_EQ(sim_->DatiBlocco(2), std::string(17, '\0'));
  ASSERT_TRUE(sim_->AttendiScambi(1, 500000));
  auto s = sim_->Scambi();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_FALSE(s[0].ChecksumValido);
  EXPECT_FALSE(s[0].Eseguita);
}

// A stuck receiver: the request answered 255, the next bytes swallowed as the rest of
// a frame, then one more 255; then the ECU hears frames again.
TEST_F(SimSuPty, RicevitoreBloccato) {
  Avvia(SupportoSim::SecondaLinea());
  sim_->GuastoComando(0x0D, Guasto::Bloccato(3), 1);
  EXPECT_EQ(Scambia(Richiesta(0x0D), 6), "4201040DFFB5");
  EXPECT_EQ(Scambia("\x02", 1, 100000), "");
  EXPECT_EQ(Scambia("\x02", 1, 100000), "");
  EXPECT_EQ(Scambia("\x02", 6), "4201040DFFB5");
  EXPECT_EQ(Scambia(Richiesta(0x09, "ECO"), 6), "42010409004E");
  ASSERT_TRUE(sim_->AttendiScambi(3, 500000));
  auto s = sim_->Scambi();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_FALSE(s[0].Eseguita);
  EXPECT_EQ(s[1].Richiesta, std::string(3, '\x02'));
  EXPECT_FALSE(s[1].ChecksumValido);
  EXPECT_EQ(Hex(s[1].Risposta), "4201040DFFB5");
  EXPECT_TRUE(s[2].Eseguita);
}

TEST_F(SimSuPty, CadenzaDellaLineaMisurata) {
  // The request's byte gaps as the ECU saw them (the median: a loaded machine may
  // hand over two bytes at once now and then).
  const std::string identificazione = Richiesta(0x21, std::string(11, '\0'));
  Invia(porta_, identificazione, 2000);
  ASSERT_EQ(Raccogli(porta_, 44, 1000000).Byte.size(), 44u);
  ASSERT_TRUE(sim_->AttendiScambi(1, 1000000));
  auto s = sim_->Scambi();
  ASSERT_EQ(s[0].TempiRichiesta.size(), identificazione.size());
  std::vector<int64_t> gap;
  for (size_t i = 1; i < s[0].TempiRichiesta.size(); ++i)
    gap.push_back(s[0].TempiRichiesta[i] - s[0].TempiRichiesta[i - 1]);
  std::sort(gap.begin(), gap.end());
  EXPECT_GE(gap[gap.size() / 2], 1800);
  EXPECT_LT(gap[gap.size() / 2], 20000);

  // The reply's pace. Timing on a shared machine can be disturbed now and then, so
  // the pace must show in one of a few tries (each try is 30 ms).
  const double usPerByte = 10e6 / 38400;
  auto prova = [&]() -> std::string {
    sim_->AzzeraScambi();
    const int64_t ultimo = Invia(porta_, Richiesta(0x0C), 500);
    Ricevuto r = Raccogli(porta_, 101, 1000000);
    if (r.Byte.size() != 101 || !sim_->AttendiScambi(1, 1000000)) return "no whole reply";
    auto sc = sim_->Scambi();
    std::string fuori;
    auto entro = [&](const char* cosa, int64_t v, double min, double max) {
      if (v < min || v > max) fuori += std::string(cosa) + " " + std::to_string(v) + "us; ";
    };
    // The last byte is in 101 byte times after the request's last byte (the client
    // sleeps its own gap after sending, so only the end is timed on its side).
    entro("client, to the last byte", r.Arrivi.back() - ultimo, 101 * usPerByte * 0.97, 101 * usPerByte + 5000);
    // As the ECU wrote them: 100 byte times from the first to the last, the middle
    // one half-way, the first one a byte time after the request's last byte.
    const auto& t = sc[0].TempiRisposta;
    entro("ECU, first to last", t.back() - t.front(), 100 * usPerByte * 0.97, 100 * usPerByte + 5000);
    entro("ECU, first to middle", t[50] - t.front(), 50 * usPerByte * 0.9, 50 * usPerByte * 1.1 + 1000);
    entro("ECU, request to reply", t.front() - sc[0].TempiRichiesta.back(), usPerByte * 0.9, usPerByte + 2000);
    return fuori;
  };
  std::string esito;
  for (int i = 0; i < 10; ++i) {
    esito = prova();
    if (esito.empty()) break;
    std::printf("pace try %d out of bounds: %s\n", i + 1, esito.c_str());
  }
  EXPECT_EQ(esito, "");

  sim_->ImpostaCadenza(false);
  Invia(porta_, Richiesta(0x0C), 500);
  Ricevuto r = Raccogli(porta_, 101, 1000000);
  ASSERT_EQ(r.Byte.size(), 101u);
  EXPECT_LT(r.Arrivi.back() - r.Arrivi.front(), 15000) << "paced it would take 26 ms";
}

TEST_F(SimSuPty, UnaLineaAUnAltraVelocitaNonVieneCapita) {
  ImpostazioniSeriale imp;
  imp.Baud = 9600;
  ASSERT_EQ(porta_.Imposta(imp), EsitoSeriale::Ok);
  EXPECT_EQ(Scambia(Richiesta(0x21), 0, 150000), "");
  EXPECT_GE(sim_->ByteFuoriLinea(), 5u);
  imp.Baud = 38400;
  ASSERT_EQ(porta_.Imposta(imp), EsitoSeriale::Ok);
  EXPECT_EQ(Scambia(Richiesta(0x21), 44), ID_HW3);
}

TEST_F(SimSuPty, ProtocolloCriptato) {
  sim_->ImpostaCriptato(true);
  std::array<uint8_t, 256> tx, rx;
  ModCript::CalcolaTabelleProtocollo(true, tx, rx);
  EXPECT_EQ(Scambia(Richiesta(0x21), 0, 150000), "") << "plain bytes mean nothing to it";
  std::string sulFilo;
  for (char c : Richiesta(0x21)) sulFilo.push_back(static_cast<char>(tx[static_cast<uint8_t>(c)]));
  std::string ricevuto = Da(Scambia(sulFilo, 44));
  std::string chiaro;
  for (char c : ricevuto) chiaro.push_back(static_cast<char>(rx[static_cast<uint8_t>(c)]));
  EXPECT_EQ(Hex(chiaro), ID_HW3);
  EXPECT_NE(Hex(ricevuto), ID_HW3);
}

TEST_F(SimSuPty, RiavvioSilenzioso) {
  OpzioniSimulatore o;
  o.RitardoRiavvioUs = 200000;
  Avvia(o);
  EXPECT_EQ(Scambia(Richiesta(0x06), 6), Buona(0x06, ""));
  EXPECT_EQ(Scambia(Richiesta(0x07), 6), Buona(0x07, ""));
  EXPECT_EQ(Scambia(Richiesta(0x0A), 6), Buona(0x0A, ""));
  EXPECT_EQ(Scambia(Richiesta(0x21), 0, 80000), "") << "still restarting";
  Dormi(150000);
  EXPECT_EQ(Scambia(Richiesta(0x21), 6), "420104210066") << "erased flash: the boot loader answers";
}

TEST_F(SimSuPty, DueEcuSuDuePorte) {
  OpzioniSimulatore o;
  o.Famiglia = FamigliaEcu::Hw5;
  o.FileImpostazioni = SupportoSim::FileImpostazioni();
  SimulatoreEcu hw5(o);
  ASSERT_TRUE(hw5.Avvia());
  ASSERT_TRUE(hw5.CollegaCom(cartella_, 8));
  PortaSeriale com8;
  ApriPorta(com8, 8);
  Invia(com8, Richiesta(0x21), 500);
  EXPECT_EQ(Hex(Raccogli(com8, 44, 500000).Byte), ID_HW5);
  EXPECT_EQ(Scambia(Richiesta(0x21), 44), ID_HW3);
  auto elenco = PortaSeriale::ElencaCom();
  ASSERT_EQ(elenco.size(), 2u);
  EXPECT_EQ(elenco[1].Numero, 8);
  com8.Chiudi();
  hw5.Ferma();
  EXPECT_FALSE(Piattaforma::FileLeggibile(cartella_ + "/COM8")) << "its link goes with it";
}

TEST_F(SimSuPty, DispositivoFtdiSimulato) {
  std::string cartella = tmp_.Cartella("ftdi");
  setenv("GSK_FTDI_DIR", cartella.c_str(), 1);
  ASSERT_TRUE(sim_->CollegaFtdi(cartella, 0, "ECU CABLE", "SIM0001"));
  uint32_t n = 0;
  ASSERT_EQ(DispositiviFtdi::Conta(n), FT_OK);
  ASSERT_EQ(n, 1u);
  std::string d, s;
  DispositiviFtdi::Descrizione(0, d);
  DispositiviFtdi::Seriale(0, s);
  EXPECT_EQ(d, "ECU CABLE");
  EXPECT_EQ(s, "SIM0001");

  porta_.Chiudi();
  DispositivoFtdi ft;
  ASSERT_EQ(ft.Apri(0), FT_OK);
  ASSERT_EQ(ft.ImpostaBaud(38400), FT_OK);
  ASSERT_EQ(ft.ImpostaCaratteristiche(8, 0, 0), FT_OK);
  ASSERT_EQ(ft.ImpostaTempi(50, 50), FT_OK);
  for (char c : Richiesta(0x21, std::string(54, '\0'))) {
    uint32_t w = 0;
    ASSERT_EQ(ft.Scrivi(&c, 1, w), FT_OK);
    Dormi(500);
  }
  std::string risposta;
  const int64_t fine = Ora() + 1000000;
  while (risposta.size() < 44 && Ora() < fine) {
    char buf[64];
    uint32_t letti = 0;
    ASSERT_EQ(ft.Leggi(buf, sizeof(buf), letti), FT_OK);
    risposta.append(buf, letti);
  }
  EXPECT_EQ(Hex(risposta), ID_HW3);
  ft.Chiudi();
  sim_->Ferma();
  EXPECT_EQ(DispositiviFtdi::Conta(n), FT_OK);
  EXPECT_EQ(n, 0u) << "the links went with the simulator";
  EXPECT_FALSE(Piattaforma::FileLeggibile(cartella + "/FT0.description"));
  unsetenv("GSK_FTDI_DIR");
}

// What the simulator adds to an exchange beyond the reply's wire time, and what it
// costs while idle. The figures are printed for the record.
TEST_F(SimSuPty, PrestazioniMisurate) {
  const double usPerByte = 10e6 / 38400;
  std::vector<int64_t> eccesso;
  for (int i = 0; i < 20; ++i) {
    int64_t ultimo = Invia(porta_, Richiesta(0x0C), 500);
    Ricevuto r = Raccogli(porta_, 101, 1000000);
    ASSERT_EQ(r.Byte.size(), 101u);
    eccesso.push_back(r.Arrivi.back() - ultimo - static_cast<int64_t>(101 * usPerByte));
  }
  std::sort(eccesso.begin(), eccesso.end());
  int64_t mediana = eccesso[eccesso.size() / 2];
  std::printf("block-1 exchange: last request byte to last reply byte minus 101 byte times: "
              "min %lld us, median %lld us, max %lld us\n",
              static_cast<long long>(eccesso.front()), static_cast<long long>(mediana),
              static_cast<long long>(eccesso.back()));
  RecordProperty("eccesso_mediano_us", static_cast<int>(mediana));
  // The best of the tries: a loaded machine delays some exchanges, not the
  // simulator's own cost. The printed figures are the measurement.
  EXPECT_LT(eccesso.front(), 2000);

  timespec a{}, b{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
  const int64_t t0 = Ora();
  Dormi(500000);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
  const double cpu = (b.tv_sec - a.tv_sec) * 1e6 + (b.tv_nsec - a.tv_nsec) / 1e3;
  const double quota = cpu / static_cast<double>(Ora() - t0);
  std::printf("idle simulator: %.3f %% of one core\n", quota * 100);
  EXPECT_LT(quota, 0.02);
}

// The ecusim program run as a child: its arguments after the program name, its
// standard input for control commands and its standard output read line by line;
// standard error goes to a file when one is named.
class ProgrammaFiglio {
 public:
  explicit ProgrammaFiglio(const std::vector<std::string>& argomenti, const std::string& erroriSu = {}) {
    EXPECT_EQ(pipe(ingresso_), 0);
    EXPECT_EQ(pipe(uscita_), 0);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, ingresso_[0], 0);
    posix_spawn_file_actions_adddup2(&azioni, uscita_[1], 1);
    if (!erroriSu.empty()) posix_spawn_file_actions_addopen(&azioni, 2, erroriSu.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&azioni, ingresso_[1]);
    posix_spawn_file_actions_addclose(&azioni, uscita_[0]);
    const std::string programma = std::string(GSK_BIN_DIR) + "/ecusim";
    std::vector<std::string> tutti{programma};
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    std::vector<char*> argv;
    for (std::string& a : tutti) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, programma.c_str(), &azioni, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&azioni);
    close(ingresso_[0]);
    close(uscita_[1]);
  }
  ~ProgrammaFiglio() {
    close(ingresso_[1]);
    close(uscita_[0]);
    if (pid_ > 0 && !finito_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The next line of its output, "<time-out>" or "<end>".
  std::string Riga(int64_t attesaUs) {
    const int64_t fine = Ora() + attesaUs;
    for (;;) {
      auto pos = letto_.find('\n');
      if (pos != std::string::npos) {
        std::string r = letto_.substr(0, pos);
        letto_.erase(0, pos + 1);
        return r;
      }
      int64_t resto = fine - Ora();
      if (resto <= 0) return std::string("<time-out>");
      pollfd p{uscita_[0], POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(resto / 1000) + 1) <= 0) continue;
      char buf[256];
      ssize_t n = read(uscita_[0], buf, sizeof(buf));
      if (n <= 0) return std::string("<end>");
      letto_.append(buf, static_cast<size_t>(n));
    }
  }
  // A control command and its answer.
  std::string Comando(const std::string& c) {
    std::string l = c + "\n";
    EXPECT_EQ(write(ingresso_[1], l.data(), l.size()), static_cast<ssize_t>(l.size()));
    return Riga(2000000);
  }
  // Its exit status once it has ended (-1 when waiting failed).
  int Attendi() {
    int stato = -1;
    if (waitpid(pid_, &stato, 0) != pid_) return -1;
    finito_ = true;
    return stato;
  }

 private:
  int ingresso_[2] = {-1, -1}, uscita_[2] = {-1, -1};
  pid_t pid_ = 0;
  bool finito_ = false;
  std::string letto_;
};

// The program: started as integration tests of the real programs will start it.
TEST(ProgrammaEcusim, ServeUnaPortaEAccettaComandi) {
  CartellaTemporanea tmp;
  std::string porte = tmp.Cartella("porte");
  setenv("GSK_PORTE_DIR", porte.c_str(), 1);
  ProgrammaFiglio e({"--impostazioni", SupportoSim::FileImpostazioni(), "--porte", porte, "COM4"});
  std::string prima = e.Riga(5000000);
  EXPECT_EQ(prima.rfind("COM4 /dev/pts/", 0), 0u) << prima;
  EXPECT_EQ(e.Riga(2000000), "PRONTO");

  PortaSeriale p;
  ASSERT_EQ(p.Apri(4), EsitoSeriale::Ok);
  ImpostazioniSeriale imp;
  imp.Baud = 38400;
  ASSERT_EQ(p.Imposta(imp), EsitoSeriale::Ok);
  Invia(p, Richiesta(0x21), 500);
  EXPECT_EQ(Hex(Raccogli(p, 44, 1000000).Byte), ID_HW3);

  EXPECT_EQ(e.Comando("guasto COM4 esito=254"), "OK");
  Invia(p, Richiesta(0x0D), 500);
  EXPECT_EQ(Hex(Raccogli(p, 6, 1000000).Byte), "4201040DFEB4");
  EXPECT_EQ(e.Comando("scrivi-blocco COM4 5 000102030405060708090A0B0C0D0E0F"), "OK");
  EXPECT_EQ(e.Comando("blocco COM4 5"), "OK 000102030405060708090A0B0C0D0E0F");
  EXPECT_EQ(e.Comando("scrivi-blocco COM4 5 00"), "ERR wrong block or length");
  EXPECT_EQ(e.Comando("elemento COM4 5 1"), "OK 770");  // UW at data bytes 2, 3: 0x0302
  EXPECT_EQ(e.Comando("scambi COM4"), "OK 2");
  EXPECT_EQ(e.Comando("guasto COM9 xor"), "ERR unknown port COM9");
  EXPECT_EQ(e.Comando("guasto COM4 rumore").rfind("ERR", 0), 0u);
  p.Chiudi();
  EXPECT_EQ(e.Comando("esci"), "OK");

  const int stato = e.Attendi();
  EXPECT_TRUE(WIFEXITED(stato));
  EXPECT_EQ(WEXITSTATUS(stato), 0);
  EXPECT_FALSE(Piattaforma::FileLeggibile(porte + "/COM4")) << "the link goes when it ends";
  unsetenv("GSK_PORTE_DIR");
}

// The program as `dev start` runs it: memory from a configuration file (one damaged
// section reported on the log with its key, the rest taken), a running engine on
// the line, and a file loaded at run time by the control command.
TEST(ProgrammaEcusim, CalibrazioneEMotore) {
  CartellaTemporanea tmp;
  std::string porte = tmp.Cartella("porte");
  setenv("GSK_PORTE_DIR", porte.c_str(), 1);
  std::vector<std::string> righe;
  {
    std::string testo;
    ASSERT_TRUE(LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm", testo));
    righe = ModCript::DividiRighe(testo);
  }
  auto valore = [&](const std::string& chiave) {
    for (size_t i = 0; i + 1 < righe.size(); ++i)
      if (righe[i].substr(0, righe[i].find('\r')) == chiave) return righe[i + 1].substr(0, righe[i + 1].find('\r'));
    return std::string("<missing>");
  };
  std::string danneggiato;
  for (size_t i = 0; i < righe.size(); ++i) {
    std::string r = righe[i];
    if (i > 0 && righe[i - 1].rfind("[COM_GAS]", 0) == 0) r = r.substr(0, 20);  // cut short
    danneggiato += r + "\n";
  }
  const std::string file = tmp.Scrivi("with blanks/my calibration.xbm", danneggiato);
  const std::string log = tmp.File("ecusim.log");

  ProgrammaFiglio e({"--impostazioni", SupportoSim::FileImpostazioni(), "--porte", porte, "--configurazione", file,
                     "--motore", "--senza-cadenza", "COM5"},
                    log);
  EXPECT_EQ(e.Riga(5000000).rfind("COM5 /dev/pts/", 0), 0u);
  EXPECT_EQ(e.Riga(2000000), "PRONTO");
  std::string errori;
  LeggiFile(log, errori);
  EXPECT_NE(errori.find("[COM_GAS]"), std::string::npos) << errori;
  EXPECT_EQ(errori.find("[BLK_3]"), std::string::npos) << errori;

  PortaSeriale p;
  ASSERT_EQ(p.Apri(5), EsitoSeriale::Ok);
  ImpostazioniSeriale imp;
  imp.Baud = 38400;
  ASSERT_EQ(p.Imposta(imp), EsitoSeriale::Ok);
  Invia(p, Richiesta(0x0E), 200);
  EXPECT_EQ(Hex(Raccogli(p, 81, 1000000).Byte), valore("[BLK_3]"));
  Invia(p, Richiesta(0x4B, std::string("\x40\x00\x40", 3)), 200);
  EXPECT_EQ(Hex(Raccogli(p, 70, 1000000).Byte), valore("[VET_RPM_1]"));
  Invia(p, Richiesta(0x0D), 200);
  EXPECT_EQ(Raccogli(p, 23, 1000000).Byte.substr(5, 2), std::string("\x03\x03", 2)) << "on gas";
  Invia(p, Richiesta(0x0C), 200);
  const std::string primo = Raccogli(p, 101, 1000000).Byte;
  Dormi(300000);
  Invia(p, Richiesta(0x0C), 200);
  const std::string secondo = Raccogli(p, 101, 1000000).Byte;
  ASSERT_EQ(primo.size(), 101u);
  ASSERT_EQ(secondo.size(), 101u);
  EXPECT_EQ(static_cast<uint8_t>(primo[79]) & 1, 1) << "running";
  EXPECT_NE(primo, secondo) << "the engine moves";

  // At run time: the file with a blank in its name, the damaged section reported.
  EXPECT_EQ(e.Comando("carica COM5 " + file), "OK 39 sections loaded; [COM_GAS]: its length byte does not match the frame");
  Invia(p, Richiesta(0x0D), 200);
  EXPECT_EQ(Raccogli(p, 23, 1000000).Byte.substr(5, 2), std::string("\x03\x03", 2)) << "the engine stays on gas";
  EXPECT_EQ(e.Comando("carica COM5 " + tmp.File("none.xbm")).rfind("ERR cannot read", 0), 0u);
  EXPECT_EQ(e.Comando("carica COM9 " + file), "ERR unknown port COM9");
  p.Chiudi();
  EXPECT_EQ(e.Comando("esci"), "OK");
  const int stato = e.Attendi();
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  unsetenv("GSK_PORTE_DIR");
}

// The program started on a shipped line file: its ECU answers with the file's
// configuration bytes (the line bit) and block 15 (the line's offset).
TEST(ProgrammaEcusim, CalibrazioneConRetta) {
  CartellaTemporanea tmp;
  std::string porte = tmp.Cartella("porte");
  setenv("GSK_PORTE_DIR", porte.c_str(), 1);
  const std::string file = std::string(GSK_SOURCE_DIR) + "/data/lng/02 CNG_NVR21-RETTA.xtz";
  std::string testo;
  ASSERT_TRUE(LeggiFile(file, testo));
  const std::vector<std::string> righe = ModCript::DividiRighe(testo);
  auto valore = [&](const std::string& chiave) {
    for (size_t i = 0; i + 1 < righe.size(); ++i)
      if (righe[i] == chiave) return righe[i + 1];
    return std::string("<missing>");
  };
  ProgrammaFiglio e({"--impostazioni", SupportoSim::FileImpostazioni(), "--porte", porte, "--configurazione", file,
                     "--senza-cadenza", "COM6"},
                    tmp.File("ecusim.log"));
  EXPECT_EQ(e.Riga(5000000).rfind("COM6 /dev/pts/", 0), 0u);
  EXPECT_EQ(e.Riga(2000000), "PRONTO");
  PortaSeriale p;
  ASSERT_EQ(p.Apri(6), EsitoSeriale::Ok);
  ImpostazioniSeriale imp;
  imp.Baud = 38400;
  ASSERT_EQ(p.Imposta(imp), EsitoSeriale::Ok);
  Invia(p, Richiesta(0x31), 200);
  const std::string zona5 = Raccogli(p, 22, 1000000).Byte;
  EXPECT_EQ(Hex(zona5), valore("[BLK_5]"));
  ASSERT_EQ(zona5.size(), 22u);
  EXPECT_EQ(static_cast<uint8_t>(zona5[5 + 15]) & 0x04, 0x04) << "a line ECU";
  Invia(p, Richiesta(0x6E), 200);
  EXPECT_EQ(Hex(Raccogli(p, 103, 1000000).Byte), valore("[BLK_6]"));
  p.Chiudi();
  EXPECT_EQ(e.Comando("esci"), "OK");
  const int stato = e.Attendi();
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  unsetenv("GSK_PORTE_DIR");
}

// The engine options of ./dev start together: the demo engine reads, the fuel switches
// on the scripted engine's delay, the calibration's acquisition on petrol hands block 1
// to the plant at idle, and the calibration's mark in block 5 hands it back.
TEST(ProgrammaEcusim, MotoreDimostrativoEInstallatoreInsieme) {
  CartellaTemporanea tmp;
  std::string porte = tmp.Cartella("porte");
  setenv("GSK_PORTE_DIR", porte.c_str(), 1);
  ProgrammaFiglio e({"--impostazioni", SupportoSim::FileImpostazioni(), "--porte", porte, "--configurazione",
                     std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm", "--motore", "--campionamento",
                     "--campioni-benzina", "--motore-scriptato", "-", "--pianta", "--installatore", "--iniettori",
                     "--senza-cadenza", "COM6"},
                    tmp.File("ecusim.log"));
  EXPECT_EQ(e.Riga(5000000).rfind("COM6 /dev/pts/", 0), 0u);
  EXPECT_EQ(e.Riga(2000000), "PRONTO");
  PortaSeriale p;
  ASSERT_EQ(p.Apri(6), EsitoSeriale::Ok);
  ImpostazioniSeriale imp;
  imp.Baud = 38400;
  ASSERT_EQ(p.Imposta(imp), EsitoSeriale::Ok);
  // Block 1 through the line, then one element of it as the ECU now holds it.
  auto leggi = [&](const std::string& elemento) {
    Invia(p, Richiesta(0x0C), 0);
    EXPECT_EQ(Raccogli(p, 101, 1000000).Byte.size(), 101u);
    return e.Comando("elemento COM6 " + elemento);
  };
  const std::string periodoMinimo = "OK " + std::to_string(15000000 / 850);  // the plant's idle, 4 cylinders

  const std::string primo = leggi("1 32");
  Dormi(400000);
  EXPECT_NE(leggi("1 32"), primo) << "the demo cycle moves";

  EXPECT_EQ(e.Comando("scrivi-elemento COM6 2 0 0"), "OK");  // petrol requested
  leggi("2 1");
  EXPECT_EQ(leggi("2 1"), "OK 3") << "the ECU has not switched yet";
  Dormi(1200000);
  leggi("2 1");
  EXPECT_EQ(leggi("2 1"), "OK 0");

  Invia(p, Richiesta(0x5C, std::string(1, '\x04')), 0);
  EXPECT_FALSE(Raccogli(p, 0, 300000).Byte.empty());
  EXPECT_EQ(leggi("1 32"), periodoMinimo) << "held at the plant's idle";
  EXPECT_EQ(leggi("1 15"), "OK 2400");

  const std::string blocco5 = e.Comando("blocco COM6 5");
  ASSERT_EQ(blocco5.rfind("OK ", 0), 0u);
  Invia(p, Richiesta(0x2C, SupportoSim::Da(blocco5.substr(3))), 0);
  EXPECT_FALSE(Raccogli(p, 0, 300000).Byte.empty());
  const std::string dopo = leggi("1 32");
  Dormi(400000);
  EXPECT_NE(leggi("1 32"), dopo) << "the demo cycle again";
  p.Chiudi();
  EXPECT_EQ(e.Comando("esci"), "OK");
  e.Attendi();
  unsetenv("GSK_PORTE_DIR");
}
