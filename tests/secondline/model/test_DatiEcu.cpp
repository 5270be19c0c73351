// The data model through the real link against the simulated second-line ECU on a
// pseudo-terminal, with the 1 ms and 14 ms timers run by the program's message pump as
// the main window will run them: the identity, the live-data cadence, an edit that
// reaches the ECU as one block-3 write, a short reply, the fuel switch and block 7.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/platform/Orologio.h"
#include "secondline/model/ModZU315.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/secondline/support/RinviiEcu.h"
#include "tests/support/CartellePorte.h"
#include "tools/ecusim/SimulatoreEcu.h"

using namespace BancoSecondaLinea;
using SimEcu::Guasto;
namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;

namespace {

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

  BancoEcu() {
    Piattaforma::ImpostaAtteseFini(true);
    cartella.Scrivi("BIN/SetCom.ini",
                    "[Comport]\r\n3\r\n[AttesaGlobale_usec]\r\n100000\r\n[Idle_usec]\r\n5000\r\n[NumResend]\r\n2\r\n");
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
    EXPECT_TRUE(sim->CollegaCom(porte.Com, 3, &e)) << e;
  }
  ~BancoEcu() {
    pompa->ImpostaTimerRichieste(nullptr);
    c->Comm.ComState = COM_OFFLINE;
    c->Comm.CloseComPort();
    pompa.reset();
    Piattaforma::ImpostaAtteseFini(false);
  }
  bool Connetti() {
    return pompa->EseguiFinche(
        [&] { return c->Comm.ComState == COM_LIBERA && c->Comm.IsOpen() && !c->Comm.WDogPresente; }, 5'000'000);
  }
  // As the main window's load does: the reads raised, then both timers running; the
  // firmware check accepts the ECU once the link answers.
  void Avvia() {
    RichiesteEcu& r = c->Richieste;
    r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_BLOCCO2 = r.RICH_LEGGI_BLOCCO3 = r.RICH_LEGGI_COLLAUDO = r.RICH_LEGGI_BLOCCO7 =
        RichiesteEcu::SI;
    ASSERT_TRUE(Connetti());
    pompa->ImpostaTimerRichieste(richieste.get());
    ASSERT_TRUE(pompa->EseguiFinche([&] { return r.EcuVerificata && !r.RICH_LEGGI_BLOCCO3 && !r.RICH_LEGGI_BLOCCO2; },
                                    5'000'000));
  }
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
  std::string Blocco3Ecu() {
    std::string b;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { b = m.SecondaLinea().Blocco3(); });
    return b;
  }
};

}  // namespace

TEST(DatiEcu, IdentitaDaComandoEDalleZone) {
  BancoEcu b;
  ASSERT_TRUE(b.Connetti());
  b.sim->Accedi([](SimEcu::ModelloEcu& m) { m.SecondaLinea().ImpostaIdentita("0307", 5, 6, 2012, "P905 CUSTB C0003"); });
  ModComm::LeggiFirmwareEcu(*b.c);  // no Flash.ini: false, the ECU's identity read all the same
  EXPECT_EQ(b.c->Comm.FirmwareEcu.substr(0, 28), "030705062012P905 CUSTB C0003");
  EXPECT_EQ(b.c->Comm.FirmwareEcuVersNum(), 307);
  // One exchange (its frame may have gone out again on a busy machine), no zone read.
  EXPECT_GE(b.Di(CMD_READ_FIRMWARE).size(), 1u);
  EXPECT_LE(b.Di(CMD_READ_FIRMWARE).size(), 1u + 2u);
  EXPECT_TRUE(b.Di(CMD_READ_MEM_ZONE).empty());

  // An ECU that does not answer 0x21: two tries, then the two memory zones. Each try
  // ends in a restart of the port, and a zone read that meets the link still restarting
  // is not sent: the read then gives no identity, never a wrong one, and the firmware
  // check reads again once the link is idle, as here.
  b.sim->GuastoComando(CMD_READ_FIRMWARE, Guasto::Silenzioso(), -1);
  b.c->Comm.FirmwareEcu.clear();
  for (int i = 0; i < 4 && b.c->Comm.FirmwareEcu.empty(); ++i) {
    ASSERT_TRUE(b.Connetti());
    ModComm::LeggiFirmwareEcu(*b.c);
    if (!b.c->Comm.FirmwareEcu.empty()) EXPECT_EQ(b.c->Comm.FirmwareEcu.substr(0, 28), "030705062012P905 CUSTB C0003");
  }
  EXPECT_EQ(b.c->Comm.FirmwareEcu.substr(0, 28), "030705062012P905 CUSTB C0003");
  EXPECT_EQ(b.c->Comm.FirmwareEcuDataStr(), "05/06/2012");
  std::vector<std::string> zone;
  for (const auto& s : b.Di(CMD_READ_MEM_ZONE)) zone.push_back(Hex(s.Richiesta.substr(4, 5)));
  EXPECT_NE(std::find(zone.begin(), zone.end(), "00FFE00006"), zone.end());
  EXPECT_NE(std::find(zone.begin(), zone.end(), "00FFE00620"), zone.end());
  // At least one exchange with its two resends.
  EXPECT_GE(b.Di(CMD_READ_FIRMWARE).size(), 1u + 3u);
}

// Live data every eighth tick of 14 ms, while the other flags are served in between.
TEST(DatiEcu, TempiRealiOgni112ms) {
  BancoEcu b;
  b.sim->Accedi([](SimEcu::ModelloEcu& m) { m.SecondaLinea().AvviaMotore([] { return int64_t{10'000'000}; }); });
  b.Avvia();
  b.sim->AzzeraScambi();
  const int64_t t0 = Piattaforma::MicrosecondiMonotoni();
  b.pompa->Esegui(3'000'000);
  const auto mem1 = b.Di(CMD_READ_MEM1);
  ASSERT_GE(mem1.size(), 10u);
  std::vector<double> periodi;
  for (size_t i = 1; i < mem1.size(); ++i)
    periodi.push_back(static_cast<double>(mem1[i].TempiRichiesta.front() - mem1[i - 1].TempiRichiesta.front()) / 1000);
  std::sort(periodi.begin(), periodi.end());
  const double mediana = periodi[periodi.size() / 2];
  const double secondi = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - t0) / 1e6;
  std::printf("live data: %zu reads in %.2f s, period median %.1f ms (min %.1f, max %.1f); %zu block-2 and %zu block-3 "
              "reads between them\n",
              mem1.size(), secondi, mediana, periodi.front(), periodi.back(), b.Di(CMD_READ_MEM2).size(),
              b.Di(CMD_READ_MEM3).size());
  EXPECT_GT(mediana, 100);
  EXPECT_LT(mediana, 112 * 2.5);
  EXPECT_GE(b.Di(CMD_READ_MEM2).size(), 3u);
  EXPECT_GT(b.c->Dati.TempoReale.Rpm, 700);
  EXPECT_EQ(b.c->Dati.TempoReale.Chiave, 1);
}

// Two edits on the configuration page make one block-3 write, then the read-back;
// the ECU's block changes in exactly the edited fields.
TEST(DatiEcu, ModificheInUnaScritturaDelBlocco3) {
  BancoEcu b;
  b.Avvia();
  const std::string prima = b.Blocco3Ecu();
  b.sim->AzzeraScambi();
  DatiZU315& d = b.c->Dati;
  d.ModificheBlocco3.Target = -3;
  d.ModificheBlocco3.SoglieLivello[2] = 500;
  b.c->Richieste.RitardoScritturaBlocco3 = 1.0;
  d.ModificheBlocco3.OffsetIniettori[1] = 0.104;
  ASSERT_TRUE(b.pompa->EseguiFinche(
      [&] { return b.Distinte(CMD_WRT_MEM3).size() == 1 && !b.c->Richieste.RICH_LEGGI_BLOCCO3; }, 3'000'000));
  b.pompa->Esegui(300'000);
  EXPECT_EQ(b.Distinte(CMD_WRT_MEM3).size(), 1u);
  std::string atteso = prima;
  atteso[B3::TARGET] = static_cast<char>(0xFD);
  atteso[B3::SOGLIE_LIVELLO + 4] = static_cast<char>(500 & 0xFF);
  atteso[B3::SOGLIE_LIVELLO + 5] = static_cast<char>(500 >> 8);
  atteso[CampiSecondaLinea::Cilindro(B3::OFFSET_INIETTORI, 1, 2)] = 13;
  EXPECT_EQ(Hex(b.Blocco3Ecu()), Hex(atteso));
  EXPECT_EQ(d.Blocco3.Target, -3);
  EXPECT_EQ(d.Blocco3.SoglieLivello[2], 500);
  EXPECT_EQ(d.ModificheBlocco3.Target, 255);
  // The write was read back: a block-3 read follows it.
  const auto scambi = b.sim->Scambi();
  auto w = std::find_if(scambi.begin(), scambi.end(), [](const auto& s) { return s.Richiesta[3] == CMD_WRT_MEM3; });
  EXPECT_TRUE(std::any_of(w, scambi.end(), [](const auto& s) { return s.Richiesta[3] == CMD_READ_MEM3; }));
}

// A block-3 reply one byte short is no block: the record stays, the read is tried
// again, and no write is built from it.
TEST(DatiEcu, RispostaCortaDelBlocco3) {
  BancoEcu b;
  b.Avvia();
  const RecBlocco3 prima = b.c->Dati.Blocco3;
  b.sim->Accedi([](SimEcu::ModelloEcu& m) {
    m.ImpostaGestore(CMD_READ_MEM3, [](SimEcu::ModelloEcu& mm, std::string_view) {
      SimEcu::RispostaEcu r;
      r.Dati = mm.SecondaLinea().Blocco3().substr(0, 10);
      return std::optional<SimEcu::RispostaEcu>(r);
    });
  });
  b.sim->AzzeraScambi();
  b.c->Richieste.RICH_LEGGI_BLOCCO3 = RichiesteEcu::SI;
  b.c->Richieste.RICH_SCRIVI_BLOCCO3 = RichiesteEcu::SI;
  b.pompa->Esegui(1'000'000);
  EXPECT_GE(b.Di(CMD_READ_MEM3).size(), 3u);
  EXPECT_TRUE(b.Di(CMD_WRT_MEM3).empty());
  EXPECT_EQ(b.c->Richieste.RICH_LEGGI_BLOCCO3, RichiesteEcu::SI);
  EXPECT_FALSE(ModZU315::ConfrontaBlocco3(b.c->Dati.Blocco3, prima));
}

TEST(DatiEcu, CommutazioneCarburante) {
  const struct {
    const char* Nome;
    bool Slave;
    bool GuastoScrittura;
    std::vector<int> Comandi;
    int Carburante;
  } casi[] = {
      {"run", false, false,
       {CMD_READ_MEM2, CMD_READ_MEM3, CMD_SET_ECU_SLAVE, CMD_READ_MEM2, CMD_WRT_MEM2, CMD_READ_MEM2, CMD_SET_ECU_RUN}, 3},
      {"slave", true, false, {CMD_READ_MEM2, CMD_READ_MEM3, CMD_WRT_MEM2}, 3},
      {"write fails after slave", false, true, {}, 0},
  };
  for (const auto& k : casi) {
    BancoEcu b;
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      m.SecondaLinea().AvviaMotore([] { return int64_t{10'000'000}; });
      if (k.Slave) {
        m.SecondaLinea().ImpostaModo(SimEcu::ModelloSecondaLinea::Slave);
        m.SecondaLinea().Blocco2()[B2::MODO_ECU] = 1;
      }
    });
    b.Avvia();
    ASSERT_TRUE(b.pompa->EseguiFinche([&] { return b.c->Dati.TempoReale.Rpm > 100; }, 2'000'000)) << k.Nome;
    if (k.GuastoScrittura) b.sim->GuastoComando(CMD_WRT_MEM2, Guasto::Silenzioso(), -1);
    b.sim->AzzeraScambi();
    b.c->Richieste.RICH_COMMUTA_CARBURANTE = 1;
    ASSERT_TRUE(b.pompa->EseguiFinche([&] { return b.c->Richieste.RICH_COMMUTA_CARBURANTE == 0; }, 10'000'000)) << k.Nome;
    std::vector<int> comandi;
    for (const auto& s : RinviiEcu::SenzaRinvii(b.sim->Scambi())) {
      const int cmd = static_cast<uint8_t>(s.Richiesta[3]);
      if (cmd == CMD_READ_MEM2 || cmd == CMD_READ_MEM3 || cmd == CMD_WRT_MEM2 || cmd == CMD_SET_ECU_SLAVE ||
          cmd == CMD_SET_ECU_RUN)
        comandi.push_back(cmd);
    }
    std::string b2;
    SimEcu::ModelloSecondaLinea::Modo modo{};
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      b2 = m.SecondaLinea().Blocco2();
      modo = m.SecondaLinea().ModoEcu();
    });
    if (!k.Comandi.empty()) {
      // The polling step may read block 2 or 3 before the switch's turn comes.
      ASSERT_GE(comandi.size(), k.Comandi.size()) << k.Nome;
      EXPECT_EQ(std::vector<int>(comandi.end() - static_cast<long>(k.Comandi.size()), comandi.end()), k.Comandi) << k.Nome;
    } else {
      ASSERT_FALSE(comandi.empty());
      EXPECT_EQ(comandi.back(), CMD_SET_ECU_RUN) << k.Nome;
    }
    EXPECT_EQ(b2[B2::CARBURANTE_ATTUALE], k.Carburante) << k.Nome;
    EXPECT_EQ(modo, k.Slave ? SimEcu::ModelloSecondaLinea::Slave : SimEcu::ModelloSecondaLinea::Run) << k.Nome;
  }
}

// An ECU older than block 7: the write is refused with one message, nothing is sent,
// the read-back gives the empty block; a newer one takes the write.
TEST(DatiEcu, Blocco7SuIdentitaVecchiaENuova) {
  for (bool vecchia : {true, false}) {
    BancoEcu b;
    b.cartella.Scrivi("LNG/ConfigScale.ini", "[Versione_Blocco_7_Vers_Anno_Mese]\r\n206|2011|1\r\n");
    ModZU315::CaricaCostantiConfigScale(*b.c);
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      m.SecondaLinea().ImpostaSogliaBlocco7(206, 2011, 1);
      m.SecondaLinea().ImpostaIdentita(vecchia ? "0205" : "0206", 14, 3, 2012, "P905 CUSTA C0001");
    });
    b.Avvia();
    ASSERT_EQ(b.c->Dati.Blocco7Supportato, !vecchia);
    ASSERT_TRUE(b.pompa->EseguiFinche([&] { return !b.c->Richieste.RICH_LEGGI_BLOCCO7; }, 3'000'000));
    b.sim->AzzeraScambi();
    std::string nuovo = b.c->Dati.Blocco7;
    ASSERT_EQ(nuovo.size(), 96u);
    nuovo[CampiSecondaLinea::Blocco7::TIPO_SEQUENZA] = 2;
    b.c->Dati.Blocco7DaScrivere = nuovo;
    b.c->Richieste.RitardoScritturaBlocco7 = 2.0;
    ASSERT_TRUE(b.pompa->EseguiFinche(
        [&] { return b.c->Richieste.RitardoScritturaBlocco7 == 0 && !b.c->Richieste.RICH_SCRIVI_BLOCCO7 && !b.c->Richieste.RICH_LEGGI_BLOCCO7; },
        3'000'000));
    b.pompa->Esegui(200'000);
    std::string ecu7;
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) { ecu7 = m.SecondaLinea().Blocco7(); });
    if (vecchia) {
      EXPECT_TRUE(b.Di(CMD_WRT_MEM7).empty());
      EXPECT_TRUE(b.Di(CMD_READ_MEM7).empty());
      ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
      EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "*** VERSIONE ECU NON AGGIORANTA");
      EXPECT_EQ(b.c->Dati.Blocco7, std::string(96, '\0'));
      EXPECT_EQ(ecu7[CampiSecondaLinea::Blocco7::TIPO_SEQUENZA], 0);
    } else {
      EXPECT_EQ(b.Distinte(CMD_WRT_MEM7).size(), 1u);
      EXPECT_EQ(ecu7, nuovo);
      EXPECT_EQ(b.c->Dati.Blocco7, nuovo);
      EXPECT_TRUE(b.messaggi.Mostrati().empty());
    }
  }
}
