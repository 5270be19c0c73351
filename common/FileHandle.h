#pragma once
// The handle file "Handle.ini" of the programs that open a COM port themselves (the
// bridge, the second-line tool): one line holding the COM handle the program has open,
// " <n> " and CR LF, or an empty line once it is closed, so that a handle left open can
// be closed by the next open that finds its port busy.
//
// A number read from the file is closed only when this process wrote it and still
// holds it: a handle number from an earlier run, or from another process, names
// nothing of this process (the system hands descriptor numbers out again at once), so
// closing it could close anything. FileHandle remembers the number it wrote; the
// caller closes the port it holds when HandleNostro names it.

#include <cstdint>
#include <string>
#include <string_view>

class FileHandle {
 public:
  // Creates or replaces the file (written as a whole, never left half-written) with the
  // line " <handle> ", and remembers the handle as this process's. False with the
  // reason when it could not be written; nothing is remembered then.
  bool Scrivi(std::string_view percorso, int32_t handle, std::string* errore = nullptr);

  // Forgets the handle; when the file exists it becomes one empty line. False with the
  // reason when an existing file could not be rewritten.
  bool Azzera(std::string_view percorso, std::string* errore = nullptr);

  // The number the file names, taken from its first line (the first field, up to a
  // comma or a blank, blanks around it ignored), when it is above 0 and is the handle
  // this process wrote and has not forgotten; 0 otherwise (no file, an empty line, 0,
  // a negative number, text, or another process's number). False with the reason
  // when the file exists but cannot be read.
  bool HandleNostro(std::string_view percorso, int32_t& handle, std::string* errore = nullptr) const;

  // The handle this process wrote last, 0 for none.
  int32_t Scritto() const { return scritto_; }

 private:
  int32_t scritto_ = 0;
};
