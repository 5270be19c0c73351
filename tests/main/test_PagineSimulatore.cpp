// The program's pages with an ECU, on the shared page bench: the main window with the
// program's page factory and services, connected through the real bridge to the
// simulated ECU loaded with the shipped LPG default calibration. The switching page shows what the ECU holds, and a
// change the installer makes there reaches the ECU; the map editors' writes leave
// the ECU's calibration whole (the ECU's own memory read after each action).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModBlck.h"
#include "main/link/TabellaRetta.h"
#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/map/FrmRetta.h"
#include "main/pages/map/LogicaRetta.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/AvvisoSenzaImmagine.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/MemoriaEcuSimulata.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

// The program as it runs (its page factory and page services, no hook bound here)
// connected to the simulated ECU loaded with the shipped calibration; prepara then
// changes the ECU's memory before the connect.
class PagineSimulatore : public BancoPaginaPonte {
 protected:
  void Avvia(const std::function<void(SimEcu::ModelloEcu&)>& prepara = {}) {
    AvviaBanco(
        [&](SimEcu::ModelloEcu& m) {
          // No adaptivity running: an edit asks no suspension.
          EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
          if (prepara) prepara(m);
        },
        Attese());
    InstallaServizi();
    for (IdForm id : {IdForm::FRM_GSKCommutazione, IdForm::FRM_GSKGestione, IdForm::FrmObd}) {
      F().Form(id)->CaricaLingua();
      F().Form(id)->RiempiCmbSwtch();
    }
    Connesso = MostraEConnetti(1280, 800);
  }

  // What the ECU holds once the program has carried the last page action out.
  MemoriaEcuSimulata::Istantanea Dopo(const std::string& azione) {
    std::string quanto;
    auto i = MemoriaEcuSimulata::DopoAzione(
        *p->sim, K(), [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }, 15000, 400, {}, &quanto);
    EXPECT_TRUE(i.has_value()) << azione << ": " << quanto;
    // A failed write says so in a box: the test would look for it in vain.
    for (const auto& m : p->b.messaggi.Mostrati())
      EXPECT_TRUE(AvvisoSenzaImmagine(m.Testo)) << azione << ": " << m.Testo;
    return i ? std::move(*i) : MemoriaEcuSimulata::Leggi(*p->sim);
  }

  // A reply window of 400 ms: a loaded machine does not fail the writes looked for.
  static SupportoEcu::Tempi Attese() {
    SupportoEcu::Tempi t;
    t.Globale = 400000;
    return t;
  }

  bool Connesso = false;
};

std::string Zona(const ByteConfigurazione& b) { return std::string(b.begin(), b.end()); }

}  // namespace

TEST_F(PagineSimulatore, LaPaginaDiCommutazioneMostraEScriveLaCentralina) {
  Avvia();
  ASSERT_TRUE(Connesso);
  MDIFrm& f = F();
  ContestoPrincipale& c = C();

  // The page shows the calibration's four cylinders.
  auto* commutazione = dynamic_cast<FRM_GSKCommutazione*>(f.Form(IdForm::FRM_GSKCommutazione));
  ASSERT_NE(commutazione, nullptr);
  f.SelezioneScheda(SCHEDA_COMMUTAZIONE);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 1), 4);
  EXPECT_EQ(commutazione->CmbNumCilindri->currentText().toStdString(), "4");

  // The installer picks another switching temperature: the main loop writes it and
  // the ECU holds it.
  QComboBox* temperatura = commutazione->CmbSwtchTemp;
  ASSERT_GT(temperatura->count(), 2);
  const int scelta = temperatura->currentIndex() == 1 ? 2 : 1;
  const int32_t gradi = std::stoi(temperatura->itemText(scelta).toStdString());
  temperatura->setCurrentIndex(scelta);
  emit temperatura->activated(scelta);
  EXPECT_EQ(f.Sessione().Comandi.SlotComandoPendente, CP_SCRIVI_TEMPERATURA_COMMUTAZIONE);
  int64_t nellEcu = -1;
  ASSERT_TRUE(GiraFinche(
      [&] {
        p->sim->Accedi([&](SimEcu::ModelloEcu& m) { nellEcu = m.Elemento(BLOCCO_CONFIGURAZIONE, 2).value_or(-1); });
        return f.Sessione().Comandi.SlotComandoPendente == 0 && nellEcu == gradi;
      },
      10000))
      << "ECU holds " << nellEcu << ", slot " << f.Sessione().Comandi.SlotComandoPendente;
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 2), gradi);
  EXPECT_EQ(temperatura->currentIndex(), scelta);
  p->b.Fotografa("programma_commutazione_connessa");

  // The petrol page opens on the same ECU.
  f.SelezioneScheda(SCHEDA_GESTIONE);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_GESTIONE);
  EXPECT_FALSE(f.Form(IdForm::FRM_GSKGestione)->isHidden());
  for (const auto& m : p->b.messaggi.Mostrati())
    EXPECT_TRUE(AvvisoSenzaImmagine(m.Testo)) << m.Testo;  // the only box
}

TEST_F(PagineSimulatore, LEditorDellaMappaNonAzzeraMaiIByteDiConfigurazioneDellEcu) {
  // A full-matrix ECU whose band end, petrol dead time and band rows are set.
  const ByteConfigurazione config{90, 31, 10, 17, 0, 0, 60, 64, 50, 39, 0, 0, 0, 0, 0, 0};
  Avvia([&](SimEcu::ModelloEcu& m) { ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, Zona(config))); });
  ASSERT_TRUE(Connesso);
  ASSERT_EQ(C().Modello.ByteConfig, config);
  F().SelezioneScheda(SCHEDA_MATRICE);  // the installer opens the full editor
  auto* matrice = dynamic_cast<FrmMatrix*>(F().Form(IdForm::FrmMatrix));
  ASSERT_NE(matrice, nullptr);
  const MemoriaEcuSimulata::Istantanea prima = Dopo("open");
  const MatriceMappa mappa = prima.Mappa();
  const int scrittureConfig = prima.Esecuzioni(CMD_WRIT_MEM5);
  auto byte03 = [](const ByteConfigurazione& b) { return std::array<uint8_t, 4>{b[0], b[1], b[2], b[3]}; };
  const auto attesi = byte03(config);

  // Undo before any edit: nothing to undo, nothing written.
  matrice->CmdUndo->Clicca();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  MemoriaEcuSimulata::Istantanea i = Dopo("undo at open");
  EXPECT_EQ(byte03(i.Configurazione()), attesi);
  EXPECT_EQ(i.Mappa(), mappa);

  // Edit, undo, redo, undo past the start: the map follows, bytes 0..3 never move.
  matrice->ImpostaSelezione(1, 1, 2, 2);
  matrice->CmdUp->Clicca();
  i = Dopo("edit");
  EXPECT_EQ(byte03(i.Configurazione()), attesi);
  EXPECT_EQ(i.Mappa()[0][0], mappa[0][0] + 1);
  EXPECT_EQ(i.Mappa()[1][1], mappa[1][1] + 1);
  const MatriceMappa modificata = i.Mappa();
  const char* passi[] = {"undo", "redo", "undo past the start", "redo again"};
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(matrice->CmdUndo->isEnabled()) << passi[k];
    matrice->CmdUndo->Clicca();
    i = Dopo(passi[k]);
    EXPECT_EQ(byte03(i.Configurazione()), attesi) << passi[k];
    EXPECT_EQ(i.Mappa(), k % 2 == 0 ? mappa : modificata) << passi[k];
    EXPECT_EQ(C().Modello.ByteConfig, config) << passi[k];
  }
  // The map writes left the unchanged configuration bytes alone.
  EXPECT_EQ(i.Esecuzioni(CMD_WRIT_MEM5), scrittureConfig);
  EXPECT_EQ(i.Configurazione(), config);
}

TEST_F(PagineSimulatore, DallaPiccolaMappaAllaRettaLEcuHaLaTabellaDellaMappaAVideo) {
  // A small-map ECU whose map has one factor per injection-time column.
  ByteConfigurazione config{};
  config[15] = 0x08;
  Avvia([&](SimEcu::ModelloEcu& m) {
    ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, Zona(config)));
    std::string mappa(BYTE_MAPPA, '\0');
    for (int r = 0; r < RIGHE_MAPPA; ++r)
      for (int c = 0; c < COLONNE_MAPPA; ++c) mappa[static_cast<size_t>(23 * r + c)] = static_cast<char>(100 + 3 * c);
    ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::MappaGas, 0, mappa));
  });
  ASSERT_TRUE(Connesso);
  ASSERT_EQ(C().Modello.ByteConfig[15], 0x08);
  F().SelezioneScheda(SCHEDA_CARBURAZIONE);
  auto* piccola = dynamic_cast<FRM_GSKCarburazione*>(F().Form(IdForm::FRM_GSKCarburazione));
  ASSERT_NE(piccola, nullptr);
  Dopo("open");

  // The line the ECU must get: the full editor's steps from the map on screen, then
  // the executor's rebuild of the table from the line.
  MemorieEcu& m = C().Memorie;
  ParametriRetta retta = C().Memorie.ModelloMappa.Retta;
  TabellaCorrezioni tabella = m.TabellaRetta;
  ListaScrittura lista;
  LogicaRetta::DisponiMatriceModDefault(retta);
  ModRetta::CalcolaTabellaDaRetta(tabella, retta, lista);
  ModRetta::CalcolaRettaDaMappa(m.AsseTempoInj, m.MappaGas, tabella);
  LogicaRetta::CalcolaPuntiDaTabellaCorrezioni(tabella, retta, C().Modello);
  LogicaRetta::ControllaScavalcamentoPunti(retta);
  ModRetta::CalcolaTabellaDaRetta(tabella, retta, lista);
  MatriceMappa compattata = m.MappaGas;
  ModRetta::CompattaTabellaInMatrice(compattata, tabella);
  TabellaCorrezioni attesa{};
  ModRetta::EstraiTabellaDaMatrice(compattata, attesa);

  piccola->CmdSwitch2Retta_Click();  // the confirmation is answered Yes
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_RETTA_CARBURAZIONE);
  p->b.messaggi.Svuota();  // the confirmation (and the connect's firmware notice)
  const MemoriaEcuSimulata::Istantanea i = Dopo("code 51");
  EXPECT_EQ(i.Configurazione()[15] & 0x04, 0x04);  // the ECU is on the line now
  const TabellaCorrezioni nellEcu = i.TabellaRetta();
  for (int k = 0; k < VOCI_TABELLA_RETTA; ++k) EXPECT_EQ(nellEcu[k], attesa[k]) << "entry " << k;
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_RETTA);
}

// An ECU loaded from the shipped LPG line file works with the line: the map button
// opens the line editor on the file's line. Once the ECU holds another line, the
// editor's reset from the default calibration brings the shipped line back into the
// ECU's map memory; the offset, the configuration bytes and block 15 stay as they were.
TEST_F(PagineSimulatore, LaRettaSpeditaEIlRipristinoDellEditoreDellaRetta) {
  TabellaCorrezioni spedita{};
  Avvia([&](SimEcu::ModelloEcu& m) {
    const SimEcu::EsitoConfigurazione r = SimEcu::CaricaConfigurazione(m, CartellaLingue() + "06 LPG_LVR21-RETTA.xbm");
    EXPECT_TRUE(r.Rifiutate.empty()) << r.Riassunto();
    MatriceMappa mappa{};
    ModBlck::MemoriaInMappa(m.DatiZona(SimEcu::Zona::MappaGas), mappa);
    ModRetta::EstraiTabellaDaMatrice(mappa, spedita);
    // The installer's own line: 10 % more everywhere, the same pivots.
    TabellaCorrezioni altra = spedita;
    for (int k = 0; k <= ModRetta::ULTIMO_PASSO_RETTA; ++k) altra[static_cast<size_t>(k)] = 141;
    ModRetta::CompattaTabellaInMatrice(mappa, altra);
    ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::MappaGas, 0, ModBlck::MappaInMemoria(mappa)));
  });
  ASSERT_TRUE(Connesso);
  ASSERT_EQ(ModRetta::TipoMappaEcu(C().Modello.ByteConfig), TipoMappa::Retta);
  C().Tabelle.PercorsoDefaultLpg = CartellaLingue() + "06 LPG_LVR21-MAPPA.xbm";
  F().MenuParametri_BUT_Menu_Click(2);
  ASSERT_EQ(C().Pagine.SchedaCorrente, SCHEDA_RETTA);
  auto* retta = dynamic_cast<FrmRetta*>(F().Form(IdForm::FrmRetta));
  ASSERT_NE(retta, nullptr);
  Dopo("open");
  EXPECT_EQ(C().Memorie.ModelloMappa.Retta.ValoriPivot[2], 141);
  EXPECT_EQ(C().Memorie.ModelloMappa.Retta.PosizioniPivot[2], 38);
  const MemoriaEcuSimulata::Istantanea prima = MemoriaEcuSimulata::Leggi(*p->sim);

  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  retta->CmdReset->Clicca();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_RETTA);
  p->b.messaggi.Svuota();  // the question (and the connect's firmware notice)
  const MemoriaEcuSimulata::Istantanea i = Dopo("reset");
  const TabellaCorrezioni nellEcu = i.TabellaRetta();
  for (int k = 0; k < VOCI_TABELLA_RETTA; ++k) EXPECT_EQ(nellEcu[k], spedita[k]) << "entry " << k;
  EXPECT_EQ(i.Elemento(BLOCCO_SERVIZIO, ElementiBlocchi::Servizio::OFFSET_RETTA), 400);
  EXPECT_EQ(i.Configurazione(), prima.Configurazione());
  for (int b : {BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO}) EXPECT_EQ(i.Ecu.DatiBlocco(b), prima.Ecu.DatiBlocco(b)) << b;
  EXPECT_EQ(C().Memorie.ModelloMappa.Retta.ValoriPivot[2], 134);
}

TEST_F(PagineSimulatore, IPulsantiDelTempoMortoBenzinaCambianoIlByte1DellEcu) {
  ByteConfigurazione config{};
  config[1] = 30;
  config[15] = 0x40;
  Avvia([&](SimEcu::ModelloEcu& m) { ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, Zona(config))); });
  ASSERT_TRUE(Connesso);
  ASSERT_EQ(C().Modello.ByteConfig, config);
  // The ECU's default calibration: the shipped LPG default (byte 1 = 0, held to the
  // range of the table file, 0..48).
  C().Tabelle.PercorsoDefaultLpg = CartellaLingue() + "06 LPG_LVR21-MAPPA.xbm";
  F().SelezioneScheda(SCHEDA_GESTIONE);
  auto* gestione = dynamic_cast<FRM_GSKGestione*>(F().Form(IdForm::FRM_GSKGestione));
  ASSERT_NE(gestione, nullptr);
  Dopo("open");
  struct Passo {
    int indice;
    uint8_t atteso;
  };
  for (const Passo& k : {Passo{0, 31}, Passo{0, 32}, Passo{1, 31}, Passo{2, 0}}) {
    gestione->CmdTDeadB[static_cast<size_t>(k.indice)]->Clicca();
    const MemoriaEcuSimulata::Istantanea i = Dopo("CmdTDeadB(" + std::to_string(k.indice) + ")");
    ByteConfigurazione attesa = config;
    attesa[1] = k.atteso;
    EXPECT_EQ(i.Configurazione(), attesa) << k.indice;  // byte 1 alone changes
    EXPECT_EQ(C().Modello.ByteConfig[1], k.atteso);
  }
}
