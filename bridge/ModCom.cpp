#include "bridge/ModCom.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"

namespace Ponte::ModCom {
namespace {

std::string_view Rifila(std::string_view s) {
  size_t i = 0, j = s.size();
  while (i < j && (s[i] == ' ' || s[i] == '\t')) ++i;
  while (j > i && (s[j - 1] == ' ' || s[j - 1] == '\t')) --j;
  return s.substr(i, j - i);
}

std::string Maiuscolo(std::string_view s) {
  std::string u(s);
  for (char& ch : u) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return u;
}

// A whole-number value line: blanks around it allowed, a fractional part rounded
// (halves to even); nothing when it is not a number or leaves [minimo, massimo].
std::optional<int64_t> LeggiIntero(std::string_view riga, int64_t minimo = INT32_MIN, int64_t massimo = INT32_MAX) {
  auto v = Numeri::LeggiNumero(riga, ".");
  if (!v) return std::nullopt;
  const Numeri::Campo campo{static_cast<int32_t>(std::clamp<int64_t>(minimo, INT32_MIN, INT32_MAX)),
                            static_cast<int32_t>(std::clamp<int64_t>(massimo, INT32_MIN, INT32_MAX))};
  const std::optional<int32_t> r = Numeri::InteroNelCampo(*v, Numeri::Regola::Pari, campo);
  if (!r) return std::nullopt;
  return *r;
}

bool Acceso(std::string_view riga) { return Rifila(riga) == "1"; }

std::vector<std::string_view> Dividi(std::string_view s, char sep) {
  std::vector<std::string_view> parti;
  size_t inizio = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parti.push_back(s.substr(inizio, i - inizio));
      inizio = i + 1;
    }
  }
  return parti;
}

// The largest period whose value in µs still fits 32 bits.
constexpr int64_t PERIODO_MASSIMO_MS = 2147483;

std::string PercorsoHandle(const ContestoPonte& c) { return c.Cartella + "\\Handle.ini"; }

}  // namespace

bool LeggiSetCom(ContestoPonte& c, const std::string& percorso) {
  // The trace switches and the protocol mode keep what they hold until their key is read.
  ImpostazioniCom& s = c.Impostazioni;
  int16_t logAttivo = s.LogAttivo, appendLog = s.AppendLog;
  int32_t modoProtocollo = s.ModoProtocollo;
  s = ImpostazioniCom{};
  s.LogAttivo = logAttivo;
  s.AppendLog = appendLog;
  s.ModoProtocollo = modoProtocollo;
  c.PortaCom = 0;
  c.TabellaPolling.assign(1, RecMessaggioPolling{});

  bool letto = false;
  size_t chiaviLette = 0;
  std::optional<std::vector<std::string>> righe;
  if (::ModGlobFunct::EsisteFile(percorso)) righe = ModCript::LeggiFileImpostazioni(percorso);
  if (righe) {
    const std::vector<std::string>& r = *righe;
    const size_t n = r.size();
    auto riga = [&](size_t k) -> const std::string* { return k < n ? &r[k] : nullptr; };
    auto intero = [&](size_t k, auto& campo, int64_t minimo, int64_t massimo) {
      if (const std::string* l = riga(k)) {
        if (auto v = LeggiIntero(*l, minimo, massimo)) campo = static_cast<std::remove_reference_t<decltype(campo)>>(*v);
      }
    };
    bool primaVoce = true;
    size_t k = 0;
    while (k < n) {
      const std::string chiave = Maiuscolo(r[k]);
      ++chiaviLette;
      if (chiave == "[SETPORT,BAUDRATE,BIT,STOPBIT,PARITY]") {
        if (const std::string* l = riga(k + 1)) {
          auto parti = Dividi(Rifila(*l), ',');
          if (parti.size() > 0) { if (auto v = LeggiIntero(parti[0])) s.Baud = static_cast<int32_t>(*v); }
          if (parti.size() > 1) { if (auto v = LeggiIntero(parti[1], 0, 255)) s.BitDati = static_cast<uint8_t>(*v); }
          if (parti.size() > 2) { if (auto v = LeggiIntero(parti[2], 0, 255)) s.BitStop = static_cast<uint8_t>(*v); }
          if (parti.size() > 3) { if (auto v = LeggiIntero(parti[3], 0, 255)) s.Parita = static_cast<uint8_t>(*v); }
        }
        k += 1;
      } else if (chiave == "[ATTESABYTETX_USEC]") {
        intero(k + 1, s.AttesaByteTx_usec, INT32_MIN, INT32_MAX);
        k += 1;
      } else if (chiave == "[ATTESAGLOBALE_USEC]") {
        intero(k + 1, s.AttesaGlobale_usec, INT32_MIN, INT32_MAX);
        k += 1;
      } else if (chiave == "[MOLATTESAGLOBALE]") {
        intero(k + 1, s.MolAttesaGlobale, INT32_MIN, INT32_MAX);
        k += 1;
      } else if (chiave == "[IDLE_USEC]") {
        intero(k + 1, s.Idle_usec, INT32_MIN, INT32_MAX);
        k += 1;
      } else if (chiave == "[NUMRESEND]") {
        intero(k + 1, s.NumResend, INT16_MIN, INT16_MAX);
        k += 1;
      } else if (chiave == "[DCB_FBITFIELDS]") {
        intero(k + 1, s.DCB_fBitFields, INT32_MIN, INT32_MAX);
        k += 1;
      } else if (chiave == "[LOG]") {
        if (const std::string* l = riga(k + 1)) s.LogAttivo = Acceso(*l) ? -1 : 0;
        k += 1;
      } else if (chiave == "[ATTESAPIPE_USEC]") {
        // Its value line is looked at again as a possible key (a number matches none).
        intero(k + 1, s.AttesaPipe_usec, INT32_MIN, INT32_MAX);
      } else if (chiave == "[APPEND LOG]") {
        if (const std::string* l = riga(k + 1)) s.AppendLog = Acceso(*l) ? -1 : 0;
        k += 1;
      } else if (chiave == "[FIRMWARE]") {
        k += 1;
      } else if (chiave == "[CRIPT PROTO]") {
        if (const std::string* l = riga(k + 1)) {
          std::string_view v = Rifila(*l);
          s.ModoProtocollo = v == "1" ? 1 : v == "2" ? 2 : 0;
        }
        k += 1;
      } else if (chiave == "[AUTOSPEGNIMENTO_USEC]") {
        intero(k + 1, s.AutoSpegnimento_usec, INT32_MIN, INT32_MAX);
        k += 1;
      } else if (chiave == "[MSG]") {
        RecMessaggioPolling e;
        intero(k + 1, e.Id, INT32_MIN, INT32_MAX);
        if (const std::string* l = riga(k + 2)) e.Nome = *l;
        if (const std::string* l = riga(k + 3)) e.Comando = ::ModGlobFunct::ConvertiEsadecimaleInTesto(*l);
        if (const std::string* l = riga(k + 4)) e.Abilitato = Acceso(*l) ? -1 : 0;
        intero(k + 5, e.PeriodoMs, 0, PERIODO_MASSIMO_MS);
        intero(k + 6, e.ProfonditaLog, INT32_MIN, INT32_MAX);
        // Line 7 belongs to the main tool's reader (the block's variables).
        if (const std::string* l = riga(k + 8)) e.SoloCache = Acceso(*l) ? -1 : 0;
        size_t indice = 0;
        if (primaVoce) {
          c.TabellaPolling[0] = std::move(e);
          primaVoce = false;
        } else {
          c.TabellaPolling.push_back(std::move(e));
          indice = c.TabellaPolling.size() - 1;
        }
        AzzeraLogMessaggio(c, indice);
        k += 8;
      } else {
        --chiaviLette;
      }
      k += 1;
    }
    letto = true;
  }
  // Running on the defaults is fine, but not unannounced: one line (trace and
  // standard error) names the file and why.
  if (chiaviLette == 0) {
    std::string motivo = righe ? std::string("it holds no setting") : Piattaforma::MotivoFileIllegibile(percorso);
    if (motivo.empty()) motivo = "it cannot be read";
    Messaggi::Mostra(percorso + ": " + motivo + "; the default settings are used");
  }
  c.AttesaGlobaleCorrente = s.AttesaGlobale_usec;
  return letto;
}

uint64_t LeggiLimiteTraccia(const std::string& percorso) {
  uint64_t kb = LIMITE_TRACCIA_KB;
  if (!::ModGlobFunct::EsisteFile(percorso)) return kb * 1024;
  const auto righe = ModCript::LeggiFileImpostazioni(percorso);
  if (!righe) return kb * 1024;
  for (size_t k = 0; k + 1 < righe->size(); ++k) {
    if (Maiuscolo((*righe)[k]) != "[MAXLOG_KB]") continue;
    if (auto v = LeggiIntero((*righe)[k + 1], 0, INT32_MAX)) kb = static_cast<uint64_t>(*v);
  }
  return kb * 1024;
}

void ScriviLogRxTx(ContestoPonte& c, std::string_view etichetta, std::string_view testo) {
  c.Traccia.ScriviLogRxTx(etichetta, testo);
}

void AzzeraLogMessaggio(ContestoPonte& c, size_t indice) {
  if (indice >= c.TabellaPolling.size()) return;
  RecMessaggioPolling& e = c.TabellaPolling[indice];
  e.Log.clear();
  e.RecordResidui = e.ProfonditaLog;
}

void ScriviFileHandle(ContestoPonte& c, int32_t handle) { c.Handle.Scrivi(PercorsoHandle(c), handle); }

void AzzeraFileHandle(ContestoPonte& c) { c.Handle.Azzera(PercorsoHandle(c)); }

void FileHandleVerificaChiusura(ContestoPonte& c) {
  int32_t nostro = 0;
  std::string errore;
  if (!c.Handle.HandleNostro(PercorsoHandle(c), nostro, &errore)) {
    Messaggi::Mostra("FileHandleVerificaChiusura: " + errore);
    return;
  }
  if (nostro != 0 && ChiudiHandleTenuto(c, nostro)) AzzeraFileHandle(c);
}

}  // namespace Ponte::ModCom
