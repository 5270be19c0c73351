/*
 * Checks the listing of FTDI devices and the object that drives one, with pseudo-terminals in
 * place of hardware. The fixture fills a folder with FTn links and names it in GSK_FTDI_DIR, so
 * the variable has to be set before a test lists or opens. A test then opens a device by its index
 * in that folder and watches the line from the pseudo-terminal object: bytes through the master,
 * settings through LineaSlave. Two tests stand outside the fixture, one on an empty folder and one
 * on a sysfs-like tree passed by path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "common/platform/DispositiviFtdi.h"
#include "common/platform/Orologio.h"
#include "common/platform/PseudoTerminale.h"
#include "tests/common/platform/SupportoPty.h"
#include "tests/support/CartellaTemporanea.h"

using namespace Piattaforma;

namespace {

// GSK_FTDI_DIR with FT0 (description and serial beside it) and FT1 (none), both
// linked to pseudo-terminals, and an FT3 after a gap.
class FtdiSuPty : public ::testing::Test {
 protected:
  void SetUp() override {
    cartella_ = tmp_.Cartella("ftdi");
    setenv("GSK_FTDI_DIR", cartella_.c_str(), 1);
    ASSERT_TRUE(pty0_.Apri());
    ASSERT_TRUE(pty1_.Apri());
    ASSERT_TRUE(pty3_.Apri());
    // The links lead to the slave sides, so opening FT0 opens a terminal whose master the test
    // holds. FT2 is left out on purpose of the count: FT3 exists but must not be reached.
    ASSERT_EQ(symlink(pty0_.PercorsoSlave().c_str(), (cartella_ + "/FT0").c_str()), 0);
    ASSERT_EQ(symlink(pty1_.PercorsoSlave().c_str(), (cartella_ + "/FT1").c_str()), 0);
    ASSERT_EQ(symlink(pty3_.PercorsoSlave().c_str(), (cartella_ + "/FT3").c_str()), 0);
    // The two files end in CRLF and LF, so the exact comparisons later also show that line ends
    // are stripped.
    tmp_.Scrivi("ftdi/FT0.description", "GAS ECU CABLE\r\n");
    tmp_.Scrivi("ftdi/FT0.serial", "FT5X9KQ\n");
  }
  // The variable belongs to the whole process; left set, it would steer the tests that run
  // afterwards to this folder.
  void TearDown() override { unsetenv("GSK_FTDI_DIR"); }

  CartellaTemporanea tmp_;
  std::string cartella_;
  PseudoTerminale pty0_, pty1_, pty3_;
};

}  // namespace

TEST_F(FtdiSuPty, ElencoDallaCartella) {
  uint32_t n = 0;
  ASSERT_EQ(DispositiviFtdi::Conta(n), FT_OK);
  EXPECT_EQ(n, 2u) << "the list ends at the first missing number";
  std::string d, s;
  ASSERT_EQ(DispositiviFtdi::Descrizione(0, d), FT_OK);
  ASSERT_EQ(DispositiviFtdi::Seriale(0, s), FT_OK);
  EXPECT_EQ(d, "GAS ECU CABLE");
  EXPECT_EQ(s, "FT5X9KQ");
  // FT1 has no files beside it, which is no error. Both strings still hold FT0's values here, so
  // the empty results also show that the outputs are overwritten.
  ASSERT_EQ(DispositiviFtdi::Descrizione(1, d), FT_OK);
  ASSERT_EQ(DispositiviFtdi::Seriale(1, s), FT_OK);
  EXPECT_EQ(d, "");
  EXPECT_EQ(s, "");
  EXPECT_EQ(DispositiviFtdi::Descrizione(2, d), FT_DEVICE_NOT_FOUND);
  EXPECT_EQ(DispositiviFtdi::Seriale(2, s), FT_DEVICE_NOT_FOUND);

  // Overlong texts are cut to 63 and 15 characters, one short of 64 and 16. The files appear after
  // the first queries, so the listing must read them afresh.
  tmp_.Scrivi("ftdi/FT1.description", std::string(100, 'D'));
  tmp_.Scrivi("ftdi/FT1.serial", std::string(40, '7'));
  auto elenco = DispositiviFtdi::Elenca();
  ASSERT_EQ(elenco.size(), 2u);
  EXPECT_EQ(elenco[1].Descrizione.size(), 63u);
  EXPECT_EQ(elenco[1].Seriale.size(), 15u);
  EXPECT_EQ(elenco[1].Percorso, cartella_ + "/FT1");
}

TEST(DispositiviFtdi, NessunDispositivoNellaCartella) {
  CartellaTemporanea tmp;
  setenv("GSK_FTDI_DIR", tmp.Percorso().c_str(), 1);
  // Starts at 7 so that the zero can come only from the call. An empty folder counts as FT_OK with
  // no devices; it is opening index 0 that fails.
  uint32_t n = 7;
  EXPECT_EQ(DispositiviFtdi::Conta(n), FT_OK);
  EXPECT_EQ(n, 0u);
  DispositivoFtdi d;
  EXPECT_EQ(d.Apri(0), FT_DEVICE_NOT_FOUND);
  unsetenv("GSK_FTDI_DIR");
}

TEST_F(FtdiSuPty, AperturaImpostazioniEByte) {
  DispositivoFtdi d;
  ASSERT_EQ(d.Apri(0), FT_OK);
  EXPECT_EQ(d.Percorso(), cartella_ + "/FT0");
  ASSERT_EQ(d.ImpostaBaud(38400), FT_OK);
  ASSERT_EQ(d.ImpostaCaratteristiche(8, 0, 0), FT_OK);
  ASSERT_EQ(d.ImpostaControlloFlusso(FlussoFtdi::Nessuno, 0, 0), FT_OK);
  ASSERT_EQ(d.ImpostaTempi(50, 50), FT_OK);
  ASSERT_EQ(d.ImpostaCaratteri(0x7E, false, 0, false), FT_OK);
  ImpostazioniSeriale linea;
  ASSERT_TRUE(pty0_.LineaSlave(linea));
  EXPECT_EQ(linea.Baud, 38400);
  EXPECT_EQ(linea.BitDati, 8);
  EXPECT_EQ(linea.BitStop, 0);
  EXPECT_EQ(linea.Parita, 0);
  EXPECT_FALSE(linea.Flag & FlagSeriale::UscitaCts);

  ASSERT_EQ(d.ImpostaCaratteristiche(7, 2, 3), FT_OK);
  // 250000 has no B-constant in termios, so the rate must get through as a plain number. Setting
  // it after the stop bits also shows that a new rate leaves them alone.
  ASSERT_EQ(d.ImpostaBaud(250000), FT_OK);
  ASSERT_TRUE(pty0_.LineaSlave(linea));
  EXPECT_EQ(linea.Baud, 250000);
  EXPECT_EQ(linea.BitStop, 2);  // a pseudo-terminal keeps no data bits nor parity

  uint32_t scritti = 0;
  ASSERT_EQ(d.Scrivi("\x41\x02", 2, scritti), FT_OK);
  EXPECT_EQ(scritti, 2u);
  EXPECT_EQ(SupportoPty::Leggi(pty0_.Master(), 2, 1000000), "\x41\x02");

  SupportoPty::Scrivi(pty0_.Master(), "reply");
  uint32_t coda = 0;
  // All 5 bytes must be queued before the read is timed, or the measured time would include their
  // arrival.
  ASSERT_TRUE(SupportoPty::Attendi([&] { return d.StatoCoda(coda) == FT_OK && coda == 5; }));
  char buf[16];
  uint32_t letti = 0;
  // Asks for more than there is: the read time-out ends it, with FT_OK.
  int64_t t0 = MicrosecondiMonotoni();
  ASSERT_EQ(d.Leggi(buf, 10, letti), FT_OK);
  int64_t durata = MicrosecondiMonotoni() - t0;
  EXPECT_EQ(std::string(buf, letti), "reply");
  // The lower bound is the 50 ms set through ImpostaTempi, in microseconds; the upper one leaves
  // 200 ms of slack for a busy machine.
  EXPECT_GE(durata, 50000);
  EXPECT_LT(durata, 250000);

  SupportoPty::Scrivi(pty0_.Master(), "junk");
  ASSERT_TRUE(SupportoPty::Attendi([&] { return d.StatoCoda(coda) == FT_OK && coda == 4; }));
  ASSERT_EQ(d.Svuota(SvuotaFtdi::Ricezione | SvuotaFtdi::Trasmissione), FT_OK);
  ASSERT_EQ(d.StatoCoda(coda), FT_OK);
  EXPECT_EQ(coda, 0u);

  EXPECT_EQ(d.Chiudi(), FT_OK);
  EXPECT_EQ(d.Chiudi(), FT_INVALID_HANDLE);
}

TEST_F(FtdiSuPty, ValoriRifiutati) {
  DispositivoFtdi d;
  ASSERT_EQ(d.Apri(1), FT_OK);
  EXPECT_EQ(d.ImpostaCaratteristiche(8, 1, 0), FT_INVALID_PARAMETER) << "1.5 stop bits";
  EXPECT_EQ(d.UltimoErrore(), EINVAL);
  EXPECT_EQ(d.ImpostaCaratteristiche(6, 0, 0), FT_INVALID_PARAMETER);
  EXPECT_EQ(d.ImpostaCaratteristiche(8, 0, 5), FT_INVALID_PARAMETER);
  EXPECT_EQ(d.ImpostaBaud(0), FT_INVALID_BAUD_RATE);
  // A known mode the port cannot do gives FT_NOT_SUPPORTED, while a value that is no mode, such as
  // 0x0800 below, gives FT_INVALID_PARAMETER.
  EXPECT_EQ(d.ImpostaControlloFlusso(FlussoFtdi::DtrDsr, 0, 0), FT_NOT_SUPPORTED);
  EXPECT_EQ(d.ImpostaControlloFlusso(0x0800, 0, 0), FT_INVALID_PARAMETER);
  EXPECT_EQ(d.ImpostaCaratteri(0, false, 0x55, true), FT_NOT_SUPPORTED);
  EXPECT_EQ(d.Svuota(4), FT_INVALID_PARAMETER);
  // The refusals left the line as it was.
  ImpostazioniSeriale linea;
  ASSERT_TRUE(pty1_.LineaSlave(linea));
  // No rate was accepted on this object, so 9600 with 8 data bits is the line as Apri left it.
  EXPECT_EQ(linea.Baud, 9600);
  EXPECT_EQ(linea.BitDati, 8);
  EXPECT_EQ(linea.BitStop, 0);
  EXPECT_EQ(d.ImpostaControlloFlusso(FlussoFtdi::RtsCts, 0, 0), FT_OK);
  ASSERT_TRUE(pty1_.LineaSlave(linea));
  EXPECT_TRUE(linea.Flag & FlagSeriale::UscitaCts);
}

TEST_F(FtdiSuPty, DispositivoOccupatoOMancante) {
  DispositivoFtdi a, b;
  ASSERT_EQ(a.Apri(0), FT_OK);
  // The second object is refused while the first holds the terminal, and stays usable: it opens
  // device 1 further down.
  EXPECT_EQ(b.Apri(0), FT_DEVICE_NOT_OPENED);
  EXPECT_EQ(b.UltimoErrore(), EBUSY);
  EXPECT_EQ(a.Apri(1), FT_DEVICE_NOT_OPENED) << "one device per object";
  EXPECT_EQ(b.Apri(2), FT_DEVICE_NOT_FOUND);
  ASSERT_EQ(b.Apri(1), FT_OK);

  // A listed device whose node went away.
  std::filesystem::remove(cartella_ + "/FT1");
  // The replaced link leads nowhere. The result must be not found, unlike the FT_DEVICE_NOT_OPENED
  // of a device in use.
  ASSERT_EQ(symlink("/nonexistent/pts/99", (cartella_ + "/FT1").c_str()), 0);
  DispositivoFtdi c;
  EXPECT_EQ(c.Apri(1), FT_DEVICE_NOT_FOUND);

  DispositivoFtdi chiuso;
  uint32_t n;
  char buf[1];
  EXPECT_EQ(chiuso.StatoCoda(n), FT_INVALID_HANDLE);
  EXPECT_EQ(chiuso.Leggi(buf, 1, n), FT_INVALID_HANDLE);
  EXPECT_EQ(chiuso.Scrivi(buf, 1, n), FT_INVALID_HANDLE);
  EXPECT_EQ(chiuso.ImpostaBaud(38400), FT_INVALID_HANDLE);
}

TEST_F(FtdiSuPty, UnDispositivoStaccatoDaErroreDiIO) {
  DispositivoFtdi d;
  ASSERT_EQ(d.Apri(0), FT_OK);
  ASSERT_EQ(d.ImpostaTempi(50, 50), FT_OK);
  // Closing the master hangs up the slave, as pulling the cable would. The read must then fail
  // rather than look like a time-out, which is FT_OK with fewer bytes.
  pty0_.Chiudi();
  char buf[4];
  uint32_t n = 0;
  EXPECT_EQ(d.Leggi(buf, 4, n), FT_IO_ERROR);
  EXPECT_EQ(d.Scrivi("x", 1, n), FT_IO_ERROR);
  uint32_t coda;
  (void)d.StatoCoda(coda);
}

// The walk over sysfs, on a tree that has what a machine with three FTDI ports (one
// of them a two-port chip), a foreign adapter and an on-board UART would show.
TEST(DispositiviFtdi, ElencoDaSysfs) {
  CartellaTemporanea tmp;
  const std::string r = tmp.Percorso();
  // Writes the attributes of one USB device and returns its path relative to the root, for tty to
  // build on. The interface count gets a leading blank, so its reader has to skip it.
  auto usb = [&](const std::string& nome, const char* vendor, const char* prodotto, const char* seriale, int interfacce) {
    std::string d = "devices/pci0000:00/usb1/" + nome;
    tmp.Scrivi(d + "/idVendor", std::string(vendor) + "\n");
    tmp.Scrivi(d + "/product", std::string(prodotto) + "\n");
    tmp.Scrivi(d + "/serial", std::string(seriale) + "\n");
    tmp.Scrivi(d + "/bNumInterfaces", " " + std::to_string(interfacce) + "\n");
    return d;
  };
  // Adds one interface with its terminal: device 1-1.2 with interface 1 gives the folder
  // 1-1.2/1-1.2:1.1. The ASSERT inside leaves just this lambda, not the test.
  auto tty = [&](const std::string& dispositivo, int interfaccia, const std::string& nome) {
    std::string i = dispositivo + "/" + dispositivo.substr(dispositivo.rfind('/') + 1) + ":1." +
                    std::to_string(interfaccia);
    tmp.Scrivi(i + "/bInterfaceNumber", "0" + std::to_string(interfaccia) + "\n");
    std::string porta = tmp.Cartella(i + "/" + nome);
    tmp.Cartella("class/tty/" + nome);
    ASSERT_EQ(symlink(porta.c_str(), (r + "/class/tty/" + nome + "/device").c_str()), 0);
  };
  // The order is by device position, then interface. Port 1-1.2 must precede 1-1.10, which plain
  // text order would reverse, and the ttyUSB numbers run against it too.
  std::string due = usb("1-1.2", "0403", "Dual RS232", "FT55", 2);
  std::string dieci = usb("1-1.10", "0403", "FT232R USB UART", "A10K", 1);
  std::string altro = usb("1-1.3", "067b", "USB-Serial Controller", "", 1);
  tty(dieci, 0, "ttyUSB1");
  tty(due, 1, "ttyUSB0");
  tty(due, 0, "ttyUSB2");
  tty(altro, 0, "ttyUSB3");
  std::string uart = tmp.Cartella("devices/platform/serial8250/tty/ttyS0");
  tmp.Cartella("class/tty/ttyS0");
  ASSERT_EQ(symlink(uart.c_str(), (r + "/class/tty/ttyS0/device").c_str()), 0);
  tmp.Cartella("class/tty/tty0");  // a virtual console: no device at all

  auto elenco = DispositiviFtdi::ElencaDaSysfs(r, "/dev");
  // The foreign vendor, the UART and the console drop out. The two-interface chip gets A for
  // interface 0 and B for interface 1 on both texts; the single one keeps its texts unchanged.
  ASSERT_EQ(elenco.size(), 3u);
  EXPECT_EQ(elenco[0].Percorso, "/dev/ttyUSB2");
  EXPECT_EQ(elenco[0].Descrizione, "Dual RS232 A");
  EXPECT_EQ(elenco[0].Seriale, "FT55A");
  EXPECT_EQ(elenco[1].Percorso, "/dev/ttyUSB0");
  EXPECT_EQ(elenco[1].Descrizione, "Dual RS232 B");
  EXPECT_EQ(elenco[1].Seriale, "FT55B");
  EXPECT_EQ(elenco[2].Percorso, "/dev/ttyUSB1");
  EXPECT_EQ(elenco[2].Descrizione, "FT232R USB UART");
  EXPECT_EQ(elenco[2].Seriale, "A10K");
}
