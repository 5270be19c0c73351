// The connect through the real bridge executable and the real pipes, against
// simulated ECUs on pseudo-terminals: every family loads every block, the remembered
// port, an ECU moved to another port, no ECU at all, an ECU that fails in the middle
// of the load, and one that has only its boot loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/session/ConnessioneEcu.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/support/PonteVero.h"
#include "tests/support/SupportoEcu.h"
#include "tests/main/session/BancoSessione.h"
#include "tests/support/PonteRegistrato.h"

namespace {

using namespace SupportoEcu;

// The ports the connect asked the bridge to try, in order.
std::vector<int32_t> PorteProvate(const PonteRegistrato& r) {
  std::vector<int32_t> porte;
  for (const PonteRegistrato::Voce& v : r.Di(PIPE_CONNETTI)) porte.push_back(static_cast<uint8_t>(v.Dati[0]));
  return porte;
}


// A reply window wide enough for a loaded machine; the ports without an ECU fail at
// once (nothing to open), so it costs little.
Tempi TempiBrevi() {
  Tempi t;
  t.Globale = 150000;
  return t;
}

// The attempts begin with these ports, and every later one is on the last of them: an
// exchange lost on a loaded machine is tried again on the same port.
::testing::AssertionResult IniziaCon(const std::vector<int32_t>& provate, const std::vector<int32_t>& inizio) {
  if (provate.size() < inizio.size() || !std::equal(inizio.begin(), inizio.end(), provate.begin()) ||
      !std::all_of(provate.begin() + static_cast<long>(inizio.size()), provate.end(),
                   [&](int32_t p) { return p == inizio.back(); })) {
    auto r = ::testing::AssertionFailure() << "ports tried:";
    for (int32_t p : provate) r << " " << p;
    return r;
  }
  return ::testing::AssertionSuccess();
}

// Axis vectors an installer's ECU holds: rows every 5 x 64 rpm, columns every 7.
void AssiRegolari(SimEcu::SimulatoreEcu& sim) {
  std::string rpm, tinj;
  for (int i = 0; i < 128; ++i) rpm += static_cast<char>(std::min(i / 5, 23));
  for (int i = 0; i < 180; ++i) tinj += static_cast<char>(std::min(i / 7, 22));
  sim.Accedi([&](SimEcu::ModelloEcu& m) {
    m.ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 0, rpm);
    m.ImpostaDatiZona(SimEcu::Zona::VettoreTempoInj, 0, tinj);
  });
}

// An ECU whose replies leave at once rather than at the line's byte rate: the
// connect's many reads stay short, and so does the time this test shares the
// machine with the others.
SimEcu::OpzioniSimulatore Rapida(SimEcu::FamigliaEcu famiglia = SimEcu::FamigliaEcu::Hw3) {
  SimEcu::OpzioniSimulatore o = Famiglia(famiglia);
  o.Cadenza = false;
  return o;
}

struct Banco {
  explicit Banco(SimEcu::FamigliaEcu famiglia = SimEcu::FamigliaEcu::Hw3, int com = 3)
      : ponte(SetCom(TempiBrevi(), VociInstallate())), sim(Sim(ponte.porte.Com, com, Rapida(famiglia))) {
    ModBlck::LeggiFileImpostazioni(FileInstallato("SetBrm.ini"), modello, impostazioni, false);
    tabelle.PercorsoDefaultLpg = std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm";
    tabelle.PercorsoDefaultCng = std::string(GSK_SOURCE_DIR) + "/data/lng/02 CNG_NVR21.xbm";
    AssiRegolari(*sim);
  }

  ConnessioneEcu& Connessione() {
    if (!connessione) {
      ContestoConnessione c{ponte.sessione,
                            dati,
                            globali,
                            datiConnessione,
                            modello,
                            memorie,
                            estese,
                            comandi,
                            impostazioni,
                            tabelle,
                            registrato,
                            pagine,
                            dizionario,
                            ponte.cartella.File("PortCom.ini")};
      CollaboratoriConnessione k;
      k.Orologio = &orologio;
      k.ElencaPorte = [this](std::vector<RecPorta>& elenco) { elenco = porte; };
      k.LeggiIdentitaFirmware = [](int32_t f) { return "immagine " + std::to_string(f); };
      connessione = std::make_unique<ConnessioneEcu>(c, k);
    }
    return *connessione;
  }
  void Connetti() {
    ponte.sessione.StatoSessioneAttuale = SESSIONE_RICERCA;
    registrato.Voci.clear();
    Connessione().ConnettiCentralina();
  }
  std::string DatiBloccoLetto(int32_t n) const {
    const std::string& r = modello.TabellaBlocchi[static_cast<size_t>(n)].UltimaRisposta;
    return r.size() > 6 ? r.substr(5, r.size() - 6) : std::string();
  }
  uint8_t ComandoLettura(int32_t n) const {
    return static_cast<uint8_t>(Da(modello.TabellaBlocchi[static_cast<size_t>(n)].Richiesta)[3]);
  }

  PonteVero ponte;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
  int32_t attesa = PonteVero::ATTESA_US;
  CollegamentoPipe pipe{ponte.d, attesa};
  PonteRegistrato registrato{pipe};
  DatiSessione dati;
  GlobaliAvvio globali;
  DatiConnessione datiConnessione;
  ModelloEcu modello;
  MemorieEcu memorie;
  TabelleEstese estese;
  ComandiPendenti comandi;
  ImpostazioniProgramma impostazioni;
  TabelleFile tabelle;
  RegistroPagine pagine;
  ClsLingue dizionario;
  OrologioVirtuale orologio;
  std::vector<RecPorta> porte{{0, TIPO_PORTA_USB}, {2, TIPO_PORTA_SERIALE}, {3, TIPO_PORTA_SERIALE}};
  std::unique_ptr<ConnessioneEcu> connessione;
};

}  // namespace

TEST(ConnessioneIntegrazione, OgniFamigliaCaricaOgniBlocco) {
  struct Caso {
    SimEcu::FamigliaEcu famiglia;
    int32_t attesa;
  };
  for (const Caso& c : {Caso{SimEcu::FamigliaEcu::Hw3, FAMIGLIA_HW3}, Caso{SimEcu::FamigliaEcu::Hw5, FAMIGLIA_HW5},
                        Caso{SimEcu::FamigliaEcu::P48, FAMIGLIA_48P}}) {
    SCOPED_TRACE(c.attesa);
    Banco b(c.famiglia);
    b.sim->Accedi([](SimEcu::ModelloEcu& m) {
      for (int n = 1; n < m.NumeroBlocchi(); ++n) {
        std::string d = m.DatiBlocco(n);
        for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<char>((n * 13 + static_cast<int>(i)) & 0xFF);
        m.ImpostaDatiBlocco(n, d);
      }
      m.ImpostaDatiZona(SimEcu::Zona::ExtGas, 0, std::string(240, '\x21'));
    });
    b.Connetti();

    ASSERT_EQ(b.ponte.sessione.StatoSessioneAttuale, SESSIONE_CONNESSA);
    EXPECT_EQ(b.globali.FamigliaEcu, c.attesa);
    EXPECT_TRUE(IniziaCon(PorteProvate(b.registrato), {0, 2, 3}));
    std::string identita;
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) { identita = m.Identita(); });
    EXPECT_EQ(b.modello.TabellaBlocchi[0].UltimaRisposta, identita);
    for (int32_t n = 1; n < NUMERO_BLOCCHI; ++n) EXPECT_EQ(b.DatiBloccoLetto(n), b.sim->DatiBlocco(n)) << n;
    EXPECT_EQ(b.estese.CampioniGasExt, std::string(240, '\x21'));
    EXPECT_EQ(b.memorie.AsseRpm[23], 115);
    // The bridge remembers the port that answered.
    EXPECT_NE(b.ponte.File("PortCom.ini").find(" 3 "), std::string::npos);
  }
}

TEST(ConnessioneIntegrazione, PortaRicordataESpostata) {
  Banco b;
  b.Connetti();
  ASSERT_EQ(b.ponte.sessione.StatoSessioneAttuale, SESSIONE_CONNESSA);

  // The next connect goes to the remembered COM3 at once.
  b.Connetti();
  ASSERT_EQ(b.ponte.sessione.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_TRUE(IniziaCon(PorteProvate(b.registrato), {3}));

  // The ECU moved to COM2: six tries on COM3, then the whole list.
  b.sim->Ferma();
  b.sim = Sim(b.ponte.porte.Com, 2, Rapida());
  AssiRegolari(*b.sim);
  b.Connetti();
  ASSERT_EQ(b.ponte.sessione.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_TRUE(IniziaCon(PorteProvate(b.registrato), {3, 3, 3, 3, 3, 3, 0, 2}));
  EXPECT_NE(b.ponte.File("PortCom.ini").find(" 2 "), std::string::npos);
}

TEST(ConnessioneIntegrazione, SenzaCentralinaFinoAlloStop) {
  Banco b;
  b.sim->Ferma();
  b.porte = {{0, TIPO_PORTA_USB}, {2, TIPO_PORTA_SERIALE}};
  int tentativi = 0;
  b.registrato.Dopo = [&](int32_t comando) {
    if (comando == PIPE_CONNETTI && ++tentativi == 5) b.ponte.sessione.RichiestaStop = 1;
  };
  const std::vector<RecBloccoEcu> prima = b.modello.TabellaBlocchi;
  b.Connetti();
  EXPECT_EQ(PorteProvate(b.registrato), (std::vector<int32_t>{0, 2, 0, 2, 0}));
  EXPECT_EQ(b.ponte.sessione.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_EQ(b.modello.TabellaBlocchi, prima);
  EXPECT_GE(b.orologio.Adesso, 2 * ConnessioneEcu::PAUSA_PASSAGGIO_US);
}

TEST(ConnessioneIntegrazione, GuastoDuranteIlCaricamentoNonCambiaNulla) {
  Banco b;
  b.sim->GuastoComando(b.ComandoLettura(BLOCCO_OBD_TEMPI), SimEcu::Guasto::Silenzioso());
  int tentativi = 0;
  b.registrato.Dopo = [&](int32_t comando) {
    if (comando == PIPE_CONNETTI && ++tentativi == 8) b.ponte.sessione.RichiestaStop = 1;
  };
  const std::vector<RecBloccoEcu> prima = b.modello.TabellaBlocchi;
  const std::array<uint8_t, 16> configurazione = b.modello.ByteConfig;
  b.Connetti();
  EXPECT_EQ(b.ponte.sessione.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_EQ(b.modello.TabellaBlocchi, prima);
  EXPECT_EQ(b.modello.ByteConfig, configurazione);
  EXPECT_TRUE(b.estese.CampioniGasExt.empty());
  // COM3 gets three loads, then the other ports their turn.
  const std::vector<int32_t> provate = PorteProvate(b.registrato);
  const auto tre = std::search_n(provate.begin(), provate.end(), 3, 3);
  ASSERT_NE(tre, provate.end());
  EXPECT_NE(std::find_if(tre + 3, provate.end(), [](int32_t p) { return p != 3; }), provate.end());
  EXPECT_GE(Ricevute(*b.sim, b.ComandoLettura(BLOCCO_OBD_TEMPI)), 3u);
}

TEST(ConnessioneIntegrazione, SoloBootLoader) {
  Banco b(SimEcu::FamigliaEcu::Hw5);
  b.sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaStato(SimEcu::StatoEcu::BootLoader); });
  b.Connetti();
  const std::string boot = Da("420104210167");
  EXPECT_EQ(b.ponte.sessione.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_EQ(b.globali.IdBootLoader, boot);
  EXPECT_EQ(b.globali.FamigliaEcu, FAMIGLIA_HW5);
  EXPECT_EQ(b.modello.TabellaBlocchi[0].UltimaRisposta, boot);
  EXPECT_TRUE(IniziaCon(PorteProvate(b.registrato), {0, 2, 3}));
  // Nothing but the identification reached the ECU.
  for (const auto& s : b.sim->Scambi()) EXPECT_EQ(static_cast<uint8_t>(s.Richiesta[3]), 0x21);
}

// The scan-tool blocks (18, 19) and the selective-erase blocks (20, 21) are read from
// an ECU whose firmware has them, and taken from the default file otherwise; a release
// date on the 20th (a byte that reads as a blank) changes nothing.
TEST(ConnessioneIntegrazione, BlocchiDelTesterSecondoLaVersione) {
  struct Caso {
    const char* nome;
    uint8_t minore, giorno;
    bool dallEcu;
  };
  for (const Caso& c : {Caso{"older than the feature", 0x04, 0x12, false},
                        Caso{"newer, released on the 20th", 0x06, 0x20, true}}) {
    SCOPED_TRACE(c.nome);
    Banco b;
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      std::string id = m.Identita();
      id[1] = static_cast<char>(c.minore);
      id[2] = static_cast<char>(c.giorno);
      ASSERT_TRUE(m.ImpostaIdentita(id));
      for (int n : {BLOCCO_OBD_DATA_VAR, BLOCCO_OBD_DAT3, BLOCCO_OBD_ERR, BLOCCO_OBD_INFO_ERR})
        m.ImpostaDatiBlocco(n, std::string(m.DatiBlocco(n).size(), '\x37'));
    });
    b.Connetti();
    ASSERT_EQ(b.ponte.sessione.StatoSessioneAttuale, SESSIONE_CONNESSA);
    EXPECT_EQ(b.globali.ErroriSelettiviSupportati, c.dallEcu);
    for (int32_t n : {BLOCCO_OBD_DATA_VAR, BLOCCO_OBD_DAT3, BLOCCO_OBD_ERR, BLOCCO_OBD_INFO_ERR}) {
      SCOPED_TRACE(n);
      const std::string letto = b.DatiBloccoLetto(n);
      ASSERT_FALSE(letto.empty());
      // The shipped default file holds zeros in these sections.
      EXPECT_EQ(letto, c.dallEcu ? b.sim->DatiBlocco(n) : std::string(letto.size(), '\0'));
    }
  }
}
