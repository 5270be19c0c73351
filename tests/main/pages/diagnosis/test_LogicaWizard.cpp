// The wizard's step machine tick by tick, against a block table, a pending-command
// slot and diagnosis replies set by hand: the measurements and their verdicts, the
// refusals, the questions, the block-15 and zone-5 writes, and the ways out of every
// test (Exit, a reply that never comes, the program's exit).
#include "main/pages/diagnosis/LogicaWizard.h"

#include <gtest/gtest.h>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"

using namespace LogicaWizard;
using namespace LogicaDiagnosi;
using namespace ElementiBlocchi;

namespace {

std::string Risposta(uint8_t esito, std::vector<uint8_t> dati) {
  std::string r{'\x42', '\x01', static_cast<char>(dati.size() + 3), '\x5C', static_cast<char>(esito)};
  for (uint8_t d : dati) r += static_cast<char>(d);
  uint8_t x = 0;
  for (char c : r) x ^= static_cast<uint8_t>(c);
  return r + static_cast<char>(x);
}

class Wizard : public ::testing::Test {
 protected:
  Wizard() {
    m.TabellaBlocchi.resize(18);
    for (int b : {BLOCCO_TEMPO_REALE, BLOCCO_STATO, BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO}) {
      for (int e = 0; e < 90; ++e) m.TabellaBlocchi[static_cast<size_t>(b)].AggiungiVariabile("SW", 6 + 2 * e, 1);
    }
    limiti.Soglie = {CoppiaSoglie{130, 132}, CoppiaSoglie{20, 90}, CoppiaSoglie{20, 70}, CoppiaSoglie{71, 95}};
    limiti.Pressione = {{6, 100, 140}, {2, 150, 250}};
    m.ByteConfig.fill(7);
    m.TabellaBlocchi[BLOCCO_SERVIZIO].UltimaRisposta = "letto";
  }
  Ambiente A() {
    return Ambiente{m,
                    k,
                    risposta,
                    esiti,
                    concluso,
                    limiti,
                    [](int n) { return "T" + std::to_string(n); },
                    [](uint8_t c) { return "E" + std::to_string(c); },
                    [this](const std::string& d) {
                      domande.push_back(d);
                      return si;
                    },
                    [this] { ++beep; },
                    [this] { return riga; },
                    [this] { return fascia; },
                    [] { return 64; },
                    [this](bool cng) {
                      fileCng.push_back(cng);
                      return idDefault;
                    },
                    [this] { ++aggiornamenti; },
                    [this](const std::string& s) { suggerimento = s; },
                    [] { return std::string("."); }};
  }
  void Apri(int32_t step) {
    w = std::make_unique<Macchina>(A());
    w->Carica(step, "Diagnosi #1: Prova");
  }
  void B(int b, int e, int32_t v) { ASSERT_TRUE(m.ImpostaValore(b, e, v)) << b << "/" << e; }
  // Key on, engine running, on petrol: the start conditions of tests 3 to 6.
  void MotorePronto() {
    B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 1);
    B(BLOCCO_TEMPO_REALE, TempoReale::PERIOD_GM, 800);
    B(BLOCCO_STATO, Stato::CARBURANTE, 0);
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) w->Tick();
  }
  // The executor takes the posted code (the slot is free again).
  int32_t Esegui() {
    const int32_t c = k.SlotComandoPendente;
    k.SlotComandoPendente = 0;
    return c;
  }
  const Vista& V() { return w->Mostra(); }

  ModelloEcu m;
  ComandiPendenti k;
  std::string risposta;
  std::array<int32_t, 14> esiti{};
  bool concluso = false;
  LimitiDiagnosi limiti;
  std::vector<std::string> domande;
  bool si = true;
  int beep = 0;
  int32_t riga = 4, fascia = 3, idDefault = 0;
  std::vector<bool> fileCng;
  int aggiornamenti = 0;
  std::string suggerimento;
  std::unique_ptr<Macchina> w;
};

}  // namespace

TEST_F(Wizard, BatteriaRifiutoMisuraEVerdetto) {
  Apri(10);
  EXPECT_EQ(w->Istruzioni(), "Diagnosi #1: Prova\r\n\r\nT20");
  EXPECT_EQ(V().DidascaliaSi, "T3");
  EXPECT_EQ(V().DidascaliaEsci, "T4");
  B(BLOCCO_TEMPO_REALE, TempoReale::TENS_BAT, 400);  // 13.125 V
  B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 1);
  Tick();
  EXPECT_TRUE(V().Si && !V().No && V().Esci);
  // Yes with the key on: refused with the beep; from then on the live line shows.
  w->Si();
  Tick();
  EXPECT_EQ(beep, 1);
  EXPECT_EQ(w->Step, 10);
  Tick();
  EXPECT_EQ(V().Etichetta, "T1\r\n\r\nT8\r\n\r\nT21 13.12 T23");
  // Key off, Yes: waits for the key, Exit still there, the bar going round by tens.
  B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 0);
  w->Si();
  Tick();
  ASSERT_EQ(w->Step, 11);
  Tick(12);
  EXPECT_EQ(w->Step, 11);
  EXPECT_TRUE(V().Esci);
  EXPECT_EQ(V().Barra, 0);  // 0, 10, ... 100, then back to 0
  EXPECT_EQ(V().Etichetta, "T11\r\n\r\nT21 13.12 T22");
  B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 1);
  Tick();
  ASSERT_EQ(w->Step, 12);
  // 101 samples, every button off; the verdict on the tick of the 101st.
  Tick(100);
  EXPECT_EQ(w->Step, 12);
  EXPECT_EQ(V().Barra, 99);
  EXPECT_FALSE(V().Si || V().No || V().Esci);
  Tick();
  EXPECT_EQ(w->Step, 13);
  EXPECT_EQ(V().Barra, 100);
  EXPECT_EQ(w->Somma1(), 131);  // every sum rounded: 131.25 -> 131 each time
  EXPECT_TRUE(w->Res);
  EXPECT_EQ(w->Istruzioni(), "T30");
  w->Esci();
  Tick(2);
  EXPECT_TRUE(w->Chiuso());
  EXPECT_EQ(esiti[0], ESITO_TEST_SUPERATO);
  EXPECT_EQ(suggerimento, "T30");
  EXPECT_FALSE(concluso);  // only tests 4 to 6 ask for the fault check
}

TEST_F(Wizard, LimitiDelleMedie) {
  // Battery bounds are strict; temperature and MAP bounds inclusive.
  struct Caso {
    int32_t step, elemento, valore;
    CoppiaSoglie coppia;
    bool superato;
  } casi[] = {
      {10, TempoReale::TENS_BAT, 400, {131, 150}, false},
      {10, TempoReale::TENS_BAT, 400, {100, 131}, false},
      {10, TempoReale::TENS_BAT, 400, {130, 132}, true},
      {20, TempoReale::TEMP, 20, {20, 90}, true},
      {20, TempoReale::TEMP, 90, {20, 90}, true},
      {20, TempoReale::TEMP, 91, {20, 90}, false},
      {50, TempoReale::PRESS_MAP, 700, {20, 70}, true},  // 700 / 10 = 70
      {50, TempoReale::PRESS_MAP, 200, {20, 70}, true},
      {50, TempoReale::PRESS_MAP, 1000, {20, 70}, false},  // and not in pair 4 either
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.step) + "/" + std::to_string(c.valore));
    const size_t pair = c.step == 10 ? 0 : c.step == 20 ? 1 : 2;
    limiti.Soglie[pair] = c.coppia;
    B(BLOCCO_TEMPO_REALE, c.elemento, c.valore);
    B(BLOCCO_TEMPO_REALE, TempoReale::TEMP_1, 50);
    Apri(c.step);
    MotorePronto();
    if (c.step == 10) {
      B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 0);
      w->Si();
      Tick();
      B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 1);
    } else {
      w->Si();
    }
    Tick(103);
    EXPECT_EQ(w->Step, c.step + (c.step == 10 ? 3 : 2));
    EXPECT_EQ(w->Res, c.superato);
  }
}

TEST_F(Wizard, TemperaturaGasFuoriLimitiChiedeAllInstallatore) {
  for (bool montato : {true, false}) {
    Apri(20);
    si = montato;
    domande.clear();
    B(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 0);
    w->Si();
    Tick();
    EXPECT_EQ(w->Step, 20);  // key off: refused
    EXPECT_EQ(w->Istruzioni(), "T1\r\n\r\nT9");
    MotorePronto();
    B(BLOCCO_TEMPO_REALE, TempoReale::TEMP, 50);
    B(BLOCCO_TEMPO_REALE, TempoReale::TEMP_1, 120);
    w->Si();
    Tick(102);
    ASSERT_EQ(w->Step, 22);
    ASSERT_EQ(domande, std::vector<std::string>{"T46"});
    EXPECT_EQ(w->Res, !montato);
    EXPECT_EQ(w->Istruzioni(), montato ? "T43\r\nT47\r\nT50" : "T43\r\nT48\r\nT49");
  }
}

TEST_F(Wizard, MapScriveIlBit3SoloDopoUnVerdettoSuperato) {
  struct Caso {
    int32_t map;  // x 10
    bool risposta;
    std::optional<int32_t> valoreScritto;
    const char* testo;
  } casi[] = {
      {500, true, 0, "T67\r\nT68"},    // pair 3: bit cleared, no question
      {800, true, 1, "T67\r\nT69"},    // pair 4 only, confirmed: bit set
      {800, false, std::nullopt, "T71"},
      {990, true, std::nullopt, "T71"},  // outside both: no question, nothing written
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.map);
    Apri(50);
    MotorePronto();
    si = c.risposta;
    domande.clear();
    k = ComandiPendenti{};
    B(BLOCCO_TEMPO_REALE, TempoReale::PRESS_MAP, c.map);
    w->Si();
    Tick(102);
    ASSERT_EQ(w->Step, 52);
    EXPECT_EQ(w->Istruzioni(), c.testo);
    EXPECT_EQ(domande.size(), c.map == 800 ? 1u : 0u);
    // The write waits for a free slot, and its tick does nothing else; a failed test
    // writes nothing and closes at once.
    k.SlotComandoPendente = CP_LEGGI_BLOCCO3;
    w->Esci();
    Tick();
    EXPECT_EQ(w->Chiuso(), !c.valoreScritto);
    EXPECT_EQ(Esegui(), CP_LEGGI_BLOCCO3);
    Tick();
    if (c.valoreScritto) {
      EXPECT_EQ(Esegui(), CP_SCRIVI_BLOCCO15);
      EXPECT_EQ(k.ListaScritturaBlocco15, (ListaScrittura{{*c.valoreScritto, Servizio::OPZIONI, 8}}));
      EXPECT_FALSE(w->Chiuso());
      Tick();
    }
    EXPECT_EQ(k.SlotComandoPendente, 0);
    EXPECT_TRUE(w->Chiuso());
    EXPECT_EQ(esiti[4], c.valoreScritto ? ESITO_TEST_SUPERATO : ESITO_TEST_FALLITO);
    EXPECT_TRUE(concluso);
  }
}

TEST_F(Wizard, SoglieDelMinimo) {
  struct Caso {
    int32_t riga, fascia;
    bool valida;
  } casi[] = {{-1, 3, false}, {14, 3, false}, {4, -1, false}, {4, 7, false}, {0, 0, true}, {13, 6, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.riga) + "/" + std::to_string(c.fascia));
    Apri(STATO_SOGLIE_MINIMO);
    B(BLOCCO_TEMPO_REALE, TempoReale::PERIOD_GM, 0);
    EXPECT_EQ(V().Titolo, "T28");
    EXPECT_EQ(V().Etichetta, "T2");
    // Without the engine: refused, without a beep.
    w->Si();
    Tick();
    EXPECT_EQ(V().Etichetta, "T7\r\n\r\nT2");
    EXPECT_EQ(beep, 0);
    MotorePronto();
    riga = c.riga;
    fascia = c.fascia;
    w->Si();
    Tick(102);
    if (!c.valida) {
      EXPECT_EQ(w->Step, 200);
      EXPECT_EQ(V().Etichetta, "T29");
      Tick();
      EXPECT_TRUE(V().Esci && !V().Si);
      w->Esci();
      Tick();
      EXPECT_TRUE(w->Chiuso());
      EXPECT_EQ(k.SlotComandoPendente, 0);
      continue;
    }
    ASSERT_EQ(w->Step, 152);
    EXPECT_EQ(V().DidascaliaSi, "T5");
    const int32_t r = c.riga + 1, f = c.fascia + 1;
    EXPECT_EQ(V().Etichetta, "T12\r\n\r\nT26: " + Numeri::TestoFisso((r + 1) * 64 / 1000.0, 2, ".") + "\r\nT27: " +
                                 std::to_string(f * 512 + 512) + "\r\n\r\nT10");
  }
  // Yes stores the means, No zeros; a busy slot holds the answer back.
  for (bool memorizza : {true, false}) {
    Apri(STATO_SOGLIE_MINIMO);
    MotorePronto();
    riga = 4;
    fascia = 2;
    w->Si();
    Tick(102);
    ASSERT_EQ(w->Step, 152);
    memorizza ? w->Si() : w->No();
    k.SlotComandoPendente = CP_LEGGI_BLOCCO3;
    Tick();
    EXPECT_FALSE(w->Chiuso());
    Esegui();
    Tick();
    EXPECT_TRUE(w->Chiuso());
    EXPECT_EQ(Esegui(), CP_SCRIVI_CONFIG_MAPPA);
    EXPECT_EQ(m.ByteConfigModificati[11], memorizza ? 5 : 0);
    EXPECT_EQ(m.ByteConfigModificati[5], memorizza ? 3 : 0);
    EXPECT_EQ(m.ByteConfigModificati[0], 7);
  }
}

TEST_F(Wizard, DiagnosiCentralinaRipeteFinoAUnaRispostaBuona) {
  Apri(30);
  MotorePronto();
  B(BLOCCO_STATO, Stato::CARBURANTE, 3);
  w->Si();
  Tick();
  EXPECT_EQ(w->Istruzioni(), "T1\r\n\r\nT16");
  EXPECT_EQ(beep, 1);
  B(BLOCCO_STATO, Stato::CARBURANTE, 0);
  w->Si();
  Tick();
  ASSERT_EQ(w->Step, 31);
  EXPECT_EQ(Esegui(), CP_WIZARD_PASSO_59);
  // Each failing reply is shown and the command posted again on the next tick.
  struct Caso {
    std::string risposta;
    std::string testo;
  } casi[] = {
      {Risposta(255, {0}), "T53\r\n\r\nE255"},
      {Risposta(250, {}), "T53\r\n\r\nE250"},
      {Risposta(0, {4}), "T52\r\n\r\nT54"},
      {std::string("\x42\x01\x03\x5C", 4), "T52\r\n\r\nT84"},  // no status byte
      {Risposta(0, {}), "T52\r\n\r\nT84"},                      // no data byte
  };
  for (const Caso& c : casi) {
    risposta = c.risposta;
    Tick();
    EXPECT_EQ(V().Etichetta, c.testo);
    EXPECT_TRUE(risposta.empty());
    EXPECT_EQ(k.SlotComandoPendente, 0);
    Tick();
    EXPECT_EQ(Esegui(), CP_WIZARD_PASSO_59);
  }
  risposta = Risposta(0, {0, 9});
  Tick();
  EXPECT_EQ(w->Step, 32);
  EXPECT_EQ(V().Etichetta, "T55");
  w->Esci();
  Tick();
  EXPECT_EQ(esiti[2], ESITO_TEST_SUPERATO);
  EXPECT_FALSE(concluso);
}

TEST_F(Wizard, UscitaSulTickDellaRispostaEAttesaSenzaRisposta) {
  // Exit on the tick of the reply: judged first, then left as not run.
  Apri(30);
  MotorePronto();
  w->Si();
  Tick();
  Esegui();
  risposta = Risposta(0, {0});
  w->Esci();
  Tick();
  EXPECT_TRUE(w->Chiuso());
  EXPECT_EQ(esiti[2], ESITO_TEST_NON_ESEGUITO);
  EXPECT_EQ(suggerimento, "T51");

  // No reply: the wait counts only once the slot is free, then ends with a message.
  Apri(30);
  w->Si();
  Tick();
  k.SlotComandoPendente = CP_WIZARD_PASSO_59;
  Tick(ATTESA_RISPOSTA_TICK + 5);
  EXPECT_NE(V().Etichetta, "T83");
  Esegui();
  Tick(ATTESA_RISPOSTA_TICK - 1);
  EXPECT_NE(V().Etichetta, "T83");
  Tick();
  EXPECT_EQ(V().Etichetta, "T83");
  EXPECT_TRUE(V().Esci);
  Tick(20);
  EXPECT_EQ(k.SlotComandoPendente, 0);  // nothing posted again
  w->Esci();
  Tick();
  EXPECT_EQ(esiti[2], ESITO_TEST_NON_ESEGUITO);
}

TEST_F(Wizard, ElettrovalvoleEPressioneConIlRipristinoDelBlocco15) {
  B(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_1, 2);
  B(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_2, 0x37);
  B(BLOCCO_SERVIZIO, Servizio::CONFIGURAZIONE_SISTEMA, 6);
  Apri(40);
  EXPECT_EQ(V().DidascaliaNo, "T40");
  EXPECT_EQ(V().DidascaliaSi, "T41");
  EXPECT_FALSE(w->ChiusuraConsentita());
  EXPECT_EQ(beep, 1);
  // First tick with a free slot: the two values saved, then set to 1.
  k.SlotComandoPendente = CP_LEGGI_BLOCCO3;
  Tick();
  EXPECT_FALSE(w->RipristinoDovuto());
  Esegui();
  Tick();
  EXPECT_EQ(Esegui(), CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(k.ListaScritturaBlocco15, (ListaScrittura{{1, 32, 0}, {1, 33, 0}}));
  const ListaScrittura ripristino{{2, 32, 0}, {0x37, 33, 0}};
  EXPECT_EQ(w->RipristinoDovuto(), ripristino);
  B(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_1, 1);
  B(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_2, 1);
  Tick();
  EXPECT_TRUE(V().Si && V().No && V().Esci);
  // No: refused while the engine is off (text +14), then element 33 with bits 0 and 1
  // cleared, and the test starts as with Yes.
  w->No();
  Tick();
  EXPECT_EQ(w->Istruzioni(), "T1\r\n\r\nT9");
  MotorePronto();
  w->No();
  Tick();
  EXPECT_EQ(Esegui(), CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(k.ListaScritturaBlocco15, (ListaScrittura{{0, 33, 0}}));
  Tick();
  ASSERT_EQ(w->Step, 41);
  EXPECT_EQ(Esegui(), CP_WIZARD_COMANDO);
  risposta = Risposta(0, {0, 0});
  Tick();
  ASSERT_EQ(w->Step, 42);
  EXPECT_FALSE(risposta.empty());  // a passing reply stays
  B(BLOCCO_TEMPO_REALE, TempoReale::PRESS_1, 1400);  // mean 140: the upper limit fails
  Tick();
  EXPECT_EQ(V().Etichetta, "T61\r\n\r\nT62 1.40");
  Tick(100);
  ASSERT_EQ(w->Step, 43);
  EXPECT_EQ(w->Istruzioni(), "T64");
  EXPECT_FALSE(w->Res);
  // Exit posts the restore first, then the result.
  k.SlotComandoPendente = CP_LEGGI_BLOCCO3;
  w->Esci();
  Tick();
  EXPECT_FALSE(w->Chiuso());
  Esegui();
  // While a long run owns the ECU the slot is closed: the restore is not taken for
  // posted, and goes out once the slot opens.
  k.SlotChiuso = true;
  k.ListaScritturaBlocco15.clear();
  Tick(3);
  EXPECT_FALSE(w->Chiuso());
  EXPECT_FALSE(w->RipristinoPostato());
  EXPECT_EQ(w->RipristinoDovuto(), ripristino);
  EXPECT_EQ(k.SlotComandoPendente, 0);
  EXPECT_TRUE(k.ListaScritturaBlocco15.empty());
  k.SlotChiuso = false;
  Tick();
  EXPECT_TRUE(w->Chiuso());
  EXPECT_TRUE(w->RipristinoPostato());
  EXPECT_EQ(Esegui(), CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(k.ListaScritturaBlocco15, ripristino);
  EXPECT_EQ(esiti[3], ESITO_TEST_FALLITO);
  EXPECT_TRUE(concluso);
  EXPECT_FALSE(w->RipristinoDovuto());
}

TEST_F(Wizard, PressioneSecondoLaConfigurazione) {
  struct Caso {
    int32_t idEcu, idDefault, pressione;
    bool cng;
    int32_t esito;
    std::string testo;
  } casi[] = {
      {6, 0, 1200, false, ESITO_TEST_SUPERATO, "T63"},
      {6, 0, 1000, false, ESITO_TEST_FALLITO, "T64"},     // equal to the lower limit
      {9, 2, 2000, true, ESITO_TEST_SUPERATO, "T63"},     // the CNG default file's id
      {9, 7, 2000, false, ESITO_TEST_NON_ESEGUITO, "T85 9, 7"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.idEcu);
    fileCng.clear();
    idDefault = c.idDefault;
    B(BLOCCO_SERVIZIO, Servizio::CONFIGURAZIONE_SISTEMA, c.idEcu);
    B(BLOCCO_CONFIGURAZIONE, Configurazione::OPZIONI, c.cng ? Configurazione::BIT_METANO : 0);
    B(BLOCCO_TEMPO_REALE, TempoReale::PRESS_1, c.pressione);
    Apri(40);
    MotorePronto();
    Tick();
    Esegui();
    w->Si();
    Tick();
    EXPECT_EQ(Esegui(), CP_WIZARD_COMANDO);
    risposta = Risposta(0, {0, 0});
    Tick(102);
    ASSERT_EQ(w->Step, 43);
    EXPECT_EQ(w->Istruzioni(), c.testo);
    EXPECT_EQ(fileCng, c.idEcu == 6 ? std::vector<bool>{} : std::vector<bool>{c.cng});
    w->Esci();
    Tick();
    EXPECT_EQ(Esegui(), CP_SCRIVI_BLOCCO15);
    EXPECT_EQ(esiti[3], c.esito);
  }
}

TEST_F(Wizard, ElettrovalvoleRisposteCheFalliscono) {
  struct Caso {
    std::string risposta;
    std::string testo;
  } casi[] = {
      {Risposta(253, {0, 0}), "T57\r\nE253"},
      {Risposta(0, {1, 0}), "T57\r\nT58\r\n\r\nT60"},
      {Risposta(0, {1, 2}), "T57\r\nT58\r\nT59\r\n\r\nT60"},
      {Risposta(0, {0}), "T57\r\nT84"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    Apri(40);
    MotorePronto();
    Tick();
    Esegui();
    w->Si();
    Tick();
    Esegui();
    risposta = c.risposta;
    Tick();
    EXPECT_EQ(w->Step, 43);
    EXPECT_EQ(w->Istruzioni(), c.testo);
    EXPECT_TRUE(risposta.empty());
    w->Esci();
    Tick();
    EXPECT_EQ(Esegui(), CP_SCRIVI_BLOCCO15);
    EXPECT_EQ(esiti[3], ESITO_TEST_FALLITO);
  }
}

TEST_F(Wizard, IniettoriPerCilindro) {
  B(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI, 4);
  for (int i = 0; i < 8; ++i) B(BLOCCO_SERVIZIO, Servizio::GUASTI + i, 3 - i % 3);
  ListaScrittura ripristino;
  for (int i = 0; i < 8; ++i) ripristino.push_back({3 - i % 3, 15 + i, 0});
  struct Caso {
    std::string risposta;
    bool superato;
    std::string testo;
  } casi[] = {
      {Risposta(0, {0, 0, 0, 0, 0, 0, 5, 0}), true, "T82"},
      {Risposta(0, {0, 1, 0, 0, 0, 9, 0, 0}), false, "T73\r\nT75\r\nT79"},
      {Risposta(252, {}), false, "T73\r\nE252"},
      {Risposta(0, {0, 0, 0, 0}), false, "T73\r\nT84"},
  };
  for (const Caso& c : casi) {
    Apri(60);
    Tick();
    EXPECT_EQ(Esegui(), CP_SCRIVI_BLOCCO15);
    EXPECT_EQ(k.ListaScritturaBlocco15, (ListaScrittura{{1, 15, 0}, {1, 16, 0}, {1, 17, 0}, {1, 18, 0},
                                                        {0, 19, 0}, {0, 20, 0}, {0, 21, 0}, {0, 22, 0}}));
    MotorePronto();
    w->Si();
    Tick();
    ASSERT_EQ(w->Step, 61);
    EXPECT_EQ(Esegui(), CP_WIZARD_PASSO_60);
    risposta = c.risposta;
    Tick();
    ASSERT_EQ(w->Step, 62);
    EXPECT_EQ(w->Istruzioni(), c.testo);
    EXPECT_EQ(w->Res, c.superato);
    w->Esci();
    Tick();
    EXPECT_EQ(Esegui(), CP_SCRIVI_BLOCCO15);
    EXPECT_EQ(k.ListaScritturaBlocco15, ripristino);
    EXPECT_EQ(esiti[5], c.superato ? ESITO_TEST_SUPERATO : ESITO_TEST_FALLITO);
  }
  // Left on the instruction screen: the saved values go back all the same; at the
  // program's exit the caller writes them.
  Apri(60);
  Tick();
  Esegui();
  EXPECT_EQ(w->RipristinoDovuto(), ripristino);
  w->ChiudiPerUscita();
  EXPECT_TRUE(w->Chiuso());
  EXPECT_FALSE(w->RipristinoDovuto());
  Apri(60);
  Tick();
  Esegui();
  w->Esci();
  Tick();
  EXPECT_EQ(Esegui(), CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(k.ListaScritturaBlocco15, ripristino);
  EXPECT_EQ(esiti[5], ESITO_TEST_NON_ESEGUITO);
  EXPECT_EQ(suggerimento, "T72");
}

TEST_F(Wizard, SenzaIlBlocco15LettoNessunaScrittura) {
  m.TabellaBlocchi[BLOCCO_SERVIZIO].UltimaRisposta.clear();
  for (int32_t step : {40, 60}) {
    Apri(step);
    Tick(3);
    EXPECT_EQ(k.SlotComandoPendente, 0);
    EXPECT_EQ(V().Etichetta, "T86");
    EXPECT_TRUE(V().Esci && !V().Si && !V().No);
    EXPECT_FALSE(w->RipristinoDovuto());
    w->Esci();
    Tick();
    EXPECT_TRUE(w->Chiuso());
    EXPECT_EQ(k.SlotComandoPendente, 0);
    EXPECT_EQ(esiti[static_cast<size_t>(step / 10 - 1)], ESITO_TEST_NON_ESEGUITO);
  }
}
