// The program's pages with an ECU: the main window with the program's page factory and
// services, connected through the real bridge to the simulated ECU loaded with the
// shipped LPG default calibration. The switching page shows what the ECU holds, and a
// change the installer makes there reaches the ECU; the map editors' writes leave
// the ECU's calibration whole (the ECU's own memory read after each action).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>

#include "common/ComandoEcu.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/ElementiBlocchi.h"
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
#include "tests/support/BancoFinestraPonte.h"
#include "tests/support/MemoriaEcuSimulata.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

const std::string LNG = std::string(GSK_SOURCE_DIR) + "/data/lng/";

// The program as it runs (its page factory and page services, no hook bound here)
// connected to the simulated ECU loaded with the shipped calibration; prepara then
// changes the ECU's memory before the connect.
struct ProgrammaConEcu {
  explicit ProgrammaConEcu(const std::function<void(SimEcu::ModelloEcu&)>& prepara = {}) {
    p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, LNG + "06 LPG_LVR21-MAPPA.xbm");
      EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
      // No adaptivity running: an edit asks no suspension.
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
      if (prepara) prepara(m);
    });
    ModMain::LeggiRigheFile(LNG + "ConfigScBrm.ini", c().Tabelle.RigheFileTabelle);
    servizi = std::make_unique<ServiziPagineProgramma>(f(), fabbrica);
    c().Pagine.ImpostaServizi(servizi.get());
    for (IdForm id : {IdForm::FRM_GSKCommutazione, IdForm::FRM_GSKGestione, IdForm::FrmObd}) {
      f().Form(id)->CaricaLingua();
      f().Form(id)->RiempiCmbSwtch();
    }
    f().resize(1280, 800);
    f().show();
    Connesso = GiraFinche([&] { return c().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000);
  }
  ~ProgrammaConEcu() { c().Pagine.ImpostaServizi(nullptr); }

  MDIFrm& f() { return *p.b.finestra; }
  ContestoPrincipale& c() { return *p.b.c; }
  ComandiPendenti& K() { return f().Sessione().Comandi; }
  // What the ECU holds once the program has carried the last page action out.
  MemoriaEcuSimulata::Istantanea Dopo(const std::string& azione) {
    std::string quanto;
    auto i = MemoriaEcuSimulata::DopoAzione(
        *p.sim, K(), [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }, 15000, 400, {}, &quanto);
    EXPECT_TRUE(i.has_value()) << azione << ": " << quanto;
    // A failed write says so in a box: the test would look for it in vain.
    for (const auto& m : p.b.messaggi.Mostrati())
      EXPECT_NE(m.Testo.find("no firmware image"), std::string::npos) << azione << ": " << m.Testo;
    return i ? std::move(*i) : MemoriaEcuSimulata::Leggi(*p.sim);
  }

  // A reply window of 400 ms: a loaded machine does not fail the writes looked for.
  static SupportoEcu::Tempi Attese() {
    SupportoEcu::Tempi t;
    t.Globale = 400000;
    return t;
  }

  FabbricaPagine fabbrica;
  BancoPonteVero p{&fabbrica, Attese()};
  std::unique_ptr<ServiziPagineProgramma> servizi;
  bool Connesso = false;
};

std::string Zona(const ByteConfigurazione& b) { return std::string(b.begin(), b.end()); }

}  // namespace

TEST(PagineSimulatore, LaPaginaDiCommutazioneMostraEScriveLaCentralina) {
  FabbricaPagine fabbrica;
  BancoPonteVero p(&fabbrica);
  const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
  p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, lng + "06 LPG_LVR21-MAPPA.xbm");
    EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
  });
  MDIFrm& f = *p.b.finestra;
  ContestoPrincipale& c = *p.b.c;
  ModMain::LeggiRigheFile(lng + "ConfigScBrm.ini", c.Tabelle.RigheFileTabelle);
  ServiziPagineProgramma servizi(f, fabbrica);
  c.Pagine.ImpostaServizi(&servizi);
  for (FormPagina* pagina : {f.Form(IdForm::FRM_GSKCommutazione), f.Form(IdForm::FRM_GSKGestione)}) {
    pagina->CaricaLingua();
    pagina->RiempiCmbSwtch();
  }
  f.resize(1280, 800);
  f.show();
  ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));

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
        p.sim->Accedi([&](SimEcu::ModelloEcu& m) { nellEcu = m.Elemento(BLOCCO_CONFIGURAZIONE, 2).value_or(-1); });
        return f.Sessione().Comandi.SlotComandoPendente == 0 && nellEcu == gradi;
      },
      10000))
      << "ECU holds " << nellEcu << ", slot " << f.Sessione().Comandi.SlotComandoPendente;
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 2), gradi);
  EXPECT_EQ(temperatura->currentIndex(), scelta);
  p.b.Fotografa("programma_commutazione_connessa");

  // The petrol page opens on the same ECU.
  f.SelezioneScheda(SCHEDA_GESTIONE);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_GESTIONE);
  EXPECT_FALSE(f.Form(IdForm::FRM_GSKGestione)->isHidden());
  for (const auto& m : p.b.messaggi.Mostrati())
    EXPECT_NE(m.Testo.find("no firmware image"), std::string::npos) << m.Testo;  // the only box
  c.Pagine.ImpostaServizi(nullptr);
}

TEST(PagineSimulatore, LEditorDellaMappaNonAzzeraMaiIByteDiConfigurazioneDellEcu) {
  // A full-matrix ECU whose band end, petrol dead time and band rows are set.
  const ByteConfigurazione config{90, 31, 10, 17, 0, 0, 60, 64, 50, 39, 0, 0, 0, 0, 0, 0};
  ProgrammaConEcu e([&](SimEcu::ModelloEcu& m) { ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, Zona(config))); });
  ASSERT_TRUE(e.Connesso);
  ASSERT_EQ(e.c().Modello.ByteConfig, config);
  e.f().SelezioneScheda(SCHEDA_MATRICE);  // the installer opens the full editor
  auto* matrice = dynamic_cast<FrmMatrix*>(e.f().Form(IdForm::FrmMatrix));
  ASSERT_NE(matrice, nullptr);
  const MemoriaEcuSimulata::Istantanea prima = e.Dopo("open");
  const MatriceMappa mappa = prima.Mappa();
  const int scrittureConfig = prima.Esecuzioni(CMD_WRIT_MEM5);
  auto byte03 = [](const ByteConfigurazione& b) { return std::array<uint8_t, 4>{b[0], b[1], b[2], b[3]}; };
  const auto attesi = byte03(config);

  // Undo before any edit: nothing to undo, nothing written.
  matrice->CmdUndo->Clicca();
  EXPECT_EQ(e.K().SlotComandoPendente, 0);
  MemoriaEcuSimulata::Istantanea i = e.Dopo("undo at open");
  EXPECT_EQ(byte03(i.Configurazione()), attesi);
  EXPECT_EQ(i.Mappa(), mappa);

  // Edit, undo, redo, undo past the start: the map follows, bytes 0..3 never move.
  matrice->ImpostaSelezione(1, 1, 2, 2);
  matrice->CmdUp->Clicca();
  i = e.Dopo("edit");
  EXPECT_EQ(byte03(i.Configurazione()), attesi);
  EXPECT_EQ(i.Mappa()[0][0], mappa[0][0] + 1);
  EXPECT_EQ(i.Mappa()[1][1], mappa[1][1] + 1);
  const MatriceMappa modificata = i.Mappa();
  const char* passi[] = {"undo", "redo", "undo past the start", "redo again"};
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(matrice->CmdUndo->isEnabled()) << passi[k];
    matrice->CmdUndo->Clicca();
    i = e.Dopo(passi[k]);
    EXPECT_EQ(byte03(i.Configurazione()), attesi) << passi[k];
    EXPECT_EQ(i.Mappa(), k % 2 == 0 ? mappa : modificata) << passi[k];
    EXPECT_EQ(e.c().Modello.ByteConfig, config) << passi[k];
  }
  // The map writes left the unchanged configuration bytes alone.
  EXPECT_EQ(i.Esecuzioni(CMD_WRIT_MEM5), scrittureConfig);
  EXPECT_EQ(i.Configurazione(), config);
}

TEST(PagineSimulatore, DallaPiccolaMappaAllaRettaLEcuHaLaTabellaDellaMappaAVideo) {
  // A small-map ECU whose map has one factor per injection-time column.
  ByteConfigurazione config{};
  config[15] = 0x08;
  ProgrammaConEcu e([&](SimEcu::ModelloEcu& m) {
    ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, Zona(config)));
    std::string mappa(BYTE_MAPPA, '\0');
    for (int r = 0; r < RIGHE_MAPPA; ++r)
      for (int c = 0; c < COLONNE_MAPPA; ++c) mappa[static_cast<size_t>(23 * r + c)] = static_cast<char>(100 + 3 * c);
    ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::MappaGas, 0, mappa));
  });
  ASSERT_TRUE(e.Connesso);
  ASSERT_EQ(e.c().Modello.ByteConfig[15], 0x08);
  e.f().SelezioneScheda(SCHEDA_CARBURAZIONE);
  auto* piccola = dynamic_cast<FRM_GSKCarburazione*>(e.f().Form(IdForm::FRM_GSKCarburazione));
  ASSERT_NE(piccola, nullptr);
  e.Dopo("open");

  // The line the ECU must get: the full editor's steps from the map on screen, then
  // the executor's rebuild of the table from the line.
  MemorieEcu& m = e.c().Memorie;
  ParametriRetta retta = e.fabbrica.Mappa.Retta;
  TabellaCorrezioni tabella = m.TabellaRetta;
  ListaScrittura lista;
  LogicaRetta::DisponiMatriceModDefault(retta);
  ModRetta::CalcolaTabellaDaRetta(tabella, retta, lista);
  ModRetta::CalcolaRettaDaMappa(m.AsseTempoInj, m.MappaGas, tabella);
  LogicaRetta::CalcolaPuntiDaTabellaCorrezioni(tabella, retta, e.c().Modello);
  LogicaRetta::ControllaScavalcamentoPunti(retta);
  ModRetta::CalcolaTabellaDaRetta(tabella, retta, lista);
  MatriceMappa compattata = m.MappaGas;
  ModRetta::CompattaTabellaInMatrice(compattata, tabella);
  TabellaCorrezioni attesa{};
  ModRetta::EstraiTabellaDaMatrice(compattata, attesa);

  piccola->CmdSwitch2Retta_Click();  // the confirmation is answered Yes
  EXPECT_EQ(e.K().SlotComandoPendente, CP_SCRIVI_RETTA_CARBURAZIONE);
  e.p.b.messaggi.Svuota();  // the confirmation (and the connect's firmware notice)
  const MemoriaEcuSimulata::Istantanea i = e.Dopo("code 51");
  EXPECT_EQ(i.Configurazione()[15] & 0x04, 0x04);  // the ECU is on the line now
  const TabellaCorrezioni nellEcu = i.TabellaRetta();
  for (int k = 0; k < VOCI_TABELLA_RETTA; ++k) EXPECT_EQ(nellEcu[k], attesa[k]) << "entry " << k;
  EXPECT_EQ(e.c().Pagine.SchedaCorrente, SCHEDA_RETTA);
}

// An ECU loaded from the shipped LPG line file works with the line: the map button
// opens the line editor on the file's line. Once the ECU holds another line, the
// editor's reset from the default calibration brings the shipped line back into the
// ECU's map memory; the offset, the configuration bytes and block 15 stay as they were.
TEST(PagineSimulatore, LaRettaSpeditaEIlRipristinoDellEditoreDellaRetta) {
  TabellaCorrezioni spedita{};
  ProgrammaConEcu e([&](SimEcu::ModelloEcu& m) {
    const SimEcu::EsitoConfigurazione r = SimEcu::CaricaConfigurazione(m, LNG + "06 LPG_LVR21-RETTA.xbm");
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
  ASSERT_TRUE(e.Connesso);
  ASSERT_EQ(ModRetta::TipoMappaEcu(e.c().Modello.ByteConfig), TipoMappa::Retta);
  e.c().Tabelle.PercorsoDefaultLpg = LNG + "06 LPG_LVR21-MAPPA.xbm";
  e.f().MenuParametri_BUT_Menu_Click(2);
  ASSERT_EQ(e.c().Pagine.SchedaCorrente, SCHEDA_RETTA);
  auto* retta = dynamic_cast<FrmRetta*>(e.f().Form(IdForm::FrmRetta));
  ASSERT_NE(retta, nullptr);
  e.Dopo("open");
  EXPECT_EQ(e.fabbrica.Mappa.Retta.ValoriPivot[2], 141);
  EXPECT_EQ(e.fabbrica.Mappa.Retta.PosizioniPivot[2], 38);
  const MemoriaEcuSimulata::Istantanea prima = MemoriaEcuSimulata::Leggi(*e.p.sim);

  e.p.b.messaggi.Rispondi(RispostaMessaggio::Si);
  retta->CmdReset->Clicca();
  EXPECT_EQ(e.K().SlotComandoPendente, CP_SCRIVI_RETTA);
  e.p.b.messaggi.Svuota();  // the question (and the connect's firmware notice)
  const MemoriaEcuSimulata::Istantanea i = e.Dopo("reset");
  const TabellaCorrezioni nellEcu = i.TabellaRetta();
  for (int k = 0; k < VOCI_TABELLA_RETTA; ++k) EXPECT_EQ(nellEcu[k], spedita[k]) << "entry " << k;
  EXPECT_EQ(i.Elemento(BLOCCO_SERVIZIO, ElementiBlocchi::Servizio::OFFSET_RETTA), 400);
  EXPECT_EQ(i.Configurazione(), prima.Configurazione());
  for (int b : {BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO}) EXPECT_EQ(i.Ecu.DatiBlocco(b), prima.Ecu.DatiBlocco(b)) << b;
  EXPECT_EQ(e.fabbrica.Mappa.Retta.ValoriPivot[2], 134);
}

TEST(PagineSimulatore, IPulsantiDelTempoMortoBenzinaCambianoIlByte1DellEcu) {
  ByteConfigurazione config{};
  config[1] = 30;
  config[15] = 0x40;
  ProgrammaConEcu e([&](SimEcu::ModelloEcu& m) { ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, Zona(config))); });
  ASSERT_TRUE(e.Connesso);
  ASSERT_EQ(e.c().Modello.ByteConfig, config);
  // The ECU's default calibration: the shipped LPG default (byte 1 = 0, held to the
  // range of the table file, 0..48).
  e.c().Tabelle.PercorsoDefaultLpg = LNG + "06 LPG_LVR21-MAPPA.xbm";
  e.f().SelezioneScheda(SCHEDA_GESTIONE);
  auto* gestione = dynamic_cast<FRM_GSKGestione*>(e.f().Form(IdForm::FRM_GSKGestione));
  ASSERT_NE(gestione, nullptr);
  e.Dopo("open");
  struct Passo {
    int indice;
    uint8_t atteso;
  };
  for (const Passo& k : {Passo{0, 31}, Passo{0, 32}, Passo{1, 31}, Passo{2, 0}}) {
    gestione->CmdTDeadB[static_cast<size_t>(k.indice)]->Clicca();
    const MemoriaEcuSimulata::Istantanea i = e.Dopo("CmdTDeadB(" + std::to_string(k.indice) + ")");
    ByteConfigurazione attesa = config;
    attesa[1] = k.atteso;
    EXPECT_EQ(i.Configurazione(), attesa) << k.indice;  // byte 1 alone changes
    EXPECT_EQ(e.c().Modello.ByteConfig[1], k.atteso);
  }
}
