// The scan tool's OBD requests on a scripted bridge and a virtual clock: the frames
// sent, the bridge's mode and reply window around them, and what each reply leaves in
// the grid and the message box.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/session/RichiesteTester.h"
#include "tests/support/PonteFinto.h"

using namespace ModTester;

namespace {

// Virtual time: a wait returns at once and moves the clock on by its full length, so elapsed time
// in a test is exactly the sum of the waits requested. Reading the time does not advance it, so
// code that polls the clock without waiting would see it stand still.
class OrologioProva final : public OrologioSessione {
 public:
  double Adesso = 0;
  std::vector<double> Attese;
  double AdessoUs() override { return Adesso; }
  void AttendiUs(double us) override {
    Attese.push_back(us);
    Adesso += us;
  }
};

// Records what the tester writes to a box. The colour getter returns the last colour written, so
// code that reads the background, changes it and writes it back works on current state, as the
// blink test needs.
class CasellaProva final : public CasellaTester {
 public:
  void Testo(const std::string& t) override { testi.push_back(t); }
  void Visibile(bool v) override { visibile = v; }
  uint32_t Sfondo() const override { return colore; }
  void Sfondo(uint32_t c) override {
    colore = c;
    colori.push_back(c);
  }
  // Gives an empty string when nothing was written, where testi.back() on an empty vector would be
  // undefined behaviour.
  std::string Ultimo() const { return testi.empty() ? "" : testi.back(); }
  std::vector<std::string> testi;
  std::vector<uint32_t> colori;
  uint32_t colore = 0x404040;
  bool visibile = false;
};

// A sparse grid: cells live in a map and the row and column counts are separate numbers. Writing a
// cell outside the counts is accepted and does not enlarge the grid, so tests check the counts on
// their own.
class GrigliaProva final : public GrigliaRisultati {
 public:
  // Clears texts and hidden marks but leaves the counts and column widths as they were; code under
  // test has to set those itself.
  void Svuota() override {
    celle.clear();
    nascoste.clear();
  }
  void Ridisegno(bool) override {}
  void ImpostaColonne(int32_t n) override { colonne = n; }
  // Changes the number only. Cells of rows cut off stay in the map and can still be read back.
  void ImpostaRighe(int32_t n) override { righe = n; }
  int32_t NumeroRighe() const override { return righe; }
  // Fixed, so expected widths can be worked out: one column takes 9000, two columns split it as
  // 5400 and 3600.
  int32_t Larghezza() const override { return 9000; }
  void LarghezzaColonna(int32_t c, int32_t t) override { larghezze[c] = t; }
  void Testo(int32_t r, int32_t c, const std::string& t, AllineamentoCella) override { celle[{r, c}] = t; }
  void Immagine(int32_t, int32_t, ImmagineCella, AllineamentoCella) override {}
  void NascondiRiga(int32_t r) override { nascoste.insert(r); }
  int32_t RigaCorrente() const override { return 0; }
  int32_t RigaFineSelezione() const override { return 0; }
  void Seleziona(int32_t, int32_t, int32_t, int32_t) override {}
  int32_t NumeroColonne() const override { return colonne; }
  // A cell that was never written and one written with an empty text both read as "", so a check
  // against "" cannot tell them apart.
  std::string TestoCella(int32_t r, int32_t c) const override {
    auto i = celle.find({r, c});
    return i == celle.end() ? "" : i->second;
  }
  // A row counts as visible until NascondiRiga names it, even one beyond the row count. Only
  // Svuota makes a hidden row visible again.
  bool RigaVisibile(int32_t r) const override { return !nascoste.count(r); }
  std::map<std::pair<int, int>, std::string> celle;
  std::set<int> nascoste;
  std::map<int, int> larghezze;
  int32_t colonne = 4, righe = 1;
};

// The gas ECU's reply frame carrying the car's answer (data bytes as given).
std::string Risposta(std::initializer_list<int> dati) {
  // The data is gathered first because the length byte depends on it: it counts the command, the
  // status byte, the data and the XOR. Four data bytes give 4 + 3 = 7. The fifth byte, 0x00, is
  // the status; a refusal by the gas ECU carries another value there.
  std::string d;
  for (int b : dati) d += static_cast<char>(b);
  std::string t = {0x42, 0x01, static_cast<char>(d.size() + 3), static_cast<char>(CMD_EOBD), 0x00};
  t += d;
  // The XOR is computed over header and data before it is appended; appending first would make it
  // cover itself.
  t += static_cast<char>(ModBlck::CalcolaXor(t));
  return t;
}

// Appends byte by byte so that zero bytes survive; a C string literal would end at the first one.
std::string Byte(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

// Gives block n one-byte variables at consecutive positions from 6. A test can set an element only
// after the block has been given enough of them, hence the sizes chosen in Banco.
void Blocco(ModelloEcu& m, int32_t n, int32_t elementi) {
  for (int32_t i = 0; i < elementi; ++i) m.TabellaBlocchi[static_cast<size_t>(n)].AggiungiVariabile("UB", 6 + i, 1);
}

// Marks a PID as supported in the bitmap, most significant bit first, keeping bits already set.
// PID 12 gives (12 - 1) / 8 = 1 and 0x80 >> 3 = 0x10, so bit 0x10 of the second element. PIDs
// start at 1: 0 would give a negative shift.
void Supporta(RecBloccoEcu& b, int pid) {
  const int e = PRIMO_ELEMENTO_SUPPORTATI + (pid - 1) / 8;
  b.ImpostaValore(e, b.Valore(e) | (0x80 >> ((pid - 1) % 8)));
}

// With gain 1 and offset -40 a first byte of 100 shows as 60 and a zero byte as -40, so a row
// computed from zeros differs from one left empty. The "0_" before the unit does not appear in the
// expected cell texts.
RecPid Pid(int n, std::string unita = "0_km/h") {
  RecPid r;
  r.Pid = static_cast<uint8_t>(n);
  r.Nomi = {"pid " + std::to_string(n)};
  r.Maschera = "0xFF000000";  // byte A
  r.Rappresentazione = RAP_INT;
  r.Guadagno = 1;
  r.Offset = -40;
  r.Unita = std::move(unita);
  return r;
}

// One complete bench per test or per case: bridge, model, settings, clock and screen doubles. The
// context works on these very objects, which is how the tests read back requests and waits, so the
// bench must outlive the context.
struct Banco {
  Banco() {
    Blocco(modello, BLOCCO_OBD_DATA, 20);
    Blocco(modello, BLOCCO_OBD_TEMPI, 4);
    Blocco(modello, BLOCCO_OBD_DAT3, 62);
    // Elements 14 to 17 supply the four bytes 0xA1 to 0xA4 that close the data of an OBD request.
    // The constant A repeats them, so the two must change together.
    for (int e = 0; e < 4; ++e) modello.TabellaBlocchi[BLOCCO_OBD_DATA].ImpostaValore(14 + e, 0xA1 + e);
    // In microseconds, while the bridge is sent milliseconds: 250000 becomes 250 in the normal
    // window request.
    impostazioni.AttesaGlobale_usec = 250000;
    impostazioni.MolAttesaGlobale = 4;
    // Starts in a mode other than direct, so a test can see whether the earlier mode was put back.
    ponte.StatoPonte().Modo = MODO_POLLING_CICLICO;
    // The usual answers to the mode and wait requests: their own payload.
  }
  // Message n is rendered as "v" plus its number, so an expected "v14" identifies the message
  // without depending on any language text.
  ContestoRichiesteTester Contesto() {
    return {ponte, modello, impostazioni, orologio, [](int32_t n) { return "v" + std::to_string(n); },
            pid,   dtc,     info,         0,        {}};
  }
  // The OBD frames sent (the data after the command byte, without the XOR).
  std::vector<std::string> Obd() const {
    // Four bytes precede the data and one XOR follows it, hence the 4 and the 5: a 12-byte frame
    // leaves 7 bytes, service, PID, 0x00 and the four bytes of A. The PID is therefore at index 1
    // here and at index 5 in the raw request.
    std::vector<std::string> v;
    for (const auto& r : ponte.Richieste())
      if (r.Comando == PIPE_LEGGI_MESSAGGIO) v.push_back(r.Dati.substr(4, r.Dati.size() - 5));
    return v;
  }
  std::vector<int32_t> Comandi() const {
    std::vector<int32_t> v;
    for (const auto& r : ponte.Richieste()) v.push_back(r.Comando);
    return v;
  }
  // A grid of the PID view: PID number in column 0, table index in column 3.
  void Righe(std::initializer_list<int> pids) {
    // Row 0 is the heading, so row n refers to table entry n - 1. Call it once per bench: a second
    // call would restart rows and indexes while the PID table kept growing, and the rows would
    // point at the old entries.
    griglia.righe = 1;
    int i = 0;
    for (int p : pids) {
      pid.push_back(Pid(p));
      griglia.celle[{griglia.righe, 0}] = std::to_string(p) + " ";  // as the PID grid writes it
      griglia.celle[{griglia.righe, 3}] = std::to_string(i++);
      ++griglia.righe;
    }
  }
  // Returns a reference, so bits set through Supporta land in the model that the context uses.
  RecBloccoEcu& B19() { return modello.TabellaBlocchi[BLOCCO_OBD_DAT3]; }

  PonteFinto ponte;
  ModelloEcu modello;
  ImpostazioniProgramma impostazioni;
  OrologioProva orologio;
  TabellaPid pid;
  // The code is the first word of a line. "P0XXX" is a family line, used for a P0 code without a
  // line of its own, such as P0420 in the tests below.
  std::vector<std::string> dtc = {"P0123 Throttle position sensor high", "P0XXX Generic powertrain"};
  TabellaTipiInfo info;
  CasellaProva messaggio, sfondo;
  GrigliaProva griglia;
};

const std::string A = Byte({0xA1, 0xA2, 0xA3, 0xA4});

}  // namespace

TEST(RichiesteTester, CorniceComuneEFrameDelFreezeFrame) {
  Banco b;
  b.Righe({2});
  b.ponte.Rispondi = [](const PonteFinto::Richiesta& q) {
    PonteFinto::Risposta r;
    // Four zero bytes for PID 2 mean no stored code, so no further PID is read and the five bridge
    // requests below are the whole exchange. Mode and window requests are answered with their own
    // payload.
    r.Dati = q.Comando == PIPE_LEGGI_MESSAGGIO ? Risposta({0x42, 0x02, 0x00, 0, 0, 0, 0}) : q.Dati;
    return r;
  };
  auto c = b.Contesto();
  LeggiFreezeFrame(c, b.messaggio, b.sfondo, b.griglia);
  // Direct mode, the long window (250 ms x 4 = 1000 = 0x03E8), the request, the
  // normal window (250 = 0xFA), the mode back.
  ASSERT_EQ(b.Comandi(), (std::vector<int32_t>{PIPE_IMPOSTA_MODO, PIPE_IMPOSTA_ATTESA_GLOBALE, PIPE_LEGGI_MESSAGGIO,
                                               PIPE_IMPOSTA_ATTESA_GLOBALE, PIPE_IMPOSTA_MODO}));
  // The assertion above ends the test if the count differs, so the fixed indexes below stay within
  // the log.
  const auto& q = b.ponte.Richieste();
  EXPECT_EQ(q[0].Dati, Byte({MODO_DIRETTO}));
  // The window travels as four bytes, lowest first: 0x03E8 is sent as E8 03 00 00.
  EXPECT_EQ(q[1].Dati, Byte({0xE8, 0x03, 0, 0}));
  EXPECT_EQ(q[3].Dati, Byte({0xFA, 0x00, 0, 0}));
  EXPECT_EQ(q[4].Dati, Byte({MODO_POLLING_CICLICO}));
  EXPECT_EQ(b.ponte.Modo(), MODO_POLLING_CICLICO);
  // The 12-byte frame of a service-02 request.
  std::string trama = Byte({0x41, 0x02, 0x0A, 0x0B, 0x02, 0x02, 0x00}) + A;
  trama += static_cast<char>(ModBlck::CalcolaXor(trama));
  EXPECT_EQ(q[2].Dati, trama);
  EXPECT_EQ(b.orologio.Attese.front(), 100000);
  EXPECT_FALSE(b.messaggio.visibile);
  EXPECT_FALSE(b.sfondo.visibile);
}

TEST(RichiesteTester, ClassiDiRisposta) {
  struct Caso {
    std::string risposta;
    uint8_t servizio;
    // The byte expected after the service byte, here a PID or information type. With -1 nothing is
    // compared: in 0x43, 1, 2 the 1 is already data.
    int eco;
    ClasseRisposta attesa;
  };
  // An accepted reply carries the requested service plus 0x40, so 0x02 expects 0x42. Two 0xFF
  // bytes after the service take precedence over the echo check: 0xFF is not 0x0C, yet the first
  // case is "absent" and not "wrong".
  const std::vector<Caso> casi = {
      {Risposta({0x42, 0xFF, 0xFF}), 0x02, 0x0C, RISPOSTA_ASSENTE},
      {Risposta({0x7F, 0x02, 0x12}), 0x02, 0x0C, RISPOSTA_NEGATIVA},
      {Risposta({0x42, 0x0D, 0, 1}), 0x02, 0x0C, RISPOSTA_ERRATA},  // another PID
      {Risposta({0x41, 0x0C, 0, 1}), 0x02, 0x0C, RISPOSTA_ERRATA},  // another service
      {Risposta({0x42, 0x0C, 0, 1}), 0x02, 0x0C, RISPOSTA_ACCETTATA},
      {Risposta({0x49, 0x02, 1}), 0x09, 0x03, RISPOSTA_ERRATA},
      {Risposta({0x43, 1, 2}), 0x03, -1, RISPOSTA_ACCETTATA},
      {Risposta({0x47, 1, 2}), 0x03, -1, RISPOSTA_ERRATA},
      {"", 0x03, -1, RISPOSTA_ERRATA},  // no frame at all
  };
  for (const Caso& k : casi)
    EXPECT_EQ(ClassificaRisposta(k.risposta, k.servizio, k.eco), k.attesa)
        << ModGlobFunct::ConvertiTestoInEsadecimale(k.risposta);
}

TEST(RichiesteTester, FreezeFrameConCodiceMemorizzato) {
  Banco b;
  // PIDs 2, 5, 12, 13 and 64 land on rows 1 to 5, the row numbers used in the checks below.
  b.Righe({2, 5, 12, 13, 64});
  // PIDs 32 and 64 are marked as supported too; otherwise their absence from the requests would
  // prove nothing about range PIDs being skipped.
  for (int p : {2, 5, 12, 13, 32, 64}) Supporta(b.B19(), p);
  // Each PID takes a different path: 2 reports a stored code (0x01, 0x23), 5 is refused in the
  // frame's status byte, 13 gets a negative answer from the car, and 12 a value. The loop has to
  // go on past both refusals.
  b.ponte.Rispondi = [](const PonteFinto::Richiesta& q) {
    PonteFinto::Risposta r;
    if (q.Comando != PIPE_LEGGI_MESSAGGIO) {
      r.Dati = q.Dati;
      return r;
    }
    const int p = static_cast<uint8_t>(q.Dati[5]);
    if (p == 2)
      r.Dati = Risposta({0x42, 2, 0, 0x01, 0x23, 0, 0});
    else if (p == 13)
      r.Dati = Risposta({0x7F, 0x02, 0x12});
    else if (p == 5)
      r.Dati = Byte({0x42, 0x01, 0x03, 0x0B, 0xFE, 0x42 ^ 0x01 ^ 0x03 ^ 0x0B ^ 0xFE});  // status 254
    else
      r.Dati = Risposta({0x42, p, 0, 100, 0, 0, 0});
    return r;
  };
  auto c = b.Contesto();
  LeggiFreezeFrame(c, b.messaggio, b.sfondo, b.griglia);
  std::vector<int> chiesti;
  for (const std::string& o : b.Obd()) chiesti.push_back(static_cast<uint8_t>(o[1]));
  // PID 2 first, then every supported PID in order, never a range PID (32, 64).
  EXPECT_EQ(chiesti, (std::vector<int>{2, 2, 5, 12, 13}));
  EXPECT_EQ(b.griglia.TestoCella(2, 2), "v14");  // the gas ECU refused the request: no data
  EXPECT_FALSE(b.griglia.RigaVisibile(2));
  EXPECT_EQ(b.griglia.TestoCella(3, 2), "60 km/h");  // 100 - 40
  EXPECT_EQ(b.griglia.TestoCella(4, 2), "v13");
  EXPECT_FALSE(b.griglia.RigaVisibile(4));
  // PID 64 is not asked: no value rather than that of four zero bytes (-40).
  EXPECT_EQ(b.griglia.TestoCella(5, 2), "");
  // Not asked is different from asked without success: this row stays visible, while those of PIDs
  // 5 and 13 are hidden.
  EXPECT_TRUE(b.griglia.RigaVisibile(5));
  // A 25 ms pause after each of the four replies of the loop.
  int pause = 0;
  // Adds 1 for each wait of exactly 25000 µs. The refused and negative replies count too, but the
  // first reading of PID 2, ahead of the loop, does not.
  for (double a : b.orologio.Attese) pause += a == 25000;
  EXPECT_EQ(pause, 4);
  EXPECT_EQ(b.messaggio.testi.back(), "v913");
}

// Without a readable stored code the function stops after PID 2 and hides the other rows, whether
// the reply was zeros, a refusal, empty or a failed exchange. Only the text in the PID-2 row tells
// these apart, and a failed exchange writes none.
TEST(RichiesteTester, FreezeFrameSenzaCodice) {
  struct Caso {
    const char* nome;
    int esito;  // of the PID-2 exchange
    std::string risposta;
    std::string cella;  // column 2 of the PID-2 row
  };
  const std::vector<Caso> casi = {
      {"code 0000 stored", 0, Risposta({0x42, 2, 0, 0, 0, 0, 0}), "-40 km/h"},
      {"refused", 0, Risposta({0x42, 0xFF, 0xFF}), "v12"},
      {"empty reply", 0, "", "v14"},
      {"failed exchange", 4, "", ""},
  };
  for (const Caso& k : casi) {
    Banco b;
    // PID 2 sits on the second row, so the row to keep must be found by its PID and not by
    // position.
    b.Righe({1, 2, 5});
    // PID 5 is supported, so a loop started by mistake would show up as a second request.
    Supporta(b.B19(), 5);
    b.ponte.Rispondi = [&](const PonteFinto::Richiesta& q) {
      PonteFinto::Risposta r;
      if (q.Comando != PIPE_LEGGI_MESSAGGIO)
        r.Dati = q.Dati;
      else
        r = {k.esito, 1, k.risposta};
      return r;
    };
    auto c = b.Contesto();
    LeggiFreezeFrame(c, b.messaggio, b.sfondo, b.griglia);
    EXPECT_EQ(b.Obd().size(), 1u) << k.nome;
    EXPECT_EQ(b.griglia.TestoCella(2, 2), k.cella) << k.nome;
    EXPECT_TRUE(b.griglia.RigaVisibile(2)) << k.nome;
    EXPECT_FALSE(b.griglia.RigaVisibile(1)) << k.nome;
    EXPECT_FALSE(b.griglia.RigaVisibile(3)) << k.nome;
    EXPECT_EQ(b.ponte.Modo(), MODO_POLLING_CICLICO) << k.nome;
  }
}

TEST(RichiesteTester, FreezeFrameCicloInterrottoDaUnoScambioFallito) {
  Banco b;
  b.Righe({2, 5, 12});
  // PID 2 is left out of the bitmap, so it is asked once, for the stored code, and the loop begins
  // with 5.
  for (int p : {5, 12}) Supporta(b.B19(), p);
  b.ponte.Rispondi = [](const PonteFinto::Richiesta& q) {
    PonteFinto::Risposta r;
    if (q.Comando != PIPE_LEGGI_MESSAGGIO) {
      r.Dati = q.Dati;
      return r;
    }
    const int p = static_cast<uint8_t>(q.Dati[5]);
    // A failed exchange ends the loop, unlike a refusal inside a valid frame, after which the next
    // PID is still asked.
    if (p == 5) return PonteFinto::Risposta{4, 1, ""};
    r.Dati = Risposta({0x42, p, 0, 1, 2, 0, 0});
    return r;
  };
  auto c = b.Contesto();
  LeggiFreezeFrame(c, b.messaggio, b.sfondo, b.griglia);
  EXPECT_EQ(b.Obd().size(), 2u);  // PID 2, then 5 fails: 12 is never asked
  EXPECT_EQ(b.griglia.TestoCella(3, 2), "");
  EXPECT_EQ(b.ponte.Modo(), MODO_POLLING_CICLICO);
}

TEST(RichiesteTester, CodiciDiErrore) {
  struct Caso {
    const char* nome;
    // 91 sends service 0x03 and accepts 0x43; 95 sends 0x07 and accepts 0x47. A 0x47 reply to 91
    // is therefore a wrong answer.
    int32_t codice;
    std::string risposta;
    std::vector<std::string> righe;  // rows 1..
  };
  // Two bytes make one code. The top two bits give the letter and the rest the digits: 0x01 0x23
  // is P0123, and 0xC1 0x00 starts with bits 11, so U0100. Pairs of zeros add no row. If no code
  // is left, one row with a single blank remains.
  const std::vector<Caso> casi = {
      {"one code", 91, Risposta({0x43, 0x01, 0x23, 0, 0, 0, 0}), {"P0123 Throttle position sensor high"}},
      {"no description line", 91, Risposta({0x43, 0xC1, 0x00}), {"U0100"}},
      {"family line",
       95,
       Risposta({0x47, 0x04, 0x20, 0x01, 0x23}),
       {"P0XXX Generic powertrain", "P0123 Throttle position sensor high"}},
      // An odd number of bytes after the service byte: the XOR never completes a pair.
      {"dangling byte", 91, Risposta({0x43, 0x01, 0x23, 0x01}), {"P0123 Throttle position sensor high"}},
      {"service byte only", 91, Risposta({0x43}), {" "}},
      {"pending answer to code 91", 91, Risposta({0x47, 0x01, 0x23}), {"v14"}},
      {"negative", 95, Risposta({0x7F, 0x07, 0x11}), {"v13"}},
      {"no answer", 91, Risposta({0x03, 0xFF, 0xFF}), {"v12"}},
      {"empty reply", 91, "", {"v14"}},
  };
  for (const Caso& k : casi) {
    Banco b;
    b.ponte.Rispondi = [&](const PonteFinto::Richiesta& q) {
      PonteFinto::Risposta r;
      r.Dati = q.Comando == PIPE_LEGGI_MESSAGGIO ? k.risposta : q.Dati;
      return r;
    };
    auto c = b.Contesto();
    LeggiCodiciDtc(c, b.messaggio, b.sfondo, b.griglia, k.codice);
    // Ends the test on a wrong count, since the next line reads element 0.
    ASSERT_EQ(b.Obd().size(), 1u) << k.nome;
    // Services 0x03 and 0x07 take no PID: the four bytes of A follow the service byte directly.
    EXPECT_EQ(b.Obd()[0], Byte({k.codice == 91 ? 0x03 : 0x07}) + A) << k.nome;
    EXPECT_EQ(b.griglia.TestoCella(0, 0), "v10") << k.nome;
    ASSERT_EQ(b.griglia.righe, static_cast<int32_t>(k.righe.size()) + 1) << k.nome;
    for (size_t i = 0; i < k.righe.size(); ++i)
      EXPECT_EQ(b.griglia.TestoCella(static_cast<int32_t>(i) + 1, 0), k.righe[i]) << k.nome;
    EXPECT_EQ(b.griglia.colonne, 1) << k.nome;
    EXPECT_EQ(b.griglia.larghezze[0], 9000) << k.nome;
  }
}

TEST(RichiesteTester, CancellazioneELampeggio) {
  struct Caso {
    int esito;
    std::string risposta;
    std::string testo;
  };
  // The final text depends on the outcome: v16 no answer, v17 negative, v18 wrong or empty reply,
  // v19 accepted (0x04 + 0x40 = 0x44), v15 failed exchange. The blinking follows in all six cases,
  // the failed exchange included.
  const std::vector<Caso> casi = {
      {0, Risposta({0x04, 0xFF, 0xFF}), "v16"},
      {0, Risposta({0x7F, 0x04, 0x22}), "v17"},
      {0, Risposta({0x41, 0x00}), "v18"},
      {0, Risposta({0x44}), "v19"},
      {0, "", "v18"},
      {4, "", "v15"},
  };
  for (const Caso& k : casi) {
    Banco b;
    b.ponte.Rispondi = [&](const PonteFinto::Richiesta& q) {
      PonteFinto::Risposta r;
      if (q.Comando != PIPE_LEGGI_MESSAGGIO)
        r.Dati = q.Dati;
      else
        r = {k.esito, 1, k.risposta};
      return r;
    };
    // The three colour bytes differ, so clearing the wrong one would be noticed: with 0xB2
    // removed, 0x00E4B257 becomes 0x00E40057.
    b.messaggio.colore = 0x00E4B257;
    auto c = b.Contesto();
    const double inizio = b.orologio.Adesso;
    CancellaCodiciDtc(c, b.messaggio, b.sfondo);
    EXPECT_EQ(b.Obd(), (std::vector<std::string>{Byte({0x04}) + A})) << k.testo;
    EXPECT_EQ(b.messaggio.Ultimo(), k.testo);
    // Ten blinks, green taken out and put back, in 5 s (after the 100 ms start pause).
    ASSERT_EQ(b.messaggio.colori.size(), 20u) << k.testo;
    for (size_t i = 0; i < 20; i += 2) {
      EXPECT_EQ(b.messaggio.colori[i], 0x00E40057u);
      EXPECT_EQ(b.messaggio.colori[i + 1], 0x00E4B257u);
    }
    // The total must match in full: 100 ms at the start plus ten blinks of 500 ms, 5100000 µs. Any
    // additional pause in the sequence would break this check.
    EXPECT_DOUBLE_EQ(b.orologio.Adesso - inizio, 100000 + 5000000) << k.testo;
    EXPECT_EQ(b.ponte.Modo(), MODO_POLLING_CICLICO);
  }
}

TEST(RichiesteTester, InformazioniVeicolo) {
  Banco b;
  b.info = {{1, "", {"VIN count"}}, {2, "", {"VIN"}},       {3, "", {"CalId count"}},
            {4, "", {"CalId"}},     {5, "", {"CVN count"}}, {6, "", {"CVN"}}};
  // The value 6 selects the CAN layout, in which the bitmap of supported types is at byte 2 of the
  // reply, right after the type.
  b.modello.TabellaBlocchi[BLOCCO_OBD_TEMPI].ImpostaValore(1, 6);  // CAN
  b.ponte.Rispondi = [](const PonteFinto::Richiesta& q) {
    PonteFinto::Risposta r;
    if (q.Comando != PIPE_LEGGI_MESSAGGIO) {
      r.Dati = q.Dati;
      return r;
    }
    // Index 5 is the information type: four header bytes, then the service, then the type. Types
    // 1, 3 and 5 are not in the bitmap and would get the negative answer.
    switch (q.Dati[5]) {
      case 0: r.Dati = Risposta({0x49, 0x00, 0x54, 0, 0, 0}); break;  // types 2, 4, 6 (bits 6, 4, 2)
      case 2: {
        std::initializer_list<int> vin = {0x49, 0x02, 0x01, 'W', 'F', '0', 'X', 'X', 'X', 'G',
                                          'B',  'B',  'A',  'B', 'C', '1', '2', '3', '4', '5'};
        r.Dati = Risposta(vin);
        break;
      }
      case 4: r.Dati = Risposta({0x49, 0x04, 0x01, 'C', 'A', 'L', '1'}); break;
      case 6: r.Dati = Risposta({0x49, 0x06, 0x01, 0x0A, 0x1B, 0x00, 0xFF}); break;
      default: r.Dati = Risposta({0x7F, 0x09, 0x12});
    }
    return r;
  };
  auto c = b.Contesto();
  LeggiInfoVeicolo(c, b.griglia, b.messaggio, b.sfondo);
  std::vector<int> tipi;
  for (const std::string& o : b.Obd()) tipi.push_back(o[1]);
  EXPECT_EQ(tipi, (std::vector<int>{0, 2, 4, 6}));
  // The heading plus one row for each supported type, 2, 4 and 6.
  EXPECT_EQ(b.griglia.righe, 4);
  EXPECT_EQ(b.griglia.TestoCella(0, 0), "v20");
  EXPECT_EQ(b.griglia.TestoCella(1, 0), "VIN");
  // 17 characters: the frame's XOR byte is not one of them.
  EXPECT_EQ(b.griglia.TestoCella(1, 1), "WF0XXXGBBABC12345");
  EXPECT_EQ(b.griglia.TestoCella(2, 1), "CAL1");
  EXPECT_EQ(b.griglia.TestoCella(3, 0), "CVN");
  // Each CVN byte becomes two upper-case hex digits, zero bytes included.
  EXPECT_EQ(b.griglia.TestoCella(3, 1), "0A1B00FF");
  EXPECT_EQ(b.griglia.larghezze[0], 5400);
  EXPECT_EQ(b.griglia.larghezze[1], 3600);
  EXPECT_EQ(b.ponte.Modo(), MODO_POLLING_CICLICO);
}

TEST(RichiesteTester, InformazioniVeicoloRifiutate) {
  struct Caso {
    const char* nome;
    std::string info0;
    int esito0;
    int32_t righe;
    std::string ultima;
  };
  // In each case one row is left, and its text tells what happened. A refusal or wrong type
  // replaces the heading with its message, while a failed exchange leaves the heading v20. In the
  // last case 0x01 is the message number and 0xC0 announces types 1 and 2; type 1 then gets no
  // answer and v12 is shown.
  const std::vector<Caso> casi = {
      {"type 0 refused", Risposta({0x7F, 0x09, 0x12}), 0, 1, "v13"},
      {"type 0 fails", "", 4, 1, "v20"},
      {"type 0 another type", Risposta({0x49, 0x02, 0x80}), 0, 1, "v14"},
      {"type 1 refused", Risposta({0x49, 0x00, 0x01, 0xC0}), 0, 1, "v12"},  // K-line: bitmap at 3
  };
  for (const Caso& k : casi) {
    Banco b;
    // The protocol element is not set to 6 here, so the K-line layout applies.
    b.info = {{1, "", {"VIN count"}}, {2, "", {"VIN"}}};
    b.ponte.Rispondi = [&](const PonteFinto::Richiesta& q) {
      PonteFinto::Risposta r;
      if (q.Comando != PIPE_LEGGI_MESSAGGIO)
        r.Dati = q.Dati;
      else if (q.Dati[5] == 0)
        r = {k.esito0, 1, k.info0};
      else
        r.Dati = Risposta({0x49, 0xFF, 0xFF});
      return r;
    };
    auto c = b.Contesto();
    LeggiInfoVeicolo(c, b.griglia, b.messaggio, b.sfondo);
    EXPECT_EQ(b.griglia.righe, k.righe) << k.nome;
    EXPECT_EQ(b.griglia.TestoCella(k.righe - 1, 0), k.ultima) << k.nome;
  }
}

TEST(RichiesteTester, TestiInformazioniVeicolo) {
  // K-line: messages of 7 bytes (0x49, type, message number, 4 data bytes) joined.
  std::string vinK;
  const std::string vin = "1FTEW1E8XXKA12345";
  for (int m = 0; m < 5; ++m) {
    vinK += Byte({0x49, 0x02, m + 1});
    for (int j = 0; j < 4; ++j) {
      // Five messages hold 20 bytes but the VIN has 17 characters, so the first three positions
      // are zero filler. Message 0 gives i = -3, -2, -1, 0 and carries only the first character;
      // the last byte of message 4 gives i = 16, the final one.
      const int i = m * 4 + j - 3;
      vinK += i >= 0 ? vin[static_cast<size_t>(i)] : '\0';
    }
  }
  // The three leading bytes of each message and the zero filler must both be gone from the result.
  EXPECT_EQ(EstraiVin(vinK, false), vin);
  EXPECT_EQ(EstraiCvn(Byte({0x49, 0x06, 0x01, 0x0A, 0x1B, 0x00, 0xFF})), "0A1B00FF");
  // CVN bytes that are not in the reply count as zero, so the text keeps its eight digits.
  EXPECT_EQ(EstraiCvn(Byte({0x49, 0x06})), "00000000");
  // Type 3 is a count, shown as a decimal number; type 7 has no format and gives an empty text.
  EXPECT_EQ(FormattaInfoVeicolo(Byte({0x49, 0x03, 0x02}), true), "2");
  EXPECT_EQ(FormattaInfoVeicolo(Byte({0x49, 0x07, 0x02}), true), "");
  EXPECT_TRUE(InfoVeicoloSupportata(Byte({0x49, 0x00, 0x80}), 1, true));
  // Same bytes as above, but on K-line the bitmap is at byte 3, past the end of this reply, and
  // the type counts as unsupported.
  EXPECT_FALSE(InfoVeicoloSupportata(Byte({0x49, 0x00, 0x80}), 1, false));
  // Byte 2 is the message number and byte 3 the bitmap: type 6 is 0x80 >> 5 = 0x04.
  EXPECT_TRUE(InfoVeicoloSupportata(Byte({0x49, 0x00, 0x01, 0x04}), 6, false));
  // Type 7 is rejected although its bit is set in 0xFF: only types 1 to 6 can be supported.
  EXPECT_FALSE(InfoVeicoloSupportata(Byte({0x49, 0x00, 0xFF}), 7, true));
  EXPECT_FALSE(InfoVeicoloSupportata("", 1, true));
}

TEST(RichiesteTester, RichiesteDelPonteRifiutate) {
  struct Caso {
    const char* nome;
    int rifiutata;  // index of the bridge request that fails
    std::vector<int32_t> comandi;
  };
  // What is undone depends on how far the sequence got. If direct mode fails there is nothing to
  // restore. If the long window fails, no OBD request is sent and the normal window is not set
  // again, but the mode is. Index 3 is the normal window after the OBD request.
  const std::vector<Caso> casi = {
      {"direct mode", 0, {PIPE_IMPOSTA_MODO}},
      {"long window: the mode goes back", 1, {PIPE_IMPOSTA_MODO, PIPE_IMPOSTA_ATTESA_GLOBALE, PIPE_IMPOSTA_MODO}},
      {"normal window: the mode goes back all the same",
       3,
       {PIPE_IMPOSTA_MODO, PIPE_IMPOSTA_ATTESA_GLOBALE, PIPE_LEGGI_MESSAGGIO, PIPE_IMPOSTA_ATTESA_GLOBALE,
        PIPE_IMPOSTA_MODO}},
  };
  for (const Caso& k : casi) {
    Banco b;
    int n = 0;
    b.ponte.Rispondi = [&](const PonteFinto::Richiesta& q) {
      PonteFinto::Risposta r;
      r.Dati = q.Comando == PIPE_LEGGI_MESSAGGIO ? Risposta({0x43}) : q.Dati;
      // Counts all bridge requests from 0, mode and window included, and fails just the chosen
      // one; its payload is still the usual answer, so only the result code signals the failure.
      if (n++ == k.rifiutata) r.Esito = 4;
      return r;
    };
    auto c = b.Contesto();
    LeggiCodiciDtc(c, b.messaggio, b.sfondo, b.griglia, 91);
    EXPECT_EQ(b.Comandi(), k.comandi) << k.nome;
    EXPECT_NE(b.ponte.Modo(), MODO_DIRETTO) << k.nome;
    EXPECT_FALSE(b.messaggio.visibile) << k.nome;
  }
}

TEST(RichiesteTester, IndirizzoNonUnByte) {
  Banco b;
  // Element 15 supplies the second of the four closing bytes. 300 does not fit in one byte, and
  // the request must be dropped rather than sent with a truncated value (300 & 0xFF = 44).
  b.modello.TabellaBlocchi[BLOCCO_OBD_DATA].ImpostaValore(15, 300);
  auto c = b.Contesto();
  CancellaCodiciDtc(c, b.messaggio, b.sfondo);
  EXPECT_TRUE(b.Obd().empty());
  EXPECT_EQ(b.ponte.Modo(), MODO_POLLING_CICLICO);  // the epilogue runs
}
