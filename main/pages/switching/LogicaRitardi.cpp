#include "main/pages/switching/LogicaRitardi.h"

#include <algorithm>
#include <cmath>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrameScrittura.h"

namespace LogicaRitardi {

namespace {

std::string Testo(int64_t v) { return std::to_string(v); }

std::optional<double> Numero(const std::string& testo) {
  return Numeri::LeggiNumero(testo, ModGlobFunct::SeparatoreDecimale());
}

}  // namespace

bool CelleDaBlocco(const RecBloccoEcu& blocco, Celle& celle) {
  bool uniforme = true;
  const int32_t n = blocco.NumeroVariabili();
  for (int k = 0; k < NUMERO_PAIA; ++k) {
    const size_t i = static_cast<size_t>(k);
    if (2 * k < n) celle.Temperature[i] = Testo(blocco.Valore(2 * k));
    if (2 * k + 1 < n)
      celle.Ritardi[i] = Testo(static_cast<int64_t>(Numeri::ArrotondaPari(blocco.Valore(2 * k + 1) / 1000.0)));
    else
      uniforme = false;
    if (k >= 1 && celle.Ritardi[i] != celle.Ritardi[i - 1]) uniforme = false;
  }
  return uniforme;
}

std::optional<int32_t> Intero(const std::string& testo) {
  const std::optional<double> v = Numero(testo);
  if (!v || *v != std::floor(*v) || std::fabs(*v) > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(*v);
}

std::optional<int> VoceRitardoUniforme(const std::vector<std::string>& voci, const std::string& ritardo) {
  const std::optional<double> r = Numero(ritardo);
  if (!r) return std::nullopt;
  for (int i = static_cast<int>(voci.size()) - 1; i >= 0; --i) {
    const std::optional<double> v = Numero(voci[static_cast<size_t>(i)]);
    if (!v || std::fabs(*v) > 32767.5) return i;  // no 16-bit number: the scan stops here
    if (Numeri::InteroPari16(*v) <= *r) return i;
  }
  return std::nullopt;
}

int32_t Passo(int32_t n, bool piu, bool soloShift, bool rigaRitardo) {
  const int32_t passo = soloShift ? 10 : 1;
  const int64_t v = static_cast<int64_t>(n) + (piu ? passo : -passo);
  const int32_t minimo = rigaRitardo ? RITARDO_MIN : TEMPERATURA_MIN;
  const int32_t massimo = rigaRitardo ? RITARDO_MAX : TEMPERATURA_MAX;
  return static_cast<int32_t>(std::clamp<int64_t>(v, minimo, massimo));
}

std::optional<int32_t> ValoreDaDialogo(int operazione, float valore, double cella, bool rigaRitardo) {
  float v;
  switch (operazione) {
    case AGGIUNGI: v = static_cast<float>(cella + valore); break;
    case PERCENTUALE: v = static_cast<float>(cella * (1.0 + valore / 100.0)); break;
    case ASSOLUTO: v = valore; break;
    default: return std::nullopt;
  }
  const float minimo = rigaRitardo ? RITARDO_MIN : TEMPERATURA_MIN;
  const float massimo = rigaRitardo ? RITARDO_MAX : TEMPERATURA_MAX;
  if (!(v <= massimo)) v = std::isnan(v) ? minimo : massimo;
  if (v < minimo) v = minimo;
  return static_cast<int32_t>(Numeri::ArrotondaPari(v));
}

std::string TramaRitardi(const RecBloccoEcu& blocco, const Celle& celle) {
  if (blocco.NumeroVariabili() < 2 * NUMERO_PAIA) return {};
  RecBloccoEcu copia = blocco;
  for (int c = 0; c < NUMERO_PAIA; ++c) {
    const size_t i = static_cast<size_t>(c);
    const std::optional<int32_t> t = Intero(celle.Temperature[i]);
    const std::optional<double> r = Numero(celle.Ritardi[i]);
    // A cell its element cannot hold gives no frame rather than one cut to its bytes.
    const std::optional<int32_t> ms =
        r ? Numeri::InteroNelCampo(*r, Numeri::Regola::Pari, ModBlck::CampoElemento(blocco, 2 * c + 1), 3)
          : std::nullopt;
    if (!t || !ms || !ModBlck::CampoElemento(blocco, 2 * c).Contiene(*t)) return {};
    copia.ImpostaValore(2 * c, *t);
    copia.ImpostaValore(2 * c + 1, *ms);
  }
  return TrameScrittura::RitardiCommutazione(copia);
}

bool TraslaTabellaTemperature(int32_t t, RecBloccoEcu& blocco, int z) {
  if (z < 0 || 2 * z >= blocco.NumeroVariabili()) return false;
  const int32_t d = t - blocco.Valore(2 * z);
  for (int32_t e = 0; e < blocco.NumeroVariabili(); e += 2) blocco.ImpostaValore(e, blocco.Valore(e) + d);
  return true;
}

}  // namespace LogicaRitardi
