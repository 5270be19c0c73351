#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/DevLister.h"
#include "common/ElencaPorte.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/VariabileAmbiente.h"

namespace {

// Points GSK_PORTE_DIR at a folder for one test and puts the old value back.
struct CartellaPorte : VariabileAmbiente {
  explicit CartellaPorte(const std::string& cartella) : VariabileAmbiente("GSK_PORTE_DIR", cartella) {}
};

// A ports folder made of "COMn" entries with optional descriptions and Bluetooth marks.
struct Porte {
  CartellaTemporanea t;
  std::string d = t.Cartella("porte");
  CartellaPorte env{d};
  void Com(int n, const std::string& descrizione = {}, bool bluetooth = false) {
    const std::string nome = "porte/COM" + std::to_string(n);
    t.Scrivi(nome, "");
    if (!descrizione.empty()) t.Scrivi(nome + ".description", descrizione);
    if (bluetooth) t.Scrivi(nome + ".bluetooth", "");
  }
};

std::vector<RecPorta> Riserva(int32_t ultima) {
  std::vector<RecPorta> r;
  for (int32_t n = 0; n <= ultima; ++n) r.push_back({n, TIPO_PORTA_SERIALE});
  return r;
}

DevInfo_Storage Dispositivo(const std::string& amichevole, const std::string& descrizione = {}) {
  DevInfo_Storage d;
  d.SPDRP_FRIENDLYNAME = amichevole;
  d.SPDRP_DEVICEDESC = descrizione;
  return d;
}

}  // namespace

TEST(DevInfoStorage, NumeroComENomeBluetooth) {
  struct Caso {
    std::string Amichevole;
    std::string Descrizione;
    int32_t Com;
    bool Bluetooth;
  };
  const std::vector<Caso> casi = {
      {"Communications Port (COM1)", "", 1, false},
      {"USB Serial Port (COM12)", "", 12, false},
      {"Standard Serial over BLUETOOTH link (COM5)", "", 5, true},
      {"Port (COM7 extra)", "", 7, false},
      {"Port (COMx3)", "", -1, false},  // a letter right after "(COM"
      {"Port (COM)", "", -1, false},
      {"Port (com3)", "", -1, false},
      {"Printer Port (LPT1)", "", -1, false},
      {"Odd (COMx) (COM4)", "", -1, false},  // only the first "(COM" counts
      {"Port (COM0)", "", 0, false},
      {"Port (COM2147483647)", "", 2147483647, false},
      {"Port (COM2147483648)", "", -1, false},
      {"Port (COM99999999999999999999)", "", -1, false},
      // Without a friendly name the description names the device.
      {"", "Bluetooth modem (COM6)", 6, true},
      {"", "", -1, false},
      {"Link (COM9)", "Bluetooth (COM2)", 9, false},
  };
  for (const Caso& c : casi) {
    DevInfo_Storage d = Dispositivo(c.Amichevole, c.Descrizione);
    EXPECT_EQ(d.GetName(), c.Amichevole.empty() ? c.Descrizione : c.Amichevole);
    EXPECT_EQ(d.GetIDCOM(), c.Com) << c.Amichevole << "|" << c.Descrizione;
    EXPECT_EQ(d.isBluetoothCOM(), c.Bluetooth) << c.Amichevole << "|" << c.Descrizione;
  }
}

TEST(GuidStorage, DisposizioneDeiSediciByte) {
  GUID_Storage g;
  uint8_t vuoto[16];
  ASSERT_TRUE(g.CopyToThisPTR(vuoto));
  for (uint8_t b : vuoto) EXPECT_EQ(b, 0);

  g.Data1(0x11223344);
  g.Data2(0x5566);
  g.Data3(0x7788);
  for (int i = 0; i < 8; ++i) g.Data4(i, static_cast<uint8_t>(0xA0 + i));
  g.Data4(8, 0xFF);  // outside Data4: ignored
  EXPECT_EQ(g.Data4(8), 0);
  EXPECT_EQ(g.Data4(-1), 0);

  uint8_t b[16];
  ASSERT_TRUE(g.CopyToThisPTR(b));
  const uint8_t atteso[16] = {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77,
                              0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b[i], atteso[i]) << i;

  GUID_Storage copia;
  ASSERT_TRUE(copia.CopyFromThisPTR(b));
  EXPECT_EQ(copia, g);
  EXPECT_FALSE(copia.CopyFromThisPTR(nullptr));
  EXPECT_FALSE(copia.CopyToThisPTR(nullptr));
  EXPECT_EQ(copia, g);
  copia.Clear();
  EXPECT_EQ(copia, GUID_Storage());
}

TEST(DevLister, ElencoDellaClassePorte) {
  Porte p;
  p.Com(4, "Adattatore \xC3\xA8 USB");  // UTF-8 as the system holds it
  p.Com(2);

  DevLister l;
  std::vector<GUID_Storage> guid;
  ASSERT_EQ(l.GetGUIDByName("Ports", guid), "OK");
  ASSERT_EQ(guid.size(), 1u);
  ASSERT_EQ(l.AddToList(&guid[0]), "OK");
  ASSERT_EQ(l.ListCount(), 2);
  EXPECT_EQ(l.Item(0), nullptr);
  EXPECT_EQ(l.Item(3), nullptr);

  const DevInfo_Storage* a = l.Item(1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->SPDRP_FRIENDLYNAME, "Communications Port (COM2)");
  EXPECT_EQ(a->SPDRP_DEVICEDESC, "Communications Port");
  EXPECT_EQ(a->SPDRP_CLASS, "Ports");
  EXPECT_EQ(a->Info_ClassGUID, guid[0]);
  EXPECT_NE(a->Info_DevInst, 0u);
  // The programs hold texts in Windows-1252.
  EXPECT_EQ(l.Item(2)->SPDRP_DEVICEDESC, "Adattatore \xE8 USB");

  // A second call appends; every class lists the same ports here.
  ASSERT_EQ(l.AddToList(), "OK");
  EXPECT_EQ(l.ListCount(), 4);

  EXPECT_EQ(l.GetGUIDByName("Modem", guid), "Incorrect class name");
  EXPECT_TRUE(guid.empty());
  EXPECT_EQ(DevLister::StrTrimToNull(std::string("abc\0def", 7)), "abc");
  EXPECT_EQ(DevLister::StrTrimToNull("abc"), "abc");
}

TEST(DevLister, ProprietaTroppoLungaNonVienePersa) {
  Porte p;
  p.Com(3, std::string(600, 'D'));
  p.Com(4);  // a later device read without trouble must not hide the report

  DevLister l;
  EXPECT_EQ(l.AddToList(), "SPDRP_DEVICEDESC Buffer too small 601 vs 500");
  ASSERT_EQ(l.ListCount(), 2);
  EXPECT_EQ(l.Item(1)->SPDRP_DEVICEDESC, "");
  EXPECT_EQ(l.Item(1)->SPDRP_FRIENDLYNAME, "");
  EXPECT_EQ(l.Item(1)->SPDRP_CLASS, "Ports");
  EXPECT_EQ(l.Item(2)->SPDRP_FRIENDLYNAME, "Communications Port (COM4)");

  // The search then falls back on the fixed list instead of losing COM3.
  MessaggiFinti m;
  std::vector<RecPorta> elenco;
  ModPorte::ElencaPorteSeriali(elenco, 0);
  ASSERT_EQ(m.Mostrati().size(), 1u);
  EXPECT_EQ(m.Mostrati()[0].Titolo, "Error Getting Device List");
  EXPECT_EQ(m.Mostrati()[0].Testo, "SPDRP_DEVICEDESC Buffer too small 601 vs 500");
  EXPECT_EQ(elenco, Riserva(60));
}

TEST(ElencaPorteSeriali, PorteOrdinarieEBluetoothDietroLaVoceUsb) {
  struct Caso {
    std::vector<int> Seriali;
    std::vector<int> Bluetooth;
    int32_t TipoPort;
    std::vector<RecPorta> Atteso;
  };
  const std::vector<Caso> casi = {
      {{3}, {5}, 0, {{0, 0}, {3, 1}, {5, 2}}},
      {{3}, {5}, 1, {{0, 0}, {3, 1}, {5, 2}}},
      {{3}, {5}, 2, {{3, 1}, {5, 2}}},
      {{12, 2}, {7}, 0, {{0, 0}, {2, 1}, {7, 2}, {12, 1}}},
      {{}, {}, 0, {{0, 0}}},
      {{}, {}, 2, {{1, 1}}},
  };
  for (const Caso& c : casi) {
    Porte p;
    for (int n : c.Seriali) p.Com(n);
    for (int n : c.Bluetooth) p.Com(n, {}, true);
    MessaggiFinti m;
    std::vector<RecPorta> elenco = {{99, 1}};  // rebuilt, never appended to
    EXPECT_TRUE(ModPorte::ElencaPorteSeriali(elenco, c.TipoPort));
    EXPECT_EQ(elenco, c.Atteso) << "TipoPort " << c.TipoPort;
    EXPECT_TRUE(m.Mostrati().empty());
  }
}

TEST(ElencaPorteSeriali, ElencoNonLeggibileDaLaListaFissa) {
  CartellaTemporanea t;
  CartellaPorte env(t.File("missing"));
  for (int32_t tipoPort : {0, 2}) {
    MessaggiFinti m;
    std::vector<RecPorta> elenco;
    EXPECT_TRUE(ModPorte::ElencaPorteSeriali(elenco, tipoPort));
    ASSERT_EQ(m.Mostrati().size(), 1u);
    EXPECT_EQ(m.Mostrati()[0].Titolo, "Error Getting Device List");
    EXPECT_EQ(m.Mostrati()[0].Icona, IconaMessaggio::Critico);
    EXPECT_EQ(m.Mostrati()[0].Testo.rfind("(BAD HANDLE) ", 0), 0u) << m.Mostrati()[0].Testo;
    EXPECT_GT(m.Mostrati()[0].Testo.size(), 13u);
    // COM0 of the fixed list is an ordinary entry, so port type 2 keeps it.
    EXPECT_EQ(elenco, Riserva(60));
  }
  // The launcher's fixed list runs to COM99.
  MessaggiFinti m;
  std::vector<RecPorta> elenco;
  EXPECT_FALSE(ModPorte::RaccogliPorte(elenco, 99));
  EXPECT_EQ(elenco, Riserva(99));
  EXPECT_EQ(m.Mostrati().size(), 1u);
  // A caller that has told the user once takes the fixed list silently.
  m.Svuota();
  EXPECT_FALSE(ModPorte::RaccogliPorte(elenco, 99, false));
  EXPECT_EQ(elenco, Riserva(99));
  EXPECT_TRUE(m.Mostrati().empty());
}

TEST(ElencaPorteSeriali, DispositiviSenzaNumeroODoppi) {
  DevLister l;
  l.Aggiungi(Dispositivo("Communications Port (COM3)"));
  l.Aggiungi(Dispositivo("Standard Serial over Bluetooth link (COM3)"));  // stale twin
  l.Aggiungi(Dispositivo("Printer Port (LPT1)"));
  l.Aggiungi(Dispositivo("Port (COM0)"));
  l.Aggiungi(Dispositivo("", "Bluetooth link (COM8)"));
  l.Aggiungi(Dispositivo("Port (COMx9)"));
  std::vector<RecPorta> elenco = {{0, 0}};
  ModPorte::AggiungiPorteDispositivi(l, elenco);
  EXPECT_EQ(elenco, (std::vector<RecPorta>{{0, 0}, {3, 1}, {8, 2}}));
}
