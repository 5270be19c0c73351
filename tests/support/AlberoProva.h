#pragma once
// Installation trees for tests that run the programs: a private copy of a tree in a
// temporary folder, so a program run from it never writes into the shared build tree.

#include <functional>
#include <string>
#include <vector>

// Copies the folder: executables are hard-linked (the programs never write them),
// every other file is copied. Folders are created as needed.
void CopiaAlbero(const std::string& origine, const std::string& destinazione);

// Puts a fresh copy of the program at percorso (executable), replacing whatever is
// there without writing through a hard link.
void SostituisciEseguibile(const std::string& programma, const std::string& percorso);

// The lines of a text file (LF or CR LF); none when it cannot be read.
std::vector<std::string> RigheFile(const std::string& percorso);

// Polls the condition every 10 ms for at most ms milliseconds. True once it holds.
bool AttendiFinche(const std::function<bool()>& condizione, int ms);
