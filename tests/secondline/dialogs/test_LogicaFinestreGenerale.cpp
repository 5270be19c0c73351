// The rules of the General page's windows without a window: the error list's rows,
// state texts and enable clicks as block-7 edits; the service reminder's read-out,
// entries, options and recorded checks as block-2 edits; the nozzle look-up.
#include <gtest/gtest.h>

#include "secondline/dialogs/LogicaFrmErrEcu.h"
#include "secondline/dialogs/LogicaFrmNozzle.h"
#include "secondline/dialogs/LogicaFrmServ.h"
#include "secondline/model/ModZU315ErroriEcu.h"
#include "tests/secondline/link/BancoCollegamento.h"

using BancoSecondaLinea::Hex;

namespace {

// A context whose dictionary holds the error table from entry 77 on.
struct BancoErrori : BancoCollegamento {
  StatoFrmZU315 s;
  LogicaFrmErrEcu f{c, s};
  explicit BancoErrori(const std::vector<std::string>& errori) : BancoCollegamento("") {
    auto& t = c.Dizionario.TestiDizionario;
    t.assign(ModZU315::PRIMA_VOCE_ERRORI_ECU, "");
    t.insert(t.end(), errori.begin(), errori.end());
    t.push_back(ModZU315::FINE_ERRORI_ECU);
    t.push_back("[FrmErrEcu]");
    for (const char* r : {"Error", "Now", "Stored", "Clear", "ECU errors"}) t.push_back(r);
    ModZU315::CaricaElencoErroriEcu(c);
    c.Dati.Blocco7Supportato = true;
    c.Dati.Blocco7.assign(96, '\0');
  }
};

}  // namespace

TEST(LogicaFrmErrEcu, RigheEStatiDallaTabellaErrori) {
  std::vector<std::string> errori = {"Injector 1?OK|Open|Short", "#", "Pressure?OK|Low"};
  for (int i = 3; i < 40; ++i) errori.push_back("E" + std::to_string(i) + "?OK");
  BancoErrori b(errori);
  b.f.Carica();
  EXPECT_TRUE(b.s.LetturaErroriAttiva);
  const auto& r = b.f.Righe();
  ASSERT_EQ(r.size(), 32u);  // errors 0..31 only
  EXPECT_EQ(r[1].Errore, 1u);
  EXPECT_TRUE(r[1].Nascosta);
  EXPECT_FALSE(r[0].Nascosta);
  EXPECT_EQ(b.f.Testi()[4], "ECU errors");

  // The first refresh finds a change (nothing drawn yet); a state without a text is
  // an empty cell.
  b.c.Comm.ImpostaErrInj(0, 2);
  b.c.Comm.ImpostaErrInj(32, 1);
  b.c.Comm.ImpostaErrInj(2, 5);
  EXPECT_TRUE(b.f.StatiCambiati());
  EXPECT_FALSE(b.f.StatiCambiati());
  EXPECT_EQ(b.f.TestoStato(r[0], 0), "Short");
  EXPECT_EQ(b.f.TestoStato(r[0], 1), "Open");
  EXPECT_EQ(b.f.TestoStato(r[2], 0), "");
  b.c.Comm.ImpostaErrInj(33, 1);
  EXPECT_TRUE(b.f.StatiCambiati());

  b.f.Chiudi();
  EXPECT_FALSE(b.s.LetturaErroriAttiva);

  // A first byte of 255 at load is no change.
  BancoErrori d(errori);
  d.c.Comm.ImpostaErrInj(0, 255);
  d.f.Carica();
  EXPECT_FALSE(d.f.StatiCambiati());
}

TEST(LogicaFrmErrEcu, ClicAbilitazioniAccoppiateSoloIDueBitDellaRiga) {
  BancoErrori b({"Injector 1?OK", "#", "Pressure?OK", "Level?OK"});
  // Block 7 as read: bits beyond 0 and 1 set, the hidden error's byte not 0, data
  // beyond the enables.
  std::string letto(96, '\0');
  letto[0] = '\x81';
  letto[1] = '\x03';
  letto[2] = '\x7E';
  letto[3] = '\x01';
  letto[32] = '\x02';
  letto[95] = '\x55';
  b.c.Dati.Blocco7 = letto;
  b.f.Carica();
  ASSERT_TRUE(b.f.LeggiAbilitazioni());
  EXPECT_TRUE(b.f.Righe()[0].Principale);
  EXPECT_FALSE(b.f.Righe()[0].Secondaria);
  EXPECT_FALSE(b.f.Righe()[1].Principale);  // hidden: no enable shown
  EXPECT_TRUE(b.f.Righe()[2].Secondaria);

  // Grid row 3 is error 2 (main off, second on as read: 0x7E).
  const struct {
    int colonna;
    bool principale, secondaria;
    uint8_t byte2;
  } passi[] = {
      {4, true, true, 0x7F},    // main on
      {4, false, false, 0x7C},  // main off: the second goes off too
      {3, true, true, 0x7F},    // second on: the main comes on too
      {3, true, false, 0x7D},   // second off
  };
  for (const auto& p : passi) {
    ASSERT_TRUE(b.f.Clicca(3, p.colonna)) << p.colonna;
    EXPECT_EQ(b.f.Righe()[2].Principale, p.principale);
    EXPECT_EQ(b.f.Righe()[2].Secondaria, p.secondaria);
    std::string atteso = letto;
    atteso[2] = static_cast<char>(p.byte2);
    EXPECT_EQ(Hex(b.c.Dati.Blocco7DaScrivere), Hex(atteso)) << p.colonna;
    EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco7, 2.0);
  }
  // A click on another row while that write is still to come keeps it.
  ASSERT_TRUE(b.f.Clicca(4, 4));
  EXPECT_EQ(static_cast<uint8_t>(b.c.Dati.Blocco7DaScrivere[2]), 0x7D);
  EXPECT_EQ(static_cast<uint8_t>(b.c.Dati.Blocco7DaScrivere[3]), 0x00);
  EXPECT_EQ(b.c.Dati.Blocco7DaScrivere[1], '\x03');

  // Refused: another column, the heading, a hidden row, no block 7, block 7 unread.
  const std::string prima = b.c.Dati.Blocco7DaScrivere;
  EXPECT_FALSE(b.f.Clicca(1, 2));
  EXPECT_FALSE(b.f.Clicca(0, 4));
  EXPECT_FALSE(b.f.Clicca(2, 4));
  EXPECT_FALSE(b.f.Clicca(9, 4));
  b.c.Dati.Blocco7Supportato = false;
  EXPECT_FALSE(b.f.Clicca(1, 4));
  b.c.Dati.Blocco7Supportato = true;
  b.c.Dati.Blocco7.clear();
  EXPECT_FALSE(b.f.Clicca(1, 4));
  EXPECT_EQ(b.c.Dati.Blocco7DaScrivere, prima);
}

TEST(LogicaFrmServ, LetturaDelBlocco2) {
  BancoCollegamento b("");
  LogicaFrmServ f(b.c);
  RecBlocco2& d = b.c.Dati.Blocco2;
  d.IntervalloManutenzione = 50;
  d.PrimoControllo = 20;
  d.NumeroControlli = 3;
  d.OpzioniBlocco2 = 0x41;
  d.OreBenzina = 7;
  const ImpostazioniServ v = f.Impostazioni();
  EXPECT_EQ(v.ManuKm, "10000");
  EXPECT_EQ(v.ManuH, "200");
  EXPECT_EQ(v.PrimoCheckKm, "1000");
  EXPECT_EQ(v.NumCheck, "3");
  EXPECT_FALSE(v.AbilService);
  EXPECT_TRUE(v.PrimoCheck);

  const struct {
    int32_t gas, scadenza;
    const char *prevKm, *prevH, *overKm, *overH;
  } casi[] = {{90, 100, "500", "10", "- - -", "- - -"},
              {120, 100, "- - -", "- - -", "1000", "20"},
              {100, 100, "0", "0", "- - -", "- - -"}};
  for (const auto& k : casi) {
    d.OreGas = k.gas;
    d.OreProssimoService = k.scadenza;
    const ContatoriServ c = f.Contatori();
    EXPECT_EQ(c.PrevKm, k.prevKm) << k.gas;
    EXPECT_EQ(c.PrevH, k.prevH) << k.gas;
    EXPECT_EQ(c.OverKm, k.overKm) << k.gas;
    EXPECT_EQ(c.OverH, k.overH) << k.gas;
    EXPECT_EQ(c.OreGas, std::to_string(k.gas));
    EXPECT_EQ(c.OreBenz, "7");
  }
}

TEST(LogicaFrmServ, InviiLimitatiEModifiche) {
  const struct {
    bool primo;
    const char *testo, *tag, *scritto;
    uint8_t unita;
    bool limitato;
  } casi[] = {
      {false, "12345", "", "12345", 61, false},  // 12345 / 50 / 4 = 61.7, cut
      {false, "3000", "", "5000", 25, false},   {false, "99999", "", "20000", 100, false},
      {false, "", "8000", "8000", 40, false},  // an emptied box gets its text back
      {true, "12750", "", "12750", 255, false}, {true, "20000", "", "12750", 255, true},  // one byte of 50 km units
      {true, "100", "", "500", 10, false},
  };
  for (const auto& k : casi) {
    BancoCollegamento b("");
    LogicaFrmServ f(b.c);
    const InvioServ e = k.primo ? f.InvioPrimoCheck(k.testo, k.tag) : f.InvioManuKm(k.testo, k.tag);
    EXPECT_EQ(e.Testo, k.scritto) << k.testo;
    EXPECT_EQ(e.Limitato, k.limitato) << k.testo;
    const RecBlocco2& m = b.c.Dati.ModificheBlocco2;
    EXPECT_EQ(k.primo ? m.PrimoControllo : m.IntervalloManutenzione, k.unita) << k.testo;
    EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco2, 1.0);
  }
  BancoCollegamento b("");
  LogicaFrmServ f(b.c);
  EXPECT_EQ(f.OreManu("12345"), "246");
  EXPECT_EQ(f.OreManu(""), "");
  EXPECT_TRUE(LogicaFrmServ::TastoAmmesso('7'));
  EXPECT_TRUE(LogicaFrmServ::TastoAmmesso(8));
  EXPECT_FALSE(LogicaFrmServ::TastoAmmesso('a'));
  EXPECT_FALSE(LogicaFrmServ::TastoAmmesso('-'));
}

TEST(LogicaFrmServ, OpzioniSiSommanoEControlliRegistrati) {
  BancoCollegamento b("");
  LogicaFrmServ f(b.c);
  RecBlocco2& d = b.c.Dati.Blocco2;
  RecBlocco2& m = b.c.Dati.ModificheBlocco2;
  d.OpzioniBlocco2 = 0x01;
  EXPECT_EQ(f.Timer(), LogicaFrmServ::Passo::Aggiorna);
  EXPECT_EQ(f.Timer(), LogicaFrmServ::Passo::Niente);

  // Both boxes ticked before the write: both inversions go out.
  f.CliccaOpzione(LogicaFrmServ::BIT_ABIL_SERVICE, true);
  f.CliccaOpzione(LogicaFrmServ::BIT_PRIMO_CHECK, true);
  EXPECT_EQ(m.OpzioniBlocco2, 0x60);
  // Unticked again before the write: that inversion is dropped.
  f.CliccaOpzione(LogicaFrmServ::BIT_PRIMO_CHECK, false);
  EXPECT_EQ(m.OpzioniBlocco2, 0x20);
  // A state the ECU will already have changes nothing.
  f.CliccaOpzione(LogicaFrmServ::BIT_ABIL_SERVICE, true);
  EXPECT_EQ(m.OpzioniBlocco2, 0x20);
  f.InAggiornamento = true;
  f.CliccaOpzione(LogicaFrmServ::BIT_PRIMO_CHECK, true);
  EXPECT_EQ(m.OpzioniBlocco2, 0x20);
  f.InAggiornamento = false;
  // Nothing is refilled while the edit waits; a close waits too.
  f.RichiediChiusura();
  EXPECT_EQ(f.Timer(), LogicaFrmServ::Passo::Chiudi);
  m.OpzioniBlocco2 = 0;  // written
  EXPECT_EQ(f.Timer(), LogicaFrmServ::Passo::Aggiorna);
  EXPECT_EQ(f.Timer(), LogicaFrmServ::Passo::Chiudi);

  for (auto [prima, dopo] : {std::pair<uint8_t, uint8_t>{3, 4}, {255, 1}}) {
    d.NumeroControlli = prima;
    d.OreGas = 1000;
    d.IntervalloManutenzione = 50;
    f.RegistraControllo();
    EXPECT_EQ(m.NumeroControlli, dopo);
    EXPECT_EQ(m.OreProssimoService, 1200);
  }
}

TEST(LogicaFrmNozzle, RicercaEFormati) {
  namespace L = LogicaFrmNozzle;
  const std::vector<RecTabNoz> t = {
      {"INJ-A", 4, 0, 75, 1, 150, 175}, {"INJ-A", 4, 76, 100, 1, 200, 220}, {"", 4, 0, 999, 0, 1, 1},
      {"INJ-B", 4, 0, 75, 2, 180, 200}, {"INJ-A", 6, 0, 75, 1, 190, 210},   {"inj-a", 4, 0, 75, 1, 1, 1},
  };
  EXPECT_EQ(L::NomiIniettori(t), (std::vector<std::string>{"INJ-A", "INJ-B", "inj-a"}));

  const struct {
    const char* potenza;
    const char* corretta;
    const char *gpl, *cng;
  } casi[] = {
      {"75", "75", "1,5", "1,75"}, {"75,5", "75,5", "- - -", "- - -"},
      {"76", "76", "2", "2,2"},    {"1500", "999", "- - -", "- - -"},
      {"0", "1", "1,5", "1,75"},   {"-3", "1", "1,5", "1,75"},
      {"", "90", "2", "2,2"},      {"abc", "90", "2", "2,2"},
  };
  for (const auto& k : casi) {
    const L::Risultato r = L::CalcolaUgello(t, "INJ-A", "4", 1, k.potenza, ",");
    EXPECT_EQ(r.Potenza, k.corretta) << k.potenza;
    EXPECT_EQ(r.Gpl, k.gpl) << k.potenza;
    EXPECT_EQ(r.Cng, k.cng) << k.potenza;
  }
  EXPECT_EQ(L::CalcolaUgello(t, "INJ-A", "4", 2, "50", ",").Gpl, "- - -");
  EXPECT_EQ(L::CalcolaUgello(t, "INJ-A", "6", 1, "50", ".").Gpl, "1.9");

  // Without a table file: the one default row.
  const std::vector<RecTabNoz> d = {ModZU315::RigaTabNozDefault()};
  EXPECT_EQ(L::NomiIniettori(d), std::vector<std::string>{"- - -"});
  const L::Risultato r = L::CalcolaUgello(d, "- - -", "4", 0, "75", ",");
  EXPECT_EQ(r.Gpl, "1,75");
  EXPECT_EQ(r.Cng, "1,75");
}
