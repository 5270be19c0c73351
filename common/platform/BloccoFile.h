#pragma once
// An exclusive lock on a file, held while the object lives: at most one process at a
// time holds the lock of one path. The system releases it when the holder ends in
// any way (a crash included), so a lock can never be left behind. Child processes do
// not inherit it.

#include <memory>
#include <string>

namespace Piattaforma {

enum class EsitoBlocco {
  Acquisito,  // this object holds the lock now
  Occupato,   // another process holds it
  Errore,     // the lock file cannot be opened or locked
};

class BloccoFile {
 public:
  BloccoFile();
  ~BloccoFile();
  BloccoFile(const BloccoFile&) = delete;
  BloccoFile& operator=(const BloccoFile&) = delete;

  // Creates the file when missing (owner-only) and takes the lock without waiting.
  // A second call while held gives Acquisito at once. The reason of Errore goes to
  // errore when given.
  EsitoBlocco Acquisisci(const std::string& percorso, std::string* errore = nullptr);

  // Gives the lock back (the file stays).
  void Rilascia();

  bool Acquisito() const;

 private:
  struct Maniglia;  // the system's handle of the locked file, while held
  std::unique_ptr<Maniglia> maniglia_;
};

}  // namespace Piattaforma
