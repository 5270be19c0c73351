#include "main/startup/PresetConfigurazione.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "common/ModCript.h"
#include "common/platform/File.h"
#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/FileConfigurazione.h"
#include "main/startup/SalvaConfigurazione.h"

namespace ModMain {

namespace {

std::string Minuscolo(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

std::string CartellaPreset(const ContestoConfigurazione& c) { return c.CartellaRadice + "\\lng"; }

// A whole number of decimal digits with an optional sign and blanks around it.
std::optional<int64_t> Intero(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool negativo = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negativo = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.size() > 10) return std::nullopt;
  int64_t v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + (ch - '0');
  }
  return negativo ? -v : v;
}

std::string MultiAirDefault(const ContestoConfigurazione& c) {
  std::string riga;
  if (!LeggiRigaDopoChiave(PercorsoDefaultCarburante(c), "[COM_MULTIAIR]", riga)) return {};
  if (!FileConfigurazione::VerificaSezione(FileConfigurazione::SEZ_COM_MULTIAIR, riga, &c.Modello, true).empty())
    return {};
  return riga;
}

}  // namespace

std::string PercorsoPreset(const ContestoConfigurazione& c, std::string_view nome) {
  return CartellaPreset(c) + "\\" + std::string(nome) + c.EstensionePreset;
}

ElencoPreset ElencaPreset(const ModelloEcu& modello, std::string_view cartellaLng, std::string_view estensione) {
  ElencoPreset e;
  const std::string coda = Minuscolo(estensione);
  if (coda.empty()) return e;
  std::string cartella(cartellaLng);
  if (!cartella.empty() && cartella.back() != '\\' && cartella.back() != '/') cartella += "\\";
  for (const std::string& file : Piattaforma::FileInCartella(cartella)) {
    if (file.size() <= coda.size() || Minuscolo(file.substr(file.size() - coda.size())) != coda) continue;
    int32_t id = 0;
    if (!CaricaBloccoDaFile(modello, BLOCCO_SERVIZIO, cartella + file, "[BLK_6]", 47, id)) id = -1;
    e.ElencoNomiPreset.push_back(file.substr(0, file.size() - coda.size()));
    e.ElencoIdPreset.push_back(id);
  }
  return e;
}

void ElencaPreset(const ContestoConfigurazione& c, ElencoPreset& elenchi) {
  elenchi = ElencaPreset(c.Modello, CartellaPreset(c), c.EstensionePreset);
}

std::string TrovaFileConfigurazioneDefault(const ContestoConfigurazione& c, const ElencoPreset& elenchi) {
  const std::string predefinito = PercorsoDefaultCarburante(c);
  const int32_t id = c.Modello.Valore(BLOCCO_SERVIZIO, 47);
  int trovato = -1;
  const size_t n = std::min(elenchi.ElencoIdPreset.size(), elenchi.ElencoNomiPreset.size());
  for (size_t i = 0; i < n; ++i)
    if (elenchi.ElencoIdPreset[i] >= 0 && elenchi.ElencoIdPreset[i] == id) trovato = static_cast<int>(i);
  if (trovato < 0) return predefinito;
  std::string percorso = PercorsoPreset(c, elenchi.ElencoNomiPreset[static_cast<size_t>(trovato)]);
  return Piattaforma::FileLeggibile(percorso) ? percorso : predefinito;
}

std::string LeggiMultiAirDaFile(const ContestoConfigurazione& c, int32_t n, std::string_view percorso) {
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo)) return MultiAirDefault(c);
  const std::vector<std::string> righe = ModCript::DividiRighe(testo);
  for (size_t i = 0; i + 2 < righe.size(); ++i) {
    if (righe[i] != "[COM_MULTIAIR]") continue;
    const std::string& numero = righe[i + 1];
    if (numero.empty() || numero.find('#') == std::string::npos) continue;
    std::optional<int64_t> m = Intero(std::string_view(numero).substr(1));
    if (!m) return MultiAirDefault(c);  // an unreadable entry spoils the file
    if (*m < n) continue;
    const std::string& dati = righe[i + 2];
    if (!FileConfigurazione::VerificaSezione(FileConfigurazione::SEZ_COM_MULTIAIR, dati, &c.Modello, true).empty())
      return MultiAirDefault(c);
    return dati;
  }
  return MultiAirDefault(c);
}

}  // namespace ModMain
