/*
 * Shows the service settings and counters of block 2 and prepares their edits. The ECU's small
 * units are multiplied out for display and divided back on entry. Each edit goes through
 * AvviaScrittura, which starts the countdown and makes Timer ask for one refresh once the edit
 * fields it watches are back to 0.
 */
#include "secondline/dialogs/LogicaFrmServ.h"

#include <algorithm>
#include <cctype>

#include "secondline/files/SezioneDizionario.h"

namespace {

std::string Intero(int64_t v) { return std::to_string(v); }

// The whole number the box's leading digits make (0 for none).
int64_t ValoreCasella(const std::string& testo) {
  int64_t v = 0;
  size_t i = 0;
  while (i < testo.size() && testo[i] == ' ') ++i;
  for (; i < testo.size() && std::isdigit(static_cast<unsigned char>(testo[i])); ++i) {
    v = v * 10 + (testo[i] - '0');
    // Stopping past a thousand million keeps long input from overflowing; the entry methods then
    // clamp the value to their range.
    if (v > 1000000000) break;
  }
  return v;
}

}  // namespace

std::vector<std::string> LogicaFrmServ::Testi() const { return SezioneDizionario::Testi(c_, "[FrmService]", TESTI); }

ImpostazioniServ LogicaFrmServ::Impostazioni() const {
  const RecBlocco2& b = c_.Dati.Blocco2;
  const TabelleConfigScale& t = c_.Tabelle;
  ImpostazioniServ v;
  v.AbilService = (b.OpzioniBlocco2 & BIT_ABIL_SERVICE) != 0;
  v.PrimoCheck = (b.OpzioniBlocco2 & BIT_PRIMO_CHECK) != 0;
  v.PrimoCheckKm = Intero(int64_t{b.PrimoControllo} * t.KmOra);
  v.ManuH = Intero(int64_t{b.IntervalloManutenzione} * t.TickOra);
  // The product is made in 64 bits, and InvioManuKm divides by the same two factors.
  v.ManuKm = Intero(int64_t{b.IntervalloManutenzione} * t.TickOra * t.KmOra);
  v.NumCheck = Intero(b.NumeroControlli);
  return v;
}

ContatoriServ LogicaFrmServ::Contatori() const {
  const RecBlocco2& b = c_.Dati.Blocco2;
  const int64_t km = c_.Tabelle.KmOra;
  const int64_t d = int64_t{b.OreProssimoService} - b.OreGas;
  ContatoriServ v;
  // A difference of 0 still counts as time left. Due at 500 with 520 gas hours and 50 km per hour
  // gives 20 hours and 1000 km over.
  if (d < 0) {
    v.PrevH = v.PrevKm = NESSUNO;
    v.OverH = Intero(-d);
    v.OverKm = Intero(-d * km);
  } else {
    v.PrevH = Intero(d);
    v.PrevKm = Intero(d * km);
    v.OverH = v.OverKm = NESSUNO;
  }
  v.OreBenz = Intero(b.OreBenzina);
  v.OreGas = Intero(b.OreGas);
  return v;
}

LogicaFrmServ::Passo LogicaFrmServ::Timer() {
  const RecBlocco2& m = c_.Dati.ModificheBlocco2;
  const bool pendente = m.PrimoControllo != 0 || m.NumeroControlli != 0 || m.OpzioniBlocco2 != 0 ||
                        m.IntervalloManutenzione != 0;
  // A refresh that is due goes before a requested close, which is then reported by a later call.
  if (!pendente && !aggiornato_) {
    aggiornato_ = true;
    return Passo::Aggiorna;
  }
  return chiusuraRichiesta_ ? Passo::Chiudi : Passo::Niente;
}

void LogicaFrmServ::AvviaScrittura() {
  c_.Richieste.RitardoScritturaBlocco2 = 1.0;
  aggiornato_ = false;
}

void LogicaFrmServ::CliccaOpzione(uint8_t maschera, bool acceso) {
  // While the flag is set, changes to the boxes are not taken as clicks.
  if (InAggiornamento) return;
  RecBlocco2& m = c_.Dati.ModificheBlocco2;
  // What the ECU will hold once the inversions already pending are written.
  const bool previsto = ((c_.Dati.Blocco2.OpzioniBlocco2 ^ m.OpzioniBlocco2) & maschera) != 0;
  if (acceso == previsto) return;
  // The edit field holds bits to invert, not their new values. Clicking a box on and then off
  // again before the write clears its bit, leaving nothing to invert.
  m.OpzioniBlocco2 = static_cast<uint8_t>(m.OpzioniBlocco2 ^ maschera);
  AvviaScrittura();
}

void LogicaFrmServ::RegistraControllo() {
  DatiZU315& d = c_.Dati;
  const int64_t scadenza = int64_t{d.Blocco2.OreGas} + int64_t{d.Blocco2.IntervalloManutenzione} * c_.Tabelle.TickOra;
  // A word: a due count beyond it is kept at its largest.
  d.ModificheBlocco2.OreProssimoService = static_cast<int32_t>(std::clamp<int64_t>(scadenza, 1, 65535));
  // The count goes from 255 to 1 and skips 0, which Timer reads as no edit pending.
  d.ModificheBlocco2.NumeroControlli = d.Blocco2.NumeroControlli == 255
                                           ? uint8_t{1}
                                           : static_cast<uint8_t>(d.Blocco2.NumeroControlli + 1);
  AvviaScrittura();
}

InvioServ LogicaFrmServ::InvioManuKm(const std::string& testo, const std::string& tag) {
  const int64_t unita = int64_t{c_.Tabelle.KmOra} * c_.Tabelle.TickOra;
  InvioServ e;
  // An emptied box falls back on the value in tag.
  const int64_t letto = ValoreCasella(testo.empty() ? tag : testo);
  int64_t v = std::clamp<int64_t>(letto, 5000, 20000);
  // The interval must fit one byte. With 10 km per hour and 5 hours per tick the unit is 50 km, so
  // 20000 would need 400 units and is cut to 255 * 50 = 12750.
  if (unita > 0 && v / unita > 255) {
    v = 255 * unita;
    e.Limitato = true;
  }
  e.Testo = Intero(v);
  // The division drops the remainder, so the ECU may hold slightly less than the returned text:
  // with a unit of 1000, 12500 is stored as 12.
  if (unita > 0) c_.Dati.ModificheBlocco2.IntervalloManutenzione = static_cast<uint8_t>(v / unita);
  AvviaScrittura();
  return e;
}

InvioServ LogicaFrmServ::InvioPrimoCheck(const std::string& testo, const std::string& tag) {
  const int64_t km = c_.Tabelle.KmOra;
  InvioServ e;
  const int64_t letto = ValoreCasella(testo.empty() ? tag : testo);
  int64_t v = std::clamp<int64_t>(letto, 500, 50000);
  // The ECU keeps the distance in one byte of KmOra-km units.
  if (km > 0 && v / km > 255) {
    v = 255 * km;
    e.Limitato = true;
  }
  e.Testo = Intero(v);
  // With 50 km per unit, 1000 km is stored as 20. The lower limit of 500 applies before the
  // division.
  if (km > 0) c_.Dati.ModificheBlocco2.PrimoControllo = static_cast<uint8_t>(v / km);
  AvviaScrittura();
  return e;
}

std::string LogicaFrmServ::OreManu(const std::string& testoKm) const {
  // The test on KmOra guards the division below; an empty box gives an empty text rather than 0.
  if (testoKm.empty() || c_.Tabelle.KmOra <= 0) return {};
  return Intero(ValoreCasella(testoKm) / c_.Tabelle.KmOra);
}

// Code 8 is backspace, let through so that digits can be deleted.
bool LogicaFrmServ::TastoAmmesso(int carattere) { return carattere == 8 || (carattere >= '0' && carattere <= '9'); }
