/*
 * Keeps a handle number both in the file and in scritto_, and reports it only when the two agree.
 * Writing sets both, clearing resets both, and reading changes neither.
 */
#include "common/FileHandle.h"

#include <charconv>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"

namespace {

std::string_view Rifila(std::string_view s) {
  size_t i = 0, j = s.size();
  while (i < j && (s[i] == ' ' || s[i] == '\t')) ++i;
  while (j > i && (s[j - 1] == ' ' || s[j - 1] == '\t')) --j;
  return s.substr(i, j - i);
}

}  // namespace

bool FileHandle::Scrivi(std::string_view percorso, int32_t handle, std::string* errore) {
  scritto_ = 0;
  if (!Piattaforma::ScriviFileAtomico(percorso, " " + std::to_string(handle) + " \r\n", errore)) return false;
  scritto_ = handle;
  return true;
}

bool FileHandle::Azzera(std::string_view percorso, std::string* errore) {
  // Forgotten before the file is touched, so even if the rewrite fails, a number left there is no
  // longer reported.
  scritto_ = 0;
  if (!ModGlobFunct::EsisteFile(percorso)) return true;
  return Piattaforma::ScriviFileAtomico(percorso, "\r\n", errore);
}

bool FileHandle::HandleNostro(std::string_view percorso, int32_t& handle, std::string* errore) const {
  handle = 0;
  if (!ModGlobFunct::EsisteFile(percorso)) return true;
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo, errore)) return false;
  std::string_view riga = testo;
  riga = Rifila(riga.substr(0, riga.find_first_of("\r\n")));
  // The earlier trim must come first: in " 12 " the leading blank would otherwise end the field at
  // once and leave it empty.
  riga = Rifila(riga.substr(0, riga.find_first_of(", \t")));
  int32_t numero = 0;
  auto [fine, ec] = std::from_chars(riga.data(), riga.data() + riga.size(), numero);
  // The whole field must be a number: "12a" stops at the "a" and counts as no handle, not as a
  // read error.
  if (riga.empty() || ec != std::errc() || fine != riga.data() + riga.size()) return true;
  if (numero > 0 && scritto_ != 0 && numero == scritto_) handle = numero;
  return true;
}
