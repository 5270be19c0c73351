#pragma once
// The log replay's data: the reply frames of a saved log with their times, the frame
// last played and when the next one is due. One object for the run, owned beside the
// ECU model; the misc page's loader fills it, the replay window plays it.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct DatiReplay {
  // The log's reply frames as hexadecimal text, as they stand in the log, and the time
  // of each in ms from the start of the recording (same indexes).
  std::vector<std::string> TrameReplay;
  std::vector<int32_t> TempiReplay;
  // The frame last played; 0 after loading and after the end of a replay. Frame 0 is
  // never played: it is the time reference of the first wait.
  int32_t IndiceReplay = 0;
  // The microsecond clock's reading from which the next frame is due; 0 while fast
  // play runs.
  double ScadenzaReplay = 0;

  // A new log: both lists cut to the shorter one, rewound.
  void Carica(std::vector<std::string> trame, std::vector<int32_t> tempi) {
    const size_t n = std::min(trame.size(), tempi.size());
    trame.resize(n);
    tempi.resize(n);
    TrameReplay = std::move(trame);
    TempiReplay = std::move(tempi);
    IndiceReplay = 0;
    ScadenzaReplay = 0;
  }
  int32_t NumeroTrame() const { return static_cast<int32_t>(TrameReplay.size()); }
};
