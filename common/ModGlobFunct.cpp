#include "common/ModGlobFunct.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/Numeri.h"
#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/AttesaDescrittore.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/platform/Processi.h"
#include "common/platform/Sistema.h"

namespace {

PompaMessaggi* g_pompa = nullptr;
std::string g_separatore = ",";

// Dispatches events for up to us microseconds when there is a pump, else sleeps.
void ElaboraOppureDormi(int64_t us) {
  if (us < 0) us = 0;
  if (PompaMessaggi* p = Pompa::Attuale()) {
    p->ElaboraMessaggi(us);
  } else {
    Piattaforma::Dormi(us);
  }
}

// Waits until the monotonic clock passes the deadline, keeping events flowing; the
// whole time is slept in the event wait (a timer at the deadline), never spun.
void AttendiFinoA(double scadenza) {
  for (;;) {
    double ora = ModGlobFunct::LeggiTempoMicrosecondi();
    if (ora > scadenza) return;
    // Rounded up, so that the last stretch ends at the deadline, not just short of it.
    ElaboraOppureDormi(std::max<int64_t>(1, static_cast<int64_t>(std::ceil(scadenza - ora))));
  }
}

int ValoreCifra(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

namespace {

// The default kept wait: each wait goes to the pump in use when it runs (so it never
// holds on to a pump that is gone), or sleeps on the descriptor without one.
class AttesaIngressoPompa final : public AttesaIngresso {
 public:
  explicit AttesaIngressoPompa(int descrittore) : descrittore_(descrittore) {}
  void Attendi(int64_t massimoUs) override {
    if (PompaMessaggi* p = Pompa::Attuale())
      p->ElaboraMessaggiFinoAIngresso(massimoUs, descrittore_);
    else
      Piattaforma::AttendiLeggibile(descrittore_, massimoUs);
  }

 private:
  int descrittore_;
};

}  // namespace

std::unique_ptr<AttesaIngresso> PompaMessaggi::CreaAttesaIngresso(int descrittore) {
  return std::make_unique<AttesaIngressoPompa>(descrittore);
}

namespace Pompa {
PompaMessaggi* Attuale() { return g_pompa; }
void Imposta(PompaMessaggi* pompa) { g_pompa = pompa; }

TrattieniIngresso::TrattieniIngresso() : pompa_(g_pompa) {
  if (pompa_) pompa_->IniziaTrattenuta();
}
TrattieniIngresso::~TrattieniIngresso() {
  if (pompa_) pompa_->FinisciTrattenuta();
}

bool IngressoTrattenuto() { return g_pompa && g_pompa->InTrattenuta(); }

void AFineTrattenuta(std::function<void()> chiamata) {
  if (g_pompa)
    g_pompa->AFineTrattenuta(std::move(chiamata));
  else
    chiamata();
}

void ServiInAttesa() {
  if (g_pompa) g_pompa->ServiInAttesa();
}
}  // namespace Pompa

namespace ModGlobFunct {

double LeggiTempoMicrosecondi() { return static_cast<double>(Piattaforma::MicrosecondiMonotoni()); }

int NumeroFetteAttesa(double t) {
  if (t <= 2000) return 0;
  int64_t n = Numeri::ScalaArrotondaPari(t / 1000.0, 0);
  if (n < 2) n = 2;
  int fette = 0;
  do {
    ++fette;
    n -= 2;
  } while (n >= 2);
  return fette;
}

void AttendiMicrosecondi(double t) {
  double inizio = LeggiTempoMicrosecondi();
  int fette = NumeroFetteAttesa(t);
  for (int i = 0; i < fette; ++i) {
    if (PompaMessaggi* p = Pompa::Attuale()) p->ElaboraMessaggi(0);
    // A slice never runs past the deadline: the start was taken before the slices.
    double resto = inizio + t - LeggiTempoMicrosecondi();
    if (resto <= 0) break;
    Piattaforma::Dormi(std::min<int64_t>(2000, static_cast<int64_t>(resto)));
  }
  if (t <= 0) {
    if (PompaMessaggi* p = Pompa::Attuale()) p->ElaboraMessaggi(0);
    return;
  }
  AttendiFinoA(inizio + t);
}

void AttendiSecondi(double s) {
  double inizio = LeggiTempoMicrosecondi();
  if (s <= 0) {
    ElaboraOppureDormi(0);
    return;
  }
  AttendiFinoA(inizio + s * 1e6);
}

bool EsisteFile(std::string_view percorso) { return Piattaforma::FileLeggibile(percorso); }
bool EsisteCartella(std::string_view percorso) { return Piattaforma::CartellaEsiste(percorso); }

bool CreaCartella(std::string_view percorso, std::string* errore) {
  if (EsisteCartella(percorso)) return true;
  return Piattaforma::CreaCartella(percorso, errore);
}

std::string EstraiCartellaPadre(std::string_view percorso) {
  size_t separatori = 0;
  size_t ultimo = std::string_view::npos;
  for (size_t i = 0; i < percorso.size(); ++i) {
    if (percorso[i] == '\\' || percorso[i] == '/') {
      ++separatori;
      ultimo = i;
    }
  }
  if (separatori < 2) return {};
  return std::string(percorso.substr(0, ultimo));
}

std::string ConvertiEsadecimaleInTesto(std::string_view esadecimale) {
  std::string s(esadecimale);
  if (s.size() % 2) s.insert(0, "0");
  std::string out;
  out.reserve(s.size() / 2);
  for (size_t i = 0; i < s.size(); i += 2) {
    int a = ValoreCifra(s[i]);
    int b = ValoreCifra(s[i + 1]);
    if (a < 0 || b < 0) return {};
    out.push_back(static_cast<char>(a * 16 + b));
  }
  return out;
}

std::string ConvertiTestoInEsadecimale(std::string_view testo) {
  static const char* cifre = "0123456789ABCDEF";
  std::string out;
  out.reserve(testo.size() * 2);
  for (unsigned char c : testo) {
    out.push_back(cifre[c >> 4]);
    out.push_back(cifre[c & 15]);
  }
  return out;
}

std::vector<uint8_t> ConvertiTestoInByte(std::string_view testo) {
  if (testo.empty()) return {0};
  return std::vector<uint8_t>(testo.begin(), testo.end());
}

bool CopiaTestoInVettoreByte(std::string_view testo, std::vector<uint8_t>& vettore) {
  if (testo.empty()) return false;
  vettore.assign(testo.begin(), testo.end());
  return true;
}

bool CopiaTestoInVettore(std::string_view testo, std::vector<uint8_t>& vettore) {
  return CopiaTestoInVettoreByte(testo, vettore);
}

bool ConvertiByteInTesto(std::span<const uint8_t> vettore, std::string& testo) {
  testo.assign(vettore.begin(), vettore.end());
  return !vettore.empty();
}

bool CopiaVettoreInTesto(std::span<const uint8_t> vettore, std::string& testo) {
  return ConvertiByteInTesto(vettore, testo);
}

const std::string& SeparatoreDecimale() { return g_separatore; }
void ImpostaSeparatoreDecimale(std::string separatore) { g_separatore = std::move(separatore); }

std::string FormattaNumero(double v, int32_t decimali, int32_t cifreIntere) {
  return FormattaNumero(v, decimali, cifreIntere, g_separatore);
}

std::string FormattaNumero(double v, int32_t decimali, int32_t cifreIntere, std::string_view separatore) {
  if (decimali < 0) decimali = 0;
  if (decimali > 15) decimali = 15;
  if (cifreIntere <= 0) cifreIntere = 1;
  int64_t n = Numeri::ScalaArrotondaGiu(v, decimali);
  uint64_t a = n < 0 ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
  std::string s = std::to_string(a);
  size_t minimo = static_cast<size_t>(decimali) + static_cast<size_t>(cifreIntere);
  if (s.size() < minimo) s.insert(0, minimo - s.size(), '0');
  if (decimali > 0) s = s.substr(0, s.size() - decimali) + std::string(separatore) + s.substr(s.size() - decimali);
  if (n < 0) s.insert(0, "-");
  return s;
}

std::string FormattaMillesimi(int32_t millesimi, int32_t decimali) {
  return FormattaMillesimi(millesimi, decimali, g_separatore);
}

std::string FormattaMillesimi(int32_t millesimi, int32_t decimali, std::string_view separatore) {
  if (decimali < 0) decimali = 0;
  if (decimali > 3) decimali = 3;
  int64_t v = millesimi;
  uint64_t a = v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
  std::string s = std::to_string(a);
  if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
  std::string risultato = s.substr(0, s.size() - 3);
  if (decimali > 0) risultato += std::string(separatore) + s.substr(s.size() - 3, static_cast<size_t>(decimali));
  if (v < 0) risultato.insert(0, "-");
  return risultato;
}

std::string LeggiImpostazioneLocale(int32_t, int32_t elemento) { return Piattaforma::ElementoLocaleUtente(elemento); }

std::string NomeVersioneWindows(int32_t piattaforma, int32_t maggiore, int32_t minore, const std::string& nomeAttuale) {
  switch (piattaforma) {
    case 0: return "Win32s on Windows 3.1";
    case 1:
      if (minore == 0) return "Windows 95";
      if (minore == 90) return "Windows ME";
      return "Windows 98";
    case 2:
      if (maggiore == 3) return "Windows NT 3.5";
      if (maggiore == 4) return "Windows NT 4.0";
      if (maggiore == 5 && minore == 0) return "Windows 2000";
      if (maggiore == 5 && minore == 1) return "Windows XP";
      if (maggiore == 5 && minore == 2) return "Windows Server 2003";
      if (maggiore == 6 && minore == 0) return "Windows Vista/Server 2008";
      if (maggiore == 6 && minore == 1) return "Windows 7/Server 2008 R2";
      if (maggiore == 6 && minore == 2) return "Windows 8/Server 2012 R2";
      return "Windows NT";
    default: return nomeAttuale;
  }
}

std::string LeggiVersioneWindows(RecVersioneWindows& versione) {
  Piattaforma::VersioneSistema v;
  if (!Piattaforma::LeggiVersioneSistema(v)) return "Unable to identify your version of Windows.";
  versione.IdPiattaforma = -1;
  versione.Nome = v.Nome;
  versione.Versione = std::to_string(v.Maggiore) + "." + std::to_string(v.Minore);
  versione.Build = std::to_string(v.Build & 0xFFFF);
  versione.ServicePack = v.Rilascio;
  return {};
}

std::vector<std::string> ElencaProcessi() {
  std::vector<std::string> nomi;
  auto processi = Piattaforma::ElencaProcessi();
  if (processi.empty()) return nomi;
  nomi.reserve(processi.size() + 1);
  for (auto& p : processi) nomi.push_back(std::move(p.Nome));
  nomi.emplace_back();
  return nomi;
}

std::string TestoErrore(const std::string& a, const std::string& b, int64_t numero, const std::string& descrizione,
                        bool erroreSistema) {
  std::string testo = b + "Error" + a + ":" + "\r";
  if (numero != 0 && (erroreSistema || numero != 3146)) {
    testo += "\r";
    if (numero >= 0 && numero < 100000) {
      testo += std::to_string(numero);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%08X", static_cast<uint32_t>(numero));
      testo += " = &H";
      testo += buf;
    }
    testo += " - " + descrizione;
  }
  return testo;
}

void MostraErrore(const std::string& a, const std::string& b, bool erroreSistema, const ErroreRuntime& errore) {
  int64_t numero = erroreSistema ? errno : errore.Numero;
  std::string descrizione = erroreSistema ? std::string() : errore.Descrizione;
  Messaggi::Mostra(TestoErrore(a, b, numero, descrizione, erroreSistema), PulsantiMessaggio::Ok,
                   IconaMessaggio::Avviso, Messaggi::TitoloProgramma() + ": Error");
}

std::string CopiaSelezioneGriglia(const SelezioneGriglia& g) {
  auto cella = [&](int r, int c) { return g.Cella ? g.Cella(r, c) : std::string(); };
  int c1 = std::min(g.Col, g.ColSel), c2 = std::max(g.Col, g.ColSel);
  int r1 = std::min(g.Row, g.RowSel), r2 = std::max(g.Row, g.RowSel);
  std::string t = "\t";
  for (int c = c1; c <= c2; ++c) t += cella(0, c) + (c == c2 ? "\r\n" : "\t");
  for (int r = r1; r <= r2; ++r) {
    t += cella(r, 0) + "\t";
    for (int c = c1; c <= c2; ++c) {
      t += cella(r, c);
      if (c < c2) t += "\t";
      else t += (r == r2) ? "\t" : "\r\n";
    }
  }
  return t;
}

std::vector<std::string_view> DividiCampi(std::string_view testo, char separatore) {
  std::vector<std::string_view> campi;
  size_t inizio = 0;
  for (;;) {
    const size_t fine = testo.find(separatore, inizio);
    campi.push_back(testo.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio));
    if (fine == std::string_view::npos) break;
    inizio = fine + 1;
  }
  return campi;
}

std::vector<std::string> ElementiComboDaElenco(std::string_view elenco, int32_t divisore) {
  std::vector<std::string> voci;
  if (elenco.empty()) return voci;
  for (std::string_view campo : DividiCampi(elenco, '|')) {
    std::string voce(campo);
    if (divisore != 0) {
      if (auto n = Numeri::LeggiNumero(voce, g_separatore)) voce = Numeri::TestoBreve(*n / divisore, g_separatore);
    }
    voci.push_back(std::move(voce));
  }
  return voci;
}

std::string CampoDelimitato(std::string_view riga) {
  auto senzaSpazi = [](std::string_view t) {
    const size_t a = t.find_first_not_of(" \t");
    if (a == std::string_view::npos) return std::string_view{};
    return t.substr(a, t.find_last_not_of(" \t") - a + 1);
  };
  const std::string_view s = senzaSpazi(riga);
  if (s.size() >= 2 && s.front() == '"') {
    const size_t chiusa = s.find('"', 1);
    if (chiusa != std::string_view::npos) return std::string(s.substr(1, chiusa - 1));
  }
  return std::string(senzaSpazi(s.substr(0, s.find(','))));
}

}  // namespace ModGlobFunct

namespace ModLingue {

void AttendiMicrosecondi(double t) {
  double inizio = ModGlobFunct::LeggiTempoMicrosecondi();
  if (t <= 0) {
    if (PompaMessaggi* p = Pompa::Attuale()) p->ElaboraMessaggi(0);
    return;
  }
  AttendiFinoA(inizio + t);
}

std::string ConvertiStringaTerminata(std::span<const uint8_t> vettoreDaUno) {
  std::string s;
  size_t n = std::min<size_t>(vettoreDaUno.size(), 255);
  for (size_t i = 0; i < n && vettoreDaUno[i] != 0; ++i) s.push_back(static_cast<char>(vettoreDaUno[i]));
  return s;
}

}  // namespace ModLingue
