#include <gtest/gtest.h>

#include "common/ProtocolloPipe.h"

namespace {

std::string B(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

std::string Richiesta(int comando, std::string_view dati) {
  return ProtocolloPipe::CodificaRichiesta(comando, dati).value();
}

}  // namespace

TEST(ProtocolloPipe, RichiestaLunghezzaBassaPrimaAncheOltre255) {
  EXPECT_EQ(Richiesta(PIPE_CHIUDI_PORTA, B({0})), B({9, 0, 2, 0, 0, 0, 0, 0, 0}));
  std::string lunga(300, 'x');
  std::string r = Richiesta(PIPE_IMPOSTA_IDENTIFICAZIONE, lunga);
  ASSERT_EQ(r.size(), 308u);
  EXPECT_EQ(static_cast<uint8_t>(r[0]), 308 % 256);
  EXPECT_EQ(static_cast<uint8_t>(r[1]), 308 / 256);
  // Both sides read the same 16-bit length, so a long identity list is carried whole.
  int32_t comando = 0;
  std::string dati;
  EXPECT_EQ(ProtocolloPipe::ScomponiRichiesta(r, comando, dati), ESITO_PIPE_OK);
  EXPECT_EQ(comando, PIPE_IMPOSTA_IDENTIFICAZIONE);
  EXPECT_EQ(dati, lunga);

  EXPECT_FALSE(ProtocolloPipe::CodificaRichiesta(256, ""));
  EXPECT_FALSE(ProtocolloPipe::CodificaRichiesta(-1, ""));
  EXPECT_FALSE(ProtocolloPipe::CodificaRichiesta(0, std::string(ProtocolloPipe::DATI_MASSIMI + 1, 'a')));
  EXPECT_TRUE(ProtocolloPipe::CodificaRichiesta(0, std::string(ProtocolloPipe::DATI_MASSIMI, 'a')));
}

TEST(ProtocolloPipe, ControlloDellaRichiesta) {
  struct Caso {
    const char* nome;
    std::string richiesta;
    int32_t esito;
    int32_t comando;
    std::string dati;
  } casi[] = {
      {"eco vuota", Richiesta(0, ""), ESITO_PIPE_OK, 0, ""},
      {"modo senza byte", Richiesta(4, ""), ESITO_PIPE_DATI, 4, ""},
      {"7 byte", B({7, 0, 0, 0, 0, 0, 0}), ESITO_PIPE_TRAMA, -1, ""},
      {"lunghezza errata", B({9, 0, 0, 0, 0, 0, 0, 0}), ESITO_PIPE_TRAMA, -1, ""},
      {"due richieste in una", Richiesta(0, "a") + Richiesta(0, "b"), ESITO_PIPE_TRAMA, -1, ""},
      {"comando 20", Richiesta(20, ""), ESITO_PIPE_COMANDO, 20, ""},
      {"comando 12", Richiesta(12, "x"), ESITO_PIPE_COMANDO, 12, ""},
      {"abilita un byte", Richiesta(11, B({1})), ESITO_PIPE_DATI, 11, ""},
      {"abilita tre byte", Richiesta(11, B({1, 1, 9})), ESITO_PIPE_OK, 11, B({1, 1})},
      {"connetti due byte", Richiesta(3, B({5, 6})), ESITO_PIPE_OK, 3, B({5})},
      {"esci con dati", Richiesta(1, "zz"), ESITO_PIPE_OK, 1, ""},
      {"elenca usb", Richiesta(5, B({0})), ESITO_PIPE_OK, 5, ""},
      {"padre vuoto", Richiesta(14, ""), ESITO_PIPE_DATI, 14, ""},
      {"leggi messaggio", Richiesta(6, "4102032161"), ESITO_PIPE_OK, 6, "4102032161"},
      {"modo linea senza dati", Richiesta(17, ""), ESITO_PIPE_OK, 17, ""},
  };
  for (const auto& c : casi) {
    int32_t comando = 99;
    std::string dati = "?";
    EXPECT_EQ(ProtocolloPipe::ScomponiRichiesta(c.richiesta, comando, dati), c.esito) << c.nome;
    EXPECT_EQ(comando, c.comando) << c.nome;
    EXPECT_EQ(dati, c.dati) << c.nome;
  }
}

TEST(ProtocolloPipe, RispostaCodificataEControllata) {
  std::string r = ProtocolloPipe::CodificaRisposta(-1, 1, 0, 2, 3, ESITO_PIPE_TRAMA, "");
  EXPECT_EQ(r, B({0, 8, 0, 1, 0, 2, 3, 1}));
  std::string lunga = ProtocolloPipe::CodificaRisposta(7, 0, 0, 0, 0, 0, std::string(4088, 'L'));
  EXPECT_EQ(static_cast<uint8_t>(lunga[0]), 0x10);  // 4096, high byte first
  EXPECT_EQ(static_cast<uint8_t>(lunga[1]), 0x00);

  struct Caso {
    const char* nome;
    std::string risposta;
    int32_t esito;
    int32_t comando;
    std::string dati;
  } casi[] = {
      {"imposta modo", B({0, 10, 4, 1, 0, 2, 3, 0, 2, 7}), 0, 4, B({2})},
      {"troncata", B({0, 10, 4, 1, 0, 2, 3, 0, 2}), 1, -1, ""},
      {"corta", B({0, 7, 0, 0, 0, 0, 0}), 1, -1, ""},
      {"eco 18", B({0, 8, 18, 1, 0, 0, 0, 0}), 2, 18, ""},
      {"modo senza byte", B({0, 8, 4, 1, 0, 0, 0, 0}), 3, 4, ""},
      {"abilita un byte", B({0, 9, 11, 1, 0, 0, 0, 0, 1}), 3, 11, ""},
      {"connetti", B({0, 12, 3, 1, 0, 0, 5, 0, 5, ' ', 'I', 'D'}), 0, 3, B({5})},
      {"connetti vuota", B({0, 8, 3, 0, 0, 0, 5, 0}), 0, 3, ""},
      {"elenca usb", B({0, 10, 5, 0, 0, 0, 0, 0, ' ', ' '}), 0, 5, ""},
      {"rifiutata", B({0, 8, 0, 0, 0, 0, 0, 1}), 0, 0, ""},
      {"leggi modo linea", B({0, 9, 17, 0, 0, 0, 0, 0, 1}), 0, 17, B({1})},
  };
  for (const auto& c : casi) {
    RecRispostaPipe esito;
    EXPECT_EQ(ProtocolloPipe::DecodificaRisposta(c.risposta, esito), c.esito) << c.nome;
    EXPECT_EQ(esito.Comando, c.comando) << c.nome;
    EXPECT_EQ(esito.Dati, c.dati) << c.nome;
  }
  RecRispostaPipe h;
  ProtocolloPipe::DecodificaRisposta(B({0, 10, 4, 1, 0, 2, 3, 0, 2, 7}), h);
  EXPECT_EQ(h.StatoLink, 1);
  EXPECT_EQ(h.Modo, 2);
  EXPECT_EQ(h.Porta, 3);
  EXPECT_EQ(h.Esito, 0);
}

TEST(ProtocolloPipe, TrameTagliateDalFlusso) {
  using ProtocolloPipe::EsitoEstrazione;
  std::string a = Richiesta(0, "abc");
  std::string b = Richiesta(4, B({2}));
  std::string buffer = a.substr(0, 5);
  std::string trama;
  EXPECT_EQ(ProtocolloPipe::EstraiTrama(buffer, false, trama), EsitoEstrazione::Incompleta);
  EXPECT_EQ(buffer.size(), 5u);
  buffer += a.substr(5) + b + b.substr(0, 1);
  EXPECT_EQ(ProtocolloPipe::EstraiTrama(buffer, false, trama), EsitoEstrazione::Trama);
  EXPECT_EQ(trama, a);
  EXPECT_EQ(ProtocolloPipe::EstraiTrama(buffer, false, trama), EsitoEstrazione::Trama);
  EXPECT_EQ(trama, b);
  EXPECT_EQ(ProtocolloPipe::EstraiTrama(buffer, false, trama), EsitoEstrazione::Incompleta);

  // No boundary can be found after an impossible length: everything goes, at once.
  buffer = B({3, 0, 1, 2, 3}) + a;
  EXPECT_EQ(ProtocolloPipe::EstraiTrama(buffer, false, trama), EsitoEstrazione::Malformata);
  EXPECT_EQ(trama.size(), 5 + a.size());
  EXPECT_TRUE(buffer.empty());

  // Replies carry their length high byte first.
  std::string r = ProtocolloPipe::CodificaRisposta(0, 0, 0, 0, 0, 0, std::string(300, 'r'));
  buffer = r + r;
  EXPECT_EQ(ProtocolloPipe::EstraiTrama(buffer, true, trama), EsitoEstrazione::Trama);
  EXPECT_EQ(trama, r);
  EXPECT_EQ(buffer, r);
}

TEST(ProtocolloPipe, ValoriDelleAttese) {
  EXPECT_EQ(ProtocolloPipe::ValoreDueByte(B({0x64})), 100u);
  EXPECT_EQ(ProtocolloPipe::ValoreDueByte(B({0x10, 0x27, 0x99})), 10000u);
  EXPECT_EQ(ProtocolloPipe::QuattroByte(100), B({0x64, 0, 0, 0}));
  EXPECT_EQ(ProtocolloPipe::QuattroByte(0x01020304), B({4, 3, 2, 1}));
}
