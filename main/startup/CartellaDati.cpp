#include "main/startup/CartellaDati.h"

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"

namespace ModMain {

std::optional<std::string> LeggiCartellaDocumenti() {
  std::string d = Piattaforma::CartellaDocumenti();
  if (d.empty() || !Piattaforma::CartellaEsiste(d)) return std::nullopt;
  return d;
}

EsitoCartellaDati ImpostaCartellaDati(std::string_view cartellaRadice, const std::optional<std::string>& documenti) {
  EsitoCartellaDati e;
  if (!documenti) {
    e.CartellaDati = std::string(cartellaRadice) + "\\Data\\";
    if (!::ModGlobFunct::EsisteCartella(e.CartellaDati)) e.Creata = ::ModGlobFunct::CreaCartella(e.CartellaDati);
    return e;
  }
  e.DaDocumenti = true;
  e.CartellaDati = *documenti + "\\GSK_Data\\";
  if (!::ModGlobFunct::EsisteCartella(e.CartellaDati)) e.Creata = ::ModGlobFunct::CreaCartella(e.CartellaDati);

  const std::string vecchia = ::ModGlobFunct::EstraiCartellaPadre(cartellaRadice) + "\\Brimora\\DATA";
  if (!::ModGlobFunct::EsisteCartella(e.CartellaDati) || !::ModGlobFunct::EsisteCartella(vecchia)) return e;
  // A file already in the data folder is the user's newer copy: it is kept, and the
  // rest of the older folder is still taken over.
  for (const std::string& nome : Piattaforma::FileInCartella(vecchia)) {
    const std::string destinazione = e.CartellaDati + nome;
    if (::ModGlobFunct::EsisteFile(destinazione)) {
      e.Saltati.push_back(nome);
      continue;
    }
    if (Piattaforma::CopiaFile(vecchia + "\\" + nome, destinazione, false)) {
      e.Copiati.push_back(nome);
    } else {
      e.Falliti.push_back(nome);
    }
  }
  return e;
}

}  // namespace ModMain
