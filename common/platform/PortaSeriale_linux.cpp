#include "common/platform/PortaSeriale.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <utility>

#include "common/platform/FasceCom_linux.h"
#include "common/platform/Orologio.h"
#include "common/platform/SysfsUsb_linux.h"
#include "common/platform/Terminale_linux.h"

namespace Piattaforma {
namespace {


const char* CartellaPorte() {
  const char* d = std::getenv("GSK_PORTE_DIR");
  return d && *d ? d : nullptr;
}

bool Esiste(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0;
}

std::string NomeFile(const std::string& p) {
  auto pos = p.find_last_of('/');
  return pos == std::string::npos ? p : p.substr(pos + 1);
}

// A ttyS node is there for every possible UART; sysfs tells whether one is behind it.
bool UartPresente(const std::string& nome) {
  std::string tipo = Sysfs::LeggiRiga("/sys/class/tty/" + nome + "/type");
  return tipo.empty() || tipo != "0";
}

int64_t Ms(uint64_t ms) { return static_cast<int64_t>(ms) * 1000; }

}  // namespace

PortaSeriale::~PortaSeriale() {
  if (fd_ >= 0) Terminale::Chiudi(fd_);
}

PortaSeriale::PortaSeriale(PortaSeriale&& a) noexcept { *this = std::move(a); }

PortaSeriale& PortaSeriale::operator=(PortaSeriale&& a) noexcept {
  if (this != &a) {
    if (fd_ >= 0) Terminale::Chiudi(fd_);
    fd_ = std::exchange(a.fd_, -1);
    percorso_ = std::move(a.percorso_);
    ultimoErrore_ = a.ultimoErrore_;
    tempi_ = a.tempi_;
    dtr_ = a.dtr_;
    rts_ = a.rts_;
    for (int i = 0; i < 5; ++i) erroriVisti_[i] = a.erroriVisti_[i];
  }
  return *this;
}

std::string PortaSeriale::PercorsoCom(int numero) {
  if (const char* d = CartellaPorte()) {
    if (numero < 1) return {};
    return std::string(d) + "/COM" + std::to_string(numero);
  }
  for (const FasciaCom& f : FASCE_COM) {
    if (numero >= f.Primo && numero <= f.Ultimo) return std::string("/dev/") + f.Terminale + std::to_string(numero - f.Primo);
  }
  return {};
}

std::vector<InfoCom> PortaSeriale::ElencaCom() {
  std::vector<InfoCom> elenco;
  if (CartellaPorte()) {
    for (int n = 1; n <= 255; ++n) {
      std::string p = PercorsoCom(n);
      if (Esiste(p)) elenco.push_back({n, p, "COM" + std::to_string(n), InfoCom::Tipo::Seriale});
    }
    return elenco;
  }
  for (const FasciaCom& f : FASCE_COM) {
    for (int n = f.Primo; n <= f.Ultimo; ++n) {
      std::string p = PercorsoCom(n);
      if (!Esiste(p)) continue;
      std::string nome = NomeFile(p);
      if (f.Primo == 1 && !UartPresente(nome)) continue;
      InfoCom info{n, p, f.Descrizione, f.Genere};
      Sysfs::TerminaleUsb usb;
      if (f.Genere == InfoCom::Tipo::Usb && Sysfs::DatiUsb("/sys", nome, usb) && !usb.Prodotto.empty())
        info.Descrizione = usb.Prodotto;
      elenco.push_back(std::move(info));
    }
  }
  return elenco;
}

EsitoSeriale PortaSeriale::Esito(int errore) {
  ultimoErrore_ = errore;
  if (errore == 0) return EsitoSeriale::Ok;
  errno = errore;
  switch (errore) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return EsitoSeriale::NonTrovata;
    case EBUSY:
      return EsitoSeriale::Occupata;
    case EACCES:
    case EPERM:
      return EsitoSeriale::AccessoNegato;
    case ENOTTY:
    case EOPNOTSUPP:
      return EsitoSeriale::NonSupportato;
    case EINVAL:
      return EsitoSeriale::ParametroNonValido;
    case ETIMEDOUT:
      return EsitoSeriale::TempoScaduto;
    case EBADF:
      return EsitoSeriale::NonAperta;
    default:
      return EsitoSeriale::ErroreIO;
  }
}

EsitoSeriale PortaSeriale::Apri(int numeroCom) {
  std::string p = PercorsoCom(numeroCom);
  if (p.empty() && fd_ < 0) return Esito(ENOENT);
  return ApriPercorso(p);
}

EsitoSeriale PortaSeriale::ApriPercorso(const std::string& percorso) {
  if (fd_ >= 0) {
    ultimoErrore_ = EBUSY;
    errno = EBUSY;
    return EsitoSeriale::GiaAperta;
  }
  int fd = -1;
  int e = Terminale::ApriEsclusivo(percorso, fd);
  // A ttyS node without its UART answers EIO: for the caller that port does not exist.
  if (e == EIO) e = ENXIO;
  if (e != 0) return Esito(e);
  if (int g = Terminale::ImpostaGrezzo(fd)) {
    Terminale::Chiudi(fd);
    return Esito(g);
  }
  fd_ = fd;
  percorso_ = percorso;
  tempi_ = TempiSeriale{};
  dtr_ = true;
  rts_ = true;
  Terminale::ConteggiErrori c;
  if (Terminale::LeggiConteggiErrori(fd_, c) == 0) {
    erroriVisti_[0] = c.BufferPieno;
    erroriVisti_[1] = c.Overrun;
    erroriVisti_[2] = c.Parita;
    erroriVisti_[3] = c.Frame;
    erroriVisti_[4] = c.Break;
  } else {
    for (uint32_t& v : erroriVisti_) v = 0;
  }
  return Esito(0);
}

EsitoSeriale PortaSeriale::LeggiImpostazioni(ImpostazioniSeriale& imp) {
  if (fd_ < 0) return Esito(EBADF);
  Terminale::Linea l;
  if (int e = Terminale::LeggiLinea(fd_, l)) return Esito(e);
  bool dtr = dtr_, rts = rts_;
  Terminale::LeggiLineeModem(fd_, dtr, rts);  // a terminal without modem lines keeps what was set
  Terminale::ImpostazioniDaLinea(l, dtr, rts, imp);
  return Esito(0);
}

EsitoSeriale PortaSeriale::Imposta(const ImpostazioniSeriale& imp) {
  if (fd_ < 0) return Esito(EBADF);
  // Everything is checked before anything changes.
  if (imp.BitStop == 1) return Esito(EOPNOTSUPP);
  if (imp.Baud <= 0 || imp.BitDati < 5 || imp.BitDati > 8 || (imp.BitStop != 0 && imp.BitStop != 2) ||
      imp.Parita > 4)
    return Esito(EINVAL);
  const uint32_t f = imp.Flag;
  const uint32_t dtrModo = f & FlagSeriale::DtrMaschera;
  const uint32_t rtsModo = f & FlagSeriale::RtsMaschera;
  constexpr uint32_t rifiutati =
      FlagSeriale::UscitaDsr | FlagSeriale::SensibileDsr | FlagSeriale::CarattereErrore | FlagSeriale::ScartaNulli;
  if ((f & rifiutati) || dtrModo == 0x0020 || dtrModo == 0x0030 || rtsModo == 0x3000) return Esito(EOPNOTSUPP);
  if (f & ~0x7FFFu) return Esito(EINVAL);
  Terminale::Linea l;
  l.Baud = static_cast<uint32_t>(imp.Baud);
  l.BitDati = imp.BitDati;
  l.BitStop = imp.BitStop;
  l.Parita = imp.Parita;
  l.ControlloParita = (f & FlagSeriale::ControlloParita) != 0;
  l.RtsCts = (f & FlagSeriale::UscitaCts) || rtsModo == FlagSeriale::RtsHandshake;
  l.XonXoffUscita = (f & FlagSeriale::UscitaXonXoff) != 0;
  l.XonXoffIngresso = (f & FlagSeriale::IngressoXonXoff) != 0;
  l.Xon = imp.Xon;
  l.Xoff = imp.Xoff;
  Terminale::Linea prima;
  if (int e = Terminale::LeggiLinea(fd_, prima)) return Esito(e);
  if (int e = Terminale::ImpostaLinea(fd_, l)) {
    Terminale::ImpostaLinea(fd_, prima);
    return Esito(e);
  }
  bool dtr = dtrModo == FlagSeriale::DtrAlto;
  bool rts = rtsModo == FlagSeriale::RtsAlto || rtsModo == FlagSeriale::RtsHandshake;
  int m = Terminale::ImpostaLineeModem(fd_, dtr, rts);
  if (m != 0 && m != ENOTTY && m != EINVAL) {
    Terminale::ImpostaLinea(fd_, prima);
    return Esito(m);
  }
  dtr_ = dtr;
  rts_ = rts;
  return Esito(0);
}

EsitoSeriale PortaSeriale::LeggiTempi(TempiSeriale& tempi) {
  if (fd_ < 0) return Esito(EBADF);
  tempi = tempi_;
  return Esito(0);
}

EsitoSeriale PortaSeriale::ImpostaTempi(const TempiSeriale& tempi) {
  if (fd_ < 0) return Esito(EBADF);
  tempi_ = tempi;
  return Esito(0);
}

EsitoSeriale PortaSeriale::Stato(StatoCodaSeriale& stato) {
  if (fd_ < 0) return Esito(EBADF);
  StatoCodaSeriale s;
  if (int e = Terminale::ByteInIngresso(fd_, s.InIngresso)) return Esito(e);
  if (int e = Terminale::ByteInUscita(fd_, s.InUscita)) return Esito(e);
  Terminale::ConteggiErrori c;
  if (Terminale::LeggiConteggiErrori(fd_, c) == 0) {
    const uint32_t ora[5] = {c.BufferPieno, c.Overrun, c.Parita, c.Frame, c.Break};
    const uint32_t bit[5] = {ErroriLinea::BufferPieno, ErroriLinea::Overrun, ErroriLinea::Parita, ErroriLinea::Frame,
                             ErroriLinea::Break};
    for (int i = 0; i < 5; ++i) {
      if (ora[i] != erroriVisti_[i]) s.Errori |= bit[i];
      erroriVisti_[i] = ora[i];
    }
  }
  stato = s;
  return Esito(0);
}

EsitoSeriale PortaSeriale::ByteInAttesa(uint32_t& n) {
  if (fd_ < 0) return Esito(EBADF);
  return Esito(Terminale::ByteInIngresso(fd_, n));
}

bool PortaSeriale::AttendiIngresso(int64_t attesaUs) {
  bool pronto = false;
  if (fd_ < 0 || Terminale::AttendiIngresso(fd_, attesaUs, pronto) != 0) {
    if (!pronto) Dormi(attesaUs);
    return false;
  }
  return pronto;
}

EsitoSeriale PortaSeriale::Leggi(void* buf, size_t n, size_t& letti) {
  letti = 0;
  if (fd_ < 0) return Esito(EBADF);
  const TempiSeriale& t = tempi_;
  int64_t totale = -1;
  int64_t intervallo = -1;
  if (t.IntervalloLettura == TEMPO_MASSIMO && t.MoltiplicatoreLettura == 0 && t.CostanteLettura == 0) {
    totale = 0;
  } else if (t.IntervalloLettura == TEMPO_MASSIMO && t.MoltiplicatoreLettura == TEMPO_MASSIMO &&
             t.CostanteLettura != 0 && t.CostanteLettura != TEMPO_MASSIMO) {
    totale = Ms(t.CostanteLettura);
    intervallo = 0;
  } else {
    if (t.MoltiplicatoreLettura != 0 || t.CostanteLettura != 0)
      totale = Ms(static_cast<uint64_t>(t.MoltiplicatoreLettura) * n + t.CostanteLettura);
    if (t.IntervalloLettura != 0 && t.IntervalloLettura != TEMPO_MASSIMO) intervallo = Ms(t.IntervalloLettura);
  }
  return Esito(Terminale::Leggi(fd_, buf, n, letti, totale, intervallo));
}

EsitoSeriale PortaSeriale::LeggiEntro(void* buf, size_t n, size_t& letti, int64_t attesaUs) {
  letti = 0;
  if (fd_ < 0) return Esito(EBADF);
  return Esito(Terminale::Leggi(fd_, buf, n, letti, attesaUs < 0 ? 0 : attesaUs, -1));
}

EsitoSeriale PortaSeriale::Scrivi(const void* buf, size_t n, size_t& scritti) {
  scritti = 0;
  if (fd_ < 0) return Esito(EBADF);
  int64_t totale = -1;
  if (tempi_.MoltiplicatoreScrittura != 0 || tempi_.CostanteScrittura != 0)
    totale = Ms(static_cast<uint64_t>(tempi_.MoltiplicatoreScrittura) * n + tempi_.CostanteScrittura);
  return Esito(Terminale::Scrivi(fd_, buf, n, scritti, totale));
}

EsitoSeriale PortaSeriale::Svuota(uint32_t azioni) {
  if (fd_ < 0) return Esito(EBADF);
  if (azioni & ~0xFu) return Esito(EINVAL);
  bool uscita = (azioni & (SvuotaSeriale::InterrompiScrittura | SvuotaSeriale::SvuotaUscita)) != 0;
  bool ingresso = (azioni & SvuotaSeriale::SvuotaIngresso) != 0;
  return Esito(Terminale::Svuota(fd_, ingresso, uscita));
}

EsitoSeriale PortaSeriale::Chiudi() {
  if (fd_ < 0) return Esito(EBADF);
  int e = Terminale::Chiudi(fd_);
  // A failed close still gives the descriptor back on Linux: the port is closed.
  fd_ = -1;
  percorso_.clear();
  return Esito(e);
}

}  // namespace Piattaforma
