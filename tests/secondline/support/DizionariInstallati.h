#pragma once
// The entries of ZU740's installed dictionaries as a loaded dictionary holds them
// (from the file's third line), for the tests that read a text in a language.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ModCript.h"
#include "common/platform/File.h"

namespace DizionariInstallati {

inline std::vector<std::string> Voci(const std::string& nome) {
  std::string testo;
  EXPECT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/ZU740/LNG/" + nome, testo)) << nome;
  std::vector<std::string> righe = ModCript::DividiRighe(testo);
  if (righe.size() < 2) return {};
  return {righe.begin() + 2, righe.end()};
}

}  // namespace DizionariInstallati
