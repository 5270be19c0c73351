#include <gtest/gtest.h>

#include <cmath>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"

using ModGlobFunct::FormattaMillesimi;
using ModGlobFunct::FormattaNumero;

TEST(FormattaNumero, EsempiESeparatore) {
  struct Caso {
    double v;
    int d, m;
    const char* atteso;
  } casi[] = {
      {1.239, 2, 1, "1,23"},    {-1.231, 2, 1, "-1,24"}, {0.05, 1, 2, "00,0"},  {7, 0, 3, "007"},
      {-0.001, 2, 1, "-0,01"},  {2.3, 2, 1, "2,30"},     {0.29, 2, 1, "0,29"},  {1.005, 2, 1, "1,00"},
      {-2.3, 1, 1, "-2,3"},     {12.5, -1, 0, "12"},     {0, 2, 1, "0,00"},     {1e9, 0, 1, "1000000000"},
      {123.456, 3, 1, "123,456"}, {4.35, 1, 1, "4,3"},
  };
  for (const auto& c : casi) EXPECT_EQ(FormattaNumero(c.v, c.d, c.m, ","), c.atteso) << c.v << " " << c.d;
  EXPECT_EQ(FormattaNumero(2.3, 2, 1, "."), "2.30");
}

TEST(FormattaMillesimi, Esempi) {
  struct Caso {
    int v, d;
    const char* atteso;
  } casi[] = {
      {1234, 0, "1"}, {1234, 1, "1,2"}, {1234, 3, "1,234"}, {-5, 3, "-0,005"}, {0, 2, "0,00"},
      {1234567, 2, "1234,56"}, {1999, 5, "1,999"}, {999, -1, "0"},
  };
  for (const auto& c : casi) EXPECT_EQ(FormattaMillesimi(c.v, c.d, ","), c.atteso) << c.v << " " << c.d;
}

TEST(Numeri, ArrotondamentoPari) {
  struct Caso {
    double v;
    int n;
    double atteso;
  } casi[] = {
      {2.5, 0, 2},     {3.5, 0, 4},     {-2.5, 0, -2},   {-3.5, 0, -4},  {0.5, 0, 0},    {1.5, 0, 2},
      {2.675, 2, 2.68}, {2.665, 2, 2.66}, {1.005, 2, 1.0}, {0.125, 2, 0.12}, {250, -2, 200}, {350, -2, 400},
      {7.45, 1, 7.4},  {-7.45, 1, -7.4}, {2.4999, 0, 2},  {1e300, 0, 1e300},
  };
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(Numeri::ArrotondaDecimali(c.v, c.n), c.atteso) << c.v << " " << c.n;
}

TEST(Numeri, ScalaEInteri) {
  EXPECT_EQ(Numeri::ScalaArrotondaGiu(2.3, 2), 230);
  EXPECT_EQ(Numeri::ScalaArrotondaGiu(-0.001, 2), -1);
  EXPECT_EQ(Numeri::ScalaTronca(-1.99, 0), -1);
  EXPECT_EQ(Numeri::ScalaTronca(0.7 * 3, 1), 21);  // 2.0999999999999996 reads as 2.1
  EXPECT_EQ(Numeri::ScalaArrotondaPari(0.125, 2), 12);
  EXPECT_EQ(Numeri::ScalaArrotondaGiu(1e30, 0), INT64_MAX);
  EXPECT_EQ(Numeri::ScalaArrotondaGiu(-1e30, 0), INT64_MIN);
  EXPECT_EQ(Numeri::InteroPari16(40000), INT16_MAX);
  EXPECT_EQ(Numeri::InteroPari16(-2.5), -2);
  EXPECT_EQ(Numeri::BytePari(255.5), 255);
  EXPECT_EQ(Numeri::BytePari(-1), 0);
  EXPECT_EQ(Numeri::BytePari(127.5), 128);
  EXPECT_EQ(Numeri::DivisioneIntera(-7, 2), -3);
  EXPECT_EQ(Numeri::DivisioneIntera(7, 0), 0);
  EXPECT_DOUBLE_EQ(Numeri::ArrotondaGiu(-0.5), -1);
  EXPECT_DOUBLE_EQ(Numeri::Tronca(-0.5), 0);
  EXPECT_NE(Numeri::Singolo(0.1), 0.1);
  EXPECT_EQ(static_cast<float>(Numeri::Singolo(0.1)), 0.1f);
}

// The road of a file's number to an element: the rule, the decimal scale, and a
// value the element cannot hold refused instead of saturated or wrapped.
TEST(Numeri, InteroNelCampo) {
  using Numeri::Regola;
  const Numeri::Campo byte{0, 255}, sw{-32768, 32767};
  struct Caso {
    double v;
    Regola regola;
    Numeri::Campo campo;
    int decimali;
    std::optional<int32_t> atteso;
  } casi[] = {
      {2.5, Regola::Pari, {}, 0, 2},         {-7.9, Regola::Tronca, {}, 0, -7},   {-7.1, Regola::Giu, {}, 0, -8},
      {4.35, Regola::Tronca, {}, 2, 435},    {1.0009, Regola::Tronca, {}, 3, 1000}, {0.0005, Regola::Pari, {}, 3, 0},
      {255, Regola::Pari, byte, 0, 255},     {255.5, Regola::Pari, byte, 0, std::nullopt},
      {-1, Regola::Tronca, byte, 0, std::nullopt}, {-0.9, Regola::Tronca, byte, 0, 0},
      {99999999999.0, Regola::Tronca, sw, 0, std::nullopt}, {99999999999.0, Regola::Pari, {}, 0, std::nullopt},
      {2147483647, Regola::Pari, {}, 0, INT32_MAX}, {-2147483648.4, Regola::Pari, {}, 0, INT32_MIN},
      {2147483647.6, Regola::Pari, {}, 0, std::nullopt}, {1e300, Regola::Giu, {}, 3, std::nullopt},
      {-1e300, Regola::Giu, {}, 0, std::nullopt}, {std::nan(""), Regola::Pari, {}, 0, std::nullopt},
      {INFINITY, Regola::Tronca, {}, 0, std::nullopt}, {99999999.999, Regola::Tronca, {}, 3, std::nullopt},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(Numeri::InteroNelCampo(c.v, c.regola, c.campo, c.decimali), c.atteso) << c.v << " x10^" << c.decimali;
}

TEST(Numeri, TestiELettura) {
  EXPECT_EQ(Numeri::TestoFisso(2.345, 2, ","), "2,34");
  EXPECT_EQ(Numeri::TestoFisso(2.355, 2, ","), "2,36");
  EXPECT_EQ(Numeri::TestoFisso(-0.004, 2, ","), "0,00");
  EXPECT_EQ(Numeri::TestoFisso(3, 0, ","), "3");
  EXPECT_EQ(Numeri::TestoBreve(0.5, ","), "0,5");
  EXPECT_EQ(Numeri::TestoBreve(12, ","), "12");
  EXPECT_EQ(Numeri::TestoBreve(-0.25, "."), "-0.25");
  EXPECT_EQ(Numeri::TestoBreve(0.1 + 0.2, ","), "0,3");
  EXPECT_EQ(Numeri::TestoBreve(1500000, ","), "1500000");
  EXPECT_EQ(Numeri::TestoBreve(0.000125, ","), "0,000125");

  struct Caso {
    const char* testo;
    std::optional<double> atteso;
  } casi[] = {
      {"1.5", 1.5}, {"1,5", 1.5}, {" -2 ", -2.0}, {"+3", 3.0}, {"abc", std::nullopt}, {"", std::nullopt},
      {"1.2.3", std::nullopt}, {"-", std::nullopt}, {"12x", std::nullopt}, {".5", 0.5},
  };
  for (const auto& c : casi) EXPECT_EQ(Numeri::LeggiNumero(c.testo, ","), c.atteso) << c.testo;
}
