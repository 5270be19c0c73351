#include "main/startup/FilePreset.h"

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "main/link/ModBlck.h"

namespace ModMain {
namespace {

char Minuscola(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool FinisceCon(std::string_view nome, std::string_view coda) {
  if (nome.size() <= coda.size()) return false;
  std::string_view fine = nome.substr(nome.size() - coda.size());
  for (size_t i = 0; i < coda.size(); ++i) {
    if (Minuscola(fine[i]) != Minuscola(coda[i])) return false;
  }
  return true;
}

}  // namespace

bool LeggiRigaDopoChiave(std::string_view percorso, std::string_view chiave, std::string& riga) {
  riga.clear();
  std::string testo;
  if (!::ModGlobFunct::EsisteFile(percorso) || !Piattaforma::LeggiFile(percorso, testo)) return false;
  size_t inizio = 0;
  bool trovata = false;
  while (inizio < testo.size()) {
    size_t fine = testo.find('\n', inizio);
    bool ultima = fine == std::string::npos;
    if (ultima) fine = testo.size();
    std::string_view linea(testo.data() + inizio, fine - inizio);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    if (trovata) {
      riga.assign(linea);
      return true;
    }
    trovata = linea == chiave;
    if (ultima) break;
    inizio = fine + 1;
  }
  return false;
}

bool CaricaBloccoDaFile(ModelloEcu& modello, int32_t blocco, std::string_view percorso, std::string_view chiave,
                        int32_t elemento, int32_t& valore) {
  valore = 0;
  if (blocco < 0 || blocco >= static_cast<int32_t>(modello.TabellaBlocchi.size())) return false;
  std::string riga;
  if (!LeggiRigaDopoChiave(percorso, chiave, riga)) return false;
  RecBloccoEcu copia = modello.TabellaBlocchi[static_cast<size_t>(blocco)];
  ModBlck::DecodificaBlocco(::ModGlobFunct::ConvertiEsadecimaleInTesto(riga), copia, modello);
  valore = copia.Valore(elemento);
  return true;
}

ElencoPreset ElencaPreset(ModelloEcu& modello, std::string_view cartellaLng, std::string_view estensione) {
  ElencoPreset e;
  for (const std::string& nome : Piattaforma::FileInCartella(cartellaLng)) {
    if (!FinisceCon(nome, estensione)) continue;
    int32_t id = 0;
    CaricaBloccoDaFile(modello, BLOCCO_SERVIZIO, std::string(cartellaLng) + nome, "[BLK_6]", 47, id);
    e.ElencoNomiPreset.push_back(nome.substr(0, nome.size() - estensione.size()));
    e.ElencoIdPreset.push_back(id);
  }
  return e;
}

}  // namespace ModMain
