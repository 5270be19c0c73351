// The command transfers against the simulated ECU.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ComandoEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/SequenzaIniezione.h"
#include "tests/support/BancoEcu.h"

using SimEcu::Guasto;
using SimEcu::RispostaEcu;
using SimEcu::Zona;

namespace {

// Strips the four bytes before the data and the XOR after it: a 21-byte request gives 16 data
// bytes. The request must hold at least 5 bytes, or the unsigned subtraction wraps.
std::string DatiRichiesta(std::string_view richiesta) {
  return std::string(richiesta.substr(4, richiesta.size() - 5));
}

// An element that does not exist reads as -999, so the comparison fails with a visible number
// instead of dereferencing an empty optional.
int64_t El(BancoTrasferimenti& b, int blocco, int k) { return b.Ecu.Elemento(blocco, k).value_or(-999); }

// The ECU's side of the fuel switch: a written target fuel state (block 2 element 0)
// is reported in element 1 some time later; the press bit is cleared once taken,
// unless the ECU holds it.
struct CommutazioneSimulata {
  // When true the ECU leaves the press bit set, and the program has to release it itself.
  bool TienePremuto = false;
  double Ritardo = 600000;  // µs until the fuel state follows; < 0: never
  // The fuel state still to be reported; -1 while no change is pending, which the read handler
  // tests before touching element 1.
  int64_t Obiettivo = -1;
  // The bench time, in µs, from which a read shows the new fuel state.
  double Quando = 0;

  // Both handlers keep references to this object and to the bench, so the two must live as long as
  // commands are exchanged. Install it before the transfer under test, since the handlers are what
  // links the write to the later reads.
  void Installa(BancoTrasferimenti& b) {
    b.Ecu.ImpostaGestore(CMD_WRT_MEM2, [this, &b](SimEcu::ModelloEcu& m, std::string_view q)
                                           -> std::optional<RispostaEcu> {
      // The whole block is stored first, so the elements examined below are those of the frame
      // just written.
      if (!m.ImpostaDatiBlocco(BLOCCO_STATO, DatiRichiesta(q))) return std::nullopt;
      int64_t e2 = *m.Elemento(BLOCCO_STATO, 2);
      // Masking with ~1 drops the press bit and keeps the other bits: 3 becomes 2.
      if ((e2 & 1) && !TienePremuto) m.ImpostaElemento(BLOCCO_STATO, 2, e2 & ~1);
      int64_t e0 = *m.Elemento(BLOCCO_STATO, 0);
      // A change is scheduled when the requested state differs from the reported one. A further
      // write with the two still different starts the delay again from the current time.
      if (e0 != *m.Elemento(BLOCCO_STATO, 1) && Ritardo >= 0) {
        Obiettivo = e0;
        Quando = b.Ora + Ritardo;
      }
      return RispostaEcu{};
    });
    b.Ecu.ImpostaGestore(CMD_READ_MEM2, [this, &b](SimEcu::ModelloEcu& m, std::string_view)
                                            -> std::optional<RispostaEcu> {
      // Element 1 is changed just before the block is sent, so the read that reaches the due time
      // already carries the new state. The target is not reset, and later reads set the same value
      // again.
      if (Obiettivo >= 0 && b.Ora >= Quando) m.ImpostaElemento(BLOCCO_STATO, 1, Obiettivo);
      // With no reply of its own the handler leaves the answer to the simulated ECU, which sends
      // the block as it now stands.
      return std::nullopt;
    });
  }
};

// The block-3 write frames' injector state k (element 16 - k) as the ECU stored them.
struct ScrittureIniettori {
  // One entry for each write the ECU accepted, in order; an empty list means that no block-3 write
  // was stored.
  std::vector<int64_t> Stati;
  void Installa(BancoTrasferimenti& b, int k) {
    b.Ecu.ImpostaGestore(CMD_WRT_MEM3, [this, k](SimEcu::ModelloEcu& m, std::string_view q)
                                           -> std::optional<RispostaEcu> {
      if (!m.ImpostaDatiBlocco(BLOCCO_CONFIGURAZIONE, DatiRichiesta(q))) return std::nullopt;
      // The state is read back after the block is stored, so it is the value in the ECU and not a
      // byte picked out of the frame. Injector 2, for example, is element 14.
      Stati.push_back(*m.Elemento(BLOCCO_CONFIGURAZIONE, 16 - k));
      return RispostaEcu{};
    });
  }
};

}  // namespace

// ---- fuel switch ---------------------------------------------------------------------

TEST(CommutaCarburante, PremiAttendiRilascia) {
  // The start values are block 2 elements 0, 1 and 2 and the state of injector 0; the rest is the
  // expected outcome. With gas requested but not yet reported, the injector decides the target:
  // state 1 still leads to 3, state 2 leads back to 0.
  struct Caso {
    const char* nome;
    int64_t e0, e1, e2, iniettore0;
    bool tienePremuto;
    double ritardo;
    int64_t obiettivo;
    // The complete command sequence, so an extra or missing exchange fails too. Where the fuel
    // state never follows, eight reads 0x0D run in a row before the closing 0x10: the wait is
    // bounded, and running out of it still counts as success.
    std::vector<int> comandi;
    // Bit 0 of block 2 element 2 after the run; it is 1 just for the row that started with the bit
    // set.
    int64_t premutoAllaFine;
  } casi[] = {
      {"from petrol, the ECU takes the press", 0, 0, 0, 0, false, 600000, 3, {0x0D, 0x0E, 0x10, 0x0D, 0x0E, 0x10}, 0},
      {"from petrol, the ECU holds the press", 0, 0, 0, 0, true, 600000, 3,
       {0x0D, 0x0E, 0x10, 0x0D, 0x0E, 0x10, 0x0D, 0x10}, 0},
      {"the fuel state never follows", 0, 0, 0, 0, true, -1, 3,
       {0x0D, 0x0E, 0x10, 0x0D, 0x0E, 0x10, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x10}, 0},
      {"press bit already set", 0, 0, 1, 0, true, 600000, 3, {0x0D, 0x0E, 0x0D, 0x0E, 0x10}, 1},
      {"gas requested, injector 0 switching", 3, 0, 0, 1, false, 600000, 3, {0x0D, 0x0E, 0x10, 0x0D, 0x0E, 0x10}, 0},
      {"gas requested, injector 0 in state 2", 3, 0, 0, 2, false, 600000, 0, {0x0D, 0x0E, 0x10, 0x0D, 0x0E, 0x10}, 0},
      {"on gas", 3, 3, 0, 3, false, 600000, 0, {0x0D, 0x0E, 0x10, 0x0D, 0x0E, 0x10}, 0},
  };
  for (const auto& c : casi) {
    // A new bench for each row, so that ECU contents, clock and recorded commands do not carry
    // over.
    BancoTrasferimenti b;
    CommutazioneSimulata sim;
    sim.TienePremuto = c.tienePremuto;
    sim.Ritardo = c.ritardo;
    sim.Installa(b);
    b.Ecu.ImpostaElemento(BLOCCO_STATO, 0, c.e0);
    b.Ecu.ImpostaElemento(BLOCCO_STATO, 1, c.e1);
    b.Ecu.ImpostaElemento(BLOCCO_STATO, 2, c.e2);
    b.Ecu.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 16, c.iniettore0);
    // Taken before the switch, because the transfer has to work without changing the block-2 table
    // that the poll fills.
    const RecBloccoEcu tabella2 = b.Modello.TabellaBlocchi[BLOCCO_STATO];

    EXPECT_TRUE(ModBlck::CommutaCarburante(b.Contesto)) << c.nome << ": " << b.Contesto.UltimoErrore;
    EXPECT_EQ(b.Comandi_(), c.comandi) << c.nome;
    EXPECT_EQ(El(b, BLOCCO_STATO, 0), c.obiettivo) << c.nome;
    EXPECT_EQ(El(b, BLOCCO_STATO, 2) & 1, c.premutoAllaFine) << c.nome;
    EXPECT_TRUE(b.ModoRipristinato()) << c.nome;
    EXPECT_EQ(b.Modello.TabellaBlocchi[BLOCCO_STATO], tabella2) << c.nome << ": the table is the idle poll's";
    EXPECT_GE(b.Attese.size(), 2u);
    // The first pause is half a second, whatever the starting state.
    EXPECT_EQ(b.Attese[0], 500000);
  }
}

// The calibration's switch: petrol whatever the state, also where the on-screen
// switch's own choice is gas.
TEST(CommutaCarburante, VersoBenzinaInOgniStato) {
  // The first two rows are those where the on-screen switch would choose 3; here all three must
  // end at 0.
  struct Caso {
    const char* nome;
    int64_t e0, e1, iniettore0;
  } casi[] = {
      {"gas requested, injector 0 switching", 3, 0, 1},
      {"petrol, nothing requested", 0, 0, 0},
      {"on gas", 3, 3, 3},
  };
  for (const auto& c : casi) {
    BancoTrasferimenti b;
    CommutazioneSimulata sim;
    sim.Installa(b);
    b.Ecu.ImpostaElemento(BLOCCO_STATO, 0, c.e0);
    b.Ecu.ImpostaElemento(BLOCCO_STATO, 1, c.e1);
    b.Ecu.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 16, c.iniettore0);
    EXPECT_TRUE(ModBlck::CommutaABenzina(b.Contesto)) << c.nome << ": " << b.Contesto.UltimoErrore;
    // The same six commands run in all three rows, also where petrol is already both requested and
    // reported.
    EXPECT_EQ(b.Comandi_(), (std::vector<int>{0x0D, 0x0E, 0x10, 0x0D, 0x0E, 0x10})) << c.nome;
    EXPECT_EQ(El(b, BLOCCO_STATO, 0), 0) << c.nome;
    EXPECT_EQ(El(b, BLOCCO_STATO, 2) & 1, 0) << c.nome;
    EXPECT_TRUE(b.ModoRipristinato()) << c.nome;
  }
}

TEST(CommutaCarburante, ScambioFallito) {
  // The third read of block 2 comes after the second write and happens just when the press is
  // held. That is why the simulation holds the bit and never changes the fuel state: otherwise the
  // failure planned for read 3 would not be reached.
  for (int n : {1, 2, 3}) {
    BancoTrasferimenti b;
    CommutazioneSimulata sim;
    sim.TienePremuto = true;
    sim.Ritardo = -1;
    sim.Installa(b);
    b.GuastoAl(CMD_READ_MEM2, n, Guasto::Silenzioso());
    EXPECT_FALSE(ModBlck::CommutaCarburante(b.Contesto)) << n;
    EXPECT_EQ(b.Conta(CMD_READ_MEM2), n) << "no exchange after the failed one";
    EXPECT_TRUE(b.ModoRipristinato());
  }
  BancoTrasferimenti b;
  // The first write is answered with status 254 instead of silence; the transfer must report
  // failure and still put the mode back.
  b.GuastoAl(CMD_WRT_MEM2, 1, Guasto::ConEsito(254));
  EXPECT_FALSE(ModBlck::CommutaCarburante(b.Contesto));
  EXPECT_TRUE(b.ModoRipristinato());
}

// ---- cylinders and injectors -------------------------------------------------------------

TEST(ScriviCilindri, RichiestaAssenteONonValida) {
  // Mode 0 asks for nothing and mode 3 is unknown. Mode 1 takes an injector index, so 8 and 200
  // are refused; mode 2 takes a cylinder count, so 0 and 9 are refused. The row with 4 has a
  // usable count but lacks the edited copy of block 3.
  struct Caso {
    uint8_t modo, parametro;
    bool copia;
  } casi[] = {{0, 0, true}, {1, 8, true}, {1, 200, true}, {2, 0, true}, {2, 9, true}, {2, 4, false}, {3, 1, true}};
  for (const auto& c : casi) {
    BancoTrasferimenti b;
    b.Comandi.ModoScritturaCilindri = c.modo;
    b.Comandi.ParametroCilindri = c.parametro;
    // A value other than -1, so that the reset checked below can be seen.
    b.Comandi.AzioneIniettori = 3;
    if (c.copia) b.Comandi.BloccoConfigurazioneModificato = b.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
    EXPECT_FALSE(ModBlck::ScriviCilindri(b.Contesto)) << int(c.modo) << "/" << int(c.parametro);
    // The request is checked before any exchange: not even a mode change goes out.
    EXPECT_TRUE(b.Richieste().empty());
    EXPECT_EQ(b.Comandi.ModoScritturaCilindri, 0);
    EXPECT_EQ(b.Comandi.AzioneIniettori, -1);
  }
}

// Follows a change of the cylinder count while the ECU reports gas, with injector 0 off and the
// other three already in state 3.
TEST(ScriviCilindri, NumeroCilindriSuGas) {
  BancoTrasferimenti b;
  ScrittureIniettori scritture;
  scritture.Installa(b, 0);
  b.Ecu.ImpostaElemento(BLOCCO_STATO, 1, 3);
  const int64_t stati[] = {0, 3, 3, 3};  // E(0) .. E(3)
  for (int k = 0; k < 4; ++k) b.Ecu.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 16 - k, stati[k]);
  RecBloccoEcu copia = b.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
  copia.Valori[0] = 4;
  copia.Valori[1] = 4;
  // The copy is taken from the program's table, which does not see the values set in the simulated
  // ECU, so the same injector states are entered here by hand.
  for (int k = 0; k < 4; ++k) copia.Valori[static_cast<size_t>(16 - k)] = static_cast<int32_t>(stati[k]);
  b.Comandi.BloccoConfigurazioneModificato = copia;
  b.Comandi.ModoScritturaCilindri = 2;
  b.Comandi.ParametroCilindri = 4;
  b.Comandi.AzioneIniettori = 3;

  EXPECT_TRUE(ModBlck::ScriviCilindri(b.Contesto)) << b.Contesto.UltimoErrore;
  // Injector 0 goes through 1 before 2, and the last write repeats 2. State 3 is not among the
  // written values, although 3 is the requested action.
  EXPECT_EQ(scritture.Stati, (std::vector<int64_t>{1, 2, 2}));
  EXPECT_EQ(b.Attese, (std::vector<double>{150000, 150000, 150000, 250000}));
  EXPECT_EQ(El(b, BLOCCO_CONFIGURAZIONE, 1), 4);
  EXPECT_EQ(b.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].Valore(1), 4) << "the table holds the final read";
  // The constant depends on elements 0 and 1 of block 3, so it has to be worked out again once the
  // count has changed.
  EXPECT_EQ(b.Modello.CostanteGiri, ModBlck::CalcolaCostanteGiri(4, 4));
  EXPECT_EQ(b.Comandi.ModoScritturaCilindri, 0);
  EXPECT_TRUE(b.ModoRipristinato());
}

// Switches injector 2 alone from different states and lists the values written. On petrol,
// enabling stops at state 1; on gas it writes 1 and then 2, and the ECU itself moves on to 3. From
// state 4 on gas, 3 is written directly.
TEST(ScriviCilindri, UnIniettore) {
  struct Caso {
    const char* nome;
    int64_t carburante;  // block 2 element 1
    bool motoreInGiro;   // block 1 element 37 bit 0
    // The requested action: 3 in the rows that enable the injector, 0 in those that disable it.
    int16_t azione;
    int64_t stato;       // E(K) before
    // Empty where nothing may be written: the injector is already in state 3, or the fuel state is
    // 2 with the engine running. Both still return true.
    std::vector<int64_t> scritti;
    int64_t finale;
  } casi[] = {
      {"enabled on petrol", 0, false, 3, 0, {1}, 1},
      {"disabled on petrol", 0, false, 0, 1, {0}, 0},
      {"enabled on gas", 3, false, 3, 0, {1, 2}, 3},
      {"no acquisition, on gas", 3, false, 3, 4, {3}, 3},
      {"disabled on gas", 3, false, 0, 3, {0}, 0},
      {"already on, on gas", 3, false, 3, 3, {}, 3},
      {"switching over with the engine running", 2, true, 3, 0, {}, 0},
  };
  for (const auto& c : casi) {
    BancoTrasferimenti b;
    const int k = 2;
    ScrittureIniettori scritture;
    scritture.Installa(b, k);
    // On gas the ECU takes a state-2 injector over after two reads.
    b.Ecu.ImpostaGestore(CMD_READ_MEM3, [n = 0](SimEcu::ModelloEcu& m, std::string_view) mutable
                                            -> std::optional<RispostaEcu> {
      // The counter lives in the lambda and advances just on reads that find state 2. On the
      // second of them element 14 becomes 3 before the reply is made, so that same read already
      // shows the change.
      if (*m.Elemento(BLOCCO_CONFIGURAZIONE, 16 - 2) == 2 && ++n == 2) m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 14, 3);
      return std::nullopt;
    });
    b.Ecu.ImpostaElemento(BLOCCO_STATO, 1, c.carburante);
    b.Ecu.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 16 - k, c.stato);
    // The engine bit is placed in the program's block-1 table, while the fuel and injector states
    // are placed in the simulated ECU.
    b.Modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].Valori[37] = c.motoreInGiro ? 1 : 0;
    b.Comandi.ModoScritturaCilindri = 1;
    b.Comandi.ParametroCilindri = k;
    b.Comandi.AzioneIniettori = c.azione;

    EXPECT_TRUE(ModBlck::ScriviCilindri(b.Contesto)) << c.nome << ": " << b.Contesto.UltimoErrore;
    EXPECT_EQ(scritture.Stati, c.scritti) << c.nome;
    EXPECT_EQ(El(b, BLOCCO_CONFIGURAZIONE, 16 - k), c.finale) << c.nome;
    // The table must agree with the ECU also in the rows without a write, which is the work of the
    // final read.
    EXPECT_EQ(b.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].Valore(16 - k), c.finale) << c.nome;
    EXPECT_EQ(b.Comandi_().back(), CMD_READ_MEM3) << c.nome << ": the final read always runs";
    // At most 24 reads of block 3, so the wait for the injector cannot go on without end.
    EXPECT_LE(b.Conta(CMD_READ_MEM3), 1 + 22 + 1) << c.nome;
    EXPECT_TRUE(b.ModoRipristinato()) << c.nome;
  }
}

// Fails the first use of three different commands in turn. In all three cases the request is
// consumed, so a failed write is not repeated by itself on the next run, and the block-3 table
// keeps its earlier contents.
TEST(ScriviCilindri, ScambioFallitoConsumaLaRichiesta) {
  for (uint8_t comando : {CMD_READ_MEM2, CMD_WRT_MEM3, CMD_READ_MEM3}) {
    BancoTrasferimenti b;
    b.GuastoAl(comando, 1, Guasto::ConEsito(254));
    b.Comandi.ModoScritturaCilindri = 1;
    b.Comandi.ParametroCilindri = 0;
    b.Comandi.AzioneIniettori = 3;
    const RecBloccoEcu tabella3 = b.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
    EXPECT_FALSE(ModBlck::ScriviCilindri(b.Contesto)) << int(comando);
    EXPECT_EQ(b.Comandi.ModoScritturaCilindri, 0);
    EXPECT_EQ(b.Comandi.AzioneIniettori, -1);
    EXPECT_EQ(b.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE], tabella3);
    EXPECT_TRUE(b.ModoRipristinato());
    // A second run without a new request does nothing.
    const size_t richieste = b.Richieste().size();
    EXPECT_FALSE(ModBlck::ScriviCilindri(b.Contesto));
    EXPECT_EQ(b.Richieste().size(), richieste);
  }
}

// ---- faults, delays, compensations ---------------------------------------------------------

TEST(CancellaErroriEcu, CancellaERilegge) {
  BancoTrasferimenti b;
  // Element 3 is 4 in the ECU and 9 in the table, so the 0 expected later can come neither from a
  // read without the clear nor from a table left alone.
  for (int k = 0; k < 10; ++k) b.Ecu.ImpostaElemento(BLOCCO_ERRORI, k, k + 1);
  b.Modello.TabellaBlocchi[BLOCCO_ERRORI].Valori[3] = 9;
  EXPECT_TRUE(ModBlck::CancellaErroriEcu(b.Contesto));
  EXPECT_EQ(b.Comandi_(), (std::vector<int>{CMD_CANC_ERR, 0x1A}));
  // A quarter of a second is the one pause recorded for the whole transfer.
  EXPECT_EQ(b.Attese, std::vector<double>{250000});
  EXPECT_EQ(b.Modello.TabellaBlocchi[BLOCCO_ERRORI].Valore(3), 0);
  EXPECT_FALSE(b.Modello.TabellaBlocchi[BLOCCO_ERRORI].UltimaRisposta.empty());
  EXPECT_TRUE(b.ModoRipristinato());

  BancoTrasferimenti f;
  f.GuastoAl(CMD_CANC_ERR, 1, Guasto::Silenzioso());
  // The table must still show 9 after the failure: faults the ECU has not confirmed as cleared
  // stay visible.
  f.Modello.TabellaBlocchi[BLOCCO_ERRORI].Valori[3] = 9;
  EXPECT_FALSE(ModBlck::CancellaErroriEcu(f.Contesto));
  EXPECT_EQ(f.Modello.TabellaBlocchi[BLOCCO_ERRORI].Valore(3), 9);
  EXPECT_TRUE(f.ModoRipristinato()) << "the bridge never stays in direct mode";
}

TEST(ScriviRitardiCommutazione, TramaPreparataERilettura) {
  BancoTrasferimenti b;
  // The pattern is made as long as the block, since the frame has to cover it whole.
  const std::string dati = Schema(b.Ecu.DatiBlocco(BLOCCO_RITARDO_COMMUTAZIONE).size(), 20);
  b.Comandi.TramaScritturaBlocco6 = TramaEcu::Richiesta(CMD_WRIT_RIT_COMM, dati);
  EXPECT_TRUE(ModBlck::ScriviRitardiCommutazione(b.Contesto)) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.Comandi_(), (std::vector<int>{CMD_WRIT_RIT_COMM, CMD_READ_RIT_COMM}));
  EXPECT_EQ(b.Ecu.DatiBlocco(BLOCCO_RITARDO_COMMUTAZIONE), dati);
  // Data in a reply starts at byte 5, after the two head bytes, the length, the command and the
  // status.
  EXPECT_EQ(b.Modello.TabellaBlocchi[BLOCCO_RITARDO_COMMUTAZIONE].UltimaRisposta.substr(5, dati.size()), dati);
  EXPECT_TRUE(b.Richieste().size() == 2) << "no mode change";

  BancoTrasferimenti v;
  EXPECT_FALSE(ModBlck::ScriviRitardiCommutazione(v.Contesto)) << "no prepared frame";
  EXPECT_TRUE(v.Richieste().empty());

  BancoTrasferimenti f;
  f.Comandi.TramaScritturaBlocco6 = b.Comandi.TramaScritturaBlocco6;
  f.GuastoAl(CMD_WRIT_RIT_COMM, 1, Guasto::ConEsito(254));
  EXPECT_FALSE(ModBlck::ScriviRitardiCommutazione(f.Contesto));
  // After a refused write the block is not read back.
  EXPECT_EQ(f.Conta(CMD_READ_RIT_COMM), 0);
}

TEST(ScriviCompensazioni, TabelleScelte) {
  // The row order matters twice: it is the order of writing when all tables are chosen, and row i
  // answers to choice i + 1. Choice 2 is therefore the second row, written with 0x39 and read back
  // with 0x36.
  struct Tabella {
    int blocco;
    uint8_t scrittura, lettura;
  } tabelle[] = {{BLOCCO_COMP_GAS, 0x3A, 0x37},
                 {BLOCCO_COMP_RIDUTTORE, 0x39, 0x36},
                 {BLOCCO_COMP_PRESSIONE, 0x3B, 0x38},
                 {BLOCCO_COMP_SMAGRIMENTO, 0x5E, 0x5D},
                 {BLOCCO_COMP_MULTIAIR, 0x77, 0x76}};
  auto prepara = [&](BancoTrasferimenti& b) {
    // These pointers must stay in the same order as the rows above, because one index serves both.
    // The frame fields are not in numerical order: block 8 comes before block 7.
    std::string* trame[] = {&b.Comandi.TramaScritturaBlocco8, &b.Comandi.TramaScritturaBlocco7,
                            &b.Comandi.TramaScritturaBlocco9, &b.Comandi.TramaScritturaBlocco13,
                            &b.Comandi.TramaScritturaBlocco16};
    for (int i = 0; i < 5; ++i)
      *trame[i] = TramaEcu::Richiesta(tabelle[i].scrittura, Schema(b.Ecu.DatiBlocco(tabelle[i].blocco).size(), 30 + i));
  };
  struct Caso {
    // 0 writes all the tables, 1 to 5 a single one.
    int32_t scelta;
    // Decides whether the fifth table takes part. With choice 5 and false nothing is sent and the
    // call still succeeds.
    bool fw;
    std::vector<int> comandi;
  } casi[] = {
      {0, true, {0x3A, 0x37, 0x39, 0x36, 0x3B, 0x38, 0x5E, 0x5D, 0x77, 0x76}},
      {0, false, {0x3A, 0x37, 0x39, 0x36, 0x3B, 0x38, 0x5E, 0x5D}},
      {2, true, {0x39, 0x36}},
      {5, true, {0x77, 0x76}},
      {5, false, {}},
  };
  for (const auto& c : casi) {
    BancoTrasferimenti b;
    prepara(b);
    b.Comandi.CompensazioneDaScrivere = c.scelta;
    EXPECT_TRUE(ModBlck::ScriviCompensazioni(b.Contesto, c.fw)) << c.scelta << ": " << b.Contesto.UltimoErrore;
    EXPECT_EQ(b.Comandi_(), c.comandi) << c.scelta;
    for (int i = 0; i < 5; ++i) {
      if (c.scelta != 0 && c.scelta != i + 1) continue;
      if (i == 4 && !c.fw) continue;
      // The seed 30 + i gives each table its own pattern, so data sent to the wrong block would be
      // noticed.
      const std::string atteso = Schema(b.Ecu.DatiBlocco(tabelle[i].blocco).size(), 30 + i);
      EXPECT_EQ(b.Ecu.DatiBlocco(tabelle[i].blocco), atteso);
      EXPECT_EQ(b.Modello.TabellaBlocchi[static_cast<size_t>(tabelle[i].blocco)].UltimaRisposta.substr(5, atteso.size()),
                atteso);
    }
  }
  BancoTrasferimenti f;
  prepara(f);
  // The read-back of the second table goes unanswered; its write has been sent, but the third
  // table's 0x3B must not follow.
  f.GuastoAl(0x36, 1, Guasto::Silenzioso());
  EXPECT_FALSE(ModBlck::ScriviCompensazioni(f.Contesto, true));
  EXPECT_EQ(f.Comandi_(), (std::vector<int>{0x3A, 0x37, 0x39, 0x36})) << "stops at the first failure";
}

// ---- clears and samples -------------------------------------------------------------------

namespace {
// Counts the calls that blank the OBD correction, which the test below expects from one of the
// four clears.
class ServiziObd final : public ServiziPagine {
 public:
  int Sbiancate = 0;
  void SbiancaCorrezioneObd() override { ++Sbiancate; }
};
}  // namespace

TEST(CancellaCampioni, SvuotaSoloDopoIlComando) {
  struct Caso {
    const char* nome;
    std::function<int32_t(ContestoTrasferimenti&)> cancella;
    uint8_t comando;
    // A pointer to member lets one loop check a different sample store for each command.
    std::string MemorieEcu::*testo;
  } casi[] = {
      {"history", ModBlck::CancellaIstogramma, CMD_CANC_ISTO, &MemorieEcu::CampioniIstogramma},
      {"petrol", ModBlck::CancellaCampioniBenzina, CMD_CANC_SMPL_BNZ, &MemorieEcu::CampioniBenzina},
      {"gas", ModBlck::CancellaCampioniGas, CMD_CANC_SMPL_GAS, &MemorieEcu::CampioniGas},
      {"adaptive table", ModBlck::AzzeraTabellaAdattiva, CMD_WRIT_ADAT, &MemorieEcu::CampioniRisultato},
  };
  for (const auto& c : casi) {
    BancoTrasferimenti b;
    ServiziObd servizi;
    b.Registro.ImpostaServizi(&servizi);
    b.Memorie.*c.testo = "vecchio";
    EXPECT_EQ(c.cancella(b.Contesto), 0) << c.nome;
    EXPECT_TRUE((b.Memorie.*c.testo).empty()) << c.nome;
    EXPECT_EQ(b.Comandi_(), std::vector<int>{c.comando}) << c.nome;
    // Clearing the petrol samples also blanks the OBD correction; the other three clears leave it
    // alone.
    EXPECT_EQ(servizi.Sbiancate, c.comando == CMD_CANC_SMPL_BNZ ? 1 : 0) << c.nome;
    EXPECT_EQ(b.Richieste().size(), 1u) << c.nome << ": no mode change";

    BancoTrasferimenti f;
    f.Registro.ImpostaServizi(&servizi);
    f.Memorie.*c.testo = "vecchio";
    f.GuastoAl(c.comando, 1, Guasto::ConEsito(254));
    // A refusal by the ECU comes back as ESITO_PIPE_DATI and the old samples stay, since the ECU
    // still holds its own.
    EXPECT_EQ(c.cancella(f.Contesto), ESITO_PIPE_DATI) << c.nome;
    EXPECT_EQ(f.Memorie.*c.testo, "vecchio") << c.nome;
    // The second sending of the command fails on the pipe with result 4, and the caller gets that
    // number unchanged.
    f.GuastoPipeAl(c.comando, 2, 4);
    EXPECT_EQ(c.cancella(f.Contesto), 4) << c.nome;
  }
  BancoTrasferimenti b;
  ModBlck::AzzeraTabellaAdattiva(b.Contesto);
  // Length 7B is 123: itself, the command, 120 data bytes and the XOR. As the data are zeros, the
  // XOR is that of the first four bytes: 41 ^ 02 ^ 7B ^ 40 = 78.
  std::string atteso = std::string("\x41\x02\x7B\x40", 4) + std::string(120, '\0') + "\x78";
  EXPECT_EQ(b.Trame()[0], atteso);
}

TEST(LeggiCampioni, QuattroRisposteIntere) {
  BancoTrasferimenti b;
  // A different seed for each zone makes two swapped results show up.
  b.Ecu.ImpostaDatiZona(Zona::CampioniBenzina, 0, Schema(121, 40));
  b.Ecu.ImpostaDatiZona(Zona::CampioniGas, 0, Schema(121, 41));
  b.Ecu.ImpostaDatiZona(Zona::CampioniRisultato, 0, Schema(121, 42));
  b.Ecu.ImpostaDatiZona(Zona::CampioniStorico, 0, Schema(121, 43));
  std::string benzina, gas, risultato, storico;
  EXPECT_EQ(ModBlck::LeggiCampioni(b.Contesto, benzina, gas, risultato, storico), 0) << b.Contesto.UltimoErrore;
  EXPECT_EQ(b.Comandi_(), (std::vector<int>{0x1B, 0x1C, 0x20, 0x1F}));
  // The caller receives whole reply frames, with head, status and XOR, and not just the 121 data
  // bytes.
  EXPECT_EQ(benzina, TramaEcu::CostruisciRisposta(0x1B, 0, Schema(121, 40)));
  EXPECT_EQ(gas, TramaEcu::CostruisciRisposta(0x1C, 0, Schema(121, 41)));
  EXPECT_EQ(risultato, TramaEcu::CostruisciRisposta(0x20, 0, Schema(121, 42)));
  EXPECT_EQ(storico, TramaEcu::CostruisciRisposta(0x1F, 0, Schema(121, 43)));
  EXPECT_TRUE(b.ModoRipristinato());

  // The third of the four reads fails, once by silence and once by too little data.
  for (int quale : {0, 1}) {
    BancoTrasferimenti f;
    if (quale == 0)
      f.GuastoAl(0x20, 1, Guasto::Silenzioso());
    else
      f.DatiCortiAl(0x20, 1);
    std::string t1 = "a", t2 = "b", t3 = "c", t4 = "d";
    EXPECT_NE(ModBlck::LeggiCampioni(f.Contesto, t1, t2, t3, t4), 0);
    // The petrol and gas replies had already arrived, yet all four strings keep their old text:
    // results are handed over together, after the last read has succeeded.
    EXPECT_EQ(t1 + t2 + t3 + t4, "abcd");
    EXPECT_EQ(f.Conta(0x1F), 0);
    EXPECT_TRUE(f.ModoRipristinato());
  }
}

TEST(ScriviConfigMappa, ScritturaERilettura) {
  BancoTrasferimenti b;
  ByteConfigurazione daScrivere{}, copia{};
  // The bytes run from A0 to AF, so byte 15 is sent as AF and must come back as 11.
  for (size_t i = 0; i < 16; ++i) daScrivere[i] = static_cast<uint8_t>(0xA0 + i);
  // The ECU keeps byte 15 to itself.
  b.Ecu.ImpostaGestore(CMD_WRIT_MEM5, [](SimEcu::ModelloEcu& m, std::string_view q) -> std::optional<RispostaEcu> {
    std::string d = DatiRichiesta(q);
    d[15] = 0x11;
    m.ImpostaDatiZona(Zona::Zona5, 0, d);
    return RispostaEcu{};
  });
  EXPECT_TRUE(ModBlck::ScriviConfigMappa(b.Contesto, daScrivere, copia));
  EXPECT_EQ(b.Comandi_(), (std::vector<int>{0x32, 0x31}));
  // The array passed for writing is overwritten with what the ECU reports, so the caller sees the
  // stored bytes and not the ones it asked for.
  EXPECT_EQ(daScrivere[15], 0x11);
  EXPECT_EQ(daScrivere[0], 0xA0);
  EXPECT_EQ(copia, daScrivere);

  // Whether the write or the read-back fails, both arrays must keep their values; 7 and 9 differ,
  // so a copy from one to the other would be seen.
  for (uint8_t comando : {CMD_WRIT_MEM5, CMD_READ_MEM5}) {
    BancoTrasferimenti f;
    f.GuastoAl(comando, 1, Guasto::ConEsito(254));
    ByteConfigurazione a{}, c{};
    a[2] = 7;
    c[2] = 9;
    EXPECT_FALSE(ModBlck::ScriviConfigMappa(f.Contesto, a, c));
    EXPECT_EQ(a[2], 7);
    EXPECT_EQ(c[2], 9);
  }
}

// ---- long-wait command and the injection sequence ----------------------------------------

namespace {
// Gathers the wait windows set on the pipe, in order and as raw bytes, skipping the other
// messages.
std::vector<std::string> Attese(const BancoTrasferimenti& b) {
  std::vector<std::string> a;
  for (const auto& q : b.Richieste())
    if (q.Comando == PIPE_IMPOSTA_ATTESA_GLOBALE) a.push_back(q.Dati);
  return a;
}
// 5000 is 1388 in hex, stored low byte first. The explicit length is needed because the value
// contains 00 bytes.
const std::string kLunga5000 = std::string("\x88\x13\x00\x00", 4);
const std::string kNormale250 = std::string("\xFA\x00\x00\x00", 4);
}  // namespace

TEST(ComandoAttesaLunga, FinestraLungaPoiNormale) {
  BancoTrasferimenti b;
  b.Ecu.ImpostaSequenzaIniezione(0, std::string("\x00\x02\x03\x01", 4));
  b.Comandi.ListaScritturaBlocco15 = {{1, 6, 0}};
  // Old text that the new reply has to replace.
  std::string risposta = "vecchia";
  EXPECT_TRUE(ModBlck::InviaComandoAttesaLunga(b.Contesto, CMD_DIAG_ATT, 4, risposta)) << b.Contesto.UltimoErrore;
  std::vector<int32_t> pipe;
  for (const auto& q : b.Richieste()) pipe.push_back(q.Comando);
  // The long window encloses the command alone: the normal one is set again before the second
  // message, which reads block 15. The mode changes stand outside both.
  EXPECT_EQ(pipe, (std::vector<int32_t>{PIPE_IMPOSTA_MODO, PIPE_IMPOSTA_ATTESA_GLOBALE, PIPE_LEGGI_MESSAGGIO,
                                        PIPE_IMPOSTA_ATTESA_GLOBALE, PIPE_LEGGI_MESSAGGIO, PIPE_IMPOSTA_MODO}));
  EXPECT_EQ(Attese(b), (std::vector<std::string>{kLunga5000, kNormale250}));
  EXPECT_EQ(b.Trame()[0], TramaEcu::Richiesta(CMD_DIAG_ATT, "\x04"));
  EXPECT_EQ(risposta, TramaEcu::CostruisciRisposta(CMD_DIAG_ATT, 0, ""));
  // The 2 is the second byte of the order given to the simulated ECU above.
  EXPECT_EQ(b.Modello.TabellaBlocchi[BLOCCO_SERVIZIO].Valore(79), 2) << "block 15 read into the table";
  // The pending block-15 edit is dropped once the block has been read again.
  EXPECT_TRUE(ListaSenzaModifiche(b.Comandi.ListaScritturaBlocco15));
  EXPECT_TRUE(b.ModoRipristinato());
  EXPECT_TRUE(b.Tracce.empty());
}

TEST(ComandoAttesaLunga, FinestraOltre65535msLimitata) {
  BancoTrasferimenti b;
  // The normal window is 5000 ms here, so only the long one passes the limit and is cut to FF FF.
  b.Impostazioni.AttesaGlobale_usec = 5000000;  // x 20 = 100,000 ms
  std::string risposta;
  EXPECT_TRUE(ModBlck::InviaComandoAttesaLunga(b.Contesto, CMD_DIAG_ATT, 1, risposta));
  ASSERT_EQ(Attese(b).size(), 2u);
  EXPECT_EQ(Attese(b)[0], std::string("\xFF\xFF\x00\x00", 4)) << "not its low 16 bits (34,464 ms)";
  EXPECT_EQ(Attese(b)[1], std::string("\x88\x13\x00\x00", 4));
  ASSERT_EQ(b.Tracce.size(), 1u);
  EXPECT_NE(b.Tracce[0].find("100000 ms held to 65535 ms"), std::string::npos) << b.Tracce[0];

  // 250.5 goes down to 250 and 251.5 goes up to 252, so both ties land on the even number.
  EXPECT_EQ(ModBlck::CodificaAttesaGlobale(250.5).Millisecondi, 250) << "halves to even";
  EXPECT_EQ(ModBlck::CodificaAttesaGlobale(251.5).Millisecondi, 252);
  EXPECT_TRUE(ModBlck::CodificaAttesaGlobale(-3).Limitata);
}

// Breaks the exchange at five points. The last window set must be the normal one in every row, so
// that later commands do not inherit the long wait.
TEST(ComandoAttesaLunga, FallimentiRimettonoLaFinestraNormale) {
  struct Caso {
    const char* nome;
    std::function<void(BancoTrasferimenti&)> guasta;
    // Three entries mean that the normal window was sent once more on the way out, after a failure
    // that came later than the command itself.
    std::vector<std::string> attese;
    bool rispostaArrivata = false;  // the command itself was answered
  } casi[] = {
      {"the command unanswered",
       [](BancoTrasferimenti& b) { b.GuastoAl(CMD_DIAG_ATT, 1, Guasto::Silenzioso()); },
       {kLunga5000, kNormale250}},
      {"the command refused",
       [](BancoTrasferimenti& b) { b.GuastoAl(CMD_DIAG_ATT, 1, Guasto::ConEsito(254)); },
       {kLunga5000, kNormale250}},
      {"the long window refused",
       [](BancoTrasferimenti& b) { b.GuastiPipe[PIPE_IMPOSTA_ATTESA_GLOBALE] = {2}; },
       {kLunga5000, kNormale250}},
      {"the block-15 read fails",
       [](BancoTrasferimenti& b) { b.GuastoAl(0x6E, 1, Guasto::Silenzioso()); },
       {kLunga5000, kNormale250, kNormale250},
       true},
      {"the normal window refused once",
       [](BancoTrasferimenti& b) {
         // One result for each setting of the window, in order: the long one passes and the first
         // normal one is refused with 2.
         b.GuastiPipe[PIPE_IMPOSTA_ATTESA_GLOBALE] = {0, 2};
       },
       {kLunga5000, kNormale250, kNormale250},
       true},
  };
  for (const auto& c : casi) {
    BancoTrasferimenti b;
    c.guasta(b);
    // An edit still waiting to be written; unlike after a success, it must survive the failure.
    b.Comandi.ListaScritturaBlocco15 = {{1, 6, 0}};
    b.Memorie.RispostaComandoLungo = "vecchia";
    EXPECT_FALSE(ModBlck::InviaComandoAttesaLunga(b.Contesto, CMD_DIAG_ATT, 2, b.Memorie.RispostaComandoLungo))
        << c.nome;
    EXPECT_EQ(Attese(b), c.attese) << c.nome;
    if (c.rispostaArrivata) {
      // No injection sequence was set in these rows, and the simulated ECU then answers with eight
      // zero data bytes.
      EXPECT_EQ(b.Memorie.RispostaComandoLungo, TramaEcu::CostruisciRisposta(CMD_DIAG_ATT, 0, std::string(8, '\0')));
    } else {
      EXPECT_TRUE(b.Memorie.RispostaComandoLungo.empty()) << c.nome << ": no stale reply";
    }
    EXPECT_EQ(b.Comandi.ListaScritturaBlocco15, (ListaScrittura{{1, 6, 0}})) << c.nome;
    EXPECT_TRUE(b.ModoRipristinato()) << c.nome;
  }
}

TEST(SequenzaIniezione, AcquisizioneEScritturaNellEcu) {
  // The executor's road: acquisition with the long wait, the table, the block-15 write.
  struct Caso {
    uint8_t tipo;
    std::string ordine;
    // For order 0, 2, 3, 1 entry k holds the cylinder that follows k in the cycle: 2 after 0, 0
    // after 1, 3 after 2, 1 after 3. Entries 4 to 7, beyond the four cylinders, hold their own
    // index.
    std::vector<int64_t> tabella;
  } casi[] = {
      {0, std::string("\x00\x02\x03\x01", 4), {2, 0, 3, 1, 4, 5, 6, 7}},
      {1, std::string("\x00\x02\x03\x01", 4), {7, 7, 7, 7, 7, 7, 7, 7}},  // impossible: left as it was
      {0, std::string("\x00\x02\x09\x01", 4), {7, 7, 7, 7, 7, 7, 7, 7}},  // not a firing order
  };
  for (const auto& c : casi) {
    BancoTrasferimenti b;
    ServiziPagine servizi;
    b.Registro.ImpostaServizi(&servizi);
    // Filling elements 6 to 13 with 7 lets the refused rows show that the ECU's table was not
    // written.
    for (int k = 6; k <= 13; ++k) b.Ecu.ImpostaElemento(BLOCCO_SERVIZIO, k, 7);
    b.Ecu.ImpostaSequenzaIniezione(c.tipo, c.ordine);
    // Four cylinders, which is why an order containing 09 is refused.
    b.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE].Valori[1] = 4;

    std::string risposta;
    ASSERT_TRUE(ModBlck::InviaComandoAttesaLunga(b.Contesto, CMD_DIAG_ATT, 4, risposta));
    EsitoSequenza e = ModBlck::CalcolaSequenzaIniezione(b.Modello, b.Comandi, b.Registro);
    if (e == EsitoSequenza::Calcolata) {
      // The edits are applied to a copy of block 15 as last read, so the elements outside the list
      // go back to the ECU unchanged.
      RecBloccoEcu b15 = b.Modello.TabellaBlocchi[BLOCCO_SERVIZIO];
      ASSERT_TRUE(ApplicaVoci(b15, b.Comandi.ListaScritturaBlocco15));
      ASSERT_TRUE(b.Contesto.ScriviBlocco(b15, CMD_WRIT_MEM6, "block 15 write"));
    } else {
      // A refused sequence must leave no edits behind, or a later block-15 write would send them.
      EXPECT_TRUE(ListaSenzaModifiche(b.Comandi.ListaScritturaBlocco15));
    }
    std::vector<int64_t> tabella;
    // The result is read from the simulated ECU and not from the program's table, so it shows what
    // was really stored.
    for (int k = 6; k <= 13; ++k) tabella.push_back(El(b, BLOCCO_SERVIZIO, k));
    EXPECT_EQ(tabella, c.tabella) << int(c.tipo);
  }
}
