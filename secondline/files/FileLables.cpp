#include "secondline/files/FileLables.h"

#include <charconv>
#include <cmath>

#include "secondline/link/ModGlobFunct.h"

namespace FileLables {
namespace {

bool UgualeSenzaMaiuscole(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto minuscola = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (minuscola(a[i]) != minuscola(b[i])) return false;
  }
  return true;
}

// A decimal number, with an optional sign and fraction ('.' as its separator).
std::optional<double> Numero(std::string_view t) {
  t = ModGlobFunct::Rifila(t, " \t");
  if (t.empty()) return std::nullopt;
  double v = 0;
  const char* fine = t.data() + t.size();
  const auto [p, ec] = std::from_chars(t.front() == '+' ? t.data() + 1 : t.data(), fine, v);
  if (ec != std::errc() || p != fine || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> Booleano(std::string_view t) {
  t = ModGlobFunct::Rifila(t, " \t");
  if (UgualeSenzaMaiuscole(t, "True")) return true;
  if (UgualeSenzaMaiuscole(t, "False")) return false;
  if (const auto n = Numero(t)) return *n != 0;
  return std::nullopt;
}

std::optional<int64_t> Colore(std::string_view t) {
  t = ModGlobFunct::Rifila(t, " \t");
  uint64_t v = 0;
  if (t.size() > 2 && (t[0] == '&') && (t[1] == 'H' || t[1] == 'h')) {
    std::string_view cifre = t.substr(2);
    if (!cifre.empty() && cifre.back() == '&') cifre.remove_suffix(1);
    if (cifre.empty() || cifre.size() > 8) return std::nullopt;
    const auto [p, ec] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), v, 16);
    if (ec != std::errc() || p != cifre.data() + cifre.size()) return std::nullopt;
  } else {
    if (t.empty() || t.size() > 10) return std::nullopt;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  }
  // &H00BBGGRR, or a system colour by its index.
  if (v <= 0x00FFFFFFu) return static_cast<int64_t>(v);
  if ((v & 0xFFFFFF00u) == 0x80000000u && (v & 0xFFu) <= 0x18u) return static_cast<int64_t>(v);
  return std::nullopt;
}

constexpr std::pair<const char*, Proprieta> CHIAVI[] = {
    {"[Visible]", Proprieta::Visible},     {"[Width]", Proprieta::Width},
    {"[Height]", Proprieta::Height},       {"[Top]", Proprieta::Top},
    {"[Left]", Proprieta::Left},           {"[Alignment]", Proprieta::Alignment},
    {"[BackColor]", Proprieta::BackColor}, {"[ForeColor]", Proprieta::ForeColor},
};

// Reads a block from the item after its start marker up to its end marker (or the
// end of the file); returns the position after it.
size_t LeggiBlocco(const std::vector<std::string>& e, size_t i, const char* fineBlocco,
                   const std::vector<Controllo>& registro, std::vector<Impostazione>& fuori) {
  while (i < e.size()) {
    const std::string& voce = e[i++];
    if (voce == fineBlocco) return i;
    if (voce != "[Name]") continue;
    // The name, an item not checked ("[Index]"), the index.
    if (i + 2 >= e.size()) return e.size();
    const std::string nome = e[i];
    const std::string indice = e[i + 2];
    i += 3;
    const std::optional<size_t> bersaglio = Bersaglio(registro, nome, indice);
    // Without a target the record's items are skipped as the block's own.
    if (!bersaglio) continue;
    while (i < e.size()) {
      const std::string& chiave = e[i++];
      if (chiave == "[EndName]") break;
      for (const auto& [testo, p] : CHIAVI) {
        if (chiave != testo) continue;
        if (i >= e.size()) return e.size();  // no value at the end of the file
        if (const auto v = Valore(p, e[i])) fuori.push_back({*bersaglio, p, *v});
        ++i;
        break;
      }
    }
  }
  return i;
}

Letto Leggi(const std::optional<std::string>& testo, const std::vector<Controllo>& registro, bool principale) {
  Letto l;
  if (!principale) l.CmdViewVisibile = std::nullopt;
  if (!testo) return l;
  l.FilePresente = true;
  const std::vector<std::string> e = Elementi(*testo);
  const char* inizio = principale ? "[Sessione pagina Principale]" : "[Sessione pagina Barra Stato Macchina]";
  const char* fine = principale ? "[Fine pagina Principale]" : "[Fine pagina Barra Stato Macchina]";
  size_t i = 0;
  while (i < e.size()) {
    const std::string& voce = e[i++];
    if (voce == inizio) {
      i = LeggiBlocco(e, i, fine, registro, l.Impostazioni);
    } else if (principale && voce == "[pagina Map-F7]") {
      if (i >= e.size()) break;
      if (const auto b = Booleano(e[i])) {
        l.MappaVisibile = *b;
        l.SchedePerRiga = *b ? 3 : 2;
      } else {
        l.SchedePerRiga = 2;
      }
      ++i;
    } else if (principale && voce == "[Osci Scope]") {
      if (i >= e.size()) break;
      if (const auto b = Booleano(e[i])) l.CmdViewVisibile = *b;
      ++i;
    }
  }
  return l;
}

}  // namespace

std::vector<std::string> Elementi(std::string_view testo) {
  std::vector<std::string> e;
  size_t i = 0;
  const size_t n = testo.size();
  while (i < n) {
    // Blanks before the item.
    while (i < n && (testo[i] == ' ' || testo[i] == '\t')) ++i;
    if (i < n && testo[i] == '"') {
      const size_t chiusa = testo.find('"', i + 1);
      const size_t fine = chiusa == std::string_view::npos ? n : chiusa;
      e.emplace_back(testo.substr(i + 1, fine - i - 1));
      i = fine == n ? n : fine + 1;
      // Up to the item's end: a comma or the line's end.
      while (i < n && testo[i] != ',' && testo[i] != '\r' && testo[i] != '\n') ++i;
    } else {
      size_t fine = i;
      while (fine < n && testo[fine] != ',' && testo[fine] != '\r' && testo[fine] != '\n') ++fine;
      e.emplace_back(ModGlobFunct::Rifila(testo.substr(i, fine - i), " \t"));
      i = fine;
    }
    if (i < n && testo[i] == ',') {
      ++i;
      // A comma at a line's end leaves no empty item behind.
      continue;
    }
    if (i < n && testo[i] == '\r') ++i;
    if (i < n && testo[i] == '\n') ++i;
  }
  return e;
}

std::optional<size_t> Bersaglio(const std::vector<Controllo>& registro, const std::string& nome,
                                const std::string& indice) {
  std::optional<int64_t> n;
  if (const auto v = Numero(indice); v && *v == std::floor(*v) && std::abs(*v) < 1e9) n = static_cast<int64_t>(*v);
  const bool primo = !n || *n < 0;
  for (size_t i = 0; i < registro.size(); ++i) {
    const Controllo& c = registro[i];
    if (c.Nome != nome) continue;
    if (primo || !c.Indice || *c.Indice == *n) return i;
  }
  return std::nullopt;
}

std::optional<int64_t> Valore(Proprieta p, std::string_view testo) {
  switch (p) {
    case Proprieta::Visible: {
      const auto b = Booleano(testo);
      if (!b) return std::nullopt;
      return *b ? 1 : 0;
    }
    case Proprieta::BackColor:
    case Proprieta::ForeColor: return Colore(testo);
    default: break;
  }
  const auto v = Numero(testo);
  if (!v) return std::nullopt;
  const int64_t t = static_cast<int64_t>(std::llround(*v));
  switch (p) {
    case Proprieta::Width:
    case Proprieta::Height:
      if (t < 0 || t > 32767) return std::nullopt;
      return t;
    case Proprieta::Top:
    case Proprieta::Left:
      if (t < -32768 || t > 32767) return std::nullopt;
      return t;
    case Proprieta::Alignment:
      if (*v != static_cast<double>(t) || t < 0 || t > 2) return std::nullopt;
      return t;
    default: return std::nullopt;
  }
}

Letto LeggiLablesPrincipale(const std::optional<std::string>& testo, const std::vector<Controllo>& registro) {
  return Leggi(testo, registro, true);
}

Letto LeggiLablesBarraStato(const std::optional<std::string>& testo, const std::vector<Controllo>& registro) {
  return Leggi(testo, registro, false);
}

}  // namespace FileLables
