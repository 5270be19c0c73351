#include "main/startup/ModLingue.h"

#include <cmath>

#include "common/CampoRiga.h"
#include "common/CodePage.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "common/ui/FontSistema.h"
#include "common/ui/TraduzioniQt.h"

int FontProgramma::CodePage() const { return CodePage::DaCharset(Charset); }

namespace ModLingue {

int16_t TrovaMarcatore(const ClsLingue& dizionario, std::string_view marcatore) {
  const int16_t ultima = dizionario.UboundVoci();
  for (int i = 0; i <= ultima; ++i)
    if (dizionario.VoceDizionario(0, static_cast<int16_t>(i)) == marcatore) return static_cast<int16_t>(i);
  return -1;
}

std::string VoceDopoMarcatore(const ClsLingue& dizionario, int16_t marcatore, int k) {
  if (marcatore < 0) return {};
  const int voce = marcatore + k;
  if (voce < 0 || voce > 32767) return {};
  return dizionario.VoceDizionario(dizionario.IdLingua(), static_cast<int16_t>(voce));
}

std::string LeggiPercorsoIcona(const ClsLingue& dizionario, int16_t lingua, std::string_view cartellaIcone) {
  const int16_t ultima = dizionario.UboundVoci();
  for (int i = 0; i <= ultima; ++i) {
    if (dizionario.VoceDizionario(lingua, static_cast<int16_t>(i)) != "[START_ICONA]") continue;
    if (i + 1 > 32767) return {};
    std::string nome = dizionario.VoceDizionario(lingua, static_cast<int16_t>(i + 1));
    if (nome.empty()) return {};
    std::string percorso = std::string(cartellaIcone) + nome;
    return ModGlobFunct::EsisteFile(percorso) ? percorso : std::string();
  }
  return {};
}

void ApplicaLinguaQt(const ClsLingue& dizionario) {
  const int16_t lingua = dizionario.IdLingua();
  TraduzioniQt::Imposta(TraduzioniQt::LinguaDi(dizionario.NomeLingua(lingua), dizionario.Sigla(lingua)));
}

bool LeggiFontSistema(std::string& nome, uint8_t& charset) { return FontSistema::LeggiFontMessaggi(nome, charset); }

void CaricaFont(FontProgramma& font, std::string_view percorso, const LettoreFontSistema& sistema) {
  if (!ModGlobFunct::EsisteFile(percorso)) {
    if (!font.Nome.empty()) return;  // a face is held already: keep it, write nothing
    if (sistema) {
      std::string nome = font.Nome;
      uint8_t charset = font.Charset;
      if (sistema(nome, charset)) {
        font.Nome = nome;
        font.Charset = charset;
      }
    }
    // Written even when the desktop gave nothing, so the next start reads the file.
    Piattaforma::ScriviFileAtomico(font.PercorsoFontCon,
                                   CampoRiga::Scrivi(font.Nome) + "\r\n" + std::to_string(font.Charset) + "\r\n");
    return;
  }
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo)) return;
  std::vector<std::string> righe = ModCript::DividiRighe(testo);
  if (righe.size() >= 1) {
    std::string nome = ModGlobFunct::CampoDelimitato(righe[0]);
    if (!nome.empty()) font.Nome = nome;
  }
  if (righe.size() >= 2) {
    std::string campo = ModGlobFunct::CampoDelimitato(righe[1]);
    std::optional<double> v = Numeri::LeggiNumero(campo, ModGlobFunct::SeparatoreDecimale());
    if (!campo.empty() && v && std::isfinite(*v)) {
      double n = Numeri::ArrotondaPari(*v);
      if (n >= 0 && n <= 255) font.Charset = static_cast<uint8_t>(n);
    }
  }
}

bool SalvaFont(const FontProgramma& font, std::string_view nome, uint8_t charset, std::string* errore) {
  if (nome.empty()) return false;
  return Piattaforma::ScriviFileAtomico(font.PercorsoFontCon,
                                        CampoRiga::Scrivi(nome) + "\r\n" + std::to_string(charset) + "\r\n", errore);
}

}  // namespace ModLingue
