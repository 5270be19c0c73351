/*
 * Answers the second-line ECU's commands from memories kept as raw byte strings, addressed by the
 * field offsets in CampiSecondaLinea. The constructor fills them with a plausible installation,
 * and Esegui then reads or replaces them one command at a time. The coil and cylinder counts in
 * block 3 and the current fuel in block 2 also shape the computed real-time frames, so writing
 * those blocks changes what later reads return. Erasing and writing flash need programming mode
 * first, and touch stored data only after AbilitaFlash has been called.
 */
#include "tools/ecusim/ModelloSecondaLinea.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"

namespace SimEcu {
namespace {

constexpr size_t LUNGHEZZA_IDENTITA = 38;
constexpr uint8_t ESITO_NON_ESEGUIBILE = 254;

// "42 01 2A 21 00", the 38 identity bytes, the XOR: version 02.05 of 14/12/2010,
// "P905 CUSTA C0001" and blanks (invented, the same as the launcher's test tools use).
constexpr const char* IDENTITA_PREDEFINITA =
    "42012A2100020514122010503930352043555354412043303030312020202020202020202020202020202007";

RispostaEcu Ok(std::string dati = {}) {
  RispostaEcu r;
  r.Dati = std::move(dati);
  return r;
}

// The one refusal used here: wrong length, wrong mode, address outside the memory and unknown
// command all look the same to the sender.
RispostaEcu NonEseguibile() {
  RispostaEcu r;
  r.Esito = ESITO_NON_ESEGUIBILE;
  return r;
}

namespace TR = CampiSecondaLinea::TempoReale;
namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;
namespace B7 = CampiSecondaLinea::Blocco7;
namespace COL = CampiSecondaLinea::Collaudo;
using CampiSecondaLinea::Cilindro;

// Keeps the low eight bits only. The string must already reach pos, since indexing neither grows
// nor checks it; the blocks are therefore sized in full before any field is set.
void Byte(std::string& b, size_t pos, int v) { b[pos] = static_cast<char>(v & 0xFF); }
// Least significant byte first: 10000 (0x2710) is stored as 0x10, 0x27. Values beyond 16 bits lose
// their upper part.
void Parola(std::string& b, size_t pos, int v) {
  b[pos] = static_cast<char>(v & 0xFF);
  b[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// The cast through uint8_t matters where char is signed: a stored 0xFF must read as 255, not -1.
int LeggiByte(const std::string& b, size_t pos) { return static_cast<uint8_t>(b[pos]); }

// The made-up installation the ECU starts with: 4 coils, 4 cylinders on petrol.
std::string Blocco3Iniziale() {
  std::string b(B3::LUNGHEZZA, '\0');
  Byte(b, B3::BOBINE, 4);
  Byte(b, B3::CILINDRI, 4);
  // The four injectors on petrol, the other four off.
  for (size_t k = 0; k < 4; ++k) Byte(b, CampiSecondaLinea::Cilindro(B3::STATO_INIETTORI, k, 1), 1);
  Parola(b, B3::TEMP_COMMUTAZIONE, 40);
  // Engine speed is stored as a count inversely proportional to rpm. With 4 coils and 4 cylinders
  // the constant used in TempoRealeMotore is 15e6, and 15e6 / 1500 = 10000.
  Parola(b, B3::RPM_COMMUTAZIONE, 10000);  // 1500 rpm
  Byte(b, B3::TIPO_INIETTORE, 1);
  // Injection times count in steps of 0.008 ms, so 312 is 2.496 ms.
  Parola(b, B3::TEMPO_INIETTORE, 312);     // 2.5 ms
  Byte(b, B3::TEMPO_PWM1, 3);
  Byte(b, B3::TEMPO_PWM2, 2);
  Byte(b, B3::TEMPO_ATTESA, 5);
  Byte(b, B3::TIPO_SENSORE_LIVELLO, 1);
  // Ascending level thresholds; the loop takes NUMERO_SOGLIE of them, so the table must hold at
  // least that many.
  const int soglie[] = {0, 204, 409, 618, 823, 1023};
  for (size_t i = 0; i < B3::NUMERO_SOGLIE; ++i) Parola(b, B3::SOGLIE_LIVELLO + 2 * i, soglie[i]);
  Byte(b, B3::MINIMO_APERTURA, 10);
  Byte(b, B3::ISTERESI_DECELERAZIONE, 15);
  Byte(b, B3::SEQUENZA_COMMUTAZIONE, 1);
  Parola(b, B3::RITARDO_COMMUTAZIONE, 400);
  Byte(b, B3::MIN_DIFF_CORREZIONE, 5);
  Byte(b, B3::MAX_VAL_CORREZIONE, 20);
  Parola(b, B3::FORZA_COMMUTAZIONE, 2000);
  Byte(b, B3::TIPO_SONDA_LAMBDA, 1);
  Parola(b, B3::PRESSIONE_FINE_GAS, 800);
  Parola(b, B3::RITARDO_FINE_GAS, 10);
  Byte(b, B3::SOGLIA_MAX_POTENZA, 45);
  Byte(b, B3::SOGLIA_MIN_POTENZA_L, 8);
  Byte(b, B3::SOGLIA_MIN_POTENZA_H, 12);
  Byte(b, B3::TIPO_SENSORE_TEMP, 1);
  Byte(b, B3::TIPO_SENSORE_PRESSIONE, 1);
  return b;
}

std::string Blocco2Iniziale() {
  std::string b(B2::LUNGHEZZA, '\0');
  Parola(b, B2::ORE_GAS, 120);
  Parola(b, B2::ORE_PROSSIMO_SERVICE, 1000);
  Parola(b, B2::ORE_BENZINA, 300);
  Byte(b, B2::PRIMO_CONTROLLO, 20);
  Byte(b, B2::NUMERO_CONTROLLI, 1);
  Byte(b, B2::OPZIONI, B2::BIT_SEMPRE_1);
  Byte(b, B2::INTERVALLO_MANUTENZIONE, 25);
  return b;
}

std::string Blocco7Iniziale() {
  std::string b(B7::LUNGHEZZA, '\0');
  for (size_t i = 0; i < B7::NUMERO_ERRORI; ++i) Byte(b, B7::ABILITAZIONI_ERRORI + i, 0x03);
  Byte(b, B7::OPZIONI, B7::BIT_ABILITA_TEMPERATURA);
  return b;
}

std::string CollaudoIniziale() {
  std::string b = ModGlobFunct::ConvertiEsadecimaleInTesto("5A55373430000102030405060708090A");
  // Written over whatever the text gives at that position, so that the coil count agrees with the
  // 4 in Blocco3Iniziale.
  Byte(b, COL::BOBINE, 4);
  return b;
}

// Two decimal digits in one byte, for 0 to 99: 25 becomes 2 * 16 + 5 = 37, which is 0x25.
int Bcd(int v) { return (v / 10) * 16 + v % 10; }

}  // namespace

ModelloSecondaLinea::ModelloSecondaLinea() {
  const std::string id = ModGlobFunct::ConvertiEsadecimaleInTesto(IDENTITA_PREDEFINITA);
  // Cuts off the frame bytes before the data and the XOR after it, leaving the 38 bytes that the
  // rest of the class indexes by position.
  identita_ = id.substr(TramaEcu::POS_DATI_RISPOSTA - 1, LUNGHEZZA_IDENTITA);
  // Each variable index starts out equal to its own position.
  for (size_t i = 0; i < NUMERO_INDICI; ++i) indici_[i] = static_cast<uint8_t>(i);
  tempoReale_.assign(TR::LUNGHEZZA, '\0');
  blocco2_ = Blocco2Iniziale();
  blocco3_ = Blocco3Iniziale();
  blocco7_ = Blocco7Iniziale();
  collaudo_ = CollaudoIniziale();
}

// Builds the 38 bytes from readable values: 2 of version, 4 of date, 32 of text. Version "0205" on
// 14/12/2010 gives 02 05 14 12 20 10 in hexadecimal.
bool ModelloSecondaLinea::ImpostaIdentita(std::string_view versione, int giorno, int mese, int anno,
                                          std::string_view descrizione) {
  if (versione.size() != 4) return false;
  for (char c : versione)
    if (c < '0' || c > '9') return false;
  // The limits are what the BCD digits can hold, not a calendar check.
  if (giorno < 0 || giorno > 99 || mese < 0 || mese > 99 || anno < 0 || anno > 9999) return false;
  std::string id = ModGlobFunct::ConvertiEsadecimaleInTesto(versione);
  id += static_cast<char>(Bcd(giorno));
  id += static_cast<char>(Bcd(mese));
  id += static_cast<char>(Bcd(anno / 100));
  id += static_cast<char>(Bcd(anno % 100));
  // A longer description is cut and a shorter one padded with blanks, so the total is 38 and
  // passes the length check of the other overload.
  std::string d(descrizione.substr(0, 32));
  d.resize(32, ' ');
  return ImpostaIdentita(id + d);
}

bool ModelloSecondaLinea::HaBlocco7() const {
  // Reads n BCD bytes, most significant first, as one decimal number. In the built-in identity
  // bytes 0-1 give 205, bytes 4-5 the year 2010 and byte 3 the month 12.
  auto cifre = [&](size_t da, size_t n) {
    int v = 0;
    for (size_t i = da; i < da + n; ++i) {
      const int b = static_cast<uint8_t>(identita_[i]);
      v = v * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    return v;
  };
  return cifre(0, 2) >= sogliaBlocco7_[0] && cifre(4, 2) >= sogliaBlocco7_[1] && cifre(3, 1) >= sogliaBlocco7_[2];
}

// Block 2 shows only the run and slave modes; on entering programming or flash its mode byte is
// left as it was.
void ModelloSecondaLinea::ModoInBlocco2() {
  if (modo_ == Run || modo_ == Slave) Byte(blocco2_, B2::MODO_ECU, modo_);
}

// Makes a running engine out of the elapsed time alone, so the same instant gives the same frame
// as long as the blocks do not change. It starts from a copy of tempoReale_, so fields not set
// here keep their stored values.
std::string ModelloSecondaLinea::TempoRealeMotore(int64_t us) const {
  std::string b = tempoReale_;
  const double t = static_cast<double>(us) / 1e6;
  const int bobine = LeggiByte(blocco3_, B3::BOBINE), cilindri = LeggiByte(blocco3_, B3::CILINDRI);
  // Outside the accepted counts the constant falls back to 15e6; this also avoids a division by
  // zero when block 3 holds no cylinders, as after a flash erase.
  const double costante = cilindri > 0 && cilindri <= 8 && bobine <= 8 ? bobine * 240e6 / (cilindri * 16.0) : 15e6;
  // Swings between 800 and 3000 rpm once a minute, which takes the petrol time below from 2.5 to 8
  // ms.
  const double rpm = 1900 + 1100 * std::sin(2 * std::numbers::pi * t / 60);
  const double benzina = 2.5 + 5.5 * (rpm - 800) / 2200;  // ms
  const bool gas = LeggiByte(blocco2_, B2::CARBURANTE_ATTUALE) == CampiSecondaLinea::CARBURANTE_GAS;
  for (size_t e = 0; e < CampiSecondaLinea::CILINDRI_MAX; ++e) {
    const bool presente = static_cast<int>(e) < cilindri;
    // Each cylinder runs 1% of the base time longer than the one before, so they can be told
    // apart; absent cylinders read 0. A time of 8 ms is stored as 8 / 0.008 = 1000.
    const double tb = presente ? benzina * (1 + 0.01 * static_cast<double>(e)) : 0;
    Parola(b, Cilindro(TR::TEMPO_BENZINA, e, 2), static_cast<int>(std::lround(tb / 0.008)));
    Parola(b, Cilindro(TR::TEMPO_GAS, e, 2), gas && presente ? static_cast<int>(std::lround((1.2 * tb + 0.3) / 0.008)) : 0);
  }
  Parola(b, TR::RPM, static_cast<int>(std::lround(costante / rpm)));
  Parola(b, TR::PRESSIONE_GAS, 1150 + static_cast<int>(std::lround(20 * std::sin(t))));
  const int mappa = static_cast<int>(std::lround(400 + 500 * (rpm - 800) / 2200));
  Parola(b, TR::PRESSIONE2, mappa);
  Parola(b, TR::PRESSIONE_MAPPA, mappa);
  // A probe voltage swinging between 0.1 and 0.9 V, on a scale of 1024 counts for 5 V: 0.5 V is
  // 102.
  Parola(b, TR::TENSIONE_SONDA, static_cast<int>(std::lround((0.5 + 0.4 * std::sin(5.5 * t)) * 1024 / 5)));
  Byte(b, TR::CHIAVE, 1);
  Byte(b, TR::ELETTROVALVOLA, gas ? 1 : 0);
  Byte(b, TR::LETTURA_LIVELLO1, 150);
  Byte(b, TR::LETTURA_LIVELLO2, 150);
  // Warms up from 45 towards 80 degrees, with a time constant of 120 s.
  Parola(b, TR::TEMP_RIDUTTORE, static_cast<int>(std::lround(80 - 35 * std::exp(-t / 120))));
  Parola(b, TR::TEMP_GAS, static_cast<int>(std::lround(30 - 8 * std::exp(-t / 200))));
  Parola(b, TR::TENSIONE_ALIMENTAZIONE, 421);  // 13.8 V
  // The lean-out step (low four bits) follows the acceleration: 15 at the steepest rise.
  const double accelerazione = std::cos(2 * std::numbers::pi * t / 60);
  // While the speed falls the cosine is negative; without the lower limit -15 would be stored as
  // 0xF1, setting the upper four bits as well.
  Byte(b, TR::BYTE90, std::max(0, static_cast<int>(std::lround(15 * accelerazione))));
  return b;
}

// Frame of the engine used for calibration, where the petrol time on gas depends on the correction
// tables. motoreTaratura_ must be set: Esegui checks it before calling.
std::string ModelloSecondaLinea::TempoRealeTaratura() const {
  constexpr double PASSO = 0.008;  // ms per count, as the table file gives it
  const MotoreTaratura& m = *motoreTaratura_;
  std::string b = tempoReale_;
  const int bobine = LeggiByte(blocco3_, B3::BOBINE), cilindri = LeggiByte(blocco3_, B3::CILINDRI);
  const double costante = cilindri > 0 && cilindri <= 8 && bobine <= 8 ? bobine * 240e6 / (cilindri * 16.0) : 15e6;
  // Linear in engine speed: BenzinaMinimo at 800 rpm, BenzinaMassimo at 3000, and extrapolated
  // beyond them.
  const double domanda = m.BenzinaMinimo + (m.BenzinaMassimo - m.BenzinaMinimo) * (std::max(m.Giri, 0.0) - 800) / 2200;
  const bool gas = LeggiByte(blocco2_, B2::CARBURANTE_ATTUALE) == CampiSecondaLinea::CARBURANTE_GAS;
  double benzina = domanda;
  if (gas) {
    // One table entry per 0.128 ms of demand: 4 ms gives 31.25, entry 31. The clamp keeps a
    // negative or very long demand on the first or last entry.
    const long voce = std::clamp(std::lround(domanda / 0.128), 0L, 181L);
    const double tabella = tabelle_.Correzione(static_cast<size_t>(voce)) * PASSO;
    // The petrol time moves away from the demand by the error left in the table. With a demand of
    // 4 ms, a true correction of 1.0 ms, a table value of 100 counts (0.8 ms) and gain 1, it
    // becomes 4.2 ms; when the table matches the true correction it returns to 4 ms.
    benzina = domanda + (m.CorrezioneVera - tabella) * m.Guadagno;
  }
  for (size_t e = 0; e < CampiSecondaLinea::CILINDRI_MAX; ++e) {
    const bool presente = static_cast<int>(e) < cilindri;
    Parola(b, Cilindro(TR::TEMPO_BENZINA, e, 2), presente ? static_cast<int>(std::lround(benzina / PASSO)) : 0);
    Parola(b, Cilindro(TR::TEMPO_GAS, e, 2),
           gas && presente ? static_cast<int>(std::lround(1.2 * benzina / PASSO)) : 0);
  }
  // A stopped engine is reported as 0, which also avoids dividing by zero.
  Parola(b, TR::RPM, m.Giri > 0 ? static_cast<int>(std::lround(costante / m.Giri)) : 0);
  Parola(b, TR::PRESSIONE_GAS, 1150);
  Parola(b, TR::PRESSIONE_MAPPA, static_cast<int>(std::lround(400 + 500 * (m.Giri - 800) / 2200)));
  Byte(b, TR::CHIAVE, m.Chiave);
  Byte(b, TR::ELETTROVALVOLA, gas ? 1 : 0);
  Parola(b, TR::TEMP_RIDUTTORE, static_cast<int>(std::lround(m.TempRiduttore)));
  Parola(b, TR::TENSIONE_ALIMENTAZIONE, 421);
  return b;
}

bool ModelloSecondaLinea::ImpostaIdentita(std::string_view dati) {
  // Another length leaves the old identity in place; HaBlocco7 reads fixed positions and relies on
  // this.
  if (dati.size() != LUNGHEZZA_IDENTITA) return false;
  identita_ = std::string(dati);
  // The identity is part of the program: with the flash on it lies there too.
  if (flash_) flash_->Carica(flash_->IndirizzoIdentita(), identita_);
  return true;
}

void ModelloSecondaLinea::AbilitaFlash(std::vector<ZonaFlashSecondaLinea> zone, uint32_t indirizzoIdentita) {
  flash_.emplace(std::move(zone), indirizzoIdentita);
  // Puts the present identity in the flash at once, so that ending a programming session without
  // an erase still finds it there.
  flash_->Carica(indirizzoIdentita, identita_);
}

// One erase clears the whole flash, and the data the ECU keeps in it: its
// commissioning data, blocks 2, 3 and 7 and its tables.
void ModelloSecondaLinea::CancellaFlash() {
  // flash_ must hold a value here and in ScriviBloccoFlash; Esegui tests it before either call.
  flash_->Cancella();
  tabelle_.Cancella();
  ++flash_->Cancellazioni;
  // The blocks are zeroed at full length, not emptied, so reads still answer whole blocks and
  // field offsets stay valid.
  collaudo_.assign(COL::LUNGHEZZA, '\0');
  blocco2_.assign(B2::LUNGHEZZA, '\0');
  blocco3_.assign(B3::LUNGHEZZA, '\0');
  blocco7_.assign(B7::LUNGHEZZA, '\0');
}

// 0x00, the address (3 bytes, most significant first), 128 bytes.
bool ModelloSecondaLinea::ScriviBloccoFlash(std::string_view dati) {
  if (dati.size() != 4 + FlashSecondaLinea::BYTE_BLOCCO) return false;
  uint32_t a = 0;
  // Bytes 00 01 02 03 give address 0x00010203.
  for (size_t i = 0; i < 4; ++i) a = a << 8 | static_cast<uint8_t>(dati[i]);
  // IndirizzoRifiutato makes one chosen address fail, and is tested first so that nothing is
  // written there. The count and the address list below grow together, and only for accepted
  // blocks.
  if (flash_->IndirizzoRifiutato == a || !flash_->Scrivi(a, dati.substr(4))) return false;
  ++flash_->BlocchiScritti;
  flash_->IndirizziScritti.push_back(a);
  return true;
}

// Bytes 0x02 0x05 give 205. A nibble above 9, as in 0xFF, means there is no readable version and
// gives 0, which is below any positive threshold.
int32_t ModelloSecondaLinea::VersioneIdentita() const {
  int32_t v = 0;
  for (size_t i = 0; i < 2 && i < identita_.size(); ++i) {
    const auto b = static_cast<uint8_t>(identita_[i]);
    if ((b >> 4) > 9 || (b & 0x0F) > 9) return 0;
    v = v * 100 + (b >> 4) * 10 + (b & 0x0F);
  }
  return v;
}

std::string ModelloSecondaLinea::IndiciVariabili() const { return std::string(indici_.begin(), indici_.end()); }

std::optional<std::string> ModelloSecondaLinea::LeggiMemoria(uint32_t indirizzo, size_t n) const {
  if (n == 0) return std::nullopt;
  if (indirizzo == INDIRIZZO_MODO && n == 1) return std::string(1, static_cast<char>(modo_));
  // The lower bound is tested first because the unsigned subtraction would wrap. The whole range
  // must lie inside the identity: from offset 30, 8 bytes are answered and 9 refused.
  if (indirizzo >= INDIRIZZO_IDENTITA && indirizzo - INDIRIZZO_IDENTITA + n <= identita_.size())
    return identita_.substr(indirizzo - INDIRIZZO_IDENTITA, n);
  return std::nullopt;
}

RispostaEcu ModelloSecondaLinea::Esegui(uint8_t cmd, std::string_view dati) {
  // Flash counts as programming too, because the first erase or write moves the ECU there and the
  // following blocks must still be accepted.
  const bool programmazione = modo_ == Programmazione || modo_ == Flash;
  switch (cmd) {
    case CMD_GET_ADR_VAR: return Ok(IndiciVariabili());
    case CMD_READ_MEM_ZONE: {
      // Four address bytes, most significant first, then one length byte, so at most 255 bytes can
      // be asked for.
      if (dati.size() != 5) return NonEseguibile();
      uint32_t a = 0;
      for (size_t i = 0; i < 4; ++i) a = a << 8 | static_cast<uint8_t>(dati[i]);
      auto zona = LeggiMemoria(a, static_cast<uint8_t>(dati[4]));
      return zona ? Ok(*zona) : NonEseguibile();
    }
    case CMD_SET_ECU_SLAVE: modo_ = Slave; ModoInBlocco2(); return Ok();
    case CMD_SET_ECU_RUN: modo_ = Run; ModoInBlocco2(); return Ok();
    case CMD_SET_ECU_PRG: modo_ = Programmazione; return Ok();
    case CMD_ERASE_FLASH:
      if (!programmazione) return NonEseguibile();
      modo_ = Flash;
      // Without a flash, erase and write only change the mode and answer with success, whatever
      // data a write carries.
      if (flash_) CancellaFlash();
      return Ok();
    case CMD_WRT_FLASH_ZONE:
      if (!programmazione) return NonEseguibile();
      // Tested before the mode changes, so a refused block leaves the ECU in the mode it was in.
      if (flash_ && !ScriviBloccoFlash(dati)) return NonEseguibile();
      modo_ = Flash;
      return Ok();
    case CMD_WRT_FLASH_END: {
      modo_ = Run;
      RispostaEcu r = Ok();
      if (flash_) {
        // The restart: the program just written tells who the ECU is now.
        identita_ = flash_->Leggi(flash_->IndirizzoIdentita(), LUNGHEZZA_IDENTITA);
        r.Riavvio = true;
      }
      return r;
    }
    case CMD_GET_ECO: return Ok();
    case CMD_CANC_ERR: errori_.fill(0); return Ok();
    case CMD_READ_ERR: return Ok(std::string(errori_.begin(), errori_.end()));
    case CMD_READ_FIRMWARE: return Ok(identita_);
    case CMD_READ_MEM1:
      // The calibration engine comes before the clock-driven one; with neither set, the stored
      // frame is answered as it is.
      if (motoreTaratura_) return Ok(TempoRealeTaratura());
      return Ok(orologio_ ? TempoRealeMotore(orologio_()) : tempoReale_);
    case CMD_READ_MEM2: return Ok(blocco2_);
    case CMD_WRT_MEM2: {
      if (dati.size() != B2::LUNGHEZZA) return NonEseguibile();
      // The fuel the ECU runs on and its mode are its own; it follows the fuel asked
      // for only when the tool holds it in slave.
      std::string b(dati);
      // The sender's bytes for these two fields are dropped in favour of the ECU's own before the
      // fuel request is looked at.
      b[B2::CARBURANTE_ATTUALE] = blocco2_[B2::CARBURANTE_ATTUALE];
      b[B2::MODO_ECU] = blocco2_[B2::MODO_ECU];
      const int richiesto = LeggiByte(b, B2::CARBURANTE_RICHIESTO);
      // In any other mode, or with a request that is neither petrol nor gas, the current fuel
      // stays as it was, though the requested byte is still stored.
      if (modo_ == Slave && (richiesto == CampiSecondaLinea::CARBURANTE_BENZINA || richiesto == CampiSecondaLinea::CARBURANTE_GAS))
        b[B2::CARBURANTE_ATTUALE] = static_cast<char>(richiesto);
      blocco2_ = b;
      return Ok();
    }
    case CMD_READ_MEM3: return Ok(blocco3_);
    case CMD_WRT_MEM3:
      if (dati.size() != B3::LUNGHEZZA) return NonEseguibile();
      blocco3_ = std::string(dati);
      return Ok();
    // An identity below the thresholds of HaBlocco7 refuses both reading and writing this block.
    case CMD_READ_MEM7: return HaBlocco7() ? Ok(blocco7_) : NonEseguibile();
    case CMD_WRT_MEM7:
      if (!HaBlocco7() || dati.size() != B7::LUNGHEZZA) return NonEseguibile();
      blocco7_ = std::string(dati);
      return Ok();
    // Only counts the save and reports how long it takes; the blocks already hold the written
    // data.
    case CMD_SAVE_FLASH: {
      ++salvataggi_;
      RispostaEcu r = Ok();
      r.DurataUs = DurataSalvataggioUs;
      return r;
    }
    case CMD_READ_DCOL_FL: return Ok(collaudo_);
    case CMD_WRIT_DCOL:
      if (dati.size() != COL::LUNGHEZZA) return NonEseguibile();
      collaudo_ = std::string(dati);
      return Ok();
    default:
      // Commands not handled above go to the tables, which are told whether the identity's version
      // reaches versioneSmagrimento_. An empty result means the tables do not answer the command
      // either.
      if (auto r = tabelle_.Esegui(cmd, dati, VersioneIdentita() >= versioneSmagrimento_)) return *r;
      return NonEseguibile();
  }
}

}  // namespace SimEcu
