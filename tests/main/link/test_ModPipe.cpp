#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ProtocolloPipe.h"
#include "main/link/ModPipe.h"
#include "tests/support/MessaggiFinti.h"

namespace {

std::string B(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

// The pipe client against the misbehaving stand-in bridge.
struct ClienteFinto {
  explicit ClienteFinto(const char* modo) : d(sessione) {
    EXPECT_EQ(d.Ponte.Avvia(GSK_PONTE_FINTO, {"ponte_finto", modo}), Piattaforma::EsitoAvvio::Ok);
  }
  int32_t Scambia(int32_t comando, std::string_view dati, int32_t attesaUs) {
    double inizio = ModGlobFunct::LeggiTempoMicrosecondi();
    int32_t r = ModPipe::InviaRiceviPipe(d, comando, dati, attesaUs, risposta);
    durataUs = ModGlobFunct::LeggiTempoMicrosecondi() - inizio;
    return r;
  }
  std::vector<std::string> Testi() const {
    std::vector<std::string> t;
    for (const auto& m : messaggi.Mostrati()) t.push_back(m.Testo);
    return t;
  }
  MessaggiFinti messaggi;
  StatoSessioneCondiviso sessione;
  ModPipe::DatiPipe d;
  std::string risposta;
  double durataUs = 0;
};

const std::string kTrama = "\x41\x02\x03\x21\x61";

}  // namespace

TEST(ModPipe, ControlloDellaRispostaTieneLoStatoPrecedente) {
  RecStatoPonte s;
  EXPECT_EQ(ModPipe::DecodificaRispostaPipe(B({0, 10, 4, 1, 0, 2, 3, 0, 2, 7}), s), 0);
  EXPECT_EQ(s.StatoLink, 1);
  EXPECT_EQ(s.Modo, 2);
  EXPECT_EQ(s.Porta, 3);
  EXPECT_EQ(s.Comando, 4);
  EXPECT_EQ(s.Dati, B({2}));
  EXPECT_EQ(ModPipe::DecodificaRispostaPipe(B({0, 10, 4, 0, 0, 9, 9, 0, 2}), s), 1);
  EXPECT_EQ(s.Comando, -1);
  EXPECT_EQ(s.Dati, "");
  EXPECT_EQ(s.StatoLink, 1);  // from the last reply whose length was right
  EXPECT_EQ(s.Modo, 2);
  EXPECT_EQ(s.Porta, 3);
  EXPECT_EQ(ModPipe::DecodificaRispostaPipe(B({0, 8, 18, 0, 0, 1, 1, 0}), s), 2);
  EXPECT_EQ(s.StatoLink, 0);
  EXPECT_EQ(s.Modo, 1);
}

TEST(ModPipe, RispostaInPezziRicompostaEVecchiaScartata) {
  for (const char* modo : {"pezzi", "doppia"}) {
    ClienteFinto c(modo);
    EXPECT_EQ(c.Scambia(PIPE_LEGGI_MESSAGGIO, kTrama, 1000000), 0) << modo;
    EXPECT_EQ(c.risposta, ProtocolloPipe::CodificaRisposta(6, 1, 0, 2, 3, 0, kTrama)) << modo;
    EXPECT_EQ(c.d.StatoPonte.Comando, 6) << modo;
    EXPECT_EQ(c.d.StatoPonte.Dati, kTrama) << modo;
    EXPECT_EQ(c.d.StatoPonte.Modo, 2) << modo;
    EXPECT_TRUE(c.Testi().empty()) << modo;
    // The next exchange starts clean.
    EXPECT_EQ(c.Scambia(PIPE_IMPOSTA_MODO, B({2}), 1000000), 0) << modo;
    EXPECT_EQ(c.d.StatoPonte.Dati, B({2})) << modo;
  }
}

TEST(ModPipe, RispostaTroncataAllaFineDelPeriodo) {
  ClienteFinto c("tronca");
  EXPECT_EQ(c.Scambia(PIPE_ECO, "abc", 200000), 1);
  EXPECT_GE(c.durataUs, 200000);
  EXPECT_LT(c.durataUs, 400000);  // one period, not three
  EXPECT_EQ(c.risposta.size(), 10u);
  EXPECT_EQ(c.d.StatoPonte.Comando, -1);
  ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(c.messaggi.Mostrati()[0].Testo, "Error 006 - Comunication error");
  EXPECT_EQ(c.messaggi.Mostrati()[0].Titolo, "Comunication  error");
  EXPECT_EQ(c.messaggi.Mostrati()[0].Icona, IconaMessaggio::Critico);
}

// A reply is taken when it comes, not at the next 10 ms look: a bridge that answers
// at once gives exchanges far shorter than the step (the median, so that a loaded
// machine's odd late wake-up does not count).
TEST(ModPipe, RispostaPresaAppenaArriva) {
  ClienteFinto c("eco");
  std::vector<double> durate;
  for (int i = 0; i < 15; ++i) {
    ASSERT_EQ(c.Scambia(PIPE_ECO, "x", 1000000), 0);
    durate.push_back(c.durataUs);
  }
  std::sort(durate.begin(), durate.end());
  EXPECT_LT(durate[durate.size() / 2], 5000);
}

TEST(ModPipe, LinkAssenteChiedeLaRiconnessioneSoloFuoriDaiQuattroStati) {
  struct Caso {
    int32_t stato;
    uint8_t attesa;
  } casi[] = {{SESSIONE_CONNESSA, 1}, {SESSIONE_OCCUPATA, 1},       {SESSIONE_RICERCA, 0},
              {SESSIONE_OFFLINE, 0},  {SESSIONE_AGGIORNAMENTO_FW, 0}, {SESSIONE_AUTOTARATURA, 0}};
  ClienteFinto c("link0");
  for (const auto& k : casi) {
    c.sessione.StatoSessioneAttuale = k.stato;
    c.sessione.RichiestaConnessione = 0;
    EXPECT_EQ(c.Scambia(PIPE_ECO, "", 1000000), 0);
    EXPECT_EQ(c.sessione.RichiestaConnessione, k.attesa) << k.stato;
  }
}

TEST(ModPipe, PonteMutoDopoTrePeriodi) {
  struct Caso {
    int32_t attesaUs;
    double minimo, massimo;
  } casi[] = {{100000, 300000, 600000}, {0, 15000, 150000}};
  for (const auto& k : casi) {
    ClienteFinto c("muto");
    c.sessione.RichiestaConnessione = 1;
    EXPECT_EQ(c.Scambia(PIPE_ECO, "x", k.attesaUs), ESITO_PIPE_TIMEOUT);
    EXPECT_GE(c.durataUs, k.minimo) << k.attesaUs;
    EXPECT_LT(c.durataUs, k.massimo) << k.attesaUs;
    EXPECT_EQ(c.risposta, "");
    EXPECT_EQ(c.Testi(), std::vector<std::string>{"Error 007 - Time Out"});
    EXPECT_EQ(c.sessione.RichiestaStop, 1);
    EXPECT_EQ(c.sessione.RichiestaConnessione, 0);
    EXPECT_EQ(c.sessione.RichiestaUscita, 1);
  }
}

// While the program closes a hung bridge costs one period, told once; the exchanges
// after it fail at once and silently, until a reply comes again.
TEST(ModPipe, PonteMutoInChiusuraUnPeriodoPoiSubito) {
  ClienteFinto c("muto");
  c.sessione.RichiestaUscita = 1;
  EXPECT_EQ(c.Scambia(PIPE_ECO, "x", 200000), ESITO_PIPE_TIMEOUT);
  EXPECT_GE(c.durataUs, 200000);
  EXPECT_LT(c.durataUs, 550000);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(c.Scambia(PIPE_ESCI, "", 200000), ESITO_PIPE_TIMEOUT);
    EXPECT_LT(c.durataUs, 50000);
  }
  EXPECT_EQ(c.Testi(), std::vector<std::string>{"Error 007 - Time Out"});
  EXPECT_EQ(c.sessione.RichiestaStop, 1);

  // Not closing, or a firmware update holding the close off: the three periods, every
  // time.
  for (int32_t stato : {SESSIONE_CONNESSA, SESSIONE_AGGIORNAMENTO_FW}) {
    ClienteFinto v("muto");
    v.sessione.StatoSessioneAttuale = stato;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(v.Scambia(PIPE_ECO, "x", 100000), ESITO_PIPE_TIMEOUT);
      EXPECT_GE(v.durataUs, 300000) << stato << " " << i;
      if (stato == SESSIONE_CONNESSA) v.sessione.RichiestaUscita = 0;
    }
  }
}

// A bridge that takes the request and ends without an answer: no reply can come, so
// the exchange fails at once, as a failed exchange with the bridge, and the session
// is told to stop and close (told in a box unless the program is already closing).
// Every later exchange fails at once without a further box.
TEST(ModPipe, PonteFinitoDuranteLoScambio) {
  struct Caso {
    uint8_t uscita;
    std::vector<std::string> testi;
  } casi[] = {
      {0, {"Error 008 - Pipe send error "}},
      {1, {}},
  };
  for (const auto& k : casi) {
    ClienteFinto c("prende");
    c.sessione.RichiestaUscita = k.uscita;
    c.sessione.RichiestaConnessione = 1;
    EXPECT_EQ(c.Scambia(PIPE_ECO, "x", 5000000), ESITO_PIPE_TIMEOUT);
    EXPECT_LT(c.durataUs, 1000000) << +k.uscita;
    EXPECT_EQ(c.Testi(), k.testi);
    EXPECT_EQ(c.risposta, "");
    EXPECT_EQ(c.sessione.RichiestaStop, 1);
    EXPECT_EQ(c.sessione.RichiestaConnessione, 0);
    EXPECT_EQ(c.sessione.RichiestaUscita, 1);
    EXPECT_EQ(c.Scambia(PIPE_ECO, "y", 5000000), ESITO_PIPE_TIMEOUT);
    EXPECT_LT(c.durataUs, 100000);
    EXPECT_EQ(c.Testi(), k.testi);
  }
}

TEST(ModPipe, RichiestaNonInviata) {
  {
    // A bridge that has gone: the write fails at once (no SIGPIPE), and the session
    // is told to stop as after a time-out.
    ClienteFinto c("esce");
    ASSERT_TRUE(c.d.Ponte.Attendi(2000000));
    EXPECT_EQ(c.Scambia(PIPE_ECO, "x", 1000000), ESITO_PIPE_TIMEOUT);
    EXPECT_LT(c.durataUs, 500000);
    EXPECT_EQ(c.Testi(), std::vector<std::string>{"Error 008 - Pipe send error "});
    EXPECT_EQ(c.messaggi.Mostrati()[0].Titolo, "Comunication error");
    EXPECT_EQ(c.sessione.RichiestaStop, 1);
    EXPECT_EQ(c.sessione.RichiestaUscita, 1);
  }
  {
    // A request that cannot be built is not sent; the bridge stays usable.
    ClienteFinto c("eco");
    EXPECT_EQ(c.Scambia(PIPE_ECO, std::string(70000, 'x'), 1000000), ESITO_PIPE_TIMEOUT);
    EXPECT_EQ(c.Testi(), (std::vector<std::string>{"WritePipe_Err: Overflow", "Error 008 - Pipe send error "}));
    EXPECT_EQ(c.sessione.RichiestaUscita, 0);
    EXPECT_EQ(c.Scambia(PIPE_ECO, std::string(300, 'y'), 1000000), 0);
    EXPECT_EQ(c.d.StatoPonte.Dati, std::string(300, 'y'));
  }
}

TEST(ModPipe, AvvioDelPonte) {
  MessaggiFinti messaggi;
  StatoSessioneCondiviso sessione;
  {
    ModPipe::DatiPipe d(sessione);
    ModPipe::CreaProcessoPipe(d, "/nessuna/cartella/CordBrm.exe");
    ASSERT_EQ(messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(messaggi.Mostrati()[0].Testo, "Error 005 - Can't create process");
    EXPECT_FALSE(ModPipe::PonteInVita(d));
  }
  {
    // The name the brand gives ends ".exe"; the installed file has no extension.
    ModPipe::DatiPipe d(sessione);
    ModPipe::CreaProcessoPipe(d, std::string(GSK_PONTE_FINTO) + ".exe");
    EXPECT_TRUE(ModPipe::PonteInVita(d));
    std::string r;
    EXPECT_EQ(ModPipe::InviaRiceviPipe(d, PIPE_ECO, "ok", 1000000, r), 0);
    EXPECT_EQ(d.StatoPonte.Dati, "ok");
    EXPECT_TRUE(ModPipe::ChiudiProcessoPipe(d, 2000000));
    EXPECT_FALSE(ModPipe::PonteInVita(d));
  }
  EXPECT_EQ(messaggi.Mostrati().size(), 1u);
}

namespace {

// A timer tick that tries to talk to the bridge while an exchange waits.
class PompaCheScambia final : public PompaMessaggi {
 public:
  explicit PompaCheScambia(ModPipe::DatiPipe& d) : d_(d) {}
  void ElaboraMessaggi(int64_t massimoUs) override {
    std::string r;
    if (!annidato_) risultati.push_back(ModPipe::InviaRiceviPipe(d_, PIPE_ECO, "annidata", 1000000, r));
    annidato_ = true;
    if (massimoUs > 0) usleep(static_cast<useconds_t>(std::min<int64_t>(massimoUs, 1000)));
  }
  std::vector<int32_t> risultati;

 private:
  ModPipe::DatiPipe& d_;
  bool annidato_ = false;
};

}  // namespace

TEST(ModPipe, ScambiNonAnnidati) {
  ClienteFinto c("pezzi");
  PompaCheScambia pompa(c.d);
  Pompa::Imposta(&pompa);
  int32_t r = c.Scambia(PIPE_ECO, "esterna", 1000000);
  Pompa::Imposta(nullptr);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(c.d.StatoPonte.Dati, "esterna");
  EXPECT_EQ(pompa.risultati, std::vector<int32_t>{ESITO_PIPE_TIMEOUT});
}
