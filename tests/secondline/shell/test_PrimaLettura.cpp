// The checks of a complete first reading without a window: injector states beyond the
// cylinder count and cylinder 1 off put right through block 3's edit record, an
// enabled gas-temperature compensation switched off through its table write five
// request slots on, the correction table taken as read; each change noted in the
// link trace.
#include <gtest/gtest.h>

#include "secondline/model/ModZU315.h"
#include "secondline/shell/LogicaFrmGenerale.h"
#include "tests/secondline/link/BancoCollegamento.h"

namespace L = LogicaFrmGenerale;

TEST(PrimaLettura, StatiIniettoriOltreICilindriEIlPrimoSpento) {
  const struct {
    int16_t cilindri;
    std::array<uint8_t, 8> stati;
    std::array<uint8_t, 8> modifiche;  // 255: none
    const char* traccia;
  } casi[] = {
      {4, {1, 1, 1, 1, 0, 3, 0, 0}, {255, 255, 255, 255, 255, 0, 255, 255}, "6:3>0"},
      {4, {0, 1, 2, 1, 0, 0, 0, 0}, {1, 255, 255, 255, 255, 255, 255, 255}, "1:0>1"},
      {2, {0, 1, 1, 0, 0, 0, 0, 4}, {1, 255, 0, 255, 255, 255, 255, 0}, "3:1>0 8:4>0 1:0>1"},
      {8, {1, 2, 1, 1, 1, 1, 1, 1}, {255, 255, 255, 255, 255, 255, 255, 255}, nullptr},
  };
  for (const auto& k : casi) {
    BancoCollegamento b("");
    ModZU315::AzzeraModificheBlocchi(b.c);
    b.c.Dati.Blocco3.Cilindri = k.cilindri;
    b.c.Dati.Blocco3.StatoIniettori = k.stati;
    EXPECT_EQ(L::VerificaStatiIniettori(b.c), k.traccia != nullptr);
    EXPECT_EQ(b.c.Dati.ModificheBlocco3.StatoIniettori, k.modifiche);
    EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco3, k.traccia ? 1.0 : 0.0);
    const std::string t = b.Traccia();
    if (k.traccia)
      EXPECT_NE(t.find(std::string("VerificaStatiIniettori ") + k.traccia), std::string::npos) << t;
    else
      EXPECT_EQ(t.find("VerificaStatiIniettori"), std::string::npos) << t;
  }
}

TEST(PrimaLettura, CompensazioneTempGasSpentaAlQuintoPasso) {
  for (int32_t abilitazione : {0, 1, 2}) {
    BancoCollegamento b("");
    int scritture = 0;
    int32_t scritta = -1;
    b.c.Richieste.Ganci.ScriviTabelleCompensazione = [&](ContestoSecondaLinea& c) {
      ++scritture;
      scritta = c.Richieste.CompensazioniDaScrivere;
      return true;
    };
    b.c.TabelleEcu.CompTempGas[30] = abilitazione;
    EXPECT_EQ(L::VerificaCompensazioneTempGas(b.c), abilitazione == 1);
    // The countdown goes 6, 5, 4, 3, 2, 1: the write runs in the step that reaches 1.
    for (int passo = 1; passo <= 6; ++passo) {
      ModZU315::ContaRitardiTabelle(b.c);
      EXPECT_EQ(scritture, abilitazione == 1 && passo >= 5 ? 1 : 0) << abilitazione << " " << passo;
    }
    if (abilitazione == 1) EXPECT_EQ(scritta, 1);
    EXPECT_EQ(b.Traccia().find("VerificaCompensazioneTempGas") != std::string::npos, abilitazione == 1);
  }
}

TEST(PrimaLettura, TabellaCorrezioneComeLetta) {
  BancoCollegamento b("");
  TabelleSecondaLinea& t = b.c.TabelleEcu;
  t.TabellaCorrezione = t.TabellaCorrezioneEcu;
  EXPECT_FALSE(L::SincronizzaTabellaCorrezione(b.c, false));
  EXPECT_TRUE(L::SincronizzaTabellaCorrezione(b.c, true));
  t.TabellaCorrezioneEcu[10] = 0.5f;
  EXPECT_TRUE(L::SincronizzaTabellaCorrezione(b.c, false));
  EXPECT_EQ(t.TabellaCorrezione[10], t.TabellaCorrezioneEcu[10]);
}
