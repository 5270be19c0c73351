// The writer of the lambda emulation block on the small ECU behind the scripted
// bridge: the five exchanges, the list rules, a failure at each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "common/ProtocolloPipe.h"
#include "main/pages/compensation/ModEmula.h"
#include "tests/main/session/BancoSessione.h"

namespace {

using Guasto = EcuFinta::Guasto;

struct Banco : BancoSessione {
  Banco() {
    ponte.StatoPonte().Modo = MODO_POLLING_PERIODICO;
    ecu->ImpostaElemento(11, 64, 1500);
    ecu->ImpostaElemento(11, 70, 0x21);
  }
  RecBloccoEcu& B() { return modello.TabellaBlocchi[11]; }
  bool Scrivi() { return ModEmula::ScriviBloccoEmulazione(ponte, modello, comandi, &errore); }
  void GuastaPipe(int32_t comando, int k) {
    auto rispondi = ponte.Rispondi;
    auto conta = std::make_shared<int>(0);
    ponte.Rispondi = [=](const PonteFinto::Richiesta& q) {
      if (q.Comando == comando && ++*conta == k) return PonteFinto::Risposta{4, 1, ""};
      return rispondi(q);
    };
  }
  std::string errore;
};

}  // namespace

TEST(ModEmula, ScritturaVerificata) {
  Banco b;
  const std::string rispostaPrima = b.B().UltimaRisposta;
  b.comandi.ListaScritturaLambda = {{0x32, 70, 0}, {2000, 64, 0}, {0, 20, 0}, {-5, -1, 0}};
  b.ecu->ImpostaElemento(11, 20, 99);
  ASSERT_TRUE(b.Scrivi()) << b.errore;
  const auto richieste = b.Richieste();
  ASSERT_EQ(richieste.size(), 5u);
  EXPECT_EQ(richieste[0], "4:02");
  EXPECT_EQ(richieste[1], "6:" + b.B().Richiesta);
  EXPECT_EQ(richieste[2].substr(0, 4), "6:41");
  EXPECT_EQ(richieste[2].substr(8, 2), "42");  // CMD_WRIT_EMUS
  EXPECT_EQ(richieste[3], "6:" + b.B().Richiesta);
  EXPECT_EQ(richieste[4], "4:0" + std::to_string(MODO_POLLING_PERIODICO));
  EXPECT_EQ(b.ecu->Elemento(11, 70), 0x32);
  EXPECT_EQ(b.ecu->Elemento(11, 64), 2000);
  EXPECT_EQ(b.ecu->Elemento(11, 20), 0);  // mask 0 writes a 0 too
  EXPECT_EQ(b.B().Valori[70], 0x32);
  EXPECT_NE(b.B().UltimaRisposta, rispostaPrima);
  EXPECT_EQ(b.comandi.ListaScritturaLambda, ListaVuota());
  EXPECT_EQ(b.ponte.Modo(), MODO_POLLING_PERIODICO);
  EXPECT_TRUE(b.errore.empty());
}

TEST(ModEmula, RegoleDelleVoci) {
  struct Caso {
    ListaScrittura lista;
    int32_t iniziale, atteso;
  } casi[] = {
      {{{1, 69, 0x10}, {0, 69, 0x01}}, 0x01, 0x10},  // set bit 4, then clear bit 0
      {{{0, -1, 0}}, 0x07, 0x07},                    // every entry skipped: rewritten unchanged
      {{{9, 69, -1}}, 0x07, 0x09},                   // negative mask replaces
  };
  for (const Caso& c : casi) {
    Banco b;
    b.ecu->ImpostaElemento(11, 69, c.iniziale);
    b.comandi.ListaScritturaLambda = c.lista;
    EXPECT_TRUE(b.Scrivi()) << b.errore;
    EXPECT_EQ(b.ecu->Elemento(11, 69), c.atteso);
    EXPECT_EQ(b.B().Valori[69], c.atteso);
  }
}

TEST(ModEmula, OgniPassoCheFallisce) {
  struct Caso {
    const char* nome;
    std::function<void(Banco&)> guasta;
    bool scrittoNellEcu;
  } casi[] = {
      {"direct mode", [](Banco& b) { b.GuastaPipe(PIPE_IMPOSTA_MODO, 1); }, false},
      {"fresh read", [](Banco& b) { b.ecu->Guasta(0x41, Guasto::Silenzio); }, false},
      {"element", [](Banco& b) { b.comandi.ListaScritturaLambda.push_back({1, 500, 0}); }, false},
      {"write refused", [](Banco& b) { b.ecu->Guasta(0x42, Guasto::Rifiuto); }, false},
      {"write pipe", [](Banco& b) { b.ecu->Guasta(0x42, Guasto::ErrorePipe); }, false},
      {"write reply lost", [](Banco& b) { b.ecu->Guasta(0x42, Guasto::RispostaPersa); }, true},
      {"read-back", [](Banco& b) { b.ecu->Guasta(0x41, Guasto::Silenzio, 1, 1); }, true},
      {"mode restore", [](Banco& b) { b.GuastaPipe(PIPE_IMPOSTA_MODO, 2); }, true},
  };
  for (const Caso& c : casi) {
    Banco b;
    b.B().Valori[64] = 1500;
    const ListaScrittura lista{{3000, 64, 0}};
    b.comandi.ListaScritturaLambda = lista;
    c.guasta(b);
    EXPECT_FALSE(b.Scrivi()) << c.nome;
    EXPECT_FALSE(b.errore.empty()) << c.nome;
    const int32_t atteso = c.scrittoNellEcu ? 3000 : 1500;
    EXPECT_EQ(b.ecu->Elemento(11, 64), atteso) << c.nome;
    // The table never shows a change the ECU did not confirm.
    EXPECT_EQ(b.B().Valori[64], atteso) << c.nome;
    // The list keeps its entries after a failure; the next filler replaces it.
    if (std::string(c.nome) != "element") {
      EXPECT_EQ(b.comandi.ListaScritturaLambda, lista) << c.nome;
    }
    const auto richieste = b.Richieste();
    ASSERT_FALSE(richieste.empty()) << c.nome;
    EXPECT_EQ(richieste.back(), "4:0" + std::to_string(MODO_POLLING_PERIODICO)) << c.nome;
  }
}
