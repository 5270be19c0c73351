#include "secondline/link/ModGlobFunct.h"

#include <cmath>
#include <ctime>

#include "common/Numeri.h"

namespace ModGlobFunct {
namespace {

constexpr char CIFRE[] = "0123456789ABCDEF";

// One round of the digit loop: the digit of v's lowest place, and v / 16 rounded down
// in quoziente. A remainder of 15 or more is "F"; a smaller one is rounded to its
// nearest digit (halves to even), so a fraction never carries into the next place.
char Cifra(double v, double& quoziente) {
  quoziente = std::floor(v / 16);
  const double resto = v - 16 * quoziente;
  if (resto >= 15) return 'F';
  return CIFRE[static_cast<int>(Numeri::ArrotondaPari(resto))];
}

}  // namespace

std::string ConvertiNumeroInEsadecimale(double valore) {
  if (!std::isfinite(valore)) return {};
  std::string testo;
  double v = valore, q = 0;
  do {
    testo.insert(testo.begin(), Cifra(v, q));
    v = q;
  } while (q > 0);
  if (testo.size() % 2 != 0) testo.insert(0, "0");
  return testo;
}

std::string ConvertiInteroInEsadecimale(double valore) {
  if (!std::isfinite(valore)) return {};
  if (valore >= 32767) return "7FFF";
  if (valore <= -32767) return "FFFF";
  if (valore == 0) return "0000";
  std::string testo;
  double q = 0;
  if (valore > 0) {
    for (double v = valore; v > 0; v = q) testo.insert(testo.begin(), Cifra(v, q));
    return testo;
  }
  double v = valore + 32768;
  do {
    testo.insert(testo.begin(), Cifra(v, q));
    v = q;
  } while (q > 0);
  testo = ("0000" + testo).substr(testo.size());
  // The sign bit: the first digit, 0 to 7, becomes the digit 8 higher.
  const char primo = testo[0];
  if (primo >= '0' && primo <= '7') testo[0] = CIFRE[primo - '0' + 8];
  return testo;
}

std::string InvertiByteEsadecimali(std::string_view esadecimale) {
  std::string t(esadecimale);
  if (t.size() % 2 != 0) t.insert(0, "0");
  std::string r;
  r.reserve(t.size());
  for (size_t i = t.size(); i >= 2; i -= 2) r += t.substr(i - 2, 2);
  return r;
}

double ConvertiTestoInNumero(std::string_view testo) {
  size_t a = 0, b = testo.size();
  while (a < b && testo[a] == ' ') ++a;
  while (b > a && testo[b - 1] == ' ') --b;
  const std::string_view t = testo.substr(a, b - a);
  bool negativo = false;
  size_t decimali = 0;
  std::string cifre;
  for (size_t i = t.size(); i-- > 0;) {
    const char c = t[i];
    if (c == '-') {
      negativo = true;
    } else if (c == ',') {
      decimali = t.size() - 1 - i;
    } else if (c >= '0' && c <= '9') {
      cifre.insert(cifre.begin(), c);
    } else {
      return 0;
    }
  }
  if (cifre.empty()) return 0;
  double v = 0;
  for (char c : cifre) v = v * 10 + (c - '0');
  if (negativo) v = -v;
  if (decimali > 0) v /= std::pow(10.0, static_cast<double>(decimali));
  return v;
}

std::string_view Rifila(std::string_view testo, std::string_view spazi) {
  const size_t a = testo.find_first_not_of(spazi);
  if (a == std::string_view::npos) return {};
  return testo.substr(a, testo.find_last_not_of(spazi) - a + 1);
}

std::string_view RifilaCoda(std::string_view testo, std::string_view spazi) {
  const size_t b = testo.find_last_not_of(spazi);
  return b == std::string_view::npos ? std::string_view() : testo.substr(0, b + 1);
}

bool SoloEsadecimale(std::string_view testo) {
  for (char ch : testo)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

void CentraFormSchermo(GeometriaForm& form, double larghezzaSchermo, double altezzaSchermo) {
  form.Left = (larghezzaSchermo - form.Width) / 2;
  form.Top = (altezzaSchermo - form.Height) / 2 - 450;
}

std::string DataOraCorrente() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
  return buf;
}

bool CreaCartellaSamples(const std::string& cartellaRadice) {
  const std::string cartella = cartellaRadice + "\\SAMPLES";
  if (EsisteCartella(cartella)) return true;
  return CreaCartella(cartella);
}

}  // namespace ModGlobFunct
