#pragma once
// How the viewer cuts its files: lines at CR LF (a lone LF accepted too, a final line
// end giving a final empty line), and a line's items at single blanks (two blanks
// give an empty item between them).

#include <cstddef>
#include <string_view>
#include <vector>

namespace TestoFrmView {

// Views into testo, which must outlive them.
std::vector<std::string_view> DividiRighe(std::string_view testo);

// Item n (from 1) of the line cut at single blanks; "" when the line has fewer.
std::string_view Elemento(std::string_view riga, size_t n);

// The line's tag: its second item; "" for a line without a blank.
inline std::string_view Etichetta(std::string_view riga) { return Elemento(riga, 2); }

}  // namespace TestoFrmView
