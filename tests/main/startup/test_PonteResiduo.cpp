// The bridge a crashed main tool leaves behind is ended; nothing else ever is.
#include <gtest/gtest.h>

#include <chrono>

#include "common/platform/BloccoFile.h"
#include "common/platform/File.h"
#include "common/platform/ProcessoFiglio.h"
#include "common/platform/Processi.h"
#include "main/startup/PonteResiduo.h"
#include "tests/support/AlberoProva.h"
#include "tests/support/CartellaTemporanea.h"

using ModMain::EsitoPonteResiduo;

namespace {

// An installation with a bridge executable, and a runtime folder.
struct Installazione {
  CartellaTemporanea t;
  std::string runtime = t.Cartella("run");
  std::string ponte = t.File("gsk/bin/CordBrm");
  std::string estraneo = t.File("altro/bin/CordBrm");  // the same program elsewhere

  Installazione() {
    SostituisciEseguibile(GSK_PONTE_REGISTRATORE, ponte);
    SostituisciEseguibile(GSK_PONTE_REGISTRATORE, estraneo);
  }

  // A bridge running as a crashed tool would have left it (its input stays open).
  void Avvia(Piattaforma::ProcessoFiglio& p, const std::string& eseguibile) const {
    ASSERT_EQ(p.Avvia(eseguibile, {}), Piattaforma::EsitoAvvio::Ok);
    ASSERT_TRUE(AttendiFinche([&] { return !RigheFile(eseguibile.substr(0, eseguibile.rfind('/')) +
                                                       "/RegistroPipe.txt").empty(); },
                              5000));
  }
  std::string Registro() const { return ModMain::PercorsoRegistroPonte(runtime, ponte); }
};

double Secondi(std::chrono::steady_clock::time_point da) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

}  // namespace

TEST(PonteResiduo, SenzaRegistroNonSiAttende) {
  Installazione i;
  Piattaforma::BloccoFile blocco;
  auto inizio = std::chrono::steady_clock::now();
  EXPECT_EQ(ModMain::ChiudiPonteResiduo(i.runtime, i.ponte, blocco), EsitoPonteResiduo::NessunPonte);
  EXPECT_LT(Secondi(inizio), 1.0);
  EXPECT_TRUE(blocco.Acquisito());
}

TEST(PonteResiduo, IlPonteLasciatoVieneTerminatoEIlRegistroTolto) {
  Installazione i;
  Piattaforma::ProcessoFiglio lasciato;
  i.Avvia(lasciato, i.ponte);
  ASSERT_TRUE(ModMain::RegistraPonte(i.runtime, i.ponte, lasciato.Pid()));
  Piattaforma::BloccoFile blocco;
  auto inizio = std::chrono::steady_clock::now();
  EXPECT_EQ(ModMain::ChiudiPonteResiduo(i.runtime, i.ponte, blocco), EsitoPonteResiduo::PonteTerminato);
  EXPECT_LT(Secondi(inizio), 4.0);  // no fixed 5 s wait: only until it has gone
  EXPECT_FALSE(lasciato.InVita());
  EXPECT_FALSE(Piattaforma::FileLeggibile(i.Registro()));
}

// Records that do not name this installation's bridge as it runs now: the process
// they name (if any) is left alone, and the record is dropped.
TEST(PonteResiduo, UnProcessoCheNonEIlPonteNonSiToccaMai) {
  Installazione i;
  Piattaforma::ProcessoFiglio altro;
  i.Avvia(altro, i.estraneo);
  const std::string pid = std::to_string(altro.Pid());
  const std::string uid = std::to_string(Piattaforma::UtenteCorrente());
  struct Caso {
    const char* nome;
    std::string testo;
  } casi[] = {
      // Another installation's bridge under this installation's record (a reused id).
      {"altro eseguibile", "pid=" + pid + "\nexe=" + i.ponte + "\nuid=" + uid + "\n"},
      // A record naming another installation's bridge.
      {"altro percorso", "pid=" + pid + "\nexe=" + i.estraneo + "\nuid=" + uid + "\n"},
      {"altro utente", "pid=" + pid + "\nexe=" + i.ponte + "\nuid=" + std::to_string(Piattaforma::UtenteCorrente() + 1) + "\n"},
      {"senza pid", "exe=" + i.ponte + "\nuid=" + uid + "\n"},
      {"pid non numerico", "pid=12x\nexe=" + i.ponte + "\nuid=" + uid + "\n"},
      {"pid 1", "pid=1\nexe=" + i.ponte + "\nuid=" + uid + "\n"},
      {"vuoto", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(Piattaforma::ScriviFileAtomico(i.Registro(), c.testo));
    Piattaforma::BloccoFile blocco;
    EXPECT_EQ(ModMain::ChiudiPonteResiduo(i.runtime, i.ponte, blocco), EsitoPonteResiduo::NessunPonte);
    EXPECT_TRUE(altro.InVita());
    EXPECT_FALSE(Piattaforma::FileLeggibile(i.Registro()));
  }
}

TEST(PonteResiduo, IlPonteDiUnoStrumentoCheGiraNonSiTocca) {
  Installazione i;
  Piattaforma::ProcessoFiglio ponte;
  i.Avvia(ponte, i.ponte);
  ASSERT_TRUE(ModMain::RegistraPonte(i.runtime, i.ponte, ponte.Pid()));
  // The running tool holds the lock.
  Piattaforma::BloccoFile primo;
  ASSERT_EQ(primo.Acquisisci(ModMain::PercorsoBloccoIstanza(i.runtime, i.ponte)), Piattaforma::EsitoBlocco::Acquisito);

  Piattaforma::BloccoFile secondo;
  EXPECT_EQ(ModMain::ChiudiPonteResiduo(i.runtime, i.ponte, secondo), EsitoPonteResiduo::AltraIstanza);
  EXPECT_FALSE(secondo.Acquisito());
  EXPECT_TRUE(ponte.InVita());
  EXPECT_TRUE(Piattaforma::FileLeggibile(i.Registro()));

  // Another installation (another bridge path) has a lock of its own.
  Piattaforma::BloccoFile altra;
  EXPECT_EQ(ModMain::ChiudiPonteResiduo(i.runtime, i.estraneo, altra), EsitoPonteResiduo::NessunPonte);
  EXPECT_TRUE(altra.Acquisito());

  // Once the tool has gone, its lock is free and its bridge counts as left behind.
  primo.Rilascia();
  EXPECT_EQ(ModMain::ChiudiPonteResiduo(i.runtime, i.ponte, secondo), EsitoPonteResiduo::PonteTerminato);
  EXPECT_FALSE(ponte.InVita());
}

TEST(PonteResiduo, SenzaCartellaRuntimeNessunControllo) {
  Installazione i;
  Piattaforma::BloccoFile blocco;
  EXPECT_EQ(ModMain::ChiudiPonteResiduo("", i.ponte, blocco), EsitoPonteResiduo::NessunPonte);
  EXPECT_FALSE(ModMain::RegistraPonte("", i.ponte, 1234));
  // A runtime folder that cannot hold the lock lets the tool run.
  EXPECT_EQ(ModMain::ChiudiPonteResiduo(i.t.File("manca/qui"), i.ponte, blocco), EsitoPonteResiduo::NessunPonte);
}
