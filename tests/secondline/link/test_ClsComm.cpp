// The second-line port object on a scripted line and a virtual clock: its members,
// the open of a COM port or an FTDI device with the handle file, the byte-by-byte
// send with its abort rules, the receive after the idle time, the trace groups of
// failed calls, and the checksum resynchronisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "common/ComandoEcu.h"
#include "tests/secondline/link/BancoCollegamento.h"

using namespace BancoSecondaLinea;

namespace {

// A link on COM1, open and idle, its settings from the file given, with no tick and
// an ECU that answers nothing by itself.
struct PortaAperta : BancoCollegamento {
  explicit PortaAperta(const char* setCom = "[Idle_usec]\r\n2000\r\n[AttesaGlobale_usec]\r\n60000\r\n")
      : BancoCollegamento(setCom) {
    porta.Ecu = nullptr;
    EXPECT_TRUE(c.Comm.SetComm());
    c.Comm.ComState = COM_LIBERA;
  }
};

std::vector<double> Intervalli(const std::vector<PortaFinta::ByteScritto>& b) {
  std::vector<double> v;
  for (size_t i = 1; i < b.size(); ++i) v.push_back(b[i].Quando - b[i - 1].Quando);
  return v;
}

}  // namespace

TEST(ClsComm, MembriConRegole) {
  BancoCollegamento b;
  ClsComm& m = b.c.Comm;
  EXPECT_EQ(m.ComState, COM_RICERCA);
  EXPECT_EQ(m.AdrFrmwarEcu, "00FFE000");
  EXPECT_EQ(m.Attesa_Silenzio, 4000);
  EXPECT_TRUE(m.Silenzio(4000, false));  // its deadline starts at 0

  for (int16_t n : {0, 10, -1}) {
    m.ImpostaComPort(n);
    EXPECT_EQ(m.ComPortNome(), "") << n;
  }
  m.ImpostaComPort(9);
  EXPECT_EQ(m.ComPortNome(), "COM9");
  m.UsbCom = true;
  EXPECT_EQ(m.ComPort(), 0);
  EXPECT_EQ(m.ComPortNome(), "COM9");
  m.UsbCom = false;
  EXPECT_EQ(m.ComPort(), 9);

  m.ImpostaNumWDogSend(-3);
  EXPECT_EQ(m.NumWDogSend(), 0);
  m.ImpostaErrInj(63, 7);
  m.ImpostaErrInj(64, 9);
  EXPECT_EQ(m.ErrInj(63), 7);
  EXPECT_EQ(m.ErrInj(64), 0);
  m.ErrInjClr();
  EXPECT_EQ(m.ErrInj(63), 0);

  // The periodic gate, open once the clock has moved on from the creation.
  EXPECT_FALSE(m.SendDelay(100));
  b.orologio.Attendi(1);
  EXPECT_TRUE(m.SendDelay(100));
  EXPECT_FALSE(m.SendDelay(100));
  b.orologio.Attendi(100001);
  EXPECT_TRUE(m.SendDelay(100));

  m.AggiornaIndVar(Risposta(CMD_GET_ADR_VAR, B({5, 6, 7})));
  EXPECT_EQ(m.IndVar[0], 5);
  EXPECT_EQ(m.IndVar[2], 7);
  EXPECT_EQ(m.IndVar[3], -1);
  EXPECT_EQ(m.IndVar[15], -1);
}

TEST(ClsComm, CompletezzaDellaRisposta) {
  BancoCollegamento b;
  const struct {
    std::string Buffer;
    bool Completa;
  } casi[] = {
      {Da("4201040900"), false},       {Da("42010409004E"), true},     {Da("42010409004E55"), true},
      {"", false},                     {Da("4201"), false},            {Da("420100"), true},
      {Da("4301040900"), false},       {Da("4202040900"), false},      {Da("55420104") + std::string(60, 'x'), false},
  };
  for (const auto& k : casi) {
    b.c.Comm.InBuffer = k.Buffer;
    EXPECT_EQ(b.c.Comm.CtrlEndRecive(), k.Completa) << Hex(k.Buffer);
  }
}

TEST(ClsComm, AperturaComELaLinea) {
  BancoCollegamento b("[Comport]\r\n3\r\n[DCB_fBitFields]\r\n4113\r\n");
  b.porta.ComPresenti = {3};
  ClsComm& m = b.c.Comm;
  ASSERT_TRUE(m.SetComm());
  EXPECT_TRUE(m.IsOpen());
  EXPECT_EQ(m.nPorta, PortaFinta::HANDLE_COM + 3);
  EXPECT_EQ(b.porta.Linea.Baud, 38400);
  EXPECT_EQ(b.porta.Linea.BitDati, 8);
  EXPECT_EQ(b.porta.Linea.Parita, 0);
  EXPECT_EQ(b.porta.Linea.BitStop, 0);
  EXPECT_EQ(b.porta.Linea.Flag, 4113u);
  EXPECT_EQ(b.porta.Tempi.IntervalloLettura, 5u);
  EXPECT_EQ(b.porta.Tempi.CostanteLettura, 0u);
  EXPECT_EQ(b.porta.Tempi.MoltiplicatoreScrittura, 5u);
  EXPECT_EQ(b.porta.Tempi.CostanteScrittura, 50u);
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/Handle.ini")), " 43 \r\n");
  EXPECT_TRUE(m.CloseComPort());
  EXPECT_FALSE(m.IsOpen());
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/Handle.ini")), "\r\n");

  // A port that cannot be named (0, above 9) or opened keeps no handle: the port does
  // not read open.
  for (int16_t n : {0, 10, 4}) {
    m.ImpostaComPort(n);
    EXPECT_FALSE(m.SetComm()) << n;
    EXPECT_FALSE(m.IsOpen()) << n;
    EXPECT_EQ(m.nPorta, 0) << n;
  }
  EXPECT_EQ(b.porta.Aperture, (std::vector<std::string>{"COM3", "COM4"}));
  // Nothing open: the close leaves the handle file alone.
  b.cartella.Scrivi("BIN/Handle.ini", " 12 \r\n");
  EXPECT_TRUE(m.CloseComPort());
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/Handle.ini")), " 12 \r\n");
}

TEST(ClsComm, FileHandleChiudeSoloIlProprio) {
  BancoCollegamento b;
  ClsComm& m = b.c.Comm;
  // The port held, its number in the file, but not written by this process (as an
  // earlier run's number that the system has handed out again): never closed.
  ASSERT_TRUE(b.porta.ApriCom(1));
  b.cartella.Scrivi("BIN/Handle.ini", " 41 \r\n");
  EXPECT_FALSE(m.SetComm());
  EXPECT_EQ(b.porta.HandleCom(), 41);
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/Handle.ini")), " 41 \r\n");
  b.porta.ChiudiCom();

  // Written by this process and still held: a second open of the busy port closes it,
  // and the next open works.
  ASSERT_TRUE(m.SetComm());
  EXPECT_FALSE(m.SetComm());
  EXPECT_EQ(b.porta.HandleCom(), -1);
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/Handle.ini")), "\r\n");
  EXPECT_TRUE(m.SetComm());
  m.CloseComPort();

  // 0, a negative number, text, blanks: nothing closed, the file unchanged.
  for (const char* riga : {" 0 \r\n", " -41 \r\n", "abc\r\n", "   \r\n"}) {
    ASSERT_TRUE(b.porta.ApriCom(1));
    b.cartella.Scrivi("BIN/Handle.ini", riga);
    EXPECT_FALSE(m.SetComm()) << riga;
    EXPECT_EQ(b.porta.HandleCom(), 41) << riga;
    EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/Handle.ini")), riga);
    b.porta.ChiudiCom();
  }
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
}

TEST(ClsComm, FileHandleNonScrivibileNonFermaLApertura) {
  BancoCollegamento b;
  // "Handle.ini" cannot be written (here a folder stands in its place).
  b.cartella.Cartella("BIN/Handle.ini");
  ASSERT_TRUE(b.c.Comm.SetComm());
  EXPECT_TRUE(b.c.Comm.IsOpen());
  EXPECT_EQ(b.porta.Linea.Baud, 38400);  // the set-up went on
  const auto e = b.Eventi();
  EXPECT_TRUE(std::any_of(e.begin(), e.end(), [](const std::string& r) { return r.rfind("ScriviFileHandle Error ", 0) == 0; }))
      << b.Traccia();
  EXPECT_TRUE(b.c.Comm.CloseComPort());
  EXPECT_FALSE(b.c.Comm.IsOpen());
}

TEST(ClsComm, AperturaFtdi) {
  BancoCollegamento b("[UsbCom]\r\n1\r\n");
  b.porta.NumeroFtdi = 2;
  b.c.IndiceDispositivoUsb = 1;
  ClsComm& m = b.c.Comm;
  ASSERT_TRUE(m.SetComm());
  EXPECT_EQ(m.LngHand, PortaFinta::HANDLE_FTDI + 1);
  EXPECT_TRUE(m.IsOpen());
  EXPECT_FALSE(ModGlobFunct::EsisteFile(b.cartella.File("BIN/Handle.ini")));
  m.CloseComPort();
  EXPECT_EQ(m.LngHand, 0);
  // A set-up step that fails: false, the device held until the next close.
  b.porta.Fallisci("ImpostaBaudFtdi", EIO);
  EXPECT_FALSE(m.SetComm());
  EXPECT_EQ(b.porta.HandleFtdi(), PortaFinta::HANDLE_FTDI + 1);
  m.CloseComPort();
  EXPECT_EQ(b.porta.HandleFtdi(), -1);
}

TEST(ClsComm, InvioByteAByteConLePause) {
  PortaAperta b;
  ClsComm& m = b.c.Comm;
  const double inizio = b.orologio.Microsecondi();
  const std::string trama = Richiesta(CMD_READ_MEM2);
  ASSERT_TRUE(m.SendMsg(trama));
  EXPECT_EQ(b.porta.Scritto(), trama);
  for (double g : Intervalli(b.porta.Scritti)) EXPECT_DOUBLE_EQ(g, 500);
  const double fine = inizio + 5 * 500;
  EXPECT_DOUBLE_EQ(b.orologio.Microsecondi(), fine);
  EXPECT_EQ(m.ComState, COM_ATTESA);
  EXPECT_EQ(m.OutBuffer, trama);
  EXPECT_DOUBLE_EQ(m.InizioRicezione, fine + 2000);
  EXPECT_DOUBLE_EQ(m.ScadenzaWDog, fine + 60000 + 2000);
  EXPECT_EQ(b.Eventi().back(), "T 4102030D4D");
  EXPECT_EQ(b.Eventi()[b.Eventi().size() - 2], "CMD_READ_MEM2");

  // The reply is read only Idle_usec after the end of the send.
  b.porta.Arriva(Eco(trama));
  b.orologio.Attendi(1999);
  EXPECT_FALSE(m.ReciveMsg());
  EXPECT_TRUE(m.InBuffer.empty());
  b.orologio.Attendi(1);
  EXPECT_TRUE(m.ReciveMsg());
  EXPECT_EQ(m.InBuffer, Eco(trama));
  EXPECT_TRUE(m.CtrlEndRecive());

  // An empty frame writes nothing and waits for a reply all the same.
  m.ComState = COM_LIBERA;
  b.porta.Scritti.clear();
  ASSERT_TRUE(m.SendMsg(""));
  EXPECT_TRUE(b.porta.Scritti.empty());
  EXPECT_EQ(m.ComState, COM_ATTESA);
  EXPECT_EQ(b.Eventi().back(), "T ");
}

TEST(ClsComm, InvioConLaLineaOccupata) {
  PortaAperta b;
  ClsComm& m = b.c.Comm;
  m.ComState = COM_ATTESA;
  m.OutBuffer = "x";
  const double inizio = b.orologio.Microsecondi();
  EXPECT_FALSE(m.SendMsg(Richiesta(CMD_READ_MEM2)));
  EXPECT_GE(b.orologio.Microsecondi() - inizio, 500000);
  EXPECT_TRUE(b.porta.Scritti.empty());
  EXPECT_EQ(m.ComState, COM_ATTESA);
  EXPECT_EQ(m.OutBuffer, "x");
}

TEST(ClsComm, ByteInArrivoInterrompono) {
  // COM: a byte already waiting aborts before the first byte: nothing written, the
  // input discarded after the reply wait, "D " with the whole frame.
  {
    PortaAperta b;
    ClsComm& m = b.c.Comm;
    b.porta.Arriva("\x55");
    const double inizio = b.orologio.Microsecondi();
    ASSERT_TRUE(m.SendMsg(Richiesta(CMD_READ_MEM2)));
    EXPECT_TRUE(b.porta.Scritti.empty());
    EXPECT_EQ(b.porta.InArrivo(), 0u);
    EXPECT_GE(b.orologio.Microsecondi() - inizio, 60000);
    EXPECT_EQ(m.ComState, COM_ATTESA);
    EXPECT_EQ(b.Eventi().back(), "D 4102030D4D");
  }
  // FTDI: bytes that come before the last byte do not stop it; before an earlier one
  // they do.
  for (int dopo : {4, 1}) {
    BancoCollegamento b("[UsbCom]\r\n1\r\n[AttesaGlobale_usec]\r\n60000\r\n");
    b.porta.NumeroFtdi = 1;
    ClsComm& m = b.c.Comm;
    ASSERT_TRUE(m.SetComm());
    m.ComState = COM_LIBERA;
    b.porta.Ecu = nullptr;
    b.porta.Arriva("\x55", dopo * 500 - 100);  // before the queue check of byte `dopo` (from 0)
    ASSERT_TRUE(m.SendMsg(Richiesta(CMD_READ_MEM2)));
    if (dopo == 4) {
      EXPECT_EQ(b.porta.Scritto(), Richiesta(CMD_READ_MEM2));
      EXPECT_EQ(b.Eventi().back(), "T 4102030D4D");
    } else {
      EXPECT_EQ(b.porta.Scritti.size(), 1u);
      EXPECT_EQ(b.Eventi().back(), "D 4102030D4D");
    }
  }
}

// Each failed call: its group of trace lines (numbers in hexadecimal), then the send's
// or the receive's "H " line with the error in decimal.
TEST(ClsComm, GruppiDiTracciaDelleChiamateFallite) {
  const std::string t = "4102030D4D";
  const struct {
    const char* Nome;
    bool Usb;
    const char* Chiamata;
    bool Ricezione;
    std::vector<std::string> Righe;
  } casi[] = {
      {"ClearCommError Send", false, "StatoCom", false,
       {"ClearCommError Send", "lpErrors 0", "GetLastError 1B", "LastDllError 1B", "CMD_READ_MEM2", "T " + t}},
      {"WriteFile Send", false, "ScriviCom", false,
       {"WriteFile Send", "lpErrors 0", "GetLastError 1B", "LastDllError 1B", "H 27" + t}},
      {"ClearCommError Recive", false, "StatoCom", true,
       {"ClearCommError Recive ", "lpErrors 0", "GetLastError 1B", "LastDllError 1B", "H 27 "}},
      {"ReadFile Recive", false, "LeggiCom", true,
       {"ReadFile Recive", "lpErrors 0", "GetLastError 1B", "LastDllError 1B", "H 27 "}},
      {"FT_GetQueueStatus Send", true, "StatoCodaFtdi", false,
       {"FT_GetQueueStatus Send", "FtStatus_Val 4", "LastDllError 1B", "CMD_READ_MEM2", "T " + t}},
      {"FT_Write Send", true, "ScriviFtdi", false,
       {"FT_Write Send", "FtStatus_Val 4", "LastDllError 1B", "H 27" + t}},
      {"FT_GetQueueStatus Recive", true, "StatoCodaFtdi", true,
       {"FT_GetQueueStatus Recive", "FtStatus_Val 4", "LastDllError 1B", "H 27 "}},
      {"FT_Read Recive", true, "LeggiFtdi", true,
       {"FT_Read Recive", "FtStatus_Val 4", "LastDllError 1B", "H 27 "}},
  };
  for (const auto& k : casi) {
    BancoCollegamento b(k.Usb ? "[UsbCom]\r\n1\r\n[Idle_usec]\r\n0\r\n" : "[Idle_usec]\r\n0\r\n");
    b.porta.NumeroFtdi = 1;
    // The settings were read before the device was there, which they said.
    b.messaggi.Svuota();
    b.porta.Ecu = nullptr;
    ClsComm& m = b.c.Comm;
    ASSERT_TRUE(m.SetComm()) << k.Nome;
    m.ComState = COM_LIBERA;
    if (k.Ricezione) {
      ASSERT_TRUE(m.SendMsg(Richiesta(CMD_READ_MEM2)));
      b.porta.Arriva("\x42");
    }
    b.porta.Fallisci(k.Chiamata, EIO + 22);  // 27: a number that shows hex and decimal apart
    if (k.Ricezione) {
      EXPECT_TRUE(m.ReciveMsg()) << k.Nome;
    } else {
      ASSERT_TRUE(m.SendMsg(Richiesta(CMD_READ_MEM2))) << k.Nome;
    }
    const auto e = b.Eventi();
    ASSERT_GE(e.size(), k.Righe.size()) << k.Nome;
    EXPECT_EQ(std::vector<std::string>(e.end() - static_cast<long>(k.Righe.size()), e.end()), k.Righe)
        << k.Nome << "\n" << b.Traccia();
    EXPECT_TRUE(b.messaggi.Mostrati().empty()) << k.Nome;
  }
}

TEST(ClsComm, PulizieDelleCode) {
  PortaAperta b;
  b.porta.Arriva("abc");
  b.c.Comm.CleanInputCom();
  EXPECT_EQ(b.porta.InArrivo(), 0u);
  b.c.Comm.CleanOutputCom();
  EXPECT_EQ(b.porta.SvuotamentiCom, 1);  // the COM output is purged too
}

// With the default idle time (100 ms), longer than the 50 ms pass, no pass reads: the
// byte 0x02 goes out 132 times.
TEST(ClsComm, RisincronizzazioneConIValoriPredefiniti) {
  BancoCollegamento b("");
  b.porta.Ecu = nullptr;
  ClsComm& m = b.c.Comm;
  ASSERT_TRUE(m.SetComm());
  m.ComState = COM_LIBERA;
  const std::string richiesta = Richiesta(CMD_READ_MEM2);
  ASSERT_TRUE(m.SendMsg(richiesta));
  b.porta.Scritti.clear();
  const double inizio = b.orologio.Microsecondi();
  m.RirpistinaErroreCheckSum();
  EXPECT_EQ(b.porta.Scritto(), std::string(132, '\x02'));
  for (double g : Intervalli(b.porta.Scritti)) EXPECT_DOUBLE_EQ(g, 500 + 50000);
  EXPECT_NEAR(b.orologio.Microsecondi() - inizio, 132 * 50500.0, 1);
  EXPECT_TRUE(m.InBuffer.empty());
  EXPECT_EQ(m.OutBuffer, richiesta);
  EXPECT_EQ(m.ComState, COM_ATTESA);
  EXPECT_EQ(Conta(b.Eventi(), "T 02"), 132u);
}

// With an idle time below the pass, the loop ends at the first pass after which the
// ECU had answered.
TEST(ClsComm, RisincronizzazioneFinoAllaRisposta) {
  BancoCollegamento b("[Idle_usec]\r\n20000\r\n");
  b.porta.Ecu = nullptr;
  ClsComm& m = b.c.Comm;
  ASSERT_TRUE(m.SetComm());
  m.ComState = COM_LIBERA;
  const std::string richiesta = Richiesta(CMD_READ_MEM2);
  ASSERT_TRUE(m.SendMsg(richiesta));
  b.porta.Scritti.clear();
  // The ECU answers during the third pass, after its byte.
  b.porta.Arriva(Risposta(0x02, "", 255), 2 * 50500 + 1000);
  m.RirpistinaErroreCheckSum();
  EXPECT_EQ(b.porta.Scritto(), std::string(3, '\x02'));
  EXPECT_EQ(m.InBuffer, Risposta(0x02, "", 255));
  EXPECT_EQ(m.OutBuffer, richiesta);
}
