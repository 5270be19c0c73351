/*
 * Turns the text of the scan tool's description files into tables and picks the language column
 * for their texts. The loaders at the end settle the path, fetch the text and hand it to a parser;
 * the parsers themselves open no file and show no box. The PID and info parsers collect their bad
 * lines, which the loader then shows in a single box, while the trouble-code parser just skips
 * lines that do not fit. Numbers in the files go through LeggiNumeroDescrizione, so the decimal
 * and "&H" forms work wherever a number is expected.
 */
#include "main/session/DescrizioniTester.h"

#include <cctype>
#include <cmath>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"

namespace ModTester {
namespace {

// Cuts blanks only, not tabs. The result is a view into the caller's text and is valid just as
// long as that text.
std::string_view Rifila(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

std::string Maiuscolo(std::string_view t) {
  std::string m(t);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented characters have where char is signed.
  for (char& c : m) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return m;
}

// With qualsiasiMaiuscola just the key is folded, so prefisso must be given in capitals: "nome_1"
// then matches "NOME_", and without the flag it does not.
bool Prefisso(std::string_view chiave, std::string_view prefisso, bool qualsiasiMaiuscola) {
  if (chiave.size() < prefisso.size()) return false;
  const std::string_view testa = chiave.substr(0, prefisso.size());
  return qualsiasiMaiuscola ? Maiuscolo(testa) == prefisso : testa == prefisso;
}

// The size test keeps front and back off an empty line. "[]" counts as a header too; the parsers
// use a header as a separator and do not read the name inside it.
bool Intestazione(std::string_view riga) { return riga.size() >= 2 && riga.front() == '[' && riga.back() == ']'; }

// Returns at least one piece, even for empty text, so callers may use element 0 untested. Empty
// pieces are kept: "a,,b" gives "a", "" and "b". The pieces are views into t's text.
std::vector<std::string_view> Dividi(std::string_view t, char separatore) {
  std::vector<std::string_view> parti;
  for (;;) {
    const size_t p = t.find(separatore);
    parti.push_back(t.substr(0, p));
    if (p == std::string_view::npos) return parti;
    t.remove_prefix(p + 1);
  }
}

// A list that grows by entries: the first entry fills the empty slot 0, later ones
// are appended.
void Aggiungi(std::vector<std::string>& lista, std::string_view valore) {
  if (lista.empty()) lista.emplace_back();
  // An empty value leaves slot 0 empty, so the next value lands there again; once slot 0 is
  // filled, empty values are appended and hold their column.
  if (lista[0].empty())
    lista[0] = std::string(valore);
  else
    lista.emplace_back(valore);
}

// Writes valore only on success, so a bad line leaves the record's byte alone. The range is tested
// after rounding because the rounded value is the one stored: "&HFF" gives 255, "&H100" is
// refused.
bool LeggiByte(std::string_view testo, uint8_t& valore) {
  double v = 0;
  if (!LeggiNumeroDescrizione(testo, v)) return false;
  v = Numeri::ArrotondaPari(v);
  if (v < 0 || v > 255) return false;
  valore = static_cast<uint8_t>(v);
  return true;
}

// Starts with one empty name and one state without a condition: the slots that the first NOME_,
// STATO_ and POS_ entries fill before anything is appended.
RecPid NuovoRecPid() {
  RecPid r;
  r.Nomi = {std::string()};
  r.Stati = {RecStatoPid{{}, {std::string()}}};
  return r;
}

std::string Riga(size_t i) { return "line " + std::to_string(i + 1) + ": "; }

// Compares PID numbers pairwise: 5, 12, 5, 5 is marked 1, 0, 3, 3. The marks are cleared first
// because a non-zero one means "already in a group" below.
void SegnaDoppioni(TabellaPid& tabella) {
  for (RecPid& r : tabella) r.Doppione = 0;
  for (size_t i = 0; i < tabella.size(); ++i) {
    // A later member already carries 3; without this skip it would become the first of a second
    // group.
    if (tabella[i].Doppione != 0) continue;
    bool gruppo = false;
    for (size_t j = i + 1; j < tabella.size(); ++j) {
      if (tabella[j].Pid != tabella[i].Pid) continue;
      tabella[j].Doppione = 3;
      gruppo = true;
    }
    if (gruppo) tabella[i].Doppione = 1;
  }
}

// Writes the default path back into the caller's string, so the box shown after the parse names
// the file that was really read.
std::string Percorso(std::string& percorso, std::string_view radice, std::string_view nome) {
  if (percorso.empty()) percorso = std::string(radice) + std::string(nome);
  return percorso;
}

// The file's text, or nothing after the not-found box.
bool LeggiTesto(const std::string& percorso, std::string& testo) {
  // A file that exists but cannot be read ends in the same box as a missing one.
  if (!ModGlobFunct::EsisteFile(percorso) || !Piattaforma::LeggiFile(percorso, testo)) {
    Messaggi::Mostra(Piattaforma::PercorsoNativo(percorso) + ": file not found", PulsantiMessaggio::Ok,
                     IconaMessaggio::Informazione, "FileExist");
    return false;
  }
  return true;
}

void MostraProblemi(const std::string& percorso, const ProblemiLettura& problemi, const std::string& titolo) {
  if (problemi.empty()) return;
  // Keeps the box to a readable height: with 25 problems the heading says 25, twenty lines follow,
  // then "...".
  constexpr size_t MOSTRATI = 20;
  std::string testo = Piattaforma::PercorsoNativo(percorso) + ": " + std::to_string(problemi.size()) +
                      " line(s) could not be read:";
  for (size_t i = 0; i < problemi.size() && i < MOSTRATI; ++i) testo += "\r\n" + problemi[i];
  if (problemi.size() > MOSTRATI) testo += "\r\n...";
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso, titolo);
}

}  // namespace

std::optional<CondizioneStato> LeggiCondizione(std::string_view condizione) {
  // The pieces are word, "&", mask, word, operator, value: "A & &H80 A == 128" gives mask 128,
  // equality and value 128. The two words are not checked, and pieces after the sixth are ignored.
  // A double blank makes an empty piece, which shifts the others and fails the test.
  const std::vector<std::string_view> t = Dividi(condizione, ' ');
  double maschera = 0;
  CondizioneStato c;
  // A mask is a whole number that fits 64 bits; a larger one is a damaged line, not a
  // mask to convert.
  constexpr double LIMITE_MASCHERA = 9223372036854775808.0;  // 2^63
  // The size test comes first because it guards the indexes. The limits come before the cast,
  // since converting a double outside the 64-bit range is undefined; 2^63 itself does not fit,
  // hence >= above but < below.
  if (t.size() < 6 || t[1] != "&" || !LeggiNumeroDescrizione(t[2], maschera) || maschera != std::floor(maschera) ||
      maschera < -LIMITE_MASCHERA || maschera >= LIMITE_MASCHERA || (t[4] != "==" && t[4] != "<>") ||
      !LeggiNumeroDescrizione(t[5], c.Valore))
    return std::nullopt;
  c.Maschera = static_cast<int64_t>(maschera);
  c.Uguale = t[4] == "==";
  return c;
}

int32_t DecodificaRappresentazione(std::string_view parola) {
  if (parola == "RAP_DTC") return RAP_DTC;
  if (parola == "RAP_INT") return RAP_INT;
  if (parola == "RAP_SNG") return RAP_SNG;
  return RAP_BIT;
}

// Writes valore only on success, so after a failure the caller's variable keeps its earlier
// number.
bool LeggiNumeroDescrizione(std::string_view testo, double& valore) {
  const std::string_view t = Rifila(testo);
  if (t.size() > 2 && (t[0] == '&') && (t[1] == 'H' || t[1] == 'h')) {
    // Eight hexadecimal digits fill 32 bits, so the sum below cannot overflow. The value is
    // unsigned: "&HFFFFFFFF" is 4294967295, not -1.
    if (t.size() > 2 + 8) return false;
    uint32_t v = 0;
    for (char c : t.substr(2)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
      // "&H1F" is built as 1, then 1 x 16 + 15 = 31.
      v = v * 16 +
          static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    valore = v;
    return true;
  }
  std::optional<double> v = Numeri::LeggiNumero(t, ModGlobFunct::SeparatoreDecimale());
  if (!v) return false;
  valore = *v;
  return true;
}

// Walks the lines with two pieces of state: corrente, the open section's index (-1 before the
// first), and ultimoStato, the state that receives POS_ texts. Lines with unknown keys are passed
// over without a report.
ProblemiLettura LeggiDescrizioniPid(std::string_view testo, TabellaPid& tabella) {
  ProblemiLettura problemi;
  // The table holds one blank record even when the text has no section. The first header reuses
  // it: corrente becomes 0 and no growth is needed.
  tabella.assign(1, NuovoRecPid());
  int64_t corrente = -1;
  size_t ultimoStato = 0;  // the state of the last POS_ key whose digit could be read
  const std::vector<std::string> righe = ModCript::DividiRighe(testo);
  for (size_t i = 0; i < righe.size(); ++i) {
    const std::string_view riga = Rifila(righe[i]);
    if (riga.empty()) continue;
    if (Intestazione(riga)) {
      ++corrente;
      if (tabella.size() < static_cast<size_t>(corrente) + 1) tabella.resize(static_cast<size_t>(corrente) + 1);
      // resize adds records without the starting slots, so the new one is replaced by a prepared
      // record.
      tabella[static_cast<size_t>(corrente)] = NuovoRecPid();
      continue;
    }
    const size_t uguale = riga.find('=');
    if (uguale == std::string_view::npos) {
      if (riga == "_____VERSIONE") {
        // The line after the marker is stepped over unread, so a version text that looks like a
        // header or an entry cannot alter the table.
        if (i + 1 < righe.size())
          ++i;  // the version text, whatever it holds
        else
          problemi.push_back(Riga(i) + "no version line after \"_____VERSIONE\"");
      }
      continue;
    }
    // Neither side of the "=" is trimmed: "PID =12" has the key "PID " and is ignored as unknown.
    const std::string_view chiave = riga.substr(0, uguale);
    const std::string_view valore = riga.substr(uguale + 1);
    // Tested before the section check, so that a foreign key ahead of the first header is not
    // reported as a misplaced entry.
    const bool nota = Prefisso(chiave, "NOME_", true) || chiave == "PID" || chiave == "MASK" || chiave == "FNCT" ||
                      Prefisso(chiave, "STATO_", true) || Prefisso(chiave, "POS_", true) || chiave == "METRIC";
    if (!nota) continue;
    if (corrente < 0) {
      problemi.push_back(Riga(i) + "an entry before the first section");
      continue;
    }
    RecPid& r = tabella[static_cast<size_t>(corrente)];
    if (Prefisso(chiave, "NOME_", true)) {
      Aggiungi(r.Nomi, valore);
    } else if (chiave == "PID") {
      if (!LeggiByte(valore, r.Pid)) problemi.push_back(Riga(i) + "the PID is not a number from 0 to 255");
    } else if (chiave == "MASK") {
      r.Maschera = std::string(valore);
    } else if (chiave == "FNCT") {
      const std::vector<std::string_view> campi = Dividi(valore, ',');
      r.Rappresentazione = DecodificaRappresentazione(campi[0]);
      double n = 0;
      if (campi.size() >= 2 && LeggiNumeroDescrizione(campi[1], n)) r.Offset = static_cast<float>(n);
      if (campi.size() < 3) {
        problemi.push_back(Riga(i) + "FNCT needs a representation, an offset and a gain");
      } else if (LeggiNumeroDescrizione(campi[2], n)) {
        r.Guadagno = static_cast<float>(n);
      } else if (campi[2].find('/') != std::string_view::npos) {
        // The field is tried as a plain number first, and as a fraction only when that fails:
        // "1/4" gives 0.25. The "/" found above guarantees that pezzi[1] exists.
        const std::vector<std::string_view> pezzi = Dividi(campi[2], '/');
        double a = 0, b = 0;
        if (!LeggiNumeroDescrizione(pezzi[0], a) || !LeggiNumeroDescrizione(pezzi[1], b)) {
          problemi.push_back(Riga(i) + "the gain is not a number over a number");
        } else if (b == 0) {
          r.Guadagno = 1.0F;
          problemi.push_back(Riga(i) + "the gain divides by zero (1 is used)");
        } else {
          r.Guadagno = static_cast<float>(a / b);
        }
      } else {
        r.Guadagno = 1.0F;
      }
    } else if (Prefisso(chiave, "STATO_", true)) {
      if (r.Stati.empty()) r.Stati.push_back(RecStatoPid{{}, {std::string()}});
      // States are numbered by their order in the section, not by the key's suffix: the third
      // STATO_ line becomes state 2, which POS_2 fills.
      if (r.Stati[0].Condizione.empty())
        r.Stati[0].Condizione = std::string(valore);
      else
        r.Stati.push_back(RecStatoPid{std::string(valore), {std::string()}});
      // The condition is stored even when it cannot be parsed; dropping it would shift the numbers
      // of the states that follow.
      if (!LeggiCondizione(valore))
        problemi.push_back(Riga(i) + "the state condition is not \"word & mask word == value\" (it never holds)");
    } else if (Prefisso(chiave, "POS_", true)) {
      // One digit right after "POS_" names the state, so "POS_12" means state 1. A key without a
      // digit is reported, and its text goes to the last state read.
      if (chiave.size() >= 5 && std::isdigit(static_cast<unsigned char>(chiave[4])))
        ultimoStato = static_cast<size_t>(chiave[4] - '0');
      else
        problemi.push_back(Riga(i) + "the POS_ key has no state digit");
      if (ultimoStato < r.Stati.size())
        Aggiungi(r.Stati[ultimoStato].Testi, valore);
      else
        problemi.push_back(Riga(i) + "state " + std::to_string(ultimoStato) + " does not exist");
    } else if (chiave == "METRIC") {
      r.Unita = std::string(valore);
    }
  }
  // Runs after the last line, because a PID number may still change until its section ends.
  SegnaDoppioni(tabella);
  return problemi;
}

std::vector<std::string> LeggiDescrizioniDtc(std::string_view testo) {
  std::vector<std::string> descrizioni;
  for (const std::string& r : ModCript::DividiRighe(testo)) {
    const std::string_view riga = Rifila(r);
    // The size test protects riga[5]. The position counts from the first non-blank character:
    // "P0100 text" passes, since its blank is at index 5.
    if (riga.size() < 6 || riga[5] != ' ') continue;
    if (descrizioni.size() >= MASSIMO_VOCI) break;
    descrizioni.emplace_back(riga);
  }
  return descrizioni;
}

ProblemiLettura LeggiDescrizioniInfo(std::string_view testo, TabellaTipiInfo& tabella) {
  ProblemiLettura problemi;
  tabella.clear();
  bool saltato = false;  // the records past the list's limit
  const std::vector<std::string> righe = ModCript::DividiRighe(testo);
  for (size_t i = 0; i < righe.size(); ++i) {
    const std::string_view riga = Rifila(righe[i]);
    if (riga.empty()) continue;
    if (Intestazione(riga)) {
      // Once the list is full, a further header is reported and its entries are skipped; otherwise
      // they would overwrite the last stored record, which is what back() returns.
      saltato = tabella.size() >= MASSIMO_VOCI;
      if (saltato)
        problemi.push_back(Riga(i) + "more than " + std::to_string(MASSIMO_VOCI) + " records");
      else
        tabella.push_back(RecTipoInfo{0, {}, {std::string()}});
      continue;
    }
    const size_t uguale = riga.find('=');
    if (uguale == std::string_view::npos) continue;
    const std::string_view chiave = riga.substr(0, uguale);
    const std::string_view valore = riga.substr(uguale + 1);
    // Here NOME_ must be in capitals, unlike in the PID file.
    if (!Prefisso(chiave, "NOME_", false) && chiave != "INFOTYPE" && chiave != "MASK") continue;
    if (saltato) continue;
    if (tabella.empty()) {
      problemi.push_back(Riga(i) + "an entry before the first section");
      continue;
    }
    RecTipoInfo& r = tabella.back();
    // An INFOTYPE that was read correctly also falls through to the MASK test, which then does
    // nothing.
    if (Prefisso(chiave, "NOME_", false))
      Aggiungi(r.Nomi, valore);
    else if (chiave == "INFOTYPE" && !LeggiByte(valore, r.TipoInfo))
      problemi.push_back(Riga(i) + "INFOTYPE is not a number from 0 to 255");
    else if (chiave == "MASK")
      r.Maschera = std::string(valore);
  }
  return problemi;
}

int32_t LeggiColonnaLingua(std::string_view testo, std::string_view sigla) {
  constexpr int32_t COLONNA_PREDEFINITA = 4;
  const std::string codice = Maiuscolo(sigla);
  for (const std::string& riga : ModCript::DividiRighe(testo)) {
    // The code's length is checked because the subtraction below would wrap round on a shorter
    // line.
    if (riga.compare(0, 8, "________") != 0 || riga.size() < 8 || riga.size() < codice.size()) continue;
    if (Maiuscolo(std::string_view(riga).substr(riga.size() - codice.size())) != codice) continue;
    // The first matching line decides: "________x=5=IT" with code "it" gives 5, and an unreadable
    // number there gives the default without looking further.
    const std::vector<std::string_view> pezzi = Dividi(riga, '=');
    double n = 0;
    if (pezzi.size() < 2 || !LeggiNumeroDescrizione(pezzi[1], n)) return COLONNA_PREDEFINITA;
    return static_cast<int32_t>(Numeri::InteroPari32(n));
  }
  return COLONNA_PREDEFINITA;
}

void CaricaDescrizioniPid(TabellaPid& tabella, std::string& percorso, std::string_view radice) {
  std::string testo;
  // Percorso must run before MostraProblemi, which uses the path it fills in. The parser is
  // reached only with a text in hand, so a failed load does not clear the table.
  if (!LeggiTesto(Percorso(percorso, radice, FILE_PID), testo)) return;
  MostraProblemi(percorso, LeggiDescrizioniPid(testo, tabella), "LoadPIDsS01S02_ERR");
}

void CaricaDescrizioniDtc(std::vector<std::string>& descrizioni, std::string& percorso, std::string_view radice) {
  std::string testo;
  if (!LeggiTesto(Percorso(percorso, radice, FILE_DTC), testo)) return;
  descrizioni = LeggiDescrizioniDtc(testo);
}

void CaricaDescrizioniInfo(TabellaTipiInfo& tabella, std::string& percorso, std::string_view radice) {
  std::string testo;
  if (!LeggiTesto(Percorso(percorso, radice, FILE_INFO), testo)) return;
  MostraProblemi(percorso, LeggiDescrizioniInfo(testo, tabella), "LoadInfoDesc_ERR");
}

// Shows no box and does not hand the default path back, unlike the loaders above. The 4 must stay
// equal to COLONNA_PREDEFINITA, so that a missing file and a missing line give the same column.
int32_t CaricaColonnaLingua(std::string_view percorso, std::string_view radice, std::string_view sigla) {
  const std::string p = percorso.empty() ? std::string(radice) + std::string(FILE_PID) : std::string(percorso);
  std::string testo;
  if (!ModGlobFunct::EsisteFile(p) || !Piattaforma::LeggiFile(p, testo)) return 4;
  return LeggiColonnaLingua(testo, sigla);
}

}  // namespace ModTester
