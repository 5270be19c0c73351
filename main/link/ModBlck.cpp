#include "main/link/ModBlck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/Numeri.h"

using namespace ElementiBlocchi;

namespace ModBlck {

namespace {

constexpr double kMinimo32 = static_cast<double>(std::numeric_limits<int32_t>::min());
constexpr double kMassimo32 = static_cast<double>(std::numeric_limits<int32_t>::max());

// The byte at 1-based position k of the reply.
uint8_t B(std::string_view r, int64_t k) { return static_cast<uint8_t>(r[static_cast<size_t>(k - 1)]); }

// The last position of a reply frame that can hold data: the one before its checksum.
// The checksum is the frame's last byte, and the length byte places it too (len + 2);
// where the two disagree the nearer one holds, so that no checksum, and no byte after
// one, is ever read as data.
int64_t UltimaPosizioneDati(std::string_view r) {
  int64_t ultima = static_cast<int64_t>(r.size()) - 1;
  if (r.size() >= static_cast<size_t>(TramaEcu::POS_LUNGHEZZA))
    ultima = std::min<int64_t>(ultima, static_cast<int64_t>(TramaEcu::Byte(r, TramaEcu::POS_LUNGHEZZA)) + 1);
  return ultima;
}

// The raw number of a variable read from the reply frame by its type; nothing when
// the type is unknown, the offset is below 1 or some of its bytes are not before the
// frame's checksum.
std::optional<int64_t> LeggiGrezzo(std::string_view r, std::string_view tipo, int32_t offset) {
  int larghezza = TipoVariabile::Larghezza(tipo);
  if (larghezza == 0 || offset < 1) return std::nullopt;
  const int64_t p = offset;
  const int64_t primo = tipo == TipoVariabile::SL ? p + 1 : p;
  if (primo + larghezza - 1 > UltimaPosizioneDati(r)) return std::nullopt;
  if (tipo == TipoVariabile::UB) return B(r, p);
  if (tipo == TipoVariabile::SB) return static_cast<int8_t>(B(r, p));
  if (tipo == TipoVariabile::UW) return static_cast<uint16_t>(B(r, p) | (B(r, p + 1) << 8));
  if (tipo == TipoVariabile::SW) return static_cast<int16_t>(static_cast<uint16_t>(B(r, p) | (B(r, p + 1) << 8)));
  // "SL": two high-byte-first words after the offset, the less significant one first.
  uint32_t u = static_cast<uint32_t>(B(r, p + 2)) | (static_cast<uint32_t>(B(r, p + 1)) << 8) |
               (static_cast<uint32_t>(B(r, p + 4)) << 16) | (static_cast<uint32_t>(B(r, p + 3)) << 24);
  return static_cast<int32_t>(u);
}

// Appends the low `larghezza` bytes of n, least significant first.
void AccodaByte(std::string& dati, int64_t n, int larghezza) {
  const uint64_t u = static_cast<uint64_t>(n);
  for (int k = 0; k < larghezza; ++k) dati.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}

}  // namespace

EsitoDecodifica DecodificaVariabili(std::string_view risposta, RecBloccoEcu& blocco) {
  EsitoDecodifica esito;
  blocco.TempoMs = 0;
  const size_t n = blocco.Valori.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string_view tipo = i < blocco.Tipi.size() ? std::string_view(blocco.Tipi[i]) : std::string_view{};
    const int32_t offset = i < blocco.Offset.size() ? blocco.Offset[i] : 0;
    const int32_t moltiplicatore = i < blocco.Moltiplicatori.size() ? blocco.Moltiplicatori[i] : 0;
    if (!TipoVariabile::Valido(tipo) || offset < 1 || moltiplicatore == 0) {
      // An unusable definition was reported when the settings were read; the value
      // is left alone rather than recomputed from nothing at every decode.
      esito.NonDecodificati.push_back(static_cast<int32_t>(i));
      continue;
    }
    std::optional<int64_t> grezzo = LeggiGrezzo(risposta, tipo, offset);
    if (!grezzo) {
      // A shorter reply (older firmware, empty reply): keep the last good value
      // instead of bytes left over from another variable or the checksum.
      esito.NonDecodificati.push_back(static_cast<int32_t>(i));
      esito.RispostaCorta = true;
      continue;
    }
    const int64_t prodotto = *grezzo * moltiplicatore;
    const bool sta = prodotto >= std::numeric_limits<int32_t>::min() && prodotto <= std::numeric_limits<int32_t>::max();
    blocco.Valori[i] = static_cast<int32_t>(sta ? prodotto : *grezzo);
  }
  return esito;
}

EsitoDecodifica DecodificaBlocco(std::string_view risposta, RecBloccoEcu& blocco, ModelloEcu& modello) {
  EsitoDecodifica esito = DecodificaVariabili(risposta, blocco);
  if (modello.PassoSpecifico) {
    try {
      modello.PassoSpecifico(blocco, esito);
    } catch (...) {
      // A failing step leaves the record as the typed decode made it.
    }
  }
  return esito;
}

std::string CodificaBlocco(const RecBloccoEcu& blocco, EsitoCodifica* esito) {
  EsitoCodifica e;
  std::string dati;
  const size_t n = blocco.Valori.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string_view tipo = i < blocco.Tipi.size() ? std::string_view(blocco.Tipi[i]) : std::string_view{};
    const int larghezza = TipoVariabile::Larghezza(tipo);
    if (larghezza == 0) {
      // An empty item holds no bytes; an unknown code has an unknown width, so
      // nothing after it could be placed.
      if (!tipo.empty()) e.Codificabile = false;
      continue;
    }
    const int32_t valore = blocco.Valori[i];
    const int32_t moltiplicatore = i < blocco.Moltiplicatori.size() ? blocco.Moltiplicatori[i] : 0;
    std::optional<int64_t> numero;
    if (moltiplicatore != 0) {
      const double q = static_cast<double>(valore) / static_cast<double>(moltiplicatore);
      if (tipo == TipoVariabile::SB) {
        numero = static_cast<int64_t>(std::clamp(std::floor(q), -128.0, 127.0));
      } else {
        const double r = Numeri::ArrotondaPari(q);
        if (r >= kMinimo32 && r <= kMassimo32) numero = static_cast<int64_t>(r);
      }
    }
    if (!numero) {
      // The value cannot be converted: write back what the ECU holds, so the write
      // changes nothing there and the following variables keep their places.
      const int32_t offset = i < blocco.Offset.size() ? blocco.Offset[i] : 0;
      numero = LeggiGrezzo(blocco.UltimaRisposta, tipo, offset).value_or(0);
      e.NonConvertiti.push_back(static_cast<int32_t>(i));
    }
    AccodaByte(dati, *numero, larghezza);
  }
  if (!e.Codificabile) dati.clear();
  if (esito) *esito = std::move(e);
  return dati;
}

Numeri::Campo CampoElemento(const RecBloccoEcu& blocco, int32_t elemento) {
  if (elemento < 0 || elemento >= blocco.NumeroVariabili()) return {};
  const size_t k = static_cast<size_t>(elemento);
  const std::string_view tipo = k < blocco.Tipi.size() ? std::string_view(blocco.Tipi[k]) : std::string_view{};
  const int64_t m = k < blocco.Moltiplicatori.size() ? blocco.Moltiplicatori[k] : 0;
  int64_t minimo = 0, massimo = 0;
  if (tipo == TipoVariabile::UB) massimo = 255;
  else if (tipo == TipoVariabile::SB) minimo = -128, massimo = 127;
  else if (tipo == TipoVariabile::UW) massimo = 65535;
  else if (tipo == TipoVariabile::SW) minimo = -32768, massimo = 32767;
  else if (tipo == TipoVariabile::SL) minimo = INT32_MIN, massimo = INT32_MAX;
  if (m == 0 || (minimo == 0 && massimo == 0)) return {};
  int64_t a = minimo * m, b = massimo * m;
  if (a > b) std::swap(a, b);
  return {static_cast<int32_t>(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX)),
          static_cast<int32_t>(std::clamp<int64_t>(b, INT32_MIN, INT32_MAX))};
}

Numeri::Campo CampoElemento(const ModelloEcu& modello, int32_t blocco, int32_t elemento) {
  if (blocco < 0 || blocco >= static_cast<int32_t>(modello.TabellaBlocchi.size())) return {};
  return CampoElemento(modello.TabellaBlocchi[static_cast<size_t>(blocco)], elemento);
}

std::string CodificaBloccoComeRisposta(const RecBloccoEcu& blocco, uint8_t comando) {
  EsitoCodifica e;
  std::string dati = CodificaBlocco(blocco, &e);
  if (!e.Codificabile) return {};
  return TramaEcu::CostruisciRisposta(comando, 0x00, dati);
}

void CalcolaMascheraIniettori(ModelloEcu& modello) {
  uint8_t& legame = modello.ByteConfig[14];
  if (legame == 0) return;
  const int32_t cilindri = modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI);
  if (cilindri >= 1 && cilindri <= 7) legame = static_cast<uint8_t>(legame & ((1u << cilindri) - 1u));
}

float CalcolaCostanteGiri(int32_t a, int32_t b) {
  // Negative counts are outside the range as well: they would give a negative speed.
  if (a < 1 || a > 8 || b < 0 || b > 8) return 1.0f;
  const int32_t prodotto = b * 240000000;
  return static_cast<float>(static_cast<double>(prodotto) / (static_cast<double>(a) * 16.0));
}

int32_t CalcolaCostanteTimer(int32_t k) { return k == 2 ? 7500000 : 15000000; }

}  // namespace ModBlck
