#include "main/pages/compensation/LogicaLivelli.h"

#include <algorithm>

#include "common/Numeri.h"

namespace LogicaLivelli {

std::string CorreggiSeparatore(std::string testo, std::string_view sep) {
  if (sep == ".") std::replace(testo.begin(), testo.end(), ',', '.');
  if (sep == ",") std::replace(testo.begin(), testo.end(), '.', ',');
  return testo;
}

int32_t LimiteMillivolt(int32_t posizione) {
  // A level is one byte of 19.6 mV: count 255 is 4998 mV, the most any probe can hold
  // (the offset-mode probe too).
  switch (posizione) {
    case 1: return 1000;
    case 4: return 1600;
    default: return MASSIMO_MILLIVOLT;
  }
}

std::optional<std::string> ValidaLivello(std::string_view testo, int32_t posizione, std::string_view sep) {
  const auto v = Numeri::LeggiNumero(CorreggiSeparatore(std::string(testo), sep), sep);
  if (!v) return std::nullopt;
  // Clamp in double first: a huge number must take the limit, not wrap.
  const double mv = std::clamp(Numeri::ArrotondaPari(*v * 1000.0), 0.0, static_cast<double>(LimiteMillivolt(posizione)));
  const double c = Numeri::ArrotondaPari(mv / 10.0) / 100.0;
  return Numeri::TestoBreve(c, sep);
}

Commit CommitLivello(std::string_view testo, std::string_view partner, bool alto, std::string_view sep) {
  Commit r;
  r.TestoDopoCoppia = std::string(testo);
  const double v = Numeri::LeggiNumero(testo, sep).value_or(0.0);
  const double p = Numeri::LeggiNumero(partner, sep).value_or(0.0);
  if ((alto && p > v) || (!alto && p < v)) r.TestoDopoCoppia = std::string(partner);
  const double valore = Numeri::LeggiNumero(r.TestoDopoCoppia, sep).value_or(0.0);
  const int32_t m = Numeri::InteroPari32(valore * 1000.0);
  r.Parola = std::clamp(Numeri::InteroPari32(m / 19.6), 0, 255);
  const int32_t s = Numeri::InteroPari32(r.Parola * 19.6);
  r.TestoMostrato = Numeri::TestoBreve(static_cast<double>(Numeri::DivisioneIntera(s, 10)) / 100.0, sep);
  return r;
}

DopoCommit ConcludiCommit(const Commit& commit, std::string_view testoInizio, bool comandoPendente,
                          std::string_view testoBlocco) {
  DopoCommit r;
  if (comandoPendente) {
    r.Evidenziata = true;
    r.Salvato = std::string(testoBlocco);
    return r;
  }
  r.Posta = true;
  r.Evidenziata = commit.TestoDopoCoppia != testoInizio;  // the partner's copy is a change of the text
  r.Salvato = commit.TestoMostrato;
  return r;
}

}  // namespace LogicaLivelli
