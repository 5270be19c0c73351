/*
 * Loads a saved configuration, given as text lines of section keys each followed by a hexadecimal
 * value, into the simulated ECU's memories. A first pass records where each known key stands; a
 * second walks the table of known sections, checks each value and hands its data bytes to the
 * model as a block or as a piece of a zone. Sections stand or fall one by one: a refused one is
 * reported with its reason while the others still load, and nothing already written is undone.
 */
#include "tools/ecusim/ConfigurazioneEcu.h"

#include <array>
#include <cstdio>
#include <map>

#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/NumeroBlocco.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"

namespace SimEcu {
namespace {

enum class Genere {
  Blocco,   // reply frame of a data block: command and length from the definitions
  Memoria,  // reply frame of a piece of another memory: fixed command and length
  Grezza,   // raw bytes, no frame
  Ignora,   // text, or what a configuration load never writes
};

// Describes one section of the file; the comment on a field names the kinds for which that field
// counts, and for other kinds it holds a filler.
struct Voce {
  std::string_view Chiave;
  Genere G;
  int Blocco;          // Genere::Blocco
  uint8_t Comando;     // Genere::Memoria
  Zona Z;              // Memoria, Grezza
  size_t Offset;       // Memoria
  int Lunghezza;       // Memoria, Grezza; -1 any
};

constexpr Zona NZ = Zona::MappaGas;  // unused

// The order here is the order of loading, whatever the order in the file. Pieces of one memory
// must join without gaps: the five map sections cover offsets 0 to 551, four of 110 bytes and a
// last one of 112. The array size must equal the number of entries, since a spare entry would have
// an empty key and match blank lines.
constexpr std::array<Voce, 43> VOCI{{
    {"[INFO]", Genere::Ignora, -1, 0, NZ, 0, -1},
    {"[NOTE]", Genere::Ignora, -1, 0, NZ, 0, -1},
    {"[FW]", Genere::Ignora, -1, 0, NZ, 0, -1},
    {"[COLL]", Genere::Blocco, BLOCCO_COLLAUDO, 0, NZ, 0, -1},
    {"[BLK_1]", Genere::Blocco, BLOCCO_TEMPO_REALE, 0, NZ, 0, -1},
    {"[BLK_2]", Genere::Blocco, BLOCCO_STATO, 0, NZ, 0, -1},
    {"[BLK_3]", Genere::Blocco, BLOCCO_CONFIGURAZIONE, 0, NZ, 0, -1},
    {"[BLK_5]", Genere::Memoria, -1, CMD_READ_MEM5, Zona::Zona5, 0, 16},
    {"[BLK_6]", Genere::Blocco, BLOCCO_SERVIZIO, 0, NZ, 0, -1},
    {"[MAP_0]", Genere::Memoria, -1, CMD_READ_TBL_COR, Zona::MappaGas, 0, 110},
    {"[MAP_1]", Genere::Memoria, -1, CMD_READ_TBL_COR, Zona::MappaGas, 110, 110},
    {"[MAP_2]", Genere::Memoria, -1, CMD_READ_TBL_COR, Zona::MappaGas, 220, 110},
    {"[MAP_3]", Genere::Memoria, -1, CMD_READ_TBL_COR, Zona::MappaGas, 330, 110},
    {"[MAP_4]", Genere::Memoria, -1, CMD_READ_TBL_COR, Zona::MappaGas, 440, 112},
    {"[RIT_COM]", Genere::Blocco, BLOCCO_RITARDO_COMMUTAZIONE, 0, NZ, 0, -1},
    {"[COM_GAS]", Genere::Blocco, BLOCCO_COMP_GAS, 0, NZ, 0, -1},
    {"[COM_RID]", Genere::Blocco, BLOCCO_COMP_RIDUTTORE, 0, NZ, 0, -1},
    {"[COM_PRESS]", Genere::Blocco, BLOCCO_COMP_PRESSIONE, 0, NZ, 0, -1},
    {"[COM_SMAG]", Genere::Blocco, BLOCCO_COMP_SMAGRIMENTO, 0, NZ, 0, -1},
    {"[EMULA_LAMBDA]", Genere::Blocco, BLOCCO_EMULA_LAMBDA, 0, NZ, 0, -1},
    {"[TBenz]", Genere::Memoria, -1, CMD_READ_SMPL_BNZ, Zona::CampioniBenzina, 0, 121},
    {"[TGas]", Genere::Memoria, -1, CMD_READ_SMPL_GAS, Zona::CampioniGas, 0, 121},
    {"[TRisult]", Genere::Memoria, -1, CMD_READ_SMPL_GAS1, Zona::CampioniRisultato, 0, 121},
    {"[TIsto]", Genere::Memoria, -1, CMD_READ_SMPL_BNZ1, Zona::CampioniStorico, 0, 121},
    {"[TBenzExt]", Genere::Grezza, -1, 0, Zona::ExtBenzina, 0, 240},
    {"[TGasExt]", Genere::Grezza, -1, 0, Zona::ExtGas, 0, 240},
    {"[TRisultExt]", Genere::Grezza, -1, 0, Zona::ExtRisultato, 0, 240},
    {"[TIstoExt]", Genere::Grezza, -1, 0, Zona::ExtStorico, 0, 240},
    {"[BitBloccaMappa]", Genere::Grezza, -1, 0, Zona::BitBloccaMappa, 0, -1},
    {"[OBD_DATA]", Genere::Blocco, BLOCCO_OBD_DATA, 0, NZ, 0, -1},
    {"[OBD_DATA_DAT2]", Genere::Blocco, BLOCCO_OBD_TEMPI, 0, NZ, 0, -1},
    {"[ERROR_ECU]", Genere::Blocco, BLOCCO_ERRORI, 0, NZ, 0, -1},
    {"[FREEZE_FRAME]", Genere::Blocco, BLOCCO_FREEZE_FRAME, 0, NZ, 0, -1},
    {"[VET_RPM_0]", Genere::Memoria, -1, CMD_READ_RPML, Zona::VettoreRpm, 0, 64},
    {"[VET_RPM_1]", Genere::Memoria, -1, CMD_READ_RPML, Zona::VettoreRpm, 64, 64},
    {"[VET_TINJ_0]", Genere::Memoria, -1, CMD_READ_TINJL, Zona::VettoreTempoInj, 0, 90},
    {"[VET_TINJ_1]", Genere::Memoria, -1, CMD_READ_TINJL, Zona::VettoreTempoInj, 90, 90},
    {"[BLK_DINST]", Genere::Blocco, BLOCCO_ARCHIVIO_INSTALLATORE, 0, NZ, 0, -1},
    {"[COM_MULTIAIR]", Genere::Blocco, BLOCCO_COMP_MULTIAIR, 0, NZ, 0, -1},
    {"[OBD_DATA_VAR]", Genere::Blocco, BLOCCO_OBD_DATA_VAR, 0, NZ, 0, -1},
    {"[OBD_DATA_DAT3]", Genere::Blocco, BLOCCO_OBD_DAT3, 0, NZ, 0, -1},
    {"[OBD_ERR]", Genere::Blocco, BLOCCO_OBD_ERR, 0, NZ, 0, -1},
    {"[OBD_INFO_ERR]", Genere::Blocco, BLOCCO_OBD_INFO_ERR, 0, NZ, 0, -1},
}};

// The match is exact, including case and spaces; the pointer returned leads into the constant
// table, so it stays valid.
const Voce* TrovaVoce(std::string_view riga) {
  for (const Voce& v : VOCI)
    if (v.Chiave == riga) return &v;
  return nullptr;
}

bool CifraEsadecimale(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::string Esa2(uint8_t b) {
  char s[8];
  std::snprintf(s, sizeof s, "0x%02X", b);
  return s;
}

// Releases before the current one saved "[BLK_3]" with the received checksum after
// setting its injector-state bytes (frame bytes 19 to 25, from 0) to 0 or 1 and byte
// 26 to 1: the main tool accepts such a line, and so does the ECU here.
bool Blk3ConChecksumStorico(const std::string& b) {
  // The size test keeps the reads up to byte 26 inside the frame, with at least one byte left for
  // the checksum. A frame whose XOR is 0 is not this case, as it already passes the normal check.
  if (b.size() < 28 || ModBlck::CalcolaXor(b) == 0) return false;
  if (static_cast<uint8_t>(b[26]) != 1) return false;
  for (size_t i = 19; i <= 25; ++i)
    if (static_cast<uint8_t>(b[i]) > 1) return false;
  return true;
}

// The data bytes a section gives its memory, or the reason it gives none.
std::optional<std::string> DatiVerificati(const Voce& v, std::string_view riga, const ModelloEcu& m,
                                          std::string& motivo) {
  for (char c : riga)
    if (!CifraEsadecimale(c)) {
      motivo = "not hexadecimal text";
      return std::nullopt;
    }
  // Checked before the conversion, which needs two digits for each byte.
  if (riga.size() % 2 != 0) {
    motivo = "an odd number of hexadecimal digits (the line is cut short)";
    return std::nullopt;
  }
  std::string b = ModGlobFunct::ConvertiEsadecimaleInTesto(riga);
  // Raw sections carry no command, length or checksum, so their size is the one thing that can be
  // checked; with a length of -1 just the upper bound below applies.
  if (v.G == Genere::Grezza) {
    if (v.Lunghezza >= 0 && b.size() != static_cast<size_t>(v.Lunghezza)) {
      motivo = std::to_string(b.size()) + " bytes instead of " + std::to_string(v.Lunghezza);
      return std::nullopt;
    }
    if (b.size() > static_cast<size_t>(TramaEcu::MAX_DATI_RICHIESTA)) {
      motivo = "more bytes than the ECU holds";
      return std::nullopt;
    }
    return b;
  }
  // Six bytes is a frame without data: two leading bytes, length, command, outcome and checksum.
  // Testing the size first makes the fixed positions read below valid.
  if (b.size() < 6 || static_cast<uint8_t>(b[0]) != TramaEcu::INIZIO_RISPOSTA ||
      static_cast<uint8_t>(b[1]) != TramaEcu::INDIRIZZO_RISPOSTA) {
    motivo = "not an ECU reply frame";
    return std::nullopt;
  }
  // The length byte counts everything after the first two bytes: 16 data bytes make a frame of 22
  // and a length byte of 20.
  if (static_cast<size_t>(static_cast<uint8_t>(b[2])) + 2 != b.size()) {
    motivo = "its length byte does not match the frame";
    return std::nullopt;
  }
  // The XOR over the whole frame, checksum included, is 0 when it is intact. The exception for
  // older saves holds for the configuration block alone.
  if (ModBlck::CalcolaXor(b) != 0 && !(v.Blocco == BLOCCO_CONFIGURAZIONE && Blk3ConChecksumStorico(b))) {
    motivo = "wrong checksum";
    return std::nullopt;
  }
  uint8_t atteso = v.Comando;
  // For a block this is -1 turned into a huge size, which the definition's length replaces before
  // the comparison below.
  size_t lunghezza = static_cast<size_t>(v.Lunghezza);
  if (v.G == Genere::Blocco) {
    // Command and length of a block come from the model, so its block definitions must be in place
    // before a configuration is loaded.
    const DefinizioneBlocco* d = m.Blocco(v.Blocco);
    if (!d || !d->ComandoLettura) {
      motivo = "block " + std::to_string(v.Blocco) + " is not defined in the settings file";
      return std::nullopt;
    }
    atteso = *d->ComandoLettura;
    lunghezza = static_cast<size_t>(d->LunghezzaDati);
  }
  const uint8_t comando = static_cast<uint8_t>(b[3]);
  if (comando != atteso) {
    motivo = "reply to command " + Esa2(comando) + " instead of " + Esa2(atteso);
    return std::nullopt;
  }
  const uint8_t esito = static_cast<uint8_t>(b[4]);
  if (esito == 254 || esito == 255) {
    motivo = "a reply the ECU marked as failed";
    return std::nullopt;
  }
  // The subtraction cannot wrap, because frames shorter than six bytes were refused above.
  if (b.size() - 6 != lunghezza) {
    motivo = std::to_string(b.size() - 6) + " data bytes instead of " + std::to_string(lunghezza);
    return std::nullopt;
  }
  // Drops the five header bytes and the checksum, so an old checksum accepted above does not reach
  // the ECU's memory.
  return b.substr(5, lunghezza);
}

}  // namespace

// One line for the user, for example "2 sections loaded; [MAP_0]: wrong checksum"; if the file
// could not be read, the error alone.
std::string EsitoConfigurazione::Riassunto() const {
  if (!FileLetto) return Errore;
  std::string r = std::to_string(Caricate.size()) + " sections loaded";
  for (const SezioneRifiutata& s : Rifiutate) r += "; " + s.Chiave + ": " + s.Motivo;
  return r;
}

// Memories whose sections are absent or empty keep what they held, as nothing is cleared first.
EsitoConfigurazione CaricaConfigurazioneDaRighe(ModelloEcu& modello, const std::vector<std::string>& grezze) {
  EsitoConfigurazione e;
  e.FileLetto = true;
  std::vector<std::string> righe;
  righe.reserve(grezze.size());
  for (std::string r : grezze) {
    // Without this, lines ending in CR LF would match no key and their values would fail the
    // hexadecimal check.
    if (!r.empty() && r.back() == '\r') r.pop_back();
    righe.push_back(std::move(r));
  }

  // First where every key stands: a key found twice makes its section ambiguous (an
  // older file's note line may stand there as a forged key), so it is refused.
  std::map<std::string_view, std::vector<size_t>> posizioni;
  // Finds positions without writing anything, so a duplicate further down is known before its
  // section could load.
  for (size_t i = 0; i < righe.size();) {
    const Voce* v = TrovaVoce(righe[i]);
    if (!v) {
      ++i;
      continue;
    }
    posizioni[v->Chiave].push_back(i);
    // Notes are free text of any number of lines, so the two-line step does not fit them. The line
    // that ends them is left for the next turn of the loop, since it may itself be a key.
    if (v->Chiave == "[NOTE]") {
      // The notes run to the next line that begins with '['.
      ++i;
      while (i < righe.size() && (righe[i].empty() || righe[i][0] != '[')) ++i;
    } else {
      i += 2;  // the value line is a value, whatever it looks like
    }
  }

  for (const Voce& v : VOCI) {
    auto p = posizioni.find(v.Chiave);
    // Ignored sections leave here before the duplicate test, so a repeated one is not reported.
    if (p == posizioni.end() || v.G == Genere::Ignora) continue;
    const std::string chiave(v.Chiave);
    if (p->second.size() > 1) {
      e.Rifiutate.push_back({chiave, "the key occurs more than once"});
      continue;
    }
    const size_t i = p->second.front();
    if (i + 1 >= righe.size()) {
      e.Rifiutate.push_back({chiave, "no value line after the key"});
      continue;
    }
    const std::string& riga = righe[i + 1];
    // Counted neither as loaded nor as refused.
    if (riga.empty()) continue;  // a section without content
    std::string motivo;
    std::optional<std::string> dati = DatiVerificati(v, riga, modello, motivo);
    bool preso = false;
    if (dati) {
      if (v.G == Genere::Blocco)
        preso = modello.ImpostaDatiBlocco(v.Blocco, *dati);
      else
        preso = modello.ImpostaDatiZona(v.Z, v.Offset, *dati);
      // Set here alone, so that a reason already given by the check is kept.
      if (!preso) motivo = "the ECU's memory does not take it";
    }
    if (preso)
      e.Caricate.push_back(chiave);
    else
      e.Rifiutate.push_back({chiave, motivo});
  }
  return e;
}

// When reading fails, the model is left untouched and the reader's own message is used, or the
// path if it gave none.
EsitoConfigurazione CaricaConfigurazione(ModelloEcu& modello, const std::string& percorso) {
  std::string testo, errore;
  if (!Piattaforma::LeggiFile(percorso, testo, &errore)) {
    EsitoConfigurazione e;
    e.Errore = "cannot read the configuration file " + (errore.empty() ? percorso : errore);
    return e;
  }
  return CaricaConfigurazioneDaRighe(modello, ModCript::DividiRighe(testo));
}

}  // namespace SimEcu
