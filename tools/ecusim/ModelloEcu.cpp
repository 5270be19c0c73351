/*
 * Simulates the gas ECU: Esegui takes a whole request frame, counts it, offers it to the handler
 * set for its command, then to the second-line model or to EseguiIncorporato, and adds the
 * command's duration. The built-in commands work on blocks, whose layout comes from
 * ImpostaDefinizioni, on map and sample zones and on a sparse flash. stato_ decides which commands
 * are taken: a flash session goes from CMD_SET_ECU_PRG through erase and row writes to
 * CMD_WRT_FLASH_END, where Riavvia chooses application or boot loader by what the flash holds.
 */
#include "tools/ecusim/ModelloEcu.h"

#include <algorithm>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/ObdDat3.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/NumeroBlocco.h"
#include "common/TramaEcu.h"

namespace SimEcu {
namespace {

constexpr size_t DIM_MAPPA = 552;
constexpr size_t DIM_ZONA5 = 16;
constexpr size_t DIM_VET_RPM = 128;
constexpr size_t DIM_VET_TINJ = 180;
// One leading byte and 120 samples: CMD_WRIT_ADAT fills bytes 1..120 and leaves byte 0 alone.
constexpr size_t DIM_CAMPIONI = 121;
constexpr size_t DIM_EXT = 240;
constexpr size_t META_EXT = 120;
constexpr size_t DIM_BIT_BLOCCA = 30;
constexpr size_t DIM_FLASH_RIGA = 128;  // bytes of one flash write

// Block numbers the ECU knows by heart.

// Commands outside the named range.
constexpr uint8_t CMD_CANC_EXT_GAS = 0x86;
constexpr uint8_t CMD_CANC_EXT_BEN = 0x87;
constexpr uint8_t CMD_CANC_EXT_IST = 0x88;
constexpr uint8_t CMD_WRIT_EXT_BEN = 0x89;
constexpr uint8_t CMD_READ_BIT_BLOCCA = 0x85;
constexpr uint8_t CMD_WRIT_BIT_BLOCCA = 0x84;

std::string Da(std::string_view hex) { return ModGlobFunct::ConvertiEsadecimaleInTesto(hex); }

RispostaEcu Ok(std::string dati = {}) {
  RispostaEcu r;
  r.Dati = std::move(dati);
  return r;
}

}  // namespace

// The result is the whole reply frame as hexadecimal text, header to XOR; the constructor cuts the
// identity out of it. A family without a case of its own gets the Hw3 frame.
std::string IdentitaPredefinita(FamigliaEcu f) {
  // "ECU GASINJ SEQ8 <family> LPG/CNG", padded with blanks; no BCD byte equals a blank.
  switch (f) {
    case FamigliaEcu::Hw5:
      return "42012A210003011506201645435520474153494E4A205345513820485735204C50472F434E4720202020206F";
    case FamigliaEcu::P48:
      return "42012A210003011506201645435520474153494E4A205345513820343850204C50472F434E47202020202019";
    case FamigliaEcu::SecondaLinea:
      return "42012A2100020514122010503930352043555354412043303030312020202020202020202020202020202007";
    case FamigliaEcu::Hw3:
    default:
      return "42012A210001062703201545435520474153494E4A205345513820485733204C50472F434E47202020202058";
  }
}

std::string RispostaBootPredefinita(FamigliaEcu f) {
  // 42 01 04 21, the family number as status, the XOR.
  std::string r = TramaEcu::CostruisciRisposta(CMD_READ_FIRMWARE, static_cast<uint8_t>(f), "");
  return ModGlobFunct::ConvertiTestoInEsadecimale(r);
}

// blocchi_ stays empty here, so block reads and writes work only once ImpostaDefinizioni has run;
// the zones and the flash need no definitions.
ModelloEcu::ModelloEcu(FamigliaEcu famiglia) : famiglia_(famiglia) {
  std::string id = Da(IdentitaPredefinita(famiglia));
  // TramaEcu positions count from 1, hence the - 1 for substr.
  identita_ = id.substr(TramaEcu::POS_DATI_RISPOSTA - 1, LUNGHEZZA_IDENTITA);
  esitoBoot_ = static_cast<uint8_t>(famiglia);
  mappa_.assign(DIM_MAPPA, static_cast<char>(128));
  zona5_.assign(DIM_ZONA5, '\0');
  vetRpm_.assign(DIM_VET_RPM, '\0');
  vetTinj_.assign(DIM_VET_TINJ, '\0');
  for (auto& c : campioni_) c.assign(DIM_CAMPIONI, '\0');
  for (auto& e : ext_) e.assign(DIM_EXT, '\0');
  bitBlocca_.assign(DIM_BIT_BLOCCA, '\0');
  // Sub-codes 1..3 answer with status 0 and eight zero bytes until ImpostaRispostaDiagnosi changes
  // them.
  for (uint8_t s = 1; s <= 3; ++s) diagnosi_[s] = {0, std::string(8, '\0')};
  // The explicit length is needed: the literal starts with a zero byte, at which a plain
  // conversion would stop.
  ordineIniezione_ = std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8);
  // Maps each write command to its block number. The second-line family gets no entries, as its
  // commands go to secondaLinea_ and not to EseguiIncorporato.
  if (famiglia != FamigliaEcu::SecondaLinea) {
    const std::pair<uint8_t, int> scritture[] = {
        {CMD_WRT_MEM2, 2},          {CMD_WRT_MEM3, 3},        {CMD_WRIT_DCOL, 5},
        {CMD_WRIT_RIT_COMM, 6},     {CMD_WRITE_COMP_RID_TEMP, 7}, {CMD_WRITE_COMP_GAS_TEMP, 8},
        {CMD_WRITE_COMP_PRES_GAS, 9}, {CMD_WRIT_EMUS, 11},    {CMD_WRIT_OBD_DATA, 12},
        {CMD_WRIT_CMP_SMAG, 13},    {CMD_WRIT_OBD_DAT2, 14},  {CMD_WRIT_MEM6, 15},
        {CMD_WRITE_COMP_MULTIAIR, 16}, {CMD_WRIT_DINST, 17}, {0x93, 19},
        {0x9C, 20},
    };
    for (auto [c, b] : scritture) scritture_[c] = b;
  }
}

// Replaces the layout and zeroes the blocks, so block data set earlier are lost: call it before
// ImpostaDatiBlocco. The identity and the boot status change just when a record of this family
// fits; otherwise the earlier ones stay.
void ModelloEcu::ImpostaDefinizioni(const Definizioni& d) {
  definizioni_ = d;
  blocchi_.clear();
  // A block's number is its position in this list. Blocco and blocchi_ index by it, and the Numero
  // field must agree, since EseguiIncorporato passes it back to DatiBlocco.
  for (const DefinizioneBlocco& b : definizioni_.Blocchi)
    blocchi_.emplace_back(static_cast<size_t>(b.LunghezzaDati), '\0');
  const int numero = static_cast<int>(famiglia_);
  for (const VoceIdentita& v : definizioni_.Firmware) {
    if (v.Famiglia != numero) continue;
    // A full reply frame has six bytes besides the identity: four of header, the status and the
    // XOR. The first intact frame of this family wins.
    if (v.Identita.size() == static_cast<size_t>(LUNGHEZZA_IDENTITA + 6) && TramaEcu::IntegraTrama(v.Identita)) {
      identita_ = v.Identita.substr(TramaEcu::POS_DATI_RISPOSTA - 1, LUNGHEZZA_IDENTITA);
      secondaLinea_.ImpostaIdentita(identita_);
      break;
    }
  }
  for (const VoceIdentita& v : definizioni_.EcuFault) {
    if (v.Famiglia != numero) continue;
    // Six bytes are a frame without data, as the boot loader answers; its status is what
    // CMD_READ_FIRMWARE returns outside the application.
    if (v.Identita.size() == 6) {
      esitoBoot_ = TramaEcu::Byte(v.Identita, TramaEcu::POS_ESITO);
      break;
    }
  }
}

// The second-line model keeps the identity too, so a change has to reach both. For another length
// it returns false and changes nothing.
bool ModelloEcu::ImpostaIdentita(std::string_view dati) {
  if (dati.size() != static_cast<size_t>(LUNGHEZZA_IDENTITA)) return false;
  identita_ = std::string(dati);
  secondaLinea_.ImpostaIdentita(identita_);
  return true;
}

const DefinizioneBlocco* ModelloEcu::Blocco(int numero) const {
  if (numero < 0 || numero >= NumeroBlocchi()) return nullptr;
  return &definizioni_.Blocchi[static_cast<size_t>(numero)];
}

std::string ModelloEcu::DatiBlocco(int numero) const {
  const DefinizioneBlocco* b = Blocco(numero);
  if (!b) return {};
  // The identity block is the identity itself.
  if (b->ComandoLettura == CMD_READ_FIRMWARE) return identita_;
  return blocchi_[static_cast<size_t>(numero)];
}

// The length must match the definition exactly, so the strings in blocchi_ keep the sizes
// ImpostaDefinizioni gave them.
bool ModelloEcu::ImpostaDatiBlocco(int numero, std::string_view dati) {
  const DefinizioneBlocco* b = Blocco(numero);
  if (!b || dati.size() != static_cast<size_t>(b->LunghezzaDati)) return false;
  // The identity lives in identita_, not in blocchi_, so a write to its block is diverted there,
  // where DatiBlocco reads it back.
  if (b->ComandoLettura == CMD_READ_FIRMWARE) return ImpostaIdentita(dati);
  blocchi_[static_cast<size_t>(numero)] = std::string(dati);
  AllineaAlias(numero);
  return true;
}

std::optional<int64_t> ModelloEcu::Elemento(int blocco, int k) const {
  const DefinizioneBlocco* b = Blocco(blocco);
  if (!b || k < 0 || static_cast<size_t>(k) >= b->Variabili.size()) return std::nullopt;
  return LeggiElemento(DatiBlocco(blocco), b->Variabili[static_cast<size_t>(k)]);
}

// Changes one element by rewriting its block: the copy from DatiBlocco is altered and goes back
// through ImpostaDatiBlocco, so the identity diversion and the shared PID slots are handled here
// too. Nothing is stored if ScriviElemento refuses the value.
bool ModelloEcu::ImpostaElemento(int blocco, int k, int64_t valore) {
  const DefinizioneBlocco* b = Blocco(blocco);
  if (!b || k < 0 || static_cast<size_t>(k) >= b->Variabili.size()) return false;
  std::string dati = DatiBlocco(blocco);
  if (!ScriviElemento(dati, b->Variabili[static_cast<size_t>(k)], valore)) return false;
  return ImpostaDatiBlocco(blocco, dati);
}

// Searches scritture_ backwards, from block to command; with several commands on one block, the
// first in the container's order is given.
std::optional<uint8_t> ModelloEcu::ComandoScrittura(int blocco) const {
  for (auto [c, b] : scritture_)
    if (b == blocco) return c;
  return std::nullopt;
}

void ModelloEcu::ImpostaComandoScrittura(uint8_t comando, int blocco) { scritture_[comando] = blocco; }

// Block 12's PID slots (the monitored PID list) and block 19's first eight are the
// same memory: a write of either shows in the other.
void ModelloEcu::AllineaAlias(int scritto) {
  using ElementiBlocchi::ObdData::SLOT_PID;
  // The slots start at their own element in each block, so they are copied element by element
  // through both layouts, not as a run of bytes.
  constexpr int SLOT_12 = ElementiBlocchi::ObdData::PID_MONITORATI;
  constexpr int SLOT_19 = ElementiBlocchi::ObdDat3::PID_MONITORATI;
  int da = scritto, a, primoDa, primoA;
  if (scritto == BLOCCO_OBD_DATA) {
    a = BLOCCO_OBD_DAT3, primoDa = SLOT_12, primoA = SLOT_19;
  } else if (scritto == BLOCCO_OBD_DAT3) {
    a = BLOCCO_OBD_DATA, primoDa = SLOT_19, primoA = SLOT_12;
  } else {
    return;
  }
  const DefinizioneBlocco* bd = Blocco(da);
  const DefinizioneBlocco* ba = Blocco(a);
  if (!bd || !ba || bd->Variabili.size() < static_cast<size_t>(primoDa + SLOT_PID) ||
      ba->Variabili.size() < static_cast<size_t>(primoA + SLOT_PID))
    return;
  // Written straight into blocchi_: ImpostaDatiBlocco would call AllineaAlias for the other block,
  // which would write back to this one without end.
  std::string& dest = blocchi_[static_cast<size_t>(a)];
  for (int k = 0; k < SLOT_PID; ++k) {
    auto v = LeggiElemento(blocchi_[static_cast<size_t>(da)], bd->Variabili[static_cast<size_t>(primoDa + k)]);
    if (v) ScriviElemento(dest, ba->Variabili[static_cast<size_t>(primoA + k)], *v);
  }
}

// The one place that ties a zone to its string. DatiZona and ImpostaDatiZona dereference the
// result untested, so a new Zona value needs its case here.
const std::string* ModelloEcu::Riferimento(Zona z) const {
  switch (z) {
    case Zona::MappaGas: return &mappa_;
    case Zona::Zona5: return &zona5_;
    case Zona::VettoreRpm: return &vetRpm_;
    case Zona::VettoreTempoInj: return &vetTinj_;
    // campioni_ has petrol before gas, while ext_ starts with gas to follow the order of the
    // CMD_READ_CAMP_ commands.
    case Zona::CampioniBenzina: return &campioni_[0];
    case Zona::CampioniGas: return &campioni_[1];
    case Zona::CampioniStorico: return &campioni_[2];
    case Zona::CampioniRisultato: return &campioni_[3];
    case Zona::ExtGas: return &ext_[0];
    case Zona::ExtBenzina: return &ext_[1];
    case Zona::ExtStorico: return &ext_[2];
    case Zona::ExtRisultato: return &ext_[3];
    case Zona::BitBloccaMappa: return &bitBlocca_;
  }
  return nullptr;
}

std::string ModelloEcu::DatiZona(Zona z) const { return *Riferimento(z); }

bool ModelloEcu::ImpostaDatiZona(Zona z, size_t offset, std::string_view dati) {
  auto* m = const_cast<std::string*>(Riferimento(z));
  if (z == Zona::BitBloccaMappa) {
    // This zone has no fixed size: the new bytes replace it whole, whatever their length, as
    // CMD_WRIT_BIT_BLOCCA does.
    if (offset != 0) return false;
    *m = std::string(dati);
    return true;
  }
  // The offset is tested first so that the subtraction cannot wrap below zero. In the 552-byte map
  // 2 bytes at offset 550 fit and 3 are refused.
  if (offset > m->size() || dati.size() > m->size() - offset) return false;
  m->replace(offset, dati.size(), dati);
  return true;
}

// flash_ holds just the 256-byte pages that were written, keyed by address / 256; a byte on a
// missing page reads 0xFF, as erased flash does. Address 0x1234 is byte 0x34 of page 0x12.
std::string ModelloEcu::LeggiFlash(uint32_t indirizzo, size_t n) const {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t a = indirizzo + static_cast<uint32_t>(i);
    auto it = flash_.find(a / 256);
    out.push_back(static_cast<char>(it == flash_.end() ? 0xFF : it->second[a % 256]));
  }
  return out;
}

// Each byte looks up its own page, so a write may cross a page border.
void ModelloEcu::ScriviFlash(uint32_t indirizzo, std::string_view dati) {
  for (size_t i = 0; i < dati.size(); ++i) {
    uint32_t a = indirizzo + static_cast<uint32_t>(i);
    auto [it, nuova] = flash_.try_emplace(a / 256);
    // The first byte written creates the page, so the other 255 must be made to read as erased.
    if (nuova) it->second.fill(0xFF);
    it->second[a % 256] = static_cast<uint8_t>(dati[i]);
  }
}

void ModelloEcu::CancellaFlash() { flash_.clear(); }

// Starts the firmware if the flash has one at indirizzoFirmware_: a single byte other than 0xFF in
// the identity area is enough. An erased area leaves the ECU in the boot loader with identita_
// unchanged.
void ModelloEcu::Riavvia() {
  std::string id = LeggiFlash(indirizzoFirmware_, LUNGHEZZA_IDENTITA);
  if (std::all_of(id.begin(), id.end(), [](char c) { return static_cast<uint8_t>(c) == 0xFF; })) {
    stato_ = StatoEcu::BootLoader;
  } else {
    identita_ = id;
    stato_ = StatoEcu::Applicazione;
  }
}

// An answer set for sub-code 4 is not consulted: EseguiIncorporato handles that one from the
// injection sequence.
void ModelloEcu::ImpostaRispostaDiagnosi(uint8_t sottocodice, uint8_t esito, std::string dati) {
  diagnosi_[sottocodice] = {esito, std::move(dati)};
}

// Kept aside until CMD_DIAG_ATT with sub-code 4 copies it into the service block, one byte of
// ordine per element.
void ModelloEcu::ImpostaSequenzaIniezione(uint8_t tipo, std::string ordine) {
  tipoSequenza_ = tipo;
  ordineIniezione_ = std::move(ordine);
}

// The time is added to what the reply already carries, not put in its place; a second call for the
// command replaces the first.
void ModelloEcu::ImpostaDurata(uint8_t comando, int64_t us) { durate_[comando] = us; }

// One handler per command: a new one replaces the old, and an empty one gives the command back to
// the normal answer.
void ModelloEcu::ImpostaGestore(uint8_t comando, Gestore g) {
  if (g)
    gestori_[comando] = std::move(g);
  else
    gestori_.erase(comando);
}

// Returns a copy, which stays callable after ImpostaGestore has replaced the original; it is empty
// when the command has no handler.
ModelloEcu::Gestore ModelloEcu::GestoreDi(uint8_t comando) const {
  auto g = gestori_.find(comando);
  return g == gestori_.end() ? Gestore() : g->second;
}

// Refused and silent requests count too, since Esegui counts before it acts; frames under five
// bytes do not.
int ModelloEcu::Esecuzioni(uint8_t comando) const {
  auto it = esecuzioni_.find(comando);
  return it == esecuzioni_.end() ? 0 : it->second;
}

RispostaEcu ModelloEcu::Rifiuta() const {
  RispostaEcu r;
  if (esitoSconosciuto_)
    r.Esito = *esitoSconosciuto_;
  else
    r.Silenzio = true;
  return r;
}

namespace {
RispostaEcu NonEseguibile() {
  RispostaEcu r;
  r.Esito = 254;
  return r;
}
}  // namespace

// Offset low, offset high, length; a write carries the bytes after them.
RispostaEcu ModelloEcu::Memoria(std::string& memoria, std::string_view dati, bool scrittura) const {
  if (dati.size() < 3) return NonEseguibile();
  size_t offset = static_cast<uint8_t>(dati[0]) | static_cast<size_t>(static_cast<uint8_t>(dati[1])) << 8;
  size_t n = static_cast<uint8_t>(dati[2]);
  // An end exactly at the size is allowed: data 00 02 28 mean offset 512 and length 40, which ends
  // at 552, the map's size; length 41 is refused.
  if (offset > memoria.size() || n > memoria.size() - offset) return NonEseguibile();
  if (!scrittura) {
    if (dati.size() != 3 || n > static_cast<size_t>(TramaEcu::MAX_DATI_RISPOSTA)) return NonEseguibile();
    return Ok(memoria.substr(offset, n));
  }
  if (dati.size() != 3 + n) return NonEseguibile();
  memoria.replace(offset, n, dati.substr(3));
  return Ok();
}

// The frame is three header bytes, the command, the data and a closing check byte, which is
// dropped here. The five-byte minimum keeps size - 5 from wrapping; a 7-byte frame leaves two data
// bytes.
RispostaEcu ModelloEcu::Esegui(std::string_view richiesta) {
  if (richiesta.size() < 5) return NonEseguibile();
  const uint8_t cmd = static_cast<uint8_t>(richiesta[3]);
  std::string_view dati = richiesta.substr(4, richiesta.size() - 5);
  ++esecuzioni_[cmd];
  RispostaEcu r;
  auto g = gestori_.find(cmd);
  std::optional<RispostaEcu> proprio;
  // A handler that returns nothing passes the command on to the normal answer. It receives the
  // model itself, so it can change the state first and still let the built-in code reply.
  if (g != gestori_.end()) proprio = g->second(*this, richiesta);
  if (proprio) {
    r = *proprio;
  } else if (famiglia_ == FamigliaEcu::SecondaLinea) {
    r = secondaLinea_.Esegui(cmd, dati);
  } else {
    r = EseguiIncorporato(cmd, dati);
  }
  // Follows a handler's reply as well as a built-in one, but only for a write answered with status
  // 0. With no command mapped to the block the comparison is false.
  if (famiglia_ != FamigliaEcu::SecondaLinea && !r.Silenzio && r.Esito == 0 && ComandoScrittura(BLOCCO_STATO) == cmd)
    DopoScritturaStato(dati);
  // Refusals and silent replies take their time as well.
  if (auto d = durate_.find(cmd); d != durate_.end()) r.DurataUs += d->second;
  return r;
}

// What the ECU does with the values of a block-2 write once the block holds them,
// whichever handler stored it: a written 65535 restarts that hour counter, and an
// interval with bit 15 is taken as the new interval and restarts the hours since the
// service. An element acts only when the write carried the value and the block now
// holds it (a handler that kept the old block leaves it so).
void ModelloEcu::DopoScritturaStato(std::string_view dati) {
  namespace S = ElementiBlocchi::Stato;
  const DefinizioneBlocco* b = Blocco(BLOCCO_STATO);
  // The request's bytes are decoded with the block's own layout below, so the two lengths must
  // agree.
  if (!b || dati.size() != static_cast<size_t>(b->LunghezzaDati)) return;
  const auto preso = [&](int k) -> std::optional<int64_t> {
    if (static_cast<size_t>(k) >= b->Variabili.size()) return std::nullopt;
    const auto scritto = LeggiElemento(dati, b->Variabili[static_cast<size_t>(k)]);
    return scritto == Elemento(BLOCCO_STATO, k) ? scritto : std::nullopt;
  };
  constexpr int64_t RIAVVIO_ORE = 65535;
  // ImpostaElemento goes to the block directly and not through Esegui, so these changes do not set
  // this method off again.
  for (int ore : {S::ORE_GAS, S::ORE_BENZINA})
    if (preso(ore) == RIAVVIO_ORE) ImpostaElemento(BLOCCO_STATO, ore, 0);
  // An interval of 500 sent with bit 15 set is 33268; the block is left holding 500, with the
  // hours since the service at 0.
  if (const auto intervallo = preso(S::INTERVALLO_SERVICE); intervallo && (*intervallo & S::BIT_NUOVO_INTERVALLO)) {
    ImpostaElemento(BLOCCO_STATO, S::INTERVALLO_SERVICE, *intervallo & ~int64_t{S::BIT_NUOVO_INTERVALLO});
    ImpostaElemento(BLOCCO_STATO, S::ORE_DAL_SERVICE, 0);
  }
}

// The order matters: the state test, the identity, the block reads, the block writes and last the
// switch. A command named by the definitions or by scritture_ is therefore taken before the cases
// below.
RispostaEcu ModelloEcu::EseguiIncorporato(uint8_t cmd, std::string_view dati) {
  const DefinizioneBlocco* lettura = nullptr;
  // There is no break, so if two blocks share a read command the later one is used.
  for (const DefinizioneBlocco& b : definizioni_.Blocchi)
    if (b.ComandoLettura == cmd) lettura = &b;
  const bool comandoFlash =
      cmd == CMD_SET_ECU_PRG || cmd == CMD_ERASE_FLASH || cmd == CMD_WRT_FLASH_ZONE || cmd == CMD_WRT_FLASH_END;

  if (stato_ != StatoEcu::Applicazione) {
    // The boot loader: identity, production data and the flash commands only.
    const bool collaudo = (lettura && lettura->Numero == BLOCCO_COLLAUDO) || cmd == CMD_WRIT_DCOL;
    if (cmd == CMD_READ_FIRMWARE) {
      RispostaEcu r;
      // The boot loader answers with a status and no data where the application sends its
      // identity, so a reader can tell the two apart.
      r.Esito = esitoBoot_;
      return r;
    }
    // Production data are open in the boot loader but not in Programmazione or Flash, where just
    // the identity request and the flash commands pass.
    if (!comandoFlash && !(collaudo && stato_ == StatoEcu::BootLoader)) return NonEseguibile();
  }

  // Placed ahead of the block lookup, so the identity is answered even with no definitions loaded.
  if (cmd == CMD_READ_FIRMWARE) return Ok(identita_);
  if (lettura) return Ok(DatiBlocco(lettura->Numero));
  if (auto s = scritture_.find(cmd); s != scritture_.end()) {
    const DefinizioneBlocco* b = Blocco(s->second);
    if (!b || !ImpostaDatiBlocco(b->Numero, dati)) return NonEseguibile();
    return Ok();
  }

  switch (cmd) {
    case CMD_READ_TBL_COR: return Memoria(mappa_, dati, false);
    case CMD_WRT_TBL_COR: return Memoria(mappa_, dati, true);
    case CMD_READ_RPML: return Memoria(vetRpm_, dati, false);
    case CMD_WRIT_RPML: return Memoria(vetRpm_, dati, true);
    case CMD_READ_TINJL: return Memoria(vetTinj_, dati, false);
    case CMD_WRIT_TINJL: return Memoria(vetTinj_, dati, true);
    case CMD_READ_MEM5:
      if (!dati.empty()) return NonEseguibile();
      return Ok(zona5_);
    case CMD_WRIT_MEM5:
      if (dati.size() != DIM_ZONA5) return NonEseguibile();
      zona5_ = std::string(dati);
      return Ok();
    case CMD_READ_SMPL_BNZ: return Ok(campioni_[0]);
    case CMD_READ_SMPL_GAS: return Ok(campioni_[1]);
    case CMD_READ_SMPL_BNZ1: return Ok(campioni_[2]);
    case CMD_READ_SMPL_GAS1: return Ok(campioni_[3]);
    case CMD_CANC_SMPL_BNZ: campioni_[0].assign(DIM_CAMPIONI, '\0'); return Ok();
    case CMD_CANC_SMPL_GAS: campioni_[1].assign(DIM_CAMPIONI, '\0'); return Ok();
    case CMD_CANC_ISTO: campioni_[2].assign(DIM_CAMPIONI, '\0'); return Ok();
    case CMD_WRIT_ADAT:
      if (dati.size() != DIM_CAMPIONI - 1) return NonEseguibile();
      campioni_[3].replace(1, DIM_CAMPIONI - 1, dati);
      return Ok();
    case CMD_READ_CAMP_GAS:
    case CMD_READ_CAMP_BEN:
    case CMD_READ_CAMP_IST:
    case CMD_READ_CAMP_RIS: {
      if (dati.size() != 1 || static_cast<uint8_t>(dati[0]) > 1) return NonEseguibile();
      size_t meta = static_cast<uint8_t>(dati[0]);
      // Relies on the four read commands being consecutive and in the order of ext_: gas, petrol,
      // history, result.
      const std::string& t = ext_[cmd - CMD_READ_CAMP_GAS];
      return Ok(std::string(1, static_cast<char>(meta)) + t.substr(meta * META_EXT, META_EXT));
    }
    case CMD_WRIT_CAMP_RIS:
    case CMD_WRIT_EXT_BEN: {
      if (dati.size() != 1 + META_EXT || static_cast<uint8_t>(dati[0]) > 1) return NonEseguibile();
      size_t meta = static_cast<uint8_t>(dati[0]);
      std::string& t = ext_[cmd == CMD_WRIT_CAMP_RIS ? 3 : 1];
      t.replace(meta * META_EXT, META_EXT, dati.substr(1));
      return Ok();
    }
    case CMD_CANC_EXT_GAS: ext_[0].assign(DIM_EXT, '\0'); return Ok();
    case CMD_CANC_EXT_BEN: ext_[1].assign(DIM_EXT, '\0'); return Ok();
    case CMD_CANC_EXT_IST: ext_[2].assign(DIM_EXT, '\0'); return Ok();
    case CMD_WRIT_BIT_BLOCCA: bitBlocca_ = std::string(dati); return Ok();
    case CMD_READ_BIT_BLOCCA: return Ok(bitBlocca_);
    case CMD_CANC_ERR:
      // The command is answered as done even when the definitions have no error block.
      if (const DefinizioneBlocco* b = Blocco(BLOCCO_ERRORI))
        blocchi_[static_cast<size_t>(BLOCCO_ERRORI)].assign(static_cast<size_t>(b->LunghezzaDati), '\0');
      return Ok();
    case CMD_SAVE_FLASH: ++salvataggi_; return Ok();
    case CMD_DIAG_ATT: {
      if (dati.empty()) return NonEseguibile();
      uint8_t sotto = static_cast<uint8_t>(dati[0]);
      if (sotto == 4) {
        using ElementiBlocchi::Servizio::ORDINE_ACCENSIONE;
        using ElementiBlocchi::Servizio::TIPO_INIEZIONE;
        const DefinizioneBlocco* b = Blocco(BLOCCO_SERVIZIO);
        // The sequence is not in the reply: it is left in the service block, where a later read of
        // that block finds it. Elements the layout lacks are skipped.
        if (b && b->Variabili.size() > static_cast<size_t>(TIPO_INIEZIONE)) {
          ImpostaElemento(BLOCCO_SERVIZIO, TIPO_INIEZIONE, tipoSequenza_);
          for (size_t k = 0;
               k < ordineIniezione_.size() && static_cast<size_t>(ORDINE_ACCENSIONE) + k < b->Variabili.size(); ++k)
            ImpostaElemento(BLOCCO_SERVIZIO, ORDINE_ACCENSIONE + static_cast<int>(k),
                            static_cast<uint8_t>(ordineIniezione_[k]));
        }
        return Ok();
      }
      auto d = diagnosi_.find(sotto);
      if (d == diagnosi_.end()) return NonEseguibile();
      RispostaEcu r;
      r.Esito = d->second.first;
      r.Dati = d->second.second;
      return r;
    }
    case CMD_EOBD: {
      // No car on the OBD line: nothing answered.
      std::string d;
      // The first data byte is echoed: a request for service 03 gets 03 FF FF, and an empty one 00
      // FF FF.
      d.push_back(dati.empty() ? '\0' : dati[0]);
      d.append("\xFF\xFF");
      return Ok(d);
    }
    // Taken in every state, since flash commands pass the state test above; the other three flash
    // commands are refused in the application and in the boot loader.
    case CMD_SET_ECU_PRG: stato_ = StatoEcu::Programmazione; return Ok();
    case CMD_ERASE_FLASH:
      // A second erase in state Flash is allowed and drops the rows written so far.
      if (stato_ != StatoEcu::Programmazione && stato_ != StatoEcu::Flash) return NonEseguibile();
      CancellaFlash();
      stato_ = StatoEcu::Flash;
      return Ok();
    case CMD_WRT_FLASH_ZONE: {
      // The data must be exactly 132 bytes, the address and one row; a shorter last row has to be
      // padded by the sender.
      if ((stato_ != StatoEcu::Programmazione && stato_ != StatoEcu::Flash) || dati.size() != 4 + DIM_FLASH_RIGA)
        return NonEseguibile();
      uint32_t a = 0;
      // High byte first, unlike the offsets in Memoria: 00 01 02 80 is address 0x10280.
      for (int i = 0; i < 4; ++i) a = a << 8 | static_cast<uint8_t>(dati[static_cast<size_t>(i)]);
      ScriviFlash(a, dati.substr(4));
      return Ok();
    }
    case CMD_WRT_FLASH_END: {
      if (stato_ != StatoEcu::Programmazione && stato_ != StatoEcu::Flash) return NonEseguibile();
      // stato_ leaves programming here, for the application or the boot loader; the reply
      // announces the restart in both cases.
      Riavvia();
      RispostaEcu r;
      r.Riavvio = true;
      return r;
    }
    default: return Rifiuta();
  }
}

}  // namespace SimEcu
