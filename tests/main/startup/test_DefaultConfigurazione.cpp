// The shipped configuration files of data/lng: the LPG and CNG defaults, a preset, and
// the "-RETTA" variants of the two defaults (the same ECU working with a correction
// line), made by the memory writer from a simulated ECU that holds their values.
//
// The files are generated here and compared with the shipped ones section by
// section ("[INFO]" carries the date of its making and is left out). To make them
// again after a change of values or of the block layout, run
//   GSK_RIGENERA_CONFIGURAZIONI=1 build/tests/main/startup/test_main_startup_configurazione
// with --gtest_filter='DefaultConfigurazione.*': it writes them into the source
// tree's data/lng.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/ModCript.h"
#include "common/platform/File.h"
#include "main/link/ModRetta.h"
#include "main/link/TabellaRetta.h"
#include "main/pages/autocal/CalcoliTaratura.h"
#include "main/pages/map/LogicaCarburazione.h"
#include "main/pages/map/LogicaRetta.h"
#include "main/pages/switching/FrmSelezAlim.h"
#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/FileCoefficienti.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/PresetConfigurazione.h"
#include "main/startup/SalvaConfigurazione.h"
#include "tests/main/startup/BancoConfigurazione.h"

using namespace FileConfigurazione;

namespace {

// A correction line: nine pivots (positions in 0.128 ms steps, factor 128 = 1.0), the
// reference slope and the offset in us (block 15 element 73).
struct LineaCorrezione {
  std::array<int32_t, 9> Posizioni;
  std::array<int32_t, 9> Valori;
  int32_t Alfa;
  int32_t Offset;
};

// Invented lines, none from a calibrated car: the line editor's default pivot
// positions (0 to 20 ms), a few percent richer at short injection times falling to a
// few percent leaner at full load, slope 1.0; the offset is what a typical idle
// correction of the fuel leaves above the injector's own number (LPG 1000 + 400 us,
// CNG 0 + 600 us), so that a calibration from it scales the line by about 1.
const LineaCorrezione LINEA_LPG{{0, 19, 38, 57, 76, 95, 114, 133, 156},
                                {138, 138, 134, 131, 129, 127, 125, 124, 122}, 128, 400};
const LineaCorrezione LINEA_CNG{{0, 19, 38, 57, 76, 95, 114, 133, 156},
                                {144, 144, 139, 135, 132, 129, 127, 125, 123}, 128, 600};

struct FilePredefinito {
  std::string Nome;  // without extension
  bool Cng;
  bool Turbo;
  int32_t Id;        // system configuration id (block 15 element 47)
  std::string Note;
  const LineaCorrezione* Linea = nullptr;  // a line ECU (ByteConfig byte 15 bit 2), else a map one
};

// A "-RETTA" variant keeps its default's id: it is the same system with a line, and
// the switching page shows that system for an ECU loaded from it.
const FilePredefinito FILE_PREDEFINITI[] = {
    {"06 LPG_LVR21-MAPPA", false, false, 6, "LPG default: 4 cylinders, map calibration, injector Rail IG1 Horizon"},
    {"02 CNG_NVR21", true, false, 2, "CNG default: 4 cylinders, map calibration, injector Matrix HD 344"},
    {"10 LPG_TURBO", false, true, 10, "LPG turbo: 4 cylinders, map calibration, 4 bar MAP sensor"},
    {"06 LPG_LVR21-RETTA", false, false, 6, "LPG default: 4 cylinders, line calibration, injector Rail IG1 Horizon",
     &LINEA_LPG},
    {"02 CNG_NVR21-RETTA", true, false, 2, "CNG default: 4 cylinders, line calibration, injector Matrix HD 344",
     &LINEA_CNG},
};

// The comment lines at the head of every shipped file (the readers skip them).
const char* const INTESTAZIONE =
    "; Configuration file shipped with the program, made by its own writer from a simulated ECU.\r\n"
    "; Every value in it was chosen for this project (none comes from a calibrated car):\r\n"
    "; 4 cylinders and coils, map factor 1.0 everywhere, no compensation, no lambda emulation,\r\n"
    "; injector and level-sensor data from the table file, axes of 24 rpm rows (0 to 7488 rpm)\r\n"
    "; and 23 injection-time columns (0 to 20 ms). Lines that begin with ';' are no key.\r\n";
// In a line file the map's words give way to the line's values.
const char* const RIGA_MAPPA = "; 4 cylinders and coils, map factor 1.0 everywhere,";

std::string RigaLinea(const LineaCorrezione& l) {
  auto elenco = [](const std::array<int32_t, 9>& v) {
    std::string t;
    for (int32_t x : v) t += (t.empty() ? "" : " ") + std::to_string(x);
    return t;
  };
  return "; 4 cylinders and coils, a correction line: pivots at steps of 0.128 ms " + elenco(l.Posizioni) +
         ",\r\n; factors (128 = 1.0) " + elenco(l.Valori) + ", slope " + std::to_string(l.Alfa) + ", offset " +
         std::to_string(l.Offset) + " us,";
}

// The line as the line editor writes it: the table built from the pivots (steps
// outside them at 1.0), packed into the map, its offset into block 15 element 73 as
// the table's build leaves it, and ByteConfig byte 15 bit 2.
ParametriRetta Parametri(const LineaCorrezione& l) {
  ParametriRetta r;
  for (size_t i = 0; i < 9; ++i) {
    r.PosizioniPivot[i] = l.Posizioni[i];
    r.ValoriPivot[i] = l.Valori[i];
  }
  r.AlfaRetta = l.Alfa;
  r.OffsetRetta = l.Offset;
  return r;
}

void ImpostaLinea(BancoEcu& ecu, const LineaCorrezione& l) {
  TabellaCorrezioni tabella{};
  for (int32_t e = 0; e <= ModRetta::ULTIMO_PASSO_RETTA; ++e) tabella[static_cast<size_t>(e)] = 128;
  ParametriRetta r = Parametri(l);
  ListaScrittura lista15;
  ASSERT_TRUE(ModRetta::CalcolaTabellaDaRetta(tabella, r, lista15));
  ASSERT_EQ(lista15.size(), 1u);
  MatriceMappa mappa{};
  ModRetta::CompattaTabellaInMatrice(mappa, tabella);
  SimEcu::ModelloEcu& sim = ecu.Simulatore();
  sim.ImpostaDatiZona(SimEcu::Zona::MappaGas, 0, ModBlck::MappaInMemoria(mappa));
  ecu.ImpostaElemento(BLOCCO_SERVIZIO, lista15[0].Elemento, lista15[0].Valore);
  std::string zona5 = sim.DatiZona(SimEcu::Zona::Zona5);
  zona5[15] = static_cast<char>(static_cast<uint8_t>(zona5[15]) | 0x04);
  sim.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, zona5);
}

// Element values (raw, as the ECU stores them) of a sensible default ECU.
void ImpostaEcuPredefinita(BancoEcu& ecu, const FilePredefinito& f) {
  SimEcu::ModelloEcu& sim = ecu.Simulatore();
  for (int b = 1; b < NUMERO_BLOCCHI; ++b) sim.ImpostaDatiBlocco(b, std::string(sim.DatiBlocco(b).size(), '\0'));
  const int32_t iniettore = f.Cng ? 21 : 1;  // [InjType_021] CNG only, [InjType_001] both fuels
  const std::initializer_list<std::pair<int32_t, int32_t>> blocco3 = {
      {0, 4}, {1, 4}, {2, 35}, {3, 65535}, {4, iniettore}, {5, 2},
      {6, f.Cng ? 1200 : 1800}, {7, f.Cng ? 50 : 40}, {8, f.Cng ? 50 : 60},  // peak, PWM off, PWM on
      {16, 1}, {15, 1}, {14, 1}, {13, 1},                                     // cylinders 1-4, start state
      {25, 1}, {27, 40}, {28, 205}, {29, 410}, {30, 615}, {31, 820}, {32, 980},  // [GasLevel_01]
      {33, (f.Cng ? 0x20 : 0) | (f.Turbo ? 0x40 : 0) | 0x04},
      {34, 300}, {35, 65535}, {36, f.Cng ? 1000 : 1496}, {37, 65535},  // forced change-over off
      {38, 0}, {41, 100}, {42, 1}, {46, 0}, {47, f.Cng ? 2 : (f.Turbo ? 1 : 0)},
      {48, 10}, {49, 15}, {51, 5}};
  for (auto [k, v] : blocco3) ecu.ImpostaElemento(BLOCCO_CONFIGURAZIONE, k, v);
  ecu.ImpostaElemento(BLOCCO_COLLAUDO, 6, 8);  // an 8-channel ECU
  for (int32_t k = 0; k < 15; ++k)             // axis points every 0.2 bar, no correction
    for (int32_t b : {BLOCCO_COMP_PRESSIONE, BLOCCO_COMP_SMAGRIMENTO, BLOCCO_COMP_MULTIAIR})
      ecu.ImpostaElemento(b, 2 * k, 200 * k);
  ecu.ImpostaElemento(BLOCCO_OBD_DATA, 82, 5);  // slowing time 30, 8 petrol cycles
  ecu.ImpostaElemento(BLOCCO_OBD_DATA, 83, 8);
  const std::initializer_list<std::pair<int32_t, int32_t>> blocco15 = {
      {0, f.Cng ? 0 : 1000}, {47, f.Id}, {71, 127}, {74, 200}};  // dead time, id, heating off
  for (auto [k, v] : blocco15) ecu.ImpostaElemento(BLOCCO_SERVIZIO, k, v);
  for (int32_t c = 0; c < 8; ++c) ecu.ImpostaElemento(BLOCCO_SERVIZIO, 6 + c, c);  // normal sequence
  for (int32_t k = 15; k <= 46; ++k) ecu.ImpostaElemento(BLOCCO_SERVIZIO, k, (k >= 19 && k <= 22) ? 0 : 3);

  sim.ImpostaDatiZona(SimEcu::Zona::MappaGas, 0, std::string(552, static_cast<char>(128)));
  sim.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, std::string(16, '\0'));
  const uint8_t rpm[24] = {0, 9, 12, 15, 18, 23, 28, 32, 37, 42, 46, 51, 56, 60, 65, 70, 75, 79, 84, 89, 93, 101, 109, 117};
  const uint8_t tempo[23] = {0, 11, 15, 19, 23, 27, 31, 35, 39, 43, 47, 54, 62, 70, 78, 85, 93, 101, 109, 117, 125, 140, 156};
  auto vettore = [](const uint8_t* punti, size_t n, size_t voci) {
    std::string v(voci, '\0');
    for (size_t k = 0; k < n; ++k)
      for (size_t i = punti[k]; i < (k + 1 < n ? punti[k + 1] : voci); ++i) v[i] = static_cast<char>(k);
    return v;
  };
  sim.ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 0, vettore(rpm, 24, 128));
  sim.ImpostaDatiZona(SimEcu::Zona::VettoreTempoInj, 0, vettore(tempo, 23, 180));
  if (f.Linea) ImpostaLinea(ecu, *f.Linea);
}

std::string Genera(const FilePredefinito& f) {
  BancoConfigurazione banco;
  ImpostaEcuPredefinita(banco.Ecu, f);
  EXPECT_TRUE(banco.LeggiTuttoDaEcu());
  banco.Contesto.NoteConfigurazione = f.Note;
  std::string intestazione = INTESTAZIONE;
  if (f.Linea) intestazione.replace(intestazione.find(RIGA_MAPPA), std::string(RIGA_MAPPA).size(), RigaLinea(*f.Linea));
  return intestazione + ComponiTesto(ModMain::ContenutoDaMemoria(banco.Contesto));
}

std::string Dati(const std::string& nome) { return std::string(GSK_SOURCE_DIR) + "/data/lng/" + nome; }

}  // namespace

TEST(DefaultConfigurazione, IFileSpeditiSonoQuelliDelGeneratore) {
  const bool rigenera = std::getenv("GSK_RIGENERA_CONFIGURAZIONI") != nullptr;
  CartellaTemporanea cartella;
  for (const FilePredefinito& f : FILE_PREDEFINITI) {
    SCOPED_TRACE(f.Nome);
    const std::string testo = Genera(f);
    for (const char* estensione : {".xbm", ".xtz"}) {
      const std::string spedito = Dati(f.Nome + estensione);
      if (rigenera) {
        ASSERT_TRUE(Piattaforma::ScriviFileAtomico(spedito, testo));
      }
      const std::string generato = cartella.Scrivi(f.Nome + estensione, testo);
      std::optional<SezioniLette> a = LeggiSezioni(spedito), b = LeggiSezioni(generato);
      ASSERT_TRUE(a && b) << spedito;
      for (int s = SEZ_NOTE; s < NUMERO_SEZIONI; ++s) EXPECT_EQ(a->Valore(s), b->Valore(s)) << Sezione(s).Chiave;
    }
  }
}

TEST(DefaultConfigurazione, IDefaultSiCaricanoNelProgrammaENellEcu) {
  for (const FilePredefinito& f : FILE_PREDEFINITI) {
    SCOPED_TRACE(f.Nome);
    const std::string percorso = Dati(f.Nome + ".xbm");
    // Offline into the block table.
    BancoConfigurazione fuori;
    ASSERT_TRUE(fuori.CaricaFuoriLinea(percorso));
    const ModelloEcu& m = fuori.Modello;
    EXPECT_EQ(m.Valore(BLOCCO_SERVIZIO, 47), f.Id);
    EXPECT_EQ((m.Valore(BLOCCO_CONFIGURAZIONE, 33) & 0x20) != 0, f.Cng);
    EXPECT_EQ(m.Valore(BLOCCO_CONFIGURAZIONE, 1), 4);
    EXPECT_EQ(m.Valore(BLOCCO_CONFIGURAZIONE, 37), 65535 * 25);
    if (f.Linea) {
      // The line comes back as the editor wrote it.
      EXPECT_EQ(ModRetta::TipoMappaEcu(m.ByteConfig), TipoMappa::Retta);
      ParametriRetta r;
      ASSERT_TRUE(ModRetta::LeggiRettaDaTabella(fuori.Memorie.TabellaRetta, r, m));
      const ParametriRetta atteso = Parametri(*f.Linea);
      EXPECT_EQ(r.PosizioniPivot, atteso.PosizioniPivot);
      EXPECT_EQ(r.ValoriPivot, atteso.ValoriPivot);
      EXPECT_EQ(r.AlfaRetta, atteso.AlfaRetta);
      EXPECT_EQ(r.OffsetRetta, f.Linea->Offset);
    } else {
      EXPECT_EQ(ModRetta::TipoMappaEcu(m.ByteConfig), TipoMappa::Matrice);
      EXPECT_EQ(fuori.Memorie.MappaGas[22][23], 128);
    }
    EXPECT_EQ(fuori.Memorie.AsseRpm[23], 117);
    EXPECT_EQ(fuori.Memorie.AsseTempoInj[22], 156);
    EXPECT_EQ(FileConfigurazione::LeggiNote(percorso).value_or(""), f.Note) << "notes";
    EXPECT_TRUE(fuori.Messaggi.Mostrati().empty());

    // Into an ECU with 6 injector channels, as the preset it is.
    BancoConfigurazione banco;
    ASSERT_TRUE(banco.LeggiTuttoDaEcu());
    banco.Modello.ImpostaValore(BLOCCO_COLLAUDO, 6, 6);
    std::string errore;
    ASSERT_TRUE(ModMain::CaricaConfigurazioneInEcu(banco.Contesto, banco.Ponte, percorso, false,
                                                   ModoCaricamento::Configurazione, &errore))
        << errore;
    EXPECT_EQ(banco.Ecu.Elemento(BLOCCO_CONFIGURAZIONE, 1), 6);
    EXPECT_EQ(banco.Ecu.Elemento(BLOCCO_CONFIGURAZIONE, 4), f.Cng ? 21 : 1);
    EXPECT_EQ(banco.Ecu.Elemento(BLOCCO_SERVIZIO, 47), f.Id);
    const SimEcu::ModelloEcu& sim = banco.Ecu.Simulatore();
    EXPECT_EQ((static_cast<uint8_t>(sim.DatiZona(SimEcu::Zona::Zona5)[15]) & 0x04) != 0, f.Linea != nullptr);
    EXPECT_EQ(sim.DatiZona(SimEcu::Zona::MappaGas), ModBlck::MappaInMemoria(fuori.Memorie.MappaGas));
    EXPECT_EQ(banco.Ecu.Elemento(BLOCCO_SERVIZIO, 73), f.Linea ? f.Linea->Offset : 0);
  }
}

TEST(DefaultConfigurazione, LeTabelleIndicanoIDefaultSpeditiEGliElenchiLiTrovano) {
  for (const char* tabella : {"ConfigScBrm.ini", "ConfigTzr.ini"}) {
    SCOPED_TRACE(tabella);
    TabelleFile t;
    ModMain::LeggiRigheFile(Dati(tabella), t.RigheFileTabelle);
    MessaggiFinti messaggi;
    ModBlck::LeggiTipo_Inj_SensLevel_Lambda(t.RigheFileTabelle, t, std::string(GSK_SOURCE_DIR) + "/data", tabella);
    EXPECT_TRUE(Piattaforma::FileLeggibile(t.PercorsoDefaultLpg)) << t.PercorsoDefaultLpg;
    EXPECT_TRUE(Piattaforma::FileLeggibile(t.PercorsoDefaultCng)) << t.PercorsoDefaultCng;
  }
  BancoConfigurazione b;
  b.Contesto.CartellaRadice = std::string(GSK_SOURCE_DIR) + "/data";
  ElencoPreset e;
  ModMain::ElencaPreset(b.Contesto, e);
  EXPECT_EQ(e.ElencoNomiPreset, (std::vector<std::string>{"02 CNG_NVR21-RETTA", "02 CNG_NVR21", "06 LPG_LVR21-MAPPA",
                                                           "06 LPG_LVR21-RETTA", "10 LPG_TURBO"}));
  EXPECT_EQ(e.ElencoIdPreset, (std::vector<int32_t>{2, 2, 6, 6, 10}));
  b.Contesto.EstensionePreset = ".xtz";
  ModMain::ElencaPreset(b.Contesto, e);
  EXPECT_EQ(e.ElencoIdPreset, (std::vector<int32_t>{2, 2, 6, 6, 10}));
}

// The map method shapes the rebuilt map by the coefficient record of the ECU's
// configuration: every shipped default and preset, of both brands, finds its record
// among the shipped coefficient files, and the record keeps a flat map at any sane
// idle factor within a few percent of it.
TEST(DefaultConfigurazione, OgniPresetHaIlSuoRecordDiCoefficienti) {
  std::vector<RecCoefficienti> tabella;
  ASSERT_TRUE(ModMain::CercaFileCoefficienti(Dati(""), tabella));
  BancoConfigurazione b;
  std::vector<int32_t> id;
  for (const char* estensione : {".xbm", ".xtz"}) {
    const ElencoPreset e = ModMain::ElencaPreset(b.Modello, Dati(""), estensione);
    id.insert(id.end(), e.ElencoIdPreset.begin(), e.ElencoIdPreset.end());
  }
  for (const FilePredefinito& f : FILE_PREDEFINITI) id.push_back(f.Id);
  for (int32_t n : id) {
    SCOPED_TRACE(n);
    const RecCoefficienti* r = ModMain::TrovaCoefficienti(tabella, n);
    ASSERT_NE(r, nullptr);
    for (int32_t fattore : {64, 128, 230}) {
      std::array<int32_t, CELLE_MAPPA> mappa;
      mappa.fill(fattore);
      ASSERT_TRUE(ModMain::ApplicaCoefficientiMappa(mappa, *r));
      const auto [minimo, massimo] = std::minmax_element(mappa.begin(), mappa.end());
      EXPECT_GE(*minimo, fattore * 9 / 10);
      EXPECT_LE(*massimo, std::min(255, fattore * 11 / 10 + 1));
    }
  }
}

namespace {

// Whether a shipped configuration file holds a line (ByteConfig byte 15 bit 2).
bool FileDiRetta(const std::string& percorso) {
  const std::optional<SezioniLette> f = LeggiSezioni(percorso);
  if (!f || !f->Presente(SEZ_BLK_5)) return false;
  const std::string dati = DatiSezione(f->Valore(SEZ_BLK_5));
  return dati.size() == 16 && (static_cast<uint8_t>(dati[15]) & 0x04) != 0;
}

}  // namespace

// Every file the program derives from the ECU's configuration file is shipped, for
// both brands and fuels, with and without a preset of the ECU's id: the calibration's
// line preset (a line file) and map preset, the line editor's reset file and the map
// reset's file (a map file). The "-RETTA"
// files keep their defaults' ids, so the ECU's file may be one of them; the lists of
// system configurations and fuels still leave them out.
TEST(DefaultConfigurazione, OgniNomeDerivatoEUnFileSpedito) {
  struct Marca {
    const char* Tabella;
    const char* Estensione;
    bool B;
  };
  for (const Marca& marca : {Marca{"ConfigScBrm.ini", "xbm", false}, Marca{"ConfigTzr.ini", "xtz", true}}) {
    for (const bool cng : {false, true}) {
      for (const int32_t id : {cng ? 2 : 6, 99}) {
        SCOPED_TRACE(std::string(marca.Tabella) + (cng ? " CNG " : " LPG ") + std::to_string(id));
        BancoConfigurazione b;
        b.Contesto.CartellaRadice = std::string(GSK_SOURCE_DIR) + "/data";
        b.Contesto.EstensionePreset = std::string(".") + marca.Estensione;
        ModMain::LeggiRigheFile(Dati(marca.Tabella), b.Tabelle.RigheFileTabelle);
        ModBlck::LeggiTipo_Inj_SensLevel_Lambda(b.Tabelle.RigheFileTabelle, b.Tabelle, b.Contesto.CartellaRadice,
                                                marca.Tabella);
        ElencoPreset e;
        ModMain::ElencaPreset(b.Contesto, e);
        for (const std::string& nome : LogicaSelezAlim::VociAlimentazione(e))
          EXPECT_EQ(nome.find("-RETTA"), std::string::npos) << nome;
        EXPECT_EQ(LogicaSelezAlim::VociAlimentazione(e).size(), 3u);
        b.Modello.ImpostaValore(BLOCCO_SERVIZIO, 47, id);
        b.Modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 33, cng ? 0x20 : 0);

        const std::string ecu = ModMain::TrovaFileConfigurazioneDefault(b.Contesto, e);
        ASSERT_TRUE(Piattaforma::FileLeggibile(ecu)) << ecu;
        const std::string retta = Taratura::Calcoli::NomeFileRetta(ecu, marca.Estensione);
        EXPECT_TRUE(FileDiRetta(retta)) << retta;
        const std::string mappa = Taratura::Calcoli::NomeFileMappa(ecu);
        EXPECT_TRUE(Piattaforma::FileLeggibile(mappa) && !FileDiRetta(mappa)) << mappa;
        const std::string editore = LogicaRetta::NomeFileRetta(ecu, b.Contesto.EstensionePreset, marca.B);
        // The line editor's reset loads the line files only: its rule names the map
        // default itself for CNG, and for brand B when the ECU has no preset of its own.
        EXPECT_TRUE(Piattaforma::FileLeggibile(editore)) << editore;
        EXPECT_EQ(LogicaRetta::FileRettaAmmesso(editore), FileDiRetta(editore)) << editore;
        if (!cng && (id == 6 || !marca.B)) EXPECT_TRUE(FileDiRetta(editore)) << editore;
        const std::string reset = LogicaCarburazione::FileResetMappa(ecu, marca.B, marca.Estensione);
        EXPECT_TRUE(Piattaforma::FileLeggibile(reset) && !FileDiRetta(reset)) << reset;
      }
    }
  }
}
