/*
 * Composes, writes, reads and checks configuration text files, in which a bracketed key line is
 * followed by one value line, or by several for the notes. The section table drives the work: its
 * order is the order in the file, and its index addresses the values everywhere else. Writing goes
 * through ComponiTesto to one atomic file write. Reading goes through LeggiRighe to AnalizzaRighe,
 * which collects text without judging it; checking a line's bytes is a separate call to
 * VerificaSezione. The block table, when given, supplies the command and length expected of
 * sections tied to a block.
 */
#include "main/startup/FileConfigurazione.h"

#include <cstdio>

#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"

namespace FileConfigurazione {

namespace {

using G = GenereSezione;

// Blocks hold their reply as received; their command and length come from the
// settings file's definitions, which the ECU's layout follows.
constexpr std::array<DefinizioneSezione, NUMERO_SEZIONI> SEZIONI{{
    {"[INFO]", G::Testo, -1, 0, -1, -1},
    {"[NOTE]", G::Note, -1, 0, -1, -1},
    {"[FW]", G::Trama, -1, CMD_READ_FIRMWARE, 38, -1},
    {"[COLL]", G::Trama, BLOCCO_COLLAUDO, 0, -1, -1},
    {"[BLK_1]", G::Trama, BLOCCO_TEMPO_REALE, 0, -1, -1},
    {"[BLK_2]", G::Trama, BLOCCO_STATO, 0, -1, -1},
    {"[BLK_3]", G::Trama, BLOCCO_CONFIGURAZIONE, 0, -1, -1},
    {"[BLK_5]", G::Trama, -1, CMD_READ_MEM5, 16, -1},
    {"[BLK_6]", G::Trama, BLOCCO_SERVIZIO, 0, -1, -1},
    {"[MAP_0]", G::Trama, -1, CMD_READ_TBL_COR, 110, 0},
    {"[MAP_1]", G::Trama, -1, CMD_READ_TBL_COR, 110, 110},
    {"[MAP_2]", G::Trama, -1, CMD_READ_TBL_COR, 110, 220},
    {"[MAP_3]", G::Trama, -1, CMD_READ_TBL_COR, 110, 330},
    {"[MAP_4]", G::Trama, -1, CMD_READ_TBL_COR, 112, 440},
    {"[RIT_COM]", G::Trama, BLOCCO_RITARDO_COMMUTAZIONE, 0, -1, -1},
    {"[COM_GAS]", G::Trama, BLOCCO_COMP_GAS, 0, -1, -1},
    {"[COM_RID]", G::Trama, BLOCCO_COMP_RIDUTTORE, 0, -1, -1},
    {"[COM_PRESS]", G::Trama, BLOCCO_COMP_PRESSIONE, 0, -1, -1},
    {"[COM_SMAG]", G::Trama, BLOCCO_COMP_SMAGRIMENTO, 0, -1, -1},
    {"[EMULA_LAMBDA]", G::Trama, BLOCCO_EMULA_LAMBDA, 0, -1, -1},
    {"[TBenz]", G::Trama, -1, CMD_READ_SMPL_BNZ, -1, -1},
    {"[TGas]", G::Trama, -1, CMD_READ_SMPL_GAS, -1, -1},
    {"[TRisult]", G::Trama, -1, CMD_READ_SMPL_GAS1, -1, -1},
    {"[TIsto]", G::Trama, -1, CMD_READ_SMPL_BNZ1, -1, -1},
    {"[TBenzExt]", G::Grezza, -1, 0, 240, -1},
    {"[TGasExt]", G::Grezza, -1, 0, 240, -1},
    {"[TRisultExt]", G::Grezza, -1, 0, 240, -1},
    {"[TIstoExt]", G::Grezza, -1, 0, 240, -1},
    {"[BitBloccaMappa]", G::Grezza, -1, 0, -1, -1},
    {"[OBD_DATA]", G::Trama, BLOCCO_OBD_DATA, 0, -1, -1},
    {"[OBD_DATA_DAT2]", G::Trama, BLOCCO_OBD_TEMPI, 0, -1, -1},
    {"[ERROR_ECU]", G::Trama, BLOCCO_ERRORI, 0, -1, -1},
    {"[FREEZE_FRAME]", G::Trama, BLOCCO_FREEZE_FRAME, 0, -1, -1},
    {"[VET_RPM_0]", G::Trama, -1, CMD_READ_RPML, 64, 0},
    {"[VET_RPM_1]", G::Trama, -1, CMD_READ_RPML, 64, 64},
    {"[VET_TINJ_0]", G::Trama, -1, CMD_READ_TINJL, 90, 0},
    {"[VET_TINJ_1]", G::Trama, -1, CMD_READ_TINJL, 90, 90},
    {"[BLK_DINST]", G::Trama, BLOCCO_ARCHIVIO_INSTALLATORE, 0, -1, -1},
    {"[COM_MULTIAIR]", G::Trama, BLOCCO_COMP_MULTIAIR, 0, -1, -1},
    {"[OBD_DATA_VAR]", G::Trama, BLOCCO_OBD_DATA_VAR, 0, -1, -1},
    {"[OBD_DATA_DAT3]", G::Trama, BLOCCO_OBD_DAT3, 0, -1, -1},
    {"[OBD_ERR]", G::Trama, BLOCCO_OBD_ERR, 0, -1, -1},
    {"[OBD_INFO_ERR]", G::Trama, BLOCCO_OBD_INFO_ERR, 0, -1, -1},
}};

bool CifraEsadecimale(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::string Esa2(uint8_t b) {
  char s[8];
  std::snprintf(s, sizeof s, "0x%02X", b);
  return s;
}

// A line break inside a value would push the rest onto a line of its own, where a reader no longer
// takes it as part of the value.
std::string SenzaFineRiga(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s)
    if (c != '\r' && c != '\n') r.push_back(c);
  return r;
}

// Valore returns a reference, so a missing section needs an empty string that outlives the call.
const std::string VUOTA;

}  // namespace

// An index outside the table yields entry 0, a text section, for which VerificaSezione reports no
// error.
const DefinizioneSezione& Sezione(int indice) {
  return SEZIONI[static_cast<size_t>(indice < 0 || indice >= NUMERO_SEZIONI ? 0 : indice)];
}

int TrovaSezione(std::string_view chiave) {
  for (int i = 0; i < NUMERO_SEZIONI; ++i)
    if (SEZIONI[static_cast<size_t>(i)].Chiave == chiave) return i;
  return -1;
}

int SezioneDelBlocco(int32_t blocco) {
  // Sections without a block carry -1 in that field, so looking up -1 would wrongly find "[INFO]".
  if (blocco <= 0) return -1;
  for (int i = 0; i < NUMERO_SEZIONI; ++i)
    if (SEZIONI[static_cast<size_t>(i)].Blocco == blocco) return i;
  return -1;
}

std::string TramaRisposta(uint8_t comando, std::string_view dati, uint8_t len) {
  // The given length is compared with the value of the frame's length byte, which counts the data
  // plus four: 38 data bytes need 42. Passing 0 skips the test; a mismatch gives an empty string.
  if (len != 0 && dati.size() + 4 != len) return {};
  return TramaEcu::CostruisciRisposta(comando, 0, dati);
}

std::string DatiSezione(std::string_view riga) {
  std::string b = ModGlobFunct::ConvertiEsadecimaleInTesto(riga);
  // Five bytes come before the data (start, address, length, command, outcome) and the checksum
  // follows it. Nothing but the size is checked here, and a six-byte frame, which has no data,
  // gives the same empty result as a line that is too short.
  if (b.size() < 6) return {};
  return b.substr(5, b.size() - 6);
}

uint8_t ComandoAtteso(int indice, const ModelloEcu* modello) {
  const DefinizioneSezione& d = Sezione(indice);
  // A section tied to a block takes its command from the fourth byte of that block's request, so
  // it follows the loaded block table. A result of 0 means unknown and switches off the command
  // test in VerificaTrama.
  if (d.Blocco < 0) return d.Comando;
  if (!modello || d.Blocco >= static_cast<int32_t>(modello->TabellaBlocchi.size())) return 0;
  std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(modello->TabellaBlocchi[static_cast<size_t>(d.Blocco)].Richiesta);
  return richiesta.size() >= 4 ? static_cast<uint8_t>(richiesta[3]) : 0;
}

int32_t LunghezzaDatiBlocco(const RecBloccoEcu& blocco) {
  if (blocco.Tipi.empty()) return -1;
  int32_t n = 0;
  for (const std::string& t : blocco.Tipi) {
    if (t.empty()) continue;  // an empty item holds no bytes
    int l = TipoVariabile::Larghezza(t);
    // One type without a width makes the total unknown. Returning -1 drops the length test,
    // whereas a partial sum would reject good frames.
    if (l == 0) return -1;
    n += l;
  }
  return n;
}

namespace {

// The checks of a frame line already known to be hexadecimal; the checksum test can
// be left out (for the one historical case).
std::string VerificaTrama(int indice, const std::string& b, const ModelloEcu* modello, bool lunghezzaBlocco,
                          bool controllaXor) {
  const DefinizioneSezione& d = Sezione(indice);
  // The size is tested first, since the tests below index bytes 0 to 4 and subtract 6 from the
  // size.
  if (b.size() < 6 || static_cast<uint8_t>(b[0]) != TramaEcu::INIZIO_RISPOSTA ||
      static_cast<uint8_t>(b[1]) != TramaEcu::INDIRIZZO_RISPOSTA)
    return "not an ECU reply frame";
  // The length byte is two less than the frame size: 38 data bytes make a 44-byte frame with
  // length byte 42.
  if (static_cast<size_t>(static_cast<uint8_t>(b[2])) + 2 != b.size()) return "its length byte does not match the frame";
  // The XOR runs over the whole frame with its checksum, so a matching checksum cancels out to 0.
  if (controllaXor && ModBlck::CalcolaXor(b) != 0) return "wrong checksum";
  uint8_t atteso = ComandoAtteso(indice, modello);
  uint8_t comando = static_cast<uint8_t>(b[3]);
  if (atteso != 0 && comando != atteso) return "reply to command " + Esa2(comando) + " instead of " + Esa2(atteso);
  uint8_t esito = static_cast<uint8_t>(b[4]);
  if (esito == 254 || esito == 255) return "a reply the ECU marked as failed";
  int32_t dati = static_cast<int32_t>(b.size()) - 6;
  // A length fixed in the section table wins. Otherwise the block's item types give it, but only
  // when the caller asks through lunghezzaBlocco; if it is still negative, the size is not tested.
  int32_t attesi = d.LunghezzaDati;
  if (attesi < 0 && lunghezzaBlocco && d.Blocco >= 0 && modello &&
      d.Blocco < static_cast<int32_t>(modello->TabellaBlocchi.size()))
    attesi = LunghezzaDatiBlocco(modello->TabellaBlocchi[static_cast<size_t>(d.Blocco)]);
  if (attesi >= 0 && dati != attesi)
    return std::to_string(dati) + " data bytes instead of " + std::to_string(attesi);
  return {};
}

}  // namespace

std::string VerificaSezione(int indice, std::string_view riga, const ModelloEcu* modello, bool lunghezzaBlocco) {
  const DefinizioneSezione& d = Sezione(indice);
  // An empty line passes, so an empty result here does not prove that the section holds data.
  if (riga.empty() || d.Genere == G::Testo || d.Genere == G::Note) return {};
  for (char c : riga)
    if (!CifraEsadecimale(c)) return "not hexadecimal text";
  if (riga.size() % 2 != 0) return "an odd number of hexadecimal digits (the line is cut short)";
  std::string b = ModGlobFunct::ConvertiEsadecimaleInTesto(riga);
  if (d.Genere == G::Grezza) {
    if (d.LunghezzaDati >= 0 && static_cast<int32_t>(b.size()) != d.LunghezzaDati)
      return std::to_string(b.size()) + " bytes instead of " + std::to_string(d.LunghezzaDati);
    // "[BitBloccaMappa]" has no fixed length, so this is the only upper bound on its size.
    if (b.size() > static_cast<size_t>(TramaEcu::MAX_DATI_RICHIESTA)) return "more bytes than one ECU write carries";
    return {};
  }
  std::string r = VerificaTrama(indice, b, modello, lunghezzaBlocco, true);
  // The message text itself selects this exception, so its wording here and in VerificaTrama must
  // stay the same. The first pass stopped at the checksum, before the command, outcome and length
  // tests; the second pass runs them with the checksum left out.
  if (r == "wrong checksum" && indice == SEZ_BLK_3 && Blk3ConChecksumStorico(riga) &&
      VerificaTrama(indice, b, modello, lunghezzaBlocco, false).empty())
    return {};
  return r;
}

bool Blk3ConChecksumStorico(std::string_view riga) {
  std::string b = ModGlobFunct::ConvertiEsadecimaleInTesto(riga);
  // With at least 28 bytes, byte 26 lies before the closing checksum. A frame whose checksum is
  // right does not count as the historical case.
  if (b.size() < 28 || ModBlck::CalcolaXor(b) == 0) return false;
  // Offsets count from the start of the frame, where data begins at 5: byte 26 is data byte 21 and
  // must be 1, while bytes 19 to 25 are data bytes 14 to 20 and must each be 0 or 1.
  if (static_cast<uint8_t>(b[26]) != 1) return false;
  for (size_t i = 19; i <= 25; ++i)
    if (static_cast<uint8_t>(b[i]) > 1) return false;
  return true;
}

// ---- Notes ---------------------------------------------------------------------------

std::vector<std::string> RigheNote(std::string_view note) {
  std::vector<std::string> righe;
  std::string corrente;
  for (size_t i = 0; i < note.size(); ++i) {
    char c = note[i];
    if (c == '\r' || c == '\n') {
      righe.push_back(corrente);
      corrente.clear();
      // CR LF counts as one break, as does a lone CR or LF: "a", CR LF, "b", LF gives "a", "b" and
      // an empty line.
      if (c == '\r' && i + 1 < note.size() && note[i + 1] == '\n') ++i;
    } else {
      corrente.push_back(c);
    }
  }
  // The last piece is kept even when empty, so a closing line break survives and an empty note
  // still yields one line.
  righe.push_back(corrente);
  // A note line starting with "[" would end the notes when read back, so it gets a backslash in
  // front. A line already starting with a backslash gets one too, which lets NoteDaRighe always
  // take off exactly one.
  for (std::string& r : righe)
    if (!r.empty() && (r[0] == '[' || r[0] == '\\')) r.insert(r.begin(), '\\');
  return righe;
}

std::string NoteDaRighe(const std::vector<std::string>& righe) {
  std::string note;
  for (size_t i = 0; i < righe.size(); ++i) {
    // Breaks come back as CR LF whichever form the note had before it was split.
    if (i > 0) note += "\r\n";
    std::string_view r = righe[i];
    if (!r.empty() && r[0] == '\\') r.remove_prefix(1);
    note += r;
  }
  return note;
}

// ---- Whole files ---------------------------------------------------------------------

std::string ComponiTesto(const ContenutoConfigurazione& contenuto) {
  std::string testo;
  // Every section is written, one without a value as its key and an empty line, so a reader can
  // take the line after a key as its value.
  for (int i = 0; i < NUMERO_SEZIONI; ++i) {
    const DefinizioneSezione& d = SEZIONI[static_cast<size_t>(i)];
    testo += d.Chiave;
    testo += "\r\n";
    const std::string& v = contenuto.Valori[static_cast<size_t>(i)];
    if (d.Genere == G::Note) {
      for (const std::string& r : RigheNote(v)) testo += r + "\r\n";
    } else {
      testo += SenzaFineRiga(v);
      testo += "\r\n";
    }
  }
  return testo;
}

bool ScriviFile(std::string_view percorso, const ContenutoConfigurazione& contenuto, std::string* errore) {
  return Piattaforma::ScriviFileAtomico(percorso, ComponiTesto(contenuto), errore);
}

std::optional<std::vector<std::string>> LeggiRighe(std::string_view percorso) {
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo)) return std::nullopt;
  std::vector<std::string> righe = ModCript::DividiRighe(testo);
  // The writers end every line, the last one too: the piece after it is no line.
  if (!righe.empty() && righe.back().empty()) righe.pop_back();
  return righe;
}

// An index out of range and a section that was not read both give the empty string; only Valori
// tells a missing section from an empty one.
const std::string& SezioniLette::Valore(int indice) const {
  if (indice < 0 || indice >= NUMERO_SEZIONI) return VUOTA;
  const std::optional<std::string>& v = Valori[static_cast<size_t>(indice)];
  return v ? *v : VUOTA;
}

SezioniLette AnalizzaRighe(const std::vector<std::string>& righe) {
  SezioniLette s;
  std::array<int, NUMERO_SEZIONI> volte{};
  size_t i = 0;
  while (i < righe.size()) {
    // The whole line must equal a key. Other lines met here are skipped, so unknown sections do
    // not stop the reading.
    int k = TrovaSezione(righe[i]);
    ++i;
    if (k < 0) continue;
    ++volte[static_cast<size_t>(k)];
    if (k == SEZ_NOTE) {
      // Notes run up to the next line that starts with "[", whether or not it is a known key;
      // empty lines belong to them.
      std::vector<std::string> note;
      while (i < righe.size() && (righe[i].empty() || righe[i][0] != '[')) note.push_back(righe[i++]);
      // Of repeated note sections the first is kept, while for the other sections the last value
      // read replaces the earlier one. Either way the section ends up in Duplicate.
      if (volte[static_cast<size_t>(k)] == 1) s.Note = NoteDaRighe(note);
      s.Valori[static_cast<size_t>(k)] = s.Note;
      continue;
    }
    if (i >= righe.size()) {
      // A key on the very last line has no value line: its index is noted here and no value is
      // stored for it.
      s.SenzaValore = k;
      break;
    }
    // The line after a key is taken as its value whatever it holds and is not itself tested as a
    // key.
    s.Valori[static_cast<size_t>(k)] = righe[i++];
  }
  for (int k = 0; k < NUMERO_SEZIONI; ++k)
    if (volte[static_cast<size_t>(k)] > 1) s.Duplicate.push_back(k);
  return s;
}

std::optional<SezioniLette> LeggiSezioni(std::string_view percorso) {
  std::optional<std::vector<std::string>> righe = LeggiRighe(percorso);
  if (!righe) return std::nullopt;
  return AnalizzaRighe(*righe);
}

std::optional<std::string> LeggiNote(std::string_view percorso) {
  std::optional<std::vector<std::string>> righe = LeggiRighe(percorso);
  if (!righe) return std::nullopt;
  // Only the first "[NOTE]" is used and the other sections are not parsed. An unreadable file and
  // a file without that key both give nullopt, while empty notes give an empty string.
  for (size_t i = 0; i < righe->size(); ++i) {
    if ((*righe)[i] != "[NOTE]") continue;
    std::vector<std::string> note;
    for (size_t j = i + 1; j < righe->size() && ((*righe)[j].empty() || (*righe)[j][0] != '['); ++j)
      note.push_back((*righe)[j]);
    return NoteDaRighe(note);
  }
  return std::nullopt;
}

}  // namespace FileConfigurazione

namespace ModMain {

bool LeggiRigaDopoChiave(std::string_view percorso, std::string_view chiave, std::string& riga) {
  // Cleared first, so a failed call leaves no text from an earlier one.
  riga.clear();
  std::optional<std::vector<std::string>> righe = FileConfigurazione::LeggiRighe(percorso);
  if (!righe) return false;
  // The line count stands for "not found", as no index reaches it.
  size_t trovata = righe->size();
  for (size_t i = 0; i < righe->size(); ++i) {
    if ((*righe)[i] != chiave) continue;
    if (trovata != righe->size()) return false;  // a second key line: ambiguous
    trovata = i;
  }
  if (trovata + 1 >= righe->size()) return false;
  riga = (*righe)[trovata + 1];
  return true;
}

}  // namespace ModMain
