/*
 * Turns the lines of a settings file into block and identity definitions, and reads or writes one
 * variable in a block's data bytes. CaricaDefinizioni gets the lines and AnalizzaDefinizioni scans
 * them for keys; the first rule broken ends the load with a reason in errore. FineVariabile ties
 * the two halves together: it sizes each block while parsing, and it is the length test
 * LeggiElemento and ScriviElemento make before they touch a byte. Nothing is kept between calls.
 */
#include "tools/ecusim/DefinizioniBlocchi.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"

namespace SimEcu {
namespace {

std::string Maiuscolo(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Rifila(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

// A whole number as the settings readers take it; 0 when the text is none.
int Intero(std::string_view testo) {
  std::string t = Rifila(testo);
  int v = 0;
  // from_chars stops at the first character it cannot use, so the end pointer is compared too:
  // "12" gives 12, while "12a", an empty text and a number too large for int give 0.
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

std::vector<std::string> Dividi(std::string_view s, char sep) {
  std::vector<std::string> parti;
  size_t i = 0;
  for (;;) {
    size_t j = s.find(sep, i);
    // Empty parts are kept, so a field keeps its index: "UB,,1" gives three parts, and an empty
    // text gives one empty part.
    parti.emplace_back(s.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  return parti;
}

TipoVariabile GenereDi(const std::string& tipo) {
  if (tipo == "UB") return TipoVariabile::UB;
  if (tipo == "SB") return TipoVariabile::SB;
  if (tipo == "UW") return TipoVariabile::UW;
  if (tipo == "SW") return TipoVariabile::SW;
  if (tipo == "SL") return TipoVariabile::SL;
  return TipoVariabile::Sconosciuto;
}

std::vector<Variabile> AnalizzaVariabili(std::string_view riga) {
  std::vector<Variabile> v;
  // An item with no fields, such as the one after a trailing ';', still takes a place in the list,
  // so the variables keep their positions in the row.
  for (const std::string& voce : Dividi(riga, ';')) {
    Variabile var;
    std::vector<std::string> campi = Dividi(voce, ',');
    if (campi.size() >= 1) var.Tipo = Rifila(campi[0]);
    if (campi.size() >= 3) {
      var.Offset = Intero(campi[1]);
      var.Moltiplicatore = Intero(campi[2]);
    } else {
      var.Tipo.clear();  // an item without its fields is an empty variable
    }
    var.Genere = GenereDi(var.Tipo);
    v.push_back(std::move(var));
  }
  return v;
}

const std::string* Riga(const std::vector<std::string>& righe, size_t i) { return i < righe.size() ? &righe[i] : nullptr; }

}  // namespace

// The result counts from the first data byte, frame position 6: a UB there gives 6 - 5 = 1, a UW 6
// - 4 = 2. An SL's offset lies one before its four bytes, so an SL at 5 gives 4.
int FineVariabile(const Variabile& v) {
  switch (v.Genere) {
    case TipoVariabile::UB:
    case TipoVariabile::SB: return v.Offset - 5;
    case TipoVariabile::UW:
    case TipoVariabile::SW: return v.Offset - 4;
    case TipoVariabile::SL: return v.Offset - 1;
    default: return 0;
  }
}

std::optional<Definizioni> AnalizzaDefinizioni(const std::vector<std::string>& righe, std::string& errore) {
  Definizioni d;
  // The index moves one line at a time even after a key, and Riga gives null past the end, so an
  // entry cut short by the end of the lines keeps its default values.
  for (size_t i = 0; i < righe.size(); ++i) {
    std::string chiave = Maiuscolo(righe[i]);
    if (chiave == "[MSG]") {
      DefinizioneBlocco b;
      b.Numero = static_cast<int>(d.Blocchi.size());
      if (auto r = Riga(righe, i + 1)) b.Id = Intero(*r);
      if (auto r = Riga(righe, i + 2)) b.Nome = *r;
      if (auto r = Riga(righe, i + 3)) b.Richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(Rifila(*r));
      if (auto r = Riga(righe, i + 7)) b.Variabili = AnalizzaVariabili(*r);
      // Without a request start byte and a fourth byte the command stays unset, and the duplicate
      // test below skips the block.
      if (b.Richiesta.size() >= 4 && static_cast<uint8_t>(b.Richiesta[0]) == TramaEcu::INIZIO_RICHIESTA)
        b.ComandoLettura = static_cast<uint8_t>(b.Richiesta[3]);
      for (const Variabile& v : b.Variabili) {
        if (v.Genere == TipoVariabile::Sconosciuto) continue;
        if (v.Offset < TramaEcu::POS_DATI_RISPOSTA - (v.Genere == TipoVariabile::SL ? 1 : 0)) {
          errore = "block " + std::to_string(b.Numero) + " (" + b.Nome + "): variable at offset " +
                   std::to_string(v.Offset) + " lies before the data";
          return std::nullopt;
        }
        // The furthest end decides, so order and gaps do not matter: a UB at 6 and a UW at 9 give
        // 5 data bytes.
        b.LunghezzaDati = std::max(b.LunghezzaDati, FineVariabile(v));
      }
      if (b.LunghezzaDati > TramaEcu::MAX_DATI_RISPOSTA) {
        errore = "block " + std::to_string(b.Numero) + " (" + b.Nome + "): " + std::to_string(b.LunghezzaDati) +
                 " data bytes, more than a reply carries";
        return std::nullopt;
      }
      d.Blocchi.push_back(std::move(b));
    } else if (chiave == "[FIRMWARE]" || chiave == "[VERSIONEECUFAULT]") {
      VoceIdentita v;
      if (auto r = Riga(righe, i + 1))
        v.Identita = ModGlobFunct::ConvertiEsadecimaleInTesto(chiave == "[FIRMWARE]" ? *r : Rifila(*r));
      if (auto r = Riga(righe, i + 2)) v.Famiglia = Intero(*r);
      (chiave == "[FIRMWARE]" ? d.Firmware : d.EcuFault).push_back(std::move(v));
    }
  }
  // Holds the first block seen for each read command; emplace leaves that entry in place, so the
  // message can name both blocks.
  std::map<uint8_t, int> letture;
  for (const DefinizioneBlocco& b : d.Blocchi) {
    if (!b.ComandoLettura) continue;
    auto [it, nuovo] = letture.emplace(*b.ComandoLettura, b.Numero);
    if (!nuovo) {
      errore = "blocks " + std::to_string(it->second) + " and " + std::to_string(b.Numero) +
               " are read by the same command " + ModGlobFunct::ConvertiTestoInEsadecimale(std::string(1, static_cast<char>(*b.ComandoLettura)));
      return std::nullopt;
    }
  }
  return d;
}

std::optional<Definizioni> CaricaDefinizioni(const std::string& percorso, std::string& errore) {
  auto righe = ModCript::LeggiFileImpostazioni(percorso);
  if (!righe) {
    errore = "cannot read the settings file " + percorso;
    return std::nullopt;
  }
  auto d = AnalizzaDefinizioni(*righe, errore);
  if (!d) errore = percorso + ": " + errore;
  return d;
}

std::optional<int64_t> LeggiElemento(std::string_view dati, const Variabile& v) {
  int fine = FineVariabile(v);
  if (fine <= 0 || static_cast<size_t>(fine) > dati.size()) return std::nullopt;
  auto b = [&](int pos) { return static_cast<uint8_t>(dati[static_cast<size_t>(pos - TramaEcu::POS_DATI_RISPOSTA)]); };
  const int p = v.Offset;
  switch (v.Genere) {
    case TipoVariabile::UB: return b(p);
    case TipoVariabile::SB: return static_cast<int8_t>(b(p));
    case TipoVariabile::UW: return b(p) | (b(p + 1) << 8);
    case TipoVariabile::SW: return static_cast<int16_t>(b(p) | (b(p + 1) << 8));
    case TipoVariabile::SL: {
      // With P = 5 and data 12 34 56 78 (hex), P+2 gives the low byte 34, and the result is
      // 56781234 hex.
      uint32_t u = static_cast<uint32_t>(b(p + 2)) | static_cast<uint32_t>(b(p + 1)) << 8 |
                   static_cast<uint32_t>(b(p + 4)) << 16 | static_cast<uint32_t>(b(p + 3)) << 24;
      return static_cast<int32_t>(u);
    }
    default: return std::nullopt;
  }
}

bool ScriviElemento(std::string& dati, const Variabile& v, int64_t valore) {
  int fine = FineVariabile(v);
  if (fine <= 0 || static_cast<size_t>(fine) > dati.size()) return false;
  auto metti = [&](int pos, uint64_t x) {
    dati[static_cast<size_t>(pos - TramaEcu::POS_DATI_RISPOSTA)] = static_cast<char>(x & 0xFF);
  };
  // Conversion to unsigned keeps the two's complement bits, so -2 in an SW is stored as the bytes
  // FE FF (hex), and 300 in a UB as 44 (decimal).
  const uint64_t u = static_cast<uint64_t>(valore);
  const int p = v.Offset;
  switch (v.Genere) {
    case TipoVariabile::UB:
    case TipoVariabile::SB: metti(p, u); return true;
    case TipoVariabile::UW:
    case TipoVariabile::SW:
      metti(p, u);
      metti(p + 1, u >> 8);
      return true;
    case TipoVariabile::SL:
      metti(p + 2, u);
      metti(p + 1, u >> 8);
      metti(p + 4, u >> 16);
      metti(p + 3, u >> 24);
      return true;
    default: return false;
  }
}

}  // namespace SimEcu
