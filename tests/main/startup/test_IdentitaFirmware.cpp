// The firmware image of a family from made-up images: the sector table, the S2
// records with their checks, the identity; the built-in resource's line form.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ModGlobFunct.h"
#include "main/startup/IdentitaFirmware.h"
#include "main/startup/NomiMarchio.h"
#include "tests/support/CartellaTemporanea.h"
#include "tools/fwgen/GeneraFirmware.h"

namespace {

using GeneraFirmware::Settore;

const DatiMarchio& MarchioProva() {
  static const DatiMarchio m{"Brimora",
                             {"SetBrm.ini", "CordBrm.exe", "dbm.diz", "dbm.con", "ConfigScBrm.ini", "GskBrimora_Hw3.frh",
                              "GskBrimora_Hw5.frh", "GskBrimora_48P.frh", "OsciSetBM.ini", "BrimTun.Txt", "xbm", "bm.tmp",
                              "cbm", "101", "102", "106"},
                             EmblemaMarchio::Normale};
  return m;
}

const std::vector<Settore> kSettori = {{0xFF0000, 0xFF7FFF}, {0xFFE000, 0xFFFFFF}};

struct Banco {
  CartellaTemporanea t;
  PercorsiProgramma p = ModMain::CostruisciPercorsi(t.Percorso(), MarchioProva().Nomi);
  DatiFirmware f;
  std::string id = GeneraFirmware::Identita(0x01, 0x04, 15, 5, 2015, "ECU TEST");
  Banco() { t.Scrivi("bin/Flash.ini", GeneraFirmware::TestoSettori(kSettori)); }
  void Immagine(const std::vector<std::string>& righe) {
    t.Scrivi("bin/GskBrimora_Hw3.frh", GeneraFirmware::TestoInChiaro(righe));
  }
  std::string Leggi(int famiglia = 0) { return ModMain::LeggiIdentitaFirmware(famiglia, p, f); }
};

GeneraFirmware::Opzioni Piccola(const std::string& id) {
  GeneraFirmware::Opzioni o;
  o.Tratti = {{0xFF0000, std::string("\x11\x22\x33", 3)}, {0xFFE000, id}};
  return o;
}

TEST(IdentitaFirmware, ImmagineInChiaroECriptata) {
  for (bool criptato : {false, true}) {
    SCOPED_TRACE(criptato);
    Banco b;
    const auto o = GeneraFirmware::ImmaginePiena(kSettori, b.id, 0xFFE000, 7);
    const auto righe = GeneraFirmware::Righe(o);
    b.t.Scrivi("bin/GskBrimora_Hw3.frh",
               criptato ? GeneraFirmware::TestoCriptato(righe) : GeneraFirmware::TestoInChiaro(righe));
    EXPECT_EQ(b.Leggi(), b.id);
    EXPECT_EQ(b.f.DimensioneFlash, 0xFFFF);
    EXPECT_EQ(b.f.NumeroSettori, 2);
    EXPECT_EQ(b.f.ImmagineFirmware, GeneraFirmware::ImmagineAttesa(o, 0xFF0000, 0xFFFFFF));
    EXPECT_TRUE(b.f.Errore.empty());
  }
}

TEST(IdentitaFirmware, RecordDanneggiatiNonDannoIdentita) {
  Banco b;
  const std::string buono = GeneraFirmware::RecordS2(0xFF0010, "\x01\x02\x03\x04");
  std::string somma = buono;
  somma.back() = somma.back() == '0' ? '1' : '0';
  std::string conteggio = buono;
  conteggio[3] = conteggio[3] == '8' ? '9' : '8';
  const struct {
    const char* caso;
    std::string riga;
  } casi[] = {
      {"wrong checksum", somma},
      {"wrong byte count", conteggio},
      {"not hexadecimal", "S2080XFF0010010203F0"},
      {"odd length", buono + "0"},
      {"too short", "S203FF"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    auto righe = GeneraFirmware::Righe(Piccola(b.id));
    righe.insert(righe.begin() + 2, c.riga);
    b.Immagine(righe);
    EXPECT_EQ(b.Leggi(), ModMain::IdentitaFirmwareAssente());
    EXPECT_NE(b.f.Errore.find("line"), std::string::npos) << b.f.Errore;
    EXPECT_FALSE(ModMain::VerificaRecordS2(c.riga).empty());
  }
  EXPECT_EQ(ModMain::VerificaRecordS2(buono), "");
  // No record at all: no image either.
  b.Immagine({"S00600004844521B", "[AdrFrmwarEcu]", "00FFE000"});
  EXPECT_EQ(b.Leggi(), ModMain::IdentitaFirmwareAssente());
  EXPECT_NE(b.f.Errore.find("no S2 record"), std::string::npos);
}

TEST(IdentitaFirmware, RecordFuoriSettoriEIndirizzoIdentita) {
  Banco b;
  auto o = Piccola(b.id);
  o.Tratti.push_back({0xFF9000, "\x44"});                     // between the two sectors
  o.Tratti.push_back({0xFF7FFE, std::string("\x55\x66\x77", 3)});  // starts in a sector, runs past it
  b.Immagine(GeneraFirmware::Righe(o));
  EXPECT_EQ(b.Leggi(), b.id);
  EXPECT_EQ(static_cast<uint8_t>(b.f.ImmagineFirmware[0x9000]), 0xFF);
  EXPECT_EQ(b.f.ImmagineFirmware.substr(0x7FFE, 3), "\x55\x66\x77");

  // Lower-case "s2" and another case of the key line are lines like any other.
  auto righe = GeneraFirmware::Righe(Piccola(b.id));
  righe[1] = "[adrfrmwarecu]";
  righe[2] = "00FF0000";
  righe.push_back("s2" + GeneraFirmware::RecordS2(0xFF0000, "\x99").substr(2));
  b.Immagine(righe);
  EXPECT_EQ(b.Leggi(), b.id);
  EXPECT_EQ(static_cast<uint8_t>(b.f.ImmagineFirmware[0]), 0x11);

  // The key line moves the identity; without it the last address stays.
  o = Piccola(b.id);
  o.IndirizzoIdentita = 0xFF0000;
  b.Immagine(GeneraFirmware::Righe(o));
  EXPECT_EQ(b.Leggi().substr(0, 3), "\x11\x22\x33");
  o.RigaIndirizzo = false;
  b.Immagine(GeneraFirmware::Righe(o));
  EXPECT_EQ(b.Leggi().substr(0, 3), "\x11\x22\x33");
  EXPECT_EQ(b.f.AdrFrmwarEcu, "00FF0000");

  // An identity that does not fit in the image is no identity.
  o.RigaIndirizzo = true;
  o.IndirizzoIdentita = 0xFFFFE0;
  b.Immagine(GeneraFirmware::Righe(o));
  EXPECT_EQ(b.Leggi(), ModMain::IdentitaFirmwareAssente());
}

TEST(IdentitaFirmware, TabellaSettori) {
  Banco b;
  b.Immagine(GeneraFirmware::Righe(Piccola(b.id)));
  const struct {
    const char* caso;
    std::string testo;
    bool buono;
    int righe;
    int64_t dimensione;
  } casi[] = {
      {"two rows and a blank line", "H00FF0000 H00FF7FFF\r\n\r\nH00FFE000 H00FFFFFF\r\n", true, 2, 0xFFFF},
      {"a row from address 0", "H00000000 H0000FFFF\r\n", true, 1, 0xFFFF},
      {"anything between the fields", "H00FF0000 sector one H00FFFFFF\r\n", true, 1, 0xFFFF},
      {"empty", "\r\n\r\n", false, 0, 0},
      {"not hexadecimal", "H00FF0000 H00FFFFFG\r\n", false, 0, 0},
      {"a row ending before it starts", "H00FF0000 H00FF7FFF\r\nH00FFFFFF H00FFE000\r\n", false, 1, 0},
      {"the last row ending before the first starts", "H00FF0000 H00FFFFFF\r\nH00010000 H0001FFFF\r\n", false, 2, 0},
      {"a row of one address", "H00FF0000 H00FF0000\r\n", true, 1, 0},
      {"fifteen rows", [] {
         std::string s;
         for (int i = 0; i < 15; ++i) s += "H00FF0000 H00FF0FFF\r\n";
         return s;
       }(), false, 14, 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    // A table of four rows first: none of its rows may survive the next file.
    b.t.Scrivi("bin/Flash.ini", "H00010000 H0001FFFF\r\nH00020000 H0002FFFF\r\nH00030000 H0003FFFF\r\nH00FF0000 H00FFFFFF\r\n");
    EXPECT_TRUE(ModMain::CaricaSettoriFlash(b.p.PercorsoFlash, b.f));
    b.t.Scrivi("bin/Flash.ini", c.testo);
    EXPECT_EQ(ModMain::CaricaSettoriFlash(b.p.PercorsoFlash, b.f), c.buono);
    EXPECT_EQ(b.f.NumeroSettori, c.righe);
    EXPECT_EQ(b.f.DimensioneFlash, c.dimensione);
    for (int r = c.righe; r < 14; ++r) EXPECT_FALSE(b.f.SettoriFlash[static_cast<size_t>(r)].Usato) << r;
  }
  // A missing sector file leaves no table, and so no identity.
  b.t.Scrivi("bin/Flash.ini", GeneraFirmware::TestoSettori(kSettori));
  EXPECT_EQ(b.Leggi(), b.id);
  std::filesystem::remove(b.t.Percorso() + "/bin/Flash.ini");
  EXPECT_EQ(b.Leggi(), ModMain::IdentitaFirmwareAssente());
  EXPECT_EQ(b.f.NumeroSettori, 0);
}

TEST(IdentitaFirmware, FamigliaSceglieFileESettori) {
  Banco b;
  b.t.Scrivi("bin/Flash_HW5.ini", GeneraFirmware::TestoSettori({{0xFC0000, 0xFFFFFF}}));
  const std::string id5 = GeneraFirmware::Identita(0x02, 0x01, 1, 2, 2020, "HW5");
  auto o = Piccola(id5);
  b.t.Scrivi("bin/GskBrimora_Hw5.frh", GeneraFirmware::TestoInChiaro(GeneraFirmware::Righe(o)));
  EXPECT_EQ(b.Leggi(1), id5);
  EXPECT_EQ(b.f.DimensioneFlash, 0x3FFFF);
  // No file and no built-in image: nothing.
  EXPECT_EQ(b.Leggi(2), ModMain::IdentitaFirmwareAssente());
  EXPECT_NE(b.f.Errore.find("no firmware file"), std::string::npos);
}

TEST(IdentitaFirmware, RigheDellaRisorsa) {
  std::string testo;
  const struct {
    const char* riga;
    bool buona;
    std::string attesa;
  } righe[] = {{"00106610", true, "S2"}, {"2150", false, ""}, {"", true, ""}, {"0X10", false, ""}, {"6", true, "\x03"}};
  for (const auto& r : righe) {
    SCOPED_TRACE(r.riga);
    testo = "x";
    EXPECT_EQ(ModCript::DecriptaRiga(r.riga, testo), r.buona);
    EXPECT_EQ(testo, r.attesa);
  }
  // Lines end at CR LF; text after the last one is dropped; a bad line is empty.
  EXPECT_EQ(ModCript::DividiRisorsaFirmware("00106610\r\n2150\r\n00106610\r\n00106610"),
            (std::vector<std::string>{"S2", "", "S2"}));
  EXPECT_EQ(ModCript::DividiRisorsaFirmware("00106610"), std::vector<std::string>{""});
  EXPECT_FALSE(ModCript::LeggiRisorsaFirmware(101, "FW"));
}

TEST(IdentitaFirmware, IndirizziDeiRecord) {
  const auto righe = GeneraFirmware::Righe(Piccola(std::string(38, 'A')));
  const auto a = ModMain::IndirizziRecord(righe);
  ASSERT_EQ(a.size(), 3u);  // 3 bytes, then 38 in two records of 32 and 6
  EXPECT_EQ(a[0], "FF0000");
  EXPECT_EQ(a[1], "FFE000");
  EXPECT_EQ(a[2], "FFE020");
  EXPECT_EQ(ModMain::IndirizziRecord({"S0030000FC", "[AdrFrmwarEcu]"}), std::vector<std::string>{""});
}

}  // namespace
