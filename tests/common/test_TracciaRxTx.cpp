#include <gtest/gtest.h>

#include "common/TracciaRxTx.h"
#include "common/platform/File.h"
#include "tests/support/CartellaTemporanea.h"

TEST(TracciaRxTx, RigheDegliEventi) {
  struct Caso {
    double ms;
    const char* etichetta;
    const char* testo;
    const char* nome;
    const char* riga;
  } casi[] = {
      {12.5, "T ", "4102032161", "CMD_READ_FIRMWARE", "12 T 4102032161"},
      {13.5, "T ", "4102030044", " XXXXXXXXXX ", "14 T 4102030044"},
      {14, "T ", "41020385C5", " XXXXXXXXXX ", "14 T 41020385C5"},
      {15, "R ", "420104210066", "", "15 R 420104210066"},
      {16, "COMUNICATION ERROR:", "ECO COMANDO", "", "16 COMUNICATION ERROR:ECO COMANDO"},
  };
  for (const auto& c : casi) {
    std::string nome;
    EXPECT_EQ(TracciaRxTx::RigaEvento(c.ms, c.etichetta, c.testo, nome), c.riga);
    EXPECT_EQ(nome, c.nome);
  }
}

TEST(TracciaRxTx, FileERotazione) {
  CartellaTemporanea t;
  {
    TracciaRxTx spenta;
    EXPECT_TRUE(spenta.Apri(t.Percorso(), false, false));
    spenta.ScriviLogRxTx("T ", "4102032161");
  }
  EXPECT_TRUE(Piattaforma::FileInCartella(t.Percorso()).empty());

  {
    TracciaRxTx traccia;
    ASSERT_TRUE(traccia.Apri(t.Percorso(), true, false));
    traccia.ScriviLogRxTx("T ", "4102032161");
  }
  std::string primo = LeggiTutto(t.File("RxTx.TXT"));
  EXPECT_EQ(primo.rfind("0 TimerApi_uSec ", 0), 0u);
  EXPECT_NE(primo.find(" Now "), std::string::npos);
  EXPECT_NE(primo.find("\r\nCMD_READ_FIRMWARE\r\n"), std::string::npos);
  EXPECT_NE(primo.find(" T 4102032161\r\n"), std::string::npos);

  {
    TracciaRxTx traccia;
    ASSERT_TRUE(traccia.Apri(t.Percorso(), true, false));
  }
  EXPECT_EQ(LeggiTutto(t.File("Last_RxTx.TXT")), primo);
  {
    TracciaRxTx traccia;
    ASSERT_TRUE(traccia.Apri(t.Percorso(), true, true));
  }
  auto nomi = Piattaforma::FileInCartella(t.Percorso());
  ASSERT_EQ(nomi.size(), 3u);
  // Sorted: Last_RxTx.TXT, RxTx.TXT, RxTx_<date>_<time>.TXT
  EXPECT_EQ(nomi[2].rfind("RxTx_", 0), 0u);
  EXPECT_EQ(nomi[2].size(), std::string("RxTx_20261219_031500.TXT").size());
}

// Lines reach the file at Scarica, all of them; past its size limit the file is set
// aside as at a start and begun anew, its stamps still counting from the first start.
TEST(TracciaRxTx, ScaricaERotazioneInCorsa) {
  for (bool appendLog : {false, true}) {
    SCOPED_TRACE(appendLog);
    CartellaTemporanea t;
    TracciaRxTx traccia;
    ASSERT_TRUE(traccia.Apri(t.Percorso(), true, appendLog, 300));
    const std::string intestazione = LeggiTutto(t.File("RxTx.TXT"));
    ASSERT_EQ(intestazione.rfind("0 TimerApi_uSec ", 0), 0u);
    traccia.ScriviLogRxTx("T ", "4102030D4D");
    traccia.ScriviLogRxTx("R ", "42010A0D00");
    EXPECT_EQ(LeggiTutto(t.File("RxTx.TXT")), intestazione) << "kept until the exchange ends";
    traccia.Scarica();
    const std::string primo = LeggiTutto(t.File("RxTx.TXT"));
    EXPECT_NE(primo.find("\r\nCMD_READ_MEM2\r\n"), std::string::npos);
    EXPECT_NE(primo.find(" T 4102030D4D\r\n"), std::string::npos);
    EXPECT_NE(primo.find(" R 42010A0D00\r\n"), std::string::npos);
    EXPECT_TRUE(Piattaforma::FileInCartella(t.Percorso()).size() == 1u);

    // Past 300 bytes: the file so far becomes the copy, the new one starts with its
    // first line and holds nothing of the old one.
    for (int i = 0; i < 6; ++i) traccia.ScriviLogRxTx("R ", std::string(40, static_cast<char>('A' + i)));
    traccia.Scarica();
    const auto nomi = Piattaforma::FileInCartella(t.Percorso());
    ASSERT_EQ(nomi.size(), 2u);
    const std::string copia = LeggiTutto(t.File(appendLog ? nomi[1] : "Last_RxTx.TXT"));
    EXPECT_EQ(copia.rfind(primo, 0), 0u);
    EXPECT_NE(copia.find(std::string(40, 'F') + "\r\n"), std::string::npos);
    const std::string nuovo = LeggiTutto(t.File("RxTx.TXT"));
    EXPECT_EQ(nuovo.rfind("0 TimerApi_uSec ", 0), 0u);
    EXPECT_EQ(nuovo.find(" R "), std::string::npos);
    traccia.ScriviLogRxTx("T ", "4102030C4C");
    traccia.Chiudi();
    EXPECT_NE(LeggiTutto(t.File("RxTx.TXT")).find(" T 4102030C4C\r\n"), std::string::npos) << "written at the close";
  }
}
