// The idle poll: block 1 every tick, blocks 2, 12 and 18 on the six-tick cycle, and
// the switching of the bridge's cyclic polling of 12 and 18.
#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "tests/main/session/BancoSessione.h"

namespace {

struct Banco : BancoSessione {
  Banco() {
    stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
    ecu->ImpostaElemento(BLOCCO_TEMPO_REALE, 32, 850);
  }
  std::string Leggi(int32_t blocco) { return "6:" + modello.TabellaBlocchi[static_cast<size_t>(blocco)].Richiesta; }
  static std::string Abilita(int32_t blocco, int on) {
    return "11:" + ModGlobFunct::ConvertiTestoInEsadecimale(std::string{static_cast<char>(blocco), static_cast<char>(on)});
  }
  // The requests of the next n ticks, one list per tick.
  std::vector<std::vector<std::string>> Ticks(int n) {
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < n; ++i) {
      Tick();
      out.push_back(Richieste());
    }
    return out;
  }
};

}  // namespace

TEST(LetturaTempoReale, CicloDiSeiConObdEScanTool) {
  Banco b;
  b.ecu->ImpostaElemento(BLOCCO_STATO, 2, 0x04);  // OBD enabled in the ECU
  b.dati.TesterAperto = -1;
  const std::string b1 = b.Leggi(1), b2 = b.Leggi(2), b12 = b.Leggi(12), b18 = b.Leggi(18);
  auto t = b.Ticks(13);
  // The first call finds the counter at 0; OBD is known only after block 2 was read.
  const std::vector<std::vector<std::string>> atteso = {
      {b1}, {b1}, {b1}, {b1}, {b1}, {b1}, {b1, b2},
      {b1}, {b1, Banco::Abilita(12, 1), b12}, {b1}, {b1, Banco::Abilita(18, 1), b18}, {b1}, {b1, b2}};
  EXPECT_EQ(t, atteso);
  EXPECT_TRUE(b.modello.TabellaBlocchi[12].Interrogato);
  EXPECT_TRUE(b.modello.TabellaBlocchi[18].Interrogato);
  EXPECT_EQ(b.modello.Valore(BLOCCO_TEMPO_REALE, 32), 850);

  // Once enabled, the blocks are read without enabling them again.
  t = b.Ticks(6);
  EXPECT_EQ(t[1], (std::vector<std::string>{b1, b12}));
  EXPECT_EQ(t[3], (std::vector<std::string>{b1, b18}));

  // Scan tool closed: block 18 polling off once, block 12 still read.
  b.dati.TesterAperto = 0;
  t = b.Ticks(6);
  EXPECT_EQ(t[1], (std::vector<std::string>{b1, b12}));
  EXPECT_EQ(t[3], (std::vector<std::string>{b1, Banco::Abilita(18, 0)}));
  t = b.Ticks(6);
  EXPECT_EQ(t[3], (std::vector<std::string>{b1}));

  // OBD switched off in the ECU: block 12 polling off once after the next status read.
  b.ecu->ImpostaElemento(BLOCCO_STATO, 2, 0x00);
  t = b.Ticks(12);
  EXPECT_EQ(t[1], (std::vector<std::string>{b1, b12}));  // status not read again yet
  EXPECT_EQ(t[5], (std::vector<std::string>{b1, b2}));
  EXPECT_EQ(t[7], (std::vector<std::string>{b1, Banco::Abilita(12, 0)}));
  EXPECT_FALSE(b.modello.TabellaBlocchi[12].Interrogato);
}

TEST(LetturaTempoReale, AbilitazioneFallitaRiprovataLetturaFallitaIgnorata) {
  Banco b;
  b.ecu->ImpostaElemento(BLOCCO_STATO, 2, 0x04);
  b.Ticks(7);  // up to the first status read
  const std::string b1 = b.Leggi(1), b12 = b.Leggi(12);
  auto rispondi = b.ponte.Rispondi;
  int rifiuti = 1;
  b.ponte.Rispondi = [&](const PonteFinto::Richiesta& q) {
    if (q.Comando == PIPE_ABILITA_MESSAGGIO && rifiuti-- > 0) return PonteFinto::Risposta{4, 1, ""};
    return rispondi(q);
  };
  auto t = b.Ticks(2);
  // The read goes out although the enable failed; the enable is tried again a cycle later.
  EXPECT_EQ(t[1], (std::vector<std::string>{b1, Banco::Abilita(12, 1), b12}));
  EXPECT_FALSE(b.modello.TabellaBlocchi[12].Interrogato);
  t = b.Ticks(6);
  EXPECT_EQ(t[5], (std::vector<std::string>{b1, Banco::Abilita(12, 1), b12}));
  EXPECT_TRUE(b.modello.TabellaBlocchi[12].Interrogato);

  // A read without the ECU's reply leaves the block's reply and values as they were.
  const RecBloccoEcu prima = b.modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  for (auto g : {BancoEcu::GuastoPonte::Silenzio, BancoEcu::GuastoPonte::EcoErrata, BancoEcu::GuastoPonte::LinkPerso,
                 BancoEcu::GuastoPonte::ErrorePipe}) {
    b.ecu->ImpostaElemento(BLOCCO_TEMPO_REALE, 32, 1200);
    b.ecu->Guasta(0x0C, g);
    b.Tick();
    EXPECT_EQ(b.modello.TabellaBlocchi[BLOCCO_TEMPO_REALE], prima);
  }
}
