#include "launcher/ModCom.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/TramaEcu.h"
#include "common/platform/DispositiviFtdi.h"
#include "common/platform/PortaSeriale.h"

namespace Corvane {
namespace {

std::string Maiuscolo(std::string_view s) {
  std::string u(s);
  for (char& c : u) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return u;
}

std::string Rifila(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

// A whole number; a fractional part rounds to the even neighbour.
std::optional<int64_t> Intero(std::string_view v, int64_t minimo, int64_t massimo) {
  auto n = Numeri::LeggiNumero(v, ".");
  if (!n) return std::nullopt;
  const Numeri::Campo campo{static_cast<int32_t>(std::clamp<int64_t>(minimo, INT32_MIN, INT32_MAX)),
                            static_cast<int32_t>(std::clamp<int64_t>(massimo, INT32_MIN, INT32_MAX))};
  const std::optional<int32_t> r = Numeri::InteroNelCampo(*n, Numeri::Regola::Pari, campo);
  if (!r) return std::nullopt;
  return *r;
}

constexpr int64_t MIN32 = std::numeric_limits<int32_t>::min();
constexpr int64_t MAX32 = std::numeric_limits<int32_t>::max();

// Value lines of the keys the bridge reads and the launcher passes over.
int RigheDaSaltare(const std::string& chiave) {
  static const char* const una[] = {"[MOLATTESAGLOBALE]", "[IDLE_USEC]", "[NUMRESEND]",
                                    "[LOG]",              "[APPEND LOG]", "[SOLO USB]"};
  for (const char* k : una) {
    if (chiave == k) return 1;
  }
  return chiave == "[MSG]" ? 8 : 0;
}

void ImpostaProtocollo(const ImpostazioniComStrumento& s) { ModCript::ImpostaTabelleProtocollo(s.ModoProtocollo == 1); }

std::string SulFilo(std::string_view richiesta) {
  std::string tx(richiesta);
  for (char& c : tx) c = static_cast<char>(ModCript::TabellaTx()[static_cast<uint8_t>(c)]);
  return tx;
}

void DalFilo(const uint8_t* b, size_t n, std::string& risposta) {
  for (size_t i = 0; i < n; ++i) risposta.push_back(static_cast<char>(ModCript::TabellaRx()[b[i]]));
}

}  // namespace

namespace ModCom {

bool LeggiSetComStrumento(const std::string& percorso, ImpostazioniComStrumento& s) {
  s = ImpostazioniComStrumento();
  if (!ModGlobFunct::EsisteFile(percorso)) return false;
  auto letto = ModCript::LeggiFileImpostazioni(percorso);
  if (!letto) return true;
  const std::vector<std::string>& righe = *letto;
  const size_t n = righe.size();
  for (size_t i = 0; i < n;) {
    const std::string chiave = Maiuscolo(righe[i]);
    const bool nota = chiave == "[SETPORT,BAUDRATE,BIT,STOPBIT,PARITY]" || chiave == "[ATTESABYTETX_USEC]" ||
                      chiave == "[ATTESAGLOBALE_USEC]" || chiave == "[DCB_FBITFIELDS]" || chiave == "[CRIPT PROTO]" ||
                      chiave == "[FIRMWARE]" || chiave == "[VERSIONEECUFAULT]";
    if (!nota) {
      const int salta = RigheDaSaltare(chiave);
      i += salta == 0 ? 1 : static_cast<size_t>(salta) + 1;
      continue;
    }
    if (i + 1 >= n) break;  // a key on the last line: nothing to take
    const std::string v = Rifila(righe[i + 1]);
    if (chiave == "[SETPORT,BAUDRATE,BIT,STOPBIT,PARITY]") {
      std::vector<std::string> parti;
      size_t inizio = 0;
      for (size_t k = 0; k <= v.size(); ++k) {
        if (k == v.size() || v[k] == ',') {
          parti.push_back(v.substr(inizio, k - inizio));
          inizio = k + 1;
        }
      }
      if (auto b = Intero(parti[0], MIN32, MAX32)) s.BaudRate = static_cast<int32_t>(*b);
      uint8_t* campi[] = {&s.BitDati, &s.BitStop, &s.Parita};
      for (size_t p = 1; p < parti.size() && p <= 3; ++p) {
        if (auto b = Intero(parti[p], 0, 255)) *campi[p - 1] = static_cast<uint8_t>(*b);
      }
    } else if (chiave == "[ATTESABYTETX_USEC]") {
      if (auto t = Intero(v, std::numeric_limits<int64_t>::min() / 2, std::numeric_limits<int64_t>::max() / 2))
        s.AttesaByteTxUsec = static_cast<double>(*t);
    } else if (chiave == "[ATTESAGLOBALE_USEC]") {
      if (auto t = Intero(v, std::numeric_limits<int64_t>::min() / 2, std::numeric_limits<int64_t>::max() / 2))
        s.AttesaGlobaleUsec = static_cast<double>(*t);
    } else if (chiave == "[DCB_FBITFIELDS]") {
      if (auto f = Intero(v, MIN32, MAX32)) s.DcbFlagBits = static_cast<int32_t>(*f);
    } else if (chiave == "[CRIPT PROTO]") {
      s.ModoProtocollo = v == "1" ? 1 : v == "2" ? 2 : 0;
    } else if (chiave == "[FIRMWARE]") {
      s.FirmwareAttesi.push_back(ModGlobFunct::ConvertiEsadecimaleInTesto(v));
    } else {  // "[VersioneEcuFault]"
      s.VersioniEcuFault.push_back(ModGlobFunct::ConvertiEsadecimaleInTesto(v));
      s.VersioniEcuFaultPresenti = true;
    }
    i += 2;
  }
  return true;
}

std::string RichiestaIdentificazione(int32_t modoProtocollo) {
  const size_t dati = modoProtocollo == 2 ? 11 : 54;
  return TramaEcu::Richiesta(CMD_READ_FIRMWARE, std::string(dati, '\0'));
}

std::vector<std::string> ParoleRisposta(std::string_view testo) {
  std::vector<std::string> parole(4);
  if (testo.size() <= 12) return parole;
  std::string_view resto = testo.substr(12);
  size_t inizio = 0;
  for (size_t w = 0; w < 4; ++w) {
    size_t spazio = resto.find(' ', inizio);
    parole[w] = std::string(resto.substr(inizio, spazio == std::string_view::npos ? std::string_view::npos : spazio - inizio));
    if (spazio == std::string_view::npos) break;
    inizio = spazio + 1;
  }
  return parole;
}

bool RispostaCorrisponde(std::string_view risposta, const ImpostazioniComStrumento& s) {
  if (s.VersioniEcuFaultPresenti) {
    for (const std::string& f : s.VersioniEcuFault) {
      if (risposta == f) return true;
    }
  }
  const std::vector<std::string> r = ParoleRisposta(risposta);
  for (const std::string& f : s.FirmwareAttesi) {
    if (f.size() <= 12) continue;
    const std::vector<std::string> a = ParoleRisposta(f);
    if (!r[1].empty() && !r[2].empty() && !a[1].empty() && !a[2].empty() && r[1] == a[1] && r[2] == a[2]) return true;
  }
  return false;
}

int32_t SondaCentralinaCom(const std::string& fileSetCom, StatoSonde& stato) {
  ImpostazioniComStrumento& s = stato.Impostazioni;
  LeggiSetComStrumento(fileSetCom, s);
  ImpostaProtocollo(s);
  const std::string tx = SulFilo(RichiestaIdentificazione(s.ModoProtocollo));
  ModMain::RaccogliPorteCom(stato);

  for (size_t k = 1; k < stato.ElencoPorteCom.size(); ++k) {
    const int32_t numero = stato.ElencoPorteCom[k].Numero;
    Piattaforma::PortaSeriale porta;
    if (porta.Apri(numero) != Piattaforma::EsitoSeriale::Ok) continue;
    // The set-up's results are not looked at: a port that opens is probed anyway.
    Piattaforma::ImpostazioniSeriale linea;
    porta.LeggiImpostazioni(linea);
    linea.Baud = s.BaudRate;
    linea.BitDati = s.BitDati;
    linea.BitStop = s.BitStop;
    linea.Parita = s.Parita;
    if (s.DcbFlagBits != 0) linea.Flag = static_cast<uint32_t>(s.DcbFlagBits);
    porta.Imposta(linea);
    Piattaforma::TempiSeriale tempi;
    tempi.IntervalloLettura = 5;
    tempi.MoltiplicatoreLettura = 0;
    tempi.CostanteLettura = 0;
    tempi.MoltiplicatoreScrittura = 5;
    tempi.CostanteScrittura = 50;
    porta.ImpostaTempi(tempi);
    Piattaforma::StatoCodaSeriale coda;
    if (porta.Stato(coda) == Piattaforma::EsitoSeriale::Ok && coda.InIngresso > 0) {
      std::vector<uint8_t> scarto(coda.InIngresso);
      size_t letti = 0;
      porta.LeggiEntro(scarto.data(), scarto.size(), letti, 0);
    }
    size_t scritti = 0;
    if (porta.Scrivi(tx.data(), tx.size(), scritti) != Piattaforma::EsitoSeriale::Ok) continue;
    ModLingue::AttendiMicrosecondi(s.AttesaGlobaleUsec);
    if (porta.Stato(coda) != Piattaforma::EsitoSeriale::Ok || coda.InIngresso == 0) continue;
    std::vector<uint8_t> buf(coda.InIngresso);
    size_t letti = 0;
    porta.LeggiEntro(buf.data(), buf.size(), letti, 0);
    std::string risposta;
    DalFilo(buf.data(), letti, risposta);
    if (RispostaCorrisponde(risposta, s)) return numero;  // the port closes as it goes
  }
  return -1;
}

int32_t SondaCentralinaUsb(const std::string& fileSetCom, StatoSonde& stato) {
  ImpostazioniComStrumento& s = stato.Impostazioni;
  LeggiSetComStrumento(fileSetCom, s);
  ImpostaProtocollo(s);
  const std::string richiesta = RichiestaIdentificazione(s.ModoProtocollo);

  uint32_t numero = 0;
  if (Piattaforma::DispositiviFtdi::Conta(numero) != Piattaforma::FT_OK || numero == 0) return -1;

  // Every device that opens and takes its set-up joins the probe; the others stay out.
  std::vector<std::unique_ptr<Piattaforma::DispositivoFtdi>> dispositivi(numero);
  for (uint32_t i = 0; i < numero; ++i) {
    auto d = std::make_unique<Piattaforma::DispositivoFtdi>();
    bool ok = d->Apri(i) == Piattaforma::FT_OK;
    ok = ok && d->ImpostaBaud(static_cast<uint32_t>(s.BaudRate)) == Piattaforma::FT_OK;
    ok = ok && d->ImpostaCaratteristiche(s.BitDati, s.BitStop, s.Parita) == Piattaforma::FT_OK;
    ok = ok && d->ImpostaControlloFlusso(Piattaforma::FlussoFtdi::Nessuno, 0, 0) == Piattaforma::FT_OK;
    ok = ok && d->ImpostaTempi(50, 50) == Piattaforma::FT_OK;
    ok = ok && d->ImpostaCaratteri(0x7E, false, 0, false) == Piattaforma::FT_OK;
    ok = ok && d->Svuota(Piattaforma::SvuotaFtdi::Ricezione | Piattaforma::SvuotaFtdi::Trasmissione) ==
                   Piattaforma::FT_OK;
    if (ok) dispositivi[i] = std::move(d);  // else closed as it goes
  }

  // All bytes to device 0, then to device 1, ..., each followed by the byte gap.
  for (auto& d : dispositivi) {
    if (!d) continue;
    for (char c : richiesta) {
      const uint8_t b = ModCript::TabellaTx()[static_cast<uint8_t>(c)];
      uint32_t scritti = 0;
      d->Scrivi(&b, 1, scritti);
      ModLingue::AttendiMicrosecondi(s.AttesaByteTxUsec);
    }
  }

  ModLingue::AttendiMicrosecondi(s.AttesaGlobaleUsec);

  int32_t risultato = -1;
  for (uint32_t i = 0; i < numero; ++i) {
    auto& d = dispositivi[i];
    if (!d) continue;
    uint32_t inCoda = 0;
    if (d->StatoCoda(inCoda) != Piattaforma::FT_OK || inCoda < 1) continue;
    std::vector<uint8_t> buf(inCoda);
    uint32_t letti = 0;
    d->Leggi(buf.data(), inCoda, letti);
    std::string risposta;
    DalFilo(buf.data(), letti, risposta);
    if (RispostaCorrisponde(risposta, s)) {
      risultato = static_cast<int32_t>(i);
      break;
    }
  }
  for (auto& d : dispositivi) {
    if (d) d->Chiudi();
  }
  return risultato;
}

}  // namespace ModCom

namespace ModMain {

void RaccogliPorteCom(StatoSonde& stato) {
  const bool riuscito = ModPorte::RaccogliPorte(stato.ElencoPorteCom, 99, !stato.ErroreElencoMostrato);
  if (!riuscito) stato.ErroreElencoMostrato = true;
}

}  // namespace ModMain

}  // namespace Corvane
