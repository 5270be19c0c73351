// The configuration files and the commissioning data through the real link against
// the simulated second-line ECU on a pseudo-terminal, the 1 ms tick run by the
// program's message pump: what reaches the ECU is read back from the simulator's
// memory after each action.
#include <gtest/gtest.h>

#include <memory>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/platform/Orologio.h"
#include "secondline/link/ModZU315.h"
#include "secondline/link/ModZU315Collaudo.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/secondline/support/VistaFinta.h"
#include "tests/support/CartellePorte.h"
#include "tools/ecusim/SimulatoreEcu.h"

using namespace BancoSecondaLinea;

namespace {

struct BancoEcu {
  CartellaTemporanea cartella;
  std::string bin = cartella.Cartella("BIN");
  CartellePorte porte{cartella};
  MessaggiFinti messaggi;
  std::unique_ptr<ContestoSecondaLinea> c;
  std::unique_ptr<TimerCollegamento> timer;
  std::unique_ptr<PompaCollegamento> pompa;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;

  BancoEcu() {
    Piattaforma::ImpostaAtteseFini(true);
    cartella.Scrivi("BIN/SetCom.ini",
                    "[Comport]\r\n3\r\n[AttesaGlobale_usec]\r\n100000\r\n[Idle_usec]\r\n5000\r\n[NumResend]\r\n2\r\n");
    c = std::make_unique<ContestoSecondaLinea>(cartella.Percorso());
    c->Comm.ReadSetCom("\\BIN\\SetCom.ini");
    timer = std::make_unique<TimerCollegamento>(*c);
    pompa = std::make_unique<PompaCollegamento>(*timer);
    SimEcu::OpzioniSimulatore o;
    o.Famiglia = SimEcu::FamigliaEcu::SecondaLinea;
    sim = std::make_unique<SimEcu::SimulatoreEcu>(o);
    std::string e;
    EXPECT_TRUE(sim->Avvia(&e)) << e;
    EXPECT_TRUE(sim->CollegaCom(porte.Com, 3, &e)) << e;
  }
  ~BancoEcu() {
    c->Comm.ComState = COM_OFFLINE;
    c->Comm.CloseComPort();
    pompa.reset();
    Piattaforma::ImpostaAtteseFini(false);
  }
  bool Connetti() {
    return pompa->EseguiFinche(
        [&] { return c->Comm.ComState == COM_LIBERA && c->Comm.IsOpen() && !c->Comm.WDogPresente; }, 5'000'000);
  }
  template <typename F>
  void Accedi(F&& f) {
    sim->Accedi([&](SimEcu::ModelloEcu& m) { f(m.SecondaLinea()); });
  }
  // The commands the ECU was asked, keep-alives left out.
  std::vector<uint8_t> Comandi() const {
    std::vector<uint8_t> v;
    for (const auto& s : sim->Scambi())
      if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) != CMD_GET_ECO)
        v.push_back(static_cast<uint8_t>(s.Richiesta[3]));
    return v;
  }
};

}  // namespace

// The coil combo's edit goes back to the ECU: the commissioning data written with
// only the coil count changed, the flash saved within its 6 s, the data read again.
TEST(ConfigurazioneEcu, DatiCollaudoRiscritti) {
  BancoEcu b;
  VistaFinta vista;
  ASSERT_TRUE(b.Connetti());
  std::string prima;
  b.Accedi([&](SimEcu::ModelloSecondaLinea& e) {
    prima = e.Collaudo();
    e.DurataSalvataggioUs = 1'000'000;  // ten times the usual reply wait
  });
  ASSERT_TRUE(ModComm::InviaEAttendiRisposta(*b.c, Richiesta(CMD_READ_DCOL_FL)));
  ASSERT_EQ(ModComm::EstraiDatiRisposta(b.c->Comm.MemoDataCollaudo), prima);
  // The coil combo: 6 coils into frame byte 15.
  b.c->Comm.MemoDataCollaudo[15] = 6;
  EXPECT_EQ(ModZU315::ScriviDatiCollaudo(*b.c, vista), -1);

  std::string dopo;
  int salvataggi = 0;
  b.Accedi([&](SimEcu::ModelloSecondaLinea& e) {
    dopo = e.Collaudo();
    salvataggi = e.Salvataggi();
  });
  std::string atteso = prima;
  atteso[CampiSecondaLinea::Collaudo::BOBINE] = 6;
  EXPECT_EQ(Hex(dopo), Hex(atteso));
  EXPECT_EQ(salvataggi, 1);
  EXPECT_EQ(b.Comandi(), (std::vector<uint8_t>{CMD_READ_DCOL_FL, CMD_WRIT_DCOL, CMD_SAVE_FLASH, CMD_READ_DCOL_FL}));
  EXPECT_EQ(ModComm::EstraiDatiRisposta(b.c->Comm.MemoDataCollaudo), dopo);
  EXPECT_EQ(ModZU315::CilindriDaCollaudo(b.c->Comm), 6);
  EXPECT_EQ(b.c->Comm.AttesaGlobale_usec, 100000);
  EXPECT_EQ(vista.Chiamate("AggiornaObjBlock03"), 1);
}
