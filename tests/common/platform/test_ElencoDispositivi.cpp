/*
 * Checks how serial ports are presented as a set of devices: a set is opened for a class GUID, or
 * for all classes with null, and its entries are then read by index into buffers of the caller.
 * The ports come from a folder named in GSK_PORTE_DIR, which must be set before the set is opened,
 * or from a sysfs tree whose root is passed to PorteDaSysfs. Both ways rest on the rules that turn
 * a name into a COM number, which are tested on their own first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/ElencoDispositivi.h"
#include "common/platform/ElencoDispositivi_linux.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/VariabileAmbiente.h"

using Piattaforma::EsitoDispositivi;
using Piattaforma::InsiemeDispositivi;
using Piattaforma::ProprietaDispositivo;
namespace PL = Piattaforma::PorteLinux;
namespace fs = std::filesystem;

namespace {

// Points GSK_PORTE_DIR at a folder for one test and puts the old value back.
struct CartellaPorte : VariabileAmbiente {
  explicit CartellaPorte(const std::string& cartella) : VariabileAmbiente("GSK_PORTE_DIR", cartella) {}
};

std::string Proprieta(const InsiemeDispositivi& s, size_t i, ProprietaDispositivo p) {
  char buf[600];
  size_t necessari = 0;
  if (s.LeggiProprieta(i, p, buf, sizeof(buf), necessari) != EsitoDispositivi::Ok) return "<none>";
  return std::string(buf, necessari - 1);
}

}  // namespace

TEST(ElencoDispositivi, NomiDelleVociENumeriCom) {
  struct Caso {
    const char* Nome;
    int Numero;
  };
  // The folder entries follow the serial layer's "COMn" exactly: anything else
  // would list a number that layer cannot open.
  for (const Caso& c : std::vector<Caso>{{"COM1", 1},      {"COM255", 255}, {"COM256", 0},      {"COM0", 0},
                                         {"COM07", 0},     {"COM", 0},      {"com3", 0},        {"COM3x", 0},
                                         {"COM3.description", 0}, {"COM 3", 0}, {"COM+3", 0},   {"xCOM3", 0},
                                         {"COM99999999999", 0}}) {
    // Zero means no port. The number with eleven digits does not fit an int and must be refused,
    // not wrapped into some valid value.
    EXPECT_EQ(PL::NumeroDaVoceCartella(c.Nome), c.Numero) << c.Nome;
  }
  // Each kind of terminal has its own block of numbers: ttyS from 1, ttyUSB from 33, ttyACM from
  // 65, 32 apiece, and rfcomm from 97 with four. So ttyUSB31 is 33 + 31 = 64, and ttyUSB32 has no
  // number rather than running into the ttyACM block.
  for (const Caso& c : std::vector<Caso>{{"ttyS0", 1},     {"ttyS31", 32},   {"ttyS32", 0},   {"ttyUSB0", 33},
                                         {"ttyUSB31", 64}, {"ttyUSB32", 0},  {"ttyACM0", 65}, {"ttyACM31", 96},
                                         {"rfcomm0", 97},  {"rfcomm3", 100}, {"rfcomm4", 0},  {"ttyUSB01", 0},
                                         {"tty1", 0},      {"ttyS", 0},      {"ttyAMA0", 0},  {"console", 0}}) {
    EXPECT_EQ(PL::NumeroDaTerminale(c.Nome), c.Numero) << c.Nome;
  }
}

TEST(ElencoDispositivi, CartellaPorteOrdinataConDescrizioniEBluetooth) {
  CartellaTemporanea t;
  const std::string d = t.Cartella("porte");
  // COM12 is written first and would also come first in text order; the list must follow the
  // numbers, 3 before 12.
  t.Scrivi("porte/COM12", "");
  t.Scrivi("porte/COM3", "");
  t.Scrivi("porte/COM5", "");
  t.Scrivi("porte/COM5.bluetooth", "");
  t.Scrivi("porte/COM7", "");
  // Just the first line counts, without the blanks around it.
  t.Scrivi("porte/COM7.description", "  FT232R USB UART \r\nsecond line\r\n");
  t.Scrivi("porte/COM8", "");
  t.Scrivi("porte/COM8.description", "Phone link");
  t.Scrivi("porte/COM8.bluetooth", "");
  // Not ports: malformed names, a description alone, a link to a terminal that is gone.
  t.Scrivi("porte/COM03", "");
  t.Scrivi("porte/com4", "");
  t.Scrivi("porte/COM9.description", "orphan");
  fs::create_symlink(t.File("nothing-here"), d + "/COM10");

  CartellaPorte env(d);
  InsiemeDispositivi s;
  ASSERT_EQ(s.Apri(&Piattaforma::GUID_CLASSE_PORTE), EsitoDispositivi::Ok);
  ASSERT_EQ(s.Numero(), 5u);

  struct Atteso {
    const char* Descrizione;
    const char* Nome;
  };
  // A Bluetooth port without a description gets the standard text in both properties. One with its
  // own, COM8, keeps it as description, and its friendly name gains "over Bluetooth".
  const Atteso attesi[] = {
      {"Communications Port", "Communications Port (COM3)"},
      {"Standard Serial over Bluetooth link", "Standard Serial over Bluetooth link (COM5)"},
      {"FT232R USB UART", "FT232R USB UART (COM7)"},
      {"Phone link", "Phone link over Bluetooth (COM8)"},
      {"Communications Port", "Communications Port (COM12)"},
  };
  std::vector<uint32_t> istanze;
  for (size_t i = 0; i < 5; ++i) {
    uint32_t istanza = 0;
    Piattaforma::GuidClasse classe;
    ASSERT_EQ(s.Dispositivo(i, istanza, classe), EsitoDispositivi::Ok);
    EXPECT_EQ(classe, Piattaforma::GUID_CLASSE_PORTE);
    EXPECT_NE(istanza, 0u);
    istanze.push_back(istanza);
    EXPECT_EQ(Proprieta(s, i, ProprietaDispositivo::Descrizione), attesi[i].Descrizione);
    EXPECT_EQ(Proprieta(s, i, ProprietaDispositivo::NomeAmichevole), attesi[i].Nome);
    EXPECT_EQ(Proprieta(s, i, ProprietaDispositivo::Classe), "Ports");
  }
  // After sorting, equal numbers would be neighbours; unique returning the end means that no two
  // devices share an instance.
  std::sort(istanze.begin(), istanze.end());
  EXPECT_EQ(std::unique(istanze.begin(), istanze.end()), istanze.end());

  uint32_t istanza = 0;
  Piattaforma::GuidClasse classe;
  // Index 5 is one past the last, and FineElenco is what tells a caller's loop to stop.
  EXPECT_EQ(s.Dispositivo(5, istanza, classe), EsitoDispositivi::FineElenco);

  // Every class gives the same ports; a class without ports gives none.
  InsiemeDispositivi tutte;
  ASSERT_EQ(tutte.Apri(nullptr), EsitoDispositivi::Ok);
  EXPECT_EQ(tutte.Numero(), 5u);
  Piattaforma::GuidClasse altra = Piattaforma::GUID_CLASSE_PORTE;
  // One flipped bit makes a GUID that differs from the ports class. Opening still succeeds, with
  // an empty set.
  altra.Data1 ^= 1;
  InsiemeDispositivi nessuna;
  ASSERT_EQ(nessuna.Apri(&altra), EsitoDispositivi::Ok);
  EXPECT_EQ(nessuna.Numero(), 0u);
}

TEST(ElencoDispositivi, ProprietaCheNonEntraNelBuffer) {
  CartellaTemporanea t;
  const std::string d = t.Cartella("porte");
  t.Scrivi("porte/COM2", "");
  CartellaPorte env(d);
  InsiemeDispositivi s;
  ASSERT_EQ(s.Apri(nullptr), EsitoDispositivi::Ok);

  char buf[32];
  // The filler shows whether a refused read touched the buffer. With 26 bytes the text would fit
  // but not its NUL, so nothing may be written and the needed 27 is reported.
  std::fill(std::begin(buf), std::end(buf), 'x');
  size_t necessari = 0;
  // "Communications Port (COM2)" is 26 bytes, 27 with its NUL.
  EXPECT_EQ(s.LeggiProprieta(0, ProprietaDispositivo::NomeAmichevole, buf, 26, necessari),
            EsitoDispositivi::BufferPiccolo);
  EXPECT_EQ(necessari, 27u);
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(s.LeggiProprieta(0, ProprietaDispositivo::NomeAmichevole, buf, 27, necessari), EsitoDispositivi::Ok);
  EXPECT_STREQ(buf, "Communications Port (COM2)");
  EXPECT_EQ(s.LeggiProprieta(1, ProprietaDispositivo::Classe, buf, 32, necessari), EsitoDispositivi::FineElenco);
}

TEST(ElencoDispositivi, CartellaCheNonSiPuoLeggere) {
  CartellaTemporanea t;
  CartellaPorte env(t.File("missing"));
  InsiemeDispositivi s;
  // A folder that is missing is a failure with its system error, not an empty list.
  EXPECT_EQ(s.Apri(&Piattaforma::GUID_CLASSE_PORTE), EsitoDispositivi::NonAperto);
  EXPECT_EQ(s.UltimoErrore(), ENOENT);
  EXPECT_EQ(s.Numero(), 0u);
  EXPECT_FALSE(Piattaforma::TestoErroreSistema(ENOENT).empty());
}

TEST(ElencoDispositivi, ClassiPerNome) {
  std::vector<Piattaforma::GuidClasse> guid;
  // Case does not matter in a class name, but the name must match whole: "Ports " with its
  // trailing blank is unknown in the next loop.
  for (const char* nome : {"Ports", "PORTS", "ports"}) {
    ASSERT_EQ(Piattaforma::GuidDaNomeClasse(nome, guid), EsitoDispositivi::Ok) << nome;
    ASSERT_EQ(guid.size(), 1u);
    EXPECT_EQ(guid[0], Piattaforma::GUID_CLASSE_PORTE);
  }
  for (const char* nome : {"Modem", "", "Ports "}) {
    EXPECT_EQ(Piattaforma::GuidDaNomeClasse(nome, guid), EsitoDispositivi::ClasseSconosciuta) << nome;
    // The vector still held the GUID from the loop above, so this shows that a failure clears it.
    EXPECT_TRUE(guid.empty());
  }
}

// A small sysfs tree: a UART, an empty UART slot, an FTDI cable with its product
// name, a modem-class adapter without one, a Bluetooth link, and terminals that are
// no COM ports.
TEST(ElencoDispositivi, TerminaliDiSysfs) {
  CartellaTemporanea t;
  const std::string r = t.Cartella("sys");
  const std::string tty = t.Cartella("sys/class/tty");
  // Makes the class entry of a terminal and, if a device path is given, the device folder with a
  // link to it. An empty path leaves the entry without a device.
  auto terminale = [&](const std::string& nome, const std::string& dispositivo) {
    t.Cartella("sys/class/tty/" + nome);
    if (!dispositivo.empty()) {
      t.Cartella("sys/" + dispositivo);
      fs::create_directory_symlink(r + "/" + dispositivo, tty + "/" + nome + "/device");
    }
  };
  terminale("ttyS0", "devices/platform/serial8250/ttyS0");
  t.Scrivi("sys/class/tty/ttyS0/type", "4\n");
  terminale("ttyS1", "devices/platform/serial8250/ttyS1");
  // Type 0 marks the slot without a chip; ttyS1 must be left out although its device folder
  // exists.
  t.Scrivi("sys/class/tty/ttyS1/type", "0\n");
  terminale("ttyUSB1", "devices/pci0/usb1/1-2/1-2:1.0/ttyUSB1");
  // The attributes sit two levels above the folder the link leads to, so the search has to climb
  // towards the root. For ttyACM0 it is one level.
  t.Scrivi("sys/devices/pci0/usb1/1-2/idVendor", "0403\n");
  t.Scrivi("sys/devices/pci0/usb1/1-2/product", "FT232R USB UART\n");
  terminale("ttyACM0", "devices/pci0/usb1/1-3/1-3:1.0");
  t.Scrivi("sys/devices/pci0/usb1/1-3/idVendor", "2341\n");
  // A Bluetooth terminal is listed even without a device, while ttyUSB3 in the same state is not.
  terminale("rfcomm2", "");
  terminale("ttyUSB3", "");  // a USB terminal whose device went away
  terminale("tty1", "devices/virtual/tty1");
  // This one has a device, but 40 is beyond the 32 numbers of its block. ttyS00 fails on its
  // leading zero.
  terminale("ttyUSB40", "devices/pci0/usb1/1-4/1-4:1.0/ttyUSB40");
  terminale("ttyS00", "devices/platform/serial8250/ttyS00");

  std::vector<PL::PortaRilevata> porte;
  int errore = -1;
  ASSERT_TRUE(PL::PorteDaSysfs(r, porte, errore));
  EXPECT_EQ(errore, 0);
  std::vector<std::string> nomi;
  for (const auto& p : porte) nomi.push_back(PL::NomeAmichevole(p) + (p.Bluetooth ? " BT" : ""));
  // The numbers follow the blocks: ttyUSB1 is 33 + 1 = 34 and rfcomm2 is 97 + 2 = 99. ttyACM0 has
  // a vendor but no product name, so it gets the general USB text.
  EXPECT_EQ(nomi, (std::vector<std::string>{"Communications Port (COM1)", "FT232R USB UART (COM34)",
                                            "USB Serial Device (COM65)",
                                            "Standard Serial over Bluetooth link (COM99) BT"}));

  EXPECT_FALSE(PL::PorteDaSysfs(t.File("nosys"), porte, errore));
  EXPECT_EQ(errore, ENOENT);
}
