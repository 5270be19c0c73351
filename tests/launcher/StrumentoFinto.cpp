// A stand-in for a tool the launcher starts: it writes the arguments it was given,
// one a line (its own name first), into "<its path>.argomenti", and ends.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  char percorso[4096];
  ssize_t n = readlink("/proc/self/exe", percorso, sizeof percorso - 1);
  if (n <= 0) return 1;
  const std::string file = std::string(percorso, static_cast<size_t>(n)) + ".argomenti";
  {
    std::ofstream f(file + ".tmp", std::ios::binary);
    for (int i = 0; i < argc; ++i) f << argv[i] << "\n";
  }
  return std::rename((file + ".tmp").c_str(), file.c_str()) == 0 ? 0 : 1;
}
