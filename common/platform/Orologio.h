#pragma once
// Monotonic time and sleeping.

#include <cstdint>

namespace Piattaforma {

// Microseconds of a monotonic clock since an arbitrary origin; never goes back,
// unaffected by changes of the wall-clock time. Resolution: 1 us or better.
int64_t MicrosecondiMonotoni();

// Gives the processor away for about us microseconds (at least 0). May overrun
// by the scheduler's granularity; never returns early.
void Dormi(int64_t us);

// The same monotonic clock in nanoseconds, for waits to an absolute time.
int64_t NanosecondiMonotoni();

// Gives the processor away until the monotonic clock reaches istanteNs (at once when
// it has passed). May overrun by the scheduler's granularity; never returns early.
void DormiFinoA(int64_t istanteNs);

// With fine set, this process's sleeps end within a few microseconds of their time
// (the system's timer slack lowered to 1 µs), for a program that times a serial line
// by its sleeps; false gives the system's default back.
void ImpostaAtteseFini(bool fine);

// The wall-clock date and time of the user's time zone, to the minute.
struct DataOra {
  int32_t Anno = 2000;    // calendar year
  int32_t Mese = 1;       // 1..12
  int32_t Giorno = 1;     // 1..31
  int32_t Ora = 0;        // 0..23
  int32_t Minuto = 0;     // 0..59
};
DataOra DataOraLocale();

}  // namespace Piattaforma
