#include <gtest/gtest.h>

#include <map>

#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/TabelleEstese.h"
#include "tests/support/PonteFinto.h"

namespace {

// A bridge in front of an ECU that holds the four tables and the lock bits and
// answers their commands. The n-th ECU frame (counted from 0) can be given a fault.
class EcuTabelle {
 public:
  std::map<uint8_t, std::string> Tabelle;  // by read command: 0x64 gas, 0x65 petrol, 0x66 history, 0x67 result
  std::string Bit = std::string(30, '\x00');
  std::vector<std::string> Frame;           // ECU frames received, in order

  int Guasto = -1;                 // the ECU frame that gets the fault
  PonteFinto::Risposta RispostaGuasto;
  bool Tronca = false;             // instead: the reply to that frame loses its last data byte
  int GuastoModo = -1;             // the PIPE_IMPOSTA_MODO request (counted from 0) that fails
  int richiesteModo_ = 0;

  EcuTabelle() {
    for (uint8_t c : {0x64, 0x65, 0x66, 0x67}) Tabelle[c] = std::string(240, '\x00');
  }

  void Collega(PonteFinto& ponte) {
    ponte.Rispondi = [this](const PonteFinto::Richiesta& q) { return Rispondi(q); };
  }

  PonteFinto::Risposta Rispondi(const PonteFinto::Richiesta& q) {
    if (q.Comando == PIPE_IMPOSTA_MODO) {
      if (richiesteModo_++ == GuastoModo) return {2, 1, ""};
      return {0, 1, q.Dati};
    }
    if (q.Comando != PIPE_LEGGI_MESSAGGIO) return {0, 1, q.Dati};
    const int n = static_cast<int>(Frame.size());
    Frame.push_back(q.Dati);
    if (n == Guasto && !Tronca) return RispostaGuasto;
    const uint8_t cmd = TramaEcu::Byte(q.Dati, 4);
    const std::string dati = q.Dati.substr(4, q.Dati.size() - 5);
    std::string risposta;
    auto meta = [&](std::string& t) { return t.substr(static_cast<uint8_t>(dati[0]) * 120u, 120); };
    switch (cmd) {
      case 0x64: case 0x65: case 0x66: case 0x67:
        risposta = dati.substr(0, 1) + meta(Tabelle[cmd]);
        break;
      case 0x68: case 0x89: {
        std::string& t = Tabelle[cmd == 0x68 ? 0x67 : 0x65];
        t.replace(static_cast<uint8_t>(dati[0]) * 120u, 120, dati.substr(1));
        break;
      }
      case 0x86: Tabelle[0x64].assign(240, '\x00'); break;
      case 0x87: Tabelle[0x65].assign(240, '\x00'); break;
      case 0x88: Tabelle[0x66].assign(240, '\x00'); break;
      case 0x84: Bit = dati; break;
      case 0x85: risposta = Bit; break;
      default: return {0, 1, TramaEcu::CostruisciRisposta(cmd, 254, "")};
    }
    if (n == Guasto && Tronca) risposta.pop_back();
    return {0, 1, TramaEcu::CostruisciRisposta(cmd, 0, risposta)};
  }
};

std::string Motivo(int seme) {
  std::string t;
  for (int i = 0; i < 240; ++i) t.push_back(static_cast<char>((i * 7 + seme) & 0xFF));
  return t;
}

// The pipe commands of the requests, in order.
std::vector<int32_t> Comandi(const PonteFinto& ponte) {
  std::vector<int32_t> c;
  for (const auto& r : ponte.Richieste()) c.push_back(r.Comando);
  return c;
}

class TabelleEsteseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ecu.Collega(ponte);
    ponte.StatoPonte().Modo = MODO_POLLING_CICLICO;  // the mode to give back
  }
  // The mode of the bridge was given back at the end.
  void AttendiModoRipristinato() {
    ASSERT_FALSE(ponte.Richieste().empty());
    EXPECT_EQ(ponte.Richieste().back().Comando, PIPE_IMPOSTA_MODO);
    EXPECT_EQ(ponte.Richieste().back().Dati, std::string(1, static_cast<char>(MODO_POLLING_CICLICO)));
  }
  PonteFinto ponte;
  EcuTabelle ecu;
};

}  // namespace

TEST_F(TabelleEsteseTest, LetturaInDueMetaInModoDiretto) {
  ecu.Tabelle[0x64] = Motivo(1);
  ecu.Tabelle[0x66] = Motivo(2);
  std::string gas, storico;
  EXPECT_EQ(ModBlck::LeggiCampioniGasExt(ponte, gas), 0);
  EXPECT_EQ(gas, Motivo(1));
  AttendiModoRipristinato();
  EXPECT_EQ(ponte.Richieste().front().Comando, PIPE_IMPOSTA_MODO);
  EXPECT_EQ(ponte.Richieste().front().Dati, std::string(1, static_cast<char>(MODO_DIRETTO)));
  ASSERT_EQ(ecu.Frame.size(), 2u);
  EXPECT_EQ(ecu.Frame[0], TramaEcu::Richiesta(0x64, std::string(1, '\0')));
  EXPECT_EQ(ecu.Frame[1], TramaEcu::Richiesta(0x64, std::string(1, '\1')));

  EXPECT_EQ(ModBlck::LeggiIstogrammaExt(ponte, storico), 0);
  EXPECT_EQ(storico, Motivo(2));
}

TEST_F(TabelleEsteseTest, ScritturaERiletturaAttraversoLaCentralina) {
  // Written as bytes 1..120 and 121..240, then read back: the ECU holds the text.
  std::string risultato = Motivo(3);
  EXPECT_EQ(ModBlck::TrasferisciRisultatoExt(ponte, risultato, true, false), 0);
  EXPECT_EQ(ecu.Tabelle[0x67], Motivo(3));
  EXPECT_EQ(risultato, Motivo(3));
  ASSERT_EQ(ecu.Frame.size(), 4u);
  EXPECT_EQ(ecu.Frame[0], TramaEcu::Richiesta(0x68, '\0' + Motivo(3).substr(0, 120)));
  EXPECT_EQ(ecu.Frame[1], TramaEcu::Richiesta(0x68, '\1' + Motivo(3).substr(120)));
  EXPECT_EQ(TramaEcu::Byte(ecu.Frame[2], 4), 0x67);
  EXPECT_EQ(TramaEcu::Byte(ecu.Frame[3], 4), 0x67);
  AttendiModoRipristinato();

  // What the ECU changed by itself comes back with the next transfer.
  ecu.Tabelle[0x67][200] = '\x55';
  EXPECT_EQ(ModBlck::TrasferisciRisultatoExt(ponte, risultato, false, false), 0);
  EXPECT_EQ(static_cast<uint8_t>(risultato[200]), 0x55);
}

TEST_F(TabelleEsteseTest, AzzeraEScriviLaTabellaBenzina) {
  ecu.Tabelle[0x65] = Motivo(4);
  std::string benzina = Motivo(5);
  EXPECT_EQ(ModBlck::TrasferisciCampioniBenzinaExt(ponte, benzina, true, true), 0);
  ASSERT_EQ(ecu.Frame.size(), 4u);
  for (int meta = 0; meta < 2; ++meta) {
    const std::string& f = ecu.Frame[static_cast<size_t>(meta)];
    EXPECT_EQ(TramaEcu::Byte(f, 3), 0x7C);
    EXPECT_EQ(TramaEcu::Byte(f, 4), 0x89);
    EXPECT_EQ(f.substr(4, 121), static_cast<char>(meta) + std::string(120, '\0'));
  }
  EXPECT_EQ(ecu.Tabelle[0x65], std::string(240, '\0'));
  EXPECT_EQ(benzina, std::string(240, '\0'));

  // Reset without write is a plain read.
  ecu.Tabelle[0x65] = Motivo(6);
  EXPECT_EQ(ModBlck::TrasferisciCampioniBenzinaExt(ponte, benzina, false, true), 0);
  EXPECT_EQ(benzina, Motivo(6));
}

TEST_F(TabelleEsteseTest, UnaTabellaSenzaDatiNonVieneScritta) {
  // A cleared or never-read table would put halves without bytes into the ECU.
  for (std::string testo : {std::string(), std::string(239, 'x'), std::string(241, 'x')}) {
    const std::string prima = testo;
    EXPECT_EQ(ModBlck::TrasferisciRisultatoExt(ponte, testo, true, false), ESITO_TABELLA_INCOMPLETA);
    EXPECT_EQ(ModBlck::TrasferisciCampioniBenzinaExt(ponte, testo, true, false), ESITO_TABELLA_INCOMPLETA);
    EXPECT_EQ(testo, prima);
  }
  EXPECT_TRUE(ponte.Richieste().empty());
  EXPECT_EQ(ecu.Tabelle[0x67], std::string(240, '\0'));
}

TEST_F(TabelleEsteseTest, ScambiFallitiLascianoIlTesto) {
  // Each case: the faulty ECU frame (0 = half 0, 1 = half 1 of a read), its reply and
  // the result: the pipe's own code, or 3 for a reply that is not the ECU's good one.
  struct Caso {
    const char* nome;
    int frame;
    bool tronca;
    PonteFinto::Risposta risposta;
    int32_t esito;
  } casi[] = {
      {"half 1 reply of 126 bytes", 1, true, {}, ESITO_PIPE_DATI},
      {"half 0 reply of 126 bytes", 0, true, {}, ESITO_PIPE_DATI},
      {"no ECU frame", 1, false, {0, 1, ""}, ESITO_PIPE_DATI},
      {"pipe time-out", 1, false, {4, 1, ""}, ESITO_PIPE_TIMEOUT},
      {"refused by the ECU", 0, false, {0, 1, TramaEcu::CostruisciRisposta(0x64, 254, "")}, ESITO_PIPE_DATI},
      {"link lost", 1, false, {0, 0, TramaEcu::CostruisciRisposta(0x64, 0, std::string(121, 'z'))}, ESITO_PIPE_DATI},
  };
  ecu.Tabelle[0x64] = Motivo(7);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ecu.Frame.clear();
    ecu.Guasto = c.frame;
    ecu.Tronca = c.tronca;
    ecu.RispostaGuasto = c.risposta;
    std::string gas = "prima";
    EXPECT_EQ(ModBlck::LeggiCampioniGasExt(ponte, gas), c.esito);
    EXPECT_EQ(gas, "prima");
    AttendiModoRipristinato();
  }
}

TEST_F(TabelleEsteseTest, ScritturaFallitaERipristinoFallito) {
  // The second half's write fails: no read follows, the mode is given back, 4.
  std::string risultato = Motivo(8);
  ecu.Guasto = 1;
  ecu.RispostaGuasto = {0, 1, TramaEcu::CostruisciRisposta(0x68, 254, "")};
  EXPECT_EQ(ModBlck::TrasferisciRisultatoExt(ponte, risultato, true, false), ESITO_TABELLA_SCAMBIO);
  EXPECT_EQ(ecu.Frame.size(), 2u);
  EXPECT_EQ(risultato, Motivo(8));
  AttendiModoRipristinato();

  // A reset keeps its zeros after a failure.
  ecu.Frame.clear();
  ecu.Guasto = 0;
  EXPECT_EQ(ModBlck::TrasferisciRisultatoExt(ponte, risultato, true, true), ESITO_TABELLA_SCAMBIO);
  EXPECT_EQ(risultato, std::string(240, '\0'));

  // Everything read, but the mode could not be given back: its result, text kept.
  ecu.Guasto = -1;
  ecu.Tabelle[0x66] = Motivo(9);
  ecu.GuastoModo = 5;  // the restore of the next transfer (requests 0..3 were the two above)
  std::string storico = "prima";
  EXPECT_EQ(ModBlck::LeggiIstogrammaExt(ponte, storico), 2);
  EXPECT_EQ(storico, "prima");
}

TEST_F(TabelleEsteseTest, CancellazioniSenzaCambioDiModo) {
  struct Caso {
    int32_t (*cancella)(CollegamentoPonte&, std::string&);
    uint8_t comando;
    uint8_t tabella;
  } casi[] = {
      {ModBlck::CancellaCampioniGasExt, 0x86, 0x64},
      {ModBlck::CancellaCampioniBenzinaExt, 0x87, 0x65},
      {ModBlck::CancellaIstogrammaExt, 0x88, 0x66},
  };
  for (const Caso& c : casi) {
    ecu.Frame.clear();
    ecu.Tabelle[c.tabella] = Motivo(c.comando);
    std::string testo = Motivo(c.comando);
    // Refused: the text stays.
    ecu.Guasto = 0;
    ecu.RispostaGuasto = {0, 1, TramaEcu::CostruisciRisposta(c.comando, 254, "")};
    EXPECT_EQ(c.cancella(ponte, testo), ESITO_PIPE_DATI);
    EXPECT_EQ(testo, Motivo(c.comando));
    // Accepted: emptied.
    ecu.Guasto = -1;
    EXPECT_EQ(c.cancella(ponte, testo), 0);
    EXPECT_TRUE(testo.empty());
    ASSERT_EQ(ecu.Frame.size(), 2u);
    EXPECT_EQ(ecu.Frame[1], TramaEcu::Richiesta(c.comando));
    EXPECT_EQ(ecu.Tabelle[c.tabella], std::string(240, '\0'));
  }
  for (int32_t comando : Comandi(ponte)) EXPECT_EQ(comando, PIPE_LEGGI_MESSAGGIO);
}

TEST_F(TabelleEsteseTest, BitBloccaMappa) {
  // A read takes every data byte of the reply, however many.
  ecu.Bit = "\x01\x02\x03\x04";
  std::string bit;
  EXPECT_EQ(ModBlck::TrasferisciBitBloccaMappa(ponte, bit, false), 0);
  EXPECT_EQ(bit, "\x01\x02\x03\x04");
  AttendiModoRipristinato();

  // A write sends exactly the bytes of the text, then reads them back.
  ecu.Frame.clear();
  bit = Motivo(10).substr(0, 32);
  EXPECT_EQ(ModBlck::TrasferisciBitBloccaMappa(ponte, bit, true), 0);
  ASSERT_EQ(ecu.Frame.size(), 2u);
  EXPECT_EQ(ecu.Frame[0], TramaEcu::Richiesta(0x84, Motivo(10).substr(0, 32)));
  EXPECT_EQ(ecu.Frame[1], TramaEcu::Richiesta(0x85));
  EXPECT_EQ(ecu.Bit, Motivo(10).substr(0, 32));
  EXPECT_EQ(bit, Motivo(10).substr(0, 32));

  // A text without the 30 lock bytes is not written.
  const size_t richieste = ponte.Richieste().size();
  std::string corto = "\x01\x02\x03\x04";
  EXPECT_EQ(ModBlck::TrasferisciBitBloccaMappa(ponte, corto, true), ESITO_TABELLA_INCOMPLETA);
  std::string vuoto;
  EXPECT_EQ(ModBlck::TrasferisciBitBloccaMappa(ponte, vuoto, true), ESITO_TABELLA_INCOMPLETA);
  EXPECT_EQ(ponte.Richieste().size(), richieste);
  EXPECT_EQ(ecu.Bit, Motivo(10).substr(0, 32));
}

TEST_F(TabelleEsteseTest, BitBloccaMappaConModoDirettoRifiutato) {
  ecu.GuastoModo = 0;
  std::string bit = "prima";
  EXPECT_EQ(ModBlck::TrasferisciBitBloccaMappa(ponte, bit, false), ESITO_TABELLA_SCAMBIO);
  EXPECT_EQ(bit, "prima");
  EXPECT_TRUE(ecu.Frame.empty());
  EXPECT_EQ(Comandi(ponte), (std::vector<int32_t>{PIPE_IMPOSTA_MODO, PIPE_IMPOSTA_MODO}));
  AttendiModoRipristinato();
}
