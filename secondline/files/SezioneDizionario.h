#pragma once
// The texts of a window's section of the dictionary: the entries after the first entry
// that reads the section's marker ("[FrmNozzle]", blanks around it ignored), up to the
// next marker line (VoceSezione). A missing marker, or an entry past the section's end,
// gives no text, and the window keeps its designed caption.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"

namespace SezioneDizionario {

// Entry k (from 1) after the marker for k = 1..n; "" where the dictionary has none or
// holds an empty line. All "" when the marker is missing.
std::vector<std::string> Testi(const ContestoSecondaLinea& c, std::string_view marcatore, size_t n);

// The index of the first entry whose text, without blanks around it, is the marker.
std::optional<size_t> Marcatore(const std::vector<std::string>& voci, std::string_view marcatore);
std::optional<size_t> Marcatore(const ContestoSecondaLinea& c, std::string_view marcatore);
// Line k (from 1) after the marker; nothing without the marker or the entry, or when
// the section ends before it.
std::optional<std::string> Riga(const ContestoSecondaLinea& c, std::string_view marcatore, size_t k);
// Entry n of the dictionary, or `progetto` when it is missing or blank.
std::string VoceO(const ContestoSecondaLinea& c, size_t n, std::string progetto);

}  // namespace SezioneDizionario
