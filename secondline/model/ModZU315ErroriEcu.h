#pragma once
// The ECU error table of the second-line tool: a section of the dictionary, from entry
// 77 up to the entry before the first that reads "[END_ERROR_ECU]". Entry n stands for
// ECU error number n and holds the error's name, "?", then its detail texts separated
// by "|": the text for value 0 first, then for value 1, and so on. An entry whose name
// is empty is an unused error number.

#include <cstdint>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"

namespace ModZU315 {

inline constexpr size_t PRIMA_VOCE_ERRORI_ECU = 77;
inline constexpr size_t VOCI_ERRORI_ECU_ESAMINATE = 256;
inline constexpr const char* FINE_ERRORI_ECU = "[END_ERROR_ECU]";

// ElencoErroriEcu from the loaded dictionary: entries 77, 78, ... up to the one before
// the marker, which is looked for among the 256 entries from 77 on. A dictionary
// without the marker there gives an empty table.
void CaricaElencoErroriEcu(ContestoSecondaLinea& c);

// The name of error n: the entry's text before its first "?" (the whole entry when it
// has none), without the blanks around it; "" for a number beyond the table.
std::string LeggiNomeErroreEcu(const ContestoSecondaLinea& c, size_t n);

// Detail k of error n: the text between the entry's first "?" and the next "?" (or the
// end) cut at every "|", piece k as it stands; "" for a number beyond the table, an
// entry without "?" or a piece that does not exist.
std::string LeggiDettagliErroreEcu(const ContestoSecondaLinea& c, size_t n, uint8_t k);

}  // namespace ModZU315
