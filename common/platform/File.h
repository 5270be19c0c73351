#pragma once
// Files, folders and the path rule of the suite.
//
// The programs build their paths as the Windows installation wrote them, with
// backslashes ("<root>\lng\dbm.diz"), and the Linux root in front. Every call here
// takes such a path: backslashes become slashes, and a component that does not
// exist with its exact name is looked up case-insensitively in its folder, so
// "\LNG\" and "\lng\" name the same folder.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Piattaforma {

// The native form of a path: '\' turned into '/', doubled separators kept as one,
// each existing component matched case-insensitively when the exact one is absent.
// Components that do not exist at all stay as written.
std::string PercorsoNativo(std::string_view percorso);

// True when the file can be opened for reading.
bool FileLeggibile(std::string_view percorso);

// Why the file cannot be read, in words for a message: "" when it can; else "the
// file is missing", "it is a folder, not a file", or the system's reason.
std::string MotivoFileIllegibile(std::string_view percorso);

// True when the path names a folder.
bool CartellaEsiste(std::string_view percorso);

// Creates the last level of the path. True when the folder exists afterwards.
bool CreaCartella(std::string_view percorso, std::string* errore = nullptr);

// Whole-file read into bytes. False (and out untouched) when it cannot be read.
bool LeggiFile(std::string_view percorso, std::string& out, std::string* errore = nullptr);

// Whole-file write that never leaves a broken file: the bytes go to a temporary
// file in the same folder, are flushed to disk, and the temporary replaces the old
// file in one rename. False with the reason when any step failed; the old file is
// then as it was.
bool ScriviFileAtomico(std::string_view percorso, std::string_view dati, std::string* errore = nullptr);

// Copies a file; with sovrascrivi false an existing target is left alone and the
// call fails. The copy is written as ScriviFileAtomico writes.
bool CopiaFile(std::string_view origine, std::string_view destinazione, bool sovrascrivi,
               std::string* errore = nullptr);

// True while an open file still has a name in its folder: false once it was deleted
// (or replaced) under the program that holds it open.
bool FileConNome(std::FILE* file);

// Removes a file. True when it is gone afterwards.
bool CancellaFile(std::string_view percorso);

// Renames a file, replacing the target.
bool RinominaFile(std::string_view origine, std::string_view destinazione, std::string* errore = nullptr);

// Names of the regular files in a folder, sorted; empty when it cannot be read.
std::vector<std::string> FileInCartella(std::string_view cartella);

// True when a folder is writable by this user (a file can be created in it).
bool CartellaScrivibile(std::string_view cartella);

// The user's documents folder: XDG_DOCUMENTS_DIR from the XDG user-dirs file,
// else $HOME/Documents; empty when neither can be found.
std::string CartellaDocumenti();

// The user's runtime folder ($XDG_RUNTIME_DIR, else a private folder in /tmp).
std::string CartellaRuntime();

}  // namespace Piattaforma
