// The launcher's settings file, plain and scrambled, with the files its shipped tools
// name present beside it, and the same bytes as a tool's communication settings and as
// a caption file: a settings file read offers 1 to 255 tools, each with its settings
// file and program present, its arguments empty or a blank and the trimmed line, and
// at most 51 key frames; the scrambled form reads exactly as the plain one; the tool
// settings keep their byte fields and a caption never holds a line end.
#include <filesystem>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "launcher/ModCom.h"
#include "launcher/ModSuite.h"
#include "tests/fuzz/SupportoFuzz.h"
#include "tests/support/ScritturaCriptata.h"

using namespace Corvane;

namespace {

// bin/ with the main tool's files, ZU740/BIN/ with the second-line tool's.
const std::string& CartellaBin() {
  static const std::string c = [] {
    const std::string radice = Fuzz::Cartella();
    std::filesystem::create_directories(radice + "/bin");
    std::filesystem::create_directories(radice + "/ZU740/BIN");
    for (const char* f : {"bin/SetCom.ini", "bin/Brimora", "bin/TitoloBrimora.txt", "ZU740/BIN/SetCom.ini",
                          "ZU740/BIN/ZU740"})
      Fuzz::Scrivi(f, "[FIRMWARE]\r\n0\r\n");
    return radice + "/bin";
  }();
  return c;
}

bool Uguali(const RecImpostazioniSuite& a, const RecImpostazioniSuite& b) {
  return a.Nome == b.Nome && a.FileIcona == b.FileIcona && a.Versione == b.Versione && a.Larghezza == b.Larghezza &&
         a.Altezza == b.Altezza && a.SchermoIntero == b.SchermoIntero && a.NomeFont == b.NomeFont &&
         a.DimensioneFont == b.DimensioneFont && a.ColoreBordo == b.ColoreBordo && a.FileSfondo == b.FileSfondo &&
         a.PosizioneSfondo == b.PosizioneSfondo && a.ColoreSfondo == b.ColoreSfondo && a.FileLogo == b.FileLogo &&
         a.PosizioneLogo == b.PosizioneLogo && a.Bordo == b.Bordo && a.ContornoLogo == b.ContornoLogo &&
         a.PosizioneComandi == b.PosizioneComandi && a.ColoreComandi == b.ColoreComandi &&
         a.ColoreTestoComandi == b.ColoreTestoComandi && a.ColoreComandoTrovato == b.ColoreComandoTrovato &&
         a.PosizioneBarra == b.PosizioneBarra && a.AltezzaBarra == b.AltezzaBarra &&
         a.ColoreSfondoBarra == b.ColoreSfondoBarra && a.ColoreBarra == b.ColoreBarra &&
         a.FileIconaStop == b.FileIconaStop && a.FileIconaPlay == b.FileIconaPlay &&
         a.MoltiplicatoreBordo == b.MoltiplicatoreBordo && a.LoggerVisibile == b.LoggerVisibile &&
         a.NumeroFotogrammi == b.NumeroFotogrammi && a.TempoFotogramma == b.TempoFotogramma &&
         a.DimensioneChiave == b.DimensioneChiave && a.FileFotogrammi == b.FileFotogrammi &&
         a.FotogrammaFinale == b.FotogrammaFinale;
}

bool Uguali(const RecStrumentoSuite& a, const RecStrumentoSuite& b) {
  return a.FileSetCom == b.FileSetCom && a.FilePorta == b.FilePorta && a.Eseguibile == b.Eseguibile &&
         a.Titolo == b.Titolo && a.TentativiCom == b.TentativiCom && a.FileIcona == b.FileIcona &&
         a.AdattaIcona == b.AdattaIcona && a.Argomenti == b.Argomenti && a.ChiaveAnimata == b.ChiaveAnimata;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);
  const std::string& bin = CartellaBin();
  const std::string chiaro = Fuzz::Scrivi("bin/Launcher.ini", testo);
  RecImpostazioniSuite s;
  std::vector<RecStrumentoSuite> strumenti;
  const bool letto = ModSuite::LeggiLauncherIni(chiaro, bin, s, strumenti);
  if (letto) {
    Fuzz::Verifica(!strumenti.empty() && strumenti.size() <= MASSIMO_STRUMENTI, "1 to 255 tools");
    for (const RecStrumentoSuite& t : strumenti) {
      Fuzz::Verifica(ModGlobFunct::EsisteFile(t.FileSetCom) && ModGlobFunct::EsisteFile(t.Eseguibile),
                     "a tool offered has its settings and its program");
      Fuzz::Verifica(t.Argomenti.empty() || t.Argomenti[0] == ' ', "arguments empty or after a blank");
    }
  } else {
    Fuzz::Verifica(strumenti.empty(), "a file without a tool offers none");
  }
  Fuzz::Verifica(s.NumeroFotogrammi <= MASSIMO_FOTOGRAMMI, "at most 51 key frames");

  // The scrambled form of the same lines, unless the plain bytes are already scrambled.
  if (!ModCript::VerificaFileCriptato(chiaro)) {
    const std::string criptato = Fuzz::Scrivi("bin/Launcher.ini", ScritturaCriptata::CodificaTesto(testo));
    RecImpostazioniSuite s2;
    std::vector<RecStrumentoSuite> strumenti2;
    Fuzz::Verifica(ModSuite::LeggiLauncherIni(criptato, bin, s2, strumenti2) == letto, "scrambled reads as plain");
    Fuzz::Verifica(Uguali(s, s2) && strumenti.size() == strumenti2.size(), "the same look from both forms");
    for (size_t k = 0; k < strumenti.size(); ++k)
      Fuzz::Verifica(Uguali(strumenti[k], strumenti2[k]), "the same tools from both forms");
  }

  // The same bytes as a tool's communication settings and as a caption file.
  const std::string setCom = Fuzz::Scrivi("bin/Prova.ini", testo);
  ImpostazioniComStrumento c;
  Fuzz::Verifica(ModCom::LeggiSetComStrumento(setCom, c), "an existing settings file reads");
  Fuzz::Verifica(c.ModoProtocollo >= 0 && c.ModoProtocollo <= 2, "a known protocol");
  (void)ModCom::RispostaCorrisponde(testo, c);
  const std::string titolo = ModMain::LeggiPrimaRigaUtile(setCom);
  Fuzz::Verifica(titolo.find('\n') == std::string::npos, "a caption is one line");
  return 0;
}
