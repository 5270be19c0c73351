// The log replay's player without a window: the waits, which frames are played, where
// each head goes, the damaged frames, the speed constant and the trace file.
#include "main/pages/replay/LogicaReplay.h"

#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "main/link/BloccoEcu.h"
#include "tests/support/CartellaTemporanea.h"

using namespace ModReplay;

namespace {

void DefinisciBlocco(RecBloccoEcu& b, int n) {
  b.Tipi.clear();
  b.Offset.clear();
  b.Moltiplicatori.clear();
  b.Valori.clear();
  for (int k = 0; k < n; ++k) b.AggiungiVariabile("UB", 6 + k, 1);
}

// A whole reply frame in hexadecimal: n data bytes, byte k = primo + k.
std::string Trama(uint8_t comando, size_t n, int primo) {
  std::string dati(n, '\0');
  for (size_t k = 0; k < n; ++k) dati[k] = static_cast<char>((primo + static_cast<int>(k)) & 0xFF);
  return ModGlobFunct::ConvertiTestoInEsadecimale(TramaEcu::CostruisciRisposta(comando, 0, dati));
}
std::string TempoReale(int primo) { return Trama(0x0C, 95, primo); }  // "4201630C"
std::string Obd(int primo) { return Trama(0x44, 58, primo); }         // "42013E44"

class Replay : public ::testing::Test {
 protected:
  Replay()
      : riproduttore(dati, {modello, memorie, [this] { ++aggiornamentiObd; }, [this] { ++aggiornamentiMappetta; }}) {
    DefinisciBlocco(modello.TabellaBlocchi[BLOCCO_TEMPO_REALE], 95);
    DefinisciBlocco(modello.TabellaBlocchi[BLOCCO_STATO], 10);
    DefinisciBlocco(modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE], 75);
    DefinisciBlocco(modello.TabellaBlocchi[BLOCCO_OBD_DATA], 88);
  }
  // Plays the whole list with the clock far ahead, as fast play does; the times
  // of the frames played, in order.
  std::vector<int32_t> GiocaTutto() {
    std::vector<int32_t> tempi;
    if (!riproduttore.Avvia(0)) return tempi;
    for (int i = 1; i < 1000; ++i) {
      const EsitoPasso e = riproduttore.Passo(1e10 * i, 100);
      if (e == EsitoPasso::Fine) break;
      if (e == EsitoPasso::Giocata) tempi.push_back(riproduttore.TempoCorrente());
    }
    return tempi;
  }

  ModelloEcu modello;
  MemorieEcu memorie;
  DatiReplay dati;
  int aggiornamentiObd = 0;
  int aggiornamentiMappetta = 0;
  Riproduttore riproduttore;
};

}  // namespace

TEST(ScadenzeReplay, LaPrimaInTempoRealeLeAltreStirateDalCursore) {
  // Frames 150 ms apart.
  EXPECT_DOUBLE_EQ(PrimaScadenza(1000, 200, 350), 1000 + 150000);
  struct Caso {
    int32_t cursore;
    double attesaUs;
  };
  for (const Caso& c : {Caso{100, 150000}, Caso{199, 298500}, Caso{1, 1500}, Caso{50, 75000}})
    EXPECT_DOUBLE_EQ(Scadenza(1000, c.cursore, 200, 350), 1000 + c.attesaUs) << c.cursore;
  // Times that go back: due at once.
  EXPECT_DOUBLE_EQ(Scadenza(1000, 100, 350, 200), 1000);
  // Times far apart do not overflow.
  EXPECT_DOUBLE_EQ(Scadenza(0, 199, -2000000000, 2000000000), 199.0 * 10 * 4e9);
}

TEST(TesteReplay, DestinazioneDallePrimeOttoCifre) {
  struct Caso {
    const char* testa;
    Destinazione d;
  };
  for (const Caso& c : {Caso{"4201630C00", Destinazione::TempoReale}, Caso{"42010E0D00", Destinazione::Stato},
                        Caso{"42014F0E00", Destinazione::Configurazione},
                        Caso{"42017D1B00", Destinazione::CampioniBenzina}, Caso{"42017D1C", Destinazione::CampioniGas},
                        Caso{"42017D2000", Destinazione::CampioniRisultato},
                        Caso{"42017D1F00", Destinazione::CampioniIstogramma},
                        Caso{"42013E4400", Destinazione::ObdConTraccia}, Caso{"42015C4400", Destinazione::Obd},
                        Caso{"4201630c00", Destinazione::Nessuna}, Caso{"42013e44", Destinazione::Nessuna},
                        Caso{"4201630", Destinazione::Nessuna}, Caso{"", Destinazione::Nessuna},
                        Caso{"4102032161", Destinazione::Nessuna}})
    EXPECT_EQ(DestinazioneTrama(c.testa), c.d) << c.testa;
}

TEST(TesteReplay, SoloRisposteIntere) {
  const std::string buona = TempoReale(1);
  EXPECT_EQ(TramaVerificata(buona).size(), 101u);
  std::string xor_ = buona;
  xor_.back() = xor_.back() == '0' ? '1' : '0';
  std::string corta = buona.substr(0, buona.size() - 2);
  std::string lunga = buona + "00";  // a 0 byte keeps the XOR, not the length
  std::string testa = buona;
  testa[1] = '4';  // 0x44 head: no reply the recorder keeps
  for (const std::string& t : {xor_, corta, lunga, testa, buona.substr(1), std::string("4201630CZZ"), std::string()})
    EXPECT_TRUE(TramaVerificata(t).empty()) << t;
}

TEST_F(Replay, DaNTrameSiGiocanoLeIntermedie) {
  dati.Carica({TempoReale(0), TempoReale(10), TempoReale(20), TempoReale(30), TempoReale(40)}, {0, 50, 100, 150, 200});
  EXPECT_EQ(GiocaTutto(), (std::vector<int32_t>{50, 100, 150}));
  // The last frame played is the one before the last; the end rewinds.
  EXPECT_EQ(modello.Valore(BLOCCO_TEMPO_REALE, 0), 30);
  EXPECT_EQ(dati.IndiceReplay, 0);
  // Played again from the start.
  EXPECT_EQ(GiocaTutto(), (std::vector<int32_t>{50, 100, 150}));

  // Two frames play nothing; one or none cannot even start.
  dati.Carica({TempoReale(0), TempoReale(10)}, {0, 50});
  modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].Valori[0] = 77;
  EXPECT_TRUE(GiocaTutto().empty());
  EXPECT_EQ(modello.Valore(BLOCCO_TEMPO_REALE, 0), 77);
  for (size_t n : {1u, 0u}) {
    dati.Carica(std::vector<std::string>(n, TempoReale(0)), std::vector<int32_t>(n, 0));
    EXPECT_FALSE(riproduttore.Avvia(0));
    EXPECT_EQ(riproduttore.Passo(1e12, 100), EsitoPasso::Fine) << n;
  }
}

TEST_F(Replay, StopERipresaConLaTramaSuccessiva) {
  dati.Carica({TempoReale(0), TempoReale(10), TempoReale(20), TempoReale(30)}, {1000, 1150, 1400, 1500});
  ASSERT_TRUE(riproduttore.Avvia(0));
  // The first wait is the recorded distance, whatever the slider says.
  EXPECT_DOUBLE_EQ(dati.ScadenzaReplay, 150000);
  EXPECT_EQ(riproduttore.Passo(150000, 199), EsitoPasso::NonScaduta);
  EXPECT_EQ(riproduttore.Passo(150001, 199), EsitoPasso::Giocata);
  EXPECT_EQ(riproduttore.TempoCorrente(), 1150);
  // The next one 250 ms later at 199 %.
  EXPECT_DOUBLE_EQ(dati.ScadenzaReplay, 150001 + 497500);
  // Stopped here: play waits the recorded distance to frame 2 in real time.
  ASSERT_TRUE(riproduttore.Avvia(1e6));
  EXPECT_DOUBLE_EQ(dati.ScadenzaReplay, 1e6 + 250000);
  EXPECT_EQ(riproduttore.Passo(2e6, 100), EsitoPasso::Giocata);
  EXPECT_EQ(modello.Valore(BLOCCO_TEMPO_REALE, 0), 20);
  EXPECT_EQ(riproduttore.Passo(3e6, 100), EsitoPasso::Fine);
  EXPECT_EQ(dati.IndiceReplay, 0);
}

TEST_F(Replay, OgniTestaAlSuoPosto) {
  const std::string b2 = Trama(0x0D, 10, 40);
  const std::string b3 = Trama(0x0E, 75, 4);  // 4 coils, 5 cylinders
  const std::string benzina = Trama(0x1B, 121, 1), gas = Trama(0x1C, 121, 2), risultato = Trama(0x20, 121, 3),
                    istogramma = Trama(0x1F, 121, 4);
  const std::string obd = Obd(100), obdLungo = Trama(0x44, 88, 7);
  dati.Carica({TempoReale(0), b2, b3, benzina, gas, risultato, istogramma, obd, obdLungo, "4201AA0C00", TempoReale(0)},
              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  GiocaTutto();
  EXPECT_EQ(modello.Valore(BLOCCO_STATO, 0), 40);
  EXPECT_EQ(modello.TabellaBlocchi[BLOCCO_STATO].UltimaRisposta, ModGlobFunct::ConvertiEsadecimaleInTesto(b2));
  EXPECT_EQ(modello.Valore(BLOCCO_CONFIGURAZIONE, 1), 5);
  EXPECT_FLOAT_EQ(modello.CostanteGiri, 4.0f * 240000000.0f / (5 * 16));
  EXPECT_EQ(memorie.CampioniBenzina, ModGlobFunct::ConvertiEsadecimaleInTesto(benzina));
  EXPECT_EQ(memorie.CampioniGas, ModGlobFunct::ConvertiEsadecimaleInTesto(gas));
  EXPECT_EQ(memorie.CampioniRisultato, ModGlobFunct::ConvertiEsadecimaleInTesto(risultato));
  EXPECT_EQ(memorie.CampioniIstogramma, ModGlobFunct::ConvertiEsadecimaleInTesto(istogramma));
  // The short OBD frame refreshes the OBD displays, the long one only the block.
  EXPECT_EQ(modello.Valore(BLOCCO_OBD_DATA, 0), 7);
  EXPECT_EQ(modello.TabellaBlocchi[BLOCCO_OBD_DATA].UltimaRisposta, ModGlobFunct::ConvertiEsadecimaleInTesto(obdLungo));
  EXPECT_EQ(aggiornamentiObd, 1);
  EXPECT_EQ(aggiornamentiMappetta, 1);
  // The unknown head is no damaged frame.
  EXPECT_EQ(riproduttore.TrameScartate(), 0);
  // Block 1 was never played: the first and last frames only time the replay.
  EXPECT_TRUE(modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].UltimaRisposta.empty());
}

TEST_F(Replay, CostanteGiriFuoriCampoVale1) {
  struct Caso {
    int bobine, cilindri;
  };
  for (const Caso& c : {Caso{8, 0}, Caso{8, 9}, Caso{9, 4}}) {
    modello.CostanteGiri = 5.0f;
    std::string dati3(75, '\0');
    dati3[0] = static_cast<char>(c.bobine);
    dati3[1] = static_cast<char>(c.cilindri);
    const std::string b3 = ModGlobFunct::ConvertiTestoInEsadecimale(TramaEcu::CostruisciRisposta(0x0E, 0, dati3));
    dati.Carica({TempoReale(0), b3, TempoReale(0)}, {0, 1, 2});
    GiocaTutto();
    EXPECT_FLOAT_EQ(modello.CostanteGiri, 1.0f) << c.bobine << " " << c.cilindri;
  }
}

TEST_F(Replay, TramaDanneggiataSaltataEContata) {
  std::string rotta = TempoReale(60);
  rotta[20] = rotta[20] == 'A' ? 'B' : 'A';
  const std::string tronca = Obd(5).substr(0, 60);
  dati.Carica({TempoReale(0), TempoReale(10), rotta, tronca, "", "4201630C0", TempoReale(30), TempoReale(40)},
              {0, 10, 20, 30, 40, 50, 60, 70});
  modello.TabellaBlocchi[BLOCCO_OBD_DATA].Valori[0] = 55;
  GiocaTutto();
  EXPECT_EQ(riproduttore.TrameScartate(), 3);
  EXPECT_EQ(modello.Valore(BLOCCO_TEMPO_REALE, 0), 30);
  EXPECT_EQ(modello.Valore(BLOCCO_OBD_DATA, 0), 55);
  EXPECT_EQ(aggiornamentiObd, 0);
  // Played again from the start, the count starts over.
  GiocaTutto();
  EXPECT_EQ(riproduttore.TrameScartate(), 3);
}

TEST_F(Replay, FileTraccia) {
  CartellaTemporanea t;
  const std::string percorso = t.File("LogReplay.txt");
  std::string errore;
  ASSERT_TRUE(riproduttore.ApriTraccia(percorso, "Brimora 1.0", "19/12/2026 14:03:00", errore)) << errore;
  // Elements 26..33 of the short OBD frame: the bytes at data positions 26..33.
  std::string dati12(58, '\0');
  for (int k = 26; k <= 33; ++k) dati12[static_cast<size_t>(k)] = static_cast<char>(k * 3);
  dati12[33] = static_cast<char>(0xFF);
  const std::string obd = ModGlobFunct::ConvertiTestoInEsadecimale(TramaEcu::CostruisciRisposta(0x44, 0, dati12));
  dati.Carica({TempoReale(0), obd, Trama(0x44, 88, 1), TempoReale(0)}, {0, 1234, 1300, 1400});
  GiocaTutto();
  riproduttore.ChiudiTraccia();
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(percorso, testo));
  EXPECT_EQ(testo,
            "Brimora 1.0 - 19/12/2026 14:03:00\r\n"
            "#Tempo #Pid03 #Pid06 #Pid07 #Pid08 #Pid09 #Pid11 #Pid14 #Pid15\r\n"
            "#1234 #78 #81 #84 #87 #90 #93 #96 #255\r\n");

  // A trace that cannot be created is said so; the replay plays without it.
  EXPECT_FALSE(riproduttore.ApriTraccia(t.File("nessuna/cartella/LogReplay.txt"), "x", "y", errore));
  EXPECT_NE(errore.find("cannot be created"), std::string::npos);
  EXPECT_FALSE(riproduttore.TracciaAperta());
  dati.Carica({TempoReale(0), obd, TempoReale(0)}, {0, 1, 2});
  GiocaTutto();
  EXPECT_EQ(aggiornamentiObd, 2);
}
