// The viewer's readers on files written as the tool writes them: the kind of a file,
// the rpm constant of a trace, the R-line rules and the refused lines, the windows of
// a large trace and its seek buttons, text sample files, the slider, the notice when a
// file gives nothing, the message pump during a read, and the time one window takes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "secondline/link/TracciaRxTxSecondaLinea.h"
#include "secondline/model/ModZU315.h"
#include "tests/secondline/dialogs/TracceFrmView.h"
#include "tests/support/LimitiTempo.h"

using namespace TracceFrmView;

namespace {

namespace TR = CampiSecondaLinea::TempoReale;

// The petrol word of cylinder 1 back from a sample (DatiTempoReale(k) has 1000 + k).
int Indice(const RecCampioneLive& s) { return static_cast<int>(std::lround(s.TempoBenzina[0] / 0.008)) - 1000; }

std::vector<int> Indici(const LogicaFrmView& v) {
  std::vector<int> k;
  for (const auto& s : v.Campioni) k.push_back(Indice(s));
  return k;
}

// A trace line whose reply frame is the given hexadecimal text, with good exchanges
// around it (samples 0 and 2), the line under test at 1.
std::string TracciaCon(const std::string& riga) {
  return Inizio(499'000'000) + Scambio(500'000'000, RispostaMem1(DatiTempoReale(0))) + riga +
         Scambio(500'020'000, RispostaMem1(DatiTempoReale(2))) + "\"500100 C 1\"\r\n";
}

// A frame's hexadecimal text with its XOR fixed after an edit.
std::string ConXor(std::string trama) {
  trama.back() = static_cast<char>(ModBlck::CalcolaXor(trama.substr(0, trama.size() - 1)));
  return Hex(trama);
}

}  // namespace

TEST(LetturaFrmView, TipoDelFile) {
  BancoFrmView b;
  const struct {
    const char* Testo;
    TipoFileDati Tipo;
  } casi[] = {
      {"\"1 O Release\"\r\n\r\n\"CMD_READ_MEM1\"\r\n\"2 T 4102030C4C\"\r\n", TipoFileDati::Traccia},
      // A request of another tool, then this tool's.
      {"\"2 T 4103030C4C\"\r\n\"3 T 410203214C\"\r\n", TipoFileDati::Traccia},
      {"gas | petrol | aux\r\n1000 | 2000 | 3 | 4\r\n", TipoFileDati::FileTesto},
      // "|" without blanks around it decides nothing.
      {"1000|2000|3|4\r\n", TipoFileDati::Nessuno},
      // Lines with an empty second or third item are passed over.
      {"\"2  T 4102030C4C\"\r\n\"2 T\"\r\n", TipoFileDati::Nessuno},
      {"\"1 R 42015F0C00\"\r\n\"1 C 7\"\r\n", TipoFileDati::Nessuno},
      {"", TipoFileDati::Nessuno},
  };
  for (const auto& caso : casi) {
    EXPECT_EQ(LogicaFrmView::RiconosciTipoFile(b.Scrivi("f.txt", caso.Testo)), caso.Tipo) << caso.Testo;
  }
  EXPECT_EQ(LogicaFrmView::RiconosciTipoFile(b.cartella.File("manca.vfl")), TipoFileDati::Nessuno);
  // A line longer than a window is cut there and its rest passed over (here the bars
  // that would make it a text sample file); the next line decides.
  EXPECT_EQ(LogicaFrmView::RiconosciTipoFile(
                b.Scrivi("lunga.txt", std::string(4'000'000, 'x') + " | 1 | 2\r\n\"2 T 4102030C4C\"\r\n")),
            TipoFileDati::Traccia);
}

// The samples of a trace: times, decoded fields with the trace's rpm constant, the
// record the link's own decoder makes of the same reply.
TEST(LetturaFrmView, TracciaBuona) {
  BancoFrmView b;
  b.c.Tabelle.PassoPressione = 2;
  const std::string p = b.Scrivi("SAMPLES/buona.vfl", Traccia(5, 500'000, 12'000'000));
  EXPECT_EQ(b.v.ApriFile(p), TipoFileDati::Traccia);
  EXPECT_TRUE(b.Messaggi().empty());
  EXPECT_EQ(b.v.FileVisualizzato, p);
  EXPECT_EQ(b.v.Titolo, "View 1.1 - [" + p + "]");
  EXPECT_EQ(b.c.Dati.CostanteGiri, 12'000'000);
  // The first exchange's reply (its request is the first line after the header) and
  // the last one, whose line end is the end of the file, are samples.
  ASSERT_EQ(Indici(b.v), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(b.v.TempoInizio, 500'002);
  EXPECT_EQ(b.v.TempoFine, 500'042);
  EXPECT_EQ(b.v.TempoInizioFile, 500'002);
  EXPECT_EQ(b.v.Campioni[1].TempoCampione, 500'012);
  EXPECT_EQ(b.v.PosizioneFinestra, 1);
  EXPECT_FALSE(b.v.PulsantiFinestra.Visibili);
  EXPECT_EQ(b.v.ErroriChecksum, 0);

  const RecCampioneLive& s = b.v.Campioni[3];
  EXPECT_DOUBLE_EQ(s.Rpm, 12'000'000.0 / 1003);
  EXPECT_DOUBLE_EQ(s.TempoGas[0], 2003 * 0.008);
  EXPECT_DOUBLE_EQ(s.PressioneGas, 1103 * 2);
  EXPECT_DOUBLE_EQ(s.PressioneMappa, 403);
  EXPECT_FLOAT_EQ(s.TensioneSonda, 2.5f);
  EXPECT_EQ(s.LetturaLivello1, 600);

  // The link's decoder, fed the same reply with the same constant, agrees field by
  // field (the fields a trace never fills and the time aside).
  b.c.Dati.CostanteGiri = 12'000'000;
  ASSERT_TRUE(ModZU315::DecodificaMem1(b.c, RispostaMem1(DatiTempoReale(3))));
  RecTempoReale d = b.c.Dati.TempoReale;
  d.ErroriPresenti = d.Byte90 = d.Riservato87 = 0;
  d.TempoCampione = s.TempoCampione;
  EXPECT_EQ(Differenze(d, s), "");
}

// Which reply lines are samples. Not an R line, so not counted: a third item of 181
// characters, a tag other than "R", a command other than 0x0C. R lines refused and
// counted: a wrong XOR, an odd number of digits (182 characters), a character that is
// not hexadecimal, a length byte that does not match, a stamp that is no number of
// milliseconds a 64-bit count holds. The status byte is not looked at.
TEST(LetturaFrmView, RegoleDelleRigheR) {
  const std::string buona = RispostaMem1(DatiTempoReale(1));
  std::string xor_ = buona;
  xor_.back() ^= 0x55;
  std::string corta = RispostaMem1(DatiTempoReale(1).substr(0, 85));  // 91 bytes, 182 digits
  std::string lunghezza = buona;
  lunghezza[2] = static_cast<char>(lunghezza[2] - 1);
  std::string blocco2 = buona;
  blocco2[3] = CMD_READ_MEM2;
  std::string nonEsa = Hex(buona);
  nonEsa.replace(40, 2, "ZZ");
  const struct {
    const char* Nome;
    std::string Riga;
    std::vector<int> Campioni;
    int Errori;
  } casi[] = {
      {"buona", RigaR(500'012'000, Hex(buona)), {0, 1, 2}, 0},
      {"stato 254", RigaR(500'012'000, Hex(RispostaMem1(DatiTempoReale(1), 254))), {0, 1, 2}, 0},
      {"183 caratteri", RigaR(500'012'000, Hex(corta)), {0, 1, 2}, 0},
      {"181 caratteri", RigaR(500'012'000, Hex(corta).substr(0, 180)), {0, 2}, 0},
      {"182 caratteri", RigaR(500'012'000, Hex(corta).substr(0, 181)), {0, 2}, 1},
      {"etichetta T", TracciaRxTxSecondaLinea::Righe(500'012'000, "T ", Hex(buona)), {0, 2}, 0},
      {"comando 0x0D", RigaR(500'012'000, ConXor(blocco2)), {0, 2}, 0},
      {"XOR errato", RigaR(500'012'000, Hex(xor_)), {0, 2}, 1},
      {"non esadecimale", RigaR(500'012'000, nonEsa), {0, 2}, 1},
      {"byte di lunghezza", RigaR(500'012'000, ConXor(lunghezza)), {0, 2}, 1},
      {"tempo non numerico", "\"5x0012 R " + Hex(buona) + "\"\r\n", {0, 2}, 1},
      {"tempo oltre 64 bit", "\"99999999999999999999 R " + Hex(buona) + "\"\r\n", {0, 2}, 1},
  };
  for (const auto& caso : casi) {
    BancoFrmView b;
    b.v.ApriFile(b.Scrivi("t.vfl", TracciaCon(caso.Riga)));
    EXPECT_EQ(Indici(b.v), caso.Campioni) << caso.Nome;
    EXPECT_EQ(b.v.ErroriChecksum, caso.Errori) << caso.Nome;
    EXPECT_TRUE(b.Messaggi().empty()) << caso.Nome;
  }
  // The 183-character line holds 85 data bytes: the fields after them read 0.
  BancoFrmView b;
  b.v.ApriFile(b.Scrivi("t.vfl", TracciaCon(RigaR(500'012'000, Hex(corta)))));
  EXPECT_EQ(b.v.Campioni[1].TempoGas[0], 2001 * 0.008);
  EXPECT_EQ(b.v.Campioni[1].PressioneMappa, 0);
}

// Refused lines give no sample (a line that is all refused: none at all) and are
// reported only in the extended view.
TEST(LetturaFrmView, ErroriDiChecksumNellaVistaEstesa) {
  std::string xor_ = RispostaMem1(DatiTempoReale(1));
  xor_.back() ^= 1;
  const std::string sbagliate = Inizio(499'000'000) + Scambio(500'000'000, xor_) + Scambio(500'010'000, xor_) +
                                Scambio(500'020'000, xor_) + "\"500100 C 1\"\r\n";
  for (bool estesa : {false, true}) {
    BancoFrmView b;
    b.v.VistaEstesa = estesa;
    const std::string p = b.Scrivi("x.vfl", sbagliate);
    b.v.ApriFile(p);
    EXPECT_EQ(b.v.Campioni.size(), 1u);
    EXPECT_EQ(b.v.ErroriChecksum, 3);
    std::vector<std::string> attesi{"The file " + p + " holds no samples."};
    if (estesa) attesi.insert(attesi.begin(), "Num checksum error: 3");
    EXPECT_EQ(b.Messaggi(), attesi);
  }
}

TEST(LetturaFrmView, CostanteGiriDallaTraccia) {
  BancoFrmView b;
  const std::string traccia = Traccia(3);
  const size_t kgm = traccia.find("\"[K_gm]\"");
  ASSERT_NE(kgm, std::string::npos);
  const struct {
    const char* Nome;
    std::string Testo;
    double Costante;
  } casi[] = {
      {"vicino all'inizio", Inizio(0, 9'600'000), 9'600'000},
      // The item begins before the 1000th character.
      {"a 980", "\"" + std::string(975, 'x') + "\"\r\n\"[K_gm]\"\r\n 9600000 \r\n", 9'600'000},
      {"oltre 1000", "\"" + std::string(1000, 'x') + "\"\r\n\"[K_gm]\"\r\n 9600000 \r\n", 15'000'000},
      {"senza chiave", traccia.substr(0, kgm) + traccia.substr(kgm + 22), 15'000'000},
      {"virgola", "\"[K_gm]\"\r\n 9600000,5 \r\n", 9'600'000.5},
      {"punto", "\"[K_gm]\"\r\n 9600000.5 \r\n", 9'600'000.5},
  };
  for (const auto& caso : casi) {
    b.c.Dati.CostanteGiri = 1;
    b.v.CaricaCostantiRxTx(b.Scrivi("k.vfl", caso.Testo));
    EXPECT_EQ(b.c.Dati.CostanteGiri, caso.Costante) << caso.Nome;
  }
  EXPECT_TRUE(b.Messaggi().empty());
  b.c.Dati.CostanteGiri = 1;
  b.v.CaricaCostantiRxTx(b.cartella.File("manca.vfl"));
  EXPECT_EQ(b.c.Dati.CostanteGiri, 1);
  const std::string k = b.Scrivi("k.vfl", "\"[K_gm]\"\r\n dodici \r\n");
  b.v.CaricaCostantiRxTx(k);
  EXPECT_EQ(b.c.Dati.CostanteGiri, 15'000'000);
  EXPECT_EQ(b.Messaggi(), (std::vector<std::string>{"CaricaCostantiRxTx_Err: In the trace " + k +
                                                    " the line after [K_gm] is not a number: \" dodici \"."}));
}

// A 5,000,000-character trace in two windows; the seek buttons; another large trace
// starts at its first window; a trace of exactly 3,000,000 characters is one window.
TEST(LetturaFrmView, FinestreDiUnaTracciaGrande) {
  BancoFrmView b;
  const std::string grande = TracciaDiLunghezza(5'000'000);
  ASSERT_EQ(grande.size(), 5'000'000u);
  const std::string p = b.Scrivi("SAMPLES/grande.vfl", grande);
  b.v.ApriFile(p);
  EXPECT_EQ(b.v.PosizioneFinestra, 1);
  EXPECT_TRUE(b.v.PulsantiFinestra.Visibili);
  EXPECT_FALSE(b.v.PulsantiFinestra.PrecedenteAbilitato);
  EXPECT_TRUE(b.v.PulsantiFinestra.SuccessivoAbilitato);
  EXPECT_EQ(b.v.PulsantiFinestra.SliderLeft, 2175);
  EXPECT_EQ(b.v.PulsantiFinestra.SliderWidth, 8280);
  const size_t primi = b.v.Campioni.size();
  EXPECT_GT(primi, 10'000u);
  EXPECT_EQ(b.v.Campioni.front().TempoCampione, 500'002);
  const int64_t fine1 = b.v.TempoFine;

  b.v.ApriFileDati(p, 1);
  EXPECT_EQ(b.v.PosizioneFinestra, 3'000'001);
  EXPECT_TRUE(b.v.PulsantiFinestra.PrecedenteAbilitato);
  EXPECT_FALSE(b.v.PulsantiFinestra.SuccessivoAbilitato);
  EXPECT_GT(b.v.TempoInizio, fine1);
  EXPECT_EQ(b.v.TempoInizioFile, 500'002);
  // The two windows hold every sample but one on the line cut at their boundary.
  size_t righeR = 0;
  for (size_t i = 0; (i = grande.find(" R ", i)) != std::string::npos; ++i) ++righeR;
  EXPECT_GE(primi + b.v.Campioni.size(), righeR - 2);
  EXPECT_LE(primi + b.v.Campioni.size(), righeR);
  b.v.ApriFileDati(p, 1);  // no room: it stays
  EXPECT_EQ(b.v.PosizioneFinestra, 3'000'001);
  b.v.ApriFileDati(p, -1);
  EXPECT_EQ(b.v.PosizioneFinestra, 1);
  EXPECT_EQ(b.v.Campioni.size(), primi);
  b.v.ApriFileDati(p, -1);
  EXPECT_EQ(b.v.PosizioneFinestra, 1);

  // Another large file opened after the second window: its first window, not a
  // position carried over from the other file.
  b.v.ApriFileDati(p, 1);
  const std::string altra = b.Scrivi("SAMPLES/altra.vfl", TracciaDiLunghezza(4'000'000, 900'000));
  b.v.ApriFile(altra);
  EXPECT_EQ(b.v.PosizioneFinestra, 1);
  EXPECT_EQ(b.v.Campioni.front().TempoCampione, 900'002);

  const std::string giusta = b.Scrivi("SAMPLES/giusta.vfl", TracciaDiLunghezza(3'000'000));
  b.v.ApriFile(giusta);
  EXPECT_EQ(b.v.PosizioneFinestra, 1);
  EXPECT_FALSE(b.v.PulsantiFinestra.Visibili);
  EXPECT_EQ(b.v.PulsantiFinestra.SliderLeft, 1665);
  EXPECT_EQ(b.v.PulsantiFinestra.SliderWidth, 9300);
  EXPECT_EQ(b.v.Campioni.size(), primi);
  EXPECT_TRUE(b.Messaggi().empty());
}

// Stamps of a system that has run for more than 24.8 days.
TEST(LetturaFrmView, TempiOltreI32Bit) {
  BancoFrmView b;
  const double t0 = 3'000'000'000.0;  // ms: 34.7 days
  b.v.ApriFile(b.Scrivi("lunga.vfl", Traccia(3, t0)));
  ASSERT_EQ(Indici(b.v), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(b.v.TempoInizio, 3'000'000'002);
  EXPECT_EQ(b.v.TempoFine, 3'000'000'022);
  EXPECT_EQ(b.v.TempoInizioFile, 3'000'000'002);
  b.v.CaricaScalaTemporale(true);
  EXPECT_EQ(b.v.Slider.Massimo, 20);
  EXPECT_TRUE(b.Messaggi().empty());
}

// A time step too large for the time to be kept exactly is skipped as a malformed line;
// the steps before and after it still count.
TEST(LetturaFrmView, FileDiTestoPassoFuoriMisura) {
  BancoFrmView b;
  const std::string valori = "1500 | 3000 | 0 | 0 | 850 | 1100 | 0 | 450 | 80 | 45 | 30 | 13\r\n";
  const std::string p = b.Scrivi("SAMPLES/passi.txt", "intestazione\r\n" + valori +
                                                          "> 400000000000000000000\r\n"
                                                          "> 10\r\n" +
                                                          valori +
                                                          "> 9007199254740000\r\n"
                                                          "> 9007199254740000\r\n" +
                                                          valori + "fine");
  EXPECT_EQ(b.v.ApriFile(p), TipoFileDati::FileTesto);
  ASSERT_EQ(b.v.Campioni.size(), 3u);
  EXPECT_EQ(b.v.Campioni[1].TempoCampione, 10);
  EXPECT_EQ(b.v.Campioni[2].TempoCampione, 9007199254740010.0);
  EXPECT_EQ(b.v.TempoFine, 9007199254740010);
  EXPECT_EQ(b.v.RigheScartate, 2);
}

TEST(LetturaFrmView, FileDiTesto) {
  BancoFrmView b;
  const std::string p = b.Scrivi("SAMPLES/prova.txt",
                                 "gas | benzina | a | b | rpm | p | p2 | lambda | liv | tv | tg | alim | x\r\n"
                                 "1500 | 3000 | 100 | 200 | 850 | 1100 | 1200 | 450 | 80 | 45 | 30 | 13,5 | z\r\n"
                                 "> 40\r\n"
                                 "> 4\r\n"  // three characters: no step
                                 " 1600|3100|0|0|900|1000|0|500|81|46|31|13.8\r\n"
                                 "1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11\r\n"  // 11 fields
                                 "1 | 2 | 3 | 4 | 5 | sei | 7 | 8 | 9 | 10 | 11 | 12\r\n"
                                 ">   25,9 \r\n"
                                 "commento\r\n"
                                 "1700 | 3200 | 0 | 0 | 950 | 1000 | 0 | 550 | 82 | 47 | 32 | 14\r\n"
                                 "1800 | 3300 | 0 | 0 | 950 | 1000 | 0 | 550 | 82 | 47 | 32 | 14");  // last line
  EXPECT_EQ(b.v.ApriFile(p), TipoFileDati::FileTesto);
  EXPECT_EQ(b.v.FileVisualizzato, p);
  ASSERT_EQ(b.v.Campioni.size(), 3u);
  EXPECT_EQ(b.v.RigheScartate, 2);
  EXPECT_EQ(b.Messaggi(),
            (std::vector<std::string>{"2 lines of the file " + p + " are no sample lines and were skipped."}));
  const RecCampioneLive& s = b.v.Campioni[0];
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(s.TempoGas[i], 1.5);
    EXPECT_DOUBLE_EQ(s.TempoBenzina[i], 3.0);
  }
  EXPECT_DOUBLE_EQ(s.TempoIniezione3[0], 0.1);
  EXPECT_DOUBLE_EQ(s.TempoIniezione4[0], 0.2);
  EXPECT_EQ(s.TempoIniezione3[1], 0);
  EXPECT_EQ(s.Rpm, 850);
  EXPECT_EQ(s.PressioneGas, 1100);
  EXPECT_EQ(s.Pressione2, 1200);
  EXPECT_FLOAT_EQ(s.TensioneSonda, 0.45f);
  EXPECT_EQ(s.LetturaLivello1, 80);
  EXPECT_EQ(s.TempRiduttore, 45);
  EXPECT_EQ(s.TempGas, 30);
  EXPECT_EQ(s.TensioneAlimentazione, 13.5);
  EXPECT_EQ(s.PressioneMappa, 0);  // "Vacuum" draws 0 for these files
  EXPECT_EQ(b.v.Campioni[1].TensioneAlimentazione, 13.8);
  EXPECT_EQ(b.v.Campioni[0].TempoCampione, 0);
  EXPECT_EQ(b.v.Campioni[1].TempoCampione, 40);
  EXPECT_EQ(b.v.Campioni[2].TempoCampione, 65);
  // The span starts at the first sample, at time 0.
  EXPECT_EQ(b.v.TempoInizio, 0);
  EXPECT_EQ(b.v.TempoFine, 65);

  // The same file with LF line ends reads alike.
  std::string lf = LeggiTutto(p);
  for (size_t i; (i = lf.find("\r\n")) != std::string::npos;) lf.erase(i, 1);
  b.v.ApriFile(b.Scrivi("SAMPLES/lf.txt", lf));
  EXPECT_EQ(b.v.Campioni.size(), 3u);
  EXPECT_EQ(b.v.TempoFine, 65);
  // Under a decimal point the comma's numbers still read (and the point's).
  b.c.SeparatoreDecimale = ".";
  ModGlobFunct::ImpostaSeparatoreDecimale(".");
  b.v.ApriFile(p);
  ModGlobFunct::ImpostaSeparatoreDecimale(",");
  ASSERT_EQ(b.v.Campioni.size(), 3u);
  EXPECT_EQ(b.v.Campioni[0].TensioneAlimentazione, 13.5);
  EXPECT_EQ(b.v.Campioni[1].TensioneAlimentazione, 13.8);
  EXPECT_EQ(b.v.TempoFine, 65);
}

// While recording only the end of a large text file is read.
TEST(LetturaFrmView, FileDiTestoDuranteLaRegistrazione) {
  BancoFrmView b;
  std::string testo = "titolo\r\n";
  for (int k = 0; testo.size() < 120'000; ++k)
    testo += std::to_string(k) + " | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12\r\n> 10\r\n";
  const std::string p = b.Scrivi("t.txt", testo);
  b.v.Registrazione = true;
  b.v.ApriFileDati(p, 0);
  const size_t coda = b.v.Campioni.size();
  EXPECT_LT(coda * 2, testo.size() / 48);
  EXPECT_GT(b.v.Campioni.front().TempoGas[0], 1);
  b.v.Registrazione = false;
  b.v.ApriFileDati(p, 0);
  EXPECT_GT(b.v.Campioni.size(), coda * 2);
  EXPECT_EQ(b.v.Campioni.front().TempoGas[0], 0);
}

// A file of no kind, an LF-only text of no kind, a missing file: not read, the file
// shown before stays whole (samples, file, caption) and the box says so, naming both.
// A trace without a reply is read: it is shown, empty, and said so.
TEST(LetturaFrmView, NessunCampioneTrovato) {
  BancoFrmView b;
  // Nothing shown yet: the box only says the file holds no samples.
  const std::string vuoto = b.Scrivi("SAMPLES/vuoto.vfl", "");
  EXPECT_EQ(b.v.ApriFile(vuoto), TipoFileDati::Nessuno);
  EXPECT_EQ(b.Messaggi(), (std::vector<std::string>{"The file " + vuoto + " holds no samples."}));
  EXPECT_EQ(b.v.FileVisualizzato, "");

  const std::string buona = b.Scrivi("SAMPLES/buona.vfl", Traccia(4));
  b.v.ApriFile(buona);
  ASSERT_EQ(b.v.Campioni.size(), 4u);
  b.Messaggi();
  for (const std::string& nome :
       {b.Scrivi("SAMPLES/nulla.txt", "una riga\r\ndue righe\r\n"), b.Scrivi("SAMPLES/lf.txt", "titolo\n1000|2000|3\n"),
        vuoto, b.cartella.File("SAMPLES/manca.vfl")}) {
    EXPECT_EQ(b.v.ApriFile(nome), TipoFileDati::Nessuno) << nome;
    EXPECT_EQ(b.Messaggi(),
              (std::vector<std::string>{"The file " + nome + " holds no samples: the file shown before, " + buona +
                                        ", stays shown."}))
        << nome;
    EXPECT_EQ(b.v.FileVisualizzato, buona);
    EXPECT_EQ(b.v.Titolo, "View 1.1 - [" + buona + "]");
    EXPECT_EQ(b.v.Campioni.size(), 4u);
    EXPECT_EQ(b.v.TempoFine, 500'032);
  }
  const std::string senza = b.Scrivi(
      "SAMPLES/senza.vfl", Inizio(0) + "\"1 C 7\"\r\n\"CMD_READ_MEM1\"\r\n\"2 T 4102030C4C\"\r\n\"3 C 5\"\r\n");
  EXPECT_EQ(b.v.ApriFile(senza), TipoFileDati::Traccia);
  EXPECT_EQ(b.Messaggi(), (std::vector<std::string>{"The file " + senza + " holds no samples."}));
  EXPECT_EQ(b.v.FileVisualizzato, senza);
  EXPECT_EQ(b.v.Campioni.size(), 1u);
}

// The slider after a read: below 2 ms of span nothing changes; the large step is half
// a screen; the value is held to the maximum when stopped, put to 0 while recording.
TEST(LetturaFrmView, ScalaTemporale) {
  const struct {
    int64_t Inizio, Fine;
    double SecDiv;
    bool Registrazione, Azzera;
    int64_t ValorePrima;
    SliderView Atteso;
  } casi[] = {
      {1000, 1001, 5, false, false, 7, {50, 9, 7}},         {1000, 1002, 5, false, false, 7, {2, 15000, 2}},
      {1000, 41000, 5, false, false, 7, {40000, 15000, 7}}, {1000, 41000, 7.5, false, false, 7, {40000, 22500, 7}},
      {1000, 41000, 1, false, true, 7, {40000, 3000, 0}},   {1000, 41000, 20, true, false, 7, {40000, 60000, 0}},
      {0, 65, 2, false, false, 100, {65, 6000, 65}},
  };
  for (const auto& caso : casi) {
    BancoFrmView b;
    b.v.Slider = {50, 9, caso.ValorePrima};
    b.v.TempoInizio = caso.Inizio;
    b.v.TempoFine = caso.Fine;
    b.v.SecondiPerDivisione = caso.SecDiv;
    b.v.Registrazione = caso.Registrazione;
    b.v.CaricaScalaTemporale(caso.Azzera);
    EXPECT_EQ(b.v.Slider.Massimo, caso.Atteso.Massimo) << caso.Fine << " " << caso.SecDiv;
    EXPECT_EQ(b.v.Slider.PassoGrande, caso.Atteso.PassoGrande) << caso.Fine << " " << caso.SecDiv;
    EXPECT_EQ(b.v.Slider.Valore, caso.Atteso.Valore) << caso.Fine << " " << caso.SecDiv;
    EXPECT_FALSE(b.v.SliderInAggiornamento);
  }
}

namespace {

// A clock that moves on 1 ms at every reading, counting the passes of the pump.
class OrologioCheCorre final : public OrologioSecondaLinea {
 public:
  double Microsecondi() override { return ora_ += 1000; }
  void Attendi(double us) override { ora_ += us; }
  void ElaboraMessaggi(double) override { ++passi; }
  int passi = 0;

 private:
  double ora_ = 0;
};

}  // namespace

// The read lets window messages run by the clock, not at every line, and advances the
// band meanwhile; a read asked for from inside (a click served by the pump) is refused.
TEST(LetturaFrmView, MessaggiDuranteLaLettura) {
  CartellaTemporanea cartella;
  MessaggiFinti messaggi;
  OrologioCheCorre orologio;
  PortaFinta porta{orologio};
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  LogicaFrmView v{c};
  int banda = 0, annidate = 0;
  v.MostraCaricamento = [&](bool mostra, const std::string& testo) {
    EXPECT_TRUE(mostra);
    EXPECT_EQ(testo, "LOADING");
    ++banda;
    if (v.ApriFileDati(cartella.File("t.vfl"), 0) == TipoFileDati::Nessuno) ++annidate;
  };
  const int n = 2000;
  v.ApriFileDati(cartella.Scrivi("t.vfl", Traccia(n)), 0);
  EXPECT_EQ(v.Campioni.size(), static_cast<size_t>(n));
  const int righe = 3 * n + 3;
  // One reading of the clock per line, 1 ms each: a pass every 20 lines or so.
  EXPECT_GT(orologio.passi, righe / 40);
  EXPECT_LT(orologio.passi, righe / 10);
  EXPECT_GT(banda, righe / 40);
  EXPECT_EQ(annidate, banda);
  EXPECT_FALSE(v.LetturaInCorso);
}

// The time one full window takes: about 12,000 samples in 36,000 lines.
TEST(LetturaFrmView, TempoDiUnaFinestra) {
  BancoFrmView b;
  const std::string p = b.Scrivi("SAMPLES/finestra.vfl", TracciaDiLunghezza(LogicaFrmView::FINESTRA));
  const auto inizio = std::chrono::steady_clock::now();
  b.v.ApriFileDati(p, 0);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  std::printf("one window of 3,000,000 characters: %zu samples in %.3f s\n", b.v.Campioni.size(), s);
  EXPECT_GT(b.v.Campioni.size(), 12'000u);
  EXPECT_LT(s, 2.0 * LimitiTempo::LENTEZZA);
}
