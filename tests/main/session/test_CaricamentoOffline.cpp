// The offline load of a configuration file into the block table, the map, the axes
// and the tables: the shipped defaults, what each load code takes, and damaged files,
// which are refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/ModRetta.h"
#include "main/session/CaricamentoConfigurazione.h"
#include "tests/main/session/BancoConnessione.h"

namespace {

std::string Spedito(const std::string& nome) { return std::string(GSK_SOURCE_DIR) + "/data/lng/" + nome; }
const std::string LPG = Spedito("06 LPG_LVR21-MAPPA.xbm");

// The connect's bench with the real offline loader added. The loader is bound to members of the
// base bench, which are built before it, so its references are valid from the start.
struct Banco : BancoConnessione {
  CaricamentoOfflineEcu carica{modello, memorie, estese, pagine, dizionario, &finestraConnessione};
  bool Carica(int32_t codice, const std::string& percorso) {
    // Emptied first, so that what a test finds afterwards comes from this load and not from the
    // bench's set-up or an earlier load.
    registro.clear();
    messaggi.Svuota();
    return carica.Carica(codice, percorso);
  }
  RecBloccoEcu& B(int32_t n) { return modello.TabellaBlocchi[static_cast<size_t>(n)]; }
  // Every value, the configuration bytes, the map and the axes set to markers, so a
  // change shows.
  void Segna() {
    // A block the load does not take keeps the text "prima", which is how the tests tell untouched
    // blocks from loaded ones.
    for (RecBloccoEcu& b : modello.TabellaBlocchi) {
      std::fill(b.Valori.begin(), b.Valori.end(), 77);
      b.UltimaRisposta = "prima";
    }
    modello.ByteConfig.fill(0xEE);
    for (auto& colonna : memorie.MappaGas) colonna.fill(1);
    memorie.AsseRpm.fill(9);
    estese.CampioniGasExt = "prima";
    memorie.CampioniGas = "prima";
  }
};

// What an offline load may change.
struct Stato {
  std::vector<RecBloccoEcu> Blocchi;
  std::array<uint8_t, 16> ByteConfig;
  float CostanteGiri;
  std::string Mappa;
  std::array<uint8_t, RIGHE_MAPPA> AsseRpm;
  std::array<uint8_t, COLONNE_MAPPA> AsseTempoInj;
  std::vector<uint8_t> VettoreRpm, VettoreTempoInj;
  TabellaCorrezioni Retta;
  std::string CampioniGas;
  TabelleEstese Estese;
  // Compares member by member, so a refusal test notices a change just in what is listed above.
  // Data that a load newly learns to change must be added here and in Fotografa.
  bool operator==(const Stato&) const = default;
};
// Copies the data into a Stato by position, so the order here must follow the order of its fields.
// Being a copy, it stays as it was while the bench goes on changing.
Stato Fotografa(Banco& b) {
  const MemorieEcu& m = b.memorie;
  return {b.modello.TabellaBlocchi,
          b.modello.ByteConfig,
          b.modello.CostanteGiri,
          ModBlck::MappaInMemoria(m.MappaGas),
          m.AsseRpm,
          m.AsseTempoInj,
          m.VettoreRpm,
          m.VettoreTempoInj,
          m.TabellaRetta,
          m.CampioniGas,
          b.estese};
}

bool Contiene(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// The open page: the blocks it is told, each with the configuration bytes and the
// map's first cell as they stand when it hears it.
struct PaginaCarico final : PaginaCalibrazione {
  explicit PaginaCarico(Banco& b) : b_(b) {}
  struct Detto {
    int32_t Blocco;
    std::array<uint8_t, 16> ByteConfig;
    uint8_t Mappa;
  };
  std::vector<Detto> Detti;
  void BloccoAggiornato(int32_t blocco) override {
    // The values are copied at the moment of the call. A reference would show the final state and
    // hide a page that was told too early.
    Detti.push_back({blocco, b_.modello.ByteConfig, b_.memorie.MappaGas[0][0]});
  }
  // Sorted, so that tests do not depend on the order of telling. Duplicates are kept: a block told
  // twice makes the comparison with the expected list fail.
  std::vector<int32_t> Blocchi() const {
    std::vector<int32_t> v;
    for (const Detto& d : Detti) v.push_back(d.Blocco);
    std::sort(v.begin(), v.end());
    return v;
  }

 private:
  Banco& b_;
};

// Text edits of a configuration file.
std::vector<std::string> Righe(const std::string& testo) {
  std::vector<std::string> righe;
  size_t i = 0;
  // A closing line break adds no empty line: "a", CR LF, "b", CR LF gives two lines, and so does
  // the same text without its last CR LF. Unisci ends each line with CR LF, so a round trip
  // completes an unfinished last line.
  while (i < testo.size()) {
    size_t j = testo.find("\r\n", i);
    if (j == std::string::npos) j = testo.size();
    righe.push_back(testo.substr(i, j - i));
    i = j + 2;
  }
  return righe;
}
std::string Unisci(const std::vector<std::string>& righe) {
  std::string t;
  for (const auto& r : righe) t += r + "\r\n";
  return t;
}
// Changes the data line of a section.
std::function<std::string(std::string)> CambiaDato(const std::string& chiave,
                                                   std::function<std::string(std::string)> cambio) {
  // Captures by value, because the returned function is called after the arguments are gone. It
  // changes the line after the first match of the key; a key that is absent or on the last line
  // leaves the data as it is.
  return [=](std::string testo) {
    auto righe = Righe(testo);
    auto it = std::find(righe.begin(), righe.end(), chiave);
    if (it != righe.end() && it + 1 != righe.end()) *(it + 1) = cambio(*(it + 1));
    return Unisci(righe);
  };
}
// Removes the section line together with its data line by default. When the key is found, at least
// righeTolte lines must remain from it onwards, since erase does not check the range.
std::function<std::string(std::string)> Togli(const std::string& chiave, int righeTolte = 2) {
  return [=](std::string testo) {
    auto righe = Righe(testo);
    auto it = std::find(righe.begin(), righe.end(), chiave);
    if (it != righe.end()) righe.erase(it, it + righeTolte);
    return Unisci(righe);
  };
}
// Changes the bytes of a frame line and makes its checksum fit again.
std::function<std::string(std::string)> Ritocca(std::function<void(std::string&)> cambio) {
  // Turns the line into bytes, lets cambio edit them and puts the XOR of everything before the
  // last byte into that last byte. A frame altered this way is then refused for the altered byte
  // and not for its checksum. cambio must not leave the text empty.
  return [=](std::string riga) {
    std::string t = ModGlobFunct::ConvertiEsadecimaleInTesto(riga);
    cambio(t);
    t.back() = static_cast<char>(ModBlck::CalcolaXor(std::string_view(t).substr(0, t.size() - 1)));
    return ModGlobFunct::ConvertiTestoInEsadecimale(t);
  };
}
// A well-formed reply frame with status 0 and the given number of equal data bytes, as a
// hexadecimal line. Tests use it to give a section a wrong length while the frame around it stays
// valid.
std::string TramaEsa(uint8_t comando, size_t dati, char valore = 0) {
  return ModGlobFunct::ConvertiTestoInEsadecimale(TramaEcu::CostruisciRisposta(comando, 0, std::string(dati, valore)));
}

}  // namespace

// Loads the four shipped files in full and checks relations between the loaded values rather than
// the values themselves, so the defaults can be retuned without touching this test.
TEST(CaricamentoOffline, DefaultSpediti) {
  struct Caso {
    const char* file;
    bool cng;
  };
  for (const Caso& c : {Caso{"06 LPG_LVR21-MAPPA.xbm", false}, Caso{"02 CNG_NVR21.xbm", true},
                        Caso{"06 LPG_LVR21-MAPPA.xtz", false}, Caso{"02 CNG_NVR21.xtz", true}}) {
    SCOPED_TRACE(c.file);
    Banco b;
    PaginaCarico aperta(b);
    // The page must be both registered and on the current tab for the load to tell it about
    // blocks.
    b.pagine.Registra(SCHEDA_CARICA_SALVA, &aperta);
    b.pagine.SchedaCorrente = SCHEDA_CARICA_SALVA;
    b.Segna();
    ASSERT_TRUE(b.Carica(CP_CARICA_CONFIGURAZIONE, Spedito(c.file)));
    EXPECT_TRUE(b.messaggi.Mostrati().empty());

    // Every block, laid out as the installed settings file lays it out.
    EXPECT_EQ(b.B(0).UltimaRisposta, b.Sim().Identita());
    // Starts at 1 because block 0 holds the identity, compared above as plain text and not decoded
    // into values.
    for (int32_t n = 1; n < NUMERO_BLOCCHI; ++n) {
      SCOPED_TRACE(n);
      // Decodes the kept reply once more into a copy. Equal values show that the block's values
      // and its reply belong together, and that no marker 77 was left where the reply says
      // otherwise.
      RecBloccoEcu copia = b.B(n);
      EXPECT_TRUE(ModBlck::DecodificaVariabili(b.B(n).UltimaRisposta, copia).Completa());
      EXPECT_EQ(copia.Valori, b.B(n).Valori);
    }
    // What any sensible default must hold, whatever its invented values: a cylinder
    // count, the fuel of its name, the rpm constant of its block 3, ascending axes.
    EXPECT_GE(b.B(3).Valore(1), 1);
    EXPECT_LE(b.B(3).Valore(1), 8);
    // Bit 0x20 of value 33 tells the fuel: it must be set for the CNG files and clear for the LPG
    // ones.
    EXPECT_EQ(b.B(3).Valore(33) & 0x20, c.cng ? 0x20 : 0);
    EXPECT_EQ(b.modello.CostanteGiri, ModBlck::CalcolaCostanteGiri(b.B(3).Valore(1), b.B(3).Valore(0)));

    const MemorieEcu& m = b.memorie;
    // Starts at the second point so that r - 1 exists. The comparison is strict, so two equal
    // neighbouring points fail as well.
    for (int r = 1; r < RIGHE_MAPPA; ++r)
      EXPECT_GT(m.AsseRpm[static_cast<size_t>(r)], m.AsseRpm[static_cast<size_t>(r - 1)]);
    for (int col = 1; col < COLONNE_MAPPA; ++col)
      EXPECT_GT(m.AsseTempoInj[static_cast<size_t>(col)], m.AsseTempoInj[static_cast<size_t>(col - 1)]);
    // Two halves of 90 bytes joined, the length that the refusal test below asks of [VET_TINJ_0].
    EXPECT_EQ(m.VettoreTempoInj.size(), 180u);
    EXPECT_EQ(b.estese.CampioniGasExt.size(), 240u);
    EXPECT_EQ(b.estese.BitBloccaMappa.size(), 30u);
    EXPECT_EQ(m.CampioniGas.size(), 127u);
    EXPECT_TRUE(Contiene(b.registro, "ConvertiArchivioInstallatore"));
    // The open page hears every block once, with the configuration bytes and the map
    // already loaded.
    std::vector<int32_t> tutti(NUMERO_BLOCCHI);
    for (int32_t n = 0; n < NUMERO_BLOCCHI; ++n) tutti[static_cast<size_t>(n)] = n;
    EXPECT_EQ(aperta.Blocchi(), tutti);
    // Each entry was copied when the page was told, while the right-hand side is the final state.
    // They agree for all blocks only if these bytes and the map's first cell were in place before
    // the first call.
    for (const PaginaCarico::Detto& d : aperta.Detti) {
      EXPECT_EQ(d.ByteConfig, b.modello.ByteConfig) << d.Blocco;
      EXPECT_EQ(d.Mappa, m.MappaGas[0][0]) << d.Blocco;
    }
    // The line table follows the loaded map.
    TabellaCorrezioni dallaMappa{};
    ModRetta::EstraiTabellaDaMatrice(m.MappaGas, dallaMappa);
    EXPECT_EQ(m.TabellaRetta, dallaMappa);
  }
}

// Loads the same file with different codes and checks both sides: the sections a code takes have
// replaced the markers, and the rest still carries them.
TEST(CaricamentoOffline, OgniCodicePrendeLeSueSezioni) {
  // 53: the compensation tables and the OBD blocks 12 and 14.
  {
    Banco b;
    PaginaCarico aperta(b);
    b.pagine.Registra(SCHEDA_COMPENSAZIONI, &aperta);
    b.pagine.SchedaCorrente = SCHEDA_COMPENSAZIONI;
    b.Segna();
    ASSERT_TRUE(b.Carica(CP_CARICA_COMPENSAZIONI, LPG));
    for (int32_t n = 0; n < NUMERO_BLOCCHI; ++n) {
      // Block 2 is not among these, so it keeps its marker. Code 53 still needs its section in the
      // file, as the case "no block 2" further down shows.
      const bool cambia = n == 7 || n == 8 || n == 9 || n == 12 || n == 13 || n == 14 || n == 16;
      EXPECT_EQ(b.B(n).UltimaRisposta != "prima", cambia) << n;
    }
    // The shipped file gives 0 here, so the marker 77 has really been overwritten.
    EXPECT_EQ(b.B(8).Valore(0), 0);
    EXPECT_EQ(b.memorie.MappaGas[0][0], 1);
    EXPECT_EQ(b.memorie.AsseRpm[0], 9);
    EXPECT_EQ(b.modello.ByteConfig[0], 0xEE);
    EXPECT_EQ(b.estese.CampioniGasExt, "prima");
    // Only the blocks it took are told.
    EXPECT_EQ(aperta.Blocchi(), (std::vector<int32_t>{7, 8, 9, 12, 13, 14, 16}));
  }
  // 17: the map and the axes only.
  {
    Banco b;
    b.pagine.SchedaCorrente = SCHEDA_MATRICE;
    b.Segna();
    ASSERT_TRUE(b.Carica(CP_CARICA_CALIBRAZIONE, LPG));
    for (int32_t n = 0; n < NUMERO_BLOCCHI; ++n) EXPECT_EQ(b.B(n).UltimaRisposta, "prima") << n;
    // A second bench takes the whole file and serves as the reference: the map and the rpm axis
    // must come out the same whether loaded alone or with everything else.
    Banco intero;
    ASSERT_TRUE(intero.Carica(CP_CARICA_CONFIGURAZIONE, LPG));
    EXPECT_EQ(b.memorie.MappaGas, intero.memorie.MappaGas);
    EXPECT_EQ(b.memorie.AsseRpm, intero.memorie.AsseRpm);
    EXPECT_EQ(b.modello.ByteConfig[0], 0xEE);
    EXPECT_EQ(b.memorie.CampioniGas, "prima");
    EXPECT_TRUE(Contiene(b.registro, "AssiMappaCambiati"));
  }
  // Any other code loads nothing.
  Banco b;
  b.Segna();
  // Taken after the markers are set, so that even a write of default values would show as a
  // difference.
  const Stato prima = Fotografa(b);
  EXPECT_FALSE(b.Carica(CP_SCRIVI_BLOCCO3, LPG));
  EXPECT_TRUE(Fotografa(b) == prima);
}

// Covers how sections are chosen: which of two equal names counts, what block 0 receives, and that
// damage matters only to a code that takes the damaged section.
TEST(CaricamentoOffline, SezioneRipetutaEIdentita) {
  Banco b;
  const std::string testo = LeggiTutto(LPG);
  // A later "[COM_GAS]" wins; "[FW]" gives block 0 just its data bytes. A damaged
  // map does not matter to code 53, which does not take it.
  std::string file = CambiaDato("[MAP_2]", [](std::string) { return "ZZ"; })(
      CambiaDato("[FW]", [](std::string) { return TramaEsa(0x21, 38, '\x05'); })(testo));
  // The data length is taken from the simulator's block 8, so the frame passes the length check
  // and differs from the shipped one in its content.
  const std::string dopo = TramaEsa(0x37, b.Sim().DatiBlocco(8).size(), '\x03');
  // Appended at the end, so it comes after the [COM_GAS] that the file already has.
  file += "[COM_GAS]\r\n" + dopo + "\r\n";
  const std::string percorso = b.cartella.Scrivi("ripetuta.cbm", file);
  ASSERT_TRUE(b.Carica(CP_CARICA_COMPENSAZIONI, percorso));
  // Block 8 keeps the whole frame, head and checksum included, unlike block 0 below, which keeps
  // 38 data bytes.
  EXPECT_EQ(b.B(8).UltimaRisposta, ModGlobFunct::ConvertiEsadecimaleInTesto(dopo));
  // The shipped section gives 0 for this value, as the test above expects, so a value other than 0
  // can come only from the repeated section.
  EXPECT_NE(b.B(8).Valore(0), 0);
  EXPECT_FALSE(b.Carica(CP_CARICA_CONFIGURAZIONE, percorso));  // 18 takes the map
  // The same [FW] change without the damaged map: the full load now goes through, which shows that
  // the refusal just before was not caused by [FW].
  ASSERT_TRUE(b.Carica(CP_CARICA_CONFIGURAZIONE, b.cartella.Scrivi("fw.cbm", CambiaDato("[FW]", [](std::string) {
                                                                     return TramaEsa(0x21, 38, '\x05');
                                                                   })(testo))));
  EXPECT_EQ(b.B(0).UltimaRisposta, std::string(38, '\x05'));
}

TEST(CaricamentoOffline, Blk3DelleVersioniPrecedenti) {
  // Earlier releases saved block 3 with its injector states set to 1 after the ECU
  // had computed the checksum: the one frame taken with a checksum that does not fit.
  Banco b;
  // Captured by reference, so the altered line can be compared at the end with what the block
  // received. It is filled while the next statement runs, before the load.
  std::string riga;
  const std::string file = CambiaDato("[BLK_3]", [&](std::string r) {
    riga = Ritocca([](std::string& f) {
      for (size_t i = 19; i <= 25; ++i) f[i] = f[i] != 0 ? 1 : 0;
      f[26] = 1;
    })(r);
    // Ritocca has just made the checksum fit, so changing its last digit is sure to break it: a
    // final 7 becomes 0 and a final 0 becomes 1.
    riga.back() = riga.back() == '0' ? '1' : '0';  // a checksum that no longer fits
    return riga;
  })(LeggiTutto(LPG));
  EXPECT_TRUE(b.Carica(CP_CARICA_CONFIGURAZIONE, b.cartella.Scrivi("blk3.cbm", file)));
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  // The frame is kept byte for byte, with its unfitting checksum, and not repaired on the way in.
  EXPECT_EQ(b.B(BLOCCO_CONFIGURAZIONE).UltimaRisposta, ModGlobFunct::ConvertiEsadecimaleInTesto(riga));
}

// Damages one section at a time and expects the load to refuse the whole file: nothing changed,
// one critical message naming the section and the file, and no page told.
TEST(CaricamentoOffline, FileDanneggiatiRifiutatiSenzaCambiare) {
  using Modifica = std::function<std::string(std::string)>;
  // Replaces the whole data line whatever it held, for cases that need a complete frame of a
  // chosen length.
  auto sostituisci = [](const std::string& chiave, std::string nuova) {
    return CambiaDato(chiave, [nuova](std::string) { return nuova; });
  };
  struct Caso {
    const char* nome;
    int32_t codice;
    Modifica modifica;
    const char* nelMessaggio;
  };
  // The code in each case must be one that takes or requires the damaged section; with another
  // code the load could succeed, as a broken [MAP_2] does under code 53. The last field is a part
  // of the message that names the expected reason, so a refusal for a different reason fails the
  // test.
  const Caso casi[] = {
      {"not hexadecimal", CP_CARICA_CONFIGURAZIONE,
       CambiaDato("[BLK_3]", [](std::string r) { return r.replace(20, 2, "ZZ"); }), "[BLK_3]: not hexadecimal text"},
      {"a frame cut short", CP_CARICA_CONFIGURAZIONE,
       CambiaDato("[BLK_1]", [](std::string r) { return r.substr(0, 40); }), "[BLK_1]: its length byte does not match the frame"},
      {"odd number of digits", CP_CARICA_COMPENSAZIONI,
       CambiaDato("[COM_GAS]", [](std::string r) { return r.substr(0, r.size() - 1); }),
       "[COM_GAS]: an odd number of hexadecimal digits"},
      {"a map chunk missing", CP_CARICA_CALIBRAZIONE, Togli("[MAP_2]"), "[MAP_2] is missing"},
      {"a map chunk too short", CP_CARICA_CONFIGURAZIONE, sostituisci("[MAP_4]", TramaEsa(0x12, 100)),
       "[MAP_4]: 100 data bytes instead of 112"},
      {"one vector half", CP_CARICA_CALIBRAZIONE, Togli("[VET_RPM_1]"), "must come together"},
      {"a vector half of the wrong length", CP_CARICA_CONFIGURAZIONE, sostituisci("[VET_TINJ_0]", TramaEsa(0x4E, 89)),
       "[VET_TINJ_0]: 89 data bytes instead of 90"},
      {"a table of 239 bytes", CP_CARICA_CONFIGURAZIONE,
       sostituisci("[TRisultExt]", ModGlobFunct::ConvertiTestoInEsadecimale(std::string(239, '\0'))),
       "[TRisultExt]: 239 bytes instead of 240"},
      {"no configuration bytes", CP_CARICA_CONFIGURAZIONE, Togli("[BLK_5]"), "[BLK_5] is missing"},
      {"configuration bytes short", CP_CARICA_CONFIGURAZIONE, sostituisci("[BLK_5]", TramaEsa(0x31, 8)),
       "[BLK_5]: 8 data bytes instead of 16"},
      {"no block 2", CP_CARICA_COMPENSAZIONI, Togli("[BLK_2]"), "[BLK_2] is missing"},
      {"a section on the last line", CP_CARICA_COMPENSAZIONI, [](std::string t) { return t + "[OBD_DATA]\r\n"; },
       "[OBD_DATA] has no data line"},
      {"a section name for data", CP_CARICA_COMPENSAZIONI,
       [](std::string t) {
         // "[COM_MULTIAIR]" directly followed by the next section line.
         auto righe = Righe(Togli("[COM_MULTIAIR]")(t));
         // Togli has removed the section with its data, and its name goes back in just before the
         // next section line. The loader therefore finds "[OBD_DATA_VAR]" where the data should
         // be.
         righe.insert(std::find(righe.begin(), righe.end(), "[OBD_DATA_VAR]"), "[COM_MULTIAIR]");
         return Unisci(righe);
       },
       "[COM_MULTIAIR]: not hexadecimal text"},
      // A frame the ECU load would refuse is refused here too.
      {"a wrong checksum", CP_CARICA_COMPENSAZIONI,
       CambiaDato("[COM_GAS]",
                  [](std::string r) { return r.replace(r.size() - 2, 2, r.substr(r.size() - 2) == "00" ? "01" : "00"); }),
       "[COM_GAS]: wrong checksum"},
      {"a reply to another command", CP_CARICA_COMPENSAZIONI,
       CambiaDato("[COM_RID]", Ritocca([](std::string& t) { t[3] = static_cast<char>(t[3] ^ 0x40); })),
       "[COM_RID]: reply to command"},
      {"a reply the ECU marked as failed", CP_CARICA_COMPENSAZIONI,
       CambiaDato("[OBD_DATA]", Ritocca([](std::string& t) { t[4] = static_cast<char>(0xFF); })),
       "[OBD_DATA]: a reply the ECU marked as failed"},
      {"a map chunk too long", CP_CARICA_CALIBRAZIONE, sostituisci("[MAP_1]", TramaEsa(0x12, 111)),
       "[MAP_1]: 111 data bytes instead of 110"},
      {"an identity cut short", CP_CARICA_CONFIGURAZIONE, sostituisci("[FW]", TramaEsa(0x21, 8, '\x05')),
       "[FW]: 8 data bytes instead of 38"},
      {"not a configuration file", CP_CARICA_CONFIGURAZIONE,
       [](std::string) { return std::string("\x7F\x45\x4C\x46\x02\x01\x01\x00garbage\r\n\xFF\xFE", 19); },
       "[BLK_2] is missing"},
  };
  const std::string testo = LeggiTutto(LPG);
  // Stops here if the shipped file could not be read. With an empty text the cases would fail for
  // lack of sections and say nothing about the damage meant.
  ASSERT_FALSE(testo.empty());
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A fresh bench for each case, so a load that wrongly changed something cannot affect the
    // cases after it.
    Banco b;
    PaginaCarico aperta(b);
    b.pagine.Registra(SCHEDA_CARICA_SALVA, &aperta);
    b.pagine.SchedaCorrente = SCHEDA_CARICA_SALVA;
    b.Segna();
    // The reference for "nothing changed". It must be taken after Segna, because the markers are
    // part of the state to be kept.
    const Stato prima = Fotografa(b);
    const std::string percorso = b.cartella.Scrivi("danneggiato.cbm", c.modifica(testo));
    EXPECT_FALSE(b.Carica(c.codice, percorso));
    EXPECT_TRUE(Fotografa(b) == prima);
    // An assertion that ends the test, since the next line takes the first message. It also rules
    // out a second message for the same file.
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
    const auto& m = b.messaggi.Mostrati()[0];
    EXPECT_NE(m.Testo.find(c.nelMessaggio), std::string::npos) << m.Testo;
    EXPECT_NE(m.Testo.find(percorso), std::string::npos);
    EXPECT_EQ(m.Icona, IconaMessaggio::Critico);
    // A refused file must not reach the open page, which would otherwise redraw for blocks that
    // did not change.
    EXPECT_TRUE(aperta.Detti.empty());
  }
}

// A path with no file behind it is refused like a damaged file: the data stays as it was and one
// message gives the reason.
TEST(CaricamentoOffline, FileMancanteDetto) {
  Banco b;
  b.Segna();
  const Stato prima = Fotografa(b);
  EXPECT_FALSE(b.Carica(CP_CARICA_CONFIGURAZIONE, b.cartella.File("nessuno.cbm")));
  EXPECT_TRUE(Fotografa(b) == prima);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find("cannot be found"), std::string::npos);
}

// The first stop after start with no ECU connected loads the shipped LPG defaults in
// that same tick.
TEST(CaricamentoOffline, PrimoStopCaricaIDefaultLpg) {
  Banco b;
  // The bench's own default is a Windows path that stands for no file in this test's folders, so
  // it is replaced with the shipped file.
  b.dati.FileDefaultGpl = LPG;
  // Puts the real loader in the place of the recording one and keeps the other fakes. The list is
  // filled by position, so its order must follow the fields of CollaboratoriSessione.
  b.sessione->ImpostaCollaboratori({&b.esecutore, &b.connessione, &b.taratura, &b.carica, &b.finestra, &b.orologio});
  b.stato.RichiestaStop = 1;
  // One tick and no more: a load put off to the next tick would leave the values below unloaded.
  b.Tick();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_OFFLINE);
  // An empty slot shows that no load code is left waiting for a later tick.
  EXPECT_EQ(b.comandi.SlotComandoPendente, 0);
  // Loads the same file directly on a second bench, so the session's way and the direct way are
  // compared without writing the file's values into the test.
  Banco lpg;
  ASSERT_TRUE(lpg.Carica(CP_CARICA_CONFIGURAZIONE, Spedito("06 LPG_LVR21-MAPPA.xbm")));
  EXPECT_EQ(b.B(3).Valore(1), lpg.B(3).Valore(1));
  EXPECT_EQ(b.memorie.AsseRpm, lpg.memorie.AsseRpm);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
}
