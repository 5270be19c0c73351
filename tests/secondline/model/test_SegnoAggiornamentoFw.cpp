// The mark of a firmware update: read back as written, and a mark that cannot be
// resumed from (the update would send the ECU a commissioning reply or hour counters
// that are not the ones it had) told apart.
#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "secondline/model/SegnoAggiornamentoFw.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

// A commissioning reply of 22 bytes, as the ECU sends it.
const std::string COLLAUDO = ModGlobFunct::ConvertiEsadecimaleInTesto("42011430005A55373430000102030404060708090A51");

}  // namespace

TEST(SegnoAggiornamentoFw, LettoComeScrittoEDanneggiato) {
  CartellaTemporanea t;
  // The BIN folder exists but holds no mark yet, so the first read must come back empty and not as
  // a damaged mark.
  t.Cartella("BIN");
  ContestoSecondaLinea c(t.Percorso());
  EXPECT_FALSE(SegnoAggiornamentoFw::Leggi(c)) << "no mark";

  // Several values sit at the edge of their range: 65535 is the most an unsigned 16-bit number
  // holds, 255 the most a byte holds, and 0x81 has its top bit set. A field stored or parsed as
  // signed or too narrow would come back different.
  SegnoAggiornamentoFw::Contenuto s;
  s.Immagine = "02.06 - 01/02/2011";
  s.Configurazione = c.CartellaRadice + "\\LNG\\Default.Xar";
  s.Copia = c.CartellaRadice + "\\LNG\\Upda_20110201_101500.Xar";
  s.Collaudo = COLLAUDO;
  s.Ecu = "020514122010P905 CUSTA C0001";
  s.Servizio.OreBenzina = 300;
  s.Servizio.OreGas = 65535;
  s.Servizio.OreProssimoService = 1000;
  s.Servizio.PrimoControllo = 20;
  s.Servizio.NumeroControlli = 1;
  s.Servizio.IntervalloManutenzione = 255;
  s.Servizio.OpzioniBlocco2 = 0x81;
  ASSERT_TRUE(SegnoAggiornamentoFw::Scrivi(c, s));
  const auto letto = SegnoAggiornamentoFw::Leggi(c);
  // Stops the test here if nothing was read, since the checks below dereference the optional.
  ASSERT_TRUE(letto);
  EXPECT_TRUE(letto->Integro);
  EXPECT_EQ(letto->Immagine, s.Immagine);
  EXPECT_EQ(letto->Configurazione, s.Configurazione);
  EXPECT_EQ(letto->Copia, s.Copia);
  EXPECT_EQ(letto->Collaudo, COLLAUDO);
  EXPECT_EQ(letto->Ecu, s.Ecu);
  const RecBlocco2& v = letto->Servizio;
  EXPECT_EQ(v.OreBenzina, 300);
  EXPECT_EQ(v.OreGas, 65535);
  EXPECT_EQ(v.OreProssimoService, 1000);
  EXPECT_EQ(v.PrimoControllo, 20);
  EXPECT_EQ(v.NumeroControlli, 1);
  EXPECT_EQ(v.IntervalloManutenzione, 255);
  EXPECT_EQ(v.OpzioniBlocco2, 0x81);

  // A mark written by hand, so that the reader is tested apart from the writer. Its Copia section
  // is empty and it has no Ecu section, yet the first case expects it to be intact: neither is
  // required.
  const std::string buono =
      "[Immagine]\r\n02.06 - 01/02/2011\r\n[Configurazione]\r\nC:\\ZU740\\LNG\\Upda.Xar\r\n[Copia]\r\n\r\n"
      "[Collaudo]\r\n42011430005A55373430000102030404060708090A51\r\n[Servizio]\r\n300 120 1000 20 1 25 1\r\n";
  // Each case makes one change to the good text, so a wrong result points at that change alone.
  // For example, cutting " 25 1" to " 25" leaves six service numbers of seven, and the mark is no
  // longer intact.
  const struct {
    const char* Caso;
    std::string Da, A;  // buono with Da replaced by A
    bool Integro;
  } casi[] = {
      {"as written by the tool", "", "", true},
      {"LF line ends, blanks around the values", "\r\n300 120", "\n  300 120", true},
      // The commissioning data still name the ECU.
      {"an identity that is not hexadecimal", "[Servizio]", "[Ecu]\r\nP905\r\n[Servizio]", true},
      {"no configuration named", "C:\\ZU740\\LNG\\Upda.Xar", "", false},
      {"a commissioning reply one byte short", "0A51", "51", false},
      {"a commissioning reply that is not hexadecimal", "5A55", "ZZ55", false},
      {"six service numbers", " 25 1\r\n", " 25\r\n", false},
      {"a service number in letters", "1000", "mille", false},
      {"a service byte above 255", " 25 1", " 256 1", false},
      {"the file cut after the commissioning key",
       "42011430005A55373430000102030404060708090A51\r\n[Servizio]\r\n"
       "300 120 1000 20 1 25 1\r\n",
       "", false},
  };
  for (const auto& k : casi) {
    std::string testo = buono;
    if (!k.Da.empty()) {
      // Only the first occurrence is replaced, so Da must be long enough to hit the intended
      // place.
      const size_t i = testo.find(k.Da);
      // A Da that does not occur in the text would leave npos as the position, and replace would
      // throw on it.
      ASSERT_NE(i, std::string::npos) << k.Caso;
      testo.replace(i, k.Da.size(), k.A);
    }
    t.Scrivi("BIN/AggiornamentoInCorso.ini", testo);
    const auto m = SegnoAggiornamentoFw::Leggi(c);
    // A damaged mark still yields a value, with Integro false; an empty result is kept for a
    // missing mark. Callers must therefore test both.
    ASSERT_TRUE(m) << k.Caso;
    EXPECT_EQ(m->Integro, k.Integro) << k.Caso;
  }

  // The file on disk is now the truncated one from the last case, so this also shows that a
  // damaged mark can be deleted.
  SegnoAggiornamentoFw::Cancella(c);
  EXPECT_FALSE(SegnoAggiornamentoFw::Leggi(c));
}
