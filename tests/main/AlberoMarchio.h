#pragma once
// A private installation of one brand in a temporary folder, for the tests that start
// the main tool: its data files, a bridge, a runtime folder and a home of its own.

#include <string>

#include "common/platform/File.h"
#include "main/startup/NomiMarchio.h"
#include "main/startup/PercorsiProgramma.h"
#include "tests/support/AlberoProva.h"
#include "tests/support/CartellaTemporanea.h"

struct AlberoMarchio {
  CartellaTemporanea t;
  std::string radice = t.Cartella("gsk");
  std::string bin = radice + "/bin";
  std::string runtime = t.Cartella("run");
  std::string casa = t.Cartella("home");
  std::string documenti = t.Cartella("home/Documents");
  std::string ponte;     // the bridge beside the program
  std::string registro;  // the recording bridge's log

  // sorgente: a tree with bin/ and lng/ (the shipped data or the built tree);
  // ponteProva: the program put in place of the bridge ("" keeps the tree's).
  AlberoMarchio(const DatiMarchio& m, const std::string& sorgente, const std::string& ponteProva) {
    CopiaAlbero(sorgente, radice);
    // What an earlier run left in the source tree is not part of an installation.
    for (const char* cartella : {"/bin", "/lng"}) {
      for (const std::string& f : Piattaforma::FileInCartella(radice + cartella)) {
        if (f.rfind("RxTx", 0) == 0 || f.rfind("Last_RxTx", 0) == 0 || f == "PortCom.ini" || f == "Handle.ini" ||
            f == "RegistroPipe.txt" || f.ends_with(".con")) {
          Piattaforma::CancellaFile(radice + cartella + "/" + f);
        }
      }
    }
    ponte = bin + "/" + ModMain::SenzaEstensioneExe(m.Nomi.EseguibilePonte);
    if (!ponteProva.empty()) SostituisciEseguibile(ponteProva, ponte);
    registro = bin + "/RegistroPipe.txt";
  }

  // The language chosen on an earlier run.
  void ScegliLingua(const DatiMarchio& m, int lingua) {
    t.Scrivi("gsk/lng/" + m.Nomi.FileLinguaCorrente, std::to_string(lingua) + "\r\n");
  }
};
