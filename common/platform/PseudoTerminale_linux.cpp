/*
 * Creates a pseudo-terminal pair and reports on its slave side through the master. Apri goes
 * through a fixed series of steps, and a failure at any of them undoes the earlier ones through
 * Chiudi, so the object is either fully open or empty. The slave's settings and the waiting byte
 * count are asked of the master descriptor, which means no further open of the slave is needed.
 */
#include "common/platform/PseudoTerminale.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/platform/Terminale_linux.h"

namespace Piattaforma {

PseudoTerminale::~PseudoTerminale() { Chiudi(); }

bool PseudoTerminale::Apri(std::string* errore) {
  Chiudi();
  // errno is saved first, since building the text and closing the descriptors may change it.
  auto fallito = [&](const char* cosa) {
    int e = errno;
    if (errore) *errore = std::string(cosa) + ": " + std::strerror(e);
    Chiudi();
    return false;
  };
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fallito("posix_openpt");
  if (grantpt(master_) != 0) return fallito("grantpt");
  if (unlockpt(master_) != 0) return fallito("unlockpt");
  char nome[128];
  if (ptsname_r(master_, nome, sizeof(nome)) != 0) return fallito("ptsname");
  slave_ = nome;
  slaveTenuto_ = open(nome, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slaveTenuto_ < 0) return fallito("open slave");
  // The Terminale functions return their error code, so it is put into errno, where fallito looks
  // for it.
  if (int e = Terminale::ImpostaGrezzo(slaveTenuto_)) {
    errno = e;
    return fallito("raw mode");
  }
  Terminale::Linea l;  // 38400 8N1, the line the ECU speaks
  if (int e = Terminale::ImpostaLinea(slaveTenuto_, l)) {
    errno = e;
    return fallito("line settings");
  }
  int flag = fcntl(master_, F_GETFL);
  if (flag < 0 || fcntl(master_, F_SETFL, flag | O_NONBLOCK) != 0) return fallito("non-blocking master");
  return true;
}

void PseudoTerminale::Chiudi() {
  if (slaveTenuto_ >= 0) close(slaveTenuto_);
  if (master_ >= 0) close(master_);
  slaveTenuto_ = master_ = -1;
  slave_.clear();
}

bool PseudoTerminale::LineaSlave(ImpostazioniSeriale& imp) const {
  if (master_ < 0) return false;
  Terminale::Linea l;
  // The master answers with its peer's settings.
  if (Terminale::LeggiLinea(master_, l) != 0) return false;
  Terminale::ImpostazioniDaLinea(l, false, false, imp);  // a pseudo-terminal has no modem lines
  return true;
}

bool PseudoTerminale::ByteVersoMaster(uint32_t& n) const {
  if (master_ < 0) return false;
  return Terminale::ByteInIngresso(master_, n) == 0;
}

}  // namespace Piattaforma
