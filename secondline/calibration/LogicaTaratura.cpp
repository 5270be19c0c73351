/*
 * Runs the guided calibration as a state machine: on each call EseguiStato runs the one handler
 * for t_.Stato, which does a short step and may choose the state for the next tick. The waiting
 * and sampling handlers share ContatoreTaratura, so the state being left loads it for the next
 * one, and the sampling handlers recognise their first pass by its full value. A handler that
 * returns on a failed ECU write keeps its state, so the step is tried again on the next tick.
 * Averages taken on petrol become the references, and the cycles on gas turn their distance from
 * them into moves of MatricePuntiMod.Offset.
 */
#include "secondline/calibration/LogicaTaratura.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/CampiSecondaLinea.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "secondline/calibration/ModCurvaCorrezione.h"
#include "secondline/calibration/ModModellazione.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Taratura.h"

namespace {

namespace B2 = CampiSecondaLinea::Blocco2;
using Id = MessaggiFileZU740::IdMessaggioFile;

constexpr uint8_t BENZINA = 0;
constexpr uint8_t GAS = 3;
constexpr uint8_t MODO_SLAVE = 1;
constexpr uint8_t BIT_ADATTIVITA = 0x01;
constexpr uint8_t BIT_TARATURA = 0x02;
// When set, Campione divides the map pressure into rows 128 wide instead of 64.
constexpr uint8_t BIT_RIGHE_128 = 0x08;
constexpr uint8_t BIT_DINAMICA = 0x10;
constexpr int PASSO_BARRA = 30;
constexpr const char* A_CAPO = "\r\n";
constexpr const char* SEPARATORE = "\r\n\r\n";

// Petrol times are rounded to three decimals at every addition to a running sum, not only once the
// average is ready.
double Arrotonda3(double v) { return Numeri::ArrotondaDecimali(v, 3); }

}  // namespace

// Only references are kept, so the context, the record and both interfaces must outlive this
// object.
LogicaTaratura::LogicaTaratura(ContestoSecondaLinea& c, RecStatoTaratura& t, EcuTaratura& ecu, VistaTaratura& vista)
    : c_(c), t_(t), ecu_(ecu), v_(vista) {}

// ---- texts ------------------------------------------------------------------------------

std::string LogicaTaratura::Testo(size_t voce) const {
  const auto& testi = c_.Dizionario.TestiDizionario;
  // An index past the end of the dictionary gives an empty text, so a short dictionary leaves gaps
  // in the messages instead of reading out of range.
  return voce < testi.size() ? testi[voce] : std::string();
}

std::string LogicaTaratura::TestoE(size_t k) const {
  const auto& testi = c_.Dizionario.TestiDizionario;
  // Without the marker in entries 77 to 332 the count starts from entry 76. With the marker at
  // entry 90, for example, TestoE(55) is entry 145.
  size_t e = 76;
  for (size_t i = 77; i <= 332 && i < testi.size(); ++i) {
    if (testi[i].find("[END_ERROR_ECU]") != std::string::npos) {
      e = i;
      break;
    }
  }
  return Testo(e + k);
}

std::string LogicaTaratura::Scelte(size_t voce) const {
  const std::string t = Testo(voce);
  std::string r;
  size_t i = 0;
  while (i < t.size()) {
    // Two or more blanks in a row separate choices and become one line break, while a single blank
    // stays as text. Runs at the start or end of the entry are dropped, so no empty line appears:
    // "  A b   C  " gives "A b" and "C" on two lines.
    if (t.compare(i, 2, "  ") == 0) {
      const size_t dopo = std::min(t.find_first_not_of(' ', i), t.size());
      if (!r.empty() && dopo < t.size()) r += A_CAPO;
      i = dopo;
      continue;
    }
    r += t[i++];
  }
  return r;
}

std::string LogicaTaratura::Unisci(std::initializer_list<std::string> parti) {
  std::string s;
  for (const std::string& p : parti) {
    // The separator depends on what has been joined so far, so empty parts at the front add
    // nothing, but an empty part later on still leaves its blank line.
    if (!s.empty()) s += SEPARATORE;
    s += p;
  }
  return s;
}

void LogicaTaratura::Messaggio(const std::string& testo) {
  // The handlers set their message on every tick; the comparison keeps an unchanged text from
  // being set on the page again.
  if (v_.Messaggio() != testo) v_.ImpostaMessaggio(testo);
}

// The common frame of the running states: start disabled, cancel enabled, and the step number
// after dictionary entry 50. A null step clears the caption.
void LogicaTaratura::Cornice(const char* passo) {
  v_.ImpostaPulsanti(false, true);
  v_.ImpostaPasso(passo ? std::string(A_CAPO) + Testo(50) + passo : std::string());
}

// ---- start, tick --------------------------------------------------------------------------

void LogicaTaratura::CaricaProfili(uint8_t carburante) {
  ModZU315::CaricaProfiliTaratura(c_, carburante);
  RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  // The references divide by one less than their ticks and the cycles by their
  // samples: settings below that are raised, and said once.
  std::string corretti;
  // Raises the value in the loaded profile itself, since v refers to its field, and collects "name
  // old -> new" for the single warning below.
  auto almeno = [&](int16_t& v, int16_t minimo, Id nome) {
    if (v >= minimo) return;
    corretti += std::string(corretti.empty() ? "" : ", ") + MessaggiFileZU740::Testo(c_, nome) + " " +
                std::to_string(v) + " -> " + std::to_string(minimo);
    v = minimo;
  };
  almeno(p.TickCampioniMinimo, 2, Id::NomeTickMinimo);
  almeno(p.TickCampioniGiriAlti, 2, Id::NomeTickGiriAlti);
  almeno(p.CampioniCicloMax, 1, Id::NomeCampioniCicloMax);
  almeno(p.CampioniCicloMin, 1, Id::NomeCampioniCicloMin);
  if (!corretti.empty())
    v_.Avviso(MessaggiFileZU740::Testo(c_, Id::ParametriTaraturaAlzati,
                                       {MessaggiFileZU740::Percorso(ModZU315::PercorsoConfigScale(c_)), corretti}));
  // Both flags belong to one run: the record file may warn again, and no evaluation sample is
  // pending from a calibration that was broken off.
  avvisoFileDato_ = false;
  CampioneValutazionePreso = false;
}

// The working values are copied to the record after the handler, so the record shows the results
// of this same tick. An unknown state returns before that copy and changes nothing.
bool LogicaTaratura::EseguiStato(uint8_t stato) {
  switch (stato) {
    case TARA_RIPOSO: ChiudiTaratura(); break;
    case TARA_CHIEDI_ANNULLA: ChiediAnnullaTaratura(); break;
    case TARA_INIZIO: TaraInizio(); break;
    case TARA_PREPARAZIONE: EseguiStatoTaratura03(); break;
    case TARA_ATTESA_MINIMO: EseguiStatoTaratura06(); break;
    case TARA_RIFERIMENTO_MINIMO: EseguiStatoTaratura07(); break;
    case TARA_ATTESA_MASSIMO: EseguiStatoTaratura08(); break;
    case TARA_RIFERIMENTO_MASSIMO: EseguiStatoTaratura09(); break;
    case TARA_CICLO_MAX: EseguiCicloTaraMax(); break;
    case TARA_PAUSA_MAX: EseguiStatoTaratura11(); break;
    case TARA_RITORNO_MINIMO: EseguiStatoTaratura12(); break;
    case TARA_CICLO_MIN: EseguiCicloTaraMin(); break;
    case TARA_PAUSA_MIN: EseguiStatoTaratura14(); break;
    case TARA_FINE: EseguiStatoTaratura20(); break;
    case TARA_RISULTATO: EseguiStatoTaratura21(); break;
    case TARA_ANNULLA: AnnullaTaratura(); break;
    default: return false;
  }
  AggiornaValori();
  return true;
}

void LogicaTaratura::AggiornaValori() {
  const RecMatricePuntiMod& m = c_.TabelleEcu.MatricePuntiMod;
  t_.Offset = m.Offset;
  t_.Pendenza = m.Alfa;
  t_.Correzione = CorrCiclo;
  t_.TempoBenzinaCorrezione = TBenCorr;
  t_.TempoBenzinaMassimo = TBenMas;
  t_.TempoBenzinaMinimo = TBenMin;
  t_.TempoBenzinaCarico = TBenLoad;
  t_.Pressione = PressioneCiclo;
  t_.Temperatura = TempCiclo;
  // The counter is an int but the record holds 16 bits, so it is clamped rather than left to wrap
  // to a wrong sign.
  t_.ContatorePassi = static_cast<int16_t>(std::clamp(ContatoreTaratura, -32768, 32767));
}

// ---- helpers of the handlers ------------------------------------------------------------

double LogicaTaratura::MediaStorico() const {
  // The mean of the four newest entries smooths the references; the correction cycles add up the
  // newest entry alone, in Campione.
  const auto s = v_.StoricoTempoBenzina();
  return (s[0] + s[1] + s[2] + s[3]) / 4;
}

bool LogicaTaratura::RichiestaCarburante(uint8_t carburante) {
  DatiZU315& d = c_.Dati;
  // The current record is kept because a failed write must not leave it describing a request the
  // ECU did not take. Callers return on false and ask again on the next tick.
  const RecBlocco2 copia = d.Blocco2;
  d.ModificheBlocco2.CarburanteRichiesto = carburante;
  if (ecu_.ScriviBlocco2()) return true;
  d.Blocco2 = copia;
  return false;
}

void LogicaTaratura::Ridisegna() {
  RecMatricePuntiMod& m = c_.TabelleEcu.MatricePuntiMod;
  // The Offset is limited before the points are normalised, and the page is redrawn last so that
  // it shows the adjusted line. The point selection is kept.
  ModModellazione::LimitaOffsetMod(m);
  ModModellazione::NormalizzaPuntiMod(m);
  v_.RidisegnaModello(false);
}

void LogicaTaratura::AnnullaConMessaggio(const std::string& perche) {
  v_.Avviso(perche);
  // This replaces any next state the caller has already chosen, so it must be called after that
  // assignment.
  t_.Stato = TARA_ANNULLA;
}

// ---- states 0, 1, 20, 21, 23 ---------------------------------------------------------------

void LogicaTaratura::ChiudiTaratura() {
  DatiZU315& d = c_.Dati;
  v_.ImpostaPasso({});
  Messaggio(Testo(49));
  v_.ImpostaPulsanti(true, false);
  // InviaModoEcu sends the frame for the opposite mode, so it is called only while block 2 says
  // slave; otherwise it would take a running ECU out of run.
  if (d.Blocco2.ModoEcu == MODO_SLAVE) ecu_.InviaModoEcu();
  ecu_.RileggiMem2();
  // The calibration flag is cleared after the block has been read again, so the other option bits
  // written back are those just read.
  if ((d.Blocco2.OpzioniBlocco2 & BIT_TARATURA) != 0) {
    d.Blocco2.OpzioniBlocco2 = static_cast<uint8_t>(d.Blocco2.OpzioniBlocco2 & ~BIT_TARATURA);
    ecu_.ScriviBlocco2();
    c_.Orologio.Attendi(150000);
  }
  // Dropping the copies makes the next start take new ones; until then an abort has nothing to put
  // back.
  CopieBlocchiTaratura = false;
  v_.RiempiBarra();
}

void LogicaTaratura::ChiediAnnullaTaratura() {
  v_.ImpostaPulsanti(true, true);
  v_.ImpostaPasso({});
  // The question replaces a message already on the page; an empty message stays empty.
  if (!v_.Messaggio().empty()) Messaggio(Unisci({Testo(68), Scelte(60)}));
  v_.LampeggiaBarra();
}

void LogicaTaratura::EseguiStatoTaratura20() {
  v_.ImpostaPulsanti(true, true);
  v_.ImpostaPasso({});
  Messaggio(Unisci({Testo(64), Scelte(65)}));
  v_.LampeggiaBarra();
}

void LogicaTaratura::EseguiStatoTaratura21() {
  v_.ImpostaPasso({});
  std::string m = Unisci({Testo(68), Testo(70)});
  // Codes 1 and 5 share a text, as do 2 and 6, and these replace the general message. Codes 3 and
  // 4 add a line to it, and other values leave it as it is.
  switch (CodiceRisultatoTaratura) {
    case 1:
    case 5: m = Unisci({TestoE(55), TestoE(57)}); break;
    case 2:
    case 6: m = Unisci({TestoE(55), TestoE(58)}); break;
    case 3: m = Unisci({m, Testo(74)}); break;
    case 4: m = Unisci({m, Testo(73)}); break;
    default: break;
  }
  Messaggio(Unisci({m, Scelte(60)}));
  v_.ImpostaPulsanti(true, true);
  v_.LampeggiaBarra();
}

void LogicaTaratura::AnnullaTaratura() {
  DatiZU315& d = c_.Dati;
  TabelleSecondaLinea& tab = c_.TabelleEcu;
  v_.ImpostaPulsanti(true, false);
  Messaggio(Testo(63));
  // Without copies the start never got past its first table read, so there is nothing to restore
  // and the state goes straight to rest. With copies, every failed write below returns with the
  // flag and the state unchanged, and the next tick repeats the restore from the beginning.
  if (CopieBlocchiTaratura) {
    if (d.Blocco2.ModoEcu != MODO_SLAVE) {
      ecu_.InviaModoEcu();
      c_.Orologio.Attendi(250000);
    }
    // Reads block 2 at most four times, stopping as soon as slave mode is reported.
    for (int i = 0; i < 4; ++i) {
      ecu_.RileggiMem2();
      if (d.Blocco2.ModoEcu == MODO_SLAVE) break;
      c_.Orologio.Attendi(250000);
    }

    // Block 3 as saved, each present cylinder's injector at 1, the others at 0.
    RecBlocco3 modifiche = CopiaBlocco3Taratura;
    for (size_t i = 0; i < modifiche.StatoIniettori.size(); ++i)
      modifiche.StatoIniettori[i] = static_cast<int>(i) < d.Blocco3.Cilindri ? 1 : 0;
    // On failure the current block goes back and the edits are emptied, so the next attempt does
    // not build on half-applied changes.
    const RecBlocco3 copia3 = d.Blocco3;
    d.ModificheBlocco3 = modifiche;
    if (!ecu_.ScriviBlocco3()) {
      d.Blocco3 = copia3;
      d.ModificheBlocco3 = ModZU315::ModificheVuoteBlocco3();
      return;
    }

    // The table the ECU held at the start goes back as it was (not one rebuilt from
    // the model, which need not give the same entries), with the model beside it.
    tab.TabellaCorrezioneEcu = CopiaTabellaTaratura;
    tab.TabellaCorrezione = CopiaTabellaTaratura;
    tab.MatricePuntiMod = CopiaMatriceTaratura;
    Ridisegna();
    // Other steps that change the model set this to 2; here it is zero because the table is
    // written directly below.
    c_.Richieste.RitardoScritturaCorrezione = 0;
    // Copied again after the redraw, because ScriviTabellaCorrezione sends the working table as it
    // stands and it must hold the saved entries, whatever the redraw did to it.
    tab.TabellaCorrezione = CopiaTabellaTaratura;
    if (!ecu_.ScriviTabellaCorrezione()) return;
    for (int i = 0; i < 10; ++i) c_.Orologio.Attendi(100000);

    // Block 2 as saved, its flags included, asking for petrol.
    const RecBlocco2 copia2 = d.Blocco2;
    RecBlocco2 m2 = ModZU315::ModificheVuoteBlocco2();
    m2.CarburanteRichiesto = BENZINA;
    m2.OreGas = CopiaBlocco2Taratura.OreGas;
    m2.OreProssimoService = CopiaBlocco2Taratura.OreProssimoService;
    m2.OreBenzina = CopiaBlocco2Taratura.OreBenzina;
    m2.PrimoControllo = CopiaBlocco2Taratura.PrimoControllo;
    m2.NumeroControlli = CopiaBlocco2Taratura.NumeroControlli;
    m2.IntervalloManutenzione = CopiaBlocco2Taratura.IntervalloManutenzione;
    // The options edit is a mask of bits to flip, not the new value. With 0x02 now and 0x11 saved
    // the mask is 0x13, and flipping those bits in 0x02 gives 0x11.
    m2.OpzioniBlocco2 = static_cast<uint8_t>(d.Blocco2.OpzioniBlocco2 ^ CopiaBlocco2Taratura.OpzioniBlocco2);
    d.ModificheBlocco2 = m2;
    if (!ecu_.ScriviBlocco2()) {
      d.Blocco2 = copia2;
      d.ModificheBlocco2 = ModZU315::ModificheVuoteBlocco2();
      return;
    }

    // Run mode returns last, after the table and both blocks have been written in the earlier
    // steps, and is sent only if the ECU is not already in it.
    if (d.Blocco2.ModoEcu != 0) {
      ecu_.InviaModoEcu();
      c_.Orologio.Attendi(250000);
    }
    for (int i = 0; i < 4; ++i) {
      ecu_.RileggiMem2();
      if (d.Blocco2.ModoEcu == 0) break;
      c_.Orologio.Attendi(250000);
    }
    CopieBlocchiTaratura = false;
  }
  t_.Stato = TARA_RIPOSO;
  v_.LampeggiaBarra();
}

bool LogicaTaratura::Applica() {
  DatiZU315& d = c_.Dati;
  ecu_.CancellaCampioniGas();
  ecu_.AzzeraCampioniCorretti();
  const RecBlocco2 copia = d.Blocco2;
  // This too is a flip mask: adaptivity is included only when off, the dynamic bit only when on.
  // Options 0x12 give the mask 0x11 and end as 0x03, with adaptivity on and the dynamic bit off.
  uint8_t maschera = (d.Blocco2.OpzioniBlocco2 & BIT_ADATTIVITA) == 0 ? BIT_ADATTIVITA : 0;
  if ((d.Blocco2.OpzioniBlocco2 & BIT_DINAMICA) != 0) maschera = static_cast<uint8_t>(maschera | BIT_DINAMICA);
  d.ModificheBlocco2.CarburanteRichiesto = GAS;
  d.ModificheBlocco2.OpzioniBlocco2 = maschera;
  if (!ecu_.ScriviBlocco2()) {
    d.Blocco2 = copia;
    d.ModificheBlocco2 = ModZU315::ModificheVuoteBlocco2();
    return false;
  }
  c_.Orologio.Attendi(4000000);
  t_.Stato = TARA_RIPOSO;
  return true;
}

// ---- the start and the references --------------------------------------------------------

void LogicaTaratura::TaraInizio() {
  DatiZU315& d = c_.Dati;
  TabelleSecondaLinea& tab = c_.TabelleEcu;
  Cornice("00");
  Messaggio(Testo(51));
  if (!CopieBlocchiTaratura) {
    // What an abort puts back must be what the ECU holds: its table is read afresh
    // before anything is changed, and the start waits for that read.
    if (!ecu_.LeggiTabellaCorrezione()) {
      v_.LampeggiaBarra();
      c_.Orologio.Attendi(1000000);
      return;
    }
    // Blocks 2 and 3 are copied once, before the option bits change below. This state runs for
    // several ticks, and a later copy would save the calibration's own settings as the ones to
    // restore.
    CopieBlocchiTaratura = true;
    CopiaBlocco2Taratura = d.Blocco2;
    CopiaBlocco3Taratura = d.Blocco3;
  }
  PressioneCiclo = TempCiclo = 0;
  ModCurvaCorrezione::CaricaLimitiIniettore(c_);
  // These two are copied on every pass, which works because the model is first changed in the next
  // state, by EseguiStatoTaratura03.
  CopiaTabellaTaratura = tab.TabellaCorrezioneEcu;
  CopiaMatriceTaratura = tab.MatricePuntiMod;
  // Each pass takes one of three steps in order: option flags, then petrol, then slave mode.
  // CarburanteCommutato records that the flags step is done, and the state is left only when slave
  // mode and petrol both hold.
  if (!t_.CarburanteCommutato) {
    const uint8_t f = d.Blocco2.OpzioniBlocco2;
    if (!((f & (BIT_ADATTIVITA | BIT_DINAMICA)) == 0 && (f & BIT_TARATURA) != 0)) {
      // Clears adaptivity and the dynamic bit, sets the calibration bit and keeps the rest: 0x19
      // becomes 0x0A.
      d.Blocco2.OpzioniBlocco2 = static_cast<uint8_t>((f & ~(BIT_ADATTIVITA | BIT_DINAMICA)) | BIT_TARATURA);
      ecu_.ScriviBlocco2();
    }
    t_.CarburanteCommutato = true;
    c_.Orologio.Attendi(100000);
  } else if (d.Blocco2.CarburanteRichiesto != BENZINA || d.Blocco2.CarburanteAttuale != BENZINA) {
    ecu_.CommutaCarburante();
    c_.Orologio.Attendi(100000);
    ecu_.RileggiMem2();
  } else if (d.Blocco2.ModoEcu != MODO_SLAVE) {
    // The mode is set here by hand because block 2 is not read again after the frame, and the
    // check below would otherwise still see the old mode.
    if (ecu_.InviaModoEcu()) d.Blocco2.ModoEcu = MODO_SLAVE;
    c_.Orologio.Attendi(200000);
  }
  if (d.Blocco2.ModoEcu == MODO_SLAVE && d.Blocco2.CarburanteRichiesto == BENZINA &&
      d.Blocco2.CarburanteAttuale == BENZINA)
    t_.Stato = TARA_PREPARAZIONE;
  v_.LampeggiaBarra();
  c_.Orologio.Attendi(1000000);
}

void LogicaTaratura::EseguiStatoTaratura03() {
  DatiZU315& d = c_.Dati;
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  const std::string& sep = c_.SeparatoreDecimale;
  Cornice("00");
  const double temperatura = d.TempoReale.TempRiduttore;
  // The temperature must be strictly above the minimum. Until then the state repeats, showing both
  // values and blinking the box.
  if (temperatura > p.TempMinimaRiduttore) {
    Messaggio(Testo(52));
    // The cycles start from the default line, not from the one in use; that one is already in
    // CopiaMatriceTaratura for an abort.
    ModModellazione::DisponiMatriceModDefault(c_.TabelleEcu.MatricePuntiMod);
    v_.RidisegnaModello(true);
    c_.Richieste.RitardoScritturaCorrezione = 2;
    for (int i = 0; i < 10; ++i) c_.Orologio.Attendi(20000);
    if (d.Blocco2.CarburanteAttuale != BENZINA) {
      d.ModificheBlocco2.CarburanteRichiesto = BENZINA;
      // The state has not changed yet, so a failed request repeats this whole preparation on the
      // next tick.
      if (!ecu_.ScriviBlocco2()) return;
    }
    c_.Orologio.Attendi(500000);
    ContatoreTaratura = p.TickVerificaMinimo;
    CorrCiclo = TBenCorr = TBenMas = TBenMin = TBenLoad = 0;
    t_.Stato = TARA_ATTESA_MINIMO;
    v_.ColoriCasella(CasellaTaratura::Temperatura, false);
  } else {
    Messaggio(Testo(53) + A_CAPO + " " + ModGlobFunct::FormattaNumero(temperatura, 0, 2, sep) + " < " +
              ModGlobFunct::FormattaNumero(p.TempMinimaRiduttore, 0, 2, sep));
    v_.InvertiCasella(CasellaTaratura::Temperatura);
  }
  v_.LampeggiaBarra();
}

void LogicaTaratura::EseguiStatoTaratura06() {
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  const std::string& sep = c_.SeparatoreDecimale;
  const double rpm = c_.Dati.TempoReale.Rpm;
  Cornice("01");
  // Four ticks of 250 ms make a second, so the count is shown in seconds: 40 ticks left read as
  // 10.
  std::string m = Unisci({Testo(54), Testo(55) + std::to_string(ContatoreTaratura / 4)});
  if (rpm > p.GiriMinimoMassimi) {
    // Too high a speed restarts the whole wait: the extra one is taken off just below, which
    // leaves the full count for the next pass.
    ContatoreTaratura = p.TickVerificaMinimo + 1;
    m = Unisci({m, ModGlobFunct::FormattaNumero(rpm, 0, 4, sep) + " > " +
                       ModGlobFunct::FormattaNumero(p.GiriMinimoMassimi, 0, 4, sep)});
  }
  // The equality matters for a setting of 0: the counter goes from 0 to -1 on the first pass and
  // the state is left on the second.
  if (ContatoreTaratura == p.TickVerificaMinimo || ContatoreTaratura > 0) {
    --ContatoreTaratura;
  } else {
    ContatoreTaratura = p.TickCampioniMinimo;
    t_.Stato = TARA_RIFERIMENTO_MINIMO;
  }
  Messaggio(m);
  v_.LampeggiaBarra();
}

void LogicaTaratura::EseguiStatoTaratura07() {
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  Cornice("01");
  Messaggio(Unisci({Testo(54), Testo(56)}));
  // The first pass only clears the sums, so the samples are one fewer than the ticks. With 5
  // ticks, counts 4 to 1 add four samples and the pass at 0 divides by 4.
  if (ContatoreTaratura == p.TickCampioniMinimo) {
    RpmMinimoRif = 0;
    TBenMin = 0;
    --ContatoreTaratura;
    v_.AzzeraBarra();
    return;
  }
  if (ContatoreTaratura > 0) {
    RpmMinimoRif += c_.Dati.TempoReale.Rpm;
    TBenMin = Arrotonda3(TBenMin + MediaStorico());
    --ContatoreTaratura;
    v_.AvanzaBarra(PASSO_BARRA);
    return;
  }
  const int n = p.TickCampioniMinimo - 1;
  RpmMinimoRif /= n;
  TBenMin = Arrotonda3(TBenMin / n);
  ContatoreTaratura = p.TickAttesaGiriAlti;
  t_.Stato = TARA_ATTESA_MASSIMO;
  v_.RiempiBarra();
  // The profile is fitted at the idle petrol time: one the correction table has no
  // entry for cannot be calibrated.
  std::string perche;
  // The abort overrides TARA_ATTESA_MASSIMO set above.
  if (ModModellazione::PassoTempoMinimo(c_.Dizionario, TBenMin, &perche) < 0)
    AnnullaConMessaggio(MessaggiFileZU740::Testo(c_, Id::TaraturaInterrotta, {perche}));
}

void LogicaTaratura::EseguiStatoTaratura08() {
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  const std::string& sep = c_.SeparatoreDecimale;
  const double rpm = c_.Dati.TempoReale.Rpm;
  Cornice("02");
  std::string m = Unisci({Testo(57), Testo(55)});
  if (ContatoreTaratura == p.TickAttesaGiriAlti) {
    --ContatoreTaratura;
    TBenMas = 0;
  } else if (ContatoreTaratura > 0) {
    // The lower limit for the raised speed: a tolerance of 0.1 on 3000 rpm gives 2700. Below it
    // the countdown is held, not restarted as in the idle wait, and the first pass counts down
    // whatever the speed.
    const double limite = (1 - p.TolleranzaGiriAlti) * p.GiriAlti;
    if (rpm > limite) {
      --ContatoreTaratura;
      v_.ColoriCasella(CasellaTaratura::Giri, true);
    } else {
      m = Unisci(
          {m, ModGlobFunct::FormattaNumero(rpm, 0, 4, sep) + " < " + ModGlobFunct::FormattaNumero(limite, 0, 4, sep)});
      v_.InvertiCasella(CasellaTaratura::Giri);
    }
  } else {
    ContatoreTaratura = p.TickCampioniGiriAlti;
    t_.Stato = TARA_RIFERIMENTO_MASSIMO;
    v_.ColoriCasella(CasellaTaratura::Giri, true);
  }
  Messaggio(m);
  v_.LampeggiaBarra();
}

void LogicaTaratura::EseguiStatoTaratura09() {
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  Cornice("02");
  Messaggio(Unisci({Testo(57), Testo(56)}));
  // Same scheme as the idle reference: one pass to clear, then one sample fewer than the ticks.
  if (ContatoreTaratura == p.TickCampioniGiriAlti) {
    TBenMas = 0;
    RpmMassimoRif = 0;
    --ContatoreTaratura;
    v_.AzzeraBarra();
    return;
  }
  if (ContatoreTaratura > 0) {
    TBenMas = Arrotonda3(MediaStorico() + TBenMas);
    RpmMassimoRif += c_.Dati.TempoReale.Rpm;
    --ContatoreTaratura;
  } else {
    const int n = p.TickCampioniGiriAlti - 1;
    TBenMas = Arrotonda3(TBenMas / n);
    RpmMassimoRif /= n;
    CicliTaratura = 0;
    CicliSenzaCorrezione = 0;
    // The first cycle uses its own sample count, and the counter must match the one
    // EseguiCicloTaraMax picks for CicliTaratura 0.
    ContatoreTaratura = p.CampioniCicloMax1;
    t_.Stato = TARA_CICLO_MAX;
    // The return to idle rescales the Offset by this reference.
    if (!(TBenMas > 0)) AnnullaConMessaggio(MessaggiFileZU740::Testo(c_, Id::TaraturaTempoBenzinaZero));
  }
  v_.AvanzaBarra(PASSO_BARRA);
}

void LogicaTaratura::EseguiStatoTaratura12() {
  DatiZU315& d = c_.Dati;
  RecMatricePuntiMod& mod = c_.TabelleEcu.MatricePuntiMod;
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  const std::string& sep = c_.SeparatoreDecimale;
  Cornice("03");
  std::string m = Unisci({Testo(54), Testo(55) + std::to_string(ContatoreTaratura / 4)});
  if (d.Blocco2.CarburanteAttuale != BENZINA && !RichiestaCarburante(BENZINA)) return;
  // Sends run and then slave once only, on the first pass that finds petrol in use or requested
  // successfully; the flag keeps later ticks of this wait from repeating it.
  if (!t_.PrimoPassaggioMinimo) {
    t_.PrimoPassaggioMinimo = true;
    ecu_.InviaModoRun();
    c_.Orologio.Attendi(250000);
    ecu_.InviaModoSlave();
    c_.Orologio.Attendi(250000);
  }
  if (!t_.SecondoPassaggioMinimo) {
    t_.SecondoPassaggioMinimo = true;
    if (TBenMas > 0) {
      // Scales the Offset found at raised speed by the ratio of the two references, as a starting
      // point for idle, and cuts it to three decimals: Offset 1 with TBenMas 6 and TBenMin 4 gives
      // 0.666. It is done once, since each repeat would scale it again.
      const double riscalato = std::trunc(static_cast<double>(mod.Offset) / TBenMas * TBenMin * 1000) / 1000;
      if (static_cast<float>(riscalato) != mod.Offset) {
        mod.Offset = static_cast<float>(riscalato);
        Ridisegna();
        c_.Richieste.RitardoScritturaCorrezione = 2;
      }
    }
  }
  const double rpm = d.TempoReale.Rpm;
  if (rpm > p.GiriMinimoMassimi) {
    ContatoreTaratura = p.TickRitornoMinimo + 1;
    m = Unisci({m, ModGlobFunct::FormattaNumero(rpm, 0, 4, sep) + " > " +
                       ModGlobFunct::FormattaNumero(p.GiriMinimoMassimi, 0, 4, sep)});
  }
  if (ContatoreTaratura == p.TickRitornoMinimo) {
    --ContatoreTaratura;
  } else if (ContatoreTaratura > 0) {
    // The idle must lie between this limit, taken from the measured reference, and
    // GiriMinimoMassimi. Below it the countdown is held; above the maximum it starts again.
    const double limite = (1 - p.TolleranzaGiriMinimo) * RpmMinimoRif;
    if (rpm > limite) {
      --ContatoreTaratura;
      v_.ColoriCasella(CasellaTaratura::Giri, true);
    } else {
      v_.InvertiCasella(CasellaTaratura::Giri);
      if (rpm < limite)
        m = Unisci({m, ModGlobFunct::FormattaNumero(rpm, 0, 4, sep) + " < " +
                           ModGlobFunct::FormattaNumero(limite, 0, 4, sep)});
    }
    v_.LampeggiaBarra();
  } else {
    ContatoreTaratura = p.CampioniCicloMin1;
    CicliTaratura = 0;
    CicliSenzaCorrezione = 0;
    t_.Stato = TARA_CICLO_MIN;
    v_.ColoriCasella(CasellaTaratura::Giri, true);
    v_.AzzeraBarra();
  }
  Messaggio(m);
}

// ---- the correction cycles -----------------------------------------------------------------

void LogicaTaratura::Campione(bool minimo) {
  const RecTempoReale& tr = c_.Dati.TempoReale;
  TBenCorr = Arrotonda3(TBenCorr + v_.StoricoTempoBenzina()[0]);
  RpmCiclo += tr.Rpm;
  if (!minimo) return;
  const int passo = (c_.Dati.Blocco2.OpzioniBlocco2 & BIT_RIGHE_128) != 0 ? 128 : 64;
  const int64_t r = static_cast<int64_t>(Numeri::ArrotondaPari(tr.PressioneMappa));
  // What is summed is a row number from 1 to 15, not a pressure. A value of 300 gives 4 with rows
  // of 64 (300 / 64 = 4) and 2 with rows of 128; 50 gives 0 - 1, clamped to 0, and counts as row
  // 1.
  const int64_t riga = std::clamp<int64_t>(r / passo - 1, 0, 14);
  PressioneCiclo += static_cast<double>(riga + 1);
  TempCiclo += tr.TempRiduttore;
}

void LogicaTaratura::AggiornaOffset() {
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  RecMatricePuntiMod& m = c_.TabelleEcu.MatricePuntiMod;
  const float vecchio = m.Offset;
  const double s = static_cast<double>(m.Offset) + CorrCiclo;
  // The sum is kept within the profile's limits; Ridisegna may then limit it further.
  if (s < p.OffsetMinimo)
    m.Offset = static_cast<float>(p.OffsetMinimo);
  else if (s > p.OffsetMassimo)
    m.Offset = static_cast<float>(p.OffsetMassimo);
  else
    m.Offset = static_cast<float>(s);
  Ridisegna();
  // Compared after the redraw, so a correction that the limits cancel out does not ask for a table
  // write.
  if (m.Offset != vecchio) c_.Richieste.RitardoScritturaCorrezione = 2;
}

void LogicaTaratura::EseguiCicloTaraMax() {
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  const RecTempoReale& tr = c_.Dati.TempoReale;
  Cornice("02");
  Messaggio(Unisci({Testo(57), Testo(58)}));
  // Until the ECU reports gas the counter stands still, so no sample is taken on petrol.
  if (c_.Dati.Blocco2.CarburanteAttuale != GAS) {
    if (!RichiestaCarburante(GAS)) return;
  } else {
    // The first two cycles have their own sample counts. The states that lead here load the same
    // number; a counter starting below n would miss the clearing pass and add to the previous
    // cycle's sums.
    const int n = CicliTaratura == 0   ? p.CampioniCicloMax1
                  : CicliTaratura == 1 ? p.CampioniCicloMax2
                                       : p.CampioniCicloMax;
    if (ContatoreTaratura >= n) {
      TBenCorr = 0;
      RpmCiclo = 0;
      --ContatoreTaratura;
    } else if (ContatoreTaratura >= 1) {
      Campione(false);
      --ContatoreTaratura;
    } else {
      // A failed petrol request is repeated alone: the sample is taken once.
      if (!CampioneValutazionePreso) {
        Campione(false);
        CampioneValutazionePreso = true;
      }
      if (!RichiestaCarburante(BENZINA)) return;
      CampioneValutazionePreso = false;
      // Exactly n samples are in the sums: n - 1 from the countdown and one from the evaluation.
      TBenCorr = Arrotonda3(TBenCorr / n);
      RpmCiclo /= n;
      CorrCiclo = ModZU315::CalcolaCorrezioneTaraMax(p, TBenCorr, TBenMas, RpmCiclo, RpmMassimoRif);
      ++CicliTaratura;
      // Recorded before the Offset moves, so the line shows the Offset this cycle ran with.
      ScriviDatiTaratura("TaraMax Ciclo " + std::to_string(CicliTaratura) + " ", TBenMas, TBenCorr, CorrCiclo,
                         c_.TabelleEcu.MatricePuntiMod.Offset, tr.TempRiduttore, tr.PressioneGas);
      if (CorrCiclo != 0)
        AggiornaOffset();
      else
        ++CicliSenzaCorrezione;
      // Here the cycles without correction add up over the whole phase; a correction in between
      // does not clear the count, as it does at idle.
      if (CicliTaratura >= p.CicliMaxMassimi || CicliSenzaCorrezione >= p.CicliMaxSenzaCorrezione) {
        ContatoreTaratura = p.TickRitornoMinimo;
        t_.Stato = TARA_RITORNO_MINIMO;
      } else {
        t_.Stato = TARA_PAUSA_MAX;
        ContatoreTaratura = CicliTaratura == 1 ? p.AttesaCicloMax1 : p.AttesaCicloMax;
      }
    }
  }
  v_.AvanzaBarra(PASSO_BARRA);
}

void LogicaTaratura::EseguiStatoTaratura11() {
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  Cornice("02");
  Messaggio(Unisci({Testo(57), Testo(55)}));
  // The pause between raised-speed cycles is spent on petrol, and it starts counting only once the
  // ECU reports petrol.
  if (c_.Dati.Blocco2.CarburanteAttuale != BENZINA) {
    if (RichiestaCarburante(BENZINA)) v_.AvanzaBarra(PASSO_BARRA);
    return;
  }
  if (ContatoreTaratura > 0) {
    --ContatoreTaratura;
  } else {
    t_.Stato = TARA_CICLO_MAX;
    // CicliTaratura was already increased, so 1 means that the second cycle comes next.
    ContatoreTaratura = CicliTaratura == 1 ? p.CampioniCicloMax2 : p.CampioniCicloMax;
  }
  v_.AvanzaBarra(PASSO_BARRA);
}

void LogicaTaratura::EseguiCicloTaraMin() {
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  const RecTempoReale& tr = c_.Dati.TempoReale;
  Cornice("03");
  Messaggio(Unisci({Testo(54), Testo(58)}));
  if (c_.Dati.Blocco2.CarburanteAttuale != GAS) {
    if (!RichiestaCarburante(GAS)) return;
  } else {
    const int n = CicliTaratura == 0   ? p.CampioniCicloMin1
                  : CicliTaratura == 1 ? p.CampioniCicloMin2
                                       : p.CampioniCicloMin;
    if (ContatoreTaratura >= n) {
      TBenCorr = RpmCiclo = PressioneCiclo = TempCiclo = 0;
      --ContatoreTaratura;
    } else if (ContatoreTaratura >= 1) {
      Campione(true);
      --ContatoreTaratura;
    } else {
      // The evaluation adds the nth sample itself: with n = 4 the sums clear at 4 and samples are
      // taken at 3, 2, 1 and 0. No petrol is requested here, unlike at raised speed.
      Campione(true);
      TBenCorr = Arrotonda3(TBenCorr / n);
      RpmCiclo /= n;
      PressioneCiclo /= n;
      TempCiclo /= n;
      CodiceRisultatoTaratura = 0;
      CorrCiclo = ModZU315::CalcolaCorrezioneTaraMin(p, TBenCorr, TBenMin);
      ++CicliTaratura;
      ScriviDatiTaratura("TaraMin Ciclo " + std::to_string(CicliTaratura) + " ", TBenMin, TBenCorr, CorrCiclo,
                         c_.TabelleEcu.MatricePuntiMod.Offset, tr.TempRiduttore, tr.PressioneGas);
      if (CorrCiclo != 0) {
        CicliSenzaCorrezione = 0;
        AggiornaOffset();
      } else {
        ++CicliSenzaCorrezione;
        // A first cycle that needs no correction does not count. With a setting of 2, three cycles
        // in a row at zero end the phase on the third; any correction starts the count again.
        if (CicliTaratura == 1) CicliSenzaCorrezione = 0;
      }
      if (CicliTaratura >= p.CicliMinMassimi || CicliSenzaCorrezione >= p.CicliMinSenzaCorrezione) {
        Finitura();
      } else {
        t_.Stato = TARA_PAUSA_MIN;
        ContatoreTaratura = CicliTaratura == 1 ? p.AttesaCicloMin1 : p.AttesaCicloMin;
      }
    }
  }
  v_.AvanzaBarra(PASSO_BARRA);
}

void LogicaTaratura::EseguiStatoTaratura14() {
  const RecProfiloTaratura& p = c_.TabelleEcu.ProfiloTaratura;
  Cornice("03");
  Messaggio(Unisci({Testo(54), Testo(55)}));
  // The idle pause does not ask for petrol, so the next cycle can start without a fuel change.
  if (ContatoreTaratura > 0) {
    --ContatoreTaratura;
  } else {
    t_.Stato = TARA_CICLO_MIN;
    ContatoreTaratura = CicliTaratura == 1 ? p.CampioniCicloMin2 : p.CampioniCicloMin;
  }
  v_.AvanzaBarra(PASSO_BARRA);
}

void LogicaTaratura::Finitura() {
  TabelleSecondaLinea& tab = c_.TabelleEcu;
  const RecProfiloTaratura& p = tab.ProfiloTaratura;
  // Taken before the percentages and the profile reshape the line, so it holds the Offset the
  // cycles arrived at.
  CorrMin = tab.MatricePuntiMod.Offset;
  v_.MostraCorrMin(Numeri::TestoBreve(Numeri::ArrotondaDecimali(CorrMin, 2), c_.SeparatoreDecimale));
  if (p.PercentualeAlfa != 0 || p.PercentualeOffset != 0) ModModellazione::ApplicaPercentualiTaratura(tab);
  std::string perche;
  // A profile that cannot be applied gives a warning, and the limit check still follows.
  if (!ModModellazione::ApplicaProfiloTaratura(c_, TBenMin, &perche)) v_.Avviso(perche);
  c_.Richieste.RitardoScritturaCorrezione = 2;
  const TabelleSecondaLinea::TabellaCorrezione_t sorgente = tab.TabellaCorrezione;
  TabelleSecondaLinea::TabellaCorrezione_t prova{};
  // The limited curve goes to a local table that is then dropped; the result code decides the
  // ending, 0 for TARA_FINE and anything else for TARA_RISULTATO, where EseguiStatoTaratura21
  // picks its text from it.
  CodiceRisultatoTaratura = ModCurvaCorrezione::LimitaCurvaCorrezione(sorgente, prova, tab.MatricePuntiMod,
                                                                      ModCurvaCorrezione::LimitiDalProfilo(p), TBenMin);
  tab.CodiceRisultatoTaratura = CodiceRisultatoTaratura;
  v_.RidisegnaModello(false);
  t_.Stato = CodiceRisultatoTaratura != 0 ? TARA_RISULTATO : TARA_FINE;
}

// ---- the calibration record ---------------------------------------------------------------

std::string LogicaTaratura::RigaDatiTaratura(const std::string& etichetta, double tInjRef, double tInjMed, double tCorr,
                                             double offset, double tempVap, double pressVap, const std::string& sep) {
  auto n = [&](double v) { return Numeri::TestoBreve(Numeri::ArrotondaDecimali(v, 4), sep); };
  return etichetta + " TInjRef " + n(tInjRef) + " TInjMed " + n(tInjMed) + " TCorr " + n(tCorr) + " Offset " +
         n(offset) + " TempVap " + n(tempVap) + " PressVap " + n(pressVap);
}

std::string LogicaTaratura::PercorsoDatiTaratura() const { return c_.CartellaRadice + "\\BIN\\TaraCorr.txt"; }

bool LogicaTaratura::ScriviDatiTaratura(const std::string& etichetta, double tInjRef, double tInjMed, double tCorr,
                                        double offset, double tempVap, double pressVap) {
  const std::string riga = "\"" +
                           RigaDatiTaratura(etichetta, tInjRef, tInjMed, tCorr, offset, tempVap, pressVap,
                                            c_.SeparatoreDecimale) +
                           "\"\r\n";
  // One line appended with one write: a crash leaves the lines before it whole.
  const std::string p = Piattaforma::PercorsoNativo(PercorsoDatiTaratura());
  bool scritto = false;
  // Append mode adds to earlier runs, and binary mode keeps the CR LF exactly as built.
  if (std::FILE* f = std::fopen(p.c_str(), "ab")) {
    scritto = std::fwrite(riga.data(), 1, riga.size(), f) == riga.size();
    // The close counts too, because buffered data may reach the file only then. It comes first in
    // the expression so that the file is closed even after a short write.
    scritto = std::fclose(f) == 0 && scritto;
  }
  // Warns once until CaricaProfili clears the flag. The cycles do not look at the result, so an
  // unwritable record does not stop the calibration.
  if (!scritto && !avvisoFileDato_) {
    avvisoFileDato_ = true;
    v_.Avviso(MessaggiFileZU740::Testo(c_, Id::RegistroTaraturaNonScritto,
                                       {MessaggiFileZU740::Percorso(PercorsoDatiTaratura())}));
  }
  return scritto;
}
