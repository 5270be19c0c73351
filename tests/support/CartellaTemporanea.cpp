/*
 * Makes a uniquely named folder under the system's temp path, builds every file and subfolder path
 * from it, and deletes the tree when the object dies.
 */
#include "tests/support/CartellaTemporanea.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

CartellaTemporanea::CartellaTemporanea() {
  std::string base = fs::temp_directory_path().string() + "/gsk-test-XXXXXX";
  // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  percorso_ = buf.data();
}

CartellaTemporanea::~CartellaTemporanea() {
  std::error_code ec;
  // Give back write permission first: tests make read-only folders.
  for (auto it = fs::recursive_directory_iterator(percorso_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Runs before the increment that enters a folder, so 0500 is already 0700 when it is opened;
    // that increment also resets ec, so one failure here does not end the walk.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(percorso_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(percorso_, ec);
}

std::string CartellaTemporanea::File(std::string_view nome) const { return percorso_ + "/" + std::string(nome); }

std::string CartellaTemporanea::Scrivi(std::string_view nome, std::string_view contenuto) const {
  std::string p = File(nome);
  // For "a/b.txt" this makes "a".
  fs::create_directories(fs::path(p).parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(contenuto.data(), static_cast<std::streamsize>(contenuto.size()));
  return p;
}

std::string CartellaTemporanea::Cartella(std::string_view nome) const {
  std::string p = File(nome);
  fs::create_directories(p);
  return p;
}

// An empty file and a missing one both give "".
std::string LeggiTutto(std::string_view percorso) {
  std::ifstream f(std::string(percorso), std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
