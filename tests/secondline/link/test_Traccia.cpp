// The second-line tool's traffic trace: the quoted line form the recorded-data viewer
// reads back, the name lines of request frames from the tool's own table, and the
// re-created file with its opening line and the previous trace kept aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "secondline/link/TracciaRxTxSecondaLinea.h"
#include "tests/secondline/support/TimerCollegamento.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

using T = TracciaRxTxSecondaLinea;

std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

}  // namespace

TEST(TracciaSecondaLinea, RigheDegliEventi) {
  const double t = 4102500;  // 4102.5 ms: halves to even
  const std::string firmware = Hex(ModBlck::CostruisciTramaEcu(0x41, 0x02, CMD_READ_FIRMWARE, ""));
  ASSERT_EQ(firmware, "4102032161");
  EXPECT_EQ(T::Righe(t, "T ", firmware), "\"CMD_READ_FIRMWARE\"\r\n\"4102 T 4102032161\"\r\n");
  EXPECT_EQ(T::Righe(4103500, "T ", "4102031B59"), "\" XXXXXXXXXX \"\r\n\"4104 T 4102031B59\"\r\n");
  // No name line: a reply, a number, an empty text, characters 7 and 8 not hexadecimal.
  EXPECT_EQ(T::Righe(t, "R ", "42010409004E"), "\"4102 R 42010409004E\"\r\n");
  EXPECT_EQ(T::Righe(t, "ReadFile Recive", ""), "\"4102 ReadFile Recive\"\r\n");
  EXPECT_EQ(T::Righe(t, "C ", "7"), "\"4102 C 7\"\r\n");
  EXPECT_EQ(T::Righe(t, "D ", "410203ZZ"), "\"4102 D 410203ZZ\"\r\n");
  EXPECT_EQ(T::Righe(t, "T ", "4102"), "\"4102 T 4102\"\r\n");
}

TEST(TracciaSecondaLinea, TabellaDeiNomi) {
  int conNome = 0;
  for (int c = 0; c < 256; ++c) conNome += T::NomeComando(static_cast<uint8_t>(c)) != T::SENZA_NOME;
  EXPECT_EQ(conNome, 51);
  const struct {
    uint8_t Codice;
    const char* Nome;
  } casi[] = {
      {0x00, " XXXXXXXXXX "}, {0x01, "CMD_GET_ADR_VAR"}, {0x09, "CMD_GET_ECO"}, {0x1A, "CMD_READ_ERR"},
      {0x1B, " XXXXXXXXXX "}, {0x1D, "CMD_CANC_SMPL_BNZ"}, {0x2C, "CMD_WRIT_DCOL"}, {0x5E, "CMD_WRIT_CMP_SMAG"},
      {0x66, "CMD_READ_CAMP_ISTO"}, {0x69, "CMD_GEN"}, {0x6A, " XXXXXXXXXX "}, {0x71, "CMD_WRT_MEM7"},
      {0x72, " XXXXXXXXXX "},
  };
  for (const auto& c : casi) EXPECT_EQ(T::NomeComando(c.Codice), c.Nome) << int(c.Codice);
  // Where the bridge's table names a code otherwise.
  EXPECT_NE(T::NomeComando(0x66), ModComandi::NomeComando(0x66));
  EXPECT_NE(T::NomeComando(0x69), ModComandi::NomeComando(0x69));
}

TEST(TracciaSecondaLinea, FileRicreatoEAggiuntoRigaPerRiga) {
  CartellaTemporanea cartella;
  cartella.Cartella("BIN");
  OrologioVirtuale orologio;
  T traccia(cartella.Percorso(), orologio);
  // Without a folder the lines are lost, without a message.
  T senza(cartella.Percorso() + "/manca", orologio);
  senza.ScriviLogRxTx("C ", "7");

  cartella.Scrivi("BIN/RxTx.TXT", "\"vecchia\"\r\n");
  traccia.Ricrea("ZU740");
  EXPECT_EQ(LeggiTutto(cartella.File("BIN/RxTx_Last.TXT")), "\"vecchia\"\r\n");
  const std::string aperta = LeggiTutto(cartella.File("BIN/RxTx.TXT"));
  EXPECT_TRUE(std::regex_match(aperta, std::regex("\"1000000 O Release  ver 02\\.02\\.00 - 14/12/2010  ZU740 "
                                                  "[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\"\r\n")))
      << aperta;
  orologio.Attendi(2500);
  traccia.ScriviLogRxTx("T ", "4102032161");
  // Each event is in the file at once.
  EXPECT_EQ(LeggiTutto(cartella.File("BIN/RxTx.TXT")),
            aperta + "\"CMD_READ_FIRMWARE\"\r\n\"1000002 T 4102032161\"\r\n");
  // A file deleted, or replaced, under the running trace is made again by the next event.
  std::filesystem::remove(cartella.File("BIN/RxTx.TXT"));
  traccia.ScriviLogRxTx("C ", "1");
  EXPECT_EQ(LeggiTutto(cartella.File("BIN/RxTx.TXT")), "\"1000002 C 1\"\r\n");
  cartella.Scrivi("BIN/RxTx.TXT.nuovo", "\"altra\"\r\n");
  std::filesystem::rename(cartella.File("BIN/RxTx.TXT.nuovo"), cartella.File("BIN/RxTx.TXT"));
  traccia.ScriviLogRxTx("C ", "2");
  EXPECT_EQ(LeggiTutto(cartella.File("BIN/RxTx.TXT")), "\"altra\"\r\n\"1000002 C 2\"\r\n");
}

// A failure that repeats with nothing between is written once, then counted: the
// count comes in one line, at the time of the last repeat, before the next other line.
// A group that differs, or comes after another line, is written whole.
TEST(TracciaSecondaLinea, GruppoRipetutoContatoUnaVolta) {
  CartellaTemporanea cartella;
  cartella.Cartella("BIN");
  OrologioVirtuale orologio;
  T traccia(cartella.Percorso(), orologio);
  traccia.Ricrea("ZU740");
  const std::string aperta = LeggiTutto(cartella.File("BIN/RxTx.TXT"));
  auto fallita = [&](const char* errore) {
    traccia.InizioGruppo();
    traccia.ScriviLogRxTx("ClearCommError Recive", " ");
    traccia.InizioGruppo();  // a second start changes nothing
    traccia.ScriviLogRxTx("GetLastError ", errore);
    traccia.FineGruppo();
    orologio.Attendi(1000);
  };
  for (int i = 0; i < 1000; ++i) fallita("5");
  fallita("6");
  fallita("6");
  traccia.InizioGruppo();
  traccia.FineGruppo();  // an empty group writes nothing and parts nothing
  fallita("6");
  traccia.ScriviLogRxTx("C ", "5");
  fallita("6");
  EXPECT_EQ(LeggiTutto(cartella.File("BIN/RxTx.TXT")),
            aperta +
                "\"1000000 ClearCommError Recive \"\r\n\"1000000 GetLastError 5\"\r\n"
                "\"1000999 Repeated 999 times: ClearCommError Recive\"\r\n"
                "\"1001000 ClearCommError Recive \"\r\n\"1001000 GetLastError 6\"\r\n"
                "\"1001002 Repeated 2 times: ClearCommError Recive\"\r\n"
                "\"1001003 C 5\"\r\n"
                "\"1001003 ClearCommError Recive \"\r\n\"1001003 GetLastError 6\"\r\n");

  // A count still open when the trace begins anew goes into the part set aside; the
  // new trace writes its first failure whole.
  fallita("6");
  traccia.Ricrea("ZU740");
  const std::string ultima = LeggiTutto(cartella.File("BIN/RxTx_Last.TXT"));
  EXPECT_EQ(ultima.substr(ultima.size() - 51), "\"1001004 Repeated 1 times: ClearCommError Recive\"\r\n") << ultima;
  fallita("6");
  EXPECT_NE(LeggiTutto(cartella.File("BIN/RxTx.TXT")).find("GetLastError 6"), std::string::npos);
}

// Past its bound the trace is copied over RxTx_Last.TXT and begun anew with its
// opening line, so that it never holds much more than the bound.
TEST(TracciaSecondaLinea, LimitatoComeQuelloDelPonte) {
  CartellaTemporanea cartella;
  cartella.Cartella("BIN");
  OrologioVirtuale orologio;
  T traccia(cartella.Percorso(), orologio);
  EXPECT_EQ(traccia.Limite(), TracciaRxTx::LIMITE_PREDEFINITO_KB * 1024);
  traccia.Ricrea("ZU740");
  traccia.ImpostaLimite(1000);
  uint64_t massimo = 0;
  for (int i = 0; i < 200; ++i) {
    traccia.ScriviLogRxTx("R ", "42010409004E");
    massimo = std::max<uint64_t>(massimo, LeggiTutto(cartella.File("BIN/RxTx.TXT")).size());
  }
  const std::string ora = LeggiTutto(cartella.File("BIN/RxTx.TXT"));
  const std::string ultima = LeggiTutto(cartella.File("BIN/RxTx_Last.TXT"));
  EXPECT_LE(massimo, 1000u + 30u);
  EXPECT_GT(ultima.size(), 1000u);
  EXPECT_NE(ora.find(" O Release  ver 02.02.00 - 14/12/2010  ZU740 "), std::string::npos) << ora;
  EXPECT_NE(ultima.find(" O Release "), std::string::npos);
  EXPECT_NE(ultima.find("R 42010409004E"), std::string::npos);
}
