#include "common/platform/DispositiviFtdi.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/platform/Orologio.h"
#include "common/platform/SysfsUsb_linux.h"
#include "common/platform/Terminale_linux.h"

namespace Piattaforma {
namespace {

constexpr size_t MAX_DESCRIZIONE = 63;
constexpr size_t MAX_SERIALE = 15;

const char* CartellaFtdi() {
  const char* d = std::getenv("GSK_FTDI_DIR");
  return d && *d ? d : nullptr;
}

bool EsisteVoce(const std::string& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) == 0;
}

std::string Taglia(std::string s, size_t massimo) {
  if (s.size() > massimo) s.resize(massimo);
  return s;
}

std::vector<InfoFtdi> ElencaDaCartella(const std::string& cartella) {
  std::vector<InfoFtdi> elenco;
  for (int i = 0;; ++i) {
    std::string voce = cartella + "/FT" + std::to_string(i);
    if (!EsisteVoce(voce)) break;
    InfoFtdi info;
    info.Percorso = voce;
    info.Descrizione = Taglia(Sysfs::LeggiRiga(voce + ".description"), MAX_DESCRIZIONE);
    info.Seriale = Taglia(Sysfs::LeggiRiga(voce + ".serial"), MAX_SERIALE);
    elenco.push_back(std::move(info));
  }
  return elenco;
}

// "1-1.10" after "1-1.2": the numbers of the port path compared one by one.
std::vector<long> NumeriDelPercorso(const std::string& s) {
  std::vector<long> n;
  long corrente = -1;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      corrente = (corrente < 0 ? 0 : corrente * 10) + (c - '0');
    } else if (corrente >= 0) {
      n.push_back(corrente);
      corrente = -1;
    }
  }
  if (corrente >= 0) n.push_back(corrente);
  return n;
}

std::vector<InfoFtdi> Correnti() {
  if (const char* d = CartellaFtdi()) return ElencaDaCartella(d);
  return DispositiviFtdi::ElencaDaSysfs("/sys", "/dev");
}

void AbbassaLatenza(const std::string& percorso) {
  auto pos = percorso.find_last_of('/');
  std::string nome = pos == std::string::npos ? percorso : percorso.substr(pos + 1);
  std::string file = "/sys/bus/usb-serial/devices/" + nome + "/latency_timer";
  int f = open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (f < 0) return;  // not permitted or not an FTDI driver: keep the driver's value
  ssize_t w = write(f, "1", 1);
  (void)w;
  close(f);
}

}  // namespace

namespace DispositiviFtdi {

std::vector<InfoFtdi> ElencaDaSysfs(const std::string& radiceSysfs, const std::string& cartellaDispositivi) {
  std::vector<Sysfs::TerminaleUsb> terminali = Sysfs::TerminaliUsb(radiceSysfs);
  std::erase_if(terminali, [](const Sysfs::TerminaleUsb& t) { return t.Vendor != "0403"; });
  std::sort(terminali.begin(), terminali.end(), [](const Sysfs::TerminaleUsb& a, const Sysfs::TerminaleUsb& b) {
    auto na = NumeriDelPercorso(a.Topologia), nb = NumeriDelPercorso(b.Topologia);
    if (na != nb) return na < nb;
    if (a.Interfaccia != b.Interfaccia) return a.Interfaccia < b.Interfaccia;
    return a.Nome < b.Nome;
  });
  std::vector<InfoFtdi> elenco;
  for (const auto& t : terminali) {
    InfoFtdi info;
    info.Percorso = cartellaDispositivi + "/" + t.Nome;
    info.Descrizione = t.Prodotto;
    info.Seriale = t.Seriale;
    if (t.NumeroInterfacce > 1 && t.Interfaccia >= 0 && t.Interfaccia < 26) {
      char lettera = static_cast<char>('A' + t.Interfaccia);
      info.Descrizione += ' ';
      info.Descrizione += lettera;
      info.Seriale += lettera;
    }
    info.Descrizione = Taglia(info.Descrizione, MAX_DESCRIZIONE);
    info.Seriale = Taglia(info.Seriale, MAX_SERIALE);
    elenco.push_back(std::move(info));
  }
  return elenco;
}

std::vector<InfoFtdi> Elenca() { return Correnti(); }

StatoFtdi Conta(uint32_t& numero) {
  numero = static_cast<uint32_t>(Correnti().size());
  return FT_OK;
}

StatoFtdi Descrizione(uint32_t indice, std::string& testo) {
  auto elenco = Correnti();
  if (indice >= elenco.size()) return FT_DEVICE_NOT_FOUND;
  testo = elenco[indice].Descrizione;
  return FT_OK;
}

StatoFtdi Seriale(uint32_t indice, std::string& testo) {
  auto elenco = Correnti();
  if (indice >= elenco.size()) return FT_DEVICE_NOT_FOUND;
  testo = elenco[indice].Seriale;
  return FT_OK;
}

}  // namespace DispositiviFtdi

// The Linux side of a device: the terminal's descriptor and the settings the driver
// would keep.
struct DispositivoFtdi::Interno {
  int fd = -1;
  std::string percorso;
  int ultimoErrore = 0;
  uint32_t letturaMs = 0;
  uint32_t scritturaMs = 0;
  uint32_t baud = 9600;
  uint8_t bitDati = 8, bitStop = 0, parita = 0;
  uint16_t flusso = FlussoFtdi::Nessuno;
  uint8_t xon = 0x11, xoff = 0x13;
};

DispositivoFtdi::DispositivoFtdi() : s_(std::make_unique<Interno>()) {}

DispositivoFtdi::~DispositivoFtdi() {
  if (s_->fd >= 0) Terminale::Chiudi(s_->fd);
}

bool DispositivoFtdi::Aperto() const { return s_->fd >= 0; }
int DispositivoFtdi::Descrittore() const { return s_->fd; }
const std::string& DispositivoFtdi::Percorso() const { return s_->percorso; }
int DispositivoFtdi::UltimoErrore() const { return s_->ultimoErrore; }

StatoFtdi DispositivoFtdi::Fallito(int errore, StatoFtdi stato) {
  s_->ultimoErrore = errore;
  errno = errore;
  return stato;
}

StatoFtdi DispositivoFtdi::Riuscito() {
  s_->ultimoErrore = 0;
  return FT_OK;
}

StatoFtdi DispositivoFtdi::Apri(uint32_t indice) {
  if (s_->fd >= 0) return Fallito(EBUSY, FT_DEVICE_NOT_OPENED);
  auto elenco = Correnti();
  if (indice >= elenco.size()) return Fallito(ENODEV, FT_DEVICE_NOT_FOUND);
  const std::string& percorso = elenco[indice].Percorso;
  int fd = -1;
  int e = Terminale::ApriEsclusivo(percorso, fd);
  if (e == ENOENT || e == ENXIO || e == ENODEV) return Fallito(e, FT_DEVICE_NOT_FOUND);
  if (e != 0) return Fallito(e, FT_DEVICE_NOT_OPENED);
  Terminale::Linea l;
  l.Baud = 9600;
  if (int g = Terminale::ImpostaGrezzo(fd); g != 0 || (g = Terminale::ImpostaLinea(fd, l)) != 0) {
    Terminale::Chiudi(fd);
    return Fallito(g, FT_DEVICE_NOT_OPENED);
  }
  if (!CartellaFtdi()) AbbassaLatenza(percorso);
  s_->fd = fd;
  s_->percorso = percorso;
  s_->letturaMs = s_->scritturaMs = 0;
  s_->baud = 9600;
  s_->bitDati = 8;
  s_->bitStop = 0;
  s_->parita = 0;
  s_->flusso = FlussoFtdi::Nessuno;
  return Riuscito();
}

namespace {

Terminale::Linea LineaDa(uint32_t baud, uint8_t bitDati, uint8_t bitStop, uint8_t parita, uint16_t flusso,
                         uint8_t xon, uint8_t xoff) {
  Terminale::Linea l;
  l.Baud = baud;
  l.BitDati = bitDati;
  l.BitStop = bitStop;
  l.Parita = parita;
  l.RtsCts = flusso == FlussoFtdi::RtsCts;
  l.XonXoffUscita = l.XonXoffIngresso = flusso == FlussoFtdi::XonXoff;
  l.Xon = xon;
  l.Xoff = xoff;
  return l;
}

}  // namespace

StatoFtdi DispositivoFtdi::ImpostaBaud(uint32_t baud) {
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  if (baud == 0) return Fallito(EINVAL, FT_INVALID_BAUD_RATE);
  int e = Terminale::ImpostaLinea(s_->fd, LineaDa(baud, s_->bitDati, s_->bitStop, s_->parita, s_->flusso, s_->xon, s_->xoff));
  if (e == EINVAL) {
    Terminale::ImpostaLinea(s_->fd, LineaDa(s_->baud, s_->bitDati, s_->bitStop, s_->parita, s_->flusso, s_->xon, s_->xoff));
    return Fallito(e, FT_INVALID_BAUD_RATE);
  }
  if (e != 0) return Fallito(e, FT_IO_ERROR);
  s_->baud = baud;
  return Riuscito();
}

StatoFtdi DispositivoFtdi::ImpostaCaratteristiche(uint8_t bitDati, uint8_t bitStop, uint8_t parita) {
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  if ((bitDati != 7 && bitDati != 8) || (bitStop != 0 && bitStop != 2) || parita > 4)
    return Fallito(EINVAL, FT_INVALID_PARAMETER);
  if (int e = Terminale::ImpostaLinea(s_->fd, LineaDa(s_->baud, bitDati, bitStop, parita, s_->flusso, s_->xon, s_->xoff)))
    return Fallito(e, e == EINVAL ? FT_INVALID_PARAMETER : FT_IO_ERROR);
  s_->bitDati = bitDati;
  s_->bitStop = bitStop;
  s_->parita = parita;
  return Riuscito();
}

StatoFtdi DispositivoFtdi::ImpostaControlloFlusso(uint16_t flusso, uint8_t xon, uint8_t xoff) {
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  if (flusso == FlussoFtdi::DtrDsr) return Fallito(EOPNOTSUPP, FT_NOT_SUPPORTED);
  if (flusso != FlussoFtdi::Nessuno && flusso != FlussoFtdi::RtsCts && flusso != FlussoFtdi::XonXoff)
    return Fallito(EINVAL, FT_INVALID_PARAMETER);
  if (int e = Terminale::ImpostaLinea(s_->fd, LineaDa(s_->baud, s_->bitDati, s_->bitStop, s_->parita, flusso, xon, xoff)))
    return Fallito(e, FT_IO_ERROR);
  s_->flusso = flusso;
  s_->xon = xon;
  s_->xoff = xoff;
  return Riuscito();
}

StatoFtdi DispositivoFtdi::ImpostaTempi(uint32_t letturaMs, uint32_t scritturaMs) {
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  s_->letturaMs = letturaMs;
  s_->scritturaMs = scritturaMs;
  return Riuscito();
}

StatoFtdi DispositivoFtdi::ImpostaCaratteri(uint8_t, bool, uint8_t, bool erroreAttivo) {
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  // Replacing damaged bytes by a marker byte is beyond the kernel's terminal.
  if (erroreAttivo) return Fallito(EOPNOTSUPP, FT_NOT_SUPPORTED);
  return Riuscito();
}

StatoFtdi DispositivoFtdi::StatoCoda(uint32_t& inRicezione) {
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  if (int e = Terminale::ByteInIngresso(s_->fd, inRicezione)) return Fallito(e, FT_IO_ERROR);
  return Riuscito();
}

bool DispositivoFtdi::AttendiIngresso(int64_t attesaUs) {
  bool pronto = false;
  if (s_->fd < 0 || Terminale::AttendiIngresso(s_->fd, attesaUs, pronto) != 0) {
    if (!pronto) Dormi(attesaUs);
    return false;
  }
  return pronto;
}

bool DispositivoFtdi::AttendiIngressoFinoA(int64_t istanteNs) {
  bool pronto = false;
  if (s_->fd < 0 || Terminale::AttendiIngressoFinoA(s_->fd, istanteNs, pronto) != 0) {
    if (!pronto) DormiFinoA(istanteNs);
    return false;
  }
  return pronto;
}

StatoFtdi DispositivoFtdi::Leggi(void* buf, uint32_t n, uint32_t& letti) {
  letti = 0;
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  size_t l = 0;
  int e = Terminale::Leggi(s_->fd, buf, n, l, static_cast<int64_t>(s_->letturaMs) * 1000, -1);
  letti = static_cast<uint32_t>(l);
  if (e != 0) return Fallito(e, FT_IO_ERROR);
  return Riuscito();
}

StatoFtdi DispositivoFtdi::Scrivi(const void* buf, uint32_t n, uint32_t& scritti) {
  scritti = 0;
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  size_t s = 0;
  int e = Terminale::Scrivi(s_->fd, buf, n, s, s_->scritturaMs == 0 ? -1 : static_cast<int64_t>(s_->scritturaMs) * 1000);
  scritti = static_cast<uint32_t>(s);
  if (e != 0) return Fallito(e, FT_IO_ERROR);
  return Riuscito();
}

StatoFtdi DispositivoFtdi::Svuota(uint32_t maschera) {
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  if (maschera & ~(SvuotaFtdi::Ricezione | SvuotaFtdi::Trasmissione)) return Fallito(EINVAL, FT_INVALID_PARAMETER);
  if (int e = Terminale::Svuota(s_->fd, maschera & SvuotaFtdi::Ricezione, maschera & SvuotaFtdi::Trasmissione))
    return Fallito(e, FT_IO_ERROR);
  return Riuscito();
}

StatoFtdi DispositivoFtdi::Chiudi() {
  if (s_->fd < 0) return Fallito(EBADF, FT_INVALID_HANDLE);
  int e = Terminale::Chiudi(s_->fd);
  s_->fd = -1;
  s_->percorso.clear();
  if (e != 0) return Fallito(e, FT_IO_ERROR);
  return Riuscito();
}

}  // namespace Piattaforma
