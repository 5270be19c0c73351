// Saving the shown file as a .vfl: the dialog asked for, the cleaning of a trace copy
// (the header dropped, "[K_gm]" and its value kept, runs of one tag cut to their last
// line) that reads back into the same samples, a
// text sample file copied as it is, the shown file refused as the target, another
// file replaced only on yes, a failed copy said, and a rewrite that never touches the
// old file's bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/platform/File.h"
#include "tests/secondline/dialogs/TracceFrmView.h"
#include "tests/support/DialoghiFinti.h"

using namespace TracceFrmView;

namespace {

// A recording's trace: the header and the rpm constant, the link's state lines, two
// exchanges with a resent request and a reply in two pieces, an empty line.
const std::string TRACCIA =
    "\"1000 O Release  ver 02.02.00 - 14/12/2010  ZU740 01/03/2024 10:00:00\"\r\n"
    "\"[K_gm]\"\r\n"
    " 15000000 \r\n"
    "\"1001 C 7\"\r\n"
    "\"1002 C 1\"\r\n"
    "\"CMD_READ_MEM1\"\r\n"
    "\"1003 T 4102030C4C\"\r\n"
    "\"1004 T 4102030C4C\"\r\n"
    "\"1005 R 4201\"\r\n"
    "\"1006 R 42015F0C00\"\r\n"
    "\r\n"
    "\"CMD_READ_MEM1\"\r\n"
    "\"1010 T 4102030C4C\"\r\n"
    "\"1012 R 42015F0C01\"\r\n";

const std::string PULITA =
    "\"[K_gm]\"\r\n"
    " 15000000 \r\n"
    "\"1002 C 1\"\r\n"
    "\"CMD_READ_MEM1\"\r\n"
    "\"1004 T 4102030C4C\"\r\n"
    "\"1006 R 42015F0C00\"\r\n"
    "\"CMD_READ_MEM1\"\r\n"
    "\"1010 T 4102030C4C\"\r\n"
    "\"1012 R 42015F0C01\"\r\n";

struct BancoSalva : BancoFrmView {
  DialoghiFinti dialoghi;
  std::vector<std::string> banda;
  BancoSalva() {
    v.MostraCaricamento = [this](bool mostra, const std::string& testo) { banda.push_back(mostra ? testo : "-"); };
  }
  void Mostra(const std::string& percorso) {
    v.FileVisualizzato = percorso;
    v.Titolo = LogicaFrmView::TitoloPer(percorso);
  }
};

}  // namespace

TEST(SalvataggioFrmView, PuliziaDiUnaTraccia) {
  BancoSalva b;
  const std::string p = b.Scrivi("SAMPLES/t.vfl", TRACCIA);
  EXPECT_TRUE(b.v.CleanLogRxTx(p));
  EXPECT_EQ(LeggiTutto(p), PULITA);
  // Nothing left to drop: the file is not written again.
  struct stat prima {
  }, dopo{};
  ASSERT_EQ(::stat(p.c_str(), &prima), 0);
  EXPECT_TRUE(b.v.CleanLogRxTx(p));
  ASSERT_EQ(::stat(p.c_str(), &dopo), 0);
  EXPECT_EQ(prima.st_ino, dopo.st_ino);
  EXPECT_EQ(LeggiTutto(p), PULITA);
  // The first line counts as one without a tag, whatever it holds: dropped before a
  // line without one, kept before a tagged one.
  const std::string q = b.Scrivi("SAMPLES/u.vfl", "\"titolo\"\r\n\"[K_gm]\"\r\n 1 \r\n\"1 C 7\"\r\n\"2 C 1\"\r\n");
  EXPECT_TRUE(b.v.CleanLogRxTx(q));
  EXPECT_EQ(LeggiTutto(q), "\"[K_gm]\"\r\n 1 \r\n\"2 C 1\"\r\n");
  const std::string v = b.Scrivi("SAMPLES/v.vfl", "\"1 O titolo\"\r\n\"1 C 7\"\r\n\"2 C 1\"\r\n");
  EXPECT_TRUE(b.v.CleanLogRxTx(v));
  EXPECT_EQ(LeggiTutto(v), "\"1 O titolo\"\r\n\"2 C 1\"\r\n");
  EXPECT_FALSE(b.v.CleanLogRxTx(b.cartella.File("manca.vfl")));
  EXPECT_TRUE(b.Messaggi().empty());
}

// The rewrite goes to a new file put in place by a rename: a second name of the old
// file (a hard link) still holds every old byte, so a crash can only leave the old
// file or the new one.
TEST(SalvataggioFrmView, PuliziaSenzaScrivereSulVecchioFile) {
  BancoSalva b;
  const std::string p = b.Scrivi("SAMPLES/t.vfl", TRACCIA);
  const std::string collegamento = b.cartella.File("SAMPLES/vecchio.vfl");
  ASSERT_EQ(::link(p.c_str(), collegamento.c_str()), 0);
  EXPECT_TRUE(b.v.CleanLogRxTx(p));
  EXPECT_EQ(LeggiTutto(p), PULITA);
  EXPECT_EQ(LeggiTutto(collegamento), TRACCIA);
}

TEST(SalvataggioFrmView, SalvaUnaTracciaEUnFileDiTesto) {
  BancoSalva b;
  const std::string traccia = b.Scrivi("BIN/RxTx.TXT", TRACCIA);
  b.Mostra(traccia);
  const std::string scelto = b.cartella.File("SAMPLES/prova.vfl");
  b.dialoghi.risposte.push_back(scelto);
  b.c.Comm.ScadenzaWDog = 0;
  EXPECT_TRUE(b.v.SalvaFileVfl());
  ASSERT_EQ(b.dialoghi.chieste.size(), 1u);
  const RichiestaDialogoFile& r = b.dialoghi.chieste[0];
  EXPECT_TRUE(r.Salva);
  EXPECT_EQ(r.Cartella, b.cartella.Percorso() + "\\SAMPLES");
  EXPECT_EQ(r.Filtro, "View Files  (*.vfl)|*.vfl");
  EXPECT_EQ(b.c.Comm.ScadenzaWDog, b.orologio.Microsecondi() + b.c.Comm.AttesaGlobale_usec + b.c.Comm.Idle_usec);
  EXPECT_EQ(LeggiTutto(scelto), PULITA);
  EXPECT_EQ(LeggiTutto(traccia), TRACCIA);  // the recording itself is left as it is
  EXPECT_EQ(b.v.FileVisualizzato, scelto);
  EXPECT_EQ(b.v.Titolo, "View 1.1 - [" + scelto + "]");
  EXPECT_EQ(b.banda.front(), "SAVING");
  EXPECT_EQ(b.banda.back(), "-");
  EXPECT_TRUE(b.Messaggi().empty());

  // A recording saved and opened again: the header is gone, the rpm constant and
  // every sample read as from the recording.
  const std::string registrazione = b.Scrivi("BIN/RxTx.TXT", Traccia(5, 500'000, 9'600'000));
  ASSERT_EQ(b.v.ApriFile(registrazione), TipoFileDati::Traccia);
  const std::vector<RecCampioneLive> letti = b.v.Campioni;
  ASSERT_EQ(letti.size(), 5u);
  const std::string salvata = b.cartella.File("SAMPLES/registrazione.vfl");
  b.dialoghi.risposte.push_back(salvata);
  EXPECT_TRUE(b.v.SalvaFileVfl());
  EXPECT_EQ(LeggiTutto(salvata).rfind("\"[K_gm]\"\r\n 9600000 \r\n", 0), 0u) << LeggiTutto(salvata);
  EXPECT_EQ(LeggiTutto(salvata).find(" O Release"), std::string::npos);
  b.c.Dati.CostanteGiri = 1;
  b.v.Campioni.assign(1, RecCampioneLive{});
  ASSERT_EQ(b.v.ApriFile(salvata), TipoFileDati::Traccia);
  EXPECT_EQ(b.c.Dati.CostanteGiri, 9'600'000);
  ASSERT_EQ(b.v.Campioni.size(), letti.size());
  for (size_t i = 0; i < letti.size(); ++i) EXPECT_EQ(Differenze(letti[i], b.v.Campioni[i]), "") << i;
  EXPECT_TRUE(b.Messaggi().empty());

  // A text sample file is copied byte for byte, runs of lines and empty lines kept.
  const std::string testo = "gas | benzina\r\n1 | 2 | 3\r\n1 | 2 | 3\r\n\r\n> 40\r\n";
  b.Mostra(b.Scrivi("SAMPLES/dati.txt", testo));
  b.dialoghi.risposte.push_back(b.cartella.File("SAMPLES/dati.vfl"));
  EXPECT_TRUE(b.v.SalvaFileVfl());
  EXPECT_EQ(LeggiTutto(b.cartella.File("SAMPLES/dati.vfl")), testo);
}

TEST(SalvataggioFrmView, AnnullatoORifiutato) {
  BancoSalva b;
  const std::string mostrato = b.Scrivi("SAMPLES/mostrato.vfl", TRACCIA);
  b.Mostra(mostrato);
  const std::string titolo = b.v.Titolo;

  // Cancelled: nothing.
  EXPECT_FALSE(b.v.SalvaFileVfl());
  EXPECT_TRUE(b.Messaggi().empty());

  // The shown file itself, by its own name or another spelling of it: refused, left
  // as it is (no copy onto itself, no cleaning).
  for (const std::string& nome :
       {mostrato, b.cartella.File("samples/MOSTRATO.VFL"), b.cartella.File("SAMPLES/../SAMPLES/mostrato.vfl")}) {
    b.dialoghi.risposte.push_back(nome);
    EXPECT_FALSE(b.v.SalvaFileVfl()) << nome;
    const auto testi = b.Messaggi();
    ASSERT_EQ(testi.size(), 1u) << nome;
    EXPECT_NE(testi[0].find("is the file shown"), std::string::npos);
    EXPECT_EQ(LeggiTutto(mostrato), TRACCIA);
  }

  // Another existing file: replaced only on yes.
  const std::string altro = b.Scrivi("SAMPLES/altro.vfl", "vecchio\r\n");
  b.dialoghi.risposte.push_back(altro);
  b.messaggi.Rispondi(RispostaMessaggio::No);
  EXPECT_FALSE(b.v.SalvaFileVfl());
  EXPECT_EQ(LeggiTutto(altro), "vecchio\r\n");
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Pulsanti, PulsantiMessaggio::SiNo);
  b.Messaggi();
  EXPECT_EQ(b.v.FileVisualizzato, mostrato);
  EXPECT_EQ(b.v.Titolo, titolo);

  b.dialoghi.risposte.push_back(altro);
  b.messaggi.Rispondi(RispostaMessaggio::Si);
  EXPECT_TRUE(b.v.SalvaFileVfl());
  EXPECT_EQ(LeggiTutto(altro), PULITA);
  EXPECT_EQ(b.v.FileVisualizzato, altro);
}

// A copy that cannot be made is said, and leaves no file behind and the shown file as
// it was.
TEST(SalvataggioFrmView, CopiaNonRiuscita) {
  BancoSalva b;
  const std::string mostrato = b.Scrivi("SAMPLES/mostrato.vfl", TRACCIA);
  b.Mostra(mostrato);
  const std::string cartella = b.cartella.Cartella("SAMPLES/cartella.vfl");
  for (const std::string& nome : {cartella, b.cartella.File("manca/prova.vfl")}) {
    b.dialoghi.risposte.push_back(nome);
    EXPECT_FALSE(b.v.SalvaFileVfl()) << nome;
    const auto testi = b.Messaggi();
    ASSERT_EQ(testi.size(), 1u) << nome;
    EXPECT_EQ(testi[0].rfind("SalvaFileVfl_Err: The file " + mostrato + " could not be copied to " + nome + " (", 0),
              0u)
        << testi[0];
    EXPECT_EQ(b.v.FileVisualizzato, mostrato);
    EXPECT_EQ(b.banda.back(), "-");
  }
  EXPECT_EQ(Piattaforma::FileInCartella(b.cartella.File("SAMPLES")), (std::vector<std::string>{"mostrato.vfl"}));
  EXPECT_EQ(Piattaforma::FileInCartella(cartella), std::vector<std::string>{});
}
