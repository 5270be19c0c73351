#pragma once
// The cells of a sample grid as the tables' routines see them: the map page's grid of
// 15 x 16 corrected samples, rows 1 to 15 and columns 1 to 16 (row 0 and column 0
// are its headings). The page gives its grid; the tests give one in memory.

#include <string>

class GrigliaCampioni {
 public:
  virtual ~GrigliaCampioni() = default;
  virtual std::string Testo(int riga, int colonna) const = 0;
  virtual void ImpostaTesto(int riga, int colonna, const std::string& testo) = 0;
};
