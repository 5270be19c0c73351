#pragma once
// The four emulation level boxes of the lambda page without widgets: the separator
// fix, the check with the limits by probe type, the high/low pair rule and the level
// word a commit writes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LogicaLivelli {

// "," and "." become the user's separator (any other separator leaves the text alone).
std::string CorreggiSeparatore(std::string testo, std::string_view separatore);

// Upper limit in mV by the probe type combo's position.
int32_t LimiteMillivolt(int32_t posizioneSonda);

// The check of a typed level: empty when the text is not a number; else the value
// clamped to 0 .. the limit, with two decimals, as text.
std::optional<std::string> ValidaLivello(std::string_view testo, int32_t posizioneSonda, std::string_view separatore);

struct Commit {
  std::string TestoDopoCoppia;  // the box after the pair rule (a copy of the partner when it crossed it)
  int32_t Parola = 0;           // level word written to block 11
  std::string TestoMostrato;    // what the box shows afterwards
};
// testo: the validated box text; partner: the other level of the same probe; alto: the
// box is the high level. Texts that are not numbers read as 0.
Commit CommitLivello(std::string_view testo, std::string_view partner, bool alto, std::string_view separatore);

}  // namespace LogicaLivelli
