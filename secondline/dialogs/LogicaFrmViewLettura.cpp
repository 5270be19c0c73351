// The viewer's readers: the kind of a data file, the rpm constant and the samples of a
// trace (in windows of FINESTRA characters), and the samples of a text sample file.

#include <cmath>
#include <fstream>
#include <optional>
#include <utility>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "secondline/dialogs/LogicaFrmView.h"
#include "secondline/dialogs/TestoFrmView.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"

namespace {

using MessaggiFileZU740::IdMessaggioFile;
using Id = IdMessaggioFile;
using TestoFrmView::Elemento;

// Sets a flag for the time of a read, whatever way the read ends.
class Durante {
 public:
  explicit Durante(bool& flag) : flag_(flag) { flag_ = true; }
  ~Durante() { flag_ = false; }
  Durante(const Durante&) = delete;
  Durante& operator=(const Durante&) = delete;

 private:
  bool& flag_;
};

// The file's lines one by one (CR LF or LF), without reading it whole: a line is held
// to its first LogicaFrmView::FINESTRA characters (the rest passed over), so a file
// without line ends is never taken into memory whole.
class LettoreRighe {
 public:
  explicit LettoreRighe(std::string_view percorso) : file_(Piattaforma::PercorsoNativo(percorso), std::ios::binary) {}
  bool Aperto() const { return file_.is_open(); }
  bool Prossima(std::string& riga) {
    riga.clear();
    std::streambuf* b = file_.rdbuf();
    if (!file_.is_open() || b == nullptr) return false;
    int ch = b->sbumpc();
    if (ch == std::char_traits<char>::eof()) return false;
    for (; ch != std::char_traits<char>::eof() && ch != '\n'; ch = b->sbumpc()) {
      if (static_cast<int64_t>(riga.size()) < LogicaFrmView::FINESTRA) riga.push_back(static_cast<char>(ch));
    }
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    return true;
  }

 private:
  std::ifstream file_;
};

// conteggio characters from the 0-based offset (fewer at the end of the file); the
// file's length in lunghezza. False when the file cannot be opened or read.
bool LeggiParte(std::string_view percorso, int64_t offset, int64_t conteggio, std::string& testo, int64_t& lunghezza) {
  std::ifstream f(Piattaforma::PercorsoNativo(percorso), std::ios::binary | std::ios::ate);
  if (!f.is_open()) return false;
  lunghezza = static_cast<int64_t>(f.tellg());
  if (lunghezza < 0) return false;
  testo.clear();
  if (offset >= lunghezza || conteggio <= 0) return true;
  const int64_t n = std::min(conteggio, lunghezza - offset);
  testo.resize(static_cast<size_t>(n));
  f.seekg(offset);
  f.read(testo.data(), n);
  if (f.gcount() != n) return false;
  return true;
}

// A sample time: a number (the writer writes whole milliseconds) that a 64-bit count
// of milliseconds holds; a stamp beyond that is no time.
std::optional<double> Tempo(std::string_view testo) {
  const std::optional<double> t = Numeri::LeggiNumero(testo, ".");
  if (!t || !(std::fabs(*t) < 9.2e18)) return std::nullopt;
  return t;
}

int64_t Intero(double v) { return static_cast<int64_t>(Numeri::ArrotondaPari(v)); }

// The kind a line decides, if any.
std::optional<TipoFileDati> TipoDellaRiga(std::string_view riga) {
  if (riga.empty()) return std::nullopt;
  const std::string_view e2 = Elemento(riga, 2), e3 = Elemento(riga, 3);
  if (e2.empty() || e3.empty()) return std::nullopt;
  if (e2 == "T" && e3.substr(0, 4) == "4102") return TipoFileDati::Traccia;
  if (e2 == "|" && Elemento(riga, 4) == "|") return TipoFileDati::FileTesto;
  return std::nullopt;
}

// The items of a comma-separated text as a sequential reader takes them: a quoted
// item loses its quotes (what follows it up to the next comma or line end is passed
// over), an unquoted one its blanks around; a line end ends an item too.
class LettoreElementi {
 public:
  explicit LettoreElementi(std::string_view testo) : t_(testo) {}
  size_t Posizione() const { return p_; }
  bool Fine() const { return p_ >= t_.size(); }
  std::string_view Prossimo() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t')) ++p_;
    std::string_view elemento;
    if (p_ < t_.size() && t_[p_] == '"') {
      const size_t fine = t_.find('"', p_ + 1);
      const size_t f = fine == std::string_view::npos ? t_.size() : fine;
      elemento = t_.substr(p_ + 1, f - p_ - 1);
      p_ = std::min(t_.size(), f + 1);
      while (p_ < t_.size() && t_[p_] != ',' && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
    } else {
      const size_t inizio = p_;
      while (p_ < t_.size() && t_[p_] != ',' && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
      elemento = ModGlobFunct::Rifila(t_.substr(inizio, p_ - inizio), " \t");
    }
    SaltaSeparatore();
    return elemento;
  }
  // The rest of the current line, and past its end.
  std::string_view RestoRiga() {
    const size_t inizio = p_;
    while (p_ < t_.size() && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
    const std::string_view riga = t_.substr(inizio, p_ - inizio);
    SaltaSeparatore();
    return riga;
  }

 private:
  void SaltaSeparatore() {
    if (p_ >= t_.size()) return;
    if (t_[p_] == ',') {
      ++p_;
    } else if (t_[p_] == '\r') {
      ++p_;
      if (p_ < t_.size() && t_[p_] == '\n') ++p_;
    } else if (t_[p_] == '\n') {
      ++p_;
    }
  }
  std::string_view t_;
  size_t p_ = 0;
};

// What a read builds before it replaces the store.
struct Lettura {
  std::vector<RecCampioneLive> Campioni;
  int64_t TempoInizio = 0;
  int64_t TempoFine = 0;

  void Aggiungi(RecCampioneLive campione, int64_t tempo) {
    if (Campioni.empty()) TempoInizio = tempo;
    TempoFine = tempo;
    Campioni.push_back(std::move(campione));
  }
};

}  // namespace

// ---- kind -----------------------------------------------------------------------------

TipoFileDati LogicaFrmView::RiconosciTipoFile(std::string_view percorso) {
  LettoreRighe righe(percorso);
  if (!righe.Aperto()) return TipoFileDati::Nessuno;
  std::string riga;
  while (righe.Prossima(riga)) {
    if (const std::optional<TipoFileDati> tipo = TipoDellaRiga(riga)) return *tipo;
  }
  return TipoFileDati::Nessuno;
}

TipoFileDati LogicaFrmView::ApriFileDati(const std::string& percorso, int direzione) {
  if (LetturaInCorso) return TipoFileDati::Nessuno;
  TipoFileDati tipo = TipoFileDati::Nessuno;
  {
    Durante lettura(LetturaInCorso);
    c_.Orologio.ElaboraMessaggi(0);
    RigheScartate = 0;
    tipo = RiconosciTipoFile(percorso);
    if (tipo == TipoFileDati::Traccia) {
      CaricaCostantiRxTx(percorso);
      CaricaLogRxTx(percorso, direzione);
    } else if (tipo == TipoFileDati::FileTesto) {
      CaricaFileTesto(percorso);
    }
  }
  const std::string file = MessaggiFileZU740::Percorso(percorso);
  const std::string scartate = RigheScartate > 0 ? MessaggiFileZU740::Testo(c_, Id::VistaRigheScartate,
                                                                            {file, std::to_string(RigheScartate)})
                                                 : std::string();
  if (tipo == TipoFileDati::Nessuno || campioniLetti_ == 0) {
    // A file of no kind is not read: what was shown stays, and the box says which.
    const bool tenuto = tipo == TipoFileDati::Nessuno && !FileVisualizzato.empty() && campioniLetti_ > 0;
    std::string testo = tenuto ? MessaggiFileZU740::Testo(c_, Id::VistaNessunCampioneTenuto,
                                                          {file, MessaggiFileZU740::Percorso(FileVisualizzato)})
                               : MessaggiFileZU740::Testo(c_, Id::VistaNessunCampione, {file});
    if (!scartate.empty()) testo += "\r\n" + scartate;
    Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Informazione, "View");
  } else if (!scartate.empty()) {
    Messaggi::Mostra(scartate, PulsantiMessaggio::Ok, IconaMessaggio::Avviso, "View");
  }
  return tipo;
}

TipoFileDati LogicaFrmView::ApriFile(const std::string& percorso) {
  const TipoFileDati tipo = ApriFileDati(percorso, 0);
  if (tipo != TipoFileDati::Nessuno) {
    FileVisualizzato = percorso;
    Titolo = TitoloPer(percorso);
  }
  return tipo;
}

// ---- traces ---------------------------------------------------------------------------

void LogicaFrmView::CaricaCostantiRxTx(const std::string& percorso) {
  if (!FileExists(percorso)) return;
  c_.Dati.CostanteGiri = COSTANTE_GIRI_TRACCIA;
  // The key is sought only near the start: a few kilobytes hold every item that
  // begins within the first 1000 characters and the line after it.
  std::string testo;
  int64_t lunghezza = 0;
  if (!LeggiParte(percorso, 0, 64 * 1024, testo, lunghezza)) return;
  LettoreElementi elementi(testo);
  while (!elementi.Fine()) {
    const std::string_view elemento = elementi.Prossimo();
    if (elemento == "[K_gm]") {
      const std::string_view valore = elementi.RestoRiga();
      if (const std::optional<double> v = Numeri::LeggiNumero(valore, ",")) {
        c_.Dati.CostanteGiri = *v;
      } else {
        Messaggi::Mostra("CaricaCostantiRxTx_Err: " + MessaggiFileZU740::Testo(c_, Id::VistaKgmNonNumero,
                                                                               {MessaggiFileZU740::Percorso(percorso),
                                                                                MessaggiFileZU740::Stampabile(valore)}),
                         PulsantiMessaggio::Ok, IconaMessaggio::Critico);
      }
      return;
    }
    if (elemento.empty()) continue;
    if (elementi.Posizione() > 1000) return;
  }
}

bool LogicaFrmView::RigaR(std::string_view riga) {
  if (riga.size() < 183) return false;
  if (Elemento(riga, 2) != "R") return false;
  const std::string_view terzo = Elemento(riga, 3);
  return terzo.size() >= 182 && terzo.substr(6, 2) == "0C";
}

bool LogicaFrmView::DecodificaCampioneRxTx(std::string_view terzoElemento, RecCampioneLive& campione) const {
  if (terzoElemento.empty()) return false;
  const std::string_view esadecimale = terzoElemento.substr(0, terzoElemento.size() - 1);
  if (esadecimale.empty() || esadecimale.size() % 2 != 0) return false;
  const std::string trama = ModGlobFunct::ConvertiEsadecimaleInTesto(esadecimale);
  if (trama.size() != esadecimale.size() / 2 || trama.size() < 3) return false;
  if (static_cast<uint8_t>(trama[2]) != trama.size() - 2) return false;
  if (ModBlck::CalcolaXor(trama) != 0) return false;
  RecCampioneLive s;
  ModZU315::DecodificaCampiMem1(c_.Tabelle, c_.Dati.CostanteGiri, trama, s);
  // Filled only from a live reply.
  s.Riservato87 = 0;
  s.ErroriPresenti = 0;
  s.Byte90 = 0;
  s.TempoCampione = 0;
  campione = s;
  return true;
}

void LogicaFrmView::CaricaLogRxTx(const std::string& percorso, int direzione) {
  campioniLetti_ = 0;
  Campioni.assign(1, RecCampioneLive{});
  TempoInizio = TempoFine = 0;
  ErroriChecksum = 0;
  if (!FileExists(percorso)) return;
  if (MostraCaricamento) MostraCaricamento(true, "LOADING");

  // The time of the trace's first sample, wherever the window lies.
  TempoInizioFile = 0;
  {
    LettoreRighe righe(percorso);
    std::string riga;
    while (righe.Prossima(riga)) {
      if (!RigaR(riga)) continue;
      const std::string_view primo = Elemento(riga, 1);
      if (const std::optional<double> t = Tempo(primo.substr(std::min<size_t>(1, primo.size())))) {
        TempoInizioFile = Intero(*t);
        break;
      }
    }
  }
  c_.Orologio.ElaboraMessaggi(0);

  if (Piattaforma::PercorsoNativo(percorso) != Piattaforma::PercorsoNativo(fileFinestra_)) PosizioneFinestra = 1;
  fileFinestra_ = percorso;

  std::string testo;
  int64_t lunghezza = 0;
  for (;;) {
    int64_t l = 0;
    std::string t;
    if (LeggiParte(percorso, 0, 0, t, l)) {
      lunghezza = l;
      int64_t posizione = PosizioneFinestra;
      if (lunghezza > FINESTRA) {
        if (direzione == 1 && posizione + FINESTRA < lunghezza)
          posizione += FINESTRA;
        else if (direzione == -1)
          posizione = posizione - FINESTRA > 0 ? posizione - FINESTRA : 1;
      } else {
        posizione = 1;
      }
      if (LeggiParte(percorso, lunghezza > FINESTRA ? posizione - 1 : 0, lunghezza > FINESTRA ? FINESTRA : lunghezza,
                     testo, l)) {
        PosizioneFinestra = posizione;
        break;
      }
    }
    if (Messaggi::Mostra("CaricaLogRxTx_Err: " + MessaggiFileZU740::FileIllegibile(c_, percorso),
                         PulsantiMessaggio::RiprovaAnnulla, IconaMessaggio::Critico) != RispostaMessaggio::Riprova)
      return;
  }
  if (lunghezza > FINESTRA) {
    MostraPulsantiFinestra(true);
    PulsantiFinestra.SuccessivoAbilitato = PosizioneFinestra + FINESTRA < lunghezza;
    PulsantiFinestra.PrecedenteAbilitato = PosizioneFinestra >= FINESTRA;
  } else {
    MostraPulsantiFinestra(false);
  }

  Lettura letti;
  int64_t errori = 0;
  const std::vector<std::string_view> righe = TestoFrmView::DividiRighe(testo);
  for (size_t i = 1; i + 1 < righe.size(); ++i) {
    LasciaScorrereMessaggi("LOADING");
    const std::string_view riga = righe[i];
    if (!RigaR(riga)) continue;
    RecCampioneLive campione;
    const std::string_view primo = Elemento(riga, 1);
    const std::optional<double> t = Tempo(primo.substr(std::min<size_t>(1, primo.size())));
    if (!t || !DecodificaCampioneRxTx(Elemento(riga, 3), campione)) {
      ++errori;
      continue;
    }
    campione.TempoCampione = *t;
    letti.Aggiungi(std::move(campione), Intero(*t));
  }

  campioniLetti_ = static_cast<int64_t>(letti.Campioni.size());
  if (letti.Campioni.empty()) letti.Campioni.resize(1);
  Campioni = std::move(letti.Campioni);
  TempoInizio = letti.TempoInizio;
  TempoFine = letti.TempoFine;
  ErroriChecksum = errori;
  if (VistaEstesa && errori > 0)
    Messaggi::Mostra("Num checksum error: " + std::to_string(errori), PulsantiMessaggio::Ok, IconaMessaggio::Nessuna,
                     "View");
}

// ---- text sample files ----------------------------------------------------------------

void LogicaFrmView::CaricaFileTesto(const std::string& percorso) {
  constexpr int64_t CODA_REGISTRAZIONE = 50'000;
  campioniLetti_ = 0;
  RigheScartate = 0;
  Campioni.assign(1, RecCampioneLive{});
  TempoInizio = TempoFine = 0;
  if (!FileExists(percorso)) return;
  if (MostraCaricamento) MostraCaricamento(true, "LOADING");

  std::string testo;
  int64_t lunghezza = 0;
  bool letto = LeggiParte(percorso, 0, 0, testo, lunghezza);
  if (letto) {
    if (Registrazione && lunghezza > CODA_REGISTRAZIONE)
      letto = LeggiParte(percorso, lunghezza - CODA_REGISTRAZIONE - 1, CODA_REGISTRAZIONE, testo, lunghezza);
    else
      letto = LeggiParte(percorso, 0, lunghezza, testo, lunghezza);
  }
  if (!letto) {
    Messaggi::Mostra("CaricaFileTesto_Err: " + MessaggiFileZU740::FileIllegibile(c_, percorso), PulsantiMessaggio::Ok,
                     IconaMessaggio::Critico);
    return;
  }

  // Numbers with either separator: a file written under the other one still reads.
  const std::string separatore = ",";
  Lettura letti;
  int64_t tempo = 0;
  int64_t scartate = 0;
  const std::vector<std::string_view> righe = TestoFrmView::DividiRighe(testo);
  for (size_t i = 1; i + 1 < righe.size(); ++i) {
    LasciaScorrereMessaggi("LOADING");
    const std::string_view riga = righe[i];
    if (riga.find('|') == std::string_view::npos) {
      if (riga.size() > 3 && riga.front() == '>') {
        // A step that would take the time past what a double holds exactly (2^53 ms,
        // 285,000 years) is no step: the line is skipped as a malformed one.
        constexpr double TEMPO_MASSIMO = 9'007'199'254'740'992.0;
        const std::optional<double> passo = Numeri::LeggiNumero(ModGlobFunct::Rifila(riga.substr(1), " \t"),
                                                                separatore);
        const double nuovo = passo ? static_cast<double>(tempo) + std::trunc(*passo) : 0.0;
        if (passo && std::isfinite(nuovo) && std::fabs(nuovo) <= TEMPO_MASSIMO)
          tempo = static_cast<int64_t>(nuovo);
        else
          ++scartate;
      }
      continue;
    }
    // A value line: its first twelve fields.
    std::array<double, 12> v{};
    size_t campo = 0, inizio = 0;
    bool buona = true;
    while (campo < v.size() && inizio <= riga.size()) {
      const size_t bar = riga.find('|', inizio);
      const std::string_view testoCampo = riga.substr(
          inizio, bar == std::string_view::npos ? std::string_view::npos : bar - inizio);
      const std::optional<double> n = Numeri::LeggiNumero(ModGlobFunct::Rifila(testoCampo, " \t"), separatore);
      if (!n) {
        buona = false;
        break;
      }
      v[campo++] = *n;
      if (bar == std::string_view::npos) break;
      inizio = bar + 1;
    }
    if (!buona || campo < v.size()) {
      ++scartate;
      continue;
    }
    RecCampioneLive s;
    s.TempoGas.fill(v[0] / 1000);
    s.TempoBenzina.fill(v[1] / 1000);
    s.TempoIniezione3[0] = v[2] / 1000;
    s.TempoIniezione4[0] = v[3] / 1000;
    s.Rpm = v[4];
    s.PressioneGas = v[5];
    s.Pressione2 = v[6];
    s.TensioneSonda = static_cast<float>(v[7] / 1000);
    s.LetturaLivello1 = Numeri::InteroPari32(v[8]);
    s.TempRiduttore = v[9];
    s.TempGas = v[10];
    s.TensioneAlimentazione = v[11];
    s.TempoCampione = static_cast<double>(tempo);
    letti.Aggiungi(std::move(s), tempo);
  }

  campioniLetti_ = static_cast<int64_t>(letti.Campioni.size());
  if (letti.Campioni.empty()) letti.Campioni.resize(1);
  Campioni = std::move(letti.Campioni);
  TempoInizio = letti.TempoInizio;
  TempoFine = tempo;
  RigheScartate = scartate;
}
