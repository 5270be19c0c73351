// fwgen: writes a made-up firmware image for a sector file.
//   fwgen SECTOR_FILE OUTPUT [--versione VV.vv] [--data DD/MM/YYYY] [--testo TEXT]
//         [--indirizzo HEX] [--seme N] [--criptato] [--seconda-linea]
// Every sector is filled with a seeded pseudo-random fill; the invented identity lies
// at the identity address (00FFE000 unless given). --seconda-linea: the key line of the
// identity address closes the file, as the second-line tool's images have it. A
// development tool only.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/fwgen/GeneraFirmware.h"

namespace {

int Uso() {
  std::cerr << "usage: fwgen SECTOR_FILE OUTPUT [--versione VV.vv] [--data DD/MM/YYYY] [--testo TEXT]\n"
               "             [--indirizzo HEX] [--seme N] [--criptato] [--seconda-linea]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Uso();
  std::string versione = "01.04", data = "15/05/2015", testo = "ECU GASINJ SEQ8 DEMO LPG/CNG";
  uint32_t indirizzo = 0xFFE000, seme = 1;
  bool criptato = false, secondaLinea = false;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    auto valore = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--versione") versione = valore();
    else if (a == "--data") data = valore();
    else if (a == "--testo") testo = valore();
    else if (a == "--indirizzo") indirizzo = static_cast<uint32_t>(std::strtoul(valore().c_str(), nullptr, 16));
    else if (a == "--seme") seme = static_cast<uint32_t>(std::strtoul(valore().c_str(), nullptr, 10));
    else if (a == "--criptato") criptato = true;
    else if (a == "--seconda-linea")
      secondaLinea = true;
    else return Uso();
  }
  unsigned v1 = 0, v2 = 0;
  int g = 0, m = 0, y = 0;
  if (std::sscanf(versione.c_str(), "%x.%x", &v1, &v2) != 2 || std::sscanf(data.c_str(), "%d/%d/%d", &g, &m, &y) != 3)
    return Uso();

  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "fwgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<GeneraFirmware::Settore> settori;
  std::string riga;
  while (std::getline(in, riga)) {
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    if (riga.size() < 18 || riga[0] != 'H') continue;
    settori.push_back({static_cast<uint32_t>(std::strtoul(riga.substr(1, 8).c_str(), nullptr, 16)),
                       static_cast<uint32_t>(std::strtoul(riga.substr(riga.size() - 8).c_str(), nullptr, 16))});
  }
  if (settori.empty()) {
    std::cerr << "fwgen: no sector in " << argv[1] << "\n";
    return 1;
  }
  const std::string id = GeneraFirmware::Identita(static_cast<uint8_t>(v1), static_cast<uint8_t>(v2), g, m, y, testo);
  auto opzioni = GeneraFirmware::ImmaginePiena(settori, id, indirizzo, seme);
  opzioni.IndirizzoInFondo = secondaLinea;
  const auto righe = GeneraFirmware::Righe(opzioni);
  std::ofstream out(argv[2], std::ios::binary);
  out << (criptato ? GeneraFirmware::TestoCriptato(righe) : GeneraFirmware::TestoInChiaro(righe));
  if (!out) {
    std::cerr << "fwgen: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
