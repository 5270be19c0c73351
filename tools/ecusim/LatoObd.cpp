/*
 * Plays the car for the gas ECU's OBD command: Collega installs a handler that passes each request
 * frame to Esegui, which records its data and dispatches on the first data byte. Initialisation
 * decides whether the line is open, and service 01 depends on that state. The remaining supported
 * services are delegated to RispostaServizio together with the Servizi data. Failures are
 * expressed as ordinary replies with filler bytes, so each request gets an answer and a duration.
 */
#include "tools/ecusim/LatoObd.h"

#include <algorithm>

#include "common/ComandoEcu.h"

namespace SimEcu {
namespace {

constexpr uint8_t SERVIZIO_01 = 0x01;
constexpr uint8_t RISPOSTA_01 = 0x41;
constexpr uint8_t NEGATIVA = 0x7F;
constexpr uint8_t FUORI_INTERVALLO = 0x12;  // negative reply code: request out of range
constexpr size_t MAX_CENTRALINE = 3;

RispostaEcu NessunaRisposta(uint8_t primo, int64_t durata) {
  RispostaEcu r;
  r.Dati.push_back(static_cast<char>(primo));
  r.Dati.append("\xFF\xFF");
  r.DurataUs = durata;
  return r;
}

}  // namespace

uint8_t LatoObd::TipoBus(uint8_t protocollo) {
  if (protocollo >= 1 && protocollo <= 3) return 1;
  if (protocollo >= 4 && protocollo <= 8) return 4;
  return 0;
}

// PID 0x0C with base 0 gives k = 11, thus byte B and mask 0x10. PID base + 0x20 gives k = 31, the
// lowest bit of D. PIDs outside the range are ignored.
std::array<uint8_t, 4> LatoObd::Supportati(uint8_t base, std::initializer_list<int> pid) {
  std::array<uint8_t, 4> b{};
  for (int p : pid) {
    const int k = p - base - 1;  // 0 = bit 7 of byte A
    if (k < 0 || k >= 32) continue;
    b[static_cast<size_t>(k / 8)] |= static_cast<uint8_t>(0x80 >> (k % 8));
  }
  return b;
}

LatoObd LatoObd::AutoTipica(uint8_t protocollo) {
  LatoObd l;
  l.Protocollo = protocollo;
  CentralinaObd c;
  c.Indirizzo = {0x00, 0x00, 0x07, 0xE8};
  // The entries 0x20 and 0x40 close the first two ranges and announce the next one; the third
  // lacks 0x60, so a scan that follows these bits ends there.
  c.Supporto[0] = Supportati(0x00, {0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0C, 0x0D, 0x0F, 0x10, 0x11, 0x13, 0x15,
                                    0x1C, 0x20});
  c.Supporto[1] = Supportati(0x20, {0x21, 0x2E, 0x31, 0x33, 0x40});
  c.Supporto[2] = Supportati(0x40, {0x42, 0x49});
  l.Centraline = {c};
  l.DurataInizioUs = 1000000;
  l.DurataServizioUs = 20000;
  return l;
}

void LatoObd::Collega(ModelloEcu& ecu) {
  ecu.ImpostaGestore(CMD_EOBD, [this](ModelloEcu&, std::string_view richiesta) -> std::optional<RispostaEcu> {
    return Esegui(richiesta);
  });
  // The flag is read once, here, so options that set it must be applied before Collega.
  if (Servizi.AggiornaBlocchi) CollegaBlocchiObd(ecu, *this);
}

std::vector<std::array<uint8_t, 3>> LatoObd::Inizializzazioni() const {
  // Built from the recorded requests. An initialisation with fewer than four data bytes is left
  // out, although Inizializza does answer it.
  std::vector<std::array<uint8_t, 3>> out;
  for (const std::string& d : richieste_)
    if (d.size() >= 4 && d[0] == 0)
      out.push_back({static_cast<uint8_t>(d[1]), static_cast<uint8_t>(d[2]), static_cast<uint8_t>(d[3])});
  return out;
}

RispostaEcu LatoObd::Esegui(std::string_view richiesta) {
  // 0x41 0x02 len 0x0B data xor
  std::string_view dati = richiesta.size() >= 5 ? richiesta.substr(4, richiesta.size() - 5) : std::string_view();
  // Recorded before any check, so empty and unanswered requests appear in the history too.
  richieste_.emplace_back(dati);
  if (dati.empty()) return NessunaRisposta(0, DurataServizioUs);
  const uint8_t servizio = static_cast<uint8_t>(dati[0]);
  if (servizio == 0) return Inizializza(dati);
  if (servizio == SERVIZIO_01) return Servizio01(dati);
  if (servizio >= 0x02 && servizio <= 0x09 && servizio != 0x05 && servizio != 0x06 && servizio != 0x08) {
    RispostaEcu r;
    r.Dati = RispostaServizio(*this, Servizi, std::string(dati));
    r.DurataUs = DurataServizioUs;
    return r;
  }
  return NessunaRisposta(servizio, DurataServizioUs);
}

RispostaEcu LatoObd::Inizializza(std::string_view dati) {
  const uint8_t bus = dati.size() > 1 ? static_cast<uint8_t>(dati[1]) : 0;
  const uint8_t protocollo = dati.size() > 2 ? static_cast<uint8_t>(dati[2]) : 0;
  // Assigned on every attempt, so a failed try also closes a line opened earlier. Missing bytes
  // count as 0, and a car with Protocollo 0 cannot match.
  aperta_ = Protocollo != 0 && protocollo == Protocollo && bus == TipoBus(Protocollo);
  if (!aperta_) return NessunaRisposta(0, DurataInizioUs);

  RispostaEcu r;
  r.DurataUs = DurataInizioUs;
  const size_t n = std::min(Centraline.size(), MAX_CENTRALINE);
  r.Dati.push_back('\0');
  r.Dati.push_back(static_cast<char>(bus));
  r.Dati.push_back(static_cast<char>(ProtocolloRisposta.value_or(protocollo)));
  // N counts further addresses, so one ECU gives 0; the test for n == 0 keeps the subtraction from
  // wrapping to 255.
  r.Dati.push_back(static_cast<char>(NumeroIndirizzi.value_or(static_cast<uint8_t>(n == 0 ? 0 : n - 1))));
  // All three address slots are sent, unused ones as zeros, which makes the full reply 4 + 3 * 4 =
  // 16 data bytes.
  for (size_t k = 0; k < MAX_CENTRALINE; ++k)
    for (uint8_t b : k < n ? Centraline[k].Indirizzo : std::array<uint8_t, 4>{}) r.Dati.push_back(static_cast<char>(b));
  if (DatiInizio >= 0 && static_cast<size_t>(DatiInizio) < r.Dati.size()) r.Dati.resize(static_cast<size_t>(DatiInizio));
  return r;
}

RispostaEcu LatoObd::Servizio01(std::string_view dati) {
  // Six bytes are the service, the PID and the four address bytes.
  if (!aperta_ || dati.size() < 6) return NessunaRisposta(SERVIZIO_01, DurataServizioUs);
  const uint8_t pid = static_cast<uint8_t>(dati[1]);
  std::array<uint8_t, 4> indirizzo{};
  for (size_t i = 0; i < 4; ++i) indirizzo[i] = static_cast<uint8_t>(dati[2 + i]);
  const size_t n = std::min(Centraline.size(), MAX_CENTRALINE);
  for (size_t k = 0; k < n; ++k) {
    const CentralinaObd& c = Centraline[k];
    if (c.Indirizzo != indirizzo) continue;
    RispostaEcu r;
    r.DurataUs = DurataServizioUs;
    // Checked before the PID, so such an ECU refuses even PIDs that would otherwise get no answer.
    if (c.Negativa) {
      r.Dati = {static_cast<char>(NEGATIVA), static_cast<char>(SERVIZIO_01), static_cast<char>(FUORI_INTERVALLO)};
      return r;
    }
    // Only multiples of 0x20 name a range: PID 0x40 reads entry 2, while 0x0C yields nullopt and
    // goes unanswered. The largest, 0xE0, is entry 7, so the index stays inside the array.
    const auto& supporto = pid % 0x20 == 0 ? c.Supporto[pid / 0x20] : std::nullopt;
    if (!supporto) return NessunaRisposta(SERVIZIO_01, DurataServizioUs);
    r.Dati.push_back(static_cast<char>(RISPOSTA_01));
    r.Dati.push_back(static_cast<char>(pid));
    for (uint8_t b : *supporto) r.Dati.push_back(static_cast<char>(b));
    return r;
  }
  return NessunaRisposta(SERVIZIO_01, DurataServizioUs);
}

}  // namespace SimEcu
