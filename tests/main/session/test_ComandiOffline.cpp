// Offline, a pending code acts on the block table alone: lists applied, stored replies
// rebuilt from the values (so a configuration saved offline carries the change),
// prepared frames turned into blocks, and the slot freed.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/ModRetta.h"
#include "tests/main/session/BancoSessione.h"

namespace {

struct Banco : BancoSessione {
  Banco() { stato.StatoSessioneAttuale = SESSIONE_OFFLINE; }
  void Esegui(int32_t codice) {
    comandi.SlotComandoPendente = codice;
    registro.clear();
    Tick();
  }
  RecBloccoEcu& B(int32_t n) { return modello.TabellaBlocchi[static_cast<size_t>(n)]; }
  bool Chiamato(const std::string& voce) const {
    return std::find(registro.begin(), registro.end(), voce) != registro.end();
  }
};

// The stored reply is a well-formed reply frame with this command byte whose decode
// gives the block's values.
::testing::AssertionResult RispostaDeiValori(const RecBloccoEcu& b, uint8_t comando) {
  const std::string& r = b.UltimaRisposta;
  if (!TramaEcu::IntegraTrama(r) || TramaEcu::Byte(r, 1) != 0x42 || TramaEcu::Byte(r, 4) != comando)
    return ::testing::AssertionFailure() << "not a reply frame with command " << int(comando);
  RecBloccoEcu copia = b;
  std::fill(copia.Valori.begin(), copia.Valori.end(), -7);
  ModBlck::DecodificaVariabili(r, copia);
  if (copia.Valori != b.Valori) return ::testing::AssertionFailure() << "values differ from the reply";
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ComandiOffline, ListaBlocco3ConPaginaAperta) {
  Banco b;
  b.pagine.SchedaCorrente = SCHEDA_COMMUTAZIONE;
  b.B(3).Valori[33] = 0x10;
  b.B(1).Valori[37] = 0x81;
  b.B(1).Valori[0] = 5000;
  b.comandi.ListaScritturaBlocco3 = {{1, 33, 0x02}, {0, 33, 0x10}, {7, -1, 0}};
  b.Esegui(CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(b.B(3).Valori[33], 0x02);
  EXPECT_TRUE(RispostaDeiValori(b.B(3), 0x0E));
  EXPECT_EQ(b.comandi.ListaScritturaBlocco3, ListaVuota());
  EXPECT_TRUE(b.Chiamato("Pagina17.BloccoAggiornato 3"));
  EXPECT_EQ(b.dati.CopiaBlocco3, b.B(3));
  EXPECT_EQ(b.B(1).Valori[37], 0x80);  // no engine runs offline
  EXPECT_EQ(b.B(1).Valori[0], 0);      // live values zeroed
  EXPECT_EQ(b.comandi.SlotComandoPendente, 0);
  EXPECT_TRUE(b.Chiamato("AbilitaTastiNautici"));
  EXPECT_TRUE(b.Richieste().empty());  // nothing goes to the bridge
}

TEST(ComandiOffline, Codice1PerMarca) {
  for (bool marcaB : {false, true}) {
    Banco b;
    b.RicreaSessione(marcaB);
    b.comandi.ListaScritturaBlocco2 = {{1, 2, 0x04}};
    b.comandi.ListaScritturaBlocco3 = {{9, 49, 0}};
    b.comandi.ListaScritturaObd = {{3, 30, 0}};
    b.Esegui(CP_SCRIVI_CONFIG_OBD);
    EXPECT_EQ(b.B(2).Valori[2], 0x04);
    EXPECT_TRUE(RispostaDeiValori(b.B(2), 0x0D));
    // Brand B applies the block-2 list only.
    EXPECT_EQ(b.B(3).Valori[49], marcaB ? 0 : 9);
    EXPECT_EQ(b.B(14).Valori[30], marcaB ? 0 : 3);
    if (!marcaB) {
      EXPECT_TRUE(RispostaDeiValori(b.B(14), 0x62));
    }
  }
}

TEST(ComandiOffline, CilindriDallaCopiaDellaPagina) {
  Banco b;
  PaginaRegistrata popup(b.registro, std::string("Popup"));
  b.pagine.RegistraFinestra(&popup);
  b.B(3).Valori[1] = 8;
  b.dati.CopiaBlocco3 = b.B(3);
  b.dati.CopiaBlocco3.Valori[1] = 3;  // the switching page prepares three cylinders
  b.dati.CopiaBlocco3.Valori[0] = 6;
  b.Esegui(CP_SCRIVI_CILINDRI);
  EXPECT_EQ(b.B(3).Valori[1], 3);
  EXPECT_EQ(b.B(3).Valori[0], 6);
  for (int e = 9; e <= 16; ++e) EXPECT_EQ(b.B(3).Valori[static_cast<size_t>(e)], e >= 14 ? 1 : 0) << e;
  EXPECT_TRUE(RispostaDeiValori(b.B(3), 0x0E));
  EXPECT_TRUE(b.Chiamato("Popup.BloccoAggiornato 3"));
  EXPECT_TRUE(b.Chiamato("Pagina17.AggiornaSelezioni"));
  EXPECT_TRUE(b.Chiamato("Pagina18.AggiornaSelezioni"));
  EXPECT_EQ(b.dati.CopiaBlocco3, b.B(3));
}

TEST(ComandiOffline, BlocchiDaTrammePreparate) {
  Banco b;
  std::string dati9(64, '\0');
  dati9[0] = 0x34;
  dati9[1] = 0x12;
  b.comandi.TramaScritturaBlocco9 = TramaEcu::Richiesta(0x3B, dati9);
  b.comandi.TramaScritturaBlocco8 = TramaEcu::Richiesta(0x3A, std::string(32, '\x01'));
  b.comandi.CompensazioneDaScrivere = 0;
  b.comandi.ListaScritturaBlocco3 = {{77, 2, 0}};
  // Code 16: the block-3 list, then the pressure table alone.
  b.Esegui(CP_SCRIVI_TEMPERATURA_COMMUTAZIONE);
  EXPECT_EQ(b.B(3).Valori[2], 77);
  EXPECT_EQ(b.comandi.CompensazioneDaScrivere, 3);
  EXPECT_EQ(b.B(9).Valori[0], 0x1234);
  EXPECT_TRUE(RispostaDeiValori(b.B(9), 0x38));
  EXPECT_EQ(TramaEcu::Byte(b.B(9).UltimaRisposta, 3), 0x44);
  EXPECT_TRUE(b.comandi.TramaScritturaBlocco9.empty());
  EXPECT_FALSE(b.comandi.TramaScritturaBlocco8.empty());
  EXPECT_TRUE(b.B(8).UltimaRisposta.empty());

  // Code 14: a frame not longer than the minimum leaves block 6 alone.
  b.comandi.TramaScritturaBlocco6 = std::string(7, '\x41');
  b.Esegui(CP_SCRIVI_RITARDI_COMMUTAZIONE);
  EXPECT_TRUE(b.B(6).UltimaRisposta.empty());
  EXPECT_EQ(b.comandi.TramaScritturaBlocco6.size(), 7u);
  std::string dati6(32, '\0');
  dati6[2] = 4;  // element 1, multiplier 25
  b.comandi.TramaScritturaBlocco6 = TramaEcu::Richiesta(0x3D, dati6);
  b.Esegui(CP_SCRIVI_RITARDI_COMMUTAZIONE);
  EXPECT_EQ(b.B(6).Valori[1], 100);
  EXPECT_TRUE(RispostaDeiValori(b.B(6), 0x3C));
  EXPECT_TRUE(b.comandi.TramaScritturaBlocco6.empty());
}

TEST(ComandiOffline, DatiObdSincronizzatiEErroriSelettivi) {
  Banco b;
  b.comandi.ListaScritturaBlocco19 = {{0x55, 7, 0}};
  b.Esegui(CP_SCRIVI_OBD_DAT3);
  EXPECT_EQ(b.B(19).Valori[7], 0x55);
  EXPECT_TRUE(RispostaDeiValori(b.B(19), 0x92));
  EXPECT_EQ(b.B(12).Valori[25], 0x55);  // the same ECU data
  EXPECT_TRUE(RispostaDeiValori(b.B(12), 0x44));

  b.comandi.ListaScritturaBlocco12 = {{0x21, 18, 0}};
  b.Esegui(CP_SCRIVI_DATI_OBD);
  EXPECT_EQ(b.B(19).Valori[0], 0x21);
  EXPECT_TRUE(RispostaDeiValori(b.B(19), 0x92));

  // Block 20 replaces the bits under the mask, as its ECU write does; the OBD page
  // open hears it.
  PaginaRegistrata obd(b.registro, SCHEDA_OBD);
  b.pagine.Registra(SCHEDA_OBD, &obd);
  b.pagine.SchedaCorrente = SCHEDA_OBD;
  b.B(20).Valori[0] = 0x36;
  b.comandi.ListaErroriSelettivi = {{0x01, 0, 0x0F}};
  b.Esegui(CP_SCRIVI_ERRORI_SELETTIVI);
  EXPECT_EQ(b.B(20).Valori[0], 0x31);
  EXPECT_TRUE(RispostaDeiValori(b.B(20), 0x9B));
  EXPECT_TRUE(b.Chiamato("Pagina7.BloccoAggiornato 20"));
}

TEST(ComandiOffline, ConfigurazioneMappaEPagineEditor) {
  Banco b;
  b.modello.ByteConfigModificati[15] = 0x08;
  b.modello.ByteConfigModificati[3] = 42;
  b.pagine.SchedaCorrente = SCHEDA_GESTIONE;
  b.Esegui(CP_RILEGGI_MAPPA);
  EXPECT_EQ(b.modello.ByteConfig, b.modello.ByteConfigModificati);
  EXPECT_TRUE(b.Chiamato("SelezioneScheda 19"));
  EXPECT_TRUE(b.Chiamato("Pagina20.AggiornaSelezioni"));

  // The line is rebuilt into the table and packed into the map before the line
  // editor and the small map redraw.
  b.dati.MappettaAperta = 1;
  ParametriRetta& linea = b.memorie.ModelloMappa.Retta;
  for (int k = 0; k < ModRetta::NUMERO_PIVOT; ++k) {
    linea.PosizioniPivot[static_cast<size_t>(k)] = k * 19;
    linea.ValoriPivot[static_cast<size_t>(k)] = 130 + k;
  }
  TabellaCorrezioni attesa = b.memorie.TabellaRetta;
  ParametriRetta copia = linea;
  ListaScrittura lista15;
  ASSERT_TRUE(ModRetta::CalcolaTabellaDaRetta(attesa, copia, lista15));
  b.Esegui(CP_SCRIVI_RETTA_CARBURAZIONE);
  EXPECT_EQ(b.modello.ByteConfig[15] & 0x04, 0x04);
  EXPECT_EQ(b.memorie.TabellaRetta, attesa);
  TabellaCorrezioni dallaMappa{};
  ModRetta::EstraiTabellaDaMatrice(b.memorie.MappaGas, dallaMappa);
  EXPECT_EQ(dallaMappa, attesa);
  const Registro atteso = {"RegioniCaricoCambiate", "TabellaRettaCambiata", "SelezioneScheda 2"};
  EXPECT_TRUE(std::search(b.registro.begin(), b.registro.end(), atteso.begin(), atteso.end()) != b.registro.end());
}

TEST(ComandiOffline, CodiceSenzaRigheConsumato) {
  Banco b;
  const ModelloEcu& m = b.modello;
  const std::vector<RecBloccoEcu> prima = m.TabellaBlocchi;
  b.pagine.SchedaCorrente = SCHEDA_MATRICE;
  b.Esegui(104);
  EXPECT_EQ(m.TabellaBlocchi, prima);
  EXPECT_EQ(b.comandi.SlotComandoPendente, 0);
  EXPECT_EQ(b.registro, (Registro{"RiabilitaTastiMappa", "AbilitaTastiNautici"}));
}

TEST(ComandiOffline, LoggerDopoLaConfigurazione) {
  Banco b;
  PaginaRegistrata paginaLogger(b.registro, SCHEDA_LOGGER);
  b.pagine.Registra(SCHEDA_LOGGER, &paginaLogger);
  b.pagine.SchedaCorrente = SCHEDA_LOGGER;
  b.comandi.FileDaCaricare = "log.cbm";
  b.dati.RichiestaApriLogger = 1;
  b.Esegui(CP_CARICA_CONFIGURAZIONE);
  auto carica = std::find(b.registro.begin(), b.registro.end(), "CaricaConfigurazioneOffline 18 log.cbm");
  auto logger = std::find(b.registro.begin(), b.registro.end(), "ApriLogScelto");
  ASSERT_NE(carica, b.registro.end());
  ASSERT_NE(logger, b.registro.end());
  EXPECT_LT(carica, logger);
  EXPECT_EQ(b.dati.RichiestaApriLogger, 0);
  for (const char* s : {"Pagina1.BloccoAggiornato 0", "DeselezionaPuntiRetta", "Pagina17.AggiornaSelezioni",
                        "Pagina18.AggiornaSelezioni"})
    EXPECT_TRUE(b.Chiamato(s)) << s;

  // Without a code the logger check still runs.
  b.registro.clear();
  b.dati.RichiestaApriLogger = 1;
  b.Tick();
  EXPECT_EQ(b.registro, (Registro{"ApriLogScelto"}));
}

// Code 40 offline: block 11 takes the level and its stored reply (command 0x41) decodes
// to it; the list stays (the lambda page's next filler replaces it whole).
TEST(ComandiOffline, EmulazioneLambdaCambiaBlocco11ELaSuaRisposta) {
  Banco b;
  const std::string prima = b.B(11).UltimaRisposta;
  b.comandi.ListaScritturaLambda = {{23, 65, 0}};
  b.Esegui(CP_SCRIVI_EMULAZIONE_LAMBDA);
  EXPECT_EQ(b.B(11).Valori[65], 23);
  EXPECT_NE(b.B(11).UltimaRisposta, prima);
  EXPECT_TRUE(RispostaDeiValori(b.B(11), 0x41));
  EXPECT_EQ(b.comandi.ListaScritturaLambda, (ListaScrittura{{23, 65, 0}}));
  EXPECT_EQ(b.comandi.SlotComandoPendente, 0);
  EXPECT_TRUE(b.Richieste().empty());
}
