// Whole calibrations as the program runs them: Start pressed on the page the
// program's factory builds, the main window connected through the real bridge to the
// simulated ECU, its engine inside the closed loop; the run ends on the editor page
// and the ECU's memories read back hold what the method writes and nothing else.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSocketNotifier>
#include <cmath>
#include <csignal>
#include <map>
#include <set>
#include <sstream>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/platform/Processi.h"
#include "common/ui/FineDalSistemaQt.h"
#include "common/ui/TestoQt.h"
#include "main/ProgrammaPrincipale.h"
#include "main/link/ModBlck.h"
#include "main/link/ModRetta.h"
#include "main/pages/adaptive/FrmMappetta.h"
#include "main/shell/FRM_GSKConnected.h"
#include "main/startup/FileCoefficienti.h"
#include "tests/main/pages/autocal/BancoTaraturaPonte.h"
#include "tests/support/IngressoSistema.h"
#include "tests/support/LimitiTempo.h"

using namespace BancoTaraturaPonte;
using namespace Taratura;

namespace {

using LimitiTempo::LENTEZZA;

using Elementi = std::map<std::pair<int, int>, int64_t>;

class TaraturaCompletaPonte : public Banco {
 protected:
  // Every element of the blocks a run may write, as the ECU holds them.
  Elementi Tutti() {
    Elementi e;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      for (int b : BLOCCHI_MEMORIE)
        if (const SimEcu::DefinizioneBlocco* d = m.Blocco(b))
          for (int k = 0; k < static_cast<int>(d->Variabili.size()); ++k) e[{b, k}] = m.Elemento(b, k).value_or(-1);
    });
    return e;
  }
  // The elements that differ, "block/element", outside those the method may change.
  static std::set<std::string> Cambiati(const Elementi& a, const Elementi& b, const std::set<std::pair<int, int>>& ammessi) {
    std::set<std::string> s;
    for (const auto& [k, v] : a)
      if (b.at(k) != v && !ammessi.count(k))
        s.insert(std::to_string(k.first) + "/" + std::to_string(k.second) + " " + std::to_string(v) + "->" +
                 std::to_string(b.at(k)));
    return s;
  }
  // What every method changes: block 2's fuel request, status bits and correction;
  // block 3's injector type, cylinder states and offsets; block 5's marker; block 15's
  // dead time, line offset and the firing order the ECU acquires.
  static std::set<std::pair<int, int>> AmmessiComuni() {
    std::set<std::pair<int, int>> a{{2, 0}, {2, 1}, {2, 2}, {2, 6}, {3, 4}, {3, 6}, {3, 7}, {3, 8}, {3, 36}, {3, 50},
                                    {5, 7}, {15, 0}, {15, 73}};
    for (int k = 9; k <= 24; ++k) a.insert({3, k});
    for (int k = 77; k <= 85; ++k) a.insert({15, k});
    return a;
  }
  // The ECU before the run: status bits 2 and 3 on (phase 2 suspends them), block 5
  // not yet calibrated (the idle enrichment is due), axis vectors other than the
  // preset's (the map method writes the preset's).
  void Prepara() {
    p->Imposta(2, 2, 0x0C);
    p->Imposta(5, 7, 0x2A);
    p->sim->Accedi([this](SimEcu::ModelloEcu& m) {
      std::string rpm = m.DatiZona(SimEcu::Zona::VettoreRpm);
      for (char& c : rpm) c = static_cast<char>(static_cast<uint8_t>(c) / 2);
      ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 0, rpm));
      // Samples, histograms and adaptive tables the ECU has learned.
      for (SimEcu::Zona z : TABELLE) {
        std::string t = m.DatiZona(z);
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<char>(1 + i % 200);
        ASSERT_TRUE(m.ImpostaDatiZona(z, 0, t));
        tabelle0[z] = t;
      }
    });
  }
  static constexpr SimEcu::Zona TABELLE[] = {
      SimEcu::Zona::CampioniBenzina, SimEcu::Zona::CampioniGas, SimEcu::Zona::CampioniStorico,
      SimEcu::Zona::CampioniRisultato, SimEcu::Zona::ExtGas, SimEcu::Zona::ExtBenzina,
      SimEcu::Zona::ExtStorico, SimEcu::Zona::ExtRisultato};
  // The learned tables after the run's clears: the gas samples, the histogram and the
  // adaptive table (its first byte is no cell) emptied, and with the extended tables
  // their gas, histogram and result tables; brand B clears only the extended ones; the
  // petrol samples stay.
  void ControllaPulizie(bool estese) {
    std::map<SimEcu::Zona, std::string> attese = tabelle0;
    const auto vuota = [&](SimEcu::Zona z, size_t da = 0) {
      std::string& t = attese[z];
      t.replace(da, t.size() - da, std::string(t.size() - da, '\0'));
    };
    if (!opzioni.MarcaB) {
      vuota(SimEcu::Zona::CampioniGas);
      vuota(SimEcu::Zona::CampioniStorico);
      vuota(SimEcu::Zona::CampioniRisultato, 1);
    }
    if (estese) {
      vuota(SimEcu::Zona::ExtGas);
      vuota(SimEcu::Zona::ExtStorico);
      vuota(SimEcu::Zona::ExtRisultato);
    }
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      for (SimEcu::Zona z : TABELLE) EXPECT_EQ(m.DatiZona(z), attese[z]) << static_cast<int>(z);
    });
  }
  std::map<SimEcu::Zona, std::string> tabelle0;
  // The whole run, its wall time and CPU shares recorded.
  void Completa() {
    const Piattaforma::IdProcesso ponte = p->b.c->Pipe.Ponte.Pid();
    const double cpu0 = TempoCpuThread(), ponte0 = TempoCpuProcesso(ponte);
    const int64_t t0 = Piattaforma::MicrosecondiMonotoni();
    // The closing message as the installer sees it before pressing Ok.
    Ogni = [this] {
      chiusuraVista = chiusuraVista || (InMessaggio(Voce::ERRORI_CANCELLATI) && InMessaggio(Voce::SOSPESO_BIT3) &&
                                        InMessaggio(Voce::SOSPESO_BIT2) && !InMessaggio(Voce::SOSPESO_BIT4));
    };
    ASSERT_TRUE(Esegui()) << pagina->Messaggio();
    secondi = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - t0) / 1e6;
    cpuStrumento = (TempoCpuThread() - cpu0) / secondi;
    cpuPonte = (TempoCpuProcesso(ponte) - ponte0) / secondi;
    RecordProperty("RunSeconds", std::to_string(secondi));
    RecordProperty("RunCpuPercentTool", std::to_string(cpuStrumento * 100));
    RecordProperty("RunCpuPercentBridge", std::to_string(cpuPonte * 100));
    ASSERT_EQ(pagina->Motore().UltimoEsito, ESITO_PROSEGUI) << pagina->Motore().Stato.Motivo << "\n"
                                                           << pagina->Motore().Rapporto();
  }
  // Common checks of a successful run.
  void ControlliComuni(const Elementi& e0, const Elementi& e1) {
    // The type the installer chose in the combo.
    const RecTipoInj& tipo = Tipo();
    EXPECT_EQ(TestoQt::AByte(pagina->CmbTipoInj->itemText(opzioni.IndiceIniettore)).rfind(tipo.Nome, 0), 0u);
    EXPECT_EQ(e1.at({3, 4}), tipo.Id);
    EXPECT_EQ(e1.at({3, 6}), tipo.Dato1);
    EXPECT_EQ(e1.at({3, 7}), tipo.Dato2);
    EXPECT_EQ(e1.at({3, 8}), tipo.Dato3);
    EXPECT_EQ(e1.at({3, 36}), tipo.Dato6);
    for (int k = 17; k <= 24; ++k) EXPECT_EQ(e1.at({3, k}), 0) << k;
    // Phase 5 took the cylinders one by one: the first state 1, the others 2.
    const int64_t cilindri = e1.at({3, 1});
    EXPECT_EQ(e1.at({3, 16}), 1);
    for (int j = 1; j < cilindri; ++j) EXPECT_EQ(e1.at({3, 16 - j}), 2) << j;
    // Bits 0 and 1 off, the suspended 2 and 3 back; the ECU left on gas.
    EXPECT_EQ(e1.at({2, 2}), (e0.at({2, 2}) | 0x0C) & ~0x03);
    EXPECT_EQ(e1.at({2, 0}), 3);
    EXPECT_EQ(e1.at({5, 7}), 0x25);
    // The correction the idle loop settled on, within the tolerance of the plant's
    // right one (gain 0.5, 3 % of the 2400 us reference).
    EXPECT_NEAR(static_cast<double>(e1.at({2, 6})), pianta->Parametri().CorrezioneGiusta, 160);
    EXPECT_EQ(p->b.c->Sessione.StatoSessioneAttuale, SESSIONE_CONNESSA);
    EXPECT_EQ(f->Sessione().Dati.MarcatoreAutoTaratura, 0.0);
    EXPECT_TRUE(pagina->Motore().NonRipristinati.empty());
    EXPECT_TRUE(chiusuraVista) << "the closing message names the fault erase and the two functions back on";
    // The bridge polls again; the run's report is on disk.
    EXPECT_TRUE(GiraFinche([&] { return p->b.c->Pipe.StatoPonte.Modo == MODO_POLLING_PERIODICO; }, 3000));
    std::string rapporto;
    EXPECT_TRUE(Piattaforma::LeggiFile(p->b.c->Percorsi.PercorsoStatoTaratura, rapporto));
    EXPECT_NE(rapporto.find("Errori cancellati (2)"), std::string::npos);
    // The clears in the brand's order (brand B only the extended tables), the fault
    // memory erased once more at the end.
    std::vector<int> pulizie;
    for (int c : Comandi())
      if (c == 0x1E || c == 0x86 || c == 0x40 || c == 0x68 || c == 0x67 || c == 0x3F || c == 0x88 || c == 0x14)
        pulizie.push_back(c);
    const bool estese = p->b.c->Globali.FwSecondaGenerazione;
    const std::vector<int> attese =
        opzioni.MarcaB ? (estese ? std::vector<int>{0x86, 0x68, 0x68, 0x67, 0x67, 0x88, 0x14, 0x14}
                                 : std::vector<int>{0x14, 0x14})
                       : (estese ? std::vector<int>{0x1E, 0x86, 0x40, 0x68, 0x68, 0x67, 0x67, 0x3F, 0x88, 0x14, 0x14}
                                 : std::vector<int>{0x1E, 0x40, 0x3F, 0x14, 0x14});
    EXPECT_EQ(pulizie, attese);
    ControllaPulizie(estese);
    // The benchmark: a whole run with short waits, a small share of a core in the
    // main tool's UI thread and in the bridge.
    EXPECT_LT(secondi, 120 * LENTEZZA);
    EXPECT_LT(cpuStrumento, 0.05 * LENTEZZA);
    EXPECT_LT(cpuPonte, 0.05 * LENTEZZA);
  }
  // The injector type the run took.
  const RecTipoInj& Tipo() {
    const int32_t i = pagina->Motore().Stato.IndiceIniettoreTaratura;
    EXPECT_GE(i, 0);
    return p->b.c->Tabelle.TabellaTipiInj.at(static_cast<size_t>(std::max(i, 0)));
  }
  // A whole run by the map method, its memories checked.
  void Mappa(const Opzioni& o);
  // A whole run by the line method with the brand's shipped line preset.
  void RettaSpedita(bool marcaB);

  double secondi = 0, cpuStrumento = 0, cpuPonte = 0;
  bool chiusuraVista = false;
};

}  // namespace

// The map method: the idle factor (enriched: block 5 said not yet calibrated) shaped
// by the configuration's coefficient record and shifted so the working point holds
// the factor; the small-map editor selected and open at the end; the preset's axis
// vectors; the ECU's other memories as before.
void TaraturaCompletaPonte::Mappa(const Opzioni& o) {
  ASSERT_NO_FATAL_FAILURE(Avvia(o));
  const Memorie preset = Istantanea();
  ASSERT_NO_FATAL_FAILURE(Prepara());
  const Memorie prima = Istantanea();
  const Elementi e0 = Tutti();
  ASSERT_NO_FATAL_FAILURE(Completa());
  const Memorie dopo = Istantanea();
  const Elementi e1 = Tutti();
  ControlliComuni(e0, e1);
  EXPECT_EQ(Cambiati(e0, e1, AmmessiComuni()), std::set<std::string>{});
  EXPECT_EQ(e1.at({15, 73}), 0);
  EXPECT_EQ(e1.at({15, 0}), Tipo().Dato7);

  // The factor from the settled correction and the idle reference, enriched by 10 %.
  const MotoreTaratura& m = pagina->Motore();
  const int32_t minimo = m.Stato.MediaTempoBenzinaMinimo;
  const int32_t fattore = static_cast<int32_t>(
      std::nearbyint(std::nearbyint((e1.at({2, 6}) + minimo) * 128.0 / minimo) * 110 / 100.0));
  EXPECT_EQ(m.Misure.FattoreMinimo, fattore);
  // The configuration's record (block 15 element 47) shapes the flat map; the shift
  // puts the factor on the working point.
  const RecCoefficienti* record = nullptr;
  for (const RecCoefficienti& r : p->b.c->TabellaCoefficienti)
    if (r.id == e1.at({15, 47})) record = &r;
  ASSERT_NE(record, nullptr) << "no coefficient record for configuration " << e1.at({15, 47});
  const int punto = m.Misure.IndiceGiri * COLONNE_MAPPA + m.Misure.IndiceTempo;
  const auto forma = [&](int k) {
    return std::clamp(std::nearbyint((static_cast<double>(fattore) * record->m_mappa[static_cast<size_t>(k)] +
                                      record->q_mappa[static_cast<size_t>(k)]) / record->div_fact),
                      0.0, 255.0);
  };
  bool variata = false;
  for (int k = 0; k < CELLE_MAPPA; ++k) {
    const double atteso = std::clamp(forma(k) - forma(punto) + fattore, 0.0, 255.0);
    ASSERT_EQ(static_cast<uint8_t>(dopo.Mappa[static_cast<size_t>(k)]), atteso) << k;
    variata |= atteso != fattore;
  }
  EXPECT_TRUE(variata) << "the record shapes the map";
  EXPECT_EQ(static_cast<uint8_t>(dopo.Mappa[static_cast<size_t>(punto)]), fattore);
  // Zone 5: the small-map editor's bit on, the line's off, every other byte as before.
  std::string zona = prima.Zona5;
  zona[15] = static_cast<char>((static_cast<uint8_t>(zona[15]) & ~4) | 8);
  EXPECT_EQ(dopo.Zona5, zona);
  EXPECT_EQ(dopo.Rpm, preset.Rpm);
  EXPECT_NE(prima.Rpm, preset.Rpm);
  EXPECT_EQ(dopo.Tinj, preset.Tinj);
  EXPECT_EQ(dopo.Blocchi[3], prima.Blocchi[3]) << "block 9";
  EXPECT_EQ(dopo.Blocchi[5], prima.Blocchi[5]) << "block 16";
  // The run ends on the editor of the new map, which holds it.
  EXPECT_EQ(p->b.c->Pagine.SchedaCorrente, SCHEDA_CARBURAZIONE);
  EXPECT_EQ(ModBlck::MappaInMemoria(f->Sessione().Trasferimenti.Memorie.MappaGas), dopo.Mappa);
  p->b.Fotografa(o.MarcaB ? "autocal_mappa_b" : "autocal_mappa");
}

TEST_F(TaraturaCompletaPonte, MetodoMappa) { Mappa({}); }

// A CNG ECU: the parameters' CNG column, the CNG default's preset and coefficients.
TEST_F(TaraturaCompletaPonte, MetodoMappaMetano) {
  Opzioni o;
  o.Configurazione = "02 CNG_NVR21.xbm";
  Mappa(o);
}

// Brand B, its own bridge, files and preset extension: the same map, its own clears.
TEST_F(TaraturaCompletaPonte, MetodoMappaMarcaB) {
  Opzioni o;
  o.MarcaB = true;
  o.Configurazione = "06 LPG_LVR21-MAPPA.xtz";
  Mappa(o);
}

namespace {

// A line preset beside the installation's map preset ("-RETTA" for "-MAPPA"): its map
// sections hold a packed line over the whole table, every pivot at 1.0 but the fifth
// (+10 %, at step 76), its
// block 15 the line offset (element 73) and the dead time (element 0).
void PresetRetta(BancoPonte::BancoPonteVero& p, const std::string& mappa, const std::string& nome, int32_t offset,
                 int32_t tempoMorto) {
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/" + mappa, testo));
  TabellaCorrezioni tabella{};
  ParametriRetta retta;
  for (int32_t i = 0; i < 9; ++i) {
    retta.PosizioniPivot[static_cast<size_t>(i)] = i == 8 ? ModRetta::ULTIMO_PASSO_RETTA : i * 19;
    retta.ValoriPivot[static_cast<size_t>(i)] = i == 4 ? 141 : 128;
  }
  retta.OffsetRetta = offset;
  ListaScrittura lista;
  ASSERT_TRUE(ModRetta::CalcolaTabellaDaRetta(tabella, retta, lista));
  MatriceMappa matrice{};
  ModRetta::CompattaTabellaInMatrice(matrice, tabella);
  const std::string memoria = ModBlck::MappaInMemoria(matrice);
  const auto sostituisci = [&](const std::string& chiave, const std::string& riga) {
    const size_t i = testo.find(chiave + "\r\n") + chiave.size() + 2;
    testo.replace(i, testo.find("\r\n", i) - i, riga);
  };
  for (int s = 0; s < 5; ++s) {
    // Each section's head and XOR layout kept: only the cells change.
    const std::string chiave = "[MAP_" + std::to_string(s) + "]";
    const size_t i = testo.find(chiave + "\r\n") + chiave.size() + 2;
    std::string riga = ModGlobFunct::ConvertiEsadecimaleInTesto(testo.substr(i, testo.find("\r\n", i) - i));
    const size_t celle = std::min<size_t>(110 + (s == 4 ? 2 : 0), riga.size() - 6);
    riga.replace(5, celle, memoria.substr(static_cast<size_t>(s) * 110, celle));
    riga.back() = static_cast<char>(ModBlck::CalcolaXor(riga.substr(0, riga.size() - 1)));
    sostituisci(chiave, ModGlobFunct::ConvertiTestoInEsadecimale(riga));
  }
  RecBloccoEcu b15 = p.b.c->Modello.TabellaBlocchi[BLOCCO_SERVIZIO];
  b15.ImpostaValore(73, offset);
  b15.ImpostaValore(0, tempoMorto);
  sostituisci("[BLK_6]", ModGlobFunct::ConvertiTestoInEsadecimale(ModBlck::CodificaBloccoComeRisposta(b15, 0x6E)));
  p.b.t.Scrivi("gsk/lng/" + nome, testo);
}

}  // namespace

// The line method: the preset's deviation scaled by the enriched idle correction over
// the preset's offset and dead time, the offset and dead time into block 15, the packed
// line into the map memory, the line editor selected and open at the end; the axis
// vectors and the ECU's other memories as before.
TEST_F(TaraturaCompletaPonte, MetodoRetta) {
  Opzioni o;
  o.Metodo = METODO_RETTA;
  ASSERT_NO_FATAL_FAILURE(Avvia(o));
  ASSERT_NO_FATAL_FAILURE(PresetRetta(*p, o.Configurazione, "06 LPG_LVR21-RETTA.xbm", 400, 100));
  // A correction above the injector's dead time (line 8: 1000 us), so the line has an
  // offset of its own.
  pianta->Imposta([](SimEcu::ParametriPianta& q) { q.CorrezioneGiusta = 1400; });
  ASSERT_NO_FATAL_FAILURE(Prepara());
  const Memorie prima = Istantanea();
  const Elementi e0 = Tutti();
  ASSERT_NO_FATAL_FAILURE(Completa());
  const Memorie dopo = Istantanea();
  const Elementi e1 = Tutti();
  const MotoreTaratura& m = pagina->Motore();
  EXPECT_NE(m.Rapporto().find("06 LPG_LVR21-RETTA.xbm"), std::string::npos) << m.Rapporto();
  ControlliComuni(e0, e1);
  EXPECT_EQ(Cambiati(e0, e1, AmmessiComuni()), std::set<std::string>{});
  const int32_t tempoMorto = Tipo().Dato7;
  EXPECT_EQ(e1.at({15, 0}), tempoMorto);

  // The line read back from the ECU's map memory.
  MatriceMappa mappa{};
  ModBlck::MemoriaInMappa(dopo.Mappa, mappa);
  TabellaCorrezioni tabella{};
  ModRetta::EstraiTabellaDaMatrice(mappa, tabella);
  const int32_t arricchita = static_cast<int32_t>(std::nearbyint(e1.at({2, 6}) * 110 / 100.0));
  const double rapporto = std::clamp(arricchita, 0, 5120) / 500.0;
  EXPECT_NEAR(tabella[76], 128 + std::nearbyint(rapporto * 13), 1.0) << "the deviation scaled";
  for (int i : {0, 19, 133, ModRetta::ULTIMO_PASSO_RETTA}) EXPECT_NEAR(tabella[static_cast<size_t>(i)], 128, 0.5) << i;
  const int32_t minimo = m.Stato.MediaTempoBenzinaMinimo;
  const int32_t k = static_cast<int32_t>(std::nearbyint(minimo / 128.0));
  const double e = tabella[static_cast<size_t>(k)] * minimo / 128.0 - minimo;
  EXPECT_NEAR(static_cast<double>(e1.at({15, 73})), arricchita - tempoMorto - e, 2.0);
  EXPECT_GT(e1.at({15, 73}), 0);

  std::string zona = prima.Zona5;
  zona[15] = static_cast<char>((static_cast<uint8_t>(zona[15]) & ~8) | 4);
  EXPECT_EQ(dopo.Zona5, zona);
  EXPECT_EQ(dopo.Rpm, prima.Rpm);
  EXPECT_EQ(dopo.Tinj, prima.Tinj);
  EXPECT_EQ(dopo.Blocchi[3], prima.Blocchi[3]) << "block 9";
  EXPECT_EQ(dopo.Blocchi[5], prima.Blocchi[5]) << "block 16";
  EXPECT_EQ(p->b.c->Pagine.SchedaCorrente, SCHEDA_RETTA);
  p->b.Fotografa("autocal_retta");
}

namespace {

// A line preset file as the run reads it: the packed line of its map sections, the
// dead time (block 15 element 0) and the line offset (element 73) of its block 15.
struct PresetLinea {
  TabellaCorrezioni Tabella{};
  int64_t TempoMorto = 0, Offset = 0;
};
PresetLinea LeggiPresetLinea(const std::string& file, ModelloEcu& modello) {
  PresetLinea r;
  std::string testo;
  EXPECT_TRUE(Piattaforma::LeggiFile(file, testo)) << file;
  const auto riga = [&](const std::string& chiave) {
    const size_t i = testo.find(chiave + "\r\n");
    if (i == std::string::npos) return std::string();
    const size_t a = i + chiave.size() + 2;
    return ModGlobFunct::ConvertiEsadecimaleInTesto(testo.substr(a, testo.find("\r\n", a) - a));
  };
  std::string memoria;
  for (int s = 0; s < 5; ++s) {
    const std::string trama = riga("[MAP_" + std::to_string(s) + "]");
    EXPECT_GT(trama.size(), 6u) << s;
    if (trama.size() > 6) memoria += trama.substr(5, trama.size() - 6);
  }
  MatriceMappa mappa{};
  ModBlck::MemoriaInMappa(memoria, mappa);
  ModRetta::EstraiTabellaDaMatrice(mappa, r.Tabella);
  RecBloccoEcu b15 = modello.TabellaBlocchi[BLOCCO_SERVIZIO];
  EXPECT_TRUE(ModBlck::DecodificaBlocco(riga("[BLK_6]"), b15, modello).NonDecodificati.empty());
  r.TempoMorto = b15.Valore(0);
  r.Offset = b15.Valore(73);
  return r;
}

}  // namespace

// The line method with the shipped line variant of the LPG default: every pivot's
// deviation from 1.0 scaled by the enriched correction over the preset's offset and
// dead time, at the preset's own pivot positions.
void TaraturaCompletaPonte::RettaSpedita(bool marcaB) {
  Opzioni o;
  o.Metodo = METODO_RETTA;
  o.MarcaB = marcaB;
  const std::string estensione = marcaB ? ".xtz" : ".xbm";
  o.Configurazione = "06 LPG_LVR21-MAPPA" + estensione;
  const std::string nome = "06 LPG_LVR21-RETTA" + estensione;
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/" + nome, testo));
  o.FileLng = {{nome, testo}};
  ASSERT_NO_FATAL_FAILURE(Avvia(o));
  pianta->Imposta([](SimEcu::ParametriPianta& q) { q.CorrezioneGiusta = 1400; });
  ASSERT_NO_FATAL_FAILURE(Prepara());
  const Memorie prima = Istantanea();
  const Elementi e0 = Tutti();
  const PresetLinea preset = LeggiPresetLinea(std::string(GSK_SOURCE_DIR) + "/data/lng/" + nome, p->b.c->Modello);
  ASSERT_GT(preset.Offset + preset.TempoMorto, 0);
  ASSERT_NO_FATAL_FAILURE(Completa());
  const Memorie dopo = Istantanea();
  const Elementi e1 = Tutti();
  const MotoreTaratura& m = pagina->Motore();
  EXPECT_NE(m.Rapporto().find(nome), std::string::npos) << m.Rapporto();
  ControlliComuni(e0, e1);
  EXPECT_EQ(Cambiati(e0, e1, AmmessiComuni()), std::set<std::string>{});
  const int32_t tempoMorto = Tipo().Dato7;
  EXPECT_EQ(e1.at({15, 0}), tempoMorto);

  MatriceMappa mappa{};
  ModBlck::MemoriaInMappa(dopo.Mappa, mappa);
  TabellaCorrezioni tabella{};
  ModRetta::EstraiTabellaDaMatrice(mappa, tabella);
  const int32_t arricchita = static_cast<int32_t>(std::nearbyint(e1.at({2, 6}) * 110 / 100.0));
  const double rapporto =
      std::clamp(arricchita, 0, 5120) / static_cast<double>(preset.Offset + preset.TempoMorto);
  for (int i = 0; i < ModRetta::NUMERO_PIVOT; ++i) {
    const int pos = std::clamp(static_cast<int>(std::nearbyint(preset.Tabella[static_cast<size_t>(ModRetta::VOCE_PIVOT + i)])),
                               0, ModRetta::ULTIMO_PASSO_RETTA);
    EXPECT_NEAR(tabella[static_cast<size_t>(ModRetta::VOCE_PIVOT + i)], pos, 0.5) << "pivot " << i << " stays";
    const double d = std::nearbyint(128.0 - preset.Tabella[static_cast<size_t>(pos)]);
    EXPECT_NEAR(tabella[static_cast<size_t>(pos)], std::clamp(128 - std::nearbyint(rapporto * d), 0.0, 255.0), 1.0)
        << "pivot " << i;
  }
  const int32_t minimo = m.Stato.MediaTempoBenzinaMinimo;
  const int32_t k = static_cast<int32_t>(std::nearbyint(minimo / 128.0));
  const double e = tabella[static_cast<size_t>(k)] * minimo / 128.0 - minimo;
  EXPECT_NEAR(static_cast<double>(e1.at({15, 73})), std::max(arricchita - tempoMorto, 0) - e, 2.0);
  std::string zona = prima.Zona5;
  zona[15] = static_cast<char>((static_cast<uint8_t>(zona[15]) & ~8) | 4);
  EXPECT_EQ(dopo.Zona5, zona);
  EXPECT_EQ(p->b.c->Pagine.SchedaCorrente, SCHEDA_RETTA);
  // The line editor holds the line the ECU holds.
  EXPECT_EQ(f->Sessione().Trasferimenti.Memorie.TabellaRetta, tabella);
  p->b.Fotografa(marcaB ? "autocal_retta_spedito_b" : "autocal_retta_spedito");
}

TEST_F(TaraturaCompletaPonte, MetodoRettaConIlPresetSpedito) { RettaSpedita(false); }

// Brand B finds its line preset with its own extension.
TEST_F(TaraturaCompletaPonte, MetodoRettaConIlPresetSpeditoMarcaB) { RettaSpedita(true); }

// The easy method: a flat map of the idle factor (no coefficient record) at the
// working point, the MultiAir table of the preset whose number covers the factor in
// block 16, the two MultiAir thresholds from the compensation page's lists above the
// working point, the MultiAir bit of block 3 on.
TEST_F(TaraturaCompletaPonte, MetodoEasy) {
  Opzioni o;
  o.Metodo = METODO_EASY;
  ASSERT_NO_FATAL_FAILURE(Avvia(o));
  ASSERT_NO_FATAL_FAILURE(Prepara());
  // Thresholds the lists will replace.
  p->Imposta(15, 86, 4000);
  p->Imposta(15, 87, 800);
  bool easyOfferto = false;
  AllaScelta = [this, &easyOfferto] {
    easyOfferto = pagina->cmd_Easy->Visible();
    return true;
  };
  const Memorie prima = Istantanea();
  const Elementi e0 = Tutti();
  ASSERT_NO_FATAL_FAILURE(Completa());
  EXPECT_TRUE(easyOfferto);
  const Memorie dopo = Istantanea();
  const Elementi e1 = Tutti();
  const MotoreTaratura& m = pagina->Motore();
  auto ammessi = AmmessiComuni();
  ammessi.insert({15, 86});
  ammessi.insert({15, 87});
  ControlliComuni(e0, e1);
  std::set<std::string> cambiati = Cambiati(e0, e1, ammessi);
  // Block 16 is the preset's: compared whole below.
  std::erase_if(cambiati, [](const std::string& s) { return s.rfind("16/", 0) == 0; });
  EXPECT_EQ(cambiati, std::set<std::string>{});
  EXPECT_EQ(e1.at({3, 50}), e0.at({3, 50}) | 16);

  // Flat at the factor: the easy method takes no coefficients.
  const int32_t fattore = m.Misure.FattoreMinimo;
  EXPECT_EQ(dopo.Mappa, std::string(static_cast<size_t>(CELLE_MAPPA), static_cast<char>(fattore)));
  // The preset entry: the first whose number is at least the factor.
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/DudodevuCompPressLpg.ini", testo));
  std::string riga;
  {
    std::istringstream righe(testo);
    std::string r;
    while (std::getline(righe, r)) {
      if (!r.empty() && r.back() == '\r') r.pop_back();
      if (r.size() > 1 && r[0] == '#' && std::stoi(r.substr(1)) >= fattore) {
        std::getline(righe, riga);
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        break;
      }
    }
  }
  ASSERT_FALSE(riga.empty()) << fattore;
  const std::string trama = ModGlobFunct::ConvertiEsadecimaleInTesto(riga);
  EXPECT_NE(dopo.Blocchi[5], prima.Blocchi[5]);
  EXPECT_NE(trama.find(dopo.Blocchi[5]), std::string::npos) << "block 16 holds the preset's table";
  // The working point: the idle MAP pressure (350 mbar) and speed (850 rpm) plus the
  // offsets 50 and 100; the lists 0.3 .. 0.8 bar and 1000 .. 4000 rpm.
  EXPECT_EQ(m.Misure.PressionePunto, 400);
  EXPECT_EQ(m.Misure.GiriPunto, 950);
  EXPECT_EQ(e1.at({15, 87}), 500);
  EXPECT_EQ(e1.at({15, 86}), 1000);
  EXPECT_EQ(p->b.c->Pagine.SchedaCorrente, SCHEDA_CARBURAZIONE);
}

// Cancel instead of Ok at the idle confirmation, after phases 3 to 5 wrote to the
// ECU: nothing of the calibration stays, the restore puts back every memory phase 2
// saved, and the run ends on the page, not on an editor.
TEST_F(TaraturaCompletaPonte, AnnullaAllaConfermaDelMinimo) {
  ASSERT_NO_FATAL_FAILURE(Avvia({}));
  ASSERT_NO_FATAL_FAILURE(Prepara());
  const Memorie prima = Istantanea();
  OkAutomatico = false;
  bool annullato = false;
  Ogni = [&] {
    if (!annullato && pagina->CmdCalOk->Enabled() && InMessaggio(Voce::CONTROLLA_MAPPA)) {
      annullato = true;
      pagina->CmdCalCancel->Clicca();
    }
  };
  ASSERT_TRUE(Esegui()) << pagina->Messaggio();
  EXPECT_TRUE(annullato);
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_ANNULLATA) << pagina->Motore().Stato.Motivo;
  EXPECT_TRUE(pagina->Motore().NonRipristinati.empty());
  EXPECT_TRUE(Istantanea() == prima);
  EXPECT_EQ(p->b.c->Pagine.SchedaCorrente, SCHEDA_AUTOTARATURA);
  EXPECT_EQ(f->Sessione().Dati.MarcatoreAutoTaratura, 0.0);
}

// While a run owns the ECU nothing else edits it. In phase 4, with the engine raised,
// the installer clicks the connection icon's HOME button, its picture (the settings
// page) and the erase of the small map window left open from before the run: no page
// opens, no question is asked, nothing is posted, and each click is refused with a
// word over the window; Esc on the page does nothing. Cancel then puts the ECU back
// as it was, and nothing is written after the restore; afterwards the window and HOME
// work again.
TEST_F(TaraturaCompletaPonte, DuranteLaTaraturaNessunAltraStradaScrive) {
  ASSERT_NO_FATAL_FAILURE(Avvia({}));
  ASSERT_NO_FATAL_FAILURE(Prepara());
  ContestoPrincipale& c = *p->b.c;
  servizi->MostraMappetta();
  FrmMappetta* mappetta = f->findChild<FrmMappetta*>();
  ASSERT_NE(mappetta, nullptr);
  mappetta->show();
  auto* icona = dynamic_cast<FRM_GSKConnected*>(f->Finestra(IdForm::FRM_GSKConnected));
  ASSERT_NE(icona, nullptr);
  const Memorie prima = Istantanea();
  const QString rifiuto = QString::fromStdString(V(Voce::NON_DISPONIBILE));
  ASSERT_FALSE(rifiuto.isEmpty());

  struct Strada {
    const char* nome;
    QWidget* controllo;
  };
  const std::vector<Strada> strade = {{"HOME", icona->BUT_HOME},
                                      {"the icon's picture", icona->IMG},
                                      {"the small map window's erase", mappetta->CmdMappaReset}};
  struct Visto {
    int32_t scheda = -1;
    bool menu = false, avanzate = false;
    int32_t slot = -1;
    size_t domande = 0;
    QString parola;
  };
  std::vector<Visto> visti;
  OkAutomatico = false;
  bool inFase4 = false, escFermo = false;
  int attesa = 0;
  Ogni = [&] {
    if (!inFase4) {
      if (!InMessaggio(Voce::PORTA_A)) return;
      inFase4 = true;
      p->b.messaggi.Svuota();
    }
    if (visti.size() == strade.size()) return;
    // One road at a time: clicked, then looked at four ticks later.
    if (attesa == 0) {
      IngressoSistema::Clic(*strade[visti.size()].controllo);
      attesa = 4;
      return;
    }
    if (--attesa > 0) return;
    Visto v;
    v.scheda = c.Pagine.SchedaCorrente;
    v.menu = f->Form(IdForm::FRM_GSKMenu)->isVisible();
    v.avanzate = f->Form(IdForm::FrmMisc)->isVisible();
    v.slot = f->Sessione().Comandi.SlotComandoPendente;
    v.domande = p->b.messaggi.Mostrati().size();
    if (QLabel* avviso = f->AvvisoRiserva(); avviso && avviso->isVisible()) {
      v.parola = avviso->text();
      avviso->hide();
    }
    visti.push_back(v);
    if (visti.size() < strade.size()) return;
    // Esc on the page does nothing during a run, without a word.
    QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(pagina, &esc);
    escFermo = c.Pagine.SchedaCorrente == SCHEDA_AUTOTARATURA && !f->AvvisoRiserva()->isVisible();
    pagina->CmdCalCancel->Clicca();
  };
  ASSERT_TRUE(Esegui()) << pagina->Messaggio();
  ASSERT_EQ(visti.size(), strade.size()) << pagina->Messaggio();
  for (size_t i = 0; i < strade.size(); ++i) {
    SCOPED_TRACE(strade[i].nome);
    EXPECT_EQ(visti[i].scheda, SCHEDA_AUTOTARATURA);
    EXPECT_FALSE(visti[i].menu);
    EXPECT_FALSE(visti[i].avanzate);
    EXPECT_EQ(visti[i].slot, 0);
    EXPECT_EQ(visti[i].domande, 0u);
    EXPECT_EQ(visti[i].parola, rifiuto);
  }
  EXPECT_TRUE(escFermo);
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_ANNULLATA) << pagina->Motore().Stato.Motivo;
  EXPECT_TRUE(pagina->Motore().NonRipristinati.empty());

  // Nothing waits to go out after the run: the ECU stays as the restore left it.
  const size_t scritture = Scritture().size();
  GiraFinche([] { return false; }, 1500);
  EXPECT_EQ(Scritture().size(), scritture);
  EXPECT_EQ(f->Sessione().Comandi.SlotComandoPendente, 0);
  EXPECT_TRUE(Istantanea() == prima);
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
    for (SimEcu::Zona z : TABELLE) EXPECT_EQ(m.DatiZona(z), tabelle0[z]) << static_cast<int>(z);
  });
  EXPECT_TRUE(p->b.messaggi.Mostrati().empty());

  // The run is over: the window and HOME answer again.
  EXPECT_TRUE(mappetta->isEnabled());
  IngressoSistema::Clic(*icona->BUT_HOME);
  EXPECT_TRUE(GiraFinche([&] { return c.Pagine.SchedaCorrente == SCHEDA_MENU; }, 3000));
}

// What the main window brings up by itself during a run waits for its end. An OBD
// sample collection the installer started before the run gets its samples in phase 4:
// its proposal (which closes the floating window and opens the OBD page's own) does
// not run until the run is over; a window that comes up meanwhile (here the small map
// window, shown through the program's services) opens disabled, its erase refused with
// the word. After Cancel both come back: the proposal runs, the window answers, and
// the ECU holds what the restore left.
TEST_F(TaraturaCompletaPonte, CioCheSiApreDuranteLaTaraturaAttendeLaFine) {
  ASSERT_NO_FATAL_FAILURE(Avvia({}));
  ASSERT_NO_FATAL_FAILURE(Prepara());
  StatoObdMobile& obd = f->Sessione().Dati.ObdMobile;
  obd.ModoRaccoltaCampioni = RACCOLTA_DIFFERENZA_MINIMA;
  fabbrica.Obd.ApriPerProposta(*f, "Min diff");
  ASSERT_TRUE(servizi->CorrezioneObdVisibile());
  const Memorie prima = Istantanea();
  const QString rifiuto = QString::fromStdString(V(Voce::NON_DISPONIBILE));

  OkAutomatico = false;
  bool inFase4 = false;
  int tick = 0;
  FrmMappetta* mappetta = nullptr;
  bool mappettaSpenta = false, obdSpenta = false, propostaFerma = true;
  QString parola;
  Ogni = [&] {
    if (!inFase4) {
      if (!InMessaggio(Voce::PORTA_A)) return;
      inFase4 = true;
      p->b.messaggi.Svuota();
      obd.CampioniSufficienti = true;
      servizi->MostraMappetta();
      mappetta = f->findChild<FrmMappetta*>();
      return;
    }
    if (++tick == 2 && mappetta) {
      mappettaSpenta = mappetta->isVisible() && !mappetta->isEnabled();
      IngressoSistema::Clic(*mappetta->CmdMappaReset);
    }
    propostaFerma = propostaFerma && obd.ModoRaccoltaCampioni == RACCOLTA_DIFFERENZA_MINIMA && obd.CampioniSufficienti;
    if (tick < 8) return;
    obdSpenta = servizi->CorrezioneObdVisibile() && !fabbrica.Obd.ObdMobile()->isEnabled();
    if (QLabel* avviso = f->AvvisoRiserva(); avviso && avviso->isVisible()) parola = avviso->text();
    if (tick == 8) pagina->CmdCalCancel->Clicca();
  };
  ASSERT_TRUE(Esegui()) << pagina->Messaggio();
  ASSERT_NE(mappetta, nullptr);
  EXPECT_TRUE(mappettaSpenta);
  EXPECT_TRUE(obdSpenta);
  EXPECT_TRUE(propostaFerma);
  EXPECT_EQ(parola, rifiuto);
  for (const auto& m : p->b.messaggi.Mostrati()) ADD_FAILURE() << m.Testo;
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_ANNULLATA) << pagina->Motore().Stato.Motivo;

  // The run is over: the proposal runs at the next tick, the window answers again, and
  // nothing goes out.
  const size_t scritture = Scritture().size();
  EXPECT_TRUE(GiraFinche([&] { return obd.ModoRaccoltaCampioni == RACCOLTA_NESSUNA; }, 3000));
  EXPECT_FALSE(servizi->CorrezioneObdVisibile());
  EXPECT_TRUE(mappetta->isEnabled());
  GiraFinche([] { return false; }, 1000);
  EXPECT_EQ(Scritture().size(), scritture);
  EXPECT_EQ(f->Sessione().Comandi.SlotComandoPendente, 0);
  EXPECT_TRUE(Istantanea() == prima);
}

// An erase the installer chose on the small map window right before Start (its 250 ms
// server has not taken it yet when the run closes the slot) is refused by the run: no
// erase question during the run or after it, and after Cancel the ECU keeps its samples,
// histograms and adaptive tables.
TEST_F(TaraturaCompletaPonte, UnaRichiestaDellaMappettaAllAvvioNonEsceDopoLaTaratura) {
  ASSERT_NO_FATAL_FAILURE(Avvia({}));
  ASSERT_NO_FATAL_FAILURE(Prepara());
  servizi->MostraMappetta();
  FrmMappetta* mappetta = f->findChild<FrmMappetta*>();
  ASSERT_NE(mappetta, nullptr);
  mappetta->show();
  const Memorie prima = Istantanea();
  p->b.messaggi.Svuota();
  // Asked, the installer would confirm the erase.
  p->b.messaggi.Rispondi(RispostaMessaggio::Si);

  OkAutomatico = false;
  bool inFase4 = false;
  int tick = 0;
  Ogni = [&] {
    if (!inFase4) {
      inFase4 = InMessaggio(Voce::PORTA_A);
      return;
    }
    if (++tick == 8) pagina->CmdCalCancel->Clicca();
  };
  // The erase pressed, then Start in the same turn of the event loop.
  mappetta->CmdMappaReset->Clicca();
  ASSERT_EQ(mappetta->CmdMappaReset->Tag(), "1");
  ASSERT_TRUE(Esegui()) << pagina->Messaggio();
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_ANNULLATA) << pagina->Motore().Stato.Motivo;

  // The run is over: the window answers again and the erase does not go out.
  EXPECT_TRUE(mappetta->isEnabled());
  const size_t scambi = Comandi().size();
  GiraFinche([] { return false; }, 1500);
  for (size_t i = scambi; i < Comandi().size(); ++i)
    for (int pulizia : {0x1E, 0x86, 0x40, 0x68, 0x67, 0x3F, 0x88, 0x14})
      EXPECT_NE(Comandi()[i], pulizia) << i;
  const ClsLingue& d = p->b.c->Lingue.Dizionario;
  const std::string domanda = ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, "[FrmMappetta]"), 1);
  ASSERT_FALSE(domanda.empty());
  for (const auto& m : p->b.messaggi.Mostrati()) EXPECT_NE(m.Testo, domanda);
  EXPECT_EQ(f->Sessione().Comandi.SlotComandoPendente, 0);
  EXPECT_TRUE(Istantanea() == prima);
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
    for (SimEcu::Zona z : TABELLE) EXPECT_EQ(m.DatiZona(z), tabelle0[z]) << static_cast<int>(z);
  });
}

namespace {

// When the desktop asks the program to end during a run: at the method choice (no
// copy saved yet), or in phase 4 with the ECU prepared for the calibration.
struct MomentoFine {
  const char* nome;
  bool fase4;
};

void PrintTo(const MomentoFine& m, std::ostream* o) { *o << m.nome; }

class FineDuranteLaTaratura : public TaraturaCompletaPonte, public ::testing::WithParamInterface<MomentoFine> {};

INSTANTIATE_TEST_SUITE_P(Momenti, FineDuranteLaTaratura,
                         ::testing::Values(MomentoFine{"AllaSceltaDelMetodo", false}, MomentoFine{"InFase4", true}),
                         [](const ::testing::TestParamInfo<MomentoFine>& i) { return std::string(i.param.nome); });

}  // namespace

// SIGTERM, bound as the program binds it, during a run: the run is cancelled as its
// Cancel does (the ECU's memories read back as before the run), the page says that
// the program closes, and the program ends through its close, its bridge with it,
// within 2 s of the restore's last write. (Once asked, no dialog of the process
// waits any more: each case needs a process of its own, as CTest runs them.)
TEST_P(FineDuranteLaTaratura, AnnullaRipristinaEChiude) {
  if (FineDalSistemaQt::InCorso()) GTEST_SKIP() << "the end was asked before in this process";
  ASSERT_NO_FATAL_FAILURE(Avvia({}));
  ASSERT_NO_FATAL_FAILURE(Prepara());
  const Memorie prima = Istantanea();
  const Piattaforma::IdProcesso ponte = p->b.c->Pipe.Ponte.Pid();
  ASSERT_GT(ponte, 0);
  const std::unique_ptr<QSocketNotifier> ascolto = ModMain::AscoltaFineDalSistema(*p->b.c);
  ASSERT_TRUE(ascolto);
  bool chiusa = false;
  int64_t chiusaUs = 0;
  QObject::connect(f, &MDIFrm::FinestraChiusa, [&] {
    // The page goes with the window.
    installatore.stop();
    chiusa = true;
    chiusaUs = Piattaforma::MicrosecondiMonotoni();
  });
  bool chiesta = false, detta = false;
  const auto chiedi = [&] {
    chiesta = true;
    ::kill(::getpid(), SIGTERM);
  };
  if (!GetParam().fase4) {
    AllaScelta = [&] {
      chiedi();
      return false;
    };
  }
  Ogni = [&] {
    if (!chiesta && GetParam().fase4 && InMessaggio(Voce::PORTA_A)) chiedi();
    if (chiesta && InMessaggio(Voce::USCITA_RICHIESTA)) detta = true;
  };
  p->sim->AzzeraScambi();
  pagina->CmdCalStart->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return chiusa; }, 90000)) << (chiesta ? "asked, still open" : "never asked");
  EXPECT_TRUE(detta);
  EXPECT_TRUE(Istantanea() == prima);
  EXPECT_TRUE(GiraFinche([&] { return !Piattaforma::ProcessoEsiste(ponte); }, 3000));
  // The last frame that changed the ECU (the restore's, or phase 1's change to petrol).
  int64_t ultimaUs = 0;
  constexpr int SCRITTURE[] = {CMD_WRT_MEM2,
                               CMD_WRT_MEM3,
                               CMD_WRIT_MEM5,
                               CMD_WRIT_MEM6,
                               CMD_WRITE_COMP_PRES_GAS,
                               CMD_WRIT_DCOL,
                               CMD_WRITE_COMP_MULTIAIR,
                               CMD_WRT_TBL_COR,
                               CMD_WRIT_RPML,
                               0x4F};
  for (const SimEcu::Scambio& s : p->sim->Scambi()) {
    if (s.Richiesta.size() < 4 || s.TempiRichiesta.empty()) continue;
    const int comando = static_cast<uint8_t>(s.Richiesta[3]);
    if (std::find(std::begin(SCRITTURE), std::end(SCRITTURE), comando) != std::end(SCRITTURE))
      ultimaUs = s.TempiRichiesta.back();
  }
  if (GetParam().fase4) ASSERT_GT(ultimaUs, 0);
  if (ultimaUs > 0) EXPECT_LT(chiusaUs - ultimaUs, 2000000);
}
