#include "main/startup/FileTabelle.h"

#include <cmath>
#include <limits>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"

namespace {

constexpr std::array<int32_t, 20> DEFFO_OBD = {2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 3, 0, 5, 3, 30};
constexpr std::array<int32_t, 20> DEFFO_MAP = {4, 4, 4, 4, 4, 4, 6, 6, 6, 8, 8, 8, 10, 10, 10, 0, 0, 8, 3, 50};

constexpr std::string_view TITOLO_ERRORE = "Config sensor error";

std::string_view SenzaSpazi(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool IniziaCon(std::string_view s, std::string_view testa) { return s.substr(0, testa.size()) == testa; }

std::vector<std::string_view> Dividi(std::string_view s, char separatore) {
  std::vector<std::string_view> parti;
  size_t inizio = 0;
  while (true) {
    size_t fine = s.find(separatore, inizio);
    if (fine == std::string_view::npos) {
      parti.push_back(s.substr(inizio));
      return parti;
    }
    parti.push_back(s.substr(inizio, fine - inizio));
    inizio = fine + 1;
  }
}

// A Long written in the text: blanks around it allowed, the user's decimal
// separator or "." in a fraction, which is rounded (halves to even).
std::optional<int32_t> Lungo(std::string_view testo) {
  std::optional<double> v = Numeri::LeggiNumero(SenzaSpazi(testo), ModGlobFunct::SeparatoreDecimale());
  if (!v) return std::nullopt;
  return Numeri::InteroNelCampo(*v, Numeri::Regola::Pari);
}

// Hexadecimal digits without prefix, trimmed, at most eight.
std::optional<int32_t> Esadecimale(std::string_view testo) {
  std::string_view s = SenzaSpazi(testo);
  if (s.empty() || s.size() > 8) return std::nullopt;
  uint32_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return static_cast<int32_t>(v);
}

std::string Unisci(const std::vector<std::string>& parti, std::string_view separatore) {
  std::string s;
  for (size_t i = 0; i < parti.size(); ++i) {
    if (i) s += separatore;
    s += parti[i];
  }
  return s;
}

// The value lines of one entry of the table file, and what was wrong with them.
class Voce {
 public:
  Voce(const std::vector<std::string>& righe, size_t chiave) : righe_(righe), chiave_(chiave) {}

  // Value line k (from 1), or nothing when the file ends before it.
  const std::string* Riga(size_t k) {
    if (chiave_ + k < righe_.size()) return &righe_[chiave_ + k];
    difetti_.push_back("value line " + std::to_string(k) + " is missing");
    return nullptr;
  }
  std::string Testo(size_t k) {
    const std::string* r = Riga(k);
    return r ? std::string(SenzaSpazi(*r)) : std::string();
  }
  // Sets campo from value line k; leaves it as it is when the line is missing or
  // not a whole number.
  void Numero(size_t k, int32_t& campo) {
    const std::string* r = Riga(k);
    if (!r) return;
    if (std::optional<int32_t> v = Lungo(*r))
      campo = *v;
    else
      difetti_.push_back("value line " + std::to_string(k) + " \"" + *r + "\" is not a whole number");
  }
  // The number made of the n characters before the last one of the key; -1 when
  // they cannot be read.
  int32_t IdDaChiave(size_t n) {
    const std::string& chiave = righe_[chiave_];
    if (chiave.size() >= n + 1) {
      if (std::optional<int32_t> v = Lungo(std::string_view(chiave).substr(chiave.size() - 1 - n, n))) return *v;
    }
    difetti_.push_back("the number of the key cannot be read");
    return -1;
  }
  void Difetto(std::string testo) { difetti_.push_back(std::move(testo)); }

  // One text for the entry, or nothing when all was well.
  void Riporta(std::vector<std::string>& problemi) const {
    if (difetti_.empty()) return;
    problemi.push_back(righe_[chiave_] + " (line " + std::to_string(chiave_ + 1) + "): " + Unisci(difetti_, "; "));
  }

 private:
  const std::vector<std::string>& righe_;
  size_t chiave_;
  std::vector<std::string> difetti_;
};

void MostraProblemi(std::string_view prefisso, std::string_view percorso, const std::vector<std::string>& problemi) {
  if (problemi.empty()) return;
  std::string testo = std::string(prefisso) + Piattaforma::PercorsoNativo(percorso);
  for (const std::string& p : problemi) testo += "\r\n" + p;
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Critico, std::string(TITOLO_ERRORE));
}

// The entries of a translation list: the lines after the trimmed start line up to
// the trimmed end line (or the next key line, or the end of the lines), each split
// at "|" into `colonne` whole numbers; other lines are passed over.
std::vector<std::vector<int32_t>> LeggiElenco(const std::vector<std::string>& righe, std::string_view inizio,
                                              std::string_view fine, size_t colonne) {
  std::vector<std::vector<int32_t>> voci;
  size_t i = 0;
  while (i < righe.size() && SenzaSpazi(righe[i]) != inizio) ++i;
  for (++i; i < righe.size(); ++i) {
    std::string_view riga = SenzaSpazi(righe[i]);
    if (riga == fine || IniziaCon(riga, "[")) break;
    std::vector<std::string_view> parti = Dividi(riga, '|');
    if (parti.size() != colonne) continue;
    std::vector<int32_t> numeri;
    for (std::string_view p : parti) {
      std::optional<int32_t> v = Lungo(p);
      if (!v) break;
      numeri.push_back(*v);
    }
    if (numeri.size() == colonne) voci.push_back(std::move(numeri));
  }
  return voci;
}

template <typename T>
void TogliRiserva(std::vector<T>& tabella) {
  if (tabella.empty()) tabella.emplace_back();
}

template <typename T>
bool SoloRecordVuoto(const std::vector<T>& tabella) {
  return tabella.size() == 1 && tabella[0] == T{};
}

}  // namespace

TabelleFile::TabelleFile()
    : RigheFileTabelle{std::string(ModMain::NULLA)},
      DeffoObd(DEFFO_OBD),
      DeffoMap(DEFFO_MAP),
      TabellaTipiInj(1),
      TabellaSensLevelHw3(1),
      TabellaSensLevelHw5(1),
      TabellaLambda(1),
      TabellaSensTemp(1),
      TabellaSensPressione(1) {}

namespace ModMain {

void LeggiRigheFile(std::string_view percorso, std::vector<std::string>& righe) {
  if (!ModGlobFunct::EsisteFile(percorso)) {
    righe.assign(1, std::string(NULLA));
    return;
  }
  std::optional<std::vector<std::string>> lette = ModCript::LeggiFileImpostazioni(percorso);
  righe = lette ? std::move(*lette) : std::vector<std::string>{};
}

void LeggiVersioniEDeffo(const std::vector<std::string>& righe, TabelleFile& t) {
  t.VersioneNuovoHw3 = 0x103;
  t.VersioneDatiInstallatore = 0x104;
  t.VersioneSecondaGenerazione = {0x105, 0x300};
  t.DeffoObd = DEFFO_OBD;
  t.DeffoMap = DEFFO_MAP;
  for (size_t i = 0; i + 1 < righe.size(); ++i) {
    const std::string& riga = righe[i];
    const std::string& valore = righe[i + 1];
    int32_t* soglia = nullptr;
    if (riga == "[VER NEW HW3]")
      soglia = &t.VersioneNuovoHw3;
    else if (riga == "[VER DATI IN]")
      soglia = &t.VersioneDatiInstallatore;
    else if (riga == "[VER 2ND GEN HW3]")
      soglia = &t.VersioneSecondaGenerazione[0];
    else if (riga == "[VER 2ND GEN HW5]")
      soglia = &t.VersioneSecondaGenerazione[1];
    if (soglia) {
      if (std::optional<int32_t> v = Esadecimale(valore)) *soglia = *v;
      continue;
    }
    std::array<int32_t, 20>* preset = nullptr;
    if (riga == "[SetDeffoOBD]")
      preset = &t.DeffoObd;
    else if (riga == "[SetDeffoMAP]")
      preset = &t.DeffoMap;
    if (!preset) continue;
    // All twenty or none: half a timing preset is worse than the default one.
    std::vector<std::string_view> parti = Dividi(valore, '|');
    if (parti.size() < 20) continue;
    std::array<int32_t, 20> letti{};
    bool completo = true;
    for (size_t k = 0; k < 20 && completo; ++k) {
      std::optional<int32_t> v = Lungo(parti[k]);
      completo = v.has_value();
      if (v) letti[k] = *v;
    }
    if (completo) *preset = letti;
  }
}

void LeggiFattoriK(const std::vector<std::string>& righe, TabelleFile& t) {
  t.K_Lambda = 10;
  t.K_Pressure = 10;
  for (size_t i = 0; i + 1 < righe.size(); ++i) {
    int32_t* fattore = righe[i] == "[K_Lambda]" ? &t.K_Lambda : righe[i] == "[K_Pressure]" ? &t.K_Pressure : nullptr;
    if (!fattore) continue;
    if (std::optional<int32_t> v = Lungo(righe[i + 1])) *fattore = *v;
  }
  for (int32_t* fattore : {&t.K_Lambda, &t.K_Pressure}) {
    if (*fattore > 10) *fattore = 10;
    if (*fattore <= 0) *fattore = 1;
  }
}

int32_t LeggiCorrezioneIniettore(const std::vector<std::string>& righe, int32_t id, int16_t cng) {
  for (const std::vector<int32_t>& voce : LeggiElenco(righe, "[CorrInjSTART]", "[CorrInjEND]", 3))
    if (voce[0] == id) return cng == -1 ? voce[2] : voce[1];
  return id;
}

int32_t LeggiIndiceConfigurazione(const std::vector<std::string>& righe, int32_t indice) {
  for (const std::vector<int32_t>& voce : LeggiElenco(righe, "[CfgIndexSTART]", "[CfgIndexEND]", 2))
    if (voce[0] == indice) return voce[1];
  return indice;
}

std::optional<std::string> RigaDopoChiave(const std::vector<std::string>& righe, std::string_view chiave) {
  for (size_t i = 0; i + 1 < righe.size(); ++i)
    if (righe[i] == chiave) return righe[i + 1];
  return std::nullopt;
}

void LeggiFileInjTest(std::string_view percorso, TabelleFile& t) {
  std::vector<std::string> righe;
  LeggiRigheFile(percorso, righe);
  auto riporta = [&](const std::vector<std::string>& problemi) {
    if (problemi.empty() || t.ProblemiInjTestMostrati) return;
    t.ProblemiInjTestMostrati = true;  // it is read twice at start: say it once
    MostraProblemi("LeggiFileInjTest: ", percorso, problemi);
  };
  // Whatever cannot be used leaves the table file's injector types as they are.
  if (righe.empty()) {
    // No lines: an empty file, or a scrambled one whose header is wrong (which has
    // told so).
    std::string testo;
    if (Piattaforma::LeggiFile(percorso, testo) && testo.empty())
      riporta({"the file is empty: the injector types of the table file are used"});
    return;
  }
  if (righe[0] == NULLA) {
    // Missing is the usual case (no test bench); a folder in its place is told.
    if (Piattaforma::CartellaEsiste(percorso))
      riporta({"it is a folder, not a file: the injector types of the table file are used"});
    return;
  }
  size_t i = 0;
  while (i < righe.size() && !IniziaCon(righe[i], "[InjType_")) ++i;
  if (i == righe.size()) {
    riporta({"no [InjType_ entry, so it is no injector test file: the injector types of the table file are used"});
    return;
  }

  t.TabellaTipiInj.assign(1, RecTipoInj{});
  RecTipoInj& r = t.TabellaTipiInj[0];
  Voce voce(righe, i);
  const std::string& chiave = righe[i];
  size_t chiusa = chiave.rfind(']');
  std::optional<int32_t> id;
  if (chiusa != std::string::npos && chiusa >= 3) id = Lungo(std::string_view(chiave).substr(chiusa - 3, 3));
  if (id)
    r.Id = *id;
  else
    voce.Difetto("the number of the key cannot be read");
  r.Nome = voce.Testo(1);
  voce.Numero(2, r.Dato1);
  voce.Numero(3, r.Dato3);
  voce.Numero(4, r.Dato2);
  voce.Numero(5, r.Dato6);
  r.Dato4 = r.Dato6;
  voce.Numero(6, r.Dato7);
  r.Dato5 = 10000;
  r.Carburante = 0;

  std::vector<std::string> problemi;
  voce.Riporta(problemi);
  riporta(problemi);
}

}  // namespace ModMain

namespace ModBlck {

std::vector<std::string> LeggiTipo_Inj_SensLevel_Lambda(const std::vector<std::string>& righe, TabelleFile& t,
                                                        std::string_view cartellaRadice, std::string_view percorsoFile) {
  // Entries are gathered in file order; a table that gets none keeps one empty record.
  t.TabellaTipiInj.clear();
  t.TabellaSensLevelHw3.clear();
  t.TabellaSensLevelHw5.clear();
  t.TabellaLambda.clear();
  t.TabellaSensTemp.clear();
  std::vector<std::string> problemi;

  size_t i = 0;
  while (i < righe.size()) {
    const std::string& riga = righe[i];
    if (IniziaCon(riga, "[InjType_")) {
      Voce v(righe, i);
      RecTipoInj r;
      r.Id = v.IdDaChiave(3);
      r.Nome = v.Testo(1);
      v.Numero(2, r.Dato1);
      v.Numero(3, r.Dato3);
      v.Numero(4, r.Dato2);
      v.Numero(5, r.Dato4);
      v.Numero(6, r.Dato6);
      v.Numero(7, r.Dato5);
      v.Numero(8, r.Dato7);
      v.Numero(9, r.Carburante);
      t.TabellaTipiInj.push_back(r);
      v.Riporta(problemi);
      i += 8;
    } else if (IniziaCon(riga, "[GasLevel_")) {
      Voce v(righe, i);
      RecSensLevel r;
      v.Numero(10, r.Famiglia);
      r.Nome = v.Testo(1);
      v.Numero(2, r.Id);
      for (size_t k = 0; k < 6; ++k) v.Numero(3 + k, r.Soglia[k]);
      v.Numero(9, r.Opzioni);
      if (r.Famiglia == 0 || r.Famiglia == 1) t.TabellaSensLevelHw3.push_back(r);
      if (r.Famiglia == 0 || r.Famiglia == 2) t.TabellaSensLevelHw5.push_back(r);
      v.Riporta(problemi);
      i += 10;
    } else if (IniziaCon(riga, "[Lambda_")) {
      Voce v(righe, i);
      RecLambda r;
      r.Id = v.IdDaChiave(2);
      r.Nome = v.Testo(1);
      v.Numero(2, r.ScalaA);
      v.Numero(3, r.ScalaB);
      for (size_t k = 0; k < 4; ++k) v.Numero(4 + k, r.Livello[k]);
      t.TabellaLambda.push_back(r);
      v.Riporta(problemi);
      i += 7;
    } else if (IniziaCon(riga, "[SensTemp_")) {
      Voce v(righe, i);
      RecSensTemp r;
      r.Id = v.IdDaChiave(2);
      r.Nome = v.Testo(1);
      v.Numero(2, r.Valore);
      t.TabellaSensTemp.push_back(r);
      v.Riporta(problemi);
      i += 2;
    } else if (riga == "[SommaTempoInj_usec]") {
      // The shipped file must read the same whatever the user's locale: "." and ","
      // are both taken as the decimal point.
      Voce v(righe, i);
      if (const std::string* valore = v.Riga(1)) {
        std::optional<double> n = Numeri::LeggiNumero(SenzaSpazi(*valore), ",");
        if (n && std::isfinite(*n))
          t.SommaTempoInj_usec = static_cast<float>(Numeri::Singolo(*n));
        else
          v.Difetto("value \"" + *valore + "\" is not a number");
      }
      v.Riporta(problemi);
    }

    // An entry cut short at the end of the file has already told of its missing
    // value lines; there is nothing left to look at after it.
    if (i >= righe.size()) break;
    const size_t esaminata = i;
    i += 1;
    const std::string& chiave = righe[esaminata];
    std::string* percorso = chiave == "[Path Default]"       ? &t.PercorsoDefaultLpg
                            : chiave == "[Path Default CNG]" ? &t.PercorsoDefaultCng
                                                             : nullptr;
    if (percorso || chiave == "[FinestraDisabilitaProcessoAdattativo]") {
      Voce v(righe, esaminata);
      if (const std::string* valore = v.Riga(1)) {
        if (percorso) {
          *percorso = std::string(cartellaRadice) + *valore;
        } else {
          int32_t n = 0;
          v.Numero(1, n);
          t.ChiediSospensioneAdattivita = (n == 1);
        }
      }
      v.Riporta(problemi);
    }
  }

  // A file that gave no product entry at all is not the table file it should be
  // (missing, a folder, empty, garbage, another file): said once, not taken silently.
  if (t.TabellaTipiInj.empty() && t.TabellaSensLevelHw3.empty() && t.TabellaSensLevelHw5.empty() &&
      t.TabellaLambda.empty() && t.TabellaSensTemp.empty()) {
    std::string motivo;
    if (righe.size() == 1 && righe[0] == ModMain::NULLA && !percorsoFile.empty())
      motivo = Piattaforma::MotivoFileIllegibile(percorsoFile);
    if (motivo.empty()) motivo = "no [InjType_, [GasLevel_, [Lambda_ or [SensTemp_ entry could be read";
    problemi.push_back(motivo + ": the injector, level sensor, lambda probe and temperature sensor lists are empty");
  }

  // The probe type combo lists the records in file order and block 3 element 38
  // holds the id: the page takes one for the other, so a record whose id is not its
  // position would show and write another probe's defaults.
  std::string fuoriPosto;
  for (size_t k = 0; k < t.TabellaLambda.size(); ++k) {
    // An id that could not be read has been reported with its entry.
    if (t.TabellaLambda[k].Id == static_cast<int32_t>(k) || t.TabellaLambda[k].Id < 0) continue;
    if (!fuoriPosto.empty()) fuoriPosto += ", ";
    fuoriPosto += "id " + std::to_string(t.TabellaLambda[k].Id) + " at position " + std::to_string(k);
  }
  if (!fuoriPosto.empty())
    problemi.push_back("[Lambda_ entries must be numbered 00, 01, 02 ... in file order (" + fuoriPosto +
                       "): the lambda probe types do not match the ECU's");

  TogliRiserva(t.TabellaTipiInj);
  TogliRiserva(t.TabellaSensLevelHw3);
  TogliRiserva(t.TabellaSensLevelHw5);
  TogliRiserva(t.TabellaLambda);
  TogliRiserva(t.TabellaSensTemp);
  MostraProblemi("LeggiTipo_Inj_SensLevel_Lambda: ", percorsoFile, problemi);
  return problemi;
}

int32_t TrovaIndiceSensoreLivello(const std::vector<RecSensLevel>& tabella, int16_t id) {
  if (SoloRecordVuoto(tabella)) return -1;
  for (size_t k = 0; k < tabella.size(); ++k)
    if (tabella[k].Id == id) return static_cast<int32_t>(k);
  return -1;
}

int32_t TrovaIndiceSondaLambda(const TabelleFile& t, int16_t id) {
  if (SoloRecordVuoto(t.TabellaLambda)) return -1;
  for (size_t k = 0; k < t.TabellaLambda.size(); ++k)
    if (t.TabellaLambda[k].Id == id) return static_cast<int32_t>(k);
  return -1;
}

void CaricaTabellaDaListe(std::string_view nomi, std::string_view valori, TabelleFile& t) {
  if (nomi.find('|') == std::string_view::npos || valori.find('|') == std::string_view::npos) {
    t.TabellaSensPressione.assign(1, RecSensPressione{"no", 0});
    return;
  }
  std::vector<std::string_view> n = Dividi(nomi, '|');
  t.TabellaSensPressione.resize(n.size());
  for (size_t k = 0; k < n.size(); ++k) t.TabellaSensPressione[k].Nome = std::string(SenzaSpazi(n[k]));
  std::vector<std::string_view> v = Dividi(valori, '|');
  for (size_t k = 0; k < v.size() && k < n.size(); ++k)
    if (std::optional<int32_t> x = Lungo(v[k])) t.TabellaSensPressione[k].Valore = *x;
}

}  // namespace ModBlck
