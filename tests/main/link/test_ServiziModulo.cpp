#include <gtest/gtest.h>

#include <array>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/ServiziModulo.h"
#include "main/session/ComandiPendenti.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/PonteFinto.h"

namespace {

void Dimensiona(ModelloEcu& m, int32_t blocco, int n, const char* tipo = "UW") {
  RecBloccoEcu& b = m.TabellaBlocchi[static_cast<size_t>(blocco)];
  const int larghezza = TipoVariabile::Larghezza(tipo);
  for (int k = 0; k < n; ++k) b.AggiungiVariabile(tipo, 6 + larghezza * k, 1);
}

}  // namespace

TEST(ServiziModulo, MediaTempiBenzina) {
  ModelloEcu m;
  Dimensiona(m, BLOCCO_CONFIGURAZIONE, 20);
  Dimensiona(m, BLOCCO_TEMPO_REALE, 20);
  m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 1, 4);
  const int32_t abilitati[] = {1, 0, 1, 1}, tempi[] = {4000, 9999, 4001, 4002};
  for (int j = 0; j < 4; ++j) {
    m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 16 - j, abilitati[j]);
    m.ImpostaValore(BLOCCO_TEMPO_REALE, 15 - j, tempi[j]);
  }
  EXPECT_EQ(ModMain::CalcolaMediaTempiBenzina(m), 4001);
  // 4000 and 4001 average 4000.5: halves to even.
  m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 13, 0);
  EXPECT_EQ(ModMain::CalcolaMediaTempiBenzina(m), 4000);
  for (int j = 0; j < 4; ++j) m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 16 - j, 0);
  EXPECT_EQ(ModMain::CalcolaMediaTempiBenzina(m), 0);
  m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 16, 1);
  m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 1, 0);
  EXPECT_EQ(ModMain::CalcolaMediaTempiBenzina(m), 0);
}

TEST(ServiziModulo, FasciaGiri) {
  ModelloEcu m;
  Dimensiona(m, BLOCCO_TEMPO_REALE, 54);
  std::array<uint8_t, 24> asse{};
  asse[6] = 40;  // 2560 rpm
  struct Caso {
    int32_t giri, flag, riga, atteso;
  } casi[] = {
      {512, 0, 0, 0}, {1535, 0, 0, 1}, {4200, 0, 0, 7}, {10000, 0, 0, 7}, {0, 0, 0, 0},
      {0, 9, 6, 4},      // bits 0 and 3 with no rpm: the map row's rpm
      {0, 1, 6, 0},      // bit 3 missing: the rpm
      {1535, 9, 6, 1},   // an rpm reading wins
      {0, 9, 99, 0},     // a row outside the axis
  };
  for (const Caso& c : casi) {
    m.ImpostaValore(BLOCCO_TEMPO_REALE, 32, c.giri);
    m.ImpostaValore(BLOCCO_TEMPO_REALE, 37, c.flag);
    m.ImpostaValore(BLOCCO_TEMPO_REALE, 50, c.riga);
    EXPECT_EQ(ModMain::CalcolaFasciaGiri(m, asse), c.atteso) << c.giri << " " << c.flag << " " << c.riga;
  }
}

TEST(ServiziModulo, StatiAdattivi) {
  ModelloEcu m;
  // Block 2 without its elements: treated as running.
  EXPECT_TRUE(ModGsk::VerificaStatoAdattivoObd(m));
  EXPECT_TRUE(ModGsk::VerificaStatoAdattivoMap(m));
  Dimensiona(m, BLOCCO_STATO, 3, "UB");
  EXPECT_FALSE(ModGsk::VerificaStatoAdattivoObd(m));
  EXPECT_TRUE(ModGsk::VerificaStatoAdattivoMap(m));  // element 5 missing
  Dimensiona(m, BLOCCO_STATO, 3, "UB");
  struct Caso {
    int32_t e2, e5;
    bool obd, map;
  } casi[] = {{0, 0, false, false}, {4, 0, true, false}, {8, 0, true, false}, {32, 0, false, true},
              {0, 16, false, true}, {0x13, 0xEF, false, false}};
  for (const Caso& c : casi) {
    m.ImpostaValore(BLOCCO_STATO, 2, c.e2);
    m.ImpostaValore(BLOCCO_STATO, 5, c.e5);
    EXPECT_EQ(ModGsk::VerificaStatoAdattivoObd(m), c.obd) << c.e2;
    EXPECT_EQ(ModGsk::VerificaStatoAdattivoMap(m), c.map) << c.e2 << " " << c.e5;
  }
  Dimensiona(m, BLOCCO_CONFIGURAZIONE, 51, "UB");
  DatiServiziModulo d;
  m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 50, 3);
  ModMain::LeggiRisoluzioneMappa(m, d);
  EXPECT_EQ(d.RisoluzioneMappa, 64);
  m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 50, 1);
  ModMain::LeggiRisoluzioneMappa(m, d);
  EXPECT_EQ(d.RisoluzioneMappa, 128);
}

TEST(ServiziModulo, IndirizzoFlash) {
  std::array<IntervalloFlash, 14> t{};
  t[0] = {0, 0x1000};      // starts at 0: not in use
  t[3] = {0x4000, 0x7FFF};
  t[13] = {0xFFE000, 0xFFFFFF};
  struct Caso {
    int64_t indirizzo;
    bool atteso;
  } casi[] = {{0, false}, {0x10, false}, {0x4000, true}, {0x7FFF, true}, {0x8000, false}, {0xFFFFFF, true}};
  for (const Caso& c : casi) EXPECT_EQ(ModMain::VerificaIndirizzoFlash(c.indirizzo, t), c.atteso) << c.indirizzo;
}

TEST(ServiziModulo, CompensazionePressionePreparata) {
  ModelloEcu m;
  std::string trama = "vecchia";
  EXPECT_FALSE(ModMain::PreparaCompensazionePressione(m, 5, trama));
  EXPECT_TRUE(trama.empty());  // no stale frame left to send

  Dimensiona(m, BLOCCO_COMP_PRESSIONE, 3, "SW");
  m.ImpostaValore(BLOCCO_COMP_PRESSIONE, 0, 0x1234);
  m.ImpostaValore(BLOCCO_COMP_PRESSIONE, 2, 7);
  ASSERT_TRUE(ModMain::PreparaCompensazionePressione(m, -2, trama));
  EXPECT_EQ(trama, TramaEcu::Richiesta(0x3B, std::string("\x34\x12\x00\x00\xFE\xFF", 6)));
  EXPECT_EQ(m.Valore(BLOCCO_COMP_PRESSIONE, 2), 7);  // the table itself unchanged
}

TEST(ServiziModulo, LetturaBloccoErrori) {
  ModelloEcu m;
  Dimensiona(m, BLOCCO_ERRORI, 3, "UB");
  m.TabellaBlocchi[BLOCCO_ERRORI].Richiesta = "4102031A5A";
  PonteFinto ponte;
  ponte.StatoPonte().Modo = MODO_POLLING_PERIODICO;
  const std::string risposta = TramaEcu::CostruisciRisposta(0x1A, 0, "\x05\x06\x07");
  ponte.Accoda({});
  ponte.Accoda({0, 1, risposta});
  ponte.Accoda({});
  EXPECT_TRUE(ModMain::LeggiBloccoErrori(ponte, m));
  EXPECT_EQ(m.Valore(BLOCCO_ERRORI, 2), 7);
  EXPECT_EQ(m.TabellaBlocchi[BLOCCO_ERRORI].UltimaRisposta, risposta);
  ASSERT_EQ(ponte.Richieste().size(), 3u);
  EXPECT_EQ(ponte.Richieste()[1].Dati, ModGlobFunct::ConvertiEsadecimaleInTesto("4102031A5A"));
  EXPECT_EQ(ponte.Richieste()[2].Dati, std::string(1, '\0'));

  // The ECU does not answer: the faults held stay, the mode goes back.
  ponte.Accoda({});
  ponte.Accoda({0, 1, ""});
  EXPECT_FALSE(ModMain::LeggiBloccoErrori(ponte, m));
  EXPECT_EQ(m.Valore(BLOCCO_ERRORI, 2), 7);
  EXPECT_EQ(ponte.Richieste().back().Comando, PIPE_IMPOSTA_MODO);
  EXPECT_EQ(ponte.Modo(), MODO_POLLING_PERIODICO);
}

namespace {

class DialogoFinto : public ServiziPagine {
 public:
  bool Mostrabile = true;
  int Mostrato = 0, Svuotata = 0, Scaricato = 0;
  bool MostraSospensioneAdattivita() override {
    ++Mostrato;
    return Mostrabile;
  }
  void ChiudiSospensioneAdattivita() override { ++Scaricato; }
  void SbiancaGrigliaMappa() override { ++Svuotata; }
};

// The installer's answer arrives while the question waits, as a click would; prima
// runs on each turn before it (an edit that comes in meanwhile).
class RispostaInAttesa : public PompaMessaggi {
 public:
  RispostaInAttesa(DatiServiziModulo& d, uint8_t stato, uint8_t rifiutata) : d_(d), stato_(stato), rifiuto_(rifiutata) {}
  int Giri = 0;
  std::function<void()> Prima;
  void ElaboraMessaggi(int64_t) override {
    if (Prima) Prima();
    if (++Giri != 2) return;
    d_.StatoSospensioneAdattivita = stato_;
    d_.SospensioneRifiutata = rifiuto_;
  }

 private:
  DatiServiziModulo& d_;
  uint8_t stato_, rifiuto_;
};

class SospensioneTest : public ::testing::Test {
 protected:
  SospensioneTest() {
    Dimensiona(m, BLOCCO_STATO, 3, "UB");
    Dimensiona(m, BLOCCO_CONFIGURAZIONE, 51, "UB");
    pagine.ImpostaServizi(&dialogo);
  }
  ~SospensioneTest() override { Pompa::Imposta(nullptr); }
  bool Verifica(bool chiedi = true) { return ModMain::VerificaSospensioneAdattivita(m, d, pagine, chiedi, k); }
  ModelloEcu m;
  DatiServiziModulo d;
  RegistroPagine pagine;
  DialogoFinto dialogo;
  ComandiPendenti k;
  MessaggiFinti messaggi;
};

const ListaScrittura SOSPENSIONE{{0, 2, 4}, {0, 2, 32}};

}  // namespace

TEST_F(SospensioneTest, SenzaAdattivitaInCorsoNonChiede) {
  struct Caso {
    int32_t e2, e50;
    bool chiedi;
  } casi[] = {{0, 0, true}, {8, 0, true}, {4, 1, true}, {32, 3, true}, {4, 0, false}};
  for (const Caso& c : casi) {
    m.ImpostaValore(BLOCCO_STATO, 2, c.e2);
    m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 50, c.e50);
    EXPECT_FALSE(Verifica(c.chiedi));
  }
  EXPECT_EQ(dialogo.Mostrato, 0);
}

TEST_F(SospensioneTest, NoScartaUnaModificaSolaFinoAlCambioPagina) {
  m.ImpostaValore(BLOCCO_STATO, 2, 32);
  pagine.SchedaCorrente = SCHEDA_MATRICE;
  RispostaInAttesa no(d, SOSPENSIONE_CHIUSA, 1);
  Pompa::Imposta(&no);
  EXPECT_TRUE(Verifica());  // this edit is dropped
  EXPECT_GE(no.Giri, 2);    // the answer was awaited
  EXPECT_EQ(dialogo.Mostrato, 1);
  EXPECT_EQ(dialogo.Svuotata, 1);
  EXPECT_EQ(d.BitAdattivitaSospeso, 32);
  EXPECT_EQ(k.SlotComandoPendente, 0);
  EXPECT_EQ(k.ListaScritturaBlocco2, ListaVuota());
  EXPECT_FALSE(Verifica());  // later edits go on without asking
  EXPECT_EQ(dialogo.Mostrato, 1);
  d.SospensioneRifiutata = 0;  // the page change
  pagine.SchedaCorrente = SCHEDA_COMPENSAZIONI;
  d.StatoSospensioneAdattivita = SOSPENSIONE_CHIUSA;
  RispostaInAttesa si(d, SOSPENSIONE_ATTIVA, 0);
  Pompa::Imposta(&si);
  m.ImpostaValore(BLOCCO_STATO, 2, 36);
  EXPECT_TRUE(Verifica());
  EXPECT_EQ(dialogo.Mostrato, 2);
  EXPECT_EQ(dialogo.Svuotata, 1);  // not the map editor
  // Both bits were on: both are remembered for the restore, both cleared.
  EXPECT_EQ(d.BitAdattivitaSospeso, 36);
  EXPECT_EQ(ModMain::ListaRipristinoAdattivita(d.BitAdattivitaSospeso), (ListaScrittura{{1, 2, 36}}));
  EXPECT_EQ(k.SlotComandoPendente, CP_SCRIVI_BLOCCO2);
  EXPECT_EQ(k.ListaScritturaBlocco2, SOSPENSIONE);
  EXPECT_EQ(d.StatoSospensioneAdattivita, SOSPENSIONE_ATTIVA);
  EXPECT_EQ(dialogo.Scaricato, 0);
}

TEST_F(SospensioneTest, UnCodiceInAttesaTieneLaSuaListaELaSospensioneNonParte) {
  // Another block-2 write waits and is not carried out (no executor here): its list
  // stays as it was filled, the restore window goes, the installer is told.
  m.ImpostaValore(BLOCCO_STATO, 2, 4);
  const ListaScrittura altrui{{1, 2, 8}};
  k.ListaScritturaBlocco2 = altrui;
  k.SlotComandoPendente = CP_SCRIVI_BLOCCO2;
  RispostaInAttesa si(d, SOSPENSIONE_ATTIVA, 0);
  Pompa::Imposta(&si);
  EXPECT_TRUE(Verifica());
  EXPECT_EQ(k.ListaScritturaBlocco2, altrui);
  EXPECT_EQ(k.SlotComandoPendente, CP_SCRIVI_BLOCCO2);
  EXPECT_EQ(dialogo.Scaricato, 1);
  EXPECT_EQ(d.StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(messaggi.Mostrati()[0].Testo, TestiSospensione::NON_SOSPESA);

  // Carried out while the check waits for the slot: then the suspension goes out.
  k.SlotComandoPendente = CP_SCRIVI_BLOCCO2;
  k.ListaScritturaBlocco2 = altrui;
  RispostaInAttesa si2(d, SOSPENSIONE_ATTIVA, 0);
  si2.Prima = [&] {
    if (si2.Giri == 4) {
      EXPECT_EQ(k.ListaScritturaBlocco2, altrui);
      k.SlotComandoPendente = 0;
    }
  };
  Pompa::Imposta(&si2);
  EXPECT_TRUE(Verifica());
  EXPECT_EQ(k.SlotComandoPendente, CP_SCRIVI_BLOCCO2);
  EXPECT_EQ(k.ListaScritturaBlocco2, SOSPENSIONE);
  EXPECT_EQ(d.StatoSospensioneAdattivita, SOSPENSIONE_ATTIVA);
  EXPECT_EQ(dialogo.Scaricato, 1);
}

TEST_F(SospensioneTest, UnaModificaCheArrivaMentreLaDomandaAttendeVieneScartata) {
  // Auto-repeat key-downs and clicks run inside the wait: each is dropped at once,
  // without a second window or write.
  m.ImpostaValore(BLOCCO_STATO, 2, 32);
  RispostaInAttesa si(d, SOSPENSIONE_ATTIVA, 0);
  int dentro = 0;
  si.Prima = [&] {
    if (si.Giri < 2) {
      EXPECT_TRUE(Verifica());
      ++dentro;
    }
  };
  Pompa::Imposta(&si);
  EXPECT_TRUE(Verifica());
  EXPECT_EQ(dentro, 2);
  EXPECT_EQ(dialogo.Mostrato, 1);
  EXPECT_EQ(k.ListaScritturaBlocco2, SOSPENSIONE);
  EXPECT_FALSE(d.DomandaSospensioneAperta);
}

TEST_F(SospensioneTest, SenzaFinestraLaModificaProsegue) {
  m.ImpostaValore(BLOCCO_STATO, 2, 4);
  dialogo.Mostrabile = false;
  EXPECT_FALSE(Verifica());
  EXPECT_EQ(d.StatoSospensioneAdattivita, SOSPENSIONE_CHIUSA);
  EXPECT_FALSE(d.DomandaSospensioneAperta);
}

// The write lists of the pending-command slot (header types only).
using Voce = RecScrittura;

TEST(ServiziModulo, ParametriObdNelleListe) {
  ModelloEcu m;
  for (uint8_t i = 0; i < 16; ++i) m.ByteConfig[i] = static_cast<uint8_t>(100 + i);
  std::array<int32_t, 20> v{};
  for (int i = 0; i < 20; ++i) v[static_cast<size_t>(i)] = 1000 + i;
  v[16] = 7;
  v[18] = 255;
  ListaScrittura blocco3 = ListaVuota(), obd = ListaVuota();
  ASSERT_TRUE(ModGsk::PreparaParametriObd(v, blocco3, obd, m));
  EXPECT_EQ(blocco3, (std::vector<Voce>{{1019, 49, 0}, {1017, 51, 0}}));
  ASSERT_EQ(obd.size(), 16u);
  EXPECT_EQ(obd[0], (Voce{1000, 30, 0}));
  EXPECT_EQ(obd[14], (Voce{1014, 44, 0}));
  EXPECT_EQ(obd[15], (Voce{1015, 1, 0}));
  EXPECT_EQ(m.ByteConfigModificati[12], 255);
  EXPECT_EQ(m.ByteConfigModificati[13], 7);
  EXPECT_EQ(m.ByteConfigModificati[11], 111);

  // A value that is no byte is not cut down to one: nothing changes.
  v[16] = 256;
  ListaScrittura b3 = blocco3;
  EXPECT_FALSE(ModGsk::PreparaParametriObd(v, blocco3, obd, m));
  EXPECT_EQ(blocco3, b3);

  ListaScrittura blocco2 = ListaVuota();
  ModMain::PreparaSospensioneAdattivita(blocco2);
  EXPECT_EQ(blocco2, (std::vector<Voce>{{0, 2, 4}, {0, 2, 32}}));
}

TEST(ServiziModulo, ApriDocumentoMancante) {
  EXPECT_FALSE(ModGsk::ApriDocumento("/nonexistent-folder-gsk/manual.pdf"));
}
