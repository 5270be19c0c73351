/*
 * Turns the table file's lines into limits and picture numbers, and the block table's raw elements
 * into conditions, states and display texts. LeggiSezioni fills a LimitiDiagnosi that the caller
 * owns, parsing each line through Numeri and LeggiIntero; the other functions only read what they
 * are given. Nothing is kept between calls, so the order of calls matters only in that the limits
 * must be read before they are searched.
 */
#include "main/pages/diagnosis/LogicaDiagnosi.h"

#include <charconv>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"

namespace LogicaDiagnosi {

namespace {

// DividiCampi yields views, so the fields are copied into strings of their own before they are
// returned.
std::vector<std::string> Campi(const std::string& riga) {
  const std::vector<std::string_view> campi = ModGlobFunct::DividiCampi(riga, '|');
  return {campi.begin(), campi.end()};
}

// The first `n` fields of a line as numbers; nullopt when one is missing or no number.
std::optional<std::vector<int32_t>> Numeri(const std::string& riga, size_t n) {
  const std::vector<std::string> campi = Campi(riga);
  // Extra fields are allowed: with n = 2, "110|150|x" still gives 110 and 150.
  if (campi.size() < n) return std::nullopt;
  std::vector<int32_t> v;
  for (size_t i = 0; i < n; ++i) {
    const std::optional<int32_t> x = LeggiIntero(campi[i]);
    if (!x) return std::nullopt;
    v.push_back(*x);
  }
  return v;
}

std::string Danno(const char* sezione, size_t riga, const char* cosa) {
  return std::string(sezione) + " line " + std::to_string(riga + 1) + ": " + cosa;
}

}  // namespace

std::optional<int32_t> LeggiIntero(const std::string& campo) {
  size_t a = campo.find_first_not_of(" \t\r");
  size_t b = campo.find_last_not_of(" \t\r");
  if (a == std::string::npos) return std::nullopt;
  const char* inizio = campo.data() + a;
  const char* fine = campo.data() + b + 1;
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over first.
  if (*inizio == '+') ++inizio;
  int32_t v = 0;
  const auto r = std::from_chars(inizio, fine, v);
  // The whole field must be consumed: " +12 " gives 12, while "12a" stops early and "3000000000"
  // overflows, and both give nullopt.
  if (r.ec != std::errc() || r.ptr != fine) return std::nullopt;
  return v;
}

// Section keys are compared as whole strings, so a key line with a trailing blank or carriage
// return is not recognised. The outer loop does not jump over a section's rows; they are simply
// looked at again as possible keys.
std::vector<std::string> LeggiSezioni(const std::vector<std::string>& righe, LimitiDiagnosi& limiti) {
  std::vector<std::string> danni;
  const size_t n = righe.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string& chiave = righe[i];
    if (chiave == SEZIONE_IMMAGINI) {
      for (size_t r = 0; r < NUMERO_RIGHE; ++r) {
        // The position in the section fixes the row: if the third line is damaged, row 2 keeps its
        // old pictures and the fourth line still goes to row 3.
        const size_t k = i + 1 + r;
        if (k >= n) {
          danni.push_back(Danno(SEZIONE_IMMAGINI, k, "missing"));
          break;
        }
        const auto v = Numeri(righe[k], 3);
        if (!v) {
          danni.push_back(Danno(SEZIONE_IMMAGINI, k, "three picture numbers expected"));
          continue;
        }
        // All three numbers are checked before any is stored, so a row never ends up half changed.
        bool fuori = false;
        for (int32_t x : *v) fuori = fuori || x < 0 || x >= NUMERO_RIFERIMENTI;
        if (fuori) {
          danni.push_back(Danno(SEZIONE_IMMAGINI, k, "picture number outside 0..6"));
          continue;
        }
        limiti.Immagini[r] = std::array<int, 3>{(*v)[0], (*v)[1], (*v)[2]};
      }
    } else if (chiave == SEZIONE_SOGLIE) {
      for (size_t p = 0; p < limiti.Soglie.size(); ++p) {
        const size_t k = i + 1 + p;
        if (k >= n) {
          danni.push_back(Danno(SEZIONE_SOGLIE, k, "missing"));
          break;
        }
        const auto v = Numeri(righe[k], 2);
        if (!v) {
          danni.push_back(Danno(SEZIONE_SOGLIE, k, "minimum|maximum expected"));
          continue;
        }
        limiti.Soglie[p] = CoppiaSoglie{(*v)[0], (*v)[1]};
      }
    } else if (chiave == SEZIONE_PRESSIONE_INIZIO) {
      // The end line is looked for before any row is applied, which is why an unclosed section
      // changes nothing.
      size_t fine = i + 1;
      while (fine < n && righe[fine] != SEZIONE_PRESSIONE_FINE) ++fine;
      if (fine >= n) {
        danni.push_back(Danno(SEZIONE_PRESSIONE_INIZIO, i, "no end line"));
        continue;
      }
      // The rows replace the earlier ones entry by entry, as far as they go.
      size_t e = 0;
      for (size_t k = i + 1; k < fine; ++k) {
        const auto v = Numeri(righe[k], 3);
        if (!v) {
          danni.push_back(Danno(SEZIONE_PRESSIONE_INIZIO, k, "id|minimum|maximum expected"));
          continue;
        }
        const RigaPressione riga{(*v)[0], (*v)[1], (*v)[2]};
        if (e < limiti.Pressione.size())
          limiti.Pressione[e] = riga;
        else
          limiti.Pressione.push_back(riga);
        // Advances only for a good row, so here, unlike the picture rows, a damaged line leaves no
        // gap: the next good row takes its place. Earlier rows beyond the last new one remain.
        ++e;
      }
    }
  }
  return danni;
}

std::optional<RigaPressione> RigaDiPressione(const LimitiDiagnosi& limiti, int32_t id) {
  for (const RigaPressione& r : limiti.Pressione)
    if (r.Id == id) return r;
  return std::nullopt;
}

bool ChiaveAccesa(const ModelloEcu& m) { return (m.Valore(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::FLAG01_0) & 1) != 0; }
bool AllarmeDiagnosi(const ModelloEcu& m) {
  return (m.Valore(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::FLAG01_0) &
          ElementiBlocchi::TempoReale::BIT_ALLARME_DIAGNOSI) != 0;
}
bool MotoreAcceso(const ModelloEcu& m) {
  return m.Valore(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::PERIOD_GM) > 0;
}
bool CarburanteGas(const ModelloEcu& m) { return m.Valore(BLOCCO_STATO, ElementiBlocchi::Stato::CARBURANTE) != 0; }

// With the key off the fuel flag is ignored. Key on, engine stopped and fuel flag set give {1, 2,
// 6}; turning the key off gives {0, 2, 4}.
std::array<int, 3> RiferimentiReali(const ModelloEcu& m) {
  const bool chiave = ChiaveAccesa(m);
  return {chiave ? RIF_CHIAVE_ACCESA : RIF_CHIAVE_SPENTA, MotoreAcceso(m) ? RIF_MOTORE_ACCESO : RIF_MOTORE_FERMO,
          !chiave ? RIF_CARBURANTE_QUADRO_SPENTO : CarburanteGas(m) ? RIF_GAS : RIF_BENZINA};
}

std::optional<int> RiferimentoStatoIniettore(int32_t stato) {
  if (stato == 0 || stato == 1) return RIF_BENZINA;
  if (stato == 3) return RIF_GAS;
  return std::nullopt;
}

int16_t AzioneIniettore(int32_t stato) { return stato != 0 ? 0 : 3; }

int32_t StatoIniettore(const ModelloEcu& m, int k) {
  return m.Valore(BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::STATO_INIETTORE - k);
}

// Each step is stored back into a float, which keeps the rounding at single precision. A raw 400
// becomes 2000, then 1.953125, then 13125 mV.
float MillivoltBatteria(int32_t grezzo) {
  float v = static_cast<float>(grezzo) * 5.0f;
  v = v / 1024.0f;
  v = v * 6720.0f;
  return v;
}

// 13125 is 13.125 after the division; the half goes to the even digit, so the text is 13.12 with
// "." as separator.
std::string TestoMillesimi(double valore, const std::string& separatore) {
  return Numeri::TestoFisso(valore / 1000.0, 2, separatore);
}

std::string TitoloWizard(const std::string& titoloPrincipale, int riga, const std::string& titoloRiga) {
  return titoloPrincipale + " #" + std::to_string(riga + 1) + ": " + titoloRiga;
}

}  // namespace LogicaDiagnosi
