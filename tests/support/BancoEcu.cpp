#include "tests/support/BancoEcu.h"

#include <stdexcept>

BancoEcu::BancoEcu() {
  std::string errore;
  auto d = SimEcu::CaricaDefinizioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", errore);
  if (!d) throw std::runtime_error("SetBrm.ini: " + errore);
  sim_.ImpostaDefinizioni(*d);
}

void BancoEcu::Collega(PonteFinto& ponte) {
  ponte.Rispondi = [this](const PonteFinto::Richiesta& q) { return Rispondi(q); };
}

void BancoEcu::Guasta(uint8_t comando, GuastoPonte guasto, int volte, int dopo) {
  guasti_[comando] = {guasto, volte, dopo};
}

int BancoEcu::Conteggio(uint8_t comando) const {
  auto it = conteggi_.find(comando);
  return it == conteggi_.end() ? 0 : it->second;
}

std::string BancoEcu::UltimaScrittura(int32_t blocco) const {
  auto it = ultimeScritture_.find(blocco);
  return it == ultimeScritture_.end() ? std::string() : it->second;
}

int BancoEcu::BloccoScritto(uint8_t comando) const {
  for (int b = 0; b < sim_.NumeroBlocchi(); ++b)
    if (sim_.ComandoScrittura(b) == comando) return b;
  return -1;
}

void BancoEcu::ImpostaElemento(int32_t blocco, int32_t elemento, int32_t valore) {
  if (!sim_.ImpostaElemento(blocco, elemento, valore)) throw std::out_of_range("BancoEcu::ImpostaElemento");
}

int32_t BancoEcu::Elemento(int32_t blocco, int32_t elemento) const {
  return static_cast<int32_t>(sim_.Elemento(blocco, elemento).value_or(-1));
}

PonteFinto::Risposta BancoEcu::Rispondi(const PonteFinto::Richiesta& q) {
  PonteFinto::Risposta r;
  r.StatoLink = StatoLink;
  if (auto gp = GuastiPipe.find(q.Comando); gp != GuastiPipe.end() && !gp->second.empty()) {
    r.Esito = gp->second.front();
    gp->second.pop_front();
    if (r.Esito != 0) return r;
  }
  if (q.Comando == PIPE_LEGGI_MESSAGGIO) return RispondiEcu(q.Dati, r);
  if (q.Comando == PIPE_IMPOSTA_ATTESA_GLOBALE && q.Dati.size() >= 2)
    finestraMs_ = static_cast<uint8_t>(q.Dati[0]) | static_cast<uint8_t>(q.Dati[1]) << 8;
  r.Dati = q.Dati;
  return r;
}

PonteFinto::Risposta BancoEcu::RispondiEcu(const std::string& richiesta, PonteFinto::Risposta r) {
  if (richiesta.size() < 5 || !TramaEcu::IntegraTrama(richiesta)) return r;  // the bridge got nothing back
  const uint8_t comando = static_cast<uint8_t>(richiesta[3]);
  const int n = ++conteggi_[comando];

  GuastoPonte guasto = GuastoPonte::Nessuno;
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
    case GuastoPonte::Silenzio: return r;
    case GuastoPonte::Rifiuto: r.Dati = TramaEcu::CostruisciRisposta(comando, 254, ""); return r;
    case GuastoPonte::EcoErrata:
      r.Dati = TramaEcu::CostruisciRisposta(static_cast<uint8_t>(comando + 1), 0, "");
      return r;
    case GuastoPonte::ErrorePipe: r.Esito = 4; return r;
    case GuastoPonte::LinkPerso: r.StatoLink = 0; return r;
    case GuastoPonte::Nessuno:
    case GuastoPonte::RispostaPersa: break;
  }

  GuastoAlFrame al;
  if (auto a = guastiAl_[comando].find(n); a != guastiAl_[comando].end()) al = a->second;
  if (al.Pipe != 0) {
    r.Esito = al.Pipe;
    return r;
  }

  if (!al.Ecu) al.Ecu = Guasti.Prendi(comando);
  SimEcu::RispostaEcu e;
  if (!al.Ecu || al.Ecu->RichiestaEseguita()) {
    e = sim_.Esegui(richiesta);
    const int scritto = BloccoScritto(comando);
    if (scritto >= 0 && !e.Silenzio && e.Esito == 0) {
      ultimeScritture_[scritto] = richiesta.substr(4, richiesta.size() - 5);
      if (DopoScrittura) DopoScrittura(scritto);
    }
  }
  if (guasto == GuastoPonte::RispostaPersa) return r;
  if (finestraMs_ && e.DurataUs > static_cast<int64_t>(*finestraMs_) * 1000) return r;  // too late for the bridge
  if (al.Corto && e.Dati.size() > 1) e.Dati.resize(e.Dati.size() / 2);
  for (const auto& pezzo : SimEcu::CostruisciUscita(comando, e, al.Ecu ? &*al.Ecu : nullptr, sim_.EsitoBoot()))
    r.Dati += pezzo.Byte;
  return r;
}
