// The real bridge executable driven through the real pipe client, with no port
// behind it: every pipe command answered, refused frames, the watchdog and the end.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <unistd.h>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/platform/Orologio.h"
#include "common/platform/Processi.h"
#include "main/link/ModPipe.h"
#include "tests/support/PonteVero.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

namespace fs = std::filesystem;

namespace {

std::string B(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

const char* kSetCom =
    "[LOG]\r\n1\r\n[AttesaGlobale_usec]\r\n200000\r\n"
    "[MSG]\r\n0\r\nIDENTITA\r\n4102032161\r\n1\r\n100\r\n0\r\nUB,6,1\r\n0\r\n"
    "[MSG]\r\n1\r\nTEMPO_REALE\r\n4102030C4C\r\n0\r\n100\r\n2\r\nUW,6,1\r\n1\r\n";

std::string NomeDiQuestoProgramma() {
  std::string p = Piattaforma::PercorsoEseguibileCorrente();
  return p.substr(p.find_last_of('/') + 1);
}

}  // namespace

TEST(PonteIntegrazione, OgniComandoAttraversoLeVerePipe) {
  PonteVero p(kSetCom);
  struct Caso {
    const char* nome;
    int32_t comando;
    std::string dati;
    int32_t esito;       // the bridge's result byte
    std::string payload; // StatoPonte.Dati as the client cuts it
    int32_t risultato = 0;  // the client's check of the reply
  } casi[] = {
      {"eco", PIPE_ECO, "ciao", ESITO_PIPE_OK, "ciao"},
      {"padre", PIPE_PROCESSO_PADRE, NomeDiQuestoProgramma(), ESITO_PIPE_OK, NomeDiQuestoProgramma()},
      {"padre vuoto", PIPE_PROCESSO_PADRE, "", ESITO_PIPE_DATI, ""},
      {"chiudi", PIPE_CHIUDI_PORTA, B({0}), ESITO_PIPE_OK, ""},
      {"elenca usb", PIPE_ELENCA_USB, B({0}), ESITO_PIPE_OK, ""},
      {"modo", PIPE_IMPOSTA_MODO, B({MODO_DIRETTO}), ESITO_PIPE_OK, B({MODO_DIRETTO})},
      {"leggi in diretta", PIPE_LEGGI_MESSAGGIO, B({0x41, 0x02, 0x03, 0x21, 0x61}), ESITO_PIPE_OK, ""},
      {"modo ciclico", PIPE_IMPOSTA_MODO, B({MODO_POLLING_CICLICO}), ESITO_PIPE_OK, B({1})},
      {"leggi senza cache", PIPE_LEGGI_MESSAGGIO, B({0x41, 0x02, 0x03, 0x0C, 0x4C}), ESITO_PIPE_DATI,
       B({0x41, 0x02, 0x03, 0x0C, 0x4C})},
      {"scarica log", PIPE_SCARICA_LOG, B({0x41, 0x02, 0x03, 0x0C, 0x4C}), ESITO_PIPE_OK, B({4, 0, 0, 0})},
      {"scarica log senza voce", PIPE_SCARICA_LOG, B({0x41}), ESITO_PIPE_DATI, B({0x41})},
      {"attesa globale", PIPE_IMPOSTA_ATTESA_GLOBALE, B({0x64, 0, 0, 0}), ESITO_PIPE_OK, B({0x64, 0, 0, 0})},
      {"attesa byte", PIPE_IMPOSTA_ATTESA_BYTE, B({0xF4, 0x01}), ESITO_PIPE_OK, ""},
      {"identificazione", PIPE_IMPOSTA_IDENTIFICAZIONE, std::string(400, 'F'), ESITO_PIPE_OK, std::string(400, 'F')},
      {"abilita", PIPE_ABILITA_MESSAGGIO, B({1, 1}), ESITO_PIPE_OK, B({1, 1})},
      {"abilita fuori tabella", PIPE_ABILITA_MESSAGGIO, B({200, 1}), ESITO_PIPE_DATI, B({200, 1})},
      {"abilita corto", PIPE_ABILITA_MESSAGGIO, B({1}), ESITO_PIPE_DATI, "", 3},
      {"connetti com5", PIPE_CONNETTI, B({5}), ESITO_PIPE_OK, B({5})},
      {"connetti usb", PIPE_CONNETTI, B({0}), ESITO_PIPE_OK, B({0})},
      {"cerca com", PIPE_CERCA_COM, B({0}), ESITO_PIPE_OK, B({0, ' '})},
      {"linea 1", PIPE_MODO_LINEA_1, B({0}), ESITO_PIPE_OK, B({1})},
      {"leggi linea", PIPE_LEGGI_MODO_LINEA, B({0}), ESITO_PIPE_OK, B({1})},
      {"linea 0", PIPE_MODO_LINEA_0, B({0}), ESITO_PIPE_OK, B({0})},
  };
  for (const auto& k : casi) {
    // The client checks the frame; the bridge's own result is in StatoPonte.
    EXPECT_EQ(p.Scambia(k.comando, k.dati), k.risultato) << k.nome;
    EXPECT_EQ(p.d.StatoPonte.Comando, k.comando) << k.nome;
    EXPECT_EQ(p.d.StatoPonte.Esito, k.esito) << k.nome;
    EXPECT_EQ(p.d.StatoPonte.Dati, k.payload) << k.nome;
    EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ASSENTE) << k.nome;
  }
  // The whole replies hold what the client's cut leaves out.
  p.Scambia(PIPE_ELENCA_USB, B({0}));
  EXPECT_EQ(p.risposta.substr(8), std::string(28, ' '));
  p.Scambia(PIPE_CONNETTI, B({7}));
  EXPECT_EQ(p.risposta.substr(8), B({7, ' '}));
  EXPECT_EQ(p.d.StatoPonte.Porta, 7);
  EXPECT_EQ(p.d.StatoPonte.Modo, MODO_POLLING_CICLICO);  // a connect keeps the mode

  // Refused frames: unknown commands, a frame too short, two frames at once.
  EXPECT_EQ(p.Scambia(12, "x"), 0);
  EXPECT_EQ(p.d.StatoPonte.Esito, ESITO_PIPE_COMANDO);
  EXPECT_EQ(p.Scambia(18, ""), 2);  // echo above 17: a reply error for the client
  auto r = p.Grezzo(B({7, 0, 0, 0, 0, 0, 0}), 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], B({0, 8, 0, 0, 0, MODO_POLLING_CICLICO, 7, ESITO_PIPE_TRAMA}));
  r = p.Grezzo(*ProtocolloPipe::CodificaRichiesta(PIPE_ECO, "a") + *ProtocolloPipe::CodificaRichiesta(PIPE_ECO, "b"),
               2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].substr(8), "a");
  EXPECT_EQ(r[1].substr(8), "b");

  // Link lost while connected: the client asks for a reconnect.
  p.sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
  EXPECT_EQ(p.Scambia(PIPE_ECO, ""), 0);
  EXPECT_EQ(p.sessione.RichiestaConnessione, 1);

  // "Error 006" for the short "abilita" reply and for echo 18, nothing else.
  EXPECT_EQ(p.messaggi.Mostrati().size(), 2u);
  EXPECT_EQ(p.Scambia(PIPE_ESCI, ""), 0);
  EXPECT_EQ(p.d.StatoPonte.Comando, PIPE_ESCI);
  int codice = -1;
  EXPECT_TRUE(p.d.Ponte.Attendi(2000000, &codice));
  EXPECT_EQ(codice, 0);
  EXPECT_EQ(p.Scambia(PIPE_ECO, "troppo tardi"), ESITO_PIPE_TIMEOUT);  // never read

  std::string t = p.Traccia();
  EXPECT_TRUE(std::regex_search(t, std::regex("^0 TimerApi_uSec [0-9]+ Now [0-9/]+ [0-9:]+\r\n")));
  EXPECT_TRUE(std::regex_search(t, std::regex("\r\n[0-9]+ APERTURA \\[COM5\\]\r\n[0-9]+ CreateFile Error#-1\r\n"
                                              "[0-9]+ GetLastError 2\r\n[0-9]+ LastDllError 2\r\n")));
  EXPECT_TRUE(std::regex_search(t, std::regex("\r\n[0-9]+ APERTURA \\[USB ID0\\]\r\n[0-9]+ FT_Open Error#2\r\n")));
  EXPECT_TRUE(std::regex_search(t, std::regex("\r\n[0-9]+ APERTURA \\[COM7\\]\r\n")));

  // The next start keeps the previous trace aside.
  p.Avvia();
  EXPECT_EQ(p.Scambia(PIPE_ESCI, ""), 0);
  EXPECT_TRUE(p.d.Ponte.Attendi(2000000));
  EXPECT_EQ(LeggiTutto(p.cartella.File("Last_RxTx.TXT")), t);
  EXPECT_EQ(p.Traccia().find("APERTURA"), std::string::npos);
}

TEST(PonteIntegrazione, IlGuardianoChiudeIlPonteQuandoIlPadreManca) {
  PonteVero p("[AutoSpegnimento_usec]\r\n200000\r\n");
  // The parent's name found (case ignored): the bridge stays.
  std::string nome = NomeDiQuestoProgramma();
  for (char& ch : nome) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(p.Scambia(PIPE_PROCESSO_PADRE, nome), 0);
  EXPECT_FALSE(p.d.Ponte.Attendi(700000));
  // A name no process has: the bridge ends at the first check, one period on.
  double inizio = ModGlobFunct::LeggiTempoMicrosecondi();
  EXPECT_EQ(p.Scambia(PIPE_PROCESSO_PADRE, "nessuno_" + std::to_string(getpid())), 0);
  int codice = -1;
  EXPECT_TRUE(p.d.Ponte.Attendi(3000000, &codice));
  EXPECT_EQ(codice, 0);
  double durata = ModGlobFunct::LeggiTempoMicrosecondi() - inizio;
  EXPECT_GE(durata, 150000);
  EXPECT_LT(durata, 1500000);
}

TEST(PonteIntegrazione, IlPonteFinisceQuandoLaSuaPipeSiChiude) {
  // No parent name given: the watchdog is off, yet the bridge does not outlive the
  // main tool's end of the pipe.
  PonteVero p("");
  EXPECT_EQ(p.Scambia(PIPE_ECO, "x"), 0);
  pid_t pid = p.d.Ponte.Pid();
  double inizio = ModGlobFunct::LeggiTempoMicrosecondi();
  EXPECT_TRUE(ModPipe::ChiudiProcessoPipe(p.d, 2000000));  // ended by itself
  EXPECT_LT(ModGlobFunct::LeggiTempoMicrosecondi() - inizio, 1000000);
  EXPECT_FALSE(Piattaforma::ProcessoEsiste(pid));
}

TEST(PonteIntegrazione, IlPonteDelSecondoMarchio) {
  PonteVero p("[LOG]\r\n0\r\n", "CordTzr");
  EXPECT_EQ(p.Scambia(PIPE_ECO, "tzr"), 0);
  EXPECT_EQ(p.d.StatoPonte.Dati, "tzr");
  EXPECT_EQ(p.Scambia(PIPE_ESCI, ""), 0);
  EXPECT_TRUE(p.d.Ponte.Attendi(2000000));
  EXPECT_FALSE(fs::exists(p.cartella.File("RxTx.TXT")));
}
