/*
 * Loads the nozzle table into a vector that holds at least one row after every load. CaricaTabNoz
 * puts the default row in, reads the file into one string and walks it by line ends, while Riga
 * cuts each line into fields by column. A bad numeric field becomes 0 and its row is kept, so a
 * load reports no error.
 */
#include "secondline/model/ModZU315TabNoz.h"

#include <cmath>
#include <limits>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "secondline/link/ModGlobFunct.h"

namespace ModZU315 {
namespace {

// Columns da..da+n-1 (from 1) of the line, without blanks around them.
std::string_view Colonne(std::string_view riga, size_t da, size_t n) {
  // substr throws when its start lies past the end, so a 12-character line asked for column 13
  // must leave here with an empty field.
  if (riga.size() < da) return {};
  return ModGlobFunct::Rifila(riga.substr(da - 1, n));
}

// The field as a whole number within [minimo, massimo]; 0 when it is none.
int64_t Intero(std::string_view campo, int64_t minimo, int64_t massimo, std::string_view separatore) {
  const std::optional<double> v = Numeri::LeggiNumero(campo, separatore);
  if (!v || !std::isfinite(*v)) return 0;
  // Rounding precedes the range check, and the check precedes the cast, which is undefined for a
  // double the integer type cannot hold.
  const double r = Numeri::ArrotondaPari(*v);
  if (r < static_cast<double>(minimo) || r > static_cast<double>(massimo)) return 0;
  return static_cast<int64_t>(r);
}

int32_t Intero32(std::string_view campo, std::string_view separatore) {
  return static_cast<int32_t>(
      Intero(campo, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), separatore));
}

int32_t TipoSequenza(std::string_view campo) {
  std::string s(campo);
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (s == "HALF") return 1;
  if (s == "FULL") return 2;
  return 0;
}

RecTabNoz Riga(std::string_view riga, std::string_view separatore) {
  RecTabNoz r;
  r.NomeInj = std::string(Colonne(riga, 1, 12));
  // A count of 300 gives 0 here, not the 44 a bare narrowing would leave.
  r.NumCilindri = static_cast<uint8_t>(Intero(Colonne(riga, 13, 3), 0, 255, separatore));
  r.PotenzaMin = Intero32(Colonne(riga, 16, 6), separatore);
  r.PotenzaMax = Intero32(Colonne(riga, 22, 6), separatore);
  r.TipoSeq = TipoSequenza(Colonne(riga, 28, 6));
  r.Nozzle = Intero32(Colonne(riga, 34, 6), separatore);
  r.NozzleCng = Intero32(Colonne(riga, 40, 6), separatore);
  return r;
}

}  // namespace

RecTabNoz RigaTabNozDefault() { return RecTabNoz{"- - -", 4, 0, 75, 0, 175, 175}; }

void CaricaTabNoz(std::vector<RecTabNoz>& tabNoz, const std::string& percorso, std::string_view separatore) {
  tabNoz.assign(1, RigaTabNozDefault());
  std::string testo;
  if (!ModGlobFunct::EsisteFile(percorso) || !Piattaforma::LeggiFile(percorso, testo)) return;
  bool prima = true;
  size_t inizio = testo.find("\r\n");  // the heading is never read
  while (inizio != std::string::npos) {
    inizio += 2;
    size_t fine = testo.find("\r\n", inizio);
    const std::string_view riga =
        std::string_view(testo).substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
    // Moved on before the continue, or an empty line would loop for ever; npos after a last line
    // without CR LF ends the loop.
    inizio = fine;
    if (riga.empty()) continue;
    if (prima) {
      tabNoz[0] = Riga(riga, separatore);
      prima = false;
    } else {
      tabNoz.push_back(Riga(riga, separatore));
    }
  }
}

}  // namespace ModZU315
