/*
 * Stores the state of a firmware update as key and value line pairs in one text file, and reads it
 * back into a Contenuto. Scrivi builds the whole text in memory before a single atomic write;
 * Leggi splits it into lines, matches the same key constants and checks the values as it goes.
 * Both take the file's place from Percorso, so they and Cancella act on the same file. The order
 * of the seven service numbers is shared knowledge between Scrivi and Leggi and must change in
 * both together.
 */
#include "secondline/model/SegnoAggiornamentoFw.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "secondline/link/ModGlobFunct.h"

namespace SegnoAggiornamentoFw {
namespace {

constexpr const char* CRLF = "\r\n";
constexpr size_t LUNGHEZZA_COLLAUDO = 22;
constexpr size_t NUMERI_SERVIZIO = 7;

constexpr const char* IMMAGINE = "[Immagine]";
constexpr const char* CONFIGURAZIONE = "[Configurazione]";
constexpr const char* COPIA = "[Copia]";
constexpr const char* COLLAUDO = "[Collaudo]";
constexpr const char* ECU = "[Ecu]";
constexpr const char* SERVIZIO = "[Servizio]";

// The numbers of a line separated by blanks; nothing when one is not a number.
std::optional<std::vector<int64_t>> Numeri(const std::string& riga) {
  std::vector<int64_t> v;
  size_t i = 0;
  while (i < riga.size()) {
    if (riga[i] == ' ') {
      ++i;
      continue;
    }
    // For the last number find gives npos, which min cuts back to the end of the line.
    const size_t fine = std::min(riga.find(' ', i), riga.size());
    int64_t n = 0;
    const auto [p, e] = std::from_chars(riga.data() + i, riga.data() + fine, n);
    // The whole word must be consumed: "12a" stops at the "a" and is refused, as is a number
    // beyond 64 bits. An empty line passes with no numbers, so the caller checks the count.
    if (e != std::errc() || p != riga.data() + fine) return std::nullopt;
    v.push_back(n);
    i = fine;
  }
  return v;
}

}  // namespace

std::string Percorso(const ContestoSecondaLinea& c) { return c.CartellaRadice + "\\BIN\\AggiornamentoInCorso.ini"; }

bool Scrivi(const ContestoSecondaLinea& c, const Contenuto& segno, std::string* motivo) {
  const RecBlocco2& s = segno.Servizio;
  std::string testo;
  auto chiave = [&](const char* k, const std::string& valore) { testo += std::string(k) + CRLF + valore + CRLF; };
  chiave(IMMAGINE, segno.Immagine);
  chiave(CONFIGURAZIONE, segno.Configurazione);
  chiave(COPIA, segno.Copia);
  // In hexadecimal a CR, LF or blank among the raw bytes cannot split the value line or be trimmed
  // off when Leggi reads it.
  chiave(COLLAUDO, ModGlobFunct::ConvertiTestoInEsadecimale(segno.Collaudo));
  chiave(ECU, ModGlobFunct::ConvertiTestoInEsadecimale(segno.Ecu));
  std::string numeri;
  for (int64_t n : {int64_t{s.OreBenzina}, int64_t{s.OreGas}, int64_t{s.OreProssimoService}, int64_t{s.PrimoControllo},
                    int64_t{s.NumeroControlli}, int64_t{s.IntervalloManutenzione}, int64_t{s.OpzioniBlocco2}})
    numeri += (numeri.empty() ? "" : " ") + std::to_string(n);
  chiave(SERVIZIO, numeri);
  return Piattaforma::ScriviFileAtomico(Percorso(c), testo, motivo);
}

std::optional<Contenuto> Leggi(const ContestoSecondaLinea& c) {
  const std::string percorso = Percorso(c);
  if (!ModGlobFunct::EsisteFile(percorso)) return std::nullopt;
  Contenuto segno;
  std::string testo;
  // A file that exists but cannot be read still yields a mark, with Integro false, so the caller
  // can tell it from no mark at all.
  if (!Piattaforma::LeggiFile(percorso, testo)) return segno;
  const std::vector<std::string> righe = ModCript::DividiRighe(testo);
  bool configurazione = false, collaudo = false, servizio = false;
  // A key needs a line after it: a text that ends at "[Servizio]" leaves that value unread and the
  // mark not whole.
  for (size_t i = 0; i + 1 < righe.size(); ++i) {
    const std::string chiave{ModGlobFunct::Rifila(righe[i])};
    const std::string valore{ModGlobFunct::Rifila(righe[i + 1])};
    if (chiave == IMMAGINE) {
      segno.Immagine = valore;
    } else if (chiave == CONFIGURAZIONE) {
      segno.Configurazione = valore;
      configurazione = !valore.empty();
    } else if (chiave == COPIA) {
      segno.Copia = valore;
    } else if (chiave == COLLAUDO) {
      // Two digits a byte, so 44 digits for the 22 bytes.
      collaudo = ModGlobFunct::SoloEsadecimale(valore) && valore.size() == 2 * LUNGHEZZA_COLLAUDO;
      if (collaudo) segno.Collaudo = ModGlobFunct::ConvertiEsadecimaleInTesto(valore);
    } else if (chiave == ECU) {
      // An identity that cannot be read back is no identity: the commissioning data
      // still tell the ECU.
      if (ModGlobFunct::SoloEsadecimale(valore) && valore.size() % 2 == 0)
        segno.Ecu = ModGlobFunct::ConvertiEsadecimaleInTesto(valore);
    } else if (chiave == SERVIZIO) {
      const auto n = Numeri(valore);
      servizio = n && n->size() == NUMERI_SERVIZIO;
      // The ranges are checked before the casts below, which would turn 256 into 0 in a byte; one
      // bad number leaves all seven fields untouched.
      for (size_t k = 0; servizio && k < NUMERI_SERVIZIO; ++k) {
        const int64_t x = (*n)[k];
        // Three hour counters, then four bytes.
        servizio = k < 3 ? x >= INT32_MIN && x <= INT32_MAX : x >= 0 && x <= 255;
      }
      if (servizio) {
        const std::vector<int64_t>& v = *n;
        RecBlocco2& s = segno.Servizio;
        s.OreBenzina = static_cast<int32_t>(v[0]);
        s.OreGas = static_cast<int32_t>(v[1]);
        s.OreProssimoService = static_cast<int32_t>(v[2]);
        s.PrimoControllo = static_cast<uint8_t>(v[3]);
        s.NumeroControlli = static_cast<uint8_t>(v[4]);
        s.IntervalloManutenzione = static_cast<uint8_t>(v[5]);
        s.OpzioniBlocco2 = static_cast<uint8_t>(v[6]);
      }
    } else {
      continue;
    }
    ++i;  // the value line is no key
  }
  // The image, the copy and the ECU identity may be missing or empty without making the mark
  // unusable.
  segno.Integro = configurazione && collaudo && servizio;
  return segno;
}

void Cancella(const ContestoSecondaLinea& c) { Piattaforma::CancellaFile(Percorso(c)); }

}  // namespace SegnoAggiornamentoFw
