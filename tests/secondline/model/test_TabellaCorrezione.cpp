// The correction table: its words on the wire both ways, the reads and writes part by
// part with their failures, write and verify with its tries and its restore, the
// curve from the modeling points, the normalisation back into points, and the
// countdown that writes it. On the virtual clock, the simulated ECU's model answering.
#include <gtest/gtest.h>

#include <array>

#include "common/ComandoEcu.h"
#include "common/Numeri.h"
#include "secondline/model/ModZU315Correzione.h"
#include "tests/secondline/model/BancoTabelle.h"

using namespace BancoSecondaLinea;
using Tabella = TabelleSecondaLinea::TabellaCorrezione_t;

namespace {

// The modeling page's default bases, each point on the line gas = petrol.
RecMatricePuntiMod PuntiSullaRetta(float alfa = 1, float offset = 0) {
  RecMatricePuntiMod m;
  const std::array<float, 9> basi = {0, 1.536f, 2.56f, 4.032f, 7.04f, 11.008f, 15.616f, 20.096f, 23.424f};
  m.XBase = basi;
  m.Alfa = alfa;
  m.Offset = offset;
  ModZU315::AggiornaPuntiMod(m);
  return m;
}

Tabella Piena(float v) {
  Tabella t;
  t.fill(v);
  return t;
}

int16_t Parola(const std::string& trama, size_t voce) {
  const size_t i = 6 + 2 * voce;
  return static_cast<int16_t>(static_cast<uint8_t>(trama[i]) | static_cast<uint8_t>(trama[i + 1]) << 8);
}

// The working table written to the ECU and read back from it: the ECU's words.
std::array<int16_t, 192> ParoleEcu(BancoTabelle& b) {
  std::array<int16_t, 192> w{};
  for (size_t k = 0; k < w.size(); ++k) w[k] = b.Memoria().Correzione(k);
  return w;
}

}  // namespace

TEST(TabellaCorrezione, LetturaInQuattroPartiNelleUnitaDellaTabella) {
  BancoTabelle b;
  auto& m = b.Memoria();
  m.ImpostaCorrezione(10, 100);
  m.ImpostaCorrezione(0, -1);
  m.ImpostaCorrezione(150, 5);
  m.ImpostaCorrezione(182, 1000);
  m.ImpostaCorrezione(183, 1000);
  ASSERT_TRUE(ModZU315::LeggiTabellaCorrezione(b.c));
  const Tabella& e = b.c.TabelleEcu.TabellaCorrezioneEcu;
  EXPECT_FLOAT_EQ(e[10], 0.8f);
  EXPECT_FLOAT_EQ(e[0], -0.008f);
  EXPECT_FLOAT_EQ(e[150], 0.04f);
  EXPECT_FLOAT_EQ(e[182], 1.0f);
  EXPECT_FLOAT_EQ(e[183], 1.0f);
  EXPECT_EQ(e[187], 32.0f);  // a breakpoint as it stands
  EXPECT_EQ(e[191], 157.0f);
  ASSERT_EQ(b.Ricevute.size(), 4u);
  for (size_t p = 0; p < 4; ++p) {
    const std::string& t = b.Ricevute[p].Trama;
    EXPECT_EQ(t, Richiesta(CMD_READ_TBL_COR, B({static_cast<int>(48 * p), 48})));
    EXPECT_EQ(t.size(), 7u);
  }

  // Another injection step scales the counts.
  b.c.Tabelle.PassoIniezione = 0.0085;
  ASSERT_TRUE(ModZU315::LeggiTabellaCorrezione(b.c));
  EXPECT_FLOAT_EQ(e[10], 0.85f);
  EXPECT_FLOAT_EQ(e[183], 1.0f);
}

// Every entry is rounded to a whole count (halves to even) before its digits: the
// digit rule alone would send 31.5 as 1F and 15.55 counts as 0F.
TEST(TabellaCorrezione, ScritturaParoleArrotondateSenzaRiporto) {
  BancoTabelle b;
  Tabella& t = b.c.TabelleEcu.TabellaCorrezione;
  t.fill(0);
  const struct {
    int Voce;
    float Valore;
    int16_t Parola;
  } casi[] = {
      {183, 1.25f, 1250},     // bytes E2 04
      {182, 0.104f, 104},
      {0, -0.008f, -1},       // bytes FF FF
      {1, 0.8f, 100},
      {2, 0.1244f, 16},       // 15.55 counts
      {3, 0.02f, 2},          // 2.5 counts: halves to even
      {4, 300.0f, 32767},     // beyond the word: 7FFF
      {5, -300.0f, -1},       // and below it: FFFF
      {187, 31.5f, 32},       // a breakpoint
      {188, 55.0f, 55},
  };
  for (const auto& k : casi) t[k.Voce] = k.Valore;
  ASSERT_TRUE(ModZU315::ScriviTabellaCorrezione(b.c));
  ASSERT_EQ(b.Ricevute.size(), 4u);
  for (size_t p = 0; p < 4; ++p) {
    const std::string& r = b.Ricevute[p].Trama;
    EXPECT_EQ(r.size(), 103u);
    EXPECT_EQ(static_cast<uint8_t>(r[2]), 101);
    EXPECT_EQ(static_cast<uint8_t>(r[3]), CMD_WRT_TBL_COR);
    EXPECT_EQ(static_cast<uint8_t>(r[4]), 48 * p);
    EXPECT_EQ(static_cast<uint8_t>(r[5]), 48);
  }
  EXPECT_EQ(Hex(b.Ricevute[3].Trama.substr(6 + 2 * (183 - 144), 2)), "E204");
  EXPECT_EQ(Hex(b.Ricevute[0].Trama.substr(6, 2)), "FFFF");
  for (const auto& k : casi) EXPECT_EQ(b.Memoria().Correzione(k.Voce), k.Parola) << k.Voce;
  EXPECT_EQ(Parola(b.Ricevute[0].Trama, 6), 0);

  // An exact half with a step that is exact in binary.
  b.Azzera();
  b.c.Tabelle.PassoIniezione = 0.5;
  t.fill(0);
  t[0] = 1.25f;   // 2.5 counts
  t[1] = 1.75f;   // 3.5 counts
  t[2] = 7.75f;   // 15.5 counts
  ASSERT_TRUE(ModZU315::ScriviTabellaCorrezione(b.c));
  EXPECT_EQ(b.Memoria().Correzione(0), 2);
  EXPECT_EQ(b.Memoria().Correzione(1), 4);
  EXPECT_EQ(b.Memoria().Correzione(2), 16);

  // A step that is no positive number cannot turn times into counts: nothing is sent.
  b.Azzera();
  b.c.Tabelle.PassoIniezione = 0;
  EXPECT_FALSE(ModZU315::ScriviTabellaCorrezione(b.c));
  EXPECT_TRUE(b.Ricevute.empty());
}

TEST(TabellaCorrezione, UnaParteCortaONonRispostaFermaLaLettura) {
  BancoTabelle b;
  b.Memoria().ImpostaCorrezione(10, 100);
  b.Memoria().ImpostaCorrezione(50, 100);
  Tabella& e = b.c.TabelleEcu.TabellaCorrezioneEcu;
  e = Piena(7);
  // Part 1 answered with 47 words.
  b.Risposta = [](const std::string& r) -> std::optional<std::string> {
    if (r[3] == CMD_READ_TBL_COR && r[4] == 48) return Risposta(CMD_READ_TBL_COR, std::string(94, '\x01'));
    return std::nullopt;
  };
  EXPECT_FALSE(ModZU315::LeggiTabellaCorrezione(b.c));
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_READ_TBL_COR, CMD_READ_TBL_COR}));
  EXPECT_FLOAT_EQ(e[10], 0.8f);  // part 0 read
  EXPECT_EQ(e[50], 7.0f);        // part 1 as it was
  EXPECT_EQ(e[100], 7.0f);

  // Part 2 not answered: no part 3.
  b.Azzera();
  e = Piena(7);
  b.Risposta = [](const std::string& r) -> std::optional<std::string> {
    if (r[3] == CMD_READ_TBL_COR && static_cast<uint8_t>(r[4]) == 96) return std::string();
    return std::nullopt;
  };
  EXPECT_FALSE(ModZU315::LeggiTabellaCorrezione(b.c));
  EXPECT_FLOAT_EQ(e[50], 0.8f);
  EXPECT_EQ(e[100], 7.0f);
  for (const auto& r : b.Ricevute) EXPECT_NE(static_cast<uint8_t>(r.Trama[4]), 144);
}

// A second part that is never answered: no third or fourth part, and the write is
// tried twice more, 250 ms apart at least; then both tables are the working table
// from before.
TEST(TabellaCorrezione, ScritturaNonRispostaTreTentativiPoiRipristino) {
  BancoTabelle b;
  TabelleSecondaLinea& t = b.c.TabelleEcu;
  t.TabellaCorrezione = Piena(0);
  t.TabellaCorrezione[183] = 1;
  t.TabellaCorrezioneEcu = Piena(5);
  const Tabella prima = t.TabellaCorrezione;
  b.Risposta = [](const std::string& r) -> std::optional<std::string> {
    if (r[3] == CMD_WRT_TBL_COR && r[4] == 48) return std::string();
    return std::nullopt;
  };
  EXPECT_FALSE(ModZU315::ScriviEVerificaTabellaCorrezione(b.c));
  std::vector<const BancoTabelle::Ricevuta*> inizi;
  for (const auto& r : b.Ricevute) {
    ASSERT_EQ(static_cast<uint8_t>(r.Trama[3]), CMD_WRT_TBL_COR);
    EXPECT_TRUE(r.Trama[4] == 0 || r.Trama[4] == 48) << static_cast<int>(r.Trama[4]);
    if (r.Trama[4] == 0) inizi.push_back(&r);
  }
  // Each try: part 0, part 1 and its one resend.
  EXPECT_EQ(b.Ricevute.size(), 9u);
  ASSERT_EQ(inizi.size(), 3u);
  for (size_t i = 1; i < inizi.size(); ++i) {
    const auto fineTentativo = (inizi[i] - 1)->Quando;
    EXPECT_GE(inizi[i]->Quando - fineTentativo, 250000);
  }
  EXPECT_EQ(t.TabellaCorrezione, prima);
  EXPECT_EQ(t.TabellaCorrezioneEcu, prima);
}

// Write and verify compares what it reads back with what it wrote.
TEST(TabellaCorrezione, ScriviEVerificaConfrontaLaRilettura) {
  BancoTabelle b;
  TabelleSecondaLinea& t = b.c.TabelleEcu;
  t.TabellaCorrezione = Piena(0);
  ModZU315::CalcolaCurvaCorrezione(t.TabellaCorrezione, PuntiSullaRetta(1.25f, 0.52f));
  ASSERT_TRUE(ModZU315::ScriviEVerificaTabellaCorrezione(b.c));
  EXPECT_EQ(ParoleEcu(b)[183], 1250);
  EXPECT_EQ(ParoleEcu(b)[182], 520);
  for (size_t k = 0; k < 184; ++k) EXPECT_NEAR(t.TabellaCorrezioneEcu[k], t.TabellaCorrezione[k], 0.0041) << k;
  // The breakpoints as whole steps (31.5 is 32 in the ECU).
  for (size_t k = 184; k < 192; ++k)
    EXPECT_EQ(t.TabellaCorrezioneEcu[k], Numeri::ArrotondaPari(t.TabellaCorrezione[k])) << k;
  EXPECT_EQ(b.Ricevute.size(), 8u);

  // The ECU keeps one entry changed: three read-backs, each a failed try; then both
  // tables are the working table from before.
  b.Azzera();
  t.TabellaCorrezione[100] += 0.8f;
  const Tabella scritta = t.TabellaCorrezione;
  b.Memoria().ImpostaVoceAlterata(100);
  EXPECT_FALSE(ModZU315::ScriviEVerificaTabellaCorrezione(b.c));
  std::vector<int> attesi(4, CMD_WRT_TBL_COR);
  attesi.insert(attesi.end(), 12, CMD_READ_TBL_COR);
  EXPECT_EQ(b.Comandi(), attesi);
  EXPECT_EQ(t.TabellaCorrezione, scritta);
  EXPECT_EQ(t.TabellaCorrezioneEcu, scritta);
}

TEST(TabellaCorrezione, CurvaDaiPunti) {
  // Points on the line gas = petrol: zeros, Offset 0, Alfa 1, the points' steps.
  Tabella t = Piena(9);
  ModZU315::CalcolaCurvaCorrezione(t, PuntiSullaRetta());
  for (int k = 0; k <= 181; ++k) EXPECT_EQ(t[k], 0.0f) << k;
  EXPECT_EQ(t[182], 0.0f);
  EXPECT_EQ(t[183], 1.0f);
  const std::array<float, 8> passi = {0, 12, 20, 31.5f, 55, 86, 122, 157};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(t[184 + k], passi[k]) << k;

  // Point 1 half a millisecond above the line, point 2 on it: halfway between them.
  RecMatricePuntiMod m = PuntiSullaRetta();
  m.X[1] = 1.536f;
  m.Y[1] = 2.036f;
  m.X[2] = m.Y[2] = 2.56f;
  t = Piena(9);
  ModZU315::CalcolaCurvaCorrezione(t, m);
  EXPECT_NEAR(t[16], 0.25f, 1e-6);
  EXPECT_NEAR(t[12], 0.5f, 1e-6);
  EXPECT_NEAR(t[20], 0.0f, 1e-6);
  EXPECT_NEAR(t[6], 0.25f, 1e-6);  // halfway from point 0

  // A line of slope 1.25 and Offset 0.5 ms: the correction is 0.25 x petrol + 0.5,
  // carried on to the end of the axis and beyond.
  t = Piena(9);
  ModZU315::CalcolaCurvaCorrezione(t, PuntiSullaRetta(1.25f, 0.5f));
  EXPECT_NEAR(t[100], 0.25f * 12.8f + 0.5f, 1e-5);
  EXPECT_NEAR(t[157], 0.25f * 20.096f + 0.5f, 1e-5);
  EXPECT_EQ(t[181], t[157]);
  EXPECT_EQ(t[182], 0.5f);
  EXPECT_EQ(t[183], 1.25f);

  // Points 6 and 7 at one petrol time: the steps before are computed, nothing from
  // the end of the axis on.
  m = PuntiSullaRetta();
  m.X[6] = m.X[7];
  m.Y[6] = m.Y[7] + 1;
  t = Piena(9);
  ModZU315::CalcolaCurvaCorrezione(t, m);
  EXPECT_NE(t[100], 9.0f);
  EXPECT_EQ(t[157], 9.0f);
  EXPECT_EQ(t[170], 9.0f);
  EXPECT_EQ(t[182], 9.0f);
  EXPECT_EQ(t[184], 9.0f);
}

TEST(TabellaCorrezione, NormalizzazioneEPuntiDallaTabella) {
  const struct {
    std::array<float, 8> Prima, Dopo;
  } casi[] = {
      {{0, 12, 20, 31.5f, 55, 86, 122, 150}, {0, 12, 20, 31.5f, 55, 86, 122, 157}},
      // Never decreasing: 10, 5, 7 becomes 10, 10, 10.
      {{3, 5, 8, 10, 5, 7, 140, 200}, {0, 5, 8, 10, 10, 10, 140, 157}},
      {{0, -4, 20, 170, 55, 86, 122, 157}, {0, 0, 20, 157, 157, 157, 157, 157}},
  };
  for (const auto& k : casi) {
    Tabella t = Piena(0);
    t[183] = 1;
    for (int i = 0; i < 8; ++i) t[184 + i] = k.Prima[i];
    RecMatricePuntiMod m;
    ModZU315::VerificaTabellaCorrezione(t, m);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(t[184 + i], k.Dopo[i]) << i;
      EXPECT_FLOAT_EQ(m.XBase[i], k.Dopo[i] * 0.128f) << i;
    }
  }

  // A negative Offset and Alfa become 0, in the table and in the points.
  Tabella t = Piena(0);
  t[182] = -1;
  t[183] = -0.5f;
  RecMatricePuntiMod m;
  ModZU315::VerificaTabellaCorrezione(t, m);
  EXPECT_EQ(t[182], 0.0f);
  EXPECT_EQ(t[183], 0.0f);
  EXPECT_EQ(m.Offset, 0.0f);
  EXPECT_EQ(m.Alfa, 0.0f);

  // From points to a table and back: the same points, shifts to two decimals; each
  // point's gas time is its petrol time plus the table's correction there.
  RecMatricePuntiMod punti;
  const std::array<float, 8> basi = {0, 12, 20, 32, 55, 86, 122, 157};
  const std::array<float, 8> spostamenti = {0, 0.05f, 0.12f, 0.2f, -0.1f, 0.31f, 0, 0.4f};
  for (int i = 0; i < 8; ++i) {
    punti.XBase[i] = basi[i] * 0.128f;
    punti.YShift[i] = spostamenti[i];
  }
  punti.Alfa = 1.2f;
  punti.Offset = 0.312f;
  ModZU315::AggiornaPuntiMod(punti);
  t = Piena(0);
  ModZU315::CalcolaCurvaCorrezione(t, punti);
  RecMatricePuntiMod letti;
  ModZU315::VerificaTabellaCorrezione(t, letti);
  EXPECT_FLOAT_EQ(letti.Alfa, 1.2f);
  EXPECT_FLOAT_EQ(letti.Offset, 0.312f);
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(letti.X[i], punti.X[i]) << i;
    EXPECT_NEAR(letti.YShift[i], spostamenti[i], 1e-6) << i;
    EXPECT_NEAR(letti.Y[i], letti.X[i] + t[static_cast<size_t>(basi[i])], 0.006) << i;
  }
}

// The countdown at the request slots of the 14 ms timer: 2.0 writes at the first slot,
// the curve computed from the points first; a failure tries again nine slots later;
// a success leaves 0, or what a page set meanwhile.
TEST(TabellaCorrezione, RitardoDellaScrittura) {
  BancoTabelle b;
  TabelleSecondaLinea& t = b.c.TabelleEcu;
  double& ritardo = b.c.Richieste.RitardoScritturaCorrezione;
  t.MatricePuntiMod = PuntiSullaRetta(1.1f, 0.208f);
  const auto Slot = [&] {
    for (int c : b.SlotRichieste())
      if (c == CMD_WRT_TBL_COR) return true;
    return false;
  };
  ritardo = 3.0;
  EXPECT_FALSE(Slot());
  EXPECT_EQ(ritardo, 2.0);
  EXPECT_TRUE(Slot());
  EXPECT_EQ(ritardo, 0.0);
  EXPECT_EQ(ParoleEcu(b)[183], 1100);  // the curve from the points
  EXPECT_EQ(ParoleEcu(b)[182], 208);
  EXPECT_FALSE(Slot());

  b.Memoria().ImpostaVoceAlterata(5);
  ritardo = 2.0;
  EXPECT_TRUE(Slot());
  EXPECT_EQ(ritardo, 10.0);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(Slot()) << i;
  b.Memoria().ImpostaVoceAlterata(std::nullopt);
  // A page moves a point while the write goes on.
  b.Risposta = [&](const std::string&) -> std::optional<std::string> {
    ritardo = 2.0;
    return std::nullopt;
  };
  EXPECT_TRUE(Slot());
  EXPECT_EQ(ritardo, 2.0);
}
