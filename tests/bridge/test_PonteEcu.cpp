// The real bridge executable against simulated ECUs on pseudo-terminals, driven
// through the real pipe client: scan, connect and identification, exchanges with
// every fault the ECU can make, the trace, the line timing measured on the wire.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <thread>

#include "common/ModGlobFunct.h"
#include "common/platform/DispositiviFtdi.h"
#include "common/platform/PortaSeriale.h"
#include "tests/support/PonteVero.h"
#include "tests/support/SupportoEcu.h"

using namespace SupportoEcu;
using SimEcu::FamigliaEcu;
using SimEcu::Guasto;
using SimEcu::SimulatoreEcu;

namespace {

const std::string kLeggiStato = Da("4102030D4D");  // block 2

int64_t Ora() { return Piattaforma::MicrosecondiMonotoni(); }

// Waits until cond holds (polled every millisecond) or attesaUs passed.
bool Attendi(const std::function<bool()>& cond, int64_t attesaUs = 3000000) {
  const int64_t fine = Ora() + attesaUs;
  while (!cond()) {
    if (Ora() > fine) return false;
    Piattaforma::Dormi(1000);
  }
  return true;
}

// A bridge with the expected identities set, connected to COM n.
void Connetti(PonteVero& p, int com) {
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentitaAttese()), 0);
  ASSERT_EQ(p.Scambia(PIPE_CONNETTI, B({com})), 0);
  ASSERT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << p.Traccia();
}

int64_t Mediana(std::vector<int64_t> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::vector<int64_t> Intervalli(const std::vector<int64_t>& tempi) {
  std::vector<int64_t> d;
  for (size_t i = 1; i < tempi.size(); ++i) d.push_back(tempi[i] - tempi[i - 1]);
  return d;
}

bool PortaLibera(int com) {
  Piattaforma::PortaSeriale q;
  return q.Apri(com) == Piattaforma::EsitoSeriale::Ok;
}

}  // namespace

// Scan, connect to each hardware family, direct reads, polling answered from the
// cache, the port file, disconnect.
TEST(PonteEcu, StradaPrincipaleDelCollegamento) {
  Tempi t;
  t.Globale = 200000;
  PonteVero p(SetCom(t, VociInstallate()));
  auto muto = Sim(p.porte.Com, 2);
  muto->ImpostaMuto(true);
  auto hw3 = Sim(p.porte.Com, 3, Famiglia(FamigliaEcu::Hw3));
  auto hw5 = Sim(p.porte.Com, 6, Famiglia(FamigliaEcu::Hw5));
  auto p48 = Sim(p.porte.Com, 9, Famiglia(FamigliaEcu::P48));
  const std::vector<std::string> id = IdentitaFirmware();
  ASSERT_EQ(id.size(), 3u);

  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentitaAttese()), 0);
  // The scan asks every port at once and reports the first that matches.
  ASSERT_EQ(p.Scambia(PIPE_CERCA_COM, B({0})), 0);
  EXPECT_EQ(p.d.StatoPonte.Porta, 3);
  EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ASSENTE);
  EXPECT_EQ(p.d.StatoPonte.Dati, B({3, ' '}) + id[0]);
  EXPECT_EQ(p.File("PortCom.ini"), "") << "the scan writes no port file";
  for (int com : {2, 3, 6, 9}) EXPECT_TRUE(PortaLibera(com)) << "the scan leaves COM" << com << " closed";

  // Each family answers with its own identity; the port file follows the connect.
  const std::pair<int, int> porte[] = {{3, 0}, {6, 1}, {9, 2}};
  for (auto [com, famiglia] : porte) {
    ASSERT_EQ(p.Scambia(PIPE_CONNETTI, B({com})), 0);
    EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << com;
    EXPECT_EQ(p.d.StatoPonte.Porta, com);
    EXPECT_EQ(p.risposta.substr(8), B({com, ' '}) + id[static_cast<size_t>(famiglia)]) << com;
    EXPECT_EQ(p.File("PortCom.ini"), " " + std::to_string(com) + " \r\n");
    EXPECT_TRUE(std::regex_match(p.File("Handle.ini"), std::regex(" [0-9]+ \r\n")));
  }
  EXPECT_TRUE(PortaLibera(3)) << "the next connect closed the previous port";
  EXPECT_FALSE(PortaLibera(9));

  // Direct mode: every read is a fresh exchange with the ECU.
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
  for (int blocco : {1, 2, 3}) {
    std::string dati = p48->DatiBlocco(blocco);
    for (size_t i = 0; i < dati.size(); ++i) dati[i] = static_cast<char>(blocco * 16 + i);
    ASSERT_TRUE(p48->ImpostaDatiBlocco(blocco, dati));
    const uint8_t cmd = static_cast<uint8_t>(0x0B + blocco);  // 0x0C, 0x0D, 0x0E
    ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, Richiesta(cmd)), 0);
    EXPECT_EQ(Hex(p.d.StatoPonte.Dati), Hex(TramaEcu::CostruisciRisposta(cmd, 0, dati))) << blocco;
    EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO);
  }

  // Polling of block 12 (entry 12): the ECU takes its time over each read, so an
  // answer from the cache is told apart by its speed.
  const std::string leggi12 = Da("4102034404");
  p48->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaDurata(0x44, 80000); });
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_POLLING_PERIODICO})), 0);
  ASSERT_EQ(p.Scambia(PIPE_ABILITA_MESSAGGIO, B({12, 1})), 0);
  ASSERT_TRUE(Attendi([&] { return Ricevute(*p48, 0x44) >= 1; }));
  std::string dati12 = p48->DatiBlocco(12);
  dati12[0] = 0x5A;
  ASSERT_TRUE(p48->ImpostaDatiBlocco(12, dati12));
  const size_t prima = Ricevute(*p48, 0x44);
  ASSERT_TRUE(Attendi([&] { return Ricevute(*p48, 0x44) > prima; }));  // a poll after the change
  ASSERT_TRUE(p48->AttendiScambi(p48->NumeroScambi(), 1000000));
  Piattaforma::Dormi(20000);
  int64_t inizio = Ora();
  ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, leggi12), 0);
  EXPECT_LT(Ora() - inizio, 60000) << "answered from the cache";
  EXPECT_EQ(Hex(p.d.StatoPonte.Dati), Hex(TramaEcu::CostruisciRisposta(0x44, 0, dati12)));
  // Disabled again: the same read goes to the ECU.
  ASSERT_EQ(p.Scambia(PIPE_ABILITA_MESSAGGIO, B({12, 0})), 0);
  inizio = Ora();
  ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, leggi12), 0);
  EXPECT_GE(Ora() - inizio, 80000);
  EXPECT_EQ(Hex(p.d.StatoPonte.Dati), Hex(TramaEcu::CostruisciRisposta(0x44, 0, dati12)));

  // Disconnect: link down, handle file emptied, the port free for others.
  ASSERT_EQ(p.Scambia(PIPE_CHIUDI_PORTA, B({0})), 0);
  EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ASSENTE);
  EXPECT_EQ(p.File("Handle.ini"), "\r\n");
  EXPECT_TRUE(PortaLibera(9));
  EXPECT_EQ(hw3->ByteScartati() + hw5->ByteScartati() + p48->ByteScartati(), 0u);

  auto e = Eventi(p.Traccia());
  const std::string richiestaId = Hex(Da("4102392100") + std::string(53, '\0') + Da("5B"));
  EXPECT_TRUE(InOrdine(e, {"APERTURA [COM3]", "CMD_READ_FIRMWARE", "T " + richiestaId, "R " + Hex(id[0]),
                           "APERTURA [COM6]", "R " + Hex(id[1]), "APERTURA [COM9]", "R " + Hex(id[2]),
                           "CMD_READ_MEM1", "T 4102030C4C", "CMD_READ_OBD_DATA", "T 4102034404"}))
      << p.Traccia();
  EXPECT_EQ(p.Scambia(PIPE_ESCI, ""), 0);
}

// Every kind of bad or missing reply: the resends the bridge makes, its result, the
// trace line of each failed check.
TEST(PonteEcu, GuastiResendERisultati) {
  PonteVero p(SetCom(Tempi{}));
  auto sim = Sim(p.porte.Com, 3);
  Connetti(p, 3);
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
  const std::string buona = TramaEcu::CostruisciRisposta(0x0D, 0, sim->DatiBlocco(2));
  Guasto spazzatura = Guasto::Spazzatura(Da("00FF55"));
  Guasto codaNulla = Guasto::ConCoda(B({0}));
  struct Caso {
    const char* nome;
    Guasto g;
    int volte;
    bool riesce;
    size_t tentativi;     // requests the ECU received
    std::string errore;   // the check's trace line, once per failed try ("" none)
    std::string risposta; // the payload when it succeeds ("" the good reply)
  } casi[] = {
      {"bad XOR", Guasto::ChecksumErrato(), 1, true, 2, "COMUNICATION ERROR:RX ESITO_CKSUM", ""},
      {"wrong echo", Guasto::EcoErrata(0x0E), 1, true, 2, "COMUNICATION ERROR:ECO COMANDO", ""},
      {"status 255", Guasto::ConEsito(255), 1, true, 2, "COMUNICATION ERROR:TX ESITO_CKSUM", ""},
      {"status 254 on every try", Guasto::ConEsito(254), 3, false, 3, "COMUNICATION ERROR:ESITO_EXE_ERR", ""},
      {"status 7 counts as executed", Guasto::ConEsito(7), 1, true, 1, "",
       TramaEcu::CostruisciRisposta(0x0D, 7, sim->DatiBlocco(2))},
      {"silence once", Guasto::Silenzioso(), 1, true, 2, "", ""},
      {"silence on every try", Guasto::Silenzioso(), 3, false, 3, "", ""},
      {"0x44 head", Guasto::TestaAlternativa(), 1, true, 1, "",
       TramaEcu::CostruisciRisposta(0x0D, 0, sim->DatiBlocco(2), 0x44)},
      {"split with a pause", Guasto::Spezzata(10, 20000), 1, true, 1, "", ""},
      {"leading garbage", spazzatura, 1, true, 2, "", ""},
      {"truncated", Guasto::Troncata(10), 1, true, 2, "", ""},
      {"extra byte", Guasto::ConCoda(B({0x55})), 1, true, 2, "COMUNICATION ERROR:RX ESITO_CKSUM", ""},
      {"extra zero byte", codaNulla, 1, true, 1, "", buona + B({0})},
  };
  for (const Caso& k : casi) {
    sim->RimuoviGuasti();
    sim->GuastoComando(0x0D, k.g, k.volte);
    sim->AzzeraScambi();
    const auto prima = Eventi(p.Traccia());
    ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, kLeggiStato), 0) << k.nome;
    EXPECT_EQ(sim->NumeroScambi(), k.tentativi) << k.nome;
    const auto dopo = Eventi(p.Traccia());
    EXPECT_EQ(Conta(dopo, "T 4102030D4D") - Conta(prima, "T 4102030D4D"), k.tentativi) << k.nome;
    if (!k.errore.empty()) {
      EXPECT_EQ(Conta(dopo, k.errore) - Conta(prima, k.errore), k.riesce ? k.tentativi - 1 : k.tentativi) << k.nome;
    }
    if (k.riesce) {
      EXPECT_EQ(Hex(p.d.StatoPonte.Dati), Hex(k.risposta.empty() ? buona : k.risposta)) << k.nome;
      EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << k.nome;
    } else {
      // Given up: empty reply, link down, port closed; the main tool reconnects.
      EXPECT_EQ(p.d.StatoPonte.Dati, "") << k.nome;
      EXPECT_EQ(p.d.StatoPonte.Esito, ESITO_PIPE_OK) << k.nome;
      EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ASSENTE) << k.nome;
      EXPECT_TRUE(PortaLibera(3)) << k.nome;
      sim->RimuoviGuasti();
      Connetti(p, 3);
      ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
    }
  }
  EXPECT_EQ(p.Scambia(PIPE_ESCI, ""), 0);
}

// "[NumResend]" 0 makes one try; the overall limit ends an exchange whatever
// resends are left.
TEST(PonteEcu, UnSoloTentativoELimiteComplessivo) {
  for (auto [resend, limite, tentativi] : {std::tuple{0, 15000000, 1}, std::tuple{9, 100000, 3}}) {
    Tempi t;
    t.Resend = resend;
    t.Pipe = limite;
    PonteVero p(SetCom(t));
    auto sim = Sim(p.porte.Com, 3);
    Connetti(p, 3);
    ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
    sim->GuastoSempre(Guasto::Silenzioso());
    sim->AzzeraScambi();
    const int64_t inizio = Ora();
    ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, kLeggiStato), 0);
    EXPECT_EQ(sim->NumeroScambi(), static_cast<size_t>(tentativi)) << resend;
    EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ASSENTE);
    EXPECT_LT(Ora() - inizio, 400000);
    EXPECT_EQ(p.Scambia(PIPE_ESCI, ""), 0);
  }
}

// Bytes that come unasked (the tail of a reply, after it was taken) abort the next
// send before its first byte; the request goes out again at once.
TEST(PonteEcu, ByteInAttesaInterromponoLInvio) {
  PonteVero p(SetCom(Tempi{}));
  auto sim = Sim(p.porte.Com, 3);
  Connetti(p, 3);
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
  Guasto coda;
  coda.Coda = Da("5555");
  coda.Divisione = static_cast<int>(sim->DatiBlocco(2).size()) + 6;  // after the whole frame
  coda.PausaUs = 20000;
  sim->GuastoComando(0x0D, coda, 1);
  sim->AzzeraScambi();
  ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, kLeggiStato), 0);
  ASSERT_EQ(p.d.StatoPonte.Dati.size(), sim->DatiBlocco(2).size() + 6);
  Piattaforma::Dormi(80000);  // the tail is in by now
  ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, kLeggiStato), 0);
  EXPECT_EQ(p.d.StatoPonte.Dati.size(), sim->DatiBlocco(2).size() + 6);
  EXPECT_EQ(sim->NumeroScambi(), 2u) << "the aborted send wrote nothing";
  auto e = Eventi(p.Traccia());
  EXPECT_TRUE(InOrdine(e, {"T 4102030D4D", "ERR_DISAL  # 0 4102030D4D", "T 4102030D4D"})) << p.Traccia();
}

// Bytes that come while a request goes out (here the late tail of the reply before)
// abort it before its next byte: the byte already out reaches the ECU alone, which
// drops it; the request goes out again and is answered.
TEST(PonteEcu, ByteDuranteLInvioLoInterrompono) {
  Tempi t;
  t.Resend = 3;
  PonteVero p(SetCom(t));
  auto sim = Sim(p.porte.Com, 3);
  Connetti(p, 3);
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_ATTESA_BYTE, B({0x60, 0xEA})), 0);  // the bytes 60 ms apart
  Guasto coda;
  coda.Coda = Da("5555");
  coda.Divisione = static_cast<int>(sim->DatiBlocco(2).size()) + 6;  // after the whole frame
  // The bridge looks for the reply one gap after the request's last byte; the tail
  // comes 30 ms after that, while the next request's second byte waits.
  coda.PausaUs = 90000;
  sim->GuastoComando(0x0D, coda, 1);
  ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, kLeggiStato), 0);
  const uint64_t scartati = sim->ByteScartati();
  sim->AzzeraScambi();
  ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, kLeggiStato), 0);
  EXPECT_EQ(p.d.StatoPonte.Dati.size(), sim->DatiBlocco(2).size() + 6);
  EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << p.Traccia();
  EXPECT_TRUE(InOrdine(Eventi(p.Traccia()), {"ERR_DISAL  # 0 4102030D4D", "T 4102030D4D"})) << p.Traccia();
  // The aborted request's first byte did go out, alone: the ECU dropped it.
  EXPECT_GT(sim->ByteScartati(), scartati);
}

// The wait after every byte, as the ECU sees the bytes arrive; pipe command 9
// changes it for the next exchange.
TEST(PonteEcu, IntervalliTraIByteMisuratiSulFilo) {
  Tempi t;
  t.ByteTx = 2000;
  PonteVero p(SetCom(t));
  auto sim = Sim(p.porte.Com, 3);
  Connetti(p, 3);
  ASSERT_TRUE(sim->AttendiScambi(1, 1000000));
  auto id = sim->Scambi().at(0);
  ASSERT_EQ(id.TempiRichiesta.size(), 59u);
  // At least the gap: a loaded machine may stretch a gap, never shorten it. Single
  // intervals carry the receiving side's wake-up jitter, so the bounds are on the
  // span of the frame and on the median.
  const auto primi = Intervalli(id.TempiRichiesta);
  EXPECT_GE(Mediana(primi), 1500);
  EXPECT_LT(Mediana(primi), 50000);
  EXPECT_GE(id.TempiRichiesta.back() - id.TempiRichiesta.front(), 58 * 2000 - 5000);

  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_ATTESA_BYTE, B({0xE8, 0x03})), 0);  // 1,000 µs
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
  // Four gaps of the old 2,000 µs cannot fit in less than 7,500 µs: a shorter frame
  // shows the new gap in force. A loaded machine may stretch a try, so a few are made.
  int64_t campata = 0;
  for (int prova = 0; prova < 5; ++prova) {
    sim->AzzeraScambi();
    ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, Richiesta(0x0E)), 0);
    ASSERT_TRUE(sim->AttendiScambi(1, 1000000));
    auto blocco = sim->Scambi().at(0);
    ASSERT_EQ(blocco.TempiRichiesta.size(), 5u);
    campata = blocco.TempiRichiesta.back() - blocco.TempiRichiesta.front();
    EXPECT_GE(campata, 4 * 1000 - 1500);
    if (campata < 4 * 2000 - 500) break;
  }
  EXPECT_LT(campata, 4 * 2000 - 500);
}

// Ports that cannot be opened or set up: the trace lines of the failed call, and no
// handle left behind.
TEST(PonteEcu, ErroriDiAperturaNellaTraccia) {
  Tempi t;
  t.Linea = "38400,8,1,0";  // one and a half stop bits: no such line here
  PonteVero p(SetCom(t));
  auto com = Sim(p.porte.Com, 3);
  auto ftdi = SimFtdi(p.porte.Ftdi, 0, "Cavo", "FT01");
  ASSERT_EQ(p.Scambia(PIPE_CONNETTI, B({7})), 0);
  EXPECT_EQ(p.risposta.substr(8), B({7, ' '}));
  ASSERT_EQ(p.Scambia(PIPE_CONNETTI, B({3})), 0);
  EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ASSENTE);
  EXPECT_EQ(p.File("Handle.ini"), "\r\n");
  EXPECT_TRUE(PortaLibera(3));
  ASSERT_EQ(p.Scambia(PIPE_CONNETTI, B({0})), 0);
  EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ASSENTE);
  EXPECT_EQ(com->NumeroScambi() + ftdi->NumeroScambi(), 0u);
  EXPECT_EQ(p.File("PortCom.ini"), "");

  const std::string t1 = p.Traccia();
  EXPECT_TRUE(std::regex_search(t1, std::regex("\r\n[0-9]+ APERTURA \\[COM7\\]\r\n[0-9]+ CreateFile Error#-1\r\n"
                                               "[0-9]+ GetLastError 2\r\n[0-9]+ LastDllError 2\r\n")))
      << t1;
  EXPECT_TRUE(std::regex_search(t1, std::regex("\r\n[0-9]+ APERTURA \\[COM3\\]\r\n[0-9]+ SetCommState Error#0\r\n"
                                               "[0-9]+ SetCommState HandlePorta#[1-9][0-9]*\r\n"
                                               "[0-9]+ GetLastError 5F\r\n[0-9]+ LastDllError 5F\r\n")))
      << t1;
  EXPECT_TRUE(std::regex_search(t1, std::regex("\r\n[0-9]+ APERTURA \\[USB ID0\\]\r\n"
                                               "[0-9]+ FT_SetDataCharacteristics Error#6\r\n")))
      << t1;

  // No FTDI device at all: the open itself fails.
  ftdi.reset();
  ASSERT_EQ(p.Scambia(PIPE_CONNETTI, B({0})), 0);
  EXPECT_TRUE(std::regex_search(p.Traccia(), std::regex("\r\n[0-9]+ APERTURA \\[USB ID0\\]\r\n"
                                                        "[0-9]+ FT_Open Error#2\r\n")));
}

// Port 0: the FTDI devices one after the other, up to the one that answers.
TEST(PonteEcu, ConnessioneSulTerzoDispositivoFtdi) {
  PonteVero p(SetCom(Tempi{}));
  auto d0 = SimFtdi(p.porte.Ftdi, 0, "USB Serial", "A1");
  auto d1 = SimFtdi(p.porte.Ftdi, 1, "FT232R USB UART", "FTX9K2Q7ZZ");
  auto d2 = SimFtdi(p.porte.Ftdi, 2, "Cavo diagnosi", "GSK00042", Famiglia(FamigliaEcu::Hw5));
  d0->ImpostaMuto(true);
  d1->ImpostaMuto(true);
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentitaAttese()), 0);
  ASSERT_EQ(p.Scambia(PIPE_CONNETTI, B({0})), 0);
  EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO);
  EXPECT_EQ(p.d.StatoPonte.Porta, 0);
  EXPECT_EQ(p.risposta.substr(8), B({0, ' '}) + IdentitaFirmware()[1]);
  EXPECT_EQ(p.File("PortCom.ini"), " 0 \r\n");
  EXPECT_EQ(d0->NumeroScambi(), 3u) << "three identification tries on a silent device";
  EXPECT_EQ(d1->NumeroScambi(), 3u);
  EXPECT_TRUE(InOrdine(Eventi(p.Traccia()), {"APERTURA [USB ID0]", "APERTURA [USB ID1]", "APERTURA [USB ID2]"}));

  // The device list taken at the last close, as the main tool reads it.
  auto record = [](std::string seriale, std::string descrizione) {
    seriale.resize(8, ' ');
    descrizione.resize(20, ' ');
    return seriale + descrizione;
  };
  ASSERT_EQ(p.Scambia(PIPE_ELENCA_USB, B({0})), 0);
  EXPECT_EQ(p.risposta.substr(8), record("A1", "USB Serial") + record("FTX9K2Q7", "FT232R USB UART") +
                                      record("GSK00042", "Cavo diagnosi"));

  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
  ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, kLeggiStato), 0);
  EXPECT_EQ(Hex(p.d.StatoPonte.Dati), Hex(TramaEcu::CostruisciRisposta(0x0D, 0, d2->DatiBlocco(2))));
  ASSERT_EQ(p.Scambia(PIPE_CHIUDI_PORTA, B({0})), 0);
  Piattaforma::DispositivoFtdi q;
  EXPECT_EQ(q.Apri(2), Piattaforma::FT_OK) << "released";
}

// Protocol mode 2: plain bytes first, then the substitution tables; the tables stay
// for the exchanges that follow.
TEST(PonteEcu, ProtocolloSostituitoAlSecondoTentativo) {
  Tempi t;
  t.Protocollo = 2;
  PonteVero p(SetCom(t));
  auto sim = Sim(p.porte.Com, 3, Criptato());
  Connetti(p, 3);
  auto e = Eventi(p.Traccia());
  const std::string id11 = Hex(Da("41020E2100") + std::string(10, '\0') + Da("6C"));
  EXPECT_EQ(Conta(e, "T " + id11), 4u) << "three plain tries, then the one that is understood";
  EXPECT_EQ(Conta(e, "APERTURA [COM3]"), 2u);
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
  ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, kLeggiStato), 0);
  EXPECT_EQ(Hex(p.d.StatoPonte.Dati), Hex(TramaEcu::CostruisciRisposta(0x0D, 0, sim->DatiBlocco(2))));
}

// An ECU without application firmware gives the short reply: accepted whatever is
// expected, the bridge goes to direct mode and reads no poll entry.
TEST(PonteEcu, RispostaCortaDelBootLoader) {
  PonteVero p(SetCom(Tempi{}, Voce(0, "TEMPO_REALE", "4102030C4C", true, 100)));
  auto sim = Sim(p.porte.Com, 3, Famiglia(FamigliaEcu::Hw5));
  sim->GuastoComando(0x21, Guasto::BootCorta(), -1);
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, "nessuna identita attesa"), 0);
  ASSERT_EQ(p.Scambia(PIPE_CONNETTI, B({3})), 0);
  EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO);
  EXPECT_EQ(p.d.StatoPonte.Modo, MODO_DIRETTO);
  EXPECT_EQ(Hex(p.risposta.substr(8)), Hex(B({3, ' '})) + "420104210167");
  Piattaforma::Dormi(150000);
  EXPECT_EQ(Ricevute(*sim, 0x0C), 0u) << "no poll, neither at the connect nor afterwards";
}

// Several ports at once: the first that matches wins; foreign, silent and noisy
// ports are passed over; the bridge's own port is left alone.
TEST(PonteEcu, ScansioneDiPiuPorte) {
  PonteVero p(SetCom(Tempi{}));
  auto muto = Sim(p.porte.Com, 2);
  muto->ImpostaMuto(true);
  auto estranea = Sim(p.porte.Com, 4);
  std::string altra = "ALTRA DITTA ALTRO PRODOTTO";
  altra.resize(32, ' ');
  altra = Da("010627032015") + altra;
  estranea->Accedi([&](SimEcu::ModelloEcu& m) { ASSERT_TRUE(m.ImpostaIdentita(altra)); });
  auto rumore = Sim(p.porte.Com, 5);
  Guasto bootRotta = Guasto::BootCorta();
  bootRotta.XorErrato = true;  // line noise shaped like the boot reply
  rumore->GuastoSempre(bootRotta);
  auto mia = Sim(p.porte.Com, 6);
  auto hw5 = Sim(p.porte.Com, 7, Famiglia(FamigliaEcu::Hw5));
  auto p48 = Sim(p.porte.Com, 8, Famiglia(FamigliaEcu::P48));
  Connetti(p, 6);

  ASSERT_EQ(p.Scambia(PIPE_CERCA_COM, B({0})), 0);
  EXPECT_EQ(p.d.StatoPonte.Porta, 7);
  EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ASSENTE);
  EXPECT_EQ(p.d.StatoPonte.Dati, B({7, ' '}) + IdentitaFirmware()[1]);
  for (auto* s : {muto.get(), estranea.get(), rumore.get(), hw5.get(), p48.get()}) EXPECT_EQ(s->NumeroScambi(), 1u);
  EXPECT_EQ(mia->NumeroScambi(), 1u) << "only the connect's identification";
  for (int com : {2, 4, 5, 7, 8}) EXPECT_TRUE(PortaLibera(com)) << com;
  EXPECT_FALSE(PortaLibera(6)) << "the bridge's own port stays open";
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, B({MODO_DIRETTO})), 0);
  ASSERT_EQ(p.Scambia(PIPE_LEGGI_MESSAGGIO, kLeggiStato), 0);
  EXPECT_EQ(p.d.StatoPonte.Dati.size(), mia->DatiBlocco(2).size() + 6) << "and still answers";

  // Nothing matches: port byte 0 and no reply text.
  for (auto* s : {hw5.get(), p48.get()}) s->ImpostaMuto(true);
  ASSERT_EQ(p.Scambia(PIPE_CHIUDI_PORTA, B({0})), 0);
  mia->ImpostaMuto(true);
  ASSERT_EQ(p.Scambia(PIPE_CERCA_COM, B({0})), 0);
  EXPECT_EQ(p.d.StatoPonte.Porta, 0);
  EXPECT_EQ(p.d.StatoPonte.Dati, B({0, ' '}));
}
