/*
 * Plays the ECU's side of the bridge with a simulated ECU and adds faults on demand. Collega
 * installs a handler that passes ECU frames to Rispondi, notes the reply window and echoes other
 * commands. Rispondi counts the frame, applies a pending fault, lets the simulator carry it out
 * and keeps the data of accepted writes. The handler holds this, so the object must outlive the
 * bridge's use of it.
 */
#include "tests/main/session/EcuFinta.h"

#include <algorithm>
#include <stdexcept>

#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"

EcuFinta::EcuFinta() {
  std::string errore;
  auto d = SimEcu::CaricaDefinizioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", errore);
  if (!d) throw std::runtime_error("SetBrm.ini: " + errore);
  sim_.ImpostaDefinizioni(*d);
}

void EcuFinta::Collega(PonteFinto& ponte) {
  ponte.Rispondi = [this](const PonteFinto::Richiesta& q) {
    if (q.Comando == PIPE_LEGGI_MESSAGGIO) return Rispondi(q.Dati);
    // The window comes low byte first: bytes 2C 01 give 0x2C + 0x01 x 256 = 300 ms.
    if (q.Comando == PIPE_IMPOSTA_ATTESA_GLOBALE && q.Dati.size() >= 2)
      finestraMs_ = static_cast<uint8_t>(q.Dati[0]) | static_cast<uint8_t>(q.Dati[1]) << 8;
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

int EcuFinta::BloccoScritto(uint8_t comando) const {
  for (int b = 0; b < sim_.NumeroBlocchi(); ++b)
    if (sim_.ComandoScrittura(b) == comando) return b;
  return -1;
}

void EcuFinta::ImpostaElemento(int32_t blocco, int32_t elemento, int32_t valore) {
  if (!sim_.ImpostaElemento(blocco, elemento, valore)) throw std::out_of_range("EcuFinta::ImpostaElemento");
}

int32_t EcuFinta::Elemento(int32_t blocco, int32_t elemento) const {
  return static_cast<int32_t>(sim_.Elemento(blocco, elemento).value_or(-1));
}

PonteFinto::Risposta EcuFinta::Rispondi(const std::string& richiesta) {
  PonteFinto::Risposta r;
  // The length test comes first because the command is read from byte 3. A malformed frame is not
  // counted and uses up no fault.
  if (richiesta.size() < 5 || !TramaEcu::IntegraTrama(richiesta)) return r;  // the bridge got nothing back
  const uint8_t comando = static_cast<uint8_t>(richiesta[3]);
  comandi_.push_back(comando);

  Guasto guasto = Guasto::Nessuno;
  if (auto g = guasti_.find(comando); g != guasti_.end()) {
    RecGuasto& f = g->second;
    // With dopo = 1 and volte = 2 the first request passes, the second and third fail and the
    // fourth passes. A negative volte is not counted down, so that fault stays.
    if (f.Dopo > 0) {
      --f.Dopo;
    } else if (f.Volte != 0) {
      guasto = f.Tipo;
      if (f.Volte > 0) --f.Volte;
    }
  }
  // The faults that return here leave the ECU's memory as it was. RispostaPersa goes on to the
  // simulator, so a write takes effect although its reply is dropped.
  switch (guasto) {
    case Guasto::Silenzio: return r;
    case Guasto::Rifiuto: r.Dati = TramaEcu::CostruisciRisposta(comando, 254, ""); return r;
    case Guasto::EcoErrata: r.Dati = TramaEcu::CostruisciRisposta(static_cast<uint8_t>(comando + 1), 0, ""); return r;
    case Guasto::ErrorePipe: r.Esito = 4; return r;
    case Guasto::LinkPerso: r.StatoLink = 0; return r;
    case Guasto::Nessuno:
    case Guasto::RispostaPersa: break;
  }

  const SimEcu::RispostaEcu e = sim_.Esegui(richiesta);
  const int scritto = BloccoScritto(comando);
  if (scritto >= 0 && !e.Silenzio && e.Esito == 0) {
    // Cuts off the four head bytes and the closing checksum: a 12-byte frame leaves 7 data bytes.
    ultimeScritture_[scritto] = richiesta.substr(4, richiesta.size() - 5);
    if (DopoScrittura) DopoScrittura(scritto);
  }
  if (e.Silenzio || guasto == Guasto::RispostaPersa) return r;
  if (finestraMs_ && e.DurataUs > static_cast<int64_t>(*finestraMs_) * 1000) return r;  // too late for the bridge
  r.Dati = TramaEcu::CostruisciRisposta(comando, e.Esito, e.Dati);
  return r;
}
