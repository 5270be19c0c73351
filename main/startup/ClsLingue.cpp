#include "main/startup/ClsLingue.h"

#include <cmath>
#include <limits>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"

namespace {

constexpr std::string_view APRI_LINGUA = "###";
constexpr std::string_view VOCE_VUOTA = "_BLANK_";

// The lines of a text file as a line reader sees them: a final line end closes the
// last line and opens no further, empty one.
std::vector<std::string> RigheDiTesto(std::string_view testo) {
  std::vector<std::string> righe = ModCript::DividiRighe(testo);
  if (!righe.empty() && righe.back().empty()) righe.pop_back();
  return righe;
}

// A whole number of 16 bits written in the text (blanks around it allowed; a
// fraction is rounded, halves to even); nothing when it is not one.
std::optional<int16_t> Intero16(std::string_view testo) {
  std::optional<double> v = Numeri::LeggiNumero(testo, ModGlobFunct::SeparatoreDecimale());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  double r = Numeri::ArrotondaPari(*v);
  if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return static_cast<int16_t>(r);
}

// The header "#Name&number&code": missing fields are empty, fields after the third
// are ignored; a number that is empty, below 1 or not a small whole number gives 1.
void LeggiIntestazione(std::string_view riga, RecLingua& lingua) {
  std::string campi[3];
  size_t n = 0, inizio = 0;
  while (n < 3) {
    size_t fine = riga.find('&', inizio);
    campi[n++] = std::string(riga.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio));
    if (fine == std::string_view::npos) break;
    inizio = fine + 1;
  }
  lingua.Nome = campi[0];
  std::optional<int16_t> numero = Intero16(campi[1]);
  lingua.Numero = (numero && *numero >= 1) ? *numero : int16_t{1};
  lingua.Codice = campi[2];
}

}  // namespace

namespace ModLingue {

int16_t LeggiIndiceLingua(const std::vector<std::string>& righe) {
  for (const std::string& riga : righe) {
    if (std::optional<int16_t> v = Intero16(riga)) return *v;
  }
  return -1;
}

}  // namespace ModLingue

ClsLingue::ClsLingue() : lingue_(1) {}

bool ClsLingue::ValidaLingua(int16_t lingua) const {
  return lingua >= 0 && static_cast<size_t>(lingua) < lingue_.size();
}

int16_t ClsLingue::IdLingua() const {
  if (!idLingua_) {
    std::string testo;
    if (!pathAttualeLingua_.empty() && Piattaforma::LeggiFile(pathAttualeLingua_, testo))
      idLingua_ = ModLingue::LeggiIndiceLingua(RigheDiTesto(testo));
    else
      return -1;  // no file (yet): nothing to keep
  }
  return *idLingua_;
}

bool ClsLingue::ScriviFileLingua(int16_t indice) {
  std::string errore;
  if (pathAttualeLingua_.empty()) {
    erroreFileLingua_ = "no current-language file";
    return false;
  }
  if (!Piattaforma::ScriviFileAtomico(pathAttualeLingua_, std::to_string(indice) + "\r\n", &errore)) {
    erroreFileLingua_ = pathAttualeLingua_ + ": " + errore;
    return false;
  }
  erroreFileLingua_.clear();
  return true;
}

bool ClsLingue::IdLingua(int16_t indice) {
  idLingua_ = indice;
  if (!ModGlobFunct::EsisteFile(pathAttualeLingua_)) {
    erroreFileLingua_ = pathAttualeLingua_ + ": the file does not exist";
    return false;
  }
  return ScriviFileLingua(indice);
}

void ClsLingue::PathAttualeLingua(std::string percorso) {
  pathAttualeLingua_ = std::move(percorso);
  idLingua_.reset();
}

std::string ClsLingue::NomeLingua(int16_t lingua) const {
  if (!ValidaLingua(lingua)) return {};
  const std::string& nome = lingue_[static_cast<size_t>(lingua)].Nome;
  if (nome.size() <= 1 || nome[0] != '#') return {};
  return nome.substr(1);
}

std::string ClsLingue::Sigla(int16_t lingua) const {
  if (!ValidaLingua(lingua)) return {};
  return lingue_[static_cast<size_t>(lingua)].Codice;
}

int16_t ClsLingue::UboundVoci() const { return UboundVociLingua(0); }

int16_t ClsLingue::UboundVociLingua(int16_t lingua) const {
  if (!ValidaLingua(lingua)) return -1;
  return static_cast<int16_t>(static_cast<int>(lingue_[static_cast<size_t>(lingua)].Voci.size()) - 1);
}

std::string ClsLingue::VoceDizionario(int16_t lingua, int16_t voce) const {
  if (!ValidaLingua(lingua) || voce < 0) return {};
  const std::vector<std::string>& voci = lingue_[static_cast<size_t>(lingua)].Voci;
  if (static_cast<size_t>(voce) >= voci.size()) return {};
  return voci[static_cast<size_t>(voce)];
}

void ClsLingue::VoceDizionario(int16_t lingua, int16_t voce, std::string_view testo) {
  if (!ValidaLingua(lingua) || voce < 0) return;
  std::vector<std::string>& voci = lingue_[static_cast<size_t>(lingua)].Voci;
  if (static_cast<size_t>(voce) >= voci.size()) voci.resize(static_cast<size_t>(voce) + 1);
  voci[static_cast<size_t>(voce)] = std::string(testo);
}

bool ClsLingue::CaricaFileDizionario(const std::string& percorso, std::string& motivo) {
  motivo = Piattaforma::MotivoFileIllegibile(percorso);
  if (!motivo.empty()) return false;
  std::string testo, errore;
  if (!Piattaforma::LeggiFile(percorso, testo, &errore)) {
    motivo = "it cannot be read: " + errore;
    return false;
  }
  if (testo.empty()) {
    motivo = "the file is empty";
    return false;
  }
  if (testo.find('\0') != std::string::npos) {
    motivo = "it holds NUL bytes: it is not a text file (UTF-16 or binary)";
    return false;
  }
  std::vector<std::string> righe = RigheDiTesto(testo);
  std::vector<RecLingua> lingue(1);
  std::vector<std::string> preambolo;
  int16_t ubound = -1;
  size_t voce = 0;
  for (size_t i = 0; i < righe.size(); ++i) {
    const std::string& riga = righe[i];
    if (riga.empty()) continue;
    if (riga == APRI_LINGUA) {
      if (i + 1 >= righe.size()) break;  // a closing "###" opens no language
      if (ubound == std::numeric_limits<int16_t>::max()) break;
      ++ubound;
      if (static_cast<size_t>(ubound) >= lingue.size()) lingue.resize(static_cast<size_t>(ubound) + 1);
      RecLingua& lingua = lingue[static_cast<size_t>(ubound)];
      lingua = RecLingua{};
      lingua.Indice = ubound;
      LeggiIntestazione(righe[++i], lingua);  // the header, even when empty
      voce = 0;
      continue;
    }
    if (ubound < 0) {
      preambolo.push_back(riga);  // before the first language: not an entry
      continue;
    }
    std::vector<std::string>& voci = lingue[static_cast<size_t>(ubound)].Voci;
    if (voce > static_cast<size_t>(std::numeric_limits<int16_t>::max())) continue;  // beyond 16-bit indexes
    if (voce >= voci.size()) voci.resize(voce + 1);
    voci[voce++] = (riga == VOCE_VUOTA) ? std::string() : riga;
  }
  if (ubound < 0) {
    motivo = "it holds no language (no \"###\" line followed by a language header)";
    return false;
  }
  lingue_ = std::move(lingue);
  preambolo_ = std::move(preambolo);
  uboundLingue_ = ubound;
  return true;
}

void ClsLingue::LoadDizionario() {
  erroreDizionario_.clear();
  std::string motivo;
  bool caricato = CaricaFileDizionario(pathDizionario_, motivo);
  if (!caricato) {
    erroreDizionario_ = "The dictionary " + pathDizionario_ + " cannot be used: " + motivo + ".";
    std::string motivoRiserva;
    if (!pathDizionarioRiserva_.empty() && CaricaFileDizionario(pathDizionarioRiserva_, motivoRiserva)) {
      erroreDizionario_ += " The texts of " + pathDizionarioRiserva_ + " are shown instead.";
      caricato = true;
    } else {
      if (!pathDizionarioRiserva_.empty())
        erroreDizionario_ += " Nor can " + pathDizionarioRiserva_ + ": " + motivoRiserva + ".";
      erroreDizionario_ += " The program goes on without texts.";
    }
  }

  // The current language.
  if (!pathAttualeLingua_.empty() && ModGlobFunct::EsisteFile(pathAttualeLingua_)) {
    idLingua_.reset();
    int16_t indice = IdLingua();
    // Without a dictionary the choice on disk stays for the run that can read one;
    // in memory the index is held to the table as always.
    if (!caricato) {
      if (indice > uboundLingue_) idLingua_ = 0;
      else if (indice < -1) idLingua_ = -1;
      return;
    }
    if (indice > uboundLingue_)
      IdLingua(0);
    else if (indice < -1)
      IdLingua(-1);  // not an index: ask again
  } else if (pathDizionario_.size() < 3) {
    idLingua_ = 0;  // no dictionary path to put the file beside
    erroreFileLingua_ = "no current-language file";
  } else {
    pathAttualeLingua_ = pathDizionario_.substr(0, pathDizionario_.size() - 3) + "con";
    if (ScriviFileLingua(-1))
      idLingua_ = -1;
    else
      idLingua_ = 0;  // the choice could not be kept: work in the first language
  }
}

bool ClsLingue::SaveDizionario(std::string* errore) const {
  auto fallisci = [&](std::string motivo) {
    if (errore) *errore = std::move(motivo);
    return false;
  };
  if (!ModGlobFunct::EsisteFile(pathDizionario_)) return fallisci(pathDizionario_ + ": the file does not exist");

  auto haACapo = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
  std::string testo;
  for (const std::string& riga : preambolo_) {
    testo += riga;
    testo += "\r\n";
  }
  for (size_t l = 0; l < lingue_.size(); ++l) {
    const RecLingua& lingua = lingue_[l];
    if (haACapo(lingua.Nome) || haACapo(lingua.Codice) || lingua.Nome.find('&') != std::string::npos)
      return fallisci("language " + std::to_string(l) + ": the name or code cannot be stored");
    testo += "###\r\n";
    testo += lingua.Nome + "&" + std::to_string(lingua.Numero) + "&" + lingua.Codice + "\r\n";
    for (size_t v = 0; v < lingua.Voci.size(); ++v) {
      const std::string& voce = lingua.Voci[v];
      if (haACapo(voce) || voce == APRI_LINGUA)
        return fallisci("language " + std::to_string(l) + ", entry " + std::to_string(v) + ": the text cannot be stored");
      testo += voce.empty() ? std::string(VOCE_VUOTA) : voce;
      testo += "\r\n";
    }
  }
  std::string motivo;
  if (!Piattaforma::ScriviFileAtomico(pathDizionario_, testo, &motivo)) return fallisci(pathDizionario_ + ": " + motivo);
  return true;
}

void ClsLingue::NuovaLingua(std::string_view intestazione) {
  for (const RecLingua& l : lingue_)
    if (l.Nome == intestazione) return;
  size_t posto = lingue_.size();
  for (size_t i = 0; i < lingue_.size(); ++i) {
    if (lingue_[i].Nome.empty()) {
      posto = i;
      break;
    }
  }
  if (posto == lingue_.size()) {
    if (lingue_.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) return;
    lingue_.emplace_back();
  }
  RecLingua& lingua = lingue_[posto];
  lingua.Indice = static_cast<int16_t>(posto);
  lingua.Nome = std::string(intestazione);
  lingua.Voci.resize(1);
  uboundLingue_ = static_cast<int16_t>(lingue_.size() - 1);
}

void ClsLingue::NuovaVoce(int16_t riga) {
  if (riga < 0) return;
  const size_t r = static_cast<size_t>(riga);
  for (RecLingua& l : lingue_) {
    if (r < l.Voci.size()) {
      if (l.Voci.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) continue;  // full
      l.Voci.insert(l.Voci.begin() + static_cast<std::ptrdiff_t>(r), std::string());
    } else {
      l.Voci.resize(r + 1);
      l.Voci[r].clear();
    }
  }
}

void ClsLingue::EliminaVoce(int16_t riga) {
  if (riga < 0) return;
  const size_t r = static_cast<size_t>(riga);
  for (RecLingua& l : lingue_) {
    if (r >= l.Voci.size()) continue;  // this language has no such entry
    l.Voci.erase(l.Voci.begin() + static_cast<std::ptrdiff_t>(r));
    l.Voci.emplace_back();
  }
}

void ClsLingue::EliminaLingua(int16_t lingua) {
  if (!ValidaLingua(lingua)) return;
  lingue_.erase(lingue_.begin() + lingua);
  if (lingue_.empty()) lingue_.emplace_back();
  for (size_t i = 0; i < lingue_.size(); ++i) lingue_[i].Indice = static_cast<int16_t>(i);
  uboundLingue_ = static_cast<int16_t>(lingue_.size() - 1);
}
