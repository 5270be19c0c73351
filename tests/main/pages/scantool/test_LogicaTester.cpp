// The scan tool window's rules: the gates, the request step, the hidden fields of
// block 19, the live value text and the report.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/platform/File.h"
#include "main/pages/scantool/LogicaTester.h"
#include "tests/support/CartellaTemporanea.h"

using namespace LogicaTester;

namespace {

// Appends the given number of elements to block n, each one position after the last from position
// 6, so element 0 sits at 6 and element 39 of a 40-element block at 45. The default type UB takes
// one byte, 0 to 255, a range the hidden-field checks below rely on.
void Blocco(ModelloEcu& m, int32_t n, int32_t elementi, const char* tipo = "UB") {
  for (int32_t i = 0; i < elementi; ++i) m.TabellaBlocchi[static_cast<size_t>(n)].AggiungiVariabile(tipo, 6 + i, 1);
}

// A block table on which both gates are open. The constructor first lays out the blocks, then sets
// the values, since an element has to exist before it can hold one. Each block is as long as the
// highest element its tests touch requires: 62 elements in block 19 because the hidden fields
// reach element 61, 70 in block 18 because the slot test fills 0 to 69.
struct Modello {
  Modello() {
    Blocco(m, BLOCCO_TEMPO_REALE, 40);
    Blocco(m, BLOCCO_STATO, 4);
    Blocco(m, BLOCCO_OBD_DATA, 20);
    Blocco(m, BLOCCO_OBD_TEMPI, 4);
    Blocco(m, BLOCCO_OBD_DAT3, 62);
    Blocco(m, BLOCCO_OBD_DATA_VAR, 70);
    // Open gates: OBD on, engine running, protocol 6, one OBD ECU, PID 3 monitored.
    Imposta(BLOCCO_STATO, 2, 4);
    Imposta(BLOCCO_TEMPO_REALE, 37, 1);
    Imposta(BLOCCO_OBD_DATA, 0, 1);
    Imposta(BLOCCO_OBD_DATA, 1, 6);
    Imposta(BLOCCO_OBD_TEMPI, 1, 6);
    Imposta(BLOCCO_OBD_DAT3, 0, 3);
  }
  void Imposta(int32_t b, int32_t e, int32_t v) { m.TabellaBlocchi[static_cast<size_t>(b)].ImpostaValore(e, v); }
  ModelloEcu m;
};

// An in-memory grid for the report. Tests fill righe and nascoste directly; the drawing, sizing
// and selection calls do nothing, so the report can depend only on the cell texts, the row and
// column counts and the row visibility.
class GrigliaProva final : public ModTester::GrigliaRisultati {
 public:
  void Svuota() override {}
  void Ridisegno(bool) override {}
  void ImpostaColonne(int32_t) override {}
  void ImpostaRighe(int32_t) override {}
  int32_t NumeroRighe() const override { return static_cast<int32_t>(righe.size()); }
  int32_t Larghezza() const override { return 9000; }
  void LarghezzaColonna(int32_t, int32_t) override {}
  void Testo(int32_t, int32_t, const std::string&, ModTester::AllineamentoCella) override {}
  void Immagine(int32_t, int32_t, ModTester::ImmagineCella, ModTester::AllineamentoCella) override {}
  void NascondiRiga(int32_t r) override { nascoste.insert(r); }
  int32_t RigaCorrente() const override { return 0; }
  int32_t RigaFineSelezione() const override { return 0; }
  void Seleziona(int32_t, int32_t, int32_t, int32_t) override {}
  // Fixed at 4 whatever the rows hold, so a caller may ask for cells that a shorter row lacks;
  // TestoCella answers those with empty text.
  int32_t NumeroColonne() const override { return 4; }
  // A column past the end of the row gives empty text, but a row out of range throws through at().
  std::string TestoCella(int32_t r, int32_t c) const override {
    const auto& riga = righe.at(static_cast<size_t>(r));
    return static_cast<size_t>(c) < riga.size() ? riga[static_cast<size_t>(c)] : "";
  }
  bool RigaVisibile(int32_t r) const override { return !nascoste.count(r); }
  std::vector<std::vector<std::string>> righe;
  // Row indexes in righe, with the header counted as row 0.
  std::set<int> nascoste;
};

}  // namespace

// Starts from the open model and changes one value per case, so a closed gate can be blamed on
// that value alone. The first case writes an element neither gate depends on and serves as the
// baseline. The two gates read different protocol values: 11 in block 12 closes only the keys, 11
// in block 14 only the values.
TEST(LogicaTester, Cancelli) {
  struct Caso {
    const char* nome;
    int32_t blocco, elemento, valore;
    bool tasti, valori;
  };
  const std::vector<Caso> casi = {
      {"all open", BLOCCO_STATO, 3, 0, true, true},
      {"no OBD", BLOCCO_STATO, 2, 0, false, false},
      {"engine stopped", BLOCCO_TEMPO_REALE, 37, 0, false, false},
      {"block 12 GENERIC", BLOCCO_OBD_DATA, 1, 11, false, true},
      {"block 14 GENERIC", BLOCCO_OBD_TEMPI, 1, 11, true, false},
      {"no OBD ECU answers", BLOCCO_OBD_DATA, 0, 0, false, true},
      {"nothing monitored", BLOCCO_OBD_DAT3, 0, 0, true, false},
  };
  for (const Caso& k : casi) {
    // Built anew for each case; otherwise a gate closed by one case would stay closed in the next.
    Modello m;
    m.Imposta(k.blocco, k.elemento, k.valore);
    EXPECT_EQ(CancelloTasti(m.m), k.tasti) << k.nome;
    EXPECT_EQ(CancelloValori(m.m), k.valori) << k.nome;
  }
}

// One step consumes one flag and leaves its code in SlotComandoPendente, which holds back later
// steps until it is 0 again. With two flags raised the codes run 90, 0 while the slot is busy,
// then 91 once it is freed.
TEST(LogicaTester, UnaRichiestaPerPasso) {
  ComandiPendenti comandi;
  Richieste r;
  r.CmdFreeze = "1";
  r.CmdError = "1";
  Passo p = PassoRichieste(r, comandi, false);
  EXPECT_EQ(p.Codice, 90);
  EXPECT_TRUE(p.Disabilita);
  EXPECT_EQ(comandi.SlotComandoPendente, 90);
  EXPECT_TRUE(r.CmdFreeze.empty());
  // While the code is pending the flag waits.
  EXPECT_EQ(PassoRichieste(r, comandi, false).Codice, 0);
  EXPECT_EQ(r.CmdError, "1");
  // Frees the slot as a finished command would; nothing else in this test does.
  comandi.SlotComandoPendente = 0;
  EXPECT_EQ(PassoRichieste(r, comandi, false).Codice, 91);
  EXPECT_TRUE(r.Nessuna());
}

// Each case raises one flag through a pointer to member and checks the code it becomes. The flag's
// text matters too: CmdClearMil gives 93 for "1" but 27 for "2".
TEST(LogicaTester, OrdineECodiciDelleRichieste) {
  struct Caso {
    const char* nome;
    std::string Richieste::*flag;
    const char* valore;
    int32_t codice;
    bool disabilita;
  };
  const std::vector<Caso> casi = {
      {"PID choice", &Richieste::GrdPid, "1", 87, false},   {"hidden fields", &Richieste::TxtTarget, "1", 87, false},
      {"pending codes", &Richieste::CmdHide, "1", 95, true}, {"ECU clear-MIL", &Richieste::CmdClearMil, "2", 27, false},
      {"car clear", &Richieste::CmdClearMil, "1", 93, true}, {"vehicle info", &Richieste::CmdVin, "1", 92, true},
  };
  for (const Caso& k : casi) {
    ComandiPendenti comandi;
    Richieste r;
    r.*k.flag = k.valore;
    const Passo p = PassoRichieste(r, comandi, false);
    EXPECT_EQ(p.Codice, k.codice) << k.nome;
    EXPECT_EQ(p.Disabilita, k.disabilita) << k.nome;
    // Code 27 also queues a write to block 2. Value and mask are both 64, so it concerns bit 6 of
    // element 2 only; the OBD bit, 4, lives in the same element and lies outside the mask.
    if (k.codice == 27) {
      ASSERT_EQ(comandi.ListaScritturaBlocco2.size(), 1u);
      EXPECT_EQ(comandi.ListaScritturaBlocco2[0].Valore, 64);
      EXPECT_EQ(comandi.ListaScritturaBlocco2[0].Elemento, 2);
      EXPECT_EQ(comandi.ListaScritturaBlocco2[0].Maschera, 64);
    }
  }
  // The PID choice comes before everything else.
  ComandiPendenti comandi;
  Richieste r;
  r.CmdVin = r.GrdPid = "1";
  EXPECT_EQ(PassoRichieste(r, comandi, false).Codice, 87);
}

TEST(LogicaTester, OfflineLeRichiesteAllAutoSonoRifiutate) {
  ComandiPendenti comandi;
  Richieste r;
  r.CmdVin = "1";
  const Passo p = PassoRichieste(r, comandi, true);
  EXPECT_EQ(p.Codice, 0);
  EXPECT_TRUE(p.RifiutatoOffline);
  EXPECT_FALSE(p.Disabilita);
  EXPECT_EQ(comandi.SlotComandoPendente, 0);
  // A refused request is consumed as well, so it is not refused again at every following step.
  EXPECT_TRUE(r.CmdVin.empty());
  // The block-19 write still goes: offline it acts on the block table.
  r.GrdPid = "1";
  EXPECT_EQ(PassoRichieste(r, comandi, true).Codice, 87);
}

// The parser returns an empty result on success and an error otherwise, hence EXPECT_FALSE for
// good input.
TEST(LogicaTester, CampiNascosti) {
  Modello m;
  RecBloccoEcu& b19 = m.m.TabellaBlocchi[BLOCCO_OBD_DAT3];
  ListaScrittura lista = ListaVuota();
  EXPECT_FALSE(LeggiCampiNascosti("1 2 3 4 5 6 7 8", "9 10 11 12 13 14", b19, lista));
  ASSERT_EQ(lista.size(), 14u);
  // The order in which tokens map to elements, which is not ascending: the eight target tokens go
  // to 52-59, the first four priority tokens to 16-19 and the last two to 60 and 61. Token 9
  // therefore lands in element 16 and token 14 in element 61.
  const std::vector<int32_t> elementi = {52, 53, 54, 55, 56, 57, 58, 59, 16, 17, 18, 19, 60, 61};
  for (size_t i = 0; i < 14; ++i) {
    EXPECT_EQ(lista[i].Elemento, elementi[i]);
    EXPECT_EQ(lista[i].Valore, static_cast<int32_t>(i + 1));
    EXPECT_EQ(lista[i].Maschera, 0);
  }

  struct Caso {
    const char* target;
    const char* priorita;
    int32_t voce;
    std::string testo;
  };
  // Too few tokens are reported per field, the target with its own text and no message number
  // (-1), the priority with a number. A bad token gives VOCE_CAMPO_ERRATO plus the token itself.
  const std::vector<Caso> rifiuti = {
      {"1 2 3 4 5 6 7", "9 10 11 12 13 14", -1, ERRORE_TARGET},
      {"1 2 3 4 5 6 7 8", "9 10 11 12 13", VOCE_ERRORE_PRIORITA, ""},
      {"1 2 3  5 6 7 8 9", "9 10 11 12 13 14", VOCE_CAMPO_ERRATO, ""},  // two blanks: an empty token
      {"1 2 3 4 5 6 7 8", "9 10 1.5 12 13 14", VOCE_CAMPO_ERRATO, "1.5"},
      {"1 2 3 4 5 6 7 256", "9 10 11 12 13 14", VOCE_CAMPO_ERRATO, "256"},  // an UB element
      {"-1 2 3 4 5 6 7 8", "9 10 11 12 13 14", VOCE_CAMPO_ERRATO, "-1"},
      {"1 2 3 4 5 6 7 x8", "9 10 11 12 13 14", VOCE_CAMPO_ERRATO, "x8"},
  };
  for (const Caso& k : rifiuti) {
    // Starts with one entry to show that parsing is all or nothing: "256" is the eighth token, and
    // the seven good ones before it must not be left in the list.
    ListaScrittura prima = {{5, 3, 0}};
    const auto e = LeggiCampiNascosti(k.target, k.priorita, b19, prima);
    // Stops here on a missing error, because the next lines dereference e.
    ASSERT_TRUE(e) << k.target << " / " << k.priorita;
    EXPECT_EQ(e->Voce, k.voce) << k.target;
    EXPECT_EQ(e->Testo, k.testo) << k.target;
    EXPECT_EQ(prima.size(), 1u) << "the list stays as it was";
  }
  // Later tokens are ignored.
  EXPECT_FALSE(LeggiCampiNascosti("1 2 3 4 5 6 7 8 junk", "9 10 11 12 13 14 15", b19, lista));

  // Writes 100 to 113 in token order, so the texts read back prove that both directions use the
  // same element order.
  for (size_t i = 0; i < 14; ++i) b19.ImpostaValore(elementi[i], static_cast<int32_t>(100 + i));
  EXPECT_EQ(TestoTarget(b19), "100 101 102 103 104 105 106 107");
  EXPECT_EQ(TestoPriorita(b19), "108 109 110 111 112 113");
}

TEST(LogicaTester, ValoreDelloSlot) {
  Modello m;
  RecBloccoEcu& b18 = m.m.TabellaBlocchi[BLOCCO_OBD_DATA_VAR];
  for (int e = 0; e < 70; ++e) b18.ImpostaValore(e, 0x100 + e);  // only the low byte counts
  // Element e holds 0x100 + e, so each byte returned names the element it came from. Slot 2 takes
  // elements 11 to 14 with the two pairs exchanged: 13, 14, then 11, 12. The result is raw bytes,
  // not readable text.
  EXPECT_EQ(ValoreSlot(b18, 2), std::string({13, 14, 11, 12}));
  // A slot number beyond the last one yields an empty value.
  EXPECT_EQ(ValoreSlot(b18, 16), "");
}

// The header row fills marker C1 and the visible rows below it fill C2, with the view deciding how
// many columns go in. Cell text is HTML-escaped and keeps its blanks.
TEST(LogicaTester, ReportPerVista) {
  GrigliaProva g;
  g.righe = {{"PID", "Description", "Value", "i"},
             {"12 ", " Engine <rpm> & speed", "800 rpm", "4"},
             {"13 ", " hidden member", "1", "5"},
             {"5 ", " Coolant", "90 C", "2"}};
  // Hides the row of PID 13, which must then be absent from every view.
  g.nascoste = {2};
  struct Caso {
    int32_t vista;
    std::string righe;
  };
  // The value view has three cells per row but only two headings. View 0 has no columns, yet still
  // emits one empty row per visible row.
  const std::vector<Caso> casi = {
      {VISTA_SELEZIONE,
       "<tr><th>PID</th><th>Description</th></tr>|<tr><td>12 </td><td> Engine &lt;rpm&gt; &amp; speed</td></tr>"
       "<tr><td>5 </td><td> Coolant</td></tr>"},
      {VISTA_VALORI,
       "<tr><th>PID</th><th>Description</th></tr>|<tr><td>12 </td><td> Engine &lt;rpm&gt; &amp; speed</td>"
       "<td>800 rpm</td></tr><tr><td>5 </td><td> Coolant</td><td>90 C</td></tr>"},
      {VISTA_ERRORI, "<tr><th>PID</th></tr>|<tr><td>12 </td></tr><tr><td>5 </td></tr>"},
      {0, "<tr></tr>|<tr></tr><tr></tr>"},
  };
  for (const Caso& k : casi) {
    // The bar in the template separates the header output from the row output in the expected
    // text.
    const std::string r = CostruisciReport("<!--tab_C1-->|<!--tab_C2-->", k.vista, "x", "d", g);
    EXPECT_EQ(r, k.righe) << k.vista;
  }
  EXPECT_EQ(CostruisciReport("<h1><!--tab_C0--></h1>", VISTA_VIN, "VIN & <co>", "19/12/2026 14:00", g),
            "<h1><b>VIN &amp; &lt;co&gt;</b>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;19/12/2026 14:00</h1>");
  // For view 9 the title passed in is not used; dashes take its place.
  EXPECT_EQ(CostruisciReport("<!--tab_C0-->", 9, "x", "d", g), "<b>----</b>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;d");
  // A marker that occurs twice is replaced both times, and the text around it is kept.
  EXPECT_EQ(CostruisciReport("a<!--tab_C2-->b<!--tab_C2-->", VISTA_ERRORI, "", "", g),
            "a<tr><td>12 </td></tr><tr><td>5 </td></tr>b<tr><td>12 </td></tr><tr><td>5 </td></tr>");
  // Markers are matched by exact case, so this template comes back unchanged.
  EXPECT_EQ(CostruisciReport("<!--TAB_C2--> no markers", VISTA_ERRORI, "", "", g), "<!--TAB_C2--> no markers");
}

TEST(LogicaTester, FileDelReportEApertura) {
  CartellaTemporanea cartella;
  const std::string radice = cartella.Percorso();
  ASSERT_TRUE(Piattaforma::CreaCartella(radice + "/LNG"));
  GrigliaProva g;
  g.righe = {{"Codes"}, {"P0123"}};
  std::string aperto;
  auto apri = [&](Piattaforma::EsitoApertura esito) {
    // Returns an opener that notes the path it is given and reports the chosen outcome. esito is
    // captured by copy because the parameter is gone once apri returns; aperto is captured by
    // reference so the test sees the path.
    return [&, esito](std::string_view p) {
      aperto = std::string(p);
      return esito;
    };
  };

  // No template: told, nothing written or opened, an old report removed.
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(radice + "/LNG/ScanOut.html", "old"));
  std::string m = CreaReportScansione(radice, VISTA_ERRORI, "ERR", "d", g, apri(Piattaforma::EsitoApertura::Ok));
  EXPECT_NE(m.find("scan.html"), std::string::npos) << m;
  EXPECT_TRUE(aperto.empty());
  EXPECT_FALSE(Piattaforma::FileLeggibile(radice + "/LNG/ScanOut.html"));

  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(radice + "/LNG/scan.html", "<table><!--tab_C2--></table>"));
  struct Caso {
    Piattaforma::EsitoApertura esito;
    const char* messaggio;
  };
  for (const Caso& k : {Caso{Piattaforma::EsitoApertura::Ok, ""},
                        Caso{Piattaforma::EsitoApertura::FileAssente, "File not found"},
                        Caso{Piattaforma::EsitoApertura::ErroreApertura, "No association for file extension"},
                        Caso{Piattaforma::EsitoApertura::ErroreAvvio, "Unknown error"}}) {
    // Cleared so that a path left by the previous case cannot satisfy the check below.
    aperto.clear();
    EXPECT_EQ(CreaReportScansione(radice, VISTA_ERRORI, "ERR", "d", g, apri(k.esito)), k.messaggio);
    // The opener receives the path with backslashes, while the test reads the report back with
    // forward slashes.
    EXPECT_EQ(aperto, radice + "\\LNG\\ScanOut.html");
    std::string testo;
    ASSERT_TRUE(Piattaforma::LeggiFile(radice + "/LNG/ScanOut.html", testo));
    EXPECT_EQ(testo, "<table><tr><td>P0123</td></tr></table>") << "the report stays";
  }
  // In the installer's language where the dictionary has the message.
  const VoceTester voce = [](int32_t n) {
    // Knows a single message, so the last check can show that a message missing from the
    // dictionary falls back to the English text.
    return n == VOCE_ERRORE_SCONOSCIUTO ? std::string("Errore sconosciuto") : "";
  };
  EXPECT_EQ(
      CreaReportScansione(radice, VISTA_ERRORI, "ERR", "d", g, apri(Piattaforma::EsitoApertura::ErroreAvvio), voce),
      "Errore sconosciuto");
  EXPECT_EQ(MessaggioApertura(Piattaforma::EsitoApertura::FileAssente, voce), "File not found");
}
