/*
 * Reads an ECU identity, whose leading bytes are binary values and whose later ones are
 * blank-separated words, and compares firmware dates. The version, byte and year readers take raw
 * bytes by positions counted from 1, while the word readers share one splitter that keeps the year
 * bytes from acting as separators. Separately, eight values are copied between two blocks of the
 * ECU model, in the direction the command code selects, and the destination's stored reply is
 * rebuilt to match.
 */
#include "main/link/IdentitaEcu.h"

#include <vector>

#include "main/link/ModBlck.h"

namespace ModMain {

namespace {

constexpr size_t kLunghezzaDatiIdentita = 38;

std::string Esa2(uint8_t b) {
  static constexpr char kCifre[] = "0123456789ABCDEF";
  return {kCifre[b >> 4], kCifre[b & 0x0F]};
}

uint8_t C(std::string_view t, size_t pos1) { return static_cast<uint8_t>(t[pos1 - 1]); }

// Gives 0 unless at least one more byte follows the wanted one: reading byte 4 takes a text of
// five bytes.
int16_t ByteSe(std::string_view t, size_t pos1) {
  return t.size() >= pos1 + 1 ? static_cast<int16_t>(C(t, pos1)) : static_cast<int16_t>(0);
}

// Split at every single blank.
std::vector<std::string> Dividi(std::string_view t) {
  // Two blanks in a row give an empty word, and an empty text gives one empty word, so the result
  // always has an element 0 for the callers to extend.
  std::vector<std::string> parole;
  size_t i = 0;
  for (;;) {
    size_t j = t.find(' ', i);
    if (j == std::string_view::npos) {
      parole.emplace_back(t.substr(i));
      return parole;
    }
    parole.emplace_back(t.substr(i, j - i));
    i = j + 1;
  }
}

// The words of an identity, numbered as the callers count them (see the header).
std::vector<std::string> ParoleIdentita(std::string_view testo, bool accorcia) {
  if (accorcia) {
    if (testo.size() <= 11) return {};
    std::string_view resto = testo.substr(10, testo.size() - 11);
    // resto begins with identity byte 6, the year's low byte: part of the first word.
    std::vector<std::string> parole = Dividi(resto.substr(1));
    // The byte is put back only after the split because it may itself equal a blank: a year 2020
    // is stored as 0x20 0x20, and splitting there would shift every later word by one.
    parole[0].insert(parole[0].begin(), resto[0]);
    return parole;
  }
  if (testo.size() < kLunghezzaDatiIdentita) return Dividi(testo);
  // Bytes 1-4 the first word, byte 5 its end, byte 6 the start of the second word.
  std::vector<std::string> parole{std::string(testo.substr(0, 4))};
  // Splitting starts after byte 6 for the same reason; byte 5 is dropped and byte 6 rejoins its
  // word below.
  std::vector<std::string> testuali = Dividi(testo.substr(6));
  testuali[0].insert(testuali[0].begin(), testo[5]);
  parole.insert(parole.end(), testuali.begin(), testuali.end());
  return parole;
}

std::string Parola(std::string_view testo, bool accorcia, size_t indice) {
  std::vector<std::string> parole = ParoleIdentita(testo, accorcia);
  return indice < parole.size() ? parole[indice] : std::string{};
}

// Decimal digits only, at least one; nothing otherwise.
std::optional<int64_t> Cifre(std::string_view t) {
  if (t.empty()) return std::nullopt;
  int64_t n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The date of one identity text as yyyymmdd; nothing when a field is missing or not
// decimal.
std::optional<int64_t> DataFirmware(std::string_view t) {
  const bool esadecimale = t.substr(0, 4) == "4201";
  const size_t anno = esadecimale ? 19 : 8, mese = esadecimale ? 17 : 6, giorno = esadecimale ? 15 : 4;
  if (t.size() < anno + 3) return std::nullopt;
  // Year, month, day order makes plain integer comparison chronological: "15032021" from position
  // 4 becomes 20210315.
  std::string testo(t.substr(anno - 1, 4));
  testo += t.substr(mese - 1, 2);
  testo += t.substr(giorno - 1, 2);
  return Cifre(testo);
}

}  // namespace

std::string FormattaVersioneFirmware(std::string_view d) {
  if (d.size() < 12) return "00.00 - 00/00/0000";
  return Esa2(C(d, 1)) + "." + Esa2(C(d, 2)) + " - " + Esa2(C(d, 3)) + "/" + Esa2(C(d, 4)) + "/" + Esa2(C(d, 5)) +
         Esa2(C(d, 6));
}

int16_t LeggiByteIdentita1(std::string_view d) { return ByteSe(d, 1); }
int16_t LeggiByteIdentita2(std::string_view d) { return ByteSe(d, 2); }
int16_t LeggiByteIdentita3(std::string_view d) { return ByteSe(d, 3); }
int16_t LeggiByteIdentita4(std::string_view d) { return ByteSe(d, 4); }

// The year is written as hexadecimal digits read as decimal, so 0x20 0x21 gives 2021; a digit A to
// F gives nothing, and a text under seven bytes gives 0.
std::optional<int16_t> LeggiCodiceIdentita(std::string_view d) {
  if (d.size() < 7) return static_cast<int16_t>(0);
  std::optional<int64_t> anno = Cifre(Esa2(C(d, 5)) + Esa2(C(d, 6)));
  if (!anno) return std::nullopt;
  return static_cast<int16_t>(*anno);
}

std::string LeggiTerzaParolaIdentita(std::string_view testo, bool accorcia) { return Parola(testo, accorcia, 2); }

std::string LeggiQuartaParolaIdentita(std::string_view testo, bool accorcia) { return Parola(testo, accorcia, 3); }

std::optional<int32_t> ConfrontaDateFirmware(std::string_view primo, std::string_view secondo) {
  std::optional<int64_t> a = DataFirmware(primo);
  std::optional<int64_t> b = DataFirmware(secondo);
  if (!a || !b) return std::nullopt;
  // 0 means the second date is older, 1 that both are equal, 2 that the second is newer.
  return *b < *a ? 0 : (*b == *a ? 1 : 2);
}

bool SincronizzaObdDat3(ModelloEcu& modello, int32_t codiceComando) {
  // Must stay equal to the enumerator of the same name in ComandiPendenti.h, since it alone
  // selects the direction; any other code copies from the OBD data block to the other one.
  constexpr int32_t CP_SCRIVI_OBD_DAT3 = 87;
  RecBloccoEcu& dat3 = modello.TabellaBlocchi[BLOCCO_OBD_DAT3];
  RecBloccoEcu& obd = modello.TabellaBlocchi[BLOCCO_OBD_DATA];
  const bool versoObd = codiceComando == CP_SCRIVI_OBD_DAT3;
  for (int32_t i = 0; i < 8; ++i) {
    if (versoObd) {
      if (i < dat3.NumeroVariabili()) obd.ImpostaValore(18 + i, dat3.Valori[static_cast<size_t>(i)]);
    } else if (18 + i < obd.NumeroVariabili()) {
      dat3.ImpostaValore(i, obd.Valori[static_cast<size_t>(18 + i)]);
    }
  }
  RecBloccoEcu& destinazione = versoObd ? obd : dat3;
  std::string nuova = ModBlck::CodificaBloccoComeRisposta(destinazione, versoObd ? 0x44 : 0x92);
  if (nuova.empty()) return false;
  // Compared before the stored reply is replaced, so the result tells whether the destination's
  // encoded form changed. When the encoding comes back empty, the values above are already copied
  // but the stored reply stays as it was.
  const bool diversa = nuova != destinazione.UltimaRisposta;
  destinazione.UltimaRisposta = std::move(nuova);
  return diversa;
}

}  // namespace ModMain
