// Phases 3 to 6 of a calibration on a virtual clock against the in-process simulated
// ECU, its scripted engine inside the closed-loop plant: the sampling, the injector
// and idle corrections, the rebuild of the map or the line, the easy method's MultiAir
// preset, the final writes, and the guards that keep a wrong measurement out of a
// running engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/ComandoEcu.h"
#include "common/ProtocolloPipe.h"
#include "main/link/ModRetta.h"
#include "main/link/ServiziModulo.h"
#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/ServiziConfigurazioneEcu.h"
#include "tests/main/pages/autocal/BancoTaratura.h"
#include "tools/ecusim/PiantaAnelloChiuso.h"

using namespace BancoTaratura;
using namespace Taratura;

namespace {

const char* PARAMETRI =
    "Rpm minimi=500=500\r\nTEMP taratura=50=50\r\n"
    "Attesa minimo ms=1000=1000\r\nNum Campioni minimo=3=3\r\nFreq Campioni minimo ms=100=100\r\n"
    "Rpm Massimo=2500=2500\r\nDeltaVisualizzazioneRPMMax=500=500\r\nAttesa massimo ms=1000=1000\r\n"
    "Num Campioni massimo=3=3\r\nFreq Campioni massimo ms=100=100\r\n"
    "Prima attesa ms=500=500\r\nAttesa corr inj ms=500=500\r\nNum Campioni corr inj=3=3\r\n"
    "Freq Campioni corr inj ms=100=100\r\nCicli in tolleranza inj=2=2\r\nMax cicli non in tolleranza inj=30=30\r\n"
    "Tolleranza in correzione inj %=2=2\r\nStep di Correzione inj %=100=100\r\nMassima correzione inj us=400=400\r\n"
    "Rpm ritorno minimo=1200=1200\r\nAttesa ritorno minimo ms=1000=1000\r\nAttesa corr minimo ms=500=500\r\n"
    "Num Campioni corr minimo=3=3\r\nFreq Campioni corr minimo ms=100=100\r\n"
    "Tolleranza in correzine minimo %=3=3\r\nCicli in tolleranza minimo=2=2\r\n"
    "Max cicli non in tolleranza minimo=30=30\r\nMax cicli sotto tollorenza non in tolleranza=5=5\r\n"
    "Step di Correzione minimo %=100=100\r\nMassima correzione minimo us=300=300\r\n";

// The page as the phases drive it: every text, the bars, the nozzle indicator, and
// the installer who presses Ok a little after it lights up.
class PaginaFasi final : public PaginaTaratura {
 public:
  explicit PaginaFasi(OrologioBanco& o) : orologio_(o) {}
  std::vector<std::string> Messaggi;
  std::string Testo, Progresso, Ugello;
  int32_t Barra = -1, ValoreUgello = 0, Benzina = -1, Gas = -1;
  bool Ok = false, Annulla = true, PremiOk = true;
  int OkAccesi = 0;
  void Messaggio(const std::string& t) override {
    Testo = t;
    if (Messaggi.empty() || Messaggi.back() != t) Messaggi.push_back(t);
  }
  std::string Messaggio() const override { return Testo; }
  void MessaggioVisibile(bool) override {}
  bool MessaggioVisibile() const override { return true; }
  void Avanzamento(const std::string& t, int32_t v) override {
    Progresso = t;
    Barra = v;
  }
  void LampeggioInTaratura(bool) override {}
  void ApriSceltaIniettore() override {}
  int32_t IndiceTipoIniettore() const override { return 1; }
  void ApriSceltaMetodo(bool) override {}
  void ChiudiScelte() override {}
  void LampeggioCornice() override {}
  void CampionamentoVisibile(bool) override {}
  void FineTaratura() override {}
  void VisualizzaTempiCampionamentoBenzina(int32_t t, bool) override { Benzina = t; }
  void VisualizzaTempiCampionamentoGas(int32_t t, bool) override { Gas = t; }
  void Ugelli(const std::string& t, int32_t v) override {
    Ugello = t;
    ValoreUgello = v;
  }
  void AbilitaOk(bool a) override {
    Ok = a;
    if (!a) return;
    ++OkAccesi;
    if (PremiOk && Motore) orologio_.Dopo(300000, [this] { Motore->Stato.TastoOkTaratura = -1; });
  }
  void AbilitaAnnulla(bool a) override { Annulla = a; }
  MotoreTaratura* Motore = nullptr;

 private:
  OrologioBanco& orologio_;
};

// The main window's services of the rebuild over the shipped data files.
class FinestraFasi final : public FinestraTaratura {
 public:
  explicit FinestraFasi(ModelloEcu& m) : modello_(m) {}
  bool CaricaMappaDaFile(const std::string& file, MatriceMappa& mappa, TabellaCorrezioni& tabella) override {
    Caricati.push_back(file);
    if (!ModGlobFunct::EsisteFile(file)) return false;
    MatriceMappa nuova = mappa;
    for (int s = 0; s < 5; ++s) {
      std::string riga;
      // The five map sections, each a hex line of 110 or 112 cells.
      if (!LeggiSezione(file, "[MAP_" + std::to_string(s) + "]", riga)) return false;
      // A reply frame: five head bytes, the cells, the XOR.
      const std::string trama = ModGlobFunct::ConvertiEsadecimaleInTesto(riga);
      if (trama.size() < 6) return false;
      const std::string b = trama.substr(5, trama.size() - 6);
      for (size_t i = 0; i < b.size() && s * 110 + i < static_cast<size_t>(BYTE_MAPPA); ++i) {
        const size_t k = static_cast<size_t>(s) * 110 + i;
        nuova[k % COLONNE_MAPPA][k / COLONNE_MAPPA] = static_cast<uint8_t>(b[i]);
      }
    }
    mappa = nuova;
    ModRetta::EstraiTabellaDaMatrice(mappa, tabella);
    return true;
  }
  bool ScriviVettoriAssiDaFile(const std::string& file) override {
    Vettori.push_back(file);
    return true;
  }
  std::string LeggiMultiAirDaFile(int32_t n, const std::string& file) override {
    MultiAir.push_back(n);
    return RigaMultiAir;
  }
  std::vector<RecCoefficienti> Coefficienti() const override { return Record; }
  std::vector<std::string> VociSogliaVuoto() const override { return {"1", "2", "3"}; }
  std::vector<std::string> VociSogliaGiri() const override { return {"800", "1000", "1400"}; }
  std::vector<std::string> Caricati, Vettori;
  std::vector<int32_t> MultiAir;
  std::string RigaMultiAir;
  std::vector<RecCoefficienti> Record;

 private:
  static bool LeggiSezione(const std::string& file, const std::string& chiave, std::string& riga) {
    const std::string testo = LeggiTutto(file);
    const size_t p = testo.find(chiave);
    if (p == std::string::npos) return false;
    size_t i = testo.find('\n', p);
    if (i == std::string::npos) return false;
    const size_t f = testo.find_first_of("\r\n", i + 1);
    riga = testo.substr(i + 1, f == std::string::npos ? std::string::npos : f - i - 1);
    return true;
  }
  ModelloEcu& modello_;
};

struct BancoFasi : Banco {
  explicit BancoFasi(int32_t metodo = METODO_MAPPA, const std::string& extra = "")
      : Banco(std::string(PARAMETRI) + extra), paginaFasi(orologio), finestraFasi(modello) {
    pianta = std::make_shared<SimEcu::PiantaAnelloChiuso>(motore);
    if (!pianta->Collega(ecu->Simulatore())) throw std::runtime_error("no plant");
    tabelle.TabellaTipiInj[1].Dato4 = 1000;   // line 5
    tabelle.TabellaTipiInj[1].Dato5 = 20000;  // line 7
    tabelle.TabellaTipiInj[1].Dato7 = 100;    // line 8
    preset = std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm";
    Taratura::ContestoTaratura c{trasferimenti, stato, dati, esecutore, globali, dizionario, tabelle, servizi,
                                 orologio, fileParametri, {}, nullptr, [this] { return preset; },
                                 [] { return std::string("19/12/2026 10:00:00"); }};
    for (size_t k = 0; k < 5; ++k)
      c.FileRapporto[k] = cartella.File("Tune/StatoTun" + (k == 0 ? std::string() : std::to_string(k)) + ".Txt");
    m = std::make_unique<Taratura::MotoreTaratura>(std::move(c), paginaFasi, finestraFasi);
    paginaFasi.Motore = m.get();
    EXPECT_TRUE(ModTaratura::LeggiParametriTaratura(fileParametri, false, m->Stato.Parametri).Letto);
    m->Stato.IndiceIniettoreTaratura = 1;
    m->Stato.MetodoTaratura = metodo;
    m->Stato.RisoluzioneMappa = 128;
    // The driver revs up when asked for the raised speed, and back to idle when the
    // injector phase is over.
    m->Fasi[0] = [this, metodo] {
      m->Stato.IndiceIniettoreTaratura = 1;
      m->Stato.MetodoTaratura = metodo;
      return ESITO_PROSEGUI;
    };
  }
  // Phase 2, then the phases from 3 to the last asked, the raised speed held from
  // phase 4 to 5.
  int32_t FinoAllaFase(int32_t ultima) {
    m->Stato.FaseTaratura = 2;
    const int32_t e = m->PreparaEcuTaratura();
    if (e != ESITO_PROSEGUI) return e;
    for (int32_t n = 3; n <= ultima; ++n) {
      m->Stato.FaseTaratura = n;
      pianta->Imposta([n](SimEcu::ParametriPianta& p) { p.Alto = n == 4 || n == 5; });
      const int32_t r = m->Fasi[static_cast<size_t>(n - 1)]();
      if (r != ESITO_PROSEGUI) return r;
    }
    return ESITO_PROSEGUI;
  }
  // The driver lets the engine back to idle for phase 6.
  void AlMinimo() {
    pianta->Imposta([](SimEcu::ParametriPianta& p) { p.Alto = false; });
    m->Stato.FaseTaratura = 6;
  }
  // The ECU commands of the frames sent since index da.
  std::vector<uint8_t> Comandi(size_t da = 0) const {
    std::vector<uint8_t> c;
    const auto& r = ponte.Richieste();
    for (size_t i = da; i < r.size(); ++i)
      if (r[i].Comando == PIPE_LEGGI_MESSAGGIO && r[i].Dati.size() > 3) c.push_back(static_cast<uint8_t>(r[i].Dati[3]));
    return c;
  }
  uint8_t Cella(int col, int riga) {
    return static_cast<uint8_t>(ecu->Simulatore().DatiZona(SimEcu::Zona::MappaGas)[static_cast<size_t>(riga * 23 + col)]);
  }

  std::shared_ptr<SimEcu::PiantaAnelloChiuso> pianta;
  PaginaFasi paginaFasi;
  FinestraFasi finestraFasi;
  std::string preset;
};

}  // namespace

// Phases 3 and 4: N + 1 samples each, the means, the report's lines; phase 4 with no
// raised speed copies the idle mean.
TEST(FasiTaratura, CampionamentoAlMinimoEAdAltoRegime) {
  {
    BancoFasi b;
    b.pianta->Imposta([](SimEcu::ParametriPianta& p) { p.BenzinaMinimo = 2401; });
    ASSERT_EQ(b.FinoAllaFase(4), ESITO_PROSEGUI);
    EXPECT_EQ(b.m->Stato.MediaTempoBenzinaMinimo, 2401);
    EXPECT_EQ(b.m->Stato.MediaTempoBenzinaMassimo, 3600);
    EXPECT_EQ(b.paginaFasi.Ugello, "---") << "the idle mean was 0 when phase 3 began";
    const std::string r = b.m->Rapporto();
    EXPECT_NE(r.find("Campiona minimo\r\nTimerApi_uSecAuxSampleAuxTBenzTBenzMinTBenzMaxTGasCilAuxRpmCorr\r\n"),
              std::string::npos);
    // Four idle samples (3 + 1), the fourth holding the sum, then four at high speed.
    EXPECT_NE(r.find("#4#2401#9604#0#0#"), std::string::npos) << r;
    EXPECT_EQ(r.find("#5#2401#"), std::string::npos);
    EXPECT_NE(r.find("Campiona massimo\r\n"), std::string::npos);
    EXPECT_NE(r.find("#4#3600#2401#14400#0#2600#0"), std::string::npos) << r;
  }
  {
    BancoFasi b;
    b.m->Stato.Parametri.RpmMassimo = 0;
    ASSERT_EQ(b.FinoAllaFase(4), ESITO_PROSEGUI);
    EXPECT_EQ(b.m->Stato.MediaTempoBenzinaMassimo, b.m->Stato.MediaTempoBenzinaMinimo);
    EXPECT_NE(b.m->Rapporto().find("Campiona massimo =  Campiona minimo\r\n"), std::string::npos);
  }
}

// The ends of the sampling: each condition on any pass gives its code at once.
TEST(FasiTaratura, CampionamentoSiFermaAllePrimeCondizioniMancanti) {
  struct Caso {
    const char* nome;
    std::function<void(BancoFasi&)> guasta;
    int32_t esito;
  } casi[] = {
      {"engine flag", [](BancoFasi& b) { b.motore->Imposta([](SimEcu::LettureMotore& l) { l.Acceso = false; }); },
       ESITO_MOTORE_SPENTO},
      {"engine stopped", [](BancoFasi& b) { b.motore->Imposta([](SimEcu::LettureMotore& l) { l.Giri = 0; }); },
       ESITO_MOTORE_FERMO},
      {"gas asked", [](BancoFasi& b) { b.motore->ChiediCarburante(3); }, ESITO_CARBURANTE},
      {"cancel", [](BancoFasi& b) { b.m->Stato.TastoEscTaratura = -1; }, ESITO_ANNULLATA},
      {"block 1", [](BancoFasi& b) { b.ecu->Guasta(CMD_READ_MEM1, BancoEcu::GuastoPonte::LinkPerso); },
       ESITO_COMUNICAZIONE},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    BancoFasi b;
    b.m->Stato.FaseTaratura = 2;
    ASSERT_EQ(b.m->PreparaEcuTaratura(), ESITO_PROSEGUI);
    b.orologio.Dopo(500000, [&] { c.guasta(b); });
    b.m->Stato.FaseTaratura = 3;
    EXPECT_EQ(b.m->CampionaMinimo(), c.esito);
  }
}

// Phase 5 settles the correction on the plant's right one, cylinder by cylinder:
// the cylinder states step 1 then 2, the correction carries over; a loop that never
// settles gives 5, a pressure outside block 9's range gives 8.
TEST(FasiTaratura, TaraturaIniettori) {
  {
    BancoFasi b;
    ASSERT_EQ(b.FinoAllaFase(5), ESITO_PROSEGUI) << b.m->Stato.Motivo;
    const int32_t cilindri = b.E(3, 1);
    ASSERT_GE(cilindri, 2);
    EXPECT_EQ(b.E(3, 16), 1);
    for (int32_t j = 1; j < cilindri; ++j) EXPECT_EQ(b.E(3, 16 - j), 2) << j;
    // Within the tolerance (2 % of 3600 us) over the plant's gain (0.5) and noise.
    EXPECT_NEAR(b.E(2, 6), 600, 160) << "the plant's right correction";
    EXPECT_EQ(b.E(2, 0), 3);
    EXPECT_NE(b.E(2, 2) & 2, 0);
    EXPECT_EQ(b.m->Stato.OffsetIndicatoreUgelli, -100) << "the start value is line 8 (100 + 3600 >= 1000)";
    const std::string r = b.m->Rapporto();
    EXPECT_NE(r.find("Tara iniettori\r\nCilindro n. 1\r\n"), std::string::npos);
    EXPECT_NE(r.find("Cilindro n. " + std::to_string(cilindri) + "\r\n"), std::string::npos);
  }
  {
    BancoFasi b;
    b.pianta->Imposta([](SimEcu::ParametriPianta& p) { p.Ostinata = true; });
    EXPECT_EQ(b.FinoAllaFase(5), ESITO_NON_STABILE);
  }
  {
    BancoFasi b;
    b.motore->Imposta([](SimEcu::LettureMotore& l) { l.PressioneGas = 9000; });
    b.ecu->ImpostaElemento(9, 30, 1);  // the table enabled, its range below 9000
    EXPECT_EQ(b.FinoAllaFase(5), ESITO_PRESSIONE);
  }
}

// Phase 6, map method: the idle correction settles, Ok, the map is rebuilt flat at
// the idle factor (enriched: block 5 read now says not yet calibrated) and written,
// the clears go in the brand's order, block 5 is marked, the suspended bits come back.
TEST(FasiTaratura, MinimoRicostruzioneMappaEScrittureFinali) {
  BancoFasi b;
  b.ecu->ImpostaElemento(2, 2, 0x0C);  // bits 2 and 3 on: phase 2 suspends them
  ASSERT_EQ(b.FinoAllaFase(5), ESITO_PROSEGUI) << b.m->Stato.Motivo;
  // Block 5 changed in the ECU after phase 2's copy: the enrichment follows the ECU.
  b.ecu->ImpostaElemento(5, 7, 0x2A);
  const size_t da = b.ponte.Richieste().size();
  b.AlMinimo();
  ASSERT_EQ(b.m->TaraMinimo(), ESITO_PROSEGUI) << b.m->Stato.Motivo;

  const int32_t correzione = b.E(2, 6);
  const int32_t minimo = b.m->Stato.MediaTempoBenzinaMinimo;
  const int32_t atteso = static_cast<int32_t>(
      std::nearbyint(std::nearbyint((correzione + minimo) * 128.0 / minimo) * 110 / 100.0));
  EXPECT_EQ(b.m->Misure.FattoreMinimo, atteso);
  for (int c = 0; c < 23; c += 11)
    for (int r = 0; r < 24; r += 7) EXPECT_EQ(b.Cella(c, r), atteso) << c << "," << r;
  EXPECT_EQ(b.E(5, 7), 0x25);
  EXPECT_EQ(b.E(2, 2) & 0x1F, 0x0C) << "bits 0 and 1 off, 2 and 3 back";
  EXPECT_EQ(b.finestraFasi.Vettori, std::vector<std::string>{b.preset});

  std::vector<uint8_t> pulizie;
  for (uint8_t c : b.Comandi(da))
    if (c == 0x1E || c == 0x86 || c == 0x40 || c == 0x68 || c == 0x67 || c == 0x3F || c == 0x88 || c == 0x14)
      pulizie.push_back(c);
  EXPECT_EQ(pulizie, (std::vector<uint8_t>{0x1E, 0x86, 0x40, 0x68, 0x68, 0x67, 0x67, 0x3F, 0x88, 0x14, 0x14}));
  EXPECT_NE(b.paginaFasi.Testo.find("T60"), std::string::npos) << "the closing message names the fault erase";
  EXPECT_NE(b.paginaFasi.Testo.find("T35\r\nT36"), std::string::npos);
  EXPECT_EQ(b.paginaFasi.OkAccesi, 2) << "the confirmation and the closing message";
}

// The guards of phase 6: a factor outside the safe band ends the run before any map
// write; a missing line preset ends it naming the file; a final re-read whose link
// status is not 1 is a failure, not a reply.
TEST(FasiTaratura, MinimoProtezioni) {
  {
    BancoFasi b;
    ASSERT_EQ(b.FinoAllaFase(5), ESITO_PROSEGUI);
    b.pianta->Imposta([](SimEcu::ParametriPianta& p) { p.CorrezioneGiusta = -5000; });
    b.m->Stato.Parametri.MassimaCorrezioneMinimoUs = 5000;
    b.m->Stato.Parametri.MaxCicliNonInTolleranzaMinimo = 100;
    const int mappe = b.ecu->Conteggio(CMD_WRT_TBL_COR);
    b.AlMinimo();
    EXPECT_EQ(b.m->TaraMinimo(), ESITO_INTERROTTA);
    EXPECT_NE(b.m->Stato.Motivo.find("T59"), std::string::npos) << b.m->Stato.Motivo;
    EXPECT_EQ(b.ecu->Conteggio(CMD_WRT_TBL_COR), mappe);
  }
  {
    BancoFasi b(METODO_RETTA);
    b.preset = b.cartella.File("lng/02 CNG_NVR21.xbm");
    ASSERT_EQ(b.FinoAllaFase(5), ESITO_PROSEGUI);
    const int mappe = b.ecu->Conteggio(CMD_WRT_TBL_COR);
    b.AlMinimo();
    EXPECT_EQ(b.m->TaraMinimo(), ESITO_INTERROTTA);
    EXPECT_NE(b.m->Stato.Motivo.find("02 CNG_NVR21-RETTA.xbm"), std::string::npos) << b.m->Stato.Motivo;
    EXPECT_EQ(b.finestraFasi.Caricati, std::vector<std::string>{b.cartella.File("lng/02 CNG_NVR21-RETTA.xbm")});
    EXPECT_EQ(b.ecu->Conteggio(CMD_WRT_TBL_COR), mappe);
  }
  {
    BancoFasi b;
    ASSERT_EQ(b.FinoAllaFase(5), ESITO_PROSEGUI);
    b.AlMinimo();
    // The block-2 re-read after the final writes (the second read after the block-5
    // mark) answers with the link down.
    b.ecu->DopoScrittura = [&](int32_t blocco) {
      if (blocco == 5) b.ecu->Guasta(CMD_READ_MEM2, BancoEcu::GuastoPonte::LinkPerso, 1, 1);
    };
    EXPECT_EQ(b.m->TaraMinimo(), ESITO_COMUNICAZIONE);
    EXPECT_EQ(b.E(5, 7) & 15, 5) << "block 5 was marked before the failing re-read";
  }
}

// Whole runs through the driver: the map method ends calibrated with the editor open
// and no restore; a failure in each of phases 3 to 6 gives its code, and the restore
// leaves the ECU's memories as they were before the run.
TEST(FasiTaratura, TaraturaCompletaEGuastoPerFase) {
  {
    BancoFasi b;
    b.m->Fasi[3] = [&b] {
      b.pianta->Imposta([](SimEcu::ParametriPianta& p) { p.Alto = true; });
      return b.m->CampionaMassimo();
    };
    b.m->Fasi[5] = [&b] {
      b.pianta->Imposta([](SimEcu::ParametriPianta& p) { p.Alto = false; });
      return b.m->TaraMinimo();
    };
    b.m->EseguiAutoTaratura();
    EXPECT_EQ(b.m->UltimoEsito, ESITO_PROSEGUI) << b.m->Stato.Motivo;
    EXPECT_EQ(b.E(5, 7) & 15, 5);
    EXPECT_EQ(b.Cella(0, 0), b.m->Misure.FattoreMinimo);
    EXPECT_EQ(b.dati.MarcatoreAutoTaratura, 0.0);
  }
  struct Caso {
    int32_t fase;
    std::function<void(BancoFasi&)> guasta;
    int32_t esito;
  } casi[] = {
      {3, [](BancoFasi& b) { b.motore->Imposta([](SimEcu::LettureMotore& l) { l.Acceso = false; }); },
       ESITO_MOTORE_SPENTO},
      {4, [](BancoFasi& b) { b.motore->ChiediCarburante(3); }, ESITO_CARBURANTE},
      {5, [](BancoFasi& b) { b.pianta->Imposta([](SimEcu::ParametriPianta& p) { p.Ostinata = true; }); },
       ESITO_NON_STABILE},
      {6, [](BancoFasi& b) { b.ecu->Guasta(CMD_WRT_TBL_COR, BancoEcu::GuastoPonte::Rifiuto, 1); }, ESITO_COMUNICAZIONE},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.fase);
    BancoFasi b;
    b.ecu->ImpostaElemento(2, 2, 0x0C);
    const Banco::Memorie prima = b.Istantanea();
    for (int32_t n = 3; n <= 6; ++n)
      b.m->Fasi[static_cast<size_t>(n - 1)] = [&b, &c, n] {
        b.pianta->Imposta([n](SimEcu::ParametriPianta& p) { p.Alto = n == 4 || n == 5; });
        if (n == c.fase) c.guasta(b);
        switch (n) {
          case 3: return b.m->CampionaMinimo();
          case 4: return b.m->CampionaMassimo();
          case 5: return b.m->TaraIniettori();
          default: return b.m->TaraMinimo();
        }
      };
    b.CancelDopo(3000e6);
    b.m->EseguiAutoTaratura();
    EXPECT_EQ(b.m->UltimoEsito, c.esito) << b.m->Stato.Motivo;
    EXPECT_TRUE(b.m->NonRipristinati.empty());
    b.motore->Imposta([](SimEcu::LettureMotore& l) { l.Acceso = true; });
    EXPECT_TRUE(b.Istantanea() == prima);
  }
}

namespace {

// A line preset beside the shipped map preset: the map sections hold a packed line
// (pivots at 1.0 but one, which adds 10 %), block 15 element 73 its offset.
std::string PresetRetta(BancoFasi& b, const std::string& nome, int32_t offset) {
  std::string testo = LeggiTutto(b.preset);
  TabellaCorrezioni tabella{};
  ParametriRetta retta;
  for (int32_t i = 0; i < 9; ++i) {
    retta.PosizioniPivot[static_cast<size_t>(i)] = 4 + i * 16;
    retta.ValoriPivot[static_cast<size_t>(i)] = i == 4 ? 141 : 128;
  }
  retta.OffsetRetta = offset;
  ListaScrittura lista;
  EXPECT_TRUE(ModRetta::CalcolaTabellaDaRetta(tabella, retta, lista));
  MatriceMappa mappa{};
  ModRetta::CompattaTabellaInMatrice(mappa, tabella);
  const std::string memoria = ModBlck::MappaInMemoria(mappa);
  const auto sostituisci = [&](const std::string& chiave, const std::string& riga) {
    const size_t p = testo.find(chiave + "\r\n");
    const size_t i = p + chiave.size() + 2;
    testo.replace(i, testo.find("\r\n", i) - i, riga);
  };
  for (int s = 0; s < 5; ++s) {
    // Keep each section's head and XOR layout: replace the cells only.
    const size_t p = testo.find("[MAP_" + std::to_string(s) + "]\r\n");
    const size_t i = p + 9;
    std::string riga = ModGlobFunct::ConvertiEsadecimaleInTesto(testo.substr(i, testo.find("\r\n", i) - i));
    const size_t celle = std::min<size_t>(110 + (s == 4 ? 2 : 0), riga.size() - 6);
    riga.replace(5, celle, memoria.substr(static_cast<size_t>(s) * 110, celle));
    riga.back() = static_cast<char>(ModBlck::CalcolaXor(riga.substr(0, riga.size() - 1)));
    sostituisci("[MAP_" + std::to_string(s) + "]", ModGlobFunct::ConvertiTestoInEsadecimale(riga));
  }
  RecBloccoEcu b15 = b.modello.TabellaBlocchi[BLOCCO_SERVIZIO];
  b15.ImpostaValore(73, offset);
  b15.ImpostaValore(0, 100);
  sostituisci("[BLK_6]", ModGlobFunct::ConvertiTestoInEsadecimale(ModBlck::CodificaBloccoComeRisposta(b15, 0x6E)));
  return b.cartella.Scrivi("lng/" + nome, testo);
}

}  // namespace

// Phase 6, line method: the preset's deviation scaled by the idle correction over the
// preset's offset, the offset from the correction less the injector's line 8 and the
// deviation at idle, block 15 elements 0 and 73 and the packed line in the ECU; the
// enrichment only in memory (block 2 element 6 in the ECU as the idle cycles left it).
TEST(FasiTaratura, MinimoRicostruzioneRetta) {
  BancoFasi b(METODO_RETTA);
  b.preset = b.cartella.File("lng/06 LPG_LVR21-MAPPA.xbm");
  ModGlobFunct::CreaCartella(b.cartella.File("lng"));
  b.cartella.Scrivi("lng/06 LPG_LVR21-MAPPA.xbm", LeggiTutto(std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm"));
  PresetRetta(b, "06 LPG_LVR21-RETTA.xbm", 400);
  ASSERT_EQ(b.FinoAllaFase(5), ESITO_PROSEGUI) << b.m->Stato.Motivo;
  b.AlMinimo();
  ASSERT_EQ(b.m->TaraMinimo(), ESITO_PROSEGUI) << b.m->Stato.Motivo;
  EXPECT_EQ(b.finestraFasi.Caricati, std::vector<std::string>{b.cartella.File("lng/06 LPG_LVR21-RETTA.xbm")});

  const int32_t idle = b.E(2, 6);
  const int32_t arricchita = static_cast<int32_t>(std::nearbyint(idle * 110 / 100.0));
  EXPECT_EQ(b.E(15, 0), 100);
  // The line read back from the ECU's map memory.
  MatriceMappa mappa{};
  ModBlck::MemoriaInMappa(b.ecu->Simulatore().DatiZona(SimEcu::Zona::MappaGas), mappa);
  TabellaCorrezioni tabella{};
  ModRetta::EstraiTabellaDaMatrice(mappa, tabella);
  const double rapporto = std::clamp(arricchita, 0, 5120) / 500.0;
  EXPECT_NEAR(tabella[4 + 4 * 16], 128 + std::nearbyint(rapporto * 13), 1.0) << "the deviation scaled";
  EXPECT_NEAR(tabella[4], 128, 0.5);
  const int32_t k = static_cast<int32_t>(std::nearbyint(b.m->Stato.MediaTempoBenzinaMinimo / 128.0));
  const double e = tabella[static_cast<size_t>(k)] * b.m->Stato.MediaTempoBenzinaMinimo / 128.0 -
                   b.m->Stato.MediaTempoBenzinaMinimo;
  EXPECT_NEAR(b.E(15, 73), arricchita - 100 - e, 2.0);
  EXPECT_NE(static_cast<uint8_t>(b.ecu->Simulatore().DatiZona(SimEcu::Zona::Zona5)[15]) & 4, 0);
}

// The line method from the shipped LPG default: its line variant beside it is the
// preset, offset 400 us over the injector number 1000; the ECU gets its nine pivots
// at their places, each deviation from 1.0 scaled by the enriched idle correction
// over 1400.
TEST(FasiTaratura, MinimoRicostruzioneRettaDalPresetSpedito) {
  BancoFasi b(METODO_RETTA);
  ASSERT_EQ(b.FinoAllaFase(5), ESITO_PROSEGUI) << b.m->Stato.Motivo;
  b.AlMinimo();
  ASSERT_EQ(b.m->TaraMinimo(), ESITO_PROSEGUI) << b.m->Stato.Motivo;
  EXPECT_EQ(b.finestraFasi.Caricati,
            std::vector<std::string>{std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-RETTA.xbm"});
  const int32_t arricchita = static_cast<int32_t>(std::nearbyint(b.E(2, 6) * 110 / 100.0));
  const float rapporto = static_cast<float>(std::clamp(arricchita, 0, 5120)) / 1400.0f;
  MatriceMappa mappa{};
  ModBlck::MemoriaInMappa(b.ecu->Simulatore().DatiZona(SimEcu::Zona::MappaGas), mappa);
  TabellaCorrezioni tabella{};
  ModRetta::EstraiTabellaDaMatrice(mappa, tabella);
  const int32_t posizioni[9] = {0, 19, 38, 57, 76, 95, 114, 133, 156};
  const int32_t valori[9] = {138, 138, 134, 131, 129, 127, 125, 124, 122};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tabella[static_cast<size_t>(166 + i)], posizioni[i]);
    EXPECT_NEAR(tabella[static_cast<size_t>(posizioni[i])], 128 - std::nearbyint(rapporto * (128 - valori[i])), 1.0);
  }
  EXPECT_EQ(b.E(15, 0), 100);
  EXPECT_NE(static_cast<uint8_t>(b.ecu->Simulatore().DatiZona(SimEcu::Zona::Zona5)[15]) & 4, 0);
}

// The link lost in phase 5: code 4, nothing written over a dead link, and the restore
// left to the next connection (the marker and the reconnection request).
TEST(FasiTaratura, CollegamentoPersoInFase5) {
  BancoFasi b;
  for (int32_t n = 3; n <= 6; ++n)
    b.m->Fasi[static_cast<size_t>(n - 1)] = [&b, n] {
      b.pianta->Imposta([n](SimEcu::ParametriPianta& p) { p.Alto = n == 4 || n == 5; });
      if (n == 5) b.ecu->Guasta(CMD_READ_MEM1, BancoEcu::GuastoPonte::LinkPerso, -1, 3);
      switch (n) {
        case 3: return b.m->CampionaMinimo();
        case 4: return b.m->CampionaMassimo();
        case 5: return b.m->TaraIniettori();
        default: return b.m->TaraMinimo();
      }
    };
  b.CancelDopo(3000e6);
  b.m->EseguiAutoTaratura();
  EXPECT_EQ(b.m->UltimoEsito, ESITO_COMUNICAZIONE);
  EXPECT_EQ(b.dati.MarcatoreAutoTaratura, -1.0);
  EXPECT_EQ(b.stato.RichiestaConnessione, 1);
  EXPECT_EQ(b.ecu->Conteggio(CMD_WRT_TBL_COR), 0) << "no map written";
}

namespace {

// The shipped LPG MultiAir preset for the factors up to `numero`, as its hex line.
std::string RigaMultiAirSpedita(int numero) {
  const std::string testo = LeggiTutto(std::string(GSK_SOURCE_DIR) + "/data/lng/DudodevuCompPressLpg.ini");
  const std::string chiave = "#" + std::to_string(numero) + "\r\n";
  const size_t p = testo.find(chiave);
  if (p == std::string::npos) return {};
  const size_t i = p + chiave.size();
  return testo.substr(i, testo.find("\r\n", i) - i);
}

// A whole run of the easy method: the driver runs phases 3 to 6 on the plant.
void EseguiEasy(BancoFasi& b) {
  for (int32_t n = 3; n <= 6; ++n)
    b.m->Fasi[static_cast<size_t>(n - 1)] = [&b, n] {
      b.pianta->Imposta([n](SimEcu::ParametriPianta& p) { p.Alto = n == 4 || n == 5; });
      switch (n) {
        case 3: return b.m->CampionaMinimo();
        case 4: return b.m->CampionaMassimo();
        case 5: return b.m->TaraIniettori();
        default: return b.m->TaraMinimo();
      }
    };
  b.CancelDopo(3000e6);
  b.m->EseguiAutoTaratura();
}

// The working point of the easy runs: 1450 mbar and the idle speed, at cell (3, 5).
void PuntoDiLavoro(BancoFasi& b) {
  b.motore->Imposta([](SimEcu::LettureMotore& l) {
    l.PressioneMap = 1450;
    l.Extra[50] = 3;
    l.Extra[51] = 5;
  });
}

}  // namespace

// The easy method: no coefficient record even when one matches, so the new map is
// flat at the idle factor; the MultiAir preset looked up by that factor lands in
// block 16; the thresholds above the working point (1450 + 50 mbar, 850 + 100 rpm)
// in block 15; block 3 element 50 bit 4 on. All read back from the ECU.
TEST(FasiTaratura, TaraturaEasy) {
  BancoFasi b(METODO_EASY);
  PuntoDiLavoro(b);
  RecCoefficienti r;
  r.id = b.E(15, 47);
  r.div_fact = 1;
  r.m_mappa.fill(2);  // would double every cell
  b.finestraFasi.Record = {r};
  b.finestraFasi.RigaMultiAir = RigaMultiAirSpedita(170);
  ASSERT_FALSE(b.finestraFasi.RigaMultiAir.empty());
  const std::string prima16 = b.ecu->Dati(16);
  EseguiEasy(b);
  ASSERT_EQ(b.m->UltimoEsito, ESITO_PROSEGUI) << b.m->Stato.Motivo;

  const int32_t fattore = b.m->Misure.FattoreMinimo;
  EXPECT_EQ(b.finestraFasi.MultiAir, std::vector<int32_t>{fattore});
  EXPECT_EQ(b.m->Misure.FileDudodevuCompPress, b.cartella.File("lng") + "/DudodevuCompPressLpg.ini");
  for (int c = 0; c < 23; ++c)
    for (int riga = 0; riga < 24; ++riga) ASSERT_EQ(b.Cella(c, riga), fattore) << c << "," << riga;
  const std::string trama = ModGlobFunct::ConvertiEsadecimaleInTesto(b.finestraFasi.RigaMultiAir);
  EXPECT_EQ(b.ecu->Dati(16), trama.substr(5, trama.size() - 6));
  EXPECT_NE(b.ecu->Dati(16), prima16);
  EXPECT_EQ(b.m->Misure.PressionePunto, 1500);
  EXPECT_EQ(b.m->Misure.GiriPunto, 950);
  EXPECT_EQ(b.E(15, 87), 2000);
  EXPECT_EQ(b.E(15, 86), 1000);
  EXPECT_NE(b.E(3, 50) & 16, 0);
  EXPECT_EQ(b.E(5, 7) & 15, 5);
}

// A preset file with no usable line for the factor: the MultiAir write is skipped
// with a warning on the page and in the report, the ECU keeps its table, and the run
// goes on to the thresholds and the new map.
TEST(FasiTaratura, TaraturaEasySenzaPresetMultiAir) {
  const std::string valida = RigaMultiAirSpedita(170);
  for (const std::string& riga : {std::string(), valida.substr(0, 20), std::string("ZZ") + valida.substr(2)}) {
    SCOPED_TRACE(riga);
    BancoFasi b(METODO_EASY);
    PuntoDiLavoro(b);
    b.finestraFasi.RigaMultiAir = riga;
    const std::string prima16 = b.ecu->Dati(16);
    const int scritture16 = b.ecu->Conteggio(CMD_WRITE_COMP_MULTIAIR);
    EseguiEasy(b);
    ASSERT_EQ(b.m->UltimoEsito, ESITO_PROSEGUI) << b.m->Stato.Motivo;
    EXPECT_EQ(b.ecu->Dati(16), prima16);
    EXPECT_EQ(b.ecu->Conteggio(CMD_WRITE_COMP_MULTIAIR), scritture16);
    const std::string avviso = "T61 " + b.m->Misure.FileDudodevuCompPress;
    EXPECT_NE(std::find(b.paginaFasi.Messaggi.begin(), b.paginaFasi.Messaggi.end(), avviso), b.paginaFasi.Messaggi.end());
    EXPECT_NE(b.m->Rapporto().find(avviso + "\r\n"), std::string::npos);
    EXPECT_EQ(b.E(15, 87), 2000);
    EXPECT_NE(b.E(3, 50) & 16, 0);
    EXPECT_EQ(b.Cella(0, 0), b.m->Misure.FattoreMinimo);
  }
}

// The easy method writes blocks 16, 15 and 3 before the final writes: a failure
// after them (block 15 refused, or the map refused) ends with code 4 and the restore
// brings every memory back, the MultiAir table too, on any firmware.
TEST(FasiTaratura, TaraturaEasyGuastoDopoMultiAir) {
  struct Caso {
    const char* nome;
    uint8_t comando;
    int dopo;
    bool fwNuovo;
  } casi[] = {{"block 15", CMD_WRIT_MEM6, 1, true}, {"map", CMD_WRT_TBL_COR, 0, true},
              {"map, older firmware", CMD_WRT_TBL_COR, 0, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    BancoFasi b(METODO_EASY);
    b.globali.FwNuovoHw3 = c.fwNuovo;
    PuntoDiLavoro(b);
    b.finestraFasi.RigaMultiAir = RigaMultiAirSpedita(170);
    b.ecu->ImpostaElemento(2, 2, 0x0C);
    const Banco::Memorie prima = b.Istantanea();
    b.ecu->Guasta(c.comando, BancoEcu::GuastoPonte::Rifiuto, 1, c.dopo);
    EseguiEasy(b);
    EXPECT_EQ(b.m->UltimoEsito, ESITO_COMUNICAZIONE) << b.m->Stato.Motivo;
    EXPECT_EQ(b.ecu->Conteggio(CMD_WRITE_COMP_MULTIAIR), 2) << "the preset, then the saved table";
    EXPECT_TRUE(b.m->NonRipristinati.empty());
    EXPECT_TRUE(b.Istantanea() == prima);
  }
}
