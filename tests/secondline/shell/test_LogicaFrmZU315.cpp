// The main window's widget-free rules: the pending-write notice and its blink, the
// search notice, the service chords, the map markers dropped on the tab control, the
// calibration's Yes and Esc with the apply's block-2 edits, the record and send-map
// blinks, the calibration read-out, the wait window's block.
#include <gtest/gtest.h>

#include <functional>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/FrmInit.h"
#include "secondline/shell/LogicaFrmZU315.h"
#include "tests/secondline/support/PortaFinta.h"
#include "tests/secondline/support/TimerCollegamento.h"
#include "tests/support/CartellaTemporanea.h"

namespace L = LogicaFrmZU315;

namespace {
constexpr uint32_t FACCIA = 0x8000000Fu;
constexpr uint32_t ROSSO = 0x000000FFu;
constexpr uint32_t GIALLO = 0x0000FFFFu;
}  // namespace

// Every kind of pending write shows the notice; a block-2 countdown alone does not,
// nor a countdown that rounds to 0.
TEST(LogicaFrmZU315, ScritturePendenti) {
  CartellaTemporanea cartella;
  OrologioVirtuale o;
  PortaFinta porta{o};
  ContestoSecondaLinea c{cartella.Percorso(), o, porta};
  bool invio = false;
  RichiesteEcu& r = c.Richieste;
  EXPECT_FALSE(L::ScritturePendenti(c, invio));
  const std::vector<std::pair<const char*, std::function<void(bool)>>> casi = {
      {"block 3 countdown", [&](bool v) { r.RitardoScritturaBlocco3 = v ? 1 : 0; }},
      {"block 7 countdown", [&](bool v) { r.RitardoScritturaBlocco7 = v ? 2 : 0; }},
      {"correction countdown", [&](bool v) { r.RitardoScritturaCorrezione = v ? 10 : 0; }},
      {"commissioning countdown", [&](bool v) { r.AttesaScritturaCollaudo = v ? 6 : 0; }},
      {"compensation countdown", [&](bool v) { r.RitardoScritturaCompensazioni = v ? 1 : 0; }},
      {"file send", [&](bool v) { invio = v; }},
      {"corrected samples", [&](bool v) { r.RICH_SCRIVI_CAMPIONI_CORRETTI = v ? -1 : 0; }},
      {"gas samples cleared", [&](bool v) { r.RICH_CANCELLA_CAMPIONI_GAS = v ? -1 : 0; }},
      {"petrol samples cleared", [&](bool v) { r.RICH_CANCELLA_CAMPIONI_BENZINA = v ? -1 : 0; }},
      {"block 7 write", [&](bool v) { r.RICH_SCRIVI_BLOCCO7 = v ? -1 : 0; }},
      {"flash save", [&](bool v) { r.RICH_SALVA_FLASH = v ? -1 : 0; }},
      {"block 3 write", [&](bool v) { r.RICH_SCRIVI_BLOCCO3 = v ? -1 : 0; }},
      {"block 2 write", [&](bool v) { r.RICH_SCRIVI_BLOCCO2 = v ? -1 : 0; }},
  };
  for (const auto& [nome, imposta] : casi) {
    imposta(true);
    EXPECT_TRUE(L::ScritturePendenti(c, invio)) << nome;
    imposta(false);
  }
  r.RitardoScritturaBlocco2 = 1;
  r.RitardoScritturaBlocco3 = 0.5;  // rounds to 0
  EXPECT_FALSE(L::ScritturePendenti(c, invio));
}

// The notice blinks in 200 ms phases whatever the tick rate; the search names the
// device being tried.
TEST(LogicaFrmZU315, AvvisiDellaBarraDiStato) {
  EXPECT_EQ(L::ColoreAvvisoScritture(0), FACCIA);
  EXPECT_EQ(L::ColoreAvvisoScritture(199999), FACCIA);
  EXPECT_EQ(L::ColoreAvvisoScritture(200000), ROSSO);
  EXPECT_EQ(L::ColoreAvvisoScritture(399999), ROSSO);
  EXPECT_EQ(L::ColoreAvvisoScritture(400000), FACCIA);
  EXPECT_EQ(L::TestoRicerca(0), "SEARCH COMUNICATION PORT: USB");
  EXPECT_EQ(L::TestoRicerca(3), "SEARCH COMUNICATION PORT: COM 3");
  EXPECT_EQ(L::TestoStatoCom(COM_RIAVVIO, ""), "COM CLOSED");
  EXPECT_EQ(L::TestoStatoCom(COM_ERRORE, ""), "COM WDOG");
  EXPECT_EQ(L::TestoStatoCom(COM_RICERCA, ""), "COM INI");
  EXPECT_EQ(L::TestoStatoCom(COM_OFFLINE, ""), "COM STOP");
  EXPECT_EQ(L::TestoStatoCom(6, ""), "Text....");
  EXPECT_FALSE(L::ColoriStatoCom(COM_LIBERA));
  EXPECT_FALSE(L::ColoriStatoCom(COM_INVIO));
  EXPECT_EQ(L::ColoriStatoCom(COM_RICERCA)->Sfondo, 0x0000FF00u);
  EXPECT_EQ(L::ColoriStatoCom(COM_OFFLINE)->Sfondo, ROSSO);
}

// Only Shift + Ctrl + Alt and nothing else: AltGr (or the logo key) with them is no
// chord.
TEST(LogicaFrmZU315, AccordiDiServizio) {
  EXPECT_EQ(L::AccordoTasto('X', true, true, true, false), L::Accordo::ControlliNascosti);
  EXPECT_EQ(L::AccordoTasto('E', true, true, true, false), L::Accordo::Esperto);
  EXPECT_EQ(L::AccordoTasto('W', true, true, true, false), L::Accordo::Visualizzatore);
  EXPECT_EQ(L::AccordoTasto('X', true, true, true, true), L::Accordo::Nessuno);
  EXPECT_EQ(L::AccordoTasto('X', false, true, true, false), L::Accordo::Nessuno);
  EXPECT_EQ(L::AccordoTasto('X', true, false, true, false), L::Accordo::Nessuno);
  EXPECT_EQ(L::AccordoTasto('X', true, true, false, false), L::Accordo::Nessuno);
  EXPECT_EQ(L::AccordoTasto('Q', true, true, true, false), L::Accordo::Nessuno);
}

// Rows of 240 twips under a heading row, the grid's top at 1000: above the first data
// row gives row 0, below the last row 14; the high threshold goes one below a low one
// it reaches, never beyond 15; the target snaps to 21 steps, -10 to +10.
TEST(LogicaFrmZU315, MarcatoriRilasciatiSullaScheda) {
  EXPECT_EQ(L::RigaSogliaBassa(0, 1000, 240), 0);
  EXPECT_EQ(L::RigaSogliaBassa(1000 + 240 * 3 + 10, 1000, 240), 2);
  EXPECT_EQ(L::RigaSogliaBassa(1e6, 1000, 240), 14);
  EXPECT_EQ(L::RigaSogliaAlta(1000 + 240 * 6 + 10, 1000, 240, 2), 5);
  EXPECT_EQ(L::RigaSogliaAlta(1000 + 240 * 3 + 10, 1000, 240, 2), 3);  // on the low row
  EXPECT_EQ(L::RigaSogliaAlta(0, 1000, 240, 5), 6);                    // above it
  EXPECT_EQ(L::RigaSogliaAlta(1e6, 1000, 240, 2), 15);
  EXPECT_EQ(L::RigaSogliaAlta(1e6, 1000, 240, 15), 15);
  EXPECT_EQ(L::PassoTarget(100, 500, 200), 0);
  EXPECT_EQ(L::PassoTarget(500 + 200 * 13 + 50, 500, 200), 13);
  EXPECT_EQ(L::PassoTarget(1e7, 500, 200), 20);
}

// Yes and Esc by state; Esc then Yes resumes the state Esc was pressed in, Esc twice
// aborts.
TEST(LogicaFrmZU315, SiEdEscDellaTaratura) {
  struct Caso {
    uint8_t stato;
    L::AzioneSi azione;
    uint8_t dopoSi;
  };
  const Caso casi[] = {
      {TARA_RIPOSO, L::AzioneSi::Avvia, TARA_INIZIO},         {TARA_ATTESA_CARICO, L::AzioneSi::Carico, TARA_CONFERMA_CARICO},
      {TARA_CONFERMA_CARICO, L::AzioneSi::Conferma, TARA_CONFERMA_CARICO},
      {TARA_FINE, L::AzioneSi::Applica, TARA_FINE},           {TARA_RISULTATO, L::AzioneSi::Fine, TARA_FINE},
      {TARA_RISULTATO_2, L::AzioneSi::Fine, TARA_FINE},       {TARA_CICLO_MAX, L::AzioneSi::Nessuna, TARA_CICLO_MAX},
  };
  for (const Caso& k : casi) {
    RecStatoTaratura t;
    t.Stato = k.stato;
    t.Annulla = 1;
    t.AttesaCarico = 37;
    t.ConfermaCarico = 1;
    EXPECT_EQ(L::CmdCalStart(t), k.azione) << int(k.stato);
    EXPECT_EQ(t.Stato, k.dopoSi) << int(k.stato);
    if (k.stato == TARA_RIPOSO) {
      EXPECT_EQ(t.Annulla, 0);
    }
    if (k.stato == TARA_ATTESA_CARICO) {
      EXPECT_EQ(t.ContatorePassi, 37);
      EXPECT_EQ(t.ConfermaCarico, 0);
    }
  }

  RecStatoTaratura t;
  t.Stato = TARA_CICLO_MIN;
  L::CmdCalCancel(t);
  EXPECT_EQ(t.Stato, TARA_CHIEDI_ANNULLA);
  EXPECT_EQ(L::CmdCalStart(t), L::AzioneSi::Riprendi);
  EXPECT_EQ(t.Stato, TARA_CICLO_MIN);
  L::CmdCalCancel(t);
  L::CmdCalCancel(t);
  EXPECT_EQ(t.Stato, TARA_ANNULLA);
  EXPECT_EQ(t.Annulla, 1);
  t = RecStatoTaratura{};
  t.Stato = TARA_ATTESA_CARICO;
  L::CmdCalCancel(t);
  EXPECT_EQ(t.Stato, TARA_FINE);
  for (uint8_t s : {TARA_RISULTATO, TARA_RISULTATO_2, TARA_ANNULLA}) {
    t = RecStatoTaratura{};
    t.Stato = s;
    L::CmdCalCancel(t);
    EXPECT_EQ(t.Stato, TARA_ANNULLA);
    EXPECT_EQ(t.Annulla, 1);
  }
}

// The apply turns adaptivity on and the dynamic map off, as toggles of byte 11, and
// asks for gas.
TEST(LogicaFrmZU315, ModificheDellApplicazione) {
  struct Caso {
    uint8_t opzioni;
    uint8_t maschera;
  };
  for (const Caso& k : {Caso{0x00, 0x01}, Caso{0x01, 0x00}, Caso{0x10, 0x11}, Caso{0x11, 0x10}, Caso{0x08, 0x01}}) {
    RecBlocco2 b;
    b.OpzioniBlocco2 = k.opzioni;
    RecBlocco2 m;
    L::PreparaApplicazione(b, m);
    EXPECT_EQ(m.OpzioniBlocco2, k.maschera) << int(k.opzioni);
    EXPECT_EQ(m.CarburanteRichiesto, 3);
  }
}

TEST(LogicaFrmZU315, LampeggiEValoriDiServizio) {
  EXPECT_EQ(L::LampeggiaTastoPlay("1", FACCIA), GIALLO);
  EXPECT_EQ(L::LampeggiaTastoPlay("1", GIALLO), FACCIA);
  EXPECT_EQ(L::LampeggiaTastoPlay(" 1", ROSSO), GIALLO);
  EXPECT_EQ(L::LampeggiaTastoPlay("0", GIALLO), GIALLO);  // a stopped recording keeps its colour
  EXPECT_EQ(L::LampeggiaTastoPlay("", FACCIA), FACCIA);
  EXPECT_EQ(L::LampeggiaCmdDownMap(" 1 ", ROSSO), GIALLO);
  EXPECT_EQ(L::LampeggiaCmdDownMap(" 1 ", GIALLO), ROSSO);
  EXPECT_EQ(L::LampeggiaCmdDownMap(" 1 ", FACCIA), ROSSO);
  EXPECT_EQ(L::LampeggiaCmdDownMap("", ROSSO), FACCIA);

  RecStatoTaratura t;
  t.Offset = 1.23456f;
  t.Correzione = -2.71828;
  t.Pendenza = 1.1f;
  t.Temperatura = 35;
  const auto v = L::TestiValoriTaratura(t, ",");
  EXPECT_EQ(v[0], "1,235");
  EXPECT_EQ(v[7], v[0]);
  EXPECT_EQ(v[1], "-2,718");
  EXPECT_EQ(v[6], "1,1");
  EXPECT_EQ(v[11], "35");
  EXPECT_FALSE(v[8]);
  EXPECT_FALSE(v[9]);
}

// The wait window's block steps a third of its width and turns 30 twips inside the end
// it would pass.
TEST(LogicaFrmZU315, BloccoDellaFinestraDiAttesa) {
  // The design track: 4335 twips from 180, the block 542 wide, a step of 181.
  auto p = LogicaFrmInit::MuoviBlocco(225, 542, 180, 4335, false);
  EXPECT_EQ(p.Left, 406);
  EXPECT_FALSE(p.VersoSinistra);
  p = LogicaFrmInit::MuoviBlocco(3900, 542, 180, 4335, false);
  EXPECT_EQ(p.Left, 180 + 4335 - 542 - 30);
  EXPECT_TRUE(p.VersoSinistra);
  p = LogicaFrmInit::MuoviBlocco(300, 542, 180, 4335, true);
  EXPECT_EQ(p.Left, 210);
  EXPECT_FALSE(p.VersoSinistra);
}

// A close while a calibration runs on a live link aborts it first and waits for the
// abort (or its time-out); idle, offline, or without a calibration it closes at once.
TEST(LogicaFrmZU315, ChiusuraDuranteLaTaratura) {
  struct Caso {
    const char* nome;
    uint8_t stato;
    bool collegato;
    bool attesa;
  };
  const Caso casi[] = {
      {"idle", TARA_RIPOSO, true, false},
      {"offline", TARA_CICLO_MAX, false, false},
      {"running", TARA_CICLO_MAX, true, true},
      {"on the end screen", TARA_FINE, true, true},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    StatoFrmZU315 s;
    s.Taratura.Stato = k.stato;
    EXPECT_EQ(L::RichiediChiusura(s, k.collegato, 1e6), k.attesa);
    EXPECT_TRUE(s.RichiestaChiusura);
    EXPECT_EQ(L::ChiusuraPronta(s, 1e6), !k.attesa);
    if (!k.attesa) continue;
    EXPECT_EQ(s.Taratura.Stato, TARA_ANNULLA);
    EXPECT_EQ(s.Taratura.Annulla, 1);
    EXPECT_TRUE(L::RichiediChiusura(s, k.collegato, 2e6));  // a second close waits the same
    EXPECT_FALSE(L::ChiusuraPronta(s, 1e6 + L::ATTESA_CHIUSURA_TARATURA_US - 1));
    EXPECT_TRUE(L::ChiusuraPronta(s, 1e6 + L::ATTESA_CHIUSURA_TARATURA_US));
    s.Taratura.Stato = TARA_RIPOSO;  // the abort ended
    EXPECT_TRUE(L::ChiusuraPronta(s, 1e6));
    EXPECT_FALSE(L::RichiediChiusura(s, k.collegato, 3e6));
  }
}
