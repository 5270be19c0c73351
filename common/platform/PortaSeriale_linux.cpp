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

// The Linux side of a port: the terminal's descriptor and what it cannot be asked.
struct PortaSeriale::Interno {
  int fd = -1;
  std::string percorso;
  int ultimoErrore = 0;
  TempiSeriale tempi;
  // Modem lines as last set, for terminals that have none to read back.
  bool dtr = true;
  bool rts = true;
  uint32_t erroriVisti[5] = {};
};

PortaSeriale::PortaSeriale() : s_(std::make_unique<Interno>()) {}

PortaSeriale::~PortaSeriale() {
  if (s_ && s_->fd >= 0) Terminale::Chiudi(s_->fd);
}

PortaSeriale::PortaSeriale(PortaSeriale&& a) noexcept : s_(std::exchange(a.s_, std::make_unique<Interno>())) {}

PortaSeriale& PortaSeriale::operator=(PortaSeriale&& a) noexcept {
  if (this != &a) {
    if (s_->fd >= 0) Terminale::Chiudi(s_->fd);
    s_ = std::exchange(a.s_, std::make_unique<Interno>());
  }
  return *this;
}

bool PortaSeriale::Aperta() const { return s_->fd >= 0; }
int PortaSeriale::Descrittore() const { return s_->fd; }
const std::string& PortaSeriale::Percorso() const { return s_->percorso; }
int PortaSeriale::UltimoErrore() const { return s_->ultimoErrore; }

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
  s_->ultimoErrore = errore;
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
  if (p.empty() && s_->fd < 0) return Esito(ENOENT);
  return ApriPercorso(p);
}

EsitoSeriale PortaSeriale::ApriPercorso(const std::string& percorso) {
  if (s_->fd >= 0) {
    s_->ultimoErrore = EBUSY;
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
  s_->fd = fd;
  s_->percorso = percorso;
  s_->tempi = TempiSeriale{};
  s_->dtr = true;
  s_->rts = true;
  Terminale::ConteggiErrori c;
  if (Terminale::LeggiConteggiErrori(s_->fd, c) == 0) {
    s_->erroriVisti[0] = c.BufferPieno;
    s_->erroriVisti[1] = c.Overrun;
    s_->erroriVisti[2] = c.Parita;
    s_->erroriVisti[3] = c.Frame;
    s_->erroriVisti[4] = c.Break;
  } else {
    for (uint32_t& v : s_->erroriVisti) v = 0;
  }
  return Esito(0);
}

EsitoSeriale PortaSeriale::LeggiImpostazioni(ImpostazioniSeriale& imp) {
  if (s_->fd < 0) return Esito(EBADF);
  Terminale::Linea l;
  if (int e = Terminale::LeggiLinea(s_->fd, l)) return Esito(e);
  bool dtr = s_->dtr, rts = s_->rts;
  Terminale::LeggiLineeModem(s_->fd, dtr, rts);  // a terminal without modem lines keeps what was set
  Terminale::ImpostazioniDaLinea(l, dtr, rts, imp);
  return Esito(0);
}

EsitoSeriale PortaSeriale::Imposta(const ImpostazioniSeriale& imp) {
  if (s_->fd < 0) return Esito(EBADF);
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
  if (int e = Terminale::LeggiLinea(s_->fd, prima)) return Esito(e);
  if (int e = Terminale::ImpostaLinea(s_->fd, l)) {
    Terminale::ImpostaLinea(s_->fd, prima);
    return Esito(e);
  }
  bool dtr = dtrModo == FlagSeriale::DtrAlto;
  bool rts = rtsModo == FlagSeriale::RtsAlto || rtsModo == FlagSeriale::RtsHandshake;
  int m = Terminale::ImpostaLineeModem(s_->fd, dtr, rts);
  if (m != 0 && m != ENOTTY && m != EINVAL) {
    Terminale::ImpostaLinea(s_->fd, prima);
    return Esito(m);
  }
  s_->dtr = dtr;
  s_->rts = rts;
  return Esito(0);
}

EsitoSeriale PortaSeriale::LeggiTempi(TempiSeriale& tempi) {
  if (s_->fd < 0) return Esito(EBADF);
  tempi = s_->tempi;
  return Esito(0);
}

EsitoSeriale PortaSeriale::ImpostaTempi(const TempiSeriale& tempi) {
  if (s_->fd < 0) return Esito(EBADF);
  s_->tempi = tempi;
  return Esito(0);
}

EsitoSeriale PortaSeriale::Stato(StatoCodaSeriale& stato) {
  if (s_->fd < 0) return Esito(EBADF);
  StatoCodaSeriale s;
  if (int e = Terminale::ByteInIngresso(s_->fd, s.InIngresso)) return Esito(e);
  if (int e = Terminale::ByteInUscita(s_->fd, s.InUscita)) return Esito(e);
  Terminale::ConteggiErrori c;
  if (Terminale::LeggiConteggiErrori(s_->fd, c) == 0) {
    const uint32_t ora[5] = {c.BufferPieno, c.Overrun, c.Parita, c.Frame, c.Break};
    const uint32_t bit[5] = {ErroriLinea::BufferPieno, ErroriLinea::Overrun, ErroriLinea::Parita, ErroriLinea::Frame,
                             ErroriLinea::Break};
    for (int i = 0; i < 5; ++i) {
      if (ora[i] != s_->erroriVisti[i]) s.Errori |= bit[i];
      s_->erroriVisti[i] = ora[i];
    }
  }
  stato = s;
  return Esito(0);
}

EsitoSeriale PortaSeriale::ByteInAttesa(uint32_t& n) {
  if (s_->fd < 0) return Esito(EBADF);
  return Esito(Terminale::ByteInIngresso(s_->fd, n));
}

bool PortaSeriale::AttendiIngresso(int64_t attesaUs) {
  bool pronto = false;
  if (s_->fd < 0 || Terminale::AttendiIngresso(s_->fd, attesaUs, pronto) != 0) {
    if (!pronto) Dormi(attesaUs);
    return false;
  }
  return pronto;
}

bool PortaSeriale::AttendiIngressoFinoA(int64_t istanteNs) {
  bool pronto = false;
  if (s_->fd < 0 || Terminale::AttendiIngressoFinoA(s_->fd, istanteNs, pronto) != 0) {
    if (!pronto) DormiFinoA(istanteNs);
    return false;
  }
  return pronto;
}

EsitoSeriale PortaSeriale::Leggi(void* buf, size_t n, size_t& letti) {
  letti = 0;
  if (s_->fd < 0) return Esito(EBADF);
  const TempiSeriale& t = s_->tempi;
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
  return Esito(Terminale::Leggi(s_->fd, buf, n, letti, totale, intervallo));
}

EsitoSeriale PortaSeriale::LeggiEntro(void* buf, size_t n, size_t& letti, int64_t attesaUs) {
  letti = 0;
  if (s_->fd < 0) return Esito(EBADF);
  return Esito(Terminale::Leggi(s_->fd, buf, n, letti, attesaUs < 0 ? 0 : attesaUs, -1));
}

EsitoSeriale PortaSeriale::Scrivi(const void* buf, size_t n, size_t& scritti) {
  scritti = 0;
  if (s_->fd < 0) return Esito(EBADF);
  int64_t totale = -1;
  if (s_->tempi.MoltiplicatoreScrittura != 0 || s_->tempi.CostanteScrittura != 0)
    totale = Ms(static_cast<uint64_t>(s_->tempi.MoltiplicatoreScrittura) * n + s_->tempi.CostanteScrittura);
  return Esito(Terminale::Scrivi(s_->fd, buf, n, scritti, totale));
}

EsitoSeriale PortaSeriale::Svuota(uint32_t azioni) {
  if (s_->fd < 0) return Esito(EBADF);
  if (azioni & ~0xFu) return Esito(EINVAL);
  bool uscita = (azioni & (SvuotaSeriale::InterrompiScrittura | SvuotaSeriale::SvuotaUscita)) != 0;
  bool ingresso = (azioni & SvuotaSeriale::SvuotaIngresso) != 0;
  return Esito(Terminale::Svuota(s_->fd, ingresso, uscita));
}

EsitoSeriale PortaSeriale::Chiudi() {
  if (s_->fd < 0) return Esito(EBADF);
  int e = Terminale::Chiudi(s_->fd);
  // A failed close still gives the descriptor back on Linux: the port is closed.
  s_->fd = -1;
  s_->percorso.clear();
  return Esito(e);
}

}  // namespace Piattaforma
