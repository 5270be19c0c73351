// Processor time used so far, for the tests that check how little a waiting program
// takes of a core.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

// User plus system time of a process or task so far, from its /proc stat file, in
// seconds; negative when it is gone.
inline double TempoCpuStat(const std::string& stat) {
  std::ifstream f(stat);
  std::string riga;
  if (!std::getline(f, riga)) return -1;
  // The name may hold blanks: the fields after it are counted from its closing bracket.
  const size_t chiusa = riga.rfind(')');
  if (chiusa == std::string::npos) return -1;
  std::istringstream campi(riga.substr(chiusa + 2));
  std::string campo;
  unsigned long long utente = 0, sistema = 0;
  for (int i = 3; i <= 15 && campi >> campo; ++i) {
    if (i == 14) utente = std::stoull(campo);
    if (i == 15) sistema = std::stoull(campo);
  }
  return static_cast<double>(utente + sistema) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// User plus system time of a process so far, in seconds; negative when it is gone.
inline double TempoCpuProcesso(pid_t pid) { return TempoCpuStat("/proc/" + std::to_string(pid) + "/stat"); }

// Processor time of the calling thread so far, in seconds.
inline double TempoCpuThread() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
