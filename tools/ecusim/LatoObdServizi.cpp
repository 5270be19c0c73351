/*
 * Answers the car's OBD services other than 01, parses the options describing that car, and
 * mirrors its data into the gas ECU's blocks. RispostaServizio checks the address and configured
 * refusals, then builds the raw answer from ServiziAuto. OpzioneAuto fills the same structure from
 * the command line, and ImpostaAutoTrovata writes the result of a finished search into the model.
 * CollegaBlocchiObd adds handlers that refresh OBD blocks just before they are read and pass a
 * clear request from a block write on to the car. Those handlers refer to the LatoObd object,
 * which must outlive them.
 */
#include "tools/ecusim/LatoObdServizi.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdDat3.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/ObdDataVar.h"
#include "common/ElementiBlocchi/ObdTempi.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/NumeroBlocco.h"
#include "tools/ecusim/LatoObd.h"
#include "tools/ecusim/ModelloEcu.h"

namespace SimEcu {
namespace {

constexpr char NEGATIVA = 0x7F;
constexpr char FUORI_INTERVALLO = 0x12;
constexpr char NON_SUPPORTATO = 0x11;
constexpr char CONDIZIONI = 0x22;
namespace ObdDat3 = ElementiBlocchi::ObdDat3;
namespace ObdData = ElementiBlocchi::ObdData;
namespace ObdDataVar = ElementiBlocchi::ObdDataVar;
namespace Configurazione = ElementiBlocchi::Configurazione;
namespace Servizio = ElementiBlocchi::Servizio;
using ElementiBlocchi::Stato::BIT_ADATTIVITA_OBD;  // the ECU runs its OBD side
using ElementiBlocchi::Stato::BIT_DIAGNOSI;        // clear the car's warning lamp
using ElementiBlocchi::Stato::BIT_OPZIONE_ADATTIVITA;
using ElementiBlocchi::Stato::FLAG;

// Same shape as an unanswered service 01: the service code, then two filler bytes.
std::string Nessuno(uint8_t servizio) { return {static_cast<char>(servizio), '\xFF', '\xFF'}; }
std::string Negativa(uint8_t servizio, char codice) { return {NEGATIVA, static_cast<char>(servizio), codice}; }

bool SuCan(uint8_t protocollo) { return protocollo >= 4 && protocollo <= 8; }

// One vehicle-information answer: on CAN one message with a count byte, on the
// K-line 4 data bytes per 7-byte message.
std::string Informazione(uint8_t tipo, const std::string& dati, uint8_t messaggi, bool can) {
  // The first message's two leading bytes are already in place here, so the K-line loop repeats
  // them from the second message on.
  std::string r = {0x49, static_cast<char>(tipo)};
  if (can) {
    r += static_cast<char>(messaggi);
    return r + dati;
  }
  // The maximum with 1 makes empty data still produce one message of zeros. Twenty bytes give five
  // messages numbered 1 to 5, or 35 bytes in all.
  for (size_t k = 0; k * 4 < std::max<size_t>(dati.size(), 1); ++k) {
    if (k) r += std::string{0x49, static_cast<char>(tipo)};
    r += static_cast<char>(k + 1);
    std::string quattro = dati.substr(k * 4, 4);
    // The last group is padded with zeros so that each message keeps its fixed length.
    quattro.resize(4, '\0');
    r += quattro;
  }
  return r;
}

std::string Servizio09(const LatoObd& lato, const ServiziAuto& s, uint8_t tipo) {
  const bool can = SuCan(lato.Protocollo);
  std::string vin = s.Vin.substr(0, 17);
  std::string cal = s.IdCalibrazione.substr(0, 16);
  // A non-empty identifier is padded to 16 characters, which fills exactly four K-line messages;
  // an empty one stays empty.
  cal.resize(cal.empty() ? 0 : 16, '\0');
  const std::string cvn(s.Cvn.begin(), s.Cvn.end());
  switch (tipo) {
    case 0: {
      uint8_t bitmap = 0;
      // With all three kinds of data present the bitmap is 0xC0 | 0x30 | 0x0C = 0xFC.
      if (!s.Vin.empty()) bitmap |= 0x80 >> 0 | 0x80 >> 1;           // types 1, 2
      if (!s.IdCalibrazione.empty()) bitmap |= 0x80 >> 2 | 0x80 >> 3; // types 3, 4
      if (s.ConCvn) bitmap |= 0x80 >> 4 | 0x80 >> 5;                  // types 5, 6
      // The bitmap follows the info type on CAN, the message number on the K-line.
      const std::string dati = {static_cast<char>(bitmap), 0, 0, 0};
      // For 0xFC, CAN sends 49 00 FC 00 00 00 and the K-line sends 49 00 01 FC 00 00 00, with the
      // message number in third place.
      return can ? std::string{0x49, 0x00} + dati : Informazione(0, dati, 1, false);
    }
    case 1:
      if (s.Vin.empty()) break;
      return std::string{0x49, 0x01, static_cast<char>(can ? 1 : 5)};
    case 2:
      if (s.Vin.empty()) break;
      // The K-line answer carries the 17 characters after three filler bytes.
      return can ? Informazione(2, vin, 1, true) : Informazione(2, std::string(3, '\0') + vin, 5, false);
    case 3:
      if (s.IdCalibrazione.empty()) break;
      // Sixteen characters at four per message make 4 on the K-line.
      return std::string{0x49, 0x03, static_cast<char>(can ? 1 : 4)};
    case 4:
      if (s.IdCalibrazione.empty()) break;
      return Informazione(4, cal, 1, can);
    case 5:
      if (!s.ConCvn) break;
      // Four bytes fit into a single message on either bus.
      return std::string{0x49, 0x05, 1};
    case 6:
      if (!s.ConCvn) break;
      return Informazione(6, cvn, 1, can);
    default: break;
  }
  // Reached by an unknown type and by each type whose data the car lacks, since those cases break
  // out of the switch.
  return Negativa(0x09, FUORI_INTERVALLO);
}

// Each code goes out high byte first, 0x0301 as 03 01, with no count in front. An empty list
// leaves just the reply's service byte.
std::string Codici(char servizio, const std::vector<uint16_t>& codici) {
  std::string r(1, servizio);
  for (uint16_t c : codici) {
    r += static_cast<char>(c >> 8);
    r += static_cast<char>(c & 0xFF);
  }
  return r;
}

}  // namespace

ServiziAuto ServiziAuto::Tipici() {
  ServiziAuto s;
  // Raw bytes, not scaled values: 0x66 is 102, and 102 * 100 / 255 = 40 %; 0x7B is 123, less 40
  // makes 83 C; 0x0C80 is 3200, divided by 4 makes 800 rpm. The code in the first entry matches
  // the one in Memorizzati.
  s.FreezeFrame = {{0x02, {0x03, 0x01, 0, 0}},   // P0301 stored the frame
                   {0x04, {0x66, 0, 0, 0}},      // load 40 %
                   {0x05, {0x7B, 0, 0, 0}},      // coolant 83 C
                   {0x0C, {0x0C, 0x80, 0, 0}},   // 800 rpm
                   {0x0D, {0x00, 0, 0, 0}}};     // 0 km/h
  s.Memorizzati = {0x0301};
  s.Pendenti = {0x0171};
  s.Vin = "ZFA19900000123456";
  s.IdCalibrazione = "GSKCAL0001";
  s.Cvn = {0x0A, 0x1B, 0x00, 0xFF};
  s.ConCvn = true;
  // Live values, kept apart from the freeze frame and used to refresh the ECU's blocks. Here the
  // coolant is 0x78 = 120, less 40 makes 80 C, and the speed is 0x32 = 50 km/h.
  s.Valori = {{0x03, {0x02, 0, 0, 0}},    {0x04, {0x40, 0, 0, 0}},    {0x05, {0x78, 0, 0, 0}}, {0x06, {0x80, 0, 0, 0}},
              {0x07, {0x82, 0, 0, 0}},    {0x0C, {0x0C, 0x80, 0, 0}}, {0x0D, {0x32, 0, 0, 0}}, {0x0F, {0x46, 0, 0, 0}},
              {0x10, {0x01, 0x90, 0, 0}}, {0x11, {0x20, 0, 0, 0}}};
  return s;
}

// Shared by service 04 and by the clear request written to the state block. The counter rises even
// if there was nothing to clear; live values and identification stay.
void ServiziAuto::Cancella() {
  Memorizzati.clear();
  Pendenti.clear();
  FreezeFrame.clear();
  ++Cancellazioni;
}

std::string RispostaServizio(const LatoObd& lato, ServiziAuto& s, const std::string& dati) {
  // The caller must pass at least one byte; Esegui answers empty requests itself.
  const auto servizio = static_cast<uint8_t>(dati[0]);
  // The address: the last four bytes of the request.
  std::array<uint8_t, 4> indirizzo{};
  // Reading from the end works for each service, whatever number of parameters precedes the
  // address. Five bytes is the shortest form: a service code and the address.
  if (dati.size() >= 5)
    for (size_t i = 0; i < 4; ++i) indirizzo[i] = static_cast<uint8_t>(dati[dati.size() - 4 + i]);
  bool motore = false;
  for (const CentralinaObd& c : lato.Centraline) motore |= c.Indirizzo == indirizzo;
  // A wrong address looks like silence, not like a refusal, because no ECU is there to refuse.
  // This comes before the configured refusals for the same reason.
  if (lato.Protocollo == 0 || !motore || dati.size() < 5) return Nessuno(servizio);
  if (s.Negativi.count(servizio)) return Negativa(servizio, NON_SUPPORTATO);
  switch (servizio) {
    case 0x02: {
      // Service, PID, one further byte and the four address bytes.
      if (dati.size() < 7) return Nessuno(servizio);
      const auto pid = static_cast<uint8_t>(dati[1]);
      // Tested before the lookup, so a PID can be made silent even when the frame holds data for
      // it.
      if (s.PidSilenziosi.count(pid)) return Nessuno(servizio);
      auto v = s.FreezeFrame.find(pid);
      // PID 2 names the code that stored the frame, so an empty frame answers with zeros here,
      // while other missing PIDs are refused.
      if (pid == 0x02 && v == s.FreezeFrame.end()) return std::string{0x42, 0x02, 0x00, 0, 0, 0, 0};
      if (v == s.FreezeFrame.end()) return Negativa(servizio, FUORI_INTERVALLO);
      return std::string{0x42, static_cast<char>(pid), 0x00} + std::string(v->second.begin(), v->second.end());
    }
    case 0x03: return Codici(0x43, s.Memorizzati);
    case 0x07: return Codici(0x47, s.Pendenti);
    case 0x04:
      switch (s.EsitoCancellazione) {
        case ServiziAuto::Cancellazione::Negativa: return Negativa(servizio, CONDIZIONI);
        case ServiziAuto::Cancellazione::NessunaRisposta: return Nessuno(servizio);
        // The data are cleared only on the path that also confirms it; the two fault outcomes
        // above leave the codes in place.
        default: s.Cancella(); return std::string(1, 0x44);
      }
    case 0x09:
      // Service, information type and the four address bytes.
      if (dati.size() < 6) return Nessuno(servizio);
      return Servizio09(lato, s, static_cast<uint8_t>(dati[1]));
    default: return Negativa(servizio, NON_SUPPORTATO);
  }
}

namespace {

// An empty list gives no entries, but empty items between or after commas are kept, so "P0301,"
// gives "P0301" and "". The callers' own checks then reject the empty one.
std::vector<std::string> Voci(const std::string& elenco) {
  std::vector<std::string> v;
  size_t i = 0;
  while (i <= elenco.size() && !elenco.empty()) {
    const size_t c = elenco.find(',', i);
    v.push_back(elenco.substr(i, c == std::string::npos ? std::string::npos : c - i));
    if (c == std::string::npos) break;
    i = c + 1;
  }
  return v;
}

int Esa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The letter's position fills the top two bits, the first digit (0 to 3) the next two, and three
// hexadecimal digits the rest. P0301 becomes 0x0301; B1A2F becomes 0x8000 | 0x1000 | 0x0A2F =
// 0x9A2F. The output is written only on success.
bool CodiceDtc(const std::string& t, uint16_t& codice) {
  static const std::string LETTERE = "PCBU";
  if (t.size() != 5) return false;
  const size_t l = LETTERE.find(static_cast<char>(std::toupper(static_cast<unsigned char>(t[0]))));
  if (l == std::string::npos || t[1] < '0' || t[1] > '3') return false;
  uint32_t v = static_cast<uint32_t>(l << 14 | (t[1] - '0') << 12);
  for (size_t i = 2; i < 5; ++i) {
    const int d = Esa(t[i]);
    if (d < 0) return false;
    // Positions 2, 3 and 4 shift by 8, 4 and 0 bits.
    v |= static_cast<uint32_t>(d) << (4 * (4 - i));
  }
  codice = static_cast<uint16_t>(v);
  return true;
}

// All or nothing: one bad code leaves the target list as it was. An empty text succeeds and
// empties the list.
bool Codici(const std::string& elenco, std::vector<uint16_t>& out) {
  std::vector<uint16_t> v;
  for (const std::string& t : Voci(elenco)) {
    uint16_t c = 0;
    if (!CodiceDtc(t, c)) return false;
    v.push_back(c);
  }
  out = v;
  return true;
}

}  // namespace

// Tells the caller which options take a value; --auto is handled by OpzioneAuto too but has none.
bool OpzioneAutoConValore(const std::string& nome) {
  return nome == "--freeze" || nome == "--codici" || nome == "--pendenti" || nome == "--vin";
}

// The result tells whether the option belongs here, not whether it was valid: a bad value returns
// true with errore filled in, so callers must look at both.
bool OpzioneAuto(const std::string& nome, const std::string& valore, ServiziAuto& s, std::string& errore) {
  errore.clear();
  if (nome == "--auto") {
    const ServiziAuto t = ServiziAuto::Tipici();
    // Replaces the whole structure, so --auto given after --vin or --codici discards their values;
    // given before, it serves as a base for them.
    s = t;
    s.Trovata = true;
  } else if (nome == "--freeze") {
    // Collected aside, so a bad entry leaves the previous freeze frame intact.
    std::map<uint8_t, std::array<uint8_t, 4>> f;
    for (const std::string& voce : Voci(valore)) {
      const size_t uguale = voce.find('=');
      long pid = -1;
      try {
        // Base 0 accepts 0x0C and 12 alike, and reads a leading zero as octal, so 014 is 12 as
        // well. Text that is no number throws, which leaves pid at -1 for the range check below.
        pid = uguale == std::string::npos ? -1 : std::stol(voce.substr(0, uguale), nullptr, 0);
      } catch (...) {
      }
      const std::string dati = uguale == std::string::npos ? "" : voce.substr(uguale + 1);
      if (pid < 0 || pid > 255 || dati.size() != 8) {
        errore = "--freeze: " + voce + " is not PID=AABBCCDD";
        return true;
      }
      std::array<uint8_t, 4> b{};
      for (size_t i = 0; i < 4; ++i) {
        const int a = Esa(dati[2 * i]), c = Esa(dati[2 * i + 1]);
        if (a < 0 || c < 0) {
          errore = "--freeze: " + voce + " is not PID=AABBCCDD";
          return true;
        }
        b[i] = static_cast<uint8_t>(a * 16 + c);
      }
      // A PID given twice keeps its last value.
      f[static_cast<uint8_t>(pid)] = b;
    }
    s.FreezeFrame = f;
  } else if (nome == "--codici" || nome == "--pendenti") {
    if (!Codici(valore, nome == "--codici" ? s.Memorizzati : s.Pendenti)) {
      errore = nome + ": " + valore + " is not a list of codes such as P0301,P0420";
      return true;
    }
  } else if (nome == "--vin") {
    if (valore.size() > 17) {
      errore = "--vin: at most 17 characters";
      return true;
    }
    s.Vin = valore;
  } else {
    return false;
  }
  // Reached only after a valid option; it makes LatoObd::Collega install the block handlers too.
  s.AggiornaBlocchi = true;
  return true;
}

// Marks the freeze-frame PIDs as supported, so it needs the ECUs and the frame to be filled in
// first. PID 0x0D falls in entry 0 with k = 12, which sets mask 0x08 in byte B.
void SupportaFreezeFrame(LatoObd& lato) {
  for (CentralinaObd& c : lato.Centraline)
    for (const auto& [pid, dati] : lato.Servizi.FreezeFrame) {
      // Multiples of 0x20 ask for the support ranges themselves and are not data.
      if (pid == 0 || pid % 0x20 == 0) continue;
      auto& supporto = c.Supporto[static_cast<size_t>((pid - 1) / 0x20)];
      // A range the ECU does not have is left absent, so it continues to get no answer.
      if (!supporto) continue;
      const int k = (pid - 1) % 0x20;
      (*supporto)[static_cast<size_t>(k / 8)] |= static_cast<uint8_t>(0x80 >> (k % 8));
    }
}

// Uses the first ECU alone, and does nothing when there is no car. Flags are combined with what
// the model holds, so unrelated bits survive.
void ImpostaAutoTrovata(ModelloEcu& ecu, const LatoObd& lato) {
  if (lato.Centraline.empty() || lato.Protocollo == 0) return;
  const CentralinaObd& c = lato.Centraline.front();
  // The search's last writes: the OBD on together with its adaptivity option and, with
  // Valvetronic, the OBD flag of block 3.
  ecu.ImpostaElemento(BLOCCO_STATO, FLAG,
                      ecu.Elemento(BLOCCO_STATO, FLAG).value_or(0) | BIT_ADATTIVITA_OBD | BIT_OPZIONE_ADATTIVITA);
  if (ecu.Elemento(BLOCCO_SERVIZIO, Servizio::OPZIONI).value_or(0) & Servizio::BIT_VALVETRONIC)
    ecu.ImpostaElemento(
        BLOCCO_CONFIGURAZIONE, Configurazione::FLAG,
        ecu.Elemento(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG).value_or(0) | Configurazione::BIT_OBD_ATTIVO);
  ecu.ImpostaElemento(BLOCCO_OBD_DATA, ObdData::CENTRALINE_OBD, 1);
  ecu.ImpostaElemento(BLOCCO_OBD_DATA, ObdData::PROTOCOLLO, lato.Protocollo);
  ecu.ImpostaElemento(BLOCCO_OBD_TEMPI, ElementiBlocchi::ObdTempi::PROTOCOLLO, lato.Protocollo);
  for (int i = 0; i < 4; ++i)
    ecu.ImpostaElemento(BLOCCO_OBD_DATA, ObdData::INDIRIZZO + i, c.Indirizzo[static_cast<size_t>(i)]);
  // The order is that of the slots, and 0 marks a slot that stays empty. With the support of
  // AutoTipica, which lacks 0x08 and 0x09, the stored list is 3, 6, 7, 0, 0, 4, 0, 1.
  constexpr int FISSI[ObdData::SLOT_PID] = {0x03, 0x06, 0x07, 0x08, 0x09, 0x04, 0, 0x01};
  for (int s = 0; s < ObdData::SLOT_PID; ++s) {
    const int pid = FISSI[s];
    const auto& r = c.Supporto[0];
    // The PIDs here are at most 9, so the first support range is enough. PID 0x03 is tested with
    // byte A and mask 0x20.
    const bool ha = pid > 0 && r && ((*r)[static_cast<size_t>((pid - 1) / 8)] & (0x80 >> ((pid - 1) % 8))) != 0;
    // Both blocks need the list: the read handlers below take their PIDs from BLOCCO_OBD_DATA for
    // one block and from BLOCCO_OBD_DAT3 for the other.
    ecu.ImpostaElemento(BLOCCO_OBD_DAT3, ObdDat3::PID_MONITORATI + s, ha ? pid : 0);
    ecu.ImpostaElemento(BLOCCO_OBD_DATA, ObdData::PID_MONITORATI + s, ha ? pid : 0);
  }
}

void CollegaBlocchiObd(ModelloEcu& ecu, LatoObd& lato) {
  // Each handler goes before the one already set for its command (the engine's, ...).
  auto davanti = [&ecu](uint8_t comando, std::function<void(ModelloEcu&, std::string_view)> passo) {
    // The earlier handler is captured at installation, so it must already be set for it to be
    // chained.
    ModelloEcu::Gestore dopo = ecu.GestoreDi(comando);
    ecu.ImpostaGestore(comando, [passo, dopo](ModelloEcu& m, std::string_view richiesta) -> std::optional<RispostaEcu> {
      passo(m, richiesta);
      // With no earlier handler, nullopt lets the model give its own answer, which then includes
      // the elements just refreshed.
      return dopo ? dopo(m, richiesta) : std::nullopt;
    });
  };
  const DefinizioneBlocco* b19 = ecu.Blocco(BLOCCO_OBD_DAT3);
  const DefinizioneBlocco* b18 = ecu.Blocco(BLOCCO_OBD_DATA_VAR);
  if (b19 && b19->ComandoLettura) {
    // Copies the support bytes as consecutive elements, four per range: byte B of range 0x40 lands
    // at offset 4 * 2 + 1 = 9. Absent ranges are written as 0, but without a car the elements keep
    // their contents.
    davanti(*b19->ComandoLettura, [&lato](ModelloEcu& m, std::string_view) {
      if (lato.Centraline.empty() || lato.Protocollo == 0) return;
      const CentralinaObd& c = lato.Centraline.front();
      for (size_t r = 0; r < c.Supporto.size(); ++r)
        for (size_t i = 0; i < 4; ++i)
          m.ImpostaElemento(BLOCCO_OBD_DAT3, static_cast<int>(ObdDat3::PRIMO_ELEMENTO_SUPPORTATI + 4 * r + i),
                            c.Supporto[r] ? (*c.Supporto[r])[i] : 0);
    });
  }
  const DefinizioneBlocco* b12 = ecu.Blocco(BLOCCO_OBD_DATA);
  if (b12 && b12->ComandoLettura) {
    davanti(*b12->ComandoLettura, [&lato](ModelloEcu& m, std::string_view) {
      // While OBD is on, the ECU keeps in block 12's first five slots (the fuel
      // system and the trims, elements 26..45) A..D of the live value of the slot's
      // PID; a PID the car gives no value for keeps what it held, and the slots of the
      // oxygen sensors are left as they are.
      constexpr int SLOT_AGGIORNATI = 5;
      // The test runs at each read, so switching the OBD bit off freezes the slots at their last
      // values.
      if ((m.Elemento(BLOCCO_STATO, FLAG).value_or(0) & BIT_ADATTIVITA_OBD) == 0 || lato.Protocollo == 0) return;
      for (int s = 0; s < SLOT_AGGIORNATI; ++s) {
        const auto pid = static_cast<uint8_t>(m.Elemento(BLOCCO_OBD_DATA, ObdData::PID_MONITORATI + s).value_or(0));
        auto v = lato.Servizi.Valori.find(pid);
        if (pid == 0 || v == lato.Servizi.Valori.end()) continue;
        for (int i = 0; i < 4; ++i)
          m.ImpostaElemento(BLOCCO_OBD_DATA, ObdData::DATI_SLOT + 4 * s + i, v->second[static_cast<size_t>(i)]);
      }
    });
  }
  if (b18 && b18->ComandoLettura) {
    davanti(*b18->ComandoLettura, [&lato](ModelloEcu& m, std::string_view) {
      // Unlike the block above, this one does not keep old values: a slot is zeroed when OBD is
      // off, no car is present, its PID is 0 or the car has no value for it.
      const bool obd = (m.Elemento(BLOCCO_STATO, FLAG).value_or(0) & BIT_ADATTIVITA_OBD) != 0 && lato.Protocollo != 0;
      for (int s = 0; s < ObdDataVar::SLOT; ++s) {
        const auto pid = static_cast<uint8_t>(m.Elemento(BLOCCO_OBD_DAT3, ObdDat3::PID_MONITORATI + s).value_or(0));
        auto v = lato.Servizi.Valori.find(pid);
        const bool c = obd && pid != 0 && v != lato.Servizi.Valori.end();
        for (int i = 0; i < 4; ++i)
          m.ImpostaElemento(BLOCCO_OBD_DATA_VAR, ObdDataVar::VALORI + 4 * s + i,
                            c ? v->second[static_cast<size_t>(i)] : 0);
      }
    });
  }
  if (const auto scrittura = ecu.ComandoScrittura(BLOCCO_STATO)) {
    davanti(*scrittura, [&lato](ModelloEcu& m, std::string_view richiesta) {
      // The written FLAG: a clear-MIL request that comes on goes to the car.
      const std::string prima = m.DatiBlocco(BLOCCO_STATO);
      // The old bit is read before the new data go in, because the clear must happen on the change
      // from 0 to 1; rewriting a bit that is already set does not clear again.
      const bool eraChiesta = (m.Elemento(BLOCCO_STATO, FLAG).value_or(0) & BIT_DIAGNOSI) != 0;
      // The request's data, without the four leading bytes and the XOR, are put into the block for
      // a moment so that FLAG can be read through the model's own layout. If the model refuses
      // them, the car is left alone.
      if (richiesta.size() < 5 || !m.ImpostaDatiBlocco(BLOCCO_STATO, richiesta.substr(4, richiesta.size() - 5))) return;
      if (!eraChiesta && (m.Elemento(BLOCCO_STATO, FLAG).value_or(0) & BIT_DIAGNOSI) != 0) lato.Servizi.Cancella();
      m.ImpostaDatiBlocco(BLOCCO_STATO, prima);  // the ECU's own write follows
    });
  }
}

}  // namespace SimEcu
