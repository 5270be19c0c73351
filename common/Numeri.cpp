#include "common/Numeri.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Numeri {
namespace {

// v read as the decimal of its 15 significant digits: sign, mantissa (<= 15 digits)
// and power of ten.
struct Decimale {
  bool Negativo = false;
  uint64_t Mantissa = 0;
  int Esponente = 0;
  bool Finito = true;
};

Decimale Scomponi(double v) {
  Decimale d;
  if (!std::isfinite(v)) {
    d.Finito = false;
    return d;
  }
  if (v == 0) return d;
  char buf[64];
  // d.dddddddddddddde+XX : 15 significant digits; to_chars ignores the C locale.
  auto fine = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, 14).ptr;
  *fine = '\0';
  const char* p = buf;
  if (*p == '-') {
    d.Negativo = true;
    ++p;
  }
  uint64_t m = 0;
  int cifreDopo = 0;
  bool dopoPunto = false;
  for (; *p && *p != 'e'; ++p) {
    if (*p == '.') {
      dopoPunto = true;
      continue;
    }
    m = m * 10 + static_cast<uint64_t>(*p - '0');
    if (dopoPunto) ++cifreDopo;
  }
  int e = (*p == 'e') ? std::atoi(p + 1) : 0;
  d.Mantissa = m;
  d.Esponente = e - cifreDopo;
  while (d.Mantissa != 0 && d.Mantissa % 10 == 0) {
    d.Mantissa /= 10;
    ++d.Esponente;
  }
  return d;
}

constexpr uint64_t kPotenze[] = {1ULL,
                                 10ULL,
                                 100ULL,
                                 1000ULL,
                                 10000ULL,
                                 100000ULL,
                                 1000000ULL,
                                 10000000ULL,
                                 100000000ULL,
                                 1000000000ULL,
                                 10000000000ULL,
                                 100000000000ULL,
                                 1000000000000ULL,
                                 10000000000000ULL,
                                 100000000000000ULL,
                                 1000000000000000ULL,
                                 10000000000000000ULL,
                                 100000000000000000ULL,
                                 1000000000000000000ULL};

enum class Modo { Giu, Tronca, Pari };

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The decimal d x 10^scala brought to a whole number by the given rule, saturating.
int64_t AIntero(const Decimale& d, int scala, Modo modo) {
  if (!d.Finito) return 0;
  if (d.Mantissa == 0) return 0;
  int e = d.Esponente + scala;
  uint64_t intero = 0;
  bool resto = false;         // any non-zero digit below the units
  int confrontoMeta = -1;     // -1 below half, 0 exactly half, 1 above half
  if (e >= 0) {
    if (e > 18) return d.Negativo ? kMin : kMax;
    if (d.Mantissa > static_cast<uint64_t>(kMax) / kPotenze[e]) return d.Negativo ? kMin : kMax;
    intero = d.Mantissa * kPotenze[e];
  } else {
    int k = -e;
    if (k > 18) {
      intero = 0;
      resto = true;
      confrontoMeta = -1;  // mantissa < 10^15 < half of 10^k
    } else {
      uint64_t div = kPotenze[k];
      intero = d.Mantissa / div;
      uint64_t r = d.Mantissa % div;
      resto = r != 0;
      uint64_t doppio = r * 2;  // r < 10^18, fits
      confrontoMeta = doppio < div ? -1 : (doppio == div ? 0 : 1);
    }
  }
  bool incrementa = false;
  if (resto) {
    switch (modo) {
      case Modo::Tronca: break;
      case Modo::Giu: incrementa = d.Negativo; break;  // magnitude grows toward -inf
      case Modo::Pari:
        incrementa = confrontoMeta > 0 || (confrontoMeta == 0 && (intero & 1U));
        break;
    }
  }
  if (incrementa) ++intero;
  if (intero > static_cast<uint64_t>(kMax)) return d.Negativo ? kMin : kMax;
  int64_t r = static_cast<int64_t>(intero);
  return d.Negativo ? -r : r;
}

// The decimal d x 10^scala rounded by the rule, as a double (no saturation issue for
// the ranges the programs use: beyond 15 digits a double holds no fraction anyway).
double ArrotondaDouble(double v, int n, Modo modo) {
  if (!std::isfinite(v)) return v;
  Decimale d = Scomponi(v);
  if (d.Mantissa == 0) return 0.0;
  if (d.Esponente + n >= 0) return v;  // already whole at that scale
  int64_t i = AIntero(d, n, modo);
  if (n == 0) return static_cast<double>(i);
  // Back to the scale through text, so the result is the nearest double of the decimal.
  std::string t = std::to_string(i) + "e" + std::to_string(-n);
  double r = 0;
  std::from_chars(t.data(), t.data() + t.size(), r);
  return r;
}

}  // namespace

double ArrotondaPari(double v) { return ArrotondaDouble(v, 0, Modo::Pari); }
double ArrotondaDecimali(double v, int n) { return ArrotondaDouble(v, n, Modo::Pari); }
double ArrotondaGiu(double v) { return std::floor(v); }
double Tronca(double v) { return std::trunc(v); }

int64_t ScalaArrotondaGiu(double v, int d) { return AIntero(Scomponi(v), d, Modo::Giu); }
int64_t ScalaTronca(double v, int d) { return AIntero(Scomponi(v), d, Modo::Tronca); }
int64_t ScalaArrotondaPari(double v, int d) { return AIntero(Scomponi(v), d, Modo::Pari); }

int16_t InteroPari16(double v) {
  int64_t i = ScalaArrotondaPari(v, 0);
  if (i > INT16_MAX) return INT16_MAX;
  if (i < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(i);
}

int32_t InteroPari32(double v) {
  int64_t i = ScalaArrotondaPari(v, 0);
  if (i > INT32_MAX) return INT32_MAX;
  if (i < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(i);
}

uint8_t BytePari(double v) {
  int64_t i = ScalaArrotondaPari(v, 0);
  if (i > 255) return 255;
  if (i < 0) return 0;
  return static_cast<uint8_t>(i);
}

std::optional<int32_t> InteroNelCampo(double v, Regola regola, Campo campo, int decimali) {
  if (!std::isfinite(v)) return std::nullopt;
  const Modo modo = regola == Regola::Pari ? Modo::Pari : regola == Regola::Giu ? Modo::Giu : Modo::Tronca;
  const int64_t i = AIntero(Scomponi(v), decimali, modo);
  if (!campo.Contiene(i)) return std::nullopt;
  return static_cast<int32_t>(i);
}

int64_t DivisioneIntera(int64_t a, int64_t b) {
  if (b == 0) return 0;
  if (a == kMin && b == -1) return kMax;
  return a / b;  // C++ division truncates toward zero
}

double Singolo(double v) { return static_cast<double>(static_cast<float>(v)); }

std::string TestoFisso(double v, int decimali, std::string_view separatore) {
  if (decimali < 0) decimali = 0;
  if (decimali > 15) decimali = 15;
  int64_t n = ScalaArrotondaPari(v, decimali);
  bool negativo = n < 0;
  uint64_t a = negativo ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
  std::string s = std::to_string(a);
  if (s.size() < static_cast<size_t>(decimali) + 1) s.insert(0, decimali + 1 - s.size(), '0');
  if (decimali > 0) s = s.substr(0, s.size() - decimali) + std::string(separatore) + s.substr(s.size() - decimali);
  if (negativo) s.insert(0, "-");
  return s;
}

std::string TestoBreve(double v, std::string_view separatore) {
  if (!std::isfinite(v)) return "0";
  Decimale d = Scomponi(v);
  if (d.Mantissa == 0) return "0";
  std::string cifre = std::to_string(d.Mantissa);
  std::string s;
  int e = d.Esponente;
  if (e >= 0) {
    s = cifre + std::string(static_cast<size_t>(e), '0');
  } else {
    int k = -e;
    if (static_cast<int>(cifre.size()) <= k) cifre.insert(0, static_cast<size_t>(k - static_cast<int>(cifre.size()) + 1), '0');
    s = cifre.substr(0, cifre.size() - static_cast<size_t>(k)) + std::string(separatore) + cifre.substr(cifre.size() - static_cast<size_t>(k));
  }
  if (d.Negativo) s.insert(0, "-");
  return s;
}

std::optional<double> LeggiNumero(std::string_view testo, std::string_view separatore) {
  size_t i = 0, j = testo.size();
  while (i < j && (testo[i] == ' ' || testo[i] == '\t')) ++i;
  while (j > i && (testo[j - 1] == ' ' || testo[j - 1] == '\t' || testo[j - 1] == '\r' || testo[j - 1] == '\n')) --j;
  std::string t;
  bool cifra = false, punto = false;
  for (size_t k = i; k < j; ++k) {
    char c = testo[k];
    if ((c == '+' || c == '-') && t.empty()) {
      t += c;
    } else if (c >= '0' && c <= '9') {
      t += c;
      cifra = true;
    } else if (!punto && (c == '.' || (!separatore.empty() && testo.substr(k, separatore.size()) == separatore))) {
      t += '.';
      punto = true;
      if (c != '.') k += separatore.size() - 1;
    } else {
      return std::nullopt;
    }
  }
  if (!cifra) return std::nullopt;
  size_t inizio = (!t.empty() && t[0] == '+') ? 1 : 0;
  double r = 0;
  auto esito = std::from_chars(t.data() + inizio, t.data() + t.size(), r);
  if (esito.ec != std::errc()) return std::nullopt;
  return r;
}

}  // namespace Numeri
