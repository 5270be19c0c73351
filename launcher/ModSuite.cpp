#include "launcher/ModSuite.h"

#include <functional>
#include <limits>
#include <map>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"

namespace Corvane {
namespace {

std::string Maiuscolo(std::string_view s) {
  std::string u(s);
  for (char& c : u) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return u;
}

std::string_view Rifila(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::string NelFolder(const std::string& cartella, std::string_view valore) {
  return cartella + "\\" + std::string(valore);
}

// The conversions of the value lines; nothing when the value does not convert.
std::optional<int32_t> Numero32(std::string_view v) {
  auto n = ModSuite::LeggiNumero(v);
  if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(*n);
}
std::optional<uint8_t> Byte(std::string_view v) {
  auto n = ModSuite::LeggiNumero(v);
  if (!n || *n < 0 || *n > 255) return std::nullopt;
  return static_cast<uint8_t>(*n);
}
std::optional<int32_t> Pixel(std::string_view v) {
  auto n = ModSuite::LeggiNumero(v);
  if (!n) return std::nullopt;
  int64_t t = *n * 15;
  if (t < std::numeric_limits<int32_t>::min() || t > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(t);
}
std::optional<bool> Flag1(std::string_view v) {
  auto b = Byte(v);
  if (!b) return std::nullopt;
  return *b == 1;
}
std::optional<bool> FlagNonZero(std::string_view v) {
  auto n = ModSuite::LeggiNumero(v);
  if (!n) return std::nullopt;
  return *n != 0;
}
std::string FileNelFolder(const std::string& cartella, std::string_view v) {
  std::string p = NelFolder(cartella, v);
  return ModGlobFunct::EsisteFile(p) ? p : std::string(NESSUN_FILE);
}
std::string FileComeScritto(std::string_view v) {
  return ModGlobFunct::EsisteFile(v) ? std::string(v) : std::string(NESSUN_FILE);
}

// One window key: false when its value does not convert (the reading ends).
using Conversione = std::function<bool(std::string_view)>;

template <typename T, typename F>
Conversione In(T& campo, F converti) {
  return [&campo, converti](std::string_view v) {
    auto r = converti(v);
    if (!r) return false;
    campo = static_cast<T>(*r);
    return true;
  };
}

}  // namespace

namespace ModSuite {

std::optional<int64_t> LeggiNumero(std::string_view testo) {
  std::string_view t = Rifila(testo);
  if (t.size() > 2 && (t[0] == '&') && (t[1] == 'H' || t[1] == 'h')) {
    std::string_view h = t.substr(2);
    if (h.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : h) {
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<uint32_t>(d);
    }
    // A hexadecimal literal is a 32-bit pattern: &HFFFFFFFF is -1.
    return static_cast<int64_t>(static_cast<int32_t>(v));
  }
  size_t i = 0;
  bool negativo = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
  if (i >= t.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    v = v * 10 + (t[i] - '0');
    if (v > (int64_t{1} << 40)) return std::nullopt;
  }
  return negativo ? -v : v;
}

bool LeggiLauncherIni(const std::string& percorso, const std::string& cartella, RecImpostazioniSuite& impostazioni,
                      std::vector<RecStrumentoSuite>& strumenti) {
  if (!ModGlobFunct::EsisteFile(percorso)) return false;
  auto letto = ModCript::LeggiFileImpostazioni(percorso);
  if (!letto) return false;
  const std::vector<std::string>& righe = *letto;

  RecImpostazioniSuite& s = impostazioni;
  s = RecImpostazioniSuite();
  s.FileIcona = NelFolder(cartella, "Fenlor.ico");
  strumenti.clear();
  bool risultato = false;

  const std::map<std::string, Conversione> chiavi = {
      {"[NAME]", [&](std::string_view v) { s.Nome = v; return true; }},
      {"[ICON]", [&](std::string_view v) { s.FileIcona = FileNelFolder(cartella, v); return true; }},
      {"[VER]", [&](std::string_view v) { s.Versione = v; return true; }},
      {"[WIN_X]", In(s.Larghezza, Pixel)},
      {"[WIN_Y]", In(s.Altezza, Pixel)},
      {"[WIN_FULL]", In(s.SchermoIntero, Flag1)},
      {"[FONT_NAME]", [&](std::string_view v) { s.NomeFont = v; return true; }},
      {"[FONT_SIZE]", In(s.DimensioneFont, Byte)},
      {"[BORDER_COLOR]", In(s.ColoreBordo, Numero32)},
      {"[PIC_BACK_FILE]", [&](std::string_view v) { s.FileSfondo = FileNelFolder(cartella, v); return true; }},
      {"[PIC_BACK_POS]", In(s.PosizioneSfondo, Byte)},
      {"[BACK_COLOR]", In(s.ColoreSfondo, Numero32)},
      {"[PIC_LOGO_FILE]", [&](std::string_view v) { s.FileLogo = FileNelFolder(cartella, v); return true; }},
      {"[PIC_POS]", In(s.PosizioneLogo, Byte)},
      {"[BORDER]", In(s.Bordo, Pixel)},
      {"[LOGO_CONT]", In(s.ContornoLogo, Flag1)},
      {"[CMD_POS]", In(s.PosizioneComandi, Byte)},
      {"[CMD_COLOR]", In(s.ColoreComandi, Numero32)},
      {"[CMD_FONT_COLOR]", In(s.ColoreTestoComandi, Numero32)},
      {"[CMD_COLOR_RIGHTONE]", In(s.ColoreComandoTrovato, Numero32)},
      {"[PROG_BAR]", In(s.PosizioneBarra, Byte)},
      {"[PROG_HEIGHT]", In(s.AltezzaBarra, Pixel)},
      {"[PROG_BAR_BACK_COLOR]", In(s.ColoreSfondoBarra, Numero32)},
      {"[PROG_BAR_FORE_COLOR]", In(s.ColoreBarra, Numero32)},
      {"[PROG_BAR_STOP_ICO]", [&](std::string_view v) { s.FileIconaStop = FileComeScritto(v); return true; }},
      {"[PROG_BAR_PLAY_ICO]", [&](std::string_view v) { s.FileIconaPlay = FileComeScritto(v); return true; }},
      {"[BOR_MUL]", In(s.MoltiplicatoreBordo, Byte)},
      {"[LOG_VIS]", In(s.LoggerVisibile, FlagNonZero)},
  };

  const size_t n = righe.size();
  for (size_t i = 0; i < n;) {
    const std::string chiave = Maiuscolo(righe[i]);
    if (auto k = chiavi.find(chiave); k != chiavi.end()) {
      if (i + 1 >= n || !k->second(righe[i + 1])) return risultato;
      i += 2;
      continue;
    }
    if (chiave == "[KEY_FRAMES]") {
      auto riga = [&](size_t j) -> const std::string* { return i + j < n ? &righe[i + j] : nullptr; };
      const std::string *r1 = riga(1), *r2 = riga(2), *r3 = riga(3), *r4 = riga(4);
      if (!r1 || !r2 || !r3 || !r4) return risultato;
      auto conta = Byte(*r1);
      auto tempo = Numero32(*r2);
      auto chiaveDim = Pixel(*r3);
      auto finale = Byte(*r4);
      if (!conta || !tempo || !chiaveDim || !finale) return risultato;
      const int numero = std::min<int>(*conta, MASSIMO_FOTOGRAMMI);
      std::array<std::string, MASSIMO_FOTOGRAMMI> file;
      file.fill(std::string(NESSUN_FILE));
      for (int f = 0; f < numero; ++f) {
        const std::string* rf = riga(5 + static_cast<size_t>(f));
        if (!rf) return risultato;
        file[static_cast<size_t>(f)] = FileNelFolder(cartella, *rf);
      }
      s.NumeroFotogrammi = static_cast<uint8_t>(numero);
      s.TempoFotogramma = *tempo;
      s.DimensioneChiave = *chiaveDim;
      s.FotogrammaFinale = *finale;
      s.FileFotogrammi = file;
      // More frames than the window holds: the reading ends after the last one kept.
      if (*conta > MASSIMO_FOTOGRAMMI) return risultato;
      i += 2;
      continue;
    }
    if (chiave.compare(0, 10, "[CMD_DATA_") == 0) {
      if (i + 2 >= n) return risultato;
      RecStrumentoSuite t;
      t.FileSetCom = NelFolder(cartella, righe[i + 1]);
      t.Eseguibile = NelFolder(cartella, righe[i + 2]);
      if (ModGlobFunct::EsisteFile(t.FileSetCom) && ModGlobFunct::EsisteFile(t.Eseguibile)) {
        if (i + 9 >= n) return risultato;
        auto v = [&](size_t j) -> const std::string& { return righe[i + j]; };
        t.Titolo = v(3);
        auto tentativi = Numero32(v(4));
        auto adatta = FlagNonZero(v(6));
        auto chiaveAnimata = FlagNonZero(v(8));
        if (!tentativi || !adatta || !chiaveAnimata) return risultato;
        t.TentativiCom = *tentativi;
        t.FileIcona = FileNelFolder(cartella, v(5));
        t.AdattaIcona = *adatta;
        t.Argomenti = v(7) == NESSUN_FILE ? std::string() : " " + std::string(Rifila(v(7)));
        t.ChiaveAnimata = *chiaveAnimata;
        t.FilePorta = NelFolder(cartella, v(9));
        if (strumenti.size() < MASSIMO_STRUMENTI) {
          strumenti.push_back(std::move(t));
          risultato = true;
        }
      }
      // The entry's later lines are looked at again as possible keys.
      i += 2;
      continue;
    }
    ++i;
  }
  return risultato;
}

}  // namespace ModSuite

namespace ModMain {

std::string LeggiPrimaRigaUtile(const std::string& percorso) {
  auto righe = ModCript::LeggiFileImpostazioni(percorso);
  if (!righe) return {};
  for (const std::string& r : *righe) {
    if (r.empty() || r[0] != '#') return r;
  }
  return {};
}

}  // namespace ModMain

}  // namespace Corvane
