// The configuration files page as the program builds it, connected through the real
// bridge to the simulated ECU: a save writes a file that the program's own readers
// take back as the ECU's blocks and map; opening a saved file and restoring a preset
// write exactly the file's values into the ECU's memory.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <deque>
#include <filesystem>

#include "common/ComandoEcu.h"
#include "common/DialoghiFile.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/settings/FRM_GSKLoadSave.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/FileConfigurazione.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/DialoghiFinti.h"
#include "tests/support/MemoriaEcuSimulata.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;
using namespace ElementiBlocchi;
namespace fs = std::filesystem;

namespace {

const std::string LNG = std::string(GSK_SOURCE_DIR) + "/data/lng/";

class LoadSaveSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    p = std::make_unique<BancoPonteVero>(&fabbrica);
    p->b.marchio.Nomi.EstensioneConfigurazione = "cbm";
    p->b.marchio.Nomi.EstensionePreset = "xbm";
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, LNG + "06 LPG_LVR21-MAPPA.xbm");
      EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
    });
    dati = p->b.t.File("dati") + "/";
    fs::create_directories(dati);
    C().CartellaDati = dati;
    InstallaServizi();
    pagina = dynamic_cast<FRM_GSKLoadSave*>(F().Form(IdForm::FRM_GSKLoadSave));
    ASSERT_NE(pagina, nullptr);
    pagina->CaricaLingua();
    ASSERT_TRUE(MostraEConnetti());
    F().SelezioneScheda(SCHEDA_CARICA_SALVA);
    ASSERT_TRUE(Libera());
  }
  bool Libera() { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000); }
  // Lets the program carry out the page's command and the reconnection after it.
  MemoriaEcuSimulata::Istantanea Dopo(const std::function<bool(const MemoriaEcuSimulata::Istantanea&)>& fatto = {}) {
    std::string quanto;
    auto m = MemoriaEcuSimulata::DopoAzione(
        *p->sim, K(), [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }, 30000, 600, fatto, &quanto);
    EXPECT_TRUE(m.has_value()) << quanto;
    EXPECT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
    return m ? *m : MemoriaEcuSimulata::Leggi(*p->sim);
  }
  // The gas map of a file as the program's loader reads it.
  MatriceMappa MappaDelFile(const std::string& percorso) {
    MatriceMappa mappa{};
    TabellaCorrezioni retta{};
    EXPECT_TRUE(ModMain::CaricaMappaDaFile(percorso, mappa, retta, F().Sessione().ServiziConfigurazione)) << percorso;
    return mappa;
  }
  // Fills the save function's fields as the installer does and confirms them.
  void Salva(const char* cilindri) {
    pagina->CmdSave->Clicca();
    pagina->CmbCostruttori->setEditText("MK");
    pagina->TxtModello->setText("MD");
    pagina->TxtCil->setText(cilindri);
    pagina->TXTNote->setPlainText("uno\ndue");
    pagina->CmdOk->Clicca();
  }
  // Saves the ECU's configuration under MK_MD_4_ with notes, online.
  std::string SalvaOnline() {
    Salva("4");
    EXPECT_EQ(K().SlotComandoPendente, CP_SALVA_CONFIGURAZIONE);
    const std::string file = dati + "MK_MD_4_.cbm";
    Dopo();
    EXPECT_TRUE(fs::exists(file));
    return file;
  }

  FRM_GSKLoadSave* pagina = nullptr;
  std::string dati;
};

}  // namespace

TEST_F(LoadSaveSimulatore, IlSalvataggioOnlineRileggeIBlocchiELaMappaDellaCentralina) {
  const MemoriaEcuSimulata::Istantanea ecu = MemoriaEcuSimulata::Leggi(*p->sim);
  const std::string file = SalvaOnline();
  const std::optional<FileConfigurazione::SezioniLette> letto = FileConfigurazione::LeggiSezioni(file);
  ASSERT_TRUE(letto.has_value());
  EXPECT_TRUE(letto->Duplicate.empty());
  EXPECT_EQ(letto->Note, "uno\r\ndue");
  // The blocks the save reads from the ECU (the others come from the fuel's default
  // file when the firmware lacks them); block 3 keeps only the on/off of its injector
  // states, as every saved file does.
  for (int32_t b = BLOCCO_TEMPO_REALE; b <= BLOCCO_SERVIZIO; ++b) {
    SCOPED_TRACE(std::string(NomeBlocco(b)));
    const int s = FileConfigurazione::SezioneDelBlocco(b);
    ASSERT_TRUE(letto->Presente(s));
    EXPECT_EQ(FileConfigurazione::VerificaSezione(s, letto->Valore(s), &C().Modello, true), "");
    std::string nelFile = FileConfigurazione::DatiSezione(letto->Valore(s));
    std::string nellEcu = ecu.Ecu.DatiBlocco(b);
    if (b == BLOCCO_CONFIGURAZIONE) {
      ASSERT_GE(nellEcu.size(), 22u);
      for (size_t i = 14; i <= 20; ++i) nellEcu[i] = nellEcu[i] != 0 ? 1 : 0;
      nellEcu[21] = 1;
    }
    EXPECT_EQ(nelFile, nellEcu);
  }
  EXPECT_EQ(MappaDelFile(file), ecu.Mappa());
  EXPECT_NE(F().Titolo().find(" - [MK_MD_4_.cbm] "), std::string::npos);
}

TEST_F(LoadSaveSimulatore, AprireUnFileSalvatoScriveNellaCentralinaIValoriDelFile) {
  const std::string file = SalvaOnline();
  const std::optional<FileConfigurazione::SezioniLette> letto = FileConfigurazione::LeggiSezioni(file);
  ASSERT_TRUE(letto.has_value());
  const MatriceMappa mappaFile = MappaDelFile(file);
  // The ECU moves away from the file: a configuration element, a service element,
  // and the whole gas map.
  const int64_t pressione = *MemoriaEcuSimulata::Leggi(*p->sim).Elemento(3, Configurazione::PRESSIONE_FINE_GAS);
  const int64_t temperatura = *MemoriaEcuSimulata::Leggi(*p->sim).Elemento(15, Servizio::TEMPERATURA_MINIMA_GAS);
  p->Imposta(3, Configurazione::PRESSIONE_FINE_GAS, pressione == 1200 ? 1400 : 1200);
  p->Imposta(15, Servizio::TEMPERATURA_MINIMA_GAS, temperatura == 15 ? 20 : 15);
  p->sim->Accedi([](SimEcu::ModelloEcu& m) {
    std::string mappa = m.DatiZona(SimEcu::Zona::MappaGas);
    for (char& c : mappa) c = static_cast<char>(static_cast<uint8_t>(c) ^ 0x21);
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::MappaGas, 0, mappa));
  });
  ASSERT_FALSE(MemoriaEcuSimulata::Leggi(*p->sim).Mappa() == mappaFile);

  pagina->CmdApriTutto->Clicca();
  ASSERT_EQ(pagina->LstFile->count(), 1);
  pagina->LstFile->setCurrentRow(0);
  pagina->LstFile_Click();
  const size_t messaggi = p->b.messaggi.Mostrati().size();
  pagina->CmdOk->Clicca();
  ASSERT_EQ(K().SlotComandoPendente, CP_CARICA_CONFIGURAZIONE);
  const MemoriaEcuSimulata::Istantanea ecu = Dopo();
  EXPECT_TRUE(ecu.Mappa() == mappaFile);
  EXPECT_EQ(ecu.Elemento(3, Configurazione::PRESSIONE_FINE_GAS), pressione);
  EXPECT_EQ(ecu.Elemento(15, Servizio::TEMPERATURA_MINIMA_GAS), temperatura);
  for (int32_t b : {BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO}) {
    SCOPED_TRACE(std::string(NomeBlocco(b)));
    EXPECT_EQ(ecu.Ecu.DatiBlocco(b), FileConfigurazione::DatiSezione(letto->Valore(FileConfigurazione::SezioneDelBlocco(b))));
  }
  for (size_t i = messaggi; i < p->b.messaggi.Mostrati().size(); ++i) ADD_FAILURE() << p->b.messaggi.Mostrati()[i].Testo;
  EXPECT_TRUE(pagina->CmdApriTutto->isVisibleTo(pagina));  // Open released
}

TEST_F(LoadSaveSimulatore, IlRipristinoCaricaNellaCentralinaIlPresetScelto) {
  for (const char* n : {"06 LPG_LVR21-MAPPA", "10 LPG_TURBO"}) {
    fs::create_directories(p->b.t.File("gsk/lng"));
    fs::copy_file(LNG + n + ".xbm", p->b.t.File(std::string("gsk/lng/") + n + ".xbm"), fs::copy_options::overwrite_existing);
    C().Preset.ElencoNomiPreset.push_back(n);
  }
  const std::string preset = p->b.t.File("gsk/lng/10 LPG_TURBO.xbm");
  const MatriceMappa mappaPreset = MappaDelFile(preset);
  const std::optional<FileConfigurazione::SezioniLette> letto = FileConfigurazione::LeggiSezioni(preset);
  ASSERT_TRUE(letto.has_value());
  // The ECU moves away from the preset: the map and a configuration element.
  p->sim->Accedi([](SimEcu::ModelloEcu& m) {
    std::string mappa = m.DatiZona(SimEcu::Zona::MappaGas);
    for (size_t i = 0; i < mappa.size(); ++i) mappa[i] = static_cast<char>(i % 200);
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::MappaGas, 0, mappa));
  });
  const int64_t pressione = *MemoriaEcuSimulata::Leggi(*p->sim).Elemento(3, Configurazione::PRESSIONE_FINE_GAS);
  p->Imposta(3, Configurazione::PRESSIONE_FINE_GAS, pressione == 1200 ? 1400 : 1200);
  ASSERT_FALSE(MemoriaEcuSimulata::Leggi(*p->sim).Mappa() == mappaPreset);

  pagina->CmdRipristinaTutto->Clicca();
  ASSERT_EQ(pagina->CmbAlim->count(), 2);
  // The choice offered first is the switching page's system configuration.
  const QComboBox* sistema = F().Form(IdForm::FRM_GSKCommutazione)->findChild<QComboBox*>("CmbConfSistema");
  ASSERT_NE(sistema, nullptr);
  EXPECT_EQ(pagina->CmbAlim->currentRow(), sistema->currentIndex() < 2 ? sistema->currentIndex() : -1);
  const QList<QListWidgetItem*> scelti = pagina->CmbAlim->findItems("10 LPG_TURBO", Qt::MatchExactly);
  ASSERT_EQ(scelti.size(), 1);
  pagina->CmbAlim->setCurrentItem(scelti[0]);
  pagina->CmbAlim_Click();
  const size_t messaggi = p->b.messaggi.Mostrati().size();
  pagina->CmdReset->Clicca();
  ASSERT_EQ(K().SlotComandoPendente, CP_CARICA_CONFIGURAZIONE);
  EXPECT_EQ(K().FileDaCaricare, C().CartellaRadice + "\\lng\\10 LPG_TURBO.xbm");
  const MemoriaEcuSimulata::Istantanea ecu = Dopo();
  EXPECT_TRUE(ecu.Mappa() == mappaPreset);
  for (int32_t b : {BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO}) {
    SCOPED_TRACE(std::string(NomeBlocco(b)));
    EXPECT_EQ(ecu.Ecu.DatiBlocco(b), FileConfigurazione::DatiSezione(letto->Valore(FileConfigurazione::SezioneDelBlocco(b))));
  }
  for (size_t i = messaggi; i < p->b.messaggi.Mostrati().size(); ++i) ADD_FAILURE() << p->b.messaggi.Mostrati()[i].Testo;
  EXPECT_TRUE(pagina->CmdRipristinaTutto->isVisibleTo(pagina));  // Restore released
}

TEST_F(LoadSaveSimulatore, IlDumpRiportaLeRisposteEIByteDiConfigurazioneDellaCentralina) {
  const MemoriaEcuSimulata::Istantanea ecu = MemoriaEcuSimulata::Leggi(*p->sim);
  DialoghiFinti dialoghi;
  const std::string file = dati + "dump.txt";
  dialoghi.risposte.push_back(file);
  pagina->CmdExport_Click();
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(file, testo));
  ASSERT_GE(testo.size(), 2u);
  EXPECT_EQ(testo.substr(testo.size() - 2), "\r\n");
  std::vector<std::string> righe;
  for (size_t da = 0; da < testo.size();) {
    const size_t a = testo.find("\r\n", da);
    ASSERT_NE(a, std::string::npos) << "a line without CR LF at " << da;
    righe.push_back(testo.substr(da, a - da));
    da = a + 2;
  }
  // Each block: a blank line, its id and name, its last reply, its values.
  std::vector<size_t> inizi;
  for (size_t i = 0; i < righe.size(); ++i)
    if (righe[i] == " ") inizi.push_back(i);
  ASSERT_EQ(inizi.size(), C().Modello.TabellaBlocchi.size() + 1);
  for (int32_t b : {BLOCCO_STATO, BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO}) {
    SCOPED_TRACE(std::string(NomeBlocco(b)));
    const size_t i = inizi[static_cast<size_t>(b)];
    const std::string trama = ModGlobFunct::ConvertiTestoInEsadecimale(C().Modello.TabellaBlocchi[static_cast<size_t>(b)].UltimaRisposta);
    EXPECT_EQ(righe[i + 2], trama);
    EXPECT_EQ(FileConfigurazione::DatiSezione(righe[i + 2]), ecu.Ecu.DatiBlocco(b));
  }
  // Then the 16 configuration bytes, as the ECU holds them.
  const size_t coda = inizi.back();
  ASSERT_EQ(righe.size(), coda + 3 + 16);
  EXPECT_EQ(righe[coda + 1], "# MatSoglie blocco 5");
  EXPECT_EQ(righe[coda + 2], "???");
  const ByteConfigurazione config = ecu.Configurazione();
  for (size_t k = 0; k < 16; ++k) EXPECT_EQ(righe[coda + 3 + k], std::to_string(config[k])) << "byte " << k;
}

// Offline the page writes the file from what the program holds: after an online save
// and a stop it is the same file, section for section; opening it offline puts the
// file's values into the block table and sends nothing to the ECU.
TEST_F(LoadSaveSimulatore, OfflineSalvaLoStessoFileEApreNellaTabellaBlocchi) {
  const std::string online = SalvaOnline();
  C().Sessione.RichiestaStop = 1;
  ASSERT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE; }, 10000));
  ASSERT_TRUE(Libera());

  const size_t messaggi = p->b.messaggi.Mostrati().size();
  Salva("5");
  ASSERT_TRUE(Libera());
  const std::string offline = dati + "MK_MD_5_.cbm";
  for (size_t i = messaggi; i < p->b.messaggi.Mostrati().size(); ++i) ADD_FAILURE() << p->b.messaggi.Mostrati()[i].Testo;
  ASSERT_TRUE(fs::exists(offline));
  const std::optional<FileConfigurazione::SezioniLette> a = FileConfigurazione::LeggiSezioni(online);
  const std::optional<FileConfigurazione::SezioniLette> b = FileConfigurazione::LeggiSezioni(offline);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->Note, a->Note);
  // The "[INFO]" line carries the time of writing; the live block is what the ECU
  // sent last, which moves between the two saves; the save from the ECU leaves block
  // 16 out for a firmware without it, the one from memory writes the table's copy.
  for (int s = 0; s < FileConfigurazione::NUMERO_SEZIONI; ++s) {
    if (s == FileConfigurazione::SEZ_INFO || s == FileConfigurazione::SezioneDelBlocco(BLOCCO_TEMPO_REALE) ||
        s == FileConfigurazione::SEZ_COM_MULTIAIR)
      continue;
    EXPECT_EQ(b->Valore(s), a->Valore(s)) << FileConfigurazione::Sezione(s).Chiave;
  }

  // Offline open: the block table takes the file's values; the ECU is left alone.
  pagina->CmdApriTutto->Clicca();
  const QList<QListWidgetItem*> scelti = pagina->LstFile->findItems("MK_MD_4_.cbm", Qt::MatchExactly);
  ASSERT_EQ(scelti.size(), 1);
  pagina->LstFile->setCurrentItem(scelti[0]);
  pagina->LstFile_Click();
  RecBloccoEcu& b3 = C().Modello.TabellaBlocchi.at(BLOCCO_CONFIGURAZIONE);
  const int32_t pressione = b3.Valore(Configurazione::PRESSIONE_FINE_GAS);
  b3.ImpostaValore(Configurazione::PRESSIONE_FINE_GAS, pressione + 100);
  const MemoriaEcuSimulata::Istantanea prima = MemoriaEcuSimulata::Leggi(*p->sim);
  pagina->CmdOk->Clicca();
  ASSERT_TRUE(Libera());
  for (size_t i = messaggi; i < p->b.messaggi.Mostrati().size(); ++i) ADD_FAILURE() << p->b.messaggi.Mostrati()[i].Testo;
  EXPECT_EQ(C().Modello.TabellaBlocchi.at(BLOCCO_CONFIGURAZIONE).Valore(Configurazione::PRESSIONE_FINE_GAS), pressione);
  const MemoriaEcuSimulata::Istantanea dopo = MemoriaEcuSimulata::Leggi(*p->sim);
  for (int32_t blocco = BLOCCO_TEMPO_REALE + 1; blocco <= BLOCCO_SERVIZIO; ++blocco)
    EXPECT_EQ(dopo.Ecu.DatiBlocco(blocco), prima.Ecu.DatiBlocco(blocco)) << blocco;
  EXPECT_TRUE(dopo.Mappa() == prima.Mappa());
}

// A load the ECU refuses part-way (here the flash save) is told; once the ECU takes
// writes again the same file loads whole.
TEST_F(LoadSaveSimulatore, UnCaricamentoRifiutatoAMetaLoDiceEPoiRiesce) {
  const std::string file = SalvaOnline();
  const std::optional<FileConfigurazione::SezioniLette> letto = FileConfigurazione::LeggiSezioni(file);
  ASSERT_TRUE(letto.has_value());
  const int64_t pressione = *MemoriaEcuSimulata::Leggi(*p->sim).Elemento(3, Configurazione::PRESSIONE_FINE_GAS);
  p->Imposta(3, Configurazione::PRESSIONE_FINE_GAS, pressione == 1200 ? 1400 : 1200);

  auto apri = [&] {
    pagina->CmdApriTutto->Clicca();
    ASSERT_EQ(pagina->LstFile->count(), 1);
    pagina->LstFile->setCurrentRow(0);
    pagina->LstFile_Click();
    pagina->CmdOk->Clicca();
    ASSERT_EQ(K().SlotComandoPendente, CP_CARICA_CONFIGURAZIONE);
  };
  p->sim->GuastoComando(CMD_SAVE_FLASH, SimEcu::Guasto::ConEsito(254));
  size_t messaggi = p->b.messaggi.Mostrati().size();
  apri();
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0 && p->b.messaggi.Mostrati().size() > messaggi; },
                         30000));
  p->sim->RimuoviGuasti();
  ASSERT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
  ASSERT_TRUE(Libera());

  messaggi = p->b.messaggi.Mostrati().size();
  apri();
  const MemoriaEcuSimulata::Istantanea ecu = Dopo();
  for (size_t i = messaggi; i < p->b.messaggi.Mostrati().size(); ++i) ADD_FAILURE() << p->b.messaggi.Mostrati()[i].Testo;
  EXPECT_EQ(ecu.Elemento(3, Configurazione::PRESSIONE_FINE_GAS), pressione);
  for (int32_t b : {BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO}) {
    SCOPED_TRACE(std::string(NomeBlocco(b)));
    EXPECT_EQ(ecu.Ecu.DatiBlocco(b), FileConfigurazione::DatiSezione(letto->Valore(FileConfigurazione::SezioneDelBlocco(b))));
  }
}

// A damaged file is refused before anything reaches the ECU: one message, the
// refusal, and the caption keeps naming the file that was loaded.
TEST_F(LoadSaveSimulatore, UnFileRifiutatoLoDiceUnaVoltaELaCaptionNonCambia) {
  const std::string file = SalvaOnline();
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(file, testo));
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(dati + "MK_TAGLIATO_4_.cbm", testo.substr(0, testo.size() / 2), nullptr));
  const MemoriaEcuSimulata::Istantanea prima = MemoriaEcuSimulata::Leggi(*p->sim);
  const std::string didascalia = F().Titolo();
  ASSERT_NE(didascalia.find(" - [MK_MD_4_.cbm] "), std::string::npos) << didascalia;

  pagina->CmdApriTutto->Clicca();
  const auto righe = pagina->LstFile->findItems("MK_TAGLIATO_4_.cbm", Qt::MatchExactly);
  ASSERT_EQ(righe.size(), 1);
  pagina->LstFile->setCurrentItem(righe[0]);
  pagina->LstFile_Click();
  const size_t messaggi = p->b.messaggi.Mostrati().size();
  pagina->CmdOk->Clicca();
  ASSERT_EQ(K().SlotComandoPendente, CP_CARICA_CONFIGURAZIONE);
  ASSERT_TRUE(Libera());
  QCoreApplication::processEvents();
  ASSERT_EQ(p->b.messaggi.Mostrati().size(), messaggi + 1);
  EXPECT_NE(p->b.messaggi.Mostrati().back().Testo.find("MK_TAGLIATO_4_.cbm cannot be loaded"), std::string::npos)
      << p->b.messaggi.Mostrati().back().Testo;
  const MemoriaEcuSimulata::Istantanea dopo = MemoriaEcuSimulata::Leggi(*p->sim);
  for (uint8_t c : {CMD_WRT_MEM2, CMD_WRT_MEM3, CMD_WRIT_MEM6, CMD_WRT_TBL_COR, CMD_SAVE_FLASH})
    EXPECT_EQ(dopo.Esecuzioni(c), prima.Esecuzioni(c)) << static_cast<int>(c);

  // The caption, now and after the next connect, names the file in the ECU.
  EXPECT_EQ(F().Titolo(), didascalia);
  C().Sessione.RichiestaConnessione = 1;
  ASSERT_TRUE(GiraFinche([&] { return C().Sessione.RichiestaConnessione == 0; }, 5000));
  ASSERT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
  EXPECT_NE(F().Titolo().find(" - [MK_MD_4_.cbm] "), std::string::npos) << F().Titolo();
  EXPECT_EQ(F().Titolo().find("TAGLIATO"), std::string::npos) << F().Titolo();
}

// Offline, a save through the save dialog writes the file at once, from what the
// program holds, with an empty note; the dialog is asked for a file of the brand.
TEST_F(LoadSaveSimulatore, OfflineIlSalvataggioDalDialogoScriveSubitoConNotaVuota) {
  C().Sessione.RichiestaStop = 1;
  ASSERT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE; }, 10000));
  ASSERT_TRUE(Libera());
  DialoghiFinti dialoghi;
  const std::string file = dati + "scelto.cbm";
  dialoghi.risposte.push_back(file);
  const size_t messaggi = p->b.messaggi.Mostrati().size();
  pagina->CmdSave->Clicca();
  pagina->CmdCerca->Clicca();
  ASSERT_EQ(dialoghi.chieste.size(), 1u);
  EXPECT_TRUE(dialoghi.chieste[0].Salva);
  EXPECT_EQ(dialoghi.chieste[0].Filtro, "Config Files|*.cbm|All Files|*.*");
  ASSERT_TRUE(Libera());
  for (size_t i = messaggi; i < p->b.messaggi.Mostrati().size(); ++i) ADD_FAILURE() << p->b.messaggi.Mostrati()[i].Testo;
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(file, testo));
  EXPECT_NE(testo.find("[NOTE]\r\n\r\n["), std::string::npos);
  EXPECT_EQ(FileConfigurazione::LeggiNote(file), std::optional<std::string>(""));
  EXPECT_NE(F().Titolo().find(" - [scelto.cbm] "), std::string::npos);
  // The file holds the ECU's map as the program read it.
  EXPECT_EQ(MappaDelFile(file), MemoriaEcuSimulata::Leggi(*p->sim).Mappa());
}

// A configuration saved from the dialog under a name typed without extension gets the
// brand's extension, so the open dialog lists it, and opening it puts its values back
// into the ECU.
TEST_F(LoadSaveSimulatore, UnNomeSenzaEstensioneSiRitrovaNelDialogoDiApertura) {
  DialoghiFinti dialoghi;
  dialoghi.risposte.push_back(dati + "auto1");
  pagina->CmdSave->Clicca();
  pagina->CmdCerca->Clicca();
  ASSERT_EQ(K().SlotComandoPendente, CP_SALVA_CONFIGURAZIONE);
  const MemoriaEcuSimulata::Istantanea salvata = Dopo([&](const MemoriaEcuSimulata::Istantanea&) {
    return fs::exists(dati + "auto1.cbm");
  });
  ASSERT_TRUE(fs::exists(dati + "auto1.cbm"));
  EXPECT_FALSE(fs::exists(dati + "auto1"));
  EXPECT_NE(F().Titolo().find(" - [auto1.cbm] "), std::string::npos) << F().Titolo();

  // The ECU moves away from the file; the file opened from the dialog's list brings the
  // saved values back.
  const int64_t pressione = *salvata.Elemento(3, Configurazione::PRESSIONE_FINE_GAS);
  p->Imposta(3, Configurazione::PRESSIONE_FINE_GAS, pressione == 1200 ? 1400 : 1200);
  pagina->CmdApriTutto->Clicca();
  dialoghi.daElenco.push_back("auto1.cbm");
  pagina->CmdCerca->Clicca();
  ASSERT_FALSE(dialoghi.chieste.back().Salva);
  EXPECT_EQ(DialoghiFinti::Elenco(dialoghi.chieste.back()), std::vector<std::string>{"auto1.cbm"});
  ASSERT_EQ(K().SlotComandoPendente, CP_CARICA_CONFIGURAZIONE);
  const MemoriaEcuSimulata::Istantanea aperta = Dopo();
  EXPECT_EQ(aperta.Elemento(3, Configurazione::PRESSIONE_FINE_GAS), pressione);
  EXPECT_TRUE(aperta.Mappa() == salvata.Mappa());
  EXPECT_EQ(aperta.Ecu.DatiBlocco(BLOCCO_SERVIZIO), salvata.Ecu.DatiBlocco(BLOCCO_SERVIZIO));
}
