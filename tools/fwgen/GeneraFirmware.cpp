#include "tools/fwgen/GeneraFirmware.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace GeneraFirmware {
namespace {

std::string Esa(uint32_t v, int cifre) {
  char b[16];
  std::snprintf(b, sizeof b, "%0*X", cifre, v);
  return b;
}

uint8_t Bcd(int v) { return static_cast<uint8_t>((v / 10 % 10) << 4 | (v % 10)); }

std::string RecordFisso(const char* tipo, std::string_view campi) {
  unsigned somma = static_cast<unsigned>(campi.size() + 1);
  for (char c : campi) somma += static_cast<uint8_t>(c);
  std::string r = std::string(tipo) + Esa(static_cast<uint32_t>(campi.size() + 1), 2);
  for (char c : campi) r += Esa(static_cast<uint8_t>(c), 2);
  return r + Esa(~somma & 0xFF, 2);
}

}  // namespace

std::string RecordS2(uint32_t indirizzo, std::string_view dati) {
  std::string campi;
  campi.push_back(static_cast<char>(indirizzo >> 16 & 0xFF));
  campi.push_back(static_cast<char>(indirizzo >> 8 & 0xFF));
  campi.push_back(static_cast<char>(indirizzo & 0xFF));
  campi.append(dati);
  return RecordFisso("S2", campi);
}

std::string Identita(uint8_t v1, uint8_t v2, int giorno, int mese, int anno, std::string_view testo) {
  std::string id;
  id.push_back(static_cast<char>(v1));
  id.push_back(static_cast<char>(v2));
  id.push_back(static_cast<char>(Bcd(giorno)));
  id.push_back(static_cast<char>(Bcd(mese)));
  id.push_back(static_cast<char>(Bcd(anno / 100)));
  id.push_back(static_cast<char>(Bcd(anno % 100)));
  std::string t(testo.substr(0, 32));
  t.resize(32, ' ');
  return id + t;
}

std::string Riempimento(size_t n, uint32_t seme) {
  std::string out(n, '\0');
  uint32_t x = seme ? seme : 1;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    out[i] = static_cast<char>(x >> 24);
    // Never a whole frame of 0xFF: the first byte of every frame is below 0xFF.
    if (i % 128 == 0 && static_cast<uint8_t>(out[i]) == 0xFF) out[i] = 0x7E;
  }
  return out;
}

Opzioni ImmaginePiena(const std::vector<Settore>& settori, std::string_view identita, uint32_t indirizzoIdentita,
                      uint32_t seme) {
  Opzioni o;
  o.IndirizzoIdentita = indirizzoIdentita;
  for (const Settore& s : settori) {
    std::string dati = Riempimento(s.Fine - s.Inizio + 1, seme + s.Inizio);
    if (indirizzoIdentita >= s.Inizio && indirizzoIdentita <= s.Fine) {
      const size_t da = indirizzoIdentita - s.Inizio;
      dati.replace(da, std::min(identita.size(), dati.size() - da), identita.substr(0, dati.size() - da));
    }
    o.Tratti.push_back({s.Inizio, std::move(dati)});
  }
  return o;
}

std::vector<std::string> Righe(const Opzioni& o) {
  std::vector<std::string> r;
  r.push_back(RecordFisso("S0", std::string("\0\0FWGEN", 7)));
  auto indirizzo = [&] {
    r.push_back("[AdrFrmwarEcu]");
    r.push_back(Esa(o.IndirizzoIdentita, 8));
  };
  if (o.RigaIndirizzo && !o.IndirizzoInFondo) indirizzo();
  const size_t passo = std::clamp<size_t>(o.BytePerRecord, 1, 250);
  for (const Tratto& t : o.Tratti)
    for (size_t k = 0; k < t.Dati.size(); k += passo)
      r.push_back(RecordS2(t.Indirizzo + static_cast<uint32_t>(k), std::string_view(t.Dati).substr(k, passo)));
  r.push_back(RecordFisso("S8", std::string("\0\0\0", 3)));
  if (o.RigaIndirizzo && o.IndirizzoInFondo) indirizzo();
  return r;
}

std::string ImmagineAttesa(const Opzioni& o, uint32_t inizio, uint32_t fine) {
  std::string img(static_cast<size_t>(fine - inizio) + 1, static_cast<char>(0xFF));
  for (const Tratto& t : o.Tratti)
    for (size_t k = 0; k < t.Dati.size(); ++k) {
      const uint64_t a = uint64_t{t.Indirizzo} + k;
      if (a >= inizio && a <= fine) img[static_cast<size_t>(a - inizio)] = t.Dati[k];
    }
  return img;
}

std::string TestoSettori(const std::vector<Settore>& settori) {
  std::string t;
  for (const Settore& s : settori) t += "H" + Esa(s.Inizio, 8) + " H" + Esa(s.Fine, 8) + "\r\n";
  return t;
}

std::string TestoInChiaro(const std::vector<std::string>& righe) {
  std::string t;
  for (const std::string& r : righe) t += r + "\r\n";
  return t;
}

std::string TestoCriptato(const std::vector<std::string>& righe) {
  auto codifica = [](std::string_view riga) {
    std::string t;
    for (char c : riga) {
      char g[8];
      std::snprintf(g, sizeof g, "%04u", 2u * static_cast<uint8_t>(c));
      t += g;
    }
    std::reverse(t.begin(), t.end());
    return t;
  };
  std::string t = codifica("GSKCIFRAT") + "\r\n";
  for (const std::string& r : righe) t += codifica(r) + "\r\n";
  return t;
}

}  // namespace GeneraFirmware
