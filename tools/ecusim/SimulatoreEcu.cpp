/*
 * Runs a simulated ECU behind a pseudo-terminal. A thread of its own waits in Ciclo for incoming
 * bytes, a wake-up or the next deadline. Ricevuti decodes the bytes and feeds the receiver; a
 * finished frame goes to Rispondi, which asks the fault rules and the model, and Programma queues
 * the reply with a departure time per byte for ScriviDovuti to send. Exchanges are logged under
 * growing numbers, by which queued bytes find their entry. The state shared with callers is
 * guarded by mutex_.
 */
#include "tools/ecusim/SimulatoreEcu.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/ModCript.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"

namespace SimEcu {
namespace {

int64_t Ora() { return Piattaforma::MicrosecondiMonotoni(); }

std::string Collegamento(const std::string& percorso) {
  char buf[PATH_MAX];
  ssize_t n = readlink(percorso.c_str(), buf, sizeof(buf) - 1);
  // readlink adds no terminator, so the length must be passed. A path that is no link gives an
  // empty string.
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

bool CreaCollegamento(const std::string& destinazione, const std::string& voce, std::string* errore) {
  std::string temporaneo = voce + ".tmp" + std::to_string(getpid());
  // A leftover of the same name would make symlink fail.
  unlink(temporaneo.c_str());
  // rename replaces an existing entry in one step, so a program looking for the port doesn't find
  // it missing in between.
  if (symlink(destinazione.c_str(), temporaneo.c_str()) != 0 || rename(temporaneo.c_str(), voce.c_str()) != 0) {
    if (errore) *errore = voce + ": " + std::strerror(errno);
    unlink(temporaneo.c_str());
    return false;
  }
  return true;
}

}  // namespace

SimulatoreEcu::SimulatoreEcu(OpzioniSimulatore opzioni)
    : opzioni_(std::move(opzioni)), modello_(opzioni_.Famiglia), ricevitore_(opzioni_.LimiteIntervalloUs) {
  ModCript::CalcolaTabelleProtocollo(opzioni_.Criptato, tx_, rx_);
  // Assumed until the first bytes arrive and the real line settings are read.
  baudCliente_ = opzioni_.BaudEcu;
}

SimulatoreEcu::~SimulatoreEcu() { Ferma(); }

bool SimulatoreEcu::Avvia(std::string* errore) {
  if (InFunzione()) return true;
  if (!opzioni_.FileImpostazioni.empty()) {
    std::string e;
    auto d = CaricaDefinizioni(opzioni_.FileImpostazioni, e);
    if (!d) {
      if (errore) *errore = e;
      return false;
    }
    // Definitions are loaded before the lock is taken, so a slow or failed read holds nobody up
    // and leaves the model as it was.
    std::lock_guard l(mutex_);
    modello_.ImpostaDefinizioni(*d);
  }
  if (!pty_.Apri(errore)) return false;
  sveglia_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (sveglia_ < 0) {
    if (errore) *errore = std::string("eventfd: ") + std::strerror(errno);
    pty_.Chiudi();
    return false;
  }
  ferma_ = false;
  thread_ = std::thread([this] { Ciclo(); });
  return true;
}

void SimulatoreEcu::Ferma() {
  if (thread_.joinable()) {
    {
      std::lock_guard l(mutex_);
      ferma_ = true;
    }
    // The thread may be waiting without a deadline, so setting ferma_ alone would not end it.
    Sveglia();
    thread_.join();
  }
  // Only after the join, since the thread polls this descriptor and the port.
  if (sveglia_ >= 0) close(sveglia_);
  sveglia_ = -1;
  // Only links that still lead to this simulator's port: another may own them now.
  for (const std::string& voce : collegamenti_) {
    // Has to come before the port is closed below, while its path can still be compared.
    if (Collegamento(voce) == pty_.PercorsoSlave()) {
      unlink(voce.c_str());
      unlink((voce + ".description").c_str());
      unlink((voce + ".serial").c_str());
    }
  }
  collegamenti_.clear();
  pty_.Chiudi();
}

void SimulatoreEcu::Sveglia() {
  if (sveglia_ < 0) return;
  uint64_t uno = 1;
  ssize_t w = write(sveglia_, &uno, sizeof(uno));
  (void)w;
}

bool SimulatoreEcu::CollegaCom(const std::string& cartella, int numero, std::string* errore) {
  if (!pty_.Aperto()) {
    if (errore) *errore = "the simulator is not started";
    return false;
  }
  std::string voce = cartella + "/COM" + std::to_string(numero);
  if (!CreaCollegamento(pty_.PercorsoSlave(), voce, errore)) return false;
  collegamenti_.push_back(voce);
  return true;
}

bool SimulatoreEcu::CollegaFtdi(const std::string& cartella, int indice, const std::string& descrizione,
                                const std::string& seriale, std::string* errore) {
  if (!pty_.Aperto()) {
    if (errore) *errore = "the simulator is not started";
    return false;
  }
  std::string voce = cartella + "/FT" + std::to_string(indice);
  auto testo = [&](const std::string& file, const std::string& contenuto) {
    if (contenuto.empty()) {
      // An empty text removes the file a former port may have left, so its old value isn't taken
      // for this one.
      unlink(file.c_str());
      return true;
    }
    return Piattaforma::ScriviFileAtomico(file, contenuto + "\n", errore);
  };
  // Written ahead of the link, so whoever finds the port finds its texts as well.
  if (!testo(voce + ".description", descrizione) || !testo(voce + ".serial", seriale)) return false;
  if (!CreaCollegamento(pty_.PercorsoSlave(), voce, errore)) return false;
  collegamenti_.push_back(voce);
  return true;
}

void SimulatoreEcu::AggiungiGuasto(const RegolaGuasto& regola) {
  std::lock_guard l(mutex_);
  regole_.Aggiungi(regola);
}

void SimulatoreEcu::GuastoProssime(const Guasto& g, int volte) { AggiungiGuasto({std::nullopt, volte, g}); }

void SimulatoreEcu::GuastoComando(uint8_t comando, const Guasto& g, int volte) {
  AggiungiGuasto({comando, volte, g});
}

void SimulatoreEcu::GuastoSempre(const Guasto& g) { AggiungiGuasto({std::nullopt, -1, g}); }

void SimulatoreEcu::RimuoviGuasti() {
  std::lock_guard l(mutex_);
  regole_.Svuota();
}

void SimulatoreEcu::ImpostaMuto(bool muto) {
  std::lock_guard l(mutex_);
  muto_ = muto;
}

void SimulatoreEcu::ImpostaCriptato(bool criptato) {
  std::lock_guard l(mutex_);
  opzioni_.Criptato = criptato;
  // Applies to bytes received or queued from now on; replies already in the queue keep the
  // encoding they were given in Programma.
  ModCript::CalcolaTabelleProtocollo(criptato, tx_, rx_);
}

void SimulatoreEcu::ImpostaCadenza(bool cadenza) {
  std::lock_guard l(mutex_);
  opzioni_.Cadenza = cadenza;
}

void SimulatoreEcu::ImpostaRitardoRisposta(int64_t us) {
  std::lock_guard l(mutex_);
  opzioni_.RitardoRispostaUs = us;
}

void SimulatoreEcu::Accedi(const std::function<void(ModelloEcu&)>& f) {
  std::lock_guard l(mutex_);
  // f runs on the caller's thread, and the simulator's thread waits for the lock until it returns,
  // so a long f delays replies.
  f(modello_);
}

std::string SimulatoreEcu::DatiBlocco(int numero) {
  std::lock_guard l(mutex_);
  return modello_.DatiBlocco(numero);
}

bool SimulatoreEcu::ImpostaDatiBlocco(int numero, std::string_view dati) {
  std::lock_guard l(mutex_);
  return modello_.ImpostaDatiBlocco(numero, dati);
}

std::vector<Scambio> SimulatoreEcu::Scambi() const {
  std::lock_guard l(mutex_);
  return {scambi_.begin(), scambi_.end()};
}

size_t SimulatoreEcu::NumeroScambi() const {
  std::lock_guard l(mutex_);
  // Counts entries already dropped for space too: 5 cleared, then 120 received with room for 100,
  // gives 25 + 100 - 5 = 120.
  return static_cast<size_t>(primoScambio_ + scambi_.size() - baseAzzera_);
}

void SimulatoreEcu::AzzeraScambi() {
  std::lock_guard l(mutex_);
  // Numbers are never reused, so reply bytes still queued for a cleared exchange find no entry
  // instead of a wrong one.
  primoScambio_ += scambi_.size();
  scambi_.clear();
  baseAzzera_ = primoScambio_;
  conclusi_ = 0;
}

bool SimulatoreEcu::AttendiScambi(size_t n, int64_t attesaUs) const {
  std::unique_lock l(mutex_);
  // conclusi_ restarts at AzzeraScambi, so n is counted from there. The result is false when the
  // time runs out first.
  return cambiato_.wait_for(l, std::chrono::microseconds(attesaUs), [&] { return conclusi_ >= n; });
}

uint64_t SimulatoreEcu::ByteScartati() const {
  std::lock_guard l(mutex_);
  return ricevitore_.ByteScartati();
}

uint64_t SimulatoreEcu::ByteFuoriLinea() const {
  std::lock_guard l(mutex_);
  return fuoriLinea_;
}

uint64_t SimulatoreEcu::ByteNonScritti() const {
  std::lock_guard l(mutex_);
  return nonScritti_;
}

Scambio* SimulatoreEcu::Voce(uint64_t numero) {
  // Entries that were cleared or pushed out give null; callers must expect it.
  if (numero < primoScambio_ || numero >= primoScambio_ + scambi_.size()) return nullptr;
  return &scambi_[static_cast<size_t>(numero - primoScambio_)];
}

int64_t SimulatoreEcu::TempoByteUs() const {
  // Start bit, 8 data bits, stop bit.
  return baudCliente_ > 0 ? static_cast<int64_t>(std::llround(10e6 / baudCliente_)) : 0;
}

void SimulatoreEcu::Ciclo() {
  // Wake-ups to the microsecond: the line's byte times are a quarter of a millisecond.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  prctl(PR_SET_NAME, NOME_THREAD, 0UL, 0UL, 0UL);
  uint8_t buf[4096];
  for (;;) {
    int64_t scadenza = -1;
    {
      std::lock_guard l(mutex_);
      if (ferma_) return;
      // The queue is in time order, so its front is the earliest departure.
      if (!uscita_.empty()) scadenza = uscita_.front().Quando;
      if (auto r = ricevitore_.ProssimaScadenza()) scadenza = scadenza < 0 ? *r : std::min(scadenza, *r);
    }
    pollfd p[2] = {{pty_.Master(), POLLIN, 0}, {sveglia_, POLLIN, 0}};
    timespec attesa{};
    timespec* pa = nullptr;
    // With no deadline pa stays null and ppoll waits until something arrives. An overdue one gives
    // a zero wait.
    if (scadenza >= 0) {
      int64_t resto = std::max<int64_t>(0, scadenza - Ora());
      attesa.tv_sec = static_cast<time_t>(resto / 1000000);
      attesa.tv_nsec = static_cast<long>((resto % 1000000) * 1000);
      pa = &attesa;
    }
    int r = ppoll(p, 2, pa, nullptr);
    // After EINTR revents are still the zeros set above, so the turn goes on to the work that is
    // due.
    if (r < 0 && errno != EINTR) {
      Piattaforma::Dormi(1000);
      continue;
    }
    if (p[1].revents & POLLIN) {
      uint64_t v;
      // Empties the counter; otherwise ppoll would return at once from then on.
      ssize_t n = read(sveglia_, &v, sizeof(v));
      (void)n;
    }
    if (p[0].revents & POLLIN) {
      ssize_t n = read(pty_.Master(), buf, sizeof(buf));
      if (n > 0) Ricevuti(buf, static_cast<size_t>(n), Ora());
    } else if (p[0].revents & (POLLHUP | POLLERR)) {
      Piattaforma::Dormi(1000);  // cannot happen while the slave is held; never spin
    }
    // Taken only now because Ricevuti takes the same lock itself.
    std::lock_guard l(mutex_);
    ricevitore_.Scadenza(Ora());
    ScriviDovuti(Ora());
  }
}

void SimulatoreEcu::Ricevuti(const uint8_t* b, size_t n, int64_t ora) {
  Piattaforma::ImpostazioniSeriale linea;
  const bool lineaNota = pty_.LineaSlave(linea);
  std::lock_guard l(mutex_);
  if (lineaNota && linea.Baud > 0) baudCliente_ = linea.Baud;
  if (opzioni_.ControlloLinea && lineaNota) {
    // At 38400 baud, 3 % allows a difference of 1152.
    double scarto = std::fabs(static_cast<double>(linea.Baud) - opzioni_.BaudEcu) / opzioni_.BaudEcu;
    if (scarto > 0.03) {
      // On a real line these would be framing errors: nothing the receiver can use.
      fuoriLinea_ += n;
      ricevitore_.Azzera();
      return;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // Tested for each byte, because a Rispondi within this loop can set ingoiare_, and the rest of
    // the same read then belongs to the stuck receiver.
    if (ingoiare_ > 0) {
      Ingoia(rx_[b[i]], ora);
    } else if (auto t = ricevitore_.Aggiungi(rx_[b[i]], ora)) {
      Rispondi(std::move(*t), ora);
    }
  }
}

Scambio& SimulatoreEcu::NuovaVoce(std::string richiesta, std::vector<int64_t> tempi, bool checksumValido,
                                  uint64_t& numero) {
  // Taken before the push, so it is the number the new entry gets.
  numero = primoScambio_ + scambi_.size();
  Scambio s;
  s.Richiesta = std::move(richiesta);
  s.TempiRichiesta = std::move(tempi);
  s.ChecksumValido = checksumValido;
  scambi_.push_back(std::move(s));
  // At least one entry is kept, so the new one isn't dropped and the returned reference stays
  // valid.
  while (scambi_.size() > std::max<size_t>(1, opzioni_.MassimoScambi)) {
    scambi_.pop_front();
    ++primoScambio_;
  }
  return scambi_.back();
}

void SimulatoreEcu::Concludi(Scambio& voce) {
  voce.Concluso = true;
  ++conclusi_;
  cambiato_.notify_all();
}

void SimulatoreEcu::Rispondi(TramaRicevuta&& t, int64_t ora) {
  uint64_t numero = 0;
  Scambio& voce = NuovaVoce(t.Byte, std::move(t.Tempi), t.ChecksumValido, numero);
  // A silent ECU still logs the request and concludes it, so AttendiScambi doesn't wait for a
  // reply that won't come.
  if (muto_ || ora < mutoFinoA_) return Concludi(voce);

  // The receiver delivers frames of at least 5 bytes, so index 3 exists.
  const uint8_t cmd = static_cast<uint8_t>(t.Byte[3]);
  std::vector<PezzoUscita> pezzi;
  bool riavvio = false;
  // A frame with a bad checksum gets status 255 without reaching the model or using up a fault
  // rule.
  if (!t.ChecksumValido) {
    RispostaEcu r;
    r.Esito = 255;
    pezzi = CostruisciUscita(cmd, r, nullptr, modello_.EsitoBoot());
  } else {
    // Fetched before the model runs, since the fault decides whether the request is carried out at
    // all.
    std::optional<Guasto> g = regole_.Prendi(cmd);
    const bool esegui = g ? g->RichiestaEseguita() : true;
    RispostaEcu r;
    if (esegui) r = modello_.Esegui(t.Byte);
    voce.Eseguita = esegui;
    voce.ConGuasto = g.has_value();
    riavvio = esegui && r.Riavvio;
    pezzi = CostruisciUscita(cmd, r, g ? &*g : nullptr, modello_.EsitoBoot());
    if (g && g->RicevitoreBloccato > 0) {
      // Counts from the next byte on. The command is kept because the swallowed bytes are answered
      // under it.
      ingoiare_ = g->RicevitoreBloccato;
      comandoBloccato_ = cmd;
      voceIngoiata_.reset();
    }
  }
  Programma(pezzi, numero, voce, ora, riavvio);
}

// The bytes a stuck receiver takes for the rest of a frame; the last one completes it,
// and it is answered with status 255. They are one exchange of the transcript.
void SimulatoreEcu::Ingoia(uint8_t b, int64_t ora) {
  // The entry may have been cleared or pushed out since the last byte; a new one then takes the
  // rest.
  Scambio* voce = voceIngoiata_ ? Voce(*voceIngoiata_) : nullptr;
  uint64_t numero = voceIngoiata_.value_or(0);
  if (!voce) {
    voce = &NuovaVoce({}, {}, false, numero);
    voceIngoiata_ = numero;
  }
  voce->Richiesta.push_back(static_cast<char>(b));
  voce->TempiRichiesta.push_back(ora);
  if (--ingoiare_ > 0) return;
  voceIngoiata_.reset();
  if (muto_ || ora < mutoFinoA_) return Concludi(*voce);
  RispostaEcu r;
  r.Esito = 255;
  voce->ConGuasto = true;
  Programma(CostruisciUscita(comandoBloccato_, r, nullptr, modello_.EsitoBoot()), numero, *voce, ora, false);
}

void SimulatoreEcu::Programma(const std::vector<PezzoUscita>& pezzi, uint64_t numero, Scambio& voce, int64_t ora,
                              bool riavvio) {
  if (pezzi.empty()) return Concludi(voce);
  int64_t inizio = ora + opzioni_.RitardoRispostaUs;
  // A reply never overtakes one still leaving: it starts no earlier than the last queued byte.
  if (!uscita_.empty()) inizio = std::max(inizio, uscita_.back().Quando);
  // Zero without pacing: the bytes then leave together, apart from the pauses between pieces.
  const double usPerByte = opzioni_.Cadenza && baudCliente_ > 0 ? 10e6 / baudCliente_ : 0.0;
  int64_t pause = 0;
  int64_t ultimo = inizio;
  size_t k = 0;
  for (const PezzoUscita& pezzo : pezzi) {
    pause += pezzo.PausaPrimaUs;
    for (char c : pezzo.Byte) {
      const auto chiaro = static_cast<uint8_t>(c);
      // Each byte leaves when its last bit has crossed the line.
      ++k;
      // Worked out from the byte count, not by adding rounded steps, so errors don't pile up: at
      // 38400 baud ten bytes take 2604 us, not 2600.
      ultimo = inizio + pause + std::llround(static_cast<double>(k) * usPerByte);
      // Holds the encoded byte for the line and the plain one for the transcript.
      uscita_.push_back({tx_[chiaro], chiaro, ultimo, numero});
    }
  }
  // Pieces without bytes leave nothing for ScriviDovuti to conclude, so it is done here.
  if (k == 0) return Concludi(voce);
  // The silence of a restart begins when the last byte has left, so this reply still goes out
  // whole.
  if (riavvio) mutoFinoA_ = ultimo + opzioni_.RitardoRiavvioUs;
}

// Bytes leave on an absolute schedule, so a late wake-up catches up and the reply ends
// when the line would end it. (A USB adapter on the tool's side hands bytes over in
// bunches anyway.)
void SimulatoreEcu::ScriviDovuti(int64_t ora) {
  if (uscita_.empty() || uscita_.front().Quando > ora) return;
  uint8_t buf[512];
  size_t n = 0;
  // Past 512 bytes the rest waits for the next turn of Ciclo, which comes at once as those bytes
  // are already due.
  while (n < sizeof(buf) && n < uscita_.size() && uscita_[n].Quando <= ora) {
    buf[n] = uscita_[n].Filo;
    ++n;
  }
  ssize_t w;
  do {
    w = write(pty_.Master(), buf, n);
  } while (w < 0 && errno == EINTR);
  const size_t scritti = w > 0 ? static_cast<size_t>(w) : 0;
  const int64_t dopo = Ora();
  // What the line could not take now is lost, as on a wire nobody listens to.
  for (size_t i = 0; i < n; ++i) {
    ByteInUscita b = uscita_.front();
    uscita_.pop_front();
    // Null when the entry is gone; the byte was sent all the same.
    Scambio* s = Voce(b.Scambio);
    if (i >= scritti) ++nonScritti_;
    if (s && i < scritti) {
      s->Risposta.push_back(static_cast<char>(b.Chiaro));
      s->TempiRisposta.push_back(dopo);
    }
    // Bytes of one exchange lie together in the queue, so an empty queue or another number next
    // means this was its last. Lost bytes count too, so a reply nobody took still concludes.
    const bool ultimoDelloScambio = uscita_.empty() || uscita_.front().Scambio != b.Scambio;
    if (s && ultimoDelloScambio && !s->Concluso) {
      s->Concluso = true;
      ++conclusi_;
      cambiato_.notify_all();
    }
  }
}

}  // namespace SimEcu
