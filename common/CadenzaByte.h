#pragma once
// The pacing of a request's bytes on a serial line: each byte goes out one gap after
// the byte before it went out, never sooner (a late wake-up is not made up by bytes
// closer together, which the ECU may not take), and no later than the system's timer
// allows. The system wakes a sleeper some tens of microseconds late, more than a gap
// may grow by: the sleep asks to be woken sooner by what this pacing learnt of that
// lateness, and the last stretch, if any, is waited on the clock. The bridge and the
// second-line tool's link pace their bytes with it.

#include <cstdint>
#include <functional>

class CadenzaByte {
 public:
  // Sleeps until istanteNs (monotonic ns); true at once when `dorme` reports that
  // received bytes came in (the caller looks at its queue; the instant is still kept).
  // `dorme` sleeps until the instant it is given and tells whether bytes came; without
  // it the sleep is plain. `intervalloNs` is the gap, which bounds the wake-up's lead.
  // ora becomes the clock when the wait is over (never before istanteNs).
  bool AttendiFinoA(int64_t istanteNs, int64_t intervalloNs, int64_t& ora,
                    const std::function<bool(int64_t)>& dorme = {});

  // How much sooner the sleep asks to be woken, ns.
  int64_t AnticipoNs = 0;
};
