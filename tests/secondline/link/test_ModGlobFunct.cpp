// The second-line tool's own number and text helpers, by their vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "secondline/link/ModGlobFunct.h"
#include "tests/support/CartellaTemporanea.h"

TEST(ModGlobFunctSecondaLinea, NumeroInEsadecimale) {
  const struct {
    double Valore;
    const char* Atteso;
  } casi[] = {
      {0, "00"},      {10, "0A"},    {255, "FF"},   {256, "0100"}, {4095, "0FFF"}, {65535, "FFFF"},
      {15.5, "0F"},   {255.5, "FF"}, {14.5, "0E"},  {14.6, "0F"},  {16.5, "10"},   {-1, "0F"},
  };
  for (const auto& c : casi) EXPECT_EQ(ModGlobFunct::ConvertiNumeroInEsadecimale(c.Valore), c.Atteso) << c.Valore;
  EXPECT_EQ(ModGlobFunct::ConvertiNumeroInEsadecimale(std::numeric_limits<double>::infinity()), "");
}

TEST(ModGlobFunctSecondaLinea, InteroInEsadecimale) {
  const struct {
    double Valore;
    const char* Atteso;
  } casi[] = {
      {32767, "7FFF"},  {40000, "7FFF"}, {-32767, "FFFF"}, {-40000, "FFFF"}, {-32766, "8002"},
      {1, "1"},         {0, "0000"},     {5, "5"},         {300, "12C"},     {32766, "7FFE"},
      {-1, "FFFF"},     {-2, "FFFE"},    {-256, "FF00"},   {-4096, "F000"},
  };
  for (const auto& c : casi) EXPECT_EQ(ModGlobFunct::ConvertiInteroInEsadecimale(c.Valore), c.Atteso) << c.Valore;
  EXPECT_EQ(ModGlobFunct::ConvertiInteroInEsadecimale(std::nan("")), "");
}

TEST(ModGlobFunctSecondaLinea, InvertiByte) {
  EXPECT_EQ(ModGlobFunct::InvertiByteEsadecimali(""), "");
  EXPECT_EQ(ModGlobFunct::InvertiByteEsadecimali("A"), "0A");
  EXPECT_EQ(ModGlobFunct::InvertiByteEsadecimali("12AB"), "AB12");
  EXPECT_EQ(ModGlobFunct::InvertiByteEsadecimali("123"), "2301");
  EXPECT_EQ(ModGlobFunct::InvertiByteEsadecimali("12AB34"), "34AB12");
}

TEST(ModGlobFunctSecondaLinea, TestoInNumeroConLaVirgola) {
  const struct {
    const char* Testo;
    double Atteso;
  } casi[] = {
      {"", 0},        {"-", 0},        {",", 0},         {"12,5", 12.5},  {"-0,25", -0.25}, {"25-", -25},
      {"1.5", 0},     {" 7 ", 7},      {"3,14", 3.14},   {"1,2,3", 0.123}, {"1,5-", -0.15}, {"2.5", 0},
      {"12a", 0},     {"1 2", 0},      {"007", 7},       {"5,", 5},
  };
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(ModGlobFunct::ConvertiTestoInNumero(c.Testo), c.Atteso) << c.Testo;
}

// The trim every reader of the tool's files uses: only the blanks it is given, only at
// the ends, a text of blanks alone empty; the hexadecimal check of its lines.
TEST(ModGlobFunctSecondaLinea, RifilaESoloEsadecimale) {
  const struct {
    const char* Testo;
    const char* Spazi;
    const char* Atteso;
    const char* Coda;  // RifilaCoda
  } casi[] = {
      {"", " ", "", ""},
      {"   ", " ", "", ""},
      {"  a b  ", " ", "a b", "  a b"},
      {"\ta\t ", " ", "\ta\t", "\ta\t"},
      {"\ta\t ", " \t", "a", "\ta"},
      {" [MsgFile]\t\r", " \t\r", "[MsgFile]", " [MsgFile]"},
  };
  for (const auto& k : casi) {
    EXPECT_EQ(ModGlobFunct::Rifila(k.Testo, k.Spazi), k.Atteso) << k.Testo;
    EXPECT_EQ(ModGlobFunct::RifilaCoda(k.Testo, k.Spazi), k.Coda) << k.Testo;
  }
  EXPECT_TRUE(ModGlobFunct::SoloEsadecimale("0123456789abcdefABCDEF"));
  EXPECT_TRUE(ModGlobFunct::SoloEsadecimale(""));
  for (const char* t : {"0G", " 12", "12 ", "-1", "0x1F"}) EXPECT_FALSE(ModGlobFunct::SoloEsadecimale(t)) << t;
}

TEST(ModGlobFunctSecondaLinea, FinestraCentrataSopraIlCentro) {
  ModGlobFunct::GeometriaForm f{0, 0, 6000, 4000};
  ModGlobFunct::CentraFormSchermo(f, 15360, 11520);
  EXPECT_EQ(f.Left, 4680);
  EXPECT_EQ(f.Top, 3760 - 450);
  // Taller than the screen: no clamp.
  ModGlobFunct::GeometriaForm alta{0, 0, 6000, 13000};
  ModGlobFunct::CentraFormSchermo(alta, 15360, 11520);
  EXPECT_LT(alta.Top, 0);
}

TEST(ModGlobFunctSecondaLinea, CartellaSamples) {
  CartellaTemporanea t;
  EXPECT_TRUE(ModGlobFunct::CreaCartellaSamples(t.Percorso()));
  EXPECT_TRUE(ModGlobFunct::EsisteCartella(t.Percorso() + "/SAMPLES"));
  EXPECT_TRUE(ModGlobFunct::CreaCartellaSamples(t.Percorso()));  // already there
  EXPECT_FALSE(ModGlobFunct::CreaCartellaSamples(t.Percorso() + "/manca/ancora"));
}
