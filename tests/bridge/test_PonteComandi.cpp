#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "bridge/ModCom.h"
#include "bridge/ModGlobFunct.h"
#include "bridge/ServizioMessaggiPonte.h"
#include "common/ModGlobFunct.h"
#include "common/platform/Processi.h"
#include "tests/support/PonteInProcesso.h"

namespace {

std::string Richiesta(int32_t comando, std::string_view dati) {
  return ProtocolloPipe::CodificaRichiesta(comando, dati).value();
}

const std::string kTrama = Byte({0x41, 0x02, 0x03, 0x21, 0x61});
const std::string kRisposta = Byte({0x42, 0x01, 0x04, 0x21, 0x00, 0x66});

// Two entries: 0 polled by period, 1 answered from the cache in mode 1 with a log.
const char* kSetCom =
    "[MSG]\r\n0\r\nIDENTITA\r\n4102032161\r\n1\r\n100\r\n0\r\n\r\n0\r\n"
    "[MSG]\r\n1\r\nTEMPO_REALE\r\n4102030C4C\r\n0\r\n100\r\n3\r\n\r\n1\r\n";

}  // namespace

TEST(PonteComandi, OgniComandoAPortaChiusa) {
  PonteInProcesso p("[LOG]\r\n1\r\n[AttesaGlobale_usec]\r\n200000\r\n");
  struct Caso {
    const char* nome;
    int32_t comando;
    std::string dati;
    int32_t esito;
    std::string risposta;
  } casi[] = {
      {"eco", PIPE_ECO, "abc", ESITO_PIPE_OK, "abc"},
      {"eco vuota", PIPE_ECO, "", ESITO_PIPE_OK, ""},
      {"chiudi", PIPE_CHIUDI_PORTA, Byte({0}), ESITO_PIPE_OK, ""},
      {"modo 9", PIPE_IMPOSTA_MODO, Byte({9}), ESITO_PIPE_OK, Byte({9})},
      {"modo mancante", PIPE_IMPOSTA_MODO, "", ESITO_PIPE_DATI, ""},
      {"elenca usb", PIPE_ELENCA_USB, Byte({0}), ESITO_PIPE_OK, std::string(28, ' ')},
      {"attesa globale", PIPE_IMPOSTA_ATTESA_GLOBALE, Byte({0x64}), ESITO_PIPE_OK, Byte({0x64, 0, 0, 0})},
      {"attesa byte", PIPE_IMPOSTA_ATTESA_BYTE, Byte({0xE8, 0x03, 7}), ESITO_PIPE_OK, Byte({0xE8, 0x03, 0, 0})},
      {"identificazione", PIPE_IMPOSTA_IDENTIFICAZIONE, "ID ATTESO", ESITO_PIPE_OK, "ID ATTESO"},
      {"padre vuoto", PIPE_PROCESSO_PADRE, "", ESITO_PIPE_DATI, ""},
      {"linea 1", PIPE_MODO_LINEA_1, Byte({0}), ESITO_PIPE_OK, Byte({1})},
      {"legge linea 1", PIPE_LEGGI_MODO_LINEA, Byte({0}), ESITO_PIPE_OK, Byte({1})},
      {"linea 0", PIPE_MODO_LINEA_0, Byte({0}), ESITO_PIPE_OK, Byte({0})},
      {"legge linea 0", PIPE_LEGGI_MODO_LINEA, Byte({0}), ESITO_PIPE_OK, Byte({0})},
      {"comando 12", 12, "x", ESITO_PIPE_COMANDO, ""},
      {"comando 20", 20, "", ESITO_PIPE_COMANDO, ""},
  };
  for (const auto& k : casi) {
    RecRispostaPipe r = p.Chiedi(k.comando, k.dati);
    EXPECT_EQ(r.Comando, k.comando) << k.nome;
    EXPECT_EQ(r.Esito, k.esito) << k.nome;
    EXPECT_EQ(r.Dati, k.risposta) << k.nome;
    EXPECT_EQ(r.StatoLink, LINK_PONTE_ASSENTE) << k.nome;
    EXPECT_EQ(r.Riservato, 0) << k.nome;
  }
  EXPECT_EQ(p.c.Modo, 9);
  EXPECT_EQ(p.c.IdentificazioneAttesa, "ID ATTESO");
  EXPECT_EQ(p.c.Impostazioni.AttesaByteTx_usec, 1000);
  EXPECT_EQ(p.c.AttesaGlobaleCorrente, 100000);

  // Connect: no port answers; the reply carries the port byte, a blank and no
  // identification, and the connect ends the window set by command 8.
  RecRispostaPipe r = p.Chiedi(PIPE_CONNETTI, Byte({5}));
  EXPECT_EQ(r.Esito, ESITO_PIPE_OK);
  EXPECT_EQ(r.Dati, Byte({5, ' '}));
  EXPECT_EQ(r.StatoLink, LINK_PONTE_ASSENTE);
  EXPECT_EQ(r.Porta, 5);
  EXPECT_EQ(r.Modo, 9);
  EXPECT_EQ(p.c.AttesaGlobaleCorrente, 200000);
  r = p.Chiedi(PIPE_CONNETTI, Byte({0}));
  EXPECT_EQ(r.Dati, Byte({0, ' '}));
  EXPECT_EQ(p.Chiedi(PIPE_CONNETTI, "").Esito, ESITO_PIPE_DATI);

  // The scan finds nothing: port byte 0.
  r = p.Chiedi(PIPE_CERCA_COM, Byte({0}));
  EXPECT_EQ(r.Esito, ESITO_PIPE_OK);
  EXPECT_EQ(r.Dati, Byte({0, ' '}));
  EXPECT_EQ(r.Porta, 0);
  EXPECT_EQ(r.StatoLink, LINK_PONTE_ASSENTE);

  r = p.Chiedi(PIPE_ESCI, "");
  EXPECT_EQ(r.Comando, PIPE_ESCI);
  EXPECT_EQ(r.Dati, "");
  EXPECT_FALSE(p.attivo);
  Ponte::ModMain::ChiudiPonte(p.c);
  std::string traccia = LeggiTutto(p.cartella.File("RxTx.TXT"));
  EXPECT_NE(traccia.find(" APERTURA [COM5]\r\n"), std::string::npos);
  EXPECT_NE(traccia.find(" CreateFile Error#-1\r\n"), std::string::npos);
  EXPECT_NE(traccia.find(" APERTURA [USB ID0]\r\n"), std::string::npos);
}

TEST(PonteComandi, RichiesteMalformateSpezzateEAccodate) {
  PonteInProcesso p;
  // 7 bytes: an impossible length, refused at once with command byte 0.
  auto r = p.Servi(Byte({7, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], Byte({0, 8, 0, 0, 0, 0, 0, ESITO_PIPE_TRAMA}));

  // Two requests written back to back are both answered, in order.
  r = p.Servi(Richiesta(PIPE_ECO, "uno") + Richiesta(PIPE_IMPOSTA_MODO, Byte({2})), 2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], ProtocolloPipe::CodificaRisposta(0, 0, 0, 0, 0, 0, "uno"));
  EXPECT_EQ(r[1], ProtocolloPipe::CodificaRisposta(4, 0, 0, 2, 0, 0, Byte({2})));

  // A request in pieces is answered once it is whole.
  std::string lunga = Richiesta(PIPE_IMPOSTA_IDENTIFICAZIONE, std::string(300, 'I'));
  r = p.Servi(lunga.substr(0, 100), 1, 5);
  EXPECT_TRUE(r.empty());
  r = p.Servi(lunga.substr(100));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(p.c.IdentificazioneAttesa, std::string(300, 'I'));

  // A request never completed is refused after a while, and the next one is served.
  r = p.Servi(Richiesta(PIPE_ECO, "mai finita").substr(0, 9), 1, 1000);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(static_cast<uint8_t>(r[0][7]), ESITO_PIPE_TRAMA);
  EXPECT_EQ(p.Chiedi(PIPE_ECO, "dopo").Dati, "dopo");
}

TEST(PonteComandi, TabellaDiPollingDaiComandi) {
  PonteInProcesso p(kSetCom);
  auto& t = p.c.TabellaPolling;
  ASSERT_EQ(t.size(), 2u);

  // Mode 0: an enabled entry with a cache answers from it; without one a fresh
  // exchange runs, which fails with no port and leaves the link down.
  RecRispostaPipe r = p.Chiedi(PIPE_LEGGI_MESSAGGIO, kTrama);
  EXPECT_EQ(r.Esito, ESITO_PIPE_OK);
  EXPECT_EQ(r.Dati, "");
  Ponte::ModGlobFunct::ScomponiMessaggio(p.c, kTrama, kRisposta);
  EXPECT_EQ(p.Chiedi(PIPE_LEGGI_MESSAGGIO, kTrama).Dati, kRisposta);
  p.Chiedi(PIPE_ABILITA_MESSAGGIO, Byte({0, 0}));
  EXPECT_EQ(t[0].Abilitato, 0);
  EXPECT_EQ(p.Chiedi(PIPE_LEGGI_MESSAGGIO, kTrama).Dati, "");
  EXPECT_EQ(t[0].UltimaRisposta, kRisposta);  // disabling keeps the cache

  // Mode 1: only cache-flagged entries answer; the ECU is never asked.
  p.Chiedi(PIPE_IMPOSTA_MODO, Byte({MODO_POLLING_CICLICO}));
  r = p.Chiedi(PIPE_LEGGI_MESSAGGIO, kTrama);
  EXPECT_EQ(r.Esito, ESITO_PIPE_DATI);
  EXPECT_EQ(r.Dati, kTrama);
  const std::string trama1 = t[1].Comando;
  const std::string risposta1 = Byte({0x42, 0x01, 0x05, 0x0C, 0x00, 0x11, 0x5B});
  Ponte::ModGlobFunct::ScomponiMessaggio(p.c, trama1, risposta1);
  EXPECT_EQ(p.Chiedi(PIPE_LEGGI_MESSAGGIO, trama1).Dati, risposta1);
  // A mode byte the main tool never sets is answered, not left to time out.
  p.Chiedi(PIPE_IMPOSTA_MODO, Byte({9}));
  EXPECT_EQ(p.Chiedi(PIPE_LEGGI_MESSAGGIO, trama1).Esito, ESITO_PIPE_DATI);

  // Enable: index past the table, short payload, extra byte ignored.
  r = p.Chiedi(PIPE_ABILITA_MESSAGGIO, Byte({200, 1}));
  EXPECT_EQ(r.Esito, ESITO_PIPE_DATI);
  EXPECT_EQ(r.Dati, Byte({200, 1}));
  EXPECT_EQ(p.Chiedi(PIPE_ABILITA_MESSAGGIO, Byte({1})).Esito, ESITO_PIPE_DATI);
  r = p.Chiedi(PIPE_ABILITA_MESSAGGIO, Byte({1, 5, 9}));
  EXPECT_EQ(r.Esito, ESITO_PIPE_OK);
  EXPECT_EQ(r.Dati, Byte({1, 5}));
  EXPECT_EQ(t[1].Abilitato, -1);

  // Log download: only cache-flagged entries; size, records, then an emptied log.
  EXPECT_EQ(p.Chiedi(PIPE_SCARICA_LOG, kTrama).Esito, ESITO_PIPE_DATI);
  r = p.Chiedi(PIPE_SCARICA_LOG, trama1);
  EXPECT_EQ(r.Esito, ESITO_PIPE_OK);
  ASSERT_EQ(r.Dati.size(), 4u + 4u + risposta1.size());
  EXPECT_EQ(r.Dati.substr(0, 4), Byte({11, 0, 0, 0}));
  EXPECT_EQ(r.Dati.substr(8), risposta1);
  EXPECT_EQ(p.Chiedi(PIPE_SCARICA_LOG, trama1).Dati, Byte({11, 0, 0, 0}));
}

TEST(PonteComandi, LogDelleRisposte) {
  EXPECT_EQ(Ponte::ModGlobFunct::RecordLog(74565, "R"), Byte({0x23, 0x45, 0x00, 0x01, 'R'}));
  PonteInProcesso p(kSetCom);
  const std::string trama1 = p.c.TabellaPolling[1].Comando;
  const std::string dieci(10, 'r');
  for (int i = 0; i < 5; ++i) Ponte::ModGlobFunct::ScomponiMessaggio(p.c, trama1, dieci);
  EXPECT_EQ(p.c.TabellaPolling[1].Log.size(), 42u);  // the last three records of 14 bytes
  Ponte::ModGlobFunct::ScomponiMessaggio(p.c, Byte({0x41, 0x02, 0x03, 0x55, 0x15}), dieci);  // no entry: nothing
  EXPECT_EQ(p.c.TabellaPolling[0].UltimaRisposta, "");

  // The cut to 4,088 bytes keeps the frame within 4,096 and re-arms the log.
  p.c.TabellaPolling[1].Log = std::string(5000, 'L');
  p.Chiedi(PIPE_IMPOSTA_MODO, Byte({1}));
  RecRispostaPipe r = p.Chiedi(PIPE_SCARICA_LOG, trama1);
  EXPECT_EQ(r.Dati.size(), 4088u);
  EXPECT_EQ(p.c.TabellaPolling[1].Log, "");
  EXPECT_EQ(p.c.TabellaPolling[1].RecordResidui, 3);
}

TEST(PonteComandi, GuardianoDelPadre) {
  PonteInProcesso p("[AutoSpegnimento_usec]\r\n100000\r\n");
  std::string mio;
  for (const auto& e : Piattaforma::ElencaProcessi()) {
    if (e.Pid == Piattaforma::IdProcessoCorrente()) mio = e.Nome;
  }
  ASSERT_FALSE(mio.empty());
  std::string maiuscolo = mio;
  for (char& ch : maiuscolo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));

  EXPECT_EQ(Ponte::ModGlobFunct::VerificaProcessoPadre(p.c), 0);  // no name: off
  // Names compared ignoring case and ".exe"; the check comes one period after the
  // last request.
  EXPECT_EQ(p.Chiedi(PIPE_PROCESSO_PADRE, maiuscolo + ".exe").Dati, maiuscolo + ".exe");
  EXPECT_EQ(Ponte::ModGlobFunct::VerificaProcessoPadre(p.c), 0);
  ::ModGlobFunct::AttendiMicrosecondi(120000);
  EXPECT_EQ(Ponte::ModGlobFunct::VerificaProcessoPadre(p.c), 0);

  p.Chiedi(PIPE_PROCESSO_PADRE, "nessun_processo_ha_questo_nome");
  EXPECT_EQ(Ponte::ModGlobFunct::VerificaProcessoPadre(p.c), 0);  // not yet due
  ::ModGlobFunct::AttendiMicrosecondi(120000);
  EXPECT_EQ(Ponte::ModGlobFunct::VerificaProcessoPadre(p.c), -1);

  // Without a name the bridge still ends as soon as the main tool has gone.
  PonteInProcesso q;
  EXPECT_TRUE(q.Servi("", 1, 3).empty());
  EXPECT_TRUE(q.attivo);
  q.canale.fine = true;
  q.Servi("", 1, 3);
  EXPECT_FALSE(q.attivo);
  PonteInProcesso s;
  s.canale.genitoreCambiato = true;
  EXPECT_EQ(Ponte::ModGlobFunct::VerificaProcessoPadre(s.c), -1);
}

TEST(PonteComandi, FileHandleMaiChiusoPerNumero) {
  PonteInProcesso p;
  // A descriptor of this process whose number an earlier run left in the file.
  int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::string riga = " " + std::to_string(fd) + " \r\n";
  p.cartella.Scrivi("Handle.ini", riga);
  p.c.PortaCom = 7;
  EXPECT_FALSE(Ponte::ModCom::ApriPorta(p.c));
  EXPECT_NE(::fcntl(fd, F_GETFD), -1);  // still open
  EXPECT_EQ(LeggiTutto(p.cartella.File("Handle.ini")), riga);
  ::close(fd);

  Ponte::ModCom::ScriviFileHandle(p.c, 42);
  EXPECT_EQ(LeggiTutto(p.cartella.File("Handle.ini")), " 42 \r\n");
  Ponte::ModCom::AzzeraFileHandle(p.c);
  EXPECT_EQ(LeggiTutto(p.cartella.File("Handle.ini")), "\r\n");
}

TEST(PonteComandi, MessaggiNellaTracciaENonInUnaFinestra) {
  PonteInProcesso p("[LOG]\r\n1\r\n");
  Ponte::ServizioMessaggiPonte servizio(p.c.Traccia);
  Messaggi::ImpostaServizio(&servizio);
  RispostaMessaggio r = Messaggi::Mostra("EseguiIstruzione_Err: prova\rseconda", PulsantiMessaggio::SiNo);
  Messaggi::ImpostaServizio(nullptr);
  EXPECT_EQ(r, RispostaMessaggio::Si);
  Ponte::ModMain::ChiudiPonte(p.c);
  EXPECT_NE(LeggiTutto(p.cartella.File("RxTx.TXT")).find(" EseguiIstruzione_Err: prova seconda\r\n"),
            std::string::npos);
}
