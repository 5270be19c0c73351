// The configuration file's text: its writer, its encodings and its checked reader.

#include "secondline/files/FileConfigurazioneZU740.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "secondline/link/ModGlobFunct.h"

namespace FileConfigurazioneZU740 {
namespace {

// Corrections are held to -100..100 whatever the table.
constexpr int32_t CORREZIONE_MASSIMA = 100;
// The temperature axis takes the range of a signed byte.
constexpr int32_t ASSE_TEMPERATURA_MINIMO = -128;
constexpr int32_t ASSE_TEMPERATURA_MASSIMO = 127;

int32_t Limita(int32_t v, int32_t minimo, int32_t massimo) { return std::clamp(v, minimo, massimo); }

// Entries alternate axis point and correction, so the table needs an even size. The clamping is
// done in place.
void LimitaCoppie(TabellaCompensazione& t, int32_t asseMinimo, int32_t asseMassimo) {
  for (size_t i = 0; i < t.size(); i += 2) {
    t[i] = Limita(t[i], asseMinimo, asseMassimo);
    t[i + 1] = Limita(t[i + 1], -CORREZIONE_MASSIMA, CORREZIONE_MASSIMA);
  }
}

// -127..127 as its two's-complement byte; any other value, -128 included, as 0.
char ByteSegnato(int32_t v) {
  if (v < -127 || v > 127) return 0;
  // For example, -5 becomes 251, the byte FB, which DecodificaCompensazioneTemperatura reads back
  // as -5.
  return static_cast<char>(static_cast<uint8_t>(v < 0 ? v + 256 : v));
}

// The file's lines; a final line end gives no extra empty line.
std::vector<std::string> Righe(std::string_view testo) {
  std::vector<std::string> righe = ModCript::DividiRighe(testo);
  if (!righe.empty() && righe.back().empty()) righe.pop_back();
  return righe;
}

// The sections as they stand in the file, before they are checked.
struct Sezioni {
  // An absent value means the section was not found, which is different from an empty data line;
  // Esadecimale reports the two differently.
  std::optional<std::string> B2, B3, Blk7, CompTempGas, CompTempRid, CompPress, CompSmag, CampioniCorretti;
  std::optional<std::vector<std::string>> Cor;
};

// Walks the lines once with a shared index and checks no content. Unknown lines are skipped, among
// them the [BLK2] and [BLK3] headers, because those blocks are recognised by the prefix of their
// own line. When a section is repeated, the last one counts.
Sezioni TrovaSezioni(std::string_view testo) {
  const std::vector<std::string> righe = Righe(testo);
  Sezioni s;
  size_t i = 0;
  // The line after a header: its data line, as it stands.
  auto datiDopo = [&](std::optional<std::string>& sezione) {
    if (i < righe.size()) {
      // Consuming the line here keeps it from being taken for a header. It is stored untrimmed, so
      // a trailing blank later fails the length check.
      sezione = righe[i++];
    } else {
      // A header on the last line has no data and also discards an earlier section of the same
      // name.
      sezione.reset();
    }
  };
  while (i < righe.size()) {
    const std::string_view r = ModGlobFunct::Rifila(righe[i++]);
    if (r.empty()) continue;
    if (r.substr(0, 2) == "B2") {
      s.B2 = std::string(r.substr(2));
    } else if (r.substr(0, 2) == "B3") {
      s.B3 = std::string(r.substr(2));
    } else if (r == "[BLK7]") {
      datiDopo(s.Blk7);
    } else if (r == "[BLKCompTempGas]") {
      datiDopo(s.CompTempGas);
    } else if (r == "[BLKCompTempRid]") {
      datiDopo(s.CompTempRid);
    } else if (r == "[BLKCompPress]") {
      datiDopo(s.CompPress);
    } else if (r == "[BLKCompSmag]") {
      datiDopo(s.CompSmag);
    } else if (r == "[SMPL_GAS1]") {
      datiDopo(s.CampioniCorretti);
    } else if (r == "[INFO]" || r == "[SMPL_BNZ0]" || r == "[SMPL_BNZ1]" || r == "[SMPL_GAS0]") {
      // Not used here, but their data line is theirs: a sample table that begins with
      // the byte B2 or B3 is no block line.
      std::optional<std::string> ignorata;
      datiDopo(ignorata);
    } else if (r == "[COR]") {
      // Starts an empty list, so a header with nothing after it still counts as present. The lines
      // that follow are taken without looking at them, even if one is a header.
      s.Cor.emplace();
      while (s.Cor->size() < VOCI_CORREZIONE && i < righe.size()) s.Cor->push_back(righe[i++]);
    }
  }
  return s;
}

using Id = MessaggiFileZU740::IdMessaggioFile;

// A section header and the block line it stands for ("B2", or none).
struct NomeSezione {
  const char* Intestazione;
  const char* Riga = "";
};

// A hexadecimal section of exactly `cifre` digits (or, with vuotoAmmesso, an empty
// one), as bytes; false with the fault otherwise.
bool Esadecimale(const std::optional<std::string>& sezione, NomeSezione nome, size_t cifre, bool vuotoAmmesso,
                 std::string& byte, GuastoFileConfigurazione& guasto) {
  // Only a section that is present and empty passes here; a missing one is a fault even with
  // vuotoAmmesso.
  if (sezione && vuotoAmmesso && sezione->empty()) {
    byte.clear();
    return true;
  }
  // The length is compared in digits, two per byte, and must match exactly. On success guasto is
  // left as it was.
  if (!sezione || sezione->size() != cifre || !ModGlobFunct::SoloEsadecimale(*sezione)) {
    if (sezione) {
      guasto.Messaggio = vuotoAmmesso ? Id::ConfigNonEsadecimaleNeVuota : Id::ConfigNonEsadecimale;
    } else {
      guasto.Messaggio = vuotoAmmesso ? Id::ConfigSezioneMancanteOVuota : Id::ConfigSezioneMancante;
    }
    guasto.Sezione = nome.Intestazione;
    guasto.RigaBlocco = nome.Riga;
    guasto.Attese = cifre;
    return false;
  }
  byte = ModGlobFunct::ConvertiEsadecimaleInTesto(*sezione);
  return true;
}

// Returns false so that Leggi can fill in the fault and leave in one statement.
bool GuastoCorrezione(Id messaggio, size_t voce, GuastoFileConfigurazione& guasto) {
  guasto.Messaggio = messaggio;
  guasto.Sezione = "[COR]";
  guasto.Attese = VOCI_CORREZIONE;
  guasto.Voce = voce;
  return false;
}

}  // namespace

// One byte per entry. The caller's table is clamped too, so it afterwards holds the limited
// values.
std::string CodificaCompensazioneTemperatura(TabellaCompensazione& tabella) {
  LimitaCoppie(tabella, ASSE_TEMPERATURA_MINIMO, ASSE_TEMPERATURA_MASSIMO);
  std::string dati;
  for (int32_t v : tabella) dati.push_back(ByteSegnato(v));
  return dati;
}

// Two bytes per entry, low byte first: 300 is 012C and is written as 2C01. The table is clamped in
// place, with the axis starting at 0.
std::string CodificaCompensazioneParola(TabellaCompensazione& tabella, int32_t asseMassimo) {
  LimitaCoppie(tabella, 0, asseMassimo);
  std::string esadecimale;
  for (int32_t v : tabella) {
    std::string parola = ModGlobFunct::ConvertiInteroInEsadecimale(v);
    // The size is capped at 4 because the unsigned subtraction would otherwise wrap to a huge
    // count of zeros.
    parola.insert(0, 4 - std::min<size_t>(parola.size(), 4), '0');
    esadecimale += ModGlobFunct::InvertiByteEsadecimali(parola);
  }
  return ModGlobFunct::ConvertiEsadecimaleInTesto(esadecimale);
}

TabellaCompensazione DecodificaCompensazioneTemperatura(std::string_view dati) {
  TabellaCompensazione t{};
  // The cast through int8_t restores the sign. Short data leaves the remaining entries at 0, and
  // surplus bytes are ignored.
  for (size_t i = 0; i < t.size() && i < dati.size(); ++i) t[i] = static_cast<int8_t>(static_cast<uint8_t>(dati[i]));
  return t;
}

TabellaCompensazione DecodificaCompensazioneParola(std::string_view dati) {
  TabellaCompensazione t{};
  // Both bytes of a word must be there, so an odd last byte is dropped.
  for (size_t i = 0; i < t.size() && 2 * i + 1 < dati.size(); ++i) {
    const auto basso = static_cast<uint8_t>(dati[2 * i]);
    const auto alto = static_cast<uint8_t>(dati[2 * i + 1]);
    // 2C 01 gives 44 + 256 = 300, and FB FF gives -5 through the 16-bit sign.
    t[i] = static_cast<int16_t>(static_cast<uint16_t>(basso | alto << 8));
  }
  return t;
}

std::string TestoCorrezione(float valore, std::string_view separatore) {
  char buf[32];
  // Seven significant digits at most, with an exponent for very large or very small values.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(valore));
  std::string t = buf;
  if (t == "-0") t = "0";
  const size_t punto = t.find('.');
  if (punto != std::string::npos) t.replace(punto, 1, separatore);
  // A blank takes the place of the minus sign: 1.5 gives " 1.5 " and -0.25 gives "-0.25 ".
  return (t[0] == '-' ? "" : " ") + t + " ";
}

std::optional<float> LeggiCorrezione(std::string_view riga) {
  std::string t(ModGlobFunct::Rifila(riga));
  for (char& ch : t) {
    // Files written with either decimal separator can be read, since from_chars knows only the
    // point.
    if (ch == ',') ch = '.';
  }
  if (t.empty()) return std::nullopt;
  const char* inizio = t.data();
  // from_chars does not accept a leading plus sign.
  if (*inizio == '+') ++inizio;
  double v = 0;
  const auto esito = std::from_chars(inizio, t.data() + t.size(), v);
  // The whole text must be consumed, so "1.5x" is refused. The finite test is needed because
  // from_chars also accepts "inf" and "nan".
  if (esito.ec != std::errc() || esito.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  // Just under the largest float, because converting a double beyond the float range is undefined.
  if (std::fabs(v) > 3.4e38) return std::nullopt;
  return static_cast<float>(v);
}

std::string RigaInformazioni(std::string_view titolo, std::string_view dataOra) {
  return std::string(RILASCIO) + " " + std::string(titolo) + ", file created " + std::string(dataOra);
}

// Writes the text that Leggi and LeggiCampioni read back. The hexadecimal blocks go out at the
// length they have, while Leggi insists on exact lengths, so the caller must supply them complete.
std::string Componi(const DatiFileConfigurazione& d, std::string_view titolo, std::string_view dataOra,
                    std::string_view separatore) {
  auto hex = [](std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); };
  auto campioni = [&](size_t k) {
    std::string b = d.Campioni[k].substr(0, LUNGHEZZA_CAMPIONI);
    // Samples are cut or padded with zeros to the fixed length, so even an empty sample block
    // gives a full data line.
    b.resize(LUNGHEZZA_CAMPIONI, '\0');
    return hex(b);
  };
  const std::vector<std::string> righe = {
      "[INFO]",           RigaInformazioni(titolo, dataOra),
      "[BLK2]",           "B2" + hex(d.Blocco2),
      "[BLK3]",           "B3" + hex(d.Blocco3),
      "[BLK7]",           hex(d.Blocco7),
      "[BLKCompTempGas]", hex(d.CompTempGas),
      "[BLKCompTempRid]", hex(d.CompTempRid),
      "[BLKCompPress]",   hex(d.CompPress),
      "[BLKCompSmag]",    hex(d.CompSmag),
      "[SMPL_BNZ0]",      campioni(CAMPIONI_BENZINA),
      "[SMPL_BNZ1]",      campioni(CAMPIONI_STORICO),
      "[SMPL_GAS0]",      campioni(CAMPIONI_GAS),
      "[SMPL_GAS1]",      campioni(CAMPIONI_CORRETTI),
      "[COR]",
  };
  std::string testo;
  for (const std::string& r : righe) testo += r + "\r\n";
  // The values must come straight after [COR], the last header, because the reader takes the lines
  // that follow it as they come.
  for (float v : d.Correzione) testo += TestoCorrezione(v, separatore) + "\r\n";
  return testo;
}

TipoFile TipoDaPercorso(std::string_view percorso) {
  // A path shorter than three characters is taken whole. The dot is not required, so a name that
  // merely ends in "xar" counts as well.
  std::string coda(percorso.substr(percorso.size() >= 3 ? percorso.size() - 3 : 0));
  for (char& ch : coda) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (coda == "xar") return TipoFile::Xar;
  if (coda == "tzv") return TipoFile::Tzv;
  return TipoFile::Altro;
}

std::string TestoGuasto(const DizionarioSecondaLinea& d, const GuastoFileConfigurazione& g) {
  using MessaggiFileZU740::Testo;
  // For a section with its own block line, header and line name are first joined into one text,
  // which then fills the section's place in the message.
  const std::string sezione = g.RigaBlocco.empty() ? g.Sezione
                                                   : Testo(d, Id::ConfigRigaBlocco, {g.Sezione, g.RigaBlocco});
  const std::string attese = std::to_string(g.Attese);
  // The correction entry is a part of the entry messages alone: a text is taken only
  // when it places every part it is given.
  if (g.Messaggio == Id::ConfigCorrezioneNonNumero || g.Messaggio == Id::ConfigCorrezioneMancante)
    return Testo(d, g.Messaggio, {sezione, attese, std::to_string(g.Voce)});
  return Testo(d, g.Messaggio, {sezione, attese});
}

// Checks the sections in a fixed order and stops at the first fault, so guasto describes the first
// in that order, not in the file. The result is built in a local object, and contenuto stays
// untouched on failure.
bool Leggi(std::string_view testo, ContenutoFileConfigurazione& contenuto, GuastoFileConfigurazione& guasto) {
  const Sezioni s = TrovaSezioni(testo);
  ContenutoFileConfigurazione c;
  DatiFileConfigurazione& d = c.Dati;
  GuastoFileConfigurazione& g = guasto;
  if (!Esadecimale(s.B2, {"[BLK2]", "B2"}, 2 * LUNGHEZZA_BLOCCO2, false, d.Blocco2, g) ||
      !Esadecimale(s.B3, {"[BLK3]", "B3"}, 2 * LUNGHEZZA_BLOCCO3, false, d.Blocco3, g) ||
      !Esadecimale(s.Blk7, {"[BLK7]"}, 2 * LUNGHEZZA_BLOCCO7, true, d.Blocco7, g) ||
      !Esadecimale(s.CompTempGas, {"[BLKCompTempGas]"}, 2 * VOCI_COMPENSAZIONE, false, d.CompTempGas, g) ||
      !Esadecimale(s.CompTempRid, {"[BLKCompTempRid]"}, 2 * VOCI_COMPENSAZIONE, false, d.CompTempRid, g) ||
      !Esadecimale(s.CompPress, {"[BLKCompPress]"}, 4 * VOCI_COMPENSAZIONE, false, d.CompPress, g))
    return false;
  // This section may be absent, and the flag tells the caller so; when present it must be valid
  // like the others.
  c.HaCompSmag = s.CompSmag.has_value();
  if (c.HaCompSmag && !Esadecimale(s.CompSmag, {"[BLKCompSmag]"}, 4 * VOCI_COMPENSAZIONE, false, d.CompSmag, g))
    return false;
  // Like the other sample sections, the corrected samples may be left out: the load
  // then sends zeros. One that is there must be whole.
  if (!s.CampioniCorretti) {
    d.Campioni[CAMPIONI_CORRETTI].assign(LUNGHEZZA_CAMPIONI, '\0');
  } else if (!Esadecimale(s.CampioniCorretti, {"[SMPL_GAS1]"}, 2 * LUNGHEZZA_CAMPIONI, false,
                          d.Campioni[CAMPIONI_CORRETTI], g)) {
    return false;
  }
  if (!s.Cor) return GuastoCorrezione(Id::ConfigCorrezioniMancanti, 0, g);
  for (size_t k = 0; k < VOCI_CORREZIONE; ++k) {
    // A list that is too short gives no value here, and the next check reports it as missing
    // rather than as not a number. With n lines present, the entry reported is n, counted from 0.
    const std::optional<float> v = k < s.Cor->size() ? LeggiCorrezione((*s.Cor)[k]) : std::nullopt;
    if (!v)
      return GuastoCorrezione(k < s.Cor->size() ? Id::ConfigCorrezioneNonNumero : Id::ConfigCorrezioneMancante, k, g);
    d.Correzione[k] = *v;
  }
  contenuto = std::move(c);
  return true;
}

// Unlike Leggi, this reports no fault: a sample block whose header or data line is missing stays
// all zeros.
std::array<std::string, 4> LeggiCampioni(std::string_view testo) {
  static constexpr const char* INTESTAZIONI[4] = {"[SMPL_BNZ0]", "[SMPL_BNZ1]", "[SMPL_GAS0]", "[SMPL_GAS1]"};
  std::array<std::string, 4> campioni;
  for (std::string& b : campioni) b.assign(LUNGHEZZA_CAMPIONI, '\0');
  const std::vector<std::string> righe = Righe(testo);
  for (size_t i = 0; i < righe.size(); ++i) {
    for (size_t k = 0; k < 4; ++k) {
      // Headers must match exactly, without trimming, and one on the last line is ignored for lack
      // of data.
      if (righe[i] != INTESTAZIONI[k] || i + 1 >= righe.size()) continue;
      // Advancing i steps over the data line, and the break below keeps it from being compared
      // with the remaining headers.
      const std::string byte = ModGlobFunct::ConvertiEsadecimaleInTesto(righe[++i]);
      // Overwrites the start of the zeroed block in place, so the length stays fixed: shorter data
      // keeps a tail of zeros, and longer data is cut.
      campioni[k].replace(0, std::min(byte.size(), LUNGHEZZA_CAMPIONI), byte, 0, LUNGHEZZA_CAMPIONI);
      break;
    }
  }
  return campioni;
}

}  // namespace FileConfigurazioneZU740
