#pragma once
// The number rules of the suite, in one place, so no page rounds its own way.
//
// Rounded means to the nearest whole number with halves to the even one; rounded
// down means toward minus infinity; truncated means toward zero. Where a value that
// is exact in decimal (2.3, 0.05, 1.239) meets rounding, the value is first read as
// the decimal its 15 significant digits show (as the installer sees it on screen),
// so binary representation error can never move a rounding step: 2.3 x 100 rounds
// down to 230, not 229. Single-precision steps are explicit with Singolo().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Numeri {

// Halves to even, to a whole number (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double ArrotondaPari(double v);

// Halves to even, to n decimals (n may be negative: -1 rounds to tens).
double ArrotondaDecimali(double v, int n);

// Toward minus infinity / toward zero, to a whole number, on the binary value as it is.
double ArrotondaGiu(double v);
double Tronca(double v);

// v x 10^d rounded down, computed on v's decimal form (2.3, d 2 -> 230; -1.231, d 2 -> -124).
// Saturates at the int64 range.
int64_t ScalaArrotondaGiu(double v, int d);

// v x 10^d truncated toward zero, on v's decimal form.
int64_t ScalaTronca(double v, int d);

// v x 10^d rounded half to even, on v's decimal form.
int64_t ScalaArrotondaPari(double v, int d);

// Whole-number conversions to 16-bit, 32-bit and 8-bit integers: halves to even, then
// held to the type's range (a value outside the range saturates instead of failing).
int16_t InteroPari16(double v);
int32_t InteroPari32(double v);
uint8_t BytePari(double v);

// How a number becomes a whole number: rounded (halves to even), rounded down, or
// truncated toward zero.
enum class Regola { Pari, Giu, Tronca };

// The whole numbers a value may take: an ECU element's, or a setting's.
struct Campo {
  int32_t Minimo = INT32_MIN;
  int32_t Massimo = INT32_MAX;
  bool Contiene(int64_t v) const { return v >= Minimo && v <= Massimo; }
  bool operator==(const Campo&) const = default;
};

// The one road from a number read from a file or a box to a value that goes to the
// ECU or into a setting: v x 10^decimali, on v's decimal form, made whole by the rule;
// empty when the result lies outside the range or v is no finite number. Every step
// saturates, so no input gives an undefined or wrapped-around value.
std::optional<int32_t> InteroNelCampo(double v, Regola regola, Campo campo = {}, int decimali = 0);

// A whole-number division that truncates toward zero; 0 when the divisor is 0.
int64_t DivisioneIntera(int64_t a, int64_t b);

// The single-precision value of v, given back as a double (a Single variable's step).
double Singolo(double v);

// Fixed decimals, halves to even, decimal-exact: (2.345, 2, ",") -> "2,34"; (2.355, 2) -> "2,36".
std::string TestoFisso(double v, int decimali, std::string_view separatore);

// The shortest text of a number (at most 15 significant digits, no trailing zeros,
// no exponent), with the given separator: 0.5 -> "0,5", 12 -> "12", -0.25 -> "-0,25".
std::string TestoBreve(double v, std::string_view separatore);

// Reads a number written with "." or with the given separator as decimal point, an
// optional sign, leading and trailing blanks. Empty when the text is not a number.
std::optional<double> LeggiNumero(std::string_view testo, std::string_view separatore);

}  // namespace Numeri
