// The preset list, the configuration file that fits the ECU, and the MultiAir entries
// of the multi-entry files.

#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "common/platform/File.h"
#include "main/startup/FileConfigurazione.h"
#include "main/startup/PresetConfigurazione.h"
#include "tests/main/startup/BancoConfigurazione.h"

using namespace FileConfigurazione;

namespace {

std::string Esa(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

// A block's reply frame with one element set, the others 0.
std::string Blocco(const ModelloEcu& m, int32_t n, int32_t elemento, int32_t valore) {
  RecBloccoEcu r = m.TabellaBlocchi[static_cast<size_t>(n)];
  for (int32_t k = 0; k < r.NumeroVariabili(); ++k) r.ImpostaValore(k, 0);
  r.ImpostaValore(elemento, valore);
  return Esa(ModBlck::CodificaBloccoComeRisposta(r, ComandoAtteso(SezioneDelBlocco(n), &m)));
}

void Preset(BancoConfigurazione& b, const std::string& nome, int32_t id) {
  ContenutoConfigurazione c;
  if (id >= 0) c.Valori[SEZ_BLK_6] = Blocco(b.Modello, BLOCCO_SERVIZIO, 47, id);
  ASSERT_TRUE(ScriviFile(b.Lng(nome), c));
}

}  // namespace

TEST(PresetConfigurazione, ElencoEFileAdattoAllEcu) {
  BancoConfigurazione b;
  Preset(b, "06 LPG_LVR21-MAPPA.xbm", 6);
  Preset(b, "02 CNG_NVR21.xbm", 2);
  Preset(b, "07 LPG_A.XBM", 7);       // the extension in another case is listed too
  Preset(b, "08 LPG_B-RETTA.xbm", 7);  // the same id, later in the list
  Preset(b, "09 SENZA.xbm", -1);      // no [BLK_6]: an id that matches no ECU
  Preset(b, "altro.cbm", 7);          // a saved configuration, not a preset
  ElencoPreset e;
  ModMain::ElencaPreset(b.Contesto, e);
  EXPECT_EQ(e.ElencoNomiPreset,
            (std::vector<std::string>{"02 CNG_NVR21", "06 LPG_LVR21-MAPPA", "07 LPG_A", "08 LPG_B-RETTA", "09 SENZA"}));
  EXPECT_EQ(e.ElencoIdPreset, (std::vector<int32_t>{2, 6, 7, 7, -1}));

  struct Caso {
    int32_t Id;
    bool Cng;
    std::string Atteso;
  } casi[] = {
      {7, false, b.Contesto.CartellaRadice + "\\lng\\08 LPG_B-RETTA.xbm"},  // the last match wins
      {6, true, b.Contesto.CartellaRadice + "\\lng\\06 LPG_LVR21-MAPPA.xbm"},
      {99, false, b.Tabelle.PercorsoDefaultLpg},
      {99, true, b.Tabelle.PercorsoDefaultCng},
      {-1, false, b.Tabelle.PercorsoDefaultLpg},  // never the preset without an id
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Id);
    b.Modello.ImpostaValore(BLOCCO_SERVIZIO, 47, c.Id);
    b.Modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 33, c.Cng ? 0x21 : 0x01);
    EXPECT_EQ(ModMain::TrovaFileConfigurazioneDefault(b.Contesto, e), c.Atteso);
  }
  // A preset whose file has vanished since the start gives the fuel default.
  ASSERT_TRUE(Piattaforma::CancellaFile(b.Lng("08 LPG_B-RETTA.xbm")));
  b.Modello.ImpostaValore(BLOCCO_SERVIZIO, 47, 7);
  b.Modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 33, 0);
  EXPECT_EQ(ModMain::TrovaFileConfigurazioneDefault(b.Contesto, e), b.Tabelle.PercorsoDefaultLpg);

  ElencoPreset vuoto{{"x"}, {1}};
  BancoConfigurazione senza;
  ModMain::ElencaPreset(senza.Contesto, vuoto);
  EXPECT_TRUE(vuoto.ElencoNomiPreset.empty());
  EXPECT_TRUE(vuoto.ElencoIdPreset.empty());
}

TEST(PresetConfigurazione, VociMultiAir) {
  BancoConfigurazione b;
  auto voce = [&](int32_t valore) { return Blocco(b.Modello, BLOCCO_COMP_MULTIAIR, 0, valore); };
  ContenutoConfigurazione d;
  d.Valori[SEZ_COM_MULTIAIR] = voce(999);
  ASSERT_TRUE(ScriviFile(b.Tabelle.PercorsoDefaultLpg, d));
  d.Valori[SEZ_COM_MULTIAIR] = voce(888);
  ASSERT_TRUE(ScriviFile(b.Tabelle.PercorsoDefaultCng, d));

  const std::string f = b.Cartella.Scrivi("lng/DudodevuCompPressLpg.ini",
                                          "; three entries\r\n[COM_MULTIAIR]\r\n#10\r\n" + voce(10) +
                                              "\r\n[COM_MULTIAIR]\r\n#20\r\n" + voce(20) +
                                              "\r\nother\r\n[COM_MULTIAIR]\r\n#30\r\n" + voce(30) + "\r\n");
  struct Caso {
    int32_t N;
    std::string Atteso;
  } casi[] = {{15, voce(20)}, {30, voce(30)}, {35, voce(999)}, {5, voce(10)}};
  for (const Caso& c : casi) EXPECT_EQ(ModMain::LeggiMultiAirDaFile(b.Contesto, c.N, f), c.Atteso) << c.N;

  // Every fault ends in the fuel default's line: a missing file, an entry number that
  // is no number, a damaged data line; CNG takes its own default.
  const std::string nonNumero = b.Cartella.Scrivi("m1.ini", "[COM_MULTIAIR]\r\n#x1\r\n" + voce(1) + "\r\n");
  const std::string guasta = b.Cartella.Scrivi("m2.ini", "[COM_MULTIAIR]\r\n#50\r\n" + voce(1).substr(2) + "\r\n");
  EXPECT_EQ(ModMain::LeggiMultiAirDaFile(b.Contesto, 1, b.Cartella.File("none.ini")), voce(999));
  EXPECT_EQ(ModMain::LeggiMultiAirDaFile(b.Contesto, 1, nonNumero), voce(999));
  EXPECT_EQ(ModMain::LeggiMultiAirDaFile(b.Contesto, 1, guasta), voce(999));
  b.Modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 33, 0x20);
  EXPECT_EQ(ModMain::LeggiMultiAirDaFile(b.Contesto, 99, f), voce(888));
  // A default without the section: an empty text.
  ASSERT_TRUE(ScriviFile(b.Tabelle.PercorsoDefaultCng, ContenutoConfigurazione{}));
  EXPECT_EQ(ModMain::LeggiMultiAirDaFile(b.Contesto, 99, f), "");
}
