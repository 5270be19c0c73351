// The line editor as the program builds it, connected through the real bridge to the
// simulated ECU holding a line calibration: every key is pressed and released as the
// installer does, and the line the ECU holds afterwards (its correction table, the
// offset of block 15) is the one the page shows, moved by exactly the step asked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include "common/ElementiBlocchi/Servizio.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModBlck.h"
#include "main/link/ModRetta.h"
#include "main/link/TabellaRetta.h"
#include "main/pages/map/FrmRetta.h"
#include "main/pages/map/LogicaRetta.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/MemoriaEcuSimulata.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;
using namespace ElementiBlocchi;

namespace {

class RettaSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco([](SimEcu::ModelloEcu& m) {
      const SimEcu::EsitoConfigurazione r = SimEcu::CaricaConfigurazione(m, CartellaLingue() + "06 LPG_LVR21-RETTA.xbm");
      EXPECT_TRUE(r.Rifiutate.empty()) << r.Riassunto();
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_TEMPO_REALE, 37, 0));
    });
    C().Tabelle.PercorsoDefaultLpg = CartellaLingue() + "06 LPG_LVR21-MAPPA.xbm";
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti());
    ASSERT_EQ(ModRetta::TipoMappaEcu(C().Modello.ByteConfig), TipoMappa::Retta);
    F().MenuParametri_BUT_Menu_Click(2);
    ASSERT_EQ(C().Pagine.SchedaCorrente, SCHEDA_RETTA);
    retta = dynamic_cast<FrmRetta*>(F().Form(IdForm::FrmRetta));
    ASSERT_NE(retta, nullptr);
    ASSERT_TRUE(Libera());
  }
  bool Libera() { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 15000); }
  ParametriRetta& Linea() { return C().Memorie.ModelloMappa.Retta; }
  TabellaCorrezioni TabellaEcu() { return MemoriaEcuSimulata::Leggi(*p->sim).TabellaRetta(); }

  // A left-button press and release on a widget, as the mouse gives them.
  static void Mouse(QWidget* w, QEvent::Type tipo) {
    const QPointF centro(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(tipo, centro, w->mapToGlobal(centro), Qt::LeftButton,
                  tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  // One short press of a key, then the write the release starts.
  void Premi(PulsanteGsk* tasto) {
    Mouse(tasto, QEvent::MouseButtonPress);
    Mouse(tasto, QEvent::MouseButtonRelease);
    ASSERT_NE(retta->ScadenzaScrittura, 0) << tasto->objectName().toStdString();
    ASSERT_TRUE(GiraFinche([&] { return retta->ScadenzaScrittura == 0; }, 5000));
    ASSERT_TRUE(Libera());
  }
  // The line the ECU's correction table holds (read from the simulator's memory and
  // decoded) is the page's, and its offset the page's.
  void LineaEcuComeLaPagina() {
    TabellaCorrezioni t = TabellaEcu();
    ParametriRetta nellEcu = Linea();
    LogicaRetta::CalcolaPuntiDaTabellaCorrezioni(t, nellEcu, C().Modello);
    EXPECT_EQ(nellEcu.AlfaRetta, Linea().AlfaRetta);
    EXPECT_EQ(nellEcu.PosizioniPivot, Linea().PosizioniPivot);
    EXPECT_EQ(nellEcu.ValoriPivot, Linea().ValoriPivot);
    EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::OFFSET_RETTA), Linea().OffsetRetta);
  }

  FrmRetta* retta = nullptr;
};

}  // namespace

TEST_F(RettaSimulatore, OgniTastoSpostaLaRettaNellEcuDiUnPasso) {
  using LogicaRetta::PASSO_OFFSET;
  const ParametriRetta inizio = Linea();
  std::string prima15 = DatiEcu(BLOCCO_SERVIZIO);

  // Offset: one step up, one down; block 15 changes in the offset alone.
  Premi(retta->CmdOffsetUp);
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::OFFSET_RETTA), inizio.OffsetRetta + PASSO_OFFSET);
  SoloElementi(BLOCCO_SERVIZIO, prima15, {Servizio::OFFSET_RETTA});
  LineaEcuComeLaPagina();
  Premi(retta->CmdOffsetDown);
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::OFFSET_RETTA), inizio.OffsetRetta);
  EXPECT_EQ(DatiEcu(BLOCCO_SERVIZIO), prima15);

  // Slope: one up raises it and every pivot by one; one down brings them back.
  Premi(retta->CmdAlfaUp);
  EXPECT_EQ(Linea().AlfaRetta, inizio.AlfaRetta + 1);
  for (size_t k = 0; k < Linea().ValoriPivot.size(); ++k) {
    EXPECT_EQ(Linea().ValoriPivot[k], std::min(inizio.ValoriPivot[k] + 1, LogicaRetta::VALORE_MASSIMO)) << k;
  }
  LineaEcuComeLaPagina();
  Premi(retta->CmdAlfaDown);
  EXPECT_EQ(Linea().AlfaRetta, inizio.AlfaRetta);
  LineaEcuComeLaPagina();

  // Pivot 3 chosen: up and down change its value, the arrows its position.
  Mouse(retta->LblPntMod[3], QEvent::MouseButtonRelease);
  ASSERT_EQ(retta->GetSelPunto(), 3);
  struct Passo {
    PulsanteGsk* tasto;
    int valore, posizione;  // pivot 3's change from the start
  };
  for (const Passo& k : {Passo{retta->CmdUp, 1, 0}, Passo{retta->CmdLeft, 1, 1}, Passo{retta->CmdRight, 1, 0},
                         Passo{retta->CmdDown, 0, 0}}) {
    SCOPED_TRACE(k.tasto->objectName().toStdString());
    Mouse(retta->LblPntMod[3], QEvent::MouseButtonRelease);
    // The pivot keys come alive on the page's next tick once a pivot is chosen.
    ASSERT_TRUE(GiraFinche([&] { return k.tasto->isEnabled(); }, 5000));
    Premi(k.tasto);
    EXPECT_EQ(Linea().ValoriPivot[3], inizio.ValoriPivot[3] + k.valore);
    EXPECT_EQ(Linea().PosizioniPivot[3], inizio.PosizioniPivot[3] + k.posizione);
    LineaEcuComeLaPagina();
  }
}

// The line reset asks first; a Yes puts the pivots back on the reference line and
// writes it. The switch to the map writes the map from the line and marks the ECU's
// configuration as a small map. The compensation buttons open the compensation page.
TEST_F(RettaSimulatore, RipristinoPassaggioAllaMappaECompensazioni) {
  p->b.messaggi.Rispondi(RispostaMessaggio::No);
  retta->CmdResetLine->Clicca();
  EXPECT_EQ(K().SlotComandoPendente, 0);

  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  retta->CmdResetLine->Clicca();
  ASSERT_TRUE(Libera());
  for (size_t k = 0; k < static_cast<size_t>(ModRetta::NUMERO_PIVOT); ++k) {
    EXPECT_EQ(Linea().ValoriPivot[k], Linea().AlfaRetta) << k;
  }
  LineaEcuComeLaPagina();

  for (PulsanteGsk* b : {retta->CmdAccelera, retta->CmdExtraInj}) {
    SCOPED_TRACE(b->objectName().toStdString());
    F().SelezioneScheda(SCHEDA_RETTA);
    ASSERT_TRUE(Libera());
    b->Clicca();
    ASSERT_TRUE(Libera());
    EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_COMPENSAZIONI);
  }

  F().SelezioneScheda(SCHEDA_RETTA);
  ASSERT_TRUE(Libera());
  ByteConfigurazione config = MemoriaEcuSimulata::Leggi(*p->sim).Configurazione();
  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  retta->CmdSwitch2Mappa->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return MemoriaEcuSimulata::Leggi(*p->sim).Configurazione()[15] != config[15]; }, 15000));
  ASSERT_TRUE(Libera());
  config[15] = static_cast<uint8_t>((config[15] & ~0x04) | 0x08);
  EXPECT_EQ(MemoriaEcuSimulata::Leggi(*p->sim).Configurazione(), config);
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::OFFSET_RETTA), 0);
  EXPECT_EQ(ModRetta::TipoMappaEcu(C().Modello.ByteConfig), TipoMappa::Piccola);
}
