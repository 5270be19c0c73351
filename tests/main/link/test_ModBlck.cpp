#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/ModelloEcu.h"

namespace {

std::string Byte(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

RecBloccoEcu Blocco(std::initializer_list<std::tuple<const char*, int32_t, int32_t>> variabili) {
  RecBloccoEcu b;
  for (auto [t, o, m] : variabili) b.AggiungiVariabile(t, o, m);
  return b;
}

}  // namespace

TEST(DecodificaBlocco, TipiEMoltiplicatori) {
  struct Caso {
    const char* tipo;
    int32_t offset, moltiplicatore;
    std::string risposta;
    int32_t atteso;
  };
  const std::string r = TramaEcu::CostruisciRisposta(0x0C, 0, Byte({0xC8, 0x82}));
  const std::string w = TramaEcu::CostruisciRisposta(0x0C, 0, Byte({0x34, 0x12}));
  const std::string ff = TramaEcu::CostruisciRisposta(0x0C, 0, Byte({0xFF, 0xFF}));
  const std::string sl = TramaEcu::CostruisciRisposta(0x0C, 0, Byte({0x12, 0x34, 0x56, 0x78}));
  const Caso casi[] = {
      {"UB", 6, 10, r, 2000},
      {"SB", 6, 10, r, -560},
      {"UB", 7, 1, r, 0x82},
      {"SB", 7, -1, r, 126},
      {"UW", 6, 1, w, 0x1234},
      {"SW", 6, 1, ff, -1},
      {"UW", 6, 1, ff, 65535},
      {"SW", 6, 3, ff, -3},
      // SL: the four bytes after the offset, as two high-byte-first words, low word first.
      {"SL", 5, 1, sl, 0x56781234},
      // A product beyond 32 bits keeps the raw number.
      {"UW", 6, 40000, ff, 65535},
      {"SL", 5, 2, sl, 0x56781234},
  };
  for (const Caso& c : casi) {
    RecBloccoEcu b = Blocco({{c.tipo, c.offset, c.moltiplicatore}});
    b.TempoMs = 1234;
    EsitoDecodifica e = ModBlck::DecodificaVariabili(c.risposta, b);
    EXPECT_EQ(b.Valori[0], c.atteso) << c.tipo << " at " << c.offset << " x " << c.moltiplicatore;
    EXPECT_TRUE(e.Completa());
    EXPECT_EQ(b.TempoMs, 0);
  }
}

TEST(DecodificaBlocco, RispostaCortaLasciaIValoriPrecedenti) {
  RecBloccoEcu b = Blocco({{"UB", 6, 1}, {"UW", 7, 10}, {"SL", 8, 1}, {"UB", 13, 1}});
  const std::string piena = TramaEcu::CostruisciRisposta(0x0C, 0, Byte({5, 0x10, 0x00, 1, 2, 3, 4, 9}));
  EXPECT_TRUE(ModBlck::DecodificaVariabili(piena, b).Completa());
  const std::vector<int32_t> primi = {5, 160, 0x03040102, 9};
  EXPECT_EQ(b.Valori, primi);

  // An older firmware's shorter reply: the data stop inside the SL.
  const std::string corta = TramaEcu::CostruisciRisposta(0x0C, 0, Byte({7, 0x20, 0x00, 0xAA}));
  EsitoDecodifica e = ModBlck::DecodificaVariabili(corta, b);
  EXPECT_TRUE(e.RispostaCorta);
  EXPECT_EQ(e.NonDecodificati, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(b.Valori, (std::vector<int32_t>{7, 320, 0x03040102, 9}));

  // An empty reply changes nothing at all.
  e = ModBlck::DecodificaVariabili("", b);
  EXPECT_EQ(e.NonDecodificati, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(b.Valori, (std::vector<int32_t>{7, 320, 0x03040102, 9}));
}

TEST(DecodificaBlocco, IlChecksumNonEUnDato) {
  // A variable is read only when all its bytes lie before the frame's checksum. With
  // n data bytes the frame is n + 6 bytes long and its last data byte is at n + 5.
  struct Caso {
    int dati;
    const char* tipo;
    int32_t offset;
    bool letto;
  };
  const Caso casi[] = {
      {1, "UB", 6, true},  {1, "UB", 7, false},  {4, "UB", 9, true},  {4, "UB", 10, false},
      {4, "SB", 9, true},  {4, "SB", 10, false}, {4, "UW", 8, true},  {4, "UW", 9, false},
      {4, "SW", 8, true},  {4, "SW", 9, false},  {4, "SL", 5, true},  {4, "SL", 6, false},
      {6, "SL", 7, true},  {6, "SL", 8, false},  {0, "UB", 6, false}, {0, "SL", 5, false},
  };
  for (const Caso& c : casi) {
    std::string dati;
    for (int k = 0; k < c.dati; ++k) dati.push_back(static_cast<char>(0x11 * (k + 1)));
    const std::string trama = TramaEcu::CostruisciRisposta(0x0C, 0, dati);
    ASSERT_EQ(trama.size(), static_cast<size_t>(c.dati) + 6);
    RecBloccoEcu b = Blocco({{"UB", 6, 1}, {c.tipo, c.offset, 1}});
    b.Valori = {-7, -7};
    const EsitoDecodifica e = ModBlck::DecodificaVariabili(trama, b);
    const std::string caso = std::string(c.tipo) + " at " + std::to_string(c.offset) + " of " +
                             std::to_string(c.dati) + " data bytes";
    EXPECT_EQ(e.RispostaCorta, !c.letto) << caso;
    const bool elencato = std::find(e.NonDecodificati.begin(), e.NonDecodificati.end(), 1) != e.NonDecodificati.end();
    EXPECT_EQ(elencato, !c.letto) << caso;
    if (!c.letto) {
      EXPECT_EQ(b.Valori[1], -7) << caso;
    }
    else EXPECT_NE(b.Valori[1], -7) << caso;
  }

  // A frame with a byte after its checksum (its length byte says where the checksum
  // is): neither the checksum nor the byte after it is data.
  const std::string lunga = TramaEcu::CostruisciRisposta(0x0C, 0, Byte({0x21})) + Byte({0x55});
  RecBloccoEcu b = Blocco({{"UB", 6, 1}, {"UB", 7, 1}, {"UB", 8, 1}});
  b.Valori = {-7, -7, -7};
  const EsitoDecodifica e = ModBlck::DecodificaVariabili(lunga, b);
  EXPECT_EQ(e.NonDecodificati, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(b.Valori, (std::vector<int32_t>{0x21, -7, -7}));
}

TEST(DecodificaBlocco, DefinizioniInutilizzabiliNonCambianoIlValore) {
  // Unknown type, offset 0, multiplier 0, empty item: none is read nor recomputed.
  RecBloccoEcu b = Blocco({{"UX", 6, 2}, {"UB", 0, 2}, {"UB", 6, 0}, {"", 0, 0}, {"UB", 6, 1}});
  b.Valori = {3, 4, 5, 6, 0};
  const std::string r = TramaEcu::CostruisciRisposta(0x0C, 0, Byte({0x11}));
  for (int volta = 0; volta < 3; ++volta) {
    EsitoDecodifica e = ModBlck::DecodificaVariabili(r, b);
    EXPECT_FALSE(e.RispostaCorta);
    EXPECT_EQ(e.NonDecodificati, (std::vector<int32_t>{0, 1, 2, 3}));
  }
  EXPECT_EQ(b.Valori, (std::vector<int32_t>{3, 4, 5, 6, 0x11}));
}

TEST(DecodificaBlocco, PassoSpecificoDopoLaDecodifica) {
  ModelloEcu m;
  RecBloccoEcu& b = m.TabellaBlocchi[BLOCCO_COLLAUDO];
  b.Id = BLOCCO_COLLAUDO;
  b.AggiungiVariabile("UB", 6, 1);
  b.AggiungiVariabile("UB", 7, 1);
  int chiamate = 0;
  m.PassoSpecifico = [&](RecBloccoEcu& blocco, const EsitoDecodifica& e) {
    ++chiamate;
    EXPECT_EQ(blocco.Id, BLOCCO_COLLAUDO);
    EXPECT_EQ(blocco.Valori[0], 4);  // the typed decode has run
    if (e.Completa()) blocco.Valori[1] = 8;
  };
  const std::string r = TramaEcu::CostruisciRisposta(0x30, 0, Byte({4, 5}));
  EsitoDecodifica e = ModBlck::DecodificaBlocco(r, b, m);
  EXPECT_TRUE(e.Completa());
  EXPECT_EQ(chiamate, 1);
  EXPECT_EQ(b.Valori[1], 8);

  // A step that throws leaves the record as the typed decode made it.
  m.PassoSpecifico = [](RecBloccoEcu&, const EsitoDecodifica&) { throw std::runtime_error("x"); };
  EXPECT_NO_THROW(ModBlck::DecodificaBlocco(r, b, m));
  EXPECT_EQ(b.Valori[1], 5);
}

TEST(CodificaBlocco, TipiArrotondamentiELimiti) {
  struct Caso {
    const char* tipo;
    int32_t valore, moltiplicatore;
    std::string atteso;
  };
  const Caso casi[] = {
      {"UB", 25, 10, Byte({0x02})},   // 2.5 -> 2, halves to even
      {"UB", 35, 10, Byte({0x04})},   // 3.5 -> 4
      {"UB", 256, 1, Byte({0x00})},   // low 8 bits, no clamping
      {"UB", -1, 1, Byte({0xFF})},
      {"SB", -3, 2, Byte({0xFE})},    // -1.5 rounded down to -2
      {"SB", 300, 1, Byte({0x7F})},   // held to -128..127
      {"SB", -300, 1, Byte({0x80})},
      {"SB", 40000, 1, Byte({0x7F})},
      {"UW", 0x1234, 1, Byte({0x34, 0x12})},
      {"UW", 0x12345, 1, Byte({0x45, 0x23})},
      {"UW", 1638375, 25, Byte({0xFF, 0xFF})},
      {"SW", -1, 1, Byte({0xFF, 0xFF})},
      {"SW", -250, 100, Byte({0xFE, 0xFF})},  // -2.5 -> -2
      {"SL", 0x56781234, 1, Byte({0x34, 0x12, 0x78, 0x56})},
      {"SL", -2, 1, Byte({0xFE, 0xFF, 0xFF, 0xFF})},
  };
  for (const Caso& c : casi) {
    RecBloccoEcu b = Blocco({{c.tipo, 6, c.moltiplicatore}});
    b.Valori[0] = c.valore;
    EsitoCodifica e;
    EXPECT_EQ(ModBlck::CodificaBlocco(b, &e), c.atteso) << c.tipo << " " << c.valore << " / " << c.moltiplicatore;
    EXPECT_TRUE(e.Codificabile);
    EXPECT_TRUE(e.NonConvertiti.empty());
  }
}

TEST(CodificaBlocco, VariabiliNonConvertibiliTengonoIByteDellEcu) {
  // Multiplier 0 and an SL quotient beyond 32 bits: the ECU's bytes (from the last
  // reply, at the variable's offset) are written back, the others keep their places.
  RecBloccoEcu b = Blocco({{"UB", 6, 1}, {"UW", 7, 0}, {"SL", 8, -1}, {"UB", 13, 1}});
  b.UltimaRisposta = TramaEcu::CostruisciRisposta(0x0E, 0, Byte({1, 0xCD, 0xAB, 0x12, 0x34, 0x56, 0x78, 2}));
  b.Valori = {9, 500, std::numeric_limits<int32_t>::min(), 7};
  EsitoCodifica e;
  EXPECT_EQ(ModBlck::CodificaBlocco(b, &e), Byte({9, 0xCD, 0xAB, 0x34, 0x12, 0x78, 0x56, 7}));
  EXPECT_TRUE(e.Codificabile);
  EXPECT_EQ(e.NonConvertiti, (std::vector<int32_t>{1, 2}));

  // Without a reply holding those bytes they are zeros.
  b.UltimaRisposta.clear();
  EXPECT_EQ(ModBlck::CodificaBlocco(b), Byte({9, 0, 0, 0, 0, 0, 0, 7}));

  // A shorter last reply whose checksum sits where the SL would end: the checksum is
  // not the ECU's data, so it is not written back as such.
  b.UltimaRisposta = TramaEcu::CostruisciRisposta(0x0E, 0, Byte({1, 0xCD, 0xAB, 0x12, 0x34, 0x56}));
  EXPECT_EQ(ModBlck::CodificaBlocco(b), Byte({9, 0xCD, 0xAB, 0, 0, 0, 0, 7}));
}

TEST(CodificaBlocco, TipoSconosciutoNonSiScrive) {
  // An empty item holds no bytes: harmless. An unknown code has no known width: the
  // block cannot be laid out, so there are no data and no reply frame.
  RecBloccoEcu vuoto = Blocco({{"UB", 6, 1}, {"", 0, 0}, {"UB", 7, 1}});
  vuoto.Valori = {1, 99, 2};
  EXPECT_EQ(ModBlck::CodificaBlocco(vuoto), Byte({1, 2}));

  RecBloccoEcu ignoto = Blocco({{"UB", 6, 1}, {"UX", 7, 1}, {"UB", 8, 1}});
  EsitoCodifica e;
  EXPECT_EQ(ModBlck::CodificaBlocco(ignoto, &e), "");
  EXPECT_FALSE(e.Codificabile);
  EXPECT_EQ(ModBlck::CodificaBloccoComeRisposta(ignoto, 0x0E), "");
}

// The values a number from a file may give an element: what its type holds times its
// multiplier, so a value the encoder would cut to its low bytes never reaches a list.
TEST(CodificaBlocco, CampoDiOgniElemento) {
  RecBloccoEcu b = Blocco({{"UB", 6, 1}, {"SB", 7, 1}, {"UW", 8, 25}, {"SW", 10, 1}, {"SL", 12, 1000},
                           {"UB", 16, -2}, {"UX", 17, 1}, {"UB", 18, 0}});
  const std::vector<Numeri::Campo> attesi{{0, 255},           {-128, 127},       {0, 65535 * 25}, {-32768, 32767},
                                          {INT32_MIN, INT32_MAX}, {-510, 0},     {},              {}};
  for (int32_t k = 0; k < static_cast<int32_t>(attesi.size()); ++k) {
    const Numeri::Campo c = ModBlck::CampoElemento(b, k);
    EXPECT_EQ(c.Minimo, attesi[static_cast<size_t>(k)].Minimo) << k;
    EXPECT_EQ(c.Massimo, attesi[static_cast<size_t>(k)].Massimo) << k;
  }
  EXPECT_EQ(ModBlck::CampoElemento(b, 8), Numeri::Campo{});  // no such element
  EXPECT_EQ(ModBlck::CampoElemento(b, -1), Numeri::Campo{});
  ModelloEcu m;
  m.TabellaBlocchi.resize(4);
  m.TabellaBlocchi[3] = b;
  EXPECT_EQ(ModBlck::CampoElemento(m, 3, 0), (Numeri::Campo{0, 255}));
  EXPECT_EQ(ModBlck::CampoElemento(m, 30, 0), Numeri::Campo{});
}

TEST(CodificaBlocco, ComeRispostaERitorno) {
  RecBloccoEcu b = Blocco({{"UB", 6, 1}, {"SB", 7, 1}, {"UW", 8, 25}, {"SW", 10, 1}, {"SL", 11, 1}});
  b.Valori = {200, -5, 1638375, -1234, -123456789};
  const std::string trama = ModBlck::CodificaBloccoComeRisposta(b, 0x0E);
  ASSERT_EQ(trama.size(), 10u + 6u);
  EXPECT_EQ(trama.substr(0, 5), Byte({0x42, 0x01, 14, 0x0E, 0x00}));
  EXPECT_EQ(trama.substr(5, 10), ModBlck::CodificaBlocco(b));
  EXPECT_TRUE(TramaEcu::IntegraTrama(trama));

  // Decoding the regenerated reply gives the values back, except the SL: its decoder
  // layout is not the mirror of its encoder layout.
  RecBloccoEcu copia = b;
  copia.Valori.assign(5, 0);
  ModBlck::DecodificaVariabili(trama, copia);
  EXPECT_EQ(std::vector<int32_t>(copia.Valori.begin(), copia.Valori.begin() + 4),
            std::vector<int32_t>(b.Valori.begin(), b.Valori.begin() + 4));
  EXPECT_NE(copia.Valori[4], b.Valori[4]);

  // More than 251 data bytes cannot be framed.
  RecBloccoEcu lungo;
  for (int k = 0; k < 252; ++k) lungo.AggiungiVariabile("UB", 6 + k, 1);
  EXPECT_EQ(ModBlck::CodificaBlocco(lungo).size(), 252u);
  EXPECT_EQ(ModBlck::CodificaBloccoComeRisposta(lungo, 0x0E), "");
  lungo.Tipi.pop_back(), lungo.Offset.pop_back(), lungo.Moltiplicatori.pop_back(), lungo.Valori.pop_back();
  EXPECT_EQ(ModBlck::CodificaBloccoComeRisposta(lungo, 0x0E).size(), 257u);
}

TEST(CostantiVelocita, MascheraGiriETimer) {
  struct Maschera {
    uint8_t legame;
    int32_t cilindri;
    uint8_t atteso;
  };
  for (Maschera c : {Maschera{0xFF, 4, 0x0F}, Maschera{0xFF, 7, 0x7F}, Maschera{0xFF, 8, 0xFF},
                     Maschera{0xFF, 1, 0x01}, Maschera{0xFF, 0, 0xFF}, Maschera{0xFF, 9, 0xFF},
                     Maschera{0x00, 3, 0x00}, Maschera{0xA5, 3, 0x05}}) {
    ModelloEcu m;
    m.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].AggiungiVariabile("UB", 6, 1);
    m.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].AggiungiVariabile("UB", 7, 1);
    m.ImpostaValore(BLOCCO_CONFIGURAZIONE, 1, c.cilindri);
    m.ByteConfig[14] = c.legame;
    ModBlck::CalcolaMascheraIniettori(m);
    EXPECT_EQ(m.ByteConfig[14], c.atteso) << int(c.legame) << " with " << c.cilindri << " cylinders";
  }
  // A block 3 without its element 1 reads as 0 cylinders: nothing changes, no crash.
  ModelloEcu senza;
  senza.ByteConfig[14] = 0x3C;
  ModBlck::CalcolaMascheraIniettori(senza);
  EXPECT_EQ(senza.ByteConfig[14], 0x3C);

  EXPECT_EQ(ModBlck::CalcolaCostanteGiri(8, 8), 15000000.0f);
  EXPECT_EQ(ModBlck::CalcolaCostanteGiri(4, 8), 30000000.0f);
  EXPECT_EQ(ModBlck::CalcolaCostanteGiri(3, 4), 20000000.0f);
  EXPECT_EQ(ModBlck::CalcolaCostanteGiri(8, 0), 0.0f);
  for (auto [a, b] : {std::pair{0, 8}, {9, 8}, {8, 9}, {-2, 8}, {4, -1}})
    EXPECT_EQ(ModBlck::CalcolaCostanteGiri(a, b), 1.0f) << a << ", " << b;
  EXPECT_EQ(ModBlck::CalcolaCostanteTimer(2), 7500000);
  EXPECT_EQ(ModBlck::CalcolaCostanteTimer(1), 15000000);
  EXPECT_EQ(ModelloEcu().CostanteGiri, 15000000.0f);
}

TEST(ModelloEcu, TabellaSempreCompleta) {
  ModelloEcu m;
  ASSERT_EQ(m.TabellaBlocchi.size(), static_cast<size_t>(NUMERO_BLOCCHI));
  for (int32_t n = 0; n < NUMERO_BLOCCHI; ++n) {
    EXPECT_EQ(m.TabellaBlocchi[static_cast<size_t>(n)].Id, n);
    EXPECT_EQ(m.TabellaBlocchi[static_cast<size_t>(n)].Nome, NomeBlocco(n));
  }
  EXPECT_EQ(SezioneBlocco(BLOCCO_IDENTITA), "[FW]");
  EXPECT_EQ(SezioneBlocco(BLOCCO_SERVIZIO), "[BLK_6]");
  EXPECT_EQ(SezioneBlocco(BLOCCO_OBD_TEMPI), "[OBD_DATA_DAT2]");
  EXPECT_EQ(NomeBlocco(BLOCCO_OBD_INFO_ERR), "BLOCCO_OBD_INFO_ERR");
  EXPECT_EQ(SezioneBlocco(22), "");
  EXPECT_EQ(NomeBlocco(-1), "");
  // Elements or blocks that do not exist read 0 and cannot be set.
  EXPECT_EQ(m.Valore(BLOCCO_STATO, 0), 0);
  EXPECT_FALSE(m.ImpostaValore(BLOCCO_STATO, 0, 1));
  EXPECT_FALSE(m.ImpostaValore(40, 0, 1));
  EXPECT_EQ(m.Valore(-1, 0), 0);
}
