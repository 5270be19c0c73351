#pragma once
// The captions a window finds in the dictionary after its marker line ("[FrmLevel]"):
// line k of the section is the entry k places after the marker. A missing marker, or
// an entry past the end, gives no text, and the window keeps its designed caption.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "secondline/link/ContestoSecondaLinea.h"

namespace SezioneDizionario {

// The index of the entry whose text, without its trailing blanks, is the marker.
std::optional<size_t> Marcatore(const ContestoSecondaLinea& c, std::string_view marcatore);
// Line k (from 1) after the marker; nothing without the marker or the entry.
std::optional<std::string> Riga(const ContestoSecondaLinea& c, std::string_view marcatore, size_t k);
// The same, or `progetto` when there is none.
std::string RigaO(const ContestoSecondaLinea& c, std::string_view marcatore, size_t k, std::string progetto);
// Entry n of the dictionary, or `progetto` when it is missing or blank.
std::string VoceO(const ContestoSecondaLinea& c, size_t n, std::string progetto);

}  // namespace SezioneDizionario
