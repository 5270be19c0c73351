#include "tests/support/AlberoProva.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

void CopiaAlbero(const std::string& origine, const std::string& destinazione) {
  fs::create_directories(destinazione);
  for (const auto& voce : fs::recursive_directory_iterator(origine)) {
    fs::path relativo = fs::relative(voce.path(), origine);
    fs::path meta = fs::path(destinazione) / relativo;
    if (voce.is_directory()) {
      fs::create_directories(meta);
      continue;
    }
    if (!voce.is_regular_file()) continue;
    fs::create_directories(meta.parent_path());
    bool eseguibile = (voce.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
    std::error_code e;
    if (eseguibile) fs::create_hard_link(voce.path(), meta, e);
    if (!eseguibile || e) fs::copy_file(voce.path(), meta, fs::copy_options::overwrite_existing);
  }
}

void SostituisciEseguibile(const std::string& programma, const std::string& percorso) {
  fs::create_directories(fs::path(percorso).parent_path());
  fs::remove(percorso);
  fs::copy_file(programma, percorso);
  fs::permissions(percorso, fs::perms::owner_all, fs::perm_options::add);
}

std::vector<std::string> RigheFile(const std::string& percorso) {
  std::vector<std::string> righe;
  std::ifstream f(percorso, std::ios::binary);
  std::string r;
  while (std::getline(f, r)) {
    if (!r.empty() && r.back() == '\r') r.pop_back();
    righe.push_back(r);
  }
  return righe;
}

bool AttendiFinche(const std::function<bool()>& condizione, int ms) {
  auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (condizione()) return true;
    if (std::chrono::steady_clock::now() >= fine) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
