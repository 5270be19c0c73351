/*
 * Translates between the raw bytes and elements of the blocks and the text entries of the lists,
 * in both directions. For a refresh, each rule is handed to one search helper that returns an
 * entry's index; for an edit, the entry is parsed, scaled, divided and narrowed to its field.
 * Scaling to whole thousandths comes before the integer divisions, so both directions truncate
 * alike. The rest builds modified copies of the configuration bytes and parses table lines already
 * in memory; one function reads a file. No state is kept between calls.
 */
#include "main/pages/injection/LogicaGestione.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "common/Numeri.h"
#include "main/startup/FileConfigurazione.h"

namespace LogicaGestione {

namespace {

// Entries that do not parse are skipped but still counted, so the result remains an index into the
// full list. With duplicates the topmost wins.
int PrimaVoce(const Voci& voci, std::string_view sep, const std::function<bool(double)>& regola) {
  for (size_t i = 0; i < voci.size(); ++i) {
    const std::optional<double> v = Numeri::LeggiNumero(voci[i], sep);
    if (v && regola(*v)) return static_cast<int>(i);
  }
  return -1;
}

// Thousandths of the number, exact on its decimal form (ms -> µs); truncated.
int64_t Millesimi(double v) { return Numeri::ScalaTronca(v, 3); }

// The check comes before the cast because 256 would otherwise wrap to 0.
std::optional<uint8_t> InByte(int64_t v) {
  if (v < 0 || v > 255) return std::nullopt;
  return static_cast<uint8_t>(v);
}

std::optional<int32_t> InIntero(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Reads with a fixed "." whatever the user's separator is. A fraction such as 12.5 is refused, not
// truncated.
std::optional<int32_t> LeggiIntero(const std::string& riga) {
  const std::optional<double> v = Numeri::LeggiNumero(riga, ".");
  // Range first: a value past what a 64-bit integer holds cannot even be converted.
  if (!v || Numeri::Tronca(*v) != *v || *v < std::numeric_limits<int32_t>::min() ||
      *v > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*v);
}

}  // namespace

// Relies on the list rising: with 100, 200, 300 and a value of 150 it picks index 1, the next
// entry up. A value above the whole list gives -1.
int IsteresiDecelerazione(const Voci& voci, int32_t valore, std::string_view sep) {
  return PrimaVoce(voci, sep, [&](double v) { return v >= valore; });
}

// Both sides are in nanoseconds: 1.2 ms scales to 1200000, the same as 1200 µs x 1000. The product
// is widened to 64 bits so that a large element cannot overflow.
int TempoMortoGas(const Voci& voci, int32_t valore, std::string_view sep) {
  // Exact: ms x 1000 equal to the µs, compared on the decimal form to the nanosecond.
  return PrimaVoce(voci, sep, [&](double v) { return Numeri::ScalaTronca(v, 6) == int64_t{valore} * 1000; });
}

// Compares thousandths of an rpm, so byte 50 accepts 5000 but not 5050, although ByteGiri100 turns
// both into 50.
int InizioBanda(const Voci& voci, uint8_t byte8, std::string_view sep) {
  return PrimaVoce(voci, sep, [&](double v) { return Numeri::ScalaTronca(v, 3) == int64_t{byte8} * 100000; });
}

// Looser than InizioBanda: byte 90 accepts the first entry from 9000 up to just under 9100.
int FineBanda(const Voci& voci, uint8_t byte0, std::string_view sep) {
  return PrimaVoce(voci, sep,
                   [&](double v) { return Numeri::DivisioneIntera(Numeri::ScalaTronca(v, 0), 100) == byte0; });
}

// Byte 39 covers 9984 to 10239 µs, so an entry of 10 ms matches it (10000 / 256 = 39).
int SogliaTempoBenzina(const Voci& voci, uint8_t byte9, std::string_view sep) {
  return PrimaVoce(voci, sep, [&](double v) { return Numeri::DivisioneIntera(Millesimi(v), 256) == byte9; });
}

// Byte 31 covers 992 to 1023 µs, which is how an entry of 1 ms is found again after ByteTempo32
// wrote it.
int Passo32(const Voci& voci, uint8_t byte, std::string_view sep) {
  return PrimaVoce(voci, sep, [&](double v) { return Numeri::DivisioneIntera(Millesimi(v), 32) == byte; });
}

int GiriMinimo(const Voci& voci, uint8_t byte6, std::string_view sep) {
  return PrimaVoce(voci, sep, [&](double v) { return Numeri::ScalaTronca(v, 3) == int64_t{byte6} * 50000; });
}

int GiriA(const Voci& voci, uint8_t byte7, std::string_view sep) {
  return PrimaVoce(voci, sep,
                   [&](double v) { return Numeri::DivisioneIntera(Numeri::ScalaTronca(v, 0), 50) == byte7; });
}

int Uguale(const Voci& voci, int32_t valore, std::string_view sep) {
  return PrimaVoce(voci, sep, [&](double v) { return Numeri::ScalaTronca(v, 3) == int64_t{valore} * 1000; });
}

// An entry of 2.9 matches the value 2, where Uguale would refuse it.
int TroncatoUguale(const Voci& voci, int32_t valore, std::string_view sep) {
  return PrimaVoce(voci, sep, [&](double v) { return Numeri::ScalaTronca(v, 0) == valore; });
}

std::string TestoTempoMortoGas(int32_t elemento0, std::string_view sep) {
  return Numeri::TestoBreve(elemento0 / 1000.0, sep);
}

std::string TestoGiri(uint8_t byte) { return std::to_string(int{byte} * 100); }

std::string TestoSogliaTempoBenzina(uint8_t byte9, std::string_view sep) {
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(byte9 * 256 / 1000.0, 1), sep);
}

std::string TestoPasso32(uint8_t byte, std::string_view sep) { return Numeri::TestoBreve(byte * 32 / 1000.0, sep); }

std::optional<uint8_t> ByteGiri100(std::string_view voce, std::string_view sep) {
  const std::optional<double> v = Numeri::LeggiNumero(voce, sep);
  if (!v) return std::nullopt;
  return InByte(Numeri::DivisioneIntera(Numeri::ScalaTronca(*v, 0), 100));
}

// The highest entry that fits is just under 12800 rpm, since 12800 / 50 is already 256.
std::optional<uint8_t> ByteGiri50(std::string_view voce, std::string_view sep) {
  const std::optional<double> v = Numeri::LeggiNumero(voce, sep);
  if (!v) return std::nullopt;
  return InByte(Numeri::DivisioneIntera(Numeri::ScalaTronca(*v, 0), 50));
}

std::optional<uint8_t> ByteTempo256(std::string_view voce, std::string_view sep) {
  const std::optional<double> v = Numeri::LeggiNumero(voce, sep);
  if (!v) return std::nullopt;
  return InByte(Numeri::DivisioneIntera(Millesimi(*v), 256));
}

// Entries from 8.192 ms up give 256 or more and are refused.
std::optional<uint8_t> ByteTempo32(std::string_view voce, std::string_view sep) {
  const std::optional<double> v = Numeri::LeggiNumero(voce, sep);
  if (!v) return std::nullopt;
  return InByte(Numeri::DivisioneIntera(Millesimi(*v), 32));
}

std::optional<int32_t> Microsecondi(std::string_view voce, std::string_view sep) {
  const std::optional<double> v = Numeri::LeggiNumero(voce, sep);
  if (!v) return std::nullopt;
  return InIntero(Millesimi(*v));
}

std::optional<int32_t> Intero(std::string_view voce, std::string_view sep) {
  const std::optional<double> v = Numeri::LeggiNumero(voce, sep);
  if (!v) return std::nullopt;
  return InIntero(Numeri::ScalaTronca(*v, 0));
}

// 2.5 becomes 2 and 3.5 becomes 4, whereas Intero gives 2 and 3.
std::optional<int32_t> InteroArrotondato(std::string_view voce, std::string_view sep) {
  const std::optional<double> v = Numeri::LeggiNumero(voce, sep);
  if (!v) return std::nullopt;
  return InIntero(Numeri::ScalaArrotondaPari(*v, 0));
}

DefaultGestione SettaDeffoInit(const std::vector<std::string>& righe) {
  DefaultGestione d;
  auto leggi = [&](size_t i, int32_t* dest, size_t quanti) {
    // The last value sits at i + quanti, so a key at index 4 with three values needs at least 8
    // lines.
    if (i + quanti >= righe.size()) return;
    // Room for three numbers, so quanti must not exceed 3.
    std::array<int32_t, 3> letti{};
    for (size_t k = 0; k < quanti; ++k) {
      const std::optional<int32_t> v = LeggiIntero(righe[i + 1 + k]);
      if (!v) return;  // a broken triple keeps the values held, never half of them
      letti[k] = *v;
    }
    for (size_t k = 0; k < quanti; ++k) dest[k] = letti[k];
  };
  for (size_t i = 0; i < righe.size(); ++i) {
    if (righe[i] == "[maxpowdef]")
      leggi(i, d.MaxPowDef.data(), 3);
    else if (righe[i] == "[contridef]")
      leggi(i, d.ContriDef.data(), 3);
    else if (righe[i] == "[minmaxtdeadben]") {
      // Starts from the limits held, because the pair is copied back even when leggi gives up
      // early.
      int32_t coppia[2] = {d.MinTempoMortoBenz, d.MaxTempoMortoBenz};
      leggi(i, coppia, 2);
      d.MinTempoMortoBenz = coppia[0];
      d.MaxTempoMortoBenz = coppia[1];
    }
  }
  return d;
}

ByteConfigurazione OpzioneAltiGiri(const ByteConfigurazione& config, int indice, const DefaultGestione& d) {
  ByteConfigurazione b = config;
  // Both bits are cleared first so the two options exclude each other; the other six bits survive.
  // With index 1, 0x91 becomes 0x11 and then 0x51.
  b[15] = static_cast<uint8_t>(b[15] & ~0xC0);
  if (indice == 1) b[15] |= 0x40;
  if (indice == 2) b[15] |= 0x80;
  // Choosing the option already active leaves byte 15 equal, so band values edited since then are
  // not overwritten by the defaults.
  if ((indice == 1 || indice == 2) && b[15] != config[15]) {
    const std::array<int32_t, 3>& def = indice == 1 ? d.MaxPowDef : d.ContriDef;
    // Pairs each default with its byte by position: the built-in MaxPowDef puts 50 in byte 8, 90
    // in byte 0 and 39 in byte 9.
    const int posti[3] = {8, 0, 9};
    for (int k = 0; k < 3; ++k) {
      if (const std::optional<uint8_t> v = InByte(def[static_cast<size_t>(k)])) b[static_cast<size_t>(posti[k])] = *v;
    }
  }
  return b;
}

ByteConfigurazione OpzioneBassiGiri(const ByteConfigurazione& config, int indice) {
  ByteConfigurazione b = config;
  b[15] = static_cast<uint8_t>(b[15] & ~0x30);
  if (indice == 1) b[15] |= 0x10;
  if (indice == 2) b[15] |= 0x20;
  return b;
}

// With 4 cylinders, 0 2 1 3 is advanced at channel 1. Entries past the count are ignored, and a
// count of zero gives false.
bool TabellaAnticipata(const std::vector<int32_t>& tabella, int32_t cilindri) {
  for (int32_t c = 0; c < cilindri && c < static_cast<int32_t>(tabella.size()); ++c) {
    if (tabella[static_cast<size_t>(c)] != c) return true;
  }
  return false;
}

// For types 1 and 2 the table result is dropped, so they are not reported as advanced even when
// the table is permuted.
StatoAnticipo StatoSequenza(int32_t tipoIniezione, bool tabellaAnticipata) {
  if (tipoIniezione == 1) return {5, false};
  if (tipoIniezione == 2) return {6, false};
  return {7, tabellaAnticipata};
}

ListeGestione LeggiListe(const std::vector<std::string>& righe) {
  ListeGestione l;
  auto riga = [&](size_t i) -> std::optional<std::string> {
    if (i < righe.size()) return righe[i];
    return std::nullopt;
  };
  for (size_t i = 0; i < righe.size(); ++i) {
    const std::string& r = righe[i];
    const std::optional<std::string> r1 = riga(i + 1);
    if (!r1) break;  // a key on the last line has no values
    const std::optional<std::string> r2 = riga(i + 2);
    if (r == "[RPMperMaxPower]") {
      // A missing second line becomes an empty text, yet the key still counts as found.
      l.GiriBanda = {*r1, r2.value_or(std::string())};
      l.TrovatoGiriBanda = true;
    } else if (r == "[Isteresi rpm decelerazione]") {
      l.Isteresi = *r1;
      l.TrovatoIsteresi = true;
    } else if (r == "[RPMperMinPowerUPTH]") {
      l.GiriA = *r1;
      l.TrovatoGiriA = true;
    } else if (r == "[RPMperMinPower]") {
      l.GiriMinimo = *r1;
      l.TrovatoGiriMinimo = true;
    } else if (r == "[CmbNumIniettateRientro]") {
      l.NumIniettateRientro = *r1;
      l.TrovatoNumIniettate = true;
    } else if (r == "[cmbTempoInjBen]") {
      l.TempoInjBen = {*r1, r2.value_or(std::string())};
      l.TrovatoTempoInjBen = true;
    } else if (r == "[CONTRIBUTO]") {
      l.Contributo = *r1;
      l.TrovatoContributo = true;
    } else if (r == "[TMORTOINJ]") {
      l.TempoMorto = *r1;
      l.TrovatoTempoMorto = true;
    }
  }
  return l;
}

Voci VociDaLista(std::string_view testo) {
  Voci voci;
  // Without this return an empty text would give one empty entry. Empty items inside a text are
  // kept: "a||b" gives three.
  if (testo.empty()) return voci;
  size_t inizio = 0;
  while (true) {
    const size_t fine = testo.find('|', inizio);
    voci.emplace_back(testo.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio));
    if (fine == std::string_view::npos) break;
    inizio = fine + 1;
  }
  return voci;
}

// The items are read with "." and only the output uses sep: "1200|x|1500" with a comma gives "1,2"
// and "1,5". Dropped items shift the later indices, so these no longer match those of the source
// text.
Voci VociMillisecondi(std::string_view testo, std::string_view sep) {
  Voci voci;
  for (const std::string& v : VociDaLista(testo)) {
    const std::optional<double> n = Numeri::LeggiNumero(v, ".");
    if (n) voci.push_back(Numeri::TestoBreve(*n / 1000.0, sep));
  }
  return voci;
}

// passo must be above zero or the loop does not end. The end value appears only when a step lands
// on it: 5 up to 12 gives 0, 5, 10.
Voci VociPasso(int passo, int fino) {
  Voci voci;
  for (int v = 0; v <= fino; v += passo) voci.push_back(std::to_string(v));
  return voci;
}

// The two arrays go together by position. They are computed independently, so a lamp can be lit
// while not shown, and the caller must look at both. A byte15 of 0x50 shows the first two.
Lampade StatoLampade(uint8_t byte15, int32_t flag01, int32_t tabSmag, int32_t elemento5Blocco15) {
  Lampade l;
  l.Mostrata = {(byte15 & 0x30) != 0, (byte15 & 0x40) != 0, (byte15 & 0x80) != 0, (elemento5Blocco15 & 0x01) != 0};
  l.Accesa = {(flag01 & 0x40) != 0, (flag01 & 0x20) != 0, (tabSmag & 0x40) != 0, (tabSmag & 0x10) != 0};
  return l;
}

// ---- Petrol dead-time buttons ------------------------------------------------------

std::optional<uint8_t> PassoTempoMortoBenz(uint8_t byte1, int indice, const DefaultGestione& d,
                                           std::optional<uint8_t> predefinito) {
  const int32_t minimo = std::clamp<int32_t>(d.MinTempoMortoBenz, 0, 255);
  // Using minimo as the lower bound keeps the range valid for the clamps below, as std::clamp is
  // undefined when its limits are reversed. A pair of 60 and 48 becomes 60..60.
  const int32_t massimo = std::clamp<int32_t>(d.MaxTempoMortoBenz, minimo, 255);
  const int32_t attuale = byte1;
  int32_t nuovo = attuale;
  switch (indice) {
    case TDEAD_PIU:
      if (attuale >= massimo) return std::nullopt;
      // A byte below the range jumps straight to its lower limit: 3 with a minimum of 10 gives 10,
      // not 4.
      nuovo = std::clamp(attuale + 1, minimo, massimo);
      break;
    case TDEAD_MENO:
      if (attuale <= minimo) return std::nullopt;
      nuovo = std::clamp(attuale - 1, minimo, massimo);
      break;
    case TDEAD_DEFAULT:
      if (!predefinito) return std::nullopt;
      // The default is held to the range too: 60 with a maximum of 48 gives 48.
      nuovo = std::clamp<int32_t>(*predefinito, minimo, massimo);
      break;
    default: return std::nullopt;
  }
  if (nuovo == attuale) return std::nullopt;
  return static_cast<uint8_t>(nuovo);
}

std::optional<uint8_t> TempoMortoBenzDaFile(std::string_view percorso) {
  std::string riga;
  if (!ModMain::LeggiRigaDopoChiave(percorso, "[BLK_5]", riga)) return std::nullopt;
  const int sezione = FileConfigurazione::TrovaSezione("[BLK_5]");
  // VerificaSezione answers with a text, and anything but an empty one rejects the line before it
  // is decoded.
  if (sezione < 0 || riga.empty() || !FileConfigurazione::VerificaSezione(sezione, riga, nullptr, false).empty())
    return std::nullopt;
  const std::string dati = FileConfigurazione::DatiSezione(riga);
  if (dati.size() != 16) return std::nullopt;
  return static_cast<uint8_t>(dati[1]);
}

}  // namespace LogicaGestione
