// Suspending the ECU's adaptivity for a modeling edit: when the prompt is needed, what
// a yes and the restore queue on block 2's edit mask, and whether the suspension
// reached the ECU, on the link's virtual clock with the simulated ECU's model.
#include <gtest/gtest.h>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "secondline/calibration/SospensioneAdattivita.h"
#include "tests/secondline/model/BancoTabelle.h"

using namespace ModSospensioneAdattivita;
namespace B2 = CampiSecondaLinea::Blocco2;

namespace {

struct BancoSospensione {
  CartellaTemporanea cartella;
  ContestoSecondaLinea c{cartella.Percorso()};
  RecSospensioneAdattivita s;
  int aperture = 0;
  std::function<bool()> apri = [this] {
    ++aperture;
    return true;
  };
  uint8_t& Letto() { return c.Dati.Blocco2.OpzioniBlocco2; }
  uint8_t& Maschera() { return c.Dati.ModificheBlocco2.OpzioniBlocco2; }
};

}  // namespace

TEST(SospensioneAdattivita, PromptSoloConAdattivitaEMappaDinamica) {
  struct Caso {
    uint8_t opzioni;
    bool prompt;
  };
  const Caso casi[] = {{0x11, true}, {0x31, true}, {0x10, false}, {0x01, false}, {0x21, false}, {0x00, false}};
  for (const Caso& k : casi) {
    BancoSospensione b;
    b.Letto() = k.opzioni;
    EXPECT_EQ(ModificheBloccate(b.c), k.prompt) << int(k.opzioni);
    EXPECT_EQ(DisabilitaProcessoAdattativo(b.c, b.s, b.apri), k.prompt);
    EXPECT_EQ(b.aperture, k.prompt ? 1 : 0);
    EXPECT_EQ(b.Maschera(), 0);  // asking queues nothing
  }
  // A prompt that cannot be shown is no prompt.
  BancoSospensione b;
  b.Letto() = 0x11;
  EXPECT_FALSE(DisabilitaProcessoAdattativo(b.c, b.s, [] { return false; }));
  EXPECT_FALSE(b.s.PromptAperto);
}

TEST(SospensioneAdattivita, RisposteERipristino) {
  {
    // No (or the close box before any answer): nothing queued.
    BancoSospensione b;
    b.Letto() = 0x11;
    DisabilitaProcessoAdattativo(b.c, b.s, b.apri);
    EXPECT_FALSE(Rispondi(b.c, b.s, RISPOSTA_ADATTIVITA_NO));
    ChiusuraPrompt(b.c, b.s);
    EXPECT_EQ(b.Maschera(), 0);
    EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco2, 0);
    EXPECT_EQ(b.s.RispostaAbilAutoAdat, RISPOSTA_ADATTIVITA_NO);
  }
  {
    // Yes flips bit 0 combined with a mask still pending (here bit 5), block 2 written
    // at the next slot; a restore before the write cancels the flip alone.
    BancoSospensione b;
    b.Letto() = 0x11;
    b.Maschera() = 0x20;
    DisabilitaProcessoAdattativo(b.c, b.s, b.apri);
    EXPECT_TRUE(Rispondi(b.c, b.s, RISPOSTA_ADATTIVITA_SI));
    EXPECT_EQ(b.Maschera(), 0x21);
    EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco2, 1);
    EXPECT_TRUE(Ripristina(b.c, b.s));
    EXPECT_EQ(b.Maschera(), 0x20);
  }
  // The restore after the suspension was written, by block 2 as read back: bit 0 is
  // flipped back only when adaptivity is off, whatever the other bits.
  struct Caso {
    uint8_t letto;
    bool accodato;
  };
  const Caso casi[] = {{0x10, true}, {0x20, true}, {0x00, true}, {0x01, false}, {0x21, false}, {0x11, false}};
  for (const Caso& k : casi) {
    for (bool dallaCroce : {false, true}) {
      BancoSospensione b;
      b.Letto() = 0x11;
      DisabilitaProcessoAdattativo(b.c, b.s, b.apri);
      Rispondi(b.c, b.s, RISPOSTA_ADATTIVITA_SI);
      b.Maschera() = 0;  // written
      b.c.Richieste.RitardoScritturaBlocco2 = 0;
      b.Letto() = k.letto;
      if (dallaCroce) {
        ChiusuraPrompt(b.c, b.s);  // the close box after a yes restores too
      } else {
        EXPECT_EQ(Ripristina(b.c, b.s), k.accodato) << int(k.letto);
        ChiusuraPrompt(b.c, b.s);
      }
      EXPECT_EQ(b.Maschera(), k.accodato ? 0x01 : 0x00) << int(k.letto) << " " << dallaCroce;
      EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco2, k.accodato ? 1 : 0);
      EXPECT_FALSE(b.s.PromptAperto);
      EXPECT_EQ(b.s.RispostaAbilAutoAdat, RISPOSTA_ADATTIVITA_NO);
    }
  }
}

TEST(SospensioneAdattivita, VerificaDopoLaRilettura) {
  BancoSospensione b;
  EXPECT_EQ(VerificaSospensione(b.c, b.s), EsitoSospensione::Nessuno);
  b.Letto() = 0x11;
  DisabilitaProcessoAdattativo(b.c, b.s, b.apri);
  Rispondi(b.c, b.s, RISPOSTA_ADATTIVITA_SI);
  EXPECT_EQ(VerificaSospensione(b.c, b.s), EsitoSospensione::InAttesa);
  b.Maschera() = 0;
  b.c.Richieste.RitardoScritturaBlocco2 = 0;
  b.c.Richieste.RICH_LEGGI_BLOCCO2 = RichiesteEcu::SI;
  EXPECT_EQ(VerificaSospensione(b.c, b.s), EsitoSospensione::InAttesa);
  b.c.Richieste.RICH_LEGGI_BLOCCO2 = RichiesteEcu::NO;
  b.Letto() = 0x10;
  EXPECT_EQ(VerificaSospensione(b.c, b.s), EsitoSospensione::Sospesa);
  EXPECT_EQ(VerificaSospensione(b.c, b.s), EsitoSospensione::Nessuno);  // told once
}

// Through the link: the yes goes out as a block-2 write with adaptivity's bit clear
// and nothing else changed; the check finds it suspended; the restore sets the bit
// back.
TEST(SospensioneAdattivita, SospensioneAllEcuSimulata) {
  BancoTabelle b;
  std::string& blocco = b.Ecu.SecondaLinea().Blocco2();
  blocco[B2::OPZIONI] = 0x11;
  b.AbbassaRichieste();
  b.c.Richieste.RICH_LEGGI_BLOCCO2 = RichiesteEcu::SI;
  b.SlotRichieste();
  ASSERT_EQ(b.c.Dati.Blocco2.OpzioniBlocco2, 0x11);
  const std::string prima = blocco;

  RecSospensioneAdattivita s;
  ASSERT_TRUE(DisabilitaProcessoAdattativo(b.c, s, [] { return true; }));
  ASSERT_TRUE(Rispondi(b.c, s, RISPOSTA_ADATTIVITA_SI));
  EsitoSospensione e = EsitoSospensione::InAttesa;
  bool scritto = false;
  for (int i = 0; i < 20 && e == EsitoSospensione::InAttesa; ++i) {
    for (int comando : b.SlotRichieste()) scritto = scritto || comando == CMD_WRT_MEM2;
    e = VerificaSospensione(b.c, s);
  }
  EXPECT_TRUE(scritto);
  EXPECT_EQ(e, EsitoSospensione::Sospesa);
  EXPECT_EQ(static_cast<uint8_t>(blocco[B2::OPZIONI]), 0x10);
  EXPECT_EQ(b.c.Dati.Blocco2.OpzioniBlocco2, 0x10);
  for (size_t i = 0; i < blocco.size(); ++i) {
    if (i != B2::OPZIONI) {
      EXPECT_EQ(blocco[i], prima[i]) << "byte " << i;
    }
  }
  ASSERT_TRUE(Ripristina(b.c, s));
  for (int i = 0; i < 10 && static_cast<uint8_t>(blocco[B2::OPZIONI]) != 0x11; ++i) b.SlotRichieste();
  EXPECT_EQ(blocco, prima);
  EXPECT_EQ(b.c.Dati.ModificheBlocco2.OpzioniBlocco2, 0);
}
