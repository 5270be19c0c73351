// The main window's caption pass without a window: which dictionary position reaches
// which caption, tab, tool tip, list item and kept text, the ECU error table and its
// end marker, the three sections found by their markers, a short or malformed
// dictionary, and the two dictionaries the installation ships.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ModCript.h"
#include "common/platform/File.h"
#include "secondline/files/TestiFrmZU315.h"

using namespace TestiFrmZU315;

namespace {

const std::string RILASCIO = "Release  ver 02.02.00 - 14/12/2010 ";

// A dictionary whose every entry names its place: "p<n>" in the fixed block, the
// error entries "err<i>?a|b", then the marker, "e<k>" at E+k, and the three sections
// with "inj<k>", "adat<k>", "up<k>" at marker + k.
struct Fixture {
  int Errori = 3;
  std::string Fine = FINE_ERRORI;
  std::string Inj = SEZIONE_INJ;
  bool Sezioni = true;
  std::vector<std::string> Crea() const {
    std::vector<std::string> t;
    for (int p = 0; p <= 76; ++p) t.push_back("p" + std::to_string(p));
    for (int i = 0; i < Errori; ++i) t.push_back("err" + std::to_string(i) + "?a|b");
    if (!Fine.empty()) t.push_back(Fine);
    for (int k = 1; k <= 95; ++k) t.push_back("e" + std::to_string(k));
    if (!Sezioni) return t;
    auto sezione = [&](const std::string& marcatore, const char* prefisso, int righe) {
      t.push_back(marcatore);
      for (int k = 1; k <= righe; ++k) t.push_back(prefisso + std::to_string(k));
    };
    sezione(Inj, "inj", 13);
    sezione(SEZIONE_ADAT, "adat", 7);
    sezione(SEZIONE_UPDATE, "up", 4);
    return t;
  }
};

// The texts one control or tab got, in order.
std::vector<std::string> Dati(const EsitoTesti& e, Bersaglio tipo, const std::string& nome,
                              int indice = NESSUN_INDICE) {
  std::vector<std::string> v;
  for (const Assegnazione& a : e.Assegnazioni)
    if (a.Tipo == tipo && a.Nome == nome && a.Indice == indice) v.push_back(a.Testo);
  return v;
}
std::string Caption(const EsitoTesti& e, const std::string& nome, int indice = NESSUN_INDICE) {
  const auto v = Dati(e, Bersaglio::Caption, nome, indice);
  return v.empty() ? "<none>" : v.back();
}

}  // namespace

TEST(TestiFrmZU315, OgniPosizioneAlSuoBersaglio) {
  DizionarioSecondaLinea d;
  d.TestiDizionario = Fixture{}.Crea();
  const EsitoTesti e = CaricaTestiDizionario(d, RILASCIO);
  EXPECT_TRUE(e.Riuscito());
  EXPECT_TRUE(e.Predefiniti.empty());

  const struct {
    Bersaglio Tipo;
    const char* Nome;
    int Indice;
    const char* Testo;
  } casi[] = {
      {Bersaglio::Titolo, "FrmZU315", NESSUN_INDICE, "p0 - Release  ver 02.02.00 - 14/12/2010 "},
      // Tab 0 is the Calibration page (position 5, F5); the General item, menu 0, is 8.
      {Bersaglio::Scheda, "", 0, "p5 - F5"},
      {Bersaglio::Caption, "MnuViewTab", 2, "p5"},
      {Bersaglio::Caption, "MnuViewTab", 0, "p8"},
      {Bersaglio::Scheda, "", 3, "p8 - F2"},
      {Bersaglio::Scheda, "", 4, "p9 - F3"},
      // Positions shared by two controls.
      {Bersaglio::Caption, "LblParTmpGas", NESSUN_INDICE, "p19"},
      {Bersaglio::Caption, "LblAbilTemp", NESSUN_INDICE, "p19"},
      {Bersaglio::Caption, "LblParGradi", 0, "p20"},
      {Bersaglio::Caption, "LblParGradi", 1, "p20"},
      {Bersaglio::Caption, "LblTypGLS", NESSUN_INDICE, "e21"},
      {Bersaglio::Caption, "LblTypInj", NESSUN_INDICE, "e21"},
      {Bersaglio::Caption, "LblMinOn", NESSUN_INDICE, "e33"},
      {Bersaglio::Caption, "LblMinOn_2", NESSUN_INDICE, "e33"},
      {Bersaglio::Caption, "TxtWarnigMap", 0, "e94"},
      {Bersaglio::Caption, "TxtWarnigMap", 1, "e94"},
      {Bersaglio::Caption, "CmdErrInj", NESSUN_INDICE, "e1"},
      {Bersaglio::Caption, "LblSwtchSovra", NESSUN_INDICE, "e95"},
      {Bersaglio::ToolTip, "CkbKey", NESSUN_INDICE, "e4"},
      {Bersaglio::ToolTip, "CmdService", NESSUN_INDICE, "e66"},
      // Emptied after their position's text went elsewhere.
      {Bersaglio::Vuota, "CmdTpyGLS", NESSUN_INDICE, ""},
      {Bersaglio::Vuota, "FrmModPnt", NESSUN_INDICE, ""},
      // Borrowed from the sections.
      {Bersaglio::Caption, "LblBadBit_2", NESSUN_INDICE, "inj9 (ms)"},
      {Bersaglio::Caption, "LblTipoSequenza", NESSUN_INDICE, "inj10"},
      {Bersaglio::Caption, "ChkBLoccaBenz", NESSUN_INDICE, "adat6"},
      {Bersaglio::Caption, "LblStatoCampioniBenzina", NESSUN_INDICE, "adat7"},
  };
  for (const auto& k : casi)
    EXPECT_EQ(Dati(e, k.Tipo, k.Nome, k.Indice), std::vector<std::string>{k.Testo}) << k.Nome << " " << k.Indice;
  // The sequence list: emptied, then its three items in order.
  std::vector<Bersaglio> lista;
  std::vector<std::string> voci;
  for (const Assegnazione& a : e.Assegnazioni)
    if (a.Nome == "CmbTipoSequenza") {
      lista.push_back(a.Tipo);
      if (a.Tipo == Bersaglio::Elemento) voci.push_back(a.Testo);
    }
  EXPECT_EQ(lista.front(), Bersaglio::Svuota);
  EXPECT_EQ(voci, (std::vector<std::string>{"inj11", "inj12", "inj13"}));

  const TestiConservati& t = d.Testi;
  EXPECT_EQ(t[IdTesto::TitoloProgramma], "p0");
  EXPECT_EQ(t[IdTesto::TestoDisabilitato], "p27");
  EXPECT_EQ(t[IdTesto::MsgAggiornamento1], "p34\r\np35\r\n\r\np36");
  EXPECT_EQ(t[IdTesto::MsgAggiornamento3], "p40\r\n\r\np41");
  EXPECT_EQ(t[IdTesto::MsgTaraturaAttesa], "p49");
  EXPECT_EQ(t[MsgTaratura(1)], "p50");
  EXPECT_EQ(t[MsgTaratura(19)], "p68");
  EXPECT_EQ(t[MsgTaratura(21)], "p70");
  EXPECT_EQ(t[MsgTaratura(25)], "p74");
  EXPECT_EQ(t[MsgTaratura(26)], "e55");
  EXPECT_EQ(t[MsgTaratura(30)], "e59");
  EXPECT_EQ(t[IdTesto::MsgAvvioVersione118], "e25");
  EXPECT_EQ(t[IdTesto::TestoCmbSwtchDrect1], "e67");
  EXPECT_EQ(t[IdTesto::TestoCmbSwtchDrect0], "e68");
  EXPECT_EQ(t[IdTesto::DomandaCmdPlay], "e93");
  EXPECT_EQ(t[IdTesto::DomandaAvvioVersione121], "up1\r\n\r\nup2\r\nup3\r\nup4");
  EXPECT_EQ(d.ElencoErroriEcu, (std::vector<std::string>{"err0?a|b", "err1?a|b", "err2?a|b"}));

  // Empty texts still carry their endings.
  for (std::string& s : d.TestiDizionario)
    if (s != FINE_ERRORI && s.front() != '[') s.clear();
  const EsitoTesti vuoto = CaricaTestiDizionario(d, RILASCIO);
  EXPECT_EQ(Dati(vuoto, Bersaglio::Scheda, "", 0), std::vector<std::string>{" - F5"});
  EXPECT_EQ(Caption(vuoto, "LblBadBit_2"), " (ms)");
}

// The error entries end at the first entry that is exactly the marker, looked for
// among the 256 after entry 76; without it the block after it keeps its captions.
TEST(TestiFrmZU315, TabellaErroriEMarcatori) {
  const struct {
    int Errori;
    const char* Fine;
    size_t Voci;
    bool Trovata;
  } casi[] = {
      {255, FINE_ERRORI, 255, true},       {0, FINE_ERRORI, 0, true},  // no errors: the pass goes on
      {256, FINE_ERRORI, 257, false},                                  // beyond the 256 looked at
      {3, " [END_ERROR_ECU]", 257, false},                             // blanks are not trimmed here
      {3, "[end_error_ecu]", 257, false},
  };
  for (const auto& k : casi) {
    Fixture f;
    f.Errori = k.Errori;
    f.Fine = k.Fine;
    DizionarioSecondaLinea d;
    d.TestiDizionario = f.Crea();
    if (!k.Trovata) d.TestiDizionario.resize(std::max<size_t>(d.TestiDizionario.size(), 77 + 257));
    const EsitoTesti e = CaricaTestiDizionario(d, RILASCIO);
    EXPECT_EQ(d.ElencoErroriEcu.size(), k.Voci) << k.Errori << k.Fine;
    EXPECT_EQ(e.FineErroriMancante, !k.Trovata) << k.Errori << k.Fine;
    EXPECT_EQ(Caption(e, "CmdErrInj"), k.Trovata ? "e1" : "<none>") << k.Errori << k.Fine;
    // The sections and the fixed block do not depend on it.
    EXPECT_EQ(Caption(e, "LblTipoSequenza"), "inj10") << k.Errori << k.Fine;
    EXPECT_EQ(Caption(e, "MnuLng"), "p12") << k.Errori << k.Fine;
    EXPECT_EQ(TestoAvviso(d, e).empty(), k.Trovata);
  }

  // Section markers count with blanks around them; the first of two counts.
  Fixture f;
  f.Inj = "  [FrmInj] ";
  DizionarioSecondaLinea d;
  d.TestiDizionario = f.Crea();
  std::vector<std::string> altra{SEZIONE_INJ};
  for (int k = 1; k <= 13; ++k) altra.push_back("dopo" + std::to_string(k));
  d.TestiDizionario.insert(d.TestiDizionario.end(), altra.begin(), altra.end());
  EXPECT_EQ(Caption(CaricaTestiDizionario(d, RILASCIO), "LblTipoSequenza"), "inj10");
}

// A dictionary that ends early: what the pass reached stands, the rest keeps what it
// had (the previous language's texts), a kept text never given any takes its
// built-in one, and the user is told once.
TEST(TestiFrmZU315, DizionarioCortoOSenzaSezioni) {
  DizionarioSecondaLinea d;
  d.TestiDizionario = Fixture{}.Crea();
  CaricaTestiDizionario(d, RILASCIO);
  ASSERT_EQ(d.Testi[IdTesto::DomandaCmdReset], "p42");

  // Another language that ends at entry 40.
  d.TestiDizionario.resize(40);
  d.Testi[IdTesto::DomandaCmdPlay].clear();  // never given
  EsitoTesti e = CaricaTestiDizionario(d, RILASCIO);
  EXPECT_TRUE(e.Interrotto);
  EXPECT_EQ(e.PosizioneMancante, 40u);
  EXPECT_EQ(Caption(e, "LblSupVoltage"), "p25");
  EXPECT_EQ(Caption(e, "CmdCalStart"), "<none>");
  EXPECT_EQ(d.Testi[IdTesto::TestoReleaseFile], "p33");
  EXPECT_EQ(d.Testi[IdTesto::DomandaCmdReset], "p42");
  EXPECT_EQ(d.Testi[IdTesto::DomandaCmdPlay], TestiConservatiZU740::TestoPredefinito(IdTesto::DomandaCmdPlay));
  EXPECT_EQ(e.Predefiniti, std::vector<IdTesto>{IdTesto::DomandaCmdPlay});
  // The box names the dictionary's file as the system writes its path.
  d.PercorsoDizionario = "/r/ZU740\\lng\\Corto.diz";
  EXPECT_EQ(TestoAvviso(d, e).rfind("The dictionary /r/ZU740/lng/Corto.diz ends before entry 40 ", 0), 0u)
      << TestoAvviso(d, e);

  // At start-up nothing was there before: every kept text not reached has its own.
  DizionarioSecondaLinea corto;
  corto.TestiDizionario = {"ZU740"};
  e = CaricaTestiDizionario(corto, RILASCIO);
  EXPECT_TRUE(e.Interrotto);
  EXPECT_EQ(Dati(e, Bersaglio::Titolo, "FrmZU315"), std::vector<std::string>{"ZU740 - " + RILASCIO});
  for (size_t i = 1; i < NUMERO_TESTI; ++i) {
    const auto id = static_cast<IdTesto>(i);
    if (*TestiConservatiZU740::TestoPredefinito(id)) EXPECT_FALSE(corto.Testi[id].empty()) << i;
  }

  // A section whose marker is missing ends the pass there: the later sections too.
  Fixture f;
  f.Inj = "[FrmInjX]";
  d.TestiDizionario = f.Crea();
  e = CaricaTestiDizionario(d, RILASCIO);
  EXPECT_TRUE(e.Interrotto);
  EXPECT_EQ(Caption(e, "LblSwtchSovra"), "e95");
  EXPECT_EQ(Caption(e, "LblTipoSequenza"), "<none>");
  EXPECT_EQ(Caption(e, "ChkBLoccaBenz"), "<none>");
}

// Both dictionaries the installation ships hold a text at every position the pass
// reads, their markers, and the 32 entries of the ECU error table.
TEST(TestiFrmZU315, DizionariInstallatiCompleti) {
  for (const char* nome : {"English.diz", "Italiano.diz"}) {
    std::string testo;
    ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/ZU740/LNG/" + nome, testo));
    std::vector<std::string> righe = ModCript::DividiRighe(testo);
    ASSERT_GT(righe.size(), 2u);
    DizionarioSecondaLinea d;
    d.TestiDizionario.assign(righe.begin() + 2, righe.end());
    const auto& t = d.TestiDizionario;
    const EsitoTesti e = CaricaTestiDizionario(d, RILASCIO);
    EXPECT_TRUE(e.Riuscito()) << nome << TestoAvviso(d, e);
    EXPECT_TRUE(e.Predefiniti.empty()) << nome;
    EXPECT_EQ(d.ElencoErroriEcu.size(), 32u) << nome;
    const size_t fine = 77 + d.ElencoErroriEcu.size();
    for (const Riga& r : Righe()) {
      if (r.Tipo == Bersaglio::Svuota || r.Tipo == Bersaglio::Vuota) continue;
      size_t base = 0;
      const char* marcatore = nullptr;
      switch (r.Zona) {
        case Zona::Fissa: break;
        case Zona::DopoErrori: base = fine; break;
        case Zona::SezioneInj: marcatore = SEZIONE_INJ; break;
        case Zona::SezioneAdat: marcatore = SEZIONE_ADAT; break;
        case Zona::SezioneUpDate: marcatore = SEZIONE_UPDATE; break;
      }
      if (marcatore) {
        const auto m = MarcatoreDizionario(t, marcatore);
        ASSERT_TRUE(m) << nome << marcatore;
        base = *m;
      }
      const size_t p = base + static_cast<size_t>(r.Scarto);
      ASSERT_LT(p, t.size()) << nome;
      EXPECT_FALSE(t[p].empty()) << nome << ": entry " << p << " (" << r.Nome << TestiConservatiZU740::Nome(r.Testo)
                                 << ")";
    }
    for (const char* s : {"[FrmInit]", SEZIONE_INJ, SEZIONE_ADAT, SEZIONE_UPDATE})
      EXPECT_TRUE(MarcatoreDizionario(t, s)) << nome << s;
  }
}
