// The small-map window's rules: cells, headings, statuses and trims, strips, font
// steps; and the request server on a plain pending-command slot.
#include <gtest/gtest.h>

#include <deque>

#include "common/ElementiBlocchi/Stato.h"
#include "main/pages/adaptive/LogicaMappetta.h"
#include "main/startup/ClsLingue.h"

namespace L = LogicaMappetta;

namespace {

RecBloccoEcu Blocco(int n) {
  RecBloccoEcu b;
  b.Valori.assign(n, 0);
  b.Offset.assign(n, 0);
  b.Moltiplicatori.assign(n, 1);
  return b;
}

}  // namespace

TEST(LogicaMappetta, CelleSegnateDallaRispostaEZeriOltreLaFine) {
  std::string m(128, '\0');
  m[6] = '\x80';
  m[7] = '\x7F';
  m[8] = '\xFF';
  m[125] = '\x05';
  EXPECT_EQ(L::ValoreCella(m, 0, 0), -128);
  EXPECT_EQ(L::ValoreCella(m, 0, 1), 127);
  EXPECT_EQ(L::ValoreCella(m, 0, 2), -1);
  EXPECT_EQ(L::ValoreCella(m, 14, 7), 5);  // byte 125
  const std::string corta = m.substr(0, 9);
  EXPECT_EQ(L::ValoreCella(corta, 0, 2), -1);
  EXPECT_EQ(L::ValoreCella(corta, 0, 3), 0);
  EXPECT_EQ(L::ValoreCella(corta, 14, 7), 0);
  EXPECT_EQ(L::ValoreCella("", 3, 3), 0);
}

TEST(LogicaMappetta, IntestazioniConPassoELimitiDiSalto) {
  RecBloccoEcu b14 = Blocco(45);
  b14.Valori[30] = 7;
  b14.Valori[44] = 9;
  EXPECT_EQ(L::IntestazioneColonna(0), "0");
  EXPECT_EQ(L::IntestazioneColonna(8), "4096");
  EXPECT_EQ(L::IntestazioneRiga(1, 128, b14), "128 7");
  EXPECT_EQ(L::IntestazioneRiga(15, 128, b14), "1920 9");
  EXPECT_EQ(L::IntestazioneRiga(2, 64, b14), "128 0");
  EXPECT_EQ(L::IntestazioneRiga(15, 64, Blocco(40)), "960");  // no limit in the block
}

TEST(LogicaMappetta, CorrezioniEStati) {
  struct Caso { int32_t a; const char* testo; };
  for (const Caso& c : {Caso{0, "-100"}, Caso{128, "0"}, Caso{96, "-25"}, Caso{144, "12,5"}, Caso{255, "99,2"},
                        Caso{127, "-0,8"}})
    EXPECT_EQ(L::TestoCorrezione(c.a, ","), c.testo) << c.a;
  EXPECT_EQ(L::CodiceStato(0x0A), 2);
  EXPECT_EQ(L::CodiceStato(0x01), 1);
  EXPECT_EQ(L::CodiceStato(0x10), 5);
  EXPECT_EQ(L::CodiceStato(0x00), 6);
  EXPECT_EQ(L::CodiceStato(0x20), 6);
}

TEST(LogicaMappetta, ValoriObdSecondoDisponibilita) {
  ClsLingue d;
  for (int k = 0; k < 12; ++k) d.VoceDizionario(0, static_cast<int16_t>(k), "v" + std::to_string(k));
  d.IdLingua(0);
  RecBloccoEcu b12 = Blocco(84);
  RecBloccoEcu b2 = Blocco(8);
  b12.Valori[L::Obd::CENTRALINE] = 1;
  b12.Valori[18] = 1;
  b12.Valori[19] = 1;
  b12.Valori[20] = 0;
  b12.Valori[21] = 1;
  b12.Valori[22] = 1;
  b12.Valori[26] = 0x0A;
  b12.Valori[27] = 0;
  b12.Valori[30] = 0;
  b12.Valori[38] = 96;
  b12.Valori[42] = 144;
  b2.Valori[ElementiBlocchi::Stato::FLAG] = ElementiBlocchi::Stato::BIT_ADATTIVITA_OBD;
  // Offset 4 = marker 3 + 1: status 2 is entry 6 (marker + 3), status 6 entry 10.
  L::ValoriObd v = L::CalcolaValoriObd(b12, b2, d, 4, ".");
  EXPECT_EQ(v.StatoBanco1, "v6");
  EXPECT_EQ(v.StatoBanco2, "v10");
  EXPECT_EQ(v.Correzioni[0], "-100");
  EXPECT_EQ(v.Correzioni[1], " - - ");
  EXPECT_EQ(v.Correzioni[2], "-25");
  EXPECT_EQ(v.Correzioni[3], "12.5");
  EXPECT_FALSE(v.SoloTesti);

  // OBD not active: every value unavailable though a unit answers.
  b2.Valori[ElementiBlocchi::Stato::FLAG] = 0;
  v = L::CalcolaValoriObd(b12, b2, d, 4, ".");
  EXPECT_EQ(v.StatoBanco1, " - - ");
  for (const auto& t : v.Correzioni) EXPECT_EQ(t, " - - ");

  // No unit, a block 12 shorter than the elements read, a block 2 without element 2.
  b2.Valori[ElementiBlocchi::Stato::FLAG] = ElementiBlocchi::Stato::BIT_ADATTIVITA_OBD;
  RecBloccoEcu nessuna = b12;
  nessuna.Valori[0] = 0;
  for (const auto& [blocco12, blocco2] : {std::pair{nessuna, b2}, std::pair{Blocco(42), b2}, std::pair{b12, Blocco(2)}}) {
    v = L::CalcolaValoriObd(blocco12, blocco2, d, 4, ".");
    EXPECT_TRUE(v.SoloTesti);
    EXPECT_EQ(v.StatoBanco1, " - - ");
    EXPECT_EQ(v.StatoBanco2, " - - ");
    for (const auto& t : v.Correzioni) EXPECT_EQ(t, " - - ");
  }
}

TEST(LogicaMappetta, StrisceDelleRegioniDiCarico) {
  // Rows of 300 twips under a heading of 300: 10/17 give 6, 5 and the last 4 rows.
  const auto s = L::CalcolaStrisce(10, 17, 100, 16 * 300, 300, 300);
  EXPECT_EQ(s[0].Top, 400);
  EXPECT_EQ(s[0].Altezza, 6 * 300 - 30);
  EXPECT_EQ(s[1].Top, 400 + 6 * 300);
  EXPECT_EQ(s[1].Altezza, 5 * 300 - 30);
  EXPECT_EQ(s[2].Top, 400 + 11 * 300);
  EXPECT_EQ(s[2].Altezza, 4 * 300);
  for (const auto& x : s) EXPECT_TRUE(x.Visibile);
  // Degenerate boundaries hide the strip instead of failing.
  const auto z = L::CalcolaStrisce(1, 1, 100, 16 * 300, 300, 300);
  EXPECT_FALSE(z[0].Visibile);
  EXPECT_FALSE(z[1].Visibile);
  EXPECT_TRUE(z[2].Visibile);
  EXPECT_FALSE(L::CalcolaStrisce(10, 30, 100, 16 * 300, 300, 300)[2].Visibile);
}

TEST(LogicaMappetta, PassiDelCarattere) {
  struct Caso { int32_t w, punti; };
  for (const Caso& c : {Caso{19001, 12}, Caso{19000, 11}, Caso{17626, 11}, Caso{17625, 10}, Caso{15766, 10},
                        Caso{15765, 9}, Caso{5850, 9}})
    EXPECT_EQ(L::DimensioneFont(c.w), c.punti) << c.w;
}

// ---- The request server on a plain slot ------------------------------------------------

namespace {

struct Banco {
  ComandiPendenti comandi;
  std::deque<std::string> nomi;  // dialog answers, "" = cancel
  std::vector<std::string> dialoghi;
  bool confermaReset = true;
  bool confermaSostituzione = true;
  bool esiste = true;
  bool offline = false;
  bool salvataggioRiuscito = true;
  std::vector<std::string> salvati;
  std::vector<bool> titoli;
  int avvisi = 0;
  int erroriSalvataggio = 0;
  // Run while a dialog is open: what the rest of the program does meanwhile.
  std::function<void()> DuranteDialogo;
  std::unique_ptr<L::ServerRichieste> server;

  Banco() {
    comandi.AvviaAvvisoAggiornamento = [this] { ++avvisi; };
    auto dialogo = [this](const char* tipo) {
      dialoghi.push_back(tipo);
      if (DuranteDialogo) DuranteDialogo();
      if (nomi.empty()) throw std::runtime_error("no dialog");
      std::string n = nomi.front();
      nomi.pop_front();
      return n;
    };
    L::AzioniRichieste a;
    a.ChiediFileApri = [dialogo] { return dialogo("apri"); };
    a.ChiediFileSalva = [dialogo] { return dialogo("salva"); };
    a.EsisteFile = [this](const std::string&) { return esiste; };
    a.ConfermaReset = [this] { return confermaReset; };
    a.ConfermaSostituzione = [this](const std::string&) { return confermaSostituzione; };
    a.Offline = [this] { return offline; };
    a.SalvaDaMemoria = [this](const std::string& n) { salvati.push_back(n); return salvataggioRiuscito; };
    a.AggiornaTitolo = [this](bool o) { titoli.push_back(o); };
    a.ErroreSalvataggio = [this] { ++erroriSalvataggio; };
    server = std::make_unique<L::ServerRichieste>(comandi, a);
  }
  int32_t& Slot() { return comandi.SlotComandoPendente; }
};

}  // namespace

TEST(ServerRichiesteMappetta, UnaRichiestaPerTickApriResetSalva) {
  Banco b;
  b.nomi = {"a.cbm", "b.cbm"};
  b.server->Richiedi(L::Richiesta::Salva);
  b.server->Richiedi(L::Richiesta::Reset);
  b.server->Richiedi(L::Richiesta::Apri);
  b.server->Tick();
  EXPECT_EQ(b.Slot(), CP_CARICA_MAPPE_VCM);
  EXPECT_EQ(b.comandi.FileDaCaricare, "a.cbm");
  EXPECT_EQ(b.avvisi, 1);
  EXPECT_TRUE(b.server->Richiesto(L::Richiesta::Reset));
  b.server->Tick();  // busy slot: nothing served
  EXPECT_EQ(b.Slot(), CP_CARICA_MAPPE_VCM);
  b.Slot() = 0;
  b.server->Tick();
  EXPECT_EQ(b.Slot(), CP_CANCELLA_STORICO);
  b.Slot() = 0;
  b.server->Tick();
  EXPECT_EQ(b.Slot(), CP_SALVA_CONFIGURAZIONE);
  EXPECT_EQ(b.comandi.FileDaSalvare, "b.cbm");
  EXPECT_EQ(b.titoli, std::vector<bool>{false});
  EXPECT_TRUE(b.salvati.empty());
  b.Slot() = 0;
  b.server->Tick();  // idle: reserves and frees
  EXPECT_EQ(b.Slot(), 0);
  EXPECT_EQ((std::vector<std::string>{"apri", "salva"}), b.dialoghi);
}

TEST(ServerRichiesteMappetta, LaPrenotazioneSiLiberaSuOgniStrada) {
  struct Caso {
    const char* nome;
    L::Richiesta r;
    std::deque<std::string> nomi;
    bool esiste, conferma;
  };
  for (const Caso& c : {Caso{"open cancelled", L::Richiesta::Apri, {""}, true, true},
                        Caso{"open of a missing file", L::Richiesta::Apri, {"x.cbm"}, false, true},
                        Caso{"open dialog fault", L::Richiesta::Apri, {}, true, true},
                        Caso{"save cancelled", L::Richiesta::Salva, {""}, true, true},
                        Caso{"save over a file, refused", L::Richiesta::Salva, {"x.cbm"}, true, false},
                        Caso{"save dialog fault", L::Richiesta::Salva, {}, true, true},
                        Caso{"reset refused", L::Richiesta::Reset, {}, true, false}}) {
    Banco b;
    b.nomi = c.nomi;
    b.esiste = c.esiste;
    b.confermaReset = b.confermaSostituzione = c.conferma;
    b.server->Richiedi(c.r);
    b.server->Tick();
    EXPECT_EQ(b.Slot(), 0) << c.nome;
    EXPECT_FALSE(b.server->Richiesto(c.r)) << c.nome;  // served once
    EXPECT_EQ(b.server->CodiceInAttesa(), 0) << c.nome;
    EXPECT_EQ(b.avvisi, 0) << c.nome;
    b.server->Tick();
    EXPECT_EQ(b.Slot(), 0) << c.nome;
  }
}

TEST(ServerRichiesteMappetta, ResetAttendeLoSlotLibero) {
  Banco b;
  b.Slot() = CP_LEGGI_CAMPIONI;
  b.server->Richiedi(L::Richiesta::Reset);
  for (int i = 0; i < 3; ++i) b.server->Tick();
  EXPECT_EQ(b.Slot(), CP_LEGGI_CAMPIONI);
  EXPECT_TRUE(b.server->Richiesto(L::Richiesta::Reset));
  b.Slot() = 0;
  b.server->Tick();
  EXPECT_EQ(b.Slot(), CP_CANCELLA_STORICO);
}

TEST(ServerRichiesteMappetta, UnComandoPostatoDuranteIlDialogoNonSiPerde) {
  // While the dialog is open the executor frees the reservation and a page posts a
  // write; the chosen load waits for it instead of overwriting it.
  Banco b;
  b.nomi = {"a.cbm"};
  b.comandi.FileDaCaricare = "altro.cbm";
  b.DuranteDialogo = [&b] {
    b.Slot() = 0;  // the executor met the reservation
    b.comandi.FileDaCaricare = "altro.cbm";
    ASSERT_TRUE(b.comandi.RichiediComando(CP_SCRIVI_BLOCCO2, false));
  };
  b.server->Richiedi(L::Richiesta::Apri);
  b.server->Tick();
  EXPECT_EQ(b.Slot(), CP_SCRIVI_BLOCCO2);
  EXPECT_EQ(b.comandi.FileDaCaricare, "altro.cbm");
  EXPECT_EQ(b.server->CodiceInAttesa(), CP_CARICA_MAPPE_VCM);
  b.DuranteDialogo = nullptr;
  b.server->Richiedi(L::Richiesta::Reset);
  b.server->Tick();  // still busy
  EXPECT_EQ(b.Slot(), CP_SCRIVI_BLOCCO2);
  b.Slot() = 0;
  b.server->Tick();  // the waiting load goes first, the reset stays raised
  EXPECT_EQ(b.Slot(), CP_CARICA_MAPPE_VCM);
  EXPECT_EQ(b.comandi.FileDaCaricare, "a.cbm");
  EXPECT_TRUE(b.server->Richiesto(L::Richiesta::Reset));
  EXPECT_EQ(b.avvisi, 1);
}

TEST(ServerRichiesteMappetta, SalvaOfflineScriveSubitoDallaMemoria) {
  Banco b;
  b.offline = true;
  b.nomi = {"senza_estensione", "y.cbm"};
  b.esiste = false;
  b.server->Richiedi(L::Richiesta::Salva);
  b.server->Tick();
  EXPECT_EQ(b.salvati, std::vector<std::string>{"senza_estensione"});  // as typed
  EXPECT_EQ(b.titoli, std::vector<bool>{true});
  EXPECT_EQ(b.Slot(), CP_SALVA_CONFIGURAZIONE);
  // A save that fails is reported, and nothing passes through the main loop.
  b.Slot() = 0;
  b.salvataggioRiuscito = false;
  b.server->Richiedi(L::Richiesta::Salva);
  b.server->Tick();
  EXPECT_EQ(b.erroriSalvataggio, 1);
  EXPECT_EQ(b.Slot(), 0);
}

TEST(ServerRichiesteMappetta, ConLoSlotChiusoNienteRestaPerDopo) {
  // A load chosen while a write held the slot, and an erase raised; then a long run
  // closes the slot before the write is done. Nothing is asked, written or kept: when
  // the slot opens again after the run, nothing goes out.
  Banco b;
  b.nomi = {"a.cbm"};
  b.DuranteDialogo = [&b] {
    b.Slot() = 0;
    ASSERT_TRUE(b.comandi.RichiediComando(CP_SCRIVI_BLOCCO2, false));
  };
  b.server->Richiedi(L::Richiesta::Apri);
  b.server->Tick();
  ASSERT_EQ(b.server->CodiceInAttesa(), CP_CARICA_MAPPE_VCM);
  b.DuranteDialogo = nullptr;
  b.server->Richiedi(L::Richiesta::Reset);
  b.comandi.SlotChiuso = true;
  b.server->Tick();
  EXPECT_EQ(b.Slot(), CP_SCRIVI_BLOCCO2);
  b.Slot() = 0;  // the write done during the run
  b.comandi.FileDaCaricare.clear();
  for (int i = 0; i < 3; ++i) b.server->Tick();
  EXPECT_EQ(b.Slot(), 0);
  EXPECT_TRUE(b.comandi.FileDaCaricare.empty());
  EXPECT_EQ(b.server->CodiceInAttesa(), 0);
  EXPECT_FALSE(b.server->Richiesto(L::Richiesta::Reset));
  b.comandi.SlotChiuso = false;
  b.server->Tick();
  EXPECT_EQ(b.Slot(), 0);
  EXPECT_EQ(b.avvisi, 0);
  EXPECT_EQ(b.dialoghi.size(), 1U);
}
