#include "tests/main/session/EcuFinta.h"

#include <algorithm>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"

namespace {

int Larghezza(const std::string& tipo) {
  if (tipo == "UB" || tipo == "SB") return 1;
  if (tipo == "UW" || tipo == "SW") return 2;
  if (tipo == "SL") return 4;
  return 0;
}

}  // namespace

EcuFinta::EcuFinta(const ModelloEcu& modello) : modello_(modello) {
  for (size_t n = 0; n < modello.TabellaBlocchi.size(); ++n) {
    const RecBloccoEcu& b = modello.TabellaBlocchi[n];
    size_t fine = 0;
    for (size_t i = 0; i < b.Tipi.size(); ++i)
      fine = std::max(fine, static_cast<size_t>(b.Offset[i] - 6 + Larghezza(b.Tipi[i])));
    memoria_[static_cast<int32_t>(n)] = std::string(fine, '\0');
    const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(b.Richiesta);
    if (richiesta.size() >= 4) letture_[static_cast<uint8_t>(richiesta[3])] = static_cast<int32_t>(n);
  }
  // The block write commands of the main family.
  const std::pair<uint8_t, int32_t> scritture[] = {{0x10, 2},  {0x11, 3},  {0x2C, 5},  {0x3D, 6},  {0x39, 7},
                                                   {0x3A, 8},  {0x3B, 9},  {0x42, 11}, {0x45, 12}, {0x5E, 13},
                                                   {0x63, 14}, {0x6F, 15}, {0x77, 16}, {0x52, 17}, {0x93, 19},
                                                   {0x9C, 20}};
  for (const auto& [c, b] : scritture) scritture_[c] = b;
}

void EcuFinta::Collega(PonteFinto& ponte) {
  ponte.Rispondi = [this](const PonteFinto::Richiesta& q) {
    if (q.Comando == PIPE_LEGGI_MESSAGGIO) return Rispondi(q.Dati);
    PonteFinto::Risposta r;
    r.Dati = q.Dati;
    return r;
  };
}

void EcuFinta::Guasta(uint8_t comando, Guasto guasto, int volte, int dopo) { guasti_[comando] = {guasto, volte, dopo}; }

int EcuFinta::Conteggio(uint8_t comando) const {
  return static_cast<int>(std::count(comandi_.begin(), comandi_.end(), comando));
}

std::string EcuFinta::UltimaScrittura(int32_t blocco) const {
  auto it = ultimeScritture_.find(blocco);
  return it == ultimeScritture_.end() ? std::string() : it->second;
}

PonteFinto::Risposta EcuFinta::Rispondi(const std::string& richiesta) {
  PonteFinto::Risposta r;
  if (richiesta.size() < 5 || !TramaEcu::IntegraTrama(richiesta)) return r;  // nothing came back
  const uint8_t comando = static_cast<uint8_t>(richiesta[3]);
  comandi_.push_back(comando);

  Guasto guasto = Guasto::Nessuno;
  if (auto g = guasti_.find(comando); g != guasti_.end()) {
    RecGuasto& f = g->second;
    if (f.Dopo > 0) {
      --f.Dopo;
    } else if (f.Volte != 0) {
      guasto = f.Tipo;
      if (f.Volte > 0) --f.Volte;
    }
  }
  switch (guasto) {
    case Guasto::Silenzio: r.StatoLink = 1; return r;
    case Guasto::Rifiuto: r.Dati = TramaEcu::CostruisciRisposta(comando, 254, ""); return r;
    case Guasto::EcoErrata: r.Dati = TramaEcu::CostruisciRisposta(static_cast<uint8_t>(comando + 1), 0, ""); return r;
    case Guasto::ErrorePipe: r.Esito = 4; return r;
    case Guasto::LinkPerso: r.StatoLink = 0; return r;
    case Guasto::Nessuno:
    case Guasto::RispostaPersa: break;
  }
  const bool persa = guasto == Guasto::RispostaPersa;

  const std::string dati = richiesta.substr(4, richiesta.size() - 5);
  if (auto w = scritture_.find(comando); w != scritture_.end()) {
    std::string& m = memoria_[w->second];
    if (dati.size() != m.size()) {
      r.Dati = TramaEcu::CostruisciRisposta(comando, 254, "");
      return r;
    }
    m = dati;
    ultimeScritture_[w->second] = dati;
    if (DopoScrittura) DopoScrittura(w->second);
    if (!persa) r.Dati = TramaEcu::CostruisciRisposta(comando, 0, "");
    return r;
  }
  if (auto l = letture_.find(comando); l != letture_.end()) {
    if (!persa) r.Dati = TramaEcu::CostruisciRisposta(comando, 0, memoria_[l->second]);
    return r;
  }
  // Any other command (flash save, ...) is carried out without data.
  if (!persa) r.Dati = TramaEcu::CostruisciRisposta(comando, 0, "");
  return r;
}

void EcuFinta::ImpostaElemento(int32_t blocco, int32_t elemento, int32_t valore) {
  const RecBloccoEcu& b = modello_.TabellaBlocchi[static_cast<size_t>(blocco)];
  std::string& m = memoria_[blocco];
  const size_t p = static_cast<size_t>(b.Offset[static_cast<size_t>(elemento)] - 6);
  const int w = Larghezza(b.Tipi[static_cast<size_t>(elemento)]);
  const int32_t grezzo = valore / b.Moltiplicatori[static_cast<size_t>(elemento)];
  for (int i = 0; i < w && w <= 2; ++i) m[p + static_cast<size_t>(i)] = static_cast<char>((grezzo >> (8 * i)) & 0xFF);
}

int32_t EcuFinta::Elemento(int32_t blocco, int32_t elemento) const {
  const RecBloccoEcu& b = modello_.TabellaBlocchi[static_cast<size_t>(blocco)];
  const std::string& m = memoria_.at(blocco);
  const size_t p = static_cast<size_t>(b.Offset[static_cast<size_t>(elemento)] - 6);
  const std::string& tipo = b.Tipi[static_cast<size_t>(elemento)];
  int32_t v = static_cast<uint8_t>(m[p]);
  if (tipo == "SB") v = static_cast<int8_t>(m[p]);
  if (tipo == "UW" || tipo == "SW") {
    v = static_cast<uint8_t>(m[p]) | (static_cast<uint8_t>(m[p + 1]) << 8);
    if (tipo == "SW") v = static_cast<int16_t>(v);
  }
  return v * b.Moltiplicatori[static_cast<size_t>(elemento)];
}
