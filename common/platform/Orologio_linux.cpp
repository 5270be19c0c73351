#include "common/platform/Orologio.h"

#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

namespace Piattaforma {

int64_t MicrosecondiMonotoni() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void Dormi(int64_t us) {
  if (us <= 0) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  int64_t ns = ts.tv_nsec + (us % 1000000) * 1000;
  ts.tv_sec += static_cast<time_t>(us / 1000000 + ns / 1000000000);
  ts.tv_nsec = static_cast<long>(ns % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

int64_t NanosecondiMonotoni() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void DormiFinoA(int64_t istanteNs) {
  if (istanteNs <= 0) return;
  const timespec ts{static_cast<time_t>(istanteNs / 1000000000), static_cast<long>(istanteNs % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

void ImpostaAtteseFini(bool fine) {
  // 0 restores the default slack the process started with.
  prctl(PR_SET_TIMERSLACK, fine ? 1UL : 0UL, 0UL, 0UL, 0UL);
}

DataOra DataOraLocale() {
  const time_t adesso = time(nullptr);
  tm t{};
  DataOra d;
  if (!localtime_r(&adesso, &t)) return d;
  d.Anno = t.tm_year + 1900;
  d.Mese = t.tm_mon + 1;
  d.Giorno = t.tm_mday;
  d.Ora = t.tm_hour;
  d.Minuto = t.tm_min;
  return d;
}

}  // namespace Piattaforma
