/*
 * Drives reply decoding end to end and checks the steps PassiDecodifica hangs on it, then tests
 * StatoLogger on its own. The fixture turns raw element values into an encoded reply, stores it in
 * the model's block and decodes it. The installed steps then convert the block's values in place,
 * refresh the smoothed display copy and, while recording, add a sample to the logger's rings and
 * file. State carries over between decodes within a test: the previous block values, the display
 * copy and the hand-driven clock all influence the next result.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/ModGlobFunct.h"
#include "main/link/ModBlck.h"
#include "main/link/PassiDecodifica.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

// A block of n variables of one type laid out back to back from the first data byte.
void DefinisciBlocco(RecBloccoEcu& b, int n, const char* tipo, const char* richiesta) {
  b.Tipi.clear();
  b.Offset.clear();
  b.Moltiplicatori.clear();
  b.Valori.clear();
  const int larghezza = TipoVariabile::Larghezza(tipo);
  // Data starts at byte 6, so with two-byte "UW" variables element 35 sits at 6 + 2 x 35 = 76.
  for (int k = 0; k < n; ++k) b.AggiungiVariabile(tipo, 6 + larghezza * k, 1);
  b.Richiesta = richiesta;
}

class ServiziFinti : public ServiziPagine {
 public:
  // Counts the draw requests, so a test can tell a sample that was drawn from one that was only
  // stored.
  int Disegni = 0;
  void DisegnaUltimoCampioneLogger() override { ++Disegni; }
};

class PassiDecodificaTest : public ::testing::Test {
 protected:
  PassiDecodificaTest() : passi(modello, filtrato, servizi, logger, pagine) {
    DefinisciBlocco(modello.TabellaBlocchi[BLOCCO_TEMPO_REALE], 54, "UW", "4102030C4C");
    DefinisciBlocco(modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE], 54, "UW", "4102030E4E");
    DefinisciBlocco(modello.TabellaBlocchi[BLOCCO_COLLAUDO], 10, "UB", "4102033070");
    DefinisciBlocco(modello.TabellaBlocchi[BLOCCO_OBD_DATA], 46, "UB", "4102034404");
    passi.Installa();
    // The display copy starts with the same layout and zero values as the live block, so smoothing
    // has matching elements to work from.
    filtrato = modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
    // Time moves only when a test changes orologioUs, which makes the logged milliseconds exact.
    passi.Orologio = [this] { return orologioUs; };
    pagine.ImpostaServizi(&finti);
  }

  // Decodes a reply carrying these values (the others 0) into the table's block, as
  // every block read does: reply stored, then decoded.
  EsitoDecodifica Decodifica(int32_t blocco, const std::map<int32_t, int32_t>& valori, size_t tagliaDati = 0) {
    // The raw values go into a copy, so the table's block still holds the previously converted
    // values when decoding starts. The short-reply test depends on this.
    RecBloccoEcu copia = modello.TabellaBlocchi[static_cast<size_t>(blocco)];
    std::fill(copia.Valori.begin(), copia.Valori.end(), 0);
    for (auto [k, v] : valori) copia.ImpostaValore(k, v);
    std::string risposta = ModBlck::CodificaBloccoComeRisposta(copia, 0x0C);
    // The cut is counted from the end of the whole reply, so it takes the byte that follows the
    // data before any data.
    if (tagliaDati) risposta.resize(risposta.size() - tagliaDati);
    RecBloccoEcu& r = modello.TabellaBlocchi[static_cast<size_t>(blocco)];
    r.UltimaRisposta = risposta;
    return ModBlck::DecodificaBlocco(risposta, r, modello);
  }
  int32_t V(int32_t blocco, int32_t k) const { return modello.Valore(blocco, k); }

  ModelloEcu modello;
  RecBloccoEcu filtrato;
  DatiServiziModulo servizi;
  StatoLogger logger;
  RegistroPagine pagine;
  ServiziFinti finti;
  // Declared after the five objects its constructor takes, because members are built in
  // declaration order.
  PassiDecodifica passi;
  double orologioUs = 0;
};

}  // namespace

TEST_F(PassiDecodificaTest, Collaudo) {
  // Only 4 and 6 pass through unchanged; the other readings tried, including the 5 between them,
  // become 8.
  for (auto [letto, atteso] : std::map<int32_t, int32_t>{{4, 4}, {6, 6}, {0, 8}, {5, 8}, {7, 8}, {8, 8}, {200, 8}}) {
    Decodifica(BLOCCO_COLLAUDO, {{6, letto}});
    EXPECT_EQ(V(BLOCCO_COLLAUDO, 6), atteso) << letto;
  }
}

TEST_F(PassiDecodificaTest, Configurazione) {
  // Element 50 selects the map resolution: 2 gives 64 and 1 gives 128. The second decode shows
  // that the setting follows a changed configuration.
  Decodifica(BLOCCO_CONFIGURAZIONE, {{50, 2}});
  EXPECT_EQ(servizi.RisoluzioneMappa, 64);
  Decodifica(BLOCCO_CONFIGURAZIONE, {{50, 1}});
  EXPECT_EQ(servizi.RisoluzioneMappa, 128);
}

TEST_F(PassiDecodificaTest, ConversioniTempoReale) {
  // The sum is added to petrol times other than zero: 1 becomes 151, but 0 stays 0, so no
  // injection is not shown as 150. The voltages use two scales: 1023 x 5000 / 1024 = 4995 for
  // elements 35 and 36, and 51 x 5000 / 255 = 1000 for 38 and 39.
  passi.Parametri.SommaTempoInj_usec = 150.0f;
  struct Caso {
    int32_t elemento, letto, atteso;
  } casi[] = {
      {8, 0, 0}, {8, 1, 151}, {15, 4000, 4150}, {12, 2, 152},  // petrol times
      {35, 1023, 4995}, {36, 512, 2500}, {38, 255, 5000}, {38, 51, 1000}, {39, 1, 20},  // mV
      {16, 1000, 1000},  // untouched
  };
  for (const Caso& c : casi) {
    Decodifica(BLOCCO_TEMPO_REALE, {{c.elemento, c.letto}});
    EXPECT_EQ(V(BLOCCO_TEMPO_REALE, c.elemento), c.atteso) << c.elemento << " " << c.letto;
  }
  // A half-unit sum rounds halves to even.
  passi.Parametri.SommaTempoInj_usec = 0.5f;
  // 1.5 and 2.5 both give 2; rounding halves upwards would give 3 for the second.
  Decodifica(BLOCCO_TEMPO_REALE, {{9, 1}, {10, 2}});
  EXPECT_EQ(V(BLOCCO_TEMPO_REALE, 9), 2);
  EXPECT_EQ(V(BLOCCO_TEMPO_REALE, 10), 2);
}

TEST_F(PassiDecodificaTest, GiriMotore) {
  // Element 32 arrives as a period and leaves as a speed, constant / period: 15000000 / 20000 =
  // 750. The constant is rounded before the division and the quotient truncated, so 3.5 with
  // period 2 gives 4 / 2 = 2, not 1. With element 33 of the configuration set, element 42 divides
  // too: 15000000 / 2 / 20000 = 375. A zero in either divisor leaves the period as it was read.
  struct Caso {
    const char* nome;
    int32_t periodo, flag, config33, config42;
    float costante;
    int32_t atteso;
  } casi[] = {
      {"no engine signal", 20000, 0, 0, 0, 15000000.0f, 0},
      {"from CostanteGiri", 20000, 1, 0, 0, 15000000.0f, 750},
      {"truncated", 7, 1, 0, 0, 15000000.0f, 2142857},
      {"CostanteGiri rounded", 2, 1, 0, 0, 3.5f, 2},
      {"from block 3 element 42", 20000, 1, 1, 2, 15000000.0f, 375},
      {"zero period keeps it", 0, 1, 0, 0, 15000000.0f, 0},
      {"zero divisor keeps the period", 20000, 1, 1, 0, 15000000.0f, 20000},
  };
  for (const Caso& c : casi) {
    // The constant and the configuration elements must be in the model before the decode, since
    // the conversion reads them while the real-time block is decoded.
    modello.CostanteGiri = c.costante;
    modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 33, c.config33);
    modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 42, c.config42);
    Decodifica(BLOCCO_TEMPO_REALE, {{32, c.periodo}, {37, c.flag}});
    EXPECT_EQ(V(BLOCCO_TEMPO_REALE, 32), c.atteso) << c.nome;
  }
}

TEST_F(PassiDecodificaTest, CopiaFiltrata) {
  // K = 10: the display copy is the block.
  Decodifica(BLOCCO_TEMPO_REALE, {{33, 700}, {38, 51}, {20, 9}});
  EXPECT_EQ(filtrato, modello.TabellaBlocchi[BLOCCO_TEMPO_REALE]);

  // K = 5 from 0: 0, 500, 750 on the lambda (element 38, 51 = 1000 mV) and pressure
  // (element 33) values; the block itself keeps the decoded values.
  Decodifica(BLOCCO_TEMPO_REALE, {});
  // K is in tenths: the copy moves K/10 of the way from its old value to the new one. The decode
  // before this line, still at K = 10, sets the copy to zero as a known start.
  passi.Parametri.K_Lambda = 5;
  passi.Parametri.K_Pressure = 5;
  Decodifica(BLOCCO_TEMPO_REALE, {});
  EXPECT_EQ(filtrato.Valore(38), 0);
  EXPECT_EQ(filtrato.Valore(33), 0);
  for (int32_t atteso : {500, 750}) {
    // Smoothing works on converted values: 0 + (1000 - 0) x 5/10 = 500, then 500 + (1000 - 500) x
    // 5/10 = 750. Element 20 is not smoothed and shows its 9 at once.
    Decodifica(BLOCCO_TEMPO_REALE, {{33, 1000}, {38, 51}, {20, 9}});
    EXPECT_EQ(filtrato.Valore(38), atteso);
    EXPECT_EQ(filtrato.Valore(33), atteso);
    EXPECT_EQ(filtrato.Valore(20), 9);
    EXPECT_EQ(V(BLOCCO_TEMPO_REALE, 38), 1000);
  }
  // K_Pressure alone on 48.
  passi.Parametri.K_Lambda = 10;
  passi.Parametri.K_Pressure = 2;
  Decodifica(BLOCCO_TEMPO_REALE, {{48, 1000}, {35, 0}});
  // Element 48 was 0 in the copy, so one step at K = 2 gives 1000 x 2/10 = 200.
  EXPECT_EQ(filtrato.Valore(48), 200);
}

TEST_F(PassiDecodificaTest, RispostaCortaNonRiconverte) {
  // A reply that stops before elements 35..53 leaves them as converted last time.
  Decodifica(BLOCCO_TEMPO_REALE, {{35, 1023}, {32, 20000}, {37, 1}, {8, 100}});
  ASSERT_EQ(V(BLOCCO_TEMPO_REALE, 35), 4995);
  ASSERT_EQ(V(BLOCCO_TEMPO_REALE, 32), 750);
  passi.Parametri.SommaTempoInj_usec = 10.0f;
  // The 39 bytes removed are 19 elements of two bytes plus the one byte after the data.
  EsitoDecodifica e = Decodifica(BLOCCO_TEMPO_REALE, {{8, 100}}, 2 * 19 + 1);  // data of elements 35..53 cut
  EXPECT_TRUE(e.RispostaCorta);
  // The block still holds the converted 4995; running the conversion on it again would give about
  // 24390.
  EXPECT_EQ(V(BLOCCO_TEMPO_REALE, 35), 4995);
  EXPECT_EQ(V(BLOCCO_TEMPO_REALE, 37), 1);
  EXPECT_EQ(V(BLOCCO_TEMPO_REALE, 32), 0);  // read again: a period of 0 with the engine signal still set
  EXPECT_EQ(V(BLOCCO_TEMPO_REALE, 8), 110);
}

TEST_F(PassiDecodificaTest, CampioniDelLoggerNelFile) {
  CartellaTemporanea cartella;
  const std::string percorso = cartella.File("Logger.tmp");
  // Makes the display copy (500) differ from the block (1000), so the rings show which of the two
  // each sample came from.
  passi.Parametri.K_Lambda = 5;
  orologioUs = 10'000'000.0;
  ASSERT_TRUE(logger.AvviaRegistrazione(percorso, StatoLogger::MillisecondiOrologio(orologioUs)));

  // A block-1 sample 1250 ms after the start: the fixed request text, no blank before the time.
  orologioUs += 1'250'000.0;
  Decodifica(BLOCCO_TEMPO_REALE, {{38, 51}, {5, 7}});
  const std::string risposta1 = modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].UltimaRisposta;
  // A block-12 sample 0.4 ms later (rounded to the same millisecond, halves to even).
  orologioUs += 500.0;
  Decodifica(BLOCCO_OBD_DATA, {{30, 128}, {34, 0}, {38, 255}, {42, 64}, {3, 9}});
  const std::string risposta12 = modello.TabellaBlocchi[BLOCCO_OBD_DATA].UltimaRisposta;
  logger.FermaRegistrazione();

  // Each sample writes three lines: the command name, the request after T and the reply in hex
  // after R, both with the milliseconds since the start. The block-1 request is not the block's
  // own Richiesta, 4102030C4C. The second sample falls at 11250.5 ms, which rounds to 11250 and so
  // also shows 1250.
  EXPECT_EQ(LeggiTutto(percorso), "CMD_READ_MEM1\r\n"
                                  "1250 T 4102032161\r\n"
                                  "1250 R " + ModGlobFunct::ConvertiTestoInEsadecimale(risposta1) + "\r\n"
                                  "CMD_READ_OBD_DATA\r\n"
                                  "1250 T 4102034404\r\n"
                                  "1250 R " + ModGlobFunct::ConvertiTestoInEsadecimale(risposta12) + "\r\n");

  // Both rings advance together; the samples carry the time. A block-1 decode
  // samples the display copy, a block-12 decode block 1 itself.
  const auto& anelli = logger.BufferCampioniLogger;
  EXPECT_EQ(logger.IndiceCampioneLogger, 2);
  EXPECT_TRUE(logger.CampioniLoggerPresenti);
  EXPECT_EQ(anelli.Blocco1[0].Valore(38), 500);
  EXPECT_EQ(anelli.Blocco1[1].Valore(38), 1000);
  EXPECT_EQ(anelli.Blocco1[0].TempoMs, 11250);
  EXPECT_EQ(anelli.Blocco12[1].TempoMs, 11250);
  EXPECT_EQ(logger.TempoTrascorso(anelli.Blocco1[1].TempoMs), 1250);
  // The block-12 sample with its fuel trims in percent.
  EXPECT_EQ(anelli.Blocco12[1].Valore(30), 0);
  // Trims are (raw - 128) x 100 / 128: 0 gives -100, 64 gives -50, and 255 gives 99.2, kept as 99.
  // Only the ring sample is converted; the model keeps the raw 255.
  EXPECT_EQ(anelli.Blocco12[1].Valore(34), -100);
  EXPECT_EQ(anelli.Blocco12[1].Valore(38), 99);
  EXPECT_EQ(anelli.Blocco12[1].Valore(42), -50);
  EXPECT_EQ(anelli.Blocco12[1].Valore(3), 9);
  EXPECT_EQ(modello.Valore(BLOCCO_OBD_DATA, 38), 255);
  RecBloccoEcu blocco1 = modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  // The stamp is put on a copy of the live block, so the whole sample can be compared with it.
  blocco1.TempoMs = 11250;
  EXPECT_EQ(anelli.Blocco1[1], blocco1);
}

TEST_F(PassiDecodificaTest, NessunCampioneFuoriRegistrazioneEDisegnoSoloSulLogger) {
  Decodifica(BLOCCO_TEMPO_REALE, {});
  Decodifica(BLOCCO_OBD_DATA, {});
  EXPECT_EQ(logger.IndiceCampioneLogger, 0);
  EXPECT_TRUE(logger.BufferCampioniLogger.Blocco1.empty());

  CartellaTemporanea cartella;
  ASSERT_TRUE(logger.AvviaRegistrazione(cartella.File("Logger.tmp"), 0));
  pagine.SchedaCorrente = SCHEDA_MONITOR;
  Decodifica(BLOCCO_TEMPO_REALE, {});
  EXPECT_EQ(finti.Disegni, 0);
  pagine.SchedaCorrente = SCHEDA_LOGGER;
  Decodifica(BLOCCO_TEMPO_REALE, {});
  Decodifica(BLOCCO_OBD_DATA, {});
  EXPECT_EQ(finti.Disegni, 2);
  // The sample taken on the monitor page was stored without being drawn, hence three samples but
  // two draws.
  EXPECT_EQ(logger.IndiceCampioneLogger, 3);
}

TEST(StatoLogger, AnelliSiRiavvolgono) {
  StatoLogger logger;
  logger.StatoRegistrazione = REGISTRAZIONE_IN_CORSO;  // a recording without a file
  RecBloccoEcu b1, b12;
  b1.AggiungiVariabile("UB", 6, 1);
  b12.AggiungiVariabile("UB", 6, 1);
  // Sample i lands in slot i modulo CAMPIONI_LOGGER, so the last two overwrite slots 0 and 1 while
  // slot 2 keeps value 2. The presence flag needs two samples, not one.
  for (int i = 0; i < CAMPIONI_LOGGER + 2; ++i) {
    b1.ImpostaValore(0, i);
    logger.AggiungiCampione(b1, b12, RigaCampione::Blocco1, "CMD_READ_MEM1", "", 1000.0 * i);
    if (i == 0) {
      EXPECT_FALSE(logger.CampioniLoggerPresenti);
    } else if (i == 1) {
      EXPECT_TRUE(logger.CampioniLoggerPresenti);
    }
  }
  EXPECT_EQ(logger.IndiceCampioneLogger, 2);
  EXPECT_EQ(logger.BufferCampioniLogger.Blocco1.size(), static_cast<size_t>(CAMPIONI_LOGGER));
  EXPECT_EQ(logger.BufferCampioniLogger.Blocco1[0].Valore(0), CAMPIONI_LOGGER);
  EXPECT_EQ(logger.BufferCampioniLogger.Blocco1[2].Valore(0), 2);
  EXPECT_EQ(logger.BufferCampioniLogger.Blocco1[0].TempoMs, CAMPIONI_LOGGER);
}

TEST(StatoLogger, TempiOltreIlContatoreA32Bit) {
  // The machine's clock passes 2^32 ms during the recording: the file and the ring
  // stamps still give the elapsed time.
  CartellaTemporanea cartella;
  StatoLogger logger;
  const double inizio = 4294967296.0 - 500.0;
  ASSERT_TRUE(logger.AvviaRegistrazione(cartella.File("Logger.tmp"), inizio));
  RecBloccoEcu b;
  // This call takes microseconds, while ScriviCampione below takes milliseconds. The sample falls
  // at 2^32 + 700 ms; a 32-bit stamp would hold 700, and the elapsed time must still be 1200.
  logger.AggiungiCampione(b, b, RigaCampione::Blocco1, "N", "41", (inizio + 1200.0) * 1000.0);
  // A time before the start is written as a negative number, not wrapped to a huge one.
  logger.ScriviCampione("N", inizio - 5.0, "41", "\x42");
  logger.FermaRegistrazione();
  EXPECT_EQ(logger.StatoRegistrazione, REGISTRAZIONE_FERMA);
  EXPECT_EQ(logger.TempoTrascorso(logger.BufferCampioniLogger.Blocco1[0].TempoMs), 1200);
  EXPECT_EQ(LeggiTutto(cartella.File("Logger.tmp")), "N\r\n1200 T 41\r\n1200 R \r\nN\r\n-5 T 41\r\n-5 R 42\r\n");
}

TEST(StatoLogger, FileNonCreabile) {
  CartellaTemporanea cartella;
  StatoLogger logger;
  std::string errore;
  EXPECT_FALSE(logger.AvviaRegistrazione(cartella.File("manca/Logger.tmp"), 0, &errore));
  EXPECT_FALSE(errore.empty());
  // A failed open returns false and fills the error text but leaves the recording state on, the
  // same file-less recording that AnelliSiRiavvolgono sets by hand. Only line writing reports
  // failure.
  EXPECT_EQ(logger.StatoRegistrazione, REGISTRAZIONE_IN_CORSO);
  EXPECT_FALSE(logger.ScriviRiga("x"));
}
