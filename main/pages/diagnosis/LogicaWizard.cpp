/*
 * Runs the installation-check tests and the idle-threshold measurement as a state machine in which
 * Step picks the handler for each tick. A handler sets the buttons and text in vista_, acts on the
 * pending click flags and may move Step on; it never waits in a loop. Commands are posted only
 * while Libero() holds, and their replies are picked up from a_.RispostaDiagnosi on later ticks.
 * Tests 4 and 6 overwrite block-15 values, so they save them first and leave through
 * EsciConRipristino. Carica must precede the first Tick, and once Chiudi has run, Tick does
 * nothing until the next Carica.
 */
#include "main/pages/diagnosis/LogicaWizard.h"

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"

using namespace ElementiBlocchi;
using namespace LogicaDiagnosi;

namespace LogicaWizard {

namespace {
const std::string CRLF = "\r\n";
const std::string VUOTA = "\r\n\r\n";
}  // namespace

// Resets every run-time field, because one machine serves many runs. A blocco15Cambiato_ left over
// from an earlier run, for example, would make the next one write back stale values.
void Macchina::Carica(int32_t step, const std::string& titolo) {
  Step = step;
  TitleDia = titolo;
  AbletoExit = false;
  azioneDovuta_ = false;
  premutoSi_ = premutoNo_ = premutoEsci_ = false;
  conta_ = 0;
  somma1_ = somma2_ = 0;
  misuraVisibile_ = false;
  chiuso_ = false;
  blocco15Cambiato_ = false;
  ripristinoPostato_ = false;
  nonEseguito_ = false;
  senzaDati_ = false;
  attesaTick_ = 0;
  attesaFinita_ = false;
  Res = false;
  a_.WizardConcluso = false;
  vista_ = Vista{};
  static constexpr std::array<int, 6> ISTRUZIONE{20, 32, 36, 37, 38, 39};
  // Only the opening states 10 to 60 carry instructions, one entry per test: step 30 takes the
  // third entry, text 36.
  if (Test() >= 1 && Test() <= 6 && Step % 10 == 0) {
    TitleDia += VUOTA + T(ISTRUZIONE[static_cast<size_t>(Test() - 1)]);
    istruzioni_ = TitleDia;
    // Tests 4 and 6 must first write block 15; the due action makes their opening state do so
    // before it offers any button.
    if (Step == 40 || Step == 60) azioneDovuta_ = true;
  }
  if (Step == STATO_SOGLIE_MINIMO) {
    vista_.Titolo = T(28);
    vista_.Etichetta = T(2);
  }
  // Test 4 has captions of its own because both buttons lead to its routine: No only adds a write
  // before it.
  if (Step == 40) {
    vista_.DidascaliaNo = T(40);
    vista_.DidascaliaSi = T(41);
  } else {
    vista_.DidascaliaSi = T(3);
    vista_.DidascaliaNo = T(6);
  }
  vista_.DidascaliaEsci = T(4);
}

void Macchina::Pulsanti(bool si, bool no, bool esci) {
  vista_.Si = si;
  vista_.No = no;
  vista_.Esci = esci;
}

// Call it on entering any state that samples or waits. The counter, the sums and the reply wait
// are shared by all tests, so leftovers would shorten the next measurement or end its wait at
// once.
void Macchina::Azzera() {
  conta_ = 0;
  somma1_ = somma2_ = 0;
  attesaTick_ = 0;
  attesaFinita_ = false;
}

// Adds one sample per tick to each sum and returns true on call number CAMPIONI_MISURA, when the
// sums are replaced by their means. The caller must then leave the state, since somma1_ and
// somma2_ no longer hold sums.
bool Macchina::Campiona(double q1, double q2) {
  // The running sum is rounded to a whole number at each sample, not just at the end: 131.25 added
  // to 0 gives 131, and added again gives 262, not 262.5.
  somma1_ = static_cast<int64_t>(Numeri::ArrotondaPari(static_cast<double>(somma1_) + q1));
  somma2_ = static_cast<int64_t>(Numeri::ArrotondaPari(static_cast<double>(somma2_) + q2));
  vista_.Barra = conta_;
  ++conta_;
  if (conta_ < CAMPIONI_MISURA) return false;
  somma1_ = static_cast<int64_t>(Numeri::ArrotondaPari(static_cast<double>(somma1_) / CAMPIONI_MISURA));
  somma2_ = static_cast<int64_t>(Numeri::ArrotondaPari(static_cast<double>(somma2_) / CAMPIONI_MISURA));
  return true;
}

// Checks key, engine and fuel in that order and reports only the first that fails. Running on gas
// is refused whatever the arguments. On true the message has replaced istruzioni_ and the caller
// stays in its state; callers clear the click first, so one click gives one beep.
bool Macchina::Rifiuta(bool chiave, bool motore, int testoMotore) {
  int testo = 0;
  if (chiave && !chiave_)
    testo = 9;
  else if (motore && !motore_)
    testo = testoMotore;
  else if (gas_)
    testo = 16;
  if (testo == 0) return false;
  istruzioni_ = T(1) + VUOTA + T(testo);
  a_.Beep();
  return true;
}

void Macchina::Scrivi15(const ListaScrittura& lista) {
  // The list goes into the command area before the command is posted, so the command never meets
  // an older list.
  a_.Comandi.ListaScritturaBlocco15 = lista;
  Posta(CP_SCRIVI_BLOCCO15);
}

// Only reports the list and changes no state, so it can be asked at any time. It yields nothing
// before the first block-15 write, after the restore has been posted, or once the wizard is
// closed.
std::optional<ListaScrittura> Macchina::RipristinoDovuto() const {
  if (!blocco15Cambiato_ || chiuso_) return std::nullopt;
  ListaScrittura l;
  if (Test() == 4) {
    l.push_back({salvati15_[0], Servizio::DIAGNOSI_1, 0});
    l.push_back({salvati15_[1], Servizio::DIAGNOSI_2, 0});
  } else {
    for (int i = 0; i < 8; ++i) l.push_back({cilindriSalvati_[static_cast<size_t>(i)], Servizio::GUASTI + i, 0});
  }
  return l;
}

// Returns false while the command slot is busy. Callers then leave premutoEsci_ set, so the exit
// is tried again on the next tick without another click.
bool Macchina::EsciConRipristino() {
  if (!Libero()) return false;
  if (const std::optional<ListaScrittura> l = RipristinoDovuto()) {
    Scrivi15(*l);
    // Cleared so that the saved values are written back only once.
    blocco15Cambiato_ = false;
    ripristinoPostato_ = true;
  }
  return true;
}

void Macchina::Chiudi() {
  premutoEsci_ = false;
  AbletoExit = true;
  chiuso_ = true;
}

// Forgets the pending restore without posting it, so a caller that wants the old values back must
// take RipristinoDovuto() before this call.
void Macchina::ChiudiPerUscita() {
  blocco15Cambiato_ = false;
  Chiudi();
}

bool Macchina::ChiusuraConsentita() {
  if (AbletoExit) return true;
  a_.Beep();
  return false;
}

// The outcome is stored before AggiornaStato, so the refresh finds the new value. The index needs
// a test from 1 to 6, which is why the idle states close with Chiudi instead.
void Macchina::Abbandona(int testoAbbandono) {
  a_.Esiti[static_cast<size_t>(Test() - 1)] = ESITO_TEST_NON_ESEGUITO;
  a_.AggiornaStato();
  a_.Suggerimento(T(testoAbbandono));
  Chiudi();
}

void Macchina::Risultato() {
  const int test = Test();
  // nonEseguito_ outranks Res: a test that could not be judged is shown neither as passed nor as
  // failed.
  a_.Esiti[static_cast<size_t>(test - 1)] =
      nonEseguito_ ? ESITO_TEST_NON_ESEGUITO : Res ? ESITO_TEST_SUPERATO : ESITO_TEST_FALLITO;
  a_.AggiornaStato();
  a_.Suggerimento(istruzioni_);
  Chiudi();
  if (test >= 4) a_.WizardConcluso = true;
}

// Gives nullopt while no reply has arrived, and otherwise a result that may be marked Corta. With
// one data byte needed, a reply with status 0 must have at least 7 bytes; with another status the
// data may be missing, because only the error code is used.
std::optional<Macchina::Risposta> Macchina::LeggiRisposta(int datiNecessari) {
  const std::string& r = a_.RispostaDiagnosi;
  if (r.empty()) return std::nullopt;
  Risposta x;
  // 0x42, 0x01, length, command echo, status, data..., XOR.
  if (r.size() < 6) {
    x.Corta = true;
    return x;
  }
  x.Esito = static_cast<uint8_t>(r[4]);
  if (x.Esito == 0 && r.size() < static_cast<size_t>(6 + datiNecessari)) x.Corta = true;
  // Stops before the last byte, the XOR: in a 7-byte reply only r[5] is data and goes to Dati[1].
  for (size_t k = 1; k <= 8 && 4 + k < r.size() - 1; ++k) x.Dati[k] = static_cast<uint8_t>(r[4 + k]);
  return x;
}

// Counts only ticks on which the slot is free and no reply is there, so the time a command spends
// pending is not charged to the ECU. Once expired it stays so until Azzera, and a late reply is no
// longer read by the waiting states.
bool Macchina::AttesaScaduta() {
  if (attesaFinita_) return true;
  if (!a_.RispostaDiagnosi.empty() || !Libero()) {
    attesaTick_ = 0;
    return false;
  }
  if (++attesaTick_ < ATTESA_RISPOSTA_TICK) return false;
  attesaFinita_ = true;
  nonEseguito_ = true;
  istruzioni_ = T(TESTO_NESSUNA_RISPOSTA);
  return true;
}

std::string Macchina::Volt() const {
  const float mv = MillivoltBatteria(a_.Modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::TENS_BAT));
  return TestoMillesimi(mv, a_.Separatore());
}

// ---- The tick ----------------------------------------------------------------------

void Macchina::Tick() {
  if (chiuso_) return;
  // Read once per tick, so every check within a handler sees the same key, engine and fuel.
  chiave_ = ChiaveAccesa(a_.Modello);
  motore_ = MotoreAcceso(a_.Modello);
  gas_ = CarburanteGas(a_.Modello);
  switch (Step) {
    case 10: Stato10(); break;
    case 11:
    case 12: Stato11e12(); break;
    case 13:
    case 22: Stato13e22(); break;
    case 20: Stato20(); break;
    case 21: Stato21(); break;
    case 30: Stato30(); break;
    case 31: Stato31(); break;
    case 32:
      Pulsanti(false, false, true);
      vista_.Etichetta = istruzioni_;
      if (premutoEsci_) {
        a_.Esiti[2] = ESITO_TEST_SUPERATO;
        Risultato();
      }
      break;
    case 40: Stato40(); break;
    case 41: Stato41(); break;
    case 42: Stato42(); break;
    case 43:
    case 62: Stato4x6x(); break;
    case 50: Stato50(); break;
    case 51: Stato51(); break;
    case 52: Stato52(); break;
    case 60: Stato60(); break;
    case 61: Stato61(); break;
    case 150: Stato150(); break;
    case 151: Stato151(); break;
    case 152: Stato152(); break;
    case 200:
      Pulsanti(false, false, true);
      if (premutoEsci_) Chiudi();
      break;
    default: break;
  }
}

// Test 1, battery voltage.
void Macchina::Stato10() {
  Pulsanti(true, false, true);
  std::string testo = istruzioni_;
  if (misuraVisibile_) testo += VUOTA + T(21) + " " + Volt() + " " + T(chiave_ ? 23 : 22);
  vista_.Etichetta = testo;
  if (premutoEsci_) return Abbandona(24);
  if (premutoSi_) {
    premutoSi_ = false;
    // This test starts with the key off, because the next state waits for it to be turned on. A
    // start with the key on is refused, and from then on the live voltage is shown under the
    // instructions.
    if (chiave_) {
      istruzioni_ = T(1) + VUOTA + T(8);
      a_.Beep();
      misuraVisibile_ = true;
    } else {
      istruzioni_ = T(11);
      Azzera();
      Step = 11;
    }
  }
}

void Macchina::Stato11e12() {
  const bool misura = Step == 12;
  Pulsanti(false, false, !misura);
  vista_.Etichetta = istruzioni_ + VUOTA + T(21) + " " + Volt() + " " + T(chiave_ ? 23 : 22);
  if (!misura) {
    // There is no known end to this wait, so the bar just runs from 0 to 100 in tens and starts
    // again.
    vista_.Barra = conta_;
    conta_ += 10;
    if (conta_ > 100) conta_ = 0;
    if (premutoEsci_) return Abbandona(24);
    if (chiave_) {
      istruzioni_ = T(25);
      // conta_ has been driving the bar; without the reset its value would count as samples
      // already taken.
      Azzera();
      Step = 12;
    }
    return;
  }
  const float mv = MillivoltBatteria(a_.Modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::TENS_BAT));
  // Millivolts / 100 are tenths of a volt, the unit of the limits: 13125 mV enters as 131.25.
  if (!Campiona(static_cast<double>(mv / 100.0f))) return;
  const CoppiaSoglie& s = a_.Limiti.Soglie[0];
  // Both bounds are exclusive: with limits 110 and 150 a mean of 131 passes and a mean of 110
  // fails. Limits still at 0 let no reading pass.
  Res = s.Minimo < somma1_ && somma1_ < s.Massimo;
  istruzioni_ = T(Res ? 30 : 31);
  Step = 13;
}

void Macchina::Stato13e22() {
  Pulsanti(false, false, true);
  vista_.Etichetta = istruzioni_;
  if (premutoEsci_) Risultato();
}

// Test 2, the two temperatures.
void Macchina::Stato20() {
  Pulsanti(true, false, true);
  vista_.Etichetta = istruzioni_;
  if (premutoEsci_) return Abbandona(42);
  if (premutoSi_) {
    premutoSi_ = false;
    if (Rifiuta(true, false)) return;
    istruzioni_ = T(33);
    Azzera();
    Step = 21;
  }
}

void Macchina::Stato21() {
  Pulsanti(false, false, false);
  const int32_t t1 = a_.Modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::TEMP);
  const int32_t t2 = a_.Modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::TEMP_1);
  vista_.Etichetta = istruzioni_ + VUOTA + T(34) + " " + std::to_string(t1) + CRLF + T(35) + " " + std::to_string(t2);
  if (!Campiona(t1, t2)) return;
  const CoppiaSoglie& s = a_.Limiti.Soglie[1];
  // Here, unlike the battery test, the bounds themselves count as good.
  auto dentro = [&](int64_t v) { return s.Minimo <= v && v <= s.Massimo; };
  istruzioni_.clear();
  Res = dentro(somma1_);
  istruzioni_ = T(Res ? 43 : 44);
  // The first temperature alone can fail the test. For the second, a value out of range only
  // raises a question: Yes fails the test, No leaves the first verdict standing.
  if (dentro(somma2_)) {
    istruzioni_ += CRLF + T(45);
  } else if (a_.ChiediSiNo(T(46))) {
    istruzioni_ += CRLF + T(47);
    Res = false;
  } else {
    istruzioni_ += CRLF + T(48);
  }
  istruzioni_ += CRLF + T(Res ? 49 : 50);
  Step = 22;
}

// Test 3, ECU routine 1.
void Macchina::Stato30() {
  Pulsanti(true, false, true);
  vista_.Etichetta = istruzioni_;
  if (premutoEsci_) return Abbandona(51);
  // If the slot is busy the click stays pending and is served on a later tick.
  if (premutoSi_ && Libero()) {
    premutoSi_ = false;
    if (Rifiuta(true, true)) return;
    istruzioni_ = T(52);
    // An old reply has to go before the command is posted, or the next state would take it for the
    // answer.
    a_.RispostaDiagnosi.clear();
    Posta(CP_WIZARD_PASSO_59);
    Azzera();
    Step = 31;
  }
}

// Repeats the routine until it succeeds. A short reply, an error status or a nonzero first data
// byte shows its text, drops the reply and marks the command due again; the next free tick posts
// it. Only status 0 with data 0 leads to state 32, while a timeout or Exit ends the attempts.
void Macchina::Stato31() {
  Pulsanti(false, false, true);
  if (!attesaFinita_) {
    if (azioneDovuta_ && Libero()) {
      Posta(CP_WIZARD_PASSO_59);
      azioneDovuta_ = false;
      attesaTick_ = 0;
    } else if (!azioneDovuta_ && !AttesaScaduta()) {
      if (const std::optional<Risposta> r = LeggiRisposta(1)) {
        if (r->Corta) {
          Res = false;
          istruzioni_ = T(52) + VUOTA + T(TESTO_RISPOSTA_CORTA);
          a_.RispostaDiagnosi.clear();
          azioneDovuta_ = true;
        } else if (r->Esito != 0) {
          Res = false;
          istruzioni_ = T(53) + VUOTA + a_.TestoErrore(r->Esito);
          a_.RispostaDiagnosi.clear();
          azioneDovuta_ = true;
        } else if (r->Dati[1] != 0) {
          Res = false;
          istruzioni_ = T(52) + VUOTA + T(54);
          a_.RispostaDiagnosi.clear();
          azioneDovuta_ = true;
        } else {
          Res = true;
          istruzioni_ = T(55);
          Step = 32;
        }
      }
    }
  }
  if (vista_.Etichetta != istruzioni_) vista_.Etichetta = istruzioni_;
  if (premutoEsci_) Abbandona(51);
}

// Test 4, ECU routine 3, then the gas pressure.
bool Macchina::SenzaBlocco15(int testoAbbandono) {
  // A free slot with block 15 still unanswered means there is nothing to save. senzaDati_ then
  // holds the state on this message with only Exit enabled, and no restore is needed because
  // nothing was written.
  if (azioneDovuta_ && Libero() && a_.Modello.TabellaBlocchi[BLOCCO_SERVIZIO].UltimaRisposta.empty()) {
    // The values to save and write back would not be the ECU's.
    azioneDovuta_ = false;
    senzaDati_ = true;
    istruzioni_ = T(TESTO_DATI_NON_LETTI);
  }
  if (!senzaDati_) return false;
  Pulsanti(false, false, true);
  vista_.Etichetta = istruzioni_;
  if (premutoEsci_) Abbandona(testoAbbandono);
  return true;
}

void Macchina::Stato40() {
  const RecBloccoEcu& b15 = a_.Modello.TabellaBlocchi[BLOCCO_SERVIZIO];
  if (SenzaBlocco15(56)) return;
  vista_.Etichetta = istruzioni_;
  // Buttons stay off until the write is posted, so the user cannot leave or start between saving
  // and writing.
  if (azioneDovuta_) {
    Pulsanti(false, false, false);
    if (!Libero()) return;
    azioneDovuta_ = false;
    // Must come before Scrivi15: these are the values the restore puts back.
    salvati15_ = {b15.Valore(Servizio::DIAGNOSI_1), b15.Valore(Servizio::DIAGNOSI_2)};
    Scrivi15({{1, Servizio::DIAGNOSI_1, 0}, {1, Servizio::DIAGNOSI_2, 0}});
    blocco15Cambiato_ = true;
    return;
  }
  Pulsanti(true, true, true);
  if (premutoEsci_) {
    if (EsciConRipristino()) Abbandona(56);
    return;
  }
  if (premutoNo_ && Libero()) {
    premutoNo_ = false;
    if (Rifiuta(true, true, 14)) return;
    // Lets the Yes branch start the routine on a later tick, once the slot is free again after
    // this write.
    premutoSi_ = true;
    // Clears bits 0 and 1 and keeps the rest: 7 becomes 4.
    Scrivi15({{b15.Valore(Servizio::DIAGNOSI_2) & ~3, Servizio::DIAGNOSI_2, 0}});
    return;
  }
  if (premutoSi_ && Libero()) {
    premutoSi_ = false;
    if (Rifiuta(true, true)) return;
    a_.RispostaDiagnosi.clear();
    Posta(CP_WIZARD_COMANDO);
    Azzera();
    Step = 41;
  }
}

void Macchina::Stato41() {
  Pulsanti(false, false, true);
  if (!AttesaScaduta()) {
    if (const std::optional<Risposta> r = LeggiRisposta(2)) {
      // State 43 with a failed result is set first, as the default for any reply; only the branch
      // with both data bytes at 0 replaces it with the pressure measurement.
      Step = 43;
      Res = false;
      if (r->Corta) {
        istruzioni_ = T(57) + CRLF + T(TESTO_RISPOSTA_CORTA);
        a_.RispostaDiagnosi.clear();
      } else if (r->Esito != 0) {
        istruzioni_ = T(57) + CRLF + a_.TestoErrore(r->Esito);
        a_.RispostaDiagnosi.clear();
      } else if (r->Dati[1] == 0 && r->Dati[2] == 0) {
        istruzioni_ = T(61);
        Azzera();
        Res = true;
        Step = 42;
      } else {
        istruzioni_ = T(57);
        if (r->Dati[1] != 0) istruzioni_ += CRLF + T(58);
        if (r->Dati[2] != 0) istruzioni_ += CRLF + T(59);
        istruzioni_ += VUOTA + T(60);
        a_.RispostaDiagnosi.clear();
      }
    }
  }
  if (vista_.Etichetta != istruzioni_) vista_.Etichetta = istruzioni_;
  if (premutoEsci_ && EsciConRipristino()) Abbandona(56);
}

void Macchina::Stato42() {
  Pulsanti(false, false, false);
  const int32_t p = a_.Modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::PRESS_1);
  vista_.Etichetta = istruzioni_ + VUOTA + T(62) + " " + TestoMillesimi(p, a_.Separatore());
  // The reading is divided by 10 to match the unit of the pressure rows: 2000 is sampled as 200
  // and shown as 2.00.
  if (!Campiona(static_cast<double>(static_cast<float>(p) / 10.0f))) return;
  Step = 43;
  const bool cng = (a_.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::OPZIONI) & Configurazione::BIT_METANO) != 0;
  const int32_t id = a_.Modello.Valore(BLOCCO_SERVIZIO, Servizio::CONFIGURAZIONE_SISTEMA);
  std::optional<RigaPressione> riga = RigaDiPressione(a_.Limiti, id);
  int32_t idDefault = id;
  // The configured id is looked up first; the default for the fuel type is used only if the table
  // has no row for it.
  if (!riga) {
    idDefault = a_.IdConfigurazioneDefault(cng);
    riga = RigaDiPressione(a_.Limiti, idDefault);
  }
  if (!riga) {
    // No limits for this installation: no verdict can be given.
    Res = false;
    nonEseguito_ = true;
    istruzioni_ = T(TESTO_PRESSIONE_NON_PREVISTA) + " " + std::to_string(id);
    // Both ids are named when the fallback was tried under a different number.
    if (idDefault != id) istruzioni_ += ", " + std::to_string(idDefault);
    return;
  }
  Res = riga->Minimo < somma1_ && somma1_ < riga->Massimo;
  istruzioni_ = T(Res ? 63 : 64);
}

void Macchina::Stato4x6x() {
  Pulsanti(false, false, true);
  vista_.Etichetta = istruzioni_;
  // The result is recorded only once the restore has been posted; until then Exit stays pending.
  if (premutoEsci_ && EsciConRipristino()) Risultato();
}

// Test 5, MAP pressure.
void Macchina::Stato50() {
  Pulsanti(true, false, true);
  vista_.Etichetta = istruzioni_;
  if (premutoEsci_) return Abbandona(65);
  if (premutoSi_) {
    premutoSi_ = false;
    if (Rifiuta(true, true)) return;
    istruzioni_ = T(33);
    Azzera();
    Step = 51;
  }
}

void Macchina::Stato51() {
  Pulsanti(false, false, false);
  const int32_t m = a_.Modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::PRESS_MAP);
  vista_.Etichetta = istruzioni_ + VUOTA + T(66) + " " + TestoMillesimi(m, a_.Separatore());
  if (!Campiona(static_cast<double>(static_cast<float>(m) / 10.0f))) return;
  istruzioni_.clear();
  // The write is prepared here but posted by the next state. Its value records which limit pair
  // matched: 0 for Soglie[2], 1 for Soglie[3].
  scritturaMap_ = RecScrittura{0, Servizio::OPZIONI, MASCHERA_BIT_MAP};
  Res = false;
  auto dentro = [&](const CoppiaSoglie& s) { return s.Minimo <= somma1_ && somma1_ <= s.Massimo; };
  if (dentro(a_.Limiti.Soglie[2])) {
    Res = true;
    istruzioni_ = T(67) + CRLF + T(68);
    scritturaMap_.Valore = 0;
  } else if (dentro(a_.Limiti.Soglie[3]) && a_.ChiediSiNo(T(70))) {
    Res = true;
    istruzioni_ = T(67) + CRLF + T(69);
    scritturaMap_.Valore = 1;
  }
  if (Res) {
    azioneDovuta_ = true;
  } else {
    istruzioni_ = T(71);
    azioneDovuta_ = false;
  }
  Step = 52;
}

void Macchina::Stato52() {
  vista_.Etichetta = istruzioni_;
  // The buttons are still off from state 51, so Exit becomes available only after the write has
  // been posted.
  if (azioneDovuta_) {
    if (!Libero()) return;
    azioneDovuta_ = false;
    Scrivi15({scritturaMap_});
    return;
  }
  Pulsanti(false, false, true);
  if (premutoEsci_) Risultato();
}

// Test 6, ECU routine 2, one result per cylinder.
void Macchina::Stato60() {
  if (SenzaBlocco15(72)) return;
  vista_.Etichetta = istruzioni_;
  if (azioneDovuta_) {
    Pulsanti(false, false, false);
    if (!Libero()) return;
    azioneDovuta_ = false;
    const RecBloccoEcu& b15 = a_.Modello.TabellaBlocchi[BLOCCO_SERVIZIO];
    const int32_t n = a_.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI);
    ListaScrittura l;
    // All eight elements are saved and written, whatever the cylinder count: with 4 cylinders the
    // first four get 1 and the others 0.
    for (int i = 0; i < 8; ++i) {
      cilindriSalvati_[static_cast<size_t>(i)] = b15.Valore(Servizio::GUASTI + i);
      l.push_back({i < n ? 1 : 0, Servizio::GUASTI + i, 0});
    }
    Scrivi15(l);
    blocco15Cambiato_ = true;
    return;
  }
  Pulsanti(true, false, true);
  if (premutoEsci_) {
    if (EsciConRipristino()) Abbandona(72);
    return;
  }
  if (premutoSi_ && Libero()) {
    premutoSi_ = false;
    if (Rifiuta(true, true)) return;
    a_.RispostaDiagnosi.clear();
    Posta(CP_WIZARD_PASSO_60);
    Azzera();
    Step = 61;
  }
}

void Macchina::Stato61() {
  Pulsanti(false, false, true);
  if (!AttesaScaduta()) {
    // Eight data bytes are needed, so a reply with status 0 shorter than 14 bytes counts as short.
    if (const std::optional<Risposta> r = LeggiRisposta(8)) {
      Step = 62;
      Res = false;
      if (r->Corta) {
        istruzioni_ = T(73) + CRLF + T(TESTO_RISPOSTA_CORTA);
        a_.RispostaDiagnosi.clear();
      } else if (r->Esito != 0) {
        istruzioni_ = T(73) + CRLF + a_.TestoErrore(r->Esito);
        a_.RispostaDiagnosi.clear();
      } else if (r->Dati[1] == 0 && r->Dati[2] == 0 && r->Dati[3] == 0 && r->Dati[4] == 0) {
        istruzioni_ = T(82);
        Res = true;
      } else {
        istruzioni_ = T(73);
        // Each nonzero byte adds the line of its own cylinder: byte 3 adds text 76.
        for (int k = 1; k <= 8; ++k)
          if (r->Dati[static_cast<size_t>(k)] != 0) istruzioni_ += CRLF + T(73 + k);
        a_.RispostaDiagnosi.clear();
      }
    }
  }
  if (vista_.Etichetta != istruzioni_) vista_.Etichetta = istruzioni_;
  if (premutoEsci_ && EsciConRipristino()) Abbandona(72);
}

// The idle thresholds of the OBD page.
void Macchina::Stato150() {
  Pulsanti(true, false, true);
  if (premutoEsci_) return Chiudi();
  if (premutoSi_) {
    premutoSi_ = false;
    // A refused start keeps the state and shows the reason above the opening text, so Yes can be
    // pressed again.
    if (!motore_ || gas_ || !chiave_) {
      vista_.Etichetta = T(7) + VUOTA + T(2);
      return;
    }
    Azzera();
    Step = 151;
  }
}

void Macchina::Stato151() {
  Pulsanti(false, false, false);
  vista_.Etichetta = T(13);
  // Row and band are sampled one higher than read, and their means are what is checked, shown and
  // later stored.
  if (!Campiona(a_.RigaMap() + 1, a_.FasciaGiri() + 1)) return;
  mediaRiga_ = static_cast<int32_t>(somma1_);
  mediaFascia_ = static_cast<int32_t>(somma2_);
  // Means outside these ranges are not offered for saving; state 200 then only waits for Exit. A
  // band mean of 3 is shown as 3 x 512 + 512 = 2048.
  if (mediaRiga_ >= 1 && mediaRiga_ <= 14 && mediaFascia_ >= 1 && mediaFascia_ <= 7) {
    const double pressione = static_cast<double>(mediaRiga_ + 1) * a_.PassoRigaMap();
    vista_.Etichetta = T(12) + VUOTA + T(26) + ": " + TestoMillesimi(pressione, a_.Separatore()) + CRLF + T(27) +
                       ": " + std::to_string(mediaFascia_ * 512 + 512) + VUOTA + T(10);
    vista_.DidascaliaSi = T(5);
    Step = 152;
  } else {
    vista_.Etichetta = T(29);
    Step = 200;
  }
}

void Macchina::Stato152() {
  Pulsanti(true, true, false);
  if (!(premutoSi_ || premutoNo_) || !Libero()) return;
  const bool si = premutoSi_;
  // Starts from the current configuration so that only bytes 11 and 5 differ. No is not a cancel:
  // it writes 0 to both.
  a_.Modello.ByteConfigModificati = a_.Modello.ByteConfig;
  a_.Modello.ByteConfigModificati[11] = static_cast<uint8_t>(si ? mediaRiga_ : 0);
  a_.Modello.ByteConfigModificati[5] = static_cast<uint8_t>(si ? mediaFascia_ : 0);
  premutoSi_ = premutoNo_ = false;
  Posta(CP_SCRIVI_CONFIG_MAPPA, true);
  Chiudi();
}

}  // namespace LogicaWizard
