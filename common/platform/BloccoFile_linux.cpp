#include "common/platform/BloccoFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/platform/File.h"

namespace Piattaforma {

struct BloccoFile::Maniglia {
  int Fd = -1;
};

BloccoFile::BloccoFile() = default;

BloccoFile::~BloccoFile() { Rilascia(); }

bool BloccoFile::Acquisito() const { return maniglia_ != nullptr; }

EsitoBlocco BloccoFile::Acquisisci(const std::string& percorso, std::string* errore) {
  if (maniglia_) return EsitoBlocco::Acquisito;
  std::string p = PercorsoNativo(percorso);
  int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errore) *errore = p + ": " + std::strerror(errno);
    return EsitoBlocco::Errore;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return EsitoBlocco::Occupato;
    if (errore) *errore = p + ": " + std::strerror(e);
    return EsitoBlocco::Errore;
  }
  maniglia_ = std::make_unique<Maniglia>(Maniglia{fd});
  return EsitoBlocco::Acquisito;
}

void BloccoFile::Rilascia() {
  if (!maniglia_) return;
  ::flock(maniglia_->Fd, LOCK_UN);
  ::close(maniglia_->Fd);
  maniglia_.reset();
}

}  // namespace Piattaforma
