// The session through the real bridge executable and the real pipe client, against the
// simulated ECU on a pseudo-terminal, on the real clock: the idle poll with the
// bridge's cyclic polling of blocks 12 and 18, the stop that ends it, every
// write-and-verify member with faults at the write and at the read-back, and the
// flash save under its long reply window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "common/platform/Orologio.h"
#include "main/link/CollegamentoPonte.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TabelleEstese.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/session/SessioneEcu.h"
#include "main/link/TrasferimentiBlocchi.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/support/PonteVero.h"
#include "tests/support/SupportoEcu.h"
#include "tests/main/session/BancoSessione.h"
#include "tests/support/PonteRegistrato.h"

using namespace SupportoEcu;

namespace {


// The number of tries the bridge makes of one ECU exchange with Tempi's "[NumResend]".
const int TENTATIVI = Tempi{}.Resend + 1;

int64_t Adesso() { return Piattaforma::MicrosecondiMonotoni(); }

struct BancoSessioneVera {
  BancoSessioneVera()
      : p(SetCom(Tempi{}, VociInstallate())),
        sim(Sim(p.porte.Com, 3)),
        pipe(p.d, attesa),
        ponte(pipe),
        sessione(ContestoSessione{p.sessione, dati, globali, comandi, modello, memorie, impostazioni, ponte, registro,
                                  dizionario, false}) {
    EXPECT_TRUE(ModBlck::LeggiFileImpostazioni(FileInstallato("SetBrm.ini"), modello, impostazioni, false).FileLetto);
    dizionario.VoceDizionario(0, 0, "Brimora");
    dizionario.VoceDizionario(0, 47, "OFFLINE");
    dizionario.IdLingua(0);
    EXPECT_EQ(p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentitaAttese()), 0);
    Connetti();
  }
  // What a successful connect leaves: the bridge linked, the session connected.
  void Connetti() {
    EXPECT_EQ(p.Scambia(PIPE_CONNETTI, B({3})), 0);
    EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << p.Traccia();
    p.sessione.RichiestaConnessione = 0;
    p.sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
  }
  // n ticks of Timer1, 50 ms apart as the program's timer gives them.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      const int64_t inizio = Adesso();
      sessione.Timer1_Timer();
      const int64_t resto = 50000 - (Adesso() - inizio);
      if (resto > 0) Piattaforma::Dormi(resto);
    }
  }
  TrasferimentiBlocchi& T() { return sessione.Trasferimenti(); }
  int64_t Elemento(int blocco, int k) {
    int64_t v = -1;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { v = m.Elemento(blocco, k).value_or(-1); });
    return v;
  }
  void ImpostaSim(int blocco, int k, int64_t v) {
    sim->Accedi([&](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaElemento(blocco, k, v)); });
  }
  // Every element of a block as the ECU holds it.
  std::vector<int64_t> ElementiSim(int blocco) {
    std::vector<int64_t> v;
    for (int k = 0; k < modello.TabellaBlocchi[static_cast<size_t>(blocco)].NumeroVariabili(); ++k)
      v.push_back(Elemento(blocco, k));
    return v;
  }
  // The data bytes of the block's last reply.
  std::string DatiTabella(int blocco) const {
    const std::string& r = modello.TabellaBlocchi[static_cast<size_t>(blocco)].UltimaRisposta;
    return r.size() > 6 ? r.substr(5, r.size() - 6) : std::string();
  }
  uint8_t ComandoLettura(int blocco) const {
    return static_cast<uint8_t>(
        ModGlobFunct::ConvertiEsadecimaleInTesto(modello.TabellaBlocchi[static_cast<size_t>(blocco)].Richiesta)[3]);
  }
  bool Interrogato(int blocco) const { return modello.TabellaBlocchi[static_cast<size_t>(blocco)].Interrogato; }

  PonteVero p;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
  int32_t attesa = PonteVero::ATTESA_US;
  CollegamentoPipe pipe;
  PonteRegistrato ponte;
  ModelloEcu modello;
  MemorieEcu memorie;
  ImpostazioniProgramma impostazioni;
  ComandiPendenti comandi;
  RegistroPagine registro;
  DatiSessione dati;
  GlobaliAvvio globali;
  ClsLingue dizionario;
  SessioneEcu sessione;
};

}  // namespace

TEST(SessioneIntegrazione, LetturaTempoRealeEPollingDelPonte) {
  BancoSessioneVera b;
  b.ImpostaSim(BLOCCO_STATO, 2, 0x04);  // OBD enabled in the ECU
  b.ImpostaSim(BLOCCO_TEMPO_REALE, 32, 850);
  b.ImpostaSim(BLOCCO_OBD_DATA, 0, 11);
  b.ImpostaSim(BLOCCO_OBD_DATA_VAR, 0, 21);
  b.dati.TesterAperto = -1;
  const uint8_t c1 = b.ComandoLettura(BLOCCO_TEMPO_REALE), c12 = b.ComandoLettura(BLOCCO_OBD_DATA),
                c18 = b.ComandoLettura(BLOCCO_OBD_DATA_VAR);

  const size_t letture1 = Ricevute(*b.sim, c1);
  b.Ticks(13);
  // Block 1 is no poll entry of the bridge: every tick asked the ECU for it.
  EXPECT_GE(Ricevute(*b.sim, c1) - letture1, 13u);
  EXPECT_EQ(b.modello.Valore(BLOCCO_TEMPO_REALE, 32), 850);
  EXPECT_TRUE(b.Interrogato(BLOCCO_OBD_DATA));
  EXPECT_TRUE(b.Interrogato(BLOCCO_OBD_DATA_VAR));
  EXPECT_EQ(b.modello.Valore(BLOCCO_OBD_DATA, 0), 11);
  EXPECT_EQ(b.modello.Valore(BLOCCO_OBD_DATA_VAR, 0), 21);
  const auto abilita = b.ponte.Di(PIPE_ABILITA_MESSAGGIO);
  ASSERT_EQ(abilita.size(), 2u);
  EXPECT_EQ(abilita[0].Dati, B({12, 1}));
  EXPECT_EQ(abilita[1].Dati, B({18, 1}));
  for (const auto& v : abilita) EXPECT_EQ(v.Esito, 0);

  // While an entry is enabled the bridge answers its reads from its cache: reads in a
  // row cost the ECU no more than the polls that fell due meanwhile.
  const size_t poll12 = Ricevute(*b.sim, c12);
  const int64_t inizio = Adesso();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(b.T().LeggiBlocco(BLOCCO_OBD_DATA));
  const size_t dovuti = 1 + static_cast<size_t>((Adesso() - inizio) / 300000);
  EXPECT_LE(Ricevute(*b.sim, c12) - poll12, dovuti);

  // The bridge polls both on its own (300 ms period) while the session is idle.
  const size_t q12 = Ricevute(*b.sim, c12), q18 = Ricevute(*b.sim, c18);
  Piattaforma::Dormi(1000000);
  EXPECT_GE(Ricevute(*b.sim, c12) - q12, 2u);
  EXPECT_GE(Ricevute(*b.sim, c18) - q18, 2u);

  // The table follows the ECU: block 1 at once, 12 and 18 once a poll has fetched them.
  b.ImpostaSim(BLOCCO_TEMPO_REALE, 32, 900);
  b.ImpostaSim(BLOCCO_OBD_DATA, 0, 77);
  b.ImpostaSim(BLOCCO_OBD_DATA_VAR, 0, 55);
  b.Ticks(18);
  EXPECT_EQ(b.modello.Valore(BLOCCO_TEMPO_REALE, 32), 900);
  EXPECT_EQ(b.modello.Valore(BLOCCO_OBD_DATA, 0), 77);
  EXPECT_EQ(b.modello.Valore(BLOCCO_OBD_DATA_VAR, 0), 55);

  // A verified write of a polled block: the reads after it show what the ECU holds
  // now, never the reply the bridge cached before the write.
  b.comandi.ListaScritturaBlocco12 = {{33, 20, 0}};
  ASSERT_TRUE(b.T().ScriviListaBlocco12());
  ASSERT_EQ(b.Elemento(BLOCCO_OBD_DATA, 20), 33);
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(b.T().LeggiBlocco(BLOCCO_OBD_DATA));
    EXPECT_EQ(b.modello.Valore(BLOCCO_OBD_DATA, 20), 33) << "read " << i;
    Piattaforma::Dormi(30000);
  }

  // Scan tool closed: block 18's polling off; OBD off in the ECU: block 12's too.
  b.dati.TesterAperto = 0;
  b.Ticks(6);
  EXPECT_FALSE(b.Interrogato(BLOCCO_OBD_DATA_VAR));
  EXPECT_TRUE(b.Interrogato(BLOCCO_OBD_DATA));
  b.ImpostaSim(BLOCCO_STATO, 2, 0x00);
  b.Ticks(12);
  EXPECT_FALSE(b.Interrogato(BLOCCO_OBD_DATA));
  // Neither is asked of the ECU any more, by the bridge or by the session.
  const size_t r12 = Ricevute(*b.sim, c12), r18 = Ricevute(*b.sim, c18);
  b.Ticks(6);
  Piattaforma::Dormi(400000);
  EXPECT_EQ(Ricevute(*b.sim, c12), r12);
  EXPECT_EQ(Ricevute(*b.sim, c18), r18);
  EXPECT_EQ(b.p.sessione.RichiestaConnessione, 0);
  EXPECT_TRUE(b.p.messaggi.Mostrati().empty());
}

TEST(SessioneIntegrazione, StopFermaIlPollingDelPonte) {
  BancoSessioneVera b;
  b.ImpostaSim(BLOCCO_STATO, 2, 0x04);
  b.ImpostaSim(BLOCCO_TEMPO_REALE, 3, 1234);
  b.dati.TesterAperto = -1;
  b.Ticks(13);
  ASSERT_TRUE(b.Interrogato(BLOCCO_OBD_DATA));
  ASSERT_TRUE(b.Interrogato(BLOCCO_OBD_DATA_VAR));
  ASSERT_EQ(b.modello.Valore(BLOCCO_TEMPO_REALE, 3), 1234);

  Registro registro;
  FinestraRegistrata finestra(registro);
  CollaboratoriSessione conFinestra;
  conFinestra.Finestra = &finestra;
  b.sessione.ImpostaCollaboratori(conFinestra);
  b.p.sessione.RichiestaStop = 1;
  const size_t richieste = b.ponte.Voci.size();
  b.Ticks(1);
  EXPECT_EQ(b.p.sessione.StatoSessioneAttuale, SESSIONE_OFFLINE);
  EXPECT_EQ(b.p.sessione.RichiestaStop, 0);
  // The stop tick sends the direct mode and nothing else; the bridge took it.
  ASSERT_EQ(b.ponte.Voci.size(), richieste + 1);
  EXPECT_EQ(b.ponte.Voci.back().Comando, PIPE_IMPOSTA_MODO);
  EXPECT_EQ(b.ponte.Voci.back().Dati, B({MODO_DIRETTO}));
  EXPECT_EQ(b.p.d.StatoPonte.Modo, MODO_DIRETTO);
  ASSERT_FALSE(finestra.Titoli.empty());
  EXPECT_EQ(finestra.Titoli.back(), std::string("Brimora") + VERSIONE_PROGRAMMA + " - [OFFLINE] ");
  // Live values cleared, the block-3 copy taken; the polled flags stay as they were.
  for (int k = 0; k <= 32; ++k) EXPECT_EQ(b.modello.Valore(BLOCCO_TEMPO_REALE, k), 0) << k;
  EXPECT_EQ(b.dati.CopiaBlocco3, b.modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE]);
  EXPECT_TRUE(b.Interrogato(BLOCCO_OBD_DATA));

  // From now on the ECU hears nothing: the bridge polls nothing in direct mode and
  // the offline ticks never talk to it.
  Piattaforma::Dormi(100000);  // a poll already under way ends
  const size_t scambi = b.sim->NumeroScambi();
  b.Ticks(10);
  Piattaforma::Dormi(700000);
  EXPECT_EQ(b.sim->NumeroScambi(), scambi);
  EXPECT_EQ(b.ponte.Voci.size(), richieste + 1);
  EXPECT_EQ(b.p.sessione.StatoSessioneAttuale, SESSIONE_OFFLINE);
  EXPECT_EQ(b.p.sessione.RichiestaConnessione, 0);
}

TEST(SessioneIntegrazione, ComandoFallitoNelTickPoiRiconnessione) {
  BancoSessioneVera b;
  // The executor of the program, and a connect that links the bridge to the same ECU.
  struct Connessione final : ConnessioneCentralina {
    BancoSessioneVera* b = nullptr;
    int Volte = 0;
    void ConnettiCentralina() override {
      ++Volte;
      b->Connetti();
    }
  } connessione;
  connessione.b = &b;
  MemorieEcu memorie;
  TabelleEstese tabelle;
  DatiEsecutore datiEsecutore;
  ContestoTrasferimenti trasferimenti(b.ponte, b.modello, memorie, b.comandi, b.impostazioni, b.registro);
  b.dizionario.VoceDizionario(0, 29, "E29");
  EsecutoreComandiEcu esecutore(ContestoEsecutore{b.comandi, b.modello, memorie, tabelle, b.dati, b.globali,
                                                  datiEsecutore, b.p.sessione, b.T(), trasferimenti, b.registro,
                                                  b.dizionario, false});
  CollaboratoriSessione k;
  k.Esecutore = &esecutore;
  k.Connessione = &connessione;
  b.sessione.ImpostaCollaboratori(k);
  b.Ticks(2);
  ASSERT_TRUE(b.T().LeggiBlocco(BLOCCO_CONFIGURAZIONE));
  const int64_t prima = b.Elemento(BLOCCO_CONFIGURAZIONE, 33);
  const RecBloccoEcu tabellaPrima = b.modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];

  // A page's switching-direction edit; the ECU refuses every try of the write.
  b.sim->GuastoComando(CMD_WRT_MEM3, SimEcu::Guasto::ConEsito(254), TENTATIVI);
  b.comandi.ListaScritturaBlocco3 = {{(prima & 0x20) ? 0 : 1, 33, 0x20}};
  ASSERT_TRUE(b.comandi.RichiediComando(CP_SCRIVI_BLOCCO3, false));
  b.Ticks(1);
  EXPECT_EQ(b.comandi.SlotComandoPendente, 0);
  EXPECT_EQ(b.comandi.ListaScritturaBlocco3, ListaVuota());
  ASSERT_EQ(b.p.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.p.messaggi.Mostrati()[0].Testo, "E29");
  EXPECT_EQ(b.p.sessione.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_EQ(b.p.sessione.RichiestaConnessione, 1);  // the bridge lost the link
  EXPECT_EQ(b.Elemento(BLOCCO_CONFIGURAZIONE, 33), prima);
  EXPECT_EQ(b.modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].Valori, tabellaPrima.Valori);

  // The next tick reconnects and the idle poll goes on; the refused change is never
  // sent again.
  const size_t letture1 = Ricevute(*b.sim, b.ComandoLettura(BLOCCO_TEMPO_REALE));
  b.Ticks(3);
  EXPECT_EQ(connessione.Volte, 1);
  EXPECT_EQ(b.p.sessione.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_GE(Ricevute(*b.sim, b.ComandoLettura(BLOCCO_TEMPO_REALE)) - letture1, 2u);
  EXPECT_EQ(Ricevute(*b.sim, CMD_WRT_MEM3), static_cast<size_t>(TENTATIVI));
  EXPECT_EQ(b.Elemento(BLOCCO_CONFIGURAZIONE, 33), prima);
  EXPECT_EQ(b.p.messaggi.Mostrati().size(), 1u);
}

// ---- Write-and-verify members --------------------------------------------------------

namespace {

struct Membro {
  const char* Nome;
  int32_t Blocco;
  uint8_t Scrittura;  // the block's write command
  int32_t Elemento;   // the element the test changes (multiplier 1)
  ListaScrittura ComandiPendenti::*Lista;
  bool (*Scrivi)(TrasferimentiBlocchi&);
  int32_t Specchio = -1;  // the block holding the same ECU data, read again after the write
  int32_t ElementoSpecchio = -1;
};

const Membro MEMBRI[] = {
    {"Blocco2", BLOCCO_STATO, CMD_WRT_MEM2, 5, &ComandiPendenti::ListaScritturaBlocco2,
     [](TrasferimentiBlocchi& t) { return t.ScriviListaBlocco2(); }},
    {"Blocco3", BLOCCO_CONFIGURAZIONE, CMD_WRT_MEM3, 33, &ComandiPendenti::ListaScritturaBlocco3,
     [](TrasferimentiBlocchi& t) { return t.ScriviListaBlocco3(); }},
    {"Blocco12", BLOCCO_OBD_DATA, CMD_WRIT_OBD_DATA, 20, &ComandiPendenti::ListaScritturaBlocco12,
     [](TrasferimentiBlocchi& t) { return t.ScriviListaBlocco12(); }, BLOCCO_OBD_DAT3, 2},
    {"Blocco14", BLOCCO_OBD_TEMPI, CMD_WRIT_OBD_DAT2, 30, &ComandiPendenti::ListaScritturaObd,
     [](TrasferimentiBlocchi& t) { return t.ScriviListaBlocco14(); }},
    {"Blocco15", BLOCCO_SERVIZIO, CMD_WRIT_MEM6, 5, &ComandiPendenti::ListaScritturaBlocco15,
     [](TrasferimentiBlocchi& t) { return t.ScriviListaBlocco15(); }},
    {"Blocco17", BLOCCO_ARCHIVIO_INSTALLATORE, CMD_WRIT_DINST, 2, &ComandiPendenti::ListaScritturaBlocco17,
     [](TrasferimentiBlocchi& t) { return t.ScriviListaBlocco17(); }},
    {"Blocco19", BLOCCO_OBD_DAT3, 0x93, 3, &ComandiPendenti::ListaScritturaBlocco19,
     [](TrasferimentiBlocchi& t) { return t.ScriviListaBlocco19(false); }, BLOCCO_OBD_DATA, 21},
    {"Blocco20", BLOCCO_OBD_ERR, 0x9C, 4, &ComandiPendenti::ListaErroriSelettivi,
     [](TrasferimentiBlocchi& t) { return t.ScriviListaBlocco20(); }},
};

struct GuastoNominato {
  const char* Nome;
  SimEcu::Guasto G;
};

const GuastoNominato GUASTI[] = {
    {"Silenzio", SimEcu::Guasto::Silenzioso()},
    {"Esito254", SimEcu::Guasto::ConEsito(254)},
    {"Esito255", SimEcu::Guasto::ConEsito(255)},      // the ECU got a bad checksum
    {"XorErrato", SimEcu::Guasto::ChecksumErrato()},  // the ECU's reply has one
};

enum class Fase { Riuscita, Scrittura, Rilettura };

struct Caso {
  size_t Membro;
  Fase Dove;
  size_t Guasto;
};

// Every member once without a fault and once with a fault at each step; the fault
// kinds turn over the members, so each kind hits both steps.
std::vector<Caso> Casi() {
  std::vector<Caso> c;
  const size_t nGuasti = std::size(GUASTI);
  for (size_t m = 0; m < std::size(MEMBRI); ++m) {
    c.push_back({m, Fase::Riuscita, 0});
    c.push_back({m, Fase::Scrittura, m % nGuasti});
    c.push_back({m, Fase::Rilettura, (m + 2) % nGuasti});
  }
  return c;
}

void PrintTo(const Caso& c, std::ostream* os) {
  *os << MEMBRI[c.Membro].Nome << (c.Dove == Fase::Riuscita ? "" : GUASTI[c.Guasto].Nome);
}

std::string NomeCaso(const testing::TestParamInfo<Caso>& i) {
  std::string n = MEMBRI[i.param.Membro].Nome;
  if (i.param.Dove == Fase::Riuscita) return n + "_Riuscita";
  return n + (i.param.Dove == Fase::Scrittura ? "_Scrittura" : "_Rilettura") + GUASTI[i.param.Guasto].Nome;
}

class ScritturaVerificata : public testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(ScritturaVerificata, AttraversoIlPonteVero) {
  const Caso& c = GetParam();
  const Membro& m = MEMBRI[c.Membro];
  const SimEcu::Guasto& g = GUASTI[c.Guasto].G;
  BancoSessioneVera b;
  TrasferimentiBlocchi& t = b.T();
  ASSERT_LT(m.Elemento, b.modello.TabellaBlocchi[static_cast<size_t>(m.Blocco)].NumeroVariabili());
  ASSERT_EQ(b.modello.TabellaBlocchi[static_cast<size_t>(m.Blocco)].Moltiplicatori[static_cast<size_t>(m.Elemento)], 1);
  ASSERT_TRUE(t.LeggiBlocco(m.Blocco));
  const std::string ultimaPrima = b.modello.TabellaBlocchi[static_cast<size_t>(m.Blocco)].UltimaRisposta;

  // The change: bit 0 of the element flipped, every other element as it is.
  const std::vector<int64_t> prima = b.ElementiSim(m.Blocco);
  const int64_t vecchio = prima[static_cast<size_t>(m.Elemento)];
  std::vector<int64_t> atteso = prima;
  atteso[static_cast<size_t>(m.Elemento)] ^= 1;
  b.comandi.*m.Lista = {{(vecchio & 1) ? 0 : 1, m.Elemento, 0x01}};

  const uint8_t lettura = b.ComandoLettura(m.Blocco);
  if (c.Dove == Fase::Scrittura) b.sim->GuastoComando(m.Scrittura, g, TENTATIVI);
  if (c.Dove == Fase::Rilettura) {
    // The fresh read goes through; every try of the read-back meets the fault.
    b.sim->AggiungiGuasto({lettura, 1, SimEcu::Guasto{}});
    b.sim->AggiungiGuasto({lettura, TENTATIVI, g});
  }

  const bool ok = m.Scrivi(t);
  // On every path: the list at rest, the bridge's mode given back.
  EXPECT_EQ(b.comandi.*m.Lista, ListaVuota());
  EXPECT_EQ(b.p.d.StatoPonte.Modo, MODO_POLLING_PERIODICO);
  const std::vector<int64_t> dopo = b.ElementiSim(m.Blocco);

  if (c.Dove == Fase::Riuscita) {
    EXPECT_TRUE(ok) << t.UltimoErrore();
    EXPECT_EQ(dopo, atteso);
    // The table holds what the ECU holds, the block sharing its data included.
    EXPECT_EQ(b.DatiTabella(m.Blocco), b.sim->DatiBlocco(m.Blocco));
    EXPECT_EQ(b.modello.Valore(m.Blocco, m.Elemento), atteso[static_cast<size_t>(m.Elemento)]);
    if (m.Specchio >= 0) {
      EXPECT_EQ(b.Elemento(m.Specchio, m.ElementoSpecchio), atteso[static_cast<size_t>(m.Elemento)]);
      EXPECT_EQ(b.modello.Valore(m.Specchio, m.ElementoSpecchio), atteso[static_cast<size_t>(m.Elemento)]);
      EXPECT_EQ(b.DatiTabella(m.Specchio), b.sim->DatiBlocco(m.Specchio));
    }
    EXPECT_EQ(b.p.sessione.RichiestaConnessione, 0);
    EXPECT_TRUE(b.p.messaggi.Mostrati().empty());
    return;
  }

  EXPECT_FALSE(ok);
  EXPECT_FALSE(t.UltimoErrore().empty());
  // The ECU holds the whole write or none of it: only a write it carried out (its
  // reply spoiled on the way back, or the read-back lost) changed it.
  const bool eseguita = c.Dove == Fase::Rilettura || g.RichiestaEseguita();
  EXPECT_EQ(dopo, eseguita ? atteso : prima);
  // The table shows nothing the ECU did not confirm, and keeps its last reply.
  EXPECT_EQ(b.modello.Valore(m.Blocco, m.Elemento), vecchio);
  EXPECT_EQ(b.modello.TabellaBlocchi[static_cast<size_t>(m.Blocco)].UltimaRisposta, ultimaPrima);
  // The bridge gave the link up: the pipe client asks for a reconnect.
  EXPECT_EQ(b.p.d.StatoPonte.StatoLink, LINK_PONTE_ASSENTE);
  EXPECT_EQ(b.p.sessione.RichiestaConnessione, 1);

  // After the reconnect another code calls the same member with the list the page
  // left: the failed change does not travel with it.
  b.sim->RimuoviGuasti();
  b.Connetti();
  const size_t scritture = Ricevute(*b.sim, m.Scrittura);
  EXPECT_TRUE(m.Scrivi(t)) << t.UltimoErrore();
  EXPECT_EQ(Ricevute(*b.sim, m.Scrittura), scritture + 1);
  EXPECT_EQ(b.ElementiSim(m.Blocco), dopo);
  EXPECT_EQ(b.DatiTabella(m.Blocco), b.sim->DatiBlocco(m.Blocco));
}

INSTANTIATE_TEST_SUITE_P(SessioneIntegrazione, ScritturaVerificata, testing::ValuesIn(Casi()), NomeCaso);

// ---- Production data and flash save ---------------------------------------------------

TEST(SessioneIntegrazione, SalvataggioFlashSottoLaFinestraLunga) {
  // The bridge's normal window is Tempi's 60 ms (+ 2 ms idle). The ECU takes 300 ms to
  // save: within the long window of 10 x 60 ms, not within 3 x 60 ms; a later read
  // that slow fails again, as the normal window is back.
  struct Riga {
    int32_t Mol;
    int64_t RitardoUs;
    bool Riesce;
    std::string Lunga;
  };
  const Riga righe[] = {
      {10, 300000, true, B({0x58, 0x02, 0, 0})},   // 600 ms
      {3, 1000000, false, B({0xB4, 0x00, 0, 0})},  // 180 ms
  };
  for (const Riga& r : righe) {
    SCOPED_TRACE(r.Mol);
    BancoSessioneVera b;
    TrasferimentiBlocchi& t = b.T();
    b.impostazioni.AttesaGlobale_usec = Tempi{}.Globale;
    b.impostazioni.MolAttesaGlobale = r.Mol;
    ASSERT_TRUE(t.LeggiBlocco(BLOCCO_COLLAUDO));
    RecBloccoEcu collaudo = b.modello.TabellaBlocchi[BLOCCO_COLLAUDO];
    const int32_t nuovo = collaudo.Valore(2) ^ 1;
    ASSERT_TRUE(collaudo.ImpostaValore(2, nuovo));
    const std::string trama = TramaEcu::Richiesta(CMD_WRIT_DCOL, ModBlck::CodificaBlocco(collaudo));
    b.sim->GuastoComando(CMD_SAVE_FLASH, SimEcu::Guasto::Ritardata(r.RitardoUs));
    b.ponte.Voci.clear();

    const int64_t inizio = Adesso();
    EXPECT_EQ(t.InviaComandoSalvaFlash(trama), r.Riesce) << t.UltimoErrore();
    EXPECT_GE(Adesso() - inizio, r.Riesce ? r.RitardoUs : 0);
    // The long window, then the normal one, each taken by the bridge (it echoes the
    // value), whatever the save's outcome.
    const auto finestre = b.ponte.Di(PIPE_IMPOSTA_ATTESA_GLOBALE);
    ASSERT_EQ(finestre.size(), 2u);
    EXPECT_EQ(finestre[0].Dati, r.Lunga);
    EXPECT_EQ(finestre[0].Risposta, r.Lunga);
    EXPECT_EQ(finestre[1].Dati, B({60, 0, 0, 0}));
    EXPECT_EQ(finestre[1].Risposta, B({60, 0, 0, 0}));
    EXPECT_EQ(b.p.d.StatoPonte.Modo, MODO_POLLING_PERIODICO);
    EXPECT_EQ(b.Elemento(BLOCCO_COLLAUDO, 2), nuovo);  // the production data went first

    int salvataggi = 0;
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) { salvataggi = m.SalvataggiFlash(); });
    if (!r.Riesce) {
      EXPECT_EQ(Ricevute(*b.sim, CMD_SAVE_FLASH), static_cast<size_t>(TENTATIVI));
      continue;
    }
    // One request, waited for through the delay; block 5 read back as the ECU holds it.
    EXPECT_EQ(Ricevute(*b.sim, CMD_SAVE_FLASH), 1u);
    EXPECT_EQ(salvataggi, 1);
    EXPECT_EQ(b.modello.Valore(BLOCCO_COLLAUDO, 2), nuovo);
    EXPECT_EQ(b.DatiTabella(BLOCCO_COLLAUDO), b.sim->DatiBlocco(BLOCCO_COLLAUDO));
    EXPECT_TRUE(b.p.messaggi.Mostrati().empty());

    b.sim->RimuoviGuasti();
    b.sim->GuastoComando(b.ComandoLettura(BLOCCO_COLLAUDO), SimEcu::Guasto::Ritardata(500000));
    EXPECT_FALSE(t.LeggiBlocco(BLOCCO_COLLAUDO));
  }
}
