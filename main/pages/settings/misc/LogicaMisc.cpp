/*
 * Holds the rules behind the misc settings page as free functions on plain data, keeping no state
 * between calls. ElencaPorte turns the port list into options whose Tag carries the port number as
 * text; SelezionePorta matches such Tags against a number and RigaFilePorta makes a file line from
 * one. LeggiReplay and ValoreCollaudo refuse bad input by returning nothing with the reason in
 * errore, which they leave untouched on success. The two multi-line texts, TestoDatiCentralina and
 * TestoVariabiliLive, show "-" for a missing value instead of failing.
 */
#include "main/pages/settings/misc/LogicaMisc.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/Numeri.h"
#include "main/link/IdentitaEcu.h"
#include "main/startup/IdentitaFirmware.h"

namespace LogicaMisc {

namespace {

const char* const CRLF = "\r\n";

std::string Voce(const std::vector<std::string>& voci, size_t i) { return i < voci.size() ? voci[i] : std::string(); }

std::string Dato(const RecBloccoEcu& b, int32_t k) {
  if (k < 0 || k >= b.NumeroVariabili()) return "-";
  return std::to_string(b.Valori[static_cast<size_t>(k)]);
}

// True when the whole text is one decimal integer that fits 64 bits. from_chars takes no leading
// blank or plus sign, and the test on p refuses trailing characters: "12a" stops at the "a" and
// fails, although v already holds 12 by then. Use v on success alone.
bool Intero(std::string_view t, int64_t& v) {
  if (t.empty()) return false;
  const char* fine = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), fine, v);
  return ec == std::errc() && p == fine;
}

// Empty text counts as not hexadecimal, so LeggiReplay tests for the permitted empty frame before
// calling this. The cast to unsigned char is needed because isxdigit is undefined for negative
// char values.
bool Esadecimale(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// ---- Ports -------------------------------------------------------------------------

EsitoPorte ElencaPorte(std::vector<RecPorta>& lista, int32_t tipoPort) {
  EsitoPorte e;
  const size_t n = lista.size();
  // Bubble sort that carries the smallest remaining number down to position i. The strict
  // comparison never swaps equal numbers, which keeps the sort stable. An empty list never enters
  // the loop, so n - 1 is not computed for n = 0.
  for (size_t i = 0; i + 1 < n + 1 && i < n; ++i)
    for (size_t j = n - 1; j > i; --j)
      if (lista[j].Numero < lista[j - 1].Numero) std::swap(lista[j], lista[j - 1]);
  for (size_t i = 0; i < e.Opzioni.size(); ++i) {
    OpzionePorta& o = e.Opzioni[i];
    // Options past the end of the list keep the defaults of OpzionePorta, hidden with Tag "-1".
    // Ports past the eighth get no option.
    if (i >= n) continue;
    const RecPorta& p = lista[i];
    if (p.Tipo == TIPO_PORTA_USB) {
      o.Didascalia = "Usb";
      o.Visibile = tipoPort != 2;
    } else {
      std::string numero = std::to_string(p.Numero);
      // Pads one digit to two: 7 gives "07", while 12 and 100 stay as they are. The sign test
      // keeps a negative number from getting a zero in front of its minus.
      if (p.Numero >= 0 && numero.size() < 2) numero = "0" + numero;
      o.Didascalia = "Com " + numero + (p.Tipo == TIPO_PORTA_BLUETOOTH ? " (BT)" : "");
      o.Visibile = true;
    }
    o.Tag = std::to_string(p.Numero);
  }
  // After the sort the first entry holds the smallest number, so this one test finds a negative
  // number anywhere in the list. The options are already built here, so the first Tag keeps the
  // negative number while the list entry becomes 0.
  if (n == 0 || lista[0].Numero < 0) {
    if (n > 0) lista[0].Numero = 0;
    e.ElencoNonValido = true;
  }
  return e;
}

std::optional<std::array<bool, NUMERO_OPZIONI_PORTA>> SelezionePorta(
    const std::array<std::string, NUMERO_OPZIONI_PORTA>& tags, int32_t p) {
  if (p < 0) return std::nullopt;
  std::array<bool, NUMERO_OPZIONI_PORTA> scelte{};
  for (size_t i = 0; i < tags.size(); ++i) {
    int64_t v = 0;
    // The Tag is compared as a number, so "07" would match 7. Unused options carry "-1", which
    // cannot equal p because negative values of p have already returned.
    scelte[i] = Intero(tags[i], v) && v == p;
  }
  return scelte;
}

std::string RigaFilePorta(std::string_view tag) { return std::string(tag) + CRLF; }

// ---- Log replay ----------------------------------------------------------------------

std::optional<Replay> LeggiReplay(std::string_view contenuto, std::string& errore) {
  Replay r;
  size_t inizio = 0;
  int riga = 0;
  // The loop ends at the break after the last line. A log that ends in CR LF yields one more,
  // empty line, which has no "R" field and is skipped.
  while (inizio <= contenuto.size()) {
    size_t fine = contenuto.find("\r\n", inizio);
    std::string_view linea =
        contenuto.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
    ++riga;
    // Older recordings put a blank before the time; they read the same.
    while (!linea.empty() && (linea.front() == ' ' || linea.front() == '\t')) linea.remove_prefix(1);
    // Splits at single blanks into at most three fields; text after a third blank is ignored. "120
    // R 0A1B" gives "120", "R" and "0A1B". "120 R " with its final blank gives three fields with
    // an empty frame, whereas "120 R" gives two and is refused below.
    std::array<std::string_view, 3> campi{};
    size_t pos = 0, numeroCampi = 0;
    for (size_t c = 0; c < campi.size() && pos <= linea.size(); ++c) {
      size_t b = linea.find(' ', pos);
      campi[c] = linea.substr(pos, b == std::string_view::npos ? std::string_view::npos : b - pos);
      numeroCampi = c + 1;
      if (b == std::string_view::npos) break;
      pos = b + 1;
    }
    // Lines whose second field is not "R" are skipped unchecked, but one bad reply line rejects
    // the whole log.
    if (campi[1] == "R") {
      int64_t t = 0;
      // The time is read as 64 bits and checked against the 32-bit range, so that the cast on
      // storing it cannot change the value.
      if (!Intero(campi[0], t) || t < std::numeric_limits<int32_t>::min() ||
          t > std::numeric_limits<int32_t>::max()) {
        errore = "line " + std::to_string(riga) + ": the time is not a whole number";
        return std::nullopt;
      }
      // An empty frame (a recording started before the first real-time reply) is an
      // entry all the same; the replay passes it over.
      if (numeroCampi < 3 || (!campi[2].empty() && (!Esadecimale(campi[2]) || campi[2].size() % 2 != 0))) {
        errore = "line " + std::to_string(riga) + ": the reply frame is not hexadecimal";
        return std::nullopt;
      }
      // Frame and time are added together, so both vectors keep the same length and one index
      // serves both.
      r.Trame.emplace_back(campi[2]);
      r.Tempi.push_back(static_cast<int32_t>(t));
    }
    if (fine == std::string_view::npos) break;
    inizio = fine + 2;
  }
  if (r.Trame.empty()) {
    errore = "the file holds no reply line";
    return std::nullopt;
  }
  return r;
}

// ---- Manuals ---------------------------------------------------------------------------

std::string ParolaLingua(std::string_view nomeLingua) { return std::string(nomeLingua.substr(0, 4)); }

std::string ParolaEsclusa(bool marchioB) { return marchioB ? "TS_OBD" : "TS+"; }

// Both conditions must hold: the name contains parola and does not contain esclusa. The test for
// an empty word matters most for esclusa, because find locates an empty string in every name and
// would exclude them all.
bool ManualeElencato(std::string_view nome, std::string_view parola, std::string_view esclusa) {
  return (parola.empty() || nome.find(parola) != std::string_view::npos) &&
         (esclusa.empty() || nome.find(esclusa) == std::string_view::npos);
}

// ---- ECU data text and production data ---------------------------------------------------

std::string TestoDatiCentralina(const std::vector<std::string>& voci, const RecBloccoEcu& collaudo,
                                std::string_view identita, std::string_view identitaFile) {
  auto E = [&](size_t k) { return Voce(voci, k); };
  auto P = [&](int32_t k) { return Dato(collaudo, k); };
  // The mark looks at the low four bits of element 7 alone: 0x25 and 0x05 both give "[#]", 0x50
  // gives "[ ]". Without an element 7 the mark is "[ ]" and the value reads "-".
  const bool marcato = collaudo.NumeroVariabili() > 7 && (collaudo.Valori[7] & 0x0F) == 5;
  std::string t;
  t += E(3) + P(0) + ", " + P(1) + " - " + E(4) + P(2) + "/" + P(3) + " - " + E(6) + P(4) + " -  " + E(7) + P(5) + CRLF;
  t += E(8) + P(6) + " - " + E(9) + P(7) + (marcato ? " [#]" : " [ ]") + CRLF;
  t += std::string(19, '_') + CRLF;
  t += E(10) + " 5.75.00 - 08/05/2015" + CRLF;
  t += E(11) + ModMain::FormattaVersioneFirmware(identita) + CRLF;
  t += E(12) + ModMain::TestoVersioneImmagine(identitaFile) + CRLF;
  return t;
}

std::string TestoDatoCollaudo(const RecBloccoEcu& collaudo, int32_t k) {
  if (k < 0 || k >= collaudo.NumeroVariabili()) return {};
  return std::to_string(collaudo.Valori[static_cast<size_t>(k)]);
}

std::optional<int32_t> ValoreCollaudo(const RecBloccoEcu& collaudo, int32_t k, std::string_view testo,
                                      std::string_view separatore, std::string& errore) {
  // Values, types and multipliers are separate vectors, so k is checked against each before any of
  // them is indexed.
  if (k < 0 || k >= collaudo.NumeroVariabili() || static_cast<size_t>(k) >= collaudo.Tipi.size() ||
      static_cast<size_t>(k) >= collaudo.Moltiplicatori.size()) {
    errore = "the production data have no element " + std::to_string(k);
    return std::nullopt;
  }
  const std::optional<double> letto = Numeri::LeggiNumero(testo, separatore);
  if (!letto || !std::isfinite(*letto)) {
    errore = "not a number";
    return std::nullopt;
  }
  // The typed number is rounded to a whole number first; the raw value is then computed from that
  // rounded number.
  const double v = Numeri::ArrotondaPari(*letto);
  const int32_t m = collaudo.Moltiplicatori[static_cast<size_t>(k)];
  const std::string& tipo = collaudo.Tipi[static_cast<size_t>(k)];
  double minimo = 0, massimo = 0;
  if (tipo == TipoVariabile::UB) massimo = 255;
  else if (tipo == TipoVariabile::SB) minimo = -128, massimo = 127;
  else if (tipo == TipoVariabile::UW) massimo = 65535;
  else if (tipo == TipoVariabile::SW) minimo = -32768, massimo = 32767;
  else if (tipo == TipoVariabile::SL) minimo = std::numeric_limits<int32_t>::min(), massimo = std::numeric_limits<int32_t>::max();
  else {
    errore = "the element's type is unknown";
    return std::nullopt;
  }
  const bool interoValido = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
  // With type UB and multiplier 10, 2554 gives raw 255.4, rounded to 255 and accepted, while 2555
  // gives 255.5, rounded to the even 256 and refused. A zero multiplier is tested here to avoid
  // the division and is refused just below.
  const double grezzo = m != 0 ? Numeri::ArrotondaPari(v / m) : 0;
  if (m == 0 || !interoValido || grezzo < minimo || grezzo > massimo) {
    // The limits are shown in the user's units, raw limit times multiplier, so 0 to 2550 in that
    // example. The product is taken in 64 bits because the SL limits times a large multiplier
    // exceed 32. For a zero or negative multiplier this range would collapse or run backwards, so
    // a general text replaces it.
    errore = "the value must lie between " + std::to_string(static_cast<int64_t>(minimo) * m) + " and " +
             std::to_string(static_cast<int64_t>(massimo) * m);
    if (m < 0 || m == 0) errore = "the value cannot be written to this element";
    return std::nullopt;
  }
  // Returns the rounded value in the user's units, not the raw one. The cast is defined because
  // interoValido has confirmed the 32-bit range.
  return static_cast<int32_t>(v);
}

// ---- Live variables window --------------------------------------------------------------------

std::string TestoVariabiliLive(const std::vector<int32_t>& valori) {
  static const char* const gruppi[4] = {"RIS_INJ_N", "TIME_ON_INJ_N", "TIME_INJ_N", "TIME_INJ_COR_N"};
  static const char* const singoli[22] = {
      "PERIOD_GM", "PRESS_1",      "TENS_BAT",     "LAMBDA_VAL_1", "LAMBDA_VAL_2", "FLAG01_0",
      "LAMBDA_OUT_1", "LAMBDA_OUT_2", "VAL_LEVEL_RC", "VAL_LEVEL", "TEMP",       "TEMP_1",
      "TAB_SMAG",  "TAB_CRID",     "TAB_CGAS",     "TAB_CPRE",     "PRESS_MAP",    "STATO_LED_SW",
      "TAB_X",     "TAB_Y",        "FLAG01_MAP",   "FLAG01_OBD"};
  auto valore = [&](size_t e) { return e < valori.size() ? std::to_string(valori[e]) : std::string("-"); };
  std::string t;
  for (size_t g = 0; g < 4; ++g)
    for (size_t k = 0; k < 8; ++k) {
      if (!t.empty()) t += CRLF;
      // Each group of eight lies in reverse order in the block: RIS_INJ_N0 reads element 7,
      // RIS_INJ_N7 element 0 and TIME_ON_INJ_N0 element 15.
      t += std::string(gruppi[g]) + std::to_string(k) + ": " + valore(g * 8 + 7 - k);
    }
  // The single values follow the four groups in block order, elements 32 to 53, so the order of
  // the names in singoli must match the block.
  for (size_t i = 0; i < 22; ++i) t += std::string(CRLF) + singoli[i] + ": " + valore(32 + i);
  return t;
}

}  // namespace LogicaMisc
