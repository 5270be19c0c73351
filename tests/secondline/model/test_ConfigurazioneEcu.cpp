// The configuration files and the commissioning data through the real link against
// the simulated second-line ECU on a pseudo-terminal, the 1 ms tick run by the
// program's message pump: what reaches the ECU is read back from the simulator's
// memory after each action.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/Orologio.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Collaudo.h"
#include "secondline/model/ModZU315Compensazioni.h"
#include "secondline/model/ModZU315Configurazione.h"
#include "secondline/model/ModZU315Correzione.h"
#include "secondline/model/TrasferimentiParametri.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/secondline/support/DizionariInstallati.h"
#include "tests/secondline/support/VistaFinta.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/LimitiTempo.h"
#include "tools/ecusim/SimulatoreEcu.h"

using namespace BancoSecondaLinea;
using SimEcu::Guasto;
namespace F = FileConfigurazioneZU740;
namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;
using Tabelle = SimEcu::MemoriaTabelleSecondaLinea;

namespace {

std::string Sequenza(size_t n, int da, int passo = 1) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((da + passo * static_cast<int>(i)) & 0xFF));
  return s;
}

void Parola(std::string& b, size_t pos, int v) {
  b[pos] = static_cast<char>(v & 0xFF);
  b[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
}
int LeggiParola(const std::string& b, size_t pos) {
  return static_cast<uint8_t>(b[pos]) | static_cast<uint8_t>(b[pos + 1]) << 8;
}

// Another vehicle's configuration: blocks, tables, samples and correction that differ
// from the simulated ECU's own in every section.
struct FileDiProva {
  F::DatiFileConfigurazione d;
  FileDiProva(const std::string& blocco2Ecu, const std::string& blocco3Ecu) {
    d.Blocco2 = blocco2Ecu;
    d.Blocco2[B2::CARBURANTE_RICHIESTO] = 0;
    Parola(d.Blocco2, B2::ORE_GAS, 7777);
    Parola(d.Blocco2, B2::ORE_PROSSIMO_SERVICE, 8888);
    Parola(d.Blocco2, B2::ORE_BENZINA, 9999);
    d.Blocco2[B2::PRIMO_CONTROLLO] = 33;
    d.Blocco2[B2::NUMERO_CONTROLLI] = 4;
    d.Blocco2[B2::OPZIONI] = static_cast<char>(B2::BIT_SEMPRE_1 | B2::BIT_TURBO | B2::BIT_AVVISO_SERVICE);
    d.Blocco2[B2::INTERVALLO_MANUTENZIONE] = 44;
    d.Blocco2[B2::BYTE13] = 0x13;
    d.Blocco3 = blocco3Ecu;
    d.Blocco3[B3::TIPO_INIETTORE] = 2;
    d.Blocco3[B3::TEMPO_PWM1] = 4;
    d.Blocco3[B3::MIN_DIFF_CORREZIONE] = 6;
    d.Blocco3[B3::OPZIONI] = static_cast<char>(B3::BIT_DIREZIONE_COMMUTAZIONE);
    d.Blocco7 = Sequenza(F::LUNGHEZZA_BLOCCO7, 7, 3);
    d.CompTempGas = Sequenza(32, 10, 2);  // its last pair too: the ECU gets it cleared
    d.CompTempRid = Sequenza(32, 0xF0, 1);
    d.CompPress = Sequenza(64, 1, 0);
    d.CompSmag = Sequenza(64, 2, 0);
    for (size_t k = 0; k < 4; ++k) d.Campioni[k] = Sequenza(F::LUNGHEZZA_CAMPIONI, 30 + static_cast<int>(k), 5);
    for (size_t k = 0; k < 182; ++k) d.Correzione[k] = static_cast<float>(k % 50 + 1) * 0.008f;
    d.Correzione[182] = 0.5f;
    d.Correzione[183] = 1.25f;
    const float punti[] = {0, 12, 20, 32, 55, 86, 122, 157};
    for (size_t k = 0; k < 8; ++k) d.Correzione[184 + k] = punti[k];
  }
  std::string Scrivi(const CartellaTemporanea& t, const std::string& nome, std::string_view separatore = ".") const {
    return t.Scrivi(nome, F::Componi(d, "ZU740", "01/01/2020 00:00:00", separatore));
  }
  // The correction entry k as the ECU's word.
  int16_t ParolaCorrezione(size_t k) const {
    if (k < 182) return static_cast<int16_t>(k % 50 + 1);
    if (k == 182) return 500;
    if (k == 183) return 1250;
    return static_cast<int16_t>(d.Correzione[k]);
  }
};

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
  // As after a connect: the identity and the two version checks, the blocks and tables
  // read into the data model.
  void Prepara() {
    ASSERT_TRUE(Connetti());
    ModComm::LeggiFirmwareEcu(*c);
    ModZU315::VerificaVersioneSmagrimento(*c);
    ModZU315::VerificaVersioneBlocco7(*c);
    ASSERT_TRUE(c->Dati.Blocco7Supportato && c->Dati.SmagrimentoSupportato);
    // Block 3 before the live data: its coils and cylinders give the speed constant.
    for (uint8_t tipo : {2, 3, 1, 6, 8}) ASSERT_TRUE(ModZU315::RichiediLetturaBlocco(*c, tipo)) << int(tipo);
    ASSERT_TRUE(ModZU315::LeggiTabellaCorrezione(*c));
    // As the main window's refresh after a read: the ECU's table is the working one.
    c->TabelleEcu.TabellaCorrezione = c->TabelleEcu.TabellaCorrezioneEcu;
    ASSERT_TRUE(ModZU315::LeggiTabelleCompensazione(*c));
    c->Richieste.EcuVerificata = true;  // the firmware check accepted the ECU
    sim->AzzeraScambi();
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

namespace {

struct MemoriaEcu {
  std::string Blocco2, Blocco3, Blocco7;
  std::array<std::string, 4> Compensazioni, Campioni;
  std::array<int16_t, 192> Correzione{};
};

MemoriaEcu Memoria(SimEcu::SimulatoreEcu& sim) {
  MemoriaEcu m;
  sim.Accedi([&](SimEcu::ModelloEcu& e) {
    SimEcu::ModelloSecondaLinea& s = e.SecondaLinea();
    m.Blocco2 = s.Blocco2();
    m.Blocco3 = s.Blocco3();
    m.Blocco7 = s.Blocco7();
    for (int k = 0; k < 4; ++k) {
      m.Compensazioni[k] = s.Tabelle().DatiCompensazione(static_cast<Tabelle::Compensazione>(k));
      m.Campioni[k] = s.Tabelle().DatiCampioni(static_cast<Tabelle::Campioni>(k));
    }
    for (size_t k = 0; k < 192; ++k) m.Correzione[k] = s.Tabelle().Correzione(k);
  });
  return m;
}

// What an online load must leave in the ECU, from the file: its blocks, block 7, the
// tables (the gas-temperature table's last pair cleared), the correction table, the
// corrected samples, the other samples cleared.
void AttesoDalFile(const FileDiProva& f, const MemoriaEcu& m) {
  EXPECT_EQ(Hex(m.Blocco3), Hex(f.d.Blocco3));
  EXPECT_EQ(Hex(m.Blocco7), Hex(f.d.Blocco7));
  std::string gas = f.d.CompTempGas;
  gas[30] = gas[31] = 0;
  EXPECT_EQ(Hex(m.Compensazioni[Tabelle::TempGas]), Hex(gas));
  EXPECT_EQ(Hex(m.Compensazioni[Tabelle::TempRid]), Hex(f.d.CompTempRid));
  EXPECT_EQ(Hex(m.Compensazioni[Tabelle::Pressione]), Hex(f.d.CompPress));
  EXPECT_EQ(Hex(m.Compensazioni[Tabelle::Smagrimento]), Hex(f.d.CompSmag));
  for (size_t k = 0; k < 192; ++k) EXPECT_EQ(m.Correzione[k], f.ParolaCorrezione(k)) << k;
  EXPECT_EQ(Hex(m.Campioni[Tabelle::Corretti]), Hex(f.d.Campioni[F::CAMPIONI_CORRETTI]));
  for (auto t : {Tabelle::Benzina, Tabelle::Gas, Tabelle::Storico})
    EXPECT_EQ(m.Campioni[t], std::string(240, '\0')) << int(t);
}

const std::vector<uint8_t> FRAME_DEL_CARICAMENTO = {
    CMD_WRT_MEM2,
    CMD_WRT_MEM3,
    CMD_WRT_MEM7,
    CMD_WRITE_COMP_GAS_TEMP,
    CMD_WRITE_COMP_RID_TEMP,
    CMD_WRITE_COMP_PRES_GAS,
    CMD_WRIT_CMP_SMAG,
    CMD_WRT_TBL_COR,
    CMD_WRT_TBL_COR,
    CMD_WRT_TBL_COR,
    CMD_WRT_TBL_COR,
    CMD_READ_TBL_COR,
    CMD_READ_TBL_COR,
    CMD_READ_TBL_COR,
    CMD_READ_TBL_COR,
    CMD_CANC_SMPL_GAS,
    CMD_CANC_SMPL_BNZ,
    CMD_CANC_ISTO,
    CMD_WRIT_CAMP_RIS,
    CMD_WRIT_CAMP_RIS,
};

}  // namespace

// A saved configuration of another vehicle: everything it holds goes in, in order,
// and the connected ECU keeps its service history.
TEST(ConfigurazioneEcu, CaricamentoTzvTieneIlServizioDellEcu) {
  BancoEcu b;
  b.Accedi([](SimEcu::ModelloSecondaLinea& e) { e.Blocco2()[B2::OPZIONI] |= B2::BIT_CONTROLLO_FATTO; });
  b.Prepara();
  const MemoriaEcu prima = Memoria(*b.sim);
  const FileDiProva f(prima.Blocco2, prima.Blocco3);
  const std::string percorso = f.Scrivi(b.cartella, "auto.tzv");

  EXPECT_EQ(ModZU315::CaricaFileConfigurazione(*b.c, percorso), -1);
  EXPECT_EQ(b.Comandi(), FRAME_DEL_CARICAMENTO);
  const MemoriaEcu dopo = Memoria(*b.sim);
  AttesoDalFile(f, dopo);
  // Block 2: the file's, but the hours, the service settings and the two service bits
  // of the ECU before the load.
  std::string atteso = f.d.Blocco2;
  for (size_t pos : {B2::ORE_GAS, B2::ORE_PROSSIMO_SERVICE, B2::ORE_BENZINA})
    Parola(atteso, pos, LeggiParola(prima.Blocco2, pos));
  for (size_t pos : {B2::PRIMO_CONTROLLO, B2::NUMERO_CONTROLLI, B2::INTERVALLO_MANUTENZIONE})
    atteso[pos] = prima.Blocco2[pos];
  atteso[B2::OPZIONI] = static_cast<char>(B2::BIT_SEMPRE_1 | B2::BIT_TURBO | B2::BIT_CONTROLLO_FATTO);
  atteso[B2::CARBURANTE_ATTUALE] = prima.Blocco2[B2::CARBURANTE_ATTUALE];  // the ECU's own
  atteso[B2::MODO_ECU] = prima.Blocco2[B2::MODO_ECU];
  EXPECT_EQ(Hex(dopo.Blocco2), Hex(atteso));
  // The data model holds what was sent.
  EXPECT_EQ(b.c->TabelleEcu.CompTempGas[30], 0);
  EXPECT_EQ(b.c->TabelleEcu.CompTempGas[29], 10 + 2 * 29);
  EXPECT_EQ(b.c->Dati.Blocco3.TipoIniettore, 2);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
}

// A file saved from an ECU without block 7 holds none: the ECU's own block 7 stays,
// and everything else goes in.
TEST(ConfigurazioneEcu, FileSenzaBlocco7) {
  BancoEcu b;
  b.Accedi([](SimEcu::ModelloSecondaLinea& e) { e.Blocco7()[40] = 0x55; });
  b.Prepara();
  const MemoriaEcu prima = Memoria(*b.sim);
  FileDiProva f(prima.Blocco2, prima.Blocco3);
  f.d.Blocco7.clear();
  EXPECT_EQ(ModZU315::CaricaFileConfigurazione(*b.c, f.Scrivi(b.cartella, "vecchia.tzv")), -1);
  std::vector<uint8_t> attesi = FRAME_DEL_CARICAMENTO;
  attesi.erase(std::find(attesi.begin(), attesi.end(), CMD_WRT_MEM7));
  EXPECT_EQ(b.Comandi(), attesi);
  const MemoriaEcu dopo = Memoria(*b.sim);
  EXPECT_EQ(Hex(dopo.Blocco7), Hex(prima.Blocco7));
  f.d.Blocco7 = prima.Blocco7;
  AttesoDalFile(f, dopo);
}

// A fuel default restarts the hour counters: 0xFFFF goes out in both.
TEST(ConfigurazioneEcu, CaricamentoXarAzzeraLeOre) {
  BancoEcu b;
  b.Prepara();
  const MemoriaEcu prima = Memoria(*b.sim);
  const FileDiProva f(prima.Blocco2, prima.Blocco3);
  EXPECT_EQ(ModZU315::CaricaFileConfigurazione(*b.c, f.Scrivi(b.cartella, "Upda.Xar")), -1);
  const MemoriaEcu dopo = Memoria(*b.sim);
  EXPECT_EQ(LeggiParola(dopo.Blocco2, B2::ORE_GAS), 0xFFFF);
  EXPECT_EQ(LeggiParola(dopo.Blocco2, B2::ORE_BENZINA), 0xFFFF);
  EXPECT_EQ(LeggiParola(dopo.Blocco2, B2::ORE_PROSSIMO_SERVICE), 8888);
  EXPECT_EQ(static_cast<uint8_t>(dopo.Blocco2[B2::INTERVALLO_MANUTENZIONE]), 44);
  AttesoDalFile(f, dopo);
}

// A load stops where a write fails: nothing after it is sent (the correction table
// aside, which follows a failed compensation table), the blocks in memory are put
// back, and the result is 0. A damaged file sends nothing at all.
TEST(ConfigurazioneEcu, CaricamentoInterrottoONiente) {
  const std::vector<uint8_t> tutti = {CMD_WRT_MEM2,
                                      CMD_WRT_MEM3,
                                      CMD_WRT_MEM7,
                                      CMD_WRITE_COMP_GAS_TEMP,
                                      CMD_WRITE_COMP_RID_TEMP,
                                      CMD_WRITE_COMP_PRES_GAS,
                                      CMD_WRIT_CMP_SMAG,
                                      CMD_WRT_TBL_COR,
                                      CMD_READ_TBL_COR,
                                      CMD_CANC_SMPL_GAS,
                                      CMD_CANC_SMPL_BNZ,
                                      CMD_CANC_ISTO,
                                      CMD_WRIT_CAMP_RIS};
  const struct {
    const char* Caso;
    uint8_t Guasto;  // 0: no fault, the file is damaged
    size_t Inviati;  // how many of `tutti` went out, in order, up to the failing one
    std::vector<uint8_t> Poi;  // what may follow it
    bool Blocco2Ripristinato, Blocco3Ripristinato;
  } casi[] = {
      {"block 2", CMD_WRT_MEM2, 1, {}, true, true},
      {"block 3", CMD_WRT_MEM3, 2, {}, false, true},
      {"the pressure table", CMD_WRITE_COMP_PRES_GAS, 6, {CMD_WRT_TBL_COR, CMD_READ_TBL_COR}, false, false},
      {"the corrected samples", CMD_WRIT_CAMP_RIS, 13, {}, false, false},
      {"a damaged file", 0, 0, {}, true, true},
  };
  for (const auto& k : casi) {
    BancoEcu b;
    b.Prepara();
    const MemoriaEcu prima = Memoria(*b.sim);
    const RecBlocco2 blocco2 = b.c->Dati.Blocco2;
    const RecBlocco3 blocco3 = b.c->Dati.Blocco3;
    FileDiProva f(prima.Blocco2, prima.Blocco3);
    if (!k.Guasto) f.d.CompPress.pop_back();  // 126 digits
    if (k.Guasto) b.sim->GuastoComando(k.Guasto, Guasto::ConEsito(254));
    EXPECT_EQ(ModZU315::CaricaFileConfigurazione(*b.c, f.Scrivi(b.cartella, "auto.tzv")), 0) << k.Caso;
    // The commands in order, each run of one command (resends, the table's parts) once.
    std::vector<uint8_t> inviati;
    for (uint8_t cmd : b.Comandi())
      if (inviati.empty() || inviati.back() != cmd) inviati.push_back(cmd);
    std::vector<uint8_t> atteso(tutti.begin(), tutti.begin() + static_cast<std::ptrdiff_t>(k.Inviati));
    if (inviati.size() > atteso.size() && !k.Poi.empty()) atteso.insert(atteso.end(), k.Poi.begin(), k.Poi.end());
    EXPECT_EQ(inviati, atteso) << k.Caso;
    for (const auto& x : b.sim->Scambi())  // the second half of the corrected samples never
      EXPECT_FALSE(x.Richiesta.size() > 4 && static_cast<uint8_t>(x.Richiesta[3]) == CMD_WRIT_CAMP_RIS &&
                   x.Richiesta[4] == 1)
          << k.Caso;
    EXPECT_EQ(b.c->Dati.Blocco2.Risposta == blocco2.Risposta, k.Blocco2Ripristinato) << k.Caso;
    EXPECT_EQ(b.c->Dati.Blocco3.Risposta == blocco3.Risposta, k.Blocco3Ripristinato) << k.Caso;
    if (!k.Guasto) {
      ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
      EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find("damaged: section [BLKCompPress]"), std::string::npos)
          << b.messaggi.Mostrati()[0].Testo;
    }
  }
}

// Sending a file to an ECU running on gas: the engine goes to petrol first, the file
// in, the correction table read back (once), the flash saved, and only then back to gas.
// When the flash save fails the engine stays on petrol.
TEST(ConfigurazioneEcu, InvioConLEcuAGas) {
  for (bool salvataggioRiuscito : {true, false}) {
    BancoEcu b;
    VistaFinta vista;
    TrasferimentiParametri t(*b.c, vista);
    b.Accedi([](SimEcu::ModelloSecondaLinea& e) {
      e.AvviaMotore([] { return int64_t{10'000'000}; });
      e.Blocco2()[B2::CARBURANTE_RICHIESTO] = 3;
      e.Blocco2()[B2::CARBURANTE_ATTUALE] = 3;
    });
    b.Prepara();
    ASSERT_EQ(b.c->Dati.Blocco2.CarburanteAttuale, 3);
    ASSERT_GT(b.c->Dati.TempoReale.Rpm, 100);
    const MemoriaEcu prima = Memoria(*b.sim);
    const FileDiProva f(prima.Blocco2, prima.Blocco3);
    if (!salvataggioRiuscito) b.sim->GuastoComando(CMD_SAVE_FLASH, Guasto::ConEsito(254));
    const std::string percorso = f.Scrivi(b.cartella, "auto.tzv");

    EXPECT_EQ(t.FileParametriInvia(percorso), salvataggioRiuscito ? -1 : 0);
    // The fuel asked of the ECU by each block-2 write, and where the load and the save
    // stand among them.
    std::vector<std::string> passi;
    for (const auto& x : b.sim->Scambi()) {
      const uint8_t cmd = static_cast<uint8_t>(x.Richiesta[3]);
      if (cmd == CMD_WRT_MEM2) passi.push_back("fuel " + std::to_string(static_cast<uint8_t>(x.Richiesta[4])));
      if (cmd == CMD_WRT_MEM3) passi.push_back("load");
      if (cmd == CMD_READ_TBL_COR && (passi.empty() || passi.back() != "read back")) passi.push_back("read back");
      if (cmd == CMD_SAVE_FLASH && (passi.empty() || passi.back() != "flash")) passi.push_back("flash");
    }
    std::vector<std::string> attesi = {"fuel 0", "fuel 0", "load", "read back", "flash"};
    if (salvataggioRiuscito) attesi.push_back("fuel 3");
    EXPECT_EQ(passi, attesi) << salvataggioRiuscito;
    // The table is read back once, in its four parts: nothing writes it after the load.
    const std::vector<uint8_t> comandi = b.Comandi();
    EXPECT_EQ(std::count(comandi.begin(), comandi.end(), CMD_READ_TBL_COR), ModZU315::PARTI_CORREZIONE);
    const MemoriaEcu dopo = Memoria(*b.sim);
    EXPECT_EQ(static_cast<uint8_t>(dopo.Blocco2[B2::CARBURANTE_ATTUALE]), salvataggioRiuscito ? 3 : 0);
    AttesoDalFile(f, dopo);
    EXPECT_EQ(vista.Chiamate("FermaTimer2"), 1);
    EXPECT_TRUE(vista.Timer2Attivo);
    EXPECT_EQ(vista.CaptionFinestra, " - Release  ver 02.02.00 - 14/12/2010  - [" + percorso + "]");
    EXPECT_EQ(vista.Chiamate("PlottaMatricePuntiMod 0"), 1);  // the table read back in both
    EXPECT_TRUE(b.c->Dati.RicaricaPagineBlocco3);
  }
}

// Saved from one ECU, loaded into another: the second ends with the first's blocks,
// tables, correction and corrected samples, its own service history kept.
TEST(ConfigurazioneEcu, SalvataggioECaricamentoTraDueEcu) {
  BancoEcu b;
  b.Accedi([](SimEcu::ModelloSecondaLinea& e) {
    e.Blocco3()[B3::TIPO_INIETTORE] = 5;
    e.Blocco7()[40] = 0x55;
    for (int k = 0; k < 4; ++k) e.Tabelle().ImpostaDatiCampioni(static_cast<Tabelle::Campioni>(k), Sequenza(240, k, 3));
    e.Tabelle().ImpostaDatiCompensazione(Tabelle::Pressione, Sequenza(64, 0, 0) .replace(0, 2, "\xD0\x07"));
    e.Tabelle().ImpostaCorrezione(10, 25);
  });
  b.Prepara();
  const MemoriaEcu sorgente = Memoria(*b.sim);
  const std::string percorso = b.cartella.File("salvata.tzv");
  ASSERT_TRUE(ModZU315::SalvaFileConfigurazione(*b.c, percorso));
  const std::string testo = LeggiTutto(percorso);
  F::ContenutoFileConfigurazione letto;
  F::GuastoFileConfigurazione errore;
  ASSERT_TRUE(F::Leggi(testo, letto, errore)) << errore.Sezione;
  // The sample tables were read from the ECU for the file (petrol, history, gas,
  // corrected in file order).
  EXPECT_EQ(F::LeggiCampioni(testo)[F::CAMPIONI_BENZINA], sorgente.Campioni[Tabelle::Benzina]);
  EXPECT_EQ(F::LeggiCampioni(testo)[F::CAMPIONI_STORICO], sorgente.Campioni[Tabelle::Storico]);
  EXPECT_EQ(F::LeggiCampioni(testo)[F::CAMPIONI_GAS], sorgente.Campioni[Tabelle::Gas]);

  // Another ECU: other blocks and tables, other service hours.
  b.Accedi([](SimEcu::ModelloSecondaLinea& e) {
    e.Blocco3()[B3::TIPO_INIETTORE] = 1;
    e.Blocco7()[40] = 0;
    Parola(e.Blocco2(), B2::ORE_GAS, 4321);
    e.Tabelle().ImpostaDatiCompensazione(Tabelle::Pressione, std::string(64, '\0'));
    e.Tabelle().ImpostaCorrezione(10, 0);
  });
  b.Prepara();
  EXPECT_EQ(ModZU315::CaricaFileConfigurazione(*b.c, percorso), -1);
  const MemoriaEcu dopo = Memoria(*b.sim);
  EXPECT_EQ(Hex(dopo.Blocco3), Hex(sorgente.Blocco3));
  EXPECT_EQ(Hex(dopo.Blocco7), Hex(sorgente.Blocco7));
  EXPECT_EQ(LeggiParola(dopo.Blocco2, B2::ORE_GAS), 4321);
  EXPECT_EQ(Hex(dopo.Compensazioni[Tabelle::Pressione]), Hex(sorgente.Compensazioni[Tabelle::Pressione]));
  EXPECT_EQ(dopo.Correzione, sorgente.Correzione);
  EXPECT_EQ(Hex(dopo.Campioni[Tabelle::Corretti]), Hex(sorgente.Campioni[Tabelle::Corretti]));
}

// How long a whole online load takes against the time its frames spend on the wire
// (38400 baud, the tool's pause after each byte sent, the ECU's own pace).
TEST(ConfigurazioneEcu, PrestazioniDelCaricamento) {
  BancoEcu b;
  b.Prepara();
  const MemoriaEcu prima = Memoria(*b.sim);
  const std::string percorso = FileDiProva(prima.Blocco2, prima.Blocco3).Scrivi(b.cartella, "auto.tzv");
  const auto inizio = std::chrono::steady_clock::now();
  ASSERT_EQ(ModZU315::CaricaFileConfigurazione(*b.c, percorso), -1);
  const double durataMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
  size_t byte = 0, richiesta = 0, frame = 0;
  for (const auto& x : b.sim->Scambi()) {
    if (static_cast<uint8_t>(x.Richiesta[3]) == CMD_GET_ECO) continue;
    byte += x.Richiesta.size() + x.Risposta.size();
    richiesta += x.Richiesta.size();
    ++frame;
  }
  // On a real line every byte takes its 10 bits at 38400 baud, and the tool pauses
  // after each byte it sends.
  const double filoMs = static_cast<double>(byte) * 10 / 38.4;
  const double pauseMs = static_cast<double>(richiesta) * b.c->Comm.AttesaByteTx_usec / 1000;
  std::printf("[ figures ] whole load: %zu frames, %zu bytes (%zu sent); on the wire %.0f ms + the tool's byte pauses "
              "%.0f ms = %.0f ms; the load took %.0f ms (%.2fx)\n",
              frame, byte, richiesta, filoMs, pauseMs, filoMs + pauseMs, durataMs, durataMs / (filoMs + pauseMs));
  EXPECT_LT(durataMs, (filoMs + pauseMs + frame * 50.0) * LimitiTempo::LENTEZZA);
}

// The two shipped fuel defaults, as the tool loads them from its own folder: whole,
// and what they hold reaches the simulated ECU (made for 4 coils, so nothing is fitted);
// the hours restart, the CNG default says CNG.
TEST(ConfigurazioneEcu, DefaultInstallatiNellEcu) {
  for (const char* nome : {"Default.Xar", "DefaultCng.Xar"}) {
    BancoEcu b;
    const std::string testo = LeggiTutto(std::string(GSK_SOURCE_DIR) + "/data/ZU740/LNG/" + nome);
    F::ContenutoFileConfigurazione letto;
    F::GuastoFileConfigurazione errore;
    ASSERT_TRUE(F::Leggi(testo, letto, errore)) << nome << ": " << errore.Sezione;
    ASSERT_TRUE(letto.HaCompSmag) << nome;
    b.cartella.Scrivi(std::string("LNG/") + nome, testo);
    b.Prepara();
    EXPECT_EQ(ModZU315::CaricaFileConfigurazione(*b.c, b.c->CartellaRadice + "\\LNG\\" + nome), -1) << nome;
    EXPECT_EQ(b.Comandi(), FRAME_DEL_CARICAMENTO) << nome;
    const MemoriaEcu m = Memoria(*b.sim);
    const F::DatiFileConfigurazione& d = letto.Dati;
    EXPECT_EQ(Hex(m.Blocco3), Hex(d.Blocco3)) << nome;
    EXPECT_EQ(Hex(m.Blocco7), Hex(d.Blocco7)) << nome;
    EXPECT_EQ(Hex(m.Compensazioni[Tabelle::TempGas]), Hex(d.CompTempGas)) << nome;  // its last pair unused
    EXPECT_EQ(Hex(m.Compensazioni[Tabelle::TempRid]), Hex(d.CompTempRid)) << nome;
    EXPECT_EQ(Hex(m.Compensazioni[Tabelle::Pressione]), Hex(d.CompPress)) << nome;
    EXPECT_EQ(Hex(m.Compensazioni[Tabelle::Smagrimento]), Hex(d.CompSmag)) << nome;
    EXPECT_EQ(m.Correzione[183], static_cast<int16_t>(Numeri::ArrotondaPari(d.Correzione[183] * 1000))) << nome;
    EXPECT_EQ(LeggiParola(m.Blocco2, B2::ORE_GAS), 0xFFFF) << nome;
    EXPECT_EQ(LeggiParola(m.Blocco2, B2::ORE_BENZINA), 0xFFFF) << nome;
    EXPECT_EQ((static_cast<uint8_t>(m.Blocco3[B3::OPZIONI]) & B3::BIT_METANO) != 0,
              std::string(nome) == "DefaultCng.Xar")
        << nome;
    EXPECT_TRUE(b.messaggi.Mostrati().empty()) << nome;
  }
}

namespace {

// The ECU's memory as named zones of bytes (the correction table as its words, low
// byte first), so that an action can be checked byte for byte in every block and table.
using Zone = std::map<std::string, std::string>;

Zone ZoneDi(const MemoriaEcu& m) {
  Zone z;
  z["block 2"] = m.Blocco2;
  z["block 3"] = m.Blocco3;
  z["block 7"] = m.Blocco7;
  const char* compensazioni[] = {"reducer-temperature table", "gas-temperature table", "pressure table",
                                 "lean-out table"};
  const char* campioni[] = {"petrol samples", "gas samples", "sample history", "corrected samples"};
  for (int k = 0; k < 4; ++k) {
    z[compensazioni[k]] = m.Compensazioni[k];
    z[campioni[k]] = m.Campioni[k];
  }
  std::string parole;
  for (int16_t w : m.Correzione) {
    parole.append(2, '\0');
    Parola(parole, parole.size() - 2, w);
  }
  z["correction table"] = parole;
  return z;
}

// What the file holds, zone by zone, as an ECU should hold it.
Zone ZoneDelFile(const FileDiProva& f) {
  MemoriaEcu m;
  m.Blocco2 = f.d.Blocco2;
  m.Blocco3 = f.d.Blocco3;
  m.Blocco7 = f.d.Blocco7;
  m.Compensazioni[Tabelle::TempGas] = f.d.CompTempGas;
  m.Compensazioni[Tabelle::TempRid] = f.d.CompTempRid;
  m.Compensazioni[Tabelle::Pressione] = f.d.CompPress;
  m.Compensazioni[Tabelle::Smagrimento] = f.d.CompSmag;
  m.Campioni[Tabelle::Benzina] = f.d.Campioni[F::CAMPIONI_BENZINA];
  m.Campioni[Tabelle::Gas] = f.d.Campioni[F::CAMPIONI_GAS];
  m.Campioni[Tabelle::Storico] = f.d.Campioni[F::CAMPIONI_STORICO];
  m.Campioni[Tabelle::Corretti] = f.d.Campioni[F::CAMPIONI_CORRETTI];
  for (size_t k = 0; k < 192; ++k) m.Correzione[k] = f.ParolaCorrezione(k);
  return ZoneDi(m);
}

// A difference the test allows: `n` bytes of a zone from `da` are expected as `fonte`
// holds them; printed with its reason when it is one.
void Ammetti(Zone& atteso, const Zone& fonte, const std::string& zona, size_t da, size_t n, const std::string& motivo) {
  std::string& a = atteso.at(zona);
  const std::string& s = fonte.at(zona);
  if (a.compare(da, n, s, da, n) == 0) return;
  a.replace(da, n, s, da, n);
  const std::string dove = n == 1 ? "byte " + std::to_string(da)
                                  : "bytes " + std::to_string(da) + ".." + std::to_string(da + n - 1);
  std::printf("[ allowed  ] %s, %s: %s\n", zona.c_str(), dove.c_str(), motivo.c_str());
}
void AmmettiTutto(Zone& atteso, const Zone& fonte, const std::string& zona, const std::string& motivo) {
  Ammetti(atteso, fonte, zona, 0, std::max(atteso.at(zona).size(), fonte.at(zona).size()), motivo);
}

// Every zone byte for byte; a failure names the zone and the bytes that differ.
void Confronta(const Zone& atteso, const Zone& dopo, const std::string& caso) {
  for (const auto& [zona, byte] : atteso) {
    const std::string& d = dopo.at(zona);
    std::string diversi;
    for (size_t i = 0; i < std::max(byte.size(), d.size()); ++i)
      if (i >= byte.size() || i >= d.size() || byte[i] != d[i]) diversi += " " + std::to_string(i);
    EXPECT_TRUE(diversi.empty()) << caso << ": " << zona << " differs at bytes" << diversi << "\n  expected "
                                 << Hex(byte) << "\n  found    " << Hex(d);
  }
}

// Block 2's service history as `fonte` holds it (hours, next service, first check,
// check count, interval, the two service bits): what a ".tzv" never takes from its file.
void AmmettiServizio(Zone& atteso, const Zone& fonte, const std::string& di) {
  for (size_t pos : {B2::ORE_GAS, B2::ORE_PROSSIMO_SERVICE, B2::ORE_BENZINA})
    Ammetti(atteso, fonte, "block 2", pos, 2, "the hours of " + di + " stay (a .tzv keeps its service history)");
  for (size_t pos : {B2::PRIMO_CONTROLLO, B2::NUMERO_CONTROLLI, B2::INTERVALLO_MANUTENZIONE})
    Ammetti(atteso, fonte, "block 2", pos, 1, "the service settings of " + di + " stay");
  std::string& b = atteso.at("block 2");
  constexpr uint8_t SERVICE = B2::BIT_AVVISO_SERVICE | B2::BIT_CONTROLLO_FATTO;
  const auto nuove = static_cast<char>((static_cast<uint8_t>(b[B2::OPZIONI]) & ~SERVICE) |
                                       (static_cast<uint8_t>(fonte.at("block 2")[B2::OPZIONI]) & SERVICE));
  if (nuove != b[B2::OPZIONI]) {
    b[B2::OPZIONI] = nuove;
    std::printf("[ allowed  ] block 2, byte %zu: the two service bits of %s stay\n", B2::OPZIONI, di.c_str());
  }
}

// What an online load of a ".tzv" leaves in the ECU beside the file: the car's service
// history and its own fuel and mode in block 2, the gas-temperature table's last pair
// cleared; after a whole load the other samples cleared, else the samples as they were.
Zone AttesoDopoCaricamento(const FileDiProva& f, const Zone& prima, bool finoAiCampioni = true) {
  Zone atteso = ZoneDelFile(f);
  AmmettiServizio(atteso, prima, "the car");
  Ammetti(atteso, prima, "block 2", B2::CARBURANTE_RICHIESTO, 2,
          "the fuel asked and running are the car's, not the file's");
  Ammetti(atteso, prima, "block 2", B2::MODO_ECU, 1, "the ECU's mode is its own");
  Zone zeri = atteso;
  for (const char* z : {"petrol samples", "gas samples", "sample history"}) zeri.at(z).assign(240, '\0');
  zeri.at("gas-temperature table").replace(30, 2, 2, '\0');
  Ammetti(atteso, zeri, "gas-temperature table", 30, 2, "the load sends the last pair cleared");
  if (finoAiCampioni) {
    for (const char* z : {"petrol samples", "gas samples", "sample history"})
      AmmettiTutto(atteso, zeri, z, "the load clears the ECU's other samples");
  } else {
    for (const char* z : {"petrol samples", "gas samples", "sample history", "corrected samples"})
      AmmettiTutto(atteso, prima, z, "the load stopped before the samples");
  }
  return atteso;
}

std::string RichiestoECorrente(const MemoriaEcu& m) {
  return std::to_string(static_cast<uint8_t>(m.Blocco2[B2::CARBURANTE_RICHIESTO])) + "/" +
         std::to_string(static_cast<uint8_t>(m.Blocco2[B2::CARBURANTE_ATTUALE]));
}

}  // namespace

// A load ends on the fuel the car was on before it, whatever fuel the file was saved
// with asked; everything else of the file goes in.
TEST(ConfigurazioneEcu, CaricamentoFinisceSulCarburanteDiPrima) {
  const struct {
    const char* Caso;
    uint8_t Carburante;     // the car's before the load (asked and running)
    uint8_t RichiestoFile;  // the fuel asked in the file's block 2
    uint8_t StatiFile;      // the file's injector states (saved: not petrol is 1)
  } casi[] = {
      // Saved with gas asked while the engine still ran on petrol (a cold engine).
      {"on gas, file asking gas", 3, 3, 0},
      {"on gas, file saved on gas", 3, 3, 1},
      {"on petrol, file asking gas", 0, 3, 1},
      {"on gas, file on petrol", 3, 0, 0},
  };
  for (const auto& k : casi) {
    BancoEcu b;
    VistaFinta vista;
    TrasferimentiParametri t(*b.c, vista);
    b.Accedi([&](SimEcu::ModelloSecondaLinea& e) {
      e.AvviaMotore([] { return int64_t{10'000'000}; });
      e.Blocco2()[B2::CARBURANTE_RICHIESTO] = static_cast<char>(k.Carburante);
      e.Blocco2()[B2::CARBURANTE_ATTUALE] = static_cast<char>(k.Carburante);
    });
    b.Prepara();
    const MemoriaEcu prima = Memoria(*b.sim);
    FileDiProva f(prima.Blocco2, prima.Blocco3);
    f.d.Blocco2[B2::CARBURANTE_RICHIESTO] = static_cast<char>(k.RichiestoFile);
    f.d.Blocco2[B2::CARBURANTE_ATTUALE] = 0;  // as every saved file says
    for (size_t e = 0; e < 4; ++e) f.d.Blocco3[CampiSecondaLinea::Cilindro(B3::STATO_INIETTORI, e, 1)] = k.StatiFile;
    std::printf("[ case     ] %s\n", k.Caso);

    EXPECT_EQ(t.FileParametriInvia(f.Scrivi(b.cartella, "auto.tzv")), -1) << k.Caso;
    const MemoriaEcu dopo = Memoria(*b.sim);
    EXPECT_EQ(RichiestoECorrente(dopo), RichiestoECorrente(prima)) << k.Caso;
    // The load's own block-2 write (the last before block 3's) asks the fuel the car is
    // on at that moment: petrol, after the switch before the load or of its own.
    int chiesto = -1;
    for (const auto& x : b.sim->Scambi()) {
      const auto cmd = static_cast<uint8_t>(x.Richiesta[3]);
      if (cmd == CMD_WRT_MEM3) break;
      if (cmd == CMD_WRT_MEM2) chiesto = static_cast<uint8_t>(x.Richiesta[4]);
    }
    EXPECT_EQ(chiesto, 0) << k.Caso;
    Confronta(AttesoDopoCaricamento(f, ZoneDi(prima)), ZoneDi(dopo), k.Caso);
    EXPECT_TRUE(b.messaggi.Mostrati().empty()) << k.Caso;
  }
}

// The ECU answers the correction table's writes but keeps other entries: the load
// says which, fails, and goes no further (no clears of the samples, no flash save);
// the file is not sent again by itself.
TEST(ConfigurazioneEcu, CorrezioneNonTenutaDallEcu) {
  const struct {
    const char* Caso;
    std::optional<size_t> VoceAlterata, ParteIgnorata;
    const char* Voci;
    const char* NonCaricato = "auto.tzv was not loaded";
    bool Italiano = false;
  } casi[] = {
      {"one entry stored one higher", 100, std::nullopt, "(entry 100 read back"},
      {"a part not stored", std::nullopt, 48, "(entries 48 to 95 read back"},
      {"both, in Italian", 100, 48, "(rilettura diversa dalla scrittura: voci da 48 a 95 e 100).",
       "auto.tzv non \xE8 stato caricato", true},
  };
  for (const auto& k : casi) {
    BancoEcu b;
    if (k.Italiano) b.c->Dizionario.TestiDizionario = DizionariInstallati::Voci("Italiano.diz");
    VistaFinta vista;
    TrasferimentiParametri t(*b.c, vista);
    b.Accedi([&](SimEcu::ModelloSecondaLinea& e) {
      for (int c = 0; c < 4; ++c)
        e.Tabelle().ImpostaDatiCampioni(static_cast<Tabelle::Campioni>(c), Sequenza(240, c, 7));
      e.Tabelle().ImpostaVoceAlterata(k.VoceAlterata);
      e.Tabelle().ImpostaParteIgnorata(k.ParteIgnorata);
    });
    b.Prepara();
    const MemoriaEcu prima = Memoria(*b.sim);
    const FileDiProva f(prima.Blocco2, prima.Blocco3);
    const std::string percorso = f.Scrivi(b.cartella, "auto.tzv");
    std::printf("[ case     ] %s\n", k.Caso);

    t.AccodaConfigurazione(percorso);
    t.InviaFileInAttesa();
    EXPECT_TRUE(t.FileConfigurazioneInAttesa().empty()) << k.Caso;
    EXPECT_FALSE(t.InvioInCorso) << k.Caso;
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u) << k.Caso;
    const std::string& testo = b.messaggi.Mostrati()[0].Testo;
    EXPECT_NE(testo.find(k.Voci), std::string::npos) << testo;
    EXPECT_NE(testo.find(k.NonCaricato), std::string::npos) << testo;
    std::printf("[ message  ] %s\n", testo.c_str());
    const std::vector<uint8_t> comandi = b.Comandi();
    for (uint8_t vietato : {CMD_SAVE_FLASH, CMD_CANC_SMPL_GAS, CMD_CANC_SMPL_BNZ, CMD_CANC_ISTO, CMD_WRIT_CAMP_RIS})
      EXPECT_EQ(std::count(comandi.begin(), comandi.end(), vietato), 0) << k.Caso << ": " << int(vietato);
    int salvataggi = -1;
    b.Accedi([&](SimEcu::ModelloSecondaLinea& e) { salvataggi = e.Salvataggi(); });
    EXPECT_EQ(salvataggi, 0) << k.Caso;

    // The blocks and compensation tables went in before the table; the samples stay
    // the ECU's; the correction table holds what the ECU kept.
    const Zone zonePrima = ZoneDi(prima), zoneDopo = ZoneDi(Memoria(*b.sim));
    Zone atteso = AttesoDopoCaricamento(f, zonePrima, false);
    if (k.VoceAlterata) Ammetti(atteso, zoneDopo, "correction table", 2 * *k.VoceAlterata, 2, "the ECU's fault");
    if (k.ParteIgnorata)
      Ammetti(atteso, zonePrima, "correction table", 2 * *k.ParteIgnorata, 96,
              "the ECU's fault: the part kept as it was");
    Confronta(atteso, zoneDopo, k.Caso);
  }
}

// Offline, another vehicle's file loaded into the window (as the 1 ms timer does) and
// saved again gives that file back, block 7 included, not the block 7 of the ECU the
// window held before; nothing reaches the ECU meanwhile.
TEST(ConfigurazioneEcu, CaricamentoESalvataggioOffline) {
  BancoEcu b;
  VistaFinta vista;
  TrasferimentiParametri t(*b.c, vista);
  b.Accedi([](SimEcu::ModelloSecondaLinea& e) {
    e.Blocco7()[CampiSecondaLinea::Blocco7::TIPO_SEQUENZA] = 2;
    e.Blocco7()[5] = 3;
  });
  b.Prepara();
  const MemoriaEcu prima = Memoria(*b.sim);
  FileDiProva f(prima.Blocco2, prima.Blocco3);
  // Word tables inside the writer's ranges (axis values, then corrections of -100..100).
  for (std::string* tabella : {&f.d.CompPress, &f.d.CompSmag})
    for (size_t e = 0; e < 32; ++e)
      Parola(*tabella, 2 * e, e % 2 ? static_cast<int>(e) - 50 : static_cast<int>(e) * 100);
  ASSERT_NE(Hex(f.d.Blocco7), Hex(b.c->Dati.Blocco7));
  // Written as this locale writes decimals, so that only what the load changes differs.
  const std::string a = f.Scrivi(b.cartella, "a.tzv", b.c->SeparatoreDecimale);

  b.c->Comm.ComState = COM_OFFLINE;
  b.sim->AzzeraScambi();
  t.AccodaConfigurazione(a);
  t.CaricaFileInAttesaOffline();
  const std::string percorsoB = b.cartella.File("b.tzv");
  ASSERT_TRUE(ModZU315::SalvaFileConfigurazione(*b.c, percorsoB));
  EXPECT_TRUE(b.messaggi.Mostrati().empty());

  const auto righeA = ModCript::DividiRighe(LeggiTutto(a));
  const auto righeB = ModCript::DividiRighe(LeggiTutto(percorsoB));
  ASSERT_EQ(righeB.size(), righeA.size());
  for (size_t i = 0; i < righeA.size(); ++i) {
    if (righeA[i] == righeB[i]) continue;
    if (i == 1) {
      std::printf("[ allowed  ] line 2: the save's own title, date and time\n");
      continue;
    }
    if (righeA[i].rfind("B2", 0) == 0 && righeB[i].rfind("B2", 0) == 0) {
      // Block 2 byte for byte: a ".tzv" keeps the service history the window held.
      Zone atteso{{"block 2", ModGlobFunct::ConvertiEsadecimaleInTesto(righeA[i].substr(2))}};
      AmmettiServizio(atteso, {{"block 2", prima.Blocco2}}, "the vehicle the window held");
      Confronta(atteso, {{"block 2", ModGlobFunct::ConvertiEsadecimaleInTesto(righeB[i].substr(2))}}, "offline");
      continue;
    }
    ADD_FAILURE() << "line " << i + 1 << " (after " << righeA[i - 1] << ")\n  loaded " << righeA[i] << "\n  saved  "
                  << righeB[i];
  }
  // The ECU heard nothing and holds what it held.
  EXPECT_TRUE(b.Comandi().empty());
  Confronta(ZoneDi(prima), ZoneDi(Memoria(*b.sim)), "offline");
}
