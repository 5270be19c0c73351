#include "main/startup/PonteResiduo.h"

#include <cstdio>
#include <optional>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/platform/Processi.h"

namespace ModMain {
namespace {

// Between two looks at a bridge that was told to end.
constexpr double PASSO_ATTESA_US = 20000;

std::string Base(std::string_view cartellaRuntime, std::string_view percorsoPonte) {
  // FNV-1a of the bridge's path: one name per installation and brand.
  uint64_t h = 1469598103934665603ULL;
  for (char ch : percorsoPonte) {
    h ^= static_cast<uint8_t>(ch);
    h *= 1099511628211ULL;
  }
  char chiave[17];
  std::snprintf(chiave, sizeof chiave, "%016llx", static_cast<unsigned long long>(h));
  std::string nome(percorsoPonte.substr(percorsoPonte.find_last_of('/') + 1));
  return std::string(cartellaRuntime) + "/" + nome + "-" + chiave;
}

struct RegistroPonte {
  Piattaforma::IdProcesso Pid = 0;
  std::string Eseguibile;
  Piattaforma::IdUtente Utente = 0;
};

std::optional<RegistroPonte> LeggiRegistro(const std::string& percorso) {
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo)) return std::nullopt;
  RegistroPonte r;
  bool pid = false, exe = false, uid = false;
  size_t inizio = 0;
  while (inizio < testo.size()) {
    size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    std::string riga = testo.substr(inizio, fine - inizio);
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    inizio = fine + 1;
    auto numero = [&](size_t da) -> std::optional<long long> {
      if (da >= riga.size()) return std::nullopt;
      long long v = 0;
      for (size_t i = da; i < riga.size(); ++i) {
        if (riga[i] < '0' || riga[i] > '9' || v > 1000000000000LL) return std::nullopt;
        v = v * 10 + (riga[i] - '0');
      }
      return v;
    };
    if (riga.rfind("pid=", 0) == 0) {
      auto v = numero(4);
      if (!v || *v <= 1) return std::nullopt;
      r.Pid = static_cast<int32_t>(*v);  // the system keeps process ids in 32 bits
      pid = true;
    } else if (riga.rfind("uid=", 0) == 0) {
      auto v = numero(4);
      if (!v) return std::nullopt;
      r.Utente = static_cast<Piattaforma::IdUtente>(*v);
      uid = true;
    } else if (riga.rfind("exe=", 0) == 0) {
      r.Eseguibile = riga.substr(4);
      exe = !r.Eseguibile.empty();
    }
  }
  if (!pid || !exe || !uid) return std::nullopt;
  return r;
}

// The running process with this id, when it is the bridge the record names.
bool ProcessoDelRegistro(const RegistroPonte& r, std::string_view percorsoPonte) {
  if (r.Eseguibile != percorsoPonte || r.Utente != Piattaforma::UtenteCorrente()) return false;
  if (!Piattaforma::ProcessoEsiste(r.Pid)) return false;
  for (const auto& p : Piattaforma::ElencaProcessi()) {
    if (p.Pid != r.Pid) continue;
    return p.Utente == r.Utente && p.Percorso == r.Eseguibile;
  }
  return false;
}

}  // namespace

std::string PercorsoBloccoIstanza(std::string_view cartellaRuntime, std::string_view percorsoPonte) {
  return Base(cartellaRuntime, percorsoPonte) + ".lock";
}

std::string PercorsoRegistroPonte(std::string_view cartellaRuntime, std::string_view percorsoPonte) {
  return Base(cartellaRuntime, percorsoPonte) + ".pid";
}

EsitoPonteResiduo ChiudiPonteResiduo(std::string_view cartellaRuntime, std::string_view percorsoPonte,
                                     Piattaforma::BloccoFile& blocco, double attesaUs) {
  if (cartellaRuntime.empty() || percorsoPonte.empty()) return EsitoPonteResiduo::NessunPonte;
  switch (blocco.Acquisisci(PercorsoBloccoIstanza(cartellaRuntime, percorsoPonte))) {
    case Piattaforma::EsitoBlocco::Occupato: return EsitoPonteResiduo::AltraIstanza;
    case Piattaforma::EsitoBlocco::Errore: return EsitoPonteResiduo::NessunPonte;
    case Piattaforma::EsitoBlocco::Acquisito: break;
  }
  // The lock was free: whoever wrote the record has ended.
  const std::string file = PercorsoRegistroPonte(cartellaRuntime, percorsoPonte);
  if (!Piattaforma::FileLeggibile(file)) return EsitoPonteResiduo::NessunPonte;
  auto registro = LeggiRegistro(file);
  EsitoPonteResiduo esito = EsitoPonteResiduo::NessunPonte;
  if (registro && ProcessoDelRegistro(*registro, percorsoPonte) && Piattaforma::TerminaProcesso(registro->Pid)) {
    esito = EsitoPonteResiduo::PonteNonTerminato;
    double scadenza = ::ModGlobFunct::LeggiTempoMicrosecondi() + attesaUs;
    for (;;) {
      if (!Piattaforma::ProcessoEsiste(registro->Pid)) {
        esito = EsitoPonteResiduo::PonteTerminato;
        break;
      }
      if (::ModGlobFunct::LeggiTempoMicrosecondi() >= scadenza) break;
      ModLingue::AttendiMicrosecondi(PASSO_ATTESA_US);
    }
  }
  if (esito != EsitoPonteResiduo::PonteNonTerminato) Piattaforma::CancellaFile(file);
  return esito;
}

bool RegistraPonte(std::string_view cartellaRuntime, std::string_view percorsoPonte, Piattaforma::IdProcesso pid) {
  if (cartellaRuntime.empty() || pid <= 0) return false;
  std::string testo = "pid=" + std::to_string(pid) + "\nexe=" + std::string(percorsoPonte) +
                      "\nuid=" + std::to_string(Piattaforma::UtenteCorrente()) + "\n";
  return Piattaforma::ScriviFileAtomico(PercorsoRegistroPonte(cartellaRuntime, percorsoPonte), testo);
}

void CancellaRegistroPonte(std::string_view cartellaRuntime, std::string_view percorsoPonte) {
  if (cartellaRuntime.empty()) return;
  Piattaforma::CancellaFile(PercorsoRegistroPonte(cartellaRuntime, percorsoPonte));
}

}  // namespace ModMain
