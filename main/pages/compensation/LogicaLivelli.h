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

// The highest level in mV: count 255 of 19.6 mV.
inline constexpr int32_t MASSIMO_MILLIVOLT = 4998;

// Upper limit in mV by the probe type combo's position.
int32_t LimiteMillivolt(int32_t posizioneSonda);

// The check of a typed level: empty when the text is not a number; else the value
// clamped to 0 .. the limit, with two decimals, as text.
std::optional<std::string> ValidaLivello(std::string_view testo, int32_t posizioneSonda, std::string_view separatore);

struct Commit {
  std::string TestoDopoCoppia;  // the box after the pair rule (a copy of the partner when it crossed it)
  int32_t Parola = 0;           // level word written to block 11, 0..255
  std::string TestoMostrato;    // what the box shows afterwards
};
// testo: the validated box text; partner: the other level of the same probe; alto: the
// box is the high level. Texts that are not numbers read as 0.
Commit CommitLivello(std::string_view testo, std::string_view partner, bool alto, std::string_view separatore);

// What a commit leaves behind. A commit that cannot be posted because another code
// waits changes nothing in the ECU: the box stays yellow (its text is an edit the ECU
// does not hold) and the saved value, put back on focus loss, is the block's level.
struct DopoCommit {
  bool Posta = false;          // the list is replaced and code 40 posted
  bool Evidenziata = false;    // the box stays yellow until it loses the focus
  std::string Salvato;         // ValoreLivelloSalvato as text
};
// testoInizio: the box's text before the pair rule; testoBlocco: the level the block
// holds, as the refresh shows it.
DopoCommit ConcludiCommit(const Commit& commit, std::string_view testoInizio, bool comandoPendente,
                          std::string_view testoBlocco);

}  // namespace LogicaLivelli
