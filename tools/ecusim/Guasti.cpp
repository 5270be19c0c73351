/*
 * Turns a fault description into reply bytes and decides which requests get one. A rule is parsed
 * from text by AnalizzaRegola, waits in RegoleGuasti, and is handed out by Prendi when a request's
 * command matches. The Guasto it yields then serves two purposes: RichiestaEseguita tells whether
 * the request takes effect, and CostruisciUscita shapes the reply into timed stretches of bytes.
 * Faults combine freely in one Guasto, so the order in which CostruisciUscita applies them decides
 * the outcome.
 */
#include "tools/ecusim/Guasti.h"

#include <charconv>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"

namespace SimEcu {

// An explicit Si or No wins over everything else. In automatic mode silence, a stuck receiver and
// status 254 or 255 mean the request was not carried out. Faults that merely damage the reply,
// such as a wrong XOR or a truncation, still count as executed.
bool Guasto::RichiestaEseguita() const {
  switch (Esegui) {
    case Esecuzione::Si: return true;
    case Esecuzione::No: return false;
    default: return !Silenzio && RicevitoreBloccato <= 0 && !(Esito && (*Esito == 254 || *Esito == 255));
  }
}

Guasto Guasto::Silenzioso() {
  Guasto g;
  g.Silenzio = true;
  return g;
}
Guasto Guasto::ConEsito(uint8_t esito) {
  Guasto g;
  g.Esito = esito;
  return g;
}
Guasto Guasto::ChecksumErrato() {
  Guasto g;
  g.XorErrato = true;
  return g;
}
Guasto Guasto::EcoErrata(uint8_t eco) {
  Guasto g;
  g.Eco = eco;
  return g;
}
Guasto Guasto::TestaAlternativa(uint8_t testa) {
  Guasto g;
  g.Testa = testa;
  return g;
}
Guasto Guasto::Spezzata(int dopo, int64_t pausaUs) {
  Guasto g;
  g.Divisione = dopo;
  g.PausaUs = pausaUs;
  return g;
}
Guasto Guasto::Spazzatura(std::string byte) {
  Guasto g;
  g.Prefisso = std::move(byte);
  return g;
}
Guasto Guasto::BootCorta() {
  Guasto g;
  g.RispostaBoot = true;
  return g;
}
Guasto Guasto::Ritardata(int64_t us) {
  Guasto g;
  g.RitardoUs = us;
  return g;
}
Guasto Guasto::Troncata(int byte) {
  Guasto g;
  g.Tronca = byte;
  return g;
}
Guasto Guasto::ConCoda(std::string byte) {
  Guasto g;
  g.Coda = std::move(byte);
  return g;
}

Guasto Guasto::Bloccato(int byteIngoiati) {
  Guasto g;
  g.RicevitoreBloccato = byteIngoiati;
  return g;
}

// Rules are tried in insertion order, so a specific rule placed after a catch-all one gets no turn
// until the catch-all is used up. With Volte = 2 the first match leaves 1 and the second removes
// the rule; a negative Volte is not counted down.
std::optional<Guasto> RegoleGuasti::Prendi(uint8_t comando) {
  for (auto it = regole_.begin(); it != regole_.end(); ++it) {
    if (it->Volte == 0 || (it->Comando && *it->Comando != comando)) continue;
    // The action is copied before the erase below, which destroys the rule and invalidates the
    // iterator; returning at once keeps the loop from using it.
    Guasto g = it->Azione;
    if (it->Volte > 0 && --it->Volte == 0) regole_.erase(it);
    return g;
  }
  return std::nullopt;
}

std::vector<PezzoUscita> CostruisciUscita(uint8_t comando, const RispostaEcu& r, const Guasto* g,
                                          uint8_t esitoBoot) {
  if (r.Silenzio || (g && g->Silenzio)) return {};
  uint8_t esito = r.Esito;
  std::string dati = r.Dati;
  if (g && g->Esito) {
    esito = *g->Esito;
    if (esito == 254 || esito == 255) dati.clear();
  }
  // Later overrides win: a stuck receiver replaces a requested status with 255, and the boot reply
  // replaces both with esitoBoot.
  if (g && g->RicevitoreBloccato > 0) {
    esito = 255;
    dati.clear();
  }
  if (g && g->RispostaBoot) {
    esito = esitoBoot;
    dati.clear();
  }
  if (dati.size() > static_cast<size_t>(TramaEcu::MAX_DATI_RISPOSTA)) {
    esito = 254;
    dati.clear();
  }
  // The frame is built correct first and damaged afterwards, so the edits below work on known
  // positions: 0 first byte, 1 second byte, 3 command echo, last byte XOR.
  std::string trama = TramaEcu::CostruisciRisposta(comando, esito, dati);
  if (g) {
    if (g->Testa) trama[0] = static_cast<char>(*g->Testa);
    if (g->Indirizzo) trama[1] = static_cast<char>(*g->Indirizzo);
    if (g->Eco) trama[3] = static_cast<char>(*g->Eco);
    // The XOR is recomputed after the header edits so that those faults stay the only thing wrong
    // with the frame.
    trama.back() = static_cast<char>(ModBlck::CalcolaXor(std::string_view(trama).substr(0, trama.size() - 1)));
    // XOR with a nonzero constant changes the byte whatever its value, so the checksum is certain
    // to be wrong.
    if (g->XorErrato) trama.back() = static_cast<char>(static_cast<uint8_t>(trama.back()) ^ 0x5A);
    // Truncation comes before the prefix and tail are added, so it counts frame bytes alone; 0
    // leaves nothing of the frame, and a count at or above its length has no effect.
    if (g->Tronca >= 0 && static_cast<size_t>(g->Tronca) < trama.size()) trama.resize(static_cast<size_t>(g->Tronca));
    trama = g->Prefisso + trama + g->Coda;
  }
  std::vector<PezzoUscita> pezzi;
  PezzoUscita primo;
  primo.PausaPrimaUs = r.DurataUs + (g ? g->RitardoUs : 0);
  // The split point counts from the start of the whole output. With a 2-byte prefix and Divisione
  // = 3, the first stretch holds the prefix and one frame byte. A split at or past the end sends
  // everything in one stretch.
  if (g && g->Divisione > 0 && static_cast<size_t>(g->Divisione) < trama.size()) {
    primo.Byte = trama.substr(0, static_cast<size_t>(g->Divisione));
    pezzi.push_back(primo);
    pezzi.push_back({g->PausaUs, trama.substr(static_cast<size_t>(g->Divisione))});
  } else {
    primo.Byte = trama;
    pezzi.push_back(primo);
  }
  return pezzi;
}

namespace {

// The whole string must be a number: "12x", an empty string, a leading space and a value beyond 64
// bits all fail. A minus sign is accepted here, so callers check the range themselves.
bool Numero(const std::string& s, int base, int64_t& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  return ec == std::errc() && p == s.data() + s.size();
}

bool Byte(const std::string& s, uint8_t& b) {
  int64_t v = 0;
  if (!Numero(s, 16, v) || v < 0 || v > 255) return false;
  b = static_cast<uint8_t>(v);
  return true;
}

bool Esadecimale(const std::string& s, std::string& out) {
  if (s.empty() || s.size() % 2 != 0) return false;
  out = ModGlobFunct::ConvertiEsadecimaleInTesto(s);
  return !out.empty();
}

}  // namespace

bool AnalizzaRegola(const std::string& testo, RegolaGuasto& regola, std::string& errore) {
  RegolaGuasto r;
  if (testo.empty()) {
    errore = "empty fault";
    return false;
  }
  size_t i = 0;
  // The bound includes size() so that a trailing comma yields one more, empty item, which is
  // rejected as unknown: "xor," fails. Without a trailing comma, i ends at size() + 1 and the loop
  // stops.
  while (i <= testo.size()) {
    size_t j = testo.find(',', i);
    if (j == std::string::npos) j = testo.size();
    std::string voce = testo.substr(i, j - i);
    i = j + 1;
    size_t uguale = voce.find('=');
    std::string nome = voce.substr(0, uguale);
    std::string valore = uguale == std::string::npos ? std::string() : voce.substr(uguale + 1);
    int64_t n = 0;
    uint8_t b = 0;
    bool buono = true;
    // Values are stored even when their check fails, which is harmless because r is local and
    // reaches the caller only after every item has passed. When items repeat or conflict the last
    // one counts, as in "volte=2,sempre", which leaves -1.
    Guasto& g = r.Azione;
    if (nome == "silenzio" && valore.empty()) {
      g.Silenzio = true;
    } else if (nome == "xor" && valore.empty()) {
      g.XorErrato = true;
    } else if (nome == "boot" && valore.empty()) {
      g.RispostaBoot = true;
    } else if (nome == "sempre" && valore.empty()) {
      r.Volte = -1;
    } else if (nome == "esito") {
      buono = Numero(valore, 10, n) && n >= 0 && n <= 255;
      g.Esito = static_cast<uint8_t>(n);
    } else if (nome == "eco") {
      buono = Byte(valore, b);
      g.Eco = b;
    } else if (nome == "testa") {
      buono = Byte(valore, b);
      g.Testa = b;
    } else if (nome == "indirizzo") {
      buono = Byte(valore, b);
      g.Indirizzo = b;
    } else if (nome == "cmd") {
      buono = Byte(valore, b);
      r.Comando = b;
    } else if (nome == "spazzatura") {
      buono = Esadecimale(valore, g.Prefisso);
    } else if (nome == "coda") {
      buono = Esadecimale(valore, g.Coda);
    } else if (nome == "tronca") {
      buono = Numero(valore, 10, n) && n >= 0 && n < 1000;
      g.Tronca = static_cast<int>(n);
    } else if (nome == "bloccato") {
      buono = Numero(valore, 10, n) && n > 0 && n < 100000;
      g.RicevitoreBloccato = static_cast<int>(n);
    } else if (nome == "ritardo") {
      buono = Numero(valore, 10, n) && n >= 0;
      g.RitardoUs = n;
    } else if (nome == "volte") {
      buono = Numero(valore, 10, n) && n > 0 && n < 1000000;
      r.Volte = static_cast<int>(n);
    } else if (nome == "esegui" && (valore == "si" || valore == "no")) {
      g.Esegui = valore == "si" ? Guasto::Esecuzione::Si : Guasto::Esecuzione::No;
    } else if (nome == "divisa") {
      size_t barra = valore.find('/');
      int64_t pausa = 0;
      // The slash test comes first, so the two substrings are taken only when there is a
      // separator. "3/20000" gives Divisione 3 and PausaUs 20000.
      buono = barra != std::string::npos && Numero(valore.substr(0, barra), 10, n) && n > 0 && n < 1000 &&
              Numero(valore.substr(barra + 1), 10, pausa) && pausa >= 0;
      g.Divisione = static_cast<int>(n);
      g.PausaUs = pausa;
    } else {
      buono = false;
    }
    if (!buono) {
      errore = "bad fault item \"" + voce + "\"";
      return false;
    }
  }
  regola = std::move(r);
  return true;
}

}  // namespace SimEcu
