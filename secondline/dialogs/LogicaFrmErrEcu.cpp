/*
 * Builds the rows of the error window, tells when their state texts must be drawn again, and turns
 * clicks on the enables into a delayed write of block 7. Carica comes first: it fills the rows
 * that LeggiAbilitazioni and Clicca work on and starts the poll that Chiudi ends. A click changes
 * the row and a pending copy of the block, while the block as read stays as it was.
 */
#include "secondline/dialogs/LogicaFrmErrEcu.h"

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315ErroriEcu.h"

namespace B7 = CampiSecondaLinea::Blocco7;

namespace {
constexpr uint8_t BIT_PRINCIPALE = 0x01;
constexpr uint8_t BIT_SECONDARIA = 0x02;
}  // namespace

void LogicaFrmErrEcu::Carica() {
  precedenti_.fill(0);
  // With 255 in slot 0 the first StatiCambiati reports a change even when the polled bytes are all
  // 0.
  precedenti_[0] = 255;
  s_.LetturaErroriAttiva = true;
  righe_.clear();
  for (size_t n = 0; n < NUMERO_ERRORI; ++n) {
    std::string nome = ModZU315::LeggiNomeErroreEcu(c_, n);
    // A skipped name leaves no gap, so a row's position can differ from its error number; byte
    // offsets must come from Errore.
    if (nome.empty()) continue;
    RigaErroreEcu r;
    r.Errore = n;
    r.Nascosta = nome == "#";
    r.Nome = std::move(nome);
    righe_.push_back(std::move(r));
  }
}

void LogicaFrmErrEcu::Chiudi() { s_.LetturaErroriAttiva = false; }

std::vector<std::string> LogicaFrmErrEcu::Testi() const { return SezioneDizionario::Testi(c_, "[FrmErrEcu]", TESTI); }

bool LogicaFrmErrEcu::AggiornamentoSospeso() const {
  const RichiesteEcu& r = c_.Richieste;
  return r.RitardoScritturaBlocco7 > 0 || r.RICH_SCRIVI_BLOCCO7 || r.RICH_LEGGI_BLOCCO7;
}

bool LogicaFrmErrEcu::StatiCambiati() {
  bool cambiato = false;
  for (size_t i = 0; i < precedenti_.size(); ++i) {
    const uint8_t v = c_.Comm.ErrInj(static_cast<uint8_t>(i));
    if (v != precedenti_[i]) cambiato = true;
    // The loop goes on after a difference, so one call brings all 64 stored bytes up to date.
    precedenti_[i] = v;
  }
  return cambiato;
}

std::string LogicaFrmErrEcu::TestoStato(const RigaErroreEcu& riga, int stato) const {
  // Error 5 takes its first state from byte 5 and its second from byte 37.
  const size_t i = riga.Errore + (stato == 0 ? 0 : NUMERO_ERRORI);
  return ModZU315::LeggiDettagliErroreEcu(c_, riga.Errore, c_.Comm.ErrInj(static_cast<uint8_t>(i)));
}

bool LogicaFrmErrEcu::LeggiAbilitazioni() {
  const std::string& b = c_.Dati.Blocco7;
  if (b.size() < B7::NUMERO_ERRORI || !c_.Dati.Blocco7Supportato) return false;
  for (RigaErroreEcu& r : righe_) {
    const auto v = static_cast<uint8_t>(b[B7::ABILITAZIONI_ERRORI + r.Errore]);
    r.Principale = !r.Nascosta && (v & BIT_PRINCIPALE) != 0;
    r.Secondaria = !r.Nascosta && (v & BIT_SECONDARIA) != 0;
  }
  return true;
}

bool LogicaFrmErrEcu::Clicca(size_t riga, int colonna) {
  DatiZU315& d = c_.Dati;
  if (colonna != COLONNA_PRINCIPALE && colonna != COLONNA_SECONDARIA) return false;
  if (!d.Blocco7Supportato || d.Blocco7.size() != B7::LUNGHEZZA) return false;
  if (riga < 1 || riga > righe_.size()) return false;
  RigaErroreEcu& r = righe_[riga - 1];
  if (r.Nascosta) return false;
  if (colonna == COLONNA_PRINCIPALE) {
    r.Principale = !r.Principale;
    if (!r.Principale) r.Secondaria = false;
  } else {
    r.Secondaria = !r.Secondaria;
    if (r.Secondaria) r.Principale = true;
  }
  // A write still to come keeps the changes already clicked.
  const RichiesteEcu& q = c_.Richieste;
  const bool pendente = (q.RitardoScritturaBlocco7 > 0 || q.RICH_SCRIVI_BLOCCO7) &&
                        d.Blocco7DaScrivere.size() == B7::LUNGHEZZA;
  std::string b = pendente ? d.Blocco7DaScrivere : d.Blocco7;
  auto& byte = reinterpret_cast<unsigned char&>(b[B7::ABILITAZIONI_ERRORI + r.Errore]);
  // Only the two enable bits are replaced: 0x07 with the main enable clicked off becomes 0x04, as
  // the second goes off with it.
  byte = static_cast<unsigned char>((byte & ~(BIT_PRINCIPALE | BIT_SECONDARIA)) | (r.Principale ? BIT_PRINCIPALE : 0) |
                                    (r.Secondaria ? BIT_SECONDARIA : 0));
  d.Blocco7DaScrivere = std::move(b);
  // Each click restarts the countdown, so a run of quick clicks gathers in the one pending copy.
  c_.Richieste.RitardoScritturaBlocco7 = 2.0;
  return true;
}

bool LogicaFrmErrEcu::Cancella() {
  return ModComm::InviaEAttendiRisposta(
      c_, ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, CMD_CANC_ERR, {}));
}
