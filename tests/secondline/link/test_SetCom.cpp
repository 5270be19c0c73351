// The second-line tool's communication settings file: the twelve keys with their
// defaults and forms, the values that do not convert, and the rewrite that keeps
// every other line the file held (the launcher reads its own entries there).
#include <gtest/gtest.h>

#include "tests/secondline/link/BancoCollegamento.h"

namespace {

// The file WriteSetCom writes for the defaults, before the lines it keeps.
std::string Predefinito(const std::string& radice, const std::string& comport = "1", const std::string& usb = " 0 ",
                        const std::string& ricerca = " 255 ", const std::string& globale = "4000000") {
  return "[Setport]\r\n38400,N,8,1\r\n[Comport]\r\n" + comport + "\r\n[MemoPath]\r\n" + radice +
         "\r\n[Titolo]\r\nDefault Setting\r\n[AttesaByteTx_usec]\r\n500\r\n[AttesaGlobale_usec]\r\n" + globale +
         "\r\n[MolAttesaGlobale]\r\n500\r\n[Idle_usec]\r\n100000\r\n[NumResend]\r\n10\r\n[UsbCom]\r\n" + usb +
         "\r\n[SearchCom]\r\n" + ricerca + "\r\n[DCB_fBitFields]\r\n0\r\n";
}

void Predefiniti(const ClsComm& m, const std::string& memoPath) {
  EXPECT_EQ(m.ParametriPorta, "38400,N,8,1");
  EXPECT_EQ(m.ComPort(), 1);
  EXPECT_EQ(m.MemoPath, memoPath);
  EXPECT_EQ(m.Titolo, "Default Setting");
  EXPECT_EQ(m.AttesaByteTx_usec, 500);
  EXPECT_EQ(m.AttesaGlobaleDefault_usec, 4000000);
  EXPECT_EQ(m.AttesaGlobale_usec, 4000000);
  EXPECT_EQ(m.MolAttesaGlobale, 500);
  EXPECT_EQ(m.Idle_usec, 100000);
  EXPECT_EQ(m.NumReSend, 10);
  EXPECT_FALSE(m.UsbCom);
  EXPECT_EQ(m.DCB_fBitFields, 0);
}

}  // namespace

TEST(SetComSecondaLinea, SenzaFileOVuoto) {
  {
    BancoCollegamento b(nullptr);
    Predefiniti(b.c.Comm, b.cartella.Percorso());
    EXPECT_EQ(b.c.Comm.FlagRicercaCom, 0);  // a search, FTDI devices first
    EXPECT_TRUE(b.c.Comm.MemoDatiCom);
    EXPECT_FALSE(ModGlobFunct::EsisteFile(b.cartella.File("BIN/SetCom.ini")));
  }
  {
    BancoCollegamento b("");
    Predefiniti(b.c.Comm, b.cartella.Percorso());
    EXPECT_EQ(b.c.Comm.FlagRicercaCom, 255);  // the configured port, COM1
    EXPECT_FALSE(b.c.Comm.MemoDatiCom);
    EXPECT_TRUE(b.messaggi.Mostrati().empty());
  }
}

TEST(SetComSecondaLinea, ChiaviEValori) {
  BancoCollegamento b(
      "  [comport]  \r\n  4  \n[SETPORT]\r\n9600,E,7,2\r\n[Titolo]\r\n  Banco  \r\n[AttesaByteTx_usec]\r\n250\r\n"
      "[AttesaGlobale_usec]\r\n60000\r\n[MolAttesaGlobale]\r\n3\r\n[Idle_usec]\r\n2500.5\r\n[NumResend]\r\n2\r\n"
      "[SearchCom]\r\n3\r\n[DCB_fBitFields]\r\n-5\r\n[MemoPath]\r\n[UsbCom]\r\n"
      "; a comment is passed over\r\n[Sconosciuta]\r\n1\r\n");
  const ClsComm& m = b.c.Comm;
  EXPECT_EQ(m.ComPort(), 4);
  EXPECT_EQ(m.ParametriPorta, "9600,E,7,2");
  EXPECT_EQ(m.Titolo, "Banco");
  EXPECT_EQ(m.AttesaByteTx_usec, 250);
  EXPECT_EQ(m.AttesaGlobaleDefault_usec, 60000);
  EXPECT_EQ(m.AttesaGlobale_usec, 60000);
  EXPECT_EQ(m.MolAttesaGlobale, 3);
  EXPECT_EQ(m.Idle_usec, 2500);  // halves to even
  EXPECT_EQ(m.NumReSend, 2);
  EXPECT_EQ(m.FlagRicercaCom, 3);
  EXPECT_EQ(m.DCB_fBitFields, -5);
  // A key's value line is consumed even when it is a key: "[UsbCom]" became the path.
  EXPECT_EQ(m.MemoPath, "[UsbCom]");
  EXPECT_FALSE(m.UsbCom);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());

  // Only "1" turns the FTDI device on.
  for (const char* valore : {"0", "yes", "true", "2", " 1 "}) {
    BancoCollegamento u((std::string("[UsbCom]\r\n") + valore + "\r\n").c_str());
    EXPECT_EQ(u.c.Comm.UsbCom, std::string(valore) == " 1 ") << valore;
  }
}

// A value line that does not convert: one box, one sentence naming the file (as the
// system writes its path), the key and what it holds, control bytes written out and
// nothing cut at a NUL; the member keeps its value and the reading goes on.
TEST(SetComSecondaLinea, ValoreNonConvertibile) {
  struct Caso {
    std::string Testo;
    const char* Detto;  // what the box says of the key
  } casi[] = {
      {"[Comport]\r\nquattro\r\n[Idle_usec]\r\n2000\r\n", "the key [Comport] holds \"quattro\", not a number"},
      {"[Comport]\r\n40000\r\n[Idle_usec]\r\n2000\r\n", "the key [Comport] holds \"40000\", a number out of its range"},
      {"[Comport]\r\n\r\n[Idle_usec]\r\n2000\r\n", "the key [Comport] holds an empty value line"},
      {std::string("[Comport]\r\n4\x01\0x\x7F\r\n[Idle_usec]\r\n2000\r\n", 37),
       "the key [Comport] holds \"4\\x01\\x00x\\x7F\", not a number"},
      {"[NumResend]\r\n70000\r\n[Idle_usec]\r\n2000\r\n",
       "the key [NumResend] holds \"70000\", a number out of its range"},
      {"[SearchCom]\r\n256\r\n[Idle_usec]\r\n2000\r\n", "the key [SearchCom] holds \"256\", a number out of its range"},
      {"[Idle_usec]\r\n2000\r\n[Comport]", "the key [Comport] on the last line has no value line"},
  };
  for (const Caso& caso : casi) {
    BancoCollegamento b(nullptr);
    b.cartella.Scrivi("BIN/SetCom.ini", caso.Testo);
    b.c.Comm.ReadSetCom("\\BIN\\SetCom.ini");
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u) << caso.Testo;
    const std::string& testo = b.messaggi.Mostrati()[0].Testo;
    EXPECT_EQ(testo, "In the settings file " + b.cartella.Percorso() + "/BIN/SetCom.ini, " + caso.Detto +
                         ": the setting keeps its value.");
    // The member keeps its value, and the reading goes on.
    EXPECT_EQ(b.c.Comm.ComPort(), 1) << caso.Testo;
    EXPECT_EQ(b.c.Comm.NumReSend, 10) << caso.Testo;
    EXPECT_EQ(b.c.Comm.FlagRicercaCom, 255) << caso.Testo;
    EXPECT_EQ(b.c.Comm.Idle_usec, 2000) << caso.Testo;
  }
}

// Values the link can never connect with are said at once, the file and the key named,
// and kept as they are; a search, or a USB cable that is there, says nothing.
TEST(SetComSecondaLinea, ValoriCheNonPossonoCollegare) {
  struct Caso {
    const char* Testo;
    uint32_t Ftdi;      // FTDI devices attached
    const char* Detto;  // what the box says, "" for no box
  } casi[] = {
      {"[Comport]\r\n140\r\n", 0,
       "the key [Comport] holds 140, and this program opens COM1 to COM9 only: it cannot connect until a port is "
       "chosen in Project > Device."},
      {"[Comport]\r\n-3\r\n", 0, "the key [Comport] holds -3, and this program opens COM1 to COM9 only"},
      {"[Comport]\r\n0\r\n", 0, "the key [Comport] holds 0, and this program opens COM1 to COM9 only"},
      {"[AttesaGlobale_usec]\r\n0\r\n", 0, "the key [AttesaGlobale_usec] holds 0: with no time to wait"},
      {"[AttesaGlobale_usec]\r\n-5\r\n", 0, "the key [AttesaGlobale_usec] holds -5: with no time to wait"},
      {"[UsbCom]\r\n1\r\n", 0,
       "the key [UsbCom] chooses the USB cable, and no USB cable (FTDI device) is attached: plug it in, or choose a "
       "COM port in Project > Device."},
      {"[UsbCom]\r\n1\r\n", 1, ""},
      // The FTDI device in use: the port number is not looked at.
      {"[UsbCom]\r\n1\r\n[Comport]\r\n140\r\n", 1, ""},
      {"[Comport]\r\n140\r\n[SearchCom]\r\n3\r\n", 0, ""},
      {"[Comport]\r\n9\r\n", 0, ""},
  };
  for (const Caso& caso : casi) {
    BancoCollegamento b(nullptr);
    b.porta.NumeroFtdi = caso.Ftdi;
    b.cartella.Scrivi("BIN/SetCom.ini", caso.Testo);
    b.c.Comm.ReadSetCom("\\BIN\\SetCom.ini");
    if (!*caso.Detto) {
      EXPECT_TRUE(b.messaggi.Mostrati().empty()) << caso.Testo << b.messaggi.Mostrati()[0].Testo;
      continue;
    }
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u) << caso.Testo;
    EXPECT_EQ(b.messaggi.Mostrati()[0].Testo.rfind(
                  "In the settings file " + b.cartella.Percorso() + "/BIN/SetCom.ini, " + caso.Detto, 0),
              0u)
        << b.messaggi.Mostrati()[0].Testo;
  }
  BancoCollegamento b("[Comport]\r\n140\r\n");
  EXPECT_EQ(b.c.Comm.ComPortMemorizzato(), 140);
}

TEST(SetComSecondaLinea, ScritturaRiparaENonScriveLAttesaAlzata) {
  BancoCollegamento b("[Comport]\r\n0\r\n[AttesaGlobale_usec]\r\n60000\r\n[Titolo]\r\n\r\n[AttesaByteTx_usec]\r\n-1\r\n");
  ClsComm& m = b.c.Comm;
  EXPECT_EQ(m.ComPort(), 0);  // read as it is: the open fails
  m.AttesaGlobale_usec = 60000 * m.MolAttesaGlobale;  // a caller's slow command
  EXPECT_EQ(m.WriteSetCom("\\BIN\\SetCom.ini"), 0);
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/SetCom.ini")),
            Predefinito(b.cartella.Percorso(), "1", " 0 ", " 255 ", "60000"));
  EXPECT_EQ(m.ComPort(), 1);
}

TEST(SetComSecondaLinea, AndataERitornoConLeRigheDelLauncher) {
  const std::string lanciatore =
      "; Communication settings of the second-line tool\r\n[CRIPT PROTO]\r\n0\r\n[FIRMWARE]\r\n"
      "42012A2100020514122010503930352043555354412043303030312020202020202020202020202020202007\r\n"
      "[VersioneEcuFault]\r\n420104210003\r\n";
  BancoCollegamento b(("[Comport]\r\n3\r\n" + lanciatore + "[Idle_usec]\r\n20000\n").c_str());
  ClsComm& m = b.c.Comm;
  m.UsbCom = true;  // the FTDI device: "[Comport]" keeps the number stored
  m.FlagRicercaCom = 0;
  m.DCB_fBitFields = 0x1011;
  m.WriteSetCom("\\BIN\\SetCom.ini");
  const std::string scritto = LeggiTutto(b.cartella.File("BIN/SetCom.ini"));
  std::string atteso = Predefinito(b.cartella.Percorso(), "3", " 1 ", " 0 ");
  atteso.replace(atteso.find("[Idle_usec]\r\n100000"), 19, "[Idle_usec]\r\n20000");
  atteso.replace(atteso.find("[DCB_fBitFields]\r\n0"), 19, "[DCB_fBitFields]\r\n4113");
  EXPECT_EQ(scritto, atteso + lanciatore);

  // Read back: the same members.
  ContestoSecondaLinea altro(b.cartella.Percorso(), b.orologio, b.porta);
  altro.Comm.ReadSetCom("\\BIN\\SetCom.ini");
  EXPECT_TRUE(altro.Comm.UsbCom);
  EXPECT_EQ(altro.Comm.ComPortMemorizzato(), 3);
  EXPECT_EQ(altro.Comm.FlagRicercaCom, 0);
  EXPECT_EQ(altro.Comm.Idle_usec, 20000);
  EXPECT_EQ(altro.Comm.DCB_fBitFields, 0x1011);
  EXPECT_EQ(altro.Comm.MemoPath, b.cartella.Percorso());
  // A second rewrite gives the same file.
  altro.Comm.WriteSetCom("\\BIN\\SetCom.ini");
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/SetCom.ini")), scritto);
}

// The installed file: the defaults, read without a box; rewritten, it is the same file
// with the root folder in "[MemoPath]", the comments and the launcher's lines kept.
TEST(SetComSecondaLinea, FileInstallato) {
  const std::string installato = LeggiTutto(GSK_SOURCE_DIR "/data/ZU740/BIN/SetCom.ini");
  ASSERT_FALSE(installato.empty());
  BancoCollegamento b(installato.c_str());
  Predefiniti(b.c.Comm, "");  // empty: the root folder once written
  EXPECT_EQ(b.c.Comm.FlagRicercaCom, 255);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  b.c.Comm.WriteSetCom("\\BIN\\SetCom.ini");
  std::string atteso = installato;
  atteso.replace(atteso.find("[MemoPath]\r\n\r\n"), 14, "[MemoPath]\r\n" + b.cartella.Percorso() + "\r\n");
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/SetCom.ini")), atteso);
}
