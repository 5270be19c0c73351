// The tables through the tool's own link in real time, against the simulated
// second-line ECU on a pseudo-terminal, each write checked in the simulator's memory
// afterwards: the correction table written and verified, a second part that is never
// answered, an entry the ECU stores changed; the compensation tables written one and
// all; the sample tables read, cleared and written; with the 14 ms timer running as
// the main window will run it, a correction edit and a compensation edit reaching the
// ECU through their countdowns, a sample read raised by its flag, and a correction
// read the ECU leaves unanswered holding back the live data only while it fails; and
// what a correction write and verify costs with the tool's default settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>

#include "common/ComandoEcu.h"
#include "common/Numeri.h"
#include "common/platform/Orologio.h"
#include "secondline/model/ModZU315Campioni.h"
#include "secondline/model/ModZU315Compensazioni.h"
#include "secondline/model/ModZU315Correzione.h"
#include "tests/secondline/model/BancoTabelle.h"
#include "tests/secondline/support/RinviiEcu.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/LimitiTempo.h"
#include "tools/ecusim/SimulatoreEcu.h"

using namespace BancoSecondaLinea;
using Mem = SimEcu::MemoriaTabelleSecondaLinea;
using SimEcu::Guasto;

namespace {

// Short waits and one resend, so that a silent ECU costs little.
constexpr const char* RAPIDO =
    "[Comport]\r\n2\r\n[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n20000\r\n[NumResend]\r\n1\r\n";
// The tool's defaults, on COM2.
constexpr const char* PREDEFINITO = "[Comport]\r\n2\r\n";

struct BancoEcu {
  CartellaTemporanea cartella;
  std::string bin = cartella.Cartella("BIN");
  CartellePorte porte{cartella};
  MessaggiFinti messaggi;
  std::unique_ptr<ContestoSecondaLinea> c;
  std::unique_ptr<TimerCollegamento> timer;
  std::unique_ptr<TimerRichieste> richieste;
  std::unique_ptr<PompaCollegamento> pompa;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;

  explicit BancoEcu(const char* setCom) {
    Piattaforma::ImpostaAtteseFini(true);
    cartella.Scrivi("BIN/SetCom.ini", setCom);
    c = std::make_unique<ContestoSecondaLinea>(cartella.Percorso());
    c->Comm.ReadSetCom("\\BIN\\SetCom.ini");
    timer = std::make_unique<TimerCollegamento>(*c);
    richieste = std::make_unique<TimerRichieste>(*c);
    pompa = std::make_unique<PompaCollegamento>(*timer);
    SimEcu::OpzioniSimulatore o;
    o.Famiglia = SimEcu::FamigliaEcu::SecondaLinea;
    sim = std::make_unique<SimEcu::SimulatoreEcu>(o);
    std::string e;
    EXPECT_TRUE(sim->Avvia(&e)) << e;
    EXPECT_TRUE(sim->CollegaCom(porte.Com, 2, &e)) << e;
  }
  ~BancoEcu() {
    pompa->ImpostaTimerRichieste(nullptr);
    c->Comm.ComState = COM_OFFLINE;
    c->Comm.CloseComPort();
    pompa.reset();
    Piattaforma::ImpostaAtteseFini(false);
  }
  bool Connetti() {
    const bool ok = pompa->EseguiFinche(
        [&] { return c->Comm.ComState == COM_LIBERA && c->Comm.IsOpen() && !c->Comm.WDogPresente; }, 5'000'000);
    c->Comm.Attesa_Silenzio = 30000;  // no keep-alive in the middle of what is counted
    sim->AzzeraScambi();
    return ok;
  }
  // As the main window's load does: its reads raised, then both timers running; the
  // firmware check accepts the ECU once the link answers. Done when the correction and
  // compensation tables have been read.
  bool Avvia() {
    RichiesteEcu& r = c->Richieste;
    r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_BLOCCO2 = r.RICH_LEGGI_BLOCCO3 = r.RICH_LEGGI_TABELLA_COR =
        r.RICH_LEGGI_COMPENSAZIONI = r.RICH_LEGGI_COLLAUDO = r.RICH_LEGGI_BLOCCO7 = RichiesteEcu::SI;
    if (!Connetti()) return false;
    pompa->ImpostaTimerRichieste(richieste.get());
    const bool ok = pompa->EseguiFinche(
        [&] { return r.EcuVerificata && !r.RICH_LEGGI_TABELLA_COR && !r.RICH_LEGGI_COMPENSAZIONI; }, 5'000'000);
    sim->AzzeraScambi();
    return ok;
  }
  // The exchanges of one command.
  std::vector<SimEcu::Scambio> Di(uint8_t comando) const {
    std::vector<SimEcu::Scambio> v;
    for (const auto& s : sim->Scambi())
      if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == comando) v.push_back(s);
    return v;
  }
  // The same, a frame sent again right after itself counted once.
  std::vector<SimEcu::Scambio> Distinte(uint8_t comando) const {
    std::vector<SimEcu::Scambio> v;
    for (const auto& s : RinviiEcu::SenzaRinvii(sim->Scambi()))
      if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == comando) v.push_back(s);
    return v;
  }
  Mem Memoria() {
    Mem m;
    sim->Accedi([&](SimEcu::ModelloEcu& e) { m = e.SecondaLinea().Tabelle(); });
    return m;
  }
  void Modifica(const std::function<void(Mem&)>& f) {
    sim->Accedi([&](SimEcu::ModelloEcu& e) { f(e.SecondaLinea().Tabelle()); });
  }
  // The requests the ECU received, by command and first data byte ("13/30"); a frame
  // sent again right after itself counted once.
  std::vector<std::string> Richieste() const {
    std::vector<std::string> v;
    for (const auto& s : RinviiEcu::SenzaRinvii(sim->Scambi())) {
      if (s.Richiesta.size() < 5 || static_cast<uint8_t>(s.Richiesta[3]) == CMD_GET_ECO) continue;
      v.push_back(Hex(s.Richiesta.substr(3, 1)) + (s.Richiesta.size() > 5 ? "/" + Hex(s.Richiesta.substr(4, 1)) : ""));
    }
    return v;
  }
  std::string Traccia() const { return LeggiTutto(cartella.File("BIN/RxTx.TXT")); }
};

// The ECU's words the working table should give: entries as counts of the step,
// Offset and Alfa in thousandths, breakpoints as whole steps.
std::array<int16_t, 192> ParoleAttese(const TabelleSecondaLinea::TabellaCorrezione_t& t, double passo) {
  std::array<int16_t, 192> w{};
  for (size_t k = 0; k < w.size(); ++k) {
    const double v = k < 182 ? t[k] / passo : (k < 184 ? t[k] * 1000.0 : t[k]);
    w[k] = static_cast<int16_t>(Numeri::ArrotondaPari(v));
  }
  return w;
}

std::array<int16_t, 192> Parole(const Mem& m) {
  std::array<int16_t, 192> w{};
  for (size_t k = 0; k < w.size(); ++k) w[k] = m.Correzione(k);
  return w;
}

// A modeling line of slope 1.1 and Offset 0.312 ms, point 3 bowed up by 0.2 ms.
void LineaDiProva(TabelleSecondaLinea& t) {
  RecMatricePuntiMod& m = t.MatricePuntiMod;
  const std::array<float, 8> passi = {0, 12, 20, 32, 55, 86, 122, 157};
  for (size_t i = 0; i < 8; ++i) m.XBase[i] = passi[i] * 0.128f;
  m.YShift[3] = 0.2f;
  m.Alfa = 1.1f;
  m.Offset = 0.312f;
  ModZU315::AggiornaPuntiMod(m);
  ModZU315::CalcolaCurvaCorrezione(t.TabellaCorrezione, m);
}

}  // namespace

TEST(TabelleEcu, CorrezioneScrittaEVerificata) {
  BancoEcu b(RAPIDO);
  ASSERT_TRUE(b.Connetti()) << b.Traccia();
  TabelleSecondaLinea& t = b.c->TabelleEcu;
  LineaDiProva(t);
  ASSERT_TRUE(ModZU315::ScriviEVerificaTabellaCorrezione(*b.c)) << b.Traccia();
  EXPECT_EQ(b.Richieste(), (std::vector<std::string>{"13/00", "13/30", "13/60", "13/90", "12/00", "12/30", "12/60",
                                                      "12/90"}));
  const auto parole = Parole(b.Memoria());
  EXPECT_EQ(parole, ParoleAttese(t.TabellaCorrezione, 0.008));
  EXPECT_EQ(parole[183], 1100);
  EXPECT_EQ(parole[182], 312);
  EXPECT_EQ(parole[187], 32);
  for (size_t k = 0; k < 182; ++k) EXPECT_NEAR(t.TabellaCorrezioneEcu[k], t.TabellaCorrezione[k], 0.0041) << k;
}

// The second part never answered: no third or fourth part, two more tries at least
// 250 ms apart, then both tables as the working table was; the ECU holds part 0 of
// the new table and the rest of the old one.
TEST(TabelleEcu, SecondaParteSenzaRisposta) {
  BancoEcu b(RAPIDO);
  ASSERT_TRUE(b.Connetti()) << b.Traccia();
  const auto primaEcu = Parole(b.Memoria());
  for (int i = 0; i < 3; ++i) {
    b.sim->AggiungiGuasto({CMD_WRT_TBL_COR, 1, Guasto{}});
    b.sim->AggiungiGuasto({CMD_WRT_TBL_COR, 2, Guasto::Silenzioso()});
  }
  TabelleSecondaLinea& t = b.c->TabelleEcu;
  LineaDiProva(t);
  t.TabellaCorrezioneEcu.fill(9);
  const auto lavoro = t.TabellaCorrezione;
  EXPECT_FALSE(ModZU315::ScriviEVerificaTabellaCorrezione(*b.c));
  std::vector<std::string> attese;
  for (int i = 0; i < 3; ++i) attese.insert(attese.end(), {"13/00", "13/30"});
  EXPECT_EQ(b.Richieste(), attese);
  int64_t fine = 0;
  for (const auto& s : b.sim->Scambi()) {
    if (static_cast<uint8_t>(s.Richiesta[3]) != CMD_WRT_TBL_COR) continue;
    if (s.Richiesta[4] == 0 && fine > 0) {
      EXPECT_GE(s.TempiRichiesta.front() - fine, 250000);
    }
    fine = s.TempiRichiesta.back();
  }
  EXPECT_EQ(t.TabellaCorrezione, lavoro);
  EXPECT_EQ(t.TabellaCorrezioneEcu, lavoro);
  const auto ecu = Parole(b.Memoria());
  const auto nuove = ParoleAttese(lavoro, 0.008);
  for (size_t k = 0; k < 192; ++k) EXPECT_EQ(ecu[k], k < 48 ? nuove[k] : primaEcu[k]) << k;
}

TEST(TabelleEcu, VoceConservataDiversaFallisce) {
  BancoEcu b(RAPIDO);
  ASSERT_TRUE(b.Connetti()) << b.Traccia();
  b.Modifica([](Mem& m) { m.ImpostaVoceAlterata(120); });
  TabelleSecondaLinea& t = b.c->TabelleEcu;
  LineaDiProva(t);
  t.TabellaCorrezioneEcu.fill(9);
  const auto lavoro = t.TabellaCorrezione;
  EXPECT_FALSE(ModZU315::ScriviEVerificaTabellaCorrezione(*b.c));
  EXPECT_EQ(b.Richieste().size(), 4u + 12u);
  EXPECT_EQ(t.TabellaCorrezione, lavoro);
  EXPECT_EQ(t.TabellaCorrezioneEcu, lavoro);
  auto attese = ParoleAttese(lavoro, 0.008);
  ++attese[120];
  EXPECT_EQ(Parole(b.Memoria()), attese);
}

TEST(TabelleEcu, CompensazioniUnaETutte) {
  BancoEcu b(RAPIDO);
  ASSERT_TRUE(b.Connetti()) << b.Traccia();
  TabelleSecondaLinea& t = b.c->TabelleEcu;
  b.c->Dati.SmagrimentoSupportato = true;
  for (size_t i = 0; i < 32; ++i) {
    t.CompTempGas[i] = static_cast<int32_t>(i) - 10;
    t.CompTempRid[i] = 200;
    t.CompPress[i] = static_cast<int32_t>(i * 150) - 50;
    t.CompSmag[i] = 25000;
  }
  const Mem prima = b.Memoria();
  ASSERT_TRUE(ModZU315::ScriviTabelleCompensazione(*b.c, 3));
  EXPECT_EQ(b.Richieste(), (std::vector<std::string>{"3B/00"}));
  Mem dopo = b.Memoria();
  std::string press;
  for (size_t i = 0; i < 32; ++i) {
    const int32_t v = i % 2 == 0 ? std::clamp(static_cast<int32_t>(i * 150) - 50, 0, 4000)
                                 : std::clamp(static_cast<int32_t>(i * 150) - 50, -100, 100);
    EXPECT_EQ(t.CompPress[i], v) << i;
    press += static_cast<char>(v & 0xFF);
    press += static_cast<char>((v >> 8) & 0xFF);
  }
  EXPECT_EQ(dopo.DatiCompensazione(Mem::Pressione), press);
  for (auto altra : {Mem::TempGas, Mem::TempRid, Mem::Smagrimento})
    EXPECT_EQ(dopo.DatiCompensazione(altra), prima.DatiCompensazione(altra));

  b.sim->AzzeraScambi();
  ASSERT_TRUE(ModZU315::ScriviTabelleCompensazione(*b.c, 0));
  EXPECT_EQ(b.Richieste(), (std::vector<std::string>{"3A/F6", "39/7F", "3B/00", "5E/20"}));
  dopo = b.Memoria();
  std::string gas, rid, smag;
  for (size_t i = 0; i < 32; ++i) {
    const int32_t g = i == 30 ? 0 : std::clamp(static_cast<int32_t>(i) - 10, -128, 127);
    gas += static_cast<char>(g & 0xFF);
    rid += static_cast<char>(i % 2 == 0 ? 127 : 100);
    const int32_t s = i % 2 == 0 ? 20000 : 100;
    smag += static_cast<char>(s & 0xFF);
    smag += static_cast<char>(s >> 8);
  }
  EXPECT_EQ(Hex(dopo.DatiCompensazione(Mem::TempGas)), Hex(gas));
  EXPECT_EQ(Hex(dopo.DatiCompensazione(Mem::TempRid)), Hex(rid));
  EXPECT_EQ(Hex(dopo.DatiCompensazione(Mem::Smagrimento)), Hex(smag));
  EXPECT_EQ(dopo.DatiCompensazione(Mem::Pressione), press);

  // And read back as the tool holds them.
  t.CompTempGas.fill(0);
  t.CompSmag.fill(0);
  ASSERT_TRUE(ModZU315::LeggiTabelleCompensazione(*b.c));
  EXPECT_EQ(t.CompTempGas[5], -5);
  EXPECT_EQ(t.CompTempGas[30], 0);
  EXPECT_EQ(t.CompSmag[0], 20000);
}

TEST(TabelleEcu, CampioniLettiPulitiEScritti) {
  BancoEcu b(RAPIDO);
  ASSERT_TRUE(b.Connetti()) << b.Traccia();
  std::array<std::string, 4> memoria;
  b.Modifica([&](Mem& m) {
    for (int k = 0; k < 4; ++k) {
      std::string s(240, '\0');
      for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(i * (k + 1));
      m.ImpostaDatiCampioni(static_cast<Mem::Campioni>(k), s);
      memoria[k] = s;
    }
  });
  TabelleSecondaLinea& t = b.c->TabelleEcu;
  ASSERT_TRUE(ModZU315::LeggiCampioni(*b.c, CAMPIONI_TUTTI));
  EXPECT_EQ(b.Richieste().size(), 8u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(t.CampioniEcu[k], memoria[k]) << k;

  ASSERT_TRUE(ModZU315::CancellaCampioniBenzina(*b.c));
  Mem m = b.Memoria();
  EXPECT_EQ(m.DatiCampioni(Mem::Benzina), std::string(240, '\0'));
  EXPECT_EQ(m.DatiCampioni(Mem::Storico), std::string(240, '\0'));
  EXPECT_EQ(m.DatiCampioni(Mem::Gas), memoria[1]);
  EXPECT_EQ(t.CampioniEcu[CAMPIONI_BENZINA], std::string(240, '\0'));
  EXPECT_EQ(t.CampioniEcu[CAMPIONI_STORICO], std::string(240, '\0'));
  ASSERT_TRUE(ModZU315::CancellaCampioniGas(*b.c));
  EXPECT_EQ(b.Memoria().DatiCampioni(Mem::Gas), std::string(240, '\0'));
  EXPECT_EQ(t.CampioniEcu[CAMPIONI_GAS], std::string(240, '\0'));

  // The map grid written as the corrected samples, exactly as the grid says.
  GrigliaCampioniMemoria g;
  std::string attesi;
  for (int r = 1; r <= 15; ++r) {
    for (int k = 1; k <= 16; ++k) {
      const int v = (r * 7 + k * 3) % 200 - 100;
      g.ImpostaTesto(r, k, std::to_string(v));
      attesi += static_cast<char>(v < 0 ? v + 256 : v);
    }
  }
  b.c->Richieste.RICH_SCRIVI_CAMPIONI_CORRETTI = RichiesteEcu::SI;
  ASSERT_TRUE(ModZU315::ScriviCampioniCorretti(*b.c, g));
  m = b.Memoria();
  EXPECT_EQ(m.DatiCampioni(Mem::Corretti), attesi);
  EXPECT_EQ(m.DatiCampioni(Mem::Storico), std::string(240, '\0'));
  EXPECT_EQ(t.CampioniEcu[CAMPIONI_CORRETTI], memoria[3]);
  b.c->Richieste.RICH_SCRIVI_CAMPIONI_CORRETTI = RichiesteEcu::NO;
  ASSERT_TRUE(ModZU315::AzzeraCampioniCorretti(*b.c));
  EXPECT_EQ(b.Memoria().DatiCampioni(Mem::Corretti), std::string(240, '\0'));
  EXPECT_EQ(t.CampioniEcu[CAMPIONI_CORRETTI], std::string(240, '\0'));
}

// A point moved on the modeling page, after the table was read and normalised as the
// main window does: its countdown at 2.0 makes the request slot compute the curve and
// write and verify it. The ECU's table then holds the new curve, which differs from
// the one before only between the moved point's neighbours.
TEST(TabelleEcu, ModificaDellaCorrezioneDalPassoDiRichiesta) {
  BancoEcu b(RAPIDO);
  ASSERT_TRUE(b.Avvia()) << b.Traccia();
  TabelleSecondaLinea& t = b.c->TabelleEcu;
  const auto prima = Parole(b.Memoria());
  t.TabellaCorrezione = t.TabellaCorrezioneEcu;
  ModZU315::VerificaTabellaCorrezione(t.TabellaCorrezione, t.MatricePuntiMod);
  // The modeling page: point 3 (step 32) up by 0.2 ms.
  t.MatricePuntiMod.YShift[3] += 0.2f;
  ModZU315::AggiornaPuntiMod(t.MatricePuntiMod);
  auto curva = t.TabellaCorrezione;
  ModZU315::CalcolaCurvaCorrezione(curva, t.MatricePuntiMod);
  b.c->Richieste.RitardoScritturaCorrezione = 2.0;
  ASSERT_TRUE(b.pompa->EseguiFinche([&] { return b.c->Richieste.RitardoScritturaCorrezione == 0; }, 3'000'000))
      << b.Traccia();
  EXPECT_EQ(b.Distinte(CMD_WRT_TBL_COR).size(), 4u);
  EXPECT_EQ(b.Distinte(CMD_READ_TBL_COR).size(), 4u);
  const auto dopo = Parole(b.Memoria());
  EXPECT_EQ(dopo, ParoleAttese(curva, 0.008));
  std::vector<size_t> cambiate;
  for (size_t k = 0; k < dopo.size(); ++k)
    if (dopo[k] != prima[k]) cambiate.push_back(k);
  ASSERT_FALSE(cambiate.empty());
  EXPECT_GE(cambiate.front(), 21u);  // after point 2 (step 20)
  EXPECT_LE(cambiate.back(), 54u);   // before point 4 (step 55)
  EXPECT_EQ(t.TabellaCorrezione, curva);
}

// A pressure-table edit in the compensation dialog: the countdown at 6 writes that
// table alone at the fifth request slot; in the ECU exactly the edited entry changed.
TEST(TabelleEcu, ModificaDiUnaCompensazioneDalPassoDiRichiesta) {
  BancoEcu b(RAPIDO);
  std::string press;
  for (int i = 0; i < 32; ++i) {
    const int v = i % 2 == 0 ? i * 100 : i - 16;
    press += static_cast<char>(v & 0xFF);
    press += static_cast<char>((v >> 8) & 0xFF);
  }
  b.Modifica([&](Mem& m) { m.ImpostaDatiCompensazione(Mem::Pressione, press); });
  ASSERT_TRUE(b.Avvia()) << b.Traccia();
  const Mem prima = b.Memoria();
  TabelleSecondaLinea& t = b.c->TabelleEcu;
  ASSERT_EQ(t.CompPress[4], 400);
  ASSERT_EQ(t.CompPress[5], -11);
  t.CompPress[5] = 42;
  RichiesteEcu& r = b.c->Richieste;
  r.RitardoScritturaCompensazioni = 6;
  r.CompensazioniDaScrivere = 3;
  ASSERT_TRUE(b.pompa->EseguiFinche([&] { return r.RitardoScritturaCompensazioni == 0; }, 3'000'000)) << b.Traccia();
  for (uint8_t cmd : {CMD_WRITE_COMP_GAS_TEMP, CMD_WRITE_COMP_RID_TEMP, CMD_WRIT_CMP_SMAG})
    EXPECT_TRUE(b.Di(cmd).empty()) << int(cmd);
  ASSERT_EQ(b.Distinte(CMD_WRITE_COMP_PRES_GAS).size(), 1u);
  const Mem dopo = b.Memoria();
  std::string attesa = press;
  attesa[10] = 42;
  attesa[11] = 0;
  EXPECT_EQ(Hex(dopo.DatiCompensazione(Mem::Pressione)), Hex(attesa));
  for (auto altra : {Mem::TempGas, Mem::TempRid, Mem::Smagrimento})
    EXPECT_EQ(dopo.DatiCompensazione(altra), prima.DatiCompensazione(altra));
}

// The map page asks for the gas samples: the flag brings both halves, and nothing of
// the other tables.
TEST(TabelleEcu, CampioniLettiDallaLoroRichiesta) {
  BancoEcu b(RAPIDO);
  std::string gas(240, '\0');
  for (size_t i = 0; i < gas.size(); ++i) gas[i] = static_cast<char>(255 - i);
  b.Modifica([&](Mem& m) { m.ImpostaDatiCampioni(Mem::Gas, gas); });
  ASSERT_TRUE(b.Avvia()) << b.Traccia();
  RichiesteEcu& r = b.c->Richieste;
  r.CampioniDaLeggere = CAMPIONI_GAS;
  r.RICH_LEGGI_CAMPIONI = RichiesteEcu::SI;
  ASSERT_TRUE(b.pompa->EseguiFinche([&] { return !r.RICH_LEGGI_CAMPIONI; }, 2'000'000)) << b.Traccia();
  EXPECT_EQ(b.c->TabelleEcu.CampioniEcu[CAMPIONI_GAS], gas);
  const auto letti = b.Distinte(CMD_READ_CAMP_GAS);
  ASSERT_EQ(letti.size(), 2u);
  EXPECT_EQ(letti[0].Richiesta[4], '\0');
  EXPECT_EQ(letti[1].Richiesta[4], '\1');
  for (uint8_t cmd : {CMD_READ_CAMP_BEN, CMD_READ_CAMP_IST, CMD_READ_CAMP_RIS}) EXPECT_TRUE(b.Di(cmd).empty());
}

// The ECU leaves the correction-table read unanswered twice (each time after a resend):
// the link restarts and the reads are raised again; the live data wait while the
// read fails, and come again once it has been answered.
TEST(TabelleEcu, LetturaSenzaRispostaTrattieneFinCheFallisce) {
  BancoEcu b(RAPIDO);
  ASSERT_TRUE(b.Avvia()) << b.Traccia();
  ASSERT_TRUE(b.pompa->EseguiFinche([&] { return !b.Di(CMD_READ_MEM1).empty(); }, 1'000'000));
  b.sim->GuastoComando(CMD_READ_TBL_COR, Guasto::Silenzioso(), 4);
  b.sim->AzzeraScambi();
  b.c->Richieste.RICH_LEGGI_TABELLA_COR = RichiesteEcu::SI;
  ASSERT_TRUE(b.pompa->EseguiFinche([&] { return b.Di(CMD_READ_TBL_COR).size() >= 8; }, 5'000'000)) << b.Traccia();
  ASSERT_TRUE(b.pompa->EseguiFinche([&] { return !b.c->Richieste.RICH_LEGGI_TABELLA_COR; }, 2'000'000));
  ASSERT_TRUE(b.pompa->EseguiFinche(
      [&] {
        const auto s = b.sim->Scambi();
        return !s.empty() && static_cast<uint8_t>(s.back().Richiesta[3]) == CMD_READ_MEM1;
      },
      1'000'000));
  // In the ECU's order: four silent reads, then the four parts answered, and no live
  // data before the last of them.
  std::vector<std::string> letture;
  bool mem1PrimaDellaFine = false;
  int risposte = 0;
  for (const auto& s : b.sim->Scambi()) {
    const auto cmd = static_cast<uint8_t>(s.Richiesta[3]);
    if (cmd == CMD_READ_TBL_COR) {
      letture.push_back(s.Risposta.empty() ? "-" : "ok");
      if (!s.Risposta.empty()) ++risposte;
    } else if (cmd == CMD_READ_MEM1 && risposte < 4) {
      mem1PrimaDellaFine = true;
    }
  }
  EXPECT_EQ(letture, (std::vector<std::string>{"-", "-", "-", "-", "ok", "ok", "ok", "ok"}));
  EXPECT_FALSE(mem1PrimaDellaFine);
}

// With the tool's default settings (500 µs between bytes, 100 ms before a reply is
// read): eight exchanges, four of them 103 bytes long.
TEST(TabelleEcu, PrestazioniScritturaEVerifica) {
  BancoEcu b(PREDEFINITO);
  ASSERT_TRUE(b.Connetti()) << b.Traccia();
  LineaDiProva(b.c->TabelleEcu);
  std::vector<double> durate;
  for (int i = 0; i < 3; ++i) {
    const int64_t t0 = Piattaforma::MicrosecondiMonotoni();
    ASSERT_TRUE(ModZU315::ScriviEVerificaTabellaCorrezione(*b.c)) << b.Traccia();
    durate.push_back(static_cast<double>(Piattaforma::MicrosecondiMonotoni() - t0) / 1e6);
  }
  std::sort(durate.begin(), durate.end());
  std::printf("correction table write and verify, default settings: median %.3f s, slowest %.3f s\n", durate[1],
              durate[2]);
  EXPECT_LT(durate[1], 1.5 * LimitiTempo::LENTEZZA);
}
