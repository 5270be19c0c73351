#pragma once
// The cells of a clipboard text, as the grids' copy writes them
// (ModGlobFunct::CopiaSelezioneGriglia) or as another program puts a block of cells
// there, read back for a paste.

#include <string>
#include <string_view>
#include <vector>

struct BloccoCelle {
  // Celle[i][j] is field j of cell line i; a line may be shorter than the widest
  // (Colonne).
  std::vector<std::vector<std::string>> Celle;
  int Colonne = 0;
  bool Intestazioni = false;  // a heading row and a heading column were dropped

  int Righe() const { return static_cast<int>(Celle.size()); }

  // Lines at CR LF (a lone LF too), fields at TAB; the empty lines at the end and the
  // TAB that closes a line are no cells. A text whose first field is empty while every
  // other line begins with a field carries a heading row and a heading column, the
  // way the grids' copy writes them: both are dropped, so only the cells remain.
  static BloccoCelle DaTesto(std::string_view testo);
};
