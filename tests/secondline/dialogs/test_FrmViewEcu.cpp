// The viewer reading what the tool's own link wrote: live-data exchanges with the
// simulated second-line ECU (running engine) on a pseudo-terminal, traced by the
// link's trace writer, read back into the records the link decoded at the time; a
// reply the ECU sent with a bad checksum is the one line refused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "secondline/link/ModComm.h"
#include "tests/secondline/dialogs/TracceFrmView.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/LimitiTempo.h"
#include "tools/ecusim/SimulatoreEcu.h"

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
    sim->Accedi([](SimEcu::ModelloEcu& m) { m.SecondaLinea().AvviaMotore(Piattaforma::MicrosecondiMonotoni); });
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
  // A new trace as a recording starts it: the opening line, then "[K_gm]" and the rpm
  // constant; the link's events follow.
  void NuovaTraccia() {
    c->Traccia.Ricrea("ZU740");
    const std::string p = Piattaforma::PercorsoNativo(c->Traccia.Percorso());
    std::string testo;
    ASSERT_TRUE(Piattaforma::LeggiFile(p, testo));
    ASSERT_TRUE(Piattaforma::ScriviFileAtomico(p, testo + "\"[K_gm]\"\r\n 15000000 \r\n"));
  }
  // n live-data reads; the record the link decoded from each.
  std::vector<RecTempoReale> Letture(int n) {
    std::vector<RecTempoReale> r;
    for (int i = 0; i < n; ++i) {
      EXPECT_TRUE(ModComm::InviaEAttendiRisposta(*c, ModBlck::CostruisciTramaEcu(0x41, 0x02, CMD_READ_MEM1, "")));
      r.push_back(c->Dati.TempoReale);
      pompa->Esegui(3000);
    }
    return r;
  }
};

void Confronta(const std::vector<RecTempoReale>& dalCollegamento, const LogicaFrmView& v) {
  ASSERT_EQ(v.Campioni.size(), dalCollegamento.size());
  for (size_t i = 0; i < dalCollegamento.size(); ++i) {
    RecTempoReale atteso = dalCollegamento[i];
    // The trace's stamp is the millisecond the reply was traced, just before it was
    // decoded (a loaded or instrumented run stretches that moment); a trace never
    // carries the last three fields.
    EXPECT_NEAR(v.Campioni[i].TempoCampione, atteso.TempoCampione, 4.0 * LimitiTempo::LENTEZZA) << i;
    atteso.TempoCampione = v.Campioni[i].TempoCampione;
    atteso.Riservato87 = atteso.ErroriPresenti = atteso.Byte90 = 0;
    EXPECT_EQ(TracceFrmView::Differenze(atteso, v.Campioni[i]), "") << i;
  }
}

}  // namespace

TEST(FrmViewEcu, LaTracciaDelCollegamentoRidaILeStesseLetture) {
  BancoEcu b;
  ASSERT_TRUE(b.Connetti());
  b.c->Dati.CostanteGiri = 15'000'000;
  b.NuovaTraccia();
  const std::vector<RecTempoReale> letture = b.Letture(12);
  // The engine is running: the samples differ.
  EXPECT_NE(letture.front().Rpm, letture.back().Rpm);
  EXPECT_GT(letture.front().TempoBenzina[0], 2);

  b.c->Dati.CostanteGiri = 1;
  LogicaFrmView v(*b.c);
  v.VistaEstesa = true;
  EXPECT_EQ(v.ApriFile(b.c->Traccia.Percorso()), TipoFileDati::Traccia);
  EXPECT_EQ(b.c->Dati.CostanteGiri, 15'000'000);
  EXPECT_EQ(v.ErroriChecksum, 0);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  Confronta(letture, v);
}

TEST(FrmViewEcu, UnaRispostaConChecksumErrato) {
  BancoEcu b;
  ASSERT_TRUE(b.Connetti());
  b.c->Dati.CostanteGiri = 15'000'000;
  b.NuovaTraccia();
  std::vector<RecTempoReale> letture = b.Letture(3);
  // The ECU's reply is spoilt once: the link traces it, sends the request again and
  // takes the good reply.
  b.sim->GuastoComando(CMD_READ_MEM1, SimEcu::Guasto::ChecksumErrato(), 1);
  for (const RecTempoReale& r : b.Letture(3)) letture.push_back(r);

  LogicaFrmView v(*b.c);
  v.VistaEstesa = true;
  v.ApriFile(b.c->Traccia.Percorso());
  EXPECT_EQ(v.ErroriChecksum, 1);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "Num checksum error: 1");
  Confronta(letture, v);
}
