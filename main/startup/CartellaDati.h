#pragma once
// The data folder of the main tool: Documents\GSK_Data\ (created when missing); the
// installation's own Data\ folder only when there is no Documents folder. When the
// Documents folder is used, the files of an older installation's data folder
// (Brimora\DATA beside the installation root) are copied into it at every start,
// never over a file that is already there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ModMain {

// The user's Documents folder; nothing when it is unknown or does not exist.
std::optional<std::string> LeggiCartellaDocumenti();

struct EsitoCartellaDati {
  std::string CartellaDati;          // with its final "\"
  bool DaDocumenti = false;          // in the Documents folder
  bool Creata = false;               // created by this call
  std::vector<std::string> Copiati;  // files taken over from the older data folder
  std::vector<std::string> Saltati;  // files it holds that the data folder had already
  std::vector<std::string> Falliti;  // files that could not be copied
};

// Chooses the data folder, creates it when missing and takes over the older data
// folder's files. documenti: the Documents folder (nothing: there is none). Every
// fault is passed over; the folder named is the one to use even when it could not
// be created.
EsitoCartellaDati ImpostaCartellaDati(std::string_view cartellaRadice, const std::optional<std::string>& documenti);

}  // namespace ModMain
