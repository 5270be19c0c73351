// The second-line tool's dictionary and its two choice files. The same bytes as a
// dictionary: it loads when it has three lines or more (split at CR LF), its entries
// being the lines from the third on, else the entries stay as they were; the ECU
// error list is a run of entries from entry 77 on, and every lookup in it answers. As
// "font.con": a font that, saved, reads back. As "diz.con": a path that exists, or none.
#include <cstdio>
#include <string>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "secondline/files/ModDiz.h"
#include "secondline/model/ModZU315ErroriEcu.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);
  static ContestoSecondaLinea c(Fuzz::Cartella());
  Piattaforma::CreaCartella(Fuzz::Cartella() + "/lng");
  std::remove((Fuzz::Cartella() + "/lng/font.con").c_str());

  size_t pezzi = 1;
  for (size_t p = testo.find("\r\n"); p != std::string_view::npos; p = testo.find("\r\n", p + 2)) ++pezzi;

  const std::string diz = Fuzz::Scrivi("lng/prova.diz", testo);
  Fuzz::Verifica(ModDiz::ScriviPercorsoDizionario(c, diz), "the choice is written");
  c.Dizionario.TestiDizionario = {"before"};
  const bool letto = ModDiz::CaricaDizionario(c, false);
  Fuzz::Verifica(letto == (pezzi >= 3), "a dictionary of three lines or more loads");
  const auto& testi = c.Dizionario.TestiDizionario;
  if (letto) {
    Fuzz::Verifica(testi.size() == pezzi - 2, "one entry a line from the third");
    for (const std::string& t : testi) Fuzz::Verifica(t.find("\r\n") == std::string::npos, "no CR LF in an entry");
  } else {
    Fuzz::Verifica(testi.size() == 1 && testi[0] == "before", "a refused dictionary changes nothing");
  }

  ModZU315::CaricaElencoErroriEcu(c);
  const auto& errori = c.Dizionario.ElencoErroriEcu;
  Fuzz::Verifica(errori.size() <= ModZU315::VOCI_ERRORI_ECU_ESAMINATE, "the error list is bounded");
  for (size_t i = 0; i < errori.size(); ++i) {
    Fuzz::Verifica(errori[i] == testi[ModZU315::PRIMA_VOCE_ERRORI_ECU + i], "the error list is the entries");
  }
  for (size_t i = 0; i <= errori.size(); ++i) {
    Fuzz::Verifica(ModZU315::LeggiNomeErroreEcu(c, i).find('?') == std::string::npos, "a name ends at its '?'");
    for (uint8_t k : {0, 1, 2, 7, 255}) (void)ModZU315::LeggiDettagliErroreEcu(c, i, k);
  }

  Fuzz::Scrivi("lng/font.con", testo);
  ModDiz::CaricaFont(c);
  // The font read, saved and read again is the same (a name with a quote aside: the
  // file cannot hold one, and the font dialog never gives one).
  const std::string nome = c.Dizionario.NomeFont;
  const uint8_t charset = c.Dizionario.CharsetFont;
  if (!nome.empty() && nome.find('"') == std::string::npos && ModDiz::SalvaFont(c, nome, charset)) {
    c.Dizionario.NomeFont.clear();
    ModDiz::CaricaFont(c);
    Fuzz::Verifica(c.Dizionario.NomeFont == nome && c.Dizionario.CharsetFont == charset, "a saved font reads back");
  }

  Fuzz::Scrivi("lng/diz.con", testo);
  const std::string scelto = ModDiz::LeggiPercorsoDizionario(c);
  Fuzz::Verifica(scelto.empty() || ModGlobFunct::EsisteFile(scelto), "a stored choice names an existing file");
  return 0;
}
