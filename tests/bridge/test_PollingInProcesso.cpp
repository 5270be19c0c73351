// The poll scheduler and the answers given while a poll waits for its reply, with
// the bridge run inside the test (its pipe a byte queue) and a simulated ECU on a
// pseudo-terminal: the order of the polls, what the cache answers and what is kept
// for the main loop, and the connect's first reads.

#include <gtest/gtest.h>

#include "bridge/ModCom.h"
#include "bridge/ModGlobFunct.h"
#include "common/platform/PortaSeriale.h"
#include "tests/support/PonteInProcesso.h"
#include "tests/support/SupportoEcu.h"

using namespace SupportoEcu;
using SimEcu::Guasto;

namespace {

const std::string k0C = Da("4102030C4C");  // block 1
const std::string k0D = Da("4102030D4D");  // block 2
const std::string k0E = Da("4102030E4E");  // block 3
const std::string k3C = Da("4102033C7C");  // block 6

std::string Pipe(int32_t comando, std::string_view dati) {
  return ProtocolloPipe::CodificaRichiesta(comando, dati).value();
}

struct PonteConEcu {
  explicit PonteConEcu(const std::string& setCom) : testo(setCom), p(testo.c_str()) {
    sim = Sim(p.porte.Com, 3);
  }
  // Connects to COM3; the link status of the reply.
  int Connetti() {
    p.Chiedi(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentitaAttese());
    return p.Chiedi(PIPE_CONNETTI, B({3})).StatoLink;
  }
  // The requests the ECU received, as hex, since the last call.
  std::vector<std::string> Richieste() {
    std::vector<std::string> r;
    for (const auto& s : sim->Scambi()) r.push_back(Hex(s.Richiesta));
    sim->AzzeraScambi();
    return r;
  }
  // The replies written to the pipe since the last call.
  std::vector<RecRispostaPipe> Risposte() {
    std::vector<RecRispostaPipe> out;
    std::string trama;
    while (ProtocolloPipe::EstraiTrama(p.canale.uscita, true, trama) == ProtocolloPipe::EsitoEstrazione::Trama) {
      RecRispostaPipe h;
      PonteInProcesso::Decodifica(trama, h);
      out.push_back(h);
    }
    return out;
  }
  std::string Risposta(uint8_t cmd, int blocco) { return TramaEcu::CostruisciRisposta(cmd, 0, sim->DatiBlocco(blocco)); }
  std::vector<Ponte::RecMessaggioPolling>& Tabella() { return p.c.TabellaPolling; }

  std::string testo;
  PonteInProcesso p;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
};

}  // namespace

TEST(PollingInProcesso, ModoPeriodicoIlPiuInRitardoPerPrimo) {
  PonteConEcu t(SetCom(Tempi{}, Voce(0, "B1", "4102030C4C", true, 1000) + Voce(1, "B2", "4102030D4D", true, 1000) +
                                    Voce(2, "B3", "4102030E4E", false, 1000)));
  ASSERT_EQ(t.Connetti(), LINK_PONTE_ATTIVO);
  // The connect reads every enabled entry once and makes it due one period later.
  EXPECT_EQ(t.Richieste(), (std::vector<std::string>{Hex(Ponte::ModCom::RichiestaIdentificazione(0)), Hex(k0C),
                                                     Hex(k0D)}));
  auto& tab = t.Tabella();
  EXPECT_EQ(tab[0].UltimaRisposta, t.Risposta(0x0C, 1));
  EXPECT_EQ(tab[1].UltimaRisposta, t.Risposta(0x0D, 2));
  const double ora = ModGlobFunct::LeggiTempoMicrosecondi();
  EXPECT_GT(tab[0].ScadenzaUsec, ora + 800000);
  EXPECT_LT(tab[0].ScadenzaUsec, ora + 1000001);
  EXPECT_EQ(tab[2].UltimaRisposta, "");

  Ponte::ModMain::EseguiPollingCiclico(t.p.c);
  EXPECT_TRUE(t.Richieste().empty()) << "nothing due yet";
  // Due at the same instant: the lower index first, one poll per pass.
  tab[0].ScadenzaUsec = tab[1].ScadenzaUsec = 1;
  Ponte::ModMain::EseguiPollingCiclico(t.p.c);
  EXPECT_EQ(t.Richieste(), std::vector<std::string>{Hex(k0C)});
  Ponte::ModMain::EseguiPollingCiclico(t.p.c);
  EXPECT_EQ(t.Richieste(), std::vector<std::string>{Hex(k0D)});
  // The most overdue wins over the lower index.
  tab[0].ScadenzaUsec = 2;
  tab[1].ScadenzaUsec = 1;
  Ponte::ModMain::EseguiPollingCiclico(t.p.c);
  EXPECT_EQ(t.Richieste(), std::vector<std::string>{Hex(k0D)});
  // A poll's reply is stored with its stamp and logged.
  std::string nuovi = t.sim->DatiBlocco(1);
  nuovi[3] = 0x33;
  ASSERT_TRUE(t.sim->ImpostaDatiBlocco(1, nuovi));
  Ponte::ModMain::EseguiPollingCiclico(t.p.c);
  EXPECT_EQ(tab[0].UltimaRisposta, t.Risposta(0x0C, 1));
  EXPECT_GT(tab[0].TempoRispostaMs, 0);
  // In direct mode, or with the link down, nothing is polled.
  tab[0].ScadenzaUsec = tab[1].ScadenzaUsec = 1;
  t.Richieste();
  t.p.c.Modo = MODO_DIRETTO;
  Ponte::ModMain::EseguiPollingCiclico(t.p.c);
  t.p.c.Modo = MODO_POLLING_PERIODICO;
  t.p.c.StatoLink = LINK_PONTE_ASSENTE;
  Ponte::ModMain::EseguiPollingCiclico(t.p.c);
  EXPECT_TRUE(t.Richieste().empty());
}

TEST(PollingInProcesso, ModoCiclicoAGiro) {
  PonteConEcu t(SetCom(Tempi{}, Voce(0, "B1", "4102030C4C", false, 0, 3, true) +
                                    Voce(1, "B2", "4102030D4D", false, 0, 3, false) +
                                    Voce(2, "B3", "4102030E4E", false, 0, 3, true)));
  ASSERT_EQ(t.Connetti(), LINK_PONTE_ATTIVO);
  t.Richieste();
  EXPECT_EQ(t.p.Chiedi(PIPE_IMPOSTA_MODO, B({MODO_POLLING_CICLICO})).Esito, ESITO_PIPE_OK);
  std::vector<std::string> visti;
  for (int i = 0; i < 4; ++i) {
    Ponte::ModMain::EseguiPollingCiclico(t.p.c);
    auto r = t.Richieste();
    visti.push_back(r.empty() ? "-" : r.at(0));
  }
  EXPECT_EQ(visti, (std::vector<std::string>{Hex(k0C), "-", Hex(k0E), Hex(k0C)}));
  // Mode 1 answers from the cache of the cache-flagged entries only.
  EXPECT_EQ(t.p.Chiedi(PIPE_LEGGI_MESSAGGIO, k0E).Dati, t.Risposta(0x0E, 3));
  RecRispostaPipe r = t.p.Chiedi(PIPE_LEGGI_MESSAGGIO, k0D);
  EXPECT_EQ(r.Esito, ESITO_PIPE_DATI);
  EXPECT_EQ(r.Dati, k0D);
  EXPECT_TRUE(t.Richieste().empty()) << "the ECU is never asked in mode 1";
  // The log of entry 0: its two polls.
  r = t.p.Chiedi(PIPE_SCARICA_LOG, k0C);
  const std::string risposta = t.Risposta(0x0C, 1);
  ASSERT_EQ(r.Dati.size(), 4 + 2 * (4 + risposta.size()));
  EXPECT_EQ(r.Dati.substr(0, 4), ProtocolloPipe::QuattroByte(static_cast<uint32_t>(risposta.size() + 4)));
  EXPECT_EQ(r.Dati.substr(8, risposta.size()), risposta);
}

// While a poll waits for its slow reply, cache requests are answered as the main
// loop would answer them; everything else waits for the poll to end.
TEST(PollingInProcesso, RichiesteDuranteLAttesaDiUnPoll) {
  Tempi tempi;
  tempi.Globale = 300000;
  PonteConEcu t(SetCom(tempi, Voce(0, "B1", "4102030C4C", true, 100000) +
                                  Voce(1, "B2", "4102030D4D", false, 0, 2, true) +
                                  Voce(2, "B3", "4102030E4E", true, 100000) +
                                  Voce(3, "B6", "4102033C7C", false, 100000)));
  ASSERT_EQ(t.Connetti(), LINK_PONTE_ATTIVO);
  auto& tab = t.Tabella();
  const std::string vecchia = tab[0].UltimaRisposta;
  ASSERT_EQ(vecchia, t.Risposta(0x0C, 1));
  std::string nuovi = t.sim->DatiBlocco(1);
  nuovi[0] = 0x77;
  ASSERT_TRUE(t.sim->ImpostaDatiBlocco(1, nuovi));
  t.sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaDurata(0x0C, 60000); });
  // Entry 3 enabled only now: it has no reply yet.
  ASSERT_EQ(t.p.Chiedi(PIPE_ABILITA_MESSAGGIO, B({3, 1})).Esito, ESITO_PIPE_OK);
  tab[2].ScadenzaUsec = 1e18;
  tab[3].ScadenzaUsec = 1e18;
  t.Risposte();
  t.Richieste();

  auto pollaDurante = [&](const std::string& richiesta) {
    tab[0].ScadenzaUsec = 1;
    t.p.canale.ingresso += richiesta;
    Ponte::ModMain::EseguiPollingCiclico(t.p.c);
  };

  // The cached reply, as it stood before this poll.
  pollaDurante(Pipe(PIPE_LEGGI_MESSAGGIO, k0C));
  auto r = t.Risposte();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Comando, PIPE_LEGGI_MESSAGGIO);
  EXPECT_EQ(r[0].Esito, ESITO_PIPE_OK);
  EXPECT_EQ(r[0].StatoLink, LINK_PONTE_ATTIVO);
  EXPECT_EQ(r[0].Dati, vecchia);
  EXPECT_EQ(tab[0].UltimaRisposta, t.Risposta(0x0C, 1)) << "the poll stored its reply after the answer";
  EXPECT_TRUE(t.p.c.RichiestaSospesa.empty());

  // A log download of a cache-flagged entry.
  pollaDurante(Pipe(PIPE_SCARICA_LOG, k0D));
  r = t.Risposte();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Comando, PIPE_SCARICA_LOG);
  EXPECT_EQ(r[0].Dati, ProtocolloPipe::QuattroByte(4));

  // Kept for the main loop: a mode change, an entry with no reply yet (a fresh
  // exchange is due, not an empty answer), and an entry this mode does not poll.
  struct {
    const char* nome;
    std::string richiesta;
    std::string dopo;  // the payload the main loop answers afterwards
  } tenute[] = {
      {"mode change", Pipe(PIPE_IMPOSTA_MODO, B({MODO_POLLING_PERIODICO})), B({MODO_POLLING_PERIODICO})},
      {"entry without a reply", Pipe(PIPE_LEGGI_MESSAGGIO, k3C), t.Risposta(0x3C, 6)},
      {"cache-flagged entry in mode 0", Pipe(PIPE_LEGGI_MESSAGGIO, k0D), t.Risposta(0x0D, 2)},
      {"malformed frame", std::string(7, '\0'), ""},
  };
  for (const auto& k : tenute) {
    pollaDurante(k.richiesta);
    EXPECT_TRUE(t.Risposte().empty()) << k.nome;
    EXPECT_EQ(t.p.c.RichiestaSospesa, k.richiesta) << k.nome;
    t.Richieste();
    ASSERT_TRUE(Ponte::ModMain::PassoPonte(t.p.c));
    r = t.Risposte();
    ASSERT_EQ(r.size(), 1u) << k.nome;
    EXPECT_EQ(r[0].Dati, k.dopo) << k.nome;
  }
  EXPECT_EQ(t.p.c.TabellaPolling[3].UltimaRisposta, "") << "a fresh exchange is not stored";
}

// A connect that identifies the ECU but cannot read a poll entry has failed: no
// port left open, no port file.
TEST(PollingInProcesso, ConnessioneConLetturaFallita) {
  Tempi tempi;
  tempi.Resend = 5;
  PonteConEcu t(SetCom(tempi, Voce(0, "B1", "4102030C4C", true, 100) + Voce(1, "B2", "4102030D4D", true, 100)));
  t.sim->GuastoComando(0x0D, Guasto::Silenzioso(), -1);
  EXPECT_EQ(t.Connetti(), LINK_PONTE_ASSENTE);
  EXPECT_EQ(t.p.c.HandlePorta, 0);
  EXPECT_FALSE(t.p.c.Porta.Aperta());
  EXPECT_EQ(LeggiTutto(t.p.cartella.File("PortCom.ini")), "");
  EXPECT_EQ(t.p.c.Impostazioni.NumResend, 5) << "back to its setting";
  auto e = Eventi(LeggiTutto(t.p.cartella.File("RxTx.TXT")));
  EXPECT_EQ(Conta(e, "T 4102030D4D"), 3u) << "three tries during a connect";
  // The ECU answers again: the next connect is good and the port file written.
  t.sim->RimuoviGuasti();
  EXPECT_EQ(t.Connetti(), LINK_PONTE_ATTIVO);
  EXPECT_EQ(LeggiTutto(t.p.cartella.File("PortCom.ini")), " 3 \r\n");
}

// An entry whose request line is not hexadecimal has no frame to send: it is never
// polled (and never drops the link for it).
TEST(PollingInProcesso, VoceSenzaRichiestaValida) {
  PonteConEcu t(SetCom(Tempi{}, Voce(0, "ROTTA", "41020G0C4C", true, 100) + Voce(1, "B2", "4102030D4D", true, 100)));
  auto& tab = t.Tabella();
  EXPECT_EQ(tab[0].Comando, "");
  EXPECT_EQ(tab[0].Abilitato, 0);
  ASSERT_EQ(t.Connetti(), LINK_PONTE_ATTIVO);
  EXPECT_EQ(t.Richieste().size(), 2u) << "the identification and entry 1";
  // Enabled again by the main tool: disabled at its first turn, nothing sent.
  ASSERT_EQ(t.p.Chiedi(PIPE_ABILITA_MESSAGGIO, B({0, 1})).Esito, ESITO_PIPE_OK);
  tab[0].ScadenzaUsec = 1;
  tab[1].ScadenzaUsec = 1e18;
  Ponte::ModMain::EseguiPollingCiclico(t.p.c);
  EXPECT_EQ(tab[0].Abilitato, 0);
  EXPECT_TRUE(t.Richieste().empty());
  EXPECT_EQ(t.p.c.StatoLink, LINK_PONTE_ATTIVO);
  Ponte::ModMain::ChiudiPonte(t.p.c);
  auto e = Eventi(LeggiTutto(t.p.cartella.File("RxTx.TXT")));
  EXPECT_EQ(Conta(e, "ERR_MSG  # 0 ROTTA"), 2u);
}
