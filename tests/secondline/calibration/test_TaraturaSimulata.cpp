// The guided calibration over the tool's own link against the simulated second-line
// ECU's model, on the link's virtual clock with the 14 ms timer serving the table
// countdown: an engine whose petrol time on gas shows how far the ECU's correction is
// from the one it needs, and an installer who holds the idle or the raised speed as
// each step asks. A whole run settles on the engine's correction and the apply leaves
// the ECU on gas with adaptivity; an abort mid-way leaves blocks 2 and 3 and the
// correction table in the ECU as they were before the start.
#include <gtest/gtest.h>

#include <array>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "secondline/calibration/EcuTaraturaZU740.h"
#include "secondline/calibration/LogicaTaratura.h"
#include "secondline/model/ModZU315.h"
#include "tests/secondline/model/BancoTabelle.h"

namespace {

namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;
using Campioni = SimEcu::MemoriaTabelleSecondaLinea::Campioni;

// The page: what the controller shows is kept; the history is the mean petrol time of
// the live data, taken by the driver at every tick.
struct Pagina final : VistaTaratura {
  std::string Msg;
  std::array<double, 17> Storico{};
  std::vector<std::string> Avvisi;
  std::string Messaggio() const override { return Msg; }
  void ImpostaMessaggio(const std::string& t) override { Msg = t; }
  void ImpostaPasso(const std::string&) override {}
  void ImpostaPulsanti(bool, bool) override {}
  void LampeggiaBarra() override {}
  void AzzeraBarra() override {}
  void RiempiBarra() override {}
  void AvanzaBarra(int) override {}
  void ColoriCasella(CasellaTaratura, bool) override {}
  void InvertiCasella(CasellaTaratura) override {}
  void RidisegnaModello(bool) override {}
  void MostraCorrMin(const std::string&) override {}
  void Avviso(const std::string& t) override { Avvisi.push_back(t); }
  std::array<double, 17> StoricoTempoBenzina() const override { return Storico; }
};

// The table file as shipped, with a short calibration: few ticks and samples, narrow
// bands and a full gain, so that a run takes a minute of virtual time.
std::string ConfigScaleBreve() {
  std::string t;
  Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/ZU740/LNG/ConfigScale.ini", t);
  const std::pair<int, int> brevi[] = {{2, 4},    {3, 3},  {4, 3},  {5, 3},  {6, 4},  {7, 2},   {13, 1},
                                       {14, 100}, {17, 4}, {18, 4}, {19, 2}, {21, 2}, {22, 100}};
  const size_t sezione = t.find("[PARAMETRI DI TARATURA]\r\n");
  for (auto [k, v] : brevi) {
    size_t p = sezione;
    for (int i = 0; i < 2 * k; ++i) p = t.find("\r\n", p) + 2;
    const size_t fine = t.find("\r\n", p);
    t.replace(p, fine - p, std::to_string(v) + " " + std::to_string(v));
  }
  return t;
}

struct BancoSimulato : BancoTabelle {
  TimerRichieste richieste{c};
  RecStatoTaratura t;
  Pagina pagina;
  EcuTaraturaZU740 ecu{c};
  LogicaTaratura l{c, t, ecu, pagina};
  SimEcu::ModelloSecondaLinea& sim = Ecu.SecondaLinea();

  BancoSimulato() {
    cartella.Scrivi("LNG/ConfigScale.ini", ConfigScaleBreve());
    ModZU315::CaricaCostantiConfigScale(c);
    ModZU315::IniziaTipoInj(c);
    sim.ImpostaMotoreTaratura(SimEcu::ModelloSecondaLinea::MotoreTaratura{});
    richieste.VerificaFirmware = [](ContestoSecondaLinea&) {};
    c.Richieste.EcuVerificata = true;
    orologio.ImpostaTimerRichieste(&richieste);
    AbbassaRichieste();
    EXPECT_TRUE(ModZU315::RichiediLetturaBlocco(c, 2));
    EXPECT_TRUE(ModZU315::RichiediLetturaBlocco(c, 3));
  }
  // One 250 ms tick as the main window runs it, with the installer at the wheel.
  void Tick() {
    const bool alto = t.Stato >= TARA_ATTESA_MASSIMO && t.Stato <= TARA_PAUSA_MAX;
    sim.MotoreTaraturaAttivo()->Giri = alto ? 3000 : 800;
    if (c.Richieste.RitardoScritturaCorrezione <= 0) {
      ModZU315::RichiediLetturaBlocco(c, 1);
      ModZU315::RichiediLetturaBlocco(c, 2);
    }
    const auto& tb = c.Dati.TempoReale.TempoBenzina;
    const double media = (tb[0] + tb[1] + tb[2] + tb[3]) / 4;
    for (int i = 0; i < 4; ++i) {
      for (size_t k = pagina.Storico.size() - 1; k > 0; --k) pagina.Storico[k] = pagina.Storico[k - 1];
      pagina.Storico[0] = media;
    }
    l.EseguiStato(t.Stato);
    orologio.Attendi(250000);
  }
  int TickFinche(const std::function<bool()>& fatto, int massimo) {
    int n = 0;
    while (!fatto() && n < massimo) {
      Tick();
      ++n;
    }
    return n;
  }
  void Avvia() {
    t.Stato = TARA_INIZIO;
    t.Annulla = 0;
    t.CarburanteCommutato = t.PrimoPassaggioMinimo = t.SecondoPassaggioMinimo = false;
    l.CaricaProfili(0);
  }
  std::array<int16_t, 192> TabellaEcu() {
    std::array<int16_t, 192> v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = Memoria().Correzione(i);
    return v;
  }
};

}  // namespace

TEST(TaraturaSimulata, UnaTaraturaInteraTrovaLaCorrezioneDelMotore) {
  BancoSimulato b;
  b.sim.Blocco2()[B2::OPZIONI] = 0x11;  // adaptivity and the dynamic map on
  ASSERT_TRUE(ModZU315::RichiediLetturaBlocco(b.c, 2));
  ASSERT_TRUE(b.Memoria().ImpostaDatiCampioni(Campioni::Gas, std::string(240, '\x30')));
  b.Avvia();

  b.Tick();
  // Adaptivity and the dynamic map cleared, the calibration bit set; the block-2
  // encoder sets bit 0 on every write, so the ECU keeps adaptivity on.
  EXPECT_EQ(static_cast<uint8_t>(b.sim.Blocco2()[B2::OPZIONI]) & 0x13, 0x03);
  ASSERT_LT(b.TickFinche([&] { return b.t.Stato == TARA_ATTESA_MINIMO; }, 10), 10);
  EXPECT_EQ(b.sim.ModoEcu(), SimEcu::ModelloSecondaLinea::Slave);

  ASSERT_LT(
      b.TickFinche([&] { return b.t.Stato == TARA_FINE || b.t.Stato == TARA_RISULTATO || b.t.Stato == TARA_ANNULLA; },
                   600),
      600);
  ASSERT_EQ(b.t.Stato, TARA_FINE) << int(b.l.CodiceRisultatoTaratura);
  EXPECT_DOUBLE_EQ(b.l.TBenMas, 5.0);
  EXPECT_DOUBLE_EQ(b.l.TBenMin, 2.504);  // 2.5 ms to the nearest count of 0.008
  // The idle loop's Offset is the engine's correction within one step.
  EXPECT_NEAR(b.l.CorrMin, 1.2, 0.104);
  EXPECT_TRUE(b.pagina.Avvisi.empty());
  // The record holds both loops.
  const std::string registro = LeggiTutto(b.cartella.File("BIN/TaraCorr.txt"));
  EXPECT_EQ(registro.substr(0, registro.find("\r\n")),
            "\"TaraMax Ciclo 1  TInjRef 5 TInjMed 6,2 TCorr 1,248 Offset 0 TempVap 60 PressVap 1150\"");
  EXPECT_NE(registro.find("\"TaraMin Ciclo 1  TInjRef 2,504 TInjMed 3,08 TCorr 0,624 Offset 0,624 "), std::string::npos)
      << registro;

  // Every correction written reached the ECU: its table is the curve of the model.
  b.TickFinche([&] { return b.c.Richieste.RitardoScritturaCorrezione <= 0; }, 20);
  EXPECT_EQ(b.Memoria().Correzione(20),
            static_cast<int16_t>(Numeri::ArrotondaPari(b.c.TabelleEcu.TabellaCorrezione[20] / 0.008)));

  ASSERT_TRUE(b.l.Applica());
  EXPECT_EQ(b.sim.Blocco2()[B2::CARBURANTE_ATTUALE], 3);
  const auto opzioni = static_cast<uint8_t>(b.sim.Blocco2()[B2::OPZIONI]);
  EXPECT_EQ(opzioni & 0x11, 0x01);  // adaptivity on, dynamic map off
  EXPECT_EQ(b.Memoria().DatiCampioni(Campioni::Gas), std::string(240, '\0'));
  b.Tick();  // idle: run mode, the calibration bit cleared
  EXPECT_EQ(b.sim.ModoEcu(), SimEcu::ModelloSecondaLinea::Run);
  EXPECT_EQ(static_cast<uint8_t>(b.sim.Blocco2()[B2::OPZIONI]) & 0x02, 0);
  EXPECT_EQ(b.sim.Blocco2()[B2::CARBURANTE_ATTUALE], 3);
}

TEST(TaraturaSimulata, AnnullaAMetaRimetteLEcuComEra) {
  BancoSimulato b;
  b.sim.Blocco2()[B2::OPZIONI] = 0x11;
  for (size_t k = 0; k < 192; ++k) b.Memoria().ImpostaCorrezione(k, static_cast<int16_t>((k * 7) % 61 - 20));
  ASSERT_TRUE(ModZU315::RichiediLetturaBlocco(b.c, 2));
  const std::string blocco2 = b.sim.Blocco2(), blocco3 = b.sim.Blocco3();
  const auto tabella = b.TabellaEcu();
  b.Avvia();
  ASSERT_LT(b.TickFinche([&] { return b.t.Stato == TARA_PAUSA_MAX; }, 200), 200);
  ASSERT_NE(b.TabellaEcu(), tabella);  // the calibration wrote its own

  b.t.Stato = TARA_ANNULLA;
  b.t.Annulla = 1;
  int rifiutate = 0;  // the first block-3 write goes unanswered: the abort runs again
  b.Risposta = [&](const std::string& r) -> std::optional<std::string> {
    if (static_cast<uint8_t>(r[3]) == CMD_WRT_MEM3 && rifiutate++ < 3) return std::string();
    return std::nullopt;
  };
  b.Tick();
  EXPECT_EQ(b.t.Stato, TARA_ANNULLA);
  ASSERT_LT(b.TickFinche([&] { return b.t.Stato == TARA_RIPOSO; }, 10), 10);
  b.Tick();

  EXPECT_EQ(b.TabellaEcu(), tabella);
  EXPECT_EQ(BancoSecondaLinea::Hex(b.sim.Blocco2()), BancoSecondaLinea::Hex(blocco2));
  std::string atteso3 = blocco3;
  const int cilindri = static_cast<uint8_t>(blocco3[B3::CILINDRI]);
  for (int i = 0; i < 8; ++i)
    atteso3[CampiSecondaLinea::Cilindro(B3::STATO_INIETTORI, static_cast<size_t>(i), 1)] = i < cilindri ? 1 : 0;
  EXPECT_EQ(BancoSecondaLinea::Hex(b.sim.Blocco3()), BancoSecondaLinea::Hex(atteso3));
  EXPECT_EQ(b.sim.ModoEcu(), SimEcu::ModelloSecondaLinea::Run);
}
