#pragma once
// Writes files in the scrambled settings form, for tests only: the programs read
// this form but never write it.

#include <string>
#include <string_view>
#include <vector>

namespace ScritturaCriptata {

// One line in stored form; bitBasso puts 1 in the bit the reader drops.
std::string CodificaRiga(std::string_view riga, bool bitBasso = false);

// The whole file: the header (the marker word unless another is given), then the
// lines, joined by CR LF, with a final CR LF when finaleACapo.
std::string CodificaFile(const std::vector<std::string>& righe, bool finaleACapo = true,
                         std::string_view intestazione = {});

// The scrambled form of a plain file's content (split at its line ends).
std::string CodificaTesto(std::string_view testoInChiaro);

}  // namespace ScritturaCriptata
