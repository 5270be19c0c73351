#include "common/platform/BloccoFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/platform/File.h"

namespace Piattaforma {

BloccoFile::~BloccoFile() { Rilascia(); }

EsitoBlocco BloccoFile::Acquisisci(const std::string& percorso, std::string* errore) {
  if (fd_ >= 0) return EsitoBlocco::Acquisito;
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
  fd_ = fd;
  return EsitoBlocco::Acquisito;
}

void BloccoFile::Rilascia() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace Piattaforma
