/*
 * Builds and checks the texts behind saving and loading a configuration: archive names, notes,
 * maker and file lists, the block dump. A name must pass ControllaParti before ComponiNome joins
 * it, because DividiNome later finds the fields by their underscores alone. NoteAmmesse guards
 * NoteDaRighe in the same way: a line that opens with a bracket would cut the notes short on
 * reading. The functions share no state, and only LeggiCostruttori and ElencaFile touch the disk.
 */
#include "main/pages/settings/LogicaLoadSave.h"

#include <algorithm>
#include <cctype>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"

namespace LogicaLoadSave {

namespace {

std::string Maiuscolo(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Backspace is a key the fields must take but not a character a name may hold, so it is refused
// here. An empty part passes, which lets the cylinders and the identifier stay blank.
bool ParteAmmessa(std::string_view parte) {
  return std::all_of(parte.begin(), parte.end(), [](char c) {
    const int codice = static_cast<unsigned char>(c);
    return codice != 8 && CarattereAmmesso(codice);
  });
}

// Gives one line more than the text has CR LF pairs: "A\r\nB\r\n" gives A, B and an empty line,
// and an empty text gives one empty line.
std::vector<std::string> Righe(std::string_view testo) {
  std::vector<std::string> righe;
  size_t inizio = 0;
  while (true) {
    const size_t fine = testo.find("\r\n", inizio);
    if (fine == std::string_view::npos) {
      righe.emplace_back(testo.substr(inizio));
      break;
    }
    righe.emplace_back(testo.substr(inizio, fine - inizio));
    inizio = fine + 2;
  }
  return righe;
}

}  // namespace

bool CarattereAmmesso(int codice) {
  return codice == 8 || codice == 32 || (codice >= 48 && codice <= 57) || (codice >= 65 && codice <= 90) ||
         (codice >= 96 && codice <= 122);
}

ErroreNome ControllaParti(std::string_view costruttore, std::string_view modello, std::string_view cilindri,
                          std::string_view identificativo) {
  if (costruttore.empty()) return ErroreNome::CostruttoreMancante;
  if (modello.empty()) return ErroreNome::ModelloMancante;
  for (std::string_view p : {costruttore, modello, cilindri, identificativo})
    if (!ParteAmmessa(p)) return ErroreNome::CarattereVietato;
  return ErroreNome::Nessuno;
}

std::string ComponiNome(std::string_view costruttore, std::string_view modello, std::string_view cilindri,
                        std::string_view identificativo, std::string_view estensione) {
  std::string n;
  n.append(costruttore).append("_").append(modello).append("_").append(cilindri).append("_");
  n.append(identificativo).append(".").append(estensione);
  return n;
}

std::array<std::string, 4> DividiNome(std::string_view nome) {
  // The cut is a fixed 4 characters, a dot and three letters: "AB_C1_4_X.cfg" becomes "AB_C1_4_X"
  // and splits into AB, C1, 4 and X.
  if (nome.size() > 4) nome.remove_suffix(4);
  std::array<std::string, 4> parti{};
  size_t k = 0;
  size_t inizio = 0;
  while (k < parti.size()) {
    const size_t fine = nome.find('_', inizio);
    parti[k++] = std::string(nome.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio));
    if (fine == std::string_view::npos) break;
    inizio = fine + 1;
  }
  return parti;
}

std::string NoteDaRighe(const std::vector<std::string>& righe) {
  const auto nota = std::find(righe.begin(), righe.end(), "[NOTE]");
  if (nota == righe.end() || nota + 1 == righe.end()) return {};
  std::string note = *(nota + 1);
  // The empty test must come before front(), which is undefined on an empty string. Blank lines
  // therefore stay inside the notes: a, blank, b gives "a\r\n\r\nb".
  for (auto r = nota + 2; r != righe.end() && (r->empty() || r->front() != '['); ++r) note += "\r\n" + *r;
  return note;
}

bool NoteAmmesse(std::string_view note) {
  for (const std::string& r : Righe(note)) {
    std::string_view riga = r;
    // A note typed with bare line feeds is split the same way by the writers.
    size_t inizio = 0;
    while (true) {
      const size_t lf = riga.find('\n', inizio);
      const std::string_view parte = riga.substr(inizio, lf == std::string_view::npos ? lf : lf - inizio);
      // Only the first character of a line counts: "a[1]" passes, "[1]" does not.
      if (!parte.empty() && parte.front() == '[') return false;
      if (lf == std::string_view::npos) break;
      inizio = lf + 1;
    }
  }
  return true;
}

std::optional<std::vector<std::string>> LeggiCostruttori(std::string_view percorso) {
  if (!Piattaforma::FileLeggibile(percorso)) {
    // A missing file is an empty list; a folder that cannot be read keeps the lists.
    const std::string nativo = Piattaforma::PercorsoNativo(percorso);
    const size_t barra = nativo.find_last_of('/');
    if (barra != std::string::npos && !Piattaforma::CartellaEsiste(nativo.substr(0, barra))) return std::nullopt;
    return std::vector<std::string>{};
  }
  std::string testo;
  // The read can still fail after the check above has passed; returning nothing keeps that apart
  // from an empty list.
  if (!Piattaforma::LeggiFile(percorso, testo)) return std::nullopt;
  std::vector<std::string> righe = Righe(testo);
  for (std::string& r : righe) r = Maiuscolo(r);
  return righe;
}

std::vector<std::string> ElencaFile(std::string_view cartella, std::string_view prefisso, std::string_view estensione) {
  const std::string p = Maiuscolo(prefisso);
  const std::string e = "." + Maiuscolo(estensione);
  std::vector<std::string> nomi;
  for (const std::string& f : Piattaforma::FileInCartella(cartella)) {
    const std::string m = Maiuscolo(f);
    // Keeps the subtraction below from wrapping around and stops prefix and extension from sharing
    // characters: "AB" with "cfg" needs at least 6.
    if (m.size() < p.size() + e.size()) continue;
    if (m.compare(0, p.size(), p) != 0 || m.compare(m.size() - e.size(), e.size(), e) != 0) continue;
    nomi.push_back(f);
  }
  std::sort(nomi.begin(), nomi.end(), [](const std::string& a, const std::string& b) {
    return Maiuscolo(a) < Maiuscolo(b);
  });
  return nomi;
}

std::string TestoDump(const std::vector<RecBloccoEcu>& blocchi, const std::array<uint8_t, 16>& byteConfig) {
  std::string t;
  auto riga = [&t](const std::string& r) { t += r + "\r\n"; };
  for (const RecBloccoEcu& b : blocchi) {
    riga(" ");
    riga(std::to_string(b.Id) + " " + b.Nome);
    riga(ModGlobFunct::ConvertiTestoInEsadecimale(b.UltimaRisposta));
    for (int32_t v : b.Valori) riga(std::to_string(v));
  }
  riga(" ");
  riga("# MatSoglie blocco 5");
  riga("???");
  // The byte is promoted to int, so 65 is written as "65" and not as a letter.
  for (uint8_t v : byteConfig) riga(std::to_string(v));
  return t;
}

// A false field means selected, since it hides the plain button. Cases 3, 5 and the default set
// all three fields, so exactly one function ends up selected; 0, 2 and 4 release their own and
// leave the others alone.
StatoFunzioni ImpostaSelezione(StatoFunzioni s, int argomento) {
  switch (argomento) {
    case 0: s.Salva = true; break;
    case 2: s.Apri = true; break;
    case 3: s.Apri = false; s.Salva = true; s.Ripristina = true; break;
    case 4: s.Ripristina = true; break;
    case 5: s.Ripristina = false; s.Salva = true; s.Apri = true; break;
    default: s.Salva = false; s.Apri = true; s.Ripristina = true; break;
  }
  return s;
}

}  // namespace LogicaLoadSave
