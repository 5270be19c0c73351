// The table requests on the polling step, with the actions the context binds itself:
// each flag served by its table operation in its place in the order, a failing table
// action holding back the flags below it only while it fails, the corrected-samples
// request without a grid or with a refusing one, and the curve computed offline. On
// the virtual clock, the simulated ECU's model answering.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Correzione.h"
#include "tests/secondline/model/BancoTabelle.h"

using namespace BancoSecondaLinea;
using Mem = SimEcu::MemoriaTabelleSecondaLinea;

namespace {

constexpr int16_t SI = RichiesteEcu::SI;

struct BancoPasso : BancoTabelle {
  RichiesteEcu& r = c.Richieste;
  BancoPasso() {
    AbbassaRichieste();
    r.EcuVerificata = true;
  }
  // One polling step: the commands it sent.
  std::vector<int> Passo() {
    Azzera();
    ModZU315::EseguiRichiestaEcu(c);
    return Comandi();
  }
};

}  // namespace

// Every table flag raised at once, with the live data: one flag a step, each by its
// operation, the live data after the correction table and before the samples; then
// nothing is left.
TEST(RichiesteTabelle, OgniRichiestaServitaAlSuoPosto) {
  BancoPasso b;
  GrigliaCampioniMemoria griglia;
  b.c.TabelleEcu.GrigliaMappetta = &griglia;
  RichiesteEcu& r = b.r;
  r.RICH_LEGGI_TABELLA_COR = r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_CAMPIONI = r.RICH_CANCELLA_CAMPIONI_BENZINA =
      r.RICH_CANCELLA_CAMPIONI_GAS = r.RICH_SCRIVI_CAMPIONI_CORRETTI = r.RICH_LEGGI_COMPENSAZIONI = SI;
  r.CampioniDaLeggere = CAMPIONI_TUTTI;
  const std::vector<std::vector<int>> attesi = {
      {CMD_READ_TBL_COR, CMD_READ_TBL_COR, CMD_READ_TBL_COR, CMD_READ_TBL_COR},
      {CMD_READ_MEM1},
      {CMD_READ_CAMP_BEN, CMD_READ_CAMP_BEN, CMD_READ_CAMP_GAS, CMD_READ_CAMP_GAS, CMD_READ_CAMP_IST,
       CMD_READ_CAMP_IST, CMD_READ_CAMP_RIS, CMD_READ_CAMP_RIS},
      {CMD_CANC_SMPL_BNZ, CMD_CANC_ISTO, CMD_READ_CAMP_RIS, CMD_READ_CAMP_RIS},
      {CMD_CANC_SMPL_GAS, CMD_CANC_ISTO},
      {CMD_WRIT_CAMP_RIS, CMD_WRIT_CAMP_RIS},
      // no lean-out table on this ECU as far as the tool knows
      {CMD_READ_COMP_RID_TEMP, CMD_READ_COMP_GAS_TEMP, CMD_READ_COMP_PRES_GAS},
      {},
  };
  for (size_t i = 0; i < attesi.size(); ++i) EXPECT_EQ(b.Passo(), attesi[i]) << "step " << i;
  EXPECT_EQ(griglia.Testo(1, 1), "0");  // the grid's empty cells went out as 0
  EXPECT_EQ(b.Memoria().DatiCampioni(Mem::Corretti), std::string(240, '\0'));

  // One kind alone, as the map page asks for them.
  r.RICH_LEGGI_CAMPIONI = SI;
  r.CampioniDaLeggere = CAMPIONI_GAS;
  EXPECT_EQ(b.Passo(), (std::vector<int>{CMD_READ_CAMP_GAS, CMD_READ_CAMP_GAS}));
  EXPECT_FALSE(r.RICH_LEGGI_CAMPIONI);
}

// A correction-table read whose parts come back short fails without a link restart:
// it is tried again at each step, and the live data wait exactly as long; the first
// good read lets them through at the next step.
TEST(RichiesteTabelle, UnaLetturaCheFallisceTrattieneSoloFinCheFallisce) {
  BancoPasso b;
  int corte = 2;
  b.Risposta = [&](const std::string& q) -> std::optional<std::string> {
    if (static_cast<uint8_t>(q[3]) != CMD_READ_TBL_COR || corte == 0) return std::nullopt;
    --corte;
    return Risposta(CMD_READ_TBL_COR, std::string(94, '\0'));
  };
  b.Memoria().ImpostaCorrezione(10, 100);
  b.r.RICH_LEGGI_TABELLA_COR = b.r.RICH_LEGGI_MEM1 = SI;
  EXPECT_EQ(b.Passo(), std::vector<int>{CMD_READ_TBL_COR});
  EXPECT_EQ(b.Passo(), std::vector<int>{CMD_READ_TBL_COR});
  EXPECT_TRUE(b.r.RICH_LEGGI_TABELLA_COR);
  EXPECT_TRUE(b.r.RICH_LEGGI_MEM1);
  EXPECT_EQ(b.Passo().size(), 4u);
  EXPECT_FALSE(b.r.RICH_LEGGI_TABELLA_COR);
  EXPECT_FLOAT_EQ(b.c.TabelleEcu.TabellaCorrezioneEcu[10], 0.8f);
  EXPECT_EQ(b.Passo(), std::vector<int>{CMD_READ_MEM1});
  EXPECT_EQ(b.c.Comm.ComState, COM_LIBERA);
}

// The corrected-samples request with nothing it can send: no grid, or a cell the write
// refuses. The request is dropped with its reason, nothing is sent, and the step
// after it serves the compensation read.
TEST(RichiesteTabelle, CampioniCorrettiCheNonSiPossonoScrivere) {
  BancoPasso b;
  TabelleSecondaLinea& t = b.c.TabelleEcu;
  b.r.RICH_SCRIVI_CAMPIONI_CORRETTI = b.r.RICH_LEGGI_COMPENSAZIONI = SI;
  EXPECT_TRUE(b.Passo().empty());
  EXPECT_FALSE(b.r.RICH_SCRIVI_CAMPIONI_CORRETTI);
  EXPECT_NE(t.RifiutoCampioniCorretti.find("no map grid"), std::string::npos) << t.RifiutoCampioniCorretti;
  EXPECT_EQ(b.Passo().size(), 3u);

  GrigliaCampioniMemoria griglia;
  griglia.ImpostaTesto(2, 3, "300");
  t.GrigliaMappetta = &griglia;
  b.r.RICH_SCRIVI_CAMPIONI_CORRETTI = SI;
  EXPECT_TRUE(b.Passo().empty());
  EXPECT_FALSE(b.r.RICH_SCRIVI_CAMPIONI_CORRETTI);
  EXPECT_NE(t.RifiutoCampioniCorretti.find("row 2, column 3"), std::string::npos) << t.RifiutoCampioniCorretti;

  // A write that goes out but is not answered stays asked for.
  griglia.ImpostaTesto(2, 3, "-3");
  b.Risposta = [](const std::string&) -> std::optional<std::string> { return std::string(); };
  b.r.RICH_SCRIVI_CAMPIONI_CORRETTI = SI;
  EXPECT_FALSE(b.Passo().empty());
  EXPECT_TRUE(b.r.RICH_SCRIVI_CAMPIONI_CORRETTI);
  EXPECT_TRUE(t.RifiutoCampioniCorretti.empty());
}

// Taken offline just after a page moved a point: the working table gets the curve of
// the points, nothing is written, and the countdown is over.
TEST(RichiesteTabelle, CurvaCalcolataOffline) {
  BancoPasso b;
  TabelleSecondaLinea& t = b.c.TabelleEcu;
  RecMatricePuntiMod& m = t.MatricePuntiMod;
  const float passi[8] = {0, 12, 20, 32, 55, 86, 122, 157};
  for (size_t i = 0; i < 8; ++i) m.XBase[i] = passi[i] * 0.128f;
  m.Alfa = 1.0f;
  m.Offset = 0.5f;
  m.YShift[3] = 0.25f;
  ModZU315::AggiornaPuntiMod(m);
  TabelleSecondaLinea::TabellaCorrezione_t attesa{};
  ModZU315::CalcolaCurvaCorrezione(attesa, m);
  b.r.RitardoScritturaCorrezione = 2.0;
  b.Azzera();
  b.timer.RichiestaOffline = true;
  b.orologio.Esegui(3000);
  EXPECT_EQ(b.c.Comm.ComState, COM_OFFLINE);
  EXPECT_EQ(t.TabellaCorrezione, attesa);
  EXPECT_FLOAT_EQ(t.TabellaCorrezione[ModZU315::VOCE_OFFSET], 0.5f);
  EXPECT_GT(t.TabellaCorrezione[30], 0.5f);  // between points 2 and 4, above the line
  EXPECT_EQ(b.r.RitardoScritturaCorrezione, 0);
  for (int cmd : b.Comandi()) EXPECT_NE(cmd, CMD_WRT_TBL_COR);
}
