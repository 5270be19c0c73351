// The simulated ECU loaded from a configuration file of the main tool: what it then
// answers is the file's sections byte for byte; a damaged section is reported and
// its memory keeps what it held.

#include <gtest/gtest.h>

#include <map>

#include "common/ModCript.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/tools/ecusim/SupportoSim.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace SimEcu;
using SupportoSim::Da;
using SupportoSim::Hex;
using SupportoSim::Richiesta;

namespace {

std::string Shipped(const std::string& nome) { return std::string(GSK_SOURCE_DIR) + "/data/lng/" + nome; }

Definizioni Impostazioni() {
  std::string errore;
  auto d = CaricaDefinizioni(SupportoSim::FileImpostazioni(), errore);
  EXPECT_TRUE(d) << errore;
  return d ? *d : Definizioni{};
}

ModelloEcu Nuovo() {
  ModelloEcu m;
  m.ImpostaDefinizioni(Impostazioni());
  return m;
}

// How the tool reads each section back from the ECU, and where it lies.
struct Lettura {
  enum { Blocco, Memoria, Est, Bit } Genere;
  int Numero = 0;       // block
  uint8_t Comando = 0;  // Memoria: read command; Est: the halves' read command
  std::string Dati;     // Memoria: request data
  Zona Z = Zona::MappaGas;
  size_t Offset = 0;
  size_t Lunghezza = 0;
};

std::string Off(size_t offset, size_t n) {
  return std::string{static_cast<char>(offset & 0xFF), static_cast<char>(offset >> 8), static_cast<char>(n)};
}

const std::map<std::string, Lettura>& Letture() {
  static const std::map<std::string, Lettura> l = [] {
    std::map<std::string, Lettura> t;
    auto blocco = [&](const char* k, int b) { t[k] = {Lettura::Blocco, b, 0, {}, Zona::MappaGas, 0, 0}; };
    auto mem = [&](const char* k, uint8_t c, std::string d, Zona z, size_t o, size_t n) {
      t[k] = {Lettura::Memoria, 0, c, std::move(d), z, o, n};
    };
    blocco("[COLL]", 5);
    blocco("[BLK_1]", 1);
    blocco("[BLK_2]", 2);
    blocco("[BLK_3]", 3);
    blocco("[BLK_6]", 15);
    blocco("[RIT_COM]", 6);
    blocco("[COM_GAS]", 8);
    blocco("[COM_RID]", 7);
    blocco("[COM_PRESS]", 9);
    blocco("[COM_SMAG]", 13);
    blocco("[EMULA_LAMBDA]", 11);
    blocco("[OBD_DATA]", 12);
    blocco("[OBD_DATA_DAT2]", 14);
    blocco("[ERROR_ECU]", 4);
    blocco("[FREEZE_FRAME]", 10);
    blocco("[BLK_DINST]", 17);
    blocco("[COM_MULTIAIR]", 16);
    blocco("[OBD_DATA_VAR]", 18);
    blocco("[OBD_DATA_DAT3]", 19);
    blocco("[OBD_ERR]", 20);
    blocco("[OBD_INFO_ERR]", 21);
    mem("[BLK_5]", 0x31, "", Zona::Zona5, 0, 16);
    for (int i = 0; i < 5; ++i)
      mem(("[MAP_" + std::to_string(i) + "]").c_str(), 0x12, Off(110u * i, i == 4 ? 112 : 110), Zona::MappaGas,
          110u * i, i == 4 ? 112 : 110);
    mem("[VET_RPM_0]", 0x4B, Off(0, 64), Zona::VettoreRpm, 0, 64);
    mem("[VET_RPM_1]", 0x4B, Off(64, 64), Zona::VettoreRpm, 64, 64);
    mem("[VET_TINJ_0]", 0x4E, Off(0, 90), Zona::VettoreTempoInj, 0, 90);
    mem("[VET_TINJ_1]", 0x4E, Off(90, 90), Zona::VettoreTempoInj, 90, 90);
    mem("[TBenz]", 0x1B, "", Zona::CampioniBenzina, 0, 121);
    mem("[TGas]", 0x1C, "", Zona::CampioniGas, 0, 121);
    mem("[TIsto]", 0x1F, "", Zona::CampioniStorico, 0, 121);
    mem("[TRisult]", 0x20, "", Zona::CampioniRisultato, 0, 121);
    t["[TGasExt]"] = {Lettura::Est, 0, 0x64, {}, Zona::ExtGas, 0, 240};
    t["[TBenzExt]"] = {Lettura::Est, 0, 0x65, {}, Zona::ExtBenzina, 0, 240};
    t["[TIstoExt]"] = {Lettura::Est, 0, 0x66, {}, Zona::ExtStorico, 0, 240};
    t["[TRisultExt]"] = {Lettura::Est, 0, 0x67, {}, Zona::ExtRisultato, 0, 240};
    t["[BitBloccaMappa]"] = {Lettura::Bit, 0, 0x85, {}, Zona::BitBloccaMappa, 0, 30};
    return t;
  }();
  return l;
}

// The section as the ECU now answers it, in the file's form (hex of the reply frame
// or of the raw bytes).
std::string ComeRisponde(ModelloEcu& m, const Lettura& l) {
  switch (l.Genere) {
    case Lettura::Blocco: {
      const DefinizioneBlocco* b = m.Blocco(l.Numero);
      if (!b) return "<no block>";
      RispostaEcu r = m.Esegui(b->Richiesta);
      return Hex(TramaEcu::CostruisciRisposta(*b->ComandoLettura, r.Esito, r.Dati));
    }
    case Lettura::Memoria: {
      RispostaEcu r = m.Esegui(Richiesta(l.Comando, l.Dati));
      return Hex(TramaEcu::CostruisciRisposta(l.Comando, r.Esito, r.Dati));
    }
    case Lettura::Est: {
      std::string tutto;
      for (char meta : {'\0', '\1'}) {
        RispostaEcu r = m.Esegui(Richiesta(l.Comando, std::string(1, meta)));
        if (r.Esito != 0 || r.Dati.size() != 121) return "<refused>";
        tutto += r.Dati.substr(1);
      }
      return Hex(tutto);
    }
    case Lettura::Bit: return Hex(m.Esegui(Richiesta(l.Comando)).Dati);
  }
  return {};
}

// Something in the section's memory that no file here holds.
void Riempi(ModelloEcu& m, const Lettura& l) {
  auto schema = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(0xA0 + i % 37));
    return s;
  };
  if (l.Genere == Lettura::Blocco)
    ASSERT_TRUE(m.ImpostaDatiBlocco(l.Numero, schema(static_cast<size_t>(m.Blocco(l.Numero)->LunghezzaDati))));
  else
    ASSERT_TRUE(m.ImpostaDatiZona(l.Z, l.Offset, schema(l.Lunghezza)));
}

std::vector<std::string> Righe(const std::string& percorso) {
  std::string testo;
  EXPECT_TRUE(Piattaforma::LeggiFile(percorso, testo)) << percorso;
  std::vector<std::string> r = ModCript::DividiRighe(testo);
  for (auto& x : r)
    if (!x.empty() && x.back() == '\r') x.pop_back();
  if (!r.empty() && r.back().empty()) r.pop_back();  // the last line's end
  return r;
}

// The value line after a key.
std::string Valore(const std::vector<std::string>& righe, const std::string& chiave) {
  for (size_t i = 0; i + 1 < righe.size(); ++i)
    if (righe[i] == chiave) return righe[i + 1];
  return "<missing>";
}

void SostituisciValore(std::vector<std::string>& righe, const std::string& chiave, const std::string& valore) {
  for (size_t i = 0; i + 1 < righe.size(); ++i)
    if (righe[i] == chiave) {
      righe[i + 1] = valore;
      return;
    }
  ADD_FAILURE() << "no " << chiave;
}

std::string Frame(uint8_t comando, uint8_t esito, const std::string& dati) {
  return Hex(TramaEcu::CostruisciRisposta(comando, esito, dati));
}

}  // namespace

// Every shipped default: once loaded, the ECU answers every memory section exactly as
// the file holds it, and nothing is refused. The vectors and block 3 hold more than
// the defaults, so the load is seen to take effect.
TEST(ConfigurazioneEcu, FileSpeditiRilettiByteperByte) {
  for (const char* nome : {"06 LPG_LVR21-MAPPA.xbm", "06 LPG_LVR21-MAPPA.xtz", "02 CNG_NVR21.xbm",
                           "02 CNG_NVR21.xtz", "10 LPG_TURBO.xbm", "10 LPG_TURBO.xtz", "06 LPG_LVR21-RETTA.xbm",
                           "06 LPG_LVR21-RETTA.xtz", "02 CNG_NVR21-RETTA.xbm", "02 CNG_NVR21-RETTA.xtz"}) {
    SCOPED_TRACE(nome);
    const std::vector<std::string> righe = Righe(Shipped(nome));
    ModelloEcu prima = Nuovo();
    ModelloEcu m = Nuovo();
    EsitoConfigurazione e = CaricaConfigurazione(m, Shipped(nome));
    ASSERT_TRUE(e.FileLetto) << e.Errore;
    EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
    EXPECT_EQ(e.Caricate.size(), Letture().size()) << e.Riassunto();
    for (const auto& [chiave, l] : Letture()) EXPECT_EQ(ComeRisponde(m, l), Valore(righe, chiave)) << chiave;
    for (const char* k : {"[BLK_3]", "[VET_RPM_0]", "[VET_RPM_1]", "[VET_TINJ_1]"})
      EXPECT_NE(ComeRisponde(prima, Letture().at(k)), Valore(righe, k)) << k << " is no default";
    EXPECT_EQ(Hex(m.Identita()), Hex(prima.Identita())) << "the firmware identity is not the file's to change";
  }
}

// Sections unlike the defaults in every kind of memory, each one landing where it
// belongs and nowhere else.
TEST(ConfigurazioneEcu, OgniGenereDiSezioneAlSuoPosto) {
  std::vector<std::string> righe = Righe(Shipped("06 LPG_LVR21-MAPPA.xbm"));
  auto schema = [](size_t n, int seme) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 13 + static_cast<size_t>(seme)) & 0xFF));
    return s;
  };
  ModelloEcu dimensioni = Nuovo();
  std::map<std::string, std::string> attesi;
  int seme = 1;
  for (const auto& [chiave, l] : Letture()) {
    std::string riga;
    if (l.Genere == Lettura::Blocco) {
      const DefinizioneBlocco* b = dimensioni.Blocco(l.Numero);
      riga = Frame(*b->ComandoLettura, 0, schema(static_cast<size_t>(b->LunghezzaDati), seme));
    } else if (l.Genere == Lettura::Memoria) {
      riga = Frame(l.Comando, 0, schema(l.Lunghezza, seme));
    } else {
      riga = Hex(schema(l.Genere == Lettura::Bit ? 30 : 240, seme));
    }
    seme += 3;
    SostituisciValore(righe, chiave, riga);
    attesi[chiave] = riga;
  }
  // Block 19's first eight elements are block 12's elements 18..25: what the file
  // holds for both must agree, as the ECU's own replies do.
  {
    ModelloEcu a = Nuovo();
    a.ImpostaDatiBlocco(12, Da(attesi["[OBD_DATA]"]).substr(5, static_cast<size_t>(a.Blocco(12)->LunghezzaDati)));
    attesi["[OBD_DATA_DAT3]"] = Frame(*a.Blocco(19)->ComandoLettura, 0, a.DatiBlocco(19));
    SostituisciValore(righe, "[OBD_DATA_DAT3]", attesi["[OBD_DATA_DAT3]"]);
  }
  ModelloEcu m = Nuovo();
  EsitoConfigurazione e = CaricaConfigurazioneDaRighe(m, righe);
  EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
  for (const auto& [chiave, l] : Letture()) EXPECT_EQ(ComeRisponde(m, l), attesi[chiave]) << chiave;
}

// A damaged section is refused with its key and a reason, its memory keeps what it
// held before, and every other section still loads.
TEST(ConfigurazioneEcu, SezioneDanneggiataRiferitaELasciata) {
  const std::vector<std::string> originale = Righe(Shipped("06 LPG_LVR21-MAPPA.xbm"));
  auto conXor = [&](const std::string& k) {
    std::string b = Da(Valore(originale, k));
    b.back() = static_cast<char>(b.back() ^ 0x5A);
    return Hex(b);
  };
  auto dati = [&](const std::string& k) {
    std::string b = Da(Valore(originale, k));
    return b.substr(5, b.size() - 6);
  };
  auto conByte = [&](const std::string& k, size_t i, uint8_t v) {
    std::string b = Da(Valore(originale, k));
    b[i] = static_cast<char>(v);
    b.back() = '\0';
    b.back() = static_cast<char>(ModBlck::CalcolaXor(b));
    return Hex(b);
  };
  struct Caso {
    const char* chiave;
    std::string riga;  // the damaged value line; "<dup>" adds the key a second time
    const char* motivo;
  } casi[] = {
      {"[BLK_2]", conXor("[BLK_2]"), "wrong checksum"},
      {"[COM_GAS]", Frame(0x37, 0, dati("[COM_GAS]").substr(1)), "data bytes instead of"},
      {"[MAP_2]", Valore(originale, "[MAP_2]").substr(0, 101), "odd number"},
      {"[MAP_4]", Valore(originale, "[MAP_4]").substr(0, 100), "length byte"},
      {"[VET_RPM_1]", conByte("[VET_RPM_1]", 3, 0x4E), "reply to command 0x4E instead of 0x4B"},
      {"[BLK_5]", conByte("[BLK_5]", 4, 254), "marked as failed"},
      {"[OBD_DATA_DAT2]", conByte("[OBD_DATA_DAT2]", 2, 0x30), "length byte"},
      {"[TGasExt]", Valore(originale, "[TGasExt]").substr(2), "239 bytes instead of 240"},
      {"[ERROR_ECU]", "ZZ" + Valore(originale, "[ERROR_ECU]").substr(2), "not hexadecimal"},
      {"[COLL]", Hex(Richiesta(0x30, std::string(15, '\0'))), "not an ECU reply frame"},
      {"[BLK_6]", "<dup>", "more than once"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.chiave);
    std::vector<std::string> righe = originale;
    if (c.riga == "<dup>") {
      righe.push_back(c.chiave);
      righe.push_back(Valore(originale, c.chiave));
    } else {
      SostituisciValore(righe, c.chiave, c.riga);
    }
    const Lettura& l = Letture().at(c.chiave);
    ModelloEcu m = Nuovo();
    Riempi(m, l);
    const std::string prima = ComeRisponde(m, l);
    EsitoConfigurazione e = CaricaConfigurazioneDaRighe(m, righe);
    ASSERT_EQ(e.Rifiutate.size(), 1u) << e.Riassunto();
    EXPECT_EQ(e.Rifiutate[0].Chiave, c.chiave);
    EXPECT_NE(e.Rifiutate[0].Motivo.find(c.motivo), std::string::npos) << e.Rifiutate[0].Motivo;
    EXPECT_NE(e.Riassunto().find(std::string(c.chiave) + ": "), std::string::npos) << e.Riassunto();
    EXPECT_EQ(e.Caricate.size(), Letture().size() - 1);
    EXPECT_EQ(ComeRisponde(m, l), prima) << "the refused section changed the memory";
    EXPECT_EQ(ComeRisponde(m, Letture().at("[VET_RPM_0]")), Valore(originale, "[VET_RPM_0]"));
  }
}

// The edges of the file: a key as its last line, an empty value (no content), a
// forged key among the notes, the older releases' block-3 checksum, a missing file.
TEST(ConfigurazioneEcu, BordiDelFile) {
  const std::vector<std::string> originale = Righe(Shipped("06 LPG_LVR21-MAPPA.xbm"));
  {
    std::vector<std::string> righe = originale;
    ASSERT_EQ(righe[righe.size() - 2], "[OBD_INFO_ERR]");
    righe.pop_back();
    SostituisciValore(righe, "[VET_RPM_1]", "");
    ModelloEcu m = Nuovo();
    Riempi(m, Letture().at("[VET_RPM_1]"));
    const std::string prima = ComeRisponde(m, Letture().at("[VET_RPM_1]"));
    EsitoConfigurazione e = CaricaConfigurazioneDaRighe(m, righe);
    ASSERT_EQ(e.Rifiutate.size(), 1u) << e.Riassunto();
    EXPECT_EQ(e.Rifiutate[0].Chiave, "[OBD_INFO_ERR]");
    EXPECT_EQ(e.Caricate.size(), Letture().size() - 2) << "an empty value is no content";
    EXPECT_EQ(ComeRisponde(m, Letture().at("[VET_RPM_1]")), prima);
  }
  {
    // A note line that reads as a key ends the notes and makes that key ambiguous;
    // an escaped one is only a note.
    std::vector<std::string> righe = originale;
    for (size_t i = 0; i < righe.size(); ++i)
      if (righe[i] == "[NOTE]") {
        righe.insert(righe.begin() + static_cast<long>(i) + 1, "\\[BLK_2]");
        righe.insert(righe.begin() + static_cast<long>(i) + 2, "000000");
        righe.insert(righe.begin() + static_cast<long>(i) + 3, "[BLK_3]");
        righe.insert(righe.begin() + static_cast<long>(i) + 4, Frame(0x0E, 0, std::string(74, '\x11')));
        break;
      }
    ModelloEcu m = Nuovo();
    EsitoConfigurazione e = CaricaConfigurazioneDaRighe(m, righe);
    ASSERT_EQ(e.Rifiutate.size(), 1u) << e.Riassunto();
    EXPECT_EQ(e.Rifiutate[0].Chiave, "[BLK_3]");
    EXPECT_EQ(ComeRisponde(m, Letture().at("[BLK_2]")), Valore(originale, "[BLK_2]"));
  }
  {
    // Bytes 19..25 of the shipped block 3 are 0 or 1 and byte 26 is 1: saved with the
    // received checksum, it is still taken; with another value there it is not.
    std::vector<std::string> righe = originale;
    std::string b = Da(Valore(originale, "[BLK_3]"));
    ASSERT_EQ(static_cast<uint8_t>(b[26]), 1);
    b[20] = static_cast<char>(b[20] ^ 1);
    SostituisciValore(righe, "[BLK_3]", Hex(b));
    ModelloEcu m = Nuovo();
    EsitoConfigurazione e = CaricaConfigurazioneDaRighe(m, righe);
    EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
    EXPECT_EQ(m.DatiBlocco(3), b.substr(5, b.size() - 6));
    b[22] = 2;
    SostituisciValore(righe, "[BLK_3]", Hex(b));
    ModelloEcu n = Nuovo();
    e = CaricaConfigurazioneDaRighe(n, righe);
    ASSERT_EQ(e.Rifiutate.size(), 1u);
    EXPECT_EQ(e.Rifiutate[0].Motivo, "wrong checksum");
  }
  {
    // No block definitions: the blocks cannot be checked and are refused; the other
    // memories still load.
    ModelloEcu m;
    EsitoConfigurazione e = CaricaConfigurazioneDaRighe(m, originale);
    EXPECT_EQ(e.Rifiutate.size(), 21u);
    EXPECT_EQ(Hex(m.DatiZona(Zona::VettoreRpm)), Valore(originale, "[VET_RPM_0]").substr(10, 128) +
                                                     Valore(originale, "[VET_RPM_1]").substr(10, 128));
  }
  CartellaTemporanea tmp;
  ModelloEcu m = Nuovo();
  EsitoConfigurazione e = CaricaConfigurazione(m, tmp.File("none.xbm"));
  EXPECT_FALSE(e.FileLetto);
  EXPECT_NE(e.Errore.find("none.xbm"), std::string::npos) << e.Errore;
  // CR LF line ends are read as well.
  std::string testo;
  for (const std::string& r : originale) testo += r + "\r\n";
  e = CaricaConfigurazione(m, tmp.Scrivi("crlf.xbm", testo));
  EXPECT_TRUE(e.FileLetto);
  EXPECT_EQ(e.Caricate.size(), Letture().size()) << e.Riassunto();
}
