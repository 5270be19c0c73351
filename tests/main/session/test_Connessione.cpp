// The connect: the port search with its remembered port, the identification and the
// load of every block and table against the simulated ECU, the defaults that stand
// in for what older firmware lacks, and the rule that only a complete load changes
// anything.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/ModRetta.h"
#include "tests/main/session/BancoConnessione.h"

namespace {

using Zona = SimEcu::Zona;

// ECU commands the tests count or fault.
constexpr uint8_t CMD_LEGGI_MAPPA = 0x12;
constexpr uint8_t CMD_LEGGI_ZONA5 = 0x31;
constexpr uint8_t CMD_LEGGI_EXT_RISULTATO = 0x67;
constexpr uint8_t CMD_LEGGI_BIT_BLOCCA_MAPPA = 0x85;

// Everything a connect may change.
struct Istantanea {
  std::vector<RecBloccoEcu> Blocchi;
  std::array<uint8_t, 16> ByteConfig;
  float CostanteGiri;
  int32_t Famiglia;
  bool Fw[4];
  MatriceMappa Mappa;
  std::array<uint8_t, 24> AsseRpm;
  std::vector<uint8_t> VettoreRpm;
  TabelleEstese Tabelle;
  int32_t PassoRigaMap;
  std::array<int32_t, NUMERO_TEST_DIAGNOSI> Diagnosi;
  uint8_t NessunaConnessione;
  bool operator==(const Istantanea&) const = default;
};

Istantanea Fotografa(BancoConnessione& b) {
  const DatiConnessione& k = b.datiConnessione;
  return {b.modello.TabellaBlocchi,
          b.modello.ByteConfig,
          b.modello.CostanteGiri,
          b.globali.FamigliaEcu,
          {b.globali.FwNuovoHw3, b.globali.FwDatiInstallatore, b.globali.FwSecondaGenerazione,
           b.globali.ErroriSelettiviSupportati},
          b.memorie.MappaGas,
          b.memorie.AsseRpm,
          b.memorie.VettoreRpm,
          b.estese,
          k.PassoRigaMap,
          k.EsitoTestDiagnosi,
          b.globali.NessunaConnessioneDaAvvio};
}

std::vector<uint8_t> VettoreAPassi(int passo, int voci, int ultimo) {
  std::vector<uint8_t> v(static_cast<size_t>(voci));
  for (int i = 0; i < voci; ++i) v[static_cast<size_t>(i)] = static_cast<uint8_t>(std::min(i / passo, ultimo));
  return v;
}

std::string Testo(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// An ECU whose every memory holds something of its own, so that each place the
// connect fills can be told apart.
void RiempiEcu(BancoConnessione& b) {
  SimEcu::ModelloEcu& sim = b.Sim();
  for (int32_t n = 1; n < NUMERO_BLOCCHI; ++n) {
    std::string dati = sim.DatiBlocco(n);
    for (size_t i = 0; i < dati.size(); ++i) dati[i] = static_cast<char>((n * 31 + static_cast<int>(i) * 7) & 0xFF);
    sim.ImpostaDatiBlocco(n, dati);
  }
  std::string mappa(BYTE_MAPPA, '\0');
  for (size_t i = 0; i < mappa.size(); ++i) mappa[i] = static_cast<char>((i * 3) & 0x7F);
  sim.ImpostaDatiZona(Zona::MappaGas, 0, mappa);
  std::string zona5;
  for (int i = 0; i < 16; ++i) zona5 += static_cast<char>(0xA0 + i);
  sim.ImpostaDatiZona(Zona::Zona5, 0, zona5);
  sim.ImpostaDatiZona(Zona::VettoreRpm, 0, Testo(VettoreAPassi(5, 128, 23)));
  sim.ImpostaDatiZona(Zona::VettoreTempoInj, 0, Testo(VettoreAPassi(7, 180, 22)));
  sim.ImpostaDatiZona(Zona::ExtRisultato, 0, std::string(240, '\x11'));
  sim.ImpostaDatiZona(Zona::ExtGas, 0, std::string(240, '\x22'));
  sim.ImpostaDatiZona(Zona::ExtBenzina, 0, std::string(240, '\x33'));
  sim.ImpostaDatiZona(Zona::ExtStorico, 0, std::string(240, '\x44'));
  sim.ImpostaDatiZona(Zona::BitBloccaMappa, 0, std::string(30, '\x05'));
}

bool Contiene(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// ---- A complete connect ------------------------------------------------------------------

TEST(Connessione, OgniFamigliaConnetteECaricaOgniBlocco) {
  struct Caso {
    const char* linea;
    uint8_t maggiore, minore;
    int32_t famiglia;
  };
  for (const Caso& c : {Caso{"HW3", 0x01, 0x06, FAMIGLIA_HW3}, Caso{"HW5", 0x03, 0x01, FAMIGLIA_HW5},
                        Caso{"48P", 0x03, 0x01, FAMIGLIA_48P}}) {
    SCOPED_TRACE(c.linea);
    BancoConnessione b;
    b.ImpostaIdentita(c.maggiore, c.minore, c.linea);
    RiempiEcu(b);
    b.Connetti();

    EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
    EXPECT_EQ(b.globali.NessunaConnessioneDaAvvio, 0);
    const DatiConnessione& k = b.datiConnessione;
    const GlobaliAvvio& g = b.globali;
    EXPECT_EQ(g.FamigliaEcu, c.famiglia);
    EXPECT_TRUE(g.FwNuovoHw3);
    EXPECT_TRUE(g.FwDatiInstallatore);
    EXPECT_TRUE(g.FwSecondaGenerazione);
    EXPECT_TRUE(g.ErroriSelettiviSupportati);

    // The bridge was asked in the documented order, on the sorted list's USB entry
    // first and then the port that answers.
    const std::vector<std::string> r = b.Richieste();
    ASSERT_GE(r.size(), 9u);
    EXPECT_EQ(r[0], "2:00");
    EXPECT_EQ(r[1], "15:00");
    EXPECT_EQ(r[2], "10:" + ModGlobFunct::ConvertiTestoInEsadecimale(b.Connessione().IdentificazioneAttesa()));
    EXPECT_EQ(r[3], "3:00");
    EXPECT_EQ(r[4].substr(0, 3), "10:");
    EXPECT_EQ(r[5], "3:03");
    EXPECT_EQ(r[7], "3:05");
    EXPECT_EQ(r[8], "16:00");  // an ordinary serial port: line mode 0
    EXPECT_NE(b.Connessione().IdentificazioneAttesa().find("//"), std::string::npos);

    // Block 0 holds the identity data; every other block the ECU's reply, decoded.
    EXPECT_EQ(b.modello.TabellaBlocchi[0].UltimaRisposta, b.Sim().Identita());
    for (int32_t n = 1; n < NUMERO_BLOCCHI; ++n) {
      SCOPED_TRACE(n);
      const RecBloccoEcu& blocco = b.modello.TabellaBlocchi[static_cast<size_t>(n)];
      EXPECT_EQ(blocco.UltimaRisposta, b.RispostaSim(n));
      RecBloccoEcu atteso = blocco;
      ModBlck::DecodificaVariabili(b.RispostaSim(n), atteso);
      EXPECT_EQ(blocco.Valori, atteso.Valori);
    }
    const RecBloccoEcu& b3 = b.modello.TabellaBlocchi[3];
    EXPECT_EQ(b.modello.CostanteGiri, ModBlck::CalcolaCostanteGiri(b3.Valore(1), b3.Valore(0)));
    EXPECT_EQ(k.PassoRigaMap, (b3.Valore(33) & 0x40) ? 128 : 64);

    // The map, its configuration, the line correction and the axes.
    const MemorieEcu& m = b.memorie;
    EXPECT_EQ(ModBlck::MappaInMemoria(m.MappaGas), b.Sim().DatiZona(Zona::MappaGas));
    // The line table as the map's packing gives it: a step takes its low byte alone
    // (byte 2), whatever the map read filled in before.
    TabellaCorrezioni dallaMappa{};
    ModRetta::EstraiTabellaDaMatrice(m.MappaGas, dallaMappa);
    EXPECT_EQ(m.TabellaRetta, dallaMappa);
    EXPECT_EQ(m.TabellaRetta[1], 6.0f);
    EXPECT_EQ(b.modello.ByteConfig[0], 0xA0);
    EXPECT_EQ(b.modello.ByteConfig[15], 0xAF);
    EXPECT_EQ(m.VettoreRpm, VettoreAPassi(5, 128, 23));
    EXPECT_EQ(m.AsseRpm[1], 5);
    EXPECT_EQ(m.AsseRpm[23], 115);
    EXPECT_EQ(m.AsseTempoInj[22], 154);

    // The adaptive map's tables from the ECU itself.
    EXPECT_EQ(b.estese.CampioniRisultatoExt, std::string(240, '\x11'));
    EXPECT_EQ(b.estese.CampioniGasExt, std::string(240, '\x22'));
    EXPECT_EQ(b.estese.CampioniBenzinaExt, std::string(240, '\x33'));
    EXPECT_EQ(b.estese.CampioniIstogrammaExt, std::string(240, '\x44'));
    EXPECT_EQ(b.estese.BitBloccaMappa, std::string(30, '\x05'));
    EXPECT_EQ(b.ecu->Conteggio(CMD_LEGGI_BIT_BLOCCA_MAPPA), 1);

    EXPECT_TRUE(std::all_of(k.EsitoTestDiagnosi.begin(), k.EsitoTestDiagnosi.end(), [](int32_t e) { return e == 2; }));
    EXPECT_EQ(b.globali.FirmwareAtteso, "immagine " + std::to_string(c.famiglia));
    EXPECT_EQ(b.ponte.Modo(), 0);  // the tables' direct mode given back
    // The strip confirmed, then was put away; the windows came back.
    EXPECT_TRUE(Contiene(b.striscia.Messaggi, "Connected"));
    EXPECT_EQ(b.striscia.Messaggi.back(), "Searching ");
    EXPECT_FALSE(b.striscia.BarraNascosta);
    EXPECT_FALSE(b.striscia.Visibile);
    EXPECT_FALSE(b.striscia.Timer);
    EXPECT_TRUE(b.finestraConnessione.Commutatore);
    EXPECT_EQ(b.finestraConnessione.Puntatori.back(), 0);
    EXPECT_TRUE(Contiene(b.registro, "ConvertiArchivioInstallatore"));
    EXPECT_TRUE(Contiene(b.registro, "RiempiConfigurazioniSistema"));
    EXPECT_TRUE(b.messaggi.Mostrati().empty());
  }
}

TEST(Connessione, SoglieDeiFlagPerFamigliaEVersione) {
  struct Caso {
    const char* linea;
    uint8_t maggiore, minore;
    int32_t famiglia;
    int16_t nuovo, dati, seconda;
  };
  for (const Caso& c :
       {Caso{"HW3", 0x01, 0x04, FAMIGLIA_HW3, -1, -1, 0}, Caso{"HW3", 0x01, 0x02, FAMIGLIA_HW3, 0, 0, 0},
        Caso{"HW3", 0x01, 0x05, FAMIGLIA_HW3, -1, -1, -1}, Caso{"HW5", 0x02, 0xFF, FAMIGLIA_HW5, -1, -1, 0},
        Caso{"48P", 0x03, 0x00, FAMIGLIA_48P, -1, -1, -1},
        // No "[FIRMWARE]" entry has this product line: family 0, its thresholds.
        Caso{"XYZ", 0x01, 0x06, FAMIGLIA_HW3, -1, -1, -1}}) {
    SCOPED_TRACE(std::string(c.linea) + " " + std::to_string(c.maggiore) + "." + std::to_string(c.minore));
    BancoConnessione b;
    b.ScriviDefault(false, 0x5A);
    b.ImpostaIdentita(c.maggiore, c.minore, c.linea);
    b.Connetti();
    ASSERT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
    const GlobaliAvvio& g = b.globali;
    EXPECT_EQ(g.FamigliaEcu, c.famiglia);
    EXPECT_EQ(g.FwNuovoHw3, c.nuovo != 0);
    EXPECT_EQ(g.FwDatiInstallatore, c.dati != 0);
    EXPECT_EQ(g.FwSecondaGenerazione, c.seconda != 0);
    // Without the second generation the tables come from the defaults file, and the
    // ECU is never asked for them.
    EXPECT_EQ(b.estese.CampioniRisultatoExt, c.seconda ? std::string(240, '\0') : std::string(240, '\x5A'));
    EXPECT_EQ(b.ecu->Conteggio(CMD_LEGGI_EXT_RISULTATO), c.seconda ? 2 : 0);
  }
}

// An old firmware: what it lacks comes from the defaults file of this ECU's fuel
// (the CNG file for a CNG ECU, even when the program last saw an LPG one), the scan
// tool's and the selective fault blocks always from the LPG file, and block 15 and
// block 3 are completed from the defaults.
TEST(Connessione, FirmwareVecchioCompletatoDalDefaultDelProprioCarburante) {
  BancoConnessione b;
  b.ScriviDefault(false, 0x5A);
  b.ScriviDefault(true, 0x6B);
  b.ImpostaIdentita(0x01, 0x02);
  b.modello.TabellaBlocchi[3].Valori[33] = 0;  // the previous ECU ran on LPG
  b.ecu->ImpostaElemento(3, 33, 0x20);         // this one on CNG
  b.ecu->ImpostaElemento(3, 50, 0x00);
  b.ecu->ImpostaElemento(3, 4, 3);
  b.ecu->ImpostaElemento(15, 5, 0x37);
  b.ecu->ImpostaElemento(15, 47, 40);
  b.Connetti();
  ASSERT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);

  EXPECT_EQ(b.estese.CampioniGasExt, std::string(240, '\x6B'));
  EXPECT_EQ(b.estese.BitBloccaMappa, std::string(4, '\x6B'));
  auto dati = [&](int32_t n) {
    const std::string& r = b.modello.TabellaBlocchi[static_cast<size_t>(n)].UltimaRisposta;
    return r.size() > 6 ? r.substr(5, r.size() - 6) : std::string();
  };
  EXPECT_EQ(dati(BLOCCO_ARCHIVIO_INSTALLATORE), std::string(dati(BLOCCO_ARCHIVIO_INSTALLATORE).size(), '\x6B'));
  EXPECT_EQ(dati(BLOCCO_COMP_MULTIAIR)[0], '\x6B');
  for (int32_t n : {BLOCCO_OBD_DAT3, BLOCCO_OBD_DATA_VAR, BLOCCO_OBD_ERR, BLOCCO_OBD_INFO_ERR}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(dati(n)[0], '\x5A');
  }
  EXPECT_FALSE(b.globali.ErroriSelettiviSupportati);
  EXPECT_FALSE(b.globali.FwNuovoHw3);
  // None of these were asked of the ECU.
  for (int32_t n : {BLOCCO_ARCHIVIO_INSTALLATORE, BLOCCO_COMP_MULTIAIR, BLOCCO_OBD_DAT3, BLOCCO_OBD_ERR})
    EXPECT_EQ(b.ecu->Conteggio(b.ComandoLettura(n)), 0) << n;

  const RecBloccoEcu& b15 = b.modello.TabellaBlocchi[BLOCCO_SERVIZIO];
  const RecBloccoEcu& b3 = b.modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
  RecBloccoEcu def15 = b15;
  ModBlck::DecodificaVariabili(
      TramaEcu::CostruisciRisposta(0x6E, 0, std::string(b.Sim().DatiBlocco(15).size(), '\x6B')), def15);
  EXPECT_EQ(b15.Valore(5), 0x37 | (def15.Valore(5) & 0xC8));
  for (int32_t e = 70; e <= 73; ++e) EXPECT_EQ(b15.Valore(e), def15.Valore(e)) << e;
  EXPECT_EQ(b15.Valore(47), 4);           // [CfgIndexSTART] 40|4
  EXPECT_EQ(b3.Valore(50), 0x6B & 0x08);  // bit 3 from the defaults' block 3
  EXPECT_EQ(b3.Valore(4), 2);             // [CorrInjSTART] 3|1|2, CNG
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
}

TEST(Connessione, DefaultMancanteDettoUnaVoltaEValoriLasciati) {
  BancoConnessione b;
  b.ImpostaIdentita(0x01, 0x02);
  b.modello.TabellaBlocchi[BLOCCO_SERVIZIO].Valori[70] = 1234;
  b.ecu->ImpostaElemento(15, 70, 55);
  b.Connetti();
  ASSERT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  // The ECU's own value stays: a missing file gives no zeros.
  EXPECT_EQ(b.modello.TabellaBlocchi[BLOCCO_SERVIZIO].Valore(70), 55);
  EXPECT_TRUE(b.estese.CampioniRisultatoExt.empty());
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find(b.tabelle.PercorsoDefaultLpg), std::string::npos);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Icona, IconaMessaggio::Avviso);

  b.stato.StatoSessioneAttuale = SESSIONE_RICERCA;
  b.Connetti();  // the same problem is not told again
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_EQ(b.messaggi.Mostrati().size(), 1u);
}

// ---- The port search -----------------------------------------------------------------------

TEST(Connessione, PortaRicordataProvataPerPrima) {
  BancoConnessione b;
  b.portaEcu = 7;  // a Bluetooth port
  const std::string contenuto = " 7 \r\n";
  b.ScriviPortCom(&contenuto);
  b.Connetti();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_EQ(b.PorteProvate, std::vector<int32_t>{7});
  const std::vector<std::string> r = b.Richieste();
  EXPECT_EQ(r[4], "15:00");  // line mode 1 again for the Bluetooth port
  EXPECT_TRUE(Contiene(b.striscia.Messaggi, "Searching COM 7"));
}

TEST(Connessione, CentralinaSpostataDallaPortaRicordata) {
  BancoConnessione b;
  b.portaEcu = 7;
  const std::string cinque = "5";
  b.ScriviPortCom(&cinque);
  b.Connetti();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  // Six tries on COM5, then the list, listed afresh, from its first entry.
  EXPECT_EQ(b.PorteProvate, (std::vector<int32_t>{5, 5, 5, 5, 5, 5, 0, 3, 5, 7}));
  EXPECT_EQ(b.Elencazioni, 2);
  EXPECT_GE(b.orologio.Adesso, ConnessioneEcu::PAUSA_PASSAGGIO_US);
}

TEST(Connessione, PortComSenzaNumeroCercaDallInizioDellaListaOrdinata) {
  const std::string vuoto, com3 = "COM3\r\n", negativo = "-1", grande = "999", zero = "0";
  for (const std::string* contenuto : {static_cast<const std::string*>(nullptr), &vuoto, &com3, &negativo, &grande}) {
    SCOPED_TRACE(contenuto ? *contenuto : "(no file)");
    BancoConnessione b;
    b.porte = {{7, TIPO_PORTA_BLUETOOTH}, {3, TIPO_PORTA_SERIALE}, {0, TIPO_PORTA_USB}, {5, TIPO_PORTA_SERIALE}};
    b.ScriviPortCom(contenuto);
    b.Connetti();
    EXPECT_EQ(b.PorteProvate, (std::vector<int32_t>{0, 3, 5}));
    EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  }
  // Port 0 is a remembered port like any other: the USB entry gets its six tries.
  BancoConnessione b;
  b.ScriviPortCom(&zero);
  b.portaEcu = 3;
  b.Connetti();
  EXPECT_EQ(b.PorteProvate, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 3}));
}

TEST(Connessione, SenzaCentralinaCercaConPausaFinoAlloStop) {
  BancoConnessione b;
  b.portaEcu = -1;
  b.DopoConnetti = [&](int tentativi) {
    if (tentativi == 10) b.stato.RichiestaStop = 1;
  };
  b.pagine.SchedaCorrente = SCHEDA_MATRICE;
  const Istantanea prima = Fotografa(b);
  b.Connetti();

  EXPECT_EQ(b.PorteProvate, (std::vector<int32_t>{0, 3, 5, 7, 0, 3, 5, 7, 0, 3}));
  EXPECT_EQ(b.Elencazioni, 3);
  // Each pass over the list ends with a pause, so an empty search never spins.
  EXPECT_GE(b.orologio.Adesso, 2 * ConnessioneEcu::PAUSA_PASSAGGIO_US);
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_TRUE(Fotografa(b) == prima);
  // The closing steps: strip away, windows back, the map editor entered again.
  EXPECT_FALSE(b.striscia.Visibile);
  EXPECT_FALSE(b.striscia.Timer);
  EXPECT_TRUE(b.finestraConnessione.Commutatore);
  EXPECT_TRUE(Contiene(b.registro, "NascondiStrisciaLive"));
  EXPECT_TRUE(Contiene(b.registro, "MostraStrisciaLive"));
  EXPECT_TRUE(Contiene(b.registro, "MenuParametri 2"));
  EXPECT_TRUE(Contiene(b.registro, "AbilitaDisabilitaForm 1"));
  EXPECT_EQ(b.finestraConnessione.Puntatori, (std::vector<int32_t>{11, 0}));
  EXPECT_EQ(b.globali.FirmwareAtteso, "immagine 0");
}

TEST(Connessione, ListaVuotaNonGiraAVuoto) {
  BancoConnessione b;
  b.porte.clear();
  b.DopoElenco = [&](int elencazioni) {
    if (elencazioni == 4) b.stato.RichiestaStop = 1;
  };
  b.Connetti();
  EXPECT_TRUE(b.PorteProvate.empty());
  EXPECT_EQ(b.Elencazioni, 4);
  EXPECT_GE(b.orologio.Adesso, 3 * ConnessioneEcu::PAUSA_PASSAGGIO_US);
  EXPECT_FALSE(b.striscia.Visibile);
}

// ---- Failures during the load --------------------------------------------------------------

// An ECU that answers the identification but cannot give its data: nothing of the
// attempts becomes the program's (not even the defaults an older firmware would
// take), and after a few tries the other ports get their turn, with a message.
TEST(Connessione, GuastoDuranteIlCaricamentoNonCambiaNulla) {
  BancoConnessione b;
  b.ScriviDefault(false, 0x5A);
  b.ImpostaIdentita(0x01, 0x02);  // old firmware: tables from the defaults
  b.ecu->Guasta(b.ComandoLettura(BLOCCO_OBD_TEMPI), BancoEcu::GuastoPonte::Silenzio, -1);
  b.DopoConnetti = [&](int tentativi) {
    if (tentativi == 8) b.stato.RichiestaStop = 1;
  };
  const Istantanea prima = Fotografa(b);
  const std::string idBoot = b.globali.IdBootLoader;
  b.Connetti();

  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_TRUE(Fotografa(b) == prima);
  EXPECT_EQ(b.globali.IdBootLoader, idBoot);
  EXPECT_EQ(b.PorteProvate, (std::vector<int32_t>{0, 3, 5, 5, 5, 7, 0, 3}));
  const auto& m = b.striscia.Messaggi;
  EXPECT_TRUE(std::any_of(m.begin(), m.end(), [](const std::string& t) {
    return t.find("COM5") != std::string::npos && t.find("cannot be read") != std::string::npos;
  }));
}

TEST(Connessione, UnGuastoSoloRiprovaLaStessaPorta) {
  BancoConnessione b;
  RiempiEcu(b);
  b.ecu->Guasta(CMD_LEGGI_MAPPA, BancoEcu::GuastoPonte::Rifiuto, 1, 2);  // the third chunk, once
  b.Connetti();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_EQ(b.PorteProvate, (std::vector<int32_t>{0, 3, 5, 5}));
  EXPECT_EQ(ModBlck::MappaInMemoria(b.memorie.MappaGas)[300], (300 * 3) & 0x7F);
  EXPECT_EQ(b.ponte.Modo(), 0);
}

TEST(Connessione, StopDuranteLaLetturaNonCambiaNulla) {
  BancoConnessione b;
  RiempiEcu(b);
  b.DopoScambio = [&](uint8_t comando) {
    if (comando == CMD_LEGGI_ZONA5) b.stato.RichiestaStop = 1;
  };
  const Istantanea prima = Fotografa(b);
  b.Connetti();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_TRUE(Fotografa(b) == prima);
  EXPECT_EQ(b.PorteProvate.size(), 3u);
  // Nothing after the stop reached the ECU.
  EXPECT_EQ(b.ecu->Conteggio(b.ComandoLettura(BLOCCO_EMULA_LAMBDA)), 0);
  EXPECT_FALSE(b.striscia.Visibile);
}

// ---- ECUs in their boot state ---------------------------------------------------------------

TEST(Connessione, CentralinaSoloBootLoader) {
  BancoConnessione b;
  b.Sim().ImpostaStato(SimEcu::StatoEcu::BootLoader);
  b.Sim().ImpostaEsitoBoot(1);  // the Hw5 boot reply 42 01 04 21 01 67
  b.modello.TabellaBlocchi[1].Valori[37] = 0x81;
  b.modello.TabellaBlocchi[1].Valori[32] = 900;
  b.Connetti();

  const std::string boot("B!g", 6);
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_EQ(b.globali.IdBootLoader, boot);
  EXPECT_EQ(b.globali.FamigliaEcu, FAMIGLIA_HW5);
  EXPECT_EQ(b.modello.TabellaBlocchi[0].UltimaRisposta, boot);
  EXPECT_EQ(b.modello.TabellaBlocchi[1].Valori[37], 0);
  EXPECT_EQ(b.modello.TabellaBlocchi[1].Valori[32], 0);
  EXPECT_TRUE(b.ecu->NessunaRichiesta());  // no block is read from a boot loader
  EXPECT_EQ(b.globali.FirmwareAtteso, "immagine 1");

  // The check that follows sends the installer to the ECU page.
  b.registro.clear();
  b.Connessione().VerificaVersioneFirmware(b.globali.FirmwareAtteso + std::string(40, ''),
                                           b.modello.TabellaBlocchi[0].UltimaRisposta);
  EXPECT_TRUE(Contiene(b.registro, "MenuTop2 6"));
  EXPECT_EQ(b.datiConnessione.AggiornamentoDisponibile, -1);
}

TEST(Connessione, StatoBootSconosciutoChiudeIlProgramma) {
  BancoConnessione b;
  b.Sim().ImpostaStato(SimEcu::StatoEcu::BootLoader);
  b.Sim().ImpostaEsitoBoot(9);  // listed nowhere
  b.Connetti();
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "Unknown boot state\r\n\r\nClosing");
  EXPECT_EQ(b.stato.RichiestaUscita, 1);
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_FALSE(b.striscia.Visibile);
}

TEST(Connessione, InAvvioOUscitaNonCercano) {
  {
    // While start-up runs the connect ends as if stopped.
    BancoConnessione b;
    b.InAvvio = [] { return true; };
    b.Connetti();
    EXPECT_TRUE(b.ponte.Richieste().empty());
    EXPECT_EQ(b.stato.RichiestaStop, 1);
    EXPECT_FALSE(b.striscia.Visibile);
  }
  BancoConnessione b;
  b.stato.RichiestaUscita = 1;
  b.Connetti();
  EXPECT_TRUE(b.ponte.Richieste().empty());
  EXPECT_EQ(b.stato.RichiestaStop, 0);
  EXPECT_FALSE(b.striscia.Visibile);
}

// ---- Through the session's tick ---------------------------------------------------------------

TEST(Connessione, DalTickAllaSessioneConnessaEAlloStop) {
  BancoConnessione b;
  b.IdentitaImmagine = [&](int32_t) { return b.Sim().Identita(); };  // the ECU runs the image's firmware
  b.sessione->ImpostaCollaboratori({&b.esecutore, &b.Connessione(), &b.taratura, &b.offline, &b.finestra, &b.orologio});
  b.datiConnessione.AggiornamentoDisponibile = -1;
  b.stato.RichiestaConnessione = 1;
  b.Tick();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_EQ(b.globali.FirmwareAtteso, b.Sim().Identita());
  EXPECT_EQ(b.datiConnessione.AggiornamentoDisponibile, 0);  // the check ran after the connect
  EXPECT_FALSE(Contiene(b.registro, "MenuTop2 6"));

  // A search without an ECU, stopped: the same tick goes offline and the firmware
  // check is not run.
  b.portaEcu = -1;
  b.DopoConnetti = [&](int) { b.stato.RichiestaStop = 1; };
  b.stato.RichiestaConnessione = 1;
  b.registro.clear();
  b.Tick();
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_OFFLINE);
  EXPECT_FALSE(Contiene(b.registro, "MenuTop2 6"));
}
