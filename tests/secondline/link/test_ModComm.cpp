// The second-line link's state machine and exchange on a scripted line and a virtual
// clock driven by the guarded 1 ms tick: the open with its keep-alive, the keep-alive
// after silence and only in the modes that take it, the reply checks with resends and
// boxes, the port search, and each exchange's own outcome and data.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/ComandoEcu.h"
#include "secondline/link/OrologioSecondaLinea.h"
#include "tests/secondline/link/BancoCollegamento.h"

using namespace BancoSecondaLinea;

namespace {

// Short waits, so that faults cost little virtual time.
constexpr const char* RAPIDO =
    "[Comport]\r\n1\r\n[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n20000\r\n[NumResend]\r\n10\r\n";

size_t Inviate(const PortaFinta& p, uint8_t comando) {
  size_t n = 0;
  for (const std::string& r : p.Richieste) n += static_cast<uint8_t>(r[3]) == comando;
  return n;
}

}  // namespace

TEST(ModComm, LettoriDiTrama) {
  EXPECT_EQ(ModComm::LeggiInizioTrama(""), 0);
  EXPECT_EQ(ModComm::LeggiIndirizzoTrama("\x42"), 0);
  EXPECT_EQ(ModComm::LeggiLunghezzaTrama(Da("4201")), 0);
  EXPECT_EQ(ModComm::LeggiLunghezzaTrama(Da("420104")), 4);
  EXPECT_EQ(ModComm::LeggiComandoTrama(Da("42010409")), 0);  // fewer than 5 bytes
  EXPECT_EQ(ModComm::LeggiEsitoTrama(Da("42010409")), 0);
  EXPECT_EQ(ModComm::LeggiComandoTrama(Da("42010409FE")), 0x09);
  EXPECT_EQ(ModComm::LeggiEsitoTrama(Da("42010409FE")), 0xFE);
  EXPECT_EQ(ModComm::EstraiDatiRisposta(Da("42010409004E")), "");
  EXPECT_EQ(ModComm::EstraiDatiRisposta(Da("42010512007F2B")), "\x7F");
  EXPECT_EQ(ModComm::EstraiDatiRisposta(Da("4201")), "");
}

TEST(ModComm, EcoDelComando) {
  const std::string richiesta = Richiesta(CMD_READ_MEM2);
  const struct {
    std::string Risposta, Richiesta;
    bool Eco;
  } casi[] = {
      {Risposta(CMD_READ_MEM2), richiesta, true},
      {Risposta(CMD_READ_MEM3), richiesta, false},
      {Risposta(CMD_READ_MEM3, "", 255), richiesta, true},  // a checksum error echoes any command
      {Risposta(CMD_READ_MEM3, "", 254), richiesta, false},
      {Da("420104"), richiesta, false},
      {Risposta(CMD_READ_MEM2), Da("410203"), false},
  };
  for (const auto& k : casi) EXPECT_EQ(ModComm::VerificaEcoComando(k.Risposta, k.Richiesta), k.Eco) << Hex(k.Risposta);
}

TEST(ModComm, AperturaDellaPortaConfigurataEKeepAlive) {
  EXPECT_EQ(Hex(ModComm::TramaKeepAlive()), "4102060945434F05");
  BancoCollegamento b("[Comport]\r\n4\r\n");
  b.porta.ComPresenti = {4};
  b.AvviaTimer();
  b.c.Comm.WDogPresente = true;
  ASSERT_TRUE(b.Connetti());
  EXPECT_EQ(b.porta.Aperture, std::vector<std::string>{"COM4"});
  ASSERT_EQ(b.porta.Richieste.size(), 1u);
  EXPECT_EQ(b.porta.Richieste[0], ModComm::TramaKeepAlive());
  EXPECT_FALSE(b.c.Comm.WDogPresente);
  // Without a reply for Attesa_Silenzio ms the keep-alive goes out again, not sooner.
  b.orologio.Esegui(3900000);
  EXPECT_TRUE(InOrdine(b.Eventi(), {"C 7", "CMD_GET_ECO", "T 4102060945434F05", "C 3", "R 42010409004E", "C 1"}))
      << b.Traccia();
  EXPECT_EQ(Inviate(b.porta, CMD_GET_ECO), 1u);
  b.orologio.Esegui(200000);
  EXPECT_EQ(Inviate(b.porta, CMD_GET_ECO), 2u);
}

TEST(ModComm, NessunKeepAliveInProgrammazioneOFlash) {
  BancoCollegamento b(RAPIDO);
  b.AvviaTimer();
  b.c.Comm.Attesa_Silenzio = 100;
  ASSERT_TRUE(b.Connetti());
  for (uint8_t modo : {ECU_PRG, ECU_FLASH}) {
    b.c.Comm.EcuState = modo;
    const size_t prima = Inviate(b.porta, CMD_GET_ECO);
    b.orologio.Esegui(1000000);
    EXPECT_EQ(Inviate(b.porta, CMD_GET_ECO), prima) << int(modo);
  }
  for (uint8_t modo : {ECU_SLAVE, ECU_RUN}) {
    b.c.Comm.EcuState = modo;
    const size_t prima = Inviate(b.porta, CMD_GET_ECO);
    b.orologio.Esegui(1000000);
    EXPECT_GE(Inviate(b.porta, CMD_GET_ECO), prima + 5) << int(modo);
  }
}

// A request answered well: true after the dispatcher has stored its data, the data
// handed back, the counters at 0.
TEST(ModComm, ScambioRiuscitoConLaSuaRisposta) {
  BancoCollegamento b(RAPIDO);
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.porta.Ecu = [](const std::string& r) {
    return static_cast<uint8_t>(r[3]) == CMD_READ_TBL_COR ? Risposta(CMD_READ_TBL_COR, "\x11\x22") : Eco(r);
  };
  b.c.Comm.NumReSendState = 3;
  ModComm::RispostaScambio r;
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_TBL_COR), &r));
  EXPECT_EQ(r.Risposta, Risposta(CMD_READ_TBL_COR, "\x11\x22"));
  EXPECT_EQ(r.Dati, "\x11\x22");
  EXPECT_EQ(ModComm::EstraiDatoRicevuto(b.c), "\x11\x22");
  EXPECT_EQ(b.c.Comm.NumReSendState, 0);
  EXPECT_EQ(b.c.Comm.NumWDogSend(), 0);
  EXPECT_EQ(b.c.Comm.ComState, COM_LIBERA);
  EXPECT_TRUE(b.c.Comm.InBuffer.empty());
}

// Each bad reply is resent up to NumReSend times; the last one fails the exchange with
// its box (only while MostraErroriCom), and the port restarts.
TEST(ModComm, RisposteSbagliateRinviateEPoiErrore) {
  const struct {
    const char* Nome;
    std::function<std::string(const std::string&)> Ecu;
    const char* Box;
  } casi[] = {
      {"XOR", [](const std::string& r) { auto x = Eco(r); x.back() ^= 0x5A; return x; },
       "COMUNICATION ERROR: RX CHECK SUM "},
      // Two whole frames read together pass the XOR, but are no reply.
      {"two frames", [](const std::string& r) { return Eco(r) + Risposta(static_cast<uint8_t>(r[3]), "\x01"); },
       "COMUNICATION ERROR: RX CHECK SUM "},
      {"echo", [](const std::string&) { return Risposta(CMD_READ_MEM3); }, "COMUNICATION ERROR: ECO COMMAND"},
      {"254", [](const std::string& r) { return Risposta(static_cast<uint8_t>(r[3]), "", 254); },
       "COMUNICATION ERROR: EXE ERR"},
      {"7", [](const std::string& r) { return Risposta(static_cast<uint8_t>(r[3]), "", 7); },
       "COMUNICATION ERROR: NOT DEFINE"},
  };
  for (bool mostra : {true, false}) {
    for (const auto& k : casi) {
      BancoCollegamento b(RAPIDO);
      b.AvviaTimer();
      ASSERT_TRUE(b.Connetti()) << k.Nome;
      b.c.MostraErroriCom = mostra;
      b.porta.Ecu = [&](const std::string& r) { return static_cast<uint8_t>(r[3]) == CMD_READ_MEM2 ? k.Ecu(r) : Eco(r); };
      EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2))) << k.Nome;
      EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM2), 11u) << k.Nome;
      EXPECT_EQ(b.c.Comm.ComState, COM_RIAVVIO) << k.Nome;
      EXPECT_EQ(b.c.Comm.NumReSendState, 0) << k.Nome;
      // The box comes with the link's first tick outside the exchange's wait, not
      // inside it, where its message loop would run the other timers.
      EXPECT_TRUE(b.messaggi.Mostrati().empty()) << k.Nome;
      b.orologio.Esegui(2000);
      if (mostra) {
        ASSERT_EQ(b.messaggi.Mostrati().size(), 1u) << k.Nome;
        EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, k.Box);
        EXPECT_EQ(b.messaggi.Mostrati()[0].Icona, IconaMessaggio::Critico);
      } else {
        EXPECT_TRUE(b.messaggi.Mostrati().empty()) << k.Nome;
      }
      // The restart: the port closed, opened again and probed with the keep-alive.
      const size_t aperture = b.porta.Aperture.size();
      ASSERT_TRUE(b.Connetti()) << k.Nome;
      EXPECT_EQ(b.porta.Aperture.size(), aperture + 1) << k.Nome;
    }
  }
}

TEST(ModComm, NumReSendZeroNessunRinvio) {
  BancoCollegamento b("[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n20000\r\n[NumResend]\r\n0\r\n");
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.porta.Ecu = [](const std::string& r) { return Risposta(static_cast<uint8_t>(r[3]), "", 254); };
  EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2)));
  EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM2), 1u);
}

// Status 255: the ECU's receiver is resynchronised (bytes 0x02 until it answers),
// then the frame goes out again.
TEST(ModComm, ChecksumErratoRisincronizzaERinvia) {
  BancoCollegamento b(RAPIDO);
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  // The ECU's receiver misreads the request (status 255, any command echoed) and
  // takes three more bytes as the rest of that frame before it answers 255 again.
  int daIngoiare = -1;
  b.porta.Ecu = [&](const std::string& r) {
    if (static_cast<uint8_t>(r[3]) != CMD_READ_MEM2 || daIngoiare == 0) return Eco(r);
    daIngoiare = 3;
    return Risposta(CMD_READ_MEM3, "", 255);
  };
  b.porta.AlByte = [&](uint8_t byte) {
    if (daIngoiare > 0 && byte == 0x02 && --daIngoiare == 0) b.porta.Arriva(Risposta(0x02, "", 255));
  };
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2)));
  EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM2), 2u);
  const auto e = b.Eventi();
  EXPECT_EQ(Conta(e, "T 02"), 3u) << b.Traccia();
  EXPECT_TRUE(InOrdine(e, {"T 4102030D4D", "R 4201040EFFB6", "T 02", "T 02", "T 02", "T 4102030D4D",
                           "R 4201040D004A"}))
      << b.Traccia();
}

// No reply: 11 sends, then the watchdog's failure (box, WDogPresente, NumWDogSend),
// the restart and a new probe.
TEST(ModComm, SilenzioUndiciInviiPoiRiavvio) {
  BancoCollegamento b(RAPIDO);
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.c.MostraErroriCom = true;
  b.porta.Ecu = [](const std::string& r) { return static_cast<uint8_t>(r[3]) == CMD_READ_MEM2 ? "" : Eco(r); };
  const double inizio = b.orologio.Microsecondi();
  EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2)));
  EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM2), 11u);
  // Each try waits for the watchdog, AttesaGlobale_usec + Idle_usec after its send.
  EXPECT_GE(b.orologio.Microsecondi() - inizio, 11 * 80000.0);
  EXPECT_TRUE(b.c.Comm.WDogPresente);
  EXPECT_EQ(b.c.Comm.NumWDogSend(), 1);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());  // shown by the next tick outside the wait
  b.orologio.Esegui(2000);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "COMUNICATION ERROR: WDOG ERR");
  EXPECT_EQ(Conta(b.Eventi(), "T 4102030D4D"), 11u);
  ASSERT_TRUE(b.Connetti());
  EXPECT_TRUE(InOrdine(b.Eventi(), {"T 4102030D4D", "C 0", "C 7", "T 4102060945434F05"})) << b.Traccia();
  EXPECT_FALSE(b.c.Comm.WDogPresente);
  EXPECT_EQ(b.c.Comm.NumWDogSend(), 0);
}

// No settings file: every FTDI device, then COM1..COM9, then the devices again; a port
// that opens without an answering ECU costs the keep-alive and its resends. The file
// is written once an ECU answers, with the search state of that moment.
TEST(ModComm, RicercaDellaPortaSenzaFile) {
  BancoCollegamento b(nullptr);
  b.porta.NumeroFtdi = 2;
  b.porta.Fallisci("ApriFtdi", EBUSY, 1000);
  b.porta.ComPresenti = {};
  b.AvviaTimer();
  // Nothing answers anywhere: the order of the opens.
  b.orologio.EseguiFinche([&] { return b.porta.Aperture.size() >= 13; }, 60e6);
  EXPECT_EQ(b.porta.Aperture, (std::vector<std::string>{"FT0", "FT1", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
                                                        "COM7", "COM8", "COM9", "FT0", "FT1"}));
  EXPECT_FALSE(ModGlobFunct::EsisteFile(b.cartella.File("BIN/SetCom.ini")));

  // COM2 opens, but its ECU is silent: its keep-alive and 10 resends, then COM3, where
  // an ECU answers.
  b.porta.ComPresenti = {2, 3};
  b.porta.Ecu = [&](const std::string& r) { return b.porta.HandleCom() == PortaFinta::HANDLE_COM + 3 ? Eco(r) : ""; };
  b.porta.Aperture.clear();
  b.porta.Richieste.clear();
  ASSERT_TRUE(b.Connetti(120e6));
  EXPECT_EQ(b.porta.Aperture, (std::vector<std::string>{"COM1", "COM2", "COM3"}));
  EXPECT_EQ(Inviate(b.porta, CMD_GET_ECO), 11u + 1u);
  const std::string file = LeggiTutto(b.cartella.File("BIN/SetCom.ini"));
  EXPECT_NE(file.find("[Comport]\r\n3\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[UsbCom]\r\n 0 \r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[SearchCom]\r\n 3 \r\n"), std::string::npos) << file;
  EXPECT_FALSE(b.c.Comm.MemoDatiCom);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
}

// ---- each exchange's own outcome ------------------------------------------------------

// A watchdog during a search moves on to the next port: the waiting caller fails.
TEST(ModComm, WatchdogInRicercaFallisceLoScambio) {
  BancoCollegamento b("[SearchCom]\r\n1\r\n[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n20000\r\n[NumResend]\r\n2\r\n");
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.porta.Ecu = [](const std::string& r) { return static_cast<uint8_t>(r[3]) == CMD_READ_MEM2 ? "" : Eco(r); };
  b.c.MostraErroriCom = true;
  EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2)));
  EXPECT_EQ(b.c.Comm.FlagRicercaCom, 2);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());  // no box during a search
}

// The user switches offline while the caller waits: the exchange fails.
TEST(ModComm, OfflineDuranteLAttesaFallisce) {
  BancoCollegamento b(RAPIDO);
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.porta.RitardoRispostaUs = 50000;
  b.timer.DopoTick = [&](uint8_t) {
    if (b.c.Comm.ComState == COM_ATTESA && b.porta.Richieste.size() == 2) b.timer.RichiestaOffline = true;
  };
  EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2)));
  EXPECT_EQ(b.c.Comm.ComState, COM_OFFLINE);
  // Offline, a request goes nowhere.
  b.timer.DopoTick = nullptr;
  EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2)));
  EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM2), 1u);
  EXPECT_FALSE(b.c.Comm.IsOpen());
}

// A restart between two looks of the waiting caller (the main window picking another
// port): the link reopens and its keep-alive succeeds, but the caller's request got
// no reply: it fails.
TEST(ModComm, RiavvioTraDueControlliFallisce) {
  BancoCollegamento b(RAPIDO);
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.porta.Ecu = [](const std::string& r) { return static_cast<uint8_t>(r[3]) == CMD_READ_MEM2 ? "" : Eco(r); };
  bool fatto = false;
  b.timer.DopoTick = [&](uint8_t) {
    if (!fatto && b.c.Comm.ComState == COM_ATTESA) {
      fatto = true;
      b.c.Comm.ComState = COM_RIAVVIO;
    }
  };
  EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2)));
  EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM2), 1u);
}

// What an exchange's requester did not take never reaches the next taker: a failed
// exchange's requester finds no data, and the dropped entry is in the trace.
TEST(ModComm, CodaNonPassaDatiAltrui) {
  BancoCollegamento b(RAPIDO);
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  bool rispondi = true;
  b.porta.Ecu = [&](const std::string& r) {
    if (static_cast<uint8_t>(r[3]) != CMD_READ_COMP_GAS_TEMP) return Eco(r);
    return rispondi ? Risposta(CMD_READ_COMP_GAS_TEMP, "\xAA\xBB") : std::string();
  };
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_COMP_GAS_TEMP)));  // nobody takes it
  rispondi = false;
  EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_COMP_GAS_TEMP)));
  EXPECT_EQ(ModComm::EstraiDatoRicevuto(b.c), "");
  EXPECT_EQ(Conta(b.Eventi(), "CodaDatiRicevuti Drop AABB"), 1u) << b.Traccia();
}

// A keep-alive on the line when a request comes: the request waits for it, then goes.
TEST(ModComm, RichiestaDopoIlKeepAliveInCorso) {
  BancoCollegamento b(RAPIDO);
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.porta.RitardoRispostaUs = 50000;  // within the watchdog
  b.c.Comm.ScadenzaSilenzio = 0;
  b.orologio.EseguiFinche([&] { return b.c.Comm.ComState == COM_ATTESA; }, 1e6);
  ModComm::RispostaScambio r;
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2), &r));
  EXPECT_EQ(r.Risposta, Risposta(CMD_READ_MEM2));
  // A reply slower than 500 ms keeps the line: the next request is refused unsent.
  b.porta.RitardoRispostaUs = 900000;
  b.c.Comm.AttesaGlobale_usec = 2e6;
  b.c.Comm.ScadenzaSilenzio = 0;
  b.orologio.EseguiFinche([&] { return b.c.Comm.ComState == COM_ATTESA; }, 1e6);
  const size_t prima = b.porta.Richieste.size();
  EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2)));
  EXPECT_EQ(b.porta.Richieste.size(), prima) << b.Traccia();
}

// The ECU answers a frame late, after the watchdog, so that the link sends it again,
// and then answers that copy too. The next frame of the same command (another part of
// a table) must get its own reply, never the copy's answer; a frame of another command
// would refuse that answer by its echo and goes out at once.
TEST(ModComm, RispostaAllaCopiaNonPassaAlloScambioSeguente) {
  BancoCollegamento b(RAPIDO);
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  int primi = 0;
  b.porta.Ecu = [&](const std::string& r) -> std::string {
    if (static_cast<uint8_t>(r[3]) != CMD_READ_TBL_COR) return Eco(r);
    const std::string risposta = Risposta(CMD_READ_TBL_COR, std::string(4, r[4]));
    // The second part takes the ECU a while: the copy's answer comes alone before its reply.
    b.porta.RitardoRispostaUs = r[4] != 0 ? 30000 : 0;
    if (r[4] != 0) return risposta;
    if (primi++ == 0) {
      // 90 ms: past the watchdog (60 + 20 ms from the frame's end) and the copy.
      b.porta.Arriva(risposta, 90000);
      b.porta.Arriva(risposta, 90000 + 20000 + 260.0 * static_cast<double>(risposta.size()));
    }
    return {};
  };
  ModComm::RispostaScambio r;
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_TBL_COR, B({0x00, 0x30})), &r));
  EXPECT_EQ(r.Dati, std::string(4, '\0'));
  EXPECT_EQ(Inviate(b.porta, CMD_READ_TBL_COR), 2u);
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_TBL_COR, B({0x30, 0x30})), &r)) << b.Traccia();
  EXPECT_EQ(Hex(r.Dati), "30303030") << b.Traccia();
  EXPECT_EQ(Inviate(b.porta, CMD_READ_TBL_COR), 3u);

  // Another command after a late reply: no wait.
  primi = 0;
  b.porta.RitardoRispostaUs = 0;
  b.porta.Ecu = [&](const std::string& q) -> std::string {
    if (static_cast<uint8_t>(q[3]) == CMD_READ_TBL_COR && primi++ == 0) {
      b.porta.Arriva(Risposta(CMD_READ_TBL_COR, "late"), 90000);
      return {};
    }
    return static_cast<uint8_t>(q[3]) == CMD_READ_TBL_COR ? std::string() : Eco(q);
  };
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_TBL_COR, B({0x60, 0x30}))));
  const double fine = b.orologio.Microsecondi();
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2)));
  EXPECT_LT(b.porta.Scritti.back().Quando - fine, 60000);
}

// A spoiled reply costs one resend, and nothing more: the ECU's answer was read whole,
// so no late reply can follow and the next frame of the same command goes out at once.
// After a resend for silence the next frame of that command waits until the copy's
// reply wait is over, and no longer.
TEST(ModComm, RispostaGuastaCostaUnRinvio) {
  const struct {
    const char* Nome;
    std::function<std::string(const std::string&)> Guasta;  // empty: no reply
  } casi[] = {
      {"bad XOR",
       [](const std::string& r) {
         auto x = Eco(r);
         x.back() ^= 0x5A;
         return x;
       }},
      {"wrong echo", [](const std::string&) { return Risposta(CMD_READ_MEM3); }},
      {"254", [](const std::string& r) { return Risposta(static_cast<uint8_t>(r[3]), "", 254); }},
      {"255", [](const std::string&) { return Risposta(CMD_READ_MEM3, "", 255); }},
      {"silence", nullptr},
  };
  for (const auto& k : casi) {
    BancoCollegamento b(RAPIDO);
    b.AvviaTimer();
    ASSERT_TRUE(b.Connetti()) << k.Nome;
    bool guasta = true, risincronizza = false;
    b.porta.Ecu = [&](const std::string& r) -> std::string {
      if (static_cast<uint8_t>(r[3]) != CMD_READ_MEM2 || !guasta) return Eco(r);
      guasta = false;
      risincronizza = k.Guasta && ModComm::LeggiEsitoTrama(k.Guasta(r)) == 255;
      return k.Guasta ? k.Guasta(r) : std::string();
    };
    // The receiver, resynchronised, answers the first byte 0x02.
    b.porta.AlByte = [&](uint8_t byte) {
      if (risincronizza && byte == 0x02) {
        risincronizza = false;
        b.porta.Arriva(Risposta(0x02, "", 255));
      }
    };
    ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2))) << k.Nome << "\n" << b.Traccia();
    EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM2), 2u) << k.Nome;
    const double fine = b.orologio.Microsecondi();
    const double scadenzaCopia = b.c.Comm.ScadenzaWDog;
    const size_t scritti = b.porta.Scritti.size();
    ASSERT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2))) << k.Nome;
    EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM2), 3u) << k.Nome;
    ASSERT_GT(b.porta.Scritti.size(), scritti) << k.Nome;
    const double partenza = b.porta.Scritti[scritti].Quando;
    if (k.Guasta) {
      EXPECT_LT(partenza - fine, 2000) << k.Nome;
    } else {
      EXPECT_GE(partenza, scadenzaCopia) << k.Nome;
      EXPECT_LT(partenza - scadenzaCopia, 2000) << k.Nome;
    }
  }
}

// The port closed under an exchange, while its frame is written or its reply awaited:
// nothing more is written or asked on the closed port, the exchange fails at once
// rather than through eleven watchdogs, and the link restarts and finds the ECU again.
TEST(ModComm, PortaChiusaDuranteLoScambio) {
  for (const size_t dopo : {size_t{1}, size_t{5}}) {  // bytes of the frame written
    BancoCollegamento b(RAPIDO);
    b.AvviaTimer();
    ASSERT_TRUE(b.Connetti()) << dopo;
    size_t daScrivere = 0;
    bool chiusa = false;
    const size_t inizio = b.porta.Scritti.size();
    b.porta.AlByte = [&](uint8_t) {
      if (!chiusa && ++daScrivere == dopo) {
        chiusa = true;
        b.c.Comm.CloseComPort();
      }
    };
    const double t0 = b.orologio.Microsecondi();
    EXPECT_FALSE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2))) << dopo;
    EXPECT_LT(b.orologio.Microsecondi() - t0, 80000) << dopo;
    EXPECT_EQ(b.porta.Scritti.size(), inizio + dopo) << dopo;
    EXPECT_EQ(b.Traccia().find("ClearCommError"), std::string::npos) << b.Traccia();
    EXPECT_EQ(b.Traccia().find("WriteFile"), std::string::npos) << b.Traccia();
    b.porta.AlByte = nullptr;
    ASSERT_TRUE(b.Connetti()) << dopo;
    EXPECT_TRUE(ModComm::InviaEAttendiRisposta(b.c, Richiesta(CMD_READ_MEM2))) << dopo;
  }
}

// The program's clock: a wait up to the link's next tick runs that tick, once, and
// returns after it (an exchange's wait then sleeps as long as the link has nothing to
// do), inside a wait for the line; with no tick of its own it waits a millisecond.
TEST(OrologioSistema, AttesaDelTickLineaFinoAlTick) {
  OrologioSistema o;
  int tick = 0;
  bool inAttesa = true;
  o.TickLinea = [&] {
    ++tick;
    inAttesa = inAttesa && o.InAttesaLinea();
  };
  o.ProssimoTickLineaMs = [] { return 5; };
  const double inizio = o.Microsecondi();
  for (int i = 1; i <= 4; ++i) {
    o.AttendiTickLinea();
    EXPECT_EQ(tick, i);
  }
  // The first tick at once, then one every 5 ms.
  EXPECT_GE(o.Microsecondi() - inizio, 15000);
  EXPECT_TRUE(inAttesa);
  o.TickLinea = nullptr;
  const double prima = o.Microsecondi();
  o.AttendiTickLinea();
  EXPECT_GE(o.Microsecondi() - prima, 1000);
  EXPECT_EQ(tick, 4);
}

// A tick planned far off while the link was idle is brought forward when a wait
// begins in a state that needs it sooner (an exchange begun meanwhile): the reply is
// not read a whole idle sleep late.
TEST(OrologioSistema, TickLontanoAnticipatoDalloStatoNuovo) {
  OrologioSistema o;
  int tick = 0;
  int dovutoMs = 250;
  o.TickLinea = [&] { ++tick; };
  o.ProssimoTickLineaMs = [&] { return dovutoMs; };
  o.AttendiTickLinea();  // the idle tick: the next one planned 250 ms on
  ASSERT_EQ(tick, 1);
  dovutoMs = 2;
  const double inizio = o.Microsecondi();
  o.AttendiTickLinea();
  EXPECT_EQ(tick, 2);
  EXPECT_LT(o.Microsecondi() - inizio, 100000);
  // Likewise a long wait for the line runs its ticks at the new pace.
  dovutoMs = 250;
  o.AttendiTickLinea();
  dovutoMs = 5;
  const int prima = tick;
  o.AttendiLinea(60000);
  EXPECT_GE(tick - prima, 5);
}
