// The main timer's tick: the order of the requests, the busy guard, the states, the
// first stop and the firmware update.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "common/ProtocolloPipe.h"
#include "tests/main/session/BancoSessione.h"

namespace {

const std::string kTitolo = "Brimora 5.75.00 - 08/05/2015";
const std::string kLeggiBlocco1 = "6:4102030C4C";
const std::string kModoDiretto = "4:02";

bool Contiene(const Registro& r, const std::string& voce) { return std::find(r.begin(), r.end(), voce) != r.end(); }

}  // namespace

TEST(SessioneEcu, RichiesteNellOrdineDiUnSoloTick) {
  BancoSessione b;
  b.globali.NessunaConnessioneDaAvvio = 0;
  b.stato.RichiestaConnessione = 1;
  b.stato.RichiestaStop = 1;
  b.stato.RichiestaUscita = 1;
  b.Tick();

  // Connect (the firmware check skipped: a stop waits), stop without the direct-mode
  // command (the program is closing), then exit, all in one tick.
  EXPECT_EQ(b.registro, (Registro{"Connetti stato 0", "AbilitaTastiNautici", "AbilitaTastiNautici", "Scarica"}));
  EXPECT_EQ(b.finestra.Titoli, (std::vector<std::string>{kTitolo, kTitolo + " - [OFFLINE] "}));
  EXPECT_TRUE(b.Richieste().empty());
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_USCITA);
  EXPECT_EQ(b.stato.RichiestaConnessione, 0);
  EXPECT_EQ(b.stato.RichiestaStop, 0);
  EXPECT_EQ(b.stato.RichiestaUscita, 1);  // never lowered
}

TEST(SessioneEcu, ConnessioneRiuscitaPollaSubitoERipristinaLaTaratura) {
  struct Caso {
    double marcatore;
    bool riesce;
    bool ripristino;
  } casi[] = {{-1.0, true, true}, {-1.0, false, false}, {0.0, true, false}};
  for (const Caso& c : casi) {
    BancoSessione b;
    b.dati.MarcatoreAutoTaratura = c.marcatore;
    b.connessione.Azione = [&] {
      if (c.riesce) b.stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
    };
    b.stato.RichiestaConnessione = 1;
    b.Tick();
    EXPECT_TRUE(Contiene(b.registro, "VerificaVersioneFirmware atteso"));
    EXPECT_EQ(Contiene(b.registro, "RipristinaBlocchiDopoTaratura"), c.ripristino) << c.marcatore << c.riesce;
    EXPECT_EQ(b.dati.MarcatoreAutoTaratura, 0.0);
    // A connected session polls in the tick that connected; a failed one waits.
    EXPECT_EQ(b.Richieste(), c.riesce ? std::vector<std::string>{kLeggiBlocco1} : std::vector<std::string>{});
    EXPECT_EQ(b.stato.StatoSessioneAttuale, c.riesce ? SESSIONE_CONNESSA : SESSIONE_RICERCA);
  }
}

TEST(SessioneEcu, EsecutoreInStatoOccupato) {
  BancoSessione b;
  b.stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
  b.comandi.SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  b.Tick();
  EXPECT_EQ(b.registro, (Registro{"Esegui 7 stato 3"}));
  EXPECT_EQ(b.finestra.Puntatori, (std::vector<int32_t>{11, 0}));
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_TRUE(b.Richieste().empty());  // no idle poll in the executor's tick
  b.Tick();
  EXPECT_EQ(b.Richieste(), std::vector<std::string>{kLeggiBlocco1});
}

TEST(SessioneEcu, TickAnnidatoEGuasto) {
  BancoSessione b;
  b.stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
  // A tick that arrives while the executor waits returns at once.
  b.comandi.SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  b.esecutore.Azione = [&] {
    b.stato.RichiestaStop = 1;
    b.sessione->Timer1_Timer();
    EXPECT_EQ(b.stato.RichiestaStop, 1);
    EXPECT_EQ(b.dati.Timer1Occupato, 1);
  };
  b.Tick();
  EXPECT_EQ(std::count_if(b.registro.begin(), b.registro.end(),
                          [](const std::string& s) { return s.rfind("Esegui", 0) == 0; }),
            1);
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_EQ(b.dati.Timer1Occupato, 0);
  b.stato.RichiestaStop = 0;

  // A fault inside the tick is reported once; the guard and the state are free again.
  b.comandi.SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  b.esecutore.Azione = [] { throw std::runtime_error("boom"); };
  b.Tick();
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "Timer1_Timer_Err: boom");
  EXPECT_EQ(b.dati.Timer1Occupato, 0);
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_EQ(b.finestra.Puntatori.back(), 0);
  b.comandi.SlotComandoPendente = 0;
  b.Richieste();
  b.Tick();
  EXPECT_EQ(b.Richieste(), std::vector<std::string>{kLeggiBlocco1});
}

TEST(SessioneEcu, AutoTaraturaAttendeLaFineDelRidisegno) {
  BancoSessione b;
  b.stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
  b.dati.RichiestaAutoTaratura = 1;
  b.dati.Timer2Occupato = 1;
  b.Tick();
  b.Tick();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_EQ(b.dati.RichiestaAutoTaratura, 1);
  b.dati.Timer2Occupato = 0;
  b.Tick();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_AUTOTARATURA);
  EXPECT_EQ(b.dati.RichiestaAutoTaratura, 0);
  EXPECT_TRUE(Contiene(b.registro, "EseguiAutoTaratura"));  // the first step runs in the same tick
}

TEST(SessioneEcu, PrimoStopCaricaIDefaultUnaVoltaSola) {
  BancoSessione b;
  int avvisi = 0;
  b.comandi.AvviaAvvisoAggiornamento = [&] { ++avvisi; };
  b.dati.TitoloFileAperto = " - [vecchio] ";
  b.dati.MarcatoreAutoTaratura = -1.0;
  b.modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].Valori[32] = 900;
  b.modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].Valori[1] = 4;
  // STOP pressed during the port search at start-up.
  b.connessione.Azione = [&] { b.stato.RichiestaStop = 1; };
  b.stato.RichiestaConnessione = 1;
  b.Tick();

  EXPECT_FALSE(Contiene(b.registro, "VerificaVersioneFirmware atteso"));
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_OFFLINE);
  EXPECT_EQ(b.Richieste(), std::vector<std::string>{kModoDiretto});
  EXPECT_EQ(b.finestra.Titoli.back(), kTitolo + " - [OFFLINE]  - [vecchio] ");
  // The defaults are loaded into the block table in this same tick.
  EXPECT_TRUE(Contiene(b.registro, "CaricaConfigurazioneOffline 18 " + b.dati.FileDefaultGpl));
  EXPECT_EQ(b.comandi.SlotComandoPendente, 0);
  EXPECT_EQ(avvisi, 1);
  EXPECT_EQ(b.globali.NessunaConnessioneDaAvvio, 0);
  EXPECT_EQ(b.dati.TitoloFileAperto, "");
  EXPECT_EQ(b.dati.MarcatoreAutoTaratura, 0.0);
  EXPECT_EQ(b.modello.Valore(BLOCCO_TEMPO_REALE, 32), 0);
  EXPECT_EQ(b.dati.CopiaBlocco3, b.modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE]);

  b.registro.clear();
  b.stato.RichiestaStop = 1;
  b.Tick();
  EXPECT_FALSE(Contiene(b.registro, "CaricaConfigurazioneOffline 18 " + b.dati.FileDefaultGpl));
}

TEST(SessioneEcu, PrimoStopConComandoInAttesaNonTocca) {
  BancoSessione b;
  b.comandi.SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  b.comandi.FileDaCaricare = "mio.cbm";
  b.stato.RichiestaStop = 1;
  b.Tick();
  // The waiting code keeps its file; the defaults wait for a stop that can post them.
  EXPECT_EQ(b.comandi.FileDaCaricare, "mio.cbm");
  EXPECT_EQ(b.globali.NessunaConnessioneDaAvvio, 1);
  EXPECT_FALSE(Contiene(b.registro, "CaricaConfigurazioneOffline 18 " + b.dati.FileDefaultGpl));
  EXPECT_EQ(b.comandi.SlotComandoPendente, 0);  // code 7 consumed offline

  b.stato.RichiestaStop = 1;
  b.Tick();
  EXPECT_TRUE(Contiene(b.registro, "CaricaConfigurazioneOffline 18 " + b.dati.FileDefaultGpl));
  EXPECT_EQ(b.globali.NessunaConnessioneDaAvvio, 0);
}

TEST(SessioneEcu, AvvioAggiornamentoFirmware) {
  struct Caso {
    bool bootLoader;
    bool condizioni;
    bool entra;
  } casi[] = {{true, false, true}, {false, true, true}, {false, false, false}};
  for (const Caso& c : casi) {
    BancoSessione b;
    b.stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
    b.modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta = c.bootLoader ? b.globali.IdBootLoader : "42012A21";
    b.servizi.CondizioniAggiornamento = c.condizioni;
    b.dati.RichiestaAggiornamentoFw = 1;
    b.Tick();
    EXPECT_TRUE(Contiene(b.registro, "AggiornamentoFirmwareConsentito"));  // asked in every case
    EXPECT_EQ(b.finestra.Puntatori, (std::vector<int32_t>{11, 0}));
    EXPECT_EQ(b.dati.RichiestaAggiornamentoFw, 0);
    if (c.entra) {
      EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_AGGIORNAMENTO_FW);
      EXPECT_FALSE(b.finestra.Timer2);
      EXPECT_EQ(b.servizi.MessaggioFirmware, "Update ready.\r\n\r\nPress Start.");
      EXPECT_TRUE(b.Richieste().empty());  // the update tick polls nothing
    } else {
      EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
      EXPECT_TRUE(b.finestra.Timer2);
      EXPECT_FALSE(Contiene(b.registro, "MostraAggiornamentoFirmwarePronto"));
    }
  }
}

TEST(SessioneEcu, DuranteLAggiornamentoNienteChiudeNeRicollega) {
  BancoSessione b;
  b.stato.StatoSessioneAttuale = SESSIONE_AGGIORNAMENTO_FW;
  // A pipe time-out inside the update raises stop and exit; a reconnect and a
  // calibration are asked for too.
  b.stato.RichiestaStop = 1;
  b.stato.RichiestaUscita = 1;
  b.stato.RichiestaConnessione = 1;
  b.dati.RichiestaAutoTaratura = 1;
  for (int i = 0; i < 3; ++i) b.Tick();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_AGGIORNAMENTO_FW);
  EXPECT_EQ(b.finestra.Scaricamenti, 0);
  EXPECT_TRUE(b.registro.empty());
  EXPECT_TRUE(b.Richieste().empty());

  // The update ends: the held exit is served in the same tick, after the update.
  b.dati.RichiestaAggiornamentoFw = 2;
  b.Tick();
  EXPECT_TRUE(Contiene(b.registro, "MostraAggiornamentoFirmwareConcluso"));
  EXPECT_TRUE(b.finestra.Timer2);
  EXPECT_EQ(b.stato.RichiestaConnessione, 1);
  EXPECT_EQ(b.finestra.Scaricamenti, 1);
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_USCITA);
}

TEST(SessioneEcu, FineAggiornamentoRicollega) {
  BancoSessione b;
  b.stato.StatoSessioneAttuale = SESSIONE_AGGIORNAMENTO_FW;
  b.dati.RichiestaAggiornamentoFw = 2;
  b.Tick();
  EXPECT_EQ(b.stato.RichiestaConnessione, 1);
  EXPECT_FALSE(Contiene(b.registro, "Connetti stato 0"));
  b.Tick();
  EXPECT_TRUE(Contiene(b.registro, "Connetti stato 0"));
}
