#include "common/BloccoCelle.h"

#include <algorithm>
#include <utility>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"

BloccoCelle BloccoCelle::DaTesto(std::string_view testo) {
  std::vector<std::vector<std::string>> righe;
  for (const std::string& intera : ModCript::DividiRighe(testo)) {
    std::string_view linea = intera;
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    // The TAB that closes a line (the last line of a copied selection) opens no cell.
    if (!linea.empty() && linea.back() == '\t') linea.remove_suffix(1);
    const std::vector<std::string_view> campi = ModGlobFunct::DividiCampi(linea, '\t');
    righe.emplace_back(campi.begin(), campi.end());
  }
  while (!righe.empty() && righe.back().size() == 1 && righe.back().front().empty()) righe.pop_back();

  BloccoCelle blocco;
  blocco.Intestazioni = righe.size() >= 2 && righe.front().size() >= 2 && righe.front().front().empty() &&
                        std::all_of(righe.begin() + 1, righe.end(),
                                    [](const std::vector<std::string>& r) { return !r.front().empty(); });
  if (blocco.Intestazioni) {
    righe.erase(righe.begin());
    for (std::vector<std::string>& r : righe) r.erase(r.begin());
  }
  for (const std::vector<std::string>& r : righe) blocco.Colonne = std::max(blocco.Colonne, static_cast<int>(r.size()));
  blocco.Celle = std::move(righe);
  return blocco;
}
