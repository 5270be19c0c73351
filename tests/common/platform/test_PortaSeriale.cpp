/*
 * Checks the serial port object against a pseudo-terminal: the port opens the slave as COM3 while
 * the test plays the far end through the master. The fixture links COM3 into a folder and names it
 * in GSK_PORTE_DIR, which has to happen before a port is opened; apart from opening, calls on a
 * closed port report NonAperta. The tests go from numbers and paths through exclusive opening,
 * settings, transfer and time-outs to a line that disappears. The last one needs no terminal: it
 * checks the translation between line settings and termios words in both directions.
 */
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/platform/Orologio.h"
#include "common/platform/PortaSeriale.h"
#include "common/platform/PseudoTerminale.h"
#include "common/platform/Terminale_linux.h"
#include "tests/common/platform/SupportoPty.h"
#include "tests/support/CartellaTemporanea.h"

using namespace Piattaforma;

namespace {

// A folder of COM entries (GSK_PORTE_DIR) with COM3 linked to a fresh pseudo-terminal.
class PortaSuPty : public ::testing::Test {
 protected:
  void SetUp() override {
    cartella_ = tmp_.Cartella("porte");
    setenv("GSK_PORTE_DIR", cartella_.c_str(), 1);
    std::string errore;
    ASSERT_TRUE(pty_.Apri(&errore)) << errore;
    // Opening COM3 through this link reaches the slave, so what the port writes can be read from
    // the master.
    ASSERT_EQ(symlink(pty_.PercorsoSlave().c_str(), (cartella_ + "/COM3").c_str()), 0);
  }
  // The variable is shared by the whole process, and PercorsoCom follows another rule once it is
  // gone.
  void TearDown() override { unsetenv("GSK_PORTE_DIR"); }

  // Reads the line through the pseudo-terminal object, so a test does not have to rely on what the
  // port says of itself. EXPECT is used because ASSERT cannot stand in a function that returns a
  // value.
  ImpostazioniSeriale Linea() {
    ImpostazioniSeriale l;
    EXPECT_TRUE(pty_.LineaSlave(l));
    return l;
  }

  CartellaTemporanea tmp_;
  std::string cartella_;
  PseudoTerminale pty_;
};

int64_t Ora() { return MicrosecondiMonotoni(); }

}  // namespace

TEST(PortaSeriale, RegolaDeiNumeriSenzaCartella) {
  // The fixed numbering applies without a folder, so a variable inherited from the environment has
  // to go first. COM33 is then ttyUSB0 and COM64 ttyUSB31; numbers outside 1 to 100 give an empty
  // path.
  unsetenv("GSK_PORTE_DIR");
  struct {
    int com;
    const char* dispositivo;
  } casi[] = {
      {1, "/dev/ttyS0"},     {32, "/dev/ttyS31"},   {33, "/dev/ttyUSB0"}, {64, "/dev/ttyUSB31"},
      {65, "/dev/ttyACM0"},  {97, "/dev/rfcomm0"},  {100, "/dev/rfcomm3"}, {0, ""},
      {101, ""},             {-4, ""},
  };
  for (const auto& c : casi) EXPECT_EQ(PortaSeriale::PercorsoCom(c.com), c.dispositivo) << "COM" << c.com;
}

TEST_F(PortaSuPty, LaCartellaDecideQualiPorteEsistono) {
  EXPECT_EQ(PortaSeriale::PercorsoCom(3), cartella_ + "/COM3");
  PseudoTerminale altro;
  ASSERT_TRUE(altro.Apri());
  ASSERT_EQ(symlink(altro.PercorsoSlave().c_str(), (cartella_ + "/COM12").c_str()), 0);
  tmp_.Scrivi("porte/NOTE.txt", "not a port");

  auto elenco = PortaSeriale::ElencaCom();
  // The folder holds COM3, COM12 and a text file; the file's name is no COM entry, so two remain.
  ASSERT_EQ(elenco.size(), 2u);
  EXPECT_EQ(elenco[0].Numero, 3);
  EXPECT_EQ(elenco[1].Numero, 12);

  PortaSeriale p;
  // COM4 would have a path by the fixed numbering, but with a folder set an entry that is not
  // there does not exist.
  EXPECT_EQ(p.Apri(4), EsitoSeriale::NonTrovata);
  EXPECT_EQ(p.UltimoErrore(), ENOENT);
  EXPECT_FALSE(p.Aperta());
  EXPECT_EQ(p.Apri(0), EsitoSeriale::NonTrovata);
  ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  EXPECT_TRUE(p.Aperta());
  EXPECT_GE(p.Descrittore(), 0);
  // A successful open clears the ENOENT that the refused ones left behind.
  EXPECT_EQ(p.UltimoErrore(), 0);
  // COM12 exists and is free; it is refused because this object already holds a port, and that
  // port stays open.
  EXPECT_EQ(p.Apri(12), EsitoSeriale::GiaAperta);
  EXPECT_EQ(p.Chiudi(), EsitoSeriale::Ok);
  EXPECT_EQ(p.Chiudi(), EsitoSeriale::NonAperta);
}

TEST_F(PortaSuPty, UnFileCheNonETerminaleVieneRifiutato) {
  tmp_.Scrivi("porte/COM5", "plain file");
  PortaSeriale p;
  // The entry exists and can be opened as a file, but it is no terminal. The port must let go of
  // it again and stay closed.
  EXPECT_EQ(p.Apri(5), EsitoSeriale::NonSupportato);
  EXPECT_EQ(p.UltimoErrore(), ENOTTY);
  EXPECT_FALSE(p.Aperta());
}

TEST_F(PortaSuPty, AperturaEsclusiva) {
  PortaSeriale a, b;
  ASSERT_EQ(a.Apri(3), EsitoSeriale::Ok);
  EXPECT_EQ(b.Apri(3), EsitoSeriale::Occupata);
  EXPECT_EQ(b.UltimoErrore(), EBUSY);
  // The refused open must not have lifted the holder's exclusive mode.
  EXPECT_EQ(b.Apri(3), EsitoSeriale::Occupata);
  // Closing must end the exclusive mode as well, or the terminal would stay refused to the next
  // open.
  ASSERT_EQ(a.Chiudi(), EsitoSeriale::Ok);
  EXPECT_EQ(b.Apri(3), EsitoSeriale::Ok);
}

TEST_F(PortaSuPty, ImpostazioniApplicateComeChieste) {
  PortaSeriale p;
  ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  // The stop codes are 0 for one bit and 2 for two. The parity codes are 0 none, 1 odd, 2 even, 3
  // mark and 4 space.
  struct {
    int32_t baud;
    uint8_t bit, stop, parita;
  } casi[] = {
      {38400, 8, 0, 0}, {9600, 7, 2, 2}, {115200, 6, 0, 1},
      {31250, 8, 0, 3},  // no B-constant for this rate
      {10400, 5, 2, 4},
  };
  for (const auto& c : casi) {
    ImpostazioniSeriale imp;
    imp.Baud = c.baud;
    imp.BitDati = c.bit;
    imp.BitStop = c.stop;
    imp.Parita = c.parita;
    ASSERT_EQ(p.Imposta(imp), EsitoSeriale::Ok) << c.baud;
    // As the other end of the line sees it. A pseudo-terminal keeps rate and stop
    // bits; data bits and parity its driver does not keep (the words the port asks
    // for are checked in TerminaleLinux.ParoleDellaLinea).
    ImpostazioniSeriale visto = Linea();
    EXPECT_EQ(visto.Baud, c.baud);
    EXPECT_EQ(visto.BitStop, c.stop);
    ImpostazioniSeriale letto;
    ASSERT_EQ(p.LeggiImpostazioni(letto), EsitoSeriale::Ok);
    // The port's own reading has to agree with the far end, so a rate that was merely remembered
    // would not be enough.
    EXPECT_EQ(letto.Baud, c.baud);
    EXPECT_EQ(letto.BitStop, c.stop);
  }
}

TEST_F(PortaSuPty, ValoriRifiutatiLascianoLaLineaComEra) {
  PortaSeriale p;
  ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  ImpostazioniSeriale buona;
  // 19200 appears in none of the refused rows, so a row that got through even in part would show
  // in the rate.
  buona.Baud = 19200;
  ASSERT_EQ(p.Imposta(buona), EsitoSeriale::Ok);

  // Two kinds of refusal: settings that have a meaning but cannot be done here, such as 1.5 stop
  // bits, give NonSupportato; values outside their range, such as stop code 3, give
  // ParametroNonValido.
  struct {
    const char* nome;
    ImpostazioniSeriale imp;
    EsitoSeriale atteso;
  } casi[] = {
      {"1.5 stop bits", {38400, 8, 1, 0}, EsitoSeriale::NonSupportato},
      {"9 data bits", {38400, 9, 0, 0}, EsitoSeriale::ParametroNonValido},
      {"4 data bits", {38400, 4, 0, 0}, EsitoSeriale::ParametroNonValido},
      {"baud 0", {0, 8, 0, 0}, EsitoSeriale::ParametroNonValido},
      {"parity 5", {38400, 8, 0, 5}, EsitoSeriale::ParametroNonValido},
      {"stop code 3", {38400, 8, 3, 0}, EsitoSeriale::ParametroNonValido},
      {"DSR flow", {38400, 8, 0, 0, FlagSeriale::Binario | FlagSeriale::UscitaDsr}, EsitoSeriale::NonSupportato},
      {"DTR handshake", {38400, 8, 0, 0, FlagSeriale::Binario | 0x20}, EsitoSeriale::NonSupportato},
      {"RTS toggle", {38400, 8, 0, 0, FlagSeriale::Binario | 0x3000}, EsitoSeriale::NonSupportato},
      {"unknown flag bits", {38400, 8, 0, 0, 0x10000}, EsitoSeriale::ParametroNonValido},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(p.Imposta(c.imp), c.atteso) << c.nome;
    EXPECT_NE(p.UltimoErrore(), 0) << c.nome;
    // Looked at after each row, so that a refusal that changed the line is reported under its own
    // name.
    ImpostazioniSeriale visto = Linea();
    EXPECT_EQ(visto.Baud, 19200) << c.nome;
    EXPECT_EQ(visto.BitStop, 0) << c.nome;
  }
}

TEST_F(PortaSuPty, ParolaDeiFlag) {
  PortaSeriale p;
  ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  // What the port reports can be written back unchanged.
  ImpostazioniSeriale proprie;
  ASSERT_EQ(p.LeggiImpostazioni(proprie), EsitoSeriale::Ok);
  EXPECT_TRUE(proprie.Flag & FlagSeriale::Binario);
  EXPECT_EQ(p.Imposta(proprie), EsitoSeriale::Ok);
  ImpostazioniSeriale dopo;
  ASSERT_EQ(p.LeggiImpostazioni(dopo), EsitoSeriale::Ok);
  EXPECT_EQ(dopo.Flag, proprie.Flag);

  ImpostazioniSeriale imp;
  imp.Baud = 38400;
  imp.Flag = FlagSeriale::Binario | FlagSeriale::DtrAlto | FlagSeriale::RtsHandshake | FlagSeriale::UscitaXonXoff |
             FlagSeriale::ControlloParita;
  imp.Parita = 2;
  ASSERT_EQ(p.Imposta(imp), EsitoSeriale::Ok);
  ImpostazioniSeriale visto = Linea();
  // Output control by CTS was not asked for, just the RTS handshake. Termios has a single bit,
  // CRTSCTS, for both directions, so asking for one turns on the other.
  EXPECT_TRUE(visto.Flag & FlagSeriale::UscitaCts);
  EXPECT_TRUE(visto.Flag & FlagSeriale::UscitaXonXoff);
  // XON/XOFF has a bit for each direction, so asking for output must leave input off.
  EXPECT_FALSE(visto.Flag & FlagSeriale::IngressoXonXoff);
}

TEST_F(PortaSuPty, ByteNeiDueSensiECoda) {
  PortaSeriale p;
  ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  const std::string richiesta("\x41\x02\x03\x21\x61", 5);
  size_t scritti = 0;
  ASSERT_EQ(p.Scrivi(richiesta.data(), richiesta.size(), scritti), EsitoSeriale::Ok);
  EXPECT_EQ(scritti, 5u);
  EXPECT_EQ(SupportoPty::Leggi(pty_.Master(), 5, 1000000), richiesta);

  // The length is given because the bytes contain NULs: without it the string would end after
  // four. 0x04 is also the usual end-of-file character of a terminal in line mode, and here it
  // must arrive as plain data.
  const std::string risposta("\x42\x01\x04\x21\x00\x66\x00\xFF", 8);
  SupportoPty::Scrivi(pty_.Master(), risposta);
  uint32_t n = 0;
  // The reply reaches the slave's queue in its own time; reading at once could find just part of
  // it.
  ASSERT_TRUE(SupportoPty::Attendi([&] { return p.ByteInAttesa(n) == EsitoSeriale::Ok && n == 8; }));
  StatoCodaSeriale stato;
  ASSERT_EQ(p.Stato(stato), EsitoSeriale::Ok);
  EXPECT_EQ(stato.InIngresso, 8u);
  EXPECT_EQ(stato.Errori, 0u);
  char buf[16];
  size_t letti = 0;
  // Takes 3 of the 8 bytes; the other 5 must stay queued, in order. The next read asks for 16 and
  // returns with those 5.
  ASSERT_EQ(p.Leggi(buf, 3, letti), EsitoSeriale::Ok);
  EXPECT_EQ(std::string(buf, letti), risposta.substr(0, 3));
  ASSERT_EQ(p.Leggi(buf, sizeof(buf), letti), EsitoSeriale::Ok);
  EXPECT_EQ(std::string(buf, letti), risposta.substr(3));
  ASSERT_EQ(p.ByteInAttesa(n), EsitoSeriale::Ok);
  EXPECT_EQ(n, 0u);
}

TEST_F(PortaSuPty, SvuotaLaCodaDiIngresso) {
  PortaSeriale p;
  ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  SupportoPty::Scrivi(pty_.Master(), "stale bytes");
  uint32_t n = 0;
  ASSERT_TRUE(SupportoPty::Attendi([&] { return p.ByteInAttesa(n) == EsitoSeriale::Ok && n == 11; }));
  EXPECT_EQ(p.Svuota(SvuotaSeriale::InterrompiLettura), EsitoSeriale::Ok);
  ASSERT_EQ(p.ByteInAttesa(n), EsitoSeriale::Ok);
  EXPECT_EQ(n, 11u) << "aborting a read that is not pending drops nothing";
  // Now the purge bits are given, and the same 11 bytes go.
  EXPECT_EQ(p.Svuota(SvuotaSeriale::SvuotaIngresso | SvuotaSeriale::SvuotaUscita), EsitoSeriale::Ok);
  ASSERT_EQ(p.ByteInAttesa(n), EsitoSeriale::Ok);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(p.Svuota(0x10), EsitoSeriale::ParametroNonValido);
}

TEST_F(PortaSuPty, ByteLasciatiDaChiUsavaPrimaLaPortaSpariscono) {
  {
    // The inner scope ends this port before anything is written, so the bytes below arrive while
    // no port object is open.
    PortaSeriale p;
    ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  }
  SupportoPty::Scrivi(pty_.Master(), "old reply");
  // With no port open there is no queue to ask, so a fixed 20 ms gives the bytes time to arrive.
  // The wait after opening catches any that would turn up late.
  Dormi(20000);
  PortaSeriale p;
  ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  Dormi(20000);
  // Starts at a value other than zero, so the result has to come from the call.
  uint32_t n = 99;
  ASSERT_EQ(p.ByteInAttesa(n), EsitoSeriale::Ok);
  EXPECT_EQ(n, 0u);
}

TEST_F(PortaSuPty, TempiDiLettura) {
  PortaSeriale p;
  ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  char buf[32];
  size_t letti = 1;

  // A fresh port returns at once with what is waiting.
  int64_t t0 = Ora();
  ASSERT_EQ(p.Leggi(buf, sizeof(buf), letti), EsitoSeriale::Ok);
  EXPECT_EQ(letti, 0u);
  EXPECT_LT(Ora() - t0, 20000);

  // A total limit ends a read that gets nothing: not a failure.
  TempiSeriale t;
  t.IntervalloLettura = 0;
  // The time-outs are in milliseconds and the clock in microseconds, hence 60 here and 60000
  // below.
  t.CostanteLettura = 60;
  ASSERT_EQ(p.ImpostaTempi(t), EsitoSeriale::Ok);
  t0 = Ora();
  ASSERT_EQ(p.Leggi(buf, 4, letti), EsitoSeriale::Ok);
  int64_t durata = Ora() - t0;
  EXPECT_EQ(letti, 0u);
  EXPECT_GE(durata, 60000);
  EXPECT_LT(durata, 200000);

  // The gap limit ends a read once the bytes stop coming.
  t = TempiSeriale{5, 0, 0, 5, 50};
  ASSERT_EQ(p.ImpostaTempi(t), EsitoSeriale::Ok);
  TempiSeriale letto;
  ASSERT_EQ(p.LeggiTempi(letto), EsitoSeriale::Ok);
  EXPECT_EQ(letto.IntervalloLettura, 5u);
  EXPECT_EQ(letto.CostanteScrittura, 50u);
  SupportoPty::Scrivi(pty_.Master(), "abc");
  t0 = Ora();
  // Asks for 32 bytes and gets 3. The read has no total limit here, so it is the 5 ms gap after
  // the last byte that ends it.
  ASSERT_EQ(p.Leggi(buf, sizeof(buf), letti), EsitoSeriale::Ok);
  EXPECT_EQ(std::string(buf, letti), "abc");
  EXPECT_LT(Ora() - t0, 200000);

  // Wait for the first byte up to the constant, then take what is there.
  t = TempiSeriale{TEMPO_MASSIMO, TEMPO_MASSIMO, 500, 0, 0};
  ASSERT_EQ(p.ImpostaTempi(t), EsitoSeriale::Ok);
  SupportoPty::Scrivi(pty_.Master(), "xy");
  t0 = Ora();
  ASSERT_EQ(p.Leggi(buf, sizeof(buf), letti), EsitoSeriale::Ok);
  // The read may return as soon as the first byte is there, so one or two are both right. The rest
  // is collected below.
  EXPECT_GE(letti, 1u);
  EXPECT_LT(Ora() - t0, 200000);

  // LeggiEntro waits its own time, whatever the time-outs.
  t0 = Ora();
  size_t resto = 0;
  // If the read above already took both bytes, this one waits out its 40 ms and returns Ok with
  // none. Hence just the sum is checked.
  ASSERT_EQ(p.LeggiEntro(buf, sizeof(buf), resto, 40000), EsitoSeriale::Ok);
  EXPECT_EQ(letti + resto, 2u);
  EXPECT_LT(Ora() - t0, 200000);
}

TEST_F(PortaSuPty, UnaLineaSparitaEUnErrore) {
  PortaSeriale p;
  ASSERT_EQ(p.Apri(3), EsitoSeriale::Ok);
  // Finite limits keep the calls from waiting forever. They also make the result tell: a plain
  // time-out would be Ok with no bytes, while a line that hung up must be ErroreIO.
  TempiSeriale t{0, 0, 200, 0, 100};
  ASSERT_EQ(p.ImpostaTempi(t), EsitoSeriale::Ok);
  pty_.Chiudi();
  char buf[4];
  size_t n = 0;
  EXPECT_EQ(p.Leggi(buf, 4, n), EsitoSeriale::ErroreIO);
  EXPECT_EQ(p.Scrivi("x", 1, n), EsitoSeriale::ErroreIO);
  EXPECT_NE(p.UltimoErrore(), 0);
  p.Chiudi();
}

TEST(PortaSeriale, ChiamateSenzaPortaAperta) {
  PortaSeriale p;
  ImpostazioniSeriale imp;
  TempiSeriale t;
  StatoCodaSeriale s;
  // The outputs are left without a value, since the calls are expected to refuse and the test
  // never reads them.
  uint32_t n;
  size_t k;
  char b[1];
  EXPECT_EQ(p.LeggiImpostazioni(imp), EsitoSeriale::NonAperta);
  EXPECT_EQ(p.Imposta(imp), EsitoSeriale::NonAperta);
  EXPECT_EQ(p.ImpostaTempi(t), EsitoSeriale::NonAperta);
  EXPECT_EQ(p.Stato(s), EsitoSeriale::NonAperta);
  EXPECT_EQ(p.ByteInAttesa(n), EsitoSeriale::NonAperta);
  EXPECT_EQ(p.Leggi(b, 1, k), EsitoSeriale::NonAperta);
  EXPECT_EQ(p.Scrivi(b, 1, k), EsitoSeriale::NonAperta);
  EXPECT_EQ(p.Svuota(SvuotaSeriale::SvuotaIngresso), EsitoSeriale::NonAperta);
  EXPECT_EQ(p.Chiudi(), EsitoSeriale::NonAperta);
  // The refusals on a closed port also leave a system error, that of a bad descriptor.
  EXPECT_EQ(p.UltimoErrore(), EBADF);
}

// The words a line is asked with. Glibc's constants have the kernel's values for these
// bits, so they can check the mapping without the kernel's own header.
TEST(TerminaleLinux, ParoleDellaLinea) {
  using Piattaforma::Terminale::Linea;
  struct {
    uint32_t baud;
    uint8_t bit, stop, parita;
    tcflag_t dimensione;
    tcflag_t parole;  // of PARENB | PARODD | CMSPAR | CSTOPB
  } casi[] = {
      {38400, 8, 0, 0, CS8, 0},
      {9600, 7, 2, 2, CS7, PARENB | CSTOPB},
      {115200, 6, 0, 1, CS6, PARENB | PARODD},
      {31250, 5, 0, 3, CS5, PARENB | PARODD | CMSPAR},
      {10400, 8, 2, 4, CS8, PARENB | CMSPAR | CSTOPB},
  };
  // A base with every bit the mapping decides set the wrong way, and some it must keep.
  Piattaforma::Terminale::ParoleTermios base;
  base.Cflag = CS5 | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CREAD | CLOCAL | B9600;
  // IGNBRK is a bit the mapping has no say in, like CREAD and CLOCAL above, so it has to come out
  // as it went in.
  base.Iflag = INPCK | IGNPAR | IXON | IXOFF | IGNBRK;
  for (const auto& c : casi) {
    Linea l;
    l.Baud = c.baud;
    l.BitDati = c.bit;
    l.BitStop = c.stop;
    l.Parita = c.parita;
    auto p = Piattaforma::Terminale::ParolePerLinea(l, base);
    EXPECT_EQ(p.Cflag & CSIZE, c.dimensione) << c.baud;
    // The four bits are compared together, so one left over from the base fails as surely as one
    // missing. Mark and space differ just in PARODD, both with CMSPAR.
    EXPECT_EQ(p.Cflag & (PARENB | PARODD | CMSPAR | CSTOPB), c.parole) << c.baud;
    EXPECT_EQ(p.Cflag & CRTSCTS, 0u);
    EXPECT_EQ(p.Cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL)) << "kept";
    // Flow control and parity checking were not asked for in this line, so the bits set in the
    // base must be cleared, not merely left alone.
    EXPECT_EQ(p.Iflag & (INPCK | IXON | IXOFF), 0u);
    EXPECT_EQ(p.Iflag & IGNBRK, static_cast<tcflag_t>(IGNBRK)) << "kept";
    // The speed fields carry the rate itself, which is how 31250 and 10400 can be set although
    // they have no B-constant.
    EXPECT_EQ(p.Ospeed, c.baud);
    EXPECT_EQ(p.Ispeed, c.baud);
    // The way back must give the same four values, or settings read from a port could not be
    // written to it again.
    Linea indietro = Piattaforma::Terminale::LineaDaParole(p);
    EXPECT_EQ(indietro.BitDati, c.bit);
    EXPECT_EQ(indietro.BitStop, c.stop);
    EXPECT_EQ(indietro.Parita, c.parita);
    EXPECT_EQ(indietro.Baud, c.baud);
  }
  Linea flusso;
  flusso.RtsCts = true;
  flusso.XonXoffIngresso = true;
  flusso.Parita = 2;
  flusso.ControlloParita = true;
  auto p = Piattaforma::Terminale::ParolePerLinea(flusso, {});
  EXPECT_TRUE(p.Cflag & CRTSCTS);
  EXPECT_TRUE(p.Iflag & IXOFF);
  // IXOFF governs the input side and IXON the output side; just the input was asked for.
  EXPECT_FALSE(p.Iflag & IXON);
  // Checking parity takes both bits: INPCK turns the check on and IGNPAR drops the bytes that fail
  // it.
  EXPECT_EQ(p.Iflag & (INPCK | IGNPAR), static_cast<tcflag_t>(INPCK | IGNPAR));
}
