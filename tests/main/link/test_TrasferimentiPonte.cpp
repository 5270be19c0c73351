// The map, axis and command transfers through the real bridge executable and the real
// pipe client, against the simulated ECU on a pseudo-terminal: what the ECU's memory
// holds afterwards, for good runs and for runs the ECU breaks off in the middle. Here
// the bridge resends and gives up on the ECU by itself, so a failure reaches the main
// tool as the bridge reports it, not as a scripted reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/SequenzaIniezione.h"
#include "main/link/TrasferimentiBlocchi.h"
#include "main/link/TrasferimentoEcu.h"
#include "tests/support/BancoPonteVero.h"

using SimEcu::Guasto;
using SimEcu::Zona;
using SupportoEcu::B;

namespace {

// A pattern of n bytes, different for each seed.
std::string Schema(size_t n, int seme) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 7 + static_cast<size_t>(seme) * 13 + 1) & 0xFF));
  return s;
}

MatriceMappa MappaDa(const std::string& memoria) {
  MatriceMappa m{};
  ModBlck::MemoriaInMappa(memoria, m);
  return m;
}

ByteConfigurazione ConfigDa(const std::string& s) {
  ByteConfigurazione c{};
  for (size_t i = 0; i < c.size() && i < s.size(); ++i) c[i] = static_cast<uint8_t>(s[i]);
  return c;
}

std::string Pezzo(const std::string& memoria, const ModBlck::PezzoMappa& p) {
  return memoria.substr(static_cast<size_t>(p.Offset), static_cast<size_t>(p.Lunghezza));
}

// The offsets of the map chunks the ECU received with a command, in order.
std::vector<int> OffsetRicevuti(const BancoTrasferimentiPonte& b, uint8_t comando) {
  std::vector<int> o;
  for (const auto& r : b.Ricevute())
    if (r.size() > 6 && static_cast<uint8_t>(r[3]) == comando)
      o.push_back(static_cast<uint8_t>(r[4]) | static_cast<uint8_t>(r[5]) << 8);
  return o;
}

// The ways the ECU breaks an exchange off. All but the short data make the bridge
// resend and then give up on the ECU; the short data is a good frame the bridge
// passes on.
struct Fallimento {
  const char* nome;
  std::function<void(BancoTrasferimentiPonte&, uint8_t comando, int n)> applica;
  bool soloLetture = false;  // a write's reply carries no data to cut short
};

std::vector<Fallimento> Fallimenti() {
  return {
      {"silence", [](BancoTrasferimentiPonte& b, uint8_t c, int n) { b.GuastoDal(c, n, Guasto::Silenzioso()); }},
      {"status 254", [](BancoTrasferimentiPonte& b, uint8_t c, int n) { b.GuastoDal(c, n, Guasto::ConEsito(254)); }},
      {"cut frame", [](BancoTrasferimentiPonte& b, uint8_t c, int n) { b.GuastoDal(c, n, Guasto::Troncata(4)); }},
      {"short data", [](BancoTrasferimentiPonte& b, uint8_t c, int n) { b.DatiCortiDal(c, n); }, true},
  };
}

}  // namespace

// ---- gas map -------------------------------------------------------------------------

TEST(TrasferimentiPonte, MappaLettaEScritta) {
  BancoTrasferimentiPonte b;
  const std::string memoria = Schema(552, 1);
  b.ImpostaZona(Zona::MappaGas, memoria);
  b.ImpostaZona(Zona::Zona5, Schema(16, 2));

  MatriceMappa mappa{};
  ByteConfigurazione config{};
  TabellaCorrezioni retta{};
  ASSERT_EQ(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), 0) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.ComandiRicevuti(), (std::vector<int>{0x12, 0x12, 0x12, 0x12, 0x12, 0x31}));
  EXPECT_EQ(OffsetRicevuti(b, 0x12), (std::vector<int>{0, 110, 220, 330, 440}));
  EXPECT_EQ(ModBlck::MappaInMemoria(mappa), memoria);
  EXPECT_EQ(config, ConfigDa(Schema(16, 2)));
  EXPECT_EQ(retta[0], static_cast<float>(static_cast<uint8_t>(memoria[0]) + 256 * static_cast<uint8_t>(memoria[1])));
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);

  // One cell of row 5 (chunk 2) and one configuration byte: chunk 2 and the
  // configuration go out and are read back, nothing else.
  b.ProssimoCaso();
  const MatriceMappa riferimento = mappa;
  const ByteConfigurazione configRif = config;
  mappa[10][5] ^= 0xFF;
  config[15] ^= 0x01;
  const std::string nuova = ModBlck::MappaInMemoria(mappa);
  ASSERT_TRUE(ModBlck::ScriviMappaInEcu(b.Contesto, mappa, riferimento, config, configRif, false))
      << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.ComandiRicevuti(), (std::vector<int>{0x13, 0x32, 0x12, 0x31}));
  EXPECT_EQ(OffsetRicevuti(b, 0x13), std::vector<int>{110});
  EXPECT_EQ(b.Zona(Zona::MappaGas), nuova);
  EXPECT_EQ(ConfigDa(b.Zona(Zona::Zona5)), config);
  EXPECT_EQ(ModBlck::MappaInMemoria(mappa), nuova);
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);

  // A full write of another map: all five chunks whole, at their own offsets.
  b.ProssimoCaso();
  const std::string altra = Schema(552, 3);
  MatriceMappa m2 = MappaDa(altra);
  ByteConfigurazione c2 = ConfigDa(Schema(16, 4));
  ASSERT_TRUE(ModBlck::ScriviMappaInEcu(b.Contesto, m2, m2, c2, c2, true)) << b.Contesto.UltimoErrore;
  EXPECT_EQ(OffsetRicevuti(b, 0x13), (std::vector<int>{0, 110, 220, 330, 440}));
  EXPECT_EQ(b.Zona(Zona::MappaGas), altra);
  EXPECT_EQ(b.Zona(Zona::Zona5), Schema(16, 4));
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);
  EXPECT_TRUE(b.p.messaggi.Mostrati().empty());
}

TEST(TrasferimentiPonte, MappaLetturaInterrottaAMeta) {
  BancoTrasferimentiPonte b;
  const std::string memoria = Schema(552, 5);
  b.ImpostaZona(Zona::MappaGas, memoria);
  struct Dove {
    uint8_t comando;
    int n;
  } dove[] = {{0x12, 3}, {0x31, 1}};
  for (const auto& f : Fallimenti()) {
    for (const auto& d : dove) {
      b.ProssimoCaso();
      f.applica(b, d.comando, d.n);
      MatriceMappa mappa{};
      mappa[7][7] = 99;
      const MatriceMappa prima = mappa;
      ByteConfigurazione config{};
      config[3] = 5;
      TabellaCorrezioni retta{};
      retta[10] = 1.5f;
      EXPECT_NE(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), 0) << f.nome << " at " << int(d.comando);
      EXPECT_TRUE(mappa == prima) << f.nome;
      EXPECT_EQ(config[3], 5) << f.nome;
      EXPECT_EQ(retta[10], 1.5f) << f.nome;
      EXPECT_EQ(retta[0], 0.0f) << f.nome;
      if (d.comando == 0x12) {
        // Stopped at the third chunk: the fourth is never asked for.
        const std::vector<int> chiesti = OffsetRicevuti(b, 0x12);
        EXPECT_TRUE(std::find(chiesti.begin(), chiesti.end(), 330) == chiesti.end()) << f.nome;
      }
      EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE) << f.nome;
      EXPECT_TRUE(b.p.messaggi.Mostrati().empty()) << f.nome;
    }
  }
  // One silent reply to the third chunk: the bridge's resend gets it, and the map
  // comes whole, every chunk in its place.
  b.ProssimoCaso();
  b.GuastoDal(0x12, 3, Guasto::Silenzioso(), 1);
  MatriceMappa mappa{};
  ByteConfigurazione config{};
  TabellaCorrezioni retta{};
  EXPECT_EQ(ModBlck::LeggiMappaDaEcu(b.Contesto, mappa, config, retta), 0) << b.Contesto.UltimoErrore;
  EXPECT_EQ(ModBlck::MappaInMemoria(mappa), memoria);
  EXPECT_EQ(OffsetRicevuti(b, 0x12), (std::vector<int>{0, 110, 220, 220, 330, 440}));
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);
}

namespace {

// A full write of `nuova` over `vecchia` that the ECU breaks off at the n-th frame of
// `comando`: false, the program's map and configuration as passed, every chunk of the
// ECU's map wholly old or wholly new (those after the failure old), the bridge back
// in its mode.
void ScritturaInterrotta(uint8_t comando, int n) {
  BancoTrasferimentiPonte b;
  const std::string vecchia = Schema(552, 7);
  const std::string nuova = Schema(552, 8);
  for (const auto& f : Fallimenti()) {
    if (f.soloLetture && comando == 0x13) continue;
    b.ProssimoCaso();
    b.ImpostaZona(Zona::MappaGas, vecchia);
    b.ImpostaZona(Zona::Zona5, std::string(16, '\0'));
    f.applica(b, comando, n);
    MatriceMappa mappa = MappaDa(nuova);
    const MatriceMappa passata = mappa;
    ByteConfigurazione config = ConfigDa(Schema(16, 9));
    const ByteConfigurazione configPassata = config;
    EXPECT_FALSE(ModBlck::ScriviMappaInEcu(b.Contesto, mappa, MappaDa(vecchia), config, ByteConfigurazione{}, true))
        << f.nome;
    EXPECT_TRUE(mappa == passata) << f.nome;
    EXPECT_EQ(config, configPassata) << f.nome;
    const std::string ecu = b.Zona(Zona::MappaGas);
    for (size_t i = 0; i < ModBlck::PEZZI_MAPPA.size(); ++i) {
      const auto& p = ModBlck::PEZZI_MAPPA[i];
      const bool nuovo = Pezzo(ecu, p) == Pezzo(nuova, p);
      EXPECT_TRUE(nuovo || Pezzo(ecu, p) == Pezzo(vecchia, p)) << f.nome << ": chunk " << i + 1 << " mixed";
      // A chunk write the ECU did not carry out leaves it old; nothing after the
      // failed one goes out.
      if (comando == 0x13 && i + 1 > static_cast<size_t>(n)) {
        EXPECT_FALSE(nuovo) << f.nome << ": chunk " << i + 1;
      }
      if (comando == 0x13 && i + 1 < static_cast<size_t>(n)) {
        EXPECT_TRUE(nuovo) << f.nome << ": chunk " << i + 1;
      }
    }
    if (comando == 0x13) {
      EXPECT_EQ(b.Zona(Zona::Zona5), std::string(16, '\0')) << f.nome << ": the configuration is never sent";
    }
    EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE) << f.nome;
  }
  // The bridge and the ECU work on: a full write now goes through.
  b.ProssimoCaso();
  MatriceMappa mappa = MappaDa(nuova);
  ByteConfigurazione config{};
  EXPECT_TRUE(ModBlck::ScriviMappaInEcu(b.Contesto, mappa, mappa, config, config, true)) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.Zona(Zona::MappaGas), nuova);
}

}  // namespace

TEST(TrasferimentiPonte, MappaScritturaInterrottaAlTerzoPezzo) { ScritturaInterrotta(0x13, 3); }

TEST(TrasferimentiPonte, MappaRiletturaInterrottaAlTerzoPezzo) { ScritturaInterrotta(0x12, 3); }

// The short reply of a boot loader (42 01 04 cmd status xor, no data) to the first three
// chunk writes or to the configuration write: on the wire it is a good write's
// acknowledgement, so the bridge passes it on at once, without a resend. Whether the
// ECU took the bytes only the read-back tells: a write the ECU did not carry out
// fails, with the program's map and configuration as passed; one it did carry out is
// a good write.
TEST(TrasferimentiPonte, MappaScrittaConRispostaBootCorta) {
  struct Caso {
    const char* nome;
    uint8_t comando;
    int volte;
    bool eseguita;  // the ECU carries the request out behind the short reply
  };
  const Caso casi[] = {
      {"chunks taken", 0x13, 3, true},
      {"chunks not taken", 0x13, 3, false},
      {"configuration not taken", CMD_WRIT_MEM5, 1, false},
  };
  BancoTrasferimentiPonte b;
  const std::string vecchia = Schema(552, 7);
  const std::string nuova = Schema(552, 8);
  const std::string configVecchia(16, '\0');
  const std::string configNuova = Schema(16, 9);
  for (const Caso& c : casi) {
    b.ProssimoCaso();
    b.ImpostaZona(Zona::MappaGas, vecchia);
    b.ImpostaZona(Zona::Zona5, configVecchia);
    Guasto g = Guasto::BootCorta();
    g.Esegui = c.eseguita ? Guasto::Esecuzione::Si : Guasto::Esecuzione::No;
    b.sim->GuastoComando(c.comando, g, c.volte);
    MatriceMappa mappa = MappaDa(nuova);
    const MatriceMappa passata = mappa;
    ByteConfigurazione config = ConfigDa(configNuova);
    const ByteConfigurazione configPassata = config;
    const bool scritta =
        ModBlck::ScriviMappaInEcu(b.Contesto, mappa, MappaDa(vecchia), config, ConfigDa(configVecchia), true);

    // One frame per chunk and one for the configuration: the short reply is never resent.
    EXPECT_EQ(OffsetRicevuti(b, 0x13), (std::vector<int>{0, 110, 220, 330, 440})) << c.nome;
    const auto comandi = b.ComandiRicevuti();
    EXPECT_EQ(std::count(comandi.begin(), comandi.end(), CMD_WRIT_MEM5), 1) << c.nome;
    EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE) << c.nome;

    const std::string ecu = b.Zona(Zona::MappaGas);
    const bool mappaNuova = ecu == nuova;
    const bool configInEcu = b.Zona(Zona::Zona5) == configNuova;
    if (c.eseguita) {
      EXPECT_TRUE(scritta) << c.nome << ": " << b.Contesto.UltimoErrore;
      EXPECT_TRUE(mappaNuova && configInEcu) << c.nome;
      EXPECT_EQ(ModBlck::MappaInMemoria(mappa), nuova) << c.nome;
      EXPECT_EQ(config, configPassata) << c.nome;
      continue;
    }
    // The ECU kept old bytes somewhere: the write is a failure, named as one.
    ASSERT_FALSE(mappaNuova && configInEcu) << c.nome;
    EXPECT_FALSE(scritta) << c.nome << ": the ECU holds old bytes, the write was reported done";
    EXPECT_NE(b.Contesto.UltimoErrore.find("read back"), std::string::npos) << c.nome << ": " << b.Contesto.UltimoErrore;
    EXPECT_NE(b.Contesto.UltimoCodice, 0) << c.nome;
    EXPECT_TRUE(mappa == passata) << c.nome;
    EXPECT_EQ(config, configPassata) << c.nome;
    if (c.comando == 0x13) {
      for (size_t i = 0; i < ModBlck::PEZZI_MAPPA.size(); ++i) {
        const auto& p = ModBlck::PEZZI_MAPPA[i];
        const std::string atteso = Pezzo(i < static_cast<size_t>(c.volte) ? vecchia : nuova, p);
        EXPECT_EQ(Pezzo(ecu, p), atteso) << c.nome << ": chunk " << i + 1;
      }
    } else {
      EXPECT_TRUE(mappaNuova) << c.nome;
      EXPECT_EQ(b.Zona(Zona::Zona5), configVecchia) << c.nome;
    }
  }
  // A write now goes through, and the ECU holds it.
  b.ProssimoCaso();
  MatriceMappa mappa = MappaDa(nuova);
  ByteConfigurazione config = ConfigDa(configNuova);
  EXPECT_TRUE(ModBlck::ScriviMappaInEcu(b.Contesto, mappa, mappa, config, config, true)) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.Zona(Zona::MappaGas), nuova);
  EXPECT_EQ(b.Zona(Zona::Zona5), configNuova);
}

// ---- axes --------------------------------------------------------------------------

TEST(TrasferimentiPonte, VettoriAssiNeiDueVersi) {
  BancoTrasferimentiPonte b;
  auto voce = [](int32_t v) { return "voce " + std::to_string(v); };
  MemorieEcu& m = b.Memorie;
  for (int r = 0; r < RIGHE_MAPPA; ++r) m.AsseRpm[static_cast<size_t>(r)] = static_cast<uint8_t>(r * 5);
  for (int c = 0; c < COLONNE_MAPPA; ++c)
    m.AsseTempoInj[static_cast<size_t>(c)] = static_cast<uint8_t>(c * 7 + 3 * (c > 0));

  // Edited axes to the ECU as the axis editor sends them: vectors, write, axes back.
  ASSERT_TRUE(
      ModBlck::VerificaOrdineAssi(m.VettoreRpm, m.VettoreTempoInj, m.AsseRpm, m.AsseTempoInj, false, voce, "T"));
  const std::vector<uint8_t> rpm = m.VettoreRpm, tempo = m.VettoreTempoInj;
  ASSERT_EQ(ModBlck::TrasferisciVettoriAssi(b.Contesto, m.VettoreRpm, m.VettoreTempoInj, true), 0)
      << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.ComandiRicevuti(), (std::vector<int>{0x4C, 0x4C, 0x4F, 0x4F, 0x4B, 0x4B, 0x4E, 0x4E}));
  EXPECT_EQ(b.Zona(Zona::VettoreRpm), std::string(rpm.begin(), rpm.end()));
  EXPECT_EQ(b.Zona(Zona::VettoreTempoInj), std::string(tempo.begin(), tempo.end()));
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);

  // Read back from the ECU into empty vectors and converted: the same axes.
  b.ProssimoCaso();
  std::vector<uint8_t> r2, t2;
  ASSERT_EQ(ModBlck::TrasferisciVettoriAssi(b.Contesto, r2, t2, false), 0) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.ComandiRicevuti(), (std::vector<int>{0x4B, 0x4B, 0x4E, 0x4E}));
  std::array<uint8_t, RIGHE_MAPPA> ar{};
  std::array<uint8_t, COLONNE_MAPPA> at{};
  ASSERT_TRUE(ModBlck::VerificaOrdineAssi(r2, t2, ar, at, true, voce, "T"));
  EXPECT_EQ(ar, m.AsseRpm);
  EXPECT_EQ(at, m.AsseTempoInj);
  EXPECT_TRUE(b.p.messaggi.Mostrati().empty());

  // A non-ascending rpm axis is refused with its box; the vectors stay, nothing goes
  // to the ECU.
  b.ProssimoCaso();
  auto asse = m.AsseRpm;
  asse[6] = asse[5];
  std::vector<uint8_t> rv = m.VettoreRpm, tv = m.VettoreTempoInj;
  if (ModBlck::VerificaOrdineAssi(rv, tv, asse, m.AsseTempoInj, false, voce, "T")) {
    ADD_FAILURE() << "a non-ascending axis converted";
    ModBlck::TrasferisciVettoriAssi(b.Contesto, rv, tv, true);
  }
  ASSERT_EQ(b.p.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.p.messaggi.Mostrati()[0].Testo, "voce 68");
  EXPECT_EQ(rv, m.VettoreRpm);
  // Vectors of the wrong size are not sent either.
  std::vector<uint8_t> corto(100, 0);
  EXPECT_EQ(ModBlck::TrasferisciVettoriAssi(b.Contesto, corto, tv, true), 4);
  EXPECT_TRUE(b.Ricevute().empty());
  EXPECT_EQ(b.Zona(Zona::VettoreRpm), std::string(rpm.begin(), rpm.end()));
}

TEST(TrasferimentiPonte, VettoriAssiInterrotti) {
  BancoTrasferimentiPonte b;
  const std::string r0 = Schema(128, 11), t0 = Schema(180, 12);
  const std::string r1 = Schema(128, 13), t1 = Schema(180, 14);
  struct Dove {
    uint8_t comando;
    int n;
  } dove[] = {{0x4F, 2}, {0x4E, 2}};
  for (const auto& f : Fallimenti()) {
    for (const auto& d : dove) {
      if (f.soloLetture && d.comando == 0x4F) continue;
      b.ProssimoCaso();
      b.ImpostaZona(Zona::VettoreRpm, r0);
      b.ImpostaZona(Zona::VettoreTempoInj, t0);
      f.applica(b, d.comando, d.n);
      std::vector<uint8_t> rpm(r1.begin(), r1.end()), tempo(t1.begin(), t1.end());
      EXPECT_EQ(ModBlck::TrasferisciVettoriAssi(b.Contesto, rpm, tempo, true), 4) << f.nome << " " << int(d.comando);
      EXPECT_EQ(std::string(rpm.begin(), rpm.end()), r1) << f.nome;
      EXPECT_EQ(std::string(tempo.begin(), tempo.end()), t1) << f.nome;
      // Written halves stay written, whole; the rest is as it was.
      EXPECT_EQ(b.Zona(Zona::VettoreRpm), r1) << f.nome;
      const std::string t = b.Zona(Zona::VettoreTempoInj);
      EXPECT_EQ(t.substr(0, 90), t1.substr(0, 90)) << f.nome;
      const bool secondaNuova = t.substr(90) == t1.substr(90);
      EXPECT_TRUE(secondaNuova || t.substr(90) == t0.substr(90)) << f.nome;
      EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE) << f.nome;
    }
  }
}

// ---- command transfers -------------------------------------------------------------

namespace {

std::string DatiRichiesta(std::string_view richiesta) { return std::string(richiesta.substr(4, richiesta.size() - 5)); }

}  // namespace

TEST(TrasferimentiPonte, CommutaCarburante) {
  BancoTrasferimentiPonte b;
  // The ECU takes a new commanded fuel state over at the next read of block 2 and
  // holds the press bit until it is released.
  auto segui = [](SimEcu::ModelloEcu& m, std::string_view) -> std::optional<SimEcu::RispostaEcu> {
    m.ImpostaElemento(BLOCCO_STATO, 1, *m.Elemento(BLOCCO_STATO, 0));
    return std::nullopt;
  };
  b.Gestore(CMD_READ_MEM2, segui);
  ASSERT_TRUE(ModBlck::CommutaCarburante(b.Contesto)) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.ComandiRicevuti(), (std::vector<int>{0x0D, 0x0E, 0x10, 0x0D, 0x0E, 0x10, 0x0D, 0x10}));
  EXPECT_EQ(b.Elemento(BLOCCO_STATO, 0), 3);
  EXPECT_EQ(b.Elemento(BLOCCO_STATO, 1), 3);
  EXPECT_EQ(b.Elemento(BLOCCO_STATO, 2) & 1, 0) << "released";
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);

  // Back to petrol, with the ECU refusing the target write: false, the ECU still on
  // gas, the mode back.
  for (const auto& f : Fallimenti()) {
    if (f.soloLetture) continue;
    b.ProssimoCaso();
    b.Gestore(CMD_READ_MEM2, segui);
    for (int k : {0, 1}) b.ImpostaElemento(BLOCCO_STATO, k, 3);
    b.ImpostaElemento(BLOCCO_STATO, 2, 0);
    f.applica(b, CMD_WRT_MEM2, 2);
    EXPECT_FALSE(ModBlck::CommutaCarburante(b.Contesto)) << f.nome;
    if (f.nome != std::string("cut frame")) {
      // A cut reply is to a write the ECU carried out; any other leaves it undone.
      EXPECT_EQ(b.Elemento(BLOCCO_STATO, 0), 3) << f.nome;
    }
    EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE) << f.nome;
  }
}

TEST(TrasferimentiPonte, ScriviCilindri) {
  BancoTrasferimentiPonte b;
  b.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 1, 4);
  for (int k = 0; k < 8; ++k) b.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 16 - k, k < 2 ? 1 : 0);
  const std::string bloccoPrima = b.sim->DatiBlocco(BLOCCO_CONFIGURAZIONE);

  // Injector 2 enabled on petrol: one write with state 1, then the final read.
  b.Comandi.ModoScritturaCilindri = 1;
  b.Comandi.ParametroCilindri = 2;
  b.Comandi.AzioneIniettori = 3;
  ASSERT_TRUE(ModBlck::ScriviCilindri(b.Contesto)) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.ComandiRicevuti(), (std::vector<int>{0x0D, 0x0E, 0x11, 0x0E}));
  EXPECT_EQ(b.Elemento(BLOCCO_CONFIGURAZIONE, 14), 1);
  EXPECT_EQ(b.Elemento(BLOCCO_CONFIGURAZIONE, 13), 0) << "injector 3 untouched";
  EXPECT_EQ(b.Elemento(BLOCCO_CONFIGURAZIONE, 1), 4);
  EXPECT_EQ(b.Modello.Valore(BLOCCO_CONFIGURAZIONE, 14), 1);
  EXPECT_EQ(b.Comandi.ModoScritturaCilindri, 0);
  EXPECT_EQ(b.Comandi.AzioneIniettori, -1);
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);

  // Six cylinders from the switching page's copy, on petrol: the count and every
  // injector below it enabled.
  b.ProssimoCaso();
  RecBloccoEcu copia = b.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
  copia.ImpostaValore(1, 6);
  b.Comandi.BloccoConfigurazioneModificato = copia;
  b.Comandi.ModoScritturaCilindri = 2;
  b.Comandi.ParametroCilindri = 6;
  b.Comandi.AzioneIniettori = 3;
  ASSERT_TRUE(ModBlck::ScriviCilindri(b.Contesto)) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.Elemento(BLOCCO_CONFIGURAZIONE, 1), 6);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(b.Elemento(BLOCCO_CONFIGURAZIONE, 16 - k), k < 6 ? 1 : 0) << k;

  // The write refused or cut: false, the ECU's block as it was, the request consumed.
  for (const auto& f : Fallimenti()) {
    if (f.soloLetture) continue;
    b.ProssimoCaso();
    ASSERT_TRUE(b.sim->ImpostaDatiBlocco(BLOCCO_CONFIGURAZIONE, bloccoPrima));
    f.applica(b, CMD_WRT_MEM3, 1);
    b.Comandi.ModoScritturaCilindri = 1;
    b.Comandi.ParametroCilindri = 3;
    b.Comandi.AzioneIniettori = 3;
    EXPECT_FALSE(ModBlck::ScriviCilindri(b.Contesto)) << f.nome;
    if (f.nome != std::string("cut frame")) {
      // A cut reply is to a write the ECU carried out; any other leaves it undone.
      EXPECT_EQ(b.sim->DatiBlocco(BLOCCO_CONFIGURAZIONE), bloccoPrima) << f.nome;
    }
    EXPECT_EQ(b.Comandi.ModoScritturaCilindri, 0) << f.nome;
    EXPECT_EQ(b.Comandi.AzioneIniettori, -1) << f.nome;
    EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE) << f.nome;
  }
}

TEST(TrasferimentiPonte, ComandoAttesaLunga) {
  BancoTrasferimentiPonte b;
  // The ECU works 150 ms on the command: more than the normal 80 ms window, less
  // than the long one (80 ms x 3).
  b.Impostazioni.MolAttesaGlobale = 3;
  b.sim->Accedi([](SimEcu::ModelloEcu& m) {
    m.ImpostaRispostaDiagnosi(1, 0, "\x01\x02\x03\x04\x05\x06\x07\x08");
    m.ImpostaDurata(CMD_DIAG_ATT, 150000);
  });
  std::string risposta;
  ASSERT_TRUE(ModBlck::InviaComandoAttesaLunga(b.Contesto, CMD_DIAG_ATT, 1, risposta)) << b.Contesto.UltimoErrore;
  EXPECT_EQ(risposta.size(), 14u);
  EXPECT_EQ(risposta.substr(5, 8), "\x01\x02\x03\x04\x05\x06\x07\x08");
  EXPECT_EQ(b.ComandiRicevuti(), (std::vector<int>{CMD_DIAG_ATT, 0x6E}));
  EXPECT_EQ(DatiRichiesta(b.Ricevute()[0]), B({1}));
  // The bridge's own replies tell the windows it took: 240 ms, then 80 ms again.
  auto finestre = b.Ponte.Di(PIPE_IMPOSTA_ATTESA_GLOBALE);
  ASSERT_EQ(finestre.size(), 2u);
  EXPECT_EQ(finestre[0].Dati, B({240, 0, 0, 0}));
  EXPECT_EQ(finestre[0].Risposta, ProtocolloPipe::QuattroByte(240));
  EXPECT_EQ(finestre[1].Risposta, ProtocolloPipe::QuattroByte(80));
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);

  // 80 ms x 1000 = 80,000 ms is more than the bridge's 16 bits carry: held to
  // 65,535 ms (not wrapped to 14,464), traced.
  b.ProssimoCaso();
  b.Impostazioni.MolAttesaGlobale = 1000;
  b.sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaDurata(CMD_DIAG_ATT, 0); });
  ASSERT_TRUE(ModBlck::InviaComandoAttesaLunga(b.Contesto, CMD_DIAG_ATT, 1, risposta)) << b.Contesto.UltimoErrore;
  finestre = b.Ponte.Di(PIPE_IMPOSTA_ATTESA_GLOBALE);
  ASSERT_EQ(finestre.size(), 2u);
  EXPECT_EQ(finestre[0].Dati, B({0xFF, 0xFF, 0, 0}));
  EXPECT_EQ(finestre[0].Risposta, ProtocolloPipe::QuattroByte(65535));
  EXPECT_EQ(finestre[1].Risposta, ProtocolloPipe::QuattroByte(80));
  EXPECT_EQ(std::count_if(b.Tracce.begin(), b.Tracce.end(),
                          [](const std::string& t) { return t.find("65535") != std::string::npos; }),
            1);

  // The ECU silent: false, no reply, the normal window and the mode back.
  b.ProssimoCaso();
  b.Impostazioni.MolAttesaGlobale = 2;
  b.GuastoDal(CMD_DIAG_ATT, 1, Guasto::Silenzioso());
  risposta = "old";
  EXPECT_FALSE(ModBlck::InviaComandoAttesaLunga(b.Contesto, CMD_DIAG_ATT, 1, risposta));
  EXPECT_TRUE(risposta.empty());
  finestre = b.Ponte.Di(PIPE_IMPOSTA_ATTESA_GLOBALE);
  ASSERT_FALSE(finestre.empty());
  EXPECT_EQ(finestre.back().Risposta, ProtocolloPipe::QuattroByte(80));
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);
}

TEST(TrasferimentiPonte, SequenzaIniezione) {
  BancoTrasferimentiPonte b;
  TrasferimentiBlocchi blocchi(b.Ponte, b.Modello, b.Comandi, b.Impostazioni, b.Registro);
  const std::vector<int64_t> tabellaEcu{7, 6, 5, 4, 3, 2, 1, 0};
  struct Caso {
    const char* nome;
    uint8_t tipo;
    std::string ordine;
    EsitoSequenza esito;
    std::vector<int64_t> tabella;  // block 15 elements 6..13 afterwards
    bool rifiutata = false;        // the ECU refuses the acquisition command
  } casi[] = {
      {"0 2 3 1", 0, B({0, 2, 3, 1}), EsitoSequenza::Calcolata, {2, 0, 3, 1, 4, 5, 6, 7}},
      {"impossible", 1, B({0, 2, 3, 1}), EsitoSequenza::Impossibile, tabellaEcu},
      {"cylinder out of range", 0, B({0, 5, 1, 2}), EsitoSequenza::NonValida, tabellaEcu},
      {"cylinder twice", 0, B({0, 1, 1, 2}), EsitoSequenza::NonValida, tabellaEcu},
      {"acquisition refused", 0, B({0, 2, 3, 1}), EsitoSequenza::NonValida, tabellaEcu, true},
  };
  for (const auto& c : casi) {
    b.ProssimoCaso();
    b.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 1, 4);
    for (int k = 0; k < 8; ++k) b.ImpostaElemento(BLOCCO_SERVIZIO, 6 + k, tabellaEcu[static_cast<size_t>(k)]);
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) { m.ImpostaSequenzaIniezione(c.tipo, c.ordine); });
    {
      // The cylinder count, as the connect left it in the table.
      ModTrasferimento::ModoDiretto diretto(b.Ponte);
      ASSERT_TRUE(blocchi.LeggiBlocco(BLOCCO_CONFIGURAZIONE)) << blocchi.UltimoErrore();
    }
    const size_t messaggi = b.p.messaggi.Mostrati().size();

    // As the executor carries the acquisition out: the command under the long
    // window, the table, and the block-15 write only for a table.
    if (c.rifiutata) b.GuastoDal(CMD_DIAG_ATT, 1, Guasto::ConEsito(254));
    const bool acquisita = ModBlck::InviaComandoAttesaLunga(b.Contesto, CMD_DIAG_ATT, 4,
                                                            b.Memorie.RispostaComandoLungo);
    EXPECT_EQ(acquisita, !c.rifiutata) << c.nome << ": " << b.Contesto.UltimoErrore;
    if (acquisita) {
      const EsitoSequenza esito = ModBlck::CalcolaSequenzaIniezione(b.Modello, b.Comandi, b.Registro);
      EXPECT_EQ(esito, c.esito) << c.nome;
      if (esito == EsitoSequenza::Calcolata) {
        EXPECT_TRUE(blocchi.ScriviListaBlocco15()) << c.nome << ": " << blocchi.UltimoErrore();
      }
    }
    EXPECT_TRUE(ListaSenzaModifiche(b.Comandi.ListaScritturaBlocco15)) << c.nome << ": nothing left to write";
    std::vector<int64_t> tabella;
    for (int k = 0; k < 8; ++k) tabella.push_back(b.Elemento(BLOCCO_SERVIZIO, 6 + k));
    EXPECT_EQ(tabella, c.tabella) << c.nome;
    EXPECT_EQ(b.p.messaggi.Mostrati().size(), messaggi + (c.esito == EsitoSequenza::Impossibile)) << c.nome;
    EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE) << c.nome;
  }
}

TEST(TrasferimentiPonte, CancellaErroriELeggiCampioni) {
  BancoTrasferimentiPonte b;
  auto guasti = [&b] {
    for (int k = 0; k < 5; ++k) b.ImpostaElemento(BLOCCO_ERRORI, k, 2);
  };
  guasti();
  const std::string errori = b.sim->DatiBlocco(BLOCCO_ERRORI);

  // The ECU refuses the erase: false, its faults kept.
  for (const auto& f : Fallimenti()) {
    if (f.soloLetture) continue;
    b.ProssimoCaso();
    guasti();
    f.applica(b, CMD_CANC_ERR, 1);
    EXPECT_FALSE(ModBlck::CancellaErroriEcu(b.Contesto)) << f.nome;
    if (f.nome != std::string("cut frame")) {
      EXPECT_EQ(b.sim->DatiBlocco(BLOCCO_ERRORI), errori) << f.nome;
    }
    EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE) << f.nome;
  }
  b.ProssimoCaso();
  guasti();
  ASSERT_TRUE(ModBlck::CancellaErroriEcu(b.Contesto)) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.ComandiRicevuti(), (std::vector<int>{CMD_CANC_ERR, 0x1A}));
  EXPECT_EQ(b.Elemento(BLOCCO_ERRORI, 0), 0);
  EXPECT_EQ(b.Modello.Valore(BLOCCO_ERRORI, 0), 0);
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);

  // The four sample reads; a short reply to the third leaves all four texts.
  b.ProssimoCaso();
  b.ImpostaZona(Zona::CampioniBenzina, Schema(121, 20));
  b.ImpostaZona(Zona::CampioniGas, Schema(121, 21));
  b.ImpostaZona(Zona::CampioniRisultato, Schema(121, 22));
  b.ImpostaZona(Zona::CampioniStorico, Schema(121, 23));
  MemorieEcu& m = b.Memorie;
  ASSERT_EQ(
      ModBlck::LeggiCampioni(b.Contesto, m.CampioniBenzina, m.CampioniGas, m.CampioniRisultato, m.CampioniIstogramma),
      0)
      << b.Contesto.UltimoErrore;
  EXPECT_EQ(m.CampioniBenzina.substr(5, 121), Schema(121, 20));
  EXPECT_EQ(m.CampioniRisultato.substr(5, 121), Schema(121, 22));
  EXPECT_EQ(m.CampioniIstogramma.substr(5, 121), Schema(121, 23));
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);

  b.ProssimoCaso();
  const MemorieEcu prima = m;
  b.DatiCortiDal(CMD_READ_SMPL_GAS1, 1);
  b.ImpostaZona(Zona::CampioniBenzina, Schema(121, 30));
  EXPECT_NE(
      ModBlck::LeggiCampioni(b.Contesto, m.CampioniBenzina, m.CampioniGas, m.CampioniRisultato, m.CampioniIstogramma),
      0);
  EXPECT_EQ(m.CampioniBenzina, prima.CampioniBenzina);
  EXPECT_EQ(m.CampioniRisultato, prima.CampioniRisultato);
  EXPECT_EQ(b.ModoPonte(), BancoTrasferimentiPonte::MODO_INIZIALE);
}
